#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/on_hold_items.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "On Hold Items Report": the screen's own five-entry range list (`cboDateRange`), the
/// "Hold Date" box `txtBegDate` with "Start Date" (`cmdStartDate`), `txtEndDate` with
/// "End Date" (`cmdEndDate`), "Sales ID:" (`txtSalesId`), "Summary Only?" (`chkSumOnly`), the
/// export box, Preview, Print and Exit.
class OnHoldItemsView : public platform::FormView {
public:
    explicit OnHoldItemsView(OnHoldItemsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OnHoldItemsScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_salesId = nullptr;
    QCheckBox* m_sumonly = nullptr;
};

void registerOnHoldItemsViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations
