#include "order_entry/order_totals.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_shipping.h"
#include "order_entry/order_state.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

const Decimal kHundred(100);

Decimal numberField(const Table& table, std::string_view field) {
    return platform::decimalOf(table.get(field));
}

bool flagField(const Table& table, std::string_view field) {
    return platform::logicalOf(table.get(field));
}

std::string textField(const Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

bool activeLine(const Table& lines) {
    return isActiveLine(platform::textOf(lines.get("it_status")));
}

Decimal cents(Decimal amount) {
    return amount.round(2);
}

bool isRefund(const OrderState& order) {
    return order.code("odr_type") == kRefundOrder;
}

/// Whether a back-ordered line counts in this order's subtotal, weight and taxable sum:
/// only on a back order, where the line is the reason the order exists.
bool linePending(const Table& lines, const OrderState& order) {
    return flagField(lines, "backorderd") && order.code("odr_type") != kBackOrder;
}

/// The `itemtotal` of the current line by the order's terms.
Decimal lineTotal(const Table& lines, const OrderState& order) {
    const bool refund = isRefund(order);
    const Decimal extension = numberField(lines, "quanto") * numberField(lines, "it_unlist");
    const Decimal discount = numberField(lines, "discount");
    Decimal total = extension;
    if (flagField(lines, "dllrdisc")) {
        total = refund ? extension + discount : extension - discount;
    } else {
        total = extension - cents(extension * discount / kHundred);
    }
    const bool zeroValue = order.code("odr_type") == kZeroValueOrder || order.flag("zerovalue");
    if (!textField(lines, "giftwrap").empty() && !zeroValue && flagField(lines, "gwcharge")) {
        const Decimal charge = order.number("gftwrapchg");
        total = refund ? total - charge : total + charge;
    }
    return cents(total);
}

/// Writes the current line's total when the line is active and its total changed.
void storeLineTotal(Table& lines, const OrderState& order) {
    if (!activeLine(lines)) {
        return;
    }
    const Decimal total = lineTotal(lines, order);
    if (numberField(lines, "itemtotal") != total) {
        lines.replace("itemtotal", Value(total));
    }
}

/// Gives the gift-wrap charge of `letter` to the first line of that letter in display
/// order and takes it from every other line of the letter.
void moveWrapCharge(Table& lines, const std::string& letter) {
    (void)lines.setOrder("disporder");
    bool given = false;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (textField(lines, "giftwrap") != letter) {
            continue;
        }
        const bool carries = !given;
        given = true;
        if (flagField(lines, "gwcharge") != carries) {
            lines.replace("gwcharge", Value(carries));
        }
    }
}

/// The 1-based row of the session's ship-method list that holds a method; 0 for none.
int64_t shipListRow(core::Session& session, int64_t smnum) {
    const auto& rows = session.arrays.shiparr;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() >= 2 && rows[i][1].isNumeric() &&
            platform::decimalOf(rows[i][1]) == Decimal(smnum)) {
            return static_cast<int64_t>(i) + 1;
        }
    }
    return 0;
}

/// The first `shipmeth` row in table order whose weight range holds the weight; 0 for none.
int64_t shipMethodForWeight(core::Session& session, Decimal weight) {
    std::unique_ptr<Table> shipmeth = core::openDataSetApart(session, "shipmeth", "_bywt");
    if (shipmeth == nullptr) {
        return 0;
    }
    for (shipmeth->goTop(); !shipmeth->eof(); shipmeth->skip()) {
        if (numberField(*shipmeth, "wt_oz_min") <= weight &&
            weight <= numberField(*shipmeth, "wt_oz_max")) {
            return platform::integerOf(shipmeth->get("smnum"));
        }
    }
    return 0;
}

/// Quantity × price over the active stored lines of one order.
Decimal storedListValue(Table& items, int64_t ordernum) {
    Decimal sum;
    if (!items.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return sum;
    }
    for (; !items.eof() && platform::integerOf(items.get("ordernum")) == ordernum; items.skip()) {
        if (isActiveLine(platform::textOf(items.get("it_status")))) {
            sum += numberField(items, "quanto") * numberField(items, "it_unlist");
        }
    }
    return sum;
}

/// Whether the coupon's dollar discount takes part in this order's discount: a standard
/// order under a coupon with a dollar amount and no percent order discount.
bool couponDiscountInForce(const OrderState& order) {
    return order.code("odr_type") == kStandardOrder &&
           order.number("vn_coupon_item_disc_dllr") > Decimal() &&
           order.number("odr_prdisc").isZero();
}

}  // namespace

void Calc1ItemTotal(core::Session& session, OrderState& order) {
    if (order.flag("icvsettled")) {
        return;
    }
    KeptLine kept(session);
    Table& lines = kept.lines();
    if (!lines.eof()) {
        storeLineTotal(lines, order);
    }
}

void CalcItemTotals(core::Session& session, OrderState& order) {
    if (order.flag("icvsettled")) {
        return;
    }
    KeptLine kept(session);
    Table& lines = kept.lines();
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        storeLineTotal(lines, order);
    }
}

void CalcSubTotal(core::Session& session, OrderState& order) {
    if (order.flag("icvsettled") || order.code("odr_status") == kCancelled) {
        return;
    }
    Decimal subtotal;
    Decimal weight;
    Decimal fullSum;
    bool anyLine = false;
    {
        KeptLine kept(session);
        Table& lines = kept.lines();
        const bool zeroValue = order.code("odr_type") == kZeroValueOrder;
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            anyLine = true;
            if (!activeLine(lines)) {
                continue;
            }
            const Decimal total = numberField(lines, "itemtotal");
            fullSum += total;
            if (!linePending(lines, order) && !zeroValue) {
                subtotal += total;
                weight += numberField(lines, "quanto").abs() * numberField(lines, "it_weight");
            }
        }
    }
    if (!anyLine) {
        order.set("subtotal", Value(Decimal()));
        order.set("odr_weight", Value(Decimal()));
        return;
    }

    Get_Item_Totals_From_Related_Orders(session, order, order.whole("ordernum"));

    if (config::rowLogical(session, "datacfg", "set_sv_wt") && !order.flag("skipsvbywt")) {
        const int64_t method = shipMethodForWeight(session, weight);
        order.set("shipvia", Value(method));
        order.set("shipptr", Value(shipListRow(session, method)));
    }

    const Decimal percent = order.number("odr_prdisc");
    const Decimal applied = order.number("vn_coupon_disc_applied");
    if (!percent.isZero()) {
        order.set("odr_disc", Value(cents(fullSum * percent / kHundred)));
        order.set("vn_coupon_disc_applied", Value(Decimal()));
    } else if (couponDiscountInForce(order)) {
        // While the coupon is in force the order's dollar discount is the coupon's, never
        // more than the merchandise it is taken from.
        Decimal amount;
        if (order.flag("gl_min_purch")) {
            amount =
                std::min(order.number("vn_coupon_item_disc_dllr"), std::max(subtotal, Decimal()));
        }
        order.set("odr_disc", Value(amount));
        order.set("vn_coupon_disc_applied", Value(amount));
    } else if (!applied.isZero()) {
        // The coupon is gone: its amount goes with it, unless the discount was keyed anew.
        if (order.number("odr_disc") == applied) {
            order.set("odr_disc", Value(Decimal()));
        }
        order.set("vn_coupon_disc_applied", Value(Decimal()));
    }

    order.set("subtotal", Value(subtotal - order.number("odr_disc")));
    order.set("odr_weight", Value(weight));
}

void CalcTax(core::Session& session, OrderState& order) {
    if (order.flag("notaxcalc") || order.flag("icvsettled")) {
        return;
    }
    const Decimal rate = order.number("taxrate");
    if (rate <= Decimal()) {
        order.set("tax", Value(Decimal()));
        return;
    }
    Decimal taxable;
    {
        KeptLine kept(session);
        Table& lines = kept.lines();
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (activeLine(lines) && flagField(lines, "taxable") && !linePending(lines, order)) {
                taxable += numberField(lines, "itemtotal");
            }
        }
    }
    // The order's discount reduces what is taxed on a refund as on a sale (a refund's
    // discount is negative), but never past 0: a sale is not taxed below nothing, nor a
    // refund above.
    if (taxable > Decimal()) {
        taxable = std::max(taxable - order.number("odr_disc"), Decimal());
    } else if (taxable < Decimal()) {
        taxable = std::min(taxable - order.number("odr_disc"), Decimal());
    }
    if (config::rowLogical(session, "cfg", "includeshp")) {
        taxable += order.number("shipping");
    }
    order.set("subtaxable", Value(taxable));
    order.set("tax", Value(cents(taxable * rate / kHundred)));
}

void CalcOdrTotal(core::Session& session, OrderState& order) {
    if (order.flag("settled")) {
        session.ui().message("Order has been settled - total cannot be changed.");
        return;
    }
    if (order.flag("noshpcost")) {
        if (isRefund(order)) {
            order.set("shipping", Value(-order.number("shipping").abs()));
        }
    } else {
        Decimal charge = order.number("shipping");
        {
            KeptLine kept(session);
            CalcShippingTotal(session, order, charge);
        }
        order.set("shipping", Value(cents(charge)));
    }
    if (config::rowLogical(session, "cfg", "includeshp")) {
        CalcTax(session, order);
    }
    order.set("odr_total", Value(cents(order.number("subtotal") + order.number("tax") +
                                       order.number("shipping"))));
}

void ReCalcTotals(core::Session& session, OrderState& order) {
    CalcItemTotals(session, order);
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
}

void setgwchargeflag(core::Session& session, OrderState& order) {
    KeptLine kept(session);
    Table& lines = kept.lines();
    if (lines.eof()) {
        return;
    }
    const std::string letter = textField(lines, "giftwrap");
    const std::string before = platform::rtrim(order.text("initgwval"));
    if (letter.empty()) {
        if (flagField(lines, "gwcharge")) {
            lines.replace("gwcharge", Value(false));
        }
    } else {
        moveWrapCharge(lines, letter);
    }
    if (!before.empty() && before != letter) {
        moveWrapCharge(lines, before);
    }
}

void DiscType(core::Session& session, OrderState& order) {
    {
        KeptLine kept(session);
        Table& lines = kept.lines();
        if (lines.eof()) {
            return;
        }
        const bool dollar = flagField(lines, "dllrdisc");
        if (!numberField(lines, "discount").isZero() &&
            !session.ui().yesno(dollar ? "Change to percent discount?"
                                       : "Change to dollar discount?")) {
            return;
        }
        lines.replace("dllrdisc", Value(!dollar));
    }
    Calc1ItemTotal(session, order);
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    (void)SelItemList(session, order);
}

void Get_Item_Totals_From_Related_Orders(core::Session& session, OrderState& order,
                                         int64_t ordernum) {
    const char type = order.code("odr_type");
    if (type != kStandardOrder && type != kBackOrder) {
        order.set("gl_min_purch", Value(false));
        return;
    }
    const Decimal minimum = order.number("vn_coupon_min_purch");
    if (type == kStandardOrder && minimum <= Decimal()) {
        order.set("gl_min_purch", Value(true));
        return;
    }
    int64_t mainOrder = type == kStandardOrder ? ordernum : order.whole("backodrnum");
    std::unique_ptr<Table> orders;
    if (mainOrder >= 1 || (type == kBackOrder && ordernum >= 1)) {
        orders = core::openDataSetApart(session, "orders", "_minp", "ordernum");
    }
    if (type == kBackOrder && ordernum >= 1 && orders != nullptr) {
        const bool found = orders->seek(Value(ordernum), platform::SeekMode::Exact);
        mainOrder = found ? platform::integerOf(orders->get("backodrnum")) : 0;
        if (!found) {
            session.ui().message(
                "The GET_ITEM_TOTALS_FROM_RELATED_ORDERS procedure could not find a standard "
                "order for back order # " +
                std::to_string(ordernum));
        }
        if (mainOrder < 1) {
            session.ui().message("BACKODRNUM for back order # " + std::to_string(ordernum) +
                                 " was invalid.  [ " + std::to_string(mainOrder) + " ]");
        }
        if (!found || mainOrder < 1) {
            return;
        }
    }

    // The shown order counts through its working lines, saved or not.
    Decimal listValue;
    {
        KeptLine kept(session);
        Table& lines = kept.lines();
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (activeLine(lines)) {
                listValue += numberField(lines, "quanto") * numberField(lines, "it_unlist");
            }
        }
    }
    std::unique_ptr<Table> items;
    if (mainOrder >= 1 && orders != nullptr) {
        items = core::openDataSetApart(session, "items", "_minp", "ordernum");
    }
    if (items != nullptr) {
        if (mainOrder != ordernum && orders->seek(Value(mainOrder), platform::SeekMode::Exact) &&
            platform::rtrim(platform::textOf(orders->get("odr_type"))) == "S") {
            listValue += storedListValue(*items, mainOrder);
        }
        if (orders->setOrder("backodrnum") &&
            orders->seek(Value(mainOrder), platform::SeekMode::Exact)) {
            std::vector<int64_t> backOrders;
            for (; !orders->eof() && platform::integerOf(orders->get("backodrnum")) == mainOrder;
                 orders->skip()) {
                const int64_t number = platform::integerOf(orders->get("ordernum"));
                if (number != ordernum &&
                    platform::rtrim(platform::textOf(orders->get("odr_type"))) == "B") {
                    backOrders.push_back(number);
                }
            }
            for (int64_t number : backOrders) {
                listValue += storedListValue(*items, number);
            }
        }
    }
    order.set("gl_min_purch", Value(listValue >= minimum));
}

void resetCouponMinimum(core::Session& session, OrderState& order) {
    order.set("gl_min_purch", Value(false));
    order.set("vn_coupon_disc_applied",
              Value(couponDiscountInForce(order) ? order.number("odr_disc") : Decimal()));
    Get_Item_Totals_From_Related_Orders(session, order, order.whole("ordernum"));
}

std::string discountCaption(core::Session& session) {
    const Table& lines = lineTable(session);
    return !lines.eof() && flagField(lines, "dllrdisc") ? "$ Disc." : "% Disc.";
}

}  // namespace quorvane::order_entry
