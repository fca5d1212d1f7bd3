#include "card_processors/icverify_batch.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

// Placeholder until this file's owner builds it.
int64_t icvreq(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
void icvw4ans(core::Session&) {
    throw std::logic_error("not built yet");
}
int icvans(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_processors
