#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace quorvane::platform {

/// The Ui of batch runs without a screen: messages, notices and questions are written to a
/// stream as lines. An interactive console reads the answers from an input stream (an
/// empty line or the end of input takes the default); otherwise every question takes its
/// default: yesno the default button, a system box its default button, the file-error and
/// change-folder boxes Exit Program, pickers and dates cancel.
class ConsoleUi : public Ui {
public:
    explicit ConsoleUi(std::ostream& out = std::cerr, std::istream& in = std::cin,
                       bool interactive = false);

    bool interactive() const { return m_interactive; }

    void message(MessageKind kind, const std::string& text) override;
    using Ui::message;
    bool yesno(const std::string& text, bool defaultYes = true) override;
    void timedNotice(const std::string& text, std::chrono::milliseconds duration) override;
    void showWait(const std::string& text) override;
    void clearWait() override;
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
    /// Writes the title, then a line each time the whole percentage changes (for an
    /// unknown maximum, each time the text changes). Never cancelled.
    std::unique_ptr<Progress> progress(const std::string& title, long long maximum,
                                       bool cancellable) override;

private:
    /// Writes `text` (carriage returns as line breaks) with `label` before its first line.
    void writeText(const std::string& label, const std::string& text);
    /// One line of input, trimmed; nullopt at the end of input or when not interactive.
    std::optional<std::string> readAnswer(const std::string& prompt);
    std::optional<std::string> pickPath(const std::string& title, const std::string& start);
    ErrorBoxChoice errorBox(const std::string& label, const OpenErrorDetails& details,
                            const std::function<void()>& print);

    std::ostream& m_out;
    std::istream& m_in;
    bool m_interactive;
};

}  // namespace quorvane::platform
