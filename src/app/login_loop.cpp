#include "app/login_loop.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/passwords.h"
#include "core/record_locks.h"
#include "core/user_login.h"
#include "shell/login_screen.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::app {

using core::checkLoginPassword;
using core::couldBeLoginId;
using core::kNewPasswordMarker;
using core::kNoPasswordMarker;
using core::kQuitLoginId;
using core::PasswordCheck;
using core::Scramble;
using core::seekLoginId;
using core::Session;
using core::SessionEnd;
using core::UnScramble;

namespace {

constexpr std::string_view kSupportLogin = "QX";

constexpr std::string_view kInvalidIdText = "Invalid ID!";
constexpr std::string_view kInactiveText = "You have entered an inactive ID";
constexpr std::string_view kInvalidPasswordText = "You have entered an invalid password.";
constexpr std::string_view kLoggedInText =
    "The login ID you entered is shown as already logged in. Either someone is using this "
    "ID already, or the system was not exited properly the last time this login ID was "
    "used. ";
constexpr std::string_view kTakeOverQuestion =
    "You can continue to log in using this ID, but if someone is logged in using this ID "
    "they will be forced to log out.   Continue?";
constexpr std::string_view kForcedDownText =
    " Sorry, but Quorvane is down for maintenance. Sorry for the inconvenience ";
constexpr std::string_view kRowInUseText =
    "Your login could not be recorded because another workstation is changing it. "
    "Please try again.";

[[noreturn]] void endInOrder(Session& session, std::string reason) {
    if (session.hooks.closeApp) {
        session.hooks.closeApp(session);
    }
    throw SessionEnd(std::move(reason), true);
}

/// Writes fields of the current `logins` row; false (after a message) when another
/// session holds the row's lock.
bool writeLoginRow(Session& session, platform::Table& logins,
                   const std::vector<std::pair<std::string, platform::Value>>& fields) {
    return core::writeOrSayBusy(session, kRowInUseText, [&] { logins.replace(fields); });
}

platform::Table& requireArea(Session& session, std::string_view alias) {
    platform::Table* table = session.area(alias);
    if (table == nullptr) {
        throw std::logic_error("the login needs the table " + std::string(alias) + " open");
    }
    return *table;
}

}  // namespace

void upgradeStoredPassword(Session& session, std::string_view plain, PasswordCheck check) {
    platform::Table* logins = session.area("logins");
    if (logins == nullptr || logins->eof() || check == PasswordCheck::Refused) {
        return;
    }
    if (check == PasswordCheck::AcceptedOldForm) {
        // The reversible form goes for good once the password has been seen to match. The
        // row compared trailing blanks aside, and its hash goes on doing so.
        (void)writeLoginRow(session, *logins,
                            {{"password_hash", platform::Value(core::trimmedPasswordHash(plain))},
                             {"password", platform::Value(std::string())}});
        return;
    }
    const std::string stored = platform::rtrim(logins->get("password").display());
    const std::string hash = platform::rtrim(logins->get("password_hash").display());
    if (stored == Scramble(kNoPasswordMarker) || stored == Scramble(kNewPasswordMarker) ||
        hash.empty()) {
        return;
    }
    if (std::string rehashed = core::rehashedPassword(plain, hash); !rehashed.empty()) {
        (void)writeLoginRow(session, *logins, {{"password_hash", platform::Value(rehashed)}});
    }
}

void loginLoop(Session& session) {
    (void)config::selectClientSwitches(session);
    platform::Table& logins = requireArea(session, "logins");

    session.login.lastid.clear();
    session.login.gc_sales_person_name.clear();
    std::string lastpswd;

    for (;;) {
        shell::openscrn(session, session.login.lastid, lastpswd);
        if (session.login.lastid.empty()) {
            continue;
        }
        if (session.login.lastid == kQuitLoginId) {
            endInOrder(session, "the user left at the login screen");
        }

        session.login.lastid = platform::upper(platform::alltrim(session.login.lastid));
        const bool found = seekLoginId(logins, session.login.lastid);
        // The table keeps the row found but no order, whatever the outcome of the try.
        (void)logins.setOrder("");
        if (!found) {
            session.ui().message(std::string(kInvalidIdText));
            continue;
        }

        session.login.gc_sales_person_name = platform::alltrim(logins.get("salesname").display());
        if (!config::rowLogical(session, "logins", "active")) {
            session.ui().message(std::string(kInactiveText));
            continue;
        }

        // An empty password is the login without one; the marker is compared in its stored
        // form by checkLoginPassword, never as text a user could type.
        const std::string plain = UnScramble(lastpswd);
        const PasswordCheck check = checkLoginPassword(logins.record(), plain);
        if (check == PasswordCheck::Refused) {
            session.ui().message(std::string(kInvalidPasswordText));
            continue;
        }

        if (config::rowLogical(session, "logins", "loggedin") &&
            !config::isCompactEdition(session)) {
            session.ui().message(std::string(kLoggedInText));
            if (!session.ui().yesno(std::string(kTakeOverQuestion))) {
                continue;
            }
        }

        const std::string logintime = session.clock().now().timeText();
        const std::string stationid = config::rowText(session, "local_cfg", "workstn_ds");
        if (!writeLoginRow(session, logins,
                           {{"loggedin", platform::Value(true)},
                            {"logintime", platform::Value(logintime)},
                            {"stationid", platform::Value(stationid)}})) {
            continue;
        }
        upgradeStoredPassword(session, plain, check);
        session.login.sessionlogintime = logintime;
        session.login.privlevel = static_cast<int>(logins.get("privilege").integer());
        break;
    }
    lastpswd.clear();

    session.login.g_is_supervisor = config::rowLogical(session, "logins", "supervisor");

    if (session.login.lastid != kSupportLogin) {
        if (!config::rowLogical(session, "local_cfg", "develmode")) {
            (void)writeLoginRow(session, logins, {{"debugmode", platform::Value(false)}});
            session.login.debugmode = false;
        }
        if (config::rowLogical(session, "cfg", "forceout")) {
            (void)writeLoginRow(session, logins, {{"loggedin", platform::Value(false)}});
            session.ui().timedNotice(std::string(kForcedDownText), std::chrono::seconds(10));
            endInOrder(session, "the installation is down for maintenance");
        }
    }
}

}  // namespace quorvane::app
