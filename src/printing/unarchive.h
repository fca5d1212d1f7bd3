#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "inventory/stock_counters.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class DateTime;
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The refusals of UnArchive_Order, in the order it makes its checks.
inline constexpr std::string_view kUnArchiveNoOrderText =
    "Order no. must be passed to this procedure:  UNARCHIVE_ORDER.";
inline constexpr std::string_view kUnArchiveNoOrdrhistText =
    "Unable to un-archive.  Unable to open ORDRHIST table.";
/// Followed by the base number without leading zeros and kUnArchiveNotFoundTail.
inline constexpr std::string_view kUnArchiveNotFoundText = "Unable to un-archive because order # ";
inline constexpr std::string_view kUnArchiveNotFoundTail = " was not found.";
/// Followed by the year and kUnArchiveNoYearTail.
inline constexpr std::string_view kUnArchiveNoYearText =
    "Unable to find the archived data directory for ";
inline constexpr std::string_view kUnArchiveNoYearTail = ".  Order was not un-archived.";
inline constexpr std::string_view kUnArchiveLiveText =
    "Unable to un-archive.  This order no. was found in the un-archived ORDERS table.";
/// Followed by the order number, kUnArchiveNotArchivedMiddle and the year.
inline constexpr std::string_view kUnArchiveNotArchivedText =
    "Unable to find the archived order # ";
inline constexpr std::string_view kUnArchiveNotArchivedMiddle =
    " in the archived ORDERS table for the year:  ";
/// Another session held a row the move needs (or the live tables) for every try; nothing moved.
inline constexpr std::string_view kUnArchiveBusyText =
    "Unable to un-archive.  Another user is updating these orders.  Please try again.";
/// Followed by the login ID, " on " and the moment (mm/dd/yyyy hh:mm:ss AM/PM).
inline constexpr std::string_view kUnArchiveRestoredText =
    "This order was restored from having been archived by ";

/// Points inside the move at which a test can stop the session, as a workstation that dies.
struct UnArchiveHooks {
    /// After each order's rows are written in the open transaction: its number and how many
    /// orders of the group have been written so far.
    std::function<void(int64_t ordernum, int done)> afterOrder;
    /// After the payment is written, before the commit.
    std::function<void()> beforeCommit;
};

/// The history line of a restored order: kUnArchiveRestoredText, the trimmed login ID,
/// " on " and `when` as mm/dd/yyyy hh:mm:ss AM/PM.
[[nodiscard]] std::string restoredLine(std::string_view login, const platform::DateTime& when);

/// Brings an archived order back into the live tables with every order of its payment
/// (`paynum` above 0) or else its whole family (the `COrdsTmp` rows of the same `origodr`),
/// their lines and that payment. `cordsTmp` is the order screen's `COrdsTmp` standing on the
/// order's row; a number not given (nullopt) is a call without it. Checks in order: both
/// numbers given, `ordrhist` readable, the base order (the last seven digits of the ten-digit
/// number) in the group with the year of its `odr_date`, that year listed, the order not live,
/// the order in the year's `orders` (the last two under the lock below, the year's tables
/// opened only after the live check); the first failing check shows its message and returns
/// false with nothing changed. Then, in one transaction with the live `orders`, `items` and
/// `payments` locked against other writers, each order of the group in ascending number
/// that is archived is appended to `orders` with the restored-by line after its history and
/// `archdate` emptied, its archived row marked deleted; each gets `COrdsTmp.archived` false;
/// its archived lines are moved to `items`; then the archived payment is moved. An order, line
/// or payment already live is not appended again (its archived copy is still marked deleted).
/// A kill leaves all of it or none. A row another session holds, or live tables held past the
/// retries, refuse with kUnArchiveBusyText, nothing changed. `cordsTmp` is left on its tag and
/// row, read again, and the memory variables of its fields are set from that row.
[[nodiscard]] bool UnArchive_Order(core::Session& session, platform::Table& cordsTmp,
                                   std::optional<int64_t> ordernum, std::optional<int64_t> paynum,
                                   const UnArchiveHooks& hooks = {});

/// The stock-adjustment stamp of an order line, kept with the on-hand counts: stamps (`Add`,
/// false when it was stamped already, stamped again) or clears (`Remove`, true) the current
/// row of the `items` work area and the memory variables `inv_adj_dt` and `quants`.
using inventory::Add_Inv_adj_Dates_from_items;
using inventory::Remove_Inv_adj_Dates_from_items;

}  // namespace quorvane::printing
