#pragma once

#include <cstdint>
#include <optional>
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

// Client 55's web site: its replenishment-club sign-ups and orders, an orders and an items
// text file.
namespace quorvane::importers::pvl {

inline constexpr std::string_view kProgram = "import_club_records_from_web_pvl";
/// The work tables the two files are read by (their declared columns).
inline constexpr std::string_view kItemsTable = "unnamed_pvl_items_work";
inline constexpr std::string_view kOrdersTable = "unnamed_pvl_orders_work";

inline constexpr std::string_view kSourceKey = "WEB";
inline constexpr std::string_view kSourceDescription = "Repl Club from the WEB ";

/// The orders file: comma-separated, text values in double quotes, no heading line, the 37
/// columns of `unnamed_pvl_orders_work` in their order. `c_dt_tm` is read as a date
/// (month/day/year), a blank and a time of day (hh:mm or hh:mm:ss, AM/PM allowed): a line
/// whose date cannot be read is refused.
[[nodiscard]] import::ColumnLayout ordersLayout(core::Session& session);

/// The items file, in the same style: the first 59 columns of `unnamed_pvl_items_work` in
/// their order (`ground` and `onlyonce` are set from `c_ground` and `c_onlyonce`); a line may
/// carry two more values, which are not used. A file without lines is read.
[[nodiscard]] import::ColumnLayout itemsLayout(core::Session& session);

/// A card expiry month/four-digit year as MM/YY: with its "/" the third character, the two
/// characters before it, else "0" and those before the "/"; then "/" and the two characters
/// that begin three places after the "/" ("7/2005" gives "07/05"; without a "/", "0/" and
/// the third and fourth characters; an empty one "0/").
[[nodiscard]] std::string expiry(std::string_view text);

/// The frequency unit: the first character of the trimmed text in capitals ("weeks" gives
/// "W").
[[nodiscard]] std::string frequencyUnit(std::string_view text);

/// The order source of the web orders: the `src_num` of the first source in name order whose
/// name begins with "WEB"; 0 when there is none.
[[nodiscard]] int64_t webOrderSource(core::Session& session);

/// From the read order row: `date` and `time` (hh:mm:ss, 24-hour clock) of `c_dt_tm`, the
/// expiry and the frequency unit.
void fromOrderRow(platform::Table& read, platform::Record& order);
/// From the read line: `ground` and `onlyonce` true for "T" or "t", `list_cost` the unit
/// price `it_unlist`.
void fromItemRow(platform::Table& read, platform::Record& line);

/// The settings the order rules read once a run.
struct OrderSettings {
    int64_t webSource = 0;   // webOrderSource
    int64_t dftshipvia = 0;  // `cfg.dftshipvia`
};

/// The rules of one staged order, in their order: the phones, the order source, the import
/// flag, `altcustnum` from `webcustnum`, the reference number, the source key "WEB" (added
/// to `adverts` as "Repl Club from the WEB " when missing), the lineless hold, the card's
/// digits and the installation's default ship method.
void applyOrderRules(core::Session& session, const OrderSettings& settings, platform::Record& order,
                     const std::set<int64_t>& lineOrders);

/// `GetWebData`: asks for the orders and the items file and stages them. 0 when staged; -1
/// after its message.
[[nodiscard]] int GetWebData(import::ImporterRun& run);

/// The importer program; 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0. Both inputs are moved into the orders file's folder as
/// "WEB_ORDERS_MMDD.TXT" and "WEB_ITEMS_MMDD.TXT".
int import_club_records_from_web_pvl(core::Session& session);

/// Registers the program with the importer programs.
void registerPvlImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::pvl
