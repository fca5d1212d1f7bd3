/*
 * Drives five report forms through their real Qt controls, where the other report tests call the
 * screen objects directly. Steps filed under a form's name click and type into that form when its
 * module is run, and each step finishes on the exit button. Two steps also preview, and the rows
 * those runs record show whether what was keyed in the form reached the report. The recorded
 * requests pile up across the whole test, so the forms must run in the order written.
 */
#include "reports/sales/ui/source_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "reports/frame/ui/source_key_picker_views.h"
#include "reports/sales/source_reports.h"
#include "reports/sales/source_reports_support.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// QtTestApplication comes first among the bases, so it is constructed before the report fixture
// and the Qt screens held here, and destroyed after them.
class SourceReportViewsTest : public QtTestApplication, public SourceReportTest {
protected:
    void SetUp() override {
        SourceReportTest::SetUp();
        reports::sales::registerSourceReportViews(m_screens);
        reports::frame::registerReportFrameViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// The five screens opened from their modules and keyed: their own controls, a run from
// each of two of them, and Exit.
TEST_P(SourceReportViewsTest, TheFiveScreensKeyed) {
    core::Session& s = open();
    // Has to happen before a module is run: the forms must open in m_screens, which holds the
    // registered views and which the steps are attached to.
    m_rig->context->setScreens(&m_screens);
    reports::sales::registerSourceReportModules(s.modules);
    FormSteps steps(m_screens);
    steps["itemrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Item Sales By Source Key Report");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        child<QCheckBox>(view, "chkGroupByFirst").click();
        child<QSpinBox>(view, "txtNumCharacters").setValue(5);
        EXPECT_TRUE(child<QCheckBox>(view, "chkProcessedOnly").isChecked());
        EXPECT_TRUE(saveScreenshot(view, "itemrep"));
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "itemrep"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    // Five characters: SPR24 and SPR24B report as one key.
    EXPECT_EQ(reported(0, {"advert", "ordernum"}).back(), "SPR24|1007");

    steps["outtmrp"] = [&](platform::FormView& view) {
        auto& key = child<QLineEdit>(view, "txtAdvert");
        EXPECT_EQ(key.text().toStdString(), "ALL");
        key.clear();
        // The box opens on ALL, so it is cleared first to keep that text out of the key. Typing in
        // lower case shows that the box itself raises the letters.
        QTest::keyClicks(&key, "spr24b");
        EXPECT_EQ(key.text().toStdString(), "SPR24B");
        EXPECT_TRUE(child<QPushButton>(view, "cmdSourceKey").isEnabled());
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "outtmrp"));
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    // Run 1 is this form's, as run 0 was recorded by itemrep. Order 1007 alone carries the full
    // key SPR24B; the same order was listed as SPR24 above, where keys were cut to five
    // characters.
    EXPECT_EQ(reported(1, {"ordernum"}), std::vector<std::string>{"1007"});

    steps["skeyrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Source Key Analysis Report");
        // isVisibleTo asks whether the control would show if the form did, so the answer does not
        // depend on the window being on screen.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        EXPECT_TRUE(child<QCheckBox>(view, "chkIncludeCancel").isChecked());
        EXPECT_EQ(child<QPushButton>(view, "cmdExportToExcel").text().toStdString(),
                  "Export to Excel");
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "skeyrep"));
    steps["advtrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Sales By Source Key Report*");
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectKeys").isEnabled());
        EXPECT_TRUE(child<QPushButton>(view, "cmdGraph").isVisibleTo(&view));
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "advtrep"));
    steps["itemauth"] = [&](platform::FormView& view) {
        EXPECT_TRUE(child<QRadioButton>(view, "optBinLocation").isChecked());
        child<QRadioButton>(view, "optSku").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "itemauth"));
    // Still the two earlier runs: the last three forms were left without a preview, and opening or
    // exiting them must not start a report.
    EXPECT_EQ(m_rig->reports.requests().size(), 2U);
}

QUORVANE_INSTANTIATE_ENGINES(SourceReportViewsTest);

}  // namespace
}  // namespace quorvane::testing
