#pragma once

#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The question of ClearShipTo.
inline constexpr std::string_view kClearShipToQuestion = "Clear Ship-To customer from order?";

/// Settles the order's tax address (`taxstate`, `taxcountry`, `taxzipcode` and `txcountycd`,
/// from the ship-to customer's `cust` row when `shiptocust` names one that exists, else
/// from the bill-to customer's fields in memory) and its `taxrate`: the county's rate when
/// the county code has a `salestax_by_county` row, else the rate of the county that lists
/// the ZIP code; when that gives 0 (no county, or a county at 0), the state's rate, or 0.
/// Returns 0.
int GetSalesTaxRate(core::Session& session, OrderState& order);

/// The rate of a tax address: the county's rate when the county code has a
/// `salestax_by_county` row, else the rate of the county that lists the ZIP code (its first
/// five characters); when that gives 0, the state's rate, or 0.
[[nodiscard]] platform::Decimal taxRateOfAddress(core::Session& session, std::string_view state,
                                                 std::string_view zipcode, int64_t countycode);

/// The rate of the first county (in `salestax_by_county` order) whose ZIP codes in
/// `salestax_county_zipcodes` hold the five-character code; 0 when none does.
[[nodiscard]] platform::Decimal FindTaxByZip(core::Session& session, std::string_view zipcode);

/// Builds the order screen's ship-to text `tmpshipcustinfo` from a `cust` row: the number,
/// " - ", first and last name; the company; `addr`; `addr2`; city, ", ", state, two blanks
/// and ZIP code; the country unless it begins with "US"; the phone; empty ones left out,
/// lines joined by a carriage return.
void FillShipToInfo(core::Session& session, OrderState& order, const platform::Record& shipTo);
/// The same from the `cust` row of the order's `shiptocust`; an empty text when there is
/// none.
void FillShipToInfo(core::Session& session, OrderState& order);

/// The "Clear Ship-To" command: after Yes to kClearShipToQuestion the order has no ship-to
/// customer and no ship-to text, and its tax rate, tax and total (with the shipping) follow
/// the bill-to address again. True whatever the answer.
bool ClearShipTo(core::Session& session, OrderState& order);

}  // namespace quorvane::order_entry
