// Items Sold Month-to-Month: the silent update first, the months chosen, the rows in SKU and
// date order, and the empty result.
#include "reports/operations/items_sold_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/table.h"
#include "reports/operations/operations_fixture.h"

namespace quorvane::testing {
namespace {

using reports::operations::ItemsSoldAnalysisScreen;
using Rows = std::vector<std::string>;

class ItemsSoldAnalysisTest : public OperationsReportTest {};

TEST_P(ItemsSoldAnalysisTest, AnEmptyTableIsRebuiltSilentlyThenTheMonthsAreListed) {
    core::Session& s = open();
    ItemsSoldAnalysisScreen screen(s);
    EXPECT_EQ(screen.c_start_month, "MAR");
    EXPECT_EQ(screen.n_stop_year, 2024);
    screen.c_start_month = "JAN";
    screen.c_stop_month = "FEB";
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& printed = m_rig->reports.requests().at(0);
    EXPECT_EQ(printed.layout, "Items_Sold_Analysis");
    EXPECT_EQ(platform::textOf(printed.values.at("vc_begdate")), "JAN 2024");
    EXPECT_EQ(platform::textOf(printed.values.at("vc_enddate")), "FEB 2024");
    Rows rows;
    for (const platform::Record& row : printed.records) {
        rows.push_back(platform::alltrim(platform::textOf(row.get("sku"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("month_year"))) + "|" +
                       std::to_string(platform::integerOf(row.get("qty_usage"))));
    }
    // The figures of the items-sold test's full rebuild; March and the undated row left out.
    EXPECT_EQ(rows, (Rows{"SKU-A|JAN 2024|4", "SKU-A|FEB 2024|7", "SKU-B|FEB 2024|1",
                          "SKU-K|JAN 2024|1", "SKU-K|FEB 2024|4", "SKU-M|FEB 2024|5"}));
    // A start after the stop finds nothing.
    screen.c_start_month = "MAR";
    screen.c_stop_month = "JAN";
    screen.preview();
    EXPECT_EQ(messages(), Rows{"No data was found for this report."});
    EXPECT_EQ(m_rig->reports.requests().size(), 1U);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ItemsSoldAnalysisTest);

}  // namespace
}  // namespace quorvane::testing
