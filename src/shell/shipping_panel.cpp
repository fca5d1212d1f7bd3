#include "shell/shipping_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerShippingPanel(core::Modules&) {}

}  // namespace quorvane::shell
