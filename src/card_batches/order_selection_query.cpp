/*
 * Turns the criteria in CardBatchState into one SELECT over orders and their customers, then runs
 * it and returns a row for each order found. The constructor composes the whole statement, so a
 * later change to the criteria does not reach an existing query; run() only binds and reads. The
 * two halves share one column order: the fields of the selection's layout, then the flags for rows
 * open in the order's last batch, then the parent's processor. A column added, dropped or moved in
 * build() needs the same change in run().
 */
#include "card_batches/order_selection_query.h"

#include "card_batches/batch_state.h"
#include "card_batches/order_selection.h"
#include "card_batches/payment_preferences.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "customers/tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::card_batches {

using platform::Date;
using platform::Table;
using platform::Value;

SelectionQuery::SelectionQuery(core::Session& session, Variant variant)
    : m_session(session), m_variant(variant) {
    build();
}

// The placeholders carry no names, so the n-th `?` of the finished text takes the n-th entry of
// m_params. Passing a fragment and its values in one call keeps the two in step.
void SelectionQuery::add(const std::string& text, std::initializer_list<Value> values) {
    m_sql += text;
    m_params.insert(m_params.end(), values.begin(), values.end());
}

void SelectionQuery::build() {
    const CardBatchState& state = cardBatchState(m_session);
    const bool wexmoor = m_variant == Variant::Wexmoor;
    const bool settlement = state.settlebatch;
    const auto kind = static_cast<OrderKind>(state.pickodrbtn);
    // True only in the standard variant, for returns only, with a processor that is not blank. It
    // adds two joins and one column but no condition: the parent's processor is handed to the
    // caller, which has to compare it.
    const bool byProcessor = !wexmoor && kind == OrderKind::ReturnsOnly &&
                             !platform::alltrim(state.vc_cc_processor).empty();
    const Date today = m_session.clock().today();
    const platform::Dialect& dialect = platform::dialectFor(m_session.store().engine());

    Table& orders = core::storedTable(m_session, "orders");
    Table& cust = core::storedTable(m_session, "cust");
    Table& ccbatch = core::storedTable(m_session, "ccbatch");
    Table& payments = core::storedTable(m_session, "payments");
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto p = [&payments](std::string_view f) { return core::columnOf(payments, "p", f); };
    const auto b = [&ccbatch](std::string_view f) { return core::columnOf(ccbatch, "b", f); };

    const platform::TableSchema& layout =
        m_session.store().registry().get(wexmoor ? kWexmoorSelectionLayout : kSelectionLayout);
    // Marks where the layout's columns end and the extra ones begin; run() starts reading the
    // extras at this index.
    m_fieldCount = static_cast<int>(layout.fields().size());
    const size_t custCount = customers::custFields().size();

    m_sql.clear();
    m_params.clear();
    add("SELECT ");
    // A settlement batch looks at whether each card part was settled, any other batch at whether
    // it was processed. These names feed prim_pay and sec_pay below.
    const std::string part1 = settlement ? "settled_1" : "process_1";
    const std::string part2 = settlement ? "settled_2" : "process_2";
    for (size_t i = 0; i < layout.fields().size(); ++i) {
        const std::string& name = layout.fields()[i].name;
        add(i == 0 ? "" : ", ");
        // The match is by position: the layout has to begin with the customer fields, and those
        // come from cust even if orders has a column of the same name.
        if (i < custCount) {
            add(core::columnOf(cust, "c", name));
        } else if (name == "selected" || name == "descline" || name == "ccprocess") {
            // These are filled in after the query. Binding an empty text for them keeps column i
            // of the result equal to field i of the layout.
            add("?", {Value(std::string())});
        } else if (name == "card_type") {
            add(o("cardtype"));
        } else if (name == "deposit") {
            // Alias p is joined for the Wexmoor variant only, so a standard layout cannot hold
            // this field or the two payment parts. COALESCE turns the NULL of an order without a
            // payment into false.
            add("COALESCE(" + p("deposit") + ", ?)", {Value(false)});
        } else if (name == "prim_pay" || name == "sec_pay") {
            const std::string& part = name == "prim_pay" ? part1 : part2;
            // True when the payment's method is "R" and the part's flag is set. With settled_1
            // true and settled_2 false in a settlement batch, prim_pay is true and sec_pay false;
            // without a payment both are false.
            add("(COALESCE(" + p("paymop") + ", ?) = ? AND COALESCE(" + p(part) + ", ?) = ?)",
                {Value(std::string()), Value("R"), Value(false), Value(true)});
        } else {
            // Any other layout field is looked up in orders under its own name, so a new field
            // needs a column there or a branch above.
            add(o(name));
        }
    }
    // What the drops after the statement read: the rows open in the order's last batch
    // (whole order, first card, second card) and the refund's parent processor.
    const std::string openRow = "(" + o("ccbatchnum") + " <> ? AND EXISTS (SELECT 1 FROM " +
                                core::sqlSource(ccbatch) + " b WHERE " + b("ordernum") + " = " +
                                o("ordernum") + " AND " + b("ccbatchnum") + " = " +
                                o("ccbatchnum") + " AND " + b("senttoicv") + " = ? AND " +
                                b("processed") + " = ? AND " + b("failed") + " = ?";
    // Four values for the four placeholders of openRow: the batch number that means no batch, then
    // sent, not processed and not failed.
    const std::initializer_list<Value> openValues = {Value(0), Value(true), Value(false),
                                                     Value(false)};
    // openRow leaves two parentheses open, the EXISTS and the outer one, so that the part test
    // below can be added inside the subquery. Each use has to close both.
    add(", " + openRow + "))", openValues);
    if (wexmoor) {
        add(", " + openRow + " AND " + b("subpaynum") + " = ?))",
            {Value(0), Value(true), Value(false), Value(false), Value(1)});
        add(", " + openRow + " AND " + b("subpaynum") + " = ?))",
            {Value(0), Value(true), Value(false), Value(false), Value(2)});
    }
    if (byProcessor) {
        add(", COALESCE(" + core::columnOf(payments, "pp", "ccprocess") + ", ?)",
            {Value(std::string())});
    } else {
        // Holds the place of the parent's processor, so run() finds a last text column whether or
        // not the joins were made.
        add(", ?", {Value(std::string())});
    }

    // The first row of a key, as a seek finds it.
    const auto firstOf = [](const Table& table, const std::string& alias, std::string_view field) {
        // Keeps the row with the lowest _recno among those sharing a key. If records 5 and 9 have
        // the same custnum, 9 is refused because 5 exists, and the order joins once; without this
        // it would appear twice in the batch.
        const std::string column = core::fieldOf(table, field).column();
        return " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(table) + " " + alias +
               "2 WHERE " + alias + "2." + column + " = " + alias + "." + column + " AND " + alias +
               "2._recno < " + alias + "._recno)";
    };
    // An inner join: an order whose custnum matches no customer is left out of the selection.
    add(" FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
        core::columnOf(cust, "c", "custnum") + " = " + o("custnum") +
        firstOf(cust, "c", "custnum"));
    if (wexmoor) {
        // The tests sit in the ON clause, not in WHERE, so an order with payment number 0 or a
        // missing payment stays in the result with NULL payment columns. In WHERE they would drop
        // it.
        add(" LEFT JOIN " + core::sqlSource(payments) + " p ON " + p("paynum") + " = " +
                o("paynum") + " AND " + o("paynum") + " <> ?" + firstOf(payments, "p", "paynum"),
            {Value(0)});
    }
    if (byProcessor) {
        // A refund leads to its parent order through backodrnum, and the parent's paynum leads to
        // the payment. Both are left joins, so a refund with a broken chain is still returned,
        // with an empty processor.
        add(" LEFT JOIN " + core::sqlSource(orders) + " par ON " +
            core::columnOf(orders, "par", "ordernum") + " = " + o("backodrnum") +
            firstOf(orders, "par", "ordernum"));
        add(" LEFT JOIN " + core::sqlSource(payments) + " pp ON " +
                core::columnOf(payments, "pp", "paynum") + " = " +
                core::columnOf(orders, "par", "paynum") + " AND " +
                core::columnOf(orders, "par", "paynum") + " <> ?" +
                firstOf(payments, "pp", "paynum"),
            {Value(0)});
    }

    // 1. Live, not an empty parent, not historical or completed.
    add(" WHERE " + o("odr_status") + " <> ? AND " + o("odr_status") + " <> ? AND " +
            o("odr_type") + " <> ? AND " + o("historical") + " = ? AND " + o("completed") + " = ?",
        {Value("D"), Value("E"), Value("E"), Value(false), Value(false)});
    // 2. The hold date has passed (the empty date is below every date).
    add(" AND " + o("holduntil") +
            (settingFlag(m_session, "switches", "act_hld_dt") ? " <= ?" : " < ?"),
        {Value(today)});
    // 3. Not pending.
    add(" AND " + o("pending") + " = ?", {Value(false)});
    // 4. Not a purchase order; cards, account and no method only when non-card orders are
    // kept out.
    if (!wexmoor) {
        add(" AND " + o("mop") + " <> ?", {Value("P")});
    }
    // Applies to both variants and is read from the settings row when the query is built, so a
    // change in the preferences counts from the next query on.
    if (settingFlag(m_session, "datacfg", "pbh_nocash")) {
        add(" AND " + o("mop") + " IN (?, ?, ?)", {Value("R"), Value("T"), Value(std::string())});
    }
    // 5. The order kind.
    switch (kind) {
        // AllOrders, or a number outside the four kinds, adds no condition here.
        case OrderKind::ExcludeReturns:
            add(" AND " + o("odr_type") + " <> ?", {Value("R")});
            break;
        case OrderKind::ZeroValueOnly:
            add(" AND (" + o("odr_type") + " = ? OR " + o("zerovalue") + " = ?)",
                {Value("Z"), Value(true)});
            break;
        case OrderKind::ReturnsOnly:
            add(" AND " + o("odr_type") + " = ?", {Value("R")});
            break;
        case OrderKind::AllOrders:
            break;
    }
    // 6. Not settled.
    if (!wexmoor) {
        add(" AND " + o("icvsettled") + " = ?", {Value(false)});
    }
    add(" AND " + o("settled") + " = ?", {Value(false)});
    if (!settlement) {
        // 7. A back order only once released; unprocessed only.
        add(" AND (" + o("odr_type") + " <> ? OR " + o("released") + " = ?)",
            {Value("B"), Value(true)});
        if (state.unprocessedonly) {
            add(" AND " + o("processed") + " = ?", {Value(false)});
        }
    } else if (kind == OrderKind::AllOrders || kind == OrderKind::ReturnsOnly) {
        // 8. Shipped, or a refund.
        add(" AND (" + o("fxshipdate") + " > ? OR " + o("odr_type") + " = ?)",
            {Value(Date()), Value("R")});
    } else {
        // Without returns in the chosen kind, the ship date alone decides. A zero-value order of
        // type "R" therefore needs a ship date here, while under AllOrders it would pass as a
        // refund.
        add(" AND " + o("fxshipdate") + " > ?", {Value(Date())});
    }
    // 9. Active customers.
    if (state.activeonly) {
        add(" AND " + core::columnOf(cust, "c", "active") + " = ?", {Value(true)});
    }
    // 10. The order-date range.
    if (state.usedaterange) {
        // Both ends are included: with the same begin and end date, the orders of that one day
        // pass.
        add(" AND " + o("odr_date") + " >= ? AND " + o("odr_date") + " <= ?",
            {Value(state.begdate), Value(state.enddate)});
    }
    // 11. Overnight, or a second-day ship method.
    if (state.overnightonly) {
        Table& shipmeth = core::storedTable(m_session, "shipmeth");
        // A subquery rather than a join, so an order cannot be repeated by several matching ship
        // methods.
        add(" AND (" + o("overnight") + " = ? OR EXISTS (SELECT 1 FROM " +
                core::sqlSource(shipmeth) + " sm WHERE " + core::columnOf(shipmeth, "sm", "smnum") +
                " = " + o("shipvia") + " AND " + core::columnOf(shipmeth, "sm", "smtype") +
                " = ?))",
            {Value(true), Value("S")});
    }
    // 12. A line whose item, trimmed, occurs in the item list (no empty item does).
    if (state.selitems) {
        Table& items = core::storedTable(m_session, "items");
        const std::string item = "TRIM(" + core::columnOf(items, "i", "item") + ")";
        // The values follow the text: the empty string, the item list, then 0. Blank items are
        // excluded first because an empty text counts as found in any text. EXISTS lets an order
        // with several matching lines appear once.
        add(" AND EXISTS (SELECT 1 FROM " + core::sqlSource(items) + " i WHERE " +
                core::columnOf(items, "i", "ordernum") + " = " + o("ordernum") + " AND " + item +
                " <> ? AND " + dialect.positionOf("?", item) + " > ?)",
            {Value(std::string()), Value(state.itemlist), Value(0)});
    }
    // 13. The source key, exactly.
    const std::string sourceKey = platform::alltrim(state.advertlist);
    // A ticked filter with a blank key is ignored instead of matching only orders without a source
    // key.
    if (state.usesourcekey && !sourceKey.empty()) {
        add(" AND TRIM(" + o("advert") + ") = ?", {Value(sourceKey)});
    }
    // Where only the first rows are selected, this order decides which ones. The record number
    // settles ties between equal order numbers, so the result is repeatable.
    add(" ORDER BY " + o("ordernum") + ", o._recno");
}

std::vector<SelectedOrder> SelectionQuery::run() {
    // The layout has to be the one build() used, or the columns would land in the wrong fields.
    const platform::TableSchema& layout = m_session.store().registry().get(
        m_variant == Variant::Wexmoor ? kWexmoorSelectionLayout : kSelectionLayout);
    Table& orders = core::storedTable(m_session, "orders");
    // The whole statement runs on the connection of the orders table, so the other tables it names
    // must be reachable from there.
    auto statement = orders.database().connection().prepare(m_sql);
    statement->bindAll(m_params);
    std::vector<SelectedOrder> found;
    const int extra = m_fieldCount;
    while (statement->step()) {
        SelectedOrder order{platform::Record(layout)};
        for (int i = 0; i < m_fieldCount; ++i) {
            const platform::FieldDef& field = layout.fields()[static_cast<size_t>(i)];
            order.row.setAt(i, statement->column(i, field.kind(), field.decimals));
        }
        int next = extra;
        // Each call moves on by one column, so the calls must follow the order in build(). With 40
        // layout fields, the first flag is column 40; the Wexmoor parts are 41 and 42 and the
        // processor 43, while in the standard variant the processor is 41.
        const auto flag = [&statement, &next] {
            return platform::logicalOf(statement->column(next++, platform::ValueKind::Logical));
        };
        order.openInEarlierBatch = flag();
        if (m_variant == Variant::Wexmoor) {
            order.openFirstPart = flag();
            order.openSecondPart = flag();
        }
        // Last column, so next is not advanced. Trailing blanks are cut to let the name be
        // compared as plain text.
        order.parentProcessor =
            platform::rtrim(statement->column(next, platform::ValueKind::Text).text());
        found.push_back(std::move(order));
    }
    return found;
}

}  // namespace quorvane::card_batches
