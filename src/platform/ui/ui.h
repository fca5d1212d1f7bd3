#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/date.h"

namespace quorvane::platform {

/// The message boxes of the system: the standard "Info" box with OK, the blue look for
/// completion notices, a larger text area, a scrolling text area, and the fixed notice
/// that a function is not available.
enum class MessageKind { Message, MessBlue, MessBig, MessBgBl, Unavail };

/// The exact text of the "not available" notice.
inline constexpr const char* kUnavailableText = "This function is currently unavailable.";

enum class BoxIcon { None, Information, Question, Exclamation, Stop };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class BoxAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

/// The answers a set of buttons offers, in the order the buttons stand.
inline std::vector<BoxAnswer> boxAnswers(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return {BoxAnswer::Ok};
        case BoxButtons::OkCancel:
            return {BoxAnswer::Ok, BoxAnswer::Cancel};
        case BoxButtons::YesNo:
            return {BoxAnswer::Yes, BoxAnswer::No};
        case BoxButtons::YesNoCancel:
            return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
        case BoxButtons::RetryCancel:
            return {BoxAnswer::Retry, BoxAnswer::Cancel};
        case BoxButtons::AbortRetryIgnore:
            return {BoxAnswer::Abort, BoxAnswer::Retry, BoxAnswer::Ignore};
    }
    return {BoxAnswer::Ok};
}

/// The caption of a box button ("OK", "Cancel", "Yes", ...).
inline const char* boxAnswerText(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok:
            return "OK";
        case BoxAnswer::Cancel:
            return "Cancel";
        case BoxAnswer::Yes:
            return "Yes";
        case BoxAnswer::No:
            return "No";
        case BoxAnswer::Retry:
            return "Retry";
        case BoxAnswer::Abort:
            return "Abort";
        case BoxAnswer::Ignore:
            return "Ignore";
    }
    return "OK";
}

/// A platform message box: title, icon, buttons and the button that holds the focus.
struct SystemBox {
    std::string text;
    std::string title;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer defaultButton = BoxAnswer::Ok;
};

/// What the file-error and change-folder boxes show.
struct OpenErrorDetails {
    std::string name;  // the table (empty in the change-folder box)
    std::string folder;
    std::string mode;  // mode clause
    int errorNumber = 0;
    std::string errorMessage;
    std::string failingLine;
    std::string program;    // caller's program name
    int line = 0;           // caller's line number
    std::string procedure;  // executing procedure and program
};

/// How a file-error or change-folder box was closed. Print keeps the box open, so it is
/// not an answer: the box runs the print action it was given and waits again.
enum class ErrorBoxChoice { Retry, ExitProgram, Suspend, Escape };

/// The caption of an error-box choice ("Retry", "Exit Program", ...).
inline const char* errorBoxChoiceText(ErrorBoxChoice choice) {
    switch (choice) {
        case ErrorBoxChoice::Retry:
            return "Retry";
        case ErrorBoxChoice::ExitProgram:
            return "Exit Program";
        case ErrorBoxChoice::Suspend:
            return "Suspend";
        case ErrorBoxChoice::Escape:
            return "Escape";
    }
    return "Exit Program";
}

struct FileFilter {
    std::string description;  // "Text files"
    std::string pattern;      // "*.txt"
};

/// Progress of a long run. Destroying it closes the dialog.
class Progress {
public:
    virtual ~Progress() = default;
    /// Sets the position (0..maximum) and an optional line of text; false once the user
    /// has asked to cancel.
    virtual bool update(long long position, const std::string& text = {}) = 0;
    virtual bool cancelled() const = 0;
};

/// Everything the logic asks of a person, held by the session. The Qt implementation shows
/// modal dialogs; the scripted one answers tests; the console one serves batch runs.
class Ui {
public:
    virtual ~Ui() = default;

    /// Shows a message box of the kind and waits until it is closed.
    virtual void message(MessageKind kind, const std::string& text) = 0;
    void message(const std::string& text) { message(MessageKind::Message, text); }
    void messblue(const std::string& text) { message(MessageKind::MessBlue, text); }
    void messbig(const std::string& text) { message(MessageKind::MessBig, text); }
    void messbgbl(const std::string& text) { message(MessageKind::MessBgBl, text); }
    void unavail() { message(MessageKind::Unavail, kUnavailableText); }

    /// A question with Yes and No; true for Yes. `defaultYes` says which button holds the
    /// focus (and what Enter answers).
    virtual bool yesno(const std::string& text, bool defaultYes = true) = 0;

    /// A notice that closes by itself after `duration` or at the first key.
    virtual void timedNotice(const std::string& text, std::chrono::milliseconds duration) = 0;
    /// A wait text that stays until clearWait() or the next showWait().
    virtual void showWait(const std::string& text) = 0;
    virtual void clearWait() = 0;
    /// Shows under the wait text how far the work behind it has come, `done` of `total`
    /// steps, as a bar. Nothing without a wait text; the scripted and console forms show
    /// no bar.
    virtual void waitProgress(long long done, long long total) {
        (void)done;
        (void)total;
    }

    virtual BoxAnswer systemBox(const SystemBox& box) = 0;

    /// The file-error box ("Error opening file."): `print` runs for its Print button.
    virtual ErrorBoxChoice fileErrorBox(const OpenErrorDetails& details,
                                        const std::function<void()>& print, bool supportLogin) = 0;
    /// The change-folder box.
    virtual ErrorBoxChoice changeFolderBox(const OpenErrorDetails& details,
                                           const std::function<void()>& print) = 0;

    /// File pickers; nullopt when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                                const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title,
                                                const std::string& suggested,
                                                const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& start) = 0;
    virtual std::optional<Date> chooseDate(const std::string& title, Date start) = 0;

    /// Progress of a long run with `maximum` steps (0 for unknown).
    virtual std::unique_ptr<Progress> progress(const std::string& title, long long maximum,
                                               bool cancellable) = 0;
};

/// A wait text for the time of a scope: shown when the notice is made and cleared when it
/// goes, whichever way the scope is left (an exception too). Made without a text, it only
/// clears what is shown meanwhile.
class WaitNotice {
public:
    explicit WaitNotice(Ui& ui) : m_ui(ui) {}
    WaitNotice(Ui& ui, const std::string& text) : m_ui(ui) { m_ui.showWait(text); }
    ~WaitNotice() { m_ui.clearWait(); }
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    /// Shows another text in place of the one shown.
    void show(const std::string& text) { m_ui.showWait(text); }
    /// Clears the text before the scope ends (ahead of a message box, say).
    void clear() { m_ui.clearWait(); }
    /// Shows how far the work has come: `done` of `total` steps.
    void progress(long long done, long long total) { m_ui.waitProgress(done, total); }

private:
    Ui& m_ui;
};

}  // namespace quorvane::platform
