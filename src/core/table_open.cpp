/*
 * Opens declared tables by name, folder and alias, and leads the user through recovery when an
 * opening fails. A name is split and looked up in the registry, its folder is resolved to a
 * database with the search path as fallback, and the opened table joins the session's areas.
 * Openings through openTableAs log a failure and ask the user, then retry, rebuild the index or
 * end the session by throwing SessionEnd; Opendbf and Open_Exclusive leave that recovery out.
 * Other functions open tables apart from the areas and, while a ReusedApartTables exists, keep
 * them for reuse. The session's current folder and armed handler are shared state that these steps
 * change as they run.
 */
#include "core/table_open.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/open_error_log.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

using platform::Database;
using platform::OpenMode;
using platform::StoreError;
using platform::StoreErrorCode;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr const char* kInvalidPath = "Invalid path or file name.";

// Turns both kinds of separator into one, so the splitting code has to look for '/' alone.
std::string slashes(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

/// A table name as callers pass it: an optional folder and the file's stem (the alias).
struct ParsedName {
    // Ends with its slash; empty when the name has no folder, and then the callers use their
    // folder argument.
    std::string folder;
    std::string stem;
};

// Splits " data\orders.dbf " into the folder "data/" and the stem "orders". The dot is sought
// after the last slash, so "v1.2/orders" keeps the stem "orders", and only the last extension
// goes: "a.b.dbf" gives "a.b". A name that ends in a slash has an empty stem, which declaredTable
// refuses.
ParsedName parseName(std::string_view name) {
    std::string s = slashes(platform::alltrim(name));
    ParsedName out;
    size_t slash = s.rfind('/');
    std::string file = s;
    if (slash != std::string::npos) {
        out.folder = s.substr(0, slash + 1);
        file = s.substr(slash + 1);
    }
    size_t dot = file.rfind('.');
    out.stem = dot == std::string::npos ? file : file.substr(0, dot);
    return out;
}

OpenMode openMode(ModeClause mode) {
    switch (mode) {
        case ModeClause::Default:
        case ModeClause::SHARED:
            return OpenMode::Shared;
        case ModeClause::EXCLUSIVE:
        case ModeClause::EXCLU:
            return OpenMode::Exclusive;
    }
    // Reached only by a value outside the enumeration, which opens shared like the default.
    return OpenMode::Shared;
}

/// The declared table of a name, or nullptr after telling the user.
const TableSchema* declaredTable(Session& session, const ParsedName& name, std::string_view asked) {
    // An empty stem is not looked up; it takes the same path as an unknown name, so the user sees
    // the message in both cases.
    const TableSchema* schema =
        name.stem.empty() ? nullptr : session.store().registry().find(name.stem);
    if (schema == nullptr) {
        session.ui().message("The table " + platform::alltrim(asked) +
                             " is not one of Quorvane's tables and cannot be opened.");
    }
    return schema;
}

/// Makes the given folder current for the time of an opening and puts the caller's back.
class FolderGuard {
public:
    // The caller's folder is saved in the initialiser list, before the body can change it. A blank
    // folder leaves the current one as it is.
    FolderGuard(Session& session, std::string_view folder)
        : m_session(session), m_saved(session.currentFolder()) {
        if (!platform::alltrim(folder).empty()) {
            session.setCurrentFolder(localFolder(session, folder));
        }
    }
    // Runs on exceptions as well, so a SessionEnd or StoreError thrown during the opening still
    // leaves the caller's folder in place.
    ~FolderGuard() { m_session.setCurrentFolder(m_saved); }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    Session& m_session;
    std::string m_saved;
};

// Gives the last name of a path: "data\shop\" becomes "data/shop/", loses its closing slash and
// yields "shop". A path of slashes alone yields an empty text.
std::string lastPart(std::string_view folder) {
    std::string f = slashes(folder);
    while (!f.empty() && f.back() == '/') {
        f.pop_back();
    }
    size_t slash = f.rfind('/');
    return slash == std::string::npos ? f : f.substr(slash + 1);
}

// The next numbers of a data set live in a database of their own; callers name them by the
// data-set folder, as the system keeps them there.
Database* databaseFor(Session& session, const TableSchema& schema, Database* db) {
    // All of these must hold: the table belongs to the Recnos kind, and the folder gave a data set
    // without a table prefix. The folder "data/SHOP" then leads to the recnos database "shop". Any
    // other combination, a null database included, passes through unchanged.
    if (db != nullptr && schema.database() == platform::DatabaseKind::Recnos &&
        db->kind() == platform::DatabaseKind::DataSet && db->tablePrefix().empty()) {
        return &session.store().recnos(platform::lower(lastPart(db->folder())));
    }
    return db;
}

/// The database holding the table: the folder's, else the first folder of the search path
/// that has it; the folder's own (or nullptr) when none has it.
Database* locate(Session& session, const TableSchema& schema, std::string_view folder) {
    Database* db = databaseFor(session, schema, folderDatabase(session, folder));
    if (db != nullptr && db->hasTable(schema)) {
        return db;
    }
    for (const std::string& path : session.searchPath) {
        // folderDatabase reads a blank folder as the current one, so a blank entry in the search
        // path would search that folder again.
        if (platform::alltrim(path).empty()) {
            continue;
        }
        Database* other = databaseFor(session, schema, folderDatabase(session, path));
        if (other != nullptr && other->hasTable(schema)) {
            return other;
        }
    }
    // The table was found nowhere, so a database returned here does not hold it. Callers test
    // hasTable themselves or let the opening fail; nullptr means that the folder is no database at
    // all.
    return db;
}

/// A folder that is none of the store's databases: a plain folder of this machine holds no
/// table (error 1), anything else is no folder at all (error 202).
[[noreturn]] void throwNotReachable(Session& session, const TableSchema& schema,
                                    std::string_view folder) {
    // A blank folder stands for the current one here, as it does in folderDatabase, so the error
    // describes the folder that was really tried.
    std::string local = localFolder(session, platform::alltrim(folder).empty()
                                                 ? std::string_view(session.currentFolder())
                                                 : folder);
    if (!local.empty() && std::filesystem::is_directory(local)) {
        throw StoreError(StoreErrorCode::FileNotFound,
                         "File '" + platform::lower(schema.name()) + ".dbf' does not exist.");
    }
    throw StoreError(StoreErrorCode::InvalidPath, kInvalidPath);
}

// A missing tag is told to the user but is no failure: the table stays open and the caller goes
// on.
void setTag(Session& session, Table& table, std::string_view tag) {
    if (!table.setOrder(tag)) {
        session.ui().message("The index tag " + platform::alltrim(tag) +
                             " is not found in the table " + table.alias() + ".");
    }
}

void checkStructure(Session& session, const std::string& stem) {
    // The check runs only when the data set asks for it and a hook is there to do it.
    if (!session.dataSet.gl_check_data || !session.hooks.evaluateTableStructure) {
        return;
    }
    // The hook may select another area while it works, so the caller's selection is noted and put
    // back.
    std::string selected = session.selected();
    session.hooks.evaluateTableStructure(session, platform::upper(stem) + ".DBF");
    session.select(selected);
}

/// Opens the table under the request's alias, running the recovery on every failure until
/// the table is open or the session ends.
void openWithRecovery(Session& session, const OpenRequest& request, const TableSchema& schema,
                      OpenMode mode, std::string_view folder) {
    // Left by a successful opening, by a rebuild that opened the table itself, or by an exception.
    // What the handler throws, SessionEnd included, comes from inside the catch block, so this try
    // does not catch it again.
    for (;;) {
        try {
            // Located afresh on each attempt, so a table or folder that turned up while the box
            // was open is found after Retry.
            Database* db = locate(session, schema, folder);
            if (db == nullptr) {
                throwNotReachable(session, schema, folder);
            }
            session.addArea(db->open(schema, request.alias, mode));
            return;
        } catch (const StoreError& error) {
            RecoveryAction action = OPDBFErrorHandler(session, error, request);
            // OPDBFErrorHandler disarms the handler while it talks to the user; it has to be armed
            // again before the next attempt.
            session.armedHandler = ArmedHandler::OpenRecovery;
            if (action == RecoveryAction::Opened) {
                return;
            }
        }
    }
}

// The common path of OPENTABLE and OpenAliasTable. An undeclared name returns after a message with
// nothing opened, so callers have to look for the area afterwards. With a blank alias the table
// opens under its stem: "data/orders.dbf" becomes "orders".
void openTableAs(Session& session, std::string_view name, std::string_view folder, ModeClause mode,
                 std::string_view tag, std::string_view alias, std::string_view program, int line,
                 bool check) {
    ParsedName parsed = parseName(name);
    const TableSchema* schema = declaredTable(session, parsed, name);
    if (schema == nullptr) {
        return;
    }
    std::string useAlias =
        platform::alltrim(alias).empty() ? parsed.stem : platform::alltrim(alias);
    // A folder inside the name takes the place of the folder argument.
    std::string useFolder = parsed.folder.empty() ? std::string(folder) : parsed.folder;

    session.armedHandler = ArmedHandler::OpenRecovery;
    {
        // The inner block ends the guard, and so restores the folder, before the global handler is
        // armed again.
        FolderGuard guard(session, useFolder);
        // When the alias is already open, the folder and mode asked for play no part; the open
        // table is used as it is and gets the tag.
        Table* table = session.area(useAlias);
        if (table == nullptr) {
            OpenRequest request{platform::rtrim(name),
                                std::string(useFolder),
                                mode,
                                std::string(tag),
                                useAlias,
                                std::string(program),
                                line};
            openWithRecovery(session, request, *schema, openMode(mode), useFolder);
            // Looked up again because either openWithRecovery or rebuildIndex may have added the
            // area. A rebuild opens the table without an order, so the caller's tag is set here in
            // both cases.
            table = session.area(useAlias);
            if (table != nullptr && !platform::alltrim(tag).empty()) {
                setTag(session, *table, tag);
            }
        } else {
            setTag(session, *table, tag);
        }
        if (check && table != nullptr) {
            checkStructure(session, parsed.stem);
        }
    }
    session.armGlobalHandler();
}

// Never returns. The closing hook runs only for an orderly end, before the exception unwinds the
// callers and their guards.
[[noreturn]] void endSession(Session& session, bool orderly, const std::string& reason) {
    if (orderly && session.hooks.closeApp) {
        session.hooks.closeApp(session);
    }
    throw SessionEnd(reason, orderly);
}

/// `cfg.forceout` true for the time of a rebuild, written field by field; every other
/// session but the support login leaves while it is set.
class ForceOut {
public:
    // Raised on construction and lowered on destruction, so the flag also comes down when the
    // rebuild throws.
    explicit ForceOut(Session& session) : m_session(session) { write(true); }
    ~ForceOut() { write(false); }
    ForceOut(const ForceOut&) = delete;
    ForceOut& operator=(const ForceOut&) = delete;

private:
    // Called from the destructor, possibly while another exception is unwinding, so it must let
    // none escape.
    void write(bool value) noexcept {
        try {
            Table* cfg = m_session.area("cfg");
            // The field has to be in the open record and among the columns that Field_Exsists
            // finds in the stored table; without either, the flag is quietly skipped.
            if (cfg == nullptr || !cfg->record().has("forceout") ||
                !Field_Exsists(m_session, "cfg", "forceout")) {
                return;
            }
            Table::Position here = cfg->position();
            // Writes into the row the table stands on, or the first row when it stands past the
            // end. An empty table has no row to write, and nothing happens.
            if (cfg->eof()) {
                cfg->goTop();
            }
            if (!cfg->eof()) {
                // The session's note changes only after the write has succeeded: if lowering the
                // flag fails, forceoutRaised stays true and the flag is still known to be up.
                cfg->replace("forceout", platform::Value(value));
                // A run that fails before it lowers the flag has it lowered when its session
                // ends.
                m_session.dataSet.forceoutRaised = value;
            }
            cfg->restore(here);
        } catch (const std::exception&) {
            // The flag only asks other sessions to leave; the rebuild itself must go on
            // (and a failure to clear it must not hide the rebuild's own outcome).
        }
    }

    Session& m_session;
};

/// The tags to build: those `table_indexes` lists for the table when it is open (in its
/// present order), else every tag the registry declares.
std::vector<const platform::CompiledTag*> tagsToRebuild(Session& session, const TableSchema& schema,
                                                        const std::string& stem) {
    std::vector<const platform::CompiledTag*> tags;
    auto add = [&tags](const platform::CompiledTag* tag) {
        // Skips names the registry does not declare, for which the lookup gives nullptr, and tags
        // listed twice, so no index is built twice from the list.
        if (tag != nullptr && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(tag);
        }
    };
    Table* indexes = session.area("table_indexes");
    if (indexes == nullptr) {
        for (const platform::CompiledTag& tag : schema.tags()) {
            add(&tag);
        }
        return tags;
    }
    Table::Position here = indexes->position();
    std::string wanted = platform::upper(stem);
    for (indexes->goTop(); !indexes->eof(); indexes->skip()) {
        // The listed name goes through parseName and upper case, so "orders.dbf" in the list
        // matches the table "ORDERS".
        std::string listed = platform::upper(parseName(indexes->get("table_name").text()).stem);
        if (listed == wanted) {
            add(schema.tag(indexes->get("index_name").text()));
        }
    }
    indexes->restore(here);
    // May be empty when the list has no row for the table; rebuildIndex then relies on its second
    // pass over the declared tags.
    return tags;
}

// Asks, raises the force-out flag, backs up, builds the tags and opens the table, in that order.
// Only the answer Yes goes on; any other ends the session. It is called from the catch block of
// openWithRecovery, so a StoreError thrown here goes to that function's caller and is not retried.
RecoveryAction rebuildIndex(Session& session, const OpenRequest& request) {
    platform::Ui& ui = session.ui();
    ParsedName parsed = parseName(request.name);
    const TableSchema* schema = session.store().registry().find(parsed.stem);
    if (schema == nullptr) {
        throw StoreError(StoreErrorCode::FileNotFound, "no table " + request.name);
    }
    std::string label = tableLabel(request.name);
    platform::SystemBox question;
    question.text = "Quorvane has determined that the " + label +
                    " table has a corrupted index file. \r\r" +
                    "The index file will need to be deleted and rebuilt. " +
                    "Quorvane can attempt to correct the problem now. " +
                    "If this occurred in a large table (typically ORDERS or ITEMS table), this "
                    "will take a while.  \r\r" +
                    "Do want Quorvane to try and recreate the index file?";
    question.title = "Error";
    question.icon = platform::BoxIcon::Stop;
    question.buttons = platform::BoxButtons::YesNo;
    question.defaultButton = platform::BoxAnswer::No;
    if (ui.systemBox(question) != platform::BoxAnswer::Yes) {
        ui.message("Quorvane cannot continue with a corrupted index file.");
        endSession(session, true, "corrupted index file of " + label);
    }

    // Created after the user has agreed, so a refusal does not send other sessions away. It lives
    // to the end of the function and thus covers the backup, the building and the opening.
    ForceOut forceOut(session);
    platform::SystemBox notice;
    notice.text = "A backup copy of the " + request.name + " table files will be created as:\r" +
                  withTrailingSeparator(shownFolder(session, session.dataSet.datadir)) +
                  request.name + "_backup.*";
    notice.title = "Notice";
    notice.icon = platform::BoxIcon::Information;
    (void)ui.systemBox(notice);
    platform::WaitNotice wait(
        ui, "Recreating the index for the " + platform::upper(request.name) + " table...");

    // The index is rebuilt where the damaged table was found, which is the data-set folder
    // for every table the system rebuilds.
    Database* db = locate(session, *schema, request.folder);
    if (db == nullptr || !db->hasTable(*schema)) {
        throw StoreError(StoreErrorCode::FileNotFound,
                         "File '" + platform::lower(schema->name()) + ".dbf' does not exist.");
    }
    // The backup comes before the first buildTag, so the copy holds the state from before the
    // rebuild.
    db->backupTable(*schema);
    const std::vector<const platform::CompiledTag*> rebuilt =
        tagsToRebuild(session, *schema, parsed.stem);
    long long done = 0;
    for (const platform::CompiledTag* tag : rebuilt) {
        db->buildTag(*schema, *tag);
        // Counts up after the tag is built: with three tags the notice gets 1 of 3, 2 of 3 and 3
        // of 3. The second pass below is not counted.
        wait.progress(++done, static_cast<long long>(rebuilt.size()));
    }
    // A tag the index list lacks would fail the opening again and bring the user back to
    // the same question: build every declared tag that still has no index.
    std::vector<std::string> live = db->liveIndexes(*schema);
    std::string physical = db->physicalName(*schema);
    for (const platform::CompiledTag& tag : schema->tags()) {
        // An index is named after its table and tag: a physical name "orders" and a tag "BYDATE"
        // give "orders__bydate". The name must match what liveIndexes lists, or the tag would be
        // built again.
        std::string index = physical + "__" + platform::lower(tag.def.name);
        if (std::find(live.begin(), live.end(), index) == live.end()) {
            db->buildTag(*schema, tag);
        }
    }
    // Open shared and without an order whatever the caller asked for; the opener sets the
    // caller's tag.
    session.addArea(db->open(*schema, request.alias, OpenMode::Shared));
    // Tells openWithRecovery that the area already exists, so it must not open the table a second
    // time.
    return RecoveryAction::Opened;
}

// Retry and Suspend return, while Exit Program and Escape end the session by exception.
// orderlyExit governs Exit Program alone; Escape is orderly from either box.
RecoveryAction boxAnswer(Session& session, platform::ErrorBoxChoice choice, bool orderlyExit,
                         const std::string& box) {
    switch (choice) {
        case platform::ErrorBoxChoice::Retry:
        case platform::ErrorBoxChoice::Suspend:
            // There is no development environment to suspend into: the user comes back
            // to the failed step, as after Retry.
            return RecoveryAction::Retry;
        case platform::ErrorBoxChoice::ExitProgram:
            // In debug mode too: there is no development environment to return to, and a
            // table that stays missing would bring the box back for ever.
            endSession(session, orderlyExit, "Exit Program in the " + box);
        case platform::ErrorBoxChoice::Escape:
            endSession(session, true, "Escape in the " + box);
    }
    return RecoveryAction::Retry;
}

}  // namespace

// --- folders ------------------------------------------------------------------------------

Database* folderDatabase(Session& session, std::string_view folder) {
    // Takes the first that is not empty: the folder asked for, the current folder, the data set's
    // original folder. When all are empty the installation's database is the answer. The result
    // can be nullptr for a folder that is no database, and resolving can throw StoreError.
    std::string f(platform::alltrim(folder));
    if (f.empty()) {
        f = session.currentFolder();
    }
    if (f.empty()) {
        f = session.dataSet.originaldir;
    }
    if (f.empty()) {
        return &session.store().installation();
    }
    return session.store().resolveFolder(localFolder(session, f));
}

// Turns the exception of folderDatabase into nullptr. The flag tells the two null results apart:
// false for a folder that is no database, true for one whose resolving failed. Callers who do not
// care pass a null pointer for it.
platform::Database* readableFolderDatabase(Session& session, std::string_view folder,
                                           bool* damaged) {
    if (damaged != nullptr) {
        *damaged = false;
    }
    try {
        return folderDatabase(session, folder);
    } catch (const StoreError&) {
        if (damaged != nullptr) {
            *damaged = true;
        }
        return nullptr;
    }
}

std::string dataSetCode(const Session& session) {
    // A data folder "data\SHOP\" gives the code "shop"; an empty data folder gives an empty code.
    return platform::lower(lastPart(platform::alltrim(session.dataSet.datadir)));
}

// --- opening and closing ------------------------------------------------------------------

std::string_view modeClauseText(ModeClause mode) {
    switch (mode) {
        case ModeClause::Default:
            // An empty text lets OPDBFErrorHandler leave the clause out of its failing line.
            return "";
        case ModeClause::SHARED:
            return "SHARED";
        case ModeClause::EXCLUSIVE:
            return "EXCLUSIVE";
        case ModeClause::EXCLU:
            return "EXCLU";
    }
    return "";
}

void OPENTABLE(Session& session, std::string_view name, std::string_view folder, ModeClause mode,
               std::string_view tag, std::string_view program, int line) {
    // The empty alias makes openTableAs use the stem, and the last argument asks for the structure
    // check.
    openTableAs(session, name, folder, mode, tag, {}, program, line, true);
}

Table* openedTable(Session& session, std::string_view name, std::string_view folder,
                   ModeClause mode, std::string_view tag, std::string_view program,
                   OpenOrder order) {
    Table* table = session.area(name);
    if (table == nullptr) {
        // The result is looked up afterwards because OPENTABLE returns nothing; an undeclared
        // table comes back as nullptr.
        OPENTABLE(session, name, folder, mode, tag, program);
        return session.area(name);
    }
    // Concerns only a table that was already open: a tag that cannot be set gives nullptr, though
    // the table stays open. After a fresh opening a missing tag brings only a message, and the
    // table is still returned. A table already on the tag is not set again.
    if (order == OpenOrder::OnTag && !tag.empty() && table->order() != tag &&
        !table->setOrder(tag)) {
        return nullptr;
    }
    return table;
}

void OpenAliasTable(Session& session, std::string_view name, std::string_view folder,
                    ModeClause mode, std::string_view tag, std::string_view alias,
                    std::string_view program, int line) {
    // Same path as OPENTABLE but under the caller's alias and without the structure check.
    openTableAs(session, name, folder, mode, tag, alias, program, line, false);
}

// Returns 0 when the table is open and -1 when it is undeclared or in no folder searched. There is
// no recovery box: a StoreError from the opening reaches the caller, with the folder put back by
// the guard. A blank tag leaves the order of an already open table alone.
int Opendbf(Session& session, std::string_view name, std::string_view folder, ModeClause mode,
            std::string_view tag) {
    ParsedName parsed = parseName(name);
    const TableSchema* schema = declaredTable(session, parsed, name);
    if (schema == nullptr) {
        return -1;
    }
    std::string useFolder = parsed.folder.empty() ? std::string(folder) : parsed.folder;
    FolderGuard guard(session, useFolder);
    Table* table = session.area(parsed.stem);
    if (table == nullptr) {
        Database* db = locate(session, *schema, useFolder);
        if (db == nullptr || !db->hasTable(*schema)) {
            return -1;
        }
        table = &session.addArea(db->open(*schema, parsed.stem, openMode(mode)));
        if (!platform::alltrim(tag).empty()) {
            setTag(session, *table, tag);
        }
        checkStructure(session, parsed.stem);
    } else if (!platform::alltrim(tag).empty()) {
        setTag(session, *table, tag);
    }
    return 0;
}

// The table never joins the session's areas; the caller owns it, and its cursor and order are
// independent of an area on the same table. The search path is not consulted. nullptr means no
// database, no declaration, no table or no such tag.
std::unique_ptr<Table> openApart(Session& session, std::string_view folder, std::string_view name,
                                 std::string_view alias, std::string_view tag) {
    Database* database = folderDatabase(session, folder);
    const TableSchema* schema = session.store().registry().find(name);
    if (database == nullptr || schema == nullptr || !database->hasTable(*schema)) {
        return nullptr;
    }
    std::unique_ptr<Table> table = database->open(*schema, std::string(alias));
    if (!tag.empty() && !table->setOrder(tag)) {
        // Dropping the pointer closes the table just opened, so no table without the wanted order
        // is handed out.
        return nullptr;
    }
    return table;
}

std::unique_ptr<Table> openDataSetApart(Session& session, std::string_view name,
                                        std::string_view suffix, std::string_view tag) {
    // The alias is the name with the suffix: "orders" and "_chk" give "orders_chk".
    return openApart(session, session.dataSet.datadir, name,
                     std::string(name) + std::string(suffix), tag);
}

// Shared by the map of kept tables and the ApartTable that has borrowed it, so the table lives
// until both have let go.
struct ApartTable::Kept {
    std::unique_ptr<Table> table;
    // True while an ApartTable uses the table; dataSetApart then hands out a separate one.
    bool lent = false;
};

namespace {

/// The tables ReusedApartTables keeps, by folder and alias.
struct KeptApartTables {
    // How many ReusedApartTables exist for the session; nothing is kept while it is 0.
    int scopes = 0;
    std::map<std::string, std::shared_ptr<ApartTable::Kept>, std::less<>> tables;
};

}  // namespace

// Expects a kept entry, not null, and marks it as lent until giveBack.
ApartTable::ApartTable(std::shared_ptr<Kept> lent) : m_lent(std::move(lent)) {
    m_lent->lent = true;
}

ApartTable::~ApartTable() {
    giveBack();
}

// Moving empties the other handle's pointers, so its destructor gives nothing back and the table
// stays marked as lent to the new holder.
ApartTable::ApartTable(ApartTable&& other) noexcept
    : m_owned(std::move(other.m_owned)), m_lent(std::move(other.m_lent)) {}

ApartTable& ApartTable::operator=(ApartTable&& other) noexcept {
    // Without this test a self-assignment would give back the table the handle is still using.
    if (this != &other) {
        giveBack();
        m_owned = std::move(other.m_owned);
        m_lent = std::move(other.m_lent);
    }
    return *this;
}

// Clears the mark before letting go of the entry. A handle that owns its table, or has already
// given back, does nothing here.
void ApartTable::giveBack() {
    if (m_lent != nullptr) {
        m_lent->lent = false;
        m_lent.reset();
    }
}

Table* ApartTable::get() const {
    return m_lent != nullptr ? m_lent->table.get() : m_owned.get();
}

ReusedApartTables::ReusedApartTables(Session& session) : m_session(session) {
    ++session.part<KeptApartTables>().scopes;
}

ReusedApartTables::~ReusedApartTables() {
    KeptApartTables& kept = m_session.part<KeptApartTables>();
    // Scopes may nest, and only the end of the last one clears the map. A table still lent at that
    // moment survives through its handle's shared pointer.
    if (--kept.scopes == 0) {
        kept.tables.clear();
    }
}

// Outside a scope the handle owns a fresh table. Inside one the first call opens and keeps the
// table, later calls lend the same one, and a call made while it is lent gets a table of its own.
// An empty handle means that the opening or the tag failed.
ApartTable dataSetApart(Session& session, std::string_view name, std::string_view suffix,
                        std::string_view tag) {
    KeptApartTables& kept = session.part<KeptApartTables>();
    if (kept.scopes == 0) {
        return ApartTable(openDataSetApart(session, name, suffix, tag));
    }
    // The data folder is part of the key, so a change of data set never brings back a table of the
    // former one. With "data/shop/", "orders" and "_x" the key is "data/shop/|ORDERS_X".
    const std::string key =
        session.dataSet.datadir + "|" + platform::upper(std::string(name) + std::string(suffix));
    auto at = kept.tables.find(key);
    if (at == kept.tables.end()) {
        std::unique_ptr<Table> table = openDataSetApart(session, name, suffix, tag);
        // A failed opening is not entered in the map, so the next call tries again.
        if (table == nullptr) {
            return ApartTable();
        }
        at = kept.tables.emplace(key, std::make_shared<ApartTable::Kept>()).first;
        at->second->table = std::move(table);
        return ApartTable(at->second);
    }
    // Two holders of one table would move each other's cursor and order, so the second gets its
    // own, which is closed with its handle and not kept.
    if (at->second->lent) {
        return ApartTable(openDataSetApart(session, name, suffix, tag));
    }
    // Setting the order, even the one it has, drops the rows read ahead on an earlier call.
    if (!at->second->table->setOrder(tag)) {
        return ApartTable();
    }
    return ApartTable(at->second);
}

void closedbf(Session& session, std::string_view alias) {
    // An alias that is not open is passed over without a message, and the selection stays as it
    // was.
    if (session.area(alias) != nullptr) {
        session.select(platform::alltrim(alias));
        session.closeArea(alias);
    }
}

// Repeats until the folder can be entered or the user ends the session. The current folder changes
// only on success, so a failed attempt leaves the old one in place.
void ChangeDir(Session& session, std::string_view folder, std::string_view program, int line) {
    session.armedHandler = ArmedHandler::ChangeFolder;
    for (;;) {
        std::string local = localFolder(session, folder);
        bool damaged = false;
        // A database, a damaged database and a plain directory all count as reachable. Entering a
        // folder with a damaged database is allowed, so the damage shows when a table is opened
        // there and not as a wrong path.
        const bool reachable =
            !local.empty() && (readableFolderDatabase(session, local, &damaged) != nullptr ||
                               damaged || std::filesystem::is_directory(local));
        if (reachable) {
            session.setCurrentFolder(local);
            break;
        }
        platform::OpenErrorDetails details;
        details.folder = std::string(folder);
        details.errorNumber = static_cast<int>(StoreErrorCode::InvalidPath);
        details.errorMessage = kInvalidPath;
        details.failingLine = "ChangeDir " + std::string(folder);
        details.program = std::string(program);
        details.line = line;
        details.procedure = "ChangeDir (table_open.cpp)";
        // Disarmed while the box is up and armed again for the next round. The box's answer can be
        // ignored because only a retry returns; the other answers throw.
        session.armedHandler = ArmedHandler::None;
        (void)chdirerr(session, details);
        session.armedHandler = ArmedHandler::ChangeFolder;
    }
    session.armedHandler = ArmedHandler::Global;
}

// Makes one attempt, without a recovery box. False covers an undeclared table, an alias already in
// use, a folder that is no database, and a refusal by the store such as a failed exclusive
// opening. The current folder is not touched.
bool Open_Exclusive(Session& session, std::string_view table, std::string_view alias) {
    ParsedName parsed = parseName(table);
    const TableSchema* schema = declaredTable(session, parsed, table);
    if (schema == nullptr) {
        return false;
    }
    std::string useAlias =
        platform::alltrim(alias).empty() ? parsed.stem : platform::alltrim(alias);
    if (session.area(useAlias) != nullptr) {
        return false;
    }
    try {
        Database* db = locate(session, *schema, parsed.folder);
        if (db == nullptr) {
            return false;
        }
        session.addArea(db->open(*schema, useAlias, OpenMode::Exclusive));
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

bool Field_Exsists(Session& session, std::string_view alias, std::string_view field) {
    Table* table = session.area(alias);
    std::string wanted = platform::lower(platform::alltrim(field));
    // Names that begin with an underscore are answered with false before any lookup, whatever
    // columns the table has.
    if (table == nullptr || wanted.empty() || wanted.front() == '_') {
        return false;
    }
    // Work tables are judged by their schema. For other databases the stored columns decide, so a
    // field that is declared but absent from the stored table gives false.
    if (table->database().kind() == platform::DatabaseKind::Work) {
        return table->schema().field(wanted) != nullptr;
    }
    std::vector<std::string> columns = table->database().liveColumns(table->schema());
    return std::find(columns.begin(), columns.end(), wanted) != columns.end();
}

std::string GetFileDir(std::string_view path) {
    size_t sep = path.find_last_of("\\/");
    // The separator stays on the result: "data\orders.dbf" gives "data\", and a bare "orders.dbf"
    // gives an empty text.
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string GetFileName(std::string_view path) {
    size_t sep = path.find_last_of("\\/");
    return sep == std::string_view::npos ? std::string(path) : std::string(path.substr(sep));
}

// --- recovery -----------------------------------------------------------------------------

std::string tableLabel(std::string_view name) {
    std::string label = platform::upper(platform::alltrim(name));
    // Adds the extension only where it is lacking, so "orders" and "orders.dbf" both become
    // "ORDERS.DBF".
    return label.find(".DBF") == std::string::npos ? label + ".DBF" : label;
}

// Collects the details, logs them, then picks the recovery. Only a damaged index can come back as
// Opened; for other errors the caller gets Retry or the session ends.
RecoveryAction OPDBFErrorHandler(Session& session, const StoreError& error,
                                 const OpenRequest& request) {
    session.armedHandler = ArmedHandler::None;
    platform::OpenErrorDetails details;
    details.name = request.name;
    details.folder =
        platform::alltrim(request.folder).empty() ? session.currentFolder() : request.folder;
    details.mode = std::string(modeClauseText(request.mode));
    details.errorNumber = error.number();
    details.errorMessage = error.what();
    details.failingLine = "open " + request.name + (details.mode.empty() ? "" : " " + details.mode);
    details.program = request.program;
    details.line = request.line;
    details.procedure = error.procedure();

    // Set before logging and before the box, because printErrorReport later takes the text from
    // the session and not from the details.
    session.errors.solutionmessage = kNoInformationSolution;
    LOGERROR(session, details);

    if (error.code() == StoreErrorCode::DamagedIndex) {
        return rebuildIndex(session, request);
    }
    // Every other failure, those the data-dictionary toolkit would have repaired included
    // (there is no such toolkit here), leaves the table closed: the user sees the box, so the
    // caller never goes on with a table that is not there.
    return fileerr(session, details);
}

RecoveryAction fileerr(Session& session, const platform::OpenErrorDetails& details) {
    // Captures by reference, so the callback may be used only while the box is up; both objects
    // outlive that call.
    auto print = [&session, &details] { printErrorReport(session, details); };
    platform::ErrorBoxChoice choice =
        session.ui().fileErrorBox(details, print, session.isSupportLogin());
    return boxAnswer(session, choice, true, "file-error box");
}

RecoveryAction chdirerr(Session& session, const platform::OpenErrorDetails& details) {
    // Works on a copy without name and mode, since no table is involved in a change of folder; the
    // box and the printed report both use it. Exit Program from this box ends the session without
    // the closing hook.
    platform::OpenErrorDetails shown = details;
    shown.name.clear();
    shown.mode.clear();
    auto print = [&session, &shown] { printErrorReport(session, shown); };
    platform::ErrorBoxChoice choice = session.ui().changeFolderBox(shown, print);
    return boxAnswer(session, choice, false, "change-folder box");
}

void printErrorReport(Session& session, const platform::OpenErrorDetails& details) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;  // nothing was printed, so nothing is reported as printed
    }
    platform::ReportRequest request;
    request.layout = "fileerr";
    request.summaryOnly = true;
    request.output = platform::ReportRequest::Output::PrintDefault;
    auto& values = request.values;
    values["file"] = Value(details.name);
    values["directory"] = Value(details.folder);
    values["mode"] = Value(details.mode);
    values["errornum"] = Value(details.errorNumber);
    values["errormsg"] = Value(details.errorMessage);
    values["failingline"] = Value(details.failingLine);
    values["lineno"] = Value(details.line);
    values["program"] = Value(details.program);
    values["procedure"] = Value(details.procedure);
    values["solutionmessage"] = Value(session.errors.solutionmessage);
    // Added after the fixed values, so a user value of the same name replaces the one set above.
    for (const auto& [name, value] : session.userReportValues()) {
        values[name] = value;
    }
    // The notice appears only for a report that ran to its end; any other outcome is passed over
    // in silence.
    if (reports->run(request) == platform::ReportOutcome::Done) {
        session.ui().timedNotice(" Printing complete. ", std::chrono::seconds(4));
    }
}

}  // namespace quorvane::core
