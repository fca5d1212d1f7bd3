/*
 * Checks the SKU lookups from the building of their list to the value they hand back, covering
 * filters, sort orders, department memory and key bindings. Some tests work on a SkuLookup
 * directly after CreateSkuLookupList; others queue a step with expect() and then call sku_lookup,
 * skulkup or skulkup2, which runs the step on the open model. The step therefore has to be queued
 * before the call. The lookups share the "SKUList" area, so tests that need a fresh list close it
 * first.
 */
#include "inventory/sku_lookup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

#include "core/table_open.h"
#include "core/user_login.h"
#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::inventory {
namespace {

using platform::Decimal;
using platform::Value;

// Exactly 100 characters: 9 for "GIFT SET " and 91 for the x's. Any prefix put in front of it must
// push characters off the end of a 100-character column.
const std::string kLongKitDesc = "GIFT SET " + std::string(91, 'x');

class SkuLookupTest : public testing::ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        // user() signs in as JOE and writes to his login row, so the row has to exist before a
        // test calls it.
        addLogin("JOE", "*NONE*");
    }

    // Each row serves a case. A100 has two items, so a list by item and a list by master differ.
    // X%1 and XA1 differ where a wildcard would match both. I1 is an inactive item under an active
    // master, and NOCAT is a master with no item at all.
    void seed() override {
        master("A100", "D1", false, true);
        master("A200", "D2", false, true);
        master("K1", "D1", true, true);
        master("X%1", "D1", false, true);
        master("XA1", "D1", false, true);
        master("I1", "D1", false, true);
        master("NOCAT", "D1", false, true);
        item("A100", "A100", "RED WIDGET", true);
        item("A100-ALT", "A100", "ALTERNATE", true);
        item("A200", "A200", "BLUE WIDGET", true);
        item("K1", "K1", kLongKitDesc, true);
        item("X%1", "X%1", "50% OFF_SALE\\", true);
        item("XA1", "XA1", "50A OFFXSALE", true);
        item("I1", "I1", "OLD WIDGET", false);
    }
    // Quantities and price are the same for all masters, so the tests can check the formatting of
    // 12, 2 and 1234.5 on whichever row they like.
    void master(const std::string& sku, const std::string& dept, bool kit, bool active) {
        addRow("skumast", {{"sku", Value(sku)},
                           {"dept", Value(dept)},
                           {"setsku", Value(kit)},
                           {"onhand", Value(12)},
                           {"reserved", Value(2)},
                           {"unlist", Value(Decimal::parseOrThrow("1234.5"))},
                           {"taxable", Value(true)},
                           {"active", Value(active)}});
    }
    void item(const std::string& item, const std::string& sku, const std::string& desc,
              bool active) {
        Fields fields = {{"item", Value(item)},
                         {"sku", Value(sku)},
                         {"descrip", Value(desc)},
                         {"active", Value(active)}};
        if (!sqlMode()) {
            fields.emplace_back("desc", Value(desc));
        }
        addRow("skus", fields);
    }

    /// The session as a user with `lastskudpt` at `remembered` finds it, with three
    /// departments in description order, the first of them "ALL".
    core::Session& user(int64_t remembered) {
        core::Session& s = session();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        // The position counts from one: 1 is ALL, 2 is D1 and 3 is D2. The logins table has to be
        // open before the user's row can be fetched and changed.
        core::userLoginRow(s)->replace("lastskudpt", Value(remembered));
        s.arrays.ardepts = {{Value("ALL DEPTS"), Value("ALL"), Value("000")},
                            {Value("First"), Value("D1"), Value("001")},
                            {Value("Second"), Value("D2"), Value("002")}};
        registerInventoryModules(s.modules);
        // The variable starts as a logical, not as text, so reading it as text has to give an
        // empty string until a lookup stores an item.
        s.setMemvar("itemvalue", Value(false));
        return s;
    }
    int64_t remembered() { return loginField("JOE", "lastskudpt").integer(); }
    platform::ScriptedScreens& screens() {
        // Called for its effect: it makes sure a session is there before m_rig is dereferenced.
        session();
        return m_rig->screens;
    }

    static std::vector<std::string> items(SkuLookup& lookup) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < lookup.rowCount(); ++i) {
            out.push_back(lookup.row(i).item);
        }
        return out;
    }
    // Reads the first displayed cell, not the stored item. In skulkup that text is cut to 16
    // characters, and in skulkup2 it is the SKU.
    static std::vector<std::string> items(SkuListLookup& lookup) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < lookup.rowCount(); ++i) {
            out.push_back(lookup.cells(i)[0]);
        }
        return out;
    }
};

using Items = std::vector<std::string>;
// Ascending item order. I1 is absent because it is inactive and NOCAT because it has no item; X%1
// comes before XA1 because '%' sorts below the letters.
const Items kAllActive = {"A100", "A100-ALT", "A200", "K1", "X%1", "XA1"};

struct FilterCase {
    const char* name;
    // Counted from one; 0 and positions past the end fall back to the first department.
    int64_t lastskudpt;
    const char* item;
    const char* desc1;
    const char* desc2;
    bool andMode;
    Items expected;
};

TEST_P(SkuLookupTest, TheFiltersOfTheF2ListJoinByAndAndMatchTypedTextLiterally) {
    // Two cases traced: "0% off_" finds "50% OFF_SALE\" but must miss "50A OFFXSALE", which it
    // would also match if % and _ acted as wildcards. In the last case position 2 is D1, which
    // drops A200; "widget" then drops A100-ALT, whose description is ALTERNATE, and A100 is left.
    const std::vector<FilterCase> cases = {
        {"position 0 is the first department, ALL", 0, "", "", "", false, kAllActive},
        {"position 2 filters by its code",
         2,
         "",
         "",
         "",
         false,
         {"A100", "A100-ALT", "K1", "X%1", "XA1"}},
        {"a position past the list is the first", 9, "", "", "", false, kAllActive},
        {"one description word, any case", 0, "", "widget", "", false, {"A100", "A200"}},
        {"OR of two words", 0, "", "red", "blue", false, {"A100", "A200"}},
        {"AND of two words", 0, "", "widget", "blue ", true, {"A200"}},
        {"AND with an empty second box is the first alone",
         0,
         "",
         "widget",
         "",
         true,
         {"A100", "A200"}},
        {"the second box alone filters nothing", 0, "", "", "blue", false, kAllActive},
        {"KIT finds every kit by its prefix", 0, "", "kit", "", false, {"K1"}},
        {"the item prefix ignores case", 0, " a2", "", "", false, {"A200"}},
        {"% in the item is a percent sign", 0, "x%", "", "", false, {"X%1"}},
        {"_ in a description is an underscore", 0, "", "0% off_", "", false, {"X%1"}},
        {"a backslash matches itself", 0, "", "\\", "", false, {"X%1"}},
        {"a comma is part of the word", 0, "", "red,blue", "", false, {}},
        {"item and description and department together", 2, "a", "widget", "", false, {"A100"}},
    };
    inEveryMode([&] {
        for (const FilterCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The remembered position has to be stored before the lookup is constructed, since no
            // department is chosen afterwards.
            core::Session& s = user(c.lastskudpt);
            ASSERT_TRUE(CreateSkuLookupList(s));
            SkuLookup lookup(s);
            lookup.setItemText(c.item);
            lookup.setDesc1(c.desc1);
            lookup.setDesc2(c.desc2);
            if (c.andMode) {
                // Switching from OR to AND applies the filter by itself, so this branch has no
                // filter() call.
                lookup.toggleOrAnd();
                EXPECT_EQ(lookup.orAndCaption(), "AND");
            } else {
                lookup.filter();
            }
            EXPECT_EQ(items(lookup), c.expected);
        }
    });
}

TEST_P(SkuLookupTest, TheF2ListHoldsActiveRowsWithKitsPrefixedInsideTheWidthAndSortsByHeadings) {
    inEveryMode([&] {
        core::Session& s = user(0);
        ASSERT_TRUE(CreateSkuLookupList(s));
        SkuLookup lookup(s);
        ASSERT_EQ(items(lookup), kAllActive);
        // Row 3 in item order is K1, the one kit.
        const SkuListRow& kit = lookup.row(3);
        // The prefix takes 5 of the 100 characters, so 95 of the description remain and its last
        // five x's are lost.
        EXPECT_EQ(kit.desc, "{KIT}" + kLongKitDesc.substr(0, 95));
        EXPECT_EQ(lookup.cells(3)[4], " $1,234.50");
        EXPECT_EQ(lookup.row(0).desc, "RED WIDGET");

        // The list opens in ascending item order, so the first click on that heading reverses it
        // and the second restores it. The flag in sortOrder() is true for descending.
        lookup.sortBy("item");
        EXPECT_EQ(lookup.sortOrder(), (std::pair<std::string, bool>("item", true)));
        EXPECT_EQ(items(lookup), (Items{"XA1", "X%1", "K1", "A200", "A100-ALT", "A100"}));
        lookup.sortBy("item");
        EXPECT_EQ(items(lookup), kAllActive);
        // A different heading starts ascending. Digits sort before letters and '{' after them,
        // which puts the two "50" rows first and the kit last.
        lookup.sortBy("desc");
        EXPECT_EQ(lookup.sortOrder(), (std::pair<std::string, bool>("desc", false)));
        EXPECT_EQ(items(lookup), (Items{"X%1", "XA1", "A100-ALT", "A200", "A100", "K1"}));
        // The filter stays with the new order.
        lookup.setDesc1("widget");
        // No filter() call comes before this: the sort itself picks up the new word. It is the
        // second click on this heading, so the order is descending and RED WIDGET comes before
        // BLUE WIDGET.
        lookup.sortBy("desc");
        EXPECT_EQ(items(lookup), (Items{"A100", "A200"}));
    });
}

// One way of leaving a lookup. The step acts on the open model; itemvalue is the text expected in
// the session variable, and result is what the called function returns. The two can differ in
// padding or in whether they are set at all.
struct WayIn {
    const char* name;
    const char* module;
    std::function<void(platform::ScreenModel&)> step;
    std::string itemvalue;
    std::string result;
    int64_t lastskudpt;  // stored afterwards; it starts at 3
};

TEST_P(SkuLookupTest, EachWayInGivesItsResultAndItemvalueAndRemembersTheDepartment) {
    // Items are stored 18 characters wide: 4 for "A200" and 14 spaces. SKU_LOOKUP returns that
    // padding, while skulkup returns trimmed text.
    const std::string padded = "A200" + std::string(14, ' ');
    // The starting position 3 is D2, whose one active item is A200, so row 0 is A200 until a step
    // chooses another department.
    const std::vector<WayIn> cases = {
        {"F2 chooses: itemvalue as stored", "SKU_LOOKUP",
         [](platform::ScreenModel& m) { dynamic_cast<SkuLookup&>(m).select(); }, padded, padded, 3},
        {"the exit button gives nothing and keeps the position", "SKU_LOOKUP",
         [](platform::ScreenModel& m) {
             auto& lookup = dynamic_cast<SkuLookup&>(m);
             // The argument counts from zero, unlike the stored position, so this picks ALL.
             // Leaving by the exit button must not store it.
             lookup.chooseDepartment(0);
             lookup.exit();
         },
         "", "", 3},
        {"choosing on an empty list gives nothing", "SKU_LOOKUP",
         [](platform::ScreenModel& m) {
             auto& lookup = dynamic_cast<SkuLookup&>(m);
             // No seeded item begins with this text, so select() runs with no row to take.
             lookup.setItemText("NONE");
             lookup.filter();
             lookup.select();
         },
         "", "", 3},
        {"File > Exit empties itemvalue", "SKU_LOOKUP",
         [](platform::ScreenModel& m) { dynamic_cast<SkuLookup&>(m).fileExit(); }, "", "", 3},
        {"skulkup: the result trimmed, a department choice remembered", "skulkup",
         [](platform::ScreenModel& m) {
             auto& lookup = dynamic_cast<SkuListLookup&>(m);
             // Index 1 is D1, which is stored as position 2. Its list begins A100, A100-ALT, so
             // row 1 is the alternate item.
             lookup.chooseDepartment(1);
             lookup.moveTo(1);
             lookup.select();
         },
         "A100-ALT" + std::string(10, ' '), "A100-ALT", 2},
        {"skulkup cancel", "skulkup",
         [](platform::ScreenModel& m) { dynamic_cast<SkuListLookup&>(m).cancel(); }, "", "", 3},
        {"skulkup File > Exit: the pending row, itemvalue untouched", "skulkup",
         [](platform::ScreenModel& m) {
             auto& lookup = dynamic_cast<SkuListLookup&>(m);
             // The row is made pending but not selected; File > Exit returns it and leaves
             // itemvalue empty.
             lookup.moveTo(0);
             lookup.fileExit();
         },
         "", "A200", 3},
        {"skulkup2 gives the SKU", "skulkup2",
         [](platform::ScreenModel& m) { dynamic_cast<SkuListLookup&>(m).select(); }, padded, "A200",
         3},
    };
    inEveryMode([&] {
        for (const WayIn& c : cases) {
            SCOPED_TRACE(c.name);
            core::Session& s = user(3);
            // Drops the list left by the previous case, so that each case builds its own.
            s.closeArea("SKUList");
            // A value no lookup returns, so an expected empty result has to come from the call
            // itself.
            std::string result = "unset";
            const std::string form =
                std::string(c.module) == "SKU_LOOKUP" ? "sku_lookup" : c.module;
            screens().expect(form, c.step);
            if (std::string(c.module) == "SKU_LOOKUP") {
                result = sku_lookup(s, {Value(std::string(kNoSelectArgument))});
            } else if (std::string(c.module) == "skulkup") {
                result = skulkup(s, {Value("V1")});
            } else {
                result = skulkup2(s);
            }
            // Makes sure the queued form was opened. Several cases expect empty values, which a
            // lookup that never ran its step could also leave behind.
            EXPECT_TRUE(screens().done());
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(itemvalueText(s), c.itemvalue);
            EXPECT_EQ(remembered(), c.lastskudpt);
        }
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

TEST_P(SkuLookupTest, SkulkupReusesTheOpenListAndSkulkup2ListsEachMasterOnce) {
    inEveryMode([&] {
        core::Session& s = user(0);
        s.closeArea("SKUList");
        // Opened and left at once so that its list stays behind in the "SKUList" area for skulkup
        // to find.
        screens().expect("sku_lookup",
                         [](platform::ScreenModel& m) { dynamic_cast<SkuLookup&>(m).exit(); });
        (void)sku_lookup(s, {});
        std::vector<std::string> descriptions;
        screens().expect("skulkup", [&](platform::ScreenModel& m) {
            auto& lookup = dynamic_cast<SkuListLookup&>(m);
            EXPECT_EQ(items(lookup), kAllActive) << "no inactive item: the F2 list as it was";
            descriptions.push_back(lookup.cells(3)[1]);
            // Numbers are right-aligned, on hand in six characters and reserved in five.
            EXPECT_EQ(lookup.cells(3)[2], "    12");
            EXPECT_EQ(lookup.cells(3)[3], "    2");
            EXPECT_EQ(lookup.cells(3)[4], "$1,234.50");
            EXPECT_EQ(lookup.cells(3)[5], "Yes");
            lookup.setDescText("widget");
            // Leaving the box is what applies its text. Emptying it and leaving again does not
            // bring the other rows back.
            lookup.leaveDesc();
            EXPECT_EQ(items(lookup), (Items{"A100", "A200"}));
            lookup.setDescText("");
            lookup.leaveDesc();
            EXPECT_EQ(items(lookup), (Items{"A100", "A200"})) << "an empty box keeps the filter";
            lookup.cancel();
        });
        (void)skulkup(s, {});
        // The cell is cut to 30 characters: 6 for "{Set} ", 5 for "{KIT}", 9 for "GIFT SET " and
        // ten x's. The {KIT} part is already in the reused list, and {Set} is put in front of it.
        EXPECT_EQ(descriptions, (Items{"{Set} {KIT}GIFT SET xxxxxxxxxx"}));

        screens().expect("skulkup2", [&](platform::ScreenModel& m) {
            auto& lookup = dynamic_cast<SkuListLookup&>(m);
            EXPECT_EQ(lookup.columns()[0], "SKU");
            EXPECT_EQ(items(lookup), (Items{"A100", "A200", "I1", "K1", "X%1", "XA1"}))
                << "inactive rows included, a SKU without catalog row left out";
            // A100 has two items but one row here. Its description comes from the item whose name
            // equals the SKU, not from A100-ALT.
            EXPECT_EQ(lookup.cells(0)[1], "RED WIDGET") << "the alias row's description";
            lookup.cancel();
        });
        (void)skulkup2(s);
        EXPECT_TRUE(screens().done());
    });
}

TEST_P(SkuLookupTest, TheLookupOwnsF3AndF5WhileOpenAndGivesTheCallersKeysBack) {
    inEveryMode([&] {
        core::Session& s = user(0);
        bool callerKey = false;
        // The callback captures a local by reference, so the key has to be unbound before this
        // block ends. The unbinding also leaves the key free for the next bind.
        ASSERT_TRUE(s.keys.bind("F9", [&] { callerKey = true; }));
        ASSERT_TRUE(s.keys.bind("F2", [] {}));
        screens().expect("sku_lookup", [&](platform::ScreenModel& m) {
            auto& lookup = dynamic_cast<SkuLookup&>(m);
            // While the lookup is open the caller's keys are gone, including F9, for which the
            // lookup has no use of its own.
            EXPECT_FALSE(s.keys.isBound("F2"));
            EXPECT_FALSE(s.keys.isBound("F9"));
            EXPECT_TRUE(lookup.pressKey("F3"));
            EXPECT_EQ(lookup.takeFocus(), SkuLookup::Focus::Item);
            // skuNotes() refuses to run without a current item, and F5 needs a row to choose; row
            // 0 is A100.
            lookup.setCurrent(0);
            lookup.skuNotes();
            EXPECT_TRUE(lookup.pressKey("F5"));
        });
        // An empty notes module is in place before the lookup opens, so skuNotes() has something
        // to run.
        s.modules.add("itemnote", [](core::Session&, const std::vector<Value>&) {});
        EXPECT_EQ(platform::alltrim(sku_lookup(s, {})), "A100");
        // Triggering the key, not just asking whether it is bound, shows that the caller's own
        // callback came back.
        EXPECT_TRUE(s.keys.trigger("F9"));
        EXPECT_TRUE(callerKey);
        EXPECT_TRUE(s.keys.isBound("F2"));
        EXPECT_FALSE(s.keys.isBound("F3"));
        EXPECT_FALSE(s.keys.isBound("F5"));
        (void)s.keys.unbind("F9");
        (void)s.keys.unbind("F2");
    });
}

TEST_P(SkuLookupTest, ItemvalueStartingAsALogicalReadsEmptyAndSkuNotesWantsAnItem) {
    inEveryMode([&] {
        core::Session& s = user(0);
        EXPECT_EQ(itemvalueText(s), "");
        ASSERT_TRUE(CreateSkuLookupList(s));
        SkuLookup lookup(s);
        // Matches nothing, so there is no current item. skuNotes() then shows its message and
        // leaves the lookup open.
        lookup.setItemText("NOTHING");
        lookup.filter();
        lookup.skuNotes();
        EXPECT_EQ(ui().lastMessage(), "You need to select an Item # first.");
        EXPECT_FALSE(lookup.closed());
    });
}

TEST_P(SkuLookupTest, SkulkupShowsSixteenCharactersOfALongItemAndReturnsItWhole) {
    inEveryMode([&] {
        // Added in D2 before the list is built, since the list is made from the rows present at
        // that moment. The SKU has 16 characters and the item 18.
        master("LONGITEMNUMBER18", "D2", false, true);
        item("LONGITEMNUMBER18XY", "LONGITEMNUMBER18", "LONG ONE", true);
        core::Session& s = user(3);
        s.closeArea("SKUList");
        screens().expect("skulkup", [](platform::ScreenModel& m) {
            auto& lookup = dynamic_cast<SkuListLookup&>(m);
            // The display drops the final "XY", so the shown text alone cannot serve as the
            // result; the full item has to come from the underlying row.
            ASSERT_EQ(items(lookup), (Items{"A200", "LONGITEMNUMBER18"}));
            lookup.moveTo(1);
            lookup.select();
        });
        EXPECT_EQ(skulkup(s, {}), "LONGITEMNUMBER18XY");
        std::vector<std::string> waits;
        // Keeps the wait messages apart from other output. A single one is expected, from the
        // building of the list.
        for (const auto& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::Wait) {
                waits.push_back(entry.text);
            }
        }
        EXPECT_EQ(waits, (Items{"Creating table for SKU Look Up..."}));
    });
}

TEST_P(SkuLookupTest, AListThatCannotBeBuiltOpensNoLookupAndGivesNoItem) {
    core::Session& s = user(0);
    s.sql.glsql = true;  // SQL mode without its cursors: the list cannot be built
    // Starts with text so that the check below can tell an emptied variable from one that was left
    // alone.
    s.setMemvar("itemvalue", Value("OLD"));
    EXPECT_EQ(sku_lookup(s, {}), "");
    EXPECT_EQ(ui().lastMessage(), "Could not create the lookup cursor.  SKU_LOOKUP");
    EXPECT_EQ(itemvalueText(s), "");
    EXPECT_TRUE(screens().shown.empty());
    // A lookup that fails to open must leave no key bindings of its own behind.
    EXPECT_EQ(s.keys.boundKeys(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuLookupTest);

}  // namespace
}  // namespace quorvane::inventory
