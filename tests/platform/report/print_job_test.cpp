/*
 * Follows print jobs, which gather several report requests into one result, from startJob through
 * add to finish. PdfReportService lays out requests as they are added and hands over the joined
 * pages only at finish, either to a PDF file or to the printer side that FakePrinter stands for.
 * The fixture refills a single work table for each order, so a job must have taken what it needs
 * from the rows before add returns. Other tests put the recording, PDF-only and fallback services
 * through the same job calls. The rest check multi-line values, placeholders and a writer killed
 * in the middle of a job.
 */
#include "platform/report/print_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/crash_point.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "fake_printer.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

// One order's slip: a header from the order's own values, its lines from the work table.
ReportLayout slipLayout() {
    ReportLayout layout;
    layout.name = "TestSlip";
    layout.title = {{"PACKING SLIP {orders.ordernum}"}};
    // The address may hold a line break and then prints as several lines, which the PDF test looks
    // for one by one.
    layout.pageHeader = {{"Ship to: {tocust.lastname}"}, {"{tocust.address}"}};
    layout.columns = {
        {"", "Item", "item", {}, 90.0},
        {"", "Description", "desc", {}, 200.0},
        {"", "Qty", "quanto", {}, 50.0},
    };
    // Pages are counted within one request, so each one-page slip says "Page 1 of 1" wherever it
    // stands in the job.
    layout.pageNumbers = PageNumbering::PageOfPages;
    return layout;
}

// A second layout on another sheet, so a job mixes sheets.
ReportLayout ticketLayout() {
    ReportLayout layout;
    layout.name = "TestTicket";
    // The sheet differs from the slip's Letter paper, and the custom height is read back from the
    // joined document in the sheet test.
    layout.page.paper = PaperSize::Custom;
    layout.page.customWidth = 288.0;
    layout.page.customHeight = 432.0;
    layout.page.margins = {18.0, 18.0, 18.0, 18.0};
    // The slip does not use this font, so a join that mixed up font indexes would show as a wrong
    // family.
    layout.fonts.detail = FontSpec{"DejaVu Sans Mono", 8.0, false, false};
    layout.title = {{"PICK {orders.ordernum}"}};
    layout.columns = {{"", "Item", "item", {}, 90.0}, {"", "Qty", "quanto", {}, 40.0}};
    layout.pageNumbers = PageNumbering::None;
    return layout;
}

// Collects the texts of one band over all pages, in page order. The default empty column stands
// for every column.
std::vector<std::string> texts(const ReportDocument& doc, BandKind band,
                               const std::string& column = {}) {
    std::vector<std::string> found;
    for (const Page& page : doc.pages) {
        for (const TextItem& item : page.texts) {
            if (item.band == band && (column.empty() || item.column == column)) {
                found.push_back(item.text);
            }
        }
    }
    return found;
}

// Holds what the jobs of a test share: a catalog with both layouts, one table of order lines and
// the schema of the ship-to record.
class PrintJobTest : public testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_catalog.add(slipLayout());
        m_catalog.add(ticketLayout());
        m_lines = WorkTable::create(
            store().work(), std::make_shared<const TableSchema>(TableDef{"itemp",
                                                                         DatabaseKind::Work,
                                                                         {{"ordernum", 'N', 10, 0},
                                                                          {"item", 'C', 17, 0},
                                                                          {"desc", 'C', 60, 0},
                                                                          {"quanto", 'N', 6, 0}},
                                                                         {}}));
        // Only a schema is needed here, since the ship-to record is never stored: its fields are
        // copied into the values of a request.
        m_tocust = std::make_shared<const TableSchema>(TableDef{
            "tocust", DatabaseKind::Work, {{"lastname", 'C', 20, 0}, {"address", 'C', 80, 0}}, {}});
    }
    void TearDown() override {
        // The table was created on the store's work database, so it is released before the base
        // fixture takes the store down.
        m_lines.reset();
        StoreTest::TearDown();
    }

    // Refills the one work table with an order's lines, as a batch run does per order.
    void fillLines(int64_t ordernum, int lines) {
        // Removes the previous order's lines first. Only one order is in the table at a time, so a
        // job that read the rows late would find those of the last order.
        m_lines->zap();
        Transaction transaction(store().connection());
        for (int i = 1; i <= lines; ++i) {
            Record r(m_lines->schema());
            r.set("ordernum", Value(ordernum));
            r.set("item", Value("SKU" + std::to_string(ordernum) + "-" + std::to_string(i)));
            r.set("desc", Value("Line " + std::to_string(i) + " of " + std::to_string(ordernum)));
            r.set("quanto", Value(int64_t{i}));
            m_lines->append(r);
        }
        transaction.commit();
    }

    ReportRequest orderRequest(const std::string& layout, int64_t ordernum,
                               const std::string& name) {
        ReportRequest request;
        request.layout = layout;
        // A borrowed pointer to the fixture's table, not a copy of its rows. It is good only until
        // the next fillLines(), so the request has to be added before that.
        request.rows = m_lines.get();
        request.values["orders.ordernum"] = Value(ordernum);
        Record tocust(*m_tocust);
        tocust.set("lastname", Value(name));
        tocust.set("address", Value("1 Main St\nSpringfield, IL 62701"));
        // Puts the record's fields under the names that the slip layout asks for, such as
        // tocust.lastname.
        addRecordValues(request.values, "tocust", tocust);
        request.output = ReportRequest::Output::Preview;  // a job ignores it
        return request;
    }

    ReportCatalog m_catalog;
    std::unique_ptr<WorkTable> m_lines;
    std::shared_ptr<const TableSchema> m_tocust;
};

TEST_P(PrintJobTest, OrdersOfOneJobReadBackFromOnePdfInTheirOrder) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::ensureGuiApplication();
    ScriptedUi ui;
    PdfReportService service(m_catalog, ui);
    const std::filesystem::path pdf = m_dir.path() / "job1.pdf";
    auto job = service.startJob({ReportRequest::Output::Pdf, pdf.string(), "Batch 7"});
    const std::vector<std::pair<int64_t, std::string>> orders{
        {5001, "Abbott"}, {5002, "Baker"}, {5003, "Carter"}};
    for (const auto& [ordernum, name] : orders) {
        fillLines(ordernum, 3);
        ASSERT_TRUE(job->add(orderRequest("TestTicket", ordernum, name))) << ui.lastMessage();
        // The layout was added as "TestSlip", so this also shows that layouts are found without
        // regard to case.
        ASSERT_TRUE(job->add(orderRequest("testslip", ordernum, name))) << ui.lastMessage();
    }
    // The size counts requests: three orders with a ticket and a slip each.
    EXPECT_EQ(job->size(), 6);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "nothing leaves the job before finish()";
    ASSERT_EQ(job->finish(), ReportOutcome::Done) << ui.lastMessage();
    EXPECT_EQ(job->finish(), ReportOutcome::Failed) << "a job finishes once";

    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // Every order's ticket, then its slip, with the slip's ship-to block and its own lines
    // (the table was refilled between the orders).
    std::vector<std::string> expected;
    for (const auto& [ordernum, name] : orders) {
        const std::string n = std::to_string(ordernum);
        // Takes samples, not the whole text: the last line of the ticket, then the slip's title,
        // its ship-to block, its first item and its last description.
        expected.insert(expected.end(), {"PICK " + n, "SKU" + n + "-3", "PACKING SLIP " + n,
                                         "Ship to: " + name, "1 Main St", "Springfield, IL 62701",
                                         "SKU" + n + "-1", "Line 3 of " + n, "Page 1 of 1"});
    }
    size_t at = 0;
    for (const std::string& piece : expected) {
        // Each search starts where the last piece ended, so the loop proves the order as well as
        // the presence. A piece that occurs only earlier in the text counts as missing.
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " after offset " << at << "\n" << text;
        at = found + piece.size();
    }
    for (const auto& [ordernum, name] : orders) {
        EXPECT_EQ(text.find("SKU" + std::to_string(ordernum) + "-4"), std::string::npos);
    }
}

TEST_P(PrintJobTest, AJobWithARequestThatCannotBeLaidOutWritesNothing) {
    testing::ensureGuiApplication();
    ScriptedUi ui;
    PdfReportService service(m_catalog, ui);
    const std::filesystem::path pdf = m_dir.path() / "job.pdf";
    {
        // The enclosing braces close the stream, so the older content is on disk before the job
        // starts.
        std::ofstream older(pdf);
        older << "older job";
    }
    auto job = service.startJob({ReportRequest::Output::Pdf, pdf.string(), {}});
    fillLines(6001, 2);
    EXPECT_TRUE(job->add(orderRequest("TestSlip", 6001, "Dole")));
    EXPECT_FALSE(job->add(orderRequest("NoSuchSlip", 6002, "Dole")));
    // The message appears as soon as the request is added, without waiting for finish().
    EXPECT_EQ(ui.lastMessage(), "The report layout NoSuchSlip is not available.");
    EXPECT_FALSE(job->add(orderRequest("TestSlip", 6003, "Dole"))) << "the job is spoiled";
    // The first order was laid out well, but a job is all or nothing: after one refused request,
    // finish() must not write the pages it already has.
    EXPECT_EQ(job->finish(), ReportOutcome::Failed);
    std::ifstream in(pdf);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "older job") << "the older file is left as it was";
}

TEST_P(PrintJobTest, AFileThatCannotBeWrittenFailsTheWholeJob) {
    testing::ensureGuiApplication();
    ScriptedUi ui;
    PdfReportService service(m_catalog, ui);
    // The folder "missing" is never created. Adding therefore succeeds, and the failure shows only
    // when finish() tries to write.
    const std::filesystem::path pdf = m_dir.path() / "missing" / "job.pdf";
    auto job = service.startJob({ReportRequest::Output::Pdf, pdf.string(), {}});
    fillLines(6101, 2);
    ASSERT_TRUE(job->add(orderRequest("TestSlip", 6101, "Eve")));
    EXPECT_EQ(job->finish(), ReportOutcome::Failed);
    EXPECT_TRUE(ui.lastMessage().starts_with("Unable to write the file ")) << ui.lastMessage();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// One way for a printer job to end: printer is the answer that the fake gives, outcome what
// finish() must make of it, and call the single entry that the fake must have noted.
struct JobOutputCase {
    const char* name;
    ReportRequest::Output output;
    PrintOutcome printer;
    ReportOutcome outcome;
    const char* call;
    bool faultMessage;
};

TEST_P(PrintJobTest, APrinterJobIsOneCallWithEveryPageAndItsOutcome) {
    // The same Cancelled answer has two meanings: from the print dialog it cancels the job, while
    // from a preview it only means that the window was closed, so the job is Done. The 4 in each
    // call is the page count, from two orders with a one-page ticket and a one-page slip.
    const std::vector<JobOutputCase> cases{
        {"printed", ReportRequest::Output::PrintDefault, PrintOutcome::Printed, ReportOutcome::Done,
         "print 4", false},
        {"fault", ReportRequest::Output::PrintDefault, PrintOutcome::PrinterFault,
         ReportOutcome::Failed, "print 4", true},
        {"dialogCancelled", ReportRequest::Output::PrintDialog, PrintOutcome::Cancelled,
         ReportOutcome::Cancelled, "print dialog 4", false},
        {"previewClosed", ReportRequest::Output::Preview, PrintOutcome::Cancelled,
         ReportOutcome::Done, "preview 4", false},
    };
    for (const JobOutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        FakePrinter printer;
        printer.answer = c.printer;
        PdfReportService service(m_catalog, ui, &printer);
        auto job = service.startJob({c.output, {}, "Batch 9"});
        for (int64_t ordernum : {7001, 7002}) {
            fillLines(ordernum, 1);
            ASSERT_TRUE(job->add(orderRequest("TestTicket", ordernum, "Fox")));
            ASSERT_TRUE(job->add(orderRequest("TestSlip", ordernum, "Fox")));
        }
        // Adding must not reach the printer; the pages go out together in finish().
        EXPECT_TRUE(printer.calls.empty());
        EXPECT_EQ(job->finish(), c.outcome);
        ASSERT_EQ(printer.calls, std::vector<std::string>{c.call});
        // Only a printer fault is worth a message. A user who cancelled already knows, so the last
        // message stays empty.
        EXPECT_EQ(ui.lastMessage(), c.faultMessage ? kPrinterNotFoundText : "");
        const ReportDocument& doc = printer.documents.front();
        // The document carries the title given to the job, not the name of one of its layouts.
        EXPECT_EQ(doc.title, "Batch 9");
        EXPECT_EQ(texts(doc, BandKind::Title),
                  (std::vector<std::string>{"PICK 7001", "PACKING SLIP 7001", "PICK 7002",
                                            "PACKING SLIP 7002"}));
    }
}

TEST_P(PrintJobTest, AnEmptyJobIsDoneAndSendsNothing) {
    ScriptedUi ui;
    FakePrinter printer;
    PdfReportService service(m_catalog, ui, &printer);
    auto job = service.startJob({ReportRequest::Output::PrintDefault, {}, {}});
    EXPECT_EQ(job->size(), 0);
    EXPECT_EQ(job->finish(), ReportOutcome::Done);
    // A job that sent an empty document would leave "print 0" in this list.
    EXPECT_TRUE(printer.calls.empty());
}

TEST_P(PrintJobTest, PagesKeepTheirSheetsAndFontsAcrossTheJob) {
    ScriptedUi ui;
    FakePrinter printer;
    PdfReportService service(m_catalog, ui, &printer);
    auto job = service.startJob({ReportRequest::Output::PrintDefault, {}, {}});
    fillLines(8001, 2);
    // The slip comes first, and the first request decides the sheet of the whole document.
    ASSERT_TRUE(job->add(orderRequest("TestSlip", 8001, "Gray")));
    ASSERT_TRUE(job->add(orderRequest("TestTicket", 8001, "Gray")));
    ASSERT_TRUE(job->add(orderRequest("TestSlip", 8001, "Gray")));
    ASSERT_EQ(job->finish(), ReportOutcome::Done);
    const ReportDocument& doc = printer.documents.front();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.page.paper, PaperSize::Letter);
    // A page has its own setup only where its sheet differs from the document's. Pages 0 and 2 are
    // slips on the common Letter sheet, and page 1 is the ticket.
    EXPECT_FALSE(doc.pages[0].setup.has_value());
    ASSERT_TRUE(doc.pages[1].setup.has_value());
    EXPECT_EQ(pageSetupOf(doc, doc.pages[1]).paper, PaperSize::Custom);
    EXPECT_DOUBLE_EQ(pageSetupOf(doc, doc.pages[1]).height(), 432.0);
    EXPECT_FALSE(doc.pages[2].setup.has_value());
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // These numbers run on through the job as 1, 2, 3, unlike the printed page counts, which
        // start again with each request.
        EXPECT_EQ(doc.pages[i].number, static_cast<int>(i) + 1);
        for (const TextItem& item : doc.pages[i].texts) {
            // A text names its font by index into the document's list. After the join, each index
            // must point into the combined list, or drawing would read past its end.
            ASSERT_LT(static_cast<size_t>(item.font), doc.fonts.size());
        }
    }
    // The ticket's lines keep its own font after the merge.
    for (const TextItem& item : doc.pages[1].texts) {
        if (item.band == BandKind::Detail) {
            EXPECT_EQ(doc.fonts[static_cast<size_t>(item.font)].family, "DejaVu Sans Mono");
        }
    }
    // The second slip comes after the ticket has brought in its font, and it must still find the
    // slip's font.
    for (const TextItem& item : doc.pages[2].texts) {
        if (item.band == BandKind::Detail) {
            EXPECT_EQ(doc.fonts[static_cast<size_t>(item.font)].family, "DejaVu Sans");
        }
    }
}

TEST_P(PrintJobTest, TheRecordingServiceKeepsEachJobsRequestsAndScriptedOutcomes) {
    RecordingReportService service;
    // Scripted outcomes are used up in order. The third job finds none left and falls back to the
    // general outcome set on the next line, Cancelled.
    service.setJobOutcomes({ReportOutcome::Done, ReportOutcome::Failed});
    service.setOutcome(ReportOutcome::Cancelled);
    for (int n = 0; n < 3; ++n) {
        auto job = service.startJob({ReportRequest::Output::Pdf, "job" + std::to_string(n), {}});
        // Job n gets the orders 9000 + 10n and the one after it, so the second job holds 9010 and
        // 9011.
        for (int64_t ordernum = 9000 + n * 10; ordernum < 9002 + n * 10; ++ordernum) {
            fillLines(ordernum, 2);
            EXPECT_TRUE(job->add(orderRequest("TestSlip", ordernum, "Hale")));
        }
        EXPECT_EQ(job->size(), 2);
        (void)job->finish();
    }
    // This request runs outside any job, to show how the service tells the two kinds apart.
    ReportRequest single;
    single.layout = "TestSlip";
    (void)service.run(single);

    ASSERT_EQ(service.jobs().size(), 3u);
    EXPECT_EQ(service.jobs()[0].outcome, ReportOutcome::Done);
    EXPECT_EQ(service.jobs()[1].outcome, ReportOutcome::Failed);
    EXPECT_EQ(service.jobs()[2].outcome, ReportOutcome::Cancelled);
    EXPECT_EQ(service.jobs()[1].pdfPath, "job1");
    // Three jobs with two requests each and the single run make 7. The single run comes last and
    // has job number 0, so the numbers of real jobs start at 1.
    ASSERT_EQ(service.requests().size(), 7u);
    EXPECT_EQ(service.requests().back().job, 0);
    // Takes a job number and not an index: job 2 is the entry jobs()[1].
    const auto second = service.jobRequests(2);
    ASSERT_EQ(second.size(), 2u);
    // The rows were copied when added, before the table was refilled.
    EXPECT_EQ(second[0]->values.at("orders.ordernum"), Value(int64_t{9010}));
    ASSERT_EQ(second[0]->records.size(), 2u);
    EXPECT_EQ(second[0]->records[0].get("ordernum"), Value(int64_t{9010}));
    // The second request of that job is order 9011, and index 1 is its second line.
    EXPECT_EQ(second[1]->records[1].get("item"), Value("SKU9011-2"));
}

TEST_P(PrintJobTest, ThePdfInsteadServiceWritesAJobAsOneFile) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::ensureGuiApplication();
    ScriptedUi ui;
    const std::filesystem::path pdf = m_dir.path() / "instead.pdf";
    // The job below asks for the default printer and names no path, so the service has to use the
    // file it was given here.
    testing::PdfInstead service(m_catalog, ui, pdf.string());
    auto job = service.startJob({ReportRequest::Output::PrintDefault, {}, {}});
    for (int64_t ordernum : {9101, 9102}) {
        fillLines(ordernum, 1);
        ASSERT_TRUE(job->add(orderRequest("TestSlip", ordernum, "Ives")));
    }
    ASSERT_EQ(job->finish(), ReportOutcome::Done) << ui.lastMessage();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    const size_t first = text.find("PACKING SLIP 9101");
    const size_t second = text.find("PACKING SLIP 9102");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

// A service that lays out no pages: each added request runs at once.
class CountingService : public ReportService {
public:
    ReportOutcome run(const ReportRequest& request) override {
        layouts.push_back(request.layout + " " + request.pdfPath);
        return request.layout == "bad" ? ReportOutcome::Failed : ReportOutcome::Done;
    }
    std::vector<std::string> layouts;
};

TEST(PrintJobFallbackTest, AServiceWithoutPagesRunsEachRequestAndAnswersTheWorst) {
    CountingService service;
    // The requests set no path of their own, so "out.pdf" in the noted calls shows that the job
    // hands its own path to each of them.
    auto job = service.startJob({ReportRequest::Output::Pdf, "out.pdf", {}});
    ReportRequest request;
    request.layout = "good";
    EXPECT_TRUE(job->add(request));
    request.layout = "bad";
    EXPECT_FALSE(job->add(request));
    request.layout = "good";
    // Unlike a job that joins pages, this one goes on after a failure, because each request has
    // already run by itself. The failed one still counts in size(), and finish() reports it.
    EXPECT_TRUE(job->add(request));
    EXPECT_EQ(job->size(), 3);
    EXPECT_EQ(service.layouts,
              (std::vector<std::string>{"good out.pdf", "bad out.pdf", "good out.pdf"}));
    EXPECT_EQ(job->finish(), ReportOutcome::Failed);
}

TEST_P(PrintJobTest, ACellOfSeveralLinesMakesItsRowThatHigh) {
    fillLines(9201, 3);
    {
        Transaction transaction(store().connection());
        m_lines->goTop();
        m_lines->skip();
        // Changes the second row only. The text mixes both kinds of line break and ends with one,
        // so it must come out as exactly two lines.
        m_lines->replace("desc", Value("Red scarf\r\nGift: for Mum\n"));
        transaction.commit();
    }
    ReportLayout layout = slipLayout();
    // Without the title and page header, the layout asks for no order values, and the report can
    // run with an empty set of them.
    layout.title.clear();
    layout.pageHeader.clear();
    const ReportDocument doc = runReport(layout, m_lines.get(), {});
    std::vector<std::pair<std::string, double>> cells;
    for (const TextItem& item : doc.pages.front().texts) {
        // The quantity is left out, so the cells are two for the first row, three for the second
        // with its two description lines, and two for the third: 7 in all.
        if (item.band == BandKind::Detail && item.column != "quanto") {
            cells.emplace_back(item.text, item.y);
        }
    }
    ASSERT_EQ(cells.size(), 7u);
    // The first row is one line high, so the distance from its item to the next item is the height
    // of a line. It is positive because y grows down the page.
    const double line = cells[2].second - cells[0].second;
    ASSERT_GT(line, 0.0);
    EXPECT_EQ(cells[2].first, "SKU9201-2");
    EXPECT_EQ(cells[3].first, "Red scarf");
    EXPECT_EQ(cells[4].first, "Gift: for Mum");
    EXPECT_DOUBLE_EQ(cells[3].second, cells[2].second);
    EXPECT_DOUBLE_EQ(cells[4].second, cells[2].second + line);
    // The next row starts below both lines of the description (a trailing break adds none).
    EXPECT_EQ(cells[5].first, "SKU9201-3");
    // The second row takes two lines, so the third starts 2 * line below it.
    EXPECT_DOUBLE_EQ(cells[5].second, cells[2].second + 2.0 * line);
}

QUORVANE_INSTANTIATE_ENGINES(PrintJobTest);

// --- the engine's multi-line values and record values, without a store ----------------

TEST(MultiLineValuesTest, AHeaderValueOfSeveralLinesPrintsOneLineEach) {
    ReportLayout layout;
    layout.name = "block";
    layout.pageNumbers = PageNumbering::None;
    layout.title = {{"Ship to:"}};
    layout.pageHeader = {{"{block}"}, {"End"}};
    // Uses \r\n and \n in one value; both must end a line, and no stray \r may remain in the
    // texts.
    ReportValues values{{"block", Value("Ann Lee\r\nBox 4\nDover, DE")}};
    // No row table is given, and the page header must print all the same.
    ReportDocument doc = runReport(layout, nullptr, values);
    EXPECT_EQ(texts(doc, BandKind::PageHeader),
              (std::vector<std::string>{"Ann Lee", "Box 4", "Dover, DE", "End"}));
}

TEST(PrintJobCrashTest, AWriterKilledMidJobLeavesTheOlderFileAsItWas) {
    testing::ensureGuiApplication();
    testing::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "job.pdf";
    {
        std::ofstream older(pdf);
        older << "older job";
    }
    ReportCatalog catalog;
    // The layout has only a summary band, so its requests need values but no rows.
    ReportLayout layout;
    layout.name = "notice";
    layout.summary = {{"{text}"}};
    catalog.add(std::move(layout));
    // The crash point is set through the environment in the child alone, so neither this process
    // nor a later test can trip over it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kCrashPointVariable, "pdf.page", 1);
        ScriptedUi ui;
        PdfReportService service(catalog, ui);
        auto job = service.startJob({ReportRequest::Output::Pdf, pdf.string(), {}});
        for (int n = 0; n < 3; ++n) {
            ReportRequest request;
            request.layout = "notice";
            request.values["text"] = Value("Order " + std::to_string(n));
            (void)job->add(request);
        }
        (void)job->finish();
        // Leaves at once, without running the exit handlers and destructors inherited from the
        // test process. It is reached only if the crash point did not fire, and then the check of
        // the child's outcome fails.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Must hold before the file is looked at: an untouched file proves something only if the
    // writer really died at the crash point.
    ASSERT_EQ(childOutcome(status), kKilledAtCrashPoint);
    std::ifstream in(pdf);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "older job");
}

TEST(RecordValuesTest, FieldsBecomePrefixedValuesAndBlanksForAMissingRecord) {
    const TableSchema schema(TableDef{
        "BillCust", DatabaseKind::Work, {{"LastName", 'C', 20, 0}, {"custnum", 'N', 10, 0}}, {}});
    Record record(schema);
    record.set("lastname", Value("Moss"));
    record.set("custnum", Value(int64_t{42}));
    // The old value is there to be overwritten, and its lower-case key shows that the names made
    // from "BillCust" and "LastName" are lower-cased.
    ReportValues values{{"billcust.lastname", Value("old")}};
    addRecordValues(values, "BillCust", record);
    EXPECT_EQ(values.at("billcust.lastname"), Value("Moss"));
    EXPECT_EQ(values.at("billcust.custnum"), Value(int64_t{42}));
    // Placeholders are found without regard to case, and the number prints as "42" with no padding
    // to its field width of 10.
    EXPECT_EQ(expandPlaceholders("{BILLCUST.LASTNAME} #{billcust.custnum}", values), "Moss #42");

    ReportValues blank;
    // Gives each field of the schema an empty value, so that a placeholder of a record that does
    // not exist prints as nothing.
    addBlankValues(blank, "tocust", schema);
    EXPECT_EQ(expandPlaceholders("[{tocust.lastname}]", blank), "[]");
}

}  // namespace
}  // namespace quorvane::platform
