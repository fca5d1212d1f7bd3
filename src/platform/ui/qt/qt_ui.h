#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "platform/ui/ui.h"

class QWidget;

namespace quorvane::platform {

/// A message text as the boxes show it: carriage returns (and CR LF or LF) break lines, so
/// two of them leave a blank line; `trim` removes the leading and trailing blanks first.
QString boxText(const std::string& text, bool trim);

/// The message box of a kind ("Info", or "Sorry!" for the unavailable notice): a read-only
/// centred text (a scrolling area for MessBgBl) and OK (`cmdOk`). Accepted when closed.
std::unique_ptr<QDialog> makeMessageBox(MessageKind kind, const std::string& text,
                                        QWidget* parent = nullptr);

/// The yes/no question: Yes (`cmdYes`) accepts, No (`cmdNo`) rejects; the default button
/// holds the focus. Escape and the title bar do not close it.
std::unique_ptr<QDialog> makeYesNoBox(const std::string& text, bool defaultYes,
                                      QWidget* parent = nullptr);

/// A notice without buttons that accepts itself `duration` after it is shown, or at a key.
std::unique_ptr<QDialog> makeTimedNotice(const std::string& text,
                                         std::chrono::milliseconds duration,
                                         QWidget* parent = nullptr);

/// A platform message box with the title, icon, buttons and default button of `box`.
std::unique_ptr<QMessageBox> makeSystemBox(const SystemBox& box, QWidget* parent = nullptr);
/// The answer a closed system box gave: its clicked button; a box closed without one gives
/// Cancel when it offers Cancel, else its default button.
BoxAnswer systemBoxAnswer(const QMessageBox& shown, const SystemBox& box);

/// The file-error box and the change-folder box. Print runs the print action and leaves
/// the box open; Retry, Exit Program and Suspend close it with their choice; Escape (or any
/// other closing) gives ErrorBoxChoice::Escape.
class ErrorBox : public QDialog {
public:
    enum class Kind { FileError, ChangeFolder };

    /// `supportLogin` adds the "Suspend?" button of the file-error box; the change-folder
    /// box always has its captionless suspend button.
    ErrorBox(Kind kind, const OpenErrorDetails& details, std::function<void()> print,
             bool supportLogin, QWidget* parent = nullptr);

    ErrorBoxChoice choice() const { return m_choice; }

    /// Escape and any closing other than a button: ErrorBoxChoice::Escape.
    void reject() override;

private:
    void finish(ErrorBoxChoice choice);

    std::function<void()> m_print;
    ErrorBoxChoice m_choice = ErrorBoxChoice::Escape;
};

std::unique_ptr<ErrorBox> makeFileErrorBox(const OpenErrorDetails& details,
                                           std::function<void()> print, bool supportLogin,
                                           QWidget* parent = nullptr);
std::unique_ptr<ErrorBox> makeChangeFolderBox(const OpenErrorDetails& details,
                                              std::function<void()> print,
                                              QWidget* parent = nullptr);

/// A calendar (`calDate`) with OK (`cmdOk`) and Cancel (`cmdCancel`), opened on `start`
/// (today when empty).
std::unique_ptr<QDialog> makeDatePicker(const std::string& title, Date start,
                                        QWidget* parent = nullptr);
/// The date selected in a dialog made by makeDatePicker.
Date pickedDate(const QDialog& picker);

/// The name filter of a file dialog: "Text files (*.txt);;All files (*)".
QString fileDialogFilter(const std::vector<FileFilter>& filters);

/// The Ui of the program: real modal Qt dialogs over the window active when they are asked
/// for (the top modal window, else the active one); with no window of the program active
/// they stand on top of every window. The parent window given here carries the wait window
/// and the progress dialogs when no window is active.
class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr);
    ~QtUi() override;

    /// The wait window showing now (`txtWait` holds its text), or null.
    QWidget* waitWindow() const { return m_wait.data(); }

    void message(MessageKind kind, const std::string& text) override;
    using Ui::message;
    /// The default button (Yes when `defaultYes`) holds the focus, so Enter answers it.
    bool yesno(const std::string& text, bool defaultYes = true) override;
    void timedNotice(const std::string& text, std::chrono::milliseconds duration) override;
    void showWait(const std::string& text) override;
    void clearWait() override;
    /// A bar under the wait text, shown from the first call on.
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
    /// A QProgressDialog shown at once; with `maximum` 0 a busy indicator.
    std::unique_ptr<Progress> progress(const std::string& title, long long maximum,
                                       bool cancellable) override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QDialog> m_wait;
};

}  // namespace quorvane::platform
