#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"

namespace quorvane::app {

/// The run log's file name in the program folder.
inline constexpr const char* kRunLogName = "CurVersions.txt";
/// The refusal of a third session on one workstation.
inline constexpr const char* kTwoSessionsText =
    "You already have two sessions open of Quorvane.  You cannot have any more. ";

/// Reads the three optional command-line values (user ID, password, debug switch) into the
/// command-line globals.
void readCommandLine(core::Session& session, const std::vector<std::string>& values);

/// Makes sure the workstation folder and its `temp` and `logs` folders exist and leaves the
/// workstation folder current.
void OpenTempDirs(core::Session& session);

/// Records the environment found at entry (search path, current folder, lock retry, armed
/// handler, the bindings of Alt+F3, Alt+F4, Alt+F7, Alt+F11, Alt+F12 and Ctrl+Q, and the
/// shutdown hook) in `asavesets`.
void SaveSets(core::Session& session);

/// Binds the session's hot keys of start-up (Ctrl+F12, Alt+F7, Alt+F11, Alt+F12, Alt+F8).
void bindStartupKeys(core::Session& session);

/// Saves the key bindings on the stack, clears them, and binds the main hot keys again
/// (Alt+F4 and Alt+F3 only when the current `logins` row has `debugmode` set).
void Push_Key_Clear_Reset_main_key_assignements(core::Session& session);

/// Opens `local_cfg` from the workstation folder (creating it with its one row when missing
/// or empty) and takes the session row: row 1, else a copy of row 1 as row 2 working in
/// the workstation's `temp2`, else the last row, each with Locked(1); a session that already holds
/// a row takes that one again. Sets `gn_sessionid`. When every row is taken: closes all
/// tables, shows the two-sessions message and throws SessionEnd (not orderly).
void takeSessionRow(core::Session& session);

/// Steps after the session row is taken: stamps its `last_atv`, replaces a work folder
/// that no longer exists by the workstation's `temp` (with the 6-second notice) and sets
/// `tempdir` to the row's folder as this machine opens it.
void settleWorkFolder(core::Session& session);

/// Settles `datadir` and the user's `logins.dataset` before the data set is opened (the
/// fixed data folders of the compact edition and single-data-set installations, else the
/// user's data set; the data-set chooser while the folder does not exist). A cancelled
/// chooser ends the session at once (SessionEnd, not orderly).
void settleDataFolder(core::Session& session);

/// Appends the run-log entry of this start to "CurVersions.txt" in the program folder in
/// one write.
void writeRunLog(core::Session& session);
/// The run log's time: month/day/four-digit year and 12-hour time with seconds and AM/PM.
[[nodiscard]] std::string runLogTime(const platform::DateTime& when);

/// Gives the session the procedures of the layers above the core that the subsystems reach
/// through it: the data-set opening.
void connectSession(core::Session& session);

/// The program: the whole start-up, then the main loop; the session ends by SessionEnd.
void mainline(core::Session& session, const std::vector<std::string>& commandLine);

}  // namespace quorvane::app
