#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/column_layout.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"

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

/// The program name a process row gives for the standard-format importer.
inline constexpr std::string_view kQxStandardProgram = "import_orders_qx_standard";
inline constexpr std::string_view kQxStandardProgressText =
    " Importing QX Standard orders data ... ";
inline constexpr std::string_view kQxStandardCancelText =
    "QX Standard order import process cancelled.";
/// The description of a source key the importer adds to `adverts`.
inline constexpr std::string_view kQxStandardSourceDescription =
    "Orders from the Standard Import program ";
/// The custom-code hook run once for every row of the orders file.
inline constexpr int kQxStandardRowHook = 13;

inline constexpr std::string_view kQxItemNotFoundReason = "Item not found in SKUS table. Item: ";
inline constexpr std::string_view kQxSkuNotFoundReason = "SKU not found in SKU table. SKU: ";

/// The layout tables the files are read into; their rows stay until the next run.
inline constexpr std::string_view kQxOrdersLayoutTable = "import_orders_basic_format";
inline constexpr std::string_view kQxItemsLayoutTable = "import_items_basic_format";
/// The vault context of the card number kept in the orders layout table.
inline constexpr std::string_view kQxLayoutCardContext = "import_orders_basic_format.cardnum";

/// The two input files of a run and the kind they are read as.
struct StandardImportFiles {
    import::ImportFileType type;
    std::filesystem::path orders;
    std::filesystem::path items;
};

/// A file of the standard format whose every value is required, one column for each field
/// (the safe forms of a card number are never read; the expiry is read wide enough for its
/// normalising), by name in a DBF and by position in text.
[[nodiscard]] import::ColumnLayout standardFileLayout(
    import::ImportFileKind kind, const std::vector<platform::FieldDef>& fields);

/// The orders file: one row per order, the columns of `import_orders_basic_format` (card
/// number in the clear, its protected columns not read), by name in a DBF and by position in
/// text; a text line carries all 59 values.
[[nodiscard]] import::ColumnLayout standardOrdersLayout(import::ImportFileKind kind);
/// The items file: `ordernum`, `sku`, `item`, `desc`, `qty`, `list_cost`, `ext_cost` and
/// the alternative names `quanto`, `it_unlist`, `it_total`; a text line carries the first
/// seven values at least.
[[nodiscard]] import::ColumnLayout standardItemsLayout(import::ImportFileKind kind);

/// The expiry as staged: a text of more than five characters (blanks around it dropped)
/// becomes month + "/" + the year's last two characters, the month given a leading "0" when
/// it has one digit ("1/2005" gives "01/05"); a shorter text, or one without "/", stays as
/// the file gave it.
[[nodiscard]] std::string normalizeStandardExpiry(std::string_view exp);

/// Asks for the file kind and the two files as the standard-format importers do (the
/// file-type window when `usetypesel` is set, else the process's `import_dbf`; a note and a
/// file dialog in the import folder for each file). nullopt after "Import aborted." (a
/// dialog cancelled) or the unrecognised-kind message.
[[nodiscard]] std::optional<StandardImportFiles> chooseStandardImportFiles(
    import::ImporterRun& run);

/// The reason an order's staged lines pend it, each line in turn: no catalog item found by
/// its item code gives "Item not found in SKUS table. Item: " + its SKU; else no stock record
/// for that item's SKU gives "SKU not found in SKU table. SKU: " + the SKU. The last failing
/// line's reason stands; "" when every line is found.
[[nodiscard]] std::string standardLinesPendingReason(
    core::Session& session, const std::vector<const platform::Record*>& lines);

/// Stages the two files: both are read whole first, so a bad line, a missing order number
/// or an order number given twice shows a message naming the line(s) and stages nothing
/// (the staging tables keep their rows). Then, in one transaction, with the staging tables
/// held exclusively: the layout tables and the staging tables are emptied and filled, hook
/// 13 runs on every orders layout row, and each staged order gets its totals, import flag,
/// source key (appended to `adverts` when new), pending reason (the last failing line's),
/// card digits, `credit_crd` and reference number. Card numbers are kept only through the
/// vault. 0 when the staging tables hold the new rows (and stay open, held); -1 after a
/// message.
[[nodiscard]] int stageStandardImportFiles(core::Session& session,
                                           const StandardImportFiles& files);

/// How a variant of the standard format reads its orders file.
struct StandardOrdersFormat {
    /// The orders file's layout in a file kind.
    std::function<import::ColumnLayout(import::ImportFileKind)> layout = standardOrdersLayout;
    /// The declared work table the orders file is read into, made afresh for the run and
    /// dropped when the staging ends; the client's hook 13 does not run on its rows and the
    /// orders layout table is not touched. Empty: the stored orders layout table, with hook 13.
    std::string_view workTable;
    /// The vault context of the card number kept in the table the orders are read into.
    std::string_view cardContext = kQxLayoutCardContext;
};

/// stageStandardImportFiles with the orders file read as `format` says.
[[nodiscard]] int stageStandardImportFiles(core::Session& session, const StandardImportFiles& files,
                                           const StandardOrdersFormat& format);

/// `Get_Import_orders_ascii_Data`, the importer's data step: chooseStandardImportFiles
/// with the process's `import_dbf`, then stageStandardImportFiles; the files chosen go into
/// `run.inputs`, the orders file first. 0 or -1 as the staging.
[[nodiscard]] int Get_Import_orders_ascii_Data(import::ImporterRun& run);

/// Moves a run's input files (the orders file first) to stamped backups in
/// "backup_import_files" under `importDir` (made when missing), one stamp MMDDYYYYhhmmss
/// (12-hour clock) for all. With an orders file whose extension is DBF in any case, each
/// input's table, memo (.FPT) and index (.CDX) file become name + stamp + "_BACKUP.DBF",
/// "_BACKUP.FPT" and "_BACKUP.CDX"; otherwise each input becomes name + stamp + "_BACKUP." +
/// its own extension. A file that is missing or whose backup name is taken stays where it
/// is. Returns the moves made.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> backupStandardImportFiles(
    const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& importDir,
    platform::DateTime now);

/// The standard-format importer as the common importer path runs it: its texts, its data
/// step and its stamped backups (at the session clock's time, in the run's import folder).
[[nodiscard]] import::Importer qxStandardImporter();

/// The importer program `import_orders_qx_standard`, run with its process row current: the
/// common importer path with qxStandardImporter(). Its result is not used.
int import_orders_qx_standard(core::Session& session);

/// Registers `import_orders_qx_standard` with the importer programs.
void registerQxStandardImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers
