#pragma once

#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

/// The pick list's modes: the lines of a new batch to choose from, or an existing batch.
inline constexpr std::string_view kPickNew = "NEW";
inline constexpr std::string_view kPickOld = "OLD";

/// The out-of-stock and NLA batch program (`miscbtch`): the batch history, a new batch of
/// either kind, and the lines of an existing batch with their report and export.
void miscbtch(core::Session& session);

/// The pick list `miscpick` over `srchtemp`. With kPickNew: false when the user left with
/// Exit (or the close box), so the batch is abandoned; true when the rows at "Yes" are to be
/// processed. With kPickOld the result is false.
bool miscpick(core::Session& session, std::string_view mode);

/// The export screen `miscexpt` over `srchtemp`.
void miscexpt(core::Session& session);

}  // namespace quorvane::release
