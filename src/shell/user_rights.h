#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The window title of the rights form.
inline constexpr std::string_view kSecurityTitle = "Logins - Advanced Settings";
/// The refusal of a privilege level outside 1 to 9 in the rights form.
inline constexpr std::string_view kPrivilegeRefusedText =
    "The privilege level must be a number from 1 to 9.";
/// The refusal of the rights form to a user who is no supervisor.
inline constexpr std::string_view kSecuritySupervisorText =
    "Only a supervisor can change the security settings of a login.";
/// The question of the preferences form's Cancel.
inline constexpr std::string_view kPreferencesCancelQuestion = "Cancel changes?";
/// The refusal of a preferences save while another workstation holds the user's row.
inline constexpr std::string_view kPreferencesInUseText =
    "Your preferences could not be saved because another workstation is changing your "
    "login. Please try again.";

/// One right of the rights form: its check box caption and its `logins` field.
struct RightField {
    std::string_view caption;
    std::string_view field;
};

/// The check boxes of the rights form, in the order the form shows them.
inline constexpr std::array<RightField, 8> kRightFields = {{
    {"Supervisor", "supervisor"},
    {"Process Credit Cards", "ccprocsok"},
    {"Enter Inventory Adjustments", "invadj_ok"},
    {"Maintain payment on account?", "actpayment"},
    {"OK to edit the price of items on orders?", "editprice"},
    {"Cannot override the backorder status on orders?", "no_bo_ovr"},
    {"Edit customer comments", "edit_ccmts"},
    {"Add items  (SKUs) from the order screen?", "additem_ok"},
}};
inline constexpr std::string_view kPrivilegeCaption = "Privilege Level (1-9):";

/// The rights form "Logins - Advanced Settings" (form "logins_security_settings"): the
/// rights and the privilege level of the login being edited, bound to the login editor's
/// memory variables, so each change reaches them at once. Only supervisors change them.
class SecuritySettings : public platform::ScreenModel {
public:
    explicit SecuritySettings(core::Session& session);

    static constexpr std::string_view kFormName = "logins_security_settings";
    std::string_view formName() const override { return kFormName; }

    /// False for a user who is no supervisor: nothing can be changed then.
    bool editable() const { return m_session.login.g_is_supervisor; }

    /// A right by its field name (one of kRightFields); false when not set.
    bool right(std::string_view field) const;
    void setRight(std::string_view field, bool on);
    /// The privilege level as the field shows it ("" when none).
    std::string privilegeText() const;
    /// The level as typed: a number from 1 to 9 is taken; anything else is refused with a
    /// message and the level stays. True when taken.
    [[nodiscard]] bool setPrivilegeText(std::string_view typed);

    /// The Exit button and the close box: the changes already made stay.
    void exitForm() { close(); }

private:
    core::Session& m_session;
};

/// Case option of the preferences form: 0 none, 1 "UPPER" ... 4 "ENTERED".
enum class SaveCase { None = 0, Upper = 1, Proper = 2, Lower = 3, Entered = 4 };

/// The option captions of "Save Customer Record In:", in option order.
inline constexpr std::array<std::string_view, 4> kCaseCaptions = {
    "Upper Case", "Proper Case", "Lower Case", "Case It Was Entered"};

/// One check box of the preferences form.
struct PreferenceField {
    std::string_view caption;
    std::string_view field;
    std::string_view toolTip;
};

inline constexpr std::array<PreferenceField, 5> kPreferenceChecks = {{
    {"Use Soundex Search of Name and Company Fields?", "sndx_srch",
     "Performs search on last name and company fields using sound of words."},
    {"Show Archived Orders?", "showarch", ""},
    {"Tickler Popup When Logging into DVP?", "tick_pop_b", ""},
    {"Tickler Popup While Running DVP?", "tick_pop_r", ""},
    {"Do not include 'Ship-To' addresses in search?", "srch_no_st", ""},
}};

/// The preferences form (form "logins_preferences"): the save case and five check boxes
/// of a login, kept as working values and copied into the memory variables only on Save.
/// Opened with `plSave` false it edits the login editor's memory variables; with true it
/// reads the current user's `logins` row and writes it on Save.
class Preferences : public platform::ScreenModel {
public:
    Preferences(core::Session& session, bool plSave);

    static constexpr std::string_view kFormName = "logins_preferences";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps; when the user's row is missing (`plSave` true) the not-found
    /// message is shown and the form is closed.
    void open();

    bool plSave() const { return m_plSave; }
    const std::string& salesId() const { return m_salesId; }
    SaveCase saveCase() const { return m_case; }
    void setSaveCase(SaveCase option) { m_case = option; }
    /// A check box by its field name (one of kPreferenceChecks).
    bool check(std::string_view field) const;
    void setCheck(std::string_view field, bool on);

    /// Save: the working values into the memory variables, and into the user's row when
    /// `plSave`; false (with a message) when the row could not be written and the form
    /// stays open.
    [[nodiscard]] bool save();
    /// Cancel: asks "Cancel changes?"; Yes closes without saving.
    void cancel();
    /// The close box: closes without saving and without the question.
    void closeBox() { close(); }

private:
    /// `logins` on the user's row; nullptr, with the message and the form closed, when the
    /// user's ID is not there.
    platform::Table* userRow();

    core::Session& m_session;
    bool m_plSave;
    std::string m_salesId;
    SaveCase m_case = SaveCase::None;
    std::array<bool, kPreferenceChecks.size()> m_checks{};
};

/// The stored text of a case option ("ENTERED" for none).
std::string_view caseText(SaveCase option);
/// The option of a stored text; None for any text that is not one of the four.
SaveCase caseOption(std::string_view stored);

/// Opens the rights form on the login editor's memory variables and waits until it
/// closes; a user who is no supervisor gets the refusal and no form.
void logins_security_settings(core::Session& session);
/// Opens the preferences form (see Preferences) and waits until it closes.
void logins_preferences(core::Session& session, bool plSave);

/// Registers "logins_preferences" (one logical argument, false when none is given) and
/// "logins_security_settings".
void registerUserRights(core::Modules& modules);

}  // namespace quorvane::shell
