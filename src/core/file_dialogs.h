#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::core {

// --- texts ----------------------------------------------------------------------------------

inline constexpr const char* kNamefileQuestion = "Export this report to Excel?";
inline constexpr const char* kNmfilselTitle = "Selcet Filename";
inline constexpr const char* kNmfilselHeading = "Export data to:";
inline constexpr const char* kNmfilselNameCaption = "Name:";
inline constexpr const char* kNmfilselDirectoryCaption = "Directory:";
inline constexpr const char* kNameTooLongText =
    "You have entered a filename longer than eight characters. Please try another.";
/// Refusal of an empty name.
inline constexpr const char* kNameEmptyText = "Please enter a filename.";
/// Refusal of a name that would lead out of the export directory.
inline constexpr const char* kNameWithFolderText =
    "A filename cannot contain a directory. Please try another.";
inline constexpr const char* kSelectExportDirectory = "Select export directory";
/// The start value of `filename`.
inline constexpr const char* kDefaultFilename = "DEMAND";

// --- file names -----------------------------------------------------------------------------

/// The extension of a name: the text from its last "." on, at most four characters; empty
/// when the name has no ".".
[[nodiscard]] std::string fileExtension(std::string_view name);
/// The file a name stands for: the name with ".XLS" when it has no extension, else the name.
[[nodiscard]] std::string lookedForFile(std::string_view name);
/// True when a name is one plain file name: not empty, no folder separator or drive colon,
/// not "." or "..", no control characters.
[[nodiscard]] bool isPlainFileName(std::string_view name);
/// The file of this machine that `filename` and `dirlocation` name (the folder mapped with
/// localFolder); empty when `filename` is not a plain file name or `dirlocation` is empty.
[[nodiscard]] std::string exportFilePath(Session& session);

// --- the forms ------------------------------------------------------------------------------

/// The question form "namefile": Yes runs nmfilsel and then closes; No closes. `savebtn`
/// holds the choice (1 Yes, 2 No).
class NamefileForm : public platform::ScreenModel {
public:
    /// Sets `question` to the form's own wording, as every showing does.
    explicit NamefileForm(Session& session);
    static constexpr std::string_view kFormName = "namefile";
    std::string_view formName() const override { return kFormName; }

    /// The question the form shows.
    std::string question() const;
    /// "Yes" (Y): `savebtn` 1, nmfilsel, then the form closes.
    void yes();
    /// "No" (N): `savebtn` 2 and the form closes.
    void no();
    /// True once Yes or No was chosen.
    bool answered() const { return m_answered; }

private:
    Session& m_session;
    bool m_answered = false;
};

/// The fields of nmfilsel.
enum class NmfilselField { Name, Directory };

/// The file-name form "nmfilsel" over `filename`, `dirlocation` and `replacefile`. The
/// variables take a field's text only once leaving the field accepts it, so they always
/// name a checked file: `replacefile` is true when that file does not exist in that
/// folder or the user agreed to overwrite it there.
class NmfilselForm : public platform::ScreenModel {
public:
    /// The fields start from the variables (their start values when they are not set).
    explicit NmfilselForm(Session& session);
    static constexpr std::string_view kFormName = "nmfilsel";
    std::string_view formName() const override { return kFormName; }

    /// The texts of the fields, trimmed; the name in capitals as typed into it.
    const std::string& name() const { return m_name; }
    const std::string& directory() const { return m_directory; }
    /// The directory as the field shows it: in capitals (the folder itself keeps its case,
    /// which this file system tells apart).
    std::string directoryShown() const;
    /// Typing into a field.
    void setName(std::string_view text);
    void setDirectory(std::string_view text);

    /// Leaving "Name:"; false when the focus returns to the name (a refused name, or No to
    /// the overwrite question). Shows the messages and asks the question.
    [[nodiscard]] bool leaveName();
    /// Leaving "Directory:": makes the folder current; false when the folder does not exist
    /// (message, folder picker, the chosen folder in the field) and the focus returns.
    [[nodiscard]] bool leaveDirectory();
    /// The field the last refusal sent the focus to.
    NmfilselField focus() const { return m_focus; }

    /// The "Select" button stays disabled.
    bool selectEnabled() const { return false; }
    /// "OK": runs the checks of fields not accepted since they were typed into, and closes
    /// the form when they pass.
    void ok();

private:
    /// The folder of this machine that `dirlocation` names.
    std::string exportFolder() const;
    /// True when `file` is in `folder`, names compared as the system compares them (in any
    /// case).
    bool fileExists(const std::string& folder, const std::string& file) const;
    /// True when the user agreed to overwrite exactly this file.
    bool agreedFor(const std::string& path) const;
    /// Sets `replacefile` for the file the variables name now.
    void settleReplacefile();

    Session& m_session;
    std::string m_name;
    std::string m_directory;
    bool m_nameAccepted = false;
    bool m_directoryAccepted = false;
    NmfilselField m_focus = NmfilselField::Name;
    std::string m_lastAsked;  // the file last asked about, with its folder
    bool m_lastAgreed = false;
};

// --- procedures -----------------------------------------------------------------------------

/// Asks whether a report is to be exported to a spreadsheet file and, on Yes, lets the user
/// name it. `filename`, `dirlocation` and `replacefile` take their start values first and
/// hold the answers after. True when the user chose Yes.
[[nodiscard]] bool FileYesno(Session& session, bool unused, std::string_view question);
/// Shows namefile; a form closed without Yes or No counts as No.
void namefile(Session& session);
/// Shows nmfilsel.
void nmfilsel(Session& session);

}  // namespace quorvane::core
