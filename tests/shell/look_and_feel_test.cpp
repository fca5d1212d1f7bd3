/*
 * Checks the look of entry fields from the colour arithmetic up to the form that edits it. Two
 * parameterised suites test the plain functions for colour numbers and style sheets. The other
 * tests share a fixture that writes a settings row, opens the form in a scripted session and reads
 * the row back from the store. Steps for the screens are queued before the call that shows them,
 * so control passes from the test into the step and back. Together they show which changes reach
 * the row at once and which wait for the form's exit.
 */
#include "shell/look_and_feel.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modules.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::MessageKind;
using platform::Value;
using shell::BorderEffect;
using shell::EntryFieldLook;
using shell::LookAndFeelBrowse;
using shell::LookAndFeelForm;

// --- colour numbers -------------------------------------------------------------------------

struct ColorCase {
    // The number is red + 256 * green + 65536 * blue, so {1, 2, 3} gives 1 + 512 + 196608 =
    // 197121. Red sits in the lowest byte, the reverse of the #rrggbb order used in a style sheet.
    int red;
    int green;
    int blue;
    int number;
};

class ColorNumberTest : public ::testing::TestWithParam<ColorCase> {};

// Both directions run on the same case. Two functions that swapped red and blue alike would still
// undo each other, but the fixed number exposes them: 128, 0, 0 must be 128.
TEST_P(ColorNumberTest, NumberAndPartsAgree) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(shell::colorNumber(c.red, c.green, c.blue), c.number);
    const shell::ColorParts parts = shell::colorParts(c.number);
    EXPECT_EQ(parts.red, c.red);
    EXPECT_EQ(parts.green, c.green);
    EXPECT_EQ(parts.blue, c.blue);
}

// Greys such as 240, 240, 240 give the same number in either byte order, so the single-channel
// cases and 1, 2, 3 pin down the place of each part. Black and white are the ends of the range, 0
// and 16777215.
INSTANTIATE_TEST_SUITE_P(Colors, ColorNumberTest,
                         ::testing::Values(ColorCase{240, 240, 240, 15790320},
                                           ColorCase{128, 0, 0, 128}, ColorCase{0, 0, 0, 0},
                                           ColorCase{255, 255, 255, 16777215},
                                           ColorCase{0, 255, 0, 65280},
                                           ColorCase{0, 0, 255, 16711680},
                                           ColorCase{1, 2, 3, 197121}));

// Lists pieces of text the sheet must and must not contain, so a case is not tied to the full text
// of the sheet.
struct StyleCase {
    BorderEffect effect;
    bool bold;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class EntryFieldStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(EntryFieldStyleTest, StyleSheetCarriesTheLook) {
    const StyleCase& c = GetParam();
    // Apart from the effect the look keeps its defaults, which is why the first case expects
    // #f0f0f0 and #800000, the parts 240, 240, 240 and 128, 0, 0. Bold is passed as an argument of
    // its own; look.bold is not set here.
    EntryFieldLook look;
    look.effect = c.effect;
    const std::string sheet = shell::entryFieldStyleSheet(look, c.bold);
    for (const std::string& part : c.present) {
        EXPECT_NE(sheet.find(part), std::string::npos) << part << " missing in " << sheet;
    }
    // find() matches anywhere, so an absent "bold" rules the word out in the whole sheet, even
    // inside a longer word.
    for (const std::string& part : c.absent) {
        EXPECT_EQ(sheet.find(part), std::string::npos) << part << " found in " << sheet;
    }
}

// The effects are told apart by their marks: inset for 3D, a 1px solid border for plain and a
// :hover rule for hot tracking.
INSTANTIATE_TEST_SUITE_P(
    Effects, EntryFieldStyleTest,
    ::testing::Values(StyleCase{BorderEffect::ThreeD,
                                false,
                                {"background-color: #f0f0f0", "color: #800000", "inset"},
                                {"bold", ":hover"}},
                      StyleCase{BorderEffect::Plain, true, {"1px solid", "bold"}, {"inset"}},
                      StyleCase{BorderEffect::HotTracking, false, {":hover"}, {"inset", "bold"}}));

// --- the form -------------------------------------------------------------------------------

/// The row start-up creates when the program folder has no settings table.
const std::vector<std::pair<std::string, Value>> kCreatedRow = {
    {"txt_bcolor", Value(15790320)}, {"txt_fcolor", Value(128)},  {"themes", Value(true)},
    {"spl_effect", Value(0)},        {"font_bold", Value(false)}, {"login_id", Value("")},
    {"default", Value(true)},
};

// The tests start from kCreatedRow, so expected values such as 128 and 15790320 come from there
// unless a test writes a row of its own.
class LookAndFeelTest : public InstallationTest {
protected:
    void SetUp() override {
        // The order matters: the base set-up comes first, then the installation, and then the row
        // that is written into its table.
        InstallationTest::SetUp();
        createInstallation();
        setInstallationRow(shell::kLookAndFeelTable, kCreatedRow);
    }

    // Reads the first row from the store instead of asking the form, so a test can tell a saved
    // value from one that is merely displayed. It can be called while the form is still open.
    Value stored(const std::string& field) {
        return firstRowValue(store().installation(), shell::kLookAndFeelTable, field);
    }

    /// Opens the form; `step` acts on it, and the form is left by the close box unless the
    /// step closed it.
    void openForm(SessionRig& rig, std::function<void(LookAndFeelForm&)> step) {
        // The step has to be queued before the call that shows the form. The check of done()
        // afterwards makes sure that the expected form really came up.
        rig.screens.expectForm<LookAndFeelForm>(std::move(step));
        shell::set_forms_look_and_feel(*rig.session);
        EXPECT_TRUE(rig.screens.done());
    }

    /// Opens the form, presses Browse (after `beforeBrowse`), lets `browse` act on the
    /// record editor, then `afterBrowse` on the form again before its close box.
    void browseFromForm(SessionRig& rig, std::function<void(LookAndFeelBrowse&)> browse,
                        std::function<void(LookAndFeelForm&)> beforeBrowse = {},
                        std::function<void(LookAndFeelForm&)> afterBrowse = {}) {
        // Expectations are queued in the order the screens open: the form, then the record editor
        // that form.browse() brings up while the form's step is still running. The step holds the
        // callbacks by reference, which works because the form is shown and left before this
        // method returns.
        rig.screens.expectForm<LookAndFeelForm>([&](LookAndFeelForm& form) {
            // Calling an empty std::function throws, so the optional callbacks are tested before
            // use.
            if (beforeBrowse) {
                beforeBrowse(form);
            }
            form.browse();
            if (afterBrowse) {
                afterBrowse(form);
            }
        });
        rig.screens.expectForm<LookAndFeelBrowse>(std::move(browse));
        shell::set_forms_look_and_feel(*rig.session);
        EXPECT_TRUE(rig.screens.done());
    }
};

TEST_P(LookAndFeelTest, CreatedRowGivesTheStartLook) {
    SessionRig& rig = newSession();
    // The stored 15790320 and 128 are rebuilt from their parts, which ties the row to the colour
    // functions. The stored effect 0 must be read as ThreeD.
    const EntryFieldLook expected{.backColor = shell::colorNumber(240, 240, 240),
                                  .foreColor = shell::colorNumber(128, 0, 0),
                                  .themes = true,
                                  .effect = BorderEffect::ThreeD,
                                  .bold = false};
    EXPECT_EQ(shell::readEntryFieldLook(*rig.session), expected);
    openForm(rig, [&](LookAndFeelForm& form) {
        EXPECT_TRUE(form.hasRow());
        EXPECT_EQ(form.sample(), expected);
        EXPECT_EQ(form.selectedEffect(), 0);
    });
}

TEST_P(LookAndFeelTest, FirstRowIsUsedWhoeverOwnsIt) {
    // A user's row stands first, the default row after it: the first row holds.
    setInstallationRow(shell::kLookAndFeelTable, {{"txt_bcolor", Value(255)},
                                                  {"txt_fcolor", Value(65280)},
                                                  {"themes", Value(false)},
                                                  {"spl_effect", Value(2)},
                                                  {"font_bold", Value(true)},
                                                  {"login_id", Value("AB")},
                                                  {"default", Value(false)}});
    // The two rows differ in every field, so a mix of both, or a choice by login_id or default,
    // would fail the comparison.
    std::vector<std::pair<std::string, Value>> defaults = kCreatedRow;
    appendRow(store().installation(), shell::kLookAndFeelTable, defaults);
    SessionRig& rig = newSession();
    const EntryFieldLook expected{.backColor = 255,
                                  .foreColor = 65280,
                                  .themes = false,
                                  .effect = BorderEffect::HotTracking,
                                  .bold = true};
    EXPECT_EQ(shell::readEntryFieldLook(*rig.session), expected);
    openForm(rig, [&](LookAndFeelForm& form) {
        EXPECT_EQ(form.sample(), expected);
        EXPECT_EQ(form.selectedEffect(), 2);
    });
}

TEST_P(LookAndFeelTest, ChosenColoursAreStoredAtOnce) {
    SessionRig& rig = newSession();
    openForm(rig, [&](LookAndFeelForm& form) {
        EXPECT_EQ(form.foreColor(), 128);
        // Blue alone is 255 * 65536 = 16711680; red with green is 255 + 255 * 256 = 65535. Both
        // are looked up in the store inside this step, before the form closes.
        form.chooseForeColor(shell::colorNumber(0, 0, 255));
        form.chooseBackColor(shell::colorNumber(255, 255, 0));
        EXPECT_EQ(stored("txt_fcolor"), Value(16711680));
        EXPECT_EQ(stored("txt_bcolor"), Value(65535));
        EXPECT_EQ(form.sample().foreColor, 16711680);
        EXPECT_EQ(form.sample().backColor, 65535);
    });
    // Left by the close box: the colours stay stored.
    EXPECT_EQ(stored("txt_fcolor"), Value(16711680));
    EXPECT_EQ(stored("txt_bcolor"), Value(65535));
}

TEST_P(LookAndFeelTest, CancelledColourDialogChangesNothing) {
    SessionRig& rig = newSession();
    openForm(rig, [&](LookAndFeelForm& form) {
        // The cancel value is passed in place of a colour number and must leave both the sample
        // and the row alone. The form is left by exit(), so the exit must not write a stray colour
        // either.
        form.chooseForeColor(shell::kColorCancelled);
        form.chooseBackColor(shell::kColorCancelled);
        EXPECT_EQ(form.sample().foreColor, 128);
        EXPECT_EQ(form.sample().backColor, 15790320);
        form.exit();
    });
    EXPECT_EQ(stored("txt_fcolor"), Value(128));
    EXPECT_EQ(stored("txt_bcolor"), Value(15790320));
}

struct EffectCase {
    int option;
    bool byExit;
    // The option the form shows after the choice. It differs from option when the form does not
    // offer that number, as with 7.
    int selected;
    int storedAfter;
};

TEST_P(LookAndFeelTest, EffectIsStoredByExitOnly) {
    const EffectCase cases[] = {
        {2, false, 2, 0},  // the close box keeps the stored effect
        {2, true, 2, 2},  {1, true, 1, 1},
        {0, true, 0, 0},  {7, true, 0, 0},  // no such option: the selection stays on 3D
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "option " << c.option << " exit " << c.byExit);
        // The effect saved by one case would otherwise be the starting value of the next, so the
        // row goes back to 0 and a new session is opened.
        setInstallationRow(shell::kLookAndFeelTable, {{"spl_effect", Value(0)}});
        SessionRig& rig = newSession();
        openForm(rig, [&](LookAndFeelForm& form) {
            form.selectEffect(c.option);
            EXPECT_EQ(form.selectedEffect(), c.selected);
            // Choosing an effect writes nothing yet. In the case {2, true, 2, 2} the form already
            // shows 2 while the row holds 0, and the 2 reaches the row when exit() runs.
            EXPECT_EQ(stored("spl_effect"), Value(0));
            if (c.byExit) {
                form.exit();
            }
        });
        EXPECT_EQ(stored("spl_effect"), Value(c.storedAfter));
    }
}

TEST_P(LookAndFeelTest, ThemesAndBoldAreStoredAtOnce) {
    SessionRig& rig = newSession();
    openForm(rig, [&](LookAndFeelForm& form) {
        form.setThemes(false);
        form.setBold(true);
        EXPECT_EQ(stored("themes"), Value(false));
        EXPECT_EQ(stored("font_bold"), Value(true));
        EXPECT_FALSE(form.sample().themes);
        EXPECT_TRUE(form.sample().bold);
    });
    // The step did not call exit(), so both values were written by the setters themselves. Reading
    // through the session shows that later callers see them too.
    const EntryFieldLook look = shell::readEntryFieldLook(*rig.session);
    EXPECT_FALSE(look.themes);
    EXPECT_TRUE(look.bold);
}

TEST_P(LookAndFeelTest, ApplicationThemesLastOnlyForTheRunningProgram) {
    SessionRig& rig = newSession();
    // This flag is separate from the themes field: turning it off leaves the stored value true.
    openForm(rig, [&](LookAndFeelForm& form) {
        EXPECT_TRUE(form.applicationThemes());
        form.setApplicationThemes(false);
    });
    EXPECT_EQ(stored("themes"), Value(true));
    // A second opening in the same session still finds the flag off, while a new session over the
    // same row starts with it on.
    openForm(rig, [&](LookAndFeelForm& form) { EXPECT_FALSE(form.applicationThemes()); });
    SessionRig& restarted = newSession();
    openForm(restarted, [&](LookAndFeelForm& form) { EXPECT_TRUE(form.applicationThemes()); });
}

TEST_P(LookAndFeelTest, FormOpensTheTableAndLeavesItOpen) {
    SessionRig& rig = newSession();
    // The table must be closed at this point, or the check after the form could not show that the
    // form opened it.
    ASSERT_EQ(rig.session->area(shell::kLookAndFeelTable), nullptr);
    // Opening a table can change the selected area, so the name is kept to prove that the form
    // leaves the selection as it found it.
    const std::string selected = rig.session->selected();
    openForm(rig, [](LookAndFeelForm& form) { form.exit(); });
    EXPECT_NE(rig.session->area(shell::kLookAndFeelTable), nullptr);
    EXPECT_EQ(rig.session->selected(), selected);
}

TEST_P(LookAndFeelTest, MissingRowIsReportedAndNothingIsWritten) {
    SessionRig& rig = newSession();
    ASSERT_TRUE(shell::openLookAndFeelTable(*rig.session));
    platform::Table* table = rig.session->area(shell::kLookAndFeelTable);
    // deleteRecord() acts on the current record, so the table is first moved to its top row.
    table->goTop();
    table->deleteRecord();
    openForm(rig, [&](LookAndFeelForm& form) {
        EXPECT_FALSE(form.hasRow());
        form.chooseForeColor(255);
        // Without a row the chosen 255 is dropped and the sample stays at the default 128.
        EXPECT_EQ(form.sample().foreColor, 128);
        form.exit();
    });
    // One message is expected for the opening, the colour choice and the exit taken together.
    // Reading the look afterwards falls back to the defaults.
    EXPECT_EQ(rig.ui.messages(MessageKind::Message).size(), 1u);
    EXPECT_EQ(shell::readEntryFieldLook(*rig.session), EntryFieldLook{});
}

// --- the record editor ----------------------------------------------------------------------

TEST_P(LookAndFeelTest, BrowseShowsEveryFieldOfEveryRow) {
    appendRow(store().installation(), shell::kLookAndFeelTable,
              {{"txt_bcolor", Value(1)}, {"login_id", Value("AB")}, {"default", Value(false)}});
    SessionRig& rig = newSession();
    browseFromForm(rig, [](LookAndFeelBrowse& b) {
        // A failing ASSERT leaves this lambda, which keeps the cell checks from running on a grid
        // of the wrong shape.
        ASSERT_EQ(b.fields().size(), 7u);
        ASSERT_EQ(b.rowCount(), 2u);
        EXPECT_EQ(b.fields()[0], "txt_bcolor");
        EXPECT_EQ(b.cell(0, 0), "15790320");
        EXPECT_EQ(b.cell(0, 2), "T");
        EXPECT_EQ(b.cell(1, 0), "1");
        EXPECT_EQ(b.cell(1, 5), "AB");
        EXPECT_EQ(b.cell(1, 6), "F");
        // The table has rows 0 and 1; a row past the end gives empty text.
        EXPECT_EQ(b.cell(5, 0), "");
    });
}

struct BrowseEditCase {
    // Columns count from 0 in field order: 0 is txt_bcolor, 2 themes, 3 spl_effect and 5 login_id.
    // The column must agree with field, which names the same cell for reading it back.
    size_t column;
    std::string text;
    bool accepted;
    const char* field;
    Value storedAfter;
};

TEST_P(LookAndFeelTest, BrowseWritesTypedCells) {
    // Text that does not fit the field's type is refused and the old value stays, so "green"
    // leaves 15790320. Text that is too long is accepted but cut: QXZZ is stored as QXZ.
    const BrowseEditCase cases[] = {
        {0, "65280", true, "txt_bcolor", Value(65280)},
        {0, "green", false, "txt_bcolor", Value(15790320)},
        {2, "F", true, "themes", Value(false)},
        {2, "maybe", false, "themes", Value(true)},
        {3, "1", true, "spl_effect", Value(1)},
        {5, "QXZZ", true, "login_id", Value("QXZ")},
    };
    for (const BrowseEditCase& c : cases) {
        SCOPED_TRACE(c.text);
        // An earlier edit would spoil the old values that refused cases expect, so the row is
        // restored. The new session starts with no messages, which the count of 0 or 1 below
        // relies on.
        setInstallationRow(shell::kLookAndFeelTable, kCreatedRow);
        SessionRig& rig = newSession();
        browseFromForm(
            rig, [&](LookAndFeelBrowse& b) { EXPECT_EQ(b.edit(0, c.column, c.text), c.accepted); });
        Value after = stored(c.field);
        // Stored text can carry trailing blanks, which are cut before the comparison. The other
        // cases hold numbers or logical values, so the type is tested first.
        if (after.isText()) {
            after = Value(platform::rtrim(after.text()));
        }
        EXPECT_EQ(after, c.storedAfter);
        EXPECT_EQ(rig.ui.messages(MessageKind::Message).size(), c.accepted ? 0u : 1u);
    }
}

TEST_P(LookAndFeelTest, BrowseBackToDefaultsIsShownOnTheForm) {
    setInstallationRow(shell::kLookAndFeelTable,
                       {{"txt_fcolor", Value(255)}, {"font_bold", Value(true)}});
    SessionRig& rig = newSession();
    // The callbacks are passed as browse, before, after but run as before, browse, after. The form
    // starts with 255 and bold, the editor types 128 and F, and the form must show these although
    // they equal the defaults.
    browseFromForm(
        rig,
        [](LookAndFeelBrowse& b) {
            EXPECT_TRUE(b.edit(0, 1, "128"));
            EXPECT_TRUE(b.edit(0, 4, "F"));
        },
        [](LookAndFeelForm& form) {
            EXPECT_EQ(form.sample().foreColor, 255);
            EXPECT_TRUE(form.sample().bold);
            form.selectEffect(1);
        },
        [](LookAndFeelForm& form) {
            EXPECT_EQ(form.sample().foreColor, 128);
            EXPECT_FALSE(form.sample().bold);
            // Rereading the row after the browse must not reset a pending choice: the form keeps 1
            // while the row still holds 0.
            EXPECT_EQ(form.selectedEffect(), 1);
        });
    // Left by the close box: the browse edits stay, the unsaved effect does not.
    EXPECT_EQ(stored("txt_fcolor"), Value(128));
    EXPECT_EQ(stored("spl_effect"), Value(0));
}

// --- the module -----------------------------------------------------------------------------

TEST_P(LookAndFeelTest, ModuleShowsTheForm) {
    SessionRig& rig = newSession();
    core::Modules modules;
    shell::registerLookAndFeel(modules);
    rig.screens.expectForm<LookAndFeelForm>([](LookAndFeelForm& form) { form.exit(); });
    // The form is started by its registered name, so a missing registration or a changed name
    // fails here.
    EXPECT_TRUE(modules.run(*rig.session, "set_forms_look_and_feel"));
    EXPECT_TRUE(rig.screens.done());
}

// A TEST_P has no parameters of its own; this line supplies the engines the fixture's tests run
// on.
QUORVANE_INSTANTIATE_ENGINES(LookAndFeelTest);

}  // namespace
}  // namespace quorvane::testing
