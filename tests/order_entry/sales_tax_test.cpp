/*
 * Checks how an order's tax address and tax rate are chosen and how the ship-to customer feeds
 * into both. The fixture class fills the state, county, ZIP code and customer tables; the tests
 * then open an order session, build an order with newOrder and read results back from its fields.
 * Two tests walk tables of cases, one for rates and one for the ship-to text. The two ClearShipTo
 * tests first derive the rate and the text, then answer the scripted question with no or yes and
 * compare the order before and after.
 */
#include "order_entry/sales_tax.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_rows_fixture.h"
#include "order_entry/order_totals.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using platform::Value;

/// States CA 6.000, NV 4.600, ON 13.000; counties 12 (8.250: 90001), 13 (7.500: 90210 and
/// 90211), 14 (0.000: 90300), 16 (5.000: 90211, listed after county 13); customer 20 ships
/// to Reno, 21 to Toronto.
class SalesTaxTest : public OrderRowsTest {
protected:
    void seed() {
        state("CA", "6.000");
        state("NV", "4.600");
        state("ON", "13.000");
        county(12, "CA", "8.250", {"90001"});
        county(13, "CA", "7.500", {"90210", "90211"});
        county(14, "CA", "0.000", {"90300"});
        // ZIP code 90211 is already listed by county 13, so this call has to stay behind that one:
        // the cases expect 7.500 from the first listing, and 5.000 would show that the later
        // county was taken.
        county(16, "CA", "5.000", {"90211"});
        // Has no county code, company or phone, so the rate search has to go on to Nevada's 4.600
        // and the ship-to text has to leave lines out.
        appendRow(data(), "cust",
                  {{"custnum", Value(20)},
                   {"firstname", Value("BOB")},
                   {"lastname", Value("RAY")},
                   {"addr", Value("2 ELM")},
                   {"city", Value("RENO")},
                   {"state", Value("NV")},
                   {"zipcode", Value("89501")},
                   {"country", Value("USA")}});
        // The lower-case state and ZIP code and the blank after the first name show what is
        // normalised: the tax address becomes ON and "M5V 2", while the ship-to text keeps "on"
        // and "m5v 2t6" and drops only the blank. County 12 is a California row, so its 8.250 is
        // found by the code without regard to the state.
        appendRow(data(), "cust",
                  {{"custnum", Value(21)},
                   {"firstname", Value("ANN ")},
                   {"lastname", Value("LEE")},
                   {"company", Value("LEE CO")},
                   {"addr", Value("1 MAIN ST")},
                   {"addr2", Value("SUITE 4")},
                   {"city", Value("TORONTO")},
                   {"state", Value("on")},
                   {"zipcode", Value("m5v 2t6")},
                   {"country", Value("CAN")},
                   {"countycode", Value(12)},
                   {"phone", Value("416-555-0101")}});
    }

    void state(const char* code, const char* rate) {
        appendRow(data(), "salestax", {{"txstate", Value(code)}, {"txrate", Value(dec(rate))}});
    }

    // Writes two tables tied together by countycode: one row with the rate, then one row per ZIP
    // code. ZIP rows go in as the calls come, which settles the "first" county for a ZIP code
    // listed twice.
    void county(int64_t code, const char* state, const char* rate,
                const std::vector<const char*>& zips) {
        appendRow(data(), "salestax_by_county",
                  {{"countycode", Value(code)},
                   {"txstate", Value(state)},
                   {"cntytxrate", Value(dec(rate))}});
        for (const char* zip : zips) {
            appendRow(data(), "salestax_county_zipcodes",
                      {{"countycode", Value(code)}, {"zipcode", Value(zip)}});
        }
    }
};

// The state, ZIP code, county and ship-to number go into the order; the remaining fields are what
// GetSalesTaxRate must leave there. The rate is text because it is compared with toString(3), so a
// rate of 6 has to be written "6.000".
struct TaxCase {
    const char* name;
    const char* state;
    const char* zipcode;
    int64_t countycode;
    // 0 means no ship-to customer. 55 is a number without a cust row, which leaves the bill-to
    // address in force.
    int64_t shiptocust;
    const char* rate;
    // The tax address: state, country, ZIP code, county.
    const char* taxstate;
    // Upper-cased but otherwise as stored: the order's "us" becomes US, customer 20's USA stays
    // USA.
    const char* taxcountry;
    // The first five characters, a blank included: "90210-1234" gives 90210 and "m5v 2t6" gives
    // "M5V 2".
    const char* taxzipcode;
    // The code held by the address in use, not the county whose rate applied: 99 is kept though it
    // has no row, and 0 stays when the ZIP code led to county 13.
    int64_t txcountycd;
};

// The search goes from the county code to the ZIP code's county to the state. A county row at 0
// ends the county part: code 14 with 90210 gives the state's 6.000, not county 13's 7.500. A code
// without a row does not end it: 99 with 90211 goes on to 7.500. A ship-to customer on file
// replaces the bill-to address as a whole, so customer 20 brings county 0 in place of 12.
const std::vector<TaxCase> kTaxCases = {
    {"a county rate wins over the ZIP code's county and the state", "CA", "90210", 12, 0, "8.250",
     "CA", "US", "90210", 12},
    {"no county code: the county that lists the ZIP code", "CA", "90210", 0, 0, "7.500", "CA", "US",
     "90210", 0},
    {"a ZIP code in no county: the state's rate", "CA", "90999", 0, 0, "6.000", "CA", "US", "90999",
     0},
    {"a county at 0 falls to the state, not to the ZIP code", "CA", "90210", 14, 0, "6.000", "CA",
     "US", "90210", 14},
    {"a ZIP code's county at 0 falls to the state", "CA", "90300", 0, 0, "6.000", "CA", "US",
     "90300", 0},
    {"a county code without a row: the ZIP code is tried", "CA", "90211", 99, 0, "7.500", "CA",
     "US", "90211", 99},
    {"a nine-digit ZIP code is matched by its first five", "CA", "90210-1234", 0, 0, "7.500", "CA",
     "US", "90210", 0},
    {"the first county listing the ZIP code", "CA", "90211", 0, 0, "7.500", "CA", "US", "90211", 0},
    {"the ship-to customer's address in another state", "CA", "90001", 12, 20, "4.600", "NV", "USA",
     "89501", 0},
    {"the ship-to customer's county code", "NV", "89501", 0, 21, "8.250", "ON", "CAN", "M5V 2", 12},
    {"a ship-to number without a row: the bill-to address", "ca", "90999", 0, 55, "6.000", "CA",
     "US", "90999", 0},
    {"no county, ZIP code or state rate: 0", "ZZ", "11111", 0, 0, "0.000", "ZZ", "US", "11111", 0},
    {"no state at all: 0", "", "", 0, 0, "0.000", "", "US", "", 0},
};

TEST_P(SalesTaxTest, RateByCountyZipCodeAndState) {
    seed();
    core::Session& s = openOrderSession();
    for (const TaxCase& c : kTaxCases) {
        SCOPED_TRACE(c.name);
        // The old rate of 9.999 proves that the field is written; starting from 0, the cases that
        // expect 0.000 would pass even if it were left alone.
        order_entry::OrderState& o = newOrder({{"custnum", Value(7)},
                                               {"state", Value(c.state)},
                                               {"country", Value("us")},
                                               {"zipcode", Value(c.zipcode)},
                                               {"countycode", Value(c.countycode)},
                                               {"shiptocust", Value(c.shiptocust)},
                                               {"taxrate", Value(dec("9.999"))}});
        // The return value is 0 even where no rate is found; the rate itself arrives in taxrate.
        EXPECT_EQ(order_entry::GetSalesTaxRate(s, o), 0);
        EXPECT_EQ(o.number("taxrate").toString(3), c.rate);
        EXPECT_EQ(o.text("taxstate"), c.taxstate);
        EXPECT_EQ(o.text("taxcountry"), c.taxcountry);
        EXPECT_EQ(o.text("taxzipcode"), c.taxzipcode);
        EXPECT_EQ(o.whole("txcountycd"), c.txcountycd);
    }
    // The county look-up by ZIP code alone.
    EXPECT_EQ(order_entry::FindTaxByZip(s, "90001").toString(3), "8.250");
    EXPECT_EQ(order_entry::FindTaxByZip(s, "90211-0001").toString(3), "7.500");
    // No state is passed in, so a ZIP code in no county gives zero here instead of falling back to
    // a state's rate.
    EXPECT_EQ(order_entry::FindTaxByZip(s, "12345").toString(3), "0.000");
    EXPECT_EQ(order_entry::FindTaxByZip(s, "").toString(3), "0.000");
    finish();
}

TEST_P(SalesTaxTest, ShipToText) {
    seed();
    core::Session& s = openOrderSession();
    struct Case {
        const char* name;
        int64_t shiptocust;
        const char* text;
    };
    // Lines are joined by carriage returns with none at the end. Customer 20 has no company,
    // second address line or phone and a US country, which leaves three lines.
    const std::vector<Case> cases = {
        {"a Canadian ship-to ends with the country and then the phone", 21,
         "21 - ANN LEE\rLEE CO\r1 MAIN ST\rSUITE 4\rTORONTO, on  m5v 2t6\rCAN\r416-555-0101"},
        {"a country beginning with US has no line; empty lines are left out", 20,
         "20 - BOB RAY\r2 ELM\rRENO, NV  89501"},
        {"a ship-to number without a row: no text", 55, ""},
        {"no ship-to customer: no text", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from "OLD" shows that number 0 or a missing customer empties the text rather
        // than leaving the previous one.
        order_entry::OrderState& o =
            newOrder({{"shiptocust", Value(c.shiptocust)}, {"tmpshipcustinfo", Value("OLD")}});
        order_entry::FillShipToInfo(s, o);
        EXPECT_EQ(o.text("tmpshipcustinfo"), c.text);
    }
    // From a row the caller holds.
    platform::Table* cust = core::openedTable(s, "cust", s.dataSet.datadir);
    ASSERT_NE(cust, nullptr);
    // The seek works on the current order, so custnum has to be set first. The ASSERT checks stop
    // the test before a wrong row could be handed on.
    ASSERT_TRUE(cust->setOrder("custnum"));
    ASSERT_TRUE(cust->seek(Value(20), platform::SeekMode::Exact));
    // This order has no ship-to number, so the text can only come from the record passed in.
    order_entry::OrderState& o = newOrder({});
    order_entry::FillShipToInfo(s, o, cust->record());
    EXPECT_EQ(o.text("tmpshipcustinfo"), "20 - BOB RAY\r2 ELM\rRENO, NV  89501");
    finish();
}

TEST_P(SalesTaxTest, ClearShipToAnsweredNoChangesNothing) {
    seed();
    core::Session& s = openOrderSession();
    order_entry::OrderState& o =
        newOrder({{"shiptocust", Value(20)}, {"state", Value("CA")}, {"zipcode", Value("90999")}});
    (void)order_entry::GetSalesTaxRate(s, o);
    order_entry::FillShipToInfo(s, o);
    // Taken after the rate and the text are filled in, so a difference found later comes from
    // ClearShipTo. It has to be a copy, because o refers to the live order.
    const platform::Record before = o.vars;
    ui().expectYesNo("Clear Ship-To customer from order?", false);
    // True after a "no" as well, so the result does not tell the caller whether the customer was
    // cleared.
    EXPECT_TRUE(order_entry::ClearShipTo(s, o));
    EXPECT_EQ(o.whole("shiptocust"), 20);
    EXPECT_EQ(o.number("taxrate").toString(3), "4.600");
    EXPECT_FALSE(o.text("tmpshipcustinfo").empty());
    // Comparing field by field lets a failure print the name of the field that changed.
    for (int i = 0; i < static_cast<int>(before.schema().fields().size()); ++i) {
        EXPECT_EQ(o.vars.at(i), before.at(i))
            << before.schema().fields()[static_cast<size_t>(i)].name;
    }
    finish();
}

// AK has no salestax row, so the first total is 100.00 + 0.00 tax + 7.50 shipping = 107.50. Back
// at the CA address, 6.000 percent of 100.00 adds 6.00 and the shipping goes, giving 106.00.
// ReCalcTotals is not called again after the answer, so ClearShipTo has to redo the rate and the
// totals itself.
TEST_P(SalesTaxTest, ClearShipToFollowsTheBillToAddressAgain) {
    seed();
    appendRow(data(), "cust",
              {{"custnum", Value(22)}, {"state", Value("AK")}, {"zipcode", Value("99501")}});
    core::Session& s = openOrderSession();
    // This 7.50 is the shipping expected while the order ships to AK; it must be gone once the
    // order follows CA again.
    setRow("datacfg", {{"shpspecial", Value(dec("7.50"))}});
    setRow("datasets", {{"shipcharge", Value("Value")}});
    order_entry::OrderState& o = newOrder({{"custnum", Value(7)},
                                           {"ordernum", Value(-1)},
                                           {"odr_type", Value("S")},
                                           {"odr_status", Value("A")},
                                           {"state", Value("CA")},
                                           {"zipcode", Value("90999")},
                                           {"shiptocust", Value(22)}});
    setLines({{"P", 1, "100.00", "", false, "", "0", 0, "0", false, true}});
    (void)order_entry::GetSalesTaxRate(s, o);
    order_entry::FillShipToInfo(s, o);
    order_entry::ReCalcTotals(s, o);
    EXPECT_EQ(o.text("taxstate"), "AK");
    EXPECT_EQ(o.number("tax").toString(2), "0.00");
    EXPECT_EQ(o.number("shipping").toString(2), "7.50");
    EXPECT_EQ(o.number("odr_total").toString(2), "107.50");
    ui().expectYesNo("Clear Ship-To customer from order?", true);
    EXPECT_TRUE(order_entry::ClearShipTo(s, o));
    EXPECT_EQ(o.whole("shiptocust"), 0);
    EXPECT_EQ(o.text("tmpshipcustinfo"), "");
    EXPECT_EQ(o.text("taxstate"), "CA");
    EXPECT_EQ(o.number("taxrate").toString(3), "6.000");
    EXPECT_EQ(o.number("tax").toString(2), "6.00");
    EXPECT_EQ(o.number("shipping").toString(2), "0.00");
    EXPECT_EQ(o.number("odr_total").toString(2), "106.00");
    finish();
}

// A TEST_P suite has no parameters of its own, so without an instantiation its tests would not
// run.
QUORVANE_INSTANTIATE_ENGINES(SalesTaxTest);

}  // namespace
}  // namespace quorvane::testing
