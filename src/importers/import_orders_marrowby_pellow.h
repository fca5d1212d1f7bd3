#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "importers/marrowby_support.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 64's reseller Pellow: one "|"-separated line per order of one unit, the order number
// inside the first column with the product code.
namespace quorvane::importers::marrowby_pellow {

inline constexpr std::string_view kProgram = "import_orders_marrowby_pellow";
inline constexpr std::string_view kProgressNote = "Importing Marrowby Orders (Pellow) data ... ";
inline constexpr std::string_view kKindWord = "Marrowby Pellow";
inline constexpr std::string_view kFileNote =
    "Select the Marrowby Orders (Pellow) ASCII Import file.";
inline constexpr std::string_view kBackupStem = "Pellow_ORDERS_";

/// The Pellow file: 24 values a line separated by "|" (quotes are plain characters). The
/// columns read, by place: sku_name C(40) 1, datetime C(30) 2 (month/day/year, "_", the
/// time), firstname C(25) 3, lastname C(25) 4, addr C(40) 5, city C(20) 6, state C(2) 7,
/// zipcode C(10) 8, country C(20) 9, email C(50) 10, phone C(20) 11, card_num C(19) 13, mop
/// C(1) 14, expmonth C(2) 15, expyear C(4) 16, priority_ship C(5) 17, addr_alt C(40) 18,
/// city_alt C(30) 19, state_alt C(2) 20, zip_alt C(10) 21, cvv2 C(4) 23.
[[nodiscard]] import::ColumnLayout pellowLayout();

/// The order number of a first column: all its digits taken together as one number; nullopt
/// when they are too many for an order number (more than 11).
[[nodiscard]] std::optional<int64_t> pellowOrderNumber(std::string_view skuName);

/// The code looked up in the item mapping: the trimmed first column cut before its last
/// character that is not a digit ("LAMP-1234" gives "LAMP", "ABC" gives "AB"); empty for a
/// column of digits only.
[[nodiscard]] std::string mappingCode(std::string_view skuName);

/// The product code and additional item of a first column: with item mapping, the mapping
/// row's item and `item_addtl` for the code mappingCode gives, or the first 18 characters of
/// the trimmed column (no additional item) without a row; without it, the letter
/// translation.
[[nodiscard]] marrowby::MappedItem pellowProduct(const marrowby::ItemMapping& mapping,
                                                 std::string_view skuName);

/// `Get_Import_Orders_Marrowby_Pellow`: asks for the file, reads it whole and stages an order
/// and a line per file line. 0 when staged; -1 after its message.
[[nodiscard]] int Get_Import_Orders_Marrowby_Pellow(import::ImporterRun& run);
[[nodiscard]] int Get_Import_Orders_Marrowby_Pellow(import::ImporterRun& run,
                                                    const marrowby::ItemMapping& mapping);

/// The importer program: item mapping settled first, then the common importer path with the
/// Pellow texts, its data step and the day backup "Pellow_ORDERS_MMDD.TXT".
int import_orders_marrowby_pellow(core::Session& session);

void registerMarrowbyPellowImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::marrowby_pellow
