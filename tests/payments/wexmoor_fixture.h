#pragma once

// The two-card payment screen's tests: client 62's session on the shared order data set,
// the payment methods and card types of `pmtmthds`, stored orders and payments of customer
// 1, and the order screen standing on one of them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "order_entry/order_commands_fixture.h"
#include "order_entry/order_lines.h"
#include "payments/amount_dialogs.h"
#include "payments/payment_values.h"
#include "payments/wexmoor_screen.h"

namespace quorvane::testing {

class WexmoorFixtureTest : public OrderCommandsTest {
protected:
    void SetUp() override {
        OrderCommandsTest::SetUp();
        const auto method = [this](const char* name, const char* key, const char* mask, bool card,
                                   const char* order) {
            appendRow(data(), "pmtmthds",
                      {{"pmtmethod", text(name)},
                       {"methodkey", text(key)},
                       {"mask", text(mask)},
                       {"creditcard", platform::Value(card)},
                       {"displayord", text(order)}});
        };
        method("Credit Card", "R", "", false, "1");
        method("Check", "C", "", false, "2");
        method("Money Order", "M", "", false, "3");
        method("Payment On Account", "T", "", false, "4");
        method("Gift Certificate", "G", "", false, "5");
        method("Visa", "V", "9999-9999-9999-9999", true, "1");
        method("MasterCard", "M", "9999-9999-9999-9999", true, "2");
        method("American Express", "A", "9999-999999-99999", true, "3");
        method("Diner's Club", "N", "9999-999999-9999", true, "4");
        method("Discover", "D", "9999-9999-9999-9999", true, "5");
        method("Store card", "S", "", true, "");
    }
    void TearDown() override {
        m_payment.reset();
        OrderCommandsTest::TearDown();
    }

    /// A stored order of customer 1 with its total.
    void order(int64_t ordernum, const char* total, const Fields& more = {}) {
        Fields fields = {{"ordernum", whole(ordernum)},
                         {"custnum", whole(kPlainCustomer)},
                         {"odr_type", text("S")},
                         {"odr_status", text("A")},
                         {"odr_date", platform::Value(platform::Date(2024, 3, 1))},
                         {"odr_total", money(total)}};
        appendRow(data(), "orders", withFields(fields, more));
    }

    /// `fields` with each of `more` in place of the field of its name, or added.
    static Fields withFields(Fields fields, const Fields& more) {
        for (const auto& field : more) {
            auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& existing) {
                return existing.first == field.first;
            });
            if (same != fields.end()) {
                same->second = field.second;
            } else {
                fields.push_back(field);
            }
        }
        return fields;
    }

    /// The stored `orders` row of an order.
    platform::Record orderRow(int64_t ordernum) {
        auto orders = data().open(*m_registry.find("orders"), "orders_row");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->record();
            }
        }
        ADD_FAILURE() << "no order " << ordernum;
        return orders->record();
    }

    /// Client 62's session with the order screen standing on the stored order.
    core::Session& onOrder(int64_t ordernum) {
        core::Session& s = ready(62);
        order_entry::OrderScreen& screen = screenFor(s);
        screen.order().readFrom(orderRow(ordernum));
        (void)order_entry::CreateOdrTempFile(s, screen.order());
        return s;
    }

    /// The two-card screen opened (and first activated) over the order screen's order.
    payments::wexmoor::OrdPay& openPayment(core::Session& s, const std::string& mode = "ADD") {
        m_payment = std::make_unique<payments::wexmoor::OrdPay>(s, m_screen->order(), mode,
                                                                m_screen->order().text("odr_type"));
        EXPECT_TRUE(m_payment->open());
        m_payment->activate();
        return *m_payment;
    }

    /// The next amount dialog is answered with `typed` (Enter), or cancelled when empty; its
    /// mode and question are checked.
    void answerAmount(int which, const std::string& method, const std::string& typed = {}) {
        screens().expectForm<payments::PaymentAmountEntry>(
            [which, method, typed](payments::PaymentAmountEntry& dialog) {
                EXPECT_EQ(dialog.which(), which);
                EXPECT_EQ(dialog.question(), "What is the amount of the " + method + "?");
                if (typed.empty()) {
                    dialog.cancel();
                } else {
                    EXPECT_TRUE(dialog.setAmountText(typed));
                    dialog.enterButton();
                }
            });
    }

    static platform::Value day(int d) { return platform::Value(platform::Date(2024, 3, d)); }
    static std::string amount(const payments::PaymentValues& values, const char* field) {
        return values.number(field).toString(2);
    }

    std::unique_ptr<payments::wexmoor::OrdPay> m_payment;
};

}  // namespace quorvane::testing
