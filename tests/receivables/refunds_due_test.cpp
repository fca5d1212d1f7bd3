/*
 * Checks the review of refunds due and the refund data form it leads to, from the selection that
 * fills `srchtemp` to what ends up in the orders and payments tables. Most tests build the list
 * first, open the screen on it, queue the answers and form handlers the call will need, then make
 * that call. Stored results are read back through the second session of `outside()`, so a change
 * held only by the screen's own session does not pass for a stored one. The second half seeds
 * payments already marked as refunded and walks the loop that asks for check number, date and
 * amount.
 */
#include "receivables/refunds_due_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "receivables/refunds_due.h"
#include "receivables/refunds_due_fixture.h"
#include "receivables/receivables_modules.h"

namespace quorvane::testing {
namespace {

using receivables::OverpaymentRefunds;
using receivables::ReviewRefundsDue;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

// A std::string rather than a literal, so that `"Order taken" + kCR + kLine` concatenates; two
// plain literals could not be added.
const std::string kCR = "\r";

// The helpers return texts of the form "number: state" for the seeded rows in seed order, so one
// comparison covers every row and a mismatch names the order or payment.
class ReviewRefundsDueTest : public RefundsDueTest {
protected:
    // Keeps the order of the rows, so comparing the result checks the sequence on the screen as
    // well as its content.
    static Numbers listed(const ReviewRefundsDue& review) {
        Numbers numbers;
        for (const receivables::RefundDueRow& row : review.rows()) {
            numbers.push_back(row.ordernum);
        }
        return numbers;
    }
    /// The orders at "Yes" in `srchtemp` itself.
    static Numbers chosenInList(core::Session& s) {
        Numbers numbers;
        // The area is dereferenced unchecked: the list must have been built in this session and
        // not yet closed. The walk leaves `srchtemp` at its end, so a toggle made afterwards is
        // also tested from that position.
        platform::Table& srchtemp = *s.area("srchtemp");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            if (platform::textOf(srchtemp.get("selected")) == "Yes") {
                numbers.push_back(srchtemp.get("ordernum").integer());
            }
        }
        return numbers;
    }
    /// Choosing only the orders named, from "All No".
    static void chooseOnly(ReviewRefundsDue& review, const Numbers& ordernums) {
        // `toggle()` flips a row, so the start has to be "No" everywhere. An order number given
        // twice would flip back to "No", and one that is not listed is silently ignored.
        review.allNo();
        for (size_t i = 0; i < review.rows().size(); ++i) {
            for (int64_t n : ordernums) {
                if (review.rows()[i].ordernum == n) {
                    // The screen takes the row's position in `rows()`, not the order number.
                    review.toggle(static_cast<int>(i));
                }
            }
        }
    }
    // Covers the unlisted orders 1005 and 1006 too, so a line written to them by mistake shows up.
    // `history()` records a failure for a deleted order, so this does not fit a test that removes
    // one.
    Texts histories() {
        Texts texts;
        for (const RefundOrder& order : kRefundOrders) {
            texts.push_back(std::to_string(order.ordernum) + ": " + history(order.ordernum));
        }
        return texts;
    }
    // Unlike `histories()`, this can be used after a payment was deleted: its state then reads
    // "gone" without a failure.
    Texts payments() {
        Texts texts;
        for (const RefundPayment& payment : kRefundPayments) {
            texts.push_back(std::to_string(payment.paynum) + ": " + paymentState(payment.paynum));
        }
        return texts;
    }
    // Built from the seed constants and not from the tables, so it is valid only while the default
    // rows are the ones stored.
    Texts untouchedHistories() {
        Texts texts;
        for (const RefundOrder& order : kRefundOrders) {
            texts.push_back(std::to_string(order.ordernum) + ": " + order.history);
        }
        return texts;
    }
    // "-" stands for an empty refund date. 503 is "F" from the start, and only the missing date
    // tells it from a payment that was marked.
    static Texts untouchedPayments() { return {"501: T -", "502: T -", "503: F -", "504: T -"}; }
};

TEST_P(ReviewRefundsDueTest, TheListTheCountAndTheToggles) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    // Cancelled order 1005 and order 1006 of a payment not due are not listed.
    EXPECT_EQ(listed(review), (Numbers{1001, 1002, 1003, 1004, 1007}));
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 5 of 5");
    const receivables::RefundDueRow& first = review.rows().front();
    EXPECT_EQ(first.custnum, 1);
    EXPECT_EQ(first.lastname, "Adams");
    EXPECT_EQ(first.date, "02/01/2024");
    // The fixture derives the total from the order number: 1001 - 900 gives 101, then ".50" is
    // appended.
    EXPECT_EQ(first.total, "101.50");
    EXPECT_EQ(first.phone, "555-0101");
    EXPECT_EQ(first.paynum, 501);

    // Position 1 is order 1002, the one missing from the list two lines below. The count line and
    // the `selected` column are checked separately, so a toggle that updates just one of them
    // fails.
    review.toggle(1);
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 4 of 5");
    EXPECT_EQ(chosenInList(s), (Numbers{1001, 1003, 1004, 1007}));
    review.toggle(1);
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 5 of 5");
    review.allNo();
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 0 of 5");
    EXPECT_EQ(chosenInList(s), Numbers{});
    review.allYes();
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 5 of 5");
    EXPECT_EQ(chosenInList(s).size(), 5U);
    review.exit();
    EXPECT_TRUE(review.closed());
    // Toggling and leaving work on the list alone; no payment may change before Mark Refunded.
    EXPECT_EQ(payments(), untouchedPayments());
    finish();
}

// One row is set to "No" before the screen exists. A screen that assumed every row chosen on
// opening would show 5 of 5 here.
TEST_P(ReviewRefundsDueTest, TheCountOnOpeningComesFromTheList) {
    core::Session& s = beginWithList();
    platform::Table& srchtemp = *s.area("srchtemp");
    (void)srchtemp.setOrder("ordernum");
    ASSERT_TRUE(srchtemp.seek(Value(1004), platform::SeekMode::Exact));
    // "No " carries a trailing blank to match the three characters of "Yes".
    srchtemp.replace("selected", Value("No "));
    ReviewRefundsDue review(s);
    EXPECT_EQ(review.countLine(), "Number of Refunds Selected: 4 of 5");
}

/// One Mark Refunded by case: the orders chosen before it, then what is stored.
struct MarkCase {
    const char* name;
    Numbers chosen;
    // The number is right-aligned: a two-digit count takes the place of one leading blank.
    const char* message;
    Numbers lined;        // orders that take the line
    Numbers clearedPays;  // payments cleared
};

TEST_P(ReviewRefundsDueTest, MarkRefundedByCase) {
    const std::vector<MarkCase> cases = {
        // One order of a payment of three marks all three, the payment once.
        {"OneOfThree", {1002}, "         3 orders marked as refunded.", {1001, 1002, 1003}, {501}},
        {"AllNo", {}, "         0 orders marked as refunded.", {}, {}},
        {"Two payments",
         {1004, 1007},
         "         2 orders marked as refunded.",
         {1004, 1007},
         {502, 504}},
        {"All",
         {1001, 1002, 1003, 1004, 1007},
         "         5 orders marked as refunded.",
         {1001, 1002, 1003, 1004, 1007},
         {501, 502, 504}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has written to both tables, so they are refilled. The customers from
        // `SetUp()` stay, since marking leaves them alone.
        emptyTable("orders");
        emptyTable("payments");
        seed(kRefundPayments, kRefundOrders);
        core::Session& s = beginWithList();
        ReviewRefundsDue review(s);
        chooseOnly(review, c.chosen);
        // The answer is queued first because the question is asked inside `markRefunded()`.
        ui().expectYesNo("Mark selected orders as refunded?", true);
        review.markRefunded();
        EXPECT_TRUE(review.closed());
        EXPECT_EQ(messages(), Texts{c.message});
        Texts expected;
        for (const RefundOrder& order : kRefundOrders) {
            std::string memo = order.history;
            if (std::find(c.lined.begin(), c.lined.end(), order.ordernum) != c.lined.end()) {
                // The separator goes only between lines. Order 1007 starts with an empty history,
                // so its memo becomes the line alone, without a leading return.
                memo += (memo.empty() ? "" : kCR) + kLine;
            }
            expected.push_back(std::to_string(order.ordernum) + ": " + memo);
        }
        EXPECT_EQ(histories(), expected);
        Texts pays;
        for (const RefundPayment& payment : kRefundPayments) {
            const bool cleared = std::find(c.clearedPays.begin(), c.clearedPays.end(),
                                           payment.paynum) != c.clearedPays.end();
            // A payment not cleared keeps its seeded flag and has no date, which makes 503 "F -"
            // in every case.
            pays.push_back(std::to_string(payment.paynum) + ": " +
                           (cleared ? "F 03/05/2024" : (payment.refunddue ? "T -" : "F -")));
        }
        EXPECT_EQ(payments(), pays);
        finish();
    }
}

// Declining differs from marking with nothing chosen, which reports 0 orders and closes the
// screen: here there is no message and the review stays open.
TEST_P(ReviewRefundsDueTest, NoToTheQuestionChangesNothingAndStays) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    ui().expectYesNo("Mark selected orders as refunded?", false);
    review.markRefunded();
    EXPECT_FALSE(review.closed());
    EXPECT_EQ(messages(), Texts{});
    EXPECT_EQ(histories(), untouchedHistories());
    EXPECT_EQ(payments(), untouchedPayments());
    finish();
}

// The open review still holds all five orders at "Yes", so whether a payment is still due has to
// be decided when marking and not from the list. Of the five, the three of payment 501 drop out
// and 2 are reported.
TEST_P(ReviewRefundsDueTest, APaymentMarkedElsewhereMeanwhileIsPassedOverWithItsOrders) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    // Another workstation marks payment 501 after this list was built.
    {
        core::Session& other = outsider();
        EXPECT_EQ(receivables::selectRefundsDue(other), 5);
        const receivables::RefundsMarked done =
            receivables::markRefunded(other, {{1001, 501}, {1002, 501}, {1003, 501}});
        EXPECT_EQ(done.orders, 3);
        EXPECT_EQ(done.payments, 1);
    }
    ui().expectYesNo("Mark selected orders as refunded?", true);
    review.markRefunded();
    EXPECT_EQ(messages(), Texts{"         2 orders marked as refunded."});
    const std::string otherLine = "Refund was marked as paid on 03/05/2024 by User: XX";
    // The whole memo is compared, so a second line by JD below the one by XX would fail.
    EXPECT_EQ(history(1001), "Order taken" + kCR + otherLine);
    EXPECT_EQ(history(1003), "Order taken" + kCR + otherLine);
    EXPECT_EQ(history(1004), "Shipped" + kCR + kLine);
    EXPECT_EQ(history(1007), kLine);
    EXPECT_EQ(payments(),
              (Texts{"501: F 03/05/2024", "502: F 03/05/2024", "503: F -", "504: F 03/05/2024"}));
    finish();
}

TEST_P(ReviewRefundsDueTest, ARerunOfTheSameChoiceMarksNothingTwice) {
    core::Session& s = beginWithList();
    const std::vector<receivables::RefundChoice> choice = {
        {1001, 501}, {1002, 501}, {1003, 501}, {1004, 502}, {1007, 504}};
    const receivables::RefundsMarked first = receivables::markRefunded(s, choice);
    EXPECT_EQ(first.orders, 5);
    EXPECT_EQ(first.payments, 3);
    const Texts after = histories();
    const receivables::RefundsMarked again = receivables::markRefunded(s, choice);
    EXPECT_EQ(again.orders, 0);
    EXPECT_EQ(again.payments, 0);
    // `alreadyMarked` counts payments, not orders: the five orders chosen belong to the three
    // payments 501, 502 and 504.
    EXPECT_EQ(again.alreadyMarked, 3);
    EXPECT_EQ(histories(), after);
    // The panel's list is empty now.
    EXPECT_EQ(receivables::selectRefundsDue(s), 0);
}

TEST_P(ReviewRefundsDueTest, AMissingOrderIsSkippedAMissingPaymentStillLinesItsOrders) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    // Both rows are deleted after the review was opened, so its list still names them and the
    // marking meets them missing.
    deleteRow("orders", "ordernum", 1002);
    deleteRow("payments", "paynum", 504);
    ui().expectYesNo("Mark selected orders as refunded?", true);
    review.markRefunded();
    // 1001, 1003 and 1004 are counted, and 1007 whose payment is gone; 1002 is not.
    EXPECT_EQ(messages(), Texts{"         4 orders marked as refunded."});
    EXPECT_EQ(history(1007), kLine);
    EXPECT_EQ(history(1001), "Order taken" + kCR + kLine);
    EXPECT_EQ(payments(),
              (Texts{"501: F 03/05/2024", "502: F 03/05/2024", "503: F -", "504: gone"}));
    finish();
}

TEST_P(ReviewRefundsDueTest, APaymentWhoseOrderIsLockedElsewhereIsNotWrittenAndNamed) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    // The lock is held by the other session, so it conflicts with the session that marks.
    platform::Table& held = outside("orders", "ordernum");
    ASSERT_TRUE(held.seek(Value(1003), platform::SeekMode::Exact));
    ASSERT_TRUE(held.lock());
    ui().expectYesNo("Mark selected orders as refunded?", true);
    review.markRefunded();
    // Released before the checks, because `history()` seeks in the orders table through this same
    // session.
    held.unlock();
    // The payment is all or nothing: one locked order keeps all three orders of 501 out, which
    // leaves 1004 and 1007. The payments passed over are named in a message of another kind, read
    // separately.
    EXPECT_EQ(messages(), Texts{"         2 orders marked as refunded."});
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              Texts{"These payments are in use by another user and were not marked as "
                    "refunded: 501"});
    // Nothing of payment 501 was written: its first order took no line either.
    EXPECT_EQ(history(1001), "Order taken");
    EXPECT_EQ(payments(),
              (Texts{"501: T -", "502: F 03/05/2024", "503: F -", "504: F 03/05/2024"}));
    finish();
}

TEST_P(ReviewRefundsDueTest, ViewOrderOpensTheOrderScreenOnTheOrderWithItsCustomer) {
    core::Session& s = beginWithList();
    std::vector<std::string> runs;
    s.modules.add("order1", [&runs](core::Session& session,
                                    const std::vector<platform::Value>& args) {
        runs.push_back(platform::textOf(args.at(0)) + " " + std::to_string(args.at(1).integer()) +
                       " " + platform::rtrim(platform::textOf(*session.memvar("lastname"))) + " " +
                       platform::rtrim(platform::textOf(*session.memvar("company"))) + " " +
                       std::to_string(platform::integerOf(*session.memvar("custnum"))));
    });
    ReviewRefundsDue review(s);
    review.setCurrent(1);
    review.viewOrder();
    // Row 1 is order 1002 of customer 2, whose company is "Co 2"; the last 2 is the customer
    // number.
    EXPECT_EQ(runs, Texts{"EDIT 1002 Baker Co 2 2"});
    // Row 3 is order 1004 of customer 3. With that customer gone, the order screen must not be
    // opened, so `runs` keeps its single entry.
    deleteRow("cust", "custnum", 3);
    review.setCurrent(3);
    review.viewOrder();
    EXPECT_EQ(runs.size(), 1U);
    EXPECT_EQ(messages(), Texts{"Unable to locate customer no."});
    EXPECT_FALSE(review.closed());
    finish();
}

// --- the refund data loop ----------------------------------------------------------------

class RefundDataTest : public ReviewRefundsDueTest {
protected:
    /// Five payments marked refunded today (601 to 605), one earlier (606), one not marked.
    void seedMarked() {
        emptyTable("orders");
        emptyTable("payments");
        // Today is 03/05/2024 for these tests. 606 carries the day before and 607 no date, so
        // neither belongs in the loop. Swapping 601 and 603 makes the append order 603, 602, 601,
        // 604 and so on.
        for (int64_t paynum = 601; paynum <= 607; ++paynum) {
            platform::Date date = paynum == 606   ? platform::Date(2024, 3, 4)
                                  : paynum == 607 ? platform::Date()
                                                  : platform::Date(2024, 3, 5);
            // Appended out of order: the loop goes by payment number.
            const int64_t n = paynum == 603 ? 601 : paynum == 601 ? 603 : paynum;
            appendRow(data(), "payments",
                      {{"paynum", Value(n)},
                       {"refunddue", Value(paynum == 607)},
                       {"ovpyrefdt", Value(date)},
                       {"ovpyrefchk", Value(n == 602 ? "CHK 17" : "")}});
        }
        // The only order belongs to 607, the one payment still due, so the list has one row and
        // the review can be opened. 601 to 605 have no orders at all: the loop must find them from
        // the payments table.
        appendRow(data(), "orders",
                  {{"ordernum", Value(1)},
                   {"custnum", Value(1)},
                   {"paynum", Value(607)},
                   {"odr_status", Value("A")}});
    }
    // Gives "check|date|amount", with nothing between the bars for an empty date. EXPECT is used
    // for the seek because an ASSERT cannot stand in a function that returns a value.
    std::string refundData(int64_t paynum) {
        platform::Table& payments = outside("payments", "paynum");
        EXPECT_TRUE(payments.seek(Value(paynum), platform::SeekMode::Exact));
        const platform::Date date = payments.get("ovpyrefdt").date();
        return platform::textOf(payments.get("ovpyrefchk")) + "|" +
               (date.isEmpty() ? std::string() : date.toMdy()) + "|" +
               platform::decimalOf(payments.get("ovpyrefamt")).toString(2);
    }
};

TEST_P(RefundDataTest, EachPaymentMarkedTodayInNumberOrderUntilSaveAndSkip) {
    seedMarked();
    core::Session& s = beginWithList(1);
    ReviewRefundsDue review(s);
    std::vector<int64_t> seen;
    // Handlers are taken in the order they are queued, one for each form opened during
    // `enterRefundData()`. `save()` goes on to the next payment, while `saveAndSkipRemaining()`
    // ends the loop, so two handlers are enough for five payments.
    screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
        seen.push_back(data.paynum());
        EXPECT_EQ(data.refundDate(), platform::Date(2024, 3, 5));
        EXPECT_EQ(data.checkNo(), "");
        EXPECT_EQ(data.amountText(), "0.00");
        EXPECT_TRUE(data.setCheckNo("CHK 101"));
        EXPECT_TRUE(data.setAmountText("12.50"));
        data.save();
    });
    screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
        seen.push_back(data.paynum());
        EXPECT_EQ(data.checkNo(), "CHK 17");
        EXPECT_TRUE(data.setCheckNo("ID-9"));
        EXPECT_TRUE(data.setRefundDateText("03/01/2024"));
        EXPECT_TRUE(data.setAmountText("999999.99"));
        data.saveAndSkipRemaining();
    });
    review.enterRefundData();
    EXPECT_EQ(seen, (Numbers{601, 602}));
    EXPECT_FALSE(review.closed());
    EXPECT_EQ(s.area("temp_refunddue_batch"), nullptr);
    EXPECT_EQ(refundData(601), "CHK 101|03/05/2024|12.50");
    EXPECT_EQ(refundData(602), "ID-9|03/01/2024|999999.99");
    // 603 was never shown, so it keeps the date from the marking and has neither check number nor
    // amount.
    EXPECT_EQ(refundData(603), "|03/05/2024|0.00");
    finish();

    // Payment 602 now has another day and no longer comes up.
    screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
        seen.push_back(data.paynum());
        data.cancel();
    });
    // With the handler above this makes four forms: 601, 603, 604 and 605. `seen` still holds 601
    // and 602 from the first round, hence six entries.
    for (int i = 0; i < 3; ++i) {
        screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
            seen.push_back(data.paynum());
            data.cancel();
        });
    }
    review.enterRefundData();
    EXPECT_EQ(seen, (Numbers{601, 602, 601, 603, 604, 605}));
    finish();
}

TEST_P(RefundDataTest, AnEmptyDateIsRefusedAndCancelWritesNothing) {
    seedMarked();
    core::Session& s = beginWithList(1);
    ReviewRefundsDue review(s);
    screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
        EXPECT_TRUE(data.setCheckNo("CHK 5"));
        // The setter accepts a blank date; it is the two save calls that refuse it, each with its
        // own message.
        EXPECT_TRUE(data.setRefundDateText("  /  /    "));
        data.save();
        EXPECT_FALSE(data.closed());
        EXPECT_EQ(data.focus(), OverpaymentRefunds::Box::RefundDate);
        data.saveAndSkipRemaining();
        EXPECT_FALSE(data.closed());
        // A refused save must not leave the flag set: the loop still has to go on to 602 after
        // this form is cancelled.
        EXPECT_FALSE(data.skipTheRest());
        data.cancel();
    });
    // Saving without a change writes back the values shown, so 602 keeps CHK 17 and its date, and
    // the loop ends there.
    screens().expectForm<OverpaymentRefunds>(
        [&](OverpaymentRefunds& data) { data.saveAndSkipRemaining(); });
    review.enterRefundData();
    EXPECT_EQ(messages(), (Texts{"You must enter a refund payment date before saving.",
                                 "You must enter a refund payment date before saving."}));
    EXPECT_EQ(refundData(601), "|03/05/2024|0.00");
    EXPECT_EQ(refundData(602), "CHK 17|03/05/2024|0.00");
    finish();
}

// The form is opened directly on one payment, without a list or the loop. The limits are tried
// from the outside: 21 characters against the 20 that fit, a day not in the calendar, an amount
// one cent above 999999.99, a negative one and a third decimal. A refused entry leaves the value
// set before it.
TEST_P(RefundDataTest, BadEntriesAreRefusedAndTheBoxesKeepTheirValues) {
    seedMarked();
    core::Session& s = begin();
    OverpaymentRefunds data(s, 602);
    ASSERT_TRUE(data.found());
    EXPECT_FALSE(data.setCheckNo("123456789012345678901"));
    EXPECT_TRUE(data.setCheckNo("12345678901234567890"));
    EXPECT_FALSE(data.setRefundDateText("02/30/2024"));
    EXPECT_FALSE(data.setRefundDateText("tomorrow"));
    EXPECT_EQ(data.refundDate(), platform::Date(2024, 3, 5));
    EXPECT_FALSE(data.setAmountText("1000000.00"));
    EXPECT_FALSE(data.setAmountText("-5"));
    EXPECT_FALSE(data.setAmountText("1.234"));
    EXPECT_EQ(data.amountText(), "0.00");
    EXPECT_EQ(data.checkNo(), "12345678901234567890");
}

// The fixture's own payments have no refund date, so the first call finds nothing, says so and
// leaves no work table behind.
TEST_P(RefundDataTest, NoPaymentMarkedTodayAndAPaymentGoneMeanwhile) {
    core::Session& s = beginWithList();
    ReviewRefundsDue review(s);
    review.enterRefundData();
    EXPECT_EQ(messages(), Texts{"No refund payment has been marked as paid today."});
    EXPECT_FALSE(review.closed());
    EXPECT_EQ(s.area("temp_refunddue_batch"), nullptr);

    // The review stays open while the payments are replaced, so the second call must look them up
    // afresh.
    seedMarked();
    std::vector<int64_t> seen;
    screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
        seen.push_back(data.paynum());
        // 602 disappears while the form for 601 is open. The loop has already picked it as the
        // next one, so it reports the payment and goes on; the three handlers below serve 603, 604
        // and 605.
        deleteRow("payments", "paynum", 602);
        data.cancel();
    });
    for (int i = 0; i < 3; ++i) {
        screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
            seen.push_back(data.paynum());
            data.cancel();
        });
    }
    review.enterRefundData();
    EXPECT_EQ(seen, (Numbers{601, 603, 604, 605}));
    EXPECT_EQ(messages(),
              (Texts{"No refund payment has been marked as paid today.",
                     "Payment no. 602 was not found in the PAYMENTS table.  It may need to be "
                     "reindexed."}));
    finish();
}

// Runs the review through its registered module, so the screen is created and its list closed as
// part of the run. `srchtemp` is gone after the first run and must be selected again before the
// second.
TEST_P(RefundDataTest, MarkedOnTheReviewThenEnteredOnTheReopenedReview) {
    core::Session& s = beginWithList();
    receivables::registerReceivablesModules(s.modules);
    screens().expectForm<ReviewRefundsDue>([&](ReviewRefundsDue& review) {
        ui().expectYesNo("Mark selected orders as refunded?", true);
        review.markRefunded();
    });
    EXPECT_TRUE(s.modules.run(s, "review_refunds_due"));
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    // Payment 503 becomes due again so the panel opens the review.
    {
        platform::Table& payments = outside("payments", "paynum");
        ASSERT_TRUE(payments.seek(Value(503), platform::SeekMode::Exact));
        payments.replace("refunddue", Value(true));
    }
    EXPECT_EQ(receivables::selectRefundsDue(s), 1);
    std::vector<int64_t> seen;
    screens().expectForm<ReviewRefundsDue>([&](ReviewRefundsDue& review) {
        for (int i = 0; i < 3; ++i) {
            // Queued from inside the review's handler, since these forms open only when that
            // handler calls `enterRefundData()`. That call leaves the review open, so `exit()` has
            // to follow.
            screens().expectForm<OverpaymentRefunds>([&](OverpaymentRefunds& data) {
                seen.push_back(data.paynum());
                EXPECT_EQ(data.refundDate(), platform::Date(2024, 3, 5));
                data.cancel();
            });
        }
        review.enterRefundData();
        review.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "review_refunds_due"));
    // 503 is what opens the review, but it is only due and has no refund date, so the loop shows
    // just the three payments marked in the first run.
    EXPECT_EQ(seen, (Numbers{501, 502, 504}));
    finish();
}

// Both suites need their own line: a TEST_P belongs to the fixture it names, so `RefundDataTest`
// does not rerun the tests of its base class.
QUORVANE_INSTANTIATE_ENGINES(ReviewRefundsDueTest);
QUORVANE_INSTANTIATE_ENGINES(RefundDataTest);

}  // namespace
}  // namespace quorvane::testing
