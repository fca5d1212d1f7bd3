#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {

class Session;

inline constexpr std::string_view kProgramStackHeading = "This is the current program stack:";
inline constexpr std::string_view kCommandWindowText = "You are in the command window";
/// The most characters of the stack's text the notice shows.
inline constexpr size_t kWaitStackWidth = 254;

/// The text WaitStack shows for the programs running (outermost first): the trimmed
/// message, or the heading and a line break without one; then a line break and each name
/// followed by a line break; cut to its first 254 characters. "You are in the command
/// window" when no program runs.
[[nodiscard]] std::string waitStackText(const std::vector<std::string>& programs,
                                        std::optional<std::string_view> message = std::nullopt);

/// WaitStack: shows the modules and forms running now (the session's program stack) in a
/// notice that waits until it is closed. Always true.
bool WaitStack(Session& session, std::optional<std::string_view> message = std::nullopt);

}  // namespace quorvane::core
