/*
 * Runs the login screen and the reset of the logged-in flags. openscrn binds the screen to two
 * strings of the login loop, opens it, shows it and releases its keys; what the user enters lands
 * in those strings at once. Password keys arrive through the session's key bindings and are
 * encoded one by one, while a separate string holds the stars to show. The password itself is not
 * checked here: the caller reads both strings once the screen has closed. resetlog can run from
 * the screen before anyone has logged in, and then shows SupervisorCheck first.
 */
#include "shell/login_screen.h"

#include <algorithm>
#include <vector>

#include "shell/password_forms.h"
#include "config/settings.h"
#include "core/passwords.h"
#include "core/user_login.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shell {
namespace {

constexpr std::string_view kSupervisorRefusedText =
    "Only a supervisor's login ID and password can reset the logins. Nothing was reset.";
// Ends in a colon because resetlog appends the IDs of the locked rows.
constexpr std::string_view kResetRefusedText =
    "The login status could not be reset for these logins, because another workstation is "
    "changing them: ";

/// The character a password key stands for when the key press did not say which it typed
/// or said a character of another key.
char keyCharacter(char key, char typed) {
    // Comparing in upper case keeps the letter case: key 'A' with typed 'a' gives 'a', while key
    // 'A' with no typed character gives 'A'.
    if (typed != '\0' && platform::upper(std::string(1, typed)) == std::string(1, key)) {
        return typed;
    }
    return key;
}

}  // namespace

LoginScreen::LoginScreen(core::Session& session, std::string& lastid, std::string& lastpswd)
    : m_session(session), m_lastid(lastid), m_lastpswd(lastpswd) {}

// Releases the keys even when show() throws, since the bindings capture this object and must not
// outlive it. After a normal run this is the second release.
LoginScreen::~LoginScreen() {
    release();
}

void LoginScreen::open() {
    (void)m_session.keys.bind("F12", [this] { core::NoPswdOnKey(m_session); });
    m_lastpswd.clear();
    m_pswdfld1.clear();
    (void)m_session.keys.bind("F9", [this] { LoginWithQX(); });
    // The ID left over from an earlier attempt is brought to the same form as a typed one: "abcd"
    // becomes "ABC".
    m_lastid = platform::cutToWidth(platform::upper(m_lastid), kLoginIdWidth);
    m_focus = LoginField::Id;
}

void LoginScreen::release() {
    m_session.keys.unbind("F9");
    m_session.keys.unbind("F12");
    core::NoPswdOnKey(m_session);
}

bool LoginScreen::showsTitleBar() const {
    return !config::rowLogical(m_session, "cfg", "notitles");
}

std::string LoginScreen::editionName() const {
    const std::string edition =
        platform::upper(config::rowText(m_session, "switches", "exp_sd_pro"));
    // The text is upper-cased first, so "p" and "P" both match; an empty or unknown text falls
    // through to the standard name.
    if (edition == "P") {
        return "Professional Edition";
    }
    if (edition == "T") {
        return "Team Edition";
    }
    return "Standard Edition";
}

void LoginScreen::setLastid(std::string_view typed) {
    m_lastid = platform::cutToWidth(platform::upper(typed), kLoginIdWidth);
}

void LoginScreen::leaveIdField() {
    m_focus = LoginField::None;
    const std::string id = platform::alltrim(m_lastid);
    platform::Table* logins = m_session.area("logins");
    // An unknown ID gets no message here; the user simply goes on to the password.
    if (logins == nullptr || !core::seekLoginId(*logins, id)) {
        return;
    }
    // The marker is stored encoded, so it is encoded here too before the comparison.
    if (platform::rtrim(logins->get("password").display()) !=
        core::Scramble(core::kNewPasswordMarker)) {
        return;
    }
    // Anything keyed so far belongs to the old password and must not mix with the one the form
    // hands back through m_lastpswd.
    m_lastpswd.clear();
    m_pswdfld1.clear();
    const bool stored = pswdnew(m_session, m_lastpswd, id);
    // Runs whether or not a password was stored, because without a stored one the screen stays
    // open with no password field in focus.
    core::NoPswdOnKey(m_session);
    if (stored) {
        // The new password is what the login loop checks: the screen has nothing more to
        // ask, also when the new password is empty.
        m_lastid = id;
        close();
    }
}

void LoginScreen::enterPasswordField() {
    m_focus = LoginField::Password;
    bindPasswordKeys();
}

void LoginScreen::leavePasswordField() {
    m_focus = LoginField::None;
    core::NoPswdOnKey(m_session);
}

bool LoginScreen::pressKey(std::string_view key, char typed) {
    // The bound handlers take no arguments, so the typed character reaches them through this
    // member. It is set for the length of one trigger and then emptied, or a later key would pick
    // up an old letter case.
    m_typed = typed;
    const bool taken = m_session.keys.trigger(key);
    m_typed = '\0';
    return taken;
}

// Binds 26 letters, 10 digits and 3 editing keys. Each handler captures its own key by value but
// reads m_typed only when it runs, which is how one binding serves both letter cases.
void LoginScreen::bindPasswordKeys() {
    std::vector<char> keys;
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.push_back(c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.push_back(c);
    }
    for (char key : keys) {
        (void)m_session.keys.bind(std::string(1, key),
                                  [this, key] { Pswd1Disp(keyCharacter(key, m_typed)); });
    }
    (void)m_session.keys.bind("SPACE", [this] { Pswd1Disp(' '); });
    (void)m_session.keys.bind("BACKSPACE", [this] { Pswd1Bksp(); });
    (void)m_session.keys.bind("DEL", [this] { Pswd1Del(); });
}

void LoginScreen::Pswd1Disp(char typed) {
    // The stored field holds the encoding of at most 15 characters.
    if (m_pswdfld1.size() >= kPasswordFieldWidth) {
        return;
    }
    m_lastpswd += core::Scramble(std::string_view(&typed, 1));
    m_pswdfld1 += '*';
}

void LoginScreen::Pswd1Bksp() {
    // One keyed character takes up three encoded ones, so five keys make 15 and a backspace leaves
    // 12. The min() keeps an empty password from running below zero. The star below must go in the
    // same step to keep both strings matched.
    m_lastpswd.erase(m_lastpswd.size() - std::min<std::size_t>(3, m_lastpswd.size()));
    if (!m_pswdfld1.empty()) {
        m_pswdfld1.pop_back();
    }
}

void LoginScreen::Pswd1Del() {
    m_lastpswd.clear();
    m_pswdfld1.clear();
}

void LoginScreen::LoginWithQX() {
    m_lastid = "QX";
    close();
}

void LoginScreen::go() {
    m_lastid = platform::alltrim(m_lastid);
    close();
}

void LoginScreen::cancel() {
    // A developer workstation would be left in the development environment; there is none,
    // so it ends the program the way every other workstation does.
    fileExit();
}

void LoginScreen::fileExit() {
    m_lastid = std::string(core::kQuitLoginId);
    close();
}

void LoginScreen::resetLogins() {
    (void)resetlog(m_session);
}

void LoginScreen::helpContents() {
    (void)m_session.modules.run(m_session, "manual");
}

void LoginScreen::helpAbout() {
    (void)m_session.modules.run(m_session, "about");
}

void SupervisorCheck::setLoginId(std::string_view typed) {
    m_loginId = platform::cutToWidth(platform::upper(typed), kLoginIdWidth);
}

void SupervisorCheck::setPassword(std::string_view typed) {
    m_password = std::string(typed);
}

void SupervisorCheck::ok() {
    const std::string id = platform::alltrim(m_loginId);
    bool authorised = false;
    platform::Table* logins = m_session.area("logins");
    if (logins != nullptr) {
        // Puts the table back on its row after the seek below.
        platform::KeptPlace keep(*logins);
        if (core::seekLoginId(*logins, id)) {
            const platform::Record& row = logins->record();
            // isLogical() is asked before logical() so that a field holding no logical value
            // counts as a refusal.
            authorised = row.get("active").isLogical() && row.get("active").logical() &&
                         row.get("supervisor").isLogical() && row.get("supervisor").logical() &&
                         core::checkLoginPassword(row, m_password) != core::PasswordCheck::Refused;
        }
    }
    // Emptied before the message is shown, so the password is not held while the user reads it.
    m_password.clear();
    m_granted = authorised;
    if (!authorised) {
        m_session.ui().message(std::string(kSupervisorRefusedText));
    }
    close();
}

void SupervisorCheck::cancel() {
    m_password.clear();
    m_granted = false;
    close();
}

void openscrn(core::Session& session, std::string& lastid, std::string& lastpswd) {
    LoginScreen screen(session, lastid, lastpswd);
    screen.open();
    session.screens().show(screen);
    screen.release();
    // Not every way out of the screen trims the ID, so it is done once more for the login loop.
    lastid = platform::alltrim(lastid);
}

int resetlog(core::Session& session) {
    platform::Table* logins = session.area("logins");
    if (logins == nullptr) {
        return -1;
    }
    // The scan below moves through the whole table; the caller finds it on the row where it stood.
    platform::KeptPlace keep(*logins);
    // Before anyone has logged in, nothing says who asks: the reset would let anyone take
    // over every login that is in use, so it needs a supervisor's word.
    if (!session.login.g_is_supervisor) {
        SupervisorCheck check(session);
        session.screens().show(check);
        if (!check.granted()) {
            return -1;
        }
    }
    std::vector<std::string> refused;
    for (logins->goTop(); !logins->eof(); logins->skip()) {
        // Reads the row the `logins` area stands on, so it depends on the loop's position.
        if (!config::rowLogical(session, "logins", "loggedin")) {
            continue;
        }
        // A locked row does not stop the scan. With three logged-in rows and one locked, two are
        // cleared, the message names the third and the result is -1.
        if (!platform::unlessRecordLocked(
                [&] { logins->replace("loggedin", platform::Value(false)); })) {
            refused.push_back(platform::rtrim(logins->get("sales_id").display()));
        }
    }
    if (!refused.empty()) {
        std::string ids;
        for (const std::string& id : refused) {
            ids += (ids.empty() ? "" : ", ") + id;
        }
        session.ui().message(std::string(kResetRefusedText) + ids);
        return -1;
    }
    session.ui().message(std::string(kLoginsResetText));
    return 0;
}

}  // namespace quorvane::shell
