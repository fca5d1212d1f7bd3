#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of the tickler screens ------------------------------------------------------
inline constexpr std::string_view kTicklerListCaption = "Contact Management (Tickler File)";
inline constexpr std::string_view kTicklerEditCaption = "Add/Edit Tickler";
inline constexpr std::string_view kSnoozeCaption = "Delay Tickler Date and/or Time";
inline constexpr std::string_view kSnoozeTitle = "Snooze Options";
inline constexpr std::string_view kIncludeCompletedCaption = "Include completed ticklers?";

inline constexpr std::string_view kHoursTooHigh = "Invalid time:  Hours are greater than 24.";
inline constexpr std::string_view kMinutesTooHigh = "Invalid time:  Minutes are greater than 59.";
inline constexpr std::string_view kSecondsTooHigh = "Invalid time:  Seconds are greater than 59.";
/// A time box holding something other than digits in the form HH:MM:SS.
inline constexpr std::string_view kTimeNotDigits =
    "Invalid time:  Enter the time as HH:MM:SS (digits only).";
inline constexpr std::string_view kDatePassed = "The date that you entered has already passed.";
inline constexpr std::string_view kTimePassed = "The time that you entered has already passed.";
inline constexpr std::string_view kNoCommentsQuestion =
    "You did not enter any comments for this tickler.  Continue?";
inline constexpr std::string_view kCancelChangesQuestion = "Cancel changes?";
inline constexpr std::string_view kNoRecordIdText = "ERROR: Unable to get a unique record ID";
inline constexpr std::string_view kNotSavedText = "Unable to save this new record.";
inline constexpr std::string_view kCompletedNoDelete = "Unable to delete a completed tickler.";
inline constexpr std::string_view kCompletedNoSnooze =
    "This tickler has been completed.  Unable to change the date or time.";
inline constexpr std::string_view kSnoozeBothWays =
    "If you select a date and/or time in the future, you cannot also select to advance the "
    "days and/or hours.";
inline constexpr std::string_view kUnknownDateRange =
    "Unrecognized parameter [PC_DATE_RANGE] was passed to the TICKLERS form.";
/// Shown when a tickler stays locked by another workstation (the customer merge) for every
/// try of a write: nothing was written.
inline constexpr std::string_view kTicklerBusyText =
    "This tickler is being changed at another workstation. Please try again.";

/// The widths of the number boxes: those of `custnum`, `ordernum` and `paynum`.
inline constexpr int kCustnumDigits = 10;
inline constexpr int kOrdernumDigits = 11;
inline constexpr int kPaynumDigits = 10;
/// The bounds of the snooze counters. The hours stay within one day so that the time
/// advance carries at most one day.
inline constexpr int kMaxSnoozeDays = 3650;
inline constexpr int kMaxSnoozeHours = 24;

/// "Unable to find record ID <id> in the TICKLERS table.  The table may need to be
/// reindexed."
[[nodiscard]] std::string missingTicklerText(int64_t recordId);

// --- times ---------------------------------------------------------------------------------

/// A time box's text after leaving it: the text normalised, and the message of a failed
/// test (empty when the time is good).
struct TimeEntry {
    std::string text;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Normalises and tests a typed time: every blank becomes "0", a "0" is put in front when
/// the first ":" is the second character; then hours above 24, minutes above 59 and seconds
/// above 59 are refused in that order with their messages (24 hours are accepted). Text
/// that is not then two digits, ":", two digits, ":", two digits is refused with
/// kTimeNotDigits.
[[nodiscard]] TimeEntry normaliseTime(std::string_view typed);

/// A due date and time of a tickler.
struct TicklerDue {
    platform::Date date;
    std::string time;
    friend bool operator==(const TicklerDue&, const TicklerDue&) = default;
};

/// `find_new_time`: advances a tickler's time by `hours`. The new hour is the hour of the
/// time plus `hours`; above 24 it loses 24 and the date gains a day; exactly 24 with
/// minutes or seconds above zero becomes 0 and the date gains a day. The minutes and
/// seconds are kept as they stand. 23:30:00 + 2 gives 01:30:00 next day, 20:00:00 + 4 gives
/// 24:00:00 the same day. A time without ":" is read as 00:00:00.
[[nodiscard]] TicklerDue find_new_time(TicklerDue due, int hours);

/// The date and time of a tickler being due before, or at, the clock: "The date that you
/// entered has already passed." for a date before today, "The time that you entered has
/// already passed." for today at a time not later than now; empty otherwise.
[[nodiscard]] std::string pastDueText(const core::Session& session, const TicklerDue& due);

// --- the rows ------------------------------------------------------------------------------

/// Which ticklers a list shows: one login's, due from `begin` (no lower limit when empty) to
/// `end` (no upper limit when nullopt), the completed ones only when `includeCompleted`.
struct TicklerRestriction {
    std::string salesId;
    platform::Date begin;
    std::optional<platform::Date> end;
    bool includeCompleted = false;
};

/// One tickler as the list shows it.
struct TicklerLine {
    int64_t recno = 0;
    int64_t recordId = 0;
    platform::Date actionDt;
    std::string actionTm;
    std::string comments;
    std::string eventLoc;
    std::string salesId;
    int64_t custnum = 0;
    int64_t ordernum = 0;
    int64_t paynum = 0;
    bool completed = false;
};

/// The ticklers of a restriction in `act_dt_tm` order (the date, then the time).
[[nodiscard]] std::vector<TicklerLine> readTicklers(core::Session& session,
                                                    const TicklerRestriction& restriction);
/// Sets or clears `sel_record` on the rows named by record number. False, nothing written
/// and nothing shown (the flag only highlights), when another workstation holds one of them.
bool markTicklers(core::Session& session, const std::vector<int64_t>& recnos, bool selected);

// --- the snooze screen ---------------------------------------------------------------------

/// What the snooze screen gives back: whether to apply a change, and either the counters
/// to add or a new date and time.
struct SnoozeAnswer {
    bool apply = false;
    bool byCounters = false;
    int days = 0;
    int hours = 0;
    TicklerDue due;
};

/// "Delay Tickler Date and/or Time": a new date and time, or days and hours to add.
class TicklerSnooze : public platform::ScreenModel {
public:
    /// The screen on the tickler `recordId`, starting from `start`. A record id that is not
    /// in the table shows missingTicklerText() and closes at once, giving back do-not-apply.
    TicklerSnooze(core::Session& session, int64_t recordId, TicklerDue start);
    static constexpr std::string_view kFormName = "ticklers_snooze";
    std::string_view formName() const override { return kFormName; }

    platform::Date date() const { return m_date; }
    const std::string& timeText() const { return m_time; }
    int days() const { return m_days; }
    int hours() const { return m_hours; }

    void setDate(platform::Date date) { m_date = date; }
    /// "Snooze Date": the date picker on the date.
    void pickDate();
    /// Typing in "Snooze Time" (the mask's text).
    void setTimeText(std::string_view text) { m_time = std::string(text); }
    /// Leaving "Snooze Time": normalises the text; false after the message when the time
    /// is refused (the focus stays in the box).
    bool leaveTime();
    /// The counters; false, unchanged, outside 0..3650 days or 0..24 hours.
    bool setDays(int days);
    bool setHours(int hours);

    /// Save: the tests of the screen in order, then apply and close.
    void save();
    /// Cancel: asks "Cancel changes?"; Yes closes giving back do-not-apply.
    void cancel();
    /// The close box: do-not-apply.
    void closeBox();

    const SnoozeAnswer& answer() const { return m_answer; }

private:
    core::Session& m_session;
    TicklerDue m_start;
    platform::Date m_date;
    std::string m_time;
    int m_days = 0;
    int m_hours = 0;
    SnoozeAnswer m_answer;
    std::string m_refusedTime;  // the text leaveTime() last refused, told once
};

// --- the add and edit screen ---------------------------------------------------------------

/// "Add/Edit Tickler": mode "ADD" (a new tickler due today at the time the screen opened)
/// or "EDIT" (the tickler's comments, completed flag and numbers; date and time shown only).
class TicklerAddEdit : public platform::ScreenModel {
public:
    enum class Focus { None, Comments, Time };

    /// The screen of `mode` for `program`. In "EDIT" a record id that is not in the table
    /// shows missingTicklerText() and closes at once.
    TicklerAddEdit(core::Session& session, std::string program, std::string mode, int64_t recordId);
    static constexpr std::string_view kFormName = "ticklers_add_edit";
    std::string_view formName() const override { return kFormName; }

    bool editing() const { return m_editing; }
    /// The date, "Select Date" and the time take input only when adding; "Completed?"
    /// only when editing.
    bool dueEnabled() const { return !m_editing; }
    bool completedEnabled() const { return m_editing; }

    platform::Date date() const { return m_date; }
    const std::string& timeText() const { return m_time; }
    const std::string& comments() const { return m_comments; }
    bool completed() const { return m_completed; }
    int64_t custnum() const { return m_custnum; }
    int64_t ordernum() const { return m_ordernum; }
    int64_t paynum() const { return m_paynum; }
    Focus focus() const { return m_focus; }

    void setDate(platform::Date date);
    /// "Select Date": the date picker on the date (adding only).
    void pickDate();
    void setTimeText(std::string_view text);
    /// Leaving "Time": normalises the text; false after the message when refused.
    bool leaveTime();
    void setComments(std::string_view text) { m_comments = std::string(text); }
    void setCompleted(bool on);
    /// The numbers; false, unchanged, for a negative number or one wider than its field.
    bool setCustnum(int64_t value);
    bool setOrdernum(int64_t value);
    bool setPaynum(int64_t value);

    /// Save: the comments question, then (adding) the date and time tests and a new row
    /// numbered by GetRecNo, or (editing) the numbers, comments and completed flag written.
    /// Closes once stored.
    void save();
    /// Cancel: "Cancel changes?"; Yes closes without saving.
    void cancel();

    /// The record id stored by the last save (the new tickler's when adding); 0 before.
    int64_t savedRecordId() const { return m_saved; }

private:
    bool addRow();
    bool editRow();

    core::Session& m_session;
    std::string m_program;
    bool m_editing = false;
    int64_t m_recordId = 0;
    platform::Date m_date;
    std::string m_time;
    std::string m_comments;
    bool m_completed = false;
    int64_t m_custnum = 0;
    int64_t m_ordernum = 0;
    int64_t m_paynum = 0;
    Focus m_focus = Focus::None;
    int64_t m_saved = 0;
    std::string m_refusedTime;  // the text leaveTime() last refused, told once
};

// --- the list ------------------------------------------------------------------------------

/// "Contact Management (Tickler File)": the current user's ticklers in `act_dt_tm` order,
/// first the rows the caller chose, then those of the screen's own filter (range, dates,
/// completed box), with add, edit, delete, snooze and snooze-all.
class TicklerList : public platform::ScreenModel {
public:
    /// The start ranges a caller passes.
    enum class StartRange { All, Today };

    /// The list for `program` opened on `start`, showing the rows of `shown` (whose
    /// `sel_record` it clears).
    TicklerList(core::Session& session, std::string program, StartRange start,
                TicklerRestriction shown);
    static constexpr std::string_view kFormName = "ticklers";
    std::string_view formName() const override { return kFormName; }

    const std::vector<TicklerLine>& lines() const { return m_lines; }
    /// The current line (0-based); -1 when the list is empty.
    int current() const { return m_lines.empty() ? -1 : static_cast<int>(m_current); }
    /// Makes a line current (its `sel_record` set, the previous one's cleared).
    void select(int row);

    // The range and dates: the same commands as a report screen's range row.
    core::ReportRange range() const { return m_range; }
    platform::Date begdate() const { return m_begin; }
    platform::Date enddate() const { return m_end; }
    void chooseRange(core::ReportRange range);
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    void pickBegdate();
    void pickEnddate();
    bool includeCompleted() const { return m_includeCompleted; }
    void setIncludeCompleted(bool on);

    /// "Add": the add/edit screen in "ADD"; afterwards the list refilters and the new tickler
    /// is current when listed, else the first line.
    void add();
    /// "Edit" and a double click: the current line (the first when none is) in "EDIT";
    /// afterwards the list refilters and the same tickler stays current when listed. The
    /// commands on lines do nothing on an empty list.
    void edit();
    /// "Delete": a completed tickler is refused; an open one is deleted after the question,
    /// and the next line (the first after the last) becomes current.
    void remove();
    /// "Snooze": the snooze screen on the current line; an applied answer moves it (a
    /// completed one is refused with kCompletedNoSnooze) and refilters.
    void snooze();
    /// "Snooze All": the snooze screen on the current line; an applied answer moves every
    /// listed open tickler in one transaction, counts the completed ones, and refilters.
    void snoozeAll();
    /// The exit button and the close box.
    void exit();

    /// The filter the screen applies now (set_filters).
    [[nodiscard]] TicklerRestriction ownFilter() const;
    /// Clears `sel_record` on the listed rows; the launcher runs it when the list closes.
    void clearMarks();

private:
    /// set_filters: the screen's own filter, its rows' flags cleared, read in order.
    void refilter();
    /// Shows the rows of a restriction, their flags cleared.
    void show(const TicklerRestriction& restriction);
    void makeCurrentRecord(int64_t recordId);
    const TicklerLine* currentOrFirst() const;
    void applySnooze(const SnoozeAnswer& answer, const std::vector<TicklerLine>& targets, bool all);

    core::Session& m_session;
    std::string m_program;
    core::ReportRange m_range = core::ReportRange::All;
    platform::Date m_begin;
    platform::Date m_end;
    bool m_includeCompleted = false;
    std::vector<TicklerLine> m_lines;
    size_t m_current = 0;
    int64_t m_marked = 0;  // record number whose sel_record this list set
};

/// The tickler list `ticklers` for `program`, opened on the start range "ALL" or "TODAY"
/// (any other shows kUnknownDateRange in a plain box and opens on "All") over the rows of
/// `shown`; the listed rows' `sel_record` flags are cleared when it closes.
void ticklers(core::Session& session, std::string_view program, std::string_view startRange,
              const TicklerRestriction& shown);

}  // namespace quorvane::marketing
