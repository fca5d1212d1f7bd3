#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

// Client 42's overflow call centre: an order file (.ORD) and an item file (.ITM).
namespace quorvane::importers::tessaly {

inline constexpr std::string_view kProgram = "import_tessaly_orders";
/// The work tables the two files are read by (their declared columns).
inline constexpr std::string_view kItemsTable = "overflow_items";
inline constexpr std::string_view kOrdersTable = "overflow_orders";

inline constexpr std::string_view kCatalogRequest = "CATALOG REQUEST";
inline constexpr std::string_view kSourceDescription = "Overflow Orders from ";

/// The items file: comma-separated, a text value may stand in double quotes, twelve values a
/// line: the columns of `overflow_items` (ordernum, sku, desc, qty, list_cost, ext_cost),
/// then six that are not used. A file without lines is read.
[[nodiscard]] import::ColumnLayout itemsLayout(core::Session& session);

/// The orders file, in the same style: 52 values a line, the columns of `overflow_orders` at
/// their places (callreason 1, ordernum 2, date 3 as month/day/year, time 4, company 7, ...,
/// source 51, rush_chrg 52); the other places are not used.
[[nodiscard]] import::ColumnLayout ordersLayout(core::Session& session);

/// The call reason of column 1: "CATALOG REQUEST" when the text in capitals contains it,
/// else empty (an order).
[[nodiscard]] std::string callReason(std::string_view column);

/// The ship method of the centre's ship-method words: 6 for words beginning with
/// "UPS 2DAY", 1 for every other (those beginning with "UPS GROUND" among them).
[[nodiscard]] int64_t shipMethod(std::string_view words);

/// An MMYY expiry as MM/YY: the first two characters, "/" and the last two of the trimmed
/// text; an empty expiry stays empty.
[[nodiscard]] std::string expiry(std::string_view mmyy);

/// The shipping charge of a read order row: the file's shipping plus its rush charge.
void addRushCharge(platform::Table& read, platform::Record& order);

/// The rules of one staged order, in their order: the reference number, the call reason, the
/// phones, the ship-to ZIP code beginning with "X" cleared, the card's digits, the expiry,
/// the countries "USA", the ship method, the import flag, the source key (added to
/// `adverts` as "Overflow Orders from " + the key when missing) and, for all but catalog
/// requests, the lineless hold.
void applyOrderRules(core::Session& session, platform::Record& order,
                     const std::set<int64_t>& lineOrders);

/// `GetOverflowData`: asks for the orders and the items file and stages them. 0 when staged;
/// -1 after its message.
[[nodiscard]] int GetOverflowData(import::ImporterRun& run);

/// The importer program; 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0. Day backups "OVERFLOW_ORDERS_MMDD.TXT" and
/// "OVERFLOW_ITEMS_MMDD.TXT" in each file's own folder.
int import_tessaly_orders(core::Session& session);

/// Registers the program with the importer programs.
void registerTessalyImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::tessaly
