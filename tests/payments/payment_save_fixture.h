/*
 * Builds the state a payment save starts from: an installation with one data set and its payment
 * methods, and a session with the order and payment screens open. SetUp must run first, as the
 * session accessors go through m_rig. A test then adds customers and orders, calls openScreens to
 * copy them into work tables and screen values, and picks a method with payBy or payByCard. After
 * the save it reads the stored tables through handles of their own, so that it sees what was
 * written and not the session's view.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "order_entry/order_state.h"
#include "payments/payment_values.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set with payment methods, customers and orders, a session standing on the order
/// screen (its work table of the customer's orders, the memory copy of the current order)
/// and the payment screen's list of orders, for the payment save and its records.
class PaymentSaveTest : public InstallationTest {
public:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    static platform::Decimal money(const char* text) {
        return platform::Decimal::parseOrThrow(text);
    }

    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_rig = &newDataSetSession("maindata");
        // The save writes this login id into some of its stamps, such as a club's cancelled-by
        // field and the note on a changed processed date, so the tests compare with ABC.
        session().login.lastid = "ABC";
        // The key is the short form that a payment stores in paymop: Credit Card becomes R, while
        // the brand is stored separately, Visa as V in paycctype. The third value marks the
        // brands.
        for (const auto& [name, key, card] :
             std::vector<std::tuple<const char*, const char*, bool>>{
                 {"Credit Card", "R", false},
                 {"Check", "C", false},
                 {"Payment On Account", "T", false},
                 {"Gift Certificate", "G", false},
                 {"Visa", "V", true},
                 {"MasterCard", "M", true},
                 {"Diner's Club", "N", true}}) {
            add("pmtmthds", {{"pmtmethod", platform::Value(name)},
                             {"methodkey", platform::Value(key)},
                             {"creditcard", platform::Value(card)},
                             {"displayord", platform::Value(1)}});
        }
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }
    void add(const std::string& table, const Fields& fields) { appendRow(data(), table, fields); }

    /// Writes fields into the settings row of a data-set table, as another session would.
    void setDataSetRow(const std::string& table, const Fields& fields) {
        auto t = data().open(*m_registry.find(table), table + "_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
        // The session may have the table open with the old values in its record; the refresh makes
        // the next save see the new setting.
        if (platform::Table* open = session().area(table)) {
            open->refresh();
        }
    }

    /// Every row of a table whose `key` field holds `value`, as another session reads them.
    std::vector<platform::Record> rowsWhere(const std::string& table, const std::string& key,
                                            const platform::Value& value) {
        std::vector<platform::Record> rows;
        auto t = data().open(*m_registry.find(table), table + "_look");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == value) {
                rows.push_back(t->record());
            }
        }
        return rows;
    }
    platform::Record row(const std::string& table, const std::string& key,
                         const platform::Value& value) {
        std::vector<platform::Record> rows = rowsWhere(table, key, value);
        // Reports none and several alike without stopping the test. The caller gets a blank record
        // of the same table, so its later field reads still work and fail on their values.
        if (rows.size() != 1) {
            ADD_FAILURE() << rows.size() << " rows of " << table << " with " << key << " = "
                          << value.display();
            return platform::Record(*m_registry.find(table));
        }
        return rows.front();
    }
    platform::Value field(const std::string& table, const std::string& key,
                          const platform::Value& value, const std::string& name) {
        return row(table, key, value).get(name);
    }

    void addCustomer(int64_t custnum, const char* balance = "0") {
        add("cust", {{"custnum", platform::Value(custnum)},
                     {"firstname", platform::Value("Ann")},
                     {"lastname", platform::Value("Smith")},
                     {"balance", platform::Value(money(balance))}});
    }
    // Extra fields go after the defaults. A refund passes odr_type R this way and counts on the
    // later entry winning over S.
    void addOrder(int64_t ordernum, int64_t custnum, const char* total, const Fields& more = {}) {
        Fields fields = {{"ordernum", platform::Value(ordernum)},
                         {"custnum", platform::Value(custnum)},
                         {"odr_type", platform::Value("S")},
                         {"odr_status", platform::Value("A")},
                         {"odr_total", platform::Value(money(total))},
                         {"odr_date", platform::Value(platform::Date(2024, 3, 1))}};
        for (const auto& f : more) {
            fields.push_back(f);
        }
        add("orders", fields);
    }

    /// The order screen on the current order, its work table holding `listed`, and the
    /// payment screen's list of them (`included` marked "YES").
    void openScreens(int64_t current, const std::vector<int64_t>& listed,
                     const std::vector<int64_t>& included) {
        core::Session& s = session();
        // Screens from an earlier call go first, so that no rows, remembered card or card visit
        // carry over. References taken earlier from values() or order() are no longer valid
        // afterwards.
        closePaymentsScreens();
        platform::Table& work = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        platform::Table& list = payments::makePaymentOrders(s);
        for (int64_t ordernum : listed) {
            const platform::Record stored = row("orders", "ordernum", platform::Value(ordernum));
            platform::Record w(work.schema());
            platform::copyShared(stored, w);
            (void)work.append(w);
            platform::Record l(list.schema());
            platform::copyShared(stored, l);
            // An order in `included` but not in `listed` would get no row here while its total is
            // still added below, so callers keep `included` within `listed`.
            const bool in = std::find(included.begin(), included.end(), ordernum) != included.end();
            l.set("incl", platform::Value(in ? payments::kIncluded : payments::kNotIncluded));
            (void)list.append(l);
        }
        // The order copy is read before the values are built on it, because they take the customer
        // and the order type from it.
        m_order = std::make_unique<order_entry::OrderState>(s);
        m_order->readFrom(row("orders", "ordernum", platform::Value(current)));
        m_values = std::make_unique<payments::PaymentValues>(s, *m_order);
        payments::PaymentValues& v = *m_values;
        v.readCustomer(row("cust", "custnum", m_order->get("custnum")));
        v.set("ordernum", platform::Value(current));
        v.set("vc_odr_type", m_order->get("odr_type"));
        v.set("aemode", platform::Value("ADD"));
        v.set("tmpothmop", platform::Value("None"));
        v.set("tmpcctype", platform::Value("None"));
        v.set("exp", platform::Value("  /  "));
        // Orders of 20.00 and 30.00 give 50.00 in all three amounts. The cases with an overpayment
        // or a split payment change prime_amt after this.
        platform::Decimal total;
        for (int64_t ordernum : included) {
            total = total + platform::decimalOf(field("orders", "ordernum",
                                                      platform::Value(ordernum), "odr_total"));
        }
        v.set("pymttotal", platform::Value(total));
        v.set("prime_amt", platform::Value(total));
        v.set("collected", platform::Value(total));
    }
    void closePaymentsScreens() {
        // The values were built on the order object, so they are released before it.
        m_values.reset();
        m_order.reset();
        order_entry::closeOrderWorkTables(session());
        payments::closePaymentOrders(session());
        // The card visit and the remembered card belong to the session, not to the screens, and
        // would otherwise reach the next case.
        payments::startCardVisit(session());
        payments::forgetRememberedCard(session());
    }
    /// A card payment on the screen: Visa, number, expiry and security code.
    void payByCard(const char* number = "4111111111111111", const char* cvv = "123") {
        payments::PaymentValues& v = values();
        v.set("tmpmop", platform::Value("Credit Card"));
        v.set("tmpcctype", platform::Value("Visa"));
        v.set("cardnum", platform::Value(number));
        v.set("tmpcardnum", platform::Value(number));
        // The expiry is set even when the number is empty, so a case without an expiry has to
        // clear it afterwards.
        v.set("exp", platform::Value("12/29"));
        v.set("cvv2", platform::Value(cvv));
    }
    void payBy(const char* method) {
        values().set("tmpmop", platform::Value(method));
        values().set("tmpcctype", platform::Value("None"));
    }

    payments::PaymentValues& values() { return *m_values; }
    order_entry::OrderState& order() { return *m_order; }

    /// A row of a table locked by another workstation until the result is let go.
    std::unique_ptr<platform::Table> lockedByOther(const std::string& table, const std::string& key,
                                                   const platform::Value& value) {
        auto t = data().open(*m_registry.find(table), table + "_other");
        for (t->goTop(); !t->eof() && !(t->get(key) == value); t->skip()) {
        }
        EXPECT_FALSE(t->eof());
        EXPECT_TRUE(t->lock(platform::LockRetry{1}));
        // A caller that drops the pointer at once holds nothing during the save; it has to stay in
        // a variable.
        return t;
    }

    SessionRig* m_rig = nullptr;
    // Declared before m_values, and so destroyed after the values built on it.
    std::unique_ptr<order_entry::OrderState> m_order;
    std::unique_ptr<payments::PaymentValues> m_values;
};

}  // namespace quorvane::testing
