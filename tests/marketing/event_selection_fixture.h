/*
 * Builds a small marketing installation whose contents follow from simple formulas, so a test can
 * work out by hand which customers or orders a rule or date range must pick. SetUp fills the data
 * set once per test; a test then adds its own events and tracking rows and reads results through
 * the session that begin() starts. Helpers write straight into the tables through data(), while
 * m_rig carries the current session from begin() to whatever inspects its areas, messages or
 * screen. Expected values elsewhere depend on these rows, so changing a formula here shifts them.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"

namespace quorvane::marketing {

/// A data set of 30 customers, 60 orders, five rules and three date parameters:
/// - customer i (1..30): `lastname` "Last<i>" (customer 3 "Featherstonehaugh-Smith", kept as its
/// first 15,
///   customer 6 "  O'Brien"), `firstname` "First<i>", `state` "NY" when i is a multiple of 3
///   else "CA", `entdate` 2024-01-<i>, `phone` "555-01<ii>";
/// - order 1000+k (k 1..60) of customer (k-1)%30+1, dated 2024-02-01 + (k-1) days (k 30 is
///   March 1st), total k x 37.50 (order 1045: -12.50), order 1033 historical;
/// - rules 1 `C.state = "NY"`, 2 `O.odr_total >= 1000` (orders), 3 `O.odr_date >=
///   {^2024-03-01}` (orders), 4 `DTOS(C.entdate) <= "20240115"`, 5 an unreadable text;
/// - date parameters "Order Date" (ORDERS / odr_date), "Customer Entry Date" (CUST / entdate),
///   "Bad Column" (CUST / zipcode).
class EventSelectionTest : public testing::InstallationTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void SetUp() override {
        // The base set-up comes first, then the installation, because data() can only reach
        // "maindata" once it has been created.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        platform::Database& db = data();
        // The loop counter is also the day of January in `entdate`, so it must stay within 31.
        for (int i = 1; i <= 30; ++i) {
            std::string last = "Last" + std::to_string(i);
            if (i == 3) {
                last = "Featherstonehaugh-Smith";
            } else if (i == 6) {
                // The two leading blanks matter: a plain prefix match on "O'B" misses this
                // customer, while ALLTRIM finds it.
                last = "  O'Brien";
            }
            // Eight characters and the terminator are written, "555-0107" for customer 7, well
            // within the buffer.
            char phone[16];
            std::snprintf(phone, sizeof phone, "555-01%02d", i);
            appendRow(db, "cust",
                      {{"custnum", platform::Value(int64_t{i})},
                       {"lastname", platform::Value(last)},
                       {"firstname", platform::Value("First" + std::to_string(i))},
                       {"state", platform::Value(i % 3 == 0 ? "NY" : "CA")},
                       {"entdate", platform::Value(platform::Date(2024, 1, i))},
                       {"phone", platform::Value(std::string(phone))},
                       {"active", platform::Value(true)}});
        }
        for (int k = 1; k <= 60; ++k) {
            // Multiplying decimals made from text keeps totals exact. Order 1026 comes to 975.00
            // and order 1027 to 1012.50, so 1027 is the first to meet rule 2.
            platform::Decimal total = platform::Decimal::parseOrThrow("37.50") *
                                      platform::Decimal::parseOrThrow(std::to_string(k));
            // Customer 15 gets the single negative total, which also drops this order out of rule
            // 2.
            if (k == 45) {
                total = platform::Decimal::parseOrThrow("-12.50");
            }
            appendRow(db, "orders",
                      {{"ordernum", platform::Value(int64_t{1000 + k})},
                       {"custnum", platform::Value(int64_t{(k - 1) % 30 + 1})},
                       {"odr_date", platform::Value(platform::Date(2024, 2, 1).addDays(k - 1))},
                       {"odr_total", platform::Value(total)},
                       {"historical", platform::Value(k == 33)}});
        }
        // The last argument must be true for a rule that names `O.` columns, since those are
        // refused in a rule without orders. Rule 5 stops after its AND, which makes it unreadable.
        addRule(1, "NY customers", "C.state = \"NY\"", false);
        addRule(2, "Large orders", "O.odr_total >= 1000", true);
        addRule(3, "March orders", "O.odr_date >= {^2024-03-01}", true);
        addRule(4, "Early customers", "DTOS(C.entdate) <= \"20240115\"", false);
        addRule(5, "Broken rule", "C.state = \"NY\" AND", false);
        appendRow(db, "evdtflds",
                  {{"desc", platform::Value("Order Date")},
                   {"datetable", platform::Value("ORDERS")},
                   {"datecolumn", platform::Value("odr_date")}});
        appendRow(db, "evdtflds",
                  {{"desc", platform::Value("Customer Entry Date")},
                   {"datetable", platform::Value("CUST")},
                   {"datecolumn", platform::Value("entdate")}});
        appendRow(db, "evdtflds",
                  {{"desc", platform::Value("Bad Column")},
                   {"datetable", platform::Value("CUST")},
                   {"datecolumn", platform::Value("zipcode")}});
    }

    // Dereferences the result directly, so it may be called only after SetUp has created the data
    // set.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Each call starts another session and points m_rig at it; areas and messages of an earlier
    // session are then no longer reached through m_rig.
    core::Session& begin() {
        m_rig = &newDataSetSession();
        registerMarketingModules(m_rig->session->modules);
        return *m_rig->session;
    }

    void addRule(int64_t optnum, const std::string& name, const std::string& query,
                 bool inclorders) {
        appendRow(data(), "evopts",
                  {{"optnum", platform::Value(optnum)},
                   {"optname", platform::Value(name)},
                   {"optquery", platform::Value(query)},
                   {"inclorders", platform::Value(inclorders)}});
    }

    // Empty `table` and `column` mean an event without a date parameter. Rule numbers are stored
    // unchecked, so a test can link an event to a rule that has no `evopts` row.
    void addEvent(int64_t eventnum, const std::string& table, const std::string& column,
                  const std::vector<int64_t>& rules) {
        appendRow(data(), "events",
                  {{"eventnum", platform::Value(eventnum)},
                   {"eventname", platform::Value("Event " + std::to_string(eventnum))},
                   {"active", platform::Value(true)},
                   {"datetable", platform::Value(table)},
                   {"datecolumn", platform::Value(column)}});
        for (int64_t optnum : rules) {
            appendRow(
                data(), "evrules",
                {{"eventnum", platform::Value(eventnum)}, {"optnum", platform::Value(optnum)}});
        }
    }

    // An `ordernum` of 0 records a customer exported without an order.
    void track(int64_t eventnum, int64_t batchnum, int64_t custnum, int64_t ordernum) {
        appendRow(data(), "eventtrk",
                  {{"eventnum", platform::Value(eventnum)},
                   {"batchnum", platform::Value(batchnum)},
                   {"custnum", platform::Value(custnum)},
                   {"ordernum", platform::Value(ordernum)}});
    }

    // Null until begin() runs; helpers that read the session through it need that call first.
    testing::SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::marketing
