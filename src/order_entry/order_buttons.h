#pragma once

#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

// The order screen's command buttons and tab clicks as operations on the screen's model;
// the Qt view calls them and refreshes itself afterwards. A button that releases the
// screen closes the model.

inline constexpr std::string_view kRecordSavedNotice = " Record saved.";
inline constexpr int kRecordSavedMilliseconds = 400;
inline constexpr std::string_view kCopyQuestion = "Make a copy of this order?";
inline constexpr std::string_view kCopyFailedText =
    "Copy did not work, please close this order and create a NEW order.";
inline constexpr std::string_view kUndoExitQuestion = " Cancel Changes? ";

/// The tab pages: Order, Backorder(s), Refund(s).
inline constexpr int kOrderPage = 1;
inline constexpr int kBackorderPage = 2;
inline constexpr int kRefundPage = 3;

/// "Save": saves the shown order; a new order (or a back order split off) is then shown on
/// its own tab with its number. True when saved; a refused save keeps every change.
bool saveButton(OrderScreen& screen);
/// "Save (New Call)": true when the screen was released for a new customer search.
bool saveNewCallButton(OrderScreen& screen);
/// "Save (Exit)": true when the screen was released back to the customer screen.
bool saveExitButton(OrderScreen& screen);
/// "New": a new standard order on the Order tab; true when it was set up.
bool newButton(OrderScreen& screen);
/// A new standard order set up after AddOrder (no question first): the Order tab alone,
/// mode "ADD", the display updated. False when AddOrder refused.
bool showNewOrder(OrderScreen& screen);
/// "Copy": a copy of the shown order on the Order tab; true when it was set up.
bool copyButton(OrderScreen& screen);
/// "Cancel Order" / "Activate Order": true when the status changed (the order is then
/// changed).
bool cancelButton(OrderScreen& screen);
/// "Hold": the hold dialog; the order counts as changed afterwards.
void holdButton(OrderScreen& screen);
/// "Undo Changes": true when a new order was dropped and the screen released.
bool undoButton(OrderScreen& screen);
/// "Undo (Exit)": after its question the screen is released without saving; gift-
/// certificate numbers drawn for lines not yet saved go back to `gclost`. True when
/// released.
bool undoExitButton(OrderScreen& screen);

enum class NavigationButton { Top, Previous, Next, End };
/// Top, Previous, Next, End: the payment question for an unpaid live order, then the move.
/// True when another row was loaded.
bool navigationButton(OrderScreen& screen, NavigationButton button);

/// A click on a tab page (kOrderPage ...): loads the order the tab lists and shows it. A
/// click on the page shown, or a refused switch, changes nothing (the shown order keeps
/// its changes). True when another order was loaded.
bool tabClick(OrderScreen& screen, int page);

}  // namespace quorvane::order_entry
