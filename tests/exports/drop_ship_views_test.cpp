/*
 * Drives the drop ship file screen and the vendor report through real Qt widgets on a small seeded
 * data set. SetUp registers the views and links one processed order to one vendor by way of an
 * item and its SKU. The test gives the session the Qt screens, scripts each form under its name in
 * FormSteps, and only then starts the files screen as a module. That form's script clicks the
 * report button, which leads to the second script, so the reportOpened flag shows that the button
 * really opened the report.
 */
#include "exports/ui/drop_ship_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "exports/exports_modules.h"
#include "exports/ui/exports_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::exports {
namespace {

using platform::Value;
using testing::child;

class DropShipViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerExportsViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "vendor",
                  {{"vendornum", Value(int64_t{20})},
                   {"company", Value("Tea Traders")},
                   {"senddropsh", Value("Email")}});
        // Item TEA leads to SKU TEA and from there to vendor 20, so the order line below belongs
        // to Tea Traders.
        appendRow(data, "skus", {{"item", Value("TEA")}, {"sku", Value("TEA")}});
        appendRow(
            data, "skumast",
            {{"sku", Value("TEA")}, {"vendornum", Value(int64_t{20})}, {"dropship", Value(true)}});
        appendRow(data, "orders",
                  {{"ordernum", Value(int64_t{1000001})},
                   {"custnum", Value(int64_t{500})},
                   {"odr_type", Value("S")},
                   {"dropship", Value(true)},
                   {"processed", Value(true)}});
        appendRow(data, "items",
                  {{"ordernum", Value(int64_t{1000001})},
                   {"item", Value("TEA")},
                   {"quanto", Value(int64_t{2})}});
    }

    platform::QtScreens m_screens;
};

TEST_P(DropShipViewsTest, TheVendorListTogglesAndTheReportOpensOnTheFirstVendor) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "switches", s.dataSet.originaldir);
    registerExportsModules(s.modules);

    testing::FormSteps steps(m_screens);
    bool reportOpened = false;
    steps["drop_ship_by_vendor"] = [&](platform::FormView& view) {
        reportOpened = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "Drop Ship By Vendor Report");
        auto& vendor = child<QComboBox>(view, "cboVendor");
        // One seeded vendor plus "All" makes two entries. "All" comes last, so the box opens on
        // the vendor. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(vendor.count(), 2);
        EXPECT_EQ(vendor.currentText().toStdString(), "Tea Traders");
        EXPECT_EQ(vendor.itemText(1).toStdString(), "All");
        view.close();
    };
    steps["drop_ship_vendor_files_creation"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), " Create Drop Ship Files");
        auto& list = child<QListWidget>(view, "lstVendors");
        ASSERT_EQ(list.count(), 1);
        EXPECT_TRUE(list.item(0)->text().endsWith("  Yes"));
        // The click goes to the viewport, which receives the list's mouse events, at the centre of
        // the row. One click must turn the trailing Yes into No.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(0)).center());
        EXPECT_TRUE(list.item(0)->text().endsWith("  No"));
        EXPECT_TRUE(child<QCheckBox>(view, "chkExportAll").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkIncludeExported").isChecked());
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "All");
        QTest::mouseClick(&child<QPushButton>(view, "cmdDropShipReport"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "drop_ship_vendor_files_creation"));
    // Without this check the test would still pass if the report button did nothing, since the
    // expectations in an unused step are not run.
    EXPECT_TRUE(reportOpened);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(DropShipViewsTest);

}  // namespace
}  // namespace quorvane::exports
