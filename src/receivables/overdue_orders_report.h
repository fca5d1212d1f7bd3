#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

inline constexpr std::string_view kOverdueOrders = "overdue_orders";
inline constexpr std::string_view kTallipayOrders = "tallipay_orders";
inline constexpr std::string_view kOverdueOrdersByDateLayout = "overdue_orders_by_date";
inline constexpr std::string_view kOverdueOrdersLayout = "overdue_orders";
inline constexpr std::string_view kTallipayOrdersLayout = "tallipay_orders";
inline constexpr std::string_view kNoTerms = "No Terms";
inline constexpr std::string_view kNoMatchingOrders = "No matching orders found - report cancelled.";
inline constexpr std::string_view kTallipaySubtitle = "Tallipay Balances Only";
inline constexpr std::string_view kOverdueExportName = "Overdue Orders.XLS";
inline constexpr std::string_view kTallipayExportName = "Tallipay Orders.XLS";
/// The client whose Tallipay instalment plan the Tallipay controls serve.
inline constexpr int kTallipayClient = 53;
/// The custom-code hook that can replace the printed accounts receivable report.
inline constexpr int kOverdueOrdersHook = 4;

/// What the accounts receivable report selects.
struct OverdueOrdersChoices {
    platform::Date begin;
    platform::Date end;
    /// Prefixes of `sales_id` and `advert`; blank takes every order.
    std::string salesId;
    std::string advert;
    /// The basis date: `fxshipdate` when true, `odr_date` otherwise.
    bool shipDateBasis = true;
    /// "Order by Date" (the basis date's month/day/year text, then the order number) when
    /// true, "Order by Terms" (`datedue`) otherwise.
    bool orderByDate = true;
    bool shippedOnly = false;
    bool overdueOnly = false;
};

/// Builds the work table `overdue_orders` afresh, open in its work area under its name, its
/// rows in the chosen order: the outstanding orders with their customer, terms days,
/// collected amount and due date. `today` decides what is overdue. Returns the row count;
/// shows nothing.
int64_t buildOverdueOrders(core::Session& session, const OverdueOrdersChoices& choices,
                           platform::Date today);

/// What the Tallipay orders report selects.
struct TallipayChoices {
    platform::Date begin;
    platform::Date end;
    std::string salesId;
    std::string advert;
};

/// Builds the work table `tallipay_orders` afresh, open under its name in the order of the
/// order date's month/day/year text and the order number: the standard orders of the range
/// whose payment is neither settled nor collected in full. Returns the row count.
int64_t buildTallipayOrders(core::Session& session, const TallipayChoices& choices);

/// The spreadsheet columns of `overdue_orders` (open in its work area) for the basis date,
/// as a work table open under its name, in the report's order. `shipDateBasis` adds
/// `fxshipdate` and takes the ship date as the due date's basis.
platform::Table& overdueOrdersExportRows(core::Session& session, bool shipDateBasis);

/// The spreadsheet columns of `tallipay_orders` (open in its work area), likewise.
platform::Table& tallipayOrdersExportRows(core::Session& session);

/// The first `items` row of the order, in order-number order, carries the item "2NDPAY"
/// (compared without regard to case). The client program of the accounts receivable
/// report's hook and the Tallipay report's unused switch decide with it.
[[nodiscard]] bool tallipay_order(core::Session& session, int64_t ordernum);

/// Registers the layouts `overdue_orders_by_date`, `overdue_orders` and `tallipay_orders`.
void registerOverdueOrdersLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
