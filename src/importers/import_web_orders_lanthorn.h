#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::importers {

/// The number a text begins with, as the client files give order numbers: blanks before it
/// skipped, then a sign and digits read up to the first other character ("1001-A" gives
/// 1001); 0 for a text that does not begin with a number. nullopt when the digits are more
/// than `width` places can hold.
[[nodiscard]] std::optional<int64_t> leadingNumber(std::string_view text, int width = 10);

/// A date and time as the stamps of the client importers' backups write it: month, day,
/// four-digit year (left out without `withYear`), hour on the 24-hour clock, minutes and
/// seconds, two digits each.
[[nodiscard]] std::string backupStamp(platform::DateTime now, bool withYear = true);

/// The source-key step of the client importers that compare keys in capitals (`adverts` tag
/// `upp_advert`): unless an advert in capitals begins with `key` trimmed and in capitals
/// (with `whole`, is exactly it), a row is added with `advert` = the key as written,
/// `addate` today, `addesc` = `description` and `active` set.
void addSourceKeyInCapitals(core::Session& session, std::string_view key,
                            std::string_view description, bool whole);

}  // namespace quorvane::importers

// The Lanthorn web store's importer: its orders and items tables read by field name.
namespace quorvane::importers::lanthorn {

inline constexpr std::string_view kProgram = "import_web_orders_lanthorn";
inline constexpr std::string_view kProgressNote = " Importing web page orders data ... ";
inline constexpr std::string_view kSourceDescription = "Orders from Web Import program ";
inline constexpr std::string_view kDefaultSourceKey = "WEB";
/// The ship method of an order of one unit, whatever the store sent.
inline constexpr std::string_view kOneUnitShipMethod = "USPO STANDARD";
inline constexpr std::string_view kNoShipViaReason =
    "Default shipvia could not be found for this order";

/// The store's orders table: its fields by name into the staged fields they fill (the
/// store's `first_name` into `firstname`, its `shipvia` text into `shipviadsc` ...), and
/// `order_num` kept as text to be read as a number.
[[nodiscard]] import::ColumnLayout ordersLayout();
/// The store's items table, in the same way.
[[nodiscard]] import::ColumnLayout itemsLayout();

/// `l_shipvia` for a staged order whose lines carry `units` units in all: above one unit the
/// first `webshipv` row (table order) whose text begins the order's `shipviadsc` (both
/// trimmed and upper-cased) gives `shipvia`; otherwise the first `shipmeth` row named
/// "USPO STANDARD...". Without a match the order is pending with kNoShipViaReason.
void l_shipvia(core::Session& session, platform::Record& order, int64_t units);

/// `GetWebData`: asks for the orders and items tables and stages them. 0 when staged; -1
/// after its message.
[[nodiscard]] int GetWebData(import::ImporterRun& run);

/// Moves the chosen tables, each with the memo (.FPT) and index (.CDX) files beside it, into
/// the import folder as "WEB_ORDERS_" and "WEB_ITEMS_" + MMDDYYYYhhmmss (24-hour clock) +
/// their extension; a name already taken leaves that file where it is.
void backupTables(const std::vector<std::filesystem::path>& inputs,
                  const std::filesystem::path& importDir, platform::DateTime now);

/// The importer program: 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0.
int import_web_orders_lanthorn(core::Session& session);

void registerLanthornImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::lanthorn
