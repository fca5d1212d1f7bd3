/*
 * Computes a membership's ground charge, tax, subtotals and total in memory, without writing to a
 * table. Table rows are first copied into plain lines, which `CalcItemTotals` adds up in one pass.
 * It then gets the rate of the delivery address and hands the finished ground charge to `CalcTax`,
 * because that charge is taxed as well.
 */
#include "clubs/club_totals.h"

#include "config/settings.h"
#include "core/session.h"
#include "order_entry/sales_tax.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Decimal;
using platform::Value;

namespace {

// Each line is rounded by itself before it is added: 3 at 0.333 is 0.999 and counts as 1.00, so
// two such lines make 2.00 and not 1.998.
Decimal amount(const MembershipLine& line) {
    return (line.qty * line.price).round(2);
}

}  // namespace

std::vector<MembershipLine> membershipLines(platform::Table& lines, std::string_view deletedField) {
    const platform::KeptPlace kept(lines);
    // Without a field name, or with one the table does not have, every row comes back as not
    // deleted.
    const bool flagged = !deletedField.empty() && lines.schema().field(deletedField) != nullptr;
    std::vector<MembershipLine> out;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        out.push_back(MembershipLine{
            .qty = platform::decimalOf(lines.get("qty")),
            .price = platform::decimalOf(lines.get("price")),
            .onlyonce = platform::logicalOf(lines.get("onlyonce")),
            .ground = platform::logicalOf(lines.get("ground")),
            .gndchgincl = platform::logicalOf(lines.get("gndchgincl")),
            .taxable = lines.schema().field("taxable") != nullptr &&
                       platform::logicalOf(lines.get("taxable")),
            .deleted = flagged && platform::logicalOf(lines.get(deletedField)),
        });
    }
    return out;
}

TaxAddress deliveryAddress(core::Session& session, int64_t ocshiptoct, const TaxAddress& customer) {
    // The customer's address stays in force when the ship-to number is 0 or its row is not found.
    TaxAddress address = customer;
    if (ocshiptoct > 0) {
        const auto rows =
            order_entry::storedRows(session, "cust", {{"custnum", Value(ocshiptoct)}},
                                    {"state", "country", "zipcode", "countycode"}, 1);
        if (!rows.empty()) {
            address = TaxAddress{.state = platform::textOf(rows[0][0]),
                                 .country = platform::textOf(rows[0][1]),
                                 .zipcode = platform::textOf(rows[0][2]),
                                 .countycode = platform::integerOf(rows[0][3])};
        }
    }
    address.state = platform::upper(platform::alltrim(address.state));
    address.country = platform::upper(platform::alltrim(address.country));
    // Trimmed before the cut so that leading blanks do not use up the five places: " 12345-6789"
    // gives "12345". A shorter code stays as it is.
    address.zipcode = platform::alltrim(platform::alltrim(address.zipcode).substr(0, 5));
    return address;
}

Decimal GetSalesTaxRate(core::Session& session, int64_t ocshiptoct, const TaxAddress& customer) {
    const TaxAddress address = deliveryAddress(session, ocshiptoct, customer);
    return order_entry::taxRateOfAddress(session, address.state, address.zipcode,
                                         address.countycode);
}

Decimal FindTaxByZip(core::Session& session, std::string_view zipcode) {
    return order_entry::FindTaxByZip(session, zipcode);
}

Decimal CalcTax(const std::vector<MembershipLine>& lines, Decimal rate, Decimal groundCharge) {
    if (rate <= Decimal()) {
        return Decimal();
    }
    // The sum starts from the ground charge, so that is taxed even when no line is taxable. With
    // 20.00 of taxable lines, 5.00 ground charge and a rate of 8, the tax is 25.00 x 8 / 100 =
    // 2.00.
    Decimal taxable = groundCharge;
    for (const MembershipLine& line : lines) {
        if (!line.deleted && line.taxable) {
            taxable += amount(line);
        }
    }
    return (taxable * rate / Decimal(100)).round(2);
}

MembershipTotals CalcItemTotals(core::Session& session, const MembershipTotalsInput& input) {
    MembershipTotals t;
    const Decimal perUnit =
        platform::decimalOf(config::rowValue(session, "datacfg", "ground_chg")).round(2);
    for (const MembershipLine& line : input.lines) {
        if (line.deleted) {
            continue;
        }
        if (line.ground && !line.gndchgincl) {
            t.groundCharge += (perUnit * line.qty).round(2);
        }
        if (!line.onlyonce) {
            t.arptotal += amount(line);
        }
        t.linesTotal += amount(line);
        if (line.taxable) {
            t.taxableSubtotal += amount(line);
        }
    }
    t.taxRate = GetSalesTaxRate(session, input.ocshiptoct, input.customer);
    t.taxamt = CalcTax(input.lines, t.taxRate, t.groundCharge);
    // Up to here the field holds the taxable lines alone. Without a rate above 0 it is cleared, so
    // no taxable amount appears beside a tax of 0.
    t.taxableSubtotal = t.taxRate > Decimal() ? t.taxableSubtotal + t.groundCharge : Decimal();
    // Lines of 20.00, shipping of 4.00, tax of 2.00 and a ground charge of 5.00 make 31.00.
    t.itemtotal = t.linesTotal + input.ocshipchrg + t.taxamt + t.groundCharge;
    return t;
}

}  // namespace quorvane::clubs
