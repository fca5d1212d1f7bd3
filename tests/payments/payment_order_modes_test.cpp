// The order screen's Process Payments opens the payment screen of the client (the two-card
// screen for client 62) in ADD for an order without a payment and in EDIT for a paid one,
// over the order on the screen.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "order_entry/order_commands.h"
#include "order_entry/order_screen.h"
#include "payment_order_fixture.h"
#include "payments/payment_screen.h"
#include "payments/wexmoor_screen.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class PaymentOrderModesTest : public PaymentOrderTest {};

TEST_P(PaymentOrderModesTest, EachScreenOpensInAddForAnUnpaidOrderAndInEditForAPaidOne) {
    struct Case {
        const char* name;
        int client;
        bool paid;
        const char* mode;
    };
    // A stored check payment for the paid order to open.
    appendRow(data(), "payments",
              {{"paynum", whole(70)},
               {"paymop", text("C")},
               {"payapprov", text("881")},
               {"prime_amt", money("10.00")}});
    storePayableOrder(1001);
    storePayableOrder(1002, {{"paynum", whole(70)}, {"mop", text("C")}});
    for (const Case& c :
         {Case{"payment, unpaid", 0, false, "ADD"}, Case{"payment, paid", 0, true, "EDIT"},
          Case{"payment_wexmoor, unpaid", 62, false, "ADD"},
          Case{"payment_wexmoor, paid", 62, true, "EDIT"}}) {
        SCOPED_TRACE(c.name);
        core::Session& s = paymentSession(c.client);
        const int64_t ordernum = c.paid ? 1002 : 1001;
        std::string opened;
        runOrderScreen(s, "EDIT", ordernum, [&](order_entry::OrderScreen& screen) {
            ASSERT_EQ(screen.order().whole("ordernum"), ordernum);
            const auto seen = [&](const payments::PaymentValues& values, std::string form) {
                opened = form + " " + values.text("aemode") + " " +
                         std::to_string(values.order().whole("ordernum")) + " " +
                         std::to_string(values.whole("paynum"));
            };
            if (c.client == 62) {
                screens().expectForm<payments::wexmoor::OrdPay>(
                    [&](payments::wexmoor::OrdPay& pay) { seen(pay.values(), "payment_wexmoor"); });
            } else {
                screens().expectForm<payments::PaymentScreen>(
                    [&](payments::PaymentScreen& pay) { seen(pay.values(), "payment"); });
            }
            EXPECT_TRUE(order_entry::ProcessPayments(screen));
            EXPECT_EQ(screen.order().whole("ordernum"), ordernum);
        });
        EXPECT_EQ(opened, std::string(c.client == 62 ? "payment_wexmoor " : "payment ") + c.mode +
                              " " + std::to_string(ordernum) + " " + (c.paid ? "70" : "0"));
        finish();
    }
}

}  // namespace

QUORVANE_INSTANTIATE_ENGINES(PaymentOrderModesTest);

}  // namespace quorvane::testing
