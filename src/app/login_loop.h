#pragma once

#include <string>
#include <string_view>

#include "core/passwords.h"
#include "core/session.h"
#include "platform/store/record.h"

namespace quorvane::app {

/// Stores what the row needs after an accepted password: an old reversible password
/// becomes its hash (and the field is blanked); a hash made at another cost is made again.
/// `logins` must stand on the row. Nothing is written for a marker row.
void upgradeStoredPassword(core::Session& session, std::string_view plain,
                           core::PasswordCheck check);

/// The login loop: shows the login screen until an ID and password are accepted, marks
/// the login as logged in and sets the user's privileges. When the user quits,
/// or the installation is down for maintenance, ends the session in order (the shutdown
/// hook, then SessionEnd). Needs `cfg`, `logins`, `switches` and the session row of
/// `local_cfg` open; `logins` stays on the user's row.
void loginLoop(core::Session& session);

}  // namespace quorvane::app
