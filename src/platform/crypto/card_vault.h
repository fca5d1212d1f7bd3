#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/secret.h"

namespace quorvane::platform {

/// Where the vault's key file is: `[security] card_key_file` of "quorvane.ini" in the
/// program folder `home`; a relative name is taken under `home`. Without the file or the
/// key, "private/card.key" under `home` (a folder of its own, outside the data folders).
[[nodiscard]] std::filesystem::path cardKeyFileSetting(const std::filesystem::path& home);

/// The encryption of card numbers and other secrets kept at rest. One 32-byte key in a key
/// file of its own; from it two keys are derived under different contexts, one that
/// encrypts (XChaCha20-Poly1305 IETF) and one that makes keyed hashes for equality look-ups,
/// so a hash never tells anything about the encryption key.
class CardVault {
public:
    static constexpr std::size_t kKeyBytes = 32;
    /// The first byte of every stored ciphertext: the layout of what follows.
    static constexpr unsigned char kFormatVersion = 1;
    using Key = std::array<unsigned char, kKeyBytes>;

    /// The vault of a key file. A missing file is made with 32 random bytes, owner-only
    /// (0600), its folder made owner-only (0700) when missing. nullopt with the reason in
    /// `error` when the file cannot be made or read, is not exactly 32 bytes, or it or its
    /// folder can be read or written by others than the owner.
    [[nodiscard]] static std::optional<CardVault> open(const std::filesystem::path& keyFile,
                                                       std::string& error);
    /// A vault over a key held in memory.
    explicit CardVault(const Key& key);
    CardVault(const CardVault& other);
    CardVault& operator=(const CardVault& other);
    ~CardVault();

    /// The text encrypted with a fresh random nonce, as text a memo column holds (base64 of
    /// the version byte, the nonce and the ciphertext with its tag). `context` (a table and
    /// field name, say) is bound to the ciphertext: decrypting it under another context fails.
    [[nodiscard]] std::string encrypt(std::string_view clear, std::string_view context = {}) const;
    /// The clear text of a value made by encrypt() with the same key and context; nullopt
    /// with the reason in `error` for a wrong key, a changed or cut value, another version.
    [[nodiscard]] std::optional<Secret> decrypt(std::string_view stored, std::string& error,
                                                std::string_view context = {}) const;

    /// A keyed hash of the text (BLAKE2b under the derived hash key), as 64 lower-case hex
    /// digits: equal texts give equal hashes under one key, and nothing without it.
    [[nodiscard]] std::string keyedHash(std::string_view text) const;

private:
    void wipe();

    Key m_encryptionKey{};
    Key m_hashKey{};
};

/// The first six digits of a card number, dashes and blanks ignored; fewer when it has fewer.
/// A text with any other character (a marker, a masked number) is no card number: "".
[[nodiscard]] std::string cardFirst6(std::string_view number);
/// The last four digits of a card number, read as cardFirst6 reads it.
[[nodiscard]] std::string cardLast4(std::string_view number);
/// A card number as screens show it: one "*" for every digit but the last four, then those
/// ("************1111"); a number of four digits or fewer is all "*". Dashes and blanks
/// are dropped; "" for a text that is no card number (as cardFirst6).
[[nodiscard]] std::string maskCardNumber(std::string_view number);

}  // namespace quorvane::platform
