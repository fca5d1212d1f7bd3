/*
 * Checks that the catalog SKU screen fills in the same prices and stock counts whether the item
 * tables are read directly or through SQL mode's local copies. The fixture lays down one catalog
 * with three kinds of item, and one test body is repeated by inEveryMode(). Each repetition sets
 * the catalog in the session, builds the screen, updates prices and then takes the counts from a
 * recorded report.
 */
#include "marketing/catalog_skus.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/item_map_fixture.h"
#include "marketing/catalogs.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::marketing {
namespace {

using platform::Decimal;
using platform::Value;

/// The item tables in table mode and as SQL mode's local copies of a server's: the prices
/// and stock counts the screen takes from them are the same.
class CatalogSkusModesTest : public testing::ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        appendRow(data(), "catalogs", {{"catnum", Value(4)}, {"cattitle", Value("BOOK")}});
        appendRow(data(), "size_color_groups",
                  {{"sc_rootsku", Value("GRP")},
                   {"sc_rootdsc", Value("THE GROUP")},
                   {"sc_unitlst", Value(Decimal::parseOrThrow("30.00"))}});
        // Each item takes a different route: AB1 has an item row and its own stock record, GRP is
        // found through its size/colour root, and MISS has neither and must come out as zeros.
        for (const char* item : {"AB1", "GRP", "MISS"}) {
            appendRow(data(), "catgskus",
                      {{"catnum", Value(4)},
                       {"item", Value(item)},
                       {"sc_rootsku", Value(std::string(item) == "GRP" ? "GRP" : "")}});
        }
    }
    /// The test servers' stock records lack the size/colour root; a server that keeps
    /// groups has it.
    void prepareServer(platform::OdbcConnection& server) override {
        std::string error;
        ASSERT_TRUE(server.execute("ALTER TABLE SKUMAST ADD sc_rootsku VARCHAR(7)", {}, error))
            << error;
    }
    // GRP's stock is spread over two SKUs that share its root, so its counts are sums: 3 + 4 = 7
    // on hand and 1 + 0 = 1 reserved. Neither SKU is given a price, so 30.00 can only come from
    // the group's row.
    void seed() override {
        addRow("skumast", {{"sku", Value("S-AB1")},
                           {"unlist", Value(Decimal::parseOrThrow("12.50"))},
                           {"onhand", Value(6)},
                           {"reserved", Value(2)},
                           {"active", Value(true)}});
        addRow("skumast", {{"sku", Value("GRP-S")},
                           {"onhand", Value(3)},
                           {"reserved", Value(1)},
                           {"sc_rootsku", Value("GRP")}});
        addRow("skumast", {{"sku", Value("GRP-M")},
                           {"onhand", Value(4)},
                           {"reserved", Value(0)},
                           {"sc_rootsku", Value("GRP")}});
        addItem("AB1", "S-AB1", "FIRST");
    }
};

TEST_P(CatalogSkusModesTest, PricesAndCountsComeFromTheSameRowsInEveryMode) {
    inEveryMode([&] {
        core::Session& s = session();
        platform::Record copy(s.store().registry().get("catalogs"));
        copy.set("catnum", Value(4));
        // Set before the screen is constructed, which is given nothing but the session and so has
        // to find its catalog there.
        catalogScreens(s).catalog = std::move(copy);
        platform::RecordingReportService reports;
        s.context().setReports(&reports);
        CatalogSkuMaintenance screen(s);
        // The answer is queued ahead of the call, because the question is asked inside
        // updatePrices().
        ui().expectYesNo(std::string(kUpdatePricesQuestion), true);
        screen.updatePrices();
        std::vector<std::string> prices;
        for (size_t row = 0; row < screen.rowCount(); ++row) {
            prices.push_back(screen.cellText(row, 0) + "=" + screen.cellText(row, 10));
        }
        EXPECT_EQ(prices, (std::vector<std::string>{"AB1=12.50", "GRP=30.00", "MISS=0.00"}));

        ui().expectYesNo(std::string(kCountsQuestion), true);
        screen.countsReport();
        // The recording service is local to one repetition, so exactly one request is expected in
        // each mode.
        ASSERT_EQ(reports.requests().size(), 1U);
        std::vector<std::string> counts;
        for (const platform::Record& row : reports.requests().front().records) {
            counts.push_back(platform::rtrim(row.get("item").text()) + " " +
                             std::to_string(row.get("onhand").integer()) + "/" +
                             std::to_string(row.get("reserved").integer()));
        }
        EXPECT_EQ(counts, (std::vector<std::string>{"AB1 6/2", "GRP 7/1", "MISS 0/0"}));
        // The context holds only a pointer to the local service, so it is taken back before the
        // service goes out of scope.
        s.context().setReports(nullptr);
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

QUORVANE_INSTANTIATE_ENGINES(CatalogSkusModesTest);

}  // namespace
}  // namespace quorvane::marketing
