#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/report/report_layout.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderScreen;
class OrderState;

// The documents the order screen prints.
inline constexpr char kWorkOrderDocument = 'W';
inline constexpr char kPackingSlipDocument = 'P';
inline constexpr char kPickingTicketDocument = 'T';
inline constexpr char kInvoiceDocument = 'I';

// The layouts of those documents.
inline constexpr std::string_view kWorkOrderLayout = "wrkorder";
inline constexpr std::string_view kPackingSlipLayout = "packslp1";
inline constexpr std::string_view kPickingTicketLayout = "pickticket";
inline constexpr std::string_view kInvoiceLayout = "invoice";

// The custom-code hooks that may replace a document.
inline constexpr int kWorkOrderHook = 22;
inline constexpr int kPickingTicketHook = 14;
inline constexpr int kInvoiceHook = 23;

inline constexpr std::string_view kPackingSlipUnprocessedText =
    "You are not allowed to print a packing slip for orders that have not been processed.";
inline constexpr std::string_view kPackingSlipShippedText =
    "You cannot print a packing slip for orders that have already shipped (orders that have a "
    "Tracking number) ";
inline constexpr std::string_view kUnsavedPrintText = "Can not print unsaved orders.";
inline constexpr std::string_view kPackingSlipPrintedText =
    "The packing slip for this order was already printed.";
inline constexpr std::string_view kPackingSlipAgainQuestion =
    "To prevent duplicate orders, there should only be one packing slip printed per order. Are "
    "you sure you want to print it again?";
inline constexpr std::string_view kPackingSlipNotPrintedText = " Packing slip was NOT printed.";
inline constexpr std::string_view kPickingTicketPrintedText =
    "The picking ticket for this order was already printed.";
inline constexpr std::string_view kPickingTicketAgainQuestion =
    "To prevent duplicate orders, there should only be one picking ticket printed per order. "
    "Are you sure you want to print it again?";
inline constexpr std::string_view kPickingTicketNotPrintedText = " Picking Ticket was NOT printed.";
inline constexpr std::string_view kUndefinedSetText = "Unable to ship undefined set.";
inline constexpr std::string_view kPrintAbortedText = "Print aborted.";
inline constexpr std::string_view kNoInvoiceNumberText =
    "ERROR: Unable to get a unique invoice number";

/// The question asked before printing a document ("Print Invoice?"); empty for a letter
/// that names no document.
[[nodiscard]] std::string_view printQuestion(char document);

/// The order screen's save of the shown order before it is printed: true when the order
/// is saved (or had nothing to save), false when it could not be saved.
using PrintSaveGate = std::function<bool()>;

/// Prints one document ('W', 'P', 'T' or 'I') of the order shown on `screen`: the totals
/// are recomputed, a packing slip of an unprocessed or shipped order is refused, the order
/// is saved through `saveGate`, the operator is asked, the address and line tables are
/// built by printing's FillBillToShipToCursors and UpdateItemLotTable, and the layout runs
/// unless the client's custom-code hook replaced it. An invoice's number is drawn before
/// the print (it is printed on it) and stays. The print marks (work-order print date and
/// `printed`, pick/pack print date, packer, club dates, the payment's first invoice date)
/// are stamped on the `orders` row, its `COrdsTmp` row and the memory copy only once the
/// report service accepted the document or a client program printed it: a cancelled or
/// failed print stamps nothing. A duplicate packing slip or picking ticket is printed only
/// after a warning and a second question; a picking ticket of an order with a set whose
/// components are not defined is not printed (kUndefinedSetText and
/// kPickingTicketNotPrintedText). Afterwards the memory copy is reloaded from the
/// order's `COrdsTmp` row (the customer number kept). True when the order was saved,
/// printed or not; false when it was refused before the save, could not be saved, or the
/// letter names no document.
[[nodiscard]] bool PrintForm(OrderScreen& screen, char document, const PrintSaveGate& saveGate);

/// Gives the current row of the `orders` work area its invoice number: the number it has,
/// or the next one of the counter `recnos` "ORDERS" / "INVOICE_NO" (created once at
/// `datacfg.beg_inv_no` - 1 when that is above 0 and the row is missing), stored in the
/// row's `invoice_no`. -1 after "ERROR: Unable to get a unique invoice number" when no
/// number could be drawn (or no `orders` row is current); the row then keeps no number.
/// The table keeps its order and row; its filter is cleared.
[[nodiscard]] int64_t Get_Invoice_Num(core::Session& session);

/// The next invoice number of the counter Get_Invoice_Num draws from (created as it says),
/// written nowhere else: the caller stores it. -1 after "ERROR: Unable to get a unique
/// invoice number" when none could be drawn.
[[nodiscard]] int64_t nextInvoiceNumber(core::Session& session);

/// The address lines the order screen's layouts print, from the first row of the work
/// table `alias` (`billcust`, `tocust`): "<prefix>name", "<prefix>company",
/// "<prefix>street", "<prefix>place" and "<prefix>country". Nothing when it is not open or
/// empty.
void addAddressLines(core::Session& session, std::map<std::string, platform::Value>& values,
                     std::string_view alias, const std::string& prefix);

/// Registers the layouts of the order documents.
void registerOrderPrintingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::order_entry
