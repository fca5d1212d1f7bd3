#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::testing {

/// A throwaway GnuPG home in a short folder under /tmp (the agent's socket path must stay
/// short), its agent told to keep no pass phrase in its cache and to allow loopback
/// pass phrases. Keys are made by GPGME. The destructor ends the home's own gpg-agent
/// (gpgconf --kill) and removes the folder.
class GpgHome {
public:
    GpgHome();
    ~GpgHome();
    GpgHome(const GpgHome&) = delete;
    GpgHome& operator=(const GpgHome&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

    /// Makes a key pair (signing key and encryption subkey) for `userId` protected by
    /// `passphrase` (empty: none); returns its fingerprint, or empty after a test failure.
    std::string makeKey(const std::string& userId, const std::string& passphrase);
    /// Writes the public keys of the home (all when `fingerprints` is empty) as a binary key
    /// ring file; false after a test failure.
    bool exportPublicRing(const std::filesystem::path& ring,
                          const std::vector<std::string>& fingerprints = {}) const;

    /// Imports the keys of a key ring file (binary or armoured) into this home; false after a
    /// test failure.
    bool importKeys(const std::filesystem::path& ring) const;

    /// The peer's side, by the gpg program of this home (not GPGME), so that the files the
    /// program writes are checked by another reader: encrypt `source` for `recipient`, or
    /// decrypt `source` with `passphrase`. False when gpg failed.
    /// `armour`: ASCII-armoured output instead of binary.
    bool gpgEncrypt(const std::filesystem::path& source, const std::filesystem::path& destination,
                    const std::string& recipient, bool armour = false) const;
    bool gpgDecrypt(const std::filesystem::path& source, const std::filesystem::path& destination,
                    const std::string& passphrase) const;

private:
    std::filesystem::path m_path;
};

}  // namespace quorvane::testing
