/*
 * Drives the setup wizard through real Qt widgets, from the welcome screen to Finish, and checks
 * what ends up in the data set. The fixture seeds the tables, and start() opens a supervisor's
 * session that shows its forms through the fixture's m_screens. The test hangs a callback on
 * m_screens; running a module shows a form, and the callback then clicks and types as a user
 * would. Once both modules have run, the stored rows are read back and compared with what was
 * typed.
 */
#include "config/ui/setup_wizard_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "config/setup_wizard.h"
#include "config/ui/config_views.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;
using testing::child;

// The Qt base is constructed before the m_screens member, as C++ builds bases first; Qt needs its
// application object before any widget exists.
class SetupWizardViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
        createInstallation({"maindata"});
        addLogin("SUP", "*NONE*", 9, true);
        setInstallationRow("cfg", {{"run_setup", Value(true)}});
        platform::Database& data = *store().dataSet("maindata");
        // One row goes into the shipping, tax and SKU tables, and one login is added above. The
        // counts of 1 expected on pages 4 to 7 rest on this, so a further row here would break
        // them.
        appendRow(data, "catalogs", {{"catnum", Value(1)}});
        appendRow(data, "shipzone",
                  {{"zonenum", Value(1)},
                   {"catnum", Value(1)},
                   {"zonemax", Value(platform::Decimal::parseOrThrow("49.99"))},
                   {"standard", Value(platform::Decimal::parseOrThrow("5"))}});
        appendRow(
            data, "salestax",
            {{"txstate", Value("CA")}, {"txrate", Value(platform::Decimal::parseOrThrow("8.25"))}});
        appendRow(data, "skumast", {{"sku", Value("WIDGET")}, {"defaultdsc", Value("Widget")}});
    }

    testing::SessionRig& start() {
        testing::SessionRig& rig = newDataSetSession();
        // The context keeps the address of the fixture's object, so a callback set on m_screens
        // after start() still takes effect.
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        s.login.lastid = "SUP";
        s.login.g_is_supervisor = true;
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.arrays.ccprocess_arr = {{Value("ICVerify")}, {Value("PC Charge")}};
        registerSetupWizard(s.modules);
        return rig;
    }

    Value stored(platform::Database& db, const std::string& table, const std::string& field) {
        return firstRowValue(db, table, field);
    }

    platform::QtScreens m_screens;
};

TEST_P(SetupWizardViewsTest, TheWelcomeScreenThenSevenPagesToFinish) {
    testing::SessionRig& rig = start();
    int shown = 0;
    std::vector<std::string> pages;
    // The callback captures locals of the test by reference, so both runs have to happen before
    // the test body returns. It serves both forms and tells them apart by object name.
    m_screens.onShown = [&](platform::FormView& view) {
        ++shown;
        if (view.objectName() == "setup_wizard_intro") {
            EXPECT_EQ(view.windowTitle().toStdString(), "Quorvane Setup Wizard");
            EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                      std::string(kWizardIntroHeading));
            EXPECT_TRUE(testing::saveScreenshot(view, "setup_wizard_intro"));
            QTest::mouseClick(&child<QPushButton>(view, "cmdContinue"), Qt::LeftButton);
            return;
        }
        // A fatal assertion in here leaves just the lambda; the test body carries on with the
        // checks after the runs.
        ASSERT_EQ(view.objectName().toStdString(), "setup_wizard");
        EXPECT_EQ(view.windowTitle().toStdString(), "Setup Wizard");
        auto& tabs = child<QTabWidget>(view, "pgfWizard");
        auto& next = child<QPushButton>(view, "cmdNext");
        auto& prior = child<QPushButton>(view, "cmdPrior");
        EXPECT_EQ(next.text().toStdString(), "&Next");
        EXPECT_EQ(child<QPushButton>(view, "cmdFinish").text().toStdString(), "&Finish");
        EXPECT_FALSE(prior.isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkRunSetup").isChecked());

        testing::typeInto(view, "txtCo_name", QStringLiteral("Typed Company"));
        // Pages count from 1 and tab indexes from 0, so page 7 is index 6. Next is clicked six
        // times, on pages 1 to 6.
        for (int page = 1; page <= 7; ++page) {
            EXPECT_EQ(tabs.currentIndex(), page - 1);
            pages.push_back(tabs.tabText(page - 1).toStdString());
            if (page == 2) {
                // The software box enables the controls that hang on it.
                auto& use = child<QCheckBox>(view, "chkUseccsoft");
                EXPECT_FALSE(child<QLineEdit>(view, "txtIcverdir").isEnabled());
                // A plain mouseClick aims at the widget's centre, which in a wide check box can
                // lie beyond the label and do nothing. Five pixels from the left edge hits the box
                // itself.
                QTest::mouseClick(&use, Qt::LeftButton, {}, QPoint(5, use.height() / 2));
                EXPECT_TRUE(child<QLineEdit>(view, "txtIcverdir").isEnabled());
                EXPECT_FALSE(child<QLineEdit>(view, "txtIcverdir").text().isEmpty());
            }
            if (page == 4) {
                EXPECT_EQ(child<QListWidget>(view, "lstSalesTax").count(), 1);
            }
            if (page == 5) {
                auto& grid = child<QTableWidget>(view, "grdBands");
                ASSERT_EQ(grid.rowCount(), 1);
                EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "49.99");
                testing::typeInto(view, "txtPctStandard", QStringLiteral("10"));
            }
            if (page == 6) {
                EXPECT_EQ(child<QTableWidget>(view, "grdSkus").rowCount(), 1);
            }
            if (page == 7) {
                EXPECT_EQ(child<QListWidget>(view, "lstLogins").count(), 1);
            }
            EXPECT_TRUE(testing::saveScreenshot(view, "setup_wizard_page" + std::to_string(page)));
            EXPECT_EQ(next.isEnabled(), page < 7);
            if (page < 7) {
                QTest::mouseClick(&next, Qt::LeftButton);
            }
        }
        EXPECT_TRUE(prior.isEnabled());
        // The answer is queued before the click because the question comes up while the click is
        // being handled. The check for remaining expectations at the end proves that it was asked.
        rig.ui.expectYesNo("Save changes?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdFinish"), Qt::LeftButton);
    };
    (void)rig.session->modules.run(*rig.session, "setup_wizard_intro");
    (void)rig.session->modules.run(*rig.session, "setup_wizard");
    EXPECT_EQ(shown, 2);
    // The comparison is exact: the captions of pages 3 and 5 end in a blank.
    EXPECT_EQ(pages, (std::vector<std::string>{"1 - General", "2 - Credit Card Processing",
                                               "3 - Batch Printing ", "4 - Sales Tax",
                                               "5 - Shipping ", "6 - SKUs", "7 - Users"}));
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    platform::Database& data = *store().dataSet("maindata");
    EXPECT_EQ(platform::rtrim(stored(data, "datacfg", "co_name").text()), "Typed Company");
    EXPECT_TRUE(stored(data, "datacfg", "useccsoft").logical());
    // The expected 50.00 is one cent above 49.99, the upper limit of the single shipping band.
    EXPECT_EQ(stored(data, "datacfg", "shipcalcmx").decimal(),
              platform::Decimal::parseOrThrow("50.00"));
}

QUORVANE_INSTANTIATE_ENGINES(SetupWizardViewsTest);

}  // namespace
}  // namespace quorvane::config
