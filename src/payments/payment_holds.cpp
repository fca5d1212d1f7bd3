/*
 * Puts a payment's orders on hold, detaches unprocessed orders from a processed payment, and runs
 * the save and cancel steps of the payment screens. Order data lives in three places that are
 * changed one by one: the stored `orders` rows, the work table of orders, and the order held in
 * memory by PaymentValues. On save, the screen's own save function runs first, and the hold rules
 * are applied only after it returns 0. The exit flag is set last, so a refused or unsaved attempt
 * leaves it as it was.
 */
#include "payments/payment_holds.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/session.h"
#include "config/settings.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

namespace quorvane::payments {

using platform::Table;
using platform::Value;

namespace {

// Both codes are compared as one-character strings after trailing blanks are trimmed, so a
// blank-padded field still matches.
bool holdable(const platform::Record& row) {
    const std::string type = platform::rtrim(platform::textOf(row.get("odr_type")));
    const std::string status = platform::rtrim(platform::textOf(row.get("odr_status")));
    return type != std::string(1, order_entry::kEmptyParent) &&
           status != std::string(1, order_entry::kCancelled);
}

std::vector<std::pair<std::string, Value>> holdFields(const platform::Record& row,
                                                      std::string_view reason,
                                                      const std::string& stamp) {
    // The reason is appended, never substituted: "A" becomes "A", a carriage return, the reason,
    // four spaces and the stamp. An empty history therefore starts with the carriage return, and a
    // second hold adds a second entry while `holdreason` keeps just the latest.
    const std::string history = platform::textOf(row.get("odrstatus")) + "\r" +
                                std::string(reason) + "    " + stamp;
    return {{"pending", Value(true)},
            {"holdreason", Value(std::string(reason))},
            {"odrstatus", Value(history)}};
}

}  // namespace

int Place_Orders_On_hold(PaymentValues& values, std::string_view reason) {
    core::Session& session = values.session();
    const int64_t paynum = values.whole("paynum");
    // Orders taken off a payment carry `paynum` 0, so going on with 0 would put those unrelated
    // orders on hold.
    if (paynum <= 0) {
        return 0;
    }
    // Taken once, so the stored rows and the work rows get the same stamp.
    const std::string stamp = historyStamp(session);
    const std::string selected = session.selected();
    if (Table* orders = core::openedTable(session, "orders", session.dataSet.datadir)) {
        platform::KeptPlace place(*orders);
        if (orders->setOrder("paynum")) {
            platform::Transaction transaction(orders->database().connection());
            // With the `paynum` order active, matching rows are adjacent and the loop can stop at
            // the first different number. The replaced fields do not include `paynum`, so a row
            // keeps its place in that order during the walk.
            for (bool more = orders->seek(Value(paynum), platform::SeekMode::Exact);
                 more && !orders->eof() && platform::integerOf(orders->get("paynum")) == paynum;
                 orders->skip()) {
                if (holdable(orders->record())) {
                    orders->replace(holdFields(orders->record(), reason, stamp));
                }
            }
            transaction.commit();
        }
    }
    Table& listed = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    {
        platform::KeptPlace place(listed);
        // The work table is scanned in full, outside the transaction, and even when `orders` could
        // not be opened.
        for (listed.goTop(); !listed.eof(); listed.skip()) {
            if (platform::integerOf(listed.get("paynum")) == paynum && holdable(listed.record())) {
                listed.replace(holdFields(listed.record(), reason, stamp));
            }
        }
    }
    session.select(selected);
    return 0;
}

int CheckforNPOrders(PaymentValues& values) {
    core::Session& session = values.session();
    Table& list = paymentOrders(session);
    bool unprocessed = false;
    for (list.goTop(); !list.eof(); list.skip()) {
        if (!platform::logicalOf(list.get("processed"))) {
            unprocessed = true;
            break;
        }
    }
    if (!unprocessed) {
        list.goTop();
        return 0;
    }
    session.ui().message(std::string(kUnprocessedOrderFoundText));
    if (!session.ui().yesno(std::string(kRemoveUnprocessedQuestion))) {
        list.goTop();
        return 0;
    }
    const std::string selected = session.selected();
    Table& cordsTmp = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    Table* orders = core::openedTable(session, "orders", session.dataSet.datadir);
    std::vector<int64_t> taken;
    std::vector<platform::Record> kept;
    // Starts again from the top because the first pass stopped at the first unprocessed order;
    // this one sorts every row into kept or taken.
    for (list.goTop(); !list.eof(); list.skip()) {
        if (platform::logicalOf(list.get("processed"))) {
            kept.push_back(list.record());
        } else {
            taken.push_back(platform::integerOf(list.get("ordernum")));
        }
    }
    // The list is a work table, which keeps no deleted rows: it is filled again without
    // the orders taken off.
    if (auto* work = dynamic_cast<platform::WorkTable*>(&list)) {
        // Both vectors must be filled before this point, since the rows are gone from the list
        // afterwards.
        work->zap();
        list.appendAll(kept);
    }
    {
        platform::KeptPlace place(cordsTmp);
        for (const int64_t ordernum : taken) {
            // Reset for each order, so one with no row in the work table counts as not archived
            // and is cleared in `orders` too.
            bool archived = false;
            for (cordsTmp.goTop(); !cordsTmp.eof(); cordsTmp.skip()) {
                if (platform::integerOf(cordsTmp.get("ordernum")) == ordernum) {
                    archived = platform::logicalOf(cordsTmp.get("archived"));
                    cordsTmp.replace("paynum", Value(int64_t{0}));
                }
            }
            if (!archived && orders != nullptr) {
                platform::KeptPlace ordersPlace(*orders);
                if (orders->setOrder("ordernum") &&
                    orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
                    orders->replace("paynum", Value(int64_t{0}));
                }
            }
        }
    }
    // The order screen goes on from its current order.
    if (orders != nullptr && !values.order().flag("archived")) {
        if (orders->setOrder("ordernum")) {
            (void)orders->seek(Value(values.order().whole("ordernum")), platform::SeekMode::Exact);
        }
    }
    list.goTop();
    session.select(selected);
    return 0;
}

}  // namespace quorvane::payments

namespace quorvane::payments {

void saveAndExitWith(PaymentValues& values, PaymentSave save) {
    core::Session& session = values.session();
    order_entry::OrderState& order = values.order();
    // Read before the save runs, so the check-order rule below goes by the mode the screen had
    // when the command was given.
    const bool wasNew = values.text("aemode") != "EDIT";
    if (values.text("tmpmop").empty() || values.text("tmpmop") == kNoMethod) {
        session.ui().message(std::string(kSelectPaymentTypeText));
        return;
    }
    if (!session.ui().yesno(std::string(kCommitPaymentQuestion))) {
        return;
    }
    if (save(values) != 0) {
        return;
    }
    // The zero-value test reads the `orders` row the save left current (the main order),
    // the memory copy when there is none.
    std::string type(1, order.code("odr_type"));
    if (Table* orders = session.area("orders"); orders != nullptr && !orders->eof()) {
        type = platform::rtrim(platform::textOf(orders->get("odr_type")));
    }
    const bool zeroValue = type == std::string(1, order_entry::kZeroValueOrder);
    // Either method field is enough to count as payment by check.
    const bool byCheck = values.text("mop") == kCheckMethodKey ||
                         values.text("payothmop") == kCheckMethodKey;
    if (wasNew && config::rowLogical(session, "datacfg", "pend_chks") && byCheck &&
        !order.flag("processed") && !zeroValue) {
        (void)Place_Orders_On_hold(values, kCheckOrderHoldReason);
        // Place_Orders_On_hold writes only to the tables, so the order in memory has to be given
        // the same hold here.
        order.set("pending", Value(true));
        order.set("holdcode", Value(std::string(kCheckOrderHoldCode)));
        order.set("holdreason", Value(std::string(kCheckOrderHoldReason)));
    }
    const platform::Decimal limit =
        platform::decimalOf(config::rowValue(session, "datacfg", "pymt_umax"));
    // A limit of 0 turns this rule off. With a limit of 50, a net payment of 49.99 is held and one
    // of exactly 50 is not. Unlike the check rule, it also applies to edited payments and
    // processed orders.
    if (limit != platform::Decimal() && values.number("paymentnet") < limit && !zeroValue) {
        (void)Place_Orders_On_hold(values, kUnderFundedHoldReason);
        // When both rules apply, this reason replaces the check reason in memory, while the hold
        // code set above stays.
        order.set("pending", Value(true));
        order.set("holdreason", Value(std::string(kUnderFundedHoldReason)));
    }
    values.exitForm = true;
}

void exitScreen(PaymentValues& values) {
    // Answering no clears the flag, so the screen stays open; nothing is written or undone here.
    values.exitForm = values.session().ui().yesno(std::string(kLoseChangesQuestion));
}

}  // namespace quorvane::payments
