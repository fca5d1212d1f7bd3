#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::testing {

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
    std::string expected = readFile(expectedFile);
    std::string actual = readFile(written);
    if (actual == expected) {
        std::error_code ignored;
        std::filesystem::remove(actualFile, ignored);
        return;
    }
    writeFile(actualFile, actual);
    ADD_FAILURE() << name << ": output differs from " << expectedFile << "; written to "
                  << actualFile;
}

}  // namespace quorvane::testing
