/*
 * Writes a file under a hidden temporary name in the target's own folder and renames it onto the
 * target once its bytes are flushed. Writing tracks the file's size; after it, commit() renames at
 * once, while prepare() keeps the finished file for a later publish(). The destructor closes a
 * descriptor still open and removes a temporary file that was neither committed nor prepared.
 */
#include "platform/files/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::platform {
namespace {

// Call it straight after the failing system call, while errno still holds that call's error.
[[noreturn]] void fail(const std::filesystem::path& file, const char* what) {
    throw std::runtime_error("Cannot " + std::string(what) + " " + file.string() + ": " +
                             std::strerror(errno));
}

/// Makes a rename or a new name in the file's folder durable.
void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A target without a folder part lies in the current folder, hence ".". A folder that cannot
    // be opened is passed over without an error.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : m_target(std::move(target)) {
    // The same folder means the same file system, without which rename() could not replace the
    // target in one step.
    std::string pattern =
        (m_target.parent_path() / ("." + m_target.filename().string() + ".XXXXXX")).string();
    if (m_target.parent_path().empty()) {
        pattern = "." + m_target.filename().string() + ".XXXXXX";
    }
    // mkostemp() overwrites the six X's in place, so `pattern` is the real file name only after
    // this call.
    m_fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        fail(m_target, "write");
    }
    m_temporary = pattern;
}

AtomicFile::~AtomicFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_committed && !m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

void AtomicFile::write(std::string_view bytes) {
    writeAt(m_size, bytes);
}

void AtomicFile::writeAt(uint64_t offset, std::string_view bytes) {
    size_t done = 0;
    // pwrite() may take fewer bytes than asked, so the loop goes on from `done`.
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(m_target, "write");
        }
        done += static_cast<size_t>(n);
    }
    // The size is the furthest end written: at size 100, four bytes at offset 0 leave it at 100,
    // ten bytes at offset 95 make it 105.
    if (offset + bytes.size() > m_size) {
        m_size = offset + bytes.size();
    }
}

std::filesystem::path AtomicFile::prepare(bool privateFile) {
    if (::fchmod(m_fd, privateFile ? 0600 : 0644) != 0 || ::fsync(m_fd) != 0) {
        fail(m_target, "write");
    }
    if (::close(m_fd) != 0) {
        // close() is not tried twice: with -1 here the destructor leaves the descriptor alone but
        // still removes the temporary file.
        m_fd = -1;
        fail(m_target, "write");
    }
    m_fd = -1;
    syncFolder(m_temporary);
    // From here the destructor keeps the file, which now belongs to publish() or discardPending().
    m_committed = true;
    return m_temporary;
}

bool AtomicFile::publish(const std::filesystem::path& pending,
                         const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::exists(pending, ec)) {
        return std::filesystem::exists(target, ec);
    }
    if (::rename(pending.c_str(), target.c_str()) != 0) {
        fail(target, "rename into place");
    }
    syncFolder(target);
    return true;
}

int AtomicFile::discardPending(const std::filesystem::path& folder, std::string_view namePrefix) {
    const std::string hidden = "." + std::string(namePrefix);
    int removed = 0;
    // With the error code, a folder that cannot be opened gives no entries and the count stays 0.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(hidden) && entry.is_regular_file(ec) &&
            std::filesystem::remove(entry.path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

std::string AtomicFile::encodePending(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& files) {
    // Tab and line feed separate the entries and are not escaped, so no path may contain them.
    std::string text;
    for (const auto& [pending, target] : files) {
        text += pending.string() + "\t" + target.string() + "\n";
    }
    return text;
}

std::vector<std::pair<std::filesystem::path, std::filesystem::path>> AtomicFile::decodePending(
    std::string_view text) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        size_t tab = line.find('\t');
        // A line without a tab is skipped; a last line without a line feed is still read.
        if (tab != std::string_view::npos) {
            files.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return files;
}

void AtomicFile::commit(bool privateFile) {
    // Mode and contents are settled before the rename, so the target name never shows a file still
    // waiting for either.
    if (::fchmod(m_fd, privateFile ? 0600 : 0644) != 0 || ::fsync(m_fd) != 0) {
        fail(m_target, "write");
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        fail(m_target, "write");
    }
    m_fd = -1;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(m_target, "rename into place");
    }
    m_committed = true;
}

}  // namespace quorvane::platform
