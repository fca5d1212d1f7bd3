#include "reports/sales/prodrevw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "reports/sales/salesperson_support.h"

namespace quorvane::testing {

using platform::Date;
using platform::Value;
using reports::sales::ProdrevwScreen;

namespace {

const std::string kLongComment = std::string(200, 'a') + std::string(100, 'b');

class ProdrevwTest : public SalespersonReportTest {
protected:
    /// On top of the fixture: ABE's order 1040 of 03/02/24 with the order comment "Rush
    /// order"; ABE's comments "First note" and then "Second note" on 1012 (03/04/24), "Old
    /// note" on 1002 dated 02/15/24 (outside March), a comment of 300 characters on 1005
    /// (03/03/24) and "Archived note" on the archived 901 (06/15/23).
    void addComments() {
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{1040})},
                   {"custnum", Value(int64_t{2})},
                   {"odr_date", Value(Date(2024, 3, 2))},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")},
                   {"sales_id", Value("ABE")},
                   {"odr_comm", Value("Rush order")}});
        int64_t number = 10;
        for (const auto& [order, date, text] : std::vector<std::tuple<int64_t, Date, std::string>>{
                 {1012, Date(2024, 3, 4), "First note"},
                 {1012, Date(2024, 3, 4), "Second note"},
                 {1002, Date(2024, 2, 15), "Old note"},
                 {1005, Date(2024, 3, 3), kLongComment},
                 {901, Date(2023, 6, 15), "Archived note"}}) {
            appendRow(data(), "custcmts",
                      {{"custcmtnum", Value(number++)},
                       {"ordernum", Value(order)},
                       {"sales_id", Value("ABE")},
                       {"entdate", Value(date)},
                       {"comments", Value(text)}});
        }
    }
};

struct ReviewCase {
    const char* name;
    int associate;  // row of the list: ABC, ABE, JOE, XYZ
    core::ReportRange range;
    Date begin, end;                 // for Custom
    std::vector<std::string> shown;  // ordernum|odr_comm|custcomm, in ordernum order
};

// The associate's orders of the range (not cancelled) that carry an order comment or the
// associate's own comment of the range; the last comment read on an order wins.
TEST_P(ProdrevwTest, ShowsTheAssociatesCommentedOrders) {
    addComments();
    const std::vector<ReviewCase> cases = {
        {"March",
         1,
         core::ReportRange::Custom,
         Date(2024, 3, 1),
         Date(2024, 3, 5),
         {"1001||Asked about sizes", "1005||" + kLongComment, "1012||Second note",
          "1040|Rush order|"}},
        {"AllYearsFrom1980",
         1,
         core::ReportRange::All,
         {},
         {},
         {"901||Archived note", "1001||Asked about sizes", "1002||Old note",
          "1005||" + kLongComment, "1012||Second note", "1040|Rush order|"}},
        {"AnotherAssociatesCommentIsNotShown",
         0,
         core::ReportRange::Custom,
         Date(2024, 3, 1),
         Date(2024, 3, 5),
         {"1004||Wants gift wrap"}},
        {"NoComments", 1, core::ReportRange::Today, {}, {}, {}},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = open();
        ProdrevwScreen screen(s);
        screen.highlight(c.associate);
        screen.chooseRange(c.range);
        if (c.range == core::ReportRange::Custom) {
            screen.setBegdate(c.begin);
            screen.setEnddate(c.end);
        }
        if (!c.shown.empty()) {
            ui().expectYesNo("Send to printer?", false);
        }
        screen.preview();
        if (c.shown.empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{"No matching records found."});
            EXPECT_TRUE(m_rig->reports.requests().empty());
        } else {
            ASSERT_EQ(m_rig->reports.requests().size(), 1U);
            const platform::RecordedReport& run = m_rig->reports.requests()[0];
            EXPECT_EQ(run.layout, "prodrevw");
            EXPECT_EQ(lines(run, {"ordernum", "odr_comm", "custcomm"}), c.shown);
        }
        if (c.range == core::ReportRange::All) {
            EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
        }
        finish();
    }
}

// Yes prints after the printer dialog; the copy holds every order of the associate, in
// stored order, the comments cut to 254 characters.
TEST_P(ProdrevwTest, CopyHoldsEveryOrderWithTheCommentsCut) {
    QUORVANE_REQUIRE_PYTHON();
    addComments();
    core::Session& s = open();
    setRpttoxls(true);
    ProdrevwScreen screen(s);
    EXPECT_EQ(screen.listLines().at(1), "ABE   Abe Archer");
    screen.highlight(1);
    screen.setBegdate(Date(2024, 3, 1));
    const std::filesystem::path file = std::filesystem::path(s.dataSet.tempdir) / "review.xlsx";
    ui().expectYesNo("Send to printer?", true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(runs[1].records.size(), 4U);
    EXPECT_EQ(sheetRows(file),
              (std::vector<std::string>{
                  "ordernum|odr_date|custnum|odr_type|odr_comm|custcomm",
                  "1001|03/01/2024|1|S||Asked about sizes", "1002|03/01/2024|2|S||",
                  "1005|03/03/2024|1|R||" + kLongComment.substr(0, 254), "1010|03/04/2024|4|E||",
                  "1012|03/04/2024|1|S||Second note", "1040|03/02/2024|2|S|Rush order|"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ProdrevwTest);

}  // namespace
}  // namespace quorvane::testing
