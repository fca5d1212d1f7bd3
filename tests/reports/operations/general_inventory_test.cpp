// General Inventory over SKUs, orders and adjustments of its own: the kit row zeroed, the
// reorder flag, the back-ordered, shipped (kits exploded), refunded and adjusted sums, the
// historical switch, the tab-separated file against a hand-written golden file (asked with
// the spreadsheet preference off), the spreadsheet of the whole table and the refusals.
#include "reports/operations/general_inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/table.h"
#include "reports/frame/report_frame.h"
#include "reports/operations/inventory_reports_support.h"
#include "reports/operations/operations_fixture.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::GeneralInventoryScreen;
using Rows = std::vector<std::string>;

const Date kNone{};

// Active SKUs (the fixture's own are not active): G-ONE (on hand 5, reserved 5, reorder 0,
// on order 7) through the items ONE (listed twice in `skus`) and ONE-B; G-TWO (6, 5, 0)
// through TWO; the kit G-KIT (9, 1, reorder 20, on order 3) through GKIT, of G-ONE 1,
// G-TWO 2 and G-ONE 1 again. G-OFF is not active.
//
// Orders (number, type, status, order date, ship date, historical) and their lines (item,
// quantity, back-ordered, line status, restocked):
//   5001 S A 02/25 ship 03/01      ONE 2; ONE 1 b/o; GKIT 3
//   5002 S A 02/26 ship 03/05      ONE-B 1; TWO 4
//   5003 S A 02/20 ship 02/29      ONE 10
//   5004 S A 02/27 not shipped     ONE 3 b/o; TWO 1 b/o 'D'; TWO 2 b/o 'N'
//   5005 S D 03/01 ship 03/02      ONE 50; ONE 7 b/o            (cancelled)
//   5006 S A 03/01 ship 03/02 hist TWO 6
//   5007 R A 03/03                 ONE -3 restocked; TWO -1; GKIT -2 restocked
//   5008 R A 02/20                 ONE -5 restocked
//   5009 B A 03/02 not shipped     ONE 4 b/o
//   5010 R A 02/01 not shipped     ONE 2 b/o
// Adjustments (item, type, qty, variance, effective, done): ONE 1 12 03/02 done; ONE-B 1 5
// 03/04 pending; TWO 3 10 03/01 done; TWO 4 4 03/05 done; TWO 7 variance -2 03/03 done;
// ONE 2 9 03/03 done; ONE 1 100 02/28 done.
class GeneralInventoryTest : public OperationsReportTest {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        struct Sku {
            const char* sku;
            const char* possku;
            const char* desc;
            int64_t onhand, reserved, reorder, onorder;
            bool set;
            bool active;
        };
        for (const Sku& k : std::vector<Sku>{{"G-ONE", "POS1", "Blue mug", 5, 5, 0, 7, false, true},
                                             {"G-TWO", "POS2", "Crème brûlée cup", 6, 5, 0, 0, false, true},
                                             {"G-KIT", "POSK", "Gift kit", 9, 1, 20, 3, true, true},
                                             {"G-OFF", "POSX", "Retired", 1, 0, 5, 0, false, false}}) {
            appendRow(db, "skumast",
                      {{"sku", Value(k.sku)}, {"possku", Value(k.possku)},
                       {"defaultdsc", Value(k.desc)}, {"onhand", Value(k.onhand)},
                       {"reserved", Value(k.reserved)}, {"reordlevel", Value(k.reorder)},
                       {"onorder", Value(k.onorder)}, {"setsku", Value(k.set)},
                       {"active", Value(k.active)}});
        }
        for (const auto& [item, sku] : std::vector<std::pair<const char*, const char*>>{
                 {"ONE", "G-ONE"}, {"ONE", "G-ONE"}, {"ONE-B", "G-ONE"}, {"TWO", "G-TWO"},
                 {"GKIT", "G-KIT"}, {"OFF", "G-OFF"}}) {
            appendRow(db, "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        }
        for (const auto& [comp, qty] : std::vector<std::pair<const char*, int64_t>>{
                 {"G-ONE", 1}, {"G-TWO", 2}, {"G-ONE", 1}}) {
            appendRow(db, "bom", {{"parentsku", Value("G-KIT")}, {"compsku", Value(comp)},
                                  {"qty", Value(qty)}});
        }
        struct Order {
            int64_t num;
            const char* type;
            const char* status;
            Date date;
            Date shipped;
            bool historical;
        };
        for (const Order& o : std::vector<Order>{
                 {5001, "S", "A", Date(2024, 2, 25), Date(2024, 3, 1), false},
                 {5002, "S", "A", Date(2024, 2, 26), Date(2024, 3, 5), false},
                 {5003, "S", "A", Date(2024, 2, 20), Date(2024, 2, 29), false},
                 {5004, "S", "A", Date(2024, 2, 27), kNone, false},
                 {5005, "S", "D", Date(2024, 3, 1), Date(2024, 3, 2), false},
                 {5006, "S", "A", Date(2024, 3, 1), Date(2024, 3, 2), true},
                 {5007, "R", "A", Date(2024, 3, 3), kNone, false},
                 {5008, "R", "A", Date(2024, 2, 20), kNone, false},
                 {5009, "B", "A", Date(2024, 3, 2), kNone, false},
                 {5010, "R", "A", Date(2024, 2, 1), kNone, false}}) {
            appendRow(db, "orders",
                      {{"ordernum", Value(o.num)}, {"custnum", Value(int64_t{1})},
                       {"odr_type", Value(o.type)}, {"odr_status", Value(o.status)},
                       {"odr_date", Value(o.date)}, {"fxshipdate", Value(o.shipped)},
                       {"historical", Value(o.historical)}});
        }
        struct Line {
            int64_t num;
            const char* item;
            int64_t qty;
            bool backordered;
            const char* status;
            bool restocked;
        };
        for (const Line& l : std::vector<Line>{{5001, "ONE", 2, false, "", false},
                                               {5001, "ONE", 1, true, "", false},
                                               {5001, "GKIT", 3, false, "", false},
                                               {5002, "ONE-B", 1, false, "", false},
                                               {5002, "TWO", 4, false, "", false},
                                               {5003, "ONE", 10, false, "", false},
                                               {5004, "ONE", 3, true, "", false},
                                               {5004, "TWO", 1, true, "D", false},
                                               {5004, "TWO", 2, true, "N", false},
                                               {5005, "ONE", 50, false, "", false},
                                               {5005, "ONE", 7, true, "", false},
                                               {5006, "TWO", 6, false, "", false},
                                               {5007, "ONE", -3, false, "", true},
                                               {5007, "TWO", -1, false, "", false},
                                               {5007, "GKIT", -2, false, "", true},
                                               {5008, "ONE", -5, false, "", true},
                                               {5009, "ONE", 4, true, "", false},
                                               {5010, "ONE", 2, true, "", false}}) {
            appendRow(db, "items",
                      {{"ordernum", Value(l.num)}, {"item", Value(l.item)},
                       {"quanto", Value(l.qty)}, {"backorderd", Value(l.backordered)},
                       {"it_status", Value(l.status)}, {"refrestock", Value(l.restocked)}});
        }
        struct Adjustment {
            const char* item;
            int64_t type, qty, variance;
            Date effective, done;
        };
        for (const Adjustment& a : std::vector<Adjustment>{
                 {"ONE", 1, 12, 0, Date(2024, 3, 2), Date(2024, 3, 2)},
                 {"ONE-B", 1, 5, 0, Date(2024, 3, 4), kNone},
                 {"TWO", 3, 10, 0, Date(2024, 3, 1), Date(2024, 3, 1)},
                 {"TWO", 4, 4, 0, Date(2024, 3, 5), Date(2024, 3, 5)},
                 {"TWO", 7, 0, -2, Date(2024, 3, 3), Date(2024, 3, 3)},
                 {"ONE", 2, 9, 0, Date(2024, 3, 3), Date(2024, 3, 3)},
                 {"ONE", 1, 100, 0, Date(2024, 2, 28), Date(2024, 2, 28)}}) {
            appendRow(db, "invadj",
                      {{"item", Value(a.item)}, {"transtype", Value(a.type)},
                       {"qty", Value(a.qty)}, {"variance", Value(a.variance)},
                       {"effectdate", Value(a.effective)}, {"datedone", Value(a.done)}});
        }
    }

    /// Answers the text-file question, and its save dialog with `file` when given.
    void answerTextFile(bool yes, const std::optional<std::filesystem::path>& file) {
        ui().expectYesNo(std::string(reports::operations::kGenInvTextQuestion), yes);
        if (yes) {
            ui().expectSaveFile(file ? std::optional<std::string>(file->string()) : std::nullopt,
                                "Export:");
        }
    }

    /// The rows of the last layout: sku, on hand, reserved, on order, reorder level, the low
    /// flag and the seven sums.
    Rows printedRows() {
        return printedLines(m_rig->reports, [](const platform::Record& row) {
            std::string line = platform::rtrim(platform::textOf(row.get("sku")));
            for (const char* field : {"onhand", "reserved", "onorder", "reordlevel"}) {
                line += "|" + std::to_string(platform::integerOf(row.get(field)));
            }
            line += "|" + platform::rtrim(platform::textOf(row.get("lowlevel")));
            for (const char* field : {"boqty", "shipqty", "restockqty", "defectqty", "recvqty",
                                      "xferqty", "phyvarqty"}) {
                line += "|" + std::to_string(platform::integerOf(row.get(field)));
            }
            return line;
        });
    }
};

struct InventoryCase {
    const char* name;
    Date begin;
    bool historical;
    Rows rows;
};

// Columns: sku|onhand|reserved|onorder|reordlevel|lowlevel|boqty|shipqty|restockqty|defectqty|
// recvqty|xferqty|phyvarqty.
const std::vector<InventoryCase> kInventoryCases = {
    // G-ONE ships 2 + 1 + 1 of its own and 3 kits twice over; G-TWO 4 and 3 kits of two.
    {"FirstToFifth", Date(2024, 3, 1), false,
     {"G-KIT|0|0|0|0||0|0|0|0|0|0|0", "G-ONE|5|5|7|0|*|7|10|3|0|12|0|0",
      "G-TWO|6|5|0|0||0|10|0|1|0|-6|-2"}},
    // The historical order's 6 of G-TWO count too.
    {"WithHistorical", Date(2024, 3, 1), true,
     {"G-KIT|0|0|0|0||0|0|0|0|0|0|0", "G-ONE|5|5|7|0|*|7|10|3|0|12|0|0",
      "G-TWO|6|5|0|0||0|16|0|1|0|-6|-2"}},
    // No lower limit: 5003's 10, 5008's 5 and 5010's unrestocked 2 join, and the receipt of
    // 100; the back orders stay as they are.
    {"NoBeginDate", Date(), false,
     {"G-KIT|0|0|0|0||0|0|0|0|0|0|0", "G-ONE|5|5|7|0|*|7|20|8|2|112|0|0",
      "G-TWO|6|5|0|0||0|10|0|1|0|-6|-2"}},
    // Today only: 5002's lines and the transfer out.
    {"TodayOnly", Date(2024, 3, 5), false,
     {"G-KIT|0|0|0|0||0|0|0|0|0|0|0", "G-ONE|5|5|7|0|*|7|1|0|0|0|0|0",
      "G-TWO|6|5|0|0||0|4|0|0|0|4|0"}},
};

TEST_P(GeneralInventoryTest, SumsOfTheRange) {
    core::Session& s = open();
    for (const InventoryCase& c : kInventoryCases) {
        SCOPED_TRACE(c.name);
        GeneralInventoryScreen screen(s);
        EXPECT_EQ(screen.range(), core::ReportRange::Today);
        if (c.begin.isEmpty()) {
            screen.chooseRange(core::ReportRange::All);
            EXPECT_EQ(screen.begdate(), Date());
        } else {
            screen.setBegdate(c.begin);
        }
        screen.setIncludeHistoricalOrders(c.historical);
        answerTextFile(false, std::nullopt);
        const size_t before = m_rig->reports.requests().size();
        screen.preview();
        ASSERT_EQ(m_rig->reports.requests().size(), before + 1);
        EXPECT_EQ(m_rig->reports.requests().back().layout, "InvGen");
        EXPECT_EQ(printedRows(), c.rows);
    }
    EXPECT_EQ(messages(), Rows{});
    finish();
}

TEST_P(GeneralInventoryTest, TabSeparatedFileWithThePreferenceOff) {
    core::Session& s = open();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "GenInv.TXT";
    GeneralInventoryScreen screen(s);
    EXPECT_FALSE(screen.exporttoexcel());
    screen.setBegdate(Date(2024, 3, 1));
    answerTextFile(true, file);
    screen.print();
    EXPECT_EQ(readFile(file), readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) /
                                       "general_inventory" / "geninv.expected"));
    EXPECT_NE(std::find(ui().shown().begin(), ui().shown().end(),
                        platform::ShownEntry{platform::ShownKind::TimedNotice,
                                             "Report data exported."}),
              ui().shown().end());
    // Cancelling the save dialog writes nothing.
    std::filesystem::remove(file);
    answerTextFile(true, std::nullopt);
    screen.preview();
    EXPECT_FALSE(std::filesystem::exists(file));
    finish();
}

TEST_P(GeneralInventoryTest, SpreadsheetOfTheWholeTable) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "General Inventory.xlsx";
    GeneralInventoryScreen screen(s);
    screen.setExporttoexcel(true);
    screen.setBegdate(Date(2024, 3, 1));
    ui().expectYesNo(std::string(reports::frame::kFrameExportQuestion), true);
    ui().expectSaveFile(file.string(), "Export to:");
    answerTextFile(false, std::nullopt);
    screen.preview();
    // Every column: the stock record's fields first, the sums last; the rows in SKU order.
    constexpr const char* kReader = R"(
import sys, openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0].iter_rows(values_only=True))
head = list(rows[0])
print(head[0], head[-8:], len(rows) - 1)
for r in rows[1:]:
    v = dict(zip(head, r))
    print(v["sku"], v["possku"], v["lowlevel"] or "", int(v["shipqty"]), int(v["xferqty"]))
)";
    const std::optional<std::string> sheet = commandOutput(
        std::string(kPython) + " -c " + shellQuoted(kReader) + " " + shellQuoted(file.string()));
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(*sheet,
              "sku ['lowlevel', 'boqty', 'recvqty', 'shipqty', 'restockqty', 'defectqty', "
              "'xferqty', 'phyvarqty'] 3\n"
              "G-KIT POSK  0 0\nG-ONE POS1 * 10 0\nG-TWO POS2  10 -6\n");
    finish();
}

TEST_P(GeneralInventoryTest, RefusalsAndNoActiveSku) {
    core::Session& s = open();
    GeneralInventoryScreen screen(s);
    screen.setEnddate(Date());
    screen.preview();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::EndDate);
    emptyTable("skumast");
    screen.setEnddate(Date(2024, 3, 5));
    screen.preview();
    EXPECT_EQ(messages(), (Rows{std::string(reports::frame::kFrameNoEndDate),
                                "No items found in SKUMAST table."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(GeneralInventoryTest, ScreenOpensByItsModule) {
    core::Session& s = open();
    bool opened = false;
    screens().expectForm<GeneralInventoryScreen>([&](GeneralInventoryScreen& screen) {
        opened = true;
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
        EXPECT_FALSE(screen.includeHistoricalOrders());
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "rpInvGen"));
    EXPECT_TRUE(opened);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(GeneralInventoryTest);

}  // namespace
}  // namespace quorvane::testing
