/*
 * Checks how Updcnts adds the refunds of one card batch to the return counters of the catalog
 * rows. Batch rows are written as processed or not, batchRun is pointed at their batch, and
 * quantity and amount are compared after each of three runs. A refund must count once however
 * often the batch is run, yet one processed later must still be picked up.
 */
#include "card_batches/return_counts.h"

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"

namespace quorvane::testing {
namespace {

class ReturnCountsTest : public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        add("skus", {{"item", text("SHIRT-RED")}, {"sku", text("SHIRT-RED")}});
        // Links the sold item SHIRT-RED to its root SHIRT, the name under which the catalog row is
        // kept. HAT has no such link and counts under its own name.
        add("skumast", {{"sku", text("SHIRT-RED")}, {"sc_rootsku", text("SHIRT")}});
        // Starts at 1 and 10.00, not at zero, to show that the refund is added to what is there.
        addCatalogItem(3, "SHIRT", 1, "10.00");
        addCatalogItem(3, "HAT");
        addCatalogItem(4, "SHIRT");
    }
    void batchRowFor(int64_t ordernum, bool processed) {
        add("ccbatch", {{"ccbatchid", whole(ordernum)},
                        {"ccbatchnum", whole(900)},
                        {"ordernum", whole(ordernum)},
                        {"processed", flag(processed)}});
    }
    std::string counters(int64_t catnum, const std::string& item) {
        for (const platform::Record& r : rowsWhere("catgskus", "item", text(item))) {
            if (r.get("catnum").integer() == catnum) {
                return std::to_string(r.get("q_returns").integer()) + "/" + moneyIn(r, "s_returns");
            }
        }
        return "missing";
    }
};

TEST_P(ReturnCountsTest, ProcessedRefundsRaiseTheRootItemsCountersOnce) {
    addOrder(2000000100, 1, "-49.85", {{"odr_type", text("R")}, {"catnum", whole(3)}});
    addItem(2000000100, "SHIRT-RED", -2, "19.95", "-39.90");
    addItem(2000000100, "HAT", -1, "9.95", "-9.95");
    addItem(2000000100, "SOCKS", -1, "5.00", "-5.00");  // no catalog row: nothing changes
    addOrder(101, 1, "19.95", {{"catnum", whole(3)}});
    addItem(101, "HAT", 1, "19.95", "19.95");
    // Processed like the refunds, but neither this order nor 101 is of type R, so their HAT lines
    // must not move the counters.
    addOrder(1000000101, 1, "19.95", {{"odr_type", text("B")}, {"catnum", whole(3)}});
    addItem(1000000101, "HAT", 1, "19.95", "19.95");
    addOrder(2000000102, 1, "-19.95", {{"odr_type", text("R")}, {"catnum", whole(3)}});
    addItem(2000000102, "HAT", -5, "19.95", "-99.75");
    batchRowFor(2000000100, true);
    batchRowFor(101, true);
    batchRowFor(1000000101, true);
    batchRowFor(2000000102, false);
    card_processors::batchRun(session()).batchno = 900;

    EXPECT_EQ(card_batches::Updcnts(session()), 0);
    // 1 + 2 pieces and 10.00 + 39.90; the negative quantity and amount of the refund line count as
    // positive.
    EXPECT_EQ(counters(3, "SHIRT"), "3/49.90");
    EXPECT_EQ(counters(3, "HAT"), "1/9.95");
    EXPECT_EQ(counters(4, "SHIRT"), "0/0.00");

    // Run again for the same batch (an answer evaluated twice): nothing is counted twice.
    EXPECT_EQ(card_batches::Updcnts(session()), 0);
    EXPECT_EQ(counters(3, "SHIRT"), "3/49.90");
    EXPECT_EQ(counters(3, "HAT"), "1/9.95");

    // A row answered later is counted then.
    update("ccbatch", "ordernum", whole(2000000102), {{"processed", flag(true)}});
    EXPECT_EQ(card_batches::Updcnts(session()), 0);
    // 1 + 5 pieces and 9.95 + 99.75: the amount comes from the item line, not from the order total
    // of -19.95, and the first refund is not added again.
    EXPECT_EQ(counters(3, "HAT"), "6/109.70");
}

QUORVANE_INSTANTIATE_ENGINES(ReturnCountsTest);

}  // namespace
}  // namespace quorvane::testing
