#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// Rebuilds the rows of the batch card_processors::batchRun().batchno from the selected
/// orders in `srchtemp`: 0, or -1 when the split of shared payments failed.
int UpdCCBt(core::Session& session);

}  // namespace quorvane::card_batches
