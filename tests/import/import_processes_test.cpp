/*
 * Tests the import windows from the outside in: the chooser lists the import processes, a chosen
 * process opens its batch window, and a batch there opens its details for review and printing.
 * Processes, batches and orders are written to the tables first, then begin() supplies the session
 * whose named table areas the windows share. A window opened by another one is handled by a
 * callback given to screens().expect(), which has to be registered before the call that opens it.
 * Import programs are plain callbacks in a registry, so the tests can see whether and on which row
 * they ran.
 */
#include "import/import_processes.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "import/import_fixture.h"
#include "import/import_modules.h"
#include "import/importer_registry.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/temp_dir.h"

namespace quorvane::import {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Table;
using platform::Value;
using testing::BatchRow;

class ImportProcessesTest : public testing::ImportTest {
protected:
    /// "Web Orders" (source WEB, folder the temp folder) with batches 7 and 9 of its own, one
    /// of another source and one of its own that is deleted.
    int64_t webProcess(const std::string& program = "web_importer") {
        // The source is stored with a trailing blank and batch 7 spells it in lower case, yet the
        // history tests expect batch 7 to be found. Matching a batch to its process therefore
        // ignores case and padding. The folder is padded as well, to exercise trimming.
        const int64_t recno = addProcess("web orders from the store", program, "WEB ",
                                         " " + folder.path().string() + " ");
        addBatch({.batchnum = 7,
                  .source = "web",
                  .impdate = DateTime(Date(2024, 2, 1), 8, 5, 0),
                  .imported = 3,
                  .pending = 1,
                  .notimport = 0,
                  .first_odr = 1001,
                  .last_odr = 1004});
        addBatch({.batchnum = 8,
                  .source = "PHONE",
                  .impdate = DateTime(Date(2024, 2, 2), 9, 0, 0),
                  .imported = 2});
        addBatch({.batchnum = 9,
                  .source = "WEB",
                  .impdate = DateTime(Date(2024, 3, 4), 16, 45, 9),
                  .imported = 12,
                  .pending = 0,
                  .notimport = 2,
                  .first_odr = 1005,
                  .last_odr = 1016});
        addBatch({.batchnum = 10,
                  .source = "WEB",
                  .impdate = DateTime(Date(2024, 3, 5), 8, 0, 0),
                  .imported = 1});
        auto stored = data().open(*m_registry.find("import_orders_batches"), "batches_write");
        // Record 4 is batch 10, the fourth one added above. This holds only while the batch table
        // is empty beforehand, so a test that adds batches of its own must do so after calling
        // this method.
        EXPECT_TRUE(stored->go(4));
        stored->deleteRecord();
        return recno;
    }

    // Being a member, the folder lasts for the whole test body, so the path stored in the process
    // row still exists when an import checks it.
    quorvane::testing::TempDir folder;
};

TEST_P(ImportProcessesTest, ChooserHeadingAndLinesInProcessOrder) {
    addProcess("Zeta call centre", "z", "ZC");
    addProcess("Alpha web store with a name longer than thirty", "a", "AW");
    core::Session& s = begin();
    ImportProcessChooser chooser(s, importers);
    // Columns by position: 2 blanks, the caption, 90 blanks, 30 and 17 between the others.
    const std::string heading = chooserHeading();
    // The offsets add up from the left: 2 blanks and 14 letters end at 16, 90 blanks lead to 106,
    // 8 letters and 30 blanks to 144, 15 letters and 17 blanks to 176, and the last 12 letters to
    // 188.
    EXPECT_EQ(heading.rfind("  Import Process ", 0), 0u);
    EXPECT_EQ(heading.find("Last Run"), 106u);
    EXPECT_EQ(heading.find("Orders Imported"), 144u);
    EXPECT_EQ(heading.find("Total Orders"), 176u);
    EXPECT_EQ(heading.size(), 188u);
    // Searching from the end of the first caption proves that the gap up to 106 holds nothing but
    // blanks.
    EXPECT_EQ(heading.find_first_not_of(' ', 16), 106u);
    ASSERT_EQ(chooser.lines().size(), 2u);
    // The caption is cut to 30 characters. Sorting by name puts this process first although it was
    // added second, so its record number stays 2; callers must use recno, not the position in the
    // list, to reach the row.
    EXPECT_EQ(chooser.lines()[0].process, "Alpha web store with a name lo");
    EXPECT_EQ(chooser.lines()[0].recno, 2);
    EXPECT_EQ(chooser.lines()[0].lastrun, "03/01/2024 09:30:00");
    EXPECT_EQ(chooser.lines()[0].lastimport, 4);
    EXPECT_EQ(chooser.lines()[0].total, 40);
    EXPECT_EQ(chooser.lines()[1].process, "Zeta call centre");
    EXPECT_FALSE(chooser.supportButtonsVisible());
    finish();
}

// A program name of blanks counts as none: the chooser shows its message and opens nothing.
// Otherwise the client number in the session decides which form is opened, with client 34 getting
// a form of its own.
TEST_P(ImportProcessesTest, ChooserOpensTheBatchWindowOfTheClientOrRefusesWithoutProgram) {
    struct Case {
        const char* name;
        std::string program;
        int client;
        std::string form;  // empty: nothing opens
    };
    const std::vector<Case> cases = {
        {"no program", "  ", 0, ""},
        {"standard window", "web_importer", 0, "import_orders_batches"},
        {"client 34's window", "web_importer", 34, "import_orders_batches_7thmoor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("import_orders_programs");
        // The count of processes goes back to zero together with the emptied table, so the process
        // added next is the only line and run(0) picks it.
        m_processes = 0;
        addProcess("Web", c.program, "WEB");
        core::Session& s = begin();
        s.startup.versioncode = c.client;
        // An expectation is registered only where a window is due; the case without a program is
        // checked through its message instead.
        if (!c.form.empty()) {
            screens().expect(c.form, [](platform::ScreenModel& model) {
                auto& batches = dynamic_cast<ImportBatches&>(model);
                EXPECT_EQ(batches.title(), "Import Web");
                batches.exit();
            });
        }
        ImportProcessChooser chooser(s, importers);
        chooser.run(0);
        EXPECT_EQ(messages(), c.form.empty() ? std::vector<std::string>{std::string(kNoProgramText)}
                                             : std::vector<std::string>{});
        finish();
    }
}

// Login and debug mode are set before the chooser is built, and the support buttons then show,
// unlike in the heading test, which leaves the session's login as it is. The programs browse must
// also be open for editing.
TEST_P(ImportProcessesTest, SupportLoginInDebugModeSeesAndUsesTheRawBrowses) {
    addProcess("Web", "w", "WEB");
    core::Session& s = begin();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    ImportProcessChooser chooser(s, importers);
    EXPECT_TRUE(chooser.supportButtonsVisible());
    screens().expect(ImportProgramsBrowse::kProgramsForm, [](platform::ScreenModel& model) {
        EXPECT_FALSE(dynamic_cast<ImportProgramsBrowse&>(model).readOnly());
        model.close();
    });
    screens().expect(ImportProgramsBrowse::kSettingsForm,
                     [](platform::ScreenModel& model) { model.close(); });
    chooser.browsePrograms();
    chooser.browseSettings();
    finish();
}

// Batch 8 is left out for its source and batch 10 for being deleted, which leaves 9 before 7. The
// title shows the stored lower case name with each word capitalised.
TEST_P(ImportProcessesTest, HistoryListsTheSourcesUndeletedBatchesNewestFirst) {
    const int64_t recno = webProcess();
    core::Session& s = begin();
    ImportBatches batches(s, importers, recno);
    EXPECT_EQ(batches.title(), "Import Web Orders From The Store");
    // After number and time, the columns are imported, pending, not imported, first order and last
    // order. For batch 9 that is 12, 0, 2, 1005 and 1016.
    EXPECT_EQ(batches.historyLines(),
              (std::vector<std::string>{
                  "9          03/04/2024 16:45:09         12          0          2       1005  "
                  "     1016",
                  "7          02/01/2024 08:05:00          3          1          0       1001  "
                  "     1004"}));
    Table* history = s.area("batch_details");
    ASSERT_NE(history, nullptr);
    // Once the window is built, the list's area stands on its first row, which is the newest
    // batch.
    EXPECT_EQ(history->get("batchnum").integer(), 9);
    finish();
}

TEST_P(ImportProcessesTest, ProcessWithoutRunsHasAnEmptyHistoryAndAnOpenListIsReplaced) {
    const int64_t web = webProcess();
    const int64_t other = addProcess("Phone", "p", "NONE");
    core::Session& s = begin();
    {
        // This window fills the list with two batches first, so the empty list checked afterwards
        // cannot be passed by rows left over from it.
        ImportBatches batches(s, importers, web);
        EXPECT_EQ(batches.historyLines().size(), 2u);
    }
    ImportBatches batches(s, importers, other);
    EXPECT_EQ(batches.historyLines(), std::vector<std::string>{});
    // An empty history still has an open area with zero records, so code that looks up the area
    // finds a table and not null.
    ASSERT_NE(s.area("batch_details"), nullptr);
    EXPECT_EQ(s.area("batch_details")->count(), 0);
    finish();
}

// Each setter stores its value in the process row straight away: the fields are read back before
// exit() is called. Catalogs and adverts are added in reverse, so the lists must be sorted and not
// follow table order.
TEST_P(ImportProcessesTest, DefaultsAreWrittenIntoTheProcessRowAtOnce) {
    const int64_t recno = webProcess();
    addCatalog(12, "Spring");
    addCatalog(11, "Autumn");
    addAdvert("W2", "Zebra mailing");
    addAdvert("W1", "Apple list");
    core::Session& s = begin();
    ImportBatches batches(s, importers, recno);
    ASSERT_EQ(batches.catalogs().size(), 2u);
    EXPECT_EQ(batches.catalogs()[0].text, "Autumn");
    EXPECT_EQ(batches.catalogs()[0].value, "11");
    ASSERT_EQ(batches.adverts().size(), 2u);
    EXPECT_EQ(batches.adverts()[0].value, "W1");

    // The id is stored in upper case and cut to three characters, so "abcd" becomes "ABC".
    batches.setSalesId("abcd");
    batches.setImpCode("wb");
    batches.chooseCatalog("12");
    // An advert code outside the offered list is accepted and stored as given.
    batches.setAdvert("NOTLISTED");
    EXPECT_EQ(processField(recno, "sales_id").text(), "ABC");
    EXPECT_EQ(processField(recno, "imp_code").text(), "WB");
    EXPECT_EQ(processField(recno, "catnum").text(), "12");
    EXPECT_EQ(processField(recno, "advert").text(), "NOTLISTED");

    const std::string chosen = folder.path().string() + "/in";
    // An empty answer means that the user cancelled, and the stored folder must survive that. It
    // is compared trimmed because webProcess() stored it with blanks around it.
    ui().expectChooseFolder(std::nullopt, "Select Folder");
    batches.chooseFolder();
    EXPECT_EQ(platform::alltrim(processField(recno, "importdir").text()), folder.path().string());
    ui().expectChooseFolder(chosen, "Select Folder");
    batches.chooseFolder();
    EXPECT_EQ(processField(recno, "importdir").text(), chosen);
    // Only the displayed path is in upper case. The stored one keeps its case, which matters on
    // file systems that tell upper and lower case apart.
    EXPECT_EQ(batches.importdirShown(), platform::upper(chosen));
    batches.exit();
    finish();
}

// The process row says "Web_Importer" while the registry has "web_importer", so the lookup has to
// ignore case.
TEST_P(ImportProcessesTest, ImportNewOrdersRunsTheRegisteredProgramOnTheProcessRow) {
    const int64_t recno = webProcess("Web_Importer");
    addProcess("Another", "x", "X");
    std::vector<std::string> ran;
    // The callback relies on the programs area already standing on the process being imported; it
    // reads the row without moving there. The batch it adds plays the part of a real import's
    // result.
    importers.add("web_importer", [&](core::Session& session) {
        Table* programs = session.area("import_orders_programs");
        ASSERT_NE(programs, nullptr);
        ran.push_back(programs->get("process").text());
        addBatch({.batchnum = 11,
                  .source = "WEB",
                  .impdate = DateTime(Date(2024, 3, 5), 14, 7, 9),
                  .imported = 5});
    });
    core::Session& s = begin();
    ImportBatches batches(s, importers, recno);
    // Something else moves the table meanwhile; the program still finds its own row.
    (void)s.area("import_orders_programs")->go(recno + 1);
    // The area now stands on "Another", so the window has to go back to its own record before it
    // runs the program. Without that step the callback would record the wrong process.
    batches.importNewOrders();
    EXPECT_EQ(ran, std::vector<std::string>{"web orders from the store"});
    // Two batches were listed before and the program added a third, so the list must be rebuilt
    // after the run, with batch 11 on top.
    ASSERT_EQ(batches.historyLines().size(), 3u);
    EXPECT_EQ(batches.historyLines()[0].substr(0, 11), "11         ");
    EXPECT_FALSE(batches.focusOnFolder());
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

// Each case breaks one condition only. The missing folder comes with a registered program and the
// unregistered program with a folder that exists, so the message shows which check stopped the
// import.
TEST_P(ImportProcessesTest, ImportNewOrdersRefusesAMissingFolderOrAnUnregisteredProgram) {
    struct Case {
        const char* name;
        bool folderExists;
        std::string program;
        std::string message;
        bool focusOnFolder;
    };
    const std::string missing = folder.path().string() + "/gone";
    const std::vector<Case> cases = {
        {"missing folder", false, "web_importer", missing + " is invalid - please reenter.", true},
        {"unregistered program", true, "some_other_program",
         "This function is currently unavailable.", false},
    };
    int runs = 0;
    importers.add("web_importer", [&runs](core::Session&) { ++runs; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leading blanks must not show up in the message, which quotes the trimmed path.
        const int64_t recno = addProcess("Web", c.program, "WEB",
                                         c.folderExists ? folder.path().string() : "  " + missing);
        core::Session& s = begin();
        ImportBatches batches(s, importers, recno);
        batches.importNewOrders();
        EXPECT_EQ(ui().lastMessage(), c.message);
        EXPECT_EQ(batches.focusOnFolder(), c.focusOnFolder);
        finish();
    }
    // The count covers both cases: a refused import must never reach the registered program.
    EXPECT_EQ(runs, 0);
}

// The hook runs only if the client is 64 and an active map entry names the program; registering
// the callback is not enough. The button depends on the client alone, since it shows before the
// entry exists.
TEST_P(ImportProcessesTest, ItemMappingRunsHook15OfClient64Only) {
    const int64_t recno = webProcess();
    int mapped = 0;
    core::Session& s = begin();
    s.customPrograms.add(64, 15, "itemmap64",
                         [&mapped](core::Session&, const std::vector<Value>&) { ++mapped; });
    s.startup.versioncode = 64;
    {
        ImportBatches batches(s, importers, recno);
        EXPECT_TRUE(batches.itemMappingVisible());
        batches.itemMapping();  // no map entry yet: nothing happens
        EXPECT_EQ(mapped, 0);
        // The entry is written while the window is open and the next call finds it, so the map is
        // read at each call and not when the window is built.
        setInstallationRow("custom_programs_map", {{"clinum", Value(int64_t{64})},
                                                   {"custom_id", Value(int64_t{15})},
                                                   {"active", Value(true)},
                                                   {"progcall", Value(std::string("itemmap64"))}});
        batches.itemMapping();
        EXPECT_EQ(mapped, 1);
    }
    s.startup.versioncode = 65;
    ImportBatches other(s, importers, recno);
    EXPECT_FALSE(other.itemMappingVisible());
    // Calling the method directly shows that the client is checked here too, not just by hiding
    // the button. The map entry still exists, and the call does nothing without a message.
    other.itemMapping();
    EXPECT_EQ(mapped, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(ImportProcessesTest, DetailsOfAMissingBatchShowError343AndDoNotOpen) {
    const int64_t recno = webProcess();
    core::Session& s = begin();
    ImportBatches batches(s, importers, recno);
    // The batch row goes while the list shows it.
    emptyTable("import_orders_batches");
    // The list line still exists but its batch row does not, so the details have to look the batch
    // up again. No window is expected here, only the message.
    batches.openDetails(0);
    EXPECT_EQ(messages(), std::vector<std::string>{" Error 343!  Import batch record not found! "});
    finish();
}

// Orders 1007 and 1005 belong to batch 9 and are added in reverse, so the expected order proves
// sorting by number. Order 1001 belongs to batch 7 and must not appear.
TEST_P(ImportProcessesTest, DetailsReviewAndPrintTheBatchsOrdersWithoutCardNumbers) {
    const int64_t recno = webProcess();
    addCustomer(501, "Annabelle", "Fitzgeraldson");
    addImportedOrder(1007, 501, 9);
    addImportedOrder(1005, 501, 9);
    addImportedOrder(1001, 501, 7);
    core::Session& s = begin();
    // Selecting an area up front lets the test check at the end that the details window gives the
    // caller's selection back.
    s.select("orders");
    std::vector<int64_t> reviewed;
    ImportBatchCalls calls;
    // The callback replaces the real review step and reads the temporary orders table through the
    // session, so the rows must be ready there before it is called.
    calls.review = [&](core::Session& session, std::string_view mode) {
        EXPECT_EQ(mode, "REVIEW");
        Table* review = session.area("order_review_orders_temp");
        ASSERT_NE(review, nullptr);
        for (review->goTop(); !review->eof(); review->skip()) {
            reviewed.push_back(review->get("ordernum").integer());
            EXPECT_EQ(review->get("cardnum").text(), "");
            EXPECT_EQ(review->get("cvv2").text(), "");
            EXPECT_EQ(review->get("cardnum_last4").text(), "");
            EXPECT_EQ(review->get("curbucket").text(), "Imported");
            EXPECT_EQ(review->get("count").integer(), 1);
            // The name is cut to 14 characters: 9 for the first name, a blank and 4 of the last
            // name. The last name has its own field and stays whole.
            EXPECT_EQ(review->get("fullname").text(), "Annabelle Fitz");
            EXPECT_EQ(review->get("lastname").text(), "Fitzgeraldson");
        }
    };
    ImportBatches batches(s, importers, recno, ImportBatches::kStandardForm, calls);
    screens().expect(ImportBatchDetails::kFormName, [&](platform::ScreenModel& model) {
        auto& details = dynamic_cast<ImportBatchDetails&>(model);
        EXPECT_EQ(details.values().batchnumText, "9");
        EXPECT_EQ(details.values().impdate, "03/04/2024 16:45:09");
        EXPECT_EQ(details.values().importedText, "12");
        // Moving the selection inside the window makes the later check meaningful: "orders" can
        // only be selected again if something restored it.
        s.select("cust");
        details.review();
        details.print();
        details.exit();
    });
    batches.openDetails(0);
    EXPECT_EQ(reviewed, (std::vector<int64_t>{1005, 1007}));
    EXPECT_EQ(s.selected(), "orders");
    // The temporary area must be closed along with the window.
    EXPECT_EQ(s.area("ImpTempOrds"), nullptr);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "orders_report_general");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    ASSERT_EQ(report.records.size(), 2u);
    EXPECT_EQ(report.records[0].get("ordernum").integer(), 1005);
    EXPECT_EQ(report.records[1].get("ordernum").integer(), 1007);
    for (const platform::Record& row : report.records) {
        EXPECT_EQ(row.get("cardnum").text(), "");
        EXPECT_EQ(row.get("cardnum_first6").text(), "");
        EXPECT_EQ(row.get("cvv2").text(), "");
        EXPECT_EQ(row.get("firstname").text(), "Annabelle");
    }
    finish();
}

// A zero count appears as an empty text, and so does the date of a batch added without one, while
// the batch number 3 is shown as usual.
TEST_P(ImportProcessesTest, BatchDetailsShowZeroNumbersBlank) {
    const int64_t recno = addProcess("Web", "w", "WEB");
    addBatch({.batchnum = 3, .source = "WEB", .imported = 0});
    core::Session& s = begin();
    ImportBatches batches(s, importers, recno);
    screens().expect(ImportBatchDetails::kFormName, [](platform::ScreenModel& model) {
        auto& details = dynamic_cast<ImportBatchDetails&>(model);
        EXPECT_EQ(details.values().batchnumText, "3");
        EXPECT_EQ(details.values().importedText, "");
        EXPECT_EQ(details.values().impdate, "");
        details.exit();
    });
    batches.openDetails(0);
    finish();
}

TEST_P(ImportProcessesTest, TheModuleIsRegisteredAndAnUnknownProgramNameRunsNothing) {
    addProcess("Web", "w", "WEB");
    core::Session& s = begin();
    registerImportModules(s.modules, importers);
    EXPECT_TRUE(s.modules.has("import_orders_programs"));
    EXPECT_TRUE(s.modules.has("import_orders_report"));
    screens().expect(ImportProcessChooser::kFormName, [](platform::ScreenModel& model) {
        EXPECT_EQ(dynamic_cast<ImportProcessChooser&>(model).lines().size(), 1u);
        model.close();
    });
    // The module runs under a name in mixed case, so module lookup ignores case as well.
    EXPECT_TRUE(s.modules.run(s, "Import_Orders_Programs"));
    finish();

    ImporterRegistry registry;
    int ran = 0;
    // Names are trimmed and put in lower case when added: " Std_Import " is listed as "std_import"
    // and found in either case. An empty, longer or path-like name finds nothing, so callers must
    // test the result for null before calling it.
    registry.add(" Std_Import ", [&ran](core::Session&) { ++ran; });
    ASSERT_NE(registry.find("STD_IMPORT"), nullptr);
    EXPECT_EQ(registry.find("std_import2"), nullptr);
    EXPECT_EQ(registry.find(""), nullptr);
    EXPECT_EQ(registry.find("../std_import"), nullptr);
    (*registry.find("std_import"))(s);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"std_import"});
}

QUORVANE_INSTANTIATE_ENGINES(ImportProcessesTest);

}  // namespace
}  // namespace quorvane::import
