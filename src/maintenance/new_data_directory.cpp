/*
 * Makes a new data set from a list of the current one's tables, where each row's action says
 * whether its rows are copied or the table stays empty. The screen's constructor builds the list,
 * closes those tables in the session and marks the reference tables for copying. `createDirectory`
 * checks the name and hands the list to `newdata`, which does the work and can also be called
 * without the screen. Success and exit both leave through `closeScreen`, which opens the session's
 * data set again.
 */
#include "maintenance/new_data_directory.h"

#include "maintenance/new_data_set.h"
#include "maintenance/support_copy.h"

#include <filesystem>
#include <optional>

#include "config/data_sets.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"

namespace quorvane::maintenance {

using config::isPlainName;
using platform::Value;

namespace {

/// A data set of that code, or any folder or file of that name in the data root.
bool folderExists(core::Session& session, const std::string& code) {
    platform::Store& store = session.store();
    std::error_code error;
    // The error code keeps a file-system failure from throwing; it then counts as "not there", and
    // the store's own list of data sets decides.
    return std::filesystem::exists(store.dataSetFolder(code), error) ||
           store.dataSet(code) != nullptr;
}

/// The code a folder text "data/<code>" names: its last part in lower case.
std::string folderCode(std::string_view folder) {
    // "data/Test1/" gives "test1": trailing slashes of either kind go first, or the last part
    // would be empty. A text without a slash is taken whole.
    std::string text = platform::alltrim(folder);
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) {
        text.pop_back();
    }
    const size_t slash = text.find_last_of("/\\");
    return platform::lower(slash == std::string::npos ? text : text.substr(slash + 1));
}

}  // namespace

// --- the screen -------------------------------------------------------------------------

NewDataDirectory::NewDataDirectory(core::Session& session, std::string rootDir)
    : m_session(session), m_root(std::move(rootDir)) {
    if (m_root.empty()) {
        m_root = session.dataSet.dataroot;
    }
    m_list = TableList::build(session, session.dataSet.datadir, TableListKind::NewDataDirectory,
                              kEmptyAction);
    if (!m_list) {
        // Without a list the screen still opens, but its actions do nothing; each of them tests
        // `m_list`.
        return;
    }
    (void)closedat(session, *m_list);
    for (std::string_view name : kReferenceTables) {
        IncData(name);
    }
}

void NewDataDirectory::IncData(std::string_view tabname) {
    if (!m_list) {
        return;
    }
    const size_t row = m_list->find(tabname);
    // A reference table the current data set lacks is passed over without a message.
    if (row != std::string::npos) {
        m_list->setAction(row, kIncludeDataAction);
    }
}

void NewDataDirectory::chooseRoot() {
    guarded([&] {
        std::optional<std::string> chosen =
            m_session.ui().chooseFolder("Select the root data directory:", m_root);
        if (!chosen) {
            return;  // a cancelled choice keeps the root it had
        }
        platform::Store& store = m_session.store();
        const std::string dataRoot = store.normaliseFolder((store.config().home / "data").string());
        // Both folders are compared in normalised form. The root can be chosen but not moved: any
        // folder other than the store's data root is refused and the old one kept.
        if (store.normaliseFolder(*chosen) != dataRoot) {
            m_session.ui().message("New data directories are made in " + dataRoot + ".");
            return;
        }
        m_root = *chosen;
    });
}

void NewDataDirectory::leaveName() {
    guarded([&] {
        const std::string name = platform::alltrim(m_name);
        // Only a notice; it does not hold the user in the field, so `createDirectory` repeats the
        // test. A name that is not plain passes silently here and is refused there.
        if (name.empty() || (isPlainName(name) && folderExists(m_session, platform::lower(name)))) {
            m_session.ui().message(std::string(kDirectoryExistsText));
        }
    });
}

void NewDataDirectory::createDirectory() {
    guarded([&] {
        if (!m_list || !m_session.ui().yesno(std::string(kCreateDirectoryQuestion))) {
            return;
        }
        m_includedOnly = false;
        const std::string name = platform::alltrim(m_name);
        // An empty name names the root itself, which is there.
        if (name.empty() || (isPlainName(name) && folderExists(m_session, platform::lower(name)))) {
            m_session.ui().message(std::string(kDirectoryExistsText));
            return;
        }
        if (!isPlainName(name)) {
            m_session.ui().message(std::string(kPlainNameText));
            return;
        }
        const std::string folder = "data/" + platform::lower(name);
        // On a nonzero result `newdata` has already told the user why; the screen stays open so
        // that the name can be changed.
        if (newdata(m_session, folder, *m_list) != 0) {
            return;
        }
        m_made = folder;
        // Leaves the folder, such as "data/test1", in `itemvalue` for whoever opened the screen;
        // it is set only after success.
        m_session.setMemvar("itemvalue", Value(m_made));
        closeScreen();
    });
}

bool NewDataDirectory::supportCopyVisible() const {
    return m_session.isSupportLogin();
}

void NewDataDirectory::supportCopy() {
    guarded([&] {
        if (!m_list || !m_session.isSupportLogin() || !m_session.login.debugmode) {
            return;
        }
        if (m_session.ui().yesno(std::string(kCopyCurrentFormatsQuestion))) {
            (void)copydata(m_session, *m_list, shownRows());
        }
    });
}

void NewDataDirectory::exit() {
    guarded([&] { closeScreen(); });
}

void NewDataDirectory::closeScreen() {
    // Must precede the hook, which reopens the data set and would otherwise see the old flag. The
    // listed tables are closed before that too, so the reopening does not meet them still open.
    m_session.dataSet.calldatascreen = false;
    if (m_list) {
        (void)closedat(m_session, *m_list);
    }
    if (m_session.hooks.openData) {
        m_session.hooks.openData(m_session);
    }
    if (!m_session.dataSet.tempdir.empty()) {
        m_session.setCurrentFolder(m_session.store().normaliseFolder(m_session.dataSet.tempdir));
    }
    close();
}

// --- the programs -----------------------------------------------------------------------

int closedat(core::Session& session, const TableList& list) {
    for (const TableListRow& row : list.rows()) {
        const std::string& name = row.file.tabname;
        // The alias is the file name up to its first dot: "cust.dbf" gives "cust", and a name
        // without a dot is used whole. Tables not open under that alias are skipped.
        const std::string alias = name.substr(0, name.find('.'));
        if (session.area(alias) != nullptr) {
            core::closedbf(session, alias);
        }
    }
    return 0;
}

int newdata(core::Session& session, std::string_view newdatadir, const TableList& list) {
    platform::Ui& ui = session.ui();
    const std::string code = folderCode(newdatadir);
    // Checked again because callers may pass any folder text; blank text or a last part that is
    // not a plain name returns -1 before anything is made.
    if (platform::alltrim(newdatadir).empty() || !isPlainName(code)) {
        ui.message(std::string(kNoNewDataDirText));
        return -1;
    }
    platform::Store& store = session.store();
    platform::Database* existing = store.dataSet(code);
    // An existing data set is accepted as long as it holds neither `cust` nor `orders`; either
    // table, even without rows, stops the run.
    if (existing != nullptr) {
        for (const char* table : {"cust", "orders"}) {
            const platform::TableSchema* schema = store.registry().find(table);
            if (schema != nullptr && existing->hasTable(*schema)) {
                ui.message(std::string(kNewDirectoryHoldsDataText));
                return -1;
            }
        }
    }
    // A data set made here and left half-filled by a failure is removed again, so the name
    // can be used once the cause is mended; one that was there before is left as it was.
    std::error_code error;
    // Has to be worked out before `createDataSet`, after which the folder would exist in any case.
    // It decides whether a failure may drop the data set.
    const bool madeHere =
        existing == nullptr && !std::filesystem::exists(store.dataSetFolder(code), error);
    platform::Database& source = list.folder();
    try {
        platform::Database& created = store.createDataSet(code);
        platform::WaitNotice wait(ui, "Creating the tables of the new data set.");
        // Counted before the first table is made, to give the progress display its fixed end.
        const int total = tablesToCreate(created, session.startup.versioncode);
        int done = 0;
        (void)createDataSetTables(created, session.startup.versioncode,
                                  [&wait, &done, total] { wait.progress(++done, total); });
        for (const TableListRow& row : list.rows()) {
            wait.show(std::string(kWorkingOnTableText) + row.file.tabname);
            // Any action other than the empty one, blank included, copies the rows.
            if (actionIs(row.action, kEmptyAction)) {
                continue;  // made empty, with its tags, above
            }
            (void)copyRowsByName(source, created, *row.file.table);
        }
    } catch (...) {
        if (madeHere) {
            try {
                store.dropDataSet(code);
            } catch (const std::exception&) {
                // The first failure is the one to report; the half-made set stays behind.
            }
        }
        // Passes on the original failure, whatever its type, also when the removal above failed.
        throw;
    }
    ui.message(std::string(kFileCopyCompleteText));
    return 0;
}

int newdir(core::Session& session, std::string rootDir) {
    NewDataDirectory screen(session, std::move(rootDir));
    session.screens().show(screen);
    return 0;
}

void registerNewDataDirectory(core::Modules& modules) {
    modules.add("newdir", [](core::Session& session, const std::vector<Value>& arguments) {
        std::string root;
        // A missing or non-text argument leaves the root empty, and the screen then takes the
        // session's data root.
        if (!arguments.empty() && arguments[0].isText()) {
            root = arguments[0].text();
        }
        (void)newdir(session, std::move(root));
    });
}

}  // namespace quorvane::maintenance
