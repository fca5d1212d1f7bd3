/*
 * Tests the rule that joins two payment parts into one flag and date, and then
 * payments::wexmoor::SavePayments, which shows that rule in stored rows. The rule's cases are
 * separate parameterised tests. The save cases are functions in a table, run one after another in
 * a single test, each with its own customer and orders. A save case fills the screen's values,
 * queues the expected questions, saves, and reads the payment and order back.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payments/payment_save.h"
#include "payments/payment_save_fixture.h"
#include "payments/payment_values.h"
#include "payments/two_part_rule.h"

namespace quorvane::testing {
namespace {

using payments::PartOutcome;
using payments::PaymentPart;
using platform::Date;
using platform::Value;

// Trims the padding on the right, so a stored field compares equal to a plain literal.
std::string text(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

// --- the two-part rule --------------------------------------------------------------------

struct RuleCase {
    const char* name;
    // Each part holds, in this order, whether it is present, whether it is done, and its date.
    PaymentPart primary;
    PaymentPart second;
    // The payment's own date, which counts when neither part is present; an empty Date() means it
    // has none.
    Date paymentDate;
    // The overall flag and date. The flag can be false while a date is still returned.
    PartOutcome expected;
};

const Date kFirst(2024, 3, 1);
const Date kThird(2024, 3, 3);

// With both parts present, both must be done and the later date wins: the 3rd and the 1st give the
// 3rd. With one present, the other is ignored, even if it is done. With neither, the flags of the
// parts mean nothing and the payment's date decides: the 3rd gives done on the 3rd, no date gives
// undone.
const RuleCase kRuleCases[] = {
    {"BothPartsDoneTakeTheLaterDate",
     {true, true, kThird},
     {true, true, kFirst},
     Date(),
     {true, kThird}},
    {"BothPresentOneUndoneIsUndone",
     {true, true, kFirst},
     {true, false, Date()},
     kThird,
     {false, kFirst}},
    {"OnlyThePrimaryCounts", {true, false, kFirst}, {false, true, kThird}, kThird, {false, kFirst}},
    {"OnlyTheSecondCounts", {false, false, kFirst}, {true, true, kThird}, Date(), {true, kThird}},
    {"NeitherUsesThePaymentsDate",
     {false, true, kFirst},
     {false, true, kFirst},
     kThird,
     {true, kThird}},
    {"NeitherWithoutADateIsUndone",
     {false, true, kFirst},
     {false, true, kFirst},
     Date(),
     {false, Date()}},
};

class TwoPartRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TwoPartRuleTest, OverallFlagAndDate) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(payments::twoPartRule(c.primary, c.second, c.paymentDate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoPartRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             // googletest accepts just letters, digits and underscores here, and
                             // the names must differ from one another.
                             return info.param.name;
                         });

// --- the two-card save --------------------------------------------------------------------

class WexmoorSaveTest : public PaymentSaveTest {
public:
    /// Both methods cards: the primary Visa, the second MasterCard, half each.
    void twoCards() {
        // Fills the primary card; the lines after it add the second one and then split the amount.
        payByCard();
        values().set("tmpothmop", Value("Credit Card"));
        values().set("tmpcctype2", Value("MasterCard"));
        values().set("ccnum_2", Value("5500000000000004"));
        values().set("ccexp_2", Value("10/28"));
        // 25.00 on each card makes up the 50.00 of the orders used with this helper. Changing one
        // half alone would leave the payment short of the order.
        values().set("prime_amt", Value(money("25.00")));
        values().set("payothamt", Value(money("25.00")));
    }
    int save() { return payments::wexmoor::SavePayments(values()); }
};

struct WexmoorCase {
    const char* name;
    // Gets the fixture and the customer number made for this case, so the functions need no state
    // of their own.
    std::function<void(WexmoorSaveTest& f, int64_t c)> run;
};

// Customer 301 with n = 1 gives order 3011. Numbers stay apart between customers as long as n is
// below ten.
int64_t orderOf(int64_t c, int n) {
    return c * 10 + n;
}

// Each entry runs against the same data set as those before it, so it must touch just the customer
// and orders it was given.
const WexmoorCase kWexmoorCases[] = {
    {"TwoCardsProcessedOnTwoDaysTakeTheLaterDay",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.twoCards();
         f.values().set("processedchk", Value(true));
         f.values().set("proc_dt_1", Value(kFirst));
         f.values().set("process_2", Value(true));
         f.values().set("proc_dt_2", Value(kThird));
         // The answer is no, so the customer's default card is left out of what the case checks.
         f.ui().expectYesNo("Update default credit card info for customer?", false);
         // A fatal failure leaves this function alone; the test goes on with the next case.
         ASSERT_EQ(f.save(), 0);
         const platform::Record payment =
             f.row("payments", "paynum", Value(f.values().whole("paynum")));
         // Both cards are done, on the 1st and on the 3rd, so the payment takes the later day.
         EXPECT_EQ(payment.get("payprocdt").date(), kThird);
         EXPECT_TRUE(platform::logicalOf(payment.get("process_1")));
         EXPECT_TRUE(platform::logicalOf(payment.get("process_2")));
         EXPECT_EQ(text(payment.get("payothmop")), "R");
         EXPECT_EQ(text(payment.get("cctype_2")), "M");
         // The last four digits of 5500000000000004 are stored separately, while the full number
         // must not appear in ccnum_2.
         EXPECT_EQ(text(payment.get("ccnum_2_last4")), "0004");
         EXPECT_EQ(text(payment.get("ccnum_2")).find("5500000000000004"), std::string::npos);
         // No security code on this screen, and no processor name.
         EXPECT_EQ(text(payment.get("paycvv2")), "");
         EXPECT_EQ(text(payment.get("paycvv2_enc")), "");
         EXPECT_EQ(text(payment.get("ccprocess")), "");
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         EXPECT_TRUE(platform::logicalOf(order.get("processed")));
         EXPECT_EQ(text(order.get("cvv2_enc")), "");
         // Order and payment must carry the same keyed hash, which ties them to one card without
         // storing its number.
         EXPECT_EQ(text(order.get("cardnum_hmac")), text(payment.get("payccnum_hmac")));
         const auto& remembered = payments::paymentsState(f.session()).rememberedCard;
         ASSERT_TRUE(remembered.has_value());
         // The card is remembered for the session, but without a security code.
         EXPECT_TRUE(remembered->cvv2.empty());
     }},
    {"OnlyThePrimaryProcessedLeavesTheOrdersUnprocessed",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.twoCards();
         // process_2 is left unset, so one of the two parts present is undone and the whole
         // payment counts as unprocessed.
         f.values().set("processedchk", Value(true));
         f.values().set("proc_dt_1", Value(kFirst));
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(f.save(), 0);
         const platform::Record payment =
             f.row("payments", "paynum", Value(f.values().whole("paynum")));
         // No date is stored for an unprocessed payment, although the primary card has one.
         EXPECT_TRUE(payment.get("payprocdt").isEmpty());
         EXPECT_FALSE(
             platform::logicalOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "processed")));
     }},
    {"APrimaryMethodAloneDecides",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("processedchk", Value(true));
         f.values().set("proc_dt_1", Value(kFirst));
         f.values().set("settlechk", Value(true));
         f.values().set("settl_dt_1", Value(kThird));
         // There is no second method here, so its unset flag must not hold the payment back.
         f.values().set("process_2", Value(false));
         ASSERT_EQ(f.save(), 0);
         const platform::Record payment =
             f.row("payments", "paynum", Value(f.values().whole("paynum")));
         // Processed and settled are decided separately, each from its own flag and date: the 1st
         // for one, the 3rd for the other.
         EXPECT_EQ(payment.get("payprocdt").date(), kFirst);
         EXPECT_EQ(payment.get("paysettldt").date(), kThird);
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         EXPECT_TRUE(platform::logicalOf(order.get("processed")));
         EXPECT_TRUE(platform::logicalOf(order.get("settled")));
     }},
    {"WithoutMethodsTheDatesDecide",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         // With no method there is no part to judge, so the rule falls back on the payment's own
         // dates.
         f.payBy("None");
         f.values().set("payprocdt", Value(kFirst));
         f.values().set("paysettldt", Value(kThird));
         ASSERT_EQ(f.save(), 0);
         const int64_t paynum = f.values().whole("paynum");
         // A new payment has no stored settled date: processed, not settled.
         EXPECT_EQ(f.field("payments", "paynum", Value(paynum), "payprocdt").date(), kFirst);
         EXPECT_TRUE(f.field("payments", "paynum", Value(paynum), "paysettldt").isEmpty());
         EXPECT_TRUE(
             platform::logicalOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "processed")));
         EXPECT_FALSE(
             platform::logicalOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "settled")));
     }},
    {"ATypedProcessedDateGivesWayToTheRuleWithANote",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("processedchk", Value(true));
         f.values().set("proc_dt_1", Value(kFirst));
         ASSERT_EQ(f.save(), 0);
         // The first save changes no processed date, so it leaves no note; the one below must come
         // from the second save.
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "odrstatus")), "");
         // Typed over the saved date. The check method is still done on the 1st, so the second
         // save puts the 1st back.
         f.values().set("payprocdt", Value(kThird));
         ASSERT_EQ(f.save(), 0);
         EXPECT_EQ(
             f.field("payments", "paynum", Value(f.values().whole("paynum")), "payprocdt").date(),
             kFirst);
         // The text holds the current day and the user as well as both dates, so it matches only
         // while the fixture keeps those fixed.
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "odrstatus")),
                   "The processed date was changed from [03/03/2024] to [03/01/2024] on "
                   "03/05/2024 by ABC.");
     }},
    {"ASecondMethodWithoutAmountAsksAndNoSavesNothing",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.twoCards();
         // Comes after twoCards(), which would otherwise put 25.00 back.
         f.values().set("payothamt", Value(PaymentSaveTest::money("0")));
         f.ui().expectYesNo(
             "A payment amount has not been chosen for the secondary payment.  Continue saving?",
             false);
         ASSERT_EQ(f.save(), -1);
         // Declining ends the save before a payment number is given out, so both the screen and
         // the order still show 0.
         EXPECT_EQ(f.values().whole("paynum"), 0);
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "paynum")), 0);
     }},
    {"ASecondDinersClubCardIsRefusedAndCleared",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.twoCards();
         f.values().set("tmpcctype2", Value("Diner's Club"));
         ASSERT_EQ(f.save(), -1);
         EXPECT_EQ(f.ui().lastMessage(),
                   "We do not accept Diner's club.  Please ask for another card.");
         // The refused type is emptied, so the same choice cannot be saved again by accident.
         EXPECT_EQ(f.values().text("tmpcctype2"), "");
     }},
    {"ASecondCardWithoutExpiryIsRefused",
     [](WexmoorSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.twoCards();
         // The entry mask with nothing typed in it; the slash alone must not pass for a date.
         f.values().set("ccexp_2", Value("  /  "));
         ASSERT_EQ(f.save(), -1);
         EXPECT_EQ(f.ui().lastMessage(),
                   "You must enter an expiration date for the credit card of the secondary "
                   "payment.");
     }},
    {"TakingEveryOrderOffKeepsTermsAndCodeAndDeletesThePayment",
     [](WexmoorSaveTest& f, int64_t c) {
         // Terms and masked code are placed on the stored order first, so the end of the case can
         // tell whether they were kept.
         f.addOrder(orderOf(c, 1), c, "50.00",
                    {{"termsdesc", Value("NET 10")}, {"cvv2", Value("***")}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("termsdesc", Value("NET 10"));
         ASSERT_EQ(f.save(), 0);
         // Noted before the second save, which deletes the payment and may change the number on
         // the screen.
         const int64_t paynum = f.values().whole("paynum");
         platform::Table& list = payments::paymentOrders(f.session());
         list.goTop();
         // The list holds a single order, so leaving it out takes the last order off the payment.
         list.replace("incl", Value(payments::kNotIncluded));
         ASSERT_EQ(f.save(), 0);
         EXPECT_TRUE(f.rowsWhere("payments", "paynum", Value(paynum)).empty());
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         // The order loses its link to the payment and its method, but keeps what does not belong
         // to the payment: terms and code.
         EXPECT_EQ(platform::integerOf(order.get("paynum")), 0);
         EXPECT_EQ(text(order.get("mop")), "");
         EXPECT_EQ(text(order.get("termsdesc")), "NET 10");
         EXPECT_EQ(text(order.get("cvv2")), "***");
     }},
};

TEST_P(WexmoorSaveTest, EachCaseWritesWhatItShould) {
    // Set before any case opens its screens, so all of them run as client 62.
    session().startup.versioncode = 62;
    int64_t custnum = 300;
    for (const WexmoorCase& c : kWexmoorCases) {
        SCOPED_TRACE(c.name);
        // The first case gets customer 301; a new number per case keeps orders and payments of
        // earlier cases out of its checks.
        ++custnum;
        addCustomer(custnum, "0");
        ui().clear();
        c.run(*this, custnum);
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        // A queued question that was not asked fails the case here, so a save that skips a prompt
        // does not go unnoticed.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        // The next case opens the screens anew on its own order, so those of this one must be
        // closed first.
        closePaymentsScreens();
    }
}

QUORVANE_INSTANTIATE_ENGINES(WexmoorSaveTest);

}  // namespace
}  // namespace quorvane::testing
