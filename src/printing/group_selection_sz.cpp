/*
 * Lists the items of open orders that hold one line of one unit, and runs the delivery-date,
 * warehouse and single-SKU controls that choose those orders. A change to the dates or the
 * warehouse goes through GroupSelectionSzPart to rebuild, which passes both to
 * create_single_sku_table. That function and single_sku_orders read through the same countedLines,
 * so the list and the orders shown behind an item follow the same conditions. The parts meet in
 * the session's work areas: the current record of wareh_temp is the chosen warehouse, and the
 * current record of single_sku_list is the item picked by a double-click. The dates are edited by
 * reference in the owner's fields, so they outlive the screen.
 */
#include "printing/group_selection_sz.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/date_pickers.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"
#include "printing/batch_print_settings.h"
#include "printing/print_batches.h"
#include "printing/print_filters.h"

namespace quorvane::printing {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kWarehTemp = "wareh_temp";
constexpr const char* kSingleSkuList = "single_sku_list";
constexpr const char* kSingleSkuOrders = "single_sku_orders";
const Date kAllBegins(1980, 1, 1);

// Replaces the list's work area with an empty one ordered by item. The old area is closed first,
// so a Table reference or pointer taken before this call must be fetched again afterwards.
Table& freshSingleSkuList(core::Session& session) {
    session.closeArea(kSingleSkuList);
    platform::Store& store = session.store();
    Table& list = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kSingleSkuList), kSingleSkuList));
    (void)list.setOrder("item");
    return list;
}

/// A line of step 1 with its order's line count.
struct Candidate {
    Record row;
    int64_t shipvia = 0;
    // Counts the order's rows in items, including rows whose item has no match in skus.
    int64_t lines = 0;
};

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& deliveryRangeNames() {
    static const std::vector<std::string> names = core::reportRangeNamesWith(core::ReportRangeExtra::Tomorrow);
    return names;
}

namespace {

/// The order lines the list counts, one per order of one line of one unit, in order-number
/// order, as rows of the list's layout.
std::vector<Record> countedLines(core::Session& session, const DeliveryDateChoice& dates,
                                 const Record& warehouse,
                                 std::shared_ptr<const platform::TableSchema> layout) {
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    Table& skus = core::storedTable(session, "skus");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto s = [&skus](std::string_view f) { return core::columnOf(skus, "s", f); };
    // The line count is a subquery over items alone, outside the join with skus. An order with one
    // known item and one line missing from skus yields a single joined row but a count of 2, so it
    // is still recognised as a two-line order. The question marks are bound by position: a
    // condition added here needs its value at the same place in params.
    std::string sql =
        "SELECT " + s("item") + ", " + s("desc") + ", " + o("shipvia") + ", " + o("delvy_date") +
        ", " + o("ordernum") + ", " + i("quanto") + ", (SELECT COUNT(*) FROM " +
        core::sqlSource(items) + " c WHERE " + core::columnOf(items, "c", "ordernum") + " = " +
        o("ordernum") + ") FROM " + core::sqlSource(items) + " i JOIN " + core::sqlSource(skus) +
        " s ON " + s("item") + " = " + i("item") + " JOIN " + core::sqlSource(orders) + " o ON " +
        o("ordernum") + " = " + i("ordernum") + " WHERE " + o("completed") + " = ? AND " +
        o("processed") + " = ? AND " + o("psbatchnum") + " = ? AND " + o("psprtdate") +
        " = ? AND " + o("fxshipdate") + " = ? AND " + o("packslpdt") + " = ? AND " +
        o("packslpid") + " = ? AND " + o("odr_status") + " <> ? AND " + o("odr_type") +
        " <> ? AND " + o("odr_type") + " <> ? AND " + o("holduntil") + " <= ? AND " + o("shphold") +
        " = ? AND " + o("historical") + " = ? AND " + o("pending") + " = ? AND " + o("exp_batch") +
        " = ?";
    // An empty hold date is stored below every date, so "not after today" covers it.
    std::vector<Value> params = {Value(false),
                                 Value(true),
                                 Value(int64_t{0}),
                                 Value(Date()),
                                 Value(Date()),
                                 Value(platform::DateTime()),
                                 Value(""),
                                 Value("D"),
                                 Value("R"),
                                 Value("E"),
                                 Value(session.clock().today()),
                                 Value(false),
                                 Value(false),
                                 Value(false),
                                 Value(int64_t{0})};
    // Both ends are included, so the opening state, with both dates tomorrow, selects that single
    // day once the filter is on. The two conditions go after the fixed ones because their values
    // are appended at the end of params.
    if (dates.usedatefilters) {
        sql += " AND " + o("delvy_date") + " >= ? AND " + o("delvy_date") + " <= ?";
        params.emplace_back(dates.begdate);
        params.emplace_back(dates.enddate);
    }
    // The order matters to create_single_sku_table, which keeps the first line it meets for an
    // item: the listed row therefore carries the ship method and delivery date of the lowest order
    // number.
    sql += " ORDER BY " + o("ordernum") + ", " + i("itemnum");

    std::vector<Candidate> candidates;
    {
        // The rows are copied into candidates and the statement ends with this block, before the
        // ship methods are opened.
        std::unique_ptr<platform::Statement> statement =
            orders.database().connection().prepare(sql);
        statement->bindAll(params);
        while (statement->step()) {
            Candidate c{.row = Record(*layout)};
            // Column indexes follow the SELECT list: 0 item, 1 desc, 2 shipvia, 3 delvy_date, 4
            // ordernum, 5 quanto, 6 the line count. Reordering that list means changing these as
            // well.
            c.shipvia = statement->columnInt(2);
            c.row.set("item", Value(platform::rtrim(statement->columnText(0))));
            c.row.set("desc", Value(platform::rtrim(statement->columnText(1))));
            // The row holds the ship method as text, while the number stays in the candidate for
            // the warehouse lookup below.
            c.row.set("shipvia", Value(std::to_string(c.shipvia)));
            c.row.set("delvy_date", statement->column(3, platform::ValueKind::Date));
            c.row.set("ordernum", Value(statement->columnInt(4)));
            c.row.set("quanto", Value(statement->columnInt(5)));
            c.lines = statement->columnInt(6);
            candidates.push_back(std::move(c));
        }
    }

    // The ship methods' warehouses, unless every warehouse is kept.
    const bool everyWarehouse =
        platform::alltrim(platform::textOf(warehouse.get("wareh_name"))) == kAllWarehouses;
    std::map<int64_t, int64_t> methodWarehouse;
    if (!everyWarehouse) {
        // When the table cannot be opened the map stays empty, and no order is dropped for its
        // warehouse.
        if (std::unique_ptr<Table> shipmeth =
                core::openDataSetApart(session, "shipmeth", "_singlesku")) {
            for (shipmeth->goTop(); !shipmeth->eof(); shipmeth->skip()) {
                // With a repeated smnum the first row read wins, since emplace leaves an existing
                // key alone.
                methodWarehouse.emplace(platform::integerOf(shipmeth->get("smnum")),
                                        platform::integerOf(shipmeth->get("wareh_num")));
            }
        }
    }
    // "All" is recognised by its name above. "None" has no such case: it is compared through the
    // wareh_num its row was given when fillWarehouses created it.
    const int64_t chosenWarehouse = platform::integerOf(warehouse.get("wareh_num"));

    std::vector<Record> counted;
    for (Candidate& c : candidates) {
        if (!everyWarehouse) {
            const auto method = methodWarehouse.find(c.shipvia);
            // With warehouse 3 chosen, an order whose method belongs to warehouse 2 is skipped,
            // while one whose method is absent from the map passes.
            if (method != methodWarehouse.end() && method->second != chosenWarehouse) {
                continue;
            }
        }
        // Both tests are needed: one line of quantity 2 fails the second, and two lines of
        // quantity 1 fail the first, each carrying a count of 2. What remains is at most one row
        // per order.
        if (c.lines == 1 && platform::integerOf(c.row.get("quanto")) == 1) {
            counted.push_back(std::move(c.row));
        }
    }
    return counted;
}

}  // namespace

void create_single_sku_table(core::Session& session, const DeliveryDateChoice& dates,
                             const Record& warehouse) {
    Table& list = freshSingleSkuList(session);
    std::vector<Record> counted =
        countedLines(session, dates, warehouse, session.store().registry().layout(kSingleSkuList));
    std::map<std::string, size_t> listed;
    std::vector<Record> rows;
    // Since each line stands for a different order, counting lines per item counts orders. Orders
    // 101 for A, 102 for B and 103 for A give two rows: A with numofodrs 2 and the details of
    // order 101, and B with 1.
    for (Record& line : counted) {
        const std::string item = platform::textOf(line.get("item"));
        const auto at = listed.find(item);
        if (at == listed.end()) {
            line.set("numofitems", Value(int64_t{1}));
            line.set("numofodrs", Value(int64_t{1}));
            // Stores the index the row is about to take, so this must come before the push_back.
            // An index stays good when the vector grows, where a pointer to the row would not.
            listed.emplace(item, rows.size());
            rows.push_back(std::move(line));
        } else {
            Record& row = rows[at->second];
            row.set("numofodrs", Value(platform::integerOf(row.get("numofodrs")) + 1));
        }
    }
    list.appendAll(rows);
    list.goTop();
}

// The grid finds its rows through the work area name, and single_sku_orders fills that area before
// it creates the browse.
SingleSkuOrdersBrowse::SingleSkuOrdersBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), kSingleSkuOrders) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

// Runs the list's query again and keeps the lines of one item. The rows agree with the listed
// count only if the dates and warehouse are those the list was built with and the orders have not
// changed since.
void single_sku_orders(core::Session& session, const DeliveryDateChoice& dates,
                       const Record& warehouse, std::string_view item) {
    platform::Store& store = session.store();
    std::shared_ptr<const platform::TableSchema> layout = store.registry().layout(kSingleSkuList);
    std::vector<Record> lines;
    for (Record& line : countedLines(session, dates, warehouse, layout)) {
        // An exact comparison: item must come without trailing blanks, as countedLines trims its
        // own and listRows does the same.
        if (platform::textOf(line.get("item")) == item) {
            line.set("numofitems", Value(int64_t{1}));
            line.set("numofodrs", Value(int64_t{1}));
            lines.push_back(std::move(line));
        }
    }
    // Clears an area of this name left from an earlier call before a new one is added.
    session.closeArea(kSingleSkuOrders);
    Table& shown =
        session.addArea(platform::WorkTable::create(store.work(), layout, kSingleSkuOrders));
    shown.appendAll(lines);
    shown.goTop();
    SingleSkuOrdersBrowse browse(session);
    session.screens().show(browse);
    // The work table is dropped before rethrowPending, so an error kept by the screen does not
    // leave the area open.
    session.closeArea(kSingleSkuOrders);
    browse.rethrowPending();
}

// --- the screen's part ------------------------------------------------------------------

GroupSelectionSzPart::GroupSelectionSzPart(core::Session& session, DeliveryDateChoice& dates,
                                           std::function<void()> ok)
    : GroupSelectionSzPart(
          session,
          DeliveryDateFields{dates.usedatefilters, dates.begdate, dates.enddate, dates.daterange},
          std::move(ok)) {}

// Writes the opening state through the references in m_dates, so values the owner already held
// there are replaced. The single-SKU choice starts off, hence the list is created empty and no
// orders are read.
GroupSelectionSzPart::GroupSelectionSzPart(core::Session& session, DeliveryDateFields dates,
                                           std::function<void()> ok)
    : m_session(session), m_dates(dates), m_ok(std::move(ok)) {
    const Date tomorrow = m_session.clock().today().addDays(1);
    m_dates.usedatefilters = false;
    m_dates.daterange = kTomorrowRange;
    m_dates.begdate = tomorrow;
    m_dates.enddate = tomorrow;
    fillWarehouses();
    (void)freshSingleSkuList(m_session);
}

void GroupSelectionSzPart::fillWarehouses() {
    m_session.closeArea(kWarehTemp);
    platform::Store& store = m_session.store();
    // No order is set on this table, so its rows keep the order they are appended in. The other
    // methods depend on that: index n in m_warehouseNames is the row reached by goTop and skip(n).
    Table& temp = m_session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kWarehTemp), kWarehTemp));
    std::vector<Record> rows;
    if (std::unique_ptr<Table> warehouses =
            core::openDataSetApart(m_session, "warehouses", "_wareh_temp")) {
        for (warehouses->goTop(); !warehouses->eof(); warehouses->skip()) {
            rows.push_back(warehouses->record());
        }
    }
    // These two follow the stored warehouses: with three of them, "None" has index 3 and "All"
    // index 4. If the data set cannot be opened, they are the whole list.
    for (const char* added : {kNoWarehouse, kAllWarehouses}) {
        Record row(temp.schema());
        row.set("wareh_name", Value(added));
        rows.push_back(std::move(row));
    }
    // The rows read from warehouses have that table's layout, so the fields of wareh_temp are
    // copied over by name before appending.
    std::vector<Record> inLayout;
    m_warehouseNames.clear();
    for (const Record& row : rows) {
        Record copy(temp.schema());
        for (const platform::FieldDef& field : temp.schema().fields()) {
            copy.set(field.name, row.get(field.name));
        }
        m_warehouseNames.push_back(platform::rtrim(platform::textOf(copy.get("wareh_name"))));
        inLayout.push_back(std::move(copy));
    }
    temp.appendAll(inLayout);
    // Without the client's warehouse the choice stays on the first row, which is "None" when there
    // are no stored warehouses.
    m_warehouse = 0;
    for (size_t at = 0; at < m_warehouseNames.size(); ++at) {
        if (platform::alltrim(m_warehouseNames[at]) == kClientWarehouse) {
            m_warehouse = static_cast<int>(at);
            break;
        }
    }
    temp.goTop();
    // Puts the table on the chosen row, because rebuild and rightClick take the warehouse from the
    // current record and not from m_warehouse.
    temp.skip(m_warehouse);
}

void GroupSelectionSzPart::setUseDateFilters(bool on) {
    m_dates.usedatefilters = on;
    rebuild();
}

void GroupSelectionSzPart::chooseRange(std::string_view name) {
    const std::vector<std::string>& names = deliveryRangeNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return;
    }
    const Date today = m_session.clock().today();
    // The present dates are passed in for a range that keeps them. A listed name that yields no
    // range leaves the dates alone, but still becomes the range name below.
    if (const std::optional<core::ReportRange> range = core::reportRangeFromCaption(name)) {
        const core::DateRange dates =
            core::reportRange(*range, today, {m_dates.begdate, m_dates.enddate}, kAllBegins);
        m_dates.begdate = dates.begin;
        m_dates.enddate = dates.end;
    }
    m_dates.daterange = std::string(name);
    rebuild();
}

// The two dates are not compared with each other. With the filter on, a start later than the end
// matches no order and the list comes out empty.
void GroupSelectionSzPart::setBegdate(Date date) {
    m_dates.begdate = date;
    m_dates.daterange = core::kCustomRange;
    rebuild();
}

void GroupSelectionSzPart::setEnddate(Date date) {
    m_dates.enddate = date;
    m_dates.daterange = core::kCustomRange;
    rebuild();
}

bool GroupSelectionSzPart::typeBegdate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    // An unreadable text never reaches setBegdate, so the range name and the list also stay as
    // they were.
    if (date) {
        setBegdate(*date);
    }
    return date.has_value();
}

bool GroupSelectionSzPart::typeEnddate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    if (date) {
        setEnddate(*date);
    }
    return date.has_value();
}

void GroupSelectionSzPart::startDate() {
    // The picker works on a copy, and the result goes through setBegdate so that the range name
    // and the list follow the date.
    Date date = m_dates.begdate;
    core::dateselt(m_session, date);
    setBegdate(date);
}

void GroupSelectionSzPart::endDate() {
    Date date = m_dates.enddate;
    core::dateselt(m_session, date);
    setEnddate(date);
}

void GroupSelectionSzPart::setWarehouse(int index) {
    if (index < 0 || index >= static_cast<int>(m_warehouseNames.size())) {
        return;
    }
    m_warehouse = index;
    // The record must move before rebuild, which reads the warehouse from it.
    if (Table* temp = m_session.area(kWarehTemp)) {
        temp->goTop();
        temp->skip(index);
    }
    rebuild();
}

void GroupSelectionSzPart::setSingleSkuBatch(bool on) {
    // Set before rebuild, which returns at once while this is false. Unticking replaces the list
    // with an empty one.
    m_singleSku = on;
    if (on) {
        rebuild();
    } else {
        (void)freshSingleSkuList(m_session);
    }
}

void GroupSelectionSzPart::rebuild() {
    // While the box is unticked, date and warehouse edits are only stored. Ticking it later builds
    // the list from their latest values, so the query is not run for a list nobody uses.
    if (!m_singleSku) {
        return;
    }
    Table* temp = m_session.area(kWarehTemp);
    if (temp == nullptr || temp->eof()) {
        return;
    }
    create_single_sku_table(m_session, m_dates.values(), temp->record());
}

std::vector<SingleSkuRow> GroupSelectionSzPart::listRows() const {
    std::vector<SingleSkuRow> rows;
    Table* list = m_session.area(kSingleSkuList);
    if (list == nullptr) {
        return rows;
    }
    // Reading the rows moves the record pointer of the shared area. It is put back at the end so
    // that a row chosen by doubleClick stays current.
    const Table::Position at = list->position();
    for (list->goTop(); !list->eof(); list->skip()) {
        rows.push_back(SingleSkuRow{platform::rtrim(platform::textOf(list->get("item"))),
                                    platform::rtrim(platform::textOf(list->get("desc"))),
                                    platform::integerOf(list->get("numofodrs"))});
    }
    list->restore(at);
    return rows;
}

// The row is a zero-based position in item order, the order listRows returns. A position outside
// the list does nothing.
void GroupSelectionSzPart::rightClick(int row) {
    Table* list = m_session.area(kSingleSkuList);
    Table* temp = m_session.area(kWarehTemp);
    if (list == nullptr || temp == nullptr || temp->eof() || row < 0) {
        return;
    }
    const std::vector<SingleSkuRow> rows = listRows();
    if (row >= static_cast<int>(rows.size())) {
        return;
    }
    single_sku_orders(m_session, m_dates.values(), temp->record(),
                      rows[static_cast<size_t>(row)].item);
}

void GroupSelectionSzPart::doubleClick(int row) {
    Table* list = m_session.area(kSingleSkuList);
    if (!m_singleSku || list == nullptr || row < 0) {
        return;
    }
    // The record is placed before m_ok runs, since OK closes the screen and the picked item is
    // known afterwards only by the list's current record. Row 2 moves two records down from the
    // top, to the third item; a row past the end returns without OK.
    list->goTop();
    list->skip(row);
    if (list->eof()) {
        return;
    }
    if (m_ok) {
        m_ok();
    }
}

// --- the client screen ----------------------------------------------------------------------

BatchPrintGroupSelectionSz::BatchPrintGroupSelectionSz(core::Session& session)
    : BatchPrintGroupSelection(session),
      m_part(session,
             DeliveryDateFields{newBatchChoices(session).usedatefilters,
                                newBatchChoices(session).begdate, newBatchChoices(session).enddate,
                                m_daterange},
             [this] { ok(); }) {}

// The dates chosen here remain in the new batch's choices after the screen is gone, while the
// range name belongs to the screen and goes with it.
void batch_print_group_selection_sz(core::Session& session) {
    BatchPrintGroupSelectionSz screen(session);
    session.screens().show(screen);
    // Raises again, after the screen has closed, an error kept while it was showing.
    screen.rethrowPending();
}

// Has to run before the new batch uses these steps. The functions capture nothing and work on the
// session they are given.
void usePrintFilterSteps(core::Session& session) {
    PrintBatchesSteps& steps = printBatchesSteps(session);
    steps.filters = [](core::Session& s) {
        // The store choice is read when the filters open, not when the step is installed, so a
        // later change to it is seen.
        batch_print_filters(s, newBatchChoices(s).vc_store20_radio_btn);
    };
    steps.settings = [](core::Session& s) { settings_batch_printing(s); };
    steps.groupSelectionSz = [](core::Session& s) { batch_print_group_selection_sz(s); };
}

}  // namespace quorvane::printing
