/*
 * Drives the opening message and completed-order criteria dialogs through live Qt widgets and then
 * reads the store to see what was saved. Each test puts its user actions in the onShown callback
 * of m_screens, which runs while the form is up. The callback must be set before osmess or setup
 * is called, because that call shows the form. The checks after the call look at stored values,
 * not at widgets.
 */
#include "config/ui/config_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "config/opening_message.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;
using testing::child;

class OpeningMessageViewsTest : public testing::QtTestApplication,
                                public testing::InstallationTest {
protected:
    // The base setup has to be called by name, since gtest calls only this override.
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
    }

    // The context gets the address of the fixture's m_screens, so forms opened by this session
    // reach the onShown hook of the test.
    testing::SessionRig& start() {
        createInstallation({"maindata"});
        testing::SessionRig& rig = newDataSetSession();
        rig.context->setScreens(&m_screens);
        return rig;
    }

    platform::QtScreens m_screens;
};

TEST_P(OpeningMessageViewsTest, TabTypesATabAndSaveStoresTheMessage) {
    testing::SessionRig& rig = start();
    setInstallationRow("cfg", {{"osmessage", Value("Sale")}});
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Comments");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Opening Screen Message / Special Offers");
        EXPECT_NE(view.findChild<QMenuBar*>("comscrns"), nullptr);
        auto& date = child<QLineEdit>(view, "txtOsmenddate");
        EXPECT_FALSE(date.isEnabled());
        auto& message = child<QPlainTextEdit>(view, "edtOsmessage");
        // A widget reports focus only while its window is active, so the hasFocus check below
        // depends on this wait.
        view.activateWindow();
        (void)QTest::qWaitForWindowActive(&view);
        message.setFocus(Qt::MouseFocusReason);
        // The cursor goes behind the seeded "Sale", so Tab and "now" give "Sale\tnow".
        message.moveCursor(QTextCursor::End);
        QTest::keyClick(&message, Qt::Key_Tab);
        QTest::keyClicks(&message, "now");
        EXPECT_EQ(message.toPlainText().toStdString(), "Sale\tnow");
        EXPECT_TRUE(message.hasFocus()) << "Tab stays in the message";
        QTest::mouseClick(&child<QCheckBox>(view, "chkUseEndDate"), Qt::LeftButton);
        EXPECT_TRUE(date.isEnabled());
        // Nothing is typed into the date box: ticking the check box both enables and fills it, and
        // 03/05/2024 is stored as 5 March.
        EXPECT_EQ(date.text().toStdString(), "03/05/2024");
        EXPECT_TRUE(testing::saveScreenshot(view, "osmess"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    osmess(*rig.session);
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "osmessage").text(), "Sale\tnow");
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "osmenddate").date(),
              platform::Date(2024, 3, 5));
}

TEST_P(OpeningMessageViewsTest, TheCriteriaScreenShowsTheFiveChoices) {
    testing::SessionRig& rig = start();
    m_screens.onShown = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Setup");
        EXPECT_EQ(child<QLabel>(view, "lblCriteria").text().toStdString(),
                  "Criteria for Completed Orders");
        for (size_t i = 0; i < kCompletionCriteria.size(); ++i) {
            // Button names count from 1 and the array from 0, so optCompCrit1 shows
            // kCompletionCriteria[0].
            auto& choice = child<QRadioButton>(view, "optCompCrit" + std::to_string(i + 1));
            EXPECT_EQ(choice.text().toStdString(), kCompletionCriteria[i]);
            EXPECT_FALSE(choice.isChecked());
        }
        QTest::mouseClick(&child<QRadioButton>(view, "optCompCrit2"), Qt::LeftButton);
        // The second click must clear the first choice. The stored value is the button's number,
        // 4, not its array index, 3.
        QTest::mouseClick(&child<QRadioButton>(view, "optCompCrit4"), Qt::LeftButton);
        EXPECT_FALSE(child<QRadioButton>(view, "optCompCrit2").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "setup"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    setup(*rig.session);
    EXPECT_EQ(firstRowValue(*store().dataSet("maindata"), "datacfg", "comp_crit").integer(), 4);
}

QUORVANE_INSTANTIATE_ENGINES(OpeningMessageViewsTest);

}  // namespace
}  // namespace quorvane::config
