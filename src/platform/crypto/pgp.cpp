/*
 * Encrypts and decrypts files through GPGME, using one GnuPG home folder per Pgp object. open()
 * builds the GPGME context on first need and stores it in m_context only after its last step
 * succeeded, so a failed open can be tried again. decryptFile() and findKey() call open()
 * themselves, and encryptFile() reaches it through findKey(). Input is loaded into memory, the
 * result is collected in memory too, and writeOutput() touches the destination only after GPGME
 * reported success. The operations share the one context without a lock, so calls on the same
 * object must not overlap.
 */
#include "platform/crypto/pgp.h"

#include <gpgme.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/files/atomic_file.h"

namespace quorvane::platform {

namespace fs = std::filesystem;

// Owns the GPGME context handle. The handle stays null when gpgme_new fails, and the destructor
// then has nothing to release.
struct Pgp::Context {
    gpgme_ctx_t ctx = nullptr;
    ~Context() {
        if (ctx != nullptr) {
            gpgme_release(ctx);
        }
    }
};

namespace {

void initialiseGpgmeOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // GPGME initialises itself in this call, which has to come before its other functions;
        // call_once covers several Pgp objects opening in different threads.
        gpgme_check_version(nullptr);
        // With a null context this sets the default for contexts made later, so it must run before
        // gpgme_new.
        gpgme_set_locale(nullptr, LC_CTYPE, "C");
    });
}

std::string errorText(gpgme_error_t error) {
    return gpgme_strerror(error);
}

/// A GPGME data object released with its scope.
class Data {
public:
    Data() = default;
    ~Data() {
        if (m_data != nullptr) {
            gpgme_data_release(m_data);
        }
    }
    // A copy would release the same handle a second time.
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // For GPGME calls that create an object and store its handle here. Use it once per Data: a
    // second creation would overwrite the first handle, which would then never be released.
    gpgme_data_t* out() { return &m_data; }
    gpgme_data_t get() const { return m_data; }
    /// The bytes written into a memory data object.
    std::string bytes() const {
        // Seeking to the end yields the size; a failed seek gives a negative number and so an
        // empty text. The second seek goes back to the start, because reading begins at the
        // current position.
        const off_t end = gpgme_data_seek(m_data, 0, SEEK_END);
        std::string text(end > 0 ? static_cast<size_t>(end) : 0, '\0');
        gpgme_data_seek(m_data, 0, SEEK_SET);
        size_t done = 0;
        while (done < text.size()) {
            // One read may deliver less than asked for, so the loop goes on from `done`; if it
            // stops early, the resize below cuts off the unfilled zero bytes.
            const ssize_t n = gpgme_data_read(m_data, text.data() + done, text.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        text.resize(done);
        return text;
    }

private:
    gpgme_data_t m_data = nullptr;
};

/// A GPGME key reference released with its scope.
class KeyRef {
public:
    ~KeyRef() {
        if (m_key != nullptr) {
            gpgme_key_unref(m_key);
        }
    }
    gpgme_key_t* out() { return &m_key; }
    gpgme_key_t get() const { return m_key; }

private:
    gpgme_key_t m_key = nullptr;
};

std::string lowered(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 have where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Rejects keys that are revoked, expired, disabled or invalid. Otherwise the purpose decides:
// encryption needs the encrypt capability, the other case only that a secret part is present.
bool usable(gpgme_key_t key, bool forEncryption) {
    if (key->revoked || key->expired || key->disabled || key->invalid) {
        return false;
    }
    return forEncryption ? key->can_encrypt != 0 : key->secret != 0;
}

// Looks for `wanted` anywhere in a valid user ID: "billing" matches "EU Billing (main)". `wanted`
// must already be in lower case, since only the key's side is lowered here, and must not be empty,
// since an empty text is found in any string. findKey() sees to both.
bool userIdMatches(gpgme_key_t key, const std::string& wanted) {
    for (gpgme_user_id_t uid = key->uids; uid != nullptr; uid = uid->next) {
        if (uid->revoked || uid->invalid || uid->uid == nullptr) {
            continue;
        }
        if (lowered(uid->uid).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

PgpResult failed(std::string text) {
    return {false, std::move(text)};
}

/// Writes `bytes` to `destination` through a temporary name, owner-only.
PgpResult writeOutput(const fs::path& destination, const std::string& bytes) {
    try {
        // Exceptions stop here, so a failed write reaches the caller as a PgpResult like the GPGME
        // errors do.
        AtomicFile file(destination);
        file.write(bytes);
        file.commit(true);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return {true, {}};
}

/// The decryption's side of the pass phrase callback.
struct PassphraseHook {
    // Borrowed from the caller of decryptFile(); it has to stay alive while the decryption runs.
    const PassphraseSource* source = nullptr;
    bool asked = false;
    bool refused = false;
    bool wrong = false;
};

// GnuPG calls this from inside gpgme_op_decrypt, and the answer goes through `fd`, not through the
// return value. The flags left in the hook let decryptFile() tell a wrong pass phrase from one
// that was not given.
gpgme_error_t passphraseCallback(void* hook, const char*, const char*, int previousWasBad, int fd) {
    auto& state = *static_cast<PassphraseHook*>(hook);
    if (previousWasBad != 0 || state.asked) {
        // The one pass phrase we hold was refused: asking again would only repeat it.
        state.wrong = true;
        return gpg_error(GPG_ERR_BAD_PASSPHRASE);
    }
    state.asked = true;
    std::optional<Secret> passphrase;
    // An empty std::function counts as a refusal; calling it would throw through GPGME's C code.
    if (state.source != nullptr && *state.source) {
        passphrase = (*state.source)();
    }
    if (!passphrase) {
        state.refused = true;
        return gpg_error(GPG_ERR_CANCELED);
    }
    // A reference, so no further copy of the pass phrase is made; the Secret itself ends with this
    // function.
    const std::string& clear = passphrase->reveal();
    // GPGME expects the pass phrase to end with a newline. gpgme_io_writen returns 0 only when all
    // bytes were written.
    if (gpgme_io_writen(fd, clear.data(), clear.size()) != 0 || gpgme_io_writen(fd, "\n", 1) != 0) {
        return gpg_error_from_syserror();
    }
    return 0;
}

}  // namespace

Pgp::Pgp(fs::path home, fs::path publicRing)
    : m_home(std::move(home)), m_publicRing(std::move(publicRing)) {}

// Defined here because deleting the unique_ptr's Context needs the complete type, which the header
// only declares.
Pgp::~Pgp() = default;

PgpResult Pgp::open() {
    // After the first success later calls end here, so the folder and the ring are not looked at
    // again.
    if (m_context) {
        return {true, {}};
    }
    initialiseGpgmeOnce();
    std::error_code error;
    if (m_home.empty() || !fs::is_directory(m_home, error)) {
        return failed("The PGP key folder " + m_home.string() + " does not exist.");
    }
    if (gpgme_error_t e = gpgme_engine_check_version(GPGME_PROTOCOL_OpenPGP)) {
        return failed("GnuPG cannot be used: " + errorText(e));
    }
    // A local owner until the end: each early return below releases the half-prepared context.
    auto context = std::make_unique<Context>();
    if (gpgme_error_t e = gpgme_new(&context->ctx)) {
        return failed("GnuPG cannot be used: " + errorText(e));
    }
    gpgme_set_protocol(context->ctx, GPGME_PROTOCOL_OpenPGP);
    // The null program name keeps the default gpg engine; only the home folder is replaced.
    if (gpgme_error_t e = gpgme_ctx_set_engine_info(context->ctx, GPGME_PROTOCOL_OpenPGP, nullptr,
                                                    m_home.c_str())) {
        return failed("GnuPG cannot use the key folder " + m_home.string() + ": " + errorText(e));
    }
    gpgme_set_armor(context->ctx, 0);
    gpgme_set_offline(context->ctx, 1);
    gpgme_set_keylist_mode(context->ctx, GPGME_KEYLIST_MODE_LOCAL);

    if (!m_publicRing.empty()) {
        if (!fs::is_regular_file(m_publicRing, error)) {
            return failed("The public key ring " + m_publicRing.string() + " does not exist.");
        }
        // The ring's keys as the file holds them, then those the home lacks.
        std::vector<std::string> ringKeys;
        {
            // The inner scope keeps the data object alive for as long as the listing reads from it
            // and releases it afterwards.
            Data ring;
            if (gpgme_error_t e = gpgme_data_new_from_file(ring.out(), m_publicRing.c_str(), 1)) {
                return failed("The public key ring " + m_publicRing.string() +
                              " cannot be read: " + errorText(e));
            }
            if (gpgme_error_t e = gpgme_op_keylist_from_data_start(context->ctx, ring.get(), 0)) {
                return failed("The public key ring " + m_publicRing.string() +
                              " cannot be read: " + errorText(e));
            }
            gpgme_key_t key = nullptr;
            while (gpgme_op_keylist_next(context->ctx, &key) == 0) {
                if (key->fpr != nullptr) {
                    ringKeys.emplace_back(key->fpr);
                }
                // gpgme_op_keylist_next hands over a reference with each key, which must be given
                // back; the fingerprint was copied before.
                gpgme_key_unref(key);
            }
            gpgme_op_keylist_end(context->ctx);
        }
        bool missing = false;
        for (const std::string& fingerprint : ringKeys) {
            KeyRef key;
            // Any failure of the lookup counts as a missing key, and one is enough to import the
            // whole ring. If the ring holds A and B and the home only A, the lookup of B fails and
            // both go through the import, which merges A with what is there.
            if (gpgme_get_key(context->ctx, fingerprint.c_str(), key.out(), 0) != 0) {
                missing = true;
                break;
            }
        }
        if (missing) {
            // The listing has consumed the first data object, so the import starts from a fresh
            // one.
            Data ring;
            gpgme_error_t e = gpgme_data_new_from_file(ring.out(), m_publicRing.c_str(), 1);
            if (e == 0) {
                e = gpgme_op_import(context->ctx, ring.get());
            }
            if (e != 0) {
                return failed("The public key ring " + m_publicRing.string() +
                              " cannot be imported: " + errorText(e));
            }
        }
    }
    m_context = std::move(context);
    return {true, {}};
}

std::string Pgp::findKey(std::string_view userId, bool forEncryption, std::string& error) {
    error.clear();
    const PgpResult opened = open();
    if (!opened.ok) {
        error = opened.error;
        return {};
    }
    std::string wanted = lowered(userId);
    // Trims blanks on both sides: "  ab " becomes "ab ", then "ab". With blanks only, the first
    // erase gets npos and empties the text; the second then computes npos + 1, which wraps to 0,
    // and has nothing left to remove.
    wanted.erase(0, wanted.find_first_not_of(' '));
    wanted.erase(wanted.find_last_not_of(' ') + 1);
    if (wanted.empty()) {
        error = "No PGP user ID was given.";
        return {};
    }
    gpgme_ctx_t ctx = m_context->ctx;
    // The null pattern lists all keys of the home, and the matching is done below. The last
    // argument restricts the list to secret keys when the key is not meant for encryption.
    if (gpgme_error_t e = gpgme_op_keylist_start(ctx, nullptr, forEncryption ? 0 : 1)) {
        error = "The PGP keys cannot be listed: " + errorText(e);
        return {};
    }
    // Collecting fingerprints in a set makes a key that is listed twice count once, while two
    // different keys remain ambiguous and are refused.
    std::set<std::string> matches;
    gpgme_key_t key = nullptr;
    while (gpgme_op_keylist_next(ctx, &key) == 0) {
        if (key->fpr != nullptr && usable(key, forEncryption) && userIdMatches(key, wanted)) {
            matches.insert(key->fpr);
        }
        gpgme_key_unref(key);
    }
    gpgme_op_keylist_end(ctx);
    const std::string quoted = "\"" + std::string(userId) + "\"";
    if (matches.empty()) {
        error = forEncryption ? "No usable PGP public key matches the user ID " + quoted + "."
                              : "No PGP secret key matches the user ID " + quoted + ".";
        return {};
    }
    if (matches.size() > 1) {
        error = "More than one PGP key matches the user ID " + quoted + ".";
        return {};
    }
    return *matches.begin();
}

PgpResult Pgp::encryptFile(const fs::path& source, const fs::path& destination,
                           std::string_view userId) {
    std::string error;
    const std::string fingerprint = findKey(userId, true, error);
    if (fingerprint.empty()) {
        return failed(error);
    }
    // m_context is set at this point: findKey() returns a fingerprint only after a successful
    // open().
    gpgme_ctx_t ctx = m_context->ctx;
    KeyRef key;
    if (gpgme_error_t e = gpgme_get_key(ctx, fingerprint.c_str(), key.out(), 0)) {
        return failed("The PGP key of " + std::string(userId) + " cannot be read: " + errorText(e));
    }
    std::error_code exists;
    Data plain;
    if (!fs::is_regular_file(source, exists) ||
        gpgme_data_new_from_file(plain.out(), source.c_str(), 1) != 0) {
        return failed("The file " + source.string() + " cannot be read.");
    }
    Data cipher;
    if (gpgme_error_t e = gpgme_data_new(cipher.out())) {
        return failed(errorText(e));
    }
    // GPGME reads the recipients up to the null entry.
    gpgme_key_t recipients[] = {key.get(), nullptr};
    // The recipient is the key the installation configured; GnuPG's web of trust has no say.
    if (gpgme_error_t e = gpgme_op_encrypt(ctx, recipients, GPGME_ENCRYPT_ALWAYS_TRUST, plain.get(),
                                           cipher.get())) {
        return failed("PGP encryption failed: " + errorText(e));
    }
    // The result can name recipients that were left out, so it is checked besides the return code
    // before anything is written.
    gpgme_encrypt_result_t result = gpgme_op_encrypt_result(ctx);
    if (result != nullptr && result->invalid_recipients != nullptr) {
        return failed("PGP encryption failed: " + errorText(result->invalid_recipients->reason));
    }
    return writeOutput(destination, cipher.bytes());
}

PgpResult Pgp::decryptFile(const fs::path& source, const fs::path& destination,
                           const PassphraseSource& passphrase) {
    const PgpResult opened = open();
    if (!opened.ok) {
        return opened;
    }
    gpgme_ctx_t ctx = m_context->ctx;
    std::error_code exists;
    Data cipher;
    if (!fs::is_regular_file(source, exists) ||
        gpgme_data_new_from_file(cipher.out(), source.c_str(), 1) != 0) {
        return failed("The file " + source.string() + " cannot be read.");
    }
    Data plain;
    if (gpgme_error_t e = gpgme_data_new(plain.out())) {
        return failed(errorText(e));
    }
    PassphraseHook hook;
    hook.source = &passphrase;
    // Loopback mode routes GnuPG's question to the callback instead of a pinentry dialog.
    gpgme_set_pinentry_mode(ctx, GPGME_PINENTRY_MODE_LOOPBACK);
    gpgme_set_passphrase_cb(ctx, &passphraseCallback, &hook);
    const gpgme_error_t e = gpgme_op_decrypt(ctx, cipher.get(), plain.get());
    // The hook lives on this stack frame while the context outlives it, so the callback must be
    // removed before any return.
    gpgme_set_passphrase_cb(ctx, nullptr, nullptr);
    if (e != 0) {
        // The hook knows the cause more precisely than `e`, so its flags are asked first.
        if (hook.wrong) {
            return failed("PGP decryption failed: " + errorText(gpg_error(GPG_ERR_BAD_PASSPHRASE)));
        }
        if (hook.refused) {
            return failed("PGP decryption failed: no pass phrase was given.");
        }
        return failed("PGP decryption failed: " + errorText(e));
    }
    return writeOutput(destination, plain.bytes());
}

}  // namespace quorvane::platform
