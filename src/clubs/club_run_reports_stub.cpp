// Temporary: stands in for the run reports until they land.
#include "clubs/club_run_reports.h"

namespace quorvane::clubs {
int64_t buildRunSummary(core::Session&, int64_t) { return 0; }
int clubrep(core::Session&, int64_t) { return 0; }
int64_t buildRunExceptions(core::Session&, int64_t) { return 0; }
int64_t showRunExceptions(core::Session&, int64_t, std::string_view) { return 0; }
void registerClubRunLayouts(platform::ReportCatalog&) {}
}  // namespace quorvane::clubs
