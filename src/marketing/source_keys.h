#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

/// The widest source key `advert` holds.
inline constexpr size_t kSourceKeyWidth = 9;

/// Whether a source key (a row of `adverts`, or any record with its `start_date` and
/// `stop_date`) is in force on `day`: an empty stop date means in force, whatever the start
/// date (a future one too); otherwise the day must lie from the start date through the stop
/// date, both included, an empty start date counting as earlier than every day.
[[nodiscard]] bool sourceKeyInForce(const platform::Record& row, platform::Date day);

/// The same rule as an SQL condition over the columns of `table` (the stored columns of its
/// `start_date` and `stop_date`): its `?` marks take sourceKeyInForceParams(day), in order.
/// The empty stop date is tested as equal to the stored empty date, never compared as a
/// bound.
[[nodiscard]] std::string sourceKeyInForceSql(const platform::TableSchema& table);
[[nodiscard]] std::vector<platform::Value> sourceKeyInForceParams(platform::Date day);

/// The `adverts` row of a key, looked up exactly on the key without its surrounding blanks
/// through the tag `advert` (a key AB does not find ABC, nor ABC AB); nullopt for an empty
/// key, a key wider than nine characters, a key not on file, or when `adverts` cannot be
/// opened. The table keeps its order and row.
[[nodiscard]] std::optional<platform::Record> findSourceKey(core::Session& session,
                                                            std::string_view key);

}  // namespace quorvane::marketing
