#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "import/run_importer.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::importers {

/// The program name a process row gives for the store-to-main-site importer.
inline constexpr std::string_view kDvpOrdersProgram = "import_dvp_orders";
inline constexpr std::string_view kDvpOrdersProgressText = " Importing Dravik orders data ... ";

/// The line table of an export beside its order table: the order table's file name in
/// capitals with every "ORDERS" made "ITEMS", found in that folder in any letter case
/// ("Export_Orders_From_Store_12.dbf" leads to "EXPORT_ITEMS_FROM_STORE_12.DBF"). Empty when
/// the folder has none.
[[nodiscard]] std::filesystem::path dvpItemsTableBeside(const std::filesystem::path& ordersTable);

/// The staged rows counted by base order: the base of an order number is its last seven
/// digits (a ten-digit back order's are its parent's); `orders` counts the distinct pairs
/// of base and import flag, `selected` those of them whose flag is set.
struct BaseOrderCounts {
    int64_t selected = 0;
    int64_t orders = 0;
};
/// The counts over the staged orders of the session's `import_orders`.
[[nodiscard]] BaseOrderCounts countBaseOrders(core::Session& session);

/// The confirmation: "There are <n> records marked to be imported from a total of <m>.  This
/// represents <k> orders out of <t>.  ", two line breaks and "Continue with process?".
[[nodiscard]] std::string dvpConfirmText(int64_t selected, int64_t total,
                                         const BaseOrderCounts& counts);

namespace dvp_orders {

/// `GetSToreData` of the store-to-main-site importer: asks for the order table, takes the
/// line table beside it (asking only when there is none), and stages them by the process's
/// existing-numbers setting: without it `processed` and `altcustnum` are set; lines carry
/// their prices and discounts, orders their source key, and empty orders without lines are
/// not held. 0 when staged; -1 after its message.
[[nodiscard]] int GetSToreData(import::ImporterRun& run);

}  // namespace dvp_orders

/// The store-to-main-site importer as the common importer path runs it: its texts, data
/// step, confirmation with the base-order counts and backups in "backup_import_files".
[[nodiscard]] import::Importer dvpOrdersImporter();

/// The importer program `import_dvp_orders`, run with its process row current.
int import_dvp_orders(core::Session& session);

/// Registers `import_dvp_orders` with the importer programs.
void registerDvpOrdersImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers
