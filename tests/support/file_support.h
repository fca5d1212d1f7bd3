#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::testing {

/// The bytes of a file; empty when it cannot be read.
[[nodiscard]] std::string readFile(const std::filesystem::path& file);
/// Writes the bytes as the whole file, making its folder first when it is missing.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
/// The build folder: the nearest folder above the running test program that holds a CMake
/// cache.
[[nodiscard]] std::filesystem::path buildFolder();
/// The folder where tests leave what a person may look at afterwards (screenshots):
/// <build>/Testing/artefacts, made when missing.
[[nodiscard]] std::filesystem::path artefactFolder();

}  // namespace quorvane::testing
