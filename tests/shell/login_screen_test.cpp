/*
 * Tests a login screen, the function that runs it and the reset of the logged-in flags. The
 * fixture fills a logins table with five ids, opens a session on it and hands the screen two
 * strings, through which the id and the scrambled password travel in and out. Tests drive the
 * screen by entering and leaving fields and pressing keys, while forms that it opens are answered
 * by callbacks queued beforehand. The strings, key bindings, stored flags and shown messages are
 * then checked.
 */
#include "shell/login_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/password_forms.h"
#include "shell/typed_keys.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using core::Scramble;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

class LoginScreenTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, 0);
        // The ids cover the cases below: SUP is a supervisor and USR is not, NEW and NEX carry the
        // marker that forces a new password, and NEX is inactive as well.
        addLogin("ABC", "Secret9", 5, true);
        addLogin("NEW", "*NEW*", 4);
        addLogin("NEX", "*NEW*", 4, false, false);
        addLogin("SUP", "Boss1", 9, true);
        addLogin("USR", "Plain1", 3, false);
        m_rig = &newSession();
        core::OPENTABLE(session(), "cfg");
        core::OPENTABLE(session(), "switches");
        core::OPENTABLE(session(), "logins", {}, {}, "sales_id");
        core::OPENTABLE(session(), "local_cfg", "c:\\dravo");
        platform::Table& local = *session().area("local_cfg");
        // develmode is later written to the current row of this table, so a table without rows
        // gets a blank one.
        local.goTop();
        if (local.eof()) {
            (void)local.appendBlank();
        }
    }

    void TearDown() override {
        m_screen.reset();
        InstallationTest::TearDown();
    }

    core::Session& session() { return *m_rig->session; }

    /// A screen opened the way openscrn opens it, on the test's values.
    LoginScreen& openScreen() {
        // Assigning builds the new screen before the old one is destroyed. Tests that open several
        // therefore call m_screen.reset() at the end of each round, so that two screens do not
        // share the session's key bindings.
        m_screen = std::make_unique<LoginScreen>(session(), m_lastid, m_lastpswd);
        m_screen->open();
        return *m_screen;
    }

    void setLoggedIn(const std::string& id) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        (void)logins->setOrder("sales_id");
        ASSERT_TRUE(logins->seek(Value(id), platform::SeekMode::Exact));
        logins->replace("loggedin", Value(true));
    }

    SessionRig* m_rig = nullptr;
    // The screen writes its results into this string and the next one, so both must outlive it.
    std::string m_lastid;
    std::string m_lastpswd;
    std::unique_ptr<LoginScreen> m_screen;
};

// An id left over from before is offered again, while an old password is dropped. Only F9 and F12
// are bound at this point; letters have to wait for the password field.
TEST_P(LoginScreenTest, OpeningEmptiesThePasswordAndKeepsTheId) {
    m_lastid = "ABC";
    m_lastpswd = Scramble("old");
    LoginScreen& screen = openScreen();
    EXPECT_EQ(screen.lastid(), "ABC");
    EXPECT_EQ(screen.lastpswd(), "");
    EXPECT_EQ(screen.pswdfld1(), "");
    EXPECT_TRUE(session().keys.isBound("F9"));
    EXPECT_TRUE(session().keys.isBound("F12"));
    EXPECT_FALSE(session().keys.isBound("A"));
}

struct CaptureCase {
    std::string name;
    std::vector<std::string> keys;  // key names; a lower-case letter is typed in lower case
    std::string lastpswd;
    std::string pswdfld1;
};

TEST_P(LoginScreenTest, PasswordCapture) {
    // The limit is 15 characters: of 20 typed x the last five are ignored. After F12 the b changes
    // nothing, because the password keys are no longer bound.
    const std::vector<CaptureCase> cases = {
        {"three_characters", {"a", "B", "7"}, Scramble("aB7"), "***"},
        {"backspace_takes_the_last", {"a", "B", "7", "BACKSPACE"}, Scramble("aB"), "**"},
        {"delete_empties", {"a", "B", "DEL"}, "", ""},
        {"backspace_on_empty", {"BACKSPACE"}, "", ""},
        {"delete_on_empty", {"DEL"}, "", ""},
        {"blank_is_a_character", {"A", "SPACE", "B"}, Scramble("A B"), "***"},
        {"stops_at_fifteen", std::vector<std::string>(20, "x"), Scramble(std::string(15, 'x')),
         std::string(15, '*')},
        {"f12_releases_the_keys", {"a", "F12", "b"}, Scramble("a"), "*"},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoginScreen& screen = openScreen();
        screen.enterPasswordField();
        // A one-character name is passed with that character, so a and B keep their case. A longer
        // name goes with '\0', so SPACE has to yield its blank through the name alone.
        for (const std::string& key : c.keys) {
            const bool lower = key.size() == 1 && key[0] >= 'a' && key[0] <= 'z';
            (void)screen.pressKey(key, lower ? key[0] : (key.size() == 1 ? key[0] : '\0'));
        }
        EXPECT_EQ(screen.lastpswd(), c.lastpswd);
        EXPECT_EQ(screen.pswdfld1(), c.pswdfld1);
        EXPECT_EQ(m_lastpswd, c.lastpswd);
        screen.leavePasswordField();
        m_screen.reset();
    }
}

TEST_P(LoginScreenTest, PasswordKeysAreBoundOnlyWhileTheFieldHasTheFocus) {
    LoginScreen& screen = openScreen();
    EXPECT_FALSE(screen.pressKey("A", 'a'));
    screen.enterPasswordField();
    EXPECT_EQ(session().keys.boundKeys().size(), 41u);  // 39 password keys, F9 and F12
    EXPECT_TRUE(screen.pressKey("A", 'a'));
    // Takes away the bindings but not the text: the b pressed next adds no asterisk, and the one
    // for the earlier a stays.
    screen.leavePasswordField();
    EXPECT_FALSE(screen.pressKey("B", 'b'));
    EXPECT_EQ(screen.pswdfld1(), "*");
    EXPECT_FALSE(session().keys.isBound("SPACE"));
}

TEST_P(LoginScreenTest, IdFieldTakesThreeCharactersInUpperCase) {
    LoginScreen& screen = openScreen();
    screen.setLastid("abcdef");
    EXPECT_EQ(screen.lastid(), "ABC");
    // The limit counts characters, not bytes: of four letters with two bytes each the first three
    // are kept whole, six bytes in all. Their case does not change, unlike that of abc above.
    screen.setLastid("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9");
    EXPECT_EQ(screen.lastid(), "\xC3\xA4\xC3\xB6\xC3\xBC");
    screen.setLastid(
        "ab\xF0\x9F\x98\x80"
        "x");  // an emoji is one character
    EXPECT_EQ(screen.lastid(), "AB\xF0\x9F\x98\x80");
    // The blanks around the id are removed by the time go() hands it over.
    screen.setLastid(" a ");
    screen.go();
    EXPECT_EQ(m_lastid, "A");
}

// F9 closes the screen at once and puts QX in place of the typed ABC, but keeps the password typed
// up to then, which may be empty.
TEST_P(LoginScreenTest, F9GivesTheSupportLoginWithThePasswordKeyedSoFar) {
    for (const std::string& password : {std::string(), std::string("help1")}) {
        SCOPED_TRACE(password);
        LoginScreen& screen = openScreen();
        screen.setLastid("ABC");
        screen.enterPasswordField();
        typeInto(screen, password);
        EXPECT_TRUE(screen.pressKey("F9"));
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(m_lastid, "QX");
        EXPECT_EQ(m_lastpswd, Scramble(password));
        m_screen.reset();
    }
}

// Quitting is reported through the id. The marker has eight characters and the id field takes
// three, so no typed id can be mistaken for it.
TEST_P(LoginScreenTest, ExitAndCancelQuitWhateverWasTyped) {
    for (bool develmode : {false, true}) {
        session().area("local_cfg")->replace("develmode", Value(develmode));
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(std::to_string(develmode) + "/" + std::to_string(way));
            LoginScreen& screen = openScreen();
            screen.setLastid("ABC");
            screen.enterPasswordField();
            typeInto(screen, "xyz");
            way == 0 ? screen.fileExit() : screen.cancel();
            EXPECT_TRUE(screen.closed());
            EXPECT_EQ(m_lastid, "--QUIT--");
            m_screen.reset();
        }
    }
}

TEST_P(LoginScreenTest, LeavingTheIdOfANewLoginOpensTheNewPasswordForm) {
    struct Case {
        std::string name;
        std::string id;
        bool opensForm;
        bool saves;
    };
    // The id is matched in upper case and in full: new finds NEW, but NE opens nothing although
    // two marked logins begin with it.
    const std::vector<Case> cases = {
        {"saved_closes_the_screen", "new", true, true},
        {"cancelled_keeps_the_screen", "NEW", true, false},
        {"inactive_login_still_gets_it", "NEX", true, true},
        {"beginning_of_a_new_login", "NE", false, false},
        {"ordinary_login", "ABC", false, false},
        {"unknown_login", "ZZZ", false, false},
        {"empty_id", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opensForm) {
            // Queued only for rows that should open the form, and before the screen does so. The
            // callback plays the user; it captures c by reference, which holds because it is used
            // up within the same round.
            m_rig->screens.expectForm<PasswordForm>(
                PasswordForm::kNewPasswordForm, [this, &c](PasswordForm& form) {
                    EXPECT_EQ(form.loginId(), platform::upper(c.id));
                    EXPECT_EQ(form.title(), "You Must Enter A New Password");
                    typeInto(form, PasswordFormField::First, "Fresh1");
                    typeInto(form, PasswordFormField::Second, "Fresh1");
                    if (c.saves) {
                        EXPECT_TRUE(form.save());
                    } else {
                        m_rig->ui.expectYesNo("Cancel Changes?", true);
                        form.cancel();
                    }
                });
        }
        LoginScreen& screen = openScreen();
        screen.enterIdField();
        screen.setLastid(c.id);
        screen.enterPasswordField();
        // The q shows what happens to a password typed earlier. When the form opens it is
        // discarded, leaving Fresh1 after a save or nothing after a cancel; when no form opens it
        // stays.
        typeInto(screen, "q");
        screen.leavePasswordField();
        screen.enterIdField();
        screen.leaveIdField();
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_EQ(screen.closed(), c.saves);
        if (c.opensForm) {
            EXPECT_EQ(m_lastpswd, c.saves ? Scramble("Fresh1") : "");
            EXPECT_EQ(screen.pswdfld1(), "");
            // The screen's own keys are back once the form has gone.
            EXPECT_TRUE(session().keys.isBound("F9"));
            EXPECT_TRUE(session().keys.isBound("F12"));
            EXPECT_FALSE(session().keys.isBound("A"));
        } else {
            EXPECT_EQ(m_lastpswd, Scramble("q"));
        }
        m_screen.reset();
        if (c.saves) {
            // Back to the marker for the next row.
            auto logins = store().installation().open(*m_registry.find("logins"), "logins");
            (void)logins->setOrder("sales_id");
            ASSERT_TRUE(logins->seek(Value(platform::upper(c.id)), platform::SeekMode::Exact));
            // Both password fields are set, so no trace of Fresh1 remains. NEW is used by two
            // rows, and the second needs the marker again to open the form.
            logins->replace({{"password", Value(Scramble(core::kNewPasswordMarker))},
                             {"password_hash", Value("")}});
        }
    }
}

TEST_P(LoginScreenTest, OpenscrnReleasesEveryBindingItMade) {
    m_rig->screens.expectForm<LoginScreen>([](LoginScreen& screen) {
        screen.setLastid("abc");
        screen.enterPasswordField();
        typeInto(screen, "Secret9");
        // Called while the password field still has the focus, so its keys are bound at that
        // moment along with F9 and F12. openscrn has to release all of them.
        screen.go();
    });
    std::string lastid;
    std::string lastpswd;
    openscrn(session(), lastid, lastpswd);
    EXPECT_EQ(lastid, "ABC");
    EXPECT_EQ(lastpswd, Scramble("Secret9"));
    EXPECT_EQ(session().keys.boundKeys(), std::vector<std::string>{});
}

TEST_P(LoginScreenTest, EditionAndTitleBar) {
    LoginScreen& screen = openScreen();
    const std::vector<std::pair<std::string, std::string>> editions = {
        {"P", "Professional Edition"},
        {"T", "Team Edition"},
        {"E", "Standard Edition"},
        {"", "Standard Edition"}};
    for (const auto& [code, name] : editions) {
        // The code is changed while the screen is open, so the name has to follow the table at
        // each call. An empty code counts as Standard, like E.
        session().area("switches")->replace("exp_sd_pro", Value(code));
        EXPECT_EQ(screen.editionName(), name) << code;
    }
    session().area("cfg")->replace("notitles", Value(true));
    EXPECT_FALSE(screen.showsTitleBar());
    session().area("cfg")->replace("notitles", Value(false));
    EXPECT_TRUE(screen.showsTitleBar());
}

TEST_P(LoginScreenTest, HelpItemsRunTheirModules) {
    std::vector<std::string> ran;
    // Only the manual gets a module here. helpAbout() must therefore end in the notice that the
    // function is unavailable.
    session().modules.add(
        "manual", [&ran](core::Session&, const std::vector<Value>&) { ran.push_back("manual"); });
    LoginScreen& screen = openScreen();
    screen.helpContents();
    screen.helpAbout();
    EXPECT_EQ(ran, std::vector<std::string>{"manual"});
    const std::vector<ShownEntry> shown = {
        {ShownKind::Unavail, "This function is currently unavailable."}};
    EXPECT_EQ(m_rig->ui.shown(), shown);
    EXPECT_FALSE(screen.closed());
}

struct ResetCase {
    std::string name;
    std::string id;
    std::string password;
    bool resets;
};

TEST_P(LoginScreenTest, ResetLoginsNeedsASupervisor) {
    // The first row differs in case from the stored SUP and Boss1 and must still pass. The last
    // one makes sure that a login holding only the marker cannot be used with an empty password.
    const std::vector<ResetCase> cases = {
        {"supervisor", "sup", "boss1", true},
        {"supervisor_wrong_password", "SUP", "Boss2", false},
        {"not_a_supervisor", "USR", "Plain1", false},
        {"unknown_id", "ZZZ", "Boss1", false},
        {"empty", "", "", false},
        {"forced_new_password_login", "NEW", "", false},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because a successful reset clears the flags of both.
        setLoggedIn("ABC");
        setLoggedIn("USR");
        m_rig->ui.clear();
        m_rig->screens.expectForm<SupervisorCheck>([&c](SupervisorCheck& check) {
            check.setLoginId(c.id);
            check.setPassword(c.password);
            check.ok();
        });
        LoginScreen& screen = openScreen();
        screen.resetLogins();
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(loginField("ABC", "loggedin"), Value(!c.resets));
        EXPECT_EQ(loginField("USR", "loggedin"), Value(!c.resets));
        ASSERT_EQ(m_rig->ui.shown().size(), 1u);
        if (c.resets) {
            EXPECT_EQ(m_rig->ui.lastMessage(), "Login status for all users has been reset.");
        } else {
            EXPECT_NE(m_rig->ui.lastMessage(), "Login status for all users has been reset.");
        }
        m_screen.reset();
    }
}

TEST_P(LoginScreenTest, ResetLoginsCancelledResetsNothing) {
    setLoggedIn("ABC");
    // Cancelling gives -1 and no message, whereas refused credentials in the test above show one.
    m_rig->screens.expectForm<SupervisorCheck>([](SupervisorCheck& check) { check.cancel(); });
    EXPECT_EQ(resetlog(session()), -1);
    EXPECT_EQ(loginField("ABC", "loggedin"), Value(true));
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

TEST_P(LoginScreenTest, ResetLoginsBySupervisorInSessionAsksNothingAndKeepsTheRow) {
    setLoggedIn("ABC");
    setLoggedIn("SUP");
    // With the flag set no supervisor form is asked for, and none is queued. The reset covers the
    // supervisor's own row as well.
    session().login.g_is_supervisor = true;
    platform::Table& logins = *session().area("logins");
    // Gives the table a known position: the reset changes several rows, yet the current row and
    // the order have to be as before when it returns.
    ASSERT_TRUE(logins.seek(Value("SUP"), platform::SeekMode::Exact));
    EXPECT_EQ(resetlog(session()), 0);
    EXPECT_EQ(platform::rtrim(logins.get("sales_id").text()), "SUP");
    EXPECT_EQ(logins.order(), "sales_id");
    EXPECT_EQ(loginField("ABC", "loggedin"), Value(false));
    EXPECT_EQ(loginField("SUP", "loggedin"), Value(false));
    EXPECT_EQ(m_rig->ui.lastMessage(), "Login status for all users has been reset.");
}

TEST_P(LoginScreenTest, ResetLoginsWithoutTheTableDoesNothing) {
    (void)session().closeArea("logins");
    // Without an open logins area the call gives up with -1 and shows neither a form nor a
    // message.
    EXPECT_EQ(resetlog(session()), -1);
    EXPECT_TRUE(m_rig->ui.shown().empty());
    EXPECT_TRUE(m_rig->screens.shown.empty());
}

QUORVANE_INSTANTIATE_ENGINES(LoginScreenTest);

}  // namespace
}  // namespace quorvane::shell
