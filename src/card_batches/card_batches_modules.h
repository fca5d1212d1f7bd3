#pragma once

#include "core/modules.h"

namespace quorvane::card_batches {

/// Registers the card-batch modules: the loop "ccbatch_mainline", the review screen
/// "ccbchrps", the batch screen "ccbatch" and the selected-orders screen "custpros".
void registerCardBatchModules(core::Modules& modules);

}  // namespace quorvane::card_batches
