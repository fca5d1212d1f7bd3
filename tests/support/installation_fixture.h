#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/file_support.h"
#include "support/store_fixture.h"

namespace quorvane::testing {

/// One session of a test: its own store on the installation's data, a scripted Ui and
/// scripted forms, the recording report service and a clock standing at 03/05/2024
/// 14:07:09.
struct SessionRig {
    platform::ScriptedUi ui;
    platform::ScriptedScreens screens;
    platform::RecordingReportService reports;
    platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    std::unique_ptr<platform::Context> context;
    std::unique_ptr<core::Session> session;
};

/// What a child process builds to work on a data set as a workstation of its own: its own
/// store on the installation's registry and configuration, a scripted Ui, a clock standing
/// at `now`, and a session on the data set folder `datadir`.
struct ChildWorkstation {
    ChildWorkstation(const platform::SchemaRegistry& registry, const platform::StoreConfig& config,
                     platform::DateTime now, const std::string& datadir)
        : clock(now),
          context(std::make_unique<platform::Store>(registry, config), ui, clock),
          session(context) {
        session.dataSet.datadir = datadir;
    }

    /// Gives the session the workstation's temporary folder, made when missing.
    void useTempdir() {
        session.dataSet.tempdir = (context.store().config().workstation / "temp").string();
        std::filesystem::create_directories(session.dataSet.tempdir);
    }

    platform::ScriptedUi ui;
    platform::FixedClock clock;
    platform::Context context;
    core::Session session;
};

/// A whole installation of the program's own tables in a temporary program folder and
/// workstation folder, on the engine of the test. Sessions are made with newSession(); the
/// fixture's store (StoreTest::store()) writes and reads the tables as an outside party.
/// An installation made before the store is a copy of a template: on PostgreSQL a database
/// made once for every program of the build, on SQLite files made once per test program.
class InstallationTest : public StoreTest {
protected:
    void TearDown() override;
    void declare(platform::SchemaRegistry& registry) override;

    /// The installation tables (with `cfg` and the `switches` row of `clientCode`), the
    /// workstation tables, and the data sets named, each with every data-set table. When it
    /// comes before the store is made, all but the workstation's tables are a copy of a
    /// template; once the store is made, it is created in place.
    void createInstallation(const std::vector<std::string>& dataSets = {"maindata"},
                            int clientCode = 0);
    /// A new data set `code` holding every data-set and next-number table of client 0 but
    /// those named in `leaveOut` (lower case), as createDataSetTables makes them. On
    /// PostgreSQL it is one of the template's spare data sets (m_spareDataSets), renamed,
    /// while there are spares left.
    platform::Database& fullDataSet(const std::string& code,
                                    const std::set<std::string>& leaveOut = {});
    /// A new session on the installation; its folders set as start-up sets them
    /// (`originaldir` the program folder, `tempdir` the workstation's temp folder, the
    /// program folder current) but nothing opened. Kept until the test ends.
    SessionRig& newSession();
    /// As newSession, with the data set `code` as the session's data folder (`datadir`), as
    /// the data-set opening leaves it; nothing opened.
    SessionRig& newDataSetSession(const std::string& code = "maindata");

    /// A `logins` row. `password` is the plain text, or "*NONE*" / "*NEW*" for the
    /// markers; the hash is made at the cheapest cost.
    void addLogin(const std::string& id, const std::string& password, int privilege = 9,
                  bool supervisor = false, bool active = true);
    /// Writes fields into the first row of an installation table (appending one when empty).
    void setInstallationRow(const std::string& table,
                            const std::vector<std::pair<std::string, platform::Value>>& fields);
    /// Appends a row to a table of the installation, the workstation or a data set.
    void appendRow(platform::Database& database, const std::string& table,
                   const std::vector<std::pair<std::string, platform::Value>>& fields);
    /// Removes every row of each of the tables of a data set, deleted ones too.
    void emptyTables(platform::Database& database, const std::vector<const char*>& tables);
    /// The first undeleted row of a table the fixture's store can see; a field's value.
    platform::Value firstRowValue(platform::Database& database, const std::string& table,
                                  const std::string& field);
    /// A field of the `logins` row of an ID, read as an outside party; the test fails when
    /// there is no such row.
    platform::Value loginField(const std::string& id, const std::string& field);

    /// Runs `work` in `count` child processes at once, each a workstation of its own on the
    /// data set `dataSet` (its clock at `now`) and given its index, as workstations meeting on
    /// one data set would run it. The fixture's sessions and store are let go first, so only
    /// the children hold the data, and the store is made again once every child has ended. A
    /// child ends with the status `work` returns; the test fails for one that is not 0.
    void inChildWorkstations(
        int count, const std::function<int(ChildWorkstation& workstation, int index)>& work,
        platform::DateTime now = platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
        const std::string& dataSet = "maindata");

    std::vector<std::unique_ptr<SessionRig>> m_sessions;
    /// How many spare data sets for fullDataSet the PostgreSQL template of createInstallation
    /// holds (unnamed, seen by no code that looks a data set up by its name); set before it.
    int m_spareDataSets = 0;

private:
    /// The store on a copy of the template of this installation: a PostgreSQL database of
    /// the case's own, or the SQLite files of the program's template in the case's home.
    void copyInstallation(const std::vector<std::string>& dataSets, int clientCode);

    int m_sparesLeft = 0;
};

}  // namespace quorvane::testing
