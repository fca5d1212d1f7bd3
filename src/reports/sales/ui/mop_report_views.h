#pragma once

#include <array>

#include "platform/ui/qt/qt_screens.h"
#include "reports/sales/dailyrep.h"
#include "reports/sales/profit_analysis_report.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::sales {

/// "Daily Sales (MOP) Report" and "Profit Analysis Report": the report frame with
/// "Sales ID:" (`txtSalesId`), the five date bases (`optDateOrdered`, `optDateAuthorized`,
/// `optDateSentToPos`, `optDateSettled`, `optShipDate`), "Exclude Refunds?"
/// (`chkExcludeRefunds`), "All Source Keys" (`chkAllKeys`) with "Select Source Keys"
/// (`cmdSelectKeys`), "Detail" / "Summary" (`optDetail`, `optSummary`) and the Graph button
/// (`cmdGraph`); the Sales (MOP) screen adds "Exclude Zero Values?" (`chkExcludeZero`) and
/// "Accounting settlement format?" (`chkAccountingFormat`).
class MopReportView : public platform::FormView {
public:
    MopReportView(Dailyrep& model, QWidget* parent = nullptr);
    MopReportView(ProfitAnalysisReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    MopReportView(MopReportScreen& model, Dailyrep* daily, std::string_view title,
                  QWidget* parent);

    MopReportScreen& m_model;
    Dailyrep* m_daily = nullptr;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    std::array<QRadioButton*, 5> m_bases{};
    QCheckBox* m_excludeZero = nullptr;
    QCheckBox* m_excludeRefunds = nullptr;
    QCheckBox* m_accounting = nullptr;
    QCheckBox* m_allKeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QPushButton* m_graph = nullptr;
};

void registerMopReportViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales
