/*
 * Carries out the payment screen's Save, Cancel and Process, and the holds and clean-up that
 * follow from them. Process goes through its refusals and questions first; a payment by another
 * method is then marked and saved, while a card payment is checked, saved and handed to the
 * configured card program. Progress is shared through the payment values, whose exit flag tells
 * the screen to close. The hold and clean-up routines change the stored orders and the session's
 * work rows alike, so that both show the same state.
 */
#include "payments/payment_commands.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/order_state.h"
#include "payments/card_exchange.h"
#include "payments/card_helpers.h"
#include "payments/payment_leaving.h"
#include "payments/payment_save.h"
#include "payments/payment_screen.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::payments {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

/// "$1,234.56": the amount's magnitude with a floating dollar sign, thousands and cents.
std::string dollars(Decimal amount) {
    // The sign is dropped because the questions that show the amount already say over or under:
    // -12.50 is shown as 12.50.
    return "$" + thousandsText(amount < Decimal() ? Decimal() - amount : amount);
}

// A lone slash counts as empty: it is the separator of an MM/YY entry without its digits.
bool noExpiry(std::string_view exp) {
    return platform::alltrim(exp).empty() || platform::alltrim(exp) == "/";
}

// Writes to the row the table stands on. The old history loses its trailing blanks first, so the
// new entry follows directly after a carriage return, and earlier entries are kept.
void appendHistory(Table& table, std::string_view reason, const std::string& stamp) {
    std::string history = platform::rtrim(platform::textOf(table.get("odrstatus")));
    history += "\r" + std::string(reason) + "    " + stamp;
    table.replace({{"pending", Value(true)},
                   {"holdreason", Value(std::string(reason))},
                   {"odrstatus", Value(history)}});
}

bool heldKind(const platform::Record& row) {
    const std::string type = platform::rtrim(platform::textOf(row.get("odr_type")));
    const std::string status = platform::rtrim(platform::textOf(row.get("odr_status")));
    return type != "E" && status != "D";
}

}  // namespace

void SaveAndExit(PaymentScreen& screen) {
    saveAndExitWith(screen.values(), &SavePayments, ZeroValueTest::CurrentOrder);
}

void ExitScreen(PaymentScreen& screen) {
    exitScreen(screen.values());
}

int ProcessPayments(PaymentScreen& screen) {
    PaymentValues& values = screen.values();
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    order_entry::OrderState& order = values.order();
    // Cleared first, so that a return on the way leaves the screen open unless a later step sets
    // the flag again.
    values.exitForm = false;
    if (order.flag("pending")) {
        ui.message(std::string(kPendingOrderText));
        return -1;
    }
    if (order.flag("archived")) {
        ui.timedNotice(std::string(kArchivedOrderNotice), std::chrono::seconds(5));
        // Unlike a pending order, which the user can release and try again, an archived one closes
        // the screen and returns 0.
        values.exitForm = true;
        return 0;
    }
    const Decimal net = values.number("paymentnet");
    if (!markAuthorizedAnyway(ui, net, dollars(net))) {
        return -1;
    }
    if (!core::CheckPrivLevel(session, 5)) {
        return -1;
    }
    const platform::Date today = session.clock().today();
    if (values.text("tmpmop") != kCardMethodName) {
        // Answering No skips the marks only; the payment is saved either way.
        if (ui.yesno(std::string(kMarkProcessedQuestion))) {
            values.set("processedchk", Value(true));
            values.set("authorized", Value(true));
            values.set("payprocdt", Value(today));
            // The account method is marked settled in the same step, with today as both dates.
            if (screen.methods().methodKey(values.text("tmpmop")) == kAccountMethodKey) {
                values.set("settlechk", Value(true));
                values.set("settled", Value(true));
                values.set("paysettldt", Value(today));
            }
        }
        // The screen closes only after a save that returned 0; otherwise the entries stay in view.
        if (SavePayments(values) == 0) {
            values.exitForm = true;
        }
        return 0;
    }
    if (values.text("cardnum").empty()) {
        ui.message(std::string(kNoCardNumberText));
        values.focus = "cardnum";
        return 0;
    }
    if (noExpiry(values.text("exp"))) {
        ui.message(std::string(kNoCardExpiryText));
        values.focus = "exp";
        return 0;
    }
    if (values.number("collected") == Decimal()) {
        ui.message(std::string(kZeroTotalText));
        return 0;
    }
    if (!Send2ICV(values)) {
        return 0;
    }
    // The save comes before either card program is run, so a payment that could not be stored is
    // not charged from here.
    if (SavePayments(values) != 0) {
        return 0;
    }
    // Trimmed and upper-cased, so " pc charge " selects PC Charge as well. An empty setting or any
    // other text leads to ICVerify further down.
    const std::string processor =
        platform::upper(platform::alltrim(config::rowText(session, "datacfg", "ccprocess")));
    if (processor == "PC CHARGE") {
        if (!ProcessCC_PCCharge(values)) {
            return 0;
        }
        // These marks are set after the first save, so the second save below is the one that can
        // carry them to the stored rows.
        values.set("processedchk", Value(true));
        values.set("authorized", Value(true));
        order.set("processed", Value(true));
        if (values.flag("settlement")) {
            values.set("paysettldt", Value(today));
            values.set("settlechk", Value(true));
            values.set("settled", Value(true));
            values.set("icvsettled", Value(true));
            order.set("settled", Value(true));
            // Money counts as collected only on a settlement; an authorisation leaves the amount
            // as it was.
            values.set("collected", values.get("pymttotal"));
            addPendingHistory(session, "PC Charge settled");
        } else {
            addPendingHistory(session, "PC Charge authorized");
        }
        values.set("payprocdt", Value(today));
        values.set("payvalidcc", Value(true));
        (void)SavePayments(values);
        return 0;
    }
    // The answer is interpreted only after an exchange that came to an end. On false there is
    // nothing to record.
    if (ProcessCC_ICV(values)) {
        (void)Check_Address_Verification(values);
    }
    return 0;
}

// A net of 5.00 asks about an overage and -5.00 about missing funds; only an exact zero passes
// without a question.
bool markAuthorizedAnyway(platform::Ui& ui, Decimal net, const std::string& shownNet) {
    if (net > Decimal()) {
        return ui.yesno("There is an overage on this payment record by: " + shownNet +
                        " Mark authorized anyway? ");
    }
    if (net < Decimal()) {
        return ui.yesno("There is not enough funds on this payment. It is under by: " + shownNet +
                        " Mark authorized anyway? ");
    }
    return true;
}

int Place_Orders_On_hold(PaymentValues& values, std::string_view reason) {
    core::Session& session = values.session();
    const int64_t paynum = values.whole("paynum");
    // Orders taken off a payment carry `paynum` 0, so a search for 0 would put unrelated orders on
    // hold.
    if (paynum <= 0) {
        return 0;
    }
    // Taken once, so the stored orders and their work rows get the same time in their history.
    const std::string stamp = historyStamp(session);
    Table& orders = core::storedTable(session, "orders");
    {
        const platform::KeptPlace place(orders);
        const std::string tag = orders.order();
        (void)orders.setOrder("paynum");
        platform::Transaction tx(orders.database().connection());
        // The hold does not touch `paynum`, so rewriting a row leaves its place in this order
        // unchanged and the skip goes on to the next order of the payment.
        for (bool on = orders.seek(Value(paynum), platform::SeekMode::Exact);
             on && !orders.eof() && platform::integerOf(orders.get("paynum")) == paynum;
             orders.skip()) {
            if (heldKind(orders.record())) {
                appendHistory(orders, reason, stamp);
            }
        }
        tx.commit();
        (void)orders.setOrder(tag);
    }
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    const platform::KeptPlace place(work);
    const std::string workTag = work.order();
    if (work.setOrder("paynum")) {
        for (bool on = work.seek(Value(paynum), platform::SeekMode::Exact);
             on && !work.eof() && platform::integerOf(work.get("paynum")) == paynum; work.skip()) {
            if (heldKind(work.record())) {
                appendHistory(work, reason, stamp);
            }
        }
    } else {
        // Without a "paynum" order the rows of one payment may lie anywhere, so the whole work
        // table is read.
        for (work.goTop(); !work.eof(); work.skip()) {
            if (platform::integerOf(work.get("paynum")) == paynum && heldKind(work.record())) {
                appendHistory(work, reason, stamp);
            }
        }
    }
    (void)work.setOrder(workTag);
    return 0;
}

int CheckforNPOrders(PaymentValues& values) {
    core::Session& session = values.session();
    Table& listed = paymentOrders(session);
    // Collected before the questions, so the list is not being walked while the orders are
    // changed.
    std::vector<int64_t> unprocessed;
    for (listed.goTop(); !listed.eof(); listed.skip()) {
        if (!platform::logicalOf(listed.get("processed"))) {
            unprocessed.push_back(platform::integerOf(listed.get("ordernum")));
        }
    }
    if (unprocessed.empty()) {
        return 0;
    }
    session.ui().message(std::string(kUnprocessedOrderText));
    // No leaves the orders attached and the list as it is.
    if (!session.ui().yesno(std::string(kRemoveUnprocessedQuestion))) {
        return 0;
    }
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    Table& orders = core::storedTable(session, "orders");
    const platform::KeptPlace workPlace(work);
    const platform::KeptPlace ordersPlace(orders);
    const std::string workTag = work.order();
    const std::string ordersTag = orders.order();
    (void)work.setOrder("ordernum");
    (void)orders.setOrder("ordernum");
    platform::Transaction tx(orders.database().connection());
    for (int64_t ordernum : unprocessed) {
        // Whether an order is archived is read from its work row; with no such row it is handled
        // as not archived and looked up in `orders`.
        bool archived = false;
        if (work.seek(Value(ordernum), platform::SeekMode::Exact)) {
            // Read while the work table stands on this order, as the test for the stored row below
            // depends on it.
            archived = platform::logicalOf(work.get("archived"));
            work.replace("paynum", Value(int64_t{0}));
        }
        if (!archived && orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            orders.replace("paynum", Value(int64_t{0}));
        }
    }
    tx.commit();
    (void)work.setOrder(workTag);
    (void)orders.setOrder(ordersTag);
    // A work table removes no single row: it is filled again with the rows that stay.
    std::vector<platform::Record> kept;
    // The rows that stay are copied before the table is emptied, since `zap` leaves nothing to
    // copy from.
    for (listed.goTop(); !listed.eof(); listed.skip()) {
        if (platform::logicalOf(listed.get("processed"))) {
            kept.push_back(listed.record());
        }
    }
    if (auto* work = dynamic_cast<platform::WorkTable*>(&listed)) {
        work->zap();
        for (const platform::Record& row : kept) {
            (void)listed.append(row);
        }
    }
    listed.goTop();
    return 0;
}

int ViewDispOnly(PaymentScreen& screen) {
    screen.disableForViewOnly();
    return 0;
}

}  // namespace quorvane::payments
