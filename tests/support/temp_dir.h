#pragma once

#include <filesystem>

#include <sys/types.h>

namespace quorvane::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it by the
/// process that made it: a forked child that runs its destructor leaves it to the parent.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    pid_t m_owner;  // the process that made it
};

}  // namespace quorvane::testing
