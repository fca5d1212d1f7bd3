#include "platform/crypto/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::platform {
namespace {

struct Md5Case {
    const char* name;
    std::string text;
    const char* hex;
};

// The test suite of RFC 1321, a text with a NUL and bytes above 127, and a signature text as
// a gateway post builds one (digits read from Python's hashlib).
const Md5Case kCases[] = {
    {"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"OneLetter", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"EightyDigits",
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"NulAndHighBytes",
     std::string("\x00\xff"
                 "caf\xc3\xa9",
                 7),
     "058940fcb37e0e041b67dd5800cc492c"},
    {"SignatureText", "https://ncserver:443/post.cgisiteSig21071001",
     "c671154cdac2dc9cfe53114504da50cf"},
};

class Md5Test : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Test, GivesTheKnownDigestInLowerCaseHex) {
    const Md5Case& c = GetParam();
    const std::string hex = md5Hex(c.text);
    EXPECT_EQ(hex, c.hex);
    // The raw digest is the same sixteen bytes.
    std::string fromDigest;
    for (const unsigned char byte : md5Digest(c.text)) {
        static constexpr char kDigits[] = "0123456789abcdef";
        fromDigest += kDigits[byte >> 4];
        fromDigest += kDigits[byte & 0x0f];
    }
    EXPECT_EQ(fromDigest, c.hex);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Md5Test, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::platform
