#include "card_batches/batch_loop.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
void ccbatch_mainline(core::Session&) {
    throw std::logic_error("not built yet");
}
int64_t Incomplete_batch_check(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
