/*
 * Checks that the rule for a source key being in force gives the same answers as a function over a
 * record and as an SQL condition with bound parameters, by running both on one table of date
 * pairs. The coupon rule is checked on the same dates, where its answer can differ. A second test
 * looks keys up by typed text and compares the description of the row found. Rows are written
 * straight into `adverts` of the data set that SetUp creates before each test.
 */
#include "marketing/source_keys.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/coupons.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;

const Date kToday(2024, 3, 5);
const Date kYesterday(2024, 3, 4);
const Date kTomorrow(2024, 3, 6);

class SourceKeysTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    void addKey(const std::string& key, Date start, Date stop, const std::string& desc = {}) {
        appendRow(data(), "adverts",
                  {{"advert", Value(key)},
                   {"addesc", Value(desc)},
                   {"start_date", Value(start)},
                   {"stop_date", Value(stop)}});
    }
};

/// One table over both rules: a source key with an empty stop date is in force whatever its
/// start, a coupon's empty start or stop is open on its own side only.
struct InForceCase {
    // Serves as the failure label and also as the key stored in `adverts`. It must be unique,
    // since the SQL result is compared as a set of names.
    const char* name;
    Date start;
    Date stop;
    bool inForce;        // the source key, on kToday
    bool couponInForce;  // a coupon with the same dates, on kToday
};

const std::vector<InForceCase>& inForceCases() {
    // FUTSTART and STARTTOMR both start on 6 March, a day after kToday. Only the empty stop date
    // puts the first in force as a source key. ONEDAY starts and stops on kToday, so both ends
    // count as inside.
    static const std::vector<InForceCase> cases = {
        {"EMPTY", Date(), Date(), true, true},
        {"FUTSTART", kTomorrow, Date(), true, false},
        {"STOPYEST", Date(), kYesterday, false, false},
        {"STOPTODAY", Date(), kToday, true, true},
        {"STOPTOMOR", Date(), kTomorrow, true, true},
        {"STARTTODY", kToday, kTomorrow, true, true},
        {"STARTTOMR", kTomorrow, Date(2024, 4, 1), false, false},
        {"ONEDAY", kToday, kToday, true, true},
    };
    return cases;
}

TEST_P(SourceKeysTest, TheInForceRuleAndItsSqlFormGiveTheSameAnswers) {
    platform::Record row(*m_registry.find("adverts"));
    std::set<std::string> expected;
    for (const InForceCase& c : inForceCases()) {
        row.set("start_date", Value(c.start));
        row.set("stop_date", Value(c.stop));
        EXPECT_EQ(sourceKeyInForce(row, kToday), c.inForce) << c.name;
        EXPECT_EQ(couponInForce(row, kToday), c.couponInForce) << c.name;
        // The same dates are stored as a row, so the query below judges the cases the function has
        // just judged.
        addKey(c.name, c.start, c.stop);
        if (c.inForce) {
            expected.insert(c.name);
        }
    }
    // A key whose stop date is today is expired tomorrow.
    row.set("start_date", Value(Date()));
    // Both dates are set again because the loop left those of the last case in the record.
    row.set("stop_date", Value(kToday));
    EXPECT_FALSE(sourceKeyInForce(row, kTomorrow));

    platform::Database& db = data();
    auto statement = db.connection().prepare(
        "SELECT advert FROM " + db.qualified(db.physicalName(*m_registry.find("adverts"))) +
        " WHERE " + sourceKeyInForceSql(*m_registry.find("adverts")));
    // The query has no placeholders besides those of the rule's condition, so these values are the
    // complete list to bind.
    statement->bindAll(sourceKeyInForceParams(kToday));
    std::set<std::string> selected;
    while (statement->step()) {
        selected.insert(statement->columnText(0));
    }
    // Comparing sets shows missing and surplus keys alike, whatever order the rows come in. Six of
    // the eight names are expected: all but STOPYEST and STARTTOMR.
    EXPECT_EQ(selected, expected);
}

TEST_P(SourceKeysTest, AKeyIsFoundExactlyOnItsTrimmedText) {
    // AB is a prefix of the other two keys, so a lookup matching only the beginning would give
    // itself away: typing A or AB1 must find nothing.
    addKey("ABC", Date(), Date(), "three");
    addKey("AB", Date(), Date(), "two");
    addKey("AB12", Date(), Date(), "four");
    core::Session& s = *newDataSetSession().session;
    struct Case {
        const char* typed;
        std::optional<std::string> desc;
    };
    const std::vector<Case> cases = {
        {"AB", "two"},         {"  AB  ", "two"},     {"ABC", "three"},
        {"A", std::nullopt},   {"ab", std::nullopt},  {"", std::nullopt},
        {"   ", std::nullopt}, {"AB1", std::nullopt}, {"ABCDEFGHIJ", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<platform::Record> found = findSourceKey(s, c.typed);
        // Stops the test on a mismatch, so `*c.desc` below is read only when a description is
        // expected.
        ASSERT_EQ(found.has_value(), c.desc.has_value()) << "'" << c.typed << "'";
        if (found) {
            EXPECT_EQ(platform::textOf(found->get("addesc")), *c.desc) << c.typed;
        }
    }
    // The lookup leaves the open table where it stood.
    platform::Table* adverts = s.area("adverts");
    ASSERT_NE(adverts, nullptr);
    EXPECT_EQ(adverts->order(), "");
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeysTest);

}  // namespace
}  // namespace quorvane::marketing
