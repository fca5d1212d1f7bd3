/*
 * Brings a session to its state after start-up by connecting it and then deriving its folders from
 * the store's configuration. The connection comes first, as the paths, the current folder and the
 * table are all taken from the session's store. Login and workstation table follow only when asked
 * for.
 */
#include "support/session_start.h"

#include <filesystem>

#include "app/startup.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {

void startSession(core::Session& session, const SessionStart& start) {
    app::connectSession(session);
    const platform::StoreConfig& config = session.store().config();
    session.dataSet.originaldir = config.home.string();
    session.dataSet.gcoriginaldefaultdir = session.dataSet.originaldir;
    session.dataSet.dataroot = session.dataSet.originaldir + "/data";
    // With "firm1" this gives <home>/data/firm1; an empty name adds no slash and leaves
    // <home>/data.
    session.dataSet.datadir =
        session.dataSet.dataroot + (start.dataSet.empty() ? "" : "/" + start.dataSet);
    session.dataSet.tempdir = (config.workstation / "temp").string();
    // The path is set for every session, but the folder is made only here.
    if (start.workstation) {
        std::filesystem::create_directories(session.dataSet.tempdir);
    }
    session.setCurrentFolder(session.store().normaliseFolder(session.dataSet.originaldir));
    if (!start.login.empty()) {
        session.login.lastid = start.login;
    }
    if (start.workstation) {
        platform::Database& workstation = session.store().workstation();
        session.addArea(workstation.open(session.store().registry().get("local_cfg"), "local_cfg"))
            .goTop();
    }
}

}  // namespace quorvane::testing
