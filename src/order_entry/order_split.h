#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/record.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The split's message when no back-order number could be drawn.
inline constexpr std::string_view kSplitNoNumberText =
    "ERROR: Unable to get a unique ordernum for split order. ";

/// Splits the current row of the session's `orders` area: its active back-ordered lines
/// move, under new line numbers, to a new back order numbered from the order's main order,
/// and both orders' subtotal, tax and total are worked out again. An order of kind `E`
/// (empty parent) hands its payment, shipping, hold and history to the back order and
/// keeps a shipping of 0. Everything is written in one transaction: on any failure nothing
/// is stored and the messages are shown once it has rolled back.
///
/// True when split: `order` then holds the back order's fields, `orders` stands on its row,
/// and `*newOrdernum` (when given) is its number. False when the order has no line to move,
/// when no back-order number or line number could be drawn, or when a write failed: `order`
/// then holds the order's own fields with `ordernum` -1, `orders` stands on the order and
/// `*newOrdernum` is -1. Without a current `orders` row: "Invalid parameter(s).  SplitOrder",
/// false, `order` untouched. The caller's selected area is selected again in every case.
/// The split works on its own copy of the lines in memory, so the caller's `ItemTemp` is
/// never touched.
[[nodiscard]] bool SplitOrder(core::Session& session, OrderState& order,
                              int64_t* newOrdernum = nullptr);

/// The stored lines of an order and of the back order split off it, as the split left them
/// (records of `items`).
struct SplitLines {
    std::vector<platform::Record> order;
    std::vector<platform::Record> backOrder;
};

/// As SplitOrder, for a caller that has read the order's stored lines already, under its
/// locks and in its transaction: `storedLines` are the order's live `items` rows as stored
/// now, each with its record number; they are not read again. When split, `splitLines`
/// (when given) gets both orders' lines, for SplitOdrDisc.
[[nodiscard]] bool SplitOrder(core::Session& session, OrderState& order,
                              const std::vector<platform::Record>& storedLines,
                              int64_t* newOrdernum, SplitLines* splitLines);

/// Shares the order discount of order `ordernum` between it and its new back order
/// `backOrdernum` by their active lines' totals: the order's share rounded to cents, the
/// back order's the rest, so the two sum to the discount; each `subtotal` becomes its line
/// sum less its share, its `tax` is worked out again on its share (as OdrTax) and its
/// `odr_total` follows. Nothing changes when the two sums are 0 or either order is missing.
/// When `order` holds one of the two, those four fields follow. 0; -1 with
/// "Invalid parameter(s).  SplitOdrDisc" for numbers below 1 or twice the same.
[[nodiscard]] int SplitOdrDisc(core::Session& session, OrderState& order, int64_t ordernum,
                               int64_t backOrdernum);
/// As SplitOdrDisc, with both orders' stored lines handed over (as SplitOrder left them)
/// rather than read again.
[[nodiscard]] int SplitOdrDisc(core::Session& session, OrderState& order, int64_t ordernum,
                               int64_t backOrdernum, const SplitLines& lines);

/// Writes the lines of the working copy `lines` into `items` as lines of `order`'s
/// `ordernum`: every line number is drawn first in one block (GetItemnums), then each line's
/// stored row (by its old number, when above 0) is deleted and a row with all its fields,
/// the new number and the order's number appended (its `giftcert` rows follow it to the new
/// number); the working copy notes both numbers.
/// 0; -1 (nothing written) when the line numbers could not be drawn, or with "Invalid
/// parameter(s).  BkoItems" when the order has no number. A failed write throws
/// (StoreError, OrderWriteError): the caller's transaction rolls back.
[[nodiscard]] int BkoItems(core::Session& session, OrderState& order, platform::Table& lines);

/// The split's subtotal over the working copy: the active lines' `it_total` (back-ordered
/// lines only on a back order, none on a zero-value order) less `odr_disc`. 0.
int OdrSubTotal(core::Session& session, OrderState& order, platform::Table& lines);
/// The split's tax: unchanged with `notaxcalc`; with a `taxrate` above 0 the taxable active
/// lines' totals (back-ordered lines only on a back order) less `odr_disc` when that sum is
/// not 0, never below 0 on a sale, times the rate, rounded to cents; otherwise 0. 0.
int OdrTax(core::Session& session, OrderState& order, platform::Table& lines);
/// The split's total: `subtotal` + `tax` + `shipping`, rounded to cents. 0.
int OdrTotal(core::Session& session, OrderState& order);

}  // namespace quorvane::order_entry
