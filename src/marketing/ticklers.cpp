/*
 * Lists a user's reminders and lets them be added, edited, deleted and moved to a later due time.
 * The launcher builds a TicklerList, which reads rows into m_lines and opens the add/edit and
 * snooze screens on top of itself. The snooze screen writes nothing: it hands back an answer that
 * the list applies, while the add/edit screen writes its own row. The current row is flagged in
 * the table through sel_record and m_marked remembers which one it is, so a change of row and the
 * end of the list must clear the old flag.
 */
#include "marketing/ticklers.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Comparison;
using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kApartSuffix = "_tickler";

/// `ticklers` of the data set, opened apart on `tag` so that no work area moves; nullptr
/// when the data set has no such table.
std::unique_ptr<Table> openTicklers(core::Session& session, std::string_view tag) {
    return core::openDataSetApart(session, "ticklers", kApartSuffix, tag);
}

/// The table on the row of a record id (tag `record_id`); false when it is not there.
bool seekRecordId(Table& table, int64_t recordId) {
    return table.seek(Value(recordId), platform::SeekMode::Exact);
}

bool recordIdExists(core::Session& session, int64_t recordId) {
    std::unique_ptr<Table> table = openTicklers(session, "record_id");
    return table != nullptr && seekRecordId(*table, recordId);
}

// A value that is not a date gives the empty date, so callers need no test of their own.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Copies the fields out of the row, so a line stays usable after its table is closed. It is a
// snapshot: before changing a due time, an edit or a deletion, the row is sought again by its
// record id.
TicklerLine lineOf(const Record& row) {
    TicklerLine line;
    line.recno = row.recno();
    line.recordId = platform::integerOf(row.get("record_id"));
    line.actionDt = dateOf(row.get("action_dt"));
    line.actionTm = platform::textOf(row.get("action_tm"));
    line.comments = platform::textOf(row.get("comments"));
    line.eventLoc = platform::textOf(row.get("event_loc"));
    line.salesId = platform::textOf(row.get("sales_id"));
    line.custnum = platform::integerOf(row.get("custnum"));
    line.ordernum = platform::integerOf(row.get("ordernum"));
    line.paynum = platform::integerOf(row.get("paynum"));
    line.completed = platform::logicalOf(row.get("completed"));
    return line;
}

/// xBase EMPTY() of a memo: nothing but blanks, tabs and line ends.
bool blankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// Turns two digit characters into a number, "45" into 45. Neither the length nor the characters
// are tested here, so a shape test must come first.
int twoDigits(std::string_view text, size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Builds the limit by repeated multiplication: 3 digits give 1000, so 0 to 999 fit, while 1000 or
// a negative value does not.
bool fitsDigits(int64_t value, int digits) {
    int64_t limit = 1;
    for (int i = 0; i < digits; ++i) {
        limit *= 10;
    }
    return value >= 0 && value < limit;
}

/// A plain message box with OK.
void plainBox(core::Session& session, std::string_view text) {
    platform::SystemBox box;
    box.text = std::string(text);
    box.title = "Quorvane";
    (void)session.ui().systemBox(box);
}

/// The due date and time of the row of a snooze: the answer's, or the row's own advanced
/// by the counters.
TicklerDue snoozedDue(const Record& row, const SnoozeAnswer& answer) {
    if (!answer.byCounters) {
        return answer.due;
    }
    // Days go on first, so a carry over midnight lands on the moved date. With 2 days and 3 hours,
    // 22:30:00 on the 10th moves to the 12th, then hour 25 wraps to 01:30:00 on the 13th.
    const TicklerDue moved{dateOf(row.get("action_dt")).addDays(answer.days),
                           platform::textOf(row.get("action_tm"))};
    return find_new_time(moved, answer.hours);
}

}  // namespace

std::string missingTicklerText(int64_t recordId) {
    return "Unable to find record ID " + std::to_string(recordId) +
           " in the TICKLERS table.  The table may need to be reindexed.";
}

// --- times -----------------------------------------------------------------------------------

TimeEntry normaliseTime(std::string_view typed) {
    TimeEntry entry;
    entry.text = std::string(typed);
    // Blanks become zeros before the colon is looked for, and a single hour digit then gets its
    // leading zero: "9:05: 0" becomes "9:05:00" and then "09:05:00".
    std::replace(entry.text.begin(), entry.text.end(), ' ', '0');
    if (entry.text.find(':') == 1) {
        entry.text.insert(0, "0");
    }
    const std::string& t = entry.text;
    const bool shaped =
        t.size() == 8 && t[2] == ':' && t[5] == ':' &&
        std::all_of(t.begin(), t.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
    // The shape is tested before twoDigits reads the fixed positions 0, 3 and 6. The first part
    // out of range gives the error; hour 24 is accepted, 25 is not.
    if (!shaped) {
        entry.error = std::string(kTimeNotDigits);
    } else if (twoDigits(t, 0) > 24) {
        entry.error = std::string(kHoursTooHigh);
    } else if (twoDigits(t, 3) > 59) {
        entry.error = std::string(kMinutesTooHigh);
    } else if (twoDigits(t, 6) > 59) {
        entry.error = std::string(kSecondsTooHigh);
    }
    return entry;
}

// Adds to the hour part alone and keeps the text from the first colon on, so minutes and seconds
// pass through unchanged. A time without a colon is taken as "00:00:00".
TicklerDue find_new_time(TicklerDue due, int hours) {
    std::string time = due.time.find(':') == std::string::npos ? "00:00:00" : due.time;
    const size_t colon = time.find(':');
    int hour = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (time[i] >= '0' && time[i] <= '9') {
            hour = hour * 10 + (time[i] - '0');
        }
    }
    const std::string rest = time.substr(colon);
    int newHour = hour + hours;
    // Hour 24 itself is not carried here: 21:00:00 plus 3 stays "24:00:00" on the same date, while
    // 23:00:00 plus 2 gives 25 and becomes "01:00:00" on the next.
    if (newHour > 24) {
        newHour -= 24;
        due.date = due.date.addDays(1);
    }
    // A 24 with minutes or seconds behind it turns into hour 0 of the next day: 21:15:00 plus 3
    // becomes "00:15:00".
    const bool pastTheHour = rest.find_first_of("123456789") != std::string::npos;
    if (pastTheHour && newHour == 24) {
        newHour = 0;
        due.date = due.date.addDays(1);
    }
    std::string text = std::to_string(newHour);
    if (text.size() == 1) {
        text.insert(0, "0");
    }
    due.time = text + rest;
    return due;
}

std::string pastDueText(const core::Session& session, const TicklerDue& due) {
    const platform::DateTime now = session.clock().now();
    if (due.date < now.date()) {
        return std::string(kDatePassed);
    }
    // Times compare as text, which follows the clock as long as both are written as HH:MM:SS. An
    // equal time counts as passed, so a new tickler left at the date and time its screen opened
    // with is refused.
    if (due.date == now.date() && due.time <= now.timeText()) {
        return std::string(kTimePassed);
    }
    return {};
}

// --- the rows --------------------------------------------------------------------------------

std::vector<TicklerLine> readTicklers(core::Session& session,
                                      const TicklerRestriction& restriction) {
    std::vector<TicklerLine> lines;
    std::unique_ptr<Table> table = openTicklers(session, "act_dt_tm");
    // A data set without the table looks the same to the caller as a user without ticklers.
    if (table == nullptr) {
        return lines;
    }
    platform::TableFilter filter;
    filter.conditions.push_back({"sales_id", Comparison::Equal, Value(restriction.salesId)});
    // An empty begin means no lower limit and an unset end no upper one. Both limits are
    // inclusive, so the same day in both gives that day alone.
    if (!restriction.begin.isEmpty()) {
        filter.conditions.push_back(
            {"action_dt", Comparison::GreaterOrEqual, Value(restriction.begin)});
    }
    if (restriction.end) {
        filter.conditions.push_back(
            {"action_dt", Comparison::LessOrEqual, Value(*restriction.end)});
    }
    if (!restriction.includeCompleted) {
        filter.conditions.push_back({"completed", Comparison::Equal, Value(false)});
    }
    table->setFilter(std::move(filter));
    for (const Record& row : table->readAll()) {
        lines.push_back(lineOf(row));
    }
    return lines;
}

// Writes the sel_record flag on the given record numbers. An empty list counts as done without
// opening the table; select uses the result to know whether its row was really flagged.
bool markTicklers(core::Session& session, const std::vector<int64_t>& recnos, bool selected) {
    if (recnos.empty()) {
        return true;
    }
    std::unique_ptr<Table> table = openTicklers(session, "");
    if (table == nullptr) {
        return false;
    }
    return platform::unlessRecordLocked([&] {
        table->replaceRows(recnos, {{"sel_record", Value(selected)}});
    });
}

// --- the snooze screen -----------------------------------------------------------------------

TicklerSnooze::TicklerSnooze(core::Session& session, int64_t recordId, TicklerDue start)
    : m_session(session), m_start(std::move(start)), m_date(m_start.date), m_time(m_start.time) {
    // When the row is gone the screen closes itself before it is shown, which is why callers test
    // closed() first. The date and time above are filled from m_start because start has already
    // been moved from, so m_start has to be declared ahead of them.
    if (!recordIdExists(session, recordId)) {
        session.ui().message(missingTicklerText(recordId));
        close();
    }
}

void TicklerSnooze::pickDate() {
    guarded([&] { core::dateselt(m_session, m_date); });
}

// The text is replaced only when the entry is valid, so a refused time stays in the box to be
// corrected.
bool TicklerSnooze::leaveTime() {
    const TimeEntry entry = normaliseTime(m_time);
    if (!entry.ok()) {
        // Leaving the box and then pressing Save tells the same refusal once.
        if (m_time != m_refusedTime) {
            m_session.ui().message(entry.error);
            m_refusedTime = m_time;
        }
        return false;
    }
    m_time = entry.text;
    return true;
}

// A count outside 0 to kMaxSnoozeDays is refused and the former one kept; setHours does the same
// with its own limit.
bool TicklerSnooze::setDays(int days) {
    if (days < 0 || days > kMaxSnoozeDays) {
        return false;
    }
    m_days = days;
    return true;
}

bool TicklerSnooze::setHours(int hours) {
    if (hours < 0 || hours > kMaxSnoozeHours) {
        return false;
    }
    m_hours = hours;
    return true;
}

// The first test that fails leaves the screen open, and m_answer is built only after all of them
// have passed.
void TicklerSnooze::save() {
    guarded([&] {
        // A time left as it came is not tested again (an old row may hold any text).
        if (m_time != m_start.time && !leaveTime()) {
            return;
        }
        const bool dateChanged = m_date != m_start.date;
        // Compared after leaveTime has completed the text, so "9:00:00" typed over "09:00:00"
        // counts as no change.
        const bool timeChanged = m_time != m_start.time;
        const platform::DateTime now = m_session.clock().now();
        // Counters advance the row's own due, while the fields replace it, so one answer can carry
        // only one of the two.
        if ((m_days > 0 || m_hours > 0) && (dateChanged || timeChanged)) {
            m_session.ui().message(std::string(kSnoozeBothWays));
            return;
        }
        // An unchanged date is let through: an overdue row still shows its old date while it is
        // snoozed by counters, and testing it would block that.
        if (dateChanged && m_date < now.date()) {
            m_session.ui().message(std::string(kDatePassed));
            return;
        }
        if (m_date == now.date() && timeChanged && m_time <= now.timeText()) {
            m_session.ui().message(std::string(kTimePassed));
            return;
        }
        m_answer = SnoozeAnswer{};
        m_answer.apply = true;
        if (m_days > 0 || m_hours > 0) {
            m_answer.byCounters = true;
            m_answer.days = m_days;
            m_answer.hours = m_hours;
        } else {
            m_answer.due = {m_date, m_time};
        }
        close();
    });
}

void TicklerSnooze::cancel() {
    guarded([&] {
        // The answer is dropped before the question is asked. If the user stays on the screen,
        // save builds a new one from the fields.
        m_answer = SnoozeAnswer{};
        if (m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
            close();
        }
    });
}

// Closes without the question that cancel asks, and likewise leaves no answer to apply.
void TicklerSnooze::closeBox() {
    m_answer = SnoozeAnswer{};
    close();
}

// --- the add and edit screen -----------------------------------------------------------------

TicklerAddEdit::TicklerAddEdit(core::Session& session, std::string program, std::string mode,
                               int64_t recordId)
    : m_session(session),
      m_program(std::move(program)),
      m_editing(platform::upper(platform::alltrim(mode)) == "EDIT"),
      m_recordId(recordId) {
    // The current date and time are the defaults for an add, which any mode other than "EDIT"
    // means. An edit overwrites them with the row's own, or closes the screen when the row is
    // missing.
    const platform::DateTime now = session.clock().now();
    m_date = now.date();
    m_time = now.timeText();
    if (!m_editing) {
        return;
    }
    std::unique_ptr<Table> table = openTicklers(session, "record_id");
    if (table == nullptr || !seekRecordId(*table, recordId)) {
        session.ui().message(missingTicklerText(recordId));
        close();
        return;
    }
    const TicklerLine line = lineOf(table->record());
    m_date = line.actionDt;
    m_time = line.actionTm;
    m_comments = line.comments;
    m_completed = line.completed;
    m_custnum = line.custnum;
    m_ordernum = line.ordernum;
    m_paynum = line.paynum;
}

// An edit cannot move the due date or time: the setters ignore the change and editRow leaves both
// fields out of its write. Moving them is left to the snooze.
void TicklerAddEdit::setDate(Date date) {
    if (!m_editing) {
        m_date = date;
    }
}

void TicklerAddEdit::pickDate() {
    guarded([&] {
        if (!m_editing) {
            core::dateselt(m_session, m_date);
        }
    });
}

void TicklerAddEdit::setTimeText(std::string_view text) {
    if (!m_editing) {
        m_time = std::string(text);
    }
}

// An edit skips the test because its time is not written back, so a row holding a malformed time
// can still be edited.
bool TicklerAddEdit::leaveTime() {
    if (m_editing) {
        return true;
    }
    const TimeEntry entry = normaliseTime(m_time);
    if (!entry.ok()) {
        // Leaving the box and then pressing Save tells the same refusal once.
        if (m_time != m_refusedTime) {
            m_session.ui().message(entry.error);
            m_refusedTime = m_time;
        }
        m_focus = Focus::Time;
        return false;
    }
    m_time = entry.text;
    return true;
}

// Only an edit can complete a tickler; addRow writes false.
void TicklerAddEdit::setCompleted(bool on) {
    if (m_editing) {
        m_completed = on;
    }
}

// Refuses a negative value or one with more than kCustnumDigits digits and keeps the old number.
// setOrdernum and setPaynum work the same way with their own widths.
bool TicklerAddEdit::setCustnum(int64_t value) {
    if (!fitsDigits(value, kCustnumDigits)) {
        return false;
    }
    m_custnum = value;
    return true;
}

bool TicklerAddEdit::setOrdernum(int64_t value) {
    if (!fitsDigits(value, kOrdernumDigits)) {
        return false;
    }
    m_ordernum = value;
    return true;
}

bool TicklerAddEdit::setPaynum(int64_t value) {
    if (!fitsDigits(value, kPaynumDigits)) {
        return false;
    }
    m_paynum = value;
    return true;
}

void TicklerAddEdit::save() {
    guarded([&] {
        m_focus = Focus::None;
        if (!leaveTime()) {
            return;
        }
        if (blankText(m_comments) && !m_session.ui().yesno(std::string(kNoCommentsQuestion))) {
            m_focus = Focus::Comments;
            return;
        }
        // The screen closes here only after a write. A false keeps it open for another try, except
        // that editRow closes it itself when the row is gone.
        if (m_editing ? editRow() : addRow()) {
            close();
        }
    });
}

bool TicklerAddEdit::addRow() {
    // Tested before GetRecNo, so that a refused due time takes no record id.
    if (const std::string past = pastDueText(m_session, {m_date, m_time}); !past.empty()) {
        m_session.ui().message(past);
        return false;
    }
    const int64_t id = core::GetRecNo(m_session, "ticklers", "record_id");
    if (id < 0) {
        plainBox(m_session, kNoRecordIdText);
        m_session.ui().message(std::string(kNotSavedText));
        return false;
    }
    std::unique_ptr<Table> table = openTicklers(m_session, "");
    if (table == nullptr) {
        m_session.ui().message(std::string(kNotSavedText));
        return false;
    }
    Record row(table->schema());
    row.set("record_id", Value(id));
    row.set("action_dt", Value(m_date));
    row.set("action_tm", Value(m_time));
    // The calling program's name is what the list later quotes when it asks about a deletion.
    row.set("event_loc", Value(m_program));
    row.set("custnum", Value(m_custnum));
    row.set("ordernum", Value(m_ordernum));
    row.set("paynum", Value(m_paynum));
    row.set("comments", Value(m_comments));
    row.set("sales_id", Value(m_session.login.lastid));
    row.set("completed", Value(false));
    row.set("sel_record", Value(false));
    (void)table->append(row);
    m_saved = id;
    return true;
}

bool TicklerAddEdit::editRow() {
    std::unique_ptr<Table> table = openTicklers(m_session, "record_id");
    // Sought again by id, because the row may have gone since the constructor read it.
    if (table == nullptr || !seekRecordId(*table, m_recordId)) {
        m_session.ui().message(missingTicklerText(m_recordId));
        close();
        return false;
    }
    // A write that does not go through returns before m_saved is set, and the typed values stay on
    // the screen for another Save.
    if (!core::writeOrSayBusy(m_session, kTicklerBusyText, [&] {
            table->replace({{"custnum", Value(m_custnum)},
                            {"ordernum", Value(m_ordernum)},
                            {"paynum", Value(m_paynum)},
                            {"comments", Value(m_comments)},
                            {"completed", Value(m_completed)}});
        })) {
        return false;
    }
    m_saved = m_recordId;
    return true;
}

void TicklerAddEdit::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
            close();
        }
    });
}

// --- the list --------------------------------------------------------------------------------

TicklerList::TicklerList(core::Session& session, std::string program, StartRange start,
                         TicklerRestriction shown)
    : m_session(session), m_program(std::move(program)) {
    // An All list has an empty begin, which readTicklers takes as no lower limit, so overdue
    // ticklers are included; its end lies 24 months ahead.
    const Date today = session.clock().today();
    if (start == StartRange::All) {
        m_range = core::ReportRange::All;
        m_begin = Date();
        m_end = today.addMonths(24);
    } else {
        m_range = core::ReportRange::Today;
        m_begin = today;
        m_end = today;
    }
    // The first reading uses the caller's restriction, not the list's own range. A list opened on
    // Today with every open tickler therefore narrows to today's at the first refilter.
    show(shown);
}

TicklerRestriction TicklerList::ownFilter() const {
    return TicklerRestriction{.salesId = m_session.login.lastid,
                              .begin = m_begin,
                              .end = m_end,
                              .includeCompleted = m_includeCompleted};
}

void TicklerList::show(const TicklerRestriction& restriction) {
    // The old flag goes first, while its record number is still known; the new lines need not
    // contain that row.
    if (m_marked != 0) {
        (void)markTicklers(m_session, {m_marked}, false);
        m_marked = 0;
    }
    m_lines = readTicklers(m_session, restriction);
    std::vector<int64_t> recnos;
    recnos.reserve(m_lines.size());
    // Flags already standing on the rows just read are cleared too, so the selection starts from
    // none.
    for (const TicklerLine& line : m_lines) {
        recnos.push_back(line.recno);
    }
    (void)markTicklers(m_session, recnos, false);
    m_current = 0;
    // m_marked is 0 by now, so select does not return early and flags the first row even if it was
    // the marked one before.
    select(0);
}

void TicklerList::refilter() {
    show(ownFilter());
}

// Moves the flag from the old row to the new one. A row outside the list is ignored, which also
// covers select(0) on an empty list.
void TicklerList::select(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_lines.size()) {
        return;
    }
    m_current = static_cast<size_t>(row);
    const int64_t recno = m_lines[m_current].recno;
    if (recno == m_marked) {
        return;
    }
    if (m_marked != 0) {
        (void)markTicklers(m_session, {m_marked}, false);
    }
    // If the flag could not be written, m_marked is 0 and choosing the same row again makes
    // another try.
    m_marked = markTicklers(m_session, {recno}, true) ? recno : 0;
}

// A record that is not listed, such as one just completed and filtered out, falls back to the
// first row.
void TicklerList::makeCurrentRecord(int64_t recordId) {
    const auto same = std::find_if(m_lines.begin(), m_lines.end(), [&](const TicklerLine& line) {
        return line.recordId == recordId;
    });
    select(same == m_lines.end() ? 0 : static_cast<int>(same - m_lines.begin()));
}

// The pointer leads into m_lines and does not outlive a refilter or an erase, so callers copy what
// they need before changing the list. Null means that the list is empty.
const TicklerLine* TicklerList::currentOrFirst() const {
    if (m_lines.empty()) {
        return nullptr;
    }
    return &m_lines[m_current < m_lines.size() ? m_current : 0];
}

void TicklerList::chooseRange(core::ReportRange range) {
    guarded([&] {
        m_range = range;
        const Date today = m_session.clock().today();
        // All gets the same limits as in the constructor; the other ranges are worked out by
        // reportRange from today and the present dates.
        if (range == core::ReportRange::All) {
            m_begin = Date();
            m_end = today.addMonths(24);
        } else {
            const core::DateRange dates = core::reportRange(range, today, {m_begin, m_end}, Date());
            m_begin = dates.begin;
            m_end = dates.end;
        }
        refilter();
    });
}

// A date set by hand need not match a named range, so the range becomes Custom before the rows are
// read again. setEnddate and the two pickers do the same.
void TicklerList::setBegdate(Date date) {
    guarded([&] {
        m_begin = date;
        m_range = core::ReportRange::Custom;
        refilter();
    });
}

void TicklerList::setEnddate(Date date) {
    guarded([&] {
        m_end = date;
        m_range = core::ReportRange::Custom;
        refilter();
    });
}

void TicklerList::pickBegdate() {
    guarded([&] {
        core::dateselt(m_session, m_begin);
        m_range = core::ReportRange::Custom;
        refilter();
    });
}

void TicklerList::pickEnddate() {
    guarded([&] {
        core::dateselt(m_session, m_end);
        m_range = core::ReportRange::Custom;
        refilter();
    });
}

void TicklerList::setIncludeCompleted(bool on) {
    guarded([&] {
        m_includeCompleted = on;
        refilter();
    });
}

void TicklerList::add() {
    guarded([&] {
        TicklerAddEdit screen(m_session, m_program, "ADD", 0);
        if (!screen.closed()) {
            m_session.screens().show(screen);
        }
        refilter();
        // The list is read again even after a cancelled add; when no line has the saved id, the
        // first row is selected.
        makeCurrentRecord(screen.savedRecordId());
    });
}

void TicklerList::edit() {
    guarded([&] {
        const TicklerLine* line = currentOrFirst();
        if (line == nullptr) {
            return;
        }
        // Copied out because refilter replaces m_lines and would leave line dangling.
        const int64_t recordId = line->recordId;
        TicklerAddEdit screen(m_session, m_program, "EDIT", recordId);
        if (!screen.closed()) {
            m_session.screens().show(screen);
        }
        refilter();
        makeCurrentRecord(recordId);
    });
}

void TicklerList::remove() {
    guarded([&] {
        const TicklerLine* line = currentOrFirst();
        if (line == nullptr) {
            return;
        }
        if (line->completed) {
            m_session.ui().message(std::string(kCompletedNoDelete));
            return;
        }
        // A copy, since the line is erased below while its record number is still needed.
        const TicklerLine chosen = *line;
        if (!m_session.ui().yesno("Delete tickler called from " +
                                  platform::alltrim(chosen.eventLoc) + " on " +
                                  chosen.actionDt.toMdy() + "  " + chosen.actionTm + " ?")) {
            return;
        }
        std::unique_ptr<Table> table = openTicklers(m_session, "record_id");
        // A row already gone from the table is still dropped from the list, while a failed write
        // leaves the list as it was.
        if (table != nullptr && seekRecordId(*table, chosen.recordId)) {
            if (!core::writeOrSayBusy(m_session, kTicklerBusyText,
                                      [&] { table->deleteRecord(); })) {
                return;
            }
        }
        const size_t at = m_current < m_lines.size() ? m_current : 0;
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
        // With the row gone there is no flag left to clear, so select must not try to.
        if (m_marked == chosen.recno) {
            m_marked = 0;
        }
        // The following line moves into the gap: deleting index 1 of 3 selects index 1 again,
        // while deleting the last, index 2, goes back to 0.
        select(at < m_lines.size() ? static_cast<int>(at) : 0);
    });
}

void TicklerList::applySnooze(const SnoozeAnswer& answer, const std::vector<TicklerLine>& targets,
                              bool all) {
    // The record_id tag keeps the seeks independent of action_dt and action_tm, which the loop
    // changes.
    std::unique_ptr<Table> table = openTicklers(m_session, "record_id");
    if (table == nullptr) {
        return;
    }
    int completed = 0;
    const bool written = core::writeOrSayBusy(m_session, kTicklerBusyText, [&] {
        // Reset inside the callback, so that each run of it counts from zero.
        completed = 0;
        platform::Transaction tx(table->database().connection());
        for (const TicklerLine& line : targets) {
            if (!seekRecordId(*table, line.recordId)) {
                continue;
            }
            // Tested on the row as it is now, not on the listed copy, since it may have been
            // completed after the list was read.
            if (platform::logicalOf(table->get("completed"))) {
                ++completed;
                continue;
            }
            const TicklerDue due = snoozedDue(table->record(), answer);
            table->replace({{"action_dt", Value(due.date)}, {"action_tm", Value(due.time)}});
        }
        // One commit after the loop, so the moves of all targets take effect together.
        tx.commit();
    });
    if (!written) {
        return;
    }
    if (!all && completed > 0) {
        m_session.ui().message(std::string(kCompletedNoSnooze));
    } else if (all && completed > 0) {
        m_session.ui().message(platform::padLeft(std::to_string(completed), 10) +
                               " completed orders were found.  They were not changed.");
    }
}

void TicklerList::snooze() {
    guarded([&] {
        const TicklerLine* line = currentOrFirst();
        if (line == nullptr) {
            return;
        }
        const TicklerLine chosen = *line;
        TicklerSnooze screen(m_session, chosen.recordId, {chosen.actionDt, chosen.actionTm});
        if (!screen.closed()) {
            m_session.screens().show(screen);
        }
        if (!screen.answer().apply) {
            return;
        }
        applySnooze(screen.answer(), {chosen}, false);
        refilter();
    });
}

// The screen starts from the current line's due, but the answer goes to all listed lines. A typed
// date gives the open ones the same due, while a counter of 1 day moves each from its own date.
void TicklerList::snoozeAll() {
    guarded([&] {
        const TicklerLine* line = currentOrFirst();
        if (line == nullptr) {
            return;
        }
        const TicklerLine chosen = *line;
        TicklerSnooze screen(m_session, chosen.recordId, {chosen.actionDt, chosen.actionTm});
        if (!screen.closed()) {
            m_session.screens().show(screen);
        }
        if (!screen.answer().apply) {
            return;
        }
        const std::vector<TicklerLine> listed = m_lines;
        applySnooze(screen.answer(), listed, true);
        refilter();
    });
}

void TicklerList::exit() {
    close();
}

void TicklerList::clearMarks() {
    std::vector<int64_t> recnos;
    for (const TicklerLine& line : m_lines) {
        recnos.push_back(line.recno);
    }
    // The marked row is added only when the lines do not hold it, so its number is not passed
    // twice.
    if (m_marked != 0 && std::find(recnos.begin(), recnos.end(), m_marked) == recnos.end()) {
        recnos.push_back(m_marked);
    }
    (void)markTicklers(m_session, recnos, false);
    m_marked = 0;
}

// --- the launcher ----------------------------------------------------------------------------

void ticklers(core::Session& session, std::string_view program, std::string_view startRange,
              const TicklerRestriction& shown) {
    const std::string range = platform::upper(platform::alltrim(startRange));
    TicklerList::StartRange start = TicklerList::StartRange::All;
    if (range == "TODAY") {
        start = TicklerList::StartRange::Today;
    } else if (range != "ALL") {
        // An unknown range is told but does not stop the launch: the list then opens on All.
        plainBox(session, kUnknownDateRange);
    }
    TicklerList list(session, std::string(program), start, shown);
    // Declared after the list, so its destructor runs while the list still exists, also when show
    // throws.
    struct Unmark {
        TicklerList& list;
        ~Unmark() {
            try {
                list.clearMarks();
            } catch (...) {
                // The flags only highlight; an engine failure here must not hide the one
                // that ended the list.
            }
        }
    } unmark{list};
    session.screens().show(list);
}

}  // namespace quorvane::marketing
