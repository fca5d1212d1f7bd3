#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// Whether a catalog item counts as units for the "Item Count" scheme: its SKU's stock
/// record has `chgship` on and is no gift certificate. An item without a `skus` row, or
/// whose SKU has no stock record, does not.
[[nodiscard]] bool countedForShipping(core::Session& session, const std::string& item);

/// The "Value" charge: the catalog's charge bands (shipping::shipZoneCharge, over the ship
/// method's type) for the merchandise `value`, plus `datacfg.shpspecial` to tax state HI,
/// PR or AK; negative on a refund.
[[nodiscard]] platform::Decimal valueCharge(core::Session& session, int64_t catnum,
                                            platform::Decimal value, int64_t shipvia,
                                            bool overnight, std::string_view taxstate, bool refund,
                                            bool flaggedPercentBands = true);
/// The "Item Count" charge: `datasets.usordchg` at home (tax country empty or beginning
/// with "US", or tax state PR or VI), else `ordchg`, plus `units` × `usitmchg` or `itmchg`
/// when `units` is above 0; negative on a refund. Not rounded.
[[nodiscard]] platform::Decimal itemCountCharge(core::Session& session, std::string_view taxcountry,
                                                std::string_view taxstate, int64_t units,
                                                bool refund);
/// The "Item Charge" charge: the lines' own charges (their size on a refund) plus
/// `datacfg.resid_chg` when customer `custnum` is not a business or has no `cust` row;
/// negative on a refund. Not rounded.
[[nodiscard]] platform::Decimal itemChargeTotal(core::Session& session, int64_t custnum,
                                                platform::Decimal itemCharges, bool refund);

}  // namespace quorvane::order_entry
