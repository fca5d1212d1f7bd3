#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/outside_tools.h"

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

}  // namespace quorvane::testing
