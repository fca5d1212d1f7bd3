/*
 * Checks that CardVault gives back what it encrypted only under the same key and context, that its
 * keyed hashes depend on the key, and that key files are created, shared or refused as they should
 * be. Some tests build a vault straight from a filled key; those about key files go through
 * CardVault::open, which returns an empty optional and a reason when it refuses. The remaining
 * tests cover free functions that find the key file's path and cut or mask card numbers. Tests
 * that touch the disk work in their own TempDir, so they share no files.
 */
#include "platform/crypto/card_vault.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

// Equal fills give equal keys and different fills different ones, so a test picks "same key" or
// "other key" by number.
CardVault::Key keyOf(unsigned char fill) {
    CardVault::Key key{};
    key.fill(fill);
    return key;
}

// The mask drops the file type bits and keeps the permissions, so the result compares directly
// with values such as 0600. If stat fails, the zeroed struct gives 0.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// The context must match the one given to encrypt. A refusal is recorded as a test failure with
// its reason and yields an empty string; the has_value check is what tells that apart from a
// stored empty text.
std::string clearOf(const CardVault& vault, const std::string& stored,
                    std::string_view context = {}) {
    std::string error;
    std::optional<Secret> clear = vault.decrypt(stored, error, context);
    EXPECT_TRUE(clear.has_value()) << error;
    return clear ? clear->reveal() : std::string();
}

TEST(CardVaultTest, RoundTripsTextsOfEveryLength) {
    const CardVault vault(keyOf(7));
    for (const std::string& clear : {std::string(), std::string("4111111111111111"),
                                     std::string("pass phrase \xC3\xA9"), std::string(300, 'x')}) {
        const std::string stored = vault.encrypt(clear, "datacfg.ftppssword");
        // Searching for an empty string always succeeds at position 0, so the empty case looks for
        // a byte that base64 text cannot hold.
        EXPECT_EQ(stored.find(clear.empty() ? "\x01" : clear), std::string::npos);
        EXPECT_EQ(clearOf(vault, stored, "datacfg.ftppssword"), clear);
    }
    // A fresh nonce each time: the same text never encrypts the same way twice.
    EXPECT_NE(vault.encrypt("4111111111111111"), vault.encrypt("4111111111111111"));
}

TEST(CardVaultTest, AWrongKeyATamperedByteOrAnotherContextIsRefused) {
    const CardVault vault(keyOf(1));
    const std::string stored = vault.encrypt("4111111111111111", "cust.cardnum");
    std::string error;

    EXPECT_FALSE(CardVault(keyOf(2)).decrypt(stored, error, "cust.cardnum").has_value());
    EXPECT_FALSE(error.empty());
    // The key is right here; the other context alone must make decryption fail.
    EXPECT_FALSE(vault.decrypt(stored, error, "payments.ccnum").has_value());

    // Every single changed character of the stored form is caught (the base64 text's last
    // character may carry only padding bits, so it is changed to another full value).
    for (size_t at = 0; at + 1 < stored.size(); ++at) {
        std::string tampered = stored;
        // 'A' becomes 'B' and anything else becomes 'A', so the character really changes at every
        // position.
        tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(vault.decrypt(tampered, error, "cust.cardnum").has_value()) << at;
    }
    EXPECT_FALSE(vault.decrypt(stored.substr(0, stored.size() / 2), error, "cust.cardnum"));
    // Text that never came from encrypt must be refused, not handed back as if it were clear.
    EXPECT_FALSE(vault.decrypt("*NEW*", error, "cust.cardnum").has_value());
    EXPECT_FALSE(vault.decrypt("", error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(CardVaultTest, KeyedHashesAreStablePerKeyAndDifferAcrossKeys) {
    const CardVault one(keyOf(3));
    const CardVault same(keyOf(3));
    const CardVault other(keyOf(4));
    // Unlike encrypt, the hash gives the same result each time, even from separate vaults, as long
    // as their keys are equal.
    EXPECT_EQ(one.keyedHash("4111111111111111"), same.keyedHash("4111111111111111"));
    EXPECT_EQ(one.keyedHash("4111111111111111").size(), 64U);
    EXPECT_NE(one.keyedHash("4111111111111111"), one.keyedHash("4111111111111112"));
    EXPECT_NE(one.keyedHash("4111111111111111"), other.keyedHash("4111111111111111"));
}

TEST(CardVaultTest, TheKeyFileIsMadeOwnerOnlyAndReadAgain) {
    testing::TempDir dir;
    const fs::path keyFile = dir.path() / "private" / "card.key";
    std::string error;
    // Neither the "private" folder nor the file exists yet, so open has to make both.
    std::optional<CardVault> first = CardVault::open(keyFile, error);
    ASSERT_TRUE(first.has_value()) << error;
    EXPECT_EQ(fs::file_size(keyFile), CardVault::kKeyBytes);
    EXPECT_EQ(modeOf(keyFile), 0600U);
    EXPECT_EQ(modeOf(keyFile.parent_path()), 0700U);

    // Another session on the same key file reads what the first one wrote.
    std::optional<CardVault> second = CardVault::open(keyFile, error);
    ASSERT_TRUE(second.has_value()) << error;
    EXPECT_EQ(clearOf(*second, first->encrypt("secret")), "secret");
    EXPECT_EQ(first->keyedHash("x"), second->keyedHash("x"));
}

TEST(CardVaultTest, SessionsMakingTheKeyAtOnceEndWithOneKey) {
    // The race depends on timing, so it is tried 20 times, each in a new folder where the key is
    // still missing.
    for (int round = 0; round < 20; ++round) {
        testing::TempDir dir;
        const fs::path keyFile = dir.path() / "private" / "card.key";
        std::optional<CardVault> vaults[2];
        std::string errors[2];
        std::thread other([&] { vaults[1] = CardVault::open(keyFile, errors[1]); });
        vaults[0] = CardVault::open(keyFile, errors[0]);
        // Joining comes before any ASSERT_: returning early with a joinable thread would end the
        // program, and the other thread's results may be read only after it has finished.
        other.join();
        ASSERT_TRUE(vaults[0].has_value()) << errors[0];
        ASSERT_TRUE(vaults[1].has_value()) << errors[1];
        EXPECT_EQ(vaults[0]->keyedHash("x"), vaults[1]->keyedHash("x"));
        // The key file must be the folder's sole entry, so neither session may leave a working
        // file behind.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(keyFile.parent_path()), fs::directory_iterator()),
            1);
    }
}

struct RefusedKeyCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    unsigned fileMode;
    unsigned folderMode;
    size_t size;
};

class RefusedKeyFileTest : public ::testing::TestWithParam<RefusedKeyCase> {};

TEST_P(RefusedKeyFileTest, IsRefusedWithAReason) {
    const RefusedKeyCase& c = GetParam();
    testing::TempDir dir;
    const fs::path folder = dir.path() / "keys";
    fs::create_directories(folder);
    const fs::path keyFile = folder / "card.key";
    {
        // The inner scope closes the stream, so all bytes are on file before open reads its size.
        std::ofstream out(keyFile, std::ios::binary);
        out << std::string(c.size, 'k');
    }
    // Set explicitly because the mode at creation depends on the process umask.
    ASSERT_EQ(::chmod(keyFile.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    std::string error;
    EXPECT_FALSE(CardVault::open(keyFile, error).has_value());
    // The file's path contains the folder's path, so this accepts a message that names either one.
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(keyFile), c.size);  // never replaced
}

// Each case breaks one rule and keeps the others: a read bit for group (0640) or others (0604), a
// folder open to everyone, or a size one byte off 32.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedKeyFileTest,
                         ::testing::Values(RefusedKeyCase{"GroupReadable", 0640, 0700, 32},
                                           RefusedKeyCase{"WorldReadable", 0604, 0700, 32},
                                           RefusedKeyCase{"FolderWorldWritable", 0600, 0777, 32},
                                           RefusedKeyCase{"TooShort", 0600, 0700, 31},
                                           RefusedKeyCase{"TooLong", 0600, 0700, 33}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers three cases in turn: no ini file gives the default path, a relative setting is taken from
// the program folder, and an absolute one is used unchanged.
TEST(CardVaultTest, TheKeyFileSettingComesFromTheProgramFolder) {
    testing::TempDir dir;
    EXPECT_EQ(cardKeyFileSetting(dir.path()), dir.path() / "private" / "card.key");
    {
        std::ofstream ini(dir.path() / "quorvane.ini");
        ini << "[security]\ncard_key_file=keys/vault.key\n";
    }
    EXPECT_EQ(cardKeyFileSetting(dir.path()), dir.path() / "keys" / "vault.key");
    {
        // Opening the stream truncates the earlier ini file, so only the absolute path is left in
        // it.
        std::ofstream ini(dir.path() / "quorvane.ini");
        ini << "[security]\ncard_key_file=/srv/keys/vault.key\n";
    }
    EXPECT_EQ(cardKeyFileSetting(dir.path()), fs::path("/srv/keys/vault.key"));
}

struct CardNumberCase {
    const char* name;
    const char* number;
    const char* first6;
    const char* last4;
    const char* mask;
};

class CardNumberPartsTest : public ::testing::TestWithParam<CardNumberCase> {};

TEST_P(CardNumberPartsTest, GivesFirstSixLastFourAndTheMask) {
    const CardNumberCase& c = GetParam();
    EXPECT_EQ(cardFirst6(c.number), c.first6);
    EXPECT_EQ(cardLast4(c.number), c.last4);
    EXPECT_EQ(maskCardNumber(c.number), c.mask);
}

// Dashes and spaces are not counted: "3782 822463 10005" has 15 digits, so 11 stars stand before
// 0005. With only four digits the mask hides them all, since showing the last four would show the
// whole number. Text containing stars gives empty parts, even when it ends in digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardNumberPartsTest,
    ::testing::Values(
        CardNumberCase{"Visa", "4111111111111111", "411111", "1111", "************1111"},
        CardNumberCase{"WithDashes", "4111-1111-1111-1234", "411111", "1234", "************1234"},
        CardNumberCase{"Amex", "3782 822463 10005", "378282", "0005", "***********0005"},
        CardNumberCase{"FiveDigits", "12345", "12345", "2345", "*2345"},
        CardNumberCase{"FourDigits", "1234", "1234", "1234", "****"},
        CardNumberCase{"Empty", "", "", "", ""}, CardNumberCase{"Marker", "*NEW*", "", "", ""},
        CardNumberCase{"AlreadyMasked", "************1111", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::platform
