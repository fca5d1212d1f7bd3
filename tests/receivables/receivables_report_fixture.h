/*
 * Builds the data set that the receivables tests run over and gives them a session and readers for
 * the results. SetUp() creates the installation and writes customers, terms, orders, payments and
 * account movements; begin() then opens a session and keeps its rig in m_rig, which the report,
 * message and finish() helpers rely on. A test therefore calls begin() first, runs its report,
 * reads the rows and calls finish() last. Expected values in the tests depend on these rows and on
 * today(), so every edit here has to be followed through to them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/receivables_modules.h"
#include "support/installation_fixture.h"

namespace quorvane::receivables::testing {

using platform::Date;
using platform::Decimal;
using platform::Value;

/// One order of the fixture and its payment (none when `paid` is false).
struct FixtureOrder {
    // The entries below name their fields in this declared order, as designated initializers
    // require; a field left out takes the default given here.
    int64_t ordernum;
    int64_t custnum;
    // Links the order to its payment row. 1004 carries 99, for which no payment is written, so the
    // link leads nowhere.
    int64_t paynum;
    Date ordered;
    // A blank date means not shipped.
    Date shipped;
    std::string type = "S";
    std::string status = "A";
    // Written to the order as text, not as a key to a terms row, so the reports have to match it
    // by description. " Net" and "Net" are deliberate near misses of "Net 10" and "Net 30".
    std::string terms;
    std::string advert;
    std::string salesId;
    // Text, parsed into a Decimal when the row is written. It may be negative, as the -25.00 of
    // 1008, and has no default, so each entry gives it.
    std::string total;
    // When false no payment row is written, and settledOn and collected have no effect.
    bool paid = true;
    // Goes to the payment row, whereas `settled` below goes to the order. 1003 has only this date
    // and 1013 only the flag, so a test can tell which of the two a selection reads.
    Date settledOn;
    std::string collected = "0";
    bool processed = false;
    bool released = false;
    bool completed = false;
    bool settled = false;
};

/// The small data set the receivable and account reports run over (the clock stands at
/// March 5, 2024): three customers and a fourth without movements, three terms, orders of
/// every kind the selections tell apart, and account movements on and around the range
/// bounds.
class ReceivablesReportTest : public quorvane::testing::InstallationTest {
protected:
    // The base set-up comes first, then the installation, then the rows, which need the data set
    // to exist.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, clientCode());
        addFixture();
    }

    // A derived fixture overrides this to run as another client. It is called from SetUp() and
    // begin(), not from a constructor, so the override is the one reached.
    virtual int clientCode() const { return 0; }

    // Usable only after createInstallation() has made the data set; the pointer is not checked.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Due dates are judged against this day: 1001 on Net 30 falls due exactly on it and 1002 one
    // day later, which puts the two on either side of the overdue test.
    static Date today() { return Date(2024, 3, 5); }

    /// The orders: the ship dates interleave years, the terms are matched by prefix, and
    /// the last three are completed standard orders that only the Tallipay report lists.
    static std::vector<FixtureOrder> fixtureOrders() {
        // Several orders differ from a listed one in a single respect, so that each rule has its
        // counterexample: 1006 is of type B and processed, 1007 is B and not processed; 1010 has
        // status D; 1011 is released like 1008 and 1009 but of type E. Of the last three, 1015 is
        // collected in full, 1016 beyond its total, and 1017 has a total of zero and no payment.
        // Changing one field can move an order into or out of several expected lists.
        const Date none;
        return {
            {.ordernum = 1001,
             .custnum = 1,
             .paynum = 1,
             .ordered = Date(2024, 1, 20),
             .shipped = Date(2024, 2, 4),
             .terms = "Net 30",
             .advert = "F1A",
             .salesId = "ABC",
             .total = "100.00",
             .collected = "40.00"},
            {.ordernum = 1002,
             .custnum = 1,
             .paynum = 2,
             .ordered = Date(2024, 1, 25),
             .shipped = Date(2024, 2, 5),
             .terms = "Net 30",
             .advert = "F12",
             .salesId = "ABD",
             .total = "50.00"},
            {.ordernum = 1003,
             .custnum = 2,
             .paynum = 3,
             .ordered = Date(2024, 1, 10),
             .shipped = Date(2024, 1, 12),
             .terms = "Net 30",
             .advert = "G1",
             .salesId = "XYZ",
             .total = "70.00",
             .settledOn = Date(2024, 2, 1),
             .collected = "70.00"},
            {.ordernum = 1004,
             .custnum = 2,
             .paynum = 99,
             .ordered = Date(2023, 12, 1),
             .shipped = Date(2023, 12, 3),
             .terms = "Net 30",
             .advert = "G1",
             .salesId = "XYZ",
             .total = "30.00",
             .paid = false},
            {.ordernum = 1005,
             .custnum = 1,
             .paynum = 5,
             .ordered = Date(2024, 2, 20),
             .shipped = none,
             .advert = "F1A",
             .salesId = "ABC",
             .total = "20.00"},
            {.ordernum = 1006,
             .custnum = 2,
             .paynum = 6,
             .ordered = Date(2024, 2, 1),
             .shipped = Date(2024, 2, 2),
             .type = "B",
             .terms = " Net",
             .advert = "H",
             .salesId = "XYZ",
             .total = "15.00",
             .processed = true},
            {.ordernum = 1007,
             .custnum = 2,
             .paynum = 7,
             .ordered = Date(2024, 2, 1),
             .shipped = Date(2024, 2, 2),
             .type = "B",
             .advert = "H",
             .salesId = "XYZ",
             .total = "15.00"},
            {.ordernum = 1008,
             .custnum = 1,
             .paynum = 8,
             .ordered = Date(2024, 2, 10),
             .shipped = Date(2024, 2, 11),
             .type = "R",
             .terms = "COD",
             .advert = "H",
             .salesId = "XYZ",
             .total = "-25.00",
             .released = true},
            {.ordernum = 1009,
             .custnum = 1,
             .paynum = 9,
             .ordered = Date(2024, 2, 12),
             .shipped = Date(2024, 2, 13),
             .type = "Z",
             .advert = "H",
             .salesId = "XYZ",
             .total = "0.00",
             .released = true},
            {.ordernum = 1010,
             .custnum = 1,
             .paynum = 10,
             .ordered = Date(2024, 1, 30),
             .shipped = Date(2024, 2, 1),
             .status = "D",
             .advert = "H",
             .salesId = "XYZ",
             .total = "10.00"},
            {.ordernum = 1011,
             .custnum = 1,
             .paynum = 11,
             .ordered = Date(2024, 1, 30),
             .shipped = Date(2024, 2, 1),
             .type = "E",
             .advert = "H",
             .salesId = "XYZ",
             .total = "10.00",
             .released = true},
            {.ordernum = 1012,
             .custnum = 1,
             .paynum = 12,
             .ordered = Date(2024, 1, 30),
             .shipped = Date(2024, 2, 1),
             .advert = "H",
             .salesId = "XYZ",
             .total = "10.00",
             .completed = true},
            {.ordernum = 1013,
             .custnum = 1,
             .paynum = 13,
             .ordered = Date(2024, 1, 30),
             .shipped = Date(2024, 2, 1),
             .terms = "Net",
             .advert = "H",
             .salesId = "XYZ",
             .total = "10.00",
             .settled = true},
            {.ordernum = 1014,
             .custnum = 2,
             .paynum = 14,
             .ordered = Date(2023, 1, 15),
             .shipped = Date(2023, 1, 16),
             .terms = "Net 10",
             .advert = "H",
             .salesId = "XYZ",
             .total = "12.00",
             .collected = "2.00"},
            {.ordernum = 1015,
             .custnum = 1,
             .paynum = 15,
             .ordered = Date(2024, 3, 1),
             .shipped = none,
             .advert = "H",
             .salesId = "XYZ",
             .total = "60.00",
             .collected = "60.00",
             .completed = true},
            {.ordernum = 1016,
             .custnum = 1,
             .paynum = 16,
             .ordered = Date(2024, 3, 2),
             .shipped = none,
             .advert = "H",
             .salesId = "XYZ",
             .total = "40.00",
             .collected = "55.00",
             .completed = true},
            {.ordernum = 1017,
             .custnum = 1,
             .paynum = 17,
             .ordered = Date(2024, 3, 3),
             .shipped = none,
             .advert = "H",
             .salesId = "XYZ",
             .total = "0.00",
             .paid = false,
             .completed = true},
        };
    }

    // Rows go straight into the data set's tables, before any session is opened. Orders name
    // customers and payments by number only, so the numbers must agree across the blocks below.
    void addFixture() {
        const auto customer = [&](int64_t custnum, const char* last, const char* first,
                                  const char* company, const char* phone, const char* balance) {
            appendRow(data(), "cust",
                      {{"custnum", Value(custnum)},
                       {"lastname", Value(std::string(last))},
                       {"firstname", Value(std::string(first))},
                       {"company", Value(std::string(company))},
                       {"phone", Value(std::string(phone))},
                       {"balance", Value(Decimal::parseOrThrow(balance))}});
        };
        // The balances cover positive, negative and zero: the open balances report is expected to
        // list the first three by name and leave out Brown at 0.00. Number 3 has no customer row,
        // although a movement below uses it.
        customer(1, "Smith", "John", "Acme", "555-1000", "75.00");
        customer(2, "Jones", "Mary", "", "555-2000", "-20.00");
        customer(4, "Adams", "Ann", "Adams Co", "555-4000", "300.00");
        customer(5, "Brown", "Bob", "", "555-5000", "0.00");
        // Appended out of description order on purpose for the tests: "Net 30" stands before "Net
        // 10" here, so a prefix search for "Net" that went by row order would give 30 days instead
        // of the expected 10.
        for (const auto& [desc, days] : std::vector<std::pair<std::string, int64_t>>{
                 {"Net 30", 30}, {"COD", 0}, {"Net 10", 10}}) {
            appendRow(data(), "terms", {{"termsdesc", Value(desc)}, {"days", Value(days)}});
        }
        for (const FixtureOrder& o : fixtureOrders()) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.ordernum)},
                       {"custnum", Value(o.custnum)},
                       {"paynum", Value(o.paynum)},
                       {"odr_date", Value(o.ordered)},
                       {"fxshipdate", Value(o.shipped)},
                       {"odr_type", Value(o.type)},
                       {"odr_status", Value(o.status)},
                       {"termsdesc", Value(o.terms)},
                       {"advert", Value(o.advert)},
                       {"sales_id", Value(o.salesId)},
                       {"odr_total", Value(Decimal::parseOrThrow(o.total))},
                       {"processed", Value(o.processed)},
                       {"released", Value(o.released)},
                       {"completed", Value(o.completed)},
                       {"settled", Value(o.settled)}});
            // Without this row a report has to cope with a missing payment, which is not the same
            // as a payment with 0 collected: 1004 then gets 0 days despite its Net 30.
            if (o.paid) {
                appendRow(data(), "payments",
                          {{"paynum", Value(o.paynum)},
                           {"paysettldt", Value(o.settledOn)},
                           {"collected", Value(Decimal::parseOrThrow(o.collected))}});
            }
        }
        // Amounts are positive for credits and debits alike; the type carries the direction.
        const auto movement = [&](int64_t transnum, int64_t custnum, Date date, const char* type,
                                  const char* amount) {
            appendRow(data(), "payment_on_account",
                      {{"transnum", Value(transnum)},
                       {"custnum", Value(custnum)},
                       {"transdate", Value(date)},
                       {"transtype", Value(std::string(type))},
                       {"amount", Value(Decimal::parseOrThrow(amount))},
                       {"p_cardnum", Value(std::string("************1111"))},
                       {"p_cardnum_hmac", Value(std::string("secret-hash"))}});
        };
        // The transaction numbers follow neither customer nor date, so a report that merely kept
        // row order would be noticed: the history test expects 4, 2, 3, 1, 5.
        movement(1, 2, Date(2024, 3, 1), "CREDIT", "50.00");
        movement(2, 1, Date(2024, 2, 1), "CREDIT", "100.00");
        movement(3, 1, Date(2024, 3, 5), "DEBIT", "30.00");
        // One day before February 1, the date of movement 2, so a range beginning on that day
        // separates the two.
        movement(4, 1, Date(2024, 1, 31), "CREDIT", "5.00");
        // Belongs to a customer number without a customer row; the history is still expected to
        // list it.
        movement(5, 3, Date(2020, 6, 1), "CREDIT", "7.00");
        // Dated the day after today(), so a range ending today leaves it out.
        movement(6, 1, Date(2024, 3, 6), "DEBIT", "1.00");
    }

    /// A session on maindata with the receivables modules registered, the user JOE logged
    /// in (his `rpttoxls` as given).
    core::Session& begin(bool rpttoxls = false) {
        // The login is added before the session is made and its tables are opened, so that the
        // loop below can find JOE.
        addLogin("JOE", "pw");
        // Only the address is kept here; the rig is obtained by reference and is not deleted by
        // this class.
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        registerReceivablesModules(s.modules);
        s.login.lastid = "JOE";
        // The same code the installation was created with, so session and installation agree on
        // the client.
        s.startup.versioncode = clientCode();
        // The installation's settings open as start-up leaves them.
        for (const char* table : {"cfg", "switches", "logins"}) {
            // Opened before selectClientSwitches() and the loop over the logins, which looks its
            // table up by area name.
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        platform::Table& logins = *s.area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            // Trailing blanks are removed first, so a value padded to the field's width still
            // matches.
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(rpttoxls));
            }
        }
        return s;
    }

    /// The rows of the report run `run` (0-based) of the recording service: one field of each.
    std::vector<int64_t> reported(size_t run, const char* field) const {
        std::vector<int64_t> out;
        // at() throws when there was no such run, so the callers check the number of requests
        // first.
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(platform::integerOf(row.get(field)));
        }
        return out;
    }

    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    /// The values of one field down a work table, from its top in its order.
    static std::vector<int64_t> integers(platform::Table& table, const char* field) {
        // The field must hold integers. Reading moves the table's current row.
        std::vector<int64_t> out;
        for (table.goTop(); !table.eof(); table.skip()) {
            out.push_back(platform::integerOf(table.get(field)));
        }
        // Leaves the table on its first row rather than past the end, for whoever reads it next.
        table.goTop();
        return out;
    }

    /// The row of a work table whose `field` holds `key`; the test fails when none does.
    static platform::Record rowWith(platform::Table& table, const char* field, int64_t key) {
        for (table.goTop(); !table.eof(); table.skip()) {
            if (platform::integerOf(table.get(field)) == key) {
                // Taken before goTop() moves the table away from the matching row. When several
                // rows match, the first in table order is returned.
                platform::Record found = table.record();
                table.goTop();
                return found;
            }
        }
        // Marks the test as failed but does not stop it, so the caller goes on with the record
        // returned below.
        ADD_FAILURE() << "no row with " << field << " " << key;
        // A record made from the schema alone, so later reads of its fields still find the table's
        // columns.
        return platform::Record(table.schema());
    }

    void finish() {
        // Comparing with an empty list instead of testing for emptiness makes a failing test print
        // the entries. The second check catches scripted expectations that were never met. A test
        // that leaves early through an ASSERT does not get here.
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
    }

    // Null until begin() has run; the helpers above that use it do not check.
    quorvane::testing::SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::receivables::testing
