/*
 * Maintains the logins: a list window, an editor for one login, and the deletion with its search
 * for orders. The list holds a snapshot of text lines tied to record numbers, and before acting on
 * a line it moves the shared `logins` table to that record. loginae then opens the editor, which
 * works on a copy of the row and writes it back only in save(). The table's current row is
 * therefore the link between list, editor and deletion, and code that scans the table must put it
 * back. Forms run as modules exchange values with the editor through the session's memory
 * variables.
 */
#include "shell/logins.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "core/record_locks.h"
#include "shell/login_screen.h"
#include "config/settings.h"
#include "core/passwords.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shell {
namespace {

using platform::Table;
using platform::Value;

constexpr std::chrono::milliseconds kNoticeTime{4000};
constexpr std::string_view kDeleteQuestion = "Delete highlighted Login?";
constexpr std::string_view kAtLeastOneText =
    "If you wish to use logins, you must have at least one login ID.";
constexpr std::string_view kBlankIdText = "You cannot save a blank Login ID.";
constexpr std::string_view kStsText =
    "You cannot activate an Login without a valid STS Employee No.  This will be saved but "
    "marked inactive.";
constexpr std::string_view kInvalidDirText = "Invalid Directory.";
constexpr std::string_view kSetDefaultQuestion = "Set it to the default?";
constexpr std::string_view kCancelQuestion = "Cancel Changes?";
constexpr std::string_view kRowInUseText =
    "The login could not be saved because another workstation is changing it. Please try "
    "again.";
constexpr std::string_view kDeleteInUseText =
    "The login could not be deleted because another workstation is changing it. Please try "
    "again.";
constexpr std::string_view kOrdersUnreadText =
    "The orders of a data set could not be searched, so the login was not deleted: ";

/// The fields the editor's own controls show.
const std::vector<std::string_view> kEditorFields = {"sales_id", "salesname", "employeeno",
                                                     "logdir", "active"};
/// The rights of the security settings.
const std::vector<std::string_view> kRightsFields = {"privilege", "supervisor", "ccprocsok",
                                                     "invadj_ok", "actpayment", "editprice",
                                                     "no_bo_ovr", "edit_ccmts", "additem_ok"};
/// The preferences of the preferences form.
const std::vector<std::string_view> kPreferenceFields = {"case4save",  "sndx_srch",  "showarch",
                                                         "tick_pop_b", "tick_pop_r", "srch_no_st"};
/// Kept out of the memory variables: the error log dumps those.
const std::vector<std::string_view> kSecretFields = {"password", "password_hash"};

// "No " carries a blank to be as wide as "Yes", which keeps the list's columns aligned. A value
// that is not logical reads as no.
std::string yesNo(const Value& value) {
    return value.isLogical() && value.logical() ? "Yes" : "No ";
}

bool isSecret(std::string_view field) {
    // Lower-cased so that the spelling of a schema's field name cannot let a secret through.
    const std::string name = platform::lower(field);
    for (std::string_view secret : kSecretFields) {
        if (name == secret) {
            return true;
        }
    }
    return false;
}

/// Whether one data set's orders carry the ID: 1 yes, 0 no, -1 unreadable.
int ordersCarry(core::Session& session, platform::Database& database, const std::string& id) {
    const platform::TableSchema* orders = session.store().registry().find("orders");
    if (orders == nullptr) {
        return 0;
    }
    try {
        // A data set without an orders table cannot hold orders of the login, so this is a plain
        // no and not a read failure.
        if (!database.hasTable(*orders)) {
            return 0;
        }
        std::unique_ptr<Table> table = database.open(*orders, "orders_of_login");
        // The seek below needs the index on the ID. Without it a miss would prove nothing, so the
        // answer is "unreadable".
        if (!table->setOrder("sales_id")) {
            return -1;
        }
        return table->seek(Value(id), platform::SeekMode::Exact) ? 1 : 0;
    } catch (const platform::StoreError&) {
        // Kept apart from 0 so that callers refuse the deletion when they could not look, instead
        // of taking the failure for "no orders".
        return -1;
    }
}

}  // namespace

// Gives the `logins` table ordered by ID, or null, which callers must test. The editing path calls
// it again after moving to a row and relies on that row still being the current one.
Table* loginsOnId(core::Session& session) {
    return core::openedTable(session, "logins", session.dataSet.originaldir,
                             core::ModeClause::SHARED, "sales_id", "LOGINS",
                             core::OpenOrder::OnTag);
}

// Formats the row the table stands on; it does not move the table. Past either end, or with no
// table, the line is empty.
std::string DispPtr(core::Session& session) {
    Table* logins = session.area("logins");
    std::string line;
    if (logins != nullptr && !logins->eof() && !logins->bof()) {
        const platform::TableSchema& schema = logins->schema();
        auto width = [&schema](std::string_view field) {
            const platform::FieldDef* def = schema.field(field);
            // A field missing from the schema gets width 0, so its column is not padded.
            return def == nullptr ? std::size_t{0} : static_cast<std::size_t>(def->width);
        };
        // The list shows the lines in a fixed font: columns are counted in characters.
        line = platform::padRight(platform::rtrim(logins->get("sales_id").display()),
                                  width("sales_id")) +
               "  " +
               platform::padRight(platform::rtrim(logins->get("salesname").display()),
                                  width("salesname")) +
               "  " + platform::padLeft(std::to_string(integerOf(logins->get("icvernum"))), 10) +
               "  " + yesNo(logins->get("loggedin")) + "  " + yesNo(logins->get("active"));
    }
    // Set for an empty line too, so that the variable does not keep the text of a row that was
    // left.
    session.setMemvar("lgnptr", Value(line));
    return line;
}

namespace {

/// Searches every data set for orders of the ID: 1 found, -1 a data set could not be
/// read, 0 none; `where` names the data set of a 1 or -1.
int ordersOfLogin(core::Session& session, const std::string& id, std::string& where) {
    // Remembers databases by address, because the open data set is normally listed in `datasets`
    // as well and would otherwise be searched twice.
    std::set<platform::Database*> searched;
    auto search = [&](platform::Database* database, const std::string& name) {
        if (database == nullptr || !searched.insert(database).second) {
            return 0;
        }
        const int carries = ordersCarry(session, *database, id);
        if (carries != 0) {
            where = name;
        }
        return carries;
    };
    // The open data set first, whether or not `datasets` lists it.
    const std::string open = platform::alltrim(session.dataSet.datadir);
    if (!open.empty()) {
        // The first answer other than 0 ends the whole search, whether it is a hit or an
        // unreadable data set; later sets are then not looked at.
        if (const int carries = search(core::folderDatabase(session, open), open); carries != 0) {
            return carries;
        }
    }
    const platform::TableSchema* datasets = session.store().registry().find("datasets");
    // Without a list of data sets, the open one already searched is all there is to answer for.
    if (datasets == nullptr || !session.store().installation().hasTable(*datasets)) {
        return 0;
    }
    std::unique_ptr<Table> sets = session.store().installation().open(*datasets, "datasets_scan");
    for (sets->goTop(); !sets->eof(); sets->skip()) {
        const std::string folder = platform::alltrim(sets->get("directory").display());
        if (folder.empty()) {
            continue;
        }
        // The name goes into a message to the user; a set without one is named by its folder.
        const std::string name = platform::alltrim(sets->get("setname").display());
        if (const int carries =
                search(core::folderDatabase(session, folder), name.empty() ? folder : name);
            carries != 0) {
            return carries;
        }
    }
    return 0;
}

}  // namespace

bool loginHasOrders(core::Session& session, std::string_view salesId, std::string* where) {
    const std::string id = platform::upper(platform::alltrim(salesId));
    // A blank ID belongs to no login, so no search is made and `where` stays untouched.
    if (id.empty()) {
        return false;
    }
    std::string found;
    // Both 1 and -1 count as carrying orders, so an unreadable data set gives true. A caller that
    // must tell the two apart needs ordersOfLogin, as deleteLoginRow does.
    const bool carries = ordersOfLogin(session, id, found) != 0;
    if (carries && where != nullptr) {
        *where = found;
    }
    return carries;
}

// --- the list -----------------------------------------------------------------------------

LoginsList::LoginsList(core::Session& session) : m_session(session) {}

Table* LoginsList::table() {
    return loginsOnId(m_session);
}

void LoginsList::open() {
    Table* logins = table();
    // Dropped before the refresh so that no earlier highlight is carried over; a reopened list
    // starts on its first line.
    m_current = -1;
    if (logins != nullptr) {
        logins->goTop();
    }
    refreshLines();
    if (!m_lines.empty()) {
        m_current = 0;
    }
}

void LoginsList::refreshLines() {
    // The record number is read before the lines are cleared; 0 stands for no highlighted row.
    const int64_t wanted = m_current >= 0 && m_current < static_cast<int>(m_lines.size())
                               ? m_lines[m_current].recno
                               : 0;
    m_lines.clear();
    Table* logins = table();
    if (logins == nullptr) {
        m_current = -1;
        return;
    }
    // The scan runs to the end of the table, and callers such as add() still need the row they
    // were on.
    const Table::Position position = logins->position();
    for (logins->goTop(); !logins->eof(); logins->skip()) {
        m_lines.push_back({logins->recno(), platform::rtrim(logins->get("sales_id").display()),
                           DispPtr(m_session)});
    }
    // DispPtr is called once more after the restore, because each call in the loop overwrote the
    // `lgnptr` variable with another row's line.
    logins->restore(position);
    (void)DispPtr(m_session);
    m_current = m_lines.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].recno == wanted) {
            m_current = static_cast<int>(i);
        }
    }
}

void LoginsList::setCurrent(int index) {
    // An index outside the list is dropped without notice and the old highlight stays; choose()
    // relies on that to recognise a bad index.
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

// Moves the shared table to the highlighted record. Callers must stop on false, or they would act
// on whichever row the table happened to stand on.
bool LoginsList::standOnCurrent() {
    Table* logins = table();
    if (logins == nullptr || m_current < 0 || m_current >= static_cast<int>(m_lines.size())) {
        return false;
    }
    return logins->go(m_lines[m_current].recno);
}

void LoginsList::choose(int index) {
    setCurrent(index);
    // When setCurrent rejected the index, m_current still differs from it, and the old highlighted
    // login must not be opened in its place.
    if (m_current != index || !standOnCurrent()) {
        return;
    }
    // Users who are not supervisors may open their own login only. The session's ID is trimmed and
    // upper-cased to match the form in which IDs are stored.
    const bool own =
        m_lines[m_current].salesId == platform::upper(platform::alltrim(m_session.login.lastid));
    if (!m_session.login.g_is_supervisor && !own) {
        m_session.ui().timedNotice(std::string(kNoRightsText), kNoticeTime);
        return;
    }
    (void)loginae(m_session, "EDIT");
    // Also runs after a cancelled edit, which picks up what other workstations changed meanwhile.
    refreshLines();
}

void LoginsList::add() {
    if (!m_session.login.g_is_supervisor) {
        m_session.ui().timedNotice(std::string(kNoRightsText), kNoticeTime);
        return;
    }
    if (loginae(m_session, "ADD")) {
        // The new login becomes the highlighted line.
        if (Table* logins = table(); logins != nullptr && !logins->eof()) {
            const int64_t added = logins->recno();
            refreshLines();
            for (std::size_t i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].recno == added) {
                    m_current = static_cast<int>(i);
                }
            }
            return;
        }
    }
    refreshLines();
}

bool LoginsList::deleteLogin() {
    // The button is greyed for other users; the command itself refuses them too.
    if (!m_session.login.g_is_supervisor || !standOnCurrent()) {
        return false;
    }
    if (!deleteLoginRow(m_session, m_lines[m_current].recno)) {
        return false;
    }
    Table* logins = table();
    // deleteLoginRow leaves the table on the neighbour of the deleted row; 0 means there is no row
    // left to highlight.
    const int64_t standing = logins == nullptr || logins->eof() ? 0 : logins->recno();
    // Emptied first so that refreshLines does not look for the deleted record.
    m_lines.clear();
    m_current = -1;
    refreshLines();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].recno == standing) {
            m_current = static_cast<int>(i);
        }
    }
    return true;
}

// Deletes one login after four hurdles: it is not the user's own, the user agrees, no data set
// holds its orders, and the row is not locked. True is returned only when the row was deleted, and
// the table then stands on a neighbouring row.
bool deleteLoginRow(core::Session& session, int64_t recno) {
    Table* logins = loginsOnId(session);
    if (logins == nullptr || !logins->go(recno)) {
        return false;
    }
    const std::string id = platform::rtrim(logins->get("sales_id").display());
    // Without its own row the session could not go on: the main loop ends it.
    if (id == platform::upper(platform::alltrim(session.login.lastid))) {
        session.ui().message(std::string(kLoginInUseText));
        return false;
    }
    if (!session.ui().yesno(std::string(kDeleteQuestion))) {
        return false;
    }
    std::string where;
    // Every data set is searched: a login deleted while its orders sit in another data set
    // would leave those orders with an entering user nobody holds.
    if (const int carries = ordersOfLogin(session, id, where); carries != 0) {
        session.ui().message(carries > 0 ? std::string(kHasOrdersText)
                                         : std::string(kOrdersUnreadText) + where);
        return false;
    }
    // The row is sought again because the question and the search took time, in which the table
    // may have moved or the row may have gone.
    if (!logins->go(recno)) {
        return false;
    }
    // The successor is looked up while the row still exists. With AB, CD and EF, deleting CD
    // leaves the table on EF; deleting EF finds no successor and goes to the last row, CD.
    logins->skip();
    const int64_t next = logins->eof() ? 0 : logins->recno();
    (void)logins->go(recno);
    try {
        logins->deleteRecord();
    } catch (const platform::StoreError& error) {
        // Only a lock is an everyday event the user can wait out; other store errors go on to the
        // caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kDeleteInUseText));
        return false;
    }
    if (next != 0) {
        (void)logins->go(next);
    } else {
        logins->goBottom();
    }
    return true;
}

void LoginsList::showLoggedIn() {
    std::vector<LoggedInLine> lines;
    if (Table* logins = table(); logins != nullptr) {
        // The list's own row must survive this scan, since the window opened below only borrows
        // the table's data.
        const Table::Position position = logins->position();
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (!config::rowLogical(m_session, "logins", "loggedin")) {
                continue;
            }
            lines.push_back({platform::rtrim(logins->get("sales_id").display()),
                             platform::rtrim(logins->get("salesname").display()),
                             platform::rtrim(logins->get("logintime").display()),
                             platform::rtrim(logins->get("stationid").display()),
                             platform::rtrim(logins->get("dataset").display())});
        }
        logins->restore(position);
    }
    // The window gets copied texts, so it shows the state at this moment and does not follow later
    // logins.
    LoggedInList window(std::move(lines));
    m_session.screens().show(window);
}

void LoginsList::exitButton() {
    Table* logins = table();
    // Leaving by this button is refused while the table holds no login. fileExit() has no such
    // check, and logins() deals with that case after the window closes.
    if (logins == nullptr || logins->count() == 0) {
        m_session.ui().message(std::string(kAtLeastOneText));
        return;
    }
    close();
}

void LoginsList::fileExit() {
    close();
}

void LoginsList::resetLogins() {
    (void)resetlog(m_session);
    refreshLines();
}

void LoginsList::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void logins(core::Session& session) {
    LoginsList list(session);
    list.open();
    session.screens().show(list);
    // Looked up after the window has closed, since the user's own row may have disappeared while
    // the list was open. Without it the session cannot continue, so the program is closed.
    if (loginsOnId(session) != nullptr && core::userLoginRow(session) != nullptr) {
        return;
    }
    const std::string id = platform::upper(platform::alltrim(session.login.lastid));
    session.ui().message("Error!  Your login ID: " + id +
                         " was not found in logins table.  Exiting Dravik. ");
    core::closeapp(session);
}

// --- the editor ---------------------------------------------------------------------------

LoginEditor::LoginEditor(core::Session& session, LoginEditMode mode)
    : m_session(session), m_mode(mode), m_copies(*session.store().registry().find("logins")) {}

// Fills the copies, either from the row the table stands on or with the defaults of a new login.
// In edit mode the caller must have moved to the wanted row beforehand, as loginae checks.
void LoginEditor::open() {
    m_copies.clear();
    m_password = {};
    m_passwordChosen = false;
    m_saved = false;
    Table* logins = loginsOnId(m_session);
    if (m_mode == LoginEditMode::Edit && logins != nullptr && !logins->eof()) {
        m_copies = logins->record();
        // saveEdited compares this number with the row it finds, as the ID can be typed over in
        // the meantime.
        m_editRecno = logins->recno();
        // The stored pair is kept so that a save without a new password writes the same values
        // back.
        m_password = {platform::rtrim(logins->get("password").display()),
                      platform::rtrim(logins->get("password_hash").display())};
    } else {
        m_copies.set("active", Value(true));
        m_copies.set("privilege", Value(kHighestPrivilege));
        const std::string logs = core::localFolder(m_session, kDefaultLogDir);
        m_copies.set("logdir", Value(logs));
        std::error_code ignored;
        // A failure here does not stop the form; leaveLogdir() tests the folder when the user
        // leaves that field.
        std::filesystem::create_directories(logs, ignored);
        m_copies.set("dataset", Value(platform::alltrim(m_session.dataSet.datadir)));
    }
    m_focus = LoginEditorField::SalesId;
    // Bound forms read the memory variables, so these must match the copies from the start.
    exportCopies();
}

// Publishes every field except the secret ones under its own name. Names and values are paired by
// index, which holds because the copies were built on the same schema.
void LoginEditor::exportCopies() const {
    const auto& fields = m_copies.schema().fields();
    for (int i = 0; i < m_copies.size(); ++i) {
        const std::string& name = fields[static_cast<std::size_t>(i)].name;
        if (!isSecret(name)) {
            m_session.setMemvar(name, m_copies.at(i));
        }
    }
}

// Takes back only the fields named by the caller, so a form run as a module can change just those
// it is meant for. A variable that does not exist leaves the copy as it was.
void LoginEditor::importCopies(const std::vector<std::string_view>& fields) {
    for (std::string_view field : fields) {
        if (const Value* value = m_session.memvar(field); value != nullptr) {
            m_copies.set(field, *value);
        }
    }
}

std::string LoginEditor::salesId() const {
    return platform::rtrim(m_copies.get("sales_id").display());
}

std::string LoginEditor::salesname() const {
    return platform::rtrim(m_copies.get("salesname").display());
}

std::string LoginEditor::employeeno() const {
    // Number 0 means none was entered and shows as an empty field, the counterpart of
    // setEmployeeno storing 0 for empty text.
    const int64_t number = integerOf(m_copies.get("employeeno"));
    return number == 0 ? std::string() : std::to_string(number);
}

std::string LoginEditor::logdir() const {
    return platform::rtrim(m_copies.get("logdir").display());
}

bool LoginEditor::active() const {
    const Value& value = m_copies.get("active");
    return value.isLogical() && value.logical();
}

int LoginEditor::width(std::string_view field) const {
    const platform::FieldDef* def = m_copies.schema().field(field);
    return def == nullptr ? 0 : def->width;
}

// Reads the value in the editor, which may not be saved yet. The password rules thus follow a
// supervisor right granted a moment ago in the security settings.
bool LoginEditor::supervisorCopy() const {
    const Value& value = m_copies.get("supervisor");
    return value.isLogical() && value.logical();
}

void LoginEditor::setSalesId(std::string_view typed) {
    // Trimmed before it is cut, or leading blanks would use up the three places: " abcd" becomes
    // "ABC".
    m_copies.set("sales_id", Value(platform::cutToWidth(platform::upper(platform::alltrim(typed)),
                                                        kLoginIdWidth)));
    // The variable is set from the copy and not from the typed text, so both hold the same value.
    m_session.setMemvar("sales_id", m_copies.get("sales_id"));
}

void LoginEditor::setSalesname(std::string_view typed) {
    m_copies.set("salesname", Value(typed));
    m_session.setMemvar("salesname", m_copies.get("salesname"));
}

void LoginEditor::setEmployeeno(std::string_view typed) {
    std::string digits;
    for (char c : typed) {
        // Keeps the first four digits and drops everything else: "12-345" gives 1234. The limit
        // also keeps stoi within range.
        if (c >= '0' && c <= '9' && digits.size() < 4) {
            digits += c;
        }
    }
    m_copies.set("employeeno", Value(digits.empty() ? 0 : std::stoi(digits)));
    m_session.setMemvar("employeeno", m_copies.get("employeeno"));
}

void LoginEditor::setLogdir(std::string_view typed) {
    m_copies.set("logdir", Value(typed));
    m_session.setMemvar("logdir", m_copies.get("logdir"));
}

void LoginEditor::setActive(bool on) {
    m_copies.set("active", Value(on));
    m_session.setMemvar("active", m_copies.get("active"));
}

// Checks the log folder as the field is left. True means the focus may move on; false sends the
// user back to correct the entry.
bool LoginEditor::leaveLogdir() {
    std::string folder = platform::alltrim(logdir());
    // One closing slash is removed and the shorter text goes back into the copies, so "logs/" is
    // stored as "logs".
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
        setLogdir(folder);
    }
    std::error_code error;
    const std::string local = core::localFolder(m_session, folder);
    // The entry is translated to a local folder first, and one with no local counterpart is
    // treated like a missing directory. The error code keeps is_directory from throwing.
    if (!local.empty() && std::filesystem::is_directory(local, error)) {
        m_focus = LoginEditorField::None;
        return true;
    }
    m_session.ui().message(std::string(kInvalidDirText));
    if (!m_session.ui().yesno(std::string(kSetDefaultQuestion))) {
        m_focus = LoginEditorField::Logdir;
        return false;
    }
    // The default folder is created on demand and replaces the entry, so the user need not type
    // it.
    const std::string logs = core::localFolder(m_session, kDefaultLogDir);
    std::filesystem::create_directories(logs, error);
    setLogdir(logs);
    m_focus = LoginEditorField::None;
    return true;
}

void LoginEditor::setPassword() {
    std::optional<PasswordChoice> choice = pswdae(m_session, salesId(), supervisorCopy());
    // Leaving the password form without a choice gives no value, and the pair loaded by open()
    // stays in force.
    if (choice) {
        m_password = std::move(*choice);
        m_passwordChosen = true;
    }
}

void LoginEditor::preferences() {
    // The module sees only memory variables, so the unsaved copies go out before it runs and its
    // own fields are read back afterwards.
    exportCopies();
    (void)m_session.modules.run(m_session, "logins_preferences", {Value(false)});
    importCopies(kPreferenceFields);
}

void LoginEditor::securitySettings() {
    if (!securityEnabled()) {
        return;
    }
    exportCopies();
    (void)m_session.modules.run(m_session, "logins_security_settings");
    // Rights are taken into the copies only; they reach the table when the user saves.
    importCopies(kRightsFields);
}

// Gives the two password columns as they are to be stored. The `password` entry must stay first,
// because save() looks at front() to find out whether a password exists.
std::vector<std::pair<std::string, Value>> LoginEditor::passwordFields() const {
    // Only what the password form made is stored: a marker, or a hash beside a blank field.
    if (m_password.password.empty() && m_password.passwordHash.empty()) {
        return {{"password", Value(core::Scramble(core::kNoPasswordMarker))},
                {"password_hash", Value(std::string())}};
    }
    return {{"password", Value(m_password.password)},
            {"password_hash", Value(m_password.passwordHash)}};
}

// Checks the copies, then writes them. A failed check leaves the form open with the user's entries
// intact; only a completed write closes it. The STS check is the exception: it switches the login
// to inactive and goes on saving.
bool LoginEditor::save() {
    const std::string id = platform::alltrim(salesId());
    if (id.empty()) {
        m_session.ui().message(std::string(kBlankIdText));
        m_focus = LoginEditorField::SalesId;
        return false;
    }
    // The rights form takes any two-digit value; only the levels the system defines are
    // stored, or CheckPrivLevel and the main screen would compare against levels that mean
    // nothing (0 shuts a login out of everything, 99 passes every check).
    const int64_t privilege = integerOf(m_copies.get("privilege"));
    // Asked only of supervisors, as other users' edits do not write the rights at all and they
    // could not correct the value.
    if (m_session.login.g_is_supervisor &&
        (privilege < kLowestPrivilege || privilege > kHighestPrivilege)) {
        m_session.ui().message(std::string(kPrivilegeRangeText));
        return false;
    }
    const std::vector<std::pair<std::string, Value>> password = passwordFields();
    // A supervisor's login may not be stored with the no-password marker, whether the right is new
    // or was there before.
    if (supervisorCopy() &&
        password.front().second == Value(core::Scramble(core::kNoPasswordMarker))) {
        m_session.ui().message(std::string(kSupervisorPasswordText));
        return false;
    }
    if (integerOf(m_copies.get("employeeno")) == 0 && active() &&
        config::rowLogical(m_session, "datacfg", "stsclient")) {
        m_session.ui().message(std::string(kStsText));
        setActive(false);
    }
    Table* logins = loginsOnId(m_session);
    if (logins == nullptr) {
        return false;
    }
    // Both save paths seek in the shared table. After a failure the row is put back; after a
    // success the table stays on the saved row, which the list's add() depends on.
    const Table::Position position = logins->position();
    // Starts as false and is set only when the write returns, so a lock that cuts the write short
    // counts as not saved.
    bool done = false;
    (void)core::writeOrSayBusy(m_session, kRowInUseText, [&] {
        done = m_mode == LoginEditMode::Add ? saveNew(*logins) : saveEdited(*logins, id);
    });
    if (!done) {
        logins->restore(position);
        return false;
    }
    m_saved = true;
    close();
    return true;
}

bool LoginEditor::saveNew(Table& logins) {
    const std::string id = platform::alltrim(salesId());
    // An ID must stay unique because every lookup goes by it. The test is made at save time, so it
    // also finds a login added while the form was open.
    if (core::seekLoginId(logins, id)) {
        m_session.ui().message(std::string(kIdInUseText));
        m_focus = LoginEditorField::SalesId;
        return false;
    }
    // A new row takes the whole set of copies, defaults included, and not just the fields on the
    // form. The password pair is laid over it, since that is held outside the copies.
    platform::Record row = m_copies;
    row.set("sales_id", Value(id));
    for (const auto& [field, value] : passwordFields()) {
        row.set(field, value);
    }
    (void)logins.append(row);
    return true;
}

bool LoginEditor::saveEdited(Table& logins, const std::string& id) {
    // The row is found by the ID in the form, so typing an ID nobody has ends here: an edit cannot
    // rename a login.
    if (!core::seekLoginId(logins, id)) {
        m_session.ui().message(" Error!  Login ID: " + id +
                               " was not found in LOGINS table.  Login was not saved. ");
        return false;
    }
    // An ID typed over with another login's ID would otherwise overwrite that login.
    if (logins.recno() != m_editRecno) {
        m_session.ui().message(std::string(kIdInUseText));
        m_focus = LoginEditorField::SalesId;
        return false;
    }
    std::vector<std::pair<std::string, Value>> fields;
    // Only named fields are written. Others, such as `loggedin`, may have been changed by another
    // workstation since the form opened and keep what the table holds.
    std::vector<std::string_view> written = kEditorFields;
    written.insert(written.end(), kPreferenceFields.begin(), kPreferenceFields.end());
    // Users who are not supervisors cannot open the security settings: their rights stay
    // what the row holds, whatever the memory variables say.
    if (m_session.login.g_is_supervisor) {
        written.insert(written.end(), kRightsFields.begin(), kRightsFields.end());
    }
    for (std::string_view field : written) {
        fields.emplace_back(std::string(field), m_copies.get(field));
    }
    for (auto& field : passwordFields()) {
        fields.push_back(std::move(field));
    }
    // All values go in one call, so a lock is met once for the entire row.
    logins.replace(fields);
    return true;
}

void LoginEditor::cancel() {
    // Answering no keeps the form open with its entries. On yes it closes with m_saved still
    // false, so loginae reports that nothing was stored.
    if (m_session.ui().yesno(std::string(kCancelQuestion))) {
        close();
    }
}

void LoginEditor::exitForm() {
    // Leaves without the question cancel() asks, and notes the exit in the session's search state.
    m_session.part<shell::SearchLoopState>().sch_but = 5;
    close();
}

void LoginEditor::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// Opens the editor for the table's current row, or for a new one. Any mode other than "ADD", in
// whatever letter case, means edit. The result is true only when a login was stored.
bool loginae(core::Session& session, std::string_view aemode) {
    const LoginEditMode mode = platform::upper(platform::alltrim(aemode)) == "ADD"
                                   ? LoginEditMode::Add
                                   : LoginEditMode::Edit;
    Table* logins = loginsOnId(session);
    if (logins == nullptr) {
        return false;
    }
    // The list tests the rights too, but a caller that does not come through it meets them here.
    // Adding is never open to a user who is not a supervisor.
    if (!session.login.g_is_supervisor) {
        // eof() is tested before the ID is read, as there is no row to compare past the end.
        const bool own = mode == LoginEditMode::Edit && !logins->eof() &&
                         platform::rtrim(logins->get("sales_id").display()) ==
                             platform::upper(platform::alltrim(session.login.lastid));
        if (!own) {
            session.ui().timedNotice(std::string(kNoRightsText), kNoticeTime);
            return false;
        }
    }
    // Reached by supervisors when the table stands on no row, for example when it is empty. The
    // editor would otherwise open with the defaults of a new login.
    if (mode == LoginEditMode::Edit && logins->eof()) {
        return false;
    }
    LoginEditor editor(session, mode);
    editor.open();
    session.screens().show(editor);
    // Read after show() has returned, when the form has ended and the flag is final.
    return editor.saved();
}

}  // namespace quorvane::shell
