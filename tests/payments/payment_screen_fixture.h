#pragma once

// The payment screen's tests: customer 1 (Pat Plain, balance 50.00, Visa 4111111111111111
// expiring 12/27 on file) with its orders, the payment methods and card types of the data
// set, JOE's session (privilege 9, card processing allowed, no supervisor) standing on the
// customer, and the order screen's memory copy of the current order. Today is 03/05/2024.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "order_entry/order_state.h"
#include "payments/amount_dialogs.h"
#include "payments/payment_screen.h"
#include "payments/payment_values.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

inline constexpr const char* kCustomerCard = "4111111111111111";
inline constexpr const char* kParentCard = "5500000000000004";

class PaymentScreenTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void TearDown() override {
        m_screen.reset();
        m_order.reset();
        DataSetScreenTest::TearDown();
    }

    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }
    static platform::Decimal amount(const char* text) {
        return platform::Decimal::parseOrThrow(text);
    }
    static platform::Value whole(int64_t n) { return platform::Value(n); }
    static platform::Value text(const std::string& s) { return platform::Value(s); }
    static platform::Value day(int y, int m, int d) {
        return platform::Value(platform::Date(y, m, d));
    }

    /// Writes fields into the current (first) row of a table open in the session.
    void setRow(core::Session& s, const char* alias, const std::string& folder,
                const Fields& fields) {
        platform::Table* table = core::openedTable(s, alias, folder);
        ASSERT_NE(table, nullptr) << alias;
        table->goTop();
        if (table->eof()) {
            (void)table->appendBlank();
        }
        table->replace(fields);
    }
    void datacfg(core::Session& s, const Fields& fields) {
        setRow(s, "datacfg", s.dataSet.datadir, fields);
    }
    void switches(core::Session& s, const Fields& fields) {
        setRow(s, "switches", s.dataSet.originaldir, fields);
    }
    void login(core::Session& s, const Fields& fields) {
        setRow(s, "logins", s.dataSet.originaldir, fields);
    }

    /// A row appended through the session (card fields through the vault).
    void add(core::Session& s, const char* table, const Fields& fields,
             const std::string& card = {}, const std::string& cvv = {}) {
        platform::Table& t = *core::openedTable(s, table, s.dataSet.datadir);
        platform::Record row(t.schema());
        for (const auto& [field, value] : fields) {
            row.set(field, value);
        }
        if (!card.empty()) {
            if (std::string(table) == "cust") {
                ASSERT_TRUE(customers::setCustomerCard(s, row, card));
            } else if (std::string(table) == "payments") {
                ASSERT_TRUE(payments::setCardColumns(s, row, "payccnum", card));
            } else {
                ASSERT_TRUE(payments::setCardColumns(s, row, "cardnum", card));
            }
        }
        if (!cvv.empty()) {
            ASSERT_TRUE(payments::setCvvColumns(
                s, row, std::string(table) == "payments" ? "paycvv2" : "cvv2", cvv));
        }
        (void)t.append(row);
    }

    /// An order of customer 1: standard, active, of 03/01/2024, `total`.
    void addOrder(core::Session& s, int64_t ordernum, const char* total, const Fields& more = {},
                  const std::string& card = {}) {
        Fields fields = {{"ordernum", whole(ordernum)}, {"custnum", whole(1)},
                         {"odr_type", text("S")},       {"odr_status", text("A")},
                         {"odr_date", day(2024, 3, 1)}, {"odr_total", money(total)},
                         {"sales_id", text("JOE")},     {"exp", text("  /  ")}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& existing : fields) {
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        add(s, "orders", fields, card);
    }

    /// Empties the tables start() and the tests fill, for the next case's start().
    void emptyCustomerTables() {
        for (const char* table : {"orders", "payments", "cust", "pmtmthds"}) {
            emptyTable(table);
        }
    }

    /// JOE's session on the data set with its settings, methods and customer 1.
    core::Session& start(int clientCode = 0) {
        core::Session& s = begin();
        s.startup.versioncode = clientCode;
        s.login.lastid = "JOE";
        s.login.privlevel = 9;
        s.login.g_is_supervisor = false;
        if (!m_loginAdded) {
            addLogin("JOE", "secret", 9);
            m_loginAdded = true;
        }
        platform::Table* logins = core::openedTable(s, "logins", s.dataSet.originaldir);
        logins->goTop();
        logins->replace({{"ccprocsok", platform::Value(true)}});
        setRow(s, "cfg", s.dataSet.originaldir, {{"dfsettlecc", platform::Value(true)}});
        datacfg(s, {{"pymt_umax", money("0.00")}});
        switches(s, {{"chk_settle", platform::Value(false)}});
        setRow(s, "settings_ccbatch", s.dataSet.datadir, {{"holdccdecl", whole(5)}});
        struct Method {
            const char* name;
            const char* key;
            const char* mask;
            const char* order;
            bool card;
        };
        for (const Method& m : std::vector<Method>{
                 {"Credit Card", "R", "", "1", false},
                 {"Check", "C", "", "2", false},
                 {"Money Order", "M", "", "3", false},
                 {"Gift Certificate", "G", "", "4", false},
                 {"Payment On Account", "T", "", "5", false},
                 {"Visa", "V", "9999-9999-9999-9999", "1", true},
                 {"MasterCard", "M", "9999-9999-9999-9999", "2", true},
                 {"American Express", "A", "9999-999999-99999", "3", true},
                 {"Discover", "D", "9999-9999-9999-9999", "4", true},
             }) {
            add(s, "pmtmthds",
                {{"pmtmethod", text(m.name)},
                 {"methodkey", text(m.key)},
                 {"mask", text(m.mask)},
                 {"displayord", text(m.order)},
                 {"creditcard", platform::Value(m.card)}});
        }
        add(s, "cust",
            {{"custnum", whole(1)},
             {"firstname", text("Pat")},
             {"lastname", text("Plain")},
             {"company", text("Plain Goods")},
             {"balance", money("50.00")},
             {"cardtype", text("V")},
             {"exp", text("12/27")},
             {"sales_id", text("ZZZ")}},
            kCustomerCard);
        platform::Table* cust =
            core::openedTable(s, "cust", s.dataSet.datadir, core::ModeClause::Default, "custnum");
        (void)cust->setOrder("custnum");
        (void)cust->seek(whole(1), platform::SeekMode::Exact);
        return s;
    }

    /// The order screen's memory copy of a stored order and its `COrdsTmp` rows (every order
    /// of customer 1, as the order screen lists them).
    order_entry::OrderState& current(core::Session& s, int64_t ordernum, bool archived = false) {
        m_screen.reset();
        m_order = std::make_unique<order_entry::OrderState>(s);
        (void)s.closeArea(order_entry::kOrdersWorkTable);
        platform::Table& orders = *core::openedTable(s, "orders", s.dataSet.datadir,
                                                     core::ModeClause::Default, "ordernum");
        platform::Table& work = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            platform::Record row(work.schema());
            platform::copyShared(orders.record(), row);
            (void)work.append(row);
        }
        (void)orders.setOrder("ordernum");
        EXPECT_TRUE(orders.seek(whole(ordernum), platform::SeekMode::Exact)) << ordernum;
        m_order->readFrom(orders.record());
        m_order->set("archived", platform::Value(archived));
        return *m_order;
    }

    /// The payment screen opened over the current order; nullptr when it refused to open.
    payments::PaymentScreen* open(core::Session& s, const std::string& mode) {
        m_screen =
            std::make_unique<payments::PaymentScreen>(s, *m_order, mode, m_order->text("odr_type"));
        if (!m_screen->open()) {
            return nullptr;
        }
        m_screen->activate();
        return m_screen.get();
    }

    /// The amount dialog comes next: `typed` entered by its Enter button, or Cancel when
    /// null; its question is checked.
    void expectAmountEntry(const char* method, const char* typed) {
        screens().expectForm<payments::PaymentAmountEntry>(
            [method, typed](payments::PaymentAmountEntry& dialog) {
                EXPECT_EQ(dialog.question(),
                          "What is the amount of the " + std::string(method) + "?");
                if (typed == nullptr) {
                    dialog.cancel();
                    return;
                }
                EXPECT_TRUE(dialog.setAmountText(typed));
                dialog.enterButton();
            });
    }
    /// The account dialog comes next with `suggested`: confirmed as it stands, or Cancel.
    void expectAccountDialog(const char* suggested, bool confirm) {
        screens().expectForm<payments::AccountPaymentDialog>(
            [suggested, confirm](payments::AccountPaymentDialog& dialog) {
                EXPECT_EQ(dialog.amount(), platform::Decimal::parseOrThrow(suggested));
                if (confirm) {
                    EXPECT_TRUE(dialog.confirm());
                } else {
                    dialog.cancel();
                }
            });
    }

    /// A new payment for order 1001 of 25.50, the customer's only order; nullptr when the
    /// screen refused to open.
    payments::PaymentScreen* newPayment(core::Session& s) {
        addOrder(s, 1001, "25.50");
        current(s, 1001);
        return open(s, "ADD");
    }

    /// A field of a stored row found by its key.
    platform::Value stored(core::Session& s, const char* table, const char* tag, int64_t key,
                           const char* field) {
        platform::Table& t =
            *core::openedTable(s, table, s.dataSet.datadir, core::ModeClause::Default, tag);
        (void)t.setOrder(tag);
        if (!t.seek(whole(key), platform::SeekMode::Exact)) {
            ADD_FAILURE() << table << " " << key << " missing";
            return {};
        }
        return t.get(field);
    }

    bool m_loginAdded = false;
    std::unique_ptr<order_entry::OrderState> m_order;
    std::unique_ptr<payments::PaymentScreen> m_screen;
};

}  // namespace quorvane::testing
