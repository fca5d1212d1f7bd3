#include "shell/batch_processing_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerBatchProcessingPanel(core::Modules&) {}

}  // namespace quorvane::shell
