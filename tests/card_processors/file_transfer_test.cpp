/*
 * Runs ftptransfer, pgpcryptocx and ftpRemoteName against an FTP server played by folders, a live
 * FTP peer and GnuPG homes for both sides of the exchange. The fixture sets up the FTP login,
 * while a test that needs keys calls makeKeys first, which also fills the datacfg row that
 * pgpcryptocx reads. Outcomes are judged by the return value, by the files left on either side and
 * by what the scripted Ui recorded. A success must leave the Ui silent, and a failure must show a
 * message without the secret and leave no output file.
 */
#include "card_processors/file_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "card_batches/batch_fixture.h"
#include "config/datacfg_secrets.h"
#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/net/ftp_client.h"
#include "platform/ui/scripted_ui.h"
#include "support/ftp_peer.h"
#include "support/gpg_home.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::card_processors {
namespace {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::Secret;

using testing::readFile;
using testing::writeFile;

// One row of the join table. `name` becomes the suffix of the generated test's name, so it must be
// unique and hold only letters, digits or underscores, as GoogleTest requires.
struct RemoteNameCase {
    const char* name;
    const char* directory;
    const char* filename;
    const char* remote;
};

// The directory acts as a plain prefix: "incoming" and "B12.AUTH" give "incomingB12.AUTH", because
// no separator is supplied. Of the local path only the part after the last slash or backslash
// counts, and blanks around both inputs are dropped before joining.
const RemoteNameCase kRemoteNames[] = {
    {"FolderWithSeparator", "/incoming/", "/work/ftp/B12.AUTH", "/incoming/B12.AUTH"},
    {"FolderWithoutSeparator", "incoming", "/work/ftp/B12.AUTH", "incomingB12.AUTH"},
    {"EmptyDirectoryIsTheLoginFolder", "", "/work/ftp/B12.AUTH", "B12.AUTH"},
    {"BackslashPaths", "out/", "C:\\cards\\ftp\\ASWC0105.txt", "out/ASWC0105.txt"},
    {"BareFileName", "out/", "ASWC0105.txt", "out/ASWC0105.txt"},
    {"Trimmed", "  out/  ", "  /work/B12.RESP.PGP  ", "out/B12.RESP.PGP"},
};

class FtpRemoteNameTest : public ::testing::TestWithParam<RemoteNameCase> {};

TEST_P(FtpRemoteNameTest, JoinsTheDirectoryAndTheFileNameWithNothingBetween) {
    EXPECT_EQ(ftpRemoteName(GetParam().directory, GetParam().filename), GetParam().remote);
}

INSTANTIATE_TEST_SUITE_P(Names, FtpRemoteNameTest, ::testing::ValuesIn(kRemoteNames),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kFtpPassword = "Ftp-Secret-338";
// The first letter matters to the vault test, which needs a phrase whose Scrambled form begins
// with a blank. Another phrase might no longer cover that case.
constexpr const char* kOurPhrase = "Shop phrase 61";
constexpr const char* kPeerPhrase = "Ostrander-Phrase-7";

/// The data set of the card tests, with a folder stand-in for the FTP server, our GnuPG home
/// as `pgpkeydir` with our key pair, and the processor's key pair whose public ring lies in
/// that folder as `pgppubkr`.
class FileTransferTest : public testing::CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        // Registered without padding, so the blanks that a test puts around host, user and
        // password have to be gone before the login is compared.
        m_ftp.acceptLogin("ftp.harrow.test", "shop", kFtpPassword);
        fs::create_directories(remote() / "in");
    }

    // The root that remote names are relative to: "in/B12.AUTH" is found at remote() / "in" /
    // "B12.AUTH".
    fs::path remote() const { return m_ftp.serverFolder("ftp.harrow.test"); }
    fs::path local(const std::string& name) const { return m_files.path() / name; }

    /// Our key pair and the processor's, the settings naming them.
    void makeKeys(const std::string& passPhraseSetting = kOurPhrase) {
        // Our key is locked with kOurPhrase whatever `passPhraseSetting` says. A test can
        // therefore store a different phrase and get a genuine mismatch between setting and key.
        ASSERT_FALSE(m_ours.makeKey("Quorvane Shop <cards@shop.test>", kOurPhrase).empty());
        const std::string peerKey = m_peer.makeKey("Ostrander <keys@ostrander.test>", kPeerPhrase);
        ASSERT_FALSE(peerKey.empty());
        // The processor's key goes only into this ring file and is not imported into our home, so
        // encrypting for "ostrander" depends on pgppubkr being followed. The other direction is a
        // true import, since the peer encrypts with its own gpg home.
        ASSERT_TRUE(m_peer.exportPublicRing(m_ours.path() / "harrow.pkr", {peerKey}));
        ASSERT_TRUE(m_ours.exportPublicRing(m_files.path() / "ours.pkr"));
        ASSERT_TRUE(m_peer.importKeys(m_files.path() / "ours.pkr"));
        // The trailing blanks on the folder are deliberate: pgpkeydir must still resolve to an
        // existing directory.
        setDataSetRow("datacfg", {{"pgpkeydir", text(m_ours.path().string() + "  ")},
                                  {"pgppubkr", text("harrow.pkr")},
                                  {"pgpuser", text("cards@shop.test")}});
        storePassPhrase(passPhraseSetting);
    }
    void storePassPhrase(const std::string& phrase) {
        // The program opens the settings row with the data set; the fixture's session has not.
        if (session().area("datacfg") == nullptr) {
            // Opened only when no area holds it yet, so a test may call this helper again to
            // change the phrase midway.
            core::OPENTABLE(session(), "datacfg", session().dataSet.datadir);
        }
        platform::Table& datacfg = *session().area("datacfg");
        // The secret is stored through the table just positioned, so the cursor is put on the
        // first row before the call.
        datacfg.goTop();
        ASSERT_TRUE(config::storeDatacfgSecret(session(), datacfg, "pgppssword", phrase));
    }

    /// No text the Ui was shown holds `secret`.
    void expectNotShown(const std::string& secret) {
        // Looks at entries of every kind, not just messages. `secret` must not be empty, because
        // an empty string is found in any text. With nothing shown the check passes, so callers
        // first make sure that a message appeared.
        for (const platform::ShownEntry& entry : ui().shown()) {
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        }
    }

    // Must stay declared before m_ftp, whose initializer uses this path. Members are destroyed in
    // reverse order, so the folder also outlives the client working inside it.
    testing::TempDir m_files;
    platform::FolderFtpClient m_ftp{m_files.path() / "servers"};
    // Separate homes keep each secret key on its own side; the "No PGP secret key" check relies on
    // ours lacking the processor's.
    testing::GpgHome m_ours;
    testing::GpgHome m_peer;
};

TEST_P(FileTransferTest, FtpSendsAndFetchesWithTrimmedLoginAndNoMessage) {
    // Control bytes and a CR LF pair would expose a text-mode conversion on the way; the explicit
    // length 4 fixes exactly which bytes are compared.
    writeFile(local("B12.AUTH"), std::string("\x01\x02\r\n", 4));
    EXPECT_TRUE(ftptransfer(session(), m_ftp, " ftp.harrow.test ", " shop ",
                            Secret(std::string(kFtpPassword) + "  "), "in/ ",
                            "  " + local("B12.AUTH").string() + " "));
    EXPECT_EQ(readFile(remote() / "in" / "B12.AUTH"), std::string("\x01\x02\r\n", 4));
    // Guards the indexing below and shows that one transfer makes one client call. It stands
    // before the later transfers, which make calls of their own.
    ASSERT_EQ(m_ftp.calls().size(), 1u);
    EXPECT_EQ(m_ftp.calls()[0].kind, "put");
    EXPECT_EQ(m_ftp.calls()[0].remoteName, "in/B12.AUTH");

    // A folder setting without its separator: the file lands beside the folder.
    EXPECT_TRUE(ftptransfer(session(), m_ftp, "ftp.harrow.test", "shop", Secret(kFtpPassword), "in",
                            local("B12.AUTH").string()));
    // The prefix rule seen from end to end: "in" and "B12.AUTH" become "inB12.AUTH" in the login
    // folder.
    EXPECT_TRUE(fs::exists(remote() / "inB12.AUTH"));

    // A fetch replaces the local file.
    writeFile(remote() / "in" / "B12.RESP.PGP", "answer bytes");
    writeFile(local("B12.RESP.PGP"), "older");
    // The last argument set to true fetches; left out, as in the calls above, it sends. The same
    // directory and file name rule builds the remote name either way.
    EXPECT_TRUE(ftptransfer(session(), m_ftp, "ftp.harrow.test", "shop", Secret(kFtpPassword),
                            "in/", local("B12.RESP.PGP").string(), true));
    EXPECT_EQ(readFile(local("B12.RESP.PGP")), "answer bytes");
    EXPECT_TRUE(ui().shown().empty());
}

TEST_P(FileTransferTest, FtpFailuresShowTheClientsTextAndNeverThePassword) {
    writeFile(local("B12.AUTH"), "request");
    struct Case {
        const char* name;
        const char* password;
        const char* file;
        bool get;
        const char* shownPart;
    };
    // Each row breaks one thing: the password, the remote file or the local file. 530 is the FTP
    // reply for a login that was not accepted.
    for (const Case& c :
         {Case{"RefusedLogin", "Wrong-Pass-5", "B12.AUTH", false, "530"},
          Case{"MissingRemoteFile", kFtpPassword, "none.RESP.PGP", true, "Remote file not found"},
          Case{"MissingLocalFile", kFtpPassword, "absent.AUTH", false, "absent.AUTH"}}) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the loop, so each case is measured against the count before it:
        // exactly one more, no matter how many came earlier.
        const size_t before = ui().messages(MessageKind::Message).size();
        EXPECT_FALSE(ftptransfer(session(), m_ftp, "ftp.harrow.test", "shop", Secret(c.password),
                                 "in/", local(c.file).string(), c.get));
        const std::vector<std::string> messages = ui().messages(MessageKind::Message);
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_NE(messages.back().find(c.shownPart), std::string::npos) << messages.back();
        // Searches for the password this case really sent, so the refused one must stay hidden as
        // well as the valid one.
        expectNotShown(c.password);
    }
    EXPECT_FALSE(fs::exists(remote() / "in" / "B12.AUTH"));
    // A failed fetch must not leave an empty or partial local file that could pass for an answer.
    EXPECT_FALSE(fs::exists(local("none.RESP.PGP")));
    // A name made only of blanks counts as no name at all.
    EXPECT_FALSE(ftptransfer(session(), m_ftp, "ftp.harrow.test", "shop", Secret(kFtpPassword),
                             "in/", "   "));
    EXPECT_EQ(ui().lastMessage(), "No file was named for the FTP transfer.");
}

TEST_P(FileTransferTest, FtpThroughTheProgramsClientReachesARealServer) {
    QUORVANE_REQUIRE_FTP_PEER();
    testing::FtpPeer peer;
    ASSERT_TRUE(peer.started());
    fs::create_directories(peer.root() / "send");
    platform::FtpOptions options;
    options.connectTo = {peer.connectTo()};
    platform::CurlFtpClient client(options);
    writeFile(local("ASWC0105.txt"), "billing\r\n");
    EXPECT_TRUE(ftptransfer(session(), client, peer.hostName(), peer.user(),
                            Secret(peer.password()), "send/", local("ASWC0105.txt").string()));
    EXPECT_EQ(readFile(peer.root() / "send" / "ASWC0105.txt"), "billing\r\n");
    EXPECT_FALSE(ftptransfer(session(), client, peer.hostName(), peer.user(),
                             Secret("not-" + peer.password()), "send/",
                             local("ASWC0105.txt").string()));
    EXPECT_NE(ui().lastMessage().find("530"), std::string::npos) << ui().lastMessage();
    // The refused password was "not-" followed by the real one, so this single search covers both
    // attempts.
    expectNotShown(peer.password());
}

TEST_P(FileTransferTest, PgpEncryptsForTheProcessorAndDecryptsItsAnswerWithTheStoredPhrase) {
    makeKeys();
    writeFile(local("B12.AUT1"), "4111111111111111 request\r\n");
    // With false the call encrypts, and the last argument names the recipient. The blanks around
    // the input path must be trimmed for the file to be found.
    EXPECT_TRUE(pgpcryptocx(session(), " " + local("B12.AUT1").string() + " ",
                            local("B12.AUTH").string(), false, "ostrander"));
    // Decrypting in the peer's home proves that the output was made for the processor's key; a
    // file encrypted for our own key would fail here.
    ASSERT_TRUE(m_peer.gpgDecrypt(local("B12.AUTH"), local("peer.AUT1"), kPeerPhrase));
    EXPECT_EQ(readFile(local("peer.AUT1")), "4111111111111111 request\r\n");

    writeFile(local("peer.RESP"), "answer line\r\n");
    ASSERT_TRUE(m_peer.gpgEncrypt(local("peer.RESP"), local("B12.RESP.PGP"), "cards@shop.test"));
    EXPECT_TRUE(
        pgpcryptocx(session(), local("B12.RESP.PGP").string(), local("B12.RESP").string(), true));
    EXPECT_EQ(readFile(local("B12.RESP")), "answer line\r\n");
    EXPECT_TRUE(ui().shown().empty());
}

TEST_P(FileTransferTest, APassPhraseStillInTheClearMovesIntoTheVaultAtItsFirstUse) {
    makeKeys();
    // A row written before the vault: the field holds the Scrambled phrase itself, which
    // starts with a blank ("S" is code 83) that reading it must keep.
    setDataSetRow("datacfg",
                  {{"pgppssword", text(core::Scramble(kOurPhrase))}, {"pgppssword_enc", text("")}});
    writeFile(local("peer.RESP"), "answer line\r\n");
    ASSERT_TRUE(m_peer.gpgEncrypt(local("peer.RESP"), local("B12.RESP.PGP"), "cards@shop.test"));
    EXPECT_TRUE(
        pgpcryptocx(session(), local("B12.RESP.PGP").string(), local("B12.RESP").string(), true))
        << ui().lastMessage();
    EXPECT_EQ(readFile(local("B12.RESP")), "answer line\r\n");
    platform::Table& datacfg = *session().area("datacfg");
    datacfg.goTop();
    datacfg.refresh();
    // After the first use the old field holds just the marker and the sealed value sits in
    // pgppssword_enc. The last check makes sure that the Scrambled phrase was not simply copied
    // across.
    EXPECT_EQ(platform::textOf(datacfg.get("pgppssword")), config::kSecretMarker);
    const std::string sealed = platform::textOf(datacfg.get("pgppssword_enc"));
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find(core::Scramble(kOurPhrase)), std::string::npos);
}

TEST_P(FileTransferTest, PgpFailuresShowTheLibrarysTextAndNeverThePassPhrase) {
    // The key pair and the encrypted answer are sound, so the first decryption can fail only on
    // the stored phrase.
    makeKeys("A wrong phrase 3");
    writeFile(local("B12.AUT1"), "request");
    writeFile(local("peer.RESP"), "answer");
    ASSERT_TRUE(m_peer.gpgEncrypt(local("peer.RESP"), local("B12.RESP.PGP"), "cards@shop.test"));
    writeFile(local("damaged.PGP"), "no pgp data here");

    EXPECT_FALSE(
        pgpcryptocx(session(), local("B12.RESP.PGP").string(), local("B12.RESP").string(), true));
    EXPECT_NE(ui().lastMessage().find("Bad passphrase"), std::string::npos) << ui().lastMessage();
    EXPECT_FALSE(fs::exists(local("B12.RESP")));

    EXPECT_FALSE(pgpcryptocx(session(), local("B12.AUT1").string(), local("x.AUTH").string(), false,
                             "nobody"));
    EXPECT_NE(ui().lastMessage().find("\"nobody\""), std::string::npos) << ui().lastMessage();
    EXPECT_FALSE(fs::exists(local("x.AUTH")));

    // The right phrase is put back first; otherwise the failures below could come from the phrase
    // instead of the damaged data or the absent key.
    storePassPhrase(kOurPhrase);
    EXPECT_FALSE(
        pgpcryptocx(session(), local("damaged.PGP").string(), local("d.RESP").string(), true));
    EXPECT_NE(ui().lastMessage().find("PGP decryption failed"), std::string::npos)
        << ui().lastMessage();
    EXPECT_FALSE(fs::exists(local("d.RESP")));

    // Decryption needs the installation's own secret key.
    EXPECT_FALSE(pgpcryptocx(session(), local("B12.RESP.PGP").string(), local("B12.RESP").string(),
                             true, "ostrander"));
    EXPECT_NE(ui().lastMessage().find("No PGP secret key"), std::string::npos)
        << ui().lastMessage();

    // Four failing calls, one message each: the bad phrase, the unknown recipient, the damaged
    // file and the absent secret key.
    EXPECT_EQ(ui().messages(MessageKind::Message).size(), 4u);
    // Both phrases were in the settings at some point in this test, so both are searched for.
    expectNotShown(kOurPhrase);
    expectNotShown("A wrong phrase 3");
}

TEST_P(FileTransferTest, PgpSettingsThatCannotServeFailWithAClearMessage) {
    writeFile(local("B12.AUT1"), "request");
    struct Case {
        const char* name;
        std::string keyFolder;
        std::string ring;
        std::string user;
        std::string message;
    };
    const std::string home = m_ours.path().string();
    // Every row must stop at its own check. ".." has no separator, so looking for slashes alone
    // would let it through. NoUser names a ring that does not exist here, since makeKeys was not
    // called, yet expects the user message: the user is checked before the ring file is looked
    // for.
    for (const Case& c :
         {Case{"NoKeyFolder", "", "harrow.pkr", "u",
               "The PGP key folder (datacfg.pgpkeydir) is not set."},
          Case{"MissingKeyFolder", home + "/absent", "harrow.pkr", "u",
               "The PGP key folder (datacfg.pgpkeydir) " + home + "/absent does not exist."},
          Case{"RingOutsideTheFolder", home, "../harrow.pkr", "u",
               "The public key ring (datacfg.pgppubkr) must name a file in the PGP key folder."},
          Case{"RingIsParent", home, "..", "u",
               "The public key ring (datacfg.pgppubkr) must name a file in the PGP key folder."},
          Case{"NoUser", home, "harrow.pkr", "",
               "No PGP user ID was given and datacfg.pgpuser is empty."}}) {
        SCOPED_TRACE(c.name);
        setDataSetRow("datacfg", {{"pgpkeydir", text(c.keyFolder)},
                                  {"pgppubkr", text(c.ring)},
                                  {"pgpuser", text(c.user)}});
        // No user is passed, so the call falls back on datacfg.pgpuser, which the NoUser row
        // leaves empty.
        EXPECT_FALSE(
            pgpcryptocx(session(), local("B12.AUT1").string(), local("B12.AUTH").string(), false));
        EXPECT_EQ(ui().lastMessage(), c.message);
        EXPECT_FALSE(fs::exists(local("B12.AUTH")));
    }
    // A ring named but missing from the folder.
    setDataSetRow("datacfg", {{"pgpkeydir", text(home)},
                              {"pgppubkr", text("absent.pkr")},
                              {"pgpuser", text("ostrander")}});
    // The user is filled in this time, which takes the call past that check and on to the missing
    // ring file.
    EXPECT_FALSE(
        pgpcryptocx(session(), local("B12.AUT1").string(), local("B12.AUTH").string(), false));
    EXPECT_NE(ui().lastMessage().find("absent.pkr does not exist"), std::string::npos)
        << ui().lastMessage();
}

// TEST_P bodies run only once instantiated; this supplies the parameters for the whole suite.
QUORVANE_INSTANTIATE_ENGINES(FileTransferTest);

}  // namespace
}  // namespace quorvane::card_processors
