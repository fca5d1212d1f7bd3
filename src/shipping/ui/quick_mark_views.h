#pragma once

#include "core/ui/report_range_row.h"
#include "platform/ui/qt/qt_screens.h"
#include "shipping/harvey_cps.h"
#include "shipping/quick_mark.h"
#include "shipping/quick_mark_run.h"
#include "shipping/shipping_report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quorvane::shipping {

/// The date-range controls of a report screen.
using RangeControls = core::ReportRangeControls;

/// "Quick Mark as Shipped": the processed batches; Enter or a double-click opens one.
class QuickMarkOpenView : public platform::FormView {
public:
    QuickMarkOpenView(QuickMarkOpen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    QuickMarkOpen& m_model;
    QTableWidget* m_grid = nullptr;
};

/// The ship-method selection of a new quick-mark batch.
class QuickMarkSelectView : public platform::FormView {
public:
    QuickMarkSelectView(QuickMarkSelect& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    QuickMarkSelect& m_model;
    QTableWidget* m_grid = nullptr;
    QCheckBox* m_empty = nullptr;
    QCheckBox* m_printed = nullptr;
    QWidget* m_allYes = nullptr;
    QWidget* m_allNo = nullptr;
};

/// "Quick Mark - Existing Batches": one batch's header and its buttons.
class QuickMarkBatchView : public platform::FormView {
public:
    QuickMarkBatchView(QuickMarkBatch& model, QWidget* parent = nullptr);
};

/// The run screen: the order list, the order number box that takes keyed or scanned
/// numbers one after another, the tracking text and the batch comment.
class QuickMarkRunView : public platform::FormView {
public:
    QuickMarkRunView(QuickMarkRun& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    QuickMarkRun& m_model;
    QTableWidget* m_grid = nullptr;
    QLabel* m_selected = nullptr;
    QLineEdit* m_order = nullptr;
    QLineEdit* m_tracking = nullptr;
    QLineEdit* m_comment = nullptr;
    QCheckBox* m_only = nullptr;
};

/// "Harvey CPS Import/Export".
class HarveyCpsView : public platform::FormView {
public:
    HarveyCpsView(HarveyCps& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    HarveyCps& m_model;
    QLineEdit* m_export = nullptr;
    QLineEdit* m_import = nullptr;
    QCheckBox* m_all = nullptr;
    RangeControls m_range;
};

/// "Shipping Report By Secondary Source Key and Shipper".
class ShippingReportView : public platform::FormView {
public:
    ShippingReportView(ShippingReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ShippingReport& m_model;
    RangeControls m_range;
};

}  // namespace quorvane::shipping
