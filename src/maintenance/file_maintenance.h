#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "maintenance/table_list.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::maintenance {

inline constexpr std::string_view kPackAction = "PACK";
inline constexpr std::string_view kReindexAction = "RE-INDEX";

inline constexpr std::string_view kNowQuestion =
    "No one else can in the application while it is reindexing and packing. Is everyone out of "
    "the application?";
inline constexpr std::string_view kLaterQuestion =
    "This will reindex / pack the files at midnight. Everyone needs to be out of the "
    "application.  Continue?";
inline constexpr std::string_view kExclusiveTestFailedText =
    "The table(s) could not be opened exclusively.  Please get everyone out of Quorvane before "
    "continuing. Process aborted.";
inline constexpr std::string_view kRunCompleteText = "File reindexing / packing is complete.";
inline constexpr std::string_view kCancelWaitQuestion = "Cancel End of Day processing?";
inline constexpr std::string_view kSupportCopyQuestion =
    "This procedure will copy over data from one directory to a second, continue?";
inline constexpr std::string_view kCheckingTablesText =
    "Checking table health.  This may take a few minutes...";
/// How long the notice of a table that could not be had exclusively stays.
inline constexpr std::chrono::milliseconds kSkippedNoticeTime{2000};

/// The memory of file maintenance between its screens and its run.
struct FileMaintenanceState {
    std::string filemtdir;  // the folder to maintain: the data folder or an archived year
    bool exitprssd = false;
    platform::Date filemtsdate;  // start date of a later run
    int fmstarttime = 5;         // start hour of a later run
    bool cancelpressed = false;
    /// Tables the check found damaged beyond a reindex (file names): never packed.
    std::set<std::string> damaged;
};

/// The folder screen `filemtdr`: the data folder or one of the archived years.
class FileMaintenanceDirectory : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "filemtdr";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the data folder with the years of `ordrhist`, newest first (none, after
    /// "ERROR -111: Unable to open table ORDRHIST", when the data set has no `ordrhist`).
    FileMaintenanceDirectory(core::Session& session, FileMaintenanceState& state);

    const std::vector<int>& years() const { return m_years; }
    /// The year highlighted: 0 (the newest) at first; npos without years.
    size_t highlighted() const { return m_highlighted; }
    void highlight(size_t index);
    const std::string& selectedDirectory() const { return m_state.filemtdir; }

    /// Double-click or Enter on a year: its folder becomes the one to maintain.
    void chooseYear(size_t index);
    /// "Use Current Data Directory".
    void useCurrentDataDirectory();
    /// "Continue".
    void continueOn() { close(); }
    /// The exit button.
    void exit();

private:
    core::Session& m_session;
    FileMaintenanceState& m_state;
    std::vector<int> m_years;
    size_t m_highlighted = std::string::npos;
};

/// The table-list screen `filemt`: the folder's tables by size with PACK, RE-INDEX or
/// nothing for each, and the runs now or at 05:00 the next day.
class FileMaintenanceList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "filemt";
    std::string_view formName() const override { return kFormName; }

    /// Closes every table of the session and lists the folder `state.filemtdir`.
    FileMaintenanceList(core::Session& session, FileMaintenanceState& state);

    /// The list; nullptr when the folder holds no table.
    TableList* list() const { return m_list.get(); }
    size_t current() const { return m_current; }
    void setCurrent(size_t row);

    /// Double-click or Enter on a row: PACK, RE-INDEX, blank, PACK again.
    void choose(size_t row);
    /// "Set ALL tables to:" "Pack", "Re-index" and "Nothing".
    void setAllPack();
    void setAllReindex();
    void setAllNothing();
    /// "Check tables": checks the chosen tables; see checkTables().
    void checkChosenTables();
    /// "Reindex or Pack NOW".
    void runNow();
    /// "Reindex or Pack LATER": the waiting screen `delay`, then the run unless cancelled.
    void runLater();
    /// The invisible support button: the support copy for QX in debug mode.
    void supportCopy();
    /// The exit button: reopens the data set without the data-set choice.
    void exit();

private:
    core::Session& m_session;
    FileMaintenanceState& m_state;
    std::unique_ptr<TableList> m_list;
    size_t m_current = 0;
};

/// The waiting screen `delay` of a later run: it closes by itself at 05:00 of the day after
/// it opened, or, cancelled through Escape or F8, sets `cancelpressed`.
class FileMaintenanceDelay : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "delay";
    std::string_view formName() const override { return kFormName; }

    FileMaintenanceDelay(core::Session& session, FileMaintenanceState& state);

    /// When the run starts: `filemtsdate` at `fmstarttime` o'clock.
    platform::DateTime startAt() const;
    /// The timer's check of the clock: closes the screen once the start is reached.
    void tick();
    /// Escape or F8 (`Canceled`): asks "Cancel End of Day processing?"; Yes ends the wait
    /// with `cancelpressed` set, No lets it go on.
    void canceled();

    /// What the screen shows: today as yyyymmdd, the clock, the start date and hour.
    std::string currentDateText() const;
    std::string currentTimeText() const;
    std::string startDateText() const;
    std::string startTimeText() const;

private:
    core::Session& m_session;
    FileMaintenanceState& m_state;
};

/// What the table check found in one table.
enum class TableHealth { Sound, Repaired, Damaged };

struct TableCheck {
    std::string tabname;
    TableHealth health = TableHealth::Sound;
    std::string problem;  // the engine's first complaint
};

/// Checks the stored structure of each listed table with an action (the engine's integrity
/// check; on PostgreSQL the amcheck extension's index check, skipped with a notice when the
/// extension is not installed). A failure is written to `errorlog` and repaired by a
/// reindex under an exclusive open; a table still failing after it, or one that could not
/// be had exclusively, is Damaged and recorded in `state.damaged`. Shows what it found.
std::vector<TableCheck> checkTables(core::Session& session, TableList& list,
                                    FileMaintenanceState& state);

/// The run `filemt`: the exclusive test on the list's row `current`, then, smallest table
/// first, each row with an action packed or reindexed under an exclusive open (a table
/// another session holds is skipped with a two-second notice; a damaged one is never
/// packed), with the engine's upkeep after each and, where the engine needs it, the
/// compaction of the folder's database at the end. Returns 0.
int filemt(core::Session& session, TableList& list, size_t current,
           const FileMaintenanceState& state);

/// The entry `filemtdr` of "File Maintenance": the folder screen, then, unless it was left
/// through its exit button, the table-list screen. Returns 0.
int filemtdr(core::Session& session);

/// Registers the module "filemtdr".
void registerFileMaintenance(core::Modules& modules);

}  // namespace quorvane::maintenance
