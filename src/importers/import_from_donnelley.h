#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/file_journal.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

// The customer file of the order service Donnelley: every line a new prospect, written
// straight into `cust` with its comment row.
namespace quorvane::importers::donnelley {

inline constexpr std::string_view kModuleName = "import_from_donnelley";
/// The data set's work table of the file, held exclusively under the alias `pxy_orders`.
inline constexpr std::string_view kWorkTable = "DnlyCust";
inline constexpr std::string_view kWorkAlias = "pxy_orders";
/// What an imported customer's `importedby` says.
inline constexpr std::string_view kImportedBy = "DNL";

inline constexpr std::string_view kImportQuestion = "Import data from Donnelley?";
inline constexpr std::string_view kImportingNote = " Importing data from Donnelley... ";
inline constexpr std::string_view kNoCustnumText = "ERROR 402: Unable to get a unique custnum";
inline constexpr std::string_view kRenameFailedText =
    "ERROR 400: Unable to rename the Donnelley file.";
inline constexpr std::string_view kCompletedText = "Donnelley import completed.";
inline constexpr std::string_view kAddedLabel = "Customers added:     ";

/// A person's name as the file gives it, split: the first name is what comes before the
/// first blank of the trimmed text; the last name every later character but the blanks
/// ("Mary Ann Smith" gives "Mary" and "AnnSmith").
struct DonnelleyName {
    std::string firstname;
    std::string lastname;
};
[[nodiscard]] DonnelleyName splitDonnelleyName(std::string_view fullname);

/// The customer's ZIP code: only a `zip_short` that is 13 characters long once trimmed gives
/// one, its first five characters in capitals, with "-" and the trimmed extension in
/// capitals behind them when the extension is not empty; anything else gives "".
[[nodiscard]] std::string donnelleyZipcode(std::string_view zipShort, std::string_view zipExt);

/// The comment of an imported customer: "Customer was imported from Donnelley file on "
/// MM/DD/YYYY " at " hh:mm:ss " by " and the login ID, with no full stop.
[[nodiscard]] std::string donnelleyComment(platform::DateTime now, std::string_view login);

/// The lines of the file: comma-separated, a value may stand in double quotes, seven values
/// a line in the column order of `DnlyCust` (fullname, addr1, addr2, city, state, zip_short,
/// zip_ext), no heading line. A file without lines is read as no rows.
[[nodiscard]] import::ColumnLayout customerFileLayout(core::Session& session);

/// One run of the importer: the file, the lines its rows came from, its journal and the
/// count of customers added.
struct DonnelleyRun {
    DonnelleyRun(core::Session& session, std::filesystem::path path)
        : session(session), path(std::move(path)) {}

    core::Session& session;
    std::filesystem::path path;
    /// The file's line of each row of the work table, in the table's order.
    std::vector<int64_t> lines;
    /// The file's journal, once loaded.
    std::unique_ptr<import::FileJournal> journal;
    int64_t added = 0;
};

/// `GetWebData`: reads the whole file and, only when every line is good, holds `DnlyCust`
/// exclusively as `pxy_orders`, empties it and loads the file's lines with `callreason` "C".
/// 0 when loaded; -1 after "Import aborted." (no path), the faulty line's message, or the
/// table-opening recovery (nothing written then).
[[nodiscard]] int GetWebData(DonnelleyRun& run);

/// `AddCust`: adds the customer of the work table's current row, for the file's `line`, with
/// its comment row and the line's journal record in one transaction. 0, or -1 after
/// "ERROR 402: Unable to get a unique custnum" (the work table is then closed).
[[nodiscard]] int AddCust(DonnelleyRun& run, int64_t line);

/// `CloseProxyTables`: closes the work table.
void CloseProxyTables(core::Session& session);

/// The program `import_from_donnelley` run from the customer import screen with the chosen
/// path (empty when none was chosen). nullopt when the opening question is answered No; 0 at
/// the end of a run and when nothing was to be written; -1 when no customer number could be
/// drawn. A run cut short is offered again, as the rest of its lines, by the file's journal;
/// a run that went through to its end adds every person again when the file is imported
/// again.
std::optional<int> import_from_donnelley(core::Session& session, const std::string& path);

/// Registers the module `import_from_donnelley` (argument: the file's path).
void registerDonnelleyModule(core::Modules& modules);

}  // namespace quorvane::importers::donnelley
