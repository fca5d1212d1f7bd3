// The import screens under the offscreen platform: the chooser opening a process's batch
// window, whose "Import New Orders" runs a registered importer, and the staged orders'
// report rendered to PDF.

#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "import/import_fixture.h"
#include "import/import_modules.h"
#include "import/import_orders_report.h"
#include "import/import_processes.h"
#include "import/ui/import_views.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/document_pdf.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::import {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

// QtTestApplication stands first in the base list, so it is constructed before ImportTest and
// before the members below, and destroyed after them. Widgets need a running application object,
// so keep that order.
class ImportViewsTest : public quorvane::testing::QtTestApplication, public testing::ImportTest {
protected:
    // Hooks the import forms and report layouts into the rig's context. Code under test that opens
    // a screen through the session then reaches m_screens, where the steps of m_steps can act on
    // the form.
    void readySession(core::Session&) override {
        registerImportViews(m_screens);
        registerImportLayouts(m_rig->context->reportLayouts());
        m_rig->context->setScreens(&m_screens);
    }

    // Must stay above m_steps, which is built from it: members are initialised in the order they
    // are declared.
    platform::QtScreens m_screens;
    // Holds one lambda per form name. A test fills it before it opens a screen, and each lambda
    // finishes by clicking cmdExit so that the call that showed the form can return.
    FormSteps m_steps{m_screens};
    quorvane::testing::TempDir folder;
};

TEST_P(ImportViewsTest, ChooserOpensTheBatchWindowWhoseImportRunsTheRegisteredImporter) {
    // The process carries the source "STD" and the batch below "std". The history is still
    // expected to list that batch, so the two are matched without regard to case.
    addProcess("standard format", "std_import", "STD", folder.path().string());
    addBatch({.batchnum = 4,
              .source = "std",
              .impdate = DateTime(Date(2024, 3, 1), 10, 0, 0),
              .imported = 2,
              .first_odr = 501,
              .last_odr = 502});
    // Collects one entry per importer run, so the comparison at the end proves both that the
    // importer ran exactly once and which process was current.
    std::vector<std::string> ran;
    // The name must equal the program name given to addProcess, as that is how the window finds
    // what to run. Adding batch 5 here gives the history something new to show after the import.
    importers.add("std_import", [&](core::Session& session) {
        ran.push_back(session.area("import_orders_programs")->get("sourcecode").text());
        addBatch({.batchnum = 5,
                  .source = "STD",
                  .impdate = DateTime(Date(2024, 3, 5), 14, 7, 9),
                  .imported = 1,
                  .first_odr = 503,
                  .last_odr = 503});
    });
    core::Session& s = begin();
    m_steps["import_orders_programs"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Order Import Process");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), chooserHeading());
        EXPECT_FALSE(child<QPushButton>(view, "cmdBrowseQx").isVisibleTo(&view));
        auto& list = child<QListWidget>(view, "lstProcesses");
        EXPECT_EQ(list.toolTip().toStdString(), "Double-click to run process");
        ASSERT_EQ(list.count(), 1);
        EXPECT_TRUE(list.item(0)->text().startsWith(QStringLiteral("standard format ")));
        // The signal is emitted directly, so the test needs no mouse position. It has to come
        // before the exit click, which ends the chooser.
        emit list.itemDoubleClicked(list.item(0));
        child<QPushButton>(view, "cmdExit").click();
    };
    m_steps["import_orders_batches"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Orders");
        auto& history = child<QListWidget>(view, "lstHistory");
        ASSERT_EQ(history.count(), 1);
        EXPECT_TRUE(history.item(0)->text().startsWith(QStringLiteral("4          03/01/2024")));
        EXPECT_FALSE(child<QPushButton>(view, "cmdItemMapping").isVisibleTo(&view));
        // Typed in lower case on purpose: the field is expected to show "AB" after the import, and
        // the process row to hold "AB" once the screens are closed.
        quorvane::testing::typeInto(view, "txtSalesId", QStringLiteral("ab"));
        child<QPushButton>(view, "cmdImportNewOrders").click();
        // The list was refreshed while the window stayed open, and the newest batch stands first:
        // 5 is now above 4.
        ASSERT_EQ(history.count(), 2);
        EXPECT_TRUE(history.item(0)->text().startsWith(QStringLiteral("5          03/05/2024")));
        EXPECT_EQ(child<QLineEdit>(view, "txtSalesId").text().toStdString(), "AB");
        child<QPushButton>(view, "cmdExit").click();
    };
    // Both steps run inside this call, so the checks below see the state after the windows have
    // closed.
    Import_Orders_Programs(s, importers);
    EXPECT_EQ(ran, std::vector<std::string>{"STD"});
    EXPECT_EQ(processField(1, "sales_id").text(), "AB");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(ImportViewsTest, StagedOrdersReportPrintsEachLineToPdf) {
    // The lines are staged as SKU-B then SKU-A but expected in the PDF as SKU-A then SKU-B, which
    // shows that the report sorts them.
    addStaged({.ordernum = 30,
               .date = Date(2024, 3, 5),
               .import = true,
               .lines = {{"SKU-B", 3}, {"SKU-A", 2}}});
    // Dated inside the "All" range, so its absence from the print can come only from the choice of
    // optImport and not from the dates.
    addStaged({.ordernum = 31, .date = Date(2024, 3, 4), .pending = true, .lines = {{"SKU-Q", 1}}});
    core::Session& s = begin();
    m_steps["import_orders_report"] = [&](platform::FormView& view) {
        auto& begin = child<QLineEdit>(view, "txtBegDate");
        auto& end = child<QLineEdit>(view, "txtEndDate");
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(begin.text().toStdString(), "01/01/1980");
        EXPECT_EQ(range.currentText().toStdString(), "All");
        // A range chosen shows its dates; a date typed makes the range "Custom".
        range.setCurrentIndex(1);
        // Qt sends activated only when a user makes a choice, not for setCurrentIndex, so the test
        // emits it to run the form's handler.
        Q_EMIT range.activated(1);
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(begin.text().toStdString(), "03/05/2024");
        EXPECT_EQ(end.text().toStdString(), "03/05/2024");
        // Eight digits are typed without slashes. The Tab then moves the focus away, after which
        // the range must read "Custom" while the end date keeps its value from "Today".
        quorvane::testing::typeInto(view, "txtBegDate", QStringLiteral("03012024"));
        QTest::keyClick(&begin, Qt::Key_Tab);
        EXPECT_EQ(range.currentText().toStdString(), "Custom");
        EXPECT_EQ(end.text().toStdString(), "03/05/2024");
        // Going back to "All" restores the first date of 1980, so the preview below runs over the
        // full range again.
        range.setCurrentIndex(0);
        Q_EMIT range.activated(0);
        EXPECT_EQ(begin.text().toStdString(), "01/01/1980");
        child<QRadioButton>(view, "optImport").click();
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    const std::string text =
        quorvane::testing::printedPdfText(*m_rig, [&] { import_orders_report(s); });
    quorvane::testing::expectInOrder(text, {"Import Orders Report", "Orders Marked for Import Only",
                                            "30", "REF30", "Ann Adams", "SKU-A", "SKU-B"});
    // SKU-Q stands only on the pending order 31. The PDF text is added to the failure output to
    // show what was printed instead.
    EXPECT_EQ(text.find("SKU-Q"), std::string::npos) << text;
    finish();
}

TEST_P(ImportViewsTest, BatchDetailsPrintTheBatchsOrdersToPdfWithoutCardNumbers) {
    // The "/none" folder is not created, so the import button meets a directory that is not there.
    const int64_t recno = addProcess("web", "w", "WEB", folder.path().string() + "/none");
    addBatch({.batchnum = 6,
              .source = "WEB",
              .impdate = DateTime(Date(2024, 3, 2), 11, 0, 0),
              .imported = 2});
    addCustomer(501, "Annabelle", "Fitzgeraldson");
    // Added as 2002 before 2001, while the print is expected to list 2001 first.
    addImportedOrder(2002, 501, 6);
    addImportedOrder(2001, 501, 6);
    core::Session& s = begin();
    m_steps["import_orders_batches"] = [&](platform::FormView& view) {
        // With the bad directory nothing is imported: the focus goes to the directory field, the
        // history keeps its single batch, and the message checked at the end is shown.
        child<QPushButton>(view, "cmdImportNewOrders").click();
        EXPECT_EQ(view.focusWidget(), &child<QLineEdit>(view, "txtImportDir"));
        auto& history = child<QListWidget>(view, "lstHistory");
        ASSERT_EQ(history.count(), 1);
        emit history.itemActivated(history.item(0));
        child<QPushButton>(view, "cmdExit").click();
    };
    m_steps["import_orders_batch_details"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Orders Batch Details");
        EXPECT_EQ(child<QLabel>(view, "lblBatchNo").text().toStdString(), "6");
        EXPECT_EQ(child<QLabel>(view, "lblImported").text().toStdString(), "2");
        child<QPushButton>(view, "cmdPrint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // Opens the batch window directly for the process's record number, without passing through the
    // chooser.
    const std::string text = quorvane::testing::printedPdfText(*m_rig, [&] {
        ImportBatches batches(s, importers, recno);
        s.screens().show(batches);
    });
    // The customer's name is listed twice because it must follow each of the two order numbers,
    // and in full despite its length.
    quorvane::testing::expectInOrder(
        text, {"Batch 6", "2001", "Annabelle Fitzgeraldson", "2002", "Annabelle Fitzgeraldson"});
    EXPECT_EQ(text.find("4111"), std::string::npos) << text;
    EXPECT_EQ(messages(), std::vector<std::string>{folder.path().string() +
                                                   "/none is invalid - please reenter."});
    finish();
}

// A TEST_P suite runs nothing until it is instantiated, so this line is what makes the tests above
// run.
QUORVANE_INSTANTIATE_ENGINES(ImportViewsTest);

}  // namespace
}  // namespace quorvane::import
