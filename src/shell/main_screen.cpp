/*
 * Drives the main screen until a button name can go back to the caller. mainscrn builds the form
 * on the caller's `btnpressed`, activates it and shows it; choosing an entry, or the
 * `endMainScreen` hook, writes that string and closes the form. Menu and key commands go through
 * `guarded` to free functions that work on the session alone: its data set, login, tables and key
 * bindings. Since bindings and the hook call back into the form, the destructor takes them back.
 */
#include "shell/main_screen.h"

#include <system_error>
#include <utility>
#include <vector>

#include "config/data_sets.h"
#include "config/express_data_set.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shell {

using platform::Table;
using platform::Value;

namespace {

namespace fs = std::filesystem;

/// What the main screen takes from a data set's `datasets` row.
struct DataSetRow {
    bool found = false;
    std::string setname;
    std::string backcolor;
};

std::string fieldText(const Value& value) {
    return value.isText() ? value.text() : value.display();
}

/// The `datasets` row of a folder, the directory compared as folders compare (case-blind,
/// either separator); the table is left where it stood.
DataSetRow dataSetRowOf(core::Session& session, std::string_view folder) {
    DataSetRow row;
    const std::string wanted = core::folderKey(session, folder);
    // Without this exit a folder with an empty key would match a row whose `directory` is blank as
    // well.
    if (wanted.empty()) {
        return row;
    }
    // Looked up in `originaldir`, not `datadir`, so the search does not depend on which data set
    // is current.
    Table* datasets = core::openedTable(session, "datasets", session.dataSet.originaldir,
                                        core::ModeClause::SHARED, "directory", "MAINSCRN");
    if (datasets == nullptr) {
        return row;
    }
    const Table::Position kept = datasets->position();
    // The first match wins; a second row with the same directory is not reached. Both ways out of
    // the loop lead to the restore below.
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        if (core::folderKey(session, fieldText(datasets->get("directory"))) == wanted) {
            row.found = true;
            row.setname = platform::alltrim(fieldText(datasets->get("setname")));
            row.backcolor = platform::alltrim(fieldText(datasets->get("backcolor")));
            break;
        }
    }
    datasets->restore(kept);
    return row;
}

/// The trimmed `logins.dataset` of the current user; "" without a row.
std::string userDataSet(core::Session& session) {
    Table* logins = core::userLoginRow(session);
    return logins == nullptr ? std::string() : platform::alltrim(fieldText(logins->get("dataset")));
}

/// The installation's base search path as folders: its parts between ";" or ",".
std::vector<std::string> pathFolders(std::string_view pathText) {
    std::vector<std::string> folders;
    std::string part;
    auto flush = [&] {
        std::string folder = platform::alltrim(part);
        if (!folder.empty()) {
            folders.push_back(std::move(folder));
        }
        part.clear();
    };
    for (char c : pathText) {
        if (c == ';' || c == ',') {
            flush();
        } else {
            part += c;
        }
    }
    // The last part has no separator behind it, so it is added here; after a trailing separator
    // `part` is empty and nothing is added.
    flush();
    return folders;
}

/// System > Data Set: chooses the data set, then reopens everything on it.
void switchDataSet(core::Session& session) {
    if (config::isCompactEdition(session) || !config::allowsSeveralDataSets(session)) {
        // Cleared so that an earlier choice cannot pass for the new one. Any answer other than
        // kDemoData leads to the main data folder.
        session.dataSet.express_dataset.clear();
        config::select_express_dataset(session);
        const std::string folder = session.dataSet.express_dataset == config::kDemoData
                                       ? config::sampleDataFolder(session)
                                       : config::mainDataFolder(session);
        // The row is written while the tables are still open; userDataSet reads this field back
        // when the next main screen picks its colour.
        if (Table* logins = core::userLoginRow(session); logins != nullptr) {
            logins->replace("dataset", Value(folder));
        }
        session.dataSet.datadir = folder;
    } else {
        session.dataSet.calldatascreen = false;
        config::datasel(session, true);
        // The chooser records the set in the user's row; a cancelled one leaves it, so the
        // data set that was open is opened again.
        if (std::string folder = userDataSet(session); !folder.empty()) {
            session.dataSet.datadir = std::move(folder);
        }
    }
    // `datadir` is settled by now, because the hook receives nothing but the session. Closing
    // comes first so that no table of the previous folder stays open; this happens even when the
    // same set was chosen again.
    session.closeAll();
    session.hooks.openData(session);

    // The data folder leads and the base folders follow: "D:\two" with the base "C:\app;C:\lib"
    // gives three entries in that order. The base string itself is left alone, so repeated
    // switches do not pile up old data folders.
    std::vector<std::string> path{session.dataSet.datadir};
    for (std::string& folder : pathFolders(session.dataSet.gc_main_pathstring)) {
        path.push_back(std::move(folder));
    }
    session.searchPath = std::move(path);

    // Looked up after the reopening, since closeAll comes before it. A row that is found decides
    // the name even if its `setname` is blank; `datasetname` serves only when there is no row.
    const DataSetRow row = dataSetRowOf(session, session.dataSet.datadir);
    session.dataSet.g_current_dataset = row.found ? row.setname : session.dataSet.datasetname;
}

/// Keys the main screen binds while it is up.
constexpr std::string_view kDebugKeys[] = {"F5", "ALT+F5"};
constexpr std::string_view kExitKey = "ALT+F9";

}  // namespace

// --- the form ---------------------------------------------------------------------------

MainScreen::MainScreen(core::Session& session, std::string& btnpressed)
    : m_session(session), m_btnpressed(btnpressed) {
    if (config::isCompactEdition(session)) {
        m_backColor = kCompactBackColor;
    } else {
        const DataSetRow row = dataSetRowOf(session, userDataSet(session));
        m_backColor = row.found ? static_cast<int>(config::colourNumber(row.backcolor)) : 0;
    }
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        const MainEntry& entry = kMainEntries[i];
        // Both conditions must hold. Level 3 on an ordinary workstation opens Customers/Orders
        // (2), Reports (3), Shipping (1) and Exit (1); level 9 on a shipping-department
        // workstation opens only Customers/Orders, Shipping and Exit.
        m_enabled[i] = session.login.privlevel >= entry.minPrivilege &&
                       (!session.startup.shippingdept || entry.shippingDepartment);
    }
    m_litebtns = config::rowLogical(session, "cfg", "litebtns");

    (void)session.keys.bind(kExitKey, [this] { exitToDevelopment(); });
    // Lets closescreen, which knows only the session, reach this form's result string and its
    // close().
    m_session.hooks.endMainScreen = [this] {
        m_btnpressed = "EXIT";
        close();
    };
}

// These bindings and the hook capture `this` and would dangle if they outlived the form. Alt+F4
// and Alt+F3 of setdebugmode capture the session instead, so they can stay bound after the form is
// gone.
MainScreen::~MainScreen() {
    for (std::string_view key : kDebugKeys) {
        m_session.keys.unbind(key);
    }
    m_session.keys.unbind(kExitKey);
    m_session.hooks.endMainScreen = nullptr;
}

void MainScreen::bindKeys() {
    for (std::string_view key : kDebugKeys) {
        (void)m_session.keys.bind(key, [this] { toggle_debugmode(); });
    }
    (void)m_session.keys.bind(kExitKey, [this] { exitToDevelopment(); });
}

void MainScreen::activate() {
    guarded([this] {
        // The row the debug toggle changes: the user's, read fresh.
        (void)core::userLoginRow(m_session);
        bindKeys();
    });
}

int MainScreen::frameColor(size_t index) const {
    // When nothing is highlighted `m_highlighted` equals the number of entries, which no valid
    // index matches, so every frame gets the normal colour.
    return index == m_highlighted ? kFrameHighlightColor : kFrameNormalColor;
}

bool MainScreen::debugIndicatorVisible() const {
    return m_session.login.debugmode;
}

const std::string& MainScreen::dataSetName() const {
    return m_session.dataSet.g_current_dataset;
}

void MainScreen::entryFocused(size_t index) {
    // The range test must stand before entryEnabled, whose at() throws on an index past the end.
    if (!m_litebtns || index >= kMainEntries.size() || !entryEnabled(index)) {
        return;
    }
    const std::string_view control = kMainEntries[index].control;
    if (control == m_currentControl) {
        return;
    }
    reset_pictures_on_buttons();
    m_highlighted = index;
    m_currentControl = std::string(control);
}

void MainScreen::reset_pictures_on_buttons() {
    m_highlighted = kMainEntries.size();
}

void MainScreen::choose(size_t index) {
    if (index >= kMainEntries.size() || !entryEnabled(index)) {
        return;
    }
    // Stored before close(), because the caller reads the string as soon as the wait is over.
    m_btnpressed = std::string(kMainEntries[index].button);
    close();
}

bool MainScreen::pressKey(std::string_view key) {
    bool ran = false;
    // The form's own keys pass through a second `guarded` inside this one; the outer call is for
    // bindings made elsewhere, such as Alt+F4 of setdebugmode. If a throw reaches this lambda, the
    // assignment is skipped and `ran` stays false.
    guarded([&] { ran = m_session.keys.trigger(key); });
    return ran;
}

void MainScreen::toggle_debugmode() {
    guarded([this] { setdebugmode(m_session); });
}

void MainScreen::exitToDevelopment() {
    guarded([this] { ExitToDevelopment(m_session); });
}

void MainScreen::fileExit() {
    guarded([this] { closescreen(m_session); });
}

void MainScreen::chooseDataSet() {
    guarded([this] { switchDataSet(m_session); });
}

void MainScreen::helpFile() {
    guarded([this] { showHelp(m_session, kWelcomeTopic); });
}

void MainScreen::about() {
    guarded([this] { (void)m_session.modules.run(m_session, "about"); });
}

void MainScreen::userManual() {
    guarded([this] { showHelp(m_session, kManualTopic); });
}

// --- the launcher and the key procedures --------------------------------------------------

void mainscrn(core::Session& session, std::string& btnpressed) {
    MainScreen screen(session, btnpressed);
    screen.activate();
    // Activation can already have closed the form. It is then not shown, and the kept exception
    // goes to the caller from here, with the destructor releasing the keys and the hook on the way
    // out.
    if (screen.closed()) {
        screen.rethrowPending();
        return;
    }
    session.screens().show(screen);
}

void setdebugmode(core::Session& session) {
    // The session's flag counts only when the user has no row; otherwise the row decides. With the
    // session off and the row on, the toggle switches off. A stored value that is not logical
    // counts as off, so the toggle switches on.
    bool on = !session.login.debugmode;
    if (Table* logins = core::userLoginRow(session); logins != nullptr) {
        const Value& stored = logins->get("debugmode");
        on = !(stored.isLogical() && stored.logical());
        logins->replace("debugmode", Value(on));
    }
    // Set with or without a row, so the indicator on the main screen follows at once.
    session.login.debugmode = on;
    if (on) {
        (void)session.keys.bind("ALT+F4", [&session] { core::sstep(session); });
        (void)session.keys.bind("ALT+F3", [&session] { core::DebugWindowOnTop(session); });
    } else {
        session.keys.unbind("ALT+F4");
        session.keys.unbind("ALT+F3");
    }
}

void closescreen(core::Session& session) {
    // Written first so that the main loop gets "EXIT" even when no main screen is up and the hook
    // is empty.
    session.mainLoop.btnpressed = "EXIT";
    if (session.hooks.endMainScreen) {
        session.hooks.endMainScreen();
    }
}

void ExitToDevelopment(core::Session& session) {
    // The user is logged out while the tables are still open; closeAll has to come second.
    core::logOutUser(session);
    session.closeAll();
    // There is no development environment to hand over to, in debug mode either: the
    // session ends at once, without the orderly close.
    throw core::SessionEnd("Alt+F9: the program was left at once", false);
}

// --- help pages ---------------------------------------------------------------------------

fs::path helpFolder(const core::Session& session) {
    return fs::path(session.dataSet.originaldir) / "help";
}

fs::path HelpViewer::page() const {
    // With the error code a missing or unreadable folder simply counts as no page, where the plain
    // overload would throw. For the topic "welcome" the order is welcome.html, then index.html.
    std::error_code error;
    for (const fs::path& candidate : {m_folder / (m_topic + ".html"), m_folder / "index.html"}) {
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

void showHelp(core::Session& session, const std::string& topic) {
    HelpViewer viewer(helpFolder(session), topic);
    // Checked before the viewer is shown; a help folder that exists but holds neither page gives
    // the notice too.
    if (viewer.page().empty()) {
        session.ui().unavail();
        return;
    }
    session.screens().show(viewer);
}

}  // namespace quorvane::shell
