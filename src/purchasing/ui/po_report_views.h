#pragma once

#include "core/ui/report_range_row.h"
#include "platform/ui/qt/qt_screens.h"
#include "purchasing/po_report.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace quorvane::purchasing {

/// "Purchase Orders Report": the range, the item and vendor filters, the two choices, the
/// spreadsheet preference and the report buttons.
class PurchaseOrdersReportView : public platform::FormView {
public:
    explicit PurchaseOrdersReportView(PurchaseOrdersReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    PurchaseOrdersReport& m_model;
    core::ReportRangeControls m_range;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_vendor = nullptr;
    QRadioButton* m_allPos = nullptr;
    QRadioButton* m_openPos = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QCheckBox* m_export = nullptr;
};

void registerPoReportViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
