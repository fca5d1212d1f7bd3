/*
 * Drives the billing screen through a scripted user interface and a recording report runner, and
 * checks what the user is shown, which rows reach the layout and what is written to disk. A test
 * opens a session with a logged-in user, sets dates and selection on the screen, scripts the
 * answers the dialogs will need, and only then starts preview, print or export. Results are read
 * from the recorded requests, the shown entries and the files. The selection rules themselves are
 * tested apart from the screen, so counts here mainly show that the screen passes its choices on.
 */
#include "receivables/client_billing_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_layout.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/client_billing_fixture.h"
#include "receivables/receivables_modules.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using client_billing::Date;
using client_billing::money;
using client_billing::num;
using client_billing::Value;
using platform::ShownKind;
using receivables::BillingShow;
using receivables::ClientBillingScreen;
using reports::frame::FrameFocus;

class ClientBillingScreenTest : public client_billing::ClientBillingFixture {
protected:
    // Starts a session with JOE logged in and his export preference set. The screen takes its
    // export choice from that login, so call this before constructing one.
    core::Session& open(bool excel = false) {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        // setPreference looks up the logins area without a null check, so the table has to be open
        // by then.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        setPreference(excel);
        return s;
    }

    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }

    /// The texts of one kind the Ui was shown, in order.
    std::vector<std::string> shown(ShownKind kind) const {
        std::vector<std::string> out;
        for (const platform::ShownEntry& entry : m_rig->ui.shown()) {
            if (entry.kind == kind) {
                out.push_back(entry.text);
            }
        }
        return out;
    }

    // Setting either date by hand also turns the screen's range choice into Custom, which a later
    // test checks.
    static void range(ClientBillingScreen& screen, Date begin, Date end) {
        screen.setBegdate(begin);
        screen.setEnddate(end);
    }

    /// The order numbers of the rows a recorded report run was handed.
    std::vector<int64_t> printed(size_t run) const {
        std::vector<int64_t> out;
        // An index past the recorded runs throws from at(), so the test fails instead of reading a
        // run that did not happen. An order with two lines appears twice in the result.
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(platform::integerOf(row.get("ordernum")));
        }
        return out;
    }
};

TEST_P(ClientBillingScreenTest, OpensOnTodayShippedOnlyWithTheUsersExportChoice) {
    core::Session& s = open(true);
    ClientBillingScreen screen(s);
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.show(), BillingShow::ShippedOnly);
    EXPECT_TRUE(screen.exporttoexcel());
    // "All" empties the begin date and ends today.
    screen.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(screen.begdate().isEmpty());
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    // Unticking the box is written through to the user's login row at once, without a report being
    // run.
    screen.setExporttoexcel(false);
    EXPECT_FALSE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    finish();
}

TEST_P(ClientBillingScreenTest, PreviewAndPrintRunTheLayoutOverTheRowsInOrder) {
    core::Session& s = open();
    ClientBillingScreen screen(s);
    range(screen, Date(2022, 1, 1), Date(2024, 3, 5));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.preview();
    // Orders 80, 90 and 105 give one row each and order 100 gives two. Order 70 was shipped within
    // the range but lies in the 2019 archive, which a range starting in 2022 does not read.
    EXPECT_EQ(screen.lastRowCount(), 5);
    screen.setShow(BillingShow::All);
    screen.chooseRange(core::ReportRange::All);
    screen.print();
    // With no date limit the 2019 archive is read too, and show All lets in the unshipped 102: 5 +
    // 70, 101 and 102 = 8 rows.
    EXPECT_EQ(screen.lastRowCount(), 8);
    const auto& runs = m_rig->reports.requests();
    // An assertion rather than an expectation, because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].layout, "client_billing");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    // The rows follow the order date, not the order number: 105 was ordered on 01/10/2024, ahead
    // of 100 on 02/28/2024.
    EXPECT_EQ(printed(0), (std::vector<int64_t>{80, 90, 105, 100, 100}));
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(printed(1), (std::vector<int64_t>{70, 80, 90, 105, 100, 100, 101, 102}));
    EXPECT_EQ(
        shown(ShownKind::Wait),
        (std::vector<std::string>{" Gathering data for report... ", "Loading Archived Data ...",
                                  " Gathering data for report... ", "Loading Archived Data ..."}));
    EXPECT_EQ(s.area(receivables::kBillingRows), nullptr) << "closed after the run";
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

// One refused run: the range and dates to set, the single message expected and the field the
// screen should send the user to.
struct RefusalCase {
    const char* name;
    core::ReportRange range;
    Date begin, end;
    std::string message;
    FrameFocus focus;
};

// clang-format off
const std::vector<RefusalCase> kRefusalCases = {
    {"NoBeginDate", core::ReportRange::Custom, Date(), Date(2024, 3, 5),
     "Please enter an BEGIN date before previewing/printing.", FrameFocus::BeginDate},
    {"NoEndDate", core::ReportRange::Custom, Date(2024, 3, 1), Date(),
     "Please enter an END date before previewing/printing.", FrameFocus::EndDate},
    {"NoBeginDateIsAsked First", core::ReportRange::Custom, Date(), Date(),
     "Please enter an BEGIN date before previewing/printing.", FrameFocus::BeginDate},
    {"NothingShippedToday", core::ReportRange::Today, Date(), Date(),
     "No data was found for the selected date range.", FrameFocus::Stay},
};
// clang-format on

TEST_P(ClientBillingScreenTest, BadDatesAndAnEmptySelectionRunNothing) {
    core::Session& s = open(true);
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case showed, so that the message comparison below sees this case
        // alone.
        ui().clear();
        ClientBillingScreen screen(s);
        // The Today case leaves the screen on the range it opens with; its two empty dates in the
        // table are not used.
        if (c.range == core::ReportRange::Custom) {
            range(screen, c.begin, c.end);
        }
        screen.preview();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // A refused date sends the focus to its own field, the begin date first when both are
        // empty. An empty selection has valid dates, so the focus stays.
        EXPECT_EQ(screen.focus(), c.focus);
        EXPECT_EQ(screen.lastRowCount(), 0);
    }
    // Neither the layout nor the spreadsheet question came.
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(ClientBillingScreenTest, ExportToCsvWritesTheGoldenFileAndSaysSo) {
    core::Session& s = open();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.csv";
    ClientBillingScreen screen(s);
    // This selects four rows: 90, 105 and both lines of 100. The store-level CSV test uses the
    // same range and golden file, so a change to either has to suit both.
    range(screen, Date(2023, 12, 1), Date(2024, 3, 5));
    ui().expectSaveFile(file.string(), "Export to:");
    screen.exportCsv();
    // The suggested name carries month, day and year, then the time on a twelve-hour clock:
    // 03052024 and 020709. The user's answer decides where the file really goes.
    EXPECT_EQ(screen.csvFileName(), "CLIENT_BILLING_REPORT_03052024020709.CSV");
    EXPECT_EQ(readFile(file), readFile(std::filesystem::path(QUORVANE_RECEIVABLES_DATA) /
                                       "client_billing_csv.expected"));
    EXPECT_EQ(shown(ShownKind::TimedNotice),
              std::vector<std::string>{"CSV file has been created."});
    EXPECT_EQ(ui().noticeTimes(), std::vector<std::chrono::milliseconds>{std::chrono::seconds(2)});
    EXPECT_TRUE(m_rig->reports.requests().empty()) << "the file is the run's only output";
    // A dialog left without a name writes nothing; a later preview previews again.
    ui().clear();
    // The first export's file has to go, or the check that the abandoned dialog wrote nothing
    // would find it.
    std::filesystem::remove(file);
    ui().expectSaveFile(std::nullopt, "Export to:");
    screen.exportCsv();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(shown(ShownKind::TimedNotice).empty());
    screen.preview();
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

TEST_P(ClientBillingScreenTest, ACsvFileThatCannotBeWrittenIsSaidAndLeavesNothing) {
    core::Session& s = open();
    TempDir folder;
    // The parent folder is never created, which makes opening the file fail on any platform.
    const std::filesystem::path file = folder.path() / "no such folder" / "billing.csv";
    ClientBillingScreen screen(s);
    screen.chooseRange(core::ReportRange::All);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.exportCsv();
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(messages().size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(messages()[0].rfind("Unable to write the file " + file.string(), 0), 0U)
        << messages()[0];
    EXPECT_TRUE(shown(ShownKind::TimedNotice).empty());
    finish();
}

TEST_P(ClientBillingScreenTest, TheSpreadsheetCopyAfterTheRunWhenTheBoxIsTicked) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.xlsx";
    ClientBillingScreen screen(s);
    range(screen, Date(2024, 2, 1), Date(2024, 3, 5));
    // The two answers are used in turn: the question comes first, and the file dialog follows only
    // after a yes.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    EXPECT_EQ(screen.sheetFileName(), "CLIENT_BILLING_REPORT_03052024020709.xlsx");
    const std::vector<std::string> sheet = sheetRows(file);
    // One heading and the two lines of order 100, the only order shipped in this range among the
    // years it reads.
    ASSERT_EQ(sheet.size(), 3U);
    EXPECT_EQ(sheet[0].substr(0, 29), "firstname|lastname|company|ad");
    EXPECT_EQ(sheet[0].find("bill_addr"), std::string::npos);
    EXPECT_NE(sheet[2].find("|100|2024-02-28|"), std::string::npos) << sheet[2];
    EXPECT_EQ(shown(ShownKind::TimedNotice),
              std::vector<std::string>{"XLS file has been created."});
    EXPECT_EQ(messages(), std::vector<std::string>{}) << "no count message of its own";
    // No: nothing more is asked.
    ui().expectYesNo("Export report contents to Excel?", false);
    screen.print();
    finish();
}

TEST_P(ClientBillingScreenTest, MoreThanTheSheetHoldsIsWarnedOfFirstAndCutToTheLimit) {
    QUORVANE_REQUIRE_PYTHON();
    // Order 100 gets 16,400 more lines: 16,408 rows in all.
    {
        auto items = data().open(*m_registry.find("items"), "items_fill");
        std::vector<platform::Record> rows;
        // These rows go straight into the items table under the existing order 100, so no further
        // orders row is needed.
        for (int n = 0; n < 16'400; ++n) {
            platform::Record row(items->schema());
            row.set("ordernum", num(100));
            row.set("item", Value("BULK"));
            row.set("quanto", num(1));
            row.set("it_unlist", money("1.00"));
            row.set("it_total", money("1.00"));
            rows.push_back(std::move(row));
        }
        items->appendAll(rows);
    }
    core::Session& s = open(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.xlsx";
    ClientBillingScreen screen(s);
    screen.setShow(BillingShow::All);
    screen.chooseRange(core::ReportRange::All);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // The eight usual rows and the 16,400 added ones. The report itself gets the full count; the
    // limit applies to the spreadsheet alone.
    EXPECT_EQ(screen.lastRowCount(), 16'408);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_EQ(messages()[0].rfind("There are more than 16,384 records that need to be exported "
                                  "to Excel.",
                                  0),
              0U);
    EXPECT_TRUE(messages()[0].ends_with("Your Excel file will be missing data."));
    // The warning came before the file was asked for.
    std::vector<ShownKind> kinds;
    // Other kinds of entry, such as the wait texts, are passed over, leaving just the order of
    // warning and file dialog.
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == ShownKind::Message || entry.kind == ShownKind::SaveFile) {
            kinds.push_back(entry.kind);
        }
    }
    EXPECT_EQ(kinds, (std::vector<ShownKind>{ShownKind::Message, ShownKind::SaveFile}));
    int status = 0;
    // Opened read-only by a short script because only three things matter: the row count and two
    // cells of the last row. Counting columns from zero, 22 is ordernum and 35 is item, so adding
    // a column before either means changing these numbers.
    const std::string count = runCommand(
        std::string(kPython) + " -c " +
            shellQuoted("import sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                        "rows = list(ws.iter_rows(values_only=True))\n"
                        "print(len(rows), rows[-1][22], rows[-1][35])\n") +
            " " + shellQuoted(file.string()),
        status);
    ASSERT_EQ(status, 0) << count;
    // The heading and the first 16,384 rows: the four older orders, then lines of 100.
    EXPECT_EQ(count, "16385 100 BULK\n");
    // The cut still counts as a finished export, so the usual notice follows the warning.
    EXPECT_EQ(shown(ShownKind::TimedNotice),
              std::vector<std::string>{"XLS file has been created."});
    finish();
}

TEST_P(ClientBillingScreenTest, TheReportsPanelModuleOpensTheScreen) {
    core::Session& s = open();
    receivables::registerReceivablesModules(s.modules);
    // The script is handed over before the module runs and is played when the form opens. It has
    // to end with exit(), as a user would, for run() to return.
    screens().expectForm<ClientBillingScreen>([](ClientBillingScreen& screen) {
        screen.setShow(BillingShow::NonShippedOnly);
        screen.chooseRange(core::ReportRange::All);
        screen.preview();
        // Of the whole data only order 102 has neither a tracking number nor a ship date, and it
        // has one line.
        EXPECT_EQ(screen.lastRowCount(), 1);
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "client_billing"));
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

TEST_P(ClientBillingScreenTest, TheLayoutPrintsTheOrdersWithTheirAddresses) {
    ensureGuiApplication();
    core::Session& s = open();
    // The catalog of this context needs the layout before print() can find it by name; the tests
    // above only record the request.
    receivables::registerClientBillingLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "billing.pdf";
    printToPdf(*m_rig, pdf, [&] {
        ClientBillingScreen screen(s);
        range(screen, Date(2024, 2, 1), Date(2024, 3, 5));
        screen.print();
    });
    // Checked ahead of the pdftotext requirement, so that printing itself is tested even where the
    // tool is not installed.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The texts come from different parts of the page: the title, the date range, the ship method,
    // the address block, a line and the subtotal of order 100.
    for (const char* expected : {"Client Billing Report", "Ship Dates: 02/01/2024 - 03/05/2024",
                                 "UPS Ground", "Able, Ann", "TEA", "16.25"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    finish();
}

TEST_P(ClientBillingScreenTest, TheLayoutIsRegistered) {
    // A catalog of its own shows that the registration needs no session or open table.
    platform::ReportCatalog catalog;
    receivables::registerClientBillingLayouts(catalog);
    const platform::ReportLayout* layout = catalog.report("client_billing");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->title.at(0).text, "Client Billing Report");
}

// Value-parameterized tests run only when instantiated; this supplies the store engines for the
// suite above.
QUORVANE_INSTANTIATE_ENGINES(ClientBillingScreenTest);

}  // namespace
}  // namespace quorvane::testing
