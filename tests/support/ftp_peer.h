#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

/// An FTP server on 127.0.0.1 for tests (python3-pyftpdlib run by /usr/bin/python3), on a
/// port the system gives, with one throwaway user whose password is made afresh for each
/// peer. The user's login folder is root(); files put there are read and written by the
/// test directly. The destructor stops the server. A test skips (or, in CI, fails) when
/// pyftpdlib is missing: see QUORVANE_REQUIRE_FTP_PEER.
class FtpPeer {
public:
    explicit FtpPeer(std::string hostName = "ftp.harrow.test", std::string user = "quorvane");
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    /// True when /usr/bin/python3 can import pyftpdlib.
    [[nodiscard]] static bool available();

    /// False (after a test failure naming why) when the server did not start.
    [[nodiscard]] bool started() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    /// The name the tests give as the server; connectTo() sends its port 21 to the peer.
    [[nodiscard]] const std::string& hostName() const { return m_hostName; }
    [[nodiscard]] std::string connectTo() const;
    [[nodiscard]] const std::string& user() const { return m_user; }
    [[nodiscard]] const std::string& password() const { return m_password; }
    /// The user's login folder.
    [[nodiscard]] std::filesystem::path root() const { return m_dir.path() / "root"; }

private:
    TempDir m_dir;
    std::string m_hostName;
    std::string m_user;
    std::string m_password;
    pid_t m_pid = -1;
    int m_port = 0;
};

#define QUORVANE_REQUIRE_FTP_PEER()                               \
    do {                                                          \
        if (!::quorvane::testing::FtpPeer::available()) {         \
            if (::quorvane::testing::pythonMissingInCi()) {       \
                FAIL() << "python3-pyftpdlib is missing in CI";   \
            }                                                     \
            GTEST_SKIP() << "python3-pyftpdlib is not installed"; \
        }                                                         \
    } while (false)

}  // namespace quorvane::testing
