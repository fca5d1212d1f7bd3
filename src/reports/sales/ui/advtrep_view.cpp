/*
 * Builds the window of the source-key sales report by placing the criteria widgets inside the body
 * of the report frame. Both parts work on the same model and send their actions through the view's
 * `command`, and `refresh` brings both up to date.
 */
#include "reports/sales/ui/advtrep_view.h"

#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/sales/ui/keyed_criteria_widgets.h"

namespace quorvane::reports::sales {

AdvtrepView::AdvtrepView(AdvtrepScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(platform::qtText(kAdvtrepCaption));
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kAdvtrepTitle, .graph = true}, this);
    layout->addWidget(m_frame);
    m_criteria = new KeyedCriteriaWidgets(model, forward, true, this);
    m_frame->body()->addWidget(m_criteria);
    // Runs last because `refresh` uses both child widgets, which must exist by then.
    refresh();
}

void AdvtrepView::refresh() {
    m_frame->refresh();
    m_criteria->refresh();
}

void registerAdvtrepView(platform::QtScreens& screens) {
    screens.addView<AdvtrepScreen, AdvtrepView>(AdvtrepScreen::kFormName);
}

}  // namespace quorvane::reports::sales
