#include "card_batches/batch_build.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
int UpdCCBt(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
