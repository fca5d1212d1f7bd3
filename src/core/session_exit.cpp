#include "core/session_exit.h"

#include <utility>

#include "core/user_login.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

namespace {

/// The debug look of the main window after the orderly close: blue (100, 102, 255).
constexpr int kDebugBackColor = 100 + 102 * 256 + 255 * 65536;

bool logicalField(const Table& table, std::string_view field) {
    if (table.eof() || !table.record().has(field)) {
        return false;
    }
    const Value& v = table.get(field);
    return v.isLogical() && v.logical();
}

/// `cfg` on its row, read fresh: another session may have changed `forceout`.
Table* cfgRow(Session& session) {
    Table* cfg = session.area("cfg");
    if (cfg == nullptr) {
        return nullptr;
    }
    if (cfg->eof()) {
        cfg->goTop();
    } else {
        cfg->refresh();
    }
    return cfg->eof() ? nullptr : cfg;
}

void lowerForceout(Session& session) {
    Table* cfg = cfgRow(session);
    if (cfg == nullptr || !cfg->record().has("forceout")) {
        return;
    }
    if (session.dataSet.forceoutRaised && logicalField(*cfg, "forceout")) {
        // This session raised the flag for a rebuild that never lowered it again; leaving
        // it up would keep every other user out until the support login came by.
        cfg->replace("forceout", Value(false));
        session.dataSet.forceoutRaised = false;
        return;
    }
    if (logicalField(*cfg, "forceout") && session.isSupportLogin() &&
        session.ui().yesno(kClearForceoutQuestion)) {
        cfg->replace("forceout", Value(false));
    }
}

}  // namespace

void logOutUser(Session& session) {
    Table* logins = userLoginRow(session);
    if (logins == nullptr) {
        return;
    }
    const std::string mine = platform::alltrim(session.login.sessionlogintime);
    const bool takenOver = !mine.empty() && logins->record().has("logintime") &&
                           platform::alltrim(logins->get("logintime").text()) != mine;
    if (!takenOver && logins->record().has("loggedin")) {
        logins->replace("loggedin", Value(false));
    }
    if (logins->record().has("debugmode")) {
        session.login.debugmode = logicalField(*logins, "debugmode");
    }
}

void closeapp(Session& session) {
    session.hooks.closeApp = nullptr;
    logOutUser(session);
    lowerForceout(session);
    if (auto closeCursors = std::exchange(session.hooks.closeSqlCursors, nullptr)) {
        closeCursors(session);
    }
    session.closeAll();
    if (session.login.debugmode || session.startup.glcommandlinedebugmode) {
        // The developer's plain state; with no development environment to stay open in,
        // the session then ends as every other one does.
        session.armedHandler = ArmedHandler::None;
        regmenu(session);
        session.setCurrentFolder(
            session.store().normaliseFolder(session.dataSet.gcoriginaldefaultdir));
        platform::MainWindowLook look = session.screens().mainWindow();
        look.backColor = kDebugBackColor;
        session.screens().setMainWindow(look);
        throw SessionEnd("closeapp in debug mode", true);
    }
    throw SessionEnd("closeapp", true);
}

void susp2fox(Session& session) {
    if (!session.ui().yesno("Suspend Quorvane and leave to the development environment?")) {
        return;
    }
    logOutUser(session);
    session.armedHandler = ArmedHandler::None;
    regmenu(session);
    // There is no development environment to suspend into: the session ends in debug mode
    // as outside it.
    session.closeAll();
    session.hooks.closeApp = nullptr;
    throw SessionEnd("susp2fox", false);
}

void regmenu(Session& session) {
    // The program's own menu bars are the only ones there are; each screen puts up its bar
    // when it opens, so there is no standard bar to bring back.
    (void)session;
}

void exit2fox(Session& session) {
    logOutUser(session);
    session.closeAll();
    session.armedHandler = ArmedHandler::None;
    regmenu(session);
    session.setCurrentFolder(session.store().normaliseFolder(session.dataSet.gcoriginaldefaultdir));
    session.hooks.closeApp = nullptr;
    throw SessionEnd("exit2fox", false);
}

void sstep(Session& session) {
    // Tracing needs the development environment's debugger, which this program does not
    // have; outside debug mode the key does nothing anyway.
    (void)session;
}

void DebugWindowOnTop(Session& session) {
    (void)session;
}

void dispprog(Session& session, std::string program) {
    DispprogModel model(std::move(program));
    session.screens().show(model);
}

void RestoreSets(Session& session) {
    if (!session.startup.asavesets) {
        return;
    }
    const Session::SavedSets& saved = *session.startup.asavesets;
    session.setCurrentFolder(saved.currentFolder);
    session.searchPath = saved.searchPath;
    session.lockRetry = saved.lockRetry;
    session.armedHandler = saved.armedHandler;
    for (const char* key : {"ALT+F3", "ALT+F4", "ALT+F7", "ALT+F11", "ALT+F12", "CTRL+Q"}) {
        session.keys.unbind(key);
        if (saved.keys.isBound(key)) {
            // The saved copy keeps the old action; the restored key runs it from there.
            auto copy = std::make_shared<KeyBindings>(saved.keys);
            (void)session.keys.bind(key,
                                    [copy, name = std::string(key)] { (void)copy->trigger(name); });
        }
    }
    session.hooks.closeApp = saved.closeApp;
}

void endProgram(Session& session, const std::string& reason) {
    const bool orderly = static_cast<bool>(session.hooks.closeApp);
    if (orderly) {
        auto hook = session.hooks.closeApp;
        hook(session);
    }
    throw SessionEnd(reason, orderly);
}

bool forcedDown(Session& session) {
    Table* cfg = session.area("cfg");
    if (cfg == nullptr || !cfg->record().has("forceout")) {
        return false;
    }
    if (cfg->eof()) {
        cfg->goTop();
    } else {
        cfg->refresh();
    }
    return !cfg->eof() && cfg->get("forceout").logical();
}

void loginTakenOverCheck(Session& session) {
    Table* logins = userLoginRow(session);
    if (logins == nullptr || !logins->record().has("logintime")) {
        return;
    }
    if (platform::alltrim(session.login.sessionlogintime) ==
        platform::alltrim(logins->get("logintime").text())) {
        return;
    }
    session.ui().message(std::string(kLoginTakenOverText));
    if (session.login.debugmode || session.startup.glcommandlinedebugmode) {
        session.hooks.closeApp = nullptr;
        throw SessionEnd("the login ID is used by another session", false);
    }
    // The user was told to log in with another ID; going on would let two people work
    // under one ID. The close leaves the other session's login marked as logged in.
    if (!session.hooks.closeApp) {
        session.closeAll();
    }
    endProgram(session, "the login ID is used by another session");
}

}  // namespace quorvane::core
