#include "core/folders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::core {

namespace {

namespace fs = std::filesystem;

/// The workstation folder of the Windows desktop, in lower case and with slashes.
constexpr std::string_view kWindowsWorkstation = "c:/dravo";

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string slashes(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '\\') {
            c = '/';
        }
    }
    return s;
}

/// The entry of `folder` named `name` but for letter case; the first by name when several
/// are.
std::optional<fs::path> caseBlindEntry(const fs::path& folder, const std::string& name) {
    const std::string wanted = platform::lower(name);
    std::optional<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (platform::lower(entry) == wanted && (!found || entry < *found)) {
            found = std::move(entry);
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return folder / *found;
}

/// An absolute path as it is on disk: folders written in another letter case (folders an
/// older installation stored in capitals) take the case of the folder that is there; from
/// the first part with no such folder on, the path stays as written.
std::string diskCase(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) {
        return path;
    }
    fs::path resolved;
    bool matching = true;
    for (const fs::path& part : fs::path(path)) {
        if (resolved.empty()) {
            resolved = part;
            continue;
        }
        if (matching && !fs::exists(resolved / part, ec)) {
            if (std::optional<fs::path> entry = caseBlindEntry(resolved, part.string())) {
                resolved = std::move(*entry);
                continue;
            }
            matching = false;
        }
        resolved /= part;
    }
    return resolved.string();
}

}  // namespace

std::string joinFolder(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    return withTrailingSeparator(folder) + std::string(name);
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string f(folder);
    if (f.empty() || !isSeparator(f.back())) {
        f += '/';
    }
    return f;
}

std::string localFolder(Session& session, std::string_view folder) {
    std::string f = slashes(platform::alltrim(folder));
    if (f.empty()) {
        return f;
    }
    const std::string lowered = platform::lower(f);
    if (lowered.starts_with(kWindowsWorkstation) && (lowered.size() == kWindowsWorkstation.size() ||
                                                     lowered[kWindowsWorkstation.size()] == '/')) {
        f = session.store().config().workstation.string() + f.substr(kWindowsWorkstation.size());
    }
    return diskCase(session.store().normaliseFolder(f));
}

std::string folderKey(Session& session, std::string_view folder) {
    return platform::lower(localFolder(session, folder));
}

std::string shownFolder(Session& session, std::string_view folder) {
    const std::string shown = slashes(platform::alltrim(folder));
    size_t end = shown.size();
    while (end > 0 && shown[end - 1] == '/') {
        --end;
    }
    const std::string named = shown.substr(0, end);
    const std::string local = localFolder(session, named);
    if (named.empty() || local.size() < named.size()) {
        return shown;
    }
    // The text names the folder when it is the end of the folder it opens, whole parts
    // only; the folder's own letters then replace the stored ones.
    const size_t start = local.size() - named.size();
    const bool wholeParts = start == 0 || local[start - 1] == '/' || named.front() == '/';
    if (!wholeParts || platform::lower(local.substr(start)) != platform::lower(named)) {
        return shown;
    }
    return local.substr(start) + shown.substr(end);
}

}  // namespace quorvane::core
