#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/salesprd.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace quorvane::reports::sales {

/// "Sales Associate Productivity Report": the frame (no spreadsheet box) with the associate
/// list (`lstAssociates`, a click or Enter on a row turns its "Use?"), "All Yes"
/// (`cmdAllYes`), "All No" (`cmdAllNo`), "Only show selected items." (`chkSelOnly`) and "Only
/// show sales associates with sales." (`chkShowOnlyWithSales`). No close box.
class SalesprdView : public platform::FormView {
public:
    explicit SalesprdView(SalesprdScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SalesprdScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_allYes = nullptr;
    QPushButton* m_allNo = nullptr;
    QCheckBox* m_selonly = nullptr;
    QCheckBox* m_withSales = nullptr;
};

void registerSalesprdView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales
