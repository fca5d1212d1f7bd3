// The payment screens reached from the order screen under the offscreen platform, through
// the real views: the order screen open on a stored order, its Process Payments, a card
// typed and charged through the fake ICVerify, and the order screen's refreshed state.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_screen.h"
#include "order_entry/ui/order_entry_views.h"
#include "payments/payment_commands.h"
#include "payments/payment_screen.h"
#include "payments/payment_values.h"
#include "payments/wexmoor_screen.h"
#include "payments/ui/payments_views.h"
#include "payment_order_fixture.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

// The digits are without dashes, so the final scan looks for the unbroken run. A value kept as
// 4111-1111-1111-1111 would not match it.
constexpr const char* kTypedCard = "4111111111111111";
constexpr const char* kSecondCard = "5500000000000004";

// QtTestApplication is the first base, so it is constructed before the fixture and before the
// screens held as members. Each test fills m_steps by form name and then runs order1. The steps
// nest: the order form's step opens the payment form, whose own step runs before the order form's
// step goes on.
class PaymentOrderScreenTest : public QtTestApplication, public PaymentOrderTest {
protected:
    void SetUp() override {
        PaymentOrderTest::SetUp();
        order_entry::registerOrderEntryViews(m_screens);
        order_dialogs::registerOrderDialogViews(m_screens);
        payments::registerPaymentsViews(m_screens);
    }

    /// Waits for a window shown over another to become the active one, as the window
    /// conventions grant it on this platform.
    static void activate(QWidget& view) {
        // Activation is only a request to the platform and arrives through the event loop, so the
        // wait keeps events running until the window reports itself active or the wait times out.
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&view] { return view.isActiveWindow(); }))
            << view.objectName().toStdString();
    }
    /// Chooses an entry of a list as a user does: the row set, then activated.
    static void choose(QWidget& view, const char* list, const char* entry) {
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is emitted by hand. A missing entry ends only this helper: the calling
        // step goes on with the old choice.
        auto& box = child<QComboBox>(view, list);
        const int index = box.findText(QString::fromUtf8(entry));
        ASSERT_GE(index, 0) << list << " " << entry;
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
    /// Types into a field and leaves it by Tab.
    static void typeAndLeave(QWidget& view, const char* field, const char* typed) {
        // Tab moves the focus on, so the text read afterwards is what the field holds once it has
        // been left, for example a card number grouped with dashes.
        typeInto(view, field, QString::fromUtf8(typed));
        QTest::keyClick(&child<QLineEdit>(view, field), Qt::Key_Tab);
    }
    /// The order screen's Process pad, Process Payments.
    static void processPayments(QWidget& orderView) {
        // Triggering the action runs its handler without popping up the menu. The caller checks
        // the visited forms on the next line, so the payment screens must have run to their end
        // inside this call.
        auto& bar = child<QMenuBar>(orderView, "order_menu");
        child<QAction>(bar, "barProcess7").trigger();
    }

    // Declared before m_steps, which is constructed from it; members are built in this order and
    // destroyed in the reverse one.
    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

// Follows one card from typing to storage: the order form's button opens the payment form, F11
// there brings up the send2icv dialog, and its button starts the charge. All steps are set before
// order1 runs, because they are called from inside that run.
TEST_P(PaymentOrderScreenTest, ACardTypedOnThePaymentScreenIsChargedThroughIcverify) {
    storePayableOrder(1001);
    core::Session& s = paymentSession();
    // Has to come before order1 is run, so that the forms it opens are the real views registered
    // in SetUp.
    m_rig->context->setScreens(&m_screens);
    // The peer works in the folder the fixture stored as icverdir. It answers Y123456A, and the
    // approval expected on the order and the payment is 123456A, without the leading Y.
    FakeCardPeer peer("icverify", m_folder, "* answer Y123456A\n", m_config.home / "peer");
    ASSERT_TRUE(peer.running());

    std::vector<std::string> forms;
    m_steps["send2icv"] = [&](platform::FormView& dialog) {
        forms.push_back("send2icv");
        activate(dialog);
        // The box is found checked, not set here; the stored history is expected to say "IC Verify
        // settled" at the end.
        EXPECT_TRUE(child<QCheckBox>(dialog, "chkSettle").isChecked());
        child<QPushButton>(dialog, "cmdProcess").click();
    };
    m_steps["payment"] = [&](platform::FormView& view) {
        forms.push_back("payment");
        activate(view);
        // The cast is unchecked and relies on the step's name: a session of client 0 opens
        // PaymentScreen under "payment", while client 62 gets another class under
        // "payment_wexmoor".
        auto& screen = static_cast<payments::PaymentScreen&>(view.model());
        EXPECT_EQ(screen.values().text("aemode"), "ADD");
        EXPECT_EQ(child<QLineEdit>(view, "txtPymttotal").text().toStdString(), "10.00");
        choose(view, "cboTmpmop", "Credit Card");
        choose(view, "cboTmpcctype", "Visa");
        typeAndLeave(view, "txtTmpcardnum", kTypedCard);
        // The sixteen typed digits come back grouped as in the mask of the fixture's Visa row,
        // 9999-9999-9999-9999.
        EXPECT_EQ(child<QLineEdit>(view, "txtTmpcardnum").text().toStdString(),
                  "4111-1111-1111-1111");
        typeAndLeave(view, "txtExp", "12/27");
        typeAndLeave(view, "txtCvv2", "123");
        // No amount was typed: the primary amount is the order's whole total of 10.00.
        EXPECT_EQ(child<QLineEdit>(view, "txtPrime_amt").text().toStdString(), "10.00");
        EXPECT_TRUE(saveScreenshot(view, "payment_from_order"));
        // The send2icv dialog opens, runs its step and closes within this key press, which is why
        // the screen can be checked as closed right after it.
        QTest::keyClick(&view, Qt::Key_F11);
        EXPECT_TRUE(screen.closed());
    };
    // Starts at 0 and is set in the order form's step, so the later check for a positive number
    // also fails if that step never ran.
    int64_t paynum = 0;
    m_steps["frmOrder"] = [&](platform::FormView& view) {
        activate(view);
        auto& screen = static_cast<order_entry::OrderScreen&>(view.model());
        EXPECT_EQ(child<QPushButton>(view, "cmgProcessbtn58").text().toStdString(),
                  "Process Payments");
        // The click returns only after the payment screens have closed, so both names are in the
        // list by the next line.
        child<QPushButton>(view, "cmgProcessbtn58").click();
        EXPECT_EQ(forms, (std::vector<std::string>{"payment", "send2icv"}));
        activate(view);
        // The order screen shows the paid, processed order.
        paynum = screen.order().whole("paynum");
        EXPECT_GT(paynum, 0);
        EXPECT_TRUE(screen.order().flag("processed"));
        EXPECT_EQ(screen.order().text("approval"), "123456A");
        EXPECT_EQ(screen.order().text("mop"), "R");
        EXPECT_EQ(child<QPushButton>(view, "cmgProcessbtn58").text().toStdString(),
                  "Reprocess Pymts");
        QTest::keyClick(&view, Qt::Key_X, Qt::AltModifier);
        EXPECT_TRUE(screen.closed());
    };
    // Returns once the order screen has been closed by Alt+X in its step; the checks below then
    // read the stored rows, not the screen's copy.
    ASSERT_TRUE(s.modules.run(s, "order1", {Value("EDIT"), Value(int64_t{1001})}));
    EXPECT_EQ(ui().lastMessage(), " Your payment was sucessfully processed. ");
    finish();

    // One charge, of the order's 10.00 on the card's last four digits.
    const std::vector<std::string> ledger = peer.ledger();
    // Must stop the test on a mismatch, since the lines below index the first entry.
    ASSERT_EQ(ledger.size(), 1U);
    EXPECT_NE(ledger[0].find("1111"), std::string::npos) << ledger[0];
    EXPECT_NE(ledger[0].find("10.00"), std::string::npos) << ledger[0];
    ASSERT_GT(paynum, 0);
    EXPECT_EQ(platform::integerOf(storedValue("orders", "ordernum", 1001, "paynum")), paynum);
    EXPECT_TRUE(platform::logicalOf(storedValue("orders", "ordernum", 1001, "processed")));
    EXPECT_EQ(storedText("orders", "ordernum", 1001, "approval"), "123456A");
    EXPECT_EQ(storedText("orders", "ordernum", 1001, "cardnum_last4"), "1111");
    // The code 123 was typed, yet after the charge both the plain and the _enc column are empty,
    // here on the order and below on the payment.
    EXPECT_EQ(storedText("orders", "ordernum", 1001, "cvv2"), "");
    EXPECT_EQ(storedText("orders", "ordernum", 1001, "cvv2_enc"), "");
    EXPECT_TRUE(platform::logicalOf(storedValue("payments", "paynum", paynum, "payvalidcc")));
    EXPECT_EQ(storedText("payments", "paynum", paynum, "paymop"), "R");
    EXPECT_EQ(storedText("payments", "paynum", paynum, "payapprov"), "123456A");
    EXPECT_EQ(platform::decimalOf(storedValue("payments", "paynum", paynum, "prime_amt")),
              platform::Decimal::parseOrThrow("10.00"));
    EXPECT_EQ(storedText("payments", "paynum", paynum, "payccnum_last4"), "1111");
    EXPECT_EQ(storedText("payments", "paynum", paynum, "paycvv2"), "");
    EXPECT_EQ(storedText("payments", "paynum", paynum, "paycvv2_enc"), "");
    // One field gathers the whole course of the charge, so each stage is searched for within the
    // text instead of comparing all of it.
    const std::string history = storedText("payments", "paynum", paynum, "icvstatus");
    EXPECT_NE(history.find("IC Verify request file created"), std::string::npos) << history;
    EXPECT_NE(history.find("IC Verify answer file processed"), std::string::npos) << history;
    EXPECT_NE(history.find("IC Verify settled"), std::string::npos) << history;
    // The card number only in its protected forms; the filed answer is there, masked.
    EXPECT_FALSE(fs::is_empty(m_folder / "processed"));
    // The typed code 123 is not searched for: it is also the beginning of the approval 123456A,
    // which is rightly stored.
    expectNowhere({kTypedCard});
}

// Client 62 gets the payment_wexmoor form. Two cards share the 10.00 of order 1001, and no
// ICVerify peer is started: the test is about how the split and both cards are stored.
TEST_P(PaymentOrderScreenTest, ClientSixtyTwoSplitsOnePaymentOverTwoCards) {
    storePayableOrder(1001);
    // A second unpaid order of the same customer: it raises the total of all orders to 20.00 but
    // not the payment total, and must still be without a payment at the end.
    storePayableOrder(1002, {{"odr_date", Value(platform::Date(2024, 2, 20))}});
    core::Session& s = paymentSession(62);
    m_rig->context->setScreens(&m_screens);

    std::vector<std::string> forms;
    m_steps["payment_more_cc_details"] = [&](platform::FormView& dialog) {
        forms.push_back("payment_more_cc_details");
        activate(dialog);
        // The second card starts as a copy of the primary one.
        EXPECT_EQ(child<QLineEdit>(dialog, "txtCcnum2").text().toStdString(),
                  "4111-1111-1111-1111");
        typeAndLeave(dialog, "txtCcnum2", kSecondCard);
        // Typed without a leading zero; the stored ccexp_2 is expected as 07/26.
        typeAndLeave(dialog, "txtCcexp2", "7/26");
        EXPECT_EQ(child<QLineEdit>(dialog, "txtCcnum2").text().toStdString(),
                  "5500-0000-0000-0004");
        child<QPushButton>(dialog, "cmdClose").click();
    };
    m_steps["payment_wexmoor"] = [&](platform::FormView& view) {
        forms.push_back("payment_wexmoor");
        activate(view);
        auto& pay = static_cast<payments::wexmoor::OrdPay&>(view.model());
        EXPECT_EQ(pay.values().text("aemode"), "ADD");
        // The customer's two orders, the one on the order screen selected.
        auto& list = child<QListWidget>(view, "lstOrders");
        // Stops the step if the count is off, because item() returns null for a row that does not
        // exist.
        ASSERT_EQ(list.count(), 2);
        EXPECT_TRUE(list.item(0)->text().trimmed().startsWith(QStringLiteral("1002")))
            << list.item(0)->text().toStdString();
        // The blank after No belongs to the text and makes it as wide as YES, so this end is
        // compared untrimmed.
        EXPECT_TRUE(list.item(0)->text().endsWith(QStringLiteral("No ")));
        EXPECT_TRUE(list.item(1)->text().trimmed().startsWith(QStringLiteral("1001")));
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("YES")));
        EXPECT_EQ(child<QLineEdit>(view, "txtPymttotal").text().toStdString(), "10.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtAlltotal").text().toStdString(), "20.00");
        EXPECT_EQ(child<QComboBox>(view, "cboMop").currentText().toStdString(), "Credit Card");
        choose(view, "cboCcType", "Visa");
        typeAndLeave(view, "txtCardnum", kTypedCard);
        typeAndLeave(view, "txtExp", "04/27");
        choose(view, "cboMop2", "Credit Card");
        // The answer is queued first because the question comes up inside the click on the next
        // line. With yes, 10.00 is split into 5.00 and 5.00.
        ui().expectYesNo("Split the payment totals in half?", true);
        child<QCheckBox>(view, "chkDeposit").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtPrimeAmt").text().toStdString(), "5.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtPayothamt").text().toStdString(), "5.00");
        // Opens the second card's dialog, whose step runs to its end inside this click; the
        // payment window then has to be made active again.
        child<QPushButton>(view, "cmdCcDetails2").click();
        activate(view);
        EXPECT_TRUE(saveScreenshot(view, "payment_wexmoor_from_order"));
        ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), true);
        child<QPushButton>(view, "cmdSave").click();
        EXPECT_TRUE(pay.closed()) << ui().lastMessage();
    };
    int64_t paynum = 0;
    m_steps["frmOrder"] = [&](platform::FormView& view) {
        activate(view);
        auto& screen = static_cast<order_entry::OrderScreen&>(view.model());
        // From the menu this time: the order screen draws the paid order as the button does.
        processPayments(view);
        EXPECT_EQ(forms, (std::vector<std::string>{"payment_wexmoor", "payment_more_cc_details"}));
        activate(view);
        paynum = screen.order().whole("paynum");
        EXPECT_GT(paynum, 0);
        EXPECT_EQ(screen.order().text("mop"), "R");
        EXPECT_EQ(child<QPushButton>(view, "cmgProcessbtn58").text().toStdString(),
                  "Reprocess Pymts");
        QTest::keyClick(&view, Qt::Key_X, Qt::AltModifier);
        EXPECT_TRUE(screen.closed());
    };
    ASSERT_TRUE(s.modules.run(s, "order1", {Value("EDIT"), Value(int64_t{1001})}));
    finish();

    ASSERT_GT(paynum, 0);
    EXPECT_EQ(platform::integerOf(storedValue("orders", "ordernum", 1001, "paynum")), paynum);
    EXPECT_EQ(platform::integerOf(storedValue("orders", "ordernum", 1002, "paynum")), 0);
    EXPECT_EQ(storedText("payments", "paynum", paynum, "paymop"), "R");
    EXPECT_EQ(storedText("payments", "paynum", paynum, "payothmop"), "R");
    EXPECT_TRUE(platform::logicalOf(storedValue("payments", "paynum", paynum, "deposit")));
    EXPECT_EQ(platform::decimalOf(storedValue("payments", "paynum", paynum, "prime_amt")),
              platform::Decimal::parseOrThrow("5.00"));
    EXPECT_EQ(platform::decimalOf(storedValue("payments", "paynum", paynum, "payothamt")),
              platform::Decimal::parseOrThrow("5.00"));
    // No type was chosen for the second card. M is MasterCard's key and goes with the number
    // 5500000000000004, not with the Visa copied from the first card. Money Order has the key M
    // too; the creditcard flag tells the two rows apart.
    EXPECT_EQ(storedText("payments", "paynum", paynum, "cctype_2"), "M");
    EXPECT_EQ(storedText("payments", "paynum", paynum, "ccexp_2"), "07/26");
    // Both cards only in their protected forms: the sealed number opens to the card typed.
    EXPECT_EQ(storedText("payments", "paynum", paynum, "payccnum_last4"), "1111");
    // The loop checks nothing if no row matches, but the storedText calls above already fail for a
    // missing payment.
    for (const platform::Record& row : rows("payments")) {
        if (platform::integerOf(row.get("paynum")) == paynum) {
            EXPECT_EQ(payments::clearCardNumber(s, row, "payccnum"), kTypedCard);
            EXPECT_EQ(payments::clearCardNumber(s, row, "ccnum_2"), kSecondCard);
        }
    }
    expectNowhere({kTypedCard, kSecondCard});
}

}  // namespace

// Bodies written with TEST_P run only through an instantiation, which supplies their parameter.
QUORVANE_INSTANTIATE_ENGINES(PaymentOrderScreenTest);

}  // namespace quorvane::testing
