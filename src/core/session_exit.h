#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::core {

/// The question of the support login's exit while the installation is forced down.
inline constexpr const char* kClearForceoutQuestion = " The CFG.FORCEOUT flag is set.  Clear it? ";

/// Clears the user's `loggedin`, unless another session has logged in with the ID since
/// this one did (its `logintime` differs from `sessionlogintime`): that login is not
/// this session's to end. Reads the row's `debugmode` into `debugmode` either way.
/// Nothing when the user's row is not found.
void logOutUser(Session& session);

/// The message of a login ID that another session has logged in with since this one did.
inline constexpr std::string_view kLoginTakenOverText =
    " Your ID is being used by another user.  You will need to Log in with a different Login "
    "ID. ";

/// Ends the session as the program's own quit does: through the shutdown hook (the orderly
/// close) while it is set, else at once (SessionEnd, not orderly). `reason` names why.
[[noreturn]] void endProgram(Session& session, const std::string& reason);
/// `cfg.forceout` as it is stored now (another session may have raised it since this one
/// read the row); false without `cfg` or the field.
[[nodiscard]] bool forcedDown(Session& session);
/// When the user's `logins` row holds another `logintime` than this session wrote (the ID
/// logged in elsewhere): shows kLoginTakenOverText and ends the session, the tables closed
/// (by the orderly close when it is set); in debug mode the run is cancelled instead and the
/// tables stay open. Nothing otherwise, or without the row or the field.
void loginTakenOverCheck(Session& session);

/// The orderly close (Ctrl+F12, the shutdown hook, the end of the main loop): logs the user
/// out, offers the support login to clear `cfg.forceout`, closes all tables and ends the
/// session (throws SessionEnd, orderly), in debug mode too: there is no development
/// environment to stay open for.
[[noreturn]] void closeapp(Session& session);
/// Alt+F7: asks whether to leave; Yes logs the user out and ends the session at once
/// (SessionEnd, not orderly); nothing after No.
void susp2fox(Session& session);
/// Alt+F11: brings back the standard menu bar.
void regmenu(Session& session);
/// Ctrl+Q: logs the user out, closes all tables and ends the session at once (SessionEnd,
/// not orderly), without the orderly close.
[[noreturn]] void exit2fox(Session& session);
/// Alt+F4 in debug mode: step-by-step tracing, which needs a development environment.
void sstep(Session& session);
/// Alt+F3: brings the debugger window to the front.
void DebugWindowOnTop(Session& session);
/// Alt+F12: shows which program was running when the key was pressed.
void dispprog(Session& session, std::string program);
/// Puts back what SaveSets recorded at start-up; nothing when it recorded nothing.
void RestoreSets(Session& session);

/// The "Currently you are running: " dialog of Alt+F12.
class DispprogModel : public platform::ScreenModel {
public:
    explicit DispprogModel(std::string program) : m_program(std::move(program)) {}
    static constexpr std::string_view kFormName = "dispprog";
    std::string_view formName() const override { return kFormName; }
    const std::string& program() const { return m_program; }
    /// The label above the program's name.
    static constexpr const char* kLabel = "Currently you are running: ";
    /// The dialog's only button.
    void exit() { close(); }

private:
    std::string m_program;
};

}  // namespace quorvane::core
