#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kInventoryCostRows = "inventory_cost";
inline constexpr std::string_view kInventoryCostLayout = "inventory_cost";
inline constexpr std::string_view kInventoryCostHeading = "Inventory cost analysis";
inline constexpr std::string_view kInventoryCostGathering = " Gathering data for report... ";
inline constexpr std::string_view kInventoryCostWorking = "Working on SKU: ";
inline constexpr std::string_view kInventoryCostNoSnapshotTable =
    "The inventory snapshot table was not found.  This feature may not be turned on "
    "currently. Report aborted.";
inline constexpr std::string_view kInventoryCostNoSnapshotRows =
    " There is no recorded inventory for this date. Report aborted.";

/// One purchase-order line that brought units in: the units received and their unit cost in
/// cents.
struct ReceiptLine {
    int64_t qtyrec = 0;
    int64_t costCents = 0;
};

/// The cost in cents of `onhand` units taken to be the most recently received: the lines
/// newest receipt first until the count is covered, any rest at the cost of the last
/// (oldest) line; 0 without lines.
[[nodiscard]] int64_t onHandCostCents(int64_t onhand, const std::vector<ReceiptLine>& newestFirst);

/// The screen "Inventory cost analysis" (`inventory_cost_rep`): the units on hand of each
/// SKU valued at the cost of the receipts that brought them in, from the current stock
/// counts or a day's inventory snapshot, for all SKUs or those picked. Preview and Print
/// both show the preview of the layout `inventory_cost`; there is no spreadsheet offer.
class InventoryCostScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "inventory_cost_rep";
    std::string_view formName() const override { return kFormName; }

    explicit InventoryCostScreen(core::Session& session);

    /// "All SKUs": turning it off opens the SKU picker at once.
    bool allSkus() const { return m_allSkus; }
    void setAllSkus(bool on);
    bool selectSkusEnabled() const { return !m_allSkus; }
    /// "Select SKU(s)": the SKU picker, its choice left in `useditem`.
    void selectSkus();

    /// "Use current inventory": on, the inventory date and "Set Date" are disabled.
    bool currentInventory() const { return m_currentInventory; }
    void setCurrentInventory(bool on) { m_currentInventory = on; }
    bool invdateEnabled() const { return !m_currentInventory; }

    /// The inventory date: the snapshot's day and the last receipt date taken in (today on
    /// opening).
    platform::Date invdate() const { return begdate(); }
    void setInvdate(platform::Date date) { setBegdate(date); }
    /// Text typed in the box; false, and nothing changed, when it is no date.
    [[nodiscard]] bool typeInvdate(std::string_view text) { return typeBegdate(text); }
    /// "Set Date": the date picker on the inventory date, which takes the date shown last.
    void pickInvdate() { pickBegdate(); }

    /// "Include SKUs with no inventory?": off prints only the rows with units on hand.
    bool includeZeroOnhand() const { return m_includeZeroOnhand; }
    void setIncludeZeroOnhand(bool on) { m_includeZeroOnhand = on; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    /// The condition that keeps the picked SKUs (none with "All SKUs"; no row when the
    /// picker left no table).
    std::string pickedSkus(const std::string& shortName);
    bool fillFromSnapshot();
    /// The preview of the layout over the rows ("Include SKUs with no inventory?" off: those
    /// with units on hand only).
    void previewRows(platform::Table& rows, const std::map<std::string, platform::Value>& values);
    void fillFromStock();
    void value();

    bool m_allSkus = true;
    bool m_currentInventory = true;
    bool m_includeZeroOnhand = false;
};

void inventory_cost_rep(core::Session& session);
void registerInventoryCostModules(core::Modules& modules);
/// The layout `inventory_cost` over the work table `inventory_cost`.
void registerInventoryCostLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
