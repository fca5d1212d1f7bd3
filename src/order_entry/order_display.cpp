// The order screen's display rules: which controls each tab shows, what an empty parent
// hides, the active, cancelled and blank displays, the locks of printed, shipped and
// settled orders, the navigator, and the status word.

#include "order_entry/order_display.h"

#include <algorithm>

#include "config/settings.h"
#include "core/session.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_screen.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Table;
using platform::Value;

// The header's extern declaration gives this const vector external linkage; defined without that
// header it would be private to this file. One list serves both directions: displayactive enables
// these controls, while displaycancelled, displayblank and the locks in updatedisplay disable
// them. A name added here is therefore locked on printed, shipped, cancelled and blank orders too.
const std::vector<std::string_view> kLineControls = {"txtItem46",
                                                     "cmgItembtn62",
                                                     "txtItemtemp69",
                                                     "txtQuanto47",
                                                     "txtIt_unlist48",
                                                     "txtDiscount49",
                                                     "txtGiftwrap50",
                                                     "chkBackorderd96",
                                                     "cmdAddLineItem",
                                                     "cmgDeleteitembutton64.Command1",
                                                     "cmgDeleteitembutton64.Command2"};

// displayactive enables these only for an order whose `icvsettled` is off. For a settled card it
// runs displaycancelled first, which disables them.
const std::vector<std::string_view> kHeaderInputs = {
    "txtOdr_date", "txtAdvert44",   "txtM_sales",     "chkNoshpcost56",  "txtOdr_disc109",
    "txtM_tax52",  "txtShipping57", "CouponCode_txt", "Percent_Discount"};

// tabdisplay shows or hides the block as a whole: hidden on the refund tab, shown on the others.
// Its names are also in kEmptyParentSet, so their final visibility is worked out again in refresh
// from the mask that tabdisplay leaves.
const std::vector<std::string_view> kShippingBlock = {
    "Shipping_label", "lblShipping36",   "lblShip_dat18",  "cboShipptr53", "cboCatptr54",
    "txtM_fxship60",  "cmgFdxnosbtn110", "cboTrknoptr111", "ship_shape",   "ship_cat_shape"};

// A stored order shows all four. Add mode hides the last three only, because lblRecord_24 also
// carries the caption that names the tab.
const std::vector<std::string_view> kRecordCounter = {"lblRecord_24", "txtCordstmp108", "lblOf_41",
                                                      "txtTotalord74"};

// refresh runs this set through set_fields_visible_for_blank_orders on each call, so setting
// `visible` directly on one of these controls does not last. A tab that hides one must do it
// through `show` in tabdisplay, which records the choice.
const std::vector<std::string_view> kEmptyParentSet = {
    "txtM_tmp_st",     "lblStatus",       "txtM_tmp_type",
    "lblType",         "cmgAdvertbtn61",  "txtAdvert44",
    "lblSource_28",    "cboSrcptr45",     "txtM_sales",
    "lblSales_id",     "txtOdr_date",     "lblOrder_date",
    "CouponCode_txt",  "coupon_lbl",      "ship_to_shape",
    "ship_shape",      "ship_cat_shape",  "Container1",
    "cmgShiptobtn",    "Label3",          "edtTmpshipcustinfo",
    "cmgGiftmessgbtn", "edtGiftmsg",      "cmgCommbtn65",
    "edtOdr_comm99",   "Shipping_label",  "lblShipping36",
    "lblShip_dat18",   "cboShipptr53",    "cboCatptr54",
    "txtM_fxship60",   "cmgFdxnosbtn110", "cboTrknoptr111",
    "chkNoshpcost56",  "txtM_subtot71",   "lblSubtotal",
    "txtOdr_disc109",  "lblOdr_disc",     "Percent_Discount",
    "txtM_tax52",      "lblTax",          "txtM_taxrat66",
    "lblTaxrate",      "lblTaxable30",    "txtShipping57",
    "lblShipping",     "txtM_odr_to72",   "lblTotal",
    "Tax_chk",         "cmgProcessbtn58"};

// Used to switch the four off together in add mode; displaynavigator sets them by name, in pairs.
const std::vector<std::string_view> kNavigationButtons = {"cmgTop_btn83", "cmgPrev_btn84",
                                                          "cmgNext_btn85", "cmgEnd_btn86"};

namespace {

bool isSet(const Value& value) {
    return !value.isEmpty();
}

/// The controls the printed lock takes; the shipped lock takes these and kShippedAlso.
const std::vector<std::string_view> kPrintedLock = {
    "chkNoshpcost56", "txtOdr_date", "txtOdr_disc109", "txtM_tax52",
    "txtShipping57",  "Tax_chk",     "cmgShiptobtn",   "cmgGiftmessgbtn",
    "cmgGcnumbtn112", "cmgCsbtn114", "cmgCommbtn65",   "cboShipptr53"};
// The cancel button is here and not in kPrintedLock, so the printed lock leaves cancelling as it
// was while the shipped lock, which a settled order also gets, turns it off.
const std::vector<std::string_view> kShippedAlso = {"txtAdvert44", "cmgAdvertbtn61",
                                                    "txtM_sales",  "cboSrcptr45",
                                                    "cboCatptr54", "cmgCancelodrbtn89"};

// Tells whether the work table has a row, counting an alias with no open table as empty. It has to
// move the table to find out, so the position is kept and restored; otherwise redrawing the screen
// would change the current line.
bool hasRows(core::Session& session, std::string_view alias) {
    Table* table = session.area(alias);
    if (table == nullptr) {
        return false;
    }
    const Table::Position kept = table->position();
    table->goTop();
    const bool any = !table->eof();
    table->restore(kept);
    return any;
}

}  // namespace

// The order of the tests is the rule, since the first match returns. An order that is both
// archived and cancelled reads "ARCHIVED", and one both printed and settled reads "PRINTED".
// Moving a test changes the word for orders that meet several conditions.
StatusWord statusWordOf(const OrderState& order, bool viewOnly, platform::Date today) {
    const char status = order.code("odr_status");
    const char kind = order.code("odr_type");
    auto word = [](const char* text) { return StatusWord{text, kStatusGrey}; };
    if (viewOnly) {
        return word("VIEW ONLY");
    }
    if (order.flag("archived")) {
        return word("ARCHIVED");
    }
    if (status == kCancelled) {
        return word("CANCELLED");
    }
    if (order.flag("pending")) {
        return StatusWord{"PENDING HOLD", kStatusPendingRed};
    }
    // The type is tested before date() is called. The comparison is strict: with a hold until the
    // 10th the word is "ON HOLD" through the 9th, and on the 10th the later rules decide.
    const Value& holdUntil = order.get("holduntil");
    if (holdUntil.isDate() && !holdUntil.isEmpty() && holdUntil.date() > today) {
        return word("ON HOLD");
    }
    // Only this return sets `emptyParent`, which makes refresh hide the header and totals. The
    // earlier rules win over it, so an archived empty parent reads "ARCHIVED" and is not hidden by
    // that flag.
    if (status == kEmptyStatus || kind == kEmptyParent) {
        return StatusWord{"", kStatusGrey, true};
    }
    if (order.flag("completed")) {
        return word("COMPLETED");
    }
    // Either the ship date or a tracking text is enough. updatedisplay builds its shipped lock
    // from the same two fields and must stay in step with this test.
    if (isSet(order.get("fxshipdate")) || !order.text("shiptrack").empty()) {
        return word("SHIPPED");
    }
    if (order.whole("exp_batch") != 0) {
        return word("EXPORTED");
    }
    if (isSet(order.get("psprtdate")) || isSet(order.get("packslpdt"))) {
        return word("PRINTED");
    }
    if (order.flag("settled")) {
        return word("SETTLED");
    }
    if (order.flag("processed")) {
        return word("PROCESSED");
    }
    if (kind == kBackOrder && order.flag("released")) {
        return word("RELEASED");
    }
    if (status == kActive) {
        return word("ACTIVE");
    }
    return word("");
}

// A zero-value back order keeps "ZV-BACKORDER" even when it is released, because `zerovalue` is
// tested first.
std::string backOrderTypeWord(const OrderState& order) {
    if (order.flag("zerovalue")) {
        return "ZV-BACKORDER";
    }
    return order.flag("released") ? "RELEASED (B/O)" : "BACKORDER";
}

// Both codes are trimmed on the right so that padded field text still compares equal to one
// letter. The kind counts only on an active line: an inactive "R" line falls through to grey
// italics, as does an active line of another kind.
LinkedLineLook linkedLineLook(const platform::Record& line) {
    const std::string status = platform::rtrim(platform::textOf(line.get("it_status")));
    const std::string kind = platform::rtrim(platform::textOf(line.get("odrtype")));
    if (isActiveLine(status)) {
        if (kind == "R") {
            return {kLinkedRefundColour, false};
        }
        if (kind == "B") {
            return {kLinkedBackOrderColour, false};
        }
    }
    return {kLinkedInactiveColour, true};
}

// --- the displays ------------------------------------------------------------------------

void OrderScreen::tabdisplay() {
    (void)disorenabtabs();
    core::Session& s = m_session;
    const bool compact = config::isCompactEdition(s);
    const bool releasedBackOrder = cordertype == kBackOrder && m_order.flag("released");
    // Codes other than 'B' and 'R' count as the first page. The tab is then handed to the order,
    // the line entry and the page frame's caption, so that all of them work on the same one.
    ncurtab = ctab == 'B' ? 2 : ctab == 'R' ? 3 : 1;
    m_order.set("ctab", Value(std::string(1, ctab)));
    lines().setTab(ctab);
    control("pgfrmOrderType").caption = std::to_string(ncurtab);
    control("lblRecord_24").caption = ctab == 'B'   ? "Backorder Record:"
                                      : ctab == 'R' ? "Refund Record:"
                                                    : "Record:";
    // The mask starts as all shown, so a control that `show` never touches counts as allowed on
    // this tab.
    std::fill(m_tabShown.begin(), m_tabShown.end(), true);
    // Sets the control and its entry in the mask together. The index is the control's offset in
    // m_controls, which works only while control() returns a reference to an element of that
    // array.
    auto show = [&](std::string_view name, bool shown) {
        control(name).visible = shown;
        m_tabShown[static_cast<size_t>(&control(name) - m_controls.data())] = shown;
    };
    const bool notRefund = ctab != 'R';
    for (std::string_view name :
         {"cmgShiptobtn", "edtTmpshipcustinfo", "ship_to_shape", "Label3", "cmgGiftmessgbtn",
          "edtGiftmsg", "cmgAdvertbtn61", "txtAdvert44", "lblSource_28", "cmgGcnumbtn112",
          "cmgCsbtn114", "Label1", "cmgDeleteitembutton64.Command2"}) {
        show(name, notRefund);
    }
    for (std::string_view name : kShippingBlock) {
        show(name, notRefund);
    }
    show("cboSrcptr45", ctab == 'O');
    // The order tab always has the back-order box. The back-order tab has it only outside the
    // compact edition and while the order is not released; the refund tab never has it.
    const bool backOrderBox = ctab == 'O' || (ctab == 'B' && !compact && !releasedBackOrder);
    show("lblB_o_39", backOrderBox);
    show("chkBackorderd96", backOrderBox);
    // Unlike the box above, this label stays on the refund tab; only a compact edition or a
    // released back order takes it away, and only on the back-order tab.
    show("lblSCH_o_39", !(ctab == 'B' && (compact || releasedBackOrder)));
    show("chkNoshpcost56", true);
    control("cmgAddbtn87").enabled = ctab == 'O';
    control("cmgCopybtn98").enabled = ctab == 'O';
    control("cmgHoldbtn88").enabled = notRefund;
    // The grid needs both the order tab and at least one linked line, and the result is kept in a
    // member besides the control's own state.
    linkedGridShown = ctab == 'O' && hasRows(s, kLinkedLinesWorkTable);
    show("grdLinkItem", linkedGridShown);
    // On the refund tab Command2 is hidden above, so the one button left reads "Delete" there.
    control("cmgDeleteitembutton64.Command1").caption = notRefund ? "Typo" : "Delete";
    changed();
}

// `visible` can only narrow what the tab allows: true shows a control only if tabdisplay left its
// mask entry set, false hides the whole set. The coupon pair also needs the setting or a code
// already on the order, so an order with a coupon keeps showing it after coupons are switched off.
void OrderScreen::set_fields_visible_for_blank_orders(bool visible) {
    const bool coupons = config::rowLogical(m_session, "datacfg", "usecoupons") ||
                         !m_order.text("couponcode").empty();
    for (std::string_view name : kEmptyParentSet) {
        ControlState& state = control(name);
        const bool tabShown = m_tabShown[static_cast<size_t>(&state - m_controls.data())];
        state.visible = visible && tabShown;
        if (!coupons && (name == "CouponCode_txt" || name == "coupon_lbl")) {
            state.visible = false;
        }
    }
}

// Rebuilds the whole display in layers, and later steps override earlier ones: tab, status
// display, add or edit rules, locks, exceptions, then refresh. The handlers of the header fields
// call it after they change the order, so a control state set by hand elsewhere lasts only until
// the next call.
void OrderScreen::updatedisplay() {
    core::Session& s = m_session;
    // 1.-3. The tab, then the display of the order's status.
    tabdisplay();
    // Enabled first, since the screen may come from an order with an empty status, which left the
    // container disabled.
    control("cntOrderData").enabled = true;
    const char status = m_order.code("odr_status");
    if (status == kEmptyStatus) {
        control("cntOrderData").enabled = false;
        displayblank();
    } else if (status == kCancelled) {
        displaycancelled();
    } else {
        (void)displayactive();
    }
    const bool haveLines = hasRows(s, kLinesWorkTable);
    const char kind = m_order.code("odr_type");
    if (cmode == "ADD") {
        // 4. A new order: no record counter, no moves, nothing to cancel, hold or copy.
        for (std::string_view name : {"txtCordstmp108", "lblOf_41", "txtTotalord74"}) {
            control(name).visible = false;
        }
        control("cmgDeleteitembutton64.Command1").enabled = haveLines;
        control("cmgDeleteitembutton64.Command2").enabled = haveLines;
        for (std::string_view name : kNavigationButtons) {
            control(name).enabled = false;
        }
        for (std::string_view name : {"cmgCancelodrbtn89", "cmgHoldbtn88", "cmgCopybtn98"}) {
            control(name).enabled = false;
        }
    } else {
        // 5. A stored order.
        for (std::string_view name : kRecordCounter) {
            control(name).visible = true;
        }
        // Without a settled card the cancel button is enabled even when displaycancelled ran just
        // before, which is how a cancelled order can be activated again.
        const bool cardSettled = m_order.flag("icvsettled");
        if (!cardSettled && kind != kEmptyParent) {
            for (std::string_view name :
                 {"cmgCancelodrbtn89", "cmgHoldbtn88", "Tax_chk", "cmgGcnumbtn112", "cmgCsbtn114",
                  "Line_Notes", "cboCatptr54"}) {
                control(name).enabled = true;
            }
            control("cmgCopybtn98").enabled = ctab == 'O';
        } else {
            for (std::string_view name : {"cmgCancelodrbtn89", "Tax_chk", "cmgCopybtn98"}) {
                control(name).enabled = false;
            }
        }
        // Comes after the branch above so that a pending order can reach the hold button even when
        // its card is settled or it is an empty parent.
        if (m_order.flag("pending")) {
            control("cmgHoldbtn88").enabled = true;
        }
        const bool settled = m_order.flag("settled");
        // The printed lock keeps users who are not supervisors from changing an order whose
        // pick ticket or packing slip is out, unless the order allows it; supervisors may.
        const bool printedLock = (isSet(m_order.get("psprtdate")) && !m_order.flag("prteditok") &&
                                  !s.login.g_is_supervisor) ||
                                 settled;
        // `settled` raises both locks, so a settled order loses the controls of kPrintedLock and
        // kShippedAlso without any print or ship date, and for supervisors as well.
        const bool shippedLock =
            isSet(m_order.get("fxshipdate")) || !m_order.text("shiptrack").empty() || settled;
        if (printedLock || shippedLock) {
            for (std::string_view name : kLineControls) {
                control(name).enabled = false;
            }
            for (std::string_view name : kPrintedLock) {
                control(name).enabled = false;
            }
        }
        if (shippedLock) {
            for (std::string_view name : kShippedAlso) {
                control(name).enabled = false;
            }
        }
        // Must follow the locks: with `editorder` on, the ship-to button, line notes and gift
        // message are opened again on an order that was just locked.
        if (config::rowLogical(s, "datacfg", "editorder")) {
            for (std::string_view name : {"cmgShiptobtn", "Line_Notes", "cmgGiftmessgbtn"}) {
                control(name).enabled = true;
            }
        }
        displaynavigator();
    }
    // 6. Nothing to delete without lines.
    if (!haveLines) {
        // Runs last for these two buttons because the displays above enable them through
        // kLineControls whether or not there are lines.
        control("cmgDeleteitembutton64.Command1").enabled = false;
        control("cmgDeleteitembutton64.Command2").enabled = false;
    }
    // 7., 8. The number boxes and the coupon code.
    setNumberTexts();
    const bool coupons =
        config::rowLogical(s, "datacfg", "usecoupons") || !m_order.text("couponcode").empty();
    control("CouponCode_txt").visible = coupons;
    control("coupon_lbl").visible = coupons;
    // 9.
    refresh();
}

// Describes the process menu for one order without touching the screen. A bar whose caption stays
// empty means "leave that entry alone", which is how redefineProcessBars reads it; the cancelled
// case, for example, says nothing about bar 10.
ProcessPad processPadOf(core::Session& session, const OrderState& order) {
    ProcessPad pad;
    auto& bars = pad.bars;
    if (order.code("odr_status") == kCancelled) {
        bars[2] = {"Rea&ctivate Current Order", true};
        bars[3] = {"Put Order on &Hold", false};
        bars[7] = {"&Process Payments", false};
        bars[8] = {"Print &Work Order", false};
        bars[9] = {"Print &Invoice", false};
        return pad;
    }
    // `ordertype` decides when it is filled; otherwise the type comes from `odr_type`.
    char type = order.code("ordertype");
    if (type == '\0') {
        type = order.code("odr_type");
    }
    const bool refund = type == kRefundOrder;
    const bool settled = order.flag("icvsettled");
    bars[2] = {"&Cancel Current Order", !settled};
    bars[3] = {"Put Order on &Hold", true};
    // A settled card or a payment number above 0 turns the wording to "Re&process"; with paynum 2
    // on a refund, bar 7 reads "Re&process Refund". The ampersand marks the access key of the menu
    // entry.
    if (settled || order.whole("paynum") > 0) {
        bars[7] = {refund ? "Re&process Refund" : "Re&process Payments", true};
    } else {
        bars[7] = {refund ? "&Process Refund" : "&Process Payments", true};
    }
    bars[8] = {"Print &Work Order", true};
    bars[9] = {"Print &Invoice", true};
    // Trimmed and raised to upper case, so " pick" still selects the picking ticket. Any other
    // setting, an empty one included, selects the packing slip.
    const bool pick =
        platform::upper(platform::alltrim(config::rowText(session, "datacfg", "pckslptype"))) ==
        "PICK";
    bars[10] = {pick ? "Print Picking &Ticket" : "Print Packing &Slip", true};
    pad.bar10Kind = pick ? 'T' : 'P';
    return pad;
}

void OrderScreen::redefineProcessBars() {
    // The menu is up only for an order that is not opened for viewing.
    if (viewOnly()) {
        return;
    }
    const ProcessPad pad = processPadOf(m_session, m_order);
    // Bars are numbered from 1, so slot 0 is passed over.
    for (size_t bar = 1; bar < pad.bars.size(); ++bar) {
        if (!pad.bars[bar].caption.empty()) {
            processBars[bar] = pad.bars[bar];
        }
    }
    // The kind changes only together with the caption. After a cancelled order both keep their
    // earlier values and still match each other.
    if (!pad.bars[10].caption.empty()) {
        processBar10Kind = pad.bar10Kind;
    }
}

// Enables the controls for an order that can be worked on. With a settled card it takes the
// opposite route: displaycancelled locks everything first, and the few controls that remain useful
// are opened again.
int OrderScreen::displayactive() {
    const char kind = m_order.code("odr_type");
    const bool refund = m_order.code("ordertype") == kRefundOrder;
    auto enable = [&](std::string_view name, bool on) { control(name).enabled = on; };
    if (kind != kEmptyParent) {
        for (std::string_view name : {"cmdDetails", "cmgFdxnosbtn110", "cmgLargescreenbtn105",
                                      "grdItemlist", "cmgCancelodrbtn89"}) {
            enable(name, true);
        }
    }
    if (m_order.flag("icvsettled")) {
        // This call also writes "CANCELLED" to tmp_status and relabels buttons. The captions are
        // set again below, and refresh replaces the status text at the end of updatedisplay.
        displaycancelled();
        enable("cmgShiptobtn", true);
        // An archived or completed order with a settled card keeps save, undo, hold and the
        // shipping lists off.
        const bool open = !m_order.flag("archived") && !m_order.flag("completed");
        for (std::string_view name : {"cmgSavebtn90", "cmgUndobtn91", "cboShipptr53", "cboCatptr54",
                                      "cmgHoldbtn88", "cmgFdxnosbtn110"}) {
            enable(name, open);
        }
        if (open) {
            enable("cmgGcnumbtn112", true);
        } else {
            enable("CouponCode_txt", false);
            enable("Percent_Discount", false);
        }
        enable("cmgProcessbtn58", true);
        control("cmgProcessbtn58").caption = refund ? "Reprocess Refund " : "Reprocess Pymts";
        enable("cmgCancelodrbtn89", false);
        control("cmgCancelodrbtn89").caption = "Cancel Order";
    } else {
        for (std::string_view name : kLineControls) {
            enable(name, true);
        }
        for (std::string_view name : kHeaderInputs) {
            enable(name, true);
        }
        for (std::string_view name :
             {"cboShipptr53", "cmgShiptobtn", "cmgAdvertbtn61", "cboSrcptr45", "cmgHoldbtn88"}) {
            enable(name, true);
        }
        const bool paid = m_order.whole("paynum") > 0;
        enable("cmgProcessbtn58", true);
        control("cmgProcessbtn58").caption =
            paid ? (refund ? "Reprocess Refund" : "Reprocess Pymts")
                 : (refund ? "Process Refund" : "Process Payments");
        enable("cmgCancelodrbtn89", true);
        control("cmgCancelodrbtn89").caption = "Cancel Order";
        enable("cmgSavebtn90", true);
        enable("cmgUndobtn91", true);
    }
    redefineProcessBars();
    enable("cmgGiftmessgbtn", true);
    enable("cmgCommbtn65", true);
    // A cancelled display relabelled them for its own use.
    control("cmgGiftmessgbtn").caption = "Gift Msg";
    control("cmgCommbtn65").caption = "Packing Slip Comments";
    Table& lines = lineTable(m_session);
    // An item number above 0 marks a line that is already stored, and its item code may not be
    // retyped here. With no current line, eof is tested first and the line counts as new.
    const bool savedLine = !lines.eof() && platform::integerOf(lines.get("itemnum")) > 0;
    enable("txtItem46", !savedLine);
    enable("cmgItembtn62", !savedLine);
    changed();
    return 0;
}

// Locks the entry controls both for cancelled orders and, called from displayactive, for orders
// with a settled card. Changes made here therefore show on both.
void OrderScreen::displaycancelled() {
    // The ship method is locked only when the ship date and a tracking text are both there; one
    // alone leaves it as it was.
    if (isSet(m_order.get("ship_date")) && !m_order.text("shiptrack").empty()) {
        control("cboShipptr53").enabled = false;
    }
    for (std::string_view name : kLineControls) {
        control(name).enabled = false;
    }
    for (std::string_view name : kHeaderInputs) {
        control(name).enabled = false;
    }
    control("cmgProcessbtn58").enabled = false;
    m_order.set("tmp_status", Value(std::string("CANCELLED")));
    control("cmgCancelodrbtn89").caption = "Activate Order";
    redefineProcessBars();
    control("cmgGiftmessgbtn").enabled = false;
    control("cmgCommbtn65").enabled = false;
    // The buttons read what they would do on a cancelled order: add or edit.
    control("cmgGiftmessgbtn").caption = m_order.text("giftmsg").empty() ? "Add" : "Edit";
    control("cmgCommbtn65").caption = m_order.text("odr_comm").empty() ? "Add" : "Edit";
    changed();
}

// Only disables. Captions and the process menu keep what the previous order gave them until
// another display sets them.
void OrderScreen::displayblank() {
    for (std::string_view name : kLineControls) {
        control(name).enabled = false;
    }
    for (std::string_view name : kHeaderInputs) {
        control(name).enabled = false;
    }
    for (std::string_view name :
         {"cmgShiptobtn", "cmgAdvertbtn61", "cmgProcessbtn58", "cmgGiftmessgbtn", "cmgCommbtn65",
          "cmgFdxnosbtn110", "cmgGcnumbtn112", "cmgCsbtn114", "Line_Notes", "cboSrcptr45",
          "cboShipptr53", "cboCatptr54", "grdItemlist", "cmgUndobtn91", "cmdDetails",
          "cmgLargescreenbtn105", "cmgSavebtn90", "cmgCancelodrbtn89", "cmgHoldbtn88"}) {
        control(name).enabled = false;
    }
    changed();
}

// Finds out whether there is an order before and after the current one by stepping onto the
// neighbours. With three orders and the first current, `before` is false and `after` true; a
// single order or an empty table turns all four buttons off.
void OrderScreen::displaynavigator() {
    Table& table = orderWorkTable(m_session, kOrdersWorkTable);
    const Table::Position kept = table.position();
    bool before = false;
    bool after = false;
    if (!table.eof()) {
        table.skip(-1);
        before = !table.bof();
        // Back to the order's own row before stepping forward; otherwise skip(1) from the previous
        // row would land on the current order and never test the next one.
        table.restore(kept);
        table.skip(1);
        after = !table.eof();
    }
    table.restore(kept);
    control("cmgTop_btn83").enabled = before;
    control("cmgPrev_btn84").enabled = before;
    control("cmgNext_btn85").enabled = after;
    control("cmgEnd_btn86").enabled = after;
}

// Brings visibility and the status and type words up to date. It first shows the set the tab
// allows and then, for an empty parent, hides it, so moving from an empty parent to a normal order
// brings the controls back.
void OrderScreen::refresh() {
    set_fields_visible_for_blank_orders(true);
    const char kind = m_order.code("odr_type");
    control("E_order_label").visible = kind == kEmptyParent;
    const StatusWord status = statusWordOf(m_order, viewOnly(), m_session.clock().today());
    statusBackColour = status.backColour;
    m_order.set("tmp_status", Value(status.word));
    if (status.emptyParent) {
        set_fields_visible_for_blank_orders(false);
    }
    if (kind == kBackOrder) {
        m_order.set("tmp_type", Value(backOrderTypeWord(m_order)));
        const bool hide = config::isCompactEdition(m_session) || m_order.flag("released");
        // Combined with the present state so that a label the tab has hidden is not shown again.
        // The two controls below are worked out afresh and so repeat the test for the refund tab.
        control("lblSCH_o_39").visible = !hide && control("lblSCH_o_39").visible;
        control("lblB_o_39").visible = !hide && ctab != 'R';
        control("chkBackorderd96").visible = !hide && ctab != 'R';
    }
    changed();
}

}  // namespace quorvane::order_entry
