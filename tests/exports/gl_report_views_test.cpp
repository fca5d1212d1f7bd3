// The G/L Report screen keyed on Qt off screen, opened by its module: the date bases, the
// summary choice shown disabled, the adjustment boxes, and Preview running the summary.

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "exports/exports_modules.h"
#include "exports/gl_fixture.h"
#include "exports/ui/exports_views.h"
#include "platform/ui/qt/qt_screens.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// A new fixture object is built for each test, so m_screens starts empty and SetUp fills it once
// the base has set up its data.
class GlReportViewsTest : public QtTestApplication, public GlExportTest {
protected:
    void SetUp() override {
        GlExportTest::SetUp();
        exports::registerExportsViews(m_screens);
    }
    platform::QtScreens m_screens;
};

TEST_P(GlReportViewsTest, TheReportModuleOpensTheFormAndPreviewRunsTheSummary) {
    core::Session& s = begin();
    // The context has to point at these screens before the module runs, since the form is opened
    // through it.
    m_rig->context->setScreens(&m_screens);
    exports::registerExportsModules(s.modules);
    FormSteps steps(m_screens);
    // The checks in the step count only if the form opens; this flag, read after the run, proves
    // that they were reached.
    bool shown = false;
    steps["gl_report"] = [&](platform::FormView& view) {
        shown = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "G/L Report");
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.count(), 15);
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_TRUE(child<QRadioButton>(view, "optDateBasis2").isChecked());  // "Date shipped"
        EXPECT_TRUE(child<QRadioButton>(view, "optSummary").isChecked());
        EXPECT_FALSE(child<QGroupBox>(view, "grpSummDetail").isEnabled());
        // isVisibleTo asks whether the box would show if the view did, so the answer does not hang
        // on the window being displayed.
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisibleTo(&view));
        auto& adjustments = child<QCheckBox>(view, "chkIncludeInvAdj");
        auto& workbook = child<QCheckBox>(view, "chkExportInvAdj");
        EXPECT_TRUE(adjustments.isChecked());
        EXPECT_TRUE(workbook.isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkIncludeNoValue").isChecked());
        // The box starts ticked: the first click clears it and must disable chkExportInvAdj, the
        // second puts both back, so the runs below include the adjustments.
        adjustments.click();
        EXPECT_FALSE(workbook.isEnabled());
        adjustments.click();
        EXPECT_TRUE(workbook.isEnabled());

        QTest::mouseClick(&child<QRadioButton>(view, "optDateBasis1"), Qt::LeftButton);
        // Qt sends activated only for a user's choice, so the test emits it by hand; the emit
        // itself leaves the combo's current index alone.
        emit range.activated(0);  // "All": from the empty date to today
        child<QCheckBox>(view, "chkRunDifferences").click();
        // Answers are queued before the click that raises the questions. Answering No to both
        // leaves the summary preview alone, and Print needs its own pair.
        ui().expectYesNo("Export to an Excel file?", false);
        ui().expectYesNo(" Run 'differences' report?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        ui().expectYesNo("Export to an Excel file?", false);
        ui().expectYesNo(" Run 'differences' report?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdPrint"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "gl_report"));
    EXPECT_TRUE(shown);
    // Preview and Print give the same preview, printed from there through the prompt.
    const auto& requests = m_rig->reports.requests();
    // Stops here on another count, because both entries are indexed below.
    ASSERT_EQ(requests.size(), 2u);
    for (const platform::RecordedReport& r : requests) {
        EXPECT_EQ(r.layout, "Great_Plains_GL");
        EXPECT_EQ(r.output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_TRUE(r.summaryOnly);
        EXPECT_FALSE(r.records.empty());
    }
    EXPECT_EQ(requests[0].records.size(), requests[1].records.size());
    // A preview without an export leaves the order unmarked.
    EXPECT_EQ(boxRows("orders", {"exportedto"})[0], "");
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(GlReportViewsTest);

}  // namespace
}  // namespace quorvane::testing
