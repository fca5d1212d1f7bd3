/*
 * Checks that tables with the same declared structure are built from one shared TableLayout
 * instead of repeated field lists. layoutFaults() walks a SchemaRegistry and returns one sentence
 * for each breach, so an empty list means the rule holds. The parameterised cases first prove the
 * checker on small made-up registries, and TableLayoutsTest then applies it to the tables the
 * program really registers. The last test covers platform::fromLayout, which refuses a table that
 * brings its own structure.
 */
#include "app/schema_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/schema.h"

namespace quorvane::app {
namespace {

using platform::DatabaseKind;
using platform::FieldDef;
using platform::SchemaRegistry;
using platform::TableDef;
using platform::TableLayout;
using platform::TableSchema;
using platform::TagDef;

// Order counts, and so does length: the four-iterator std::equal is false for lists of different
// size instead of reading past the shorter one.
bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FieldDef& x, const FieldDef& y) {
                          return x.name == y.name && x.type == y.type && x.width == y.width &&
                                 x.decimals == y.decimals;
                      });
}

bool sameTags(const std::vector<TagDef>& a, const std::vector<TagDef>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TagDef& x, const TagDef& y) {
        return x.name == y.name && x.expression == y.expression && x.descending == y.descending &&
               x.unique == y.unique;
    });
}

/// What breaks the rule that tables declared alike are built from one layout: two tables with
/// the same fields and tags but no common layout, two tables of one layout that differ, and a
/// layout named after no table of that layout. Tables without declared fields are left out:
/// their structure is not known, so there is nothing to share.
std::vector<std::string> layoutFaults(const SchemaRegistry& registry) {
    std::vector<std::string> faults;
    // Tables come in name order, not in the order they were added, which fixes how a pair is
    // worded: the case that adds orders before b expects "b and orders".
    const std::vector<const TableSchema*> tables = registry.tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableDef& a = tables[i]->def();
        if (!a.layout.empty()) {
            // A layout's name must be that of a registered table which itself uses the layout.
            // This runs before the skip below, so tables without fields are checked too.
            const TableSchema* named = registry.find(a.layout);
            if (named == nullptr || named->def().layout != a.layout) {
                faults.push_back(a.name + ": layout " + a.layout + " is no table of that layout");
            }
        }
        if (a.fields.empty()) {
            continue;
        }
        // Starting at i + 1 meets each pair once, so a breach is reported once.
        for (size_t j = i + 1; j < tables.size(); ++j) {
            const TableDef& b = tables[j]->def();
            const bool alike = sameFields(a.fields, b.fields) && sameTags(a.tags, b.tags);
            // Two empty layout names do not count as a common layout; otherwise two tables written
            // out by hand would pass as shared.
            const bool shared = !a.layout.empty() && a.layout == b.layout;
            if (alike && !shared) {
                faults.push_back(a.name + " and " + b.name + ": alike, not from one layout");
            }
            if (shared && !alike) {
                faults.push_back(a.name + " and " + b.name + ": layout " + a.layout +
                                 ", not alike");
            }
        }
    }
    return faults;
}

const TableLayout kLayout{
    .name = "orders",
    .fields = {{"ordernum", 'N', 10, 0}, {"custnum", 'N', 10, 0}},
    .tags = {{"ordernum", "ordernum"}},
};

// A table with a name and no structure, the form that fromLayout accepts as its second argument.
TableDef table(const char* name) {
    return TableDef{.name = name, .database = DatabaseKind::Work};
}

TableDef written(const char* name, std::vector<FieldDef> fields, std::vector<TagDef> tags) {
    TableDef def = table(name);
    def.fields = std::move(fields);
    def.tags = std::move(tags);
    return def;
}

TableDef fromOrders(const char* name) {
    return platform::fromLayout(kLayout, table(name));
}

struct FaultCase {
    const char* name;
    std::vector<TableDef> tables;
    std::vector<std::string> expected;
};

class LayoutFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaults, NameEveryTableDeclaredAlikeWithoutOneLayout) {
    SchemaRegistry registry;
    for (const TableDef& def : GetParam().tables) {
        registry.add(def);
    }
    EXPECT_EQ(layoutFaults(registry), GetParam().expected);
}

// Any difference in structure makes tables unlike, so they need no common layout: width 11 against
// 10, other tags, or the same fields in another order. A layout name set by hand is caught when
// the fields differ from its other tables. A lone tmpodrs built from the layout "orders" is a
// fault as well, because no table named orders is registered.
INSTANTIATE_TEST_SUITE_P(
    Registries, LayoutFaults,
    ::testing::Values(
        FaultCase{"CopiesFromOneLayout", {fromOrders("orders"), fromOrders("tmpodrs")}, {}},
        FaultCase{"CopyWrittenOut",
                  {fromOrders("orders"), written("tmpodrs", kLayout.fields, kLayout.tags)},
                  {"orders and tmpodrs: alike, not from one layout"}},
        FaultCase{"TwoWrittenOut",
                  {written("a", kLayout.fields, kLayout.tags),
                   written("b", kLayout.fields, kLayout.tags)},
                  {"a and b: alike, not from one layout"}},
        FaultCase{"OtherTags",
                  {fromOrders("orders"), written("b", kLayout.fields, {{"custnum", "custnum"}})},
                  {}},
        FaultCase{"OtherWidth",
                  {fromOrders("orders"),
                   written("b", {{"ordernum", 'N', 11, 0}, {"custnum", 'N', 10, 0}}, kLayout.tags)},
                  {}},
        FaultCase{"FieldsInOtherOrder",
                  {fromOrders("orders"),
                   written("b", {{"custnum", 'N', 10, 0}, {"ordernum", 'N', 10, 0}}, kLayout.tags)},
                  {}},
        FaultCase{"StructureNotDeclared", {table("dept"), table("skusupd")}, {}},
        FaultCase{"LayoutNameOnAnotherList",
                  {fromOrders("orders"),
                   [] {
                       TableDef def = written("b", {{"custnum", 'N', 10, 0}}, {});
                       def.layout = "orders";
                       return def;
                   }()},
                  {"b and orders: layout orders, not alike"}},
        FaultCase{"LayoutOfNoTable",
                  {fromOrders("tmpodrs")},
                  {"tmpodrs: layout orders is no table of that layout"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(TableLayoutsTest, EveryDeclaredTableAlikeToAnotherIsBuiltFromTheirLayout) {
    SchemaRegistry registry;
    registerAllTables(registry);
    // Comparing with an empty list, rather than testing for emptiness, prints every fault when the
    // test fails.
    EXPECT_EQ(layoutFaults(registry), std::vector<std::string>{});
}

// Fields alone or tags alone are enough for the refusal, so each is tried without the other.
TEST(TableLayoutsTest, TableOfALayoutDeclaresNoFieldsOfItsOwn) {
    EXPECT_THROW((void)platform::fromLayout(kLayout, written("b", {{"x", 'C', 1, 0}}, {})),
                 std::logic_error);
    EXPECT_THROW((void)platform::fromLayout(kLayout, written("b", {}, {{"x", "x"}})),
                 std::logic_error);
}

}  // namespace
}  // namespace quorvane::app
