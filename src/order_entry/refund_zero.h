#pragma once

#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

inline constexpr std::string_view kUnarchiveQuestion =
    "This order is archived.  Would you like to un-archive?";
inline constexpr std::string_view kRefundNeedsUnarchiveText =
    "Unable to issue a refund for this order until it has been unarchived.";
inline constexpr std::string_view kRefundUnprocessedQuestion =
    "This order has not been processed.  Are you sure you want to create a refund record?";
inline constexpr std::string_view kRefundNeedsSaveText =
    "Changes must be saved before a refund can be issued.";
/// The control that takes the focus once a zero-value order is set up (the source key).
inline constexpr std::string_view kZeroValueFocusControl = "txtAdvert44";

/// "Issue Refund": a new refund (type "R") of the shown order's active lines with negated
/// quantities, linked to its main order, on the Refund(s) tab in mode "ADD". An archived
/// order is brought back first (after its question); an unprocessed one asks first; the
/// shown order is saved first. True when the refund is set up.
[[nodiscard]] bool IssueRefund(OrderScreen& screen);

/// "Zero Value Order": after the save gate, a new zero-value order (type "Z") sending the
/// shown order's active lines again at price 0 without any discount, shipping 0 with its
/// calculation off; with back orders in use each line's stock is checked again. Only the
/// Order tab is open; mode "ADD". True when it is set up.
[[nodiscard]] bool ZeroValueOrder(OrderScreen& screen);

}  // namespace quorvane::order_entry
