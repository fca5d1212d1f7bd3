/*
 * Drives the invoice batch screens as a user would, with Qt mouse and key events, and then reads
 * the result back from the store. The step for each form is registered by name before the module
 * runs, because the module shows the forms itself. The step of the list clicks New Print Batch,
 * and the step of the selection screen runs inside that click, so the grid can be checked on the
 * very next line. Print requests, questions and failures are recorded on the session rig and
 * compared after the module returns.
 */
#include "receivables/ui/document_batches_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/value.h"
#include "receivables/invoice_batch_fixture.h"
#include "receivables/invoice_batches.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

// The Qt base comes first, so it is constructed before the data set fixture and before the screens
// member.
class DocumentBatchesViewsTest : public QtTestApplication, public InvoiceBatchTest {
protected:
    void SetUp() override {
        InvoiceBatchTest::SetUp();
        // A form has to be known to the screens before a module shows it, so the registration
        // belongs in the set-up and not in the test body.
        receivables::registerDocumentBatchViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// From the Batch Processing panel's module: the list on its ten days, the gift box cleared,
// New Print Batch, a line toggled off by a click, the selected-only box, Print Invoices, and
// the new batch in the list with its counts.
TEST_P(DocumentBatchesViewsTest, AnInvoiceBatchPrintedThroughTheScreens) {
    addCustomer(10, "Buyer", "Pat");
    addCustomer(11, "Able", "Ann");
    addOrder(5001, 10, 101, "10.00");
    addOrder(5002, 11, 102, "20.00");
    addOrder(5003, 10, 103, "30.00");
    SessionRig& rig = newDataSetSession();
    // Replaces the rig's screens with real Qt forms; the questions still go to the scripted
    // `rig.ui`.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    s.area("datacfg")->goTop();
    receivables::registerInvoiceBatchModules(s.modules);
    FormSteps steps(m_screens);
    // An ASSERT inside a step returns from that step only, so the checks after the run are reached
    // even when a step stops early.
    steps["invoice_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Invoice Batches");
        EXPECT_EQ(child<QLineEdit>(view, "txtStartDate").text().toStdString(), "02/24/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        // A text that is no date leaves the date as it was; a date typed is "Custom".
        auto& start = child<QLineEdit>(view, "txtStartDate");
        start.selectAll();
        QTest::keyClicks(&start, QStringLiteral("13452024"));
        QTest::keyClick(&start, Qt::Key_Return);
        EXPECT_EQ(start.text().toStdString(), "02/24/2024");
        start.selectAll();
        QTest::keyClicks(&start, QStringLiteral("02252024"));
        QTest::keyClick(&start, Qt::Key_Return);
        EXPECT_EQ(start.text().toStdString(), "02/25/2024");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Custom");
        auto& gift = child<QCheckBox>(view, "chkGiftOrdersOnly");
        EXPECT_TRUE(gift.isChecked());
        EXPECT_EQ(gift.toolTip().toStdString(), "Include only gift orders in new batch");
        // The three orders have neither a gift message nor a gift-wrap charge, so with the box
        // left checked none of them would be offered.
        gift.click();
        auto& grid = child<QTableWidget>(view, "grdBatches");
        EXPECT_EQ(grid.rowCount(), 0);
        auto& newBatch = child<QPushButton>(view, "cmdNewBatch");
        EXPECT_EQ(newBatch.toolTip().toStdString(), "Display all invoices available for printing");
        newBatch.click();
        // One row where there was none: the list has reloaded itself after the print run. The
        // counts are two attempted and two printed, under the numbers 1 to 2.
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "1");
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 4)->text().toStdString(), "1");
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "COMPLETED");
        EXPECT_TRUE(saveScreenshot(view, "invoice_batches"));
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["invoice_print_selection"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Batch Invoice Printing");
        auto& list = child<QListWidget>(view, "lstSelection");
        ASSERT_EQ(list.count(), 3);
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("Yes")));
        // The item rectangle is in viewport coordinates, so the click goes to the viewport and not
        // to the list widget itself. Row 1 is payment 102, order 5002.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(1)).center());
        // The blank after "No" keeps the choice three characters wide, like "Yes".
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("No ")));
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Invoices Selected:  2  of  3");
        child<QCheckBox>(view, "chkSelectedOnly").click();
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Invoices Selected:  2  of  2");
        EXPECT_EQ(child<QLabel>(view, "lblTotal").text().toStdString(),
                  "Total Number of Invoices in this Batch:  3");
        EXPECT_TRUE(saveScreenshot(view, "invoice_print_selection"));
        // The answer has to be waiting before the click, because the question is asked while the
        // click is being handled.
        rig.ui.expectYesNo("Print selected invoices?", true);
        auto& print = child<QPushButton>(view, "cmdPrint");
        EXPECT_EQ(print.text().toStdString(), "Print Invoices");
        print.click();
    };
    ASSERT_TRUE(s.modules.run(s, "Invoice_Batches"));
    // An expectation left over would mean that the print question was never asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    std::vector<int64_t> printed;
    for (const platform::RecordedReport& r : rig.reports.requests()) {
        if (r.layout == "invoice") {
            printed.push_back(r.values.at("invoice_no").integer());
        }
    }
    // Payments 101 and 103 take the numbers 1 and 2; the line toggled off uses up no number, and
    // its order 5002 stays at 0 for both the invoice and the batch.
    EXPECT_EQ(printed, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(orders(), (std::vector<std::string>{"5001|1|1", "5002|0|0", "5003|2|1"}));
    EXPECT_EQ(s.locks().recordLockCount(), 0);
}

QUORVANE_INSTANTIATE_ENGINES(DocumentBatchesViewsTest);

}  // namespace
}  // namespace quorvane::testing
