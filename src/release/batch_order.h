#pragma once

// What the out-of-stock and the no-longer-available runs share: the customer lock of a row,
// reading a stored order into the memory copy they total, and writing the totals back.

#include <cstdint>
#include <vector>

namespace quorvane::platform {
class HeldRecordLock;
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {
class OrderState;
}  // namespace quorvane::order_entry

namespace quorvane::release {

/// Takes `lock` on customer `custnum` in `cust`, tried once: false when another user has the
/// customer open. A customer not in `cust` takes no lock and gives true.
[[nodiscard]] bool lockBatchCustomer(platform::HeldRecordLock& lock, platform::Table& cust,
                                     int64_t custnum);

/// Whether the order's payment is settled (`settled` or `icvsettled`).
[[nodiscard]] bool orderSettled(const platform::Record& order);

/// Adds `ordernum` to `list` unless it is there already.
void addOnce(std::vector<int64_t>& list, int64_t ordernum);

/// Fills the session's line table with order `ordernum`'s stored lines from `items` (each
/// `itemtotal` at 0; the table left on its first row, `items` in the order `ordernum`), then
/// `order` with the ordering customer from `cust` and the header `header`. The tax country
/// is emptied, so the figures stay domestic until a rate is looked up by state.
void loadBatchOrder(core::Session& session, order_entry::OrderState& order,
                    const platform::Record& header, int64_t ordernum, platform::Table& items,
                    platform::Table& cust);

/// Totals `order` over the session's line table: the line totals, the subtotal, the tax and
/// the order total. With `rateByState` a stored tax rate of 0 is looked up by state first.
void totalBatchOrder(core::Session& session, order_entry::OrderState& order, bool rateByState);

/// Copies the totalled `order` into `header`, which keeps its own `taxcountry`.
void writeBatchTotals(const order_entry::OrderState& order, platform::Record& header);

/// Writes each line's `itemtotal` of the session's line table to its `items` row as
/// `it_total`, leaving `items` in the order `itemnum`.
void storeLineTotals(core::Session& session, platform::Table& items);

}  // namespace quorvane::release
