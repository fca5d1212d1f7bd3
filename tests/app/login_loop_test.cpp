#include "app/login_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/crypto/password_hash.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/login_screen.h"
#include "shell/password_forms.h"
#include "shell/typed_keys.h"
#include "support/installation_fixture.h"

namespace quorvane::core {
namespace {

using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;
using app::loginLoop;
using app::upgradeStoredPassword;

constexpr const char* kLoggedInText =
    "The login ID you entered is shown as already logged in. Either someone is using this "
    "ID already, or the system was not exited properly the last time this login ID was "
    "used. ";
constexpr const char* kTakeOverText =
    "You can continue to log in using this ID, but if someone is logged in using this ID "
    "they will be forced to log out.   Continue?";
constexpr const char* kForcedDownText =
    " Sorry, but Quorvane is down for maintenance. Sorry for the inconvenience ";

/// How one showing of the login screen is left.
enum class Leave { Go, Cancel, F9 };

/// One showing of the login screen: what the user types and how the screen is left.
struct Attempt {
    std::string id;
    std::string password;
    Leave leave = Leave::Go;
    /// The new password chosen in the forced new-password form the ID opens.
    std::optional<std::string> newPassword;
    /// The answer to the take-over question this attempt gets.
    std::optional<bool> takeOver;
};

struct LoginCase {
    std::string name;
    std::vector<Attempt> attempts;
    std::vector<ShownEntry> shown;  // every message, question and notice, in order
    std::string acceptedId;         // empty: the session ends instead
    bool compact = false;
    bool forceout = false;
    std::string loggedInBefore;  // a login already shown as logged in
};

using shell::typeInto;

/// Drives the login screen the way a user does: the ID field, then the password field key
/// by key, then the way out.
void runAttempt(shell::LoginScreen& screen, const Attempt& attempt) {
    screen.enterIdField();
    screen.setLastid(attempt.id);
    screen.leaveIdField();
    if (screen.closed()) {
        return;
    }
    screen.enterPasswordField();
    typeInto(screen, attempt.password);
    screen.leavePasswordField();
    switch (attempt.leave) {
        case Leave::Go:
            screen.go();
            break;
        case Leave::Cancel:
            screen.cancel();
            break;
        case Leave::F9:
            EXPECT_TRUE(screen.pressKey("F9"));
            break;
    }
}

const ShownEntry kInvalidPassword{ShownKind::Message, "You have entered an invalid password."};

std::vector<LoginCase> loginCases() {
    return {
        {.name = "right_password", .attempts = {{"ABC", "Secret9"}}, .acceptedId = "ABC"},
        {.name = "wrong_password_then_right",
         .attempts = {{"ABC", "Secret8"}, {"ABC", "Secret9"}},
         .shown = {kInvalidPassword},
         .acceptedId = "ABC"},
        {.name = "no_password_login_with_empty_password",
         .attempts = {{"NON", ""}},
         .acceptedId = "NON"},
        {.name = "no_password_login_refuses_a_password",
         .attempts = {{"NON", "x"}, {"NON", ""}},
         .shown = {kInvalidPassword},
         .acceptedId = "NON"},
        {.name = "password_login_refuses_an_empty_password",
         .attempts = {{"ABC", ""}, {"ABC", "Secret9"}},
         .shown = {kInvalidPassword},
         .acceptedId = "ABC"},
        {.name = "new_password_chosen_then_accepted",
         .attempts = {{.id = "NEW", .newPassword = "Fresh 1"}},
         .acceptedId = "NEW"},
        {.name = "new_empty_password_accepted_without_password",
         .attempts = {{.id = "NEW", .newPassword = ""}},
         .acceptedId = "NEW"},
        {.name = "inactive_login",
         .attempts = {{"OFF", "Away1"}, {"ABC", "Secret9"}},
         .shown = {{ShownKind::Message, "You have entered an inactive ID"}},
         .acceptedId = "ABC"},
        {.name = "unknown_id",
         .attempts = {{"ZZZ", "Secret9"}, {"ABC", "Secret9"}},
         .shown = {{ShownKind::Message, "Invalid ID!"}},
         .acceptedId = "ABC"},
        {.name = "beginning_of_an_id_is_not_the_id",
         .attempts = {{"AB", "Secret9"}, {"ABC", "Secret9"}},
         .shown = {{ShownKind::Message, "Invalid ID!"}},
         .acceptedId = "ABC"},
        {.name = "lower_case_id", .attempts = {{"abc", "Secret9"}}, .acceptedId = "ABC"},
        {.name = "password_in_another_case", .attempts = {{"ABC", "sECRET9"}}, .acceptedId = "ABC"},
        {.name = "logged_in_elsewhere_taken_over",
         .attempts = {{.id = "ABC", .password = "Secret9", .takeOver = true}},
         .shown = {{ShownKind::Message, kLoggedInText}, {ShownKind::YesNo, kTakeOverText}},
         .acceptedId = "ABC",
         .loggedInBefore = "ABC"},
        {.name = "logged_in_elsewhere_not_taken_over",
         .attempts = {{.id = "ABC", .password = "Secret9", .takeOver = false}, {.id = "NON"}},
         .shown = {{ShownKind::Message, kLoggedInText}, {ShownKind::YesNo, kTakeOverText}},
         .acceptedId = "NON",
         .loggedInBefore = "ABC"},
        {.name = "compact_edition_asks_nothing",
         .attempts = {{"ABC", "Secret9"}},
         .acceptedId = "ABC",
         .compact = true,
         .loggedInBefore = "ABC"},
        {.name = "forced_down_ends_the_session",
         .attempts = {{"ABC", "Secret9"}},
         .shown = {{ShownKind::TimedNotice, kForcedDownText}},
         .forceout = true},
        {.name = "forced_down_lets_the_support_login_in",
         .attempts = {{"QX", "help1"}},
         .acceptedId = "QX",
         .forceout = true},
        {.name = "support_login_by_f9",
         .attempts = {{.id = "", .password = "HELP1", .leave = Leave::F9}},
         .acceptedId = "QX"},
        {.name = "empty_id_repeats_silently",
         .attempts = {{"", "Secret9"}, {"ABC", "Secret9"}},
         .acceptedId = "ABC"},
        {.name = "quit",
         .attempts = {{.id = "ABC", .password = "Secret9", .leave = Leave::Cancel}}},
    };
}

class LoginLoopTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, 0);
        addLogin("ABC", "Secret9", 5, true);
        addLogin("NON", "*NONE*", 3);
        addLogin("NEW", "*NEW*", 4);
        addLogin("OFF", "Away1", 2, false, false);
        addLogin("QX", "help1", 9);
    }

    /// A session with the tables the login needs open, as start-up leaves them.
    SessionRig& loginSession(bool develmode = false) {
        SessionRig& rig = newSession();
        Session& session = *rig.session;
        OPENTABLE(session, "cfg");
        OPENTABLE(session, "switches");
        OPENTABLE(session, "logins", {}, {}, "sales_id");
        OPENTABLE(session, "local_cfg", "c:\\dravo");
        platform::Table& local = *session.area("local_cfg");
        local.goTop();
        if (local.eof()) {
            (void)local.appendBlank();
        }
        local.replace({{"workstn_ds", Value("WS-7")}, {"develmode", Value(develmode)}});
        session.hooks.closeApp = [this](Session&) { ++m_closeAppRuns; };
        return rig;
    }

    /// Queues the screens and questions of the attempts and runs the loop; true when it
    /// returned, false when the session ended.
    bool runLoop(SessionRig& rig, const std::vector<Attempt>& attempts) {
        for (const Attempt& attempt : attempts) {
            rig.screens.expectForm<shell::LoginScreen>(
                [attempt](shell::LoginScreen& screen) { runAttempt(screen, attempt); });
            if (attempt.newPassword) {
                const std::string chosen = *attempt.newPassword;
                rig.screens.expectForm<shell::PasswordForm>(
                    shell::PasswordForm::kNewPasswordForm, [chosen](shell::PasswordForm& form) {
                        for (auto field :
                             {shell::PasswordFormField::First, shell::PasswordFormField::Second}) {
                            typeInto(form, field, chosen);
                        }
                        EXPECT_TRUE(form.save());
                    });
            }
            if (attempt.takeOver) {
                rig.ui.expectYesNo("Continue?", *attempt.takeOver);
            }
        }
        try {
            loginLoop(*rig.session);
            return true;
        } catch (const SessionEnd& end) {
            EXPECT_TRUE(end.orderly());
            return false;
        }
    }

    void setLoginField(const std::string& id, const std::string& field, const Value& value) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        (void)logins->setOrder("sales_id");
        ASSERT_TRUE(logins->seek(Value(id), platform::SeekMode::Exact)) << id;
        logins->replace(field, value);
    }

    /// One row of the login table on a fresh state of the installation.
    void runCase(const LoginCase& c) {
        resetState();
        setInstallationRow("switches", {{"exp_sd_pro", Value(c.compact ? "E" : "")}});
        setInstallationRow("cfg", {{"forceout", Value(c.forceout)}});
        if (!c.loggedInBefore.empty()) {
            setLoginField(c.loggedInBefore, "loggedin", Value(true));
            setLoginField(c.loggedInBefore, "logintime", Value("08:00:00"));
        }
        SessionRig& rig = loginSession();
        const bool returned = runLoop(rig, c.attempts);

        EXPECT_EQ(rig.ui.shown(), c.shown);
        EXPECT_TRUE(rig.screens.done());
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        Session& session = *rig.session;
        if (c.acceptedId.empty()) {
            EXPECT_FALSE(returned);
            EXPECT_EQ(m_closeAppRuns, 1);
            if (c.forceout) {
                EXPECT_EQ(loginField("ABC", "loggedin"), Value(false));
            } else {
                EXPECT_EQ(session.login.lastid, "--QUIT--");
            }
            return;
        }
        ASSERT_TRUE(returned);
        EXPECT_EQ(m_closeAppRuns, 0);
        EXPECT_EQ(session.login.lastid, c.acceptedId);
        EXPECT_EQ(session.login.sessionlogintime, "14:07:09");
        EXPECT_EQ(session.login.gc_sales_person_name, "User " + c.acceptedId);
        EXPECT_EQ(session.login.privlevel, loginField(c.acceptedId, "privilege").integer());
        EXPECT_EQ(session.login.g_is_supervisor, loginField(c.acceptedId, "supervisor").logical());
        EXPECT_EQ(loginField(c.acceptedId, "loggedin"), Value(true));
        EXPECT_EQ(platform::rtrim(loginField(c.acceptedId, "logintime").text()), "14:07:09");
        EXPECT_EQ(platform::rtrim(loginField(c.acceptedId, "stationid").text()), "WS-7");
        // The table stands on the user's row, without an order.
        platform::Table& logins = *session.area("logins");
        EXPECT_EQ(platform::rtrim(logins.get("sales_id").text()), c.acceptedId);
        EXPECT_EQ(logins.order(), "");
        if (c.loggedInBefore == "ABC" && c.acceptedId != "ABC") {
            EXPECT_EQ(platform::rtrim(loginField("ABC", "logintime").text()), "08:00:00");
        }
        if (const auto& chosen = c.attempts.back().newPassword) {
            const std::string stored = platform::rtrim(loginField("NEW", "password").text());
            const std::string hash = platform::rtrim(loginField("NEW", "password_hash").text());
            EXPECT_EQ(stored, chosen->empty() ? Scramble(kNoPasswordMarker) : "");
            EXPECT_EQ(hash.empty(), chosen->empty());
            if (!chosen->empty()) {
                EXPECT_TRUE(passwordMatches(*chosen, hash));
            }
        }
    }

    /// Every login back to not logged in, the forced new password back to its marker.
    void resetState() {
        m_closeAppRuns = 0;
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            logins->replace(
                {{"loggedin", Value(false)}, {"logintime", Value("")}, {"stationid", Value("")}});
        }
        setLoginField("NEW", "password", Value(Scramble(kNewPasswordMarker)));
        setLoginField("NEW", "password_hash", Value(""));
    }

    int m_closeAppRuns = 0;
};

TEST_P(LoginLoopTest, LoginCases) {
    for (const LoginCase& c : loginCases()) {
        SCOPED_TRACE(c.name);
        runCase(c);
    }
}

TEST_P(LoginLoopTest, ClientCodeWithoutSwitchesRowBecomesZero) {
    SessionRig& rig = loginSession();
    rig.session->startup.versioncode = 77;
    EXPECT_TRUE(runLoop(rig, {{"ABC", "Secret9"}}));
    EXPECT_EQ(rig.session->startup.versioncode, 0);
}

TEST_P(LoginLoopTest, OldReversiblePasswordIsAcceptedOnceThenKeptAsHash) {
    setLoginField("NON", "password", Value(Scramble("Old Pw1")));
    SessionRig& first = loginSession();
    EXPECT_TRUE(runLoop(first, {{"NON", "old pw2"}, {"NON", "OLD PW1"}}));
    EXPECT_EQ(first.ui.shown(), std::vector<ShownEntry>{kInvalidPassword});

    EXPECT_EQ(platform::rtrim(loginField("NON", "password").text()), "");
    const std::string hash = platform::rtrim(loginField("NON", "password_hash").text());
    EXPECT_TRUE(passwordMatches("Old Pw1", hash));
    EXPECT_FALSE(platform::needsRehash(hash));

    setLoginField("NON", "loggedin", Value(false));
    SessionRig& second = loginSession();
    EXPECT_TRUE(runLoop(second, {{"NON", ""}, {"NON", "old pw1"}}));
    EXPECT_EQ(second.ui.shown(), std::vector<ShownEntry>{kInvalidPassword});
}

TEST_P(LoginLoopTest, DamagedOldPasswordAcceptsNothing) {
    setLoginField("NON", "password", Value("garbage"));
    SessionRig& rig = loginSession();
    EXPECT_FALSE(runLoop(rig, {{"NON", ""}, {.id = "NON", .leave = Leave::Cancel}}));
    EXPECT_EQ(rig.ui.shown(), std::vector<ShownEntry>{kInvalidPassword});
    EXPECT_EQ(platform::rtrim(loginField("NON", "password").text()), "garbage");
}

TEST_P(LoginLoopTest, HashOfAnotherCostIsMadeAgainAtLogin) {
    const std::string before = platform::rtrim(loginField("ABC", "password_hash").text());
    ASSERT_TRUE(platform::needsRehash(before));
    SessionRig& rig = loginSession();
    EXPECT_TRUE(runLoop(rig, {{"ABC", "Secret9"}}));
    const std::string after = platform::rtrim(loginField("ABC", "password_hash").text());
    EXPECT_NE(after, before);
    EXPECT_FALSE(platform::needsRehash(after));
    EXPECT_TRUE(passwordMatches("Secret9", after));
}

/// IDs no screen would hand back are refused as unknown, without reaching the engine.
TEST_P(LoginLoopTest, OddIdsAreUnknown) {
    const std::vector<std::string> ids = {"ABCDEFGHIJKL",
                                          std::string(5000, 'A'),
                                          "\xC3\x84"
                                          "BC"
                                          "\xC3\x96",
                                          "AB\xFF",
                                          "' OR 1=1 --",
                                          "A%",
                                          "_BC"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id.substr(0, 20));
        SessionRig& rig = loginSession();
        rig.screens.expectForm<shell::LoginScreen>([&rig, id](shell::LoginScreen& screen) {
            rig.session->login.lastid = id;
            screen.close();
        });
        EXPECT_FALSE(runLoop(rig, {{.id = "", .leave = Leave::Cancel}}));
        const std::vector<ShownEntry> expected = {{ShownKind::Message, "Invalid ID!"}};
        EXPECT_EQ(rig.ui.shown(), expected);
    }
}

TEST_P(LoginLoopTest, PasswordOfControlCharactersIsRefusedCleanly) {
    SessionRig& rig = loginSession();
    rig.screens.expectForm<shell::LoginScreen>([](shell::LoginScreen& screen) {
        screen.setLastid("ABC");
        for (int i = 0; i < 32; ++i) {
            screen.Pswd1Disp(static_cast<char>(i));
        }
        screen.go();
    });
    EXPECT_FALSE(runLoop(rig, {{.id = "", .leave = Leave::Cancel}}));
    EXPECT_EQ(rig.ui.shown(), std::vector<ShownEntry>{kInvalidPassword});
}

struct DebugModeCase {
    std::string name;
    std::string id;
    std::string password;
    bool develmode = false;
    bool keeps = false;
};

class LoginDebugModeTest : public LoginLoopTest {};

TEST_P(LoginDebugModeTest, DebugModeOfOrdinaryLoginsIsClearedOffDeveloperWorkstations) {
    const std::vector<DebugModeCase> cases = {
        {"ordinary_login", "ABC", "Secret9", false, false},
        {"ordinary_login_on_developer_workstation", "ABC", "Secret9", true, true},
        {"support_login", "QX", "help1", false, true},
    };
    for (const DebugModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        setLoginField(c.id, "debugmode", Value(true));
        setLoginField(c.id, "loggedin", Value(false));
        SessionRig& rig = loginSession(c.develmode);
        rig.session->login.debugmode = true;
        EXPECT_TRUE(runLoop(rig, {{c.id, c.password}}));
        EXPECT_EQ(rig.session->login.debugmode, c.keeps);
        EXPECT_EQ(loginField(c.id, "debugmode"), Value(c.keeps));
    }
}

QUORVANE_INSTANTIATE_ENGINES(LoginLoopTest);
QUORVANE_INSTANTIATE_ENGINES(LoginDebugModeTest);

}  // namespace
}  // namespace quorvane::core
