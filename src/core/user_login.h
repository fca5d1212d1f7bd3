#pragma once

#include <string_view>

#include "core/session.h"
#include "platform/store/table.h"

namespace quorvane::core {

/// Moves `logins` to the row of a login ID on tag `sales_id`, the ID compared whole; false
/// (at eof) when no row holds it. An empty ID, or one couldBeLoginId refuses, is not sought:
/// false, and the table is left as it was.
[[nodiscard]] bool seekLoginId(platform::Table& logins, std::string_view id);

/// `logins` on the user's row (`lastid`, in capitals), read fresh; nullptr when `logins` is
/// not open or has no row for the user. A table already on the row keeps its order; one that
/// had to seek is left on tag `sales_id`.
[[nodiscard]] platform::Table* userLoginRow(Session& session);

/// `rpttoxls` of the user's `logins` row, read fresh: whether reports offer their
/// spreadsheet copy; false for a user without a row. The table keeps its place.
[[nodiscard]] bool userRpttoxls(Session& session);

/// Stores `on` as the user's `rpttoxls`; nothing for a user without a row. The table keeps
/// its place.
void storeRpttoxls(Session& session, bool on);

}  // namespace quorvane::core
