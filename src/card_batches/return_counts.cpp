#include "card_batches/return_counts.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
int Updcnts(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
