#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_processors/harrowgate.h"
#include "platform/store/value.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_processors {

/// The folders and base name of the exchange from `datacfg`: nullopt after `folderMessage`
/// when the card folder is not an existing folder, after a clear message when the staging
/// folder is not one or (with `needBaseName`) the base name's settings are empty or name
/// other folders.
[[nodiscard]] std::optional<HarrowgateFiles> harrowgateFiles(core::Session& session,
                                                             std::string_view folderMessage,
                                                             bool needBaseName);

/// True when another authorisation batch of Harrowgate was sent and still has rows waiting
/// for their response (the request and response names are the same for every batch).
[[nodiscard]] bool otherHarrowgateBatchWaits(core::Session& session, int64_t batchno);

/// Writes the fields into the record the table stands on, texts cut to their widths as a
/// replace stores them.
void writeFitted(platform::Table& table,
                 std::vector<std::pair<std::string, platform::Value>> fields);
/// Puts the table on `tag` and seeks the number; true when found.
[[nodiscard]] bool seekNumber(platform::Table& table, std::string_view tag, int64_t key);

}  // namespace quorvane::card_processors
