/*
 * Drives the impact report form from opening to exit and checks the report request it produces.
 * The fixture stores one SKU with a snapshot and one later shipped order, and m_screens carries
 * the form between the session and the test. The test registers a callback for the form first and
 * then runs the module, so the clicks happen while the module is still running. The recorded
 * request is examined after the module has returned.
 */
#include "inventory/ui/impact_report_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "inventory/impact_report.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using testing::child;

class ImpactReportViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        // The two snapshot tables have to exist before the snapshot row below can be appended.
        for (const char* name : {"Inventory_SnapShot", "Inventory_SnapShot_Batch"}) {
            data.ensureTable(*m_registry.find(name));
        }
        appendRow(data, "skumast", {{"sku", Value("A")}, {"active", Value(true)}});
        appendRow(data, "skus", {{"item", Value("A")}, {"sku", Value("A")}});
        // The snapshot counts 6 on hand on 1 March and the order ships 2 on 2 March, so both fall
        // between the 1st and the 5th, the range the test selects.
        appendRow(data, "Inventory_SnapShot",
                  {{"invshnum", Value(1)},
                   {"invshdate", Value(DateTime(Date(2024, 3, 1), 8, 0, 0))},
                   {"sku", Value("A")},
                   {"onhand", Value(6)}});
        appendRow(data, "orders",
                  {{"ordernum", Value(1)},
                   {"odr_type", Value("S")},
                   {"fxshipdate", Value(Date(2024, 3, 2))}});
        appendRow(data, "items",
                  {{"ordernum", Value(1)}, {"item", Value("A")}, {"quanto", Value(2)}});
    }

    platform::QtScreens m_screens;
};

TEST_P(ImpactReportViewsTest, PreviewRunsTheChosenRangeOnAllRecords) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    // The callback runs inside modules.run() further down. It captures locals by reference, which
    // holds because run() is called from this same test body.
    steps["inventory_impact_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory Impact Report");
        EXPECT_TRUE(child<QRadioButton>(view, "optFilteredRecords").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optSortSku").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optSortItem").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdExcel").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkVariances").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkNoSetParents").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkShowComments").isChecked());
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.count(), 15);
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDay").text().toStdString(), "Tuesday");

        QTest::mouseClick(&child<QRadioButton>(view, "optAllRecords"), Qt::LeftButton);
        const int monthToDate = range.findText(QStringLiteral("Month To Date"));
        ASSERT_GE(monthToDate, 0);
        range.setCurrentIndex(monthToDate);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
        // emits it by hand before it reads the new dates.
        Q_EMIT range.activated(monthToDate);
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/01/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDay").text().toStdString(), "Friday");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        EXPECT_TRUE(testing::saveScreenshot(view, "inventory_impact_report"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        // ASSERT leaves only this lambda, not the test. The same count is therefore asserted again
        // after run(), before the first request is indexed.
        ASSERT_EQ(rig.reports.requests().size(), 1U) << rig.ui.lastMessage();
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    (void)s.modules.run(s, "inventory_impact_report",
                        {Value(s.clock().today()), Value(s.clock().today())});
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "Inventory_Report_SKUSORT");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    ASSERT_EQ(report.records.size(), 1U);
    // Shipping 2 pieces gives a qty of -2, and the snapshot's 6 less those 2 gives 4.
    EXPECT_EQ(report.records[0].get("qty").integer(), -2);
    EXPECT_EQ(report.records[0].get("variance").integer(), 4);
    // Once the form has been left, its work area must no longer be open in the session.
    EXPECT_EQ(s.area(kImpactMaster), nullptr);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

// GoogleTest runs a TEST_P body only for the parameters of an instantiation, so without this line
// the test above would not run.
QUORVANE_INSTANTIATE_ENGINES(ImpactReportViewsTest);

}  // namespace
}  // namespace quorvane::inventory
