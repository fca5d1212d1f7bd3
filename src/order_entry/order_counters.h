#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The procedure names the counters give their messages and error-log rows.
inline constexpr std::string_view kUpdateCatgSKUCountsName = "UPDATECATGSKUCOUNTS";

/// Moves the catalog counters (`catgskus`) and the stock counts for the lines of `ItemTemp`
/// that the save of the order changes, against their stored `items` rows; `aemode` is the
/// mode of the save ("ADD" or "EDIT"). In edit mode the stored order is the row of
/// `COrdsTmp` for the order, and a stored line of that order (an undeleted `items` row)
/// that has no row in `ItemTemp` any more is a removed line. In add mode every line is new.
///
/// Runs inside the save's write transaction. Every move of the save is worked out first;
/// then the counter rows are moved by increments in key order (catalog, item) and the stock
/// records in SKU order, so two saves never wait on each other crosswise. A refused lock or
/// a stock move that fails throws OrderWriteError (the whole save rolls back). The restock
/// of a refund line runs in a savepoint of its own: when it fails the line takes back its
/// stored restock flag and the save goes on. Status notes go into the order's `odrstatus`.
/// Returns 0; another mode shows "Invalid parameter(s).  UPDATECATGSKUCOUNTS" and gives -1
/// with nothing moved.
int UpdateCatgSKUCounts(core::Session& session, OrderState& order, std::string_view aemode);

/// Takes the stored line `itemnum` back out of the counts of the stored order (the row of
/// `COrdsTmp` for the order), with the moves applied at once as UpdateCatgSKUCounts applies
/// them. A line that is missing, deleted or stored as not active moves nothing. Returns 0.
int DeductCountsForItem(core::Session& session, OrderState& order, int64_t itemnum);

/// Moves the counts of every stored line of the order for a cancellation (`newStatus` "D")
/// or a reactivation ("A") and appends the status notes, applied as UpdateCatgSKUCounts
/// applies its moves. Lines stored as not active take no part. Returns 0; another status
/// shows "Invalid parameter(s).  ORDERSTATUSCHANGED" and gives -1 with nothing moved.
int OrderStatusChanged(core::Session& session, OrderState& order, std::string_view newStatus);

}  // namespace quorvane::order_entry
