#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace quorvane::core {

/// The folder and a name below it, joined by one `/`; a folder that already ends in a
/// separator gets none added, and an empty folder gives the name alone.
[[nodiscard]] std::string joinFolder(std::string_view folder, std::string_view name);
/// The folder with a `/` added unless it ends in a separator already (either one); an empty
/// text gets one too, as the system's own check adds it.
[[nodiscard]] std::string withTrailingSeparator(std::string_view folder);
/// A folder as stored or typed (Windows form with backslashes or ours with slashes,
/// absolute or relative to the installation folder) as an absolute folder of this machine;
/// the workstation folder `c:\dravo` (any case) and the folders below it map to the store's
/// workstation folder, and a folder that is not there as written takes the letter case of
/// the folder on disk that differs from it only in case. Empty stays empty.
[[nodiscard]] std::string localFolder(Session& session, std::string_view folder);
/// The key that compares folders as the system does: case-blind, either separator, with or
/// without a trailing separator, relative or absolute. Empty for an empty folder.
[[nodiscard]] std::string folderKey(Session& session, std::string_view folder);
/// A stored folder as the program shows it: trimmed, with `/` for each separator and, where
/// it names a folder that is there, that folder's letter case; relative stays relative.
[[nodiscard]] std::string shownFolder(Session& session, std::string_view folder);

}  // namespace quorvane::core
