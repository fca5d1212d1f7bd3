#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/staging.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

// --- the small procedures every importer carries ------------------------------------------

/// The `countrycd` of the country whose `web_code` is exactly the argument without its
/// surrounding blanks; "" when no country has that code.
[[nodiscard]] std::string l_set_country_code(core::Session& session, std::string_view country);

/// A phone text as "(999) 999-9999", places without digits left empty, and " x" with the
/// digits from the eleventh on; "" for an empty text. `dropLeadingOne` (the Pellow reseller
/// files) first drops the "1" that begins more than ten digits.
[[nodiscard]] std::string l_format_phone_number(std::string_view phone,
                                                bool dropLeadingOne = false);

/// The `src_num` of the first order source (table `source`, natural order) whose
/// `src_name` begins with `prefix` (case as written); nullopt when there is none or the
/// table cannot be read.
[[nodiscard]] std::optional<int64_t> firstSourceNumber(core::Session& session,
                                                       std::string_view prefix);

// --- file kinds ---------------------------------------------------------------------------

inline constexpr std::string_view kUnrecognizedFileTypeText =
    "Unrecognized file type selected.  Process aborted.";
inline constexpr std::string_view kImportAbortedText = "Import aborted.";

/// How an import file's rows are read.
enum class ImportFileKind {
    Dbf,           // a table, fields by name
    CommaQuoted,   // comma-separated, texts in double quotes, no heading line
    Csv,           // comma-separated, the first line holds headings
    TabDelimited,  // tab-separated
};

/// One file kind as the prompts and the file dialogs name it.
struct ImportFileType {
    ImportFileKind kind;
    std::string_view answer;  // the caption of its option in `select_file_type`
    std::string_view label;   // the label in the prompts
    std::string_view filter;  // the file dialog's filter
};

/// The four kinds in the order `select_file_type` lists them.
[[nodiscard]] const std::array<ImportFileType, 4>& importFileTypes();

/// The file kind of an answer of `select_file_type`; nullptr for any other text.
[[nodiscard]] const ImportFileType* importFileTypeOf(std::string_view answer);

/// The kind an importer reads its files in. With `settings_import_orders.usetypesel` present
/// and true the window `select_file_type` asks; an answer not known shows "Unrecognized
/// file type selected.  Process aborted." and gives nullopt. Otherwise `importDbf` (the
/// process's `import_dbf`) gives "DBF", or comma-delimited text labelled
/// "ASCII(Comma Delimited)".
[[nodiscard]] std::optional<ImportFileType> chooseImportFileType(core::Session& session,
                                                                 bool importDbf);

/// The note shown before the orders file dialog: 'Select the <label> Orders Import "ORDERS"
/// file.'
[[nodiscard]] std::string ordersFilePrompt(const ImportFileType& type);
/// The note shown before the items file dialog: 'Select Items "ITEMS" <label> file.'
[[nodiscard]] std::string itemsFilePrompt(const ImportFileType& type);

/// The file-type window: four options, "DBF" chosen when it opens; "Continue" and closing
/// the window both answer the chosen option's caption.
class SelectFileType : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "select_file_type";
    static constexpr std::string_view kHeading = "Select File Type";
    static constexpr std::string_view kContinueCaption = "Continue";
    std::string_view formName() const override { return kFormName; }

    /// The option chosen: one of the four captions.
    const std::string& chosen() const { return m_chosen; }
    /// Chooses the option with this caption; any other text changes nothing.
    void choose(std::string_view caption);
    /// "Continue".
    void continueButton() { close(); }

private:
    std::string m_chosen = std::string(importFileTypes()[0].answer);
};

/// Shows `select_file_type` and returns the caption of the option chosen.
[[nodiscard]] std::string select_file_type(core::Session& session);

// --- run log and backups ------------------------------------------------------------------

/// The run log of an input file: in the input's folder, its file name up to the first "."
/// and ".LOG" ("/in/web.x/WEB0412.DBF" gives "/in/web.x/WEB0412.LOG").
[[nodiscard]] std::filesystem::path runLogPath(const std::filesystem::path& input);

/// Appends a single blank to the run log, creating it when missing; false when it cannot
/// be written.
[[nodiscard]] bool touchRunLog(const std::filesystem::path& logFile);

/// A day backup's path: `stem` (ending in an underscore), the month and day as MMDD and
/// `extension` (with its dot), in the input file's folder.
[[nodiscard]] std::filesystem::path dayBackupPath(const std::filesystem::path& input,
                                                  std::string_view stem, std::string_view extension,
                                                  platform::Date today);

inline constexpr std::string_view kBackupFolderName = "backup_import_files";

/// A stamped backup's path: in "backup_import_files" of the import folder, the input's name
/// without its extension, MMDDYYYYhhmmss on the 12-hour clock, "_BACKUP." and the input's
/// extension.
[[nodiscard]] std::filesystem::path stampedBackupPath(const std::filesystem::path& importDir,
                                                      const std::filesystem::path& input,
                                                      platform::DateTime now);

/// Moves `from` to `to` unless `to` exists (checked by the rename itself, so a file that
/// appears meanwhile is not overwritten either); missing folders of `to` are made. False
/// when the name is taken or the move failed: `from` then stays where it is.
[[nodiscard]] bool moveToBackup(const std::filesystem::path& from, const std::filesystem::path& to);

/// The file in `folder` whose name is `name` in any letter case (files copied from Windows
/// come in any case): the exact name first, else the first entry that matches; empty when
/// the folder has none.
[[nodiscard]] std::filesystem::path fileInAnyCase(const std::filesystem::path& folder,
                                                  std::string_view name);
// --- client work tables ---------------------------------------------------------------------

/// A client work table of the data set held exclusively under its name (opened so when it
/// is not open that way already), for the length of one import; nullptr, after the
/// table-opening recovery, when it could not be held. `program` names the caller in that
/// recovery's box.
[[nodiscard]] platform::Table* holdDataSetTable(core::Session& session, std::string_view name,
                                                std::string_view program);

/// Fills the open staging tables in one transaction: `fill` is handed the items and the
/// orders table and appends to them. A store fault rolls the whole fill back, shows "The
/// staging tables could not be filled: <fault>" and gives false. Either way both tables are
/// left at their top.
[[nodiscard]] bool fillStagingTables(
    core::Session& session,
    const std::function<void(platform::Table& items, platform::Table& orders)>& fill);

}  // namespace quorvane::import
