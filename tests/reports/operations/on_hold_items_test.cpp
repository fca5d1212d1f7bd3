// On Hold Items: the hold-date test by `act_hld_dt`, the screen's own range list, the
// orders never listed, the summary by default, the refused empty dates and the spreadsheet
// copies of the summary and of the lines.
#include "reports/operations/on_hold_items.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "core/date_pickers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "reports/operations/operations_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::HoldRange;
using reports::operations::OnHoldItemsScreen;
using Texts = std::vector<std::string>;

// A row of `orders` as SetUp() writes it. A default `Date()` in `holduntil` stands for no hold
// date. The hold reason isn't a field here: SetUp() derives it from the number, so 5001 gets "Call
// 5001" and a test can recognise an order by that text.
struct HeldOrder {
    int64_t ordernum;
    const char* type;
    const char* status;
    int64_t custnum;
    const char* salesId;
    bool processed;
    Date holduntil;
};

// An order line, tied to its order by `ordernum`; 5001 and 5007 have two each. `total` is kept as
// text and parsed to a Decimal in SetUp(), so the amounts stay exact.
struct HeldLine {
    int64_t ordernum;
    const char* item;
    int64_t quanto;
    const char* total;
    const char* status;
};

// Today is 03/05/2024; "All" runs to 03/05/2034.
const std::vector<HeldOrder> kOrders = {
    {5001, "S", "A", 1, "JO", false, Date(2024, 3, 5)},   // held until today
    {5002, "S", "A", 2, "KL", false, Date(2024, 3, 6)},   // until tomorrow
    {5003, "S", "A", 3, "JO", true, Date(2024, 3, 10)},   // processed
    {5004, "S", "D", 3, "JO", false, Date(2024, 3, 10)},  // cancelled
    {5005, "S", "A", 3, "JO", false, Date()},             // no hold date
    {5006, "B", "A", 1, "KL", false, Date(2034, 3, 6)},   // beyond 120 months
    {5007, "S", "A", 2, "KL", false, Date(2024, 4, 1)},
    {5008, "S", "A", 99, "KL", false, Date(2024, 3, 7)},  // no such customer
    {5009, "E", "A", 2, "KL", false, Date(2024, 3, 7)},   // empty parent
};
// Orders that must stay out have lines with a stocked item too, so it is the order's own state
// that drops them and not a lack of lines. With "All" and the switch set, four lines remain: 5001
// twice, 5002 once and the B200 line of 5007.
const std::vector<HeldLine> kLines = {
    {5001, "A100", 2, "20.00", "A"}, {5001, "B200", 1, "5.00", ""},
    // The line's own status is not tested.
    {5002, "A100", 3, "30.00", "D"}, {5003, "A100", 1, "10.00", ""},
    {5004, "A100", 1, "10.00", ""},  {5005, "A100", 1, "10.00", ""},
    {5006, "KIT1", 1, "25.00", ""},
    // An item without a SKU is left out.
    {5007, "ZZZ9", 1, "1.00", ""},   {5007, "B200", 4, "20.00", ""},
    {5008, "A100", 1, "10.00", ""},  {5009, "A100", 1, "10.00", ""},
};

class OnHoldItemsTest : public OperationsReportTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the rows below are added to its data.
        OperationsReportTest::SetUp();
        for (const HeldOrder& o : kOrders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.ordernum)},
                       {"custnum", Value(o.custnum)},
                       {"odr_type", Value(o.type)},
                       {"odr_status", Value(o.status)},
                       {"sales_id", Value(o.salesId)},
                       {"processed", Value(o.processed)},
                       {"holduntil", Value(o.holduntil)},
                       {"holdreason", Value("Call " + std::to_string(o.ordernum))}});
        }
        for (const HeldLine& l : kLines) {
            appendRow(data(), "items",
                      {{"ordernum", Value(l.ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"it_total", Value(platform::Decimal::parseOrThrow(l.total))},
                       {"it_status", Value(l.status)}});
        }
    }

    // Writes the switch before the session is opened, so each session starts with the value under
    // test. With true, an order held until today (5001, 03/05/2024) is listed; with false, the
    // first date that passes is tomorrow's (5002).
    core::Session& openWith(bool holdTodayPasses) {
        setInstallationRow("switches", {{"act_hld_dt", Value(holdTodayPasses)}});
        core::Session& s = open();
        // As the start-up leaves it: the client code's row current.
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        s.area("switches")->goTop();
        return s;
    }

    // Needs at least one recorded run, since it takes the last element. Where no run is expected,
    // the tests compare runs() instead.
    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    size_t runs() { return m_rig->reports.requests().size(); }
    /// The rows the layout read, as "item|ordernum|quanto".
    Texts reported() {
        // Keeps the order in which the rows were recorded, so comparing with a list also checks
        // the sort: by item, then by order number. Trailing blanks are cut from the item so that
        // it equals the plain code.
        Texts out;
        for (const platform::Record& row : lastRun().records) {
            out.push_back(platform::rtrim(platform::textOf(row.get("item"))) + "|" +
                          std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
                          std::to_string(platform::integerOf(row.get("quanto"))));
        }
        return out;
    }
};

// One selection and the rows it must give. `begin` and `end` are read only when `range` is Custom,
// and empty `rows` means that no report may run at all.
struct HoldCase {
    const char* name;
    bool holdTodayPasses;
    HoldRange range;
    Date begin;  // with `end`, typed in place of the range when set
    Date end;
    const char* salesId;
    Texts rows;
};

TEST_P(OnHoldItemsTest, TheHoldDateTestAndTheRanges) {
    // Some cases rest on one order. One week ends on 03/12/2024, so 5002 (03/06) is in and 5007
    // (04/01) is out. "J" finds the JO order 5001, while "J_" finds nothing, because the
    // underscore must not act as a wildcard for the O. Order 5006, held until 03/06/2034, is one
    // day past the end of "All" and appears only when a later end date is typed.
    const std::vector<HoldCase> cases = {
        {"after today", false, HoldRange::All, Date(), Date(), "",
         Texts{"A100|5002|3", "B200|5007|4"}},
        {"on or after today", true, HoldRange::All, Date(), Date(), "",
         Texts{"A100|5001|2", "A100|5002|3", "B200|5001|1", "B200|5007|4"}},
        {"sales ID prefix", true, HoldRange::All, Date(), Date(), "J",
         Texts{"A100|5001|2", "B200|5001|1"}},
        {"sales ID J_ literally", true, HoldRange::All, Date(), Date(), "J_", Texts{}},
        {"today, switch set", true, HoldRange::Today, Date(), Date(), "",
         Texts{"A100|5001|2", "B200|5001|1"}},
        {"today, switch clear", false, HoldRange::Today, Date(), Date(), "", Texts{}},
        {"one week", false, HoldRange::OneWeek, Date(), Date(), "", Texts{"A100|5002|3"}},
        {"ends before today", true, HoldRange::Custom, Date(2024, 1, 1), Date(2024, 3, 4), "",
         Texts{}},
        {"past 120 months", false, HoldRange::Custom, Date(2024, 3, 5), Date(2034, 12, 31), "",
         Texts{"A100|5002|3", "B200|5007|4", "KIT1|5006|1"}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch differs between cases, so each one opens its own session and ends it with
        // finish() before the next begins.
        core::Session& s = openWith(c.holdTodayPasses);
        OnHoldItemsScreen screen(s);
        if (c.range == HoldRange::Custom) {
            // The dates go in as month/day/year text, as a user would type them, and typing them
            // is what turns the range to Custom.
            ASSERT_TRUE(screen.typeHoldBegdate(c.begin.toMdy()));
            ASSERT_TRUE(screen.typeHoldEnddate(c.end.toMdy()));
            EXPECT_EQ(screen.holdRange(), HoldRange::Custom);
        } else {
            screen.chooseHoldRange(c.range);
        }
        ASSERT_TRUE(screen.setSalesId(c.salesId));
        // Counted per case, so the checks below look at what this preview added and not at a
        // total.
        const size_t before = runs();
        screen.preview();
        // Finding nothing is not a failure: the result is 0 for the empty cases too, whereas a
        // refused date gives -1.
        EXPECT_EQ(screen.lastResult(), 0);
        if (c.rows.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(messages(), Texts{"No matching data found."});
        } else {
            // An ASSERT, because without a new run reported() would read the run of an earlier
            // case, or have none to read.
            ASSERT_EQ(runs(), before + 1);
            EXPECT_EQ(reported(), c.rows);
            EXPECT_EQ(lastRun().layout, "onholdrp");
        }
        finish();
    }
}

// The opening range starts today and ends 120 months later, 03/05/2034. print() and preview() are
// told apart by the output they request.
TEST_P(OnHoldItemsTest, OpensOnAllInSummaryAndPrintsWithoutTheDialog) {
    core::Session& s = openWith(true);
    OnHoldItemsScreen screen(s);
    EXPECT_EQ(screen.holdRange(), HoldRange::All);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.enddate(), Date(2034, 3, 5));
    EXPECT_TRUE(screen.sumonly());
    EXPECT_EQ(screen.summarystmt(), "SUMMARY");
    screen.print();
    EXPECT_TRUE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDefault);
    // A reference into the recorded run, so it is read before the next preview() records another.
    // With the switch set, the first row is item A100 of order 5001, whose customer is number 1.
    const platform::Record& first = lastRun().records.front();
    // The fixture's customers have no first name: the blank that joins the names stays.
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("customer"))), " Adams");
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("desc"))), "");
    EXPECT_EQ(first.get("holduntil"), Value(Date(2024, 3, 5)));
    EXPECT_EQ(platform::rtrim(platform::textOf(first.get("holdreason"))), "Call 5001");
    screen.setSumonly(false);
    EXPECT_EQ(screen.summarystmt(), "");
    screen.preview();
    EXPECT_FALSE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PreviewPrintDialog);

    struct RangeCase {
        HoldRange range;
        Date end;
    };
    // The same screen takes one range after another, so this also shows that each end is counted
    // from today and not from the previous end: one month after one week gives 04/05, not 04/12.
    for (const RangeCase& c : {RangeCase{HoldRange::Today, Date(2024, 3, 5)},
                               RangeCase{HoldRange::OneWeek, Date(2024, 3, 12)},
                               RangeCase{HoldRange::OneMonth, Date(2024, 4, 5)},
                               RangeCase{HoldRange::OneYear, Date(2025, 3, 5)}}) {
        screen.chooseHoldRange(c.range);
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
        EXPECT_EQ(screen.enddate(), c.end);
    }
    finish();
}

TEST_P(OnHoldItemsTest, AnEmptyDateIsRefused) {
    core::Session& s = openWith(true);
    OnHoldItemsScreen screen(s);
    // A blank date is accepted while typing; the refusal comes only when the report is asked for.
    ASSERT_TRUE(screen.typeHoldBegdate("  /  /    "));
    screen.print();
    EXPECT_EQ(screen.lastResult(), -1);
    EXPECT_EQ(screen.holdFocus(), reports::frame::FrameFocus::BeginDate);
    // The begin date is filled in again so that the empty end date is the only thing left to
    // refuse. This time preview() is used, which shows that both ways of running the report make
    // the check.
    ASSERT_TRUE(screen.typeHoldBegdate("03/05/2024"));
    ASSERT_TRUE(screen.typeHoldEnddate("  /  /    "));
    screen.preview();
    EXPECT_EQ(screen.lastResult(), -1);
    EXPECT_EQ(screen.holdFocus(), reports::frame::FrameFocus::EndDate);
    EXPECT_EQ(messages(), (Texts{"Please enter a BEGIN date before previewing/printing.",
                                 "Please enter an END date before previewing/printing."}));
    EXPECT_EQ(runs(), 0U);
    finish();
}

TEST_P(OnHoldItemsTest, ThePickerTakesTheDateItShowedLast) {
    core::Session& s = openWith(true);
    OnHoldItemsScreen screen(s);
    // The answer to the form is set up before the call that opens it.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2024, 3, 9));
        picker.ok();
    });
    screen.pickHoldBegdate();
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 9));
    EXPECT_EQ(screen.holdRange(), HoldRange::Custom);
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) { picker.cancel(); });
    screen.pickHoldEnddate();
    // Cancel leaves the end date as "All" had set it, although the range is Custom by now.
    EXPECT_EQ(screen.enddate(), Date(2034, 3, 5));
    finish();
}

TEST_P(OnHoldItemsTest, TheSpreadsheetCopiesOfTheSummaryAndTheLines) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = openWith(true);
    OnHoldItemsScreen screen(s);
    screen.setExporttoexcel(true);
    TempDir folder;
    const std::filesystem::path summary = folder.path() / "summary.xlsx";
    // Both answers are queued before preview(), in the order the questions come: first whether to
    // export, then where to save.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(summary.string(), "Export to:");
    screen.preview();
    // Sums over the listed lines: A100 has 2 + 3 pieces for 20.00 + 30.00, and B200 has 1 + 4 for
    // 5.00 + 20.00.
    EXPECT_EQ(sheetRows(summary), (Texts{"item|quantity|total", "A100|5|50", "B200|5|25"}));

    screen.setSumonly(false);
    const std::filesystem::path lines = folder.path() / "lines.xlsx";
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(lines.string(), "Export to:");
    screen.preview();
    const Texts rows = sheetRows(lines);
    // A heading and the four listed lines. The size is asserted first because the checks below
    // index into the rows.
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0],
              "item|desc|onhand|reserved|ordernum|customer|phone|quanto|holduntil|holdreason");
    // The second line, A100 of order 5002. The customer keeps the leading blank of the joined
    // name, and the empty description shows as "-".
    EXPECT_EQ(rows[2], "A100|-|0|0|5002| Baker|-|3|2024-03-06|Call 5002");
    finish();
}

TEST_P(OnHoldItemsTest, TheSummaryPrintsToPdfByItem) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    ensureGuiApplication();
    core::Session& s = openWith(true);
    // This test needs the layout itself and not just the recorded rows, so the layouts are
    // registered with the session before the preview.
    reports::operations::registerOnHoldItemsLayouts(s.context().reportLayouts());
    OnHoldItemsScreen screen(s);
    TempDir folder;
    const std::filesystem::path pdf = folder.path() / "held.pdf";
    printToPdf(*m_rig, pdf, [&] { screen.preview(); });
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(text.find("On Hold Items Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Hold Date 03/05/2024 - 03/05/2034"), std::string::npos) << text;
    EXPECT_NE(text.find("Total A100"), std::string::npos) << text;
    EXPECT_NE(text.find("Total B200"), std::string::npos) << text;
    // Summary: the lines themselves are not printed.
    EXPECT_EQ(text.find("Call 5002"), std::string::npos) << text;
    finish();
}

// Supplies the engines as parameters; without it the TEST_P bodies above would have nothing to run
// with.
QUORVANE_INSTANTIATE_ENGINES(OnHoldItemsTest);

}  // namespace
}  // namespace quorvane::testing
