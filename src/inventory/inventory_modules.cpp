#include "inventory/inventory_modules.h"

#include "inventory/departments.h"

namespace quorvane::inventory {

void registerInventoryModules(core::Modules& modules) {
    // Each screen or procedure of the item master adds its registration here, one block each.
    (void)modules;
    // The department screen.
    registerDepartmentModules(modules);
}

}  // namespace quorvane::inventory
