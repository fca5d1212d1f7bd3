/*
 * Keeps one master key in a private file and uses two keys derived from it to encrypt texts and to
 * hash them for look-ups. Opening a vault makes the file if nothing stands at its path, then reads
 * it back through the same checks an older file gets, derives the two keys and wipes the master.
 * Encrypting and decrypting share one byte layout (version, nonce, ciphertext with tag), so they
 * have to change together. The card number helpers need no key and rest on one digit reader.
 */
#include "platform/crypto/card_vault.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <QSettings>
#include <QString>

#include "platform/crypto/sodium_init.h"

namespace quorvane::platform {
namespace {

// crypto_kdf contexts are exactly eight characters; the two keys differ by context and id.
constexpr char kEncryptionContext[crypto_kdf_CONTEXTBYTES + 1] = "QVvaultE";
// Changing a context, or the id used with it, derives another key: values stored earlier would no
// longer decrypt or match their hashes.
constexpr char kHashContext[crypto_kdf_CONTEXTBYTES + 1] = "QVvaultH";
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Takes the reason from errno, so call it straight after the failed call, or put errno back first
// as makeKeyFile does after its unlink.
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

/// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    // Negative means nothing to close, as after a failed open. Don't copy this object: both copies
    // would close the same descriptor.
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

/// Makes the key file: 32 random bytes written to a temporary name and linked to the final
/// one, so two sessions that make it at the same time end with one whole key. False with the
/// reason when it cannot be written; true also when another session linked its key first.
bool makeKeyFile(const std::filesystem::path& keyFile, std::string& error) {
    const std::filesystem::path folder = keyFile.parent_path();
    std::error_code code;
    // Only a folder made here has its mode set; one that exists is left as it is and judged by
    // readKeyFile.
    if (!folder.empty() && !std::filesystem::exists(folder, code)) {
        std::filesystem::create_directories(folder, code);
        if (code) {
            error = "The card key folder " + folder.string() + " cannot be made: " + code.message();
            return false;
        }
        // create_directories leaves the mode to the umask, so the innermost folder is narrowed
        // explicitly. Parents made along the way keep the mode they got.
        if (::chmod(folder.c_str(), 0700) != 0) {
            error = systemError("The card key folder cannot be made private:", folder);
            return false;
        }
    }
    std::filesystem::path temporary = keyFile;
    // Unique per attempt, also between sessions of one process.
    temporary += ".new." + std::to_string(::getpid()) + "." + std::to_string(randombytes_random());
    ::unlink(temporary.c_str());
    // O_EXCL refuses a name that already exists, and the mode is given at creation, so there is no
    // moment at which the file is open to other users.
    FileDescriptor out{
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (out.fd < 0) {
        error = systemError("The card key file cannot be made:", temporary);
        return false;
    }
    CardVault::Key key{};
    randombytes_buf(key.data(), key.size());
    // A short write counts as a failure. The fsync comes before the link, so the final name is not
    // given to a key whose bytes are still waiting to reach the disk.
    const bool written =
        ::write(out.fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
        ::fsync(out.fd) == 0;
    sodium_memzero(key.data(), key.size());
    if (!written) {
        error = systemError("The card key file cannot be written:", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    // Unlike a rename, link fails when the name exists. A key linked first is therefore not
    // replaced, which would make values encrypted under it unreadable.
    const bool linked = ::link(temporary.c_str(), keyFile.c_str()) == 0;
    // Saved because the unlink below may change errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (!linked && linkError != EEXIST) {
        errno = linkError;
        error = systemError("The card key file cannot be made:", keyFile);
        return false;
    }
    return true;
}

/// Reads the key, refusing a file or folder that others may read or change.
bool readKeyFile(const std::filesystem::path& keyFile, CardVault::Key& key, std::string& error) {
    // A bare file name has an empty parent path, which stat would reject; its folder is the
    // current one.
    const std::filesystem::path folder =
        keyFile.parent_path().empty() ? std::filesystem::path(".") : keyFile.parent_path();
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        error = systemError("The card key folder cannot be read:", folder);
        return false;
    }
    // Whoever can write to the folder can swap the key file for another, whatever the file's own
    // mode is.
    if ((folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "The card key folder " + folder.string() +
                " can be changed by other users; it must be writable by its owner only.";
        return false;
    }
    FileDescriptor in{::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) {
        error = systemError("The card key file cannot be opened:", keyFile);
        return false;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the type, owner, mode and size tested belong to
    // the very file that is read.
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "The card key file " + keyFile.string() + " is not a plain file.";
        return false;
    }
    // A mode of 0640 fails here through its group read bit. The owner must be the effective user
    // of this process.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || info.st_uid != ::geteuid()) {
        error = "The card key file " + keyFile.string() +
                " may be read by other users; it must belong to this user with permissions 0600.";
        return false;
    }
    if (info.st_size != static_cast<off_t>(CardVault::kKeyBytes)) {
        error = "The card key file " + keyFile.string() + " is damaged: it must hold exactly " +
                std::to_string(CardVault::kKeyBytes) + " bytes.";
        return false;
    }
    if (::read(in.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        error = systemError("The card key file cannot be read:", keyFile);
        return false;
    }
    return true;
}

bool isCardSeparator(char c) {
    return c == ' ' || c == '-';
}

// Blanks and dashes are skipped, so "12-34 5" gives "12345", while "**12" gives an empty text and
// not "12".
std::string cardDigits(std::string_view number) {
    std::string digits;
    for (char c : number) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!isCardSeparator(c)) {
            // Not a card number in any form: nothing of it is taken as one.
            return {};
        }
    }
    return digits;
}

}  // namespace

std::filesystem::path cardKeyFileSetting(const std::filesystem::path& home) {
    const std::filesystem::path fallback = home / "private" / "card.key";
    const std::filesystem::path file = home / "quorvane.ini";
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return fallback;
    }
    QSettings ini(QString::fromStdString(file.string()), QSettings::IniFormat);
    // A missing entry reads as empty text, and one of blanks only is trimmed to it, so both take
    // the fallback.
    const std::string named =
        ini.value("security/card_key_file").toString().trimmed().toStdString();
    if (named.empty()) {
        return fallback;
    }
    const std::filesystem::path path(named);
    // With a home of /opt/app, "keys/a.key" becomes /opt/app/keys/a.key, while an absolute name is
    // used unchanged.
    return path.is_absolute() ? path : home / path;
}

std::optional<CardVault> CardVault::open(const std::filesystem::path& keyFile, std::string& error) {
    // Must come before makeKeyFile, which draws random bytes from libsodium.
    ensureSodium();
    error.clear();
    if (keyFile.empty()) {
        error = "No card key file is named.";
        return std::nullopt;
    }
    std::error_code code;
    // symlink_status looks at the link itself, so a dangling link counts as present. It goes on to
    // readKeyFile, where O_NOFOLLOW refuses it, and no key is made.
    if (!std::filesystem::exists(std::filesystem::symlink_status(keyFile, code)) &&
        !makeKeyFile(keyFile, error)) {
        return std::nullopt;
    }
    Key key{};
    if (!readKeyFile(keyFile, key, error)) {
        // A short read may have left part of the key here, so the buffer is wiped on failure too.
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    CardVault vault(key);
    sodium_memzero(key.data(), key.size());
    return vault;
}

// Holds on to the derived keys only; the caller still owns the master key and has to wipe it, as
// open does.
CardVault::CardVault(const Key& key) {
    ensureSodium();
    crypto_kdf_derive_from_key(m_encryptionKey.data(), m_encryptionKey.size(), 1,
                               kEncryptionContext, key.data());
    crypto_kdf_derive_from_key(m_hashKey.data(), m_hashKey.size(), 2, kHashContext, key.data());
}

// With copying declared and no move, moving a vault copies its keys as well. Each object wipes its
// own pair when destroyed.
CardVault::CardVault(const CardVault& other) = default;
CardVault& CardVault::operator=(const CardVault& other) = default;

CardVault::~CardVault() {
    wipe();
}

void CardVault::wipe() {
    // A plain memset on memory about to die may be optimised away; sodium_memzero is not.
    sodium_memzero(m_encryptionKey.data(), m_encryptionKey.size());
    sodium_memzero(m_hashKey.data(), m_hashKey.size());
}

std::string CardVault::encrypt(std::string_view clear, std::string_view context) const {
    // Five characters of text need 1 + 24 + 5 + 16 = 46 bytes, which become 64 base64 characters.
    std::vector<unsigned char> sealed(1 + kNonceBytes + clear.size() + kTagBytes);
    sealed[0] = kFormatVersion;
    unsigned char* nonce = sealed.data() + 1;
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long length = 0;
    // The context is authenticated but not stored in the result, so the caller has to supply the
    // same one again to decrypt.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceBytes, &length, reinterpret_cast<const unsigned char*>(clear.data()),
        clear.size(), reinterpret_cast<const unsigned char*>(context.data()), context.size(),
        nullptr, nonce, m_encryptionKey.data());
    sealed.resize(1 + kNonceBytes + length);
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The encoded length counts the closing NUL, which the resize below cuts off.
    std::string text(sodium_base64_encoded_len(sealed.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), variant);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<Secret> CardVault::decrypt(std::string_view stored, std::string& error,
                                         std::string_view context) const {
    error.clear();
    // The decoder is given no characters to ignore, so trailing blanks or newlines would make it
    // reject the value.
    while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\n')) {
        stored.remove_suffix(1);
    }
    // Base64 text is longer than the bytes it stands for, so its own length is room enough.
    std::vector<unsigned char> sealed(stored.size());
    size_t length = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), stored.data(), stored.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        error = "The stored value is not an encrypted value.";
        return std::nullopt;
    }
    // The least valid length is 41 bytes, that of an empty text. Shorter input has to stop here,
    // or the unsigned subtractions below would wrap round to huge sizes.
    if (length < 1 + kNonceBytes + kTagBytes) {
        error = "The encrypted value is cut short.";
        return std::nullopt;
    }
    if (sealed[0] != kFormatVersion) {
        error = "The encrypted value has a form this program does not know (version " +
                std::to_string(sealed[0]) + ").";
        return std::nullopt;
    }
    const unsigned char* nonce = sealed.data() + 1;
    const unsigned char* cipher = nonce + kNonceBytes;
    const size_t cipherLength = length - 1 - kNonceBytes;
    std::string clear(cipherLength - kTagBytes, '\0');
    unsigned long long clearLength = 0;
    // The tag covers ciphertext and context together, so a failure cannot tell a wrong key from a
    // changed value or another context.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(clear.data()), &clearLength, nullptr, cipher,
            cipherLength, reinterpret_cast<const unsigned char*>(context.data()), context.size(),
            nonce, m_encryptionKey.data()) != 0) {
        sodium_memzero(clear.data(), clear.size());
        error =
            "The encrypted value cannot be read with this key: the key is another or the "
            "value was changed.";
        return std::nullopt;
    }
    clear.resize(clearLength);
    Secret secret(clear);
    // Wiped once the Secret has been made, so the clear text does not linger in freed memory.
    sodium_memzero(clear.data(), clear.size());
    return secret;
}

std::string CardVault::keyedHash(std::string_view text) const {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       m_hashKey.data(), m_hashKey.size());
    // 32 hash bytes give 64 digits, and one more place is needed for the NUL that sodium_bin2hex
    // writes; pop_back removes it.
    std::string hex(hash.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.pop_back();
    return hex;
}

std::string cardFirst6(std::string_view number) {
    return cardDigits(number).substr(0, 6);
}

std::string cardLast4(std::string_view number) {
    const std::string digits = cardDigits(number);
    // The size test keeps the unsigned subtraction from wrapping: three digits start at 0, sixteen
    // at 12.
    return digits.substr(digits.size() > 4 ? digits.size() - 4 : 0);
}

std::string maskCardNumber(std::string_view number) {
    const std::string digits = cardDigits(number);
    // Showing the last four of so short a number would show all of it.
    if (digits.size() <= 4) {
        return std::string(digits.size(), '*');
    }
    return std::string(digits.size() - 4, '*') + digits.substr(digits.size() - 4);
}

}  // namespace quorvane::platform
