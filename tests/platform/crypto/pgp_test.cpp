#include "platform/crypto/pgp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gpg_home.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

using testing::readFile;
using testing::writeFile;

constexpr const char* kOurPhrase = "Our-Pass phrase 9";
constexpr const char* kPeerPhrase = "Peer-Pass-4";

PassphraseSource phrase(std::string text, int* asked = nullptr) {
    return [text, asked]() -> std::optional<Secret> {
        if (asked != nullptr) {
            ++*asked;
        }
        return Secret(text);
    };
}

/// Our installation's home with its own key pair, the processor's home with its key pair
/// ("Ostrander Processing <keys@ostrander.test>"), and the processor's public ring in our
/// key folder, not yet imported.
class PgpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ourKey = m_ours.makeKey("Quorvane Shop <cards@shop.test>", kOurPhrase);
        m_peerKey = m_peer.makeKey("Ostrander Processing <keys@ostrander.test>", kPeerPhrase);
        ASSERT_FALSE(m_ourKey.empty());
        ASSERT_FALSE(m_peerKey.empty());
        ASSERT_TRUE(m_peer.exportPublicRing(ring(), {m_peerKey}));
        const fs::path ourPublic = m_files.path() / "ours.pkr";
        ASSERT_TRUE(m_ours.exportPublicRing(ourPublic, {m_ourKey}));
        ASSERT_TRUE(m_peer.importKeys(ourPublic));
        writeFile(plain(), m_request);
    }

    fs::path ring() const { return m_ours.path() / "harrow.pkr"; }
    fs::path plain() const { return m_files.path() / "batch.AUT1"; }
    fs::path file(const std::string& name) const { return m_files.path() / name; }

    testing::GpgHome m_ours;
    testing::GpgHome m_peer;
    testing::TempDir m_files;
    std::string m_ourKey;
    std::string m_peerKey;
    std::string m_request = std::string("4111111111111111 0000012345\r\n") + '\0' + "\xff tail";
};

TEST_F(PgpTest, EncryptsForTheProcessorAndDecryptsItsAnswer) {
    Pgp pgp(m_ours.path(), ring());
    // The ring's key is missing from the home until the first use imports it.
    std::string error;
    PgpResult result = pgp.encryptFile(plain(), file("batch.AUTH"), "ostrander");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_NE(readFile(file("batch.AUTH")), m_request);
    EXPECT_EQ(fs::status(file("batch.AUTH")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The processor's own GnuPG reads it.
    ASSERT_TRUE(m_peer.gpgDecrypt(file("batch.AUTH"), file("peer.AUT1"), kPeerPhrase));
    EXPECT_EQ(readFile(file("peer.AUT1")), m_request);

    // The answer, encrypted by the processor for our key, decrypts with our pass phrase.
    const std::string answer = "4111111111111111 A 012345\r\n";
    writeFile(file("peer.RESP"), answer);
    ASSERT_TRUE(m_peer.gpgEncrypt(file("peer.RESP"), file("batch.RESP.PGP"), "cards@shop.test"));
    int asked = 0;
    result =
        pgp.decryptFile(file("batch.RESP.PGP"), file("batch.RESP"), phrase(kOurPhrase, &asked));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(file("batch.RESP")), answer);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fs::status(file("batch.RESP")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A second object on the same home finds the key without importing again.
    Pgp again(m_ours.path(), ring());
    EXPECT_EQ(again.findKey("OSTRANDER", true, error), m_peerKey) << error;
}

TEST_F(PgpTest, EncryptionNeedsNoPassPhraseAndArmouredAnswersDecryptToo) {
    // Encryption takes no pass phrase: the public key from the ring is all it uses.
    Pgp pgp(m_ours.path(), ring());
    ASSERT_TRUE(pgp.encryptFile(plain(), file("batch.AUTH"), "ostrander").ok);
    EXPECT_TRUE(m_peer.gpgDecrypt(file("batch.AUTH"), file("check"), kPeerPhrase));
    // An answer armoured by the processor.
    writeFile(file("a.txt"), "armoured answer\n");
    ASSERT_TRUE(m_peer.gpgEncrypt(file("a.txt"), file("a.gpg"), "cards@shop.test", true));
    ASSERT_EQ(readFile(file("a.gpg")).rfind("-----BEGIN PGP MESSAGE-----", 0), 0u);
    const PgpResult result = pgp.decryptFile(file("a.gpg"), file("a.out"), phrase(kOurPhrase));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(file("a.out")), "armoured answer\n");
}

TEST_F(PgpTest, AWrongPassPhraseFailsWithoutOutputAndWithoutThePhraseInTheText) {
    writeFile(file("answer.txt"), "secret answer");
    ASSERT_TRUE(m_peer.gpgEncrypt(file("answer.txt"), file("answer.pgp"), "cards@shop.test"));
    writeFile(file("answer.out"), "the earlier file");
    Pgp pgp(m_ours.path(), ring());
    int asked = 0;
    PgpResult result =
        pgp.decryptFile(file("answer.pgp"), file("answer.out"), phrase("Not-The-Phrase", &asked));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Bad passphrase"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("Not-The-Phrase"), std::string::npos);
    EXPECT_EQ(asked, 1);  // asked once, never again with the same phrase
    EXPECT_EQ(readFile(file("answer.out")), "the earlier file");

    // No pass phrase at all (the setting could not be read).
    result = pgp.decryptFile(file("answer.pgp"), file("answer.out"),
                             []() -> std::optional<Secret> { return std::nullopt; });
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no pass phrase"), std::string::npos) << result.error;

    // The right one still works afterwards.
    result = pgp.decryptFile(file("answer.pgp"), file("answer.out"), phrase(kOurPhrase));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(file("answer.out")), "secret answer");
}

TEST_F(PgpTest, MissingOrAmbiguousKeysFail) {
    Pgp pgp(m_ours.path(), ring());
    std::string error;
    EXPECT_EQ(pgp.findKey("nobody-here", true, error), "");
    EXPECT_NE(error.find("No usable PGP public key"), std::string::npos) << error;
    const PgpResult result = pgp.encryptFile(plain(), file("x.AUTH"), "nobody-here");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(file("x.AUTH")));
    EXPECT_EQ(pgp.findKey("  ", true, error), "");
    EXPECT_FALSE(error.empty());

    // Two keys whose user IDs both hold "ostrander".
    testing::GpgHome other;
    const std::string second = other.makeKey("Ostrander Backup <b@ostrander.test>", "");
    ASSERT_FALSE(second.empty());
    ASSERT_TRUE(other.exportPublicRing(m_files.path() / "second.pkr"));
    ASSERT_TRUE(m_ours.importKeys(m_files.path() / "second.pkr"));
    EXPECT_EQ(pgp.findKey("ostrander", true, error), "");
    EXPECT_NE(error.find("More than one"), std::string::npos) << error;
    EXPECT_EQ(pgp.findKey("keys@ostrander.test", true, error), m_peerKey) << error;

    // Only our own key has a secret part here.
    EXPECT_EQ(pgp.findKey("ostrander", false, error), "");
    EXPECT_EQ(pgp.findKey("cards@shop", false, error), m_ourKey) << error;
}

TEST_F(PgpTest, AFileForAKeyWeLackOrADamagedFileFails) {
    Pgp pgp(m_ours.path(), ring());
    // Encrypted for the processor: we hold no secret key for it.
    ASSERT_TRUE(pgp.encryptFile(plain(), file("batch.AUTH"), "ostrander").ok);
    PgpResult result = pgp.decryptFile(file("batch.AUTH"), file("out"), phrase(kOurPhrase));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No secret key"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(file("out")));

    // A file of ours with bytes changed in its middle, one cut short, and one of no PGP.
    writeFile(file("answer.txt"), std::string(4000, 'A'));
    ASSERT_TRUE(m_peer.gpgEncrypt(file("answer.txt"), file("answer.pgp"), "cards@shop.test"));
    std::string damaged = readFile(file("answer.pgp"));
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i) {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    }
    const std::string whole = readFile(file("answer.pgp"));
    for (const std::string& bytes :
         {damaged, whole.substr(0, whole.size() / 2), std::string("not a pgp file at all\n")}) {
        writeFile(file("bad.pgp"), bytes);
        result = pgp.decryptFile(file("bad.pgp"), file("bad.out"), phrase(kOurPhrase));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(fs::exists(file("bad.out")));
    }
    result = pgp.decryptFile(file("absent.pgp"), file("bad.out"), phrase(kOurPhrase));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("absent.pgp"), std::string::npos) << result.error;
}

TEST_F(PgpTest, AMissingHomeOrRingFailsWithAText) {
    Pgp noHome(m_files.path() / "no-such-folder");
    PgpResult result = noHome.open();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no-such-folder"), std::string::npos) << result.error;

    Pgp noRing(m_ours.path(), m_ours.path() / "absent.pkr");
    result = noRing.encryptFile(plain(), file("x"), "ostrander");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("absent.pkr"), std::string::npos) << result.error;

    writeFile(m_ours.path() / "junk.pkr", "this is no key ring");
    Pgp junk(m_ours.path(), m_ours.path() / "junk.pkr");
    result = junk.encryptFile(plain(), file("x"), "ostrander");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(file("x")));
}

}  // namespace
}  // namespace quorvane::platform
