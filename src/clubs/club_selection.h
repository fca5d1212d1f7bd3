#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// The work area of a run's selection: one row per due membership ("NEW") or per order of
/// an earlier run ("REDO"), in customer-number order when handed on.
inline constexpr std::string_view kClubSelectionArea = "srchtemp";
/// The stored layout the selection is created from (the area name is shared with other
/// subsystems' selections of other shapes).
inline constexpr std::string_view kClubSelectionLayout = "club_srchtemp";
inline constexpr std::string_view kPendedArea = "temp_pended";
inline constexpr std::string_view kOnHoldArea = "temp_onhold_clubs";
/// The on-hold report's layout, for the options screen's pended report too.
inline constexpr std::string_view kOnHoldLayout = "rep_club_on_hold_rep";

inline constexpr std::string_view kSelected = "Yes";
inline constexpr std::string_view kNotSelected = "No ";

inline constexpr std::string_view kNoBeginDateText = "You must enter a Beginning Date.";
inline constexpr std::string_view kNoEndDateText = "You must enter an Ending Date.";
inline constexpr std::string_view kNothingToProcessText = "No matching records found to process!";

/// The due-date range of a club run.
struct ClubRunRange {
    platform::Date begdate;
    platform::Date enddate;
};

/// `clubmktp` "NEW": builds the selection afresh in its area from the memberships due in
/// `range` (both ends included), active, not past their end date, not pending, with a
/// member on file; every row selected. A missing date shows its message and builds nothing.
/// Returns the number of rows, or -1 after a message.
int64_t clubmktpNew(core::Session& session, const ClubRunRange& range);

/// `clubmktp` "REDO": builds the selection afresh from the orders of club run `runNumber`.
/// Returns the number of rows.
int64_t clubmktpRedo(core::Session& session, int64_t runNumber);

/// The pended memberships due in `range` (as the selection, pending instead of not), built
/// into `temp_pended` in hold-code and name order. Returns their count.
int64_t buildPendedClubs(core::Session& session, const ClubRunRange& range);

/// The earliest filled due date of the active, not ended, not pending memberships; empty
/// when there is none.
platform::Date earliestDueDate(core::Session& session);

}  // namespace quorvane::clubs
