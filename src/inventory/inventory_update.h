#pragma once

#include <string_view>

#include "core/modules.h"
#include "core/session.h"

namespace quorvane::inventory {

// --- the texts of the on-hand updates ------------------------------------------------------
inline constexpr std::string_view kOnHandWaitText =
    "Updating Inventory (on hand) quantities, please wait...";
inline constexpr std::string_view kOnHandSkuWaitText =
    "Updating Inventory (on hand) quantities from external file, please wait...  SKU: ";
inline constexpr std::string_view kImportFileNotFoundText =
    " Error!  Import file not found. Import not done.  File: ";
inline constexpr std::string_view kStagingInUseText =
    "The inventory update table STSSKUS is in use at another workstation.  Import not done.";
inline constexpr std::string_view kUpdateCanceledText = " Update Canceled.";
inline constexpr std::string_view kUpdateCompleteText = "Update Complete. ";
inline constexpr std::string_view kSkuNotFoundReason = "Sku not found in SKUMAST table";
inline constexpr std::string_view kNoAdjustmentNumberReason =
    "Unable to get unique inventory adjustment number";
inline constexpr std::string_view kStockRecordBusyReason =
    "Stock record is in use at another workstation";
inline constexpr std::string_view kBrowseExceptionsQuestion =
    "There are inventory adjustments that were not processed.  Browse?";

/// The question asked when a stock record cannot be written, around its SKU.
[[nodiscard]] std::string cancelUpdateQuestion(std::string_view sku);

/// The direct on-hand update (`inventory_update_from_external_file`): the file named in
/// `invfile` of `sku_import_cfg` ("Import from DBF file": a table file by column names;
/// otherwise comma-delimited text in the column order of `STSSKUS`) is read and checked
/// whole first; a bad line shows "Line N of <file>: ..." and changes nothing. Then, in one
/// write transaction, `STSSKUS` (held exclusively) takes the file's rows and each stock
/// record whose SKU equals a row's key takes its `onhand` and `onorder` (moved by the
/// difference from the record read under its lock) and, when the screen's box is ticked,
/// its `expectdate`; rows without a stock record go to `STSNFND`. A record that cannot be
/// written asks whether to cancel: Yes rolls everything back (" Update Canceled."), No
/// passes the row over. Returns 0 when it ran (cancelled included), -1 when the file is
/// missing or refused or `STSSKUS` is held elsewhere (nothing changed).
[[nodiscard]] int inventory_update_from_external_file(core::Session& session,
                                                      std::string_view format);

/// The adjustment import of client 68 (`inventory_update_from_external_file_kbt`): the
/// file's rows (text: sku, open_po, adj_desc, transtype, qty, effectdate, comments; a table
/// file by column names) are read and checked whole first, then in one write transaction
/// each becomes a journal row of `invadj` applied at once, whatever its date; a row that
/// cannot be applied leaves no journal row and goes to `invadj_import_exceptions` with its
/// reason. After the commit: the Browse question when there were exceptions, then the three
/// counts. Returns 0 when it ran, -1 when the file is missing or refused.
[[nodiscard]] int inventory_update_from_external_file_kbt(core::Session& session,
                                                          std::string_view format);

/// Registers both on-hand updates under their names (one argument: the chosen format).
void registerInventoryUpdateModules(core::Modules& modules);

}  // namespace quorvane::inventory
