#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 68's importers: the orders it exports from its Access database, and the order
// files of its customer Brannock.
namespace quorvane::importers::kbt {

inline constexpr std::string_view kAccessProgram = "import_orders_access_data_kbt";
inline constexpr std::string_view kBrannockProgram = "import_orders_kbt_brannock";

inline constexpr std::string_view kAccessProgressNote = " Importing web page orders data ... ";
inline constexpr std::string_view kBrannockProgressNote = " Importing Brannock orders data ... ";
inline constexpr std::string_view kAccessSourceKey = "IMPORT";
inline constexpr std::string_view kAccessSourceDescription =
    "Orders from the Standard Import program ";
inline constexpr std::string_view kBrannockSourceDescription =
    "Orders from the Brannock Import program ";
inline constexpr std::string_view kAlreadyImportedReason = " Order has already been imported";
/// The one folder of the Access importer's backups (Windows knows no second one in
/// another letter case).
inline constexpr std::string_view kAccessBackupFolder = "Backup";

/// The Access orders table: every staging field of a non-memo type by its name, and the
/// export's own `orderid`, `orderdate`, `address1`, `address2` and `zip`.
[[nodiscard]] import::ColumnLayout accessOrdersLayout(core::Session& session);
/// The Access items table: `orderid`, `itemid`, `itemdesc`, `quantity`, and the line's
/// unit and extended price under the standard layout's names `it_unlist` and `it_total`
/// when the export carries them.
[[nodiscard]] import::ColumnLayout accessItemsLayout();

/// `Get_Import_orders_dbf_FROM_ACCESS_Data`: asks for the orders and items tables and
/// stages them as no-charge processed orders of the source key "IMPORT"; an order whose
/// reference number an order already carries as its other-order number is staged pending,
/// not to be imported. 0 when staged; -1 after its message.
[[nodiscard]] int Get_Import_orders_dbf_FROM_ACCESS_Data(import::ImporterRun& run);

/// Moves the orders table to "Backup/ACCESS_ORDERS_" + MMDD + ".DBF" under its own folder
/// and the items table to "Backup/ACCESS_ITEMS_" + MMDD + ".DBF" under its own, the folders
/// made when missing; a name already taken leaves that table where it is. Memo and index
/// files stay.
void backupAccessTables(const std::vector<std::filesystem::path>& inputs, platform::Date today);

/// The Brannock orders file in a file kind: its 61 columns in their order, typed as the
/// standard layout's columns of their names, the Brannock order number `brn_onum` C(11) and
/// the order date `c_date` C(8) (MMDDYYYY); every value on every line.
[[nodiscard]] import::ColumnLayout brannockOrdersLayout(import::ImportFileKind kind);
/// The Brannock items file: its 15 columns, `brn_onum` first; every value on every line.
[[nodiscard]] import::ColumnLayout brannockItemsLayout(import::ImportFileKind kind);

/// `Get_Import_orders_Data` of the Brannock importer: asks for the file kind and the two
/// files and stages them, the orders numbered by their place in the file and the lines tied
/// to them by `brn_onum`. 0 when staged; -1 after its message.
[[nodiscard]] int Get_Import_orders_Data(import::ImporterRun& run);

/// The importer programs: 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0.
int import_orders_access_data_kbt(core::Session& session);
int import_orders_kbt_brannock(core::Session& session);

void registerKbtImporters(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::kbt
