/*
 * Checks how the archived years are listed and how a table of one year is opened. The tests write
 * rows into ordrhist, read them back through archiveYears and hand the resulting entries to
 * openArchiveTable. A data set without the ordrhist table has to give no list at all, which
 * differs from an empty one.
 */
#include "maintenance/archive_years.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"

namespace quorvane::maintenance {
namespace {

using platform::Value;

class ArchiveYearsTest : public testing::InstallationTest {};

TEST_P(ArchiveYearsTest, ListsTheYearsNewestFirstAndOpensAYearsOrders) {
    createInstallation();
    platform::Database& data = *store().dataSet("maindata");
    // The years are added out of order, 2003, 2005, 2004, so that neither insertion order nor its
    // reverse passes for newest first.
    appendRow(data, "ordrhist", {{"year", Value(2003)}, {"dirname", Value("2003")}});
    // The padding must be trimmed, as both dirname and the folder path are expected without it.
    appendRow(data, "ordrhist", {{"year", Value(2005)}, {"dirname", Value(" 2005 ")}});
    appendRow(data, "ordrhist", {{"year", Value(2004)}, {"dirname", Value("2004")}});
    platform::Database& y2005 = *store().yearFolder("maindata", 2005);
    // Only 2005 gets an orders table; 2004 is listed without one and serves for the null result at
    // the end.
    y2005.createTable(store().registry().get("orders"));
    appendRow(y2005, "orders", {{"ordernum", Value(1000123)}, {"custnum", Value(7)}});

    core::Session& session = *newDataSetSession().session;
    std::optional<std::vector<ArchiveYear>> years = archiveYears(session);
    ASSERT_TRUE(years.has_value());
    std::vector<int> listed;
    for (const ArchiveYear& year : *years) {
        listed.push_back(year.year);
    }
    EXPECT_EQ(listed, (std::vector<int>{2005, 2004, 2003}));
    EXPECT_EQ((*years)[0].dirname, "2005");
    EXPECT_EQ((*years)[0].folder, session.dataSet.datadir + "/2005");

    // Opened by ordernum so that the exact seek below searches on the order number.
    auto orders = openArchiveTable(session, (*years)[0], "orders", "ordernum");
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(orders->seek(Value(1000123), platform::SeekMode::Exact));
    EXPECT_EQ(orders->get("custnum").integer(), 7);
    EXPECT_EQ(session.area(orders->alias()), nullptr) << "a year stays out of the work areas";
    EXPECT_EQ(openArchiveTable(session, (*years)[1], "orders"), nullptr)
        << "a year without an orders table";
}

TEST_P(ArchiveYearsTest, ADataSetWithoutTheYearListHasNone) {
    createInstallation();
    // Builds a data set that lacks just the ordrhist table.
    fullDataSet("noyears", {"ordrhist"});
    core::Session& session = *newDataSetSession("noyears").session;
    EXPECT_FALSE(archiveYears(session).has_value());
}

QUORVANE_INSTANTIATE_ENGINES(ArchiveYearsTest);

}  // namespace
}  // namespace quorvane::maintenance
