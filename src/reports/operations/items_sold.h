#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::reports::operations {

// The items-sold table `skus_sold`: per SKU and calendar month the units and dollars shipped
// and returned and the units used (shipped alone or inside a set). The update sums the live
// order lines into the work table `temp_items_ordered` (reads only), then, holding the run
// lock of `skus_sold`, removes the rows from the cutoff on and writes the new ones in one
// short transaction, so a session that dies meanwhile leaves the table as it was.

inline constexpr std::string_view kItemsSoldQuestion =
    "This program will update the items sold per month (item is considered to be sold if it "
    "has been shipped).  This may take a few minutes.  Continue?";
inline constexpr std::string_view kItemsSoldDone = "Update has been completed.";
inline constexpr std::string_view kItemsSoldAdded = "Records Added:  ";
inline constexpr std::string_view kItemsSoldUpdated = "Records Updated:  ";
inline constexpr std::string_view kItemsSoldTwoParameters =
    "Two parameters must be passed to this program.  Program aborted.";
/// A second session asking for the update while one runs it.
inline constexpr std::string_view kItemsSoldBusy =
    "The items sold per month are being updated at another workstation.  Please try again "
    "later.";
/// The crash point between the removal of the old rows and the writing of the new ones.
inline constexpr std::string_view kItemsSoldCrashPoint = "items_sold.removed";

/// What one update did.
struct ItemsSoldOutcome {
    /// False when nothing was written: the question declined, or another session held the run.
    bool ran = false;
    bool fullRebuild = false;
    /// The first day whose rows were replaced (empty for a full rebuild).
    platform::Date cutoff;
    int64_t added = 0;
    int64_t updated = 0;
};

/// The first day of the month two months before `lastUpdate`'s (14 April gives 1 February).
[[nodiscard]] platform::Date itemsSoldCutoff(platform::Date lastUpdate);

/// `update_items_sold`: with `messagesOff` no question and no closing message (a second
/// session's run is then skipped silently); `updateAll` rebuilds every month, else from the
/// cutoff of the latest `update_dt` on (a table without one is rebuilt whole).
ItemsSoldOutcome update_items_sold(core::Session& session, bool messagesOff, bool updateAll);

/// The module `update_items_sold` with its two logical values; fewer gives the abort box.
void registerItemsSoldModules(core::Modules& modules);

}  // namespace quorvane::reports::operations
