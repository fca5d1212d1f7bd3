#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "exports/shipped_orders/shipped_orders_export.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::exports {

inline constexpr std::string_view kShippedPickLayout = "export_shipped_orders_pick";
/// The work table the pick screen's report prints (the screen's `srchtemp`).
inline constexpr std::string_view kShippedPickRows = "shipped_srchtemp";

/// `export_shipped_orders_pick`: the orders of a new ("NEW") or an old ("OLD") batch and
/// the export of the "Yes" rows.
class ExportShippedOrdersPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export_shipped_orders_pick";
    ExportShippedOrdersPick(core::Session& session, std::string mode, int64_t expnum,
                            std::vector<ShippedOrder> rows);
    std::string_view formName() const override { return kFormName; }

    std::string caption() const { return "Select Shipped Orders for Export"; }
    bool isNew() const { return m_mode == "NEW"; }
    const std::vector<ShippedOrder>& rows() const { return m_rows; }
    /// A listed row as its columns show it: order number, customer number, last name, first
    /// name, order date, order total, phone and "Yes" / "No".
    std::vector<std::string> rowCells(size_t row) const;
    int selectedCount() const;
    /// "Number of Orders Selected:" n "of" m.
    std::string countText() const;
    bool toggleEnabled() const { return isNew(); }
    bool printEnabled() const { return !isNew(); }
    void toggle(int row);
    void allYes();
    void allNo();
    /// "Print Report" (an old batch only): asks, then prints `export_shipped_orders_pick`
    /// over the "Yes" rows with `vn_batchno` to the printer (the preview for the support
    /// login in debug mode).
    void printReport();
    /// The export folder as shown: upper case.
    std::string folderText() const;
    /// "Change": the folder chooser; a chosen folder is stored at once in `datacfg`.
    void changeFolder();
    /// "Export": asks, refuses without a "Yes" row, otherwise exports and closes.
    void exportOrders();
    void exit() { close(); }
    /// Orders exported by the last "Export", or -1.
    int exported() const { return m_exported; }

private:
    core::Session& m_session;
    std::string m_mode;
    int64_t m_expnum = 0;
    std::vector<ShippedOrder> m_rows;
    int m_exported = -1;
};

/// `export_shipped_orders_batches`: the batch history with its date filter and sort, a new
/// batch and the re-export of an old one. Opening it finishes a broken-off run's files.
class ExportShippedOrdersBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export_shipped_orders_batches";
    struct Batch {
        int64_t expnum = 0;
        platform::Date expdate;
        std::string exptime;
        int64_t nooforders = 0;
        platform::Decimal salestotal;
    };
    explicit ExportShippedOrdersBatches(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    const std::vector<Batch>& batches() const { return m_list; }
    /// A listed batch as its columns show it: number, date, time, orders and sales.
    std::vector<std::string> rowCells(size_t row) const;
    /// The "Set Date Range" rows: the report ranges with "Last 10 days" second.
    static const std::vector<core::ReportRange>& rangeRows();
    /// The date choice: "Last 10 days" at first, "Custom" once a date is typed or picked.
    core::ReportRange range() const { return m_dates.range(); }
    std::string rangeChoice() const { return core::reportRangeCaption(range()); }
    /// A row of rangeRows(): both dates from today ("All" from the empty date; "Custom"
    /// keeps them); the list shows the batches of the range. Any other range changes
    /// nothing.
    void chooseRange(core::ReportRange range);
    platform::Date begDate() const { return m_dates.begin(); }
    platform::Date endDate() const { return m_dates.end(); }
    void setBegDate(platform::Date d);
    void setEndDate(platform::Date d);
    /// "Start Date" / "End Date": the date picker on the date; the choice becomes "Custom"
    /// either way.
    void pickBegDate();
    void pickEndDate();
    bool sortByDate() const { return m_byDate; }
    void setSortByDate(bool byDate);
    /// "Create a new batch of Shipped Orders".
    void newBatch();
    /// Choosing a batch of the list: its orders in the pick screen.
    void chooseBatch(int row);
    void exit() { close(); }

private:
    void rebuild();
    core::Session& m_session;
    std::vector<Batch> m_list;
    shipping::ReportDates m_dates;
    bool m_byDate = true;
};

void registerShippedOrdersModules(core::Modules& modules);

}  // namespace quorvane::exports
