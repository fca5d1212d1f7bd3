#include "inventory/ui/inventory_views.h"

#include "inventory/departments.h"
#include "inventory/sku_lookup.h"
#include "inventory/ui/department_views.h"
#include "inventory/ui/sku_lookup_views.h"
#include "inventory/ui/warehouse_views.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryViews(platform::QtScreens& screens) {
    // Each form of the item master adds its view here, one block each.
    (void)screens;
    // The department screen.
    screens.addView<SkuDept, SkuDeptView>();
    // The warehouse and location lists, the location rows of a SKU and the inventory screen.
    screens.addView<WarehouseInfo, WarehouseInfoView>();
    screens.addView<WarehouseAddEdit, NameAddEditView>();
    screens.addView<WarehouseLocationsAddEdit, NameAddEditView>();
    screens.addView<InventoryList, InventoryListView>();
    screens.addView<InventoryAddEdit, InventoryAddEditView>();
    screens.addView<InventoryScreen, InventoryScreenView>();
    // The SKU lookups.
    screens.addView<SkuLookup, SkuLookupView>();
    screens.addView<SkuListLookup, SkuListLookupView>(SkuListLookup::kItemsForm);
    screens.addView<SkuListLookup, SkuListLookupView>(SkuListLookup::kSkusForm);
}

}  // namespace quorvane::inventory
