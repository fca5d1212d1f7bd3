#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/record.h"

namespace quorvane::core {

/// The login ID "--QUIT--" the login screen hands back when the user leaves.
inline constexpr std::string_view kQuitLoginId = "--QUIT--";

/// True for a text that could be a stored login ID: valid UTF-8 of at most three
/// characters. Anything else is never sought, so it can neither match a stored ID by a
/// cut-off prefix nor reach the engine as bytes it would refuse.
[[nodiscard]] bool couldBeLoginId(std::string_view id);

/// How a typed password compared with a `logins` row.
enum class PasswordCheck {
    Refused,
    Accepted,
    /// Accepted by the old reversible form the row still holds (no hash yet).
    AcceptedOldForm,
};

/// Checks a plain-text password against a `logins` row: the markers and the hash through
/// loginPasswordAccepted; a row that still holds a reversible password instead of a hash
/// (the field not a marker, no hash) is compared in the old way, case-blind.
[[nodiscard]] PasswordCheck checkLoginPassword(const platform::Record& row, std::string_view plain);

/// Stores what the row needs after an accepted password: an old reversible password
/// becomes its hash (and the field is blanked); a hash made at another cost is made again.
/// `logins` must stand on the row. Nothing is written for a marker row.
void upgradeStoredPassword(Session& session, std::string_view plain, PasswordCheck check);

/// The login loop: shows the login screen until an ID and password are accepted, marks
/// the login as logged in and sets the user's privileges. Returns 0; when the user quits,
/// or the installation is down for maintenance, ends the session in order (the shutdown
/// hook, then SessionEnd). Needs `cfg`, `logins`, `switches` and the session row of
/// `local_cfg` open; `logins` stays on the user's row.
[[nodiscard]] int loginLoop(Session& session);

}  // namespace quorvane::core
