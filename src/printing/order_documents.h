#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

inline constexpr std::string_view kNoSlipParameterText =
    "Unable to print packing slip.  No parameter was passed to the PRINT_PACKING_SLIP procedure.";
inline constexpr std::string_view kInvalidSlipOrderText =
    "Unable to print packing slip.  Invalid order no. was passed to the PRINT_PACKING_SLIP "
    "procedure.";
inline constexpr std::string_view kNoCompanyNameText =
    "Unable to find a company name for the packing slip.  Please  enter a name in the DATACFG "
    "table before continuing.";
inline constexpr std::string_view kSlipNotProcessedText =
    "You are not allowed to print a packing slip for orders that have not been processed.";
inline constexpr std::string_view kSlipPrintedByQuestion =
    "Warning! Warning! Warning! This order was previously printed by ";
inline constexpr std::string_view kSlipPrintedByQuestionEnd =
    ".  Are you sure you want to print the packing slip?";
inline constexpr std::string_view kSlipDuplicateQuestion =
    "This will be a duplicate packing slip.  Are you sure you want to print the packing slip "
    "again?";
inline constexpr std::string_view kSlipShippedQuestion =
    "Warning! Warning! Warning! This order has been shipped.  Are you sure you want to print "
    "the packing slip?";
inline constexpr std::string_view kSlipSureQuestion =
    "Are you sure you want to print the packing slip?";
inline constexpr std::string_view kFutureHoldPackedOn = "FUTURE HOLD PACKED ON ";

/// The custom-code hook that may replace the invoice print.
inline constexpr int kInvoicePrintHook = 23;
/// The layout of the invoice.
inline constexpr std::string_view kInvoiceLayoutName = "invoice";

/// "Unable to locate order # <n> in the ORDERS table.  Unable to print packing slip."
[[nodiscard]] std::string slipOrderMissingText(int64_t ordernum);
/// "Payment no. <n>:  Not found in the PAYMENTS table or it is invalid.  Unable to print
/// packing slip."
[[nodiscard]] std::string slipPaymentMissingText(int64_t paynum);
/// The refusal of a packing-slip form that names none of the declared layouts.
[[nodiscard]] std::string slipFormMissingText(std::string_view form);

/// The duplicate and shipped questions of a slip for the order's memory copy `order`: two
/// when it was printed before (`packslpdt`), two when it has shipped (`shiptrack` or
/// `fxshipdate`); false at the first No.
[[nodiscard]] bool slipAgainAllowed(core::Session& session, const platform::Record& order);

/// Why a slip that printed left its order without its stamps.
enum class SlipNotStamped {
    Locked,     // another user holds the order
    Cancelled,  // the order was cancelled while the slip printed
    Gone,       // the order is no longer in ORDERS
};
/// "The packing slip of order # <n> printed, but <why>: it is not marked as packed." (with
/// " or shipped" before the stop when `shipping`).
[[nodiscard]] std::string slipNotStampedText(int64_t ordernum, SlipNotStamped why,
                                             bool shipping = false);
/// The stamps of a printed slip, written under the order row's engine lock in one
/// transaction with the club dates: packed by and at, the first print date and time, the
/// overnight flag when `overnight` and, for a Pack & Hold order whose tracking field is
/// empty or already holds the placeholder, "FUTURE HOLD" with today's ship date and its
/// history line. nullopt when written; else why nothing was written (the order row is gone
/// or another session holds it).
[[nodiscard]] std::optional<SlipNotStamped> stampPrintedSlip(core::Session& session,
                                                             int64_t ordernum, bool overnight);

/// Prints the packing slip of one processed order straight to the printer and stamps the
/// order as packed. `ordernum` empty stands for a call without an argument. Refusals show
/// their message; the duplicate and shipped questions may cancel. The stamps (packed by and
/// at, the first print date, a Pack & Hold order's "FUTURE HOLD", the overnight flag, the
/// club dates) are written in one transaction only once the report service answered Done;
/// a cancelled or failed print changes nothing. The customer stays locked (when the lock
/// was had) for the caller's module. 0 when the slip was printed, -1 otherwise.
[[nodiscard]] int Print_Packing_Slip(core::Session& session, std::optional<int64_t> ordernum);
/// The call by arguments (the module form): no argument, or one that is no number, is
/// refused as the typed form refuses a missing or invalid order number.
[[nodiscard]] int Print_Packing_Slip(core::Session& session,
                                     const std::vector<platform::Value>& arguments);

/// Prints one invoice over every order of payment `paynum` under one invoice number (the
/// first order's, or the next one of the invoice counter when it has none) and writes
/// nothing: the caller stores the number with recordPrintedInvoice once this answered.
/// Custom-code hook 23 may replace the print. The selected work area is kept. The number
/// when the print answered Done (or a client program printed); -1 when the payment number
/// is below 1, no order has it, no number could be drawn, or the print was cancelled or
/// failed (a number drawn then is not used again).
[[nodiscard]] int64_t printInvoiceDocument(core::Session& session, int64_t custnum,
                                           int64_t shiptocust, int64_t paynum);

/// The writes of a printed invoice, in the caller's transaction: `number` into every order
/// that carries the payment number, and, when the payment's first order is settled, today
/// into the payment's empty `invoice_dt`. An order row another session holds throws
/// platform::RecordLocked.
void recordPrintedInvoice(core::Session& session, int64_t paynum, int64_t number);

/// Prints one invoice (printInvoiceDocument) and, once it printed, writes its number and
/// the payment's first invoice date in one transaction (recordPrintedInvoice). The number,
/// or -1 with nothing written.
[[nodiscard]] int64_t Print_Invoice(core::Session& session, int64_t custnum, int64_t shiptocust,
                                    int64_t paynum);

/// Opens a new invoice print batch: a row of `invoice_batches_info` with the next number,
/// now and "INCOMPLETE", left current in its work area. The new number, or -1 when no
/// number could be drawn (nothing appended).
[[nodiscard]] int64_t Update_Invoice_Batch_Info(core::Session& session);

}  // namespace quorvane::printing
