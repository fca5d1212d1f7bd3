/*
 * Values stock on hand at the cost of the newest purchase receipts and shows the result as a
 * report preview. `buildReport` runs the steps in a fixed order: one of the two fill methods
 * creates the work table `inventory_cost` in the session, `value` writes the average unit cost
 * into its rows, and `previewRows` shows them through the layout registered at the end. The steps
 * hand the rows on through that session area, so `value` needs a fill that has succeeded. Costs
 * are summed as whole cents and turned back into decimals when a row is written.
 */
#include "reports/operations/inventory_cost.h"

#include <functional>
#include <map>
#include <string>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/sku_picker.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSnapshot = "Inventory_SnapShot";

/// The select list of a work table filled from other tables: per field of `layout` the
/// expression `source` gives, or the field's blank.
std::string selectList(const platform::TableSchema& layout,
                       const std::function<std::optional<std::string>(const FieldDef&)>& source,
                       std::vector<Value>& params) {
    // The expressions come out in the field order of `layout`. The blanks are built with `params`
    // at hand for bound values, so a caller adds the values of its WHERE clause after this call;
    // otherwise placeholders and values no longer pair up.
    std::string list;
    for (const FieldDef& field : layout.fields()) {
        const std::optional<std::string> from = source(field);
        list += (list.empty() ? "" : ", ") + (from ? *from : core::blankColumnSql(field, params));
    }
    return list;
}

/// The column `field` of the table `shortName` when `table` has it.
std::optional<std::string> columnIfAny(const Table& table, std::string_view shortName,
                                       const FieldDef& field) {
    // A layout field that the source table lacks gives nullopt, which `selectList` turns into a
    // blank column. That lets one row layout serve both the stock and the snapshot query.
    if (table.schema().field(field.name) == nullptr) {
        return std::nullopt;
    }
    return std::string(shortName) + "." + field.column();
}

int64_t cents(const Value& amount) {
    // Rounding to two places comes first, so the division leaves no remainder: 12.34 becomes 1234.
    // `kScale` has to be a multiple of 100 here and in `amountOfCents`.
    return platform::decimalOf(amount).round(2).raw() / (platform::Decimal::kScale / 100);
}

Value amountOfCents(int64_t cents) {
    return Value(platform::Decimal::fromRaw(cents * (platform::Decimal::kScale / 100)));
}

}  // namespace

int64_t onHandCostCents(int64_t onhand, const std::vector<ReceiptLine>& newestFirst) {
    // Ten units against receipts of 4 at 500 cents and 3 at 450: 4 * 500 + 3 * 450 = 3350 covers
    // seven units, and the three left over add 3 * 450, which gives 4700.
    int64_t remaining = onhand;
    int64_t total = 0;
    for (const ReceiptLine& line : newestFirst) {
        if (remaining <= 0) {
            break;
        }
        total += (remaining > line.qtyrec ? line.qtyrec : remaining) * line.costCents;
        // The whole line is subtracted even when part of it was enough, so `remaining` may drop
        // below zero; the tests on it compare by order, not for equality with zero.
        remaining -= line.qtyrec;
    }
    if (remaining > 0 && !newestFirst.empty()) {
        total += remaining * newestFirst.back().costCents;
    }
    return total;
}

// --- the screen ----------------------------------------------------------------------------

InventoryCostScreen::InventoryCostScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, frame::kAllFromEmpty, false) {
    setPickerStyle(frame::PickerStyle::Screen);
}

void InventoryCostScreen::setAllSkus(bool on) {
    // The flag is set before the picker opens, because `selectSkus` returns at once while it is
    // on.
    m_allSkus = on;
    if (!on) {
        selectSkus();
    }
}

void InventoryCostScreen::selectSkus() {
    if (m_allSkus) {
        return;
    }
    guarded([this] { frame::select_skus(session()); });
}

// Returns nullopt in two cases: the snapshot fill refused and has told the user why, or there were
// no rows and the empty preview has already been shown from here.
std::optional<frame::ReportRun> InventoryCostScreen::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice wait(s.ui(), std::string(kInventoryCostGathering));
    if (m_currentInventory) {
        fillFromStock();
    } else if (!fillFromSnapshot()) {
        return std::nullopt;
    }
    value();
    wait.clear();

    std::map<std::string, Value> values;
    values["invdate"] = Value(invdate());
    // The second title line of the layout looks this value up by the key `inventory`, so the two
    // have to stay the same.
    values["inventory"] =
        Value(std::string(m_currentInventory ? "Current inventory" : "Inventory of ") +
              (m_currentInventory ? std::string() : invdate().toMdy()));
    Table& rows = *s.area(kInventoryCostRows);
    // This is reached with no rows after the stock fill alone, since `fillFromSnapshot` returns
    // false for an empty result.
    if (rows.recordCount() == 0) {
        // No active SKU is no refusal: the report shows empty.
        previewRows(rows, values);
        (void)s.closeArea(kInventoryCostRows);
        return std::nullopt;
    }
    frame::ReportRun run;
    run.rowsAlias = std::string(kInventoryCostRows);
    run.layout = std::string(kInventoryCostLayout);
    run.values = values;
    // Print shows the preview too: printing is done from there, after the printer dialog.
    run.replacesPrinting = [this, values](Output, Table& shown) {
        // `values` is the lambda's own copy, as the local map is gone once `buildReport` returns.
        // `this` is a plain pointer, so the screen has to outlive the run.
        previewRows(shown, values);
        return true;
    };
    return run;
}

void InventoryCostScreen::previewRows(Table& rows, const std::map<std::string, Value>& values) {
    platform::ReportRequest request;
    request.layout = std::string(kInventoryCostLayout);
    request.values = values;
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    const bool everyRow = m_includeZeroOnhand;
    (void)core::reportOverRows(session(), request, rows, [everyRow](const platform::Record& row) {
        // With the option off, rows with a negative count are left out along with the zero ones.
        return everyRow || platform::integerOf(row.get("onhand")) > 0;
    });
}

std::string InventoryCostScreen::pickedSkus(const std::string& shortName) {
    // The text returned starts with AND, so it has to follow a condition already in the WHERE
    // clause. `shortName` is the query's alias for the table whose `sku` is tested: `m` for the
    // stock, `n` for the snapshot.
    if (m_allSkus) {
        return {};
    }
    Table* used = session().area("useditem");
    return used != nullptr ? " AND " + shortName + ".sku IN (SELECT u.sku FROM " +
                                 core::sqlSource(*used) + " u)"
                           : std::string(" AND 1 = 0");
}

// Takes the active SKUs from `skumast` and replaces the area of an earlier run. An empty result is
// allowed here and left to `buildReport`.
void InventoryCostScreen::fillFromStock() {
    core::Session& s = session();
    Table& skumast = core::storedTable(s, "skumast");
    const auto layout = s.store().registry().layout(kInventoryCostRows);
    std::vector<Value> params;
    std::string sql =
        "SELECT " +
        selectList(
            *layout, [&](const FieldDef& field) { return columnIfAny(skumast, "m", field); },
            params) +
        " FROM " + core::sqlSource(skumast) + " m WHERE m.active";
    sql += pickedSkus("m") + " ORDER BY m.sku";
    (void)s.closeArea(kInventoryCostRows);
    s.addArea(platform::WorkTable::fromQuery(s.store().work(), layout, sql, params));
}

bool InventoryCostScreen::fillFromSnapshot() {
    core::Session& s = session();
    const platform::TableSchema* schema = s.store().registry().find(kSnapshot);
    platform::Database* data = core::folderDatabase(s, s.dataSet.datadir);
    // `hasTable` needs both pointers, so they are tested first. A table that is not there ends in
    // a message before `storedTable` is asked for it.
    if (schema == nullptr || data == nullptr || !data->hasTable(*schema)) {
        s.ui().message(std::string(kInventoryCostNoSnapshotTable));
        return false;
    }
    Table& snapshot = core::storedTable(s, kSnapshot);
    Table& skumast = core::storedTable(s, "skumast");
    const auto layout = s.store().registry().layout(kInventoryCostRows);
    std::vector<Value> params;
    std::string sql = "SELECT " +
                      selectList(
                          *layout,
                          [&](const FieldDef& field) -> std::optional<std::string> {
                              // The description comes from the SKU's present record; the other
                              // fields come from the snapshot, or are blank where it lacks them.
                              if (field.name == "defaultdsc") {
                                  return "m." + field.column();
                              }
                              return columnIfAny(snapshot, "n", field);
                          },
                          params) +
                      " FROM " + core::sqlSource(snapshot) + " n JOIN " + core::sqlSource(skumast) +
                      " m ON m.sku = n.sku WHERE n.invshdate >= ? AND n.invshdate < ?";
    // The day is a half-open range, so a snapshot taken at any time of it matches: for 14 April,
    // from 14 April 00:00:00 up to but not including 15 April 00:00:00.
    params.emplace_back(platform::DateTime(invdate(), 0, 0, 0));
    params.emplace_back(platform::DateTime(invdate().addDays(1), 0, 0, 0));
    // A SKU with several snapshot rows on that day keeps a report row for each, in the order of
    // `invshnum`.
    sql += pickedSkus("n") + " ORDER BY n.sku, n.invshnum";
    (void)s.closeArea(kInventoryCostRows);
    Table& rows = s.addArea(platform::WorkTable::fromQuery(s.store().work(), layout, sql, params));
    if (rows.recordCount() == 0) {
        (void)s.closeArea(kInventoryCostRows);
        s.ui().message(std::string(kInventoryCostNoSnapshotRows));
        return false;
    }
    return true;
}

// Reads the receipts with one query and groups them by SKU in memory, so the walk over the rows
// needs no query per SKU.
void InventoryCostScreen::value() {
    core::Session& s = session();
    Table& rows = *s.area(kInventoryCostRows);
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    // Every receipt of the SKUs to value in one pass, newest first per SKU; lines received
    // on the same day keep the order of their purchase orders, newest first.
    auto st = s.store().work().connection().prepare(
        "SELECT pi.item, " + dialect.integerOf("pi.qtyrec") + ", " +
        frame::cents(dialect, "pi.cost") + " FROM " +
        core::sqlSource(core::storedTable(s, "poitems")) + " pi JOIN " +
        core::sqlSource(core::storedTable(s, "porders")) +
        " po ON po.po_number = pi.po_number JOIN " +
        core::sqlSource(core::storedTable(s, "skumast")) +
        " m ON m.sku = pi.item WHERE po.received > ? AND po.received <= ? AND m.active AND "
        "pi.item IN (SELECT w.sku FROM " +
        core::sqlSource(rows) +
        " w WHERE w.onhand > 0) ORDER BY pi.item, po.received DESC, po.po_number DESC, "
        "pi._recno");
    // The lower bound is the empty date, which drops purchase orders without a receipt date; the
    // upper bound takes in receipts of the inventory date itself.
    st->bindAll({Value(Date{}), Value(invdate())});
    std::map<std::string, std::vector<ReceiptLine>> receipts;
    while (st->step()) {
        // The key is trimmed here and again at the lookup, so padding cannot keep the two apart.
        // Appending keeps the query's order, and `onHandCostCents` depends on it being newest
        // first.
        receipts[platform::alltrim(st->columnText(0))].push_back(
            ReceiptLine{.qtyrec = st->columnInt(1), .costCents = st->columnInt(2)});
    }
    platform::WaitNotice working(s.ui(), std::string(kInventoryCostWorking));
    (void)rows.setOrder("sku");
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const int64_t onhand = platform::integerOf(rows.get("onhand"));
        // A skipped row keeps the `avg_ucost` the fill gave it, and the division by `onhand`
        // further down cannot meet a zero.
        if (onhand <= 0) {
            continue;
        }
        const std::string sku = platform::alltrim(platform::textOf(rows.get("sku")));
        working.show(std::string(kInventoryCostWorking) + sku);
        const auto found = receipts.find(sku);
        // The total is 0 for a SKU without receipts and for one whose receipts cost nothing; in
        // both cases the row's `uncost` is used.
        const int64_t total = found == receipts.end() ? 0 : onHandCostCents(onhand, found->second);
        // With a snapshot `uncost` is 0, so an unvalued row falls back to 0.00.
        const int64_t average =
            total > 0 ? (2 * total + onhand) / (2 * onhand) : cents(rows.get("uncost"));
        // The average is rounded half up to a whole cent: 4705 cents over 10 units is 470.5, and
        // (2 * 4705 + 10) / 20 gives 471.
        rows.replace("avg_ucost", amountOfCents(average));
    }
    working.clear();
    rows.goTop();
}

void inventory_cost_rep(core::Session& session) {
    InventoryCostScreen screen(session);
    session.screens().show(screen);
}

void registerInventoryCostModules(core::Modules& modules) {
    modules.add("inventory_cost_rep", [](core::Session& session, const std::vector<Value>&) {
        inventory_cost_rep(session);
    });
}

void registerInventoryCostLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kInventoryCostLayout);
    layout.title = {platform::TextLine{.text = "Inventory Cost Report"},
                    platform::TextLine{.compute = [](const platform::ReportValues& values) {
                        const auto found = values.find("inventory");
                        return found == values.end() ? std::string()
                                                     : platform::textOf(found->second);
                    }}};
    platform::ReportColumn extended;
    extended.caption = "Extended Cost";
    extended.width = 80;
    extended.format.decimals = 2;
    extended.expression = [](const platform::Record& row, const platform::ReportValues&) {
        // Multiplying the raw value by a whole count keeps its scale, so 10 units at 4.71 give
        // 47.10. The figure follows the rounded average, not the receipt total.
        return Value(platform::Decimal::fromRaw(platform::integerOf(row.get("onhand")) *
                                                platform::decimalOf(row.get("avg_ucost")).raw()));
    };
    extended.name = "extended";
    layout.columns = {column("SKU", "sku", 100), column("Description", "defaultdsc", 180),
                      column("On Hand", "onhand", 60), column("Avg Unit Cost", "avg_ucost", 70),
                      extended};
    // Totals find their columns by name, so `extended` here has to match the name given to the
    // computed column above.
    layout.totals = {{"onhand", platform::Aggregate::Sum}, {"extended", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
