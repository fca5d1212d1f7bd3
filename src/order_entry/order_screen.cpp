/*
 * Runs the order screen: it takes an order's row from the session's orders work table into the
 * memory copy, derives the texts, discounts and list rows shown around it, and keeps the state of
 * the form's controls. `init` either prepares a new order or goes through `loadorder`, where
 * `setorder` finds the row and `loaddata` fills in everything that hangs on it; `activate` then
 * draws the screen once. The work tables belong to the session, so a method that moves a cursor
 * changes the current row for the others, and several put it back when done.
 * `setfilteron_cordstmp` limits the orders table to the set a tab lists and numbers its rows for
 * the record counter. Before a tab change, `pretabswitch` offers to save the shown order.
 */
#include "order_entry/order_screen.h"

#include <algorithm>
#include <vector>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "config/settings.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "order_entry/discount_sources.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_header_fields.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_save.h"
#include "order_entry/order_totals.h"
#include "order_entry/sales_tax.h"
#include "order_entry/stored_lookups.h"
#include "payments/card_helpers.h"
#include "platform/store/row_select.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Comparison;
using platform::Decimal;
using platform::FieldCondition;
using platform::Table;
using platform::Value;

namespace {

/// The order screen open in a session (the innermost one when screens nest).
struct OpenOrderScreen {
    // Plain pointers, not owned: the constructor adds a screen and the destructor takes it out, so
    // an entry lives exactly as long as its screen.
    std::vector<OrderScreen*> screens;  // in the order they were opened
};

/// The form's controls in its tab order, with their captions at the start.
struct ControlDef {
    // The lookup key, matched exactly and with case. An entry's position in `kControls` is also
    // its index in `m_controls`, so the two stay in step.
    std::string_view name;
    std::string_view caption;
};

// The buttons' access keys: Save S, New Call C, Exit X, New N, Copy O, Big Screen B, Details
// D. Alt+F, Alt+P and Alt+H open the menu's File, Process and Help pads, so "Shipping Info",
// "Process Payments" and "Hold" carry no access key: each key has one target.
constexpr ControlDef kControls[] = {
    // The order data area holds every header, line and totals control.
    {"cntOrderData", ""},
    // Header: source, date, sales ID, status, type, coupon.
    {"lblOrder_in10", " Order Information: "},
    {"cmgAdvertbtn61", "Source Key:"},
    {"txtAdvert44", ""},
    {"lblSource_28", "Source:"},
    {"cboSrcptr45", ""},
    {"lblOrder_date", "Order Date:"},
    {"txtOdr_date", ""},
    {"lblSales_id", "Sales ID:"},
    {"txtM_sales", ""},
    {"lblStatus", "Status:"},
    {"txtM_tmp_st", ""},
    {"lblType", "Type:"},
    {"txtM_tmp_type", ""},
    {"coupon_lbl", "Coupon Code"},
    {"CouponCode_txt", ""},
    // Customer, ship-to, gift message, comments.
    {"edtTmpcustinfo115", " Customer: "},
    {"Label3", "Ship-to:"},
    {"cmgShiptobtn", "Add/Edi&t:"},
    {"edtTmpshipcustinfo", ""},
    {"cmgGiftmessgbtn", "Gift Msg"},
    {"edtGiftmsg", ""},
    {"cmgCommbtn65", "Packing Slip Comments"},
    {"edtOdr_comm99", ""},
    // Shipping block.
    {"Shipping_label", " Shipping: "},
    {"cboShipptr53", ""},
    {"lblShipping36", "Catalog:"},
    {"cboCatptr54", ""},
    {"lblShip_dat18", "Date:"},
    {"txtM_fxship60", ""},
    {"cmgFdxnosbtn110", "Shipping Info"},
    {"cboTrknoptr111", ""},
    {"chkNoshpcost56", "No Ship Calc"},
    {"ship_shape", ""},
    {"ship_cat_shape", ""},
    {"ship_to_shape", ""},
    {"Container1", ""},
    // The current line.
    {"lblItem12", "Item"},
    {"txtItem46", ""},
    {"cmgItembtn62", "..."},
    {"lblDescript13", "Description"},
    {"txtItemtemp69", ""},
    {"lblQty14", "Qty"},
    {"txtQuanto47", ""},
    {"lblPrice15", "Price"},
    {"txtIt_unlist48", ""},
    {"lbl_f7_43", "<F7>"},
    {"txtDiscount49", ""},
    {"lblGift_wra37", "Gift\nWrap?"},
    {"txtGiftwrap50", ""},
    {"lblB_o_39", "B/O"},
    {"chkBackorderd96", ""},
    {"lblSCH_o_39", "SC hold"},
    {"lblItem_tot16", "Item Total"},
    {"cmdAddLineItem", "Add"},
    {"Label1", "Delete"},
    {"cmgDeleteitembutton64.Command1", "Typo"},
    {"cmgDeleteitembutton64.Command2", "Customer Request"},
    {"Line_Notes", "Edit Item"},
    {"cmgGcnumbtn112", "Gift Cert."},
    {"cmgCsbtn114", "Up Sell"},
    // Grids.
    {"grdItemlist", ""},
    {"grdLinkItem", ""},
    // Totals.
    {"lblSubtotal", "Subtotal:"},
    {"txtM_subtot71", ""},
    {"lblOdr_disc", "$ Disc.:"},
    {"txtOdr_disc109", ""},
    {"Percent_Discount", ""},
    {"lblTax", "Tax:"},
    {"txtM_tax52", ""},
    {"lblTaxrate", "Tax%:"},
    {"txtM_taxrat66", ""},
    {"lblTaxable30", "Taxable"},
    {"Tax_chk", "No Tax"},
    {"lblShipping", "Shipping:"},
    {"txtShipping57", ""},
    {"lblTotal", "Total:"},
    {"txtM_odr_to72", ""},
    {"cmgProcessbtn58", "Process Payments"},
    // Order number, customer, record counter, notice.
    {"lblOrder_no", "Order No:"},
    {"txtIif__m_o68", ""},
    {"txtlif__m_o69", ""},
    {"Custnum", ""},
    {"Custname", ""},
    {"lblRecord_24", "Record:"},
    {"txtCordstmp108", ""},
    {"lblOf_41", "of:"},
    {"txtTotalord74", ""},
    {"E_order_label", kEmptyParentNotice},
    // Tabs.
    {"pgfrmOrderType", ""},
    {"pgOrder", "Order     "},
    {"pgBackorder", "Backorder(s)"},
    {"pgReturn", "Refund(s)"},
    // Buttons.
    {"cmgTop_btn83", "Top"},
    {"cmgPrev_btn84", "Previous"},
    {"cmgNext_btn85", "Next"},
    {"cmgEnd_btn86", "End"},
    {"cmgAddbtn87", "&New"},
    {"cmgCopybtn98", "C&opy"},
    {"cmgHoldbtn88", "Hold"},
    {"cmgCancelodrbtn89", "Cancel Order"},
    {"cmgSavebtn90", "&Save"},
    {"cmgUndobtn91", "Undo Changes"},
    {"cmgNewcallbtn92", "Save (New &Call)"},
    {"cmgCustbtn93", "Save (E&xit)"},
    {"cmgLargescreenbtn105", "&Big Screen"},
    {"cmdDetails", "&Details"},
    {"Command3", "Undo (Exit)"},
};

// Searches from the front, so the first of two equal names would win. The result is valid for both
// `kControls` and `m_controls`.
size_t controlIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kControls); ++i) {
        if (kControls[i].name == name) {
            return i;
        }
    }
    // An unknown name throws instead of returning a default, so a misspelt control name shows at
    // its first use.
    throw std::out_of_range("order1 has no control " + std::string(name));
}

/// The last seven digits of a number, with leading zeros.
std::string mainDigits(int64_t ordernum) {
    // The zeros matter because the result is compared as text with the `origodr` column: a main
    // number of 1234 must read "0001234". A number of 0 or below, as a new order has, gives
    // "0000000".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07lld",
                  static_cast<long long>(ordernum > 0 ? mainOrderOf(ordernum) : 0));
    return digits;
}

/// The tab letter of an order kind: 'B' and 'R' their own, every other kind the Order tab.
char tabOfKind(char kind) {
    // An empty kind ('\0') also lands on the Order tab; `init` relies on that when no row is
    // current.
    return kind == kBackOrder || kind == kRefundOrder ? kind : 'O';
}

/// The 1-based row of a lookup list whose second column is `wanted`; one past the last row
/// when none is.
int64_t listRow(const core::Session::LookupArrays::Rows& rows, int64_t wanted) {
    // With three rows and the match in the second, the result is 2; without a match it is 4, and
    // for an empty list 1. A row with fewer than two columns cannot match but still counts as a
    // row. The first of several matches wins.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() > 1 && platform::integerOf(rows[i][1]) == wanted) {
            return static_cast<int64_t>(i) + 1;
        }
    }
    return static_cast<int64_t>(rows.size()) + 1;
}

Table& cords(core::Session& session) {
    return orderWorkTable(session, kOrdersWorkTable);
}

// Reads `zerovalue` and `released` from the memory copy, so the order's row must have been copied
// there first. For a back order the zero-value word comes before the released one: with both flags
// set the result is "ZV-BACKORDER".
std::string typeWordOf(const OrderState& order, char kind) {
    switch (kind) {
        case kRefundOrder:
            return "REFUND";
        case kZeroValueOrder:
            return "ZERO VALUE";
        case kBackOrder:
            if (order.flag("zerovalue")) {
                return "ZV-BACKORDER";
            }
            return order.flag("released") ? "RELEASED (B/O)" : "BACKORDER";
        default:
            return "STANDARD";
    }
}

}  // namespace

// Loads no order; that is left to `init`. The line entry is built on `m_order` and the session
// keeps this object's address, so a screen must stay where it was constructed.
OrderScreen::OrderScreen(core::Session& session, std::string cmode_, char cordertype_,
                         int64_t nordernum_, int64_t nparentordernum_, char ctab_)
    : nordernum(nordernum_),
      nparentordernum(nparentordernum_),
      cmode(std::move(cmode_)),
      cordertype(cordertype_),
      ctab(ctab_),
      m_session(session),
      m_order(session),
      m_lines(std::make_unique<OrderLineEntry>(session, m_order)) {
    m_tabShown.assign(std::size(kControls), true);
    // One state for each entry of `kControls`, in the same order, which is what lets
    // `controlIndex` serve both.
    m_controls.reserve(std::size(kControls));
    for (const ControlDef& def : kControls) {
        m_controls.push_back(ControlState{.caption = std::string(def.caption)});
    }
    // Registered last: if a step above throws, the session is not left with a pointer to a screen
    // that was never finished.
    session.part<OpenOrderScreen>().screens.push_back(this);
}

// Once the entry is gone, `active` falls back to the newest screen still open.
OrderScreen::~OrderScreen() {
    // Not always the last one opened: a screen replaced by a newer one goes after it.
    std::erase(m_session.part<OpenOrderScreen>().screens, this);
}

// Null when no screen is open, so callers have to check.
OrderScreen* OrderScreen::active(core::Session& session) {
    const std::vector<OrderScreen*>& open = session.part<OpenOrderScreen>().screens;
    return open.empty() ? nullptr : open.back();
}

OrderLineEntry& OrderScreen::lines() {
    return *m_lines;
}

// Built on the first call and kept. The views point at the literals of `kControls`, so they stay
// valid for the whole run.
const std::vector<std::string_view>& OrderScreen::controlNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const ControlDef& def : kControls) {
            out.push_back(def.name);
        }
        return out;
    }();
    return names;
}

ControlState& OrderScreen::control(std::string_view objectName) {
    return m_controls[controlIndex(objectName)];
}

const ControlState& OrderScreen::control(std::string_view objectName) const {
    return m_controls[controlIndex(objectName)];
}

// A control inside the data area needs both its own flag and the area's. With `cntOrderData`
// disabled, an enabled `txtAdvert44` takes no input while an enabled `cmgSavebtn90` still does. An
// unknown name throws, as in `control`.
bool OrderScreen::takesInput(std::string_view objectName) const {
    const size_t index = controlIndex(objectName);
    const std::string_view name = kControls[index].name;
    // The area itself, the tabs, the buttons row and the record counter lie outside it.
    static const std::vector<std::string_view> outside = {
        "cntOrderData",      "pgfrmOrderType",       "pgOrder",       "pgBackorder",
        "pgReturn",          "cmgTop_btn83",         "cmgPrev_btn84", "cmgNext_btn85",
        "cmgEnd_btn86",      "cmgAddbtn87",          "cmgCopybtn98",  "cmgHoldbtn88",
        "cmgCancelodrbtn89", "cmgSavebtn90",         "cmgUndobtn91",  "cmgNewcallbtn92",
        "cmgCustbtn93",      "cmgLargescreenbtn105", "cmdDetails",    "Command3"};
    const bool inside = std::find(outside.begin(), outside.end(), name) == outside.end();
    return m_controls[index].enabled && (!inside || control("cntOrderData").enabled);
}

// The number that `setfilteron_cordstmp` gave the current row, counted from 1. A result of 0
// therefore means no position: the work table is not open or has no current row.
int64_t OrderScreen::recordPosition() const {
    Table* table = m_session.area(kOrdersWorkTable);
    return table == nullptr || table->eof() ? 0 : platform::integerOf(table->get("recnum"));
}

// Reads the count stored by the last `setfilteron_cordstmp`; it does not count again, so rows
// added since then are not in it.
int64_t OrderScreen::totalOrders() const {
    return m_order.whole("totalorders");
}

// A session without the `glvieworder` variable counts as not view-only.
bool OrderScreen::viewOnly() const {
    const Value* view = m_session.memvar("glvieworder");
    return view != nullptr && platform::logicalOf(*view);
}

// Hands the pending focus request over once: the name is emptied as it is read, so a second call
// returns an empty string.
std::string OrderScreen::takeFocus() {
    return std::exchange(m_focus, std::string());
}

// The F12 binding is held by the session's keys and not by the screen, so it is taken off here
// before the screen closes.
void OrderScreen::release() {
    m_session.keys.unbind("F12");
    close();
}

// `taken` starts as false and turns true only through the result of `trigger`. The screen is
// marked as changed even when no binding took the key.
bool OrderScreen::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(key); });
    changed();
    return taken;
}

// --- start ------------------------------------------------------------------------------

bool OrderScreen::init(const Value& pnordernum, const Value& pnparentordernum,
                       const Value& pcordertype, const Value& pcmode, const Value& pcinitialtab) {
    // All five types are checked before any member is set, so a wrong argument leaves the screen
    // as it was.
    if (!pnordernum.isNumeric() || !pnparentordernum.isNumeric() || !pcordertype.isText() ||
        !pcmode.isText() || !pcinitialtab.isText()) {
        (void)m_session.ui().systemBox(
            platform::SystemBox{.text = std::string(kInitBadArgumentsText) + "ORDER1.INIT"});
        return false;
    }
    const std::string tab = platform::upper(platform::alltrim(pcinitialtab.text()));
    ctab = tab.empty() ? 'O' : tab.front();
    cmode = platform::upper(platform::alltrim(pcmode.text()));
    // These three words start a new order too; what sets them apart from a plain ADD is the order
    // type passed along. Any mode other than ADD takes the loading branch below.
    if (cmode == "ZERO" || cmode == "REFUND" || cmode == "NO CUST QUOTE") {
        cmode = "ADD";
    }
    // The letter's case is kept, unlike the mode's, and an empty type means a standard order.
    const std::string type = platform::alltrim(pcordertype.text());
    cordertype = type.empty() ? kStandardOrder : type.front();
    if (cmode == "ADD") {
        // -1 marks an order that has no number yet, which is also how `SaveRec` expects a new one.
        // The parent is -1 and not 0 because `disorenabtabs` reads 0 as an order without a parent
        // and would search the linked lines.
        nordernum = -1;
        nparentordernum = -1;
        ctab = tabOfKind(cordertype);
    } else {
        nordernum = platform::integerOf(pnordernum);
        nparentordernum = platform::integerOf(pnparentordernum);
        (void)loadorder(nordernum);
        // The tab follows the type of the row that is current after the load, not the type passed
        // in.
        Table& table = cords(m_session);
        const std::string kind =
            table.eof() ? std::string() : platform::rtrim(platform::textOf(table.get("odr_type")));
        ctab = tabOfKind(kind.empty() ? '\0' : kind.front());
    }
    // The page number that goes with the letter: 1 for Order, 2 for Backorder(s), 3 for Refund(s).
    ncurtab = ctab == 'B' ? 2 : ctab == 'R' ? 3 : 1;
    m_order.set("ctab", Value(std::string(1, ctab)));
    // An order that already carries a coupon code shows the field even with coupons switched off
    // in the settings, so the code is not hidden. The test reads the memory copy and so has to
    // follow the load.
    const bool coupons = config::rowLogical(m_session, "datacfg", "usecoupons") ||
                         !m_order.text("couponcode").empty();
    control("CouponCode_txt").visible = coupons;
    control("coupon_lbl").visible = coupons;
    changed();
    return true;
}

// Draws only on the first activation. The flag is cleared after the drawing, so if `updatedisplay`
// throws, the next activation tries again.
void OrderScreen::activate() {
    if (!lfirsttime) {
        return;
    }
    updatedisplay();
    lfirsttime = false;
}

// --- loading ----------------------------------------------------------------------------

bool OrderScreen::loadorder(int64_t ordernum) {
    // A number of 0 or below is no stored order; nothing is touched, not even the mode.
    if (ordernum <= 0) {
        return false;
    }
    (void)setorder(Value(ordernum));
    // Runs after `setorder`, which has moved the work table to the order's row; `loaddata` takes
    // its values from the current row.
    loaddata(ordernum);
    cmode = "EDIT";
    m_order.set("aemode", Value(std::string("EDIT")));
    changed();
    return true;
}

// Copies the current row into the memory copy but leaves the customer number there as it is, and
// the ship-to number as well when `keepShipTo` is set. With no current row nothing changes.
void OrderScreen::copyCurrentRow(bool keepShipTo) {
    Table& table = cords(m_session);
    if (table.eof()) {
        return;
    }
    // Both values are taken before `readFrom`, which overwrites them with the row's.
    const Value custnum = m_order.get("custnum");
    const Value shiptocust = m_order.get("shiptocust");
    m_order.readFrom(table.record());
    m_order.set("custnum", custnum);
    if (keepShipTo) {
        m_order.set("shiptocust", shiptocust);
    }
}

// Makes the row of an order current and copies it into memory. The mode is EDIT from the first
// line on, even when the call then fails. False after a message when the argument is no number or
// the order is not among the rows walked.
bool OrderScreen::setorder(const Value& ordernum) {
    cmode = "EDIT";
    m_order.set("aemode", Value(std::string("EDIT")));
    if (!ordernum.isNumeric()) {
        (void)m_session.ui().systemBox(
            platform::SystemBox{.text = std::string(kSetOrderBadArgumentText) + "ORDER1.SETORDER"});
        return false;
    }
    const int64_t wanted = platform::integerOf(ordernum);
    Table& table = cords(m_session);
    // The search moves the shared cursor, so the position is kept and restored when nothing is
    // found; a failed call leaves the current row alone.
    const Table::Position kept = table.position();
    bool found = false;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (platform::integerOf(table.get("ordernum")) == wanted) {
            found = true;
            break;
        }
    }
    if (!found) {
        table.restore(kept);
        (void)m_session.ui().systemBox(
            platform::SystemBox{.text = "Order: " + std::to_string(wanted) +
                                        " not found in cOrdsTmp.  ORDER1.SETORDER"});
        return false;
    }
    copyCurrentRow(false);
    // Checks that the order still exists in the `orders` table; archived orders are exempt. A
    // missing record brings a message but no failure, because the row has already been copied.
    if (!platform::logicalOf(table.get("archived")) &&
        storedRows(m_session, "orders", {{"ordernum", Value(wanted)}}, {"ordernum"}, 1).empty()) {
        m_session.ui().message(std::string(kOrderRecordMissingText));
    }
    return true;
}

// Expects the order's row to be current in the work table. The steps build on each other: values
// derived from the row need the row copied first, and the second copy near the end must not undo
// the ship-to settled in between. A number of 0 or below does nothing.
void OrderScreen::loaddata(int64_t ordernum) {
    if (ordernum <= 0) {
        return;
    }
    core::Session& s = m_session;
    // 1. The listed set of the order, its row into the memory copy.
    setfilteron_cordstmp(ordernum, cordertype, false);
    copyCurrentRow(false);
    m_order.set("ordertype", Value(std::string(1, m_order.code("odr_type"))));
    // 2. Lines and linked lines.
    (void)LoadItems(s, m_order, Value(ordernum));
    CalcItemTotals(s, m_order);
    resetCouponMinimum(s, m_order);
    (void)LoadLinkItems(s, m_order, Value(ordernum));
    // 3., 4. The type and payment-method words.
    m_order.set("tmp_type", Value(typeWordOf(m_order, m_order.code("odr_type"))));
    const std::string mop = m_order.text("mop");
    // An order without a payment method skips the lookup, and a lookup without a result is treated
    // alike: both show "None".
    std::string mopName =
        mop.empty() ? std::string() : payments::GetMopValue(s, "PMTMETHOD", mop, "METHODKEY");
    m_order.set("tmpmop", Value(mopName.empty() ? std::string("None") : mopName));
    // 5. The list rows.
    m_order.set("srcptr", Value(listRow(s.arrays.srcarr, m_order.whole("odr_source"))));
    // A shipping method or catalog that is no longer in its list gives the row past the end, so
    // the order still loads.
    m_order.set("shipptr", Value(listRow(s.arrays.shiparr, m_order.whole("shipvia"))));
    m_order.set("catptr", Value(listRow(s.arrays.catarr, m_order.whole("catnum"))));
    // 6. The tracking-number list is built by the line aids' CreateTrkArr once they are in.
    // 7. The source key's discount.
    const std::string advert = platform::alltrim(m_order.text("advert"));
    // Stays zero when the order has no source key or the key has no `adverts` row, which also
    // clears the discount of the order shown before.
    Decimal discount;
    if (!advert.empty()) {
        const auto rows = storedRows(s, "adverts", {{"advert", Value(advert)}}, {"discpct"}, 1);
        if (!rows.empty()) {
            discount = platform::decimalOf(rows[0][0]);
        }
    }
    m_order.set("advtdiscount", Value(discount));
    // The source key and coupon code as loaded, kept beside the fields that can be edited.
    m_order.set("oldadvert", m_order.get("advert"));
    m_order.set("vc_old_couponcode", m_order.get("couponcode"));
    // 8., 9. The coupon's terms, all four at once, and the shipping field's tip.
    for (std::string_view field : {"vn_coupon_min_purch", "vn_coupon_ship_cost",
                                   "vn_coupon_item_disc_pct", "vn_coupon_item_disc_dllr"}) {
        // Cleared before the lookup, since an order without a coupon, or with one that has no row,
        // would otherwise keep the terms of the order loaded before it.
        m_order.set(field, Value(Decimal()));
    }
    m_order.set("vl_coupon_free_ship", Value(false));
    const std::string coupon = platform::alltrim(m_order.text("couponcode"));
    if (!coupon.empty()) {
        const auto rows =
            storedRows(s, "coupons", {{"couponcode", Value(coupon)}},
                       {"min_purch", "ship_cost", "disc_pct", "disc_dllr", "free_ship"}, 1);
        if (!rows.empty()) {
            // The indexes follow the column list of the read above, 0 for `min_purch` up to 4 for
            // `free_ship`; change the two together.
            m_order.set("vn_coupon_min_purch", Value(platform::decimalOf(rows[0][0])));
            m_order.set("vn_coupon_ship_cost", Value(platform::decimalOf(rows[0][1])));
            m_order.set("vn_coupon_item_disc_pct", Value(platform::decimalOf(rows[0][2])));
            m_order.set("vn_coupon_item_disc_dllr", Value(platform::decimalOf(rows[0][3])));
            m_order.set("vl_coupon_free_ship", Value(platform::logicalOf(rows[0][4])));
        }
    }
    // Set on every load, to the text or to nothing, so the tip of an earlier order does not stay
    // on the field.
    control("txtShipping57").toolTip =
        m_order.number("vn_coupon_ship_cost") > Decimal() || m_order.flag("vl_coupon_free_ship")
            ? std::string(kCouponShippingTooltip)
            : std::string();
    // 10. The customer's own source-key discount.
    m_order.set("advtdiscount",
                Value(Get_Customer_Advert_Discount(s, m_order, m_order.number("advtdiscount"))));
    // 11. The ship-to text.
    m_order.set("tmpshipcustinfo", Value(std::string()));
    const int64_t shipTo = m_order.whole("shiptocust");
    // 0 means no separate ship-to customer, and the text cleared above stays empty.
    if (shipTo > 0) {
        if (storedRows(s, "cust", {{"custnum", Value(shipTo)}}, {"custnum"}, 1).empty()) {
            s.ui().message(std::string(kShipToMissingText));
            // Changes the memory copy only. The work table row still holds the old number, which
            // is why the later copy is told to keep the ship-to.
            m_order.set("shiptocust", Value(int64_t{0}));
        } else {
            FillShipToInfo(s, m_order);
        }
    }
    // 12. The number boxes.
    m_order.set("cmainodr", Value(cmainodr(ordernum)));
    m_order.set("csubodr", Value(csubodr(ordernum)));
    // 13. Client 64: a refund letter requested.
    if (s.startup.versioncode == 64) {
        m_order.set("ll_refund_letter_requested",
                    Value(!storedRows(s, "requested_refund_letters",
                                      {{"ordernum", Value(ordernum)}}, {"ordernum"}, 1)
                               .empty()));
    }
    // 14. The row again, the ship-to kept as settled above.
    copyCurrentRow(true);
    // 15. Clean, and the screen's properties from the row.
    m_order.set("dirtydata", Value(false));
    // The members now take the number, type and parent of the row itself, replacing what the
    // screen was opened with. They feed the second filter call below, which can therefore list a
    // different set than the first.
    Table& table = cords(s);
    if (!table.eof()) {
        nordernum = platform::integerOf(table.get("ordernum"));
        const std::string kind = platform::rtrim(platform::textOf(table.get("odr_type")));
        // A blank type counts as a standard order.
        cordertype = kind.empty() ? kStandardOrder : kind.front();
        nparentordernum = platform::integerOf(table.get("backodrnum"));
    }
    cmode = "EDIT";
    m_order.set("aemode", Value(std::string("EDIT")));
    // 16. The listed set for the loaded order.
    setfilteron_cordstmp(nordernum, cordertype, false);
    setNumberTexts();
    changed();
}

// Writes both texts to the members and to the memory copy so they agree. Without a stored number
// the sub-number is empty.
void OrderScreen::setNumberTexts() {
    m_cmainodr = cmainodr(nordernum);
    m_csubodr = nordernum < 1 ? std::string() : csubodr(nordernum);
    m_order.set("cmainodr", Value(m_cmainodr));
    m_order.set("csubodr", Value(m_csubodr));
}

// --- listed sets and tabs ---------------------------------------------------------------

void OrderScreen::setfilteron_cordstmp(int64_t ordernum, std::optional<char> type,
                                       bool reposition) {
    Table& table = cords(m_session);
    const std::string main = mainDigits(ordernum);
    // A given type decides: 'B' and 'R' as they are, any other letter, such as 'Z', as 'O'. When
    // the type is missing, blank or '\0', the kind is worked out from the order number, and a
    // number of 0 or below stays on 'O'.
    char letter = 'O';
    if (type && *type != '\0' && *type != ' ') {
        letter = *type == 'B' || *type == 'R' ? *type : 'O';
    } else if (ordernum > 0) {
        letter = tabOfKind(kindOfOrderNumber(ordernum));
    }
    platform::TableFilter filter;
    // The Order tab lists the rows with an empty `odrtype`, whatever their main order. The other
    // two list one family: a back order of main order 1234 gives `odrtype` "B" and `origodr`
    // "0001234".
    if (letter == 'O') {
        filter.conditions.push_back(FieldCondition{"odrtype", Comparison::Equal, Value("")});
    } else {
        filter.conditions.push_back(
            FieldCondition{"odrtype", Comparison::Equal, Value(std::string(1, letter))});
        filter.conditions.push_back(FieldCondition{"origodr", Comparison::Equal, Value(main)});
    }
    // The same set as the filter's conditions, for the count below.
    std::vector<platform::FieldMatch> matches;
    // Taken before the filter is moved into the table. These matches must stay equal to the
    // filter, or the count and the row numbers would describe another set than the one the cursor
    // walks.
    matches.emplace_back("odrtype", filter.conditions[0].value);
    if (letter != 'O') {
        matches.emplace_back("origodr", Value(main));
    }
    // The current row is noted before order and filter change; 0 stands for none.
    int64_t current = table.eof() ? 0 : table.recno();
    (void)table.setOrder("ordernum");
    table.setFilter(std::move(filter));
    if (reposition) {
        table.goTop();
        // Only an explicit 'O' looks for the main order's row; if it is not listed, the first row
        // of the set is taken. Other types stay on the first row.
        if (type && *type == 'O') {
            const int64_t mainNumber = ordernum > 0 ? mainOrderOf(ordernum) : 0;
            for (; !table.eof(); table.skip()) {
                if (platform::integerOf(table.get("ordernum")) == mainNumber) {
                    break;
                }
            }
            if (table.eof()) {
                table.goTop();
            }
        }
        // Noted again, because the renumbering below may move the cursor off the row just chosen.
        current = table.eof() ? 0 : table.recno();
    }
    // The set's `recnum`s in one narrow read, in the set's order (the order number, then
    // the natural order); the cursor walks the set only when a row must be renumbered.
    std::vector<std::vector<Value>> listed = platform::selectRows(
        table.database(), table.schema(), table.physicalName(), matches, {"ordernum", "recnum"});
    // Stable, so rows with the same order number keep the order in which they were read.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return platform::integerOf(a[0]) < platform::integerOf(b[0]);
    });
    const auto count = static_cast<int64_t>(listed.size());
    bool numbered = true;
    // Tests whether `recnum` already runs 1, 2, 3 and so on, stopping at the first mismatch.
    // Stored numbers 1, 2, 4 fail at the third row, and the walk below then changes just that 4 to
    // 3.
    for (int64_t n = 0; n < count && numbered; ++n) {
        numbered = platform::integerOf(listed[static_cast<size_t>(n)][1]) == n + 1;
    }
    if (!numbered) {
        int64_t number = 0;
        for (table.goTop(); !table.eof(); table.skip()) {
            ++number;
            if (platform::integerOf(table.get("recnum")) != number) {
                // Safe to do during the walk, as neither the filter nor the sort order uses
                // `recnum`.
                table.replace("recnum", Value(number));
            }
        }
    }
    // The total that `totalOrders` returns, beside the `recnum` that `recordPosition` reads.
    m_order.set("totalorders", Value(count));
    if (count > 0 && ordernum > 0) {
        // The row current before stays current even when this set does not list it: a
        // load limits the set by the screen's type before it takes the loaded order's own
        // type (loaddata), and must not trade the order being loaded for another one.
        if (current > 0) {
            (void)table.go(current);
        } else {
            table.goTop();
        }
    } else {
        // Reached for an empty set or without a stored order number, such as -1 for a new order:
        // the cursor goes to the end of the set.
        table.goBottom();
    }
}

// Sets which tabs can be chosen. An order without a parent gets all three flags worked out afresh;
// for any other, only the flag of its own type is switched on and the other two keep their values.
// The result is true in every case.
bool OrderScreen::disorenabtabs() {
    if (nparentordernum == 0) {
        // The Order tab is off only for a refund whose `backodrnum` is 0, that is, one with no
        // order behind it.
        ltab1enabled =
            !(m_order.code("ordertype") == kRefundOrder && m_order.whole("backodrnum") == 0);
        ltab2enabled = cordertype == kBackOrder;
        ltab3enabled = cordertype == kRefundOrder;
        Table& linked = orderWorkTable(m_session, kLinkedLinesWorkTable);
        const Table::Position kept = linked.position();
        // A tab also opens when some linked line has its type; the walk ends as soon as both are
        // on.
        for (linked.goTop(); !linked.eof() && !(ltab2enabled && ltab3enabled); linked.skip()) {
            const std::string kind = platform::rtrim(platform::textOf(linked.get("odrtype")));
            ltab2enabled = ltab2enabled || kind == "B";
            ltab3enabled = ltab3enabled || kind == "R";
        }
        // The linked lines are a shared work table, so its cursor goes back to where it was.
        linked.restore(kept);
    } else if (cordertype == kBackOrder) {
        ltab2enabled = true;
    } else if (cordertype == kRefundOrder) {
        ltab3enabled = true;
    } else {
        ltab1enabled = true;
    }
    control("pgOrder").enabled = ltab1enabled;
    control("pgBackorder").enabled = ltab2enabled;
    control("pgReturn").enabled = ltab3enabled;
    return true;
}

// Called before the tab changes; false means the caller must stay on the current tab. Answering no
// to the question lets the change go on without a save.
bool OrderScreen::pretabswitch() {
    Table& table = cords(m_session);
    // Either sign is enough: the flag set by an edit, or a difference between the current row and
    // the memory copy. Without a current row there is nothing to compare, and the flag alone
    // counts.
    const bool dirty = m_order.flag("dirtydata") ||
                       (!table.eof() && core::DirtyData(m_session, kOrdersWorkTable, m_order.vars));
    if (dirty && m_session.ui().yesno(std::string(kSaveChangesQuestion), true)) {
        // The tab changes only once the shown order is saved: a refused save keeps the
        // order, and every change, on the screen.
        if (SaveRec(m_session, m_order, nordernum, nparentordernum, std::string(1, cordertype),
                    true, cmode) != 0) {
            return false;
        }
        // After the save the order is on file, so the mode must no longer be ADD, and the dirty
        // mark is cleared to keep the question from coming again for the same changes.
        cmode = "EDIT";
        m_order.set("aemode", Value(std::string("EDIT")));
        m_order.set("dirtydata", Value(false));
    }
    Table& lines = lineTable(m_session);
    // Clears the mark on all lines first, so that exactly one line, the first, is selected
    // afterwards. With no lines none is marked.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        lines.replace("selitem", Value(false));
    }
    lines.goTop();
    if (!lines.eof()) {
        lines.replace("selitem", Value(true));
    }
    return true;
}

}  // namespace quorvane::order_entry
