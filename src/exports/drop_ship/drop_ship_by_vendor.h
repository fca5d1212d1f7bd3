#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::exports {

inline constexpr std::string_view kTempDropship = "temp_dropship";
inline constexpr std::string_view kDropShipByVendorLayout = "drop_ship_by_vendor";
inline constexpr std::string_view kDropShipGatheringText = " Gathering data for report... ";
inline constexpr std::string_view kDropShipNoRowsText =
    "No orders were found for the selected date range.";
inline constexpr std::string_view kDropShipExportName = "Drop_Ship_By_Vendor_Report.XLS";
inline constexpr std::string_view kAllVendors = "All Vendors";

/// One row of the vendor list `vendor_arr`.
struct VendorChoice {
    std::string company;
    int64_t vendornum = 0;  // 0 for the last row, "All"
};

/// `vendor_arr`: every vendor by company name, then "All" with number 0; made once per
/// session when first asked for, so a vendor added later is offered in the next session.
[[nodiscard]] const std::vector<VendorChoice>& dropShipVendorList(core::Session& session);

/// Builds `temp_dropship` afresh, open in its work area in vendor company then order number
/// order: every line of a processed order of the dates whose item's stock record is a
/// drop-ship SKU naming a vendor (only `vendornum` unless 0), whose customer exists, with
/// the ship-to customer's name and ZIP code when the order has one that exists. Returns the
/// row count.
int64_t buildTempDropship(core::Session& session, platform::Date begdate, platform::Date enddate,
                          int64_t vendornum);

/// The screen `drop_ship_by_vendor`: opens on "Today" with the first vendor chosen; "All"
/// leaves the begin date empty.
class DropShipByVendorReport : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "drop_ship_by_vendor";
    static constexpr std::string_view kTitle = "Drop Ship By Vendor Report";
    static constexpr std::string_view kVendorCaption = "Vendor";

    explicit DropShipByVendorReport(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    const std::vector<VendorChoice>& vendors() const { return m_vendors; }
    /// `n_array_ptr`, from 1.
    size_t vendorRow() const { return m_row; }
    void chooseVendor(size_t row);

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    std::vector<VendorChoice> m_vendors;
    size_t m_row = 1;
};

/// The launcher registered as `drop_ship_by_vendor`.
void drop_ship_by_vendor(core::Session& session);

}  // namespace quorvane::exports
