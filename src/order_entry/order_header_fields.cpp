/*
 * Handles the order header's input: leaving a field, choosing from a list, ticking a box or
 * pressing a button. A handler reads the OrderState, stores the new value, asks the user where
 * lines or amounts may follow, recalculates and then redraws through updatedisplay. Calculation
 * runs from the lines outward, that is item totals, subtotal, tax and order total, and a handler
 * starts at the first step its change can affect. The source key and coupon fields compare the
 * typed code with the previous one kept in the order, and return FieldExit::Stay to hold the user
 * in the field after a refusal.
 */
#include "order_entry/order_header_fields.h"

#include <memory>
#include <optional>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/ship_to.h"
#include "marketing/coupons.h"
#include "marketing/source_keys.h"
#include "order_dialogs/daily_specials.h"
#include "order_dialogs/order_comments.h"
#include "order_entry/discount_sources.h"
#include "order_entry/gift_certificates.h"
#include "order_entry/line_aids.h"
#include "order_entry/line_pricing.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/sales_tax.h"
#include "payments/payment_helpers.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The number (second column) of row `row` (from 1) of a look-up list; nullopt outside it.
std::optional<int64_t> listNumber(const core::Session::LookupArrays::Rows& rows, int row) {
    // Rows are counted from 1 while the vector starts at 0, so row 1 reads rows[0][1]. Row 0, a
    // row past the end and a row with fewer than two columns all give nullopt, and the callers
    // choose their own fallback.
    if (row < 1 || row > static_cast<int>(rows.size()) ||
        rows[static_cast<size_t>(row - 1)].size() < 2) {
        return std::nullopt;
    }
    return platform::integerOf(rows[static_cast<size_t>(row - 1)][1]);
}

/// The percent as the questions show it: rounded to a whole number.
std::string wholePercent(Decimal percent) {
    // For the text only: 12.4 is shown as "12", while the discount put on the lines keeps its
    // decimals.
    return percent.round(0).toString(0);
}

// A line whose item is blank does not count, so an order with just an empty entry line raises no
// question about existing items. The current line is restored afterwards.
bool hasItemLines(core::Session& session) {
    Table& lines = lineTable(session);
    const Table::Position kept = lines.position();
    bool any = false;
    for (lines.goTop(); !lines.eof() && !any; lines.skip()) {
        any = !platform::alltrim(platform::textOf(lines.get("item"))).empty();
    }
    lines.restore(kept);
    return any;
}

/// Runs `apply` on every line with an item, the current line kept current.
template <class Apply>
void forEachItemLine(core::Session& session, Apply apply) {
    // `apply` gets the table standing on the line, plus the trimmed item. It must leave the table
    // on that line, because the loop steps on from wherever the table stands.
    Table& lines = lineTable(session);
    const Table::Position kept = lines.position();
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const std::string item = platform::alltrim(platform::textOf(lines.get("item")));
        if (!item.empty()) {
            apply(lines, item);
        }
    }
    lines.restore(kept);
}

// For changes that reach the lines themselves. Each step builds on the one before, so the order of
// the calls matters.
void allTotals(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    CalcItemTotals(session, order);
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    (void)SelItemList(session, order);
}

// Any mode but "EDIT" counts as new.
bool isNewOrder(const OrderScreen& screen) {
    return screen.cmode != "EDIT";
}

/// The source key's discount for the order's new lines and, when agreed, for the lines
/// keyed already (steps shared by the field and the button).
void applySourceKey(OrderScreen& screen, const Record& key, bool offerPromotion) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (offerPromotion && !platform::alltrim(platform::textOf(key.get("promomsg"))).empty()) {
        order_dialogs::promomsg(session, order);
    }
    // The key's own percent passes through the customer's terms first; the result, not the raw
    // `discpct`, is stored, quoted in the question and applied.
    const Decimal discount =
        Get_Customer_Advert_Discount(session, order, platform::decimalOf(key.get("discpct")));
    order.set("advtdiscount", Value(discount));
    // A zero discount still raises the question when an earlier key was loaded. Going from a 10%
    // key to one without a discount asks about "0%", so the existing lines can follow the new key.
    if (hasItemLines(session) && (discount > Decimal() || !order.text("oldadvert").empty()) &&
        session.ui().yesno(applySourceKeyQuestion(wholePercent(discount)))) {
        forEachItemLine(session, [&](Table&, const std::string& item) {
            (void)checkforadvertskudiscount(session, order, item, discount);
        });
        allTotals(screen);
    }
}

std::string upperTrimmed(const std::string& text) {
    return platform::upper(platform::alltrim(text));
}

// Must run before a coupon's terms are read, because couponLeft fills only one of the discount and
// shipping terms. Without it a new percent coupon would keep the free shipping of the one before.
void clearCouponTerms(OrderState& order) {
    for (const char* field : {"vn_coupon_min_purch", "vn_coupon_item_disc_pct",
                              "vn_coupon_item_disc_dllr", "vn_coupon_ship_cost"}) {
        order.set(field, Value(Decimal()));
    }
    order.set("vl_coupon_free_ship", Value(false));
}

// A null table and an unknown code give the same empty result, so the caller reports both as an
// invalid coupon. The table handle is local and is released on return; the record goes back in the
// optional.
std::optional<Record> couponRow(core::Session& session, const std::string& code) {
    std::unique_ptr<Table> coupons =
        core::openDataSetApart(session, "coupons", "_header", "couponcode");
    if (coupons == nullptr || !coupons->seek(Value(code), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return coupons->record();
}

// A number of 0 or less is never looked up, so "no customer" comes back as nullopt.
std::optional<Record> customerRow(core::Session& session, int64_t custnum) {
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_header", "custnum");
    if (cust == nullptr || custnum <= 0 || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return cust->record();
}

}  // namespace

std::string applySourceKeyQuestion(std::string_view percent) {
    return "Apply the source key discount of " + std::string(percent) + "% to the existing items?";
}

std::string applyCouponQuestion(std::string_view percent) {
    return "Apply the coupon discount of " + std::string(percent) + "% to the existing items?";
}

std::string couponRemovedQuestion(std::string_view percent, std::string_view previous) {
    return "Change the coupon discount to " + std::string(percent) +
           "% because the previous coupon " + std::string(previous) + " was removed?";
}

FieldExit advertLeft(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const std::string key = upperTrimmed(order.text("advert"));
    // The normalised key is written back even when nothing else happens, so the field shows the
    // form that is compared and looked up.
    order.set("advert", Value(key));
    const std::string loaded = upperTrimmed(order.text("oldadvert"));
    // An empty or unchanged key leaves without asking, recalculating or redrawing.
    if (key.empty() || key == loaded) {
        return FieldExit::Leave;
    }
    const std::optional<Record> row = marketing::findSourceKey(session, key);
    if (!row) {
        session.ui().message(std::string(kAdvertNotFoundText));
        (void)LookupSourceKey(screen);
        return FieldExit::Stay;
    }
    if (!isNewOrder(screen) && !marketing::sourceKeyInForce(*row, session.clock().today())) {
        session.ui().message(std::string(kAdvertExpiredText));
        // Putting the loaded key back means the next exit finds it unchanged and lets the user
        // leave.
        order.set("advert", Value(loaded));
        return FieldExit::Stay;
    }
    (void)UpdateCatalog(session, order);
    // The promotion text is offered only for a new order here; the button offers it for any
    // changed key.
    applySourceKey(screen, *row, isNewOrder(screen));
    session.part<OrderEntryState>().lastAdvert = key;
    screen.updatedisplay();
    return FieldExit::Leave;
}

void advertButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const std::string chosen = upperTrimmed(chooseSourceKey(screen));
    if (chosen.empty()) {
        return;
    }
    // Choosing the loaded key again skips the date check and the discount question, but the
    // catalog update, lastAdvert and the redraw still run.
    const std::string loaded = upperTrimmed(order.text("oldadvert"));
    const std::optional<Record> row = marketing::findSourceKey(session, chosen);
    if (!row) {
        return;
    }
    if (chosen != loaded && !marketing::sourceKeyInForce(*row, session.clock().today())) {
        session.ui().message(std::string(kAdvertExpiredText));
        order.set("advert", Value(std::string()));
        return;
    }
    (void)UpdateCatalog(session, order);
    if (chosen != loaded) {
        applySourceKey(screen, *row, true);
    }
    session.part<OrderEntryState>().lastAdvert = chosen;
    screen.updatedisplay();
}

void shipMethodChosen(OrderScreen& screen, int row) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    // A yes is remembered in `skipsvbywt` and the question is not asked again for this order;
    // after a no it returns with the next choice.
    if (config::rowLogical(session, "datacfg", "set_sv_wt") && !order.flag("skipsvbywt") &&
        session.ui().yesno(std::string(kShipByWeightQuestion))) {
        order.set("skipsvbywt", Value(true));
    }
    const auto& methods = session.arrays.shiparr;
    // A row outside the list leaves `shipvia` as it was, though `shipptr` still takes the row.
    if (const std::optional<int64_t> shipvia = listNumber(methods, row)) {
        order.set("shipvia", Value(*shipvia));
    }
    order.set("shipptr", Value(int64_t{row}));
    // Read after `shipvia` is stored, because the type is looked up from the order's value and not
    // from the row.
    const std::string type = payments::GetSMType(session, order.whole("shipvia"));
    // Type "O" sets the overnight flag without asking; any other type clears a set flag only if
    // the user agrees.
    if (type == "O") {
        order.set("overnight", Value(true));
    } else if (order.flag("overnight") && session.ui().yesno(std::string(kNotOvernightQuestion))) {
        order.set("overnight", Value(false));
    }
    // Runs before the order total so that the zero shipping and the No Ship Calc flag are already
    // in place when it is calculated.
    if (session.startup.versioncode == 53 && (type == "O" || type == "S")) {
        order.set("shipping", Value(Decimal()));
        order.set("noshpcost", Value(true));
        session.ui().messblue(std::string(kExpressShipmentText));
    }
    CalcOdrTotal(session, order);
    screen.updatedisplay();
}

void sourceChosen(OrderScreen& screen, int row) {
    OrderState& order = screen.order();
    order.set("srcptr", Value(int64_t{row}));
    // A row outside the list stores source 0. Nothing is recalculated, since only the source
    // changes.
    order.set("odr_source", Value(listNumber(screen.session().arrays.srcarr, row).value_or(0)));
    screen.updatedisplay();
}

void catalogChosen(OrderScreen& screen, int row) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const auto& catalogs = session.arrays.catarr;
    // A row outside the list falls back to the configured default catalog, while `catptr` keeps
    // the row as given.
    const int64_t catnum = listNumber(catalogs, row).value_or(
        platform::integerOf(config::rowValue(session, "cfg", "dftcatnum")));
    order.set("catnum", Value(catnum));
    order.set("catptr", Value(int64_t{row}));
    CalcOdrTotal(session, order);
    screen.updatedisplay();
}

void noShipCalcChanged(OrderScreen& screen, bool on) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    order.set("noshpcost", Value(on));
    // Asked only when the box is switched on and an amount is there. After a no the amount stays
    // and the flag is set all the same.
    if (on && !order.number("shipping").isZero() &&
        session.ui().yesno(std::string(kClearShippingQuestion))) {
        order.set("shipping", Value(Decimal()));
    }
    CalcOdrTotal(session, order);
    screen.updatedisplay();
}

void noTaxChanged(OrderScreen& screen, bool on) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    order.set("notaxcalc", Value(on));
    if (on && !order.number("tax").isZero() && session.ui().yesno(std::string(kClearTaxQuestion))) {
        order.set("tax", Value(Decimal()));
    }
    // Called after the flag and any cleared amount are stored, so that the calculation works from
    // the new state; the order total follows because it needs the tax.
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    screen.updatedisplay();
}

void shippingLeft(OrderScreen& screen) {
    CalcOdrTotal(screen.session(), screen.order());
    screen.updatedisplay();
}

void orderDiscountLeft(OrderScreen& screen) {
    core::Session& session = screen.session();
    CalcSubTotal(session, screen.order());
    CalcTax(session, screen.order());
    CalcOdrTotal(session, screen.order());
    screen.updatedisplay();
}

// Checks the coupon, loads its terms into the order, offers to put the discount on the existing
// lines and recalculates. An emptied field takes the same path, with all terms left at zero, so
// removing a coupon also undoes its terms.
FieldExit couponLeft(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (order.code("odr_type") != kStandardOrder) {
        return FieldExit::Leave;
    }
    const std::string code = upperTrimmed(order.text("couponcode"));
    order.set("couponcode", Value(code));
    const std::string previous = upperTrimmed(order.text("vc_old_couponcode"));
    if (code.empty() && !previous.empty()) {
        session.ui().message(std::string(kCouponRemovedText));
    }
    clearCouponTerms(order);
    if (!code.empty()) {
        const std::optional<Record> coupon = couponRow(session, code);
        std::string_view refusal;
        if (!coupon) {
            refusal = kInvalidCouponText;
        } else if (!marketing::couponInForce(*coupon, session.clock().today())) {
            refusal = kCouponDatesText;
        }
        // The terms are already cleared here, so the totals are recalculated without a coupon.
        // `vc_old_couponcode` is left alone, and the next exit still knows which coupon came
        // before.
        if (!refusal.empty()) {
            session.ui().message(std::string(refusal));
            order.set("couponcode", Value(std::string()));
            CalcSubTotal(session, order);
            CalcTax(session, order);
            CalcOdrTotal(session, order);
            screen.updatedisplay();
            return FieldExit::Stay;
        }
        order.set("vn_coupon_min_purch", Value(platform::decimalOf(coupon->get("min_purch"))));
        const Decimal percent = platform::decimalOf(coupon->get("disc_pct"));
        const Decimal dollars = platform::decimalOf(coupon->get("disc_dllr"));
        const Decimal shipCost = platform::decimalOf(coupon->get("ship_cost"));
        // One term wins, in this order: percent, dollars, shipping cost, free shipping. A coupon
        // with 10 percent and 5 dollars gives only the 10 percent.
        if (percent > Decimal()) {
            order.set("vn_coupon_item_disc_pct", Value(percent));
        } else if (dollars > Decimal()) {
            order.set("vn_coupon_item_disc_dllr", Value(dollars));
        } else if (shipCost > Decimal()) {
            order.set("vn_coupon_ship_cost", Value(shipCost));
        } else if (platform::logicalOf(coupon->get("free_ship"))) {
            order.set("vl_coupon_free_ship", Value(true));
        }
    }
    add_free_gift_for_coupon_code(session, order);

    // Read back from the order, so it is zero for a removed coupon and for one that works by
    // dollars or shipping. A previous coupon still raises the question then, so that its discount
    // can be taken off the lines.
    const Decimal percent = order.number("vn_coupon_item_disc_pct");
    if (hasItemLines(session) && (percent > Decimal() || !previous.empty())) {
        const std::string question = percent > Decimal()
                                         ? applyCouponQuestion(wholePercent(percent))
                                         : couponRemovedQuestion(wholePercent(percent), previous);
        if (session.ui().yesno(question)) {
            // The line discount is replaced, not added to. Coupon 10, source key 5 and customer 2
            // write 17 on each item line; after the coupon is removed the same sum writes 7. The
            // question quotes the coupon's part alone.
            const Decimal discount = percent + order.number("n_source_key_discount") +
                                     order.number("pn_curcust_cp_discount");
            forEachItemLine(session, [&](Table& lines, const std::string&) {
                lines.replace({{"discount", Value(discount)}, {"dllrdisc", Value(false)}});
            });
            allTotals(screen);
        }
    }
    // Needed even when the lines were not touched, because the minimum purchase, dollar or
    // shipping terms may have changed.
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    // Stored last: the removal message and the question above still need the previous code.
    order.set("vc_old_couponcode", Value(code));
    screen.updatedisplay();
    return FieldExit::Leave;
}

// Empty when the coupon has no shipping term.
std::string shippingTooltip(const OrderScreen& screen) {
    const OrderState& order = screen.order();
    if (order.number("vn_coupon_ship_cost") > Decimal() || order.flag("vl_coupon_free_ship")) {
        return std::string(kCouponShippingTooltip);
    }
    return {};
}

// Lets the user pick another ship-to customer. The search and the customer load work through
// shared fields such as `custnum`, so the buyer, screen mode and sales ID are saved first and put
// back afterwards.
void shipToButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const int64_t buyer = order.whole("custnum");
    const int64_t before = order.whole("shiptocust");
    const std::string cmode = screen.cmode;
    const Value salesId = order.get("sales_id");

    // The search hands its choice back in `custnum`; a search that leaves it untouched
    // keeps the ship-to the order had.
    session.setMemvar("shiptocust", Value(before));
    session.setMemvar("custnum", Value(before));
    (void)customers::ship2src(session);
    const platform::Value* chosen = session.memvar("custnum");
    // With no `custnum` variable left after the search, the earlier ship-to stands.
    int64_t shipto = chosen != nullptr ? platform::integerOf(*chosen) : before;
    order.set("tmpshipcustinfo", Value(std::string()));
    if (shipto > 0) {
        if (std::optional<Record> row = customerRow(session, shipto)) {
            order.set("shiptocust", Value(shipto));
            FillShipToInfo(session, order, *row);
        } else {
            session.ui().message(std::string(kShipToMissingText));
            // A chosen customer that cannot be found ends as ship-to 0, the same as choosing none.
            shipto = 0;
        }
    }
    order.set("shiptocust", Value(shipto));
    // The variable was lent to the search and now holds the ship-to, so it gets the buyer's number
    // back.
    session.setMemvar("custnum", Value(buyer));

    // Loads the buyer's data into the order again after the ship-to work. If the buyer's row is
    // missing, the user is told and the rest still runs.
    if (std::optional<Record> row = customerRow(session, buyer)) {
        order.readCustomer(*row);
        order.set("custnum", Value(buyer));
    } else {
        session.ui().message(std::string(kBuyerMissingText));
    }
    screen.cmode = cmode;
    order.set("sales_id", salesId);

    (void)GetSalesTaxRate(session, order);
    // Follows the new tax rate, which may differ for the new ship-to; the order total then takes
    // up the tax.
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    // The questions come only when a ship-to is added or dropped: 0 to 34 offers to leave dollars
    // off, 34 to 0 offers to print them, and 12 to 34 asks nothing.
    if (before == 0 && shipto > 0 && session.ui().yesno(std::string(kNoDollarsQuestion))) {
        order.set("prtdollars", Value(false));
    } else if (before > 0 && shipto == 0 && session.ui().yesno(std::string(kDollarsQuestion))) {
        order.set("prtdollars", Value(true));
    }
    Table& lines = lineTable(session);
    // Makes the last line current, unlike the line loops above, which restore the position.
    lines.goBottom();
    screen.updatedisplay();
}

void giftCertButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table& lines = lineTable(session);
    const std::string item =
        lines.eof() ? std::string() : platform::alltrim(platform::textOf(lines.get("item")));
    if (item.empty()) {
        session.ui().message(std::string(kGiftCertFirstText));
        return;
    }
    bool giftSku = false;
    // Two look-ups decide: the item leads to its `sku`, and that row of `skumast` holds the flag.
    // A table that does not open, a missing row or a blank sku leaves the item counted as no gift
    // certificate.
    if (std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_header", "item");
        skus != nullptr && skus->seek(Value(item), platform::SeekMode::Exact)) {
        const std::string sku = platform::alltrim(platform::textOf(skus->get("sku")));
        if (std::unique_ptr<Table> skumast =
                core::openDataSetApart(session, "skumast", "_header", "sku");
            skumast != nullptr && !sku.empty() &&
            skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            giftSku = platform::logicalOf(skumast->get("giftctflag"));
        }
    }
    if (!giftSku) {
        session.ui().message(std::string(kNotGiftCertText));
        return;
    }
    const std::optional<std::string> number = giftcert(session, order, std::string());
    // Without a number the line stays unchanged.
    if (!number) {
        return;
    }
    std::string desc = platform::rtrim(platform::textOf(lines.get("desc")));
    // Cuts an earlier number before adding the new one, so repeated use does not pile them up:
    // "Gift card (#100)" with number 205 becomes "Gift card (#205)". Everything from the first "
    // (#" onward is dropped.
    if (const size_t at = desc.find(" (#"); at != std::string::npos) {
        desc.erase(at);
    }
    desc += " (#" + platform::alltrim(*number) + ")";
    lines.replace({{"it_gcnum", Value(*number)}, {"desc", Value(desc)}});
    order.set("dirtydata", Value(true));
    screen.updatedisplay();
}

void commentsButton(OrderScreen& screen) {
    order_dialogs::odrcomm(screen.session(), screen.order());
    screen.updatedisplay();
}

void giftMessageButton(OrderScreen& screen) {
    order_dialogs::odrgiftm(screen.session(), screen.order());
    screen.updatedisplay();
}

void shippingInfoButton(OrderScreen& screen) {
    (void)EditTrkNos(screen);
    screen.updatedisplay();
}

void editItemButton(OrderScreen& screen) {
    core::Session& session = screen.session();
    Table& lines = lineTable(session);
    // eof is tested first, so the item is read only when there is a current line.
    if (lines.eof() || platform::alltrim(platform::textOf(lines.get("item"))).empty()) {
        session.ui().message(std::string(kNotesItemFirstText));
        return;
    }
    order_dialogs::line_notes(session, screen.order());
}

}  // namespace quorvane::order_entry
