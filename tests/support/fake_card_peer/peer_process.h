#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quorvane::testing {

/// The fake card peer program (support/fake_card_peer/fake_card_peer.h) run by a test on an
/// exchange folder: its script written beside the folder, started at construction, killed
/// and reaped when the object goes. The tests that use it are built with FAKE_CARD_PEER, the
/// program's path.
class FakeCardPeer {
public:
    FakeCardPeer(const std::string& mode, const std::filesystem::path& folder,
                 const std::string& script, const std::filesystem::path& scratch,
                 std::vector<std::string> options = {})
        : m_script(scratch / (mode + "_peer_script.txt")), m_ledger(m_script.string() + ".ledger") {
        std::filesystem::create_directories(scratch);
        std::ofstream(m_script, std::ios::binary | std::ios::trunc) << script;
        std::vector<std::string> words = {FAKE_CARD_PEER,    mode,        folder.string(),
                                          m_script.string(), "--poll-ms", "5"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, FAKE_CARD_PEER, nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
    }
    ~FakeCardPeer() { stop(); }
    FakeCardPeer(const FakeCardPeer&) = delete;
    FakeCardPeer& operator=(const FakeCardPeer&) = delete;

    bool running() const { return m_pid > 0; }
    /// Kills the peer (it never ends by itself unless told a number of requests).
    void stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }
    /// The charges the peer made, one line each.
    std::vector<std::string> ledger() const {
        std::vector<std::string> lines;
        std::ifstream in(m_ledger);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    const std::filesystem::path& ledgerFile() const { return m_ledger; }

private:
    std::filesystem::path m_script;
    std::filesystem::path m_ledger;
    pid_t m_pid = -1;
};

/// Waits up to `limit` for `done` to hold; true when it did.
template <typename Condition>
bool eventually(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace quorvane::testing
