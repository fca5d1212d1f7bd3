/*
 * Creates payment records for orders that have none and ties the two together by payment number.
 * One routine handles a single order: it draws a number, builds the record in memory, then writes
 * the payment and the stamps on the order in one transaction. Another walks the listed orders,
 * collects their unpaid back orders and calls the first for each. Both read through tables opened
 * under aliases of their own, apart from the session's open areas. A small helper at the end
 * passes the select command to the refund reason list.
 */
#include "payments/payment_records.h"

#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_dialogs/refund_reasons.h"
#include "order_entry/order_state.h"
#include "payments/payment_helpers.h"
#include "payments/payment_save_steps.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::payments {

using core::Session;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

using Changes = std::vector<std::pair<std::string, Value>>;

/// The card of a new payment for an order: the parent's card, method and security code
/// (their stored forms, as kept) for a refund or back order under `datacfg.useordercc`,
/// else every column empty. The fields are those of `orders`.
Changes cardForNewPayment(Session& session, const Record& order) {
    // The blanks are more than placeholders: the caller writes this list to the order as well, so
    // each early return below clears the order's method and card fields.
    Changes card;
    card.emplace_back("mop", Value(""));
    card.emplace_back("cardtype", Value(""));
    for (const CardColumn& column : kCardColumns) {
        card.emplace_back(std::string(column.order), Value(""));
    }
    const std::string type = platform::rtrim(platform::textOf(order.get("odr_type")));
    if ((type != "R" && type != "B") || !settingFlag(session, "datacfg", "useordercc")) {
        return card;
    }
    core::ApartTable parents = core::dataSetApart(session, "orders", "_parent", "ordernum");
    if (parents == nullptr || !parents->seek(order.get("backodrnum"), SeekMode::Exact)) {
        return card;
    }
    // The names are columns of `orders`, so the same name reads the parent's value here and later
    // receives it on the new payment's order.
    for (auto& [field, value] : card) {
        value = parents->get(field);
    }
    return card;
}

/// The row of `COrdsTmp` that holds an order; 0 when it has none.
int64_t workRowOf(Table& work, int64_t ordernum) {
    platform::KeptPlace place(work);
    if (!work.setOrder("ordernum") || !work.seek(Value(ordernum), SeekMode::Exact)) {
        return 0;
    }
    // The number is taken before `place` goes out of scope, so the caller gets the row found and
    // not the row the table stood on earlier.
    return work.recno();
}

}  // namespace

bool Create_Payment_Record(Session& session, int64_t ordernum, bool stampWorkTable) {
    core::ApartTable orders = core::dataSetApart(session, "orders", "_cpr", "ordernum");
    if (orders == nullptr || !orders->seek(Value(ordernum), SeekMode::Exact)) {
        session.ui().message("Unable to locate order # " + std::to_string(ordernum) +
                             " in the ORDERS table.");
        return false;
    }
    core::ApartTable payments = core::dataSetApart(session, "payments", "_cpr");
    // A number is drawn only once `payments` is open. A failed open and a failed draw both give -1
    // and end in the same message.
    const int64_t paynum = payments == nullptr ? -1 : core::GetRecNo(session, "payments", "paynum");
    if (paynum == -1) {
        session.ui().message(std::string(kNoUniquePaynumText));
        return false;
    }
    // A copy, so the amounts and the type used below do not depend on where `orders` stands later.
    const Record order = orders->record();
    const Changes card = cardForNewPayment(session, order);

    Record payment(payments->schema());
    payment.set("paynum", Value(paynum));
    payment.set("prime_amt", order.get("odr_total"));
    payment.set("collected", order.get("odr_total"));
    // One list serves both the order and its work row, so the two receive the same number and
    // card.
    Changes stamps = {{"paynum", Value(paynum)}};
    for (const auto& [field, value] : card) {
        stamps.emplace_back(field, value);
        // The method and the card type have other names in `payments`, so they are paired by hand;
        // the remaining card columns are paired through `kCardColumns` below.
        if (field == "mop") {
            payment.set("paymop", value);
        } else if (field == "cardtype") {
            payment.set("paycctype", value);
        }
    }
    for (const CardColumn& column : kCardColumns) {
        for (const auto& [field, value] : card) {
            // A card column without a counterpart in `payments` is passed over here, but it still
            // goes to the order through `stamps`.
            if (field == column.order && payment.has(column.payment)) {
                payment.set(column.payment, value);
            }
        }
    }

    Table* work = stampWorkTable ? session.area(order_entry::kOrdersWorkTable) : nullptr;
    // The work row and the cursor's present position are found before the transaction, because the
    // write moves the cursor to that row.
    const int64_t workRow = work != nullptr ? workRowOf(*work, ordernum) : 0;
    const Table::Position workAt = work != nullptr ? work->position() : Table::Position{};
    // The payment and the stamps that point at it land together or not at all.
    const bool written = platform::unlessRecordLocked([&] {
        // The transaction is local to the callback, so leaving before `commit()` ends it
        // uncommitted.
        platform::Transaction transaction(orders->database().connection());
        (void)payments->append(payment);
        orders->replace(stamps);
        if (workRow != 0) {
            (void)work->go(workRow);
            // The work table need not have each column of `orders`, so the stamps are cut down to
            // the fields it has.
            Changes workStamps;
            for (const auto& [field, value] : stamps) {
                if (work->schema().field(field) != nullptr) {
                    workStamps.emplace_back(field, value);
                }
            }
            work->replace(workStamps);
        }
        transaction.commit();
    });
    // Done whether or not the write went through, since the callback may already have moved the
    // cursor.
    if (work != nullptr) {
        work->restore(workAt);
    }
    // The write went through a separate table, so an open `orders` area on the same row is
    // reloaded to show the new number and card.
    if (Table* open = session.area("orders"); open != nullptr && open->recno() == orders->recno()) {
        open->refresh();
    }
    if (!written) {
        session.ui().message(orderInUseText(ordernum));
        return false;
    }
    return true;
}

void Auto_Add_Payment_Records(PaymentValues& values) {
    Session& session = values.session();
    if (!settingFlag(session, "datacfg", "autocrpyrc")) {
        return;
    }
    std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_aapr", "ordernum");
    std::unique_ptr<Table> backOrders =
        core::openDataSetApart(session, "orders", "_aaprbo", "backodrnum");
    std::unique_ptr<Table> payments =
        core::openDataSetApart(session, "payments", "_aapr", "paynum");
    if (orders == nullptr || backOrders == nullptr || payments == nullptr) {
        return;
    }
    // The numbers are gathered first and the payments made afterwards, so the walk over the back
    // orders is not disturbed by new stamps on `paynum`.
    std::vector<int64_t> unpaid;
    Table& listed = paymentOrders(session);
    platform::KeptPlace place(listed);
    (void)listed.setOrder("");
    for (listed.goTop(); !listed.eof(); listed.skip()) {
        // Only included orders of type "S" can lead to their back orders; the other rows are
        // passed over.
        if (!isIncluded(listed.get("incl")) ||
            platform::rtrim(platform::textOf(listed.get("odr_type"))) != "S") {
            continue;
        }
        const Value ordernum = listed.get("ordernum");
        if (!orders->seek(ordernum, SeekMode::Exact) ||
            platform::rtrim(platform::textOf(orders->get("mop"))) != kCardMethodKey) {
            continue;
        }
        const int64_t paynum = platform::integerOf(orders->get("paynum"));
        // The order itself must already have a payment that exists in `payments` and whose
        // `payothmop` is blank; otherwise its back orders are left alone.
        if (paynum == 0 || !payments->seek(Value(paynum), SeekMode::Exact) ||
            !platform::alltrim(platform::textOf(payments->get("payothmop"))).empty()) {
            continue;
        }
        // Rows with the same `backodrnum` are adjacent in this order. If order 500 has back orders
        // 501 with `paynum` 0, 502 with `paynum` 77 and 503 with status "D", only 501 is
        // collected.
        for (bool found = backOrders->seek(ordernum, SeekMode::Exact);
             found && !backOrders->eof() && backOrders->get("backodrnum") == ordernum;
             backOrders->skip()) {
            if (platform::rtrim(platform::textOf(backOrders->get("odr_status"))) != "D" &&
                platform::integerOf(backOrders->get("paynum")) == 0) {
                unpaid.push_back(platform::integerOf(backOrders->get("ordernum")));
            }
        }
    }
    // Each back order on its own: one that fails leaves the others to be paid.
    for (int64_t ordernum : unpaid) {
        (void)Create_Payment_Record(session, ordernum, true);
    }
}

void Select_Highlighted_Refund_Reason(Session& session) {
    // A null list means there is nothing to select from, and the call then does nothing.
    if (order_dialogs::RefundReasonList* list = order_dialogs::openRefundReasonList(session)) {
        list->select_reason();
    }
}

}  // namespace quorvane::payments
