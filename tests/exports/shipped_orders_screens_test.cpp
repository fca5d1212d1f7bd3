// The shipped-orders screens through their models: the history list and its filter and
// sort, a new batch through the pick screen (toggles, counts, the at-least-one refusal),
// and an old batch whose rows stay "Yes".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modules.h"
#include "exports/shipped_orders/shipped_orders_screens.h"
#include "exports/shipped_orders_fixture.h"

namespace quorvane::testing {
namespace {

using exports::ExportShippedOrdersBatches;
using exports::ExportShippedOrdersPick;

class ShippedOrdersScreensTest : public ShippedOrdersTest {};

TEST_P(ShippedOrdersScreensTest, ANewBatchThroughThePickScreenThenAnOldOneAgain) {
    core::Session& s = begin();
    appendRow(data(), "export_shipped_orders_batches",
              {{"expnum", Value(int64_t{3})}, {"expdate", Value(Date(2024, 1, 2))},
               {"exptime", Value("09:00:00")}, {"nooforders", Value(int64_t{1})}});
    screens().expectForm<ExportShippedOrdersBatches>([&](ExportShippedOrdersBatches& h) {
        EXPECT_EQ(h.rangeChoice(), "Last 10 days");
        EXPECT_EQ(h.batches().size(), 0u);  // batch 3 is older than ten days
        h.setBegDate(Date());
        EXPECT_EQ(h.rangeChoice(), "Custom");
        ASSERT_EQ(h.batches().size(), 1u);
        screens().expectForm<ExportShippedOrdersPick>([&](ExportShippedOrdersPick& p) {
            EXPECT_EQ(p.caption(), "Select Shipped Orders for Export");
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 4 of 4");
            p.allNo();
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 0 of 4");
            ui().expectYesNo("Export selected orders?", true);
            p.exportOrders();
            EXPECT_FALSE(p.closed());
            p.allYes();
            p.toggle(3);  // 2012
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 4");
            EXPECT_FALSE(p.printEnabled());
            ui().expectYesNo("Export selected orders?", true);
            p.exportOrders();
            EXPECT_EQ(p.exported(), 3);
        });
        h.newBatch();
        ASSERT_EQ(h.batches().size(), 2u);
        EXPECT_EQ(h.batches()[1].nooforders, 3);
        screens().expectForm<ExportShippedOrdersPick>([&](ExportShippedOrdersPick& p) {
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 3");
            p.toggle(0);
            p.allNo();
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 3");
            EXPECT_TRUE(p.printEnabled());
            p.exit();
        });
        h.chooseBatch(1);
        h.exit();
    });
    core::Modules modules;
    exports::registerShippedOrdersModules(modules);
    modules.run(s, "export_shipped_orders_batches", {});
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "You must select at least one order to be included in an export.",
                              "3 orders were exported."}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ShippedOrdersScreensTest);

}  // namespace
}  // namespace quorvane::testing
