#include "inventory/ui/inventory_views.h"

#include "inventory/departments.h"
#include "inventory/sku_list_screens.h"
#include "inventory/ui/department_views.h"
#include "inventory/ui/sku_list_views.h"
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
    // SKU management: the filter screen and the list screen.
    screens.addView<SkusFilt, SkusFiltView>();
    screens.addView<SkuList, SkuListView>();
}

}  // namespace quorvane::inventory
