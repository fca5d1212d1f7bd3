/*
 * Builds the views of three refund reports, each a general menu bar above or around a report
 * frame, with the report's own inputs placed in the frame's body. Frame and menu actions run
 * through the view's command, while the input fields here call the model directly. refresh copies
 * the model's state back into the frame and the fields. Since check boxes and radio buttons are
 * connected by toggled, which also fires on changes made by code, refresh has to block their
 * signals.
 */
#include "receivables/ui/refund_reports_views.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::receivables {

using platform::qtText;
using platform::stdText;
using reports::frame::ReportFrameWidget;

namespace {

/// The general menu bar the refund reports put up while open: Exit closes the report.
void putUpMenu(platform::FormView& view, QLayout& layout, RefundReportScreen& model,
               const std::function<void(const std::function<void()>&)>& command) {
    // The callbacks outlive this call, so they take a copy of `command`; the model is captured by
    // reference and must live as long as the menu.
    core::putUpGenmenu(
        view, layout, [&model, command] { command([&model] { model.exit(); }); },
        [&model, command](const char* module) {
            command([&model, module] { model.help(module); });
        });
}

}  // namespace

RefundReportView::RefundReportView(RefundReport& model, QWidget* parent)
    : FormView(model, parent), m_report(model) {
    setWindowTitle(qtText(RefundReport::kCaption));
    m_frame = new ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = RefundReport::kCaption}, this);
    auto* layout = new QVBoxLayout(this);
    putUpMenu(*this, *layout, model, [this](const std::function<void()>& run) { command(run); });
    layout->addWidget(m_frame);

    auto* fields = new QFormLayout;
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(RefundReport::kSalesIdWidth));
    fields->addRow(QStringLiteral("Sales ID:"), m_salesId);
    auto* keyRow = new QHBoxLayout;
    // The lookup button stands where a label would be, so button and box form a row that spans the
    // form.
    QPushButton* lookup = platform::button(this, "cmdSourceKey", QStringLiteral("Source Key:"));
    m_sourceKey = new QLineEdit(this);
    m_sourceKey->setObjectName("txtSourceKey");
    m_sourceKey->setMaxLength(static_cast<int>(RefundReport::kSourceKeyWidth));
    keyRow->addWidget(lookup);
    keyRow->addWidget(m_sourceKey);
    fields->addRow(keyRow);
    m_unprocessed = new QCheckBox(QStringLiteral("Unprocessed refunds only?"), this);
    m_unprocessed->setObjectName("chkUnprocessed");
    fields->addRow(m_unprocessed);
    m_frame->body()->addLayout(fields);

    // Both boxes take upper case: the model's text is shown back after every key.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_report.setSalesId(stdText(text));
        // The result of the setter is ignored, because refresh shows whatever text the model now
        // holds. This cannot loop: setting a box from code does not emit textEdited.
        refresh();
    });
    connect(m_sourceKey, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_report.setSourceKey(stdText(text));
        refresh();
    });
    // No refresh is needed after this change, as the box already shows the new state.
    connect(m_unprocessed, &QCheckBox::toggled, this,
            [this](bool on) { m_report.setUnprocessedOnly(on); });
    connectCommand(lookup, m_report, &RefundReport::pickSourceKey);
    refresh();
}

void RefundReportView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_report.salesId());
    platform::showText(*m_sourceKey, m_report.sourceKey());
    // Without the blocker, setChecked would emit toggled on a change and send the model's own
    // value back to it.
    const QSignalBlocker block(m_unprocessed);
    m_unprocessed->setChecked(m_report.unprocessedOnly());
}

OverPaymentsReportView::OverPaymentsReportView(OverPaymentsReport& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(OverPaymentsReport::kCaption));
    m_frame = new ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = OverPaymentsReport::kCaption}, this);
    auto* layout = new QVBoxLayout(this);
    putUpMenu(*this, *layout, model, [this](const std::function<void()>& run) { command(run); });
    layout->addWidget(m_frame);
    refresh();
}

// This report has no fields of its own, so the frame is all there is to bring up to date.
void OverPaymentsReportView::refresh() {
    m_frame->refresh();
}

RefundReasonsReportView::RefundReasonsReportView(RefundReasonsReport& model, QWidget* parent)
    : FormView(model, parent), m_report(model) {
    setWindowTitle(qtText(RefundReasonsReport::kCaption));
    m_frame = new ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = RefundReasonsReport::kTitle}, this);
    auto* layout = new QVBoxLayout(this);
    putUpMenu(*this, *layout, model, [this](const std::function<void()>& run) { command(run); });
    layout->addWidget(m_frame);
    auto* group = new QGroupBox(qtText(RefundReasonsReport::kSubtitle), this);
    group->setObjectName("grpDetail");
    auto* options = new QHBoxLayout(group);
    // As children of the group box the two buttons exclude each other by Qt's default, with no
    // button group needed and no effect on radio buttons elsewhere in the frame.
    m_summary = new QRadioButton(QStringLiteral("Summary Only"), group);
    m_summary->setObjectName("optSummaryOnly");
    m_details = new QRadioButton(QStringLiteral("Show Details"), group);
    m_details->setObjectName("optShowDetails");
    options->addWidget(m_summary);
    options->addWidget(m_details);
    m_frame->body()->addWidget(group);
    // A switch makes both buttons emit toggled, one with false and one with true. Going from
    // summary to details, the summary's false is ignored and only the details handler sets the
    // model.
    connect(m_summary, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_report.setDetail(RefundReasonsReport::Detail::SummaryOnly);
        }
    });
    connect(m_details, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_report.setDetail(RefundReasonsReport::Detail::ShowDetails);
        }
    });
    refresh();
}

void RefundReasonsReportView::refresh() {
    m_frame->refresh();
    // Both blockers must stand before the first setChecked, because checking one button unchecks
    // the other, which would signal too.
    const QSignalBlocker blockSummary(m_summary);
    const QSignalBlocker blockDetails(m_details);
    m_summary->setChecked(m_report.detail() == RefundReasonsReport::Detail::SummaryOnly);
    m_details->setChecked(m_report.detail() == RefundReasonsReport::Detail::ShowDetails);
}

}  // namespace quorvane::receivables
