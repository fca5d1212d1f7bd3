#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 34's importers: the Larkin brand's web orders and the Velloran brand's sales orders
// from its accounting package; and the CSV importer path they share with client 54's.
namespace quorvane::importers::seventhmoor {

inline constexpr std::string_view kLarkinProgram = "import_orders_7thmoor_larkin";
inline constexpr std::string_view kPeachtreeProgram = "import_orders_7thmoor_peachtree_velloran";

inline constexpr std::string_view kLarkinProgressNote = " Importing order data ... ";
inline constexpr std::string_view kCsvProgressNote = "Importing order data... ";
inline constexpr std::string_view kCancelText = "Order import process cancelled.";
inline constexpr std::string_view kLarkinSourceKey = "LARKIN";
inline constexpr std::string_view kPeachtreeSourceKey = "PEACHTREE";
inline constexpr std::string_view kPeachtreeSourceDescription =
    "Orders from Peachtree Import program ";
inline constexpr std::string_view kSkuNotFound = "SKU not found";
inline constexpr std::string_view kClosedReason = "Order is CLOSED";
inline constexpr std::string_view kDropShipReason = "Order marked as DROP SHIP";
/// The folder beside a CSV file its backups go into.
inline constexpr std::string_view kCsvBackupFolder = "backup";

// --- the CSV importer path ----------------------------------------------------------------

/// A file read whole by a layout: its work table in the session (its birth dates, bank and
/// other unused columns go no further) and its rows, with their line column, in file order.
struct CsvRows {
    std::unique_ptr<platform::WorkTable> table;
    std::vector<platform::Record> rows;
};
/// Reads `file` by `layout`; no rows with `error` set ("Line N of <file>: ...") when the
/// file cannot be read.
[[nodiscard]] CsvRows readCsvRows(core::Session& session, const import::ColumnLayout& layout,
                                  const std::filesystem::path& file, const std::string& alias,
                                  std::string& error);

/// The line of a read row.
[[nodiscard]] int64_t lineOf(const platform::Record& row);

/// The first row of each order number of `rows` (rows of number 0 passed over), in
/// ascending order of the number.
[[nodiscard]] std::vector<const platform::Record*> firstRowOfEachOrder(
    const std::vector<platform::Record>& rows, std::string_view numberField);

/// The description of a staged line's SKU: `skus.desc` of the catalog item whose code is
/// the trimmed SKU (in item-code order, the first code beginning with it when none equals
/// it); "SKU not found" when there is none.
[[nodiscard]] std::string csvLineDescription(core::Session& session, std::string_view sku);

/// The `smnum` of the first ship method (in name order) whose name begins with `name`
/// trimmed; 0 for an empty name or when none does.
[[nodiscard]] int64_t shipMethodNumber(core::Session& session, std::string_view name);

/// Moves a CSV file to `name` in the folder "backup" beside it (made when missing), unless
/// that name is taken.
void moveToCsvBackup(const std::filesystem::path& file, const std::string& name);

// --- Larkin -------------------------------------------------------------------------------

/// The Larkin CSV file: a heading line, then 60 values a line, one line per order line.
[[nodiscard]] import::ColumnLayout larkinLayout();

/// A ship-to name split at its last blank: the first name before it, the last name after
/// it; a name without a blank is all last name.
struct SplitName {
    std::string first;
    std::string last;
};
[[nodiscard]] SplitName splitAtLastBlank(std::string_view name);

/// `GetImportData`: asks for the CSV file and stages its lines and, from the last line of
/// each order id (ids in ascending text order), its orders. 0 when staged; -1 after its
/// message.
[[nodiscard]] int GetImportData(import::ImporterRun& run);

/// The one-line confirmation: "There are <n> records marked to be imported from a total of
/// <m>.  Continue with process?".
[[nodiscard]] std::string larkinConfirmText(int64_t selected, int64_t total);

/// Moves the CSV to "backup_import_files/<name>_MMDD_BACKUP.<ext>" in the import folder.
void backupLarkinFile(const std::filesystem::path& file, const std::filesystem::path& importDir,
                      platform::Date today);

int import_orders_7thmoor_larkin(core::Session& session);

// --- Peachtree ------------------------------------------------------------------------------

/// The Peachtree CSV file: a heading line, then 33 values a line, one line per sales-order
/// line.
[[nodiscard]] import::ColumnLayout peachtreeLayout();

/// `Get_Order_Data` of the Peachtree importer: asks for the CSV file and stages its lines and
/// the first line of each order number as the order. 0 when staged; -1 after its message.
[[nodiscard]] int peachtreeOrderData(import::ImporterRun& run);

int import_orders_7thmoor_peachtree_velloran(core::Session& session);

void registerSeventhmoorImporters(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::seventhmoor
