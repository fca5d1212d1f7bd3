#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {

// --- preset ranges ------------------------------------------------------------------------

/// The twelve preset ranges of the range dialogs, in the order their buttons stand.
enum class DatePreset {
    All,
    Today,
    Yesterday,
    MonthToDate,
    LastMonth,
    Last3Months,
    Last6Months,
    ThisQuarter,
    LastQuarter,
    YearToDate,
    LastYear,
    Custom,
};

inline constexpr std::array<DatePreset, 12> kDatePresets = {
    DatePreset::All,         DatePreset::Today,       DatePreset::Yesterday,
    DatePreset::MonthToDate, DatePreset::LastMonth,   DatePreset::Last3Months,
    DatePreset::Last6Months, DatePreset::ThisQuarter, DatePreset::LastQuarter,
    DatePreset::YearToDate,  DatePreset::LastYear,    DatePreset::Custom,
};

/// A begin and an end date; an empty begin means no lower bound.
struct DateRange {
    platform::Date begin;
    platform::Date end;
    friend bool operator==(const DateRange&, const DateRange&) = default;
};

/// The caption of a preset's button ("Last 3 months").
const char* presetCaption(DatePreset preset);
/// The preset whose caption is exactly `caption`; nullopt when none is.
std::optional<DatePreset> presetFromCaption(std::string_view caption);
/// The range a preset gives on `today`. "Custom" keeps `current`; the quarters are
/// calendar quarters (January to March, ...).
DateRange presetRange(DatePreset preset, platform::Date today, DateRange current);

/// The first and the last day of the calendar quarter `date` falls in.
DateRange calendarQuarter(platform::Date date);

// --- the report screens' ranges -------------------------------------------------------------

/// The fifteen named ranges of the report screens, in their list order.
enum class ReportRange {
    All,
    Today,
    Yesterday,
    MonthToDate,
    LastMonth,
    Last3Months,
    Last6Months,
    Months4To6,
    Months7To9,
    Months7To12,
    Months13To18,
    Months18Plus,
    YearToDate,
    LastYear,
    Custom,
    // The extra rows some screens insert right after "All" (see ReportRangeExtra).
    Last10Days,
    Tomorrow,
};

inline constexpr std::array<ReportRange, 15> kReportRanges = {
    ReportRange::All,         ReportRange::Today,        ReportRange::Yesterday,
    ReportRange::MonthToDate, ReportRange::LastMonth,    ReportRange::Last3Months,
    ReportRange::Last6Months, ReportRange::Months4To6,   ReportRange::Months7To9,
    ReportRange::Months7To12, ReportRange::Months13To18, ReportRange::Months18Plus,
    ReportRange::YearToDate,  ReportRange::LastYear,     ReportRange::Custom,
};

/// The name a range has in the list ("13 to 18 months").
const char* reportRangeCaption(ReportRange range);
/// The range whose name is exactly `caption`; nullopt when none is.
std::optional<ReportRange> reportRangeFromCaption(std::string_view caption);
/// The names of a sixteen-row range list: the fifteen in their order with `extra` ("Last 10
/// days", "Tomorrow") right after "All".
std::vector<std::string> reportRangeNamesWith(std::string_view extra);
/// The begin and end date a range gives on `today`. "n months back" is the same day n
/// months before, or that month's last day; "All" runs from `allBegin` (what the screen
/// states: the empty date or January 1, 1980) to today; "Custom" keeps `current`.
DateRange reportRange(ReportRange range, platform::Date today, DateRange current,
                      platform::Date allBegin);

/// The row a screen's list inserts right after "All", if any: "Last 10 days" (T minus 10
/// days to T) or "Tomorrow" (T plus 1 day, both dates).
enum class ReportRangeExtra { None, Last10Days, Tomorrow };
/// The rows of a screen's list in order: the fifteen, with the extra row after "All".
[[nodiscard]] std::vector<ReportRange> reportRangeRows(ReportRangeExtra extra);

/// How a screen's "All" row runs: from `begin` (the empty date, 1 January 1980 or 1 January
/// 1901) to today moved `endMonthsAhead` months (0: today; 24 for the ticklers' list).
struct AllRangeRule {
    platform::Date begin;
    int endMonthsAhead = 0;
    friend bool operator==(const AllRangeRule&, const AllRangeRule&) = default;
};
inline const AllRangeRule kAllBeginEmpty{};
inline const AllRangeRule kAllBegin1980{platform::Date(1980, 1, 1)};
inline const AllRangeRule kAllBegin1901{platform::Date(1901, 1, 1)};
inline const AllRangeRule kAllEnd24MonthsAhead{platform::Date(), 24};

/// reportRange with a screen's "All" rule.
DateRange reportRange(ReportRange range, platform::Date today, DateRange current,
                      const AllRangeRule& all);

// --- the date picker ----------------------------------------------------------------------

/// The date picker's texts.
inline constexpr const char* kDateseltTitle = "Select the date";
inline constexpr const char* kDateseltFrame = " Choose Date ";
inline constexpr const char* kDateseltPlusNote = "Press < + > to add a day.";
inline constexpr const char* kDateseltMinusNote = "Press< - > to subtract a day.";

/// The date picker "dateselt": a working date set by month, day and year spinners, by the
/// plus and minus keys or by typing. OK leaves the working date in `selectdate`; Cancel
/// leaves there the date the picker was opened with.
class DateseltForm : public platform::ScreenModel {
public:
    static constexpr int kMinYear = 1900;
    static constexpr int kMaxYear = 2999;

    /// The picker opened on `argument`, or on today when it is empty.
    DateseltForm(Session& session, platform::Date argument);
    static constexpr std::string_view kFormName = "dateselt";
    std::string_view formName() const override { return kFormName; }

    /// The working date; empty while the spinners give no calendar date.
    platform::Date workingDate() const { return m_working; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int year() const { return m_year; }
    /// "March 5, 2024"; empty for an empty working date.
    std::string dateInWords() const;
    /// "Tuesday"; empty for an empty working date.
    std::string weekdayName() const;

    /// A spinner changed; the value is held to the spinner's range.
    void setMonth(int month);
    void setDay(int day);
    void setYear(int year);
    /// A date typed in the date box; the spinners follow (they keep their values for an
    /// empty date).
    void setDate(platform::Date date);
    /// Text typed in the date box (MM/DD/YYYY); false, and nothing changed, when it is no
    /// date.
    [[nodiscard]] bool typeDate(std::string_view text);
    /// The "+" and "-" keys: one day on or back; nothing while the working date is empty.
    void plusKey();
    void minusKey();

    /// OK: `selectdate` takes the working date, and the caller's variable will.
    void ok();
    /// Cancel (and any other way of closing the picker): `selectdate` takes the argument.
    void cancel();

    /// True once OK was chosen.
    bool accepted() const { return m_accepted; }
    /// True once OK or Cancel ran.
    bool answered() const { return m_answered; }

private:
    void fromSpinners();
    void toSpinners();

    Session& m_session;
    platform::Date m_argument;
    platform::Date m_working;
    int m_month = 1;
    int m_day = 1;
    int m_year = kMinYear;
    bool m_accepted = false;
    bool m_answered = false;
};

/// The date picker over a variable: OK writes the chosen date into `variable` and into
/// `selectdate`; Cancel leaves `variable` as it was and puts its value in `selectdate`.
void dateselt(Session& session, platform::Date& variable);
/// The date picker over a value (a screen property): the chosen date only in `selectdate`,
/// the value itself after Cancel.
void dateselt(Session& session, const platform::Date& value);

// --- the range dialogs --------------------------------------------------------------------

/// The range dialogs' texts.
inline constexpr const char* kDateRangeTitle = "Date Selection";
inline constexpr const char* kDateRangeFrame = "  Custom Date Range:  ";
inline constexpr const char* kStartDateCaption = "Start Date";
inline constexpr const char* kEndDateCaption = "End Date";
inline constexpr const char* kSaveStatus = "Save changes and close screen.";
inline constexpr const char* kCloseStatus = "Close screen.";
inline constexpr const char* kCustomRange = "Custom";

/// What the two range dialogs share: the twelve presets and the two date boxes over
/// `m.begdate` and `m.enddate`. A preset sets both dates and closes as Save does; typing or
/// picking a date marks `m.daterange` "Custom"; Cancel raises `cancelpressed` and keeps
/// what was typed.
class DateRangeForm : public platform::ScreenModel {
public:
    explicit DateRangeForm(Session& session);

    /// The preset shown selected when the dialog opened; nullopt for none.
    std::optional<DatePreset> selectedPreset() const { return m_selected; }
    platform::Date begdate() const;
    platform::Date enddate() const;

    /// A preset button.
    void choosePreset(DatePreset preset);
    /// A date typed in the begin or the end box.
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// Text typed in a box (MM/DD/YYYY); false, and nothing changed, when it is no date.
    [[nodiscard]] bool typeBegdate(std::string_view text);
    [[nodiscard]] bool typeEnddate(std::string_view text);
    /// "Start Date" and "End Date": the date picker on `m.begdate` or `m.enddate`.
    void startDate();
    void endDate();
    /// The save button: closes with the dates as they stand.
    void save();
    /// The cancel button (and the close box): raises `cancelpressed` and closes.
    void cancel();

    /// True once a preset, Save or Cancel ended the dialog.
    bool answered() const { return m_answered; }

protected:
    void setSelectedPreset(std::optional<DatePreset> preset) { m_selected = preset; }
    Session& session() { return m_session; }

private:
    void pickInto(const char* name);

    Session& m_session;
    std::optional<DatePreset> m_selected;
    bool m_answered = false;
};

/// The range dialog "daternge": opens with "All" shown selected.
class DaterngeForm : public DateRangeForm {
public:
    explicit DaterngeForm(Session& session);
    static constexpr std::string_view kFormName = "daternge";
    std::string_view formName() const override { return kFormName; }
};

/// The range dialog "date_range_selection": opens with the preset named by the range text
/// shown selected (none when no caption matches). Without a range text it shows "All" when
/// `m.begdate` and `m.enddate` are both empty and "Custom" otherwise; opening changes no date.
class DateRangeSelectionForm : public DateRangeForm {
public:
    DateRangeSelectionForm(Session& session, std::string_view rangeText);
    static constexpr std::string_view kFormName = "date_range_selection";
    std::string_view formName() const override { return kFormName; }
};

/// The range dialog without arguments: `m.begdate` and `m.enddate` as the caller set them,
/// changed by the user; `cancelpressed` true after Cancel.
void daternge(Session& session);
/// The range dialog opened by the inventory adjustments. `begin` and `end` are accepted as
/// the caller passes them, but the dialog works on `m.begdate` and `m.enddate`.
void date_range_selection(Session& session, std::string_view rangeText, platform::Date begin,
                          platform::Date end);

}  // namespace quorvane::core
