#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// One line of a membership as the membership screen holds it (a `tmpclubitm` row).
struct MembershipLine {
    platform::Decimal qty;
    platform::Decimal price;
    bool onlyonce = false;
    bool ground = false;      // shipped by ground
    bool gndchgincl = false;  // the price already includes the ground charge
    bool taxable = false;     // the flag of the item's stock record
    bool deleted = false;     // flagged as deleted on the screen: counts nowhere
};

/// The address a membership's tax follows: the customer's memory copy, or the ship-to
/// customer's `cust` row.
struct TaxAddress {
    std::string state;
    std::string country;
    std::string zipcode;
    int64_t countycode = 0;
};

/// The figures the membership screen shows under "ARP Subtotal:", "Sales Tax:" and "Total:".
/// Shown only, never stored.
struct MembershipTotals {
    platform::Decimal groundCharge;     // ground_chg x qty over ground lines without gndchgincl
    platform::Decimal taxRate;          // percent: 7.25 is 7.25 %
    platform::Decimal taxableSubtotal;  // taxable lines plus the ground charge, when taxed
    platform::Decimal taxamt;
    platform::Decimal arptotal;    // the lines that repeat: all but the only-once ones
    platform::Decimal linesTotal;  // every line
    platform::Decimal itemtotal;   // lines + shipping + tax + ground charge
};

/// What the totals are computed from: the lines, the membership's `ocshiptoct` (0 for none)
/// and `ocshipchrg`, and the customer's memory copy.
struct MembershipTotalsInput {
    std::vector<MembershipLine> lines;
    int64_t ocshiptoct = 0;
    platform::Decimal ocshipchrg;
    TaxAddress customer;
};

/// Every figure of the membership: ground charge (`ground_chg` of `datacfg` per unit),
/// tax rate and tax, ARP subtotal, sum of lines and total. Lines flagged as deleted count
/// nowhere. The caller refreshes its screen and keeps its current line.
[[nodiscard]] MembershipTotals CalcItemTotals(core::Session& session,
                                              const MembershipTotalsInput& input);

/// The lines of a `tmpclubitm`-like table, read from the top in its current order; the
/// table's place is kept. A row whose logical field `deletedField` (when named and present)
/// is set comes back flagged as deleted.
[[nodiscard]] std::vector<MembershipLine> membershipLines(platform::Table& lines,
                                                          std::string_view deletedField = {});

/// The delivery address of a membership: the `cust` row of `ocshiptoct` when it is above 0
/// and found (state and country upper case, the ZIP's first five characters), else the
/// customer's own address.
[[nodiscard]] TaxAddress deliveryAddress(core::Session& session, int64_t ocshiptoct,
                                         const TaxAddress& customer);

/// The tax rate of the membership's delivery address: the county's `cntytxrate` when the
/// county code is in `salestax_by_county`, else the rate of the ZIP's county; when that is
/// 0 the state's `txrate` in `salestax`, else 0. The country takes no part.
[[nodiscard]] platform::Decimal GetSalesTaxRate(core::Session& session, int64_t ocshiptoct,
                                                const TaxAddress& customer);

/// The `cntytxrate` of the first county whose ZIP list holds the five-character code; 0
/// when none does.
[[nodiscard]] platform::Decimal FindTaxByZip(core::Session& session, std::string_view zipcode);

/// The tax at `rate`: (the taxable lines' qty x price + the ground charge) x rate / 100,
/// rounded to cents; 0 when the rate is not above 0. The shipping charge is not taxed.
[[nodiscard]] platform::Decimal CalcTax(const std::vector<MembershipLine>& lines,
                                        platform::Decimal rate, platform::Decimal groundCharge);

}  // namespace quorvane::clubs
