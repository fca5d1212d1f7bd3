#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

inline constexpr std::string_view kPoReportRows = "selected_purchase_orders";
inline constexpr std::string_view kPoReportDetailLayout = "Purchase_Orders_Report";
inline constexpr std::string_view kPoReportSummaryLayout = "Purchase_Orders_Summary_Report";
inline constexpr std::string_view kPoReportTitle = "Purchase Orders Report";
inline constexpr std::string_view kPoReportFile = "Purchase Orders.XLS";
inline constexpr std::string_view kPoReportNoEndDate =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kPoReportRetrieving = "Retrieving purchase order data ...";
inline constexpr std::string_view kPoReportNoRows = "No matching records found.";
inline constexpr std::string_view kPoReportExportQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kPoReportExportTitle = "Export to:";
inline constexpr std::string_view kPoReportDateTip = "Set date range for report";
inline constexpr std::string_view kPoReportItemTip =
    "Select item for report, leave blank for all items.";
inline constexpr std::string_view kPoReportVendorTip =
    "Select vendor for report, leave blank for all vendors.";
/// The widths of the two filters.
inline constexpr size_t kPoReportItemWidth = 18;
inline constexpr size_t kPoReportVendorWidth = 10;

/// What the report selects.
struct PoReportFilter {
    platform::Date begin;  // empty: no lower bound
    platform::Date end;
    std::string item;    // blank: every item
    std::string vendor;  // blank: every vendor; else a vendor number as typed
    bool openOnly = false;
};

/// Builds `selected_purchase_orders` afresh in its work area: one row per line of the
/// purchase orders the filter picks, whose item is a stock record's SKU, with the order's,
/// the line's, the stock record's and the vendor's fields, and each vendor's delivery average
/// over its rows; in vendor, order and item order, on its first row. Returns the rows.
int64_t buildSelectedPurchaseOrders(core::Session& session, const PoReportFilter& filter);

/// The report screen `purchase_orders_report`.
class PurchaseOrdersReport : public platform::ScreenModel {
public:
    enum class Output { Preview, Print };
    enum class Focus { Stay, EndDate, Item, Vendor };

    static constexpr std::string_view kFormName = "purchase_orders_report";
    std::string_view formName() const override { return kFormName; }

    /// Opens on "Month To Date", blank filters, all purchase orders, the detail layout and the
    /// user's spreadsheet preference.
    explicit PurchaseOrdersReport(core::Session& session);

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    /// "Start Date" / "End Date": the date picker, then "Custom".
    void pickBegdate();
    void pickEnddate();

    const std::string& item() const { return m_item; }
    /// The item entry, in upper case, cut to its width.
    void setItem(std::string_view item);
    /// "Item:": the SKU lookup; a choice replaces the entry.
    void itemButton();
    const std::string& vendor() const { return m_vendor; }
    void setVendor(std::string_view vendor);
    /// "Vendor:": the vendor picker; a choice replaces the entry.
    void vendorButton();

    /// " Select POs": 1 all, 2 open.
    int orders() const { return m_orders; }
    void setOrders(int choice) { m_orders = choice == 2 ? 2 : 1; }
    /// " Detail / Summary: ": 1 detail, 2 summary.
    int layout() const { return m_layout; }
    void setLayout(int choice) { m_layout = choice == 2 ? 2 : 1; }

    bool exporttoexcel() const { return m_exporttoexcel; }
    /// "Export Report to Excel?": written to the user's `logins` row at each click.
    void setExporttoexcel(bool on);

    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    /// Builds the work table, produces the layout, offers the spreadsheet copy and closes the
    /// work table.
    void runreport(Output output);
    int64_t lastRowCount() const { return m_lastRows; }
    Focus focus() const { return m_focus; }
    void exit();

private:
    core::Session& m_session;
    shipping::ReportDates m_dates;
    std::string m_item;
    std::string m_vendor;
    int m_orders = 1;
    int m_layout = 1;
    bool m_exporttoexcel = false;
    int64_t m_lastRows = 0;
    Focus m_focus = Focus::Stay;
};

/// The module `purchase_orders_report`.
void purchase_orders_report(core::Session& session);

/// Registers the layouts `Purchase_Orders_Report` and `Purchase_Orders_Summary_Report`.
void registerPoReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
