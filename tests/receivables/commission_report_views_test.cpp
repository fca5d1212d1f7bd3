/*
 * Clicks through the two commission report windows as a user would and checks what reaches the
 * report service. Each test starts a session, registers steps by form name and runs the screen by
 * its module name; the steps act on the open views, and the recorded requests are examined once
 * the module returns. The first test nests one form in another, since the picker opens from within
 * the commission report's step. The second only closes its window, so no request is made.
 */
#include "receivables/ui/commission_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "receivables/commission_reports.h"
#include "reports/frame/ui/source_key_picker_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::Value;
using testing::child;

class CommissionReportViewsTest : public testing::QtTestApplication,
                                  public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerCommissionReportViews(m_screens);
        // Unticking chkAllKeys opens the source key picker, a form of its own, so its view is
        // registered along with the report's views.
        reports::frame::registerReportFrameViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// The Commission Report keyed: the box unticked opens the picker at once, a key chosen
// there, Preview runs over that key's line, and the window has no close box.
TEST_P(CommissionReportViewsTest, TheCommissionReportKeyed) {
    platform::Database& data = *store().dataSet("maindata");
    for (const char* key : {"COMM1", "COMM2"}) {
        appendRow(
            data, "adverts",
            {{"advert", Value(key)}, {"comm_rate", Value(platform::Decimal::parseOrThrow("10"))}});
    }
    appendRow(data, "cust", {{"custnum", Value(int64_t{1})}, {"lastname", Value("Lee")}});
    appendRow(data, "skus", {{"item", Value("TEA")}, {"sku", Value("TEA")}});
    appendRow(data, "skumast", {{"sku", Value("TEA")}, {"defaultdsc", Value("Tea")}});
    appendRow(data, "payments",
              {{"paynum", Value(int64_t{1})}, {"payprocdt", Value(platform::Date(2024, 3, 4))}});
    // Two orders alike except for number and key, so the one ordernum in the result tells which
    // key the run used.
    for (auto [num, key] : {std::pair{1, "COMM1"}, {2, "COMM2"}}) {
        appendRow(data, "orders",
                  {{"ordernum", Value(int64_t{num})},
                   {"custnum", Value(int64_t{1})},
                   {"advert", Value(key)},
                   {"paynum", Value(int64_t{1})},
                   {"processed", Value(true)},
                   {"odr_type", Value("S")},
                   {"odr_total", Value(platform::Decimal::parseOrThrow("5"))}});
        appendRow(data, "items",
                  {{"ordernum", Value(int64_t{num})},
                   {"item", Value("TEA")},
                   {"quanto", Value(int64_t{1})},
                   {"it_unlist", Value(platform::Decimal::parseOrThrow("5"))},
                   {"it_total", Value(platform::Decimal::parseOrThrow("5"))}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerCommissionReportModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["commission_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Commission Report");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        // isVisibleTo asks whether the box would show with its parent, so the answer holds even if
        // the window itself is not on screen.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        auto& allKeys = child<QCheckBox>(view, "chkAllKeys");
        EXPECT_EQ(allKeys.text().toStdString(), "All Source Keys with Commission Rates");
        EXPECT_TRUE(allKeys.isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        EXPECT_EQ(child<QPushButton>(view, "cmdPrint").toolTip().toStdString(), "Print report");
        EXPECT_TRUE(testing::saveScreenshot(view, "commission_report"));
        // The selskeys step runs inside this click: the picker opens, COMM2 is chosen and the
        // picker closes before the next check.
        allKeys.click();
        EXPECT_FALSE(allKeys.isChecked());
        EXPECT_TRUE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        child<QPushButton>(view, "cmdPreview").click();
        view.reject();  // no close box: the screen stays
        // As reject leaves this window open, the Exit button is what ends the form and lets the
        // module run return.
        child<QPushButton>(view, "cmdExit").click();
    };
    // Registered after the outer step but before the module runs, which is all the order needed.
    steps["selskeys"] = [&](platform::FormView& view) {
        auto& available = child<QListWidget>(view, "lstAvailable");
        ASSERT_EQ(available.count(), 2);
        // Item 1 is the second key, COMM2; emitting itemActivated stands in for a double click or
        // Enter on the line.
        emit available.itemActivated(available.item(1));
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "Commission_Report"));
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    ASSERT_EQ(rig.reports.requests()[0].records.size(), 1U);
    // Order 1 belongs to COMM1, which was not chosen, so only order 2 is left.
    EXPECT_EQ(rig.reports.requests()[0].records[0].get("ordernum").integer(), 2);
}

// The professional screen has a close box, which closes it.
TEST_P(CommissionReportViewsTest, TheProfessionalReportClosesByItsCloseBox) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerCommissionReportModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["professional_commission_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Professional Commission Report");
        EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QCheckBox>(view, "chkAllKeys").text().toStdString(),
                  "All Professional Source Keys");
        view.reject();
    };
    ASSERT_TRUE(s.modules.run(s, "Professional_Commission_Report"));
    // The window was closed with neither Preview nor Print pressed, so the request list stays
    // empty.
    EXPECT_TRUE(rig.reports.requests().empty());
}

QUORVANE_INSTANTIATE_ENGINES(CommissionReportViewsTest);

}  // namespace
}  // namespace quorvane::receivables
