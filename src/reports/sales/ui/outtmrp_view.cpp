/*
 * Joins the report frame and the typed-key criteria into one screen. Both receive the same
 * callback, which runs their commands through this view's command(). The view stores no model
 * reference of its own, because refresh() just passes the call on to the two widgets, frame first.
 */
#include "reports/sales/ui/outtmrp_view.h"

#include <QVBoxLayout>

#include "reports/sales/ui/keyed_criteria_widgets.h"

namespace quorvane::reports::sales {

OuttmrpView::OuttmrpView(OuttmrpScreen& model, QWidget* parent) : FormView(model, parent) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kOuttmrpTitle}, this);
    layout->addWidget(m_frame);
    m_criteria = new TypedKeyWidgets(model, forward, this);
    m_frame->body()->addWidget(m_criteria);
    refresh();
}

void OuttmrpView::refresh() {
    m_frame->refresh();
    m_criteria->refresh();
}

void registerOuttmrpView(platform::QtScreens& screens) {
    screens.addView<OuttmrpScreen, OuttmrpView>(OuttmrpScreen::kFormName);
}

}  // namespace quorvane::reports::sales
