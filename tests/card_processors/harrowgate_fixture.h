#pragma once

// Client 53's Harrowgate exchange on the outside processors' fixture batch: the settings of
// the authorisation and billing servers, an FTP stand-in over folders, and two GnuPG homes
// (the installation's key pair and Harrowgate's "ostrander" key pair, each knowing the other's
// public key) with the processor's side of the exchange played by the gpg program.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/harrowgate.h"
#include "card_processors/hg_options.h"
#include "card_processors/outside_fixture.h"
#include "config/datacfg_secrets.h"
#include "core/work_selections.h"
#include "platform/net/ftp_client.h"
#include "support/file_support.h"
#include "support/gpg_home.h"

namespace quorvane::testing {

inline constexpr const char* kAuthPassword = "auth-Pw-7731";
inline constexpr const char* kBillPassword = "bill-Pw-5519";
inline constexpr const char* kInstallPassphrase = "install-Phrase-42";
inline constexpr const char* kPeerPassphrase = "peer-Phrase-17";

/// The two GnuPG homes of the exchange, made once for the test program: the installation's
/// key pair ("Quorvane Test <quorvane@test>") and Harrowgate's ("ostrander"), each home holding
/// the other's public key.
struct HarrowgateKeys {
    GpgHome install;
    GpgHome peer;

    HarrowgateKeys() {
        const std::string mine =
            install.makeKey("Quorvane Test <quorvane@test>", kInstallPassphrase);
        const std::string theirs =
            peer.makeKey("ostrander <ostrander@harrow.test>", kPeerPassphrase);
        const std::filesystem::path installRing = install.path() / "install.pub";
        const std::filesystem::path peerRing = peer.path() / "peer.pub";
        EXPECT_TRUE(install.exportPublicRing(installRing, {mine}));
        EXPECT_TRUE(peer.exportPublicRing(peerRing, {theirs}));
        EXPECT_TRUE(install.importKeys(peerRing));
        EXPECT_TRUE(peer.importKeys(installRing));
    }
};

/// The program's keys (made at the first call; their homes and agents go at its end).
inline HarrowgateKeys& harrowgateKeys() {
    static HarrowgateKeys keys;
    return keys;
}

/// The `datacfg` fields of the exchange: the FTP staging folder, the names, the servers
/// "hgauth" (user "auth", request to "in/", response from "out/") and "hgbill" (user "bill",
/// "bills/"), and the installation's GnuPG home.
inline std::vector<std::pair<std::string, platform::Value>> harrowgateDatacfg(
    const std::filesystem::path& staging) {
    using platform::Value;
    return {{"ftpdir", Value(staging.string())},
            {"hg_vndcode", Value("QV")},
            {"hg_vendor", Value("HG01")},
            {"ftpserver", Value("hgauth")},
            {"ftpuser", Value("auth")},
            {"ftpsenddir", Value("in/")},
            {"ftpgetdir", Value("out/")},
            {"ftpserver1", Value("hgbill")},
            {"ftpuser1", Value("bill")},
            {"ftpdir1", Value("bills/")},
            {"pgpkeydir", Value(harrowgateKeys().install.path().string())},
            {"pgpuser", Value("quorvane@test")}};
}

/// Stores a secret of the data set's `datacfg` row as the settings screen does.
inline void storeHarrowgateSecret(core::Session& session, const char* field,
                                  const std::string& clear) {
    platform::Table* datacfg = core::dataSetTable(session, "datacfg");
    ASSERT_NE(datacfg, nullptr);
    datacfg->goTop();
    ASSERT_TRUE(config::storeDatacfgSecret(session, *datacfg, field, clear));
}

class HarrowgateTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        OutsideBatchTest::SetUp();
        useClient(53);
        // Client 53's state codes, filled outside the program.
        data().ensureTable(*m_registry.find("hgstatecode"));
        m_staging = outsideFolder() / "ftp";
        std::filesystem::create_directories(m_staging);
        setDataSetRow("datacfg", harrowgateDatacfg(m_staging));
        storeSecret("ftppssword", kAuthPassword);
        storeSecret("ftppsswrd1", kBillPassword);
        storeSecret("pgppssword", kInstallPassphrase);
        auto ftp = std::make_unique<platform::FolderFtpClient>(m_config.home / "ftproot");
        ftp->acceptLogin("hgauth", "auth", kAuthPassword);
        ftp->acceptLogin("hgbill", "bill", kBillPassword);
        for (const auto& [server, folder] : std::vector<std::pair<const char*, const char*>>{
                 {"hgauth", "in"}, {"hgauth", "out"}, {"hgbill", "bills"}}) {
            std::filesystem::create_directories(ftp->serverFolder(server) / folder);
        }
        m_ftp = ftp.get();
        card_processors::useHarrowgateFtpClient(session(), std::move(ftp));
    }

    void storeSecret(const char* field, const std::string& clear) {
        storeHarrowgateSecret(session(), field, clear);
    }

    /// The next hg_options: the FTP box as `ftp`, then OK (or Cancel).
    void expectOptions(bool ftp, bool ok = true) {
        m_rig->screens.expectForm<card_processors::HgOptions>(
            [this, ftp, ok](card_processors::HgOptions& options) {
                m_optionsShown.push_back(options.question() +
                                         (options.pgpNoteVisible() ? " (with PGP)" : "") +
                                         (options.lftp() ? " [FTP]" : ""));
                options.setFtp(ftp);
                if (ok) {
                    options.ok();
                } else {
                    options.cancel();
                }
            });
    }

    std::filesystem::path requestFile() const { return outsideFolder() / "QV.HG01.AUT1"; }
    std::filesystem::path encryptedRequest() const { return m_staging / "QV.HG01.AUTH"; }
    std::filesystem::path plainResponse() const { return outsideFolder() / "QV.HG01.RESP"; }
    std::filesystem::path fetchedResponse() const { return m_staging / "QV.HG01.RESP.PGP"; }
    std::filesystem::path sentRequest() const {
        return m_ftp->serverFolder("hgauth") / "in" / "QV.HG01.AUTH";
    }
    std::filesystem::path serverResponse() const {
        return m_ftp->serverFolder("hgauth") / "out" / "QV.HG01.RESP.PGP";
    }
    std::filesystem::path sentBilling() const {
        return m_ftp->serverFolder("hgbill") / "bills" / "ASWC0305.txt";
    }

    /// The request as Harrowgate reads it: the sent file decrypted with ostrander's key.
    std::string requestAsReceived() {
        const std::filesystem::path plain = m_config.home / "received.AUT1";
        EXPECT_TRUE(harrowgateKeys().peer.gpgDecrypt(sentRequest(), plain, kPeerPassphrase));
        return readFile(plain);
    }

    /// Harrowgate's response: the records given, encrypted for the installation's key and put
    /// where the evaluator fetches it.
    void respond(const std::string& plain) { respondInto(serverResponse(), plain); }
    void respondInto(const std::filesystem::path& target, const std::string& plain) {
        const std::filesystem::path file = m_config.home / "response.plain";
        writeFile(file, plain);
        ASSERT_TRUE(harrowgateKeys().peer.gpgEncrypt(file, target, "quorvane@test"));
    }

    /// A response record: the request record with the answer code at position 214.
    static std::string answered(const std::string& requestRecord, char code) {
        std::string record = requestRecord.substr(0, 350);
        record[213] = code;
        return record + "\r\n";
    }
    /// The records of a request file, without their line ends.
    static std::vector<std::string> recordsOf(const std::string& text) {
        std::vector<std::string> records;
        for (size_t at = 0; at + 350 <= text.size(); at += 352) {
            records.push_back(text.substr(at, 350));
        }
        return records;
    }

    std::filesystem::path m_staging;
    platform::FolderFtpClient* m_ftp = nullptr;
    /// Each hg_options shown: its question, its PGP note and its FTP box as it opened.
    std::vector<std::string> m_optionsShown;
};

}  // namespace quorvane::testing
