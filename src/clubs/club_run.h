#pragma once

#include <cstdint>
#include <string_view>

#include "clubs/club_selection.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

inline constexpr std::string_view kRunLogFile = "Add_Repl_Club_Orders.log";
inline constexpr std::string_view kNoMemberPickedText =
    "You must select at least one member to process.";

/// What a club run reads from its caller and leaves for it.
struct ClubRun {
    /// The due-date range the options screen selected by.
    ClubRunRange range;
    /// The run number, 0 until the run has one (`currbatchno`); the pick list reads it for
    /// its exceptions report.
    int64_t currbatchno = 0;
    /// Exception rows (open orders found) recorded by this run.
    int64_t exceptions = 0;
};

/// `clubaddo`: the run over the picked rows of the selection area (`selected` "Yes"), in
/// its current order. Writes the run header, locks the members' customers, and makes each
/// member's order, lines, back order, payments, reserved counts, customer totals and
/// membership changes in one transaction of its own. Inside it the membership is read again
/// under its lock and skipped when already billed in this run (an order with its
/// `rpclubnum` and this run number) or no longer due in the range (an earlier run moved its
/// due date, it went pending or ended); a membership held at another workstation is left
/// out whole with a message and the run goes on. Prints the run summary,
/// offers the exceptions, shows the closing message and logs to the user's run log.
/// 0 when the run ends normally, -1 when it stops (every member done so far stays whole).
int clubaddo(core::Session& session, ClubRun& run);

}  // namespace quorvane::clubs
