/*
 * Checks the lookups that help when an item number is typed: similar items by prefix, the sizes
 * and colours of a root, and the notices for a single item. The row functions are tested first
 * without a form, then the pick lists that show such rows, with a scripted step choosing,
 * cancelling or leaving the list. Stock comes from the fixture, and some tests change a stock
 * record through setStock before the lookup reads it. Form steps are registered before the call
 * that opens the form.
 */
#include "order_dialogs/item_lookups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "order_dialogs/offers_fixture.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::testing {
namespace {

using order_dialogs::ItemPickList;
using order_dialogs::ItemPickRow;
using order_dialogs::NlaNotice;
using order_dialogs::SkuNotice;
using platform::Date;
using platform::Value;

class ItemLookupsTest : public OffersTest {};

// Flattens rows to "item|description|on hand|reserved", so one comparison checks both their
// content and their order.
std::vector<std::string> items(const std::vector<ItemPickRow>& rows) {
    std::vector<std::string> out;
    for (const ItemPickRow& row : rows) {
        out.push_back(row.item + "|" + row.descrip + "|" + std::to_string(row.onhand) + "|" +
                      std::to_string(row.reserved));
    }
    return out;
}

struct SimilarCase {
    const char* name;
    const char* typed;
    std::vector<std::string> found;
};

// The typed text is a literal prefix after its trailing blanks are dropped. "AB%" finds AB%1 but
// not ABC1, which a wildcard would also match, and "AB_" finds nothing although both items have a
// third character.
const SimilarCase kSimilarCases[] = {
    {.name = "PrefixOfSeveralItems", .typed = "A1", .found = {"A10", "A100"}},
    {.name = "TrailingBlanksDropped", .typed = "A10  ", .found = {"A10", "A100"}},
    {.name = "PercentMatchesItself", .typed = "AB%", .found = {"AB%1"}},
    {.name = "UnderscoreMatchesItself", .typed = "AB_", .found = {}},
    {.name = "PlainPrefixFindsBoth", .typed = "AB", .found = {"AB%1", "ABC1"}},
    {.name = "InactiveStockIsLeftOut", .typed = "INAC", .found = {}},
    {.name = "CaseCounts", .typed = "a1", .found = {}},
    {.name = "QuoteMeansItself", .typed = "A1' OR '1'='1", .found = {}},
    {.name = "AliasItemsOfOneSku", .typed = "MUG", .found = {"MUG-ALIAS"}},
};

TEST_P(ItemLookupsTest, SimilarItemsBeginWithTheTypedText) {
    core::Session& s = startSession();
    for (const SimilarCase& c : kSimilarCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const ItemPickRow& row : order_dialogs::similarItemRows(s, c.typed)) {
            found.push_back(row.item);
        }
        EXPECT_EQ(found, c.found);
    }
    EXPECT_EQ(items(order_dialogs::similarItemRows(s, "A1")),
              (std::vector<std::string>{"A10|Plain cup|50|0", "A100|Blue mug|50|0"}));
}

TEST_P(ItemLookupsTest, SizeColourListOfARoot) {
    core::Session& s = startSession();
    // The reserved quantity is listed beside the stock on hand and is not taken off it: the row
    // reads 50 and 3, not 47.
    setStock("SHIRT-BL", {{"reserved", whole(3)}});
    EXPECT_EQ(
        items(order_dialogs::sizeColorRows(s, "SHIRT ")),
        (std::vector<std::string>{"SHIRT-BL|Shirt blue L|50|3", "SHIRT-RS|Shirt red S|50|0"}));
    // Unlike the similar items, a root must match as a whole: "SHIR" finds nothing, while "SHIRT "
    // with a trailing blank finds both shirts.
    EXPECT_TRUE(order_dialogs::sizeColorRows(s, "SHIR").empty());
    EXPECT_TRUE(order_dialogs::sizeColorRows(s, "").empty());
    // An inactive record drops out of the list, which leaves SHIRT-RS.
    setStock("SHIRT-BL", {{"active", Value(false)}});
    EXPECT_EQ(order_dialogs::sizeColorRows(s, "SHIRT").size(), 1U);
}

/// How a test leaves a pick list, and what the list then returns.
struct PickCase {
    const char* name;
    int choose;  // -1: Cancel; -2: the title bar
    // No value means that the list gave no answer. item_lookup passes that on as nullopt, while
    // size_color_lookup returns the typed text, so the two checks below differ.
    std::optional<std::string> result;
};

const PickCase kPickCases[] = {
    {.name = "SelectTheSecond", .choose = 1, .result = "SHIRT-RS"},
    {.name = "CancelGivesEmpty", .choose = -1, .result = ""},
    {.name = "TitleBarKeepsTheText", .choose = -2, .result = std::nullopt},
};

TEST_P(ItemLookupsTest, PickListsReturnTheChoiceEmptyOrTheTypedText) {
    core::Session& s = startSession();
    for (const PickCase& c : kPickCases) {
        SCOPED_TRACE(c.name);
        // For -2 the step calls neither select nor cancel and just returns, which stands for
        // leaving by the title bar.
        auto step = [&](ItemPickList& list) {
            if (c.choose >= 0) {
                list.setCurrent(c.choose);
                list.select();
            } else if (c.choose == -1) {
                list.cancel();
            }
        };
        screens().expectForm<ItemPickList>(ItemPickList::kSizeColorForm, [&](ItemPickList& list) {
            EXPECT_EQ(list.heading(), "Size\\Color Lookup");
            EXPECT_EQ(list.columnHeadings()[0], "Item");
            step(list);
        });
        EXPECT_EQ(order_dialogs::size_color_lookup(s, "SHIRT"), c.result.value_or("SHIRT"));

        screens().expectForm<ItemPickList>(
            ItemPickList::kSimilarItemsForm, [&](ItemPickList& list) {
                EXPECT_EQ(list.heading(), "Item was not found: Similar Items");
                EXPECT_EQ(list.columnHeadings()[0], "Similar Items:");
                // "SHIRT-" is a prefix of SHIRT-BL and SHIRT-RS, in that order, so index 1 is
                // SHIRT-RS in both lists.
                EXPECT_EQ(list.rows().size(), 2U);
                step(list);
            });
        const std::optional<std::string> similar = order_dialogs::item_lookup(s, "SHIRT-");
        EXPECT_EQ(similar, c.result);
        EXPECT_TRUE(screens().done());
    }
}

struct NlaCase {
    const char* name;
    std::string notes;
    Date expected;
    std::string heading;
    bool showsNotes;
};

// The session's day is 5 March 2024. Only an expected date after it gives the "currently" heading;
// the day itself or an empty date means no longer available. The notes area depends on the notes
// text, not on the date.
const NlaCase kNlaCases[] = {
    {"LaterDateWithoutNotes", "", Date(2024, 4, 1), "This item is not available currently.", false},
    {"LaterDateWithNotes", "Back in April", Date(2024, 4, 1),
     "This item is not available currently.", true},
    {"TodayIsNotLater", "Gone", Date(2024, 3, 5), "This item is no longer available", true},
    {"NoDate", "", Date(), "This item is no longer available", false},
};

TEST_P(ItemLookupsTest, NoLongerAvailableNoticeOfTheItem) {
    core::Session& s = startSession(75);
    for (const NlaCase& c : kNlaCases) {
        SCOPED_TRACE(c.name);
        // Both fields are written for each case, since the stock record keeps the values of the
        // case before.
        setStock("NLA1", {{"bkodrcmts", text(c.notes)}, {"expectdate", Value(c.expected)}});
        screens().expectForm<NlaNotice>([&](NlaNotice& notice) {
            EXPECT_EQ(notice.heading(), c.heading);
            EXPECT_EQ(notice.showsNotes(), c.showsNotes);
            EXPECT_EQ(notice.notes(), c.notes);
            EXPECT_EQ(notice.expected(), c.expected);
            notice.ok();
        });
        order_dialogs::nla_message(s, "NLA1");
        // Fails if the notice did not open, because its expected step would still be waiting.
        EXPECT_TRUE(screens().done());
    }
}

TEST_P(ItemLookupsTest, SkuNoticeShowsTheWarning) {
    core::Session& s = startSession();
    screens().expectForm<SkuNotice>([](SkuNotice& notice) {
        EXPECT_EQ(notice.warning(), "Fragile: ship boxed");
        notice.exit();
    });
    order_dialogs::sku_message(s, "NOTE1", "Fragile: ship boxed");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ItemLookupsTest);

}  // namespace
}  // namespace quorvane::testing
