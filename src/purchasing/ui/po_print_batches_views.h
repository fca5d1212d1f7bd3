#pragma once

#include "core/ui/report_range_row.h"
#include "platform/ui/qt/qt_screens.h"
#include "purchasing/po_print_batches.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace quorvane::purchasing {

/// "Purchase Order Batches": the batches of the date range, newest first.
class PurchaseOrderBatchesView : public platform::FormView {
public:
    explicit PurchaseOrderBatchesView(PurchaseOrderBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    PurchaseOrderBatches& m_model;
    core::ReportRangeControls m_range;
    QTableWidget* m_grid = nullptr;
};

/// "Batch Purchase Order Printing": the selection list and its buttons.
class PurchaseOrderPrintSelectionView : public platform::FormView {
public:
    explicit PurchaseOrderPrintSelectionView(PurchaseOrderPrintSelection& model,
                                             QWidget* parent = nullptr);
    void refresh() override;

private:
    PurchaseOrderPrintSelection& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_total = nullptr;
};

/// "Batch Print Details" of one batch.
class PurchaseOrderBatchesDetailsView : public platform::FormView {
public:
    explicit PurchaseOrderBatchesDetailsView(PurchaseOrderBatchesDetails& model,
                                             QWidget* parent = nullptr);
};

/// Registers the Qt views of the print batches and the purchase orders report.
void registerPoBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
