/*
 * Works the report screen through its real widgets, with mouse clicks on an offscreen form. The
 * fixture stores two active stock records and three journal rows and registers the views; the test
 * then hooks up a session and runs the module iadjrpt by name. Two steps, keyed by form name, play
 * the user: the one for the report opens the SKU list by a click, and the list's step runs inside
 * that click. The recorded request is checked after the module returns.
 */
#include "inventory/ui/adjustment_report_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "config/settings.h"
#include "core/table_open.h"
#include "inventory/adjustment_report.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class AdjustmentReportViewsTest : public testing::QtTestApplication,
                                  public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "skumast", {{"sku", Value("W")}, {"active", Value(true)}});
        appendRow(data, "skumast", {{"sku", Value("W2")}, {"active", Value(true)}});
        const Date today(2024, 3, 5);
        // The number serves as quantity and type as well, so row 2 is a return to vendor of 2
        // pieces, and it is the one row of SKU W2. The effective dates are March 4, 3 and 2.
        for (int64_t n = 1; n <= 3; ++n) {
            appendRow(data, "invadj",
                      {{"invadjnum", Value(n)},
                       {"entdate", Value(today)},
                       {"effectdate", Value(today.addDays(-n))},
                       {"item", Value("AB" + std::to_string(n))},
                       {"sku", Value(n == 2 ? "W2" : "W")},
                       {"qty", Value(n)},
                       {"transtype", Value(n)}});
        }
        // With purchasing off the vendor box is expected to be hidden, which the report step
        // checks.
        setInstallationRow("switches", {{"purch_odr", Value(false)}});
    }

    platform::QtScreens m_screens;
};

// The report screen: a named range, the SKU list closed on its second row, the sort by SKU,
// then Preview hands the row of that SKU to `InvAdj2`.
TEST_P(AdjustmentReportViewsTest, ARangeASkuFromTheListAndPreview) {
    testing::SessionRig& rig = newDataSetSession();
    // Has to precede the module run, so that the forms open through m_screens, where the steps are
    // attached.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "switches", s.dataSet.originaldir);
    (void)config::selectClientSwitches(s);
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    // Set before the module runs, because this form opens from within the other step. The steps
    // are found by name, so their order here does not matter.
    steps["iadjrpt_skus"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdSkus");
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "W2");
        // Moves to the second row before closing, so that W2 in the text box cannot come from the
        // default first row.
        grid.setCurrentCell(1, 0);
        EXPECT_TRUE(testing::saveScreenshot(view, "iadjrpt_skus"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    steps["iadjrpt"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Inventory Adjustments Report");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        // isVisibleTo() tells whether the box would show once the form does, so the answer does
        // not depend on the form being on screen.
        EXPECT_FALSE(child<QLineEdit>(view, "txtVendor").isVisibleTo(&view));
        EXPECT_TRUE(child<QLineEdit>(view, "txtSku").isVisibleTo(&view));
        auto& ranges = child<QListWidget>(view, "lstRanges");
        ASSERT_EQ(ranges.count(), 15);
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list widget. The first range is All, as the start date below confirms.
        QTest::mouseClick(ranges.viewport(), Qt::LeftButton, {},
                          ranges.visualItemRect(ranges.item(0)).center());
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "01/01/1980");
        // The click returns after the SKU list has closed, so the chosen SKU can be read on the
        // next line.
        QTest::mouseClick(&child<QPushButton>(view, "cmdSku"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "W2");
        // On the radio button's circle: the button is wider than its caption.
        auto& bySku = child<QRadioButton>(view, "optSortSku");
        QTest::mouseClick(&bySku, Qt::LeftButton, {}, QPoint(6, bySku.height() / 2));
        EXPECT_TRUE(bySku.isChecked());
        EXPECT_TRUE(testing::saveScreenshot(view, "iadjrpt"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "iadjrpt"));
    ASSERT_EQ(rig.reports.requests().size(), 1U) << rig.ui.lastMessage();
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "InvAdj2");
    ASSERT_EQ(report.records.size(), 1U);
    // Stored as 2 and negated by the report, because type 2 takes stock away.
    EXPECT_EQ(report.records[0].get("qty"), Value(-2));
    EXPECT_EQ(report.values.at("report_filter"), Value(std::string("All Adjustments\rSKU = W2\r")));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(AdjustmentReportViewsTest);

}  // namespace
}  // namespace quorvane::inventory
