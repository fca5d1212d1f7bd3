/*
 * Checks the dialogs that supply the customer filter with a card number, a list of source keys and
 * a list of items. Most tests queue a script with expectForm, run the module by name and then read
 * the memory variable it leaves: srchcardnum, advlist or itemlist. The script must be queued
 * first, because the form opens and closes inside the run. The item picker is also driven directly
 * from a table of cases, and its exit leaves a result table in the session. The last test carries
 * an empty choice on into CustomerFilter to see its effect on a search.
 */
#include "customers/filter_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/customer_filter.h"
#include "platform/store/value.h"

namespace quorvane::customers {
namespace {

using platform::Value;

class FilterDialogsTest : public testing::CustomerTest {
protected:
    // Gives "(none)" for a missing or non-text variable, so a test that expects an empty string
    // fails if the variable was never set.
    static std::string memText(core::Session& s, const char* name) {
        const Value* value = s.memvar(name);
        return value != nullptr && value->isText() ? value->text() : "(none)";
    }
};

// --- addccsch -----------------------------------------------------------------------------

TEST_P(FilterDialogsTest, TheCardDialogKeepsOrEmptiesTheNumber) {
    installation();
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    const struct {
        const char* name;
        std::function<void(AddCcSearch&)> act;
        std::string expected;
    } cases[] = {
        {"save keeps it in capitals",
         [](AddCcSearch& d) {
             // Letters are accepted in the number and come back as capitals: 4111abc is stored as
             // 4111ABC.
             d.setNumber("4111abc");
             d.save();
         },
         "4111ABC"},
        {"the close box saves too", [](AddCcSearch& d) { d.setNumber("5500"); }, "5500"},
        {"cancel, yes: empty",
         [&](AddCcSearch& d) {
             // A confirmed cancel empties the variable. It does not bring back the 9999 the dialog
             // opened with, unlike the source key dialog, which restores its list.
             d.setNumber("4111");
             rig.ui.expectYesNo(kAddccschCancelQuestion, true);
             d.cancel();
         },
         ""},
        {"cancel, no: stays open, then save",
         [&](AddCcSearch& d) {
             d.setNumber("6011");
             // Answering no must leave the form open with its text, so that the save below can
             // still store 6011.
             rig.ui.expectYesNo(kAddccschCancelQuestion, false);
             d.cancel();
             EXPECT_FALSE(d.closed());
             d.save();
         },
         "6011"},
        {"save with an empty box",
         [](AddCcSearch& d) {
             d.setNumber("");
             d.save();
         },
         ""},
    };
    for (const auto& row : cases) {
        // A fresh 9999 for each case shows that the dialog loads the variable on opening, and
        // keeps the result of one case from passing for that of the next.
        s.setMemvar("srchcardnum", Value("9999"));
        rig.screens.expectForm<AddCcSearch>([&](AddCcSearch& d) {
            EXPECT_EQ(d.number(), "9999") << row.name;
            row.act(d);
        });
        ASSERT_TRUE(s.modules.run(s, "addccsch", {Value("ADD")}));
        EXPECT_EQ(memText(s, "srchcardnum"), row.expected) << row.name;
    }
}

// --- seladv ------------------------------------------------------------------------------

TEST_P(FilterDialogsTest, TheSourceKeyDialogAppendsAndRestores) {
    installation();
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;

    // Without the look-up: the notice, and the list as it was.
    s.setMemvar("advlist", Value("K1"));
    // This part has to run before advtlkup is added to the modules below, since it relies on the
    // look-up being absent.
    rig.screens.expectForm<SelectSourceKeys>([](SelectSourceKeys& d) {
        d.addKey();
        EXPECT_EQ(d.list(), "K1");
        d.save();
    });
    ASSERT_TRUE(s.modules.run(s, "seladv"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail).size(), 1U);

    // The first case uses up these keys in three calls: A1, then B2 joined with a space, then an
    // empty choice. The index is not reset between cases, so a further look-up would make at()
    // throw.
    std::vector<std::string> keys = {"A1", "B2", ""};
    size_t next = 0;
    s.modules.add("advtlkup", [&](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(keys.at(next++)));
    });
    const struct {
        const char* name;
        std::string start;
        std::function<void(SelectSourceKeys&)> act;
        std::string expected;
    } cases[] = {
        {"two keys on an empty list", "",
         [](SelectSourceKeys& d) {
             d.addKey();
             d.addKey();
             d.addKey();  // nothing chosen: unchanged
             d.save();
         },
         "A1 B2"},
        {"cancel after typing restores the list exactly", "  X1,X2 ",
         [](SelectSourceKeys& d) {
             // The starting list has outer spaces and a comma without a space, so trimming or
             // rebuilding it on cancel would show.
             d.setList("other");
             d.cancel();
         },
         "  X1,X2 "},
        {"save keeps the list as edited", "X1",
         [](SelectSourceKeys& d) {
             // Quotes and the percent sign must pass through unchanged; the dialog stores the text
             // as typed.
             d.setList("X1, 'Q%'");
             d.save();
         },
         "X1, 'Q%'"},
    };
    for (const auto& row : cases) {
        s.setMemvar("advlist", Value(row.start));
        rig.screens.expectForm<SelectSourceKeys>(row.act);
        ASSERT_TRUE(s.modules.run(s, "seladv"));
        EXPECT_EQ(memText(s, "advlist"), row.expected) << row.name;
    }
}

// --- select_items_for_filter ---------------------------------------------------------------

struct PickerState {
    std::vector<std::string> available;  // item numbers shown
    std::vector<std::string> selected;
    // These two hold whether the buttons are enabled, not whether they were pressed.
    bool use = true;
    bool dontUse = false;
};

// Reduces each line to its item number by cutting at the first space, so "AB1    Blue Shirt"
// becomes "AB1". Test items must therefore contain no spaces.
PickerState stateOf(const SelectItemsForFilter& picker) {
    PickerState state;
    for (const std::string& line : picker.availableLines()) {
        state.available.push_back(line.substr(0, line.find(' ')));
    }
    for (const std::string& line : picker.selectedLines()) {
        state.selected.push_back(line.substr(0, line.find(' ')));
    }
    state.use = picker.useEnabled();
    state.dontUse = picker.dontUseEnabled();
    // Remove-all has no column in the cases because it must be enabled exactly when don't-use is.
    EXPECT_EQ(picker.removeAllEnabled(), state.dontUse);
    return state;
}

// One scenario: act works on a newly opened picker, and the other fields are the state expected
// afterwards.
struct PickerCase {
    const char* name;
    std::function<void(SelectItemsForFilter&)> act;
    std::vector<std::string> available;
    std::vector<std::string> selected;
    bool use;
    bool dontUse;
};

// The expected lists follow the picker's order, in which capitals come before small letters, so
// ab2 stands after ZZ9. The item with a blank number is never listed.
const std::vector<PickerCase> kPickerCases = {
    {"opening: everything available, nothing selected",
     [](SelectItemsForFilter&) {},
     {"AB1", "CD1", "ZZ9", "ab2"},
     {},
     true,
     false},
    {"use the highlighted row; the highlight keeps its place",
     [](SelectItemsForFilter& p) {
         // Row 1 is CD1. Once it has moved, row 1 is ZZ9, so the second use takes ZZ9 without a
         // new highlight.
         p.setAvailableCurrent(1);
         p.use();
         EXPECT_EQ(p.availableCurrent(), 1);
         p.use();
     },
     {"AB1", "ab2"},
     {"CD1", "ZZ9"},
     true,
     true},
    {"using the last row moves the highlight to the new last row",
     [](SelectItemsForFilter& p) {
         // Row 3 is ab2, the last of four. With three rows left the highlight must drop to 2, or
         // it would point past the end.
         p.setAvailableCurrent(3);
         p.use();
         EXPECT_EQ(p.availableCurrent(), 2);
     },
     {"AB1", "CD1", "ZZ9"},
     {"ab2"},
     true,
     true},
    {"nothing available: only the two removing buttons",
     [](SelectItemsForFilter& p) {
         // The highlight starts on the first row and stays there, so four uses empty the list in
         // order.
         for (int i = 0; i < 4; ++i) {
             p.use();
         }
         p.use();  // no row highlighted: nothing
     },
     {},
     {"AB1", "CD1", "ZZ9", "ab2"},
     false,
     true},
    {"AB in the item box shows the items beginning with it in any case",
     [](SelectItemsForFilter& p) {
         // The spaces around the text are ignored, and AB1 and ab2 both match.
         p.setItemFilter(" ab ");
         p.applyFilters();
     },
     {"AB1", "ab2"},
     {},
     true,
     false},
    {"the description box finds text anywhere, any case",
     [](SelectItemsForFilter& p) {
         // Matches "Coffee Mug" in the middle and "mug, small" at the start, where the item box
         // looks at the beginning alone.
         p.setDescriptionFilter("MUG");
         p.applyFilters();
     },
     {"ZZ9", "ab2"},
     {},
     true,
     false},
    {"a row moved back shows even when the filter would hide it",
     [](SelectItemsForFilter& p) {
         p.setAvailableCurrent(2);
         p.use();  // ZZ9
         p.setItemFilter("AB");
         p.applyFilters();
         // The filter AB has left AB1 and ab2 showing. Moving ZZ9 back puts it in its sorted place
         // between them, although it does not match.
         p.setSelectedCurrent(0);
         p.dontUse();
     },
     {"AB1", "ZZ9", "ab2"},
     {},
     true,
     false},
    {"clear filters shows every available row; the selected stay",
     [](SelectItemsForFilter& p) {
         p.use();  // AB1
         p.setItemFilter("CD");
         p.applyFilters();
         // Brings back the rows hidden by CD but not AB1, which would otherwise stand in both
         // lists.
         p.clearFilters();
         EXPECT_TRUE(p.focusItemFilter());
         EXPECT_EQ(p.itemFilter(), "");
     },
     {"CD1", "ZZ9", "ab2"},
     {"AB1"},
     true,
     true},
    {"remove all brings every selected row back",
     [](SelectItemsForFilter& p) {
         p.use();
         p.use();
         p.removeAll();
     },
     {"AB1", "CD1", "ZZ9", "ab2"},
     {},
     true,
     false},
};

TEST_P(FilterDialogsTest, TheItemPickerMovesFiltersAndEnables) {
    installation();
    // Added out of order and with one blank number, so that the sorting and the leaving out are
    // put to the test.
    for (const auto& [item, desc] :
         std::vector<std::pair<const char*, const char*>>{{"ZZ9", "Coffee Mug"},
                                                          {"AB1", "Blue Shirt"},
                                                          {"", "No number"},
                                                          {"CD1", "Red Hat"},
                                                          {"ab2", "mug, small"}}) {
        addDataRow("skus", {{"item", Value(item)}, {"descrip", Value(desc)}});
    }
    testing::SessionRig& rig = start();
    for (const PickerCase& row : kPickerCases) {
        // A new picker for each case, so filters, highlight and selection start afresh.
        SelectItemsForFilter picker(*rig.session);
        picker.open();
        row.act(picker);
        const PickerState state = stateOf(picker);
        EXPECT_EQ(state.available, row.available) << row.name;
        EXPECT_EQ(state.selected, row.selected) << row.name;
        EXPECT_EQ(state.use, row.use) << row.name;
        EXPECT_EQ(state.dontUse, row.dontUse) << row.name;
    }
}

TEST_P(FilterDialogsTest, ExitWritesTheItemListAndItsTable) {
    installation();
    for (const auto& [item, desc] : std::vector<std::pair<const char*, const char*>>{
             {"ZZ9", "Coffee Mug"}, {"AB1", "Blue Shirt"}, {"CD1", "Red Hat"}}) {
        addDataRow("skus", {{"item", Value(item)}, {"descrip", Value(desc)}});
    }
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    rig.screens.expectForm<SelectItemsForFilter>([](SelectItemsForFilter& p) {
        EXPECT_EQ(p.availableLines().front(), "AB1                 Blue Shirt");
        // ZZ9 is picked before AB1, yet the list and table below have AB1 first: the result
        // follows item order, not the order of picking.
        p.setAvailableCurrent(2);
        p.use();
        p.setAvailableCurrent(0);
        p.use();
        p.exit();
    });
    // The old value must be replaced, not added to.
    s.setMemvar("itemlist", Value("OLD"));
    ASSERT_TRUE(s.modules.run(s, "select_items_for_filter"));
    EXPECT_EQ(memText(s, "itemlist"), "AB1 ZZ9");
    platform::Table* result = s.area("temp_select_items_for_filter");
    ASSERT_NE(result, nullptr);
    std::vector<std::string> rows;
    for (result->goTop(); !result->eof(); result->skip()) {
        rows.push_back(result->get("sku").text() + "|" + result->get("defaultdsc").text());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"AB1|Blue Shirt", "ZZ9|Coffee Mug"}));

    // A second opening starts with nothing selected; Exit so leaves an empty list, and the
    // filter's item criterion then matches no order.
    rig.screens.expectForm<SelectItemsForFilter>([](SelectItemsForFilter& p) {
        EXPECT_TRUE(p.selectedLines().empty());
        p.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "select_items_for_filter"));
    EXPECT_EQ(memText(s, "itemlist"), "");
    // The table of the first run is not left behind: it now has no rows, in step with the empty
    // list.
    EXPECT_EQ(s.area("temp_select_items_for_filter")->count(), 0);

    addCustomer({{"custnum", Value(int64_t{1})}, {"custtype", Value("O")}});
    addOrder({{"ordernum", Value(int64_t{1000001})},
              {"custnum", Value(int64_t{1})},
              {"odr_type", Value("S")}});
    // Gives the customer an order for a known item, so the empty search result below is not for
    // want of orders.
    addDataRow("items", {{"ordernum", Value(int64_t{1000001})}, {"item", Value("AB1")}});
    CustomerFilter screen(s);
    screen.open();
    // Queued before setChecked, because ticking Items is what opens the picker. The box stays
    // ticked even though nothing was selected.
    rig.screens.expectForm<SelectItemsForFilter>([](SelectItemsForFilter& p) { p.exit(); });
    screen.setChecked(FilterCheck::Items, true);
    EXPECT_TRUE(screen.checked(FilterCheck::Items));
    screen.find();
    EXPECT_TRUE(screen.rows().empty());
}

QUORVANE_INSTANTIATE_ENGINES(FilterDialogsTest);

}  // namespace
}  // namespace quorvane::customers
