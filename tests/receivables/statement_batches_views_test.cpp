/*
 * Drives the statement forms and the invoice batch list through their Qt widgets, on an
 * installation created anew for each test. A test opens a session that takes its forms from the
 * fixture's screen registry, maps form names to handlers that check widgets and click a button or
 * menu entry, and then makes the call that opens the form. Handlers must be mapped before that
 * call, because they run while it is still in progress. What the forms leave behind is read
 * afterwards from the session's work areas and the scripted messages.
 */
#include "receivables/ui/statement_batches_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/receivables_modules.h"
#include "receivables/statement_batches.h"
#include "receivables/ui/receivables_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class StatementViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // GoogleTest calls just this override, so the base SetUp has to be called by hand before the
    // installation is created.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerReceivablesViews(m_screens);
    }

    // A data set other than maindata has to exist before its code is passed in, as fullDataSet()
    // arranges for "partial". Screens and modules are both set on the new session, so that
    // modules.run() can find a module by name and show its form.
    testing::SessionRig& session(const std::string& code = "maindata") {
        testing::SessionRig& rig = newDataSetSession(code);
        rig.context->setScreens(&m_screens);
        registerReceivablesModules(rig.session->modules);
        return rig;
    }

    platform::QtScreens m_screens;
};

TEST_P(StatementViewsTest, StatementReportWithoutItsTablesSaysWhichIsMissing) {
    // Leaves one named table out of the data set, so the report has a single table to complain
    // about.
    fullDataSet("partial", {"statement_contents"});
    testing::SessionRig& rig = session("partial");
    core::Session& s = *rig.session;
    testing::FormSteps steps(m_screens);
    steps["invoice_statement_choice"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QPushButton>(view, "cmdInvoiceBatches").text().toStdString(),
                  "Invoice Batches");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").text().toStdString(), "Cancel");
        EXPECT_TRUE(testing::saveScreenshot(view, "invoice_statement_choice"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdStatementReport"), Qt::LeftButton);
    };
    // The run still returns true: the refusal is a shown message and not a failed module, which is
    // why messages and failures are checked apart.
    EXPECT_TRUE(s.modules.run(s, "invoice_statement_choice"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{
                  "Unable to run this module because the STATEMENT_CONTENTS table is missing."});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

TEST_P(StatementViewsTest, CancelGivesCancel) {
    testing::SessionRig& rig = session();
    testing::FormSteps steps(m_screens);
    steps["invoice_statement_choice"] = [&](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    // Called directly, because modules.run() gives back a truth value and not the text of the
    // choice.
    EXPECT_EQ(invoice_statement_choice(*rig.session), "CANCEL");
}

TEST_P(StatementViewsTest, TheOrdersOfALineShowUnderTheirTitle) {
    testing::SessionRig& rig = session();
    core::Session& s = *rig.session;
    platform::Database& data = *store().dataSet("maindata");
    appendRow(data, "cust",
              {{"custnum", Value(42)}, {"lastname", Value("Adams")}, {"active", Value(true)}});
    // Both orders belong to customer 42 and each points to its own payment through paynum. They
    // carry invoice numbers 101 and 102, and the payments are given no settlement date.
    for (int64_t n : {1, 2}) {
        appendRow(data, "orders",
                  {{"ordernum", Value(n)},
                   {"custnum", Value(42)},
                   {"paynum", Value(n)},
                   {"invoice_no", Value(100 + n)},
                   {"odr_status", Value("A")},
                   {"odr_total", Value(platform::Decimal::parseOrThrow("5.00"))}});
        appendRow(data, "payments", {{"paynum", Value(n)}});
    }
    ASSERT_TRUE(openStatementTables(s));
    // Two orders give 1, since the selection holds a line per customer; the two orders turn up as
    // the two grid rows further down.
    ASSERT_EQ(selectNewStatementBatch(s), 1);
    platform::Table* selection = s.area("srchtemp");
    ASSERT_NE(selection, nullptr);
    // The record handed to showStatementInvoices() is the current one, so the selection is first
    // placed on its line.
    selection->goTop();
    testing::FormSteps steps(m_screens);
    steps["statement_invoices_browse"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Invoices for customer number:  42");
        auto* grid = view.findChild<QTableWidget*>();
        // Inside a handler, ASSERT returns from the lambda alone and not from the test.
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rowCount(), 2);
        view.reject();
    };
    showStatementInvoices(s, selection->record());
    // The work table behind the browse must be gone once the form has closed.
    EXPECT_EQ(s.area("temp_cust_invoices"), nullptr);
    core::QX_Unlock_All(s);
}

TEST_P(StatementViewsTest, TheInvoiceListsMenuLeadsToTheStatementBatches) {
    testing::SessionRig& rig = session();
    core::Session& s = *rig.session;
    testing::FormSteps steps(m_screens);
    steps["invoice_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Invoice Batches");
        auto* entry = view.findChild<QAction*>("mnuStatementBatches");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text().toStdString(), "&Statement Batches...");
        // This call returns after the choice form and the statement list have both closed, so the
        // two handlers below run inside it.
        entry->trigger();
        // Back on the invoice list once the statement list closed.
        EXPECT_FALSE(view.isHidden());
        EXPECT_EQ(s.area("statements"), nullptr);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["invoice_statement_choice"] = [&](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdStatementReport"), Qt::LeftButton);
    };
    steps["statement_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Statement Batches");
        EXPECT_NE(s.area("statement_contents"), nullptr);
        // The statement list must not offer the entry that leads to itself.
        EXPECT_EQ(view.findChild<QAction*>("mnuStatementBatches"), nullptr);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // The module name is written in a different case from the form name that serves as the step
    // key.
    EXPECT_TRUE(s.modules.run(s, "Invoice_Batches"));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

// TEST_P bodies run only through an instantiation, which supplies their parameter.
QUORVANE_INSTANTIATE_ENGINES(StatementViewsTest);

}  // namespace
}  // namespace quorvane::receivables
