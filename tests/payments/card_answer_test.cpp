/*
 * Checks what a card processor's answer does to a payment and its order, along with the checks
 * made before processing. The answer tests plant the reply in the approval and paysettlap values
 * and call the recording routine directly, then compare flags, dates, messages and, for the
 * standard routine, the history and a hold on the order. The two-card variant gets a shorter list
 * because it approves fewer answers. A last test follows back-order counters from an order's items
 * to the catalog rows. The parameterised suites are aliases of IcverifyTest, so they share its
 * set-up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/catalogs.h"
#include "order_entry/order_state.h"
#include "payments/card_exchange.h"
#include "payments/icverify_exchange.h"
#include "payments/icverify_fixture.h"
#include "payments/payment_values.h"
#include "payments/wexmoor_processing.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;

// The same day appears as text in the history and hold lines expected below, so the two have to be
// changed together.
const Date kToday(2024, 3, 5);

// These functions work on their arguments alone, so a plain TEST without the fixture is enough.
TEST(AvsLetterTest, LetterTextAndCode) {
    EXPECT_EQ(payments::avsLetter("Y123456A"), 'A');
    // The letter is the character before the first blank, or the last one if there is no blank:
    // this answer gives Z, not the X at its end.
    EXPECT_EQ(payments::avsLetter("Y1234Z 99 X"), 'Z');
    EXPECT_EQ(payments::avsLetter(""), '\0');
    // X and Y give no text. A letter without a text of its own, such as K, is quoted in the
    // message instead of being dropped.
    EXPECT_EQ(payments::avsText('X'), "");
    EXPECT_EQ(payments::avsText('Y'), "");
    EXPECT_EQ(payments::avsText('W'), "Nine-digit zipcode matches; address does not match");
    EXPECT_EQ(payments::avsText('K'), "Address verification code not available. code: K");
    // The first character is cut in both calls; the flag tells whether the last one is a
    // verification letter to cut as well. An empty answer stays empty.
    EXPECT_EQ(payments::authorizationOf("Y123456A", true), "123456");
    EXPECT_EQ(payments::authorizationOf("Y123456A", false), "123456A");
    EXPECT_EQ(payments::authorizationOf("", true), "");
}

// The fields up to the settlement answer are inputs; the others are read back from the payment,
// the order and the visit after the call.
struct AnswerCase {
    const char* name;
    const char* approval;
    bool verify;
    bool settle;
    const char* settlement;  // paysettlap
    // What the screen holds afterwards.
    const char* stored;  // approval
    bool processed;
    // Needs more than the request to settle: "C9" is processed but not settled, while "y9"
    // settles, so the case of the letter does not matter.
    bool settled;
    bool validcc;
    // False for an unknown code too: such an answer is neither approved nor declined, and the
    // order is held instead.
    bool declined;
    bool held;                // the current order put on pending hold
    const char* message;      // the first message (any kind)
    const char* historyLine;  // the last pending history event ("" for none)
    const char* avs;          // the address-verification text
};

const char* const kUnknownX =
    "Warning!  The code returned by Icverify from your processor is unknown.  Please Call "
    "Corvelle Support.  Code: X";
// An empty answer counts as an unknown code, and nothing follows the last blank because there is
// no letter to show.
const char* const kUnknownEmpty =
    "Warning!  The code returned by Icverify from your processor is unknown.  Please Call "
    "Corvelle Support.  Code: ";

// Y, Q and C approve, N and "NO RESPONSE" decline, and X or an empty answer puts the order on
// hold. With verification on, the stored number loses its first and last characters, so "Q1234Z
// 99" becomes "1234Z 9" even though its letter is the Z. A decline is cut the same way, "N000123"
// to "00012", while "NO RESPONSE" and "X123456" are stored whole.
const AnswerCase kAnswerCases[] = {
    {"AuthorisedWithAvs", "Y123456A", true, false, "", "123456", true, false, true, false, false,
     " Your payment was sucessfully processed. ", "IC Verify authorized",
     "Zip code does not match account information."},
    {"AuthorisedWithoutAvs", "Y123456A", false, false, "", "123456A", true, false, true, false,
     false, " Your payment was sucessfully processed. ", "IC Verify authorized", ""},
    {"AvsMatchHasNoText", "Y123456Y", true, false, "", "123456", true, false, true, false, false,
     " Your payment was sucessfully processed. ", "IC Verify authorized", ""},
    {"LetterBeforeTheFirstBlank", "Q1234Z 99", true, false, "", "1234Z 9", true, false, true, false,
     false, " Your payment was sucessfully processed. ", "IC Verify authorized",
     "Zipcode matches, street address does not match account information."},
    {"Settled", "Y9", false, true, "y9", "9", true, true, true, false, false,
     " Your payment was sucessfully processed. ", "IC Verify settled", ""},
    {"SettleAskedButNotSettled", "C9", false, true, "C9", "9", true, false, true, false, false,
     " Your payment was sucessfully processed. ", "IC Verify authorized", ""},
    {"Declined", "N000123", true, false, "", "00012", false, false, false, true, false,
     "Unable to process credit card!", "IC Verify declined", ""},
    {"NoResponse", "NO RESPONSE", true, false, "", "NO RESPONSE", false, false, false, true, false,
     "Unable to process credit card!", "", ""},
    {"UnknownCode", "X123456", false, true, "X123456", "X123456", false, false, false, false, true,
     kUnknownX, "", ""},
    {"EmptyAnswer", "", true, false, "", "", false, false, false, false, true, kUnknownEmpty, "",
     ""},
};

using CardAnswerTest = IcverifyTest;

TEST_P(CardAnswerTest, RecordsTheAnswer) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        m_values.reset();
        // The history text is kept in the visit. Without a new one, lines from an earlier case
        // would satisfy or spoil the searches below.
        visit() = payments::CardVisit{};
        auto orders = data().open(*m_registry.find("orders"), "orders");
        orders->goTop();
        // An unknown code leaves the order pending with a reason and a status text, so these are
        // cleared before the next case looks at them.
        orders->replace(
            {{"pending", Value(false)}, {"holdreason", Value("")}, {"odrstatus", Value("")}});
        // The list of shown messages is not emptied between cases; its old length is the index of
        // this case's first message.
        const size_t shownBefore = ui().shown().size();
        // Decides whether the last character of the answer is taken as a verification letter:
        // "Y123456A" is stored as 123456 with it and as 123456A without.
        setDataSetRow("datacfg", {{"verify_adr", Value(c.verify)}});
        values().set("approval", Value(c.approval));
        values().set("settlecc", Value(c.settle));
        values().set("paysettlap", Value(c.settlement));
        // Returns 0 for approvals, declines and unknown codes alike, so the outcome has to be read
        // from the flags.
        EXPECT_EQ(payments::Check_Address_Verification(values()), 0);
        EXPECT_EQ(values().text("approval"), c.stored);
        EXPECT_EQ(values().flag("processedchk"), c.processed);
        EXPECT_EQ(values().flag("settlechk"), c.settled);
        EXPECT_EQ(values().flag("payvalidcc"), c.validcc);
        EXPECT_EQ(values().flag("vl_declined_cc"), c.declined);
        // An answer that was not approved must leave the date empty, not merely different from
        // today.
        EXPECT_EQ(values().get("payprocdt"), c.processed ? Value(kToday) : Value(Date()));
        EXPECT_EQ(values().get("paysettldt"), c.settled ? Value(kToday) : Value(Date()));
        if (c.settled) {
            EXPECT_EQ(values().number("collected"), Decimal::parseOrThrow("25.90"));
        }
        EXPECT_EQ(values().text("avstext"), c.avs);
        // Guards the index on the following line, which would run past the end if nothing had been
        // shown.
        ASSERT_GT(ui().shown().size(), shownBefore);
        EXPECT_EQ(ui().shown()[shownBefore].text, c.message);
        const std::string& pending = visit().pendingHistory;
        // Only a dated event is ruled out here; the history may still hold other text.
        if (*c.historyLine == '\0') {
            EXPECT_EQ(pending.find(" on 03/05/2024"), std::string::npos) << pending;
        } else {
            EXPECT_NE(pending.find(std::string(c.historyLine) +
                                   " on 03/05/2024 At 02:07:09 PM by User: ABC"),
                      std::string::npos)
                << pending;
        }
        if (*c.avs != '\0') {
            EXPECT_NE(pending.find(std::string(" Last AVS result : ") + c.avs), std::string::npos);
        }
        // The hold has to reach both the order in memory and its stored row, so the flag is read
        // from each.
        EXPECT_EQ(order().flag("pending"), c.held);
        EXPECT_EQ(platform::logicalOf(field("orders", "ordernum", Value(100), "pending")), c.held);
        if (c.held) {
            EXPECT_EQ(platform::rtrim(
                          platform::textOf(field("orders", "ordernum", Value(100), "holdreason"))),
                      "ICVERIFY response code unknown.");
            EXPECT_EQ(order().text("holdreason"), "ICVERIFY response code unknown.");
            // Searched for rather than compared whole, and cut off after "Code:", because the code
            // itself differs between the two held cases.
            EXPECT_NE(
                platform::textOf(field("orders", "ordernum", Value(100), "odrstatus"))
                    .find("\r\r03/05/2024 02:07:09 PM  Warning!  The code returned by Icverify "
                          "from your processor is unknown.  Cal Corvelle Support.  Code:"),
                std::string::npos);
        }
        // The screen stays open: after a decline and an unknown code always, after an
        // approval until its save goes through.
        EXPECT_FALSE(values().exitForm);
    }
}

// Supplies the parameters for this suite; the other two aliases have their own lines at the end.
QUORVANE_INSTANTIATE_ENGINES(CardAnswerTest);

// --- client 62 ------------------------------------------------------------------------------

using TwoCardAnswerTest = IcverifyTest;

// This variant approves on Y alone, in either case of the letter as "y77" shows. Q and C, which
// the standard routine accepts, are declined here, and so is an empty answer.
TEST_P(TwoCardAnswerTest, OnlyYApprovesAndThePrimaryPartIsMarked) {
    struct Case {
        const char* approval;
        bool approved;
    };
    for (const Case& c : {Case{"y77", true}, Case{"Q55", false}, Case{"C1", false}, Case{"", false},
                          Case{"NO RESPONSE", false}}) {
        SCOPED_TRACE(c.approval);
        m_values.reset();
        // With verification on, "y77" loses its first and last characters and is stored as "7",
        // yet this variant leaves the verification text empty.
        setDataSetRow("datacfg", {{"verify_adr", Value(true)}});
        values().set("approval", Value(c.approval));
        values().set("settlecc", Value(true));
        values().set("paysettlap", Value(c.approval));
        EXPECT_EQ(payments::wexmoor::Check_address_Verification(values()), 0);
        EXPECT_EQ(values().flag("process_1"), c.approved);
        EXPECT_EQ(values().flag("settled_1"), c.approved);
        EXPECT_EQ(values().get("proc_dt_1"), c.approved ? Value(kToday) : Value(Date()));
        EXPECT_EQ(values().flag("payvalidcc"), c.approved);
        EXPECT_EQ(values().flag("vl_declined_cc"), !c.approved);
        EXPECT_EQ(values().text("avstext"), "");
        const std::vector<std::string> shown = ui().messages(MessageKind::Message);
        // Keeps size() - 2 below from wrapping round, since size() is unsigned.
        ASSERT_GE(shown.size(), 2U);
        // The last message is the save's own.
        EXPECT_EQ(shown[shown.size() - 2], c.approved ? " Your payment was successfully processed. "
                                                      : "Unable to process credit card!");
        if (c.approved) {
            EXPECT_EQ(values().text("approval"), "7");
        }
        // Holds for the empty answer as well, which would put the order on hold in the standard
        // routine.
        EXPECT_FALSE(order().flag("pending"));
    }
}

// One payment is corrected step by step, so that each call gets past the check that stopped the
// call before it. The order of the steps therefore has to follow the order of the checks: funds,
// card number, expiry, selected orders.
TEST_P(TwoCardAnswerTest, ProcessRefusesBeforeTheExchange) {
    values().set("paymentnet", Value(Decimal::parseOrThrow("-1234.5")));
    ui().expectYesNo(
        "There is not enough funds on this payment. It is under by: -$1,234.50 Mark "
        "authorized anyway? ",
        false);
    // Refusing the funds question gives -1. The later refusals return 0 with a message and move
    // the focus to the field at fault.
    EXPECT_EQ(payments::wexmoor::ProcessPayments(values()), -1);
    // A net amount of zero raises no question, so the call goes on to the one about two credit
    // cards.
    values().set("paymentnet", Value(Decimal(0)));
    session().login.privlevel = 9;
    values().set("tmpothmop", Value("Credit Card"));
    ui().expectYesNo("Both the primary and secondary payments are being paid by credit card.",
                     true);
    values().set("cardnum", Value(""));
    EXPECT_EQ(payments::wexmoor::ProcessPayments(values()), 0);
    EXPECT_EQ(ui().lastMessage(), "You must enter a credit card number first.");
    EXPECT_EQ(values().focus, "cardnum");
    // Both queued questions must have been asked by now; one left over would mean that its check
    // was passed by.
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // No pending refusal on this screen: an order on hold still reaches the card checks.
    order().set("pending", Value(true));
    // Without a second card the question about two card payments does not come up, so no answer is
    // queued from here on.
    values().set("tmpothmop", Value("None"));
    values().set("cardnum", Value(kCard));
    // An expiry with only its slash counts as not entered.
    values().set("exp", Value("  /  "));
    EXPECT_EQ(payments::wexmoor::ProcessPayments(values()), 0);
    EXPECT_EQ(ui().lastMessage(), "You must enter a credit card expiration first.");
    EXPECT_EQ(values().focus, "exp");
    values().set("exp", Value("12/26"));
    // Number and expiry are now filled in, so a total of zero is what stops this call.
    values().set("pymttotal", Value(Decimal(0)));
    EXPECT_EQ(payments::wexmoor::ProcessPayments(values()), 0);
    EXPECT_EQ(ui().lastMessage(), "You have not selected any orders to process.");
    EXPECT_EQ(values().focus, "orders");
}

// --- the back-order counters ----------------------------------------------------------------

using BackOrderCountsTest = IcverifyTest;

// Four item lines test which counters move: one reached through a root item, one with a negative
// quantity, one without a counter and one on an order that is not listed.
TEST_P(BackOrderCountsTest, LowersTheCountersOfTheListedOrdersItems) {
    // Two steps lead from the ordered item to its counter: SHIRT-RED has the sku SR1, and SR1 has
    // the root SHIRT, which is the item name in catgskus.
    add("skus", {{"item", Value("SHIRT-RED")}, {"sku", Value("SR1")}});
    add("skumast", {{"sku", Value("SR1")}, {"sc_rootsku", Value("SHIRT")}});
    // HAT has a counter in both catalogs with equal starting values, so a change in the wrong
    // catalog shows up.
    for (const auto& [catnum, item] :
         std::vector<std::pair<int, const char*>>{{3, "SHIRT"}, {3, "HAT"}, {4, "HAT"}}) {
        add("catgskus", {{"catnum", Value(catnum)},
                         {"item", Value(item)},
                         {"q_backordr", Value(10)},
                         {"s_backordr", Value(Decimal::parseOrThrow("150.00"))}});
    }
    add("items", {{"itemnum", Value(1)},
                  {"ordernum", Value(200)},
                  {"item", Value("SHIRT-RED")},
                  {"quanto", Value(2)},
                  {"it_total", Value(Decimal::parseOrThrow("30.00"))}});
    // A negative line still lowers the counters, by its size: 10 - 1 = 9 and 150.00 - 5.00 =
    // 145.00. Subtracting the signed values would give 11 and 155.00.
    add("items", {{"itemnum", Value(2)},
                  {"ordernum", Value(200)},
                  {"item", Value("HAT")},
                  {"quanto", Value(-1)},
                  {"it_total", Value(Decimal::parseOrThrow("-5.00"))}});
    // CAP has no catgskus row, and the call must still finish with 0.
    add("items", {{"itemnum", Value(3)},
                  {"ordernum", Value(200)},
                  {"item", Value("CAP")},
                  {"quanto", Value(1)},
                  {"it_total", Value(Decimal::parseOrThrow("9.00"))}});
    // Order 300 is not in the payment's list. Had it been counted, HAT would drop by another 7.
    add("items", {{"itemnum", Value(4)},
                  {"ordernum", Value(300)},
                  {"item", Value("HAT")},
                  {"quanto", Value(7)},
                  {"it_total", Value(Decimal::parseOrThrow("7.00"))}});
    // The catalog is the one of the current order's work row, not of its memory copy.
    order().set("catnum", Value(4));
    // Holds catalog 3 for order 100, against the 4 just set in memory, so the result shows which
    // of the two was read.
    platform::Table& work = order_entry::orderWorkTable(session(), order_entry::kOrdersWorkTable);
    platform::Record row(work.schema());
    row.set("ordernum", Value(100));
    row.set("catnum", Value(3));
    (void)work.append(row);
    // The list names order 200, whose items are to be counted; the current order 100 is used only
    // for its catalog.
    platform::Table& list = payments::paymentOrders(session());
    platform::Record listed(list.schema());
    listed.set("ordernum", Value(200));
    listed.set("odr_type", Value("B"));
    (void)list.append(listed);
    // Puts the list on its first row before the call, as appending has moved it.
    list.goTop();

    EXPECT_EQ(payments::UpdateBKCounts(values()), 0);

    // Opens catgskus anew for each look-up and reads the stored values, not those of a table
    // already open.
    auto counters = [&](int catnum, const char* item) {
        auto t = data().open(*m_registry.find("catgskus"), "catgskus");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::integerOf(t->get("catnum")) == catnum &&
                platform::rtrim(platform::textOf(t->get("item"))) == item) {
                return std::make_pair(platform::integerOf(t->get("q_backordr")),
                                      platform::decimalOf(t->get("s_backordr")).toString(2));
            }
        }
        // A pair that matches none of the expected ones, so a missing row fails the comparison.
        return std::make_pair(int64_t{-1}, std::string());
    };
    // SHIRT-RED took 2 pieces and 30.00 off: 10 - 2 = 8 and 150.00 - 30.00 = 120.00.
    EXPECT_EQ(counters(3, "SHIRT"), std::make_pair(int64_t{8}, std::string("120.00")));
    EXPECT_EQ(counters(3, "HAT"), std::make_pair(int64_t{9}, std::string("145.00")));
    // Unchanged, because catalog 4 stands only in the memory copy of the order.
    EXPECT_EQ(counters(4, "HAT"), std::make_pair(int64_t{10}, std::string("150.00")));
}

// Aliases of one fixture class are still separate suites to GoogleTest, so each name needs its own
// instantiation.
QUORVANE_INSTANTIATE_ENGINES(TwoCardAnswerTest);
QUORVANE_INSTANTIATE_ENGINES(BackOrderCountsTest);

}  // namespace
}  // namespace quorvane::testing
