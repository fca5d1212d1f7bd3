#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/ui.h"

namespace quorvane::core {

/// The exact solution text the recovery sets before it logs.
inline constexpr const char* kNoInformationSolution =
    "No Information on this error - please print and fax error message to Wendmere "
    "Technologies.";

/// The open-error log: "errorlog.txt" in the workstation temp folder (`tempdir`), or in the
/// workstation folder when `tempdir` is empty.
[[nodiscard]] std::filesystem::path openErrorLogPath(Session& session);

/// The twelve-line block of one failure, each line a CR LF followed by its text. `alias` is
/// the work area selected when the error occurred.
[[nodiscard]] std::string openErrorBlock(const Session& session,
                                         const platform::OpenErrorDetails& details,
                                         std::string_view alias);

/// Appends the block of a failure to the open-error log in one write, so the blocks of two
/// sessions never interleave. A log that cannot be written is skipped, since the
/// recovery's box must still appear.
void LOGERROR(Session& session, const platform::OpenErrorDetails& details);

/// Appends `text` to a file (created when missing) with one write(); false on failure.
[[nodiscard]] bool appendInOneWrite(const std::filesystem::path& file, std::string_view text);

}  // namespace quorvane::core
