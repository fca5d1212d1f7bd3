/*
 * Drives the review form through its Qt widgets, from the opening call to the exit button.
 * ccbchrps() opens the form itself, so the checks are registered beforehand as a step under the
 * form's name and run against the view it creates. That needs the views registered and the screens
 * set on the context, which SetUp does.
 */
#include "card_batches/ui/batch_review_view.h"

#include <string>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "card_batches/batch_review.h"
#include "card_batches/review_fixture.h"
#include "card_batches/ui/card_batches_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// Bases are constructed in the order listed, so the Qt application part precedes the store
// fixture.
class BatchReviewViewTest : public QtTestApplication, public ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        card_batches::registerCardBatchViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        addCustomer(51);
        addBatchRow(5, 1, 510, 1510, {{"processed", flag(true)}});
        addBatchRow(5, 2, 511, 1511);
        addHeader(5);  // a batch whose request was never created: "New"
    }
    platform::QtScreens m_screens;
};

TEST_P(BatchReviewViewTest, ShowsTheBatchAndF7EnablesTheAnswer) {
    FormSteps steps(m_screens);
    steps["ccbchrps"] = [this](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblBatchno").text().toStdString(), "    5");
        EXPECT_EQ(child<QLabel>(view, "lblBstatus").text().toStdString(), "New");
        EXPECT_EQ(child<QLabel>(view, "lblProcessed").text().toStdString(), "      1");
        // Both rows of the batch count as sent, although just one of them is processed.
        EXPECT_EQ(child<QLabel>(view, "lblSent").text().toStdString(), "      2");
        EXPECT_EQ(child<QLabel>(view, "lblProcessor").text().toStdString(), "ICVerify processing:");
        QPushButton& answer = child<QPushButton>(view, "cmdEvalAnswer");
        EXPECT_FALSE(answer.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdHold").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdMerge").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdShippingExport").isVisible());
        // The reply is queued before the key press, since the question comes up while the key is
        // being handled.
        ui().expectYesNo("Enabling the answer button", true);
        QTest::keyClick(&view, Qt::Key_F7);
        EXPECT_TRUE(answer.isEnabled());
        // Ends the form, after which control returns to the code behind ccbchrps().
        child<QPushButton>(view, "cmdExit").click();
    };
    runOn(5);
    card_batches::ccbchrps(session());
    // The work area belongs to the screen's run and must be closed once it ends.
    EXPECT_EQ(session().area("ccbhinfo"), nullptr);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BatchReviewViewTest);

}  // namespace
}  // namespace quorvane::testing
