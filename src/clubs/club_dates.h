#pragma once

#include <cstdint>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// The replenishment club's last order, ship and print dates and its next due date for an
/// order, given as (order number, clear flag, set flag). Until the club runs are built this
/// changes nothing; with fewer than the three arguments it records an error-log row.
/// Returns 0, or -1 for too few arguments.
int Update_Last_Dates_And_Next_Due_Date(core::Session& session,
                                        const std::vector<platform::Value>& arguments);
/// The typed form.
int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, bool clearNextDue,
                                        bool setNextDue);

}  // namespace quorvane::clubs
