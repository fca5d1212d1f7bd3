#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
struct FieldDef;
}  // namespace quorvane::platform

namespace quorvane::maintenance {

// The Access copy of one table. No Jet or Access writer exists here, so the copy is a SQLite
// database file `<stem>.db` with the single table "Test0": a typed file that Access and other
// tools open through ODBC.

inline constexpr std::string_view kAccessCopyTable = "Test0";
inline constexpr std::string_view kAccessCopyExtension = ".db";
inline constexpr std::string_view kAccessCopyWrongParameters =
    "Unable to export to MS Access.  Wrong number of parameters passed to the "
    "CREATE_ACCESS_FILE";
inline constexpr std::string_view kAccessCopyCreating = " Creating Access file... ";
inline constexpr std::string_view kAccessCopyAdding = "Adding SKU: ";
inline constexpr std::string_view kAccessCopyNoType = "No data type value defined for: ";
inline constexpr std::string_view kAccessCopyDone = "Export to MS Access file has been completed.";
/// Followed by the engine's own message; the folder is left without a half-written file.
inline constexpr std::string_view kAccessCopyFailed = "Unable to create Access file.  ";

/// The column a field becomes in "Test0": its SQL definition (name and type, a CHECK on the
/// length of a character field), or nullopt for a type that has no column (float and double,
/// which get the "No data type value defined for: " box, and any unknown type).
[[nodiscard]] std::optional<std::string> accessColumnSql(const platform::FieldDef& field);

/// The name an older copy is given before a new one is written:
/// "Renamed_<stem>_YYYYMMDD_HH_MM_SS.db".
[[nodiscard]] std::string accessRenamedName(std::string_view stem, const platform::DateTime& when);

/// `create_access_file` (table, file stem, folder): copies the rows of the table open in the
/// work area `table` (else the data set's table of that name) into `<folder>/<stem>.db`. An
/// existing file of that name is renamed first (accessRenamedName). The file is written under
/// a temporary name and renamed into place when complete. Fewer than three arguments show
/// the parameter message and touch nothing. Returns true when the file was written.
bool create_access_file(core::Session& session, const std::vector<platform::Value>& args);

/// Registers the module "create_access_file".
void registerAccessCopyModules(core::Modules& modules);

}  // namespace quorvane::maintenance
