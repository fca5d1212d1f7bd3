#include "card_batches/order_selection.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
void prosodrs(core::Session&) {
    throw std::logic_error("not built yet");
}
int procodrs(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
