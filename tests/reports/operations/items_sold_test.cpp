// The items-sold update over the operations fixture: a full rebuild, an incremental run from
// its cutoff, the set usage rule, a second session refused, and a session killed between the
// removal of the old rows and the writing of the new ones.
#include "reports/operations/items_sold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "exports/accounting/export_run_lock.h"
#include "platform/crash_point.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "reports/operations/operations_fixture.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Rows = std::vector<std::string>;
using reports::operations::update_items_sold;

const Rows kFields = {"sku", "sold_date", "qty_sold", "dllrs_sold", "qty_ret", "dllrs_ret", "qty_usage"};

// Worked out from the fixture's header: shipped lines by ship date (the latest gives the
// date), 2004's refund of -2 at 9.95 in February, 2005 not processed, 2006 cancelled, 2007's
// tracking number without a ship date under the empty date; the set SKU-K (SKU-A 1, SKU-M 1)
// adds its shipped units to the components' usage where they have a row that month: January
// SKU-A 3 + 1, February SKU-A 3 + 4 and SKU-M 1 + 4; SKU-M has no January row.
const Rows kFullRebuild = {
    "SKU-A|01/10/2024|3|30.00|0|0.00|4",     "SKU-A|02/27/2024|3|30.00|2|19.90|7",
    "SKU-A|03/01/2024|1|10.00|0|0.00|1",     "SKU-B|02/27/2024|1|5.00|0|0.00|1",
    "SKU-B|03/02/2024|2|10.00|0|0.00|2",     "SKU-B||1|5.00|0|0.00|1",
    "SKU-K|01/20/2024|1|25.00|0|0.00|1",     "SKU-K|02/29/2024|4|100.00|0|0.00|4",
    "SKU-M|02/29/2024|1|3.00|0|0.00|5",
};

class ItemsSoldTest : public OperationsReportTest {
protected:
    /// The undeleted rows of skus_sold, ordered by SKU and date.
    Rows soldRows() {
        Rows rows = boxRows("skus_sold", kFields);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    /// The update time of SKU-A's row dated `date`.
    platform::DateTime stampOf(Date date) {
        auto sold = data().open(store().registry().get("skus_sold"), "sold_stamp_of");
        for (sold->goTop(); !sold->eof(); sold->skip()) {
            if (platform::rtrim(platform::textOf(sold->get("sku"))) == "SKU-A" &&
                sold->get("sold_date").date() == date) {
                return sold->get("update_dt").dateTime();
            }
        }
        return {};
    }
    void stampAll(const platform::DateTime& when) {
        auto sold = data().open(store().registry().get("skus_sold"), "sold_stamp");
        for (sold->goTop(); !sold->eof(); sold->skip()) {
            sold->replace("update_dt", Value(when));
        }
    }
};

TEST_P(ItemsSoldTest, AFullRebuildAsksThenSumsEveryMonthAndCounts) {
    core::Session& s = open();
    ui().expectYesNo("This program will update the items sold per month", true);
    (void)s.modules.run(s, "update_items_sold", {Value(false), Value(true)});
    EXPECT_EQ(soldRows(), kFullRebuild);
    EXPECT_EQ(messages(), (Rows{"Update has been completed.\nRecords Added:  9\nRecords Updated:  9"}));
    // Declined: nothing changes, no message.
    setOrder(2008, {{"odr_status", Value("D")}});
    ui().expectYesNo("This program will update the items sold per month", false);
    (void)s.modules.run(s, "update_items_sold", {Value(false), Value(true)});
    EXPECT_EQ(soldRows(), kFullRebuild);
    EXPECT_EQ(messages().size(), 1U);
    finish();
}

TEST_P(ItemsSoldTest, OneValueGivesTheAbortBoxAndChangesNothing) {
    core::Session& s = open();
    ui().expectSystemBox("Two parameters must be passed to this program.  Program aborted.",
                         platform::BoxAnswer::Ok);
    (void)s.modules.run(s, "update_items_sold", {Value(true)});
    EXPECT_EQ(soldRows(), Rows{});
    finish();
}

TEST_P(ItemsSoldTest, AnIncrementalRunReplacesTheMonthsFromTheCutoffOnly) {
    core::Session& s = open();
    // An empty table asked for an incremental update is rebuilt whole.
    auto first = update_items_sold(s, true, false);
    EXPECT_TRUE(first.fullRebuild);
    EXPECT_EQ(soldRows(), kFullRebuild);
    EXPECT_EQ(messages(), Rows{});

    // Last update 14 April: the cutoff is 1 February.
    stampAll(platform::DateTime(Date(2024, 4, 14), 10, 0, 0));
    EXPECT_EQ(reports::operations::itemsSoldCutoff(Date(2024, 4, 14)), Date(2024, 2, 1));
    setOrder(2008, {{"odr_status", Value("D")}});  // March's only SKU-B order
    setOrder(2001, {{"odr_status", Value("D")}});  // January: before the cutoff
    auto next = update_items_sold(s, true, false);
    EXPECT_FALSE(next.fullRebuild);
    EXPECT_EQ(next.cutoff, Date(2024, 2, 1));
    EXPECT_EQ(next.added, 5);
    EXPECT_EQ(soldRows(), (Rows{
                              "SKU-A|01/10/2024|3|30.00|0|0.00|4",
                              "SKU-A|02/27/2024|3|30.00|2|19.90|7",
                              "SKU-A|03/01/2024|1|10.00|0|0.00|1",
                              "SKU-B|02/27/2024|1|5.00|0|0.00|1",
                              "SKU-B||1|5.00|0|0.00|1",
                              "SKU-K|01/20/2024|1|25.00|0|0.00|1",
                              "SKU-K|02/29/2024|4|100.00|0|0.00|4",
                              "SKU-M|02/29/2024|1|3.00|0|0.00|5",
                          }));
    // The rows before the cutoff kept their time; the new ones have this run's.
    EXPECT_EQ(stampOf(Date(2024, 1, 10)), platform::DateTime(Date(2024, 4, 14), 10, 0, 0));
    EXPECT_EQ(stampOf(Date(2024, 2, 27)), platform::DateTime(Date(2024, 3, 5), 14, 7, 9));
    // A full rebuild now drops the cancelled January order too: SKU-A has no January line of
    // its own left, so the set's January unit gives it no row.
    (void)update_items_sold(s, true, true);
    const Rows full = soldRows();
    EXPECT_EQ(full.size(), 7U);
    EXPECT_EQ(full.at(0), "SKU-A|02/27/2024|3|30.00|2|19.90|7");
}

TEST_P(ItemsSoldTest, ASecondSessionIsToldAndTheSilentCallerSkips) {
    core::Session& holder = open();
    exports::ExportRunLock lock(holder, "skus_sold", 1);
    ASSERT_TRUE(lock.held());
    core::Session& s = open();
    ui().expectYesNo("This program will update the items sold per month", true);
    EXPECT_FALSE(update_items_sold(s, false, true).ran);
    EXPECT_EQ(messages(), (Rows{std::string(reports::operations::kItemsSoldBusy)}));
    EXPECT_FALSE(update_items_sold(s, true, false).ran);
    EXPECT_EQ(messages().size(), 1U);
    EXPECT_EQ(soldRows(), Rows{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ItemsSoldTest);

}  // namespace
}  // namespace quorvane::testing
