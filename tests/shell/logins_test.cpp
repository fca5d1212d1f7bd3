/*
 * Checks the upkeep of logins: the editor's save and cancel, the password form reached from it,
 * and the list with its delete and exit rules. A test calls start to get a session standing on a
 * user's row, queues callbacks for the forms and answers for the yes/no questions, and then calls
 * loginae, logins or a LoginsList method, which uses them up. Results are read back through
 * separately opened tables, so they show what was stored and not what the session holds. Tests
 * that loop over cases clear the sessions and reset or add rows for each pass, because the
 * installation is shared by all passes.
 */
#include "shell/logins.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/password_forms.h"
#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/typed_keys.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using core::Scramble;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

class LoginsTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // Two data sets are created, but three get a row in "datasets" below. "gonedata" is marked
        // active without having been created, so code that walks the table meets an entry with no
        // data set behind it.
        createInstallation({"maindata", "demodata"});
        addLogin("SUP", "*NONE*", 9, true);
        addLogin("ABC", "Old pass", 5, false);
        addLogin("ABD", "*NONE*", 3, false);
        int number = 0;
        for (const char* code : {"maindata", "demodata", "gonedata"}) {
            // The number is incremented before use, so the rows are numbered 1, 2 and 3.
            appendRow(store().installation(), "datasets",
                      {{"datasetnum", Value(++number)},
                       {"setname", Value(platform::upper(code))},
                       {"directory", Value(folder(code))},
                       {"active", Value(true)}});
        }
    }

    /// A session of `user`, on the data set `open`, with `logins` open on the user's row.
    core::Session& start(const std::string& user, bool supervisor,
                         const std::string& open = "maindata") {
        // Makes a new session on each call and points m_rig at it, so the helpers below work on
        // the latest one.
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        // Sets the login state directly instead of going through the login screen; the supervisor
        // flag is the caller's choice and need not agree with the stored row.
        s.login.lastid = user;
        s.login.g_is_supervisor = supervisor;
        s.dataSet.datadir = folder(open);
        // The "sales_id" order is needed by the seek in standOn.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, core::ModeClause::SHARED, "sales_id");
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        // The editor opens on the current row of "logins" in "EDIT" mode, so after start it would
        // edit the user's own login.
        standOn(user);
        return s;
    }

    std::string folder(const std::string& code) {
        return store().config().home.string() + "/data/" + code;
    }

    // Moves the session's "logins" to another row. A fatal ASSERT leaves just this helper, not the
    // calling test, and needs the function to return void.
    void standOn(const std::string& id) {
        platform::Table* logins = m_rig->session->area("logins");
        ASSERT_NE(logins, nullptr);
        ASSERT_TRUE(logins->seek(Value(id), platform::SeekMode::Exact)) << id;
    }

    /// A field of a login's row as stored; an empty text when the login is not there.
    Value loginField(const std::string& id, const std::string& field) {
        // A separate opening under its own name, so the read neither moves the session's current
        // row nor depends on it.
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        (void)logins->setOrder("sales_id");
        if (!logins->seek(Value(id), platform::SeekMode::Exact)) {
            return Value(std::string());
        }
        return logins->get(field);
    }

    // The seek is exact, so "AB" is not found merely because "ABC" exists.
    bool hasLogin(const std::string& id) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        (void)logins->setOrder("sales_id");
        return logins->seek(Value(id), platform::SeekMode::Exact);
    }

    // The order number is the same for each order added; the tests tell orders apart by data set
    // and sales_id.
    void addOrder(const std::string& code, const std::string& salesId) {
        appendRow(*store().dataSet(code), "orders",
                  {{"ordernum", Value(1001)}, {"sales_id", Value(salesId)}});
    }

    // Gives the index of a login in the list, or -1 when it has no line, which the delete test
    // uses to see that a line has gone.
    int lineOf(const LoginsList& list, const std::string& id) {
        for (std::size_t i = 0; i < list.lines().size(); ++i) {
            if (list.lines()[i].salesId == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    /// The workstation's log folder, the log folder of a new login.
    std::string workstationLogs() { return (store().config().workstation / "logs").string(); }

    // Set by start. Tests that clear m_sessions call start again before they use it.
    SessionRig* m_rig = nullptr;
};

// --- the editor's save --------------------------------------------------------------------

struct SaveCase {
    // Shown in the failure trace. The STS case is also recognised by this name after its run, to
    // undo its setting.
    std::string name;
    std::string aemode;
    std::string editId;  // the row the editor opens on in "EDIT" mode
    // Runs while the editor is open, just before save(). The session is passed for cases that must
    // register a module or change a table first.
    std::function<void(core::Session&, LoginEditor&)> edit;
    // Expected from both save() and loginae.
    bool saves = true;
    std::string message;  // the one message shown, "" for none
    std::string checkId;  // the row checked afterwards
    // Fields and values compared with the stored row; left empty when there is no row to look at.
    std::vector<std::pair<std::string, Value>> expected;
};

// Registers a module under the name the editor calls from securitySettings(), which answers
// through the memvars "privilege" and "supervisor". The privilege is captured by value because the
// module runs after this function has returned. Supervisor is true whatever the privilege, so a
// refused privilege can be seen to hold back both values.
void setSecurity(core::Session& s, int privilege) {
    s.modules.add("logins_security_settings",
                  [privilege](core::Session& session, const std::vector<Value>&) {
                      session.setMemvar("privilege", Value(privilege));
                      session.setMemvar("supervisor", Value(true));
                  });
}

// Each case opens the editor through loginae, applies its edit, saves, and then checks four
// things: the results of save() and loginae, whether the editor closed, the message shown, and the
// stored row. Refused cases also check that the row is unchanged or was not created.
TEST_P(LoginsTest, EditorSave) {
    const std::vector<SaveCase> cases = {
        {"new_login_defaults",
         "ADD",
         "",
         [](core::Session&, LoginEditor& e) {
             // The ID is trimmed and put in upper case, so " new " is stored as "NEW".
             e.setSalesId(" new ");
             e.setSalesname("New User");
         },
         true,
         "",
         "NEW",
         {{"salesname", Value("New User")},
          {"password", Value(Scramble("*NONE*"))},
          {"password_hash", Value("")},
          {"privilege", Value(9)},
          {"active", Value(true)},
          {"supervisor", Value(false)},
          {"debugmode", Value(false)},
          {"logdir", Value(workstationLogs())}}},
        {"blank_id_refused",
         "ADD",
         "",
         [](core::Session&, LoginEditor& e) { e.setSalesId("  "); },
         false,
         "You cannot save a blank Login ID.",
         "",
         {}},
        {"id_in_use_refused",
         "ADD",
         "",
         [](core::Session&, LoginEditor& e) {
             // Upper-casing comes before the duplicate check: "abc" collides with the existing
             // "ABC", whose name must stay as it was.
             e.setSalesId("abc");
             e.setSalesname("Intruder");
         },
         false,
         "You have entered a Login ID that is already in use.",
         "ABC",
         {{"salesname", Value("User ABC")}}},
        {"prefix_of_an_id_accepted",
         "ADD",
         "",
         [](core::Session&, LoginEditor& e) { e.setSalesId("AB"); },
         true,
         "",
         "AB",
         {{"privilege", Value(9)}}},
        {"employee_number_digits_only",
         "ADD",
         "",
         [](core::Session&, LoginEditor& e) {
             e.setSalesId("EMP");
             // Dropping the letters leaves 12345, and 1234 is stored, so the number keeps its
             // first four digits.
             e.setEmployeeno("1a2b345");
         },
         true,
         "",
         "EMP",
         {{"employeeno", Value(1234)}}},
        {"edit_keeps_session_fields",
         "EDIT",
         "ABC",
         [](core::Session&, LoginEditor& e) {
             // Only the edited fields may change. The login is marked as in use at a station, and
             // its loggedin, stationid, logintime and dataset values must survive the save.
             e.setSalesname("Renamed");
             e.setActive(false);
         },
         true,
         "",
         "ABC",
         {{"salesname", Value("Renamed")},
          {"active", Value(false)},
          {"loggedin", Value(true)},
          {"stationid", Value("WS9")},
          {"logintime", Value("08:15:00")},
          {"dataset", Value("data/demodata")},
          {"privilege", Value(5)}}},
        {"edited_id_not_found",
         "EDIT",
         "ABC",
         [](core::Session&, LoginEditor& e) { e.setSalesId("ZZZ"); },
         false,
         " Error!  Login ID: ZZZ was not found in LOGINS table.  Login was not saved. ",
         "ABC",
         {{"salesname", Value("User ABC")}}},
        // An ID typed over with another login's must not overwrite that login.
        {"edited_id_of_another_login_refused",
         "EDIT",
         "ABC",
         [](core::Session&, LoginEditor& e) {
             e.setSalesId("SUP");
             e.setSalesname("Overwritten");
         },
         false,
         "You have entered a Login ID that is already in use.",
         "SUP",
         {{"salesname", Value("User SUP")}, {"supervisor", Value(true)}}},
        {"privilege_above_nine_refused",
         "EDIT",
         "ABC",
         [](core::Session& s, LoginEditor& e) {
             // Above the upper limit of nine. The whole answer is refused, so neither the
             // privilege of 5 nor the supervisor flag of the row changes.
             setSecurity(s, 12);
             e.securitySettings();
         },
         false,
         std::string(kPrivilegeRangeText),
         "ABC",
         {{"privilege", Value(5)}, {"supervisor", Value(false)}}},
        {"privilege_zero_refused",
         "EDIT",
         "ABC",
         [](core::Session& s, LoginEditor& e) {
             // Zero lies below the range; together with the accepted 1 further down this fixes the
             // lower limit.
             setSecurity(s, 0);
             e.securitySettings();
         },
         false,
         std::string(kPrivilegeRangeText),
         "ABC",
         {{"privilege", Value(5)}}},
        {"privilege_in_range_saved",
         "EDIT",
         "ABC",
         [](core::Session& s, LoginEditor& e) {
             // Supervisor rights are accepted here because ABC already has a password, unlike the
             // new login in the next case.
             setSecurity(s, 1);
             e.securitySettings();
         },
         true,
         "",
         "ABC",
         {{"privilege", Value(1)}, {"supervisor", Value(true)}}},
        // A login with supervisor rights is not saved without a password.
        {"supervisor_without_password_refused",
         "ADD",
         "",
         [](core::Session& s, LoginEditor& e) {
             // A new login starts with the "*NONE*" marker as its password, so the supervisor flag
             // blocks the save. The expected empty sales_id is what loginField gives for a missing
             // row, so it proves that nothing was written.
             e.setSalesId("SV1");
             setSecurity(s, 9);
             e.securitySettings();
         },
         false,
         std::string(kSupervisorPasswordText),
         "SV1",
         {{"sales_id", Value(std::string())}}},
        {"sts_login_without_employee_saved_inactive",
         "ADD",
         "",
         [](core::Session& s, LoginEditor& e) {
             // With this flag on, a login needs an employee number to be active. None is entered,
             // so the save succeeds, but with a message and active set to false.
             s.area("datacfg")->replace("stsclient", Value(true));
             e.setSalesId("STS");
         },
         true,
         "You cannot activate an Login without a valid STS Employee No.  This will be saved but "
         "marked inactive.",
         "STS",
         {{"active", Value(false)}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the session of the previous pass, so each case begins with a new one.
        m_sessions.clear();
        {
            // Puts ABC back to a known state, since earlier cases rename it or change its
            // privilege. Without this, the "User ABC" check of the case after the renaming would
            // fail. The braces close the table before the session starts.
            auto logins = store().installation().open(*m_registry.find("logins"), "logins_w");
            (void)logins->setOrder("sales_id");
            ASSERT_TRUE(logins->seek(Value("ABC"), platform::SeekMode::Exact));
            logins->replace({{"salesname", Value("User ABC")},
                             {"active", Value(true)},
                             {"privilege", Value(5)},
                             {"supervisor", Value(false)},
                             {"loggedin", Value(true)},
                             {"stationid", Value("WS9")},
                             {"logintime", Value("08:15:00")},
                             {"dataset", Value("data/demodata")}});
        }
        core::Session& s = start("SUP", true);
        // Needed for "EDIT" only: start has left the session on SUP. "ADD" cases have no row to go
        // to.
        if (!c.editId.empty()) {
            standOn(c.editId);
        }
        bool saved = false;
        // Queued first and run inside loginae below, when the editor is shown. The captured
        // references stay valid because loginae returns within this pass.
        m_rig->screens.expectForm<LoginEditor>([&](LoginEditor& editor) {
            c.edit(s, editor);
            saved = editor.save();
            // A refused save must leave the editor open so that the user can correct the entry.
            EXPECT_EQ(editor.closed(), saved);
        });
        EXPECT_EQ(loginae(s, c.aemode), c.saves);
        EXPECT_EQ(saved, c.saves);
        // Proves that the editor was really shown; otherwise the callback and its checks would
        // have been skipped unnoticed.
        EXPECT_TRUE(m_rig->screens.done());
        // Without an expected message nothing at all may have been shown, which is stricter than
        // comparing the last message.
        if (c.message.empty()) {
            EXPECT_TRUE(m_rig->ui.shown().empty());
        } else {
            EXPECT_EQ(m_rig->ui.lastMessage(), c.message);
        }
        for (const auto& [field, value] : c.expected) {
            const Value stored = loginField(c.checkId, field);
            EXPECT_EQ(stored, value) << field << ": " << stored.display();
        }
        // The flag is stored in the data set and so outlasts the session; it is switched back to
        // keep it from affecting other passes.
        if (c.name == "sts_login_without_employee_saved_inactive") {
            s.area("datacfg")->replace("stsclient", Value(false));
        }
    }
}

// The new row's dataset field takes the folder of the data set open in the session, without being
// entered in the editor.
TEST_P(LoginsTest, NewLoginWritesCurrentDataFolder) {
    core::Session& s = start("SUP", true);
    m_rig->screens.expectForm<LoginEditor>([](LoginEditor& e) {
        e.setSalesId("DS1");
        (void)e.save();
    });
    ASSERT_TRUE(loginae(s, "ADD"));
    EXPECT_EQ(loginField("DS1", "dataset"), Value(folder("maindata")));
}

// Answering No leaves the editor open, and answering Yes closes it. loginae then reports false and
// the typed name does not reach SUP's row, where start left the session.
TEST_P(LoginsTest, CancelAsksAndWritesNothing) {
    core::Session& s = start("SUP", true);
    m_rig->screens.expectForm<LoginEditor>([this](LoginEditor& e) {
        e.setSalesname("Dropped");
        // The answer has to be queued before cancel(), which asks the question at once.
        m_rig->ui.expectYesNo("Cancel Changes?", false);
        e.cancel();
        EXPECT_FALSE(e.closed());
        m_rig->ui.expectYesNo("Cancel Changes?", true);
        e.cancel();
        EXPECT_TRUE(e.closed());
    });
    EXPECT_FALSE(loginae(s, "EDIT"));
    EXPECT_EQ(loginField("SUP", "salesname"), Value("User SUP"));
}

// --- the password, through the password form ----------------------------------------------

struct PasswordCase {
    std::string name;
    std::string typed;  // "" with cancel: the form is cancelled
    bool nextlogin = false;
    bool cancel = false;
    // Empty means that the password is kept as a hash in password_hash; otherwise this is a
    // scrambled marker.
    std::string password;  // logins.password afterwards
    std::string accepts;   // a password the login then accepts
};

// Follows a password from the form through the editor to the row. A normal password leaves only a
// hash, an empty one stores the "*NONE*" marker, a choice put off until next login stores "*NEW*",
// and a cancelled form keeps the old hash.
TEST_P(LoginsTest, PasswordSetThroughPasswordForm) {
    const std::vector<PasswordCase> cases = {
        {"new_password_hashed", "New pw 7", false, false, "", "New pw 7"},
        {"empty_password_is_none", "", false, false, Scramble("*NONE*"), ""},
        {"next_login_marker", "Whatever", true, false, Scramble("*NEW*"), ""},
        {"cancelled_form_keeps_old_password", "", false, true, "", "Old pass"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_sessions.clear();
        {
            // Each pass starts from a hash of "Old pass", so the cancelled case has something to
            // keep whatever the passes before it stored. The minimum cost keeps the hashing quick.
            auto logins = store().installation().open(*m_registry.find("logins"), "logins_w");
            (void)logins->setOrder("sales_id");
            ASSERT_TRUE(logins->seek(Value("ABC"), platform::SeekMode::Exact));
            logins->replace(
                {{"password", Value("")},
                 {"password_hash", Value(core::storedPasswordHash(
                                       "Old pass", platform::PasswordHashCost::minimum()))}});
        }
        core::Session& s = start("SUP", true);
        standOn("ABC");
        // Two forms are queued, as setPassword() opens the password form while the editor is still
        // up; its result is ready on the next line.
        m_rig->screens.expectForm<LoginEditor>([&](LoginEditor& editor) {
            editor.setPassword();
            // A cancelled password form counts as no choice, and the save that follows still
            // succeeds without touching the password.
            EXPECT_EQ(editor.passwordChosen(), !c.cancel);
            EXPECT_TRUE(editor.save());
        });
        m_rig->screens.expectForm<PasswordForm>(
            PasswordForm::kEnterPasswordForm, [&](PasswordForm& form) {
                EXPECT_EQ(form.loginId(), "ABC");
                if (c.cancel) {
                    m_rig->ui.expectYesNo("Cancel Changes?", true);
                    form.cancel();
                    return;
                }
                // Both fields get the same text, as the form wants the password repeated.
                typeInto(form, PasswordFormField::First, c.typed);
                typeInto(form, PasswordFormField::Second, c.typed);
                form.setNextlogin(c.nextlogin);
                EXPECT_TRUE(form.save());
            });
        ASSERT_TRUE(loginae(s, "EDIT"));
        EXPECT_TRUE(m_rig->screens.done());
        // Trailing spaces are cut so that a padded field compares equal to the expected text.
        const std::string password = platform::rtrim(loginField("ABC", "password").text());
        const std::string hash = loginField("ABC", "password_hash").text();
        EXPECT_EQ(password, c.password);
        // Never the reversible form of the password.
        if (!c.typed.empty()) {
            EXPECT_NE(password, Scramble(c.typed));
            EXPECT_EQ(hash.find(c.typed), std::string::npos);
        }
        // Three outcomes: a hash accepts its own password and refuses "wrong", "*NEW*" does not
        // accept even the password typed in the form, and "*NONE*" accepts an empty one.
        if (c.password.empty()) {
            EXPECT_TRUE(core::loginPasswordAccepted(c.accepts, password, hash));
            EXPECT_FALSE(core::loginPasswordAccepted("wrong", password, hash));
        } else if (c.nextlogin) {
            EXPECT_FALSE(core::loginPasswordAccepted(c.typed, password, hash));
        } else {
            EXPECT_TRUE(core::loginPasswordAccepted("", password, hash));
        }
    }
}

// --- delete -------------------------------------------------------------------------------

struct DeleteCase {
    std::string name;
    std::string id;
    // May also name another login after a colon: "demodata:ABC" is an order of ABC in demodata.
    std::string ordersIn;  // the data set holding an order of the login, "" for none
    std::string open;      // the data set the session has open
    bool deletes = true;
    std::string message;
};

// A login may go only when no data set of the installation holds an order of it, whichever one the
// session has open. Orders of other logins do not count, even when the ID begins alike: an order
// of D6X does not keep D6.
TEST_P(LoginsTest, DeleteLogin) {
    const std::vector<DeleteCase> cases = {
        {"no_orders_anywhere", "D1", "", "maindata", true, ""},
        {"orders_in_open_data_set", "D2", "maindata", "maindata", false,
         std::string(kHasOrdersText)},
        // Orders of another data set of the installation keep the login too.
        {"orders_in_other_data_set", "D3", "demodata", "maindata", false,
         std::string(kHasOrdersText)},
        {"orders_in_other_data_set_seen_from_it", "D4", "maindata", "demodata", false,
         std::string(kHasOrdersText)},
        {"orders_of_another_login_only", "D5", "demodata:ABC", "maindata", true, ""},
        {"id_is_compared_whole", "D6", "demodata:D6X", "maindata", true, ""},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_sessions.clear();
        // Each case has its own login, so orders left by earlier passes do not hold up later ones.
        addLogin(c.id, "*NONE*", 3);
        if (!c.ordersIn.empty()) {
            // For "demodata:D6X" the colon is at 8, giving "demodata" and "D6X". Without a colon
            // find() returns npos, so substr takes the whole text as the data set and the order
            // goes to the case's own login.
            const auto colon = c.ordersIn.find(':');
            addOrder(c.ordersIn.substr(0, colon),
                     colon == std::string::npos ? c.id : c.ordersIn.substr(colon + 1));
        }
        core::Session& s = start("SUP", true, c.open);
        LoginsList list(s);
        list.open();
        list.setCurrent(lineOf(list, c.id));
        m_rig->ui.expectYesNo("Delete highlighted Login?", true);
        EXPECT_EQ(list.deleteLogin(), c.deletes);
        EXPECT_EQ(hasLogin(c.id), !c.deletes);
        // The list has to agree with the table: the line is gone exactly when the row is.
        EXPECT_EQ(lineOf(list, c.id) < 0, c.deletes);
        // An allowed delete expects an empty last message, so it must not report anything.
        EXPECT_EQ(m_rig->ui.lastMessage(), c.message);
    }
}

// Answering No leaves the row in the table and makes deleteLogin report false.
TEST_P(LoginsTest, DeleteAnsweredNoKeepsLogin) {
    core::Session& s = start("SUP", true);
    LoginsList list(s);
    list.open();
    list.setCurrent(lineOf(list, "ABD"));
    m_rig->ui.expectYesNo("Delete highlighted Login?", false);
    EXPECT_FALSE(list.deleteLogin());
    EXPECT_TRUE(hasLogin("ABD"));
}

TEST_P(LoginsTest, DeleteMovesToNextLineOrLast) {
    // A supervisor session of ABD, which may delete SUP, the last line.
    core::Session& s = start("ABD", true);
    LoginsList list(s);
    list.open();
    ASSERT_EQ(list.lines().size(), 3u);
    // The lines are ABC, ABD and SUP. Deleting ABC moves the current line to the next one, ABD.
    // Deleting SUP, which has no next line, moves it back to ABD, now the last.
    list.setCurrent(lineOf(list, "ABC"));
    m_rig->ui.expectYesNo("Delete highlighted Login?", true);
    ASSERT_TRUE(list.deleteLogin());
    EXPECT_EQ(list.lines()[list.current()].salesId, "ABD");
    list.setCurrent(lineOf(list, "SUP"));
    m_rig->ui.expectYesNo("Delete highlighted Login?", true);
    ASSERT_TRUE(list.deleteLogin());
    EXPECT_EQ(list.lines()[list.current()].salesId, "ABD");
}

// --- the list -----------------------------------------------------------------------------

TEST_P(LoginsTest, ListLinesInIdOrder) {
    core::Session& s = start("SUP", true);
    LoginsList list(s);
    list.open();
    // The fixture adds SUP first, so this order comes from sorting by ID and not from the order of
    // entry.
    std::vector<std::string> ids;
    for (const LoginLine& line : list.lines()) {
        ids.push_back(line.salesId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ABC", "ABD", "SUP"}));
    // The ID and two spaces take 5 characters. The name is padded to 50, here 8 plus 42 spaces,
    // and two more spaces bring the total to 57. The 0 then stands at the right of ten characters.
    const std::string expected = "ABC  " + std::string("User ABC") + std::string(42, ' ') + "  " +
                                 std::string(9, ' ') + "0  No   Yes";
    EXPECT_EQ(list.lines()[0].text, expected);
}

/// The text of a line from its `column`-th character on.
std::string fromCharacter(const std::string& line, std::size_t column) {
    std::size_t at = 0;
    // In UTF-8 a byte whose top bits are 10 continues a character, so only the other bytes are
    // counted. For "äbc" and column 1, the two bytes of "ä" count once and the loop stops at index
    // 2, giving "bc". In a line with too few characters, at reaches size() and the result is
    // empty.
    for (std::size_t chars = 0; at < line.size(); ++at) {
        if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80 && chars++ == column) {
            break;
        }
    }
    return line.substr(at);
}

// IDs are cut to three characters and names padded by characters, never by bytes, so multi-byte
// text is not split and the columns after it stay in line.
TEST_P(LoginsTest, IdsAndNamesOfAnyScriptAreKeptWholeAndKeepTheColumns) {
    struct Added {
        std::string typedId;
        std::string id;  // as stored
        std::string name;
    };
    // The fourth character is dropped: "äöüx" becomes "äöü", and "a", emoji, "bc" becomes "A",
    // emoji, "B". The literals are broken after \x80 because a hex escape takes in all hex digits
    // that follow, and "b" and "c" are hex digits.
    const std::vector<Added> added = {
        {"\xC3\xA4\xC3\xB6\xC3\xBCx", "\xC3\xA4\xC3\xB6\xC3\xBC", "Zo\xC3\xAB M\xC3\xBCller"},
        {"a\xF0\x9F\x98\x80"
         "bc",
         "A\xF0\x9F\x98\x80"
         "B",
         "\xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x98\x80"},
    };
    for (const Added& a : added) {
        SCOPED_TRACE(a.id);
        m_sessions.clear();
        core::Session& s = start("SUP", true);
        m_rig->screens.expectForm<LoginEditor>([&a](LoginEditor& e) {
            e.setSalesId(a.typedId);
            EXPECT_EQ(e.salesId(), a.id);
            e.setSalesname(a.name);
            EXPECT_TRUE(e.save());
        });
        ASSERT_TRUE(loginae(s, "ADD"));
        EXPECT_TRUE(hasLogin(a.id));
        EXPECT_EQ(loginField(a.id, "salesname"), Value(a.name));
    }
    core::Session& s = start("SUP", true);
    LoginsList list(s);
    list.open();
    // The three logins of the fixture and the two added above.
    ASSERT_EQ(list.lines().size(), 5u);
    // ID (3) and name (50) stand in the first 57 characters of every line.
    const std::string rest = fromCharacter(list.lines()[lineOf(list, "ABC")].text, 57);
    EXPECT_EQ(rest, std::string(9, ' ') + "0  No   Yes");
    // The logins differ only in ID and name as far as these columns go, so the text from character
    // 57 on must match ABC's exactly. That text is plain ASCII, so its size() is also its
    // character count.
    for (const LoginLine& line : list.lines()) {
        EXPECT_EQ(fromCharacter(line.text, 57), rest) << line.text;
        EXPECT_EQ(platform::charCount(line.text), 57 + rest.size()) << line.text;
    }
}

// Without supervisor rights a user can open only the own row, and even there the security settings
// are disabled. Choosing SUP gives one timed notice and no form.
TEST_P(LoginsTest, NonSupervisorOpensOnlyOwnLogin) {
    core::Session& s = start("ABC", false);
    LoginsList list(s);
    list.open();
    EXPECT_FALSE(list.addEnabled());
    EXPECT_FALSE(list.deleteEnabled());
    list.choose(lineOf(list, "SUP"));
    const std::vector<ShownEntry> notice = {{ShownKind::TimedNotice, std::string(kNoRightsText)}};
    EXPECT_EQ(m_rig->ui.shown(), notice);
    EXPECT_TRUE(m_rig->screens.shown.empty());
    // The commands refuse as the greyed buttons do.
    list.add();
    EXPECT_FALSE(list.deleteLogin());
    EXPECT_TRUE(m_rig->screens.shown.empty());
    // Queued only now, after the checks that the refused commands showed no form.
    m_rig->screens.expectForm<LoginEditor>([](LoginEditor& e) {
        EXPECT_FALSE(e.securityEnabled());
        EXPECT_EQ(e.salesId(), "ABC");
    });
    list.choose(lineOf(list, "ABC"));
    EXPECT_TRUE(m_rig->screens.done());
}

// Two rules meet here: the list is not left by its exit button while there are no logins, and the
// session ends if the user's own login is missing afterwards.
TEST_P(LoginsTest, ExitNeedsOneLoginAndOwnLogin) {
    core::Session& s = start("SUP", true);
    m_rig->screens.expectForm<LoginsList>([this, &s](LoginsList& list) {
        // Removes the other two logins, so SUP is the last one left.
        for (const char* id : {"ABC", "ABD"}) {
            list.setCurrent(lineOf(list, id));
            m_rig->ui.expectYesNo("Delete highlighted Login?", true);
            EXPECT_TRUE(list.deleteLogin());
        }
        // The login in use is refused before the question.
        list.setCurrent(lineOf(list, "SUP"));
        EXPECT_FALSE(list.deleteLogin());
        EXPECT_EQ(m_rig->ui.lastMessage(), std::string(kLoginInUseText));
        EXPECT_TRUE(hasLogin("SUP"));
        // Another workstation deletes it.
        {
            // Deletes through a separate opening, since the list itself refuses to delete the
            // login in use.
            auto logins = store().installation().open(*m_registry.find("logins"), "logins_w");
            (void)logins->setOrder("sales_id");
            ASSERT_TRUE(logins->seek(Value("SUP"), platform::SeekMode::Exact));
            logins->deleteRecord();
        }
        // Brings the list up to date with the deletion, leaving it empty; that is what makes
        // exitButton() refuse.
        list.refreshLines();
        list.exitButton();
        EXPECT_FALSE(list.closed());
        EXPECT_EQ(m_rig->ui.lastMessage(),
                  "If you wish to use logins, you must have at least one login ID.");
        // Unlike the button, this way out is open with an empty list, so control goes back to
        // logins().
        list.fileExit();
        // Off the row it stood on, the session reads the table afresh and misses its login.
        s.area("logins")->goTop();
    });
    // Back from the list, logins() looks for the user's row, shows the message checked below and
    // ends the session by throwing.
    EXPECT_THROW(logins(s), core::SessionEnd);
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message).back(),
              "Error!  Your login ID: SUP was not found in logins table.  Exiting Dravik. ");
}

// The list works on the session's own "logins" area, so its current row has to be put back on the
// user once the list closes.
TEST_P(LoginsTest, ClosingPutsLoginsBackOnUserRow) {
    core::Session& s = start("SUP", true);
    m_rig->screens.expectForm<LoginsList>([](LoginsList& list) { list.exitButton(); });
    logins(s);
    EXPECT_EQ(s.area("logins")->get("sales_id"), Value("SUP"));
}

// A trailing slash is cut from an existing folder. For a missing folder the default is offered: No
// refuses to leave and keeps the focus on the field, Yes puts in the workstation's log folder.
TEST_P(LoginsTest, LogdirChecks) {
    core::Session& s = start("SUP", true);
    const std::string existing = store().config().home.string();
    m_rig->screens.expectForm<LoginEditor>([&](LoginEditor& e) {
        e.setLogdir(existing + "/");
        EXPECT_TRUE(e.leaveLogdir());
        EXPECT_EQ(e.logdir(), existing);
        e.setLogdir(existing + "/no_such_folder");
        m_rig->ui.expectYesNo("Set it to the default?", false);
        EXPECT_FALSE(e.leaveLogdir());
        EXPECT_EQ(e.focus(), LoginEditorField::Logdir);
        m_rig->ui.expectYesNo("Set it to the default?", true);
        EXPECT_TRUE(e.leaveLogdir());
        EXPECT_EQ(e.logdir(), workstationLogs());
    });
    (void)loginae(s, "EDIT");
    // Shows that both questions were really asked. The result of loginae does not matter, as the
    // callback never saves.
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// Runs the tests above once for each engine parameter the macro supplies.
QUORVANE_INSTANTIATE_ENGINES(LoginsTest);

}  // namespace
}  // namespace quorvane::shell
