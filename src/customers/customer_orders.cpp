/*
 * Counts a customer's main orders in the live table and, when the user's login row asks for it, in
 * each archived year, and finds the order to open for that customer. Both public paths try the
 * live table first. CountOrders adds the years to the live count, while historyOrderToOpen turns
 * to them only when the live table has no main order. The archive path also leaves a `custords`
 * work area open in the session. CountOrders should run first, because it shows the message for a
 * missing year list and historyOrderToOpen stays silent.
 */
#include "customers/customer_orders.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "core/user_login.h"
#include "maintenance/archive_years.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

/// Order numbers from here on are back orders and refunds (kind digit, sub-number, parent).
constexpr int64_t kFirstSubOrder = 1'000'000'000;
// Splits a sub-order number: 1,020,000,500 % 10,000,000 gives parent 500, and the division gives
// 102, the kind digit with the sub-number.
constexpr int64_t kMainDigits = 10'000'000;

std::string sourceOf(const Table& table) {
    return table.database().qualified(table.physicalName());
}

std::string columnOf(const Table& table, std::string_view field) {
    return table.schema().field(field)->column();
}

/// The customer's main orders in an `orders` table (live or of a year), deleted ones not.
int64_t countMainOrders(const Table& orders, int64_t custnum) {
    // Only table and column names are joined into the text; the customer number and the limit are
    // bound as parameters. Taking the names from the table lets one query serve the live table and
    // the years.
    const std::string sql = "SELECT COUNT(*) FROM " + sourceOf(orders) + " WHERE " +
                            columnOf(orders, "custnum") + " = ? AND " +
                            columnOf(orders, "ordernum") + " < ?";
    return orders.database()
        .connection()
        .queryInt(sql, {Value(custnum), Value(kFirstSubOrder)})
        .value_or(0);
}

// Holds copies of the fields, so that the rows can be sorted after the scan has moved on.
struct ArchivedOrder {
    int64_t ordernum = 0;
    bool processed = false;
    std::string odr_status;
    std::string odr_type;
    platform::Date odr_date;
};

}  // namespace

// Numbers below the sub-order range come back unchanged; 1,020,000,500 gives 500.
int64_t mainOrderOf(int64_t ordernum) {
    return ordernum >= kFirstSubOrder ? ordernum % kMainDigits : ordernum;
}

bool showArchived(core::Session& session) {
    Table* logins = core::userLoginRow(session);
    if (logins == nullptr) {
        return false;
    }
    // A value that is not logical reads as off, as does a missing login row.
    const Value& showarch = logins->get("showarch");
    return showarch.isLogical() && showarch.logical();
}

void setShowArchived(core::Session& session, bool on) {
    Table* logins = core::userLoginRow(session);
    if (logins != nullptr) {
        logins->replace("showarch", Value(on));
    }
}

OrderCount CountOrders(core::Session& session, int64_t custnum) {
    OrderCount result;
    if (std::unique_ptr<Table> orders =
            core::openDataSetApart(session, "orders", "_orders_of_customer")) {
        result.count = countMainOrders(*orders, custnum);
    }
    // Set before the years are added, so it speaks of the live table alone: 0 live and 3 archived
    // orders give count 3 with this true. It is also true when no order exists anywhere.
    result.larchonly = result.count == 0;
    result.inclarchived = showArchived(session);
    if (!result.inclarchived) {
        return result;
    }
    const auto years = maintenance::archiveYears(session);
    if (!years) {
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return result;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        std::unique_ptr<Table> orders = maintenance::openArchiveTable(session, year, "orders");
        if (orders == nullptr) {
            // The year's folder lost its orders: the user stops searching the archives, and
            // the years still there are counted this time.
            setShowArchived(session, false);
            result.inclarchived = false;
            continue;
        }
        result.count += countMainOrders(*orders, custnum);
    }
    return result;
}

int64_t historyOrderToOpen(core::Session& session, int64_t custnum, bool inclarchived) {
    const int64_t custnumKey = custnum;
    if (std::unique_ptr<Table> orders =
            core::openDataSetApart(session, "orders", "_orders_of_customer")) {
        orders->setFilter([custnumKey](const platform::Record& row) {
            return row.get("custnum").integer() == custnumKey &&
                   row.get("ordernum").integer() < kFirstSubOrder;
        });
        orders->goTop();
        if (!orders->eof()) {
            return orders->get("ordernum").integer();
        }
    }
    if (!inclarchived) {
        return 0;
    }
    // The count has shown the message of a missing year list already.
    const auto years = maintenance::archiveYears(session);
    if (!years) {
        return 0;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        std::unique_ptr<Table> orders = maintenance::openArchiveTable(session, year, "orders");
        if (orders == nullptr) {
            continue;
        }
        // Unlike the live filter, this one lets back orders and refunds through, so a year holding
        // only those still ends the search.
        orders->setFilter([custnumKey](const platform::Record& row) {
            return row.get("custnum").integer() == custnumKey;
        });
        std::vector<ArchivedOrder> found;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const Value& processed = orders->get("processed");
            found.push_back({.ordernum = orders->get("ordernum").integer(),
                             .processed = processed.isLogical() && processed.logical(),
                             .odr_status = orders->get("odr_status").text(),
                             .odr_type = orders->get("odr_type").text(),
                             .odr_date = orders->get("odr_date").date()});
        }
        if (found.empty()) {
            continue;
        }
        // Highest parent number first, then the main order ahead of its sub-orders, since its
        // quotient is 0: 500, 1,020,000,500 and 700 become 700, 500, 1,020,000,500.
        std::stable_sort(found.begin(), found.end(),
                         [](const ArchivedOrder& a, const ArchivedOrder& b) {
                             const int64_t mainA = a.ordernum % kMainDigits;
                             const int64_t mainB = b.ordernum % kMainDigits;
                             if (mainA != mainB) {
                                 return mainA > mainB;
                             }
                             return a.ordernum / kMainDigits < b.ordernum / kMainDigits;
                         });
        (void)session.closeArea("custords");
        Table& custords = session.addArea(platform::WorkTable::create(
            session.store().work(), session.store().registry().layout("custords"), "custords"));
        platform::Record row(custords.schema());
        for (const ArchivedOrder& order : found) {
            // The one record is reused, so it is emptied to keep a previous order's values out.
            row.clear();
            row.set("ordernum", Value(order.ordernum));
            row.set("processed", Value(order.processed));
            row.set("odr_status", Value(order.odr_status));
            row.set("odr_type", Value(order.odr_type));
            row.set("archived", Value(true));
            row.set("odr", Value(order.ordernum % kMainDigits));
            row.set("sub", Value(order.ordernum / kMainDigits));
            row.set("displine", Value(order.odr_date.toMdy()));
            (void)custords.append(row);
        }
        // Puts the area on its first row, so the number returned is that of the row `custords`
        // stands on. Later years are not read.
        custords.goTop();
        return custords.get("ordernum").integer();
    }
    return 0;
}

}  // namespace quorvane::customers
