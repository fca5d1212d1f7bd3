#pragma once

// The pending list of six orders of six customers, built as the Batch Processing panel builds
// it, and scripted sessions on its data set.

#include <string>
#include <vector>

#include "core/work_selections.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "release/pending_orders.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// One pending order of the list.
struct PendingOrder {
    int64_t ordernum;
    const char* lastname;
    const char* mop;
    int64_t paynum;  // 0: none; 99: a payment that is not there
    const char* holdcode;
};

// Payment 71: a check paid with a second method by card; 72: a card with a check as second.
inline const std::vector<PendingOrder> kPendingOrders = {
    {101, "Baker", "C", 71, "PENDING"}, {102, "Cole", "R", 72, "DEC CC"},
    {103, "Dunn", "R", 0, ""},          {104, "Ellis", "R", 99, "PENDING"},
    {105, "Ford", "M", 0, ""},          {106, "Grant", "G", 0, "CREDIT"},
};

class PendingOrdersTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "payments", {{"paynum", Value(71)}, {"payothmop", Value("R")}});
        appendRow(data(), "payments", {{"paynum", Value(72)}, {"payothmop", Value("C")}});
        int64_t custnum = 0;
        for (const PendingOrder& order : kPendingOrders) {
            ++custnum;
            appendRow(data(), "cust",
                      {{"custnum", Value(custnum)},
                       {"lastname", Value(order.lastname)},
                       {"firstname", Value("Ann")},
                       {"phone", Value("555-010" + std::to_string(custnum))}});
            appendRow(
                data(), "orders",
                {{"ordernum", Value(order.ordernum)},
                 {"custnum", Value(custnum)},
                 {"pending", Value(true)},
                 {"mop", Value(order.mop)},
                 {"paynum", Value(order.paynum)},
                 {"holdcode", Value(order.holdcode)},
                 {"holdreason", Value("waiting " + std::to_string(order.ordernum))},
                 {"holduntil", Value(platform::Date(2024, 4, 1))},
                 {"odrstatus", Value("history of " + std::to_string(order.ordernum))},
                 {"odr_date", Value(platform::Date(2024, 3, 1))},
                 {"odr_total",
                  Value(platform::Decimal::parseOrThrow(std::to_string(order.ordernum) + ".25"))}});
        }
    }

    using Value = platform::Value;

    /// A session with the pending list built by the panel's selection.
    core::Session& beginWithList() {
        core::Session& s = begin();
        EXPECT_EQ(release::selectPendingOrders(s), 6);
        return s;
    }

    /// A field of an order as another session sees it.
    Value orderField(int64_t ordernum, const char* field) {
        platform::Table& orders = core::storedTable(*newDataSetSession().session, "orders");
        (void)orders.setOrder("ordernum");
        if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            ADD_FAILURE() << "order " << ordernum << " is gone";
            return Value();
        }
        return orders.get(field);
    }
    std::string orderText(int64_t ordernum, const char* field) {
        return platform::rtrim(platform::textOf(orderField(ordernum, field)));
    }
};

}  // namespace quorvane::testing
