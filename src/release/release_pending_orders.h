#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"
#include "release/list_flags.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The report of the chosen pending orders.
inline constexpr std::string_view kReleasePendingOrdersLayout = "release_pending_orders";

/// One order of the pending list as the release screen shows it.
struct PendingOrderRow : OrderListRow {
    std::string holdcode;
    std::string mop;
    std::string payothmop;
};

/// The release screen `release_pending_orders` over the pending list `srchtemp`: orders
/// chosen by hand, by method of payment, by hold code or by number, an order viewed, a report
/// of the chosen orders, and their release.
class ReleasePendingOrders : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "release_pending_orders";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading = "Release Selected Pending  (hold) Orders";
    static constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
    static constexpr std::string_view kOrderNotFound = "Order not found in PENDING list. ";
    static constexpr std::string_view kBadOrderNumber =
        "Please key an order number: whole digits, above 0.";
    static constexpr std::string_view kNoReportRows =
        "No orders have been selected for the report.";
    static constexpr std::string_view kReleaseQuestion = "Release selected orders?";
    static constexpr std::string_view kReleasedTail = " pending orders were released.";
    static constexpr std::string_view kInUse =
        "These orders are in use by another user and were not released: ";
    /// How long the status line shows what the order-number box found.
    static constexpr int kStatusSeconds = 5;

    /// The screen over the session's `srchtemp`.
    explicit ReleasePendingOrders(core::Session& session);

    // --- what the screen shows ---------------------------------------------------------
    /// The rows shown: every row, or only those at "Yes" while displaySelectedOnly().
    const std::vector<PendingOrderRow>& rows() const { return m_shown; }
    int current() const { return m_current; }
    int64_t numselected() const { return m_numselected; }
    int64_t totalrecs() const { return static_cast<int64_t>(m_all.size()); }
    /// "Number of Orders Selected: n of m".
    std::string countLine() const;
    bool displaySelectedOnly() const { return m_selectedOnly; }
    /// What the order-number box holds: cleared after every entry.
    const std::string& orderNumberText() const { return m_orderNumberText; }

    // --- commands -------------------------------------------------------------------------
    void setCurrent(int row);
    /// Click or Enter on a shown row: its `selected` flips.
    void toggle(int row);
    void setDisplaySelectedOnly(bool on);
    void allYes();
    void allNo();
    /// "All non-CC Only": the orders paid (either method) by check, money order or gift
    /// certificate, then only those shown.
    void selectNonCreditCard();
    /// "Credit Cards Only": the orders with neither method a check, money order or gift
    /// certificate, then only those shown.
    void selectCreditCards();
    /// "Hold Code Filter": the picker, then the orders whose hold code is chosen.
    void holdCodeFilter();
    /// Enter in the "Order Number:" box with what was typed.
    void keyOrderNumber(std::string_view typed);
    void viewOrder();
    void printReport();
    /// "Release": asks, releases the chosen orders still pending, tells the count and
    /// closes; No changes nothing.
    void release();
    void exit();

private:
    void load();
    void reshow();
    platform::Table& srchtemp();
    /// Sets every row "No ", then "Yes" for those `chosen` picks; only chosen rows shown.
    template <typename Chosen>
    void chooseOnly(Chosen chosen);
    void setSelected(const std::vector<size_t>& rows, bool yes);
    std::vector<size_t> everyRow() const;

    core::Session& m_session;
    std::vector<PendingOrderRow> m_all;
    std::vector<PendingOrderRow> m_shown;
    std::vector<size_t> m_shownAt;  // index into m_all of each shown row
    int m_current = 0;
    int64_t m_numselected = 0;
    bool m_selectedOnly = false;
    std::string m_orderNumberText;
};

/// What one release wrote.
struct PendingRelease {
    int64_t released = 0;
    /// Orders another user held locked: not written.
    std::vector<int64_t> inUse;
};

/// Releases the orders named in one transaction: each one still in `orders` and still
/// pending, read under its row lock, loses `pending`, and `holdcode` when it is "PENDING";
/// nothing else is written. An order released meanwhile by another user, or gone, is passed
/// over and not counted.
[[nodiscard]] PendingRelease releaseOrders(core::Session& session,
                                           const std::vector<int64_t>& ordernums);

/// The release screen (module `Release_Pending_Orders` "NEW") over the pending list that the
/// Batch Processing panel built; closes `srchtemp` and `temp_select_holdcode` when it closes.
void release_pending_orders(core::Session& session);

}  // namespace quorvane::release
