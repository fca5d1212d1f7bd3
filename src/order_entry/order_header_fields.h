#pragma once

#include <string>
#include <string_view>

namespace quorvane::order_entry {

class OrderScreen;

inline constexpr std::string_view kAdvertNotFoundText = "Error 100 - SOURCE KEY not found!";
inline constexpr std::string_view kAdvertExpiredText =
    "Unable to select this source key because it has expired.  Please select another.";
inline constexpr std::string_view kShipByWeightQuestion =
    "Turn off the automatic shipping carrier selection by weight?";
inline constexpr std::string_view kNotOvernightQuestion =
    "This is not an overnight carrier.  Clear the Overnight checkbox?";
inline constexpr std::string_view kExpressShipmentText =
    " Express shipment. You will need to add the shipping charge manually. ";
inline constexpr std::string_view kClearShippingQuestion = "Clear the shipping field?";
inline constexpr std::string_view kClearTaxQuestion = "Clear the tax charge?";
inline constexpr std::string_view kCouponRemovedText =
    "A previously entered coupon code has been removed.  You may need to remove a previously "
    "applied promotion.";
inline constexpr std::string_view kInvalidCouponText = "Invalid coupon code.";
inline constexpr std::string_view kCouponDatesText = "Coupon is not within the active date range.";
inline constexpr std::string_view kCouponShippingTooltip = "Shipping was determined by the coupon";
inline constexpr std::string_view kShipToMissingText =
    "Error 304 - Ship to customer not found in customer table!";
inline constexpr std::string_view kBuyerMissingText =
    "Error no: 288!  original customer could not be found in cust table!  This may mean the "
    "indexes are corrupt and need to be rebuilt.  Contact your system adminstrator!";
inline constexpr std::string_view kNoDollarsQuestion =
    "Would you like to have packing slip print WITHOUT dollar amounts for this order?";
inline constexpr std::string_view kDollarsQuestion =
    "Would you like to have packing slip print WITH dollar amounts for this order?";
inline constexpr std::string_view kGiftCertFirstText =
    "You must add a gift certificate sku to the order first.";
inline constexpr std::string_view kNotGiftCertText = "This item is not a gift certificate sku.";
inline constexpr std::string_view kNotesItemFirstText =
    "Please select the item to which you want to add/edit notes.";

/// Where the cursor goes after a field was left.
enum class FieldExit {
    Leave,  // on to the next control
    Stay,   // the field was refused: the cursor stays in it
};

/// The question offering a discount percent to the lines already keyed, the percent shown
/// rounded to a whole number.
[[nodiscard]] std::string applySourceKeyQuestion(std::string_view percent);
[[nodiscard]] std::string applyCouponQuestion(std::string_view percent);
[[nodiscard]] std::string couponRemovedQuestion(std::string_view percent,
                                                std::string_view previous);

/// Leaving the source key (`txtAdvert44`, the order's `advert`, upper-cased here). A key
/// that is empty or the order's loaded key (`oldadvert`) does nothing. A key not on file
/// opens the look-up after its message; an expired key on an order being edited goes back
/// to the loaded key (a new order takes it). Otherwise the catalog, the promotion message
/// of a new order, the source-key discount and, when asked and agreed, that discount on the
/// lines keyed follow; `lastAdvert` of the session becomes the key.
[[nodiscard]] FieldExit advertLeft(OrderScreen& screen);
/// The Source Key button (`cmgAdvertbtn61`): the look-up; an expired key chosen is refused
/// and cleared, on new orders too; else as advertLeft once the key is found.
void advertButton(OrderScreen& screen);

/// An order source chosen in `cboSrcptr45` (`row` 1-based in `SrcArr`; outside it no
/// source): the order's `odr_source` follows at once, as the save would write it.
void sourceChosen(OrderScreen& screen, int row);
/// A ship method chosen in `cboShipptr53` (`row` 1-based in `ShipArr`).
void shipMethodChosen(OrderScreen& screen, int row);
/// A catalog chosen in `cboCatptr54` (`row` 1-based in `CatArr`; outside it the default
/// catalog `cfg.dftcatnum`). The lines keep their prices.
void catalogChosen(OrderScreen& screen, int row);
/// "No Ship Calc" switched (`on` its new state).
void noShipCalcChanged(OrderScreen& screen, bool on);
/// "No Tax" switched.
void noTaxChanged(OrderScreen& screen, bool on);
/// Leaving the shipping amount.
void shippingLeft(OrderScreen& screen);
/// Leaving the dollar or the percent order discount.
void orderDiscountLeft(OrderScreen& screen);

/// Leaving the coupon code (`CouponCode_txt`, the order's `couponcode`) of a standard
/// order: a code not on file or outside its dates is emptied with its message and the
/// cursor stays; an accepted code sets the coupon terms (its minimum purchase and its
/// first promotion), runs the free-gift rule and may re-discount the lines (asked). Other
/// order kinds take any text unchecked.
[[nodiscard]] FieldExit couponLeft(OrderScreen& screen);
/// The shipping field's tooltip: kCouponShippingTooltip while the coupon sets the
/// shipping, else empty.
[[nodiscard]] std::string shippingTooltip(const OrderScreen& screen);

/// The ship-to button (`cmgShiptobtn`, "Add/Edit:"): the ship-to search, then the ship-to
/// text, the buyer's fields reloaded, the tax rate and totals, and the packing slip's
/// dollar question when a ship-to was added or removed.
void shipToButton(OrderScreen& screen);
/// "Gift Cert." (`cmgGcnumbtn112`) on the current line.
void giftCertButton(OrderScreen& screen);
/// "Packing Slip Comments" (`cmgCommbtn65`) and a double click on the comments box.
void commentsButton(OrderScreen& screen);
/// "Gift Msg" (`cmgGiftmessgbtn`).
void giftMessageButton(OrderScreen& screen);
/// "Shipping Info" (`cmgFdxnosbtn110`).
void shippingInfoButton(OrderScreen& screen);
/// "Edit Item" (`Line_Notes`).
void editItemButton(OrderScreen& screen);

}  // namespace quorvane::order_entry
