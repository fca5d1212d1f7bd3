/*
 * Runs the club order work from a list of past runs: start a new run, or review an old one.
 * clublist() loops over that list and hands over to NewBatch() or EditBatch() until the user
 * leaves. The screens pass data through work areas known by alias and through their current
 * record, so a chosen row must stay current until the next step has read it. Scope guards close
 * these areas on the way out, even when an exception ends the step.
 */
#include "clubs/club_batches.h"

#include <memory>
#include <optional>
#include <utility>

#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/lock_manager.h"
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

constexpr size_t kDateWidth = 10;

Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// An empty date becomes ten spaces, which keeps the columns after it in place.
std::string dateText(Date date) {
    return date.isEmpty() ? std::string(kDateWidth, ' ') : date.toMdy();
}

/// A whole number right-aligned in `width` characters; asterisks when it does not fit, as
/// a number too wide for its picture shows.
std::string rightAligned(int64_t number, size_t width) {
    // With width 6, 42 becomes four spaces and "42", while 1234567 becomes six asterisks. A minus
    // sign counts towards the width.
    const std::string digits = std::to_string(number);
    return digits.size() > width ? std::string(width, '*') : platform::padLeft(digits, width);
}

/// A number in the picture "9,999".
std::string pictureCount(int64_t number) {
    // The picture is five characters wide, which "-1,000" would exceed, so negative numbers stop
    // at -999. The check also comes before the negation below, which could overflow for the lowest
    // int64_t.
    if (number > 9999 || number < -999) {
        return "*****";
    }
    std::string digits = std::to_string(number < 0 ? -number : number);
    // Within the range only a four-digit number needs the comma: 1234 becomes "1,234".
    if (digits.size() == 4) {
        digits.insert(1, ",");
    }
    // The sign is joined on before padding, so it sits next to the digits: -50 gives two spaces
    // and "-50".
    return platform::padLeft((number < 0 ? "-" : "") + digits, 5);
}

std::string text(const Table& table, std::string_view field) {
    return platform::textOf(table.get(field));
}

// Trailing blanks of the stored field are dropped before the comparison.
bool isSelected(const Table& table) {
    return platform::rtrim(text(table, "selected")) == kSelected;
}

/// A text field padded to its declared width, as a fixed-width field reads.
std::string fixedText(const Table& table, std::string_view field) {
    // A field the schema does not know has no width, so its text is returned unpadded.
    const platform::FieldDef* def = table.schema().field(field);
    const std::string value = text(table, field);
    return def == nullptr ? value : platform::padRight(value, static_cast<size_t>(def->width));
}

/// Closes a work area when the scope ends, however it ends.
struct AreaCloser {
    core::Session& session;
    // Held as a view, so the alias text must outlive the guard; the callers here pass named
    // constants. Declare the guard before any screen that uses the area: locals are destroyed in
    // reverse, so the screen goes first.
    std::string_view alias;
    ~AreaCloser() { (void)session.closeArea(alias); }
};

}  // namespace

// Lays out one list line in fixed columns. With ten-character dates the status starts after 70
// characters, and blank dates keep that position.
std::string clubTempLine(int64_t clubatchno, Date batchdate, Date begdate, Date enddate,
                         int64_t ordsattmpt, int64_t ordsadded) {
    // Equal counts mean complete, so a run that attempted 0 orders and added 0 is complete too.
    const std::string_view status = ordsadded == ordsattmpt ? kRunComplete : kRunIncomplete;
    return rightAligned(clubatchno, 6) + "   " + dateText(batchdate) + "   " + dateText(begdate) +
           " - " + dateText(enddate) + "  " + "   " + rightAligned(ordsattmpt, 6) + " " + "   " +
           rightAligned(ordsadded, 6) + " " + "   " + platform::padRight(status, 10);
}

// Rebuilds the run list from clubinfo. The registered layout decides the columns; two of them,
// procstatus and descline, are worked out row by row once the table exists. The area is left on
// its first row, the newest run.
int LoadClubTemp(core::Session& session) {
    (void)session.closeArea(kClubTempArea);
    Table& clubinfo = core::storedTable(session, "clubinfo");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kClubTempArea);
    std::vector<Value> params;
    std::string columns;
    // A layout field that clubinfo also has is read from it; one it lacks becomes a blank column
    // of the field's type. The SELECT list therefore keeps the layout's order, which the work
    // table relies on.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += columns.empty() ? "" : ", ";
        columns += clubinfo.schema().field(field.name) != nullptr
                       ? core::columnOf(clubinfo, "h", field.name)
                       : core::blankColumnSql(field, params);
    }
    // Newest run first: the rows keep the order they are written in.
    Table& clubtemp = core::selectIntoWorkTable(
        session, std::move(layout),
        "SELECT " + columns + " FROM " + core::sqlSource(clubinfo) + " h ORDER BY " +
            core::columnOf(clubinfo, "h", "clubatchno") + " DESC",
        params, "");
    for (clubtemp.goTop(); !clubtemp.eof(); clubtemp.skip()) {
        // Both counts are read once so that the status field and the status inside the line cannot
        // disagree.
        const int64_t attempted = platform::integerOf(clubtemp.get("ordsattmpt"));
        const int64_t added = platform::integerOf(clubtemp.get("ordsadded"));
        clubtemp.replace("procstatus",
                         Value(std::string(added == attempted ? kRunComplete : kRunIncomplete)));
        clubtemp.replace(
            "descline",
            Value(clubTempLine(platform::integerOf(clubtemp.get("clubatchno")),
                               dateOf(clubtemp.get("batchdate")), dateOf(clubtemp.get("begdate")),
                               dateOf(clubtemp.get("enddate")), attempted, added)));
    }
    clubtemp.goTop();
    return 0;
}

// --- the club type --------------------------------------------------------------------------

void ProcClubPick::continuityClub() {
    // The answer is "C" here, "R" for the other club type and empty when the dialog is left
    // without a choice.
    m_retval = "C";
    close();
}

void ProcClubPick::replenishmentClub() {
    m_retval = "R";
    close();
}

void ProcClubPick::exit() {
    m_retval.clear();
    close();
}

// The answer travels in the session variable retval, which is set after show() returns even if
// nothing was chosen. A caller must treat an empty text as no choice.
void procclubpick(core::Session& session) {
    ProcClubPick dialog;
    session.screens().show(dialog);
    session.setMemvar("retval", Value(dialog.retval()));
}

// --- the run list ---------------------------------------------------------------------------

ClubList::ClubList(core::Session& session) : m_session(session) {
    // Without the clubtemp area the list is simply empty.
    Table* clubtemp = session.area(kClubTempArea);
    if (clubtemp == nullptr) {
        return;
    }
    // The walk below moves the table's record pointer; this guard is there to put it back.
    const platform::KeptPlace kept(*clubtemp);
    for (clubtemp->goTop(); !clubtemp->eof(); clubtemp->skip()) {
        // The record number is kept with the line so that chooseRun() can find the record again.
        m_rows.push_back({.recno = clubtemp->recno(),
                          .clubatchno = platform::integerOf(clubtemp->get("clubatchno")),
                          .descline = text(*clubtemp, "descline")});
    }
}

// A row outside the list is ignored and the current one stays.
void ClubList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void ClubList::processNewBatch() {
    m_choice = Choice::NewRun;
    close();
}

void ClubList::chooseRun(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        // EditBatch() takes the run from clubtemp's current record, so the pointer must be moved
        // before the list closes.
        m_current = row;
        (void)m_session.area(kClubTempArea)->go(m_rows[static_cast<size_t>(row)].recno);
        m_choice = Choice::Review;
        close();
    });
}

void ClubList::exit() {
    m_choice = Choice::Leave;
    close();
}

// The run list is the hub: each round reloads clubtemp and builds a new ClubList, so a run added
// or changed in the last round shows up, and record numbers from the old table are never reused.
// Only Leave ends the loop.
int clublist(core::Session& session) {
    const AreaCloser closeList{session, kClubTempArea};
    // Set once before the loop, not in each round. EditBatch() replaces -1 with the number of the
    // run it opens.
    session.setMemvar("currbatchnum", Value(int64_t{-1}));
    for (;;) {
        (void)LoadClubTemp(session);
        ClubList list(session);
        session.screens().show(list);
        switch (list.choice()) {
            case ClubList::Choice::NewRun:
                (void)NewBatch(session);
                break;
            case ClubList::Choice::Review:
                (void)EditBatch(session);
                break;
            case ClubList::Choice::Leave:
                return 0;
        }
    }
}

// Takes a new run from its options to the pick list. Cleanup is a local with a destructor, so the
// locks are released and the selection area closed whether the user cancels, finishes or an
// exception passes through.
int NewBatch(core::Session& session) {
    struct Cleanup {
        core::Session& session;
        ~Cleanup() {
            session.locks().releaseAll();
            (void)session.closeArea(kClubSelectionArea);
        }
    } cleanup{session};
    const Date today = session.clock().today();
    ClubRun run;
    // The range offered starts 28 days before today: on March 29 it runs from March 1 to March 29.
    run.range = {.begdate = today.addDays(-28), .enddate = today};
    // If clubopts() returns false the pick list is not opened, and cleanup still happens.
    if (clubopts(session, run.range)) {
        (void)clubpick(session, "NEW", run);
    }
    return 0;
}

// Reviews the run on clubtemp's current record. With no area or no current record it does nothing
// and still returns 0.
int EditBatch(core::Session& session) {
    Table* clubtemp = session.area(kClubTempArea);
    if (clubtemp == nullptr || clubtemp->eof()) {
        return 0;
    }
    const int64_t run = platform::integerOf(clubtemp->get("clubatchno"));
    session.setMemvar("currbatchnum", Value(run));
    // Placed ahead of clubmktpRedo() and the screen, so the selection area is closed after both
    // are done with it.
    const AreaCloser closeSelection{session, kClubSelectionArea};
    (void)clubmktpRedo(session, run);
    // ClubEdit reads the same current record again in its constructor, so nothing before this line
    // may move clubtemp.
    ClubEdit review(session);
    session.screens().show(review);
    return 0;
}

// --- the run review -------------------------------------------------------------------------

int64_t buildRunDetails(core::Session& session, int64_t runNumber) {
    (void)session.closeArea(kRunDetailsArea);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    // The work table's layout is put together at run time from the customer and order schemas, so
    // it follows changes in the customer table.
    platform::TableDef def{.name = std::string(kRunDetailsArea),
                           .database = platform::DatabaseKind::Work};
    std::string list;
    for (const platform::FieldDef& field : cust.schema().fields()) {
        // Columns for which isSafeFormColumn() is true are kept out of both the layout and the
        // SELECT list. Skipping one in just one of the two would shift the later columns.
        if (core::isSafeFormColumn(field.name)) {
            continue;
        }
        def.fields.push_back(field);
        list += (list.empty() ? "" : ", ") + core::columnOf(cust, "c", field.name);
    }
    // The order columns come after the customer's, in the same sequence in both places.
    for (std::string_view field : {"ordernum", "fxshipdate", "shiptrack"}) {
        def.fields.push_back(core::fieldOf(orders, field));
        list += ", " + core::columnOf(orders, "o", field);
    }
    // One row per order of the run, so a customer with two orders appears twice, on neighbouring
    // rows. An order without a matching customer is left out by the join.
    const std::string select =
        "SELECT " + list + " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) +
        " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(orders, "o", "custnum") + " WHERE " +
        core::columnOf(orders, "o", "rpordernum") + " = ? ORDER BY " +
        core::columnOf(cust, "c", "custnum") + ", " + core::columnOf(orders, "o", "ordernum");
    Table& rows = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
        {Value(runNumber)}, "");
    return rows.count();
}

// The grid finds its rows by the area's alias; viewDetails() builds that area first. The read-only
// rule keeps users from editing what is just a copy.
ClubRunDetailsBrowse::ClubRunDetailsBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kRunDetailsArea)) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

// Copies the run's figures out of clubtemp at once, so the screen does not depend on the record
// pointer later. With no current record the members keep their defaults.
ClubEdit::ClubEdit(core::Session& session) : m_session(session) {
    const Table* clubtemp = session.area(kClubTempArea);
    if (clubtemp == nullptr || clubtemp->eof()) {
        return;
    }
    m_clubatchno = platform::integerOf(clubtemp->get("clubatchno"));
    m_batchdate = dateOf(clubtemp->get("batchdate"));
    m_batchtime = platform::rtrim(text(*clubtemp, "batchtime"));
    m_firstonum = platform::integerOf(clubtemp->get("firstonum"));
    m_lastonum = platform::integerOf(clubtemp->get("lastonum"));
    m_ordsadded = platform::integerOf(clubtemp->get("ordsadded"));
}

// Zero or less shows as an empty text instead of "0"; lastonumText() does the same.
std::string ClubEdit::firstonumText() const {
    return m_firstonum > 0 ? std::to_string(m_firstonum) : std::string();
}

std::string ClubEdit::lastonumText() const {
    return m_lastonum > 0 ? std::to_string(m_lastonum) : std::string();
}

// The guard is declared before the grid, so the grid is gone before its area is closed.
void ClubEdit::viewDetails() {
    guarded([this] {
        const AreaCloser closeDetails{m_session, kRunDetailsArea};
        (void)buildRunDetails(m_session, m_clubatchno);
        ClubRunDetailsBrowse browse(m_session);
        m_session.screens().show(browse);
    });
}

void ClubEdit::printDetails() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kPrintQuestion))) {
            (void)clubrep(m_session, m_clubatchno);
        }
    });
}

// --- the pick list --------------------------------------------------------------------------

ClubPick::ClubPick(core::Session& session, std::string_view mode, ClubRun& run)
    : m_session(session), m_run(run) {
    (void)mode;  // "NEW" is the only mode the run list opens it in.
    // The sort shown follows the order the table already has; anything other than num_days counts
    // as customer number order. The run is kept by reference and belongs to the caller.
    Table& table = srchtemp();
    m_sort = table.order() == "num_days" ? Sort::NumDays : Sort::CustNum;
    const platform::FieldDef* descline = table.schema().field("descline");
    m_descriptionWidth = descline == nullptr ? 0 : descline->width;
    load();
}

// Looks the area up afresh for each use, so no stale pointer is kept across a step that might
// reopen it. A missing area is a programming error here, unlike in ClubList, and throws.
Table& ClubPick::srchtemp() {
    Table* table = m_session.area(kClubSelectionArea);
    if (table == nullptr) {
        throw std::logic_error("the pick list's selection srchtemp is not open");
    }
    return *table;
}

// Rebuilds the lines and the selected count from the table, which holds the true state. Call it
// after anything that changes the selection, the order or the number of rows; indexes into m_rows
// taken earlier may then point at other members.
void ClubPick::load() {
    m_rows.clear();
    m_numselected = 0;
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    for (table.goTop(); !table.eof(); table.skip()) {
        ClubPickRow row;
        row.recno = table.recno();
        row.custnum = platform::integerOf(table.get("custnum"));
        row.numDays = platform::integerOf(table.get("num_days"));
        row.selected = isSelected(table);
        // Fixed-width pieces keep the columns aligned from line to line, which is why blanks and
        // short values are padded and not trimmed.
        row.text = fixedText(table, "descline") +
                   pictureCount(platform::integerOf(table.get("itemcnt"))) + "     " +
                   platform::padRight(text(table, "date_type"), 5) + "     " +
                   dateText(dateOf(table.get("last_date"))) + "   " + pictureCount(row.numDays) +
                   "     " + std::string(row.selected ? kSelected : kNotSelected);
        m_numselected += row.selected ? 1 : 0;
        m_rows.push_back(std::move(row));
    }
    // Keeps the highlight inside a list that has shrunk: with row 9 current and 4 rows left it
    // becomes 3, and with none left it becomes 0.
    if (m_current >= static_cast<int>(m_rows.size())) {
        m_current = m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) - 1;
    }
}

std::string ClubPick::countLine() const {
    return std::string(kSelectedCaption) + " " + std::to_string(m_numselected) + " of " +
           std::to_string(totalrecs());
}

// Writes just the rows whose mark differs, in one replaceRows() call, and then reloads. The
// indexes must be valid for m_rows, as they are not checked here; toggle() checks its row and the
// two whole-list methods build theirs from the list size.
void ClubPick::setSelected(const std::vector<size_t>& rows, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : rows) {
        if (m_rows[at].selected != yes) {
            recnos.push_back(m_rows[at].recno);
        }
    }
    if (!recnos.empty()) {
        srchtemp().replaceRows(recnos,
                               {{"selected", Value(std::string(yes ? kSelected : kNotSelected))}});
    }
    load();
}

void ClubPick::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void ClubPick::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        // The clicked row becomes current before the reload, which keeps the highlight on it.
        m_current = row;
        const auto at = static_cast<size_t>(row);
        setSelected({at}, !m_rows[at].selected);
    });
}

// Passes the index of every row; those already selected are filtered out by setSelected(), so a
// second click writes nothing.
void ClubPick::allYes() {
    guarded([this] {
        std::vector<size_t> every(m_rows.size());
        for (size_t i = 0; i < every.size(); ++i) {
            every[i] = i;
        }
        setSelected(every, true);
    });
}

// The mirror of allYes(): rows already unselected are not written again.
void ClubPick::allNo() {
    guarded([this] {
        std::vector<size_t> every(m_rows.size());
        for (size_t i = 0; i < every.size(); ++i) {
            every[i] = i;
        }
        setSelected(every, false);
    });
}

void ClubPick::setSort(Sort sort) {
    guarded([this, sort] {
        // The record number identifies the highlighted member across the sort, since its row index
        // changes. For an empty list 0 is used, and the search below has no rows to compare.
        const int64_t recno = m_rows.empty() ? 0 : m_rows[static_cast<size_t>(m_current)].recno;
        (void)srchtemp().setOrder(sort == Sort::NumDays ? "num_days" : "custnum");
        m_sort = sort;
        // load() reads in table order, so it must come after setOrder(). It keeps the old row
        // index, which the loop then corrects.
        load();
        // The highlighted member stays highlighted in its new place.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].recno == recno) {
                m_current = static_cast<int>(i);
            }
        }
    });
}

void ClubPick::addOrders() {
    guarded([this] {
        // The enabled flag is tested first, so no question appears once a run was tried. Answering
        // No leaves the button usable.
        if (!m_addEnabled || !m_session.ui().yesno(std::string(kAddQuestion))) {
            return;
        }
        // One pick list makes at most one run, even when the run refuses to start.
        m_addEnabled = false;
        (void)clubaddo(m_session, m_run);
        // The run may have changed the table, so the lines and the count are read again.
        load();
    });
}

void ClubPick::printReport() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kPrintQuestion))) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kRunSummaryLayout);
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)core::reportOverRows(
            m_session, std::move(request), srchtemp(), [](const platform::Record& row) {
                // The same test as isSelected(), but on a Record: it limits the report to the
                // selected members.
                return platform::rtrim(platform::textOf(row.get("selected"))) == kSelected;
            });
    });
}

void ClubPick::exportToExcel() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kExportQuestion))) {
            return;
        }
        const std::optional<std::string> file =
            ui.saveFile(std::string(kExportPrompt), std::string(kExportFile), {{"Excel", "*.XLS"}});
        // A dismissed dialog and a blank name are treated alike: the user is told no file was
        // made.
        if (!file || platform::alltrim(*file).empty()) {
            ui.message(std::string(kNotCreated));
            return;
        }
        Table& table = srchtemp();
        const platform::KeptPlace kept(table);
        // Copy2XLS works from the session and is passed no table, so the pick list's area is
        // selected for the call and the previous one restored after it.
        const std::string selected = m_session.selected();
        m_session.select(kClubSelectionArea);
        (void)core::Copy2XLS(m_session, Value(*file));
        m_session.select(selected);
    });
}

void ClubPick::exceptionsReport() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        // The number in m_run is above 0 once a run exists; before that there is nothing to look
        // up.
        if (m_run.currbatchno <= 0) {
            ui.message(std::string(kNoRunYet));
            return;
        }
        // A result of 0 means there were no exceptions to show, so the user gets a message instead
        // of silence.
        if (showRunExceptions(m_session, m_run.currbatchno, kShowExceptionsQuestion) == 0) {
            ui.message(std::string(kNoExceptions));
        }
    });
}

// Shows the pick list over an area the caller has already filled; the ClubPick constructor throws
// if it is not open. The area is closed on return, so a new pick list needs a new selection.
int clubpick(core::Session& session, std::string_view mode, ClubRun& run) {
    const AreaCloser closeSelection{session, kClubSelectionArea};
    ClubPick screen(session, mode, run);
    session.screens().show(screen);
    return 0;
}

// Makes both entry points callable by module name. Arguments passed to them are ignored, and the
// answer of ProcClubPick comes back through retval.
void registerClubBatchModules(core::Modules& modules) {
    modules.add("ProcClubPick",
                [](core::Session& session, const std::vector<Value>&) { procclubpick(session); });
    modules.add("clublist",
                [](core::Session& session, const std::vector<Value>&) { (void)clublist(session); });
}

}  // namespace quorvane::clubs
