#include "card_processors/pc_charge_batch.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

// Placeholder until this file's owner builds it.
int64_t cc_requestfile_pc_charge(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
int cc_pc_charge_evaluate_ans(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_processors
