#pragma once

#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::order_entry {

class OrderScreen;
class OrderState;

// The commands of the order screen's buttons and menu over the shown order. Each command
// that leaves the shown order first passes the save gate (VerifyAndSaveRec), so that no
// command drops an operator's changes; a failed save stops the command and leaves the
// screen on the order with every change.

inline constexpr std::string_view kVerifyBadModeText =
    "Invalid parameters.  Call with VerifyAndSaveRec(plCalledFromSaveButton, pcMode).   "
    "VERIFYANDSAVEREC";
inline constexpr std::string_view kAddNoPayPaymentQuestion =
    "Add payment record and mark this order as authorized and settled?";
inline constexpr std::string_view kNoPaymentHoldReason = "No payment information";
inline constexpr std::string_view kUndoQuestion = "Undo Changes?";
inline constexpr std::string_view kPaymentNotEstablishedQuestion =
    "Payment information has not been established for this order.\n\nContinue?";
inline constexpr std::string_view kReactivateQuestion = "Reactivate this Order?";
inline constexpr std::string_view kCancelOrderQuestion = "Cancel this Order?";
inline constexpr std::string_view kPaymentMissingText = "ERROR: Unable to locate payment record.";
inline constexpr std::string_view kLoadingArchivedPaymentText = "Loading Archived Payment data ...";
inline constexpr std::string_view kArchiveHistoryMissingText =
    "ERROR: Unable to locate record archive history table.";
inline constexpr std::string_view kArchivedPaymentMissingText =
    "ERROR: Unable to locate archived payment record.";
inline constexpr std::string_view kNotSavedNotProcessedText =
    "Order not saved or processed.  You must save the order before it can be processed.";
inline constexpr std::string_view kBackOrderedLinesOnRegularText =
    "You cannot process a regular (non-backorder type) order with items marked as "
    "backordered.\n\n Either remove the backorder flag or allow the system to create a "
    "back-order.";
/// The alias under which the payment of an archived order stays open for the payment screen.
inline constexpr std::string_view kArchivedPaymentsAlias = "Archpymt";

/// Whether the shown order differs from its `COrdsTmp` row or carries changes its fields do
/// not show (`dirtydata`). A new order (mode "ADD") always counts as changed.
[[nodiscard]] bool orderChanged(OrderScreen& screen);

/// The save gate: saves the shown order (SaveRec) when it counts as changed (with
/// `datacfg.set_no_pay`, also an unpaid live order) and is not shown for viewing only
/// (`glvieworder`). After a save under `set_no_pay` of an order still without payment it
/// offers an authorized and settled payment. True when saved or when nothing needed saving.
/// A `mode` other than "ADD" or "EDIT" shows kVerifyBadModeText and returns false.
[[nodiscard]] bool VerifyAndSaveRec(OrderScreen& screen, bool fromSaveButton,
                                    std::string_view mode);
/// VerifyAndSaveRec in the screen's own mode, not from the Save button.
[[nodiscard]] bool VerifyAndSaveRec(OrderScreen& screen);

/// "Save (Exit)": saves when needed, after the no-payment warning for an order without
/// payment; true when the screen may close back to the customer screen (`autoexit` false).
[[nodiscard]] bool ReturnToCust(OrderScreen& screen);
/// "Save (New Call)": as ReturnToCust, the warning also for a pending order; true when the
/// screen may close back to the customer search (`autoexit` true).
[[nodiscard]] bool NewCall(OrderScreen& screen);

/// Turns the screen's list choices (source, ship method, catalog rows) back into the
/// order's fields.
void UnPrepareDisplay(OrderScreen& screen);
/// "Undo Changes": after kUndoQuestion a stored order is shown again as last saved (false);
/// a new order is dropped, its drawn gift-certificate numbers go back to `gclost` and the
/// screen is to close back to the customer screen (true). No: false, nothing changed.
[[nodiscard]] bool UndoChanges(OrderScreen& screen);
/// The payment question before leaving a new (or newly saved) standard order with a total
/// and no payment; true to go on.
[[nodiscard]] bool OkToExit(OrderScreen& screen);

/// "New": after the save gate, a new standard order of the customer in the memory copy and
/// an empty line list; mode "ADD". False when the save failed.
[[nodiscard]] bool AddOrder(OrderScreen& screen);
/// "Copy": after the save gate, a new order keeping the customer, source key, ship method,
/// catalog and every line (as new lines); mode "ADD". False when the save failed.
[[nodiscard]] bool CopyOrder(OrderScreen& screen);
/// Cancels an active order or reactivates a cancelled one after its question; true when the
/// status changed (stored by the next save).
[[nodiscard]] bool CancelOrder(OrderScreen& screen);
/// Opens the hold dialog on the order; the order then counts as changed.
void PutOnHold(OrderScreen& screen);
/// Finds the order's payment row (for an archived order in its year's `payments`, left open
/// as kArchivedPaymentsAlias); false after its message when missing.
[[nodiscard]] bool PayRec(OrderScreen& screen);
/// PayRec for an order's memory copy: the table standing on the payment row (`payments`, or
/// for an archived order its year's `payments` open as kArchivedPaymentsAlias), or nullptr
/// after its message.
[[nodiscard]] platform::Table* findOrderPayment(core::Session& session, const OrderState& order);
/// Saves the order and runs the payment screen for it, then shows the order again. False
/// after its message when the save failed or a regular order has back-ordered lines.
[[nodiscard]] bool ProcessPayments(OrderScreen& screen);

/// The customer's fields of the memory copy from the current `cust` row (blanked for a
/// quote without a customer).
void SetTableRelations(OrderScreen& screen);
/// Clears the filter of the selected table.
void UnSetTableRelations(OrderScreen& screen);

// Shared by the commands that start a new order.

/// Gives every gift-certificate number drawn for a line not yet saved (`itemnum` 0 or less)
/// back to `gclost`.
void giveBackUnsavedGiftNumbers(OrderScreen& screen);
/// Puts the screen and the launcher in `mode` ("ADD" or "EDIT").
void setOrderMode(OrderScreen& screen, std::string_view mode);
/// Every `orders` field of the memory copy blanked except those named, with the engine's
/// per-order variables (coupon terms, reasons, flags) reset.
void blankOrderFields(OrderScreen& screen, std::initializer_list<std::string_view> keep);

}  // namespace quorvane::order_entry
