#pragma once

#include <cstdint>
#include <string_view>

#include "core/session.h"
#include "exports/accounting/export_orders_screens.h"
#include "exports/accounting/gl_export.h"

namespace quorvane::exports {

/// The G/L run values of a process row and the batch screen's run values.
GlRun glRunOf(core::Session& session, const ExportRunValues& run, std::string_view mode, int64_t batch);

/// `greatplains_post_gl` (mode "NEW" or "REDO", batch number) as the batch screen runs it:
/// the selection, the pick list with "Post G/L ", then the posting of the chosen orders.
void greatplains_post_gl(core::Session& session, ExportRunValues& run, std::string_view mode,
                         int64_t batch);

}  // namespace quorvane::exports
