#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

/// Limits `COrdsTmp` to one tab's orders (the screen's setfilteron_cordstmp): the main
/// orders (`odrtype` empty) for `tabOrType` empty, "O", "E", "S" or "Z"; otherwise the back
/// orders ("B") or refunds ("R") of the main order of `ordernum`. Without a type it comes
/// from the number's first digit. `move` first puts the main order (orders tab) or the
/// list's first row current. Numbers the list in `recnum` (order-number order) and counts
/// it into `totalorders`; an order number given keeps the row that was current, else the
/// last row is current. The screen's `ctab` follows the tab.
void OrderFilter(OrderScreen& screen, std::optional<int64_t> ordernum = std::nullopt,
                 std::optional<std::string> tabOrType = std::nullopt, bool move = false);

/// Moves within the current tab's list after the save gate: the first, previous, next or
/// last row (previous on the first and next on the last stay), and shows that order. False
/// when the save failed or a new order is shown (nothing moves).
[[nodiscard]] bool FirstRec(OrderScreen& screen);
[[nodiscard]] bool PrevRec(OrderScreen& screen);
[[nodiscard]] bool NextRec(OrderScreen& screen);
[[nodiscard]] bool LastRec(OrderScreen& screen);

/// A seven-character main number without its leading zeros ("NEW" stays "NEW").
[[nodiscard]] std::string Strip(std::string_view number);

}  // namespace quorvane::order_entry
