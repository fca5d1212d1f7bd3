#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"

namespace quorvane::platform {

/// A question the script did not expect, or whose text lacks the expected part.
class ScriptedUiError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// What kind of text the scripted Ui was shown.
enum class ShownKind {
    Message,
    MessBlue,
    MessBig,
    MessBgBl,
    Unavail,
    TimedNotice,
    Wait,
    YesNo,
    SystemBox,
    FileErrorBox,
    ChangeFolderBox,
    OpenFile,
    SaveFile,
    ChooseFolder,
    ChooseDate,
    Progress,      // the title of a progress dialog
    ProgressText,  // a line of text a progress update showed (repeats left out)
};

const char* shownKindName(ShownKind kind);
std::ostream& operator<<(std::ostream& os, ShownKind kind);

/// One text the scripted Ui was shown, in the order shown.
struct ShownEntry {
    ShownKind kind = ShownKind::Message;
    std::string text;

    friend bool operator==(const ShownEntry&, const ShownEntry&) = default;
};

std::ostream& operator<<(std::ostream& os, const ShownEntry& entry);

/// The details a file-error or change-folder box was given.
struct ErrorBoxShown {
    ShownKind kind = ShownKind::FileErrorBox;  // FileErrorBox or ChangeFolderBox
    OpenErrorDetails details;
    bool supportLogin = false;  // file-error box only
};

/// The Ui of tests: answers questions from a script the test queues in order, records
/// every text shown, and throws ScriptedUiError on a question the script does not expect
/// next. Messages, notices and wait texts are recorded and never need expecting.
class ScriptedUi : public Ui {
public:
    // --- the script ---------------------------------------------------------------------
    /// The next question is a yes/no question containing `textContains`.
    void expectYesNo(std::string textContains, bool answer);
    /// The next question is a system box containing `textContains`; the answer must be one
    /// of its buttons.
    void expectSystemBox(std::string textContains, BoxAnswer answer);
    /// The next question is the file-error box; `pressPrintFirst` presses Print once
    /// (running the print action) before the box is closed with `choice`.
    void expectFileErrorBox(ErrorBoxChoice choice, bool pressPrintFirst = false);
    void expectChangeFolderBox(ErrorBoxChoice choice, bool pressPrintFirst = false);
    /// Pickers: `answer` nullopt cancels; `titleContains` checks the picker's title.
    void expectOpenFile(std::optional<std::string> answer, std::string titleContains = {});
    void expectSaveFile(std::optional<std::string> answer, std::string titleContains = {});
    void expectChooseFolder(std::optional<std::string> answer, std::string titleContains = {});
    void expectChooseDate(std::optional<Date> answer, std::string titleContains = {});
    /// The next progress dialog is cancelled by the user at its n-th update: that update
    /// and every later one return false (n = 0: cancelled before the first). Throws
    /// ScriptedUiError if that progress is not cancellable.
    void cancelProgressAfter(long long updates);

    /// What the script still expects, one description per item; empty when all was asked.
    std::vector<std::string> remainingExpectations() const;
    /// Every mismatch found so far, also when the code under test caught the exception.
    const std::vector<std::string>& failures() const { return m_failures; }

    // --- what was shown -----------------------------------------------------------------
    /// Called with each message as it is shown (while the code under test waits on it).
    std::function<void(const std::string& text)> onMessage;
    const std::vector<ShownEntry>& shown() const { return m_shown; }
    /// The texts of the messages of one kind, in order.
    std::vector<std::string> messages(MessageKind kind) const;
    /// The text of the last message of any kind; empty when none was shown.
    std::string lastMessage() const;
    const std::vector<ErrorBoxShown>& errorBoxes() const { return m_errorBoxes; }
    /// The wait text showing now, if any.
    const std::optional<std::string>& currentWait() const { return m_wait; }
    /// How long each timed notice was to stay, in the order shown.
    const std::vector<std::chrono::milliseconds>& noticeTimes() const { return m_noticeTimes; }
    /// The last progress a wait text showed, `done` and `total`; nullopt when none.
    const std::optional<std::pair<long long, long long>>& lastWaitProgress() const {
        return m_waitProgress;
    }
    /// Forgets what was shown (not the script).
    void clear();

    // --- Ui -----------------------------------------------------------------------------
    void message(MessageKind kind, const std::string& text) override;
    using Ui::message;
    bool yesno(const std::string& text, bool defaultYes = true) override;
    void timedNotice(const std::string& text, std::chrono::milliseconds duration) override;
    void showWait(const std::string& text) override;
    void clearWait() override;
    void waitProgress(long long done, long long total) override;
    BoxAnswer systemBox(const SystemBox& box) override;
    ErrorBoxChoice fileErrorBox(const OpenErrorDetails& details, const std::function<void()>& print,
                                bool supportLogin) override;
    ErrorBoxChoice changeFolderBox(const OpenErrorDetails& details,
                                   const std::function<void()>& print) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::vector<FileFilter>& filters) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& suggested,
                                        const std::vector<FileFilter>& filters) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& start) override;
    std::optional<Date> chooseDate(const std::string& title, Date start) override;
    std::unique_ptr<Progress> progress(const std::string& title, long long maximum,
                                       bool cancellable) override;

private:
    struct Expectation {
        ShownKind kind = ShownKind::YesNo;
        std::string textContains;
        bool yes = false;
        BoxAnswer boxAnswer = BoxAnswer::Ok;
        ErrorBoxChoice choice = ErrorBoxChoice::Retry;
        bool pressPrintFirst = false;
        std::optional<std::string> path;
        std::optional<Date> date;
    };

    static std::string describe(const Expectation& e);
    /// Takes the next expectation for a question of `kind` showing `text`, or throws.
    Expectation next(ShownKind kind, const std::string& text);
    [[noreturn]] void fail(const std::string& why);
    void record(ShownKind kind, const std::string& text);
    ErrorBoxChoice errorBox(ShownKind kind, const OpenErrorDetails& details,
                            const std::function<void()>& print, bool supportLogin);

    std::deque<Expectation> m_script;
    std::optional<long long> m_cancelAfter;
    std::vector<ShownEntry> m_shown;
    std::vector<ErrorBoxShown> m_errorBoxes;
    std::optional<std::string> m_wait;
    std::vector<std::chrono::milliseconds> m_noticeTimes;
    std::optional<std::pair<long long, long long>> m_waitProgress;
    std::vector<std::string> m_failures;
};

}  // namespace quorvane::platform
