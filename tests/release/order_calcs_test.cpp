/*
 * Runs the order calculations over a table of hand-worked cases and compares line totals,
 * discount, subtotal, tax, shipping and order total as text. Customers, stock, bands and rates are
 * seeded once per test, while stored orders, settings, header and work lines are set again for
 * each case in the same session. The calculations then run in a fixed order: line totals,
 * subtotal, tax rate, tax, order total. They hand results on through the order header and the line
 * table, so each step reads what the earlier ones wrote. A second test covers the side effects,
 * namely the current row and the selected area.
 */
#include "release/order_calcs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_rows_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::Value;

/// One line of the work table, or of a stored order.
struct Line {
    std::string item;
    // Negative on refund lines: -2 at 10.00 gives -20.00 before discount and wrap.
    int64_t quanto = 1;
    // Amounts stay text until dec() turns them into decimals, so a case such as 100.05 is not bent
    // by a binary fraction before it is rounded.
    const char* price = "0";
    // Lines marked "D" or "N" keep the total they came with and stay out of the subtotal and the
    // band value. The ITEM COUNT case still expects the units of a "D" line to be charged.
    std::string status;
    bool backorderd = false;
    bool taxable = false;
    const char* discount = "0";
    bool dllrdisc = false;
    std::string giftwrap;
    bool gwcharge = false;
    // Charged per unit under ITEM CHARGE: 2 units at 5.00 make 10.00, before the residential 3.00.
    const char* shpcost = "0";
    // The total already on the line before the run; it matters for inactive lines, which are
    // expected to keep it.
    const char* itemtotal = "0";
};

// An order that is already in the tables when the calculations run, either a back order of the
// tested order or its parent. A back order names its main order in backodrnum, as 1000500 names
// 500; a main order leaves it at 0.
struct StoredOrder {
    int64_t ordernum = 0;
    int64_t backodrnum = 0;
    // The cases store "B" for a back order, "S" for an ordinary parent and "E" for an emptied one.
    // A back order under an "S" parent expects no shipping, under an "E" parent the normal charge.
    const char* type = "S";
    std::vector<Line> lines;
};

// One row of the case table. Rows are filled by position, so a field inserted in the middle shifts
// the values of the rows below; add new ones at the end with a default, as includeshp is.
struct CalcsCase {
    const char* name;
    // Letter case and outer blanks are expected not to matter, and an empty text charges like
    // VALUE. A scheme that is not known, such as "WEIGHT", leaves the stored shipping of 6.50
    // alone.
    const char* scheme;
    Fields order;  // over kOrder below
    std::vector<Line> lines;
    std::vector<StoredOrder> stored;
    // Handed to CalcSubTotal. "0" keeps the discount stored on the order, while another amount
    // replaces it: with 10.00 stored and a share of 6.00, lines of 40.00 give a subtotal of 34.00.
    const char* share;
    // Expected, worked out by hand.
    std::vector<const char*> itemtotals;
    // The header's discount after the run, which may differ from the one set: a refund turns 5.00
    // into -5.00.
    const char* odrDisc;
    // Counted line totals less the discount. A refund's discount is already negative and is added,
    // so -38.00 and -5.00 make -43.00. With no lines the subtotal is 0.00 even though a discount
    // of 4.00 stays on the header.
    const char* subtotal;
    const char* tax;
    const char* shipping;
    // Subtotal, tax and shipping together, for example 40.00 + 2.90 + 5.00 = 47.90.
    const char* total;
    // Further header fields to compare after the run; fields left out here are not checked.
    Fields after;
    // Turned on by a single case, which still expects tax on 40.00 alone, 2.90; taxing the 5.00
    // shipping as well would give 3.26.
    bool includeshp = false;
};

/// Ship methods 1 ground, 2 second day, 3 overnight. Catalog 1: bands 0-50, 50.01-100 and
/// the percentage band from 100.01 (ceiling 100.00); catalog 4: a flat band to 100 and a
/// band flagged `percentage` from 150, none from 100.01; catalog 6, the highest, one flat
/// band 0-1000. SKU P charged for shipping, GC a gift certificate, NS not charged, X
/// without a stock record. Customers: 7 residential in CA, 8 a business, 10 in HI, 11 in
/// Ontario, Canada, 12 in Puerto Rico. Rates: CA 7.25, HI 4, NY 8.875.
class OrderCalcsTest : public OrderRowsTest {
protected:
    // Fills the tables that stay the same for the whole test. Expected amounts in the case table
    // are worked out from these rows, so changing one means working out again the cases that use
    // it.
    void seed() {
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(2)}, {"smtype", Value("S")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(3)}, {"smtype", Value("O")}});
        band(1, 1, "0.00", "50.00", "5.00", "10.00", "20.00");
        band(2, 1, "50.01", "100.00", "8.00", "12.00", "25.00");
        // Above the ceiling these columns are percentages although the band is not flagged as
        // such: 100.05 overnight is 30 percent, 30.015, rounded to 30.02.
        band(3, 1, "100.01", "99999.99", "10.00", "15.00", "30.00");
        band(4, 4, "0.00", "100.00", "6.00", "6.00", "6.00");
        band(5, 4, "150.00", "99999.99", "50.00", "50.00", "50.00", true);
        // The upper limit of 1000.00 lets an order of 1500.00 find no band, so that the Hawaii
        // surcharge of 7.50 shows on its own.
        band(6, 6, "0.00", "1000.00", "9.00", "11.00", "13.00");
        stock("P", true, false);
        stock("GC", true, true);
        stock("NS", false, false);
        appendRow(data(), "skus", {{"item", Value("X")}, {"sku", Value("XS")}});
        customer(7, false, "CA", "US");
        customer(8, true, "CA", "US");
        // Stored in lower case on purpose: the case that ships here expects the tax state back as
        // "HI" and the rate of 4 found.
        customer(10, false, "hi", "us");
        customer(11, false, "ON", "CA");
        // The country differs from "US", yet the item count case for state PR expects domestic
        // charges, 4.00 + 1.00.
        customer(12, false, "PR", "PRI");
        rate("CA", "7.250");
        rate("HI", "4.000");
        rate("NY", "8.875");
    }

    void customer(int64_t custnum, bool business, const char* state, const char* country) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"business", Value(business)},
                   {"state", Value(state)},
                   {"country", Value(country)}});
    }

    void rate(const char* state, const char* percent) {
        // The rate is a percentage, not a fraction: 7.250 on 40.00 is 2.90.
        appendRow(data(), "salestax", {{"txstate", Value(state)}, {"txrate", Value(dec(percent))}});
    }

    // Writes an order and its lines straight into the data set, as the linked orders which the
    // calculations look up for themselves. Only order number, link and type go into the header.
    void store(const StoredOrder& o) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(o.ordernum)},
                   {"backodrnum", Value(o.backodrnum)},
                   {"odr_type", Value(o.type)}});
        // Line numbers come from the order number times ten plus a running count, so 1000500 gets
        // 10005001 and 10005002. They stay distinct between neighbouring order numbers for up to
        // ten lines an order.
        int64_t n = 0;
        for (const Line& l : o.lines) {
            // backorderd, taxable, discount, dllrdisc, gwcharge and itemtotal are not written
            // here, so setting them on a stored order's line has no effect on a case.
            appendRow(data(), "items",
                      {{"itemnum", Value(o.ordernum * 10 + ++n)},
                       {"ordernum", Value(o.ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"it_unlist", Value(dec(l.price))},
                       {"it_status", Value(l.status)},
                       {"giftwrap", Value(l.giftwrap)},
                       {"it_shpcost", Value(dec(l.shpcost))}});
        }
    }

    // Replaces the content of the work table with the given lines, in their order, which is also
    // the order in which the expected totals are listed.
    void fill(platform::Table& temp, const std::vector<Line>& lines) {
        // Emptying is an operation of work tables, hence the cast; on a reference it throws
        // std::bad_cast if another kind of table is passed. Without it the lines of the previous
        // case would be added into the next one.
        dynamic_cast<platform::WorkTable&>(temp).zap();
        for (const Line& l : lines) {
            platform::Record row(temp.schema());
            row.set("item", Value(l.item));
            row.set("quanto", Value(l.quanto));
            row.set("it_unlist", Value(dec(l.price)));
            row.set("it_status", Value(l.status));
            row.set("backorderd", Value(l.backorderd));
            row.set("taxable", Value(l.taxable));
            row.set("discount", Value(dec(l.discount)));
            row.set("dllrdisc", Value(l.dllrdisc));
            row.set("giftwrap", Value(l.giftwrap));
            row.set("gwcharge", Value(l.gwcharge));
            row.set("it_shpcost", Value(dec(l.shpcost)));
            row.set("itemtotal", Value(dec(l.itemtotal)));
            (void)temp.append(row);
        }
        // Appending moves through the table, so the run is started from the first line.
        temp.goTop();
    }

    // Charges shared by the cases. The scheme and includeshp are not set here because they change
    // from case to case.
    void prepareSettings() {
        setRow("cfg", {{"dftcatnum", Value(1)}});
        // The ceiling between flat bands and percentages, the surcharge for HI, PR and AK, and the
        // residential charge. Puerto Rico at 40.00 pays 5.00 + 7.50 = 12.50.
        setRow("datacfg", {{"shipcalcmx", Value(dec("100.00"))},
                           {"shpspecial", Value(dec("7.50"))},
                           {"resid_chg", Value(dec("3.00"))}});
        // ITEM COUNT charges one amount per order and one per unit, domestic or foreign. Two units
        // to Ontario cost 10.00 + 2 x 2.50 = 15.00; within the US they would cost 4.00 + 2 x 1.00
        // = 6.00.
        setRow("datasets", {{"usordchg", Value(dec("4.00"))},
                            {"usitmchg", Value(dec("1.00"))},
                            {"ordchg", Value(dec("10.00"))},
                            {"itmchg", Value(dec("2.50"))}});
    }
};

// clang-format off
const Fields kOrder = {
    {"ordernum", Value(100)},  {"odr_type", Value("S")}, {"odr_status", Value("A")},
    {"custnum", Value(7)},     {"catnum", Value(1)},     {"shipvia", Value(1)},
    {"state", Value("CA")},    {"gftwrapchg", Value(dec("3.00"))},
};

// The base of the line helpers: not taxable, no discount, no wrap. The helpers below take a Line
// by value and return the changed copy, so they can be nested freely within a case.
Line plain(const char* item, int64_t quanto, const char* price, const char* status = "",
           bool backorderd = false) {
    Line l;
    l.item = item;
    l.quanto = quanto;
    l.price = price;
    l.status = status;
    l.backorderd = backorderd;
    return l;
}

Line taxed(const char* item, int64_t quanto, const char* price) {
    Line l = plain(item, quanto, price);
    l.taxable = true;
    return l;
}

Line shipCost(Line l, const char* shpcost) {
    l.shpcost = shpcost;
    return l;
}

// The flag keeps a line out of the subtotal of a main order, where 40.00 back-ordered leaves 0.00,
// but not out of that of a back order, where the same line counts in full.
Line backOrdered(Line l) {
    l.backorderd = true;
    return l;
}

// A wrapped line adds the order's wrap charge of 3.00 to its total only if it carries the charge,
// but counts it in the band value either way. Two wrapped lines of 22.50 with one carrier total
// 48.00, while the band is chosen by 51.00 and costs 8.00 instead of 5.00.
Line wrapped(Line l, bool carries) {
    l.giftwrap = "A";
    l.gwcharge = carries;
    return l;
}

Line discounted(Line l, const char* discount, bool dollars) {
    l.discount = discount;
    l.dllrdisc = dollars;
    return l;
}

// Gives a line a total that its quantity and price would not produce, such as 7.77 for one unit at
// 30.00, so a recalculation of an inactive line would show.
Line preset(Line l, const char* itemtotal) {
    l.itemtotal = itemtotal;
    return l;
}

// Two rows worth tracing. In the mixed item count, P gives 2 + 4 units and GC, NS and X none, so
// shipping is 4.00 + 6 x 1.00 = 10.00. For main order 500, its own 30.00 and the active 30.00 of
// back order 1000500 make 60.00, which picks the 8.00 band; the "D" line of 500.00 and the back
// order of 600 stay out, and tax is taken on the order's own 30.00 only.
const std::vector<CalcsCase> kCases = {
    // --- the value scheme: bands, the ceiling, ship methods, catalogs -------------------------
    {"value: 40.00 in the first band, CA rate from the buyer's state", "VALUE", {},
     {taxed("P", 2, "20.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "2.90", "5.00", "47.90",
     {{"taxstate", Value("CA")}, {"taxcountry", Value("US")}, {"taxrate", Value(dec("7.25"))}}},
    {"value: exactly the ceiling 100.00 takes its flat band", "Value", {},
     {taxed("P", 1, "100.00")}, {}, "0",
     {"100.00"}, "0.00", "100.00", "7.25", "8.00", "115.25", {}},
    {"value: 99.99, a cent below the ceiling, flat", " value ", {},
     {plain("P", 1, "99.99")}, {}, "0",
     {"99.99"}, "0.00", "99.99", "0.00", "8.00", "107.99", {}},
    {"value: 100.01, a cent above, 10 percent of the value", "", {},
     {plain("P", 1, "100.01")}, {}, "0",
     {"100.01"}, "0.00", "100.01", "0.00", "10.00", "110.01", {}},
    {"value: 100.05 overnight, 30 percent is 30.015, rounded half away to 30.02", "VALUE",
     {{"shipvia", Value(3)}}, {plain("P", 1, "100.05")}, {}, "0",
     {"100.05"}, "0.00", "100.05", "0.00", "30.02", "130.07", {}},
    {"value: second-day method", "VALUE", {{"shipvia", Value(2)}},
     {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "10.00", "50.00", {}},
    {"value: a method not in shipmeth charges the standard column", "VALUE",
     {{"shipvia", Value(9)}}, {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "5.00", "45.00", {}},
    {"value: the overnight flag with a ground method", "VALUE", {{"overnight", Value(true)}},
     {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "20.00", "60.00", {}},
    {"value: above the ceiling a band flagged percentage is not taken: no band, 0", "VALUE",
     {{"catnum", Value(4)}}, {plain("P", 1, "200.00")}, {}, "0",
     {"200.00"}, "0.00", "200.00", "0.00", "0.00", "200.00", {}},
    {"value: catalog 3 without bands uses the highest catalog's", "VALUE",
     {{"catnum", Value(3)}}, {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "9.00", "49.00", {{"catnum", Value(3)}}},
    {"value: catalog 0 becomes cfg's default catalog", "VALUE", {{"catnum", Value(0)}},
     {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "5.00", "45.00", {{"catnum", Value(1)}}},
    // --- HI, PR, AK and the tax address ----------------------------------------------------
    {"HI ship-to, no band for 1500.00: the surcharge alone; HI rate", "VALUE",
     {{"shiptocust", Value(10)}, {"catnum", Value(6)}}, {taxed("P", 1, "1500.00")}, {}, "0",
     {"1500.00"}, "0.00", "1500.00", "60.00", "7.50", "1567.50",
     {{"taxstate", Value("HI")}, {"taxcountry", Value("US")}, {"taxrate", Value(dec("4"))}}},
    {"PR buyer: band plus surcharge, no rate for PR", "VALUE", {{"state", Value("PR")}},
     {taxed("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "12.50", "52.50",
     {{"taxstate", Value("PR")}, {"taxrate", Value(dec("0"))}}},
    {"AK keyed in lower case: band plus surcharge", "VALUE", {{"state", Value("ak")}},
     {taxed("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "12.50", "52.50", {{"taxstate", Value("AK")}}},
    {"a ship-to customer not in cust leaves the buyer's state: NY 8.875", "VALUE",
     {{"shiptocust", Value(99)}, {"state", Value("NY")}}, {taxed("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "3.55", "5.00", "48.55", {{"taxstate", Value("NY")}}},
    {"a stored rate is kept: 5 percent", "VALUE", {{"taxrate", Value(dec("5"))}},
     {taxed("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "2.00", "5.00", "47.00", {{"taxrate", Value(dec("5"))}}},
    {"cfg.includeshp on: shipping is still not taxed", "VALUE", {},
     {taxed("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "2.90", "5.00", "47.90", {}, true},
    // --- item count ------------------------------------------------------------------------
    {"item count: units of every status, gift certificate and unknown SKUs left out",
     "ITEM COUNT", {},
     {plain("P", 2, "5.00"), plain("GC", 1, "25.00"), plain("P", 4, "5.00", "D"),
      plain("NS", 1, "5.00"), plain("X", 1, "5.00")}, {}, "0",
     {"10.00", "25.00", "0.00", "5.00", "5.00"}, "0.00", "45.00", "0.00", "10.00", "55.00", {}},
    {"item count to Ontario: foreign charges", "Item Count", {{"shiptocust", Value(11)}},
     {plain("P", 2, "5.00")}, {}, "0",
     {"10.00"}, "0.00", "10.00", "0.00", "15.00", "25.00", {{"taxcountry", Value("CA")}}},
    {"item count with only a gift certificate: the order charge alone", "ITEM COUNT", {},
     {plain("GC", 1, "25.00")}, {}, "0",
     {"25.00"}, "0.00", "25.00", "0.00", "4.00", "29.00", {}},
    {"item count: PR is domestic whatever the country", "ITEM COUNT",
     {{"custnum", Value(12)}, {"state", Value("PR")}}, {plain("P", 1, "5.00")}, {}, "0",
     {"5.00"}, "0.00", "5.00", "0.00", "5.00", "10.00",
     {{"taxcountry", Value("PRI")}}},
    // --- item charge -----------------------------------------------------------------------
    {"item charge: residential customer adds the residential charge", "ITEM CHARGE", {},
     {shipCost(taxed("P", 2, "20.00"), "5.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "2.90", "13.00", "55.90", {}},
    {"item charge: a business, with its back order's active lines", "ITEM CHARGE",
     {{"custnum", Value(8)}, {"ordernum", Value(500)}},
     {shipCost(plain("P", 2, "20.00"), "5.00")},
     {{1000500, 500, "B",
       {shipCost(plain("P", 3, "1.00"), "1.50"), shipCost(plain("P", 1, "1.00", "D"), "9.00")}}},
     "0", {"40.00"}, "0.00", "40.00", "0.00", "14.50", "54.50", {}},
    // --- linked back orders and parents ----------------------------------------------------
    {"value: a main order's band counts its back orders' active lines; 2.175 tax to 2.18",
     "VALUE", {{"ordernum", Value(500)}}, {taxed("P", 1, "30.00")},
     {{1000500, 500, "B", {plain("P", 1, "30.00"), plain("P", 1, "500.00", "D")}},
      {1000600, 600, "B", {plain("P", 1, "900.00")}}},
     "0", {"30.00"}, "0.00", "30.00", "2.18", "8.00", "40.18", {}},
    {"a back order of an ordinary main order: no shipping", "ITEM CHARGE",
     {{"ordernum", Value(1000600)}, {"odr_type", Value("B")}, {"backodrnum", Value(600)}},
     {shipCost(backOrdered(taxed("P", 1, "40.00")), "5.00")}, {{600, 0, "S", {}}}, "0",
     {"40.00"}, "0.00", "40.00", "2.90", "0.00", "42.90", {}},
    {"a back order of an emptied parent is charged", "VALUE",
     {{"ordernum", Value(1000700)}, {"odr_type", Value("B")}, {"backodrnum", Value(700)}},
     {backOrdered(taxed("P", 1, "40.00"))}, {{700, 0, "E", {}}}, "0",
     {"40.00"}, "0.00", "40.00", "2.90", "5.00", "47.90", {}},
    {"a main order all back-ordered without back orders: no shipping", "VALUE", {},
     {backOrdered(taxed("P", 1, "40.00"))}, {}, "0",
     {"40.00"}, "0.00", "0.00", "0.00", "0.00", "0.00", {}},
    // --- refunds ---------------------------------------------------------------------------
    {"refund: dollar discount added, tax -2.755 to -2.76, discount and shipping negated",
     "VALUE", {{"odr_type", Value("R")}, {"odr_disc", Value(dec("5.00"))}},
     {discounted(taxed("P", -1, "40.00"), "2.00", true)}, {}, "0",
     {"-38.00"}, "-5.00", "-43.00", "-2.76", "-5.00", "-50.76", {}},
    {"refund: percent discount, gift wrap subtracted", "VALUE", {{"odr_type", Value("R")}},
     {wrapped(discounted(plain("P", -2, "10.00"), "10", false), true)}, {}, "0",
     {"-21.00"}, "0.00", "-21.00", "0.00", "-5.00", "-26.00", {}},
    {"refund by item count: the order charge negated", "ITEM COUNT", {{"odr_type", Value("R")}},
     {plain("P", -2, "5.00")}, {}, "0",
     {"-10.00"}, "0.00", "-10.00", "0.00", "-4.00", "-14.00", {}},
    {"refund by item charge: charges and residential charge negated", "ITEM CHARGE",
     {{"odr_type", Value("R")}}, {shipCost(plain("P", -2, "20.00"), "5.00")}, {}, "0",
     {"-40.00"}, "0.00", "-40.00", "0.00", "-13.00", "-53.00", {}},
    {"refund with fixed shipping: the stored amount made negative", "VALUE",
     {{"odr_type", Value("R")}, {"noshpcost", Value(true)}, {"shipping", Value(dec("6.00"))}},
     {plain("P", -1, "40.00")}, {}, "0",
     {"-40.00"}, "0.00", "-40.00", "0.00", "-6.00", "-46.00", {}},
    // --- lines, discounts, empty orders ----------------------------------------------------
    {"an empty line table: totals 0, the stored discount kept", "VALUE",
     {{"odr_disc", Value(dec("4.00"))}, {"subtotal", Value(dec("99.00"))}}, {}, {}, "0",
     {}, "4.00", "0.00", "0.00", "0.00", "0.00", {}},
    {"a discount above the taxable lines: taxable and tax stay at 0", "VALUE",
     {{"odr_disc", Value(dec("15.00"))}},
     {taxed("P", 1, "10.00"), plain("P", 1, "50.00")}, {}, "0",
     {"10.00", "50.00"}, "15.00", "45.00", "0.00", "8.00", "53.00", {}},
    {"a share replaces the discount: tax of 34.00 is 2.465, rounded to 2.47", "VALUE",
     {{"odr_disc", Value(dec("10.00"))}}, {taxed("P", 2, "20.00")}, {}, "6.00",
     {"40.00"}, "6.00", "34.00", "2.47", "5.00", "41.47", {}},
    {"inactive lines keep their total and count nowhere", "VALUE", {},
     {taxed("P", 1, "40.00"), preset(plain("P", 1, "30.00", "D"), "7.77"),
      preset(plain("P", 1, "30.00", "N"), "0.00")}, {}, "0",
     {"40.00", "7.77", "0.00"}, "0.00", "40.00", "2.90", "5.00", "47.90", {}},
    {"gift wrap: the carrying line adds the charge, each wrapped line counts in the value",
     "VALUE", {},
     {wrapped(plain("P", 1, "22.50"), true), wrapped(plain("P", 1, "22.50"), false)}, {}, "0",
     {"25.50", "22.50"}, "0.00", "48.00", "0.00", "8.00", "56.00", {}},
    {"zero-value order: no wrap charge on the line, no line in the subtotal", "VALUE",
     {{"odr_type", Value("Z")}}, {wrapped(plain("P", 1, "40.00"), true)}, {}, "0",
     {"40.00"}, "0.00", "0.00", "0.00", "5.00", "5.00", {}},
    {"an unknown scheme keeps the stored shipping", "WEIGHT",
     {{"shipping", Value(dec("6.50"))}}, {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "6.50", "46.50", {}},
    {"fixed shipping on a sale stays", "VALUE",
     {{"noshpcost", Value(true)}, {"shipping", Value(dec("6.00"))}},
     {plain("P", 1, "40.00")}, {}, "0",
     {"40.00"}, "0.00", "40.00", "0.00", "6.00", "46.00", {}},
};
// clang-format on

TEST_P(OrderCalcsTest, BatchTotalsByCase) {
    seed();
    core::Session& s = openOrderSession();
    prepareSettings();
    platform::Table& lines = order_entry::lineTable(s);
    // The cases share one session and one line table, so whatever a case changes has to be set
    // again for the next.
    for (const CalcsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Two cases use main order 500 with a back order 1000500; rows left from the first would
        // be counted in the second.
        clearTables({"orders", "items"});
        for (const StoredOrder& o : c.stored) {
            store(o);
        }
        setRow("datasets", {{"shipcharge", Value(c.scheme)}});
        setRow("cfg", {{"includeshp", Value(c.includeshp)}});
        // Start from the common header, then lay the case's own fields over it; the other way
        // round the defaults would win.
        order_entry::OrderState& o = newOrder(kOrder);
        for (const auto& [field, value] : c.order) {
            o.set(field, value);
        }
        fill(lines, c.lines);

        // The order matters: the subtotal adds up the line totals, the tax needs the settled
        // discount and the rate, and the order total needs them all.
        release::ordercalcs::CalcItemTotals(s, o, lines);
        release::ordercalcs::CalcSubTotal(s, o, lines, dec(c.share));
        // A rate already on the order is kept, so the lookup runs only for zero. With 5 stored,
        // 40.00 is taxed 2.00 rather than California's 2.90.
        if (o.number("taxrate").isZero()) {
            release::ordercalcs::GetSalesTaxRate(s, o);
        }
        release::ordercalcs::CalcTax(s, o, lines);
        release::ordercalcs::CalcOdrTotal(s, o, lines);

        std::vector<std::string> expectedTotals(c.itemtotals.begin(), c.itemtotals.end());
        // Compares the number of lines as well as the totals, so a line added or dropped by the
        // run fails here.
        EXPECT_EQ(lineValues("itemtotal"), expectedTotals);
        EXPECT_EQ(shown(o.get("odr_disc")), c.odrDisc);
        EXPECT_EQ(shown(o.get("subtotal")), c.subtotal);
        EXPECT_EQ(shown(o.get("tax")), c.tax);
        EXPECT_EQ(shown(o.get("shipping")), c.shipping);
        EXPECT_EQ(shown(o.get("odr_total")), c.total);
        for (const auto& [field, value] : c.after) {
            EXPECT_EQ(shown(o.get(field)), shown(value)) << field;
        }
    }
    finish();
}

// The calculations walk through the line table, and callers rely on finding their row and selected
// area as they left them. The test parks on a middle row with another area selected and runs the
// whole sequence.
TEST_P(OrderCalcsTest, LineTableKeepsItsRowAndTheSelectedArea) {
    seed();
    core::Session& s = openOrderSession();
    prepareSettings();
    platform::Table& lines = order_entry::lineTable(s);
    order_entry::OrderState& o = newOrder(kOrder);
    fill(lines, {taxed("P", 1, "10.00"), taxed("P", 1, "20.00"), taxed("P", 1, "30.00")});
    lines.goTop();
    // The second of three lines: a walk that ends on the first line, on the last or past the end
    // leaves a different record number.
    lines.skip();
    const int64_t current = lines.recno();
    // With the line table itself selected, a calculation that selects it and does not switch back
    // would go unnoticed.
    s.select("cfg");
    release::ordercalcs::CalcItemTotals(s, o, lines);
    release::ordercalcs::CalcSubTotal(s, o, lines, Decimal());
    release::ordercalcs::GetSalesTaxRate(s, o);
    release::ordercalcs::CalcTax(s, o, lines);
    release::ordercalcs::CalcOdrTotal(s, o, lines);
    EXPECT_EQ(lines.recno(), current);
    EXPECT_EQ(platform::upper(s.selected()), "CFG");
    // The restored row must also show the new total; it was filled with 0.
    EXPECT_EQ(shown(lines.get("itemtotal")), "20.00");
    // Calc1ItemTotal works on the current line only.
    lines.replace("quanto", Value(3));
    // Only the current line follows its new quantity, 3 x 20.00 = 60.00, while its neighbours keep
    // 10.00 and 30.00.
    release::ordercalcs::Calc1ItemTotal(s, o, lines);
    EXPECT_EQ(lineValues("itemtotal"), (std::vector<std::string>{"10.00", "60.00", "30.00"}));
    finish();
}

// The tests above are parameterized and run only through this instantiation.
QUORVANE_INSTANTIATE_ENGINES(OrderCalcsTest);

}  // namespace
}  // namespace quorvane::testing
