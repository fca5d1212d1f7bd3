#include "platform/crypto/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "platform/crypto/sodium_init.h"

namespace quorvane::platform {
namespace {

/// The hash as libsodium wants it: without column padding; empty when it cannot be a hash.
std::string hashText(std::string_view hash) {
    size_t end = hash.find_last_not_of(' ');
    if (end == std::string_view::npos) {
        return {};
    }
    hash = hash.substr(0, end + 1);
    // crypto_pwhash_STRBYTES includes the terminating NUL; an embedded NUL would make
    // libsodium read a different hash than the one stored.
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(hash);
}

}  // namespace

PasswordHashCost PasswordHashCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::string hashPassword(std::string_view password, const PasswordHashCost& cost) {
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.opsLimit, cost.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing failed (out of memory)");
    }
    return std::string(out);
}

bool verifyPassword(std::string_view password, std::string_view hash) {
    ensureSodium();
    const std::string text = hashText(hash);
    if (text.empty()) {
        return false;
    }
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

bool needsRehash(std::string_view hash, const PasswordHashCost& cost) {
    ensureSodium();
    const std::string text = hashText(hash);
    if (text.empty()) {
        return true;
    }
    // 1 means other limits, -1 a string that is no Argon2id hash: both call for a new one.
    return crypto_pwhash_str_needs_rehash(text.c_str(), cost.opsLimit, cost.memLimit) != 0;
}

}  // namespace quorvane::platform
