// Order Details By Date: the four options over live and archived orders, the order of the
// rows across the turn of a year, the quantities without removed or unavailable lines, the
// text criteria, the dates of an empty end, the layouts and the spreadsheet copy.
#include "reports/operations/order_details.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "reports/operations/operations_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::OrderDetailsScreen;
using Texts = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

// An order with the fields that this report tests beyond those of the shared fixture: the sales ID
// and the date sent to the point of sale.
struct DetailOrder {
    int64_t ordernum;
    const char* type;
    const char* status;
    int64_t custnum;
    const char* advert;
    const char* salesId;
    Date date;
    Date shipped;
    const char* track;
    bool processed;
    Date senttopos;
};

// An item line without a price, as the tests look at quantities. Status "D" marks a removed line
// and "N" an unavailable one; neither counts in an order's total quantity.
struct DetailLine {
    int64_t ordernum;
    const char* item;
    int64_t quanto;
    const char* status;
};

// The empty date. It is defined above the order tables because they copy it during their own
// initialisation.
const Date kNone{};

// The turn of 2023 into 2024 (today is 03/05/2024), besides the shared fixture's orders of
// 2024, which lie after 01/05/2024.
const std::vector<DetailOrder> kLive = {
    {4001, "S", "A", 4, "AB1", "JO", Date(2023, 12, 28), Date(2023, 12, 29), "1ZA", true,
     Date(2024, 1, 2)},
    // A ship date without tracking: not shipped for this report.
    {4002, "S", "A", 4, "AB%", "JOX", Date(2024, 1, 3), Date(2024, 1, 4), "", false, kNone},
    {4003, "B", "A", 1, "XY", "", Date(2024, 1, 3), kNone, "", true, kNone},
    {4004, "R", "A", 2, "AB1", "", Date(2024, 1, 2), kNone, "", true, kNone},
    {4005, "S", "D", 2, "AB1", "", Date(2023, 12, 30), kNone, "", true, kNone},
    {4006, "E", "A", 2, "AB1", "", Date(2023, 12, 31), kNone, "", true, kNone},
    {4010, "S", "E", 2, "AB1", "", Date(2023, 12, 31), kNone, "", true, kNone},
    // No such customer.
    {4007, "S", "A", 99, "AB1", "", Date(2023, 12, 31), kNone, "", true, kNone},
    {4008, "S", "A", 3, "ABC", "KL", Date(2023, 12, 27), Date(2024, 1, 5), "1ZB", true, kNone},
    // No order date.
    {4009, "S", "A", 4, "ZZ", "", kNone, kNone, "", true, kNone},
};
// Order 4001 totals 2, since its lines of 3 ("D") and 1 ("N") are left out. Order 4003 has nothing
// but a removed line, yet it must still be reported, with quantity 0.
const std::vector<DetailLine> kLiveLines = {
    {4001, "A100", 2, "A"}, {4001, "B200", 3, "D"}, {4001, "M300", 1, "N"},
    {4002, "B200", 5, ""},  {4003, "A100", 1, "D"}, {4008, "A100", 4, "A"},
    {4009, "A100", 1, ""},
    // Live lines numbered like archived 2391 never count for it.
    {2391, "A100", 50, ""},
};
// 2023 archived: an order of 29 December sent to the point of sale in 2024.
const std::vector<DetailOrder> k2023 = {
    {2391, "S", "A", 1, "AB2", "", Date(2023, 12, 29), Date(2023, 12, 30), "1ZC", true,
     Date(2024, 1, 4)},
};
// Order 2391 totals 7. Counting the "N" line would give 8, and adding the live line of the same
// number would give 57.
const std::vector<DetailLine> k2023Lines = {{2391, "A100", 7, ""}, {2391, "B200", 1, "N"}};
// 2022 archived: an order of June 2022 sent to the point of sale in January 2024.
const std::vector<DetailOrder> k2022 = {
    {2291, "S", "A", 2, "QQ", "", Date(2022, 6, 1), Date(2022, 6, 2), "1ZD", true,
     Date(2024, 1, 2)},
};
// Order 2291 totals 2. It is old by its order date, so it tests whether a report looks beyond the
// years of the chosen range.
const std::vector<DetailLine> k2022Lines = {{2291, "B200", 2, ""}};

// Serves live and archived tables alike. The total is made from the last two digits of the order
// number, so it can be recognised in the output: 4001 % 100 is 1, giving 1.50, and 4008 gives
// 8.50.
Fields orderFields(const DetailOrder& o) {
    return {{"ordernum", Value(o.ordernum)},
            {"custnum", Value(o.custnum)},
            {"odr_type", Value(o.type)},
            {"odr_status", Value(o.status)},
            {"advert", Value(o.advert)},
            {"sales_id", Value(o.salesId)},
            {"odr_date", Value(o.date)},
            {"fxshipdate", Value(o.shipped)},
            {"shiptrack", Value(o.track)},
            {"processed", Value(o.processed)},
            {"senttopos", Value(o.senttopos)},
            {"odr_total",
             Value(platform::Decimal::parseOrThrow(std::to_string(o.ordernum % 100) + ".50"))}};
}

Fields lineFields(const DetailLine& l) {
    return {{"ordernum", Value(l.ordernum)},
            {"item", Value(l.item)},
            {"quanto", Value(l.quanto)},
            {"it_status", Value(l.status)}};
}

// Adds orders around the turn of a year, live and archived, to the shared data. Tests narrow the
// range with yearTurn(), run the screen and read back the recorded report through lastRun() and
// reported().
class OrderDetailsTest : public OperationsReportTest {
protected:
    // The shared rows come first, then a fourth customer, the live orders and two archived years.
    // Customer 99, named by order 4007, is deliberately not added.
    void SetUp() override {
        OperationsReportTest::SetUp();
        // This customer has a first name and a phone number, which the shared customers lack, so
        // the tests can tell filled columns from empty ones.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{4})},
                   {"firstname", Value("Dana")},
                   {"lastname", Value("Evans")},
                   {"phone", Value("555-0104")}});
        for (const DetailOrder& o : kLive) {
            appendRow(data(), "orders", orderFields(o));
        }
        for (const DetailLine& l : kLiveLines) {
            appendRow(data(), "items", lineFields(l));
        }
        // Registers each archived year in the live data set, with a directory named after it: 2022
        // goes with "2022".
        for (int year : {2022, 2023}) {
            appendRow(data(), "ordrhist",
                      {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
        }
        // The first entry spells out std::tuple so that the element type of the list can be
        // deduced; the second is converted to it. The pointers avoid copying the tables.
        for (auto [year, orders, lines] :
             {std::tuple{2023, &k2023, &k2023Lines}, {2022, &k2022, &k2022Lines}}) {
            platform::Database& folder = *store().yearFolder("maindata", year);
            // The tables have to exist in the year's folder before rows are appended. They use the
            // same registered definitions as the live ones, so the same field helpers fit.
            folder.createTable(store().registry().get("orders"));
            folder.createTable(store().registry().get("items"));
            for (const DetailOrder& o : *orders) {
                appendRow(folder, "orders", orderFields(o));
            }
            for (const DetailLine& l : *lines) {
                appendRow(folder, "items", lineFields(l));
            }
        }
    }

    /// The screen on the range 12/27/2023 - 01/05/2024.
    void yearTurn(OrderDetailsScreen& screen) {
        // Both ends of the range count: order 4008 was placed on 12/27/2023 and shipped on
        // 01/05/2024, and it appears in the runs by order date as well as by ship date.
        screen.setBegdate(Date(2023, 12, 27));
        screen.setEnddate(Date(2024, 1, 5));
    }

    // Needs at least one recorded report, since back() on an empty list is undefined. Check the
    // number of requests first where a run may find nothing.
    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    /// The rows the layout read, as "ordernum|totalqty".
    Texts reported() {
        // Turning the rows into text lets one comparison cover which orders were read, their
        // sequence and their quantities.
        Texts out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
                          std::to_string(platform::integerOf(row.get("totalqty"))));
        }
        return out;
    }
};

// One run of the screen and what it must give. Empty `rows` means that no report is expected, and
// the layout, date text and count are then not compared. `client` goes into the session's version
// code.
struct OptionCase {
    const char* name;
    std::string_view option;
    int client;
    const char* advert;
    const char* salesId;
    Texts rows;
    const char* layout;
    const char* datesused;
    int64_t counted;
};

// Runs one preview per case in a session of its own, then compares the rows, the layout and the
// values passed to it. The count leaves out back orders: the first case has five rows but counts
// 4, because 4003 is of type "B".
TEST_P(OrderDetailsTest, TheOptionsAndCriteriaOverLiveAndArchivedOrders) {
    using namespace reports::operations;
    // The first case also shows what is dropped: 4004 and 4006 by type, 4005 and 4010 by status,
    // 4007 for want of a customer and 4009 for want of a date. Order 4002 is not processed, so it
    // is missing from the sent-to-POS run of client 0. By ship date the rows sort as real dates,
    // so 01/05/2024 comes last; as text it would come first. As a wildcard, "J_" would match the
    // sales ID "JO", so an empty result proves a literal comparison.
    const std::vector<OptionCase> cases = {
        // Month/day/year text: 3 January before 27, 28 and 29 December; 4003's lines are all
        // removed; archived 2391 sums its own year's lines (7; its 'N' line and the live line
        // numbered like it do not count).
        {"all orders", kAllOrders, 0, "ALL", "",
         Texts{"4002|5", "4003|0", "4008|4", "4001|2", "2391|7"}, "opnodrrp",
         "Report based on Order Date", 4},
        {"blank key", kAllOrders, 0, "", "",
         Texts{"4002|5", "4003|0", "4008|4", "4001|2", "2391|7"}, "opnodrrp",
         "Report based on Order Date", 4},
        {"sent to POS, other client: processed by order date", kAllSentToPos, 0, "ALL", "",
         Texts{"4003|0", "4008|4", "4001|2", "2391|7"}, "opnodrrp", "Report based on Order Date",
         3},
        // Client 1 tests the date sent and reads every year: 2022's order reached the point
        // of sale in January 2024.
        {"sent to POS, client 1", kAllSentToPos, 1, "ALL", "",
         Texts{"2291|2", "4001|2", "2391|7"}, "opnodrrp", "Report based on Order Date", 3},
        // By the ship date itself; 4002 has a ship date but no tracking number.
        {"shipped", kAllShipped, 0, "ALL", "", Texts{"4001|2", "2391|7", "4008|4"},
         "opnodrrp_shipdate", "Report based on Date Shipped", 3},
        {"not shipped", kAllNotShipped, 0, "ALL", "", Texts{"4002|5", "4003|0"}, "opnodrrp",
         "Report based on Order Date", 1},
        {"key prefix AB", kAllOrders, 0, "AB", "", Texts{"4002|5", "4008|4", "4001|2", "2391|7"},
         "opnodrrp", "Report based on Order Date", 4},
        {"key AB% matches literally", kAllOrders, 0, "AB%", "", Texts{"4002|5"}, "opnodrrp",
         "Report based on Order Date", 1},
        {"sales ID prefix JO", kAllOrders, 0, "ALL", "JO", Texts{"4002|5", "4001|2"}, "opnodrrp",
         "Report based on Order Date", 2},
        {"sales ID J_ matches literally", kAllOrders, 0, "ALL", "J_", Texts{}, "", "", 0},
    };
    for (const OptionCase& c : cases) {
        // Names the case in every failure below, since the checks are shared by the whole table.
        SCOPED_TRACE(c.name);
        core::Session& s = open();
        // Set before the preview, because client 1 selects sent-to-POS orders by the date sent,
        // while the other client uses processed orders by order date.
        s.startup.versioncode = c.client;
        OrderDetailsScreen screen(s);
        yearTurn(screen);
        // The setters return false for a value they refuse. Stopping here keeps a refused
        // criterion from being tested as if it had been applied.
        ASSERT_TRUE(screen.setIncludeorders(c.option));
        ASSERT_TRUE(screen.setAdvert(c.advert));
        ASSERT_TRUE(screen.setSalesId(c.salesId));
        // The recorder keeps the requests of earlier cases, so a run is judged by how far the
        // number grows.
        const size_t before = m_rig->reports.requests().size();
        screen.preview();
        if (c.rows.empty()) {
            EXPECT_EQ(m_rig->reports.requests().size(), before);
            EXPECT_EQ(messages(), Texts{"No matching data found."});
            // Ends this case's session before the next one is opened, just as the end of the loop
            // body does.
            finish();
            continue;
        }
        ASSERT_EQ(m_rig->reports.requests().size(), before + 1);
        EXPECT_EQ(reported(), c.rows);
        EXPECT_EQ(lastRun().layout, c.layout);
        EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(lastRun().values.at("datesused"), Value(c.datesused));
        EXPECT_EQ(lastRun().values.at("ordercount"), Value(c.counted));
        EXPECT_EQ(screen.datesused(), c.datesused);
        // The work area that the report reads from must be closed again when the preview returns.
        EXPECT_EQ(s.area("tmpodrs"), nullptr);
        finish();
    }
}

TEST_P(OrderDetailsTest, OpensOnTodayAndTheRowCarriesTheCustomer) {
    core::Session& s = open();
    OrderDetailsScreen screen(s);
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.advert(), "ALL");
    EXPECT_EQ(screen.includeorders(), "All Orders");
    // "Some Orders" is not one of the options, so the setter refuses it and the screen stays on
    // all orders for the run below.
    EXPECT_FALSE(screen.setIncludeorders("Some Orders"));
    EXPECT_FALSE(screen.setSalesId("ABCD"));
    EXPECT_TRUE(screen.setAdvert("ab"));
    EXPECT_EQ(screen.advert(), "AB");
    screen.chooseRange(core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    // Cuts the range off before the shared orders of 2024, the earliest of which is dated
    // 01/09/2024.
    screen.setEnddate(Date(2024, 1, 5));
    screen.print();
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDialog);
    const platform::Record& first = lastRun().records.front();
    // Key "AB" leaves out the 2022 order, whose key is "QQ". Of the rest, 4002 comes first because
    // the text "01/03/2024" sorts before the December dates.
    EXPECT_EQ(platform::integerOf(first.get("ordernum")), 4002);
    // Trailing blanks are cut before comparing, as a character field may come back padded to its
    // width.
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("firstname"))), "Dana");
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("lastname"))), "Evans");
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("phone"))), "555-0104");
    EXPECT_EQ(platform::integerOf(first.get("custnum")), 4);
    // The ship date is carried into the row although the order has no tracking number and so
    // counts as not shipped.
    EXPECT_EQ(first.get("fxshipdate"), Value(Date(2024, 1, 4)));
    finish();
}

TEST_P(OrderDetailsTest, AnEmptyEndTakesLiveOrdersWithoutADateThenArchivedOnesToToday) {
    core::Session& s = open();
    OrderDetailsScreen screen(s);
    screen.setBegdate(Date(2023, 12, 27));
    // Passes the text of a blank date box, separators included, which must be accepted as an empty
    // date.
    ASSERT_TRUE(screen.typeEnddate("  /  /    "));
    screen.preview();
    // Live: only 4009, which has no order date; archived 2023 from 12/27/2023 to today.
    EXPECT_EQ(reported(), (Texts{"4009|1", "2391|7"}));
    EXPECT_EQ(screen.begdate(), Date(2023, 12, 27));
    // The run itself filled in the empty end with today, and the screen keeps that date
    // afterwards.
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    finish();
}

TEST_P(OrderDetailsTest, TheSpreadsheetCopyHasItsThirteenColumns) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    OrderDetailsScreen screen(s);
    screen.setExporttoexcel(true);
    yearTurn(screen);
    ASSERT_TRUE(screen.setIncludeorders(reports::operations::kAllShipped));
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Order Details.xlsx";
    // The answers are lined up before the preview, which asks for them while it runs: first the
    // question, then the file name.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    const Texts rows = sheetRows(file);
    // One heading row and three shipped orders. ASSERT protects the indexing below, up to rows[3].
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0],
              "custnum|firstname|lastname|ordernum|odr_date|odr_type|phone|odr_total|advert|"
              "fxshipdate|shiptrack|psprtdate|rpordernum");
    // The rows follow the ship date, so 4001 of 12/29/2023 leads. Its total of 1.50 reads back as
    // 1.5, and "-" stands for an empty cell, here the slip's print date.
    EXPECT_EQ(rows[1], "4|Dana|Evans|4001|2023-12-28|S|555-0104|1.5|AB1|2023-12-29|1ZA|-|0");
    // Customer 3 has neither a first name nor a phone number in the shared data, hence the two
    // extra dashes.
    EXPECT_EQ(rows[3], "3|-|Cole|4008|2023-12-27|S|-|8.5|ABC|2024-01-05|1ZB|-|0");
    finish();
}

TEST_P(OrderDetailsTest, TheLayoutPrintsToPdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    // This fixture does not derive from the Qt test application, so the GUI application that the
    // PDF drawing needs is created here, before anything is printed.
    ensureGuiApplication();
    core::Session& s = open();
    // The layouts have to be known to the session before the preview asks for one by name.
    reports::operations::registerOrderDetailsLayouts(s.context().reportLayouts());
    OrderDetailsScreen screen(s);
    yearTurn(screen);
    TempDir folder;
    const std::filesystem::path pdf = folder.path() / "details.pdf";
    printToPdf(*m_rig, pdf, [&] { screen.preview(); });
    int status = 0;
    const std::string text = pdfText(pdf, status);
    // Stops at a failed text extraction, which would otherwise show up as a series of missing
    // phrases.
    ASSERT_EQ(status, 0);
    EXPECT_NE(text.find("Order Details By Date Report"), std::string::npos) << text;
    EXPECT_NE(text.find("12/27/2023 - 01/05/2024"), std::string::npos) << text;
    EXPECT_NE(text.find("Report based on Order Date"), std::string::npos) << text;
    // The printed count is 4 for five rows, as the back order 4003 is listed but not counted.
    EXPECT_NE(text.find("Orders (not counting back orders): 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Dana Evans"), std::string::npos) << text;
    finish();
}

// Creates the runs of this suite over the store engines, so live and archived reading is tested on
// each of them.
QUORVANE_INSTANTIATE_ENGINES(OrderDetailsTest);

}  // namespace
}  // namespace quorvane::testing
