/*
 * Runs an FTP server as a Python child process and deals with it through files in one temporary
 * folder. The constructor writes the password there, starts the script with the folder and the
 * user, then waits for port.txt; the port it gets decides started() and goes into connectTo().
 */
#include "support/ftp_peer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/outside_tools.h"
#include "support/python_peer.h"

namespace quorvane::testing {

namespace {

std::string throwawayPassword() {
    static constexpr char kLetters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device random;
    // sizeof counts the closing NUL, so sizeof - 2 is the index of the last character, '9'; with -
    // 1 a NUL could get into the password.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string password = "Pw-";
    for (int i = 0; i < 20; ++i) {
        password += kLetters[pick(random)];
    }
    return password;
}

}  // namespace

FtpPeer::FtpPeer(std::string hostName, std::string user)
    : m_hostName(std::move(hostName)), m_user(std::move(user)), m_password(throwawayPassword()) {
    std::filesystem::create_directories(root());
    {
        // The block closes the stream, so the whole password is written before the script starts.
        std::ofstream out(m_dir.path() / "password.txt", std::ios::binary);
        out << m_password << "\n";
    }
    std::filesystem::permissions(
        m_dir.path() / "password.txt",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::filesystem::path log = m_dir.path() / "peer.log";
    m_pid = startPythonPeer("ftp_peer.py", {m_dir.path().string(), m_user}, log);
    m_port = waitForPeerPort(m_pid, m_dir.path() / "port.txt", log);
}

FtpPeer::~FtpPeer() {
    stopPeer(m_pid);
}

bool FtpPeer::available() {
    if (!std::filesystem::exists(kPython)) {
        return false;
    }
    int status = 0;
    runCommand(std::string(kPython) + " -c 'import pyftpdlib' 2>/dev/null", status);
    return status == 0;
}

std::string FtpPeer::connectTo() const {
    return m_hostName + ":21:127.0.0.1:" + std::to_string(m_port);
}

}  // namespace quorvane::testing
