#include "app/main_loop.h"

#include <chrono>
#include <exception>
#include <utility>

#include "config/settings.h"
#include "core/error_handler.h"
#include "core/record_locks.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "shell/main_screen.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::app {

using core::endProgram;
using core::forcedDown;
using core::HandlerOutcome;
using core::Session;
using core::SessionEnd;

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kDownText = " Sorry, but Quorvane is down. Sorry for the inconvenience ";
constexpr const char* kLockLostBefore =
    " Unable to get LOCAL session lock. You may want to reboot. ";
constexpr const char* kLockLostAfter =
    " Unable to get lOCAL session lock. You may want to reboot. ";

/// The module that a dispatch runs, as Alt+F12 reports it, for the time of the dispatch.
class RunningProgram {
public:
    RunningProgram(Session& session, std::string name)
        : m_session(session),
          m_saved(std::exchange(session.mainLoop.runningProgram, std::move(name))) {}
    ~RunningProgram() { m_session.mainLoop.runningProgram = std::move(m_saved); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

private:
    Session& m_session;
    std::string m_saved;
};

void forcedDownCheck(Session& session) {
    if (!forcedDown(session) || session.isSupportLogin()) {
        return;
    }
    logOutUser(session);
    session.closeAll();
    session.ui().timedNotice(kDownText, std::chrono::seconds(10));
    endProgram(session, "the installation is forced down");
}

bool retakeSessionLock(Session& session) {
    Table* localCfg = session.area("local_cfg");
    return localCfg != nullptr && Locked(session, *localCfg, 3);
}

/// The support login in debug mode would pause for the developer here; without a
/// development environment it ends as everybody else does.
[[noreturn]] void endForLostLock(Session& session) {
    session.closeAll();
    endProgram(session, "the session lock of local_cfg was lost");
}

void writeLastActivity(Session& session) {
    if (!Field_Exsists(session, "logins", "last_actv")) {
        return;
    }
    if (Table* logins = userLoginRow(session)) {
        logins->replace("last_actv", Value(session.clock().now()));
    }
}

void dispatch(Session& session) {
    try {
        session.mainLoop.exitpressed = ProcessButton(session, session.mainLoop.btnpressed);
    } catch (const SessionEnd&) {
        throw;
    } catch (const std::exception& error) {
        // A fatal error ends the session inside the handler (SessionEnd); only a printer
        // fault or a bad path that the handler dealt with comes back here, and the loop
        // then goes on with its housekeeping as after any dispatch.
        if (errhand(session, error) == HandlerOutcome::Untrapped) {
            throw;
        }
    }
}

}  // namespace

bool ProcessButton(Session& session, std::string_view btnpressed) {
    const std::string button = platform::rtrim(btnpressed);
    std::string module;
    if (button == "SKU/INVENTORY") {
        module = config::isCompactEdition(session) ? "SKU_INVENTORY_VENDORS_BTNS_EXPRESS"
                                                   : "SKU_INVENTORY_VENDORS_BTNS";
    } else if (button == "CUSTOMERS") {
        module = "csearch";
    } else if (button == "EXPORT") {
        module = "expmenu";
    } else if (button == "REPORTS") {
        module = "repbtns";
    } else if (button == "MAINTENANCE") {
        module = "settings";
    } else if (button == "PROCESSING") {
        module = "procmenu";
    } else if (button == "SHIPPING") {
        module = "shipbtns";
    } else if (button == "EXIT") {
        session.mainLoop.exitpressed = true;
    }
    if (!module.empty()) {
        RunningProgram running(session, module);
        (void)session.modules.run(session, module);
    }
    return session.mainLoop.exitpressed;
}

void mainLoop(Session& session) {
    while (!session.mainLoop.exitpressed) {
        writeLastActivity(session);                               // 1
        ChangeDir(session, session.dataSet.tempdir, "MAINLINE");  // 2
        session.closeArea("srchtemp");                            // 3
        forcedDownCheck(session);                                 // 4
        if (!retakeSessionLock(session)) {                        // 6
            session.ui().timedNotice(kLockLostBefore, std::chrono::seconds(10));
            endForLostLock(session);
        }
        shell::mainscrn(session, session.mainLoop.btnpressed);  // 7
        session.armGlobalHandler();                             // 8
        forcedDownCheck(session);                               // 9
        dispatch(session);                                      // 10
        QX_Unlock_All(session);                                 // 11
        if (!retakeSessionLock(session)) {                      // 12
            session.closeAll();
            session.ui().timedNotice(kLockLostAfter, std::chrono::seconds(4));
            endForLostLock(session);
        }
        core::loginTakenOverCheck(session);  // 13
    }
    closeapp(session);
}

}  // namespace quorvane::app
