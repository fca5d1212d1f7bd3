#include "card_batches/selected_orders.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
void custpros(core::Session&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
