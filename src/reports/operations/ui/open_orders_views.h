#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/open_orders.h"

class QCheckBox;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "Open Orders Report": the frame's dates, the four options under " Include all processed
/// orders where: " (`optInclude1` to `optInclude4`) with their note, "Summary Only"
/// (`chkSummOnly`), the export box and Preview, Print and Exit. The window has no title.
class OpenOrdersView : public platform::FormView {
public:
    explicit OpenOrdersView(OpenOrdersScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OpenOrdersScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_options[4] = {};
    QCheckBox* m_summary = nullptr;
};

void registerOpenOrdersViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations
