#include "shell/reports_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerReportsPanel(core::Modules&) {}

}  // namespace quorvane::shell
