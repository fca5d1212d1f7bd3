#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// What Get_Customer_Advert_Discount shows when it is given no percent.
inline constexpr std::string_view kAdvertDiscountNotPassedText =
    "Advert discount was not passed to the GET_CUSTOMER_ADVERT_DISCOUNT procedure.";
/// The question of the club-2 step.
inline constexpr std::string_view kApplyClubDiscountQuestion =
    "Apply discount to the items on this order?";

// The club-2 membership sold on an order (client 53).
inline constexpr std::string_view kClub2Item = "CLUB2";
inline constexpr int64_t kClub2PurchaseType = 3;
inline constexpr int64_t kClub2DaysPerSubscription = 365;
inline constexpr platform::Decimal kClub2Shipping = platform::Decimal::fromRaw(5'950'000);

/// The source key of a new order: the key the customer's purchase type sets (`set_advert`
/// of its `customer_purchase_types` row), else the key last chosen since start-up; when the
/// key is found in `adverts` (whole value), its `discpct` becomes `advtdiscount` (otherwise
/// `advtdiscount` keeps its value).
void Fill_Advert_For_Customer_Purchase_Type(core::Session& session, OrderState& order);

/// The source-key discount to give the order's lines, given the percent of the order's
/// key: with `use_cskdis` of `datacfg` off the percent itself; on, the percent plus the
/// `discpct` of the customer's own key (`cust.custadvert`), or, after a message, 0 when
/// that key is missing from `adverts`. A customer without a key of their own keeps the
/// percent, without a message. Without a percent: a message and 0.
[[nodiscard]] platform::Decimal Get_Customer_Advert_Discount(
    core::Session& session, const OrderState& order, std::optional<platform::Decimal> percent);

/// The club-2 percent (`club2prcnt`) of the customer's purchase type (`cp_type_no` of the
/// order's memory copy); 0 when the type has no row.
[[nodiscard]] platform::Decimal Get_CP_Discount(core::Session& session, const OrderState& order);

/// Sets `notaxcalc` when the customer's `cust` row is tax exempt; never clears it.
void Check_For_Tax_Exempt_Status(core::Session& session, OrderState& order);

/// `ItemTemp` holds a club-2 line not yet saved (line number 0 or less) that is active.
[[nodiscard]] bool OrderHasNewClub2Item(core::Session& session);
/// The total quantity of those lines.
[[nodiscard]] int64_t Club2SubscriptionCount(core::Session& session);

/// The asking half of CheckClubDiscounts, for the save's preparation (client 53): when the
/// order sells a new club-2 membership to a customer who is not yet a member, asks
/// kApplyClubDiscountQuestion. True for Yes; false without a question otherwise. Writes
/// nothing.
[[nodiscard]] bool AskClubDiscount(core::Session& session, OrderState& order);

/// The club-2 step of the save of client 53 (nothing for other clients, or without a new
/// club-2 line, or when the customer has no `cust` row): the customer's `cust` row and the
/// memory copy take purchase type 3 and an expiry 365 days per subscription after the
/// later of today and the old expiry. When the customer was not a member before and
/// `applyDiscount` (AskClubDiscount's answer; asked here when not given) is yes, the type's
/// club percent goes into `pn_curcust_cp_discount` and onto every other line as a percent
/// (a dollar discount becomes the percent it was of the line's extension first), the line
/// totals are recomputed, and the order's shipping is 5.95 with `noshpcost` on, in memory
/// and in its `COrdsTmp` row. The customer screen's `c_cust_purchase_type` becomes the
/// type's name. Runs inside the save's write: writes `cust` and `COrdsTmp`, shows nothing
/// when `applyDiscount` is given.
void CheckClubDiscounts(core::Session& session, OrderState& order,
                        std::optional<bool> applyDiscount = std::nullopt);

/// The order's catalog from its source key (nothing without one): `catnum` by
/// marketing::catalogForSourceKey, and `catptr` the (1-based) row of the catalog list
/// holding it, one past the last row when none does. Returns 0.
int UpdateCatalog(core::Session& session, OrderState& order);

}  // namespace quorvane::order_entry
