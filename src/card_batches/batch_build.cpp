/*
 * Fills a card batch from the orders selected in `srchtemp`. UpdCCBt first splits shared payments,
 * then deletes the batch's old rows, then runs buildOrder for the selected orders in turn. State
 * passes between the steps through the current records of BatchBuild's tables: the look-ups set
 * order, customer and payment, Add2CCBatch turns them into a row, and DataCheck or the
 * account-funds step marks that row. The order of these calls therefore matters. A row that fails
 * a check is still stored, together with its reason.
 */
#include "card_batches/batch_build.h"

#include <optional>
#include <vector>

#include "card_batches/batch_build_steps.h"
#include "card_batches/card_filters.h"
#include "card_batches/batch_build_wexmoor.h"
#include "card_batches/batch_codes.h"
#include "clubs/order_holds.h"
#include "core/custom_code.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "payments/card_helpers.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/crash_point.h"
#include "platform/store/database.h"
#include "platform/store/row_select.h"
#include "platform/store/transaction.h"

namespace quorvane::card_batches {

using build::BatchBuild;
using build::str10;
using build::trimmed;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// The client program of hook 7 replaces the row writer.
constexpr int kRowWriterHook = 7;

// Gives the country look-ups in DataCheck one spelling of their keys: " us " becomes "US".
std::string upperTrimmed(const Value& value) {
    return platform::upper(trimmed(value));
}

/// The order's method and card type as a payment's `paymop` and `paycctype`.
std::pair<std::string, std::string> paymentMethodOf(const std::string& mop,
                                                    const std::string& cardtype) {
    // Method "T" wins over any card type, so this test has to come first: "T" with card type "V"
    // gives {"T", ""}, not {"R", "V"}.
    if (mop == "T") {
        return {"T", ""};
    }
    if (cardtype == "C") {
        return {"C", ""};
    }
    if (cardtype == "O") {
        return {"M", ""};
    }
    if (cardtype == "P" || cardtype == "G") {
        return {cardtype, ""};
    }
    // These card types share the method "R" and survive in the second value, so "V" gives {"R",
    // "V"}. The "M" tested here is a card type; it is not the payment method "M" that card type
    // "O" gives above.
    if (cardtype == "V" || cardtype == "M" || cardtype == "A" || cardtype == "D" ||
        cardtype == "N") {
        return {"R", cardtype};
    }
    // An unknown or empty card type leaves both values empty. Add2CCBatch then fails the row as
    // not being a card, because it asks for the method "R".
    return {"", ""};
}

/// The building of the standard program.
class StandardBuild {
public:
    // Both members are references, so the BatchBuild must outlive this object, as it does in
    // UpdCCBt.
    explicit StandardBuild(BatchBuild& build) : m_build(build), m_s(build.settings()) {}

    /// AddPayment: a payment for the current order, a copy of the shared payment when
    /// `unlinked` (with the order's share `share`), else a new one from the order's card.
    int AddPayment(bool unlinked, const Decimal& share = {});
    /// Add2CCBatch: the row of the current order and payment; nullopt when it has none.
    std::optional<Record> Add2CCBatch();
    /// DataCheck: the card data of a card row, and NCharge's country code.
    void DataCheck(Record& row);
    /// Update_Item_totals of each line of the current order whose total is off (client 53).
    void updateItemTotals();
    /// One selected order: its payment, its row and the row's checks.
    void buildOrder(int64_t ordernum);

private:
    void takeParentCard(Record& order);
    void takeCustomerCard(Record& order);
    // True when it has marked `row` as failed.
    bool returnThroughOtherProcessor(Record& row);

    BatchBuild& m_build;
    const build::BuildSettings& m_s;
};

// For a new payment the card is first settled in a copy of the order record, then copied into the
// payment, then written back to the order with the new number, so that the two agree. The payment
// number is fetched before anything is written; when there is none, -1 is returned with no payment
// added and the order unchanged.
int StandardBuild::AddPayment(bool unlinked, const Decimal& share) {
    core::Session& session = m_build.session();
    // This local does not hide the namespace in `payments::CardColumn` below, because a name in
    // front of `::` is looked up among namespaces and types, not variables.
    Table& payments = m_build.payments();
    Table& orders = m_build.orders();
    if (unlinked) {
        return build::copySharedPayment(m_build, share);
    }
    const int64_t paynum = core::GetRecNo(session, "payments", "paynum");
    (void)payments.setOrder("paynum");  // the next-number look-up leaves it without an order
    if (paynum == -1) {
        session.ui().message("ERROR: Unable to get a unique paynum for payments");
        return -1;
    }
    const Decimal total = platform::decimalOf(orders.get("odr_total"));
    Record order = orders.record();
    const std::string type = trimmed(order.get("odr_type"));
    // Types "B" and "R" take the card of the order named in `backodrnum` even when they carry a
    // card number themselves. Other types turn to the customer's card, and then only when their
    // own number is empty.
    if (type == "B" || type == "R") {
        takeParentCard(order);
    } else if (trimmed(order.get("cardnum")).empty()) {
        takeCustomerCard(order);
    }
    const auto [paymop, paycctype] =
        paymentMethodOf(trimmed(order.get("mop")), trimmed(order.get("cardtype")));
    Record payment(payments.schema());
    payment.set("paynum", Value(paynum));
    payment.set("paymop", Value(paymop));
    payment.set("paycctype", Value(paycctype));
    for (const payments::CardColumn& column : payments::kCardColumns) {
        payment.set(column.payment, order.get(column.order));
    }
    payment.set("payprocdt", Value(session.clock().now().date()));
    // No `payothamt` is set on the new payment, so the first amount is the whole order total.
    // Add2CCBatch stages this field again, as the total less `payothamt`.
    payment.set("prime_amt", Value(total));
    (void)payments.append(payment);

    // The changes start from the working copy, since takeParentCard and takeCustomerCard changed
    // that copy and not the order in the table.
    std::vector<std::pair<std::string, Value>> changes = {{"paynum", Value(paynum)}};
    for (const payments::CardColumn& column : payments::kCardColumns) {
        changes.emplace_back(std::string(column.order), order.get(column.order));
    }
    changes.emplace_back("cardtype", order.get("cardtype"));
    changes.emplace_back("mop", order.get("mop"));
    // Without a card number the payment's values are added for the same columns, behind the
    // order's own. For a customer of card type "C" with no number on file, `mop` is listed as "R"
    // and then as "C", and `cardtype` as "C" and then as empty.
    if (trimmed(order.get("cardnum")).empty()) {
        for (const payments::CardColumn& column : payments::kCardColumns) {
            changes.emplace_back(std::string(column.order), payment.get(column.payment));
        }
        changes.emplace_back("cardtype", payment.get("paycctype"));
        changes.emplace_back("mop", payment.get("paymop"));
    }
    orders.replace(changes);
    return 0;
}

void StandardBuild::takeParentCard(Record& order) {
    core::Session& session = m_build.session();
    // The parent is sought through a separate handle, so the build's current order stays where it
    // is for the steps that follow.
    auto parents = core::openDataSetApart(session, "orders", "_parent", "ordernum");
    const bool found =
        parents != nullptr && parents->seek(order.get("backodrnum"), SeekMode::Exact);
    const bool onAccount = found && trimmed(parents->get("mop")) == "T";
    if (found && !onAccount) {
        for (const payments::CardColumn& column : payments::kCardColumns) {
            order.set(column.order, parents->get(column.order));
        }
        order.set("cardtype", parents->get("cardtype"));
        order.set("mop", parents->get("mop"));
        return;
    }
    // Reached when the parent is missing or was paid by method "T". The order's own card is
    // blanked in both cases; with "T" the method is kept, so paymentMethodOf gives {"T", ""}, and
    // without a parent it gives two empty values.
    for (const payments::CardColumn& column : payments::kCardColumns) {
        order.set(column.order, Value(""));
    }
    order.set("cardtype", Value(""));
    order.set("mop", Value(onAccount ? "T" : ""));
}

// Changes the working copy only; AddPayment writes it to the order. A customer without a card
// number gets empty card columns, but still the expiry, card type and method "R", and
// paymentMethodOf then decides by the card type.
void StandardBuild::takeCustomerCard(Record& order) {
    core::Session& session = m_build.session();
    const Record& cust = m_build.cust().record();
    const std::optional<platform::Secret> number = customers::customerCardNumber(session, cust);
    // When the card columns cannot be set, the method stops before expiry, type and method are
    // touched, so the copy does not get one card's number with another card's details.
    if (!payments::setCardColumns(session, order, "cardnum", number ? number->reveal() : "")) {
        return;
    }
    order.set("exp", cust.get("exp"));
    order.set("cardtype", cust.get("cardtype"));
    // Customers keep no security code once a card is on file.
    order.set("cvv2", Value(""));
    order.set("cvv2_enc", Value(""));
    order.set("mop", Value("R"));
}

// Follows the return back to its source: `backodrnum` leads to the earlier order, and that order's
// `paynum` to the payment whose `ccprocess` is compared. If a table cannot be opened or a link is
// not found, there is nothing to compare and the row stays as it is.
bool StandardBuild::returnThroughOtherProcessor(Record& row) {
    core::Session& session = m_build.session();
    auto parents = core::openDataSetApart(session, "orders", "_returned", "ordernum");
    auto payments = core::openDataSetApart(session, "payments", "_returned", "paynum");
    if (parents == nullptr || payments == nullptr ||
        !parents->seek(m_build.orders().get("backodrnum"), SeekMode::Exact) ||
        !payments->seek(parents->get("paynum"), SeekMode::Exact)) {
        return false;
    }
    const std::string processor = trimmed(payments->get("ccprocess"));
    // The names are compared without regard to case. A payment with an empty processor name does
    // not count as a match, so its return fails as well.
    if (!processor.empty() && platform::upper(processor) == platform::upper(m_s.processor)) {
        return false;
    }
    BatchBuild::fail(row, failure::kOtherProcessor,
                     std::string(failure::kOtherProcessorText) + processor);
    return true;
}

// Reads the current order, customer and payment, so buildOrder must have placed them first. A
// failed check marks the row and the filling goes on; nullopt means that no row number could be
// had, or that the client program left no row to be found.
std::optional<Record> StandardBuild::Add2CCBatch() {
    core::Session& session = m_build.session();
    Table& orders = m_build.orders();
    Table& payments = m_build.payments();
    const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
    // The order table is made the session's current area before the client program of the hook is
    // run.
    session.select("orders");
    if (session.customPrograms.serves(m_s.client, kRowWriterHook) &&
        core::Check_For_Custom_Code(session, kRowWriterHook, m_s.client,
                                    {Value(m_s.forcedups), Value(m_s.settles)})) {
        // The client program wrote the row; the later checks act on it.
        return m_build.lastRowOf(ordernum);
    }

    Record row = m_build.newRow();
    const Decimal othamt = platform::decimalOf(payments.get("payothamt"));
    // The row carries the part that is left after the second amount: an order of 100.00 with a
    // `payothamt` of 30.00 gives 70.00. The same amount is used for `codr_total` and for the
    // payment's `prime_amt`, so the three stay equal.
    const Decimal amount = platform::decimalOf(orders.get("odr_total")) - othamt;
    row.set("odr_total", Value(amount));
    const int64_t id = m_build.nextRowId();
    if (id == -1) {
        return std::nullopt;
    }
    const std::string type = trimmed(orders.get("odr_type"));
    const bool returnOrder = type == "R";
    const std::string paymop = trimmed(payments.get("paymop"));
    row.set("ccbatchid", Value(id));
    row.set("mop", Value(paymop));
    m_build.setRowCard(row, "payccnum", m_s.forcedups);
    row.set("exp", Value(expYYMM(platform::textOf(payments.get("payccexp")))));
    row.set("cardtype", payments.get("paycctype"));
    row.set("paynumch", Value(std::to_string(platform::integerOf(payments.get("paynum")))));
    // codrTotal yields no text for a total it cannot express. The field is left empty here, and
    // failTooLarge marks the row at the end of buildOrder.
    row.set("codr_total", Value(codrTotal(amount).value_or("")));
    row.set("c_odr_num", Value(std::to_string(ordernum)));
    row.set("c_tax_amt", Value(taxText(platform::decimalOf(orders.get("tax")))));

    // A return needs a settling run. Without one the row fails here; with one, the processor of
    // the original payment is checked instead.
    if (returnOrder && !m_s.settles) {
        BatchBuild::fail(row, failure::kReturnOrDecline, failure::kReturnText);
    }
    if (returnOrder && m_s.settles) {
        (void)returnThroughOtherProcessor(row);
    }
    // This mark is not final for orders on account: applyAccountFunds sets `failed` back to false
    // when the customer's balance pays the order.
    if (paymop != "R") {
        BatchBuild::fail(row, failure::kNotCard, failure::kNotCardText);
    } else {
        std::string clerk = m_s.clerk;
        // For client 82 a code stored on the payment replaces the clerk of the settings; an empty
        // one leaves the general clerk in place.
        if (m_s.client == 82 && !trimmed(payments.get("icv_setcde")).empty()) {
            clerk = trimmed(payments.get("icv_setcde"));
        }
        m_build.setCardRowAddress(row, m_s.fullAddress, clerk);
    }

    const RowCode rowCode = transactionCode({.returnOrder = returnOrder,
                                             .settles = m_s.settles,
                                             .forceSettlement = m_s.forced,
                                             .icvcode = trimmed(payments.get("icvcode")),
                                             .approval = trimmed(payments.get("payapprov")),
                                             .clientCode = m_s.client});
    row.set("firstfield", Value(rowCode.code));
    row.set("approval", Value(rowCode.approval));
    // Must come after setCardRowAddress, which would otherwise fill the two address fields again.
    if (returnOrder) {
        row.set("zip", Value(""));
        row.set("addrnum", Value(""));
    }
    std::vector<std::pair<std::string, Value>> paymentChanges = {{"prime_amt", Value(amount)}};
    if (rowCode.intoIcvcode) {
        paymentChanges.emplace_back("icvcode", Value(rowCode.code));
    }
    // The changes are kept with the build and written later together with those of other payments.
    // Until then the payment record still shows its old `prime_amt`.
    m_build.stagePaymentChanges(paymentChanges);
    return row;
}

// buildOrder calls this for payments of method "R". The general card checks run for each
// processor; the country code and the hold at the end apply to NCharge alone.
void StandardBuild::DataCheck(Record& row) {
    core::Session& session = m_build.session();
    // Client 53's card type "S" is let through without an expiry test; the checks for a blank card
    // and a zero total still apply.
    const bool storeCard = m_s.client == 53 && trimmed(m_build.payments().get("paycctype")) == "S";
    m_build.checkCardData(row, !storeCard);
    if (platform::upper(m_s.processor) != "NCHARGE") {
        return;
    }
    Table& cust = m_build.cust();
    auto countries = core::openDataSetApart(session, "country", "_iso", "countrycd");
    auto isoCodes = core::openApart(session, session.dataSet.originaldir, "country_iso_codes",
                                    "country_iso_codes_iso", "countrynm");
    if (countries != nullptr && isoCodes != nullptr &&
        countries->seek(Value(upperTrimmed(cust.get("country"))), SeekMode::Exact)) {
        // The ISO code is found in two steps, from the customer's country code to the country's
        // name and from that name to the code. The name is the link between the two tables, so it
        // is trimmed and put in capitals before the second seek.
        const std::string name = upperTrimmed(countries->get("countrynm"));
        if (isoCodes->seek(Value(name), SeekMode::Exact) &&
            !trimmed(isoCodes->get("iso_code")).empty()) {
            row.set("iso_code", isoCodes->get("iso_code"));
        } else {
            BatchBuild::fail(row, failure::kNoIsoCode, failure::kNoIsoText);
        }
    }
    // Tests the row's mark, not just the checks above, so a failure set earlier, such as
    // back-ordered lines, also puts the order on hold.
    if (!platform::logicalOf(row.get("failed"))) {
        return;
    }
    Table& orders = m_build.orders();
    const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
    const int64_t days =
        platform::integerOf(batchSetting(session, "settings_ccbatch", "holdccdecl"));
    const std::string reason = trimmed(row.get("failreas"));
    clubs::Place_Order_On_Hold(session, ordernum, "DEC CC", "Credit Card failed the DATACHECK",
                               "Credit Card failed the DATACHECK.  Reason for failure:  " + reason +
                                   ".  Order was placed ON HOLD for " + std::to_string(days) +
                                   " days.");
    // The hold is placed by order number and not through this table, so the record is read again
    // before `rpclubnum` is taken from it.
    orders.refresh();
    clubs::Pend_Replenishment_Club(session, platform::integerOf(orders.get("rpclubnum")), true,
                                   reason, ordernum);
}

// Walks the lines through a separate handle sorted by order number, so the loop can stop at the
// first line of another order.
void StandardBuild::updateItemTotals() {
    core::Session& session = m_build.session();
    Table& orders = m_build.orders();
    auto items = core::openDataSetApart(session, "items", "_totals", "ordernum");
    if (items == nullptr) {
        return;
    }
    const Value ordernum = orders.get("ordernum");
    for (bool found = items->seek(ordernum, SeekMode::Exact);
         found && !items->eof() && items->get("ordernum") == ordernum; items->skip()) {
        const Decimal gross = platform::decimalOf(items->get("it_unlist")) *
                              Decimal(platform::integerOf(items->get("quanto")));
        // This figure only picks the lines to look at; it knows percentage discounts but no dollar
        // discount or gift wrap. A line that differs for one of those reasons goes to
        // Update_Item_totals, which works out the value that is stored.
        const Decimal expected =
            gross - (gross * platform::decimalOf(items->get("discount")) / Decimal(100)).round(2);
        if (platform::decimalOf(items->get("it_total")) != expected) {
            Update_Item_totals(session, *items, orders.record());
        }
    }
}

// Each step relies on the current records left by the one before. An early return adds no row for
// this order, and the run goes on with the next one.
void StandardBuild::buildOrder(int64_t ordernum) {
    core::Session& session = m_build.session();
    Table& orders = m_build.orders();
    if (!m_build.findOrderAndCustomer(ordernum)) {
        return;
    }
    // An order without a usable payment number gets a new payment here. A second build finds that
    // payment and does not come through this branch again.
    if (!m_build.findPayment()) {
        if (AddPayment(false) == -1) {
            orders.replace("odrstatus",
                           Value(build::historyWith(
                               orders.get("odrstatus"),
                               "CCBATCH (ADDPAYMENT proc):  Unable to add payment record")));
            return;
        }
        // The card-type filter applies only to orders given a payment by this build.
        if (cardTypeFilterDrops(m_s.cardTypes, trimmed(orders.get("mop")),
                                trimmed(orders.get("cardtype")))) {
            return;
        }
    }
    if (m_s.client == 53 && !platform::logicalOf(orders.get("processed"))) {
        const int64_t type = platform::integerOf(m_build.cust().get("cp_type_no"));
        if (type == 3 || type == 4) {
            updateItemTotals();
        }
    }
    // The item totals are put right before this call, so a row writer of the client already sees
    // the corrected lines.
    std::optional<Record> row = Add2CCBatch();
    if (!row) {
        return;
    }
    // A record number other than 0 means that the row is already in the table. It must be taken
    // down now, because it decides at the end between rewriting that row and adding a new one.
    const bool written = row->recno() != 0;  // written by the client program of hook 7
    // An order of type "B" is exempt from the test for back-ordered lines.
    if (trimmed(orders.get("odr_type")) != "B" && m_build.hasBackOrderedLines(ordernum)) {
        BatchBuild::fail(*row, failure::kBackOrdered, failure::kBackOrderedText);
    }
    // Card payments are checked and other methods may be paid from the customer's account, so at
    // most one of the two runs. The test of the second amount below follows both, and by then
    // applyAccountFunds has read the balance again.
    if (trimmed(m_build.payments().get("paymop")) == "R") {
        DataCheck(*row);
    } else if (m_s.applyPoa) {
        m_build.applyAccountFunds(
            *row,
            "Payment processing attempted to apply customer account funds.  Insufficient amount "
            "in customer account.");
    }
    (void)m_build.holdShortSecondPart(
        row.operator->(),
        " Insufficient funds in customer account. Not enough balance to cover order.  CC "
        "Processing halted.    Date/Time: ");
    // A row just paid from the account has `processed` and `settled` set, so the size limit no
    // longer matters to it.
    if (!platform::logicalOf(row->get(m_s.flag))) {
        BatchBuild::failTooLarge(*row);
    }
    (void)session;
    if (written) {
        m_build.rewrite(*row);
    } else {
        m_build.keep(std::move(*row));
    }
}

}  // namespace

int UnlinkOdrs(core::Session& session) {
    BatchBuild build(session);
    return build.ready() ? build::unlinkOrders(build, false) : -1;
}

bool validexp2(core::Session& session, std::string_view expiry) {
    return payments::validexpire(session, expiry, false);
}

void Update_Item_totals(core::Session& session, Table& items, const Record& order) {
    (void)session;
    const std::string status = trimmed(items.get("it_status"));
    if (!status.empty() && status != "A") {
        return;
    }
    const bool returnOrder = trimmed(order.get("odr_type")) == "R";
    // With 3 pieces at 9.99 the gross is 29.97; a 10 percent discount is 2.997, rounded to 3.00,
    // and the line comes to 26.97. The discount is rounded before it is taken off, as in
    // updateItemTotals, so both reach the same figure.
    const Decimal gross = platform::decimalOf(items.get("it_unlist")) *
                          Decimal(platform::integerOf(items.get("quanto")));
    const Decimal discount = platform::decimalOf(items.get("discount"));
    Decimal total;
    // `discount` is an amount of money here and a percentage otherwise. On a return its sign
    // turns: a gross of -20.00 with a discount of 3.00 gives -17.00, where another order's 20.00
    // gives 17.00.
    if (platform::logicalOf(items.get("dllrdisc"))) {
        total = returnOrder ? gross + discount : gross - discount;
    } else {
        total = gross - (gross * discount / Decimal(100)).round(2);
    }
    // The wrap charge is added when the line names a wrap and is flagged to carry the charge,
    // unless the order is of type "Z" or has zero value. A return subtracts it.
    if (!trimmed(items.get("giftwrap")).empty() && trimmed(order.get("odr_type")) != "Z" &&
        !platform::logicalOf(order.get("zerovalue")) &&
        platform::logicalOf(items.get("gwcharge"))) {
        const Decimal wrap = platform::decimalOf(order.get("gftwrapchg"));
        total = returnOrder ? total - wrap : total + wrap;
    }
    items.replace("it_total", Value(total.round(2)));
}

// The order of the steps protects the old batch: the refusal for sent rows comes before any
// change, and the old rows are deleted only after the split has succeeded. Splits that were
// finished before a later one failed stay in place.
int UpdCCBt(core::Session& session) {
    if (session.startup.versioncode == 62) {
        return wexmoor::UpdCCBt(session);
    }
    BatchBuild build(session);
    if (!build.ready() || build.refusedForSentRows()) {
        return -1;
    }
    if (build::unlinkOrders(build, false) == -1) {
        session.ui().message("Unable to unlink orders successfully.  Process aborted.");
        return -1;
    }
    platform::Ui& ui = session.ui();
    ui.showWait("Evaluating order records and building the CC Batch file...");
    // Also records the orders already paid from an account, which findOrderAndCustomer needs in
    // order to pass over them without a warning. It therefore has to run before the first
    // buildOrder.
    build.deleteUnsentRows();
    StandardBuild standard(build);
    // The list is complete before the first order is built, so changes made during the build
    // cannot alter which orders are visited.
    const std::vector<build::SelectedOrder> selected = build.selectedOrders(build.settings().flag);
    const int64_t count = build.selectionCount();
    build::forEachSelectedOrder(build, selected, [&](const build::SelectedOrder& order) {
        build::showAdding(build, order, count);
        standard.buildOrder(order.ordernum);
        return true;
    });
    ui.clearWait();
    ui.message(" CC Batch table updated. ");
    return 0;
}

}  // namespace quorvane::card_batches
