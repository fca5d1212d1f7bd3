/*
 * Runs the area, comparison and contribution report screens as Qt forms over the catalogs and
 * orders of CatalogReportsTest. Each test registers steps under a form's name and then runs the
 * module, which shows the form and carries out the steps until Exit is clicked. Reports are
 * recorded by the session rig, so the tests read back layout, output and rows once the module has
 * returned.
 */
#include "marketing/ui/catalog_report_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "marketing/catalog_reports_fixture.h"
#include "marketing/ui/marketing_views.h"
#include "support/qt_support.h"
#include "support/store_fixture.h"

namespace quorvane::marketing {
namespace {

using quorvane::testing::child;
using Strings = std::vector<std::string>;

class CatalogReportViewsTest : public quorvane::testing::QtTestApplication,
                               public testing::CatalogReportsTest {
protected:
    // The base set-up stores the catalogs, items and orders; the Qt forms are registered on top of
    // it.
    void SetUp() override {
        CatalogReportsTest::SetUp();
        registerMarketingViews(m_screens);
    }

    // The screens are switched after begin(), because the rig whose context is changed belongs to
    // the session that begin() starts.
    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    static Strings listed(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }
    static void click(platform::FormView& view, const char* name) {
        QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
    }

    platform::QtScreens m_screens;
};

TEST_P(CatalogReportViewsTest, AreaPagesChosenOnTheListThenPrinted) {
    core::Session& s = beginOnQt();
    // Must come before the run: the screen takes its catalog from the working copy, and the title
    // box shows the "Spring" set here.
    handDown(s, 1, "Spring");
    quorvane::testing::FormSteps steps(m_screens);
    steps["arearep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Area Report");
        EXPECT_EQ(child<QLineEdit>(view, "txtCatalogTitle").text().toStdString(), "Spring");
        EXPECT_EQ(child<QListWidget>(view, "lstPages").statusTip().toStdString(),
                  std::string(kAreaStatusText));
        const std::string gap(10, ' ');
        // MUG brings pages 4, 5 and 12. BAG on 5 and CUP on " 12" add no second line for those
        // pages, and PEN's "x7" gets no line of its own. Numbers are right-aligned to four
        // characters.
        EXPECT_EQ(listed(view, "lstPages"), (Strings{"Yes" + gap + "N/A", "Yes" + gap + "   4",
                                                     "Yes" + gap + "   5", "Yes" + gap + "  12"}));
        click(view, "cmdAllNo");
        auto& list = child<QListWidget>(view, "lstPages");
        list.setCurrentRow(1);
        // With all pages off, Enter turns row 1 back on, so the report is limited to page 4.
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_EQ(listed(view, "lstPages"), (Strings{"No" + gap + "N/A", "Yes" + gap + "   4",
                                                     "No" + gap + "   5", "No" + gap + "  12"}));
        click(view, "cmdPrint");
        click(view, "cmdExit");
    };
    ASSERT_TRUE(s.modules.run(s, "arearep"));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(reports()[0].output, platform::ReportRequest::Output::PrintDialog);
    // MUG is the one item with page 4, so a single row is expected; rows from the other pages
    // would mean the choice was ignored.
    EXPECT_EQ(testing::rows(reports()[0], {"pgnum", "item"}), Strings{"4|MUG"});
    EXPECT_EQ(ui().failures(), Strings{});
}

TEST_P(CatalogReportViewsTest, ComparisonAndContributionScreensRunTheirReports) {
    core::Session& s = beginOnQt();
    quorvane::testing::FormSteps steps(m_screens);
    steps["cscmprp"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Catalog (SKU) Comparision Report");
        EXPECT_EQ(child<QLabel>(view, "lblEvaluating").text().toStdString(),
                  "Evaluating Item record number:");
        click(view, "cmdPreview");
        // Read straight after the click, so the report has to be complete by the time the button's
        // action returns.
        EXPECT_EQ(child<QLabel>(view, "lblRecordNumber").text().toStdString(), "Done!");
        click(view, "cmdExit");
    };
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(reports()[0].layout, "CScmprp");

    // The contribution screen needs a catalog handed down; the comparison above was run without
    // one.
    handDown(s, 1, "Spring");
    // The form is named "catsrp" although the module that opens it is "csrnkrep", so the step must
    // use the form's name.
    steps["catsrp"] = [&](platform::FormView& view) {
        auto& box = child<QCheckBox>(view, "chkSuppress");
        EXPECT_EQ(box.text().toStdString(), "Suppress items with zero quantity?");
        EXPECT_TRUE(box.isChecked());
        // Ticked by default; clearing it is what lets items with no quantity into the report.
        box.click();
        click(view, "cmdPrint");
        click(view, "cmdExit");
    };
    ASSERT_TRUE(s.modules.run(s, "csrnkrep"));
    // Recorded reports add up over the test, so the second one is at index 1.
    ASSERT_EQ(reports().size(), 2U);
    EXPECT_EQ(reports()[1].layout, "CatSrank");
    EXPECT_EQ(reports()[1].records.size(), 5U);  // CUP, which sold nothing, too
    // The count matches catalog 1's five catgskus rows: MUG, SHIRT, PEN, CUP and BAG.
    EXPECT_EQ(ui().failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(CatalogReportViewsTest);

}  // namespace
}  // namespace quorvane::marketing
