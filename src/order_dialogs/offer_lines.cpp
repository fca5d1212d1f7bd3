/*
 * Adds an item to the order as a line and then lays an offer's terms over what the engine filled
 * in. The steps depend on their order: fill, overwrite, stock check, line total, list refresh.
 * They all work on the current row of the session's line table.
 */
#include "order_dialogs/offer_lines.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "inventory/sku_work_tables.h"
#include "order_entry/line_pricing.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using platform::Table;
using platform::Value;

bool addOfferLine(core::Session& session, order_entry::OrderState& order, std::string_view item,
                  const OfferTerms& terms) {
    // The code below writes to the line table's current row, so it relies on the fill leaving the
    // new line current.
    if (!order_entry::addFilledLine(session, order, item)) {
        return false;
    }
    Table& lines = order_entry::lineTable(session);
    std::vector<std::pair<std::string, Value>> fields;
    // A no-longer-available line keeps the fill's quantity and zero price.
    const bool noLongerAvailable = platform::rtrim(platform::textOf(lines.get("it_status"))) ==
                                   std::string(1, order_entry::kLineNoLongerAvailable);
    if (!noLongerAvailable) {
        const bool refund = order.code("odr_type") == order_entry::kRefundOrder;
        // A quantity of 0 counts as 1, and a refund turns a positive quantity negative: 0 becomes
        // -1 and 3 becomes -3, while -3 stays -3.
        const int64_t quantity = terms.quantity == 0 ? 1 : terms.quantity;
        fields.emplace_back("quanto", Value(refund && quantity > 0 ? -quantity : quantity));
        if (terms.price) {
            fields.emplace_back("it_unlist", Value(*terms.price));
        }
        // The dllrdisc flag is cleared together with the discount, so a flag left by the fill
        // cannot apply to a percent.
        if (terms.discountPercent) {
            fields.emplace_back("discount", Value(*terms.discountPercent));
            fields.emplace_back("dllrdisc", Value(false));
        }
    }
    if (!terms.description.empty()) {
        fields.emplace_back("desc", Value(terms.description));
    }
    if (!fields.empty()) {
        lines.replace(fields);
    }
    // The line entry's own stock check, its SKU in the SKU cursor as after a typed quantity.
    if (!noLongerAvailable &&
        inventory::SetSKUCursorByItem(session,
                                      {Value(platform::alltrim(platform::textOf(lines.get("item"))))})) {
        (void)order_entry::quantityCheckStock(session, order,
                                              platform::integerOf(lines.get("quanto")));
    }
    // Runs after the replace and the stock check, so the total is worked out from the line's final
    // quantity, price and discount.
    order_entry::Calc1ItemTotal(session, order);
    (void)order_entry::SelItemList(session, order);
    return true;
}

}  // namespace quorvane::order_dialogs
