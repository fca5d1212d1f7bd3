/*
 * Runs a Python script as a child process for a test, from spawn to reaping. The process id
 * returned by the start is what the wait and the stop work on, and the log file the child writes
 * into is quoted in the failures of the wait. The port travels through a file that is polled until
 * it holds a whole line.
 */
#include "support/python_peer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/file_support.h"
#include "support/outside_tools.h"

extern char** environ;

namespace quorvane::testing {

pid_t startPythonPeer(const std::string& script, const std::vector<std::string>& arguments,
                      const std::filesystem::path& log) {
    std::vector<std::string> words = {kPython,
                                      std::string(QUORVANE_TEST_SUPPORT_DIR) + "/" + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `words`, so that vector must stay unchanged until the
    // spawn call returns.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added: descriptor 1 must already be the log when 2 becomes its
    // copy.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << kPython << " " << script;
        return -1;
    }
    return child;
}

int waitForPeerPort(pid_t child, const std::filesystem::path& portFile,
                    const std::filesystem::path& log) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        const std::string text = readFile(portFile);
        // The line feed marks a whole number: "54" read early from "54321\n" is passed over, and
        // stoi stops at the line feed.
        if (!text.empty() && text.back() == '\n') {
            return std::stoi(text);
        }
        int status = 0;
        // A negative id is caught first, since waitpid(-1) would take the status of any child.
        if (child < 0 || waitpid(child, &status, WNOHANG) == child) {
            ADD_FAILURE() << "the test peer ended before it listened:\n" << readFile(log);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the test peer did not listen within ten seconds:\n" << readFile(log);
    return 0;
}

void stopPeer(pid_t child) {
    // To kill, 0 means the caller's process group and -1 every process it may signal, so neither
    // may get there.
    if (child <= 0) {
        return;
    }
    kill(child, SIGTERM);
    // 200 polls 10 ms apart give the child about two seconds to end by itself.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace quorvane::testing
