// The payment screen through its model: the opening of new and stored payments with the
// order list and totals, the method, card and amount fields, the ticks, buttons, keys and
// modes, the procedures behind Save, Cancel and Process, and the menu bar.

#include "payments/payment_screen.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payment_screen_fixture.h"
#include "payments/card_confirmation.h"
#include "payments/payment_commands.h"
#include "payments/processing_history.h"
#include "payments/payment_menu.h"
#include "payments/payments_modules.h"
#include "platform/store/work_table.h"
#include "support/store_fixture.h"

namespace quorvane::testing {
namespace {

using payments::PaymentScreen;
using platform::Decimal;
using platform::Value;

// A copy of one order list row, so a test can still compare it after the table's cursor has moved
// on.
struct ListedRow {
    int64_t ordernum;
    // Right-trimmed and compared with its case. The tests tell "YES", "NO" and "No" apart, so a
    // change of spelling on the list shows up here.
    std::string incl;
};

// Walks the list from the top with the table's own cursor and leaves that cursor past the last
// row. Code that needs a certain row afterwards has to position the table again. An empty list
// gives an empty vector.
std::vector<ListedRow> listed(core::Session& s) {
    std::vector<ListedRow> rows;
    platform::Table& list = payments::paymentOrders(s);
    for (list.goTop(); !list.eof(); list.skip()) {
        rows.push_back({platform::integerOf(list.get("ordernum")),
                        platform::rtrim(platform::textOf(list.get("incl")))});
    }
    return rows;
}

// Keeps the order in which the list itself runs, so a comparison with this result checks the
// sorting as well as the selection. It moves the list's cursor just as listed() does.
std::vector<int64_t> listedNumbers(core::Session& s) {
    std::vector<int64_t> numbers;
    for (const ListedRow& row : listed(s)) {
        numbers.push_back(row.ordernum);
    }
    return numbers;
}

// Rounds to cents and prints two decimals, so amounts compare as plain text: an even payment is
// "0.00" and one a cent short is "-0.01". The comparison therefore does not depend on how many
// decimals the value carries inside.
std::string amountOf(const PaymentScreen& screen, const char* field) {
    return screen.values().number(field).round(2).toString(2);
}

// --- opening a new payment ------------------------------------------------------------------

TEST_P(PaymentScreenTest, NewPaymentListsTheCustomersOpenUnpaidOrdersInDateOrder) {
    // Three orders belong on the list, 1001, 1002 and 1003. They are added out of date order, so
    // the expected sequence can only come from sorting by date. 1001 keeps the fixture's default
    // date, which is the latest of the three.
    core::Session& s = start();
    addOrder(s, 1003, "30.00", {{"odr_date", day(2024, 2, 20)}});
    addOrder(s, 1001, "25.50");
    addOrder(s, 1002, "12.00", {{"odr_date", day(2024, 1, 5)}});
    // From here on each order has one trait that keeps it off the list: processed, completed,
    // already on payment 77, status D, a refund, or another customer's. Their amounts make a slip
    // visible in the totals too: one 99.00 order let through would turn 67.50 into 166.50.
    addOrder(s, 1004, "99.00", {{"processed", Value(true)}});
    addOrder(s, 1005, "99.00", {{"completed", Value(true)}});
    addOrder(s, 1006, "99.00", {{"paynum", whole(77)}});
    addOrder(s, 1007, "99.00", {{"odr_status", text("D")}});
    addOrder(s, 2011001, "-5.00", {{"odr_type", text("R")}});
    addOrder(s, 1009, "99.00", {{"custnum", whole(2)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(listedNumbers(s), (std::vector<int64_t>{1002, 1003, 1001}));
    const std::vector<ListedRow> rows = listed(s);
    EXPECT_EQ(rows[0].incl, "No");
    EXPECT_EQ(rows[2].incl, "YES");
    // The payment total counts only the rows marked "YES", at opening just the current order with
    // 25.50. The grand total counts every listed row: 12.00 + 30.00 + 25.50 = 67.50. The primary
    // amount starts out as the payment total, so nothing is over or under and the net stays
    // hidden.
    EXPECT_EQ(amountOf(*screen, "pymttotal"), "25.50");
    EXPECT_EQ(amountOf(*screen, "alltotal"), "67.50");
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "25.50");
    EXPECT_EQ(amountOf(*screen, "collected"), "25.50");
    EXPECT_FALSE(screen->netShown());
    EXPECT_EQ(screen->values().text("tmpmop"), "Credit Card");
    EXPECT_EQ(screen->values().text("tmpothmop"), "None");
    EXPECT_EQ(screen->values().text("tmpcctype"), "Visa");
    // The card is held twice: cardnum has the bare digits, tmpcardnum the same number grouped with
    // dashes for the entry field. Both have to change together.
    EXPECT_EQ(screen->values().text("cardnum"), kCustomerCard);
    EXPECT_EQ(screen->values().text("tmpcardnum"), "4111-1111-1111-1111");
    EXPECT_EQ(screen->values().text("exp"), "12/27");
    EXPECT_TRUE(screen->values().flag("settlecc"));
    EXPECT_EQ(screen->customerName(), "Pat Plain");
    EXPECT_EQ(screen->values().text("sales_id"), "JOE");  // the order's, not the customer's
    // A payment that is not stored yet has no overpayment statement and no processing history, so
    // both buttons start disabled. The stored payments further down enable them.
    EXPECT_FALSE(screen->control("cmdOverpayment").enabled);
    EXPECT_FALSE(screen->control("cmdIcvStatus").enabled);
    EXPECT_FALSE(screen->control("lblAccountStatus").visible);
    finish();
}

TEST_P(PaymentScreenTest, TheOrderListLineIsLaidOutColumnByColumn) {
    core::Session& s = start();
    addOrder(s, 1001, "25.50", {{"historical", Value(false)}});
    // The back order's long number is shown as its parent's number and a two-digit suffix,
    // 1001-02, right-aligned in the same ten columns as a plain 1001. The two-letter sales ID
    // checks that short IDs are padded to three, since the columns behind it would shift
    // otherwise.
    addOrder(s, 1020001001, "7.25",
             {{"odr_type", text("B")},
              {"backodrnum", whole(1001)},
              {"sales_id", text("AB")},
              {"odr_date", day(2024, 3, 2)}});
    current(s, 1001);
    ASSERT_NE(open(s, "ADD"), nullptr);
    platform::Table& list = payments::paymentOrders(s);
    std::vector<std::string> lines;
    for (list.goTop(); !list.eof(); list.skip()) {
        lines.push_back(platform::textOf(list.get("descline")));
    }
    // Number, 4 blanks, type, 2, sales ID, 2, date, 3, "H" or blank, 8, "99999.99" (and 5
    // blanks the table does not keep).
    EXPECT_EQ(lines, (std::vector<std::string>{
                         std::string("      1001") + "    " + "S" + "  " + "JOE" + "  " +
                             "03/01/2024" + "   " + " " + "        " + "   25.50",
                         std::string("   1001-02") + "    " + "B" + "  " + "AB " + "  " +
                             "03/02/2024" + "   " + " " + "        " + "    7.25"}));
    EXPECT_EQ(listed(s)[0].incl, "YES");
    EXPECT_EQ(listed(s)[1].incl, "NO");
}

// One opening of a new payment on a 1001 order plus a second, current order of the given type. The
// net is the primary amount less the order total, and the last field names the orders expected on
// the list, in list order.
struct NewOpeningCase {
    const char* name;
    const char* type;
    const char* total;
    // Whether order 1001 is stored with a card of its own. Back orders and refunds name 1001 as
    // their parent and take the card from there. The standard order has no parent and falls back
    // on the customer's card.
    bool parentHasCard;
    std::string primary;
    std::string net;
    std::string cardnum;
    std::vector<int64_t> listed;
};

// Shows how the order type steers three defaults: the list, the sign of the amount and the card. A
// refund lists only itself although 1001 is open and unpaid, while the other types list 1001 as
// well.
TEST_P(PaymentScreenTest, NewPaymentDefaultsByOrderType) {
    const std::vector<NewOpeningCase> cases = {
        {"BackOrderTakesTheParentsCard",
         "B",
         "40.00",
         true,
         "40.00",
         "0.00",
         kParentCard,
         {1001, 1011001}},
        {"BackOrderOfAParentWithoutCardHasNone",
         "B",
         "40.00",
         false,
         "40.00",
         "0.00",
         "",
         {1001, 1011001}},
        {"RefundKeepsItsSign", "R", "-40.00", true, "-40.00", "0.00", kParentCard, {2011001}},
        {"NegativeStandardOrderIsPaidByItsMagnitude",
         "S",
         "-40.00",
         false,
         "40.00",
         "80.00",
         kCustomerCard,
         {1001, 1011001}},
    };
    for (const NewOpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders go before each case and the customer tables after it, because the cases reuse the
        // numbers 1001 and 1011001 and the same customer. Rows left over from the case before
        // would be listed and summed again.
        emptyTable("orders");
        core::Session& s = start();
        addOrder(s, 1001, "10.00", {}, c.parentHasCard ? kParentCard : "");
        // Refunds get a number from another range than the rest. The case's expected list holds
        // the same number, so the two must be changed together.
        const int64_t number = std::string(c.type) == "R" ? 2011001 : 1011001;
        if (std::string(c.type) == "S") {
            addOrder(s, number, c.total, {{"odr_date", day(2024, 3, 2)}});
        } else {
            addOrder(s, number, c.total,
                     {{"odr_type", text(c.type)},
                      {"backodrnum", whole(1001)},
                      {"odr_date", day(2024, 3, 2)}});
        }
        current(s, number);
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(listedNumbers(s), c.listed);
        // Compares two truth values for each row, which proves both directions at once: the
        // current order is marked and no other row is.
        for (const ListedRow& row : listed(s)) {
            EXPECT_EQ(row.incl == "YES", row.ordernum == number) << row.ordernum;
        }
        // For the negative standard order the primary amount is the magnitude, 40.00, while the
        // order total stays -40.00, so the net is 40.00 - (-40.00) = 80.00. The refund keeps
        // -40.00 on both sides and its net is 0.00.
        EXPECT_EQ(amountOf(*screen, "prime_amt"), c.primary);
        EXPECT_EQ(amountOf(*screen, "paymentnet"), c.net);
        EXPECT_EQ(screen->values().text("cardnum"), c.cardnum);
        // The opening also notes the number as the default card. Choosing the card method again
        // after another one brings the default card back, so it must match what was shown first,
        // even when that is empty.
        EXPECT_EQ(screen->values().text("cdefaultcard"), c.cardnum);
        emptyTable("cust");
        emptyTable("pmtmthds");
    }
}

TEST_P(PaymentScreenTest, AProcessedCurrentOrderIsNotListedAndNothingIsDue) {
    // Being the current order does not get a processed order onto the list. With no row to sum,
    // the payment total and the proposed primary amount both fall to zero instead of taking the
    // order's 25.50.
    core::Session& s = start();
    addOrder(s, 1001, "25.50", {{"processed", Value(true)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(listed(s).empty());
    EXPECT_EQ(amountOf(*screen, "pymttotal"), "0.00");
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "0.00");
}

TEST_P(PaymentScreenTest, MethodFollowsTheDefaultCardType) {
    // The customer's card type doubles as a payment method code: C, O and G stand for methods
    // without a card, while V is a real card type and leads to the card method.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"C", "Check"}, {"O", "Money Order"}, {"G", "Gift Certificate"}, {"V", "Credit Card"}};
    for (const auto& [type, method] : cases) {
        SCOPED_TRACE(type);
        core::Session& s = start();
        platform::Table* cust = s.area("cust");
        // The type has to be in the customer row before the payment opens, because the opening
        // derives the method from it.
        cust->replace("cardtype", text(type));
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->values().text("tmpmop"), method);
        const bool card = std::string(method) == "Credit Card";
        // The card number and the gift certificate number are shown by method. For a check or a
        // money order neither of them is visible.
        EXPECT_EQ(screen->control("txtTmpcardnum").visible, card);
        EXPECT_EQ(screen->control("txtGiftcertno").visible,
                  std::string(method) == "Gift Certificate");
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, TheRememberedCardOfTheVisitFillsAnEmptyCard) {
    core::Session& s = start();
    platform::Table* cust = s.area("cust");
    // Clears the customer's stored card. The remembered card only fills a gap, so with a stored
    // card in place this test would see that one instead.
    ASSERT_TRUE(customers::storeCustomerCard(s, *cust, ""));
    addOrder(s, 1001, "25.50");
    // The remembered card carries a customer number, here the one of the order's customer. Its
    // number is kept as shown, with dashes, and the opening has to derive the bare digits from it,
    // as the checks below expect.
    payments::paymentsState(s).rememberedCard =
        payments::RememberedCard{.custnum = 1,
                                 .shownNumber = platform::Secret("4012-8888-8888-1881"),
                                 .exp = "06/26",
                                 .cvv2 = platform::Secret("123")};
    current(s, 1001);
    PaymentScreen* screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->values().text("tmpcardnum"), "4012-8888-8888-1881");
    EXPECT_EQ(screen->values().text("cardnum"), "4012888888881881");
    EXPECT_EQ(screen->values().text("exp"), "06/26");
    EXPECT_EQ(screen->values().text("cvv2"), "123");
    // Another customer's card, or none after the customer screen forgot it, is not offered.
    payments::forgetRememberedCard(s);
    current(s, 1001);
    screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->values().text("tmpcardnum"), "");
}

// --- opening a stored payment ---------------------------------------------------------------

TEST_P(PaymentScreenTest, StoredPaymentOffersToDropItsUnprocessedOrders) {
    // Runs the same opening with both answers to the removal question. Order 1001 is processed and
    // stays either way; only the unprocessed 1002 is at stake.
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        core::Session& s = start();
        add(s, "payments",
            {{"paynum", whole(70)},
             {"paymop", text("R")},
             {"paycctype", text("V")},
             {"payccexp", text("11/26")},
             {"prime_amt", money("35.00")},
             {"icvstatus", text("IC Verify authorized on 03/01/2024 At 10:00:00 AM by User: JOE")}},
            kCustomerCard, "321");
        addOrder(s, 1001, "25.00", {{"paynum", whole(70)}, {"processed", Value(true)}});
        addOrder(s, 1002, "10.00", {{"paynum", whole(70)}});
        current(s, 1001);
        // The answer is queued before the opening because the question comes up inside open().
        // Queued later, it would miss the question.
        ui().expectYesNo(std::string(payments::kRemoveUnprocessedQuestion), remove);
        PaymentScreen* screen = open(s, "EDIT");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ui().messages(platform::MessageKind::Message).back(),
                  std::string(payments::kUnprocessedOrderText));
        const std::vector<int64_t> left =
            remove ? std::vector<int64_t>{1001} : std::vector<int64_t>{1001, 1002};
        EXPECT_EQ(listedNumbers(s), left);
        // The totals were summed before the removal.
        EXPECT_EQ(amountOf(*screen, "pymttotal"), "35.00");
        // Removal reaches the stored order, not just the list: its payment number goes back to 0,
        // which makes it unpaid again. With the answer no it keeps 70.
        EXPECT_EQ(platform::integerOf(stored(s, "orders", "ordernum", 1002, "paynum")),
                  remove ? 0 : 70);
        EXPECT_TRUE(screen->values().flag("processedchk"));
        EXPECT_EQ(screen->values().text("cardnum"), kCustomerCard);
        EXPECT_EQ(screen->values().text("exp"), "11/26");
        EXPECT_EQ(screen->values().text("cvv2"), "321");
        EXPECT_EQ(screen->values().text("tmpmop"), "Credit Card");
        // The stored history text enables the status button, and a payment that already exists
        // enables the overpayment button. Both are the opposite of a new payment.
        EXPECT_TRUE(screen->control("cmdIcvStatus").enabled);
        EXPECT_TRUE(screen->control("cmdOverpayment").enabled);
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, StoredPaymentOpeningMessages) {
    core::Session& s = start();
    // The order points to payment 71, for which no row was added, so the opening finds nothing,
    // reports it and gives back no screen.
    addOrder(s, 1001, "25.00", {{"paynum", whole(71)}});
    current(s, 1001);
    EXPECT_EQ(open(s, "EDIT"), nullptr);
    EXPECT_EQ(ui().lastMessage(), "ERROR: Unable to locate payment record.");
    // An archived order whose year has no archive folder.
    current(s, 1001, true);
    EXPECT_EQ(open(s, "EDIT"), nullptr);
    EXPECT_EQ(ui().lastMessage(), "ERROR: Unable to locate record archive history table.");
    // A payment row numbered 0 opens with a warning.
    add(s, "payments", {{"paynum", whole(0)}, {"paymop", text("C")}});
    addOrder(s, 1002, "25.00");
    current(s, 1002);
    EXPECT_NE(open(s, "EDIT"), nullptr);
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kZeroPaynumText));
    EXPECT_EQ(m_screen->values().text("tmpmop"), "Check");
    // Unpaid orders carry the number 0 too; none of them is this payment's.
    EXPECT_TRUE(listed(s).empty());
}

TEST_P(PaymentScreenTest, NetCaptionsAndAccountNote) {
    struct Case {
        const char* name;
        const char* primary;
        // Whether the payment was already posted to the customer's account. It drives the note and
        // the window caption and has no part in the net.
        bool accountPosted;
        bool shown;
        std::string caption;
        std::string net;
    };
    const std::vector<Case> cases = {
        {"Even", "25.00", false, false, "", "0.00"},
        {"OneCentShort", "24.99", false, true, "Warning - Under Payment!", "-0.01"},
        {"Over", "30.00", true, true, "Over Payment:", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        add(s, "payments",
            {{"paynum", whole(72)},
             {"paymop", text("T")},
             {"prime_amt", money(c.primary)},
             {"payaccproc", Value(c.accountPosted)}});
        addOrder(s, 1001, "25.00", {{"paynum", whole(72)}});
        current(s, 1001);
        PaymentScreen* screen = open(s, "EDIT");
        ASSERT_NE(screen, nullptr);
        // Runs the totals again after the opening has done its work, so the figures checked below
        // are those of an explicit recalculation from the stored primary amount.
        screen->computeTotals();
        EXPECT_EQ(screen->netShown(), c.shown);
        EXPECT_EQ(screen->netCaption(), c.caption);
        EXPECT_EQ(amountOf(*screen, "paymentnet"), c.net);
        EXPECT_EQ(screen->control("lblAccountStatus").visible, c.accountPosted);
        // The note's text is the same in every case; only its visibility follows the posting. That
        // is why the caption is checked even where the label is hidden.
        EXPECT_EQ(screen->control("lblAccountStatus").caption, "Customer account debited");
        EXPECT_EQ(screen->windowCaption(),
                  c.accountPosted ? "Order Payment - Customer Account Debited." : "");
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, BrowseOnlyForTheSupportLoginInDebugMode) {
    // Debug mode is on in both rounds and only the login name differs, so the button's visibility
    // can be traced to the login alone.
    for (bool support : {true, false}) {
        SCOPED_TRACE(support);
        core::Session& s = start();
        s.login.lastid = support ? "QX" : "JOE";
        s.login.debugmode = true;
        // The payment is stored with a card number and a security code on purpose. The grid's
        // field list is then checked for leaving both columns out of a row that really has them.
        add(s, "payments", {{"paynum", whole(73)}, {"paymop", text("R")}}, kCustomerCard, "999");
        addOrder(s, 1001, "25.00", {{"paynum", whole(73)}});
        current(s, 1001);
        PaymentScreen* screen = open(s, "EDIT");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->control("cmdBrowse").visible, support);
        if (support) {
            std::vector<std::string> fields;
            // The callback runs while browse() has the grid open. The field names are copied out,
            // because the grid itself is not to be used once browse() has returned.
            screens().expectForm<payments::PaymentRecordBrowse>(
                [&](payments::PaymentRecordBrowse& grid) {
                    fields = grid.fields();
                    EXPECT_TRUE(grid.readOnly());
                    EXPECT_EQ(grid.rowCount(), 1u);
                });
            screen->browse();
            // Without this check an empty field list would pass, since the loop below would have
            // nothing to look at.
            EXPECT_FALSE(fields.empty());
            for (const std::string& field : fields) {
                EXPECT_EQ(field.find("payccnum"), std::string::npos);
                EXPECT_EQ(field.find("cvv2"), std::string::npos);
            }
        }
        finish();
        emptyCustomerTables();
    }
}

// --- methods, amounts and card entry --------------------------------------------------------

struct CardNumberCase {
    // One number typed into the card field. The last two members, type and shown number, are
    // compared only when the entry is accepted; a refused entry is checked against the card that
    // was there before.
    const char* name;
    const char* typed;
    // Set when the digit count does not fit the card type and the screen asks whether to keep it;
    // the next member is the answer given. A refusal through this question leaves no message, so
    // the expected text is empty in both length cases.
    bool lengthQuestion;
    bool answer;
    // Whether the cursor may leave the field, which is what leaveCardNumber() returns.
    bool left;
    std::string message;
    std::string type;
    std::string shown;
};

TEST_P(PaymentScreenTest, CardNumberCheck) {
    // The digits decide the type and the grouping: 15 digits are right for American Express and
    // come out as 4-6-5, but the same count on a Visa number is one short and raises the question.
    // Typed dashes are dropped before the check and put back for display, and an empty entry is
    // accepted with the type None.
    const std::vector<CardNumberCase> cases = {
        {"AmexNumberSetsItsType", "378282246310005", false, false, true, "", "American Express",
         "3782-822463-10005"},
        {"DinersRefused", "38520000023237", false, false, false,
         std::string(payments::kDinersRefusedText), "", ""},
        {"ThirtyUnrecognizable", "30569309025904", false, false, false,
         std::string(payments::kUnrecognizableCardText), "", ""},
        {"ShortVisaAskedAndKept", "411111111111111", true, true, true, "", "Visa",
         "4111-1111-1111-111"},
        {"ShortVisaAskedAndRefused", "411111111111111", true, false, false, "", "", ""},
        {"DashesAreDropped", "5500-0000-0000-0004", false, false, true, "", "MasterCard",
         "5500-0000-0000-0004"},
        {"LettersRefused", "4111aaaa11111111", false, false, false,
         std::string(payments::kCardDigitsOnlyText), "", ""},
        {"ClearedNumberHasNoType", "", false, false, true, "", "None", ""},
    };
    core::Session& s = start();
    addOrder(s, 1001, "25.50");
    for (const CardNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the case before. Several cases expect no message at all, and an
        // old one would still be the last.
        ui().clear();
        current(s, 1001);
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        if (c.lengthQuestion) {
            ui().expectYesNo(
                "This credit card number should be 16 digits but you have entered 15. "
                "Is this OK?",
                c.answer);
        }
        EXPECT_EQ(screen->leaveCardNumber(c.typed), c.left);
        EXPECT_EQ(ui().lastMessage(), c.message);
        if (c.left) {
            EXPECT_EQ(screen->values().text("tmpcctype"), c.type);
            EXPECT_EQ(screen->values().text("tmpcardnum"), c.shown);
        } else {
            // A refused number never reaches the payment: the customer's card is still in place
            // and the cursor is sent back to the entry field.
            EXPECT_EQ(screen->values().text("cardnum"), kCustomerCard);
            EXPECT_EQ(screen->takeFocus(), "txtTmpcardnum");
        }
        finish();
    }
}

TEST_P(PaymentScreenTest, CardTypeChoice) {
    // Follows one card through a refused and an accepted change of type, so the steps build on
    // each other: the American Express number entered first is what makes Visa a mismatch.
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->leaveCardNumber("378282246310005"));
    // The number decides; choosing another type asks.
    ui().expectYesNo("The card number you have entered is not correct for this type of card.",
                     false);
    EXPECT_FALSE(screen->chooseCardType("Visa"));
    // Answering no puts back the type that fits the number, both as the name in the list and as
    // the one-letter code behind it.
    EXPECT_EQ(screen->values().text("tmpcctype"), "American Express");
    EXPECT_EQ(screen->values().text("cardtype"), "A");
    ui().expectYesNo("The card number you have entered is not correct for this type of card.",
                     true);
    // Answering yes keeps the new type and gives up the number, since the two cannot both stand.
    // The entry mask changes to sixteen digits in groups of four and the cursor goes to the empty
    // field.
    EXPECT_TRUE(screen->chooseCardType("Visa"));
    EXPECT_EQ(screen->values().text("cardnum"), "");
    EXPECT_EQ(screen->values().text("tmpcardnum"), "");
    EXPECT_EQ(screen->values().text("ccmask"), "9999-9999-9999-9999");
    EXPECT_EQ(screen->takeFocus(), "txtTmpcardnum");
    // Diner's Club is refused outright, with a message and no question, even though the number
    // field is empty by now. The type chosen before, Visa, stays.
    EXPECT_FALSE(screen->chooseCardType("Diner's Club"));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kDinersRefusedText));
    EXPECT_EQ(screen->values().text("tmpcctype"), "Visa");
    finish();
}

// The screen's clock stands in March 2024, so 03/24 is the earliest expiry accepted: a card is
// good through its month, and 02/24 is one month too late. A single-digit month is filled up, 1/30
// to 01/30, and an empty entry is allowed.
TEST_P(PaymentScreenTest, ExpiryCheck) {
    struct Case {
        const char* typed;
        bool left;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"1/30", true, "01/30"},   {"03/24", true, "03/24"},  {"02/24", false, "02/24"},
        {"12/81", false, "12/81"}, {"ab/cd", false, "ab/cd"}, {"", true, "  /  "},
    };
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().clear();
        EXPECT_EQ(screen->leaveExpiry(c.typed), c.left);
        // The typed text is kept even when it is refused. The expected value is trimmed because
        // the field is read without its trailing blanks, so the empty date, blanks around a slash,
        // ends at the slash.
        EXPECT_EQ(screen->values().text("exp"), platform::rtrim(c.kept));
        EXPECT_EQ(ui().lastMessage(), c.left ? "" : "Invalid credit card expiration date.");
    }
}

TEST_P(PaymentScreenTest, ChoosingAPrimaryMethod) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    // A check clears the card and asks for the amount (cancelled: 0, an under payment).
    expectAmountEntry("Check", nullptr);
    screen->choosePrimaryMethod("Check");
    EXPECT_EQ(screen->values().text("cardnum"), "");
    EXPECT_EQ(screen->values().text("tmpcctype"), "None");
    EXPECT_FALSE(screen->control("cboTmpcctype").enabled);
    EXPECT_FALSE(screen->control("txtTmpcardnum").visible);
    // Cancelling enters 0.00 instead of keeping the 25.50 proposed at opening. Against the order
    // total that is short by the full amount, hence the warning.
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "0.00");
    EXPECT_EQ(screen->netCaption(), "Warning - Under Payment!");
    EXPECT_EQ(screen->values().text("mop"), "C");
    // None disables Save, Process and the ticks.
    screen->choosePrimaryMethod("None");
    for (const char* name : {"cmdSave", "cmdProcess", "chkProcessedchk", "chkSettlechk"}) {
        EXPECT_FALSE(screen->control(name).enabled) << name;
    }
    // The card method brings the default card back and the others back on.
    screen->choosePrimaryMethod("Credit Card");
    // Number, display form and type all return together after the check had cleared them, so
    // moving through other methods does not lose the customer's card.
    EXPECT_EQ(screen->values().text("cardnum"), kCustomerCard);
    EXPECT_EQ(screen->values().text("tmpcardnum"), "4111-1111-1111-1111");
    EXPECT_EQ(screen->values().text("tmpcctype"), "Visa");
    EXPECT_TRUE(screen->control("txtTmpcardnum").enabled);
    EXPECT_TRUE(screen->control("cmdSave").enabled);
    EXPECT_EQ(screen->takeFocus(), "txtTmpcardnum");
    // A gift certificate shows its number instead of the card; its amount as entered.
    expectAmountEntry("Gift Certificate", "20.00");
    screen->choosePrimaryMethod("Gift Certificate");
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "20.00");
    // 20.00 entered against an order of 25.50 leaves -5.50. The amount stays as entered and is not
    // raised to the total.
    EXPECT_EQ(amountOf(*screen, "paymentnet"), "-5.50");
    EXPECT_TRUE(screen->control("txtGiftcertno").visible);
    EXPECT_TRUE(screen->control("txtGiftcertno").enabled);
    EXPECT_FALSE(screen->control("cmdSelectCard").visible);
    finish();
}

TEST_P(PaymentScreenTest, AccountMethodNeedsABalanceExceptOnRefunds) {
    struct Case {
        const char* name;
        const char* type;
        const char* balance;
        bool refused;
    };
    // Zero and negative balances are both refused for a standard order. A refund adds to the
    // account instead of drawing on it, so the same zero balance lets the dialog open.
    for (const Case& c : std::vector<Case>{{"NoBalance", "S", "0.00", true},
                                           {"NegativeBalance", "S", "-5.00", true},
                                           {"RefundWithoutBalance", "R", "0.00", false}}) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        // Set before the payment opens, on the customer row that the screen works with.
        s.area("cust")->replace("balance", money(c.balance));
        addOrder(s, 1001, "25.50", {{"odr_type", text(c.type)}});
        current(s, 1001);
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        ui().clear();
        // The dialog is queued only where it should appear. The refused cases must stop at the
        // message before any dialog comes up.
        if (!c.refused) {
            expectAccountDialog("0.00", false);
        }
        screen->choosePrimaryMethod("Payment On Account");
        if (c.refused) {
            EXPECT_EQ(ui().lastMessage(), std::string(payments::kNoBalanceText));
            // The refusal is a message and does not move the list back by itself, unlike the
            // dialog closed without an amount, which returns to the card method and its number.
            EXPECT_EQ(screen->values().text("tmpmop"), "Payment On Account");
        } else {
            // The dialog answered 0 (nothing applied): back to the card.
            EXPECT_EQ(ui().lastMessage(), "");
            EXPECT_EQ(screen->values().text("tmpmop"), "Credit Card");
            EXPECT_EQ(screen->values().text("cardnum"), kCustomerCard);
        }
        finish();
        emptyCustomerTables();
    }
}

// Works through the split between two methods on one order of 25.50. Each step starts from the
// amounts the step before left behind, so their sequence matters.
TEST_P(PaymentScreenTest, SecondMethodAndItsAmount) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->control("txtPayothamt").visible);
    screen->chooseSecondMethod("Gift Certificate");
    EXPECT_TRUE(screen->control("txtPayothamt").visible);
    EXPECT_TRUE(screen->control("txtGiftcertn1").enabled);
    // With yes the primary amount takes up the rest: 25.50 - 10.00 = 15.50. The collected sum is
    // back at 25.50, and the card is charged only its own part, 15.50.
    ui().expectYesNo(std::string(payments::kAdjustPrimaryQuestion), true);
    EXPECT_TRUE(screen->setSecondAmount(amount("10.00")));
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "15.50");
    EXPECT_EQ(amountOf(*screen, "collected"), "25.50");
    EXPECT_EQ(amountOf(*screen, "cctotalchg"), "15.50");
    // With no the primary amount stays at 15.50 while the second drops to 5.00. Together that is
    // 20.50, which is 5.00 short of the order and brings up the warning.
    ui().expectYesNo(std::string(payments::kAdjustPrimaryQuestion), false);
    EXPECT_TRUE(screen->setSecondAmount(amount("5.00")));
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "15.50");
    EXPECT_EQ(screen->netCaption(), "Warning - Under Payment!");
    // Amounts beyond the picture are refused.
    EXPECT_FALSE(screen->setPrimaryAmount(amount("100000.00")));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kAmountTooLargeText));
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "15.50");
    // Giving up the second method also zeroes its amount and hides its fields, so no amount is
    // left counting without a method. Taking the order total then covers the whole 25.50 with the
    // primary method.
    screen->chooseSecondMethod("None");
    EXPECT_EQ(amountOf(*screen, "payothamt"), "0.00");
    EXPECT_FALSE(screen->control("lblPayothamt").visible);
    screen->useOrderTotal();
    EXPECT_EQ(amountOf(*screen, "prime_amt"), "25.50");
    EXPECT_FALSE(screen->netShown());
    // F5 takes the cursor to the method list and opens it.
    EXPECT_TRUE(screen->pressKey("F5"));
    EXPECT_EQ(screen->takeFocus(), "cboTmpmop");
    EXPECT_TRUE(screen->takeDropPrimaryList());
    finish();
}

TEST_P(PaymentScreenTest, SecondAccountPaymentProposesTheRestCappedAtTheBalance) {
    struct Case {
        const char* balance;
        const char* suggested;
        bool adjustAsked;
        std::string primary;
    };
    // With 5.00 on the primary method, 20.50 is left. A balance of 50.00 covers that, the payment
    // is even and nothing is asked. A balance of 10.00 caps the proposal at 10.00, and since 5.00
    // + 10.00 falls short, the adjust question follows and yes raises the primary amount to 15.50.
    for (const Case& c :
         std::vector<Case>{{"50.00", "20.50", false, "5.00"}, {"10.00", "10.00", true, "15.50"}}) {
        SCOPED_TRACE(c.balance);
        core::Session& s = start();
        s.area("cust")->replace("balance", money(c.balance));
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        // Lowered first, because the primary amount opens at the full 25.50 and would leave no
        // rest to propose.
        EXPECT_TRUE(screen->setPrimaryAmount(amount("5.00")));
        expectAccountDialog(c.suggested, true);
        if (c.adjustAsked) {
            ui().expectYesNo(std::string(payments::kAdjustPrimaryQuestion), true);
        }
        screen->chooseSecondMethod("Payment On Account");
        EXPECT_EQ(amountOf(*screen, "payothamt"), c.suggested);
        EXPECT_EQ(amountOf(*screen, "prime_amt"), c.primary);
        EXPECT_EQ(screen->values().text("payothmop"), "T");
        finish();
        emptyCustomerTables();
    }
}

// --- ticks, buttons and modes ---------------------------------------------------------------

TEST_P(PaymentScreenTest, ProcessedTickWithAndWithoutChkSettle) {
    // The setting decides whether ticking Processed also ticks Settled with the same date. Without
    // it the settled tick and date stay empty.
    for (bool chkSettle : {true, false}) {
        SCOPED_TRACE(chkSettle);
        core::Session& s = start();
        switches(s, {{"chk_settle", Value(chkSettle)}});
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        expectAmountEntry("Money Order", "25.50");
        screen->choosePrimaryMethod("Money Order");
        screen->setProcessedTick(true);
        EXPECT_TRUE(screen->values().flag("processedchk"));
        EXPECT_EQ(screen->dateText("payprocdt"), "03/05/2024");
        EXPECT_EQ(screen->values().flag("settlechk"), chkSettle);
        EXPECT_EQ(screen->dateText("paysettldt"), chkSettle ? "03/05/2024" : "");
        // A processed payment must not change its method or amount any more, so both are locked
        // while the tick is on.
        EXPECT_FALSE(screen->control("cboTmpmop").enabled);
        EXPECT_FALSE(screen->control("txtPrime_amt").enabled);
        // Not a supervisor: the dates and the chargeback stay shut, also after unlocking.
        EXPECT_FALSE(screen->control("txtPayprocdt").enabled);
        // Taking the tick off undoes all of it: the processed date is emptied, a settled tick that
        // came along goes too, and the method can be chosen again.
        screen->setProcessedTick(false);
        EXPECT_EQ(screen->dateText("payprocdt"), "");
        EXPECT_TRUE(screen->control("cboTmpmop").enabled);
        EXPECT_FALSE(screen->control("txtPayprocdt").enabled);
        EXPECT_FALSE(screen->control("txtPaysettldt").enabled);
        EXPECT_FALSE(screen->control("chkChargeback").enabled);
        EXPECT_FALSE(screen->values().flag("settlechk"));
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, TicksRefusedWithoutAMethodAndChargebackRules) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->control("chkChargeback").visible);
    screen->choosePrimaryMethod("None");
    // A refused tick has to come back off, so the flag is checked along with the message, and the
    // cursor is sent to the method list where the missing choice is made.
    screen->setProcessedTick(true);
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kNoMethodProcessedText));
    EXPECT_FALSE(screen->values().flag("processedchk"));
    EXPECT_EQ(screen->takeFocus(), "cboTmpmop");
    screen->setSettledTick(true);
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kNoMethodSettledText));
    // The order here is a standard one. Chargebacks belong to refunds, which is also why the box
    // was hidden at opening.
    screen->setChargebackTick(true);
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kChargebackRefundOnlyText));
    EXPECT_FALSE(screen->values().flag("chargeback"));
    finish();

    // The second half needs a refund, where the box is visible and the remaining rule is about the
    // method.
    addOrder(s, 2011001, "-25.50", {{"odr_type", text("R")}});
    current(s, 2011001);
    screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->control("chkChargeback").visible);
    expectAmountEntry("Check", nullptr);
    screen->choosePrimaryMethod("Check");
    ui().clear();
    screen->setChargebackTick(true);
    // The whole list is compared, so both texts must appear, in this order, and nothing else. The
    // clear before the tick removes what the steps above had shown.
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              (std::vector<std::string>{std::string(payments::kChargebackCardOnlyText),
                                        std::string(payments::kChargebackNumberText)}));
    screen->choosePrimaryMethod("Credit Card");
    // On a card refund the chargeback counts as processed and settled at once, so both ticks and
    // the settlement date are set with it. Taking it off clears them again.
    screen->setChargebackTick(true);
    EXPECT_TRUE(screen->values().flag("chargeback"));
    EXPECT_TRUE(screen->values().flag("processedchk"));
    EXPECT_TRUE(screen->values().flag("settlechk"));
    EXPECT_EQ(screen->dateText("paysettldt"), "03/05/2024");
    screen->setChargebackTick(false);
    EXPECT_FALSE(screen->values().flag("settlechk"));
    EXPECT_EQ(screen->dateText("payprocdt"), "");
    finish();
}

TEST_P(PaymentScreenTest, FundsRulesOfProcessSaveAndTheirKeys) {
    struct Case {
        const char* name;
        // The lowest net that is let through unasked, zero or negative. It goes into the
        // configuration before the screen opens.
        const char* floor;
        const char* primary;
    };
    // Against 25.50, a payment of 25.49 has a net of -0.01, below a floor of 0.00. A payment of
    // 15.50 has a net of -10.00, below a floor of -5.00. Process refuses both, but Save raises its
    // own question only where the floor is not zero.
    for (const Case& c : std::vector<Case>{{"FloorZeroOneCentShort", "0.00", "25.49"},
                                           {"FloorMinusFiveTenShort", "-5.00", "15.50"}}) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        datacfg(s, {{"pymt_umax", money(c.floor)}});
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->setPrimaryAmount(amount(c.primary)));
        ui().clear();
        screen->processButton();
        EXPECT_EQ(ui().lastMessage(), std::string(payments::kNotEnoughFundsText));
        if (std::string(c.floor) == "0.00") {
            // Save asks nothing of the funds: straight to the commit question.
            ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), false);
            screen->saveButton();
        } else {
            ui().expectYesNo(std::string(payments::kUnderFundedSaveQuestion), false);
            screen->saveButton();
            ASSERT_FALSE(ui().shown().empty());
            // Answering no ends in a notice that closes by itself after four seconds, not in a
            // message box, so it is looked up among everything shown.
            EXPECT_EQ(ui().shown().back().kind, platform::ShownKind::TimedNotice);
            EXPECT_EQ(ui().shown().back().text, " Save canceled. ");
            EXPECT_EQ(ui().noticeTimes().back(), std::chrono::milliseconds(4000));
            // F10 saves without the question.
            ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), false);
            EXPECT_TRUE(screen->pressKey("F10"));
        }
        // F11 goes to the processing procedure and its own question.
        ui().expectYesNo("There is not enough funds on this payment. It is under by: $", false);
        EXPECT_TRUE(screen->pressKey("F11"));
        EXPECT_FALSE(screen->closed());
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, RightsAndSettlementLockTheScreen) {
    core::Session& s = start();
    // The missing card right applies to both screens of this test. The first also has a settled
    // payment; the second opens a new one, so what is locked there comes from the right alone.
    login(s, {{"ccprocsok", Value(false)}});
    add(s, "payments",
        {{"paynum", whole(74)},
         {"paymop", text("R")},
         {"paycctype", text("V")},
         {"payccexp", text("12/27")},
         {"prime_amt", money("25.00")},
         {"icvsettled", Value(true)},
         {"payvalidcc", Value(true)}},
        kCustomerCard);
    addOrder(s, 1001, "25.00",
             {{"paynum", whole(74)}, {"processed", Value(true)}, {"settled", Value(true)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "EDIT");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowCaption(), "Order Payment - Settled with IC Verify");
    for (const char* name : {"chkProcessedchk", "chkSettlechk", "txtPayprocdt", "txtPaysettldt",
                             "chkChargeback", "txtApproval", "cboTmpmop", "txtTmpcardnum"}) {
        EXPECT_FALSE(screen->control(name).enabled) << name;
    }
    // Neither the settlement nor the missing right switches Process off on the screen.
    EXPECT_TRUE(screen->control("cmdProcess").enabled);
    finish();

    // Without the card right the Processed tick is off while Process stays on.
    addOrder(s, 1002, "25.00");
    current(s, 1002);
    screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->control("chkProcessedchk").enabled);
    EXPECT_TRUE(screen->control("cmdProcess").enabled);
    finish();
}

TEST_P(PaymentScreenTest, ViewOnlyOpeningDisablesEntriesKeysAndMenu) {
    core::Session& s = start();
    // Makes the user a supervisor, so missing rights cannot explain the locked fields below. The
    // view-only variable is then the only cause left.
    s.login.g_is_supervisor = true;
    s.setMemvar("glvieworder", Value(true));
    add(s, "payments", {{"paynum", whole(75)}, {"paymop", text("C")}, {"payapprov", text("123")}});
    addOrder(s, 1001, "25.00", {{"paynum", whole(75)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "EDIT");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->viewOnly());
    EXPECT_FALSE(screen->menuUp());
    // The command that would close the screen is refused as well, and the screen stays open.
    EXPECT_FALSE(screen->menu().choose("File", 2));
    EXPECT_FALSE(screen->closed());
    for (const char* name :
         {"cmdSave", "cmdProcess", "txtApproval", "cboTmpmop", "txtPaysettlap", "txtCollected"}) {
        EXPECT_FALSE(screen->control(name).enabled) << name;
    }
    // The keys report that they were handled although nothing happens. No answers are queued for
    // them or for the two buttons, since in this mode they should not get as far as a question.
    EXPECT_TRUE(screen->pressKey("F10"));
    EXPECT_TRUE(screen->pressKey("F11"));
    screen->saveButton();
    screen->processButton();
    EXPECT_FALSE(screen->closed());
    finish();
    // Turned off again so that the session does not stay in view-only mode after this test.
    s.setMemvar("glvieworder", Value(false));
}

TEST_P(PaymentScreenTest, HotKeysAreSetAsideAndPutBack) {
    core::Session& s = start(53);
    int before = 0;
    // Two keys bound before the opening take different paths: F8 is put aside while the screen is
    // open, ALT+F7 keeps working through it.
    ASSERT_TRUE(s.keys.bind("ALT+F7", [&before] { ++before; }));
    ASSERT_TRUE(s.keys.bind("F8", [] {}));
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(s.keys.isBound("F8"));
    EXPECT_TRUE(s.keys.trigger("ALT+F7"));
    EXPECT_EQ(before, 1);
    // Client 53, not a supervisor: no Process, no Select Card, no F11.
    EXPECT_FALSE(s.keys.isBound("F11"));
    EXPECT_FALSE(screen->control("cmdProcess").visible);
    EXPECT_FALSE(screen->control("cmdSelectCard").visible);
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
    screen->cancelButton();
    EXPECT_TRUE(screen->closed());
    // Closing must leave the keys as they were found: F8 is bound again, F11 is not left behind,
    // and the order list table is closed.
    EXPECT_TRUE(s.keys.isBound("F8"));
    EXPECT_FALSE(s.keys.isBound("F11"));
    EXPECT_EQ(s.area(payments::kPaymentOrdersTable), nullptr);
    finish();
}

// What closing does to the order once a card was declined. Normally the user is asked whether to
// hold it. A settled payment skips the question, and client 64 gets a hold with an end date
// instead of a question and a pending mark.
TEST_P(PaymentScreenTest, ClosingAfterADeclinedCard) {
    struct Case {
        const char* name;
        int client;
        bool settled;
        bool asked;
        bool answer;
        bool pending;
        bool dated;
    };
    const std::vector<Case> cases = {
        {"AskedAndHeld", 0, false, true, true, true, false},
        {"AskedAndLeft", 0, false, true, false, false, false},
        {"SettledAsksNothing", 0, true, false, false, false, false},
        {"Client64HoldsByDate", 64, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start(c.client);
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        // Sets the declined mark by hand, so the closing can be tested without running a card
        // through any processing.
        screen->values().set("vl_declined_cc", Value(true));
        screen->values().set("settlechk", Value(c.settled));
        // The answers are queued in the order the questions come up: first whether to lose the
        // changes, then whether to hold the order.
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
        if (c.asked) {
            ui().expectYesNo(std::string(payments::kDeclinedHoldQuestion), c.answer);
        }
        screen->cancelButton();
        EXPECT_TRUE(screen->closed());
        EXPECT_EQ(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "pending")), c.pending);
        const Value until = stored(s, "orders", "ordernum", 1001, "holduntil");
        // An unset date can come back as a date value that is empty, so both conditions are needed
        // to tell a real hold date from none.
        EXPECT_EQ(until.isDate() && !until.date().isEmpty(), c.dated);
        if (c.dated) {
            // Five days after the day on which the screen's clock stands.
            EXPECT_EQ(until.date(), platform::Date(2024, 3, 10));
        }
        EXPECT_EQ(
            platform::rtrim(platform::textOf(stored(s, "orders", "ordernum", 1001, "holdreason"))),
            c.pending || c.dated ? "Credit card was declined by ICVERIFY." : "");
        finish();
        emptyCustomerTables();
    }
}

// --- Save, Cancel and Process ---------------------------------------------------------------

TEST_P(PaymentScreenTest, SaveRefusals) {
    core::Session& s = start();
    // A stored payment without a method opens as None with Save still enabled, unlike None chosen
    // by hand, which disables it. The refusal therefore has to come from Save itself.
    add(s, "payments", {{"paynum", whole(76)}, {"paymop", text("")}});
    addOrder(s, 1001, "25.00", {{"paynum", whole(76)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "EDIT");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->values().text("tmpmop"), "None");
    EXPECT_TRUE(screen->control("cmdSave").enabled);
    screen->saveButton();
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kSelectPaymentTypeText));
    EXPECT_FALSE(screen->closed());
    expectAmountEntry("Check", "25.00");
    screen->choosePrimaryMethod("Check");
    // The commit question answered no and the lose-changes question answered no both leave the
    // screen open, so neither way out acts without consent.
    ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), false);
    screen->f10();
    EXPECT_FALSE(screen->closed());
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), false);
    screen->cancelButton();
    EXPECT_FALSE(screen->closed());
    finish();
}

TEST_P(PaymentScreenTest, SavedCheckPaymentsAndTheirHolds) {
    struct Case {
        const char* name;
        const char* type;
        bool pendChecks;
        const char* floor;
        const char* paid;
        std::string reason;  // of the hold placed, "" for none
    };
    // Two causes of a hold, kept apart: the check setting with full funds, and a shortage with the
    // setting off. The zero-value type is exempt from the check hold even with the setting on. The
    // last case pays 15.50 on 25.50, a net of -10.00 against a floor of -5.00.
    const std::vector<Case> cases = {
        {"NewCheckHeld", "S", true, "0.00", "25.50", "Order placed by check"},
        {"ChecksNotHeldWithoutTheSetting", "S", false, "0.00", "25.50", ""},
        {"ZeroValueOrderNotHeld", "Z", true, "0.00", "25.50", ""},
        {"UnderFundedHeld", "S", false, "-5.00", "15.50", "Payment is under funded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        datacfg(s, {{"pend_chks", Value(c.pendChecks)}, {"pymt_umax", money(c.floor)}});
        addOrder(s, 1001, "25.50", {{"odr_type", text(c.type)}});
        current(s, 1001);
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        expectAmountEntry("Check", c.paid);
        screen->choosePrimaryMethod("Check");
        // Only the case with a negative floor is under funded, and there the question about the
        // shortage comes before the commit question.
        if (std::string(c.floor) != "0.00") {
            ui().expectYesNo(std::string(payments::kUnderFundedSaveQuestion), true);
        }
        ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), true);
        screen->saveButton();
        EXPECT_TRUE(screen->closed());
        // The payment number is assigned by the save, so it is read back from the stored order and
        // then used to find the payment row.
        const int64_t paynum = platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum"));
        EXPECT_GT(paynum, 0);
        EXPECT_EQ(
            platform::rtrim(platform::textOf(stored(s, "payments", "paynum", paynum, "paymop"))),
            "C");
        EXPECT_EQ(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "pending")),
                  !c.reason.empty());
        EXPECT_EQ(
            platform::rtrim(platform::textOf(stored(s, "orders", "ordernum", 1001, "holdreason"))),
            c.reason);
        // The order in memory must agree with the stored row; otherwise the order screen would go
        // on working with an order that does not look held.
        EXPECT_EQ(m_order->flag("pending"), !c.reason.empty());
        // "CHECK ORDER" as the order's holdcode, C(9), keeps it.
        EXPECT_EQ(m_order->text("holdcode"),
                  c.reason == "Order placed by check" ? "CHECK ORD" : "");
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, ProcessingACheckPaymentSavesWhateverTheAnswer) {
    // The answer decides only whether the order and the payment are marked processed. The payment
    // is saved and the screen closes in both rounds.
    for (bool mark : {true, false}) {
        SCOPED_TRACE(mark);
        core::Session& s = start();
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        expectAmountEntry("Check", nullptr);
        screen->choosePrimaryMethod("Check");
        // The cancelled entry left 0.00, and Process would stop at its funds check. Setting the
        // full amount first gets past it to the question.
        EXPECT_TRUE(screen->setPrimaryAmount(amount("25.50")));
        ui().expectYesNo(std::string(payments::kMarkProcessedQuestion), mark);
        screen->processButton();
        EXPECT_TRUE(screen->closed());
        const int64_t paynum = platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum"));
        EXPECT_GT(paynum, 0);
        EXPECT_EQ(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "processed")), mark);
        const Value processed = stored(s, "payments", "paynum", paynum, "payprocdt");
        EXPECT_EQ(processed.isDate() && !processed.date().isEmpty(), mark);
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, CardProcessingConfirmsSavesAndChoosesTheProcessor) {
    struct Case {
        const char* name;
        const char* processor;
        bool pcCharge;
    };
    // Only the one name, in any case, selects the other processor. An empty setting and other
    // names end up at the same program.
    for (const Case& c : std::vector<Case>{{"EmptyGoesToICVerify", "", false},
                                           {"PcChargeInAnyCase", "pc charge", true},
                                           {"OtherNamesGoToICVerify", "ICVerify", false}}) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        datacfg(s, {{"ccprocess", text(c.processor)}});
        PaymentScreen* screen = newPayment(s);
        ASSERT_NE(screen, nullptr);
        // Cancel in the confirmation: nothing is saved.
        screens().expectForm<payments::CardConfirmation>(
            [](payments::CardConfirmation& dialog) { dialog.cancel(); });
        // Cancelling must leave the order without a payment number and the screen open, so the
        // same screen can be processed again right after.
        screen->processButton();
        EXPECT_EQ(platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum")), 0);
        EXPECT_FALSE(screen->closed());
        // Confirmed: the payment is saved with its number before the card software is asked.
        screens().expectForm<payments::CardConfirmation>(
            [](payments::CardConfirmation& dialog) { dialog.process(); });
        ui().clear();
        screen->processButton();
        EXPECT_GT(platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum")), 0);
        // The saved payment now counts as a stored one, so the screen has moved from adding to
        // editing even though the card step itself did not go through.
        EXPECT_EQ(screen->values().text("aemode"), "EDIT");
        // Neither card program is set up here: each refuses in its own words.
        EXPECT_EQ(ui().lastMessage().starts_with("ICVERIFY not configured properly"), !c.pcCharge)
            << ::testing::PrintToString(ui().shown());
        EXPECT_EQ(ui().lastMessage() == " Aborting the payment processing. ", c.pcCharge)
            << ::testing::PrintToString(ui().shown());
        finish();
        emptyCustomerTables();
    }
}

TEST_P(PaymentScreenTest, HistoryAndOverpaymentStatementButtons) {
    core::Session& s = start();
    add(s, "payments",
        {{"paynum", whole(91)},
         {"paymop", text("C")},
         {"prime_amt", money("40.00")},
         {"icvstatus", text("IC Verify authorized on 03/01/2024 At 10:00:00 AM by User: JOE")}});
    // Dated earlier than the current order, so it comes first on the list. This lets the test tell
    // the list's first row from the current order.
    addOrder(s, 1002, "10.00", {{"paynum", whole(91)}, {"odr_date", day(2024, 2, 1)}});
    addOrder(s, 1001, "25.00", {{"paynum", whole(91)}});
    current(s, 1001);
    PaymentScreen* screen = open(s, "EDIT");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->control("cmdIcvStatus").enabled);
    std::string history;
    // The callback copies the text and closes the viewer, since icVerifyStatus() shows it and the
    // comparison comes after.
    screens().expectForm<payments::ProcessingHistory>([&](payments::ProcessingHistory& viewer) {
        history = viewer.stored();
        viewer.exit();
    });
    screen->icVerifyStatus();
    EXPECT_EQ(history, "IC Verify authorized on 03/01/2024 At 10:00:00 AM by User: JOE");
    // The statement: saved first, then over the first row of the order list.
    int64_t shownOrder = 0;
    screens().expectForm<payments::RefundStatement>([&](payments::RefundStatement& statement) {
        shownOrder = platform::integerOf(payments::paymentOrders(s).get("ordernum"));
        statement.exit();
    });
    screen->overpaymentStatement();
    // The statement starts on 1002, the first row, although 1001 is the current order.
    EXPECT_EQ(shownOrder, 1002);
    // Evidence of the save before the statement: the method code has been written to an order that
    // was added without one and is not the current order.
    EXPECT_EQ(platform::rtrim(platform::textOf(stored(s, "orders", "ordernum", 1002, "mop"))), "C");
    EXPECT_FALSE(screen->closed());
    finish();

    // A new payment and a refund order have no statement.
    addOrder(s, 2011001, "-5.00", {{"odr_type", text("R")}});
    current(s, 2011001);
    screen = open(s, "ADD");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->control("cmdOverpayment").enabled);
    EXPECT_FALSE(screen->control("cmdIcvStatus").enabled);
    // No form is queued for this call; it is expected to open nothing.
    screen->overpaymentStatement();
    finish();
}

TEST_P(PaymentScreenTest, ProcessRefusals) {
    // Each case breaks one condition of the processing. The question about the amount comes before
    // the privilege check and before the check for a zero charge, so those two cases carry an
    // answer as well as a final text.
    struct Case {
        const char* name;
        bool pending;
        bool archived;
        int privilege;
        std::string cardnum;
        std::string exp;
        const char* primary;
        std::string message;
        bool asked;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"Pending", true, false, 9, kCustomerCard, "12/27", "25.50",
         std::string(payments::kPendingOrderText), false, false},
        {"Archived", false, true, 9, kCustomerCard, "12/27", "25.50", "", false, true},
        {"PrivilegeFourAfterTheQuestion", false, false, 4, kCustomerCard, "12/27", "30.00",
         "You do not have sufficient privilege to enter this function.", true, false},
        {"NoCardNumber", false, false, 9, "", "12/27", "25.50",
         std::string(payments::kNoCardNumberText), false, false},
        {"NoExpiry", false, false, 9, kCustomerCard, "  /  ", "25.50",
         std::string(payments::kNoCardExpiryText), false, false},
        {"NothingToCharge", false, false, 9, kCustomerCard, "12/27", "0.00",
         std::string(payments::kZeroTotalText), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        s.login.privlevel = c.privilege;
        addOrder(s, 1001, "25.50");
        current(s, 1001, c.archived);
        // Set only on the order in memory, after it became the current one, which is enough for
        // the refusal.
        m_order->set("pending", Value(c.pending));
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        // Written straight into the values, because the entry fields would run their own checks
        // and the cases need an empty number and an empty expiry as they are.
        screen->values().set("cardnum", Value(c.cardnum));
        screen->values().set("exp", Value(c.exp));
        EXPECT_TRUE(screen->setPrimaryAmount(amount(c.primary)));
        ui().clear();
        if (c.asked) {
            // The amounts follow from the 25.50 order: paying 0.00 is under by 25.50, paying 30.00
            // is over by 4.50.
            ui().expectYesNo(std::string(c.primary) == "0.00"
                                 ? "There is not enough funds on this payment. It is under by: "
                                   "$25.50 Mark authorized anyway? "
                                 : "There is an overage on this payment record by: $4.50 Mark "
                                   "authorized anyway? ",
                             true);
        }
        // Called directly, without the button and its funds check, so that the short and the
        // overpaid cases reach the procedure's own question.
        const int result = payments::ProcessPayments(*screen);
        if (c.archived) {
            ASSERT_FALSE(ui().shown().empty());
            EXPECT_EQ(ui().shown().back().text, " Archived order, cannot process! ");
            EXPECT_EQ(ui().noticeTimes().back(), std::chrono::milliseconds(5000));
        } else {
            EXPECT_EQ(ui().lastMessage(), c.message);
        }
        // Only the archived order closes the screen; it also reports through a timed notice
        // instead of a message. The other refusals leave the screen open for correction.
        EXPECT_EQ(screen->values().exitForm, c.closes);
        // The pending order and the low privilege return -1. The rest return 0 although nothing
        // was processed, so 0 alone does not mean success; the flag below shows that.
        EXPECT_EQ(result, c.pending || c.privilege < 5 ? -1 : 0);
        EXPECT_FALSE(screen->values().flag("processedchk"));
        finish();
        emptyCustomerTables();
    }
}

// The hold goes by payment number, but not to every order with it: type E and status D are passed
// over, and 1004 belongs to another payment.
TEST_P(PaymentScreenTest, OrdersOfThePaymentAreHeldByItsNumber) {
    core::Session& s = start();
    addOrder(s, 1001, "25.00", {{"paynum", whole(80)}, {"odrstatus", text("Keyed")}});
    addOrder(s, 1002, "10.00", {{"paynum", whole(80)}, {"odr_type", text("E")}});
    addOrder(s, 1003, "10.00", {{"paynum", whole(80)}, {"odr_status", text("D")}});
    addOrder(s, 1004, "10.00", {{"paynum", whole(81)}});
    current(s, 1001);
    // Works on bare values without a screen, since the procedure needs only the session, the order
    // and the payment number.
    payments::PaymentValues values(s, *m_order);
    values.set("paynum", whole(80));
    EXPECT_EQ(payments::Place_Orders_On_hold(values, payments::kCheckOrderReason), 0);
    EXPECT_TRUE(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "pending")));
    // The hold is added to the status text on a new line, with the reason, four blanks and the
    // date and time. What was there before, "Keyed", is kept.
    EXPECT_EQ(platform::textOf(stored(s, "orders", "ordernum", 1001, "odrstatus")),
              "Keyed\rOrder placed by check    03/05/2024 02:07:09 PM");
    EXPECT_EQ(
        platform::rtrim(platform::textOf(stored(s, "orders", "ordernum", 1001, "holdreason"))),
        "Order placed by check");
    for (int64_t untouched : {1002, 1003, 1004}) {
        EXPECT_FALSE(platform::logicalOf(stored(s, "orders", "ordernum", untouched, "pending")))
            << untouched;
    }
    // The hold is also carried into the work table the order screen uses. Counting all marked rows
    // proves that 1001 is held there and none of the others.
    platform::Table& work = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
    int held = 0;
    for (work.goTop(); !work.eof(); work.skip()) {
        held += platform::logicalOf(work.get("pending")) ? 1 : 0;
        if (platform::integerOf(work.get("ordernum")) == 1001) {
            EXPECT_TRUE(platform::logicalOf(work.get("pending")));
        }
    }
    EXPECT_EQ(held, 1);
}

// --- the menu bar and the module ------------------------------------------------------------

TEST_P(PaymentScreenTest, MenuBarPadsAndCommands) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    payments::PaymentMenu& menu = screen->menu();
    std::vector<std::string> pads;
    for (const payments::PaymentMenuPad& pad : menu.pads()) {
        pads.push_back(pad.caption);
    }
    EXPECT_EQ(pads, (std::vector<std::string>{"File", "Edit", "Process", "Help"}));
    EXPECT_TRUE(screen->menuUp());
    EXPECT_TRUE(menu.padAvailable("Process"));
    // Availability is worked out when asked, not when the menu is built: changing the order while
    // the screen is open closes the pad at once and refuses its command.
    m_order->set("pending", Value(true));
    EXPECT_FALSE(menu.padAvailable("Process"));
    EXPECT_FALSE(menu.choose("Process", 1));
    for (const char* pad : {"File", "Edit", "Help"}) {
        EXPECT_TRUE(menu.padAvailable(pad)) << pad;
    }
    m_order->set("pending", Value(false));
    // Process Payments skips the button's funds check; Save Changes its question.
    EXPECT_TRUE(screen->setPrimaryAmount(amount("20.00")));
    // 20.00 on an order of 25.50 is short by 5.50. The expected text is a piece from the middle of
    // the question, and answering no leaves the screen open for the commands that follow.
    ui().expectYesNo("It is under by: $5.50", false);
    EXPECT_TRUE(menu.choose("Process", 1));
    ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), false);
    EXPECT_TRUE(menu.choose("File", 1));
    EXPECT_FALSE(menu.choose("Edit", 1));  // the view's editing command
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
    EXPECT_TRUE(menu.choose("File", 2));
    EXPECT_TRUE(screen->closed());
    EXPECT_FALSE(screen->menuUp());
    finish();
}

TEST_P(PaymentScreenTest, TheModuleNeedsAnOpenOrderScreen) {
    core::Session& s = start();
    payments::registerPaymentsModules(s.modules);
    // The module call itself reports true even though no payment screen opens; the message is what
    // tells the user why.
    EXPECT_TRUE(s.modules.run(s, "payment", {Value("ADD"), Value("S")}));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kNoOrderScreenText));
    finish();
}

TEST_P(PaymentScreenTest, TheModuleOpensOverTheOrderScreensOrder) {
    core::Session& s = start();
    payments::registerPaymentsModules(s.modules);
    addOrder(s, 1001, "25.50");
    current(s, 1001);
    // The module finds its order through this open order screen, so the screen must exist before
    // the call and outlive it.
    order_entry::OrderScreen orderScreen(s, "EDIT", 'S', -1, 0, 'O');
    // Fills the order screen with the fixture's order; the 25.50 expected at the end comes from
    // there.
    orderScreen.order().readFrom(m_order->vars);
    std::string shownTotal;
    screens().expectForm<PaymentScreen>([&](PaymentScreen& screen) {
        // Compares addresses: the payment screen must work on the order screen's own order, so
        // that a change such as a hold is seen there without copying back.
        EXPECT_EQ(&screen.values().order(), &orderScreen.order());
        EXPECT_EQ(screen.values().text("aemode"), "ADD");
        // Taken while the screen is open, because it is gone by the time the module call returns.
        shownTotal = screen.amountText("pymttotal");
        screen.activate();
        EXPECT_TRUE(screen.menuUp());
    });
    EXPECT_TRUE(s.modules.run(s, "payment", {Value("ADD"), Value("S")}));
    EXPECT_EQ(shownTotal, "25.50");
    // The screen left by its host: the order list is gone and the keys are back.
    EXPECT_EQ(s.area(payments::kPaymentOrdersTable), nullptr);
    EXPECT_FALSE(s.keys.isBound("F11"));
    finish();
}

// Parameterized tests do not run until their suite is given its parameters. This line does that
// for every test above, so it has to stay in the file.
QUORVANE_INSTANTIATE_ENGINES(PaymentScreenTest);

}  // namespace
}  // namespace quorvane::testing
