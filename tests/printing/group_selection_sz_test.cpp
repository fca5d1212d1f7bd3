/*
 * Checks how orders are picked for a new batch by delivery date, warehouse and single-SKU item,
 * against one fixed set of fifteen orders that SetUp writes before each test. The first tests
 * drive a GroupSelectionSzPart directly, the later ones through the client screen and the steps
 * that open it. The part writes its dates into the DeliveryDateChoice it was given and leaves its
 * list in the session's work areas, where the tests read both back. Scripted forms and answers
 * have to be queued before the call that brings them up.
 */
#include "printing/group_selection_sz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/date_pickers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "printing/batch_print_settings.h"
#include "printing/print_batches.h"
#include "printing/print_filters.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Value;
using Strings = std::vector<std::string>;

// The orders' dates and most expected ranges are computed from this day, so it has to agree with
// the fixture's clock. The "Month To Date" case spells out 1 March 2024 and would need changing
// along with the month.
const Date kToday(2024, 3, 5);  // the fixture's clock

/// One order of one or more lines, open and unprinted unless the case says otherwise.
struct OrderCase {
    int64_t ordernum;
    std::vector<std::pair<const char*, int64_t>> lines;  // item, quantity
    int64_t shipvia = 1;
    // Left at its default, this is a blank date. Order 5 uses that to stand for an order without a
    // delivery date, which a date filter drops.
    Date delivery;
    // Extra order columns, added behind the standard ones in SetUp. No case repeats a standard
    // column, so each name occurs once in the row.
    std::vector<std::pair<std::string, Value>> fields = {};
    const char* inactiveLine = nullptr;  // the status of the first line, when not active
};

class GroupSelectionSzTest : public testing::DataSetScreenTest {
protected:
    // The base comes first because it provides the data set. The five tables are then emptied so
    // that the counts expected below depend on the rows written here alone.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        for (const char* table : {"orders", "items", "skus", "shipmeth", "warehouses"}) {
            emptyTable(table);
        }
        // The order of these two rows matters: the tests address warehouses by list index, with
        // EAST at 0 and SOLTERRA at 1, followed by the added entries "None" at 2 and "All" at 3.
        appendRow(data(), "warehouses", {{"wareh_name", Value("EAST")}, {"wareh_num", Value(1)}});
        appendRow(data(), "warehouses",
                  {{"wareh_name", Value("SOLTERRA")}, {"wareh_num", Value(2)}});
        // Ship method 1 ships from EAST, 2 from SOLTERRA, 3 from no warehouse; 9 is unknown.
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"wareh_num", Value(1)}});
        appendRow(data(), "shipmeth", {{"smnum", Value(2)}, {"wareh_num", Value(2)}});
        appendRow(data(), "shipmeth", {{"smnum", Value(3)}, {"wareh_num", Value(0)}});
        for (const char* item : {"A", "B", "C"}) {
            appendRow(data(), "skus",
                      {{"item", Value(item)},
                       {"sku", Value(item)},
                       {"desc", Value(std::string("Item ") + item)}});
        }
        // Runs on across all the orders, so no two order lines share an itemnum.
        int64_t itemnum = 0;
        for (const OrderCase& o : orders()) {
            std::vector<std::pair<std::string, Value>> fields = {{"ordernum", Value(o.ordernum)},
                                                                 {"processed", Value(true)},
                                                                 {"shipvia", Value(o.shipvia)},
                                                                 {"delvy_date", Value(o.delivery)}};
            fields.insert(fields.end(), o.fields.begin(), o.fields.end());
            appendRow(data(), "orders", fields);
            for (const auto& [item, quanto] : o.lines) {
                appendRow(
                    data(), "items",
                    {{"itemnum", Value(++itemnum)},
                     {"ordernum", Value(o.ordernum)},
                     {"item", Value(item)},
                     {"quanto", Value(quanto)},
                     {"it_status",
                      Value(o.inactiveLine != nullptr && itemnum > 0 ? o.inactiveLine : "")}});
            }
        }
    }

    // With every warehouse and no date filter, six orders count: 1 and 2 for A, 5 for B, and 6, 8
    // and 9 for C. Orders 3 and 4 fail on two lines and two units. 7 is held until tomorrow, while
    // 8, held until today, is let through, which fixes the boundary. 10 to 15 each differ from a
    // plain order in one column that rules them out. A new order here can change the expected
    // counts in several tests.
    static std::vector<OrderCase> orders() {
        const Date tomorrow = kToday.addDays(1);
        return {
            {1, {{"A", 1}}, 1, tomorrow},
            {2, {{"A", 1}}, 2, kToday},
            {3, {{"A", 1}, {"B", 1}}, 1, tomorrow},  // two lines
            {4, {{"B", 2}}, 1, tomorrow},            // two units
            {5, {{"B", 1}}, 3, Date(), {}, "X"},     // inactive line, no warehouse
            {6, {{"C", 1}}, 9, tomorrow},            // unknown ship method
            {7, {{"C", 1}}, 1, kToday, {{"holduntil", Value(kToday.addDays(1))}}},
            {8, {{"C", 1}}, 1, kToday, {{"holduntil", Value(kToday)}}},
            {9, {{"C", 1}}, 1, kToday.addDays(30)},  // delivery after today
            {10, {{"A", 1}}, 1, kToday, {{"exp_batch", Value(4)}}},
            {11, {{"A", 1}}, 1, kToday, {{"completed", Value(true)}}},
            {12, {{"A", 1}}, 1, kToday, {{"psbatchnum", Value(3)}}},
            {13, {{"A", 1}}, 1, kToday, {{"odr_type", Value("R")}}},
            {14, {{"A", 1}}, 1, kToday, {{"shphold", Value(true)}}},
            {15, {{"A", 1}}, 1, kToday, {{"packslpid", Value("JOE")}}},
        };
    }

    /// The list as "item:count" texts.
    static Strings listed(const GroupSelectionSzPart& part) {
        Strings out;
        // The texts keep the list's own order and are compared as whole vectors, so the tests also
        // pin the sorting by item.
        for (const SingleSkuRow& row : part.listRows()) {
            out.push_back(row.item + ":" + std::to_string(row.numofodrs));
        }
        return out;
    }
};

TEST_P(GroupSelectionSzTest, TheOpeningAndTheRanges) {
    core::Session& s = begin();
    // Deliberately the opposite of the expected opening state: the part has to switch the filter
    // off and replace "All" with "Tomorrow", whatever choice it is handed.
    DeliveryDateChoice dates{.usedatefilters = true, .daterange = "All"};
    GroupSelectionSzPart part(s, dates, {});
    EXPECT_FALSE(part.useDateFilters());
    EXPECT_FALSE(part.dateControlsEnabled());
    EXPECT_EQ(part.dateRange(), "Tomorrow");
    EXPECT_EQ(dates.begdate, kToday.addDays(1));
    EXPECT_EQ(dates.enddate, kToday.addDays(1));
    EXPECT_EQ(part.warehouseNames(), (Strings{"EAST", "SOLTERRA", "None", "All"}));
    EXPECT_EQ(part.warehouse(), 1);
    EXPECT_FALSE(part.singleSkuBatch());
    EXPECT_FALSE(part.listEnabled());
    EXPECT_EQ(listed(part), Strings{});

    const Strings& names = deliveryRangeNames();
    // An assertion rather than an expectation, since names[15] below would read past the end of a
    // shorter list.
    ASSERT_EQ(names.size(), 16U);
    EXPECT_EQ(names[0], "All");
    EXPECT_EQ(names[1], "Tomorrow");
    EXPECT_EQ(names[15], "Custom");

    const struct {
        const char* range;
        Date begin, end;
    } cases[] = {
        {"All", Date(1980, 1, 1), kToday},
        {"Today", kToday, kToday},
        {"Tomorrow", kToday.addDays(1), kToday.addDays(1)},
        {"Month To Date", Date(2024, 3, 1), kToday},
        {"Custom", kToday.addDays(1), kToday.addDays(1)},  // keeps the dates before it
    };
    // Going to "Tomorrow" first gives each case the same known dates. "Custom" sets none of its
    // own, so it must still show 6 March on both ends, whereas "Month To Date" has to move them to
    // 1 March and 5 March.
    for (const auto& row : cases) {
        part.chooseRange("Tomorrow");
        part.chooseRange(row.range);
        EXPECT_EQ(dates.begdate, row.begin) << row.range;
        EXPECT_EQ(dates.enddate, row.end) << row.range;
        EXPECT_EQ(dates.daterange, row.range);
    }
    // Starting again from a named range makes the change to "Custom" visible, here after typing an
    // end date and below after picking a start date.
    part.chooseRange("Today");
    part.setEnddate(Date(2024, 4, 1));
    EXPECT_EQ(dates.daterange, "Custom") << "a date left in a box";
    part.chooseRange("Today");
    // The date picker opens inside startDate(), so its script has to be waiting before that call.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& d) {
        d.setDate(Date(2024, 2, 1));
        d.ok();
    });
    part.startDate();
    EXPECT_EQ(dates.begdate, Date(2024, 2, 1));
    EXPECT_EQ(dates.daterange, "Custom");
    finish();
}

TEST_P(GroupSelectionSzTest, TheSingleSkuListCountsOneLineOneUnitOrders) {
    core::Session& s = begin();
    DeliveryDateChoice dates;
    GroupSelectionSzPart part(s, dates, {});
    // SOLTERRA gets A from order 2, and C from order 6, whose unknown ship method passes under
    // each warehouse choice. The last two cases expect the same texts from different orders: up to
    // today it is 2 and 8, due 5 March; for tomorrow it is 1 and 6, due 6 March.
    const struct {
        const char* name;
        int warehouse;  // index in the list: EAST, SOLTERRA, None, All
        bool dateFilter;
        const char* range;
        Strings expected;
    } cases[] = {
        // All: A from 1, 2; B from 5 (inactive line, quantity 1); C from 6, 8, 9.
        {"every warehouse, every date", 3, false, "All", {"A:2", "B:1", "C:3"}},
        // EAST keeps methods 1 and unknown 9: A 1, C 6 8 9.
        {"EAST", 0, false, "All", {"A:1", "C:3"}},
        {"SOLTERRA", 1, false, "All", {"A:1", "C:1"}},
        {"None: methods without a warehouse, and unknown ones", 2, false, "All", {"B:1", "C:1"}},
        // "All" as a delivery range ends today: 9 (later) and 5 (no date) are out.
        {"All dates up to today", 3, true, "All", {"A:1", "C:1"}},
        {"tomorrow's deliveries", 3, true, "Tomorrow", {"A:1", "C:1"}},
    };
    // Ticked before the loop because the list is built only while the box is on.
    part.setSingleSkuBatch(true);
    EXPECT_TRUE(part.includeBoxesLocked());
    EXPECT_TRUE(part.listEnabled());
    // Each case sets all three choices, so nothing carries over from the one before. Where the
    // filter is off the range has no effect, which is why order 9, due in thirty days, still
    // counts under "All".
    for (const auto& row : cases) {
        part.setWarehouse(row.warehouse);
        part.setUseDateFilters(row.dateFilter);
        part.chooseRange(row.range);
        EXPECT_EQ(listed(part), row.expected) << row.name;
    }
    // An inverted range lists nothing.
    part.setBegdate(kToday);
    // The range now runs from 5 March back to 4 March. It takes effect because the last case above
    // left the date filter on.
    part.setEnddate(kToday.addDays(-1));
    EXPECT_EQ(listed(part), Strings{});

    // The first order counted gives the order columns.
    part.setUseDateFilters(false);
    // Warehouse "All" is still chosen and the date filter is off again, so item A counts orders 1
    // and 2. The row carries the number and ship method of order 1, the first of them.
    platform::Table* list = s.area("single_sku_list");
    ASSERT_NE(list, nullptr);
    list->goTop();
    EXPECT_EQ(list->get("item").text(), "A");
    EXPECT_EQ(list->get("ordernum").integer(), 1);
    EXPECT_EQ(list->get("numofitems").integer(), 1);
    EXPECT_EQ(platform::alltrim(list->get("shipvia").text()), "1");

    // Unticked: the list is emptied and the boxes free; ticked again: rebuilt.
    part.setSingleSkuBatch(false);
    EXPECT_FALSE(part.includeBoxesLocked());
    EXPECT_EQ(listed(part), Strings{});
    // Choosing a warehouse while unticked must not fill the list, but the choice is remembered:
    // ticking the box again builds the list for "All".
    part.setWarehouse(3);
    EXPECT_EQ(listed(part), Strings{}) << "no build while unticked";
    part.setSingleSkuBatch(true);
    EXPECT_EQ(listed(part), (Strings{"A:2", "B:1", "C:3"}));
    finish();
}

TEST_P(GroupSelectionSzTest, ADoubleClickKeepsTheRowAndActsAsOk) {
    core::Session& s = begin();
    DeliveryDateChoice dates;
    int oks = 0;
    GroupSelectionSzPart part(s, dates, [&] { ++oks; });
    // The box is not ticked yet, so there is no row 0 and the callback must stay silent.
    part.doubleClick(0);
    EXPECT_EQ(oks, 0) << "nothing listed";
    part.setSingleSkuBatch(true);
    part.setWarehouse(3);
    // With "All" chosen the rows are A, B and C, so index 2 is C. The click leaves single_sku_list
    // standing on that row and wareh_temp on the chosen warehouse, and code running after OK can
    // read the choice from there.
    part.doubleClick(2);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(s.area("single_sku_list")->get("item").text(), "C");
    EXPECT_EQ(s.area("wareh_temp")->get("wareh_name").text(), "All");
    part.doubleClick(7);
    EXPECT_EQ(oks, 1) << "past the list";
    finish();
}

// A right-click shows the orders behind an item, read-only, and drops them afterwards.
TEST_P(GroupSelectionSzTest, ARightClickShowsTheOrdersBehindAnItem) {
    core::Session& s = begin();
    DeliveryDateChoice dates;
    GroupSelectionSzPart part(s, dates, {});
    part.setSingleSkuBatch(true);
    // The list is then A:1 and C:3, which makes index 1 in the right-click below item C.
    part.setWarehouse(0);  // EAST: C from 6, 8 and 9
    screens().expectForm<SingleSkuOrdersBrowse>([](SingleSkuOrdersBrowse& grid) {
        EXPECT_TRUE(grid.readOnly());
        ASSERT_EQ(grid.rowCount(), 3U);
        const auto& fields = grid.fields();
        // The column is looked up by name, so the grid's column order may change. If the name is
        // absent the result equals fields.size(), and the assertion below stops the script before
        // a cell is read.
        const size_t ordernum = static_cast<size_t>(
            std::find(fields.begin(), fields.end(), "ordernum") - fields.begin());
        ASSERT_LT(ordernum, fields.size());
        EXPECT_EQ(grid.cell(0, ordernum), "6");
        EXPECT_EQ(grid.cell(1, ordernum), "8");
        EXPECT_EQ(grid.cell(2, ordernum), "9");
        EXPECT_FALSE(grid.edit(0, ordernum, "7"));
        grid.exit();
    });
    part.rightClick(1);
    // The work area behind the grid has to be gone once the grid closes, so that a later
    // right-click can start afresh.
    EXPECT_EQ(s.area("single_sku_orders"), nullptr);
    EXPECT_EQ(listed(part), (Strings{"A:1", "C:3"})) << "the list is left as it was";
    part.rightClick(5);  // past the list: nothing shown
    finish();
}

// The client screen: the standard controls with the single-SKU lock, and the double-click
// that acts as OK after the collation question.
TEST_P(GroupSelectionSzTest, TheClientScreenLocksTheIncludeBoxesAndDoubleClicksAsOk) {
    core::Session& s = begin();
    core::OPENTABLE(s, "settings_batch_printing", s.dataSet.datadir);
    // replace() writes to the current row, so the table is first moved to its top row.
    s.area("settings_batch_printing")->goTop();
    s.area("settings_batch_printing")->replace("simul_prnt", Value(true));
    resetNewBatchChoices(s);
    // A reference, not a copy: the checks inside the script see each change as the screen makes
    // it.
    const NewBatchChoices& choices = newBatchChoices(s);
    screens().expectForm<BatchPrintGroupSelectionSz>([&](BatchPrintGroupSelectionSz& d) {
        EXPECT_EQ(d.formName(), "batch_print_group_selection_sz");
        EXPECT_EQ(choices.begdate, kToday.addDays(1)) << "tomorrow at the opening";
        EXPECT_FALSE(choices.usedatefilters);
        EXPECT_TRUE(d.includeBoxesEnabled());
        // Unticked before the lock on purpose. The lock greys the boxes but must not alter their
        // values, so gifts has to stay false and overnight true.
        d.setIncludeGifts(false);
        d.command([&] { d.part().setSingleSkuBatch(true); });
        EXPECT_FALSE(d.includeBoxesEnabled());
        EXPECT_FALSE(d.dropShipmentsBoxEnabled());
        EXPECT_FALSE(choices.inclgifts) << "values kept";
        EXPECT_TRUE(choices.inclovernight);
        d.command([&] { d.part().setSingleSkuBatch(false); });
        EXPECT_TRUE(d.includeBoxesEnabled());
        // Pack & Hold and back: every include box ticked and enabled.
        d.setOrderType(kPackAndHold);
        EXPECT_FALSE(d.includeBoxesEnabled());
        d.setOrderType(kOpenOrders);
        EXPECT_TRUE(d.includeBoxesEnabled());
        // Gifts was unticked earlier, so finding it true shows that switching the order type
        // resets the include boxes, unlike the single-SKU lock, which keeps them.
        EXPECT_TRUE(choices.inclgifts);
        EXPECT_FALSE(choices.incldropshipments);
        // The delivery dates are the new batch's own.
        d.command([&] {
            d.part().setUseDateFilters(true);
            d.part().chooseRange("Today");
        });
        EXPECT_TRUE(choices.usedatefilters);
        EXPECT_EQ(choices.begdate, kToday);
        EXPECT_EQ(choices.enddate, kToday);
        // Gives the list A, B and C without a date limit, so the two double-clicks below land on B
        // and then C.
        d.command([&] {
            d.part().setUseDateFilters(false);
            d.part().setWarehouse(3);
            d.part().setSingleSkuBatch(true);
        });
        // The first answer is No and the second Yes. A double-click counts as OK and so passes
        // through the same question, and a No must leave the screen usable for another try.
        ui().expectYesNo(std::string(kCollationQuestion) + std::string(kCollated), false);
        d.command([&] { d.part().doubleClick(1); });
        EXPECT_FALSE(d.closed()) << "No keeps the screen open";
        ui().expectYesNo(std::string(kCollationQuestion) + std::string(kCollated), true);
        d.command([&] { d.part().doubleClick(2); });
        EXPECT_TRUE(d.closed());
    });
    batch_print_group_selection_sz(s);
    // Tells leaving by OK from leaving by exit. The list's work area outlives the screen and still
    // stands on C, the row last clicked.
    EXPECT_FALSE(choices.cancelpressed);
    EXPECT_EQ(s.area("single_sku_list")->get("item").text(), "C");
    finish();
}

// The new batch opens the client screen for client 85 once the steps are handed over, and
// the filters and settings through them.
TEST_P(GroupSelectionSzTest, TheStepsOpenTheClientScreenTheFiltersAndTheSettings) {
    core::Session& s = begin();
    core::OPENTABLE(s, "settings_batch_printing", s.dataSet.datadir);
    s.startup.versioncode = 85;
    usePrintFilterSteps(s);
    const PrintBatchesSteps& steps = printBatchesSteps(s);
    // The three steps are called further down, so the test stops here if one of them has not been
    // set.
    ASSERT_TRUE(steps.groupSelectionSz && steps.filters && steps.settings);
    resetNewBatchChoices(s);
    // Both forms are queued before the single call that opens them: the group screen comes first,
    // and its openFilters() brings up the filters while it is still open.
    screens().expectForm<BatchPrintGroupSelectionSz>([](BatchPrintGroupSelectionSz& d) {
        d.openFilters();
        d.exit();
    });
    screens().expectForm<BatchPrintFilters>([](BatchPrintFilters& f) {
        f.setStoreChoice(kStore20OnlyChoice);
        f.exit();
    });
    steps.groupSelectionSz(s);
    EXPECT_TRUE(newBatchChoices(s).cancelpressed);
    EXPECT_EQ(newBatchChoices(s).vc_store20_radio_btn, kNoStoreChoice) << "client 85 has none";
    // The same session changes client without the steps being handed over again, so the client
    // number has to be read when a step runs. The store choice that was dropped for client 85 is
    // kept for client 33.
    s.startup.versioncode = 33;
    screens().expectForm<BatchPrintFilters>([](BatchPrintFilters& f) {
        f.setStoreChoice(kStore20OnlyChoice);
        f.exit();
    });
    steps.filters(s);
    EXPECT_EQ(newBatchChoices(s).vc_store20_radio_btn, kStore20OnlyChoice);
    screens().expectForm<SettingsBatchPrinting>([](SettingsBatchPrinting& d) { d.cancel(); });
    steps.settings(s);
    finish();
}

// TEST_P defines the tests without running them; this line supplies the parameters they run with.
QUORVANE_INSTANTIATE_ENGINES(GroupSelectionSzTest);

}  // namespace
}  // namespace quorvane::printing
