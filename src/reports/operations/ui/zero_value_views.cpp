/*
 * Builds the two zero-value forms on a shared base of menu bar and report frame. `addFrame` lays
 * out that base, and each constructor then adds its own criteria to the frame's body and ends with
 * `refresh`. User actions travel through the view's `command` to the model, while `refresh` copies
 * the model's state back into the widgets.
 */
#include "reports/operations/ui/zero_value_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/ui/keyed_criteria_widgets.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

/// The general menu bar and the frame of a zero-value screen, its commands run through the
/// view.
template <class Model>
frame::ReportFrameWidget* addFrame(platform::FormView& view, Model& model,
                                   std::string_view caption, std::string_view heading,
                                   const frame::ReportFrameWidget::Command& command) {
    view.setWindowTitle(qtText(caption));
    auto* layout = new QVBoxLayout(&view);
    // The callbacks keep their own copy of `command` but only a reference to the model, so the
    // model has to outlive the view's menu bar. Exit and help take the same route as the frame's
    // own commands.
    core::putUpGenmenu(
        view, *layout, [&model, command] { command([&model] { model.exit(); }); },
        [&model, command](const char* module) {
            command([&model, module] { model.help(module); });
        });
    auto* made = new frame::ReportFrameWidget(model, command, {.heading = heading}, &view);
    layout->addWidget(made);
    return made;
}

}  // namespace

// --- Zero Value --------------------------------------------------------------------------------

ZeroValueView::ZeroValueView(ZeroValueScreen& model, QWidget* parent) : FormView(model, parent) {
    // Named because two widgets need it: the frame and the key criteria both send their commands
    // through this view.
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        command(run);
    };
    m_frame = addFrame(*this, model, kZeroValueTitle, kZeroValueTitle, forward);
    m_criteria = new sales::TypedKeyWidgets(model, forward, this);
    m_frame->body()->addWidget(m_criteria);
    refresh();
}

void ZeroValueView::refresh() {
    m_frame->refresh();
    m_criteria->refresh();
}

// --- Zero Value Reasons ----------------------------------------------------------------------

ZeroValueReasonsView::ZeroValueReasonsView(ZeroValueReasonsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    m_frame = addFrame(*this, model, kZeroReasonsCaption, kZeroReasonsHeading,
                       [this](const std::function<void()>& run) { command(run); });
    auto* subheading = new QLabel(qtText(kZeroReasonsSubheading), this);
    subheading->setObjectName("lblSubheading");
    subheading->setAlignment(Qt::AlignCenter);
    m_frame->body()->addWidget(subheading);
    // The pair maps to `detsumm` as 1 for the summary and 2 for the details; the click handlers
    // and `refresh` must agree on these numbers.
    m_summary = platform::namedOptionButton(this, "optSummaryOnly", "Summary Only");
    m_details = platform::namedOptionButton(this, "optShowDetails", "Show Details");
    auto* options = new QHBoxLayout;
    options->addWidget(m_summary);
    options->addWidget(m_details);
    options->addStretch();
    m_frame->body()->addLayout(options);
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(1); }); });
    connect(m_details, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(2); }); });
    // Runs once both buttons exist, since `refresh` dereferences them without a null test.
    refresh();
}

void ZeroValueReasonsView::refresh() {
    m_frame->refresh();
    // The two tests are independent: `detsumm` 2 clears the summary and checks the details, and a
    // value other than 1 or 2 asks for neither.
    platform::setCheckedQuietly(*m_summary, m_model.detsumm() == 1);
    platform::setCheckedQuietly(*m_details, m_model.detsumm() == 2);
}

void registerZeroValueViews(platform::QtScreens& screens) {
    screens.addView<ZeroValueScreen, ZeroValueView>();
    screens.addView<ZeroValueReasonsScreen, ZeroValueReasonsView>();
}

}  // namespace quorvane::reports::operations
