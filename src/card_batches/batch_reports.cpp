#include "card_batches/batch_reports.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
void ccbatch_report(core::Session&) {
    throw std::logic_error("not built yet");
}
void reportFailedRows(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
void reportLostRows(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
