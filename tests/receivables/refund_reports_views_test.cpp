/*
 * Checks that the refund report views and their models stay in step, and that the three layouts
 * can be drawn. The tests find widgets by object name, type or click as a user would, and then
 * look at the model or at the run recorded by the shared fixture. The PDF test works without
 * views: it registers the layouts and runs the models directly.
 */
#include "receivables/ui/refund_reports_views.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "clubs/club_fixture.h"
#include "receivables/refund_reports_fixture.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

// Joins the Qt application, needed before a widget can be created, to the report data and its
// helpers.
class RefundReportsViewsTest : public QtTestApplication, public RefundReportsTest {};

TEST_P(RefundReportsViewsTest, TheRefundReportKeyedOnItsView) {
    core::Session& s = open();
    receivables::RefundReport model(s);
    // Declared after the model it shows, so it is destroyed first.
    receivables::RefundReportView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Refund Report"));
    EXPECT_EQ(child<QLabel>(view, "lblHeading").text(), QStringLiteral("Refund Report"));
    EXPECT_NE(view.findChild<QMenuBar*>(QStringLiteral("genmenu")), nullptr);
    EXPECT_EQ(child<QLineEdit>(view, "txtSourceKey").text(), QStringLiteral("ALL"));
    EXPECT_EQ(child<QPushButton>(view, "cmdSourceKey").text(), QStringLiteral("Source Key:"));
    // The typed text goes to the model, which turns it to upper case, and the box must then show
    // the model's value.
    typeInto(view, "txtSalesId", QStringLiteral("ab"));
    EXPECT_EQ(child<QLineEdit>(view, "txtSalesId").text(), QStringLiteral("AB"));
    child<QCheckBox>(view, "chkUnprocessed").click();
    EXPECT_TRUE(model.unprocessedOnly());
    child<QPushButton>(view, "cmdPreview").click();
    // AB selects 3001 and 3002 by prefix, and the unprocessed box removes 3002.
    EXPECT_EQ(reported(), Numbers{3001});
    EXPECT_FALSE(model.closed());
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    finish();
}

TEST_P(RefundReportsViewsTest, TheReasonsOptionGroupAndTheOverPaymentsFrame) {
    core::Session& s = open();
    setByLine(false);
    receivables::RefundReasonsReport reasons(s);
    receivables::RefundReasonsReportView reasonsView(reasons);
    reasonsView.show();
    EXPECT_EQ(reasonsView.windowTitle(), QStringLiteral("Refund Reasons Report"));
    EXPECT_TRUE(child<QRadioButton>(reasonsView, "optSummaryOnly").isChecked());
    // The click must change the model's setting; the print that follows proves that the new value
    // reaches the report run.
    child<QRadioButton>(reasonsView, "optShowDetails").click();
    EXPECT_EQ(reasons.detail(), receivables::RefundReasonsReport::Detail::ShowDetails);
    child<QPushButton>(reasonsView, "cmdPrint").click();
    EXPECT_FALSE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().layout, "rreasrep");

    receivables::OverPaymentsReport over(s);
    receivables::OverPaymentsReportView overView(over);
    overView.show();
    EXPECT_EQ(overView.windowTitle(), QStringLiteral("Over Payments Report"));
    child<QPushButton>(overView, "cmdPreview").click();
    EXPECT_EQ(lastRun().layout, "refbydt");
    // Rows come in payment order, so 3007 of payment 501 stands before 3004 of payment 502.
    EXPECT_EQ(reported(), (Numbers{3001, 3002, 3007, 3004}));
    finish();
}

// The three layouts drawn to PDF from the runs of the report screens.
TEST_P(RefundReportsViewsTest, TheLayoutsRenderToPdf) {
    core::Session& s = open();
    setByLine(true);
    // Layouts are registered before the first preview, as the drawing needs them.
    receivables::registerRefundReportLayouts(m_rig->context->reportLayouts());
    TempDir folder;
    for (const char* name : {"refrep", "refbydt", "rreasrep"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path pdf = folder.path() / (std::string(name) + ".pdf");
        // The report is built and run inside the callback, with printToPdf directing the output to
        // the given file.
        printToPdf(*m_rig, pdf, [&] {
            if (std::string(name) == "refrep") {
                receivables::RefundReport report(s);
                report.chooseRange(core::ReportRange::All);
                report.preview();
            } else if (std::string(name) == "refbydt") {
                receivables::OverPaymentsReport report(s);
                report.preview();
            } else {
                receivables::RefundReasonsReport report(s);
                report.preview();
            }
        });
        ASSERT_TRUE(std::filesystem::exists(pdf));
        // Existence alone would also pass for an empty file, so a minimum size is asked for.
        EXPECT_GT(std::filesystem::file_size(pdf), 1000U);
    }
    // No message may have appeared, which also shows that none of the three runs ended for lack of
    // matching records.
    EXPECT_EQ(messages(), Texts{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(RefundReportsViewsTest);

}  // namespace
}  // namespace quorvane::testing
