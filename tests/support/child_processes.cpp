/*
 * Runs work in child processes and turns the way each one ends into a result the test can check.
 * One path spawns a separate program with its output redirected; the others fork the test process,
 * so the work runs on a copy of the parent's memory. KillPoint joins the two sides by a pipe that
 * has to exist before the fork: the child writes one byte and sleeps, the parent reads it and
 * kills.
 */
#include "support/child_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"

extern char** environ;

namespace quorvane::testing {

int runProgram(std::vector<std::string> args, const std::filesystem::path& output,
               const std::filesystem::path& log) {
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    // No PATH search takes place, so args[0] has to be a path to the program.
    const int spawned = ::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // WNOHANG gives 0 while the child still runs, which lets the loop watch the deadline.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end: " << args.front();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return platform::childOutcome(status);
}

void runInChildProcesses(int count, const std::function<int(int index)>& work) {
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 2;
            // An exception let out here would unwind into the child's copy of the test itself.
            try {
                status = work(c);
            } catch (...) {
                status = 2;
            }
            // No exit handlers: they belong to the parent (the test framework's among them).
            _exit(status);
        }
        children.push_back(pid);
    }
    // Waiting starts only after the last fork, so the children overlap.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

int runChildUntilCrashPoint(const std::string& crashAt, const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 3;
        try {
            if (!crashAt.empty()) {
                // Set after the fork, so the parent's environment stays as it was.
                setenv(platform::kCrashPointVariable, crashAt.c_str(), 1);
            }
            status = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            status = 2;
        }
        std::_Exit(status);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return platform::childOutcome(status);
}

KillPoint::KillPoint() {
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe for the kill point";
        return;
    }
    m_read = ends[0];
    m_write = ends[1];
}

KillPoint::~KillPoint() {
    for (int end : {m_read, m_write}) {
        // -1 marks an end never opened or already closed by killAt().
        if (end >= 0) {
            close(end);
        }
    }
}

void KillPoint::reached() {
    const char mark = 'x';
    (void)!write(m_write, &mark, 1);
    // pause() returns after a handled signal, hence the loop.
    for (;;) {
        pause();
    }
}

bool KillPoint::killAt(pid_t child) {
    // The read below sees end of file only once every write end is closed; with the parent's own
    // still open, a child that ended early would leave it blocked.
    close(m_write);
    m_write = -1;
    char mark = 0;
    const bool reached = read(m_read, &mark, 1) == 1;
    EXPECT_TRUE(reached) << "the child ended before its kill point";
    if (reached) {
        EXPECT_EQ(kill(child, SIGKILL), 0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed) << "the child was not killed at its kill point";
    return reached && killed;
}

}  // namespace quorvane::testing
