#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/secret.h"

namespace quorvane::platform {

/// What a PGP operation gave back: ok, or the library's error text for people. The text never
/// holds the pass phrase.
struct PgpResult {
    bool ok = false;
    std::string error;
};

/// Gives the pass phrase of a secret key when a decryption needs it; nullopt refuses (the
/// decryption then fails). Asked once per decryption at most.
using PassphraseSource = std::function<std::optional<Secret>()>;

/// PGP encryption and decryption of files (GPGME, OpenPGP) over one GnuPG home folder that
/// holds the key rings. Encryption needs only public keys; decryption the home's secret key
/// and its pass phrase, which reaches GnuPG through a callback (loopback pinentry), never a
/// command line, file or message. Output files are written beside their final name and
/// renamed into place when the operation succeeded, owner-only; a failure leaves no output.
class Pgp {
public:
    /// `home`: the GnuPG home (key folder). `publicRing`: a key ring file whose keys are
    /// imported into the home when one of them is missing there (empty: none).
    Pgp(std::filesystem::path home, std::filesystem::path publicRing = {});
    ~Pgp();
    Pgp(const Pgp&) = delete;
    Pgp& operator=(const Pgp&) = delete;

    /// Opens the home and imports the public ring when needed. Called by the operations
    /// below; callable first to learn of a bad home or ring early.
    [[nodiscard]] PgpResult open();

    /// The fingerprint of the one usable key (not revoked, expired, disabled or invalid, able
    /// to encrypt when `forEncryption`, holding a secret key when not) one of whose user IDs
    /// contains `userId`, ignoring letter case. Empty with `error` set when none or more than
    /// one key match, or `userId` is blank.
    [[nodiscard]] std::string findKey(std::string_view userId, bool forEncryption,
                                      std::string& error);

    /// Encrypts `source` into `destination` (binary OpenPGP) for the key findKey() names for
    /// `userId`. The key is trusted as the configured recipient.
    [[nodiscard]] PgpResult encryptFile(const std::filesystem::path& source,
                                        const std::filesystem::path& destination,
                                        std::string_view userId);
    /// Decrypts `source` (binary or armoured OpenPGP) into `destination` with the home's
    /// secret key, asking `passphrase` when the key needs it. A wrong pass phrase, a missing
    /// secret key or a damaged file fail with the library's text.
    [[nodiscard]] PgpResult decryptFile(const std::filesystem::path& source,
                                        const std::filesystem::path& destination,
                                        const PassphraseSource& passphrase);

    [[nodiscard]] const std::filesystem::path& home() const { return m_home; }

private:
    struct Context;

    std::filesystem::path m_home;
    std::filesystem::path m_publicRing;
    std::unique_ptr<Context> m_context;
};

}  // namespace quorvane::platform
