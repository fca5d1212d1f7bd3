#pragma once

#include "core/modules.h"

namespace quorvane::card_batches {

/// Registers the card-batch modules: the loop "ccbatch_mainline", the review screen
/// "ccbchrps" and the batch screen "ccbatch".
void registerCardBatchModules(core::Modules& modules);

}  // namespace quorvane::card_batches
