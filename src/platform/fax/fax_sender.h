#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

/// One fax to send: the document and what the fax program shows and dials.
struct FaxJob {
    /// The digits dialled.
    std::string number;
    /// The document faxed (a PDF file).
    std::filesystem::path document;
    std::string subject;
    /// The sender's company and the recipient's name, for the cover page.
    std::string company;
    std::string to;
    /// A cover-page file; empty for none.
    std::string coverFile;
    /// The modem port the data set names.
    std::string port;
    /// The fax program shows its call progress.
    bool showProgress = false;
};

/// How a fax ended.
struct FaxResult {
    enum class Status {
        Sent,        // the send command ended with status 0
        Failed,      // it ended with another status or by a signal
        TimedOut,    // it was stopped when the time limit passed
        NotStarted,  // no command is set, or it could not be started
    };
    Status status = Status::NotStarted;
    /// The command's exit status when it ended by itself; -1 otherwise.
    int exitStatus = -1;
    /// What went wrong, for people (the command's own output, cut short, among it).
    std::string error;

    [[nodiscard]] bool sent() const { return status == Status::Sent; }
};

/// Hands a document to the workstation's fax program.
class FaxSender {
public:
    virtual ~FaxSender() = default;
    /// False when no fax program is set up, so nothing can be faxed.
    [[nodiscard]] virtual bool available() const = 0;
    /// Sends one fax and returns when the fax program has taken it (or failed).
    [[nodiscard]] virtual FaxResult send(const FaxJob& job) = 0;
};

/// The fax sender of the program: runs a configured send command (a fax spooler's client or
/// a script around the fax modem) as a child process with an argument list, never through a
/// shell, and waits for it at most the time limit, after which it is stopped (SIGTERM to its
/// process group, SIGKILL a moment later).
///
/// The command line is split into words by blanks; double or single quotes keep blanks in a
/// word, a backslash takes the next character as it is. Inside each word these markers are
/// replaced by the job's values, the value staying inside that one argument whatever it
/// holds: {number} {file} {subject} {company} {to} {cover} {port} {progress} ("1" or "0").
/// A command line without any marker gets the standard arguments appended:
///   --number <number> --subject <subject> --company <company> --to <to>
///   [--cover <cover>] [--port <port>] [--progress] <file>
class CommandFaxSender : public FaxSender {
public:
    CommandFaxSender(std::string commandLine, std::chrono::milliseconds timeLimit);

    bool available() const override;
    FaxResult send(const FaxJob& job) override;

    /// The argument list (program first) the job is run with; empty for an empty or
    /// malformed command line (an open quote, a backslash at its end).
    [[nodiscard]] std::vector<std::string> arguments(const FaxJob& job) const;

private:
    std::string m_commandLine;
    std::chrono::milliseconds m_timeLimit;
};

/// A command line split into words as CommandFaxSender splits it; false (and `words`
/// emptied) for an open quote or a backslash at the end.
[[nodiscard]] bool splitCommandLine(std::string_view line, std::vector<std::string>& words);

/// What a child process run gave back.
struct CommandRun {
    enum class Status { Exited, Signalled, TimedOut, NotStarted };
    Status status = Status::NotStarted;
    int exitStatus = -1;
    /// Its standard output and error together, the first 4,000 bytes.
    std::string output;
    /// Why it could not be started.
    std::string error;
};

/// Runs `arguments` (program first; a name without a slash is looked up along PATH) as a
/// child process in a process group of its own, standard input from /dev/null, and waits for
/// it at most `timeLimit`; when the limit passes the group is stopped (SIGTERM, then SIGKILL)
/// and reaped. No shell is involved.
[[nodiscard]] CommandRun runCommandWithLimit(const std::vector<std::string>& arguments,
                                             std::chrono::milliseconds timeLimit);

}  // namespace quorvane::platform
