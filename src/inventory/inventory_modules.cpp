#include "inventory/inventory_modules.h"

#include "inventory/adjustment_report.h"
#include "inventory/adjustment_screens.h"
#include "inventory/catalog_items.h"
#include "inventory/count_sheets.h"
#include "inventory/departments.h"
#include "inventory/impact_report.h"
#include "inventory/inventory_update.h"
#include "inventory/item_import_screen.h"
#include "inventory/item_notes.h"
#include "inventory/kit_components.h"
#include "inventory/pos_import.h"
#include "inventory/reorder_criteria.h"
#include "inventory/reserve_rebuild.h"
#include "inventory/size_colour.h"
#include "inventory/sku_add_update.h"
#include "inventory/sku_easy_entry.h"
#include "inventory/sku_list_screens.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_master.h"
#include "inventory/sku_picture.h"
#include "inventory/sku_report.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryModules(core::Modules& modules) {
    // Each screen or procedure of the item master adds its registration here, one block each.
    // The catalog items of a SKU and the components of a set, with their areas' commands.
    registerCatalogItemModules(modules);
    registerKitComponentModules(modules);
    // The department screen.
    registerDepartmentModules(modules);
    // The warehouse and location lists, the location rows of a SKU and the inventory screen.
    registerWarehouseModules(modules);
    // The size and colour groups and the children they make.
    registerSizeColourModules(modules);
    // The reserved-count rebuild.
    registerReserveRebuildModules(modules);
    // Item information.
    registerItemNoteModules(modules);
    // The master SKU screen.
    registerSkuMasterModules(modules);
    // The SKU picture window.
    registerSkuPictureModules(modules);
    // The SKU easy entry of the setup wizard and the order form.
    registerSkuEasyEntryModules(modules);
    // The inventory adjustment list and its entry screen.
    registerAdjustmentModules(modules);
    // The inventory adjustments report.
    registerAdjustmentReportModules(modules);
    // SKU management: the program "skus" with its filter and list screens.
    registerSkuListModules(modules);
    // The SKU lookups: F2's SKU_LOOKUP, skulkup and skulkup2.
    registerSkuLookupModules(modules);
    // The SKU report of the SKU list.
    registerSkuReportModules(modules);
    // The reorder criteria of the SKU/Inventory panel.
    registerReorderModules(modules);
    // The inventory count sheet and the warehouse receiving report.
    registerCountSheetModules(modules);
    // The inventory impact report of the SKU list.
    registerImpactReportModules(modules);
    // The item import screen stsskus.
    registerItemImportModules(modules);
    // The point-of-sale import skuimp.
    registerPosImportModules(modules);
    // The on-hand updates from an outside file that the item import screen runs.
    registerInventoryUpdateModules(modules);
    // The SKU import review and its field selection.
    registerSkuAddUpdateModules(modules);
}

}  // namespace quorvane::inventory
