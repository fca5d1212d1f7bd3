#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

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

// The order-taking service "800 Service": an ORDERS and an ITEMS text file of the orders it
// took by telephone.
namespace quorvane::importers::overflow {

inline constexpr std::string_view kProgram = "import_overflow(800_service)_orders";

/// The source key of every order and the description it gets in `adverts`.
inline constexpr std::string_view kSourceKey = "800Serv";
inline constexpr std::string_view kSourceDescription = "Imported Orders from 800 Service ";

/// The separator of the service's files, unless a layout is given another: values are
/// separated by commas, and a value may stand in double quotes.
inline constexpr char kSeparator = ',';

/// The ITEMS file: six values a line, each into the staged line field of its name:
/// ordernum, sku, quanto, it_unlist, taxable, it_total. A file without lines is read (its
/// orders are then lineless).
[[nodiscard]] import::ColumnLayout itemsLayout(core::Session& session, char separator = kSeparator);

/// The ORDERS file: 28 values a line, each into the staged order field of its name:
/// ordernum, firstname, lastname, addr, addr2, city, state, zipcode, country, phone,
/// first_alt, last_alt, addr_alt, addr2_alt, city_alt, state_alt, zip_alt, cntry_alt,
/// phone_alt, source, mop, card_num, exp_date (MM/YY), shipvia, subtotal, shipping, tax,
/// odr_total. The file's source key and method of payment are replaced by the order rules.
[[nodiscard]] import::ColumnLayout ordersLayout(core::Session& session,
                                                char separator = kSeparator);

/// The rules of one staged line: `item`, `qty`, `list_cost` and `ext_cost` from `sku`,
/// `quanto`, `it_unlist` and `it_total`; an empty description from the SKU list by `sku`.
void applyLineRules(core::Session& session, platform::Record& line);

/// The rules of one staged order: import flag, `taxtotal` = `tax`, the tax state (the ship-to
/// state, else the bill-to state, and only when the tax is above 0), every order a card
/// payment ("R") of no card type, today's date and the time now, `shiptotal` and `total`,
/// the source key "800Serv" (added to `adverts` when missing), the card's digits and the
/// lineless hold.
void applyOrderRules(core::Session& session, platform::Record& order,
                     const std::set<int64_t>& lineOrders, platform::DateTime now);

/// `GetWebData`: asks for the ORDERS and the ITEMS file and stages them. 0 when staged; -1
/// after its message.
[[nodiscard]] int GetWebData(import::ImporterRun& run);

/// The backups of the inputs, each in its own folder: "BACKUP_ORDERS_" and "BACKUP_ITEMS_"
/// before the file's own name; a name already taken leaves that file where it is.
void backupServiceFiles(const import::ImporterRun& run);

/// The importer program; 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0.
int import_overflow_800_service_orders(core::Session& session);

/// Registers the program with the importer programs.
void registerOverflowImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::overflow
