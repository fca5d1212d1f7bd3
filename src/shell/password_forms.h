#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The search screens' answer to their loops, kept in the session
/// (Session::part<SearchLoopState>()).
struct SearchLoopState {
    int sch_but = 0;  // 5: File > Exit of the general menu bar leaves the search
};

/// The text of a second entry that differs from the first.
inline constexpr std::string_view kPasswordsDifferText =
    "The passwords you entered do not match.  Try again.";

/// The refusal of an empty password for a login with supervisor rights.
inline constexpr std::string_view kSupervisorPasswordText =
    "A login with supervisor rights must have a password.";

/// The two password forms: "pswdae" for the login editor, "pswdnew" at login.
enum class PasswordFormKind { Enter, New };

/// What the login editor stores for a chosen password: the value of `logins.password`
/// (a Scrambled marker, or blank for a real password) and of `logins.password_hash`.
struct PasswordChoice {
    std::string password;
    std::string passwordHash;

    friend bool operator==(const PasswordChoice&, const PasswordChoice&) = default;
};

/// Which password field of a form has the focus, as the model knows it.
enum class PasswordFormField { None, First, Second };

/// A password typed twice, masked (forms "pswdae" "Enter Password" and "pswdnew" "You
/// Must Enter A New Password"). Keys reach the model through the session's key bindings
/// (pressKey), bound field by field as the focus moves; the entries stay in the model
/// until Save and are stored only as a hash. A login with supervisor rights cannot be
/// left without a password: the form says so and stays open.
class PasswordForm : public platform::ScreenModel {
public:
    /// `loginId`: the login the password is for (shown read only). `supervisor`: the login
    /// has supervisor rights (pswdae, where they may not be saved yet; pswdnew reads them
    /// from the login's row).
    PasswordForm(core::Session& session, PasswordFormKind kind, std::string loginId,
                 bool supervisor = false);
    ~PasswordForm() override;
    PasswordForm(const PasswordForm&) = delete;
    PasswordForm& operator=(const PasswordForm&) = delete;

    /// The form names: "Enter Password" of the login editor, the new password at login.
    static constexpr std::string_view kEnterPasswordForm = "pswdae";
    static constexpr std::string_view kNewPasswordForm = "pswdnew";
    static constexpr std::array<std::string_view, 2> kFormNames{kEnterPasswordForm,
                                                                kNewPasswordForm};

    std::string_view formName() const override;
    PasswordFormKind kind() const { return m_kind; }
    /// "Enter Password" or "You Must Enter A New Password".
    std::string_view title() const;
    const std::string& loginId() const { return m_loginId; }

    /// The opening steps: the session's bindings set aside and F12 bound. The launchers
    /// run it; release() (also run by the destructor) brings the bindings back.
    void open();
    void release();

    const std::string& pswdfld1() const { return m_pswdfld1; }
    const std::string& pswdfld2() const { return m_pswdfld2; }
    /// "Force user to enter password at next login" (pswdae only).
    bool nextlogin() const { return m_nextlogin; }
    void setNextlogin(bool on) { m_nextlogin = on; }
    PasswordFormField focus() const { return m_focus; }

    /// A password field gets the focus: the 39 password keys are bound to its capture.
    void enterField(PasswordFormField field);
    /// A password field is left: the 39 password keys are released.
    void leaveField();
    /// A key by its key name ("A", "SPACE", "BACKSPACE", "DEL", "F12") with the character
    /// it typed; true when a binding took it.
    bool pressKey(std::string_view key, char typed = '\0');

    void Pswd1Disp(char typed);
    void Pswd1Bksp();
    void Pswd1Del();
    void Pswd2Disp(char typed);
    void Pswd2Bksp();
    void Pswd2Del();

    /// Save: entries that differ, or no password for a login with supervisor rights, give
    /// their message, are emptied and the focus goes to the first field; otherwise the
    /// result is made (pswdnew also writes the login's row) and the form ends. False when
    /// the form stays open.
    bool save();
    /// Cancel: asks "Cancel Changes?"; Yes ends the form with nothing changed.
    void cancel();
    /// File > Exit of the general menu bar: `sch_but` 5 and the form ends with nothing
    /// changed.
    void exitForm();
    /// The Help items of the general menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);

    /// pswdae after a Save: what the editor stores.
    const std::optional<PasswordChoice>& choice() const { return m_choice; }
    /// pswdnew after a Save: the login's row was written; `lastpswd` is the encoding of
    /// the new password (empty for a login without one).
    bool stored() const { return m_stored; }
    const std::string& lastpswd() const { return m_lastpswd; }

private:
    void bindKeys(PasswordFormField field);
    void clearEntries();
    bool storeNewPassword();
    bool supervisorLogin();
    void endUnchanged();

    core::Session& m_session;
    PasswordFormKind m_kind;
    std::string m_loginId;
    bool m_supervisor = false;
    std::string m_password1;
    std::string m_password2;
    std::string m_pswdfld1;
    std::string m_pswdfld2;
    bool m_nextlogin = false;
    PasswordFormField m_focus = PasswordFormField::None;
    char m_typed = '\0';
    bool m_opened = false;
    std::optional<PasswordChoice> m_choice;
    bool m_stored = false;
    std::string m_lastpswd;
};

/// The new password a login must choose (form "pswdnew") for `session.login.lastid`; see the
/// overload.
void pswdnew(core::Session& session, std::string& lastpswd);
/// The "You Must Enter A New Password" form for a login: on Save the row's password is
/// stored at once and `lastpswd` becomes its encoding. True when it was stored; Cancel
/// leaves `lastpswd` untouched.
bool pswdnew(core::Session& session, std::string& lastpswd, std::string_view loginId);

/// The "Enter Password" form of the login editor for the login `salesId` (`supervisor`: the
/// editor's copy has supervisor rights): what the editor must store, or nullopt when the
/// form was cancelled. Nothing is written to `logins`.
[[nodiscard]] std::optional<PasswordChoice> pswdae(core::Session& session, std::string_view salesId,
                                                   bool supervisor = false);

}  // namespace quorvane::shell
