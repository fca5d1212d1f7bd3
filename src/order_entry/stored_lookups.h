#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

/// One condition of storedRows: the field holds exactly this value (a text without its
/// trailing blanks, as the store keeps it).
using FieldMatch = std::pair<std::string_view, platform::Value>;

/// The `fields` of the live rows of the current data set's table `table` that meet every
/// match, in natural order, at most `limit` of them; none when the data set lacks the
/// table. Reads through a statement of the data set's connection, so no work area moves
/// (inside a caller's transaction it sees the caller's writes). Throws std::logic_error for
/// a field the table lacks.
[[nodiscard]] std::vector<std::vector<platform::Value>> storedRows(
    core::Session& session, std::string_view table, const std::vector<FieldMatch>& matches,
    const std::vector<std::string_view>& fields, size_t limit = std::numeric_limits<size_t>::max());

}  // namespace quorvane::order_entry
