#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::importers::velmont {

/// The program names the process rows give for the two importers.
inline constexpr std::string_view kWebProgram = "import_orders_velmont_from_web";
inline constexpr std::string_view kProxyProgram = "import_proxy_orders_velmont";

/// The client work tables the web store's two text files are read by: each line holds the
/// values of one row in the tables' declared field order.
inline constexpr std::string_view kWebOrdersTable = "velmont_web_orders";
inline constexpr std::string_view kWebItemsTable = "velmont_web_items";

/// The separator and the quote of the web store's text files: values are separated by
/// commas, and a value may stand in double quotes (a comma inside it is then part of it).
inline constexpr char kWebSeparator = ',';
inline constexpr char kWebQuote = '"';

/// The source key of the web orders and the description it gets in `adverts`.
inline constexpr std::string_view kWebSourceKey = "IMPORT";
inline constexpr std::string_view kWebSourceDescription =
    "Orders from the Standard Import program ";

/// The web orders file: the fields of `velmont_web_orders` in their order (the safe forms of
/// the card number are never read from a file), every value on every line.
[[nodiscard]] import::ColumnLayout webOrdersLayout(core::Session& session);
/// The web items file: the fields of `velmont_web_items` in their order, every value on
/// every line; a file without lines is read (its orders are then lineless).
[[nodiscard]] import::ColumnLayout webItemsLayout(core::Session& session);

/// The number of an order total as the web store writes it, commas between the thousands
/// allowed ("1,234.50" gives 1234.50; "" gives 0); nullopt when it is no number.
[[nodiscard]] std::optional<platform::Decimal> webOrderTotal(std::string_view text);

/// `ShipTo_BillTo_are_the_Same`: the staged order's ship-to first and last name, address
/// line 1, city, state and ZIP code equal the bill-to ones (blanks after them not counted).
[[nodiscard]] bool ShipTo_BillTo_are_the_Same(const platform::Record& order);

/// `GetShipTotals_and_adjust_Import_items` for one staged line: a line whose item (trimmed)
/// is a catalog item with a stock record is repriced at that record's list price (`it_unlist`,
/// `it_total`, `qty`, `list_cost`, `ext_cost`) and gives the web store's line total less the
/// list total; any other line stays as it is and gives 0. The order's shipping charge is the
/// sum over its lines.
[[nodiscard]] platform::Decimal repriceWebLine(core::Session& session, platform::Record& line);

/// `Get_Import_orders_ascii_Data`: chooses the web store's orders and items text files and
/// stages them. 0 when staged; -1 after its message.
[[nodiscard]] int Get_Import_orders_ascii_Data(import::ImporterRun& run);

/// The importer program `import_orders_velmont_from_web`: the common importer path with the
/// web store's texts, data step and day backups "WEB_ORDERS_MMDD.TXT" and
/// "WEB_ITEMS_MMDD.TXT".
int import_orders_velmont_from_web(core::Session& session);

/// The ship method of the call centre's ship-via text, by its first two characters: "01"
/// gives 1, "02" gives 6, "03" gives 7, anything else 1.
[[nodiscard]] int64_t proxyShipVia(std::string_view text);

/// The call centre's orders table in the staging layout: the staging fields read from the
/// columns of their names, except those the call centre names otherwise (`order_num`,
/// `first_name`, `last_name`, `address_1`, `address_2`, `zip`, `daytel`, `addr1_alt`,
/// `daytel_alt`); its `shipvia` text is never staged as it stands.
[[nodiscard]] import::ColumnLayout proxyOrdersLayout(core::Session& session);
/// The call centre's items table in the staging layout, `ordernum` read from `order_num`.
[[nodiscard]] import::ColumnLayout proxyItemsLayout(core::Session& session);

/// `GetProxyData` of the call centre: chooses its pair of tables and stages them. 0 when
/// staged; -1 after its message.
[[nodiscard]] int GetProxyData(import::ImporterRun& run);

/// The importer program `import_proxy_orders_velmont`: the common importer path with the
/// call centre's texts, data step and day backups "PROXY_ORDERS_MMDD.DBF" and
/// "PROXY_ITEMS_MMDD.DBF".
int import_proxy_orders_velmont(core::Session& session);

/// Registers both programs with the importer programs.
void registerVelmontImporters(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::velmont
