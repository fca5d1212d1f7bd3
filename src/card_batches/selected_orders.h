#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The selected-orders screen `custpros` over `srchtemp`; closes `srchtemp` when it closes.
void custpros(core::Session& session);

}  // namespace quorvane::card_batches
