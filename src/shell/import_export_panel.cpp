#include "shell/import_export_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerImportExportPanel(core::Modules&) {}

}  // namespace quorvane::shell
