#pragma once

#include <string>
#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

inline constexpr std::string_view kClearShipDateQuestion = "Do you want to clear the ship date?";
/// The empty tracking list's one entry.
inline constexpr std::string_view kNoTrackingEntry = "            ";

/// The message for a chosen source key missing from `adverts`.
[[nodiscard]] std::string sourceKeyNotFoundText(std::string_view key);

/// The source-key look-up (`advtlkup`): a key chosen there becomes the order's `advert`
/// and is returned; empty when none was chosen. A chosen key missing from `adverts` is
/// said (and `adverts` put on its first row).
[[nodiscard]] std::string chooseSourceKey(OrderScreen& screen);
/// chooseSourceKey for the callers that read the key from the order. Returns 0.
int LookupSourceKey(OrderScreen& screen);

/// Builds the work table `fdxtemp` of the shown order's tracking numbers (its own first,
/// `sort` -1, then its `fdxtknos` rows; none while unsaved) and the list `trknoarr`.
/// Returns 0.
int CreateTrkArr(OrderScreen& screen);
/// The tracking-number dialog (`fdxtknos`) on `fdxtemp`; afterwards the order's own
/// tracking number, weight, cost and packer follow the list's first row, a first number
/// dates the shipment today and a cleared list may clear the ship date (asked). Returns 0.
int EditTrkNos(OrderScreen& screen);

}  // namespace quorvane::order_entry
