/*
 * Runs the company setup screen and the capitalizing of customer addresses. The screen works on
 * memory variables: open() takes them from the stored `cfg` row, the controls change them, and
 * save() compares them with the values taken to decide what to write. Sub-screens started through
 * runModule() are followed by activate(), which takes the values again, so choices not yet saved
 * are dropped. capitalizeAddresses() needs no screen object and rewrites customer rows in chunks,
 * under record locks. registerCompanySetup() makes the screens available by module name.
 */
#include "config/company_setup.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "config/data_sets.h"
#include "config/settings.h"
#include "config/settings_copy.h"
#include "config/version_code.h"
#include "core/folders.h"
#include "core/table_open.h"
#include "order_entry/order_services.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"
#include "shell/login_screen.h"

namespace quorvane::config {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "MISCSETG";
constexpr std::chrono::milliseconds kTempNoticeTime{6000};
constexpr std::chrono::milliseconds kCapitalizeLockPause{20};
constexpr int64_t kCapitalizeStatusEvery = 100;
/// The workstation's own temporary folder, as start-up names the first session's.
constexpr std::string_view kWorkstationTemp = "c:\\dravo\\temp";

// Null and values that are not numbers give 0. A decimal is rounded, not cut: 12.6 gives 13.
int64_t wholeNumber(const Value* value) {
    if (value == nullptr) {
        return 0;
    }
    if (value->isInteger()) {
        return value->integer();
    }
    if (value->isDecimal()) {
        return value->decimal().round(0).wholePart();
    }
    return 0;
}

/// Puts the session's lock retry rule back however the run ends.
class RetryRestore {
public:
    explicit RetryRestore(core::Session& session)
        : m_session(session), m_saved(session.lockRetry) {}
    ~RetryRestore() { m_session.lockRetry = m_saved; }
    // A copy would put the saved rule back a second time, when its own life ends.
    RetryRestore(const RetryRestore&) = delete;
    RetryRestore& operator=(const RetryRestore&) = delete;

private:
    core::Session& m_session;
    platform::LockRetry m_saved;
};

// Also false when the table cannot be opened, in which case save() gives the data set catalog 1.
// The seek moves the cursor of the session's `catalogs` table.
bool catalogExists(core::Session& session, int64_t catnum) {
    Table* catalogs =
        core::openedTable(session, "catalogs", session.dataSet.datadir, core::ModeClause::SHARED,
                          "catnum", kProgram, core::OpenOrder::OnTag);
    return catalogs != nullptr && catalogs->seek(Value(catnum), platform::SeekMode::Exact);
}

}  // namespace

std::string tempFolderMissingNotice(std::string_view replacement) {
    return " Temp directory set in LOCAL CFG does not exist.  Changing it to " +
           std::string(replacement) + " ";
}

// --- Capitalize Addresses -----------------------------------------------------------------

CapitalizeResult capitalizeAddresses(core::Session& session) {
    // Each row is locked, read, converted and written in turn, and every full chunk is committed
    // before its locks are released. `skipped` counts rows whose lock could not be had; `written`
    // counts rows gone through, including those that needed no change. Rows deleted meanwhile are
    // in neither count. If `cust` cannot be opened, the result is returned as it was created and
    // no closing message is shown.
    CapitalizeResult result;
    Table* open = core::openedTable(session, "cust", session.dataSet.datadir,
                                    core::ModeClause::SHARED, "", kProgram);
    if (open == nullptr) {
        return result;
    }
    RetryRestore restore(session);
    // A cursor of its own in stored order, so the customer the session holds stays current.
    std::unique_ptr<Table> cust = open->database().open(open->schema(), "cust_capitalize");
    (void)cust->setOrder("");
    // The record numbers first, in one read: the rows are then taken one by one under their
    // locks, each read as it is stored once its lock is held.
    std::vector<int64_t> recnos;
    for (cust->goTop(); !cust->eof(); cust->skip()) {
        recnos.push_back(cust->recno());
    }
    std::unique_ptr<platform::Progress> progress =
        session.ui().progress("Capitalize Addresses", static_cast<long long>(recnos.size()), false);
    platform::LockManager& locks = session.locks();
    const platform::LockTable lockTable = cust->lockTable();
    const platform::LockRetry retry{kCapitalizeLockTries, kCapitalizeLockPause};
    // The session's own rule is set to the same tries and pause as the explicit lock calls below;
    // `restore` puts the old one back.
    session.lockRetry = retry;
    platform::Connection& connection = cust->database().connection();
    // The locks taken for the rows of a chunk are held until the chunk is committed, so no
    // other session reads a row between its write and the commit.
    std::vector<int64_t> lockedHere;
    // Called only once the chunk's transaction has been committed or dropped. Clearing the list
    // keeps the next chunk from unlocking these rows again.
    const auto releaseChunk = [&] {
        for (int64_t recno : lockedHere) {
            locks.unlockRecord(lockTable, recno);
        }
        lockedHere.clear();
    };
    // Held by pointer so that each chunk can have a new transaction, and so that the current one
    // can be ended before the locks go.
    auto tx = std::make_unique<platform::Transaction>(connection);
    int inChunk = 0;
    int64_t position = 0;
    try {
        for (int64_t recno : recnos) {
            // Counted before the row can be passed over, so skipped and deleted rows also move the
            // progress on towards its total, the number of records collected.
            ++position;
            // A customer this session holds open keeps its lock after the run.
            const bool heldAlready = locks.holdsRecord(lockTable, recno);
            if (!heldAlready) {
                // A row locked elsewhere is left as it is once the tries are used up, and the run
                // goes on with the next.
                if (!locks.lockRecord(lockTable, recno, retry)) {
                    ++result.skipped;
                    continue;
                }
                // Noted before the row is looked up, so the lock on a row that turns out to be
                // deleted is released with the chunk too.
                lockedHere.push_back(recno);
            }
            if (!cust->go(recno)) {
                continue;  // deleted meanwhile
            }
            // One status line in a hundred: more than the eye can follow costs the run speed.
            if (result.written % kCapitalizeStatusEvery == 0) {
                progress->update(
                    position, kCapitalizeStatus + platform::rtrim(cust->get("custnum").display()));
            }
            std::vector<std::pair<std::string, Value>> changes;
            for (std::string_view field : kCapitalizedFields) {
                const Value& value = cust->get(field);
                if (!value.isText()) {
                    continue;
                }
                std::string proper = order_entry::convertCase(value.text(), "PROPER");
                // Only fields whose text really changes are collected. A row already in the right
                // case is therefore not written at all, though it still counts as gone through.
                if (proper != value.text()) {
                    changes.emplace_back(std::string(field), Value(std::move(proper)));
                }
            }
            if (!changes.empty()) {
                cust->replace(changes);
            }
            ++result.written;
            if (++inChunk >= kCapitalizeChunk) {
                // The order matters: commit, then unlock, then start the next transaction.
                // Unlocking first would let another session in before the new text is committed.
                tx->commit();
                releaseChunk();
                tx = std::make_unique<platform::Transaction>(connection);
                inChunk = 0;
            }
        }
        // Commits the last, partly filled chunk. If the final row just completed a chunk, this
        // transaction holds no changes.
        tx->commit();
    } catch (...) {
        // The transaction is dropped while its rows are still locked, and only then are they
        // released. Chunks committed earlier stay in the table.
        tx.reset();
        releaseChunk();
        throw;
    }
    tx.reset();
    releaseChunk();
    progress.reset();
    session.ui().message(kCapitalizeDone);
    return result;
}

// --- the record window of the workstation row ---------------------------------------------

LocalCfgBrowse::LocalCfgBrowse(core::Session& session, bool support, Table& row)
    : TableGrid(session, std::string(support ? kSupportForm : kOrdinaryForm), "local_cfg",
                [&row] { return &row; }) {}

// --- the screen ---------------------------------------------------------------------------

CompanySetup::CompanySetup(core::Session& session) : m_session(session) {}

// Must run before the screen is shown: it fills the catalog list and takes the values that save()
// later compares with.
void CompanySetup::open() {
    // The code is a whole number already; nothing else rounds it.
    loadCatalogs();
    const Value dataSetCatalog = rowValue(m_session, "datacfg", "dftcatnum");
    m_shownCatnum = wholeNumber(&dataSetCatalog);
    if (Table* catalogs = core::openedTable(m_session, "catalogs", m_session.dataSet.datadir,
                                            core::ModeClause::SHARED, "catnum", kProgram,
                                            core::OpenOrder::OnTag)) {
        (void)catalogs->seek(Value(m_shownCatnum), platform::SeekMode::Exact);
    }
    takeCopies();
}

void CompanySetup::activate() {
    takeCopies();
    // A choice made before the sub-screen is gone with the copies: show what save stores.
    m_shownCatnum = m_takenCatnum;
}

// The steps depend on each other: the row is read afresh, then copied to memory, and only then are
// the taken values read from memory. They are the baseline for save(), so taking them before the
// copy would compare the user's choices with old values.
void CompanySetup::takeCopies() {
    // The row as it is stored now: another session may have written it since it was read.
    if (Table* cfg = core::openedTable(m_session, "cfg", m_session.dataSet.originaldir,
                                       core::ModeClause::SHARED, "", kProgram)) {
        // Past the end there is no current row to read again, so the cursor goes to the first one.
        // An empty table is left alone.
        if (cfg->eof()) {
            cfg->goTop();
        }
        if (!cfg->eof()) {
            cfg->refresh();
        }
    }
    (void)copyCfgToMemory(m_session, false);
    m_takenForceout = forceOut();
    m_takenCatnum = wholeNumber(m_session.memvar("dftcatnum"));
    const char* station = std::getenv("ICVNUM");
    // getenv() gives null for a variable that is not set, and a string must not be built from
    // null, so an unset `ICVNUM` becomes empty text.
    m_icverify = station != nullptr ? station : "";
    m_session.setMemvar("mstation", Value(m_icverify));
}

void CompanySetup::loadCatalogs() {
    // Cleared before the table is opened, so a failed open leaves an empty list and not the
    // catalogs of the data set used before.
    m_catalogs.clear();
    Table* catalogs =
        core::openedTable(m_session, "catalogs", m_session.dataSet.datadir,
                          core::ModeClause::SHARED, "catnum", kProgram, core::OpenOrder::OnTag);
    if (catalogs == nullptr) {
        return;
    }
    for (const LookupRow& row : lookupRows(*catalogs, "catnum", "catnum", "cattitle")) {
        m_catalogs.push_back({row.number, row.name});
    }
}

// The position in the loaded list, not the catalog number: with catalogs 1, 5 and 9 and 5 shown,
// the result is 1. It is -1 when the shown number is not in the list.
int CompanySetup::catalogShown() const {
    for (size_t i = 0; i < m_catalogs.size(); ++i) {
        if (m_catalogs[i].catnum == m_shownCatnum) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes a position as catalogShown() returns it; one outside the list changes nothing. The choice
// goes to memory only, until save() writes it.
void CompanySetup::chooseCatalog(int index) {
    if (index < 0 || index >= static_cast<int>(m_catalogs.size())) {
        return;
    }
    m_shownCatnum = m_catalogs[static_cast<size_t>(index)].catnum;
    m_session.setMemvar("dftcatnum", Value(m_shownCatnum));
}

// A memory variable that is missing or not logical counts as off.
bool CompanySetup::forceOut() const {
    const Value* value = m_session.memvar("forceout");
    return value != nullptr && value->isLogical() && value->logical();
}

void CompanySetup::setForceOut(bool on) {
    m_session.setMemvar("forceout", Value(on));
}

void CompanySetup::save() {
    Table* cfg = core::openedTable(m_session, "cfg", m_session.dataSet.originaldir,
                                   core::ModeClause::SHARED, "", kProgram);
    Table* datacfg = core::openedTable(m_session, "datacfg", m_session.dataSet.datadir,
                                       core::ModeClause::SHARED, "", kProgram);
    Table* logins = core::openedTable(m_session, "logins", m_session.dataSet.originaldir,
                                      core::ModeClause::SHARED, "", kProgram);
    // All three tables are needed before anything is written, even when nobody is to be forced
    // out.
    if (cfg == nullptr || datacfg == nullptr || logins == nullptr) {
        return;
    }
    const bool forceout = forceOut();
    const int64_t catnum = wholeNumber(m_session.memvar("dftcatnum"));
    // The two rows can get different numbers. If 7 is chosen and this data set has no catalog 7,
    // `cfg` takes 7 while `datacfg` takes 1.
    const int64_t dataSetCatalog = catalogExists(m_session, catnum) ? catnum : 1;

    SettingsCopy cfgCopy(m_session, "cfg");
    SettingsCopy datacfgCopy(m_session, "datacfg");
    if (!cfgCopy.take() || !datacfgCopy.take()) {
        return;
    }
    // Only what was changed here since the copies were taken: a flag another session
    // raised meanwhile (an archive run's force-out) is not lowered by an untouched box.
    if (forceout != m_takenForceout) {
        cfgCopy.set("forceout", Value(forceout));
    }
    if (catnum != m_takenCatnum) {
        cfgCopy.set("dftcatnum", Value(catnum));
    }
    datacfgCopy.set("dftcatnum", Value(dataSetCatalog));
    // True only when the box went from off to on here. If it was already on when the copies were
    // taken, the logins are not stamped again.
    const bool forcingOut = forceout && !m_takenForceout;
    {
        const Table::Position keep = logins->position();
        // Both settings rows and the login times belong to one transaction. Each return before the
        // commit leaves the screen open with none of them committed.
        platform::Transaction tx(m_session.store().connection());
        if (!cfgCopy.write() || !datacfgCopy.write()) {
            return;
        }
        if (forcingOut) {
            for (logins->goTop(); !logins->eof(); logins->skip()) {
                // One login row locked elsewhere ends the whole save: the cursor goes back to
                // where it was and the message tells the user.
                if (!platform::unlessRecordLocked(
                        [&] { logins->replace("logintime", Value(kForcedOutLoginTime)); })) {
                    logins->restore(keep);
                    m_session.ui().message(kSettingsRowInUse);
                    return;
                }
            }
        }
        tx.commit();
        logins->restore(keep);
    }
    // Read after the commit, so it comes from the row as saved. A blank form name is replaced in
    // memory by the standard packing slip.
    const std::string slip = platform::alltrim(rowText(m_session, "datacfg", "packslipfm"));
    m_session.setMemvar("dftpackingslip", Value(slip.empty() ? kStandardPackingSlip : slip));
    close();
}

void CompanySetup::cancel() {
    if (m_session.ui().yesno(kCompanySetupCancelQuestion, true)) {
        close();
    }
}

void CompanySetup::resetLogins() {
    if (m_session.ui().yesno(kResetLoginsQuestion, true)) {
        (void)shell::resetlog(m_session);
    }
}

void CompanySetup::capitalize() {
    if (m_session.ui().yesno(kCapitalizeQuestion, true)) {
        (void)capitalizeAddresses(m_session);
    }
}

// Shows this workstation's row in a record window, then brings the memory variables, the temporary
// folder and the current folder into line with what was stored. Does nothing when `local_cfg` is
// not open or has no current row.
void CompanySetup::browseLocalCfg() {
    Table* own = m_session.area("local_cfg");
    if (own == nullptr || own->eof()) {
        return;
    }
    const int64_t mine = own->recno();
    {
        // A second cursor carries the filter, so the session's own `local_cfg` area is neither
        // filtered nor moved while the window is open.
        std::unique_ptr<Table> row = own->database().open(own->schema(), "local_cfg_browse");
        row->setFilter([mine](const platform::Record& r) { return r.recno() == mine; });
        // The support form needs both a support login and debug mode; either one alone gives the
        // ordinary form.
        const bool support = m_session.isSupportLogin() && m_session.login.debugmode;
        LocalCfgBrowse grid(m_session, support, *row);
        m_session.screens().show(grid);
    }
    // The edits were made through the other cursor, so this one has to read the row again before
    // its fields are copied to memory.
    own->refresh();
    for (const platform::FieldDef& field : own->schema().fields()) {
        m_session.setMemvar(field.name, own->get(field.name));
    }
    std::string folder = platform::alltrim(own->get("tempdir").text());
    // With an error code is_directory() does not throw on a file system error; it returns false,
    // and the folder is replaced like a missing one.
    std::error_code error;
    if (folder.empty() ||
        !std::filesystem::is_directory(core::localFolder(m_session, folder), error)) {
        const std::string replacement = core::localFolder(m_session, kWorkstationTemp);
        m_session.ui().timedNotice(tempFolderMissingNotice(replacement), kTempNoticeTime);
        // The replacement goes into the row, the memory variable and, below, the session, so that
        // all three name the same folder.
        own->replace("tempdir", Value(replacement));
        m_session.setMemvar("tempdir", Value(replacement));
        folder = replacement;
    }
    m_session.dataSet.tempdir = folder;
    m_session.setCurrentFolder(core::localFolder(m_session, folder));
    activate();
}

bool CompanySetup::versionCodeVisible() const {
    return versionCodeButtonVisible(m_session);
}

void CompanySetup::versionCodeButton() {
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // function. The copies are taken again only when the function returns true.
    if (config::versionCodeButton(m_session)) {
        activate();
    }
}

void CompanySetup::runModule(std::string_view name) {
    (void)m_session.modules.run(m_session, name);
    // Runs whatever the module returned, since its outcome is not looked at here.
    activate();
}

// Kept apart from runModule() because the `cfg` row is copied to memory with a different flag
// before activate() makes its own copy.
void CompanySetup::editCfg() {
    (void)m_session.modules.run(m_session, "cfg");
    (void)copyCfgToMemory(m_session, true);
    activate();
}

void CompanySetup::editDataCfg() {
    runModule("datacfg");
}

void CompanySetup::openingScreenMessage() {
    runModule("osmess");
}

void CompanySetup::dailySpecials() {
    runModule("dsmess");
}

void CompanySetup::setupWizard() {
    runModule("setup_wizard");
}

void CompanySetup::dataSets() {
    datasel(m_session, false);
    // Another data set can have other catalogs, and activate() does not reload the list, so this
    // comes first.
    loadCatalogs();
    activate();
}

// Help modules run like the other sub-screens, so opening help also drops choices not yet saved.
void CompanySetup::help(std::string_view module) {
    runModule(module);
}

void miscsetg(core::Session& session) {
    CompanySetup screen(session);
    screen.open();
    session.screens().show(screen);
}

// Has to run before these names are asked for: editCfg() starts the settings editor by the name
// "cfg" registered here. Arguments passed to these modules are ignored.
void registerCompanySetup(core::Modules& modules) {
    modules.add("miscsetg",
                [](core::Session& session, const std::vector<Value>&) { miscsetg(session); });
    modules.add("cfg", [](core::Session& session, const std::vector<Value>&) { cfg(session); });
    modules.add("version_code",
                [](core::Session& session, const std::vector<Value>&) { version_code(session); });
}

}  // namespace quorvane::config
