#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The card-batch loop over the history list, run from the batch-processing panel.
void ccbatch_mainline(core::Session& session);
/// The number of the incomplete batch to go into (after its warning), or 0.
int64_t Incomplete_batch_check(core::Session& session);

}  // namespace quorvane::card_batches
