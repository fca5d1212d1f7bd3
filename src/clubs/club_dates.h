#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::platform {
class Table;
}

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// The text of the error-log row written for a call with fewer than three arguments.
inline constexpr std::string_view kTooFewArgumentsMessage =
    "UPDATE_LAST_DATES_AND_NEXT_DUE_DATE proc:   Less than 3 parameters were passed to this "
    "procedure.";

/// A membership's schedule step: `count` days ("D"), weeks ("W") or months ("M", the same
/// day, or the month's last day when it is shorter) after `base`. Empty for an empty base or
/// another unit.
[[nodiscard]] platform::Date nextDueFrom(platform::Date base, std::string_view unit, int64_t count);

/// A history entry's date and time: mm/dd/yyyy hh:mm:ss AM/PM.
[[nodiscard]] std::string historyStamp(const platform::DateTime& when);

/// The replenishment club of an order, given as (order number, clear flag, set flag): its
/// last order, ship and print dates over its orders that are not cancelled (never moving
/// back), its frequency made complete, and in set mode its next due date from the last
/// ship date (ship basis) and then the last print date (print basis), in clear mode an
/// empty due date; (true, true) changes nothing. A due date after `oc_end` is not stored.
/// The membership row is re-read under its lock and written in one update, inside the
/// caller's transaction when there is one. The caller's selected table and the places of
/// `orders`, `clubs` and `fdxtknos` stay. With fewer than the three arguments it records an
/// error-log row and changes nothing. Returns 0, or -1 for too few arguments.
int Update_Last_Dates_And_Next_Due_Date(core::Session& session,
                                        const std::vector<platform::Value>& arguments);
/// The typed form.
int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, bool clearNextDue,
                                        bool setNextDue);
/// The typed form for a caller that has just read the order's `rpclubnum` (`ocnum`) itself,
/// as a run reading many orders at once does: 0 changes nothing.
int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, int64_t ocnum,
                                        bool clearNextDue, bool setNextDue);

/// The club run's move of the membership `ocnum` after its order: `prevnxtdat` takes the
/// due date; print and ship basis empty it (printing or shipping sets it again); order
/// basis moves it one step (frequency defaults as for every client code but 64, the
/// secondary count once there is more than one live order) from the current due date, not
/// from today, and empties it when the step falls after `oc_end`, so no later run bills the
/// date just run again. One locked update of the row, inside the caller's transaction.
/// False when the membership is not there.
bool UpdateNextDueDate(core::Session& session, int64_t ocnum);

/// The club run's dates of the membership `ocnum` after its order `ordernum`: what
/// UpdateNextDueDate and then Update_Last_Dates_And_Next_Due_Date (neither clearing nor
/// setting) would write, read under one lock and written in one update of the row with the
/// run's own fields `also`, inside the caller's transaction. False when the membership is
/// not there.
bool UpdateRunMemberDates(core::Session& session, int64_t ordernum, int64_t ocnum,
                          const std::vector<std::pair<std::string, platform::Value>>& also = {});

/// The same for a caller that stands `clubs` on the membership's row as read under its lock,
/// held in the caller's open transaction (the club run's member): the row is written as it
/// stands, with no lock, savepoint or read of its own. False when `clubs` stands on no live
/// membership.
bool UpdateHeldMemberDates(core::Session& session, platform::Table& clubs, int64_t ordernum,
                           const std::vector<std::pair<std::string, platform::Value>>& also = {});

}  // namespace quorvane::clubs
