/*
 * Drives the overdue orders screen and its Tallipay variant as a user would, setting choices and
 * pressing preview or print, then checks what came out: the recorded report request, a spreadsheet
 * file, a message, or the arguments handed to a client's hook program. Expected order numbers are
 * compared in sequence, so the lists pin sorting as well as selection. Each test starts with
 * begin(), which yields the session the screens run on, and ends with finish(). Answers to dialogs
 * are scripted before the preview or print that raises them.
 */
#include "receivables/overdue_orders_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "receivables_report_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::ReportRequest;
using platform::Value;

constexpr const char* kExportQuestion = "Export report contents to Excel?";

// Hook calls are recorded in two steps: addHookProgram() writes the row that assigns the hook to a
// client, and registerHookProgram() supplies the callable for that same client. The tests do the
// first before begin() and the second on the session begin() returns.
class OverdueOrdersReportTest : public testing::ReceivablesReportTest {
protected:
    /// A client program for hook 4 that records what it was handed and the rows it found.
    void addHookProgram(int client) {
        // The row gives the program with folder and extension, custom\arreport.prg, while
        // registerHookProgram() registers it as plain arreport.
        appendRow(store().installation(), "custom_programs_map",
                  {{"clinum", Value(int64_t{client})},
                   {"custom_id", Value(int64_t{kOverdueOrdersHook})},
                   {"active", Value(true)},
                   {"progcall", Value("custom\\arreport.prg")}});
        m_hookClient = client;
    }

    // Relies on m_hookClient, so addHookProgram() has to come first. The callable captures this
    // and writes into the fixture's vectors.
    void registerHookProgram(core::Session& s) {
        s.customPrograms.add(
            m_hookClient, kOverdueOrdersHook, "arreport",
            [this](core::Session& session, const std::vector<Value>& args) {
                // Joins the arguments with bars: dates as month/day/year, text as it is, anything
                // else as an integer. An empty text after the first argument still gets its bar,
                // so it shows up as two bars in a row.
                std::string line;
                for (const Value& arg : args) {
                    line += (line.empty() ? "" : "|") + (arg.isDate() ? arg.date().toMdy()
                                                         : arg.isText()
                                                             ? arg.text()
                                                             : std::to_string(arg.integer()));
                }
                hookCalls.push_back(line);
                // The hook receives its rows through the session's selected table, not as an
                // argument. With no table selected an empty alias is recorded and hookOrders keeps
                // its former content.
                platform::Table* rows = session.selectedTable();
                hookRows.push_back(rows == nullptr ? std::string() : rows->alias());
                if (rows != nullptr) {
                    hookOrders = integers(*rows, "ordernum");
                }
            });
    }

    // Reads the temp directory from the rig's session, so call it after begin().
    std::filesystem::path exportPath(const char* name) {
        return std::filesystem::path(m_rig->session->dataSet.tempdir) / name;
    }

    int m_hookClient = 0;
    std::vector<std::string> hookCalls;
    std::vector<std::string> hookRows;
    // Replaced on each call that finds a table, unlike the two vectors above, which gain one entry
    // per call.
    std::vector<int64_t> hookOrders;
};

TEST_P(OverdueOrdersReportTest, OpensWithNoBeginDateAndAllThenRunsFrom1980) {
    core::Session& s = begin();
    OverdueOrdersReport screen(s);
    EXPECT_TRUE(screen.begdate().isEmpty());
    EXPECT_EQ(screen.enddate(), today());
    EXPECT_TRUE(screen.shipDateBasis());
    EXPECT_TRUE(screen.orderByDate());
    EXPECT_FALSE(screen.shippedOnly());
    EXPECT_FALSE(screen.overdueOnly());
    EXPECT_FALSE(screen.tallipayShown());
    // Previewing with nothing chosen shows the defaults reaching the report: both filters go out
    // as the word All and the begin date stays an empty date.
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& first = m_rig->reports.requests().at(0);
    EXPECT_EQ(first.layout, kOverdueOrdersByDateLayout);
    EXPECT_EQ(first.output, ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(first.values.at("salesid"), Value("All"));
    EXPECT_EQ(first.values.at("advert"), Value("All"));
    EXPECT_EQ(first.values.at("begdate"), Value(Date()));
    // The order not yet shipped is there while the begin date is empty.
    EXPECT_EQ(reported(0, "ordernum"),
              (std::vector<int64_t>{1005, 1014, 1006, 1001, 1002, 1008, 1009, 1004}));

    screen.chooseRange(core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    screen.setOrderByDate(false);
    screen.setSalesId("xyz9");
    // The typed id is put in upper case and cut to three characters: xyz9 becomes XYZ.
    EXPECT_EQ(screen.salesId(), "XYZ");
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    const platform::RecordedReport& second = m_rig->reports.requests().at(1);
    EXPECT_EQ(second.layout, kOverdueOrdersLayout);
    EXPECT_EQ(second.output, ReportRequest::Output::PrintDialog);
    EXPECT_EQ(second.values.at("salesid"), Value("XYZ"));
    EXPECT_EQ(reported(1, "ordernum"), (std::vector<int64_t>{1014, 1004, 1008, 1006, 1009}));
    // The working table must be closed once the report has run.
    EXPECT_EQ(s.area(kOverdueOrders), nullptr);
    finish();
}

// One choice on the screen and the order numbers, in report sequence, that it should leave.
struct ScreenCase {
    const char* name;
    std::function<void(OverdueOrdersReport&)> set;
    std::vector<int64_t> ordernums;
};

TEST_P(OverdueOrdersReportTest, TheScreensChoicesSelect) {
    const std::vector<ScreenCase> cases = {
        {"shipped only",
         [](OverdueOrdersReport& r) { r.setShippedOnly(true); },
         {1014, 1006, 1001, 1002, 1008, 1009, 1004}},
        // Due today is kept, due tomorrow dropped.
        {"overdue only",
         [](OverdueOrdersReport& r) { r.setOverdueOnly(true); },
         {1005, 1014, 1006, 1001, 1008, 1009, 1004}},
        {"source key F1", [](OverdueOrdersReport& r) { r.setAdvert("f1"); }, {1005, 1001, 1002}},
        {"order date basis",
         [](OverdueOrdersReport& r) {
             r.setShipDateBasis(false);
             // Orders 1014 (ordered 2023-01-15) and 1004 (2023-12-01) fall before this date and
             // drop out. ASSERT_TRUE needs a function returning void, and a failure here leaves
             // just the lambda, not the test.
             ASSERT_TRUE(r.typeBegdate("01/01/2024"));
         },
         {1001, 1002, 1006, 1008, 1009, 1005}},
    };
    core::Session& s = begin();
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the recorder and building a new screen keep the cases apart: request 0 is then
        // this case's own, and no choice carries over from the case before.
        m_rig->reports.clear();
        OverdueOrdersReport screen(s);
        c.set(screen);
        screen.preview();
        ASSERT_EQ(m_rig->reports.requests().size(), 1u);
        EXPECT_EQ(reported(0, "ordernum"), c.ordernums);
    }
    finish();
}

TEST_P(OverdueOrdersReportTest, NoRowsCancelTheReport) {
    core::Session& s = begin(true);
    OverdueOrdersReport screen(s);
    screen.setSalesId("QQQ");
    screen.preview();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoMatchingOrders)}));
    // An emptied end date is refused before anything is selected.
    ASSERT_TRUE(screen.typeEnddate("  /  /    "));
    screen.print();
    EXPECT_EQ(m_rig->ui.lastMessage(), "Please enter an END date before previewing/printing.");
    finish();
}

TEST_P(OverdueOrdersReportTest, TheSourceKeyLookupFillsTheKey) {
    core::Session& s = begin();
    std::string answer = "f12";
    s.modules.add("advtlkup", [&answer](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    OverdueOrdersReport screen(s);
    screen.sourceKeyLookup();
    EXPECT_EQ(screen.advert(), "F12");
    answer.clear();  // a cancelled lookup leaves the key
    screen.sourceKeyLookup();
    EXPECT_EQ(screen.advert(), "F12");
    screen.preview();
    // F12 leaves 1002 alone, whereas the shorter key F1 in the cases above also selects 1002,
    // together with 1005 and 1001.
    EXPECT_EQ(reported(0, "ordernum"), (std::vector<int64_t>{1002}));
    EXPECT_EQ(m_rig->reports.requests().at(0).values.at("advert"), Value("F12"));
    finish();
}

TEST_P(OverdueOrdersReportTest, TheExportCopiesTheShipDateColumns) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = begin(true);
    OverdueOrdersReport screen(s);
    // Both ends of the range count: 1001 shipped on 02/04 and 1002 on 02/05, and both are
    // exported. Their due dates lie 30 days after shipping, counted across the 29 days of February
    // 2024.
    ASSERT_TRUE(screen.typeBegdate("02/04/2024"));
    ASSERT_TRUE(screen.typeEnddate("02/05/2024"));
    const std::filesystem::path file = exportPath("ar.xlsx");
    m_rig->ui.expectYesNo(kExportQuestion, true);
    m_rig->ui.expectSaveFile(file.string(), "Export to:");
    screen.preview();
    EXPECT_EQ(quorvane::testing::sheetRows(file),
              (std::vector<std::string>{
                  "ordernum|lastname|firstname|phone|odr_date|fxshipdate|due_date|odr_total|"
                  "balance",
                  "1001|Smith|John|555-1000|2024-01-20|2024-02-04|2024-03-05|100|60",
                  "1002|Smith|John|555-1000|2024-01-25|2024-02-05|2024-03-06|50|50",
              }));
    EXPECT_EQ(s.area(kOverdueOrders), nullptr);
    finish();
}

TEST_P(OverdueOrdersReportTest, TheExportOnTheOrderDateLeavesTheShipDateOut) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = begin(true);
    OverdueOrdersReport screen(s);
    screen.setShipDateBasis(false);
    // A range of a single day still selects that day's order. On this basis the sheet has eight
    // columns, without fxshipdate.
    ASSERT_TRUE(screen.typeBegdate("02/10/2024"));
    ASSERT_TRUE(screen.typeEnddate("02/10/2024"));
    const std::filesystem::path file = exportPath("ar_odr.xlsx");
    m_rig->ui.expectYesNo(kExportQuestion, true);
    m_rig->ui.expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // The released refund: listed, its balance what is left of its negative total.
    EXPECT_EQ(quorvane::testing::sheetRows(file),
              (std::vector<std::string>{
                  "ordernum|lastname|firstname|phone|odr_date|due_date|odr_total|balance",
                  "1008|Smith|John|555-1000|2024-02-10|2024-02-10|-25|-25",
              }));
    // Answering No writes nothing.
    m_rig->ui.expectYesNo(kExportQuestion, false);
    screen.preview();
    finish();
}

TEST_P(OverdueOrdersReportTest, HookFourTakesThePlaceOfThePrintedReport) {
    addHookProgram(0);
    core::Session& s = begin(true);
    registerHookProgram(s);
    OverdueOrdersReport screen(s);
    screen.chooseRange(core::ReportRange::All);
    screen.setOrderByDate(false);
    screen.setAdvert("F1");
    // The spreadsheet is still offered after the client program.
    m_rig->ui.expectYesNo(kExportQuestion, false);
    screen.print();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    // In order: begin date, end date, sales id, source key, subtitle, sort choice and output. The
    // subtitle is empty here, and the sort choice is 2 because ordering by date was switched off;
    // it is 1 when on.
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"01/01/1980|03/05/2024|All|F1||2|PRINT"}));
    EXPECT_EQ(hookRows, (std::vector<std::string>{std::string(kOverdueOrders)}));
    // Order 1005 also matches F1 but has not shipped, so the 1980 begin date on the ship date
    // basis excludes it. With an empty begin date it would be listed.
    EXPECT_EQ(hookOrders, (std::vector<int64_t>{1001, 1002}));
    // No rows: the hook does not run.
    screen.setAdvert("ZZ");
    screen.preview();
    EXPECT_EQ(hookCalls.size(), 1u);
    finish();
}

// Runs the same fixture under the Tallipay client code, which makes the Tallipay box appear on the
// screen.
class TallipayClientTest : public OverdueOrdersReportTest {
protected:
    int clientCode() const override { return kTallipayClient; }
};

TEST_P(TallipayClientTest, TheTallipayBoxChangesOnlyTheSubtitleHandedToTheHook) {
    addHookProgram(kTallipayClient);
    core::Session& s = begin();
    OverdueOrdersReport screen(s);
    EXPECT_TRUE(screen.tallipayShown());
    // The hook row exists but no program is registered yet, so these two previews still go to the
    // printed report. Registering earlier would leave no requests to compare.
    screen.preview();
    screen.setTallipayOnly(true);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    EXPECT_EQ(reported(0, "ordernum"), reported(1, "ordernum"));
    registerHookProgram(s);
    screen.preview();
    screen.setTallipayOnly(false);
    screen.preview();
    EXPECT_EQ(hookCalls, (std::vector<std::string>{
                             "  /  /    |03/05/2024|All|All|Tallipay Balances Only|1|PREVIEW",
                             "  /  /    |03/05/2024|All|All||1|PREVIEW",
                         }));
    finish();
}

TEST_P(TallipayClientTest, TheTallipayReportOpensOnMonthToDateAndExportsItsColumns) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = begin(true);
    // The module opens the form itself, so this callback works the screen while modules.run()
    // below is still executing. The checks after that call rely on its two reports and its file.
    m_rig->screens.expectForm<TallipayOrdersReport>([&](TallipayOrdersReport& screen) {
        EXPECT_EQ(screen.range(), core::ReportRange::MonthToDate);
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
        EXPECT_EQ(screen.enddate(), today());
        // This month: the over-collected order only.
        m_rig->ui.expectYesNo(kExportQuestion, false);
        // From 03/01 to 03/05 only 1016, ordered on 03/02, qualifies.
        screen.preview();
        screen.chooseRange(core::ReportRange::All);
        EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
        m_rig->ui.expectYesNo(kExportQuestion, true);
        m_rig->ui.expectSaveFile(exportPath("tp.xlsx").string(), "Export to:");
        screen.print();
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "TalliPay_Orders_Report"));
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    EXPECT_EQ(m_rig->reports.requests().at(0).layout, kTallipayOrdersLayout);
    EXPECT_EQ(reported(0, "ordernum"), (std::vector<int64_t>{1016}));
    EXPECT_EQ(reported(1, "ordernum"),
              (std::vector<int64_t>{1014, 1001, 1002, 1012, 1013, 1005, 1016, 1004}));
    const std::vector<std::string> sheet = quorvane::testing::sheetRows(exportPath("tp.xlsx"));
    // One heading row plus the eight orders of the second report, in the same sequence: 1016 is
    // seventh in that list and so sits at index 7.
    ASSERT_EQ(sheet.size(), 9u);
    EXPECT_EQ(sheet.at(0), "ordernum|lastname|firstname|phone|odr_date|due_date|odr_total|balance");
    EXPECT_EQ(sheet.at(1), "1014|Jones|Mary|555-2000|2023-01-15|2023-01-25|12|10");
    EXPECT_EQ(sheet.at(7), "1016|Smith|John|555-1000|2024-03-02|2024-03-02|40|-15");
    EXPECT_EQ(sheet.at(8), "1004|Jones|Mary|555-2000|2023-12-01|2023-12-31|30|30");
    EXPECT_EQ(s.area(kTallipayOrders), nullptr);
    finish();
}

TEST_P(OverdueOrdersReportTest, EveryReportModuleIsRegistered) {
    core::Session& s = begin();
    for (const char* module : {"overdue_orders_report", "TalliPay_Orders_Report",
                               "payment_on_account_history", "Open_Account_Balances"}) {
        EXPECT_TRUE(s.modules.has(module)) << module;
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OverdueOrdersReportTest);
// A derived fixture doesn't inherit its base's instantiation. Without this line the
// TallipayClientTest cases would have no parameters to run with.
QUORVANE_INSTANTIATE_ENGINES(TallipayClientTest);

}  // namespace
}  // namespace quorvane::receivables
