/*
 * Runs the club screen from which a month is opened or created. clubpros shows a list built from a
 * work table with one row per active club; choosing a club either edits its months or asks for a
 * new month first and then goes on to orvlcr. The current row of that work table is the shared
 * state: setCurrent moves it, and the new-month dialog and publishClubMemvars read the club from
 * it, so it must be placed before either runs. After each pass the last-month texts are refreshed
 * and the list is loaded again.
 */
#include "clubs/club_months.h"

#include <memory>
#include <utility>

#include "clubs/club_member_list.h"
#include "clubs/club_month_items.h"
#include "core/modules.h"
#include "core/numbering_lock.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr size_t kListNameWidth = 20;

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// A memory variable that is missing or not logical counts as false, so callers need no separate
// check that it exists.
bool memLogical(const core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isLogical() && value->logical();
}

}  // namespace

// Gives the 1-based position of the name in kMonthNames. Trailing blanks are dropped first, so a
// blank-padded field value still matches; letter case must agree. An unknown name shows a message
// and yields 1, so the caller cannot tell it from the first month by the result.
int FindMonth(core::Session& session, std::string_view name) {
    const std::string wanted = platform::rtrim(name);
    for (size_t i = 0; i < kMonthNames.size(); ++i) {
        if (wanted == kMonthNames[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    session.ui().message(std::string(kMonthNotFoundText));
    return 1;
}

Date FindLastDay(int64_t month, int64_t year) {
    // December is handled apart because the general rule below would ask for month 13.
    if (month == 12) {
        return Date(static_cast<int>(year), 12, 31);
    }
    // Steps back one day from the first of the next month, which leaves month lengths and leap
    // years to the date arithmetic: month 2 of 2024 gives 1 March 2024 less a day, 29 February.
    return Date(static_cast<int>(year), static_cast<int>(month) + 1, 1).addDays(-1);
}

// Joins month and year for the list: "May  " and 2024 give "May, 2024".
std::string lastMonthText(std::string_view ocmonth, int64_t ocyear) {
    return platform::rtrim(ocmonth) + ", " + std::to_string(ocyear);
}

// Rebuilds the club work table from scratch: any earlier one is closed, active clubs are selected
// with a blank lastdate, and UpdateOrvlTmp then fills that column. It ends on the first row, so a
// current club exists whenever the table has rows.
void buildOrvlTmp(core::Session& session) {
    (void)session.closeArea(kOrvlTmpArea);
    Table& orvello = core::storedTable(session, "orvello");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kOrvlTmpArea);
    std::vector<Value> params;
    // The blank column takes its type from the work table's own layout, and blankColumnSql is
    // handed params while the text is being put together. The value for "active" must be pushed
    // after this statement, because its placeholder stands last in the SQL.
    const std::string select = "SELECT " + core::columnOf(orvello, "c", "orvlname") + ", " +
                               core::columnOf(orvello, "c", "orvlnum") + ", " +
                               core::blankColumnSql(*layout->field("lastdate"), params) + " FROM " +
                               core::sqlSource(orvello) + " c WHERE " +
                               core::columnOf(orvello, "c", "active") + " = ?";
    const Value active(true);
    params.push_back(active);
    (void)core::selectIntoWorkTable(session, std::move(layout), select, params, "orvlname");
    (void)UpdateOrvlTmp(session);
    if (Table* list = session.area(kOrvlTmpArea)) {
        list->goTop();
    }
}

// Rewrites lastdate for every club in the work table, and does nothing when that table is not
// open. The result is 0 in both cases and carries no information.
int UpdateOrvlTmp(core::Session& session) {
    Table* list = session.area(kOrvlTmpArea);
    if (list == nullptr) {
        return 0;
    }
    // The selected area is remembered here and selected again at the end, so the caller's
    // selection outlasts the work in between. The list's place is kept as well, since the loop
    // runs it to the end and its current row names the club in use.
    const std::string selected = session.selected();
    const platform::KeptPlace kept(*list);
    std::unique_ptr<Table> ocords = core::openDataSetApart(session, "ocords", "_lst", "ocordernum");
    for (list->goTop(); !list->eof(); list->skip()) {
        // This default stays for a club without months, and also when ocords could not be opened.
        std::string lastdate(kNeverProcessed);
        if (ocords) {
            const std::vector<platform::Record> months =
                ocords->readAll({{"orvlnum", platform::Comparison::Equal, list->get("orvlnum")}});
            // The last row read supplies the text; ocyear and ocmonthno are not compared.
            if (!months.empty()) {
                const platform::Record& last = months.back();
                lastdate = lastMonthText(platform::textOf(last.get("ocmonth")),
                                         platform::integerOf(last.get("ocyear")));
            }
        }
        list->replace("lastdate", Value(lastdate));
    }
    session.select(selected);
    return 0;
}

// Copies the current club into the memory variables orvlnum and orvlname. With no work table or no
// current row it returns false and leaves both variables as they were.
bool publishClubMemvars(core::Session& session) {
    Table* list = session.area(kOrvlTmpArea);
    if (list == nullptr || list->eof()) {
        return false;
    }
    session.setMemvar("orvlnum", Value(platform::integerOf(list->get("orvlnum"))));
    session.setMemvar("orvlname", Value(platform::rtrim(platform::textOf(list->get("orvlname")))));
    return true;
}

// --- the club list --------------------------------------------------------------------------

ClubProcessList::ClubProcessList(core::Session& session) : m_session(session) {
    buildOrvlTmp(session);
    load();
}

// Rebuilds the rows from the work table. Each row keeps its record number so that setCurrent can
// find the record again. m_current is not touched here, so backToClub sets it anew after a reload.
void ClubProcessList::load() {
    m_rows.clear();
    Table* list = m_session.area(kOrvlTmpArea);
    if (list == nullptr) {
        return;
    }
    const platform::KeptPlace kept(*list);
    for (list->goTop(); !list->eof(); list->skip()) {
        ClubListRow row;
        row.recno = list->recno();
        row.orvlnum = platform::integerOf(list->get("orvlnum"));
        row.orvlname = platform::rtrim(platform::textOf(list->get("orvlname")));
        row.lastdate = platform::rtrim(platform::textOf(list->get("lastdate")));
        // The store keeps text without its trailing blanks; the list shows the text whole.
        if (row.lastdate == platform::rtrim(kNeverProcessed)) {
            row.lastdate = std::string(kNeverProcessed);
        }
        // Names are cut or padded to one width so the dates line up: a name of 8 characters is
        // followed by 12 blanks, then the dashes.
        row.text =
            platform::padRight(platform::cutToWidth(row.orvlname, kListNameWidth), kListNameWidth) +
            "  --  " + row.lastdate;
        m_rows.push_back(std::move(row));
    }
}

void ClubProcessList::setCurrent(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    // The screen's row and the work table's record move together, because ocprnew takes its club
    // from the table and not from m_current. A row out of range changes neither.
    m_current = row;
    (void)m_session.area(kOrvlTmpArea)->go(m_rows[static_cast<size_t>(row)].recno);
}

// Finds the club by name after the reload, as the earlier rows are gone by then. When no row bears
// the name, the current row number stays as it was.
void ClubProcessList::backToClub(const std::string& name) {
    (void)UpdateOrvlTmp(m_session);
    load();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].orvlname == name) {
            setCurrent(static_cast<int>(i));
            return;
        }
    }
}

bool ClubProcessList::newMonth() {
    return ocprnew(m_session);
}

void ClubProcessList::chooseClub(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        setCurrent(row);
        // A copy is needed: backToClub reloads m_rows, which would leave a reference into it
        // dangling before the name is used.
        const ClubListRow club = m_rows[static_cast<size_t>(row)];
        std::unique_ptr<Table> ocords = core::openDataSetApart(m_session, "ocords", "_cnt");
        const bool hasMonths =
            ocords &&
            !ocords->readAll({{"orvlnum", platform::Comparison::Equal, Value(club.orvlnum)}})
                 .empty();
        // The table served just to see whether the club has months, and is released before other
        // screens open.
        ocords.reset();
        // A club with months goes straight to editing. One without must first get a month, and if
        // that dialog is canceled orvlcr is not called; the list is refreshed either way.
        if (hasMonths) {
            (void)orvlcr(m_session, "EDIT");
        } else if (newMonth()) {
            (void)orvlcr(m_session, "ADD");
        }
        backToClub(club.orvlname);
    });
}

// Unlike chooseClub, asks for a new month even when the club already has some. It needs a current
// row with a club number of at least 1, otherwise it shows a message and stops.
void ClubProcessList::processNewMonth() {
    guarded([this] {
        if (m_current < 0 || m_current >= static_cast<int>(m_rows.size()) ||
            m_rows[static_cast<size_t>(m_current)].orvlnum < 1) {
            m_session.ui().message(std::string(kSelectClubText));
            return;
        }
        const std::string name = m_rows[static_cast<size_t>(m_current)].orvlname;
        if (newMonth()) {
            (void)orvlcr(m_session, "ADD");
        }
        backToClub(name);
    });
}

// --- the new month --------------------------------------------------------------------------

NewClubMonth::NewClubMonth(core::Session& session) : m_session(session) {
    // The club is fixed when the dialog opens, from the work table's current row; month and year
    // start at today's date.
    if (Table* list = session.area(kOrvlTmpArea); list != nullptr && !list->eof()) {
        m_orvlnum = platform::integerOf(list->get("orvlnum"));
        m_orvlname = platform::rtrim(platform::textOf(list->get("orvlname")));
    }
    const Date today = session.clock().today();
    m_month = std::string(kMonthNames[static_cast<size_t>(today.month() - 1)]);
    m_year = today.year();
}

// Accepts just the exact names in kMonthNames and keeps the old month otherwise, so FindMonth in
// SaveRec can rely on finding it.
bool NewClubMonth::setMonth(std::string_view name) {
    for (std::string_view each : kMonthNames) {
        if (each == name) {
            m_month = std::string(name);
            return true;
        }
    }
    return false;
}

// Both bounds are allowed years; a year outside them is refused and the old one stays.
bool NewClubMonth::setYear(int year) {
    if (year < kLowestYear || year > kHighestYear) {
        return false;
    }
    m_year = year;
    return true;
}

// Appends the month's ocords row under the next free number. If the numbering lock is not obtained
// it returns false and m_ocordernum keeps its value; a table that cannot be opened throws instead.
bool NewClubMonth::SaveRec() {
    const int64_t monthNo = FindMonth(m_session, m_month);
    const Date lastDay = FindLastDay(monthNo, m_year);
    std::unique_ptr<Table> ocords = core::openDataSetApart(m_session, "ocords", "_new");
    if (!ocords) {
        throw std::runtime_error("the table ocords cannot be opened");
    }
    int64_t number = 0;
    // The highest number is read and the row appended under one lock, so two workstations
    // never give two months the same number.
    const bool done =
        core::underNumberingLock(m_session, *ocords, "ocordernum", core::CountDeleted::Yes,
                                 kMonthsBusyText, [&](int64_t highest) {
                                     // Deleted rows count towards the highest number, so a deleted
                                     // month's number is not given out again: with 41 the highest,
                                     // even if deleted, the new month gets 42.
                                     number = highest + 1;
                                     platform::Record row(ocords->schema());
                                     row.set("ocordernum", Value(number));
                                     row.set("orvlnum", Value(m_orvlnum));
                                     row.set("orvlname", Value(m_orvlname));
                                     row.set("ocmonth", Value(m_month));
                                     row.set("ocmonthno", Value(monthNo));
                                     row.set("ocyear", Value(int64_t{m_year}));
                                     row.set("oclastdate", Value(lastDay));
                                     row.set("ocbatchcnt", Value(int64_t{0}));
                                     row.set("shipvia", Value(int64_t{4}));
                                     (void)ocords->append(row);
                                 });
    if (!done) {
        return false;
    }
    m_ocordernum = number;
    return true;
}

void NewClubMonth::save() {
    guarded([this] {
        // A failed save leaves the dialog open with its entries, so the user can try again.
        if (!SaveRec()) {
            return;
        }
        // Must be set before closing, as ocprnew reads it once the dialog has gone.
        m_session.setMemvar("okpressed", Value(true));
        close();
    });
}

void NewClubMonth::cancel() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
            close();
        }
    });
}

bool ocprnew(core::Session& session) {
    // Cleared first so that a true left from an earlier dialog cannot pass for a save when this
    // one is canceled.
    session.setMemvar("okpressed", Value(false));
    NewClubMonth dialog(session);
    session.screens().show(dialog);
    return memLogical(session, "okpressed");
}

// --- the entry ------------------------------------------------------------------------------

int clubpros(core::Session& session) {
    core::OPENTABLE(session, "ocbatch", session.dataSet.datadir, core::ModeClause::Default, {},
                    "clubpros", 1);
    // Declared before the list so that it is destroyed after it: the work table is still open
    // while the list exists, and both tables are closed even when the screen throws.
    struct Cleanup {
        core::Session& session;
        ~Cleanup() {
            core::closedbf(session, "ocbatch");
            (void)session.closeArea(kOrvlTmpArea);
        }
    } cleanup{session};
    ClubProcessList list(session);
    session.screens().show(list);
    return 0;
}

void registerClubMonthModules(core::Modules& modules) {
    modules.add("clubpros",
                [](core::Session& session, const std::vector<Value>&) { (void)clubpros(session); });
    modules.add("ocprnew",
                [](core::Session& session, const std::vector<Value>&) { (void)ocprnew(session); });
    modules.add("orvlcr", [](core::Session& session, const std::vector<Value>& arguments) {
        // Without an argument the mode is EDIT; a given one is trimmed and upper-cased, so " add "
        // becomes "ADD".
        const std::string mode =
            arguments.empty() ? std::string("EDIT") : platform::upper(trimmed(arguments[0]));
        (void)orvlcr(session, mode);
    });
    modules.add("occusts", [](core::Session& session, const std::vector<Value>& arguments) {
        (void)occusts(session, arguments.empty() ? 0 : platform::integerOf(arguments[0]));
    });
}

}  // namespace quorvane::clubs
