#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_run.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::import {

// --- texts --------------------------------------------------------------------------------

inline constexpr std::string_view kDropShipProgressText = "Reassigning drop ship items...";
inline constexpr std::string_view kCustomerFailedText = "Could not add customer record for Order.";
inline constexpr std::string_view kShipToFailedText =
    "Could not add ship-to customer record for Order.";
inline constexpr std::string_view kItemTotalText = "Item total does not match order subtotal";
inline constexpr std::string_view kSpecialSkuProgressText = " Preparing the 'Special' SKU report ";
inline constexpr std::string_view kSpecialSkuQuestion =
    "This batch contains orders that have the Special SKU's on it. Print report?";
/// The customers and orders form of the customer filter, which prints these rows too.
inline constexpr std::string_view kSpecialSkuLayout = "custodrs";
inline constexpr std::string_view kExceptionsProgressText =
    "Copying problem orders to exceptions table.";
/// The run record: one row per run of the engine, in `import_runs`.
inline constexpr std::string_view kImportRuns = "import_runs";

// --- the run ------------------------------------------------------------------------------

/// `import_orders`: the engine over the held staging tables for the process row current in
/// `import_orders_programs` (run.sourceCode is its `sourcecode`, upper-cased). Records the
/// run (batch, process, inputs, rows selected) together with the drop-ship split, then walks
/// the selected rows in two passes. Each row is decided first (reads and the pass-2
/// dialogs, no transaction open) and then written in one transaction with its outcome in
/// the row's hidden columns; a row whose write fails is rolled back whole and refused with
/// the step's message. The batch row, the process counters and the exceptions copy are one
/// closing transaction, with the counters taken from the rows' outcomes; the summary, the
/// special-SKU report and the exceptions report question come after it. A cancel in the
/// progress stops after the current row and leaves the run to be finished
/// (offerInterruptedRun). Returns 0.
[[nodiscard]] int import_orders(ImportRun& run);

/// What offerInterruptedRun found and did.
enum class InterruptedRun {
    None,      // no run of this data set was left unfinished: the caller goes on
    Finished,  // one was, the user said Yes and it was finished: the caller starts nothing
    Declined,  // one was and the user said No: the caller starts nothing
};

/// At an importer's start: when a recorded run of the data set never reached its closing
/// transaction (killed or cancelled), asks "An import run (batch N) was interrupted after k
/// of m orders. Finish it now?" (default Yes). Yes holds the staging tables, puts its
/// process row current, converts only the rows not done and closes the run as
/// import_orders does; the staging tables are closed again afterwards. No leaves
/// everything as it is, so the question comes again at the next start.
[[nodiscard]] InterruptedRun offerInterruptedRun(core::Session& session);

/// The run recorded and not closed, if any: its batch, source, process row and the counts
/// the question shows.
struct OpenImportRun {
    int64_t batchNumber = 0;
    int64_t processRecno = 0;
    std::string sourceCode;
    std::string process;  // the process name, to find its row again
    std::string logFile;
    std::vector<std::string> inputs;
    int64_t done = 0;      // selected rows whose outcome is written
    int64_t selected = 0;  // rows selected when the run was recorded
};
[[nodiscard]] std::optional<OpenImportRun> openImportRun(core::Session& session);

/// The finishing question's text.
[[nodiscard]] std::string interruptedRunQuestion(const OpenImportRun& open);

// --- the run record -----------------------------------------------------------------------

/// Appends the run's record (batch, source, process, log, inputs, rows selected), inside the
/// caller's transaction. A record still open is closed first: its rows were staged over.
void recordImportRun(core::Session& session, const ImportRun& run, std::string_view process,
                     int64_t processRecno, int64_t selected);
/// Closes the record of batch `batchNumber`, inside the caller's transaction.
void closeImportRunRecord(core::Session& session, int64_t batchNumber);

// --- the steps of the run, for its callers and tests ---------------------------------------

/// The drop-ship split over the held staging tables: lines of drop-ship SKUs flagged with
/// their vendor, then one new staged row per vendor of an order that has lines of several
/// groups (numbers: the highest staged number + 1, safe in the held table), subtotals and
/// discount shares as the run needs them. Writes inside the caller's transaction.
void dropShipSplit(core::Session& session);

/// The clean-up of a staged row: `credit_crd` from the card number when empty, the card
/// number's digits only, the telephone fields in the run's telephone format.
void cleanUpStagedRow(platform::Record& row);

/// The run's telephone format: "" for "", else "(" digits 1-3 ") " 4-6 "-" 7-10, cut where
/// the digits end, and " x" with the digits after the tenth.
[[nodiscard]] std::string importPhoneFormat(std::string_view phone);

/// The run's counters as the rows' outcome columns leave them: every row of the staging
/// table counted once, whichever run or pass wrote it.
[[nodiscard]] RunCounts countsFromOutcomes(core::Session& session);

/// The summary text of the large message box, lines separated by CR, a final CR.
[[nodiscard]] std::string importSummaryText(const RunCounts& counts, int64_t exceptionOrders);

/// Where the special-SKU report takes an order's service number and a line's description.
struct SpecialSkuFields {
    std::string_view serviceNumber = "oth_odrnum";  // an `orders` field; empty ones are left out
    std::string_view description = "defaultdsc";    // a `skumast` field
};

/// The special-SKU report: the orders of customers imported today with a service number,
/// not processed, with a line of a SKU flagged `reportflag`, one row per customer (the
/// service number in the row's `oth_odrnum`); when any, the question and on Yes `custodrs`
/// to the printer. True when it printed.
bool specialSkuReport(core::Session& session, const SpecialSkuFields& fields = {});

}  // namespace quorvane::import
