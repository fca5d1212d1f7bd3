#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The highest main order number: main numbers take the last seven of ten digits.
inline constexpr int64_t kHighestMainOrder = 9'999'999;

// The numbering's messages.
inline constexpr std::string_view kNoOrdernumText = "ERROR: Unable to get a unique ordernum";
inline constexpr std::string_view kNoItemnumText = "ERROR: Unable to get a unique itemnum";
inline constexpr std::string_view kTooManySubOrdersText =
    "ERROR: Too many sub-orders linked to this order - create a new order for these items";
/// The error-log text of a batch split asked for the sub-order of main order 0.
inline constexpr std::string_view kZeroBackodrnumText =
    "M.BACKODRNUM was zero, which will create a new b/o no. with a zero base order no.";
/// Followed by the number drawn and kMainOrdersUsedUpTail: a main number past
/// kHighestMainOrder, which would name another order's back orders and refunds.
inline constexpr std::string_view kMainOrdersUsedUpText =
    "ERROR: Unable to get a unique ordernum.  Main order numbers end at 9999999; the number "
    "drawn was ";
inline constexpr std::string_view kMainOrdersUsedUpTail = ".  No order was saved.";

/// Draws the next main order number into `ordernum` of the order and returns it; -1 after
/// its message when none could be drawn or the counter has passed kHighestMainOrder (the
/// number drawn is then a gap, and nothing else is written). The customer's fields are read
/// again from the current `cust` row first.
[[nodiscard]] int64_t GetOrdernum(core::Session& session, OrderState& order);
/// Draws the next line number into `itemnum` of the order and returns it; -1 after its
/// message.
[[nodiscard]] int64_t GetItemnum(core::Session& session, OrderState& order);
/// Draws `count` consecutive line numbers with one commit: the first, or -1 after the
/// message of GetItemnum ("Invalid parameter(s).  GetItemnums" for a count below 1).
[[nodiscard]] int64_t GetItemnums(core::Session& session, int64_t count);

/// Who asks for a sub-order number: the two procedures share the rule and the lock.
enum class SubOrderCaller { OrderSave, BatchSplit };
/// The number of a new back order or refund of the order's `backodrnum` (kind from
/// `odr_type`: `B` a back order, any other a refund), into `ordernum`; -1 after its two
/// messages when the main order has 99 of that kind. It must run inside the caller's write
/// transaction on the data set's connection (std::logic_error otherwise), which then holds
/// a lock of the main order number to its end: another session numbering a sub-order of the
/// same main order waits there until this one's row is committed or rolled back, so no two
/// writers take one number. The batch split records main order 0 in the error log and goes
/// on.
[[nodiscard]] int64_t GetSubOdrNum(core::Session& session, OrderState& order,
                                   SubOrderCaller caller);

/// The kind an order number names: 'B' (first of ten digits 1), 'R' (2), else '\0'.
[[nodiscard]] char kindOfOrderNumber(int64_t ordernum);
/// The main order of a number: its last seven digits (0 below 1).
[[nodiscard]] int64_t mainOrderOf(int64_t ordernum);
/// The sub-number of a number: its digits 2-3 of ten (0 below 1).
[[nodiscard]] int subNumberOf(int64_t ordernum);
/// The main box text: the main number without leading zeros, "NEW" below 1.
[[nodiscard]] std::string cmainodr(int64_t ordernum);
/// The sub box text: the two sub-number digits of a back order or refund, else empty.
[[nodiscard]] std::string csubodr(int64_t ordernum);

}  // namespace quorvane::order_entry
