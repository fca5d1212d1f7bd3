/*
 * Packs and reindexes the tables of a data folder or an archived year, after an optional check for
 * damage. `filemtdr` owns one `FileMaintenanceState` and lends it to the folder, list and waiting
 * screens, so the chosen folder, the exit and cancel flags and the damaged set pass between them.
 * The list screen keeps a `TableList` with an action on each row, which `checkTables` and `filemt`
 * walk, skipping blank ones. A check has to come before the run to have effect, since `filemt`
 * only reads the damaged set. Repairs and runs need exclusive opens, so the list screen first
 * closes the session's own tables.
 */
#include "maintenance/file_maintenance.h"

#include "maintenance/archive_years.h"
#include "maintenance/support_copy.h"

#include <optional>

#include "core/report_services.h"
#include "core/table_open.h"
#include "platform/store/dialect.h"
#include "platform/store/engine_progress.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/ui/ui.h"

namespace quorvane::maintenance {

using platform::Database;
using platform::OpenMode;
using platform::StoreError;
using platform::StoreErrorCode;
using platform::TableSchema;
using platform::Value;

namespace {

// The name the engine-level check and upkeep statements need, which bypass the schema-based calls.
// With deleted marks, a physical name `cust` becomes `cust__all`; without them it stays `cust`.
std::string storedName(const Database& db, const TableSchema& table) {
    const std::string physical = db.physicalName(table);
    return db.hasDeletedMarks() ? physical + "__all" : physical;
}

/// The table opened exclusively under `alias`; nullptr when another session has it open.
std::unique_ptr<platform::Table> openExclusively(Database& db, const TableSchema& table,
                                                 const std::string& alias) {
    try {
        return db.open(table, alias, OpenMode::Exclusive);
    } catch (const StoreError& error) {
        // Only InUse turns into nullptr. Any other store error goes on to the caller, so nullptr
        // can be read as "held elsewhere" and the table skipped.
        if (error.code() != StoreErrorCode::InUse) {
            throw;
        }
        return nullptr;
    }
}

/// The engine's first complaint about a stored table; empty when it finds none.
std::string firstProblem(Database& db, const TableSchema& table) {
    platform::Connection& connection = db.connection();
    try {
        auto check = connection.prepare(connection.dialect().tableCheckSql());
        check->bind(1, Value(db.schemaName()));
        check->bind(2, Value(storedName(db, table)));
        // Rows reading "ok", in any case or padding, are no complaint; the first other row ends
        // the search. A blank complaint is returned as "damaged", because callers take an empty
        // result to mean a sound table.
        while (check->step()) {
            std::string text = check->columnText(0);
            if (platform::lower(platform::alltrim(text)) != "ok") {
                return text.empty() ? std::string("damaged") : text;
            }
        }
        return {};
    } catch (const StoreError& error) {
        // A check that itself fails counts as a problem too, so a table the engine cannot examine
        // is not reported as sound.
        const std::string text = error.what();
        return text.empty() ? std::string("damaged") : text;
    }
}

/// An `errorlog` row of the data set for a table the check found damaged.
void logCheckFailure(core::Session& session, const TableCheck& check) {
    auto errorlog = core::openApart(session, session.dataSet.datadir, "errorlog", "errorlog_chk");
    // Without an `errorlog` the entry is dropped and the check goes on; logging never stops a
    // repair.
    if (errorlog == nullptr) {
        return;
    }
    platform::Record row(errorlog->schema());
    row.set("er_lastid", Value(session.login.lastid));
    row.set("date_time", Value(session.clock().now()));
    // The number is that of DamagedIndex whatever the complaint was; the engine's own words are in
    // `er_message`.
    row.set("er_number", Value(std::to_string(static_cast<int>(StoreErrorCode::DamagedIndex))));
    row.set("er_message", Value(check.problem));
    row.set("proc_prog", Value("filemt"));
    row.set("er_prog", Value("Check tables"));
    row.set("tableinuse", Value(check.tabname));
    row.set("er_version", Value(session.startup.version));
    (void)errorlog->append(row);
}

// One line per table, parted by "\r" with none at the end. Any health other than Repaired gets the
// "beyond a reindex" text, so the list must hold only tables that failed their first check.
std::string checkReport(const std::vector<TableCheck>& found) {
    if (found.empty()) {
        return "No damaged tables were found.";
    }
    std::string text;
    for (const TableCheck& check : found) {
        if (!text.empty()) {
            text += "\r";
        }
        text += check.health == TableHealth::Repaired
                    ? check.tabname + ": damaged index, repaired by a reindex."
                    : check.tabname + ": damaged beyond a reindex; it will not be packed.";
    }
    return text;
}

}  // namespace

// --- the folder screen ------------------------------------------------------------------

FileMaintenanceDirectory::FileMaintenanceDirectory(core::Session& session,
                                                   FileMaintenanceState& state)
    : m_session(session), m_state(state) {
    m_state.exitprssd = false;
    // Set before the years are read, so the data folder stays chosen even when there is no year to
    // offer.
    m_state.filemtdir = session.dataSet.datadir;
    std::optional<std::vector<ArchiveYear>> years = archiveYears(session);
    // No value means `ordrhist` is missing and is reported; an empty list of years passes silently
    // and leaves the highlight at npos.
    if (!years) {
        session.ui().message(std::string(kOrdrhistMissingText));
        return;
    }
    for (const ArchiveYear& year : *years) {
        m_years.push_back(year.year);
    }
    if (!m_years.empty()) {
        m_highlighted = 0;
    }
}

void FileMaintenanceDirectory::highlight(size_t index) {
    if (index < m_years.size()) {
        m_highlighted = index;
    }
}

// An index past the list, npos included, changes nothing. A chosen year 2019 gives the data folder
// followed by "/2019".
void FileMaintenanceDirectory::chooseYear(size_t index) {
    if (index >= m_years.size()) {
        return;
    }
    m_highlighted = index;
    // The folder from the year as a number: `dirname` is never taken into a path.
    m_state.filemtdir = m_session.dataSet.datadir + "/" + std::to_string(m_years[index]);
}

void FileMaintenanceDirectory::useCurrentDataDirectory() {
    m_state.filemtdir = m_session.dataSet.datadir;
}

void FileMaintenanceDirectory::exit() {
    // The flag is what separates this from "Continue", which also just closes: `filemtdr` opens
    // the table list only while it is false.
    m_state.exitprssd = true;
    close();
}

// --- the table-list screen --------------------------------------------------------------

FileMaintenanceList::FileMaintenanceList(core::Session& session, FileMaintenanceState& state)
    : m_session(session), m_state(state) {
    // The session's own tables would refuse its exclusive opens.
    session.closeAll();
    if (m_state.filemtdir.empty()) {
        m_state.filemtdir = session.dataSet.datadir;
    }
    // The result is nullptr for a folder without tables, which is why the handlers below test
    // `m_list` before using it.
    m_list = TableList::build(session, m_state.filemtdir, TableListKind::FileMaintenance,
                              kPackAction);
}

void FileMaintenanceList::setCurrent(size_t row) {
    if (m_list && row < m_list->size()) {
        m_current = row;
    }
}

void FileMaintenanceList::choose(size_t row) {
    guarded([&] {
        if (!m_list || row >= m_list->size()) {
            return;
        }
        m_current = row;
        const std::string& action = m_list->row(row).action;
        if (actionIs(action, kPackAction)) {
            m_list->setAction(row, kReindexAction);
        } else if (actionIs(action, kReindexAction)) {
            // Any text that is neither PACK nor RE-INDEX, blank included, goes to PACK in the last
            // branch, so the cycle always finds its way back.
            m_list->setAction(row, "");
        } else {
            m_list->setAction(row, kPackAction);
        }
    });
}

void FileMaintenanceList::setAllPack() {
    guarded([&] {
        if (m_list) {
            m_list->setAll(kPackAction);
        }
    });
}

void FileMaintenanceList::setAllReindex() {
    guarded([&] {
        if (m_list) {
            m_list->setAll(kReindexAction);
        }
    });
}

void FileMaintenanceList::setAllNothing() {
    guarded([&] {
        if (m_list) {
            m_list->setAll("");
        }
    });
}

void FileMaintenanceList::checkChosenTables() {
    guarded([&] {
        if (m_list) {
            (void)checkTables(m_session, *m_list, m_state);
        }
    });
}

void FileMaintenanceList::runNow() {
    guarded([&] {
        // Nothing is touched before the Yes. The current row goes along because `filemt` tries its
        // exclusive open on that table first.
        if (m_list && m_session.ui().yesno(std::string(kNowQuestion))) {
            (void)filemt(m_session, *m_list, m_current, m_state);
        }
    });
}

void FileMaintenanceList::runLater() {
    guarded([&] {
        if (!m_list || !m_session.ui().yesno(std::string(kLaterQuestion))) {
            return;
        }
        // The state outlives each waiting screen. A cancel left over from an earlier wait would
        // close the new one at its first tick and suppress the run.
        m_state.cancelpressed = false;
        FileMaintenanceDelay delay(m_session, m_state);
        m_session.screens().show(delay);
        if (!m_state.cancelpressed) {
            (void)filemt(m_session, *m_list, m_current, m_state);
        }
    });
}

void FileMaintenanceList::supportCopy() {
    guarded([&] {
        if (!m_list || !m_session.isSupportLogin() || !m_session.login.debugmode) {
            return;
        }
        if (m_session.ui().yesno(std::string(kSupportCopyQuestion))) {
            // The support copy takes every row of the list, whatever action it carries.
            std::vector<size_t> every;
            for (size_t i = 0; i < m_list->size(); ++i) {
                every.push_back(i);
            }
            (void)copydata(m_session, *m_list, every);
        }
    });
}

void FileMaintenanceList::exit() {
    guarded([&] {
        // Cleared before the hook runs, so the data set reopens without the choice screen. The
        // reopening is needed because the constructor closed all of the session's tables.
        m_session.dataSet.calldatascreen = false;
        if (m_session.hooks.openData) {
            m_session.hooks.openData(m_session);
        }
        close();
    });
}

// --- the waiting screen -----------------------------------------------------------------

FileMaintenanceDelay::FileMaintenanceDelay(core::Session& session, FileMaintenanceState& state)
    : m_session(session), m_state(state) {
    // The start is fixed once, when the screen is built, and overwrites what the state held. A
    // wait begun on the 3rd at 02:00 ends on the 4th at 05:00, 27 hours later, not three.
    m_state.filemtsdate = session.clock().today().addDays(1);
    m_state.fmstarttime = 5;
}

platform::DateTime FileMaintenanceDelay::startAt() const {
    return platform::DateTime(m_state.filemtsdate, m_state.fmstarttime, 0, 0);
}

void FileMaintenanceDelay::tick() {
    // Comparing with >= lets a late tick still end the wait. Closing on time leaves
    // `cancelpressed` false, which `runLater` takes as leave to start the run.
    if (m_state.cancelpressed || m_session.clock().now() >= startAt()) {
        close();
    }
}

void FileMaintenanceDelay::canceled() {
    guarded([&] {
        // The answer itself is stored, so a No puts the flag back to false and the timer carries
        // on.
        m_state.cancelpressed = m_session.ui().yesno(std::string(kCancelWaitQuestion));
        if (m_state.cancelpressed) {
            close();
        }
    });
}

std::string FileMaintenanceDelay::currentDateText() const {
    return m_session.clock().today().toDtos();
}

std::string FileMaintenanceDelay::currentTimeText() const {
    return m_session.clock().now().timeText();
}

std::string FileMaintenanceDelay::startDateText() const {
    return m_state.filemtsdate.toMdy();
}

std::string FileMaintenanceDelay::startTimeText() const {
    return std::to_string(m_state.fmstarttime);
}

// --- the check and the run --------------------------------------------------------------

std::vector<TableCheck> checkTables(core::Session& session, TableList& list,
                                    FileMaintenanceState& state) {
    platform::Ui& ui = session.ui();
    Database& db = list.folder();
    platform::Connection& connection = db.connection();
    std::vector<TableCheck> found;
    // Zero means the engine has no check to offer. The empty result then says nothing about the
    // tables' health, and `state.damaged` stays as it was.
    if (!connection.queryInt(connection.dialect().tableCheckAvailableSql())) {
        ui.timedNotice("The tables were not checked: the amcheck extension is not installed.",
                       kSkippedNoticeTime);
        return found;
    }
    ui.timedNotice(std::string(kCheckingTablesText), kSkippedNoticeTime);
    long long total = 0;
    for (const TableListRow& row : list.rows()) {
        // Only rows with an action count, so the total matches the rows the loop below does not
        // skip.
        total += actionIs(row.action, "") ? 0 : 1;
    }
    std::unique_ptr<platform::Progress> progress = ui.progress("Check tables", total, false);
    long long done = 0;
    std::string line;
    std::optional<platform::EngineProgress> ticking;
    // The callback reads `done`, `line` and `progress` by reference and repeats the latest text
    // while the engine works. It is declared after them, so an exception destroys it first and it
    // cannot touch a dead object.
    ticking.emplace(connection, [&] { (void)progress->update(done, line); });
    for (const TableListRow& row : list.rows()) {
        if (actionIs(row.action, "")) {
            continue;
        }
        const TableSchema& table = *row.file.table;
        ++done;
        line = "Table " + std::to_string(done) + " of " + std::to_string(total) + ": " +
               row.file.tabname;
        (void)progress->update(done, line);
        // Health starts as Damaged and only a clean second check changes it. A refused exclusive
        // open, a failed reindex and a remaining complaint therefore all end the same way without
        // code of their own.
        TableCheck check{row.file.tabname, TableHealth::Damaged, firstProblem(db, table)};
        if (check.problem.empty()) {
            continue;
        }
        // Logged before the repair is tried, so a table that a reindex mends still leaves its
        // trace.
        logCheckFailure(session, check);
        // `open` is held through the reindex and the second check, keeping other sessions out
        // until the verdict is known.
        if (auto open = openExclusively(db, table, "CurTable")) {
            try {
                db.reindex(table);
                if (firstProblem(db, table).empty()) {
                    check.health = TableHealth::Repaired;
                }
            } catch (const StoreError&) {
                // A table the engine cannot even rebuild the indexes of stays damaged.
            }
        }
        if (check.health == TableHealth::Damaged) {
            state.damaged.insert(check.tabname);
        } else {
            // A repaired table loses the mark of an earlier check, so the next run may pack it
            // again.
            state.damaged.erase(check.tabname);
        }
        found.push_back(std::move(check));
    }
    // The callback must end before the progress display it updates; the display then closes before
    // the message appears.
    ticking.reset();
    progress.reset();
    ui.message(checkReport(found));
    return found;
}

int filemt(core::Session& session, TableList& list, size_t current,
           const FileMaintenanceState& state) {
    platform::Ui& ui = session.ui();
    // An empty list ends without any message and keeps the row lookup below from asking for row 0
    // of nothing.
    if (list.size() == 0) {
        return 0;
    }
    Database& db = list.folder();
    {
        // A row number past the list falls back to row 0. The test ignores the row's action: it
        // stands for everyone being out.
        const TableListRow& test = list.row(current < list.size() ? current : 0);
        // The opened table is a temporary, released as soon as the condition is evaluated. Kept
        // longer, it would stand in the way of the loop's own exclusive open of the same table.
        if (openExclusively(db, *test.file.table, "exclusive_test") == nullptr) {
            ui.message(std::string(kExclusiveTestFailedText));
            return 0;
        }
    }
    long long total = 0;
    for (const TableListRow& row : list.rows()) {
        total += actionIs(row.action, "") ? 0 : 1;
    }
    platform::Connection& connection = db.connection();
    const platform::Dialect& dialect = connection.dialect();
    std::unique_ptr<platform::Progress> progress = ui.progress("File Maintenance", total, false);
    platform::WaitNotice wait(ui);
    long long done = 0;
    bool packed = false;
    std::string line;
    // A large table's pack or index build keeps the display alive while it runs.
    std::optional<platform::EngineProgress> ticking;
    // Works like the callback in `checkTables` and needs the same order: created after the
    // progress display, ended before it.
    ticking.emplace(connection, [&] { (void)progress->update(done, line); });
    for (const TableListRow& row : list.rows()) {
        if (actionIs(row.action, "")) {
            continue;
        }
        // Counted before the damage and open tests, so a skipped table still has its place: if the
        // second of 8 is skipped, the next one shows "Table 3 of 8".
        ++done;
        const TableSchema& table = *row.file.table;
        const std::string& name = row.file.tabname;
        const std::string action = platform::alltrim(row.action);
        const bool pack = actionIs(action, kPackAction);
        // Damage bars only the pack; a row marked RE-INDEX goes ahead even for a damaged table.
        if (pack && state.damaged.contains(name)) {
            wait.clear();
            ui.timedNotice("The table " + name + " is damaged and was not packed.",
                           kSkippedNoticeTime);
            continue;
        }
        // Held to the end of the loop's turn, covering pack, reindex and upkeep. The row count
        // shown below is read from it before the pack.
        auto open = openExclusively(db, table, "CurTable");
        if (open == nullptr) {
            wait.clear();
            ui.timedNotice("The table(s) could not be opened exclusively. Table " + name +
                               " was not " + action + "ed.",
                           kSkippedNoticeTime);
            continue;
        }
        line = "Table " + std::to_string(done) + " of " + std::to_string(total) + ": " + name +
               ", " + core::withThousands(open->recordCount()) + " rows";
        (void)progress->update(done, line);
        if (pack) {
            wait.show("Packing the " + name + " file.");
            db.pack(table);
            packed = true;
        } else {
            wait.show("Re-Indexing the " + name + " file.");
        }
        // Runs for both actions: a packed table gets its indexes rebuilt as well.
        db.reindex(table);
        for (const std::string& sql : dialect.tableUpkeepSql(db.qualified(storedName(db, table)))) {
            connection.exec(sql);
        }
    }
    const std::string compact = dialect.compactSchemaSql(db.schemaName());
    // Compaction follows only if at least one pack really ran; a run of reindexes, or one whose
    // packs were all skipped, goes without. Empty SQL means the engine needs none.
    if (packed && !compact.empty()) {
        try {
            connection.exec(compact);
        } catch (const StoreError& error) {
            // A failed compaction is only reported, since the tables are already done by then.
            // Errors of a pack, reindex or upkeep statement are not caught here and end the run.
            wait.clear();
            ui.message(std::string("The data file could not be compacted: ") + error.what());
        }
    }
    ticking.reset();
    wait.clear();
    progress.reset();
    ui.message(std::string(kRunCompleteText));
    return 0;
}

int filemtdr(core::Session& session) {
    // No data-dictionary toolkit exists here: every data set takes the plain path.
    session.dataSet.gl_dictkit = false;
    // Both screens keep a reference to this object, so it has to outlive them; it also carries the
    // folder chosen on the first to the second.
    FileMaintenanceState state;
    FileMaintenanceDirectory directory(session, state);
    session.screens().show(directory);
    if (!state.exitprssd) {
        FileMaintenanceList list(session, state);
        session.screens().show(list);
    }
    return 0;
}

void registerFileMaintenance(core::Modules& modules) {
    modules.add("filemtdr", [](core::Session& session, const std::vector<Value>& /*arguments*/) {
        (void)filemtdr(session);
    });
}

}  // namespace quorvane::maintenance
