#pragma once

#include "platform/store/decimal.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {
class OrderState;
}  // namespace quorvane::order_entry

// The order totals of the batch runs (out of stock, no longer available): a simpler set
// than the order engine's, over the memory copy of one order and a work table of its lines
// (`itemtemp`: the `items` fields plus `itemtotal`). Nothing is written to the stored
// tables, no message is shown and missing reference data gives defaults: a ship method not
// in `shipmeth` charges the standard column, no band 0, no `salestax` row the rate 0.
// Besides the `orders` fields the memory copy carries `state` (the ordering customer's)
// and `taxcountry`. Only active lines (`it_status` empty or "A") are totalled. Each
// procedure leaves the selected work area as it was and the line table on the row it was
// on, or on its first row when that row is gone. The batch runs call, in order:
// CalcItemTotals, CalcSubTotal, GetSalesTaxRate (when the stored rate is 0), CalcTax,
// CalcOdrTotal.
namespace quorvane::release::ordercalcs {

/// The current line's `itemtotal`: quantity × price less the line discount (an amount, added
/// on a refund; or a percent rounded to cents), plus the order's `gftwrapchg` on the line
/// carrying its gift-wrap group's charge (not on type Z or zero-value orders; subtracted on
/// a refund). An inactive line and the end of the table are left alone.
void Calc1ItemTotal(core::Session& session, order_entry::OrderState& order,
                    platform::Table& itemtemp);
/// Calc1ItemTotal for every line.
void CalcItemTotals(core::Session& session, order_entry::OrderState& order,
                    platform::Table& itemtemp);
/// `subtotal`: the active lines' totals (back-ordered ones on back orders only, none on type
/// Z) less `odr_disc`, which becomes `share` when that is not 0. With no line at all,
/// `subtotal` is 0 and the discount stays as stored.
void CalcSubTotal(core::Session& session, order_entry::OrderState& order, platform::Table& itemtemp,
                  platform::Decimal share);
/// The shipping charge by `datasets.shipcharge` into `shipping`, which an unknown scheme
/// keeps (rounded to cents). 0 on a back order or emptied order whose parent pays, and on a
/// main order without back orders none of whose lines ships now. "VALUE" (or empty): the
/// catalog's flat band of the merchandise value (with the back orders' lines), above
/// `datacfg.shipcalcmx` a percentage from the band starting one cent above it, plus
/// `shpspecial` to HI, PR and AK; "ITEM COUNT": a charge per order and per unit of SKUs
/// charged for shipping, domestic or foreign; "ITEM CHARGE": the lines' own charges plus
/// `resid_chg` for a customer who is not a business. Negative on a refund. Sets `catnum` to
/// `cfg.dftcatnum` when below 1.
void CalcShippingTotal(core::Session& session, order_entry::OrderState& order,
                       platform::Decimal& shipping, platform::Table& itemtemp);
/// `tax`: `taxrate` % of the taxable active lines (back-ordered ones on back orders only)
/// less the whole `odr_disc` when that sum is positive, never below 0, rounded to cents; 0
/// when the rate is not above 0. Shipping is never taxed.
void CalcTax(core::Session& session, order_entry::OrderState& order, platform::Table& itemtemp);
/// `shipping` (CalcShippingTotal unless `noshpcost`, the stored amount then, negative on a
/// refund), a refund's `odr_disc` made negative, and `odr_total` = subtotal + tax + shipping
/// rounded to cents.
void CalcOdrTotal(core::Session& session, order_entry::OrderState& order,
                  platform::Table& itemtemp);
/// `taxstate` and `taxcountry` (upper case) from the ship-to customer when `shiptocust`
/// names one in `cust`, else the memory copy's `state` and the ordering customer's country;
/// `taxrate` from that state's `salestax` row, 0 without one.
void GetSalesTaxRate(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::release::ordercalcs
