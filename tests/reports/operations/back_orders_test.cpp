// Back Orders over the operations fixture plus back orders of its own, live and in two
// archived years: the switches in their order, the sales ID and item prefixes (a '_' only
// matches itself), the archived lines' status rule, a set's expected date from its
// components, the number of orders, the summary mark, the three spreadsheet shapes and the
// layouts.
#include "reports/operations/back_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "reports/operations/order_reports_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::BackOrdersScreen;
using Rows = std::vector<std::string>;

// Stock (expectdate): SKU-A 05/10/2024, SKU-B 04/01/2024, SKU-M 06/02/2024, the set SKU-K
// (SKU-A, SKU-M) its own 01/01/2025; new: A_1 -> SKU-U "Underscore item", no date; KIT2 ->
// SKU-K2, a set of SKU-U, its own 07/01/2024. ZZZ9 has no SKU.
//
// Back orders (number, customer, date, sales ID, marks, total) and lines (item qty price
// total status):
//   2020 1 02/10/24 ABC pending         45.00  A100 1 10 10 ''; B200 2 5 10 A; M300 1 3 3 D;
//                                              KIT1 1 25 25 ''; M300 3 3 9 X
//   2021 2 03/01/24 ABC released        10.00  A100 1 10 10 ''
//   2022 2 03/02/24 XYZ processed        5.00  B200 1 5 5 ''
//   2023 3 03/03/24 XYZ tracking 1Z2023 20.00  A100 2 10 20 ''
//   2024 1 03/03/24 cancelled                  A100 1
//   2025 3 03/04/24 A_C                  7.00  A_1 1 7 7 ''; ZZZ9 1 1 1 ''; KIT2 1 9 9 ''
//   2026 2 03/04/24 A1C                 10.00  A100 1 10 10 ''
//   (fixture) 2008 3 03/01/24 processed, shipped 03/02/24: B200 2 5 ''
// Archived 2023: 1950 1 11/15/23 ABD 18.00: A100 1 10 10 ''; B200 1 5 5 X; M300 1 3 3 A
//                1951 2 11/20/23 XYZ shipped 11/25/23 10.00: A100 1 10 10 ''
// Archived 2022: 1850 3 06/01/22 ZZZ 5.00: B200 1 5 5 ''
class BackOrdersTest : public OrderReportTest {
protected:
    void SetUp() override {
        OrderReportTest::SetUp();
        platform::Database& db = data();
        for (const auto& [sku, date] : std::vector<std::pair<const char*, Date>>{
                 {"SKU-A", Date(2024, 5, 10)},
                 {"SKU-B", Date(2024, 4, 1)},
                 {"SKU-M", Date(2024, 6, 2)},
                 {"SKU-K", Date(2025, 1, 1)}}) {
            setRows("skumast", "sku", Value(sku), {{"expectdate", Value(date)}});
        }
        appendRow(db, "skus",
                  {{"item", Value("A_1")}, {"sku", Value("SKU-U")},
                   {"descrip", Value("Underscore item")}});
        appendRow(db, "skumast", {{"sku", Value("SKU-U")}, {"onhand", num(4)}});
        appendRow(db, "skus", {{"item", Value("KIT2")}, {"sku", Value("SKU-K2")}});
        appendRow(db, "skumast",
                  {{"sku", Value("SKU-K2")}, {"setsku", Value(true)},
                   {"expectdate", Value(Date(2024, 7, 1))}});
        appendRow(db, "bom",
                  {{"parentsku", Value("SKU-K2")}, {"compsku", Value("SKU-U")}, {"qty", num(1)}});

        backOrder(db, 2020, 1, Date(2024, 2, 10), "ABC", "45.00", {{"pending", Value(true)}});
        line(db, 2020, "A100", 1, "10.00", "10.00", "");
        line(db, 2020, "B200", 2, "5.00", "10.00", "A");
        line(db, 2020, "M300", 1, "3.00", "3.00", "D");
        line(db, 2020, "KIT1", 1, "25.00", "25.00", "");
        line(db, 2020, "M300", 3, "3.00", "9.00", "X");
        backOrder(db, 2021, 2, Date(2024, 3, 1), "ABC", "10.00",
                  {{"released", Value(true)}, {"releasdate", Value(Date(2024, 3, 2))}});
        line(db, 2021, "A100", 1, "10.00", "10.00", "");
        backOrder(db, 2022, 2, Date(2024, 3, 2), "XYZ", "5.00", {{"processed", Value(true)}});
        line(db, 2022, "B200", 1, "5.00", "5.00", "");
        backOrder(db, 2023, 3, Date(2024, 3, 3), "XYZ", "20.00", {{"shiptrack", Value("1Z2023")}});
        line(db, 2023, "A100", 2, "10.00", "20.00", "");
        backOrder(db, 2024, 1, Date(2024, 3, 3), "ABC", "10.00", {{"odr_status", Value("D")}});
        line(db, 2024, "A100", 1, "10.00", "10.00", "");
        backOrder(db, 2025, 3, Date(2024, 3, 4), "A_C", "7.00");
        line(db, 2025, "A_1", 1, "7.00", "7.00", "");
        line(db, 2025, "ZZZ9", 1, "1.00", "1.00", "");
        line(db, 2025, "KIT2", 1, "9.00", "9.00", "");
        backOrder(db, 2026, 2, Date(2024, 3, 4), "A1C", "10.00");
        line(db, 2026, "A100", 1, "10.00", "10.00", "");

        platform::Database& y2023 = archiveYear(2023);
        backOrder(y2023, 1950, 1, Date(2023, 11, 15), "ABD", "18.00");
        line(y2023, 1950, "A100", 1, "10.00", "10.00", "");
        line(y2023, 1950, "B200", 1, "5.00", "5.00", "X");
        line(y2023, 1950, "M300", 1, "3.00", "3.00", "A");
        backOrder(y2023, 1951, 2, Date(2023, 11, 20), "XYZ", "10.00",
                  {{"fxshipdate", Value(Date(2023, 11, 25))}});
        line(y2023, 1951, "A100", 1, "10.00", "10.00", "");
        platform::Database& y2022 = archiveYear(2022);
        backOrder(y2022, 1850, 3, Date(2022, 6, 1), "ZZZ", "5.00");
        line(y2022, 1850, "B200", 1, "5.00", "5.00", "");
    }

    void backOrder(platform::Database& db, int64_t ordernum, int64_t custnum, Date ordered,
                   const char* salesId, const char* total, Fields more = {}) {
        more.insert(more.begin(), {{"ordernum", num(ordernum)},
                                   {"custnum", num(custnum)},
                                   {"odr_type", Value("B")},
                                   {"odr_date", Value(ordered)},
                                   {"sales_id", Value(salesId)},
                                   {"odr_total", money(total)},
                                   {"processed", Value(false)}});
        order(db, std::move(more));
    }

    void line(platform::Database& db, int64_t ordernum, const char* item, int64_t quanto,
              const char* price, const char* total, const char* status) {
        appendRow(db, "items",
                  {{"ordernum", num(ordernum)},
                   {"item", Value(item)},
                   {"quanto", num(quanto)},
                   {"it_unlist", money(price)},
                   {"it_total", money(total)},
                   {"it_status", Value(status)}});
    }

    /// The last layout run's rows as the fields named.
    Rows printed(const std::vector<std::string>& fields) {
        const auto& runs = m_rig->reports.requests();
        return runs.empty() ? Rows{} : runLines(runs.back(), fields);
    }
};

const std::vector<std::string> kKey = {"custnum", "ordernum", "item"};

const Rows kDefaultRows = {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200",
                           "1|2020|KIT1", "1|2020|M300", "2|2026|A100", "3|1850|B200",
                           "3|2025|A_1",  "3|2025|KIT2"};

struct CriteriaCase {
    const char* name;
    std::function<void(BackOrdersScreen&)> set;
    Rows rows;  // custnum|ordernum|item in custonum order
    int64_t orders;
};

// The switches, the prefixes and the range over live and archived back orders (archived
// lines only with status blank or 'A'); the opening dates take live orders of any date and
// archived ones from 1980.
TEST_P(BackOrdersTest, CriteriaSelectTheBackOrderLines) {
    const std::vector<CriteriaCase> cases = {
        {"Defaults", [](BackOrdersScreen&) {}, kDefaultRows, 5},
        {"ItemAll", [](BackOrdersScreen& b) { (void)b.setItem("all"); }, kDefaultRows, 5},
        {"Released", [](BackOrdersScreen& b) { b.setInclreleased(true); },
         {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200", "1|2020|KIT1",
          "1|2020|M300", "2|2021|A100", "2|2026|A100", "3|1850|B200", "3|2025|A_1",
          "3|2025|KIT2"},
         6},
        {"Processed", [](BackOrdersScreen& b) { b.setInclprocessed(true); },
         {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200", "1|2020|KIT1",
          "1|2020|M300", "2|2022|B200", "2|2026|A100", "3|1850|B200", "3|2025|A_1",
          "3|2025|KIT2"},
         6},
        {"Shipped", [](BackOrdersScreen& b) { b.setInclshipped(true); },
         {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200", "1|2020|KIT1",
          "1|2020|M300", "2|1951|A100", "2|2026|A100", "3|1850|B200", "3|2023|A100",
          "3|2025|A_1", "3|2025|KIT2"},
         7},
        {"ShippedAndProcessed",
         [](BackOrdersScreen& b) {
             b.setInclshipped(true);
             b.setInclprocessed(true);
         },
         {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200", "1|2020|KIT1",
          "1|2020|M300", "2|1951|A100", "2|2022|B200", "2|2026|A100", "3|1850|B200",
          "3|2008|B200", "3|2023|A100", "3|2025|A_1", "3|2025|KIT2"},
         9},
        {"NoPended", [](BackOrdersScreen& b) { b.setInclpending(false); },
         {"1|1950|A100", "1|1950|M300", "2|2026|A100", "3|1850|B200", "3|2025|A_1",
          "3|2025|KIT2"},
         4},
        {"SalesIdPrefix", [](BackOrdersScreen& b) { (void)b.setSalesId("ab"); },
         {"1|1950|A100", "1|1950|M300", "1|2020|A100", "1|2020|B200", "1|2020|KIT1",
          "1|2020|M300"},
         2},
        {"SalesIdUnderscoreIsLiteral", [](BackOrdersScreen& b) { (void)b.setSalesId("A_"); },
         {"3|2025|A_1", "3|2025|KIT2"}, 1},
        {"ItemPrefix", [](BackOrdersScreen& b) { (void)b.setItem("A"); },
         {"1|1950|A100", "1|2020|A100", "2|2026|A100", "3|2025|A_1"}, 4},
        {"ItemUnderscoreIsLiteral", [](BackOrdersScreen& b) { (void)b.setItem("A_"); },
         {"3|2025|A_1"}, 1},
        {"RangeOfThisYearReadsNoOlderFolder",
         [](BackOrdersScreen& b) {
             b.setBegdate(Date(2024, 2, 1));
             b.setEnddate(Date(2024, 3, 5));
         },
         {"1|2020|A100", "1|2020|B200", "1|2020|KIT1", "1|2020|M300", "2|2026|A100",
          "3|2025|A_1", "3|2025|KIT2"},
         3},
    };
    core::Session& s = open();
    for (const CriteriaCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->reports.clear();
        BackOrdersScreen screen(s);
        EXPECT_EQ(screen.range(), core::ReportRange::All);
        EXPECT_EQ(screen.begdate(), Date());
        c.set(screen);
        screen.preview();
        EXPECT_EQ(printed(kKey), c.rows);
        EXPECT_EQ(screen.orderCount(), c.orders);
        ASSERT_EQ(m_rig->reports.requests().size(), 1U);
        const platform::RecordedReport& run = m_rig->reports.requests()[0];
        EXPECT_EQ(run.layout, "back_order_report_v2");
        EXPECT_EQ(run.values.at("ordercount").integer(), c.orders);
        EXPECT_EQ(run.values.at("enddate").date(), Date(2024, 3, 5));
    }
    finish();
}

// The columns of the rows: prices, stock figures, a set's latest component date (none when
// its components have none), blank sales IDs; "All" leaves the begin date empty.
TEST_P(BackOrdersTest, RowsCarryStockAndExpectedDates) {
    core::Session& s = open();
    BackOrdersScreen screen(s);
    screen.chooseRange(core::ReportRange::Today);
    screen.chooseRange(core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date());
    screen.preview();
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(printed({"ordernum", "item", "quanto", "it_unlist", "itemtotal", "odr_total",
                       "lastname", "desc", "onhand", "expectdate", "sales_id", "summdet"}),
              (Rows{"1950|A100|1|10.00|10.00|18.00|Adams||0|05/10/2024||",
                    "1950|M300|1|3.00|3.00|18.00|Adams||0|06/02/2024||",
                    "2020|A100|1|10.00|10.00|45.00|Adams||0|05/10/2024||",
                    "2020|B200|2|5.00|10.00|45.00|Adams||0|04/01/2024||",
                    "2020|KIT1|1|25.00|25.00|45.00|Adams||0|06/02/2024||",
                    "2020|M300|3|3.00|9.00|45.00|Adams||0|06/02/2024||",
                    "2026|A100|1|10.00|10.00|10.00|Baker||0|05/10/2024||",
                    "1850|B200|1|5.00|5.00|5.00|Cole||0|04/01/2024||",
                    "2025|A_1|1|7.00|7.00|7.00|Cole|Underscore item|4|||",
                    "2025|KIT2|1|9.00|9.00|7.00|Cole||0|||"}));
    finish();
}

// Sorted by item: the item layout over the rows in item order; the summary marks every row.
TEST_P(BackOrdersTest, ByItemAndSummary) {
    core::Session& s = open();
    BackOrdersScreen screen(s);
    (void)screen.setSalesId("AB");
    screen.setByItem(true);
    screen.setDetsumm(2);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& run = m_rig->reports.requests()[0];
    EXPECT_EQ(run.layout, "back_order_by_item_v2");
    EXPECT_TRUE(run.summaryOnly);
    EXPECT_EQ(run.output, platform::ReportRequest::Output::PrintDialog);
    Rows items;
    for (const std::string& row : runLines(run, {"item", "summdet"})) {
        items.push_back(row);
    }
    EXPECT_EQ(items, (Rows{"A100|SUMMARY", "A100|SUMMARY", "B200|SUMMARY", "KIT1|SUMMARY",
                           "M300|SUMMARY", "M300|SUMMARY"}));
    // Nothing found: the report's text, no layout.
    m_rig->reports.clear();
    (void)screen.setItem("QQ");
    screen.preview();
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// The three spreadsheet shapes: every line; by customer one row per order date, each order
// once; by item one row per date and item.
TEST_P(BackOrdersTest, SpreadsheetShapes) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(s, true);
    const std::filesystem::path folder(s.dataSet.tempdir);
    BackOrdersScreen screen(s);
    (void)screen.setSalesId("A_");
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile((folder / "detail.xlsx").string(), "Export to:");
    screen.preview();
    EXPECT_EQ(workbookRows(folder / "detail.xlsx"),
              (Rows{"odr_date|ordernum|lastname|firstname|phone|odr_total|item|desc|quanto|"
                    "it_unlist|itemtotal|expectdate|releasdate|fxshipdate|sales_id",
                    "03/04/2024|2025|Cole|||7|A_1|Underscore item|1|7|7||||",
                    "03/04/2024|2025|Cole|||7|KIT2||1|9|9||||"}));

    (void)screen.setSalesId("");
    screen.setDetsumm(2);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile((folder / "bycust.xlsx").string(), "Export to:");
    screen.preview();
    EXPECT_EQ(workbookRows(folder / "bycust.xlsx"),
              (Rows{"date|orders|total", "06/01/2022|1|5", "11/15/2023|1|18", "02/10/2024|1|45",
                    "03/04/2024|2|17"}));

    (void)screen.setSalesId("AB");
    screen.setByItem(true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile((folder / "byitem.xlsx").string(), "Export to:");
    screen.preview();
    EXPECT_EQ(workbookRows(folder / "byitem.xlsx"),
              (Rows{"date|item|quantity|total", "11/15/2023|A100|1|10", "11/15/2023|M300|1|3",
                    "02/10/2024|A100|1|10", "02/10/2024|B200|2|10", "02/10/2024|KIT1|1|25",
                    "02/10/2024|M300|3|9"}));
    // Copy2XLS tells how many rows it wrote.
    EXPECT_EQ(messages(), (Rows{"2 records copied to " + (folder / "detail.xlsx").string(),
                                "4 records copied to " + (folder / "bycust.xlsx").string(),
                                "6 records copied to " + (folder / "byitem.xlsx").string()}));
    finish();
}

TEST_P(BackOrdersTest, WithoutOrdrhistTheLiveLinesAreReported) {
    dropOrdrhist();
    core::Session& s = open();
    BackOrdersScreen screen(s);
    screen.preview();
    EXPECT_EQ(messages(), Rows{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(printed(kKey), (Rows{"1|2020|A100", "1|2020|B200", "1|2020|KIT1", "1|2020|M300",
                                   "2|2026|A100", "3|2025|A_1", "3|2025|KIT2"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BackOrdersTest);

}  // namespace
}  // namespace quorvane::testing
