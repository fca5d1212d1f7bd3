#pragma once

#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

inline constexpr std::string_view kNoPopupParameters =
    "No parameters were passed to the CALL_TICKLERS_FORM program.";
inline constexpr std::string_view kBadPopupMode =
    "Invalid parameter type [PC_MODE] was passed to the CALL_TICKLERS_FORM program.";
inline constexpr std::string_view kBadPopupProgram =
    "Invalid parameter type [PC_PROGRAM] was passed to the CALL_TICKLERS_FORM program.";

/// `Call_Ticklers_Form` (mode, calling program name): opens the tickler list on the current
/// user's ticklers as the mode and the user's `logins` preferences say. "BEGIN" with
/// `tick_pop_b`: the open ticklers due today, when there are any, on "TODAY"; "RUNNING"
/// with `tick_pop_r`: every open tickler, when there are any, on "TODAY"; "ALT-T": every
/// open tickler, even none, on "ALL". Bad arguments and an unknown mode are told in a plain
/// box; a user without a `logins` row gets nothing. The caller's selected work area, its
/// order and its row are as they were when it returns.
void Call_Ticklers_Form(core::Session& session, const std::vector<platform::Value>& arguments);

/// Registers "Call_Ticklers_Form", which start-up, Alt+F8 and the customer screen run.
void registerTicklerModules(core::Modules& modules);

}  // namespace quorvane::marketing
