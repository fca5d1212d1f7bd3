#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clubs/club_selection.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

inline constexpr std::string_view kClubOptionsTitle = "Replenishment Club Processing";
inline constexpr std::string_view kClubOptionsHeading = "Create Club Records For:  ";
inline constexpr std::string_view kPendedCountHint =
    "No. of pended clubs that have a NEXT DUE DATE within the selected date range";
inline constexpr std::string_view kFutureEndDateText =
    "The end date being used to find new club orders is beyond today.  If you continue with "
    "this  date, you may create orders that are not ready to be created (NEXT DUE DATE is in "
    "the future).";
inline constexpr std::string_view kPreviewReportQuestion = "Preview report?";
inline constexpr std::string_view kNoPendedClubsText =
    "There are no pended clubs for the selected date range.";

inline constexpr std::string_view kOnHoldTitle = "Replenishment Club Memberships - On Hold";
inline constexpr std::string_view kOnHoldHeading = "Replenishment Clubs On Hold Report";
inline constexpr std::string_view kOnHoldNote =
    "This report will show all replenishment club memberships that are pending / on hold.";
inline constexpr std::string_view kOnHoldLoading = "Loading Data...";
inline constexpr std::string_view kOnHoldNoData = "No Replenishment Clubs are pending / on hold.";
inline constexpr std::string_view kOnHoldExportQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kOnHoldExportPrompt = "Export to:";
inline constexpr std::string_view kOnHoldFile = "REP_CLUB_ON_HOLD_REP.XLS";
/// The report value that tells the on-hold layout to print the hold reasons.
inline constexpr std::string_view kPrintReasonValue = "vl_print_reason";

/// The options screen `clubopts`: the due-date range of a new run, the last run, the pended
/// count of the range and the pended-clubs report. Continue builds the selection.
class ClubOptions : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubopts";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the caller's defaults: the newest run header fills the last-run boxes, the
    /// begin date moves to the earliest due date when there is one, the pended count is
    /// taken.
    ClubOptions(core::Session& session, const ClubRunRange& defaults);

    /// "Date - Last Run:", "Time - Last Run:", "Begin Date:", "End Date:" (read only;
    /// empty when no run was made yet).
    [[nodiscard]] platform::Date lastRunDate() const { return m_lastRunDate; }
    [[nodiscard]] const std::string& lastRunTime() const { return m_lastRunTime; }
    [[nodiscard]] platform::Date lastRunBegin() const { return m_lastRunBegin; }
    [[nodiscard]] platform::Date lastRunEnd() const { return m_lastRunEnd; }

    [[nodiscard]] const ClubRunRange& range() const { return m_range; }
    [[nodiscard]] platform::Date begdate() const { return m_range.begdate; }
    [[nodiscard]] platform::Date enddate() const { return m_range.enddate; }
    /// Leaving "NEXT DUE DATE between:": the pended count is taken again.
    void setBegdate(platform::Date date);
    /// Leaving "and": a date after today shows the warning first (the date stays), then the
    /// pended count is taken again.
    void setEnddate(platform::Date date);
    /// F4 in a date box: the date selector, then as leaving the box with the date chosen.
    void pickBegdate();
    void pickEnddate();

    /// "No. of Pended Clubs for selected date range:".
    [[nodiscard]] int64_t pendedCount() const { return m_pendedCount; }

    /// "Continue": builds the selection; with rows sets `processorders` and closes, without
    /// shows its message, drops the selection and stays. A missing date: its message.
    void continueRun();
    /// "Cancel": clears `processorders` and closes.
    void cancel();
    /// "Pended Clubs Report": previews or prints the pended memberships of the range.
    void pendedClubsReport();

    /// True once Continue has left a selection in `srchtemp`.
    [[nodiscard]] bool processorders() const { return m_processorders; }

private:
    void recount();

    core::Session& m_session;
    ClubRunRange m_range;
    platform::Date m_lastRunDate;
    std::string m_lastRunTime;
    platform::Date m_lastRunBegin;
    platform::Date m_lastRunEnd;
    int64_t m_pendedCount = 0;
    bool m_processorders = false;
};

/// Shows `clubopts` on `range` (the caller's defaults) and leaves the range the user chose
/// in it. True when the screen ended with a selection open in `srchtemp` (`processorders`).
[[nodiscard]] bool clubopts(core::Session& session, ClubRunRange& range);

/// Builds `temp_onhold_clubs` afresh: every membership whose `pending` is set, with its
/// customer's first name, last name and phone, in hold-code and name order (upper case).
/// Returns the row count.
int64_t buildOnHoldClubs(core::Session& session);

/// The report screen `rep_club_on_hold_rep`.
class ClubOnHoldReport : public platform::ScreenModel {
public:
    enum class Output { Print, Preview };

    static constexpr std::string_view kFormName = "rep_club_on_hold_rep";
    std::string_view formName() const override { return kFormName; }

    /// Opens with the user's `rpttoxls` preference and hold reasons not printed.
    explicit ClubOnHoldReport(core::Session& session);

    /// "Export Report to Excel?": stored into the user's `logins` row at each click.
    [[nodiscard]] bool exporttoexcel() const { return m_exporttoexcel; }
    void setExporttoexcel(bool on);
    /// "Show Hold Reason Details?" (`vl_print_reason`).
    [[nodiscard]] bool printReason() const { return m_printReason; }
    void setPrintReason(bool on) { m_printReason = on; }

    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    /// Builds `temp_onhold_clubs`, runs the layout, offers the spreadsheet copy, drops the
    /// work table. 0.
    int runreport(Output output);
    /// Rows of the last report run (0 when it found none).
    [[nodiscard]] int64_t lastRowCount() const { return m_lastRows; }
    void exit();

private:
    core::Session& m_session;
    bool m_exporttoexcel = false;
    bool m_printReason = false;
    int64_t m_lastRows = 0;
};

/// The module `Rep_Club_On_Hold_Rep`.
void rep_club_on_hold_rep(core::Session& session);

/// Registers the module `Rep_Club_On_Hold_Rep`.
void registerClubOptionsModules(core::Modules& modules);

}  // namespace quorvane::clubs
