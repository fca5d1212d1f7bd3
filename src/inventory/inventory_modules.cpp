#include "inventory/inventory_modules.h"

#include "inventory/catalog_items.h"
#include "inventory/kit_components.h"
#include "inventory/departments.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryModules(core::Modules& modules) {
    // Each screen or procedure of the item master adds its registration here, one block each.
    (void)modules;
    // The catalog items of a SKU and the components of a set, with their areas' commands.
    registerCatalogItemModules(modules);
    registerKitComponentModules(modules);
    // The department screen.
    registerDepartmentModules(modules);
    // The warehouse and location lists, the location rows of a SKU and the inventory screen.
    registerWarehouseModules(modules);
}

}  // namespace quorvane::inventory
