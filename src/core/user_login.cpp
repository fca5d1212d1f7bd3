/*
 * The user's row in `logins` is found here, and one flag on it is read or written. Both flag
 * functions go through userLoginRow, which may move the table, so they hold a KeptPlace around the
 * call.
 */
#include "core/user_login.h"

#include <string>

#include "core/passwords.h"
#include "platform/store/value.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

bool seekLoginId(Table& logins, std::string_view id) {
    // A blank or malformed ID would match a prefix of someone else's ID.
    if (id.empty() || !couldBeLoginId(id) || !logins.setOrder("sales_id")) {
        return false;
    }
    return logins.seek(Value(std::string(id)), platform::SeekMode::Exact);
}

Table* userLoginRow(Session& session) {
    Table* logins = session.area("logins");
    const std::string id = platform::upper(platform::alltrim(session.login.lastid));
    if (logins == nullptr || id.empty()) {
        return nullptr;
    }
    // The current row is tried before any seek; if it has gone after the re-read, the seek below
    // decides.
    if (!logins->eof() &&
        platform::upper(platform::alltrim(logins->get("sales_id").text())) == id) {
        logins->refresh();
        if (!logins->eof()) {
            return logins;
        }
    }
    return seekLoginId(*logins, id) ? logins : nullptr;
}

bool userRpttoxls(Session& session) {
    Table* logins = session.area("logins");
    if (logins == nullptr) {
        return false;
    }
    // It must be made before userLoginRow moves the table, and it lasts until the flag has been
    // read.
    platform::KeptPlace kept(*logins);
    return userLoginRow(session) != nullptr && platform::logicalOf(logins->get("rpttoxls"));
}

void storeRpttoxls(Session& session, bool on) {
    Table* logins = session.area("logins");
    if (logins == nullptr) {
        return;
    }
    platform::KeptPlace kept(*logins);
    if (userLoginRow(session) != nullptr) {
        logins->replace("rpttoxls", Value(on));
    }
}

}  // namespace quorvane::core
