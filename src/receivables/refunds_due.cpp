#include "receivables/refunds_due.h"

#include <memory>
#include <string>
#include <utility>

#include "core/work_selections.h"
#include "release/pending_orders.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::receivables {

using platform::FieldDef;
using platform::Table;
using platform::TableDef;
using platform::Value;

int64_t selectRefundsDue(core::Session& session) {
    session.closeArea(release::kSrchtemp);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");

    core::CustomerOrderColumns columns = core::customerOrderColumns(cust, orders);
    TableDef def{.name = std::string(release::kSrchtemp), .database = platform::DatabaseKind::Work};
    def.fields = std::move(columns.fields);
    def.fields.push_back(FieldDef{"selected", 'C', 3, 0});
    def.tags = {{"selected", "selected"}, {"paynum", "paynum"}, {"ordernum", "ordernum"}};

    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto p = [&payments](std::string_view field) {
        return core::columnOf(payments, "p", field);
    };
    const std::string select = "SELECT " + columns.select + ", ? FROM " + core::sqlSource(orders) +
                               " o JOIN " + core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " + o("custnum") +
                               " JOIN " + core::sqlSource(payments) + " p ON " + p("paynum") +
                               " = " + o("paynum") + " WHERE " + p("refunddue") + " = ? AND " +
                               o("odr_status") + " <> ? ORDER BY o._recno, c._recno, p._recno";
    Table& srchtemp = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
        {Value("Yes"), Value(true), Value("D")}, "ordernum");
    return srchtemp.count();
}

}  // namespace quorvane::receivables
