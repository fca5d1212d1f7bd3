// The history list and the selection screen under the offscreen platform: the lines and
// buttons found by object name, a batch opened by activating its row, and a selection made
// from the criteria typed and clicked.

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_batches/batch_loop.h"
#include "card_batches/batch_state.h"
#include "card_batches/ui/card_batches_views.h"
#include "card_processors/batch_contract.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

// Qt's offscreen application and the batch store share one fixture here. The modules custpros and
// ccbchrps are replaced by recorders, so a test learns from m_opened what the screens started,
// without any batch really being sent.
class SelectionViewsTest : public QtTestApplication, public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        card_batches::registerCardBatchViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        // Both recorders log the batch number the run holds at the moment of the call, then the
        // order numbers in srchtemp if that area is open. A start thus leaves "ccbchrps 11" alone,
        // or "custpros -1" followed by "1001".
        for (const char* name : {"custpros", "ccbchrps"}) {
            session().modules.add(name, [this, name](core::Session& s, const std::vector<Value>&) {
                m_opened.push_back(std::string(name) + " " +
                                   std::to_string(card_processors::batchRun(s).batchno));
                if (platform::Table* srchtemp = s.area("srchtemp")) {
                    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
                        m_opened.push_back(std::to_string(srchtemp->get("ordernum").integer()));
                    }
                }
            });
        }
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it has to stay declared after it.
    FormSteps m_steps{m_screens};
    std::vector<std::string> m_opened;
};

TEST_P(SelectionViewsTest, TheHistoryListOpensTheBatchOfTheRowActivated) {
    addHeader(11, {{"createdreq", flag(true)}, {"procans", flag(true)}});
    addHeader(12, {{"createdreq", flag(true)}, {"onhold", flag(true)}});
    int shown = 0;
    m_steps["ccbhlist"] = [&](platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstHistory");
        // The list comes up again once the opened batch returns. Without this exit the step would
        // activate the row a second time and the mainline would not end.
        if (++shown == 2) {
            child<QPushButton>(view, "cmdExit").click();
            return;
        }
        ASSERT_EQ(list.count(), 2);
        // Batch 12 was added last and stands first, which makes item(1), activated below, batch
        // 11.
        EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("    12 03/05/2024")));
        EXPECT_TRUE(list.item(0)->text().endsWith(QStringLiteral("On Hold")));
        EXPECT_EQ(child<QPushButton>(view, "cmdNewBatch").text().toStdString(),
                  "Authorize A New Batch");
        EXPECT_TRUE(child<QPushButton>(view, "cmdSettleBatch").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdBrowse").isVisibleTo(&view));
        child<QCheckBox>(view, "chkNonOkOnly").click();
        ASSERT_EQ(list.count(), 1);
        // The second click takes the filter off again; with one row left there would be no item(1)
        // to activate.
        child<QCheckBox>(view, "chkNonOkOnly").click();
        ASSERT_EQ(list.count(), 2);
        (void)saveScreenshot(view, "ccbhlist");
        emit list.itemActivated(list.item(1));
    };
    card_batches::ccbatch_mainline(session());
    EXPECT_EQ(shown, 2);
    // No order number follows the batch, as no srchtemp rows are there on this path.
    EXPECT_EQ(m_opened, std::vector<std::string>{"ccbchrps 11"});
}

TEST_P(SelectionViewsTest, TheSelectionScreenProcessesTheCriteriaClicked) {
    addCustomer(1);
    // The two orders differ in nothing but number and source key, so the key alone decides which
    // one is selected.
    cardOrder(1001, 1, "10.00", {{"advert", text("WEB")}});
    cardOrder(1002, 1, "10.00", {{"advert", text("MAIL")}});
    m_steps["ccbhlist"] = [&](platform::FormView& view) {
        // m_opened also tells the showings apart: it is empty until custpros has been started, so
        // the first showing begins a batch and a later one leaves.
        if (m_opened.empty()) {
            child<QPushButton>(view, "cmdNewBatch").click();
        } else {
            child<QPushButton>(view, "cmdExit").click();
        }
    };
    m_steps["prosodrs"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Orders to Process");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(child<QRadioButton>(view, "optKind1").isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdProcessor").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtCardTypes").text().toStdString(), "All CC Types");
        EXPECT_FALSE(child<QLineEdit>(view, "txtSourceKey").isEnabled());
        // The key's line is disabled until its box is ticked, so the click has to come before the
        // typing.
        child<QCheckBox>(view, "chkSourceKey").click();
        EXPECT_TRUE(child<QLineEdit>(view, "txtSourceKey").isEnabled());
        typeInto(view, "txtSourceKey", QStringLiteral("WEB"));
        child<QRadioButton>(view, "optKind4").click();
        EXPECT_TRUE(child<QPushButton>(view, "cmdProcessor").isEnabled());
        // Back to the kind checked at the start, so that the selection is made with it; optKind4
        // was clicked just to see the processor button become enabled.
        child<QRadioButton>(view, "optKind1").click();
        (void)saveScreenshot(view, "prosodrs");
        child<QPushButton>(view, "cmdProcess").click();
    };
    card_batches::ccbatch_mainline(session());
    // The run still holds -1 as its batch number when custpros starts. Order 1002 is missing
    // because its key is MAIL.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"custpros -1", "1001"}));
}

QUORVANE_INSTANTIATE_ENGINES(SelectionViewsTest);

}  // namespace
}  // namespace quorvane::testing
