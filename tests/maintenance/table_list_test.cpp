/*
 * Checks the table list behind the maintenance screens: its column widths, the storing and
 * comparing of action texts, the display line, and the list built from a folder. The tests of
 * widths, actions and lines call free functions with plain values and need no session. The fixture
 * tests build a TableList for a session and compare its rows in memory with the work table that
 * holds the same rows, so the two must stay in step.
 */
#include "maintenance/table_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/table_list_fixture.h"
#include "platform/store/dialect.h"

namespace quorvane::maintenance {
namespace {

using platform::Value;

struct WidthCase {
    const char* name;
    TableListKind kind;
    int tabname, tabsize, action, descline;
    const char* includeDataStored;  // "Include Data" as the list holds it
};

class TableListWidthsTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TableListWidthsTest, EachKindHasItsWidthsAndCutsItsActions) {
    const WidthCase& c = GetParam();
    // The fields are registered with width 1, so the widths found below can only come from the
    // kind.
    platform::SchemaRegistry registry;
    registry.add(platform::TableDef{
        .name = "tblelist",
        .database = platform::DatabaseKind::Work,
        .fields = {{"tabname", 'C', 1, 0}, {"tabsize", 'N', 1, 0}, {"action", 'C', 1, 0},
                   {"descline", 'C', 1, 0}},
    });
    auto layout = tableListLayout(registry, c.kind);
    EXPECT_EQ(layout->field("tabname")->width, c.tabname);
    EXPECT_EQ(layout->field("tabsize")->width, c.tabsize);
    EXPECT_EQ(layout->field("action")->width, c.action);
    EXPECT_EQ(layout->field("descline")->width, c.descline);
    // The 12 characters of "Include Data" do not fit an action of width 10, which keeps "Include
    // Da"; width 15 holds the whole text.
    EXPECT_EQ(platform::cutToWidth("Include Data", static_cast<size_t>(c.action)),
              c.includeDataStored);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TableListWidthsTest,
    ::testing::Values(
        WidthCase{"FileMaintenance", TableListKind::FileMaintenance, 50, 11, 10, 80, "Include Da"},
        WidthCase{"NewDataDirectory", TableListKind::NewDataDirectory, 100, 10, 15, 100,
                  "Include Data"},
        WidthCase{"ReportingCopies", TableListKind::ReportingCopies, 80, 10, 10, 50,
                  "Include Da"}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// The test passes when the stored action begins with it. An action cut to "Include Da" matches
// "Include" but not "Include Data", so code that handles the narrower kinds has to test for the
// short form. A blank test matches a blank action and not "PACK".
struct ActionCase {
    const char* action;
    const char* test;
    bool passes;
};

TEST(TableListActions, TestsCompareTheBeginningAndBlankMeansEmpty) {
    const std::vector<ActionCase> cases = {
        {"Include", "Include", true},       {"Include Da", "Include", true},
        {"Include Data", "Include Data", true}, {"Include Da", "Include Data", false},
        {"Empty", "Include", false},        {"", "", true},
        {"PACK", "", false},                {"RE-INDEX", "RE-INDEX", true},
        {"PACK", "RE-INDEX", false},
    };
    for (const ActionCase& c : cases) {
        EXPECT_EQ(actionIs(c.action, c.test), c.passes) << c.action << " / " << c.test;
    }
}

TEST(TableListLines, EachKindLaysOutItsLine) {
    TableListRow row;
    row.file.tabname = "CUST.DBF";
    row.file.tabsize = 1234567;
    row.file.tabdate = platform::Date(2024, 3, 5);
    row.action = "PACK";
    // The name fills 50 places, here 8 characters and 42 blanks, and this kind shows no date.
    EXPECT_EQ(tableListLine(TableListKind::FileMaintenance, row),
              "CUST.DBF" + std::string(42, ' ') + "    1,234,567      PACK");
    row.action = "Include Data";
    EXPECT_EQ(tableListLine(TableListKind::NewDataDirectory, row),
              "CUST.DBF" + std::string(27, ' ') + "   1,234,567   03/05/2024   Include Data");
    row.file.tabname = "IMPORT_ORDERS_PROGRAMS.DBF";
    row.file.tabdate = {};
    row.action = "Include Da";
    // The name is cut to 15 characters and the empty date keeps its 10 blanks. That makes 15 + 3 +
    // 9 + 3 + 10 + 3 = 43 places, and the 7 letters of "Include" bring the line to 50, the
    // descline width of this kind.
    EXPECT_EQ(tableListLine(TableListKind::ReportingCopies, row),
              std::string("IMPORT_ORDERS_P   1,234,567   ") + std::string(10, ' ') + "   Include");
}

class TableListTest : public testing::TableListFixture {};

TEST_P(TableListTest, FileMaintenanceListsTheDataSetBySizeSmallestFirst) {
    // The rows make cust larger than country, to which the test adds nothing, so the order by size
    // can be checked on two known names.
    for (int i = 1; i <= 300; ++i) {
        appendRow(maindata(), "cust",
                  {{"custnum", Value(i)}, {"lastname", Value("Name " + std::to_string(i))}});
    }
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::FileMaintenance, "PACK");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->size(), 20U);
    std::vector<int64_t> sizes;
    for (const TableListRow& row : list->rows()) {
        sizes.push_back(row.file.tabsize);
        EXPECT_EQ(row.action, "PACK");
        EXPECT_EQ(row.descline, tableListLine(TableListKind::FileMaintenance, row));
        EXPECT_GT(row.file.tabsize, 0) << row.file.tabname;
        // The database file's change on SQLite; PostgreSQL keeps no file per data set.
        const bool stamped = !maindata().connection().dialect().databaseFileSql().empty();
        EXPECT_EQ(row.file.tabdate.isEmpty(), !stamped) << row.file.tabname;
        EXPECT_EQ(row.file.tabtime.size(), stamped ? 8U : 0U);
    }
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    const size_t cust = list->find("cust.dbf");
    ASSERT_NE(cust, std::string::npos);
    const size_t country = list->find("COUNTRY.DBF");
    ASSERT_NE(country, std::string::npos);
    EXPECT_GT(list->row(cust).file.tabsize, list->row(country).file.tabsize);

    // The work table holds the same rows, in the same order.
    platform::WorkTable& table = list->table();
    size_t i = 0;
    for (table.goTop(); !table.eof(); table.skip(), ++i) {
        // Stops before row(i) is read past the end if the work table holds more rows than the
        // list; the count after the loop catches fewer.
        ASSERT_LT(i, list->size());
        EXPECT_EQ(table.get("tabname").text(), list->row(i).file.tabname);
    }
    EXPECT_EQ(i, list->size());

    // setAction has to change the row in memory and the work table's record, reached through
    // recno, and to lay out descline again for the new action.
    list->setAction(cust, "RE-INDEX");
    ASSERT_TRUE(table.go(list->row(cust).recno));
    EXPECT_EQ(table.get("action").text(), "RE-INDEX");
    EXPECT_EQ(table.get("descline").text(),
              platform::alltrim(tableListLine(TableListKind::FileMaintenance, list->row(cust))));
}

TEST_P(TableListTest, AYearFolderListsItsOwnTablesAndAListReplacesTheLastOne) {
    platform::Database& y2003 = *store().yearFolder("maindata", 2003);
    y2003.createTable(store().registry().get("orders"));
    y2003.createTable(store().registry().get("items"));
    auto whole = TableList::build(session(), "data/maindata", TableListKind::NewDataDirectory,
                                  "Empty");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->find("Y2003__ORDERS.DBF"), std::string::npos);
    auto year = TableList::build(session(), "data/maindata/2003",
                                 TableListKind::NewDataDirectory, "Empty");
    ASSERT_NE(year, nullptr);
    ASSERT_EQ(year->size(), 2U);
    // ORDERS was created first and both tables are empty, yet ITEMS leads the list.
    EXPECT_EQ(year->row(0).file.tabname, "ITEMS.DBF");
    EXPECT_EQ(year->row(1).file.tabname, "ORDERS.DBF");
    // The second build filled the work table anew; with the first list's rows kept, the count
    // would be above 2.
    EXPECT_EQ(year->table().count(), 2);

    // A year without tables gives a null list, so callers must check the result; the user learns
    // of it by message.
    EXPECT_EQ(TableList::build(session(), "data/maindata/1999", TableListKind::FileMaintenance,
                               "PACK"),
              nullptr);
    EXPECT_EQ(ui().lastMessage(),
              "Error 700: No tables found in: data/maindata/1999 directory.");
}

QUORVANE_INSTANTIATE_ENGINES(TableListTest);

}  // namespace
}  // namespace quorvane::maintenance
