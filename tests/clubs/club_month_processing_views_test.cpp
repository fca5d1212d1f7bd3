/*
 * Drives the month clubs' processing form through its real Qt widgets, with scripted answers to
 * its questions. SetUp builds the installation and its rows and registers the views on m_screens;
 * open() then ties those screens to a new session and registers the modules. The test keys a step
 * to each form name, runs the module "ocpross", and the steps click the buttons while that run is
 * still going on. Failed or unused expectations are checked once the run has returned.
 */
#include "clubs/ui/club_month_processing_views.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "clubs/club_month_processing.h"
#include "clubs/month_club_fixture.h"
#include "core/session.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Value;
using testing::child;

class ClubMonthProcessingViewsTest : public testing::QtTestApplication,
                                     public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The data set must exist before the loop below can append the login's and the club's rows
        // to it.
        createInstallation({"maindata"});
        registerClubMonthProcessingViews(m_screens);
        addLogin("ABC", "x");
        for (const auto& [table, fields] : testing::monthClubRows()) {
            appendRow(*store().dataSet("maindata"), table, fields);
        }
    }

    core::Session& open() {
        // Leaves m_rig pointing at the new session's rig; it is null until then, so a test calls
        // open() before it touches m_rig->ui.
        m_rig = &newDataSetSession();
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        s.login.lastid = "ABC";
        registerClubMonthProcessingModules(s.modules);
        return s;
    }

    platform::QtScreens m_screens;
    testing::SessionRig* m_rig = nullptr;
};

// The screen opened by its module name: Add Orders through the confirmation, then Auto
// Process, the counts and the buttons following each step; screenshots of both forms.
TEST_P(ClubMonthProcessingViewsTest, AddOrdersAndAutoProcessKeyed) {
    core::Session& s = open();
    platform::ScriptedUi& ui = m_rig->ui;
    testing::FormSteps steps(m_screens);
    // Steps are found by form name, not by the order of assignment: this one is set first, yet
    // runs inside the Add Orders click of "ocpross".
    steps["ocvalid"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add Orders?");
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "      6");
        EXPECT_EQ(child<QLineEdit>(view, "txtNoTax").text().toStdString(), "$ 16.00");
        auto& state = child<QComboBox>(view, "cboState");
        EXPECT_EQ(state.count(), 3);
        state.setCurrentIndex(2);
        // In Qt setCurrentIndex does not emit activated, which stands for a user's choice, so the
        // signal is sent by hand. The tax of 0.46 on 16.00 then gives the 16.46 below.
        emit state.activated(2);
        EXPECT_EQ(child<QLineEdit>(view, "txtTax").text().toStdString(), "$  0.46");
        EXPECT_EQ(child<QLineEdit>(view, "txtInState").text().toStdString(), "$ 16.46");
        EXPECT_TRUE(testing::saveScreenshot(view, "ocvalid"));
        child<QPushButton>(view, "cmdAddOrders").click();
    };
    steps["ocpross"] = [&ui](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Process Club Memberships");
        EXPECT_EQ(child<QLabel>(view, "lblHeader").text().toStdString(),
                  " Club / Month / Year / Batch: Tea Club / March / 2024 / 1");
        EXPECT_FALSE(child<QPushButton>(view, "cmdCcBatch").isEnabled());
        // Both answers are queued ahead of the click, because the questions are asked while
        // click() is still running.
        ui.expectYesNo(std::string(kFirstBatchQuestion), true);
        ui.expectYesNo("6 new members found to process\nContinue?", true);
        child<QPushButton>(view, "cmdAddOrders").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtOrders").text().toStdString(), "7");
        EXPECT_TRUE(child<QPushButton>(view, "cmdAutoProcess").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdShipFile").isEnabled());
        ui.expectYesNo(std::string(kAutoProcessQuestion), true);
        ui.expectYesNo(std::string(kNoMoneyQuestion), true);
        child<QPushButton>(view, "cmdAutoProcess").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtCcProc").text().toStdString(), "7");
        EXPECT_TRUE(child<QPushButton>(view, "cmdShipFile").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdPrintWo").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "ocpross"));
        child<QPushButton>(view, "cmdClose").click();
    };
    ASSERT_TRUE(s.modules.run(s, "ocpross", {Value(int64_t{1}), Value(testing::kMonth)}));
    EXPECT_EQ(ui.failures(), std::vector<std::string>{});
    // An empty list here proves that all four queued questions were really asked; failures() alone
    // would not show one that never came up.
    EXPECT_EQ(ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(ClubMonthProcessingViewsTest);

}  // namespace
}  // namespace quorvane::clubs
