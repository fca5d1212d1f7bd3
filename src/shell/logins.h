#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/password_forms.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The lowest and highest privilege levels a login can hold.
inline constexpr int kLowestPrivilege = 1;
inline constexpr int kHighestPrivilege = 9;
/// The log folder of a new login, and the one an invalid folder is set back to, in the
/// Windows form: it is written as the workstation's folder it stands for.
inline constexpr std::string_view kDefaultLogDir = "c:\\dravo\\logs";

/// The notice a user gets on a login that is not his to edit.
inline constexpr std::string_view kNoRightsText = " You do not have rights to edit this login. ";
/// The refusal of a delete of a login that has entered orders.
inline constexpr std::string_view kHasOrdersText =
    " You cannot delete an ID that has entered an order ";
/// The refusal of an ID that another login holds.
inline constexpr std::string_view kIdInUseText =
    "You have entered a Login ID that is already in use.";
/// The refusal of a delete of the login the session is using.
inline constexpr std::string_view kLoginInUseText = "You cannot delete the Login ID you are using.";
/// The refusal of a privilege level outside the levels the system defines.
inline constexpr std::string_view kPrivilegeRangeText =
    "The privilege level must be a number from 1 to 9. Set it in the Security Settings.";

/// The list line of the current `logins` row: ID, name, ICVerify number, logged in and
/// active. Also left in the memory variable `lgnptr`; empty when `logins` is not open or
/// stands on no row.
std::string DispPtr(core::Session& session);

/// One line of the logins list.
struct LoginLine {
    int64_t recno = 0;
    std::string salesId;
    std::string text;  // as DispPtr builds it

    friend bool operator==(const LoginLine&, const LoginLine&) = default;
};

/// The logins list ("Add/Edit Login IDs"): every login in ID order. Supervisors add and
/// delete logins and edit every login; other users may open only their own.
class LoginsList : public platform::ScreenModel {
public:
    explicit LoginsList(core::Session& session);

    static constexpr std::string_view kFormName = "logins";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: `logins` opened when needed, the list built on its first row.
    void open();

    const std::vector<LoginLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 when the list is empty.
    int current() const { return m_current; }
    void setCurrent(int index);
    /// "Add" and "Delete" are for supervisors only.
    bool addEnabled() const { return m_session.login.g_is_supervisor; }
    bool deleteEnabled() const { return m_session.login.g_is_supervisor; }

    /// Choosing a line (double click or Enter): the editor on that login, for a supervisor
    /// or on the user's own login; anyone else gets the 4-second notice.
    void choose(int index);
    /// "Add": the editor on a new login, then the list again.
    void add();
    /// "Delete": refuses the login the session is using; otherwise asks, then deletes the
    /// highlighted login unless an order of any data set of the installation carries its
    /// ID. True when the login was deleted.
    bool deleteLogin();
    /// "Show 'Logged In' only": the window of the logins in use.
    void showLoggedIn();
    /// The Exit button: refused (with the at-least-one message) while no login is left.
    void exitButton();
    /// File > Exit: closes at once.
    void fileExit();
    /// Reset > Reset Logged-In List.
    void resetLogins();
    /// The Help items: "manual" or "about".
    void help(std::string_view module);

    /// Builds the lines again from the table, keeping the highlighted login when it is
    /// still there.
    void refreshLines();

private:
    platform::Table* table();
    bool standOnCurrent();

    core::Session& m_session;
    std::vector<LoginLine> m_lines;
    int m_current = -1;
};

/// One row of the logged-in window.
struct LoggedInLine {
    std::string salesId;
    std::string salesname;
    std::string logintime;
    std::string stationid;
    std::string dataset;

    friend bool operator==(const LoggedInLine&, const LoggedInLine&) = default;
};

/// The window of the logins in use (form "logins_loggedin"), for viewing only.
class LoggedInList : public platform::ScreenModel {
public:
    explicit LoggedInList(std::vector<LoggedInLine> lines) : m_lines(std::move(lines)) {}

    static constexpr std::string_view kFormName = "logins_loggedin";
    std::string_view formName() const override { return kFormName; }
    const std::vector<LoggedInLine>& lines() const { return m_lines; }
    void closeWindow() { close(); }

private:
    std::vector<LoggedInLine> m_lines;
};

enum class LoginEditMode { Add, Edit };

/// Which field of the editor the model wants the focus on.
enum class LoginEditorField { None, SalesId, Logdir };

/// The login editor (form "loginae", "Add/Edit Logins"): works on memory copies of one
/// `logins` row (also the session's memory variables of the same names, which the
/// preferences and security settings forms edit) and writes them only on Save. The
/// password chosen in the password form is kept as what `logins.password` and
/// `logins.password_hash` will hold, never as the password itself.
class LoginEditor : public platform::ScreenModel {
public:
    /// In Edit mode the editor works on the current `logins` row.
    LoginEditor(core::Session& session, LoginEditMode mode);

    static constexpr std::string_view kFormName = "loginae";
    std::string_view formName() const override { return kFormName; }
    LoginEditMode mode() const { return m_mode; }

    /// The opening steps: the memory copies made (blank with the defaults of a new login,
    /// or the row's values) and handed to the memory variables.
    void open();

    std::string salesId() const;
    std::string salesname() const;
    /// The employee number as the field shows it ("" for 0).
    std::string employeeno() const;
    std::string logdir() const;
    bool active() const;
    /// The width of a field of `logins`, in characters; 0 for a field it lacks.
    int width(std::string_view field) const;
    /// "Security Settings" is for supervisors only.
    bool securityEnabled() const { return m_session.login.g_is_supervisor; }
    LoginEditorField focus() const { return m_focus; }
    /// True once a password was chosen in the password form since the editor opened.
    bool passwordChosen() const { return m_passwordChosen; }

    /// The ID as typed: blanks trimmed, upper case, at most three characters.
    void setSalesId(std::string_view typed);
    void setSalesname(std::string_view typed);
    /// The employee number as typed: digits only, at most four.
    void setEmployeeno(std::string_view typed);
    void setLogdir(std::string_view typed);
    void setActive(bool on);

    /// Leaving "Log File Directory:": a trailing "/" dropped; a folder that does not exist
    /// gives "Invalid Directory." and the offer of the default folder. False when the focus
    /// stays in the field.
    bool leaveLogdir();

    /// "Set Password": the password form; what it chose replaces the password to store.
    void setPassword();
    /// "Preferences": the preferences form on the memory copies.
    void preferences();
    /// "Security Settings": the rights form on the memory copies (supervisors only).
    void securitySettings();

    /// Save: checks the copies and writes them; false (with a message) when the editor
    /// stays open. A login with supervisor rights is not saved without a password.
    bool save();
    /// Cancel: asks "Cancel Changes?"; Yes closes without saving.
    void cancel();
    /// File > Exit of the general menu bar: `sch_but` 5 and the editor closes unsaved.
    void exitForm();
    /// The Help items of the general menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);
    /// True once a Save wrote the login.
    bool saved() const { return m_saved; }

private:
    void exportCopies() const;
    bool supervisorCopy() const;
    void importCopies(const std::vector<std::string_view>& fields);
    bool saveNew(platform::Table& logins);
    bool saveEdited(platform::Table& logins, const std::string& id);
    std::vector<std::pair<std::string, platform::Value>> passwordFields() const;

    core::Session& m_session;
    LoginEditMode m_mode;
    platform::Record m_copies;
    int64_t m_editRecno = 0;
    // What logins.password and logins.password_hash will hold (vc_password).
    PasswordChoice m_password;
    bool m_passwordChosen = false;
    LoginEditorField m_focus = LoginEditorField::None;
    bool m_saved = false;
};

/// `logins` in its work area on tag `sales_id`, opened from the program folder when it is
/// not open; nullptr when it cannot be opened.
[[nodiscard]] platform::Table* loginsOnId(core::Session& session);

/// Opens the logins list and waits until it closes; `logins` is put back on the user's
/// row. When the user's own login is gone, says so and ends the program (SessionEnd).
void logins(core::Session& session);

/// The login editor in "ADD" or "EDIT" mode (Edit: on the current `logins` row) and waits
/// for it. Adding needs a supervisor; editing a supervisor or the user's own login, else
/// the rights notice is shown. True when the login was saved.
[[nodiscard]] bool loginae(core::Session& session, std::string_view aemode);

/// The logins list's delete of the `logins` row `recno`: refuses the login the session is
/// using, asks "Delete highlighted Login?", and deletes the row unless an order of any data
/// set carries its ID (or a data set's orders could not be read), saying why it did not.
/// After a delete `logins` stands on the row that followed, or on the last row when none
/// follows. True when the row was deleted.
[[nodiscard]] bool deleteLoginRow(core::Session& session, int64_t recno);

/// True when an order of any data set of the installation (the open one and every data
/// set of `datasets` whose database exists) carries the login ID. A data set whose orders
/// cannot be read counts as carrying it, so no login is deleted unchecked; `where` then
/// names it.
[[nodiscard]] bool loginHasOrders(core::Session& session, std::string_view salesId,
                                  std::string* where = nullptr);

}  // namespace quorvane::shell
