/*
 * Checks the forms that edit a user's rights and preferences, and the login editor that opens
 * them. SecuritySettings writes to the session's memory variables at once, while Preferences holds
 * working values until Save. Save then goes either to those variables or, when logins_preferences
 * is called with true, straight to the logins row. Tests queue a script per expected form, run the
 * module, then compare the variables through memvar and the stored table through loginField. The
 * mapping between stored case text and option is tested apart, without a session.
 */
#include "shell/user_rights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/logins.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::Value;
using testing::SessionRig;

// --- the case option, a pure mapping -------------------------------------------------------

struct CaseRow {
    // Text as it may stand in the logins table, trailing blanks included.
    std::string stored;
    SaveCase option;
    std::string saved;  // what Save writes for the option
};

// Needs no installation, so it is a plain parameterized suite with its own rows instead of running
// on the store engines.
class CaseOptionTest : public ::testing::TestWithParam<CaseRow> {};

// The two directions are not inverses: every text that maps to None is saved as ENTERED.
TEST_P(CaseOptionTest, StoredTextToOptionAndBack) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(caseOption(row.stored), row.option);
    EXPECT_EQ(caseText(row.option), row.saved);
}

// Trailing blanks are ignored, so "PROPER    " gives Proper. Letter case is not: "upper" is
// unknown, becomes None and would be saved as ENTERED, just like an empty field or "TITLE".
INSTANTIATE_TEST_SUITE_P(Cases, CaseOptionTest,
                         ::testing::Values(CaseRow{"UPPER", SaveCase::Upper, "UPPER"},
                                           CaseRow{"PROPER    ", SaveCase::Proper, "PROPER"},
                                           CaseRow{"LOWER", SaveCase::Lower, "LOWER"},
                                           CaseRow{"ENTERED", SaveCase::Entered, "ENTERED"},
                                           CaseRow{"", SaveCase::None, "ENTERED"},
                                           CaseRow{"upper", SaveCase::None, "ENTERED"},
                                           CaseRow{"TITLE", SaveCase::None, "ENTERED"}));

// --- the forms on a session ------------------------------------------------------------------

class UserRightsTest : public testing::InstallationTest {
protected:
    // Two users are enough for the suite: SUP with level 9 as the supervisor, and ABC with level 5
    // and no supervisor right. Tests compare against ABC's 5 and use SUP's row to see that other
    // users stay untouched.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("SUP", "*NONE*", 9, true);
        addLogin("ABC", "*NONE*", 5, false);
    }

    /// A session of `user` with `logins` open on its row and the two forms registered.
    core::Session& start(const std::string& user, bool supervisor) {
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = user;
        // The supervisor flag is set from the argument and not read from the user's row, so a test
        // has to pass the value that suits its user.
        s.login.g_is_supervisor = supervisor;
        // The session keeps this table open for the whole test, in shared mode, while loginField
        // opens the same table again under another alias.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, core::ModeClause::SHARED, "sales_id");
        platform::Table* logins = s.area("logins");
        EXPECT_NE(logins, nullptr);
        // EXPECT_NE records a failure but goes on, and ASSERT_NE cannot be used in a function that
        // returns a value. The guard keeps a failed open from turning into a null dereference.
        if (logins != nullptr) {
            EXPECT_TRUE(logins->seek(Value(user), platform::SeekMode::Exact));
        }
        registerUserRights(s.modules);
        return s;
    }

    /// The memory variables as the login editor hands them over.
    static void editorCopies(core::Session& s) {
        // Gives every variable the forms use a known start: level 5, editprice as the only right,
        // PROPER, and showarch as the only preference. Loops call it again for each row to undo
        // what the previous row changed.
        s.setMemvar("sales_id", Value("ABC"));
        s.setMemvar("privilege", Value(int64_t{5}));
        for (const RightField& right : kRightFields) {
            s.setMemvar(right.field, Value(right.field == "editprice"));
        }
        s.setMemvar("case4save", Value("PROPER"));
        for (const PreferenceField& check : kPreferenceChecks) {
            s.setMemvar(check.field, Value(check.field == "showarch"));
        }
    }

    static Value memvar(core::Session& s, std::string_view name) {
        const Value* value = s.memvar(name);
        // A variable that was never set comes back as a marker text, so the comparison fails
        // readably instead of dereferencing null.
        return value == nullptr ? Value("<none>") : *value;
    }

    Value loginField(const std::string& id, const std::string& field) {
        // Reads through a separate opening of the table, not through the session's work area. That
        // shows what was really stored and leaves the session's record position alone.
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        (void)logins->setOrder("sales_id");
        if (!logins->seek(Value(id), platform::SeekMode::Exact)) {
            // An unknown id gives a marker text that matches none of the values the tests expect.
            return Value("<missing>");
        }
        return logins->get(field);
    }

    SessionRig* m_rig = nullptr;
};

TEST_P(UserRightsTest, SecuritySettingsEditTheMemoryVariablesAtOnce) {
    core::Session& s = start("SUP", true);
    editorCopies(s);
    m_rig->screens.expectForm<SecuritySettings>([&](SecuritySettings& form) {
        EXPECT_EQ(form.privilegeText(), "5");
        EXPECT_TRUE(form.right("editprice"));
        EXPECT_FALSE(form.right("supervisor"));
        form.setRight("supervisor", true);
        form.setRight("editprice", false);
        // Bound directly: the copy changes before the form closes.
        EXPECT_EQ(memvar(s, "supervisor"), Value(true));
        // The leading blank is accepted and the variable receives the number 7, not the typed
        // text.
        EXPECT_TRUE(form.setPrivilegeText(" 7"));
        EXPECT_EQ(memvar(s, "privilege"), Value(int64_t{7}));
        form.exitForm();
    });
    EXPECT_TRUE(s.modules.run(s, "logins_security_settings"));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_EQ(memvar(s, "supervisor"), Value(true));
    EXPECT_EQ(memvar(s, "editprice"), Value(false));
    // A right the script did not touch keeps its value from editorCopies.
    EXPECT_EQ(memvar(s, "ccprocsok"), Value(false));
    EXPECT_EQ(memvar(s, "privilege"), Value(int64_t{7}));
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

TEST_P(UserRightsTest, SecuritySettingsCloseBoxKeepsChanges) {
    core::Session& s = start("SUP", true);
    editorCopies(s);
    // The script returns without calling exitForm. The change survives anyway, because setRight
    // has already written it to the variable and there is nothing left to save.
    m_rig->screens.expectForm<SecuritySettings>(
        [](SecuritySettings& form) { form.setRight("additem_ok", true); });
    logins_security_settings(s);
    EXPECT_EQ(memvar(s, "additem_ok"), Value(true));
}

// One text typed into the privilege field and what should come of it. For refused texts the level
// is the 5 that editorCopies sets.
struct PrivilegeRow {
    std::string typed;
    bool taken;
    int64_t level;  // the copy afterwards (5 before)
};

// The text is judged by its number after blanks are dropped: "09" gives 9 and "  4 " gives 4. "0",
// "10" and "-1" are out of range, "3x" and the empty text are no number, and these leave the level
// at 5.
TEST_P(UserRightsTest, PrivilegeLevelOnlyOneToNine) {
    const std::vector<PrivilegeRow> rows = {
        {"1", true, 1},   {"9", true, 9}, {"09", true, 9},  {"0", false, 5},  {"10", false, 5},
        {"99", false, 5}, {"", false, 5}, {"-1", false, 5}, {"3x", false, 5}, {"  4 ", true, 4},
    };
    core::Session& s = start("SUP", true);
    for (const PrivilegeRow& row : rows) {
        SCOPED_TRACE("typed '" + row.typed + "'");
        editorCopies(s);
        // Clears earlier messages, so that an accepted row can expect an empty last message even
        // when the row before it was refused.
        m_rig->ui.clear();
        SecuritySettings form(s);
        EXPECT_EQ(form.setPrivilegeText(row.typed), row.taken);
        EXPECT_EQ(memvar(s, "privilege"), Value(row.level));
        EXPECT_EQ(m_rig->ui.lastMessage(), row.taken ? "" : std::string(kPrivilegeRefusedText));
    }
}

// The restriction is enforced twice: the module shows a message in place of the form, and the form
// itself ignores changes. The second check matters because code can construct SecuritySettings
// without going through the module.
TEST_P(UserRightsTest, OnlySupervisorsChangeRights) {
    core::Session& s = start("ABC", false);
    editorCopies(s);
    // The launcher refuses: no form is shown.
    EXPECT_TRUE(s.modules.run(s, "logins_security_settings"));
    EXPECT_TRUE(m_rig->screens.shown.empty());
    EXPECT_EQ(m_rig->ui.lastMessage(), kSecuritySupervisorText);
    // A model made anyway changes nothing.
    SecuritySettings form(s);
    EXPECT_FALSE(form.editable());
    form.setRight("supervisor", true);
    // 9 is a valid level, so the refusal here comes from the user not being a supervisor.
    EXPECT_FALSE(form.setPrivilegeText("9"));
    EXPECT_EQ(memvar(s, "supervisor"), Value(false));
    EXPECT_EQ(memvar(s, "privilege"), Value(int64_t{5}));
}

TEST_P(UserRightsTest, PreferencesCopiedOnlyOnSave) {
    core::Session& s = start("SUP", true);
    editorCopies(s);
    m_rig->screens.expectForm<Preferences>([&](Preferences& form) {
        EXPECT_EQ(form.salesId(), "ABC");
        EXPECT_EQ(form.saveCase(), SaveCase::Proper);
        EXPECT_TRUE(form.check("showarch"));
        EXPECT_FALSE(form.check("sndx_srch"));
        form.setSaveCase(SaveCase::Lower);
        form.setCheck("showarch", false);
        form.setCheck("tick_pop_r", true);
        // Working values: the copies stay until Save.
        EXPECT_EQ(memvar(s, "case4save"), Value("PROPER"));
        EXPECT_TRUE(form.save());
    });
    // The argument chooses where Save writes: false for the editor's memory variables, true for
    // the user's row in the table.
    EXPECT_TRUE(s.modules.run(s, "logins_preferences", {Value(false)}));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_EQ(memvar(s, "case4save"), Value("LOWER"));
    EXPECT_EQ(memvar(s, "showarch"), Value(false));
    EXPECT_EQ(memvar(s, "tick_pop_r"), Value(true));
    EXPECT_EQ(memvar(s, "sndx_srch"), Value(false));
    // Nothing written to the table from the editor's copies.
    EXPECT_EQ(platform::rtrim(loginField("ABC", "case4save").display()), "");
}

// An empty case setting shows as no option chosen. Saving without touching it still stores a
// definite value, ENTERED.
TEST_P(UserRightsTest, PreferencesEmptyCaseSavesEntered) {
    core::Session& s = start("SUP", true);
    editorCopies(s);
    s.setMemvar("case4save", Value(""));
    m_rig->screens.expectForm<Preferences>([](Preferences& form) {
        EXPECT_EQ(form.saveCase(), SaveCase::None);
        EXPECT_TRUE(form.save());
    });
    logins_preferences(s, false);
    EXPECT_EQ(memvar(s, "case4save"), Value("ENTERED"));
}

struct LeaveRow {
    std::string name;
    bool useCancel;  // Cancel's question, else the close box
    bool answer;
    // Whether the form is closed right after cancel. Only the rows with useCancel check it; the
    // close box row does not.
    bool closes;
};

TEST_P(UserRightsTest, PreferencesCancelAndCloseBoxLeaveCopiesUnchanged) {
    const std::vector<LeaveRow> rows = {
        {"cancel_yes", true, true, true},
        {"cancel_no_then_close_box", true, false, false},
        {"close_box", false, false, true},
    };
    core::Session& s = start("SUP", true);
    for (const LeaveRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Restores the start values, so each row proves by itself that leaving the form changed
        // nothing.
        editorCopies(s);
        m_rig->screens.expectForm<Preferences>([&](Preferences& form) {
            form.setSaveCase(SaveCase::Upper);
            form.setCheck("sndx_srch", true);
            form.setCheck("showarch", false);
            if (row.useCancel) {
                // The answer has to be queued before cancel asks. Answering no leaves the form
                // open, and the script then ends without saving, which must also leave the
                // variables unchanged.
                m_rig->ui.expectYesNo("Cancel changes?", row.answer);
                form.cancel();
                EXPECT_EQ(form.closed(), row.closes);
            } else {
                form.closeBox();
            }
        });
        logins_preferences(s, false);
        EXPECT_TRUE(m_rig->screens.done());
        // Proves that the queued question was really asked in the rows that expect one.
        EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
        EXPECT_EQ(memvar(s, "case4save"), Value("PROPER"));
        EXPECT_EQ(memvar(s, "sndx_srch"), Value(false));
        EXPECT_EQ(memvar(s, "showarch"), Value(true));
    }
}

TEST_P(UserRightsTest, PreferencesWithSaveWriteTheUsersRow) {
    {
        // Stores values before the session is started, in a block of its own so that this table
        // handle is gone by then. As editorCopies is not called, the form can get UPPER and
        // tick_pop_b only from the table.
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_w");
        (void)logins->setOrder("sales_id");
        ASSERT_TRUE(logins->seek(Value("ABC"), platform::SeekMode::Exact));
        logins->replace({{"case4save", Value("UPPER")}, {"tick_pop_b", Value(true)}});
    }
    core::Session& s = start("ABC", false);
    m_rig->screens.expectForm<Preferences>([](Preferences& form) {
        EXPECT_EQ(form.salesId(), "ABC");
        EXPECT_EQ(form.saveCase(), SaveCase::Upper);
        EXPECT_TRUE(form.check("tick_pop_b"));
        form.setSaveCase(SaveCase::Entered);
        form.setCheck("srch_no_st", true);
        EXPECT_TRUE(form.save());
    });
    EXPECT_TRUE(s.modules.run(s, "logins_preferences", {Value(true)}));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_EQ(platform::rtrim(loginField("ABC", "case4save").display()), "ENTERED");
    EXPECT_EQ(loginField("ABC", "srch_no_st"), Value(true));
    EXPECT_EQ(loginField("ABC", "tick_pop_b"), Value(true));
    // Guards against a write that reaches more than the user's own row.
    EXPECT_EQ(loginField("SUP", "srch_no_st"), Value(false));
    // The session's logins still stands on the user's row.
    EXPECT_EQ(platform::rtrim(s.area("logins")->get("sales_id").display()), "ABC");
}

TEST_P(UserRightsTest, PreferencesWithSaveCancelWritesNothing) {
    core::Session& s = start("ABC", false);
    m_rig->screens.expectForm<Preferences>([&](Preferences& form) {
        form.setCheck("showarch", true);
        m_rig->ui.expectYesNo("Cancel changes?", true);
        form.cancel();
    });
    logins_preferences(s, true);
    EXPECT_EQ(loginField("ABC", "showarch"), Value(false));
}

// The lookup goes by lastid, not by the row logins stands on, which is still SUP's. An id that is
// not found gives a message and no form.
TEST_P(UserRightsTest, PreferencesWithSaveMissingUser) {
    core::Session& s = start("SUP", true);
    s.login.lastid = "ZZ ";
    logins_preferences(s, true);
    EXPECT_TRUE(m_rig->screens.shown.empty());
    EXPECT_EQ(m_rig->ui.lastMessage(),
              "Unable to locate sales ID [ ZZ ] in the LOGINS table.  The LOGINS table may need "
              "to be reindexed.");
}

TEST_P(UserRightsTest, LoginEditorSavesWhatTheFormsChanged) {
    core::Session& s = start("SUP", true);
    // The editor works on the row where logins stands, so it is moved from SUP, who is signed in,
    // to ABC, who is being edited.
    ASSERT_TRUE(s.area("logins")->seek(Value("ABC"), platform::SeekMode::Exact));
    // The scripts are queued in the order the forms open: the editor first, then the two forms it
    // opens from within its own script.
    m_rig->screens.expectForm<LoginEditor>([](LoginEditor& editor) {
        editor.securitySettings();
        editor.preferences();
        EXPECT_TRUE(editor.save());
    });
    m_rig->screens.expectForm<SecuritySettings>([](SecuritySettings& form) {
        EXPECT_EQ(form.privilegeText(), "5");
        EXPECT_TRUE(form.setPrivilegeText("3"));
        form.setRight("ccprocsok", true);
        form.exitForm();
    });
    m_rig->screens.expectForm<Preferences>([](Preferences& form) {
        EXPECT_EQ(form.salesId(), "ABC");
        form.setSaveCase(SaveCase::Lower);
        form.setCheck("tick_pop_b", true);
        EXPECT_TRUE(form.save());
    });
    // Only the editor's save carries the variables into the table; the checks below read the
    // stored row to confirm that the values from both forms arrived.
    ASSERT_TRUE(loginae(s, "EDIT"));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_EQ(loginField("ABC", "privilege").integer(), 3);
    EXPECT_EQ(loginField("ABC", "ccprocsok"), Value(true));
    EXPECT_EQ(platform::rtrim(loginField("ABC", "case4save").display()), "LOWER");
    EXPECT_EQ(loginField("ABC", "tick_pop_b"), Value(true));
}

TEST_P(UserRightsTest, LoginEditorCancelDropsTheFormsChanges) {
    core::Session& s = start("SUP", true);
    ASSERT_TRUE(s.area("logins")->seek(Value("ABC"), platform::SeekMode::Exact));
    m_rig->screens.expectForm<LoginEditor>([this](LoginEditor& editor) {
        editor.securitySettings();
        // The editor's question is written with a capital C in Changes, unlike the one Preferences
        // asks.
        m_rig->ui.expectYesNo("Cancel Changes?", true);
        editor.cancel();
    });
    m_rig->screens.expectForm<SecuritySettings>([](SecuritySettings& form) {
        form.setRight("supervisor", true);
        form.exitForm();
    });
    EXPECT_FALSE(loginae(s, "EDIT"));
    // The right was already changed in the memory variables when the editor was cancelled, but the
    // stored row must keep its old value.
    EXPECT_EQ(loginField("ABC", "supervisor"), Value(false));
}

QUORVANE_INSTANTIATE_ENGINES(UserRightsTest);

}  // namespace
}  // namespace quorvane::shell
