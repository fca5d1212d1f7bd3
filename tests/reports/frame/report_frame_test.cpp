/*
 * Runs a small orders report through the report frame and checks its dates, export preference,
 * messages, output requests and closing of rows. The fixture's open() fills live and archived
 * orders, logs a user in and opens the logins table. OrdersReport then copies the matching orders
 * into a work table and hands the frame a ReportRun that names it. Expected questions and dialogs
 * are queued before the call that raises them. Assertions read what the fixture recorded:
 * messages, report requests, the stored login field and the screen's own counters.
 */
#include "reports/frame/report_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/date_pickers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::frame::ReportRun;
using reports::frame::ReportScreen;

// Serves as the layout name in the registry and as the alias of the work area, so a test can ask
// the session under this name whether the rows were closed after a run.
constexpr std::string_view kRows = "tmpords";

/// A report over the orders of the range, live and archived, in order-number order.
class OrdersReport : public ReportScreen {
public:
    static constexpr std::string_view kFormName = "test_orders_report";
    std::string_view formName() const override { return kFormName; }

    // Opens on the month to date, and "All" begins on 1 January 1980. With exportBox false the
    // screen ignores the login's stored preference.
    explicit OrdersReport(core::Session& session, bool exportBox = true)
        : ReportScreen(session, core::ReportRange::MonthToDate, reports::frame::kAllFrom1980,
                       exportBox) {}

    /// The archived years' rule of the refund screens: empty dates filled in.
    void fillEmptyDates() {
        // Both dates are handed over together, so a date that is not empty goes back unchanged.
        // The end date falls back to the session's clock, which the fixture holds at 5 March 2024,
        // and not to the machine's date.
        keepDates(begdate().isEmpty() ? reports::frame::kAllFrom1980 : begdate(),
                  enddate().isEmpty() ? session().clock().today() : enddate());
    }

    // Set before a run: with it the build step refuses an empty end date, without it the build
    // goes on with whatever dates stand.
    bool needsEnd = false;
    // The order given here is the column order of the sheet, whatever order the rows' own fields
    // have.
    std::vector<std::string> exportColumns;
    // When set, the run carries its own export step, which leaves a line in produced.
    bool ownExport = false;
    // Counts finished runs. A run that finds no rows still counts, while one refused in
    // buildReport does not.
    int afterRuns = 0;
    /// The first order number and the row count each own output or export step saw.
    std::vector<std::string> produced;

protected:
    // Returning nullopt abandons the run: no layout is requested and afterReport is not called.
    // Otherwise the returned run names the work area holding the rows, which stays open for the
    // frame to output and then close.
    std::optional<ReportRun> buildReport(Output) override {
        if (needsEnd && !requireEnddate()) {
            return std::nullopt;
        }
        // An area left under this alias is closed first, so that each run starts from an empty
        // table and not from rows of an earlier one.
        core::Session& s = session();
        (void)s.closeArea(kRows);
        platform::Table& rows = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout(kRows), std::string(kRows)));
        // Copies the orders dated within the range, both ends included, into the work table. It
        // serves the live table and each archived year alike, so rows arrive in reading order and
        // are sorted only by the order set afterwards. For the month to date it takes 300 (1
        // March) and 301 (4 March) and passes over 299 (29 February).
        const auto take = [&](platform::Table& orders) {
            for (orders.goTop(); !orders.eof(); orders.skip()) {
                const Date date = orders.get("odr_date").date();
                if (date >= begdate() && date <= enddate()) {
                    platform::Record row(rows.schema());
                    for (const char* field : {"ordernum", "odr_date", "odr_total", "custnum"}) {
                        row.set(field, orders.get(field));
                    }
                    (void)rows.append(row);
                }
            }
        };
        take(*core::openDataSetApart(s, "orders", "_frame"));
        (void)reports::frame::forEachArchiveYear(
            s, reports::frame::archiveSpan(begdate(), enddate()),
            [&](reports::frame::ArchiveYearTables& year) { take(year.ohist); });
        (void)rows.setOrder("ordernum");
        // Only the title is set here, yet the tests also find begdate and enddate among the
        // request's values: those come from the frame.
        ReportRun run;
        run.rowsAlias = std::string(kRows);
        run.layout = "orders_test";
        run.values["title"] = Value("Orders");
        run.exportFile = "Orders.XLS";
        run.exportColumns = exportColumns;
        if (ownExport) {
            // The step captures this, so the run must not outlive the screen. It reads the current
            // record without moving, so the order number it notes shows where the frame left the
            // table; the tests expect the first row, 300.
            run.exportStep = [this](platform::Table& rows) {
                produced.push_back("export " + std::to_string(rows.get("ordernum").integer()) +
                                   " of " + std::to_string(rows.count()));
            };
        }
        return run;
    }
    void afterReport() override { ++afterRuns; }
    // Replaces the layout when the output is a file. Like the export step it reads the record it
    // is given without moving, so the noted number proves the table stands on its first row.
    void produceFile(const ReportRun& run, platform::Table& rows) override {
        produced.push_back(run.layout + " file " + std::to_string(rows.get("ordernum").integer()) +
                           " of " + std::to_string(rows.count()));
    }
};

/// Orders of March 2024 live and of 2023 and 2022 archived; ordrhist lists 2021 too, whose
/// folder holds no tables.
class ReportFrameTest : public DataSetScreenTest {
protected:
    // Builds the data, starts a session and logs JOE in. It must run before any report is made,
    // and before setPreference, which uses the logins area opened here. Passing false gives a data
    // set without the year list and without archived orders.
    core::Session& open(bool withYears = true) {
        addLogin("JOE", "pw");
        // Totals are parsed from text into decimals, so 31.50 is held exactly and does not pass
        // through a binary fraction.
        const auto order = [](int64_t num, Date date, const char* total) {
            return std::vector<std::pair<std::string, Value>>{
                {"ordernum", Value(num)},
                {"custnum", Value(int64_t{7})},
                {"odr_date", Value(date)},
                {"odr_total", Value(platform::Decimal::parseOrThrow(total))}};
        };
        // A data set without the year list is made without its table.
        platform::Database& db = withYears ? data() : fullDataSet("noyears", {"ordrhist"});
        // The numbers are appended out of order, so a sorted result shows the work table's order
        // at work. Order 299 falls one day before March and tells the month to date from wider
        // ranges.
        appendRow(db, "orders", order(300, Date(2024, 3, 1), "30.00"));
        appendRow(db, "orders", order(301, Date(2024, 3, 4), "31.50"));
        appendRow(db, "orders", order(299, Date(2024, 2, 29), "29.00"));
        if (withYears) {
            // The years are listed out of sequence, so visiting them newest first cannot come from
            // the table's own row order.
            for (int year : {2022, 2021, 2023}) {
                appendRow(
                    data(), "ordrhist",
                    {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
            }
            // Each of these years gets one order dated 1 June, 230 for 2023 and 220 for 2022. The
            // items table stays empty but has to exist for a visit that asks for items.
            for (auto [year, num] : {std::pair{2023, 230}, {2022, 220}}) {
                platform::Database& folder = *store().yearFolder("maindata", year);
                folder.createTable(store().registry().get("orders"));
                folder.createTable(store().registry().get("items"));
                appendRow(folder, "orders", order(num, Date(year, 6, 1), "10.00"));
            }
        }
        if (withYears) {
            (void)begin();
        } else {
            // This branch sets the rig by hand, because everything after it works through m_rig.
            m_rig = &newDataSetSession("noyears");
        }
        core::Session& s = *m_rig->session;
        // The user is set and logins opened before a report exists, since the export box takes its
        // starting state from this user's row.
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        return s;
    }

    // Writes the preference straight into the table, past any open screen, so a test can imitate a
    // change made elsewhere. The user name is trimmed before comparing because the field may carry
    // trailing blanks.
    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }

    // Takes the zero-based index of a run and reads the records kept in its request, so it works
    // after the work area is closed. An index with no run throws.
    std::vector<int64_t> reportedOrders(size_t run) {
        std::vector<int64_t> out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(row.get("ordernum").integer());
        }
        return out;
    }
};

// --- the dates -----------------------------------------------------------------------------

struct RangeCase {
    // Shown in the failure trace, so a failing pass of the loop can be told from the others.
    const char* name;
    core::ReportRange range;
    Date begin, end;
};

// One screen goes through all the cases in turn, so each range must replace both dates left by the
// one before. February 2024 ends on the 29th, which covers the leap year.
TEST_P(ReportFrameTest, RangesSetBothDatesAndAllBeginsWhereTheScreenSays) {
    core::Session& s = open();
    const Date today = s.clock().today();
    ASSERT_EQ(today, Date(2024, 3, 5));
    const std::vector<RangeCase> cases = {
        {"OpeningMonthToDate", core::ReportRange::MonthToDate, Date(2024, 3, 1), today},
        {"All", core::ReportRange::All, Date(1980, 1, 1), today},
        {"LastMonth", core::ReportRange::LastMonth, Date(2024, 2, 1), Date(2024, 2, 29)},
        {"EighteenPlus", core::ReportRange::Months18Plus, Date(1980, 1, 1), Date(2022, 10, 4)},
        {"LastYear", core::ReportRange::LastYear, Date(2023, 1, 1), Date(2023, 12, 31)},
    };
    OrdersReport report(s);
    EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        report.chooseRange(c.range);
        EXPECT_EQ(report.range(), c.range);
        EXPECT_EQ(report.begdate(), c.begin);
        EXPECT_EQ(report.enddate(), c.end);
    }
    // "Custom" keeps the dates as they stand.
    report.chooseRange(core::ReportRange::Custom);
    // The last case was LastYear, so its 1 January 2023 must still stand.
    EXPECT_EQ(report.begdate(), Date(2023, 1, 1));
    finish();
}

// Covers the ways a date can change: typed, refused, blanked, filled in by the report and picked
// from the calendar form. The range is set back to Today between them, so that a switch to Custom
// can be seen each time.
TEST_P(ReportFrameTest, TypingOrPickingADateMakesTheRangeCustom) {
    core::Session& s = open();
    OrdersReport report(s);
    EXPECT_TRUE(report.typeBegdate("02/10/2024"));
    EXPECT_EQ(report.begdate(), Date(2024, 2, 10));
    EXPECT_EQ(report.range(), core::ReportRange::Custom);

    report.chooseRange(core::ReportRange::Today);
    EXPECT_FALSE(report.typeEnddate("13/45/2024"));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5)) << "no date: nothing changed";
    EXPECT_EQ(report.range(), core::ReportRange::Today);
    // A box with only the mask's slashes counts as a valid empty date, unlike 13/45/2024, which is
    // refused and leaves date and range alone.
    EXPECT_TRUE(report.typeEnddate("  /  /    "));
    EXPECT_TRUE(report.enddate().isEmpty());
    EXPECT_EQ(report.range(), core::ReportRange::Custom);

    // Dates a report fills in itself: a date left as it is keeps the range's name.
    report.chooseRange(core::ReportRange::Today);
    report.fillEmptyDates();
    EXPECT_EQ(report.range(), core::ReportRange::Today);
    report.setBegdate(Date());
    report.fillEmptyDates();
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));

    report.chooseRange(core::ReportRange::Today);
    // Queued before pickBegdate, because the picker is answered while that call is still running.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2024, 1, 15));
        picker.ok();
    });
    report.pickBegdate();
    EXPECT_EQ(report.begdate(), Date(2024, 1, 15));
    EXPECT_EQ(report.range(), core::ReportRange::Custom);
    finish();
}

// --- the export box ------------------------------------------------------------------------

TEST_P(ReportFrameTest, TheExportBoxStartsFromTheLoginAndStoresEachChangeAtOnce) {
    core::Session& s = open();
    setPreference(true);
    {
        // The block ends the first screen before the second is made, so the two never hold the
        // preference at the same time.
        OrdersReport report(s);
        EXPECT_TRUE(report.hasExportBox());
        EXPECT_TRUE(report.exporttoexcel());
        report.setExporttoexcel(false);
        EXPECT_FALSE(platform::logicalOf(loginField("JOE", "rpttoxls")));
        report.setExporttoexcel(true);
        EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    }
    // The login's preference is true at this point, yet a screen without the box reports false and
    // its setter leaves the stored value alone.
    OrdersReport without(s, false);
    EXPECT_FALSE(without.hasExportBox());
    EXPECT_FALSE(without.exporttoexcel());
    without.setExporttoexcel(false);
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls"))) << "no box, nothing stored";
    finish();
}

// --- a run ---------------------------------------------------------------------------------

TEST_P(ReportFrameTest, NothingSelectedSaysSoAndAsksNothing) {
    core::Session& s = open();
    // With the preference on, a run that got as far as exporting would ask its question; none is
    // queued here.
    setPreference(true);
    OrdersReport report(s);
    // January 2020 lies before every order and every listed year, so the work table stays empty.
    ASSERT_TRUE(report.typeBegdate("01/01/2020"));
    ASSERT_TRUE(report.typeEnddate("01/31/2020"));
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching records found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(s.area(kRows), nullptr);
    EXPECT_EQ(report.lastRowCount(), 0);
    EXPECT_EQ(report.afterRuns, 1);
    finish();
}

TEST_P(ReportFrameTest, PreviewAndPrintRunTheLayoutWithTheRangeThenCloseTheRows) {
    core::Session& s = open();
    OrdersReport report(s);
    report.preview();
    report.print();
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].layout, "orders_test");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(runs[0].values.at("begdate"), Value(Date(2024, 3, 1)));
    EXPECT_EQ(runs[0].values.at("enddate"), Value(Date(2024, 3, 5)));
    EXPECT_EQ(runs[0].values.at("title"), Value("Orders"));
    // Order 299 of 29 February is left out, and 300 of 1 March shows that the first day of the
    // range is included.
    EXPECT_EQ(reportedOrders(0), (std::vector<int64_t>{300, 301}));
    EXPECT_EQ(report.lastRowCount(), 2);
    EXPECT_EQ(s.area(kRows), nullptr);
    EXPECT_EQ(report.afterRuns, 2);
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(ReportFrameTest, AnEmptyEndDateIsRefusedWithTheFocusOnIt) {
    core::Session& s = open();
    OrdersReport report(s);
    report.needsEnd = true;
    // The empty date is accepted when typed; the refusal comes only when the report is run.
    EXPECT_TRUE(report.typeEnddate(""));
    report.print();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Please enter an END date before previewing/printing."});
    EXPECT_EQ(report.focus(), reports::frame::FrameFocus::EndDate);
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(report.afterRuns, 0);
    finish();
}

TEST_P(ReportFrameTest, TheArchivedYearsOfTheRangeAreReadNewestFirst) {
    core::Session& s = open();
    OrdersReport report(s);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    // The live orders are copied first and then 2023 before 2022, so this ascending list comes
    // from the work table's order. The visiting order is checked separately below.
    EXPECT_EQ(reportedOrders(0), (std::vector<int64_t>{220, 230, 299, 300, 301}));

    std::vector<int> visited;
    EXPECT_TRUE(reports::frame::forEachArchiveYear(
        s, {.fromYear = 2021, .toYear = 2023, .withItems = true},
        [&](reports::frame::ArchiveYearTables& year) {
            visited.push_back(year.year);
            EXPECT_EQ(year.ohist.alias(), "ohist");
            ASSERT_NE(year.ihist, nullptr);
            EXPECT_EQ(year.ihist->alias(), "ihist");
            EXPECT_EQ(s.area("ohist"), nullptr) << "a year stays out of the work areas";
        }));
    EXPECT_EQ(visited, (std::vector<int>{2023, 2022})) << "2021 has no tables";

    visited.clear();
    // An empty end date leaves the span open at the top: it starts at 2023, so 2022 is not
    // visited. Items were not asked for, hence the null ihist.
    EXPECT_TRUE(
        reports::frame::forEachArchiveYear(s, reports::frame::archiveSpan(Date(2023, 1, 1), Date()),
                                           [&](reports::frame::ArchiveYearTables& year) {
                                               visited.push_back(year.year);
                                               EXPECT_EQ(year.ihist, nullptr);
                                           }));
    EXPECT_EQ(visited, (std::vector<int>{2023}));
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(ReportFrameTest, WithoutTheYearListTheReportSaysSoAndGoesOnLive) {
    core::Session& s = open(false);
    OrdersReport report(s);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    // The error does not end the run: the live orders are still reported after the message.
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(reportedOrders(0), (std::vector<int64_t>{299, 300, 301}));
    finish();
}

TEST_P(ReportFrameTest, TheChosenColumnsGoToTheSpreadsheetInTheReportsOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setPreference(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Orders.xlsx";
    OrdersReport report(s);
    report.exportColumns = {"ordernum", "odr_total", "odr_date"};
    report.chooseRange(core::ReportRange::All);
    // Both answers are queued before the run, in the order in which they are asked: first the
    // question, then the file dialog.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // The customer number is missing because it is not among the chosen columns, and the total
    // stands before the date as chosen. Amounts lose their trailing zeros, so 31.50 reads back as
    // 31.5.
    EXPECT_EQ(sheetRows(file),
              (std::vector<std::string>{"ordernum|odr_total|odr_date", "220|10|2022-06-01",
                                        "230|10|2023-06-01", "299|29|2024-02-29",
                                        "300|30|2024-03-01", "301|31.5|2024-03-04"}));
    EXPECT_EQ(s.area("temporary_summary"), nullptr);
    EXPECT_EQ(s.area(kRows), nullptr);

    // No to the question, or a cancelled dialog: nothing written.
    std::filesystem::remove(file);
    ui().expectYesNo("Export report contents to Excel?", false);
    report.print();
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(std::nullopt, "Export to:");
    report.print();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The preference is read afresh: cleared elsewhere, no question.
    setPreference(false);
    report.print();
    finish();
}

TEST_P(ReportFrameTest, AScreensOwnFileOutputAndExportStep) {
    core::Session& s = open();
    setPreference(true);
    OrdersReport report(s);
    report.ownExport = true;
    ui().expectYesNo("Export report contents to Excel?", true);
    // The range is still the month to date, so both steps see two rows with 300 first. The file is
    // produced before the export question is answered and its step runs.
    report.runreport(ReportScreen::Output::File);
    EXPECT_TRUE(m_rig->reports.requests().empty()) << "no layout runs for a file";
    EXPECT_EQ(report.produced,
              (std::vector<std::string>{"orders_test file 300 of 2", "export 300 of 2"}));
    EXPECT_EQ(s.area(kRows), nullptr);
    // No to the question: the export step does not run.
    ui().expectYesNo("Export report contents to Excel?", false);
    report.preview();
    EXPECT_EQ(report.produced.size(), 2U);
    // The single request belongs to the preview, since the file run added none.
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

struct NameCase {
    // The name a report gives, and below it the name the save dialog should propose.
    const char* given;
    const char* proposed;
};

// The ending is matched without regard to case and only with its dot, so "XLS" alone stays as it
// is. Other endings and an empty name pass through unchanged.
TEST(ExportFileName, TheWorkbookEndingIsXlsx) {
    for (const NameCase& c : std::vector<NameCase>{{"Refunds.XLS", "Refunds.xlsx"},
                                                   {"Refund Reasons.xls", "Refund Reasons.xlsx"},
                                                   {"Billing.csv", "Billing.csv"},
                                                   {"Orders.xlsx", "Orders.xlsx"},
                                                   {"XLS", "XLS"},
                                                   {"", ""}}) {
        EXPECT_EQ(reports::frame::exportFileName(c.given), c.proposed) << c.given;
    }
}

// Runs every TEST_P above once per store engine; without an instantiation GoogleTest would not run
// them.
QUORVANE_INSTANTIATE_ENGINES(ReportFrameTest);

}  // namespace
}  // namespace quorvane::testing
