#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "exports/shipped_orders/shipped_orders_export.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::exports {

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
    int selectedCount() const;
    /// "Number of Orders Selected:" n "of" m.
    std::string countText() const;
    bool toggleEnabled() const { return isNew(); }
    bool printEnabled() const { return !isNew(); }
    void toggle(int row);
    void allYes();
    void allNo();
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
    /// The date choice: "Last 10 days" at first, "Custom" once a date is typed or picked.
    const std::string& rangeChoice() const { return m_choice; }
    platform::Date begDate() const { return m_beg; }
    platform::Date endDate() const { return m_end; }
    void setBegDate(platform::Date d);
    void setEndDate(platform::Date d);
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
    std::string m_choice = "Last 10 days";
    platform::Date m_beg;
    platform::Date m_end;
    bool m_byDate = true;
};

void registerShippedOrdersModules(core::Modules& modules);

}  // namespace quorvane::exports
