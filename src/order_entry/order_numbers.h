#pragma once

#include <cstdint>
#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The highest main order number: main numbers take the last seven of ten digits.
inline constexpr int64_t kHighestMainOrder = 9'999'999;

/// Draws the next main order number into `ordernum` of the order and returns it; -1 after
/// its message when none could be drawn or the counter has passed kHighestMainOrder. The
/// customer's fields are read again from the current `cust` row.
[[nodiscard]] int64_t GetOrdernum(core::Session& session, OrderState& order);
/// Draws the next line number into `itemnum` of the order and returns it; -1 after its
/// message.
[[nodiscard]] int64_t GetItemnum(core::Session& session, OrderState& order);
/// Draws `count` consecutive line numbers with one commit: the first, or -1 after the
/// message of GetItemnum.
[[nodiscard]] int64_t GetItemnums(core::Session& session, int64_t count);

/// Who asks for a sub-order number: the two procedures share the rule and the lock.
enum class SubOrderCaller { OrderSave, BatchSplit };
/// The number of a new back order or refund of the order's `backodrnum` (kind from
/// `odr_type`), into `ordernum`; -1 after its messages. Runs inside the caller's write
/// transaction, under a lock of the main order number held to its end, so two writers never
/// take the same sub-number.
[[nodiscard]] int64_t GetSubOdrNum(core::Session& session, OrderState& order,
                                   SubOrderCaller caller);

/// The kind an order number names: 'B' (first of ten digits 1), 'R' (2), else '\0'.
[[nodiscard]] char kindOfOrderNumber(int64_t ordernum);
/// The main order of a number: its last seven digits.
[[nodiscard]] int64_t mainOrderOf(int64_t ordernum);
/// The sub-number of a number: its digits 2-3 of ten.
[[nodiscard]] int subNumberOf(int64_t ordernum);
/// The main box text: the main number without leading zeros, "NEW" below 1.
[[nodiscard]] std::string cmainodr(int64_t ordernum);
/// The sub box text: the two sub-number digits, empty below 1.
[[nodiscard]] std::string csubodr(int64_t ordernum);

}  // namespace quorvane::order_entry
