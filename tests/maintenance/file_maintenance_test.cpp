/*
 * Drives the table maintenance screens without a window: choosing a folder, setting an action for
 * each table, and running the pack or reindex at once or after a wait. The screens of a test share
 * one FileMaintenanceState, which carries the chosen folder, the cancel flag and the set of
 * damaged tables from one step to the next. Questions and forms are queued before the call that
 * raises them, and the results are read back from the recorded messages and from the tables. A
 * check that finds a table beyond repair affects the later run, which leaves that table unpacked.
 */
#include "maintenance/file_maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "maintenance/table_list_fixture.h"
#include "platform/store/dialect.h"

namespace quorvane::maintenance {
namespace {

using platform::Date;
using platform::DateTime;
using platform::ShownKind;
using platform::Value;

class FileMaintenanceTest : public testing::TableListFixture {
protected:
    // Customer i gets the last name "Name" followed by i, so up to nine customers sort the same by
    // name and by number; "Name10" would come before "Name2".
    void addCustomers(int count) {
        for (int i = 1; i <= count; ++i) {
            appendRow(maindata(), "cust",
                      {{"custnum", Value(i)}, {"lastname", Value("Name" + std::to_string(i))}});
        }
    }

    /// The table-list screen on the data folder, every action blank but `packed`'s PACK.
    std::unique_ptr<FileMaintenanceList> listWithOnly(const std::string& tabname,
                                                      std::string_view action = kPackAction) {
        // The folder has to be in the state before the list is built, since the constructor reads
        // the tables of that folder.
        state.filemtdir = session().dataSet.datadir;
        auto list = std::make_unique<FileMaintenanceList>(session(), state);
        EXPECT_NE(list->list(), nullptr);
        // Rows start out with PACK, so all are blanked first; otherwise the run would go through
        // every table and the expected progress and messages would differ.
        list->setAllNothing();
        const size_t row = list->list()->find(tabname);
        EXPECT_NE(row, std::string::npos);
        list->list()->setAction(row, action);
        return list;
    }

    // Compares whole texts, so a message that merely contains `text` does not count.
    bool shownMessage(std::string_view text) {
        const std::vector<std::string> messages = shown(ShownKind::Message);
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    // The count includes rows that are marked as deleted but not yet packed away: three customers
    // with one marked still give 3. That is how the tests tell a packed table from an untouched
    // one.
    int64_t storedRows(const std::string& table) {
        auto open = maindata().open(store().registry().get(table), table + "_all");
        return open->recordCount();
    }

    // Handed to the screens, which leave their outcome here, so a test can read it after a form
    // has closed.
    FileMaintenanceState state;
};

TEST_P(FileMaintenanceTest, ARowStepsThroughItsActionsAndTheButtonsSetThemAll) {
    FileMaintenanceList screen(session(), state);
    ASSERT_NE(screen.list(), nullptr);
    const TableList& list = *screen.list();
    // The row starts at PACK, so the first step goes to RE-INDEX, then to blank, and the third is
    // back at PACK; the fourth shows that the cycle repeats.
    const std::vector<const char*> steps = {"RE-INDEX", "", "PACK", "RE-INDEX"};
    for (const char* expected : steps) {
        screen.choose(2);
        EXPECT_EQ(list.row(2).action, expected);
        // The displayed line is stored next to the action, so each step must rebuild it or the
        // screen would go on showing the old action.
        EXPECT_EQ(list.row(2).descline, tableListLine(TableListKind::FileMaintenance, list.row(2)));
    }
    EXPECT_EQ(list.row(1).action, "PACK") << "other rows keep theirs";

    // The invisible button acts for the support login in debug mode only.
    screen.supportCopy();
    session().login.lastid = "QX";
    // The support login without debug mode is still refused; no question has been queued up to
    // this point because none may be asked.
    screen.supportCopy();
    session().login.debugmode = true;
    ui().expectYesNo(std::string(kSupportCopyQuestion), true);
    // An empty result stands for a folder choice that was dismissed, which must end in the cancel
    // message and not in a copy.
    ui().expectChooseFolder(std::nullopt, "Copy Data To:");
    screen.supportCopy();
    EXPECT_EQ(ui().lastMessage(), "Cancel Pressed");
    EXPECT_TRUE(ui().remainingExpectations().empty());
    struct SetAll {
        void (FileMaintenanceList::*button)();
        const char* action;
    };
    // PACK comes last so that each button has something to change: the rows hold blanks by then,
    // and RE-INDEX before that.
    for (const SetAll& set : {SetAll{&FileMaintenanceList::setAllReindex, "RE-INDEX"},
                              SetAll{&FileMaintenanceList::setAllNothing, ""},
                              SetAll{&FileMaintenanceList::setAllPack, "PACK"}}) {
        (screen.*set.button)();
        for (const TableListRow& row : list.rows()) {
            EXPECT_EQ(row.action, set.action) << row.file.tabname;
        }
    }
}

TEST_P(FileMaintenanceTest, TheFolderScreenChoosesAYearOrTheDataFolder) {
    appendRow(maindata(), "ordrhist", {{"year", Value(2003)}, {"dirname", Value("../x")}});
    appendRow(maindata(), "ordrhist", {{"year", Value(2005)}, {"dirname", Value("2005")}});
    FileMaintenanceDirectory screen(session(), state);
    // Years are listed newest first, whatever order they were stored in, so index 1 below means
    // 2003.
    EXPECT_EQ(screen.years(), (std::vector<int>{2005, 2003}));
    EXPECT_EQ(screen.highlighted(), 0U);
    // The first year is highlighted, but that alone selects nothing: the data folder stays chosen
    // until chooseYear() is called.
    EXPECT_EQ(screen.selectedDirectory(), session().dataSet.datadir);
    screen.chooseYear(1);
    EXPECT_EQ(state.filemtdir, session().dataSet.datadir + "/2003")
        << "the folder comes from the year, never from dirname";
    screen.useCurrentDataDirectory();
    EXPECT_EQ(state.filemtdir, session().dataSet.datadir);
    screen.exit();
    EXPECT_TRUE(state.exitprssd);
    EXPECT_TRUE(screen.closed());
}

TEST_P(FileMaintenanceTest, PackRemovesTheMarkedRowsAndKeepsTheOthersInOrder) {
    addCustomers(5);
    deleteWhere(maindata(), "cust", "custnum", Value(2));
    deleteWhere(maindata(), "cust", "custnum", Value(4));
    auto screen = listWithOnly("CUST.DBF");
    ui().expectYesNo("Is everyone out of the application?", true);
    screen->runNow();
    // Marked rows are already hidden from ordinary reading, so the 1, 3, 5 here shows that nothing
    // else was lost; the stored count below shows that the two marked rows are really gone.
    EXPECT_EQ(column(maindata(), "cust", "custnum"), (std::vector<Value>{1, 3, 5}));
    EXPECT_EQ(storedRows("cust"), 3);
    auto cust = maindata().open(store().registry().get("cust"), "cust_order", platform::OpenMode::Shared);
    // Walking by last name goes through the rebuilt tag: Name1, Name3 and Name5 must now lead to
    // records 1, 2 and 3 instead of the former 1, 3 and 5.
    ASSERT_TRUE(cust->setOrder("lastname"));
    std::vector<int64_t> recnos;
    for (cust->goTop(); !cust->eof(); cust->skip()) {
        recnos.push_back(cust->recno());
    }
    EXPECT_EQ(recnos, (std::vector<int64_t>{1, 2, 3})) << "renumbered, tags rebuilt";
    EXPECT_EQ(shown(ShownKind::Wait), (std::vector<std::string>{"Packing the CUST.DBF file."}));
    const std::vector<std::string> progress = shown(ShownKind::ProgressText);
    ASSERT_FALSE(progress.empty());
    // The progress text gives the row count from before the pack, with the two marked rows
    // included.
    EXPECT_EQ(progress.back(), "Table 1 of 1: CUST.DBF, 5 rows");
    EXPECT_EQ(ui().lastMessage(), kRunCompleteText);
    EXPECT_FALSE(shownMessage("The data file could not be compacted"));
}

TEST_P(FileMaintenanceTest, ATableAnotherSessionHoldsIsSkippedAndTheRestRun) {
    addCustomers(3);
    deleteWhere(maindata(), "cust", "custnum", Value(1));
    appendRow(maindata(), "country", {{"countrycd", Value("US")}});
    auto other = secondStore();
    // The open table has to stay in scope to the end of the test: while the second store holds it,
    // the first cannot open it exclusively.
    auto held = other->dataSet("maindata")->open(store().registry().get("cust"), "cust");
    state.filemtdir = session().dataSet.datadir;
    FileMaintenanceList screen(session(), state);
    ASSERT_NE(screen.list(), nullptr);
    screen.setAllNothing();
    const size_t cust = screen.list()->find("CUST.DBF");
    const size_t country = screen.list()->find("COUNTRY.DBF");
    screen.list()->setAction(cust, kPackAction);
    screen.list()->setAction(country, kReindexAction);

    // The exclusive test on the held table ends the run before anything is touched.
    screen.setCurrent(cust);
    ui().expectYesNo("Is everyone out of the application?", true);
    screen.runNow();
    EXPECT_EQ(ui().lastMessage(), kExclusiveTestFailedText);
    EXPECT_FALSE(shownMessage(kRunCompleteText));
    EXPECT_EQ(storedRows("cust"), 3);

    // COUNTRY.DBF is free, so the test passes this time and CUST.DBF is met, and skipped with a
    // notice, at its own turn.
    screen.setCurrent(country);
    ui().expectYesNo("Is everyone out of the application?", true);
    screen.runNow();
    EXPECT_EQ(shown(ShownKind::TimedNotice),
              (std::vector<std::string>{"The table(s) could not be opened exclusively. Table "
                                        "CUST.DBF was not PACKed."}));
    EXPECT_EQ(ui().noticeTimes().back(), kSkippedNoticeTime);
    // A single wait text for both runs shows that the first one never began work on a table.
    EXPECT_EQ(shown(ShownKind::Wait), (std::vector<std::string>{"Re-Indexing the COUNTRY.DBF file."}));
    EXPECT_EQ(ui().lastMessage(), kRunCompleteText);
    EXPECT_EQ(storedRows("cust"), 3) << "the held table is left as it was";
}

struct LaterCase {
    const char* name;
    DateTime pressed;
    DateTime start;
};

// The start is five o'clock on the day after the button was pressed, even shortly after midnight:
// at 00:30 on 5 March the run waits for 6 March, not for five the same morning.
TEST_P(FileMaintenanceTest, LaterStartsAtFiveOnTheNextDay) {
    const std::vector<LaterCase> cases = {
        {"a minute to midnight", DateTime(Date(2024, 3, 5), 23, 59, 0),
         DateTime(Date(2024, 3, 6), 5, 0, 0)},
        {"half past midnight", DateTime(Date(2024, 3, 5), 0, 30, 0),
         DateTime(Date(2024, 3, 6), 5, 0, 0)},
        {"the last day of a year", DateTime(Date(2024, 12, 31), 12, 0, 0),
         DateTime(Date(2025, 1, 1), 5, 0, 0)},
    };
    auto screen = listWithOnly("COUNTRY.DBF", kReindexAction);
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same screen serves all the cases, so the recorded messages are cleared; otherwise
        // the completion text of an earlier case could satisfy the check at the end.
        ui().clear();
        // The clock must be set before runLater(), because the delay form derives its start from
        // the moment the button was pressed.
        rig().clock.set(c.pressed);
        ui().expectYesNo("reindex / pack the files at midnight", true);
        rig().screens.expectForm<FileMaintenanceDelay>([&](FileMaintenanceDelay& delay) {
            EXPECT_EQ(delay.startAt(), c.start);
            EXPECT_EQ(delay.startTimeText(), "5");
            EXPECT_EQ(delay.currentDateText(), c.pressed.date().toDtos());
            // Ticks are sent by hand. One second early the form must stay open, and at the exact
            // start it must close, so the start time itself counts as reached.
            rig().clock.set(c.start.addSeconds(-1));
            delay.tick();
            EXPECT_FALSE(delay.closed());
            rig().clock.set(c.start);
            delay.tick();
            EXPECT_TRUE(delay.closed());
        });
        screen->runLater();
        EXPECT_TRUE(rig().screens.done());
        EXPECT_EQ(ui().lastMessage(), kRunCompleteText);
    }
}

TEST_P(FileMaintenanceTest, EscapeDuringTheWaitAsksAndYesRunsNothing) {
    auto screen = listWithOnly("COUNTRY.DBF", kReindexAction);
    ui().expectYesNo("reindex / pack the files at midnight", true);
    // The question comes twice on the same form: No leaves both the form and the cancel flag as
    // they were, Yes closes the form and sets the flag.
    rig().screens.expectForm<FileMaintenanceDelay>([&](FileMaintenanceDelay& delay) {
        ui().expectYesNo(std::string(kCancelWaitQuestion), false);
        delay.canceled();
        EXPECT_FALSE(delay.closed()) << "No lets the wait go on";
        EXPECT_FALSE(state.cancelpressed);
        ui().expectYesNo(std::string(kCancelWaitQuestion), true);
        delay.canceled();
        EXPECT_TRUE(delay.closed());
    });
    screen->runLater();
    // Both outcomes close the delay form, so this flag is what tells a cancelled wait from one
    // that reached its time.
    EXPECT_TRUE(state.cancelpressed);
    EXPECT_FALSE(shownMessage(kRunCompleteText));
    EXPECT_FALSE(screen->closed()) << "the table-list screen is back";
}

// Goes through the three results of a check: a damaged index that a reindex repairs, a sound
// table, and damage in the rows themselves that keeps the table out of the pack.
TEST_P(FileMaintenanceTest, TheCheckLogsAFailureAndRepairsItByAReindex) {
    addCustomers(4);
    auto screen = listWithOnly("CUST.DBF");
    platform::Connection& outside = store().connection();
    const std::string schema = maindata().schemaName();
    // The damage below is made by editing SQLite's own schema table, so PostgreSQL gets a shorter
    // test that returns before it.
    if (engine() == platform::Engine::Postgres) {
        // Without amcheck nothing is checked; with it the sound tables pass.
        screen->checkChosenTables();
        EXPECT_EQ(shown(ShownKind::TimedNotice),
                  (std::vector<std::string>{
                      "The tables were not checked: the amcheck extension is not installed."}));
        outside.exec("CREATE EXTENSION IF NOT EXISTS amcheck");
        screen->checkChosenTables();
        EXPECT_EQ(ui().lastMessage(), "No damaged tables were found.");
        EXPECT_TRUE(state.damaged.empty());
        return;
    }
    // Rewrites a stored definition behind the engine's back, as damage would leave it.
    auto damage = [&](const std::string& object, const std::string& from, const std::string& to) {
        // The version is read first and raised by one after the edit. SQLite compares this number
        // to decide whether its parsed schema is still current, so without the change it could go
        // on using the old definition.
        const int64_t version = *outside.queryInt("PRAGMA " + schema + ".schema_version");
        outside.exec("PRAGMA " + schema + ".writable_schema = ON");
        outside.exec("UPDATE " + schema + ".sqlite_schema SET sql = replace(sql, '" + from +
                     "', '" + to + "') WHERE name = '" + object + "'");
        outside.exec("PRAGMA " + schema + ".schema_version = " + std::to_string(version + 1));
        outside.exec("PRAGMA " + schema + ".writable_schema = OFF");
    };
    // An index whose definition no longer matches its entries.
    damage("cust__custnum", "(custnum", "(lastname");

    screen->checkChosenTables();
    EXPECT_EQ(shown(ShownKind::TimedNotice), (std::vector<std::string>{std::string(kCheckingTablesText)}));
    EXPECT_EQ(ui().lastMessage(), "CUST.DBF: damaged index, repaired by a reindex.");
    EXPECT_TRUE(state.damaged.empty());
    EXPECT_EQ(column(maindata(), "errorlog", "tableinuse"), (std::vector<Value>{"CUST.DBF"}));
    EXPECT_EQ(column(maindata(), "errorlog", "er_number"), (std::vector<Value>{"114"}));
    EXPECT_EQ(column(maindata(), "errorlog", "er_lastid"), (std::vector<Value>{"JOE"}));
    // Clearing the recorded texts makes sure that the next message comes from the second check,
    // which must find the repaired table sound.
    ui().clear();
    screen->checkChosenTables();
    EXPECT_EQ(ui().lastMessage(), "No damaged tables were found.");

    // Rows that break their table's own column types: no reindex mends that, so the table
    // is reported and the run leaves it unpacked.
    deleteWhere(maindata(), "cust", "custnum", Value(4));
    // Texts such as "Name1" are not integers, and rebuilding an index leaves the row values as
    // they are.
    damage("cust__all", "lastname TEXT", "lastname INTEGER");
    ui().clear();
    screen->checkChosenTables();
    EXPECT_EQ(ui().lastMessage(), "CUST.DBF: damaged beyond a reindex; it will not be packed.");
    EXPECT_EQ(state.damaged, (std::set<std::string>{"CUST.DBF"}));
    // The repaired index left the first log row, and this failure adds the second.
    EXPECT_EQ(column(maindata(), "errorlog", "tableinuse").size(), 2U);
    ui().expectYesNo("Is everyone out of the application?", true);
    screen->runNow();
    EXPECT_EQ(shown(ShownKind::TimedNotice).back(),
              "The table CUST.DBF is damaged and was not packed.");
    // A pack would have left 3 rows; the marked one is still stored.
    EXPECT_EQ(storedRows("cust"), 4);
}

QUORVANE_INSTANTIATE_ENGINES(FileMaintenanceTest);

}  // namespace
}  // namespace quorvane::maintenance
