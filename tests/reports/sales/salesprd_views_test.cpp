/*
 * Works the productivity form through its real Qt widgets, to show that clicks reach the screen
 * and that the screen's changes come back to the widgets. The clicks are stored as steps under the
 * form's name and run while the screen is being shown; the last one presses Exit, and what the run
 * left behind is checked after that.
 */
#include "reports/sales/ui/salesprd_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/ui/qt/qt_screens.h"
#include "reports/sales/salesperson_support.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using reports::sales::SalesprdScreen;

class SalesprdViewsTest : public QtTestApplication, public SalespersonReportTest {
protected:
    // The view is registered before any test shows the screen, so that m_screens can build a form
    // for it.
    void SetUp() override {
        SalespersonReportTest::SetUp();
        reports::sales::registerSalesprdView(m_screens);
    }

    // Reads the text in the widget itself, not the screen's own list, so a list that was not
    // refreshed is noticed.
    static std::vector<std::string> listed(QListWidget& list) {
        std::vector<std::string> out;
        for (int row = 0; row < list.count(); ++row) {
            out.push_back(list.item(row)->text().toStdString());
        }
        return out;
    }

    platform::QtScreens m_screens;
};

// The associate list keyed: a click turns a row, "Only show selected items." narrows the list
// to the chosen rows, where All Yes changes nothing and All No empties it; Preview with
// nobody chosen shows the message, with ABE chosen runs the layout.
TEST_P(SalesprdViewsTest, TheAssociateListKeyed) {
    core::Session& s = open();
    // Has to come before show, which takes its screens from the session.
    m_rig->context->setScreens(&m_screens);
    SalesprdScreen screen(s);
    FormSteps steps(m_screens);
    // Nothing runs at this point. The step captures the test's locals by reference, so they must
    // live until show returns.
    steps["salesprd"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Sales Associate Productivity Report");
        EXPECT_EQ(child<QLabel>(view, "lblListHeading").text().toStdString(),
                  "Use?       ID            Name");
        EXPECT_FALSE(child<QCheckBox>(view, "chkExportToExcel").isVisible());
        EXPECT_TRUE(child<QCheckBox>(view, "chkShowOnlyWithSales").isChecked());
        auto& list = child<QListWidget>(view, "lstAssociates");
        EXPECT_EQ(listed(list),
                  (std::vector<std::string>{"No    ABC   Abby Cole", "No    ABE   Abe Archer",
                                            "No    JOE   User JOE", "No    XYZ   Xena Young"}));
        child<QPushButton>(view, "cmdPreview").click();
        EXPECT_EQ(m_rig->ui.lastMessage(), "You must select at least one sales associate.");
        // The signal is raised directly, with no mouse position needed; row 1 is ABE.
        emit list.itemClicked(list.item(1));
        EXPECT_EQ(listed(list)[1], "Yes   ABE   Abe Archer");
        child<QCheckBox>(view, "chkSelOnly").click();
        EXPECT_EQ(listed(list), std::vector<std::string>{"Yes   ABE   Abe Archer"});
        child<QPushButton>(view, "cmdAllYes").click();
        EXPECT_EQ(listed(list), std::vector<std::string>{"Yes   ABE   Abe Archer"});
        EXPECT_TRUE(saveScreenshot(view, "salesprd"));
        child<QPushButton>(view, "cmdAllNo").click();
        EXPECT_TRUE(listed(list).empty());
        // All No also cleared ABE, so the full list is back with ABE at "No" and the row has to be
        // clicked again before the second preview.
        child<QCheckBox>(view, "chkSelOnly").click();
        EXPECT_EQ(listed(list).size(), 4U);
        EXPECT_EQ(listed(list)[1], "No    ABE   Abe Archer");
        emit list.itemClicked(list.item(1));
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    s.screens().show(screen);
    EXPECT_TRUE(screen.closed());
    // Preview was pressed twice, but the refused one left no request.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "salesprd");
    EXPECT_EQ(s.area("saleassc"), nullptr) << "closed with the screen";
}

QUORVANE_INSTANTIATE_ENGINES(SalesprdViewsTest);

}  // namespace
}  // namespace quorvane::testing
