#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace quorvane::testing {

/// The bytes of a file, or an empty text when it cannot be read.
inline std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The folder of the golden files of these tests.
inline std::filesystem::path goldenFolder() {
    return std::filesystem::path(QUORVANE_FILES_TEST_DATA);
}

/// Compares a written file byte for byte with `<name>.expected`; on a mismatch the written
/// bytes go to `<name>.actual` beside it, and an earlier `.actual` is removed on a match.
inline void expectMatchesGolden(const std::filesystem::path& written, const std::string& name) {
    std::filesystem::path expectedFile = goldenFolder() / (name + ".expected");
    std::filesystem::path actualFile = goldenFolder() / (name + ".actual");
    ASSERT_TRUE(std::filesystem::exists(expectedFile)) << expectedFile;
    std::string expected = readFileBytes(expectedFile);
    std::string actual = readFileBytes(written);
    if (actual == expected) {
        std::error_code ignored;
        std::filesystem::remove(actualFile, ignored);
        return;
    }
    writeFileBytes(actualFile, actual);
    ADD_FAILURE() << name << ": output differs from " << expectedFile << "; written to "
                  << actualFile;
}

/// Runs a command and returns what it wrote to standard output; `status` gets its exit code.
inline std::string runCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    status = ::pclose(pipe);
    return output;
}

/// The Python interpreter the cross-checks use; in CI its absence is a failure, not a skip.
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool pythonMissingInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

#define QUORVANE_REQUIRE_PYTHON()                                                \
    do {                                                                         \
        if (!std::filesystem::exists(::quorvane::testing::kPython)) {            \
            if (::quorvane::testing::pythonMissingInCi()) {                      \
                FAIL() << ::quorvane::testing::kPython << " is missing in CI";   \
            }                                                                    \
            GTEST_SKIP() << ::quorvane::testing::kPython << " is not installed"; \
        }                                                                        \
    } while (false)

}  // namespace quorvane::testing
