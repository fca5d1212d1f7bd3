#include "card_batches/batch_screen.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
void ccbatch(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
