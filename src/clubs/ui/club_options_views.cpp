/*
 * Builds the two replenishment-club forms and registers each one for its model type. Both follow
 * the same cycle: the constructor creates the widgets, wires them to the model and ends with
 * refresh, which copies the model's values into the widgets. What the user enters goes to the
 * model through command, and the views keep no copy of it, so the model decides what the next
 * refresh shows. The widgets are children of their form, so the member pointers do not own them.
 */
#include "clubs/ui/club_options_views.h"

#include <string>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;
using platform::stdText;

namespace {

// There is no error path here: when parseMdy yields no value the result is a default-constructed
// Date, and the model's setters receive that like any other date.
platform::Date typedDate(const QLineEdit& box) {
    return platform::Date::parseMdy(stdText(box.text())).value_or(platform::Date());
}

}  // namespace

ClubOptionsView::ClubOptionsView(ClubOptions& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kClubOptionsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kClubOptionsTitle)));

    auto* last = new QFormLayout;
    // The last-run boxes are members because refresh fills them; no signal leads from them back to
    // the model.
    m_lastDate = platform::displayBox(this, "txtLastRunDate");
    m_lastTime = platform::displayBox(this, "txtLastRunTime");
    m_lastBegin = platform::displayBox(this, "txtLastBegDate");
    m_lastEnd = platform::displayBox(this, "txtLastEndDate");
    last->addRow(QStringLiteral("Date - Last Run:"), m_lastDate);
    last->addRow(QStringLiteral("Time - Last Run:"), m_lastTime);
    last->addRow(QStringLiteral("Begin Date:"), m_lastBegin);
    last->addRow(QStringLiteral("End Date:"), m_lastEnd);
    layout->addLayout(last);

    layout->addWidget(new QLabel(qtText(kClubOptionsHeading), this));
    auto* range = new QHBoxLayout;
    m_begin = core::dateBox(this, "txtBegDate");
    m_end = core::dateBox(this, "txtEndDate");
    range->addWidget(new QLabel(QStringLiteral("NEXT DUE DATE between:"), this));
    range->addWidget(m_begin);
    range->addWidget(new QLabel(QStringLiteral("and"), this));
    range->addWidget(m_end);
    layout->addLayout(range);

    auto* pended = new QHBoxLayout;
    pended->addWidget(
        new QLabel(QStringLiteral("No. of Pended Clubs for selected date range:"), this));
    m_pended = platform::displayBox(this, "txtPendedCount");
    m_pended->setStatusTip(qtText(kPendedCountHint));
    m_pended->setToolTip(qtText(kPendedCountHint));
    pended->addWidget(m_pended);
    layout->addLayout(pended);

    QPushButton* proceed = platform::button(this, "cmdContinue", QStringLiteral("Continue"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    QPushButton* report =
        platform::button(this, "cmdPendedReport", QStringLiteral("Pended Clubs Report"));
    platform::addButtonRow(*layout, {proceed, cancel, report});
    platform::addStatusBar(*layout, this);
    // The chain holds the widgets the user works with and leaves out the display boxes. Tab goes
    // from the begin date to the end date and then along the buttons.
    platform::chainTabOrder({m_begin, m_end, proceed, cancel, report});

    // editingFinished comes on Enter or when the box loses the focus, not on each keystroke, so a
    // half-typed date does not reach the model while the user is still typing.
    connect(m_begin, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setBegdate(typedDate(*m_begin)); }); });
    connect(m_end, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setEnddate(typedDate(*m_end)); }); });
    // Without these filters the F4 key would go straight to the boxes and eventFilter would not
    // see it.
    m_begin->installEventFilter(this);
    m_end->installEventFilter(this);
    connectCommand(proceed, m_model, &ClubOptions::continueRun);
    connectCommand(cancel, m_model, &ClubOptions::cancel);
    connectCommand(report, m_model, &ClubOptions::pendedClubsReport);
    // Must come last, since refresh writes through the box pointers set above.
    refresh();
}

// Turns F4 in a date box into the model's date choice for that box. Other keys, other events and
// other watched objects go on to FormView.
bool ClubOptionsView::eventFilter(QObject* watched, QEvent* event) {
    // The type test has to stand before the cast, because only a key event may be read as a
    // QKeyEvent.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 &&
        (watched == m_begin || watched == m_end)) {
        const bool begin = watched == m_begin;
        command([this, begin] { begin ? m_model.pickBegdate() : m_model.pickEnddate(); });
        // Returning true ends the handling of the key, so the box does not get the F4 as well.
        return true;
    }
    return FormView::eventFilter(watched, event);
}

// Setting a line edit's text from code does not emit editingFinished, so filling the date boxes
// does not call the setters again and no guard flag is needed.
void ClubOptionsView::refresh() {
    core::showDate(m_lastDate, m_model.lastRunDate());
    platform::showText(*m_lastTime, m_model.lastRunTime());
    core::showDate(m_lastBegin, m_model.lastRunBegin());
    core::showDate(m_lastEnd, m_model.lastRunEnd());
    core::showDate(m_begin, m_model.begdate());
    core::showDate(m_end, m_model.enddate());
    platform::showText(*m_pended, std::to_string(m_model.pendedCount()));
}

ClubOnHoldReportView::ClubOnHoldReportView(ClubOnHoldReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kOnHoldTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOnHoldHeading)));
    auto* note = new QLabel(qtText(kOnHoldNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_export = new QCheckBox(QStringLiteral("Export Report to Excel?"), this);
    m_export->setObjectName("chkExportToExcel");
    layout->addWidget(m_export);
    m_reason = new QCheckBox(QStringLiteral("Show Hold Reason Details?"), this);
    m_reason->setObjectName("chkShowReason");
    layout->addWidget(m_reason);
    const auto [preview, print, exit] = platform::reportButtons(this);
    platform::addButtonRow(*layout, {preview, print, exit});

    // clicked reports the user's action and is not emitted by setChecked, so refresh cannot send a
    // value back to the model through these connections.
    connect(m_export, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExporttoexcel(on); }); });
    connect(m_reason, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setPrintReason(on); }); });
    connectCommand(preview, m_model, &ClubOnHoldReport::preview);
    connectCommand(print, m_model, &ClubOnHoldReport::print);
    connectCommand(exit, m_model, &ClubOnHoldReport::exit);
    refresh();
}

void ClubOnHoldReportView::refresh() {
    // Each blocker lasts until the end of the function and silences its check box while the
    // model's value is put in.
    const QSignalBlocker blockExport(m_export);
    m_export->setChecked(m_model.exporttoexcel());
    const QSignalBlocker blockReason(m_reason);
    m_reason->setChecked(m_model.printReason());
}

void registerClubOptionsViews(platform::QtScreens& screens) {
    screens.addView<ClubOptions, ClubOptionsView>();
    screens.addView<ClubOnHoldReport, ClubOnHoldReportView>();
}

}  // namespace quorvane::clubs
