/*
 * Builds a customer's order list in the work table `custords` and lets the user pick one line.
 * LoadOrders copies rows from the live and archived `orders` tables and computes their display
 * lines once; SetFilter then narrows the table, and the form keeps the record numbers of the rows
 * left so that a picked line can be found again. A choice leaves `custords` standing on the order,
 * and the caller reads it from that shared work area. The area is closed and rebuilt on each
 * filter change, so no reference to it may be held across a reload.
 */
#include "order_dialogs/order_history.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "maintenance/archive_years.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The last seven digits of the ten-digit order number are its base order; the first three
/// its kind and sub-number.
constexpr int64_t kBaseDigits = 10'000'000;

// Zero-padding fixes the digit positions: 123 becomes "0000000123", so the kind is at index 0 and
// the sub-number at 1 and 2. The buffer holds any 64-bit value with its sign.
std::string tenDigits(int64_t ordernum) {
    char text[24];
    std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(ordernum));
    return text;
}

// A value that is no date gives the empty date, so callers can test isEmpty() or compare without
// looking at the type.
Date dateField(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

// Trailing blanks are cut because callers compare with single letters such as "D" and test for
// empty text.
std::string textField(const Record& row, std::string_view field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

/// The number column: a main order left-aligned in seven places and two blanks; a back
/// order or refund five blanks, "B-" or "R-" and its two sub-number digits.
std::string numberColumn(int64_t ordernum) {
    const std::string ten = tenDigits(ordernum);
    if (ordernum < kBaseDigits) {
        return platform::padRight(std::to_string(ordernum), 7) + "  ";
    }
    // Order 1020000123 gives five blanks and "B-02", nine places like a main order's column, so
    // the columns after it line up. The base number is left out; the sort in customerOrders puts
    // the line below its main order.
    return std::string(5, ' ') + (ten[0] == '1' ? "B-" : "R-") + ten.substr(1, 2);
}

/// A total in the floating-dollar picture "$$,$$9.99": the sign right before the figure,
/// a comma between thousands, two decimals, right-aligned in nine places; stars when it
/// does not fit.
std::string floatingDollars(platform::Decimal value) {
    constexpr size_t kWidth = 9;
    // Rounding comes first, so the sign, the grouping and the width check all work on the figure
    // that is shown.
    const std::string plain = value.round(2).toString(2);
    const bool negative = !plain.empty() && plain.front() == '-';
    const std::string body = negative ? plain.substr(1) : plain;
    const size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before a digit when the digits still to come are a multiple of three: in
        // "1234567" that is at index 1 and 4, giving "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(whole[i]);
    }
    const std::string shown = std::string(negative ? "-$" : "$") + grouped + body.substr(point);
    // "$1,234.56" fills the nine places exactly; "$12,345.67" and "-$1,234.56" need ten and turn
    // into stars rather than push the later columns out of line.
    if (shown.size() > kWidth) {
        return std::string(kWidth, '*');
    }
    return platform::padLeft(shown, kWidth);
}

/// One order read for the list.
struct ListedOrder {
    int64_t ordernum = 0;
    Record row;
};

/// The customer's orders of one `orders` table, base number descending and sub-number
/// ascending.
std::vector<ListedOrder> customerOrders(Table& orders, int64_t custnum) {
    orders.setFilter(platform::TableFilter{
        .conditions = {{.field = "custnum",
                        .op = platform::Comparison::Equal,
                        .value = Value(custnum)}},
    });
    std::vector<ListedOrder> found;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        // The whole row is kept beside its number, since the cursor moves on and the display line
        // is built after the sort.
        found.push_back({platform::integerOf(orders.get("ordernum")), orders.record()});
    }
    // Orders 123, 200, 2010000123 and 1020000123 come out as 200, 123, 1020000123, 2010000123: the
    // remainder picks the group and the leading digits order it. Equal numbers keep their table
    // order.
    std::stable_sort(found.begin(), found.end(), [](const ListedOrder& a, const ListedOrder& b) {
        const int64_t baseA = a.ordernum % kBaseDigits;
        const int64_t baseB = b.ordernum % kBaseDigits;
        if (baseA != baseB) {
            return baseA > baseB;
        }
        return a.ordernum / kBaseDigits < b.ordernum / kBaseDigits;
    });
    return found;
}

void appendOrders(Table& custords, const std::vector<ListedOrder>& orders, bool archived,
                  Date today) {
    Record line(custords.schema());
    for (const ListedOrder& order : orders) {
        // One record is reused for all lines, so it is emptied before the next order is filled in.
        line.clear();
        line.set("ordernum", Value(order.ordernum));
        line.set("processed", Value(platform::logicalOf(order.row.get("processed"))));
        line.set("odr_status", Value(textField(order.row, "odr_status")));
        line.set("odr_type", Value(textField(order.row, "odr_type")));
        line.set("archived", Value(archived));
        line.set("odr", Value(order.ordernum % kBaseDigits));
        line.set("sub", Value(order.ordernum / kBaseDigits));
        line.set("displine", Value(orderHistoryLine(order.row, today)));
        line.set("fxshipdate", Value(dateField(order.row, "fxshipdate")));
        line.set("shiptrack", Value(textField(order.row, "shiptrack")));
        (void)custords.append(line);
    }
}

bool loginFlag(Table* logins, std::string_view field) {
    return logins != nullptr && platform::logicalOf(logins->get(field));
}

}  // namespace

// The order of the tests is the rule here. Archived, cancelled, pending and held come before the
// empty-order test, so an empty order on hold still reads "ON HOLD"; after it the processing
// stages follow, with completed first.
std::string l_order_status(const Record& order, Date today) {
    const std::string status = textField(order, "odr_status");
    const std::string type = textField(order, "odr_type");
    if (!dateField(order, "archdate").isEmpty()) {
        return "ARCHIVED";
    }
    if (status == "D") {
        return "CANCELLED";
    }
    if (platform::logicalOf(order.get("pending"))) {
        return "PENDING";
    }
    // The hold ends on its own date: `holduntil` equal to today no longer counts.
    if (dateField(order, "holduntil") > today) {
        return "ON HOLD";
    }
    if (status == "E" || type == "E") {
        return "";
    }
    if (platform::logicalOf(order.get("completed"))) {
        return "COMPLETED";
    }
    // Either mark is enough, so an order with a tracking number but no ship date counts as
    // shipped. SetFilter uses the same two fields.
    if (!dateField(order, "fxshipdate").isEmpty() || !textField(order, "shiptrack").empty()) {
        return "SHIPPED";
    }
    if (platform::integerOf(order.get("exp_batch")) != 0) {
        return "EXPORTED";
    }
    if (!dateField(order, "psprtdate").isEmpty()) {
        return "PRINTED";
    }
    if (platform::logicalOf(order.get("settled"))) {
        return "SETTLED";
    }
    if (platform::logicalOf(order.get("processed"))) {
        return "PROCESSED";
    }
    if (status == "A") {
        return "ACTIVE";
    }
    return "UNKNOWN";
}

std::string orderHistoryLine(const Record& order, Date today) {
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    if (textField(order, "odr_type") == "E") {
        return std::to_string(ordernum);
    }
    std::string type = textField(order, "odr_type");
    // A missing type becomes one blank, so the ship date stays in its column.
    type = type.empty() ? " " : type.substr(0, 1);
    return numberColumn(ordernum) + " " + dateField(order, "odr_date").toMdy() +
           (platform::logicalOf(order.get("processed")) ? "  Yes " : "  No  ") + " " +
           floatingDollars(platform::decimalOf(order.get("odr_total"))) + "  " +
           platform::padRight(l_order_status(order, today), 10) + type + "  " +
           dateField(order, "fxshipdate").toMdy() + "  " + textField(order, "shiptrack");
}

Table& LoadOrders(core::Session& session, int64_t custnum, bool inclarchived) {
    platform::WaitNotice wait(session.ui(), std::string(kLoadingOrdersText));
    // Read once, so the hold test uses the same day for all lines even when loading runs past
    // midnight.
    const Date today = session.clock().today();
    (void)session.closeArea(kCustordsAlias);
    platform::Store& store = session.store();
    Table& custords = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kCustordsAlias), std::string(kCustordsAlias)));
    // This block owns the opened table and releases it at its end. A null result leaves the live
    // part of the list empty and loading goes on.
    if (std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_history")) {
        appendOrders(custords, customerOrders(*orders, custnum), false, today);
    }
    if (inclarchived) {
        wait.show(std::string(kLoadingArchivedOrdersText));
        const auto years = maintenance::archiveYears(session);
        if (!years) {
            // The waiting text is taken down before the message asks for the user's attention; the
            // live orders already added stay in the list.
            wait.clear();
            session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        } else {
            for (const maintenance::ArchiveYear& year : *years) {
                std::unique_ptr<Table> orders =
                    maintenance::openArchiveTable(session, year, "orders");
                if (orders != nullptr) {
                    // Sorting is done within one year's table, so base numbers start high again at
                    // each year instead of being merged across years.
                    appendOrders(custords, customerOrders(*orders, custnum), true, today);
                }
            }
        }
    }
    custords.goTop();
    session.select(kCustordsAlias);
    return custords;
}

void SetFilter(Table& custords, const OrderHistoryFilters& filters) {
    const OrderHistoryFilters kept = filters;
    // The table keeps this function and runs it on later moves, so it holds its own copy of the
    // boxes rather than a reference to the caller's.
    custords.setFilter([kept](const Record& row) {
        const bool cancelled = platform::rtrim(platform::textOf(row.get("odr_status"))) == "D";
        if (kept.unprocessedonly) {
            return !platform::logicalOf(row.get("processed")) && !cancelled;
        }
        if (kept.showshipped) {
            // With the shipped box ticked cancelled orders are listed too, not just shipped ones.
            return true;
        }
        // Archived rows pass the same test, so the archive box alone does not bring in archived
        // orders that have a ship date or tracking number.
        return dateField(row, "fxshipdate").isEmpty() &&
               platform::rtrim(platform::textOf(row.get("shiptrack"))).empty() && !cancelled;
    });
    custords.goTop();
}

// --- the form ------------------------------------------------------------------------------

OrderHistory::OrderHistory(core::Session& session, int64_t custnum)
    : m_session(session), m_custnum(custnum) {
    Table* logins = core::userLoginRow(session);
    m_hasLogin = logins != nullptr;
    m_filters.inclarchived = loginFlag(logins, "showarch");
    m_filters.showshipped = loginFlag(logins, "shwshipped");
    // The boxes are set directly and loaded once; going through the setters would load twice and
    // write the flags back.
    reload();
}

void OrderHistory::reload() {
    Table& custords = LoadOrders(m_session, m_custnum, m_filters.inclarchived);
    SetFilter(custords, m_filters);
    m_lines.clear();
    m_recnos.clear();
    for (custords.goTop(); !custords.eof(); custords.skip()) {
        m_lines.push_back(platform::textOf(custords.get("displine")));
        // Kept in step with `m_lines`: the same index gives a line and its record. Both lists are
        // refilled together, as old record numbers mean nothing after a rebuild.
        m_recnos.push_back(custords.recno());
    }
    custords.goTop();
    // A reload puts the highlight back on the first line, whatever was highlighted before.
    m_current = m_lines.empty() ? -1 : 0;
}

void OrderHistory::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void OrderHistory::storeLoginFlag(std::string_view field, bool on) {
    if (!m_hasLogin) {
        return;
    }
    // The row is fetched again for the write instead of holding a table pointer from the
    // constructor.
    if (Table* logins = core::userLoginRow(m_session)) {
        logins->replace(field, Value(on));
    }
}

void OrderHistory::setUnprocessedonly(bool on) {
    guarded([&] {
        // Not stored in the login row, so a newly opened history starts with this box cleared.
        m_filters.unprocessedonly = on;
        reload();
    });
}

void OrderHistory::setInclarchived(bool on) {
    guarded([&] {
        m_filters.inclarchived = on;
        storeLoginFlag("showarch", on);
        reload();
    });
}

void OrderHistory::setShowshipped(bool on) {
    guarded([&] {
        m_filters.showshipped = on;
        storeLoginFlag("shwshipped", on);
        reload();
    });
}

void OrderHistory::choose(int index) {
    guarded([&] {
        const int picked = index < 0 ? m_current : index;
        if (picked < 0 || picked >= static_cast<int>(m_recnos.size())) {
            return;
        }
        Table* custords = m_session.area(kCustordsAlias);
        // The choice is recorded after the move succeeds. If the area is gone or the record is not
        // found, the form stays open without a choice.
        if (custords == nullptr || !custords->go(m_recnos[static_cast<size_t>(picked)])) {
            return;
        }
        m_current = picked;
        m_chosen = true;
        m_chosenOrder = platform::integerOf(custords->get("ordernum"));
        close();
    });
}

void OrderHistory::exitButton() {
    m_chosen = false;
    m_chosenOrder = 0;
    close();
}

bool order_history(core::Session& session, int64_t custnum) {
    OrderHistory history(session, custnum);
    session.screens().show(history);
    if (history.chosen()) {
        // The area is shared, so its position is checked again after the form has closed; if it no
        // longer stands on the chosen order, the result is the same as no choice.
        Table* custords = session.area(kCustordsAlias);
        if (custords != nullptr &&
            platform::integerOf(custords->get("ordernum")) == history.chosenOrder()) {
            return true;
        }
    }
    session.setMemvar("autoexit", Value(false));
    session.setMemvar("odrselexitpressed", Value(true));
    return false;
}

void registerOrderHistory(core::Modules& modules) {
    modules.add("order_history", [](core::Session& session, const std::vector<Value>& arguments) {
        int64_t custnum = 0;
        // A numeric argument wins even when it is 0; an argument of another type falls through to
        // the memory variable, and with neither the customer number is 0.
        if (!arguments.empty() && arguments[0].isNumeric()) {
            custnum = arguments[0].integer();
        } else if (const Value* memvar = session.memvar("custnum")) {
            custnum = platform::integerOf(*memvar);
        }
        (void)order_history(session, custnum);
    });
}

}  // namespace quorvane::order_dialogs
