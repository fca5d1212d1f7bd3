#include "inventory/inventory_modules.h"

#include "inventory/departments.h"
#include "inventory/sku_lookup.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryModules(core::Modules& modules) {
    // Each screen or procedure of the item master adds its registration here, one block each.
    (void)modules;
    // The department screen.
    registerDepartmentModules(modules);
    // The warehouse and location lists, the location rows of a SKU and the inventory screen.
    registerWarehouseModules(modules);
    // The SKU lookups: F2's SKU_LOOKUP, skulkup and skulkup2.
    registerSkuLookupModules(modules);
}

}  // namespace quorvane::inventory
