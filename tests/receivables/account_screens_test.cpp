/*
 * Tests the grid of one customer's account movements and the entry screen that posts credits and
 * debits to it, through the screen classes and without widgets. The grid opens the entry screen
 * for a new payment and rereads its rows and balance when that closes. Questions and forms are
 * answered from expectations, which must be queued before the call that raises them. Posted rows
 * are checked in the payment_on_account table and against the customer's balance, which starts at
 * 100.00.
 */
#include "receivables/account_transactions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "customers/customer_card.h"
#include "platform/store/table.h"
#include "receivables/account_fixture.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;
using testing::money;

constexpr const char* kVisa = "4111111111111111";

class AccountScreensTest : public testing::AccountTest {
public:
    // Every test starts with login AB holding the payment right. A test that needs it withheld
    // calls setLogin(false) before it builds a grid.
    void SetUp() override {
        AccountTest::SetUp();
        addLogin("AB", "secret");
        setLogin(true);
    }
    void setLogin(bool actpayment) {
        // Writes the flag to every login row, not just to AB's.
        auto t = store().installation().open(*m_registry.find("logins"), "logins_set");
        for (t->goTop(); !t->eof(); t->skip()) {
            t->replace("actpayment", Value(actpayment));
        }
    }
    // Opens logins in the session before a screen is built on it. It can be called repeatedly in
    // one test, as entryScreen() does.
    core::Session& begin() {
        core::Session& s = session();
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        return s;
    }
    void addRow(const testing::AccountFields& fields) { add("payment_on_account", fields); }
    /// Gives customer 55 a default Visa card, through the vault.
    void giveDefaultCard() {
        core::Session& s = begin();
        core::ApartTable cust = core::dataSetApart(s, "cust", "_card", "custnum");
        // A failed ASSERT leaves only this helper and not the calling test, which would then go on
        // without a default card.
        ASSERT_TRUE(cust->seek(Value(55), platform::SeekMode::Exact));
        ASSERT_TRUE(customers::storeCustomerCard(s, *cust, kVisa));
        // The number goes through storeCustomerCard; the type and expiry are plain fields, written
        // directly on the row that the seek found.
        cust->replace({{"cardtype", Value("V")}, {"exp", Value("12/29")}});
    }
    // The payment methods and card types are loaded first, because the screen takes both lists
    // when it is constructed.
    AccountEntryScreen entryScreen() {
        auto [methods, cards] = accountEntryLists(begin());
        return AccountEntryScreen(begin(), 55, methods, cards);
    }
};

TEST_P(AccountScreensTest, TheGridShowsTheCustomersRowsInEntryOrderWithTheirColours) {
    // Entered first but dated a day after row 3, so sorting by date would swap the two.
    addRow({{"transnum", Value(1)},
            {"custnum", Value(55)},
            {"transdate", Value(Date(2024, 1, 2))},
            {"transtype", Value("CREDIT")},
            {"amount", Value(money("50.00"))},
            {"source", Value("C")},
            {"sales_id", Value("AB")},
            {"checknum", Value("1001")}});
    // Belongs to customer 56 and must not appear in the grid of 55.
    addRow({{"transnum", Value(2)},
            {"custnum", Value(56)},
            {"transtype", Value("DEBIT")},
            {"amount", Value(money("9.00"))}});
    // For source R the reference is the masked card number, so the check number given here must
    // not show.
    addRow({{"transnum", Value(3)},
            {"custnum", Value(55)},
            {"transdate", Value(Date(2024, 1, 1))},
            {"transtype", Value("DEBIT")},
            {"amount", Value(money("20.00"))},
            {"source", Value("R")},
            {"sales_id", Value("CD")},
            {"checknum", Value("ignored")},
            {"p_cardnum", Value("************1111")}});
    // Source Q has no display name. The source column stays empty, while the check number still
    // serves as the reference.
    addRow({{"transnum", Value(4)},
            {"custnum", Value(55)},
            {"transtype", Value("CREDIT")},
            {"amount", Value(money("1.00"))},
            {"source", Value("Q")},
            {"checknum", Value("x")}});
    // The balance passed in agrees with the three rows: 50.00 - 20.00 + 1.00 = 31.00.
    AccountGridScreen grid(begin(), 55, money("31.00"));
    ASSERT_EQ(grid.rows().size(), 3u);
    struct Shown {
        const char* type;
        const char* amount;
        const char* by;
        const char* source;
        const char* reference;
        GridColor color;
    };
    const Shown expected[] = {
        {"CREDIT", "50.00", "AB", "Check", "1001", kOtherRowColor},
        {"DEBIT", "20.00", "CD", "Credit Card", "************1111", kDebitRowColor},
        {"CREDIT", "1.00", "", "", "x", kOtherRowColor},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AccountGridRow& row = grid.rows()[i];
        EXPECT_EQ(row.transtype, expected[i].type);
        EXPECT_EQ(row.amount, money(expected[i].amount));
        EXPECT_EQ(row.enteredBy, expected[i].by);
        EXPECT_EQ(row.source, expected[i].source);
        EXPECT_EQ(row.reference, expected[i].reference);
        EXPECT_EQ(row.color, expected[i].color);
    }
    EXPECT_EQ(grid.rows()[0].transdate, Date(2024, 1, 2));
    EXPECT_EQ(grid.balanceText(), "$31.00");
    EXPECT_EQ(kDebitRowColor, (GridColor{225, 0, 0}));
    EXPECT_EQ(kOtherRowColor, (GridColor{0, 0, 128}));
    finish();
}

TEST_P(AccountScreensTest, AddPaymentNeedsTheRightAndRereadsTheBalanceAfterwards) {
    setLogin(false);
    {
        AccountGridScreen grid(begin(), 55, money("100.00"));
        EXPECT_FALSE(grid.addPaymentEnabled());
        // Called directly, past the disabled button: the method checks the right itself and opens
        // no form.
        grid.addPayment();
        EXPECT_TRUE(screens().shown.empty());
    }
    setLogin(true);
    // A second grid on the same session picks up the changed right without logins being opened
    // again.
    AccountGridScreen grid(session(), 55, money("100.00"));
    ASSERT_TRUE(grid.addPaymentEnabled());
    // Queued before addPayment(), which runs the entry form to its end. When that call returns,
    // this handler has already posted and closed the form.
    screens().expectForm<AccountEntryScreen>([](AccountEntryScreen& entry) {
        EXPECT_EQ(entry.entry().custnum, 55);
        EXPECT_EQ(entry.entry().method, "Check");
        std::vector<std::string> names;
        for (const auto& m : entry.methods()) {
            names.push_back(m.name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Check", "Credit Card", "Cash"}));
        names.clear();
        for (const auto& m : entry.cardTypes()) {
            names.push_back(m.name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Visa", "MasterCard", "Diner's Club"}));
        ASSERT_TRUE(entry.setAmountText("12.34"));
        // The post buttons react to leaving the amount box, not to the typing.
        entry.leaveAmount();
        entry.creditAccount();
        // A fresh entry follows each posting.
        EXPECT_EQ(entry.entry().amount, money("0"));
        EXPECT_FALSE(entry.creditEnabled());
        // The fresh entry has a zero amount, so exit closes the form without asking about a
        // cancelled entry.
        entry.exit();
        EXPECT_TRUE(entry.closed());
    });
    grid.addPayment();
    // The new balance is 100.00 + 12.34 = 112.34, and the grid shows the posted row without being
    // reopened.
    EXPECT_EQ(grid.balance(), money("112.34"));
    EXPECT_EQ(grid.rows().size(), 1u);
    EXPECT_EQ(ui().messages(MessageKind::MessBlue),
              std::vector<std::string>{"Account credited by $12.34"});
    finish();
}

TEST_P(AccountScreensTest, TheReportShowsDebitsNegativeAndNeedsRows) {
    AccountGridScreen empty(begin(), 55, money("100.00"));
    // The print question comes before the check for rows, so a No ends the call without a message.
    ui().expectYesNo(std::string(kAccountPrintQuestion), false);
    empty.print();
    EXPECT_TRUE(ui().messages(MessageKind::Message).empty());
    ui().expectYesNo(std::string(kAccountPrintQuestion), true);
    empty.print();
    // Preview asks no question. It and the confirmed print each give the no-rows message, which
    // makes two.
    empty.preview();
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{std::string(kNoAccountRowsText),
                                        std::string(kNoAccountRowsText)}));
    EXPECT_TRUE(m_rig->reports.requests().empty());

    addRow({{"transnum", Value(1)},
            {"custnum", Value(55)},
            {"transdate", Value(Date(2024, 2, 2))},
            {"transtype", Value("DEBIT")},
            {"amount", Value(money("20.00"))}});
    // Entered second but dated earlier, so it must lead the report, which runs by date where the
    // grid runs by entry.
    addRow({{"transnum", Value(2)},
            {"custnum", Value(55)},
            {"transdate", Value(Date(2024, 1, 1))},
            {"transtype", Value("CREDIT")},
            {"amount", Value(money("50.00"))}});
    AccountGridScreen grid(session(), 55, money("100.00"));
    grid.preview();
    ui().expectYesNo(std::string(kAccountPrintQuestion), true);
    grid.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    const platform::RecordedReport& shown = m_rig->reports.requests()[0];
    EXPECT_EQ(shown.layout, "account_history");
    EXPECT_EQ(shown.output, platform::ReportRequest::Output::Preview);
    EXPECT_EQ(m_rig->reports.requests()[1].output, platform::ReportRequest::Output::PrintDialog);
    // The report covers a fixed range, from the start of 1980 to the test's current day.
    EXPECT_EQ(shown.values.at("begdate"), Value(Date(1980, 1, 1)));
    EXPECT_EQ(shown.values.at("enddate"), Value(Date(2024, 3, 5)));
    ASSERT_EQ(shown.records.size(), 2u);
    EXPECT_EQ(shown.records[0].get("amount"), Value(money("50.00")));
    EXPECT_EQ(platform::textOf(shown.records[0].get("lastname")), "Doe");
    // The sign is applied to the report's rows only: a debit stored as 20.00 is reported as
    // -20.00.
    EXPECT_EQ(shown.records[1].get("amount"), Value(money("-20.00")));
    // In the table itself every amount stays positive, and the work table is closed.
    EXPECT_EQ(field("payment_on_account", "transnum", Value(1), "amount"), Value(money("20.00")));
    EXPECT_EQ(session().area("report"), nullptr);
    finish();
}

TEST_P(AccountScreensTest, ThePostButtonsFollowTheAmountAndExitAsksOnlyForOne) {
    AccountEntryScreen screen = entryScreen();
    EXPECT_FALSE(screen.creditEnabled());
    EXPECT_FALSE(screen.debitEnabled());
    EXPECT_FALSE(screen.cardFieldsEnabled());
    EXPECT_EQ(screen.focus(), "txtTransdate");
    // The date and time are filled in when the screen is built, from the test's fixed clock.
    EXPECT_EQ(screen.entry().transdate, Date(2024, 3, 5));
    EXPECT_EQ(screen.entry().transtime, "14:07:09");
    struct Typed {
        const char* text;
        bool taken;
    };
    // Taken are eight digits with two decimals, a negative amount and an empty text. Refused are a
    // third decimal, a ninth digit and a letter. The empty text comes last on purpose: it leaves
    // no amount for the checks that follow.
    for (const Typed& t : {Typed{"99999999.99", true}, Typed{"-5", true}, Typed{"1.234", false},
                           Typed{"123456789", false}, Typed{"12a", false}, Typed{"", true}}) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(screen.setAmountText(t.text), t.taken);
    }
    screen.leaveAmount();
    EXPECT_FALSE(screen.creditEnabled());
    // With no amount there is nothing to lose, so exit closes at once. No question is queued here.
    screen.exit();
    EXPECT_TRUE(screen.closed());

    AccountEntryScreen again = entryScreen();
    ASSERT_TRUE(again.setAmountText("5"));
    again.leaveAmount();
    EXPECT_TRUE(again.creditEnabled());
    EXPECT_TRUE(again.debitEnabled());
    ui().expectYesNo(std::string(kCancelEntryQuestion), false);
    // An amount of 5 makes exit ask. No keeps the form open and returns to the date box; Yes
    // closes it, and nothing is stored.
    again.exit();
    EXPECT_FALSE(again.closed());
    EXPECT_EQ(again.focus(), "txtTransdate");
    ui().expectYesNo(std::string(kCancelEntryQuestion), true);
    again.exit();
    EXPECT_TRUE(again.closed());
    EXPECT_EQ(rows("payment_on_account"), 0);
    finish();
}

TEST_P(AccountScreensTest, TheCardMethodOffersTheDefaultCardMasked) {
    // The card must be stored before the method is chosen, because that choice is what raises the
    // default card question.
    giveDefaultCard();
    AccountEntryScreen screen = entryScreen();
    ui().expectYesNo(std::string(kDefaultCardQuestion), true);
    // Index 1 is Credit Card in the list Check, Credit Card, Cash.
    screen.chooseMethod(1);
    EXPECT_TRUE(screen.cardFieldsEnabled());
    EXPECT_EQ(screen.entry().cardType, "Visa");
    EXPECT_EQ(screen.entry().expires, "12/29");
    EXPECT_EQ(screen.cardNumberText(), "************1111");
    EXPECT_EQ(screen.cardMask(), "9999-9999-9999-9999");
    // Any other method empties the card fields and disables them.
    screen.chooseMethod(0);
    EXPECT_FALSE(screen.cardFieldsEnabled());
    EXPECT_EQ(screen.entry().cardNumber, "");
    EXPECT_EQ(screen.entry().cardType, "");
    // Coming back to the card method asks again. No still enables the card fields but leaves them
    // empty for another card.
    ui().expectYesNo(std::string(kDefaultCardQuestion), false);
    screen.chooseMethod(1);
    EXPECT_TRUE(screen.cardFieldsEnabled());
    EXPECT_EQ(screen.entry().cardNumber, "");
    finish();
}

TEST_P(AccountScreensTest, CardTypeAndNumberChecks) {
    AccountEntryScreen screen = entryScreen();
    // Customer 55 has no stored card in this test, so no default card question is expected.
    screen.chooseMethod(1);
    // Diner's Club is in the list of types but is refused when chosen, with a message and the
    // focus back on the type.
    EXPECT_FALSE(screen.chooseCardType("Diner's Club"));
    EXPECT_EQ(screen.focus(), "cboCardType");
    screen.setCardNumber("4111-1111-1111-1111");
    // Leaving the box strips the dashes and sets the type from the number, here Visa.
    ASSERT_TRUE(screen.leaveCardNumber());
    EXPECT_EQ(screen.entry().cardNumber, kVisa);
    EXPECT_EQ(screen.entry().cardType, "Visa");
    ui().expectYesNo("not correct for this type of card", false);
    // The entered Visa number contradicts the new type. No keeps both type and number; Yes takes
    // the new type and empties the number.
    EXPECT_FALSE(screen.chooseCardType("MasterCard"));
    EXPECT_EQ(screen.entry().cardType, "Visa");
    EXPECT_EQ(screen.entry().cardNumber, kVisa);
    ui().expectYesNo("not correct for this type of card", true);
    EXPECT_TRUE(screen.chooseCardType("MasterCard"));
    EXPECT_EQ(screen.entry().cardType, "MasterCard");
    EXPECT_EQ(screen.entry().cardNumber, "");

    screen.setCardNumber("411111111111");
    ui().expectYesNo(
        "This credit card number should be 16 digits but you have entered 12. Is "
        "this OK?",
        false);
    // A short number is only questioned. After No the focus stays on it so that it can be
    // corrected.
    EXPECT_FALSE(screen.leaveCardNumber());
    EXPECT_EQ(screen.focus(), "txtCardnum");
    // No card type matches a number starting with 9, while the one starting with 38 below is known
    // as Diner's Club and refused by name.
    screen.setCardNumber("9111111111111111");
    EXPECT_FALSE(screen.leaveCardNumber());
    screen.setCardNumber("38111111111111");
    EXPECT_FALSE(screen.leaveCardNumber());
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{
                  " We do not accept Diner's club.  Please ask for another credit card.",
                  "You have entered an unrecognizable credit card number.",
                  " We do not accept Diner's club.  Please ask for another credit card."}));
    // With the clock in March 2024, 01/20 has passed and 04/24 is still ahead.
    screen.setExpires("01/20");
    EXPECT_FALSE(screen.leaveExpires());
    EXPECT_EQ(screen.focus(), "txtExpires");
    EXPECT_EQ(ui().lastMessage(), "Invalid credit card expiration date.");
    screen.setExpires("04/24");
    EXPECT_TRUE(screen.leaveExpires());
    finish();
}

TEST_P(AccountScreensTest, CardPostingsWithoutACharge) {
    // A debit by card never charges; a credit answered No posts the approval as typed.
    AccountEntryScreen screen = entryScreen();
    ASSERT_TRUE(screen.setAmountText("15"));
    screen.leaveAmount();
    screen.chooseMethod(1);
    screen.setCardNumber(kVisa);
    ASSERT_TRUE(screen.leaveCardNumber());
    screen.setExpires("12/27");
    screen.setApproval("HAND1");
    // The argument chooses the direction: false posts a debit, true a credit. No question is
    // queued, so the debit must not raise one.
    EXPECT_TRUE(screen.postTransaction(false));
    EXPECT_EQ(screen.entry().cardNumber, "");
    // Posting has started a fresh entry, so the amount, method and card all have to be entered
    // again.
    ASSERT_TRUE(screen.setAmountText("40"));
    screen.leaveAmount();
    screen.chooseMethod(1);
    screen.setCardNumber(kVisa);
    ASSERT_TRUE(screen.leaveCardNumber());
    screen.setExpires("12/27");
    screen.setApproval("HAND2");
    ui().expectYesNo(std::string(kProcessWithIcvQuestion), false);
    EXPECT_TRUE(screen.postTransaction(true));
    // The rows hold the approvals HAND1 and HAND2 as typed, and the card number in masked form
    // only.
    EXPECT_EQ(accountRows(),
              (std::vector<std::string>{"DEBIT|15.00|||R|AB|HAND1|Visa|************1111|12/27|",
                                        "CREDIT|40.00|||R|AB|HAND2|Visa|************1111|12/27|"}));
    // 100.00 - 15.00 + 40.00 = 125.00.
    EXPECT_EQ(balance(), money("125.00"));
    // Yes without a number or an expiry stops with the entry as it was.
    ASSERT_TRUE(screen.setAmountText("7"));
    screen.leaveAmount();
    screen.chooseMethod(1);
    ui().expectYesNo(std::string(kProcessWithIcvQuestion), true);
    EXPECT_FALSE(screen.postTransaction(true));
    EXPECT_EQ(screen.focus(), "txtCardnum");
    // With the number filled in, the next attempt gets as far as the missing expiry: the number is
    // checked first.
    screen.setCardNumber(kVisa);
    ui().expectYesNo(std::string(kProcessWithIcvQuestion), true);
    EXPECT_FALSE(screen.postTransaction(true));
    EXPECT_EQ(screen.focus(), "txtExpires");
    // A refused posting keeps the typed amount and adds no row, so the user can complete the entry
    // and try again.
    EXPECT_EQ(screen.entry().amount, money("7"));
    EXPECT_EQ(rows("payment_on_account"), 2);
    const std::vector<std::string> messages = ui().messages(MessageKind::Message);
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(kNeedCardNumberText),
                                                  std::string(kNeedExpiryText)}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AccountScreensTest);

}  // namespace
}  // namespace quorvane::receivables
