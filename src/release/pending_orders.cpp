/*
 * Fills two work tables one after the other: a SELECT over the stored orders, customers and
 * payments builds the pick list, and a second SELECT over that list gathers its distinct hold
 * codes. The second reads what the first wrote, so the two steps cannot change places. The field
 * list of the pick list and the SELECT that fills it are put together separately and must stay in
 * step.
 */
#include "release/pending_orders.h"

#include <memory>
#include <string>
#include <utility>

#include "core/work_selections.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::release {

using platform::FieldDef;
using platform::Table;
using platform::TableDef;
using platform::Value;

int64_t selectPendingOrders(core::Session& session) {
    session.closeArea(kSrchtemp);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");

    core::CustomerOrderColumns columns = core::customerOrderColumns(cust, orders);
    TableDef def{.name = std::string(kSrchtemp), .database = platform::DatabaseKind::Work};
    // Only `fields` is moved out of `columns`; its `select` text is still read below. The two
    // fields added next, `payothmop` and `selected`, are the last two expressions of the SELECT,
    // in that order.
    def.fields = std::move(columns.fields);
    def.fields.push_back(core::fieldOf(payments, "payothmop"));
    def.fields.push_back(FieldDef{"selected", 'C', 3, 0});
    def.tags = {{"ordernum", "ordernum"}};

    // The helpers name columns under the aliases `o` and `p` used in the SELECT. Its ? marks take
    // the listed values in order of appearance: two "N" defaults, "No", then the five filter
    // values. The inner join leaves out an order whose customer row is missing.
    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto p = [&payments](std::string_view field) {
        return core::columnOf(payments, "p", field);
    };
    // The first payment row of the order's number gives its second method of payment, as a
    // seek under `paynum` finds it; an order without one (or whose payment is gone) has "N".
    const std::string select =
        "SELECT " + columns.select + ", CASE WHEN " + o("paynum") + " > 0 THEN COALESCE((SELECT " +
        p("payothmop") + " FROM " + core::sqlSource(payments) + " p WHERE " + p("paynum") + " = " +
        o("paynum") + " ORDER BY p._recno " +
        platform::dialectFor(session.store().engine()).limit(1) + "), ?) ELSE ? END, ? FROM " +
        core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
        core::columnOf(cust, "c", "custnum") + " = " + o("custnum") + " WHERE " + o("completed") +
        " = ? AND " + o("pending") + " = ? AND " + o("odr_status") + " <> ? AND " +
        o("odr_status") + " <> ? AND " + o("odr_type") + " <> ? ORDER BY o._recno, c._recno";
    // Stored text carries no trailing blanks: "No " is kept as "No".
    Table& srchtemp = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
        {Value("N"), Value("N"), Value("No"), Value(false), Value(true), Value("D"), Value("E"),
         Value("E")},
        "ordernum");

    // Orders with the codes "", "PENDING" and "PENDING" give two rows here: "No Code" and
    // "PENDING".
    session.closeArea(kHoldCodes);
    const std::string holdcode = core::columnOf(srchtemp, "s", "holdcode");
    (void)core::selectIntoWorkTable(session, session.store().registry().layout(kHoldCodes),
                                    "SELECT DISTINCT CASE WHEN RTRIM(" + holdcode +
                                        ") = ? THEN ? ELSE " + holdcode + " END FROM " +
                                        core::sqlSource(srchtemp) + " s",
                                    {Value(""), Value(std::string(kNoCode))}, "holdcode");
    return srchtemp.count();
}

}  // namespace quorvane::release
