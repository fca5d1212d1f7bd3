/*
 * Builds batch 900 from prepared orders and checks the batch rows, payments, orders and customer
 * accounts that result. A test creates its orders, calls startBatch to set the mode of the run,
 * then build, which selects the orders and runs UpdCCBt. Payments shared by several orders are
 * split before any row is written, and the second suite covers that step. Rows are judged mostly
 * through failure, which folds the failed flag, type and reason into one string. Several tests
 * build twice, because a repeated build must replace rows without repeating payments, splits or
 * account debits.
 */
#include "card_batches/batch_build.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;

// Adds the build call and short readers for its messages and row results to the card batch
// fixture.
class BatchBuildTest : public CardBatchTest {
protected:
    /// Builds batch 900 from the orders named (all selected).
    int build(const std::vector<int64_t>& ordernums) {
        // UpdCCBt receives only the session, so the orders have to be selected before it runs.
        select(ordernums);
        return card_batches::UpdCCBt(session());
    }
    std::vector<std::string> messages() { return ui().messages(platform::MessageKind::Message); }
    ::testing::AssertionResult shown(const std::string& text) {
        // Collects the messages that do not match, so that a failed check prints what was shown
        // instead. The match is on the whole text, blanks included.
        std::string all;
        for (const std::string& m : messages()) {
            if (m == text) {
                return ::testing::AssertionSuccess();
            }
            all += "\n  [" + m + "]";
        }
        return ::testing::AssertionFailure() << "not shown; the messages:" << all;
    }
    // Gives "ready" for a row that did not fail, otherwise type, colon and reason. The reason
    // keeps its leading blank: type Z with " Order total was zero." reads "Z: Order total was
    // zero."
    std::string failure(int64_t ordernum) {
        const platform::Record r = batchRow(900, ordernum);
        return platform::logicalOf(r.get("failed"))
                   ? textIn(r, "failedtype") + ":" + platform::textOf(r.get("failreas"))
                   : "ready";
    }
};

TEST_P(BatchBuildTest, AnAuthorisationRowCarriesTheCardAndTheRequestFields) {
    // cardOrder gives the payment the number of the order, which is why payment 100 can be read
    // further down.
    cardOrder(100, 1, "25.90", {{"tax", amount("1.90")}});
    startBatch(900);
    EXPECT_EQ(build({100}), 0);

    const platform::Record r = batchRow(900, 100);
    EXPECT_EQ(textIn(r, "firstfield"), "C4");
    EXPECT_EQ(textIn(r, "paynumch"), "100");
    // Amounts are right aligned text, eight characters wide for the total and seven for the tax.
    EXPECT_EQ(platform::textOf(r.get("codr_total")), "   25.90");
    EXPECT_EQ(platform::textOf(r.get("c_tax_amt")), "   1.90");
    EXPECT_EQ(textIn(r, "c_odr_num"), "100");
    // The expiry is turned round to year and month: a card entered as 11/28 is stored as 2811.
    EXPECT_EQ(textIn(r, "exp"), "2912");
    EXPECT_EQ(textIn(r, "clerk"), "~rify~");
    EXPECT_EQ(textIn(r, "addrnum"), "12");
    EXPECT_EQ(textIn(r, "zip"), "12345");
    EXPECT_EQ(textIn(r, "lastname"), "Smith1");
    EXPECT_EQ(textIn(r, "sales_id"), "ABC");
    // The full number can be recovered from the row, but the plain cardnum column must not show
    // it.
    EXPECT_EQ(clearCard(r), kVisa);
    EXPECT_NE(textIn(r, "cardnum"), kVisa);
    EXPECT_EQ(failure(100), "ready");
    EXPECT_FALSE(platform::logicalOf(r.get("settlecc")));
    // The code is also written to the payment, where a later settlement looks to see how the
    // payment was sent.
    EXPECT_EQ(textIn(paymentRow(100), "icvcode"), "C4");
    EXPECT_TRUE(shown(" CC Batch table updated. "));
}

// The settlement code depends on the payment's icvcode and approval, and on the third argument of
// startBatch.
TEST_P(BatchBuildTest, SettlementCodesFollowWhatThePaymentWasSentBefore) {
    cardOrder(101, 1, "10.00");
    // Three histories: 101 has an approval and an earlier C4, 102 has an approval only, and 103
    // has neither.
    update("payments", "paynum", whole(101), {{"icvcode", text("C4")}, {"payapprov", text("A1")}});
    cardOrder(102, 1, "10.00");
    update("payments", "paynum", whole(102), {{"payapprov", text("A2")}});
    cardOrder(103, 1, "10.00");
    startBatch(900, true, false, "ICVerify", "settled");
    EXPECT_EQ(build({101, 102, 103}), 0);
    // Earlier C4 gives CO, an approval alone gives C5 with the row's approval left empty, and no
    // approval gives C1.
    EXPECT_EQ(textIn(batchRow(900, 101), "firstfield"), "CO");
    EXPECT_EQ(textIn(batchRow(900, 102), "firstfield"), "C5");
    EXPECT_EQ(textIn(batchRow(900, 102), "approval"), "");
    EXPECT_EQ(textIn(batchRow(900, 103), "firstfield"), "C1");
    EXPECT_TRUE(platform::logicalOf(batchRow(900, 103).get("settlecc")));

    // With the third argument on, 101 changes from CO to C5 and its row carries the approval A1.
    // Order 103 has no approval and stays C1.
    startBatch(900, true, true, "ICVerify", "settled");
    EXPECT_EQ(build({101, 102, 103}), 0);
    EXPECT_EQ(textIn(batchRow(900, 101), "firstfield"), "C5");
    EXPECT_EQ(textIn(batchRow(900, 101), "approval"), "A1");
    EXPECT_EQ(textIn(batchRow(900, 103), "firstfield"), "C1");
}

// A return becomes a C3 credit. An authorisation batch fails it, and a settlement batch takes it
// only for the processor of the original sale.
TEST_P(BatchBuildTest, ReturnsAreCreditsNeverAuthorisedAndBoundToTheirProcessor) {
    cardOrder(200, 1, "30.00");
    update("payments", "paynum", whole(200), {{"ccprocess", text("PC Charge")}});
    refundOrder(2000000200, 200, 1, "-12.50");
    cardOrder(201, 1, "40.00");
    // Lower case and a trailing blank must still match the ICVerify batch below.
    update("payments", "paynum", whole(201), {{"ccprocess", text("icverify ")}});
    refundOrder(2000000201, 201, 1, "-5.00");

    startBatch(900);
    EXPECT_EQ(build({2000000200}), 0);
    const platform::Record credit = batchRow(900, 2000000200);
    // The failed row is filled in all the same: it has its code, and the refund of -12.50 appears
    // as the positive amount 12.50.
    EXPECT_EQ(textIn(credit, "firstfield"), "C3");
    EXPECT_EQ(failure(2000000200), "R:RETURN - NO AUTHORIZING NEEDED");
    EXPECT_EQ(platform::textOf(credit.get("codr_total")), "   12.50");
    EXPECT_EQ(textIn(credit, "zip"), "");
    EXPECT_EQ(textIn(credit, "addrnum"), "");
    // The return was not authorised, so no code may be left on its payment.
    EXPECT_EQ(textIn(paymentRow(2000000200), "icvcode"), "");

    startBatch(900, true, false, "ICVerify", "settled");
    EXPECT_EQ(build({2000000200, 2000000201}), 0);
    // The original was paid through another processor, so this batch refuses the return and names
    // the right one.
    EXPECT_EQ(failure(2000000200), "M: Return must be processed through PC Charge");
    EXPECT_EQ(failure(2000000201), "ready");
    EXPECT_EQ(textIn(batchRow(900, 2000000201), "firstfield"), "C3");
}

TEST_P(BatchBuildTest, CardDataChecksFailTheRowWithTheLastLetter) {
    // Both the card number and the total are missing. The checks run on after the first failure
    // and the last one to fail sets the letter, so Z remains.
    cardOrder(300, 1, "0", {}, TestCard{.number = ""});
    update("payments", "paynum", whole(300), {{"payccnum", text("")}});
    // The month before the test date of March 2024, so just expired.
    cardOrder(301, 1, "10.00", {}, TestCard{.exp = "02/24"});
    // Year 80 still counts as a coming year and 81 as a past one; this order and the next sit on
    // either side of that limit.
    cardOrder(302, 1, "10.00", {}, TestCard{.exp = "12/80"});
    cardOrder(303, 1, "10.00", {}, TestCard{.exp = "01/81"});
    cardOrder(304, 1, "10.00", {}, TestCard{.exp = ""});
    cardOrder(305, 1, "10.00", {}, TestCard{.exp = "13/29"});
    // Needs nine characters where codr_total holds eight, so the row fails and the field stays
    // empty. The 99999.99 of the next order just fits.
    cardOrder(306, 1, "100000.00");
    cardOrder(307, 1, "99999.99");
    startBatch(900);
    EXPECT_EQ(build({300, 301, 302, 303, 304, 305, 306, 307}), 0);
    EXPECT_EQ(failure(300), "Z: Order total was zero.");
    EXPECT_EQ(failure(301), "E:Invalid credit card expiration.");
    EXPECT_EQ(failure(302), "ready");
    EXPECT_EQ(failure(303), "E:Invalid credit card expiration.");
    EXPECT_EQ(failure(304), "E:No credit card expiration.");
    EXPECT_EQ(failure(305), "E:Invalid credit card expiration.");
    EXPECT_EQ(failure(306), "Z: Order total too large.");
    EXPECT_EQ(textIn(batchRow(900, 306), "codr_total"), "");
    EXPECT_EQ(failure(307), "ready");
    EXPECT_EQ(platform::textOf(batchRow(900, 307).get("codr_total")), "99999.99");
}

// Without the apply_poa setting non-card orders simply fail; with it they are paid from the
// customer account when the balance covers them.
TEST_P(BatchBuildTest, NonCardOrdersAreFailedOrPaidFromTheAccountOnce) {
    nonCardOrder(400, 4, "50.00");
    // Exactly the order total, so the account may be emptied: 50.00 less 50.00 leaves 0.00.
    // Customer 5 has 10.00 for an order of 60.00.
    update("cust", "custnum", whole(4), {{"balance", amount("50.00")}});
    nonCardOrder(401, 5, "60.00");
    update("cust", "custnum", whole(5), {{"balance", amount("10.00")}});
    startBatch(900);
    EXPECT_EQ(build({400, 401}), 0);
    EXPECT_EQ(failure(400), "N:NON CREDIT CARD");
    EXPECT_EQ(failure(401), "N:NON CREDIT CARD");

    // Only the setting changes; the same batch is built again and its rows are replaced.
    setDataSetRow("datacfg", {{"apply_poa", flag(true)}});
    EXPECT_EQ(build({400, 401}), 0);
    const platform::Record paid = batchRow(900, 400);
    EXPECT_FALSE(platform::logicalOf(paid.get("failed")));
    // Paid from the account, the order needs no card request, so its row is processed and settled
    // at once.
    EXPECT_TRUE(platform::logicalOf(paid.get("processed")));
    EXPECT_TRUE(platform::logicalOf(paid.get("settled")));
    EXPECT_EQ(textIn(paid, "mop"), "T");
    EXPECT_EQ(moneyIn(customerRow(4), "balance"), "0.00");
    EXPECT_EQ(rowsWhere("payment_on_account", "custnum", whole(4)).size(), 1u);
    // An account that falls short puts the order itself on hold, not just its batch row.
    const platform::Record shortOrder = orderRow(401);
    EXPECT_TRUE(platform::logicalOf(shortOrder.get("pending")));
    EXPECT_EQ(textIn(shortOrder, "holdreason"), "Unresolved payment information");
    EXPECT_EQ(platform::textOf(shortOrder.get("odrstatus")),
              "Payment processing attempted to apply customer account funds.  Insufficient "
              "amount in customer account.03/05/2024 02:07:09 PM");

    // Built again: the account is not debited twice and the paid order keeps its row.
    ui().clear();
    EXPECT_EQ(build({400, 401}), 0);
    // The paid row is neither dropped nor doubled by the new build, and the single account entry
    // shows that the debit was not repeated.
    EXPECT_EQ(batchRowsOf(900, 400).size(), 1u);
    EXPECT_EQ(rowsWhere("payment_on_account", "custnum", whole(4)).size(), 1u);
    EXPECT_EQ(moneyIn(customerRow(4), "balance"), "0.00");
    for (const std::string& m : messages()) {
        // Orders marked processed are reported with this word; the order paid by the earlier build
        // must not be.
        EXPECT_EQ(m.find("WARNING!"), std::string::npos) << m;
    }
}

TEST_P(BatchBuildTest, AnOrderWithoutPaymentGetsOneAndTheCardTypeFilterAppliesToItOnly) {
    addCustomer(6);
    // The payment of an order without one is made from this card, whose type M is not in the
    // filter "V, D" used below.
    setCustomerCard(6, TestCard{.number = kMaster, .exp = "11/28", .type = "M"});
    addOrder(500, 6, "20.00");
    addOrder(501, 6, "21.00");
    cardOrder(502, 6, "22.00", {}, TestCard{.number = kAmex, .type = "A"});
    startBatch(900, false, false, "ICVerify", "processed", "V, D");
    EXPECT_EQ(build({500, 502}), 0);

    const platform::Record order = orderRow(500);
    // The build made this payment and stored its number on the order.
    const int64_t paynum = platform::integerOf(order.get("paynum"));
    EXPECT_GT(paynum, 0);
    const platform::Record payment = paymentRow(paynum);
    EXPECT_EQ(textIn(payment, "paymop"), "R");
    EXPECT_EQ(textIn(payment, "paycctype"), "M");
    EXPECT_EQ(clearCard(payment, "payccnum"), kMaster);
    EXPECT_EQ(textIn(order, "mop"), "R");
    EXPECT_TRUE(batchRowsOf(900, 500).empty());  // a payment, but no row
    EXPECT_EQ(failure(502), "ready");            // had its payment: the filter does not apply

    // The same batch without the filter: order 500 now gets past it with the payment made before,
    // and 501 gets a new one.
    startBatch(900);
    EXPECT_EQ(build({500, 501}), 0);
    EXPECT_EQ(platform::integerOf(orderRow(500).get("paynum")), paynum);  // kept, not made again
    EXPECT_EQ(clearCard(batchRow(900, 501)), kMaster);
    EXPECT_EQ(textIn(batchRow(900, 501), "exp"), "2811");
}

// This processor needs an ISO code for the customer's country; without one the row fails and the
// order goes on hold.
TEST_P(BatchBuildTest, NChargeHoldsAnOrderWhoseCountryHasNoIsoCode) {
    add("country", {{"countrycd", text("US")}, {"countrynm", text("United States")}});
    add("country", {{"countrycd", text("ZZ")}, {"countrynm", text("Nowhere")}});
    // Country names are matched without regard to case: "United States" finds this entry. Nowhere
    // has none, which is what order 600 runs into.
    add("country_iso_codes", {{"countrynm", text("UNITED STATES")}, {"iso_code", text("840")}},
        store().installation());
    // Lower case on purpose: the lookup still finds country ZZ.
    addCustomer(7, {{"country", text("zz")}});
    cardOrder(600, 7, "10.00");
    cardOrder(601, 1, "10.00");
    startBatch(900, false, false, "NCharge");
    EXPECT_EQ(build({600, 601}), 0);
    EXPECT_EQ(failure(600), "I: Valid country ISO code could not be found - Required by NCharge.");
    const platform::Record held = orderRow(600);
    EXPECT_EQ(textIn(held, "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(held, "holdreason"), "Credit Card failed the DATACHECK");
    // Five days after the test date of 5 March.
    EXPECT_EQ(held.get("holduntil"), Value(platform::Date(2024, 3, 10)));
    // Searched for as a part, since the status may hold other text around it.
    EXPECT_NE(platform::textOf(held.get("odrstatus"))
                  .find("Credit Card failed the DATACHECK.  Reason for failure:  Valid country ISO "
                        "code could not be found - Required by NCharge..  Order was placed ON "
                        "HOLD for 5 days."),
              std::string::npos);
    EXPECT_EQ(failure(601), "ready");
    EXPECT_EQ(textIn(batchRow(900, 601), "iso_code"), "840");
    // The failure of order 600 must not put its neighbour on hold.
    EXPECT_EQ(textIn(orderRow(601), "holdcode"), "");
}

// Covers back ordered lines, which fail a regular order but not one of type B, and a payment whose
// second part comes from the customer account.
TEST_P(BatchBuildTest, BackOrderedLinesAndAShortAccountSecondPartFailTheRow) {
    cardOrder(700, 1, "30.00");
    addItem(700, "SHIRT", 1, "30.00", "30.00", {{"backorderd", flag(true)}});
    cardOrder(701, 1, "30.00", {{"odr_type", text("B")}});
    addItem(701, "SHIRT", 1, "30.00", "30.00", {{"backorderd", flag(true)}});
    cardOrder(702, 8, "50.00");
    update("payments", "paynum", whole(702),
           {{"payothmop", text("T")}, {"payothamt", amount("20.00")}});
    // One cent less than the 20.00 that the account has to pay.
    update("cust", "custnum", whole(8), {{"balance", amount("19.99")}});
    startBatch(900, true, false, "ICVerify", "settled");
    EXPECT_EQ(build({700, 701, 702}), 0);
    EXPECT_EQ(failure(700), "B: Back Ordered items on regular order.");
    EXPECT_EQ(failure(701), "ready");
    EXPECT_EQ(failure(702), "P: Local Cust Account - not enough balance.");
    // The card part is the total less the account part, 50.00 less 20.00, and it is filled in even
    // though the row fails.
    EXPECT_EQ(moneyIn(batchRow(900, 702), "odr_total"), "30.00");
    EXPECT_EQ(moneyIn(paymentRow(702), "prime_amt"), "30.00");
    const platform::Record held = orderRow(702);
    EXPECT_TRUE(platform::logicalOf(held.get("pending")));
    // `orders.holdcode` is C(9): the stored code is the text cut to it.
    EXPECT_EQ(textIn(held, "holdcode"), std::string("Settl POA error").substr(0, 9));
    EXPECT_EQ(platform::textOf(held.get("holdreason")), "Insufficient funds in customer account");
    EXPECT_EQ(platform::textOf(held.get("odrstatus")),
              " Insufficient funds in customer account. Not enough balance to cover order.  CC "
              "Processing halted.    Date/Time: 03/05/2024 02:07:09 PM");
}

// Four orders have different obstacles and two have none. The build returns 0 and leaves out only
// those it cannot handle.
TEST_P(BatchBuildTest, OrdersThatCannotBeBuiltCostOnlyTheirOwnRow) {
    cardOrder(800, 1, "10.00");
    cardOrder(801, 1, "10.00");
    // Customer 99 does not exist. Order 805, selected below, does not exist at all.
    addOrder(802, 99, "10.00", {{"paynum", whole(802)}});
    cardOrder(803, 9, "10.00");
    cardOrder(804, 1, "10.00");
    select({800, 801, 802, 803, 804, 805});
    // Marked after the selection, as if someone processed it in between. That is why this test
    // selects first and calls UpdCCBt itself.
    update("orders", "ordernum", whole(801), {{"processed", flag(true)}});
    std::unique_ptr<platform::Table> other = data().open(*m_registry.find("cust"), "cust_other");
    // Walks to customer 9 without testing for the end of the table, so the record has to exist;
    // order 803 created it.
    for (other->goTop(); other->get("custnum").integer() != 9; other->skip()) {
    }
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    // Keeps the build from waiting long for the record that the other table handle holds.
    session().lockRetry = platform::LockRetry{1};
    startBatch(900);
    EXPECT_EQ(card_batches::UpdCCBt(session()), 0);
    other->unlock();

    EXPECT_EQ(batchRows(900).size(), 2u);
    EXPECT_EQ(failure(800), "ready");
    // Order 804 comes after the failing ones, so its row shows that the build carried on.
    EXPECT_EQ(failure(804), "ready");
    EXPECT_TRUE(shown("Order - number        805, was not found! "));
    EXPECT_TRUE(
        shown("WARNING! The order:        801 is marked as 'processed'.  Someone may "
              "haveprocessed the order after the batch process was started. It will not "
              "be included in this batch."));
    EXPECT_TRUE(shown(" ERROR 767 - No CUSTOMER record was found. ORDER #:        802"));
    EXPECT_TRUE(
        shown("The customer record for: Ann Smith9 could not be locked (someone is in "
              "it).  It will not be processed."));
}

// A build replaces the rows of the batch until one of them has been sent; from then on it is
// refused.
TEST_P(BatchBuildTest, BuildingAgainLeavesOnlyTheNewRowsAndASentRowRefusesIt) {
    cardOrder(900, 1, "10.00");
    cardOrder(901, 1, "11.00");
    startBatch(900);
    EXPECT_EQ(build({900, 901}), 0);
    const int64_t firstId = platform::integerOf(batchRow(900, 900).get("ccbatchid"));
    EXPECT_EQ(build({900, 901}), 0);
    // Still two rows, now with higher ids: the old ones were replaced and not added to.
    ASSERT_EQ(batchRows(900).size(), 2u);
    EXPECT_GT(platform::integerOf(batchRow(900, 900).get("ccbatchid")), firstId);
    EXPECT_NE(batchRow(900, 900).get("ccbatchid"), batchRow(900, 901).get("ccbatchid"));

    update("ccbatch", "ordernum", whole(900), {{"senttoicv", flag(true)}});
    cardOrder(902, 1, "12.00");
    // Refused as a whole: the existing rows stay and the new order 902 gets none.
    EXPECT_EQ(build({900, 901, 902}), -1);
    EXPECT_EQ(batchRows(900).size(), 2u);
    EXPECT_TRUE(batchRowsOf(900, 902).empty());
    EXPECT_NE(ui().lastMessage().find("cannot be built again"), std::string::npos);
}

// The run's forcedups flag puts an F before the card number, in the recoverable number as well as
// in the masked column.
TEST_P(BatchBuildTest, ForcedDuplicatesSendTheCardWithAnF) {
    cardOrder(950, 1, "10.00");
    startBatch(900);
    card_processors::batchRun(session()).forcedups = true;
    EXPECT_EQ(build({950}), 0);
    const platform::Record r = batchRow(900, 950);
    EXPECT_EQ(clearCard(r), std::string("F") + kVisa);
    EXPECT_EQ(textIn(r, "cardnum").substr(0, 2), "F*");
}

TEST_P(BatchBuildTest, APaymentMarkedForcedIsSentWithAnFInAnyBatch) {
    cardOrder(951, 1, "10.00");
    const std::string masked = textIn(paymentRow(951), "payccnum");
    // An F before the payment's masked number forces this one payment while forcedups is not set;
    // order 952 shows that others in the batch are unaffected.
    update("payments", "paynum", whole(951), {{"payccnum", text("F" + masked)}});
    cardOrder(952, 1, "10.00");
    startBatch(900);
    EXPECT_EQ(build({951, 952}), 0);
    EXPECT_EQ(clearCard(batchRow(900, 951)), std::string("F") + kVisa);
    EXPECT_EQ(textIn(batchRow(900, 951), "cardnum").substr(0, 2), "F*");
    EXPECT_EQ(clearCard(batchRow(900, 952)), kVisa);
}

QUORVANE_INSTANTIATE_ENGINES(BatchBuildTest);

// UnlinkOdrs: the split of shared payments.
class UnlinkOrdersTest : public BatchBuildTest {};

// The second amount of a shared payment is divided by order total. The selected order keeps the
// payment and the others get copies.
TEST_P(UnlinkOrdersTest, SharesOfTheSecondAmountAddUp) {
    sharedPayment(1000, 1, {{1001, "100.00"}, {1002, "50.00"}, {1003, "50.00"}}, "20.00");
    startBatch(900);
    EXPECT_EQ(build({1001}), 0);

    // Order 1001 has 100.00 of 200.00 in total, so half of the 20.00 stays here; the two orders of
    // 50.00 get 5.00 each.
    EXPECT_EQ(moneyIn(paymentRow(1000), "payothamt"), "10.00");
    EXPECT_EQ(platform::integerOf(orderRow(1001).get("paynum")), 1000);
    for (int64_t ordernum : {1002, 1003}) {
        const int64_t paynum = platform::integerOf(orderRow(ordernum).get("paynum"));
        EXPECT_NE(paynum, 1000);
        const platform::Record copy = paymentRow(paynum);
        EXPECT_EQ(moneyIn(copy, "payothamt"), "5.00");
        // Money already collected is not carried over to the copies, but the card is.
        EXPECT_EQ(moneyIn(copy, "collected"), "0.00");
        EXPECT_FALSE(platform::logicalOf(copy.get("refunddue")));
        EXPECT_EQ(clearCard(copy, "payccnum"), kVisa);
    }
    // The card pays the total less the share, 100.00 less 10.00.
    EXPECT_EQ(moneyIn(batchRow(900, 1001), "odr_total"), "90.00");

    // Three equal orders share 10.00: the selected one takes the cent left over.
    sharedPayment(1100, 2, {{1101, "10.00"}, {1102, "10.00"}, {1103, "10.00"}}, "10.00");
    select({1102});
    // Runs the split alone, without building rows. The exact third is 3.33, and three times that
    // leaves one cent of the 10.00.
    EXPECT_EQ(card_batches::UnlinkOdrs(session()), 0);
    EXPECT_EQ(moneyIn(paymentRow(1100), "payothamt"), "3.34");
    EXPECT_EQ(moneyIn(paymentRow(platform::integerOf(orderRow(1101).get("paynum"))), "payothamt"),
              "3.33");
    EXPECT_EQ(moneyIn(paymentRow(platform::integerOf(orderRow(1103).get("paynum"))), "payothamt"),
              "3.33");
}

TEST_P(UnlinkOrdersTest, AProcessedSharerKeepsThePaymentAndASecondBuildSplitsNothingAgain) {
    sharedPayment(1200, 1, {{1201, "60.00"}, {1202, "40.00"}}, "10.00");
    update("orders", "ordernum", whole(1202), {{"processed", flag(true)}});
    startBatch(900);
    EXPECT_EQ(build({1201}), 0);
    // Order 1201 has 60.00 of 100.00, so its share of the 10.00 is 6.00.
    EXPECT_EQ(moneyIn(paymentRow(1200), "payothamt"), "6.00");
    // A processed order is finished and is not moved to a copy; it goes on pointing at the shared
    // payment.
    EXPECT_EQ(platform::integerOf(orderRow(1202).get("paynum")), 1200);
    EXPECT_EQ(moneyIn(batchRow(900, 1201), "odr_total"), "54.00");

    EXPECT_EQ(build({1201}), 0);
    // Splitting again would cut 6.00 to 3.60, so the unchanged amount shows that the second build
    // recognised the split as done.
    EXPECT_EQ(moneyIn(paymentRow(1200), "payothamt"), "6.00");
    EXPECT_EQ(moneyIn(batchRow(900, 1201), "odr_total"), "54.00");
    EXPECT_EQ(rowsWhere("payments", "payothamt", amount("6.00")).size(), 1u);
}

// The split runs before the rows are written, so a shared payment that cannot be found ends the
// build with -1 and an empty batch.
TEST_P(UnlinkOrdersTest, AMissingSharedPaymentStopsTheBuildBeforeAnyRow) {
    cardOrder(1300, 1, "10.00");
    addOrder(1301, 1, "20.00", {{"paynum", whole(1399)}});
    // Not selected, but it makes payment 1399 a shared one, which is what sends it through the
    // split.
    addOrder(1302, 1, "20.00", {{"paynum", whole(1399)}});
    startBatch(900);
    EXPECT_EQ(build({1300, 1301}), -1);
    // Order 1300 has nothing wrong with it and still gets no row.
    EXPECT_TRUE(batchRows(900).empty());
    EXPECT_TRUE(shown("Unable to find pay # 1399 in the PAYMENTS table.  Processed aborted."));
    EXPECT_EQ(ui().lastMessage(), "Unable to unlink orders successfully.  Process aborted.");
}

// The derived suite does not inherit the instantiation of its base, so its tests need this line to
// run.
QUORVANE_INSTANTIATE_ENGINES(UnlinkOrdersTest);

}  // namespace
}  // namespace quorvane::testing
