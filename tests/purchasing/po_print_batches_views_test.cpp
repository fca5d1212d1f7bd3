/*
 * Drives the purchase order batch and report screens through their real Qt widgets. Both tests
 * point a session at one shared screen registry and set steps keyed by form name before they run a
 * module. The steps click, type and check while their form is open, so much of the checking
 * happens inside the module call. What follows the call looks at the jobs, messages and questions
 * that the rig recorded.
 */
#include "purchasing/ui/po_print_batches_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "purchasing/po_print_batches.h"
#include "purchasing/po_report.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::purchasing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// Bases are built in the order named and members after them, so both fixtures are complete before
// m_screens is made.
class PoBatchViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the installation, its data set and the login are
        // added on top of it.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerPoBatchViews(m_screens);
        addLogin("JOE", "pw");
    }
    // One registry serves the whole test: SetUp registers the views in it, the session gets its
    // address and FormSteps is built on it. All three need the same object for the steps to meet
    // the forms.
    platform::QtScreens m_screens;
};

// From the Batch Processing panel's module: the list, New Print Batch, a line toggled off
// by a click, the selected-only box, Print Purchase Orders, and the new batch in the list.
TEST_P(PoBatchViewsTest, NewBatchKeyedThroughTheScreens) {
    platform::Database& data = *store().dataSet("maindata");
    appendRow(data, "vendor",
              {{"vendornum", Value(int64_t{1})}, {"company", Value("Acme Supply")}});
    // Orders 101, 102 and 103 with totals of 25, 50 and 75, all for vendor 1, so the selection
    // list opens with three lines.
    for (int64_t po = 1; po <= 3; ++po) {
        appendRow(data, "porders",
                  {{"po_number", Value(100 + po)},
                   {"vendornum", Value(int64_t{1})},
                   {"status", Value("ACTIVE")},
                   {"total", Value(platform::Decimal(25 * po))}});
    }
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    registerPoBatchModules(s.modules);
    // Replaces the document step with one that adds a request holding just the order number. The
    // test can then count print jobs without a full order document.
    poBatchSteps(s).printDocument = [](core::Session&, platform::PrintJob& job,
                                       const PoDocumentRequest& request) {
        platform::ReportRequest document;
        document.layout = "purchase_order";
        document.values["po_number"] = Value(request.po_number);
        return job.add(document);
    };
    // The steps capture locals by reference, which holds because they run inside modules.run,
    // while this function is still on the stack.
    testing::FormSteps steps(m_screens);
    steps["purchase_order_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Purchase Order Batches");
        auto& grid = child<QTableWidget>(view, "grdBatches");
        EXPECT_EQ(grid.rowCount(), 0);
        // The click comes back after the selection form has been worked by the step below, so the
        // new batch can be checked at once.
        child<QPushButton>(view, "cmdNewBatch").click();
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "1");
        // Three orders were offered and one was toggled off, hence 2 in both columns.
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "2");
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "COMPLETED");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order_batches"));
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["purchase_order_print_selection"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Batch Purchase Order Printing");
        auto& list = child<QListWidget>(view, "lstPurchaseOrders");
        ASSERT_EQ(list.count(), 3);
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("Yes")));
        // A click toggles the line.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(1)).center());
        // The state stands at the end of the line, and "No " is padded to the width of "Yes", so
        // its trailing blank is part of the comparison.
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("No ")));
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Purchase Orders Selected:  2  of  3");
        child<QCheckBox>(view, "chkSelectedOnly").click();
        // Showing only selected lines drops the second one: the label goes from 2 of 3 to 2 of 2,
        // while the batch total still counts 3.
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(),
                  "Number of Purchase Orders Selected:  2  of  2");
        EXPECT_EQ(child<QLabel>(view, "lblTotal").text().toStdString(),
                  "Total Number of Purchase Orders in this Batch:  3");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_order_print_selection"));
        // The answer must be queued before the click that raises the question.
        rig.ui.expectYesNo("Print selected purchase orders?", true);
        child<QPushButton>(view, "cmdPrintPOs").click();
    };
    ASSERT_TRUE(s.modules.run(s, "Purchase_Order_Batches"));
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(rig.reports.jobs().size(), 2U);
}

// The purchase orders report screen from the Reports panel's module: its opening values, a
// layout chosen, the item typed in upper case, a run that finds nothing, and Exit.
TEST_P(PoBatchViewsTest, TheReportScreenKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    // No login screen runs here: the user name is set by hand, and logins is opened from
    // originaldir before the module starts.
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    registerPoBatchModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["purchase_orders_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Purchase Orders Report");
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(),
                  "Month To Date");
        EXPECT_TRUE(child<QRadioButton>(view, "optAllPos").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optDetail").isChecked());
        child<QRadioButton>(view, "optSummary").click();
        testing::typeInto(view, "txtItem", QStringLiteral("abc"));
        // Tab leaves the field before its text is read, so the check holds whether the case
        // changes during typing or on leaving.
        QTest::keyClick(&child<QLineEdit>(view, "txtItem"), Qt::Key_Tab);
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "ABC");
        EXPECT_TRUE(testing::saveScreenshot(view, "purchase_orders_report"));
        // This test stores no orders, so Preview finds nothing, and the form is still open for the
        // Exit click.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "purchase_orders_report"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{"No matching records found."});
    EXPECT_TRUE(rig.reports.requests().empty());
}

// TEST_P only defines parameterised bodies; this instantiates them for the engines.
QUORVANE_INSTANTIATE_ENGINES(PoBatchViewsTest);

}  // namespace
}  // namespace quorvane::purchasing
