/*
 * Gives the standard payment screen its ICVerify exchange and the recording of the answer, and
 * lowers a catalog's back-order counters for an order. The first two are thin wrappers that run
 * the shared routines with `IcvScreen::Standard`; the recording is meant to follow an exchange
 * that returned true. The counter update reads the order's items through table handles of its own,
 * collects the changes in memory and then writes them in one transaction.
 */
#include "payments/card_exchange.h"

#include <memory>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "order_entry/order_state.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "printing/order_procedures.h"

namespace quorvane::payments {

using platform::Decimal;
using platform::Table;
using platform::Value;

bool ProcessCC_ICV(PaymentValues& values) {
    return runIcvExchange(values, IcvScreen::Standard);
}

int Check_Address_Verification(PaymentValues& values) {
    return recordIcvAnswer(values, IcvScreen::Standard);
}

// Works on the order the payment's order list stands on, so the caller must place that list first.
// At its end, or when a table cannot be opened, nothing changes and the result is still 0.
int UpdateBKCounts(PaymentValues& values) {
    core::Session& session = values.session();
    Table& list = paymentOrders(session);
    if (list.eof()) {
        return 0;
    }
    const int64_t ordernum = platform::integerOf(list.get("ordernum"));
    // The catalog is the current order's, as its work row holds it.
    const int64_t current = values.order().whole("ordernum");
    // Stays in force when no work row carries the current order number.
    int64_t catnum = values.order().whole("catnum");
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    const platform::Table::Position at = work.position();
    for (work.goTop(); !work.eof(); work.skip()) {
        if (platform::integerOf(work.get("ordernum")) == current) {
            catnum = platform::integerOf(work.get("catnum"));
            break;
        }
    }
    work.restore(at);

    // Tables of their own, so the session's tables keep their order and row.
    std::unique_ptr<Table> items =
        core::openDataSetApart(session, "items", "_bkcounts", "ordernum");
    std::unique_ptr<Table> catgskus =
        core::openDataSetApart(session, "catgskus", "_bkcounts", "catnumitem");
    if (items == nullptr || catgskus == nullptr) {
        return 0;
    }
    struct Change {
        int64_t recno;
        Decimal quantity;
        Decimal amount;
    };
    std::vector<Change> changes;
    // Relies on the "ordernum" order: the order's items lie together, so the loop ends at the
    // first other number.
    for (bool found = items->seek(Value(ordernum), platform::SeekMode::Exact);
         found && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
         items->skip()) {
        const std::string root =
            printing::Find_SC_Item_to_Update(session, platform::textOf(items->get("item")));
        if (catgskus->seek(Value(marketing::catalogItemKey(catnum, root)),
                           platform::SeekMode::Exact)) {
            // Magnitudes are kept here and negated below, so a line of -2 pieces lowers the
            // counter by 2 just as a line of 2 does. The record number is kept because the next
            // seek moves `catgskus` away.
            changes.push_back({catgskus->recno(), platform::decimalOf(items->get("quanto")).abs(),
                               platform::decimalOf(items->get("it_total")).abs()});
        }
    }
    if (changes.empty()) {
        return 0;
    }
    platform::Transaction transaction(catgskus->database().connection());
    for (const Change& change : changes) {
        marketing::addToCatalogCounters(*catgskus, change.recno,
                                        {{"q_backordr", Decimal(0) - change.quantity},
                                         {"s_backordr", Decimal(0) - change.amount}});
    }
    transaction.commit();
    return 0;
}

}  // namespace quorvane::payments
