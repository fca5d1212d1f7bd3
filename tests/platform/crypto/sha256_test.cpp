/*
 * Hashes the same bytes once as a text and once from a file, and holds both results against one
 * known digest. The file lives in the test framework's temporary folder for the length of one
 * case.
 */
#include "platform/crypto/sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane::platform {
namespace {

// FIPS 180-2 examples and a text longer than the file reader's buffer (digits read from
// Python's hashlib).
struct Sha256Case {
    const char* name;
    std::string text;
    const char* hex;
};

const Sha256Case kCases[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"LongerThanTheReadBuffer", std::string(200000, 'x'),
     "91e3faafd322bcdf160f3f0ce886acb092b9b9e2a1e8526b40f21a8898a8700b"},
};

class Sha256Test : public ::testing::TestWithParam<Sha256Case> {};

TEST_P(Sha256Test, TextAndFileGiveTheKnownDigest) {
    const Sha256Case& c = GetParam();
    EXPECT_EQ(sha256Hex(c.text), c.hex);

    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (std::string("sha256_") + c.name);
    {
        // The inner block closes the stream, which writes out its buffer; read earlier, the
        // 200000-byte file could still be short. Binary mode keeps the bytes as given.
        std::ofstream out(file, std::ios::binary);
        out << c.text;
    }
    // A failed read becomes a word that is no digest, so it shows as an ordinary mismatch.
    EXPECT_EQ(fileSha256Hex(file).value_or("unreadable"), c.hex);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Digests, Sha256Test, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sha256File, MissingFileIsUnreadable) {
    EXPECT_FALSE(fileSha256Hex(std::filesystem::path(::testing::TempDir()) / "no_such_file"));
}

}  // namespace
}  // namespace quorvane::platform
