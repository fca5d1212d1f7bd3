#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The most password characters the login and password screens take (the stored field
/// holds the encoding of 15).
inline constexpr std::size_t kPasswordFieldWidth = 15;
/// The most characters of a login ID.
inline constexpr std::size_t kLoginIdWidth = 3;
/// The version the login screen shows.
inline constexpr std::string_view kLoginVersionText = "Version 5.75";
/// The message of a Reset Logins that was done.
inline constexpr std::string_view kLoginsResetText = "Login status for all users has been reset.";

/// Which of the login screen's fields has the focus, as the model knows it.
enum class LoginField { None, Id, Password };

/// The login screen (form "openning_screen_v2"): collects a login ID and the encoded
/// password for the login loop, which checks them. The password is never held in plain
/// text: each key is encoded the moment it is pressed. Keys reach the model through the
/// session's key bindings (pressKey), the way the screen binds them.
class LoginScreen : public platform::ScreenModel {
public:
    /// `lastid` and `lastpswd` are the login loop's, changed in place.
    LoginScreen(core::Session& session, std::string& lastid, std::string& lastpswd);
    ~LoginScreen() override;
    LoginScreen(const LoginScreen&) = delete;
    LoginScreen& operator=(const LoginScreen&) = delete;

    static constexpr std::string_view kFormName = "openning_screen_v2";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: F12 bound, the password emptied, F9 bound. openscrn runs it.
    void open();
    /// The closing steps: F9, F12 and the 39 password keys released. openscrn runs it.
    void release();

    // --- what the screen shows ------------------------------------------------------
    const std::string& lastid() const { return m_lastid; }
    const std::string& lastpswd() const { return m_lastpswd; }
    /// The echo of the password field: one "*" per password character.
    const std::string& pswdfld1() const { return m_pswdfld1; }
    /// The title bar is shown only when `cfg.notitles` is false.
    [[nodiscard]] bool showsTitleBar() const;
    /// The name of the installation's edition, from `switches.exp_sd_pro`.
    [[nodiscard]] std::string editionName() const;
    LoginField focus() const { return m_focus; }

    // --- the ID field ---------------------------------------------------------------
    /// The ID field as edited: letters upper-cased, at most three characters kept.
    void setLastid(std::string_view typed);
    void enterIdField() { m_focus = LoginField::Id; }
    /// Leaving the ID field: a login that must choose a new password gets the new-password
    /// form; once that form stored one the screen ends.
    void leaveIdField();

    // --- the password field ---------------------------------------------------------
    /// The password field gets the focus: the 39 password keys are bound to the capture.
    void enterPasswordField();
    /// The password field is left: the 39 password keys are released.
    void leavePasswordField();
    /// A key pressed on the screen, by its key name ("A", "SPACE", "BACKSPACE", "DEL",
    /// "F9"), with the character it typed (its letter case) when it typed one. True when a
    /// binding took the key: it then never reaches the field as typing.
    bool pressKey(std::string_view key, char typed = '\0');

    void Pswd1Disp(char typed);
    void Pswd1Bksp();
    void Pswd1Del();
    /// F9: the support login's ID, the password as keyed so far; ends the screen.
    void LoginWithQX();

    // --- commands -------------------------------------------------------------------
    /// GO: ends the screen with the values as they stand.
    void go();
    /// Cancel and File > Exit: "--QUIT--", and the screen ends. A developer workstation
    /// ends the program the same way (there is no development environment to go to).
    void cancel();
    void fileExit();
    /// System > Reset Logins (resetlog, which asks for a supervisor first).
    void resetLogins();
    /// Help > Table of Contents and Help > About.
    void helpContents();
    void helpAbout();

private:
    void bindPasswordKeys();
    void finish();

    core::Session& m_session;
    std::string& m_lastid;
    std::string& m_lastpswd;
    std::string m_pswdfld1;
    LoginField m_focus = LoginField::None;
    char m_typed = '\0';
};

/// The authorisation a Reset Logins asks for before anyone has logged in (form
/// "resetlog_supervisor"): a supervisor's ID and password.
class SupervisorCheck : public platform::ScreenModel {
public:
    explicit SupervisorCheck(core::Session& session) : m_session(session) {}

    static constexpr std::string_view kFormName = "resetlog_supervisor";
    std::string_view formName() const override { return kFormName; }

    const std::string& loginId() const { return m_loginId; }
    /// The ID as typed: upper case, at most three characters.
    void setLoginId(std::string_view typed);
    /// The password as typed; kept only until ok() checks it.
    void setPassword(std::string_view typed);
    /// How many characters the masked field shows.
    std::size_t passwordLength() const { return m_password.size(); }

    /// Checks the ID and password against `logins`: an active supervisor whose password
    /// matches. A refusal shows a message; the form ends either way.
    void ok();
    void cancel();
    /// True once ok() found an authorised supervisor.
    bool granted() const { return m_granted; }

private:
    core::Session& m_session;
    std::string m_loginId;
    std::string m_password;
    bool m_granted = false;
};

/// Shows the login screen with the login loop's values and waits until it ends.
void openscrn(core::Session& session, std::string& lastid, std::string& lastpswd);

/// Clears the logged-in flag of every login and tells the user. Unless the session's user
/// is a supervisor, a supervisor's ID and password are asked for first; a refusal resets
/// nothing. With `logins` not open nothing happens. Returns 0 when the logins were reset,
/// -1 otherwise.
[[nodiscard]] int resetlog(core::Session& session);

}  // namespace quorvane::shell
