#include "reports/sales/skeyrep.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/ui/scripted_ui.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/source_reports_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using reports::sales::SkeyrepScreen;

const std::vector<std::string> kFields = {"advert", "subtotal", "numorders", "salesbook"};

struct SkeyrepCase {
    const char* name;
    core::ReportRange range;
    bool processedonly;
    bool includecancel;
    std::vector<std::string> rows;  // best sales per piece first
};

// Keys mailed: FALL23 500, PRO1 100, SPR24 1000 (SPR24B, 0 pieces, is never listed) and the
// blank key, mailed once. SPR24 in March: 1001 10 + 1002 10 + 1004 50 + 1005 -20 + the back
// order 1010001004 15 (its sales count, it does not: it names its main order) = 65.00 over
// four orders; 6.5 cents a piece rounds to 0.07.
const std::vector<SkeyrepCase> kCases = {
    {"MonthToDate",
     core::ReportRange::MonthToDate,
     true,
     true,
     {"|25.00|1.000|25.00", "SPR24|65.00|4.000|0.07", "FALL23|10.00|2.000|0.02", "PRO1|0.00|0.000|0.00"}},
    // Unprocessed orders too: the cancelled, unprocessed 1009 (99.00) counts under SPR24...
    {"CancelledCounted",
     core::ReportRange::MonthToDate,
     false,
     true,
     {"|25.00|1.000|25.00", "SPR24|164.00|5.000|0.16", "FALL23|10.00|2.000|0.02", "PRO1|0.00|0.000|0.00"}},
    // ... unless "Include Cancelled Orders" is cleared.
    {"CancelledLeftOut",
     core::ReportRange::MonthToDate,
     false,
     false,
     {"|25.00|1.000|25.00", "SPR24|65.00|4.000|0.07", "FALL23|10.00|2.000|0.02", "PRO1|0.00|0.000|0.00"}},
    // From 1980: FALL23 adds the live 1013 (30.00) and the archived 901 (50.00), its back
    // order (12.00, sales only: archived back orders never count) and 903 (8.50): 110.50
    // over five orders, 0.221 a piece; PRO1's 1011 (40.00) gives 0.40.
    {"AllWithTheArchivedYear",
     core::ReportRange::All,
     true,
     true,
     {"|25.00|1.000|25.00", "PRO1|40.00|1.000|0.40", "FALL23|110.50|5.000|0.22", "SPR24|65.00|4.000|0.07"}},
};

class SkeyrepTest : public SourceReportTest {};

TEST_P(SkeyrepTest, EachMailedKeysSalesOrdersAndSalesPerPiece) {
    core::Session& s = open();
    for (size_t n = 0; n < kCases.size(); ++n) {
        const SkeyrepCase& c = kCases[n];
        SCOPED_TRACE(c.name);
        SkeyrepScreen screen(s);
        screen.chooseRange(c.range);
        screen.setProcessedonly(c.processedonly);
        screen.setIncludecancel(c.includecancel);
        screen.preview();
        ASSERT_EQ(m_rig->reports.requests().size(), n + 1);
        EXPECT_EQ(reported(n, kFields), c.rows);
        EXPECT_EQ(request(n).layout, "skrep");
        EXPECT_EQ(platform::textOf(request(n).values.at("advert")), "ALL");
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(SkeyrepTest, SalesPerPieceBeyondTheOldWidthAndALiveBackOrderWithoutItsMainOrder) {
    // 1,234.56 + 10.00 + a live back order that names no main order (5.44, counted) over
    // 2,000 pieces: 1,250.00 is 0.625 a piece, 0.63.
    appendRow(data(), "adverts",
              {{"advert", platform::Value("BIG")}, {"admailqty", platform::Value(int64_t{2000})}});
    addOrder(2001, "BIG", "1234.56", "A100", 1, "4.00");
    addOrder(2002, "BIG", "10.00", "A100", 1, "4.00");
    appendRow(data(), "orders",
              {{"ordernum", platform::Value(int64_t{2003})},
               {"odr_type", platform::Value("B")},
               {"odr_status", platform::Value("A")},
               {"odr_date", platform::Value(platform::Date(2024, 3, 5))},
               {"advert", platform::Value("BIG")},
               {"processed", platform::Value(true)},
               {"subtotal", salesMoney("5.44")}});
    // The blank key, mailed once, holds 250,000.00 a piece: more than the old width held.
    addOrder(2004, "", "249975.00", "A100", 1, "4.00");
    core::Session& s = open();
    SkeyrepScreen screen(s);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(request(0).output, platform::ReportRequest::Output::PrintDialog);
    const std::vector<std::string> rows = reported(0, kFields);
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0], "|250000.00|2.000|250000.00");
    EXPECT_EQ(rows[1], "BIG|1250.00|3.000|0.63");
    finish();
}

TEST_P(SkeyrepTest, ChosenKeysOnlyWithoutTheBlankKey) {
    core::Session& s = open();
    SkeyrepScreen screen(s);
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        picker.setMatch("FALL");
        picker.moveMatching();
        picker.exit();
    });
    screen.setAllskeys(false);
    screen.preview();
    EXPECT_EQ(reported(0, kFields), std::vector<std::string>{"FALL23|10.00|2.000|0.02"});
    EXPECT_EQ(platform::textOf(request(0).values.at("advert")), "ASSORTED");
    // A chosen key never mailed is not listed: nothing to report.
    screen.setAllskeys(true);
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        picker.removeAll();
        picker.setMatch("SPR24B");
        picker.moveMatching();
        picker.exit();
    });
    screen.setAllskeys(false);
    screen.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

TEST_P(SkeyrepTest, ExportWritesEveryColumnBestKeyFirst) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    TempDir dir;
    const std::filesystem::path file = dir.path() / "Source Key.xlsx";
    ui().expectSaveFile(file.string(), "Export to");
    SkeyrepScreen screen(s);
    screen.exportToExcel();
    EXPECT_TRUE(m_rig->reports.requests().empty()) << "no layout runs for the export";
    const std::vector<std::string> rows = sheetRows(file);
    ASSERT_EQ(rows.size(), 5U);
    // Every field of the key record, then the three figures.
    EXPECT_EQ(rows[0].rfind("advert|addesc|addate|admaildate|admailqty|", 0), 0U) << rows[0];
    const auto tail = [](const std::string& row, size_t fields) {
        size_t at = row.size();
        for (size_t n = 0; n < fields; ++n) {
            at = row.rfind('|', at - 1);
        }
        return row.substr(0, row.find('|')) + row.substr(at);
    };
    std::vector<std::string> figures;
    for (const std::string& row : rows) {
        figures.push_back(tail(row, 3));
    }
    EXPECT_EQ(figures, (std::vector<std::string>{"advert|subtotal|salesbook|numorders",
                                                 "-|25|25|1", "SPR24|65|0.07|4",
                                                 "FALL23|10|0.02|2", "PRO1|0|0|0"}));
    bool told = false;
    for (const platform::ShownEntry& shown : ui().shown()) {
        told = told || shown.text == "Report exported to " + file.string();
    }
    EXPECT_TRUE(told);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SkeyrepTest);

}  // namespace
}  // namespace quorvane::testing
