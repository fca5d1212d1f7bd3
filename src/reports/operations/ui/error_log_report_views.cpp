/*
 * Builds the option window of the error log report and keeps it in step with its screen model. A
 * click on an option wraps a small change of the model in command(), the same path that the report
 * frame's own actions are given. The model holds the choices and the widgets show them: refresh()
 * copies the values back into the boxes and buttons. Registration ties the model type to this
 * view.
 */
#include "reports/operations/ui/error_log_report_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

ErrorLogView::ErrorLogView(ErrorLogScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kErrorLogTitle));
    auto* layout = new QVBoxLayout(this);
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kErrorLogTitle, .dates = true}, this);
    layout->addWidget(m_frame);
    m_frame->previewButton()->setToolTip(QStringLiteral("Preview report"));
    m_frame->printButton()->setToolTip(QStringLiteral("Print report"));
    m_sort[0] = platform::namedOptionButton(this, "optSort1", "Sort by Error No.");
    m_sort[1] = platform::namedOptionButton(this, "optSort2", "Sort by Program and Line No.");
    m_mode[0] = platform::namedOptionButton(this, "optSummary", "Summary");
    m_mode[1] = platform::namedOptionButton(this, "optDetail", "Detail (Shows each error)");
    auto* options = new QHBoxLayout;
    // Each pair gets a button group of its own. Radio buttons under one parent exclude one another
    // by default, so without the groups a choice of sort order would clear the choice between
    // summary and detail.
    const auto addGroup = [this, options](QRadioButton* first, QRadioButton* second) {
        auto* buttons = new QButtonGroup(this);
        auto* column = new QVBoxLayout;
        for (QRadioButton* option : {first, second}) {
            buttons->addButton(option);
            column->addWidget(option);
        }
        options->addLayout(column);
    };
    addGroup(m_sort[0], m_sort[1]);
    addGroup(m_mode[0], m_mode[1]);
    m_frame->body()->addLayout(options);
    m_fatal = platform::namedCheckBox(this, "chkFatalOnly", "Show Only Fatal Errors");
    m_zero = platform::namedCheckBox(this, "chkHideZero", "Do not show errors with 0 error number");
    m_frame->body()->addWidget(m_fatal);
    m_frame->body()->addWidget(m_zero);
    // The model counts the options from 1, the arrays from 0: a click on optSort2 has n = 1 and
    // stores 2 in n_sort_selection, while optSummary has n = 0 and stores 1 in
    // n_summary_or_detail.
    for (int n = 0; n < 2; ++n) {
        connect(m_sort[n], &QRadioButton::clicked, this,
                [this, n] { command([this, n] { m_model.n_sort_selection = n + 1; }); });
        connect(m_mode[n], &QRadioButton::clicked, this,
                [this, n] { command([this, n] { m_model.n_summary_or_detail = n + 1; }); });
    }
    connect(m_fatal, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.l_show_only_fatal_errors = on; }); });
    connect(m_zero, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.hideZeroErrors = on; }); });
    refresh();
}

void ErrorLogView::refresh() {
    m_frame->refresh();
    // The click handlers' n + 1 read backwards: a stored 2 checks the second button of a pair and
    // unchecks the first.
    for (int n = 0; n < 2; ++n) {
        platform::setCheckedQuietly(*m_sort[n], m_model.n_sort_selection == n + 1);
        platform::setCheckedQuietly(*m_mode[n], m_model.n_summary_or_detail == n + 1);
    }
    platform::setCheckedQuietly(*m_fatal, m_model.l_show_only_fatal_errors);
    platform::setCheckedQuietly(*m_zero, m_model.hideZeroErrors);
}

void registerErrorLogViews(platform::QtScreens& screens) {
    screens.addView<ErrorLogScreen, ErrorLogView>();
}

}  // namespace quorvane::reports::operations
