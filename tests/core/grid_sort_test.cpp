#include "core/grid_sort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::core {
namespace {

using platform::FieldDef;
using platform::TagDef;
using platform::Value;

std::vector<FieldDef> gridFields() {
    return {FieldDef{"item", 'C', 10, 0}, FieldDef{"itemnum", 'N', 5, 0},
            FieldDef{"qty", 'N', 3, 0}};
}
std::vector<TagDef> gridTags() {
    return {TagDef{"itemnum", "itemnum"}, TagDef{"qty", "qty"},
            TagDef{.name = "dqty", .expression = "qty", .descending = true}};
}

/// One run of calls with the same field on a table standing in another order, filtered to
/// the rows with qty above 1.
struct SortCase {
    std::string name;
    std::string startOrder;
    std::string field;
    // After each call: the order, then the items in the order as navigation shows them.
    std::vector<std::pair<std::string, std::vector<std::string>>> afterEachCall;
};

const std::vector<SortCase> kCases = {
    // No tag of the field: made on the first two calls, the filter lifted; a tag ITEMNUM is
    // another order than ITEM.
    {"ThreeCallsAlternateWithTagsMadeAndTheFilterLifted",
     "itemnum",
     "item",
     {{"ITEM", {"A", "B", "C"}}, {"DITEM", {"C", "B", "A"}}, {"ITEM", {"A", "B", "C"}}}},
    // Declared tags, found by name in any case: the filter stays.
    {"DeclaredTagsAreUsedAndTheFilterStays",
     "",
     "Qty",
     {{"qty", {"C", "A"}}, {"dqty", {"A", "C"}}, {"qty", {"C", "A"}}}},
    // Ordered by the descending tag: the next call wants the ascending one again.
    {"OrderedDescendingGoesAscending", "dqty", "qty", {{"qty", {"C", "A"}}}},
};

class GridSortTest : public testing::CoreTest {
protected:
    void declareTables(platform::SchemaRegistry& registry) override {
        registry.add(platform::TableDef{.name = "gridrows",
                                        .database = platform::DatabaseKind::DataSet,
                                        .fields = gridFields(),
                                        .tags = gridTags()});
        registry.add(platform::TableDef{.name = "gridwork",
                                        .database = platform::DatabaseKind::Work,
                                        .fields = gridFields(),
                                        .tags = gridTags()});
    }
    void SetUp() override {
        CoreTest::SetUp();
        for (const auto& [item, itemnum, qty] :
             std::vector<std::tuple<const char*, int, int>>{{"B", 1, 1}, {"A", 3, 5}, {"C", 2, 3}}) {
            addRow("gridrows",
                   {{"item", Value(item)}, {"itemnum", Value(itemnum)}, {"qty", Value(qty)}});
        }
    }
    static std::vector<std::string> items(platform::Table& table) {
        std::vector<std::string> seen;
        for (table.goTop(); !table.eof(); table.skip()) {
            seen.push_back(table.get("item").text());
        }
        return seen;
    }
    void run(platform::Table& table) {
        for (const SortCase& c : kCases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(table.setOrder(c.startOrder));
            table.setFilter([](const platform::Record& r) { return r.get("qty").integer() > 1; });
            for (const auto& [order, rows] : c.afterEachCall) {
                Sort_Grid_column(table, c.field);
                EXPECT_EQ(table.order(), order);
                EXPECT_EQ(items(table), rows);
            }
        }
    }
};

TEST_P(GridSortTest, StoredTableOrdersAlternatelyAndOnlyThisOpeningGetsTheTags) {
    auto table = sessionDataSet().open(schema("gridrows"), "gridrows");
    run(*table);
    // The tags made are this opening's: another opening, and the database, have none.
    auto other = sessionDataSet().open(schema("gridrows"), "gridrows2");
    EXPECT_FALSE(other->setOrder("ditem"));
    EXPECT_EQ(other->tagNames(), (std::vector<std::string>{"itemnum", "qty", "dqty"}));
    EXPECT_EQ(table->tagNames(),
              (std::vector<std::string>{"itemnum", "qty", "dqty", "ITEM", "DITEM"}));
}

TEST_P(GridSortTest, WorkTableOrdersByAColumnWithoutAStoredIndex) {
    auto work = platform::WorkTable::create(session().store().work(),
                                            session().store().registry().layout("gridwork"));
    auto source = sessionDataSet().open(schema("gridrows"), "gridrows");
    for (source->goTop(); !source->eof(); source->skip()) {
        (void)work->append(source->record());
    }
    run(*work);
}

TEST_P(GridSortTest, KeepsTheCurrentRowAndRefusesAFieldTheTableLacks) {
    auto table = sessionDataSet().open(schema("gridrows"), "gridrows");
    ASSERT_TRUE(table->go(3));  // C
    Sort_Grid_column(*table, "item");
    EXPECT_EQ(table->get("item").text(), "C");
    table->skip();
    EXPECT_TRUE(table->eof());
    EXPECT_THROW(Sort_Grid_column(*table, "nosuch"), std::out_of_range);
    EXPECT_EQ(table->order(), "ITEM");
}

QUORVANE_INSTANTIATE_ENGINES(GridSortTest);

}  // namespace
}  // namespace quorvane::core
