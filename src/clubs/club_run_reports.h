#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::clubs {

inline constexpr std::string_view kRunSummaryArea = "tempord";
inline constexpr std::string_view kRunSummaryLayout = "clubsumm";
inline constexpr std::string_view kRunExceptionsArea = "temp_rc_excepts";
inline constexpr std::string_view kRunExceptionsLayout = "rep_club_exceptions";

/// Builds the run summary rows of club run `runNumber` into `tempord`: one row per order of
/// the run, with the last date, days and date type of the membership's row of the
/// selection when it is there; customer-number order. Returns the row count.
int64_t buildRunSummary(core::Session& session, int64_t runNumber);

/// `clubrep`: the run summary built and printed through `clubsumm` (previewed for the
/// support login in debug mode). 0.
int clubrep(core::Session& session, int64_t runNumber);

/// The exceptions of club run `runNumber` with the customers' names, built into
/// `temp_rc_excepts`. Returns the row count.
int64_t buildRunExceptions(core::Session& session, int64_t runNumber);

/// With exception rows of `runNumber`: `question`, then the exceptions previewed and the
/// offer to print them. Returns the row count; the work table is closed afterwards.
int64_t showRunExceptions(core::Session& session, int64_t runNumber, std::string_view question);

/// Registers `clubsumm` and `rep_club_exceptions`.
void registerClubRunLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::clubs
