#include "platform/files/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::platform {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const char* what) {
    throw std::runtime_error("Cannot " + std::string(what) + " " + file.string() + ": " +
                             std::strerror(errno));
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : m_target(std::move(target)) {
    std::string pattern =
        (m_target.parent_path() / ("." + m_target.filename().string() + ".XXXXXX")).string();
    if (m_target.parent_path().empty()) {
        pattern = "." + m_target.filename().string() + ".XXXXXX";
    }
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
    if (offset + bytes.size() > m_size) {
        m_size = offset + bytes.size();
    }
}

void AtomicFile::commit(bool privateFile) {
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
