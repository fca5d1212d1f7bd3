/*
 * Runs ItemrepScreen over date ranges, key groupings and a sales ID, and compares the recorded
 * report rows with lists written out by hand. A table of cases feeds one loop that makes a new
 * screen for each case but keeps one session, so the recorded requests pile up and case n is read
 * at index n. The other tests cover direct printing and the Excel copy, the latter with enough
 * added lines to pass an old worksheet row limit.
 */
#include "reports/sales/itemrep.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "reports/sales/source_reports_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using reports::sales::ItemrepScreen;

// Rows are joined in this order. it_total belongs to the line and odr_total to the whole order:
// both lines of 1004 carry 60.00, while their own totals are 40.00 and 10.00.
const std::vector<std::string> kFields = {"advert",  "ordernum", "item",     "quanto",
                                          "it_desc", "it_total", "odr_total", "sales_id"};

// One run of the report: the settings to apply and the rows they must give. A new case needs only
// an entry in kCases, as the loop takes its request index from the position in that table.
struct ItemrepCase {
    const char* name;
    core::ReportRange range;
    Date begin;  // with Custom
    Date end;
    // When false the full key is reported and the character count has no effect: MonthToDate sets
    // 3 and still expects FALL23, not FAL.
    bool group;
    // Leading characters of the key to keep when grouping. 0 blanks the key, and a count past its
    // length leaves it whole, as PRO1 with 9.
    int64_t characters;
    std::vector<std::string> rows;  // by key and item, equal ones in stored order
};

// Every line of the orders of the range whatever its status, with the order's total on
// each; cancelled 1009's line never.
const std::vector<ItemrepCase> kCases = {
    {"MonthToDate",
     core::ReportRange::MonthToDate,
     {},
     {},
     false,
     3,
     {"|1012|KIT1|1|Trail Kit|25.00|26.50|ABE",
      "FALL23|1003|A100|1|Alpine Jacket|10.00|10.00|ABC",
      "FALL23|1008|A100|1|Alpine Jacket|0.00|0.00|XYZ",
      "SPR24|1001|A100|1|Alpine Jacket|10.00|10.00|ABE",
      "SPR24|1004|A100|2|Alpine Jacket|40.00|60.00|ABC",
      "SPR24|1005|A100|-2|Alpine Jacket|-20.00|-20.00|ABE",
      "SPR24|1002|B200|1|Birding Book|10.00|10.00|ABE",
      "SPR24|1004|B200|1|Birding Book|10.00|60.00|ABC",
      "SPR24|1010001004|B200|1|Birding Book|15.00|15.00|ABC",
      "SPR24B|1007|C300|1|Camp Cup|5.00|5.00|XYZ"}},
    // Three characters: SPR24 and SPR24B report as SPR.
    {"GroupedByThree",
     core::ReportRange::MonthToDate,
     {},
     {},
     true,
     3,
     {"|1012|KIT1|1|Trail Kit|25.00|26.50|ABE",
      "FAL|1003|A100|1|Alpine Jacket|10.00|10.00|ABC",
      "FAL|1008|A100|1|Alpine Jacket|0.00|0.00|XYZ",
      "SPR|1001|A100|1|Alpine Jacket|10.00|10.00|ABE",
      "SPR|1004|A100|2|Alpine Jacket|40.00|60.00|ABC",
      "SPR|1005|A100|-2|Alpine Jacket|-20.00|-20.00|ABE",
      "SPR|1002|B200|1|Birding Book|10.00|10.00|ABE",
      "SPR|1004|B200|1|Birding Book|10.00|60.00|ABC",
      "SPR|1010001004|B200|1|Birding Book|15.00|15.00|ABC",
      "SPR|1007|C300|1|Camp Cup|5.00|5.00|XYZ"}},
    // None: every line under the blank key, by item.
    {"GroupedByNone",
     core::ReportRange::MonthToDate,
     {},
     {},
     true,
     0,
     {"|1001|A100|1|Alpine Jacket|10.00|10.00|ABE",
      "|1003|A100|1|Alpine Jacket|10.00|10.00|ABC",
      "|1004|A100|2|Alpine Jacket|40.00|60.00|ABC",
      "|1005|A100|-2|Alpine Jacket|-20.00|-20.00|ABE",
      "|1008|A100|1|Alpine Jacket|0.00|0.00|XYZ", "|1002|B200|1|Birding Book|10.00|10.00|ABE",
      "|1004|B200|1|Birding Book|10.00|60.00|ABC",
      "|1010001004|B200|1|Birding Book|15.00|15.00|ABC",
      "|1007|C300|1|Camp Cup|5.00|5.00|XYZ", "|1012|KIT1|1|Trail Kit|25.00|26.50|ABE"}},
    // The removed line of 1011 is listed.
    {"ARemovedLine",
     core::ReportRange::Custom,
     Date(2024, 2, 20),
     Date(2024, 2, 20),
     true,
     9,
     {"PRO1|1011|A100|1|Alpine Jacket|10.00|40.00|XYZ",
      "PRO1|1011|B200|4|Birding Book|40.00|40.00|XYZ"}},
    // Last year: the live 1013 and the archived year's lines, joined with the live items.
    {"LastYear",
     core::ReportRange::LastYear,
     {},
     {},
     false,
     3,
     {"FALL23|901|A100|5|Alpine Jacket|50.00|50.00|ABE",
      "FALL23|1010000901|B200|1|Birding Book|12.00|12.00|ABE",
      "FALL23|1013|C300|6|Camp Cup|30.00|30.00|ABC",
      "FALL23|903|C300|1|Camp Cup|8.50|8.50|XYZ"}},
};

class ItemrepTest : public SourceReportTest {};

TEST_P(ItemrepTest, TheLinesByKeyAndItemByCase) {
    core::Session& s = open();
    for (size_t n = 0; n < kCases.size(); ++n) {
        const ItemrepCase& c = kCases[n];
        // Names the case in a failure message, since all of them share the assertions below.
        SCOPED_TRACE(c.name);
        // A new screen for each case, so that no range, date or grouping carries over from the one
        // before.
        ItemrepScreen screen(s);
        screen.chooseRange(c.range);
        // Only a Custom case carries dates; the empty ones of the other cases are not passed on.
        if (c.range == core::ReportRange::Custom) {
            screen.setBegdate(c.begin);
            screen.setEnddate(c.end);
        }
        screen.setGroupByFirst(c.group);
        ASSERT_TRUE(screen.setNumCharacters(c.characters));
        screen.preview();
        // Exactly one request is added per preview. The check is fatal because reading index n
        // needs that request to exist.
        ASSERT_EQ(m_rig->reports.requests().size(), n + 1);
        // Row order matters as well as content: kit order 1012 has a blank key and comes first
        // ungrouped, but with 0 characters all keys are blank and item order puts KIT1 last.
        EXPECT_EQ(reported(n, kFields), c.rows);
        EXPECT_EQ(request(n).layout, "itemrep");
    }
    ItemrepScreen screen(s);
    // A refused count must leave the old value in place. This screen is new, so the 3 is its
    // starting value and not one left by a case.
    EXPECT_FALSE(screen.setNumCharacters(1000));
    EXPECT_EQ(screen.numCharacters(), 3);
    finish();
}

TEST_P(ItemrepTest, PrintGoesToTheDefaultPrinter) {
    core::Session& s = open();
    ItemrepScreen screen(s);
    // Given in lower case and reported below as XYZ, so the ID is upper-cased on the way.
    ASSERT_TRUE(screen.setSalesId("xyz"));
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(request(0).output, platform::ReportRequest::Output::PrintDefault);
    // Of the XYZ orders, 1008 comes before 1007 because the rows go by key, and FALL23 sorts
    // before SPR24B. XYZ's order 1011 of 20 February is not listed, as no range was chosen and the
    // default does not reach it.
    EXPECT_EQ(reported(0, {"ordernum", "item"}),
              (std::vector<std::string>{"1008|A100", "1007|C300"}));
    EXPECT_EQ(platform::textOf(request(0).values.at("sales_id")), "XYZ");
    finish();
}

TEST_P(ItemrepTest, TheCopyHoldsTheSevenColumnsOfEveryRow) {
    QUORVANE_REQUIRE_PYTHON();
    // More lines than the old workbook's 16,384 rows: all of them go, with no warning.
    {
        // The lines are stored before the session is opened, and the block ends the table's use
        // before that point.
        auto items = data().open(store().registry().get("items"), "items_bulk");
        std::vector<platform::Record> lines;
        for (int n = 0; n < 16'400; ++n) {
            platform::Record line(items->schema());
            // All the lines join the existing order 1007, whose key SPR24B sorts last, so they
            // land at the end of the sheet. They carry no description; the sheet gets Camp Cup
            // from the item.
            line.set("ordernum", platform::Value(int64_t{1007}));
            line.set("item", platform::Value("C300"));
            line.set("quanto", platform::Value(int64_t{1}));
            line.set("it_total", salesMoney("1.00"));
            lines.push_back(std::move(line));
        }
        items->appendAll(lines);
    }
    core::Session& s = open();
    setRpttoxls(true);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "items.xlsx";
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    ItemrepScreen screen(s);
    screen.preview();
    const std::vector<std::string> rows = sheetRows(file);
    // One heading, the ten month-to-date rows of the fixture and the added lines: 16,411 in all.
    ASSERT_EQ(rows.size(), 1U + 10U + 16'400U);
    EXPECT_EQ(rows[0], "advert|odr_total|sales_id|item|quanto|it_desc|it_total");
    EXPECT_EQ(rows[1], "-|26.5|ABE|KIT1|1|Trail Kit|25");
    EXPECT_EQ(rows[2], "FALL23|10|ABC|A100|1|Alpine Jacket|10");
    // An added line: its own total is 1, while the order total remains 5, so that figure is read
    // from the order and not summed from its lines.
    EXPECT_EQ(rows.back(), "SPR24B|5|XYZ|C300|1|Camp Cup|1");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ItemrepTest);

}  // namespace
}  // namespace quorvane::testing
