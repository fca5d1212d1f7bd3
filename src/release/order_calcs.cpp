/*
 * Recomputes an order's money from its lines in `itemtemp` and its header in `OrderState`: line
 * totals, subtotal, shipping, tax and grand total. Only `itemtotal` and fields of the order state
 * are written. The steps build on each other: `GetSalesTaxRate` supplies the state, country and
 * rate that shipping and tax read, `CalcItemTotals` fills the totals that `CalcSubTotal` and
 * `CalcTax` add up, and `CalcOdrTotal` works out shipping and tax but takes the subtotal as it
 * stands. Refunds run through the same steps with negative amounts.
 */
#include "release/order_calcs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "order_entry/order_shipping.h"
#include "order_entry/order_state.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::release::ordercalcs {

using order_entry::KeptLine;
using order_entry::OrderState;
using order_entry::storedRows;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

const Decimal kHundred(100);

Decimal number(const Table& lines, std::string_view field) {
    return platform::decimalOf(lines.get(field));
}

bool flag(const Table& lines, std::string_view field) {
    return platform::logicalOf(lines.get(field));
}

// A field holding nothing but blanks counts as empty, so a padded `giftwrap` is no wrap.
bool hasText(const Value& value) {
    return !platform::alltrim(platform::textOf(value)).empty();
}

bool active(const Table& lines) {
    return order_entry::isActiveLine(platform::textOf(lines.get("it_status")));
}

bool isRefund(const OrderState& order) {
    return order.code("odr_type") == order_entry::kRefundOrder;
}

/// Back-ordered lines count in the subtotal and the tax only on a back order.
bool counts(const Table& lines, const OrderState& order) {
    return active(lines) &&
           (!flag(lines, "backorderd") || order.code("odr_type") == order_entry::kBackOrder);
}

/// The merchandise of a set of lines and their own shipping charges.
struct LineSums {
    // Quantity times `it_unlist` plus gift wrap, without line discounts, so it can differ from the
    // sum of `itemtotal`. The VALUE scheme charges by it.
    Decimal merchandise;
    // Read only by the ITEM CHARGE scheme.
    Decimal itemCharge;
};

/// One active line: its extension, the order's gift-wrap charge once when the line is
/// wrapped (taken off on a refund), and its shipping charge per unit.
void addLine(LineSums& sums, const OrderState& order, Decimal quanto, Decimal unlist,
             const Value& giftwrap, Decimal shpcost) {
    // Two units at 10.00 with a 5.00 wrap add 25.00. On a refund, -2 units add -20.00 and the wrap
    // another -5.00, giving -25.00, the same size with the sign turned.
    sums.merchandise += quanto * unlist;
    if (hasText(giftwrap)) {
        const Decimal wrap = order.number("gftwrapchg");
        sums.merchandise += isRefund(order) ? -wrap : wrap;
    }
    sums.itemCharge += quanto * shpcost;
}

/// The active stored lines of the order's back orders (any state); `found` tells whether
/// the order has any.
LineSums backOrderSums(core::Session& session, const OrderState& order, bool& found) {
    LineSums sums;
    found = false;
    const int64_t ordernum = order.whole("ordernum");
    // An order without a number yet has no stored back orders, and searching for 0 could match
    // orders that have no parent.
    if (ordernum < 1) {
        return sums;
    }
    const auto backOrders =
        storedRows(session, "orders",
                   {{"backodrnum", Value(ordernum)},
                    {"odr_type", Value(std::string(1, order_entry::kBackOrder))}},
                   {"ordernum"});
    for (const std::vector<Value>& backOrder : backOrders) {
        // Set for the back order itself, before its lines are read, so one whose lines are all
        // inactive still counts as found.
        found = true;
        const auto lines =
            storedRows(session, "items", {{"ordernum", backOrder[0]}},
                       {"quanto", "it_unlist", "giftwrap", "it_shpcost", "it_status"});
        for (const std::vector<Value>& line : lines) {
            if (order_entry::isActiveLine(platform::textOf(line[4]))) {
                addLine(sums, order, platform::decimalOf(line[0]), platform::decimalOf(line[1]),
                        line[2], platform::decimalOf(line[3]));
            }
        }
    }
    return sums;
}

/// Whether the parent of a back order or emptied order pays its shipping: it exists and is
/// not an emptied order itself.
bool parentPays(core::Session& session, const OrderState& order) {
    if (order.whole("backodrnum") < 1) {
        return false;
    }
    const auto parent = storedRows(
        session, "orders", {{"ordernum", Value(order.whole("backodrnum"))}}, {"odr_type"}, 1);
    return !parent.empty() && platform::rtrim(platform::textOf(parent[0][0])) !=
                                  std::string(1, order_entry::kEmptyParent);
}

// Moves the table's cursor and does not put it back; the caller's `KeptLine` does that. Only
// `backorderd` is looked at, not the line's status.
bool anyLineShipsNow(Table& lines) {
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (!flag(lines, "backorderd")) {
            return true;
        }
    }
    return false;
}

std::string upperTrim(std::string_view text) {
    return platform::upper(platform::alltrim(text));
}

}  // namespace

// Works on the row the cursor stands on. An inactive line is left with whatever `itemtotal` it
// had, which is harmless to the sums because they skip such lines through `counts`.
void Calc1ItemTotal(core::Session& session, OrderState& order, Table& itemtemp) {
    KeptLine kept(session, itemtemp);
    if (itemtemp.eof() || !active(itemtemp)) {
        return;
    }
    const bool refund = isRefund(order);
    const Decimal base = number(itemtemp, "quanto") * number(itemtemp, "it_unlist");
    const Decimal discount = number(itemtemp, "discount");
    Decimal total;
    // With `dllrdisc` set the discount is an amount off the whole line, otherwise a percentage. An
    // amount must be added on a refund to shrink it: -20.00 with 5.00 off becomes -15.00. A
    // percentage takes its sign from the base: 10 percent of 19.99 rounds to 2.00 and leaves
    // 17.99, and -19.99 leaves -17.99.
    if (flag(itemtemp, "dllrdisc")) {
        total = refund ? base + discount : base - discount;
    } else {
        total = base - (base * discount / kHundred).round(2);
    }
    // Either the order type or the `zerovalue` flag keeps the wrap charge off the line.
    const bool zeroValue =
        order.code("odr_type") == order_entry::kZeroValueOrder || order.flag("zerovalue");
    if (hasText(itemtemp.get("giftwrap")) && flag(itemtemp, "gwcharge") && !zeroValue) {
        const Decimal wrap = order.number("gftwrapchg");
        total = refund ? total - wrap : total + wrap;
    }
    itemtemp.replace("itemtotal", Value(total.round(2)));
}

// Run this before `CalcSubTotal` and `CalcTax`, which read `itemtotal` and do not refresh it.
void CalcItemTotals(core::Session& session, OrderState& order, Table& itemtemp) {
    KeptLine kept(session, itemtemp);
    for (itemtemp.goTop(); !itemtemp.eof(); itemtemp.skip()) {
        Calc1ItemTotal(session, order, itemtemp);
    }
}

// A `share` other than zero replaces the order's `odr_disc`; zero leaves the existing discount in
// force. Lines of 30.00 and 20.00 with a share of 5.00 store a discount of 5.00 and a subtotal of
// 45.00. With no lines at all the subtotal is 0 and the share is not stored.
void CalcSubTotal(core::Session& session, OrderState& order, Table& itemtemp, Decimal share) {
    Decimal subtotal;
    bool anyLine = false;
    {
        KeptLine kept(session, itemtemp);
        const bool zeroValue = order.code("odr_type") == order_entry::kZeroValueOrder;
        for (itemtemp.goTop(); !itemtemp.eof(); itemtemp.skip()) {
            anyLine = true;
            if (!zeroValue && counts(itemtemp, order)) {
                subtotal += number(itemtemp, "itemtotal");
            }
        }
    }
    if (!anyLine) {
        order.set("subtotal", Value(Decimal()));
        return;
    }
    if (!share.isZero()) {
        order.set("odr_disc", Value(share));
    }
    order.set("subtotal", Value(subtotal - order.number("odr_disc")));
}

// `shipping` is both input and result: it comes in as the present charge and goes out unchanged in
// amount, apart from rounding, when the configured scheme is none of those handled here.
void CalcShippingTotal(core::Session& session, OrderState& order, Decimal& shipping,
                       Table& itemtemp) {
    KeptLine kept(session, itemtemp);
    const bool refund = isRefund(order);
    const char type = order.code("odr_type");

    LineSums linked;
    bool hasBackOrders = false;
    // An ordinary order is charged for its own lines together with those of its back orders, and a
    // back order or emptied order pays nothing while its parent pays, so the goods are not charged
    // twice. An ordinary order whose lines are all back-ordered, with no back order stored for it,
    // has nothing to ship and is charged 0.
    if (type != order_entry::kBackOrder && type != order_entry::kEmptyParent) {
        linked = backOrderSums(session, order, hasBackOrders);
        if (!hasBackOrders && !anyLineShipsNow(itemtemp)) {
            shipping = Decimal();
            return;
        }
    } else if (parentPays(session, order)) {
        shipping = Decimal();
        return;
    }

    LineSums own;
    for (itemtemp.goTop(); !itemtemp.eof(); itemtemp.skip()) {
        if (active(itemtemp)) {
            addLine(own, order, number(itemtemp, "quanto"), number(itemtemp, "it_unlist"),
                    itemtemp.get("giftwrap"), number(itemtemp, "it_shpcost"));
        }
    }
    // The order's own merchandise is negative on a refund. It is passed on as a size, and the
    // direction goes separately in `refund`.
    if (refund) {
        own.merchandise = own.merchandise.abs();
    }

    const std::string scheme = upperTrim(config::rowText(session, "datasets", "shipcharge"));
    // The default catalog is written to the order, not just used here, so later steps see it as
    // well.
    if (order.whole("catnum") < 1) {
        order.set("catnum",
                  Value(platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"))));
    }
    const std::string taxstate = upperTrim(order.text("taxstate"));

    Decimal charge;
    // A blank setting means the VALUE scheme. Case and surrounding blanks do not matter, as the
    // setting has been through `upperTrim`.
    if (scheme.empty() || scheme == "VALUE") {
        // Above the ceiling only the band starting a cent above it gives the percentage.
        charge = order_entry::valueCharge(
            session, order.whole("catnum"), own.merchandise + linked.merchandise,
            order.whole("shipvia"), order.flag("overnight"), taxstate, refund, false);
    } else if (scheme == "ITEM COUNT") {
        // Units of every line, whatever its state, are counted.
        int64_t units = 0;
        for (itemtemp.goTop(); !itemtemp.eof(); itemtemp.skip()) {
            if (order_entry::countedForShipping(session, platform::textOf(itemtemp.get("item")))) {
                units += platform::integerOf(itemtemp.get("quanto"));
            }
        }
        charge = order_entry::itemCountCharge(session, order.text("taxcountry"), taxstate, units,
                                              refund);
    } else if (scheme == "ITEM CHARGE") {
        charge = order_entry::itemChargeTotal(session, order.whole("custnum"),
                                              own.itemCharge + linked.itemCharge, refund);
    } else {
        charge = shipping;
    }
    shipping = charge.round(2);
}

// Needs `taxrate` and the line totals to be set already. Taxable lines of 50.00 with an order
// discount of 5.00 at a rate of 8 give 45.00 * 8 / 100 = 3.60. On a refund the taxable sum is
// negative, so the discount step is passed over and -50.00 gives -4.00. A rate of zero or less
// stores a tax of 0.
void CalcTax(core::Session& session, OrderState& order, Table& itemtemp) {
    const Decimal rate = order.number("taxrate");
    if (rate <= Decimal()) {
        order.set("tax", Value(Decimal()));
        return;
    }
    Decimal taxable;
    {
        KeptLine kept(session, itemtemp);
        for (itemtemp.goTop(); !itemtemp.eof(); itemtemp.skip()) {
            if (flag(itemtemp, "taxable") && counts(itemtemp, order)) {
                taxable += number(itemtemp, "itemtotal");
            }
        }
    }
    // A sale's discount lowers what is taxed, never below nothing.
    if (taxable > Decimal()) {
        taxable = std::max(taxable - order.number("odr_disc"), Decimal());
    }
    order.set("tax", Value((taxable * rate / kHundred).round(2)));
}

void CalcOdrTotal(core::Session& session, OrderState& order, Table& itemtemp) {
    const bool refund = isRefund(order);
    // Taking `abs` before negating makes this repeatable: a second run leaves the discount
    // negative and does not flip it back.
    if (refund) {
        order.set("odr_disc", Value(-order.number("odr_disc").abs()));
    }
    // With `noshpcost` set, the shipping on the order is kept and not recalculated; a refund only
    // has its sign forced negative. Otherwise the present charge is handed in, because an
    // unrecognised scheme returns it.
    if (order.flag("noshpcost")) {
        if (refund) {
            order.set("shipping", Value(-order.number("shipping").abs()));
        }
    } else {
        Decimal charge = order.number("shipping");
        CalcShippingTotal(session, order, charge, itemtemp);
        order.set("shipping", Value(charge));
    }
    // When this switch is off the tax is not recalculated, and the total below uses the tax
    // already on the order.
    if (config::rowLogical(session, "cfg", "includeshp")) {
        CalcTax(session, order, itemtemp);
    }
    order.set(
        "odr_total",
        Value(
            (order.number("subtotal") + order.number("tax") + order.number("shipping")).round(2)));
}

// The destination decides the tax. State and country come from the ship-to customer when there is
// one; if that number is unset or not found, the state is the order's own and the country the
// buyer's, or the order's if the buyer is not found either. Run it before `CalcOdrTotal`, whose
// shipping and tax steps read the three fields set here.
void GetSalesTaxRate(core::Session& session, OrderState& order) {
    std::string taxstate = order.text("state");
    std::string taxcountry = order.text("taxcountry");
    bool fromShipTo = false;
    if (order.whole("shiptocust") > 0) {
        const auto shipTo =
            storedRows(session, "cust", {{"custnum", Value(order.whole("shiptocust"))}},
                       {"state", "country"}, 1);
        if (!shipTo.empty()) {
            taxstate = platform::textOf(shipTo[0][0]);
            taxcountry = platform::textOf(shipTo[0][1]);
            fromShipTo = true;
        }
    }
    if (!fromShipTo) {
        const auto buyer = storedRows(session, "cust", {{"custnum", Value(order.whole("custnum"))}},
                                      {"country"}, 1);
        if (!buyer.empty()) {
            taxcountry = platform::textOf(buyer[0][0]);
        }
    }
    taxstate = upperTrim(taxstate);
    taxcountry = upperTrim(taxcountry);
    order.set("taxstate", Value(taxstate));
    order.set("taxcountry", Value(taxcountry));
    // The rate stays 0 when the state is blank or has no `salestax` row, and 0 is still stored, so
    // a rate from an earlier address does not linger. The lookup goes by state alone.
    Decimal rate;
    if (!taxstate.empty()) {
        const auto row =
            storedRows(session, "salestax", {{"txstate", Value(taxstate)}}, {"txrate"}, 1);
        if (!row.empty()) {
            rate = platform::decimalOf(row[0][0]);
        }
    }
    order.set("taxrate", Value(rate));
}

}  // namespace quorvane::release::ordercalcs
