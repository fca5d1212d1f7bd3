#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class FtpClient;
}  // namespace quorvane::platform

namespace quorvane::card_processors {

/// Client 53's own processor, Harrowgate: an authorisation batch goes out as a fixed-width
/// request encrypted for "ostrander" and sent by FTP, its response comes back by FTP and is
/// decrypted and evaluated; a settlement batch goes out as a billing file that settles its
/// rows at once. Each run first shows `hg_options`.
///
/// Safety rules of these runs: rows are never sent twice (a row marked sent is never written
/// again, and no request goes out while another Harrowgate batch still waits for its
/// response, since the request and response names are shared); the marks and holds commit
/// before the FTP send, so a kill loses at most a send; the plain request and response are
/// owner-only and removed once the batch is answered (the response kept as a masked backup);
/// the FTP passwords and the PGP pass phrase come from the vault just before use and never
/// appear in a message, log or file.

/// The files of one installation's exchange.
struct HarrowgateFiles {
    /// `datacfg.ext_cc_dir`: the plain request and the decrypted response.
    std::filesystem::path cardFolder;
    /// `datacfg.ftpdir` (the card folder when empty): the encrypted request and response and
    /// the billing file.
    std::filesystem::path stagingFolder;
    /// `datacfg.hg_vndcode` + "." + `datacfg.hg_vendor`.
    std::string baseName;

    [[nodiscard]] std::filesystem::path requestFile() const;       // card folder, ".AUT1"
    [[nodiscard]] std::filesystem::path encryptedRequest() const;  // staging, ".AUTH"
    [[nodiscard]] std::filesystem::path fetchedResponse() const;   // staging, ".RESP.PGP"
    [[nodiscard]] std::filesystem::path plainResponse() const;     // card folder, ".RESP"
    /// Staging folder + "ASWC" + MMDD + ".txt".
    [[nodiscard]] std::filesystem::path billingFile(int month, int day) const;
};

/// The FTP client the Harrowgate runs use (libcurl's unless a test put another in place).
[[nodiscard]] platform::FtpClient& harrowgateFtpClient(core::Session& session);
/// Puts `client` in place of the session's FTP client.
void useHarrowgateFtpClient(core::Session& session, std::unique_ptr<platform::FtpClient> client);

/// `cc_requestfile_harrowgate_processor`: the authorisation request of the batch, written,
/// marked and held, then encrypted and sent when the user chose FTP. The count of records
/// written (also in BatchRun::sentcnt), or -1 (also there) when the card folder is missing,
/// the user cancelled, nothing is to be sent or another Harrowgate batch still waits.
int64_t cc_requestfile_harrowgate_processor(core::Session& session, int64_t batchno,
                                            std::string_view procsetlfield);

/// `cc_billingfile_harrowgate_processor`: the billing file of the settlement batch, written
/// and its rows, payments and orders settled ("A") before it is sent. The count of detail
/// records written (also in BatchRun::sentcnt), or -1 as the request writer, and when the user
/// keeps a billing file written earlier today.
int64_t cc_billingfile_harrowgate_processor(core::Session& session, int64_t batchno,
                                            std::string_view procsetlfield);

/// `cc_harrowgate_evaluate_resp`: the response fetched by FTP (or picked) and decrypted
/// (when asked), then evaluated by ProcessAnsFile. 0 when a response was read, -1 when
/// nothing was applied.
int cc_harrowgate_evaluate_resp(core::Session& session, int64_t batchno,
                                std::string_view procsetlfield);

}  // namespace quorvane::card_processors
