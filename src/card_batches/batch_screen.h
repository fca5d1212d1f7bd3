#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The card-batch screen `ccbatch` for the orders selected in `srchtemp`.
void ccbatch(core::Session& session);

}  // namespace quorvane::card_batches
