#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The selection criteria screen: ends with `processorders` true and `srchtemp` open, or
/// with `processorders` false.
void prosodrs(core::Session& session);
/// Builds `srchtemp` anew from the criteria. Returns 0.
int procodrs(core::Session& session);

}  // namespace quorvane::card_batches
