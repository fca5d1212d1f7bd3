#pragma once

#include <cstdint>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

// The totals engine over the order's memory copy and `ItemTemp`. The line, subtotal, tax,
// total and gift-wrap procedures put `ItemTemp` back on the row they found.

/// Recomputes `itemtotal` of the current `ItemTemp` line.
void Calc1ItemTotal(core::Session& session, OrderState& order);
/// Calc1ItemTotal for every line.
void CalcItemTotals(core::Session& session, OrderState& order);
/// Subtotal, weight, order discount, coupon minimum flag, weight-based ship method.
void CalcSubTotal(core::Session& session, OrderState& order);
/// `subtaxable` and `tax`.
void CalcTax(core::Session& session, OrderState& order);
/// Shipping (unless `noshpcost`), the tax again when shipping is taxable, the order total.
void CalcOdrTotal(core::Session& session, OrderState& order);
/// CalcItemTotals, CalcSubTotal, CalcTax, CalcOdrTotal, in this order.
void ReCalcTotals(core::Session& session, OrderState& order);
/// Decides anew which line of each gift-wrap letter carries the charge.
void setgwchargeflag(core::Session& session, OrderState& order);
/// Toggles the current line between a percent and a dollar discount (F7).
void DiscType(core::Session& session, OrderState& order);
/// Sets `gl_min_purch` from the working lines and the stored orders related to `ordernum`.
void Get_Item_Totals_From_Related_Orders(core::Session& session, OrderState& order,
                                         int64_t ordernum);

}  // namespace quorvane::order_entry
