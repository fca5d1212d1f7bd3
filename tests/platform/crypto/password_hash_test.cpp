/*
 * Passes passwords through hashPassword and checks the resulting text with verifyPassword and
 * needsRehash, so the functions are tested as a chain. Hashes are made anew in the tests that need
 * one, since the salt rules out a fixed expected text. The closing parameterised test feeds in
 * texts that are no complete hash and expects plain answers from both checks.
 */
#include "platform/crypto/password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::platform {
namespace {

// The least cost keeps the suite fast; the interactive cost is only checked through
// needsRehash.
const PasswordHashCost kFast = PasswordHashCost::minimum();

TEST(PasswordHashTest, VerifiesTheHashedPassword) {
    const std::string hash = hashPassword("Secret 1", kFast);
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_TRUE(verifyPassword("Secret 1", hash));
}

TEST(PasswordHashTest, RejectsAnotherPassword) {
    const std::string hash = hashPassword("Secret 1", kFast);
    EXPECT_FALSE(verifyPassword("secret 1", hash));
    // A blank at the end belongs to the password and must count, unlike the blanks after a stored
    // hash, which IgnoresColumnPadding accepts.
    EXPECT_FALSE(verifyPassword("Secret 1 ", hash));
    EXPECT_FALSE(verifyPassword("", hash));
}

TEST(PasswordHashTest, SaltsEveryHash) {
    const std::string first = hashPassword("same", kFast);
    const std::string second = hashPassword("same", kFast);
    EXPECT_NE(first, second);
    EXPECT_TRUE(verifyPassword("same", second));
}

TEST(PasswordHashTest, HashFitsTheStoredColumn) {
    const std::string hash = hashPassword("x", PasswordHashCost::interactive());
    EXPECT_LT(hash.size(), 128u);
    EXPECT_EQ(hash.find(' '), std::string::npos);
    EXPECT_TRUE(verifyPassword("x", hash));
    EXPECT_FALSE(needsRehash(hash));
}

TEST(PasswordHashTest, IgnoresColumnPadding) {
    std::string padded = hashPassword("pad", kFast);
    // A hash stays under 128 characters, so this resize appends blanks and cuts nothing off.
    padded.resize(128, ' ');
    EXPECT_TRUE(verifyPassword("pad", padded));
    EXPECT_FALSE(needsRehash(padded, kFast));
}

TEST(PasswordHashTest, KeepsEmbeddedZeroBytes) {
    // The explicit length 5 is needed: built from the literal alone, the string would end at the
    // NUL and equal "ab".
    const std::string withZero("ab\0cd", 5);
    const std::string hash = hashPassword(withZero, kFast);
    EXPECT_TRUE(verifyPassword(withZero, hash));
    EXPECT_FALSE(verifyPassword("ab", hash));
}

TEST(PasswordHashTest, NeedsRehashWhenTheCostDiffers) {
    const std::string hash = hashPassword("pw", kFast);
    EXPECT_FALSE(needsRehash(hash, kFast));
    // Without a cost argument the hash is measured against the default, which an interactive hash
    // meets and this one does not.
    EXPECT_TRUE(needsRehash(hash));
}

struct MalformedHashCase {
    const char* name;
    std::string hash;
};

class MalformedHashTest : public ::testing::TestWithParam<MalformedHashCase> {};

TEST_P(MalformedHashTest, MatchesNothingAndNeedsRehash) {
    // The empty password is tried too, so that an empty or blank stored value cannot pass as a
    // login without a password.
    EXPECT_FALSE(verifyPassword("", GetParam().hash));
    EXPECT_FALSE(verifyPassword("pw", GetParam().hash));
    EXPECT_TRUE(needsRehash(GetParam().hash));
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, MalformedHashTest,
    ::testing::Values(MalformedHashCase{"Empty", ""}, MalformedHashCase{"Blanks", "      "},
                      MalformedHashCase{"Scrambled", "112119"},
                      MalformedHashCase{"Truncated", "$argon2id$v=19$m=8,t=1,p=1$"},
                      MalformedHashCase{"TooLong", "$argon2id$" + std::string(200, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::platform
