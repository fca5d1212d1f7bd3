/*
 * Builds the Open Orders criteria form around a shared report frame and keeps it in step with an
 * OpenOrdersScreen. A click on an option passes through the view's command into a model setter,
 * and refresh copies the model's state back to the widgets. The model holds the choice; the
 * widgets only show it.
 */
#include "reports/operations/ui/open_orders_views.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/ui/criteria_boxes.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

// Index order sets both the order on screen and the object names: entry 0, NoPackingSlip, becomes
// optInclude1. The constructor and refresh index the same table, so they agree on which button
// stands for which choice.
constexpr OpenOrdersChoice kChoices[4] = {
    OpenOrdersChoice::NoPackingSlip, OpenOrdersChoice::PrintedNotShipped,
    OpenOrdersChoice::NotSentToPos, OpenOrdersChoice::ShippedNotSentToPos};

}  // namespace

OpenOrdersView::OpenOrdersView(OpenOrdersScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView, {.heading = kOpenOrdersHeading}, this);
    layout->addWidget(m_frame);

    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox(qtText(kOpenOrdersOptionsCaption), this);
    auto* optionRows = new QVBoxLayout(options);
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(qtText(openOrdersCaption(kChoices[i])), options);
        m_options[i]->setObjectName(QStringLiteral("optInclude%1").arg(i + 1));
        optionRows->addWidget(m_options[i]);
        const OpenOrdersChoice choice = kChoices[i];
        // The choice is captured by value because i is gone by the time a click arrives. Qt does
        // not emit clicked for setChecked, so refresh cannot write back through this slot.
        connect(m_options[i], &QRadioButton::clicked, this,
                [this, choice] { command([this, choice] { m_model.setIncludeorders(choice); }); });
    }
    row->addWidget(options);
    auto* note = new QVBoxLayout;
    for (std::string_view line : kOpenOrdersNote) {
        note->addWidget(new QLabel(qtText(line), this));
    }
    note->addStretch();
    row->addLayout(note);
    m_frame->body()->addLayout(row);
    m_summary = sales::criteriaBox(this, "chkSummOnly", "Summary Only", viaView, m_model,
                                   &OpenOrdersScreen::setSummonly);
    m_frame->body()->addWidget(m_summary);
    // Runs last because refresh dereferences the widget pointers without a null check.
    refresh();
}

void OpenOrdersView::refresh() {
    m_frame->refresh();
    for (int i = 0; i < 4; ++i) {
        // The buttons share one group box as parent, so Qt treats them as exclusive: checking the
        // match unchecks its siblings.
        m_options[i]->setChecked(m_model.includeorders() == kChoices[i]);
    }
    m_summary->setChecked(m_model.summonly());
}

void registerOpenOrdersViews(platform::QtScreens& screens) {
    screens.addView<OpenOrdersScreen, OpenOrdersView>(OpenOrdersScreen::kFormName);
}

}  // namespace quorvane::reports::operations
