/*
 * Drives the two-card payment screen: it loads or starts a payment, keeps the totals in step with
 * the chosen orders and amounts, and decides which controls are open. State lives in the
 * PaymentValues fields and in one ControlState per control name, which the view draws. User
 * commands mostly run through after(), which handles closing, focus and redrawing in one place.
 * The calls go open(), activate(), show, finish(), as payment_wexmoor() does; if open() fails, the
 * rest is skipped. The marks and locks used here are methods of the same class.
 */
#include "payments/wexmoor_screen.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_commands.h"
#include "payments/card_addresses.h"
#include "payments/card_entry.h"
#include "payments/card_exchange.h"
#include "payments/card_helpers.h"
#include "payments/payment_dialogs.h"
#include "payments/payment_commands.h"
#include "payments/payment_leaving.h"
#include "payments/payment_menu.h"
#include "payments/payment_screen.h"
#include "payments/payment_order_list.h"
#include "payments/payment_save.h"
#include "payments/wexmoor_card_details.h"
#include "platform/store/table.h"

namespace quorvane::payments::wexmoor {

using order_entry::ControlState;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kPaymentExactText = "Payment is Exact";
constexpr std::string_view kUnderPaymentText = "Under Payment!";
constexpr std::string_view kNoCardsOnFileText = " No credit cards found on file ";
// Amounts from -99999.99 to 99999.99 pass withinPicture(); 100000.00 is refused.
const Decimal kPictureLimit = Decimal::parseOrThrow("99999.99");

// A control's place in this list is its index in m_controls, which is sized from it. A new control
// needs its name here before control() can find it.
const std::vector<std::string_view> kControlNames = {
    "txtCustomer",     "txtPaynum",      "txtBalance",     "cboTerms",      "lstOrders",
    "cmdSelectAll",    "cmdUnselectAll", "txtPymttotal",   "txtAlltotal",   "cboMop",
    "cboCcType",       "txtCardnum",     "txtExp",         "txtApproval",   "txtGiftcertno",
    "txtPrimeAmt",     "cmdUpdateTotal", "cmdCreditCards", "cmdCcDetails",  "chkProcessed",
    "chkSettled",      "txtPaysettlap",  "cboMop2",        "lblPayothamt",  "txtPayothamt",
    "lblPayothdesc",   "txtPayothdesc",  "lblGiftcertn1",  "txtGiftcertn1", "lblCcType2",
    "cboCcType2",      "chkDeposit",     "chkProcess2",    "chkSettled2",   "cmdCcDetails2",
    "cmdUpdateTotal2", "txtPayprocdt",   "txtPaysettldt",  "txtCollected",  "txtPaymentnet",
    "lblNetStatus",    "lblAccountNote", "cmdProcess",     "cmdSave",       "cmdCancel",
    "cmdOverpayment",  "cmdIcvStatus",   "cmdBrowse",
};

// An empty name counts as no method too, because a key that is not filled in may have no name to
// show.
bool noMethod(const std::string& name) {
    return name.empty() || name == kNoMethod;
}

}  // namespace

PaymentLists buildPaymentLists(core::Session& session) {
    PaymentLists lists;
    lists.methods = loadPaymentMethods(session);
    lists.amop = lists.methods.primary;
    // A card may be the second method on this screen.
    lists.amop2 = lists.methods.primary;
    lists.acctypes = lists.methods.cardTypes;
    lists.acctypes2 = lists.methods.cardTypes;
    return lists;
}

// Only stores how the screen was called; the payment itself is read by open(), which has to run
// before anything is shown.
OrdPay::OrdPay(core::Session& session, order_entry::OrderState& order, std::string mode,
               std::string orderType)
    : m_values(session, order), m_controls(kControlNames.size()) {
    m_values.set("aemode", Value(std::move(mode)));
    m_values.set("ordertype", Value(std::move(orderType)));
    title = std::string(kPaymentScreenTitle);
}

// Covers the case where finish() was not reached, for example after an exception. finish() clears
// the flag, so the keys are not popped twice.
OrdPay::~OrdPay() {
    if (m_keysPushed) {
        (void)session().keys.pop();
    }
}

const std::vector<std::string_view>& OrdPay::controlNames() {
    return kControlNames;
}

// A name that is not in the list throws, so a misspelt control shows up the first time its line
// runs rather than being ignored.
ControlState& OrdPay::control(std::string_view objectName) {
    const auto it = std::find(kControlNames.begin(), kControlNames.end(), objectName);
    if (it == kControlNames.end()) {
        throw std::out_of_range("no control " + std::string(objectName));
    }
    return m_controls[static_cast<size_t>(it - kControlNames.begin())];
}

// Shares the search with the other overload; the result is handed out as const again.
const ControlState& OrdPay::control(std::string_view objectName) const {
    return const_cast<OrdPay*>(this)->control(objectName);
}

std::string OrdPay::takeFocus() {
    return std::exchange(m_focus, std::string());
}

// Anything other than "EDIT" counts as adding, an empty mode included.
bool OrdPay::addMode() const {
    return m_values.text("aemode") != "EDIT";
}

bool OrdPay::refundOrder() const {
    return m_values.text("vc_odr_type") == std::string(1, order_entry::kRefundOrder);
}

bool OrdPay::supervisor() const {
    return const_cast<PaymentValues&>(m_values).session().login.g_is_supervisor;
}

bool OrdPay::mayProcessCards() const {
    return config::rowLogical(const_cast<OrdPay*>(this)->session(), "logins", "ccprocsok");
}

bool OrdPay::entered(std::string_view field) const {
    // A date counts by whether it is empty, anything else by whether text is left after trimming,
    // so blanks do not count as entered.
    const Value& value = m_values.get(field);
    return value.isDate() ? !value.date().isEmpty()
                          : !platform::alltrim(platform::textOf(value)).empty();
}

// Shows the message itself; the caller only has to restore the focus and leave the old amount in
// place.
bool OrdPay::withinPicture(Decimal amount) {
    if (amount > kPictureLimit || amount < Decimal() - kPictureLimit) {
        session().ui().message(std::string(kAmountBeyondPictureText));
        return false;
    }
    return true;
}

void OrdPay::setDecimal(std::string_view field, Decimal amount) {
    m_values.set(field, Value(amount));
}

void OrdPay::setToday(std::string_view field) {
    const Value& date = m_values.get(field);
    // Fills an empty date only, so a date that was entered earlier survives a new tick.
    if (!date.isDate() || date.date().isEmpty()) {
        m_values.set(field, Value(session().clock().today()));
    }
}

// --- opening ---------------------------------------------------------------------------

bool OrdPay::open() {
    // The steps build on each other: lists, customer, payment, names for the keys, control states,
    // and the function keys last. A false result comes from loadPayment(), before any keys have
    // been put aside, so there is nothing to unbind.
    core::Session& s = session();
    order_entry::OrderState& order = m_values.order();
    // Comes first because the name, key and mask lookups further down all read these lists.
    m_lists = buildPaymentLists(s);
    m_values.set("vc_odr_type", Value(std::string(1, order.code("odr_type"))));
    m_values.set("vl_declined_cc", Value(false));
    m_values.set("archived", Value(order.flag("archived")));
    m_values.set("tmpcardnum_2", Value(""));
    m_values.set("paynum", Value(order.whole("paynum")));
    m_values.set("forcedup", Value(false));
    m_values.set("tmpothmop", Value(std::string(kNoMethod)));
    m_values.set("payothdesc", Value(" "));
    m_values.set("payothamt", Value(Decimal()));
    // Without an open customer table, or with it at its end, the customer's fields are simply not
    // read.
    if (Table* cust = s.area("cust"); cust != nullptr && !cust->eof()) {
        m_values.readCustomer(cust->record());
    }
    // Kept apart from the values because accountProcedure() limits an account payment by it later.
    balance = m_values.number("balance");
    // Taken now, before the parent's card or the stored payment can replace these fields.
    // fillDefaultCard() goes back to them when the user returns to paying by card.
    m_values.set("cdefaultcard", m_values.get("cardnum"));
    m_values.set("cdefaultexp", m_values.get("exp"));
    m_values.set("cdefaulttype", m_values.get("cardtype"));
    if (addMode()) {
        // A new payment has no number yet, so the order's number set above is replaced by zero.
        m_values.set("paynum", Value(int64_t{0}));
        m_values.set("settlecc", Value(config::rowLogical(s, "cfg", "dfsettlecc")));
        // The parent's card, not its security code.
        (void)takeParentCard(m_values);
        buildNewPaymentOrders(m_values);
        setOpeningTotals(m_values, refundOrder());
        // The primary part starts out carrying the whole charge, so this has to follow
        // setOpeningTotals().
        m_values.set("prime_amt", m_values.get("cctotalchg"));
        m_values.set("mop",
                     Value(defaultMethodKey(platform::upper(m_values.text("cdefaulttype")))));
    } else if (!loadPayment()) {
        return false;
    }
    // Names of the keys: methods among the method rows, card types among the card rows.
    m_values.set("tmpmop", Value(m_lists.methods.methodName(m_values.text("mop"))));
    m_values.set("tmpothmop", Value(m_lists.methods.methodName(m_values.text("payothmop"))));
    m_values.set("tmpcctype", Value(m_lists.methods.cardTypeName(m_values.text("cardtype"))));
    m_values.set("tmpcctype2", Value(m_lists.methods.cardTypeName(m_values.text("cctype_2"))));
    m_values.set("termsdesc", order.get("termsdesc"));
    // Laid out by the mask of the card type's name, so tmpcctype has to be set first.
    m_values.set("tmpcardnum",
                 Value(ParseCCNum(s, m_values.text("cardnum"),
                                  m_lists.methods.maskOf(m_values.text("tmpcctype")))));
    if (addMode()) {
        control("lblAccountNote").visible = false;
        control("cmdOverpayment").enabled = false;
        const PaymentsState& state = paymentsState(s);
        // The remembered card is used only when no number was found and it belongs to this order's
        // customer; otherwise one customer's card would turn up on another's payment. Only the
        // laid-out number is remembered, so the plain one is derived from it.
        if (m_values.text("tmpcardnum").empty() && state.rememberedCard &&
            state.rememberedCard->custnum == order.whole("custnum")) {
            const std::string shown = state.rememberedCard->shownNumber.reveal();
            m_values.set("tmpcardnum", Value(shown));
            m_values.set("cardnum", Value(platform::alltrim(ConCatCCNum(shown))));
            m_values.set("exp", Value(state.rememberedCard->exp));
        }
    } else {
        accountNote = std::string(refundOrder() ? kAccountCreditedNote : kAccountDebitedNote);
        // The text is prepared in any case, but it is shown only for a payment already put through
        // the account.
        control("lblAccountNote").visible = m_values.flag("payaccproc");
    }
    control("cmdBrowse").visible = !addMode() && s.isSupportLogin() && s.login.debugmode;
    control("cmdSelectAll").enabled = false;
    // The order matters: the method opens the card fields first, and the opening rules may then
    // lock them. The other way round, a processed card payment would have its card fields opened
    // again. refreshShown() comes last so that its limits for refund orders hold.
    applyPrimaryMethodFields();
    updatepaymenttotals();
    enable_disable_mop_2();
    applyOpeningRules();
    refreshShown();
    // The keys in force are put aside and the application-wide ones bound again.
    if (s.hooks.resetMainKeys) {
        s.hooks.resetMainKeys(s);
    } else {
        s.keys.push();
    }
    // From here on the keys have to be given back, by finish() or, failing that, by the
    // destructor.
    m_keysPushed = true;
    (void)s.keys.bind("F10", [this] {
        after([this] {
            // Tested when the key is pressed, not when it is bound, because activate() may set
            // viewOnly only after open() has bound the keys.
            if (!viewOnly) {
                SaveAndExit(m_values);
            }
        });
    });
    (void)s.keys.bind("F11", [this] {
        after([this] {
            if (!viewOnly) {
                (void)wexmoor::ProcessPayments(m_values);
            }
        });
    });
    changed();
    return true;
}

// Finds the stored row in one of two places: the archived payments for an archived order,
// otherwise the payments table by the order's number. It then copies the row into the screen's
// values. False means that no row was found and the screen must not open.
bool OrdPay::loadPayment() {
    core::Session& s = session();
    order_entry::OrderState& order = m_values.order();
    std::optional<platform::Record> row;
    if (order.flag("archived")) {
        order_entry::OrderScreen* screen = order_entry::OrderScreen::active(s);
        if (screen == nullptr || !order_entry::PayRec(*screen)) {
            if (screen == nullptr) {
                s.ui().message(std::string(order_entry::kArchiveHistoryMissingText));
            }
            s.closeArea(order_entry::kArchivedPaymentsAlias);
            return false;
        }
        if (Table* archived = s.area(order_entry::kArchivedPaymentsAlias)) {
            // Kept in row before the area is closed below, because the fields are read from it
            // afterwards.
            row = archived->record();
        }
        s.closeArea(order_entry::kArchivedPaymentsAlias);
    } else if (Table* payments = core::openedTable(s, "payments", s.dataSet.datadir)) {
        platform::KeptPlace place(*payments);
        // Both have to succeed: the seek is by payment number, so it makes sense only under that
        // order.
        if (payments->setOrder("paynum") &&
            payments->seek(Value(order.whole("paynum")), platform::SeekMode::Exact)) {
            row = payments->record();
        }
    }
    if (!row) {
        if (!order.flag("archived")) {
            s.ui().message(std::string(order_entry::kPaymentMissingText));
        }
        return false;
    }
    m_values.readPayment(*row);
    // The stored payment has its own field names; from here on the screen works with mop, cardnum,
    // exp and the like. This replaces the customer's card, which open() has already put aside as
    // the default.
    m_values.set("mop", m_values.get("paymop"));
    m_values.set("approval", m_values.get("payapprov"));
    m_values.set("cardtype", m_values.get("paycctype"));
    m_values.set("cardnum", m_values.get("payccnum"));
    m_values.set("exp", m_values.get("payccexp"));
    if (m_values.whole("paynum") == 0) {
        s.ui().message(std::string(kZeroPaynumText));
    }
    buildStoredPaymentOrders(m_values);
    setOpeningTotals(m_values, false);
    // The check boxes are separate values from the stored marks and have to be filled from them,
    // since the opening rules and activate() test the check boxes.
    m_values.set("processedchk", Value(m_values.flag("process_1")));
    m_values.set("settlechk", Value(m_values.flag("settled_1")));
    if (m_values.flag("process_1") && m_values.flag("process_2")) {
        (void)CheckforNPOrders(m_values);
    }
    return true;
}

// Opens the card fields for a credit card and the certificate number for a gift certificate, and
// shuts them for any other method. It reads tmpmop, so a new method has to be stored before the
// call.
void OrdPay::applyPrimaryMethodFields() {
    const std::string method = m_values.text("tmpmop");
    const bool card = method == kCardMethodName;
    for (const char* name : {"cboCcType", "txtCardnum", "txtExp"}) {
        control(name).enabled = card;
    }
    control("txtGiftcertno").enabled = method == kGiftCertificateMethodName;
}

// The rules are applied in order and a later one overrides an earlier one. With a supervisor and a
// settled primary part, for example, the first rule opens txtApproval and the second shuts it
// again.
void OrdPay::applyOpeningRules() {
    // 1. A validated card's approval is for supervisors only.
    if (m_values.flag("payvalidcc") && !supervisor()) {
        control("txtApproval").enabled = false;
    } else {
        for (const char* name : {"txtApproval", "chkProcessed", "chkSettled", "txtPaysettlap"}) {
            control(name).enabled = true;
        }
    }
    // 2. A settled primary part.
    if (m_values.flag("settled_1")) {
        for (const char* name : {"txtApproval", "chkSettled", "txtPaysettlap", "txtPrimeAmt"}) {
            control(name).enabled = false;
        }
    }
    // 3. Gift certificates take no card.
    const bool giftCertificate = m_values.text("tmpmop") == kGiftCertificateMethodName;
    control("txtGiftcertno").enabled = giftCertificate;
    if (giftCertificate) {
        control("txtCardnum").enabled = false;
        control("txtExp").enabled = false;
    }
    // 4. and 5.
    if (m_values.flag("processedchk")) {
        DisableGets();
    }
    // DisableGets() does not touch the process button or check box. A payment that is processed
    // but not settled therefore gets locked fields, and can still have both of these opened by the
    // branch below.
    if (m_values.flag("settlechk")) {
        DisableGets();
    } else if (mayProcessCards() && !m_values.order().flag("pending")) {
        control("cmdProcess").enabled = true;
        control("chkProcessed").enabled = true;
    } else {
        control("chkProcessed").enabled = false;
    }
    // 6. and 7.
    if (m_values.flag("icvsettled") && m_values.flag("payvalidcc")) {
        control("chkSettled").enabled = false;
        title = std::string(kSettledWithIcvCaption);
    }
    // Tested after the ICVerify case, so this caption wins when both apply.
    if (m_values.flag("payaccproc")) {
        control("chkSettled").enabled = false;
        title = std::string(kAccountDebitedCaption);
    }
}

void OrdPay::activate() {
    showSecondPart();
    const Value* viewing = session().memvar("glvieworder");
    // Either the application-wide viewing flag or an archived order makes the screen view-only; a
    // missing flag counts as off.
    if ((viewing != nullptr && platform::logicalOf(*viewing)) ||
        m_values.order().flag("archived")) {
        (void)ViewDispOnly();
    } else {
        // Set only on this path, so a view-only screen does not turn the menu on.
        menuInstalled = true;
        // Locks a processed payment once more, so that nothing done since open() leaves its fields
        // open.
        if (m_values.flag("processedchk")) {
            DisableGets();
        }
    }
    refreshShown();
    changed();
}

// Undoes what open() set up, once the screen has been closed. Clearing the flag keeps the
// destructor from popping a second set of keys, and the order list is closed even when no keys
// were taken.
void OrdPay::finish() {
    if (m_keysPushed) {
        (void)session().keys.unbind("F10");
        (void)session().keys.unbind("F11");
        (void)session().keys.pop();
        m_keysPushed = false;
    }
    closePaymentOrders(session());
}

// Shows the second part's controls to suit its method: none of the amount fields without a method,
// and the card controls only for a credit card.
void OrdPay::showSecondPart() {
    const std::string method = m_values.text("tmpothmop");
    const bool none = noMethod(method);
    const bool card = method == kCardMethodName;
    if (none) {
        // An amount left over from an earlier method would still count in the totals, so it is
        // cleared along with the method.
        setDecimal("payothamt", Decimal());
    }
    for (const char* name : {"lblPayothamt", "txtPayothamt", "lblPayothdesc", "txtPayothdesc",
                             "lblGiftcertn1", "txtGiftcertn1", "cmdUpdateTotal2"}) {
        control(name).visible = !none;
    }
    // The loop above hides this button with the rest when there is no method; this line brings it
    // back, so it shows in every case.
    control("cmdUpdateTotal2").visible = true;
    for (const char* name : {"lblCcType2", "cboCcType2", "chkDeposit", "cmdCcDetails2"}) {
        control(name).visible = card;
    }
    for (const char* name : {"chkProcess2", "chkSettled2"}) {
        control(name).visible = !none;
    }
    // This only switches the controls off. Choosing a method again makes them visible but does not
    // enable them here.
    if (none) {
        for (const char* name : {"chkProcess2", "chkSettled2", "cmdCcDetails2"}) {
            control(name).enabled = false;
        }
    }
}

// Runs at the end of every command through after(), so a refund order keeps these two controls off
// even if the command has just opened them.
void OrdPay::refreshShown() {
    if (refundOrder()) {
        control("txtCollected").enabled = false;
        control("cmdOverpayment").enabled = false;
    }
    control("cmdIcvStatus").enabled = !addMode() && !m_values.text("icvstatus").empty();
}

std::vector<std::string> OrdPay::orderLines() const {
    std::vector<std::string> lines;
    Table* list = const_cast<OrdPay*>(this)->session().area(kPaymentOrdersTable);
    // Without an order list there are simply no lines.
    if (list == nullptr) {
        return lines;
    }
    platform::KeptPlace place(*list);
    // Walks from the top in table order, the same way chooseOrder() counts, so a line's position
    // is the row number to pass there.
    for (list->goTop(); !list->eof(); list->skip()) {
        lines.push_back(platform::textOf(list->get("descline")) + "   " +
                        platform::padRight(platform::textOf(list->get("incl")), 3));
    }
    return lines;
}

// Wraps a user command. The flag is cleared first, so an old request to close cannot end the
// screen; after the command the wrapper closes if asked, moves the focus, applies refreshShown()
// and reports the change. A command that returns early still gets all of this, because only its
// own lambda returns.
void OrdPay::after(const std::function<void()>& command) {
    guarded([&] {
        m_values.exitForm = false;
        command();
        if (m_values.exitForm) {
            close();
        }
        // A procedure that refused names the field to go back to by its value.
        if (const std::string field = std::exchange(m_values.focus, std::string());
            !field.empty()) {
            static const std::vector<std::pair<std::string_view, std::string_view>> kFields = {
                {"cardnum", "txtCardnum"},
                {"exp", "txtExp"},
                {"orders", "lstOrders"},
                {"tmpmop", "cboMop"},
                {"tmpothmop", "cboMop2"}};
            for (const auto& [value, control] : kFields) {
                if (field == value) {
                    setFocus(control);
                }
            }
        }
        refreshShown();
        changed();
    });
}

// Stores the value and redraws but does not recompute totals, so amounts that feed them need their
// own method.
void OrdPay::setField(std::string_view field, const Value& value) {
    after([&] { m_values.set(field, value); });
}

// --- totals ------------------------------------------------------------------------------

void OrdPay::updatepaymenttotals() {
    // Works out everything from three inputs: the selected orders, the primary amount and the
    // second amount. With 100 selected, 60 primary and 30 second, cctotalchg is 70, collected is
    // 90 and the net is -10, an under payment. Callers set the inputs first and then call this.
    const Decimal selected = m_values.number("pymttotal");
    const Decimal second = m_values.number("payothamt");
    const Decimal collected = m_values.number("prime_amt") + second;
    setDecimal("cctotalchg", selected - second);
    setDecimal("collected", collected);
    const Decimal net = collected - selected;
    setDecimal("paymentnet", net);
    if (net == Decimal()) {
        netLook = NetLook::Exact;
        netStatus = std::string(kPaymentExactText);
    } else if (net < Decimal()) {
        netLook = NetLook::Under;
        netStatus = std::string(kUnderPaymentText);
    } else {
        netLook = NetLook::Over;
        netStatus = std::string(kOverPaymentCaption);
    }
    // A net of zero is told by the status text alone.
    control("txtPaymentnet").visible = netLook != NetLook::Exact;
}

// --- the order list -----------------------------------------------------------------------

void OrdPay::chooseOrder(int row) {
    // Toggles one order and moves the primary amount along with it. The selected total is adjusted
    // by that order's total instead of being summed again, so it has to be right beforehand.
    after([&] {
        Table& list = paymentOrders(session());
        list.goTop();
        for (int i = 0; i < row && !list.eof(); ++i) {
            list.skip();
        }
        // A negative row or one past the end changes nothing; the list only goes back to its top.
        if (row < 0 || list.eof()) {
            list.goTop();
            return;
        }
        // Compared before the toggle, so it describes the totals as they stood until this click.
        m_values.set("refunddue",
                     Value(m_values.number("collected") > m_values.number("pymttotal")));
        const Decimal total = platform::decimalOf(list.get("odr_total"));
        Decimal selected = m_values.number("pymttotal");
        if (isIncluded(list.get("incl"))) {
            list.replace("incl", Value(std::string(kNeverIncluded)));
            selected = selected - total;
        } else {
            list.replace("incl", Value(std::string(kIncluded)));
            selected = selected + total;
        }
        list.goTop();
        setDecimal("pymttotal", selected);
        // The primary part takes what the second leaves, but not less than zero. With 150
        // selected, removing an order of 40 leaves 110; a second part of 120 makes the rest -10,
        // so prime_amt becomes 0 and the net shows 10 over.
        const Decimal rest = selected - m_values.number("payothamt");
        setDecimal("cctotalchg", rest);
        setDecimal("prime_amt", rest < Decimal() ? Decimal() : rest);
        updatepaymenttotals();
    });
}

void OrdPay::selectAll() {
    after([&] {
        m_values.set("refunddue",
                     Value(m_values.number("collected") > m_values.number("pymttotal")));
        Table& list = paymentOrders(session());
        for (list.goTop(); !list.eof(); list.skip()) {
            list.replace("incl", Value(std::string(kIncluded)));
        }
        list.goTop();
        // Taken afresh from the list, not added up, so orders that were already included are not
        // counted twice.
        setDecimal("pymttotal", paymentOrderTotals(m_values).all);
        const Decimal rest = m_values.number("pymttotal") - m_values.number("payothamt");
        setDecimal("prime_amt", rest < Decimal() ? Decimal() : rest);
        updatepaymenttotals();
    });
}

void OrdPay::unselectAll() {
    after([&] {
        Table& list = paymentOrders(session());
        for (list.goTop(); !list.eof(); list.skip()) {
            list.replace("incl", Value(std::string(kNeverIncluded)));
        }
        list.goTop();
        // The second amount is kept. With 30 there, collected stays 30 against nothing selected,
        // and the net shows 30 over.
        setDecimal("pymttotal", Decimal());
        setDecimal("prime_amt", Decimal());
        updatepaymenttotals();
    });
}

// --- the primary part ---------------------------------------------------------------------

void OrdPay::fillDefaultCard() {
    // A number already entered is kept; the customer's default card only fills an empty field.
    if (!m_values.text("cardnum").empty()) {
        return;
    }
    core::Session& s = session();
    m_values.set("cardnum", m_values.get("cdefaultcard"));
    m_values.set("cardtype", m_values.get("cdefaulttype"));
    m_values.set("exp", m_values.get("cdefaultexp"));
    m_values.set("tmpcctype", Value(m_lists.methods.cardTypeName(m_values.text("cardtype"))));
    // Comes after the type's name, which decides the mask.
    m_values.set("tmpcardnum",
                 Value(ParseCCNum(s, m_values.text("cardnum"),
                                  m_lists.methods.maskOf(m_values.text("tmpcctype")))));
}

// Stores the method under its name and its key, then sets buttons, card data and amount to suit. A
// card takes the default card, an account goes through accountProcedure(), and other methods ask
// for their amount.
void OrdPay::choosePrimaryMethod(const std::string& name) {
    after([&] {
        m_values.set("tmpmop", Value(name));
        m_values.set("mop", Value(m_lists.methods.methodKey(name)));
        // Without a method nothing can be saved or processed, so the buttons go off; card data and
        // amounts stay as they are.
        if (noMethod(name)) {
            for (const char* control_ : {"cmdSave", "cmdProcess", "chkProcessed", "chkSettled"}) {
                control(control_).enabled = false;
            }
            return;
        }
        for (const char* control_ : {"cmdSave", "cmdProcess", "chkProcessed", "chkSettled"}) {
            control(control_).enabled = true;
        }
        if (name == kCardMethodName) {
            fillDefaultCard();
        } else {
            // Card data must not stay on a payment made another way. Clearing the number also lets
            // fillDefaultCard() work when the user comes back to the card.
            m_values.set("exp", Value(""));
            m_values.set("cardnum", Value(""));
            m_values.set("tmpcardnum", Value(""));
            m_values.set("cardtype", Value(""));
            m_values.set("tmpcctype", Value(std::string(kNoMethod)));
            // A new payment starts the other method's amount from zero, while a stored one keeps
            // its amount.
            if (addMode()) {
                setDecimal("prime_amt", Decimal());
            }
        }
        applyPrimaryMethodFields();
        if (isAccountMethodName(name)) {
            accountProcedure(true, m_values.number("prime_amt"));
        } else if (name != kCardMethodName) {
            setDecimal("prime_amt", paymentAmountEntry(m_values, 1, name));
            updatepaymenttotals();
        }
    });
}

void OrdPay::accountProcedure(bool primary, Decimal needed) {
    core::Session& s = session();
    if (balance <= Decimal() && !refundOrder()) {
        s.ui().message(std::string(kNoBalanceText));
        return;
    }
    // Proposes no more than the customer's balance: with a balance of 50 and 80 needed it offers
    // 50. A refund order is not limited and offers the full 80.
    const Decimal proposed = balance < needed && !refundOrder() ? balance : needed;
    const Decimal answer = applyPaymentDialog(m_values, proposed);
    // An answer of zero means the account is not used. The primary part then falls back to the
    // credit card and its default data, while the second goes back to having no method or amount.
    if (answer == Decimal()) {
        if (primary) {
            m_values.set("tmpmop", Value(std::string(kCardMethodName)));
            m_values.set("mop", Value(std::string(kCardMethodKey)));
            fillDefaultCard();
            applyPrimaryMethodFields();
            if (m_values.flag("payaccproc")) {
                control("lblAccountNote").visible = true;
            }
        } else {
            m_values.set("tmpothmop", Value(std::string(kNoMethod)));
            m_values.set("payothmop", Value(""));
            setDecimal("payothamt", Decimal());
            showSecondPart();
        }
        return;
    }
    // The same dialog serves both parts; only the field that takes the answer differs.
    setDecimal(primary ? "prime_amt" : "payothamt", answer);
    updatepaymenttotals();
}

void OrdPay::chooseCard(const std::string& name, bool second) {
    core::Session& s = session();
    // Both parts share this code, and second only picks which fields are read and written.
    const char* typeField = second ? "tmpcctype2" : "tmpcctype";
    const char* keyField = second ? "cctype_2" : "cardtype";
    const char* numberField = second ? "ccnum_2" : "cardnum";
    const char* shownField = second ? "tmpcardnum_2" : "tmpcardnum";
    const char* list = second ? "cboCcType2" : "cboCcType";
    const std::string number = m_values.text(numberField);
    // The chosen type is held against the number already entered. A refusal changes nothing, a
    // restored type comes from the number itself, and the two remaining cases go on to store the
    // new type below the switch.
    switch (chooseCardTypeFor(s, name, number)) {
        case CardTypeChoice::Refused:
            setFocus(list);
            return;
        case CardTypeChoice::TypeRestored: {
            const std::string own = CCTypeByNum(number);
            m_values.set(typeField, Value(own));
            m_values.set(keyField, Value(m_lists.methods.cardTypeKey(own)));
            setFocus(list);
            return;
        }
        case CardTypeChoice::NumberCleared:
            m_values.set(numberField, Value(""));
            m_values.set(shownField, Value(""));
            break;
        case CardTypeChoice::Taken:
            break;
    }
    m_values.set(typeField, Value(name));
    m_values.set(keyField, Value(m_lists.methods.cardTypeKey(name)));
    // The second card's number is laid out by SecondCardDetails::activate() when its dialog
    // becomes active, so only the primary number is redone here.
    if (!second) {
        m_values.set(shownField, Value(ParseCCNum(s, m_values.text(numberField),
                                                  m_lists.methods.maskOf(name))));
        setFocus("txtCardnum");
    }
}

void OrdPay::chooseCardType(const std::string& name) {
    after([&] { chooseCard(name, false); });
}

bool OrdPay::leaveCardNumber(const std::string& typed) {
    // Set inside the command and returned after it, so the caller hears of the refusal once focus
    // and redrawing are done.
    bool accepted = false;
    after([&] {
        const CardNumberCheck check = checkCardNumber(session(), typed, m_lists.methods);
        // A refused entry stays on show as typed, while cardnum and the type keep their last
        // accepted values.
        m_values.set("tmpcardnum", Value(check.accepted ? check.shown : typed));
        if (!check.accepted) {
            setFocus("txtCardnum");
            return;
        }
        accepted = true;
        m_values.set("cardnum", Value(check.cardnum));
        const std::string type =
            check.cardnum.empty() ? std::string(kNoMethod) : std::string(check.cardType);
        m_values.set("tmpcctype", Value(type));
        m_values.set("cardtype", Value(m_lists.methods.cardTypeKey(type)));
    });
    return accepted;
}

bool OrdPay::leaveExpiry(const std::string& typed) {
    bool accepted = false;
    after([&] {
        std::optional<std::string> expiry = checkExpiry(session(), typed);
        if (!expiry) {
            // The typed text is kept so that the user can correct it.
            m_values.set("exp", Value(typed));
            setFocus("txtExp");
            return;
        }
        accepted = true;
        m_values.set("exp", Value(*expiry));
    });
    return accepted;
}

void OrdPay::enterPrimeAmount(Decimal amount) {
    after([&] {
        // Returning here leaves prime_amt and the totals as they were.
        if (!withinPicture(amount)) {
            setFocus("txtPrimeAmt");
            return;
        }
        setDecimal("prime_amt", amount);
        updatepaymenttotals();
    });
}

void OrdPay::updatePrimaryTotal() {
    after([&] {
        // Makes the primary part cover what the second leaves: 100 selected and 30 second give 70,
        // so collected equals the selection and the net is zero.
        setDecimal("prime_amt", m_values.number("pymttotal") - m_values.number("payothamt"));
        updatepaymenttotals();
    });
}

// Offers the customer's cards on file and takes over the one picked. A missing card file, or a
// customer without cards, ends the command with a notice before the dialog opens.
void OrdPay::creditCards() {
    after([&] {
        core::Session& s = session();
        if (!cardFileExists(s)) {
            s.ui().message(std::string(kCardFileNotFoundText));
            return;
        }
        // Only the customer's own cards count.
        const std::string selected = s.selected();
        bool any = false;
        if (Table* cards = core::openedTable(s, "cc_info", s.dataSet.datadir)) {
            platform::KeptPlace place(*cards);
            const int64_t custnum = m_values.order().whole("custnum");
            // Stops at the first match, since it only matters whether there is a card at all.
            for (cards->goTop(); !cards->eof() && !any; cards->skip()) {
                any = platform::integerOf(cards->get("custnum")) == custnum;
            }
        }
        s.select(selected);
        if (!any) {
            s.ui().timedNotice(std::string(kNoCardsOnFileText), std::chrono::seconds(4));
            return;
        }
        if (ccaddress(m_values)) {
            m_values.set("tmpcctype",
                         Value(m_lists.methods.cardTypeName(m_values.text("cardtype"))));
            // The laid-out number is preferred, and the plain one serves when that is empty.
            // Either goes through the same check as a typed number, so type, key and layout come
            // out alike.
            const std::string shown = m_values.text("tmpcardnum").empty()
                                          ? m_values.text("cardnum")
                                          : m_values.text("tmpcardnum");
            const CardNumberCheck check = checkCardNumber(s, shown, m_lists.methods);
            m_values.set("tmpcardnum", Value(check.accepted ? check.shown : shown));
            if (check.accepted) {
                m_values.set("cardnum", Value(check.cardnum));
                const std::string type =
                    check.cardnum.empty() ? std::string(kNoMethod) : std::string(check.cardType);
                m_values.set("tmpcctype", Value(type));
                m_values.set("cardtype", Value(m_lists.methods.cardTypeKey(type)));
            } else {
                setFocus("txtCardnum");
            }
        }
        // Runs whether or not a card was picked above, but only while the second part is by card
        // and has no number of its own.
        if (m_values.text("ccnum_2").empty() &&
            platform::upper(m_values.text("tmpothmop")) == platform::upper(kCardMethodName)) {
            copyPrimaryCardToSecond();
        }
    });
}

// --- leaving -------------------------------------------------------------------------------

void OrdPay::save() {
    after([&] {
        if (viewOnly) {
            return;
        }
        core::Session& s = session();
        const Decimal limit = platform::decimalOf(config::rowValue(s, "datacfg", "pymt_umax"));
        // A limit of zero turns the question off. With a limit of -5, a net of -10 asks first
        // while -5 itself goes straight on; saying no leaves the screen open.
        if (limit != Decimal() && m_values.number("paymentnet") < limit &&
            !s.ui().yesno(std::string(kUnderFundedSaveQuestion))) {
            s.ui().timedNotice(std::string(kSaveCanceledNotice), std::chrono::seconds(4));
            return;
        }
        SaveAndExit(m_values);
    });
}

void OrdPay::process() {
    after([&] {
        if (viewOnly) {
            return;
        }
        core::Session& s = session();
        const Decimal limit = platform::decimalOf(config::rowValue(s, "datacfg", "pymt_umax"));
        // Stricter than save(): there is no question, and a limit of zero counts too, so a net of
        // -0.01 is then refused.
        if (m_values.number("paymentnet") < limit) {
            s.ui().message(std::string(kNotEnoughFundsText));
            return;
        }
        (void)wexmoor::ProcessPayments(m_values);
    });
}

void OrdPay::cancel() {
    after([&] { ExitScreen(m_values); });
}

void OrdPay::menuSaveAndExit() {
    // There is no test of viewOnly here; activate() turns the menu on only when the screen is not
    // view-only.
    after([&] { SaveAndExit(m_values); });
}

void OrdPay::menuExitScreen() {
    after([&] { ExitScreen(m_values); });
}

void OrdPay::menuProcessPayments() {
    after([&] { (void)wexmoor::ProcessPayments(m_values); });
}

bool OrdPay::menuPending() const {
    return m_values.order().flag("pending");
}

bool OrdPay::pressKey(std::string_view key) {
    // Runs whatever is bound to the key, so F10 and F11 reach the handlers from open().
    return session().keys.trigger(key);
}

void OrdPay::overpaymentStatement() {
    after([&] {
        // The statement is made from a saved payment, so a refused save ends the command.
        if (wexmoor::SavePayments(m_values) != 0) {
            return;
        }
        paymentOrders(session()).goTop();
        refundStatement(m_values);
    });
}

void OrdPay::browse() {
    // The button's visibility also guards the method itself, so a call from elsewhere cannot open
    // the grid when open() has hidden the button.
    if (!control("cmdBrowse").visible) {
        return;
    }
    after([&] {
        PaymentRecordBrowse grid(session(), m_values.whole("paynum"));
        session().screens().show(grid);
    });
}

std::vector<std::string> OrdPay::termsList() {
    std::vector<std::string> terms;
    for (const auto& row : session().arrays.termsarr) {
        // An empty row has no first column to read and is skipped.
        if (!row.empty()) {
            terms.push_back(platform::alltrim(platform::textOf(row.front())));
        }
    }
    return terms;
}

void OrdPay::icvStatus() {
    after([&] { showProcessingHistory(m_values); });
}

void SaveAndExit(PaymentValues& values) {
    // Hands this screen's own save to the shared routine, so the two-card checks run on this way
    // out as well.
    saveAndExitWith(values, &wexmoor::SavePayments, ZeroValueTest::SavedOrdersRow);
}

void ExitScreen(PaymentValues& values) {
    exitScreen(values);
}

// Runs the screen from start to end on the active order screen's order; without such a screen
// there is nothing to pay for and only a message appears.
void payment_wexmoor(core::Session& session, const std::string& mode,
                     const std::string& orderType) {
    order_entry::OrderScreen* screen = order_entry::OrderScreen::active(session);
    if (screen == nullptr) {
        session.ui().message(std::string(payments::kNoOrderScreenText));
        return;
    }
    OrdPay ordPay(session, screen->order(), mode, orderType);
    if (!ordPay.open()) {
        // finish() is not reached on this path, so the order list is closed here.
        closePaymentOrders(session);
        return;
    }
    // Comes before show() so that the locks and the view-only state are already set when the
    // screen appears.
    ordPay.activate();
    session.screens().show(ordPay);
    ordPay.finish();
}

void paymentWexmoorModule(core::Session& session, const std::vector<Value>& arguments) {
    auto text = [&](size_t index) {
        // A missing argument becomes empty text, and an empty mode opens the screen for adding.
        return index < arguments.size() ? platform::rtrim(platform::textOf(arguments[index]))
                                        : std::string();
    };
    payment_wexmoor(session, text(0), text(1));
}

}  // namespace quorvane::payments::wexmoor
