#include "support/child_processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace quorvane::testing {

void runInChildProcesses(int count, const std::function<int(int index)>& work) {
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 2;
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
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace quorvane::testing
