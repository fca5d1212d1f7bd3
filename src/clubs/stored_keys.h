#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// The live rows of a data-set table whose whole-number field `key` holds one of `keys`,
/// by key, each in natural order and led by its record number, then the `fields`: a run's
/// look-ups of many keys made a chunk of keys per statement. The first row of a key is the
/// one a seek on it finds. Empty when the table is not stored.
[[nodiscard]] std::map<int64_t, std::vector<std::vector<platform::Value>>> storedRowsByKey(
    core::Session& session, std::string_view table, std::string_view key,
    const std::vector<int64_t>& keys, const std::vector<std::string_view>& fields);

/// The `fields` of the live rows of `table` whose text field `key` holds one of `codes`
/// (trailing blanks aside, as the store keeps them), by code without its trailing blanks,
/// each code's rows in natural order: the look-ups of an order's few lines in one statement
/// where a look-up per line would make one each. The name "_recno" among `fields` reads the
/// row's record number.
[[nodiscard]] std::map<std::string, std::vector<std::vector<platform::Value>>> storedRowsByCode(
    platform::Table& table, std::string_view key, const std::vector<std::string>& codes,
    const std::vector<std::string_view>& fields);

}  // namespace quorvane::clubs
