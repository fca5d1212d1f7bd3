/*
 * Connects the order selection and the batch screen to their Qt views and checks that clicks reach
 * the model and that its state comes back in labels and buttons. Each test prepares the store,
 * builds the model, then the view over it, and finishes with the exit button closing the model.
 * The model is declared before its view and so outlives it.
 */
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "card_batches/batch_screen.h"
#include "card_batches/screens_fixture.h"
#include "card_batches/selected_orders.h"
#include "card_batches/ui/batch_screen_view.h"
#include "card_batches/ui/selected_orders_view.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace cb = card_batches;

// The application base comes first because bases are constructed in that order and Qt needs an
// application object before any widget exists.
class CardBatchViewsTest : public QtTestApplication, public BatchScreensTest {};

TEST_P(CardBatchViewsTest, SelectedOrdersListAndButtons) {
    cardOrders(2);
    (void)refundOrder(2010000101, 101, 1, "-10.00");
    // The second list names the orders left out: 102 starts as No, which gives 2 of 3 selected.
    select({101, 102, 2010000101}, {102});
    cb::SelectedOrders model(session());
    cb::SelectedOrdersView view(model);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "lblTitle").text(),
              QStringLiteral("Authorize Credit Card Batch"));
    EXPECT_EQ(child<QPushButton>(view, "cmdProcess").text(), QStringLiteral("Auth. Payments"));
    EXPECT_EQ(child<QPushButton>(view, "cmdViewOrder").statusTip(),
              QStringLiteral("View highlighted order."));
    auto& list = child<QListWidget>(view, "lstOrders");
    // Stops the test on a wrong count, since item() returns null for a row that doesn't exist.
    ASSERT_EQ(list.count(), 3);
    EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("No ")));
    EXPECT_EQ(child<QLabel>(view, "lblSelected").text(),
              QStringLiteral("Number of Orders Selected: 2 of 3"));
    // Switching refunds off also deselects order 2010000101, so the count falls from 2 to 1.
    child<QCheckBox>(view, "chkIncludeRefunds").click();
    EXPECT_EQ(child<QLabel>(view, "lblSelected").text(),
              QStringLiteral("Number of Orders Selected: 1 of 3"));
    // Selects the refund again along with order 102, giving 3 of 3.
    child<QPushButton>(view, "cmdAllYes").click();
    EXPECT_EQ(child<QLabel>(view, "lblSelected").text(),
              QStringLiteral("Number of Orders Selected: 3 of 3"));
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
}

TEST_P(CardBatchViewsTest, BatchScreenShowsTheBatchAndItsButtons) {
    cardOrders(1);
    cb::CardBatchScreen model(session(), cb::CardBatchScreen::kStandardForm);
    ASSERT_TRUE(model.open());
    addHeader(model.batchno(), {{"createdreq", flag(true)}});
    addBatchRow(model.batchno(), 101, sent());
    // The header and row were written behind the model's back after open(); without a refresh it
    // would still show the empty batch.
    model.refresh();
    cb::CardBatchScreenView view(model);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "lblTitle").text(), QStringLiteral("Batch Order Authorization"));
    // Forcing applies to settlement batches, and this one is for authorization.
    EXPECT_FALSE(child<QCheckBox>(view, "chkForceSettle").isEnabled());
    EXPECT_FALSE(child<QCheckBox>(view, "chkSettle").isEnabled());
    EXPECT_EQ(child<QLabel>(view, "lblSent").text(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(view, "cboProcessor").currentText(), QStringLiteral("ICVerify"));
    EXPECT_FALSE(child<QPushButton>(view, "cmdMergeFile").isEnabled());
    ui().expectYesNo("Still put it On Hold?", true);
    child<QPushButton>(view, "cmdPutOnHold").click();
    // The click goes through the model and back to the widgets: a hold disables the other actions
    // and leaves the exit usable.
    EXPECT_FALSE(child<QPushButton>(view, "cmdEvalAnswer").isEnabled());
    EXPECT_FALSE(child<QPushButton>(view, "cmdCancel").isEnabled());
    EXPECT_TRUE(child<QPushButton>(view, "cmdExit").isEnabled());
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
}

QUORVANE_INSTANTIATE_ENGINES(CardBatchViewsTest);

}  // namespace
}  // namespace quorvane::testing
