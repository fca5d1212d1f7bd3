#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "importers/marrowby_support.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 64's television response channel: one comma-separated line per order of one product.
namespace quorvane::importers::marrowby_tv {

inline constexpr std::string_view kProgram = "import_orders_marrowby_tv";
inline constexpr std::string_view kProgressNote = "Importing Marrowby Orders (TV) data ... ";
inline constexpr std::string_view kKindWord = "Marrowby TV";
inline constexpr std::string_view kFileNote = "Select the Marrowby Orders (TV) ASCII Import file.";
inline constexpr std::string_view kBackupStem = "TV_ORDERS_";
/// The product code whose orders ship at the reduced charge.
inline constexpr std::string_view kReducedShippingCode = "PLUM KITE 15";

/// The TV file: 30 values a line, separated by commas, texts optionally in double quotes, no
/// heading line. The columns read (by their place): qty N(7) 1, saved_item C(18) 2, item_add
/// C(18) 3, sku C(18) 4, source C(9) 5, date D 6 (month/day/year), firstname C(25) 7,
/// lastname C(25) 8, addr C(40) 9, city C(20) 10, state C(2) 11, zipcode C(10) 12, country
/// C(20) 13, phone C(20) 15, first_alt C(30) 16, last_alt C(30) 17, card_num C(19) 18, mop
/// C(1) 19, expmonth C(2) 20, expyear C(4) 21, odr_total N(9,2) 22 (cents, never used),
/// addr_alt C(40) 23, city_alt C(30) 24, state_alt C(2) 25, zip_alt C(10) 26, cntry_alt C(20)
/// 27, priority_ship C(20) 28, cvv2 C(4) 29, add_club C(1) 30.
[[nodiscard]] import::ColumnLayout tvLayout();

/// The shipping of a TV order: the charge and the ship method.
struct TvShipping {
    platform::Decimal charge;
    int64_t shipvia = 0;
};
/// "YES" (as written) in the priority column gives 11.95 by method 11; else the product code
/// as written, trimmed and upper-cased, "PLUM KITE 15" gives 4.95 by method 1; else 6.95 by
/// method 8.
[[nodiscard]] TvShipping tvShipping(std::string_view priority, std::string_view productCode);

/// `Get_Import_Orders_Marrowby_TV`: asks for the file, reads it whole and stages its orders
/// and lines. 0 when staged; -1 after its message (no file chosen: "Import aborted.").
/// The item mapping is settled here; the program settles it before the progress note and
/// hands it in.
[[nodiscard]] int Get_Import_Orders_Marrowby_TV(import::ImporterRun& run);
[[nodiscard]] int Get_Import_Orders_Marrowby_TV(import::ImporterRun& run,
                                                const marrowby::ItemMapping& mapping);

/// The importer program: item mapping settled first, then the common importer path with the
/// TV texts, its data step and the day backup "TV_ORDERS_MMDD.TXT". 1 when the staging tables
/// are missing or the review is cancelled; 0 otherwise.
int import_orders_marrowby_tv(core::Session& session);

void registerMarrowbyTvImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::marrowby_tv
