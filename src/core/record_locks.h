#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::core {

/// How often DoTableUpdate writes a buffered row before it gives up.
inline constexpr int kDoTableUpdateAttempts = 5;

/// One lock request on the table's current record under the session's lock-retry setting.
/// When refused shows "Record is locked by another user. ..." and returns false; false
/// without a message at the end of the table.
[[nodiscard]] bool LockRec(Session& session, platform::Table& table);

/// Locks the table's current record with `attempts` tries, then sets the session back to
/// retry-until-granted whatever it was before. No message.
[[nodiscard]] bool Locked(Session& session, platform::Table& table, int attempts);

/// Selects `cust` in the order `custnum`, finds the customer and locks its record with five
/// tries (no message when refused). A customer that is not there shows a message; false.
[[nodiscard]] bool LockCust(Session& session, int64_t custnum);

/// Releases every record lock of the session; the workstation lock and the open-table
/// locks stay.
void QX_Unlock_All(Session& session);

/// True when the current record of the table under `alias` differs from its memory copy in
/// a field whose name does not begin with one of the skip names (empty ones leave nothing
/// out). Text is compared without trailing blanks, numbers by value.
[[nodiscard]] bool DirtyData(Session& session, std::string_view alias,
                             const platform::Record& memory, std::string_view skip1 = {},
                             std::string_view skip2 = {}, std::string_view skip3 = {},
                             std::string_view skip4 = {}, std::string_view skip5 = {});

/// Writes a buffered row back to the table under `alias` in a transaction (its record when
/// it has a record number, else a new one), overwriting other sessions' changes; a failed
/// write is rolled back and tried again up to kDoTableUpdateAttempts times. False with a
/// message when every attempt failed or the alias is not open.
[[nodiscard]] bool DoTableUpdate(Session& session, std::string_view alias,
                                 const platform::Record& buffered);

/// Runs `write`; false, after the message `busyText`, when another session holds a record it
/// needs (whatever it wrote in a transaction of its own is rolled back by then).
template <typename Write>
[[nodiscard]] bool writeOrSayBusy(Session& session, std::string_view busyText, Write&& write) {
    if (platform::unlessRecordLocked(std::forward<Write>(write))) {
        return true;
    }
    session.ui().message(std::string(busyText));
    return false;
}

}  // namespace quorvane::core
