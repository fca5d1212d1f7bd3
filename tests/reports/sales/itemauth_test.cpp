/*
 * Drives ItemauthScreen against the fixture's orders and compares what reaches the report recorder
 * or an exported workbook. The first case previews in the default bin order, then switches the
 * same screen to SKU order and prints, so its second request is read at index 1. The second case
 * turns the Excel copy on and reads the saved sheet back, where rows keep their stored order
 * whatever the sort.
 */
#include "reports/sales/itemauth.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "reports/sales/source_reports_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using reports::sales::ItemauthScreen;

// The empty subclass gives these cases a suite name of their own, which the instantiation at the
// end refers to.
class ItemauthTest : public SourceReportTest {};

// A reported row joins its parts in this order: "A-01||A100|1004|2|Alpine Jacket" has binloc A-01
// and an empty binloc1. Both bin fields are read because the sort decides which one is filled.
const std::vector<std::string> kFields = {"binloc", "binloc1", "item", "ordernum", "quanto",
                                          "desc_"};

// Processed orders without a printed pick ticket, whatever their date, status or type, live
// (1004, 1005, 1010001004, 1008, 1011 with its removed line) and of every archived year (901
// and its back order); A100 lies in A-01 and B-07, B200 in C-03, C300 and KIT1 in no bin.
TEST_P(ItemauthTest, ItemsAuthorizedByBinAndBySku) {
    core::Session& s = open();
    ItemauthScreen screen(s);
    EXPECT_EQ(screen.sortbtn(), ItemauthScreen::Sort::BinLocation);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(request(0).layout, "itemauth");
    EXPECT_EQ(request(0).output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(platform::textOf(request(0).values.at("sortbanner")), "Sort by Bin Location");
    // A100's five order lines appear once for each of its two bins and B200's four lines once: 5 x
    // 2 + 4 = 14 rows. Within a bin the archived 901 comes after the live 1011, so this is not
    // plain numeric order.
    EXPECT_EQ(reported(0, kFields),
              (std::vector<std::string>{
                  "A-01||A100|1004|2|Alpine Jacket", "A-01||A100|1005|-2|Alpine Jacket",
                  "A-01||A100|1008|1|Alpine Jacket", "A-01||A100|1011|1|Alpine Jacket",
                  "A-01||A100|901|5|Alpine Jacket", "B-07||A100|1004|2|Alpine Jacket",
                  "B-07||A100|1005|-2|Alpine Jacket", "B-07||A100|1008|1|Alpine Jacket",
                  "B-07||A100|1011|1|Alpine Jacket", "B-07||A100|901|5|Alpine Jacket",
                  "C-03||B200|1004|1|Birding Book", "C-03||B200|1010001004|1|Birding Book",
                  "C-03||B200|1011|4|Birding Book", "C-03||B200|1010000901|1|Birding Book"}));

    screen.setSortbtn(ItemauthScreen::Sort::Sku);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    EXPECT_EQ(request(1).output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(screen.sortbanner(), "Sort by SKU");
    // The same 14 rows, but the bin now stands in binloc1 and binloc is blank. The two bins of one
    // order line follow each other instead of being grouped by bin.
    EXPECT_EQ(reported(1, kFields),
              (std::vector<std::string>{
                  "|A-01|A100|1004|2|Alpine Jacket", "|B-07|A100|1004|2|Alpine Jacket",
                  "|A-01|A100|1005|-2|Alpine Jacket", "|B-07|A100|1005|-2|Alpine Jacket",
                  "|A-01|A100|1008|1|Alpine Jacket", "|B-07|A100|1008|1|Alpine Jacket",
                  "|A-01|A100|1011|1|Alpine Jacket", "|B-07|A100|1011|1|Alpine Jacket",
                  "|A-01|A100|901|5|Alpine Jacket", "|B-07|A100|901|5|Alpine Jacket",
                  "|C-03|B200|1004|1|Birding Book", "|C-03|B200|1010001004|1|Birding Book",
                  "|C-03|B200|1011|4|Birding Book", "|C-03|B200|1010000901|1|Birding Book"}));
    finish();
}

TEST_P(ItemauthTest, ItemsAuthorizedCopyInStoredOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "auth.xlsx";
    // Both answers have to be queued before preview(), which asks the questions while it runs.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    ItemauthScreen screen(s);
    screen.preview();
    // A heading and the same 14 rows, without the order number and with blanks read as "-". The
    // sort is still by bin location, yet A-01 and B-07 alternate.
    EXPECT_EQ(sheetRows(file),
              (std::vector<std::string>{"binloc|binloc1|item|desc_|possku|quanto",
                                        "A-01|-|A100|Alpine Jacket|-|2",
                                        "B-07|-|A100|Alpine Jacket|-|2",
                                        "C-03|-|B200|Birding Book|-|1",
                                        "A-01|-|A100|Alpine Jacket|-|-2",
                                        "B-07|-|A100|Alpine Jacket|-|-2",
                                        "C-03|-|B200|Birding Book|-|1",
                                        "A-01|-|A100|Alpine Jacket|-|1",
                                        "B-07|-|A100|Alpine Jacket|-|1",
                                        "C-03|-|B200|Birding Book|-|4",
                                        "A-01|-|A100|Alpine Jacket|-|1",
                                        "B-07|-|A100|Alpine Jacket|-|1",
                                        "A-01|-|A100|Alpine Jacket|-|5",
                                        "B-07|-|A100|Alpine Jacket|-|5",
                                        "C-03|-|B200|Birding Book|-|1"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ItemauthTest);

}  // namespace
}  // namespace quorvane::testing
