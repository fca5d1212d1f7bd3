/*
 * Drives the Qt views of the cfg editor and the settings screen through their widgets and checks
 * that the input reaches the tables. SetUp registers the views in m_screens and seeds the rows,
 * and start connects m_screens to a session. A test puts its checks and input in onShown before
 * opening the form; the callback works on the live view and ends by clicking the save button,
 * after which the stored rows are read.
 */
#include "config/ui/config_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "config/cfg_editor.h"
#include "config/company_setup.h"
#include "core/table_open.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::config {
namespace {

using platform::Value;
using testing::child;

// Base classes are constructed in the order listed and before the members, so the Qt application
// base comes ahead of m_screens and of any widget.
class CompanySetupViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        registerConfigViews(m_screens);
        createInstallation();
        setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                                   {"dftcatnum", Value(10)},
                                   {"forceout", Value(false)}});
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "catalogs", {{"catnum", Value(10)}, {"cattitle", Value("Spring")}});
        appendRow(data, "catalogs", {{"catnum", Value(20)}, {"cattitle", Value("Fall")}});
    }

    testing::SessionRig& start() {
        testing::SessionRig& rig = newDataSetSession();
        // Makes this session show real Qt views from m_screens, where the screen tests queue
        // handlers on the rig instead. It has to happen before a form is opened.
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        // The settings view shows this number padded to three characters, as " 64".
        s.startup.versioncode = 64;
        registerCompanySetup(s.modules);
        return rig;
    }

    Value cfgField(const std::string& field) {
        return firstRowValue(store().installation(), "cfg", field);
    }

    platform::QtScreens m_screens;
};

TEST_P(CompanySetupViewsTest, TheCfgEditorShowsItsPagesAndSaves) {
    testing::SessionRig& rig = start();
    // Set inside the callback and checked at the end, because the checks in the callback would be
    // silently skipped if no view appeared.
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "cfg");
        EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), kCfgHeading);
        EXPECT_EQ(child<QLabel>(view, "lblSubheading").text().toStdString(), kCfgSubheading);
        auto& pages = child<QTabWidget>(view, "pgfCfg");
        // A failing ASSERT in a lambda leaves the lambda only, not the test; it protects the page
        // lookups that follow.
        ASSERT_EQ(pages.count(), 3);
        EXPECT_EQ(pages.tabText(0).toStdString(), "Company Info");
        EXPECT_EQ(pages.tabText(1).toStdString(), "Shipping");
        EXPECT_EQ(pages.tabText(2).toStdString(), "Misc");
        auto& company = child<QLineEdit>(view, "txtCompany");
        EXPECT_EQ(company.text().toStdString(), "Acme Direct");
        company.setText(QStringLiteral("Acme Direct Inc"));
        // setText does not emit editingFinished, so the signal is sent by hand to stand for the
        // user leaving the field.
        emit company.editingFinished();
        EXPECT_TRUE(testing::saveScreenshot(view, "cfg_company_info"));
        pages.setCurrentIndex(1);
        EXPECT_EQ(child<QPushButton>(view, "cmdShipfiledr").toolTip().toStdString(),
                  kFolderButtonTip);
        EXPECT_TRUE(testing::saveScreenshot(view, "cfg_shipping"));
        pages.setCurrentIndex(2);
        EXPECT_EQ(child<QPushButton>(view, "cmdOsmenddate").text().toStdString(), "End Date");
        auto& batch = child<QLineEdit>(view, "txtPsbatchsiz");
        // The field's mask refuses a sixth digit.
        batch.clear();
        // Typed as key events so that the mask handles the digits one by one: 1234567 stops at
        // 12345, and that is the number later found in the row.
        QTest::keyClicks(&batch, QStringLiteral("1234567"));
        EXPECT_EQ(batch.text().toStdString(), "12345");
        emit batch.editingFinished();
        EXPECT_TRUE(testing::saveScreenshot(view, "cfg_misc"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    // Queued before the form opens, because the save click inside the callback triggers the
    // question.
    rig.ui.expectYesNo(kCfgSaveQuestion, true);
    cfg(*rig.session);
    EXPECT_TRUE(seen);
    EXPECT_EQ(cfgField("company").text(), "Acme Direct Inc");
    EXPECT_EQ(cfgField("psbatchsiz").integer(), 12345);
}

TEST_P(CompanySetupViewsTest, CompanySetupSavesTheForceOutBoxAndTheCatalog) {
    testing::SessionRig& rig = start();
    bool seen = false;
    m_screens.onShown = [&](platform::FormView& view) {
        seen = true;
        EXPECT_EQ(view.objectName().toStdString(), "miscsetg");
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Settings");
        EXPECT_EQ(child<QLineEdit>(view, "txtVersionCode").text().toStdString(), " 64");
        EXPECT_FALSE(child<QPushButton>(view, "cmdVersionCode").isVisible());
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").toolTip().toStdString(),
                  "Save changes and close screen");
        auto& catalog = child<QComboBox>(view, "cboDefaultCatalog");
        ASSERT_EQ(catalog.count(), 2);
        EXPECT_EQ(catalog.itemText(1).toStdString(), "Fall");
        // What is stored is the catalog's number and not its position in the list: index 1 is
        // Fall, so 20 must arrive in both cfg and datacfg.
        catalog.setCurrentIndex(1);
        // setChecked emits toggled but not clicked, so the tick is saved only if the view does not
        // depend on clicked.
        child<QCheckBox>(view, "chkForceout").setChecked(true);
        EXPECT_TRUE(testing::saveScreenshot(view, "miscsetg"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    // Opens the screen by its module name, which works because start called registerCompanySetup
    // on this session's modules.
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "miscsetg"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(cfgField("forceout"), Value(true));
    EXPECT_EQ(cfgField("dftcatnum").integer(), 20);
    EXPECT_EQ(firstRowValue(*store().dataSet("maindata"), "datacfg", "dftcatnum").integer(), 20);
}

// Needed for the tests above to run at all, since a TEST_P suite does nothing until it is
// instantiated.
QUORVANE_INSTANTIATE_ENGINES(CompanySetupViewsTest);

}  // namespace
}  // namespace quorvane::config
