#pragma once

#include <cstdint>

#include "core/session.h"

namespace quorvane::customers {

/// What CountOrders found: the number of main orders and the two flags it sets.
struct OrderCount {
    int64_t count = 0;
    bool larchonly = false;     // no main order in the current data set
    bool inclarchived = false;  // archived years took part in the count
};

/// CountOrders for a customer: main orders (numbers below 1,000,000,000) of the data set,
/// then of every archived year newest first when the user's `showarch` is on. A listed year
/// without `orders` turns `showarch` off in the user's row; a missing `ordrhist` shows its
/// message and gives the live count.
[[nodiscard]] OrderCount CountOrders(core::Session& session, int64_t custnum);

/// The order OrderHist opens: the customer's first live main order in stored order; when it
/// has none and `inclarchived`, the first row of `custords` built from the newest archived
/// year holding the customer's orders (descending main number, ascending sub-number).
/// 0 when there is none.
[[nodiscard]] int64_t historyOrderToOpen(core::Session& session, int64_t custnum,
                                         bool inclarchived);

/// The main order of a picked order: a back order or refund opens through its last seven
/// digits; a main order is itself.
[[nodiscard]] int64_t mainOrderOf(int64_t ordernum);

/// `showarch` of the current user's logins row, read fresh; false when the row is missing.
[[nodiscard]] bool showArchived(core::Session& session);
/// Writes `showarch` into the current user's logins row (nothing when it is missing).
void setShowArchived(core::Session& session, bool on);

}  // namespace quorvane::customers
