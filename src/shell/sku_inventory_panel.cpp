#include "shell/sku_inventory_panel.h"

#include "shell/panels.h"

namespace quorvane::shell {

void registerSkuInventoryPanel(core::Modules&) {}

}  // namespace quorvane::shell
