/*
 * Builds the options form for the club analysis report and keeps it in step with its model. Edits
 * go from widget signals through command() into the model's setters, while refresh() copies the
 * model's state back into the widgets. The signals chosen are ones that Qt emits for user actions,
 * so writing values back in refresh() does not start another edit.
 */
#include "clubs/ui/club_analysis_report_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;
using platform::stdText;

ClubAnalysisReportView::ClubAnalysisReportView(ClubAnalysisReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kClubAnalysisHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kClubAnalysisHeading)));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Set Date Range"), this));
    m_range = core::reportRangeBox(this);
    m_begin = core::dateBox(this, "txtBegDate");
    m_end = core::dateBox(this, "txtEndDate");
    m_pickBegin = platform::button(this, "cmdStartDate", QStringLiteral("Start Date"));
    m_pickEnd = platform::button(this, "cmdEndDate", QStringLiteral("End Date"));
    for (QWidget* widget : std::vector<QWidget*>{m_range, m_pickBegin, m_begin, m_pickEnd, m_end}) {
        row->addWidget(widget);
    }
    // The row was made without a parent; addLayout hands it to the outer layout, which then owns
    // it.
    layout->addLayout(row);
    auto* note = new QLabel(qtText(kClubAnalysisNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* clubRow = new QHBoxLayout;
    clubRow->addWidget(new QLabel(QStringLiteral("Club Number (Leave 0 to use date range)"), this));
    m_club = new QLineEdit(this);
    m_club->setObjectName("txtClubNum");
    clubRow->addWidget(m_club);
    layout->addLayout(clubRow);
    m_export = new QCheckBox(QStringLiteral("Export Report to Excel?"), this);
    m_export->setObjectName("chkExportToExcel");
    layout->addWidget(m_export);
    const auto [preview, print, exit] = platform::reportButtons(this);
    platform::addButtonRow(*layout, {preview, print, exit});

    // The box position is used directly as an index into core::kReportRanges, so both must list
    // the ranges in the same order.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.chooseRange(core::kReportRanges.at(static_cast<size_t>(index)));
        });
    });
    // Text that does not parse as a month-day-year date, including an empty box, reaches the model
    // as a default Date.
    const auto typed = [](const QLineEdit& box) {
        return platform::Date::parseMdy(stdText(box.text())).value_or(platform::Date());
    };
    // Leaving a date box makes the range "Custom", changed or not.
    connect(m_begin, &QLineEdit::editingFinished, this,
            [this, typed] { command([this, typed] { m_model.setBegdate(typed(*m_begin)); }); });
    connect(m_end, &QLineEdit::editingFinished, this,
            [this, typed] { command([this, typed] { m_model.setEnddate(typed(*m_end)); }); });
    // toLongLong gives 0 for an empty box or text that is not a whole number, and by the label 0
    // means the date range applies. So " 125 " sets club 125, while "12a" sets 0.
    connect(m_club, &QLineEdit::editingFinished, this, [this] {
        command([this] { m_model.setClubNumber(m_club->text().trimmed().toLongLong()); });
    });
    connect(m_export, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExporttoexcel(on); }); });
    connectCommand(m_pickBegin, m_model, &ClubAnalysisReport::pickBegdate);
    connectCommand(m_pickEnd, m_model, &ClubAnalysisReport::pickEnddate);
    connectCommand(preview, m_model, &ClubAnalysisReport::preview);
    connectCommand(print, m_model, &ClubAnalysisReport::print);
    connectCommand(exit, m_model, &ClubAnalysisReport::exit);
    // Comes last because refresh() writes through the member pointers, which are null until the
    // widgets above exist.
    refresh();
}

// The model has the final word on what is shown: rejected club text such as "12a" is replaced by
// the stored number here.
void ClubAnalysisReportView::refresh() {
    core::showReportDates(m_range, m_begin, m_end, m_model);
    const bool dates = m_model.datesEnabled();
    for (QWidget* widget : std::vector<QWidget*>{m_range, m_begin, m_end}) {
        widget->setEnabled(dates);
    }
    m_club->setText(QString::number(m_model.clubNumber()));
    // Blocks the check box's signals until the function returns, so that restoring the stored
    // preference is not announced as a change.
    const QSignalBlocker block(m_export);
    m_export->setChecked(m_model.exporttoexcel());
}

void registerClubReportViews(platform::QtScreens& screens) {
    screens.addView<ClubAnalysisReport, ClubAnalysisReportView>();
}

}  // namespace quorvane::clubs
