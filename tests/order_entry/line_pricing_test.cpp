#include "order_entry/line_pricing.h"

#include <gtest/gtest.h>

#include "order_entry/order_fixture.h"

namespace quorvane::testing {
namespace {

class LinePricingTest : public OrderFixtureTest {};

TEST_P(LinePricingTest, FixtureSeedsTheOrderData) {
    core::Session& s = startSession();
    order_entry::OrderState order = newOrder(s, kWholesaleCustomer);
    EXPECT_EQ(order.whole("cp_type_no"), 2);
    EXPECT_EQ(order.text("state"), "CA");
    addLine(s, {{"item", text("A100")}, {"sortorder", whole(1)}, {"quanto", whole(1)}});
    EXPECT_EQ(lineRows(s, {"item", "quanto"}), std::vector<std::string>{"A100|1"});
}

QUORVANE_INSTANTIATE_ENGINES(LinePricingTest);

}  // namespace
}  // namespace quorvane::testing
