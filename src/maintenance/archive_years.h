#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/table.h"

namespace quorvane::maintenance {

/// The message of a data set whose list of archived years cannot be opened.
inline constexpr std::string_view kOrdrhistMissingText =
    "ERROR -111: Unable to open table ORDRHIST";

/// One archived year of the current data set: a row of `ordrhist`.
struct ArchiveYear {
    int year = 0;
    std::string dirname;  // the year's sub-folder of the data folder, trimmed
    std::string folder;   // the data folder, "/" and dirname
};

/// The archived years of the current data set, newest year first, read from `ordrhist` of
/// the data folder (rows flagged deleted are not listed). nullopt when the data set has no
/// `ordrhist` table; nothing is shown, the caller shows kOrdrhistMissingText where it must.
[[nodiscard]] std::optional<std::vector<ArchiveYear>> archiveYears(core::Session& session);

/// A table of an archived year (`orders`, `items`, `payments`) opened shared on `tag` (none
/// when empty) apart from the work areas, so that the caller holds one year open at a time
/// and closes it by dropping it. nullptr when the year's folder has no such table.
[[nodiscard]] std::unique_ptr<platform::Table> openArchiveTable(core::Session& session,
                                                                const ArchiveYear& year,
                                                                std::string_view name,
                                                                std::string_view tag = {});

}  // namespace quorvane::maintenance
