// The items-sold update over the operations fixture: a full rebuild, an incremental run from
// its cutoff, the set usage rule, a second session refused, and a session killed between the
// removal of the old rows and the writing of the new ones.
#include "reports/operations/items_sold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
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

class ItemsSoldCrashTest : public OperationsReportTest {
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
    /// A full rebuild in a child workstation that dies at `crashAt` (none when empty).
    int updateInChild(const std::string& crashAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = open();
            const bool ran = update_items_sold(s, true, true).ran;
            s.closeAll();
            return ran ? 0 : 1;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        (void)open();
        return outcome;
    }
    void stampAll(const platform::DateTime& when) {
        auto sold = data().open(store().registry().get("skus_sold"), "sold_stamp");
        for (sold->goTop(); !sold->eof(); sold->skip()) {
            sold->replace("update_dt", Value(when));
        }
    }
};

TEST_P(ItemsSoldCrashTest, AKillBetweenTheRemovalAndTheWritingLeavesThePreviousTable) {
    EXPECT_EQ(updateInChild(""), 0);
    ASSERT_EQ(soldRows(), kFullRebuild);
    setOrder(2003, {{"odr_status", Value("D")}});
    EXPECT_EQ(updateInChild(std::string(reports::operations::kItemsSoldCrashPoint)),
              platform::kKilledAtCrashPoint);
    EXPECT_EQ(soldRows(), kFullRebuild);
    // The run again, whole: 2003's February lines are gone (SKU-B's February row with them).
    EXPECT_EQ(updateInChild(""), 0);
    Rows rows = soldRows();
    EXPECT_EQ(rows.size(), 8U);
    EXPECT_EQ(rows.at(1), "SKU-A|02/25/2024|0|0.00|2|19.90|4");
}

QUORVANE_INSTANTIATE_ENGINES(ItemsSoldCrashTest);

}  // namespace
}  // namespace quorvane::testing
