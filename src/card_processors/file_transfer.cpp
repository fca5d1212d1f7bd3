/*
 * Carries files to and from an FTP server and encrypts or decrypts them through GnuPG. A transfer
 * takes its login from the caller, while the encryption side reads its key folder, key ring and
 * default user from datacfg. Settings are checked before GnuPG is given a file, and a failure ends
 * in one helper that shows the text and yields false. For a decryption the pass phrase is fetched
 * by a callback, so it is read late and its own error text has to be carried back separately.
 */
#include "card_processors/file_transfer.h"

#include <filesystem>
#include <optional>

#include "card_processors/answer_evaluation.h"
#include "config/datacfg_secrets.h"
#include "core/session.h"
#include "platform/crypto/pgp.h"
#include "platform/net/ftp_client.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;

namespace {

// Trimmed, so a field that holds only blanks counts as empty in the checks of pgpcryptocx.
std::string setting(core::Session& session, std::string_view field) {
    return platform::alltrim(platform::textOf(batchSetting(session, "datacfg", field)));
}

// Gives false so that a caller can show the text and leave in one return statement.
bool failedWith(core::Session& session, const std::string& text) {
    session.ui().message(platform::MessageKind::Message, text);
    return false;
}

/// True when `name` is a plain file name: no folder part and not "." or "..".
bool plainFileName(const std::string& name) {
    // An empty name passes too, so the caller tests for that first. "keys.gpg" is accepted,
    // "sub/keys.gpg" and ".." are not, which keeps the ring inside the key folder.
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string ftpRemoteName(std::string_view directory, std::string_view filename) {
    const std::string file = platform::alltrim(filename);
    const size_t cut = file.find_last_of("/\\");
    // The directory must bring its own separator: "in/" with "C:\out\a.txt" gives "in/a.txt", but
    // "in" gives "ina.txt".
    return platform::alltrim(directory) + (cut == std::string::npos ? file : file.substr(cut + 1));
}

bool ftptransfer(core::Session& session, platform::FtpClient& client, std::string_view cserver,
                 std::string_view cuser, const platform::Secret& cpassword,
                 std::string_view cdirectory, std::string_view cfilename, bool lget) {
    const std::string local = platform::alltrim(cfilename);
    if (local.empty()) {
        return failedWith(session, "No file was named for the FTP transfer.");
    }
    platform::FtpLogin login;
    login.server = platform::alltrim(cserver);
    login.user = platform::alltrim(cuser);
    login.password = platform::Secret(platform::alltrim(cpassword.reveal()));
    const std::string remote = ftpRemoteName(cdirectory, local);
    // The source comes first in both calls, so the two names change places between get and put.
    const platform::FtpResult result =
        lget ? client.get(login, remote, local) : client.put(login, local, remote);
    if (!result.ok) {
        return failedWith(session, result.error);
    }
    return true;
}

bool pgpcryptocx(core::Session& session, std::string_view csourcefile,
                 std::string_view cdestinationfile, bool ldecrypt, std::string_view cuserid) {
    const std::string keyFolder = setting(session, "pgpkeydir");
    if (keyFolder.empty()) {
        return failedWith(session, "The PGP key folder (datacfg.pgpkeydir) is not set.");
    }
    std::error_code error;
    if (!fs::is_directory(keyFolder, error)) {
        return failedWith(
            session, "The PGP key folder (datacfg.pgpkeydir) " + keyFolder + " does not exist.");
    }
    const std::string ringName = setting(session, "pgppubkr");
    // An empty ring name is allowed and reaches Pgp as an empty path.
    if (!ringName.empty() && !plainFileName(ringName)) {
        return failedWith(session,
                          "The public key ring (datacfg.pgppubkr) must name a file in "
                          "the PGP key folder.");
    }
    std::string userId = platform::alltrim(cuserid);
    if (userId.empty()) {
        userId = setting(session, "pgpuser");
    }
    if (userId.empty()) {
        return failedWith(session, "No PGP user ID was given and datacfg.pgpuser is empty.");
    }
    const fs::path source = platform::alltrim(csourcefile);
    const fs::path destination = platform::alltrim(cdestinationfile);

    platform::Pgp pgp(keyFolder, ringName.empty() ? fs::path() : fs::path(keyFolder) / ringName);
    if (!ldecrypt) {
        const platform::PgpResult result = pgp.encryptFile(source, destination, userId);
        return result.ok || failedWith(session, result.error);
    }
    std::string keyError;
    // Looked up before decryption starts, so a missing key is reported without the pass phrase
    // being read.
    if (pgp.findKey(userId, false, keyError).empty()) {
        return failedWith(session, keyError);
    }
    // The pass phrase leaves the vault only when GnuPG asks for it; one still stored in the
    // clear moves into the vault at this first use.
    std::string secretError;
    // Captures secretError by reference, so that variable has to outlive the decryptFile call
    // below.
    const platform::PassphraseSource passphrase = [&]() -> std::optional<platform::Secret> {
        if (platform::Table* datacfg = session.area("datacfg")) {
            // A table left past its last row is moved to its first one; when it has no rows, the
            // move into the vault is skipped.
            if (datacfg->eof()) {
                datacfg->goTop();
            }
            if (!datacfg->eof() && !config::moveDatacfgSecretsToVault(session, *datacfg)) {
                secretError = "The pass phrase could not be moved into the card vault.";
                return std::nullopt;
            }
        }
        std::optional<platform::Secret> phrase =
            config::datacfgSecret(session, "pgppssword", secretError);
        if (phrase) {
            // Only trailing blanks are cut; leading ones stay part of the phrase.
            return platform::Secret(platform::rtrim(phrase->reveal()));
        }
        return std::nullopt;
    };
    const platform::PgpResult result = pgp.decryptFile(source, destination, passphrase);
    if (!result.ok) {
        // The library knows only that it got no phrase, so the reason noted by the callback is
        // added to its text.
        return failedWith(session,
                          secretError.empty() ? result.error : result.error + " " + secretError);
    }
    return true;
}

}  // namespace quorvane::card_processors
