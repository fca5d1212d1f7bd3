/*
 * Turns an order's lines and its stored back orders into one shipping charge, under the scheme
 * named in the data set's settings. CalcShippingTotal drives the work: it fixes the ship method
 * and catalog on the order, decides whether this order carries shipping at all, sums the lines,
 * then hands the sums to one of three charge functions. Those three take plain values rather than
 * an order, so they can be called without one, and each applies the refund sign itself as its last
 * step. Rounding and coupon terms come after them, in CalcShippingTotal. Lines of the order being
 * worked on come from the line table, those of its back orders from the stored items.
 */
#include "order_entry/order_shipping.h"

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "inventory/item_tables.h"
#include "order_entry/order_state.h"
#include "order_entry/stored_lookups.h"
#include "payments/payment_helpers.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "shipping/charge_bands.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Value;

namespace {

/// The merchandise value and the items' own shipping charges of a set of lines.
struct LineSums {
    Decimal merchandise;
    // Summed along with the merchandise on every pass, but only the "ITEM CHARGE" scheme reads it.
    Decimal itemCharge;
};

/// One active line: its extension, the order's gift-wrap charge once when the line is
/// wrapped (taken off on a refund), and its own shipping charge per unit.
void addLine(LineSums& sums, const OrderState& order, int64_t quanto, Decimal unlist,
             const Value& giftwrap, Decimal shpcost) {
    sums.merchandise += Decimal(quanto) * unlist;
    if (!platform::alltrim(platform::textOf(giftwrap)).empty()) {
        // The wrap charge is a flat amount per wrapped line, whatever its quantity: 3 units at
        // 10.00 with a wrap charge of 5.00 add 35.00, not 45.00. It is read from the order passed
        // in, also for lines of its back orders.
        const Decimal wrap = order.number("gftwrapchg");
        sums.merchandise += order.code("odr_type") == kRefundOrder ? -wrap : wrap;
    }
    sums.itemCharge += Decimal(quanto) * shpcost;
}

// Either mark is enough: the type or the status alone makes the order an empty parent.
bool isEmptyParent(const OrderState& order) {
    return order.code("odr_type") == kEmptyParent || order.code("odr_status") == kEmptyStatus;
}

/// The method number of a (1-based) row of the ship-method list; 0 beyond the list.
int64_t shipMethodAt(const core::Session& session, int64_t position) {
    const auto& rows = session.arrays.shiparr;
    // The position comes from a field of the order, so it is checked before it becomes a
    // zero-based index. A row without a second column also gives 0.
    if (position < 1 || position > static_cast<int64_t>(rows.size())) {
        return 0;
    }
    const std::vector<Value>& row = rows[static_cast<size_t>(position - 1)];
    return row.size() >= 2 ? platform::integerOf(row[1]) : 0;
}

/// The stored back orders of a main order, their active lines summed.
LineSums backOrderSums(core::Session& session, const OrderState& order, int64_t ordernum,
                       bool& found) {
    LineSums sums;
    // Tells whether a back order exists, not whether it has a value: one without active lines
    // still sets it while the sums stay zero. The caller relies on that difference.
    found = false;
    const auto backOrders = storedRows(
        session, "orders",
        {{"backodrnum", Value(ordernum)}, {"odr_type", Value(std::string(1, kBackOrder))}},
        {"ordernum"});
    for (const std::vector<Value>& backOrder : backOrders) {
        found = true;
        const auto lines =
            storedRows(session, "items", {{"ordernum", backOrder[0]}},
                       {"quanto", "it_unlist", "giftwrap", "it_shpcost", "it_status"});
        for (const std::vector<Value>& line : lines) {
            if (isActiveLine(platform::textOf(line[4]))) {
                addLine(sums, order, platform::integerOf(line[0]), platform::decimalOf(line[1]),
                        line[2], platform::decimalOf(line[3]));
            }
        }
    }
    return sums;
}

Decimal datasetsNumber(core::Session& session, std::string_view field) {
    return platform::decimalOf(config::rowValue(session, "datasets", field));
}

Decimal datacfgNumber(core::Session& session, std::string_view field) {
    return platform::decimalOf(config::rowValue(session, "datacfg", field));
}

}  // namespace

bool countedForShipping(core::Session& session, const std::string& item) {
    platform::Table* skus = inventory::itemMap(session);
    platform::Table* skumast = inventory::stockRecords(session);
    // Without either table no item counts, so the per-item part of the charge falls away and only
    // the per-order part is left.
    if (skus == nullptr || skumast == nullptr) {
        return false;
    }
    const auto map = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (map.empty()) {
        return false;
    }
    const auto stock = inventory::rowsByKey(*skumast, "sku", platform::textOf(map[0][0]),
                                            {"chgship", "giftctflag"}, 1);
    return !stock.empty() && platform::logicalOf(stock[0][0]) && !platform::logicalOf(stock[0][1]);
}

Decimal valueCharge(core::Session& session, int64_t catnum, Decimal value, int64_t shipvia,
                    bool overnight, std::string_view taxstate, bool refund,
                    bool flaggedPercentBands) {
    Decimal charge =
        shipping::shipZoneCharge(session, catnum, value, payments::GetSMType(session, shipvia),
                                 overnight, flaggedPercentBands)
            .charge;
    // Trimmed and upper-cased here as well, because callers may pass the state as stored.
    const std::string state = platform::upper(platform::alltrim(taxstate));
    if (state == "HI" || state == "PR" || state == "AK") {
        charge += datacfgNumber(session, "shpspecial");
    }
    return refund ? -charge : charge;
}

Decimal itemCountCharge(core::Session& session, std::string_view taxcountry,
                        std::string_view taxstate, int64_t units, bool refund) {
    const std::string country = platform::upper(platform::alltrim(taxcountry));
    const std::string state = platform::upper(platform::alltrim(taxstate));
    // An empty country counts as domestic whatever the state holds, and PR or VI counts as
    // domestic whatever the country holds.
    const bool domestic =
        country.empty() || country.starts_with("US") || state == "PR" || state == "VI";
    Decimal charge = datasetsNumber(session, domestic ? "usordchg" : "ordchg");
    if (units > 0) {
        charge += datasetsNumber(session, domestic ? "usitmchg" : "itmchg") * Decimal(units);
    }
    return refund ? -charge : charge;
}

Decimal itemChargeTotal(core::Session& session, int64_t custnum, Decimal itemCharges, bool refund) {
    // The size is taken first so that the residential charge adds to it. On a refund, item charges
    // of -12.00 with a residential charge of 3.00 become 12.00, then 15.00, and are returned as
    // -15.00; without this step the result would be 9.00.
    Decimal charge = refund ? itemCharges.abs() : itemCharges;
    const auto customer =
        storedRows(session, "cust", {{"custnum", Value(custnum)}}, {"business"}, 1);
    if (customer.empty() || !platform::logicalOf(customer[0][0])) {
        charge += datacfgNumber(session, "resid_chg");
    }
    return refund ? -charge : charge;
}

void CalcShippingTotal(core::Session& session, OrderState& order, Decimal& charge,
                       std::optional<int64_t> shipMethod) {
    const int64_t shipvia =
        shipMethod ? *shipMethod : shipMethodAt(session, order.whole("shipptr"));
    // Stored before any early return below, so the order has its ship method and a catalog number
    // even when nothing is charged.
    order.set("shipvia", Value(shipvia));
    if (order.whole("catnum") < 1) {
        order.set("catnum",
                  Value(platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"))));
    }

    const bool refund = order.code("odr_type") == kRefundOrder;
    const bool emptyParent = isEmptyParent(order);
    bool skipped = false;

    LineSums backOrders;
    if (order.code("odr_type") != kBackOrder && !emptyParent) {
        bool hasBackOrders = false;
        if (order.whole("ordernum") > 0) {
            backOrders = backOrderSums(session, order, order.whole("ordernum"), hasBackOrders);
        }
        // An order with stored back orders is never skipped here, even if none of its own lines
        // ship, since it carries their shipping too.
        if (!hasBackOrders) {
            // An order whose whole content goes to back orders is charged on the back order.
            // Lines without an item (the blank entry line) and lines no longer on the order
            // are no content.
            bool shipsSomething = false;
            platform::Table& lines = lineTable(session);
            // Puts the line table back on its row when the block ends; the loop may stop on any
            // line.
            platform::KeptPlace kept(lines);
            for (lines.goTop(); !lines.eof() && !shipsSomething; lines.skip()) {
                shipsSomething = isActiveLine(platform::textOf(lines.get("it_status"))) &&
                                 !platform::rtrim(platform::textOf(lines.get("item"))).empty() &&
                                 !platform::logicalOf(lines.get("backorderd"));
            }
            skipped = !shipsSomething;
        }
    } else if (order.whole("backodrnum") > 0) {
        // The main order carries the shipping of its back orders, unless it is an empty
        // parent whose content all went to them.
        const auto main = storedRows(
            session, "orders", {{"ordernum", Value(order.whole("backodrnum"))}}, {"odr_type"}, 1);
        // A back order whose main order is not found is charged itself, as no other order would
        // carry its shipping.
        skipped = !main.empty() &&
                  platform::rtrim(platform::textOf(main[0][0])) != std::string(1, kEmptyParent);
    }

    // Written on every path, so an earlier value does not linger when there are no back orders.
    order.set("bkodrsubtot", Value(backOrders.merchandise));
    if (skipped) {
        order.set("currsubtot", Value(Decimal()));
        charge = Decimal();
        return;
    }

    LineSums shown;
    {
        platform::Table& lines = lineTable(session);
        platform::KeptPlace kept(lines);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (isActiveLine(platform::textOf(lines.get("it_status")))) {
                addLine(shown, order, platform::integerOf(lines.get("quanto")),
                        platform::decimalOf(lines.get("it_unlist")), lines.get("giftwrap"),
                        platform::decimalOf(lines.get("it_shpcost")));
            }
        }
    }
    // The size is taken after the wrap charges were subtracted: -2 units at 10.00 with a wrap
    // charge of 5.00 sum to -25.00 and become 25.00. The bands are looked up with that, and
    // valueCharge makes the result negative.
    if (refund) {
        shown.merchandise = shown.merchandise.abs();
    }
    const Decimal bandValue = shown.merchandise + backOrders.merchandise;
    order.set("currsubtot", Value(bandValue));

    // Checked only now because an empty parent still needs its merchandise value in currsubtot.
    if (emptyParent) {
        order.set("shipping", Value(Decimal()));
        charge = Decimal();
        return;
    }

    const std::string taxstate = platform::upper(platform::alltrim(order.text("taxstate")));
    const std::string scheme =
        platform::upper(platform::alltrim(config::rowText(session, "datasets", "shipcharge")));
    if (scheme.empty() || scheme == "VALUE") {
        charge = valueCharge(session, order.whole("catnum"), bandValue, shipvia,
                             order.flag("overnight"), taxstate, refund);
    } else if (scheme == "ITEM COUNT") {
        int64_t count = 0;
        platform::Table& lines = lineTable(session);
        platform::KeptPlace kept(lines);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (isActiveLine(platform::textOf(lines.get("it_status"))) &&
                countedForShipping(session, platform::textOf(lines.get("item")))) {
                // Adds the line's quantity, so one line of 4 units counts as 4.
                count += platform::integerOf(lines.get("quanto"));
            }
        }
        charge = itemCountCharge(session, order.text("taxcountry"), taxstate, count, refund);
    } else if (scheme == "ITEM CHARGE") {
        charge = itemChargeTotal(session, order.whole("custnum"),
                                 shown.itemCharge + backOrders.itemCharge, refund);
    }
    // Applies to whichever scheme ran; under an unknown scheme it rounds the value the caller
    // passed in.
    charge = charge.round(2);

    if (order.flag("gl_min_purch")) {
        // A coupon's own shipping cost replaces the computed charge and wins over free shipping.
        // Free shipping applies only when that cost is zero or less.
        if (const Decimal cost = order.number("vn_coupon_ship_cost"); cost > Decimal()) {
            charge = cost;
        } else if (order.flag("vl_coupon_free_ship")) {
            charge = Decimal();
        }
    }
}

}  // namespace quorvane::order_entry
