/*
 * Checks the dashboard's figures, flags and drill-down against the fixture's orders, driving the
 * model without any window. A dashboard case opens a session, builds the board on it with the
 * fixture's fixed clock, calls open() and compares what the board reports. Later states are
 * reached by moving the clock or changing the stored flags row and then calling refresh(), as a
 * timer tick would. The expected amounts are worked by hand from the fixture's order table, so
 * changing one order there shifts totals in several cases. Forms are answered by callbacks that
 * must be registered before the call that opens them.
 */
#include "reports/operations/dashboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "reports/operations/dashboard_fixture.h"
#include "reports/operations/dashboard_orders_details.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using reports::operations::Dashboard;
using reports::operations::DashboardPanel;
using reports::operations::DashboardTotals;
using reports::operations::ItemLine;
using reports::operations::PeriodFigures;
using reports::operations::SalesPersonLine;
using reports::operations::SourceKeyLine;
using reports::operations::TotalsColumn;
using reports::operations::TotalsPeriod;

// Keeps the keys in listed order, so a comparison checks their sequence as well as which ones are
// there.
std::vector<std::string> keysOf(const std::vector<SourceKeyLine>& lines) {
    std::vector<std::string> keys;
    for (const SourceKeyLine& line : lines) {
        keys.push_back(line.advert);
    }
    return keys;
}

TEST(DashboardPictures, DisplayFormatsAndChartCodes) {
    using reports::operations::pictureText;
    struct Case {
        const char* value;
        const char* picture;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"95.50", "$$$,$$$", "    $96"},
        {"1234.49", "$$$,$$$", " $1,234"},
        {"-20.00", "$$$,$$$", "   -$20"},
        {"1234567", "$$$,$$$", "*******"},
        {"35.125", "$$$,$$$.99", "    $35.13"},
        {"0", "$$$,$$$.99", "     $0.00"},
        {"271", "$$,$$$,$$$", "      $271"},
        {"12345", "99,999", "12,345"},
        {"6", "99,999", "     6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureText(dashAmount(c.value), c.picture), c.shown) << c.value << " " << c.picture;
    }
    // The pie label has no padding and drops the cents.
    EXPECT_EQ(reports::operations::pieValueLabel(dashAmount("1234.40")), "($1,234)");
    EXPECT_EQ(reports::operations::pieValueLabel(dashAmount("60")), "($60)");
    // With the first code at 1, the second one decides between pie and bar.
    EXPECT_EQ(reports::operations::chartKindOf(1, 9), platform::ChartKind::Pie);
    EXPECT_EQ(reports::operations::chartKindOf(0, 3), platform::ChartKind::Bar);
    EXPECT_EQ(reports::operations::chartKindOf(1, 3), platform::ChartKind::Bar);
}

// Adds nothing to the fixture but a suite name of its own, to which the TEST_P cases and the
// instantiation at the end are tied.
class DashboardModelTest : public DashboardTest {};

// Works one whole opening through at a fixed time. Month and year totals are the figures before
// today plus today's: for the year, 175.00 and 95.50 make 270.50, which is reported as 271.
TEST_P(DashboardModelTest, OpeningCountsTheOrdersOfTodayTheMonthAndTheYear) {
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();

    // The row was missing: made with every flag on.
    EXPECT_EQ(board.flags(), reports::operations::DashboardFlags{});
    EXPECT_EQ(boxRows("dashboard_cfg", {"inc_sales", "inc_ytd", "s_sprn_gph", "items_gph"}),
              std::vector<std::string>{"T|T|T|T"});
    EXPECT_TRUE(board.timerRunning());
    // The figures before today carry the date they were built for; the next case relies on this to
    // see that they were rebuilt.
    EXPECT_EQ(board.beforeTodayBuiltFor(), Date(2024, 3, 13));

    // 101, 102, 103 (refund), 104, 105 (back order); 106 cancelled and 107 zero value left out.
    EXPECT_EQ(board.yearBeforeToday(),
              (PeriodFigures{.sales = dashAmount("175.00"), .orders = 3,
                             .shipping = dashAmount("13.00"), .tax = dashAmount("6.50"),
                             .itemCost = dashAmount("51.50")}));
    // Only S orders add to the order count, while refunds and back orders still move the money:
    // the month has 30.00 of 104 and 15.00 of 105, but one order. Item cost is quantity times unit
    // cost, here 12.50 + 4.00. The year's 51.50 is 40.00 + 15.00 - 20.00 + 12.50 + 4.00, without
    // the line of 101 that has status D.
    EXPECT_EQ(board.monthBeforeToday(),
              (PeriodFigures{.sales = dashAmount("45.00"), .orders = 1,
                             .shipping = dashAmount("3.00"), .tax = dashAmount("1.50"),
                             .itemCost = dashAmount("16.50")}));
    // Today: 110, 111, 112 (refund), 114 (no login); 113 cancelled.
    EXPECT_EQ(board.totals(), (DashboardTotals{.todaySales = dashAmount("95.50"),
                                               .mtdSales = dashAmount("140.50"),
                                               .ytdSales = dashAmount("271"),
                                               .todayOrders = 3,
                                               .mtdOrders = 4,
                                               .ytdOrders = 6,
                                               .todayAverage = dashAmount("31.83"),
                                               .mtdAverage = dashAmount("35.13"),
                                               .ytdAverage = dashAmount("45.17"),
                                               .todayProfit = dashAmount("74.50"),
                                               .mtdProfit = dashAmount("98.50"),
                                               .ytdProfit = dashAmount("179.00")}));
    // Profit in the totals is sales less shipping, tax and item cost: today 95.50 - 4.00 - 5.00 -
    // 12.00 = 74.50, without the 1.00 cost of the X999 line. The year is rounded to whole dollars
    // before it is used further: 271 / 6 gives 45.17, where 270.50 / 6 would give 45.08, and the
    // profit is 271 - 17.00 - 11.50 - 63.50 = 179.00.
    EXPECT_EQ(board.totalsText(TotalsPeriod::Today, TotalsColumn::Sales), "    $96");
    EXPECT_EQ(board.totalsText(TotalsPeriod::Mtd, TotalsColumn::Average), "    $35.13");
    EXPECT_EQ(board.totalsText(TotalsPeriod::Ytd, TotalsColumn::Orders), "     6");
    EXPECT_EQ(board.totalsText(TotalsPeriod::Ytd, TotalsColumn::Profit), "      $179");

    // ABE's month counts 104, 106, 110, 112 and 120 but not 90 of March 2023.
    EXPECT_EQ(board.salesPersons(),
              (std::vector<SalesPersonLine>{
                  {"ABC", "Abby Cole", dashAmount("15.00"), dashAmount("75.00"), 4,
                   dashAmount("60.00"), 2},
                  {"ABE", "Abe Archer", dashAmount("30.00"), dashAmount("60.00"), 5,
                   dashAmount("30.00"), 2}}));
    // Cancelled orders add to a salesperson's order counts but not to the money: ABC's 4 are 105,
    // 107, 111 and 113, while 75.00 is 15.00 before today plus 60.00 today. ZZZ sold today but has
    // no login, and gets no line.
    EXPECT_TRUE(board.graphShown(DashboardPanel::SalesPerson));
    const platform::ChartSpec& persons = board.graph(DashboardPanel::SalesPerson);
    EXPECT_EQ(persons.kind, platform::ChartKind::Pie);
    EXPECT_EQ(persons.titles, std::vector<std::string>{"Sales By Sales Person"});
    EXPECT_EQ(persons.categories, (std::vector<std::string>{"ABC", "ABE"}));
    ASSERT_EQ(persons.series.size(), 1u);
    // The slices are today's sales, not the month's.
    EXPECT_EQ(persons.series[0].values,
              (std::vector<Decimal>{dashAmount("60.00"), dashAmount("30.00")}));
    EXPECT_EQ(board.graphLabels(DashboardPanel::SalesPerson),
              (std::vector<std::string>{"($60)", "($30)"}));

    // From 12/13/2023 on, 112's GONE left out; 120 of next week counts.
    EXPECT_EQ(board.sourceKeys(),
              (std::vector<SourceKeyLine>{{"SPR", "Spring mailing to th", 6, dashAmount("163.50")},
                                          {"FALL", "Fall mailing", 3, dashAmount("76.00")},
                                          {"NOC", "No code list", 1, dashAmount("60.00")}}));
    // SPR's six orders above are 101, 103, 104, 110, 114 and 120; its description is cut at 20
    // characters. FALL's three leave out 107. Items add up line totals, and B200 takes in the
    // status D line of 101: 11.00 + 10.00 + 50.00 + 15.00 + 57.00 + 5.50 = 148.50. X999 has no sku
    // row and is not listed.
    EXPECT_EQ(board.items(), (std::vector<ItemLine>{{"A100", dashAmount("117.50")},
                                                    {"B200", dashAmount("148.50")}}));
    // 92, 107 (zero value) and 120; 121 completed and 122 cancelled.
    EXPECT_EQ(board.pendingCount(), 3);
    // 13.00 of 92, 0.00 of 107 and 8.00 of 120. An order with a later date and an unknown customer
    // counts here, though the drill-down leaves it out.
    EXPECT_EQ(board.pendingTotal(), dashAmount("21.00"));
    EXPECT_EQ(board.pendingTotalText(), "    $21");

    const platform::ChartSpec& totals = board.graph(DashboardPanel::Totals);
    EXPECT_EQ(totals.kind, platform::ChartKind::Bar);
    EXPECT_EQ(totals.titles, std::vector<std::string>{"Average Sales Per Order"});
    EXPECT_EQ(totals.categories, (std::vector<std::string>{"Today", "MTD", "YTD"}));
    EXPECT_EQ(totals.series[0].values, (std::vector<Decimal>{dashAmount("31.83"),
                                                             dashAmount("35.13"),
                                                             dashAmount("45.17")}));
    EXPECT_EQ(board.column(0), (std::vector<DashboardPanel>{DashboardPanel::Totals,
                                                            DashboardPanel::SourceKey}));
    EXPECT_EQ(board.column(1),
              (std::vector<DashboardPanel>{DashboardPanel::SalesPerson, DashboardPanel::Pending,
                                           DashboardPanel::Items}));
    // The orders were only read.
    EXPECT_EQ(boxRows("orders", {"ordernum"}).size(), 18u);
}

// refresh() has to notice the new date and rebuild. The 95.50 moves from today to the part before
// today, so the month stays 45.00 + 95.50 = 140.50 and the year stays 271 while today starts from
// nothing. With no orders today the average is zero, not a division by zero.
TEST_P(DashboardModelTest, PastMidnightTheDayJustEndedMovesBeforeToday) {
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();
    clock.set(DateTime(Date(2024, 3, 14), 0, 0, 30));
    board.refresh();

    EXPECT_EQ(board.beforeTodayBuiltFor(), Date(2024, 3, 14));
    EXPECT_EQ(board.totals(), (DashboardTotals{.todaySales = Decimal(),
                                               .mtdSales = dashAmount("140.50"),
                                               .ytdSales = dashAmount("271"),
                                               .todayOrders = 0,
                                               .mtdOrders = 4,
                                               .ytdOrders = 6,
                                               .todayAverage = Decimal(),
                                               .mtdAverage = dashAmount("35.13"),
                                               .ytdAverage = dashAmount("45.17"),
                                               .todayProfit = Decimal(),
                                               .mtdProfit = dashAmount("98.50"),
                                               .ytdProfit = dashAmount("179.00")}));
    EXPECT_EQ(board.totalsText(TotalsPeriod::Today, TotalsColumn::Average), "     $0.00");
    // The month's rows rebuilt: yesterday's sales are month sales now; nobody sold today.
    std::vector<SalesPersonLine> persons = board.salesPersons();
    // Both persons stand at zero for today, so the rows are put in id order first and the
    // comparison does not depend on how the board orders them.
    std::sort(persons.begin(), persons.end(),
              [](const SalesPersonLine& a, const SalesPersonLine& b) { return a.sales_id < b.sales_id; });
    EXPECT_EQ(persons, (std::vector<SalesPersonLine>{
                           {"ABC", "Abby Cole", dashAmount("75.00"), dashAmount("75.00"), 2,
                            Decimal(), 0},
                           {"ABE", "Abe Archer", dashAmount("60.00"), dashAmount("60.00"), 3,
                            Decimal(), 0}}));
    // No salesperson today: the graph is hidden and cleared for every user.
    EXPECT_FALSE(board.graphShown(DashboardPanel::SalesPerson));
    EXPECT_FALSE(board.flags().s_sprn_gph);
    EXPECT_EQ(boxRows("dashboard_cfg", {"s_sprn_gph"}), std::vector<std::string>{"F"});
    // The tick's notice stands 2 seconds.
    EXPECT_EQ(ui().noticeTimes().back(), std::chrono::milliseconds(2000));
}

// With inc_ytd off, the month stands in for the year: 45.00 + 95.50 = 140.50, rounded to 141, and
// 141 / 4 = 35.25. The year's profit is then no value at all rather than zero, and shows as empty
// text. The flag is stored before open() so that the opening already reads it.
TEST_P(DashboardModelTest, WithoutYearToDateTheYearRepeatsTheMonth) {
    setStoredFlags({{"inc_ytd", false}});
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();
    EXPECT_EQ(board.yearBeforeToday().sales, dashAmount("45.00"));
    EXPECT_EQ(board.totals().ytdSales, dashAmount("141"));
    EXPECT_EQ(board.totals().ytdOrders, 4);
    EXPECT_EQ(board.totals().ytdAverage, dashAmount("35.25"));
    EXPECT_EQ(board.totals().ytdProfit, std::nullopt);
    EXPECT_EQ(board.totalsText(TotalsPeriod::Ytd, TotalsColumn::Profit), "");
}

// The flags live in one stored row shared by the users. A setter writes to it at once and
// refresh() reads it again, so the stored value wins over what this board holds: inc_ncodes is
// switched off here, then on from outside, and the board follows.
TEST_P(DashboardModelTest, FlagsAreReadAtEveryTickAndWrittenAtOnce) {
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();

    board.setIncludeNoCodes(false);
    // NOC drops out because its advert row has no_code set, and it does so without a refresh().
    EXPECT_EQ(keysOf(board.sourceKeys()), (std::vector<std::string>{"SPR", "FALL"}));
    board.setShowGraph(DashboardPanel::Items, false);
    EXPECT_FALSE(board.graphShown(DashboardPanel::Items));
    EXPECT_EQ(boxRows("dashboard_cfg", {"inc_ncodes", "items_gph"}), std::vector<std::string>{"F|F"});

    // Another user switches panels off: the next tick follows.
    setStoredFlags({{"inc_s_advt", false}, {"inc_pend", false}, {"inc_ncodes", true}});
    board.refresh();
    EXPECT_EQ(board.column(0), std::vector<DashboardPanel>{DashboardPanel::Totals});
    // Items keeps its place: items_gph took away its graph, not the panel.
    EXPECT_EQ(board.column(1), (std::vector<DashboardPanel>{DashboardPanel::SalesPerson,
                                                            DashboardPanel::Items}));
    EXPECT_TRUE(board.flags().inc_ncodes);

    // The salesperson panel on its own still builds the month before today.
    setStoredFlags({{"inc_sales", false}, {"inc_s_advt", true}});
    // The date moves while the totals panel is off. If only that panel caused the rebuild, the
    // built-for date would stay at 03/13.
    clock.set(DateTime(Date(2024, 3, 14), 9, 0, 0));
    board.refresh();
    EXPECT_EQ(board.beforeTodayBuiltFor(), Date(2024, 3, 14));
    EXPECT_EQ(board.salesPersons().size(), 2u);
    EXPECT_EQ(keysOf(board.sourceKeys()), (std::vector<std::string>{"SPR", "FALL", "NOC"}));
}

// The registered callback plays the user while pendingOrders() is still running: it reads cells,
// edits one, prints and exits. Checks inside it see the board in the middle of the call; those
// after the call see the state once the form has closed.
TEST_P(DashboardModelTest, TheDrillDownListsThePendingOrdersWithTheirCustomers) {
    core::Session& s = open();
    Dashboard board(s, clock);
    board.open();
    // Starts as true so that the check after the call also fails if the callback never ran.
    bool timerDuring = true;
    screens().expectForm<reports::operations::DashboardOrdersDetails>(
        [&](reports::operations::DashboardOrdersDetails& details) {
            timerDuring = board.timerRunning();
            // 120's customer 9 has no row; 92 and 107 of one customer in order-number order.
            ASSERT_EQ(details.rowCount(), 2u);
            // A failed ASSERT leaves only the callback, not the test, and skips the exit() at its
            // end.
            ASSERT_EQ(details.fields().size(), 19u);
            EXPECT_EQ(details.caption(0), "Customer Number");
            EXPECT_EQ(details.caption(18), "B/O Released?");
            EXPECT_EQ(details.cell(0, 3), "92");
            EXPECT_EQ(details.cell(1, 3), "107");
            EXPECT_EQ(details.cell(0, 2), "Baker");
            EXPECT_EQ(details.cell(1, 1), "Bob");
            // A cell typed into changes the work table only.
            EXPECT_TRUE(details.edit(0, 5, "99.99"));
            EXPECT_EQ(details.cell(0, 5), "99.99");
            details.print();
            details.exit();
        });
    board.pendingOrders();
    EXPECT_FALSE(timerDuring);
    EXPECT_TRUE(board.timerRunning());
    EXPECT_EQ(s.area("Report_table"), nullptr);
    EXPECT_EQ(firstRowValue(data(), "orders", "odr_total"), dashMoney("70.00"));
    std::vector<std::string> totals = boxRows("orders", {"ordernum", "odr_total"});
    // Index 2 is order 92, the third one the fixture appends; its 13.00 stands although 99.99 was
    // typed over it in the grid.
    EXPECT_EQ(totals[2], "92|13.00");
    const platform::RecordingReportService& reports = m_rig->reports;
    ASSERT_EQ(reports.requests().size(), 1u);
    EXPECT_EQ(reports.requests()[0].layout, "Dashboard_order_report");
    EXPECT_EQ(reports.requests()[0].output, platform::ReportRequest::Output::Preview);
    ASSERT_EQ(reports.requests()[0].records.size(), 2u);
    EXPECT_EQ(platform::integerOf(reports.requests()[0].records[1].get("ordernum")), 107);
    finish();
}

TEST_P(DashboardModelTest, AnEmptyInputGivesAnEmptyGridWithoutAMessage) {
    core::Session& s = open();
    (void)s.closeArea("Pending_orders");
    // Made from the registered layout, so only the rows are lacking and not the fields. The form
    // is handed nothing but the session, so the table has to be in place and selected before the
    // call.
    platform::Table& empty = s.addArea(platform::WorkTable::create(
        s.store().work(), s.store().registry().layout("Pending_orders"), "Pending_orders"));
    s.select(empty.alias());
    screens().expectForm<reports::operations::DashboardOrdersDetails>(
        [&](reports::operations::DashboardOrdersDetails& details) {
            EXPECT_EQ(details.rowCount(), 0u);
            details.exit();
        });
    reports::operations::Dashboard_Orders_details(s);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

// TEST_P cases run only through an instantiation; this one repeats them for the engines, while the
// plain TEST above runs once.
QUORVANE_INSTANTIATE_ENGINES(DashboardModelTest);

}  // namespace
}  // namespace quorvane::testing
