#include "inventory/inventory_modules.h"

namespace quorvane::inventory {

void registerInventoryModules(core::Modules& modules) {
    // Each screen or procedure of the item master adds its registration here, one block each.
    (void)modules;
}

}  // namespace quorvane::inventory
