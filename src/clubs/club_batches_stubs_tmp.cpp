// TEMPORARY: stands in for the run, selection, options and run reports until they are merged.
#include <stdexcept>

#include "clubs/club_options.h"
#include "clubs/club_run.h"
#include "clubs/club_run_reports.h"

namespace quorvane::clubs {

// Throws rather than returning a count, so a caller cannot mistake the result for a run with no
// orders.
int64_t clubmktpRedo(core::Session&, int64_t) { throw std::logic_error("clubmktpRedo stub"); }
int64_t clubmktpNew(core::Session&, const ClubRunRange&) { throw std::logic_error("clubmktpNew stub"); }
// The range stays as the caller filled it, since the throw comes before any write.
bool clubopts(core::Session&, ClubRunRange&) { throw std::logic_error("clubopts stub"); }
// Shares its text with `clubopts` and `cancel`, so the message alone does not tell which was
// reached.
void ClubOptions::continueRun() { throw std::logic_error("clubopts stub"); }
void ClubOptions::cancel() { throw std::logic_error("clubopts stub"); }
// Leaves `currbatchno` of the run unchanged.
int clubaddo(core::Session&, ClubRun&) { throw std::logic_error("clubaddo stub"); }
int clubrep(core::Session&, int64_t) { throw std::logic_error("clubrep stub"); }
int64_t showRunExceptions(core::Session&, int64_t, std::string_view) {
    throw std::logic_error("showRunExceptions stub");
}

}  // namespace quorvane::clubs
