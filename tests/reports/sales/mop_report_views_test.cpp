/*
 * Drives the Daily Sales (MOP) and Profit Analysis screens as real Qt forms, from opening them by
 * module name to the report or chart they hand over. The fixture registers views, layouts and
 * modules; a test then points the rig's context at the Qt screens, stores one step per form name
 * and runs the module. The steps click through the forms while the module runs, and afterwards the
 * test reads the recorded requests, charts or messages. Answers to yes/no questions are queued
 * before the run, because the questions come up in the middle of it.
 */
#include "reports/sales/ui/mop_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/chart_data.h"
#include "platform/report/report_service.h"
#include "platform/store/value.h"
#include "reports/frame/ui/source_key_picker_views.h"
#include "reports/reports_modules.h"
#include "reports/sales/mop_layouts.h"
#include "reports/sales/sales_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class MopReportViewsTest : public QtTestApplication, public SalesReportTest {
protected:
    void SetUp() override {
        SalesReportTest::SetUp();
        reports::frame::registerReportFrameViews(m_screens);
        reports::sales::registerMopReportViews(m_screens);
    }
    // The tests open their screens by name through session.modules, so the modules and the layouts
    // they print with are registered here, after the base has prepared the session and before a
    // test can run it.
    void readySession(core::Session& session) override {
        SalesReportTest::readySession(session);
        reports::sales::registerMopLayouts(session.context().reportLayouts());
        reports::registerReportsModules(session.modules);
    }
    // The context is given the address of this object, so it is a member and outlives the module
    // run in the test body.
    platform::QtScreens m_screens;
};

// The Sales (MOP) screen keyed: "All", the source-key picker opened by clearing the box and
// one key chosen there, "Date Ordered" clearing and greying the accounting format, Preview
// over that key's orders, then the spreadsheet offer, declined.
TEST_P(MopReportViewsTest, TheSalesMopScreenKeyed) {
    core::Session& s = open();
    setRpttoxls(true);
    m_rig->context->setScreens(&m_screens);
    ui().expectYesNo("Export report contents to Excel?", false);
    FormSteps steps(m_screens);
    // The step is only stored here and runs when the form opens inside modules.run. That is why
    // "selskeys" can be set further down, after the click that opens it.
    steps["dailyrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Daily Sales (MOP) Report");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Daily Sales (MOP) Report");
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        range.setCurrentIndex(0);  // "All"
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand to make the screen apply the range.
        emit range.activated(0);
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optDateSettled").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkExcludeZero").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkExportToExcel").isChecked());
        auto& accounting = child<QCheckBox>(view, "chkAccountingFormat");
        // Ticked first, so that finding it unticked after "Date Ordered" shows that the screen
        // cleared it.
        accounting.click();
        EXPECT_TRUE(accounting.isChecked());
        child<QRadioButton>(view, "optDateOrdered").click();
        EXPECT_FALSE(accounting.isChecked());
        EXPECT_FALSE(accounting.isEnabled());
        auto& allKeys = child<QCheckBox>(view, "chkAllKeys");
        EXPECT_TRUE(allKeys.isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        allKeys.click();
        EXPECT_FALSE(allKeys.isChecked());
        EXPECT_TRUE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        EXPECT_TRUE(saveScreenshot(view, "dailyrep"));
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["selskeys"] = [&](platform::FormView& view) {
        auto& available = child<QListWidget>(view, "lstAvailable");
        EXPECT_EQ(available.count(), 3);  // FALL23, SPR24, SPR24B; PRO1 is professional
        // A failed EXPECT_EQ does not end the step, and item(1) is null in a list with fewer than
        // two rows. Rows count from 0, so row 1 is SPR24.
        if (available.count() > 1) {
            emit available.itemActivated(available.item(1));
        }
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "dailyrep"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& run = m_rig->reports.requests()[0];
    EXPECT_EQ(run.layout, "DAILYREP");
    // The rows come by method of payment: the check orders 1004 and its back order first, then the
    // credit card orders. 1007 is absent because a picked key has to match whole, and its key is
    // SPR24B.
    std::vector<int64_t> orders;
    for (const platform::Record& row : run.records) {
        orders.push_back(row.get("ordernum").integer());
    }
    // SPR24's orders ordered from an empty begin: 1009 is cancelled, 1010 an empty parent.
    EXPECT_EQ(orders, (std::vector<int64_t>{1004, kBackOrderOf1004, 1001, 1002, 1005}));
    // The picked key follows a comma and is filled with blanks to nine characters; the comparison
    // includes those blanks.
    EXPECT_EQ(run.values.at("advert"), platform::Value("(ASSORTED) - , SPR24    "));
    finish();
}

// Profit Analysis has neither of the two boxes; its module opens it.
TEST_P(MopReportViewsTest, TheProfitAnalysisScreen) {
    core::Session& s = open();
    m_rig->context->setScreens(&m_screens);
    FormSteps steps(m_screens);
    steps["profit_analysis_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Profit Analysis Report");
        // findChild gives null for a widget that is not there, while child<> returns a reference
        // and so cannot be used to test for absence.
        EXPECT_EQ(view.findChild<QCheckBox*>("chkExcludeZero"), nullptr);
        EXPECT_EQ(view.findChild<QCheckBox*>("chkAccountingFormat"), nullptr);
        EXPECT_TRUE(child<QRadioButton>(view, "optDetail").isChecked());
        child<QRadioButton>(view, "optSummary").click();
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "profit_analysis_report"));
    // "Today" finds no line: nothing was laid out.
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    finish();
}

// The Graph button: "Select Graph Type" answered with the bar picture, the chart drawn from
// the same rows as Preview, then the spreadsheet offer, which follows the graph too.
TEST_P(MopReportViewsTest, TheGraphButtonDrawsTheBarGraphThenOffersTheCopy) {
    core::Session& s = open();
    setRpttoxls(true);
    m_rig->context->setScreens(&m_screens);
    ui().expectYesNo("Export report contents to Excel?", false);
    FormSteps steps(m_screens);
    steps["dailyrep"] = [&](platform::FormView& view) {
        auto& range = child<QComboBox>(view, "cboDateRange");
        range.setCurrentIndex(0);  // "All"
        emit range.activated(0);
        child<QPushButton>(view, "cmdGraph").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["chartype"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Graph Type");
        child<QPushButton>(view, "cmdBarGraph").click();
    };
    ASSERT_TRUE(s.modules.run(s, "dailyrep"));
    EXPECT_TRUE(m_rig->reports.requests().empty()) << "a graph runs no layout";
    ASSERT_EQ(charts.charts().size(), 1U);
    const platform::ChartSpec& chart = charts.charts()[0];
    EXPECT_EQ(chart.kind, platform::ChartKind::Bar);
    ASSERT_EQ(chart.series.size(), 1U);
    // Each point pairs a category with the value at the same index. Check is 60.00 for 1004, 15.00
    // for its back order, 30.00 for 1013 and 8.50 for 903, together 113.50: 1004 has two lines but
    // counts once here, unlike in the Profit Analysis graph.
    std::vector<std::string> points;
    for (size_t i = 0; i < chart.categories.size(); ++i) {
        points.push_back(chart.categories[i] + " " + chart.series[0].values[i].toString(2));
    }
    EXPECT_EQ(points, (std::vector<std::string>{"Check 113.50", "Mail Order Credit 45.00",
                                                "Credit Card 72.00"}));
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{}) << "the offer was made";
    finish();
}

// A TEST_P body runs only through an instantiation of its suite, so without this line none of the
// tests above would run.
QUORVANE_INSTANTIATE_ENGINES(MopReportViewsTest);

}  // namespace
}  // namespace quorvane::testing
