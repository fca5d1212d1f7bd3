/*
 * Handles refunds owed on overpaid orders in three steps: list the orders whose payment is due a
 * refund, mark the chosen payments as refunded, and gather the payments marked today into a batch.
 * Marking clears `refunddue` and sets `ovpyrefdt` to today, which takes a payment out of the list
 * and into the batch, so the batch has to be built after marking. Each payment is marked in its
 * own transaction together with the memo lines of its orders, so one locked record holds back that
 * payment alone.
 */
#include "receivables/refunds_due.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/memo_lines.h"
#include "core/work_selections.h"
#include "platform/crash_point.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "release/pending_orders.h"

namespace quorvane::receivables {

using platform::FieldDef;
using platform::SeekMode;
using platform::Table;
using platform::TableDef;
using platform::Value;

namespace {

/// The orders chosen under one payment, in list order.
struct PaymentChoice {
    int64_t paynum = 0;
    std::vector<int64_t> ordernums;
};

/// The choices grouped by payment, each payment where its first order comes.
std::vector<PaymentChoice> byPayment(const std::vector<RefundChoice>& choices) {
    // Choices (payment 7, order 101), (8, 102), (7, 103) become 7 with 101 and 103, then 8 with
    // 102. Grouping lets a payment with several orders be locked and marked once. Repeated orders
    // are not removed.
    std::vector<PaymentChoice> payments;
    for (const RefundChoice& choice : choices) {
        auto found = std::find_if(payments.begin(), payments.end(), [&](const PaymentChoice& p) {
            return p.paynum == choice.paynum;
        });
        if (found == payments.end()) {
            payments.push_back({choice.paynum, {}});
            // push_back may move the vector's storage and invalidate `found`, so it is pointed at
            // the new last entry.
            found = payments.end() - 1;
        }
        found->ordernums.push_back(choice.ordernum);
    }
    return payments;
}

/// What marking one payment came to.
enum class PaymentOutcome { Marked, AlreadyMarked, Missing };

}  // namespace

std::string refundMarkedLine(core::Session& session) {
    return "Refund was marked as paid on " + session.clock().today().toMdy() +
           " by User: " + platform::rtrim(session.login.lastid);
}

int64_t selectRefundsDue(core::Session& session) {
    session.closeArea(release::kSrchtemp);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& payments = core::storedTable(session, "payments");

    // The column helper writes its select list for the aliases used in the statement below, "o"
    // for orders and "c" for cust.
    core::CustomerOrderColumns columns = core::customerOrderColumns(cust, orders);
    TableDef def{.name = std::string(release::kSrchtemp), .database = platform::DatabaseKind::Work};
    def.fields = std::move(columns.fields);
    // The extra field comes last because the statement puts its ? after the helper's columns. All
    // rows start with "Yes", that is, chosen.
    def.fields.push_back(FieldDef{"selected", 'C', 3, 0});
    def.tags = {{"selected", "selected"}, {"paynum", "paynum"}, {"ordernum", "ordernum"}};

    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto p = [&payments](std::string_view field) {
        return core::columnOf(payments, "p", field);
    };
    const std::string select = "SELECT " + columns.select + ", ? FROM " + core::sqlSource(orders) +
                               " o JOIN " + core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " + o("custnum") +
                               " JOIN " + core::sqlSource(payments) + " p ON " + p("paynum") +
                               " = " + o("paynum") + " WHERE " + p("refunddue") + " = ? AND " +
                               o("odr_status") + " <> ? ORDER BY o._recno, c._recno, p._recno";
    // The values follow the marks in the text: "Yes" for the selected column, true for refunddue,
    // and "D" for the status to leave out. The work table opens in ordernum order.
    Table& srchtemp = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
        {Value("Yes"), Value(true), Value("D")}, "ordernum");
    return srchtemp.count();
}

RefundsMarked markRefunded(core::Session& session, const std::vector<RefundChoice>& choices) {
    RefundsMarked result;
    Table& orders = core::storedTable(session, "orders");
    Table& payments = core::storedTable(session, "payments");
    // Both places are kept before the orders are switched and the seeks below move the tables.
    const platform::KeptPlace keptOrders(orders);
    const platform::KeptPlace keptPayments(payments);
    (void)orders.setOrder("ordernum");
    (void)payments.setOrder("paynum");
    const platform::Date today = session.clock().today();
    // Made once before the loop, so all orders marked in this call carry the same line.
    const std::string line = refundMarkedLine(session);

    int step = 0;
    for (const PaymentChoice& payment : byPayment(choices)) {
        const std::string point = "mark_refunded.payment" + std::to_string(++step);
        platform::crashPoint(point + ".before");
        PaymentOutcome outcome = PaymentOutcome::Missing;
        int64_t lined = 0;
        const bool written = platform::unlessRecordLocked([&] {
            // Reset inside the body, so the count covers just the attempt it belongs to.
            lined = 0;
            platform::Transaction transaction(payments.database().connection());
            int64_t payRecno = 0;
            if (payments.seek(Value(payment.paynum), SeekMode::Exact)) {
                payRecno = payments.recno();
                // The payment as it stands once no other writer can change it: a refund
                // marked meanwhile (a run that died after its commit, another workstation)
                // is not marked again, and its orders take no second line.
                if (!payments.goLockingRow(payRecno) ||
                    !platform::logicalOf(payments.get("refunddue"))) {
                    outcome = PaymentOutcome::AlreadyMarked;
                    // Nothing has been written yet, so leaving without a commit loses nothing.
                    return;
                }
                outcome = PaymentOutcome::Marked;
            } else {
                // A missing payment does not stop the work: its orders still get their line and
                // are committed. They count in result.orders, while result.payments stays the
                // same.
                outcome = PaymentOutcome::Missing;
            }
            for (int64_t ordernum : payment.ordernums) {
                // The memo as stored under the row's lock, so a line another session
                // appends meanwhile is kept.
                if (!orders.seek(Value(ordernum), SeekMode::Exact) ||
                    !orders.goLockingRow(orders.recno())) {
                    // An order that can't be found or locked by its record number is passed over
                    // and not counted, and the payment is still marked.
                    continue;
                }
                orders.replace("odrstatus",
                               Value(core::appendedLine(orders.get("odrstatus"), line)));
                ++lined;
            }
            // At this point the order lines are written but the payment is not, and nothing is
            // committed. The step number makes the name distinct for each payment.
            platform::crashPoint(point + ".inside");
            // payRecno is still 0 when the seek found no payment, and there is then no record to
            // update.
            if (payRecno != 0) {
                (void)payments.go(payRecno);
                // Both fields change in the same transaction as the order lines. Clearing
                // refunddue is what makes a later run see the payment as already marked and add no
                // second line.
                payments.replace({{"refunddue", Value(false)}, {"ovpyrefdt", Value(today)}});
            }
            transaction.commit();
        });
        if (!written) {
            // A payment held by someone else is reported back by number, and the loop goes on with
            // the next one.
            result.inUse.push_back(payment.paynum);
            continue;
        }
        if (outcome == PaymentOutcome::AlreadyMarked) {
            ++result.alreadyMarked;
            continue;
        }
        result.orders += lined;
        result.payments += outcome == PaymentOutcome::Marked ? 1 : 0;
    }
    return result;
}

// Selects by today's date and not by what the last call marked, so payments marked earlier the
// same day are in the batch as well.
int64_t buildRefundDueBatch(core::Session& session) {
    session.closeArea(kRefundDueBatch);
    Table& payments = core::storedTable(session, "payments");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kRefundDueBatch);
    std::string columns;
    // The select list is made from the batch layout's own fields, so each of them must also exist
    // in payments. The order of both lists is the same by construction.
    for (const FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + core::columnOf(payments, "p", field.name);
    }
    Table& batch = core::selectIntoWorkTable(
        session, std::move(layout),
        "SELECT " + columns + " FROM " + core::sqlSource(payments) + " p WHERE " +
            core::columnOf(payments, "p", "ovpyrefdt") + " = ? ORDER BY " +
            core::columnOf(payments, "p", "paynum") + ", p._recno",
        {Value(session.clock().today())}, "");
    return batch.count();
}

}  // namespace quorvane::receivables
