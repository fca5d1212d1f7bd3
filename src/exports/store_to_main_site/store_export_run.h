#pragma once

// The export run of the store-to-main-site export: from the candidate list of the pick
// screen to the stamped batch and its two files.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "exports/store_to_main_site/store_export_batches.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::exports {

inline constexpr std::string_view kStoreExportAborted = "Export aborted.";
inline constexpr std::string_view kStoreSettingsMissing =
    "Settings have not been initialized.  Click on the SETTINGS button and set your "
    "preferences.";
inline constexpr std::string_view kStoreFilesExist =
    "One or both of the export files still exist in the export directory.  These files will "
    "be overwritten.  Continue?";
inline constexpr std::string_view kStoreDebugMark =
    "Do you want to mark the orders as exported (QX debugmode) ?";
inline constexpr std::string_view kStoreNoBatchNumber =
    "ERROR: Unable to get a unique batch no.  Export aborted.";
inline constexpr std::string_view kStoreGathering = " Gathering data... ";
inline constexpr std::string_view kStoreParentNotDone =
    "Parent order was not BLANK, CANCELLED, PROCESSED, COMPLETED, or SHIPPED and was not "
    "exported.";
inline constexpr std::string_view kStoreNothingReady =
    "There are no orders that are ready to export.";
inline constexpr std::string_view kStoreExportCancelled = "Export was cancelled.";
inline constexpr std::string_view kStoreViewExceptions =
    "There are orders that were not exported today for various reasons.  View today's "
    "exception orders?";
inline constexpr std::string_view kStoreExceptionsTitle = "DVP Export Exceptions";
inline constexpr std::string_view kStoreRunLocked =
    "Another workstation is exporting orders to the main site now.  Please try again later.";
inline constexpr std::string_view kShippedToFulfil = "SENT TO FULFILL";

/// "Ship-To Cust # <n> was not found in the CUST table."
[[nodiscard]] std::string storeShipToMissing(int64_t shiptocust);
/// "Order # <n> was not found in the ORDERS table."
[[nodiscard]] std::string storeOrderMissing(int64_t ordernum);
/// The `odrstatus` line of an exported order: "Exported by <id> at store # <store> Date:  
/// <MM/DD/YYYY> Time:  <hh:mm:ss>" when labelled, else without the store part.
[[nodiscard]] std::string storeExportedLine(std::string_view login, bool labelled,
                                            std::string_view storeNum, platform::Date day,
                                            std::string_view time);

/// What the pick screen hands the run.
struct StoreExportRequest {
    bool newBatch = true;   // coldornew "NEW"
    int64_t expnum = 0;     // n_batchnum (0 for "NEW")
    StoreRunOptions options;  // read from the batch row for "OLD"
    std::string criteria;   // the criteria text of the check
};

/// The selection step: shows `exp2dvp_orders_to_export` on `temp_orders_exp2dvp`, leaves
/// "Yes" or "No " in `selected` of every row and the order chosen last on the table (tag
/// `custnum` or `n_onum`); true for Continue, false for Cancel.
using StoreSelectionStep = std::function<bool(platform::WorkTable& runOrders)>;
/// Shows the refusals of today read-only ("DVP Export Exceptions").
using StoreExceptionsView = std::function<void(const std::vector<StoreExportException>& rows)>;

/// What a run did, for the screens and tests.
struct StoreExportResult {
    /// False when the run stopped before gathering any data (folder, settings, files there,
    /// batch number, store number, run lock); true otherwise, a cancel included.
    bool ran = false;
    bool cancelled = false;
    int64_t expnum = 0;
    int listed = 0;     // L
    int ready = 0;      // R
    int exported = 0;   // E
};

/// `export`: the run over the candidate list `candidates` (with the pick screen's filter,
/// which only the count L reads). Under the run lock (a second session is refused with a
/// message). The files are written whole under pending names; then one transaction stamps
/// the orders of a new batch (refusing the run when one of them was stamped meanwhile),
/// marks them shipped when asked (through the shipment recorder, so stock moves once),
/// and writes the batch row's status, totals and pending names; then the files are renamed
/// into place, items before orders. Shows the run's messages. Leaves `candidates` without
/// a filter (it reads every fitting row; the pick screen closes after the run).
StoreExportResult exportStoreOrders(core::Session& session, platform::Table& candidates,
                                    const StoreExportRequest& request,
                                    const StoreSelectionStep& select,
                                    const StoreExceptionsView& showExceptions = {});

}  // namespace quorvane::exports
