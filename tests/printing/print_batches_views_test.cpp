// The print-batch history and the group selection through Qt under the offscreen platform:
// the history's list and date filter, "New print batch" through the group selection's
// controls to the order selection, and the history rebuilt with the batch the run wrote.

#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "printing/group_selection.h"
#include "printing/print_batches.h"
#include "printing/print_batches_fixture.h"
#include "printing/ui/print_batches_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// Joins the Qt test application to the print-batch fixture, so one test can click real widgets and
// then read the rows the run left in the data set.
class PrintBatchesViewsTest : public QtTestApplication, public PrintBatchesTest {
protected:
    // Opens the session, registers the print-batch views in m_screens and then points the rig's
    // context at it, so that forms opened by the run reach those views.
    core::Session& openShown() {
        core::Session& s = open();
        printing::registerPrintBatchesViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    platform::QtScreens m_screens;
};

TEST_P(PrintBatchesViewsTest, HistoryToGroupSelectionToOrderSelectionAndBack) {
    core::Session& s = openShown();
    customer(1);
    customer(2, "CA");
    orders({{1, 1}, {2, 2}, {3, 1, {{"overnight", Value(true)}}}});
    // Four printed of five attempted is what makes the history line end in INCOMPLETE. The date,
    // two days before kToday, shows as 03/03/2024.
    appendRow(data(), "psinfo",
              {{"psbatchnum", Value(40)},
               {"prtdate", Value(kToday.addDays(-2))},
               {"totalatt", Value(5)},
               {"totalprted", Value(4)}});
    int64_t listed = -1;
    // Replaces the order selection: it counts the orders handed over in kSrchtemp and writes batch
    // 41, which gives the rebuilt history a new row to show.
    printing::printBatchesSteps(s).orderSelection = [&](core::Session& session) {
        listed = session.area(kSrchtemp)->count();
        appendRow(data(), "psinfo",
                  {{"psbatchnum", Value(41)},
                   {"prtdate", Value(kToday)},
                   {"totalatt", Value(listed)},
                   {"totalprted", Value(listed)}});
    };
    FormSteps steps(m_screens);
    steps["batch_print_group_selection"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Batch Picking Ticket Select Parameters"));
        EXPECT_FALSE(child<QPushButton>(view, "cmdByDept").isVisibleTo(&view));
        // Pack and Hold clears and disables the overnight box; going back to Open Orders checks it
        // again.
        child<QRadioButton>(view, "optPackAndHold").click();
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclOvernight").isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclOvernight").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkUseFilters").isEnabled());
        child<QRadioButton>(view, "optOpenOrders").click();
        EXPECT_TRUE(child<QCheckBox>(view, "chkInclOvernight").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optBoth").isChecked());
        child<QRadioButton>(view, "optInternationalOnly").click();
        child<QRadioButton>(view, "optBoth").click();
        child<QCheckBox>(view, "chkInclSingles").click();
        child<QPushButton>(view, "cmdOk").click();
    };
    // This form is the outer one. Its cmdNewBatch click runs the group selection step above and
    // the order selection before it returns, so the list can be checked right after the click.
    steps["batch_print_batches"] = [](platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstHistory");
        ASSERT_EQ(list.count(), 1);
        EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("    40  03/03/2024")));
        EXPECT_TRUE(list.item(0)->text().trimmed().endsWith(QStringLiteral("INCOMPLETE")));
        // The filter opens ten days before kToday: 03/05/2024 less ten days is 02/24/2024, as
        // February has 29 days that year.
        EXPECT_EQ(child<QLineEdit>(view, "txtStartDate").text(), QStringLiteral("02/24/2024"));
        // One day after batch 40's date, so the filter must empty the list; 02/01/2024 below
        // brings the batch back.
        typeInto(view, "txtStartDate", QStringLiteral("03/04/2024"));
        child<QLineEdit>(view, "txtStartDate").editingFinished();
        EXPECT_EQ(list.count(), 0);
        typeInto(view, "txtStartDate", QStringLiteral("02/01/2024"));
        child<QLineEdit>(view, "txtStartDate").editingFinished();
        child<QPushButton>(view, "cmdNewBatch").click();
        ASSERT_EQ(list.count(), 2);
        EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("    41  03/05/2024")));
        child<QPushButton>(view, "cmdExit").click();
    };
    printing::batch_print_batches(s);
    // Singles were left out, at home and abroad: only the rush order was listed.
    EXPECT_EQ(listed, 1);
    // Both was the last of the three clicks on that choice, and the user's login row holds it as
    // 3.
    EXPECT_EQ(loginField("ABC", "usintl").integer(), 3);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PrintBatchesViewsTest);

}  // namespace
}  // namespace quorvane::testing
