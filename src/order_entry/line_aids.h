#pragma once

#include <string>
#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

inline constexpr std::string_view kLineEofText =
    "EOF file encountered!  You must select a item line before deleting!";
inline constexpr std::string_view kLineBofText =
    "BOF file encountered!  You must select a item line before deleting!";
inline constexpr std::string_view kSelectItemFirstText = "You need to select an Item # first.";
inline constexpr std::string_view kItemNotFoundText = "Unable to locate this item.";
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

/// The "Typo" removal: deletes the current `ItemTemp` line outright, makes the first line
/// current and selected, recomputes subtotal, tax and total and marks the order changed.
/// 0; -1 after its message when no line is current.
[[nodiscard]] int DataEntryError(OrderScreen& screen);

/// F6: the item notes of the current line's item (`itemnote`). Says why not on a line
/// without an item or an item without a stock record. Returns 0.
int ItemNotes(OrderScreen& screen);

/// The daily specials offered once while the screen is open, at the first save of a new
/// standard order: 0 when none were offered or the dialog was left with Exit; -1 when it
/// was left otherwise (specials were added), so the save stops for the operator to see them.
[[nodiscard]] int DisplayDS(OrderScreen& screen);
/// After DisplayDS returned -1: the totals chain, the line list and the display. Returns 0.
int ProcessDS(OrderScreen& screen);

/// The cross-sell offer of the current line's item: the dialog opens when the item has
/// cross-sell rows and its stock record shows them by itself, or whenever `csbtnprssd` is
/// set (the Up Sell button), which is cleared afterwards. Returns 0.
int GetCrossSell(OrderScreen& screen);
/// After cross-sell items were added: the totals chain, the line list and the display.
int ProcessCS(OrderScreen& screen);

/// Builds the work table `fdxtemp` of the shown order's tracking numbers (its own first,
/// `sort` -1, then its `fdxtknos` rows; none while unsaved) and the list `trknoarr`.
/// Returns 0.
int CreateTrkArr(OrderScreen& screen);
/// The tracking-number dialog (`fdxtknos`) on `fdxtemp`; afterwards the order's own
/// tracking number, weight, cost and packer follow the list's first row, a first number
/// dates the shipment today and a cleared list may clear the ship date (asked). Returns 0.
int EditTrkNos(OrderScreen& screen);

}  // namespace quorvane::order_entry
