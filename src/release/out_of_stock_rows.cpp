/*
 * Moves the selected out-of-stock lines into back orders, one transaction per row, and tallies
 * rows processed, in use or settled in the OosRun. backOrderRows locks the customer, then
 * RowWork::backOrder reads line and order again and either puts a back order back whole or finds a
 * target order and moves lines there. After a move the target is totalled first, the source second
 * and the payment handled last, because later steps read what earlier ones stored. Ordinary stops
 * come back as an Outcome, while RunEnd leaves a row from any depth and ends the run.
 */
#include "release/out_of_stock_rows.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "core/next_numbers.h"
#include "core/work_selections.h"
#include "order_dialogs/back_order_warning.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_state.h"
#include "payments/payment_records.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "printing/order_procedures.h"
#include "release/batch_order.h"

namespace quorvane::release {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// Back-order numbers: "1", two digits of sequence, seven of the main order.
constexpr int64_t kBackOrderKind = 1'000'000'000;
// Sub number 2 of main order 1234567 is 1'000'000'000 + 2 × 10'000'000 + 1'234'567 =
// 1'021'234'567. The remainder by this value gives the main order back as long as that has at most
// seven digits.
constexpr int64_t kSubPlace = 10'000'000;
constexpr int kHighestSub = 99;

using Changes = std::vector<std::pair<std::string, Value>>;

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

bool flag(const Record& row, std::string_view field) {
    return platform::logicalOf(row.get(field));
}

Decimal money(const Record& row, std::string_view field) {
    return platform::decimalOf(row.get(field));
}

// Either sign is enough, a ship date or a tracking number. moveShipping uses the same test to pass
// over back orders that can no longer take a charge.
bool shipped(const Record& order) {
    return !order.get("fxshipdate").isEmpty() || !trimmed(order.get("shiptrack")).empty();
}

/// An order whose lines the run may still move, as the collection judged it.
bool stillCandidate(const Record& order) {
    // A back order counts only while released. One that an earlier row put back has lost that
    // flag, so a further row for the same order is skipped here.
    const std::string type = trimmed(order.get("odr_type"));
    return !flag(order, "completed") && !flag(order, "historical") && type != "R" && type != "E" &&
           trimmed(order.get("odr_status")) != "D" && !shipped(order) &&
           !(type == "B" && !flag(order, "released"));
}

/// Ends the run from inside a row: the row's transaction rolls back, then the text is shown.
struct RunEnd {
    std::string text;
};

// Processed is the one outcome that is committed. Skipped leaves no entry in the run's tallies,
// while Settled is kept apart so that the order number can be listed.
enum class Outcome { Processed, Skipped, Settled };

/// The print and pick fields a put-back or emptied order loses, with their empty values.
const Changes& clearedPrintFields() {
    // Clearing `psprtdate` matters beyond the display: reusable turns down a back order that still
    // has one. The list is shared, so backOrder copies it before adding fields of its own.
    static const Changes fields = {
        {"psbatchnum", Value(int64_t{0})},
        {"psbatchseq", Value(int64_t{0})},
        {"psgroup", Value("")},
        {"psprttime", Value("")},
        {"approval", Value("")},
        {"packslpid", Value("")},
        {"psprtdate", Value(platform::Date())},
        {"packslpdt", Value(platform::DateTime())},
        {"processed", Value(false)},
    };
    return fields;
}

// Needs the order as it was before clearing, because warehouseText lists the very print and pick
// values that clearedPrintFields empties. The existing history stays in front, a carriage return
// apart.
std::string withWarehouseText(const Record& order, std::string_view login) {
    return platform::alltrim(platform::textOf(order.get("odrstatus"))) + "\r" +
           warehouseText(order, login);
}

/// One run's tables and what the rows so far have done.
class RowWork {
public:
    RowWork(core::Session& session, int64_t batchno)
        : m_session(session),
          m_batchno(batchno),
          m_orders(core::storedTable(session, "orders")),
          m_items(core::storedTable(session, "items")),
          m_cust(core::storedTable(session, "cust")),
          m_payments(core::storedTable(session, "payments")) {}

    Table& orders() { return m_orders; }
    Table& cust() { return m_cust; }
    Table& items() { return m_items; }

    /// One row inside the caller's transaction.
    Outcome backOrder(const OosRow& row, std::string& notice);

private:
    bool seekOrder(int64_t ordernum);
    /// The order's row read again under its engine lock; false when it is gone.
    bool lockOrder(int64_t ordernum);
    std::vector<int64_t> lineNumbers(int64_t ordernum, bool backOrderedOnly);
    std::vector<int64_t> backOrdersOf(int64_t mainOrder);
    bool reusable(const Record& backOrder) const;
    void totalTarget(order_entry::OrderState& order);
    void moveLine(int64_t itemnum, int64_t target, int64_t selected, int64_t source);
    void recomputeSource(int64_t ordernum, Decimal share, const Record& before);
    void moveShipping(int64_t mainOrder, Decimal shipping);
    void pay(int64_t source, int64_t target);

    core::Session& m_session;
    // Stamped into `it_batchno` of the lines this run flags or moves.
    int64_t m_batchno;
    Table& m_orders;
    Table& m_items;
    Table& m_cust;
    Table& m_payments;

public:
    /// Lines moved by earlier rows of this run, under their old numbers.
    std::set<int64_t> moved;
};

bool RowWork::seekOrder(int64_t ordernum) {
    (void)m_orders.setOrder("ordernum");
    return m_orders.seek(Value(ordernum), platform::SeekMode::Exact);
}

// On success `m_orders` stands on the locked row, which is the row the callers then read and
// replace.
bool RowWork::lockOrder(int64_t ordernum) {
    return seekOrder(ordernum) && m_orders.goLockingRow(m_orders.recno());
}

// Collects the numbers before anything is changed, since moving a line deletes its row and would
// disturb a walk along this index. It leaves `m_items` ordered by `ordernum`, so callers set
// `itemnum` again before they seek a line.
std::vector<int64_t> RowWork::lineNumbers(int64_t ordernum, bool backOrderedOnly) {
    std::vector<int64_t> numbers;
    (void)m_items.setOrder("ordernum");
    for (bool found = m_items.seek(Value(ordernum), platform::SeekMode::Exact);
         found && !m_items.eof() && platform::integerOf(m_items.get("ordernum")) == ordernum;
         m_items.skip()) {
        if (!backOrderedOnly || flag(m_items.record(), "backorderd")) {
            numbers.push_back(platform::integerOf(m_items.get("itemnum")));
        }
    }
    return numbers;
}

std::vector<int64_t> RowWork::backOrdersOf(int64_t mainOrder) {
    // The range covers sub numbers 1 to 99 and the remainder picks the main order: for 1234567 it
    // runs from 1'011'234'567 to 1'991'234'567, and 1'021'234'567 % 10'000'000 = 1234567 matches.
    // Ascending order lets callers take the lowest suitable back order first.
    platform::Connection& connection = m_orders.database().connection();
    const std::string number = core::columnOf(m_orders, "o", "ordernum");
    platform::Statement& read = connection.cached(
        "SELECT " + number + " FROM " + core::sqlSource(m_orders) + " o WHERE " + number +
        " >= ? AND " + number + " <= ? AND " + number + " % ? = ? ORDER BY " + number);
    read.reset();
    read.bind(1, Value(kBackOrderKind + kSubPlace + mainOrder));
    read.bind(2, Value(kBackOrderKind + kHighestSub * kSubPlace + mainOrder));
    read.bind(3, Value(kSubPlace));
    read.bind(4, Value(mainOrder));
    std::vector<int64_t> numbers;
    while (read.step()) {
        numbers.push_back(read.columnInt(0));
    }
    // The statement is cached and used again for other orders, so it is not left open on this
    // result.
    read.reset();
    return numbers;
}

// Stricter than stillCandidate: a released or printed back order may still give lines away, but it
// cannot receive any.
bool RowWork::reusable(const Record& backOrder) const {
    // Cancelled and settled back orders would take lines their totals can no longer carry.
    return !flag(backOrder, "released") && trimmed(backOrder.get("shiptrack")).empty() &&
           backOrder.get("fxshipdate").isEmpty() && backOrder.get("psprtdate").isEmpty() &&
           trimmed(backOrder.get("odr_status")) != "D" && !orderSettled(backOrder);
}

/// The batch totals of a back order that received lines; its shipping is kept as it stands
/// (`noshpcost` holds it for the duration), its line totals stay as moved.
void RowWork::totalTarget(order_entry::OrderState& order) {
    const Value noshpcost = order.get("noshpcost");
    order.set("noshpcost", Value(true));
    totalBatchOrder(m_session, order, true);
    order.set("noshpcost", noshpcost);
}

// Gives the line a new number under the target order by appending a changed copy and deleting the
// old row. `selected` and `source` serve only the error text.
void RowWork::moveLine(int64_t itemnum, int64_t target, int64_t selected, int64_t source) {
    // The new number first: a line is never deleted before it has one.
    const int64_t newItemnum = core::GetRecNo(m_session, "items", "itemnum");
    // Throwing here also undoes the lines this row has already moved, since they share one
    // transaction.
    if (newItemnum == -1) {
        throw RunEnd{std::string(kOosNoItemnum)};
    }
    (void)m_items.setOrder("itemnum");
    if (!m_items.seek(Value(itemnum), platform::SeekMode::Exact)) {
        throw RunEnd{"ERROR OOS-7:  Unable to locate ITEMNUM " + std::to_string(selected) +
                     " in the ITEMS table for Order # " + std::to_string(source) +
                     ".  Process Aborted."};
    }
    // A copy, because the row it comes from is deleted before the append. Fields not set here, the
    // line's total among them, travel unchanged.
    Record line = m_items.record();
    line.set("itemnum", Value(newItemnum));
    line.set("ordernum", Value(target));
    line.set("backorderd", Value(true));
    line.set("it_batchno", Value(m_batchno));
    m_items.deleteRecord();
    (void)m_items.append(line);
    // Kept under the old number because that is what a later OosRow still carries.
    moved.insert(itemnum);
}

// Totals the order again after its lines have left, with its discount reduced by the share that
// went along. `before` is the order as read at the start of the row, so discount, shipping and
// pick values come from the state before the move.
void RowWork::recomputeSource(int64_t ordernum, Decimal share, const Record& before) {
    if (!lockOrder(ordernum)) {
        throw RunEnd{"ERROR OOS-9:  Unable to recalculate totals on original order # " +
                     platform::padLeft(std::to_string(ordernum), 10) +
                     " because it was not found.  Process Aborted."};
    }
    Record header = m_orders.record();
    const std::string type = trimmed(header.get("odr_type"));
    order_entry::OrderState order(m_session);
    loadBatchOrder(m_session, order, header, ordernum, m_items, m_cust);
    Table& lines = order_entry::lineTable(m_session);
    // A type B source needs no such case: with a single line it was put back whole, and otherwise
    // it gives up one line of at least two.
    const bool emptied = lines.count() == 0 && (type == "S" || type == "Z");
    order.set("odr_disc", Value(money(before, "odr_disc") - share));
    totalBatchOrder(m_session, order, true);

    // The batch totals go in first so that the values for an emptied order can replace them.
    // `shipping` becomes zero there, and `odr_total` is rebuilt from subtotal and tax alone.
    writeBatchTotals(order, header);
    if (emptied) {
        header.set("odrstatus", Value(withWarehouseText(before, m_session.login.lastid)));
        for (const auto& [field, value] : clearedPrintFields()) {
            header.set(field, value);
        }
        header.set("odr_type", Value("E"));
        header.set("odr_status", Value("E"));
        header.set("released", Value(false));
        header.set("pending", Value(false));
        header.set("shipping", Value(Decimal()));
        header.set("odr_total", Value((money(header, "subtotal") + money(header, "tax")).round(2)));
    }
    // Has to come before moveShipping, which seeks other orders and takes `m_orders` off this row.
    m_orders.gather(header);
    storeLineTotals(m_session, m_items);
    if (emptied) {
        moveShipping(order_entry::mainOrderOf(ordernum), money(before, "shipping"));
    }
}

// Hands the emptied order's shipping charge to the lowest-numbered back order that has not shipped
// and is neither settled nor in status D, then stops. When none qualifies, no order receives it. A
// target created by the current row is already stored and can be found here.
void RowWork::moveShipping(int64_t mainOrder, Decimal shipping) {
    for (int64_t number : backOrdersOf(mainOrder)) {
        if (!lockOrder(number)) {
            continue;
        }
        const Record& backOrder = m_orders.record();
        if (shipped(backOrder) || trimmed(backOrder.get("odr_status")) == "D" ||
            orderSettled(backOrder)) {
            continue;
        }
        m_orders.replace(
            {{"shipping", Value(shipping)},
             {"odr_total",
              Value(
                  (money(backOrder, "subtotal") + money(backOrder, "tax") + shipping).round(2))}});
        return;
    }
}

// Sees to the payment of the order that now holds the lines. It acts only when the main order's
// own payment has `paymop` "R" and an empty `payothmop`; otherwise the payments stay as they are.
// The target's payment is adjusted if still untouched, and in other cases a further record is
// created.
void RowWork::pay(int64_t source, int64_t target) {
    if (!seekOrder(order_entry::mainOrderOf(source))) {
        return;
    }
    const int64_t mainPaynum = platform::integerOf(m_orders.get("paynum"));
    (void)m_payments.setOrder("paynum");
    if (mainPaynum <= 0 || !m_payments.seek(Value(mainPaynum), platform::SeekMode::Exact) ||
        trimmed(m_payments.get("paymop")) != "R" || !trimmed(m_payments.get("payothmop")).empty()) {
        return;
    }
    if (!lockOrder(target)) {
        return;
    }
    // Read from the stored order, so the totals must have been written before, including any
    // shipping that moveShipping handed over.
    const Value total = m_orders.get("odr_total");
    const int64_t paynum = platform::integerOf(m_orders.get("paynum"));
    if (paynum > 0 && m_payments.seek(Value(paynum), platform::SeekMode::Exact)) {
        const Record& payment = m_payments.record();
        // A payment nobody has sent or settled yet follows the back order's total.
        if (payment.get("payprocdt").isEmpty() && payment.get("paysettldt").isEmpty() &&
            trimmed(payment.get("payapprov")).empty() && !flag(payment, "process_1") &&
            !flag(payment, "settled_1") && !flag(payment, "icvsettled")) {
            m_payments.replace({{"prime_amt", total}, {"collected", total}});
            return;
        }
    }
    (void)payments::Create_Payment_Record(m_session, target, false);
}

Outcome RowWork::backOrder(const OosRow& row, std::string& notice) {
    (void)m_items.setOrder("itemnum");
    if (!m_items.seek(Value(row.itemnum), platform::SeekMode::Exact) ||
        platform::integerOf(m_items.get("ordernum")) != row.ordernum) {
        // An earlier row of the same order took the line along (a ship-complete order).
        if (moved.count(row.itemnum) != 0) {
            // The line was deleted under this number and lives on under a new one, so the work for
            // this row is already done.
            return Outcome::Skipped;
        }
        throw RunEnd{"ERROR OOS-6:  Unable to locate ITEMNUM " + std::to_string(row.itemnum) +
                     " in the ITEMS table for Order # " + std::to_string(row.ordernum) +
                     ".  Process Aborted."};
    }
    if (!lockOrder(row.ordernum)) {
        throw RunEnd{"ERROR OOS-9:  Unable to recalculate totals on original order # " +
                     platform::padLeft(std::to_string(row.ordernum), 10) +
                     " because it was not found.  Process Aborted."};
    }
    // A copy rather than a reference: later seeks move `m_orders`, and the discount share and the
    // new order need the values from before the change.
    const Record source = m_orders.record();
    // Tested ahead of stillCandidate so that a settled order is reported as such instead of being
    // skipped silently.
    if (orderSettled(source)) {
        return Outcome::Settled;
    }
    if (!stillCandidate(source)) {
        return Outcome::Skipped;
    }
    const std::string type = trimmed(source.get("odr_type"));
    const bool shipComplete = flag(source, "shpcmplt");
    // Counts all lines of the order, flagged or not, because the question is whether anything
    // would stay behind.
    const int64_t lineCount = static_cast<int64_t>(lineNumbers(row.ordernum, false).size());
    const auto markLine = [&] {
        (void)m_items.setOrder("itemnum");
        if (m_items.seek(Value(row.itemnum), platform::SeekMode::Exact)) {
            m_items.replace({{"backorderd", Value(true)}, {"it_batchno", Value(m_batchno)}});
        }
    };

    // Such a back order would be emptied by a move, so it stays in place under its own number: it
    // loses its release and its print fields, and its line is flagged.
    if (type == "B" && (shipComplete || lineCount == 1)) {
        if (!lockOrder(row.ordernum)) {
            throw RunEnd{"ERROR OOS-5:  Unable to locate order # " + std::to_string(row.ordernum) +
                         " in the ORDERS table.  Released flag was not set to .F.  Process "
                         "Aborted."};
        }
        Changes changes = clearedPrintFields();
        changes.emplace_back("released", Value(false));
        // The text is composed before the replace below, while the row still holds the pick values
        // it quotes.
        changes.emplace_back("odrstatus",
                             Value(withWarehouseText(m_orders.record(), m_session.login.lastid)));
        m_orders.replace(changes);
        markLine();
        printing::ShipBundle(m_session, shipComplete, "items", row.ordernum);
        // Source and target are the same order here, since no line changed its order.
        pay(row.ordernum, row.ordernum);
        return Outcome::Processed;
    }

    // A back order's lines go to a sibling under the same main order, so there are no back orders
    // of back orders.
    const int64_t mainOrder = order_entry::mainOrderOf(row.ordernum);
    int64_t target = 0;
    int highest = 0;
    for (int64_t number : backOrdersOf(mainOrder)) {
        // Counts back orders that cannot be reused as well, since their sub numbers are taken all
        // the same.
        highest = std::max(highest, order_entry::subNumberOf(number));
        // The first match wins and the source itself is excluded. With sub numbers 1 (released), 2
        // and 3 (both open), the target is 2 and `highest` is 3.
        if (target == 0 && number != row.ordernum && seekOrder(number) &&
            reusable(m_orders.record())) {
            target = number;
        }
    }
    Record fresh(m_orders.schema());
    order_entry::OrderState newOrder(m_session);
    if (target == 0) {
        // The limit matters only when a new order is needed; with sub number 99 in use, a reusable
        // back order still takes the line. This is the skip that leaves a notice for the user.
        if (highest >= kHighestSub) {
            notice = std::string(kOosTooManyBackOrders) + std::to_string(row.ordernum);
            return Outcome::Skipped;
        }
        newOrder.set("backodrnum", Value(mainOrder));
        newOrder.set("custnum", source.get("custnum"));
        newOrder.set("odr_type", Value("B"));
        target =
            order_entry::GetSubOdrNum(m_session, newOrder, order_entry::SubOrderCaller::BatchSplit);
        if (target == -1) {
            return Outcome::Skipped;
        }
    }
    // `newOrder` goes to GetSubOdrNum only when nothing could be reused, so a match with its
    // `ordernum` marks a back order still to be appended.
    const bool isNew = newOrder.whole("ordernum") == target;

    // Flagging and ShipBundle come before the lines are collected, because the collection goes by
    // the `backorderd` flag as it stands after both.
    markLine();
    printing::ShipBundle(m_session, shipComplete, "items", row.ordernum);
    // On a back order the flag cannot tell the lines apart, as moveLine sets it on whatever it
    // moves there. So only the selected line leaves it, while other types give up all their
    // flagged lines.
    const std::vector<int64_t> toMove =
        type == "B" ? std::vector<int64_t>{row.itemnum} : lineNumbers(row.ordernum, true);

    // Each moved line takes its part of the order discount, by the order as it stands now.
    const Decimal discount = money(source, "odr_disc");
    // `subtotal` is already net of the discount, so adding it back gives the sum of the lines.
    // With subtotal 90.00 and discount 10.00 the base is 100.00, and a line of 25.00 takes 2.50,
    // leaving 7.50 on the source.
    const Decimal base = money(source, "subtotal") + discount;
    Decimal share;
    // A zero base would mean dividing by zero. The shares are worked out before the move, while
    // the lines can still be found under their old numbers.
    if (!discount.isZero() && !base.isZero()) {
        (void)m_items.setOrder("itemnum");
        for (int64_t itemnum : toMove) {
            if (m_items.seek(Value(itemnum), platform::SeekMode::Exact)) {
                share += money(m_items.record(), "it_total") * discount / base;
            }
        }
        // Rounded once over the sum, and the same amount is added to the target and taken from the
        // source, so no cent is lost between the two.
        share = share.round(2);
    }
    for (int64_t itemnum : toMove) {
        moveLine(itemnum, target, row.itemnum, row.ordernum);
    }

    if (isNew) {
        // Starts from the source so that fields not named below, such as the customer number,
        // carry over. What belongs to the source's own printing, shipping and payment is then
        // emptied.
        fresh = source;
        const std::string login = m_session.login.lastid;
        // Type Z is lost when the order becomes type B, so `zerovalue` takes over that
        // information.
        const Changes changes = {
            {"ordernum", Value(target)},
            {"backodrnum", Value(mainOrder)},
            {"odr_type", Value("B")},
            {"odr_status", Value("A")},
            {"zerovalue", Value(flag(source, "zerovalue") || type == "Z")},
            {"createdate", Value(m_session.clock().today())},
            {"odrstatus",
             Value("Back order was created from Warehouse Backorder program by " + login + " on " +
                   order_dialogs::historyDateTime(m_session.clock().now()))},
            {"noshpcost", Value(true)},
            {"subtotal", Value(Decimal())},
            {"tax", Value(Decimal())},
            {"shipping", Value(Decimal())},
        };
        for (const auto& [field, value] : changes) {
            fresh.set(field, value);
        }
        for (std::string_view field : {"ship_date", "holduntil", "senttopos", "psprtdate",
                                       "fxshipdate", "bonotice", "boetadate", "print_dt"}) {
            fresh.set(field, Value(platform::Date()));
        }
        fresh.set("packslpdt", Value(platform::DateTime()));
        for (std::string_view field :
             {"holdcode", "holdreason", "print_tm", "approval", "shiptrack", "psprttime",
              "rorzvreasn", "posprog", "settapprov", "psgroup", "packslpid"}) {
            fresh.set(field, Value(""));
        }
        for (std::string_view field :
             {"tcordernum", "tcbatchnum", "ccbatchnum", "paynum", "reas_type", "zerocmtnum",
              "posexpnum", "psbatchnum", "psbatchseq", "invoice_no"}) {
            fresh.set(field, Value(int64_t{0}));
        }
        fresh.set("shipcost", Value(Decimal()));
        for (std::string_view field : {"historical", "processed", "printed", "overnight", "validcc",
                                       "settled", "icvsettled", "completed", "released"}) {
            fresh.set(field, Value(false));
        }
    } else {
        // Failing here ends the run, and the rollback returns the lines just moved to their
        // source.
        if (!lockOrder(target)) {
            throw RunEnd{"ERROR OOS-4:  Unable to locate order # " + std::to_string(target) +
                         " in the ORDERS table.  Items were not added to this backorder.  "
                         "Process Aborted."};
        }
        fresh = m_orders.record();
    }
    order_entry::OrderState totals(m_session);
    // Loaded after the move, since the lines are read from `items` by the target's number; a new
    // order has its lines there before its own row exists.
    loadBatchOrder(m_session, totals, fresh, target, m_items, m_cust);
    // A reused back order keeps the shares its earlier lines brought.
    totals.set("odr_disc", Value((isNew ? Decimal() : money(fresh, "odr_disc")) + share));
    totalTarget(totals);
    // Only the totals are written to a reused back order; its other fields stay as they were
    // locked.
    const Changes stored = {
        {"tax", totals.get("tax")},
        {"subtotal", totals.get("subtotal")},
        {"odr_disc", totals.get("odr_disc")},
        {"shipping", totals.get("shipping")},
        {"odr_total", totals.get("odr_total")},
    };
    if (isNew) {
        for (const auto& [field, value] : stored) {
            fresh.set(field, value);
        }
        (void)m_orders.append(fresh);
    } else {
        m_orders.replace(stored);
    }

    // Follows the storing of the target, so that moveShipping can find it when the source has been
    // emptied.
    recomputeSource(row.ordernum, share, source);
    pay(row.ordernum, target);
    return Outcome::Processed;
}

}  // namespace

std::string warehouseText(const Record& order, std::string_view login) {
    // Pads on the left: 42 in width 5 becomes three spaces and 42. A number wider than the field
    // is kept whole, not cut.
    const auto aligned = [](const Value& value, size_t width) {
        const std::string digits = std::to_string(platform::integerOf(value));
        return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
    };
    const Value& printed = order.get("psprtdate");
    const Value& packed = order.get("packslpdt");
    const std::string lines[] = {
        "Warehouse Back Ordering:  This order was a released backorder that had been processed "
        "and printed.",
        "The item on this order has been marked as warehouse backordered by " + std::string(login),
        "Prior picking ticket/packing slip information (before being cleared): ",
        "PSBATCHNUM " + aligned(order.get("psbatchnum"), 5),
        "PSGROUP " + trimmed(order.get("psgroup")),
        "PSBATCHSEQ " + aligned(order.get("psbatchseq"), 4),
        "PSPRTDATE " + (printed.isDate() ? printed.date() : platform::Date()).toMdy(),
        "PSPRTTIME " + trimmed(order.get("psprttime")),
        "PACKSLPID " + trimmed(order.get("packslpid")),
        "PACKSLPDT " + order_dialogs::historyDateTime(packed.isDateTime() ? packed.dateTime()
                                                                          : platform::DateTime()),
        "Approval Code: " + trimmed(order.get("approval")),
    };
    std::string text;
    for (const std::string& line : lines) {
        // Each line ends in a carriage return, the last one too.
        text += line + "\r";
    }
    return text;
}

// Works through the rows in the order given, each in its own transaction, so rows already
// committed stay when a later one ends the run.
void backOrderRows(core::Session& session, int64_t batchno, const std::vector<OosRow>& rows,
                   OosRun& run) {
    RowWork work(session, batchno);
    const platform::KeptPlace keptOrders(work.orders());
    const platform::KeptPlace keptItems(work.items());
    const platform::KeptPlace keptCust(work.cust());
    for (const OosRow& row : rows) {
        // Declared outside the transaction, so the customer stays locked until the row has been
        // committed or rolled back and its messages shown.
        platform::HeldRecordLock customerLock;
        if (!lockBatchCustomer(customerLock, work.cust(), row.custnum)) {
            addOnce(run.inUse, row.ordernum);
            continue;
        }
        std::string ending;
        std::string notice;
        Outcome outcome = Outcome::Skipped;
        // The set lives in memory and is not covered by a rollback, so it is put back by hand when
        // the row does not commit. Otherwise a later row could take a line for moved that is still
        // in its old order.
        const std::set<int64_t> movedBefore = work.moved;
        const bool written = platform::unlessRecordLocked([&] {
            platform::Transaction transaction(work.orders().database().connection());
            try {
                outcome = work.backOrder(row, notice);
            } catch (const RunEnd& end) {
                // Only the text is kept here. The message waits until the transaction has closed,
                // so no dialog holds it open.
                ending = end.text;
                return;
            }
            // For Skipped and Settled the transaction closes without a commit, dropping whatever
            // the row had begun.
            if (outcome == Outcome::Processed) {
                transaction.commit();
            }
        });
        if (!written || !ending.empty() || outcome != Outcome::Processed) {
            work.moved = movedBefore;
        }
        if (!notice.empty()) {
            session.ui().message(notice);
        }
        // Checked before the tallies because a RunEnd returns normally from the block and leaves
        // `written` true. Rows after this one are not tried.
        if (!ending.empty()) {
            session.ui().message(ending);
            run.crashed = true;
            return;
        }
        // A record locked elsewhere costs just this row: the order is listed as in use and the run
        // goes on.
        if (!written) {
            addOnce(run.inUse, row.ordernum);
        } else if (outcome == Outcome::Settled) {
            addOnce(run.settled, row.ordernum);
        } else if (outcome == Outcome::Processed) {
            ++run.processed;
        }
    }
}

}  // namespace quorvane::release
