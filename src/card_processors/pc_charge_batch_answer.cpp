#include "card_processors/pc_charge_batch.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

int cc_pc_charge_evaluate_ans(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}

}  // namespace quorvane::card_processors
