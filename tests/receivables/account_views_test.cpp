/*
 * Runs one card payment through the real Qt widgets, from the grid to the entry form and back,
 * with a fake card peer answering the charge. The form steps are callbacks that act when their
 * form opens: the grid step clicks Add Payment, and the entry step runs inside that click.
 * Afterwards the stored row, the balance, the peer's ledger and the messages must agree on a
 * single charge of 25.90.
 */
#include "receivables/ui/account_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/table_open.h"
#include "receivables/account_charge_fixture.h"
#include "receivables/ui/receivables_views.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::MessageKind;
using platform::Value;
using testing::child;
using testing::money;

// Bases are constructed in the order listed and before members, so the Qt application part is in
// place before the fixture and m_screens.
class AccountViewsTest : public testing::QtTestApplication, public testing::AccountChargeTest {
public:
    void SetUp() override {
        AccountChargeTest::SetUp();
        addLogin("AB", "secret");
        auto t = store().installation().open(*m_registry.find("logins"), "logins_set");
        for (t->goTop(); !t->eof(); t->skip()) {
            // Without this right the Add Payment button would open no entry form.
            t->replace("actpayment", Value(true));
        }
        registerReceivablesViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(AccountViewsTest, AnAccountCreditChargedThroughTheFakeIcverify) {
    // The answer's Y marks the approval: the row stores 654321, while the ledger keeps the whole
    // Y654321.
    testing::FakeCardPeer peer("icverify", m_folder, "* answer Y654321\n", scratch());
    core::Session& s = session();
    // The context must have the Qt screens before the module runs, since the steps are tied to
    // m_screens.
    m_rig->context->setScreens(&m_screens);
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);

    // Steps are found by form name, so their order here does not matter; the grid's step runs
    // first.
    testing::FormSteps steps(m_screens);
    steps["payment_on_account"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Payment On Account");
        auto& credit = child<QPushButton>(view, "cmdCredit");
        EXPECT_FALSE(credit.isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtCardnum").isEnabled());
        testing::typeInto(view, "txtAmount", QStringLiteral("25.90"));
        auto& source = child<QComboBox>(view, "cboSource");
        ASSERT_EQ(source.itemText(1).toStdString(), "Credit Card");
        source.setCurrentIndex(1);
        // Qt does not emit activated when the index is set from code, so the test emits it as a
        // user's choice would.
        emit source.activated(1);
        EXPECT_TRUE(child<QLineEdit>(view, "txtCardnum").isEnabled());
        // Leaving the amount box enables both post buttons.
        testing::typeInto(view, "txtCardnum", QString::fromLatin1(testing::kAccountCard));
        EXPECT_TRUE(credit.isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdDebit").isEnabled());
        testing::typeInto(view, "txtExpires", QStringLiteral("12/27"));
        // Moving the focus on makes the form take over the expiry just typed.
        child<QLineEdit>(view, "txtChecknum").setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(child<QComboBox>(view, "cboCardType").currentText().toStdString(), "Visa");
        // Queued before the click, because the click asks the question and completes the charge
        // before it returns.
        ui().expectYesNo(std::string(kProcessWithIcvQuestion), true);
        QTest::mouseClick(&credit, Qt::LeftButton);
        // A fresh entry: the buttons and card boxes are off again.
        EXPECT_FALSE(credit.isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtAmount").text().toStdString(), "0.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtCardnum").text().toStdString(), "");
        EXPECT_TRUE(testing::saveScreenshot(view, "payment_on_account"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["payment_on_account_grid"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Payment on Account");
        EXPECT_EQ(child<QLineEdit>(view, "txtBalance").text().toStdString(), "$100.00");
        auto& grid = child<QTableWidget>(view, "grdPaymentOnAccount");
        EXPECT_EQ(grid.rowCount(), 0);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddPayment"), Qt::LeftButton);
        // The entry form has closed by now. An ASSERT is needed because item() returns null for a
        // missing row.
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "CREDIT");
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "25.90");
        EXPECT_EQ(grid.item(0, 4)->text().toStdString(), "Credit Card");
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "************1111");
        EXPECT_EQ(grid.item(0, 0)->foreground().color(), QColor(0, 0, 128));
        EXPECT_EQ(child<QLineEdit>(view, "txtBalance").text().toStdString(), "$125.90");
        EXPECT_TRUE(testing::saveScreenshot(view, "payment_on_account_grid"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "payment_on_account_grid", {Value(55)}));
    EXPECT_EQ(
        accountRows(),
        (std::vector<std::string>{"CREDIT|25.90|||R|AB|654321|Visa|************1111|12/27|"}));
    EXPECT_EQ(balance(), money("125.90"));
    // One ledger line means that the card was charged once; it shows only the last four digits.
    ASSERT_EQ(peer.ledger().size(), 1u);
    EXPECT_EQ(peer.ledger()[0], "icverify C1 Payment Number 1 1111 25.90 Y654321");
    EXPECT_EQ(ui().messages(MessageKind::MessBlue),
              (std::vector<std::string>{"Payment on account was sucessfully processed.",
                                        "Account credited by $25.90"}));
    expectNoClearCardNumber();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // A queued answer that no question used would be left in this list.
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(AccountViewsTest);

}  // namespace
}  // namespace quorvane::receivables
