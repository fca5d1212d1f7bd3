#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

// --- the reason comments' texts ---------------------------------------------------------
inline constexpr std::string_view kRefundReasonTitle = "Refund Reason:  ";
inline constexpr std::string_view kZeroValueReasonTitle = "Zero Value Reason:  ";
inline constexpr std::string_view kRefundReasonsByLineTitle = "Refund Reasons for Order # ";
inline constexpr std::string_view kReasonNotFoundText = "Reason Not Found";
/// The highest reason numbers of refunds (per order) and of zero-value orders.
inline constexpr int64_t kLastRefundReason = 29;
inline constexpr int64_t kLastZeroValueReason = 9;

/// The text a refund reason number (`reas_type`) stands for in its comment's title: the
/// reasons 1 to 17 with a full stop, 18 to 29 without, "Reason Not Found" for any other.
[[nodiscard]] std::string refundReasonText(int64_t reason);
/// The same for a zero-value reason: 1 to 9 with a full stop, empty for any other number.
[[nodiscard]] std::string zeroValueReasonText(int64_t reason);

/// Whether the order is kept as a zero-value order: kind "Z", or a back order ("B") of one
/// (`zerovalue`).
[[nodiscard]] bool isZeroValueOrder(const OrderState& order);

/// The asking part of the save, run before its write begins when `ItemTemp` has lines: a
/// refund without its reason (per line with `datacfg.rr_by_line`: no active line has a
/// `reason_no`; else `reas_type` 0) opens the refund-reason dialog, a zero-value order
/// with `reas_type` 0 the zero-value reason dialog (orderDialogs). The save goes on
/// whatever the user chose. Returns 0.
[[nodiscard]] int RefundorZeroComm(core::Session& session, OrderState& order);

/// The writing part, run inside the save's write transaction after the lines are written
/// and before the `orders` row is: records the reason of a refund or zero-value order as
/// the order's customer comment in `custcmts` (a new one numbered into `refcmtnum` or
/// `zerocmtnum`, or the kept one rewritten). A refund with reasons by line goes through
/// Save_Refund_Comments_By_Line. A kept number whose comment is gone shows (queued) the
/// warning and writes nothing. No question is asked. Throws OrderWriteError when no
/// comment number can be drawn; a refused row lets the StoreError go. Returns 0.
[[nodiscard]] int SaveRefandZVCmts(core::Session& session, OrderState& order);

/// The refund's reasons by line, inside the save's write: one comment whose text has a line
/// per `ItemTemp` line in display order ("Item:  " item " - " reason "  [ " notes " ]", or
/// "Reason # " number " not found."), joined by carriage returns, titled "Refund Reasons for
/// Order # " and the number; written anew on every save (a new comment, or the one of
/// `refcmtnum` rewritten). Every line's `rr_cmt_no`, in `ItemTemp` and in its stored
/// `items` row, takes the comment's number. Failures as SaveRefandZVCmts. Returns 0.
[[nodiscard]] int Save_Refund_Comments_By_Line(core::Session& session, OrderState& order);

/// Writes one `custcmts` row of a customer: a number from GetRecNo, the title, the text as
/// its comments, `cstdisplay` = `popup`, `editable`, today's date and the time, with the
/// order and sales ID given (0 and empty for none). Writes on the data set's connection, so
/// it belongs to a transaction the caller has open there. The new comment's number, or -1
/// (nothing written) when no number could be drawn (GetRecNo showed why) or `custcmts`
/// cannot be opened.
[[nodiscard]] int64_t AddCustomerComment(core::Session& session, int64_t custnum,
                                         std::string_view title, std::string_view text, bool popup,
                                         bool editable, int64_t ordernum = 0,
                                         std::string_view salesId = {});

}  // namespace quorvane::order_entry
