/*
 * Builds the options form of the inventory impact report: which records, which dates and what to
 * show. Choices go to the model as they are made, with typed dates passing through typeDate() once
 * editing ends. The date pickers and the report buttons run as model commands through command().
 * refresh() copies the model's choices, weekdays and date range back into the widgets, and it also
 * runs after a typed date or a chosen range, because one such change can affect several of them.
 */
#include "inventory/ui/impact_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::stdText;

InventoryImpactReportView::InventoryImpactReportView(InventoryImpactReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kImpactHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kImpactHeading)));

    auto* choices = new QHBoxLayout;
    auto* reportOn = new QGroupBox(QStringLiteral("Report On:"), this);
    reportOn->setObjectName("opgReportOn");
    auto* reportOnLayout = new QVBoxLayout(reportOn);
    // The group box is the parent, not the form, because Qt makes radio buttons with a common
    // parent exclude each other. If these shared a parent with the sort buttons, checking "SKU"
    // would uncheck "All Records".
    m_all = new QRadioButton(QStringLiteral("All Records"), reportOn);
    m_all->setObjectName("optAllRecords");
    m_filtered = new QRadioButton(QStringLiteral("Filtered Records"), reportOn);
    m_filtered->setObjectName("optFilteredRecords");
    reportOnLayout->addWidget(m_all);
    reportOnLayout->addWidget(m_filtered);
    choices->addWidget(reportOn);
    auto* sort = new QGroupBox(QStringLiteral("Sort Order"), this);
    sort->setObjectName("opgSortOrder");
    auto* sortLayout = new QVBoxLayout(sort);
    auto* bySku = new QRadioButton(QStringLiteral("SKU"), sort);
    bySku->setObjectName("optSortSku");
    bySku->setChecked(true);
    auto* byItem = new QRadioButton(QStringLiteral("Item"), sort);
    byItem->setObjectName("optSortItem");
    sortLayout->addWidget(bySku);
    sortLayout->addWidget(byItem);
    sort->setEnabled(InventoryImpactReport::sortEnabled());
    choices->addWidget(sort);
    layout->addLayout(choices);

    auto* dates = new QGroupBox(QStringLiteral("Dates:"), this);
    dates->setObjectName("grpDates");
    auto* grid = new QGridLayout(dates);
    m_begin = core::dateBox(dates, "txtBegDate");
    m_end = core::dateBox(dates, "txtEndDate");
    m_beginDay = platform::displayBox(dates, "txtBegDay");
    m_endDay = platform::displayBox(dates, "txtEndDay");
    QPushButton* pickBegin =
        platform::button(dates, "cmdStartDate", QStringLiteral("Start Date"), {});
    QPushButton* pickEnd = platform::button(dates, "cmdEndDate", QStringLiteral("End Date"), {});
    m_range = core::reportRangeBox(dates);
    auto* rangeLabel = new QLabel(QStringLiteral("Set Date Range"), dates);
    rangeLabel->setBuddy(m_range);
    grid->addWidget(pickBegin, 0, 0);
    grid->addWidget(m_begin, 0, 1);
    grid->addWidget(m_beginDay, 0, 2);
    grid->addWidget(pickEnd, 1, 0);
    grid->addWidget(m_end, 1, 1);
    grid->addWidget(m_endDay, 1, 2);
    grid->addWidget(rangeLabel, 2, 0);
    grid->addWidget(m_range, 2, 1, 1, 2);
    layout->addWidget(dates);

    m_variances = new QCheckBox(QStringLiteral("Only show variances <> 0 ?"), this);
    m_variances->setObjectName("chkVariances");
    m_noKits = new QCheckBox(QStringLiteral("Do not include parent SKU's of SET's?"), this);
    m_noKits->setObjectName("chkNoSetParents");
    m_comments = new QCheckBox(QStringLiteral("Show comments?"), this);
    m_comments->setObjectName("chkShowComments");
    layout->addWidget(m_variances);
    layout->addWidget(m_noKits);
    layout->addWidget(m_comments);

    QPushButton* print = platform::button(this, "cmdPrint", QStringLiteral("Print"), {});
    QPushButton* preview = platform::button(this, "cmdPreview", QStringLiteral("Preview"), {});
    QPushButton* excel = platform::button(this, "cmdExcel", QStringLiteral("Export to Excel"), {});
    excel->setEnabled(InventoryImpactReport::exportEnabled());
    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("Exit"), {});
    platform::addButtonRow(*layout, {print, preview, excel, exitButton});

    // When the choice changes, both buttons emit toggled, one with false and one with true. The
    // test lets only the newly checked button set the model, so the order of the two signals does
    // not matter.
    connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_model.setReportOn(ImpactReportOn::AllRecords);
        }
    });
    connect(m_filtered, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_model.setReportOn(ImpactReportOn::FilteredRecords);
        }
    });
    connect(m_begin, &QLineEdit::editingFinished, this, [this] { typeDate(m_begin, true); });
    connect(m_end, &QLineEdit::editingFinished, this, [this] { typeDate(m_end, false); });
    connect(pickBegin, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickBegin(); }); });
    connect(pickEnd, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickEnd(); }); });
    // activated is emitted for the user's choice, also when the same row is picked again, but not
    // when refresh() sets the row from code.
    connect(m_range, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        // The row serves as an index into kReportRanges, so the box must list the ranges in that
        // array's order. Row -1 or a row past the end leaves the model unchanged.
        if (row >= 0 && row < static_cast<int>(core::kReportRanges.size())) {
            m_model.chooseRange(core::kReportRanges[static_cast<size_t>(row)]);
        }
        // The model may hold new dates now; this shows them with their weekdays and, after a row
        // that was passed over, puts the box back to the model's range.
        refresh();
    });
    // This box and the two below also emit toggled when refresh() changes them, and the model then
    // gets back the value it just supplied.
    connect(m_variances, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setOnlyVariances(on); });
    connect(m_noKits, &QCheckBox::toggled, this, [this](bool on) { m_model.setNoKitParents(on); });
    connect(m_comments, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setShowComments(on); });
    connect(print, &QPushButton::clicked, this, [this] { command([this] { m_model.print(); }); });
    connect(preview, &QPushButton::clicked, this,
            [this] { command([this] { m_model.preview(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// Serves both date fields; begin tells which of the model's two dates the box stands for and must
// match the box passed in.
void InventoryImpactReportView::typeDate(QLineEdit* box, bool begin) {
    const platform::Date current = begin ? m_model.choices().begin : m_model.choices().end;
    const std::string text = stdText(box->text());
    // editingFinished also arrives when the user merely tabs through the field. Text equal to the
    // model's date ends here, so the date is not set again.
    if (text == current.toMdy()) {
        return;
    }
    // Text that is not a date leaves the model as it was.
    if (const auto date = platform::Date::parseMdy(text)) {
        (begin ? m_model.setBegin(*date) : m_model.setEnd(*date));
    }
    // This is needed in both cases: a rejected text gives way to the model's date, and an accepted
    // date brings its weekday up to date.
    refresh();
}

void InventoryImpactReportView::refresh() {
    const ImpactChoices& choices = m_model.choices();
    // Checking one button unchecks the other, so both would emit toggled and call setReportOn()
    // from within a refresh. The blockers hold until the function returns. Exclusion still works,
    // because Qt unchecks the other button directly and not through a signal.
    const QSignalBlocker blockAll(m_all);
    const QSignalBlocker blockFiltered(m_filtered);
    (choices.reportOn == ImpactReportOn::AllRecords ? m_all : m_filtered)->setChecked(true);
    core::showDate(m_begin, choices.begin);
    core::showDate(m_end, choices.end);
    platform::showText(*m_beginDay, m_model.beginWeekday());
    platform::showText(*m_endDay, m_model.endWeekday());
    core::showReportRange(m_range, m_model.range());
    m_variances->setChecked(choices.onlyVariances);
    m_noKits->setChecked(choices.noKitParents);
    m_comments->setChecked(choices.showComments);
}

}  // namespace quorvane::inventory
