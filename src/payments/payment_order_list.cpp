/*
 * Builds the list of orders that a payment can cover and works out the payment's opening amounts
 * and card. Two builders collect copies of order records, one for a new payment and one for a
 * stored one, and pass them to a common step that sorts, marks and writes them. The totals are
 * later read back from that list through its marks, so a builder has to run before the totals are
 * asked for. Functions that open `orders` select the earlier work area again before they go on.
 */
#include "payments/payment_order_list.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::payments {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string code(const Record& row, std::string_view field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

/// A text field at its declared width, as the row's table holds it.
std::string padded(const Record& row, std::string_view field) {
    // A text of two characters in a field five wide gets three trailing blanks, which keeps the
    // later parts of the display line in their columns. Text already at the width is returned as
    // it is.
    const platform::FieldDef* def = row.schema().field(field);
    std::string text = platform::textOf(row.get(field));
    if (def != nullptr && text.size() < static_cast<size_t>(def->width)) {
        text.append(static_cast<size_t>(def->width) - text.size(), ' ');
    }
    return text;
}

/// An amount as the picture "99999.99" shows it: right-aligned, asterisks when it overflows.
std::string picture(platform::Decimal amount, size_t width) {
    // At width 8, 1234.5 becomes "1234.50" behind one blank and 99999.99 fits exactly, while
    // 100000.00 needs nine places and turns into eight asterisks. A minus sign takes a place too.
    std::string text = amount.round(2).toString(2);
    if (text.size() > width) {
        return std::string(width, '*');
    }
    return std::string(width - text.size(), ' ') + text;
}

// Takes the rows by value because it sorts them in place. `defaultMark` is the mark each row
// starts with, and `markCurrent` lets the order being paid override it.
void fillList(PaymentValues& values, std::vector<Record> rows, const std::string& defaultMark,
              bool markCurrent) {
    core::Session& session = values.session();
    // The sort is stable, so orders of the same date stay in the sequence the builder read them. A
    // value that is not a date is compared as an empty date.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        const Value& left = a.get("odr_date");
        const Value& right = b.get("odr_date");
        const platform::Date l = left.isDate() ? left.date() : platform::Date();
        const platform::Date r = right.isDate() ? right.date() : platform::Date();
        return l < r;
    });
    Table& list = makePaymentOrders(session);
    const int64_t current = values.order().whole("ordernum");
    std::vector<Record> listed;
    listed.reserve(rows.size());
    std::optional<platform::SharedFields> shared;
    const platform::TableSchema* sharedFrom = nullptr;
    for (const Record& order : rows) {
        // The pairing of common fields depends on the source schema alone, so it is made again
        // only when a row's schema is not the one of the row before.
        if (sharedFrom != &order.schema()) {
            shared.emplace(order.schema(), list.schema());
            sharedFrom = &order.schema();
        }
        Record row(list.schema());
        shared->copy(order, row);
        std::string mark = defaultMark;
        // A list that starts as included skips this test, so back orders and historical orders
        // already on a stored payment keep their "YES".
        if (mark != kIncluded &&
            (platform::logicalOf(order.get("historical")) ||
             code(order, "odr_type") == std::string(1, order_entry::kBackOrder))) {
            mark = std::string(kNeverIncluded);
        }
        // This must come after the test above: a back order that is itself the current order was
        // just marked as never included and has to end up "YES".
        if (markCurrent && platform::integerOf(order.get("ordernum")) == current) {
            mark = std::string(kIncluded);
        }
        row.set("incl", Value(mark));
        // The line is made from the source record and not from the list row, because its padding
        // follows the field widths of the source schema.
        row.set("descline", Value(paymentOrderLine(order)));
        listed.push_back(std::move(row));
    }
    // The whole list in one bulk write.
    if (!listed.empty()) {
        list.appendAll(listed);
    }
    // Leaves the list on its first row, whichever row was written last.
    list.goTop();
}

}  // namespace

std::string paymentOrderLine(const Record& order) {
    const std::string type = padded(order, "odr_type");
    const Value& date = order.get("odr_date");
    // Ten blanks stand in for a missing or empty date, so that the parts after it do not move to
    // the left.
    const std::string dateText =
        date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string(10, ' ');
    return ReformatBORTNNumber(platform::integerOf(order.get("ordernum")), platform::rtrim(type)) +
           "    " + type + "  " + padded(order, "sales_id") + "  " + dateText + "   " +
           (platform::logicalOf(order.get("historical")) ? "H" : " ") + "        " +
           picture(platform::decimalOf(order.get("odr_total")), 8) + "     ";
}

void buildNewPaymentOrders(PaymentValues& values) {
    core::Session& session = values.session();
    // The selected work area is noted before `orders` is opened and selected again before the list
    // is filled.
    const std::string selected = session.selected();
    std::vector<Record> rows;
    const order_entry::OrderState& current = values.order();
    const bool refund = current.code("odr_type") == order_entry::kRefundOrder;
    if (Table* orders = core::openedTable(session, "orders", session.dataSet.datadir)) {
        platform::KeptPlace place(*orders);
        if (refund) {
            // A refund order is paid alone, so the list gets one row, or none when the order is
            // not found or not active.
            if (orders->setOrder("ordernum") &&
                orders->seek(Value(current.whole("ordernum")), platform::SeekMode::Exact) &&
                code(orders->record(), "odr_status") == std::string(1, order_entry::kActive)) {
                rows.push_back(orders->record());
            }
        } else if (orders->setOrder("custnum")) {
            const int64_t custnum = current.whole("custnum");
            // In `custnum` order the rows of one customer are adjacent, so the walk starts at the
            // first match and stops at the first row of another customer. The end of the table is
            // tested before the field is read.
            for (bool more = orders->seek(Value(custnum), platform::SeekMode::Exact);
                 more && !orders->eof() && platform::integerOf(orders->get("custnum")) == custnum;
                 orders->skip()) {
                const Record& row = orders->record();
                // A `paynum` of 0 marks an order without a payment; an order that carries a number
                // belongs to a stored payment and is left out.
                if (!platform::logicalOf(row.get("completed")) &&
                    !platform::logicalOf(row.get("historical")) &&
                    !platform::logicalOf(row.get("processed")) &&
                    platform::integerOf(row.get("paynum")) == 0 &&
                    code(row, "odr_status") == std::string(1, order_entry::kActive) &&
                    code(row, "odr_type") != std::string(1, order_entry::kRefundOrder)) {
                    rows.push_back(row);
                }
            }
        }
    }
    session.select(selected);
    fillList(values, std::move(rows), std::string(kNotIncluded), true);
}

void buildStoredPaymentOrders(PaymentValues& values) {
    core::Session& session = values.session();
    const std::string selected = session.selected();
    const int64_t paynum = values.whole("paynum");
    std::vector<Record> rows;
    // Both sources below share this filter. The number test matters for the work table, which is
    // read from top to bottom without a seek; rows from `orders` have already met it in the loop
    // condition.
    auto take = [&](const Record& row) {
        if (platform::integerOf(row.get("paynum")) == paynum &&
            code(row, "odr_status") == std::string(1, order_entry::kActive)) {
            rows.push_back(row);
        }
    };
    // A payment numbered 0 lists nothing: every unpaid order carries that number.
    if (paynum > 0 && values.order().flag("archived")) {
        Table& cordsTmp = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
        platform::KeptPlace place(cordsTmp);
        for (cordsTmp.goTop(); !cordsTmp.eof(); cordsTmp.skip()) {
            take(cordsTmp.record());
        }
    } else if (Table* orders = paynum > 0
                                   ? core::openedTable(session, "orders", session.dataSet.datadir)
                                   : nullptr) {
        platform::KeptPlace place(*orders);
        if (orders->setOrder("paynum")) {
            for (bool more = orders->seek(Value(paynum), platform::SeekMode::Exact);
                 more && !orders->eof() && platform::integerOf(orders->get("paynum")) == paynum;
                 orders->skip()) {
                take(orders->record());
            }
        }
    }
    session.select(selected);
    // Also reached with no rows, for instance for a payment numbered 0, so the list is then made
    // empty. The current order gets no mark of its own here, as each row already starts as "YES".
    fillList(values, std::move(rows), std::string(kIncluded), false);
}

std::optional<OrderCard> parentOrderCard(PaymentValues& values) {
    core::Session& session = values.session();
    const order_entry::OrderState& order = values.order();
    const char type = order.code("odr_type");
    if (type != order_entry::kBackOrder && type != order_entry::kRefundOrder) {
        return std::nullopt;
    }
    const std::string selected = session.selected();
    std::optional<OrderCard> card;
    if (Table* orders = core::openedTable(session, "orders", session.dataSet.datadir)) {
        platform::KeptPlace place(*orders);
        if (orders->setOrder("ordernum") &&
            orders->seek(Value(order.whole("backodrnum")), platform::SeekMode::Exact)) {
            const Record& parent = orders->record();
            // The card is copied out while the cursor still stands on the parent, since `parent`
            // refers to the table's current record.
            card = OrderCard{.cardnum = clearCardNumber(session, parent, "cardnum"),
                             .exp = code(parent, "exp"),
                             .cardtype = code(parent, "cardtype"),
                             .cvv2 = clearCvv(session, parent, "cvv2")};
        }
    }
    session.select(selected);
    return card;
}

std::optional<OrderCard> takeParentCard(PaymentValues& values) {
    std::optional<OrderCard> parent = parentOrderCard(values);
    // Without a parent the held card stays as it was. The security code is not put into the
    // values, so a caller that needs it must take it from the result.
    if (parent) {
        values.set("cardnum", Value(parent->cardnum));
        values.set("exp", Value(parent->exp));
        values.set("cardtype", Value(parent->cardtype));
    }
    // Runs with or without a parent and must follow the assignments above, because the default
    // card is a copy of the card held at this point.
    values.set("cdefaultcard", values.get("cardnum"));
    values.set("cdefaultexp", values.get("exp"));
    values.set("cdefaulttype", values.get("cardtype"));
    return parent;
}

void setOpeningTotals(PaymentValues& values, bool keepSign) {
    const PaymentOrderTotals totals = paymentOrderTotals(values);
    values.set("pymttotal", Value(totals.selected));
    values.set("alltotal", Value(totals.all));
    // With 100.00 selected and a `payothamt` of 130.00 the charge is -30.00. It is stored so under
    // `keepSign`; otherwise it is subtracted from zero and stored as 30.00.
    const platform::Decimal charge = totals.selected - values.number("payothamt");
    values.set(
        "cctotalchg",
        Value(keepSign || !(charge < platform::Decimal()) ? charge : platform::Decimal() - charge));
}

// A key that is not matched here, an empty one included, falls through to the card method.
std::string defaultMethodKey(std::string_view cardTypeKey) {
    if (cardTypeKey == "O") {
        return "M";
    }
    if (cardTypeKey == "C" || cardTypeKey == "P" || cardTypeKey == "G") {
        return std::string(cardTypeKey);
    }
    return std::string(kCardMethodKey);
}

PaymentOrderTotals paymentOrderTotals(PaymentValues& values) {
    Table& list = paymentOrders(values.session());
    PaymentOrderTotals totals;
    platform::KeptPlace place(list);
    for (list.goTop(); !list.eof(); list.skip()) {
        const platform::Decimal total = platform::decimalOf(list.get("odr_total"));
        totals.all = totals.all + total;
        // The overall sum takes each row whatever its mark, the selected sum only the included
        // ones: 50.00 marked "YES" and 20.00 marked "NO " give 50.00 selected and 70.00 in all. An
        // empty list leaves both at zero.
        if (isIncluded(list.get("incl"))) {
            totals.selected = totals.selected + total;
        }
    }
    return totals;
}

}  // namespace quorvane::payments
