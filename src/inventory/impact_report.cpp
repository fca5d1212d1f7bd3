/*
 * Builds and prints the inventory impact report: the stock movements of each SKU between two
 * dates, beside its snapshot counts on both dates. get_data has create_master_sku_table make the
 * master rows, then fills a details table with shipped lines, restocked refunds, kit components
 * and adjustments, signed as changes in stock. joinedRows pairs the two tables for the report
 * service. These work tables live in session areas under fixed names, so a new run closes the old
 * ones before it builds, and cleanup drops them at the end. InventoryImpactReport holds the
 * choices and starts the runs.
 */
#include "inventory/impact_report.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "inventory/item_tables.h"
#include "inventory/sku_list.h"
#include "core/modules.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::DateTime;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kApart = "_impact";
// The number of blanks snapshotCount pads with. The variance calculation in get_data trims them
// off again.
constexpr int kCountWidth = 10;

// The name is qualified with its database because one statement here can read data-set tables and
// work tables together.
std::string sourceOf(const Table& table) {
    return table.database().qualified(table.physicalName());
}

// The field must exist in the table's schema; the lookup result is used without a test.
std::string column(const Table& table, std::string_view field) {
    return table.schema().field(field)->column();
}

/// A SELECT list in the field order of a layout, each field from its expression.
std::string selectList(const platform::TableSchema& layout,
                       const std::map<std::string, std::string, std::less<>>& expressions) {
    // Every layout field needs an entry in the map, because `at` throws for a missing one. Since
    // the list follows the layout, the "?" marks inside the expressions also come in layout order,
    // and the values bound to them must follow that order.
    std::string list;
    for (const platform::FieldDef& field : layout.fields()) {
        list += (list.empty() ? "" : ", ") + expressions.at(field.name);
    }
    return list;
}

/// The data-set tables one run reads, apart from the work areas.
struct Sources {
    // The pointers own the tables, so these close when the function holding the Sources returns.
    // That is why get_data opens its own set after create_master_sku_table has finished with one.
    std::unique_ptr<Table> items, orders, payments, invadj, bom, itemlots, snapshot;
};

Sources openSources(Session& session) {
    Sources s;
    const auto open = [&](const char* name) {
        std::unique_ptr<Table> table = core::openDataSetApart(session, name, kApart);
        // One missing table ends the whole run with an exception; the tables opened before it are
        // released by their pointers.
        if (table == nullptr) {
            throw std::runtime_error(std::string("The table ") + name + " cannot be opened.");
        }
        return table;
    };
    s.items = open("items");
    s.orders = open("orders");
    s.payments = open("payments");
    s.invadj = open("invadj");
    s.bom = open("bom");
    s.itemlots = open("itemlots");
    s.snapshot = open("Inventory_SnapShot");
    return s;
}

// Turns a null table into an exception, so the callers can work with plain references.
Table& requiredItemTable(Table* table) {
    if (table == nullptr) {
        throw std::runtime_error("The item tables are not open.");
    }
    return *table;
}

/// The snapshot count of a day as the master table shows it: right-aligned in ten
/// characters (a trailing blank is not stored), or kImpactNoneAvail. A day without a date
/// finds no snapshot; the first snapshot of the day by its number is taken.
std::string snapshotCount(const Table& snapshot, const std::string& sku,
                          const std::string& limitOne) {
    const auto n = [&](std::string_view field) { return "n." + column(snapshot, field); };
    const std::string count = "CAST(" + n("onhand") + " AS TEXT)";
    // Ten blanks are put before the count and the text is read from position length + 1. For 25
    // that is position 3 of twelve characters, which leaves eight blanks and "25". The expression
    // holds three "?" marks, in this order: start of the day, start of the next day, and the text
    // shown when no count is found.
    return "COALESCE((SELECT substr('" + std::string(kCountWidth, ' ') + "' || " + count +
           ", length(" + count + ") + 1) FROM " + sourceOf(snapshot) + " n WHERE " + n("sku") +
           " = " + sku + " AND " + n("invshdate") + " >= ? AND " + n("invshdate") +
           " < ? ORDER BY " + n("invshnum") + ", n._recno " + limitOne + "), ?)";
}

/// The bounds of the snapshot times of a day: [day, next day); none for the empty date.
std::array<Value, 2> dayBounds(Date day) {
    // With equal bounds the test ">= x AND < x" can match no row, so an empty date needs no
    // separate SQL.
    if (day.isEmpty()) {
        return {Value(DateTime()), Value(DateTime())};
    }
    // For 5 March the bounds are 5 March 00:00 and 6 March 00:00, so a snapshot taken at 23:59 on
    // the 5th counts and one at midnight after it does not.
    return {Value(DateTime(day, 0, 0, 0)), Value(DateTime(day.addDays(1), 0, 0, 0))};
}

}  // namespace

int create_master_sku_table(Session& session, const ImpactChoices& choices) {
    // The old master table is closed before the new one is added under the same name. On a return
    // of -1 the area is therefore left closed, and the user has already seen a message.
    session.closeArea(kImpactMaster);
    Sources sources = openSources(session);
    Table& skumast = requiredItemTable(stockRecords(session));
    Table& skus = requiredItemTable(itemMap(session));
    Table* list =
        choices.reportOn == ImpactReportOn::FilteredRecords ? skutempTable(session) : nullptr;
    if (choices.reportOn == ImpactReportOn::FilteredRecords && list == nullptr) {
        session.ui().messblue(std::string(kImpactNoSkusText));
        return -1;
    }
    // Both sources are read under the alias "s", so the rest of the statement is the same for the
    // stock table and for the filtered list.
    const Table& from = list != nullptr ? *list : skumast;
    const std::string limitOne = from.database().connection().dialect().limit(1);

    auto layout = session.store().registry().layout(kImpactMaster);
    std::map<std::string, std::string, std::less<>> expressions;
    // Fields the source also has are copied as they are. The assignments below then replace or add
    // the calculated ones, so they must come after this loop.
    for (const platform::FieldDef& field : layout->fields()) {
        if (from.schema().field(field.name) != nullptr) {
            expressions[field.name] = "s." + column(from, field.name);
        }
    }
    const platform::FieldDef& lot = *layout->field("itemlot");
    const std::string sku = "s." + column(from, "sku");
    // A SKU can belong to several catalog items; the first by record number is shown, or an empty
    // text when there is none. As a subquery it cannot multiply the master rows, which a join
    // could.
    expressions["item"] = "COALESCE((SELECT k." + column(skus, "item") + " FROM " + sourceOf(skus) +
                          " k WHERE k." + column(skus, "sku") + " = " + sku +
                          " ORDER BY k._recno " + limitOne + "), '')";
    expressions["startonhan"] = snapshotCount(*sources.snapshot, sku, limitOne);
    expressions["startohdat"] = "?";
    expressions["endonhand"] = snapshotCount(*sources.snapshot, sku, limitOne);
    expressions["endohdate"] = "?";
    // The first lot by record number, cut to the width of the master field, or 'Unknown' for a SKU
    // without lots.
    expressions["itemlot"] = "COALESCE((SELECT substr(l." + column(*sources.itemlots, "il_lot") +
                             ", 1, " + std::to_string(lot.width) + ") FROM " +
                             sourceOf(*sources.itemlots) + " l WHERE l." +
                             column(*sources.itemlots, "il_item") + " = " + sku +
                             " ORDER BY l._recno " + limitOne + "), 'Unknown')";
    // Both stay 0 unless get_data is asked for variances only.
    expressions["impactttl"] = "0";
    expressions["variance"] = "0";

    std::string select = selectList(*layout, expressions);
    std::vector<Value> params;
    const auto [beginFrom, beginTo] = dayBounds(choices.begin);
    const auto [endFrom, endTo] = dayBounds(choices.end);
    // The values are gathered by walking the same layout that selectList walked, so they meet
    // their "?" marks even if the fields change places. A new expression with a "?" needs a branch
    // here as well.
    for (const platform::FieldDef& field : layout->fields()) {
        if (field.name == "startonhan") {
            params.insert(params.end(), {beginFrom, beginTo, Value(std::string(kImpactNoneAvail))});
        } else if (field.name == "startohdat") {
            params.emplace_back(choices.begin);
        } else if (field.name == "endonhand") {
            params.insert(params.end(), {endFrom, endTo, Value(std::string(kImpactNoneAvail))});
        } else if (field.name == "endohdate") {
            params.emplace_back(choices.end);
        }
    }
    std::string where;
    // Only active stock records are reported. A filtered list is taken as it stands, without this
    // test. The value goes last because the WHERE clause follows the SELECT list.
    if (list == nullptr) {
        where = " WHERE s." + column(from, "active") + " = ?";
        params.emplace_back(true);
    }
    select = "SELECT " + select + " FROM " + sourceOf(from) + " s" + where + " ORDER BY " + sku +
             ", s._recno";
    Table& master = session.addArea(
        platform::WorkTable::fromQuery(session.store().work(), layout, select, params));
    master.goTop();
    if (master.eof()) {
        session.closeArea(kImpactMaster);
        session.ui().messblue(std::string(kImpactNoSkusText));
        return -1;
    }
    return 0;
}

int get_data(Session& session, const ImpactChoices& choices) {
    // The message for an empty selection was already shown in there, so the caller only has to
    // stop.
    if (create_master_sku_table(session, choices) != 0) {
        return -1;
    }
    session.closeArea(kImpactDetails);
    Sources sources = openSources(session);
    Table& skumast = requiredItemTable(stockRecords(session));
    Table& skus = requiredItemTable(itemMap(session));
    Table& master = requiredItemTable(session.area(kImpactMaster));
    // The later updates and inserts run on the connection of the work table, which reads the
    // data-set tables by their qualified names.
    platform::Connection& connection = master.database().connection();
    auto layout = session.store().registry().layout(kImpactDetails);

    const auto i = [&](std::string_view f) { return "i." + column(*sources.items, f); };
    const auto o = [&](std::string_view f) { return "o." + column(*sources.orders, f); };
    const auto m = [&](std::string_view f) { return "m." + column(master, f); };
    const std::string masterSql = sourceOf(master);
    // Each item-to-SKU pair once, so a duplicated catalog row does not count a line twice.
    const std::string itemSkus = "(SELECT DISTINCT " + column(skus, "item") + " AS item, " +
                                 column(skus, "sku") + " AS sku FROM " + sourceOf(skus) + ")";
    const std::string lineJoins =
        " FROM " + sourceOf(*sources.items) + " i JOIN " + sourceOf(*sources.orders) + " o ON " +
        o("ordernum") + " = " + i("ordernum") + " JOIN " + itemSkus + " p ON p.item = " + i("item");
    // Lines with status 'D' or 'N' are left out of all three kinds of order rows below.
    const std::string lineStatus = i("it_status") + " <> 'D' AND " + i("it_status") + " <> 'N'";
    // The begin date is included and the end date is not: 1 March to 31 March takes shipments from
    // the 1st up to the 30th. The refunds and adjustments below use the same span.
    const std::string shipSpan = o("fxshipdate") + " >= ? AND " + o("fxshipdate") + " < ?";

    // Gives the expressions shared by the three order queries; only the quantity, the description
    // and the payment date differ. Item and order fields come from the line, SKU fields from the
    // master row, so a component row shows the component's own SKU and description.
    const auto lineRow = [&](const std::string& quantity, const std::string& desc,
                             const std::string& payprocdt) {
        return std::map<std::string, std::string, std::less<>>{
            {"item", i("item")},
            {"quanto", quantity},
            {"qty", quantity},
            {"odr_date", o("odr_date")},
            {"ordernum", o("ordernum")},
            {"odr_type", o("odr_type")},
            {"refrestock", i("refrestock")},
            {"transdate", o("fxshipdate")},
            {"sku", m("sku")},
            {"defaultdsc", m("defaultdsc")},
            {"setsku", m("setsku")},
            {"payprocdt", payprocdt},
            {"transdesc", desc},
            {"comments", o("odrstatus")},
        };
    };
    std::vector<Value> params;
    const Value begin(choices.begin);
    const Value end(choices.end);

    // Shipped order lines.
    std::string select = "SELECT " + selectList(*layout, lineRow(i("quanto"), "?", "?")) +
                         lineJoins + " JOIN " + masterSql + " m ON " + m("sku") +
                         " = p.sku WHERE " + o("odr_type") + " <> 'R' AND " + lineStatus + " AND " +
                         m("nonmerch") + " = ? AND " + shipSpan;
    // The first two values fill payprocdt and transdesc inside the SELECT list, which works only
    // while the layout has payprocdt before transdesc. The other three belong to the WHERE clause.
    params.insert(params.end(),
                  {Value(Date()), Value(std::string(" Order")), Value(false), begin, end});

    // Restocked refund lines, by the processed date of their payment.
    const std::string y = "(SELECT " + column(*sources.payments, "paynum") + " AS paynum, MIN(" +
                          column(*sources.payments, "payprocdt") + ") AS payprocdt FROM " +
                          sourceOf(*sources.payments) + " GROUP BY " +
                          column(*sources.payments, "paynum") + ")";
    select += " UNION ALL SELECT " + selectList(*layout, lineRow(i("quanto"), "?", "y.payprocdt")) +
              lineJoins + " JOIN " + masterSql + " m ON " + m("sku") + " = p.sku JOIN " + y +
              " y ON y.paynum = " + o("paynum") + " WHERE " + o("odr_type") + " = 'R' AND " +
              i("refrestock") + " = ? AND " + lineStatus + " AND " + m("nonmerch") +
              " = ? AND y.payprocdt >= ? AND y.payprocdt < ?";
    // Only one value for the SELECT list here, as payprocdt comes from the payment and not from a
    // "?". The values are appended in the order of the UNION parts.
    params.insert(params.end(),
                  {Value(std::string(" Return Order")), Value(true), Value(false), begin, end});

    // The components of shipped kit lines that are reported; the kit's own stock record
    // decides whether it is merchandise.
    const auto b = [&](std::string_view f) { return "b." + column(*sources.bom, f); };
    // Quantity for one kit times kits on the line: 2 of a component in a kit ordered 3 times gives
    // 6, which the sign change further down makes -6.
    const std::string componentQty = "CAST(" + b("qty") + " * " + i("quanto") + " AS BIGINT)";
    select += " UNION ALL SELECT " + selectList(*layout, lineRow(componentQty, "?", "?")) +
              lineJoins + " JOIN " + sourceOf(skumast) + " k ON k." + column(skumast, "sku") +
              " = p.sku JOIN " + sourceOf(*sources.bom) + " b ON " + b("parentsku") +
              " = p.sku JOIN " + masterSql + " m ON " + m("sku") + " = " + b("compsku") +
              " WHERE " + o("odr_type") + " <> 'R' AND " + lineStatus + " AND k." +
              column(skumast, "nonmerch") + " = ? AND " + shipSpan;
    params.insert(params.end(), {Value(Date()), Value(std::string(" Order-(Component SKU)")),
                                 Value(false), begin, end});

    // The rows are copied into the work table here, so the later change of the master descriptions
    // does not reach them.
    Table& details = session.addArea(
        platform::WorkTable::fromQuery(session.store().work(), layout, select, params));
    const std::string detailsSql = sourceOf(details);
    const auto d = [&](std::string_view f) { return column(details, f); };

    // Kits are described as such in the master table; the line rows keep the plain text.
    const platform::FieldDef& dsc = *master.schema().field("defaultdsc");
    {
        // The prefixed description is cut to the field width, so a long one loses its end and not
        // the prefix.
        auto update = connection.prepare(
            "UPDATE " + masterSql + " SET " + column(master, "defaultdsc") + " = substr(? || " +
            column(master, "defaultdsc") + ", 1, " + std::to_string(dsc.width) + ") WHERE " +
            column(master, "setsku") + " = ?");
        update->bindAll({Value(std::string(kImpactKitPrefix)), Value(true)});
        (void)update->step();
        master.database().reindex(master.schema());
    }
    // Removes order rows of kit SKUs only, because the adjustments are not inserted yet;
    // adjustments of kits therefore stay in the report.
    if (choices.noKitParents) {
        auto remove =
            connection.prepare("DELETE FROM " + detailsSql + " WHERE " + d("setsku") + " = ?");
        remove->bindAll({Value(true)});
        (void)remove->step();
    }
    // A shipped quantity of 3 becomes a stock change of -3. This must run before the adjustments
    // are inserted, since they already carry their final sign and would be reversed. `quanto`
    // keeps the quantity as it was on the line.
    connection.exec("UPDATE " + detailsSql + " SET " + d("qty") + " = -" + d("qty"));

    // Applied adjustments (never those of type 6, on order).
    const auto a = [&](std::string_view f) { return "a." + column(*sources.invadj, f); };
    const std::string type = a("transtype");
    // Types 2 and 4 take stock away, so a return to vendor of 5 is stored as -5, while a receipt
    // of 5 stays 5. Fields that exist only on orders get 0, empty text or empty values.
    const std::map<std::string, std::string, std::less<>> adjustment = {
        {"item", m("item")},
        {"quanto", "0"},
        {"qty", "CASE WHEN " + type + " = 2 OR " + type + " = 4 THEN -" + a("qty") + " ELSE " +
                    a("qty") + " END"},
        {"odr_date", "?"},
        {"ordernum", "0"},
        {"odr_type", "''"},
        {"refrestock", "?"},
        {"transdate", a("datedone")},
        {"sku", m("sku")},
        {"defaultdsc", m("defaultdsc")},
        {"setsku", m("setsku")},
        {"payprocdt", "?"},
        {"transdesc", "CASE " + type + " WHEN 1 THEN ? WHEN 2 THEN ? WHEN 3 THEN ? WHEN 4 THEN ? " +
                          "WHEN 5 THEN ? WHEN 7 THEN ? ELSE ? END"},
        {"comments", a("comments")},
    };
    // The insert names its columns in layout order, the same order selectList uses, so each
    // expression lands in its own field.
    std::string columns;
    for (const platform::FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    auto adjustments = connection.prepare(
        "INSERT INTO " + detailsSql + " (" + columns + ") SELECT " +
        selectList(*layout, adjustment) + " FROM " + sourceOf(*sources.invadj) + " a JOIN " +
        masterSql + " m ON " + m("sku") + " = " + a("sku") + " WHERE " + type + " <> 6 AND " +
        a("datedone") + " >= ? AND " + a("datedone") + " < ?");
    // The values follow the "?" marks in layout order: odr_date, refrestock, payprocdt, the six
    // texts of the known types with the text for other types after them, and finally the span. If
    // these fields change places in the layout, this list must change too.
    adjustments->bindAll({Value(Date()), Value(false), Value(Date()), Value("Receipt"),
                          Value("Return to Vendor"), Value("Transfer In"), Value("Transfer Out"),
                          Value("Mark \"Out of Stock\""), Value("Physical Inventory"),
                          Value(" Unknown "), begin, end});
    (void)adjustments->step();

    if (choices.onlyVariances) {
        // A snapshot text that says no count is available counts as 0; otherwise the padding is
        // trimmed and the rest read as a number. {0} stands for the column name, which number()
        // fills in at both places.
        const std::string counted = "CASE WHEN {0} = ? THEN 0 ELSE CAST(TRIM({0}) AS BIGINT) END";
        const auto number = [&](std::string_view field) {
            std::string text = counted;
            const std::string name = column(master, field);
            for (std::string::size_type at = text.find("{0}"); at != std::string::npos;
                 at = text.find("{0}", at)) {
                text.replace(at, 3, name);
            }
            return text;
        };
        // The total has to be stored first, because the next statement reads impactttl. A SKU
        // without details gets 0 and not null, which would make its variance null.
        auto total = connection.prepare(
            "UPDATE " + masterSql + " SET " + column(master, "impactttl") +
            " = COALESCE((SELECT SUM(x." + d("qty") + ") FROM " + detailsSql + " x WHERE x." +
            d("sku") + " = " + masterSql + "." + column(master, "sku") + "), 0)");
        (void)total->step();
        // Start count plus movements minus end count: 10 at the start, -3 moved and 6 at the end
        // give 10 - 3 - 6 = 1. It is 0 when the movements explain the end count.
        auto variance =
            connection.prepare("UPDATE " + masterSql + " SET " + column(master, "variance") +
                               " = " + number("startonhan") + " + " + column(master, "impactttl") +
                               " - " + number("endonhand"));
        variance->bindAll(
            {Value(std::string(kImpactNoneAvail)), Value(std::string(kImpactNoneAvail))});
        (void)variance->step();
    }
    if (!choices.showComments) {
        connection.exec("UPDATE " + detailsSql + " SET " + d("comments") + " = ''");
    }
    master.goTop();
    details.goTop();
    return 0;
}

void cleanup(Session& session) {
    session.closeArea(kImpactRows);
    session.closeArea(kImpactDetails);
    session.closeArea(kImpactMaster);
    // Leaves the filtered SKU list as the selected area.
    session.select(kSkuTemp);
}

namespace {

/// The printed rows: each details row beside the fields of its SKU's master row that the
/// details table lacks, in SKU then description order, only SKUs with a variance when the
/// variance is asked for.
Table& joinedRows(Session& session, const ImpactChoices& choices) {
    // Both areas are used below without a null test, so get_data must have succeeded before this
    // is called.
    session.closeArea(kImpactRows);
    Table& master = *session.area(kImpactMaster);
    Table& details = *session.area(kImpactDetails);
    platform::TableDef def{.name = std::string(kImpactRows),
                           .database = platform::DatabaseKind::Work};
    std::string select;
    // The field definitions and the SELECT list grow together in these two loops, so column n of
    // the query always belongs to field n of the new table. A field found in both tables is taken
    // from the details.
    for (const platform::FieldDef& field : details.schema().fields()) {
        def.fields.push_back(field);
        select += (select.empty() ? "d." : ", d.") + field.column();
    }
    for (const platform::FieldDef& field : master.schema().fields()) {
        if (details.schema().field(field.name) == nullptr) {
            def.fields.push_back(field);
            select += ", m." + field.column();
        }
    }
    std::vector<Value> params;
    std::string where;
    if (choices.onlyVariances) {
        where = " WHERE m." + column(master, "variance") + " <> ?";
        params.emplace_back(int64_t{0});
    }
    select = "SELECT " + select + " FROM " + sourceOf(details) + " d JOIN " + sourceOf(master) +
             " m ON m." + column(master, "sku") + " = d." + column(details, "sku") + where +
             " ORDER BY d." + column(details, "sku") + ", d." + column(details, "transdesc") +
             ", d." + column(details, "ordernum") + ", d._recno";
    Table& rows = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        select, params));
    rows.goTop();
    return rows;
}

}  // namespace

// --- the screen ---------------------------------------------------------------------------

InventoryImpactReport::InventoryImpactReport(Session& session, Date begin, Date end)
    : m_session(session) {
    // Each empty date is replaced on its own, so a given begin date is kept when only the end is
    // missing.
    const Date today = session.clock().today();
    m_choices.begin = begin.isEmpty() ? today : begin;
    m_choices.end = end.isEmpty() ? today : end;
}

namespace {

std::string weekday(Date date) {
    static constexpr std::array<const char*, 7> kNames = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // dayOfWeek counts from 1 for Sunday, so Sunday reads index 0 and Saturday index 6. An empty
    // date has no weekday and gives an empty text.
    return date.isEmpty() ? std::string() : kNames[static_cast<size_t>(date.dayOfWeek() - 1)];
}

}  // namespace

std::string InventoryImpactReport::beginWeekday() const {
    return weekday(m_choices.begin);
}
std::string InventoryImpactReport::endWeekday() const {
    return weekday(m_choices.end);
}

void InventoryImpactReport::chooseRange(core::ReportRange range) {
    m_range = range;
    // The dates now on the screen go in along with the range, and the result replaces them both.
    const core::DateRange dates = core::reportRange(range, m_session.clock().today(),
                                                    {m_choices.begin, m_choices.end}, Date());
    m_choices.begin = dates.begin;
    m_choices.end = dates.end;
}

void InventoryImpactReport::setBegin(Date date) {
    m_choices.begin = date;
    // A date set by hand no longer matches a named range, so the choice moves to Custom.
    m_range = core::ReportRange::Custom;
}

void InventoryImpactReport::setEnd(Date date) {
    m_choices.end = date;
    m_range = core::ReportRange::Custom;
}

void InventoryImpactReport::pickBegin() {
    guarded([&] {
        // The picker gets the stored date itself and can change it in place. The range becomes
        // Custom once it returns.
        core::dateselt(m_session, m_choices.begin);
        m_range = core::ReportRange::Custom;
    });
}

void InventoryImpactReport::pickEnd() {
    guarded([&] {
        core::dateselt(m_session, m_choices.end);
        m_range = core::ReportRange::Custom;
    });
}

void InventoryImpactReport::print() {
    guarded([&] { run(true); });
}

void InventoryImpactReport::preview() {
    guarded([&] { run(false); });
}

void InventoryImpactReport::run(bool toPrinter) {
    if (get_data(m_session, m_choices) != 0) {
        return;
    }
    Table* details = m_session.area(kImpactDetails);
    // The move to the first row comes first, so that eof here means an empty table and not a
    // position left at the end.
    if (details == nullptr || (details->goTop(), details->eof())) {
        m_session.ui().message(std::string(kImpactNoDataText));
        return;
    }
    Table& rows = joinedRows(m_session, m_choices);
    platform::ReportService* reports = m_session.context().reports();
    // Without a report service the run ends with no message; the work tables stay open until
    // cleanup.
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = std::string(kImpactLayout);
    // The request only points at the rows, which the session area owns, so the area must stay open
    // while the report runs.
    request.rows = &rows;
    request.output = toPrinter ? platform::ReportRequest::Output::PrintDialog
                               : platform::ReportRequest::Output::PreviewPrintDialog;
    request.values["begdate"] = Value(m_choices.begin);
    request.values["enddate"] = Value(m_choices.end);
    request.values["report_on"] = Value(std::string(
        m_choices.reportOn == ImpactReportOn::AllRecords ? "All Records" : "Filtered Records"));
    (void)reports->run(request);
}

void InventoryImpactReport::exit() {
    guarded([&] {
        cleanup(m_session);
        close();
    });
}

void inventory_impact_report(Session& session, Date begin, Date end) {
    InventoryImpactReport screen(session, begin, end);
    session.screens().show(screen);
    // Repeats what exit does, so the work tables are also dropped when the screen was closed in
    // another way.
    cleanup(session);
}

void registerImpactReportModules(core::Modules& modules) {
    modules.add(
        "inventory_impact_report", [](Session& session, const std::vector<Value>& arguments) {
            // A missing argument, or one that is not a date, becomes the empty date, which the
            // screen's constructor turns into today.
            const auto dateOf = [&](size_t n) {
                return arguments.size() > n && arguments[n].isDate() ? arguments[n].date() : Date();
            };
            inventory_impact_report(session, dateOf(0), dateOf(1));
        });
}

}  // namespace quorvane::inventory
