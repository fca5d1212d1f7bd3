// The batch screen through Qt under the offscreen platform, against the fake card peer: the
// request sent by its button, the processor's wait form shown until the answer comes and
// closing by itself, and the screen's counts showing the answer.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "card_batches/batch_screen.h"
#include "card_batches/journey_fixture.h"
#include "card_batches/ui/card_batches_views.h"
#include "card_processors/ui/pc_charge_wait_view.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class BatchJourneyViewsTest : public QtTestApplication, public BatchJourneyTest {
protected:
    void SetUp() override {
        BatchJourneyTest::SetUp();
        card_batches::registerCardBatchViews(m_screens);
        card_processors::registerPcChargeViews(m_screens);
        m_rig->context->setScreens(&m_screens);
    }

    /// The wait form's step: shown while no answer came, it closes by itself once the answer
    /// file is there (its check made every few milliseconds here instead of its own period).
    static void closesByItself(platform::FormView& view, const std::filesystem::path& answer,
                               int& shownCount) {
        ++shownCount;
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(child<QLabel>(view, "lblProcessingTime").text(),
                  QStringLiteral("Processing time:"));
        child<QTimer>(view, "tmrCheck").setInterval(5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isVisible(); }, 10000));
        // Closed for the answer, which is evaluated once the form is gone.
        EXPECT_TRUE(std::filesystem::exists(answer));
    }
    static std::string label(platform::FormView& view, std::string_view name) {
        return child<QLabel>(view, name).text().toStdString();
    }
    /// The batch screen's counts of rows sent, answered and declined as it shows them.
    static void expectCounts(platform::FormView& view, const std::string& sent,
                             const std::string& succeeded, const std::string& failed) {
        EXPECT_EQ(label(view, "lblSent"), sent);
        EXPECT_EQ(label(view, "lblSucceeded"), succeeded);
        EXPECT_EQ(label(view, "lblFailed"), failed);
        EXPECT_EQ(label(view, "lblReady"), "0");
    }

    /// The batch screen over the selection, shown through Qt as its steps say; the batch
    /// number the first order then carries.
    int64_t showBatchScreen() {
        card_batches::ccbatch(session());
        finish();
        return orderRow(101).get("ccbatchnum").integer();
    }

    platform::QtScreens m_screens;
};

TEST_P(BatchJourneyViewsTest, CreateReqFileWaitsForIcverifyAndShowsTheAnsweredCounts) {
    const std::vector<int64_t> orders = ordersWithCards(2);
    select(orders);
    FormSteps steps(m_screens);
    int waits = 0;
    steps["icvw4ans"] = [this, &waits](platform::FormView& view) {
        // The processor starts while the form waits, and answers a little later.
        EXPECT_FALSE(std::filesystem::exists(icverifyAnswer()));
        icverifyPeer("* late 100 Y123456\n");
        closesByItself(view, icverifyAnswer(), waits);
    };
    steps["ccbatch"] = [this](platform::FormView& view) {
        EXPECT_EQ(label(view, "lblSent"), "0");
        QPushButton& request = child<QPushButton>(view, "cmdCreateReqFile");
        ASSERT_TRUE(request.isEnabled());
        ui().expectYesNo("Create ICVERIFY request file?", true);
        request.click();
        expectCounts(view, "2", "2", "0");
        EXPECT_FALSE(request.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdEvalAnswer").isEnabled());
        child<QPushButton>(view, "cmdExit").click();
    };
    const int64_t batchno = showBatchScreen();
    EXPECT_EQ(waits, 1);
    ASSERT_GT(batchno, 0);
    for (int64_t ordernum : orders) {
        EXPECT_TRUE(batchRow(batchno, ordernum).get("processed").logical());
        EXPECT_TRUE(orderRow(ordernum).get("processed").logical());
    }
    EXPECT_EQ(allCharges().size(), 2u);
    expectChargedAtMostOnce(orders, "Y");
}

TEST_P(BatchJourneyViewsTest, CreateReqFileWaitsForPcChargeRowByRowAndShowsTheDecline) {
    const std::vector<int64_t> orders = ordersWithCards(2);
    select(orders);
    peer(forOrder(101, "late 100 APPROVED AU101 Y") +
         forOrder(102, "answer NOT_APPROVED DECL02 N"));
    FormSteps steps(m_screens);
    int waits = 0;
    steps["cc_wait_screen_pc_charge"] = [this, &waits](platform::FormView& view) {
        closesByItself(view, answerPath(), waits);
    };
    steps["ccbatch"] = [this](platform::FormView& view) {
        child<QComboBox>(view, "cboProcessor").setCurrentText(QStringLiteral("PC Charge"));
        ui().expectYesNo(" Process Batch? ", true);
        ui().expectYesNo("There were 1 orders that were not processed.  Print report of these?",
                         false);
        child<QPushButton>(view, "cmdCreateReqFile").click();
        expectCounts(view, "2", "1", "1");
        EXPECT_FALSE(child<QPushButton>(view, "cmdCreateReqFile").isEnabled());
        child<QPushButton>(view, "cmdExit").click();
    };
    const int64_t batchno = showBatchScreen();
    EXPECT_EQ(waits, 2);
    ASSERT_TRUE(header(batchno));
    EXPECT_EQ(textIn(*header(batchno), "ccprocess"), "PC Charge");
    EXPECT_TRUE(orderRow(101).get("processed").logical());
    EXPECT_FALSE(orderRow(102).get("processed").logical());
    EXPECT_TRUE(batchRow(batchno, 102).get("failed").logical());
    expectChargedAtMostOnce(orders, "APPROVED");
}

QUORVANE_INSTANTIATE_ENGINES(BatchJourneyViewsTest);

}  // namespace
}  // namespace quorvane::testing
