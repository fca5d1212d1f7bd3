/*
 * Drives the two inventory forms with simulated mouse clicks and key presses, then checks the
 * report each one asks for. SetUp fills a small data set and registers the views; a test calls
 * begin() for a session, stores a handler under the form's name and runs the module by name. The
 * handler works the form during that run and ends by clicking Exit, so the assertions after the
 * run read what the services in `m_rig` recorded. Nothing is printed: reports arrive as recorded
 * requests holding layout, values and records.
 */
#include "inventory/ui/count_sheet_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/count_sheets.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class CountSheetViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        // This SKU holds a space and a slash on purpose: both turn into dashes in the bar code
        // field, giving AB-12-X.
        appendRow(data, "skumast", {{"sku", Value("AB 12/X")}, {"active", Value(true)}});
        // CD1 has no `itemlots` row, so it has no location to match a range. Its own vendor number
        // 5 is what the chosen vendors are matched against.
        appendRow(
            data, "skumast",
            {{"sku", Value("CD1")}, {"active", Value(true)}, {"vendornum", Value(int64_t{5})}});
        appendRow(data, "itemlots", {{"il_item", Value("AB 12/X")}, {"il_lot", Value("A1")}});
        // A purchase line names an item, not a SKU. This row leads from item CD1 to the SKU of the
        // same name.
        appendRow(data, "skus", {{"item", Value("CD1")}, {"sku", Value("CD1")}});
        appendRow(data, "vendor", {{"vendornum", Value(int64_t{5})}, {"company", Value("Acme")}});
        appendRow(data, "porders",
                  {{"po_number", Value(int64_t{8})},
                   {"vendornum", Value(int64_t{5})},
                   {"status", Value("PART RCVD")}});
        appendRow(data, "poitems",
                  {{"po_number", Value(int64_t{8})},
                   {"item", Value("CD1")},
                   {"qtyord", Value(int64_t{3})}});
    }

    core::Session& begin() {
        m_rig = &newDataSetSession();
        // The session has to know the screens before a module runs, since the handlers in
        // FormSteps are attached to this same `m_screens`.
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        registerInventoryModules(s.modules);
        // Stands in for the vendor dialog: it counts its runs and leaves a fresh `useditem` work
        // table holding vendor 5. The receiving test runs it twice in one session, so the earlier
        // area is closed before one of the same name is added.
        s.modules.add("Select_Vendors", [this](core::Session& session, const std::vector<Value>&) {
            ++m_chooserRuns;
            session.closeArea("useditem");
            platform::Table& used = session.addArea(platform::WorkTable::create(
                session.store().work(), session.store().registry().layout("useditem"), "useditem"));
            platform::Record row(used.schema());
            row.set("vendornum", Value(int64_t{5}));
            (void)used.append(row);
        });
        return s;
    }

    platform::QtScreens m_screens;
    // Points at the rig of the latest begin() and is null until then.
    testing::SessionRig* m_rig = nullptr;
    int m_chooserRuns = 0;
};

TEST_P(CountSheetViewsTest, TheCountSheetOpensAsSetAndPreviewsTheChosenRange) {
    core::Session& s = begin();
    testing::FormSteps steps(m_screens);
    steps["inventory_count_sheet"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory Count Sheet");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Inventory Count Sheet");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        EXPECT_EQ(child<QCheckBox>(view, "chkActive").text().toStdString(), "Active SKUs Only?");
        EXPECT_TRUE(child<QRadioButton>(view, "optSortLocation").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optSortSku").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkShowInventory").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtLocationFrom").text().toStdString(), "");
        EXPECT_EQ(child<QLineEdit>(view, "txtLocationTo").text().toStdString(), "");
        // A to B keeps AB 12/X, which lies at A1. CD1 has no location and drops out, which leaves
        // the single record expected below.
        testing::typeInto(view, "txtLocationFrom", QStringLiteral("A"));
        testing::typeInto(view, "txtLocationTo", QStringLiteral("B"));
        QTest::mouseClick(&child<QRadioButton>(view, "optSortSku"), Qt::LeftButton);
        // The box starts checked, so one press of the space bar clears it. This covers the
        // keyboard path, and the cleared state must come back as `show_inventory` false.
        QTest::keyClick(&child<QCheckBox>(view, "chkShowInventory"), Qt::Key_Space);
        EXPECT_FALSE(child<QCheckBox>(view, "chkShowInventory").isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "inventory_count_sheet"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        // Preview leaves the form open, so Exit has to be clicked separately to end it.
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Inventory_Count_Sheet"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U) << m_rig->ui.lastMessage();
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "Inventory_Count_Sheet_By_Sku");
    ASSERT_EQ(report.records.size(), 1U);
    EXPECT_EQ(report.records[0].get("sku_bc").text(), "AB-12-X");
    EXPECT_EQ(report.values.at("show_inventory"), Value(false));
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

TEST_P(CountSheetViewsTest, TheReceivingReportHasNoCloseBoxAndChoosesVendorsWhenTheBoxIsCleared) {
    core::Session& s = begin();
    testing::FormSteps steps(m_screens);
    steps["warehouse_receiving"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Warehouse Receiving Report");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto& all = child<QCheckBox>(view, "chkAllVendors");
        auto& select = child<QPushButton>(view, "cmdSelectVendors");
        EXPECT_TRUE(all.isChecked());
        EXPECT_FALSE(select.isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtPoNumber").text().toStdString(), "0");
        // Clearing the box runs the chooser by itself and enables the button; the click on the
        // button is then the second run.
        QTest::mouseClick(&all, Qt::LeftButton);
        EXPECT_EQ(m_chooserRuns, 1);
        EXPECT_TRUE(select.isEnabled());
        QTest::mouseClick(&select, Qt::LeftButton);
        EXPECT_EQ(m_chooserRuns, 2);
        // The field starts with the text 0, so it is emptied first to leave exactly 8 after
        // typing.
        child<QLineEdit>(view, "txtPoNumber").clear();
        testing::typeInto(view, "txtPoNumber", QStringLiteral("8"));
        EXPECT_TRUE(testing::saveScreenshot(view, "warehouse_receiving"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPrint"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Warehouse_Receiving"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U) << m_rig->ui.lastMessage();
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "Warehouse_Receiving");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    // The banner depends on the cleared box, not on how many vendors were picked: one vendor still
    // reads as Various Vendors.
    EXPECT_EQ(report.values.at("vc_vendor_banner"), Value("Various Vendors"));
    ASSERT_EQ(report.records.size(), 1U);
    EXPECT_EQ(report.records[0].get("company").text(), "Acme");
    EXPECT_EQ(report.records[0].get("qtyord"), Value(int64_t{3}));
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

// TEST_P bodies run only for an instantiated suite, so this line is what supplies the tests above
// with their parameter.
QUORVANE_INSTANTIATE_ENGINES(CountSheetViewsTest);

}  // namespace
}  // namespace quorvane::inventory
