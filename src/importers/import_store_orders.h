#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/run_importer.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::importers {

/// The program name a process row gives for the store importer.
inline constexpr std::string_view kStoreOrdersProgram = "import_store_orders";
inline constexpr std::string_view kStoreOrdersProgressText = " Importing store orders data ... ";

/// The store number an export's order table carries in its file name: the name without
/// folder and extension from the character after its last "_" ("Export_Orders_BN_57.dbf"
/// gives "57"); the whole name when it has no "_".
[[nodiscard]] std::string storeNumberOf(const std::filesystem::path& ordersTable);

/// How a store export is staged beyond the columns taken by name.
struct StoreStagingRules {
    /// The engine keeps the store's numbers: `processed` and `altcustnum` stay as the export
    /// has them.
    bool existingNumbers = false;
    /// The lines' unit price and discount go into `list_cost` and `line_dsc`, and the
    /// order's `advert` into `source`.
    bool linePrices = false;
    /// An empty order (`odr_status` or `odr_type` "E") without lines is not held.
    bool emptyOrdersExempt = false;
};

/// Stages a store export's order and line tables, both appended by field name, then on
/// every line `sku` = `item`, `desc` = the `skumast.defaultdsc` of the item (empty when the
/// item is unknown), `qty`, `ext_cost` (and with `linePrices` `list_cost`, `line_dsc`) from
/// the line columns and `resupdated` "N"; on every order the import flag, the store number,
/// `dvpcustnum`, `oth_odrnum` and `refno`, the date, totals and card fields from their
/// order-table columns, `processed` from `createpymt` and `altcustnum` = store "/" customer
/// (unless `existingNumbers`), and the lineless-order hold. Card numbers, the export's
/// payment card number too, are staged only through the vault. Both tables are read whole
/// first; 0 when staged, -1 after the message naming the record at fault.
[[nodiscard]] int stageStoreTables(import::ImporterRun& run,
                                   const std::filesystem::path& ordersTable,
                                   const std::filesystem::path& itemsTable,
                                   const StoreStagingRules& rules);

/// Moves a store run's inputs (the order table first, then the line table) into
/// `backupFolder` (made when missing): with STEM a table's file name without extension and
/// MMDD today's month and day, the order table and its STEM.FPT and STEM.CDX become
/// STEM_MMDD_BACKUP.DBF, .FPT and .CDX; the line table and its STEM.FPT become
/// STEM_MMDD_BACKUP.DBF and .FPT. Only tables of the import folder move (a table chosen
/// from another folder stays); a file missing, or whose backup name is taken, stays where
/// it is. Returns the moves made.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> backupStoreTables(
    const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& importDir,
    const std::filesystem::path& backupFolder, platform::Date today);

namespace store_orders {

/// `GetSToreData` of the store importer: asks for the order table and then, always, for
/// the line table, and stages them (processed and alternate customer number always set,
/// empty orders not exempt). 0 when staged; -1 after its message.
[[nodiscard]] int GetSToreData(import::ImporterRun& run);

}  // namespace store_orders

/// The store importer as the common importer path runs it: its texts, data step and day
/// backups in the import folder itself.
[[nodiscard]] import::Importer storeOrdersImporter();

/// The importer program `import_store_orders`, run with its process row current.
int import_store_orders(core::Session& session);

/// Registers `import_store_orders` with the importer programs.
void registerStoreOrdersImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers
