#include "order_entry/order_numbers.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error_handler.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Value;

namespace {

constexpr int64_t kKindPlace = 1'000'000'000;
constexpr int64_t kSubPlace = 10'000'000;
constexpr int64_t kTenDigits = 10'000'000'000;
constexpr int kHighestSubNumber = 99;

/// The key space of the sub-order locks: main order numbers above this prefix ("SO"), so no
/// lock of the store's own (keys below 2^32) shares a key with one.
constexpr int64_t kSubOrderLockSpace = int64_t{0x534F} << 32;

/// The statement reading the numbers a new sub-order's number is reckoned from: the
/// customer's orders of the kind linked to the main order (the rule's own set), and any
/// order already numbered as a sub-order of that kind and main order, so a number once
/// given (to a row deleted since, or to another customer's row) is never given again. It
/// reads the full table, deleted rows included; `?2` ... are the 99 possible numbers. Only
/// the main order is sought on a key: the customer and the kind of the linked orders come
/// back as columns 2 and 3 to be compared by the caller (column 1 is 1 for those rows), so
/// the engine cannot choose the far less selective key on the customer or the kind.
std::string subOrderNumbersSql(const platform::Database& data, const std::string& physical) {
    const std::string all = data.qualified(physical + "__all");
    std::string sql = "SELECT ordernum, 1, custnum, odr_type FROM " + all +
                      " WHERE backodrnum = ? UNION ALL SELECT ordernum, 0, 0, '' FROM ";
    if (data.connection().engine() == platform::Engine::Postgres) {
        // Without table statistics PostgreSQL takes a list of 99 numbers in one condition for
        // most of the table and reads the whole table at every split; one look-up a number
        // on the order-number key stays as quick however many orders there are.
        return sql + "unnest(?::int8[]) AS k(n) CROSS JOIN LATERAL (SELECT ordernum FROM " + all +
               " WHERE ordernum = k.n OFFSET 0) AS taken";
    }
    sql += all + " WHERE ordernum IN (";
    for (int sub = 1; sub <= kHighestSubNumber; ++sub) {
        sql += sub == 1 ? "?" : ", ?";
    }
    return sql + ")";
}

/// Takes the lock of a main order number for the rest of the connection's transaction
/// (nothing on an engine whose write transaction already excludes other writers).
void lockMainOrder(platform::Connection& connection, int64_t mainOrder) {
    const std::string sql = connection.dialect().lockKeyInTransactionSql();
    if (sql.empty()) {
        return;
    }
    platform::Statement& lock = connection.cached(sql);
    lock.reset();
    lock.bind(1, Value(kSubOrderLockSpace | mainOrder));
    (void)lock.step();
    lock.reset();
}

}  // namespace

char kindOfOrderNumber(int64_t ordernum) {
    if (ordernum <= 0 || ordernum >= kTenDigits) {
        return '\0';
    }
    switch (ordernum / kKindPlace) {
        case 1:
            return kBackOrder;
        case 2:
            return kRefundOrder;
        default:
            return '\0';
    }
}

int64_t mainOrderOf(int64_t ordernum) {
    return ordernum <= 0 ? 0 : ordernum % kSubPlace;
}

int subNumberOf(int64_t ordernum) {
    return ordernum <= 0 ? 0 : static_cast<int>((ordernum / kSubPlace) % 100);
}

std::string cmainodr(int64_t ordernum) {
    return ordernum <= 0 ? "NEW" : std::to_string(mainOrderOf(ordernum));
}

std::string csubodr(int64_t ordernum) {
    if (kindOfOrderNumber(ordernum) == '\0') {
        return {};
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", subNumberOf(ordernum));
    return digits;
}

int64_t GetOrdernum(core::Session& session, OrderState& order) {
    if (platform::Table* cust = session.area("cust"); cust != nullptr && !cust->eof()) {
        order.readCustomer(cust->record());
    }
    const int64_t number = core::GetRecNo(session, "orders", "ordernum");
    if (number < 0) {
        session.ui().message(std::string(kNoOrdernumText));
        return -1;
    }
    // The counter is not held back: a number past the scheme is drawn and left as a gap, so
    // every later save meets the same refusal until the data set is renumbered.
    if (number > kHighestMainOrder) {
        session.ui().message(std::string(kMainOrdersUsedUpText) + std::to_string(number) +
                             std::string(kMainOrdersUsedUpTail));
        return -1;
    }
    order.set("ordernum", Value(number));
    return number;
}

int64_t GetItemnum(core::Session& session, OrderState& order) {
    const int64_t number = core::GetRecNo(session, "items", "itemnum");
    if (number < 0) {
        session.ui().message(std::string(kNoItemnumText));
        return -1;
    }
    order.set("itemnum", Value(number));
    return number;
}

int64_t GetItemnums(core::Session& session, int64_t count) {
    if (count < 1) {
        session.ui().message("Invalid parameter(s).  GetItemnums");
        return -1;
    }
    const int64_t first = core::GetRecNoBlock(session, "items", "itemnum", count);
    if (first < 0) {
        session.ui().message(std::string(kNoItemnumText));
        return -1;
    }
    return first;
}

int64_t GetSubOdrNum(core::Session& session, OrderState& order, SubOrderCaller caller) {
    const int64_t backodrnum = order.whole("backodrnum");
    const int64_t mainOrder = mainOrderOf(backodrnum);
    const std::string kind = order.text("odr_type");
    const int64_t kindDigit = kind == "B" ? 1 : 2;

    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* orders = session.store().registry().find("orders");
    if (data == nullptr || orders == nullptr) {
        throw std::logic_error("GetSubOdrNum: the data set's orders cannot be reached");
    }
    platform::Connection& connection = data->connection();
    // The lock and the read must share the write that inserts the number's row: outside one
    // the lock would end before the insert, and a second writer could read the same highest.
    if (!connection.inTransaction()) {
        throw std::logic_error("GetSubOdrNum runs inside the caller's write transaction");
    }
    if (caller == SubOrderCaller::BatchSplit && backodrnum == 0) {
        core::AddRecordToErrorLogDBF(session, 0, kZeroBackodrnumText, "", "GETSUBODRNUM", 0,
                                     "QX-PROC", false);
    }
    lockMainOrder(connection, mainOrder);

    platform::Statement& read =
        connection.cached(subOrderNumbersSql(*data, data->physicalName(*orders)));
    read.reset();
    read.bind(1, Value(backodrnum));
    if (connection.engine() == platform::Engine::Postgres) {
        std::string numbers = "{";
        for (int sub = 1; sub <= kHighestSubNumber; ++sub) {
            numbers += (sub == 1 ? "" : ",") +
                       std::to_string(kindDigit * kKindPlace + sub * kSubPlace + mainOrder);
        }
        read.bind(2, Value(numbers + "}"));
    } else {
        for (int sub = 1; sub <= kHighestSubNumber; ++sub) {
            read.bind(1 + sub, Value(kindDigit * kKindPlace + sub * kSubPlace + mainOrder));
        }
    }
    const int64_t custnum = order.whole("custnum");
    int highest = -1;
    while (read.step()) {
        const bool linked = read.columnInt(1) == 1;
        if (linked && (read.columnInt(2) != custnum ||
                       platform::rtrim(read.columnText(3)) != platform::rtrim(kind))) {
            continue;
        }
        highest = std::max(highest, subNumberOf(read.columnInt(0)));
    }
    read.reset();
    if (highest < 0) {
        highest = subNumberOf(backodrnum);
    }
    if (highest > kHighestSubNumber - 1) {
        session.ui().message(std::string(kTooManySubOrdersText));
        session.ui().message(std::string(kNoOrdernumText));
        return -1;
    }
    const int64_t number = kindDigit * kKindPlace + (highest + 1) * kSubPlace + mainOrder;
    order.set("ordernum", Value(number));
    return number;
}

}  // namespace quorvane::order_entry
