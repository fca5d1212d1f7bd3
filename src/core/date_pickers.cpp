/*
 * Turns named ranges such as "Last Month" into begin and end dates, and runs the dialogs in which
 * a user picks one date or a range. The range functions work only from the dates passed in, while
 * the forms take today from the session clock. The single-date form keeps a working date and three
 * spinner numbers in step and leaves its answer in the memory variable selectdate. The range forms
 * read and write begdate and enddate directly and report a cancel through the session's
 * cancelpressed flag. After a form is shown, the helpers turn a close without an answer into a
 * cancel.
 */
#include "core/date_pickers.h"

#include <algorithm>
#include <stdexcept>

#include "platform/store/value.h"

namespace quorvane::core {

namespace {

using platform::Date;

// Indexed by month number minus 1, so the order is fixed.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
// Indexed by dayOfWeek() minus 1, which makes Sunday day 1.
constexpr const char* kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

Date firstOfMonth(Date date) {
    return Date(date.year(), date.month(), 1);
}

Date lastOfMonth(Date date) {
    // The year counts as well: February 2024 ends on the 29th, February 2023 on the 28th.
    return Date(date.year(), date.month(), Date::daysInMonth(date.year(), date.month()));
}

/// A memory variable's date; empty when it is missing or holds no date.
Date memvarDate(const Session& session, std::string_view name) {
    const platform::Value* value = session.memvar(name);
    return value != nullptr && value->isDate() ? value->date() : Date();
}

/// The date picker on `start`; the chosen date after OK, nothing after Cancel or the close
/// box. `selectdate` holds the answer either way.
std::optional<Date> pickDate(Session& session, Date start) {
    DateseltForm form(session, start);
    session.screens().show(form);
    // A picker closed without OK or Cancel (Escape, the window manager) is a Cancel: the
    // caller's date must not change behind the user's back.
    if (!form.answered()) {
        form.cancel();
    }
    // An accepted date can be empty, when the spinners stood on a day that does not exist. That is
    // still an answer, and differs from the nullopt of a cancel.
    return form.accepted() ? std::optional<Date>(form.workingDate()) : std::nullopt;
}

void runRangeDialog(Session& session, DateRangeForm& form) {
    session.screens().show(form);
    // The close box leaves as Cancel does, so that the caller does not go on with a range
    // the user did not confirm.
    if (!form.answered()) {
        form.cancel();
    }
}

}  // namespace

// --- preset ranges ------------------------------------------------------------------------

const char* presetCaption(DatePreset preset) {
    // The captions are lookup keys as well as screen text: presetFromCaption compares against
    // them, so a changed caption is no longer found under its old wording.
    switch (preset) {
        case DatePreset::All:
            return "All";
        case DatePreset::Today:
            return "Today";
        case DatePreset::Yesterday:
            return "Yesterday";
        case DatePreset::MonthToDate:
            return "Month To Date";
        case DatePreset::LastMonth:
            return "Last Month";
        case DatePreset::Last3Months:
            return "Last 3 months";
        case DatePreset::Last6Months:
            return "Last 6 months";
        case DatePreset::ThisQuarter:
            return "This Quarter";
        case DatePreset::LastQuarter:
            return "Last Quarter";
        case DatePreset::YearToDate:
            return "Year To Date";
        case DatePreset::LastYear:
            return "Last Year";
        case DatePreset::Custom:
            return "Custom";
    }
    return "Custom";
}

std::optional<DatePreset> presetFromCaption(std::string_view caption) {
    // The match is exact, including case, and covers the presets listed in kDatePresets.
    for (DatePreset preset : kDatePresets) {
        if (caption == presetCaption(preset)) {
            return preset;
        }
    }
    return std::nullopt;
}

DateRange calendarQuarter(Date date) {
    if (date.isEmpty()) {
        return {};
    }
    // Integer division drops the remainder and so finds the quarter: November gives (11 - 1) / 3 *
    // 3 + 1 = 10, May gives 4 / 3 * 3 + 1 = 4.
    const int firstMonth = (date.month() - 1) / 3 * 3 + 1;
    const Date begin(date.year(), firstMonth, 1);
    // Two months on from the first of a month is again a first, so the quarter from October 1
    // reaches December 1 and ends on December 31.
    return {begin, lastOfMonth(begin.addMonths(2))};
}

// Both ends belong to the range. The current range matters for Custom alone, which hands it back
// unchanged.
DateRange presetRange(DatePreset preset, Date today, DateRange current) {
    switch (preset) {
        case DatePreset::All:
            // The begin stays empty here, where reportRange puts the caller's own first date.
            return {Date(), today};
        case DatePreset::Today:
            return {today, today};
        case DatePreset::Yesterday:
            return {today.addDays(-1), today.addDays(-1)};
        case DatePreset::MonthToDate:
            return {firstOfMonth(today), today};
        case DatePreset::LastMonth: {
            // The day before the first of this month is the last day of the previous one, whatever
            // its length: March 15, 2024 gives February 29, and the range starts on February 1.
            // January falls back into December of the year before in the same way.
            const Date previous = firstOfMonth(today).addDays(-1);
            return {firstOfMonth(previous), previous};
        }
        case DatePreset::Last3Months:
            return {today.addMonths(-3), today};
        case DatePreset::Last6Months:
            return {today.addMonths(-6), today};
        case DatePreset::ThisQuarter:
            // Ends today, not with the quarter: on May 20 it runs from April 1 to May 20.
            return {calendarQuarter(today).begin, today};
        case DatePreset::LastQuarter:
            // Steps to the day before this quarter and takes the whole quarter around it: May 20
            // leads to April 1, then March 31, then January 1 to March 31.
            return calendarQuarter(calendarQuarter(today).begin.addDays(-1));
        case DatePreset::YearToDate:
            return {Date(today.year(), 1, 1), today};
        case DatePreset::LastYear:
            return {Date(today.year() - 1, 1, 1), Date(today.year() - 1, 12, 31)};
        case DatePreset::Custom:
            return current;
    }
    return current;
}

// --- the report screens' ranges -------------------------------------------------------------

const char* reportRangeCaption(ReportRange range) {
    switch (range) {
        case ReportRange::All:
            return "All";
        case ReportRange::Today:
            return "Today";
        case ReportRange::Yesterday:
            return "Yesterday";
        case ReportRange::MonthToDate:
            return "Month To Date";
        case ReportRange::LastMonth:
            return "Last Month";
        case ReportRange::Last3Months:
            return "Last 3 months";
        case ReportRange::Last6Months:
            return "Last 6 months";
        case ReportRange::Months4To6:
            return "4 to 6 months";
        case ReportRange::Months7To9:
            return "7 to 9 months";
        case ReportRange::Months7To12:
            return "7 to 12 months";
        case ReportRange::Months13To18:
            return "13 to 18 months";
        case ReportRange::Months18Plus:
            return "18 plus months";
        case ReportRange::YearToDate:
            return "Year To Date";
        case ReportRange::LastYear:
            return "Last Year";
        case ReportRange::Custom:
            return "Custom";
        case ReportRange::Last10Days:
            return "Last 10 days";
        case ReportRange::Tomorrow:
            return "Tomorrow";
    }
    return "Custom";
}

std::optional<ReportRange> reportRangeFromCaption(std::string_view caption) {
    for (ReportRange range : kReportRanges) {
        if (caption == reportRangeCaption(range)) {
            return range;
        }
    }
    // These two are optional rows that reportRangeRows adds to the standard list, so their
    // captions are looked up separately.
    for (ReportRange range : {ReportRange::Last10Days, ReportRange::Tomorrow}) {
        if (caption == reportRangeCaption(range)) {
            return range;
        }
    }
    return std::nullopt;
}

std::vector<std::string> reportRangeNamesWith(std::string_view extra) {
    std::vector<std::string> names;
    for (ReportRange range : kReportRanges) {
        names.emplace_back(reportRangeCaption(range));
        if (range == ReportRange::All) {
            // The extra name goes in as given; reportRangeFromCaption recognises it later only if
            // it equals one of the captions.
            names.emplace_back(extra);
        }
    }
    return names;
}

std::vector<ReportRange> reportRangeRows(ReportRangeExtra extra) {
    std::vector<ReportRange> rows(kReportRanges.begin(), kReportRanges.end());
    if (extra == ReportRangeExtra::Last10Days) {
        // Position 1 is right after the first row, which matches the place reportRangeNamesWith
        // gives its extra name as long as All comes first. The standard list must not be empty.
        rows.insert(rows.begin() + 1, ReportRange::Last10Days);
    } else if (extra == ReportRangeExtra::Tomorrow) {
        rows.insert(rows.begin() + 1, ReportRange::Tomorrow);
    }
    return rows;
}

DateRange reportRange(ReportRange range, Date today, DateRange current, Date allBegin) {
    // From n months back to the day before m months back.
    auto between = [&](int from, int to) {
        // Stopping one day early keeps neighbouring ranges apart. On December 15, 2024, between(6,
        // 3) runs from June 15 to September 14, and Last3Months starts on September 15.
        return DateRange{today.addMonths(-from), today.addMonths(-to).addDays(-1)};
    };
    switch (range) {
        case ReportRange::All:
            return {allBegin, today};
        case ReportRange::Today:
            // Ranges that both lists share are left to presetRange, so the two give the same
            // dates.
            return presetRange(DatePreset::Today, today, current);
        case ReportRange::Yesterday:
            return presetRange(DatePreset::Yesterday, today, current);
        case ReportRange::MonthToDate:
            return presetRange(DatePreset::MonthToDate, today, current);
        case ReportRange::LastMonth:
            return presetRange(DatePreset::LastMonth, today, current);
        case ReportRange::Last3Months:
            return {today.addMonths(-3), today};
        case ReportRange::Last6Months:
            return {today.addMonths(-6), today};
        case ReportRange::Months4To6:
            return between(6, 3);
        case ReportRange::Months7To9:
            return between(9, 6);
        case ReportRange::Months7To12:
            // Ends on the same day as the 7 to 9 months range and contains it, so the two must not
            // be added up.
            return between(12, 6);
        case ReportRange::Months13To18:
            return between(18, 12);
        case ReportRange::Months18Plus:
            // Seventeen months, as the range has always counted.
            return {Date(1980, 1, 1), today.addMonths(-17).addDays(-1)};
        case ReportRange::YearToDate:
            return presetRange(DatePreset::YearToDate, today, current);
        case ReportRange::LastYear:
            return presetRange(DatePreset::LastYear, today, current);
        case ReportRange::Custom:
            return current;
        case ReportRange::Last10Days:
            return {today.addDays(-10), today};
        case ReportRange::Tomorrow:
            return {today.addDays(1), today.addDays(1)};
    }
    return current;
}

DateRange reportRange(ReportRange range, Date today, DateRange current, const AllRangeRule& all) {
    if (range == ReportRange::All) {
        // With endMonthsAhead at 0 this equals the other overload; with 12, a today of March 15,
        // 2024 gives an end of March 15, 2025.
        return {all.begin, today.addMonths(all.endMonthsAhead)};
    }
    // Passing a Date as the last argument selects the other overload, so this does not call
    // itself.
    return reportRange(range, today, current, all.begin);
}

// --- the date picker ----------------------------------------------------------------------

DateseltForm::DateseltForm(Session& session, Date argument)
    : m_session(session),
      m_argument(argument),
      m_working(argument.isEmpty() ? session.clock().today() : argument) {
    // An empty argument has become today in m_working, so the spinners start on a real date, while
    // m_argument stays empty for cancel() to give back.
    toSpinners();
}

std::string DateseltForm::dateInWords() const {
    if (m_working.isEmpty()) {
        return {};
    }
    // Reads like "March 5, 2024", with no leading zero on the day.
    return std::string(kMonthNames[m_working.month() - 1]) + " " + std::to_string(m_working.day()) +
           ", " + std::to_string(m_working.year());
}

std::string DateseltForm::weekdayName() const {
    return m_working.isEmpty() ? std::string() : kWeekdayNames[m_working.dayOfWeek() - 1];
}

void DateseltForm::setMonth(int month) {
    m_month = std::clamp(month, 1, 12);
    fromSpinners();
}

void DateseltForm::setDay(int day) {
    // The limit is 31 in every month; whether the day exists in the chosen month is settled in
    // fromSpinners().
    m_day = std::clamp(day, 1, 31);
    fromSpinners();
}

void DateseltForm::setYear(int year) {
    m_year = std::clamp(year, kMinYear, kMaxYear);
    fromSpinners();
}

void DateseltForm::setDate(Date date) {
    // An empty date is taken too: it clears the working date, while the spinners keep their
    // numbers.
    m_working = date;
    toSpinners();
}

bool DateseltForm::typeDate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    // Text that cannot be read leaves the working date and the spinners as they were.
    if (!date) {
        return false;
    }
    setDate(*date);
    return true;
}

void DateseltForm::plusKey() {
    // Moves the whole date, so January 31 goes on to February 1, where the day spinner would stop
    // at 31.
    setDate(m_working.addDays(1));
}

void DateseltForm::minusKey() {
    setDate(m_working.addDays(-1));
}

void DateseltForm::ok() {
    m_session.setMemvar("selectdate", m_working);
    m_accepted = true;
    m_answered = true;
    close();
}

void DateseltForm::cancel() {
    // Gives back the caller's own date, even an empty one, and not the today the form may have
    // started on.
    m_session.setMemvar("selectdate", m_argument);
    m_accepted = false;
    m_answered = true;
    close();
}

void DateseltForm::fromSpinners() {
    try {
        // The spinner numbers survive a failure here: day 31 with April gives no date, and moving
        // the month on to May gives May 31.
        m_working = Date(m_year, m_month, m_day);
    } catch (const std::invalid_argument&) {
        // Day 31 in a 30-day month and the like: no date until the spinners give one.
        m_working = Date();
    }
}

void DateseltForm::toSpinners() {
    // Without a date there is nothing to copy, and the old numbers remain as the starting point
    // for the next change.
    if (m_working.isEmpty()) {
        return;
    }
    m_month = m_working.month();
    m_day = m_working.day();
    m_year = m_working.year();
}

// Chosen for a variable that can be changed, which is written only after OK.
void dateselt(Session& session, Date& variable) {
    if (std::optional<Date> chosen = pickDate(session, variable)) {
        variable = *chosen;
    }
}

// Chosen for constants and temporaries, which cannot take the answer; the caller finds it in
// selectdate.
void dateselt(Session& session, const Date& value) {
    (void)pickDate(session, value);
}

// --- the range dialogs --------------------------------------------------------------------

DateRangeForm::DateRangeForm(Session& session) : m_session(session) {}

Date DateRangeForm::begdate() const {
    return memvarDate(m_session, "begdate");
}

Date DateRangeForm::enddate() const {
    return memvarDate(m_session, "enddate");
}

void DateRangeForm::choosePreset(DatePreset preset) {
    // The range is worked out before either variable is written, because Custom needs the dates as
    // they stand.
    const DateRange range =
        presetRange(preset, m_session.clock().today(), DateRange{begdate(), enddate()});
    m_session.setMemvar("begdate", range.begin);
    m_session.setMemvar("enddate", range.end);
    // Choosing a preset is a complete answer, so the dialog closes at once.
    save();
}

void DateRangeForm::setBegdate(Date date) {
    m_session.setMemvar("begdate", date);
    // A date set by hand no longer belongs to a preset, so the range is marked as custom.
    m_session.setMemvar("daterange", std::string(kCustomRange));
}

void DateRangeForm::setEnddate(Date date) {
    m_session.setMemvar("enddate", date);
    m_session.setMemvar("daterange", std::string(kCustomRange));
}

bool DateRangeForm::typeBegdate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    // Unreadable text changes neither the date nor the range name, and the caller gets false.
    if (date) {
        setBegdate(*date);
    }
    return date.has_value();
}

bool DateRangeForm::typeEnddate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    if (date) {
        setEnddate(*date);
    }
    return date.has_value();
}

void DateRangeForm::startDate() {
    guarded([this] { pickInto("begdate"); });
}

void DateRangeForm::endDate() {
    guarded([this] { pickInto("enddate"); });
}

void DateRangeForm::pickInto(const char* name) {
    Date date = memvarDate(m_session, name);
    // The local date must not be const, or the overload that drops the choice would be called.
    // After a cancel it still holds the old date, which is then written back.
    dateselt(m_session, date);
    m_session.setMemvar(name, date);
    m_session.setMemvar("daterange", std::string(kCustomRange));
}

void DateRangeForm::save() {
    // The dates are already in the memory variables, so there is nothing to store. The mark keeps
    // runRangeDialog from treating the close as a cancel.
    m_answered = true;
    close();
}

void DateRangeForm::cancel() {
    // Dates set earlier in the dialog stay in begdate and enddate, so a caller has to go by this
    // flag before using them.
    m_session.mainLoop.cancelpressed = true;
    m_answered = true;
    close();
}

DaterngeForm::DaterngeForm(Session& session) : DateRangeForm(session) {
    // Starts on All whatever the two dates hold, unlike DateRangeSelectionForm.
    setSelectedPreset(DatePreset::All);
}

DateRangeSelectionForm::DateRangeSelectionForm(Session& session, std::string_view rangeText)
    : DateRangeForm(session) {
    // The caller's text comes before the dates. A text that matches no caption selects no preset
    // and does not fall back to them.
    if (!platform::alltrim(rangeText).empty()) {
        setSelectedPreset(presetFromCaption(rangeText));
    } else if (begdate().isEmpty() && enddate().isEmpty()) {
        setSelectedPreset(DatePreset::All);
    } else {
        // One filled date is enough to count as a custom range.
        setSelectedPreset(DatePreset::Custom);
    }
}

void daternge(Session& session) {
    DaterngeForm form(session);
    runRangeDialog(session, form);
}

void date_range_selection(Session& session, std::string_view rangeText, Date begin, Date end) {
    (void)begin;
    (void)end;
    // The dialog works on begdate and enddate, so a caller sets those variables before the call
    // and reads them afterwards.
    DateRangeSelectionForm form(session, rangeText);
    runRangeDialog(session, form);
}

}  // namespace quorvane::core
