/*
 * Provides the views of report screens that add a single check box to the common report frame. A
 * shared helper builds window title, frame and box; each constructor then connects the box to its
 * model's setter and ends with refresh(), which shows the model's current value. Registration maps
 * the screens to the views, with one view class serving two forms.
 */
#include "reports/operations/ui/inventory_report_views.h"

#include <functional>
#include <string_view>

#include <QCheckBox>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

/// The frame under `heading`, with one check box of the screen's own in its body.
frame::ReportFrameWidget* frameWithBox(platform::FormView& view, frame::ReportScreen& model,
                                       std::string_view title, std::string_view heading,
                                       QCheckBox*& box, const char* boxName,
                                       const char* caption,
                                       const frame::ReportFrameWidget::Command& command) {
    // The frame and the box both get the view as parent, which therefore owns them. The box is
    // handed back through the reference, so the caller's member is set when this returns and can
    // be connected right after.
    view.setWindowTitle(qtText(title));
    auto* layout = new QVBoxLayout(&view);
    auto* made = new frame::ReportFrameWidget(model, command, {.heading = heading}, &view);
    layout->addWidget(made);
    box = platform::namedCheckBox(&view, boxName, caption);
    made->body()->addWidget(box);
    return made;
}

}  // namespace

BatchLinesView::BatchLinesView(BatchLinesScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // Title and heading come from the model's names(), which lets this class serve more than one
    // report without knowing which one it shows.
    m_frame = frameWithBox(*this, model, model.names().windowTitle, model.names().heading,
                           m_showCompSku, "chkShowCompSku", "Show Component SKUs?",
                           [this](const std::function<void()>& run) { command(run); });
    // Connecting has to wait until the helper has run: before that, m_showCompSku is still null.
    connect(m_showCompSku, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setShowCompSku(on); }); });
    refresh();
}

void BatchLinesView::refresh() {
    m_frame->refresh();
    platform::setCheckedQuietly(*m_showCompSku, m_model.llShowCompSku());
}

GeneralInventoryView::GeneralInventoryView(GeneralInventoryScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The same text serves as window title and as heading here.
    m_frame = frameWithBox(*this, model, kGenInvTitle, kGenInvTitle, m_includeHistorical,
                           "chkIncludeHistorical", "Include Historical Orders?",
                           [this](const std::function<void()>& run) { command(run); });
    connect(m_includeHistorical, &QCheckBox::clicked, this, [this](bool on) {
        command([this, on] { m_model.setIncludeHistoricalOrders(on); });
    });
    refresh();
}

void GeneralInventoryView::refresh() {
    m_frame->refresh();
    platform::setCheckedQuietly(*m_includeHistorical, m_model.includeHistoricalOrders());
}

void registerInventoryReportViews(platform::QtScreens& screens) {
    // Both forms share one model type and one view type, so the form name is what tells the two
    // registrations apart.
    screens.addView<BatchLinesScreen, BatchLinesView>(BatchLinesScreen::kWarehboForm);
    screens.addView<BatchLinesScreen, BatchLinesView>(BatchLinesScreen::kNlaitrepForm);
    screens.addView<GeneralInventoryScreen, GeneralInventoryView>();
}

}  // namespace quorvane::reports::operations
