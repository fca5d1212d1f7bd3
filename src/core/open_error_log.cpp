/*
 * Formats an open failure as a text block and appends it to a log file with a single write.
 * LOGERROR joins the steps: it finds the path, builds the block from the session and error
 * details, and drops the append's result.
 */
#include "core/open_error_log.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/table_open.h"

namespace quorvane::core {
namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::filesystem::path openErrorLogPath(Session& session) {
    std::string folder = localFolder(session, session.dataSet.tempdir);
    if (folder.empty()) {
        folder = session.store().config().workstation.string();
    }
    return std::filesystem::path(folder) / "errorlog.txt";
}

std::string openErrorBlock(const Session& session, const platform::OpenErrorDetails& details,
                           std::string_view alias) {
    // The clock is read once so that both stamp lines of the block agree.
    platform::DateTime now = session.clock().now();
    std::string stamp = now.date().toMdy() + " " + now.timeText();
    // A line number of zero or less is shown as blank.
    std::string lineNumber = details.line > 0 ? std::to_string(details.line) : std::string();
    const std::string lines[] = {
        "",
        std::string(66, '='),
        " OPEN DBF OR CHANGE DIR ERROR!",
        stamp + " - " + session.login.lastid,
        stamp,
        "           Error number: " + std::to_string(details.errorNumber),
        "          Error message: " + details.errorMessage,
        "   Line number of error: " + lineNumber,
        "     Program with error: " + details.program,
        "  Procedure and Program: " + details.procedure,
        "                  Alias: " + std::string(alias),
        "        Program version: " + session.startup.version,
    };
    // The line end goes before each line, so a block ends without one and the next block's first
    // CR LF closes its last line.
    std::string block;
    for (const std::string& line : lines) {
        block += kLineEnd;
        block += line;
    }
    return block;
}

// The alias is taken from the session at this moment, so call this before another work area is
// selected.
void LOGERROR(Session& session, const platform::OpenErrorDetails& details) {
    (void)appendInOneWrite(openErrorLogPath(session),
                           openErrorBlock(session, details, session.selected()));
}

bool appendInOneWrite(const std::filesystem::path& file, std::string_view text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // O_APPEND puts the whole write at the end atomically, so entries of two sessions
    // never interleave; a short write on a local file only happens when the disk is full.
    ssize_t written;
    // An interrupted call that returns -1 has written nothing, so repeating it cannot duplicate
    // text.
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // A short write counts as failure and is not continued, though the part already written stays
    // in the file.
    bool ok = written == static_cast<ssize_t>(text.size());
    // Close comes first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace quorvane::core
