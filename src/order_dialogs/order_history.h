#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::order_dialogs {

inline constexpr std::string_view kOrderHistoryHeading = "Order History";
inline constexpr std::string_view kOrderHistoryTip =
    "Select order from list and press <ENTER> (or double click with the mouse) to edit order";
inline constexpr std::string_view kLoadingOrdersText = "Loading Orders ...";
inline constexpr std::string_view kLoadingArchivedOrdersText = "Loading Archived Orders ...";
/// The work table of the history's lines, left open for the caller on the chosen order.
inline constexpr std::string_view kCustordsAlias = "custords";

/// The three filter boxes of the history.
struct OrderHistoryFilters {
    bool unprocessedonly = false;
    bool inclarchived = false;
    bool showshipped = false;
};

/// The history's own status word of an `orders` row (`l_order_status`): "ARCHIVED",
/// "CANCELLED", "PENDING", "ON HOLD", "" (empty orders), "COMPLETED", "SHIPPED", "EXPORTED",
/// "PRINTED", "SETTLED", "PROCESSED", "ACTIVE" or "UNKNOWN", first match wins.
[[nodiscard]] std::string l_order_status(const platform::Record& order, platform::Date today);

/// The list line (`displine`) of an `orders` row: number column, date, authorised mark,
/// total, status word, type, ship date and tracking number; an order of type 'E' is its
/// bare number.
[[nodiscard]] std::string orderHistoryLine(const platform::Record& order, platform::Date today);

/// Rebuilds the work area `custords` with the customer's live orders (base number
/// descending, sub-number ascending) and, when `inclarchived`, the orders of every archived
/// year after them, newest year first; shows the loading texts meanwhile. A data set without
/// `ordrhist` shows its error message and lists the live orders only. The table has no
/// filter afterwards.
platform::Table& LoadOrders(core::Session& session, int64_t custnum, bool inclarchived);

/// Limits `custords` to the rows the filter boxes let through: unprocessed and not cancelled
/// orders only (wins over the shipped box); every order; or orders not cancelled without ship
/// date and tracking number.
void SetFilter(platform::Table& custords, const OrderHistoryFilters& filters);

/// The customer's order history (form "order_history", heading "Order History"): the lines
/// of `custords` that pass the filter; Enter or a double click chooses one.
class OrderHistory : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "order_history";

    /// Opens the history of a customer: the filter boxes from the user's `logins` row
    /// (`showarch`, `shwshipped`; cleared without a row), the orders loaded and filtered.
    OrderHistory(core::Session& session, int64_t custnum);

    std::string_view formName() const override { return kFormName; }

    const std::vector<std::string>& lines() const { return m_lines; }
    /// The highlighted line; -1 over an empty list.
    int current() const { return m_current; }
    void highlight(int index);

    const OrderHistoryFilters& filters() const { return m_filters; }
    /// The filter boxes: each reloads the orders and filters them again; the archived and
    /// shipped boxes are also written into the user's `logins` row when there is one.
    void setUnprocessedonly(bool on);
    void setInclarchived(bool on);
    void setShowshipped(bool on);

    /// Enter or a double click on line `index` (the highlighted one when -1): `custords`
    /// stands on that order and the form closes. Nothing over an empty list.
    void choose(int index = -1);
    /// The exit button or the close box: no choice; closes.
    void exitButton();

    /// True once a line was chosen.
    bool chosen() const { return m_chosen; }
    /// The order number of the chosen line (0 without a choice).
    int64_t chosenOrder() const { return m_chosenOrder; }

private:
    void reload();
    void storeLoginFlag(std::string_view field, bool on);

    core::Session& m_session;
    int64_t m_custnum = 0;
    OrderHistoryFilters m_filters;
    bool m_hasLogin = false;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;
    int m_current = -1;
    bool m_chosen = false;
    int64_t m_chosenOrder = 0;
};

/// The program `order_history` for customer `custnum`: shows the history; on a choice
/// `custords` stays open on the chosen order and true is returned. Without a choice the
/// memory variables `autoexit` (false) and `odrselexitpressed` (true) are set and false is
/// returned.
bool order_history(core::Session& session, int64_t custnum);

/// Registers the module "order_history" (customer number from the argument, else from the
/// memory variable `custnum`).
void registerOrderHistory(core::Modules& modules);

}  // namespace quorvane::order_dialogs
