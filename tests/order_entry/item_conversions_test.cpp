/*
 * Checks the lookups from an item to its SKU and back against one small set of rows. seed() fills
 * the table, and each test runs its list of cases in all the modes that inEveryMode goes through.
 */
#include "order_entry/item_conversions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/item_map_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;
using Items = std::vector<std::string>;

/// AB1 sells under its alias and two items; MOVED's first row was deleted, so its live row
/// is the later one; SHARED is an item of two SKUs.
class ItemConversionsTest : public ItemMapTest {
protected:
    void seed() override {
        addItem("AB1", "AB1", "Blue mug");
        addItem("IT1", "AB1", "Mug one");
        addItem("MOVED", "OLD", "Old row");
        addItem("SHARED", "CD3", "First");
        addItem("IT2", "AB1", "Mug two");
        addItem("SHARED", "EF4", "Second");
        addItem("MOVED", "NEW", "New row");
        // This code has 18 characters. The same code with an S added must find nothing, and must
        // not be cut down to match this row.
        addItem("ABCDEFGHIJKLMNOPQR", "LONG", "Full width");
        // Comes after the rows are added, since it removes the OLD row already there and leaves
        // MOVED with NEW alone.
        deleteRows("skus", "sku", Value("OLD"));
    }
};

struct ItemCase {
    const char* name;
    const char* item;
    const char* sku;
};

// Trailing blanks are ignored, but case and leading blanks count. An item that is not found gives
// an empty string.
TEST_P(ItemConversionsTest, Item2SkuGivesTheSkuOfTheFirstLiveRowOfTheItem) {
    const std::vector<ItemCase> cases = {
        {"Item", "IT1", "AB1"},
        {"Alias", "AB1", "AB1"},
        {"DeletedRowSkipped", "MOVED", "NEW"},
        {"FirstOfTwo", "SHARED", "CD3"},
        {"TrailingBlanksAside", "IT2   ", "AB1"},
        {"OtherCase", "it1", ""},
        {"LeadingBlank", " IT1", ""},
        {"Missing", "NOPE", ""},
        {"Empty", "", ""},
        {"FullWidth", "ABCDEFGHIJKLMNOPQR", "LONG"},
        {"TooLongIsNotCut", "ABCDEFGHIJKLMNOPQRS", ""},
    };
    inEveryMode([&] {
        for (const ItemCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(order_entry::Item2Sku(session(), c.item), c.sku);
        }
    });
}

struct SkuCase {
    const char* name;
    const char* sku;
    Items items;
};

// With no live row the list holds one empty string, so its first element can still be read.
TEST_P(ItemConversionsTest, Sku2ItemsListsEveryItemOfTheSkuOrOneEmptyElement) {
    const std::vector<SkuCase> cases = {
        {"AliasAndTwoItems", "AB1", {"AB1", "IT1", "IT2"}},
        {"TrailingBlanksAside", "AB1 ", {"AB1", "IT1", "IT2"}},
        {"OneItem", "EF4", {"SHARED"}},
        {"OnlyDeletedRows", "OLD", {""}},
        {"None", "NOPE", {""}},
        {"Empty", "", {""}},
    };
    inEveryMode([&] {
        for (const SkuCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(order_entry::Sku2Items(session(), c.sku), c.items);
        }
    });
}

QUORVANE_INSTANTIATE_ENGINES(ItemConversionsTest);

}  // namespace
}  // namespace quorvane::testing
