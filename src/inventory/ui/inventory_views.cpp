#include "inventory/ui/inventory_views.h"

#include "inventory/catalog_items.h"
#include "inventory/kit_components.h"
#include "inventory/ui/catalog_item_views.h"
#include "inventory/departments.h"
#include "inventory/ui/department_views.h"
#include "inventory/ui/warehouse_views.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryViews(platform::QtScreens& screens) {
    // Each form of the item master adds its view here, one block each.
    (void)screens;
    // The catalog item screen and the component dialog.
    screens.addView<SkuCatAE, SkuCatAEView>();
    screens.addView<CompSkuAE, CompSkuAEView>();
    // The department screen.
    screens.addView<SkuDept, SkuDeptView>();
    // The warehouse and location lists, the location rows of a SKU and the inventory screen.
    screens.addView<WarehouseInfo, WarehouseInfoView>();
    screens.addView<WarehouseAddEdit, NameAddEditView>();
    screens.addView<WarehouseLocationsAddEdit, NameAddEditView>();
    screens.addView<InventoryList, InventoryListView>();
    screens.addView<InventoryAddEdit, InventoryAddEditView>();
    screens.addView<InventoryScreen, InventoryScreenView>();
}

}  // namespace quorvane::inventory
