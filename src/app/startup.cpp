/*
 * Carries a session from program entry to the main loop. `mainline` runs the numbered steps in
 * order on one `Session`, whose open tables, folder settings, global variables, key bindings and
 * hooks are the state the helpers share. The order matters: the installation is prepared before
 * its tables are opened, the `local_cfg` row is taken before the work folder is read from it, and
 * the user logs in before the data folder is settled and the data set opened. A start that cannot
 * go on, such as a third session or a cancelled data-set choice, leaves by throwing `SessionEnd`.
 */
#include "app/startup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/login_loop.h"
#include "app/main_loop.h"
#include "app/open_data.h"
#include "config/data_sets.h"
#include "config/express_data_set.h"
#include "config/new_installation.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/message_of_day.h"
#include "core/open_error_log.h"
#include "core/record_locks.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::app {

using core::appendInOneWrite;
using core::joinFolder;
using core::Session;
using core::SessionEnd;
using core::withTrailingSeparator;

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kWorkstationFolder = "c:\\dravo";
constexpr const char* kFirstTempFolder = "c:\\dravo\\temp";
constexpr const char* kSecondTempFolder = "c:\\dravo\\temp2";
constexpr const char* kLogsFolder = "c:\\dravo\\logs";
constexpr const char* kMainProgram = "MAINLINE";
/// The navy of the main window before a data set gives it its colour.
constexpr int kNavy = 8388608;

/// The folders of a search-path text ("a; b; "), in order.
std::vector<std::string> pathFolders(std::string_view text) {
    // For "a; b; " the passes yield "a", then "b", then a blank that is dropped, so a trailing
    // separator adds no empty folder. The loop test is `<=` because a text ending in ";" leaves
    // `start` equal to the size, where `substr` is still valid and returns an empty piece. An
    // empty text gives an empty list.
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= text.size()) {
        size_t semi = text.find(';', start);
        std::string part = platform::alltrim(text.substr(start, semi - start));
        if (!part.empty()) {
            folders.push_back(part);
        }
        if (semi == std::string_view::npos) {
            break;
        }
        start = semi + 1;
    }
    return folders;
}

// Reads the present look and changes only the title, so the colour and the maximised flag set by
// other steps survive.
void setTitle(Session& session, const std::string& title) {
    platform::MainWindowLook look = session.screens().mainWindow();
    look.title = title;
    session.screens().setMainWindow(look);
}

/// Step 4: the look-and-feel table with its default row, when the program folder lacks it.
void ensureLookAndFeelTable(Session& session) {
    const platform::TableSchema& schema =
        session.store().registry().get("look_and_feel_default_settings");
    platform::Database& installation = session.store().installation();
    // An existing table is left as it is, even when it holds no rows; the default row is written
    // only on the path that creates the table.
    if (installation.hasTable(schema)) {
        return;
    }
    try {
        installation.createTable(schema);
    } catch (const platform::StoreError&) {
        // Another workstation starting at the same moment made it first; its row stands.
        if (installation.hasTable(schema)) {
            return;
        }
        throw;
    }
    auto table = installation.open(schema, "look_and_feel_default_settings");
    table->goTop();
    // `replace` writes to the current row, so an empty table first needs a blank one to write
    // into.
    if (table->eof()) {
        (void)table->appendBlank();
    }
    table->replace({{"txt_bcolor", Value(15790320)},
                    {"txt_fcolor", Value(128)},
                    {"themes", Value(true)},
                    {"spl_effect", Value(0)},
                    {"font_bold", Value(false)},
                    {"login_id", Value("")},
                    {"default", Value(true)}});
}

/// Steps 15 and 23: the globals that only single modules read, with their start values.
void createModuleGlobals(Session& session) {
    // Read once, so that `startdate` and `enddate` start on the same day even when midnight passes
    // while the list is built.
    const platform::Date today = session.clock().today();
    const std::pair<const char*, Value> starts[] = {
        {"itemvalue", Value(false)},
        {"add", Value("ADD")},
        {"edit", Value("EDIT")},
        {"msortorder", Value("")},
        {"mstation", Value(false)},
        {"unprocessedonly", Value(false)},
        {"tcmop", Value("")},
        {"custnum", Value(0)},
        {"cursourcekey", Value("")},
        {"gccatskutoduplicate", Value(false)},
        {"gc_ship_to_cust", Value("")},
        {"gc_bill_to_cust", Value("")},
        {"gc_billto_country", Value("")},
        {"gc_shipto_country", Value("")},
        {"print_comp_batch_rep", Value(false)},
        {"gc_vendor_info", Value("")},
        {"daterange", Value("")},
        {"startdate", Value(today)},
        {"enddate", Value(today)},
        {"deptname", Value("")},
        {"gc_city", Value("")},
        {"gc_state", Value("")},
        {"gc_province", Value("")},
        {"usefilters", Value(false)},
        {"vc_sku_filter", Value("")},
        {"vc_desc_filter", Value("")},
        {"showarch", Value(true)},
        {"gl_min_purch", Value(false)},
        {"cp_type_no", Value(1)},
        {"lsrchlastname", Value("")},
        {"lsrchcompany", Value("")},
        {"lsrchzipcode", Value("")},
        {"lsrchphone", Value("")},
        {"lsrchcustnum", Value(0)},
        {"lsrchordernum", Value(0)},
        {"lsrchaltordernum", Value("")},
        {"glvieworder", Value(false)},
        {"dirtydata", Value(false)},
        {"pickodrbtn", Value(1)},
        {"batchltr", Value(1)},
        {"savedasds", Value(false)},
        {"user1title", Value("")},
        {"user2title", Value("")},
        {"pckslptype", Value("")},
        {"dftpackingslip", Value("")},
        {"dftsliptype", Value("")},
        {"dispsliptype", Value("")},
        {"bonoteinit", Value("")},
        {"osmessage", Value("")},
        {"osmenddate", Value(platform::Date())},
        {"saveinvday", Value(false)},
    };
    for (const auto& [name, value] : starts) {
        session.setMemvar(name, value);
    }
}

/// Takes a row of `local_cfg` for the session: the record lock with one try, kept as the
/// workstation lock, so that releasing every record lock between dispatches never frees it.
bool takeRow(Session& session, Table& localCfg) {
    // The explicit single try matters because `mainline` sets the session's own lock retry to wait
    // until granted. A row held by another session must fail at once here, so that
    // `takeSessionRow` can go on to the next row. The end-of-table test comes first because there
    // is no record to lock there.
    if (localCfg.eof() || !Locked(session, localCfg, 1)) {
        return false;
    }
    return session.locks().lockWorkstation(localCfg.lockTable(), localCfg.recno(),
                                           platform::LockRetry{1});
}

Table& openLocalCfg(Session& session) {
    // A data set can be opened again within one session, so a `local_cfg` that is already open is
    // reused instead of being added as a second area.
    if (Table* open = session.area("local_cfg")) {
        return *open;
    }
    const platform::TableSchema& schema = session.store().registry().get("local_cfg");
    platform::Database& workstation = session.store().workstation();
    if (!workstation.hasTable(schema)) {
        try {
            workstation.createTable(schema);
        } catch (const platform::StoreError&) {
            // A failed creation is harmless when the table exists by now, since another session
            // starting at the same time can have made it. If it is still absent, the failure is
            // real and goes to the caller.
            if (!workstation.hasTable(schema)) {
                throw;
            }
        }
    }
    Table& table = session.addArea(workstation.open(schema, "local_cfg"));
    if (table.count() == 0) {
        // A new workstation, or a table left without rows: the first session's row.
        platform::Record row(table.schema());
        row.set("tempdir", Value(localFolder(session, kFirstTempFolder)));
        (void)table.append(row);
    }
    return table;
}

/// The data folder is there as a data set of the store; an empty text names none.
bool dataFolderExists(Session& session, const std::string& folder) {
    if (platform::alltrim(folder).empty()) {
        return false;
    }
    // A folder whose database cannot be read is there: the opening reports the damage.
    bool damaged = false;
    platform::Database* db = readableFolderDatabase(session, folder, &damaged);
    // A damaged database counts as present, which keeps `settleDataFolder` from sending the user
    // to the chooser as if the folder were gone. A readable database of another kind, such as the
    // installation's, does not count as a data set.
    return damaged || (db != nullptr && db->kind() == platform::DatabaseKind::DataSet);
}

std::string loginDataSet(Session& session) {
    Table* logins = userLoginRow(session);
    // Without a login row the result is empty. `dataFolderExists` treats that as no folder, so
    // `settleDataFolder` goes on to the data-set chooser.
    return logins == nullptr ? std::string() : platform::alltrim(logins->get("dataset").text());
}

/// The user's data set as the main window's title names it.
std::string shownDataSet(Session& session) {
    return shownFolder(session, loginDataSet(session));
}

/// Step 36: the toolkit's metadata of the data set, when it uses the toolkit and the
/// toolkit's opener is part of this program.
void openDictKit(Session& session) {
    Table* datasets = session.area("datasets");
    if (datasets == nullptr || !session.modules.has("g_Open_DictKit_DBC")) {
        return;
    }
    // Both sides of the comparison go through `folderKey`, so the stored directory and `datadir`
    // are compared in the same form rather than as typed.
    const std::string wanted = folderKey(session, session.dataSet.datadir);
    // The scan moves the record pointer of the shared `datasets` area; the position is kept here
    // and put back after the loop for code that relies on the current row.
    Table::Position here = datasets->position();
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        if (folderKey(session, datasets->get("directory").text()) != wanted) {
            continue;
        }
        if (datasets->get("dictkit").logical()) {
            std::string folder =
                withTrailingSeparator(platform::alltrim(datasets->get("metadatdir").text()));
            std::string dbc = platform::alltrim(datasets->get("meta_dbc").text());
            (void)session.modules.run(session, "g_Open_DictKit_DBC", {Value(folder), Value(dbc)});
        }
        // The first row for the folder decides. When its `dictkit` is off, nothing is opened, and
        // later rows with the same directory are not looked at.
        break;
    }
    datasets->restore(here);
}

// The handlers hold a reference to the session, so the bindings must not be used after it is gone.
// The same is true of the other bind functions here.
void bindDebugKeys(Session& session) {
    (void)session.keys.bind("ALT+F4", [&session] { sstep(session); });
    (void)session.keys.bind("ALT+F3", [&session] { DebugWindowOnTop(session); });
}

void bindQuitKey(Session& session) {
    (void)session.keys.bind("CTRL+Q", [&session] { exit2fox(session); });
}

void bindSkuLookupKey(Session& session) {
    (void)session.keys.bind("F2", [&session] {
        (void)session.modules.run(session, "SKU_LOOKUP", {Value("~~NOSELECT~~")});
    });
}

}  // namespace

// The user ID counts only when a second value comes with it: {"ann"} alone leaves the command-line
// login off. {"ann", "*", "on"} gives user "ann" with an empty password and debug mode on. The
// debug switch needs exactly three values and is tested apart from the ID, so it also works when
// the ID is blank.
void readCommandLine(Session& session, const std::vector<std::string>& values) {
    session.startup.glusecommandlineuserid = false;
    session.startup.gccommandlineuserid.clear();
    session.startup.gccommandlinepassword.clear();
    if (values.size() >= 2 && !platform::alltrim(values[0]).empty()) {
        session.startup.glusecommandlineuserid = true;
        session.startup.gccommandlineuserid = platform::alltrim(values[0]);
        session.startup.gccommandlinepassword = platform::Secret(
            values[1].starts_with("*") ? std::string() : platform::alltrim(values[1]));
    }
    session.startup.glcommandlinedebugmode =
        values.size() == 3 && platform::upper(platform::alltrim(values[2])).starts_with("ON");
}

void OpenTempDirs(Session& session) {
    const std::string workstation = localFolder(session, kWorkstationFolder);
    std::error_code ec;
    // Creating `temp` also creates the workstation folder above it. The error code overload keeps
    // a failure from throwing, and folders that already exist are no error, so this can run at
    // every start.
    std::filesystem::create_directories(localFolder(session, kFirstTempFolder), ec);
    std::filesystem::create_directories(localFolder(session, kLogsFolder), ec);
    session.setCurrentFolder(workstation);
}

// Takes copies, so later changes do not reach the saved state. `mainline` calls it before it binds
// keys, sets the shutdown hook and changes the lock retry; called later, it would record the
// program's own settings instead of those found at entry.
void SaveSets(Session& session) {
    Session::SavedSets saved;
    saved.searchPath = session.searchPath;
    saved.currentFolder = session.currentFolder();
    saved.lockRetry = session.lockRetry;
    saved.armedHandler = session.armedHandler;
    saved.keys = session.keys;
    saved.closeApp = session.hooks.closeApp;
    session.startup.asavesets = std::move(saved);
}

// The two handlers that use `runningProgram` read it when the key is pressed, not when it is
// bound, so they report the program running at that moment.
void bindStartupKeys(Session& session) {
    (void)session.keys.bind("CTRL+F12", [&session] { closeapp(session); });
    (void)session.keys.bind("ALT+F7", [&session] { susp2fox(session); });
    (void)session.keys.bind("ALT+F11", [&session] { regmenu(session); });
    (void)session.keys.bind("ALT+F12",
                            [&session] { dispprog(session, session.mainLoop.runningProgram); });
    (void)session.keys.bind("ALT+F8", [&session] {
        (void)session.modules.run(session, "Call_Ticklers_Form",
                                  {Value("RUNNING"), Value(session.mainLoop.runningProgram)});
    });
}

void Push_Key_Clear_Reset_main_key_assignements(Session& session) {
    session.keys.push();
    bindStartupKeys(session);
    bindQuitKey(session);
    bindSkuLookupKey(session);
    // Reads the current `logins` row each time the keys are reset, so that area must be standing
    // on the user's row.
    if (config::rowLogical(session, "logins", "debugmode")) {
        bindDebugKeys(session);
    }
}

// With one row in the table, the first session locks row 1 and becomes session 1. The second finds
// row 1 locked, appends a copy that works in `temp2`, locks it and becomes session 2. Later starts
// find two rows and try the last one instead of appending, so the table does not grow. A session
// that gets neither row is ended.
void takeSessionRow(Session& session) {
    Table& localCfg = openLocalCfg(session);
    if (session.startup.gn_sessionid == 2) {
        // The row taken at start-up stays this session's when a data set is opened again,
        // so its work folder never becomes another session's.
        localCfg.goBottom();
        if (takeRow(session, localCfg)) {
            return;
        }
    }
    // A session numbered 1, or one that has no number yet, starts here. Row 1 is tried before any
    // other, so it is used again as soon as its former holder has gone.
    localCfg.goTop();
    if (takeRow(session, localCfg)) {
        session.startup.gn_sessionid = 1;
        return;
    }
    if (localCfg.count() == 1) {
        // The failed attempt on row 1 left the pointer there, so this copies row 1 with its
        // workstation settings. Only the work folder is changed, which keeps the two sessions'
        // temporary files apart.
        platform::Record second = localCfg.record();
        second.set("tempdir", Value(localFolder(session, kSecondTempFolder)));
        (void)localCfg.append(second);
        std::error_code ec;
        std::filesystem::create_directories(localFolder(session, kSecondTempFolder), ec);
        if (takeRow(session, localCfg)) {
            session.startup.gn_sessionid = 2;
            return;
        }
    } else {
        localCfg.goBottom();
        if (takeRow(session, localCfg)) {
            session.startup.gn_sessionid = 2;
            return;
        }
    }
    // Tables are closed before the message, so nothing stays open while it waits for the user. The
    // shutdown hook is cleared before the throw, because this session never got far enough to need
    // an orderly close.
    session.closeAll();
    session.ui().message(kTwoSessionsText);
    session.hooks.closeApp = nullptr;
    throw SessionEnd(kTwoSessionsText, false);
}

void settleWorkFolder(Session& session) {
    Table* localCfg = session.area("local_cfg");
    if (localCfg == nullptr || localCfg->eof()) {
        // Reaching this is an error in the calling order, not a condition of the data:
        // `takeSessionRow` has to leave its row current first.
        throw std::logic_error("settleWorkFolder without the session row of local_cfg");
    }
    localCfg->replace("last_atv", Value(session.clock().now()));
    std::string tempdir = localFolder(session, localCfg->get("tempdir").text());
    // The empty text is tested before the directory check. The replacement is also written back to
    // the row, so the next start finds a valid folder and does not repeat the notice.
    if (tempdir.empty() || !std::filesystem::is_directory(tempdir)) {
        tempdir = localFolder(session, kFirstTempFolder);
        session.ui().timedNotice(
            " Temp directory set in LOCAL CFG does not exsist.  Changing it to " + tempdir + " ",
            std::chrono::seconds(6));
        localCfg->replace("tempdir", Value(tempdir));
    }
    // The folder is kept in two places, the session's field and the `gl_tempdir` variable; a
    // change to one has to be made to the other.
    session.dataSet.tempdir = tempdir;
    session.setMemvar("gl_tempdir", Value(tempdir));
}

void settleDataFolder(Session& session) {
    // One branch works out the folder from the edition, the other reads the user's stored choice.
    // In the fixed case the answer starts as "LIVE DATA" and is replaced only when `ex_datasel` is
    // set. Just the exact text "DEMO DATA" leads to the sample folder; anything else, an empty
    // answer included, leads to the main one.
    if (config::isCompactEdition(session) || !config::allowsSeveralDataSets(session)) {
        config::keepFixedDataSetRows(session);
        std::string answer = "LIVE DATA";
        if (config::rowLogical(session, "cfg", "ex_datasel")) {
            config::select_express_dataset(session);
            answer = session.dataSet.express_dataset;
        }
        session.dataSet.datadir = answer == "DEMO DATA" ? config::sampleDataFolder(session)
                                                        : config::mainDataFolder(session);
        // Stored in the login row as well, because the window title is later built from
        // `logins.dataset` and not from `datadir`.
        if (Table* logins = userLoginRow(session)) {
            logins->replace("dataset", Value(session.dataSet.datadir));
        }
    } else {
        session.dataSet.datadir = loginDataSet(session);
    }
    // Applies to both branches, so a missing fixed folder also brings up the chooser. The folder
    // is tested again after each choice, and the loop ends only with a data set that is there or
    // with a cancelled choice.
    while (!dataFolderExists(session, session.dataSet.datadir)) {
        config::datasel(session, false);
        if (session.mainLoop.cancelpressed) {
            session.hooks.closeApp = nullptr;
            throw SessionEnd("the data-set choice was cancelled", false);
        }
    }
}

std::string runLogTime(const platform::DateTime& when) {
    const platform::Date day = when.date();
    // Turns the 24-hour value into a 12-hour one: 0 becomes 12 with AM, 12 % 12 = 0 becomes 12
    // with PM, and 13 becomes 1 with PM. So 00:05:09 is written "12:05:09 AM" and 13:05:09
    // "01:05:09 PM".
    int hour = when.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    // A four-digit year gives 22 characters and the terminating null, which fits; `snprintf` would
    // cut a longer text instead of writing past the end.
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", day.month(), day.day(),
                  day.year(), hour, when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return text;
}

void writeRunLog(Session& session) {
    // The line break comes first, so an entry starts on a new line whatever the log ends with. The
    // user and the workstation name are read from the session, so this belongs after the login and
    // while `local_cfg` is open.
    const std::string entry =
        "\r\n     ON: " + runLogTime(session.clock().now()) + "     BY: " + session.login.lastid +
        "    Work Station: " +
        platform::alltrim(config::rowText(session, "local_cfg", "workstn_ds")) +
        "           running build: " + session.startup.gcversion +
        "          DVP Ver: " + session.startup.dvp_version;
    const std::filesystem::path log =
        std::filesystem::path(localFolder(session, session.dataSet.originaldir)) / kRunLogName;
    // One append, so that the entries of sessions starting together never interleave; a
    // run log that cannot be written must not stop the start.
    (void)appendInOneWrite(log, entry);
}

// Fills in hooks that are called through the session, so it comes first in `mainline`, before any
// step that could need them. The handlers capture nothing and work on the session they are passed.
void connectSession(Session& session) {
    session.hooks.openData = [](Session& s) { opendata(s); };
    session.hooks.resetMainKeys = [](Session& s) { Push_Key_Clear_Reset_main_key_assignements(s); };
}

void mainline(Session& session, const std::vector<std::string>& commandLine) {
    connectSession(session);
    // A build text handed in by the program's packaging; none is known otherwise.
    const std::string buildText = platform::alltrim(session.startup.gcversion);
    // A program folder set beforehand wins; otherwise the store's home folder is used in its
    // normalised form.
    const std::string startFolder =
        session.dataSet.originaldir.empty()
            ? session.store().normaliseFolder(session.store().config().home.string())
            : session.dataSet.originaldir;
    session.dataSet.originaldir = startFolder;
    session.dataSet.gcoriginaldefaultdir = startFolder;

    readCommandLine(session, commandLine);                  // 1
    session.startup.version = session.startup.dvp_version;  // 2
    session.startup.betaversion = false;
    // The incoming text was copied to `buildText` above; without that copy this line would lose
    // it. Step 12 puts it back as "Build " plus the text, or leaves it empty when none was given.
    session.startup.gcversion.clear();  // 3
    ensureLookAndFeelTable(session);    // 4
    SaveSets(session);                  // 5
    session.closeAll();                 // 6
    session.login.debugmode = false;    // 7
    session.login.lastid.clear();
    session.login.g_is_supervisor = false;
    session.setMemvar("cp_type_no", Value(1));
    session.dataSet.gl_from_opendata = false;
    session.dataSet.g_current_dataset.clear();
    bindStartupKeys(session);  // 8
    session.hooks.closeApp = [](Session& s) { closeapp(s); };
    session.lockRetry = platform::LockRetry{};  // 9: lock attempts retried until granted

    // 10, with the installation made or brought up to date first: its tables are read
    // from here on.
    session.screens().setMainWindow(platform::MainWindowLook{"Quorvane", kNavy, false});
    session.closeAll();
    const config::InstallationSettings installation =
        config::readInstallationSettings(session.store().config().home);
    session.startup.versioncode = installation.clientCode;
    config::prepareInstallation(session);
    session.closeAll();
    OPENTABLE(session, "switches", startFolder, {}, "clinum", kMainProgram);
    session.login.lastid.clear();  // 11
    if (!buildText.empty()) {      // 12
        session.startup.gcversion = "Build " + buildText;
        session.startup.version = session.startup.gcversion;
    }
    session.dataSet.gc_dv_rootdir = withTrailingSeparator(startFolder);  // 13
    session.sql.glsql = false;                                           // 14
    session.sql.codbc_dsn.clear();
    session.sql.codbc_dsn_userid = installation.odbcUser;
    session.sql.codbc_dsn_password = installation.odbcPassword;
    session.dataSet.dataroot = joinFolder(startFolder, "data");  // 15
    // Only a starting value; `settleDataFolder` replaces it after the login.
    session.dataSet.datadir = session.dataSet.dataroot;
    createModuleGlobals(session);
    // Has to precede the session row: the work folder named in a new first row is created here,
    // and `settleWorkFolder` later checks that it exists.
    OpenTempDirs(session);    // 16
    takeSessionRow(session);  // 17, 18

    settleWorkFolder(session);  // 19 - 21

    session.setCurrentFolder(session.store().normaliseFolder(startFolder));  // 22
    // The text ends in "; ", and `pathFolders` drops the blank last part, leaving two folders:
    // source before custom.
    session.dataSet.pathstring = startFolder + "/source/ver5.75; " + startFolder + "/custom/; ";
    session.dataSet.gc_main_pathstring = session.dataSet.pathstring;
    session.searchPath = pathFolders(session.dataSet.pathstring);

    OPENTABLE(session, "cfg", startFolder, {}, "", kMainProgram);  // 24
    OPENTABLE(session, "logins", startFolder, {}, "", kMainProgram);
    OPENTABLE(session, "datasets", startFolder, {}, "", kMainProgram);
    OPENTABLE(session, "zipcodes", startFolder, {}, "zipcode", kMainProgram);
    (void)config::copyCfgToMemory(session, true);  // 25
    {                                              // 26
        platform::MainWindowLook look = session.screens().mainWindow();
        look.maximised = !config::rowLogical(session, "cfg", "donotmax");
        session.screens().setMainWindow(look);
    }
    bindQuitKey(session);                       // 27
    const char* ship = std::getenv("DVPShip");  // 28
    // `getenv` returns null for an unset variable, and a `string_view` must not be built from
    // null, so that test comes first. The match is on the prefix and is case-sensitive: "Shipping
    // 2" counts, "shipping" does not.
    session.startup.shippingdept =
        ship != nullptr && std::string_view(ship).starts_with("Shipping");
    session.mainLoop.exitpressed = false;  // 29

    // The steps below read the user's `logins` row for the data set, the title and debug mode, so
    // the login has to be finished here.
    loginLoop(session);                  // 30
    session.dataSet.gl_dictkit = false;  // 31
    settleDataFolder(session);           // 32
    setTitle(session,
             "Quorvane " + session.startup.gcversion + " - " + shownDataSet(session));  // 33
    // Rebuilt from the path text rather than added to, then given the data folder at the front so
    // that it is searched before the program's own folders.
    session.searchPath = pathFolders(session.dataSet.pathstring);                       // 34
    session.searchPath.insert(session.searchPath.begin(), session.dataSet.datadir);
    ChangeDir(session, session.dataSet.tempdir, kMainProgram);        // 35
    openDictKit(session);                                             // 36
    // Three outcomes: a single-data-set installation turns the flag off, `usedataset` turns it on,
    // and otherwise the flag keeps the value it had.
    if (!config::allowsSeveralDataSets(session)) {                    // 37
        session.dataSet.calldatascreen = false;
    } else if (config::rowLogical(session, "cfg", "usedataset")) {
        session.dataSet.calldatascreen = true;
    }
    opendata(session);  // 38

    // The program folder is current only while the run log is written; the work folder is made
    // current again straight after for the steps that follow.
    session.setCurrentFolder(session.store().normaliseFolder(startFolder));  // 39
    writeRunLog(session);
    ChangeDir(session, session.dataSet.tempdir, kMainProgram);

    const std::string clientFolder = config::rowText(session, "datacfg", "ctm_sr_dir");  // 40
    if (!platform::alltrim(clientFolder).empty()) {
        // Starting again from the path text avoids listing the data folder twice. Both inserts go
        // to the front, so the one made last is searched first: data folder, client folder, then
        // the program's folders.
        session.searchPath = pathFolders(session.dataSet.pathstring);
        session.searchPath.insert(session.searchPath.begin(),
                                  withTrailingSeparator(platform::alltrim(clientFolder)));
        session.searchPath.insert(session.searchPath.begin(), session.dataSet.datadir);
    }
    bindSkuLookupKey(session);                    // 41
    (void)config::selectClientSwitches(session);  // 43
    (void)showMessageOfTheDay(session);           // 44
    if (config::rowLogical(session, "logins", "debugmode") ||
        session.startup.glcommandlinedebugmode) {  // 45
        bindDebugKeys(session);
    }
    // The field test comes first and short-circuits, so `run_setup` is not read from a `cfg` table
    // that lacks the field.
    if (Field_Exsists(session, "cfg", "run_setup") &&
        config::rowLogical(session, "cfg", "run_setup")) {  // 46
        // Started only when the wizard is part of this program: nobody asked for it, so
        // the "not available" notice would only puzzle the user at every start.
        if (session.modules.has("setup_wizard_intro")) {
            (void)session.modules.run(session, "setup_wizard_intro");
        }
        if (session.modules.has("setup_wizard")) {
            (void)session.modules.run(session, "setup_wizard");
        }
    }
    if (session.modules.has("Call_Ticklers_Form")) {  // 47
        (void)session.modules.run(session, "Call_Ticklers_Form",
                                  {Value("BEGIN"), Value(kMainProgram)});
    }
    mainLoop(session);  // 48
}

}  // namespace quorvane::app
