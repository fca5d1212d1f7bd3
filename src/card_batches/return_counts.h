#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// Raises the catalog return counters of the processed refund rows of the batch
/// card_processors::batchRun().batchno. Returns 0.
int Updcnts(core::Session& session);

}  // namespace quorvane::card_batches
