#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The review screen of the batch card_processors::batchRun().batchno.
void ccbchrps(core::Session& session);

}  // namespace quorvane::card_batches
