/*
 * Runs payment saves and checks what they leave in the stored tables, the work rows and the screen
 * values. The cases of one table are walked in order by a single test in the same data set, each
 * with a new customer whose balance is 100.00, so orders and postings stay apart while changed
 * settings carry on. A scripted user interface answers the questions; an unexpected or unused one
 * fails the case. The tests after that stand alone, since they hold a row or a next number from
 * outside to make a save fail, or scan whole tables for card data.
 */
#include "payments/payment_save.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/next_numbers.h"
#include "customers/customer_card.h"
#include "payments/payment_values.h"
#include "platform/store/transaction.h"
#include "payments/payment_save_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

constexpr const char* kCard = "4111111111111111";
// The day the saves are expected to stamp. The fixture dates orders 2024-03-01, so a date copied
// from the order cannot pass for it.
const Date kToday(2024, 3, 5);

// Drops trailing blanks, so expected texts need not follow the width of a column. An empty expiry
// of "  /  " therefore compares as "  /".
std::string text(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// One save case: what it arranges for its own customer `c` (orders c*10+1...), then the
/// saves and what every table it touches holds afterwards.
struct SaveCase {
    const char* name;
    // Returns nothing, which lets a case use ASSERT: a failed one leaves this function, and the
    // loop goes on to the next case.
    std::function<void(PaymentSaveTest& f, int64_t c)> run;
};

// Customer 101 gets orders 1011, 1012 and so on. With n from 1 to 9 the numbers of two customers
// cannot meet.
int64_t orderOf(int64_t c, int n) {
    return c * 10 + n;
}

/// A processed check payment of 110.00 for an order of 100.00.
void overpaidByCheck(PaymentSaveTest& f, int64_t c) {
    // prime_amt and collected are raised after openScreens, which has set both to the order total
    // of 100.00. That leaves 10.00 over, and the question about it quotes that amount.
    f.addOrder(orderOf(c, 1), c, "100.00");
    f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
    f.payBy("Check");
    f.values().set("prime_amt", Value(PaymentSaveTest::money("110.00")));
    f.values().set("collected", Value(PaymentSaveTest::money("110.00")));
    f.values().set("processedchk", Value(true));
}

// Settings rows and versioncode outlive the case that changes them, so the order of the rows
// matters. A new case that changes one should put it back, unless the later cases that depend on
// it set their own value.
const SaveCase kSaveCases[] = {
    {"ANewPaymentSavedTwiceIsOneRowAndOneNumber",
     [](PaymentSaveTest& f, int64_t c) {
         // The first save adds the payment and turns aemode to EDIT, so the second rewrites the
         // same row under the same number. Both ask about the default card, because the answer no
         // leaves the customer without one.
         f.addOrder(orderOf(c, 1), c, "50.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card info for customer?", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         EXPECT_EQ(f.values().text("aemode"), "EDIT");
         f.ui().expectYesNo("Update default credit card info for customer?", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(f.values().whole("paynum"), paynum);
         const platform::Record payment = f.row("payments", "paynum", Value(paynum));
         EXPECT_EQ(text(payment.get("paymop")), "R");
         EXPECT_EQ(text(payment.get("paycctype")), "V");
         EXPECT_EQ(text(payment.get("payccnum_last4")), "1111");
         // The plain code column holds a mask; what the order takes over is the content of
         // paycvv2_enc, compared below.
         EXPECT_EQ(text(payment.get("paycvv2")), "***");
         EXPECT_EQ(payment.get("prime_amt").decimal(), PaymentSaveTest::money("50.00"));
         // The order and the order screen's row carry the payment's stored card.
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         EXPECT_EQ(platform::integerOf(order.get("paynum")), paynum);
         EXPECT_EQ(text(order.get("mop")), "R");
         EXPECT_EQ(text(order.get("cardnum_hmac")), text(payment.get("payccnum_hmac")));
         EXPECT_EQ(text(order.get("cardnum_enc")), text(payment.get("payccnum_enc")));
         EXPECT_EQ(text(order.get("cvv2_enc")), text(payment.get("paycvv2_enc")));
         EXPECT_EQ(text(order.get("exp")), "12/29");
         EXPECT_EQ(f.order().whole("paynum"), paynum);
         platform::Table& work =
             order_entry::orderWorkTable(f.session(), order_entry::kOrdersWorkTable);
         work.goTop();
         EXPECT_EQ(platform::integerOf(work.get("paynum")), paynum);
         EXPECT_EQ(text(work.get("cardnum_hmac")), text(payment.get("payccnum_hmac")));
         // The first card of a new payment is remembered for the customer, as shown.
         const auto& remembered = payments::paymentsState(f.session()).rememberedCard;
         ASSERT_TRUE(remembered.has_value());
         EXPECT_EQ(remembered->shownNumber.reveal(), kCard);
     }},
    {"AnEditWithEveryOrderUntickedDeletesThePayment",
     [](PaymentSaveTest& f, int64_t c) {
         // The payment covers both orders for 50.00 and is then opened again with neither of them
         // included. An edit that leaves no order covered removes the payment row and returns both
         // orders to their unpaid state.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.addOrder(orderOf(c, 2), c, "30.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), orderOf(c, 2)},
                       {orderOf(c, 1), orderOf(c, 2)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), orderOf(c, 2)}, {});
         // openScreens starts new values in ADD mode, so the stored payment, EDIT and the number
         // have to be put in after it. The default card was refused before, so the question comes
         // again even for a payment that is about to go.
         f.values().readPayment(f.row("payments", "paynum", Value(paynum)));
         f.payByCard();
         f.values().set("aemode", Value("EDIT"));
         f.values().set("paynum", Value(paynum));
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_TRUE(f.rowsWhere("payments", "paynum", Value(paynum)).empty());
         for (int n : {1, 2}) {
             const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, n)));
             EXPECT_EQ(platform::integerOf(order.get("paynum")), 0);
             EXPECT_EQ(text(order.get("mop")), "");
             EXPECT_EQ(text(order.get("cardnum")), "");
             EXPECT_EQ(text(order.get("cardnum_enc")), "");
             EXPECT_EQ(text(order.get("cvv2_enc")), "");
             // A cleared expiry keeps its slash, and text() trims the blanks after it.
             EXPECT_EQ(text(order.get("exp")), "  /");
         }
     }},
    {"UntickingOneOrderDetachesThatOrderOnly",
     [](PaymentSaveTest& f, int64_t c) {
         // The first save stamps terms and approval on both orders, so that the second has
         // something to take off order 2 while order 1 keeps it.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.addOrder(orderOf(c, 2), c, "30.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), orderOf(c, 2)},
                       {orderOf(c, 1), orderOf(c, 2)});
         f.payBy("Check");
         f.values().set("approval", Value("1001"));
         f.values().set("termsdesc", Value("NET 30"));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         f.values().set("aemode", Value("EDIT"));
         // The mark is changed in the payment screen's list without reopening the screens, so the
         // save has to go by the list as it stands at that moment.
         platform::Table& list = payments::paymentOrders(f.session());
         for (list.goTop(); !list.eof(); list.skip()) {
             if (platform::integerOf(list.get("ordernum")) == orderOf(c, 2)) {
                 list.replace("incl", Value(payments::kNotIncluded));
             }
         }
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "paynum")),
             paynum);
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "approval")), "1001");
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 2)), "paynum")), 0);
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 2)), "termsdesc")), "");
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 2)), "approval")), "");
     }},
    {"EveryCoveredOrderAndItsWorkRowTakeTheStampsAndNoOtherOrder",
     [](PaymentSaveTest& f, int64_t c) {
         // Three kinds of order are told apart: 1 and 3 are covered, 2 is on the list but not
         // included, and 4 is stored for the customer but on neither screen.
         for (int n : {1, 2, 3, 4}) {
             f.addOrder(orderOf(c, n), c, "10.00");
         }
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), orderOf(c, 2), orderOf(c, 3)},
                       {orderOf(c, 1), orderOf(c, 3)});
         f.payBy("Check");
         f.values().set("approval", Value("2002"));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         platform::Table& work =
             order_entry::orderWorkTable(f.session(), order_entry::kOrdersWorkTable);
         // Sets the index order at every call, so it does not depend on the position a save has
         // left. The record comes back as a copy, since the lambda's deduced return type drops a
         // reference, and it outlasts the next seek.
         auto workRow = [&](int n) {
             EXPECT_TRUE(work.setOrder("ordernum"));
             EXPECT_TRUE(work.seek(Value(orderOf(c, n)), platform::SeekMode::Exact));
             return work.record();
         };
         for (int n : {1, 2, 3, 4}) {
             const bool covered = n == 1 || n == 3;
             const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, n)));
             EXPECT_EQ(platform::integerOf(order.get("paynum")), covered ? paynum : 0) << n;
             EXPECT_EQ(text(order.get("approval")), covered ? "2002" : "") << n;
             EXPECT_EQ(text(order.get("mop")), covered ? "C" : "") << n;
             // Order 4 was not listed, so it has no work row to seek.
             if (n < 4) {
                 const platform::Record row = workRow(n);
                 EXPECT_EQ(platform::integerOf(row.get("paynum")), covered ? paynum : 0) << n;
                 EXPECT_EQ(text(row.get("approval")), covered ? "2002" : "") << n;
             }
         }
         // The edit that leaves order 3 out takes the stamps off it, row and work row alike.
         f.values().set("aemode", Value("EDIT"));
         platform::Table& list = payments::paymentOrders(f.session());
         for (list.goTop(); !list.eof(); list.skip()) {
             if (platform::integerOf(list.get("ordernum")) == orderOf(c, 3)) {
                 list.replace("incl", Value(payments::kNotIncluded));
             }
         }
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "paynum")),
             paynum);
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 3)), "paynum")), 0);
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 3)), "approval")), "");
         EXPECT_EQ(platform::integerOf(workRow(1).get("paynum")), paynum);
         EXPECT_EQ(platform::integerOf(workRow(3).get("paynum")), 0);
         EXPECT_EQ(text(workRow(3).get("approval")), "");
     }},
    {"ACardPaymentWithCardChecksOffSavesWithoutANumber",
     [](PaymentSaveTest& f, int64_t c) {
         // With ccvalidoff set, the number, the code and the expiry may all be blank. No question
         // is scripted, so the save must not offer an empty card as the customer's default.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard("", "");
         f.values().set("exp", Value("  /  "));
         f.values().set("ccvalidoff", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record payment =
             f.row("payments", "paynum", Value(f.values().whole("paynum")));
         EXPECT_EQ(text(payment.get("paymop")), "R");
         EXPECT_EQ(text(payment.get("payccnum")), "");
         EXPECT_EQ(text(payment.get("payccnum_enc")), "");
     }},
    {"ACardPaymentWithoutNumberIsRefusedAndWritesNothing",
     [](PaymentSaveTest& f, int64_t c) {
         // The expiry stays 12/29 here, so a missing number is enough to bring the message, which
         // names both.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard("", "");
         ASSERT_EQ(payments::SavePayments(f.values()), -1);
         EXPECT_EQ(f.ui().lastMessage(), "You must enter a credit card number and expiration.");
         EXPECT_EQ(f.values().focus, "cardnum");
         // A refused save may not leave a number on the screen, or the values would name a payment
         // that was never written.
         EXPECT_EQ(f.values().whole("paynum"), 0);
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "paynum")), 0);
     }},
    {"DinersClubIsRefusedEvenForACheck",
     [](PaymentSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         // payBy puts the brand back to None, so the brand is set after it. The brand alone brings
         // the refusal, and the save then empties it, to blank and not to None.
         f.payBy("Check");
         f.values().set("tmpcctype", Value("Diner's Club"));
         ASSERT_EQ(payments::SavePayments(f.values()), -1);
         EXPECT_EQ(f.ui().lastMessage(),
                   "We do not accept Diner's club.  Please ask for another card.");
         EXPECT_EQ(f.values().text("tmpcctype"), "");
         EXPECT_EQ(
             platform::integerOf(f.field("orders", "ordernum", Value(orderOf(c, 1)), "paynum")), 0);
     }},
    {"AnAccountPaymentPostsOneDebitOnce",
     [](PaymentSaveTest& f, int64_t c) {
         // The customer starts with 100.00 and 40.00 goes to the order: 100.00 - 40.00 = 60.00.
         // The second save has to leave that posting as it is; posting again would bring the
         // balance down to 20.00. payaccproc on the payment shows that the account part is done.
         f.addOrder(orderOf(c, 1), c, "40.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Payment On Account");
         f.values().set("settlechk", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         const auto postings = f.rowsWhere("payment_on_account", "custnum", Value(c));
         ASSERT_EQ(postings.size(), 1u);
         EXPECT_EQ(text(postings[0].get("transtype")), "DEBIT");
         EXPECT_EQ(postings[0].get("amount").decimal(), PaymentSaveTest::money("40.00"));
         EXPECT_EQ(text(postings[0].get("checknum")), "To Payment #: " + std::to_string(paynum));
         EXPECT_EQ(text(postings[0].get("comments")),
                   "Amount applied as payment on order #'s: " + std::to_string(orderOf(c, 1)));
         EXPECT_EQ(postings[0].get("transdate").date(), kToday);
         EXPECT_EQ(f.field("cust", "custnum", Value(c), "balance").decimal(),
                   PaymentSaveTest::money("60.00"));
         EXPECT_EQ(f.values().number("balance"), PaymentSaveTest::money("60.00"));
         EXPECT_TRUE(
             platform::logicalOf(f.field("payments", "paynum", Value(paynum), "payaccproc")));
     }},
    {"ASecondAccountPartPostsItsOwnTexts",
     [](PaymentSaveTest& f, int64_t c) {
         // The order total of 40.00 is split into 30.00 by check and 10.00 from the account. Just
         // the second part touches the balance, 100.00 - 10.00 = 90.00, and its comment is marked
         // as the 2nd payment.
         f.addOrder(orderOf(c, 1), c, "40.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("tmpothmop", Value("Payment On Account"));
         f.values().set("prime_amt", Value(PaymentSaveTest::money("30.00")));
         f.values().set("payothamt", Value(PaymentSaveTest::money("10.00")));
         f.values().set("settlechk", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         const auto postings = f.rowsWhere("payment_on_account", "custnum", Value(c));
         ASSERT_EQ(postings.size(), 1u);
         EXPECT_EQ(text(postings[0].get("transtype")), "DEBIT");
         EXPECT_EQ(postings[0].get("amount").decimal(), PaymentSaveTest::money("10.00"));
         EXPECT_EQ(text(postings[0].get("checknum")), "To Payment #: " + std::to_string(paynum));
         EXPECT_EQ(text(postings[0].get("comments")),
                   "Amount applied as payment on order #'s (2nd payment): " +
                       std::to_string(orderOf(c, 1)));
         EXPECT_EQ(f.field("cust", "custnum", Value(c), "balance").decimal(),
                   PaymentSaveTest::money("90.00"));
     }},
    {"AnAccountPaymentOnARefundPostsACredit",
     [](PaymentSaveTest& f, int64_t c) {
         // The order total of -25.00 is also the amount on the screen. The posting turns the sign
         // into its type: a CREDIT with a positive 25.00, worded From in place of To, and the
         // balance rises to 125.00.
         f.addOrder(orderOf(c, 1), c, "-25.00", {{"odr_type", Value("R")}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Payment On Account");
         f.values().set("settlechk", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const auto postings = f.rowsWhere("payment_on_account", "custnum", Value(c));
         ASSERT_EQ(postings.size(), 1u);
         EXPECT_EQ(text(postings[0].get("transtype")), "CREDIT");
         EXPECT_EQ(postings[0].get("amount").decimal(), PaymentSaveTest::money("25.00"));
         EXPECT_EQ(text(postings[0].get("checknum")),
                   "From Payment #: " + std::to_string(f.values().whole("paynum")));
         EXPECT_EQ(
             text(postings[0].get("comments")),
             "Amount credited as a refund on refund order #'s: " + std::to_string(orderOf(c, 1)));
         EXPECT_EQ(f.field("cust", "custnum", Value(c), "balance").decimal(),
                   PaymentSaveTest::money("125.00"));
     }},
    {"AnOverpaymentRefusedAsCreditIsARefundDue",
     [](PaymentSaveTest& f, int64_t c) {
         // 110.00 paid less 100.00 due leaves 10.00. Answering no keeps the account out of it: no
         // posting, a balance still at 100.00, and the payment marked refunddue.
         overpaidByCheck(f, c);
         f.ui().expectYesNo("Credit overpayment of $10.00 to payment on account balance?", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_TRUE(platform::logicalOf(
             f.field("payments", "paynum", Value(f.values().whole("paynum")), "refunddue")));
         EXPECT_TRUE(f.rowsWhere("payment_on_account", "custnum", Value(c)).empty());
         EXPECT_EQ(f.field("cust", "custnum", Value(c), "balance").decimal(),
                   PaymentSaveTest::money("100.00"));
     }},
    {"AnOverpaymentCreditedIsPostedOnceAndNotAskedAgain",
     [](PaymentSaveTest& f, int64_t c) {
         // The same 10.00, accepted this time, is posted as a CREDIT and brings the balance to
         // 110.00. One answer is scripted for two saves, so a second question would fail the case.
         // The payment carries payaccover, and refunddue stays off.
         overpaidByCheck(f, c);
         f.ui().expectYesNo("Credit overpayment of $10.00", true);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         const auto postings = f.rowsWhere("payment_on_account", "custnum", Value(c));
         ASSERT_EQ(postings.size(), 1u);
         EXPECT_EQ(text(postings[0].get("transtype")), "CREDIT");
         EXPECT_EQ(postings[0].get("amount").decimal(), PaymentSaveTest::money("10.00"));
         EXPECT_EQ(
             text(postings[0].get("comments")),
             "Amount credited from overpayment on order #'s: " + std::to_string(orderOf(c, 1)));
         EXPECT_EQ(f.field("cust", "custnum", Value(c), "balance").decimal(),
                   PaymentSaveTest::money("110.00"));
         EXPECT_TRUE(
             platform::logicalOf(f.field("payments", "paynum", Value(paynum), "payaccover")));
         EXPECT_FALSE(
             platform::logicalOf(f.field("payments", "paynum", Value(paynum), "refunddue")));
     }},
    {"AChargebackCancelsTheClubWhenTheSettingSaysSo",
     [](PaymentSaveTest& f, int64_t c) {
         // Two refund orders share the payment, but only the first is tied to the club through
         // rpclubnum. The club takes the customer number as its own, which keeps it apart from the
         // clubs of other cases.
         f.setDataSetRow("settings_replenishment_clubs", {{"canx_4_cb", Value(true)}});
         f.add("clubs", {{"ocnum", Value(c)}, {"custnum", Value(c)}});
         f.addOrder(orderOf(c, 1), c, "-20.00",
                    {{"odr_type", Value("R")}, {"rpclubnum", Value(c)}});
         f.addOrder(orderOf(c, 2), c, "-10.00", {{"odr_type", Value("R")}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), orderOf(c, 2)},
                       {orderOf(c, 1), orderOf(c, 2)});
         f.payByCard();
         f.values().set("chargeback", Value(true));
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t paynum = f.values().whole("paynum");
         const platform::Record payment = f.row("payments", "paynum", Value(paynum));
         EXPECT_TRUE(platform::logicalOf(payment.get("chargeback")));
         // A chargeback counts as processed and settled at once: the case sets neither
         // processedchk nor settlechk, yet both dates and both order flags are filled in.
         EXPECT_EQ(payment.get("payprocdt").date(), kToday);
         EXPECT_EQ(payment.get("paysettldt").date(), kToday);
         for (int n : {1, 2}) {
             const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, n)));
             EXPECT_TRUE(platform::logicalOf(order.get("processed")));
             EXPECT_TRUE(platform::logicalOf(order.get("settled")));
         }
         const auto comments = f.rowsWhere("custcmts", "custnum", Value(c));
         // One comment for each of the two orders, although there is one payment.
         ASSERT_EQ(comments.size(), 2u);
         EXPECT_EQ(text(comments[0].get("title")),
                   "Customer requested a chargeback for pay # " + std::to_string(paynum));
         EXPECT_EQ(text(comments[0].get("comments")),
                   "Customer requested a chargeback for payment # " + std::to_string(paynum) +
                       " on 03/05/2024");
         EXPECT_TRUE(platform::logicalOf(comments[0].get("cstdisplay")));
         const platform::Record club = f.row("clubs", "ocnum", Value(c));
         EXPECT_EQ(text(club.get("ocodr_st")), "D");
         EXPECT_EQ(club.get("oc_end").date(), kToday);
         EXPECT_EQ(text(club.get("occancelby")), "ABC");
         // The club's comments may hold more text around this part. The order named is order 1,
         // the one tied to the club.
         EXPECT_NE(text(club.get("club_cmts"))
                       .find("requested a chargeback on order # " + std::to_string(orderOf(c, 1))),
                   std::string::npos);
         // A second save adds no comment: the chargeback was set before it.
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(f.rowsWhere("custcmts", "custnum", Value(c)).size(), 2u);
     }},
    {"AChargebackLeavesTheClubWithTheSettingOff",
     [](PaymentSaveTest& f, int64_t c) {
         // Written out as false because the previous case has left the setting on in the same data
         // set. The club starts on hold so that the case can tell it was left alone: a plain save
         // would have taken it off hold.
         f.setDataSetRow("settings_replenishment_clubs", {{"canx_4_cb", Value(false)}});
         f.add("clubs", {{"ocnum", Value(c)}, {"custnum", Value(c)}, {"pending", Value(true)}});
         f.addOrder(orderOf(c, 1), c, "-20.00",
                    {{"odr_type", Value("R")}, {"rpclubnum", Value(c)}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("chargeback", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record club = f.row("clubs", "ocnum", Value(c));
         EXPECT_EQ(text(club.get("ocodr_st")), "");
         EXPECT_TRUE(platform::logicalOf(club.get("pending")));
         EXPECT_EQ(f.rowsWhere("custcmts", "custnum", Value(c)).size(), 1u);
     }},
    {"AnyPlainSaveTakesTheClubOffHold",
     [](PaymentSaveTest& f, int64_t c) {
         // The payment is linked to the hold just by covering an order whose rpclubnum names the
         // club. That is enough to clear the flag, the code and the reason together, even when a
         // check follows a declined card.
         f.add("clubs", {{"ocnum", Value(c)},
                         {"custnum", Value(c)},
                         {"pending", Value(true)},
                         {"hold_code", Value("CC DECLINED")},
                         {"hold_reasn", Value("x")}});
         f.addOrder(orderOf(c, 1), c, "20.00", {{"rpclubnum", Value(c)}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record club = f.row("clubs", "ocnum", Value(c));
         EXPECT_FALSE(platform::logicalOf(club.get("pending")));
         EXPECT_EQ(text(club.get("hold_code")), "");
         EXPECT_EQ(text(club.get("hold_reasn")), "");
     }},
    {"ADeclineAskedYesHoldsOrdersAndTheClub",
     [](PaymentSaveTest& f, int64_t c) {
         // vl_declined_cc makes the save ask, whatever the method on the screen; here it is a
         // check. The answer yes puts the order, its copy in memory and the club on pending.
         f.add("clubs", {{"ocnum", Value(c)}, {"custnum", Value(c)}});
         f.addOrder(orderOf(c, 1), c, "20.00", {{"rpclubnum", Value(c)}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("vl_declined_cc", Value(true));
         f.ui().expectYesNo("Credit card was declined.  Place order(s) on pending hold?", true);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         EXPECT_TRUE(platform::logicalOf(order.get("pending")));
         EXPECT_EQ(text(order.get("holdreason")), "Credit card was declined by ICVERIFY.");
         EXPECT_TRUE(f.order().flag("pending"));
         const platform::Record club = f.row("clubs", "ocnum", Value(c));
         EXPECT_TRUE(platform::logicalOf(club.get("pending")));
         EXPECT_EQ(text(club.get("hold_code")), "CC DECLINED");
         // The question comes at every save after the decline.
         f.ui().expectYesNo("Credit card was declined.", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
     }},
    {"ClientSixtyFourHoldsDeclinedOrdersUntilADateWithoutAsking",
     [](PaymentSaveTest& f, int64_t c) {
         // With this versioncode a decline sets a date instead of the pending flag. No question is
         // scripted, so asking one would fail the case. A holdccdecl of 5 counted from 2024-03-05
         // gives 2024-03-10.
         f.session().startup.versioncode = 64;
         f.setDataSetRow("settings_ccbatch", {{"holdccdecl", Value(5)}});
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("vl_declined_cc", Value(true));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record order = f.row("orders", "ordernum", Value(orderOf(c, 1)));
         EXPECT_FALSE(platform::logicalOf(order.get("pending")));
         EXPECT_EQ(order.get("holduntil").date(), Date(2024, 3, 10));
         EXPECT_EQ(text(order.get("holdreason")), "Credit card was declined by ICVERIFY.");
         // The session is shared with the cases that follow, which expect the ordinary behaviour.
         f.session().startup.versioncode = 0;
     }},
    {"TheProcessedDateNoteComesOnlyForAStoredPayment",
     [](PaymentSaveTest& f, int64_t c) {
         // The first save has no stored date to compare with and leaves odrstatus empty. The
         // second finds 2024-03-01 stored and 2024-03-04 on the screen, and writes both into the
         // note, with the day and the login id.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payBy("Check");
         f.values().set("processedchk", Value(true));
         f.values().set("payprocdt", Value(Date(2024, 3, 1)));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "odrstatus")), "");
         f.values().set("payprocdt", Value(Date(2024, 3, 4)));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "odrstatus")),
                   "The processed date was changed from [03/01/2024] to [03/04/2024] on "
                   "03/05/2024 by ABC.");
         EXPECT_EQ(f.order().text("odrstatus"),
                   text(f.field("orders", "ordernum", Value(orderOf(c, 1)), "odrstatus")));
     }},
    {"TheDefaultCardIsOfferedOnlyForAnotherCardAndNeverTakesTheCode",
     [](PaymentSaveTest& f, int64_t c) {
         // Answering yes writes the type, the expiry and the card hash to the customer, but no
         // security code in either column. From then on the same card is already the default, and
         // the next save has no question to put.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card info for customer?", true);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record customer = f.row("cust", "custnum", Value(c));
         EXPECT_EQ(text(customer.get("cardtype")), "V");
         EXPECT_EQ(text(customer.get("exp")), "12/29");
         EXPECT_EQ(text(customer.get("cardnum_hmac")),
                   customers::customerCardHash(f.session(), kCard));
         EXPECT_EQ(text(customer.get("cvv2")), "");
         EXPECT_EQ(text(customer.get("cvv2_enc")), "");
         // The same card again: no question (ScriptedUi fails an unexpected one).
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         // With nosavedfcc on another card is not offered either.
         f.setDataSetRow("datacfg", {{"nosavedfcc", Value(true)}});
         f.payByCard("5500000000000004");
         // payByCard picks Visa, so another brand has to be set after it.
         f.values().set("tmpcctype", Value("MasterCard"));
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         // Later cases count on the question being asked and would end with an unused expectation
         // if the setting stayed on.
         f.setDataSetRow("datacfg", {{"nosavedfcc", Value(false)}});
     }},
    {"TheCardFileGetsTheCardOnceWithoutItsCode",
     [](PaymentSaveTest& f, int64_t c) {
         // The answer no keeps the card out of the customer row, so the question returns at the
         // second save, while the card file takes the card regardless of the answer. Other
         // customers pay with the same number, which is why the rows are looked up by custnum.
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const auto cards = f.rowsWhere("cc_info", "custnum", Value(c));
         ASSERT_EQ(cards.size(), 1u);
         EXPECT_EQ(text(cards[0].get("cardnum_hmac")),
                   text(f.field("payments", "paynum", Value(f.values().whole("paynum")),
                                "payccnum_hmac")));
         EXPECT_EQ(text(cards[0].get("cardnum_last4")), "1111");
         EXPECT_EQ(text(cards[0].get("lastname")), "Smith");
         EXPECT_EQ(text(cards[0].get("cardtype")), "V");
         EXPECT_EQ(text(cards[0].get("cvv2")), "");
         EXPECT_EQ(text(cards[0].get("cvv2_enc")), "");
     }},
    {"TheVisitsCardHistoryIsStoredOnceAndNamesICVerify",
     [](PaymentSaveTest& f, int64_t c) {
         f.addOrder(orderOf(c, 1), c, "20.00");
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard();
         // Taken after openScreens, which begins a new card visit and would drop what is set here.
         // The reference is to state kept in the session, so it shows what the save did to it.
         payments::CardVisit& visit = payments::paymentsState(f.session()).visit;
         visit.pendingHistory = "IC Verify answer file processed on 03/05/2024";
         visit.requestCode = "C1";
         visit.settledAmount = PaymentSaveTest::money("20.00");
         f.values().set("icvsettled", Value(true));
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         // The save empties the pending text once it is stored; left in place, it would be added
         // again at the next save.
         EXPECT_EQ(visit.pendingHistory, "");
         visit.pendingHistory = "Second line";
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const platform::Record payment =
             f.row("payments", "paynum", Value(f.values().whole("paynum")));
         // The second text is appended to the stored one after a carriage return, so the first has
         // to be kept.
         EXPECT_EQ(text(payment.get("icvstatus")),
                   "IC Verify answer file processed on 03/05/2024\rSecond line");
         EXPECT_EQ(text(payment.get("ccprocess")), "ICVerify");
         EXPECT_EQ(text(payment.get("icvcode")), "C1");
         EXPECT_EQ(payment.get("icvamount").decimal(), PaymentSaveTest::money("20.00"));
         // The order screen's row takes the screen's card-software flag.
         platform::Table& work =
             order_entry::orderWorkTable(f.session(), order_entry::kOrdersWorkTable);
         work.goTop();
         EXPECT_TRUE(platform::logicalOf(work.get("icvsettled")));
         EXPECT_TRUE(f.order().flag("icvsettled"));
     }},
    {"ClientEightyTwoTakesTheFirstMerchantCodeAndWarns",
     [](PaymentSaveTest& f, int64_t c) {
         f.session().startup.versioncode = 82;
         f.addOrder(orderOf(c, 1), c, "20.00");
         // The names carry the customer number because the item and sku tables are shared by all
         // cases.
         const std::string a = "A" + std::to_string(c);
         const std::string b = "B" + std::to_string(c);
         // The merchant code is reached from the order in steps: items by ordernum, skus by item,
         // skumast by sku. The two items end at M1 and M2. The payment takes the code of the
         // first, and the save warns about the difference but still returns 0.
         f.add("items", {{"itemnum", Value(orderOf(c, 1) * 10 + 1)},
                         {"ordernum", Value(orderOf(c, 1))},
                         {"item", Value(a)}});
         f.add("items", {{"itemnum", Value(orderOf(c, 1) * 10 + 2)},
                         {"ordernum", Value(orderOf(c, 1))},
                         {"item", Value(b)}});
         f.add("skus", {{"item", Value(a)}, {"sku", Value(a)}});
         f.add("skus", {{"item", Value(b)}, {"sku", Value(b)}});
         f.add("skumast", {{"sku", Value(a)}, {"icv_setcde", Value("M1")}});
         f.add("skumast", {{"sku", Value(b)}, {"icv_setcde", Value("M2")}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1)}, {orderOf(c, 1)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(
             text(f.field("payments", "paynum", Value(f.values().whole("paynum")), "icv_setcde")),
             "M1");
         EXPECT_EQ(f.ui().messages(platform::MessageKind::Message).front(),
                   " Warning: there are at least two different merchant accounts listed for the "
                   "items on this order. ");
         f.session().startup.versioncode = 0;
     }},
    {"TheSaveGivesTheCardOrdersUnpaidBackOrdersTheirOwnPayments",
     [](PaymentSaveTest& f, int64_t c) {
         // The back order points to order 1 through backodrnum and is listed but not included, so
         // the screen's payment is 30.00 and does not cover it. With autocrpyrc on, the save gives
         // it a payment of its own for its own total, 12.00.
         f.setDataSetRow("datacfg", {{"autocrpyrc", Value(true)}});
         f.addOrder(orderOf(c, 1), c, "30.00");
         // The large base keeps the number clear of those orderOf gives: for order 1231 it is
         // 1010001231.
         const int64_t back = 1010000000 + orderOf(c, 1);
         f.addOrder(back, c, "12.00",
                    {{"odr_type", Value("B")}, {"backodrnum", Value(orderOf(c, 1))}});
         f.openScreens(orderOf(c, 1), {orderOf(c, 1), back}, {orderOf(c, 1)});
         f.payByCard();
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         const int64_t own =
             platform::integerOf(f.field("orders", "ordernum", Value(back), "paynum"));
         ASSERT_GT(own, 0);
         EXPECT_NE(own, f.values().whole("paynum"));
         EXPECT_EQ(f.field("payments", "paynum", Value(own), "prime_amt").decimal(),
                   PaymentSaveTest::money("12.00"));
         // A second save leaves the back order with the payment it has.
         f.ui().expectYesNo("Update default credit card", false);
         ASSERT_EQ(payments::SavePayments(f.values()), 0);
         EXPECT_EQ(platform::integerOf(f.field("orders", "ordernum", Value(back), "paynum")), own);
         f.setDataSetRow("datacfg", {{"autocrpyrc", Value(false)}});
     }},
};

class SavePaymentsCases : public PaymentSaveTest {
public:
    /// Runs `work` while another party holds the next-number row of `table` (made first).
    void withRecnosHeld(const char* table, const char* field, const std::function<void()>& work) {
        // This call makes the row. Without it the UPDATE below would match nothing and so lock
        // nothing, and the save would get its number after all.
        ASSERT_NE(core::GetRecNo(session(), table, field), -1);
        auto other = secondStore();
        platform::Database& theirs = other->recnos("maindata");
        // Declared after the second store, so it ends before that store goes. It is not committed;
        // leaving the function ends it and lets go of the row.
        platform::Transaction tx(theirs.connection());
        // Setting lastnum to itself takes the write lock on the row but leaves the numbering as it
        // was. The stored name is compared in lower case, so `table` has to be given that way.
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum WHERE lower(trim(tablename)) = '" +
                                 std::string(table) + "'");
        // Runs in the same thread while the transaction is open, so the row cannot come free
        // during the save, which has to give up in the end.
        work();
    }
};

TEST_P(SavePaymentsCases, EachCaseWritesWhatItShould) {
    // Raised before use, so the first case has customer 101 and orders from 1011.
    int64_t custnum = 100;
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        ++custnum;
        addCustomer(custnum, "100.00");
        // Drops the messages and answers of the previous case, so that one failing case does not
        // upset the next.
        ui().clear();
        c.run(*this, custnum);
        // An unexpected question shows up in the first list and a scripted one that was not asked
        // in the second, so a case passes when both are empty.
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        closePaymentsScreens();
    }
}

TEST_P(SavePaymentsCases, AWriteRefusedHalfWayLeavesEveryTableAsItWas) {
    // The two orders add up to 100.00, the whole balance, so a posting left behind would show at
    // once. The club hangs on the second order and starts on hold, which a save that went through
    // would lift.
    addCustomer(7, "100.00");
    addOrder(71, 7, "40.00");
    addOrder(72, 7, "60.00", {{"rpclubnum", Value(7)}});
    add("clubs", {{"ocnum", Value(7)}, {"custnum", Value(7)}, {"pending", Value(true)}});
    openScreens(71, {71, 72}, {71, 72});
    payBy("Payment On Account");
    values().set("settlechk", Value(true));
    const int64_t paymentsBefore =
        static_cast<int64_t>(rowsWhere("payments", "paymop", Value("T")).size());
    {
        // The second order is held by another workstation: its stamps fail after the
        // payment row and the first order were written.
        auto held = lockedByOther("orders", "ordernum", Value(72));
        // `held` keeps the row locked to the end of this block, so the save has to run inside it.
        EXPECT_EQ(payments::SavePayments(values()), -1);
    }
    EXPECT_NE(ui().lastMessage().find("in use by another"), std::string::npos);
    EXPECT_EQ(static_cast<int64_t>(rowsWhere("payments", "paymop", Value("T")).size()),
              paymentsBefore);
    for (int64_t ordernum : {71, 72}) {
        EXPECT_EQ(platform::integerOf(field("orders", "ordernum", Value(ordernum), "paynum")), 0);
    }
    EXPECT_TRUE(rowsWhere("payment_on_account", "custnum", Value(7)).empty());
    EXPECT_EQ(field("cust", "custnum", Value(7), "balance").decimal(), money("100.00"));
    EXPECT_TRUE(platform::logicalOf(field("clubs", "ocnum", Value(7), "pending")));
    // The screen has to fall back too: with ADD and no number, the retry below adds a payment and
    // does not look for one that was never stored.
    EXPECT_EQ(values().text("aemode"), "ADD");
    EXPECT_EQ(values().whole("paynum"), 0);
    platform::Table& work = order_entry::orderWorkTable(session(), order_entry::kOrdersWorkTable);
    for (work.goTop(); !work.eof(); work.skip()) {
        EXPECT_EQ(platform::integerOf(work.get("paynum")), 0);
    }
    // Once the other workstation lets go, the same save goes through.
    ASSERT_EQ(payments::SavePayments(values()), 0);
    // One posting and not two, so the refused try has left nothing to add up: 100.00 - 100.00 =
    // 0.00.
    EXPECT_EQ(rowsWhere("payment_on_account", "custnum", Value(7)).size(), 1u);
    EXPECT_EQ(field("cust", "custnum", Value(7), "balance").decimal(), money("0.00"));
}

TEST_P(SavePaymentsCases, NoNumberForTheAccountPostingRefusesTheWholeSave) {
    // An ordinary save comes first, so the refused one is an edit of a stored payment, and there
    // is an earlier state to compare with: method C and approval 77.
    addCustomer(8, "100.00");
    addOrder(81, 8, "40.00");
    openScreens(81, {81}, {81});
    payBy("Check");
    values().set("approval", Value("77"));
    ASSERT_EQ(payments::SavePayments(values()), 0);
    const int64_t paynum = values().whole("paynum");
    // Now paid from the account, while the next-number row of the postings is held by
    // another party for the whole save.
    payBy("Payment On Account");
    values().set("approval", Value("78"));
    values().set("settlechk", Value(true));
    withRecnosHeld("payment_on_account", "transnum",
                   [&] { EXPECT_EQ(payments::SavePayments(values()), -1); });
    EXPECT_EQ(ui().lastMessage(),
              "ERROR: Unable to get a unique transnum.  The payment was not saved.");
    const platform::Record payment = row("payments", "paynum", Value(paynum));
    EXPECT_EQ(text(payment.get("paymop")), "C");
    EXPECT_EQ(text(payment.get("payapprov")), "77");
    EXPECT_FALSE(platform::logicalOf(payment.get("payaccproc")));
    EXPECT_EQ(text(field("orders", "ordernum", Value(81), "mop")), "C");
    EXPECT_FALSE(platform::logicalOf(field("orders", "ordernum", Value(81), "settled")));
    EXPECT_EQ(field("cust", "custnum", Value(8), "balance").decimal(), money("100.00"));
    EXPECT_TRUE(rowsWhere("payment_on_account", "custnum", Value(8)).empty());
    // Goes on with a posting that succeeds. Left on after the refusal, it would show the account
    // part as done although nothing was posted.
    EXPECT_FALSE(values().flag("payaccproc"));
    // payBy writes tmpmop, the choice on the screen; mop still names the method of the stored
    // payment.
    EXPECT_EQ(values().text("mop"), "C");
}

TEST_P(SavePaymentsCases, NoNumberForTheChargebackCommentRefusesTheWholeSave) {
    // The payment exists before the chargeback, so there is an earlier row to go back to. What
    // fails is the number for the customer comment, and yet neither the payment nor the order may
    // keep the chargeback without it.
    addCustomer(6, "0");
    addOrder(61, 6, "-40.00", {{"odr_type", Value("R")}});
    openScreens(61, {61}, {61});
    payBy("Check");
    ASSERT_EQ(payments::SavePayments(values()), 0);
    const int64_t paynum = values().whole("paynum");
    values().set("chargeback", Value(true));
    withRecnosHeld("custcmts", "custcmtnum",
                   [&] { EXPECT_EQ(payments::SavePayments(values()), -1); });
    EXPECT_EQ(ui().lastMessage(),
              "ERROR: Unable to get a unique custcmtnum.  The payment was not saved.");
    const platform::Record payment = row("payments", "paynum", Value(paynum));
    EXPECT_FALSE(platform::logicalOf(payment.get("chargeback")));
    EXPECT_TRUE(payment.get("paysettldt").isEmpty());
    EXPECT_FALSE(platform::logicalOf(field("orders", "ordernum", Value(61), "settled")));
    EXPECT_TRUE(rowsWhere("custcmts", "custnum", Value(6)).empty());
    // A chargeback that goes through also settles the payment, so after a refusal the screen
    // values may not show it as settled.
    EXPECT_FALSE(values().flag("settlechk"));
    EXPECT_TRUE(values().get("paysettldt").isEmpty());
}

TEST_P(SavePaymentsCases, NoClearCardNumberOrCodeIsStoredAnywhere) {
    addCustomer(9, "0");
    addOrder(91, 9, "40.00");
    openScreens(91, {91}, {91});
    payByCard("4111111111111111", "987");
    // Answered yes, so that the customer row takes the card too and the scan below covers it.
    ui().expectYesNo("Update default credit card", true);
    ASSERT_EQ(payments::SavePayments(values()), 0);
    for (const char* table : {"payments", "orders", "cust", "cc_info"}) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_scan");
        for (t->goTop(); !t->eof(); t->skip()) {
            const platform::Record& r = t->record();
            for (const platform::FieldDef& f : r.schema().fields()) {
                const std::string value = r.get(f.name).display();
                EXPECT_EQ(value.find("4111111111111111"), std::string::npos)
                    << table << "." << f.name;
                // Encoded columns are left out of the search for 987, since three characters can
                // turn up in them by chance. The search for the full number does cover them.
                const bool stored =
                    f.name.size() > 4 && (f.name.ends_with("_enc") || f.name.ends_with("_hmac"));
                // In cust and cc_info the cvv2 columns are searched, because the code may not be
                // there at all. In payments and orders they are passed over, so cust.cvv2 is
                // searched while payments.paycvv2 is compared with its mask after the loop.
                if (!stored && (std::string(table) == "cust" || std::string(table) == "cc_info" ||
                                f.name.find("cvv2") == std::string::npos)) {
                    EXPECT_EQ(value.find("987"), std::string::npos) << table << "." << f.name;
                }
            }
        }
    }
    EXPECT_EQ(text(field("payments", "paynum", Value(values().whole("paynum")), "paycvv2")), "***");
}

// TEST_P bodies run only through an instantiation, so a new test of this class needs nothing more
// than its own body above.
QUORVANE_INSTANTIATE_ENGINES(SavePaymentsCases);

}  // namespace
}  // namespace quorvane::testing
