#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::platform {

class Database;
class TableSchema;

/// One condition of selectRows: the field holds exactly this value (a text without its
/// trailing blanks, as the store keeps it).
using FieldMatch = std::pair<std::string_view, Value>;

/// The `fields` of the rows of the table `physical` (of `schema`'s layout) in `database`
/// that meet every match, in natural order, at most `limit` of them. The statement is kept
/// by the connection, so a look-up asked again and again is prepared once; it reads on the
/// connection's own transaction, so inside a write it sees that write's rows. Pass the
/// table's live view for live rows. Throws std::logic_error for a field the layout lacks.
[[nodiscard]] std::vector<std::vector<Value>> selectRows(
    Database& database, const TableSchema& schema, const std::string& physical,
    const std::vector<FieldMatch>& matches, const std::vector<std::string_view>& fields,
    size_t limit = std::numeric_limits<size_t>::max());

/// As selectRows, every row read, each led by its record number (an integer).
[[nodiscard]] std::vector<std::vector<Value>> selectNumberedRows(
    Database& database, const TableSchema& schema, const std::string& physical,
    const std::vector<FieldMatch>& matches, const std::vector<std::string_view>& fields);

}  // namespace quorvane::platform
