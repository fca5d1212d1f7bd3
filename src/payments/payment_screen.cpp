/*
 * Runs the payment form of an order: it loads the working values, answers what the user picks,
 * types and ticks, and hands saving and card processing to other modules. payment() builds the
 * screen on the active order screen's order, opens it, shows it and finishes it. The handlers
 * share one set of working values (m_values) and one vector of control states, and those that can
 * end the screen run through runCommand, which finishes it once exitForm is set. After an amount
 * changes, computeTotals must run to bring the derived totals along. Flags and methods must be
 * stored before lockPayment, unlockPayment or showFieldsForMethod is called, because these read
 * them back to decide what stays usable.
 */
#include "payments/payment_screen.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "config/settings.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_dialogs/quick_review.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_state.h"
#include "payments/card_addresses.h"
#include "payments/card_helpers.h"
#include "payments/payment_commands.h"
#include "payments/payment_dialogs.h"
#include "payments/payment_helpers.h"
#include "payments/payment_order_list.h"
#include "payments/payment_save.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::payments {

using order_entry::ControlState;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// One row of the form's table. A row's position is also the index of its state in m_controls, so
// the table's order ties the two together.
struct ControlDef {
    std::string_view name;
    std::string_view caption;
};

// The form's controls in its tab order, with their captions.
constexpr ControlDef kControls[] = {
    {"lblTmpmop", "Payment Type <F5>:"},
    {"cboTmpmop", ""},
    {"lblTmpcctype", "Credit Card Type:"},
    {"cboTmpcctype", ""},
    {"lblTmpcardnum", "CC #:"},
    {"txtTmpcardnum", ""},
    {"lblExp", "Exp:"},
    {"txtExp", ""},
    {"lblCvv2", "CVV#:"},
    {"txtCvv2", ""},
    {"cmdSelectCard", "Select &Card"},
    {"cmdIcvStatus", "IC Verify Status"},
    {"lblApproval", "Chk/Approv #:"},
    {"txtApproval", ""},
    {"lblPayprocdt", "Date:"},
    {"txtPayprocdt", ""},
    {"lblGiftcertno", "Gift Cert. #:"},
    {"txtGiftcertno", ""},
    {"lblPrime_amt", "Primary Payment Total:"},
    {"txtPrime_amt", ""},
    {"cmdUseOrderTotal", "&Use Order total"},
    {"lblTmpothmop", "2nd Payment:"},
    {"cboTmpothmop", ""},
    {"lblPayothamt", "2nd Payment Total:"},
    {"txtPayothamt", ""},
    {"lblPayothdesc", "Description:"},
    {"txtPayothdesc", ""},
    {"lblGiftcertn1", "Gift Cert. #:"},
    {"txtGiftcertn1", ""},
    {"lblTermsdesc", "Order Terms:"},
    {"cboTermsdesc", ""},
    {"lblPaysettlap", "Settlment #:"},
    {"txtPaysettlap", ""},
    {"lblPaysettldt", "Date:"},
    {"txtPaysettldt", ""},
    {"chkProcessedchk", "Authorized (Processed) - Released to Ship"},
    {"chkSettlechk", "Settled (Payment Received)"},
    {"chkChargeback", "Chargeback Requested"},
    {"lblCustomer", " Customer: "},
    {"lblPaynum", "Payment No:"},
    {"lblPymttotal", "Order Total:"},
    {"txtPymttotal", ""},
    {"lblCollected", "Payment(s) total:"},
    {"txtCollected", ""},
    {"lblPaymentnet", ""},
    {"txtPaymentnet", ""},
    {"lblBalance", "Customer Account Balance"},
    {"txtBalance", ""},
    {"lblAccountStatus", ""},
    {"cmdProcess", "Process <F11>"},
    {"cmdSave", "Save <F10>"},
    {"cmdCancel", "&Cancel"},
    {"cmdOverpayment", "&Overpayment Statement"},
    {"cmdBrowse", "Browse"},
};

// Shown and hidden together by showFieldsForMethod, depending on whether the primary method is the
// card. Whether they accept input is decided separately, through enable().
constexpr std::string_view kCardControls[] = {
    "lblTmpcctype", "cboTmpcctype", "lblTmpcardnum", "txtTmpcardnum", "lblExp",
    "txtExp",       "lblCvv2",      "txtCvv2",       "cmdSelectCard", "cmdIcvStatus"};
// The fields that make sense only with a second method. The second method's own label and combo
// are left out on purpose: they must stay on screen so that a method can still be picked after
// these are hidden.
constexpr std::string_view kSecondControls[] = {"lblPayothamt",  "txtPayothamt",  "lblPayothdesc",
                                                "txtPayothdesc", "lblGiftcertn1", "txtGiftcertn1"};

// A value that holds no date gives an empty Date, so callers can test isEmpty() for both an unset
// field and a blank date.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// The limit for a typed amount, in either direction: setPrimaryAmount and setSecondAmount compare
// the absolute value with it.
const Decimal kLargestAmount = Decimal::parseOrThrow("99999.99");

Decimal absolute(Decimal value) {
    return value < Decimal() ? Decimal() - value : value;
}

}  // namespace

PaymentScreen::PaymentScreen(core::Session& session, order_entry::OrderState& order,
                             std::string mode, std::string orderType)
    : m_session(session),
      m_values(session, order),
      m_menu(*this),
      m_mode(std::move(mode)),
      m_orderType(std::move(orderType)) {
    // States are created in kControls order, one for each row, because control() turns a name's
    // position in that table into an index here.
    for (const ControlDef& def : kControls) {
        m_controls.push_back(ControlState{.caption = std::string(def.caption)});
    }
}

// Covers a screen that is destroyed without finish(). After finish() the keys are already released
// and this does nothing.
PaymentScreen::~PaymentScreen() {
    releaseKeys();
}

// Built once, on the first call, and shared by every screen object. The order is that of
// kControls, on which the index in control() depends.
const std::vector<std::string_view>& PaymentScreen::controlNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const ControlDef& def : kControls) {
            out.push_back(def.name);
        }
        return out;
    }();
    return names;
}

// Finds the state by the name's position in controlNames(). A misspelt name throws instead of
// being ignored, and enable() and show() pass through here, so a wrong name in one of the lists
// below fails as soon as the list is used.
ControlState& PaymentScreen::control(std::string_view objectName) {
    const std::vector<std::string_view>& names = controlNames();
    const auto it = std::find(names.begin(), names.end(), objectName);
    if (it == names.end()) {
        throw std::out_of_range("payment screen: no control " + std::string(objectName));
    }
    return m_controls[static_cast<size_t>(it - names.begin())];
}

// The cast only reuses the lookup. The result is handed out as const again, so a const screen's
// state is not changed through it.
const ControlState& PaymentScreen::control(std::string_view objectName) const {
    return const_cast<PaymentScreen*>(this)->control(objectName);
}

void PaymentScreen::enable(std::string_view name, bool enabled) {
    control(name).enabled = enabled;
}

void PaymentScreen::show(std::string_view name, bool visible) {
    control(name).visible = visible;
}

// Hands out the pending focus request once and clears it. A field named by the working values wins
// over a control set with setFocus().
std::string PaymentScreen::takeFocus() {
    // The save and process code names a value field, not a control, so the name is translated
    // here. "cardnum" and "exp" are special cases, and any other field follows the naming pattern:
    // "approval" becomes "txtApproval". The empty test also protects field[0] and substr(1) below.
    if (!m_values.focus.empty()) {
        const std::string field = std::exchange(m_values.focus, {});
        if (field == "cardnum") {
            m_focus = "txtTmpcardnum";
        } else if (field == "exp") {
            m_focus = "txtExp";
        } else {
            m_focus =
                "txt" + std::string(1, static_cast<char>(std::toupper(field[0]))) + field.substr(1);
        }
    }
    return std::exchange(m_focus, {});
}

// --- the rules' inputs ------------------------------------------------------------------

bool PaymentScreen::primaryIs(std::string_view name) const {
    return m_values.text("tmpmop") == name;
}

bool PaymentScreen::pending() const {
    return m_values.order().flag("pending");
}

// Either source is enough: the flag of the running login or the supervisor field of the logins
// row.
bool PaymentScreen::supervisor() const {
    return m_session.login.g_is_supervisor || config::rowLogical(m_session, "logins", "supervisor");
}

bool PaymentScreen::canProcessCards() const {
    return config::rowLogical(m_session, "logins", "ccprocsok");
}

// True when the session variable says the order is just being viewed, or when the order is
// archived. A variable that was never created counts as not viewing.
bool PaymentScreen::viewOnly() const {
    const Value* viewing = m_session.memvar("glvieworder");
    return (viewing != nullptr && platform::logicalOf(*viewing)) ||
           m_values.order().flag("archived");
}

// --- opening ----------------------------------------------------------------------------

void PaymentScreen::prepare() {
    // Loaded first, because the name, key and mask lookups during opening and in the later
    // handlers go through m_methods.
    m_methods = loadPaymentMethods(m_session);
    order_entry::OrderState& order = m_values.order();
    m_values.set("paynum", Value(order.whole("paynum")));
    m_values.set("aemode", Value(m_mode));
    m_values.set("ordertype", Value(m_orderType));
    m_values.set("vc_odr_type", Value(order.text("odr_type")));
    m_values.set("ordernum", Value(order.whole("ordernum")));
    m_values.set("sales_id", Value(order.text("sales_id")));
    m_values.set("archived", Value(order.flag("archived")));
    m_values.set("validcc", Value(order.flag("validcc")));
    m_values.set("termsdesc", Value(order.text("termsdesc")));
    // The second method starts as "none" rather than empty. Handlers treat both the same, but the
    // combo needs a real entry to show.
    m_values.set("tmpothmop", Value(std::string(kNoMethod)));
    m_values.set("forcedup", Value(false));
    m_values.set("vl_declined_cc", Value(false));
    m_values.set("avstext", Value(""));
}

// Loads the order's fields, then the customer, then the payment, and last sets up the controls.
// The order matters: the customer's card fields must be in place before openStored keeps them as
// defaults. On failure the payment order list is closed and no keys have been bound yet, so the
// caller can simply drop the screen.
bool PaymentScreen::open() {
    prepare();
    // The customer the caller stands on (the order's customer).
    Table* cust = core::openedTable(m_session, "cust", m_session.dataSet.datadir,
                                    core::ModeClause::Default, "custnum");
    const int64_t custnum = m_values.order().whole("custnum");
    // The table is moved only when it does not already stand on the order's customer. The seek
    // needs the "custnum" order, and the tag found before it is put back afterwards.
    if (cust != nullptr && (cust->eof() || platform::integerOf(cust->get("custnum")) != custnum)) {
        const std::string tag = cust->order();
        (void)cust->setOrder("custnum");
        (void)cust->seek(Value(custnum), platform::SeekMode::Exact);
        (void)cust->setOrder(tag);
    }
    // When no customer was found the table stands at its end, and the customer fields are then
    // left unread.
    if (cust != nullptr && !cust->eof()) {
        m_values.readCustomer(cust->record());
    }
    // Set after readCustomer, so the order's own customer number holds whether or not a customer
    // record was read.
    m_values.set("custnum", Value(custnum));
    // Just "EDIT" loads a stored payment. Any other mode starts a new one.
    const bool opened = m_mode == "EDIT" ? openStored() : openNew();
    if (!opened) {
        closePaymentOrders(m_session);
        return false;
    }
    // Kept apart from the mode because afterOpening needs to know how the screen was opened.
    m_openedAsEdit = m_mode == "EDIT";
    afterOpening();
    return true;
}

// Starts a payment from blank values, then builds the list of orders it covers and takes its
// amount from their total. It cannot fail; the result is there to match openStored.
bool PaymentScreen::openNew() {
    for (const char* flag : {"processedchk", "settlechk", "settled", "authorized", "payvalidcc",
                             "refunddue", "payaccproc", "payaccover", "chargeback", "ccvalidoff"}) {
        m_values.set(flag, Value(false));
    }
    // Zero marks a payment that has no number yet and replaces the order's number set by
    // prepare().
    m_values.set("paynum", Value(int64_t{0}));
    m_values.set("mop", Value(std::string(kCardMethodKey)));
    m_values.set("settlecc", Value(config::rowLogical(m_session, "cfg", "dfsettlecc")));
    m_values.set("payprocdt", Value(Date()));
    m_values.set("paysettldt", Value(Date()));
    m_values.set("payothdesc", Value(""));
    m_values.set("payothamt", Value(Decimal()));
    m_values.set("payothmop", Value(""));
    m_values.set("tmpmop", Value(std::string(kCardMethodName)));
    m_values.set("tmpothmop", Value(std::string(kNoMethod)));
    m_values.set("alltotal", Value(Decimal()));

    const char type = m_values.order().code("odr_type");
    m_parentCard = takeParentCard(m_values);

    buildNewPaymentOrders(m_values);
    setOpeningTotals(m_values, type == order_entry::kRefundOrder);
    m_values.set("collected", Value(Decimal()));
    // The primary amount is proposed as the full charge. It must follow setOpeningTotals, which
    // has the totals of the list built just before.
    m_values.set("prime_amt", m_values.get("cctotalchg"));
    // Replaces the card method set above with the one that fits the customer's default type. The
    // method's display name is brought in line later, when afterOpening looks it up from this key.
    m_values.set("mop", Value(defaultMethodKey(m_values.text("cdefaulttype"))));
    return true;
}

// Loads the order's stored payment into the working values and derives the processed and settled
// ticks from the orders it covers. Returns false when the order has no payment record, and open()
// then gives up.
bool PaymentScreen::openStored() {
    order_entry::OrderState& order = m_values.order();
    // The customer's card is kept aside now, because the payment's own card overwrites cardnum,
    // exp and cardtype a few lines below. fillDefaultCard later reads these copies.
    m_values.set("cdefaultcard", m_values.get("cardnum"));
    m_values.set("cdefaultexp", m_values.get("exp"));
    m_values.set("cdefaulttype", m_values.get("cardtype"));

    Table* payment = order_entry::findOrderPayment(m_session, order);
    if (payment == nullptr) {
        (void)m_session.closeArea(order_entry::kArchivedPaymentsAlias);
        return false;
    }
    // The record must be read before the archived payments area is closed, since the table pointer
    // may belong to that area.
    m_values.readPayment(payment->record());
    (void)m_session.closeArea(order_entry::kArchivedPaymentsAlias);
    // The payment's columns are copied to the names the handlers work with, so a new and a stored
    // payment look alike from here on.
    m_values.set("mop", m_values.get("paymop"));
    m_values.set("approval", m_values.get("payapprov"));
    m_values.set("cardtype", m_values.get("paycctype"));
    m_values.set("cardnum", m_values.get("payccnum"));
    m_values.set("exp", m_values.get("payccexp"));
    // The stored security code stays the payment's until the card answer blanks it.
    m_values.set("cvv2", m_values.get("paycvv2"));
    m_values.set("settled", Value(order.flag("settled")));
    const int64_t paynum = m_values.whole("paynum");
    if (paynum == 0) {
        // A zero number is reported, but the opening goes on.
        m_session.ui().message(std::string(kZeroPaynumText));
    }

    buildStoredPaymentOrders(m_values);

    setOpeningTotals(m_values, false);
    bool processed = false;
    bool settled = false;
    Table& list = paymentOrders(m_session);
    // One marked order is enough: with three covered orders of which one is processed, the payment
    // shows as processed. The two marks are gathered independently.
    for (list.goTop(); !list.eof(); list.skip()) {
        processed = processed || platform::logicalOf(list.get("processed"));
        settled = settled || platform::logicalOf(list.get("settled"));
    }
    // The loop leaves the list at its end, so it is put back on the first order for the code that
    // reads it next.
    list.goTop();
    m_values.set("processedchk", Value(processed));
    m_values.set("settlechk", Value(settled));
    if (processed) {
        (void)CheckforNPOrders(m_values);
    }
    return true;
}

// The part of opening that new and stored payments share: it turns keys into display names,
// formats the card number, binds the keys and sets the first state of the controls. It relies on
// the mop, payothmop and cardtype keys left by openNew or openStored.
void PaymentScreen::afterOpening() {
    m_values.set("tmpcctype", Value(m_methods.cardTypeName(m_values.text("cardtype"))));
    m_values.set("tmpmop", Value(m_methods.methodName(m_values.text("mop"))));
    m_values.set("tmpothmop", Value(m_methods.methodName(m_values.text("payothmop"))));
    bindKeys();
    m_values.set("forcedup", Value(false));
    // The mask depends on the card type's name and the shown number depends on the mask, so the
    // three are worked out in this order.
    const std::string mask = m_methods.maskOf(m_values.text("tmpcctype"));
    m_values.set("ccmask", Value(mask));
    const std::string cardnum = m_values.text("cardnum");
    m_values.set("tmpcardnum",
                 Value(cardnum.empty() ? std::string() : ParseCCNum(m_session, cardnum, mask)));

    const char type = m_values.order().code("odr_type");
    const bool refund = type == order_entry::kRefundOrder;
    if (!m_openedAsEdit) {
        show("lblAccountStatus", false);
        enable("cmdOverpayment", false);
        // For a new payment the card sources have a rank: the parent's card first, replacing the
        // customer's default, and then the remembered card, used only if there is still no number
        // to show.
        if (m_parentCard && !m_parentCard->cardnum.empty()) {
            m_values.set("tmpcardnum", Value(ParseCCNum(m_session, m_parentCard->cardnum, mask)));
            m_values.set("exp", Value(m_parentCard->exp));
            m_values.set("cvv2", Value(m_parentCard->cvv2));
        }
        const std::optional<RememberedCard>& remembered = paymentsState(m_session).rememberedCard;
        // The customer numbers must match, so a card remembered for one customer is not filled in
        // for another.
        if (m_values.text("tmpcardnum").empty() && remembered &&
            remembered->custnum == m_values.whole("custnum")) {
            const std::string shown = remembered->shownNumber.reveal();
            // The remembered number passed the card-number check when it was entered.
            m_values.set("tmpcardnum", Value(shown));
            m_values.set("cardnum", Value(ConCatCCNum(shown)));
            // The type is taken from the number itself, and the key and the mask follow from that
            // type. This replaces the type and mask that came from the customer's default.
            m_values.set("tmpcctype", Value(CCTypeByNum(ConCatCCNum(shown))));
            m_values.set("cardtype", Value(m_methods.cardTypeKey(m_values.text("tmpcctype"))));
            m_values.set("ccmask", Value(m_methods.maskOf(m_values.text("tmpcctype"))));
            m_values.set("exp", Value(remembered->exp));
            m_values.set("cvv2", Value(remembered->cvv2.reveal()));
        }
        show("cmdBrowse", false);
    } else {
        ControlState& note = control("lblAccountStatus");
        // The caption is set either way, but the note is visible just when the payment has gone
        // through the customer's account.
        note.caption = std::string(refund ? kAccountCreditedNote : kAccountDebitedNote);
        note.visible = m_values.flag("payaccproc");
        show("cmdBrowse", m_session.login.lastid == "QX" && m_session.login.debugmode);
    }
    showFieldsForMethod();
    show("chkChargeback", refund);
    enable("chkChargeback", refund);
    // Needed here because the amounts were set during opening without the net and its caption
    // being worked out.
    computeTotals();
    // This edition keeps the process and select buttons for supervisors. F11 starts the same
    // processing, so its binding goes too, which is why bindKeys must have run by now.
    if (m_session.startup.versioncode == 53 && !supervisor()) {
        for (std::string_view name : {"cmdProcess", "cmdSelectCard"}) {
            show(name, false);
            enable(name, false);
        }
        (void)m_session.keys.unbind("F11");
    }
    // Repeated for refunds, as a stored refund does not pass through the new-payment branch that
    // disables this button.
    if (refund) {
        enable("cmdOverpayment", false);
    }
    enable("cmdIcvStatus", m_openedAsEdit && !m_values.text("icvstatus").empty());
    changed();
}

// Adds the screen's own key level on top of the application's. The flag keeps a second call from
// pushing again, so releaseKeys pops exactly what was pushed.
void PaymentScreen::bindKeys() {
    if (m_keysPushed) {
        return;
    }
    // The application-wide keys the screen keeps run what they ran before it opened.
    auto before = std::make_shared<core::KeyBindings>(m_session.keys);
    // The copy above must be taken before this push, while the application's bindings are still
    // the current ones. The handlers below share that copy and keep it alive for as long as they
    // are bound.
    m_session.keys.push();
    m_keysPushed = true;
    (void)m_session.keys.bind("F11", [this] { f11(); });
    for (const char* key : {"ALT+F7", "ALT+F11", "ALT+F12"}) {
        // A key that had no action before is left unbound instead of getting a handler that does
        // nothing.
        if (before->isBound(key)) {
            (void)m_session.keys.bind(key, [before, key] { (void)before->trigger(key); });
        }
    }
}

// Undoes bindKeys. It is reached from finish() and from the destructor, and the flag makes the
// second call harmless, so the application's own key level is not popped by mistake.
void PaymentScreen::releaseKeys() {
    if (m_keysPushed) {
        (void)m_session.keys.unbind("F10");
        (void)m_session.keys.unbind("F11");
        (void)m_session.keys.pop();
        m_keysPushed = false;
    }
}

// --- activation and closing -------------------------------------------------------------

void PaymentScreen::activate() {
    // Activation after finish() must not bring the menu back or touch the controls.
    if (m_finished) {
        return;
    }
    // With no second method its amount is reset as well, so a leftover figure cannot count in the
    // totals while its field is hidden.
    if (m_values.text("tmpothmop") == kNoMethod || m_values.text("tmpothmop").empty()) {
        m_values.set("payothamt", Value(Decimal()));
        for (std::string_view name : kSecondControls) {
            show(name, false);
        }
    }
    // Returns before the rules below, because they would enable fields again that a viewed order
    // must keep shut.
    if (viewOnly()) {
        m_menuUp = false;
        disableForViewOnly();
        changed();
        return;
    }
    m_menuUp = true;
    if (processedTicked()) {
        lockPayment();
    }
    // A validated card's approval number can be changed by supervisors alone. In the other cases
    // the four controls are opened here, and the steps that follow narrow this again.
    if (m_values.flag("payvalidcc") && !supervisor()) {
        enable("txtApproval", false);
    } else {
        for (std::string_view name :
             {"txtApproval", "chkProcessedchk", "chkSettlechk", "txtPaysettlap"}) {
            enable(name, true);
        }
    }
    // A settled payment closes the amount, the approval and settlement numbers and the tick
    // itself, whatever was opened just above.
    if (m_values.flag("settled")) {
        for (std::string_view name :
             {"txtApproval", "chkSettlechk", "txtPaysettlap", "txtPrime_amt"}) {
            enable(name, false);
        }
    }
    const bool giftPrimary = primaryIs(kGiftCertificateMethodName);
    enable("txtGiftcertno", giftPrimary);
    if (giftPrimary) {
        enable("txtExp", false);
    }
    enable("txtGiftcertn1", m_values.text("tmpothmop") == kGiftCertificateMethodName);
    // The lock is applied a second time on purpose: the enabling in between may have reopened the
    // approval and settlement fields that a processed payment must keep shut.
    if (processedTicked()) {
        lockPayment();
    }
    if (settledTicked()) {
        lockPayment();
    } else if (canProcessCards() && !pending()) {
        enable("cmdProcess", true);
        enable("chkProcessedchk", true);
    } else {
        enable("chkProcessedchk", false);
    }
    // The caption is rebuilt on each activation. If both cases below apply, the account caption
    // wins because it is set last.
    m_caption.clear();
    if (m_values.flag("icvsettled") && m_values.flag("payvalidcc")) {
        enable("chkSettlechk", false);
        m_caption = std::string(kSettledWithIcvCaption);
    }
    if (m_values.flag("payaccproc")) {
        enable("chkSettlechk", false);
        m_caption = std::string(kAccountDebitedCaption);
    }
    // Must come after the rules above, which may have enabled the button again for a login that
    // can process cards.
    if (m_session.startup.versioncode == 53 && !supervisor()) {
        enable("cmdProcess", false);
    }
    changed();
}

// Ends the screen once. It can be reached from a command that sets exitForm and again from
// payment(), and the second call returns at once. The flag is set before anything else, so a
// repeated call while the question is open does not run the steps twice.
void PaymentScreen::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_menuUp = false;
    releaseKeys();
    // A payment that was settled after a decline needs no hold.
    if (m_values.flag("vl_declined_cc") && !settledTicked()) {
        // In this edition the hold is a date and is placed without asking. Otherwise the user
        // decides, and the orders become pending.
        const bool dateHold = m_session.startup.versioncode == 64;
        if (dateHold || m_session.ui().yesno(std::string(kDeclinedHoldQuestion))) {
            holdDeclinedOrders(m_values, dateHold);
        }
    }
    // Must follow holdDeclinedOrders, which walks this list to find the covered orders.
    closePaymentOrders(m_session);
    close();
}

// The common frame of the handlers. A return inside a handler's lambda leaves just that lambda, so
// the exit test still follows. The test lies inside guarded() together with the command, so
// finish() and its question run under the same protection.
void PaymentScreen::runCommand(const std::function<void()>& command) {
    guarded([&] {
        command();
        if (m_values.exitForm) {
            finish();
        }
    });
    changed();
}

// --- display ----------------------------------------------------------------------------

void PaymentScreen::computeTotals() {
    const Decimal pymttotal = m_values.number("pymttotal");
    const Decimal second = m_values.number("payothamt");
    m_values.set("cctotalchg", Value(pymttotal - second));
    m_values.set("collected", Value(m_values.number("prime_amt") + second));
    const Decimal net = m_values.number("collected") - pymttotal;
    m_values.set("paymentnet", Value(net));
    const bool shown = net != Decimal();
    show("lblPaymentnet", shown);
    show("txtPaymentnet", shown);
    control("lblPaymentnet").caption =
        std::string(net < Decimal() ? kUnderPaymentCaption : kOverPaymentCaption);
    changed();
}

bool PaymentScreen::netShown() const {
    return m_values.number("paymentnet") != Decimal();
}

std::string PaymentScreen::netCaption() const {
    return netShown() ? control("lblPaymentnet").caption : std::string();
}

std::string PaymentScreen::amountText(std::string_view field) const {
    const Decimal amount = m_values.number(field);
    // The order total and the account balance are shown with thousands separators; other amounts
    // are plain, with two decimals.
    if (field == "pymttotal" || field == "balance") {
        return thousandsText(amount);
    }
    return amount.round(2).toString(2);
}

std::string PaymentScreen::dateText(std::string_view field) const {
    const Date date = dateOf(m_values.get(field));
    return date.isEmpty() ? std::string() : date.toMdy();
}

std::string PaymentScreen::customerName() const {
    return platform::alltrim(m_values.text("firstname")) + " " +
           platform::alltrim(m_values.text("lastname"));
}

std::vector<std::string> PaymentScreen::termsList() const {
    std::vector<std::string> terms;
    // The first column of each row is the term's text. Trailing blanks are removed, so setText
    // compares the user's choice with the trimmed form.
    for (const std::vector<Value>& row : m_session.arrays.termsarr) {
        if (!row.empty()) {
            terms.push_back(platform::rtrim(platform::textOf(row[0])));
        }
    }
    return terms;
}

// Changes visibility alone. It reads tmpmop, so the method must be stored before the call.
void PaymentScreen::showFieldsForMethod() {
    const bool card = primaryIs(kCardMethodName);
    const bool gift = primaryIs(kGiftCertificateMethodName);
    for (std::string_view name : kCardControls) {
        show(name, card);
    }
    show("lblGiftcertno", gift);
    show("txtGiftcertno", gift);
    changed();
}

// Closes the payment's details once it is processed or settled. The primary amount is not in the
// list, so handlers that lock also disable txtPrime_amt themselves.
void PaymentScreen::lockPayment() {
    for (std::string_view name :
         {"cboTmpmop", "cboTmpothmop", "cboTmpcctype", "txtTmpcardnum", "txtExp", "txtCvv2",
          "txtPayothamt", "txtPayothdesc", "txtGiftcertno", "txtGiftcertn1"}) {
        enable(name, false);
    }
    // While a payment is being added, the approval and settlement numbers stay open so they can
    // still be typed after a tick. On an edited payment the settlement number stays open only if
    // it carries the icvsettled mark.
    const bool adding = m_values.text("aemode") == "ADD";
    enable("txtApproval", adding);
    enable("txtPaysettlap", adding || m_values.flag("icvsettled"));
    const bool boss = supervisor();
    for (std::string_view name : {"txtPayprocdt", "txtPaysettldt", "chkChargeback"}) {
        enable(name, boss);
    }
    // The ticks normally stay usable so they can be taken back. For a payment marked icvsettled
    // that is left to supervisors.
    if (!boss && m_values.flag("icvsettled")) {
        enable("chkProcessedchk", false);
        enable("chkSettlechk", false);
    }
}

// Reopens the details after a tick is removed: first everything is enabled, then what the chosen
// methods do not use is closed again. That order is needed, as the later steps only take away.
void PaymentScreen::unlockPayment() {
    // Reads the settled flag, so a handler that clears it must do so first. While it is set, both
    // method combos stay as they are.
    if (!m_values.flag("settled")) {
        enable("cboTmpmop", true);
        enable("cboTmpothmop", true);
    }
    for (std::string_view name :
         {"cboTmpcctype", "txtApproval", "txtTmpcardnum", "txtExp", "txtCvv2", "txtPayothamt",
          "txtPayothdesc", "txtGiftcertno", "txtGiftcertn1", "txtPaysettlap"}) {
        enable(name, true);
    }
    if (!canProcessCards() || pending()) {
        enable("chkProcessedchk", false);
    } else {
        enable("cmdProcess", true);
        enable("chkProcessedchk", true);
    }
    if (!primaryIs(kCardMethodName)) {
        for (std::string_view name :
             {"cboTmpcctype", "txtTmpcardnum", "txtExp", "txtCvv2", "chkChargeback"}) {
            enable(name, false);
        }
    }
    if (!primaryIs(kGiftCertificateMethodName)) {
        enable("txtGiftcertno", false);
    }
    if (m_values.text("tmpothmop") != kGiftCertificateMethodName) {
        enable("txtGiftcertn1", false);
    }
}

void PaymentScreen::disableForViewOnly() {
    for (std::string_view name :
         {"cboTmpmop", "cboTmpothmop", "cboTmpcctype", "txtApproval", "txtTmpcardnum", "txtExp",
          "txtPayothamt", "txtPayothdesc", "txtGiftcertno", "txtGiftcertn1", "txtPaysettlap",
          "txtCollected", "cmdProcess", "cmdSave"}) {
        enable(name, false);
    }
    changed();
}

// --- fields -----------------------------------------------------------------------------

void PaymentScreen::fillDefaultCard() {
    m_values.set("cardnum", m_values.get("cdefaultcard"));
    m_values.set("cardtype", m_values.get("cdefaulttype"));
    m_values.set("exp", m_values.get("cdefaultexp"));
    const std::string type = m_methods.cardTypeName(m_values.text("cardtype"));
    m_values.set("tmpcctype", Value(type));
    const std::string mask = m_methods.maskOf(type);
    m_values.set("ccmask", Value(mask));
    const std::string cardnum = m_values.text("cardnum");
    m_values.set("tmpcardnum",
                 Value(cardnum.empty() ? std::string() : ParseCCNum(m_session, cardnum, mask)));
}

// Empties the card and closes its entry fields. The defaults kept in cdefaultcard and its
// companions are not touched, so fillDefaultCard can bring the card back when the card method is
// chosen again.
void PaymentScreen::clearCard() {
    for (const char* field : {"exp", "cardnum", "tmpcardnum", "cardtype", "ccmask"}) {
        m_values.set(field, Value(""));
    }
    m_values.set("tmpcctype", Value(std::string(kNoMethod)));
    enable("cboTmpcctype", false);
    enable("txtTmpcardnum", false);
    enable("txtExp", false);
}

// Stores the method first, then adapts card, amount and controls to it. Without a method, saving
// and processing are closed and nothing else is asked.
void PaymentScreen::choosePrimaryMethod(std::string_view name) {
    runCommand([&] {
        const std::string method(name);
        m_values.set("tmpmop", Value(method));
        m_values.set("mop", Value(m_methods.methodKey(method)));
        const bool none = method == kNoMethod || method.empty();
        for (std::string_view button :
             {"cmdSave", "cmdProcess", "chkProcessedchk", "chkSettlechk"}) {
            enable(button, !none);
        }
        if (none) {
            showFieldsForMethod();
            return;
        }
        const bool card = method == kCardMethodName;
        if (card) {
            // A number already present is kept; the default fills in only when there is none.
            if (m_values.text("cardnum").empty()) {
                fillDefaultCard();
            }
            for (std::string_view field : {"cboTmpcctype", "txtTmpcardnum", "txtExp"}) {
                enable(field, true);
            }
        } else {
            clearCard();
            if (m_values.text("aemode") == "ADD") {
                m_values.set("prime_amt", Value(Decimal()));
            }
        }
        enable("txtGiftcertno", method == kGiftCertificateMethodName);
        if (isAccountMethodName(method)) {
            // The user may cancel this dialog, and the primary method then goes back to the card.
            accountProcedure(true, m_values.number("prime_amt"));
        } else if (!card) {
            // The amount is cleared before the entry dialog opens, so the dialog does not start
            // from the previous method's figure in the working values.
            m_values.set("prime_amt", Value(Decimal()));
            m_values.set("prime_amt", Value(paymentAmountEntry(m_values, 1, method)));
            computeTotals();
        }
        showFieldsForMethod();
        // Asks the stored method again instead of using the local one, because accountProcedure
        // may have switched it back to the card. The fields shown and the cursor then follow what
        // is really in force.
        if (primaryIs(kCardMethodName)) {
            setFocus("txtTmpcardnum");
        }
    });
}

// Pays a part of the order from the customer's account; `primary` tells which of the two amounts
// is meant. A balance of zero or less stops it with a message, except for a refund, which needs no
// balance to draw on.
void PaymentScreen::accountProcedure(bool primary, Decimal needed) {
    const Decimal balance = m_values.number("balance");
    const bool refund = m_values.text("vc_odr_type") == "R";
    if (balance <= Decimal() && !refund) {
        m_session.ui().message(std::string(kNoBalanceText));
        return;
    }
    // Proposes no more than the account holds: with a balance of 40.00 and 100.00 needed it offers
    // 40.00. For a refund the full 100.00 is offered whatever the balance.
    const Decimal proposed = balance < needed && !refund ? balance : needed;
    const Decimal answer = applyPaymentDialog(m_values, proposed);
    // Zero means no amount was applied. A primary method then falls back to the card, with the
    // default card if no number is present, while a second method is removed along with its amount
    // and fields.
    if (answer == Decimal()) {
        if (primary) {
            m_values.set("tmpmop", Value(std::string(kCardMethodName)));
            m_values.set("mop", Value(std::string(kCardMethodKey)));
            if (m_values.text("cardnum").empty()) {
                fillDefaultCard();
            }
            for (std::string_view field : {"cboTmpcctype", "txtTmpcardnum", "txtExp"}) {
                enable(field, true);
            }
            if (m_values.flag("payaccproc")) {
                show("lblAccountStatus", true);
            }
        } else {
            m_values.set("tmpothmop", Value(std::string(kNoMethod)));
            m_values.set("payothmop", Value(""));
            m_values.set("payothamt", Value(Decimal()));
            for (std::string_view field : kSecondControls) {
                show(field, false);
                enable(field, false);
            }
        }
        return;
    }
    m_values.set(primary ? "prime_amt" : "payothamt", Value(answer));
    computeTotals();
}

// Offers to make the primary amount cover what the second one leaves. With an order of 100.00,
// 30.00 second and 100.00 primary, it asks whether to lower the primary to 70.00. If the amounts
// already fit, there is no question.
void PaymentScreen::adjustPrimaryQuestion() {
    const Decimal rest = m_values.number("pymttotal") - m_values.number("payothamt");
    if (m_values.number("prime_amt") != rest &&
        m_session.ui().yesno(std::string(kAdjustPrimaryQuestion))) {
        m_values.set("prime_amt", Value(rest));
    }
}

void PaymentScreen::chooseSecondMethod(std::string_view name) {
    runCommand([&] {
        const std::string method(name);
        m_values.set("tmpothmop", Value(method));
        m_values.set("payothmop", Value(m_methods.methodKey(method)));
        const bool none = method == kNoMethod || method.empty();
        if (none) {
            // The amount goes with the method, so the totals below no longer include it.
            m_values.set("payothamt", Value(Decimal()));
            for (std::string_view field : kSecondControls) {
                show(field, false);
                enable(field, false);
            }
        } else {
            for (std::string_view field : kSecondControls) {
                show(field, true);
            }
            enable("txtPayothamt", true);
            enable("txtPayothdesc", true);
            enable("txtGiftcertn1", method == kGiftCertificateMethodName);
        }
        if (isAccountMethodName(method)) {
            // An amount already entered is kept. Otherwise the open rest is proposed, limited to
            // the balance: an order of 100.00 with 70.00 primary and a balance of 20.00 gives
            // 20.00.
            if (m_values.number("payothamt") == Decimal()) {
                Decimal rest = m_values.number("pymttotal") - m_values.number("prime_amt");
                const Decimal balance = m_values.number("balance");
                if (rest > balance) {
                    rest = balance;
                }
                m_values.set("payothamt", Value(rest));
            }
            accountProcedure(false, m_values.number("payothamt"));
            // Asked after the account dialog, because that is where the second amount becomes
            // final or drops to zero.
            adjustPrimaryQuestion();
        }
        // Runs for every choice, since picking "none" or adjusting the primary amount changes the
        // totals as well.
        computeTotals();
    });
}

// Returns true when the chosen type is now in force. The result is carried out in a captured
// variable, because the returns below only leave the lambda.
bool PaymentScreen::chooseCardType(std::string_view name) {
    bool taken = false;
    runCommand([&] {
        const std::string chosen(name);
        switch (chooseCardTypeFor(m_session, chosen, m_values.text("cardnum"))) {
            case CardTypeChoice::Refused:
                setFocus("cboTmpcctype");
                return;
            case CardTypeChoice::TypeRestored: {
                // The choice is not taken: the type that belongs to the number is put back, and
                // the cursor stays on the combo.
                const std::string own = CCTypeByNum(m_values.text("cardnum"));
                m_values.set("tmpcctype", Value(own));
                m_values.set("cardtype", Value(m_methods.cardTypeKey(own)));
                setFocus("cboTmpcctype");
                return;
            }
            case CardTypeChoice::NumberCleared:
                // The type is accepted at the price of the number. Both forms are emptied, so the
                // code after the switch finds nothing to format.
                m_values.set("cardnum", Value(""));
                m_values.set("tmpcardnum", Value(""));
                break;
            case CardTypeChoice::Taken:
                break;
        }
        m_values.set("tmpcctype", Value(chosen));
        m_values.set("cardtype", Value(m_methods.cardTypeKey(chosen)));
        const std::string mask = m_methods.maskOf(chosen);
        m_values.set("ccmask", Value(mask));
        const std::string cardnum = m_values.text("cardnum");
        // The same digits are formatted again, because the new type may bring another mask.
        if (!cardnum.empty()) {
            m_values.set("tmpcardnum", Value(ParseCCNum(m_session, cardnum, mask)));
        }
        setFocus("txtTmpcardnum");
        taken = true;
    });
    return taken;
}

// Returns true when the cursor may leave the field. A refused number stays on screen as typed so
// the user can correct it, and the focus is set back to it.
bool PaymentScreen::leaveCardNumber(std::string_view shown) {
    bool left = false;
    runCommand([&] {
        // With the check switched off, the text is taken as shown and the type and mask are not
        // derived from it.
        if (m_values.flag("ccvalidoff")) {
            m_values.set("tmpcardnum", Value(std::string(shown)));
            left = true;
            return;
        }
        const CardNumberCheck check = checkCardNumber(m_session, shown, m_methods);
        if (!check.accepted) {
            m_values.set("tmpcardnum", Value(std::string(shown)));
            setFocus("txtTmpcardnum");
            return;
        }
        // The check returns the plain number, its type, its mask and its display form together.
        // All are stored at once so that they keep describing the same card.
        m_values.set("cardnum", Value(check.cardnum));
        m_values.set("tmpcctype", Value(check.cardType));
        m_values.set("cardtype", Value(m_methods.cardTypeKey(check.cardType)));
        m_values.set("ccmask", Value(check.mask));
        m_values.set("tmpcardnum", Value(check.shown));
        left = true;
    });
    return left;
}

bool PaymentScreen::leaveExpiry(std::string_view typed) {
    bool left = false;
    runCommand([&] {
        // No value means the text was refused. It is then kept as typed with the cursor on it,
        // while an accepted expiry is stored in the form the check returns.
        const std::optional<std::string> expiry = checkExpiry(m_session, typed);
        if (!expiry) {
            m_values.set("exp", Value(std::string(typed)));
            setFocus("txtExp");
            return;
        }
        m_values.set("exp", Value(*expiry));
        left = true;
    });
    return left;
}

bool PaymentScreen::setPrimaryAmount(Decimal amount) {
    // The limit is tested before rounding: 99999.99 and -99999.99 pass, but 99999.994 is refused
    // although it would round to the limit. On refusal the stored amount is unchanged, and
    // changed() lets the field show it again.
    if (absolute(amount) > kLargestAmount) {
        m_session.ui().message(std::string(kAmountTooLargeText));
        changed();
        return false;
    }
    runCommand([&] {
        m_values.set("prime_amt", Value(amount.round(2)));
        computeTotals();
    });
    return true;
}

bool PaymentScreen::setSecondAmount(Decimal amount) {
    if (absolute(amount) > kLargestAmount) {
        m_session.ui().message(std::string(kAmountTooLargeText));
        changed();
        return false;
    }
    runCommand([&] {
        m_values.set("payothamt", Value(amount.round(2)));
        adjustPrimaryQuestion();
        // The adjustment can push the primary below zero. With an order of 100.00 and 120.00
        // second, it would become -20.00; it is raised to zero, and computeTotals then shows 20.00
        // overpaid.
        if (m_values.number("prime_amt") < Decimal()) {
            m_values.set("prime_amt", Value(Decimal()));
        }
        computeTotals();
    });
    return true;
}

// Stores a free text field. Only the fields in this table can be written here, so amounts, dates
// and flags must use their own setters. False means the text was not taken and the old value
// remains.
bool PaymentScreen::setText(std::string_view field, std::string_view text) {
    static constexpr std::pair<std::string_view, size_t> kFields[] = {
        {"cvv2", 4},        {"approval", 20},   {"giftcertno", 5}, {"giftcertn1", 5},
        {"payothdesc", 20}, {"paysettlap", 20}, {"termsdesc", 30},
    };
    for (const auto& [name, width] : kFields) {
        if (name != field) {
            continue;
        }
        if (text.size() > width) {
            return false;
        }
        // The code is refused if the clean-up for card numbers would change it beyond trimming the
        // outer blanks.
        if (name == "cvv2" && FixCardnum(text) != platform::alltrim(text)) {
            return false;
        }
        if (name == "termsdesc") {
            const std::vector<std::string> terms = termsList();
            // The terms must be one of the listed ones; an empty text is allowed and clears them.
            if (!text.empty() &&
                std::find(terms.begin(), terms.end(), std::string(text)) == terms.end()) {
                return false;
            }
        }
        m_values.set(field, Value(std::string(text)));
        changed();
        return true;
    }
    return false;
}

void PaymentScreen::setDate(std::string_view field, Date date) {
    // Other field names are ignored, which keeps this setter from putting a date into a field of
    // another type.
    if (field == "payprocdt" || field == "paysettldt") {
        m_values.set(field, Value(date));
        changed();
    }
}

// Sets the primary amount to what the second payment leaves open, without asking as
// adjustPrimaryQuestion does. An order of 100.00 with 30.00 second gives 70.00.
void PaymentScreen::useOrderTotal() {
    runCommand([&] {
        m_values.set("prime_amt",
                     Value(m_values.number("pymttotal") - m_values.number("payothamt")));
        computeTotals();
    });
}

void PaymentScreen::selectCard() {
    runCommand([&] {
        platform::Database* data = core::folderDatabase(m_session, m_session.dataSet.datadir);
        const platform::TableSchema* ccInfo = m_session.store().registry().find("cc_info");
        // The data folder, the table's definition and the table itself must all exist before the
        // address list is opened; the user gets one message for each of these cases.
        if (data == nullptr || ccInfo == nullptr || !data->hasTable(*ccInfo)) {
            m_session.ui().message(std::string(kCardFileNotFoundText));
            return;
        }
        if (ccaddress(m_values)) {
            // The picked card's number is checked as if typed.
            const std::string shown = m_values.text("tmpcardnum").empty()
                                          ? m_values.text("cardnum")
                                          : m_values.text("tmpcardnum");
            const CardNumberCheck check = checkCardNumber(m_session, shown, m_methods);
            // When the number is refused, the values stay as the pick left them and the cursor
            // goes to the number for correction.
            if (check.accepted) {
                m_values.set("cardnum", Value(check.cardnum));
                m_values.set("tmpcctype", Value(check.cardType));
                m_values.set("cardtype", Value(m_methods.cardTypeKey(check.cardType)));
                m_values.set("ccmask", Value(check.mask));
                m_values.set("tmpcardnum", Value(check.shown));
            } else {
                setFocus("txtTmpcardnum");
            }
        }
    });
}

// --- ticks ------------------------------------------------------------------------------

void PaymentScreen::setProcessedTick(bool ticked) {
    runCommand([&] {
        const Date today = m_session.clock().today();
        if (ticked) {
            if (primaryIs(kNoMethod) || m_values.text("tmpmop").empty()) {
                m_session.ui().message(std::string(kNoMethodProcessedText));
                setFocus("cboTmpmop");
                m_values.set("processedchk", Value(false));
                return;
            }
            m_values.set("processedchk", Value(true));
            m_values.set("authorized", Value(true));
            // A date already entered is kept; today fills in only a blank one.
            if (dateOf(m_values.get("payprocdt")).isEmpty()) {
                m_values.set("payprocdt", Value(today));
            }
            // With this switch on, a method other than the card counts as settled as soon as it is
            // processed. A card payment still needs its own settled tick.
            if (config::rowLogical(m_session, "switches", "chk_settle") &&
                !primaryIs(kCardMethodName)) {
                m_values.set("settlechk", Value(true));
                m_values.set("settled", Value(true));
                if (dateOf(m_values.get("paysettldt")).isEmpty()) {
                    m_values.set("paysettldt", Value(today));
                }
            }
            enable("txtPrime_amt", false);
            lockPayment();
            return;
        }
        m_values.set("processedchk", Value(false));
        m_values.set("authorized", Value(false));
        m_values.set("payprocdt", Value(Date()));
        enable("txtPrime_amt", true);
        // Must come before unlockPayment, which keeps the method combos shut as long as the
        // settled flag is set. With the switch off, an existing settled mark survives.
        if (config::rowLogical(m_session, "switches", "chk_settle")) {
            m_values.set("settlechk", Value(false));
            m_values.set("settled", Value(false));
            m_values.set("paysettldt", Value(Date()));
        }
        unlockPayment();
    });
}

void PaymentScreen::setSettledTick(bool ticked) {
    runCommand([&] {
        if (ticked) {
            if (primaryIs(kNoMethod) || m_values.text("tmpmop").empty()) {
                m_session.ui().message(std::string(kNoMethodSettledText));
                setFocus("cboTmpmop");
                m_values.set("settlechk", Value(false));
                return;
            }
            m_values.set("settlechk", Value(true));
            m_values.set("settled", Value(true));
            enable("txtPrime_amt", false);
            if (dateOf(m_values.get("paysettldt")).isEmpty()) {
                m_values.set("paysettldt", Value(m_session.clock().today()));
            }
            // Works out the collected amount again from the two payments, because removing this
            // tick sets it to zero.
            computeTotals();
            lockPayment();
            return;
        }
        m_values.set("settlechk", Value(false));
        m_values.set("settled", Value(false));
        m_values.set("paysettldt", Value(Date()));
        m_values.set("collected", Value(Decimal()));
        enable("txtPaysettlap", true);
        // A payment that is still processed stays locked. Only the settlement number, opened just
        // above, becomes editable.
        if (!processedTicked()) {
            unlockPayment();
        }
    });
}

void PaymentScreen::setChargebackTick(bool ticked) {
    runCommand([&] {
        // Chargebacks exist for refund orders alone, so for other orders the mark is cleared
        // whichever way it was clicked.
        if (m_values.text("vc_odr_type") != "R") {
            m_session.ui().message(std::string(kChargebackRefundOnlyText));
            m_values.set("chargeback", Value(false));
            return;
        }
        const Date today = m_session.clock().today();
        if (ticked) {
            // Both conditions are tested before giving up, so a user with the wrong method and no
            // number sees both messages.
            bool refused = false;
            if (!primaryIs(kCardMethodName)) {
                m_session.ui().message(std::string(kChargebackCardOnlyText));
                refused = true;
            }
            if (m_values.text("cardnum").empty()) {
                m_session.ui().message(std::string(kChargebackNumberText));
                refused = true;
            }
            if (refused) {
                m_values.set("chargeback", Value(false));
                return;
            }
            m_values.set("chargeback", Value(true));
            // A chargeback counts as processed and settled at once, so the four flags and both
            // dates are filled together. Dates already present are kept.
            for (const char* flag : {"processedchk", "settlechk", "authorized", "settled"}) {
                m_values.set(flag, Value(true));
            }
            for (const char* date : {"payprocdt", "paysettldt"}) {
                if (dateOf(m_values.get(date)).isEmpty()) {
                    m_values.set(date, Value(today));
                }
            }
            enable("txtPrime_amt", false);
            lockPayment();
            return;
        }
        m_values.set("chargeback", Value(false));
        // Takes back everything the tick set, including dates that were there before it. The flags
        // must be cleared before unlockPayment reads the settled one.
        for (const char* flag : {"processedchk", "settlechk", "authorized", "settled"}) {
            m_values.set(flag, Value(false));
        }
        m_values.set("payprocdt", Value(Date()));
        m_values.set("paysettldt", Value(Date()));
        enable("txtPrime_amt", true);
        unlockPayment();
    });
}

// --- buttons and keys -------------------------------------------------------------------

void PaymentScreen::processButton() {
    // The button's state is tested here as well, so a call that arrives while it is disabled has
    // no effect.
    if (!control("cmdProcess").enabled || viewOnly()) {
        return;
    }
    runCommand([&] {
        const Decimal floor =
            platform::decimalOf(config::rowValue(m_session, "datacfg", "pymt_umax"));
        // The net is negative for an underpayment, so the limit works as a floor. With a setting
        // of -5.00, a payment 5.00 short passes and one 5.01 short is refused.
        if (m_values.number("paymentnet") < floor) {
            m_session.ui().message(std::string(kNotEnoughFundsText));
            return;
        }
        (void)ProcessPayments(*this);
    });
}

void PaymentScreen::saveButton() {
    if (!control("cmdSave").enabled || viewOnly()) {
        return;
    }
    runCommand([&] {
        const Decimal floor =
            platform::decimalOf(config::rowValue(m_session, "datacfg", "pymt_umax"));
        // Here the floor only raises a question, and a setting of zero turns it off. With -5.00, a
        // payment 10.00 short is saved only if the user agrees; otherwise a notice appears and the
        // screen stays open.
        if (floor != Decimal() && m_values.number("paymentnet") < floor &&
            !m_session.ui().yesno(std::string(kUnderFundedSaveQuestion))) {
            m_session.ui().timedNotice(std::string(kSaveCanceledNotice), std::chrono::seconds(4));
            return;
        }
        SaveAndExit(*this);
    });
}

void PaymentScreen::f10() {
    if (viewOnly()) {
        return;
    }
    runCommand([&] { SaveAndExit(*this); });
}

void PaymentScreen::f11() {
    if (viewOnly()) {
        return;
    }
    runCommand([&] { (void)ProcessPayments(*this); });
}

void PaymentScreen::menuSaveAndExit() {
    runCommand([&] { SaveAndExit(*this); });
}

void PaymentScreen::menuExitScreen() {
    cancelButton();
}

bool PaymentScreen::menuPending() const {
    return m_values.order().flag("pending");
}

void PaymentScreen::cancelButton() {
    runCommand([&] { ExitScreen(*this); });
}

void PaymentScreen::overpaymentStatement() {
    if (!control("cmdOverpayment").enabled) {
        return;
    }
    runCommand([&] {
        // The statement is made from saved data, so a save that fails ends the command before
        // anything is produced.
        if (SavePayments(m_values) != 0) {
            return;
        }
        // The statement starts from the first covered order, wherever the save left the list.
        paymentOrders(m_session).goTop();
        refundStatement(m_values);
    });
}

void PaymentScreen::icVerifyStatus() {
    if (!control("cmdIcvStatus").enabled) {
        return;
    }
    runCommand([&] { showProcessingHistory(m_values); });
}

void PaymentScreen::browse() {
    // Tests visibility, not the enabled state, because afterOpening controls this button by
    // showing or hiding it.
    if (!control("cmdBrowse").visible) {
        return;
    }
    runCommand([&] {
        PaymentRecordBrowse grid(m_session, m_values.whole("paynum"));
        m_session.screens().show(grid);
    });
}

// Returns true when the key was used. Names are trimmed and put in upper case first, so "f5 "
// works like "F5".
bool PaymentScreen::pressKey(std::string_view key) {
    const std::string name = platform::upper(platform::alltrim(key));
    if (name == "F5") {
        setFocus("cboTmpmop");
        // A one-time request to open the method list, collected through takeDropPrimaryList.
        m_dropPrimaryList = true;
        changed();
        return true;
    }
    // Called directly because bindKeys makes no binding for F10.
    if (name == "F10") {
        f10();
        return true;
    }
    // Reported as used although nothing happens, so the key does not go on to another action while
    // the order is only viewed.
    if (name == "F11" && viewOnly()) {
        return true;
    }
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(name); });
    changed();
    return taken;
}

bool PaymentScreen::takeDropPrimaryList() {
    // Reading the request also clears it, so the list drops once for each F5.
    return std::exchange(m_dropPrimaryList, false);
}

// --- the record browse and the module ---------------------------------------------------

PaymentRecordBrowse::PaymentRecordBrowse(core::Session& session, int64_t paynum)
    : RecordBrowse(session, kFormName, "payments", "paynum", paynum,
                   {"payccnum", "paycvv2", "ccnum_2"}) {}

// Puts the orders covered by a declined payment on hold, either until a date or as pending. It
// needs the payment order list open, and it writes the same hold to the order screen's work table
// and to the stored orders so that the two agree.
void holdDeclinedOrders(PaymentValues& values, bool dateHold) {
    core::Session& session = values.session();
    const Date today = session.clock().today();
    const int64_t days =
        platform::integerOf(config::rowValue(session, "settings_ccbatch", "holdccdecl"));
    // The setting is a number of days counted from today: with 3, an order declined on the 10th is
    // held until the 13th, and with 0 until today.
    const Date until = Date::fromDayNumber(today.dayNumber() + days);
    std::vector<int64_t> covered;
    Table& list = paymentOrders(session);
    for (list.goTop(); !list.eof(); list.skip()) {
        // Orders on the list that are not included in this payment are passed over. The numbers
        // are collected first, so the list is no longer needed once the writing starts.
        if (isIncluded(list.get("incl"))) {
            covered.push_back(platform::integerOf(list.get("ordernum")));
        }
    }
    Table& orders = core::storedTable(session, "orders");
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    const platform::KeptPlace ordersPlace(orders);
    const platform::KeptPlace workPlace(work);
    // Both tables are searched by order number below, so their current tags are remembered and set
    // again after the commit.
    const std::string ordersTag = orders.order();
    const std::string workTag = work.order();
    (void)orders.setOrder("ordernum");
    (void)work.setOrder("ordernum");
    const Value reason{std::string(kDeclinedHoldReason)};
    // One transaction spans the loop, so the stored orders of a payment are committed together and
    // not one by one.
    platform::Transaction tx(orders.database().connection());
    for (int64_t ordernum : covered) {
        // The reason is written in both cases; the second field decides the kind of hold.
        std::vector<std::pair<std::string, Value>> hold = {{"holdreason", reason}};
        if (dateHold) {
            hold.emplace_back("holduntil", Value(until));
        } else {
            hold.emplace_back("pending", Value(true));
        }
        // An order may be in one table and not in the other. Each is searched on its own, and a
        // missing row is simply skipped.
        if (work.seek(Value(ordernum), platform::SeekMode::Exact)) {
            work.replace(hold);
        }
        if (orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            orders.replace(hold);
        }
    }
    tx.commit();
    (void)orders.setOrder(ordersTag);
    (void)work.setOrder(workTag);
}

std::string thousandsText(Decimal amount) {
    // Goes through whole cents so the digits can be split without fractions: 1234.5 gives 123450
    // cents, hence 1234 and 50.
    const int64_t cents = amount.round(2).raw() / 10'000;
    // The sign is taken off and added back at the end. For -0.05 the whole part is 0 and would
    // lose the minus; this way the text is "-0.05". The extra "0" pads a fraction below ten.
    const int64_t magnitude = cents < 0 ? -cents : cents;
    const int64_t fraction = magnitude % 100;
    std::string text = core::withThousands(magnitude / 100) + "." + (fraction < 10 ? "0" : "") +
                       std::to_string(fraction);
    return cents < 0 ? "-" + text : text;
}

// Entry point for the payment form. It needs an active order screen, whose order the form works on
// directly, and returns after the form is closed.
void payment(core::Session& session, std::string_view mode, std::string_view orderType) {
    order_entry::OrderScreen* orderScreen = order_entry::OrderScreen::active(session);
    if (orderScreen == nullptr) {
        session.ui().message(std::string(kNoOrderScreenText));
        return;
    }
    PaymentScreen screen(session, orderScreen->order(), std::string(mode), std::string(orderType));
    // Nothing has to be finished here: open() has closed the order list itself, and the keys are
    // bound only after a successful opening.
    if (!screen.open()) {
        return;
    }
    try {
        session.screens().show(screen);
    } catch (...) {
        // An error must still release the keys and close the payment order list before it travels
        // on to the caller.
        screen.finish();
        throw;
    }
    // Does nothing when a command has already finished the screen; otherwise it cleans up after a
    // form that was closed in another way.
    screen.finish();
}

}  // namespace quorvane::payments
