/*
 * Backs three order windows: the no-payment warning, the hold dialog and the order totals. The
 * entry functions build a screen model on the stack, show it, and read the outcome after `show`
 * returns. The warning and the hold dialog write straight into the OrderState in memory as the
 * operator acts, so leaving without changes means putting earlier values back. The totals window
 * instead reads stored orders once, in its constructor, and then works from the rows it holds.
 */
#include "order_dialogs/save_prompts.h"

#include <algorithm>
#include <memory>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using platform::Date;
using platform::Decimal;
using platform::Value;

// --- the no-payment warning ---------------------------------------------------------------

void NoPaymentWarning::saveAndExit() {
    // The answer is set before `close`, because save_order_no_payment_yesno reads it once the
    // screen has gone. It starts out false, so a close box that runs neither button counts as a
    // return to the order.
    m_answer = true;
    m_order.set("pending", Value(true));
    m_order.set("holdreason", Value(std::string(kNoPaymentHoldReasonText)));
    close();
}

void NoPaymentWarning::returnToOrder() {
    m_answer = false;
    close();
}

bool save_order_no_payment_yesno(core::Session& session, order_entry::OrderState& order) {
    NoPaymentWarning warning(order);
    session.screens().show(warning);
    // Closed by its close box: the operator stays on the order, nothing is saved.
    return warning.answer();
}

// --- the hold dialog ----------------------------------------------------------------------

namespace {

Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// The kinds are tested in a fixed order, and one operand of a kind is enough to pick the
// comparison. Text ignores trailing blanks, so a stored "ABC  " equals an edited "ABC" and cancel
// does not ask about padding alone.
bool sameValue(const Value& a, const Value& b) {
    if (a.isText() || b.isText()) {
        return platform::rtrim(platform::textOf(a)) == platform::rtrim(platform::textOf(b));
    }
    // A value that is not a date counts as the empty date here, so a missing date and an empty one
    // are equal.
    if (a.isDate() || b.isDate()) {
        return dateOf(a) == dateOf(b);
    }
    if (a.isLogical() || b.isLogical()) {
        return platform::logicalOf(a) == platform::logicalOf(b);
    }
    return a == b;
}

}  // namespace

// Copies the four hold values before any edit. The setters change the order at once, so these
// copies are what save compares with and what cancel restores; constructing the dialog after an
// edit would lose the starting point.
HoldDialog::HoldDialog(core::Session& session, order_entry::OrderState& order)
    : m_session(session),
      m_order(order),
      m_holdUntil(order.get("holduntil")),
      m_holdCode(order.get("holdcode")),
      m_holdReason(order.get("holdreason")),
      m_pending(order.get("pending")) {}

int64_t HoldDialog::ordernum() const {
    return m_order.whole("ordernum");
}

Date HoldDialog::holdUntil() const {
    return dateOf(m_order.get("holduntil"));
}

std::string HoldDialog::holdCode() const {
    return m_order.text("holdcode");
}

std::string HoldDialog::holdReason() const {
    return m_order.text("holdreason");
}

bool HoldDialog::pending() const {
    return m_order.flag("pending");
}

bool HoldDialog::packAndHold() const {
    return m_order.flag("shphold");
}

Date HoldDialog::shipOn() const {
    return dateOf(m_order.get("shpholddt"));
}

void HoldDialog::setHoldUntil(Date date) {
    m_order.set("holduntil", Value(date));
    // A hold lasts while its date is after today, so today's date warns too. An empty date means
    // no hold date and gives no warning.
    if (!date.isEmpty() && date <= m_session.clock().today()) {
        m_session.ui().message(std::string(kHoldDateInPastText));
    }
}

void HoldDialog::setHoldCode(std::string_view code) {
    std::string cut = platform::upper(platform::alltrim(code));
    if (cut.size() > kHoldCodeWidth) {
        cut.resize(kHoldCodeWidth);
        // The cut can end on a blank: "ABCDEFGH IJ" is cut to "ABCDEFGH " and trimmed to
        // "ABCDEFGH".
        cut = platform::rtrim(cut);
    }
    m_order.set("holdcode", Value(cut));
}

void HoldDialog::setHoldReason(std::string_view reason) {
    m_order.set("holdreason", Value(std::string(reason)));
}

void HoldDialog::setPending(bool on) {
    m_order.set("pending", Value(on));
    if (!on) {
        m_order.set("holdreason", Value(std::string()));
    }
}

void HoldDialog::setPackAndHold(bool on) {
    m_order.set("shphold", Value(on));
    if (on) {
        m_session.ui().message(std::string(kPackAndHoldText));
    } else {
        m_order.set("shpholddt", Value(Date()));
    }
}

bool HoldDialog::setShipOn(Date date) {
    if (!packAndHold()) {
        return false;
    }
    m_order.set("shpholddt", Value(date));
    return true;
}

void HoldDialog::appendHistory(const std::string& line) {
    // The history as held, trailing blanks of its last line included.
    const std::string history = platform::textOf(m_order.get("odrstatus"));
    // Lines are separated by a carriage return, and the first line gets none before it. Earlier
    // text is kept whole; "A" followed by "B" becomes "A\rB".
    m_order.set("odrstatus", Value(history.empty() ? line : history + "\r" + line));
}

void HoldDialog::save() {
    const std::string user = m_session.login.lastid;
    const Date until = holdUntil();
    // A line is written for a new or different date. Emptying the date adds none, and neither does
    // saving an unchanged one.
    if (!until.isEmpty() && until != dateOf(m_holdUntil)) {
        appendHistory("Hold Until " + until.toMdy() + " by User: " + user + " on " +
                      m_session.clock().today().toMdy());
    }
    // Compared with the value at opening, so ticking and unticking the pending hold before Save
    // leaves no line. When both values changed, the hold date line comes first.
    if (pending() != platform::logicalOf(m_pending)) {
        const std::string when = m_session.clock().now().toMdy();
        appendHistory((pending() ? "Placed on Hold/Pending on " : "Removed from Hold/Pending on ") +
                      when + " by User: " + user);
    }
    // Set before closing so that `hold` does not run cancel after a button has already ended the
    // dialog.
    m_leftByButton = true;
    close();
}

// Also called by `hold` after the screen has gone, so it must work on a dialog that is already
// closed. It compares the order's present values with the opening copies, and asks only if one
// differs; answering No keeps the edits but writes no history line.
void HoldDialog::cancel() {
    const bool changed = !sameValue(m_order.get("holduntil"), m_holdUntil) ||
                         !sameValue(m_order.get("holdcode"), m_holdCode) ||
                         !sameValue(m_order.get("holdreason"), m_holdReason) ||
                         !sameValue(m_order.get("pending"), m_pending);
    if (changed && m_session.ui().yesno(std::string(kHoldCancelQuestion), true)) {
        m_order.set("holduntil", m_holdUntil);
        m_order.set("holdcode", m_holdCode);
        m_order.set("holdreason", m_holdReason);
        m_order.set("pending", m_pending);
    }
    m_leftByButton = true;
    close();
}

void HoldDialog::clearHold() {
    m_order.set("holduntil", Value(Date()));
    m_order.set("holdreason", Value(std::string()));
    m_order.set("holdcode", Value(std::string()));
    m_order.set("pending", Value(false));
    m_order.set("shphold", Value(false));
    // Appended whether or not the order was on hold, and directly, since this button does not pass
    // through save.
    appendHistory("Removed from Hold on " + m_session.clock().now().toMdy() +
                  " by User: " + m_session.login.lastid);
    m_leftByButton = true;
    close();
}

void hold(core::Session& session, order_entry::OrderState& order) {
    HoldDialog dialog(session, order);
    session.screens().show(dialog);
    if (!dialog.leftByButton()) {
        // The close box is Cancel: an edit is kept only when the operator says so.
        dialog.cancel();
    }
}

// --- the order totals ---------------------------------------------------------------------

OrderTotalsDisplay::OrderTotalsDisplay(core::Session& session, int64_t family) : m_family(family) {
    std::unique_ptr<platform::Table> orders =
        core::openApart(session, session.dataSet.datadir, "orders", "ordtotal_orders");
    // A family of 0 is what orderTotalsFamily gives for no row; it leaves the list empty.
    if (orders == nullptr || family <= 0) {
        return;
    }
    // Two passes over the same table: first the order with the family number, then the orders that
    // name it as parent. For family 100 the first finds 100 and the second, say, 101 and 104.
    for (const char* field : {"ordernum", "backodrnum"}) {
        platform::TableFilter filter;
        filter.conditions.push_back(
            platform::FieldCondition{field, platform::Comparison::Equal, Value(family)});
        orders->setFilter(std::move(filter));
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            OrderTotalsRow row;
            row.ordernum = platform::integerOf(orders->get("ordernum"));
            // An order that matches both passes is taken once, or its amounts would count twice in
            // the sums.
            if (std::any_of(m_rows.begin(), m_rows.end(),
                            [&](const OrderTotalsRow& r) { return r.ordernum == row.ordernum; })) {
                continue;
            }
            row.odrDate = dateOf(orders->get("odr_date"));
            row.odrType = platform::rtrim(platform::textOf(orders->get("odr_type")));
            row.subtotal = platform::decimalOf(orders->get("subtotal"));
            row.discount = platform::decimalOf(orders->get("odr_disc"));
            row.tax = platform::decimalOf(orders->get("tax"));
            row.shipping = platform::decimalOf(orders->get("shipping"));
            row.total = platform::decimalOf(orders->get("odr_total"));
            m_rows.push_back(row);
        }
    }
    // The passes append parent matches after the main order; sorting puts the whole family in
    // order number sequence.
    std::sort(m_rows.begin(), m_rows.end(), [](const OrderTotalsRow& a, const OrderTotalsRow& b) {
        return a.ordernum < b.ordernum;
    });
}

// Rounds to two decimals, groups the thousands and right-aligns to the ten characters of
// kMoneyPicture. 1234.5 becomes "1234.50", then "$1,234.50" with one blank before it.
std::string OrderTotalsDisplay::money(Decimal value) {
    const std::string plain = value.round(2).toString(2);
    // The sign is taken off first, so that it is not counted as a digit in the grouping; it
    // returns in front of the dollar sign.
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string body = negative ? plain.substr(1) : plain;
    const size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1234" that is at
        // index 1, with three left.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(whole[i]);
    }
    const std::string shown = (negative ? "-$" : "$") + grouped + body.substr(point);
    // An amount too wide shows as asterisks rather than cut digits: "$12,345.67" just fits,
    // "$123,456.78" has eleven characters and does not.
    if (shown.size() > kMoneyPicture.size()) {
        return std::string(kMoneyPicture.size(), '*');
    }
    return platform::padLeft(shown, kMoneyPicture.size());
}

std::vector<std::string> OrderTotalsDisplay::lines() const {
    std::vector<std::string> out;
    auto right = [](const std::string& text, size_t width) {
        return platform::padLeft(text, width);
    };
    for (const OrderTotalsRow& row : m_rows) {
        std::string number = std::to_string(row.ordernum);
        // Pads to the column width but does not cut, so a longer number pushes the rest of the
        // line right instead of losing digits.
        number.resize(std::max<size_t>(number.size(), 13), ' ');
        std::string type = row.odrType;
        type.resize(std::max<size_t>(type.size(), 8), ' ');
        out.push_back(
            number + (row.odrDate.isEmpty() ? std::string(10, ' ') : row.odrDate.toMdy()) +
            "     " + type + right(row.subtotal.toString(2), 10) + right(row.tax.toString(2), 11) +
            right(row.shipping.toString(2), 14) + right(row.total.toString(2), 17));
    }
    return out;
}

namespace {

// `field` picks the amount to add from each row. The sum is not rounded here; `money` does that
// when the sum is shown.
template <typename Field>
Decimal sumOf(const std::vector<OrderTotalsRow>& rows, Field field) {
    Decimal sum;
    for (const OrderTotalsRow& row : rows) {
        sum = sum + field(row);
    }
    return sum;
}

}  // namespace

Decimal OrderTotalsDisplay::subtotal() const {
    return sumOf(m_rows, [](const OrderTotalsRow& r) { return r.subtotal; });
}

Decimal OrderTotalsDisplay::discount() const {
    return sumOf(m_rows, [](const OrderTotalsRow& r) { return r.discount; });
}

Decimal OrderTotalsDisplay::tax() const {
    return sumOf(m_rows, [](const OrderTotalsRow& r) { return r.tax; });
}

Decimal OrderTotalsDisplay::shipping() const {
    return sumOf(m_rows, [](const OrderTotalsRow& r) { return r.shipping; });
}

Decimal OrderTotalsDisplay::grandTotal() const {
    return sumOf(m_rows, [](const OrderTotalsRow& r) { return r.total; });
}

int64_t orderTotalsFamily(core::Session& session) {
    platform::Table& tab = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    if (tab.eof()) {
        return 0;
    }
    // The stored type may carry trailing blanks, which would make the comparison with "B" fail. A
    // back order 101 with parent 100 gives 100, so it lists the same family as its main order.
    const std::string type = platform::rtrim(platform::textOf(tab.get("odr_type")));
    return platform::integerOf(tab.get(type == "B" ? "backodrnum" : "ordernum"));
}

void Order_Total_display(core::Session& session, order_entry::OrderState& order) {
    // The check uses the order in memory, while the family number comes from the current row of
    // the orders work table, so that table must stand on this order's row.
    if (order.whole("ordernum") <= 0) {
        return;
    }
    OrderTotalsDisplay display(session, orderTotalsFamily(session));
    session.screens().show(display);
}

}  // namespace quorvane::order_dialogs
