#pragma once

#include <cstdint>
#include <optional>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The order's shipping charge into `charge` (which keeps its value under a scheme the
/// data set does not know); with a ship method, `shipvia` becomes it first, else the method
/// of the ship-method list's row `shipptr`. Changes `shipvia` and, when below 1, `catnum`
/// (to `cfg.dftcatnum`). By `datasets.shipcharge`: "Value" (or empty) the charge bands of
/// the catalog over the merchandise of the order and its stored back orders, plus
/// `shpspecial` to HI, PR and AK; "Item Count" a per-order and per-item charge, domestic
/// or not; "Item Charge" the items' own charges plus `resid_chg` for a customer who is not
/// a business. Negative on a refund. Nothing is charged on an empty parent (`shipping` 0),
/// on a back order whose main order carries the shipping, or on an order whose every line
/// goes to back orders; otherwise a coupon's shipping terms apply last while its minimum
/// is reached. Reads the stored tables without moving a work area; `ItemTemp` stays on
/// its row.
void CalcShippingTotal(core::Session& session, OrderState& order, platform::Decimal& charge,
                       std::optional<int64_t> shipMethod = std::nullopt);

}  // namespace quorvane::order_entry
