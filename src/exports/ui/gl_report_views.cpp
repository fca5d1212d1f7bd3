/*
 * Builds the form for a general report: the shared report frame, with radio buttons for the date
 * basis and check boxes for the extras placed in the frame's body. Clicks go through command()
 * into the model, partly by a setter and partly by writing public flags directly, and refresh()
 * copies the model's state back to the widgets. The date basis is held in the model as text, and
 * the buttons are matched to it by position in GlReport::dateBases().
 */
#include "exports/ui/gl_report_views.h"

#include <string>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::exports {

using platform::qtText;

namespace {

// The caption is read as Latin-1, so it must not hold characters outside that set.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* made = new QCheckBox(QString::fromLatin1(caption), parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

GlReportView::GlReportView(GlReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    // The flags are set before the form is shown; Qt hides a visible widget when its window flags
    // change.
    if (!model.showsTitleBar()) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
    auto* layout = new QVBoxLayout(this);
    // The frame gets a callback so that its own buttons run their steps through this view's
    // command().
    m_frame = new reports::frame::ReportFrameWidget(
        model, [this](const std::function<void()>& step) { command(step); },
        {.heading = model.heading()}, this);
    layout->addWidget(m_frame);

    auto* options = new QHBoxLayout;
    auto* bases = new QGroupBox(this);
    bases->setObjectName("grpDateBasis");
    auto* basesLayout = new QVBoxLayout(bases);
    const std::vector<std::string>& names = GlReport::dateBases();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* option = new QRadioButton(qtText(names[i]), bases);
        // Object names count from 1 while i counts from 0, so the first button is optDateBasis1.
        option->setObjectName(qtText("optDateBasis" + std::to_string(i + 1)));
        basesLayout->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, i] {
            // Captures the index and looks the text up on the click, so the model receives exactly
            // the string refresh() compares with.
            command([this, i] { m_model.setUsedates(GlReport::dateBases()[i]); });
        });
        m_bases.push_back(option);
    }
    options->addWidget(bases);
    // Qt makes radio buttons with the same parent exclusive. A second group box keeps this pair
    // from clearing the date basis.
    auto* kinds = new QGroupBox(this);
    kinds->setObjectName("grpSummDetail");
    auto* kindsLayout = new QVBoxLayout(kinds);
    auto* detail = new QRadioButton(QStringLiteral("Detail"), kinds);
    detail->setObjectName("optDetail");
    auto* summary = new QRadioButton(QStringLiteral("Summary"), kinds);
    summary->setObjectName("optSummary");
    summary->setChecked(true);
    kindsLayout->addWidget(detail);
    kindsLayout->addWidget(summary);
    // Disabling the group box disables both buttons in it. This is read once, and refresh() does
    // not touch it.
    kinds->setEnabled(model.summaryDetailEnabled());
    options->addWidget(kinds);
    m_frame->body()->addLayout(options);

    m_noValue = checkBox(this, "chkIncludeNoValue", "Include accounts without transactions?");
    m_invAdj = checkBox(this, "chkIncludeInvAdj", "Include inventory adjustments?");
    m_invAdjExport = checkBox(this, "chkExportInvAdj",
                              "Export Inventory Adjustement Details to Excel?");
    m_differences = checkBox(this, "chkRunDifferences", "Run differences evaluation report");
    m_settleShip =
        checkBox(this, "chkRunSettleShip", "Run settlement / ship date differences report");
    for (QCheckBox* box : {m_noValue, m_invAdj, m_invAdjExport, m_differences, m_settleShip}) {
        m_frame->body()->addWidget(box);
    }
    // Takes a pointer to a member, so one helper serves all five flags. The inner lambda copies
    // that pointer, as it outlives this local helper.
    const auto bind = [this](QCheckBox* box, bool GlReport::*flag) {
        connect(box, &QCheckBox::clicked, this,
                [this, flag](bool on) { command([this, flag, on] { m_model.*flag = on; }); });
    };
    bind(m_noValue, &GlReport::includeNoValue);
    bind(m_invAdj, &GlReport::includeInventoryAdjustments);
    bind(m_invAdjExport, &GlReport::exportInvAdjDetails);
    bind(m_differences, &GlReport::runDifferences);
    bind(m_settleShip, &GlReport::runSettlementShip);
    // Needs every widget above to exist, since refresh() uses all of them without a null check.
    refresh();
}

void GlReportView::refresh() {
    m_frame->refresh();
    for (size_t i = 0; i < m_bases.size(); ++i) {
        const QSignalBlocker block(m_bases[i]);
        // Compares by text: only the button whose entry equals usedates() is checked. If none is
        // equal, the button already checked stays so, because Qt does not let the checked button
        // of an exclusive set be switched off directly.
        m_bases[i]->setChecked(GlReport::dateBases()[i] == m_model.usedates());
    }
    for (auto [box, on] : {std::pair{m_noValue, m_model.includeNoValue},
                           std::pair{m_invAdj, m_model.includeInventoryAdjustments},
                           std::pair{m_invAdjExport, m_model.exportInvAdjDetails},
                           std::pair{m_differences, m_model.runDifferences},
                           std::pair{m_settleShip, m_model.runSettlementShip}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    // Only the enabled state changes here. The box keeps showing its flag while it is greyed out.
    m_invAdjExport->setEnabled(m_model.invAdjDetailsEnabled());
}

}  // namespace quorvane::exports
