#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "shipping/report_dates.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

inline constexpr std::string_view kShippingReportTitle =
    "Shipping Report By Secondary Source Key and Shipper";
inline constexpr std::string_view kShippingReportHeading = "Shipping Report";
inline constexpr std::string_view kShippingReportLayout = "shipping_report";
inline constexpr std::string_view kShippingNoEndText =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kShippingGatheringText = " Gathering data for report... ";
inline constexpr std::string_view kShippingArchivedText = "Loading Archived Data ...";
inline constexpr std::string_view kShippingTotalsText =
    " Calculating shipping and weight totals... ";
inline constexpr std::string_view kShippingNoDataText =
    "No data was found for the selected date range.";
inline constexpr std::string_view kSmnumNotFound = "SMNUM Not Found";

/// One row of `temp_shipping` as the report lists it.
struct ShippedOrderLine {
    int64_t ordernum = 0;
    platform::Date fxshipdate;
    std::string ship_meth;
    std::string src_name;
    std::string firstname;
    std::string lastname;
    platform::Decimal shpng_actl;
    platform::Decimal weight_ttl;
    std::string track_nos;
    friend bool operator==(const ShippedOrderLine&, const ShippedOrderLine&) = default;
};

/// Fills the work table `temp_shipping` with the orders shipped from `begin` (no lower bound
/// when empty) to `end`, live and of the archived years the range reaches, newest year
/// first, completed with their totals, tracking numbers, method and source, in the report's
/// order (ship date, method name in capitals, order number). Shows the archive's message
/// when the data set has no `ordrhist`. Returns the table, in a work area.
platform::Table& gatherShippedOrders(core::Session& session, platform::Date begin,
                                     platform::Date end);

/// The screen `shipping_report`.
class ShippingReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "shipping_report";
    std::string_view formName() const override { return kFormName; }

    /// "Today", both dates today.
    explicit ShippingReport(core::Session& session);

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    /// "All" gives an empty begin date and today.
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    void pickBegdate();
    void pickEnddate();

    /// The preview and print buttons (`runreport`).
    void preview();
    void print();
    void exit() { close(); }
    /// True when the last run sent the cursor to the end-date box.
    bool focusOnEnd() const { return m_focusEnd; }
    /// The rows of the last run in the report's order; empty when it found none.
    const std::vector<ShippedOrderLine>& lastRows() const { return m_lastRows; }

private:
    void runreport(bool print);

    core::Session& m_session;
    ReportDates m_dates;
    bool m_focusEnd = false;
    std::vector<ShippedOrderLine> m_lastRows;
};

/// The module `Shipping_Report`.
void Shipping_Report(core::Session& session);

/// Registers the layout `shipping_report`.
void registerShippingReportLayouts(platform::ReportCatalog& catalog);

/// Registers the module "Shipping_Report".
void registerShippingReportModules(core::Modules& modules);

}  // namespace quorvane::shipping
