/*
 * Drives the mailing list and catalog SKU export screens through clicks on named Qt widgets, on
 * the data of lists_fixture.h. Each fixture registers the views in its own QtScreens; the
 * session's context must point at that object, and the modules must be registered, before
 * modules.run is called. A step stored under the form's name receives the view, checks it, clicks,
 * and leaves through cmdExit. Messages are read afterwards from the rig's ui.
 */
#include "exports/ui/list_export_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "exports/exports_modules.h"
#include "exports/lists_fixture.h"
#include "exports/ui/exports_views.h"
#include "support/qt_support.h"

namespace quorvane::exports {
namespace {

using testing::child;

class MailingListViewTest : public testing::QtTestApplication, public MailingListTest {
protected:
    // The base SetUp comes first because it creates m_rig, which the context and session() calls
    // below go through.
    void SetUp() override {
        MailingListTest::SetUp();
        registerExportsViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        registerExportsModules(session().modules);
    }

    platform::QtScreens m_screens;
};

TEST_P(MailingListViewTest, TheGiftListBoxForcesAndDisablesItsControls) {
    testing::FormSteps steps(m_screens);
    steps["export"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Customers");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        EXPECT_TRUE(child<QRadioButton>(view, "selexportrb1").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "typefileradiobtn2").isChecked());
        // Choosing typefileradiobtn1 first moves the choice off its starting value, so finding
        // typefileradiobtn2 chosen after the gift box is ticked proves that the box forced it.
        child<QRadioButton>(view, "typefileradiobtn1").click();
        child<QCheckBox>(view, "giftlistcheckbox").click();
        auto& orders = child<QCheckBox>(view, "custordcheckbox");
        EXPECT_TRUE(orders.isChecked());
        EXPECT_FALSE(orders.isEnabled());
        EXPECT_TRUE(child<QRadioButton>(view, "selexportrb4").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "selexportrb1").isEnabled());
        EXPECT_TRUE(child<QRadioButton>(view, "catalogrcvdrb3").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "typefileradiobtn2").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "typefileradiobtn2").isEnabled());
        // Unticking the gift box enables the orders box again but leaves it ticked.
        child<QCheckBox>(view, "giftlistcheckbox").click();
        EXPECT_TRUE(orders.isEnabled());
        EXPECT_TRUE(orders.isChecked());
        // No file name was entered, so this click has to end in the kNoFileText message.
        QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(session().modules.run(session(), "export"));
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(MailingListScreen::kNoFileText)});
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

// A TEST_P body runs only for an instantiated suite, and a derived fixture is a suite of its own.
QUORVANE_INSTANTIATE_ENGINES(MailingListViewTest);

class CatalogSkusViewTest : public testing::QtTestApplication, public CatalogItemExportTest {
protected:
    void SetUp() override {
        CatalogItemExportTest::SetUp();
        registerExportsViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(CatalogSkusViewTest, AClickTicksACatalogAndCreateWritesItsFile) {
    // The folder is stored before the session starts; the form then shows it in txtFolder.
    setInstallationRow("cfg", {{"skuexploc", Value(m_out.string())}});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerExportsModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["export_catalog_skus"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Export Catalogs SKUs");
        EXPECT_EQ(child<QLineEdit>(view, "txtFolder").text().toStdString(), m_out.string());
        auto& list = child<QListWidget>(view, "lstCatalogs");
        ASSERT_EQ(list.count(), 3);
        // Item views take mouse events on their viewport, and visualItemRect is in viewport
        // coordinates, so the centre of that rectangle hits the third row.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(2)).center());
        EXPECT_TRUE(list.item(2)->text().endsWith("Yes "));
        EXPECT_TRUE(list.item(0)->text().endsWith("No "));
        child<QRadioButton>(view, "optFormat4").click();
        QTest::mouseClick(&child<QPushButton>(view, "cmdCreate"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // The module name differs from the form name under which the step is stored. One exported SKU
    // agrees with catalog 3, whose only item is Z900.
    EXPECT_TRUE(s.modules.run(s, "sku2prxy"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{" SKU Export complete.\n\nFile created is: " +
                                       m_out.string() + "/Skuexp.TXT\n\n1 SKU's exported."});
    EXPECT_EQ(std::filesystem::file_size(m_out / "Skuexp.TXT"), 282U);
}

QUORVANE_INSTANTIATE_ENGINES(CatalogSkusViewTest);

}  // namespace
}  // namespace quorvane::exports
