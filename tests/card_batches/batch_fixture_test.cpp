/*
 * Checks the shared card-batch fixture itself: orders and payments go in through its helpers and
 * are read back as stored card numbers, amounts and selection marks, under each instantiated
 * engine.
 */
#include "card_batches/batch_fixture.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

class BatchFixtureTest : public CardBatchTest {};

TEST_P(BatchFixtureTest, CardOrdersKeepTheirCardsInTheVaultAndTheSelectionListsThem) {
    cardOrder(100, 1, "25.90");
    sharedPayment(500, 2, {{101, "100.00"}, {102, "50.00"}}, "20.00");
    nonCardOrder(103, 3, "10.00");

    const platform::Record payment = paymentRow(100);
    EXPECT_EQ(clearCard(payment, "payccnum"), kVisa);
    // The raw column must differ from the card number that clearCard gives back, so a number
    // stored in clear fails here.
    EXPECT_NE(textIn(payment, "payccnum"), kVisa);
    EXPECT_EQ(clearCard(orderRow(100)), kVisa);
    // The order shares less the other payment: 100.00 + 50.00 - 20.00 = 130.00.
    EXPECT_EQ(moneyIn(paymentRow(500), "prime_amt"), "130.00");
    EXPECT_EQ(moneyIn(paymentRow(500), "payothamt"), "20.00");
    EXPECT_EQ(textIn(paymentRow(103), "paymop"), "C");

    platform::Table& srchtemp = select({100, 101, 103}, {101});
    std::vector<std::string> marks;
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        marks.push_back(std::to_string(srchtemp.get("ordernum").integer()) + " " +
                        platform::textOf(srchtemp.get("selected")) + " " +
                        textIn(srchtemp.record(), "lastname"));
    }
    EXPECT_EQ(marks,
              (std::vector<std::string>{"100 Yes Smith1", "101 No Smith2", "103 Yes Smith3"}));
}

QUORVANE_INSTANTIATE_ENGINES(BatchFixtureTest);

}  // namespace
}  // namespace quorvane::testing
