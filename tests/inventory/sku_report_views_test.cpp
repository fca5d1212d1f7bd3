/*
 * Opens the SKU report form with real Qt widgets and checks that clicks on it reach the report. A
 * step registered under the form's name runs while the form is open: it checks the initial state,
 * changes two choices, previews and exits. The request is then read from the recording report
 * service. Both modules and views must be registered before the form is run by name.
 */
#include "inventory/ui/sku_report_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/sku_report.h"
#include "inventory/ui/inventory_views.h"
#include "platform/report/report_service.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class SkuReportViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        // The POS SKUs run against the SKUs, P2 for AB100 and P1 for CD200, so the order of the
        // report tells which sort was used.
        appendRow(data, "skumast",
                  {{"sku", Value("AB100")}, {"possku", Value("P2")}, {"onhand", Value(4)}});
        appendRow(data, "skumast",
                  {{"sku", Value("CD200")}, {"possku", Value("P1")}, {"onhand", Value(1)}});
    }

    platform::QtScreens m_screens;
};

TEST_P(SkuReportViewsTest, TheChoicesReachTheModelAndPreviewRunsTheSkuLayout) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    // The step has to be in place before modules.run, which shows the form and gives control back
    // after the exit click.
    steps["sku_report_filter_selection"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "SKU Report");
        EXPECT_TRUE(child<QRadioButton>(view, "optAll").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optLocation").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkItemNotes").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optFiltered").text().toStdString(),
                  "FIltered Records");
        EXPECT_EQ(child<QPushButton>(view, "cmdExport").text().toStdString(), "Export to\nExcel");
        QTest::mouseClick(&child<QRadioButton>(view, "optSku"), Qt::LeftButton);
        QTest::mouseClick(&child<QCheckBox>(view, "chkItemNotes"), Qt::LeftButton);
        EXPECT_TRUE(testing::saveScreenshot(view, "sku_report_filter_selection"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        // Previewing must leave the form open; it is closed by the Exit button.
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "sku_report_filter_selection"));
    ASSERT_EQ(rig.reports.requests().size(), 1U) << rig.ui.lastMessage();
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "skus_details");
    EXPECT_EQ(report.values.at("c_notestitle").text(), "Item Notes");
    ASSERT_EQ(report.records.size(), 2U);
    // CD200 comes first because P1 sorts before P2, so the click on the sort choice took effect.
    EXPECT_EQ(platform::rtrim(report.records[0].get("sku").text()), "CD200");
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuReportViewsTest);

}  // namespace
}  // namespace quorvane::inventory
