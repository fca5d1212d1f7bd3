#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "core/session.h"

namespace quorvane::customers {

/// The alias the rows of a loaded customer file stand open under.
inline constexpr std::string_view kCustomerFileAlias = "impfile";

/// How a customer file is read: delimited text by a column list, optionally with a heading
/// line to skip, or a DBF by field name.
struct CustomerFileFormat {
    enum class Kind { Delimited, Dbf } kind = Kind::Delimited;
    /// Delimited: the columns in file order (names of `cust_import_file` fields). DBF: the
    /// fields the file must have (none required when empty).
    std::vector<std::string> columns;
    bool heading = false;  // delimited: first line skipped
};

/// The 30 columns of an ASCII customer file, in the declared order of `cust_import_file`.
[[nodiscard]] const std::vector<std::string>& customerImportColumns();

/// Loads a customer file so that its rows stand open in the session under the alias
/// `impfile`: delimited text into `cust_import_file` (taken exclusively, emptied, filled in
/// chunks with progress), a DBF into a work table of its fields (deleted rows left out).
/// Card numbers are vaulted as they load (never stored clear). The number of rows, or
/// nullopt after a message naming the file (and row): nothing half loaded.
[[nodiscard]] std::optional<int64_t> loadCustomerFile(core::Session& session,
                                                      const std::string& path,
                                                      const CustomerFileFormat& format);

/// Closes `impfile` and gives back the exclusive use of `cust_import_file`.
void closeCustomerFile(core::Session& session);

}  // namespace quorvane::customers
