#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// A file written under a temporary name beside its final one and renamed into place by
/// commit(), so a peer never reads half a file. Without commit() the temporary file is
/// removed and the final name is left as it was. Throws std::runtime_error (naming the
/// file) when the folder cannot be written or a write fails.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view bytes);
    /// Writes at an offset already written (headers filled in once the count is known).
    void writeAt(uint64_t offset, std::string_view bytes);
    uint64_t size() const { return m_size; }
    /// Flushes to disk and renames onto the target; owner-only permissions when `privateFile`.
    void commit(bool privateFile = false);

    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& temporary() const { return m_temporary; }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_committed = false;
};

}  // namespace quorvane::platform
