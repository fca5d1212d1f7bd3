// The selection of a store batch's orders: the toggle rules between a main order and its
// sub-orders as a table, and "All Yes" / "All No".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/store_to_main_site/selection_rules.h"

namespace quorvane::testing {
namespace {

using exports::SelectionRow;
using exports::SelectionRules;

// Main order 1001, its back order 1011001001 (type 1, sequence 1), its return
// 2021001001 (type 2, sequence 2), and a back order 1011002002 whose main order is not in
// the run.
std::vector<SelectionRow> run(bool main, bool back, bool ret, bool orphan) {
    // The positions matter, because the cases name a row by its index: 0 is the main order, 1 its
    // back order, 2 its return and 3 the orphan, whose main number 1002 has no row of its own.
    return {{1001, 0, 0, main}, {1001, 1, 1, back}, {1001, 2, 2, ret}, {1002, 1, 1, orphan}};
}

struct ToggleCase {
    // This also becomes the test's name in GoogleTest, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<SelectionRow> rows;
    size_t row;
    std::string refusal;  // "" when the toggle is made
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase> {};

// A toggle either flips exactly one row and moves the count by one, or returns a reason and
// changes nothing. Both the row and the count are compared with their values from before.
TEST_P(ToggleTest, FollowsTheParentChildRules) {
    const ToggleCase& c = GetParam();
    SelectionRules rules(c.rows);
    const int before = rules.selectedCount();
    const bool was = rules.rows()[c.row].selected;
    const auto refusal = rules.toggle(c.row);
    // No refusal comes back as an empty optional, which value_or turns into the "" of the case.
    EXPECT_EQ(refusal.value_or(""), c.refusal);
    if (c.refusal.empty()) {
        EXPECT_EQ(rules.rows()[c.row].selected, !was);
        EXPECT_EQ(rules.selectedCount(), before + (was ? -1 : 1));
    } else {
        EXPECT_EQ(rules.rows()[c.row].selected, was);
        EXPECT_EQ(rules.selectedCount(), before);
    }
}

const std::string kParent(exports::kParentHasChildren);
const std::string kChild(exports::kChildNeedsParent);

INSTANTIATE_TEST_SUITE_P(
    Rules, ToggleTest,
    ::testing::Values(
        ToggleCase{"main_with_a_ticked_child_stays", run(true, true, false, true), 0, kParent},
        ToggleCase{"main_with_only_a_ticked_return_stays", run(true, false, true, true), 0,
                   kParent},
        ToggleCase{"main_without_ticked_children_unticks", run(true, false, false, true), 0, ""},
        ToggleCase{"main_unticked_ticks_freely", run(false, false, false, false), 0, ""},
        ToggleCase{"child_of_an_unticked_main_is_refused", run(false, false, false, true), 1,
                   kChild},
        ToggleCase{"child_of_a_ticked_main_ticks", run(true, false, false, true), 1, ""},
        ToggleCase{"ticked_child_unticks_freely", run(false, true, false, true), 1, ""},
        ToggleCase{"child_without_its_main_in_the_run_is_free", run(false, false, false, false),
                   3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionRules, AllNoThenTheBackOrderAloneIsRefusedAndAllYesSkipsTheRules) {
    SelectionRules rules(run(true, true, true, true));
    EXPECT_EQ(rules.selectedCount(), 4);
    EXPECT_EQ(rules.total(), 4);
    // This clears the main order together with its ticked children, a step that toggle(0) alone
    // would refuse.
    rules.allNo();
    EXPECT_EQ(rules.selectedCount(), 0);
    // The back order is refused while row 0 is clear. Once row 0 is ticked the same call succeeds,
    // which leaves two rows selected.
    EXPECT_EQ(rules.toggle(1).value_or(""), kChild);
    EXPECT_EQ(rules.toggle(0).value_or(""), "");
    EXPECT_EQ(rules.toggle(1).value_or(""), "");
    EXPECT_EQ(rules.selectedCount(), 2);
    rules.allYes();
    EXPECT_EQ(rules.selectedCount(), 4);
    for (const SelectionRow& r : rules.rows()) {
        EXPECT_TRUE(r.selected);
    }
}

}  // namespace
}  // namespace quorvane::testing
