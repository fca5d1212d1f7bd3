#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// The 16-byte MD5 digest of `text` (OpenSSL EVP). For signatures a peer asks for; never for
/// passwords.
[[nodiscard]] std::array<unsigned char, 16> md5Digest(std::string_view text);

/// The MD5 digest of `text` as 32 lower-case hexadecimal digits.
[[nodiscard]] std::string md5Hex(std::string_view text);

}  // namespace quorvane::platform
