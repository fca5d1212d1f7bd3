/*
 * Builds GnuPG homes for tests and works on them from two sides. Key making, export and import go
 * through GPGME, each call with a context that lives only as long as the call; encryption and
 * decryption run the gpg program and go by its exit status. Both sides meet in the folder m_path,
 * where the agent's settings are written before a key can be made. GPGME errors become test
 * failures here, while a failed gpg run is only returned as false.
 */
#include "support/gpg_home.h"

#include <gpgme.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "support/outside_tools.h"

namespace quorvane::testing {

namespace {

/// A GPGME context on one home, with loopback pass phrases from `passphrase`.
class HomeContext {
public:
    explicit HomeContext(const std::filesystem::path& home, std::string passphrase = {})
        : m_passphrase(std::move(passphrase)) {
        // This call also initialises the library, so it must come before the other GPGME calls.
        gpgme_check_version(nullptr);
        gpgme_set_locale(nullptr, LC_CTYPE, "C");
        if (gpgme_new(&m_ctx) != 0) {
            // A null context is the only sign of failure, so callers test get() before they use
            // it.
            m_ctx = nullptr;
            return;
        }
        gpgme_set_protocol(m_ctx, GPGME_PROTOCOL_OpenPGP);
        // Set on this context alone, so the user's own GnuPG home is left out of it. The null file
        // name keeps the default gpg program.
        gpgme_ctx_set_engine_info(m_ctx, GPGME_PROTOCOL_OpenPGP, nullptr, home.c_str());
        // Loopback sends pass phrase requests to the callback set below instead of opening a
        // pinentry window, which would hang a test run.
        gpgme_set_pinentry_mode(m_ctx, GPGME_PINENTRY_MODE_LOOPBACK);
        // GPGME keeps `this` as the hook, so the object must stay at its address; with copying
        // deleted there is no move either.
        gpgme_set_passphrase_cb(m_ctx, &HomeContext::give, this);
    }
    ~HomeContext() {
        if (m_ctx != nullptr) {
            gpgme_release(m_ctx);
        }
    }
    HomeContext(const HomeContext&) = delete;
    HomeContext& operator=(const HomeContext&) = delete;

    gpgme_ctx_t get() const { return m_ctx; }

private:
    // Answers a pass phrase request by writing the phrase and a newline, which ends it, to `fd`.
    // The flag for an earlier bad try is ignored, so a repeated request gets the same phrase.
    static gpgme_error_t give(void* hook, const char*, const char*, int, int fd) {
        const std::string& passphrase = static_cast<HomeContext*>(hook)->m_passphrase;
        gpgme_io_writen(fd, passphrase.data(), passphrase.size());
        gpgme_io_writen(fd, "\n", 1);
        return 0;
    }

    gpgme_ctx_t m_ctx = nullptr;
    std::string m_passphrase;
};

}  // namespace

GpgHome::GpgHome() {
    std::string pattern = "/tmp/qg-XXXXXX";
    // mkdtemp replaces the six X's in place, so after success `pattern` holds the real folder
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a GnuPG home");
    }
    m_path = pattern;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    // No cached pass phrase: every decryption asks, so a wrong one is always refused. The
    // fewest key-stretching rounds: these keys guard nothing, and each use would cost a second.
    std::ofstream(m_path / "gpg-agent.conf")
        << "allow-loopback-pinentry\ndefault-cache-ttl 0\nmax-cache-ttl 0\ns2k-count 65536\n";
}

GpgHome::~GpgHome() {
    int status = 0;
    // The agent works from this folder, so it is ended before the folder goes. Neither the status
    // nor a removal error is reported, as a destructor should not throw.
    runCommand("gpgconf --homedir " + shellQuoted(m_path.string()) + " --kill all 2>&1", status);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string GpgHome::makeKey(const std::string& userId, const std::string& passphrase) {
    HomeContext context(m_path, passphrase);
    if (context.get() == nullptr) {
        ADD_FAILURE() << "GPGME cannot make a context";
        return {};
    }
    // FORCE allows a second key with the same user ID. An empty pass phrase needs NOPASSWD, which
    // makes the key unprotected instead of asking for a phrase.
    const unsigned int flags = GPGME_CREATE_NOEXPIRE | GPGME_CREATE_FORCE |
                               (passphrase.empty() ? GPGME_CREATE_NOPASSWD : 0);
    if (gpgme_error_t e = gpgme_op_createkey(context.get(), userId.c_str(), "future-default", 0, 0,
                                             nullptr, flags)) {
        ADD_FAILURE() << "GPGME cannot make a key for " << userId << ": " << gpgme_strerror(e);
        return {};
    }
    gpgme_genkey_result_t result = gpgme_op_genkey_result(context.get());
    if (result == nullptr || result->fpr == nullptr) {
        ADD_FAILURE() << "GPGME made no key for " << userId;
        return {};
    }
    // Copied at once, because the result belongs to the context and later operations on it replace
    // the result.
    const std::string fingerprint = result->fpr;
    gpgme_key_t key = nullptr;
    if (gpgme_get_key(context.get(), fingerprint.c_str(), &key, 0) != 0) {
        ADD_FAILURE() << "the new key of " << userId << " cannot be read";
        return {};
    }
    // can_encrypt speaks for the whole key with its subkeys, so a subkey is added only when the
    // "future-default" choice brought none that encrypts.
    const bool canEncrypt = key->can_encrypt != 0;
    if (!canEncrypt &&
        gpgme_op_createsubkey(context.get(), key, "cv25519", 0, 0,
                              GPGME_CREATE_ENCR | GPGME_CREATE_NOEXPIRE |
                                  (passphrase.empty() ? GPGME_CREATE_NOPASSWD : 0)) != 0) {
        ADD_FAILURE() << "GPGME cannot add an encryption key for " << userId;
    }
    // gpgme_get_key handed over a reference, which must be given back whether or not a subkey was
    // added.
    gpgme_key_unref(key);
    return fingerprint;
}

bool GpgHome::exportPublicRing(const std::filesystem::path& ring,
                               const std::vector<std::string>& fingerprints) const {
    HomeContext context(m_path);
    gpgme_data_t data = nullptr;
    if (context.get() == nullptr || gpgme_data_new(&data) != 0) {
        ADD_FAILURE() << "GPGME cannot export keys";
        return false;
    }
    std::vector<const char*> patterns;
    for (const std::string& fingerprint : fingerprints) {
        patterns.push_back(fingerprint.c_str());
    }
    // GPGME reads the patterns up to a null pointer. The entries point into `fingerprints`, which
    // outlives the export; with no fingerprints the list is not passed at all, and that means
    // every key.
    patterns.push_back(nullptr);
    const gpgme_error_t e = gpgme_op_export_ext(
        context.get(), fingerprints.empty() ? nullptr : patterns.data(), 0, data);
    size_t size = 0;
    // Releases the data object but hands its buffer to the caller, so the bytes are copied into a
    // string and the buffer goes back through gpgme_free. This happens before the error is looked
    // at, so a failed export leaks nothing.
    char* bytes = gpgme_data_release_and_get_mem(data, &size);
    const std::string exported(bytes != nullptr ? bytes : "", size);
    gpgme_free(bytes);
    // An export that matches no key can end without an error, so an empty result counts as a
    // failure too.
    if (e != 0 || exported.empty()) {
        ADD_FAILURE() << "GPGME exported no keys: " << gpgme_strerror(e);
        return false;
    }
    std::ofstream(ring, std::ios::binary | std::ios::trunc) << exported;
    return true;
}

bool GpgHome::importKeys(const std::filesystem::path& ring) const {
    HomeContext context(m_path);
    gpgme_data_t data = nullptr;
    // The 1 makes GPGME read the file into memory now, so a missing file fails here and not during
    // the import.
    if (context.get() == nullptr || gpgme_data_new_from_file(&data, ring.c_str(), 1) != 0) {
        ADD_FAILURE() << "GPGME cannot read " << ring;
        return false;
    }
    const gpgme_error_t e = gpgme_op_import(context.get(), data);
    gpgme_data_release(data);
    if (e != 0) {
        ADD_FAILURE() << "GPGME cannot import " << ring << ": " << gpgme_strerror(e);
        return false;
    }
    return true;
}

bool GpgHome::gpgEncrypt(const std::filesystem::path& source,
                         const std::filesystem::path& destination, const std::string& recipient,
                         bool armour) const {
    int status = 0;
    // Imported keys carry no trust, and gpg in batch mode would refuse to encrypt to them without
    // "--trust-model always". "--yes" lets an existing destination be overwritten.
    runCommand("gpg --homedir " + shellQuoted(m_path.string()) +
                   " --batch --yes --quiet --trust-model always" + (armour ? " --armor" : "") +
                   " --recipient " + shellQuoted(recipient) + " --output " +
                   shellQuoted(destination.string()) + " --encrypt " +
                   shellQuoted(source.string()) + " 2>&1",
               status);
    return status == 0;
}

bool GpgHome::gpgDecrypt(const std::filesystem::path& source,
                         const std::filesystem::path& destination,
                         const std::string& passphrase) const {
    // The phrase reaches gpg by a file, so it does not show in the command line. The inner block
    // closes the stream before gpg reads it, and the file is removed whether or not gpg succeeds.
    const std::filesystem::path phraseFile = m_path / "phrase.txt";
    {
        std::ofstream out(phraseFile, std::ios::binary | std::ios::trunc);
        out << passphrase;
    }
    std::filesystem::permissions(
        phraseFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    int status = 0;
    runCommand("gpg --homedir " + shellQuoted(m_path.string()) +
                   " --batch --yes --quiet --pinentry-mode loopback --passphrase-file " +
                   shellQuoted(phraseFile.string()) + " --output " +
                   shellQuoted(destination.string()) + " --decrypt " +
                   shellQuoted(source.string()) + " 2>&1",
               status);
    std::filesystem::remove(phraseFile);
    return status == 0;
}

}  // namespace quorvane::testing
