#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::testing {

/// The bytes of a file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::filesystem::path& file);
/// Writes the bytes as the whole file, making its folder first when it is missing.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quorvane::testing
