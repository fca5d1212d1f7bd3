// The batch details, the reprint grid and the order selection under the offscreen platform:
// widgets found by object name, the reprint's keys in the "Status" column, Esc pressing the
// print button.

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/batch_details.h"
#include "printing/batch_details_fixture.h"
#include "printing/order_reprint.h"
#include "printing/order_selection.h"
#include "printing/ui/batch_details_views.h"
#include "support/qt_support.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

// Bases are constructed in the order listed and destroyed in reverse, so the Qt side is in place
// before the batch fixture and the m_screens member, and outlasts both.
class BatchDetailsViewsTest : public quorvane::testing::QtTestApplication,
                              public testing::BatchDetailsTest {
protected:
    // The base call comes first because the lines after it build on the session it prepares:
    // datacfg has to be an open area by then, since its pointer is used without a check. Pointing
    // the context at m_screens makes the forms the tests open arrive as widgets.
    void readySession(core::Session& s) override {
        BatchDetailsTest::readySession(s);
        registerBatchDetailsViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        s.setMemvar("dispsliptype", Value(std::string("picking ticket")));
        s.setMemvar("dftsliptype", Value(std::string("PICK")));
        s.area("datacfg")->replace("packslipfm", Value(std::string("packslp1")));
    }

    // Declared before m_steps, which is built from it. Members are initialised in declaration
    // order, so swapping the two would hand m_steps an object not yet constructed.
    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

// Order 5001 is already printed, so the reprint starts with 5002 and 5003. The steps are stored
// under their form names before the details open; the click on cmdReprint then leads through the
// .reprint callback to the order grid and its own step.
TEST_P(BatchDetailsViewsTest, DetailsOpenTheReprintWhoseKeysChooseAndWhoseEscPrints) {
    addCustomer(801, "Evans", "Eve");
    addOrder({.ordernum = 5001, .custnum = 801, .psbatchnum = 9, .psbatchseq = 1, .printed = true});
    addOrder({.ordernum = 5002, .custnum = 801, .psbatchnum = 9, .psbatchseq = 2});
    addOrder({.ordernum = 5003, .custnum = 801, .psbatchnum = 9, .psbatchseq = 3});
    core::Session& s = begin();
    openHistory(s, 9);
    m_steps["batch_print_batch_details"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Picking Ticket Reprint");
        EXPECT_EQ(child<QLabel>(view, "lblBatchNo").text().toStdString(), "9");
        EXPECT_EQ(child<QLabel>(view, "lblPrtDate").text().toStdString(), "03/04/2024");
        child<QPushButton>(view, "cmdReprint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    m_steps["batch_print_order_reprint"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdOrders");
        // ASSERT_EQ returns from this step alone, which keeps item(0, 0) from being dereferenced
        // on an empty grid; the test body still goes on to its own checks.
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "Not Printed");
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "5002");
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Orders Selected: 2 of 2");
        EXPECT_EQ(child<QLabel>(view, "lblTotal").text().toStdString(),
                  "Total Number of Orders in this Batch: 3");
        // Key N acts on the current row. It starts on row 0, order 5002, turns column 7 to "No "
        // (padded to the width of "Yes") and moves on to row 1, so the count falls from 2 to 1.
        grid.setFocus();
        grid.setCurrentCell(0, 0);
        QTest::keyClick(&grid, Qt::Key_N);
        EXPECT_EQ(grid.item(0, 7)->text().toStdString(), "No ");
        EXPECT_EQ(grid.currentRow(), 1);
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Orders Selected: 1 of 2");
        // Showing the printed orders brings in 5001, which makes three rows, and puts the current
        // row back at 0.
        child<QCheckBox>(view, "chkShowPrinted").click();
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.currentRow(), 0);
        (void)quorvane::testing::saveScreenshot(view, "batch_print_order_reprint");
        // The answer is queued before the key press because the question comes up while keyClick
        // is still running.
        ui().expectYesNo("Print picking tickets for selected orders?", true);
        QTest::keyClick(&grid, Qt::Key_Escape);
    };
    batch_print_batch_details(s, {.reprint = [this](core::Session& session, int64_t batchno) {
                                  batch_print_order_reprint(session, batchno, scriptedCalls());
                              }});
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].mode, "REDO");
    EXPECT_EQ(runs[0].batchno, 9);
    // 5002 was set to No and 5001 was merely shown, so 5003 is left. The No given before the
    // printed orders were added has therefore survived that change of rows.
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{5003}));
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(BatchDetailsViewsTest, OrderSelectionListTogglesAndPrints) {
    core::Session& s = begin();
    platform::Table& srchtemp = s.addArea(platform::WorkTable::create(
        s.store().work(), s.store().registry().layout("srchtemp"), "srchtemp"));
    // Both rows start selected. The text in listbox is what the list shows, with the Yes or No
    // added behind it.
    for (int64_t ordernum : {6001, 6002}) {
        platform::Record row(srchtemp.schema());
        row.set("ordernum", Value(ordernum));
        row.set("selected", Value(std::string("Yes")));
        row.set("listbox", Value("  line " + std::to_string(ordernum)));
        (void)srchtemp.append(row);
    }
    m_steps["batch_print_order_selection"] = [&](platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstOrders");
        ASSERT_EQ(list.count(), 2);
        EXPECT_TRUE(list.item(0)->text().endsWith(QStringLiteral("    Yes")));
        EXPECT_EQ(child<QPushButton>(view, "cmdPrint").text().toStdString(),
                  "Print Picking Tickets");
        EXPECT_EQ(child<QPushButton>(view, "cmdPrint").toolTip().toStdString(),
                  "Print Picking Tickes for Selected Orders");
        // Emitting the signal directly toggles row 1, order 6002, without depending on mouse
        // positions in the offscreen window.
        emit list.itemDoubleClicked(list.item(1));
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("    No ")));
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Orders Selected: 1 of 2");
        (void)quorvane::testing::saveScreenshot(view, "batch_print_order_selection");
        ui().expectYesNo("Print picking tickets for selected orders?", true);
        child<QPushButton>(view, "cmdPrint").click();
    };
    // The 31 given to scriptedCalls comes back as the function's result, so the caller sees what
    // the print run returned. With 6002 switched off, 6001 is the one order passed on.
    EXPECT_EQ(batch_print_order_selection(s, {}, scriptedCalls(31)), 31);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{6001}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BatchDetailsViewsTest);

}  // namespace
}  // namespace quorvane::printing
