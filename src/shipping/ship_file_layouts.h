#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the staging table of returned shipment files -------------------------------------------
inline constexpr std::string_view kImpfile = "impfile";
/// The staging column that names the exceptions row a staged row was taken back from (0 for
/// a row of the file).
inline constexpr std::string_view kExceptionRecnoField = "exc_recno";

/// Creates the staging work table `impfile` empty (an earlier one dropped) in a work area
/// under its name, and returns it. Its fields are those of every screen that stages into it
/// (the manifest screen's fillers among them).
platform::Table& createImpfile(core::Session& session);
/// Closes `impfile`; nothing when it is not open.
void closeImpfile(core::Session& session);

// --- the field layouts of the shipping files ------------------------------------------------
inline constexpr std::string_view kShipFilesFieldLayouts = "Ship_files_field_layouts";

/// Which list of a layout row.
enum class LayoutList { Import, Export };

/// The built-in import list of the FedEx Ground confirmation file (fields of `shipinfo`).
[[nodiscard]] const std::vector<std::string>& fedexBuiltInFields();
/// The built-in import list of the StarShip return file (fields of `impfile`).
[[nodiscard]] const std::vector<std::string>& starshipBuiltInFields();
/// The built-in import list of the manifest's Generic format.
[[nodiscard]] const std::vector<std::string>& genericImportBuiltInFields();
/// The built-in export list of the manifest's Endicia, Stamps and Generic formats.
[[nodiscard]] const std::vector<std::string>& manifestExportBuiltInFields();
/// The built-in export list of the manifest's WindowBook format.
[[nodiscard]] const std::vector<std::string>& windowBookExportBuiltInFields();

/// The layout lookup: the `impfields` or `expfields` text of the `Ship_files_field_layouts`
/// row whose `carrier` equals `key` without regard to case. Empty when the data set has no
/// such table, the table is empty, no row has the key, or the list is empty. Shows nothing.
[[nodiscard]] std::string shipFilesLayout(core::Session& session, std::string_view key,
                                          LayoutList list);
/// The field names of a list text: separated by commas, blanks around them dropped, in lower
/// case; empty names left out.
[[nodiscard]] std::vector<std::string> layoutFieldNames(std::string_view listText);
/// The lookup's list as field names, or `builtIn` when the lookup gives an empty list.
[[nodiscard]] std::vector<std::string> layoutOrBuiltIn(core::Session& session, std::string_view key,
                                                       LayoutList list,
                                                       const std::vector<std::string>& builtIn);

// --- reading a returned file by a list ------------------------------------------------------

/// A row the caller keeps (true) or drops; it sees the row as it would be staged.
using StagedRowCondition = std::function<bool(const platform::Record& row)>;
/// Fills more fields of a row before the condition sees it (the staging date, say).
using StagedRowFill = std::function<void(platform::Record& row)>;

/// What a reading staged.
struct ListReading {
    bool ok = false;
    /// Names the file and, for a fault in a line, the line; empty when ok.
    std::string error;
    int64_t staged = 0;   // rows appended
    int64_t dropped = 0;  // lines the condition refused
};

/// The value a staging field takes from one value text of a returned file: numbers as the
/// number written at the start of the text (0 when none, or when it does not fit the
/// field), dates as eight digits year, month, day (also YYYY-MM-DD; anything else empty),
/// logicals T/Y as true, text as written (the store cuts it to the width).
[[nodiscard]] platform::Value stagedValue(const platform::FieldDef& field, std::string_view text);
/// The number written at the start of a text, as xBase val() reads it: blanks, a sign, the
/// digits with one decimal point; 0 when the text starts with none.
[[nodiscard]] platform::Decimal leadingNumber(std::string_view text);

/// Reads a returned file by a column list into `staging`: each line one record, values
/// separated by commas, a value in double quotes kept without them; the first value into
/// the first listed field and so on, values beyond the list ignored, listed fields without
/// a value left empty, names the table lacks skipped with their column. No header line is
/// recognised. `fill` (when given) completes each row, then rows failing `keep` are not
/// staged. A file that cannot be read, or a line that opens a quote it never closes, stages
/// nothing and gives an error naming the file (and line). All rows land in one transaction.
[[nodiscard]] ListReading readFileByList(platform::Table& staging,
                                         const std::filesystem::path& file,
                                         const std::vector<std::string>& fields,
                                         const StagedRowCondition& keep = {},
                                         const StagedRowFill& fill = {});

// --- the exceptions table -------------------------------------------------------------------
inline constexpr std::string_view kShipImportExceptions = "Ship_import_exceptions";
inline constexpr std::string_view kShipImportExceptionsAlias = "ship_import_exceptions";
/// Why a staged row waits for the next import.
inline constexpr std::string_view kCouldNotLockCustomer = " Could not lock customer record ";

/// Makes sure `Ship_import_exceptions` exists in the data set (created with its four tags
/// when missing) and is open shared under the alias `ship_import_exceptions`; returns it,
/// or nullptr when the data set cannot be reached.
platform::Table* openImportExceptions(core::Session& session);

/// Appends every pending exceptions row (empty `imported`) to the staging table, after the
/// rows of the file, fields matched by name, each with its exceptions record number in
/// `exc_recno`. Marks nothing: a taken-back row becomes taken only when its own order update
/// commits (takeImportException). Returns the rows appended.
int64_t takeBackImportExceptions(core::Session& session, platform::Table& staging);

/// Inside the transaction of the staged row's order update: marks exceptions row `recno`
/// taken (`imported` today, `impaptdt` now, `imp_comp` true) when it is still pending, under
/// the row's engine lock. False, with nothing written, when it is no longer pending (another
/// import took it first): the staged row is then not to be applied. True for recno 0 (a row
/// of the file). A taken-back row that is not applied for another reason (its order not
/// found, another data set's code, recorded again as an exception) is marked the same way
/// in the transaction of what is done with it instead, so that it is not taken back again.
[[nodiscard]] bool takeImportException(core::Session& session, int64_t recno);

/// Records a staged row in the exceptions table with all its staged fields as they stand
/// and `comments` = `reason`; `impaptdt` empty, `imp_comp` false. Writes in the caller's
/// transaction when there is one. Returns the new record number.
int64_t recordImportException(core::Session& session, const platform::Record& staged,
                              std::string_view reason = kCouldNotLockCustomer);

}  // namespace quorvane::shipping
