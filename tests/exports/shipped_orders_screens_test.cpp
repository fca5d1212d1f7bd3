// The shipped-orders screens through their models: the history list and its filter and
// sort, a new batch through the pick screen (toggles, counts, the at-least-one refusal),
// and an old batch whose rows stay "Yes".

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modules.h"
#include "exports/shipped_orders/shipped_orders_screens.h"
#include "exports/shipped_orders_fixture.h"
#include "exports/report_pages.h"

namespace quorvane::testing {
namespace {

using exports::ExportShippedOrdersBatches;
using exports::ExportShippedOrdersPick;
using exports::offeredShippedOrders;

// Drives the history and pick models directly, with no widgets, and checks the rows, texts, dates
// and messages they produce. A test opens a session with begin(), seeds or exports batches, then
// works the history, which lists batches by date range and opens the pick model for a new or an
// old batch. Forms opened through a module run inside callbacks queued with expectForm, so a
// callback has to be queued before the call that opens its form. Answers to yes/no questions are
// queued ahead in the same way.
class ShippedOrdersScreensTest : public ShippedOrdersTest {};

TEST_P(ShippedOrdersScreensTest, ANewBatchThroughThePickScreenThenAnOldOneAgain) {
    core::Session& s = begin();
    appendRow(data(), "export_shipped_orders_batches",
              {{"expnum", Value(int64_t{3})}, {"expdate", Value(Date(2024, 1, 2))},
               {"exptime", Value("09:00:00")}, {"nooforders", Value(int64_t{1})}});
    screens().expectForm<ExportShippedOrdersBatches>([&](ExportShippedOrdersBatches& h) {
        EXPECT_EQ(h.rangeChoice(), "Last 10 days");
        EXPECT_EQ(h.batches().size(), 0u);  // batch 3 is older than ten days
        // An empty begin date removes the lower bound, so the batch of January 2 comes into view.
        // Editing a date by hand also moves the range choice to Custom.
        h.setBegDate(Date());
        EXPECT_EQ(h.rangeChoice(), "Custom");
        ASSERT_EQ(h.batches().size(), 1u);
        // Queued inside the history's callback because newBatch() below opens the pick form while
        // the history is still open.
        screens().expectForm<ExportShippedOrdersPick>([&](ExportShippedOrdersPick& p) {
            EXPECT_EQ(p.caption(), "Select Shipped Orders for Export");
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 4 of 4");
            p.allNo();
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 0 of 4");
            // The answer is yes although nothing is selected, so it is the empty selection that
            // stops the export. The form stays open and the same visit can go on to select rows.
            ui().expectYesNo("Export selected orders?", true);
            p.exportOrders();
            EXPECT_FALSE(p.closed());
            p.allYes();
            // Starting from all four rows at Yes, toggling index 3 turns only that row to No,
            // which gives 3 of 4.
            p.toggle(3);  // 2012
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 4");
            EXPECT_FALSE(p.printEnabled());
            ui().expectYesNo("Export selected orders?", true);
            p.exportOrders();
            EXPECT_EQ(p.exported(), 3);
        });
        h.newBatch();
        // newBatch() returns after the pick form is done, and the list already holds the added
        // batch. It sits at index 1, behind the seeded batch with its earlier date.
        ASSERT_EQ(h.batches().size(), 2u);
        EXPECT_EQ(h.batches()[1].nooforders, 3);
        screens().expectForm<ExportShippedOrdersPick>([&](ExportShippedOrdersPick& p) {
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 3");
            // Neither a single toggle nor allNo() changes an exported batch, so the count is still
            // 3 of 3 afterwards.
            p.toggle(0);
            p.allNo();
            EXPECT_EQ(p.countText(), "Number of Orders Selected: 3 of 3");
            EXPECT_TRUE(p.printEnabled());
            p.exit();
        });
        h.chooseBatch(1);
        h.exit();
    });
    core::Modules modules;
    exports::registerShippedOrdersModules(modules);
    // Running the module opens the history, and only then do the callbacks above execute. The
    // seeded row and the registration must therefore come first.
    modules.run(s, "export_shipped_orders_batches", {});
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "You must select at least one order to be included in an export.",
                              "3 orders were exported."}));
    finish();
}

// One range row chosen on a given day, with the two dates it must set. The name labels failures
// through SCOPED_TRACE.
struct RangeCase {
    const char* name;
    Date today;
    core::ReportRange row;
    Date begin;
    Date end;
};

TEST_P(ShippedOrdersScreensTest, TheRangeRowsSetBothDatesAndFilterTheHistory) {
    std::vector<std::string> names;
    for (core::ReportRange range : ExportShippedOrdersBatches::rangeRows()) {
        names.emplace_back(core::reportRangeCaption(range));
    }
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[0], "All");
    EXPECT_EQ(names[1], "Last 10 days");
    EXPECT_EQ(names[2], "Today");
    EXPECT_EQ(names[15], "Custom");
    // The days are picked for calendar edges. Ten days before March 5, 2024 is February 24 because
    // February has 29 days that year. Six months before May 31 would be November 31, so the begin
    // date falls on November 30; three months before is February 29, and the day before that gives
    // the end, February 28.
    const RangeCase cases[] = {
        {"TenDaysBack", Date(2024, 3, 5), core::ReportRange::Last10Days, Date(2024, 2, 24), Date(2024, 3, 5)},
        {"AllFromTheEmptyDate", Date(2024, 3, 5), core::ReportRange::All, Date(), Date(2024, 3, 5)},
        {"LastMonthOnNewYear", Date(2024, 1, 1), core::ReportRange::LastMonth, Date(2023, 12, 1), Date(2023, 12, 31)},
        {"LastMonthOfALeapYear", Date(2024, 3, 31), core::ReportRange::LastMonth, Date(2024, 2, 1), Date(2024, 2, 29)},
        {"FourToSixOnMay31", Date(2024, 5, 31), core::ReportRange::Months4To6, Date(2023, 11, 30), Date(2024, 2, 28)},
        {"EighteenPlus", Date(2023, 12, 21), core::ReportRange::Months18Plus, Date(1980, 1, 1), Date(2022, 7, 20)},
        {"YesterdayOnNewYear", Date(2024, 1, 1), core::ReportRange::Yesterday, Date(2023, 12, 31), Date(2023, 12, 31)},
    };
    core::Session& s = begin();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before the model is built and the row chosen, since the dates are
        // counted from it.
        m_rig->clock.set(platform::DateTime(c.today, 9, 0, 0));
        ExportShippedOrdersBatches h(s);
        h.chooseRange(c.row);
        EXPECT_EQ(h.range(), c.row);
        EXPECT_EQ(h.begDate(), c.begin);
        EXPECT_EQ(h.endDate(), c.end);
        // Choosing Custom keeps the dates of the previous row, so the user can adjust them from
        // there.
        h.chooseRange(core::ReportRange::Custom);
        EXPECT_EQ(h.rangeChoice(), "Custom");
        EXPECT_EQ(h.begDate(), c.begin);
        h.chooseRange(core::ReportRange::Tomorrow);  // not a row of this list
        EXPECT_EQ(h.rangeChoice(), "Custom");
    }

    // The last case left the clock on New Year, so it goes back to March 5 before the default
    // ten-day range is tested.
    m_rig->clock.set(platform::DateTime(Date(2024, 3, 5), 9, 0, 0));
    for (const auto& [expnum, day] : {std::pair{int64_t{4}, Date(2024, 2, 23)},
                                      std::pair{int64_t{5}, Date(2024, 2, 24)},
                                      std::pair{int64_t{6}, Date(2024, 3, 5)}}) {
        appendRow(data(), "export_shipped_orders_batches",
                  {{"expnum", Value(expnum)}, {"expdate", Value(day)}});
    }
    ExportShippedOrdersBatches h(s);
    ASSERT_EQ(h.batches().size(), 2u);  // ten days back: the 24th is in, the 23rd out
    // The seeded rows carry only a number and a date, so the time shows blank and the count and
    // total show as zeros.
    EXPECT_EQ(h.rowCells(0), (std::vector<std::string>{"5", "02/24/2024", "", "0", "0.00"}));
    h.chooseRange(core::ReportRange::All);
    EXPECT_EQ(h.batches().size(), 3u);
    h.chooseRange(core::ReportRange::Today);
    ASSERT_EQ(h.batches().size(), 1u);
    EXPECT_EQ(h.batches()[0].expnum, 6);
}

TEST_P(ShippedOrdersScreensTest, PrintReportOfAnOldBatchPrintsItsYesRows) {
    core::Session& s = begin();
    ASSERT_EQ(newBatch(s), 3);
    // The batch number is read from the last exported row, because the value returned by
    // newBatch() is the number of orders, not the batch.
    const int64_t expnum =
        platform::integerOf(data().open(*m_registry.find("exported_shipped_orders"), "e")
                                ->readAll()
                                .back()
                                .get("expnum"));
    ExportShippedOrdersPick fresh(s, "NEW", 0, offeredShippedOrders(s));
    fresh.printReport();  // disabled on a new batch: nothing asked
    ExportShippedOrdersPick old(s, "OLD", expnum, exports::shippedBatchOrders(s, expnum));
    EXPECT_EQ(old.rowCells(0), (std::vector<std::string>{"2001", "17", "Adams", "Ann",
                                                         "02/01/2024", "40.00", "555-0101", "Yes"}));
    // Answering no must leave a cancellation message and send no request to the printer.
    ui().expectYesNo("Print report of the selected orders?", false);
    old.printReport();
    EXPECT_EQ(messages(), (std::vector<std::string>{"3 orders were exported.",
                                                    "Report printing cancelled."}));
    EXPECT_EQ(m_rig->reports.requests().size(), 0u);

    ui().expectYesNo("Print report of the selected orders?", true);
    old.printReport();
    // Changed between the two prints, so the first request goes to the default printer and the
    // second, under these login values, to preview.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    ui().expectYesNo("Print report of the selected orders?", true);
    old.printReport();
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].layout, "export_shipped_orders_pick");
    EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PrintDefault);
    EXPECT_EQ(requests[1].output, platform::ReportRequest::Output::Preview);
    EXPECT_EQ(platform::integerOf(requests[0].values.at("vn_batchno")), expnum);
    std::vector<int64_t> printed;
    for (const platform::Record& r : requests[0].records) {
        printed.push_back(platform::integerOf(r.get("ordernum")));
    }
    EXPECT_EQ(printed, (std::vector<int64_t>{2001, 2002, 2003}));
    // The rows handed to the report must not stay open as a work area once printing is over.
    EXPECT_EQ(s.area(exports::kShippedPickRows), nullptr);

    // The layout over those rows: its title, batch number, one line per order and totals.
    const std::vector<std::string> lines = pageLines(s, requests[0]);
    // The search compares whole entries, so a text has to match exactly. The name with an
    // apostrophe and a comma must come through intact, and 110.00 is the total of the three
    // orders.
    for (const char* expected : {"Shipped Orders Export", "Order #", "O'Neil, Jr", "555-0202",
                                 "02/03/2024", "110.00"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Batch No.: " + std::to_string(expnum)),
              lines.end());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ShippedOrdersScreensTest);

}  // namespace
}  // namespace quorvane::testing
