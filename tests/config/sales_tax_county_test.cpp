/*
 * Tests how the ZIP codes of a sales tax county are chosen and stored.
 * Build_Zipcode_Selection_tables makes two work tables, TwoListPicker takes them over,
 * ZipcodeSelection carries out the button actions on the picker, and CountyEditor writes the
 * outcome to the county tables. In the editor tests the picker form and the answers to questions
 * are scripted before modifyList() or save() is called, because these calls use them up. An editor
 * in Edit mode also needs the session to stand on its county first.
 */
#include "config/sales_tax_county.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/sales_tax_fixture.h"
#include "core/table_open.h"
#include "core/two_list_picker.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::Value;

// The expected lines come from zipDescline itself; one test below spells out its layout. The
// endings f and s tell apart the two cities that share 95472.
const std::string k94105 = zipDescline("94105", "SAN FRANCISCO");
const std::string k94949 = zipDescline("94949", "NOVATO");
const std::string k94952 = zipDescline("94952", "PETALUMA");
const std::string k95401 = zipDescline("95401", "SANTA ROSA");
const std::string k95472f = zipDescline("95472", "FREESTONE");
const std::string k95472s = zipDescline("95472", "SEBASTOPOL");

// Reduces picker lines to their text, so a whole list can be compared in one check.
std::vector<std::string> texts(const std::vector<core::PickerLine>& lines) {
    std::vector<std::string> out;
    for (const core::PickerLine& line : lines) {
        out.push_back(line.text);
    }
    return out;
}

class CountyTest : public testing::SalesTaxTest {
protected:
    /// The ZIP codes of California (one with two cities) and one of Nevada; the county
    /// Sonoma (7) of California with two ZIP rows and one that `zipcodes` does not list.
    testing::SessionRig& startWithCounty() {
        installation();
        addZipcode("95472", "SEBASTOPOL", "CA");
        addZipcode("94949", "NOVATO", "CA");
        addZipcode("94105", "SAN FRANCISCO", "CA");
        addZipcode("95401", "SANTA ROSA", "CA");
        // Added after SEBASTOPOL on purpose: lines with the same ZIP code keep the order of the
        // table, not that of the city names, so FREESTONE is listed second.
        addZipcode("95472", "FREESTONE", "CA");
        addZipcode("94952", "PETALUMA", "CA");
        addZipcode("89501", "RENO", "NV");
        addCounty(7, "CA", "Sonoma", "8.5");
        addCountyZip(7, "Sonoma", "95472", "FREESTONE");
        addCountyZip(7, "Sonoma", "94949", "NOVATO");
        addCountyZip(7, "Sonoma", "10001", "NEW YORK");
        // A row of another county with a ZIP code that county 7 also has. It must survive whatever
        // the tests do to county 7.
        addCountyZip(8, "Marin", "94949", "NOVATO");
        testing::SessionRig& rig = start();
        // The tests never give the editor a state; the session variable holds it.
        rig.session->setMemvar("txstate", Value("CA"));
        return rig;
    }

    /// The session's county table on the county of `code`.
    void standOnCounty(core::Session& s, int64_t code) {
        // The table is opened in countycode order so that the seek can find the number. A failed
        // ASSERT here ends only this helper, not the test that called it.
        core::OPENTABLE(s, "salestax_by_county", s.dataSet.datadir, {}, "countycode");
        ASSERT_TRUE(s.area("salestax_by_county")->seek(Value(code), platform::SeekMode::Exact));
    }
};

// --- the work tables ----------------------------------------------------------------------

TEST_P(CountyTest, SelectionTablesOfferTheStateAndHoldTheCountysListedRows) {
    testing::SessionRig& rig = startWithCounty();
    // The state is passed in small letters although the rows hold "CA", so letter case must not
    // matter.
    ZipcodeSelectionTables tables = Build_Zipcode_Selection_tables(*rig.session, "ca", 7);
    // The picker takes both tables over by move, so `tables` cannot serve a second picker.
    core::TwoListPicker picker(std::move(tables.allitems), std::move(tables.useditem),
                               {.order = "zipcode", .matchField = "zipcode", .notCopied = {}});
    EXPECT_EQ(k94949, "94949" + std::string(13, ' ') + "NOVATO");
    // All six cities are offered, including the two that the county already has.
    EXPECT_EQ(texts(picker.availableLines()),
              (std::vector<std::string>{k94105, k94949, k94952, k95401, k95472s, k95472f}));
    // The row of NEW YORK has no ZIP code of the state and is left out.
    EXPECT_EQ(texts(picker.selectedLines()), (std::vector<std::string>{k94949, k95472f}));
    // Rows taken from the county carry its number and name, while the offered rows have 0 and an
    // empty name.
    for (const platform::Record& row : picker.selectedRows()) {
        EXPECT_EQ(row.get("countycode"), Value(7));
        EXPECT_EQ(row.get("county"), Value("Sonoma"));
    }
    platform::Table& available = picker.availableTable();
    for (available.goTop(); !available.eof(); available.skip()) {
        EXPECT_EQ(available.get("countycode"), Value(0));
        EXPECT_EQ(available.get("county"), Value(""));
        EXPECT_EQ(available.get("state"), Value("CA"));
    }
}

// --- the picker ---------------------------------------------------------------------------

struct PickerCase {
    const char* name;
    std::function<void(ZipcodeSelection&)> act;
    std::vector<std::string> available;
    std::vector<std::string> selected;
    // One flag serves both buttons of a direction, because the loop below expects them to agree.
    bool moveEnabled;    // "Move all ->>" and "Move All That Match ->"
    bool removeEnabled;  // "<- Remove " and "<<- Remove all"
};

TEST_P(CountyTest, PickerActionsMoveRowsBetweenTheListsAndSetTheButtons) {
    // In ZIP code order, with the two cities of 95472 in table order.
    const std::vector<std::string> all = {k94105, k94949, k94952, k95401, k95472s, k95472f};
    const PickerCase cases[] = {
        {"until the first action every button is enabled",
         [](ZipcodeSelection&) {},
         all,
         {},
         true,
         true},
        {"prefix 949 moves only its ZIP codes",
         [](ZipcodeSelection& p) {
             // The blanks around the text are ignored and the rest is compared as a prefix, so 949
             // takes 94949 and 94952 but leaves 94105.
             p.setMatch(" 949 ");
             p.moveMatching();
         },
         {k94105, k95401, k95472s, k95472f},
         {k94949, k94952},
         true,
         true},
        {"an empty match box moves nothing",
         [](ZipcodeSelection& p) {
             // An empty prefix would fit all ZIP codes, so blank text has to be treated as no
             // match at all. It still counts as an action: with nothing selected, the remove
             // buttons now go off.
             p.setMatch("   ");
             p.moveMatching();
         },
         all,
         {},
         true,
         false},
        {"a chosen line moves and the highlight stays in place",
         [](ZipcodeSelection& p) {
             p.chooseAvailable(5);
             EXPECT_EQ(p.picker().availableCurrent(), 4);
             p.picker().setAvailableCurrent(1);
             p.add();
             EXPECT_EQ(p.picker().availableCurrent(), 1);
         },
         {k94105, k94952, k95401, k95472s},
         {k94949, k95472f},
         true,
         true},
        {"move all takes both cities of a ZIP code once",
         [](ZipcodeSelection& p) {
             // SAN FRANCISCO is already over when everything is moved, and it must not appear
             // twice in the result.
             p.chooseAvailable(0);
             p.moveAll();
         },
         {},
         all,
         false,
         true},
        {"removing a row gives back the row of its own city",
         [](ZipcodeSelection& p) {
             p.moveAll();
             p.picker().setSelectedCurrent(5);
             p.remove();
             EXPECT_EQ(p.picker().selectedCurrent(), 4);
         },
         {k95472f},
         {k94105, k94949, k94952, k95401, k95472s},
         true,
         true},
        {"remove all gives every row back",
         [](ZipcodeSelection& p) {
             // The prefix 95 moves three lines, chooseSelected(0) sends SANTA ROSA back, and
             // removeAll returns the other two. The available list must end in its first order.
             p.setMatch("95");
             p.moveMatching();
             p.chooseSelected(0);
             p.removeAll();
         },
         all,
         {},
         true,
         false},
    };
    // One session serves all cases; they stay independent because each builds new work tables.
    testing::SessionRig& rig = startWithCounty();
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // County 9 has no ZIP rows: the selection starts empty.
        ZipcodeSelectionTables tables = Build_Zipcode_Selection_tables(*rig.session, "CA", 9);
        core::TwoListPicker picker(
            std::move(tables.allitems), std::move(tables.useditem),
            {.order = "zipcode", .matchField = "zipcode", .notCopied = {"countycode", "county"}});
        ZipcodeSelection selection(picker);
        c.act(selection);
        EXPECT_EQ(texts(picker.availableLines()), c.available);
        EXPECT_EQ(texts(picker.selectedLines()), c.selected);
        EXPECT_EQ(picker.moveAllEnabled(), c.moveEnabled);
        EXPECT_EQ(picker.moveMatchingEnabled(), c.moveEnabled);
        EXPECT_EQ(picker.removeOneEnabled(), c.removeEnabled);
        EXPECT_EQ(picker.removeAllEnabled(), c.removeEnabled);
        // The button that moves one line stays enabled in all cases, even after Move all has
        // emptied the list.
        EXPECT_TRUE(picker.moveOneEnabled());
        // The county fields are named in notCopied, so a moved row still has county number 0.
        for (const platform::Record& row : picker.selectedRows()) {
            EXPECT_EQ(row.get("countycode"), Value(0));
        }
    }
}

// --- "Modify List" ------------------------------------------------------------------------

TEST_P(CountyTest, ModifyListNoKeepsTheZipRowsButTheCountyIsWritten) {
    testing::SessionRig& rig = startWithCounty();
    core::Session& s = *rig.session;
    // The editor reads its county from the row on which the session's table stands, so this comes
    // before open().
    standOnCounty(s, 7);
    CountyEditor editor(s, CountyMode::Edit);
    editor.open();
    ASSERT_TRUE(editor.setCounty("Sonoma Co"));
    rig.screens.expectForm<ZipcodeSelection>([](ZipcodeSelection& p) { p.moveAll(); });
    // No drops only the ZIP code choice. The county row is written all the same.
    rig.ui.expectYesNo("Save your changes?", false);
    editor.modifyList();
    EXPECT_TRUE(rig.screens.done());
    // Cancel does not take back the new county name, which modifyList() has already stored. The
    // ZIP rows still say "Sonoma" because none of them was rewritten.
    editor.cancel();
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "county"}),
              std::vector<std::string>{"7|Sonoma Co"});
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "county", "zipcode", "city"}),
              (std::vector<std::string>{"7|Sonoma|95472|FREESTONE", "7|Sonoma|94949|NOVATO",
                                        "7|Sonoma|10001|NEW YORK", "8|Marin|94949|NOVATO"}));
}

TEST_P(CountyTest, ModifyListYesUndeletesKeptRowsAndAppendsNewOnesUnderTheNewName) {
    testing::SessionRig& rig = startWithCounty();
    core::Session& s = *rig.session;
    standOnCounty(s, 7);
    CountyEditor editor(s, CountyMode::Edit);
    editor.open();
    ASSERT_TRUE(editor.setCounty("Sonoma County"));
    rig.screens.expectForm<ZipcodeSelection>([](ZipcodeSelection& p) {
        // NOVATO out, SANTA ROSA in, and FREESTONE picked a second time.
        p.chooseSelected(0);
        p.chooseAvailable(3);
        p.chooseAvailable(4);
        EXPECT_EQ(texts(p.picker().selectedLines()),
                  (std::vector<std::string>{k95401, k95472f, k95472f}));
        p.exitButton();
    });
    rig.ui.expectYesNo("Save your changes?", true);
    editor.modifyList();
    // FREESTONE was selected twice but is stored once.
    EXPECT_EQ(editor.zipLines(),
              (std::vector<CountyZipLine>{{"95401", "SANTA ROSA"}, {"95472", "FREESTONE"}}));
    // FREESTONE is its old row again (old name); SANTA ROSA is new (new name); NOVATO and
    // NEW YORK are gone; Marin's NOVATO is untouched.
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "county", "zipcode", "city"}),
              (std::vector<std::string>{"7|Sonoma|95472|FREESTONE", "8|Marin|94949|NOVATO",
                                        "7|Sonoma County|95401|SANTA ROSA"}));

    // A second showing finds the lists as the first left them; Move all then writes one
    // row for each ZIP code and city of the state.
    rig.screens.expectForm<ZipcodeSelection>([](ZipcodeSelection& p) {
        EXPECT_EQ(texts(p.picker().selectedLines()),
                  (std::vector<std::string>{k95401, k95472f, k95472f}));
        EXPECT_TRUE(p.picker().removeAllEnabled());
        // Everything is moved while FREESTONE still stands twice in the selected list; six lines
        // must come out, with no double.
        p.moveAll();
    });
    rig.ui.expectYesNo("Save your changes?", true);
    editor.modifyList();
    EXPECT_EQ(editor.zipLines(), (std::vector<CountyZipLine>{{"94105", "SAN FRANCISCO"},
                                                             {"94949", "NOVATO"},
                                                             {"94952", "PETALUMA"},
                                                             {"95401", "SANTA ROSA"},
                                                             {"95472", "SEBASTOPOL"},
                                                             {"95472", "FREESTONE"}}));
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "county"}),
              std::vector<std::string>{"7|Sonoma County"});
}

TEST_P(CountyTest, ModifyListYesIsOneTransaction) {
    testing::SessionRig& rig = startWithCounty();
    core::Session& s = *rig.session;
    // Another workstation holds the county's NOVATO row.
    testing::SessionRig& other = start();
    core::OPENTABLE(*other.session, "salestax_county_zipcodes", other.session->dataSet.datadir);
    platform::Table& held = *other.session->area("salestax_county_zipcodes");
    // Record 2 is NOVATO, the second ZIP row that startWithCounty() added.
    ASSERT_TRUE(held.go(2));
    ASSERT_TRUE(held.lock());

    standOnCounty(s, 7);
    CountyEditor editor(s, CountyMode::Edit);
    editor.open();
    // Removing all asks for the deletion of all three rows of county 7, of which only one is
    // locked.
    rig.screens.expectForm<ZipcodeSelection>([](ZipcodeSelection& p) { p.removeAll(); });
    rig.ui.expectYesNo("Save your changes?", true);
    editor.modifyList();
    EXPECT_EQ(rig.ui.lastMessage(), std::string(kZipsInUseText));
    // The rows that were free, FREESTONE and NEW YORK, must be back as well: one lock undoes the
    // whole change.
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "zipcode"}),
              (std::vector<std::string>{"7|95472", "7|94949", "7|10001", "8|94949"}));
    held.unlock();
}

// --- county numbers -----------------------------------------------------------------------

TEST_P(CountyTest, ANewCountyIsStoredOnlyWithTheNumberDrawnFirst) {
    testing::SessionRig& rig = startWithCounty();
    core::Session& s = *rig.session;
    // In debug mode a missing next-number row is created only when the user agrees: No
    // gives no number.
    s.login.debugmode = true;
    // In Add mode there is no county row to stand on, so standOnCounty() is not called.
    CountyEditor editor(s, CountyMode::Add);
    editor.open();
    // The number is not drawn on opening, only when save() or modifyList() needs it.
    EXPECT_EQ(editor.countycode(), kNoCountyCode);
    EXPECT_TRUE(editor.zipLines().empty());
    ASSERT_TRUE(editor.setCounty("Napa"));
    ASSERT_TRUE(editor.setRate("7.75"));

    rig.ui.expectYesNo("Record not found in RECNOS table", false);
    // Without a number nothing is stored, and the editor stays open in Add mode so that the user
    // can try again.
    editor.save();
    EXPECT_EQ(rig.ui.lastMessage(), std::string(kNoCountyCodeText));
    EXPECT_FALSE(editor.closed());
    EXPECT_EQ(editor.mode(), CountyMode::Add);

    rig.ui.expectYesNo("Record not found in RECNOS table", false);
    editor.modifyList();  // the picker does not open: the scripted forms expect none
    EXPECT_FALSE(editor.closed());
    EXPECT_EQ(editor.mode(), CountyMode::Add);
    // Neither refusal left a county row behind: only the seeded Sonoma is there.
    EXPECT_EQ(rows("salestax_by_county", {"countycode"}), std::vector<std::string>{"7"});

    // The three scripted steps follow the order of modifyList(): draw the number, show the picker,
    // ask whether to save.
    rig.ui.expectYesNo("Record not found in RECNOS table", true);
    rig.screens.expectForm<ZipcodeSelection>([](ZipcodeSelection& p) {
        EXPECT_TRUE(p.picker().selectedLines().empty());
        p.setMatch("94952");
        p.moveMatching();
    });
    rig.ui.expectYesNo("Save your changes?", true);
    editor.modifyList();
    // The county is stored by now, so the editor goes on in Edit mode. Its number is 8, one above
    // Sonoma's 7.
    EXPECT_EQ(editor.mode(), CountyMode::Edit);
    EXPECT_EQ(editor.countycode(), 8);
    // As with an edited county, cancel comes too late to undo what modifyList() has stored, so
    // Napa stays.
    editor.cancel();
    EXPECT_EQ(rows("salestax_by_county", {"countycode", "txstate", "county", "cntytxrate"}),
              (std::vector<std::string>{"7|CA|Sonoma|8.5", "8|CA|Napa|7.75"}));
    // The new ZIP row is appended, so it is the last one. Here it has the number and name of its
    // county, which the picker rows lack.
    EXPECT_EQ(rows("salestax_county_zipcodes", {"countycode", "county", "zipcode"}).back(),
              "8|Napa|94952");
    EXPECT_TRUE(rig.screens.done());
}

QUORVANE_INSTANTIATE_ENGINES(CountyTest);

}  // namespace
}  // namespace quorvane::config
