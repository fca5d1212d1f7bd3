/*
 * Tests the payment dialogs as plain objects, without widgets, and checks what each one leaves
 * behind. Most tests are tables of cases: start() gives fresh values, expectForm() files the step
 * that plays the operator, and the payments function then opens the dialog, runs the step and
 * returns the answer. The checks that follow compare that answer, the flags and amounts in
 * values(), the messages and the report requests. Because the dialogs read values() as they open,
 * a case has to set its values after start() and before the call.
 */
#include "payments/payment_dialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payments/amount_dialogs.h"
#include "payments/card_confirmation.h"
#include "payments/card_exchange.h"
#include "payments/payment_values.h"
#include "payments/processing_history.h"
#include "payments/payment_dialogs_fixture.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using payments::AccountPaymentDialog;
using payments::CardConfirmation;
using payments::PaymentAmountEntry;
using platform::Decimal;
using platform::Value;

// --- the card confirmation ----------------------------------------------------------------

/// One opening of the confirmation: the payment and user it opens for, what the operator
/// does, and what the three values and the answer are afterwards.
struct ConfirmCase {
    const char* name;
    bool supervisor;
    bool dfsettlecc;
    // 0 is a new payment, whose settle box follows dfsettlecc. A saved payment such as 55 ignores
    // that default: processedchk ticks the box, otherwise the stored choice stands.
    int64_t paynum;
    bool processedchk;
    // Written to settlecc before the opening. Cancel has to bring back this value, which can
    // differ from openedSettle.
    bool storedSettle;
    bool storedForceSettl;
    bool openedSettle;  // the settle box at opening
    // Runs while the dialog is open. A step that returns without pressing a button counts as
    // Cancel.
    std::function<void(CardConfirmation&)> step;
    // True only when the dialog was left by process().
    bool sendit;
    bool settle;
    bool forcedup;
    bool forcesettl;
};

// Adds nothing to the fixture; the class of its own gives these cases a suite name to instantiate.
class CardConfirmationTest : public PaymentDialogsTest {};

// Covers how the settle box is chosen at opening, which boxes may be changed and by whom, and what
// Process and Cancel leave in the three flags.
TEST_P(CardConfirmationTest, DefaultsBoxesAndAnswer) {
    auto process = [](CardConfirmation& c) { c.process(); };
    const ConfirmCase cases[] = {
        {"NewPaymentTakesTheInstallationDefault", false, true, 0, false, false, false, true,
         process, true, true, false, false},
        {"NewPaymentWithoutDefaultOnlyAuthorises", false, false, 0, true, true, false, false,
         process, true, false, false, false},
        {"ProcessedTickSettlesWhateverIsStored", false, false, 55, true, false, false, true,
         process, true, true, false, false},
        {"SavedPaymentKeepsItsStoredChoice", false, true, 55, false, false, true, false, process,
         true, false, false, true},
        {"NonSupervisorCannotChangeSettle", false, true, 0, false, false, false, true,
         [](CardConfirmation& c) {
             // Without supervisor rights the settle box is fixed, and setSettle() reports the
             // refusal by returning false. Force settlement stays available because settle is
             // ticked.
             EXPECT_FALSE(c.settleEnabled());
             EXPECT_FALSE(c.setSettle(false));
             EXPECT_TRUE(c.forceSettlementEnabled());
             EXPECT_TRUE(c.setForceSettlement(true));
             c.process();
         },
         true, true, false, true},
        {"ForceSettlementRefusedWhileSettleIsOff", false, false, 0, false, false, false, false,
         [](CardConfirmation& c) {
             // Force settlement depends on settle: while settle is off the box is disabled and a
             // tick is refused, so the flag is still false after Process.
             EXPECT_FALSE(c.forceSettlementEnabled());
             EXPECT_FALSE(c.setForceSettlement(true));
             c.process();
         },
         true, false, false, false},
        {"UntickingSettleUnticksForceSettlement", true, true, 0, false, false, false, true,
         [](CardConfirmation& c) {
             // Ticks force settlement, then takes settle away and gives it back. The first change
             // clears and disables the dependent box; the second enables it again but does not
             // bring the tick back, so forcesettl ends false.
             EXPECT_TRUE(c.setForceSettlement(true));
             EXPECT_TRUE(c.setSettle(false));
             EXPECT_FALSE(c.forceSettlement());
             EXPECT_FALSE(c.forceSettlementEnabled());
             EXPECT_TRUE(c.setSettle(true));
             EXPECT_TRUE(c.forceSettlementEnabled());
             EXPECT_FALSE(c.forceSettlement());
             // The duplicate box does not depend on settle, and its tick is stored by Process.
             c.setForceDuplicate(true);
             c.process();
         },
         true, true, true, false},
        {"CancelPutsBackWhatTheBoxesChanged", true, true, 55, true, false, true, true,
         [](CardConfirmation& c) {
             // Unticking settle also clears the stored force settlement. Cancel then restores the
             // values from before the opening: settlecc false although the box opened ticked,
             // forcesettl true, and forcedup true although the opening had cleared it.
             EXPECT_TRUE(c.setSettle(false));
             c.setForceDuplicate(true);
             c.cancel();
         },
         false, false, true, true},
        {"CancelAlsoPutsBackTheOpeningsDefaults", false, true, 0, false, false, false, true,
         [](CardConfirmation& c) { c.cancel(); }, false, false, true, false},
        {"LeftWithoutAButtonIsCancel", true, false, 55, true, false, false, true,
         [](CardConfirmation& c) { EXPECT_TRUE(c.setSettle(true)); }, false, false, true, false},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new PaymentValues, so flags changed by one case cannot reach the next.
        start(c.supervisor, c.dfsettlecc);
        values().set("paynum", Value(c.paynum));
        values().set("processedchk", Value(c.processedchk));
        values().set("settlecc", Value(c.storedSettle));
        values().set("forcesettl", Value(c.storedForceSettl));
        // A duplicate tick of an earlier opening: cleared at this one, put back by Cancel.
        values().set("forcedup", Value(true));
        values().set("cardnum", Value(kVisa));
        // No cents digit is lost or missing in the display: 1234.5 is shown as $1,234.50, with a
        // thousands separator and two decimals.
        values().set("cctotalchg", money("1234.5"));
        // Captures by reference, which is sound here because the step runs inside Send2ICV below,
        // while c is still alive.
        screens().expectForm<CardConfirmation>([&](CardConfirmation& dialog) {
            EXPECT_EQ(dialog.settle(), c.openedSettle);
            // forcedup was set to true above, so an unticked box shows that the opening itself
            // clears it.
            EXPECT_FALSE(dialog.forceDuplicate());
            EXPECT_EQ(dialog.forceSettlement(), c.storedForceSettl);
            // Only the user's rights decide whether settle can be changed; the payment and the
            // default play no part in any of the cases.
            EXPECT_EQ(dialog.settleEnabled(), c.supervisor);
            EXPECT_EQ(dialog.cardNumberShown(), "************1111");
            EXPECT_EQ(dialog.amountShown(), "$1,234.50");
            c.step(dialog);
        });
        EXPECT_EQ(payments::Send2ICV(values()), c.sendit);
        EXPECT_EQ(values().flag("settlecc"), c.settle);
        EXPECT_EQ(values().flag("forcedup"), c.forcedup);
        EXPECT_EQ(values().flag("forcesettl"), c.forcesettl);
        finish();
    }
}

// Opens the confirmation twice on the same values. The first opening stores a duplicate tick; the
// second must start unticked and, when processed untouched, write false over the stored true.
TEST_P(CardConfirmationTest, ADuplicateTickDoesNotSurviveToTheNextOpening) {
    start(true);
    values().set("paynum", Value(int64_t{9}));
    screens().expectForm<CardConfirmation>([](CardConfirmation& c) {
        c.setForceDuplicate(true);
        c.process();
    });
    // ASSERT, because the second opening means nothing unless the first one was processed.
    ASSERT_TRUE(payments::Send2ICV(values()));
    EXPECT_TRUE(values().flag("forcedup"));
    screens().expectForm<CardConfirmation>([](CardConfirmation& c) {
        EXPECT_FALSE(c.forceDuplicate());
        c.process();
    });
    ASSERT_TRUE(payments::Send2ICV(values()));
    EXPECT_FALSE(values().flag("forcedup"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(CardConfirmationTest);

// --- the account dialog -------------------------------------------------------------------

struct AccountCase {
    const char* name;
    // "S" limits the amount by the balance and by the amount due; "R" is a refund and has neither
    // limit, nor a lower bound of zero.
    const char* odrType;
    const char* balance;
    const char* pymttotal;
    // The amount the field holds at opening, and the result when it is confirmed unchanged.
    const char* suggested;
    std::function<void(AccountPaymentDialog&)> step;
    // Compared as a whole list, so an extra, missing or reordered message fails the case.
    std::vector<std::string> messages;
    // Zero covers both a confirmed zero and a dialog that was left without a successful confirm.
    const char* result;
};

class AccountDialogTest : public PaymentDialogsTest {};

TEST_P(AccountDialogTest, ChecksInOrderAndTheAmountApplied) {
    // Builds a step that types the text and confirms once. The confirm result is not checked: a
    // refused amount leaves the dialog open, the step ends there, and the call returns 0. The
    // pointer is captured by value, so the step can outlive this call.
    auto type = [](const char* text) {
        return [text](AccountPaymentDialog& d) {
            EXPECT_TRUE(d.setAmountText(text));
            d.confirm();
        };
    };
    const AccountCase cases[] = {
        {"SuggestionConfirmed",
         "S",
         "40.00",
         "100.00",
         "40.00",
         [](AccountPaymentDialog& d) { EXPECT_TRUE(d.confirm()); },
         {},
         "40.00"},
        {"AboveTheBalance",
         "S",
         "40.00",
         "100.00",
         "40.00",
         type("60.00"),
         {std::string(payments::kAmountAboveBalanceText)},
         "0"},
        {"AboveTheAmountDueBeforeTheBalance",
         "S",
         "500.00",
         "100.00",
         "100.00",
         type("150"),
         {std::string(payments::kAmountAboveDueText)},
         "0"},
        {"Negative",
         "S",
         "40.00",
         "100.00",
         "40.00",
         type("-5"),
         {std::string(payments::kAmountNegativeText)},
         "0"},
        {"RefusedThenCorrected",
         "S",
         "40.00",
         "100.00",
         "40.00",
         [](AccountPaymentDialog& d) {
             // A refusal is not final. 60 exceeds the balance of 40.00 and the dialog stays open,
             // so 25.5 can be entered and confirmed in the same opening, leaving a single message.
             EXPECT_TRUE(d.setAmountText("60"));
             EXPECT_FALSE(d.confirm());
             EXPECT_FALSE(d.closed());
             EXPECT_TRUE(d.setAmountText("25.5"));
             EXPECT_TRUE(d.confirm());
         },
         {std::string(payments::kAmountAboveBalanceText)},
         "25.50"},
        {"ZeroPasses", "S", "40.00", "100.00", "40.00", type("0"), {}, "0"},
        {"RefundTakesAnyAmount", "R", "0.00", "-80.00", "-80.00", type("-120"), {}, "-120.00"},
        {"RefundAboveEverything", "R", "10.00", "-80.00", "-80.00", type("900"), {}, "900.00"},
        {"CancelIsNothing",
         "S",
         "40.00",
         "100.00",
         "40.00",
         [](AccountPaymentDialog& d) { d.cancel(); },
         {},
         "0"},
        {"CloseBoxIsCancel",
         "S",
         "40.00",
         "100.00",
         "40.00",
         [](AccountPaymentDialog& d) { EXPECT_TRUE(d.setAmountText("30")); },
         {},
         "0"},
        {"TextThePictureRefuses",
         "S",
         "40.00",
         "100.00",
         "40.00",
         [](AccountPaymentDialog& d) {
             // A letter, nine whole digits and a third decimal are each refused as they are typed,
             // without a message. The field keeps its suggestion, which is why confirming returns
             // 40.00.
             EXPECT_FALSE(d.setAmountText("12a"));
             EXPECT_FALSE(d.setAmountText("123456789.00"));
             EXPECT_FALSE(d.setAmountText("1.234"));
             d.confirm();
         },
         {},
         "40.00"},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        values().set("vc_odr_type", Value(c.odrType));
        values().set("balance", money(c.balance));
        values().set("pymttotal", money(c.pymttotal));
        screens().expectForm<AccountPaymentDialog>(c.step);
        // The suggestion is passed in separately; the balance, the amount due and the order type
        // are read from values().
        EXPECT_EQ(payments::applyPaymentDialog(values(), decimal(c.suggested)), decimal(c.result));
        EXPECT_EQ(messages(), c.messages);
        finish();
    }
}

// Checks the wording for both order types, including the leading and trailing spaces of the refund
// texts, which are part of the compared strings.
TEST_P(AccountDialogTest, CaptionsFollowTheOrderType) {
    struct Case {
        const char* type;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"S",
         {"Apply Payment From Account Balance",
          "Available account balance:", "Amount to apply to this payment:", "Apply Payment"}},
        {"R",
         {"Credit Refund to Account Balance ",
          "    Current Account balance: ", "   Amount to credit account: ", "Apply Credit"}},
    };
    start();
    values().set("balance", money("1234.5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        values().set("vc_odr_type", Value(c.type));
        // Built directly and never opened, so no step is needed. It is built anew in each round,
        // after the order type has been set.
        AccountPaymentDialog dialog(values(), decimal("12"));
        EXPECT_EQ((std::vector<std::string>{dialog.caption(), dialog.balanceLabel(),
                                            dialog.amountLabel(), dialog.confirmCaption()}),
                  c.texts);
        // This dialog shows plain numbers with two decimals: 1234.5 becomes 1234.50, without the
        // dollar sign and comma of the card confirmation.
        EXPECT_EQ(dialog.balanceShown(), "1234.50");
        EXPECT_EQ(dialog.amountShown(), "12.00");
    }
}

QUORVANE_INSTANTIATE_ENGINES(AccountDialogTest);

// --- the amount dialog --------------------------------------------------------------------

struct AmountCase {
    const char* name;
    // 1 asks for the primary amount and 2 for the second one; the field starts from prime_amt or
    // payothamt accordingly.
    int which;
    std::function<void(PaymentAmountEntry&)> step;
    const char* result;
    // Only taking the order total changes it, to zero; otherwise the 10.00 set before the opening
    // remains, even when another second amount is returned.
    const char* payothamt;  // afterwards
};

class AmountEntryTest : public PaymentDialogsTest {};

// Separates the ways out of the dialog. Enter in the field needs an amount other than zero, the
// Enter button accepts zero, and Cancel returns zero whatever was typed. Ending without a button
// returns the field, 33.30 in the case below, whereas the account dialog returns zero then.
TEST_P(AmountEntryTest, EntryButtonsAndF7) {
    const AmountCase cases[] = {
        {"FieldEnterWithAnAmountCloses", 1,
         [](PaymentAmountEntry& d) {
             EXPECT_TRUE(d.setAmountText("25.00"));
             d.leaveField();
             EXPECT_TRUE(d.closed());
         },
         "25.00", "10.00"},
        {"FieldEnterWithZeroStays", 1,
         [](PaymentAmountEntry& d) {
             // prime_amt is 0, so the field opens at zero and Enter does not close the dialog. The
             // next entry shows that a dollar sign and a comma are accepted: $1,200.00 is read as
             // 1200.00.
             d.leaveField();
             EXPECT_FALSE(d.closed());
             EXPECT_TRUE(d.setAmountText("$1,200.00"));
             d.leaveField();
         },
         "1200.00", "10.00"},
        {"EnterButtonClosesWithZero", 1, [](PaymentAmountEntry& d) { d.enterButton(); }, "0",
         "10.00"},
        {"UseOrderTotalZeroesTheSecondAmount", 1, [](PaymentAmountEntry& d) { d.useOrderTotal(); },
         "95.00", "0"},
        {"F7IsUseOrderTotal", 1, [](PaymentAmountEntry& d) { EXPECT_TRUE(d.pressKey("F7")); },
         "95.00", "0"},
        {"F7DoesNothingForTheSecondAmount", 2,
         [](PaymentAmountEntry& d) {
             // For the second amount the button is disabled, the key is not taken, and even a
             // direct call to useOrderTotal() changes nothing. The Enter button then returns the
             // 10.00 the field started with.
             EXPECT_FALSE(d.useOrderTotalEnabled());
             EXPECT_FALSE(d.pressKey("F7"));
             d.useOrderTotal();
             EXPECT_FALSE(d.closed());
             d.enterButton();
         },
         "10.00", "10.00"},
        {"SecondStartsAtTheSecondAmount", 2, [](PaymentAmountEntry& d) { d.leaveField(); }, "10.00",
         "10.00"},
        {"CancelIsZero", 1,
         [](PaymentAmountEntry& d) {
             // The typed 40 must not come back from Cancel.
             EXPECT_TRUE(d.setAmountText("40"));
             d.cancel();
         },
         "0", "10.00"},
        {"CloseBoxKeepsTheField", 2,
         [](PaymentAmountEntry& d) { EXPECT_TRUE(d.setAmountText("33.3")); }, "33.30", "10.00"},
        {"BeyondThePictureRefused", 1,
         [](PaymentAmountEntry& d) {
             // Six whole digits, a negative amount and letters are refused, so the field still
             // holds 0 when the Enter button closes the dialog.
             EXPECT_FALSE(d.setAmountText("100000.00"));
             EXPECT_FALSE(d.setAmountText("-5"));
             EXPECT_FALSE(d.setAmountText("abc"));
             d.enterButton();
         },
         "0", "10.00"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        // The three amounts differ, so the result tells which of them the dialog used.
        values().set("prime_amt", money("0"));
        values().set("payothamt", money("10.00"));
        values().set("pymttotal", money("95.00"));
        // The payment screen's own keys are set aside while the dialog is open.
        bool screenKey = false;
        ASSERT_TRUE(s.keys.bind("F10", [&] { screenKey = true; }));
        // F7 is bound by the screen and also used by the dialog, so this shows that the dialog's
        // meaning wins while it is open.
        ASSERT_TRUE(s.keys.bind("F7", [&] { screenKey = true; }));
        screens().expectForm<PaymentAmountEntry>([&](PaymentAmountEntry& d) {
            // False although the screen has F10 bound: the dialog neither handles the key nor
            // passes it on.
            EXPECT_FALSE(d.pressKey("F10"));
            EXPECT_EQ(d.caption(),
                      c.which == 1 ? "Primary Payment Amount" : "Secondary Payment Amount");
            EXPECT_EQ(d.question(), "What is the amount of the Check?");
            c.step(d);
        });
        // The method name is passed with trailing blanks, which the question checked above must
        // not contain.
        EXPECT_EQ(payments::paymentAmountEntry(values(), c.which, "Check   "), decimal(c.result));
        EXPECT_EQ(values().number("payothamt"), decimal(c.payothamt));
        // Has to come before the trigger below, which sets screenKey on purpose to show that the
        // screen's F7 works again.
        EXPECT_FALSE(screenKey);
        EXPECT_TRUE(s.keys.isBound("F10"));
        EXPECT_TRUE(s.keys.trigger("F7"));
        EXPECT_TRUE(screenKey);
        finish();
    }
}

// An argument of 0 has a message of its own, while 3 and -1 share another. No dialog opens and the
// answer is zero, even with 12.00 waiting in prime_amt.
TEST_P(AmountEntryTest, AnArgumentOtherThanOneOrTwoClosesAtOnce) {
    struct Case {
        int which;
        const char* message;
    };
    const Case cases[] = {{0, payments::kNoParameterText.data()},
                          {3, payments::kBadParameterText.data()},
                          {-1, payments::kBadParameterText.data()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        start();
        values().set("prime_amt", money("12.00"));
        EXPECT_EQ(payments::paymentAmountEntry(values(), c.which, "Check"), Decimal());
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // No step was filed either, so an opened form would have had nothing to answer it.
        EXPECT_TRUE(screens().shown.empty());
        finish();
    }
}

QUORVANE_INSTANTIATE_ENGINES(AmountEntryTest);

// --- the processing history and the overpayment statement ----------------------------------

class HistoryAndStatementTest : public PaymentDialogsTest {
protected:
    /// Fills the session's order list with orders of (number, total).
    void listOrders(core::Session& s, const std::vector<std::pair<int64_t, const char*>>& orders) {
        // Makes the session's list and fills it in the given order, which matters because the
        // statement uses the first row.
        platform::Table& list = payments::makePaymentOrders(s);
        for (const auto& [ordernum, total] : orders) {
            platform::Record row(list.schema());
            row.set("ordernum", Value(ordernum));
            row.set("odr_total", money(total));
            row.set("odr_type", Value("S"));
            row.set("odr_date", Value(platform::Date(2024, 3, 1)));
            row.set("incl", Value("YES"));
            (void)list.append(row);
        }
        // Leaves the list on its first row; a test that wants another position moves it
        // afterwards.
        list.goTop();
    }
    // Needs start() first, because values() dereferences the object created there. The amounts
    // give 85.50 - 60.00 = 25.50 to pay back. The card number is set in both forms so that tests
    // can check that neither reaches the statement.
    void paymentValues() {
        values().set("paynum", Value(int64_t{812}));
        values().set("pymttotal", money("60.00"));
        values().set("collected", money("85.50"));
        values().set("company", Value("Analytical Engines"));
        values().set("addr", Value("12 St James's Square"));
        values().set("city", Value("London"));
        values().set("cardnum", Value(kVisa));
        values().set("tmpcardnum", Value(kVisaShown));
    }
};

// A row in the payments table wins over the working value, even when its history is empty; the
// working value is used only when the payment has no row, as with 99. A carriage return separates
// the lines of a stored history.
TEST_P(HistoryAndStatementTest, TheViewerShowsTheStoredHistory) {
    struct Case {
        const char* name;
        int64_t paynum;
        std::string stored;
        std::string working;
        std::vector<std::string> lines;
    };
    const std::string one = "IC Verify authorized on 03/01/2024 At 10:00:00 AM by User: JOE";
    const std::string two = "IC Verify settled on 03/02/2024 At 11:30:00 AM by User: SUE";
    const Case cases[] = {
        {"StoredRowOfTwoLines", 31, one + "\r" + two, "stale", {one, two}},
        {"StoredRowEmpty", 32, "", "stale", {}},
        {"NotInThePaymentsTableTakesTheWorkingValue", 99, "", one, {one}},
    };
    appendRow(data(), "payments",
              {{"paynum", Value(int64_t{31})}, {"icvstatus", Value(one + "\r" + two)}});
    appendRow(data(), "payments", {{"paynum", Value(int64_t{32})}, {"icvstatus", Value("")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The working value is "stale" for the stored payments, so its appearance in the viewer
        // would show that the wrong source was read.
        values().set("paynum", Value(c.paynum));
        values().set("icvstatus", Value(c.working));
        screens().expectForm<payments::ProcessingHistory>([&](payments::ProcessingHistory& v) {
            EXPECT_EQ(v.lines(), c.lines);
            v.exit();
        });
        payments::showProcessingHistory(values());
        finish();
    }
}

// Runs the statement once by preview and once by print. They must differ only in the kind of
// output, with the same single record and the same values.
TEST_P(HistoryAndStatementTest, TheStatementRunsOverTheFirstOrderOfTheList) {
    struct Case {
        const char* name;
        std::function<void(payments::RefundStatement&)> step;
        platform::ReportRequest::Output output;
    };
    const Case cases[] = {
        {"Preview", [](payments::RefundStatement& r) { r.preview(); },
         platform::ReportRequest::Output::PreviewPrintDialog},
        {"Print", [](payments::RefundStatement& r) { r.print(); },
         platform::ReportRequest::Output::PrintDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        paymentValues();
        listOrders(s, {{1000123, "60.00"}, {1000124, "15.00"}});
        payments::paymentOrders(s).skip();  // the statement goes back to the first row itself
        screens().expectForm<payments::RefundStatement>([&](payments::RefundStatement& r) {
            c.step(r);
            r.exit();
        });
        payments::refundStatement(values());
        const auto& runs = m_rig->reports.requests();
        // ASSERT guards the indexing below, and exactly one run shows that exit() does not start
        // another.
        ASSERT_EQ(runs.size(), 1U);
        EXPECT_EQ(runs[0].layout, "refund1");
        EXPECT_EQ(runs[0].output, c.output);
        ASSERT_EQ(runs[0].records.size(), 1U);
        EXPECT_EQ(runs[0].records[0].get("ordernum"), Value(int64_t{1000123}));
        EXPECT_EQ(runs[0].values.at("paynum"), Value("812"));
        // The second order of 15.00 is not counted: the total is $60.00, not $75.00, and $85.50 -
        // $60.00 leaves $25.50.
        EXPECT_EQ(runs[0].values.at("orders_total"), Value("$60.00"));
        EXPECT_EQ(runs[0].values.at("collected"), Value("$85.50"));
        EXPECT_EQ(runs[0].values.at("amount_due"), Value("$25.50"));
        // Both forms of the card number contain 1111, so one search over each value finds either
        // of them.
        for (const auto& [name, value] : runs[0].values) {
            EXPECT_EQ(value.display().find("1111"), std::string::npos) << name;
        }
        EXPECT_EQ(ui().shown().front(),
                  (platform::ShownEntry{platform::ShownKind::Wait, "Loading Data..."}));
        // Limiting the report to one order must not remove the others from the session's list.
        EXPECT_EQ(payments::paymentOrders(s).count(), 2);
        finish();
    }
}

// Print and preview each give the message and send no report. The form stays open after the first
// one, so both can be tried in one opening.
TEST_P(HistoryAndStatementTest, AnEmptyOrderListPrintsNothing) {
    core::Session& s = start();
    paymentValues();
    listOrders(s, {});
    screens().expectForm<payments::RefundStatement>([](payments::RefundStatement& r) {
        r.print();
        r.preview();
        r.exit();
    });
    payments::refundStatement(values());
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{"No matching records found.",
                                                    "No matching records found."}));
    finish();
}

// Follows the statement through its real layout into a PDF and reads the text back, where the
// tests above stop at the recorded request.
TEST_P(HistoryAndStatementTest, TheRenderedStatementReadsBackFromThePdf) {
    ensureGuiApplication();
    core::Session& s = start();
    // The service below is given these same layouts, so refund1 has to be registered before the
    // statement runs.
    payments::registerPaymentLayouts(m_rig->context->reportLayouts());
    paymentValues();
    listOrders(s, {{1000123, "60.00"}, {1000124, "15.00"}});
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "refund1.pdf";
    PdfInstead service(m_rig->context->reportLayouts(), ui(), pdf.string());
    // The context now points at a local object. It is pointed back at the rig's recorder right
    // after the run and before the first ASSERT, so an early return cannot leave it with a
    // dangling pointer.
    m_rig->context->setReports(&service);
    screens().expectForm<payments::RefundStatement>([](payments::RefundStatement& r) {
        r.preview();
        r.exit();
    });
    payments::refundStatement(values());
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

    // Comes after the existence check, so that check does not depend on the text tool.
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // 03/05/2024 is the rig's current date, while 03/01/2024 is the order date given by
    // listOrders().
    for (const char* expected :
         {"Overpayment Statement", "Date: 03/05/2024", "Ada Lovelace", "Analytical Engines",
          "Customer No: 7", "Payment No: 812", "1000123", "03/01/2024", "60.00",
          "Orders Total: $60.00", "Amount Collected: $85.50", "Amount Due Back: $25.50"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The second order is in the list but must not be printed, and no part of the card number may
    // appear. The whole text is shown on failure, since a missing match alone would not tell what
    // was rendered.
    EXPECT_EQ(text.find("1000124"), std::string::npos) << text;
    EXPECT_EQ(text.find("1111"), std::string::npos) << text;
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(HistoryAndStatementTest);

}  // namespace
}  // namespace quorvane::testing
