#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::testing {

/// A peer script of tests/support run by /usr/bin/python3 as a child process, its output
/// into `log`. The script writes the port it listens on into `portFile` once it listens.
/// Returns the child's id, or -1 after a test failure.
pid_t startPythonPeer(const std::string& script, const std::vector<std::string>& arguments,
                      const std::filesystem::path& log);

/// Waits (up to ten seconds) for the port in `portFile`; 0 after a test failure naming the
/// log when the child ended or the time passed.
int waitForPeerPort(pid_t child, const std::filesystem::path& portFile,
                    const std::filesystem::path& log);

/// Ends the child (SIGTERM, then SIGKILL) and reaps it; nothing for -1.
void stopPeer(pid_t child);

}  // namespace quorvane::testing
