/*
 * Checks the seeded sales rows with plain SQL counts and sums, without running a report. Table
 * names are looked up in the store's registry and come back qualified by their database, so one
 * connection reads both the live data set and the archived year. The session is opened only after
 * these figures, to see that the logins table is open in it.
 */
#include "reports/sales/sales_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::testing {
namespace {

class SalesFixtureTest : public SalesReportTest {
protected:
    /// One figure over a table of the data set or of the archived year.
    std::string figure(platform::Database& db, const std::string& sql) {
        // Only the first column of the first row is read, as text, which is why expected counts
        // are strings such as "13".
        auto st = db.connection().prepare(sql);
        EXPECT_TRUE(st->step()) << sql;
        return st->columnText(0);
    }
    std::string live(const std::string& table) {
        return data().qualified(data().physicalName(store().registry().get(table)));
    }
    std::string archived(const std::string& table) {
        platform::Database& year = *store().yearFolder("maindata", kArchivedYear);
        return year.qualified(year.physicalName(store().registry().get(table)));
    }
};

// The counts and sums the header's tables give, so a report's expected figures rest on them.
TEST_P(SalesFixtureTest, TheDataSetHoldsTheRowsItsHeaderLists) {
    platform::Database& db = data();
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + live("orders")), "13");
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + live("items")), "14");
    // Scaled to cents and cast to a whole number, so the text does not depend on how an engine
    // prints decimals: 285.50 reads as 28550.
    EXPECT_EQ(figure(db, "SELECT CAST(ROUND(SUM(odr_total) * 100) AS INTEGER) FROM " + live("orders")),
              "28550");
    EXPECT_EQ(figure(db, "SELECT CAST(ROUND(SUM(collected) * 100) AS INTEGER) FROM " + live("payments")),
              "26550");
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + live("orders") + " WHERE paynum = 501"), "3");
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + archived("orders")), "3");
    // Runs over the live connection; the qualified name alone leads to the archived year. Its
    // three orders come to 70.50.
    EXPECT_EQ(figure(db, "SELECT CAST(ROUND(SUM(odr_total) * 100) AS INTEGER) FROM " +
                             archived("orders")),
              "7050");
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + archived("payments")), "2");
    EXPECT_EQ(figure(db, "SELECT COUNT(*) FROM " + live("itemlots") + " WHERE il_item = 'A100'"),
              "2");
    EXPECT_EQ(figure(db, "SELECT co_name FROM " + live("datacfg")), "Quorvane Test Co");
    core::Session& s = open();
    EXPECT_NE(s.area("logins"), nullptr);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SalesFixtureTest);

}  // namespace
}  // namespace quorvane::testing
