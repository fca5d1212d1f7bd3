#pragma once

#include <string_view>

#include "import/column_layout.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "importers/import_orders_qx_standard.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::importers {

/// The program name a process row gives for client 65's standard-format importer.
inline constexpr std::string_view kQxStandardWdxProgram = "import_orders_qx_standard_wdx";
/// The scratch work table the client's orders file is read into.
inline constexpr std::string_view kQxWdxOrdersTable = "temp_iobf";
/// The vault context of the card number kept in `temp_iobf`.
inline constexpr std::string_view kQxWdxCardContext = "temp_iobf.cardnum";

/// Client 65's orders file: the standard orders columns with the ship-to company
/// `comp_alt` (text of 50) as the 21st, between `last_alt` and `addr_alt`; 60 values on
/// every text line, so a line of another count (the standard file's 59) is refused by its
/// number rather than read one column out of place. A DBF's fields are taken by name.
[[nodiscard]] import::ColumnLayout clientSixtyFiveOrdersLayout(import::ImportFileKind kind);

/// How the client's orders file is read: by clientSixtyFiveOrdersLayout into `temp_iobf`,
/// without hook 13.
[[nodiscard]] StandardOrdersFormat clientSixtyFiveOrdersFormat();

/// The client's data step: the standard importer's file kinds, prompts and items, with the
/// orders file read by clientSixtyFiveOrdersLayout into `temp_iobf` and no hook 13; the
/// staged orders take `comp_alt` with the other columns by name. 0 or -1 as the standard
/// data step.
[[nodiscard]] int Get_Import_orders_wdx_Data(import::ImporterRun& run);

/// The importer program `import_orders_qx_standard_wdx`: the standard-format importer's
/// texts and stamped backups with the client's data step. Its result is not used.
int import_orders_qx_standard_wdx(core::Session& session);

/// Registers `import_orders_qx_standard_wdx` with the importer programs.
void registerQxStandardWdxImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers
