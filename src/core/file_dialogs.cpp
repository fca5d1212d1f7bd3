/*
 * Asks whether a report goes to a spreadsheet file and settles which file that is, using the
 * session's named values as the state shared between the steps. FileYesno sets the start values
 * and shows the question form; Yes there opens the name form, whose checks write `filename`,
 * `dirlocation` and `replacefile`. exportFilePath turns the first two into a path on this machine.
 * The checks and that path both go through localFolder and lookedForFile, so the file asked about
 * is the file named for writing.
 */
#include "core/file_dialogs.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/folders.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::core {

namespace {

namespace fs = std::filesystem;

// The fallback serves for a value that is unset or not text; an empty text is returned as it is.
std::string textMemvar(const Session& session, std::string_view name, std::string_view fallback) {
    const platform::Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string(fallback);
}

std::string startDirlocation(const Session& session) {
    return withTrailingSeparator(session.dataSet.tempdir);
}

/// Characters, not bytes: the length rule counts what the user typed.
size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (char ch : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "É" (0xC3 0x89)
        // counts once.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string joinPath(const std::string& folder, const std::string& file) {
    return (fs::path(folder) / file).string();
}

}  // namespace

// --- file names -----------------------------------------------------------------------------

std::string fileExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    // The dot is one of the four: "A.XLSX" gives ".XLS". A name ending in a dot gives ".", which
    // is not empty, so lookedForFile appends nothing to it.
    return std::string(name.substr(dot, 4));
}

std::string lookedForFile(std::string_view name) {
    return fileExtension(name).empty() ? std::string(name) + ".XLS" : std::string(name);
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char ch : name) {
        // A colon would let "c:name" or "c:\..." stand for another drive's folder.
        if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20) {
            return false;
        }
    }
    return true;
}

std::string exportFilePath(Session& session) {
    const std::string name = platform::alltrim(textMemvar(session, "filename", ""));
    const std::string folder =
        localFolder(session, textMemvar(session, "dirlocation", startDirlocation(session)));
    // With an empty folder, joinPath would return the bare file name, which resolves against the
    // process's current folder.
    if (!isPlainFileName(name) || folder.empty()) {
        return {};
    }
    return joinPath(folder, lookedForFile(name));
}

// --- namefile -------------------------------------------------------------------------------

NamefileForm::NamefileForm(Session& session) : m_session(session) {
    // Replaces whatever a caller stored in `question` before the form was built.
    m_session.setMemvar("question", platform::Value(kNamefileQuestion));
}

std::string NamefileForm::question() const {
    return textMemvar(m_session, "question", kNamefileQuestion);
}

void NamefileForm::yes() {
    guarded([this] {
        m_answered = true;
        m_session.setMemvar("savebtn", platform::Value(1));
        // Nothing in the name form changes `savebtn`, so it stays 1 however that form is closed;
        // `replacefile` tells whether the file may be written.
        nmfilsel(m_session);
        close();
    });
}

void NamefileForm::no() {
    m_answered = true;
    m_session.setMemvar("savebtn", platform::Value(2));
    close();
}

// --- nmfilsel -------------------------------------------------------------------------------

NmfilselForm::NmfilselForm(Session& session)
    : m_session(session),
      m_name(platform::upper(platform::alltrim(textMemvar(session, "filename", kDefaultFilename)))),
      m_directory(
          platform::alltrim(textMemvar(session, "dirlocation", startDirlocation(session)))) {
    // A form closed before any field was left must not leave an existing file writable.
    settleReplacefile();
}

std::string NmfilselForm::directoryShown() const {
    return platform::upper(m_directory);
}

void NmfilselForm::setName(std::string_view text) {
    m_name = platform::upper(platform::alltrim(text));
    // ok() must check the new text again; until leaveName takes it, `filename` keeps its former
    // value.
    m_nameAccepted = false;
}

void NmfilselForm::setDirectory(std::string_view text) {
    m_directory = platform::alltrim(text);
    m_directoryAccepted = false;
}

std::string NmfilselForm::exportFolder() const {
    return localFolder(m_session,
                       textMemvar(m_session, "dirlocation", startDirlocation(m_session)));
}

bool NmfilselForm::fileExists(const std::string& folder, const std::string& file) const {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return false;
    }
    // Comparing each entry in capitals finds "demand.xls" for "DEMAND.XLS", which a direct lookup
    // would miss on a file system that tells case apart.
    const std::string wanted = platform::upper(file);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (platform::upper(it->path().filename().string()) == wanted) {
            return true;
        }
    }
    return false;
}

// Only the latest answer is kept: after agreeing to one file and then checking another, going back
// to the first asks again.
bool NmfilselForm::agreedFor(const std::string& path) const {
    return m_lastAgreed && path == m_lastAsked;
}

bool NmfilselForm::leaveName() {
    if (m_name.empty()) {
        m_session.ui().message(kNameEmptyText);
        m_focus = NmfilselField::Name;
        return false;
    }
    if (!isPlainFileName(m_name)) {
        m_session.ui().message(kNameWithFolderText);
        m_focus = NmfilselField::Name;
        return false;
    }
    // The limit applies only to names without an extension: "DEMAND2024" has ten characters and is
    // refused, "DEMAND2024.XLS" passes.
    if (fileExtension(m_name).empty() && characterCount(m_name) > 8) {
        m_session.ui().message(kNameTooLongText);
        m_focus = NmfilselField::Name;
        return false;
    }
    const std::string file = lookedForFile(m_name);
    // The file is looked for where it will be written, the folder `dirlocation` names, and
    // an answer holds for that file in that folder only.
    const std::string path = joinPath(exportFolder(), file);
    // Checking a different file drops the earlier agreement even if that file does not exist and
    // no question follows.
    if (path != m_lastAsked) {
        m_lastAgreed = false;
    }
    // Stored before the question, so after a No `filename` holds the refused name and
    // `replacefile` is false.
    m_session.setMemvar("filename", platform::Value(m_name));
    if (!agreedFor(path)) {
        if (fileExists(exportFolder(), file)) {
            const std::string dirlocation = textMemvar(m_session, "dirlocation", "");
            const bool overwrite =
                m_session.ui().yesno("The file name, " + dirlocation + file +
                                     ", already exists.  Do you wish to overwrite it?");
            m_lastAsked = path;
            m_lastAgreed = overwrite;
            m_session.setMemvar("replacefile", platform::Value(overwrite));
            if (!overwrite) {
                m_nameAccepted = false;
                m_focus = NmfilselField::Name;
                return false;
            }
        } else {
            m_session.setMemvar("replacefile", platform::Value(true));
        }
    } else {
        m_session.setMemvar("replacefile", platform::Value(true));
    }
    m_nameAccepted = true;
    return true;
}

bool NmfilselForm::leaveDirectory() {
    m_directory = withTrailingSeparator(m_directory);
    const std::string local = localFolder(m_session, m_directory);
    std::error_code ec;
    if (local.empty() || !fs::is_directory(local, ec)) {
        m_session.ui().message("The directory " + m_directory +
                               " does not exist.  Please select from the ones available");
        // A cancelled picker keeps what was typed: an empty field would name the root folder.
        if (std::optional<std::string> chosen = m_session.ui().chooseFolder(
                kSelectExportDirectory, local.empty() ? m_directory : local)) {
            // The chosen folder only fills the field; this call still returns false, and the next
            // leaveDirectory checks it.
            m_directory = platform::alltrim(*chosen);
        }
        m_directoryAccepted = false;
        m_focus = NmfilselField::Directory;
        return false;
    }
    // The current folder takes the mapped path, while `dirlocation` keeps the form the user
    // entered, with its trailing separator.
    m_session.setCurrentFolder(local);
    m_session.setMemvar("dirlocation", platform::Value(m_directory));
    m_directoryAccepted = true;
    // The accepted name now stands for a file in another folder: an existing one there must
    // be agreed to again before `replacefile` allows writing it.
    settleReplacefile();
    return true;
}

// Works without asking the user. If DEMAND.XLS was agreed to in one folder and the new folder also
// holds one, the paths differ, `replacefile` becomes false and the name loses its acceptance, so
// ok() goes through leaveName and asks.
void NmfilselForm::settleReplacefile() {
    const std::string name = platform::alltrim(textMemvar(m_session, "filename", ""));
    bool writable = false;
    if (isPlainFileName(name)) {
        const std::string folder = exportFolder();
        const std::string file = lookedForFile(name);
        writable = !fileExists(folder, file) || agreedFor(joinPath(folder, file));
    }
    m_session.setMemvar("replacefile", platform::Value(writable));
    if (!writable) {
        m_nameAccepted = false;
    }
}

void NmfilselForm::ok() {
    // The directory comes first because leaveName looks for the file in `dirlocation`, and because
    // leaveDirectory can withdraw the name's acceptance, which the next test must see.
    if (!m_directoryAccepted && !leaveDirectory()) {
        return;
    }
    if (!m_nameAccepted && !leaveName()) {
        return;
    }
    close();
}

// --- procedures -----------------------------------------------------------------------------

bool FileYesno(Session& session, bool unused, std::string_view question) {
    (void)unused;
    session.setMemvar("question", platform::Value(question));
    session.setMemvar("savebtn", platform::Value(1));
    // Resetting these values keeps a name, folder or overwrite answer from an earlier export out
    // of this one.
    session.setMemvar("filename", platform::Value(kDefaultFilename));
    session.setMemvar("dirlocation", platform::Value(startDirlocation(session)));
    session.setMemvar("replacefile", platform::Value(true));
    namefile(session);
    const platform::Value* savebtn = session.memvar("savebtn");
    // The type is tested before the number is read; a missing or non-integer `savebtn` counts as
    // No.
    return savebtn != nullptr && savebtn->isInteger() && savebtn->integer() == 1;
}

void namefile(Session& session) {
    NamefileForm form(session);
    // The answer is read after show returns, so the form must outlive that call.
    session.screens().show(form);
    // Closing the form otherwise is no choice of Yes: nothing is to be exported then.
    if (!form.answered()) {
        session.setMemvar("savebtn", platform::Value(2));
    }
}

void nmfilsel(Session& session) {
    NmfilselForm form(session);
    session.screens().show(form);
}

}  // namespace quorvane::core
