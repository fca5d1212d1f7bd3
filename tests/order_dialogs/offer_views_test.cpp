/*
 * Drives the real Qt views of the cross-sell offer, the daily specials and the cross-sell
 * maintenance with mouse clicks and keys. start() replaces the session's scripted screens by
 * QtScreens and registers the views; a test then stores a step under a form's name and calls the
 * dialog function, which runs that step on the open view. Yes/No questions still go to the
 * scripted ui(), so they must be expected before the click or focus change that raises them.
 * Stored rows and order lines are checked after the form has closed.
 */
#include "order_dialogs/ui/offer_views.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "order_dialogs/cross_sell.h"
#include "order_dialogs/cross_sell_maintenance.h"
#include "order_dialogs/daily_specials.h"
#include "order_dialogs/offers_fixture.h"
#include "order_entry/order_state.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::FormView;

class OfferViewsTest : public QtTestApplication, public OffersTest {
protected:
    core::Session& start() {
        core::Session& s = startSession();
        // The session must exist first, since its start sets up the context. The views must be
        // registered before a dialog function asks for a form by name.
        m_rig->context->setScreens(&m_screens);
        order_dialogs::registerOfferViews(m_screens);
        return s;
    }

    platform::QtScreens m_screens;
    // Declared after m_screens because it is built from it: members are initialised in order of
    // declaration and destroyed in reverse.
    FormSteps m_steps{m_screens};
};

TEST_P(OfferViewsTest, CrossSellOfferSelectsSearchesAndExits) {
    core::Session& s = start();
    order_entry::OrderState order = newOrder(s);
    m_steps["crosssll"] = [](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Cross Sell Items");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto& list = child<QListWidget>(view, "lstCsitems");
        // A100 has five cross-sell pairs. GHOSTX without a stock record and the inactive INACT are
        // listed as well.
        ASSERT_EQ(list.count(), 5);
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 11), "No     B200");
        EXPECT_EQ(child<QLineEdit>(view, "txtCsitem").text().toStdString(), "B200");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtCsmemo").toPlainText().toStdString(),
                  "Goes with mugs");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllYes"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtCsTotalAll").text().toStdString(), "21.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtSelstat").text().toStdString(), "Yes");
        EXPECT_TRUE(saveScreenshot(view, "crosssll"));
        // The typed words are turned to capitals, as the keywords are stored. SHIRT-RS carries
        // both RED and SHIRT; its row replaces the five pairs, and the total of the earlier
        // selection falls back to 0.00.
        typeInto(view, "txtCskeyword", "red shirt");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSearch"), Qt::LeftButton);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(child<QLineEdit>(view, "txtCsitem").text().toStdString(), "SHIRT-RS");
        EXPECT_EQ(child<QLineEdit>(view, "txtCskeyword").text().toStdString(), "RED SHIRT");
        EXPECT_EQ(child<QLineEdit>(view, "txtCsTotalAll").text().toStdString(), "0.00");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // Leaving by Exit still returns true, and the order gets no line.
    EXPECT_TRUE(order_dialogs::crosssll(s, order, "A100"));
    EXPECT_EQ(lineRows(s, {"item"}), std::vector<std::string>{});
}

TEST_P(OfferViewsTest, DailySpecialsSelectTotalAndLeaveByEscapeAsExit) {
    core::Session& s = start();
    setCfg(s, {{"dsnotes", text("Mugs all week")}});
    order_entry::OrderState order = newOrder(s);
    m_steps["dailyspc"] = [](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Daily Specials");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto& list = child<QListWidget>(view, "lstDslist");
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 12), "No      A100");
        EXPECT_EQ(child<QLineEdit>(view, "txtDsitem").text().toStdString(), "A100");
        EXPECT_EQ(child<QLineEdit>(view, "txtDsdisc").text().toStdString(), "10.0");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtDsnotes").toPlainText().toStdString(),
                  "Mugs all week");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllYes"), Qt::LeftButton);
        // 18.00 + 5.00 + 1.00 for the three specials of the fixture.
        EXPECT_EQ(child<QLineEdit>(view, "txtDstotal").text().toStdString(), "24.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtSelstat").text().toStdString(), "Yes");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllNo"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtDstotal").text().toStdString(), "0.00");
        // Escape must end the form as Exit does: DisplayDS then returns 0 and no special reaches
        // the order.
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    EXPECT_EQ(order_dialogs::DisplayDS(s, order), 0);
    EXPECT_EQ(lineRows(s, {"item"}), std::vector<std::string>{});
}

TEST_P(OfferViewsTest, MaintenanceAsksSaveOnceWhenTheUserReturnsToTheItem) {
    core::Session& s = start();
    m_steps["csitemae"] = [this](FormView& view) {
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        typeInto(view, "txtItemfield", "A100");
        // Leaving the item field loads the item; the description, pairs and keywords below are
        // filled by this key.
        QTest::keyClick(&child<QLineEdit>(view, "txtItemfield"), Qt::Key_Tab);
        EXPECT_EQ(child<QLineEdit>(view, "txtItemdesc").text().toStdString(), "Blue mug");
        EXPECT_EQ(child<QListWidget>(view, "lstCslist").count(), 5);
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtCskeyword").toPlainText().toStdString(),
                  "RED MUG");
        child<QPlainTextEdit>(view, "edtCskeyword").setPlainText("TEA");
        // The question comes up during setFocus, when the user returns to the item field with a
        // changed keyword text, so its answer must already be waiting.
        ui().expectYesNo("Save?", true);
        child<QLineEdit>(view, "txtItemfield").setFocus(Qt::TabFocusReason);
        // An empty list proves that the save question was really asked, before the next one is
        // queued.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(saveScreenshot(view, "csitemae"));
        ui().expectYesNo("Exit without saving changes?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    order_dialogs::csitemae(s);
    std::vector<std::string> keywords;
    // The table also holds keywords of SHIRT-RS and HAT-BL, so rows are picked by the prefix
    // "A100|". RED and MUG must be gone: saving replaces the item's words by those typed.
    for (const std::string& row : storedRows("cskeywd", {"csk_item", "csk_keywd"})) {
        if (row.rfind("A100|", 0) == 0) {
            keywords.push_back(row);
        }
    }
    EXPECT_EQ(keywords, std::vector<std::string>{"A100|TEA"});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OfferViewsTest);

}  // namespace
}  // namespace quorvane::testing
