#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

inline constexpr std::string_view kReserveRebuildQuestion =
    "To ensure that reserved counts are correct, make sure that no web orders are in the "
    "queue, and do not take any orders while the update is in progress.  Are you ready to "
    "proceed with the update?";
inline constexpr std::string_view kReserveRebuildStartedText =
    "Updating Reserved Counts, please wait... Started: ";
inline constexpr std::string_view kCollectingReservesText =
    " Collecting total reserves.  Working on SKU: ";
inline constexpr std::string_view kUpdatingMasterText = " Updating the master SKU table.  SKU: ";
inline constexpr std::string_view kNoReserveUpdatesText = " No RESERVE updates were needed. ";
inline constexpr std::string_view kReserveUpdateDoneText = " Reserved count update is done. ";
/// The title of the progress dialog the run can be stopped from with Escape.
inline constexpr std::string_view kReserveRebuildTitle = "Update Reserved Count";

/// How often the rebuild asks for a stock record's lock before it passes the record over.
inline constexpr int kReserveLockAttempts = 10'000;

/// What the session keeps for the rebuild (Session::part<ReserveRebuildState>()).
struct ReserveRebuildState {
    /// The pause between two lock attempts.
    std::chrono::milliseconds lockPause{2};
};

/// One active stock record and the reserved count its open order lines make.
struct RecomputedReserve {
    std::string sku;
    bool kit = false;
    /// A kit's own count is always 0: its lines count on its components.
    int64_t reserved = 0;
    friend bool operator==(const RecomputedReserve&, const RecomputedReserve&) = default;
};

/// The reserved count of every active stock record, in table order, recomputed from the
/// open order lines: one grouped query gives the units each SKU's lines hold (a line counts
/// for every SKU its item maps to), and each kit's units go to its active components times
/// their `bom` quantity. In SQL mode the local copies of `skus` and `skumast` are read.
[[nodiscard]] std::vector<RecomputedReserve> recomputeReserves(core::Session& session);

/// The reserved-count rebuild `update_reserve` (its one optional argument, the safe-mode
/// flag, changes nothing). Asks first; fills `res_skutemp` and `reserves_updated`; sets each
/// plain stock record whose count differs through UpdateReservedCounts "UPD" under its
/// record lock (10,000 attempts; a record that stays locked, or has no catalog item, is
/// passed over), each with its error-log warning; Escape in the progress dialog stops the
/// run, leaving the records set so far. The support login "QX" in debug mode gets the
/// `reserves_updated` report in a preview. Releases only the locks it took.
void update_reserve(core::Session& session, const std::vector<platform::Value>& arguments = {});

/// Registers "update_reserve".
void registerReserveRebuildModules(core::Modules& modules);

}  // namespace quorvane::inventory
