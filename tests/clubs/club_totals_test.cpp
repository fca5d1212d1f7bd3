/*
 * Checks the money side of a membership: which sales tax rate applies, and how lines, ground
 * charge, tax and shipping add up. open() stores the rates, zip codes and customers that the
 * lookups read, while the membership lines are mostly passed in directly, so the cases can share
 * one session. A table of cases covers the order of the rate fallbacks and the line flags. Two
 * further tests take the smaller functions on their own and read lines from a work table, whose
 * position must survive the reading.
 */
#include "clubs/club_totals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using clubs::MembershipLine;
using clubs::TaxAddress;
using platform::Decimal;
using platform::Value;

Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// A line: quantity, price, then the flags.
MembershipLine line(int64_t qty, const char* price, bool taxable, bool onlyonce = false,
                    bool ground = false, bool gndchgincl = false, bool deleted = false) {
    // The flags are positional, so their order matters to callers: taxable, onlyonce, ground,
    // gndchgincl, deleted. Everything after taxable defaults to false.
    return MembershipLine{.qty = Decimal(qty),
                          .price = dec(price),
                          .onlyonce = onlyonce,
                          .ground = ground,
                          .gndchgincl = gndchgincl,
                          .taxable = taxable,
                          .deleted = deleted};
}

/// States CA 6.000 and NV 4.600; counties 12 (8.250: 90001), 13 (7.500: 90210) and 14
/// (0.000: 90300); customer 20 lives in Reno, 21 in county 13; a ground charge of 1.50 a
/// unit.
class ClubTotalsTest : public DataSetScreenTest {
protected:
    core::Session& open() {
        core::Session& s = begin();
        platform::Table* datacfg = core::openedTable(s, "datacfg", s.dataSet.datadir);
        datacfg->goTop();
        // The replace below needs a current record, so an empty table first gets a blank one.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("ground_chg", Value(dec("1.50")));
        for (auto [state, rate] : {std::pair{"CA", "6.000"}, std::pair{"NV", "4.600"}}) {
            appendRow(data(), "salestax", {{"txstate", Value(state)}, {"txrate", Value(dec(rate))}});
        }
        county(12, "8.250", "90001");
        county(13, "7.500", "90210");
        county(14, "0.000", "90300");
        // Lower case state and country and a nine-digit zip are stored on purpose: deliveryAddress
        // has to return them as NV, USA and 89501.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{20})},
                   {"state", Value("nv")},
                   {"zipcode", Value("89501-0001")},
                   {"country", Value("usa")}});
        // Zip 95000 is listed for no county, so the 7.500 expected for this customer can come only
        // from county code 13.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{21})},
                   {"state", Value("CA")},
                   {"zipcode", Value("95000")},
                   {"countycode", Value(int64_t{13})}});
        return s;
    }

    // Stores the rate and the zip under one county code, so that a county can be reached either by
    // its code or through the zip.
    void county(int64_t code, const char* rate, const char* zip) {
        appendRow(data(), "salestax_by_county",
                  {{"countycode", Value(code)},
                   {"txstate", Value("CA")},
                   {"cntytxrate", Value(dec(rate))}});
        appendRow(data(), "salestax_county_zipcodes",
                  {{"countycode", Value(code)}, {"zipcode", Value(zip)}});
    }
};

struct TotalsCase {
    const char* name;
    TaxAddress customer;
    // Number of the customer who receives the goods, or 0 for none. An existing one replaces the
    // address above for the tax; an unknown one, such as 55, leaves that address in force.
    int64_t shipTo;
    std::vector<MembershipLine> lines;
    const char* shipping;
    // Expected: ground charge, rate, tax, ARP subtotal, sum of lines, total.
    const char* ground;
    const char* rate;
    const char* tax;
    const char* arp;
    const char* linesTotal;
    const char* total;
};

// Has no county code and a zip listed for no county, so it ends at the state rate of 6.000.
const TaxAddress kCalifornia{.state = "CA", .country = "USA", .zipcode = "90999"};

// The rate is sought by county code, then by zip, then by state, and is 0 if all fail. A code wins
// over the zip: county 12 with zip 90210 takes 8.250, and 0.825 of tax on 10.00 rounds to 0.83. A
// county found at 0.000 also passes on to the state.
std::vector<TotalsCase> totalsCases() {
    // The second line is charged once: it is taxed and totalled but left out of the repeating
    // subtotal. That gives 20.00 against 25.00, a tax of 1.50 and a total of 26.50.
    const std::vector<MembershipLine> taxedAndOnce = {line(2, "10.00", true),
                                                      line(1, "5.00", true, true)};
    std::vector<MembershipLine> withDeleted = taxedAndOnce;
    // Taxable and with a ground charge, so counting it anywhere would change the ground charge,
    // the tax and both sums.
    withDeleted.push_back(line(1, "100.00", true, false, true, false, true));
    // In the ground charge case only the first line pays, 3 x 1.50 = 4.50, as the second has the
    // charge included. The lines are untaxed, but the charge is taxed at 6 percent, 0.27. With
    // 18.00 of lines and 2.00 of untaxed shipping the total is 24.77.
    return {
        {"NoLinesTotalIsTheShipping", {"ca", "US", "90210", 0}, 0, {}, "5.00", "0", "7.500", "0",
         "0", "0", "5.00"},
        {"ShipToInAnotherState", {"CA", "US", "90001", 12}, 20, {line(1, "10.00", true)}, "0",
         "0", "4.600", "0.46", "10.00", "10.00", "10.46"},
        {"MissingShipToFallsBackToTheCustomersCounty", {"CA", "US", "90210", 12}, 55,
         {line(1, "10.00", true)}, "0", "0", "8.250", "0.83", "10.00", "10.00", "10.83"},
        {"ShipToCountyCode", kCalifornia, 21, {line(1, "10.00", true)}, "0", "0", "7.500", "0.75",
         "10.00", "10.00", "10.75"},
        {"UnknownCountyFallsBackToTheZip", {"CA", "US", "90210-5555", 99},
         0, {line(1, "10.00", true)}, "0", "0", "7.500", "0.75", "10.00", "10.00", "10.75"},
        {"ZipInNoCountyFallsBackToTheState", kCalifornia, 0, {line(1, "10.00", true)}, "0", "0",
         "6.000", "0.60", "10.00", "10.00", "10.60"},
        {"CountyAtZeroFallsBackToTheState", {"CA", "US", "90300", 0}, 0,
         {line(1, "10.00", true)}, "0", "0", "6.000", "0.60", "10.00", "10.00", "10.60"},
        {"UnknownStateIsUntaxed", {"ZZ", "US", "11111", 0}, 0, {line(1, "10.00", true)}, "1.00",
         "0", "0", "0", "10.00", "10.00", "11.00"},
        {"NoZipNoCountyTakesTheStateRate", {"CA", "CANADA", "", 0}, 0, {line(1, "10.00", true)},
         "0", "0", "6.000", "0.60", "10.00", "10.00", "10.60"},
        {"OnlyOnceLineTaxedAndTotalledButNotRepeated", kCalifornia, 0, taxedAndOnce, "0", "0",
         "6.000", "1.50", "20.00", "25.00", "26.50"},
        {"GroundChargeTaxableOnUntaxedLinesShippingUntaxed", kCalifornia, 0,
         {line(3, "4.00", false, false, true), line(2, "3.00", false, false, true, true)}, "2.00",
         "4.50", "6.000", "0.27", "18.00", "18.00", "24.77"},
        {"DeletedLineCountsNowhere", kCalifornia, 0, withDeleted, "0", "0", "6.000", "1.50",
         "20.00", "25.00", "26.50"},
    };
}

TEST_P(ClubTotalsTest, TotalsAndTaxTable) {
    core::Session& s = open();
    for (const TotalsCase& c : totalsCases()) {
        SCOPED_TRACE(c.name);
        const clubs::MembershipTotals t = clubs::CalcItemTotals(
            s, {.lines = c.lines, .ocshiptoct = c.shipTo, .ocshipchrg = dec(c.shipping),
                .customer = c.customer});
        EXPECT_EQ(t.groundCharge, dec(c.ground));
        EXPECT_EQ(t.taxRate, dec(c.rate));
        EXPECT_EQ(t.taxamt, dec(c.tax));
        EXPECT_EQ(t.arptotal, dec(c.arp));
        EXPECT_EQ(t.linesTotal, dec(c.linesTotal));
        EXPECT_EQ(t.itemtotal, dec(c.total));
        // The rate asked for on its own must match the one used inside the totals.
        EXPECT_EQ(clubs::GetSalesTaxRate(s, c.shipTo, c.customer), dec(c.rate));
    }
}

TEST_P(ClubTotalsTest, ZipRateAndTaxOnTheirOwn) {
    core::Session& s = open();
    EXPECT_EQ(clubs::FindTaxByZip(s, "90001"), dec("8.250"));
    // A zip that is unknown or empty yields a rate of zero, which the full lookup takes as the
    // sign to go on to the state.
    EXPECT_EQ(clubs::FindTaxByZip(s, "90002"), Decimal());
    EXPECT_EQ(clubs::FindTaxByZip(s, ""), Decimal());
    const std::vector<MembershipLine> lines = {line(1, "9.99", true), line(1, "50.00", false)};
    // The ground charge joins the taxable line: 9.99 + 1.50 = 11.49, and 7.25 percent of it is
    // 0.833, rounded to 0.83. The untaxed 50.00 stays out. With a rate of zero the ground charge
    // brings no tax either.
    EXPECT_EQ(clubs::CalcTax(lines, dec("7.25"), dec("1.50")), dec("0.83"));
    EXPECT_EQ(clubs::CalcTax(lines, Decimal(), dec("1.50")), Decimal());
    const TaxAddress shipTo = clubs::deliveryAddress(s, 20, kCalifornia);
    EXPECT_EQ(shipTo.state, "NV");
    EXPECT_EQ(shipTo.country, "USA");
    EXPECT_EQ(shipTo.zipcode, "89501");
}

TEST_P(ClubTotalsTest, LinesReadFromTheScreensWorkTableKeepItsPlace) {
    core::Session& s = open();
    // The screen's lines with a deletion flag of the screen's own.
    platform::TableDef def = s.store().registry().get("tmpclubitm").def();
    def.name = "tmpclubitm_flagged";
    def.fields.push_back({"linedel", 'L', 1, 0});
    auto lines = platform::WorkTable::create(s.store().work(),
                                             std::make_shared<const platform::TableSchema>(def));
    for (auto [qty, deleted] : {std::pair{int64_t{1}, false}, std::pair{int64_t{2}, true},
                                std::pair{int64_t{3}, false}}) {
        platform::Record row(lines->schema());
        row.set("qty", Value(qty));
        row.set("price", Value(dec("2.50")));
        row.set("taxable", Value(true));
        row.set("linedel", Value(deleted));
        (void)lines->append(row);
    }
    // The middle row is neither the start nor the end of a walk, so a position that was not
    // restored would show.
    ASSERT_TRUE(lines->go(2));
    // The caller names the column holding the deletion flag. Flagged rows are still returned,
    // marked as deleted, and it is the totals that skip them.
    const std::vector<MembershipLine> read = clubs::membershipLines(*lines, "linedel");
    EXPECT_EQ(lines->recno(), 2);
    ASSERT_EQ(read.size(), 3U);
    EXPECT_TRUE(read[1].deleted);
    EXPECT_FALSE(read[0].deleted);
    EXPECT_EQ(read[2].qty, Decimal(3));
    EXPECT_TRUE(read[2].taxable);
    const clubs::MembershipTotals t =
        clubs::CalcItemTotals(s, {.lines = read, .customer = kCalifornia});
    // Rows 1 and 3 count: (1 + 3) x 2.50 = 10.00, with 0.60 of tax at 6 percent. Including the
    // deleted row would give 15.00 and 0.90.
    EXPECT_EQ(t.linesTotal, dec("10.00"));
    EXPECT_EQ(t.taxamt, dec("0.60"));
}

QUORVANE_INSTANTIATE_ENGINES(ClubTotalsTest);

}  // namespace
}  // namespace quorvane::testing
