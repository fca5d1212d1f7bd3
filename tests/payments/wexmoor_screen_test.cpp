/*
 * Drives the payment screen through a scripted user interface and checks the values, locks,
 * messages and stored rows that result. A case typically seeds order and payment rows, puts an
 * order on the order screen, opens the payment screen over it, then acts as the user would.
 * Answers to questions and dialogs are queued before the call that raises them, because the screen
 * asks in the middle of that call. Rows, switches and login rights are likewise set before opening
 * when the opening itself reads them. Several cases run a table of inputs in a loop, where either
 * the state carries on from row to row or the tables are emptied first.
 */
#include "payments/wexmoor_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <string>
#include <vector>

#include "config/settings.h"
#include "payments/card_entry.h"
#include "payments/payment_commands.h"
#include "payments/payment_leaving.h"
#include "payments/payment_menu.h"
#include "payments/payment_screen.h"
#include "payments/payments_modules.h"
#include "payments/wexmoor_card_details.h"
#include "payments/wexmoor_fixture.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using payments::PaymentValues;
using payments::wexmoor::NetLook;
using payments::wexmoor::OrdPay;
using platform::Value;

// Adds nothing to the fixture it derives from; it gives this file a suite name of its own, which
// the TEST_P bodies and the instantiation at the end both refer to.
class WexmoorScreenTest : public WexmoorFixtureTest {};

TEST_P(WexmoorScreenTest, TheProgramBuildsItsFourListsInDisplayOrder) {
    core::Session& s = ready(62);
    const payments::wexmoor::PaymentLists lists = payments::wexmoor::buildPaymentLists(s);
    std::vector<std::string> methods;
    // Each row is folded into one "name=key" string, so a single vector comparison checks the
    // names, the keys and the display order together, and a failure prints the whole list.
    for (const auto& row : lists.amop) {
        methods.push_back(row.name + "=" + row.key);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"Credit Card=R", "Check=C", "Money Order=M",
                                                 "Payment On Account=T", "Gift Certificate=G"}));
    // The second list keeps the card method; the card types are only those with an order.
    std::vector<std::string> second;
    for (const auto& row : lists.amop2) {
        second.push_back(row.name + "=" + row.key);
    }
    EXPECT_EQ(second, methods);
    std::vector<std::string> types;
    for (const auto& row : lists.acctypes) {
        types.push_back(row.name + "=" + row.mask);
    }
    EXPECT_EQ(types, (std::vector<std::string>{
                         "Visa=9999-9999-9999-9999", "MasterCard=9999-9999-9999-9999",
                         "American Express=9999-999999-99999", "Diner's Club=9999-999999-9999",
                         "Discover=9999-9999-9999-9999"}));
    // Only the length of the second type list is compared, so a difference in its names or masks
    // would not show up here.
    EXPECT_EQ(lists.acctypes2.size(), lists.acctypes.size());
}

// Of five orders three are listed: 1003 drops out because it is processed and 1004 because it
// already carries payment number 7. The rest come in date order, not number order: 1002 (day 1),
// its back order (day 2), then the current order 1001 (day 3).
TEST_P(WexmoorScreenTest, ANewPaymentListsTheCustomersOpenOrdersWithTheCurrentOneIncluded) {
    order(1001, "40.00", {{"odr_date", day(3)}});
    order(1002, "25.50", {{"odr_date", day(1)}});
    // The back order's number holds its parent's number in the last digits and its own sequence
    // before them, so 1010001002 is displayed as 1002-01.
    order(1010001002, "10.00",
          {{"odr_type", text("B")}, {"backodrnum", whole(1002)}, {"odr_date", day(2)}});
    order(1003, "99.00", {{"processed", yes()}});
    order(1004, "11.00", {{"paynum", whole(7)}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    const std::vector<std::string> lines = pay.orderLines();
    // ASSERT rather than EXPECT, because the lines are indexed below and a shorter list would be
    // read out of bounds.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].substr(0, 10), "      1002");
    // The last three characters of a line say whether the order is included in the payment. The
    // spelling is part of the check: "No " with a lower-case o on the ordinary order, "NO " on the
    // back order, each padded to the width of "YES".
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "No ");
    EXPECT_EQ(lines[1].substr(0, 10), "   1002-01");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "NO ");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), "YES");
    const PaymentValues& v = pay.values();
    // Only the current order is included at first, so the selected total is 40.00, while the total
    // over the listed orders is 25.50 + 10.00 + 40.00 = 75.50. The primary amount starts out equal
    // to the selected total, which makes the payment exact.
    EXPECT_EQ(amount(v, "pymttotal"), "40.00");
    EXPECT_EQ(amount(v, "alltotal"), "75.50");
    EXPECT_EQ(amount(v, "prime_amt"), "40.00");
    EXPECT_EQ(v.text("tmpmop"), "Credit Card");
    EXPECT_EQ(v.text("tmpothmop"), "None");
    EXPECT_EQ(pay.netLook, NetLook::Exact);
    EXPECT_EQ(pay.netStatus, "Payment is Exact");
    // Select All waits for the primary part's Authorized box to be cleared.
    EXPECT_FALSE(pay.enabled("cmdSelectAll"));
    EXPECT_FALSE(pay.visible("lblAccountNote"));
    EXPECT_FALSE(pay.enabled("cmdOverpayment"));
    EXPECT_FALSE(pay.enabled("cmdIcvStatus"));
    // The second part is hidden while it has no method.
    EXPECT_FALSE(pay.visible("txtPayothamt"));
    EXPECT_FALSE(pay.visible("cboCcType2"));
    EXPECT_FALSE(pay.visible("chkProcess2"));
    finish();
}

// The rows form one continuous session: each step starts from the state the previous one left, so
// reordering or removing a step changes the expected numbers of those after it. The primary amount
// is the selected total less the second amount, with zero as its floor.
TEST_P(WexmoorScreenTest, ChoosingRowsMovesTheSelectedTotalAndThePrimaryAmount) {
    order(1001, "40.00", {{"odr_date", day(3)}});
    order(1002, "25.50", {{"odr_date", day(1)}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    // Taken once and read after each step, so the checks rely on values() handing out the screen's
    // own object, not a snapshot.
    const PaymentValues& v = pay.values();
    struct Step {
        const char* name;
        std::function<void(OrdPay&)> act;
        const char* selected;
        const char* prime;
        const char* second;
        NetLook look;
    };
    // Row 0 is 1002 (25.50, day 1) and row 1 is 1001 (40.00, day 3), since the list runs by date.
    // chooseOrder flips a row: the first step adds 1002 to the 40.00 already selected for 65.50,
    // the second removes 1001 and leaves 25.50.
    const std::vector<Step> steps = {
        {"add 1002", [](OrdPay& p) { p.chooseOrder(0); }, "65.50", "65.50", "0.00", NetLook::Exact},
        {"take 1001 off", [](OrdPay& p) { p.chooseOrder(1); }, "25.50", "25.50", "0.00",
         NetLook::Exact},
        {"a second amount above the rest",
         [](OrdPay& p) {
             // The second part is written straight into the values, which avoids the amount dialog
             // that choosing Check would open. The split is then recalculated by the row change
             // that follows: 65.50 selected less 30.00 leaves 35.50 for the primary part.
             p.values().set("tmpothmop", Value("Check"));
             p.values().set("payothamt", Value(platform::Decimal::parseOrThrow("30.00")));
             p.chooseOrder(1);
         },
         "65.50", "35.50", "30.00", NetLook::Exact},
        {"never below zero",
         [](OrdPay& p) {
             // Both rows come off, so nothing is selected while the second amount stays at 30.00.
             // Plain subtraction would give a primary amount of -30.00; it stops at 0.00, and the
             // 30.00 still collected makes this an over payment.
             p.chooseOrder(0);
             p.chooseOrder(1);
         },
         "0.00", "0.00", "30.00", NetLook::Over},
        {"select all", [](OrdPay& p) { p.selectAll(); }, "65.50", "35.50", "30.00", NetLook::Exact},
        {"unselect all keeps the second amount", [](OrdPay& p) { p.unselectAll(); }, "0.00", "0.00",
         "30.00", NetLook::Over},
    };
    for (const Step& step : steps) {
        step.act(pay);
        EXPECT_EQ(amount(v, "pymttotal"), step.selected) << step.name;
        EXPECT_EQ(amount(v, "prime_amt"), step.prime) << step.name;
        EXPECT_EQ(amount(v, "payothamt"), step.second) << step.name;
        EXPECT_EQ(pay.netLook, step.look) << step.name;
        // Derived from the two parts instead of being listed in the table, so the collected amount
        // must agree with them after each step, for example 35.50 + 30.00 = 65.50.
        EXPECT_EQ(amount(v, "collected"),
                  (v.number("prime_amt") + v.number("payothamt")).toString(2))
            << step.name;
    }
    EXPECT_EQ(pay.netStatus, "Over Payment:");
    // The refund-due mark follows the totals as they stood before a change.
    pay.selectAll();
    EXPECT_TRUE(v.flag("refunddue"));
    finish();
}

// One run of the deposit box: the order total, the answer given to the split question, and the two
// part amounts expected afterwards.
struct DepositCase {
    const char* name;
    const char* total;
    bool answer;
    const char* prime;
    const char* second;
};

TEST_P(WexmoorScreenTest, TickingDepositSplitsTheSelectedTotalInHalfToTheCent) {
    // Half of 100.01 is 50.005, which has no exact cents, so the primary part takes the extra cent
    // (50.01) and the second gets 50.00; the parts still add up to the total. When the split is
    // declined the deposit mark is set all the same, but the full 100.00 stays on the primary
    // part.
    for (const DepositCase& c : {DepositCase{"even", "100.00", true, "50.00", "50.00"},
                                 DepositCase{"odd cent", "100.01", true, "50.01", "50.00"},
                                 DepositCase{"declined", "100.00", false, "100.00", "0.00"}}) {
        // Each run stores order 1001 again with another total, so the previous one has to go
        // first.
        emptyTable("orders");
        order(1001, c.total);
        core::Session& s = onOrder(1001);
        OrdPay& pay = openPayment(s);
        // The deposit box belongs to the controls shown for a second credit card, so that method
        // is chosen before the box is ticked.
        pay.chooseSecondMethod("Credit Card");
        ui().expectYesNo("Split the payment totals in half?", c.answer);
        pay.tickDeposit(true);
        EXPECT_TRUE(pay.values().flag("deposit")) << c.name;
        EXPECT_EQ(amount(pay.values(), "prime_amt"), c.prime) << c.name;
        EXPECT_EQ(amount(pay.values(), "payothamt"), c.second) << c.name;
        EXPECT_EQ(amount(pay.values(), "collected"), c.total) << c.name;
        // Clearing the box changes the mark only.
        pay.tickDeposit(false);
        EXPECT_FALSE(pay.values().flag("deposit")) << c.name;
        EXPECT_EQ(amount(pay.values(), "prime_amt"), c.prime) << c.name;
        finish();
    }
}

// One screen is carried through a chain of second methods: card copied from the primary, card
// kept, type mismatch, None, gift certificate. Later checks depend on what earlier ones left in
// the second card's fields.
TEST_P(WexmoorScreenTest, TheSecondMethodShowsItsControlsAndCopiesThePrimaryCard) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    PaymentValues& v = pay.values();
    // The bare digits are laid out in groups for display and the type is taken from the number
    // itself, not from a choice by the user. The expiry "4/27" is filled up to "04/27" so that
    // stored dates have a fixed width.
    ASSERT_TRUE(pay.leaveCardNumber("5111222233334444"));
    ASSERT_TRUE(pay.leaveExpiry("4/27"));
    EXPECT_EQ(v.text("tmpcardnum"), "5111-2222-3333-4444");
    EXPECT_EQ(v.text("tmpcctype"), "MasterCard");
    EXPECT_EQ(v.text("exp"), "04/27");
    // Credit Card with no second card: the primary card is copied.
    pay.chooseSecondMethod("Credit Card");
    // The copy is made from the bare number, not from the dashed display form. The type is carried
    // both as a name for the list and as the one-letter code M, and the method as key R, the same
    // key the program's method list gives Credit Card.
    EXPECT_EQ(v.text("ccnum_2"), "5111222233334444");
    EXPECT_EQ(v.text("ccexp_2"), "04/27");
    EXPECT_EQ(v.text("tmpcctype2"), "MasterCard");
    EXPECT_EQ(v.text("cctype_2"), "M");
    EXPECT_EQ(v.text("payothmop"), "R");
    for (const char* shown : {"cboCcType2", "chkDeposit", "chkProcess2", "chkSettled2",
                              "cmdCcDetails2", "txtPayothamt", "txtPayothdesc"}) {
        EXPECT_TRUE(pay.visible(shown)) << shown;
    }
    EXPECT_FALSE(pay.enabled("txtGiftcertn1"));
    // A second card already there is kept.
    v.set("ccnum_2", Value("4111111111111111"));
    pay.chooseSecondMethod("Credit Card");
    EXPECT_EQ(v.text("ccnum_2"), "4111111111111111");
    // A type the number does not give: No keeps the number's type.
    ui().expectYesNo("The card number you have entered is not correct", false);
    // The held number starts with 4 and so gives Visa. The answer No keeps the number and puts
    // Visa back, with the focus returned to the type list.
    pay.chooseCardType2("MasterCard");
    EXPECT_EQ(v.text("tmpcctype2"), "Visa");
    EXPECT_EQ(pay.takeFocus(), "cboCcType2");
    // Diner's Club is refused.
    pay.chooseCardType2("Diner's Club");
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kDinersRefusedText));
    EXPECT_EQ(v.text("tmpcctype2"), "Visa");
    // Yes empties the second number.
    ui().expectYesNo("The card number you have entered is not correct", true);
    pay.chooseCardType2("MasterCard");
    EXPECT_EQ(v.text("ccnum_2"), "");
    // None: the second amount 0 and the second card emptied, its controls hidden.
    v.set("ccnum_2", Value("4111111111111111"));
    v.set("payothamt", Value(platform::Decimal::parseOrThrow("12.00")));
    pay.chooseSecondMethod("None");
    EXPECT_EQ(amount(v, "payothamt"), "0.00");
    for (const char* field : {"ccnum_2", "ccexp_2", "tmpcctype2", "cctype_2", "tmpcardnum_2"}) {
        EXPECT_EQ(v.text(field), "") << field;
    }
    for (const char* hidden :
         {"txtPayothamt", "cboCcType2", "chkDeposit", "chkProcess2", "cmdCcDetails2"}) {
        EXPECT_FALSE(pay.visible(hidden)) << hidden;
    }
    // Another method: the amount dialog in mode 2, and no card controls.
    answerAmount(2, "Gift Certificate", "15.00");
    pay.chooseSecondMethod("Gift Certificate");
    EXPECT_EQ(amount(v, "payothamt"), "15.00");
    EXPECT_TRUE(pay.visible("txtPayothamt"));
    EXPECT_TRUE(pay.enabled("txtGiftcertn1"));
    EXPECT_FALSE(pay.visible("cboCcType2"));
    EXPECT_EQ(v.text("payothmop"), "G");
    finish();
}

TEST_P(WexmoorScreenTest, CheckAsPrimaryInAddModeEmptiesTheCardAndLeavesAnUnderPayment) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    PaymentValues& v = pay.values();
    ASSERT_TRUE(pay.leaveCardNumber("4111111111111111"));
    answerAmount(1, "Check");
    pay.choosePrimaryMethod("Check");
    EXPECT_EQ(v.text("cardnum"), "");
    EXPECT_EQ(v.text("tmpcctype"), "None");
    EXPECT_EQ(v.text("mop"), "C");
    EXPECT_EQ(amount(v, "prime_amt"), "0.00");
    EXPECT_FALSE(pay.enabled("cboCcType"));
    EXPECT_FALSE(pay.enabled("txtCardnum"));
    EXPECT_EQ(pay.netStatus, "Under Payment!");
    EXPECT_EQ(pay.netLook, NetLook::Under);
    // None disables Save, Process and the two primary boxes.
    pay.choosePrimaryMethod("None");
    for (const char* name : {"cmdSave", "cmdProcess", "chkProcessed", "chkSettled"}) {
        EXPECT_FALSE(pay.enabled(name)) << name;
    }
    pay.choosePrimaryMethod("Credit Card");
    EXPECT_TRUE(pay.enabled("cmdSave"));
    EXPECT_TRUE(pay.enabled("txtCardnum"));
    // An account payment without balance keeps the method and says why.
    pay.choosePrimaryMethod("Payment On Account");
    EXPECT_EQ(ui().lastMessage(),
              "There is no account balance available for this customer.\n\nPlease select another "
              "method of payment.");
    // An amount beyond the picture is refused.
    pay.enterPrimeAmount(platform::Decimal::parseOrThrow("100000.00"));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::wexmoor::kAmountBeyondPictureText));
    finish();
}

// One action on the four authorized and settled boxes, with the marks and combined dates expected
// afterwards. checkSettles feeds the installation switch chk_settle. An empty message means the
// action must show none.
struct TickCase {
    const char* name;
    const char* primary;
    const char* second;
    bool checkSettles;
    std::function<void(OrdPay&)> act;
    const char* message;
    bool process1;
    bool settled1;
    bool process2;
    bool settled2;
    Value payprocdt;
    Value paysettldt;
};

// The first four rows are refusals: without a method for its part a box stays clear and no date is
// stamped. With the switch on, processing a Check also marks it settled and stamps both dates,
// while a Credit Card under the same switch is only processed.
std::vector<TickCase> tickCases() {
    const Value empty{platform::Date()};
    // The date a tick stamps, so these rows hold only while the fixture's clock stands at 5 March
    // 2024.
    const Value today{platform::Date(2024, 3, 5)};
    const Value later{platform::Date(2024, 3, 9)};
    return {
        {"processed without a method", "None", "None", false,
         [](OrdPay& p) { p.tickProcessed(true); },
         "You cannot mark an order as processed without selecting a method of payment.", false,
         false, false, false, empty, empty},
        {"settled without a method", "None", "None", false, [](OrdPay& p) { p.tickSettled(true); },
         "You cannot mark an order as settled without selecting a method of payment.", false, false,
         false, false, empty, empty},
        {"second processed without a method", "Check", "None", false,
         [](OrdPay& p) { p.tickProcess2(true); },
         "You cannot mark the secondary payment as processed without selecting a method of "
         "payment.",
         false, false, false, false, empty, empty},
        {"second settled without a method", "Check", "None", false,
         [](OrdPay& p) { p.tickSettled2(true); },
         "You cannot mark the secondary payment as settled without selecting a method of payment.",
         false, false, false, false, empty, empty},
        {"processed check with check settling", "Check", "None", true,
         [](OrdPay& p) { p.tickProcessed(true); }, "", true, true, false, false, today, today},
        {"processed card with check settling", "Credit Card", "None", true,
         [](OrdPay& p) { p.tickProcessed(true); }, "", true, false, false, false, today, empty},
        {"the later part's date", "Credit Card", "Credit Card", false,
         [](OrdPay& p) {
             // The second part's date is set ahead of its tick and has to survive it. The primary
             // part is then stamped with 5 March, and the combined date takes the later of the
             // two, 9 March.
             p.values().set("proc_dt_2", Value(platform::Date(2024, 3, 9)));
             p.tickProcess2(true);
             p.tickProcessed(true);
         },
         "", true, false, true, false, later, empty},
        {"clearing empties the date whatever the second holds", "Credit Card", "Credit Card", false,
         [](OrdPay& p) {
             // The combined date does not fall back to the second part's date when the primary box
             // is cleared, although the second part is still processed.
             p.tickProcess2(true);
             p.tickProcessed(true);
             p.tickProcessed(false);
         },
         "", false, false, true, false, empty, empty},
        {"clearing with check settling clears the settled mark", "Check", "None", true,
         [](OrdPay& p) {
             // The first tick also sets the settled mark because the switch is on; clearing the
             // box therefore has to take back both marks and both dates.
             p.tickProcessed(true);
             p.tickProcessed(false);
         },
         "", false, false, false, false, empty, empty},
        {"settled alone", "Credit Card", "None", false, [](OrdPay& p) { p.tickSettled(true); }, "",
         false, true, false, false, empty, today},
    };
}

// A single order serves the whole table, because none of the actions saves anything; each case
// opens a fresh screen over it.
TEST_P(WexmoorScreenTest, TheFourBoxesMarkTheirPartsAndTheCombinedDates) {
    order(1001, "80.00");
    for (const TickCase& c : tickCases()) {
        // Written before the order and payment screens are opened for this case, so that the
        // switch is already in place when the box is ticked.
        setInstallationRow("switches",
                           {{"clinum", whole(62)}, {"chk_settle", Value(c.checkSettles)}});
        core::Session& s = onOrder(1001);
        OrdPay& pay = openPayment(s);
        // Set in the values directly, so that a Check as primary does not bring up the amount
        // dialog.
        pay.values().set("tmpmop", Value(c.primary));
        if (std::string(c.second) != "None" && std::string(c.second) != "Credit Card") {
            answerAmount(2, c.second);
        }
        pay.chooseSecondMethod(c.second);
        // Drops what opening the screen and choosing the method may have shown, so that the
        // message read below can only come from the action under test.
        ui().clear();
        c.act(pay);
        const PaymentValues& v = pay.values();
        EXPECT_EQ(ui().lastMessage(), c.message) << c.name;
        // Each primary mark is held twice, as the stored field (process_1, settled_1) and as the
        // box on the screen (processedchk, settlechk). The pairs must move together, or the screen
        // would show something other than what is saved.
        EXPECT_EQ(v.flag("process_1"), c.process1) << c.name;
        EXPECT_EQ(v.flag("processedchk"), c.process1) << c.name;
        EXPECT_EQ(v.flag("settled_1"), c.settled1) << c.name;
        EXPECT_EQ(v.flag("settlechk"), c.settled1) << c.name;
        EXPECT_EQ(v.flag("process_2"), c.process2) << c.name;
        EXPECT_EQ(v.flag("settled_2"), c.settled2) << c.name;
        EXPECT_EQ(v.get("payprocdt").display(), c.payprocdt.display()) << c.name;
        EXPECT_EQ(v.get("paysettldt").display(), c.paysettldt.display()) << c.name;
        // A refusal does more than show a message: it also asks for the focus to go somewhere, so
        // that the user lands on a control that can be corrected.
        if (!std::string(c.message).empty()) {
            EXPECT_FALSE(pay.takeFocus().empty()) << c.name;
        }
        finish();
    }
}

TEST_P(WexmoorScreenTest, LockingAndUnlockingFollowThePrimaryAuthorizedBox) {
    order(1001, "80.00");
    setLoginFields({{"ccprocsok", yes()}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    answerAmount(2, "Gift Certificate");
    pay.chooseSecondMethod("Gift Certificate");
    // The controls that close when the primary part is authorized. The list includes
    // txtGiftcertn1, which belongs to the second method, although the method and amount of the
    // second part stay open.
    const std::vector<const char*> locked = {"cboMop",         "cboCcType",     "txtCardnum",
                                             "txtExp",         "lstOrders",     "cmdSelectAll",
                                             "cmdUnselectAll", "txtGiftcertno", "txtGiftcertn1",
                                             "txtPrimeAmt",    "txtPayprocdt",  "txtPaysettldt"};
    pay.tickProcessed(true);
    for (const char* name : locked) {
        EXPECT_FALSE(pay.enabled(name)) << "locked " << name;
    }
    // Add mode keeps the approval and the settlement number; the second part stays open.
    EXPECT_TRUE(pay.enabled("txtApproval"));
    EXPECT_TRUE(pay.enabled("txtPaysettlap"));
    EXPECT_TRUE(pay.enabled("cboMop2"));
    EXPECT_TRUE(pay.enabled("txtPayothamt"));
    // Clearing the settled box leaves the locks.
    pay.tickSettled(true);
    pay.tickSettled(false);
    EXPECT_FALSE(pay.enabled("cboMop"));
    EXPECT_FALSE(pay.enabled("txtPrimeAmt"));
    EXPECT_TRUE(pay.enabled("txtPaysettlap"));
    // Clearing the authorized box unlocks.
    pay.tickProcessed(false);
    for (const char* name :
         {"cboMop", "cboMop2", "cboCcType", "txtCardnum", "txtExp", "lstOrders", "cmdSelectAll",
          "cmdUnselectAll", "txtGiftcertn1", "txtPrimeAmt", "chkProcessed", "cmdProcess"}) {
        EXPECT_TRUE(pay.enabled(name)) << "unlocked " << name;
    }
    // Unlocking does not open everything: this control goes with a gift certificate as primary
    // method, and the primary here is still Credit Card.
    EXPECT_FALSE(pay.enabled("txtGiftcertno"));
    // Supervisors keep the payment dates open under the locks.
    s.login.g_is_supervisor = true;
    pay.tickProcessed(true);
    EXPECT_TRUE(pay.enabled("txtPayprocdt"));
    EXPECT_TRUE(pay.enabled("txtPaysettldt"));
    finish();
}

TEST_P(WexmoorScreenTest, EditModeLocksByTheStoredPartsAndTheirTitles) {
    // Payment number 41 ties the order to the payments row below. The order is processed and would
    // be left out of a new payment's list, but in edit mode it is listed because it belongs to
    // this payment.
    order(1001, "80.00", {{"paynum", whole(41)}, {"processed", yes()}});
    appendRow(data(), "payments",
              {{"paynum", whole(41)},
               {"paymop", text("R")},
               {"paycctype", text("V")},
               {"payccexp", text("04/27")},
               {"prime_amt", money("80.00")},
               {"process_1", yes()},
               {"proc_dt_1", day(2)},
               {"settled_1", yes()},
               {"icvsettled", yes()},
               {"payvalidcc", yes()},
               {"icvstatus", text("Authorized on 03/02/2024")}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s, "EDIT");
    const PaymentValues& v = pay.values();
    // The two boxes are not stored under these names: they are filled from process_1 and settled_1
    // of the row when it is loaded.
    EXPECT_TRUE(v.flag("processedchk"));
    EXPECT_TRUE(v.flag("settlechk"));
    EXPECT_EQ(pay.title, "Order Payment - Settled with IC Verify");
    EXPECT_EQ(pay.orderLines().size(), 1U);
    EXPECT_EQ(amount(v, "pymttotal"), "80.00");
    for (const char* name :
         {"txtApproval", "chkSettled", "txtPaysettlap", "txtPrimeAmt", "cboMop", "lstOrders"}) {
        EXPECT_FALSE(pay.enabled(name)) << name;
    }
    // Settled through the card software, the settlement number stays open to the locks but
    // not to the settled primary part; the history button is on.
    EXPECT_TRUE(pay.enabled("cmdIcvStatus"));
    EXPECT_TRUE(pay.enabled("cmdOverpayment"));
    // The note's text is filled in whether or not the note is shown; its visibility is a separate
    // decision, and the stored row here has no account debit.
    EXPECT_EQ(pay.accountNote, "Customer account debited");
    EXPECT_FALSE(pay.visible("lblAccountNote"));
    finish();
}

// Payment 41 holds one processed order (1001) and one that is not (1002). Only when both parts are
// processed does opening ask to take 1002 off; the answer Yes sets its stored payment number to 0
// and shortens the list from two lines to one. With the second part open, both orders keep number
// 41.
TEST_P(WexmoorScreenTest, UnprocessedOrdersAreOfferedOffOnlyWhenBothPartsAreProcessed) {
    struct Case {
        const char* name;
        bool process2;
        bool asked;
    };
    for (const Case& c :
         {Case{"second part open", false, false}, Case{"both processed", true, true}}) {
        emptyTable("orders");
        emptyTable("payments");
        order(1001, "80.00", {{"paynum", whole(41)}, {"processed", yes()}});
        order(1002, "20.00", {{"paynum", whole(41)}});
        appendRow(data(), "payments",
                  {{"paynum", whole(41)},
                   {"paymop", text("R")},
                   {"payothmop", text("C")},
                   {"process_1", yes()},
                   {"process_2", Value(c.process2)}});
        core::Session& s = onOrder(1001);
        // Queued before openPayment, since the question comes up while the screen is loading the
        // payment.
        if (c.asked) {
            ui().expectYesNo(std::string(payments::kRemoveUnprocessedQuestion), true);
        }
        OrdPay& pay = openPayment(s, "EDIT");
        EXPECT_EQ(pay.orderLines().size(), c.asked ? 1U : 2U) << c.name;
        EXPECT_EQ(storedField(1002, "paynum"), c.asked ? "0" : "41") << c.name;
        EXPECT_EQ(storedField(1001, "paynum"), "41") << c.name;
        if (c.asked) {
            EXPECT_EQ(messages().back(), std::string(payments::kUnprocessedOrderText));
        }
        finish();
    }
}

TEST_P(WexmoorScreenTest, TheSecondPartLocksByItsMarksAndSupervisors) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    pay.chooseSecondMethod("Credit Card");
    pay.tickProcess2(true);
    for (const char* name : {"chkDeposit", "cboCcType2", "cboMop2", "txtPayothamt", "txtPayothdesc",
                             "txtGiftcertn1"}) {
        EXPECT_FALSE(pay.enabled(name)) << name;
    }
    // The box itself stays open so that the mark can be taken back. Once the part is settled as
    // well, the authorized box closes, so a user without supervisor rights has to clear the
    // settled box first.
    EXPECT_TRUE(pay.enabled("chkProcess2"));
    pay.tickSettled2(true);
    EXPECT_FALSE(pay.enabled("chkProcess2"));
    EXPECT_TRUE(pay.enabled("chkSettled2"));
    s.login.g_is_supervisor = true;
    // Setting the login flag does not touch the screen, so the locks are worked out again by hand
    // before they are checked.
    pay.enable_disable_mop_2();
    EXPECT_TRUE(pay.enabled("chkProcess2"));
    // The marks come off in the reverse order of their setting. Clearing the authorized one
    // reopens the method and also empties the date its tick had stamped.
    pay.tickSettled2(false);
    pay.tickProcess2(false);
    EXPECT_TRUE(pay.enabled("cboMop2"));
    EXPECT_EQ(pay.values().get("proc_dt_2").display(), Value(platform::Date()).display());
    finish();
}

// Nobody ticks a box here: an approval code or a date entered in a card dialog marks the matching
// part once the dialog closes.
TEST_P(WexmoorScreenTest, CardDetailsMarkThePartsWhenTheDialogsClose) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    pay.chooseSecondMethod("Credit Card");
    pay.values().set("ccnum_2", Value(""));
    // The handler is registered first and runs inside secondDetails(), where it plays the user's
    // part on the dialog; the marks are checked after that call returns.
    screens().expectForm<payments::wexmoor::SecondCardDetails>(
        [](payments::wexmoor::SecondCardDetails& d) {
            d.activate();
            EXPECT_EQ(d.values().text("tmpcardnum_2"), "");
            EXPECT_FALSE(d.processedLocked());
            EXPECT_TRUE(d.leaveCardNumber("5500000000000004"));
            EXPECT_EQ(d.values().text("tmpcctype2"), "MasterCard");
            EXPECT_EQ(d.values().text("tmpcardnum_2"), "5500-0000-0000-0004");
            EXPECT_TRUE(d.leaveExpiry("7/26"));
            EXPECT_EQ(d.values().text("ccexp_2"), "07/26");
            d.setProcessedApproval("AP22");
            d.exit();
        });
    pay.secondDetails();
    EXPECT_TRUE(pay.values().flag("process_2"));
    EXPECT_FALSE(pay.values().flag("settled_2"));
    EXPECT_EQ(pay.values().text("ccnum_2"), "5500000000000004");
    screens().expectForm<payments::wexmoor::PrimaryCardDetails>(
        [](payments::wexmoor::PrimaryCardDetails& d) {
            EXPECT_FALSE(d.processedDateLocked());
            // Only the settled date is given, so only the settled mark follows. The primary part
            // stays unprocessed, which shows that the two marks do not imply each other.
            d.setSettledDate(platform::Date(2024, 3, 4));
            d.exit();
        });
    pay.primaryDetails();
    EXPECT_TRUE(pay.values().flag("settled_1"));
    EXPECT_TRUE(pay.values().flag("settlechk"));
    EXPECT_FALSE(pay.values().flag("process_1"));
    finish();
}

// The marks on the second part, and whether the dialog then accepts a card number and a settlement
// code.
struct DetailLockCase {
    const char* name;
    bool process2;
    bool settled2;
    bool numberTaken;
    bool settledCodeTaken;
};

// Authorization closes the card number but still lets the settlement code in, as settling comes
// later; settlement closes both.
TEST_P(WexmoorScreenTest, TheSecondCardDialogLocksByTheSecondPartsMarks) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    PaymentValues& v = pay.values();
    for (const DetailLockCase& c : {DetailLockCase{"open", false, false, true, true},
                                    DetailLockCase{"authorised", true, false, false, true},
                                    DetailLockCase{"settled", false, true, false, false}}) {
        // Both fields are emptied for each case, because a value accepted in the previous case
        // would otherwise look as if this one had accepted it.
        v.set("ccnum_2", Value(""));
        v.set("settappr_2", Value(""));
        v.set("process_2", Value(c.process2));
        v.set("settled_2", Value(c.settled2));
        payments::wexmoor::SecondCardDetails details(v, pay.lists().methods);
        // The call returns true even when the part is locked, so its result cannot tell whether
        // the number was taken; the stored value is compared below for that.
        EXPECT_TRUE(details.leaveCardNumber("4111111111111111"));
        details.setSettlementApproval("ST9");
        EXPECT_EQ(v.text("ccnum_2") == "4111111111111111", c.numberTaken) << c.name;
        EXPECT_EQ(v.text("settappr_2") == "ST9", c.settledCodeTaken) << c.name;
    }
    finish();
}

TEST_P(WexmoorScreenTest, ViewOnlyLocksEveryEntryAndTheHotKeys) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    // Set before the screen opens, since the opening decides from it whether the payment can be
    // edited.
    s.setMemvar("glvieworder", Value(true));
    OrdPay& pay = openPayment(s);
    EXPECT_TRUE(pay.viewOnly);
    for (const char* name :
         {"cboMop", "cboMop2", "cboCcType", "txtApproval", "txtCardnum", "txtExp", "txtPayothamt",
          "txtPayothdesc", "lstOrders", "cmdSelectAll", "cmdUnselectAll", "cmdProcess",
          "txtPaysettlap", "txtGiftcertno", "txtGiftcertn1", "cmdSave", "txtCollected"}) {
        EXPECT_FALSE(pay.enabled(name)) << name;
    }
    // F10 and F11 are bound but do nothing.
    ui().clear();
    // The result says only that the key is bound. That nothing happened is shown by the empty list
    // of messages, which is why the list is cleared first.
    EXPECT_TRUE(pay.pressKey("F10"));
    EXPECT_TRUE(pay.pressKey("F11"));
    EXPECT_EQ(ui().shown(), std::vector<platform::ShownEntry>{});
    // This is the screen's own finish, which must release the hot keys; the bare finish() at the
    // end belongs to the test.
    pay.finish();
    EXPECT_FALSE(s.keys.isBound("F10"));
    s.setMemvar("glvieworder", Value(false));
    finish();
}

// The save functions are plain functions that cannot capture anything, so they count their calls
// in this variable; each case sets it back to 0.
int g_saves = 0;
int countedSave(PaymentValues&) {
    ++g_saves;
    return 0;
}
// Counts the call like the other one but returns -1, which the caller must treat as a failed save:
// the form stays open and no order is held.
int refusedSave(PaymentValues&) {
    ++g_saves;
    return -1;
}

// One run of the leaving step. pendChecks and limit go into the configuration, net is the
// payment's shortfall or surplus, and saves, exits and holdreason say how far the run is expected
// to get.
struct LeaveCase {
    const char* name;
    const char* method;
    bool pendChecks;
    const char* limit;
    const char* net;
    bool commit;
    payments::PaymentSave save;
    int saves;
    bool exits;
    const char* holdreason;
};

TEST_P(WexmoorScreenTest, SaveAndExitHoldsTheOrdersAsConfiguredAndCloses) {
    // The first three rows stop at successive points: no method (no question, no save), commit
    // declined (no save), save refused (called once, no exit). Of the under payments, a net of
    // -1.00 lies below the limit of -0.50 and holds the order, while the same -1.00 with a limit
    // of 0 does not, so 0 switches the check off.
    const std::vector<LeaveCase> cases = {
        {"no method", "None", true, "0", "0", true, &countedSave, 0, false, ""},
        {"not committed", "Check", true, "0", "0", false, &countedSave, 0, false, ""},
        {"refused save", "Check", true, "0", "0", true, &refusedSave, 1, false, ""},
        {"new check", "Check", true, "0", "0", true, &countedSave, 1, true,
         "Order placed by check"},
        {"check without the switch", "Check", false, "0", "0", true, &countedSave, 1, true, ""},
        {"under funded", "Credit Card", false, "-0.50", "-1.00", true, &countedSave, 1, true,
         "Payment is under funded"},
        {"no limit", "Credit Card", false, "0", "-1.00", true, &countedSave, 1, true, ""},
    };
    for (const LeaveCase& c : cases) {
        emptyTable("orders");
        setDatacfg({{"pend_chks", Value(c.pendChecks)}, {"pymt_umax", money(c.limit)}});
        order(1001, "80.00", {{"paynum", whole(41)}});
        // Shares payment 41 with the first order, so it is reached by the same pass over the
        // payment's orders, but its status D must keep it from being held.
        order(1002, "10.00", {{"paynum", whole(41)}, {"odr_status", text("D")}});
        core::Session& s = onOrder(1001);
        // The values are built straight on the order, without opening the payment screen, so the
        // fields the leaving step works from are filled in by hand.
        PaymentValues values(s, m_screen->order());
        values.set("aemode", Value("ADD"));
        values.set("paynum", Value(int64_t{41}));
        values.set("tmpmop", Value(c.method));
        values.set("mop", Value(std::string(c.method) == "Check" ? "C" : "R"));
        values.set("paymentnet", money(c.net));
        // With no method the step ends before the commit question, so an answer is queued only for
        // the other cases.
        if (std::string(c.method) != "None") {
            ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), c.commit);
        }
        g_saves = 0;
        payments::saveAndExitWith(values, c.save, payments::ZeroValueTest::SavedOrdersRow);
        EXPECT_EQ(g_saves, c.saves) << c.name;
        EXPECT_EQ(values.exitForm, c.exits) << c.name;
        EXPECT_EQ(storedField(1001, "holdreason"), c.holdreason) << c.name;
        EXPECT_EQ(storedField(1001, "pending"), std::string(c.holdreason).empty() ? "F" : "T")
            << c.name;
        // A cancelled order is never held.
        EXPECT_EQ(storedField(1002, "holdreason"), "") << c.name;
        // The reason is written both to the stored row and to the order held by the order screen
        // behind; a stale copy there would disagree with the table.
        EXPECT_EQ(m_screen->order().text("holdreason"), c.holdreason) << c.name;
        finish();
    }
}

// With 70.00 paid on 80.00 the net is -10.00, below the limit of -0.50. Process refuses outright,
// whereas Save leaves the choice to the user; the answer No brings a notice of four seconds and
// keeps the screen open.
TEST_P(WexmoorScreenTest, TheButtonsCheckTheFundsFirstAndCancelAsks) {
    setDatacfg({{"pymt_umax", money("-0.50")}});
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    pay.enterPrimeAmount(platform::Decimal::parseOrThrow("70.00"));
    pay.process();
    EXPECT_EQ(ui().lastMessage(),
              "You cannot process an payment that does not contain enough funds for the "
              "order(s). ");
    ui().expectYesNo("This payment is not enough to cover the order(s) total.", false);
    pay.save();
    EXPECT_EQ(ui().noticeTimes().back(), std::chrono::milliseconds(4000));
    EXPECT_FALSE(pay.closed());
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), false);
    pay.cancel();
    EXPECT_FALSE(pay.closed());
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
    pay.cancel();
    EXPECT_TRUE(pay.closed());
    finish();
}

TEST_P(WexmoorScreenTest, TheModuleRefusesWithoutAnOrderScreenAndOpensOverOne) {
    order(1001, "80.00");
    core::Session& s = ready(62);
    payments::registerPaymentsModules(s.modules);
    // The module run counts as successful even without an order screen; the refusal shows only in
    // the message.
    ASSERT_TRUE(s.modules.run(s, "payment_wexmoor", {Value("ADD"), Value("S")}));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kNoOrderScreenText));
    order_entry::OrderScreen& screen = screenFor(s);
    screen.order().readFrom(orderRow(1001));
    (void)order_entry::CreateOdrTempFile(s, screen.order());
    // Set from inside the handler, so that the test can tell the form was really opened and the
    // checks in the handler were run.
    bool shown = false;
    // The handler refers to locals of this test, which is sound because it runs within the module
    // call below, while they are still alive. The two module arguments arrive as the mode and the
    // order type.
    screens().expectForm<OrdPay>([&](OrdPay& pay) {
        shown = true;
        EXPECT_EQ(pay.values().text("aemode"), "ADD");
        EXPECT_EQ(pay.values().text("ordertype"), "S");
        EXPECT_EQ(pay.orderLines().size(), 1U);
        EXPECT_TRUE(s.keys.isBound("F10"));
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
        pay.cancel();
    });
    ASSERT_TRUE(s.modules.run(s, "payment_wexmoor", {Value("ADD"), Value("S")}));
    EXPECT_TRUE(shown);
    // Closing the screen must also clean up after it: the hot key is released and the work table
    // of payment orders is no longer open.
    EXPECT_FALSE(s.keys.isBound("F10"));
    EXPECT_EQ(s.area(payments::kPaymentOrdersTable), nullptr);
    finish();
}

// Follows a payment from entry to the stored row. The total of 100.01 is split into 50.01 and
// 50.00, the second card is replaced in its dialog, and the payments row is then read directly
// from the table instead of through the screen.
TEST_P(WexmoorScreenTest, ATwoCardPaymentIsSavedWithBothCardsKeptOnlyInTheirSafeForms) {
    order(1001, "100.01");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    ASSERT_TRUE(pay.leaveCardNumber("4111111111111111"));
    ASSERT_TRUE(pay.leaveExpiry("04/27"));
    pay.chooseSecondMethod("Credit Card");
    ui().expectYesNo("Split the payment totals in half?", true);
    pay.tickDeposit(true);
    screens().expectForm<payments::wexmoor::SecondCardDetails>(
        [](payments::wexmoor::SecondCardDetails& d) {
            d.activate();
            // Choosing Credit Card as second method had copied the primary card, so the dialog
            // opens with that number; the next line replaces it with a different card, so that the
            // stored row has two distinct numbers to protect.
            EXPECT_EQ(d.values().text("tmpcardnum_2"), "4111-1111-1111-1111");
            EXPECT_TRUE(d.leaveCardNumber("5500000000000004"));
            EXPECT_TRUE(d.leaveExpiry("7/26"));
            d.exit();
        });
    pay.secondDetails();
    // The two answers are queued in the order the questions come up during the save: first the
    // commit, then the offer to update the customer's default card.
    ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), true);
    ui().expectYesNo("Update default credit card info for customer?", false);
    pay.save();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // The save must have gone through before the table is read, so a failure stops the test here
    // and prints the last message shown.
    ASSERT_TRUE(pay.closed()) << ui().lastMessage();
    auto payments = data().open(*m_registry.find("payments"), "payments_look");
    payments->goTop();
    ASSERT_FALSE(payments->eof());
    const platform::Record row = payments->record();
    EXPECT_EQ(platform::rtrim(row.get("paymop").text()), "R");
    EXPECT_EQ(platform::rtrim(row.get("payothmop").text()), "R");
    EXPECT_EQ(platform::rtrim(row.get("cctype_2").text()), "M");
    EXPECT_EQ(platform::rtrim(row.get("ccexp_2").text()), "07/26");
    EXPECT_TRUE(row.get("deposit").logical());
    EXPECT_EQ(platform::decimalOf(row.get("prime_amt")).toString(2), "50.01");
    EXPECT_EQ(platform::decimalOf(row.get("payothamt")).toString(2), "50.00");
    // Neither number is kept in the clear in any column.
    for (const auto& field : row.schema().fields()) {
        const std::string stored = platform::textOf(row.get(field.name));
        EXPECT_EQ(stored.find("4111111111111111"), std::string::npos) << field.name;
        EXPECT_EQ(stored.find("5500000000000004"), std::string::npos) << field.name;
    }
    // Being absent in the clear is not enough: the kept form must also turn back into the number
    // that was entered, or the card would be lost.
    EXPECT_EQ(payments::clearCardNumber(s, row, "ccnum_2"), "5500000000000004");
    EXPECT_EQ(storedField(1001, "paynum"), shown(row.get("paynum")));
    finish();
}

TEST_P(WexmoorScreenTest, ThePrimaryCardNumberIsAlwaysCheckedAndLaidOutByItsType) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    const PaymentValues& v = pay.values();
    struct Case {
        const char* name;
        const char* typed;
        const char* question;  // the length question, answered No; "" for none
        bool accepted;
        const char* message;
        const char* type;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"the number decides the type", "371449635398431", "", true, "", "American Express",
         "3714-496353-98431"},
        {"Diner's Club", "38520000023237", "", false,
         " We do not accept Diner's club.  Please ask for another credit card.", "", ""},
        {"no known brand", "3012345678901", "", false,
         "You have entered an unrecognizable credit card number.", "", ""},
        {"letters in the number", "4111-11x1-1111-1111", "", false,
         payments::kCardDigitsOnlyText.data(), "", ""},
        {"a short Visa refused", "411111111111111",
         "This credit card number should be 16 digits but you have entered 15. Is this OK?", false,
         "", "", ""},
        {"an empty number", "", "", true, "", "None", ""},
    };
    for (const Case& c : cases) {
        // Visa is set ahead of each entry, so the American Express result can only come from the
        // number. The 15 digits are laid out 4-6-5 for that type, not in Visa's groups of four.
        pay.values().set("tmpcctype", Value("Visa"));
        ui().clear();
        if (*c.question != '\0') {
            ui().expectYesNo(c.question, false);
        }
        EXPECT_EQ(pay.leaveCardNumber(c.typed), c.accepted) << c.name;
        EXPECT_EQ(ui().lastMessage(), c.message) << c.name;
        // An accepted number is shown in its type's layout. A refused one stays in the field
        // exactly as typed, with the focus back on it, so the user can correct it instead of
        // starting again.
        if (c.accepted) {
            EXPECT_EQ(v.text("tmpcctype"), c.type) << c.name;
            EXPECT_EQ(v.text("tmpcardnum"), c.shown) << c.name;
        } else {
            EXPECT_EQ(pay.takeFocus(), "txtCardnum") << c.name;
            EXPECT_EQ(v.text("tmpcardnum"), c.typed) << c.name;
        }
    }
    // Choosing another type for a held number asks; No puts the number's type back.
    ASSERT_TRUE(pay.leaveCardNumber("371449635398431"));
    ui().expectYesNo("The card number you have entered is not correct", false);
    pay.chooseCardType("Visa");
    EXPECT_EQ(v.text("tmpcctype"), "American Express");
    EXPECT_EQ(v.text("cardtype"), "A");
    // The expiry: a one-digit month gets its "0"; a past month is refused.
    EXPECT_TRUE(pay.leaveExpiry("3/24"));
    EXPECT_EQ(v.text("exp"), "03/24");
    EXPECT_FALSE(pay.leaveExpiry("02/24"));
    EXPECT_EQ(ui().lastMessage(), "Invalid credit card expiration date.");
    EXPECT_EQ(pay.takeFocus(), "txtExp");
    finish();
}

// Each case varies the stored payment, the user's rights or the order's pending mark, and names
// only the controls that matter to it; an empty list means nothing is checked on that side.
TEST_P(WexmoorScreenTest, OpeningRulesFollowTheStoredPaymentAndTheUsersRights) {
    struct Case {
        const char* name;
        Fields payment;
        bool supervisor;
        bool ccprocsok;
        bool pending;
        const char* title;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    // The first two cases share a validated card and differ only in the supervisor right, which
    // opens the approval code. The next two show that the authorized box needs both the card right
    // and an order that is not pending: lacking either closes it.
    const std::vector<Case> cases = {
        {"a validated card for a clerk",
         {{"payvalidcc", yes()}},
         false,
         true,
         false,
         "Order Payment",
         {"chkProcessed", "cmdProcess"},
         {"txtApproval"}},
        {"a validated card for a supervisor",
         {{"payvalidcc", yes()}},
         true,
         true,
         false,
         "Order Payment",
         {"txtApproval", "chkSettled", "txtPaysettlap"},
         {}},
        {"no card rights", {}, false, false, false, "Order Payment", {}, {"chkProcessed"}},
        {"a pending order", {}, false, true, true, "Order Payment", {}, {"chkProcessed"}},
        {"account debited",
         {{"payaccproc", yes()}},
         false,
         true,
         false,
         "Order Payment - Customer Account Debited.",
         {},
         {"chkSettled"}},
        {"a gift certificate",
         {{"paymop", text("G")}},
         false,
         true,
         false,
         "Order Payment",
         {"txtGiftcertno"},
         {"txtCardnum", "txtExp"}},
    };
    for (const Case& c : cases) {
        emptyTable("orders");
        emptyTable("payments");
        order(1001, "80.00", {{"paynum", whole(41)}, {"pending", Value(c.pending)}});
        // The case's own fields are laid over a common credit card row; for the gift certificate
        // this replaces method R with G.
        appendRow(data(), "payments",
                  withFields({{"paynum", whole(41)}, {"paymop", text("R")}}, c.payment));
        setLoginFields({{"ccprocsok", Value(c.ccprocsok)}});
        core::Session& s = onOrder(1001);
        // Has to be in place before openPayment, which works out the opening locks from the login.
        s.login.g_is_supervisor = c.supervisor;
        OrdPay& pay = openPayment(s, "EDIT");
        EXPECT_EQ(pay.title, c.title) << c.name;
        for (const char* name : c.enabled) {
            EXPECT_TRUE(pay.enabled(name)) << c.name << ": " << name;
        }
        for (const char* name : c.disabled) {
            EXPECT_FALSE(pay.enabled(name)) << c.name << ": " << name;
        }
        // Visibility is tied to the title: the note must show exactly when the title speaks of a
        // debited account.
        EXPECT_EQ(pay.visible("lblAccountNote"),
                  std::string(c.title).find("Debited") != std::string::npos)
            << c.name;
        finish();
    }
}

TEST_P(WexmoorScreenTest, BackOrdersTakeTheParentsCardAndRefundsStandAlone) {
    order(1001, "30.00", {{"cardtype", text("V")}, {"exp", text("09/26")}});
    {
        // The parent's card travels through the vault as every stored card does.
        auto orders = data().open(*m_registry.find("orders"), "orders_card");
        // The card is written by reading the row, changing the copy and gathering it back. The
        // enclosing block closes this table object before the back order is opened.
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == 1001) {
                core::Session& probe = ready(62);
                platform::Record row = orders->record();
                ASSERT_TRUE(payments::setCardColumns(probe, row, "cardnum", "4111111111111111"));
                orders->gather(row);
            }
        }
    }
    // Neither the back order nor the refund is given a card of its own; backodrnum points both at
    // 1001. Any card shown for the back order must therefore have come from the parent.
    order(1010001001, "12.00", {{"odr_type", text("B")}, {"backodrnum", whole(1001)}});
    order(2010001001, "-5.00", {{"odr_type", text("R")}, {"backodrnum", whole(1001)}});
    core::Session& s = onOrder(1010001001);
    OrdPay& back = openPayment(s);
    EXPECT_EQ(back.values().text("tmpcardnum"), "4111-1111-1111-1111");
    EXPECT_EQ(back.values().text("exp"), "09/26");
    EXPECT_EQ(back.values().text("tmpcctype"), "Visa");
    // The back order is listed together with its parent and is the included line. The refund
    // further down, which has the same parent, is listed alone.
    const std::vector<std::string> lines = back.orderLines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "YES");
    // Puts another order on the order screen; the first payment screen is not used after this
    // point.
    core::Session& r = onOrder(2010001001);
    OrdPay& refund = openPayment(r);
    ASSERT_EQ(refund.orderLines().size(), 1U);
    // A refund keeps its sign and disables the payment total and the statement.
    EXPECT_EQ(amount(refund.values(), "prime_amt"), "-5.00");
    EXPECT_FALSE(refund.enabled("txtCollected"));
    EXPECT_FALSE(refund.enabled("cmdOverpayment"));
    finish();
}

// The pending order closes only the Process pad; the File items still run.
TEST_P(WexmoorScreenTest, TheMenuBarRunsTheProgramsProceduresUnlessViewOnly) {
    order(1001, "80.00", {{"pending", yes()}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    EXPECT_TRUE(pay.menuUp());
    payments::PaymentMenu& menu = pay.menu();
    // The same bar as the standard screen's.
    std::vector<std::string> pads;
    for (const payments::PaymentMenuPad& pad : menu.pads()) {
        pads.push_back(pad.caption);
    }
    EXPECT_EQ(pads, (std::vector<std::string>{"File", "Edit", "Process", "Help"}));
    // The Process pad does not open for a pending order.
    EXPECT_FALSE(menu.padAvailable("Process"));
    EXPECT_FALSE(menu.choose("Process", 1));
    pay.values().set("tmpmop", Value("None"));
    // The result says that the item was run, not that the payment was accepted: with the method
    // None it stops at a message and the screen stays open.
    EXPECT_TRUE(menu.choose("File", 1));
    EXPECT_EQ(ui().lastMessage(), std::string(payments::kSelectPaymentTypeText));
    EXPECT_FALSE(menu.choose("Edit", 1));  // the view's editing command
    ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
    // The second File item leaves through the same question about losing changes as the Cancel
    // button.
    EXPECT_TRUE(menu.choose("File", 2));
    EXPECT_TRUE(pay.closed());
    finish();
}

TEST_P(WexmoorScreenTest, CreditCardsOpensThePickerOnlyForACustomerWithCardsOnFile) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s);
    // Another customer's card does not count.
    appendRow(data(), "cc_info", {{"custnum", whole(kTaxExemptCustomer)}, {"exp", text("01/29")}});
    pay.creditCards();
    EXPECT_EQ(ui().noticeTimes().back(), std::chrono::milliseconds(4000));
    EXPECT_EQ(ui().shown().back().text, " No credit cards found on file ");
    EXPECT_TRUE(screens().done());
    finish();
}

TEST_P(WexmoorScreenTest, ARememberedCardFillsANewPaymentOfTheSameCustomer) {
    order(1001, "80.00");
    order(1002, "20.00");
    core::Session& s = onOrder(1001);
    // Stored before the screen opens, since a new payment picks up the remembered card while
    // opening. The number is remembered in its dashed form, and the payment gets both that and the
    // bare digits.
    payments::paymentsState(s).rememberedCard =
        payments::RememberedCard{.custnum = kPlainCustomer,
                                 .shownNumber = platform::Secret("5500-0000-0000-0004"),
                                 .exp = "11/27",
                                 .cvv2 = platform::Secret("123")};
    OrdPay& pay = openPayment(s);
    EXPECT_EQ(pay.values().text("tmpcardnum"), "5500-0000-0000-0004");
    EXPECT_EQ(pay.values().text("cardnum"), "5500000000000004");
    EXPECT_EQ(pay.values().text("exp"), "11/27");
    // No security code is taken.
    EXPECT_EQ(pay.values().text("cvv2"), "");
    // Another customer's visit remembers nothing for this one.
    payments::paymentsState(s).rememberedCard->custnum = kTaxExemptCustomer;
    OrdPay& other = openPayment(s);
    EXPECT_EQ(other.values().text("tmpcardnum"), "");
    finish();
}

TEST_P(WexmoorScreenTest, AnArchivedOrderShowsThePaymentViewOnly) {
    order(1001, "80.00", {{"paynum", whole(41)}});
    appendRow(data(), "payments", {{"paynum", whole(41)}, {"paymop", text("C")}});
    core::Session& s = onOrder(1001);
    OrdPay& pay = openPayment(s, "EDIT");
    // Checked first, so that the change to view only further down can be put down to the archived
    // mark alone.
    EXPECT_FALSE(pay.viewOnly);
    EXPECT_TRUE(pay.menuUp());
    // The order screen marks an order read from a year folder archived; the payment screen
    // then locks every entry on its next activation and puts up no menu.
    m_screen->order().set("archived", yes());
    // The mark was changed behind an open screen, which notices it only when it is activated
    // again.
    pay.activate();
    EXPECT_TRUE(pay.viewOnly);
    EXPECT_FALSE(pay.enabled("cmdSave"));
    EXPECT_FALSE(pay.menuUp());
    EXPECT_FALSE(pay.menu().choose("File", 1));
    m_screen->order().set("archived", Value(false));
    finish();
}

TEST_P(WexmoorScreenTest, TheSupportLoginBrowsesAStoredPaymentAndTheTermsAreOffered) {
    order(1001, "80.00", {{"paynum", whole(41)}});
    appendRow(data(), "payments", {{"paynum", whole(41)}, {"paymop", text("C")}});
    core::Session& s = onOrder(1001);
    // Each row of the array is one term with a single column; the screen offers these texts in the
    // array's order.
    s.arrays.termsarr = {{text("Net 30")}, {text("Prepaid")}};
    OrdPay& clerk = openPayment(s, "EDIT");
    EXPECT_FALSE(clerk.visible("cmdBrowse"));
    EXPECT_EQ(clerk.termsList(), (std::vector<std::string>{"Net 30", "Prepaid"}));
    // Browsing needs both this login and a stored payment: the clerk above has the payment without
    // the login, and the new payment at the end has the login without the payment.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    OrdPay& support = openPayment(s, "EDIT");
    ASSERT_TRUE(support.visible("cmdBrowse"));
    // The handler does nothing: it is enough that the browse form opens, which the name of the
    // last screen shown confirms.
    screens().expectForm<payments::PaymentRecordBrowse>([](payments::PaymentRecordBrowse&) {});
    support.browse();
    EXPECT_EQ(screens().shown.back(), "payment_record_browse");
    // A new payment has no stored row to browse.
    OrdPay& fresh = openPayment(s, "ADD");
    EXPECT_FALSE(fresh.visible("cmdBrowse"));
    finish();
}

TEST_P(WexmoorScreenTest, ProcessOfACheckPaymentMarksTheOrdersProcessedAndCloses) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    s.login.privlevel = 9;
    OrdPay& pay = openPayment(s);
    // The full 80.00 is given so that the payment is exact; a shortfall could send Process to its
    // refusal for lack of funds instead of the question about the orders.
    answerAmount(1, "Check", "80.00");
    pay.choosePrimaryMethod("Check");
    ASSERT_EQ(pay.netLook, NetLook::Exact);
    ui().expectYesNo("Mark orders as 'Processed'?", true);
    pay.process();
    EXPECT_TRUE(pay.closed()) << ui().lastMessage();
    EXPECT_EQ(storedField(1001, "processed"), "T");
    // A payment number other than 0 shows that processing also saved the payment and tied the
    // order to it.
    EXPECT_NE(storedField(1001, "paynum"), "0");
    finish();
}

TEST_P(WexmoorScreenTest, ProcessOfACardWithoutANumberGoesBackToTheNumber) {
    order(1001, "80.00");
    core::Session& s = onOrder(1001);
    s.login.privlevel = 9;
    OrdPay& pay = openPayment(s);
    // The new payment still has its default method, Credit Card, and no number was entered.
    // Process stops at the missing number and leaves the screen open with the focus there.
    pay.process();
    EXPECT_FALSE(pay.closed());
    EXPECT_EQ(ui().lastMessage(), "You must enter a credit card number first.");
    EXPECT_EQ(pay.takeFocus(), "txtCardnum");
    finish();
}

// TEST_P only defines the test bodies; this instantiation gives them their parameters, and without
// it none of them would run. It stands in the same namespace as the suite it names.
QUORVANE_INSTANTIATE_ENGINES(WexmoorScreenTest);

}  // namespace
}  // namespace quorvane::testing
