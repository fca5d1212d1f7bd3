#include "shell/settings_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerSettingsPanel(core::Modules&) {}

}  // namespace quorvane::shell
