/*
 * Checks how a pair of work tables, one of property rows and one of data rows, is read into a
 * ChartSpec. The tests start from the rows of a valid bar chart, change a few of them, store them
 * through the fixture's helpers and read them back with readChart or its throwing form. The
 * malformed cases spoil that same valid pair and compare the exact error message. The last tests
 * pin the field names and widths of the two table definitions.
 */
#include "platform/report/chart_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/work_table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

// One properties row before it is stored. In these tests chartno 0 marks a row for the whole page,
// and dataset 0 a row that belongs to no single data set.
struct PropertyRow {
    int chartno;
    int dataset;
    std::string chartprop;
    std::string value;
};

// One data row with values for the first data set only. The amount is text, as in the table, so a
// case can also store something that is not a number.
struct DataRow {
    int chartno;
    std::string label;
    std::string amount;
    std::string color;
};

// The rows a report screen writes for its graph.
std::vector<PropertyRow> barProperties() {
    // The tests change these rows by index: 0 is the style, 1 the colour of data set 1 and 2 the
    // data set count. Keep those three in place and add new rows at the end. The repeated TopTitle
    // and PrintPageText rows are expected back in the order they have here.
    return {
        {1, 0, "ChartStyle", "VertBar;1"},
        {1, 1, "DataSetColor", "Teal"},
        {1, 0, "DataSetCount", "1"},
        {1, 0, "TopTitle", "Acme Mail Order"},
        {1, 0, "TopTitle", "Daily Sales (MOP) Report"},
        {1, 0, "TopTitle", "From 01/01/2024 To 01/31/2024"},
        {1, 0, "LeftAxisTitle", "Sales (in $)"},
        {1, 0, "BottomAxisTitle", "Payment Method"},
        {0, 0, "No3dCheckBox", ""},
        {0, 0, "PrintSetup", ""},
        {0, 0, "PrintPageText", "Acme Mail Order;200;200;Arial;12;B"},
        {0, 0, "PrintPageText", "Daily Sales (MOP) Report;200;300;Arial;12;B"},
        {0, 0, "PrintPageText", "From 01/01/2024 To 01/31/2024;200;400;Arial;12;B"},
    };
}

std::vector<DataRow> barData() {
    // The negative amount is valid for bars, but the pie case among the malformed ones relies on
    // it being refused. Error messages name these rows by their position, so the order matters
    // too.
    return {{1, "Cash", "125.50", ""}, {1, "Visa", "1200.00", ""}, {1, "Check", "-4.25", ""}};
}

class ChartDataTest : public testing::StoreTest {
protected:
    // Builds the table from chartPropertiesTableDef, the definition that the reader's contract
    // rests on, and appends the rows in the given order.
    std::unique_ptr<WorkTable> propertiesTable(const std::vector<PropertyRow>& rows) {
        auto table = WorkTable::create(
            store().work(),
            std::make_shared<const TableSchema>(chartPropertiesTableDef("MOP_Properties")));
        for (const PropertyRow& row : rows) {
            Record r(table->schema());
            r.set("chartno", Value(row.chartno));
            r.set("dataset", Value(row.dataset));
            r.set("chartprop", Value(row.chartprop));
            r.set("value", Value(row.value));
            table->append(r);
        }
        return table;
    }

    // Fills only the fields of data set 1 and leaves those of the other sets empty. A test that
    // needs more sets appends its own record.
    std::unique_ptr<WorkTable> dataTable(const std::vector<DataRow>& rows) {
        auto table = WorkTable::create(
            store().work(), std::make_shared<const TableSchema>(chartDataTableDef("MOP_Data")));
        for (const DataRow& row : rows) {
            Record r(table->schema());
            r.set("chartno", Value(row.chartno));
            r.set("x_value", Value(row.label));
            r.set("set1_value", Value(row.amount));
            r.set("color1", Value(row.color));
            table->append(r);
        }
        return table;
    }
};

TEST_P(ChartDataTest, ReadsTheBarGraphOfAReportScreen) {
    auto properties = propertiesTable(barProperties());
    auto data = dataTable(barData());
    ChartSpec chart;
    std::string error;
    ASSERT_TRUE(readChart(*properties, *data, chart, error)) << error;

    EXPECT_EQ(chart.kind, ChartKind::Bar);
    EXPECT_EQ(chart.titles, (std::vector<std::string>{"Acme Mail Order", "Daily Sales (MOP) Report",
                                                      "From 01/01/2024 To 01/31/2024"}));
    EXPECT_EQ(chart.leftAxisTitle, "Sales (in $)");
    EXPECT_EQ(chart.bottomAxisTitle, "Payment Method");
    EXPECT_EQ(chart.categories, (std::vector<std::string>{"Cash", "Visa", "Check"}));
    ASSERT_EQ(chart.series.size(), 1u);
    // The colour of the whole set comes from its DataSetColor row. The color1 texts of the data
    // rows go to the list colors instead, as the pie test shows.
    EXPECT_EQ(chart.series[0].color, "Teal");
    EXPECT_EQ(chart.series[0].title, "");
    // The amounts are compared as decimals, so the text "1200.00" equals Decimal(1200) whatever
    // its trailing zeros.
    EXPECT_EQ(chart.series[0].values,
              (std::vector<Decimal>{Decimal::parseOrThrow("125.50"), Decimal(1200),
                                    Decimal::parseOrThrow("-4.25")}));
    // Both rows have an empty value, so the presence of the row is enough to turn its flag on.
    EXPECT_TRUE(chart.printSetup);
    EXPECT_TRUE(chart.no3dCheckBox);
    ASSERT_EQ(chart.pageTexts.size(), 3u);
    // The stored text "Daily Sales (MOP) Report;200;300;Arial;12;B" splits into the text, x 200, y
    // 300, the font, size 12 and the style, where B sets the first style flag.
    EXPECT_EQ(chart.pageTexts[1],
              (ChartPageText{"Daily Sales (MOP) Report", 200, 300, "Arial", 12, true}));
}

TEST_P(ChartDataTest, ReadsAPieWithTheColoursOfItsSlices) {
    auto rows = barProperties();
    // The style is given without a second part, unlike "VertBar;1", and must still be understood.
    rows[0].value = "Pie";
    // Replaces the only DataSetColor row, so the series has no colour of its own and the slice
    // colours can come only from the data rows.
    rows[1] = {1, 1, "DataSetTitle", ""};
    auto properties = propertiesTable(rows);
    auto data = dataTable({{1, "Cash", "25.00", "Red"}, {1, "Visa", "75.00", "Navy"}});
    const ChartSpec chart = readChartOrThrow(*properties, *data);

    EXPECT_EQ(chart.kind, ChartKind::Pie);
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].color, "");
    EXPECT_EQ(chart.series[0].colors, (std::vector<std::string>{"Red", "Navy"}));
    EXPECT_EQ(chart.series[0].values, (std::vector<Decimal>{Decimal(25), Decimal(75)}));
}

TEST_P(ChartDataTest, TakesOnlyTheRowsOfItsChartAndThePageRows) {
    auto rows = barProperties();
    // Were the rows not filtered by chart number, the second ChartStyle row would be refused as a
    // duplicate and this title would become a fourth one.
    rows.push_back({2, 0, "TopTitle", "Another chart"});
    rows.push_back({2, 0, "ChartStyle", "Pie"});
    rows.push_back({2, 0, "DataSetCount", "1"});
    auto properties = propertiesTable(rows);
    auto data = dataTable({{1, "Cash", "1", ""}, {2, "Visa", "2", ""}, {1, "Check", "3", ""}});
    const ChartSpec chart = readChartOrThrow(*properties, *data);

    EXPECT_EQ(chart.kind, ChartKind::Bar);
    EXPECT_EQ(chart.titles.size(), 3u);
    // The page texts are stored under chart 0, yet they are read along with the rows of chart 1.
    EXPECT_EQ(chart.pageTexts.size(), 3u);
    EXPECT_EQ(chart.categories, (std::vector<std::string>{"Cash", "Check"}));

    // The third argument selects the chart; the calls without it read chart 1.
    const ChartSpec second = readChartOrThrow(*properties, *data, 2);
    EXPECT_EQ(second.kind, ChartKind::Pie);
    EXPECT_EQ(second.categories, (std::vector<std::string>{"Visa"}));
}

TEST_P(ChartDataTest, PageTextKeepsSemicolonsOfItsText) {
    auto rows = barProperties();
    // The settings have to be split off from the right: the last five semicolons mark off 150,
    // 250, Courier New, 10 and BI, and what remains is "Smith; Sons". Splitting from the left
    // would take "Sons" for the x position.
    rows.push_back({0, 0, "PrintPageText", "Smith; Sons;150;250;Courier New;10;BI"});
    auto properties = propertiesTable(rows);
    auto data = dataTable(barData());
    const ChartSpec chart = readChartOrThrow(*properties, *data);

    ASSERT_EQ(chart.pageTexts.size(), 4u);
    // The style BI sets the first two flags, and the third stays false.
    EXPECT_EQ(chart.pageTexts[3],
              (ChartPageText{"Smith; Sons", 150, 250, "Courier New", 10, true, true, false}));
}

TEST_P(ChartDataTest, ReadsEveryDataSetUpToTheTenth) {
    auto rows = barProperties();
    rows[2].value = "10";
    rows.push_back({1, 10, "DataSetTitle", "Tenth"});
    auto properties = propertiesTable(rows);
    // Starts with no rows, because dataTable() can fill only the first data set and this row needs
    // all ten.
    auto data = dataTable({});
    Record r(data->schema());
    r.set("chartno", Value(1));
    r.set("x_value", Value("Jan"));
    // Data set n gets the amount n * 10, so a value read from the wrong field shows up as a wrong
    // number.
    for (int n = 1; n <= kMaxChartDataSets; ++n) {
        r.set(chartValueField(n), Value(std::to_string(n * 10)));
    }
    r.set("color10", Value("Black"));
    data->append(r);
    const ChartSpec chart = readChartOrThrow(*properties, *data);

    ASSERT_EQ(chart.series.size(), 10u);
    EXPECT_EQ(chart.series[0].values, (std::vector<Decimal>{Decimal(10)}));
    // Data sets count from 1 and series from 0, so set 10 sits at index 9 with the amount 10 * 10
    // = 100.
    EXPECT_EQ(chart.series[9].values, (std::vector<Decimal>{Decimal(100)}));
    EXPECT_EQ(chart.series[9].title, "Tenth");
    EXPECT_EQ(chart.series[9].colors, (std::vector<std::string>{"Black"}));
    EXPECT_EQ(chart.series[0].color, "Teal");
}

TEST_P(ChartDataTest, LeavesBothTablesWhereTheyStood) {
    auto properties = propertiesTable(barProperties());
    auto data = dataTable(barData());
    // Moves both tables off their first row, since the reader has to walk through them and then
    // put each one back where it stood.
    ASSERT_TRUE(properties->go(3));
    ASSERT_TRUE(data->go(2));
    ChartSpec chart;
    std::string error;
    ASSERT_TRUE(readChart(*properties, *data, chart, error)) << error;
    EXPECT_EQ(properties->recno(), 3);
    EXPECT_EQ(data->recno(), 2);
}

// A malformed pair: the rows as a report screen writes them, with one thing wrong.
struct MalformedCase {
    const char* name;
    // Edits both row lists in place before any table is built. It is a plain function pointer, so
    // the lambdas given for it cannot capture anything.
    void (*spoil)(std::vector<PropertyRow>& properties, std::vector<DataRow>& data);
    const char* error;
};

// The expected messages quote the offending text and count data rows from 1, so a change to d[1]
// is reported as row 2.
const MalformedCase kMalformedCases[] = {
    {"NoChartStyle", [](auto& p, auto&) { p.erase(p.begin()); },
     "The chart properties have no ChartStyle row."},
    {"UnknownStyle", [](auto& p, auto&) { p[0].value = "Spline;2"; },
     "Unknown chart style \"Spline;2\"."},
    {"TwoStyles",
     [](auto& p, auto&) {
         p.push_back({1, 0, "ChartStyle", "Pie"});
     },
     "The chart properties hold more than one ChartStyle row."},
    {"NoDataSetCount", [](auto& p, auto&) { p.erase(p.begin() + 2); },
     "The chart properties have no DataSetCount row."},
    {"DataSetCountTooHigh", [](auto& p, auto&) { p[2].value = "11"; },
     "DataSetCount \"11\" is not a number from 1 to 10."},
    {"DataSetCountNotANumber", [](auto& p, auto&) { p[2].value = "one"; },
     "DataSetCount \"one\" is not a number from 1 to 10."},
    {"ColourOfASetBeyondTheCount",
     [](auto& p, auto&) {
         // The count is still 1 from the valid rows, so a row for set 2 has no series to go to.
         p.push_back({1, 2, "DataSetColor", "Red"});
     },
     "Data set 2 lies beyond the DataSetCount of 1."},
    {"ColourOfNoSet", [](auto& p, auto&) { p[1].dataset = 0; },
     "The DataSetColor row names no data set."},
    {"PageTextWithoutItsSettings",
     [](auto& p, auto&) {
         // Three parts are too few: the text must be followed by five settings.
         p.push_back({0, 0, "PrintPageText", "Acme;200;200"});
     },
     "PrintPageText \"Acme;200;200\" is not text;x;y;font;size;style."},
    {"PageTextWithAWordForItsPlace",
     [](auto& p, auto&) {
         p.push_back({0, 0, "PrintPageText", "Acme;left;200;Arial;12;B"});
     },
     "PrintPageText \"Acme;left;200;Arial;12;B\" is not text;x;y;font;size;style."},
    {"AmountTooWideForItsText", [](auto&, auto& d) { d[1].amount = "*********"; },
     "Chart data row 2 (\"Visa\"): set1_value \"*********\" is not a number."},
    {"BlankAmount", [](auto&, auto& d) { d[0].amount = ""; },
     "Chart data row 1 (\"Cash\"): set1_value \"\" is not a number."},
    {"AmountWithThousands", [](auto&, auto& d) { d[1].amount = "1,200.00"; },
     "Chart data row 2 (\"Visa\"): set1_value \"1,200.00\" is not a number."},
    {"NegativeSliceOfAPie", [](auto& p, auto&) { p[0].value = "Pie"; },
     "Chart data row 3 (\"Check\"): a pie cannot show the negative amount -4.25."},
    {"NoDataRowsOfTheChart",
     [](auto&, auto& d) {
         // The table is not empty, but its one row belongs to chart 2, which leaves chart 1
         // without data.
         d = {{2, "Cash", "1.00", ""}};
     },
     "The chart data table MOP_Data has no rows for chart 1."},
};

TEST_P(ChartDataTest, RefusesAMalformedPair) {
    for (const MalformedCase& c : kMalformedCases) {
        SCOPED_TRACE(c.name);
        auto propertyRows = barProperties();
        auto dataRows = barData();
        c.spoil(propertyRows, dataRows);
        auto properties = propertiesTable(propertyRows);
        auto data = dataTable(dataRows);

        ChartSpec chart;
        // Marks the output so that the check below can show that a refused read leaves the
        // caller's chart as it was, not half filled.
        chart.titles = {"untouched"};
        std::string error;
        EXPECT_FALSE(readChart(*properties, *data, chart, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(chart.titles, (std::vector<std::string>{"untouched"}));
        // The throwing form must refuse the same pair. The cast to void drops the unused result.
        EXPECT_THROW((void)readChartOrThrow(*properties, *data), std::invalid_argument);
    }
}

TEST_P(ChartDataTest, RefusesATableWithoutTheContractsFields) {
    TableDef def = chartPropertiesTableDef("Props");
    // The last field of the definition is value, so this removes the field that the message names.
    def.fields.pop_back();
    // The table also stays without rows, so the reader must report the missing field and not a
    // missing ChartStyle row.
    auto properties =
        WorkTable::create(store().work(), std::make_shared<const TableSchema>(std::move(def)));
    auto data = dataTable(barData());
    ChartSpec chart;
    std::string error;
    EXPECT_FALSE(readChart(*properties, *data, chart, error));
    EXPECT_EQ(error, "The chart properties table Props has no field value.");
}

struct FieldNameCase {
    int dataSet;
    const char* value;
    const char* color;
};

class ChartFieldNameTest : public ::testing::TestWithParam<FieldNameCase> {};

TEST_P(ChartFieldNameTest, NamesTheFieldsOfADataSet) {
    EXPECT_EQ(chartValueField(GetParam().dataSet), GetParam().value);
    EXPECT_EQ(chartColorField(GetParam().dataSet), GetParam().color);
}

// The name set10_value would have eleven characters and is cut to ten, so set 10 alone among these
// cases loses its last letter.
INSTANTIATE_TEST_SUITE_P(DataSets, ChartFieldNameTest,
                         ::testing::Values(FieldNameCase{1, "set1_value", "color1"},
                                           FieldNameCase{9, "set9_value", "color9"},
                                           FieldNameCase{10, "set10_valu", "color10"}));

TEST(ChartTablesTest, DataTableHoldsTenPairsAfterTheLabel) {
    const TableDef def = chartDataTableDef("MOP_Data");
    // Two leading fields and ten pairs make 22. The pair of set n stands at 2n and 2n + 1, so set
    // 10 is found at 20 and 21.
    ASSERT_EQ(def.fields.size(), 22u);
    EXPECT_EQ(def.fields[1].name, "x_value");
    EXPECT_EQ(def.fields[1].width, 30);
    EXPECT_EQ(def.fields[20].name, "set10_valu");
    EXPECT_EQ(def.fields[20].width, 20);
    EXPECT_EQ(def.fields[21].name, "color10");
    EXPECT_EQ(def.fields[21].width, 10);
    EXPECT_EQ(chartPropertiesTableDef("p").fields[3].width, 100);
}

QUORVANE_INSTANTIATE_ENGINES(ChartDataTest);

}  // namespace
}  // namespace quorvane::platform
