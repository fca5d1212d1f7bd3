#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/ftp_peer.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;

using testing::readFile;
using testing::writeFile;

/// Every byte value, and line ends of each kind, which a text-mode transfer would change.
std::string binaryBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes + "line\r\nline\nline\r" + std::string(70000, 'x');
}

/// The same cases run on the program's client against the pyftpdlib peer and on the folder
/// stand-in, so that the stand-in behaves as the real thing does.
class FtpTransferTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (real()) {
            QUORVANE_REQUIRE_FTP_PEER();
            m_peer = std::make_unique<testing::FtpPeer>();
            ASSERT_TRUE(m_peer->started());
            FtpOptions options;
            options.connectTo = {m_peer->connectTo()};
            options.timeout = std::chrono::seconds(20);
            m_client = std::make_unique<CurlFtpClient>(options);
            m_login = {m_peer->hostName(), m_peer->user(), Secret(m_peer->password())};
            m_remoteRoot = m_peer->root();
        } else {
            auto folder = std::make_unique<FolderFtpClient>(m_dir.path() / "servers");
            folder->acceptLogin("ftp.harrow.test", "quorvane", "Folder-Pass-1");
            m_remoteRoot = folder->serverFolder("ftp.harrow.test");
            m_client = std::move(folder);
            m_login = {"ftp.harrow.test", "quorvane", Secret("Folder-Pass-1")};
        }
        fs::create_directories(m_remoteRoot / "inbox");
    }

    bool real() const { return GetParam(); }
    FtpClient& client() { return *m_client; }
    fs::path local(const std::string& name) const { return m_dir.path() / name; }

    testing::TempDir m_dir;
    std::unique_ptr<testing::FtpPeer> m_peer;
    std::unique_ptr<FtpClient> m_client;
    FtpLogin m_login;
    fs::path m_remoteRoot;
};

TEST_P(FtpTransferTest, PutAndGetCarryTheFileByteForByte) {
    writeFile(local("batch.AUTH"), binaryBytes());
    FtpResult result = client().put(m_login, local("batch.AUTH"), "inbox/batch.AUTH");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(readFile(m_remoteRoot / "inbox" / "batch.AUTH"), binaryBytes());

    // A second send replaces the remote file.
    writeFile(local("batch.AUTH"), "shorter");
    ASSERT_TRUE(client().put(m_login, local("batch.AUTH"), "inbox/batch.AUTH").ok);
    EXPECT_EQ(readFile(m_remoteRoot / "inbox" / "batch.AUTH"), "shorter");

    // A fetch over an existing local file replaces it, owner-only.
    writeFile(m_remoteRoot / "inbox" / "batch.RESP.PGP", binaryBytes());
    writeFile(local("fetched.PGP"), "old contents that are longer than nothing");
    result = client().get(m_login, "inbox/batch.RESP.PGP", local("fetched.PGP"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readFile(local("fetched.PGP")), binaryBytes());
    EXPECT_EQ(fs::status(local("fetched.PGP")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A name in the login folder, and an empty file.
    writeFile(local("empty.txt"), "");
    ASSERT_TRUE(client().put(m_login, local("empty.txt"), "empty.txt").ok);
    EXPECT_TRUE(fs::exists(m_remoteRoot / "empty.txt"));
    EXPECT_EQ(fs::file_size(m_remoteRoot / "empty.txt"), 0u);
}

TEST_P(FtpTransferTest, ARefusedLoginFailsWithTheClientsTextAndNoPassword) {
    writeFile(local("batch.AUTH"), "data");
    FtpLogin wrong = m_login;
    wrong.password = Secret("Wrong-Pass-77");
    FtpResult result = client().put(wrong, local("batch.AUTH"), "inbox/batch.AUTH");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("530"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("Wrong-Pass-77"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(m_remoteRoot / "inbox" / "batch.AUTH"));

    wrong = m_login;
    wrong.user = "nobody";
    result = client().get(wrong, "inbox/x", local("x"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("530"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(local("x")));
}

TEST_P(FtpTransferTest, AMissingRemoteFileFailsAndLeavesTheLocalFileAsItWas) {
    writeFile(local("keep.PGP"), "the earlier answer");
    const FtpResult result = client().get(m_login, "inbox/missing.RESP.PGP", local("keep.PGP"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("inbox/missing.RESP.PGP"), std::string::npos) << result.error;
    EXPECT_EQ(readFile(local("keep.PGP")), "the earlier answer");
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, real() ? 1 : 2);  // the stand-in's servers folder sits there too
}

TEST_P(FtpTransferTest, AMissingLocalFileOrRemoteFolderFails) {
    FtpResult result = client().put(m_login, local("absent.AUTH"), "inbox/absent.AUTH");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(m_remoteRoot / "inbox" / "absent.AUTH"));

    writeFile(local("batch.AUTH"), "data");
    result = client().put(m_login, local("batch.AUTH"), "nofolder/batch.AUTH");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(m_remoteRoot / "nofolder"));
}

INSTANTIATE_TEST_SUITE_P(Clients, FtpTransferTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "Libcurl" : "FolderStandIn");
                         });

TEST(CurlFtpClientTest, RefusesAServerNameThatIsNoName) {
    CurlFtpClient client;
    testing::TempDir dir;
    writeFile(dir.path() / "f", "x");
    for (const char* server : {"", "user@host", "host/path", "ho st"}) {
        const FtpResult result = client.put({server, "u", Secret("p")}, dir.path() / "f", "f");
        EXPECT_FALSE(result.ok) << server;
        EXPECT_NE(result.error.find("not valid"), std::string::npos) << result.error;
    }
}

TEST(FolderFtpClientTest, RecordsCallsAndRefusesNamesLeavingTheServerFolder) {
    testing::TempDir dir;
    FolderFtpClient client(dir.path() / "servers");
    client.acceptLogin("srv", "u", "p");
    writeFile(dir.path() / "f", "x");
    const FtpLogin login{"srv", "u", Secret("p")};
    EXPECT_FALSE(client.put(login, dir.path() / "f", "../escaped").ok);
    EXPECT_FALSE(fs::exists(dir.path() / "servers" / "escaped"));
    EXPECT_TRUE(client.put(login, dir.path() / "f", "/f").ok);
    EXPECT_EQ(readFile(client.serverFolder("srv") / "f"), "x");
    ASSERT_EQ(client.calls().size(), 2u);
    EXPECT_EQ(client.calls()[1].kind, "put");
    EXPECT_EQ(client.calls()[1].server, "srv");
    EXPECT_EQ(client.calls()[1].user, "u");
    EXPECT_EQ(client.calls()[1].remoteName, "/f");
}

}  // namespace
}  // namespace quorvane::platform
