/*
 * Tests the settings editor for the single datacfg row, from loading a copy of it through typing,
 * browsing and folder picking to the save or cancel that ends it. Answers to dialogs and nested
 * forms are scripted on a session rig before the call that raises them, and runEditor then checks
 * that the script was used up. Results are read back from the stored table rather than from the
 * editor, so a passing check means the value was really written. Further sessions stand in for
 * other workstations, which is how overlapping writes and row locks are produced. Secrets are
 * followed from typed text to marker, ciphertext and back to clear text.
 */
#include "config/datacfg_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/datacfg_secrets.h"
#include "core/field_input.h"
#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::MessageKind;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

class DatacfgEditorTest : public testing::InstallationTest {
protected:
    // The base set-up has to run first; the installation created after it supplies the data set
    // that opened() and stored() work on.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
    }

    /// A session on the main data set with `datacfg` open on its row.
    testing::SessionRig& opened() {
        // Each call makes another session, so two calls in one test give two independent users of
        // the same row.
        testing::SessionRig& rig = newDataSetSession();
        core::Session& s = *rig.session;
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        return rig;
    }
    /// Writes fields of the stored row as another workstation would.
    void storeFields(const Fields& fields) {
        // The write goes through a session of its own, so a rig the test already holds sees it as
        // an outside change. It uses replace directly, without the editor and without the secret
        // handling of storeDatacfgSecret.
        testing::SessionRig& other = opened();
        other.session->area("datacfg")->replace(fields);
    }
    // Reads the data set itself, not a session's open area, so text that exists only in an open
    // editor does not show up here.
    Value stored(const std::string& field) {
        return firstRowValue(*store().dataSet("maindata"), "datacfg", field);
    }
    // Trailing blanks are cut so that expected strings need no padding; a field of blanks only
    // compares equal to "".
    std::string storedText(const std::string& field) {
        return platform::rtrim(stored(field).text());
    }
    /// Runs the editor once in `rig`, `step` acting as the user.
    void runEditor(testing::SessionRig& rig, std::function<void(DatacfgEditor&)> step) {
        // The form must be expected before datacfg runs, because the step is called while that
        // form is up. The step returns void, which gtest requires of any function that uses ASSERT
        // macros; a failed ASSERT leaves only the step, not the whole test.
        rig.screens.expectForm<DatacfgEditor>(std::move(step));
        datacfg(*rig.session);
        // An expected form that did not open, or a scripted answer that was not asked for, fails
        // here rather than passing silently.
        EXPECT_TRUE(rig.screens.done());
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        EXPECT_TRUE(rig.ui.failures().empty());
    }
    void saveWithYes(testing::SessionRig& rig, DatacfgEditor& editor) {
        // The answer is queued before save() asks for it. A closed editor afterwards is the sign
        // that the save went through, since a refused or failed save leaves it open.
        rig.ui.expectYesNo(kDatacfgSaveQuestion, true);
        editor.save();
        EXPECT_TRUE(editor.closed());
    }
};

// One overlap of two writers on the row: what the other session writes, what the user types, and
// the fields that must be stored once the editor has saved.
struct ConcurrentCase {
    const char* name;
    Fields otherWrites;  // written while the editor is open
    std::vector<std::pair<std::string, std::string>> editorTypes;  // typed in the editor
    Fields expected;
};

// Saving must write back what the user changed, not the whole copy taken at opening. Otherwise the
// stale icverdir "" in the first case would overwrite "/srv/icverify". Where both sides changed a
// field, the later save wins, so "Editor Name" replaces "Other Name".
TEST_P(DatacfgEditorTest, AFieldAnotherSessionChangesSurvivesTheSave) {
    const std::vector<ConcurrentCase> cases = {
        {"FolderStoredByAnExport",
         {{"icverdir", Value("/srv/icverify")}},
         {{"co_name", "Acme Direct"}},
         {{"icverdir", Value("/srv/icverify")}, {"co_name", Value("Acme Direct")}}},
        {"ChangedByBothTheEditorWins",
         {{"co_name", Value("Other Name")}, {"dropshpdir", Value("/srv/drop")}},
         {{"co_name", "Editor Name"}},
         {{"co_name", Value("Editor Name")}, {"dropshpdir", Value("/srv/drop")}}},
        {"LogicalAndNumber",
         {{"inv_log", Value(true)}, {"ccbhmax", Value(250)}},
         {{"shipcalcmx", "500.00"}},
         {{"inv_log", Value(true)},
          {"ccbhmax", Value(250)},
          {"shipcalcmx", Value(platform::Decimal(500))}}},
    };
    for (const ConcurrentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stored row, so each field they touch is reset first; without this
        // the second case would start with the "Acme Direct" left by the first.
        storeFields({{"co_name", Value("Start")},
                     {"icverdir", Value("")},
                     {"dropshpdir", Value("")},
                     {"inv_log", Value(false)},
                     {"ccbhmax", Value(0)},
                     {"shipcalcmx", Value(platform::Decimal(100))}});
        testing::SessionRig& rig = opened();
        runEditor(rig, [&](DatacfgEditor& editor) {
            // This runs after the editor has loaded its copy and before it saves, which is the
            // overlap under test. Moved ahead of runEditor, the write would simply be part of the
            // loaded copy.
            storeFields(c.otherWrites);
            for (const auto& [field, typed] : c.editorTypes) {
                ASSERT_TRUE(editor.setText(field, typed)) << field;
            }
            saveWithYes(rig, editor);
        });
        for (const auto& [field, value] : c.expected) {
            // Values are compared by their display text, so a difference in how a number is held
            // does not matter as long as it reads the same.
            EXPECT_EQ(stored(field).display(), value.display()) << field;
        }
    }
}

// The key file is made on first need. An ordinary save has to get by without it, and only then is
// a secret stored to show the file appearing.
TEST_P(DatacfgEditorTest, ASessionThatTouchesNoSecretMakesNoKeyFile) {
    testing::SessionRig& rig = opened();
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("co_name", "No Secrets Here"));
        saveWithYes(rig, editor);
    });
    EXPECT_EQ(storedText("co_name"), "No Secrets Here");
    EXPECT_FALSE(std::filesystem::exists(platform::cardKeyFileSetting(store().config().home)));

    // The first secret stored makes it, owner-only.
    platform::Table& row = *rig.session->area("datacfg");
    // Stores the secret directly on the session's open row, with no editor involved, so the key
    // file can only come from this call.
    ASSERT_TRUE(storeDatacfgSecret(*rig.session, row, "ftppssword", "first"));
    const auto key = platform::cardKeyFileSetting(store().config().home);
    // The mask keeps the nine read, write and execute bits and drops special ones such as set-uid;
    // what remains must be exactly 0600.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_P(DatacfgEditorTest, SaveAnsweredNoStaysOpenAndCancelWritesNothing) {
    testing::SessionRig& rig = opened();
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("co_name", "Never Stored"));
        // Answering No to the save question returns the user to the open form, so the cancel
        // further down still has an editor to close.
        rig.ui.expectYesNo(kDatacfgSaveQuestion, false);
        editor.save();
        EXPECT_FALSE(editor.closed());
        rig.ui.expectYesNo(kDatacfgCancelQuestion, true);
        editor.cancel();
        EXPECT_TRUE(editor.closed());
    });
    // A new installation has an empty co_name, so an empty value here shows that neither the
    // declined save nor the cancel wrote anything.
    EXPECT_EQ(storedText("co_name"), "");
}

// Browse edits the stored row itself, while the editor works on a copy. Leaving the grid therefore
// reloads the copy, which drops unsaved typing, and a later cancel cannot take back what the grid
// wrote.
TEST_P(DatacfgEditorTest, BrowseThenCancelKeepsTheBrowseChangeAndDerivesThePrintDefaults) {
    storeFields({{"pckslptype", Value("PICK")}, {"packslipfm", Value("")}});
    testing::SessionRig& rig = opened();
    core::Session& s = *rig.session;
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("co_city", "Typed Before Browse"));
        // The grid's script is queued before browse() is called, because browse() opens the grid
        // and returns only with the reloaded copy in place.
        rig.screens.expectForm<DatacfgBrowse>([](DatacfgBrowse& grid) {
            const auto& fields = grid.fields();
            // The grid addresses cells by position, so the column number is looked up by field
            // name and the test does not depend on column order.
            const auto column = [&](const std::string& name) {
                return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) -
                                           fields.begin());
            };
            ASSERT_EQ(grid.rowCount(), 1U);
            ASSERT_TRUE(grid.edit(0, column("co_name"), "Browsed Name"));
            ASSERT_TRUE(grid.edit(0, column("pckslptype"), "PACK"));
            ASSERT_TRUE(grid.edit(0, column("packslipfm"), "MySlip"));
            grid.exit();
        });
        editor.browse();
        // The copy is the stored row again, and the opening steps ran on it.
        EXPECT_EQ(editor.text("co_name"), "Browsed Name");
        // "Typed Before Browse" is gone because the reload replaced the copy with the stored row,
        // where co_city is still empty.
        EXPECT_EQ(editor.text("co_city"), "");
        // PACK is option 2. The three session variables below are derived from the same reload, so
        // they already hold the grid's values before any save.
        EXPECT_EQ(editor.slipType(), 2);
        EXPECT_EQ(s.memvar("dftsliptype")->text(), "PACK");
        EXPECT_EQ(s.memvar("dftpackingslip")->text(), "MySlip");
        EXPECT_EQ(s.memvar("dispsliptype")->text(), "packing slip");
        rig.ui.expectYesNo(kDatacfgCancelQuestion, true);
        editor.cancel();
    });
    EXPECT_EQ(storedText("co_name"), "Browsed Name");
    EXPECT_EQ(storedText("pckslptype"), "PACK");

    // Saving does not derive the print defaults again.
    runEditor(rig, [&](DatacfgEditor& editor) {
        // Option 1 is PICK. This second run opens on the stored PACK, so its opening steps set
        // dftsliptype to PACK again, and the save then changes only the row.
        editor.setSlipType(1);
        saveWithYes(rig, editor);
    });
    EXPECT_EQ(storedText("pckslptype"), "PICK");
    // The row says PICK while the variable still says PACK: the new default takes effect for a
    // session when the opening steps next run, not on the save.
    EXPECT_EQ(s.memvar("dftsliptype")->text(), "PACK");
}

// Both directions use the one pair list kAddressCopyFields, with the billing field first and the
// shipping field second. The email and the service phone have no shipping counterpart in this data
// and must come through either copy unchanged.
TEST_P(DatacfgEditorTest, TheCopyButtonsCopyEightFieldsNeverEmailOrServicePhone) {
    Fields billing = {{"co_name", Value("Acme")},
                      {"co_addr", Value("1 Main St")},
                      {"co_addr2", Value("Suite 2")},
                      {"co_city", Value("Springfield")},
                      {"co_state", Value("IL")},
                      {"co_zipcode", Value("62701")},
                      {"co_phone", Value("(217) 555-0101")},
                      {"co_fax", Value("(217) 555-0102")},
                      {"co_email", Value("sales@acme.example")},
                      {"custservph", Value("(800) 555-0199")}};
    Fields shipping = {{"ship_name", Value("Acme Warehouse")},
                       {"ship_addr", Value("9 Dock Rd")},
                       {"ship_addr2", Value("Door 4")},
                       {"ship_city", Value("Decatur")},
                       {"ship_state", Value("IN")},
                       {"ship_zip", Value("46733")},
                       {"ship_phone", Value("(260) 555-0111")},
                       {"ship_fax", Value("(260) 555-0112")}};
    for (bool toShipping : {true, false}) {
        SCOPED_TRACE(toShipping ? "to shipping" : "to billing");
        // Both address blocks are stored afresh for each direction; after the first pass they are
        // equal, and a copy back would prove nothing.
        Fields start = billing;
        start.insert(start.end(), shipping.begin(), shipping.end());
        storeFields(start);
        testing::SessionRig& rig = opened();
        runEditor(rig, [&](DatacfgEditor& editor) {
            if (toShipping) {
                editor.copyToShipping();
            } else {
                editor.copyToBilling();
            }
            saveWithYes(rig, editor);
        });
        for (const auto& [from, to] : kAddressCopyFields) {
            // The roles of a pair swap with the direction: to shipping, co_name is the source and
            // ship_name the target; to billing it is the other way round. The conditional yields a
            // temporary string, whose life the const reference extends to the end of the loop
            // body.
            const std::string& source = toShipping ? std::string(from) : std::string(to);
            const std::string& target = toShipping ? std::string(to) : std::string(from);
            const Fields& origin = toShipping ? billing : shipping;
            const auto it = std::find_if(origin.begin(), origin.end(),
                                         [&](const auto& f) { return f.first == source; });
            // Checked before the iterator is used; it also fails the test if a pair names a field
            // that the sample data lacks.
            ASSERT_NE(it, origin.end());
            // The target must hold the source's original text, and the source must still hold it
            // too, so a swap or a move of the values would be caught.
            EXPECT_EQ(storedText(target), it->second.text()) << target;
            EXPECT_EQ(storedText(source), it->second.text()) << source;
        }
        EXPECT_EQ(storedText("co_email"), "sales@acme.example");
        EXPECT_EQ(storedText("custservph"), "(800) 555-0199");
    }
    EXPECT_EQ(kAddressCopyFields.size(), 8U);
}

TEST_P(DatacfgEditorTest, AddressCaseShowsAndStoresItsCodes) {
    // The shown number is an index into the choices: 0 for AS_IS, 1 for PROPER, 2 for UPPER. A
    // code without a choice, such as LOWER or an empty field, shows as -1.
    struct Case {
        const char* stored;
        int shown;
        int chosen;  // -1: none chosen
        const char* saved;
    };
    const std::vector<Case> cases = {
        {"AS_IS", 0, -1, "AS_IS"},  {"PROPER", 1, -1, "PROPER"}, {"UPPER", 2, -1, "UPPER"},
        {"LOWER", -1, -1, "LOWER"}, {"", -1, 1, "PROPER"},       {"PROPER", 1, 0, "AS_IS"},
        {"AS_IS", 0, 2, "UPPER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " chosen " + std::to_string(c.chosen));
        storeFields({{"caddrcase", Value(c.stored)}});
        testing::SessionRig& rig = opened();
        runEditor(rig, [&](DatacfgEditor& editor) {
            EXPECT_EQ(editor.caseChoice(), c.shown);
            // Called even with -1, which must leave the stored code alone: LOWER is saved as LOWER
            // although no choice stands for it, and is not turned into a default.
            editor.chooseCase(c.chosen);
            saveWithYes(rig, editor);
        });
        EXPECT_EQ(storedText("caddrcase"), c.saved);
    }
    EXPECT_EQ(kAddressCaseChoices[0].first, "No Change");
    EXPECT_EQ(kAddressCaseChoices[1].first, "Proper Case");
    EXPECT_EQ(kAddressCaseChoices[2].first, "Upper Case");
}

TEST_P(DatacfgEditorTest, TheBatchPrintingOptionShowsAndStoresItsType) {
    // Option 0 covers every stored text other than PICK and PACK in these cases, and it is saved
    // as an empty field. So BOTH shows 0 and becomes "" on a save even when the user leaves the
    // option as it was.
    struct Case {
        const char* stored;
        int shown;
        int chosen;  // -1: left as shown
        const char* saved;
    };
    const std::vector<Case> cases = {
        {"PICK", 1, -1, "PICK"}, {"PACK", 2, -1, "PACK"}, {"BOTH", 0, -1, ""},
        {"", 0, -1, ""},         {"BOTH", 0, 2, "PACK"},  {"PICK", 1, 2, "PACK"},
        {"PACK", 2, 1, "PICK"},  {"PACK", 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " chosen " + std::to_string(c.chosen));
        storeFields({{"pckslptype", Value(c.stored)}});
        testing::SessionRig& rig = opened();
        runEditor(rig, [&](DatacfgEditor& editor) {
            EXPECT_EQ(editor.slipType(), c.shown);
            // The setter is skipped for -1, so in those cases the saved value comes from the save
            // alone. This differs from the address case, where an unknown code is kept.
            if (c.chosen >= 0) {
                editor.setSlipType(c.chosen);
            }
            saveWithYes(rig, editor);
        });
        EXPECT_EQ(storedText("pckslptype"), c.saved);
    }
}

TEST_P(DatacfgEditorTest, AZeroShippingMaximumGivesTheNoticeAndIsStored) {
    storeFields({{"shipcalcmx", Value(platform::Decimal(250))}});
    testing::SessionRig& rig = opened();
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("shipcalcmx", "99.50"));
        editor.leave("shipcalcmx");
        // Leaving the field with 99.50 must stay silent; checking this first ties the single
        // notice found below to the zero.
        EXPECT_TRUE(rig.ui.messages(MessageKind::Message).empty());
        ASSERT_TRUE(editor.setText("shipcalcmx", "0"));
        editor.leave("shipcalcmx");
        EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                  (std::vector<std::string>{kNoShippingCalculationNotice}));
        // The typed "0" is shown with two decimals. The notice only informs: the editor stays open
        // and the zero can be saved.
        EXPECT_EQ(editor.text("shipcalcmx"), "0.00");
        EXPECT_FALSE(editor.closed());
        saveWithYes(rig, editor);
    });
    // The stored value is converted to a Number first, so the comparison is with a numeric zero
    // and not with the text "0.00".
    EXPECT_EQ(stored("shipcalcmx").as(platform::ValueKind::Number), Value(platform::Decimal(0)));
}

// setText refuses a bad value as a whole and keeps the field's earlier text; nothing is cut to fit
// or rounded. The limits sit at the field widths: 9999 passes and 10000 fails for dft_cpt_no, and
// 1.005 fails because shipcalcmx takes two decimals.
TEST_P(DatacfgEditorTest, BadInputIsRefusedByTheField) {
    struct Case {
        const char* field;
        std::string typed;
        bool accepted;
        const char* shown;  // the field's text afterwards
    };
    const std::vector<Case> cases = {
        {"dft_cpt_no", "9999", true, "9999"},
        {"dft_cpt_no", "10000", false, "0"},
        {"dft_cpt_no", "-1", false, "0"},
        {"dft_cpt_no", "12a", false, "0"},
        {"shipcalcmx", "9999.99", true, "9999.99"},
        {"shipcalcmx", "10000", false, "0.00"},
        {"shipcalcmx", "1.005", false, "0.00"},
        {"rclub_freq", "99", true, "99"},
        {"rclub_freq", "100", false, "0"},
        {"aarc_shcst", "99.99", true, "99.99"},
        {"aarc_shcst", "100", false, "0.00"},
        {"co_state", "ILL", false, ""},
        {"co_state", "IL", true, "IL"},
        {"icverdir", "/no/such/folder", true, "/no/such/folder"},
        {"icverdir", "/srv/a\tb", false, ""},
        {"dropshpdir", "/srv/\nx", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        // Each case opens its own session and ends in a cancel, so the row keeps its initial
        // values and a refused entry shows "0", "0.00" or "" again.
        testing::SessionRig& rig = opened();
        runEditor(rig, [&](DatacfgEditor& editor) {
            EXPECT_EQ(editor.setText(c.field, c.typed), c.accepted);
            EXPECT_EQ(editor.text(c.field), c.shown);
            // Only a refused folder brings up a message; refused numbers and codes are silent. A
            // folder that does not exist is accepted, since the check concerns control characters
            // such as tab and newline, not the disk.
            const bool folder =
                std::string(c.field) == "icverdir" || std::string(c.field) == "dropshpdir";
            EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                      (folder && !c.accepted ? std::vector<std::string>{core::kFolderControlCharacters}
                                             : std::vector<std::string>{}));
            rig.ui.expectYesNo(kDatacfgCancelQuestion, true);
            editor.cancel();
        });
    }
}

// Each picker answer is queued directly before its button, which ties the prompt text to the
// field. The chosen path goes into the editor's copy and reaches the row with the save at the end.
TEST_P(DatacfgEditorTest, TheFolderButtonsOpenThePickerOnTheFieldWithTheirPrompts) {
    storeFields({{"ctm_sr_dir", Value("/srv/custom")}});
    testing::SessionRig& rig = opened();
    runEditor(rig, [&](DatacfgEditor& editor) {
        rig.ui.expectChooseFolder(std::string("/srv/new_custom"), "Select the CUSTOM directory:");
        editor.chooseFolder("ctm_sr_dir");
        // An answer of nullopt is a picker closed without a choice; the field keeps its text, so
        // icverdir is still empty after the save.
        rig.ui.expectChooseFolder(
            std::nullopt, "Select the directory you would like to store IC Verify files in");
        editor.chooseFolder("icverdir");
        rig.ui.expectChooseFolder(std::string("/srv/po"),
                                  "Select the directory for storing the PO email attachment file");
        editor.chooseFolder("po_doc_dir");
        rig.ui.expectChooseFolder(
            std::string("/srv/drop"),
            "Select the directory you would like to store drop ship documents in");
        editor.chooseFolder("dropshpdir");
        saveWithYes(rig, editor);
    });
    EXPECT_EQ(storedText("ctm_sr_dir"), "/srv/new_custom");
    EXPECT_EQ(storedText("icverdir"), "");
    EXPECT_EQ(storedText("po_doc_dir"), "/srv/po");
    EXPECT_EQ(storedText("dropshpdir"), "/srv/drop");
}

// An open editor holds no lock on the row, which is why the other session can take one. The save
// must then write either all changed fields or none, and keep the typed text for another try.
TEST_P(DatacfgEditorTest, ALockedRowIsReportedAndNothingIsWritten) {
    testing::SessionRig& rig = opened();
    testing::SessionRig& other = opened();
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("co_name", "Not Yet"));
        ASSERT_TRUE(editor.setText("co_city", "Nowhere"));
        // The lock is taken after the typing and before the save, so it is the save that runs into
        // it.
        ASSERT_TRUE(other.session->area("datacfg")->lock());
        rig.ui.expectYesNo(kDatacfgSaveQuestion, true);
        editor.save();
        EXPECT_FALSE(editor.closed());
        EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                  (std::vector<std::string>{kSettingsRowInUse}));
        // Two fields are checked so that a save which wrote one before noticing the lock would be
        // caught.
        EXPECT_EQ(storedText("co_name"), "");
        EXPECT_EQ(storedText("co_city"), "");
        other.session->area("datacfg")->unlock();
        // No text is typed again: the second save stores the values kept from the first attempt.
        saveWithYes(rig, editor);
    });
    EXPECT_EQ(storedText("co_name"), "Not Yet");
    EXPECT_EQ(storedText("co_city"), "Nowhere");
}

TEST_P(DatacfgEditorTest, BrowseStoresATypedSecretInTheVaultAndShowsItMasked) {
    testing::SessionRig& rig = opened();
    core::Session& s = *rig.session;
    runEditor(rig, [&](DatacfgEditor& editor) {
        rig.screens.expectForm<DatacfgBrowse>([&](DatacfgBrowse& grid) {
            const auto& fields = grid.fields();
            // Columns that core::isSafeFormColumn reports must be left out of the grid, so the
            // whole field list is checked and not just a few names.
            for (const std::string& field : fields) {
                EXPECT_FALSE(core::isSafeFormColumn(field)) << field;
            }
            const auto column = [&](const std::string& name) {
                // A missing name is reported with EXPECT because this lambda returns a value, and
                // gtest allows ASSERT only in functions returning void.
                const auto it = std::find(fields.begin(), fields.end(), name);
                EXPECT_NE(it, fields.end()) << name;
                return static_cast<size_t>(it - fields.begin());
            };
            // A secret that was not set shows as empty; the mask appears only once there is a
            // value, so a user can tell the two apart.
            EXPECT_EQ(grid.cell(0, column("ftppssword")), "");
            ASSERT_TRUE(grid.edit(0, column("ftppssword"), "ftp s3cret"));
            ASSERT_TRUE(grid.edit(0, column("pgppssword"), "pass phrase"));
            ASSERT_TRUE(grid.edit(0, column("ncstring"), "check-string"));
            EXPECT_EQ(grid.cell(0, column("ftppssword")), "********");
            EXPECT_EQ(grid.cell(0, column("pgppssword")), "********");
            // "********" typed back is no change; a number too wide is the grid's message.
            ASSERT_TRUE(grid.edit(0, column("ftppssword"), "********"));
            // Six digits do not fit dft_cpt_no, whose largest accepted value elsewhere is 9999.
            // The edit fails with a message and the grid stays open.
            EXPECT_FALSE(grid.edit(0, column("dft_cpt_no"), "123456"));
            EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                      (std::vector<std::string>{"This value does not suit the field dft_cpt_no."}));
            grid.exit();
        });
        editor.browse();
        rig.ui.expectYesNo(kDatacfgCancelQuestion, true);
        // Cancelling the editor does not undo the grid, so the three secrets must be found in the
        // row afterwards.
        editor.cancel();
    });
    for (const char* field : {"ftppssword", "pgppssword", "ncstring"}) {
        // A stored secret takes two columns: the field itself holds only the marker, and the
        // column with "_enc" added to its name holds the ciphertext.
        EXPECT_EQ(storedText(field), kSecretMarker) << field;
        EXPECT_FALSE(storedText(std::string(field) + "_enc").empty()) << field;
    }
    EXPECT_EQ(storedText("ftppssword_enc").find("s3cret"), std::string::npos);
    // The refused "123456" left the field at 0, not at a shortened number.
    EXPECT_EQ(stored("dft_cpt_no").as(platform::ValueKind::Integer), Value(0));

    // The pass phrase went into the vault Scrambled, as its readers UnScramble it.
    std::string error;
    platform::CardVault* vault = s.context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    std::optional<platform::Secret> sealed =
        vault->decrypt(storedText("pgppssword_enc"), error, "datacfg.pgppssword");
    ASSERT_TRUE(sealed.has_value()) << error;
    // Decrypting gives the scrambled form, while datacfgSecret below returns "pass phrase". The
    // reader therefore has a second step for this field, and a writer that skipped Scramble would
    // break it.
    EXPECT_EQ(sealed->reveal(), core::Scramble("pass phrase"));

    // Readers, also of another session, get the clear text.
    testing::SessionRig& reader = opened();
    // ftppsswrd1 was not set, and reading it succeeds with an empty text. An absent result is kept
    // for real failures, so callers must tell the two apart.
    for (const auto& [field, clear] :
         std::vector<std::pair<std::string, std::string>>{{"ftppssword", "ftp s3cret"},
                                                          {"pgppssword", "pass phrase"},
                                                          {"ncstring", "check-string"},
                                                          {"ftppsswrd1", ""}}) {
        std::optional<platform::Secret> secret = datacfgSecret(*reader.session, field, error);
        ASSERT_TRUE(secret.has_value()) << field << ": " << error;
        EXPECT_EQ(secret->reveal(), clear) << field;
    }
}

TEST_P(DatacfgEditorTest, ClearSecretsOfAnOldRowAreReadAndMovedIntoTheVaultOnTheNextWrite) {
    // Puts the row in the older layout by writing the columns directly: the FTP password as plain
    // text and the pass phrase scrambled, with no ciphertext beside them.
    storeFields(
        {{"ftppsswrd1", Value("old ftp")}, {"pgppssword", Value(core::Scramble("old phrase"))}});
    testing::SessionRig& rig = opened();
    std::string error;
    // Turns a failed read into a test failure plus an empty string, so the checks after it still
    // run instead of dereferencing a missing value.
    const auto clearOf = [&](const std::string& field) {
        std::optional<platform::Secret> secret = datacfgSecret(*rig.session, field, error);
        EXPECT_TRUE(secret.has_value()) << field << ": " << error;
        return secret ? secret->reveal() : std::string();
    };
    EXPECT_EQ(clearOf("ftppsswrd1"), "old ftp");
    EXPECT_EQ(clearOf("pgppssword"), "old phrase");

    // Only co_name is changed, yet the save also moves both old secrets into the vault. The reads
    // before it show that a row is usable without having been converted.
    runEditor(rig, [&](DatacfgEditor& editor) {
        ASSERT_TRUE(editor.setText("co_name", "Any Change"));
        saveWithYes(rig, editor);
    });
    EXPECT_EQ(storedText("ftppsswrd1"), kSecretMarker);
    EXPECT_EQ(storedText("pgppssword"), kSecretMarker);
    // The same reader gives the same text before and after the move, so its callers need not know
    // which layout the row has.
    EXPECT_EQ(clearOf("ftppsswrd1"), "old ftp");
    EXPECT_EQ(clearOf("pgppssword"), "old phrase");

    // A ciphertext changed at rest is refused, not read as some other text.
    std::string sealed = storedText("ftppsswrd1_enc");
    // The replacement differs from the old character in any case: an 'A' becomes 'B' and anything
    // else becomes 'A'. The length stays the same, so only the content is damaged.
    sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
    storeFields({{"ftppsswrd1_enc", Value(sealed)}});
    EXPECT_FALSE(datacfgSecret(*rig.session, "ftppsswrd1", error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST_P(DatacfgEditorTest, TheModuleIsRegisteredByItsName) {
    core::Modules modules;
    registerDatacfg(modules);
    EXPECT_TRUE(modules.has("datacfg"));
    testing::SessionRig& rig = opened();
    // runEditor is not used because it calls datacfg directly; here the form has to open through
    // the module table, by name. The expectation is set before run() for the same reason as there.
    rig.screens.expectForm<DatacfgEditor>([&](DatacfgEditor& editor) {
        EXPECT_TRUE(editor.hasRow());
        rig.ui.expectYesNo(kDatacfgCancelQuestion, true);
        editor.cancel();
    });
    EXPECT_TRUE(modules.run(*rig.session, "datacfg"));
    EXPECT_TRUE(rig.screens.done());
}

// TEST_P bodies run only for the parameters given by an instantiation; this line supplies them for
// the whole fixture, so a new test in it needs no registration of its own.
QUORVANE_INSTANTIATE_ENGINES(DatacfgEditorTest);

}  // namespace
}  // namespace quorvane::config
