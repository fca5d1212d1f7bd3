#include "card_processors/answer_evaluation.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

// Placeholder until this file's owner builds it.
int MarkPending_over_cctries(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
int Mark_Order_Address_Verifed_Failed(core::Session&, int64_t, char, std::string_view) {
    throw std::logic_error("not built yet");
}
std::string Apply_Funds_From_Cust_Account(core::Session&, bool, int64_t, int64_t,
                                          const platform::Decimal&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_processors
