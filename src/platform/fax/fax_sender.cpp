/*
 * Sends a fax by running a configured command and translating how it ended into a FaxResult.
 * send() has arguments() split the command line and fill in the job's values, then passes the
 * words to runCommandWithLimit(), which starts the program, gathers its output and stops it at the
 * time limit. The line is split before the values go in and no shell is involved, so a value with
 * blanks or quotes stays inside one argument. The child leads its own process group, which lets
 * the time limit reach the processes it started as well.
 */
#include "platform/fax/fax_sender.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace quorvane::platform {

namespace {

// Limits the output that is kept, not what is read.
constexpr size_t kOutputKept = 4000;
// The time between the request to end and the forced kill.
constexpr std::chrono::milliseconds kGraceAfterTerm{2000};

struct Marker {
    const char* name;
    std::string value;
};

// Pairs each marker with its value from the job. An empty field gives an empty value, so its
// marker simply disappears from the word.
std::vector<Marker> markers(const FaxJob& job) {
    return {{"{number}", job.number},   {"{file}", job.document.string()},
            {"{subject}", job.subject}, {"{company}", job.company},
            {"{to}", job.to},           {"{cover}", job.coverFile},
            {"{port}", job.port},       {"{progress}", job.showProgress ? "1" : "0"}};
}

/// The word with every marker replaced in one pass, so a value that holds a marker's text
/// is never replaced again.
std::string substituted(const std::string& word, const std::vector<Marker>& all, bool& found) {
    // With "{to}" standing for "{file}", the word "x={to}" becomes "x={file}" and stays so,
    // because `at` moves on in the word and the inserted value is not scanned. An unknown marker
    // is copied character by character. `found` is only ever set to true, so one flag can collect
    // over several words.
    std::string out;
    size_t at = 0;
    while (at < word.size()) {
        bool replaced = false;
        if (word[at] == '{') {
            for (const Marker& marker : all) {
                const size_t length = std::strlen(marker.name);
                if (word.compare(at, length, marker.name) == 0) {
                    out += marker.value;
                    at += length;
                    replaced = true;
                    found = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += word[at++];
        }
    }
    return out;
}

class Pipe {
public:
    Pipe() {
        // O_CLOEXEC closes the original descriptors in started programs; the child keeps only the
        // copies that dup2 puts on 1 and 2. On failure both ends are -1 and valid() is false.
        if (::pipe2(m_fds, O_CLOEXEC) != 0) {
            m_fds[0] = m_fds[1] = -1;
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    [[nodiscard]] bool valid() const { return m_fds[0] >= 0; }
    [[nodiscard]] int readEnd() const { return m_fds[0]; }
    [[nodiscard]] int writeEnd() const { return m_fds[1]; }
    void closeRead() {
        if (m_fds[0] >= 0) {
            ::close(m_fds[0]);
            // Marks the end as closed, so that the destructor does not close a number the system
            // may have given out again.
            m_fds[0] = -1;
        }
    }
    void closeWrite() {
        if (m_fds[1] >= 0) {
            ::close(m_fds[1]);
            m_fds[1] = -1;
        }
    }

private:
    int m_fds[2] = {-1, -1};
};

/// Reads what is there without waiting; false once the pipe is at its end.
bool drain(int fd, std::string& output) {
    char buffer[4096];
    for (;;) {
        // Relies on the descriptor being non-blocking; otherwise this read would wait for the
        // command to write.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Reading goes on past the limit and drops the rest, because a full pipe would block
            // the command. With 3000 bytes kept, a read of 4096 adds only 1000.
            if (output.size() < kOutputKept) {
                output.append(buffer,
                              std::min(static_cast<size_t>(n), kOutputKept - output.size()));
            }
            continue;
        }
        if (n == 0) {
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        // Nothing to read at the moment means the pipe is still open; any other error is treated
        // as its end.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Collects the child's exit status, blocking only when `wait` is set. False means that it still
// runs or that waitpid failed, and `status` must not be used then.
bool reaped(pid_t pid, int& status, bool wait) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (done == pid) {
            return true;
        }
        if (done == -1 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

void fillResult(CommandRun& run, int status) {
    // waitpid is called without the flags for stopped children, so a child that did not exit was
    // ended by a signal.
    if (WIFEXITED(status)) {
        run.status = CommandRun::Status::Exited;
        run.exitStatus = WEXITSTATUS(status);
    } else {
        run.status = CommandRun::Status::Signalled;
    }
}

}  // namespace

// Splits at blanks and tabs in the manner of a shell, without expanding anything: fax "a b"c ''
// gives the three words fax, a bc and an empty one. A backslash takes the next character
// literally, except inside single quotes, where it is an ordinary character. An unclosed quote or
// a backslash at the very end gives false and no words.
bool splitCommandLine(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != '\0') {
            if (c == quote) {
                quote = '\0';
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
                word += line[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // word.
                word.clear();
                inWord = false;
            }
            continue;
        }
        // Set before the quote is looked at, so that '' counts as a word although it adds no
        // character.
        inWord = true;
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\') {
            if (i + 1 == line.size()) {
                words.clear();
                return false;
            }
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (quote != '\0') {
        words.clear();
        return false;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return true;
}

CommandRun runCommandWithLimit(const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeLimit) {
    CommandRun run;
    if (arguments.empty() || arguments.front().empty()) {
        run.error = "No command to run.";
        return run;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers borrow from `arguments`, which has to stay unchanged until the program is
        // started.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    Pipe output;
    if (!output.valid()) {
        run.error = std::string("Unable to make a pipe: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A command that reads its input meets the end of file at once instead of waiting for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), 1);
    posix_spawn_file_actions_adddup2(&actions, output.writeEnd(), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals pass on to a started program. Clearing the mask and restoring
    // the defaults makes sure that SIGTERM ends a command which does not handle it itself.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 makes the child's pid its group number, on which kill(-pid) below depends.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // Looks the program up in PATH, and returns the error number instead of setting errno.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held its own write end, reading would never reach the end of the pipe.
    output.closeWrite();
    if (spawned != 0) {
        run.error = "Unable to start " + arguments.front() + ": " + std::strerror(spawned);
        return run;
    }
    ::fcntl(output.readEnd(), F_SETFL, ::fcntl(output.readEnd(), F_GETFL) | O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool open = true;
    int status = 0;
    for (;;) {
        // The exit is checked before the pipe is read, so what the command wrote before ending is
        // still picked up by the last drain. That drain does not wait, even if a process left
        // behind holds the pipe open.
        if (reaped(pid, status, false)) {
            if (open) {
                (void)drain(output.readEnd(), run.output);
            }
            fillResult(run, status);
            return run;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Waiting at most 50 ms lets a silent child's exit be noticed soon: with 3 s left it waits
        // 50 ms, with 20 ms left only 20.
        const int wait = static_cast<int>(std::min<int64_t>(left.count(), 50));
        if (open) {
            pollfd fd{output.readEnd(), POLLIN, 0};
            if (::poll(&fd, 1, wait) > 0) {
                open = drain(output.readEnd(), run.output);
            }
        } else {
            // A pipe at its end makes poll return at once, so the loop would spin; it sleeps
            // instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }

    // The limit passed: the whole group goes, so a script's own children do not linger.
    ::kill(-pid, SIGTERM);
    const auto graceEnd = std::chrono::steady_clock::now() + kGraceAfterTerm;
    // Tells only whether the group's leader has ended. SIGKILL goes to the group in either case,
    // as its children may have ignored SIGTERM.
    bool ended = false;
    while (std::chrono::steady_clock::now() < graceEnd) {
        if (reaped(pid, status, false)) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-pid, SIGKILL);
    // Waiting without a limit is acceptable after SIGKILL, and it keeps the child from remaining
    // as a zombie.
    if (!ended) {
        (void)reaped(pid, status, true);
    }
    if (open) {
        (void)drain(output.readEnd(), run.output);
    }
    // Stays TimedOut even when the command ended by itself during the grace time.
    run.status = CommandRun::Status::TimedOut;
    return run;
}

CommandFaxSender::CommandFaxSender(std::string commandLine, std::chrono::milliseconds timeLimit)
    : m_commandLine(std::move(commandLine)), m_timeLimit(timeLimit) {}

// Checks only that the line can be split into at least one word, not that the program exists.
bool CommandFaxSender::available() const {
    std::vector<std::string> words;
    return splitCommandLine(m_commandLine, words) && !words.empty();
}

std::vector<std::string> CommandFaxSender::arguments(const FaxJob& job) const {
    std::vector<std::string> words;
    if (!splitCommandLine(m_commandLine, words) || words.empty()) {
        return {};
    }
    const std::vector<Marker> all = markers(job);
    bool found = false;
    std::vector<std::string> out;
    // The program name is taken as it stands; markers in it are neither replaced nor counted as
    // found.
    out.push_back(words.front());
    for (size_t i = 1; i < words.size(); ++i) {
        out.push_back(substituted(words[i], all, found));
    }
    // A line without markers gets the job appended as options, with the document last: "sendit -q"
    // becomes sendit -q --number 123 and so on. A single marker in any argument turns all of this
    // off, so such a line has to name each value it needs.
    if (!found) {
        out.insert(out.end(), {"--number", job.number, "--subject", job.subject, "--company",
                               job.company, "--to", job.to});
        if (!job.coverFile.empty()) {
            out.insert(out.end(), {"--cover", job.coverFile});
        }
        if (!job.port.empty()) {
            out.insert(out.end(), {"--port", job.port});
        }
        if (job.showProgress) {
            out.emplace_back("--progress");
        }
        out.push_back(job.document.string());
    }
    return out;
}

FaxResult CommandFaxSender::send(const FaxJob& job) {
    FaxResult result;
    const std::vector<std::string> argv = arguments(job);
    // Covers an empty command line as well as one that cannot be split.
    if (argv.empty()) {
        result.error = "No fax send command is set.";
        return result;
    }
    const CommandRun run = runCommandWithLimit(argv, m_timeLimit);
    switch (run.status) {
        case CommandRun::Status::Exited:
            result.exitStatus = run.exitStatus;
            result.status =
                run.exitStatus == 0 ? FaxResult::Status::Sent : FaxResult::Status::Failed;
            if (run.exitStatus != 0) {
                result.error =
                    "The fax command ended with status " + std::to_string(run.exitStatus) + ".";
            }
            break;
        case CommandRun::Status::Signalled:
            result.status = FaxResult::Status::Failed;
            result.error = "The fax command was ended by a signal.";
            break;
        case CommandRun::Status::TimedOut:
            result.status = FaxResult::Status::TimedOut;
            // Whole seconds only: a limit of 90500 ms is reported as 90.
            result.error = "The fax command did not finish within " +
                           std::to_string(m_timeLimit.count() / 1000) + " seconds and was stopped.";
            break;
        case CommandRun::Status::NotStarted:
            result.status = FaxResult::Status::NotStarted;
            result.error = run.error;
            break;
    }
    // The command's own words are added to the error after a carriage return; after a successful
    // send its output is dropped.
    if (!result.sent() && !run.output.empty()) {
        result.error += "\r" + run.output;
    }
    return result;
}

}  // namespace quorvane::platform
