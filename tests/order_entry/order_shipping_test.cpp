/*
 * Checks CalcShippingTotal against a table of orders whose charges were worked out by hand, and
 * separately checks that it leaves the current order line where it was. The fixture class fills
 * ship methods, charge bands, stock and customers once per test, while the table test replaces the
 * orders, the scheme and the order lines for each case. The charge goes in and comes back through
 * one Decimal, and order fields are compared afterwards where a case lists them. Settings made
 * before the loop stay in force for every case, so a new case has to fit the shared bands and
 * fees.
 */
#include "order_entry/order_shipping.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_rows_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::Value;

/// A stored order with its lines.
struct StoredOrder {
    int64_t ordernum = 0;
    // The main order this one belongs to, 0 for none. Back order 1000500 carries 500 here, and
    // that link, not the likeness of the numbers, is what store() writes to the orders table.
    int64_t backodrnum = 0;
    const char* type = "S";
    std::vector<LineRow> lines;
};

// One row of the table test. The text members point at string literals, so the static table can
// hold them without owning anything.
struct ShippingCase {
    const char* name;
    const char* scheme;
    // Applied after the standard order, so a field named here wins over the default and the others
    // keep it.
    Fields order;  // over the standard new order below
    std::vector<LineRow> lines;
    std::vector<StoredOrder> stored;
    // When empty, the call has to find the method from the order's shipptr. When set, it takes
    // precedence: 2 against a shipptr of 1 expects the second-day 10.00 and a shipvia of 2.
    std::optional<int64_t> shipMethod;
    // The charge before the call. It matters where the scheme sets none, as 6.666 comes back as
    // 6.67, and where a stale amount must be wiped, as 7.00 becomes 0.00.
    const char* passedIn;
    const char* expected;
    // May be empty, in which case only the charge is checked.
    Fields after;  // memory variables after the call
};

/// Ship methods 1 ground, 2 second day, 3 overnight; catalog 1 with three bands (the third
/// the percentage row above the ceiling of 100.00), catalog 4 the highest with one band;
/// stock P counted for shipping, GC a gift certificate, NS not counted, X no stock record;
/// customer 7 residential, 8 a business.
class OrderShippingTest : public OrderRowsTest {
protected:
    void seed() {
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(1)}, {"smname", Value("GROUND")}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(2)}, {"smname", Value("2ND DAY")}, {"smtype", Value("S")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(3)}, {"smname", Value("OVERNIGHT")}, {"smtype", Value("O")}});
        // The arguments run band, catalog, lowest and highest value, then the ground, second-day
        // and overnight charges. The limits are inclusive and one cent apart, so 50.00 belongs to
        // this band and 50.01 to the next.
        band(1, 1, "0.00", "50.00", "5.00", "10.00", "20.00");
        band(2, 1, "50.01", "100.00", "8.00", "12.00", "25.00");
        // Starts just above the ceiling, so its three figures are percentages: 200.00 by ground
        // gives 20.00, not 10.00. With the surcharge of 7.50 for HI that case comes to 27.50.
        band(3, 1, "100.01", "99999.99", "10.00", "15.00", "30.00");
        // Its charges differ from those of catalog 1, so a 40.00 order in catalog 3 shows by its
        // 9.00 instead of 5.00 which catalog was used.
        band(4, 4, "0.00", "1000.00", "9.00", "11.00", "13.00");
        stock("P", true, false);
        // Also flagged as counted, so only the gift certificate flag can keep it out. If it were
        // counted, the order to Canada would cost 17.50 instead of 15.00.
        stock("GC", true, true);
        stock("NS", false, false);
        // Added directly instead of through stock(), to get an item that has a sku but no stock
        // record.
        appendRow(data(), "skus", {{"item", Value("X")}, {"sku", Value("XS")}});
        appendRow(data(), "cust", {{"custnum", Value(7)}, {"business", Value(false)}});
        // The business flag drops the residential fee of 3.00 from the item charge scheme.
        appendRow(data(), "cust", {{"custnum", Value(8)}, {"business", Value(true)}});
    }

    // Writes an order and its lines to the tables, as opposed to the order being edited, which the
    // test builds with newOrder and setLines. The back-order flag of a LineRow is not written, so
    // setting it on a stored line has no effect.
    void store(const StoredOrder& o) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(o.ordernum)},
                   {"backodrnum", Value(o.backodrnum)},
                   {"odr_type", Value(o.type)}});
        int64_t n = 0;
        for (const LineRow& l : o.lines) {
            // Line numbers come from the order number: order 500 gets 5001, 5002 and so on. They
            // stay distinct up to ten lines an order, as an eleventh would be 5011, the first line
            // of order 501.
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
};

// clang-format off
const Fields kNewOrder = {
    {"ordernum", Value(-1)},        {"odr_type", Value("S")},   {"odr_status", Value("A")},
    {"custnum", Value(7)},          {"catnum", Value(1)},       {"shipptr", Value(1)},
    {"gftwrapchg", Value(dec("3.00"))}, {"taxstate", Value("CA")}, {"taxcountry", Value("US")},
};

// Each line reads item, quantity, price, status, back-ordered, gift wrap, item shipping cost. Two
// wrapped lines at 22.50 plus 3.00 each make 51.00, which moves the order from the 5.00 band to
// the 8.00 one. The item charge refund is -2 x 5.00 less the 3.00 residential fee, -13.00, and the
// business order is 2 x 5.00 plus 3 x 1.50 from its back order, 14.50.
const std::vector<ShippingCase> kShippingCases = {
    {"value: 100.00 at the ceiling takes the flat band that holds it", "Value", {},
     {{"P", 1, "100.00"}}, {}, std::nullopt, "0", "8.00", {{"shipvia", Value(1)}}},
    {"value: 100.01 takes the percentage row, 10 percent standard", " value ", {},
     {{"P", 1, "100.01"}}, {}, std::nullopt, "0", "10.00", {{"currsubtot", Value(dec("100.01"))}}},
    {"an empty scheme is the value scheme", "", {}, {{"P", 2, "20.00"}}, {}, std::nullopt, "0",
     "5.00", {}},
    {"a second-day method uses the second-day column", "Value", {{"shipptr", Value(2)}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "10.00", {{"shipvia", Value(2)}}},
    {"an overnight method uses the overnight column", "Value", {{"shipptr", Value(3)}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "20.00", {{"shipvia", Value(3)}}},
    {"the overnight box with a ground method uses the overnight column", "Value",
     {{"overnight", Value(true)}}, {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "20.00", {}},
    {"the ship method passed in is used and kept", "Value", {{"shipptr", Value(1)}},
     {{"P", 1, "40.00"}}, {}, 2, "0", "10.00", {{"shipvia", Value(2)}}},
    {"a list row beyond the list: method 0, standard column", "Value", {{"shipptr", Value(9)}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "5.00", {{"shipvia", Value(0)}}},
    {"to AK: the band plus the special surcharge", "Value", {{"taxstate", Value("AK")}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "12.50", {}},
    {"to HI above the ceiling: percentage plus surcharge", "Value", {{"taxstate", Value("hi")}},
     {{"P", 1, "200.00"}}, {}, std::nullopt, "0", "27.50", {}},
    {"a refund of 40.00: the negated band charge", "Value", {{"odr_type", Value("R")}},
     {{"P", -1, "40.00"}}, {}, std::nullopt, "0", "-5.00", {}},
    {"gift wrap counts once per wrapped line", "Value", {},
     {{"P", 1, "22.50", "", false, "A"}, {"P", 1, "22.50", "", false, "A"}}, {}, std::nullopt,
     "0", "8.00", {{"currsubtot", Value(dec("51.00"))}}},
    {"removed and no-longer-available lines are not merchandise", "Value", {},
     {{"P", 1, "40.00"}, {"P", 1, "40.00", "D"}, {"P", 1, "40.00", "N"}}, {}, std::nullopt, "0",
     "5.00", {}},
    {"back-ordered lines of the shown order count", "Value", {},
     {{"P", 1, "40.00"}, {"P", 1, "40.00", "", true}}, {}, std::nullopt, "0", "8.00", {}},
    {"a main order's bands include its back order's merchandise", "Value",
     {{"ordernum", Value(500)}},
     {{"P", 1, "30.00"}},
     {{1000500, 500, "B", {{"P", 1, "30.00"}, {"P", 1, "500.00", "D"}}},
      {1000600, 600, "B", {{"P", 1, "900.00"}}}},
     std::nullopt, "0", "8.00", {{"bkodrsubtot", Value(dec("30.00"))}}},
    {"a main order whose lines all went to its back order still pays", "Value",
     {{"ordernum", Value(500)}}, {{"P", 1, "30.00", "", true}},
     {{1000500, 500, "B", {{"P", 1, "30.00"}}}}, std::nullopt, "0", "8.00", {}},
    {"the back order of an existing main order is charged nothing", "Value",
     {{"ordernum", Value(1000500)}, {"odr_type", Value("B")}, {"backodrnum", Value(500)}},
     {{"P", 1, "40.00"}}, {{500, 0, "S", {{"P", 1, "40.00"}}}}, std::nullopt, "0", "0.00", {}},
    {"the back order of an empty parent is charged", "Value",
     {{"ordernum", Value(1000600)}, {"odr_type", Value("B")}, {"backodrnum", Value(600)}},
     {{"P", 1, "40.00"}}, {{600, 0, "E", {}}}, std::nullopt, "0", "5.00", {}},
    {"a new order with every line back-ordered is charged nothing", "Value", {},
     {{"P", 1, "40.00", "", true}, {"P", 2, "10.00", "", true}, {"", 0, "0"}}, {},
     std::nullopt, "7.00", "0.00", {}},
    {"an empty parent: no charge and no shipping", "Value",
     {{"ordernum", Value(700)}, {"odr_type", Value("E")}, {"shipping", Value(dec("6.00"))}},
     {{"P", 1, "40.00", "", true}}, {}, std::nullopt, "6.00", "0.00",
     {{"shipping", Value(dec("0.00"))}}},
    {"an order of status E is an empty parent", "Value",
     {{"odr_status", Value("E")}, {"shipping", Value(dec("6.00"))}}, {{"P", 1, "40.00"}}, {},
     std::nullopt, "6.00", "0.00", {{"shipping", Value(dec("0.00"))}}},
    {"a catalog without bands uses the highest catalog's; none set takes cfg's", "Value",
     {{"catnum", Value(0)}}, {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "5.00",
     {{"catnum", Value(1)}}},
    {"catalog 3 has no bands: catalog 4's", "Value", {{"catnum", Value(3)}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "9.00", {{"catnum", Value(3)}}},
    {"item count to Canada: ordchg + 2 x itmchg, the gift certificate and removed line left "
     "out",
     "Item Count", {{"taxcountry", Value("CA")}, {"taxstate", Value("ON")}},
     {{"P", 2, "5.00"}, {"GC", 1, "25.00"}, {"P", 4, "5.00", "D"}}, {}, std::nullopt, "0",
     "15.00", {}},
    {"item count at home: unchargeable and unknown items left out", "item count", {},
     {{"P", 3, "5.00"}, {"NS", 1, "5.00"}, {"X", 1, "5.00"}}, {}, std::nullopt, "0", "7.00", {}},
    {"item count: PR is domestic whatever the country", "Item Count",
     {{"taxcountry", Value("PUERTO RICO")}, {"taxstate", Value("PR")}}, {{"P", 1, "5.00"}}, {},
     std::nullopt, "0", "5.00", {}},
    {"item count without chargeable units: the order charge alone", "Item Count", {},
     {{"NS", 2, "5.00"}}, {}, std::nullopt, "0", "4.00", {}},
    {"item count on a refund: the negated order charge", "Item Count",
     {{"odr_type", Value("R")}}, {{"P", -2, "5.00"}}, {}, std::nullopt, "0", "-4.00", {}},
    {"item charge: a refund of two at 5.00 for a residential customer", "Item Charge",
     {{"odr_type", Value("R")}}, {{"P", -2, "20.00", "", false, "", "5.00"}}, {}, std::nullopt,
     "0", "-13.00", {}},
    {"item charge for a business: the items' charges and the back order's", "Item Charge",
     {{"custnum", Value(8)}, {"ordernum", Value(500)}},
     {{"P", 2, "20.00", "", false, "", "5.00"}},
     {{1000500, 500, "B", {{"P", 3, "1.00", "", false, "", "1.50"}}}}, std::nullopt, "0",
     "14.50", {}},
    {"item charge for a customer without a row: residential", "Item Charge",
     {{"custnum", Value(99)}}, {{"P", 1, "20.00", "", false, "", "2.25"}}, {}, std::nullopt,
     "0", "5.25", {}},
    {"an unknown scheme keeps the charge passed in", "Weight", {}, {{"P", 1, "40.00"}}, {},
     std::nullopt, "6.666", "6.67", {}},
    {"a coupon's shipping cost replaces the charge when the minimum is reached", "Value",
     {{"gl_min_purch", Value(true)}, {"vn_coupon_ship_cost", Value(dec("4.95"))}},
     {{"P", 1, "200.00"}}, {}, std::nullopt, "0", "4.95", {}},
    {"a coupon's shipping cost does nothing below the minimum", "Value",
     {{"gl_min_purch", Value(false)}, {"vn_coupon_ship_cost", Value(dec("4.95"))}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "5.00", {}},
    {"free shipping when the minimum is reached", "Item Count",
     {{"gl_min_purch", Value(true)}, {"vl_coupon_free_ship", Value(true)}}, {{"P", 1, "40.00"}},
     {}, std::nullopt, "0", "0.00", {}},
    {"a coupon on an empty parent leaves the charge at 0", "Value",
     {{"odr_type", Value("E")},
      {"gl_min_purch", Value(true)},
      {"vn_coupon_ship_cost", Value(dec("4.95"))}},
     {{"P", 1, "40.00"}}, {}, std::nullopt, "0", "0.00", {}},
    {"a coupon on a fully back-ordered order leaves the charge at 0", "Value",
     {{"gl_min_purch", Value(true)}, {"vn_coupon_ship_cost", Value(dec("4.95"))}},
     {{"P", 1, "40.00", "", true}}, {}, std::nullopt, "0", "0.00", {}},
};
// clang-format on

TEST_P(OrderShippingTest, ChargeBySchemeAndOrder) {
    seed();
    core::Session& s = openOrderSession();
    // A shipptr counts these rows from 1, and each row's method number equals its position. The
    // case with shipptr 9 lies past the end and expects method 0.
    s.arrays.shiparr = {
        {Value("GROUND"), Value(1)}, {Value("2ND DAY"), Value(2)}, {Value("OVERNIGHT"), Value(3)}};
    setRow("cfg", {{"dftcatnum", Value(1)}});
    setRow("datacfg", {{"shipcalcmx", Value(dec("100.00"))},
                       {"shpspecial", Value(dec("7.50"))},
                       {"resid_chg", Value(dec("3.00"))}});
    // The us pair applies to domestic orders: three units at home cost 4.00 + 3 x 1.00 = 7.00. The
    // other pair applies abroad: two units to Canada cost 10.00 + 2 x 2.50 = 15.00.
    setRow("datasets", {{"usordchg", Value(dec("4.00"))},
                        {"usitmchg", Value(dec("1.00"))},
                        {"ordchg", Value(dec("10.00"))},
                        {"itmchg", Value(dec("2.50"))}});
    // All cases run inside one test, and the checks are EXPECT, so a wrong charge is reported
    // under its case name and the remaining cases still run.
    for (const ShippingCase& c : kShippingCases) {
        SCOPED_TRACE(c.name);
        // Several cases store order 1000500, so rows left from an earlier one would add a second
        // back order to order 500.
        clearTables({"orders", "items"});
        for (const StoredOrder& o : c.stored) {
            store(o);
        }
        // Names the scheme alone. The item count cases still expect the order and item charges set
        // before the loop, so the row's other fields have to survive this call.
        setRow("datasets", {{"shipcharge", Value(c.scheme)}});
        order_entry::OrderState& o = newOrder(kNewOrder);
        for (const auto& [field, value] : c.order) {
            o.set(field, value);
        }
        setLines(c.lines);
        Decimal charge = dec(c.passedIn);
        order_entry::CalcShippingTotal(s, o, charge, c.shipMethod);
        EXPECT_EQ(charge.toString(2), c.expected);
        for (const auto& [field, value] : c.after) {
            EXPECT_EQ(shown(o.get(field)), shown(value)) << field;
        }
    }
    finish();
}

// The lines add up to 60.00, which gives the ground charge of the second band.
TEST_P(OrderShippingTest, ItemTempKeepsItsCurrentLine) {
    seed();
    core::Session& s = openOrderSession();
    setRow("datacfg", {{"shipcalcmx", Value(dec("100.00"))}});
    newOrder(kNewOrder);
    setLines({{"P", 1, "10.00"}, {"P", 1, "20.00"}, {"P", 1, "30.00"}});
    platform::Table& lines = order_entry::lineTable(s);
    lines.goTop();
    // Stops on the middle of three lines, so that a calculation which ends at the top or runs off
    // the end cannot pass by chance.
    lines.skip();
    const int64_t current = lines.recno();
    Decimal charge;
    order_entry::CalcShippingTotal(s, order(), charge);
    EXPECT_EQ(charge.toString(2), "8.00");
    EXPECT_EQ(lines.recno(), current);
    finish();
}

// The TEST_P bodies above run only for the parameters an instantiation supplies, so this has to
// stay with the fixture.
QUORVANE_INSTANTIATE_ENGINES(OrderShippingTest);

}  // namespace
}  // namespace quorvane::testing
