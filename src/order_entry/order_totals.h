#pragma once

#include <cstdint>
#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

// The totals engine over the order's memory copy and `ItemTemp` (lineTable). Only active
// lines (`it_status` empty or "A") are totalled; the others keep the line total they had.
// Money is rounded to cents, halves away from zero, at five points only: a line's percent
// discount, the order's percent discount, the tax, the shipping charge and the order total.
// The line, subtotal, tax, total and gift-wrap procedures leave the selected work area and
// `ItemTemp` on the row they found (on its first line when that row is gone). No stored
// table is written: the save stores what the engine computed.
//
// Calling chains of the order screen and the commands:
// - a line's quantity, price or discount: Calc1ItemTotal, CalcSubTotal, CalcTax, CalcOdrTotal;
// - a line's gift-wrap letter: setgwchargeflag, CalcItemTotals, CalcSubTotal, CalcTax,
//   CalcOdrTotal;
// - a removed line, the order's percent discount, another ship-to customer: CalcSubTotal
//   (where lines or the discount changed), CalcTax, CalcOdrTotal;
// - the ship method, the catalog, the no-shipping-calculation box: CalcOdrTotal alone;
// - copying, refunding, zero-valuing, saving and printing an order: ReCalcTotals; loading
//   an order: CalcItemTotals, and resetCouponMinimum for the coupon's minimum purchase.

/// Recomputes `itemtotal` of the current `ItemTemp` line: quantity × price less the line
/// discount (an amount, or a percent rounded to cents; on a refund the amount is added to
/// the negative extension), plus the order's `gftwrapchg` on the line that carries its
/// letter's charge (not on zero-value orders; subtracted on refunds). Nothing on an
/// inactive line, at the end of the table, or when `icvsettled` is set.
void Calc1ItemTotal(core::Session& session, OrderState& order);
/// Calc1ItemTotal for every line.
void CalcItemTotals(core::Session& session, OrderState& order);
/// `subtotal`, `odr_weight`, `gl_min_purch` (Get_Item_Totals_From_Related_Orders), the ship
/// method by weight (`datacfg.set_sv_wt`, unless `skipsvbywt`) and `odr_disc`: the order's
/// percent of every active line, back-ordered ones included, or, while a coupon with a
/// dollar discount is in force on a standard order, the coupon's amount when its minimum
/// purchase is reached and 0 when not; otherwise the amount keyed. Back-ordered lines count
/// in the subtotal and the weight only on back orders; a zero-value order's lines never do.
/// Nothing changes on a cancelled order or when `icvsettled` is set; with no line at all
/// subtotal and weight are 0 and nothing else is done.
void CalcSubTotal(core::Session& session, OrderState& order);
/// `subtaxable` and `tax`: the taxable active lines (back-ordered ones on back orders
/// only) less `odr_disc` whenever that sum is not 0, never past 0 (a positive sum stays 0
/// or above, a refund's negative sum 0 or below), plus `shipping` when `cfg.includeshp` is on; the
/// tax is that amount × `taxrate` / 100 rounded to cents (0 when the rate is 0 or less). Nothing
/// changes when `notaxcalc` or `icvsettled` is set.
void CalcTax(core::Session& session, OrderState& order);
/// Shipping (CalcShippingTotal, or the keyed amount under `noshpcost`, negative on a
/// refund), the tax again when shipping is taxable, and `odr_total`. On a settled order
/// it shows "Order has been settled - total cannot be changed." and changes nothing.
void CalcOdrTotal(core::Session& session, OrderState& order);
/// CalcItemTotals, CalcSubTotal, CalcTax, CalcOdrTotal, in this order.
void ReCalcTotals(core::Session& session, OrderState& order);
/// Decides anew which line carries the gift-wrap charge of the current line's letter and
/// of the letter it had before the edit (`initgwval`): the first line of the letter in
/// display order (status, then entry order). A line without a letter carries none.
void setgwchargeflag(core::Session& session, OrderState& order);
/// Toggles the current line between a percent and a dollar discount (F7), asking "Change
/// to percent discount?" or "Change to dollar discount?" when the line has a discount (No
/// changes nothing), then recomputes the line, subtotal, tax and order total and renews the
/// line's list text (SelItemList). The value of the discount stays as it is.
void DiscType(core::Session& session, OrderState& order);
/// Sets `gl_min_purch`: whether the order and its related orders reach the coupon's
/// minimum purchase (`vn_coupon_min_purch`; 0 is always reached). The list value is
/// quantity × price over the active working lines of the shown order plus the active
/// stored lines of the main standard order and of its back orders (each but the shown
/// order, whose working lines stand for it), also for an order not yet saved. A refund,
/// zero-value order or empty parent takes no part in a coupon: false. For a back order
/// whose main order cannot be named it shows the message(s) and leaves the flag as it was.
void Get_Item_Totals_From_Related_Orders(core::Session& session, OrderState& order,
                                         int64_t ordernum);
/// For the loaders of an order (load, new, copy, refund, zero value): makes
/// `gl_min_purch` the shown order's own, computed afresh from its working lines and its
/// stored related orders, and takes the coupon
/// dollar discount now in `odr_disc` as the coupon's, so that removing the coupon
/// removes it.
void resetCouponMinimum(core::Session& session, OrderState& order);
/// The discount column's caption for the current line's kind: "$ Disc." or "% Disc.".
[[nodiscard]] std::string discountCaption(core::Session& session);

}  // namespace quorvane::order_entry
