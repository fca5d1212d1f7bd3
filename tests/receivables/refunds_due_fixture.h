#pragma once

// Refunds due: customers, payments and orders as the payment save leaves them, the
// refunds-due list built as the Batch Processing panel builds it, and scripted sessions on
// the data set.

#include <string>
#include <utility>
#include <vector>

#include "core/work_selections.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "receivables/refunds_due.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// One order of the fixture with its payment.
struct RefundOrder {
    int64_t ordernum;
    int64_t custnum;
    int64_t paynum;
    const char* odrStatus;
    const char* history;  // `odrstatus` before the run
};

/// One payment: whether its refund is due.
struct RefundPayment {
    int64_t paynum;
    bool refunddue;
};

// Payment 501 covers three listed orders; 502 one listed and one cancelled (never listed);
// 503 is not due; 504 one listed order with an empty history.
inline const std::vector<RefundPayment> kRefundPayments = {
    {501, true}, {502, true}, {503, false}, {504, true}};
inline const std::vector<RefundOrder> kRefundOrders = {
    {1001, 1, 501, "A", "Order taken"},
    {1002, 2, 501, "A", "Order taken"},
    {1003, 1, 501, "A", "Order taken"},
    {1004, 3, 502, "A", "Shipped"},
    {1005, 3, 502, "D", "Cancelled"},
    {1006, 2, 503, "A", "Order taken"},
    {1007, 4, 504, "", ""},
};

class RefundsDueTest : public DataSetScreenTest {
protected:
    using Value = platform::Value;

    void SetUp() override {
        DataSetScreenTest::SetUp();
        const char* names[] = {"Adams", "Baker", "Cole", "Dunn"};
        for (int64_t custnum = 1; custnum <= 4; ++custnum) {
            appendRow(data(), "cust",
                      {{"custnum", Value(custnum)},
                       {"lastname", Value(names[custnum - 1])},
                       {"firstname", Value("Ann")},
                       {"company", Value("Co " + std::to_string(custnum))},
                       {"city", Value("Salem")},
                       {"phone", Value("555-010" + std::to_string(custnum))}});
        }
        seed(kRefundPayments, kRefundOrders);
    }

    /// Appends the payments and orders.
    void seed(const std::vector<RefundPayment>& payments, const std::vector<RefundOrder>& orders) {
        for (const RefundPayment& payment : payments) {
            appendRow(data(), "payments",
                      {{"paynum", Value(payment.paynum)},
                       {"refunddue", Value(payment.refunddue)},
                       {"collected", Value(platform::Decimal::parseOrThrow("150.00"))}});
        }
        for (const RefundOrder& order : orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(order.ordernum)},
                       {"custnum", Value(order.custnum)},
                       {"paynum", Value(order.paynum)},
                       {"odr_status", Value(order.odrStatus)},
                       {"odrstatus", Value(order.history)},
                       {"odr_date", Value(platform::Date(2024, 2, 1))},
                       {"odr_total", Value(platform::Decimal::parseOrThrow(
                                         std::to_string(order.ordernum - 900) + ".50"))}});
        }
    }

    void readySession(core::Session& session) override { session.login.lastid = "JD"; }

    /// A session with the refunds-due list built by the panel's selection.
    core::Session& beginWithList(int64_t expected = 5) {
        core::Session& s = begin();
        EXPECT_EQ(receivables::selectRefundsDue(s), expected);
        return s;
    }

    /// The stored table as another session sees it, on `tag`.
    platform::Table& outside(const char* table, const char* tag) {
        if (m_outside == nullptr) {
            m_outside = newDataSetSession().session.get();
            m_outside->login.lastid = "XX";
        }
        platform::Table& t = core::storedTable(*m_outside, table);
        (void)t.setOrder(tag);
        return t;
    }
    /// The session of outside(), for writes of another workstation.
    core::Session& outsider() {
        (void)outside("orders", "ordernum");
        return *m_outside;
    }

    /// An order's history memo as stored.
    std::string history(int64_t ordernum) {
        platform::Table& orders = outside("orders", "ordernum");
        if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            ADD_FAILURE() << "order " << ordernum << " is gone";
            return {};
        }
        return platform::textOf(orders.get("odrstatus"));
    }
    /// A payment as stored: "<refunddue T/F> <ovpyrefdt MM/DD/YYYY or empty>".
    std::string paymentState(int64_t paynum) {
        platform::Table& payments = outside("payments", "paynum");
        if (!payments.seek(Value(paynum), platform::SeekMode::Exact)) {
            return "gone";
        }
        const platform::Date date = payments.get("ovpyrefdt").date();
        return std::string(platform::logicalOf(payments.get("refunddue")) ? "T" : "F") + " " +
               (date.isEmpty() ? std::string("-") : date.toMdy());
    }
    /// Deletes a row of a data-set table found on `tag`, as another workstation would.
    void deleteRow(const char* table, const char* tag, int64_t key) {
        platform::Table& t = outside(table, tag);
        ASSERT_TRUE(t.seek(Value(key), platform::SeekMode::Exact)) << table << " " << key;
        t.deleteRecord();
    }

    static constexpr const char* kLine = "Refund was marked as paid on 03/05/2024 by User: JD";

    core::Session* m_outside = nullptr;
};

}  // namespace quorvane::testing
