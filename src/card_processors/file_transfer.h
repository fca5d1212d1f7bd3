#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/secret.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class FtpClient;
}  // namespace quorvane::platform

namespace quorvane::card_processors {

/// The remote name of a transfer: the trimmed directory followed directly by the file-name
/// part of `filename` (the text after its last "/" or "\"), nothing put between them.
[[nodiscard]] std::string ftpRemoteName(std::string_view directory, std::string_view filename);

/// `ftptransfer`: sends the local file `cfilename` (trimmed) to the remote name on `cserver`
/// (`lget` false), or fetches the remote name into the local file `cfilename`, replacing it
/// (`lget` true). Server, user, password and directory are trimmed; the transfer is binary.
/// True when the client reports success; false after the client's error text was shown in a
/// message box that waits for the user. A password never appears in a message.
[[nodiscard]] bool ftptransfer(core::Session& session, platform::FtpClient& client,
                               std::string_view cserver, std::string_view cuser,
                               const platform::Secret& cpassword, std::string_view cdirectory,
                               std::string_view cfilename, bool lget = false);

/// `pgpcryptocx`: encrypts `csourcefile` into `cdestinationfile` for the public key of the
/// user ID (`ldecrypt` false), or decrypts it with that user's secret key and the data set's
/// pass phrase (`ldecrypt` true). The user ID is `cuserid`, else `datacfg.pgpuser`, trimmed.
/// The GnuPG home is `datacfg.pgpkeydir`; `datacfg.pgppubkr`, a file name in that folder, is
/// imported when its keys are missing there. The pass phrase (`datacfg.pgppssword`) is read
/// from the vault only for a decryption, and goes to GnuPG through a callback. True on
/// success; false after the library's text (or what is wrong with the settings) was shown in
/// a message box that waits for the user.
[[nodiscard]] bool pgpcryptocx(core::Session& session, std::string_view csourcefile,
                               std::string_view cdestinationfile, bool ldecrypt,
                               std::string_view cuserid = {});

}  // namespace quorvane::card_processors
