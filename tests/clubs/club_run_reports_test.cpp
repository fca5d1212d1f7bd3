/*
 * Seeds one small data set and checks the summary and exception reports of a club run against it,
 * first as rows in work areas, then as requests to the report service, and last as text read back
 * from a printed PDF. The tests start with open(), which begins the session and stores the rows,
 * and end with finish(). The work area `srchtemp` is the state that varies: it lends the summary
 * its dates, so the tests open, replace or close it before they build. Rows and pages are
 * flattened to strings, so that one comparison covers content and order together.
 */
#include "clubs/club_run_reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;

// Stored in the seeded exceptions and expected back word for word, both in the built rows and on
// the page. It holds single blanks only, because pageLines() would collapse wider ones and the
// comparison would then fail.
constexpr const char* kExceptionNote =
    "This customer was placed on the exceptions list because there is an existing open order "
    "for this replenishment club.";

/// One summary row as the tests compare it.
std::string summaryLine(const platform::Record& row) {
    // The type is tested before date() is called below, so a value that is no date and an empty
    // date both show as "-".
    const Value last = row.get("last_date");
    // Order 202 with its selection dates reads "1|Ann Lee|11|202|9.95|1|2024-02-01|32|Order". Only
    // trailing blanks are cut, so a stray blank inside a joined name still shows as a difference.
    // The total has two decimals, which makes zero "0.00".
    return std::to_string(platform::integerOf(row.get("custnum"))) + "|" +
           platform::rtrim(platform::textOf(row.get("custname"))) + "|" +
           std::to_string(platform::integerOf(row.get("rpclubnum"))) + "|" +
           std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
           row.get("odr_total").decimal().toString(2) + "|" +
           std::to_string(platform::integerOf(row.get("itemcnt"))) + "|" +
           (last.isDate() && !last.date().isEmpty() ? last.date().toIso() : "-") + "|" +
           std::to_string(platform::integerOf(row.get("num_days"))) + "|" +
           platform::rtrim(platform::textOf(row.get("date_type")));
}

/// The non-empty lines of pdftotext's text, each with its runs of blanks made one.
std::vector<std::string> pageLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Reading word by word drops the blanks that place the columns, and a form feed counts as
        // a blank too. An empty column therefore leaves no trace: the row of customer 9, who has
        // no name, becomes "9 19 204 0 0.00 0".
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;) {
            joined += (joined.empty() ? "" : " ") + word;
        }
        // Vertical spacing on the page yields lines without words; keeping them would tie the
        // expected text to the layout's distances.
        if (!joined.empty()) {
            lines.push_back(joined);
        }
    }
    return lines;
}

/// Run 7 made orders for Ann (a main order and its back order), for Bob, and for customer 9,
/// who is no longer on file; run 8 made one for Cy. Orders 201 and 203 have a deleted line.
/// Run 7 recorded two exceptions, run 8 none.
class ClubRunReportsTest : public DataSetScreenTest {
protected:
    core::Session& open() {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        // An ordinary login; the printing test switches to another one and to debug mode later in
        // the same session.
        s.login.lastid = "JOE";
        // The blanks after "Ann" and "Ray" check that each part of a name is trimmed before the
        // parts are joined: the summary must give "Ann Lee" and the exceptions "Ray, Bob".
        for (auto [num, first, last] :
             {std::tuple{1, "Ann ", "Lee"}, {2, "Bob", "Ray  "}, {3, "Cy", "Moss"}}) {
            appendRow(data(), "cust",
                      {{"custnum", Value(int64_t{num})},
                       {"firstname", Value(first)},
                       {"lastname", Value(last)}});
        }
        struct Order {
            int64_t num, cust, club, run;
            const char* total;
            int lines;
        };
        // Order 203 is stored before 201, so the expected customer order cannot come from the
        // order of insertion. Order 204 has neither a customer on file nor lines and must still be
        // listed. Order 206 carries run number 0, which means no run: a request for run 0 must not
        // find it.
        const Order orders[] = {
            {203, 2, 12, 7, "40.00", 3}, {201, 1, 11, 7, "25.50", 2}, {202, 1, 11, 7, "9.95", 1},
            {204, 9, 19, 7, "0.00", 0},  {205, 3, 13, 8, "12.00", 1}, {206, 1, 11, 0, "5.00", 1},
        };
        // Runs on through all the orders and the deleted lines, so no two lines share a number:
        // the eight live lines take 1 to 8 and the deleted ones 9 and 10.
        int64_t itemnum = 1;
        for (const Order& o : orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.num)},
                       {"custnum", Value(o.cust)},
                       {"rpclubnum", Value(o.club)},
                       {"rpordernum", Value(o.run)},
                       {"odr_total", Value(Decimal::parseOrThrow(o.total))}});
            for (int line = 0; line < o.lines; ++line) {
                appendRow(data(), "items",
                          {{"itemnum", Value(itemnum++)},
                           {"ordernum", Value(o.num)},
                           {"item", Value("ITEM" + std::to_string(line))}});
            }
        }
        // A deleted line of 201 and of 203 is no live line.
        platform::Table& lines = *core::openedTable(s, "items", s.dataSet.datadir);
        // The deletion applies to the line just appended, so it has to follow the append at once.
        // Were deleted lines counted, order 201 would show 3 items instead of 2, and order 203
        // would show 4 instead of 3.
        for (int64_t num : {int64_t{201}, int64_t{203}}) {
            Record line(lines.schema());
            line.set("itemnum", Value(itemnum++));
            line.set("ordernum", Value(num));
            lines.append(line);
            lines.deleteRecord();
        }
        (void)s.closeArea("items");
        // Customer 2 is on file and customer 9 is not, so one exception gets its names and the
        // other must appear with empty ones.
        for (auto [cust, club, open] : {std::tuple{2, 12, 150}, {9, 19, 151}}) {
            appendRow(data(), "replenishment_club_exceptions",
                      {{"custnum", Value(int64_t{cust})},
                       {"ocnum", Value(int64_t{club})},
                       {"batch_num", Value(int64_t{7})},
                       {"run_date", Value(Date(2024, 3, 4))},
                       {"open_odrno", Value(int64_t{open})},
                       {"notes", Value(kExceptionNote)}});
        }
        // An exception of run 6, which must stay out of the two expected for run 7. It has neither
        // a run date nor notes.
        appendRow(data(), "replenishment_club_exceptions",
                  {{"custnum", Value(int64_t{1})},
                   {"ocnum", Value(int64_t{11})},
                   {"batch_num", Value(int64_t{6})},
                   {"open_odrno", Value(int64_t{140})}});
        return s;
    }

    /// A selection as a review rebuilds it: a row per order, so membership 11 has two.
    void openSelection(core::Session& s) {
        (void)s.closeArea("srchtemp");
        // Any area of this name has been closed just above, so the helper can be called again for
        // each case of a table.
        platform::TableDef def{.name = "srchtemp",
                               .database = platform::DatabaseKind::Work,
                               .fields = {{"ocnum", 'N', 10, 0},
                                          {"custnum", 'N', 10, 0},
                                          {"last_date", 'D', 8, 0},
                                          {"num_days", 'N', 5, 0},
                                          {"date_type", 'C', 5, 0}}};
        platform::Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
            "srchtemp"));
        // Membership 11 stands here twice and has two orders in run 7; pairing every selection row
        // with every order would give four summary rows where two are expected. Membership 12 has
        // a date type without a date, and membership 19 is absent, so its order gets no dates at
        // all.
        for (auto [club, last, days, type] : {std::tuple{11, Date(2024, 2, 1), 32, "Order"},
                                              {11, Date(2024, 2, 1), 32, "Order"},
                                              {12, Date(), 0, "Print"},
                                              {13, Date(2024, 1, 5), 59, "Ship"}}) {
            // `custnum` is left unset, so the dates can only be found through the membership
            // number.
            Record row(table.schema());
            row.set("ocnum", Value(int64_t{club}));
            row.set("last_date", Value(last));
            row.set("num_days", Value(int64_t{days}));
            row.set("date_type", Value(type));
            table.append(row);
        }
    }

    // Reads the area that buildRunSummary() leaves open. The pointer is not tested, so the area
    // must exist even for a run without orders. The rows come in the table's own order, which is
    // part of what the callers compare.
    std::vector<std::string> summaryRows(core::Session& s) {
        std::vector<std::string> lines;
        platform::Table& rows = *s.area(clubs::kRunSummaryArea);
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            lines.push_back(summaryLine(rows.record()));
        }
        return lines;
    }
};

// `selection` tells whether `srchtemp` is open during the build. `rows` serves twice: its size is
// the expected return value and its content the expected area.
struct SummaryCase {
    const char* name;
    int64_t run;
    bool selection;
    std::vector<std::string> rows;
};

// clang-format off
const std::vector<SummaryCase> kSummaryCases = {
    {"EveryOrderOfTheRunInCustomerOrderWithTheSelectionsDates", 7, true,
     {"1|Ann Lee|11|201|25.50|2|2024-02-01|32|Order",
      "1|Ann Lee|11|202|9.95|1|2024-02-01|32|Order",
      "2|Bob Ray|12|203|40.00|3|-|0|Print",
      "9||19|204|0.00|0|-|0|"}},
    {"WithoutASelectionTheDatesStayEmpty", 7, false,
     {"1|Ann Lee|11|201|25.50|2|-|0|", "1|Ann Lee|11|202|9.95|1|-|0|",
      "2|Bob Ray|12|203|40.00|3|-|0|", "9||19|204|0.00|0|-|0|"}},
    {"AnotherRun", 8, true, {"3|Cy Moss|13|205|12.00|1|2024-01-05|59|Ship"}},
    {"NoRunNumberIsNoOrdersOfNoRun", 0, true, {}},
    {"AnUnknownRun", 99, false, {}},
};
// clang-format on

TEST_P(ClubRunReportsTest, TheSummaryRows) {
    // All cases share one session, and the summary area of one case is still open when the next
    // one builds. Each build must therefore replace the earlier rows: run 8 yields one row right
    // after the four of run 7.
    core::Session& s = open();
    for (const SummaryCase& c : kSummaryCases) {
        SCOPED_TRACE(c.name);
        // Without the close, the second case would still see the selection opened by the first and
        // find dates where it expects none.
        if (c.selection) {
            openSelection(s);
        } else {
            (void)s.closeArea("srchtemp");
        }
        EXPECT_EQ(clubs::buildRunSummary(s, c.run), static_cast<int64_t>(c.rows.size()));
        EXPECT_EQ(summaryRows(s), c.rows);
    }
    (void)s.closeArea(clubs::kRunSummaryArea);
    finish();
}

// An area may bear the name `srchtemp` and yet have no membership or date fields. The summary must
// then be built as if no selection were open: order 205 shows "-", 0 and an empty type, where
// openSelection() would have given 2024-01-05, 59 and "Ship".
TEST_P(ClubRunReportsTest, AnotherSubsystemsSelectionIsNotRead) {
    core::Session& s = open();
    platform::TableDef def{.name = "srchtemp",
                           .database = platform::DatabaseKind::Work,
                           .fields = {{"custnum", 'N', 10, 0}, {"lastname", 'C', 40, 0}}};
    s.addArea(platform::WorkTable::create(
        s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        "srchtemp"));
    EXPECT_EQ(clubs::buildRunSummary(s, 8), 1);
    EXPECT_EQ(summaryRows(s), std::vector<std::string>{"3|Cy Moss|13|205|12.00|1|-|0|"});
    finish();
}

TEST_P(ClubRunReportsTest, ClubrepPrintsThroughThePrinterDialogAndTheSupportLoginPreviews) {
    core::Session& s = open();
    openSelection(s);
    EXPECT_EQ(clubs::clubrep(s, 7), 0);
    // clubrep() builds the summary area itself and must close it again after printing.
    EXPECT_EQ(s.area(clubs::kRunSummaryArea), nullptr);
    // The login alone does not change the output: the second call still goes to the printer
    // dialog, and only the third, with debug mode on as well, previews first.
    s.login.lastid = "QX";
    EXPECT_EQ(clubs::clubrep(s, 8), 0);
    s.login.debugmode = true;
    EXPECT_EQ(clubs::clubrep(s, 8), 0);
    // The recorded requests stand in the order of the calls and keep their rows, which can be read
    // here although the area behind them is closed.
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].layout, "clubsumm");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PrintDialog);
    // The run number travels as a value beside the rows; the layout prints it as "Club Batch # 7".
    EXPECT_EQ(platform::integerOf(runs[0].values.at("clubatchno")), 7);
    std::vector<std::string> printed;
    for (const Record& row : runs[0].records) {
        printed.push_back(summaryLine(row));
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"1|Ann Lee|11|201|25.50|2|2024-02-01|32|Order",
                                                 "1|Ann Lee|11|202|9.95|1|2024-02-01|32|Order",
                                                 "2|Bob Ray|12|203|40.00|3|-|0|Print",
                                                 "9||19|204|0.00|0|-|0|"}));
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(runs[2].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(runs[2].records.size(), 1U);
    finish();
}

TEST_P(ClubRunReportsTest, TheSummaryReadsBackFromThePdf) {
    ensureGuiApplication();
    core::Session& s = open();
    openSelection(s);
    // Rendering a page needs the layout itself, while the recording service in the test above gets
    // by with its name.
    clubs::registerClubRunLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "clubsumm.pdf";
    printToPdf(*m_rig, pdf, [&] {
        EXPECT_EQ(clubs::clubrep(s, 7), 0);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

    // Placed after the check that the PDF exists, so the printing is tested before the text tool
    // is needed.
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // Every line with its blanks collapsed, the page footer left out: title, run, captions,
    // the four orders in customer order, then the totals (4 orders, 6 lines, 75.45).
    EXPECT_EQ(pageLines(text),
              (std::vector<std::string>{
                  "Replenishment Club Orders Summary", "Club Batch # 7",
                  "Cust # Name Club # Order # Items Total Date Type Last Date # of Days",
                  "1 Ann Lee 11 201 2 25.50 Order 02/01/2024 32",
                  "1 Ann Lee 11 202 1 9.95 Order 02/01/2024 32", "2 Bob Ray 12 203 3 40.00 Print 0",
                  "9 19 204 0 0.00 0", "Grand Total 4 6 75.45", "Page 1 of 1"}));
    // Cy's order belongs to run 8 and must not reach the page of run 7.
    EXPECT_EQ(text.find("Cy Moss"), std::string::npos) << text;
    finish();
}

TEST_P(ClubRunReportsTest, TheSelectionPrintsThroughTheSummaryLayout) {
    ensureGuiApplication();
    core::Session& s = open();
    // The pick list prints its own rows, whose membership is in `ocnum`.
    platform::TableDef def{.name = "srchtemp",
                           .database = platform::DatabaseKind::Work,
                           .fields = {{"custnum", 'N', 10, 0},
                                      {"custname", 'C', 81, 0},
                                      {"ocnum", 'N', 10, 0},
                                      {"ordernum", 'N', 8, 0},
                                      {"odr_total", 'N', 9, 2},
                                      {"itemcnt", 'N', 4, 0},
                                      {"last_date", 'D', 8, 0},
                                      {"num_days", 'N', 5, 0},
                                      {"date_type", 'C', 5, 0},
                                      {"selected", 'C', 3, 0}}};
    platform::Table& rows = s.addArea(platform::WorkTable::create(
        s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        "srchtemp"));
    // `ordernum`, `last_date` and `num_days` stay unset, as for a membership picked before it has
    // an order. There is no `rpclubnum` field either, so the layout has to take the club number
    // from `ocnum`.
    Record row(rows.schema());
    row.set("custnum", Value(int64_t{42}));
    row.set("custname", Value("Dee Vance"));
    row.set("ocnum", Value(int64_t{4711}));
    row.set("odr_total", Value(Decimal::parseOrThrow("1234.50")));
    row.set("itemcnt", Value(int64_t{3}));
    row.set("date_type", Value("None"));
    rows.append(row);
    platform::ReportCatalog& catalog = m_rig->context->reportLayouts();
    clubs::registerClubRunLayouts(catalog);
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "picked.pdf";
    // The service is driven directly with a hand-made request, so the layout is tested without
    // clubrep() and the summary area it builds.
    PdfInstead service(catalog, ui(), pdf.string());
    platform::ReportRequest request;
    request.layout = "clubsumm";
    request.rows = &rows;
    rows.goTop();
    EXPECT_EQ(service.run(request), platform::ReportOutcome::Done) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The page shows the total with a thousands separator, 1234.50 as "1,234.50". Each text is
    // searched for on its own, so its place on the page does not matter.
    for (const char* expected : {"Dee Vance", "4711", "1,234.50", "None"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The request carries no `clubatchno` value, and the layout must then leave out the whole
    // caption instead of printing it without a number.
    EXPECT_EQ(text.find("Club Batch #"), std::string::npos) << text;
    finish();
}

TEST_P(ClubRunReportsTest, TheExceptionRowsOfARunWithTheNames) {
    core::Session& s = open();
    EXPECT_EQ(clubs::buildRunExceptions(s, 7), 2);
    platform::Table& rows = *s.area(clubs::kRunExceptionsArea);
    std::vector<std::string> got;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        // The names are trimmed but the notes are not, so blanks added to a note would make the
        // comparison fail. The date is read without a test because both exceptions of run 7 have
        // one.
        got.push_back(std::to_string(platform::integerOf(rows.get("custnum"))) + "|" +
                      platform::rtrim(platform::textOf(rows.get("firstname"))) + "|" +
                      platform::rtrim(platform::textOf(rows.get("lastname"))) + "|" +
                      std::to_string(platform::integerOf(rows.get("ocnum"))) + "|" +
                      std::to_string(platform::integerOf(rows.get("open_odrno"))) + "|" +
                      rows.get("run_date").date().toIso() + "|" +
                      platform::textOf(rows.get("notes")));
    }
    EXPECT_EQ(
        got, (std::vector<std::string>{std::string("2|Bob|Ray|12|150|2024-03-04|") + kExceptionNote,
                                       std::string("9|||19|151|2024-03-04|") + kExceptionNote}));
    // Run 8 exists but recorded no exceptions, and 0 names no run; both give a count of 0.
    EXPECT_EQ(clubs::buildRunExceptions(s, 8), 0);
    EXPECT_EQ(clubs::buildRunExceptions(s, 0), 0);
    (void)s.closeArea(clubs::kRunExceptionsArea);
    finish();
}

// The number of answers tells how far the dialog goes: none when there is nothing to ask, one when
// the first question is refused, two when the exceptions are shown and the print question follows.
// `outputs` lists the expected requests in order.
struct ShowCase {
    const char* name;
    int64_t run;
    std::vector<bool> answers;  // to the question, then to "Print report?"
    std::vector<platform::ReportRequest::Output> outputs;
};

// clang-format off
const std::vector<ShowCase> kShowCases = {
    {"PreviewThenPrint", 7, {true, true},
     {platform::ReportRequest::Output::Preview, platform::ReportRequest::Output::PrintDialog}},
    {"PreviewOnly", 7, {true, false}, {platform::ReportRequest::Output::Preview}},
    {"NotShown", 7, {false}, {}},
    {"NoRowsNoQuestion", 8, {}, {}},
};
// clang-format on

TEST_P(ClubRunReportsTest, ShowRunExceptions) {
    core::Session& s = open();
    const std::string question =
        "Some orders were not created because there are existing open orders.  Show exceptions?";
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.name);
        // Requests pile up in the recording service, so without this the count of a case would
        // include those of the cases before it.
        m_rig->reports.clear();
        if (!c.answers.empty()) {
            ui().expectYesNo(question, c.answers[0]);
        }
        if (c.answers.size() > 1) {
            ui().expectYesNo("Print report?", c.answers[1]);
        }
        // The return value is the number of exceptions found, whatever the user answers:
        // "NotShown" still gives 2.
        EXPECT_EQ(clubs::showRunExceptions(s, c.run, question), c.run == 7 ? 2 : 0);
        // The area must be gone on each path: after printing, after a refusal and when there were
        // no rows.
        EXPECT_EQ(s.area(clubs::kRunExceptionsArea), nullptr);
        const auto& runs = m_rig->reports.requests();
        // Stops the test on a mismatch, which keeps the index into `outputs` below within its
        // range.
        ASSERT_EQ(runs.size(), c.outputs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].layout, "rep_club_exceptions");
            EXPECT_EQ(runs[i].output, c.outputs[i]);
            EXPECT_EQ(runs[i].records.size(), 2U);
        }
        // An expectation left over means that a question was not asked.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(ClubRunReportsTest, TheExceptionsReadBackFromThePdf) {
    ensureGuiApplication();
    core::Session& s = open();
    clubs::registerClubRunLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "exceptions.pdf";
    // Yes to showing and no to printing leaves the preview as the only output, so the PDF holds
    // the report once.
    ui().expectYesNo("Show exceptions?", true);
    ui().expectYesNo("Print report?", false);
    printToPdf(*m_rig, pdf, [&] {
        EXPECT_EQ(clubs::showRunExceptions(s, 7, "Show exceptions?"), 2);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The leading blank separates the note from the run date once pageLines() has joined the
    // columns. Customer 9 has no name on file, and the line must not show a lone comma where "Ray,
    // Bob" would stand.
    const std::string note = std::string(" ") + kExceptionNote;
    EXPECT_EQ(pageLines(text), (std::vector<std::string>{
                                   "Replenishment Club Exceptions", "Club Batch # 7",
                                   "Cust # Name Club # Open Order # Run Date Notes",
                                   "2 Ray, Bob 12 150 03/04/2024" + note,
                                   "9 19 151 03/04/2024" + note, "Exceptions 2", "Page 1 of 1"}));
    finish();
}

// The tests above are parameterized and run only for the parameters supplied here.
QUORVANE_INSTANTIATE_ENGINES(ClubRunReportsTest);

}  // namespace
}  // namespace quorvane::testing
