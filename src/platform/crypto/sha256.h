#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// The SHA-256 digest of `text` (OpenSSL EVP) as 64 lower-case hexadecimal digits.
[[nodiscard]] std::string sha256Hex(std::string_view text);

/// The SHA-256 digest of a file's bytes, as sha256Hex; nullopt when the file cannot be read.
[[nodiscard]] std::optional<std::string> fileSha256Hex(const std::filesystem::path& file);

}  // namespace quorvane::platform
