/*
 * Builds the two windows of the customer duplicate check and ties their widgets to model objects
 * that hold the values and do the work. Edits travel from a widget's signal into a model setter,
 * button clicks run a model method through command(), and refresh() carries the model's values
 * back to the screen. Both constructors call refresh() after creating and connecting the widgets,
 * because it dereferences them. Check boxes and the spin box also signal when code sets them, so
 * refresh() blocks their signals while it writes.
 */
#include "customers/ui/duplicate_check_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

// --- the criteria screen -------------------------------------------------------------------

DuplicateCheckCriteriaView::DuplicateCheckCriteriaView(DuplicateCheckCriteria& model,
                                                       QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(DuplicateCheckCriteria::kCaption));
    // Goes together with the empty reject() below: with neither a close box nor Escape, the Exit
    // button is what asks the model to leave.
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(DuplicateCheckCriteria::kHeading)));

    auto* dates = new QGroupBox("Select Records to Check by Date Entered ", this);
    dates->setObjectName("grpDateEntered");
    auto* grid = new QGridLayout(dates);
    auto* rangeLabel = new QLabel("Date Range:", dates);
    m_range = core::reportRangeBox(dates, "cboDaterange");
    rangeLabel->setBuddy(m_range);
    grid->addWidget(rangeLabel, 0, 0);
    grid->addWidget(m_range, 0, 1, 1, 2);
    QPushButton* start = platform::button(dates, "cmdStartDate", core::kStartDateCaption);
    QPushButton* end = platform::button(dates, "cmdEndDate", core::kEndDateCaption);
    m_begdate = core::dateBox(dates, "txtBegdate");
    m_enddate = core::dateBox(dates, "txtEnddate");
    grid->addWidget(start, 1, 0);
    grid->addWidget(m_begdate, 1, 1);
    grid->addWidget(end, 2, 0);
    grid->addWidget(m_enddate, 2, 1);
    layout->addWidget(dates);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel("Customer Source Key Filter:", this);
    m_sourceKey = new QLineEdit(this);
    m_sourceKey->setObjectName("txtSourceKey");
    platform::limitCharacters(*m_sourceKey, DuplicateCheckCriteria::kSourceKeyWidth);
    platform::keepUpperCase(*m_sourceKey);
    filterLabel->setBuddy(m_sourceKey);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_sourceKey);
    layout->addLayout(filterRow);

    m_autoMerge = new QCheckBox("Automatically merge exact duplicates", this);
    m_autoMerge->setObjectName("chkAutoMerge");
    layout->addWidget(m_autoMerge);

    QPushButton* preferences = platform::button(this, "cmdPreferences", "Preferences");
    QPushButton* run = platform::button(this, "cmdRun", "Run dupe check");
    // The exit picture is not shipped: the platform's icon stands in.
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit", "exit");
    platform::addButtonRow(*layout, {preferences, run, exit});

    // The activated signal comes from a user's choice, not from code that sets the index, so
    // showing the model's range does not choose it again. The row number indexes
    // core::kReportRanges directly, so the box must list the ranges in that array's order: row 0
    // takes kReportRanges[0].
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        m_model.chooseRange(core::kReportRanges[static_cast<size_t>(index)]);
        // The slot calls the model directly rather than through command(), so it has to call
        // afterCommand() itself.
        afterCommand();
    });
    // editingFinished waits for Enter or loss of focus, so a half-typed date is not handed over at
    // each key. The flag names the end of the range: true for the beginning, false for the end.
    connect(m_begdate, &QLineEdit::editingFinished, this, [this] { typed(m_begdate, true); });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] { typed(m_enddate, false); });
    connect(start, &QPushButton::clicked, this,
            [this] { command([this] { m_model.startDate(); }); });
    connect(end, &QPushButton::clicked, this, [this] { command([this] { m_model.endDate(); }); });
    // textEdited follows typing but not setText(), so the filter reaches the model key by key.
    connect(m_sourceKey, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setSourceKey(stdText(text)); });
    connect(m_autoMerge, &QCheckBox::toggled, this, [this](bool on) { m_model.setAutoMerge(on); });
    connect(preferences, &QPushButton::clicked, this,
            [this] { command([this] { m_model.preferences(); }); });
    connect(run, &QPushButton::clicked, this, [this] { command([this] { m_model.runCheck(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitScreen(); }); });

    // The date boxes come before their picker buttons in the tab order, although the grid puts the
    // buttons to their left.
    platform::chainTabOrder({m_range, m_begdate, m_enddate, start, end, m_sourceKey, m_autoMerge,
                             preferences, run, exit});
    refresh();
    m_range->setFocus();
}

void DuplicateCheckCriteriaView::refresh() {
    core::showReportDates(m_range, m_begdate, m_enddate, m_model);
    platform::showText(*m_sourceKey, m_model.sourceKey());
    // setChecked() emits toggled when the state changes; without the block, showing the model's
    // value would call setAutoMerge() again.
    const QSignalBlocker block(m_autoMerge);
    m_autoMerge->setChecked(m_model.autoMerge());
}

// afterCommand() runs only if typeRangeDate() reports true; on false this method does nothing
// more.
void DuplicateCheckCriteriaView::typed(QLineEdit* box, bool begin) {
    if (core::typeRangeDate(m_model, *box, begin)) {
        afterCommand();
    }
}

void DuplicateCheckCriteriaView::reject() {
    // No close box: Escape does not leave the screen.
}

// --- the preferences screen ----------------------------------------------------------------

DuplicatePreferencesView::DuplicatePreferencesView(DuplicatePreferencesScreen& model,
                                                   QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(DuplicatePreferencesScreen::kCaption));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(DuplicatePreferencesScreen::kHeading)));

    m_rmvAddr2 = new QCheckBox("Remove ADDRESS 2 Criteria from Auto Merge", this);
    m_rmvAddr2->setObjectName("chkRmvAddr2");
    layout->addWidget(m_rmvAddr2);

    auto* substRow = new QHBoxLayout;
    auto* use = new QLabel("Use", this);
    m_substAddr = new QSpinBox(this);
    m_substAddr->setObjectName("spnSubstAddr");
    // Values set from code are pulled to the nearer end: 0 would show as 1 and 120 as 99. The
    // range has to be in place before refresh() sets the first value.
    m_substAddr->setRange(1, 99);
    use->setBuddy(m_substAddr);
    substRow->addWidget(use);
    substRow->addWidget(m_substAddr);
    substRow->addWidget(
        new QLabel("characters of Address 1 line for determining potential duplicates", this));
    substRow->addStretch();
    layout->addLayout(substRow);

    m_useCcOnly = new QCheckBox("Use Credit Card Number Only", this);
    m_useCcOnly->setObjectName("chkUseCcOnly");
    m_useCcOnly->setToolTip(qtText(DuplicatePreferencesScreen::kCcOnlyTip));
    m_useCcOnly->setStatusTip(qtText(DuplicatePreferencesScreen::kCcOnlyTip));
    layout->addWidget(m_useCcOnly);

    // The pictures are not shipped: the platform's icons stand in.
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, "Save", "save");
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit", "exit");
    platform::addButtonRow(*layout, {save, exit});

    // Edits go into the model object as they are made. Storing them is a separate step, and in
    // this view only the Save button calls save().
    connect(m_rmvAddr2, &QCheckBox::toggled, this, [this](bool on) { m_model.setRmvAddr2(on); });
    // With the spin box's default keyboard tracking, valueChanged comes while digits are typed:
    // entering 25 into an emptied box sends 2 and then 25.
    connect(m_substAddr, &QSpinBox::valueChanged, this,
            [this](int value) { m_model.setSubstAddr(value); });
    connect(m_useCcOnly, &QCheckBox::toggled, this, [this](bool on) { m_model.setUseCcOnly(on); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitScreen(); }); });

    platform::chainTabOrder({m_rmvAddr2, m_substAddr, m_useCcOnly, save, exit});
    refresh();
}

void DuplicatePreferencesView::refresh() {
    // This is a reference, and the three blockers below are in place before the first widget is
    // set. Otherwise setting one widget could call a model setter while the remaining values are
    // still being read.
    const DuplicatePreferences& values = m_model.values();
    const QSignalBlocker rmv(m_rmvAddr2);
    const QSignalBlocker subst(m_substAddr);
    const QSignalBlocker cc(m_useCcOnly);
    m_rmvAddr2->setChecked(values.rmvAddr2);
    m_substAddr->setValue(values.substAddr);
    m_useCcOnly->setChecked(values.useCcOnly);
}

void DuplicatePreferencesView::reject() {
    // The close box and Escape leave as Exit does: nothing stored.
    if (!m_model.closed()) {
        // The closed() test keeps exitScreen() from being called on a model that has already
        // closed.
        m_model.exitScreen();
    }
    // The base class runs in both cases, whether or not the model had closed before.
    FormView::reject();
}

// --- registration --------------------------------------------------------------------------

void registerDuplicateCheckViews(platform::QtScreens& screens) {
    // The model type comes first and the view that shows it second. Both views take the model by
    // reference and then the parent widget.
    screens.addView<DuplicateCheckCriteria, DuplicateCheckCriteriaView>();
    screens.addView<DuplicatePreferencesScreen, DuplicatePreferencesView>();
}

}  // namespace quorvane::customers
