#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// The work an Argon2id password hash costs: passes and memory in bytes.
struct PasswordHashCost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;

    /// The cost of a login check (libsodium's interactive limits); the default everywhere.
    static PasswordHashCost interactive();
    /// The least cost libsodium accepts; for tests only.
    static PasswordHashCost minimum();
};

/// A salted Argon2id hash of the password in libsodium's text form (at most 127
/// characters, no blanks). Throws std::runtime_error only when libsodium cannot start or
/// runs out of memory.
[[nodiscard]] std::string hashPassword(
    std::string_view password, const PasswordHashCost& cost = PasswordHashCost::interactive());

/// True when `hash` is a hash made by hashPassword of exactly this password. Trailing
/// blanks of `hash` (the padding of a fixed-width column) are ignored; a malformed or
/// empty hash gives false.
[[nodiscard]] bool verifyPassword(std::string_view password, std::string_view hash);

/// True when `hash` was made with another cost than `cost` or is not a valid hash, so
/// that the password should be hashed again at the next successful check.
[[nodiscard]] bool needsRehash(std::string_view hash,
                               const PasswordHashCost& cost = PasswordHashCost::interactive());

}  // namespace quorvane::platform
