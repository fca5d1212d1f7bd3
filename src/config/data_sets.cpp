/*
 * Keeps the `datasets` list and lets a user choose, edit, add or create a data set. datasel()
 * shows the choice screen, which opens the editor, which in turn opens the new-folder dialog for
 * an empty set. Both the choice screen and the editor switch sets through makeCurrent(), which
 * updates the login row, the session and the main window. Callers learn the outcome from
 * session.mainLoop.cancelpressed. Data set numbers are given out only under the numbering lock,
 * and the editor finds its row by that number, so the rows are numbered before it opens.
 */
#include "config/data_sets.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/folders.h"
#include "core/numbering_lock.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::config {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// Shown when the chosen folder's own name is "NEW", the name createDataSetFromTemplate() uses for
// its template.
constexpr std::string_view kNewFolderNotice = "You cannot use the NEW data directory...";
constexpr std::chrono::milliseconds kNoticeTime{2000};
/// The program name the openings of these procedures report.
constexpr std::string_view kProgram = "DATA_SETS";

/// The user's `logins` row, current in its table; nullptr when there is none.
Table* loginRow(core::Session& session) {
    // Without a login id there is no row to look for, and the table is not opened at all.
    if (platform::alltrim(session.login.lastid).empty()) {
        return nullptr;
    }
    // Taken from originaldir and not from datadir, so switching data sets does not change which
    // `logins` table is asked for.
    if (core::openedTable(session, "logins", session.dataSet.originaldir, core::ModeClause::SHARED,
                          "sales_id", kProgram, core::OpenOrder::OnTag) == nullptr) {
        return nullptr;
    }
    return core::userLoginRow(session);
}

/// The folder the login works on: its `logins.dataset`, else `datadir`.
std::string loginFolder(core::Session& session) {
    if (Table* logins = loginRow(session); logins != nullptr) {
        std::string folder = platform::alltrim(logins->get("dataset").text());
        if (!folder.empty()) {
            return folder;
        }
    }
    return platform::alltrim(session.dataSet.datadir);
}

/// Positions `datasets` on the row of a folder: the exact text through the tag first, then
/// any row naming the same folder otherwise written.
bool findFolderRow(core::Session& session, Table& datasets, std::string_view folder) {
    std::string wanted = platform::alltrim(folder);
    // An empty folder matches nothing; otherwise it could hit a row whose directory was left
    // blank.
    if (wanted.empty()) {
        return false;
    }
    (void)datasets.setOrder("directory");
    if (datasets.seek(Value(wanted), platform::SeekMode::Exact)) {
        return true;
    }
    // The second pass compares keys instead of text and reads row after row, because the tag
    // orders the text as written.
    std::string key = core::folderKey(session, wanted);
    for (datasets.goTop(); !datasets.eof(); datasets.skip()) {
        if (core::folderKey(session, datasets.get("directory").text()) == key) {
            return true;
        }
    }
    return false;
}

DataSetEntry entryOf(const Table& datasets) {
    DataSetEntry e;
    e.recno = datasets.recno();
    e.datasetnum = datasets.get("datasetnum").integer();
    e.setname = platform::rtrim(datasets.get("setname").text());
    e.desc = platform::rtrim(datasets.get("desc").text());
    e.directory = platform::rtrim(datasets.get("directory").text());
    e.active = datasets.get("active").logical();
    e.maindir = datasets.get("maindir").logical();
    e.forversn = datasets.get("forversn").integer();
    e.shipcharge = platform::rtrim(datasets.get("shipcharge").text());
    e.usordchg = datasets.get("usordchg").decimal();
    e.usitmchg = datasets.get("usitmchg").decimal();
    e.ordchg = datasets.get("ordchg").decimal();
    e.itmchg = datasets.get("itmchg").decimal();
    e.backcolor = platform::rtrim(datasets.get("backcolor").text());
    return e;
}

// The record number and datasetnum are left out on purpose: an edit must not change the number,
// and appendDataSetRow() sets it separately. The name is stored in upper case however it was
// typed.
std::vector<std::pair<std::string, Value>> fieldsOf(const DataSetEntry& e) {
    return {
        {"setname", Value(platform::upper(e.setname))},
        {"desc", Value(e.desc)},
        {"directory", Value(e.directory)},
        {"active", Value(e.active)},
        {"maindir", Value(e.maindir)},
        {"forversn", Value(e.forversn)},
        {"shipcharge", Value(e.shipcharge)},
        {"usordchg", Value(e.usordchg)},
        {"usitmchg", Value(e.usitmchg)},
        {"ordchg", Value(e.ordchg)},
        {"itmchg", Value(e.itmchg)},
        {"backcolor", Value(e.backcolor)},
    };
}

constexpr std::string_view kDataSetsBusyText =
    "The list of data sets is in use by another workstation. Please try again.";

/// The numbering of `datasets` under the table's numbering lock, over its undeleted rows.
bool underNumberingLock(core::Session& session, Table& datasets,
                        const std::function<void(int64_t)>& work) {
    // The work receives the highest number in use. A false result means that it was not carried
    // out, and the callers must then not use a number.
    return core::underNumberingLock(session, datasets, "datasetnum", core::CountDeleted::No,
                                    kDataSetsBusyText, work);
}

void paintMainWindow(core::Session& session, int64_t colour) {
    session.dataSet.curdatasetbackcolor = static_cast<int>(colour);
    // The present look is read first and only its colour changed, so the window keeps its title.
    platform::MainWindowLook look = session.screens().mainWindow();
    look.backColor = static_cast<int>(colour);
    session.screens().setMainWindow(look);
}

void setMainWindowTitle(core::Session& session, std::string_view folder) {
    platform::MainWindowLook look = session.screens().mainWindow();
    look.title = "Quorvane - " + core::shownFolder(session, folder);
    session.screens().setMainWindow(look);
}

/// The search path with the data folder first, then the program's own folders.
void putDataFolderFirst(core::Session& session) {
    // Example: with data folder D and the path string "A;;D,B" the result is D, A, B. The empty
    // part is dropped and D is not listed twice.
    std::vector<std::string> path{platform::alltrim(session.dataSet.datadir)};
    std::string rest = session.dataSet.pathstring;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of(";,", start);
        // After the last separator `end` is npos and is passed as the length, which takes the rest
        // of the string.
        std::string part =
            platform::alltrim(rest.substr(start, end == std::string::npos ? end : end - start));
        if (!part.empty() &&
            core::folderKey(session, part) != core::folderKey(session, path.front())) {
            path.push_back(part);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    session.searchPath = std::move(path);
}

/// Makes a set current: the login's data set, the names, the title; with the start-up flag
/// off the data are reopened at once; then the set's colour.
void makeCurrent(core::Session& session, std::string_view setname, std::string_view folder,
                 bool startupFlag, bool setDatadir) {
    const std::string dir = platform::alltrim(folder);
    // The login row must take the folder before the colour is set at the end, because
    // g_set_background_color() finds the current set through this row.
    if (Table* logins = loginRow(session); logins != nullptr) {
        logins->replace("dataset", Value(dir));
    }
    session.dataSet.datasetname = platform::alltrim(setname);
    // The choice screen passes true for setDatadir and the editor false. From the editor during
    // start-up, therefore, datadir keeps its value and only the login row carries the new folder.
    if (setDatadir || !startupFlag) {
        session.dataSet.datadir = dir;
    }
    setMainWindowTitle(session, dir);
    if (!startupFlag) {
        session.dataSet.calldatascreen = false;
        // The session holds no connection of its own for SQL-server item tables; they close
        // with every other table here.
        session.closeAll();
        // By now datadir names the new folder and every table of the former one is closed, so this
        // opening starts afresh. No table pointer obtained before closeAll() is used after it.
        session.hooks.openData(session);
        putDataFolderFirst(session);
    }
    g_set_background_color(session);
}

// Removes one separator at most: "C:\data\" becomes "C:\data", and a folder without one comes back
// unchanged.
std::string dropTrailingSeparator(std::string folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

// The comparison ignores case. A path without a name of its own yields an empty name, which is not
// "NEW", after folderOwnName() has shown its message.
bool isOwnNameNew(core::Session& session, std::string_view folder) {
    return platform::upper(folderOwnName(session, folder)) == "NEW";
}

/// A folder or file of this name in the data root, or a data set of the store by it.
bool nameInUse(core::Session& session, std::string_view name) {
    // Lower case is the form in which createDataSetFromTemplate() names a new set, so the
    // comparison ignores the case typed.
    const std::string code = platform::lower(platform::alltrim(name));
    if (session.store().dataSet(code) != nullptr) {
        return true;
    }
    std::error_code error;
    const std::filesystem::path root = session.store().config().home / "data";
    // With the error code given, a data folder that cannot be opened counts as holding nothing
    // instead of throwing.
    for (const auto& item : std::filesystem::directory_iterator(root, error)) {
        if (platform::lower(item.path().filename().string()) == code) {
            return true;
        }
    }
    return false;
}

/// Copies the rows of one kind of table from the template into the new data set, in one
/// transaction of the new data set's connection; a settings table's blank row takes the
/// template's first row.
void copyRows(platform::Database& from, platform::Database& to, int clientCode) {
    // One transaction spans all tables of the new database, so their rows are committed together
    // at the end.
    platform::Transaction tx(to.connection());
    for (const platform::TableSchema* schema : to.registry().tables(to.kind())) {
        // A table bound to a client code is copied only for that client; code 0 means every
        // client. With a table for code 7 and client 5 the table is skipped, as is one that either
        // side lacks.
        if ((schema->def().clientCode != 0 && schema->def().clientCode != clientCode) ||
            !from.hasTable(*schema) || !to.hasTable(*schema)) {
            continue;
        }
        auto source = from.open(*schema, schema->name() + "_template");
        auto target = to.open(*schema, schema->name());
        source->goTop();
        if (source->eof()) {
            continue;
        }
        target->goTop();
        // The row already present is overwritten with the template's first row, and the source
        // moves on so that the loop below does not add it again. A template of one row thus leaves
        // one row, not a blank one followed by a copy.
        if (schema->def().settingsRow == platform::SettingsRow::BlankRow && !target->eof()) {
            target->gather(source->record());
            source->skip();
        }
        for (; !source->eof(); source->skip()) {
            (void)target->append(source->record());
        }
    }
    tx.commit();
}

/// A new data set of the store with every data-set table, filled from the template data set
/// "new" when there is one.
void createDataSetFromTemplate(core::Session& session, std::string_view name) {
    platform::Store& store = session.store();
    // The code in lower case is used for the store, for the test against "new" and for the
    // record-number database, so all three refer to the same set.
    const std::string code = platform::lower(platform::alltrim(name));
    platform::Database& created = store.createDataSet(code);
    // Every table of a data set is made here: the wait text and a bar that counts them.
    platform::WaitNotice wait(session.ui(), kCreatingDataSetText);
    // Counted before any table is made, since the bar needs a fixed total from its first step.
    const int total = maintenance::tablesToCreate(created, session.startup.versioncode);
    int done = 0;
    (void)maintenance::createDataSetTables(created, session.startup.versioncode,
                                           [&wait, &done, total] { wait.progress(++done, total); });
    // Creating "new" itself copies nothing, because it would be its own template.
    platform::Database* templ = code == "new" ? nullptr : store.dataSet("new");
    if (templ == nullptr) {
        return;
    }
    copyRows(*templ, created, session.startup.versioncode);
    // The record-number database is separate from the data tables and is filled in the same way,
    // in a transaction of its own.
    copyRows(store.recnos("new"), store.recnos(code), session.startup.versioncode);
}

}  // namespace

// Only ASCII letters, digits and the underscore count, whatever the locale: "MAIN_2" passes, "MAIN
// 2" and an empty name do not.
bool isPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// --- helpers ------------------------------------------------------------------------------

bool holdsCustomers(core::Session& session, std::string_view folder) {
    // An empty folder is refused before it is looked up; the choice screen relies on this when no
    // line is highlighted.
    if (platform::alltrim(folder).empty()) {
        return false;
    }
    const platform::TableSchema* cust = session.store().registry().find("cust");
    platform::Database* db = core::folderDatabase(session, folder);
    // The folder must belong to a database of the data-set kind that has a `cust` table. The table
    // may be empty: its presence is what counts.
    return cust != nullptr && db != nullptr && db->kind() == platform::DatabaseKind::DataSet &&
           db->hasTable(*cust);
}

// Reads a leading number and ignores what follows: "255 x" gives 255, "-5" gives -5, and "Blue" or
// an empty text gives 0. Callers treat 0 and below as no colour.
int64_t colourNumber(std::string_view backcolor) {
    std::string text = platform::alltrim(backcolor);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap is applied at every digit, so a long text cannot overflow. "99999999" ends as
        // 16777216, one above 0xFFFFFF, which still fits the int it is later cast to.
        number = std::min<int64_t>(number * 10 + (text[i] - '0'), 0xFFFFFF + 1);
    }
    return negative ? -number : number;
}

// "C:\data\demo\" gives "demo". A bare "demo" has no separator and is refused with the message,
// and the caller receives an empty text.
std::string folderOwnName(core::Session& session, std::string_view path) {
    std::string p = dropTrailingSeparator(std::string(path));
    size_t separator = p.find_last_of("\\/");
    // The second test catches a path that still ends in a separator after one was dropped.
    if (separator == std::string::npos || separator + 1 >= p.size()) {
        session.ui().message("Invalid Data Set directory.");
        return {};
    }
    return p.substr(separator + 1);
}

void g_set_background_color(core::Session& session) {
    // Opening tables can change the selected work area, so the caller's selection is noted here
    // and put back at the end.
    const std::string selected = session.selected();
    const std::string folder = loginFolder(session);
    // This colour stands when the list cannot be opened or has no row for the folder.
    int64_t colour = colourNumber(kDefaultBackColor);
    Table* datasets =
        core::openedTable(session, "datasets", session.dataSet.originaldir,
                          core::ModeClause::SHARED, "directory", kProgram, core::OpenOrder::OnTag);
    if (datasets != nullptr && findFolderRow(session, *datasets, folder)) {
        // A colour that reads as 0 (or below: no colour number) is no colour of its own.
        int64_t own = colourNumber(datasets->get("backcolor").text());
        if (own <= 0) {
            // The default is also written to the row, so the stored text and the painted colour
            // agree from now on.
            datasets->replace("backcolor", Value(kDefaultBackColor));
        } else {
            colour = own;
        }
    }
    paintMainWindow(session, colour);
    session.select(selected);
}

// Built on originaldir, so the place stays the same whichever data set is current.
std::string mainDataFolder(const core::Session& session) {
    return core::joinFolder(session.dataSet.originaldir, "data/maindata");
}

std::string sampleDataFolder(const core::Session& session) {
    return core::joinFolder(session.dataSet.originaldir, "data/demodata");
}

// Adds a row and returns its new number, or nothing when the list cannot be opened or the
// numbering was not carried out. The number inside the given entry is ignored.
std::optional<int64_t> appendDataSetRow(core::Session& session, const DataSetEntry& entry) {
    Table* datasets =
        core::openedTable(session, "datasets", session.dataSet.originaldir,
                          core::ModeClause::SHARED, "setname", kProgram, core::OpenOrder::OnTag);
    if (datasets == nullptr) {
        return std::nullopt;
    }
    int64_t number = 0;
    bool done = underNumberingLock(session, *datasets, [&](int64_t highest) {
        // The number is chosen and the row appended while the lock is held, so two workstations
        // cannot take the same one. With 7 as the highest number the new row gets 8.
        number = highest + 1;
        platform::Record row(datasets->schema());
        for (const auto& [field, value] : fieldsOf(entry)) {
            row.set(field, value);
        }
        // fieldsOf() does not supply the number, so it has to be set here.
        row.set("datasetnum", Value(number));
        (void)datasets->append(row);
    });
    if (!done) {
        return std::nullopt;
    }
    return number;
}

// Gives a number to each row that still has 0. Returns how many were numbered, 0 also when the
// list cannot be opened, and -1 when the numbering was not carried out; openEditor() stops on -1.
int renumberDataSets(core::Session& session) {
    Table* datasets =
        core::openedTable(session, "datasets", session.dataSet.originaldir,
                          core::ModeClause::SHARED, "setname", kProgram, core::OpenOrder::OnTag);
    if (datasets == nullptr) {
        return 0;
    }
    int numbered = 0;
    bool done = underNumberingLock(session, *datasets, [&](int64_t highest) {
        // The count starts again inside the work, so it covers this run alone.
        numbered = 0;
        std::vector<int64_t> unnumbered;
        (void)datasets->setOrder("setname");
        for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
            if (datasets->get("datasetnum").integer() == 0) {
                // Rows are noted first and written afterwards, so the walk along the name tag does
                // not depend on rows being changed.
                unnumbered.push_back(datasets->recno());
            }
        }
        for (int64_t recno : unnumbered) {
            if (datasets->go(recno)) {
                // Numbers follow the order of the names: with 4 as the highest, unnumbered "ALPHA"
                // and "BETA" become 5 and 6.
                datasets->replace("datasetnum", Value(++highest));
                ++numbered;
            }
        }
    });
    return done ? numbered : -1;
}

void keepFixedDataSetRows(core::Session& session) {
    auto keep = [&session](std::string_view name, const std::string& folder) {
        Table* datasets = core::openedTable(session, "datasets", session.dataSet.originaldir,
                                            core::ModeClause::SHARED, "setname", kProgram,
                                            core::OpenOrder::OnTag);
        if (datasets == nullptr) {
            return;
        }
        (void)datasets->setOrder("setname");
        if (datasets->seek(Value(name), platform::SeekMode::Exact)) {
            // Only the folder of an existing row is renewed; its description, colour and charges
            // stay as the users set them.
            datasets->replace("directory", Value(folder));
            return;
        }
        DataSetEntry entry;
        entry.setname = std::string(name);
        entry.directory = folder;
        entry.active = true;
        entry.backcolor = std::string(kDefaultBackColor);
        (void)appendDataSetRow(session, entry);
    };
    keep(kMainDataName, mainDataFolder(session));
    const std::string sample = sampleDataFolder(session);
    // The sample set gets a row only when its folder belongs to a database, while the main set is
    // listed in any case.
    if (core::folderDatabase(session, sample) != nullptr) {
        keep(kSampleDataName, sample);
    }
}

// --- the choice screen ----------------------------------------------------------------------

DataSetChoice::DataSetChoice(core::Session& session, bool startupFlag)
    : m_session(session), m_startupFlag(startupFlag) {
    // This already highlights the first row. The steps below look for a better one: first the set
    // the login works on, then the default named in `cfg`.
    load(0);
    if (m_rows.empty()) {
        return;
    }
    const std::string folder = core::folderKey(session, loginFolder(session));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Folders are compared by key, so a different spelling of the same folder still finds its
        // row.
        if (!folder.empty() && core::folderKey(session, m_rows[i].directory) == folder) {
            m_highlight = static_cast<int>(i);
            return;
        }
    }
    std::string dflt;
    if (Table* cfg = core::openedTable(session, "cfg", session.dataSet.originaldir,
                                       core::ModeClause::SHARED, "", kProgram);
        cfg != nullptr) {
        cfg->goTop();
        if (!cfg->eof()) {
            // Both sides of the name comparison are brought to upper case and trimmed, so "main "
            // in `cfg` finds "MAIN".
            dflt = platform::upper(platform::alltrim(cfg->get("dfltdata").text()));
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!dflt.empty() && platform::upper(platform::alltrim(m_rows[i].setname)) == dflt) {
            m_highlight = static_cast<int>(i);
            return;
        }
    }
    m_highlight = 0;
}

// Rebuilds the list from the table and highlights the row with the given record number. With 0, or
// when that row is no longer listed, the first row is taken; an empty list has -1.
void DataSetChoice::load(int64_t keepRecno) {
    m_rows.clear();
    m_highlight = -1;
    Table* datasets =
        core::openedTable(m_session, "datasets", m_session.dataSet.originaldir,
                          core::ModeClause::SHARED, "setname", kProgram, core::OpenOrder::OnTag);
    if (datasets == nullptr) {
        return;
    }
    (void)datasets->setOrder("setname");
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        // Inactive sets are hidden only at start-up; later they stay visible and can be edited.
        if (m_startupFlag && !datasets->get("active").logical()) {
            continue;
        }
        m_rows.push_back(entryOf(*datasets));
        if (keepRecno != 0 && m_rows.back().recno == keepRecno) {
            m_highlight = static_cast<int>(m_rows.size()) - 1;
        }
    }
    if (m_highlight < 0 && !m_rows.empty()) {
        m_highlight = 0;
    }
}

void DataSetChoice::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_rows.size())) {
        m_highlight = index;
    }
}

std::string DataSetChoice::description() const {
    return m_highlight < 0 ? std::string() : m_rows[static_cast<size_t>(m_highlight)].desc;
}

std::string DataSetChoice::directory() const {
    return m_highlight < 0 ? std::string() : m_rows[static_cast<size_t>(m_highlight)].directory;
}

bool DataSetChoice::canAddEdit() const {
    return m_session.login.g_is_supervisor;
}

// Both conditions are needed: being the support login is not enough without debug mode.
bool DataSetChoice::canDelete() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

// Returns 0 when the set was made current and the screen closes, or -1 when the folder holds no
// customers and the screen stays for another choice.
int DataSetChoice::saveset() {
    const std::string folder = platform::alltrim(directory());
    // With nothing highlighted, directory() is empty and this test fails, so the row index of -1
    // is never used below.
    if (!holdsCustomers(m_session, folder)) {
        m_session.ui().message("Error! No data was found in the directory: " + folder + "\n" +
                               "Please select another set.");
        return -1;
    }
    makeCurrent(m_session, m_rows[static_cast<size_t>(m_highlight)].setname, folder, m_startupFlag,
                true);
    m_session.mainLoop.cancelpressed = false;
    // datasel() reads this flag after the screen has closed, to tell a choice from any other way
    // of closing.
    m_chosen = true;
    close();
    return 0;
}

void DataSetChoice::openEditor(bool addMode) {
    if (!canAddEdit() || (!addMode && m_highlight < 0)) {
        return;
    }
    // The record number is kept because load() rebuilds the rows, and an index might then point to
    // another set.
    const int64_t keep = m_highlight < 0 ? 0 : m_rows[static_cast<size_t>(m_highlight)].recno;
    // The editor looks its row up by datasetnum, so a row still numbered 0 could not be opened. If
    // the numbering fails, the editor is not shown.
    if (renumberDataSets(m_session) < 0) {
        return;
    }
    int64_t number = 0;
    if (!addMode) {
        Table* datasets = core::openedTable(m_session, "datasets", m_session.dataSet.originaldir,
                                            core::ModeClause::SHARED, "setname", kProgram,
                                            core::OpenOrder::OnTag);
        // The row may have been removed since the list was read; the list is then refreshed
        // instead of opening the editor.
        if (datasets == nullptr || !datasets->go(keep)) {
            load(keep);
            return;
        }
        // The number is read from the table and not from m_rows, since the renumbering above may
        // only just have assigned it.
        number = datasets->get("datasetnum").integer();
    }
    DataSetEditor editor(m_session, addMode ? DataSetEditMode::Add : DataSetEditMode::Edit, number,
                         m_startupFlag);
    m_session.screens().show(editor);
    load(keep);
    // A set made current in the editor counts as chosen here too, so this screen closes with it.
    if (editor.madeCurrent()) {
        m_session.mainLoop.cancelpressed = false;
        m_chosen = true;
        close();
    }
}

void DataSetChoice::add() {
    openEditor(true);
}

void DataSetChoice::edit() {
    openEditor(false);
}

void DataSetChoice::del() {
    if (!canDelete() || m_highlight < 0) {
        return;
    }
    const int64_t recno = m_rows[static_cast<size_t>(m_highlight)].recno;
    Table* datasets =
        core::openedTable(m_session, "datasets", m_session.dataSet.originaldir,
                          core::ModeClause::SHARED, "setname", kProgram, core::OpenOrder::OnTag);
    if (datasets != nullptr && datasets->go(recno)) {
        datasets->deleteRecord();
    }
    // The deleted row cannot be highlighted again, so the first one is.
    load(0);
}

void DataSetChoice::cancel() {
    m_session.mainLoop.cancelpressed = true;
    close();
}

void datasel(core::Session& session, bool startupFlag) {
    // A cancel left over from an earlier screen must not be taken for the answer of this one.
    session.mainLoop.cancelpressed = false;
    DataSetChoice choice(session, startupFlag);
    session.screens().show(choice);
    // The form has no close box; a host that closes it otherwise (Escape) counts as Cancel,
    // so the caller never goes on as if a set had been chosen.
    if (!choice.chosen()) {
        session.mainLoop.cancelpressed = true;
    }
}

// --- the add/edit screen ------------------------------------------------------------------

DataSetEditor::DataSetEditor(core::Session& session, DataSetEditMode mode, int64_t datasetnum,
                             bool startupFlag)
    : m_session(session), m_mode(mode), m_startupFlag(startupFlag) {
    if (mode == DataSetEditMode::Add) {
        startBlank();
        return;
    }
    // The number is kept even when the row is not found; saving then changes nothing, because the
    // same seek fails again.
    m_entry.datasetnum = datasetnum;
    Table* datasets =
        core::openedTable(session, "datasets", session.dataSet.originaldir,
                          core::ModeClause::SHARED, "datasetnum", kProgram, core::OpenOrder::OnTag);
    if (datasets != nullptr && datasetnum != 0) {
        (void)datasets->setOrder("datasetnum");
        if (datasets->seek(Value(datasetnum), platform::SeekMode::Exact)) {
            m_entry = entryOf(*datasets);
        }
    }
}

void DataSetEditor::startBlank() {
    // Saving a new entry switches the mode to Edit. Setting it back makes the next save append a
    // row instead of overwriting the one just saved.
    m_mode = DataSetEditMode::Add;
    m_entry = DataSetEntry{};
    m_entry.active = true;
    // This text has no leading digits, so colourNumber() reads it as 0. If it is saved unchanged,
    // g_set_background_color() replaces it with the default once the set is the login's.
    m_entry.backcolor = "Blue";
}

void DataSetEditor::setName(std::string_view name) {
    m_entry.setname = platform::upper(name);
}

void DataSetEditor::setDescription(std::string_view text) {
    m_entry.desc = std::string(text);
}

void DataSetEditor::setDirectory(std::string_view folder) {
    m_entry.directory = std::string(folder);
}

void DataSetEditor::setVersion(int64_t version) {
    // Values outside the range move to its nearest end: 0 becomes 1 and 25 becomes 20.
    m_entry.forversn = std::clamp<int64_t>(version, 1, 20);
}

void DataSetEditor::setShipCharge(std::string_view method) {
    if (method == kItemCount || method == kItemCharge) {
        m_entry.shipcharge = std::string(method);
    } else {
        // An unknown method falls back to kValue, and shipChargeShown() treats an unknown stored
        // text in the same way.
        m_entry.shipcharge = std::string(kValue);
    }
}

std::string DataSetEditor::shipChargeShown() const {
    const std::string method = platform::alltrim(m_entry.shipcharge);
    return method == kItemCount || method == kItemCharge ? method : std::string(kValue);
}

bool DataSetEditor::chargesEnabled() const {
    return platform::alltrim(m_entry.shipcharge) == kItemCount;
}

void DataSetEditor::setCharges(Decimal usOrder, Decimal usItem, Decimal order, Decimal item) {
    // Each amount is held between 0 and the top value, so a negative charge becomes 0 rather than
    // being refused.
    auto limit = [](Decimal d) {
        const Decimal top = Decimal::fromRaw(999'990'000);
        return std::clamp(d, Decimal(0), top);
    };
    m_entry.usordchg = limit(usOrder);
    m_entry.usitmchg = limit(usItem);
    m_entry.ordchg = limit(order);
    m_entry.itmchg = limit(item);
}

bool DataSetEditor::canCreateDataSets() const {
    return m_session.isSupportLogin();
}

// The entry changes only when both tests pass. A cancelled dialog, a folder named "NEW" or one
// without customers leaves the directory as it was.
void DataSetEditor::chooseDirectory() {
    std::optional<std::string> chosen =
        m_session.ui().chooseFolder("Select a Data Set", m_session.dataSet.dataroot);
    if (!chosen.has_value()) {
        return;
    }
    if (isOwnNameNew(m_session, *chosen)) {
        m_session.ui().timedNotice(std::string(kNewFolderNotice), kNoticeTime);
        return;
    }
    // The separator is dropped before the folder is stored, so the same folder is always entered
    // in one form here.
    std::string folder = dropTrailingSeparator(*chosen);
    if (!holdsCustomers(m_session, folder)) {
        m_session.ui().message("Invalid Data Set directory - " + folder);
        return;
    }
    m_entry.directory = folder;
}

void DataSetEditor::chooseBackColor(std::string_view colour) {
    const int64_t number = colourNumber(colour);
    if (number <= 0) {
        return;
    }
    m_entry.backcolor = std::to_string(number);
    // The main window shows the colour at once, but the row receives it only on saving.
    // saveEntry() then repaints from the stored row of the login's set, which ends the preview
    // when another set was edited.
    paintMainWindow(m_session, number);
}

// False means that the editor must stay open: the name or directory is missing, or a new row got
// no number. Answering No to the question still returns true, so the callers go on without
// anything being written.
bool DataSetEditor::saveEntry() {
    if (platform::alltrim(m_entry.setname).empty() ||
        platform::alltrim(m_entry.directory).empty()) {
        m_session.ui().message("You must select a data set name and directory before saving.");
        return false;
    }
    if (m_session.ui().yesno("Save changes?", true)) {
        if (m_mode == DataSetEditMode::Add) {
            std::optional<int64_t> number = appendDataSetRow(m_session, m_entry);
            if (!number.has_value()) {
                return false;
            }
            // Taking over the number and switching to Edit makes a further save update this row
            // instead of adding a second one.
            m_entry.datasetnum = *number;
            if (Table* datasets = m_session.area("datasets"); datasets != nullptr) {
                m_entry.recno = datasets->recno();
            }
            m_mode = DataSetEditMode::Edit;
        } else if (m_entry.datasetnum != 0) {
            Table* datasets = core::openedTable(
                m_session, "datasets", m_session.dataSet.originaldir, core::ModeClause::SHARED,
                "datasetnum", kProgram, core::OpenOrder::OnTag);
            if (datasets != nullptr) {
                (void)datasets->setOrder("datasetnum");
                if (datasets->seek(Value(m_entry.datasetnum), platform::SeekMode::Exact)) {
                    // The whole entry is written, but not its number, which fieldsOf() leaves out.
                    datasets->replace(fieldsOf(m_entry));
                }
            }
        }
    }
    g_set_background_color(m_session);
    return true;
}

void DataSetEditor::save() {
    if (saveEntry()) {
        close();
    }
}

void DataSetEditor::addAnother() {
    // The boxes are emptied only if saveEntry() let the caller go on; after a refusal the typed
    // values remain.
    if (saveEntry()) {
        startBlank();
    }
}

void DataSetEditor::remove() {
    // A new entry has no row yet, so in Add mode nothing is asked and the screen just closes.
    // Answering No closes it as well.
    if (m_mode == DataSetEditMode::Edit &&
        m_session.ui().yesno(
            "This will remove this data listing (it will NOT delete the actual data). \n\n"
            "Continue?",
            true)) {
        Table* datasets = core::openedTable(m_session, "datasets", m_session.dataSet.originaldir,
                                            core::ModeClause::SHARED, "datasetnum", kProgram,
                                            core::OpenOrder::OnTag);
        if (datasets != nullptr && m_entry.datasetnum != 0) {
            (void)datasets->setOrder("datasetnum");
            if (datasets->seek(Value(m_entry.datasetnum), platform::SeekMode::Exact)) {
                datasets->deleteRecord();
            }
        }
    }
    close();
}

void DataSetEditor::useAsCurrent() {
    // Saving comes first, so that the set's row is there when makeCurrent() looks for its colour.
    // If one of the tests below then refuses the folder, the saved row stays and so does the
    // screen.
    if (!saveEntry()) {
        return;
    }
    std::string folder = platform::alltrim(m_entry.directory);
    if (isOwnNameNew(m_session, folder)) {
        m_session.ui().timedNotice(std::string(kNewFolderNotice), kNoticeTime);
        return;
    }
    folder = dropTrailingSeparator(folder);
    if (!holdsCustomers(m_session, folder)) {
        m_session.ui().message("Invalid Data Set directory - " + folder);
        return;
    }
    // False leaves datadir alone during start-up; with the start-up flag off, makeCurrent() sets
    // it regardless.
    makeCurrent(m_session, m_entry.setname, folder, m_startupFlag, false);
    m_madeCurrent = true;
    close();
}

void DataSetEditor::createEmpty() {
    if (!canCreateDataSets()) {
        return;
    }
    const std::string name = datanew(m_session);
    if (name.empty()) {
        return;
    }
    const std::string folder = core::joinFolder(m_session.dataSet.dataroot, platform::lower(name));
    // The dialog has already tested the name, but a set or folder could have appeared since, so it
    // is tested again just before creation.
    if (nameInUse(m_session, name)) {
        m_session.ui().message("Directory already exists.");
        m_entry.directory.clear();
        return;
    }
    createDataSetFromTemplate(m_session, name);
    // Only the box takes the folder here; the `datasets` row is written when the entry is saved.
    m_entry.directory = folder;
}

void DataSetEditor::createPopulated() {
    if (!canCreateDataSets()) {
        return;
    }
    // Emptied before the call, so that a value left by an earlier screen is not mistaken for a new
    // folder when the module returns none.
    m_session.setMemvar("itemvalue", Value(std::string()));
    (void)m_session.modules.run(m_session, "newdir", {Value(m_session.dataSet.dataroot)});
    const Value* made = m_session.memvar("itemvalue");
    if (made == nullptr || !made->isText() || platform::alltrim(made->text()).empty()) {
        return;
    }
    m_entry.directory = platform::alltrim(made->text());
    // Only an empty name is filled in: the folder ".../data/spring" suggests "SPRING", while a
    // name already typed is kept.
    if (platform::alltrim(m_entry.setname).empty()) {
        m_entry.setname = platform::upper(folderOwnName(m_session, m_entry.directory));
    }
}

// --- the new-folder dialog ------------------------------------------------------------------

void NewDataSetDialog::setName(std::string_view name) {
    // The name is cut to kMaxName and put in upper case as it is typed; the folder is later made
    // from its lower-case form.
    m_name = platform::upper(platform::cutToWidth(name, kMaxName));
}

void NewDataSetDialog::save() {
    const std::string name = platform::alltrim(m_name);
    // Saving without a name closes the dialog with an empty result, the same outcome as a
    // confirmed cancel.
    if (name.empty()) {
        m_result.clear();
        close();
        return;
    }
    if (!isPlainName(name)) {
        m_session.ui().message(
            "A data set folder name may hold only letters, digits and the underscore.");
        // A refused name clears the box and keeps the dialog open for another try.
        m_name.clear();
        return;
    }
    if (nameInUse(m_session, name)) {
        m_session.ui().message("Data Set already exists.");
        m_name.clear();
        return;
    }
    m_result = name;
    close();
}

void NewDataSetDialog::cancel() {
    // Answering No keeps the dialog open with the typed name.
    if (m_session.ui().yesno("Cancel Changes?", true)) {
        m_result.clear();
        close();
    }
}

std::string datanew(core::Session& session) {
    NewDataSetDialog dialog(session);
    session.screens().show(dialog);
    // The name is handed over twice, as the return value and in `itemvalue`; it is empty in both
    // when no name was chosen.
    session.setMemvar("itemvalue", Value(dialog.result()));
    return dialog.result();
}

}  // namespace quorvane::config
