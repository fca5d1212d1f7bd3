#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/record.h"
#include "receivables/document_batches.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::receivables {

inline constexpr std::string_view kNoInvoicesToPrint = " No invoices found to print. ";
inline constexpr std::string_view kLockingCustomers = " Locking customer records...";
inline constexpr std::string_view kIndexing = "Indexing...";
inline constexpr std::string_view kNoInvoiceBatchNumber =
    "Unable to get an Invoice Batch number.  Process will be aborted.";
inline constexpr std::string_view kInvoiceBatchesList = "temp_invoice_batches";
inline constexpr std::string_view kInvoiceDetailsLayout = "invoice_batches_details";
inline constexpr std::string_view kInvoiceSelectionLayout = "invoice_print_selection";

/// The width of an invoice selection row's display line.
inline constexpr size_t kInvoiceListboxWidth = 85;

/// The invoice member of the document print batches: one invoice per payment, the tables
/// `invoice_batches_info` and `invoice_batches`, New Print Batch, the print through the
/// invoice print, and the reprint rows.
[[nodiscard]] const BatchMember& invoiceMember();

/// The display line of an invoice selection row (`listbox`, 85 characters): the customer
/// number, the name, the payment number, `sum_odrttl` in whole dollars, the phone and "Yes"
/// or "No" for `successful`.
[[nodiscard]] std::string invoiceListbox(const platform::Record& row);

/// New Print Batch of invoices: `srchtemp` rebuilt with one row per payment of the eligible
/// orders (the eleven tests in their order, the hold date by `switches.act_hld_dt`), the
/// gift filter, the first `psbatchsiz` rows in payment order preset "Yes" and the rest
/// "No ", the "Yes" rows' customers locked (LockCust) and the rows whose customer is in use
/// dropped silently. The rows left, or -1 after " No invoices found to print. ".
int64_t selectNewInvoiceBatch(core::Session& session, const NewBatchOptions& options);

/// Finish/RePrint of invoices: `srchtemp` rebuilt with one row per payment whose orders
/// carry the batch and the invoice number of one of its detail rows, and the batch's
/// unsuccessful rows without a number whose payment no other batch has taken; preset "No "
/// when printed, "Yes" when not; ascending payment number. No customer is locked. The rows.
int64_t selectInvoiceReprint(core::Session& session, int64_t invbatchno);

/// The module `Invoice_Batches`: the invoice batch list.
void Invoice_Batches(core::Session& session);

/// Registers the module `Invoice_Batches`.
void registerInvoiceBatchModules(core::Modules& modules);

/// Registers the layouts `invoice_batches_details` and `invoice_print_selection`.
void registerInvoiceBatchLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
