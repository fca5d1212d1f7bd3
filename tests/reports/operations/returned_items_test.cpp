// The Returned Items report over refunds live and in two archived years: the refunded
// order sought only in the refund's own tables, restocked and defective quantities, the
// accepted quantity, the choices and sorts, the refusals and the spreadsheet read back.
#include "reports/operations/returned_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/report_checks.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::ReturnedItemsChoice;
using reports::operations::ReturnedItemsOrder;
using reports::operations::ReturnedItemsScreen;

// Builds one `orders` row. A refund holds in backodrnum the number of the order it refunds, a sale
// holds 0. The sales ID follows the first letter of the type, JOE for "R" and WEB otherwise, so
// JOE in the expected rows proves that the report takes it from the refund and not from the
// refunded sale.
RowFields order(int64_t ordernum, Date date, const char* type, const char* status,
                int64_t refunded, Date shipped = {}) {
    return {{"ordernum", Value(ordernum)},     {"odr_date", Value(date)},
            {"odr_type", Value(type)},         {"odr_status", Value(status)},
            {"backodrnum", Value(refunded)},   {"fxshipdate", Value(shipped)},
            {"sales_id", Value(type[0] == 'R' ? "JOE" : "WEB")}};
}

// Builds one `items` row. Refund lines carry a negative quantity, which the report shows as
// positive: -2 with refrestock set becomes 2 restocked in refbin, and without it 2 defective in
// the same bin.
RowFields line(int64_t ordernum, const char* item, int64_t quanto, bool restock = false,
               const char* bin = "", const char* status = "") {
    return {{"ordernum", Value(ordernum)},   {"item", Value(item)},
            {"quanto", Value(quanto)},       {"refrestock", Value(restock)},
            {"refbin", Value(bin)},          {"it_status", Value(status)}};
}

// Today is 03/05/2024. The fixture's own refunds 2004 and 2005 (February) refund order 0.
class ReturnedItemsTest : public WithArchiveYears<OperationsReportTest> {
protected:
    // The base set-up comes first because the rows below are added to the data set that it
    // prepares.
    void SetUp() override {
        OperationsReportTest::SetUp();
        // 5001 is refunded by 5002 (restocked), 5003 (not restocked, and an item 5001 never
        // had), cancelled 5004 and archived 2303; 5005 refunds 2399 of the 2023 folder.
        for (const RowFields& row :
             {order(5001, Date(2024, 2, 1), "S", "A", 0, Date(2024, 2, 3)),
              order(5002, Date(2024, 3, 5), "R", "A", 5001),
              order(5003, Date(2024, 3, 5), "R", "A", 5001),
              order(5004, Date(2024, 3, 5), "R", "D", 5001),
              order(5005, Date(2024, 3, 5), "R", "A", 2399)}) {
            appendRow(data(), "orders", row);
        }
        // Order 5001 has A100 twice, 5 and 9 units, so that the accepted quantity shows which line
        // was used: 5 - 2 gives the expected 3, while 9 or the sum 14 would give 7 or 12.
        for (const RowFields& row :
             {line(5001, "A100", 5), line(5001, "A100", 9), line(5001, "B200", 1),
              line(5002, "A100", -2, true, "A-12"), line(5003, "A100", -2, false, "A-12"),
              line(5003, "C300", -1, false, "C-1"), line(5004, "A100", -1, true, "A-12"),
              line(5005, "B200", -1, true, "B-7", "D")}) {
            // The line of 5005 has the status "D" and is still expected in the report. Only the
            // status of the order, as on 5004, leaves a refund out.
            appendRow(data(), "items", row);
        }
        // The years refer to orders outside themselves on purpose: 2303 of 2023 refunds the live
        // 5001, and 2201 of 2022 refunds 2301 of 2023. Only 2302 has its refunded order in the
        // same year.
        makeArchiveYear(2023,
                        {order(2301, Date(2023, 5, 1), "S", "A", 0, Date(2023, 5, 4)),
                         order(2399, Date(2023, 5, 2), "S", "A", 0, Date(2023, 5, 3)),
                         order(2302, Date(2023, 6, 1), "R", "A", 2301),
                         order(2303, Date(2023, 6, 2), "R", "A", 5001)},
                        {line(2301, "B200", 4), line(2399, "B200", 1),
                         line(2302, "B200", -1, true, "B-7"), line(2303, "A100", -1, true, "A-1")});
        makeArchiveYear(2022, {order(2201, Date(2022, 3, 5), "R", "A", 2301)},
                        {line(2201, "A100", -1, true, "A-1")});
    }
    Texts handed() {
        // The column order here is the field order of the expected strings below, so a change to
        // one needs the same change to the other.
        return handedRows(lastRun(), {"item", "OrigOnum", "OrigOdate", "OrigSdate", "RetOdate",
                                      "RSqty", "RSbin", "DFqty", "DFbin", "AcptQty", "sales_id"});
    }
};

// item|refunded|its date|shipped|returned|restocked|bin|defective|bin|accepted|sales ID
const std::string kRestocked = "A100|5001|02/01/2024|02/03/2024|03/05/2024|2|A-12|0||3|JOE";
// Accepted is again 3, from 5 - 2. Each refund line is set against the ordered quantity alone;
// taking off 5002's two units as well would give 1.
const std::string kDefective = "A100|5001|02/01/2024|02/03/2024|03/05/2024|0||2|A-12|3|JOE";
// The refunded order is found, so its dates are filled, but it has no C300 line and the accepted
// quantity stays 0.
const std::string kNotOnOrder = "C300|5001|02/01/2024|02/03/2024|03/05/2024|0||1|C-1|0|JOE";
// A live refund of an archived order: nothing found, accepted 0.
const std::string kArchivedOrder = "B200|2399|||03/05/2024|1|B-7|0||0|JOE";
// The fixture's own refunds point to order 0, which matches no order: both dates stay blank and
// nothing is accepted, yet the rows are still reported.
const std::string kFixture2004 = "A100|0|||02/25/2024|0||2||0|";
const std::string kFixture2005 = "A100|0|||02/26/2024|0||1||0|";
// Archived refunds find their refunded order in their own year only.
const std::string k2302 = "B200|2301|05/01/2023|05/04/2023|06/01/2023|1|B-7|0||3|JOE";
// Order 5001 exists, but among the live tables, so this archived refund gets no dates and accepts
// 0 instead of 5 - 1 = 4.
const std::string k2303 = "A100|5001|||06/02/2023|1|A-1|0||0|JOE";
const std::string k2201 = "A100|2301|||03/05/2022|1|A-1|0||0|JOE";

// One run of the report: the choice, sort and begin date to set, then the rows in exact order and
// the title that the layout must receive.
struct ReturnCase {
    const char* name;
    ReturnedItemsChoice choice;
    ReturnedItemsOrder order;
    Date begin;  // empty: the screen's "Today"
    Texts rows;
    const char* title;
};

TEST_P(ReturnedItemsTest, TheReturnsByCase) {
    // A begin date in 2022 with today's end date covers both archived years and the live tables in
    // one run.
    const Date from2022(2022, 1, 1);
    const std::vector<ReturnCase> cases = {
        {"TodayBySku", ReturnedItemsChoice::All, ReturnedItemsOrder::BySku, {},
         {kRestocked, kDefective, kArchivedOrder, kNotOnOrder}, "All Returns"},
        {"RestockedOnly", ReturnedItemsChoice::Restocked, ReturnedItemsOrder::BySku, {},
         {kRestocked, kArchivedOrder}, "Restocked Returns Only"},
        {"DefectiveOnly", ReturnedItemsChoice::Defective, ReturnedItemsOrder::BySku, {},
         {kDefective, kNotOnOrder}, "Defective Returns Only"},
        // Equal items: live rows first, then the archived years newest first.
        {"YearsBySku", ReturnedItemsChoice::All, ReturnedItemsOrder::BySku, from2022,
         {kFixture2004, kFixture2005, kRestocked, kDefective, k2303, k2201, kArchivedOrder,
          k2302, kNotOnOrder},
         "All Returns"},
        {"YearsByDate", ReturnedItemsChoice::All, ReturnedItemsOrder::ByDate, from2022,
         {k2201, k2302, k2303, kFixture2004, kFixture2005, kRestocked, kDefective, kNotOnOrder,
          kArchivedOrder},
         "All Returns"},
    };
    core::Session& s = open();
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case keeps one case's choices out of the next and lets the
        // defaults be checked every time.
        ReturnedItemsScreen screen(s);
        EXPECT_EQ(screen.range(), core::ReportRange::Today);
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
        EXPECT_EQ(screen.outputtype(), ReturnedItemsChoice::All);
        EXPECT_EQ(screen.orderby(), ReturnedItemsOrder::BySku);
        screen.setOutputtype(c.choice);
        screen.setOrderby(c.order);
        // An empty date in the table means that the default stays; it is not passed on, since the
        // report refuses to run without a begin date.
        if (!c.begin.isEmpty()) {
            screen.setBegdate(c.begin);
        }
        screen.preview();
        EXPECT_EQ(lastRun().layout, "InvRet");
        // The lists are compared in order, so ties count too. By date, the rows of 03/05/2024 keep
        // the order of their stored lines, which puts C300 of 5003 before B200 of 5005; by SKU
        // they change places.
        EXPECT_EQ(handed(), c.rows);
        EXPECT_EQ(lastRun().values.at("outputtype"), Value(c.title));
        // The report's work area must be closed after each run.
        EXPECT_EQ(s.area("rpInvRet"), nullptr);
    }
    finish();
}

TEST_P(ReturnedItemsTest, EmptyDatesAreRefusedAndNothingFoundIsSaid) {
    core::Session& s = open();
    ReturnedItemsScreen screen(s);
    // "All" leaves the begin date empty, which the run refuses.
    screen.chooseRange(core::ReportRange::All);
    // An empty date is accepted as an entry. It is refused only when the report is run, with the
    // focus moved to the field at fault.
    EXPECT_TRUE(screen.begdate().isEmpty());
    screen.preview();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::BeginDate);
    screen.chooseRange(core::ReportRange::Today);
    EXPECT_TRUE(screen.typeEnddate(""));
    screen.print();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::EndDate);
    // Yesterday is 03/04/2024, a day with valid dates but no refund, so the run gets past the date
    // checks and ends with the third message.
    screen.chooseRange(core::ReportRange::Yesterday);
    screen.print();
    EXPECT_EQ(messages(), (Texts{"Please enter an BEGIN date before previewing/printing.",
                                 "Please enter an END date before previewing/printing.",
                                 "No matching data found."}));
    // None of the three attempts may reach the report service. The successful print after this
    // shows that the same screen still works once its dates are valid.
    EXPECT_EQ(runs(), 0U);
    screen.chooseRange(core::ReportRange::Today);
    screen.print();
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDialog);
    finish();
}

TEST_P(ReturnedItemsTest, WithoutTheYearListTheLiveRowsStand) {
    // This data set lacks the table that lists the archived years. The error is reported, but the
    // run goes on with the live rows.
    platform::Database& bare = fullDataSet("noyears", {"ordrhist"});
    appendRow(bare, "orders", order(5001, Date(2024, 2, 1), "S", "A", 0, Date(2024, 2, 3)));
    appendRow(bare, "orders", order(5002, Date(2024, 3, 5), "R", "A", 5001));
    appendRow(bare, "items", line(5001, "A100", 5));
    appendRow(bare, "items", line(5002, "A100", -2, true, "A-12"));
    // The rig is switched to the new session, so the checks below apply to that one; open() is not
    // called in this test.
    m_rig = &newDataSetSession("noyears");
    ReturnedItemsScreen screen(*m_rig->session);
    screen.preview();
    EXPECT_EQ(messages(), Texts{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(handed(), Texts{kRestocked});
    finish();
}

TEST_P(ReturnedItemsTest, TheSpreadsheetReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Returned Items.xlsx";
    ReturnedItemsScreen screen(s);
    // The answers are queued before the preview because the questions come up while it runs.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // The sheet has the rows and order of the "TodayBySku" case, with ISO dates. Blank cells read
    // back as "-", as in both date columns of the archived order 2399.
    EXPECT_EQ(sheetRows(file),
              (Texts{"item|order|date|shipped|returned|rstckqty|rstckbin|defectqty|defectbin|"
                     "accepted|sales_id",
                     "A100|5001|2024-02-01|2024-02-03|2024-03-05|2|A-12|0|-|3|JOE",
                     "A100|5001|2024-02-01|2024-02-03|2024-03-05|0|-|2|A-12|3|JOE",
                     "B200|2399|-|-|2024-03-05|1|B-7|0|-|0|JOE",
                     "C300|5001|2024-02-01|2024-02-03|2024-03-05|0|-|1|C-1|0|JOE"}));
    finish();
}

TEST_P(ReturnedItemsTest, TheLayoutPrintsToPdfAndThePanelOpensTheScreen) {
    ensureGuiApplication();
    core::Session& s = open();
    reports::operations::registerReturnedItemsLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "invret.pdf";
    // The handler is set before the module runs, since it is called when the module opens the
    // screen; the PDF is therefore already written when run() returns.
    screens().expectForm<ReturnedItemsScreen>([&](ReturnedItemsScreen& screen) {
        screen.setOutputtype(ReturnedItemsChoice::Defective);
        printToPdf(*m_rig, pdf, [&] { screen.preview(); });
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "rpInvRet"));
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0) << text;
    // These texts come from the heading, the chosen title and the two defective rows, A100 in bin
    // A-12 and C300 in bin C-1.
    for (const char* shown : {"Returned Items Report", "Defective Returns Only", "A100", "C300",
                              "A-12", "C-1"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    finish();
}

// A TEST_P body runs only for the parameters that an instantiation supplies, so new cases in this
// suite need no further registration.
QUORVANE_INSTANTIATE_ENGINES(ReturnedItemsTest);

}  // namespace
}  // namespace quorvane::testing
