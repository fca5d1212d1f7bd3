/*
 * Rebuilds the rows of one card batch from the selected orders, making up to two rows per order,
 * one for each part of its payment. UpdCCBt drives the run: it clears the way first, then hands
 * each order to WexmoorBuild, which finds or creates the payment, makes the rows, marks failures
 * on them and keeps them for the chunk's write. The steps share the BatchBuild's tables and read
 * whatever record `orders` and `payments` stand on, so both must be positioned before a row is
 * made. Failed checks do not drop a row; it is written with its failure.
 */
#include "card_batches/batch_build_wexmoor.h"

#include <optional>
#include <string>
#include <vector>

#include "card_batches/batch_build_steps.h"
#include "card_batches/batch_codes.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::card_batches::wexmoor {

using build::BatchBuild;
using build::trimmed;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

bool flagOf(const Table& table, const char* field) {
    return platform::logicalOf(table.get(field));
}

/// One card part of a payment as its row takes it.
struct Part {
    // 1 is the order total less `payothamt`, 2 is `payothamt` itself; partRow and partCode branch
    // on this number.
    int subpaynum = 1;
    // From here on the members name columns of `payments`, with the first part's columns as
    // defaults.
    const char* method = "paymop";
    const char* card = "payccnum";
    const char* exp = "payccexp";
    const char* type = "paycctype";
    const char* code = "icvcode";
    const char* approval = "payapprov";
};
constexpr Part kPrimary{};
// Filled by position, so the order must match the members of Part; two swapped column names would
// still compile.
constexpr Part kSecond{2, "payothmop", "ccnum_2", "ccexp_2", "cctype_2", "icvcode_2", "procappr_2"};

/// The rows made for the current order.
struct OrderRows {
    std::optional<Record> primary;
    std::optional<Record> second;
    // Points into this object, so it is valid only until the rows are moved out; null when no row
    // was made.
    Record* last() { return second ? &*second : (primary ? &*primary : nullptr); }
};

// Keeps references to the build and its settings, so the BatchBuild must outlive it.
class WexmoorBuild {
public:
    explicit WexmoorBuild(BatchBuild& build) : m_build(build), m_s(build.settings()) {}

    /// The order's first payment from its own card (a back order takes its parent's card).
    int AddPayment();
    /// The rows of the parts of the current payment that still need the batch; false when a
    /// row id could not be had (the rows made before it stay).
    OrderRows Add2CCBatch();
    /// One selected order; false when its payment could not be created (the build stops).
    bool buildOrder(int64_t ordernum);

private:
    std::optional<Record> partRow(const Part& part, bool primaryMade);
    std::string partCode(const Part& part, bool returnOrder);

    BatchBuild& m_build;
    const build::BuildSettings& m_s;
};

/// The payment's method and card type from an order's card type.
std::pair<std::string, std::string> methodOf(const std::string& cardtype) {
    if (cardtype == "C" || cardtype == "P" || cardtype == "G") {
        return {cardtype, ""};
    }
    if (cardtype == "O") {
        return {"M", ""};
    }
    if (cardtype == "V" || cardtype == "M" || cardtype == "A" || cardtype == "D" ||
        cardtype == "N") {
        return {"R", cardtype};
    }
    // A blank or unknown type gives an empty method, which partRow then fails as not being a card.
    return {"", ""};
}

int WexmoorBuild::AddPayment() {
    core::Session& session = m_build.session();
    Table& orders = m_build.orders();
    Table& payments = m_build.payments();
    // The number is taken before anything is written, so a failure here leaves order and payment
    // untouched.
    const int64_t paynum = core::GetRecNo(session, "payments", "paynum");
    (void)payments.setOrder("paynum");  // the next-number look-up leaves it without an order
    if (paynum == -1) {
        session.ui().message("ERROR: Unable to get a unique paynum for payments");
        return -1;
    }
    // Edited locally first, so that the payment and the order are both written from the same card
    // data.
    Record order = orders.record();
    if (trimmed(order.get("odr_type")) == "B" && trimmed(order.get("cardnum")).empty()) {
        // The parent is sought through a table object of its own, so `orders` stays on the back
        // order. Without a parent, or with a parent that has no card number, the order's own
        // fields stand.
        auto parents = core::openDataSetApart(session, "orders", "_parent", "ordernum");
        if (parents != nullptr && parents->seek(order.get("backodrnum"), SeekMode::Exact) &&
            !trimmed(parents->get("cardnum")).empty()) {
            for (size_t i = 0; i < payments::kCardNumberColumns; ++i) {
                const std::string_view column = payments::kCardColumns[i].order;
                order.set(column, parents->get(column));
            }
            order.set("exp", parents->get("exp"));
            order.set("cardtype", parents->get("cardtype"));
            order.set("mop", Value("R"));
        }
    }
    // Derived after the parent's card type was taken over, so a back order gets the parent's
    // method.
    const auto [paymop, paycctype] = methodOf(trimmed(order.get("cardtype")));
    Record payment(payments.schema());
    payment.set("paynum", Value(paynum));
    payment.set("paymop", Value(paymop));
    payment.set("paycctype", Value(paycctype));
    std::vector<std::pair<std::string, Value>> changes = {{"paynum", Value(paynum)}};
    for (size_t i = 0; i < payments::kCardNumberColumns; ++i) {
        const payments::CardColumn& column = payments::kCardColumns[i];
        payment.set(column.payment, order.get(column.order));
        changes.emplace_back(std::string(column.order), order.get(column.order));
    }
    payment.set("payccexp", order.get("exp"));
    payment.set("payprocdt", Value(session.clock().now().date()));
    // The whole total for now; partRow stages it again less `payothamt`.
    payment.set("prime_amt", order.get("odr_total"));
    (void)payments.append(payment);
    // Without a card number the order takes the derived values: type "O" leaves it with a blank
    // `cardtype` and `mop` "M". With one it keeps its own.
    const bool noCard = trimmed(order.get("cardnum")).empty();
    changes.emplace_back("exp", order.get("exp"));
    changes.emplace_back("cardtype", noCard ? Value(paycctype) : order.get("cardtype"));
    changes.emplace_back("mop", noCard ? Value(paymop) : order.get("mop"));
    // Puts the new `paynum` on the order, which buildOrder's second findPayment needs to reach the
    // payment.
    orders.replace(changes);
    return 0;
}

std::string WexmoorBuild::partCode(const Part& part, bool returnOrder) {
    Table& payments = m_build.payments();
    // Tested first: a return is a credit whatever the deposit or settle switch says.
    if (returnOrder) {
        return std::string(code::kCredit);
    }
    const bool deposit = flagOf(payments, "deposit");
    if (part.subpaynum == 1 && m_s.settles && deposit && !flagOf(payments, "settled_2") &&
        !flagOf(payments, "process_1")) {
        return std::string(code::kAuthorize);  // the deposit is taken first
    }
    if (part.subpaynum == 2 && deposit) {
        return std::string(code::kSale);  // the deposit is charged at once
    }
    // Without a deposit rule to apply, the code follows from the part's stored code and approval.
    return transactionCode({.returnOrder = false,
                            .settles = m_s.settles,
                            .forceSettlement = m_s.forced,
                            .icvcode = trimmed(payments.get(part.code)),
                            .approval = trimmed(payments.get(part.approval))})
        .code;
}

std::optional<Record> WexmoorBuild::partRow(const Part& part, bool primaryMade) {
    Table& orders = m_build.orders();
    Table& payments = m_build.payments();
    // Taken before any change is staged, so running out of ids leaves nothing behind for this
    // part.
    const int64_t id = m_build.nextRowId();
    if (id == -1) {
        return std::nullopt;
    }
    const bool returnOrder = trimmed(orders.get("odr_type")) == "R";
    const Decimal othamt = platform::decimalOf(payments.get("payothamt"));
    // With a total of 100.00 and `payothamt` 30.00, the first row carries 70.00 and the second
    // 30.00.
    const Decimal amount =
        part.subpaynum == 1 ? platform::decimalOf(orders.get("odr_total")) - othamt : othamt;
    const int64_t paynum = platform::integerOf(payments.get("paynum"));
    const std::string method = trimmed(payments.get(part.method));

    Record row = m_build.newRow();
    row.set("ccbatchid", Value(id));
    row.set("subpaynum", Value(part.subpaynum));
    row.set("paynumch", Value("ID-" + std::to_string(id) + " PN-" + std::to_string(paynum)));
    row.set("odr_total", Value(amount));
    // Left blank when the amount does not fit; buildOrder fails such a row at the end if it is
    // still to be sent.
    row.set("codr_total", Value(codrTotal(amount).value_or("")));
    row.set("c_odr_num", Value(""));
    row.set("c_tax_amt", Value(""));
    row.set("mop", Value(method));
    // A second row made beside a first one gets the "F" mark even when `forcedups` is off.
    m_build.setRowCard(row, part.card, m_s.forcedups || (part.subpaynum == 2 && primaryMade));
    row.set("exp", Value(expYYMM(platform::textOf(payments.get(part.exp)))));
    row.set("cardtype", payments.get(part.type));
    const std::string stored = trimmed(payments.get(part.approval));
    // A stored approval goes into the row only in a forced batch; otherwise the field is blanked.
    row.set("approval", Value(m_s.forced && !stored.empty() ? stored : ""));

    if (returnOrder && !m_s.settles) {
        BatchBuild::fail(row, failure::kReturnOrDecline, failure::kReturnText);
    }
    if (method != "R") {
        // Replaces the return failure set above, since the latest failure wins.
        BatchBuild::fail(row, failure::kNotCard, failure::kNotCardText);
    } else {
        m_build.setCardRowAddress(row, false, m_s.clerk);
    }
    const std::string rowCode = partCode(part, returnOrder);
    row.set("firstfield", Value(rowCode));
    // Has to come after setCardRowAddress, which fills the address fields of a card row.
    if (returnOrder) {
        row.set("zip", Value(""));
        row.set("addrnum", Value(""));
    }
    if (m_s.settles) {
        row.set("processed",
                part.subpaynum == 1 ? payments.get("process_1") : orders.get("processed"));
    }
    std::vector<std::pair<std::string, Value>> changes;
    // A return's credit code goes on the row only; the code stored in the payment is left as it
    // was.
    if (!returnOrder) {
        changes.emplace_back(part.code, Value(rowCode));
    }
    if (part.subpaynum == 1) {
        changes.emplace_back("prime_amt", Value(amount));
    }
    m_build.stagePaymentChanges(changes);
    return row;
}

OrderRows WexmoorBuild::Add2CCBatch() {
    Table& payments = m_build.payments();
    OrderRows rows;
    // The kind of batch decides which flags count as done; a part already flagged gets no row.
    const char* primaryFlag = m_s.settles ? "settled_1" : "process_1";
    const char* secondFlag = m_s.settles ? "settled_2" : "process_2";
    if (!flagOf(payments, primaryFlag)) {
        rows.primary = partRow(kPrimary, false);
        if (!rows.primary) {
            return rows;
        }
    }
    if (!flagOf(payments, secondFlag)) {
        // True only if the first row was made in this call, not if that part was finished earlier.
        rows.second = partRow(kSecond, rows.primary.has_value());
    }
    return rows;
}

bool WexmoorBuild::buildOrder(int64_t ordernum) {
    Table& orders = m_build.orders();
    Table& payments = m_build.payments();
    if (!m_build.findOrderAndCustomer(ordernum)) {
        // A skipped order counts as handled, so the loop goes on; false would end the whole build.
        return true;
    }
    // The second look-up runs only after a successful AddPayment and places `payments` on the new
    // record.
    if (!m_build.findPayment() && (AddPayment() == -1 || !m_build.findPayment())) {
        return false;
    }
    OrderRows rows = Add2CCBatch();
    if (trimmed(orders.get("odr_type")) != "B" && m_build.hasBackOrderedLines(ordernum)) {
        for (std::optional<Record>* row : {&rows.primary, &rows.second}) {
            if (*row) {
                // Set before the card checks, so a blank number, bad expiry or zero amount
                // overwrites it.
                BatchBuild::fail(**row, failure::kBackOrdered, failure::kBackOrderedText);
            }
        }
    }
    if (rows.primary) {
        if (trimmed(payments.get("paymop")) == "R") {
            // Expiry is checked here in settling batches too.
            m_build.checkCardData(*rows.primary, true);
        } else if (m_s.applyPoa) {
            m_build.applyAccountFunds(
                *rows.primary,
                "Payment processing attempted to apply customer account funds.  Insufficent "
                "amount in customer account.");
        }
    }
    // A second part that is not a card is not paid from the account here; only the balance check
    // below concerns it.
    if (rows.second && trimmed(payments.get("payothmop")) == "R") {
        m_build.checkCardData(*rows.second, true);
    }
    (void)m_build.holdShortSecondPart(
        rows.primary ? &*rows.primary : rows.last(),
        " Insufficant funds in customer account. Not enough balance to cover order.  CC "
        "Processing halted.    Date/Time: ");
    for (std::optional<Record>* row : {&rows.primary, &rows.second}) {
        if (*row) {
            // `flag` names the batch's own column. A row already true in it, such as one just paid
            // from the account, is not going to be sent, so its size does not matter.
            if (!platform::logicalOf((*row)->get(m_s.flag))) {
                BatchBuild::failTooLarge(**row);
            }
            m_build.keep(std::move(**row));
        }
    }
    return true;
}

}  // namespace

int UpdCCBt(core::Session& session) {
    BatchBuild build(session);
    if (!build.ready() || build.refusedForSentRows()) {
        return -1;
    }
    platform::Ui& ui = session.ui();
    // Must precede the rows: each order stages its own `prime_amt`, and on a payment still shared
    // by several orders the last one would win. A failure here leaves the batch's existing rows in
    // place.
    if (build::unlinkOrders(build, true) == -1) {
        ui.message("Unable to unlink orders successfully.  Process aborted.");
        return -1;
    }
    ui.showWait("Evaluating order records and building the CC Batch file...");
    // Relies on the refusal above having ruled out rows already sent.
    build.deleteUnsentRows();
    WexmoorBuild wexmoor(build);
    const std::vector<build::SelectedOrder> selected = build.selectedOrders(build.settings().flag);
    // Counts all of `srchtemp`, not just the selected orders, to match the record numbers shown in
    // the note.
    const int64_t count = build.selectionCount();
    bool stopped = false;
    build::forEachSelectedOrder(build, selected, [&](const build::SelectedOrder& order) {
        build::showAdding(build, order, count);
        // Returning false still commits the current chunk: a stop at order 250 keeps the rows
        // built for the 249 before it.
        stopped = !wexmoor.buildOrder(order.ordernum);
        return !stopped;
    });
    ui.clearWait();
    if (stopped) {
        return -1;
    }
    // Also reached with an empty selection, when the loop did nothing.
    ui.message(" CC Batch table updated. ");
    return 0;
}

}  // namespace quorvane::card_batches::wexmoor
