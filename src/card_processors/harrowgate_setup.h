#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "card_processors/harrowgate.h"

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

}  // namespace quorvane::card_processors
