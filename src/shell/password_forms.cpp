/*
 * Takes a password typed twice and turns it into what the `logins` table stores. A launcher opens
 * the form, shows it and releases it; in between, key bindings feed characters into two plain
 * entries, each with a masked echo that grows and shrinks with it. save() checks the entries and
 * either leaves a PasswordChoice for the editor or writes the row itself, and the launcher reads
 * the result once the wait is over. The session's key bindings are shared with the screen below,
 * so open() and release() must pair up.
 */
#include "shell/password_forms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "shell/login_screen.h"
#include "core/passwords.h"
#include "core/user_login.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shell {
namespace {

constexpr std::string_view kCancelQuestion = "Cancel Changes?";
constexpr std::string_view kRowInUseText =
    "The new password could not be stored because another workstation is changing this "
    "login. Please try again.";

// Bindings carry upper-case names, so the typed character supplies the case: key 'A' with 'a'
// typed gives 'a'. Without a typed character, or with one that does not belong to the key, the
// key's own 'A' is taken.
char keyCharacter(char key, char typed) {
    if (typed != '\0' && platform::upper(std::string(1, typed)) == std::string(1, key)) {
        return typed;
    }
    return key;
}

void append(std::string& entry, std::string& echo, char typed) {
    // The stored field holds the encoding of at most 15 characters.
    if (entry.size() >= kPasswordFieldWidth) {
        return;
    }
    entry += typed;
    echo += '*';
}

void backspace(std::string& entry, std::string& echo) {
    // Both strings are tested because pop_back on an empty string is undefined.
    if (!entry.empty()) {
        entry.pop_back();
    }
    if (!echo.empty()) {
        echo.pop_back();
    }
}

/// Overwrites a plain-text entry before it is let go.
void wipe(std::string& text) {
    // clear() alone only resets the length and would leave the characters in the buffer, so they
    // are overwritten first.
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

PasswordForm::PasswordForm(core::Session& session, PasswordFormKind kind, std::string loginId,
                           bool supervisor)
    : m_session(session), m_kind(kind), m_loginId(std::move(loginId)), m_supervisor(supervisor) {}

// The bindings capture `this`, so they must go before the object does. After a launcher's own
// release() the call here does nothing.
PasswordForm::~PasswordForm() {
    release();
    clearEntries();
}

std::string_view PasswordForm::formName() const {
    return m_kind == PasswordFormKind::Enter ? kEnterPasswordForm : kNewPasswordForm;
}

std::string_view PasswordForm::title() const {
    return m_kind == PasswordFormKind::Enter ? "Enter Password" : "You Must Enter A New Password";
}

void PasswordForm::open() {
    // A second call must not push again, since release() pops only once.
    if (m_opened) {
        return;
    }
    // The form opens over a screen with bindings of its own (the login screen's F9 and
    // F12); they are set aside for the form's time and come back as they were.
    m_session.keys.push();
    m_opened = true;
    (void)m_session.keys.bind("F12", [this] { core::NoPswdOnKey(m_session); });
    clearEntries();
    m_nextlogin = false;
}

void PasswordForm::release() {
    if (!m_opened) {
        return;
    }
    m_opened = false;
    (void)m_session.keys.pop();
}

void PasswordForm::enterField(PasswordFormField field) {
    m_focus = field;
    // None only records the focus; unbinding the password keys is the work of leaveField.
    if (field != PasswordFormField::None) {
        bindKeys(field);
    }
}

void PasswordForm::leaveField() {
    m_focus = PasswordFormField::None;
    core::NoPswdOnKey(m_session);
}

bool PasswordForm::pressKey(std::string_view key, char typed) {
    // trigger passes on only the key name, so the character travels to the bound lambda in this
    // member. It is reset afterwards, so that a binding triggered without a typed character falls
    // back to its key.
    m_typed = typed;
    const bool taken = m_session.keys.trigger(key);
    m_typed = '\0';
    return taken;
}

void PasswordForm::bindKeys(PasswordFormField field) {
    const bool first = field == PasswordFormField::First;
    // Captured by value, and copied again into each binding, because the bindings run long after
    // this function has returned.
    auto display = [this, first](char c) { first ? Pswd1Disp(c) : Pswd2Disp(c); };
    std::vector<char> keys;
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.push_back(c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.push_back(c);
    }
    for (char key : keys) {
        (void)m_session.keys.bind(std::string(1, key),
                                  [this, key, display] { display(keyCharacter(key, m_typed)); });
    }
    (void)m_session.keys.bind("SPACE", [display] { display(' '); });
    (void)m_session.keys.bind("BACKSPACE", [this, first] { first ? Pswd1Bksp() : Pswd2Bksp(); });
    (void)m_session.keys.bind("DEL", [this, first] { first ? Pswd1Del() : Pswd2Del(); });
}

void PasswordForm::Pswd1Disp(char typed) {
    append(m_password1, m_pswdfld1, typed);
}

void PasswordForm::Pswd1Bksp() {
    backspace(m_password1, m_pswdfld1);
}

// Empties the whole entry, not just one character.
void PasswordForm::Pswd1Del() {
    wipe(m_password1);
    m_pswdfld1.clear();
}

void PasswordForm::Pswd2Disp(char typed) {
    append(m_password2, m_pswdfld2, typed);
}

void PasswordForm::Pswd2Bksp() {
    backspace(m_password2, m_pswdfld2);
}

void PasswordForm::Pswd2Del() {
    wipe(m_password2);
    m_pswdfld2.clear();
}

void PasswordForm::clearEntries() {
    wipe(m_password1);
    wipe(m_password2);
    m_pswdfld1.clear();
    m_pswdfld2.clear();
}

bool PasswordForm::save() {
    // Compared exactly, so a difference in case or in blanks counts as a mismatch.
    if (m_password1 != m_password2) {
        m_session.ui().message(std::string(kPasswordsDifferText));
        clearEntries();
        enterField(PasswordFormField::First);
        return false;
    }
    // A supervisor's empty password would leave the installation open to anyone, for good:
    // nothing asks for a password again. One of nothing but blanks is refused alike.
    const bool none = platform::alltrim(m_password1).empty();
    // Only the editor's form can set this. A supervisor with empty entries passes when a new
    // password is forced at the next login, because the marker stored then is not an empty
    // password.
    const bool marker = m_kind == PasswordFormKind::Enter && m_nextlogin;
    if (none && !marker && supervisorLogin()) {
        m_session.ui().message(std::string(kSupervisorPasswordText));
        clearEntries();
        enterField(PasswordFormField::First);
        return false;
    }
    if (m_kind == PasswordFormKind::Enter) {
        PasswordChoice choice;
        // The forced change wins over anything typed, which is then dropped. In the last branch
        // `password` stays blank beside the hash. An ordinary login's entry of three blanks is not
        // empty() and is hashed like any other password.
        if (m_nextlogin) {
            choice.password = core::Scramble(core::kNewPasswordMarker);
        } else if (m_password1.empty()) {
            choice.password = core::Scramble(core::kNoPasswordMarker);
        } else {
            choice.passwordHash = core::storedPasswordHash(m_password1);
        }
        m_choice = std::move(choice);
    } else if (!storeNewPassword()) {
        // The entries and key bindings are left as they are, so the user can press Save again
        // without retyping.
        return false;
    }
    core::NoPswdOnKey(m_session);
    clearEntries();
    close();
    return true;
}

bool PasswordForm::supervisorLogin() {
    // The editor's rights may not be in the table yet, so its flag is used; for a new password at
    // login the row is sought, which moves the `logins` position.
    if (m_kind == PasswordFormKind::Enter) {
        return m_supervisor;
    }
    platform::Table* logins = m_session.area("logins");
    if (logins == nullptr || !core::seekLoginId(*logins, platform::alltrim(m_loginId))) {
        return false;
    }
    const platform::Value& supervisor = logins->get("supervisor");
    return supervisor.isLogical() && supervisor.logical();
}

bool PasswordForm::storeNewPassword() {
    platform::Table* logins = m_session.area("logins");
    const std::string id = platform::alltrim(m_loginId);
    if (logins == nullptr || !core::seekLoginId(*logins, id)) {
        // Without a table or a row there is nothing to write: the form still ends, but `m_stored`
        // stays false and pswdnew reports false.
        return true;
    }
    const bool none = m_password1.empty();
    // Marker and hash go out in one replace, so each write sets one of them and blanks the other.
    if (!core::writeOrSayBusy(m_session, kRowInUseText, [&] {
            // The field keeps only the marker of a login without a password; a real password
            // is kept only as its hash.
            logins->replace(
                {{"password",
                  platform::Value(none ? core::Scramble(core::kNoPasswordMarker) : std::string())},
                 {"password_hash",
                  platform::Value(none ? std::string() : core::storedPasswordHash(m_password1))}});
        })) {
        return false;
    }
    // Must be taken here, before save() wipes the entry.
    m_lastpswd = core::Scramble(m_password1);
    m_stored = true;
    return true;
}

void PasswordForm::cancel() {
    if (m_session.ui().yesno(std::string(kCancelQuestion))) {
        endUnchanged();
    }
}

void PasswordForm::exitForm() {
    // Unlike Cancel this asks nothing; the 5 tells the search loop to leave as well.
    m_session.part<shell::SearchLoopState>().sch_but = 5;
    endUnchanged();
}

void PasswordForm::endUnchanged() {
    // Neither `m_choice` nor `m_stored` is set on this path, which is how the launchers recognise
    // a form left without a result.
    core::NoPswdOnKey(m_session);
    clearEntries();
    close();
}

void PasswordForm::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void pswdnew(core::Session& session, std::string& lastpswd) {
    (void)pswdnew(session, lastpswd, platform::alltrim(session.login.lastid));
}

bool pswdnew(core::Session& session, std::string& lastpswd, std::string_view loginId) {
    PasswordForm form(session, PasswordFormKind::New, std::string(loginId));
    form.open();
    session.screens().show(form);
    // Released right after the wait, so the caller's own keys work again before it goes on.
    form.release();
    if (!form.stored()) {
        return false;
    }
    lastpswd = form.lastpswd();
    return true;
}

std::optional<PasswordChoice> pswdae(core::Session& session, std::string_view salesId,
                                     bool supervisor) {
    PasswordForm form(session, PasswordFormKind::Enter, std::string(salesId), supervisor);
    form.open();
    session.screens().show(form);
    form.release();
    // Returned as a copy, since the form ends with this function.
    return form.choice();
}

}  // namespace quorvane::shell
