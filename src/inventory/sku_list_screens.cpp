/*
 * Runs SKU management: a filter screen, a list screen and the rules for deleting SKUs and
 * departments. `skus` alternates between the two screens: SkusFilt writes its choices into the
 * session's SkuListState, GetSKUData builds `skutemp` from them, and SkuList copies that table
 * into parallel vectors and reads the catalog items and components of the highlighted row. Editing
 * actions on the list call other modules and then reload, since those may have changed the tables.
 * A SKU must pass skuDeleteCheck before deleteSkuRows removes it inside a transaction.
 */
#include "inventory/sku_list_screens.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "inventory/departments.h"
#include "inventory/item_tables.h"
#include "inventory/sku_cursors.h"
#include "inventory/sku_work_tables.h"
#include "config/settings.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Table;
using platform::Value;

namespace {

// The longest find text either setter accepts, counted in characters and not in bytes.
constexpr size_t kFindWidth = 18;

using platform::textOf;

std::string sourceOf(const Table& table) {
    return table.database().qualified(table.physicalName());
}

/// True when the query with its values gives at least one row.
bool anyRow(Table& table, const std::string& sql, const std::vector<Value>& params) {
    // One step answers the question, so further matches are not fetched.
    auto statement = table.database().connection().prepare(sql);
    statement->bindAll(params);
    return statement->step();
}

/// The record numbers of the rows of `table` whose `field` holds `key` exactly.
std::vector<int64_t> rowsWhere(Table& table, std::string_view field, const std::string& key) {
    // The numbers are collected before anything is done with them, so callers can move through or
    // delete from the table without a query still open over it. The field name cannot be bound and
    // is turned into an identifier; the key is bound.
    std::vector<int64_t> rows;
    auto statement = table.database().connection().prepare(
        "SELECT _recno FROM " + sourceOf(table) + " WHERE " +
        platform::sqlIdentifier(std::string(field)) + " = ? ORDER BY _recno");
    statement->bind(1, Value(key));
    while (statement->step()) {
        rows.push_back(statement->columnInt(0));
    }
    return rows;
}

/// Deletes the rows of a stored table whose `field` holds `key` exactly (deleted marks).
void deleteStoredRows(Table& table, std::string_view field, const std::string& key) {
    // The loop moves the table's current record, so the caller's place is kept around it.
    platform::KeptPlace kept(table);
    for (int64_t recno : rowsWhere(table, field, key)) {
        if (table.go(recno)) {
            table.deleteRecord();
        }
    }
}

/// Removes the rows of a work table whose `field` holds `key` exactly.
void deleteWorkRows(Table& table, std::string_view field, const std::string& key) {
    auto statement =
        table.database().connection().prepare("DELETE FROM " + sourceOf(table) + " WHERE " +
                                              platform::sqlIdentifier(std::string(field)) + " = ?");
    statement->bind(1, Value(key));
    // Stepping is what runs the statement; the body is empty because a DELETE returns no rows.
    while (statement->step()) {
    }
}

void removeRows(Table& table, std::string_view field, const std::string& key) {
    // A table that keeps deleted marks must go through its record calls so that the marks are set;
    // in other tables the rows are removed outright by SQL.
    if (table.hasDeletedMarks()) {
        deleteStoredRows(table, field, key);
    } else {
        deleteWorkRows(table, field, key);
    }
}

void systemMessage(Session& session, std::string_view text) {
    platform::SystemBox box;
    box.text = std::string(text);
    (void)session.ui().systemBox(box);
}

/// Positions `table` on its first row (natural order) whose `field` holds `key` exactly;
/// false when there is none.
bool goToFirst(Table& table, std::string_view field, const std::string& key) {
    // The row is found by query, so the table's active order has no influence. When nothing
    // matches, the table is not moved.
    const std::vector<int64_t> rows = rowsWhere(table, field, key);
    return !rows.empty() && table.go(rows.front());
}

}  // namespace

// --- the rules of the deletes ----------------------------------------------------------------

SkuDeleteCheck skuDeleteCheck(Session& session, std::string_view skuCode) {
    const std::string sku = platform::rtrim(skuCode);
    Table* bom = core::openedTable(session, "bom", session.dataSet.datadir);
    Table* orderLines = core::openedTable(session, "items", session.dataSet.datadir);
    Table* catalog = itemMap(session);
    if (bom == nullptr || orderLines == nullptr || catalog == nullptr) {
        // What cannot be read cannot be shown to be safe to delete.
        return SkuDeleteCheck::Unreadable;
    }
    // Only `compsku` is tested: being the parent of a set does not block a delete, because
    // deleteSkuRows removes the parent's component rows too. This test comes first, so a SKU that
    // is both a component and ordered reports Component.
    if (anyRow(*bom, "SELECT 1 FROM " + sourceOf(*bom) + " WHERE compsku = ?", {Value(sku)})) {
        return SkuDeleteCheck::Component;
    }
    // An order line may name the SKU itself or one of its catalog items, hence the same value
    // bound twice. If SKU A1 has the item CAT-9, a line for CAT-9 alone already gives Ordered.
    if (anyRow(*orderLines,
               "SELECT 1 FROM " + sourceOf(*orderLines) + " i WHERE i.item = ? OR i.item IN " +
                   "(SELECT s.item FROM " + sourceOf(*catalog) + " s WHERE s.sku = ?)",
               {Value(sku), Value(sku)})) {
        return SkuDeleteCheck::Ordered;
    }
    return SkuDeleteCheck::Deletable;
}

// Applies no delete rules of its own, so callers must have passed each SKU through skuDeleteCheck.
// False means this function's transaction was not committed.
bool deleteSkuRows(Session& session, const std::vector<std::string>& skus) {
    Table* bom = core::openedTable(session, "bom", session.dataSet.datadir);
    Table* stock = stockRecords(session);
    Table* catalog = itemMap(session);
    if (bom == nullptr || stock == nullptr || catalog == nullptr) {
        return false;
    }
    // Opened before the first removal, so that each return ahead of `commit` leaves the work
    // uncommitted.
    platform::Transaction transaction(bom->database().connection());
    for (const std::string& sku : skus) {
        // Rows naming the SKU as a component need no removal here, since skuDeleteCheck refuses
        // such a SKU.
        removeRows(*bom, "parentsku", sku);
    }
    if (session.sql.glsql) {
        // The server's rows and the local copies' together; a refusal leaves the component
        // rows too, as the transaction is not committed.
        Cursors* cursors = session.part<SkuWorkTableState>().gocursors.get();
        // A missing cursor object counts as a refusal, just like a failed server delete.
        if (cursors == nullptr || !cursors->DeleteSKUs(skus)) {
            return false;
        }
    } else {
        for (const std::string& sku : skus) {
            removeRows(*catalog, "sku", sku);
            removeRows(*stock, "sku", sku);
        }
    }
    transaction.commit();
    return true;
}

// --- the filter screen ----------------------------------------------------------------------

SkusFilt::SkusFilt(Session& session) : m_session(session) {}

// The state is looked up in the session on each call and no copy is held here, so GetSKUData sees
// each change without a hand-over step.
SkuListState& SkusFilt::settings() {
    return m_session.part<SkuListState>();
}

const SkuListState& SkusFilt::state() const {
    return m_session.part<SkuListState>();
}

// Only the find texts are cleared. The other choices carry over from one round of the loop in
// `skus` to the next.
void SkusFilt::activate() {
    settings().skufilter.clear();
    settings().catskufilter.clear();
}

// A text that is too long is refused whole and the earlier find stays. Blanks are stored as typed;
// GetSKUData trims them when it builds the query.
bool SkusFilt::setSkuFilter(std::string_view typed) {
    if (platform::charCount(typed) > kFindWidth) {
        return false;
    }
    settings().skufilter = platform::upper(typed);
    return true;
}

bool SkusFilt::setCatSkuFilter(std::string_view typed) {
    if (platform::charCount(typed) > kFindWidth) {
        return false;
    }
    settings().catskufilter = platform::upper(typed);
    return true;
}

// Leaving the field with a find text acts like the go button and closes the screen; blanks alone
// do not count as a text.
void SkusFilt::leaveSkuFilter() {
    if (!platform::alltrim(state().skufilter).empty()) {
        addEditSkus();
    }
}

// A find text already held in the other field stays set, and GetSKUData then requires both to
// match.
void SkusFilt::leaveCatSkuFilter() {
    if (!platform::alltrim(state().catskufilter).empty()) {
        addEditSkus();
    }
}

void SkusFilt::setNoInventoryOnly(bool on) {
    settings().noinventoryonly = on;
}

void SkusFilt::setShowInactive(bool on) {
    settings().showinactive = on;
}

// The code is taken again from the chosen row on either change, so `deptname` is up to date when
// the department condition comes into force.
void SkusFilt::setViewAll(bool on) {
    settings().viewall = on;
    settings().deptname = chosenCode();
}

bool SkusFilt::departmentsEnabled() const {
    return !state().viewall;
}

std::vector<std::string> SkusFilt::departmentNames() const {
    std::vector<std::string> names;
    // An empty row still adds an empty name. Positions here must match those in `ardepts`, because
    // chooseDepartment takes such a position.
    for (const auto& row : m_session.arrays.ardepts) {
        names.push_back(row.empty() ? std::string() : textOf(row[0]));
    }
    return names;
}

// The namespace is spelled out because this member hides the free function of the same name.
size_t SkusFilt::departmentRow() const {
    return inventory::departmentRow(m_session, state().deptptr);
}

// Element 0 of a row is the name and element 1 the code. A row out of range or without a code
// gives an empty text.
std::string SkusFilt::chosenCode() const {
    const auto& rows = m_session.arrays.ardepts;
    const size_t row = departmentRow();
    return row < rows.size() && rows[row].size() > 1 ? textOf(rows[row][1]) : std::string();
}

// `row` counts from 0 while `deptptr` counts from 1, so row 0 is stored as 1. A row past the end
// changes nothing.
void SkusFilt::chooseDepartment(size_t row) {
    if (row >= m_session.arrays.ardepts.size()) {
        return;
    }
    settings().deptptr = static_cast<int64_t>(row) + 1;
    settings().deptname = chosenCode();
}

void SkusFilt::addDepartment() {
    guarded([&] {
        (void)skudept(m_session, "ADD");
        // The list is built again: the first row is chosen.
        settings().deptptr = 1;
        // `deptptr` has to be set first, as chosenCode reads the row through it.
        settings().deptname = chosenCode();
    });
}

void SkusFilt::editDepartment() {
    guarded([&] {
        const std::string code = chosenCode();
        Table* departments = core::openedTable(m_session, "subdept", m_session.dataSet.datadir);
        // Besides proving that the department exists, this leaves `subdept` on its row when
        // skudept starts.
        if (departments == nullptr || !goToFirst(*departments, "dept", code)) {
            m_session.ui().message(std::string(kDepartmentNotFoundText));
            return;
        }
        (void)skudept(m_session, "EDIT");
        settings().deptptr = 1;
        settings().deptname = chosenCode();
    });
}

// The early returns leave only the lambda, so the result travels through `deleted`, which turns
// true after the commit and the reload of the department list.
bool SkusFilt::deleteDepartment() {
    bool deleted = false;
    guarded([&] {
        platform::Ui& ui = m_session.ui();
        const std::string code = chosenCode();
        // `rfind` from position 0 is a prefix test, so each code that begins with ALL, in upper or
        // lower case, is refused.
        if (platform::upper(code).rfind("ALL", 0) == 0) {
            ui.message(std::string(kDeleteAllDepartmentsText));
            return;
        }
        if (!ui.yesno(std::string(kDeleteDepartmentQuestion))) {
            return;
        }
        Table* stock = stockRecords(m_session);
        Table* departments = core::openedTable(m_session, "subdept", m_session.dataSet.datadir);
        if (stock == nullptr || departments == nullptr) {
            ui.message(std::string(kDepartmentDeleteErrorText));
            return;
        }
        std::vector<std::string> skus;
        {
            // The inner block ends the statement before the checks and deletes below run.
            auto statement = stock->database().connection().prepare(
                "SELECT sku FROM " + sourceOf(*stock) + " WHERE dept = ? ORDER BY sku, _recno");
            statement->bind(1, Value(code));
            while (statement->step()) {
                skus.push_back(platform::rtrim(statement->columnText(0)));
            }
        }
        if (!skus.empty()) {
            // Every SKU is held to the rules of "Delete SKU" before anything is asked or
            // deleted: one that may not go keeps the whole department.
            int64_t isProtected = 0;
            // The loop counts instead of stopping at the first hit, because the message gives the
            // number. Unreadable counts as protected too, so tables that cannot be opened keep the
            // department.
            for (const std::string& sku : skus) {
                if (skuDeleteCheck(m_session, sku) != SkuDeleteCheck::Deletable) {
                    ++isProtected;
                }
            }
            if (isProtected > 0) {
                ui.message(std::string(kDepartmentNotDeletedText) + "  " +
                           core::withThousands(isProtected) +
                           std::string(kDepartmentProtectedText));
                return;
            }
            std::string count = std::to_string(skus.size());
            // Pads the number to ten positions: 42 gets eight blanks. The comparison keeps the
            // unsigned subtraction from wrapping for longer numbers.
            count.insert(0, count.size() < 10 ? 10 - count.size() : 0, ' ');
            // This second question comes only for a department that has SKUs; an empty one is
            // deleted on the first answer alone.
            if (!ui.yesno(count + std::string(kDepartmentSkusQuestion))) {
                ui.message(std::string(kDepartmentNotDeletedText));
                return;
            }
        }
        // The department's rows are looked up before the transaction starts, so a missing
        // department ends here with nothing deleted.
        const std::vector<int64_t> rows = rowsWhere(*departments, "dept", code);
        if (rows.empty()) {
            ui.message(std::string(kDepartmentDeleteErrorText));
            return;
        }
        {
            // Covers the department's own rows. deleteSkuRows opens and commits its own
            // transaction while this one is still open, and its result decides whether this one is
            // committed.
            platform::Transaction transaction(departments->database().connection());
            {
                platform::KeptPlace kept(*departments);
                for (int64_t recno : rows) {
                    if (departments->go(recno)) {
                        departments->deleteRecord();
                    }
                }
            }
            if (!skus.empty() && !deleteSkuRows(m_session, skus)) {
                return;  // the department stays with its SKUs
            }
            transaction.commit();
        }
        // The list is loaded again only after the commit. The choice then returns to the first
        // row, as the old row stood for the department just deleted.
        LoadDeptArr(m_session);
        settings().deptptr = 1;
        settings().deptname = chosenCode();
        deleted = true;
    });
    return deleted;
}

void SkusFilt::setUseDateRange(bool on) {
    settings().usedaterange = on;
}

bool SkusFilt::dateRangeEnabled() const {
    return state().usedaterange;
}

std::vector<std::string> SkusFilt::dateRangeNames() {
    std::vector<std::string> names;
    for (core::ReportRange range : core::kReportRanges) {
        names.emplace_back(core::reportRangeCaption(range));
    }
    return names;
}

void SkusFilt::chooseDateRange(core::ReportRange range) {
    SkuListState& s = settings();
    // The dates now set are an input here, so they have to be read before the assignments below
    // overwrite them.
    const core::DateRange dates = core::reportRange(
        range, m_session.clock().today(), {s.begdate, s.enddate}, platform::Date(1980, 1, 1));
    s.daterange = core::reportRangeCaption(range);
    s.begdate = dates.begin;
    s.enddate = dates.end;
}

// A date set by hand no longer fits a named range, so the name becomes the Custom caption and the
// other end stays. A begin date after the end date matches no row, as GetSKUData requires both
// bounds.
void SkusFilt::setBegDate(platform::Date date) {
    settings().begdate = date;
    settings().daterange = core::reportRangeCaption(core::ReportRange::Custom);
}

void SkusFilt::setEndDate(platform::Date date) {
    settings().enddate = date;
    settings().daterange = core::reportRangeCaption(core::ReportRange::Custom);
}

void SkusFilt::setOnlySets(SkuFlagFilter choice) {
    settings().onlysets = choice;
}

void SkusFilt::setNlaFilter(SkuFlagFilter choice) {
    settings().nlafilter = choice;
}

void SkusFilt::setOutOfStockFilter(SkuFlagFilter choice) {
    settings().outofstockfilter = choice;
}

// `skus` tests the SQL mode again together with the flag, so a flag set in table mode has no
// effect.
bool SkusFilt::updateLocalCursorVisible() const {
    return m_session.sql.glsql;
}

void SkusFilt::setUpdateLocalCursor(bool on) {
    settings().updatelocalcursor = on;
}

void SkusFilt::addEditSkus() {
    // The flag must be set before `close`, because `skus` reads it as soon as the screen is gone:
    // true builds the list, false ends the program.
    settings().llgopressed = true;
    close();
}

void SkusFilt::exit() {
    settings().llgopressed = false;
    close();
}

void SkusFilt::skuInventoryImport() {
    guarded([&] {
        // The setting `pcreg_updt` decides which import module runs.
        const bool pointOfSale = config::rowLogical(m_session, "switches", "pcreg_updt");
        (void)m_session.modules.run(m_session, pointOfSale ? "skuimp" : "stsskus");
    });
}

void SkusFilt::updateReservedCount() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kUpdateReservedQuestion))) {
            (void)m_session.modules.run(m_session, "update_reserve");
        }
    });
}

void SkusFilt::updateItemsSold() {
    guarded([&] {
        (void)m_session.modules.run(m_session, "update_items_sold", {Value(false), Value(true)});
    });
}

// --- the list screen ------------------------------------------------------------------------

SkuList::SkuList(Session& session) : m_session(session) {
    m_catalogVisible = !config::isCompactEdition(m_session);
    reload();
    // `reload` keeps whatever row index it finds, so the opening row is fixed here and the areas
    // are loaded for it.
    m_selected = 0;
    loadAreas();
}

// Fills `m_lines` and `m_skus` in step, so one index serves both. The highlight goes to `sku` when
// it is listed and otherwise keeps its index.
void SkuList::reload(std::string_view sku) {
    const std::string wanted = platform::rtrim(sku);
    m_lines.clear();
    m_skus.clear();
    if (Table* list = skutempTable(m_session)) {
        // The walk ends past the last row. The kept place is released with this block, before
        // loadAreas sets the table's row itself.
        platform::KeptPlace kept(*list);
        for (list->goTop(); !list->eof(); list->skip()) {
            m_lines.push_back(textOf(list->get("descline")));
            m_skus.push_back(textOf(list->get("sku")));
        }
    }
    if (!wanted.empty()) {
        auto it = std::find(m_skus.begin(), m_skus.end(), wanted);
        if (it != m_skus.end()) {
            m_selected = static_cast<size_t>(it - m_skus.begin());
        }
    }
    // After the last of five rows is deleted, index 4 is past the end and becomes 3, the new last
    // row.
    if (m_selected >= m_lines.size() && !m_lines.empty()) {
        m_selected = m_lines.size() - 1;
    }
    loadAreas();
}

// An empty text means that no row is highlighted; the callers test for that instead of the index.
std::string SkuList::selectedSku() const {
    return m_selected < m_skus.size() ? m_skus[m_selected] : std::string();
}

void SkuList::select(size_t row) {
    if (row >= m_lines.size()) {
        return;
    }
    m_selected = row;
    loadAreas();
}

void SkuList::loadAreas() {
    // Everything is cleared first, so an early return leaves both areas empty and not showing the
    // previous SKU's rows.
    m_catalog.clear();
    m_components.clear();
    m_catalogSelected = 0;
    m_componentSelected = 0;
    // The work table's current row is the highlighted SKU, for the screens opened from here.
    if (Table* list = skutempTable(m_session); list != nullptr && m_selected < m_skus.size()) {
        // The vectors were filled from the top in this same order, so index 3 is three skips from
        // the first row. This holds only while they match the table, so a change to its rows calls
        // for `reload`.
        list->goTop();
        list->skip(static_cast<int64_t>(m_selected));
    }
    const std::string sku = selectedSku();
    if (sku.empty()) {
        return;
    }
    if (Table* catalog = itemMap(m_session)) {
        // `desc` is also an SQL keyword, so it has to be written as an identifier.
        auto statement = catalog->database().connection().prepare(
            "SELECT item, " + platform::sqlIdentifier("desc") + ", active FROM " +
            sourceOf(*catalog) + " WHERE sku = ? ORDER BY item, _recno");
        statement->bind(1, Value(sku));
        while (statement->step()) {
            const std::string item = platform::rtrim(statement->columnText(0));
            std::string line = item.substr(0, 15);
            line.resize(15, ' ');
            std::string desc = platform::rtrim(statement->columnText(1)).substr(0, 20);
            desc.resize(20, ' ');
            const bool active =
                platform::logicalOf(statement->column(2, platform::ValueKind::Logical, 0));
            line += " " + desc + "   " + (active ? "Yes" : "No ");
            // The full item is kept beside the line, whose copy is cut to 15 characters and could
            // not serve as a key for editing or deleting.
            m_catalog.push_back({item, line});
        }
    }
    Table* bom = core::openedTable(m_session, "bom", m_session.dataSet.datadir);
    Table* stock = stockRecords(m_session);
    if (bom != nullptr && stock != nullptr) {
        // The LEFT JOIN keeps a component whose SKU has no stock record; an inner join would drop
        // its line.
        auto statement = bom->database().connection().prepare(
            "SELECT b.compsku, b.qty, m.onhand, m.reserved, m.defaultdsc FROM " + sourceOf(*bom) +
            " b LEFT JOIN " + sourceOf(*stock) +
            " m ON m.sku = b.compsku WHERE b.parentsku = ? ORDER BY b._recno");
        statement->bind(1, Value(sku));
        // A number wider than its column is written in full, unlike in the list's description
        // lines: 12345 in four positions takes five.
        auto rightAligned = [](int64_t n, size_t width) {
            std::string text = std::to_string(n);
            return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
        };
        while (statement->step()) {
            ComponentLine line;
            line.compsku = platform::rtrim(statement->columnText(0));
            line.qty = statement->columnInt(1);
            // Only the displayed code is cut to ten characters; `compsku` stays whole as the key
            // for the component actions.
            std::string code = line.compsku.substr(0, 10);
            code.resize(10, ' ');
            std::string desc = platform::rtrim(statement->columnText(4)).substr(0, 25);
            line.text = rightAligned(line.qty, 3) + "  " + code + " " +
                        rightAligned(statement->columnInt(2), 4) + "  " +
                        rightAligned(statement->columnInt(3), 4) + "   " + desc;
            m_components.push_back(std::move(line));
        }
    }
}

void SkuList::editSku(size_t row) {
    guarded([&] {
        if (row >= m_skus.size()) {
            return;
        }
        // Puts `skutemp` on this row before the form opens.
        select(row);
        // A copy is needed because `reload` clears `m_skus` and the code is used after that point.
        const std::string sku = m_skus[row];
        Table* stock = stockRecords(m_session);
        bool found = stock != nullptr && goToFirst(*stock, "sku", sku);
        if (!found) {
            // In SQL mode the local stock copy may lack a SKU that the list still shows, so the
            // copy is made again and searched once more before giving up.
            if (m_session.sql.glsql) {
                platform::WaitNotice notice(m_session.ui(), std::string(kRequeryingSkumastText));
                if (!CreateRemoteCursor(m_session, {Value("SKUMAST")})) {
                    systemMessage(m_session, std::string(kRemoteCursorFailedText) + "   " +
                                                 std::string(kFormName));
                }
            }
            // Fetched again, since making the copy anew may have replaced the table the earlier
            // pointer stood for.
            stock = stockRecords(m_session);
            found = stock != nullptr && goToFirst(*stock, "sku", sku);
        }
        if (!found) {
            m_session.ui().message(std::string(kSkuError789Text));
            return;
        }
        // The form learns which SKU to edit from the session's state; the module call itself
        // passes only the mode.
        m_session.part<SkuListState>().sku = sku;
        (void)m_session.modules.run(m_session, "skumast_add_edit", {Value("EDIT")});
        // The form rewrote the row from what it saved; its line is made again here too.
        select(row);
        (void)UpdateDescLine(m_session);
        // Brings the recomputed line into the vectors and finds the SKU again should its position
        // have changed.
        reload(sku);
    });
}

void SkuList::addSku() {
    guarded([&] {
        SkuListState& state = m_session.part<SkuListState>();
        // Cleared beforehand so that a code found here afterwards comes from this add; an empty
        // one means nothing was added.
        state.sku.clear();
        (void)m_session.modules.run(m_session, "skumast_add_edit", {Value("ADD")});
        const std::string added = state.sku;
        reload(added);
        // UpdateDescLine works on the table's current row, which `reload` has just set. The test
        // makes sure that row is the new SKU, as `reload` keeps the old highlight when the SKU is
        // not listed. The second reload picks up the new line.
        if (!added.empty() && selectedSku() == platform::rtrim(added)) {
            (void)UpdateDescLine(m_session);
            reload(added);
        }
    });
}

bool SkuList::deleteSku() {
    bool deleted = false;
    guarded([&] {
        const std::string sku = selectedSku();
        if (m_selected >= m_skus.size()) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        switch (skuDeleteCheck(m_session, sku)) {
            case SkuDeleteCheck::Component:
                ui.message(std::string(kComponentOfSetText));
                return;
            case SkuDeleteCheck::Ordered:
                ui.message(std::string(kSkuOrderedText));
                return;
            case SkuDeleteCheck::Unreadable:
                return;
            case SkuDeleteCheck::Deletable:
                break;
        }
        if (!ui.yesno(std::string(kDeleteSkuQuestion))) {
            return;
        }
        Table* stock = stockRecords(m_session);
        // The stock record is looked up after the question, so a SKU already gone from the master
        // is reported and not treated as deleted.
        if (stock == nullptr || rowsWhere(*stock, "sku", sku).empty()) {
            ui.message(std::string(kSkuNotInMasterText));
            return;
        }
        if (!deleteSkuRows(m_session, {sku})) {
            return;
        }
        // The list row goes only once the stored rows are gone, so a refused delete leaves the
        // list as it was. The current row may be the one removed, hence the move to the top.
        if (Table* list = skutempTable(m_session)) {
            deleteWorkRows(*list, "sku", sku);
            list->goTop();
        }
        // Without a SKU the highlight keeps its index, so the row after the deleted one moves
        // under it.
        reload();
        const size_t row = m_selected;
        Table* list = skutempTable(m_session);
        bool isSet = false;
        // `reload` has placed `skutemp` on the highlighted row, so `setsku` is read from the SKU
        // now shown.
        if (list != nullptr && row < m_skus.size()) {
            isSet = platform::logicalOf(list->get("setsku"));
        }
        // addComponent and deleteComponent do nothing while this is false.
        m_componentButtons = isSet;
        deleted = true;
    });
    return deleted;
}

void SkuList::printSkuReport() {
    guarded([&] { (void)m_session.modules.run(m_session, "sku_report_filter_selection"); });
}

void SkuList::inventoryImpactReport() {
    guarded([&] {
        platform::Database* data = core::folderDatabase(m_session, m_session.dataSet.datadir);
        const platform::SchemaRegistry& registry = m_session.store().registry();
        std::vector<const platform::TableSchema*> wanted;
        // A name without a registered layout adds nothing, so a `wanted` of fewer than two already
        // tells that the report cannot run.
        for (const char* name : {"Inventory_SnapShot", "Inventory_SnapShot_Batch"}) {
            if (const platform::TableSchema* schema = registry.find(name)) {
                wanted.push_back(schema);
            }
        }
        // The order of the tests matters: `data` may be null and is used only in the last one.
        if (data == nullptr || wanted.size() != 2 || data->presentTables(wanted).size() != 2) {
            systemMessage(m_session, kImpactFilesMissingText);
            return;
        }
        const platform::Date today = m_session.clock().today();
        (void)m_session.modules.run(m_session, "inventory_impact_report",
                                    {Value(today), Value(today)});
    });
}

// `key` may refer into `m_catalog` or `m_components`, which `reload` clears. It is therefore
// copied into the arguments first and must not be read after the reload.
void SkuList::runArea(std::string_view module, std::string_view mode, const std::string& key) {
    guarded([&] {
        const std::string sku = selectedSku();
        std::vector<Value> arguments = {Value(std::string(mode))};
        // With an empty key the module gets the mode alone, as both ADD actions do.
        if (!key.empty()) {
            arguments.emplace_back(key);
        }
        (void)m_session.modules.run(m_session, module, arguments);
        reload(sku);
    });
}

void SkuList::addCatalogItem() {
    // The constructor turns `m_catalogVisible` off in the compact edition, and all three catalog
    // actions then do nothing.
    if (m_catalogVisible && !selectedSku().empty()) {
        runArea("skucatae", "ADD", {});
    }
}

void SkuList::editCatalogItem(size_t row) {
    if (m_catalogVisible && row < m_catalog.size()) {
        m_catalogSelected = row;
        runArea("skucatae", "EDIT", m_catalog[row].item);
    }
}

void SkuList::deleteCatalogItem() {
    // loadAreas resets the selection to 0, so this bound also covers an area with no items.
    if (m_catalogVisible && m_catalogSelected < m_catalog.size()) {
        runArea("skucatae", "DELETE", m_catalog[m_catalogSelected].item);
    }
}

void SkuList::addComponent() {
    if (m_componentButtons && !selectedSku().empty()) {
        runArea("compskuae", "ADD", {});
    }
}

void SkuList::editComponent(size_t row) {
    // Editing needs just an existing component row; adding and deleting also depend on
    // `m_componentButtons`.
    if (row < m_components.size()) {
        m_componentSelected = row;
        runArea("compskuae", "EDIT", m_components[row].compsku);
    }
}

void SkuList::deleteComponent() {
    if (m_componentButtons && !selectedSku().empty()) {
        // For a set with no component rows the key is empty, and runArea then sends DELETE without
        // one.
        runArea("compskuae", "DELETE",
                m_componentSelected < m_components.size()
                    ? m_components[m_componentSelected].compsku
                    : std::string());
    }
}

void SkuList::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the program ----------------------------------------------------------------------------

namespace {

// Both copies are requeried because the list reads its stock rows from one and answers a
// catalog-item find from the other.
void requeryCopies(Session& session) {
    platform::WaitNotice notice(session.ui(), std::string(kUpdatingFromServerText));
    (void)RequeryRemoteCursor(session, {Value("SKUS")});
    (void)RequeryRemoteCursor(session, {Value("SKUMAST")});
}

}  // namespace

void skus(Session& session) {
    // Reset once, ahead of the loop, so the choices last from one showing of the filter screen to
    // the next.
    resetSkuListState(session);
    SkuListState& state = session.part<SkuListState>();
    // The destructor closes `skutemp` on every way out of the function, including an exception
    // thrown by a screen.
    struct CloseList {
        Session& session;
        ~CloseList() { closeSkuTemp(session); }
    } closeList{session};
    for (;;) {
        SkusFilt filter(session);
        filter.activate();
        session.screens().show(filter);
        if (!state.llgopressed) {
            return;
        }
        // Worked out once per round, so the requery after the list screen follows the same
        // decision as the one before it.
        const bool fromServer = session.sql.glsql && state.updatelocalcursor;
        if (fromServer) {
            requeryCopies(session);
        }
        (void)GetSKUData(session);
        // Taken before the list screen opens, since deletes there could empty the table and change
        // the answer.
        const bool listed = skutempTable(session) != nullptr && skutempTable(session)->count() > 0;
        SkuList list(session);
        session.screens().show(list);
        if (listed && fromServer) {
            requeryCopies(session);
        }
    }
}

void registerSkuListModules(core::Modules& modules) {
    // Makes the program callable by name through the module table; arguments passed to it are
    // ignored.
    modules.add("skus", [](Session& session, const std::vector<Value>&) { skus(session); });
}

}  // namespace quorvane::inventory
