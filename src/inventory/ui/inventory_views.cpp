#include "inventory/ui/inventory_views.h"

#include "inventory/adjustment_report.h"
#include "inventory/adjustment_screens.h"
#include "inventory/catalog_items.h"
#include "inventory/count_sheets.h"
#include "inventory/departments.h"
#include "inventory/impact_report.h"
#include "inventory/item_import_screen.h"
#include "inventory/item_notes.h"
#include "inventory/kit_components.h"
#include "inventory/pos_import.h"
#include "inventory/reorder_criteria.h"
#include "inventory/size_colour.h"
#include "inventory/sku_add_update.h"
#include "inventory/sku_easy_entry.h"
#include "inventory/sku_list_screens.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_master.h"
#include "inventory/sku_picture.h"
#include "inventory/sku_report.h"
#include "inventory/ui/adjustment_report_views.h"
#include "inventory/ui/adjustment_views.h"
#include "inventory/ui/catalog_item_views.h"
#include "inventory/ui/count_sheet_views.h"
#include "inventory/ui/department_views.h"
#include "inventory/ui/impact_report_views.h"
#include "inventory/ui/item_import_views.h"
#include "inventory/ui/item_note_views.h"
#include "inventory/ui/pos_import_views.h"
#include "inventory/ui/reorder_views.h"
#include "inventory/ui/size_colour_views.h"
#include "inventory/ui/sku_add_update_views.h"
#include "inventory/ui/sku_easy_entry_views.h"
#include "inventory/ui/sku_list_views.h"
#include "inventory/ui/sku_lookup_views.h"
#include "inventory/ui/sku_master_views.h"
#include "inventory/ui/sku_picture_views.h"
#include "inventory/ui/sku_report_views.h"
#include "inventory/ui/warehouse_views.h"
#include "inventory/warehouses.h"

namespace quorvane::inventory {

void registerInventoryViews(platform::QtScreens& screens) {
    // Each form of the item master adds its view here, one block each.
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
    // The size and colour groups and the children they make.
    screens.addView<SizeColorGroupSetup, SizeColorGroupSetupView>();
    screens.addView<SizeColorMatrixRoot, SizeColorMatrixRootView>();
    screens.addView<SizeColorSkuAdd, SizeColorSkuAddView>();
    screens.addView<ScChildrenAddReview, ScChildrenAddReviewView>();
    // Item information.
    screens.addView<ItemNote, ItemNoteView>();
    // The master SKU screen.
    screens.addView<SkuMasterAddEdit, SkuMasterAddEditView>();
    // The SKU picture window.
    screens.addView<SkuPicture, SkuPictureView>();
    // The SKU easy entry of the setup wizard and the order form.
    screens.addView<SkuEasyEntry, SkuEasyEntryView>();
    // The inventory adjustment list and its entry screen.
    screens.addView<InvAdjList, InvAdjListView>();
    screens.addView<InvAdjAe, InvAdjAeView>();
    // The inventory adjustments report and its SKU list.
    screens.addView<Iadjrpt, IadjrptView>();
    screens.addView<IadjrptSkuList, IadjrptSkuListView>();
    // SKU management: the filter screen and the list screen.
    screens.addView<SkusFilt, SkusFiltView>();
    screens.addView<SkuList, SkuListView>();
    // The SKU lookups.
    screens.addView<SkuLookup, SkuLookupView>();
    screens.addView<SkuListLookup, SkuListLookupView>(SkuListLookup::kItemsForm);
    screens.addView<SkuListLookup, SkuListLookupView>(SkuListLookup::kSkusForm);
    // The SKU report of the SKU list.
    screens.addView<SkuReport, SkuReportView>();
    // The reorder criteria.
    screens.addView<ReorderCriteria, ReorderCriteriaView>();
    // The inventory count sheet and the warehouse receiving report.
    screens.addView<InventoryCountSheet, InventoryCountSheetView>();
    screens.addView<WarehouseReceiving, WarehouseReceivingView>();
    // The inventory impact report.
    screens.addView<InventoryImpactReport, InventoryImpactReportView>();
    // The item import screen and its exceptions grid.
    screens.addView<Stsskus, StsskusView>();
    screens.addView<InvadjExceptionsBrowse, InvadjExceptionsBrowseView>();
    // The point-of-sale import.
    screens.addView<Skuimp, SkuimpView>();
    // The SKU import review and its field selection.
    screens.addView<SkuAddUpdate, SkuAddUpdateView>();
    screens.addView<SkuAddUpdateFieldSelection, SkuAddUpdateFieldSelectionView>();
}

}  // namespace quorvane::inventory
