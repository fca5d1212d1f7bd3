/*
 * Drives the refund review list and the refund data screen through their Qt widgets and checks
 * what they show and what gets stored. Each test opens a session, builds a model on it and a view
 * on the model. Clicks and typed text enter through the view, and results are read back from the
 * widgets, the model's closed flag, the messages and the payment rows. A Yes/No answer has to be
 * queued before the click that asks the question, and finish() comes last.
 */
#include "receivables/ui/refunds_due_views.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "receivables/refunds_due_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Texts = std::vector<std::string>;

class RefundsDueViewsTest : public QtTestApplication, public RefundsDueTest {};

TEST_P(RefundsDueViewsTest, TheReviewListsCountsAndMarksARefund) {
    core::Session& s = beginWithList();
    receivables::ReviewRefundsDue model(s);
    receivables::ReviewRefundsDueView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Review Refunds Due (Over Payments)"));
    auto& grid = child<QTableWidget>(view, "grdRefunds");
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.horizontalHeaderItem(7)->text(), QStringLiteral("Select?"));
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("Baker"));
    auto& count = child<QLabel>(view, "lblSelected");
    EXPECT_EQ(count.text(), QStringLiteral("Number of Refunds Selected: 5 of 5"));
    EXPECT_EQ(child<QPushButton>(view, "cmdMarkRefunded").toolTip(),
              QStringLiteral("Mark over payments as refunded"));
    EXPECT_EQ(child<QPushButton>(view, "cmdEnterRefundData").toolTip(),
              QStringLiteral("Enter refund payment data, such as check no., etc."));

    // Clearing the selection first means the single click below must give exactly 1 of 5.
    child<QPushButton>(view, "cmdAllNo").click();
    EXPECT_EQ(count.text(), QStringLiteral("Number of Refunds Selected: 0 of 5"));
    // An item view receives mouse events on its viewport, so the click goes there, at the centre
    // of the cell in row 3, column 0. The choice itself appears in column 7.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(3, 0)).center());
    EXPECT_EQ(grid.item(3, 7)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(count.text(), QStringLiteral("Number of Refunds Selected: 1 of 5"));

    ui().expectYesNo("Mark selected orders as refunded?", true);
    child<QPushButton>(view, "cmdMarkRefunded").click();
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(messages(), Texts{"         1 orders marked as refunded."});
    EXPECT_EQ(history(1004), std::string("Shipped\r") + kLine);
    EXPECT_EQ(paymentState(501), "T -");
    finish();
}

TEST_P(RefundsDueViewsTest, TheDataScreenRefusesABadDateAndAnEmptyOne) {
    core::Session& s = begin();
    {
        // The enclosing block ends this name's scope, so payments can be declared again below to
        // read the saved row.
        platform::Table& payments = outside("payments", "paynum");
        ASSERT_TRUE(payments.seek(Value(501), platform::SeekMode::Exact));
        payments.replace({{"ovpyrefdt", Value(platform::Date(2024, 3, 5))},
                          {"ovpyrefamt", Value(platform::Decimal::parseOrThrow("7.25"))}});
    }
    receivables::OverpaymentRefunds model(s, 501);
    receivables::OverpaymentRefundsView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Over Payment Refund Data"));
    EXPECT_EQ(child<QLineEdit>(view, "txtPaynum").text(), QStringLiteral("501"));
    auto& date = child<QLineEdit>(view, "txtOvpyrefdt");
    EXPECT_EQ(date.text(), QStringLiteral("03/05/2024"));
    EXPECT_EQ(child<QLineEdit>(view, "txtOvpyrefamt").text(), QStringLiteral("7.25"));

    // Month 13 and day 45 are no date. Once the next field has been typed into, the date field
    // shows 03/05/2024 again.
    typeInto(view, "txtOvpyrefdt", QStringLiteral("13/45/2024"));
    typeInto(view, "txtOvpyrefchk", QStringLiteral("CHK 88"));
    EXPECT_EQ(date.text(), QStringLiteral("03/05/2024"));

    date.clear();
    child<QPushButton>(view, "cmdSave").click();
    EXPECT_FALSE(model.closed());
    // The list holds this one text, so the rejected 13/45/2024 gave no message. The screen stays
    // open and keeps the check number typed earlier, which the second save stores.
    EXPECT_EQ(messages(), Texts{"You must enter a refund payment date before saving."});

    typeInto(view, "txtOvpyrefdt", QStringLiteral("03/04/2024"));
    typeInto(view, "txtOvpyrefamt", QStringLiteral("9.5"));
    child<QPushButton>(view, "cmdSave").click();
    EXPECT_TRUE(model.closed());
    platform::Table& payments = outside("payments", "paynum");
    ASSERT_TRUE(payments.seek(Value(501), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(payments.get("ovpyrefchk")), "CHK 88");
    EXPECT_EQ(payments.get("ovpyrefdt").date(), platform::Date(2024, 3, 4));
    EXPECT_EQ(platform::decimalOf(payments.get("ovpyrefamt")).toString(2), "9.50");
    finish();
}

// TEST_P bodies run only when their suite is instantiated.
QUORVANE_INSTANTIATE_ENGINES(RefundsDueViewsTest);

}  // namespace
}  // namespace quorvane::testing
