/*
 * Drives the settings editor and reads the stored cfg row back to see what really reached it. The
 * editor works on a copy of the row taken by open(); setText(), setNumber() and the pickers alter
 * that copy, and saveAndExit() writes the changed fields after a Yes. Each test gets its sessions
 * from openedSession(), queues the answers and forms it expects, and then calls the editor. The
 * browse grid is the exception to the copy, as its edits go straight to the row.
 */
#include "config/cfg_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "config/company_setup.h"
#include "core/date_pickers.h"
#include "core/field_input.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::Value;

// Gives the tests a cfg row with known values and two rows in each lookup table. Checks on saved
// data go through stored(), checks on unsaved data through the editor itself.
class CfgEditorTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The installation has to exist before its cfg row can be filled and its data set looked
        // up.
        createInstallation();
        setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                                   {"shipfiledr", Value("/srv/ship")},
                                   {"dftshipvia", Value(1)},
                                   {"dftcatnum", Value(10)},
                                   {"forceout", Value(false)},
                                   {"osmessage", Value("Welcome")}});
        // The ship methods and catalogs belong to the main data set, not to the installation store
        // that holds cfg. Their order matters to the lookup test: list row 0 is number 1 or 10,
        // and row 1 is number 7 or 20.
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "shipmeth", {{"smnum", Value(1)}, {"smname", Value("UPS Ground")}});
        appendRow(data, "shipmeth", {{"smnum", Value(7)}, {"smname", Value("Next Day Air")}});
        appendRow(data, "catalogs", {{"catnum", Value(10)}, {"cattitle", Value("Spring")}});
        appendRow(data, "catalogs", {{"catnum", Value(20)}, {"cattitle", Value("Fall")}});
    }
    // A new session on each call, with cfg opened in it. Calling this twice in one test gives two
    // workstations working on the same stored row.
    testing::SessionRig& openedSession() {
        testing::SessionRig& rig = newDataSetSession();
        core::OPENTABLE(*rig.session, "cfg", rig.session->dataSet.originaldir);
        return rig;
    }
    // Reads the installation store directly, so the result is what was written and not what an
    // editor still holds in its copy.
    Value stored(const std::string& field) {
        return firstRowValue(store().installation(), "cfg", field);
    }
};

struct SecondSessionCase {
    const char* name;
    const char* field;  // written by the second session while the editor is open
    Value otherValue;
    bool editorChangesIt;  // the editor changes the same field
    // Used only when editorChangesIt is set; the other cases leave it empty.
    Value editorValue;
    Value expected;
};

// The save writes the fields the editor changed, not the whole copy. In the first case the copy
// still holds forceout as false while the row has become true, and the row must stay true. When
// both sessions change company, the editor's later write wins.
TEST_P(CfgEditorTest, AFieldAnotherSessionChangedSurvivesTheSave) {
    const SecondSessionCase cases[] = {
        {"force-out flag", "forceout", Value(true), false, Value(), Value(true)},
        {"a folder an export stored", "shipfiledr", Value("/srv/export"), false, Value(),
         Value("/srv/export")},
        {"a field the editor changed too", "company", Value("Other Name"), true,
         Value("Editor Name"), Value("Editor Name")},
    };
    for (const SecondSessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stored row, so the fields they change are put back before the next
        // case opens its sessions.
        setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                                   {"shipfiledr", Value("/srv/ship")},
                                   {"forceout", Value(false)}});
        testing::SessionRig& editorRig = openedSession();
        testing::SessionRig& other = openedSession();
        CfgEditor editor(*editorRig.session);
        ASSERT_TRUE(editor.open());
        ASSERT_TRUE(editor.setText("addr", "1 Main Street"));
        if (c.editorChangesIt) {
            ASSERT_TRUE(editor.setText(c.field, c.editorValue.text()));
        }
        // This has to come after open(), so that the editor's copy is already out of date when it
        // is saved.
        other.session->area("cfg")->replace(c.field, c.otherValue);

        editorRig.ui.expectYesNo(kCfgSaveQuestion, true);
        editor.saveAndExit();
        EXPECT_TRUE(editor.closed());
        EXPECT_EQ(stored(c.field), c.expected);
        EXPECT_EQ(stored("addr").text(), "1 Main Street");
        EXPECT_EQ(stored("osmessage").text(), "Welcome");
    }
}

// Answering No to either question keeps the editor open with the typed text. Only the Yes to the
// cancel question closes it, and then the stored message is still the old one.
TEST_P(CfgEditorTest, SaveAnsweredNoStaysAndCancelWritesNothing) {
    testing::SessionRig& rig = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.setText("osmessage", "A new message"));
    rig.ui.expectYesNo(kCfgSaveQuestion, false);
    editor.saveAndExit();
    EXPECT_FALSE(editor.closed());
    rig.ui.expectYesNo(kCfgCancelQuestion, false);
    editor.cancelAndExit();
    EXPECT_FALSE(editor.closed());
    rig.ui.expectYesNo(kCfgCancelQuestion, true);
    editor.cancelAndExit();
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(stored("osmessage").text(), "Welcome");
}

TEST_P(CfgEditorTest, BrowseThenCancelKeepsTheBrowseChange) {
    testing::SessionRig& rig = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.setText("addr", "Typed before Browse"));
    // The handler does not run here but when browse() shows the grid, so the checks inside it
    // happen during that call.
    rig.screens.expectForm<CfgBrowse>([](CfgBrowse& grid) {
        const auto& fields = grid.fields();
        // The grid is edited by row and column number, so the column is found by its field name
        // and does not depend on the table's field order.
        const size_t company = static_cast<size_t>(
            std::find(fields.begin(), fields.end(), "company") - fields.begin());
        ASSERT_TRUE(grid.edit(0, company, "Browsed Name"));
        // A value that does not suit its field is the grid's to refuse.
        const size_t psbatchsiz = static_cast<size_t>(
            std::find(fields.begin(), fields.end(), "psbatchsiz") - fields.begin());
        EXPECT_FALSE(grid.edit(0, psbatchsiz, "many"));
        grid.exit();
    });
    editor.browse();
    EXPECT_EQ(editor.text("company"), "Browsed Name");
    EXPECT_EQ(editor.text("addr"), "");  // the copy was rebuilt from the row
    // Browsing refreshes the session's own variable for the field as well, not just the editor's
    // copy.
    ASSERT_NE(rig.session->memvar("company"), nullptr);
    EXPECT_EQ(rig.session->memvar("company")->text(), "Browsed Name");
    // The rebuilt copy equals the row, so it does not count as changed even though the row itself
    // was edited in the grid.
    EXPECT_FALSE(editor.copy().changed());
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message).size(), 1u);

    // Cancelling cannot undo the grid's edit, which is already in the row; it drops only what the
    // editor holds.
    rig.ui.expectYesNo(kCfgCancelQuestion, true);
    editor.cancelAndExit();
    EXPECT_EQ(stored("company").text(), "Browsed Name");
    EXPECT_EQ(stored("addr").text(), "");
}

struct LookupCase {
    const char* name;
    bool catalog;  // the catalog field, else the ship method
    int64_t entered;
    // With -2 the test queues no form and expects no message; with -1 the list is shown and left
    // without a choice, which stores 0.
    int listRow;  // the row the list is left on; -1 none; -2 the list is not shown
    int64_t expected;
};

// A number that is found is kept without a word. Any other, 0 included, brings a message and the
// list, and the row left highlighted replaces it: ship method 5 does not exist, list row 1 is
// taken, and the field becomes 7.
TEST_P(CfgEditorTest, ShipMethodAndCatalogNumbersAreChecked) {
    const LookupCase cases[] = {
        {"ship method found", false, 7, -2, 7},
        {"ship method 0 left on no row", false, 0, -1, 0},
        {"ship method missing, second row taken", false, 5, 1, 7},
        {"catalog found", true, 20, -2, 20},
        {"catalog missing, first row taken", true, 0, 0, 10},
        {"catalog missing, no row", true, 99, -1, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = openedSession();
        CfgEditor editor(*rig.session);
        ASSERT_TRUE(editor.open());
        const char* field = c.catalog ? "dftcatnum" : "dftshipvia";
        ASSERT_TRUE(editor.setNumber(field, Decimal(c.entered)));
        if (c.listRow != -2) {
            rig.screens.expectForm<LookupList>([&](LookupList& list) {
                EXPECT_EQ(list.title(), c.catalog ? "Catalogs" : "Shipping Methods");
                ASSERT_EQ(list.rows().size(), 2u);
                // The list opens with no row chosen, so leaving it at once cannot pick the first
                // entry by accident.
                EXPECT_EQ(list.highlighted(), -1);
                list.highlight(c.listRow);
                list.exit();
            });
        }
        if (c.catalog) {
            editor.leaveDefaultCatalog();
        } else {
            editor.leaveDefaultShipMethod();
        }
        // Confirms that the queued list was really shown; without it, the checks inside the
        // handler could be skipped unnoticed.
        EXPECT_TRUE(rig.screens.done());
        EXPECT_EQ(editor.number(field), Decimal(c.expected));
        const std::vector<std::string> shown = rig.ui.messages(platform::MessageKind::Message);
        if (c.listRow == -2) {
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(shown, (std::vector<std::string>{c.catalog ? kBadCatalog : kBadShipMethod}));
        }
    }
}

struct NumberCase {
    const char* name;
    const char* field;
    // Kept as text and parsed, so that a value such as 1.005 reaches the editor with its exact
    // decimals.
    const char* value;
    bool accepted;
};

// A number that does not fit is refused, not cut or rounded: 1.005 is turned down where two
// decimals are allowed, and so is a negative number.
TEST_P(CfgEditorTest, NumbersBeyondTheirMasksAreRefused) {
    const NumberCase cases[] = {
        {"ship method at its mask", "dftshipvia", "999", true},
        {"ship method beyond", "dftshipvia", "1000", false},
        {"catalog beyond", "dftcatnum", "10000", false},
        {"print batch at its mask", "psbatchsiz", "99999", true},
        {"print batch beyond", "psbatchsiz", "100000", false},
        {"shipping maximum at its mask", "shipcalcmx", "9999.99", true},
        {"shipping maximum beyond", "shipcalcmx", "10000", false},
        {"shipping maximum with three decimals", "shipcalcmx", "1.005", false},
        {"gift wrap beyond", "gftwrapchg", "100", false},
        {"a negative number", "gftwrapchg", "-1", false},
    };
    testing::SessionRig& rig = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One editor serves all the cases, so the value to be kept is whatever the case before
        // left. After 99999 is accepted for psbatchsiz, the refused 100000 must leave 99999 in
        // place.
        const Decimal before = editor.number(c.field);
        const Decimal value = *Decimal::parse(c.value);
        EXPECT_EQ(editor.setNumber(c.field, value), c.accepted);
        EXPECT_EQ(editor.number(c.field), c.accepted ? value : before);
    }
}

// A line break in a folder name is refused with a message and the field stays as it was. A folder
// that does not exist is accepted, as the path is not looked up on disk.
TEST_P(CfgEditorTest, FoldersWithControlCharactersAreRefusedAndMissingOnesAccepted) {
    testing::SessionRig& rig = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    EXPECT_FALSE(editor.setText("tocps", "/srv/cps\n/etc"));
    EXPECT_EQ(editor.text("tocps"), "");
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{core::kFolderControlCharacters}));
    EXPECT_TRUE(editor.setText("fromcps", "/no/such/folder"));
    EXPECT_EQ(editor.text("fromcps"), "/no/such/folder");

    rig.ui.expectChooseFolder(std::string("/srv/picked"), kShipFolderPrompt);
    editor.selectFolder("shipfiledr");
    EXPECT_EQ(editor.text("shipfiledr"), "/srv/picked");
    // An empty result stands for a cancelled chooser and leaves the field alone. The ship folder
    // has a prompt of its own; this field uses the general one.
    rig.ui.expectChooseFolder(std::nullopt, kFolderPrompt);
    editor.selectFolder("tocps");
    EXPECT_EQ(editor.text("tocps"), "");
}

// OK puts the picked date into the copy, and it reaches the row with the save. Cancelling the
// picker leaves the field at the empty date it had.
TEST_P(CfgEditorTest, TheEndDateButtonsStoreThePickedDate) {
    testing::SessionRig& rig = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    rig.screens.expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(platform::Date(2024, 4, 30));
        picker.ok();
    });
    editor.pickEndDate("osmenddate");
    EXPECT_EQ(editor.date("osmenddate"), platform::Date(2024, 4, 30));
    rig.screens.expectForm<core::DateseltForm>([](core::DateseltForm& picker) { picker.cancel(); });
    editor.pickEndDate("dsenddate");
    EXPECT_EQ(editor.date("dsenddate"), platform::Date());
    rig.ui.expectYesNo(kCfgSaveQuestion, true);
    editor.saveAndExit();
    EXPECT_EQ(stored("osmenddate").date(), platform::Date(2024, 4, 30));
}

// The save must be all or nothing. While another session holds the row's lock, neither of the two
// changed fields is written, the user is told, and the editor stays open with the entries.
TEST_P(CfgEditorTest, ALockedRowIsReportedAndTheEditorStays) {
    testing::SessionRig& rig = openedSession();
    testing::SessionRig& other = openedSession();
    CfgEditor editor(*rig.session);
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.setText("company", "Never Half"));
    ASSERT_TRUE(editor.setText("addr", "Nor This"));
    // Locked after open(), so it is the save that meets the lock and not the opening of the
    // editor.
    ASSERT_TRUE(other.session->area("cfg")->lock());
    rig.ui.expectYesNo(kCfgSaveQuestion, true);
    editor.saveAndExit();
    EXPECT_FALSE(editor.closed());
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{kSettingsRowInUse}));
    EXPECT_EQ(stored("company").text(), "Acme Direct");
    EXPECT_EQ(stored("addr").text(), "");
}

// Reaches the editor by its module name, as the program's own menu code can, and checks that it is
// already filled from the row when shown.
TEST_P(CfgEditorTest, TheModuleShowsTheEditorOnTheRow) {
    testing::SessionRig& rig = openedSession();
    registerCompanySetup(rig.session->modules);
    rig.screens.expectForm<CfgEditor>([](CfgEditor& editor) {
        EXPECT_EQ(editor.text("company"), "Acme Direct");
        EXPECT_EQ(editor.text("osmessage"), "Welcome");
    });
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "cfg"));
    EXPECT_TRUE(rig.screens.done());
}

// Runs each of the tests above once per storage engine, so none may rely on the behaviour of a
// single one.
QUORVANE_INSTANTIATE_ENGINES(CfgEditorTest);

}  // namespace
}  // namespace quorvane::config
