#pragma once

#include <string_view>

#include "core/session.h"

namespace quorvane::app {

/// Runs the module behind a main-screen button name; "EXIT" sets `exitpressed`, any other
/// name runs nothing. Returns `exitpressed`.
[[nodiscard]] bool ProcessButton(core::Session& session, std::string_view btnpressed);

/// The main loop: the main screen, the dispatch of its button and the housekeeping around
/// it, until Exit; then the orderly close. An exception of a dispatch other than
/// SessionEnd goes to the global error handler. Ends by SessionEnd.
[[noreturn]] void mainLoop(core::Session& session);

}  // namespace quorvane::app
