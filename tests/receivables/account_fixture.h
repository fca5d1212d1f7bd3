/*
 * Builds a data set with one customer and a fixed list of payment methods, then offers a session
 * to act on it and readers to check what was stored. Rows are written and read through data()
 * under table aliases of their own, so a check sees the stored value and not the copy a session
 * may still hold. The session, its scripted answers and its screens share one rig, created on
 * first use. A test that scripts questions ends with finish(), which reports those left unasked.
 */
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/receivables_modules.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

using AccountFields = std::vector<std::pair<std::string, platform::Value>>;

// Parsed from text so that cents such as 1.01 stay exact; a double could not hold them.
inline platform::Decimal money(const char* text) {
    return platform::Decimal::parseOrThrow(text);
}

/// A data set with customer 55 (balance 100.00, ZIP "12345  ", address " 12 Elm St "), the
/// methods Check (C), Credit Card (R), Cash (A) and Account (Y), the card brands Visa (V, 16
/// digits), MasterCard (M) and Diner's Club (D), and one session on it as the user "AB".
class AccountTest : public InstallationTest {
public:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        ::unsetenv("ICVNUM");
        // The only customer row, which lets tests reset the balance with setDataSetRow, a writer
        // of the first row.
        add("cust", {{"custnum", platform::Value(55)},
                     {"lastname", platform::Value("Doe")},
                     {"firstname", platform::Value("Jane")},
                     {"zipcode", platform::Value("12345")},
                     {"addr", platform::Value(" 12 Elm St ")},
                     {"balance", platform::Value(money("100.00"))}});
        // displayord fixes the row numbers that tests pass to chooseMethod: Check is 0, Credit
        // Card 1, Cash 2.
        add("pmtmthds", {{"pmtmethod", platform::Value("Check")},
                         {"methodkey", platform::Value("C")},
                         {"displayord", platform::Value("1")}});
        add("pmtmthds", {{"pmtmethod", platform::Value("Credit Card")},
                         {"methodkey", platform::Value("R")},
                         {"displayord", platform::Value("2")}});
        add("pmtmthds", {{"pmtmethod", platform::Value("Cash")},
                         {"methodkey", platform::Value("A")},
                         {"displayord", platform::Value("3")}});
        add("pmtmthds", {{"pmtmethod", platform::Value("Account")},
                         {"methodkey", platform::Value("Y")},
                         {"displayord", platform::Value("4")}});
        // Brands are marked by creditcard and number their displayord from 1 again, apart from the
        // methods above.
        add("pmtmthds", {{"pmtmethod", platform::Value("Visa")},
                         {"methodkey", platform::Value("V")},
                         {"creditcard", platform::Value(true)},
                         {"mask", platform::Value("9999-9999-9999-9999")},
                         {"displayord", platform::Value("1")}});
        add("pmtmthds", {{"pmtmethod", platform::Value("MasterCard")},
                         {"methodkey", platform::Value("M")},
                         {"creditcard", platform::Value(true)},
                         {"mask", platform::Value("9999-9999-9999-9999")},
                         {"displayord", platform::Value("2")}});
        // This mask has 4 + 6 + 4 = 14 digits, against 16 for the two other brands.
        add("pmtmthds", {{"pmtmethod", platform::Value("Diner's Club")},
                         {"methodkey", platform::Value("D")},
                         {"creditcard", platform::Value(true)},
                         {"mask", platform::Value("9999-999999-9999")},
                         {"displayord", platform::Value("3")}});
    }
    // The environment belongs to the whole process, so a station number set by a derived fixture
    // would otherwise reach the next test.
    void TearDown() override {
        ::unsetenv("ICVNUM");
        InstallationTest::TearDown();
    }

    core::Session& session() {
        // Built once and then reused. Setting m_rig to null makes the next call build a new
        // session, as a test does after it has replaced the store.
        if (m_rig == nullptr) {
            m_rig = &newDataSetSession();
            m_rig->session->login.lastid = "AB";
            receivables::registerReceivablesModules(m_rig->session->modules);
        }
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() {
        // Called for its effect: it makes sure m_rig is set before it is used.
        session();
        return m_rig->ui;
    }
    platform::ScriptedScreens& screens() {
        session();
        return m_rig->screens;
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    void add(const std::string& table, const AccountFields& fields) {
        appendRow(data(), table, fields);
    }
    // Overwrites the first row, or creates it when the table is empty, so it suits tables with a
    // single row; add() appends a further row each time.
    void setDataSetRow(const std::string& table, const AccountFields& fields) {
        auto t = data().open(*m_registry.find(table), table);
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }
    /// A field of the first row whose `key` holds `keyValue`, read as another session.
    platform::Value field(const std::string& table, const std::string& key,
                          const platform::Value& keyValue, const std::string& name) {
        auto t = data().open(*m_registry.find(table), table + "_read");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == keyValue) {
                return t->get(name);
            }
        }
        // The test is marked failed but runs on, and the caller receives an empty value.
        ADD_FAILURE() << "no row of " << table << " with " << key << " = " << keyValue.display();
        return platform::Value();
    }
    platform::Decimal balance(int64_t custnum = 55) {
        return platform::decimalOf(field("cust", "custnum", platform::Value(custnum), "balance"));
    }
    int64_t rows(const std::string& table) {
        return data().open(*m_registry.find(table), table + "_count")->count();
    }
    /// The account rows in entry order as "type|amount|checknum|comments|source|sales_id|
    /// approval|p_cardtype|p_cardnum|p_expires|paynum".
    std::vector<std::string> accountRows() {
        auto t = data().open(*m_registry.find("payment_on_account"), "account_rows");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (const char* f :
                 {"transtype", "amount", "checknum", "comments", "source", "sales_id", "approval",
                  "p_cardtype", "p_cardnum", "p_expires", "paynum"}) {
                const platform::Value v = t->get(f);
                // Every column but the first is preceded by a bar, even when empty, so a line
                // always has ten bars: a check credit reads "CREDIT|25.50|1001|Prepaid|C|AB|||||".
                line += (line.empty() && std::string(f) == "transtype" ? "" : "|") +
                        (v.isDecimal() ? v.decimal().toString(2) : platform::textOf(v));
            }
            out.push_back(line);
        }
        return out;
    }

    // Fails on a question nobody expected as well as on an expected one that never came, so it
    // belongs after the last action of a test.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done());
    }

    // Does not own the rig. A test that clears m_sessions must also set this to null, or session()
    // would return a destroyed session.
    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
