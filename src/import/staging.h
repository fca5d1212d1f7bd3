#pragma once

#include <string_view>

#include "core/session.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

/// The staging tables' aliases (and names).
inline constexpr std::string_view kImportOrders = "import_orders";
inline constexpr std::string_view kImportItems = "import_items";

/// The staging check's message of the importers in general.
inline constexpr std::string_view kStagingTablesMissing =
    "Files required for this procedure are not available.\r\rContact system administrator.";
/// The staging check's message of the standard-format importers.
inline constexpr std::string_view kStandardStagingTablesMissing =
    "One or more tables required for this procedure is/are not present in current data "
    "directory.\r\rContact your Dravik Administrator.";

/// Which wording the staging check uses.
enum class StagingWording { General, StandardFormat };

/// True when the data set holds both staging tables; otherwise shows the staging check's
/// message in the wording asked for and gives false. Opens nothing.
[[nodiscard]] bool stagingTablesPresent(core::Session& session,
                                        StagingWording wording = StagingWording::General);

/// Opens `import_orders` and `import_items` of the data set exclusively under their names,
/// so no other workstation can use them until CloseImportTables. A table another
/// workstation holds goes through the table-opening recovery (its box, error 108). True when
/// both are held; otherwise neither is left open.
[[nodiscard]] bool openStagingTables(core::Session& session);

/// Removes every row of a stored table, marked ones too, as ZAP does (inside the caller's
/// transaction when one is open).
void zapStoredTable(platform::Table& table);

/// Empties the held staging tables, the lines first, then the orders.
void emptyStagingTables(core::Session& session);

/// Closes `import_orders`, `import_items`, `import_exceptions_orders` and
/// `import_exceptions_items` where they are open, which gives back their exclusive use.
void CloseImportTables(core::Session& session);

/// The installation's `settings_import_orders.usetypesel`, read fresh: false when the
/// table has no such field, no row, or the field is false.
[[nodiscard]] bool useTypeSelection(core::Session& session);

/// The same table's `sep_ds_itm`, read fresh: false when there is no row.
[[nodiscard]] bool separateDropShipItems(core::Session& session);

}  // namespace quorvane::import
