#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    /// Prepare-then-publish, for batch exports whose files must appear only together with
    /// the rows that record them: flushes the whole file to disk, closes it and keeps it
    /// under its pending name (beside the target, hidden: "." + name + ".XXXXXX"), which
    /// the caller records in the same transaction that stamps the exported rows. After the
    /// commit publish() renames it into place; a run that never committed leaves a pending
    /// file that discardPending() removes. Returns the pending name. Owner-only permissions
    /// when `privateFile`.
    std::filesystem::path prepare(bool privateFile = false);
    /// Renames a prepared file onto its target. True when done, or already done before (the
    /// pending file gone and the target there, as after a crash between rename and the
    /// caller's bookkeeping); false when neither file is there. Throws when the rename fails.
    static bool publish(const std::filesystem::path& pending, const std::filesystem::path& target);
    /// Removes the pending and temporary files of targets in `folder` whose names begin with
    /// `namePrefix` (files of runs that never committed). Call it only while no run may be
    /// writing there (under the run's lock), after publishing the committed ones. Returns
    /// how many were removed.
    static int discardPending(const std::filesystem::path& folder, std::string_view namePrefix);

    /// A list of (pending, target) pairs as one text for a batch row, one pair a line.
    static std::string encodePending(
        const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& files);
    static std::vector<std::pair<std::filesystem::path, std::filesystem::path>> decodePending(
        std::string_view text);

    const std::filesystem::path& target() const { return m_target; }
    const std::filesystem::path& temporary() const { return m_temporary; }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    uint64_t m_size = 0;
    bool m_committed = false;  // renamed into place, or kept as a prepared file
};

}  // namespace quorvane::platform
