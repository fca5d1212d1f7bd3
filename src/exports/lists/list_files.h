#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"

namespace quorvane::exports {

/// A text value on one line: every carriage return and line feed becomes a blank, so a
/// row of a text file never runs over two lines.
std::string oneLine(std::string_view text);

/// The fields of `table` with the named columns left out or kept: memo fields always
/// left out, and with `dropPrefix` those whose name begins with it (case-insensitive).
std::vector<platform::FieldDef> exportFields(const platform::TableSchema& schema,
                                             std::string_view dropPrefix = {});

/// Writes the visible rows of `table` (its current order) as comma-delimited text: CR LF
/// after every row, the given columns in order, text without trailing blanks in double
/// quotes, numbers bare, dates YYYYMMDD, logicals T or F, no heading line; line breaks in
/// text become blanks. The file replaces one of the same name only when it is complete.
/// False with `error` when it cannot be written.
[[nodiscard]] bool writeDelimitedRows(platform::Table& table,
                                      const std::vector<platform::FieldDef>& fields,
                                      const std::filesystem::path& file, std::string& error);

/// As writeDelimitedRows, as fixed-width text: each column at its full width, no
/// separator, numbers right-aligned, dates YYYYMMDD, logicals T or F.
[[nodiscard]] bool writeFixedWidthRows(platform::Table& table,
                                       const std::vector<platform::FieldDef>& fields,
                                       const std::filesystem::path& file, std::string& error);

/// As writeDelimitedRows, as a dBase III table with the columns' names, types and widths
/// (no memo file; memo columns must not be among `fields`); `stamp` is the header's date.
[[nodiscard]] bool writeDbase3Rows(platform::Table& table,
                                   const std::vector<platform::FieldDef>& fields,
                                   const std::filesystem::path& file, platform::Date stamp,
                                   std::string& error);

}  // namespace quorvane::exports
