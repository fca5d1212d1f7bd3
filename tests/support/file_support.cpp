/*
 * Moves whole files to and from disk as raw bytes, and finds the build tree by climbing from the
 * running executable, which needs Linux's /proc.
 */
#include "support/file_support.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvane::testing {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) {
        // A failure here is not reported; it shows only as the open below failing, after which the
        // write does nothing.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path buildFolder() {
    std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The root is its own parent, so without the last test a search that finds no cache would
    // never end; it returns the root instead.
    while (!folder.empty() && !std::filesystem::exists(folder / "CMakeCache.txt") &&
           folder != folder.root_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

std::filesystem::path artefactFolder() {
    const std::filesystem::path folder = buildFolder() / "Testing" / "artefacts";
    // Unlike in writeFile, a failure here throws.
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace quorvane::testing
