#pragma once

#include <array>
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

inline constexpr std::string_view kReOrderRows = "temp_reorder";
inline constexpr std::string_view kReOrderLines = "ttmpitems";
inline constexpr std::string_view kReOrderLayout = "ReOrder_Report";
inline constexpr std::string_view kReOrderTitle = "Re-Order Report";
inline constexpr std::string_view kReOrderNote =
    "Selected orders will be used to calculate the quantity sold for an item.  Includes only "
    "orders with a payment record whether it has been processed or not.";
inline constexpr std::string_view kReOrderExportFile = "Items to ReOrder.XLS";
inline constexpr std::string_view kReOrderAccessStem = "Items_To_ReOrder";
inline constexpr std::string_view kReOrderAccessFolder = "Select directory for Access export.";
inline constexpr std::string_view kReOrderAccessNoFolder =
    "Unable to create Access file.  You must select an export directory.";

/// The options of "Type of Orders to Use for Report", in order.
inline constexpr std::array<std::string_view, 4> kReOrderOrderTypes = {
    "All Authorized Orders", "All Sent to POS", "All Shipped (according to shipping company)",
    "All NOT Shipped"};

/// The screen "Re-Order Report" (`reorder_report`): the active stock records at or below
/// their re-order level, vendor by vendor, with the units sold and back-ordered over a
/// range of order dates (live and archived orders that have a payment record); the layout
/// `ReOrder_Report`, the spreadsheet written directly, and on request the Access copy.
class ReOrderScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "reorder_report";
    std::string_view formName() const override { return kFormName; }

    explicit ReOrderScreen(core::Session& session);

    /// `c_type_of_orders`: the caption of the chosen option (kReOrderOrderTypes).
    const std::string& typeOfOrders() const { return m_typeOfOrders; }
    /// Chooses an option by its caption; another text changes nothing.
    void setTypeOfOrders(std::string_view caption);

    /// "All Vendors": clearing it opens the vendor picker at once; ticking it drops the
    /// vendors chosen before.
    bool allVendors() const { return m_allVendors; }
    void setAllVendors(bool on);
    bool selectVendorsEnabled() const { return !m_allVendors; }
    /// "Select Vendors": the vendor picker, starting with an empty choice.
    void selectVendors();

    bool excludeReturns() const { return m_excludeReturns; }
    void setExcludeReturns(bool on) { m_excludeReturns = on; }
    bool onlyReorderLevelItems() const { return m_onlyReorderLevel; }
    void setOnlyReorderLevelItems(bool on) { m_onlyReorderLevel = on; }
    bool exportToAccess() const { return m_exportToAccess; }
    void setExportToAccess(bool on) { m_exportToAccess = on; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    void fillStock();
    void countLines();
    std::string stockConditions(const std::string& m, std::vector<platform::Value>& params,
                                bool reorderLevelBox) const;
    bool printAndExport(Output output, platform::Table& rows,
                        const std::map<std::string, platform::Value>& values);
    void exportToAccessFile();

    std::string m_typeOfOrders{kReOrderOrderTypes[0]};
    bool m_allVendors = true;
    bool m_excludeReturns = false;
    bool m_onlyReorderLevel = false;
    bool m_exportToAccess = false;
    std::vector<int64_t> m_vendors;
    platform::Date m_runBegin;
    platform::Date m_runEnd;
};

void ReOrder_Report(core::Session& session);
void registerReOrderModules(core::Modules& modules);
/// The layout `ReOrder_Report` over `temp_reorder`.
void registerReOrderLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
