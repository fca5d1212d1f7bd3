#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the two warehouse worksheets -----------------------------------------------

inline constexpr std::string_view kCountSheetHeading = "Inventory Count Sheet";
inline constexpr std::string_view kReceivingHeading = "Warehouse Receiving Report";
inline constexpr std::string_view kLoadingDataText = "Loading Data...";
inline constexpr std::string_view kNoMatchingDataText = "No matching data found.";
inline constexpr std::string_view kExportToExcelQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kExportToTitle = "Export to:";
inline constexpr std::string_view kCountSheetFileName = "Inventory Count Sheet.xlsx";
inline constexpr std::string_view kReceivingFileName = "Warehouse Receiving.xlsx";
inline constexpr std::string_view kAllVendorsBanner = "All Vendors";
inline constexpr std::string_view kVariousVendorsBanner = "Various Vendors";
/// A count-sheet row whose SKU has no `itemlots` row, and the same for the receiving report.
inline constexpr std::string_view kCountSheetNoLocation = "Unknown";
inline constexpr std::string_view kReceivingNoLocation = "<UNKNOWN>";

/// The layouts, by sort choice, and the named value of the receiving report's banner.
inline constexpr std::string_view kCountSheetBySkuLayout = "Inventory_Count_Sheet_By_Sku";
inline constexpr std::string_view kCountSheetByLocLayout = "Inventory_Count_Sheet_By_Loc";
inline constexpr std::string_view kReceivingLayout = "Warehouse_Receiving";
inline constexpr std::string_view kVendorBannerValue = "vc_vendor_banner";
/// The count sheet's named values: whether the on-hand count is printed, and the location
/// range as chosen ("" when none).
inline constexpr std::string_view kShowInventoryValue = "show_inventory";
inline constexpr std::string_view kLocationRangeValue = "location_range";

enum class CountSheetSort { Sku, Location };

/// The choices of the count sheet that decide its rows.
struct CountSheetCriteria {
    bool activeOnly = true;
    CountSheetSort sort = CountSheetSort::Location;
    /// The bounds of the location range, as typed (blanks around them are dropped).
    std::string locationFrom;
    std::string locationTo;
};

/// Builds `temp_count_sheet`: one row per stock record (only the active ones when asked),
/// with `sku_bc` the bar-code form of the SKU and `itemlot` the location of the SKU's first
/// `itemlots` row, or "Unknown". The location range compares each location over the length
/// of the bound: no range when the start is empty; a start alone keeps the locations that
/// begin with it; start and end keep those not below the start and not above the end.
/// Ordered by SKU, or by location with equal locations in stock-record order. nullptr when
/// a table cannot be opened.
[[nodiscard]] std::unique_ptr<platform::Table> buildCountSheet(core::Session& session,
                                                               const CountSheetCriteria& criteria);

/// The choices of the receiving report.
struct ReceivingCriteria {
    bool allVendors = true;
    /// 0 for every purchase order.
    int64_t poNumber = 0;
};

/// Builds `temp_warehouse_receiving`: every line of the purchase orders that are neither
/// closed nor "RECEIVED" (so "PART RCVD" orders with all their lines), joined to the line's
/// catalog item and its stock record, under the order's vendor company; only the one order
/// when `poNumber` is not 0; without "All Vendors" only the lines whose stock record's own
/// vendor is in `useditem` (none when that work table is not open). `itemloc` is the SKU's
/// first location or "<UNKNOWN>". Ordered by company, order number and SKU. nullptr when a
/// table cannot be opened.
[[nodiscard]] std::unique_ptr<platform::Table> buildWarehouseReceiving(
    core::Session& session, const ReceivingCriteria& criteria);

/// Where a report run goes.
enum class WorksheetOutput { Preview, Print };

/// "Inventory Count Sheet" (form `inventory_count_sheet`): the active box, the sort choice,
/// the location range and "Show Inventory?", with Preview, Print and Exit.
class InventoryCountSheet : public platform::ScreenModel {
public:
    explicit InventoryCountSheet(core::Session& session);

    static constexpr std::string_view kFormName = "inventory_count_sheet";
    std::string_view formName() const override { return kFormName; }

    const CountSheetCriteria& criteria() const { return m_criteria; }
    bool showInventory() const { return m_showInventory; }
    void setActiveOnly(bool on) { m_criteria.activeOnly = on; }
    void setSort(CountSheetSort sort) { m_criteria.sort = sort; }
    void setLocationFrom(std::string_view typed) { m_criteria.locationFrom = typed; }
    void setLocationTo(std::string_view typed) { m_criteria.locationTo = typed; }
    void setShowInventory(bool on) { m_showInventory = on; }
    /// The width of the location fields, in characters.
    static constexpr int kLocationWidth = 12;

    /// `runreport`: builds the work table under the wait notice "Loading Data..."; with no
    /// row shows "No matching data found." and nothing else; otherwise runs the layout of
    /// the sort choice to the preview or (after the printer dialog) the printer, then, when
    /// the user's `rpttoxls` is set, offers the spreadsheet copy of every row.
    void runreport(WorksheetOutput output);
    void exit() { close(); }

private:
    core::Session& m_session;
    CountSheetCriteria m_criteria;
    bool m_showInventory = true;
};

/// "Warehouse Receiving Report" (form `warehouse_receiving`): "All Vendors" with
/// "Select Vendors", "PO Number:", Preview, Print and Exit (its only way out).
class WarehouseReceiving : public platform::ScreenModel {
public:
    explicit WarehouseReceiving(core::Session& session);

    static constexpr std::string_view kFormName = "warehouse_receiving";
    std::string_view formName() const override { return kFormName; }

    const ReceivingCriteria& criteria() const { return m_criteria; }
    /// "Select Vendors" is enabled only while "All Vendors" is clear.
    bool selectVendorsEnabled() const { return !m_criteria.allVendors; }
    /// Clearing the box opens the vendor chooser `Select_Vendors` at once.
    void setAllVendors(bool on);
    /// "Select Vendors": the vendor chooser again.
    void selectVendors();
    /// "PO Number:": false, the number unchanged, for one below 0.
    bool setPoNumber(int64_t number);

    /// `runreport`, as the count sheet's, over `Warehouse_Receiving` with the banner
    /// `vc_vendor_banner`.
    void runreport(WorksheetOutput output);
    void exit() { close(); }

private:
    core::Session& m_session;
    ReceivingCriteria m_criteria;
};

/// The modules of the SKU and inventory panel: each shows its screen until Exit.
void Inventory_Count_Sheet(core::Session& session);
void Warehouse_Receiving(core::Session& session);

/// Registers "Inventory_Count_Sheet" and "Warehouse_Receiving".
void registerCountSheetModules(core::Modules& modules);

/// Registers the layouts "Inventory_Count_Sheet_By_Sku", "Inventory_Count_Sheet_By_Loc"
/// (over `temp_count_sheet`) and "Warehouse_Receiving" (over `temp_warehouse_receiving`).
void registerCountSheetLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
