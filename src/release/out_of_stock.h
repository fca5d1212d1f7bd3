#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

/// Who starts an out-of-stock run: the out-of-stock screen or the pack station's item screen.
inline constexpr std::string_view kCalledByOutOfStockScreen = "OUTOFSTK";
inline constexpr std::string_view kCalledByPackStation = "OOSITEMS";

/// What an out-of-stock run tells the screen that started it, kept in the session.
struct OutOfStockState {
    /// Set whenever a run ends early (a refusal, the user's No, a failure); the caller clears
    /// it before the run and reads it afterwards.
    bool crashed = false;
};

/// The session's out-of-stock state.
[[nodiscard]] OutOfStockState& outOfStockState(core::Session& session);

/// Flags a SKU out of stock and moves its open lines into back orders, with its own
/// questions and messages; `ordernum` is the order open at the pack station (given with
/// kCalledByPackStation only). An early end is told through OutOfStockState::crashed, not
/// by a result. Until the run is built it shows the "unavailable" notice, changes no data
/// and counts as an early end.
void outofstock(core::Session& session, std::string_view calledby, std::string_view sku,
                int64_t ordernum = 0);

/// The out-of-stock screen `outofstk`: the user keys or looks up an item and sends its SKU to
/// outofstock, one SKU after another, until Exit.
void outofstk(core::Session& session);

}  // namespace quorvane::release
