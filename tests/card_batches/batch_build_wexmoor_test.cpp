/*
 * Builds card batches for a client whose payments can hold two card parts, and checks the batch
 * rows, payment columns and order links that result. A test stores an order with its payment, sets
 * the run values with startBatch(), fills `srchtemp` with select(), runs UpdCCBt() and reads the
 * rows back through rowsOf(). The client must be set before select(), because the layout of
 * `srchtemp` depends on it. Rows are compared as one string per card part, so a wrong code,
 * amount, card or failure letter shows up in a single mismatch.
 */
#include "card_batches/batch_build_wexmoor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_build.h"
#include "card_batches/batch_fixture.h"

namespace quorvane::testing {
namespace {

/// Client 62's batches: a payment of two card parts per order.
class WexmoorBuildTest : public CardBatchTest {
protected:
    // The base SetUp() has to run first: useClient() writes to the session and the installation
    // store that it creates.
    void SetUp() override {
        CardBatchTest::SetUp();
        useClient(62);
    }
    /// Order `ordernum` of `total` paid by payment `ordernum`: `second` of it on a second card
    /// (none when "0"); `more` into the payment.
    void twoCardOrder(int64_t ordernum, const char* total, const char* second,
                      const Fields& more = {}) {
        // The fixture stores the whole total as `prime_amt`, also when a second part follows; the
        // build is what lowers it.
        cardOrder(ordernum, 1, total);
        Fields fields = {{"payothamt", amount(second)}};
        // The comparison is on the text, so "0.00" would still put a second card on the payment.
        if (std::string(second) != "0") {
            // A scratch record receives the number and its derived columns, which are then copied
            // by name because update() takes name and value pairs.
            platform::Record card(*m_registry.find("payments"));
            EXPECT_TRUE(payments::setCardColumns(session(), card, "ccnum_2", kMaster));
            for (const char* name :
                 {"ccnum_2", "ccnum_2_enc", "ccnum_2_hmac", "ccnum_2_first6", "ccnum_2_last4"}) {
                fields.emplace_back(name, card.get(name));
            }
            fields.emplace_back("payothmop", text("R"));
            fields.emplace_back("cctype_2", text("M"));
            fields.emplace_back("ccexp_2", text("10/27"));
        }
        // `more` is merged last and so replaces a default of the same name.
        update("payments", "paynum", whole(ordernum), withFields(fields, more));
    }
    /// "<part>:<code>:<amount>:<card>:<failure letter>" of each row of the order.
    std::vector<std::string> rowsOf(int64_t ordernum) {
        // Batch 900 is fixed here, so a test has to build under that number. Rows come in
        // `ccbatchid` order.
        std::vector<std::string> out;
        for (const platform::Record& r : batchRowsOf(900, ordernum)) {
            out.push_back(std::to_string(r.get("subpaynum").integer()) + ":" +
                          textIn(r, "firstfield") + ":" + moneyIn(r, "odr_total") + ":" +
                          clearCard(r) + ":" + textIn(r, "failedtype"));
        }
        return out;
    }
    using Rows = std::vector<std::string>;
    // Held as std::string so that the expected rows can be joined with `+` to string literals.
    const std::string visa = kVisa;
    const std::string master = kMaster;
};

TEST_P(WexmoorBuildTest, TwoCardsGiveTwoRowsWithTheSecondCardForced) {
    twoCardOrder(100, "100.00", "30.00");
    startBatch(900);
    select({100});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    // The primary part is the total less the second part: 100.00 - 30.00 = 70.00.
    EXPECT_EQ(rowsOf(100), (Rows{"1:C4:70.00:" + visa + ":", "2:C4:30.00:F" + master + ":"}));
    const std::vector<platform::Record> rows = batchRowsOf(900, 100);
    for (const platform::Record& r : rows) {
        EXPECT_EQ(textIn(r, "paynumch"),
                  "ID-" + std::to_string(r.get("ccbatchid").integer()) + " PN-100");
        EXPECT_EQ(textIn(r, "c_odr_num"), "");
        EXPECT_EQ(textIn(r, "clerk"), "~rify~");
    }
    // The stored "10/27" turns into year first, "2710".
    EXPECT_EQ(textIn(rows[1], "exp"), "2710");
    EXPECT_EQ(platform::textOf(rows[1].get("codr_total")), "   30.00");
    const platform::Record payment = paymentRow(100);
    EXPECT_EQ(textIn(payment, "icvcode"), "C4");
    EXPECT_EQ(textIn(payment, "icvcode_2"), "C4");
    EXPECT_EQ(moneyIn(payment, "prime_amt"), "70.00");
}

TEST_P(WexmoorBuildTest, DepositCodesInAuthorisationAndSettlement) {
    twoCardOrder(200, "100.00", "25.00", {{"deposit", flag(true)}});
    startBatch(900);
    select({200});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    EXPECT_EQ(rowsOf(200), (Rows{"1:C4:75.00:" + visa + ":", "2:C1:25.00:F" + master + ":"}));

    // The selection from above is still open, so only the run values change. The two rows expected
    // below show that rebuilding batch 900 replaces its earlier rows instead of adding to them.
    startBatch(900, true, false, "ICVerify", "settled");
    // The first build left its codes on the payment; blanking them lets this build choose as if
    // nothing had been authorised.
    update("payments", "paynum", whole(200), {{"icvcode", text("")}, {"icvcode_2", text("")}});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    EXPECT_EQ(rowsOf(200), (Rows{"1:C4:75.00:" + visa + ":", "2:C1:25.00:F" + master + ":"}));

    // Later: the deposit settled and the primary part authorised.
    update("payments", "paynum", whole(200),
           {{"settled_2", flag(true)}, {"process_1", flag(true)}, {"icvcode", text("C4")}});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    // The settled second part gets no row, and the primary, already holding C4, is now captured
    // with CO.
    EXPECT_EQ(rowsOf(200), (Rows{"1:CO:75.00:" + visa + ":"}));
    EXPECT_TRUE(platform::logicalOf(batchRow(900, 200).get("processed")));
}

TEST_P(WexmoorBuildTest, APrimaryCardOnlyHasASecondRowThatIsNoCard) {
    twoCardOrder(300, "40.00", "0");
    startBatch(900);
    select({300});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    // A second part of 0.00 still gets a row, marked N because it has no card.
    EXPECT_EQ(rowsOf(300), (Rows{"1:C4:40.00:" + visa + ":", "2:C4:0.00::N"}));
    EXPECT_EQ(textIn(batchRowsOf(900, 300)[1], "failreas"), "NON CREDIT CARD");
}

TEST_P(WexmoorBuildTest, ASettledPrimaryLeavesOnlyTheSecondRowWithoutAnF) {
    twoCardOrder(400, "90.00", "40.00", {{"settled_1", flag(true)}});
    startBatch(900, true, false, "ICVerify", "settled");
    select({400});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    EXPECT_EQ(rowsOf(400), (Rows{"2:C1:40.00:" + master + ":"}));
}

TEST_P(WexmoorBuildTest, RefundRowsCarryTheirPartNumbers) {
    twoCardOrder(500, "50.00", "0");
    refundOrder(2000000500, 500, 1, "-20.00");
    startBatch(900, true, false, "ICVerify", "settled");
    select({2000000500});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    EXPECT_EQ(rowsOf(2000000500), (Rows{"1:C3:-20.00:" + visa + ":", "2:C3:0.00::N"}));
    // `odr_total` keeps the refund's minus sign, while `codr_total` is unsigned and padded to
    // eight characters.
    EXPECT_EQ(platform::textOf(batchRowsOf(900, 2000000500)[0].get("codr_total")), "   20.00");
    EXPECT_EQ(textIn(paymentRow(2000000500), "icvcode"), "");
}

TEST_P(WexmoorBuildTest, AnOrderWithoutPaymentGetsOneFromItsOwnCard) {
    addCustomer(2);
    // The order carries card columns but no `paynum`, so the build has to create the payment and
    // link it.
    addOrder(600, 2, "15.00", orderCard(TestCard{}));
    startBatch(900);
    select({600});
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    const int64_t paynum = platform::integerOf(orderRow(600).get("paynum"));
    // Stops here on failure, since the payment lookups below need a real number.
    ASSERT_GT(paynum, 0);
    EXPECT_EQ(textIn(paymentRow(paynum), "paymop"), "R");
    // The order's card had a CVV, but the new payment does not keep it.
    EXPECT_EQ(textIn(paymentRow(paynum), "paycvv2"), "");
    EXPECT_EQ(rowsOf(600), (Rows{"1:C4:15.00:" + visa + ":", "2:C4:0.00::N"}));
}

QUORVANE_INSTANTIATE_ENGINES(WexmoorBuildTest);

}  // namespace
}  // namespace quorvane::testing
