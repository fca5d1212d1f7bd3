// The Zero Value and Zero Value Reasons reports over zero-value orders live and in two
// archived years: the selections by case, the reason labels and their order, the layouts
// and the spreadsheet copies read back.
#include "reports/operations/zero_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/report_checks.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::ZeroValueReasonsScreen;
using reports::operations::ZeroValueScreen;
using Numbers = std::vector<int64_t>;

/// One order of the fixture: number, date, type, status, zero-value flag, salesperson,
/// source key, reason code.
struct ZeroOrder {
    // The last two digits also set the order's amounts in orderRow, so numbers that share them
    // would share their amounts too.
    int64_t ordernum;
    Date date;
    // Type "Z" alone makes an order zero value, as 4004 shows with its flag off. Type "E" is left
    // out even with the flag on, as 4009 shows.
    const char* type;
    // Only orders with status "A" are expected in the reports; "D" and "E" are left out whatever
    // the type or flag.
    const char* status;
    // The flag matters for types other than "Z": it brings the "B" order 4002 into the Zero Value
    // report, though not into the Reasons report.
    bool zerovalue;
    const char* salesId;
    const char* advert;
    // Codes 1 to 9 have a label of their own. Others, such as 0 and 12 here, fall under "No Reason
    // Given".
    int64_t reason;
};

// Today is 03/05/2024; "Month To Date" is 03/01 to 03/05.
const std::vector<ZeroOrder> kLive = {
    {4001, Date(2024, 3, 1), "Z", "A", true, "ABC", "SPRING24", 3},
    {4002, Date(2024, 3, 2), "B", "A", true, "ABD", "SPRING24", 3},  // its back order
    {4003, Date(2024, 3, 2), "Z", "D", true, "ABC", "SPRING24", 1},  // cancelled
    {4004, Date(2024, 3, 3), "Z", "A", false, "X_Z", "FALL", 0},
    {4005, Date(2024, 3, 4), "Z", "A", false, "QQ", "SPR%1", 6},
    {4006, Date(2024, 2, 20), "Z", "A", false, "QQ", "FALL", 0},
    {4007, Date(2024, 3, 3), "S", "A", false, "ABC", "SPRING24", 0},  // not zero value
    {4008, Date(2024, 3, 3), "Z", "E", false, "ABC", "SPRING24", 0},  // empty parent
    {4009, Date(2024, 3, 3), "E", "A", true, "ABC", "SPRING24", 0},   // empty parent
    {4010, Date(2024, 3, 3), "Z", "A", false, "XAZ", "FALL", 7},
    {4011, Date(2024, 2, 10), "Z", "A", false, "QQ", "FALL", 1},
    {4012, Date(2024, 2, 11), "Z", "A", false, "QQ", "FALL", 9},
    {4013, Date(2024, 2, 12), "Z", "A", false, "QQ", "FALL", 5},
    {4014, Date(2024, 2, 13), "Z", "A", false, "QQ", "FALL", 12},
    {4015, Date(2024, 2, 14), "Z", "A", false, "QQ", "FALL", 8},
};
// One order for each outcome: 2301 appears in both reports, the back order 2302 in Zero Value
// only, and the cancelled 2303 in neither.
const std::vector<ZeroOrder> k2023 = {
    {2301, Date(2023, 6, 1), "Z", "A", true, "ABC", "OLD", 7},
    {2302, Date(2023, 6, 2), "B", "A", true, "ABC", "OLD", 7},
    {2303, Date(2023, 6, 3), "Z", "D", true, "ABC", "OLD", 7},
};
// Its flag is off, so this order is selected by its type alone, in an archived year as among the
// live orders.
const std::vector<ZeroOrder> k2022 = {
    {2201, Date(2022, 5, 1), "Z", "A", false, "QQ", "OLD", 2},
};

// Gives each order amounts taken from its number, so a row paired with the wrong order shows up:
// 4001 gets subtotal 1.01 and total 2.01, 4010 gets 1.10 and 2.10. The tax is 0.10 throughout, and
// the total is not the sum of the other two, so swapped columns show as well.
RowFields orderRow(const ZeroOrder& o) {
    const int64_t last = o.ordernum % 100;
    // The leading zero keeps one-digit endings apart from the tens: without it 4001 would become
    // 1.1, the same amount as 4010.
    const std::string cents = (last < 10 ? "0" : "") + std::to_string(last);
    return {{"ordernum", Value(o.ordernum)},
            {"custnum", Value(int64_t{1})},
            {"odr_date", Value(o.date)},
            {"odr_type", Value(o.type)},
            {"odr_status", Value(o.status)},
            {"zerovalue", Value(o.zerovalue)},
            {"sales_id", Value(o.salesId)},
            {"advert", Value(o.advert)},
            {"reas_type", Value(o.reason)},
            {"subtotal", Value(platform::Decimal::parseOrThrow("1." + cents))},
            {"tax", Value(platform::Decimal::parseOrThrow("0.10"))},
            {"odr_total", Value(platform::Decimal::parseOrThrow("2." + cents))}};
}

class ZeroValueTest : public WithArchiveYears<OperationsReportTest> {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        for (const ZeroOrder& o : kLive) {
            appendRow(data(), "orders", orderRow(o));
        }
        std::vector<RowFields> y2023;
        for (const ZeroOrder& o : k2023) {
            y2023.push_back(orderRow(o));
        }
        // The archived years get orders but no items. Their comments go into the live custcmts
        // table below, where the Reasons report must find the one for 2301.
        makeArchiveYear(2023, y2023, {});
        makeArchiveYear(2022, {orderRow(k2022[0])}, {});
        // Two comments of 4001, one of each other zero-value order but 4010 and 2201; the
        // back order, the cancelled orders and the standard order have theirs too.
        int64_t number = 0;
        // The numbers run from 1 in list order, so the comments of 4001 are 1 and 6, with other
        // orders' comments between them. The 300 characters of 4005 are there for the cut made in
        // the spreadsheet.
        for (const auto& [ordernum, text] : std::vector<std::pair<int64_t, std::string>>{
                 {4001, "Box crushed"},
                 {4002, "Back order"},
                 {4003, "Cancelled"},
                 {4004, "No code"},
                 {4005, std::string(300, 'x')},
                 {4001, "Second look"},
                 {4006, "Old"},
                 {4007, "Standard"},
                 {4011, "Dented"},
                 {4012, "Misc"},
                 {4013, "Lost"},
                 {4014, "Code 12"},
                 {4015, "Wrong one"},
                 {2301, "Sample"},
                 {2302, "Archived back order"},
                 {2303, "Archived cancelled"},
                 {4010, "Gift"}}) {
            appendRow(data(), "custcmts",
                      {{"custcmtnum", Value(++number)},
                       {"ordernum", Value(ordernum)},
                       {"comments", Value(text)}});
        }
    }
    // Order numbers of the last run in the order handed to the layout, so that comparing them
    // checks the selection and the sort together.
    Numbers reported() {
        Numbers out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(platform::integerOf(row.get("ordernum")));
        }
        return out;
    }
};

// A plain TEST, because the function needs no data set. The codes 0, 10 and -3 lie just outside or
// below the labelled range 1 to 9 and must all give the fallback label.
TEST(ZeroValueReason, TheFixedLabels) {
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {1, "Damage"},          {2, "Quality Concern"},
        {3, "Defective"},       {4, "Short Shipped"},
        {5, "Never Received"},  {6, "Bad Address"},
        {7, "Complimentary Merchandise"}, {8, "Recived Wrong Merchandise"},
        {9, "Other"},           {0, "No Reason Given"},
        {10, "No Reason Given"}, {-3, "No Reason Given"},
    };
    for (const auto& [code, label] : cases) {
        EXPECT_EQ(reports::operations::zeroValueReason(code), label) << code;
    }
}

// --- Zero Value ---------------------------------------------------------------------------

struct ZeroCase {
    // One selection and the orders it must list. An empty list stands for a run that hands nothing
    // to the report service, not for a report without rows.
    const char* name;
    core::ReportRange range;
    std::string salesId;
    std::string advert;
    Numbers orders;  // in order-date order; empty: nothing found
};

TEST_P(ZeroValueTest, TheZeroValueOrdersByCase) {
    const auto mtd = core::ReportRange::MonthToDate;
    // Both text filters match from the start of the field and take special characters literally:
    // "SPR%" finds only 4005, whose key is SPR%1, although "SPR" also finds 4001 and 4002. A
    // cleared key selects the same orders as "ALL".
    const std::vector<ZeroCase> cases = {
        // The zero-value back order is listed with its order; equal dates keep the stored
        // order (4004 before 4010).
        {"MonthToDate", mtd, "", "ALL", {4001, 4002, 4004, 4010, 4005}},
        {"SalesIdPrefix", mtd, "AB", "ALL", {4001, 4002}},
        {"SalesIdLowerCase", mtd, "ab", "ALL", {4001, 4002}},
        {"SalesIdWhole", mtd, "ABC", "ALL", {4001}},
        // An underscore matches itself only, not XAZ.
        {"SalesIdUnderscore", mtd, "X_", "ALL", {4004}},
        {"KeyPrefix", mtd, "", "SPR", {4001, 4002, 4005}},
        {"KeyPercent", mtd, "", "SPR%", {4005}},
        {"KeyCleared", mtd, "", "", {4001, 4002, 4004, 4010, 4005}},
        {"KeyAndSalesId", mtd, "X", "FALL", {4004, 4010}},
        // "All" from 1 January 1980: both archived years, then the live orders, by date.
        {"All", core::ReportRange::All, "", "ALL",
         {2201, 2301, 2302, 4011, 4012, 4013, 4014, 4015, 4006, 4001, 4002, 4004, 4010, 4005}},
        {"LastYear", core::ReportRange::LastYear, "", "ALL", {2301, 2302}},
        {"NothingFound", core::ReportRange::LastYear, "ZZ", "ALL", {}},
    };
    core::Session& s = open();
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so that the defaults can be checked and no filter is carried
        // over.
        ZeroValueScreen screen(s);
        EXPECT_EQ(screen.range(), core::ReportRange::MonthToDate);
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
        EXPECT_EQ(screen.advert(), "ALL");
        EXPECT_TRUE(screen.setSalesId(c.salesId));
        EXPECT_TRUE(screen.setAdvert(c.advert));
        screen.chooseRange(c.range);
        // The session is shared by all cases, so a run is recognised by the count going up by one,
        // not by its absolute value.
        const size_t before = runs();
        screen.preview();
        if (c.orders.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(messages().back(), "No matching records found.");
            continue;
        }
        // This has to stop the test: without a new run, lastRun() would still describe the
        // previous case and the checks below would judge the wrong rows.
        ASSERT_EQ(runs(), before + 1);
        EXPECT_EQ(lastRun().layout, "zerorep");
        EXPECT_EQ(reported(), c.orders);
        // The work area of the selection must be closed after each run, or it would still be open
        // for the next case.
        EXPECT_EQ(s.area("tmpords"), nullptr);
    }
    finish();
}

TEST_P(ZeroValueTest, TheRowsCarryTheOrderAndPrintGoesToTheDefaultPrinter) {
    core::Session& s = open();
    ZeroValueScreen screen(s);
    // The entries are limited in length: four characters are too many for a sales ID and ten for a
    // source key. The refused "ABCD" must not remain as a filter, since the rows below still
    // include both ABC and ABD.
    EXPECT_FALSE(screen.setSalesId("ABCD"));
    EXPECT_FALSE(screen.setAdvert("ABCDEFGHIJ"));
    // The key is stored in capitals. As a prefix, SPRING takes in SPRING24 but not SPR%1, which
    // leaves 4001 and 4002 of the month.
    EXPECT_TRUE(screen.setAdvert("spring"));
    EXPECT_EQ(screen.advert(), "SPRING");
    screen.print();
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDefault);
    EXPECT_EQ(handedRows(lastRun(), {"ordernum", "odr_date", "odr_type", "zerovalue", "sales_id",
                                     "advert", "reas_type", "subtotal", "tax", "odr_total"}),
              (Texts{"4001|03/01/2024|Z|T|ABC|SPRING24|3|1.01|0.1|2.01",
                     "4002|03/02/2024|B|T|ABD|SPRING24|3|1.02|0.1|2.02"}));
    EXPECT_EQ(lastRun().values.at("advert"), Value("SPRING"));
    finish();
}

TEST_P(ZeroValueTest, AnEmptyBeginDateReadsTheArchiveFrom1980AndShowsIt) {
    core::Session& s = open();
    ZeroValueScreen screen(s);
    // Unlike the Returned Items screen, this one accepts a run without a begin date and fills in
    // 01/01/1980 itself.
    EXPECT_TRUE(screen.typeBegdate(""));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    EXPECT_TRUE(screen.setSalesId("QQ"));
    screen.preview();
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    // Order 2201 of the 2022 folder shows that the archive was read from the filled-in date; 2301
    // is missing because its salesperson is ABC and not QQ.
    EXPECT_EQ(reported(), (Numbers{2201, 4011, 4012, 4013, 4014, 4015, 4006, 4005}));
    EXPECT_EQ(lastRun().values.at("begdate"), Value(Date(1980, 1, 1)));
    finish();
}

TEST_P(ZeroValueTest, TheLookupsKeyReplacesTheEntryACancelKeepsIt) {
    core::Session& s = open();
    ZeroValueScreen screen(s);
    std::string answer = "fall ";
    // Stands in for the lookup module, which returns its result through the memory variable
    // `itemvalue`. The lambda holds `answer` by reference, so changing the string changes what the
    // next lookup returns.
    s.modules.add("advtlkup", [&answer](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    screen.lookUpSourceKey();
    // The returned key "fall " has its trailing blank removed and is put in capitals before it
    // replaces the entry.
    EXPECT_EQ(screen.advert(), "FALL");
    // An empty result stands for a cancelled lookup, after which the earlier key must stay in
    // force and still filter the preview to the FALL orders.
    answer.clear();
    screen.lookUpSourceKey();
    EXPECT_EQ(screen.advert(), "FALL");
    screen.preview();
    EXPECT_EQ(reported(), (Numbers{4004, 4010}));
    finish();
}

TEST_P(ZeroValueTest, WithoutTheYearListTheReportComesFromTheLiveOrders) {
    // A data set without the table of archived years and with a single order added. Even with the
    // range "All" the report must show the error once and then list that live order.
    platform::Database& bare = fullDataSet("noyears", {"ordrhist"});
    appendRow(bare, "orders", orderRow(kLive[0]));
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    ZeroValueScreen screen(s);
    screen.chooseRange(core::ReportRange::All);
    screen.preview();
    EXPECT_EQ(messages(), Texts{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(reported(), Numbers{4001});
    finish();
}

TEST_P(ZeroValueTest, TheSpreadsheetRepeatsTheTotalInSelectionOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Zero Value.xlsx";
    ZeroValueScreen screen(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // The sheet does not follow the date sort of the printed report: 4005 of 03/04 comes before
    // 4010 of 03/03, as their numbers do. Amounts lose trailing zeros, so 4010's total of 2.10
    // reads 2.1.
    EXPECT_EQ(sheetRows(file),
              (Texts{"ordernum|odr_date|odr_total|custnum|advert|subtotal|tax|odr_total2",
                     "4001|2024-03-01|2.01|1|SPRING24|1.01|0.1|2.01",
                     "4002|2024-03-02|2.02|1|SPRING24|1.02|0.1|2.02",
                     "4004|2024-03-03|2.04|1|FALL|1.04|0.1|2.04",
                     "4005|2024-03-04|2.05|1|SPR%1|1.05|0.1|2.05",
                     "4010|2024-03-03|2.1|1|FALL|1.1|0.1|2.1"}));
    EXPECT_EQ(s.area("temporary_summary"), nullptr);
    finish();
}

// --- Zero Value Reasons -------------------------------------------------------------------

struct ReasonCase {
    // One range and the rows expected for it. A row stands for a comment and not for an order, so
    // an order can appear more than once.
    const char* name;
    core::ReportRange range;
    Texts rows;  // reason|ordernum|comments in the report's order
};

TEST_P(ZeroValueTest, TheReasonsByCase) {
    const std::vector<ReasonCase> cases = {
        // Two comments of 4001 count twice; 4010 has no comment; the back order, the
        // cancelled order and the standard order are left out.
        {"MonthToDate",
         core::ReportRange::MonthToDate,
         {"Bad Address|4005|" + std::string(300, 'x'), "Complimentary Merchandise|4010|Gift",
          "Defective|4001|Box crushed", "Defective|4001|Second look",
          "No Reason Given|4004|No code"}},
        // Labels in alphabetical order; codes 0 and 12 both give "No Reason Given", between
        // "Never Received" and "Other".
        {"LastMonth",
         core::ReportRange::LastMonth,
         {"Damage|4011|Dented", "Never Received|4013|Lost", "No Reason Given|4006|Old",
          "No Reason Given|4014|Code 12", "Other|4012|Misc",
          "Recived Wrong Merchandise|4015|Wrong one"}},
        // The archived order counts as a live one does, after the live rows of its reason.
        {"LastYear", core::ReportRange::LastYear, {"Complimentary Merchandise|2301|Sample"}},
    };
    core::Session& s = open();
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroValueReasonsScreen screen(s);
        // The value 1 prints the summary only and 2 prints the detail, as the summaryOnly checks
        // below show.
        EXPECT_EQ(screen.detsumm(), 1);
        screen.chooseRange(c.range);
        screen.preview();
        EXPECT_EQ(lastRun().layout, "zreasrep");
        EXPECT_TRUE(lastRun().summaryOnly);
        EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(handedRows(lastRun(), {"reason", "ordernum", "comments"}), c.rows);
    }
    // A screen outside the loop, used for the detailed print and then again for a range without
    // orders.
    ZeroValueReasonsScreen screen(s);
    screen.chooseRange(core::ReportRange::All);
    screen.setDetsumm(2);
    screen.print();
    EXPECT_FALSE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDialog);
    // Index 2 is the first archived row: Bad Address 4005 comes first, then the live 4010 and
    // after it 2301, which share a reason. At least three rows must therefore be present.
    EXPECT_EQ(handedRows(lastRun(), {"reason", "ordernum", "count"})[2],
              "Complimentary Merchandise|2301|1");
    EXPECT_EQ(s.area("tmporder"), nullptr);

    // A year with no folder and no live orders.
    screen.setBegdate(Date(2021, 1, 1));
    screen.setEnddate(Date(2021, 12, 31));
    const size_t before = runs();
    screen.preview();
    EXPECT_EQ(runs(), before);
    EXPECT_EQ(messages().back(), "No matching records found.");
    // The dates set stay, with the range "Custom".
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    EXPECT_EQ(screen.begdate(), Date(2021, 1, 1));
    finish();
}

TEST_P(ZeroValueTest, TheReasonsSpreadsheetInSummaryAndInDetail) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Zero Value Reasons.xlsx";
    ZeroValueReasonsScreen screen(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // The count is of comment rows: Defective shows 2 although 4001 is its only order, because
    // that order has two comments.
    EXPECT_EQ(sheetRows(file), (Texts{"reason|orders", "Bad Address|1",
                                      "Complimentary Merchandise|1", "Defective|2",
                                      "No Reason Given|1"}));

    // The same screen and the same file are used again, so the second read must find the detail in
    // place of the summary. Both answers are queued anew, since the questions come up on each
    // export.
    screen.setDetsumm(2);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // In the order of the selection, the comments cut to 254 characters.
    EXPECT_EQ(sheetRows(file),
              (Texts{"ordernum|odr_date|custnum|sales_id|comments",
                     "4001|2024-03-01|1|ABC|Box crushed", "4001|2024-03-01|1|ABC|Second look",
                     "4004|2024-03-03|1|X_Z|No code",
                     "4005|2024-03-04|1|QQ|" + std::string(254, 'x'),
                     "4010|2024-03-03|1|XAZ|Gift"}));
    finish();
}

TEST_P(ZeroValueTest, TheLayoutsPrintToPdf) {
    ensureGuiApplication();
    core::Session& s = open();
    // The layouts are registered before the preview, which needs them to draw the page.
    reports::operations::registerZeroValueLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "zreasrep.pdf";
    ZeroValueReasonsScreen screen(s);
    // Detail is chosen because the texts sought below include the comments "Box crushed" and
    // "Gift", not just the reasons.
    screen.setDetsumm(2);
    printToPdf(*m_rig, pdf, [&] { screen.preview(); });
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0) << text;
    for (const char* shown : {"Zero Value Summary Report", "by Reason", "Bad Address",
                              "Complimentary Merchandise", "Defective", "Box crushed", "Gift"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    // The reasons must also be printed in alphabetical order, so the first "Bad Address" comes
    // before the first "Defective".
    EXPECT_LT(text.find("Bad Address"), text.find("Defective"));
    finish();
}

TEST_P(ZeroValueTest, ThePanelsModulesOpenBothScreens) {
    core::Session& s = open();
    // Both handlers are set before either module runs, and each is tied to its screen's type, so a
    // module that opened the other screen would not meet its expectation.
    screens().expectForm<ZeroValueScreen>([](ZeroValueScreen& screen) { screen.preview(); });
    screens().expectForm<ZeroValueReasonsScreen>([](ZeroValueReasonsScreen& screen) {
        EXPECT_EQ(screen.range(), core::ReportRange::MonthToDate);
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "zerorep"));
    EXPECT_TRUE(s.modules.run(s, "zreasrep"));
    // The Reasons screen is closed without a run, so the last report is still the one previewed
    // from the Zero Value screen.
    EXPECT_EQ(lastRun().layout, "zerorep");
    finish();
}

// Supplies the engines for the TEST_P cases above; the plain TEST of the labels does not depend on
// it.
QUORVANE_INSTANTIATE_ENGINES(ZeroValueTest);

}  // namespace
}  // namespace quorvane::testing
