/*
 * Checks the arithmetic of an order: line totals, gift-wrap charges, subtotal, weight, shipping,
 * tax, grand total and coupon terms. Tests put lines into the session's line table and terms into
 * one `OrderState`, call a procedure, then compare both with worked amounts. The procedures build
 * on each other: line totals feed the subtotal and the taxable amount, and `ReCalcTotals` runs the
 * whole chain. The table-driven loops keep the same order and session throughout, so they set the
 * fields that matter anew and empty the line table before the next case.
 */
#include "order_entry/order_totals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::order_entry {
namespace {

using platform::Decimal;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// Amounts are given as text and parsed to `Decimal`, so the cents are exact; a floating-point
// literal would blur the half-cent rounding cases.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// One working line of `ItemTemp`.
struct Line {
    // The case tables fill these members by position. A new member belongs at the end, or the
    // values in the tables and in `wrapped`, `weighed` and `taxed` shift to the wrong field.
    // Refund lines mostly carry a negative quantity here.
    const char* quanto = "1";
    const char* price = "0";
    // A percentage or an amount, depending on `dollar`. The amount counts once for the line, not
    // per piece: 3 × 9.99 less 15.00 is 14.97.
    const char* discount = "0";
    bool dollar = false;
    // Blank and "A" count as active in the cases; "D" and "N" lines keep the total they have and
    // are left out of the sums.
    const char* status = "";
    bool backorderd = false;
    bool taxable = true;
    const char* weight = "0";
    const char* giftwrap = "";
    bool gwcharge = false;
    const char* total = nullptr;  // the line total already there; nullptr: quantity × price
};

class OrderTotalsTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        core::Session& s = begin();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        core::OPENTABLE(s, "datasets", s.dataSet.originaldir);
        // The order needs a session to be built from, and that exists only now, which is why the
        // member is an optional filled here.
        m_order.emplace(s);
        order().set("odr_type", Value("S"));
        order().set("odr_status", Value("A"));
        // A number of -1 stands for an order not yet saved, so the coupon tests find no stored
        // relatives for it.
        order().set("ordernum", Value(int64_t{-1}));
        // Keeps the shipping amount a test has keyed. The coupon shipping test turns this off to
        // have the charge worked out by the chain.
        order().set("noshpcost", Value(true));
    }

    core::Session& session() { return *m_rig->session; }
    OrderState& order() { return *m_order; }
    Table& lines() { return lineTable(session()); }

    // Changes the first row of a table that serves as a settings record, adding the row when the
    // table is empty. The alias must already be open in the session. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    void setRow(const char* alias, const Fields& fields) {
        Table* table = session().area(alias);
        ASSERT_NE(table, nullptr);
        table->goTop();
        if (table->eof()) {
            (void)table->appendBlank();
        }
        table->replace(fields);
    }

    /// Appends the lines in entry order (`sortorder` 1, 2 ...); the last becomes current.
    void addLines(const std::vector<Line>& rows) {
        for (const Line& l : rows) {
            const Decimal quanto = money(l.quanto);
            const Decimal price = money(l.price);
            (void)lines().appendBlank();
            // `m_sort` is not reset between calls, so item names and `sortorder` stay unique
            // within a test even after the table is emptied. Without an explicit total the line
            // starts at quantity × price with no discount taken: 2 at 12.50 less 10 % starts at
            // 25.00, and the procedure under test must bring it to 22.50.
            lines().replace({{"item", Value("I" + std::to_string(++m_sort))},
                             {"sortorder", Value(m_sort)},
                             {"quanto", Value(quanto)},
                             {"it_unlist", Value(price)},
                             {"discount", Value(money(l.discount))},
                             {"dllrdisc", Value(l.dollar)},
                             {"it_status", Value(l.status)},
                             {"backorderd", Value(l.backorderd)},
                             {"taxable", Value(l.taxable)},
                             {"it_weight", Value(money(l.weight))},
                             {"giftwrap", Value(l.giftwrap)},
                             {"gwcharge", Value(l.gwcharge)},
                             {"itemtotal", Value(l.total ? money(l.total) : quanto * price)}});
        }
    }

    // Switches the table to no order and walks it to the end, so a caller that needs a current
    // line or `sortorder` has to set them again afterwards.
    std::vector<int64_t> recnos() {
        std::vector<int64_t> out;
        (void)lines().setOrder("");
        for (lines().goTop(); !lines().eof(); lines().skip()) {
            out.push_back(lines().recno());
        }
        return out;
    }

    /// A field of every line, in entry order.
    template <class T>
    std::vector<T> column(const char* field, T (*read)(const Value&)) {
        // Like `recnos`, this leaves the table past its last row, and in `sortorder`. Check the
        // current line before calling it, not after.
        std::vector<T> out;
        (void)lines().setOrder("sortorder");
        for (lines().goTop(); !lines().eof(); lines().skip()) {
            out.push_back(read(lines().get(field)));
        }
        return out;
    }
    std::vector<Decimal> totals() { return column<Decimal>("itemtotal", platform::decimalOf); }
    std::vector<bool> wrapCharges() { return column<bool>("gwcharge", platform::logicalOf); }

    // Stores an order with its items directly in the data set, beside the working lines. No item
    // total is given, so a sum over these rows has to come from quantity and price.
    void addStoredOrder(int64_t ordernum, const char* type, int64_t backodrnum,
                        const std::vector<Line>& rows) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"odr_type", Value(type)},
                   {"backodrnum", Value(backodrnum)},
                   {"odr_status", Value("A")}});
        int64_t n = 0;
        for (const Line& l : rows) {
            // Item numbers derive from the order number: order 100 gets 1001, 1002 and so on. Up
            // to ten lines stay clear of the next order number's range; an eleventh would be 1011,
            // the first of order 101.
            appendRow(data(), "items",
                      {{"itemnum", Value(ordernum * 10 + ++n)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value("S" + std::to_string(n))},
                       {"quanto", Value(money(l.quanto))},
                       {"it_unlist", Value(money(l.price))},
                       {"it_status", Value(l.status)}});
        }
    }

    std::optional<OrderState> m_order;
    // Last `sortorder` handed out; counts on through the whole test.
    int64_t m_sort = 0;
};

// --- line totals ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    char type;
    // Marks a back order whose main order has no value. Such a back order charges no gift wrap,
    // just like type 'Z': a 10.00 line with a 3.00 charge stays at 10.00.
    bool zerovalue;
    // Once the card is settled, line totals are frozen: 2 × 10.00 less 10 % would be 18.00, yet
    // the 5.00 already there stays.
    bool icvsettled;
    Line line;
    // Goes into the order's `gftwrapchg`. It is added only to a line whose `gwcharge` is set, and
    // follows the sign of the line: 10.00 becomes 13.00, and a refund of -10.00 becomes -13.00.
    const char* wrapCharge;
    const char* expected;
};

// clang-format off
const LineCase kLineCases[] = {
    {"PercentOfTwoAtTwelveFifty", 'S', false, false, {"2", "12.50", "10"}, "0", "22.50"},
    {"DollarDiscount", 'S', false, false, {"3", "9.99", "15.00", true}, "0", "14.97"},
    {"RefundDollarDiscountIsAdded", 'R', false, false, {"-1", "10.00", "2.00", true}, "0",
     "-8.00"},
    {"RefundPercentFollowsTheSign", 'R', false, false, {"-1", "10.00", "20"}, "0", "-8.00"},
    {"PercentPartRoundsHalfAwayFromZero", 'S', false, false, {"1", "0.05", "50"}, "0", "0.02"},
    {"RefundPercentPartRoundsAwayFromZero", 'R', false, false, {"-1", "0.05", "50"}, "0",
     "-0.02"},
    {"CarryingLineAddsTheWrapCharge", 'S', false, false,
     {"1", "10.00", "0", false, "", false, true, "0", "A", true}, "3.00", "13.00"},
    {"RefundCarryingLineSubtractsIt", 'R', false, false,
     {"-1", "10.00", "0", false, "", false, true, "0", "A", true}, "3.00", "-13.00"},
    {"WrappedLineWithoutTheChargeFlag", 'S', false, false,
     {"1", "10.00", "0", false, "", false, true, "0", "A", false}, "3.00", "10.00"},
    {"ZeroValueOrderNoWrapCharge", 'Z', false, false,
     {"1", "10.00", "0", false, "", false, true, "0", "A", true}, "3.00", "10.00"},
    {"BackOrderOfZeroValueNoWrapCharge", 'B', true, false,
     {"1", "10.00", "0", false, "", false, true, "0", "A", true}, "3.00", "10.00"},
    {"RemovedLineKeepsItsTotal", 'S', false, false,
     {"1", "10.00", "0", false, "D", false, true, "0", "", false, "5.00"}, "0", "5.00"},
    {"NoLongerAvailableKeepsItsTotal", 'S', false, false,
     {"1", "10.00", "0", false, "N", false, true, "0", "", false, "5.00"}, "0", "5.00"},
    {"StatusAIsActive", 'S', false, false,
     {"1", "10.00", "0", false, "A", false, true, "0", "", false, "5.00"}, "0", "10.00"},
    {"CardSettledKeepsItsTotal", 'S', false, true,
     {"2", "10.00", "10", false, "", false, true, "0", "", false, "5.00"}, "0", "5.00"},
};
// clang-format on

class LineTotals : public OrderTotalsTest {};

// The discount is rounded before it is subtracted. Half of 0.05 is 0.025, rounded away from zero
// to 0.03, which leaves 0.02; rounding the remainder instead would give 0.03. Refunds mirror this
// at -0.02. A dollar discount on a refund moves the total towards zero: -10.00 with 2.00 off gives
// -8.00.
TEST_P(LineTotals, EachLineTotalsAsItsTermsSay) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("zerovalue", Value(c.zerovalue));
        order().set("icvsettled", Value(c.icvsettled));
        order().set("gftwrapchg", Value(money(c.wrapCharge)));
        addLines({c.line});
        // Works on the current line, which is the one `addLines` has just appended.
        Calc1ItemTotal(session(), order());
        EXPECT_EQ(platform::decimalOf(lines().get("itemtotal")), money(c.expected));
        // The whole-table form gives the same total.
        lines().replace("itemtotal", Value(money("99")));
        CalcItemTotals(session(), order());
        const Decimal again = platform::decimalOf(lines().get("itemtotal"));
        // The 99 is a marker no case would compute. Settled orders and inactive lines must still
        // show it, which proves the whole-table form skipped them rather than arriving at the same
        // amount.
        EXPECT_EQ(again,
                  c.icvsettled || !isActiveLine(c.line.status) ? money("99") : money(c.expected));
        // Empties the table so the next case does not count these lines. The cast is unchecked and
        // relies on the line table being a `WorkTable`.
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// --- gift-wrap charge ------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    std::vector<Line> lines;
    int current;            // index in entry order
    const char* newLetter;  // the letter the current line is given now
    const char* before;     // `initgwval`
    // The charge flags after the call, in entry order. Changing the carrier of "A" to "B" gives
    // {true, true}: the changed line is now the first "B", and the other line inherits the charge
    // for "A". A removed line loses its flag to an active one even when it comes first.
    std::vector<bool> expected;
};

Line wrapped(const char* letter, bool charge, const char* status = "") {
    return Line{"1", "10.00", "0", false, status, false, true, "0", letter, charge};
}

// clang-format off
const WrapCase kWrapCases[] = {
    {"FirstOfTwoCarriesTheCharge", {wrapped("A", false), wrapped("A", false)}, 1, "A", "",
     {true, false}},
    {"ChangingTheCarrierMovesBothCharges", {wrapped("A", true), wrapped("A", false)}, 0, "B",
     "A", {true, true}},
    {"ClearedLetterGivesTheChargeOn", {wrapped("A", true), wrapped("A", false)}, 0, "", "A",
     {false, true}},
    {"ActiveLineBeforeRemovedOne", {wrapped("A", true, "D"), wrapped("A", false)}, 1, "A", "",
     {false, true}},
    {"OtherLettersUntouched", {wrapped("B", true), wrapped("A", false), wrapped("A", true)}, 1,
     "A", "", {true, true, false}},
};
// clang-format on

class WrapCharges : public OrderTotalsTest {};

TEST_P(WrapCharges, OneLinePerLetterCarriesTheCharge) {
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        addLines(c.lines);
        (void)lines().setOrder("sortorder");
        lines().goTop();
        lines().skip(c.current);
        // The letter changes before the call, so the procedure can learn the old one only from
        // `initgwval`; it needs that to hand the old letter's charge to another line.
        lines().replace("giftwrap", Value(c.newLetter));
        const int64_t current = lines().recno();
        order().set("initgwval", Value(c.before));
        setgwchargeflag(session(), order());
        // Checked before `wrapCharges()`, which sets the order itself and walks off the end of the
        // table.
        EXPECT_EQ(lines().recno(), current);
        EXPECT_EQ(lines().order(), "sortorder");
        EXPECT_EQ(wrapCharges(), c.expected);
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// Flags must be settled before the line totals, and those before the subtotal. With both lines
// wrapped under "A" only the first carries the 3.00, so 13.00 + 10.00 makes 23.00; charging both
// would give 26.00.
TEST_P(WrapCharges, TheChainChargesOncePerLetter) {
    order().set("gftwrapchg", Value(money("3.00")));
    addLines({wrapped("A", false), wrapped("A", false)});
    order().set("initgwval", Value(""));
    setgwchargeflag(session(), order());
    CalcItemTotals(session(), order());
    CalcSubTotal(session(), order());
    EXPECT_EQ(totals(), (std::vector<Decimal>{money("13.00"), money("10.00")}));
    EXPECT_EQ(order().number("subtotal"), money("23.00"));
}

// --- subtotal ---------------------------------------------------------------------------------

struct SubtotalCase {
    const char* name;
    char type;
    char status;
    bool icvsettled;
    std::vector<Line> lines;
    // Order discount in percent. When it is not zero the amount is worked out and written over
    // `odr_disc`; at zero the keyed amount stays. An order without lines keeps its keyed 5.00 even
    // with 10 % set, and its subtotal stays at zero.
    const char* percent;
    const char* keyed;
    const char* subtotal;
    // Quantity × line weight over the lines that count, by magnitude: a refund of -2 pieces at 5
    // weighs 10. A zero-value order weighs nothing.
    const char* weight;
    const char* discount;
};

Line weighed(const char* quanto, const char* price, const char* weight, bool backorderd = false,
             const char* status = "") {
    return Line{quanto, price, "0", false, status, backorderd, true, weight};
}

// clang-format off
const SubtotalCase kSubtotalCases[] = {
    {"BackOrderedLineLeftOutButDiscounted", 'S', 'A', false,
     {weighed("2", "5.00", "8"), weighed("1", "20.00", "4", true)}, "10", "0", "7.00", "16",
     "3.00"},
    {"BackOrderCountsItsBackOrderedLines", 'B', 'A', false,
     {weighed("2", "5.00", "8"), weighed("1", "20.00", "4", true)}, "10", "0", "27.00", "20",
     "3.00"},
    {"ZeroValueIsNothingLessItsDiscount", 'Z', 'A', false, {weighed("1", "10.00", "8")}, "0",
     "2.00", "-2.00", "0", "2.00"},
    {"ZeroValuePercentOverAllLines", 'Z', 'A', false, {weighed("1", "10.00", "8")}, "10", "0",
     "-1.00", "0", "1.00"},
    {"KeyedAmountStays", 'S', 'A', false, {weighed("1", "10.00", "8")}, "0", "2.50", "7.50",
     "8", "2.50"},
    {"PercentRoundsHalfAwayFromZero", 'S', 'A', false, {weighed("1", "10.10", "0")}, "15", "0",
     "8.58", "0", "1.52"},
    {"InactiveLinesCountNowhere", 'S', 'A', false,
     {weighed("1", "10.00", "8"), weighed("1", "30.00", "8", false, "D"),
      weighed("1", "30.00", "8", false, "N")},
     "10", "0", "9.00", "8", "1.00"},
    {"RefundWeightByMagnitude", 'R', 'A', false, {weighed("-2", "10.00", "5")}, "0", "0",
     "-20.00", "10", "0"},
    {"EmptyLinesKeepTheDiscountOut", 'S', 'A', false, {}, "10", "5.00", "0", "0", "5.00"},
    {"CancelledOrderKeepsItsSubtotal", 'S', 'D', false, {weighed("1", "10.00", "8")}, "0", "0",
     "99.00", "1", "0"},
    {"CardSettledOrderKeepsItsSubtotal", 'S', 'A', true, {weighed("1", "10.00", "8")}, "10",
     "0", "99.00", "1", "0"},
};
// clang-format on

class Subtotals : public OrderTotalsTest {};

// The percent discount covers back-ordered lines too, though a standard order leaves them out of
// subtotal and weight. With lines of 10.00 and 20.00, the second back-ordered, 10 % of 30.00 is
// 3.00 and the subtotal is 10.00 - 3.00 = 7.00. On a back order both lines count, giving 27.00.
TEST_P(Subtotals, SubtotalWeightAndDiscount) {
    for (const SubtotalCase& c : kSubtotalCases) {
        SCOPED_TRACE(c.name);
        // The order object is shared by the cases, so every term they vary is set again here; a
        // skipped one would leak from the case before.
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("odr_status", Value(std::string(1, c.status)));
        order().set("icvsettled", Value(c.icvsettled));
        order().set("odr_prdisc", Value(money(c.percent)));
        order().set("odr_disc", Value(money(c.keyed)));
        // Markers for the cancelled and card-settled cases, which must leave the subtotal at 99.00
        // and the weight at 1.
        order().set("subtotal", Value(money("99.00")));
        order().set("odr_weight", Value(money("1")));
        addLines(c.lines);
        CalcSubTotal(session(), order());
        EXPECT_EQ(order().number("subtotal"), money(c.subtotal));
        EXPECT_EQ(order().number("odr_weight"), money(c.weight));
        EXPECT_EQ(order().number("odr_disc"), money(c.discount));
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

struct WeightCase {
    const char* name;
    const char* weight;
    // Goes into `skipsvbywt`. When set, the weight does not choose the method, and the values 7
    // and 5 set before the call must survive.
    bool skip;
    int64_t shipvia;
    // One-based position of the method in `shiparr`, not its number. LIGHT is method 1 but stands
    // third in the array, hence 3.
    int64_t shipptr;
};

// clang-format off
const WeightCase kWeightCases[] = {
    {"WeightAtTheUpperBound", "15", false, 1, 3},
    {"FirstRowInTableOrderWins", "16", false, 2, 2},
    {"NoRangeHoldsTheWeight", "200", false, 0, 0},
    {"OperatorTurnedItOff", "16", true, 7, 5},
};
// clang-format on

TEST_P(Subtotals, ShipMethodFollowsTheWeight) {
    appendRow(data(), "shipmeth",
              {{"smnum", Value(int64_t{1})},
               {"smname", Value("LIGHT")},
               {"wt_oz_min", Value(int64_t{0})},
               {"wt_oz_max", Value(int64_t{15})}});
    // MID and ANY both start at 16, so that weight fits two rows. The earlier row wins, and the
    // overlap is what makes the row order visible.
    appendRow(data(), "shipmeth",
              {{"smnum", Value(int64_t{2})},
               {"smname", Value("MID")},
               {"wt_oz_min", Value(int64_t{16})},
               {"wt_oz_max", Value(int64_t{31})}});
    appendRow(data(), "shipmeth",
              {{"smnum", Value(int64_t{3})},
               {"smname", Value("ANY")},
               {"wt_oz_min", Value(int64_t{16})},
               {"wt_oz_max", Value(int64_t{100})}});
    // Switches on the choice of ship method by weight, which the cases below depend on.
    setRow("datacfg", {{"set_sv_wt", Value(true)}});
    session().arrays.shiparr = {{Value("ANY"), Value(int64_t{3})},
                                {Value("MID"), Value(int64_t{2})},
                                {Value("LIGHT"), Value(int64_t{1})}};
    for (const WeightCase& c : kWeightCases) {
        SCOPED_TRACE(c.name);
        order().set("skipsvbywt", Value(c.skip));
        // Starting values that match no method in the table. A weight of 200 fits no range and
        // must clear both to 0, while a skipped choice leaves them as they are.
        order().set("shipvia", Value(int64_t{7}));
        order().set("shipptr", Value(int64_t{5}));
        addLines({weighed("1", "1.00", c.weight)});
        CalcSubTotal(session(), order());
        EXPECT_EQ(order().whole("shipvia"), c.shipvia);
        EXPECT_EQ(order().whole("shipptr"), c.shipptr);
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// --- tax ----------------------------------------------------------------------------------------

struct TaxCase {
    const char* name;
    char type;
    std::vector<Line> lines;  // the totals as they stand
    const char* discount;
    const char* shipping;
    // Goes into `cfg` and decides whether shipping is taxed. It is added after the floor: 10.00
    // less 15.00 becomes 0, then 10.00 shipping makes 10.00 taxable.
    bool includeshp;
    const char* rate;
    bool notaxcalc;
    const char* subtaxable;
    const char* tax;
};

Line taxed(const char* total, bool taxable = true, bool backorderd = false,
           const char* status = "") {
    // Quantity 1 makes `itemtotal` equal to the amount given, so `CalcTax` can be tested alone,
    // without the line totals being worked out first.
    return Line{"1", total, "0", false, status, backorderd, taxable};
}

// clang-format off
const TaxCase kTaxCases[] = {
    {"ShippingTaxed", 'S', {taxed("100.00")}, "0", "10.00", true, "7.000", false, "110.00",
     "7.70"},
    {"ShippingNotTaxed", 'S', {taxed("100.00")}, "0", "10.00", false, "7.000", false, "100.00",
     "7.00"},
    {"RefundTaxesItsDiscountToo", 'R', {taxed("-25.00")}, "-3.00", "0", false, "7.000", false,
     "-22.00", "-1.54"},
    {"SaleNeverBelowNothing", 'S', {taxed("10.00")}, "15.00", "0", false, "7.000", false, "0",
     "0"},
    {"SaleFloorThenShipping", 'S', {taxed("10.00")}, "15.00", "10.00", true, "7.000", false,
     "10.00", "0.70"},
    {"PositiveRefundSumStillTaxed", 'R', {taxed("10.00")}, "2.00", "0", false, "7.000", false,
     "8.00", "0.56"},
    {"RefundNeverAboveNothing", 'R', {taxed("-10.00")}, "-15.00", "0", false, "7.000", false,
     "0", "0"},
    {"WholeDiscountOffTheTaxedPart", 'S', {taxed("50.00"), taxed("50.00", false)}, "10.00", "0",
     false, "7.000", false, "40.00", "2.80"},
    {"NothingTaxableKeepsTheDiscountOut", 'S', {taxed("50.00", false)}, "5.00", "10.00", true,
     "7.000", false, "10.00", "0.70"},
    {"BackOrderedLineOutOnAStandardOrder", 'S', {taxed("10.00"), taxed("20.00", true, true)},
     "0", "0", false, "5.000", false, "10.00", "0.50"},
    {"BackOrderedLineInOnABackOrder", 'B', {taxed("10.00"), taxed("20.00", true, true)}, "0",
     "0", false, "5.000", false, "30.00", "1.50"},
    {"InactiveLineOut", 'S', {taxed("10.00"), taxed("20.00", true, false, "D")}, "0", "0", false,
     "5.000", false, "10.00", "0.50"},
    {"TaxRoundsHalfAwayFromZero", 'S', {taxed("10.50")}, "0", "0", false, "5.000", false,
     "10.50", "0.53"},
    {"RefundTaxRoundsAwayFromZero", 'R', {taxed("-10.50")}, "0", "0", false, "5.000", false,
     "-10.50", "-0.53"},
    {"NoRateNoTax", 'S', {taxed("10.00")}, "0", "0", false, "0", false, "12.34", "0"},
    {"TaxAsKeyed", 'S', {taxed("10.00")}, "0", "0", false, "7.000", true, "12.34", "4.44"},
};
// clang-format on

class Taxes : public OrderTotalsTest {};

TEST_P(Taxes, TaxableAmountAndTax) {
    for (const TaxCase& c : kTaxCases) {
        SCOPED_TRACE(c.name);
        setRow("cfg", {{"includeshp", Value(c.includeshp)}});
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("odr_disc", Value(money(c.discount)));
        order().set("shipping", Value(money(c.shipping)));
        order().set("taxrate", Value(money(c.rate)));
        order().set("notaxcalc", Value(c.notaxcalc));
        // Both amounts are markers. Without a rate the taxable amount stays at 12.34 and the tax
        // becomes 0; with `notaxcalc` both stay.
        order().set("subtaxable", Value(money("12.34")));
        order().set("tax", Value(money("4.44")));
        addLines(c.lines);
        CalcTax(session(), order());
        EXPECT_EQ(order().number("subtaxable"), money(c.subtaxable));
        EXPECT_EQ(order().number("tax"), money(c.tax));
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// Tax on 100.00 at 7 % would be 7.00, so a surviving 4.44 shows that settlement by card freezes
// it.
TEST_P(Taxes, CardSettledOrderKeepsItsTax) {
    order().set("icvsettled", Value(true));
    order().set("taxrate", Value(money("7")));
    order().set("tax", Value(money("4.44")));
    addLines({taxed("100.00")});
    CalcTax(session(), order());
    EXPECT_EQ(order().number("tax"), money("4.44"));
}

// --- order total and the full chain ------------------------------------------------------------

struct ChainCase {
    const char* name;
    char type;
    bool includeshp;
    std::vector<Line> lines;
    const char* shipping;
    const char* subtotal;
    const char* tax;
    // A refund gives shipping back, so a keyed 10.00 turns into -10.00. An amount already negative
    // is left alone; flipping it again would charge the customer.
    const char* shippingAfter;
    const char* total;
};

// clang-format off
const ChainCase kChainCases[] = {
    {"ShippingTaxedInTheChain", 'S', true, {{"1", "100.00"}}, "10.00", "100.00", "7.70", "10.00",
     "117.70"},
    {"ShippingNotTaxed", 'S', false, {{"1", "100.00"}}, "10.00", "100.00", "7.00", "10.00",
     "117.00"},
    {"RefundKeyedShippingTurnsNegative", 'R', false, {{"-1", "100.00"}}, "10.00", "-100.00",
     "-7.00", "-10.00", "-117.00"},
    {"RefundNegativeShippingStays", 'R', true, {{"-1", "100.00"}}, "-10.00", "-100.00", "-7.70",
     "-10.00", "-117.70"},
};
// clang-format on

class Chains : public OrderTotalsTest {};

// The total is subtotal, tax and shipping together: 100.00 + 7.70 + 10.00 = 117.70 when shipping
// is taxed. For the refund, -100.00 - 7.00 - 10.00 gives -117.00, which needs the shipping sign to
// be right before the sum.
TEST_P(Chains, ReCalcTotalsRunsTheWholeChain) {
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.name);
        setRow("cfg", {{"includeshp", Value(c.includeshp)}});
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("taxrate", Value(money("7.000")));
        order().set("shipping", Value(money(c.shipping)));
        addLines(c.lines);
        ReCalcTotals(session(), order());
        EXPECT_EQ(order().number("subtotal"), money(c.subtotal));
        EXPECT_EQ(order().number("tax"), money(c.tax));
        EXPECT_EQ(order().number("shipping"), money(c.shippingAfter));
        EXPECT_EQ(order().number("odr_total"), money(c.total));
        static_cast<platform::WorkTable&>(lines()).zap();
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

struct CouponShippingCase {
    const char* name;
    const char* price;
    // The coupon's own shipping price. It applies only when the lines reach the minimum; below it
    // the computed charge of 4.00 is used.
    const char* shipCost;
    bool freeShip;
    const char* shipping;
    const char* tax;
    const char* total;
};

// clang-format off
const CouponShippingCase kCouponShippingCases[] = {
    {"MinimumReachedCouponPrice", "40.00", "4.95", false, "4.95", "4.50", "49.45"},
    {"MinimumShortComputedCharge", "20.00", "4.95", false, "4.00", "2.40", "26.40"},
    {"MinimumReachedFreeShipping", "40.00", "0", true, "0", "4.00", "44.00"},
};
// clang-format on

TEST_P(Chains, CouponShippingTermsFollowTheNewOrdersMinimum) {
    setRow("datasets", {{"shipcharge", Value("Item Count")}, {"usordchg", Value(money("4.00"))}});
    setRow("cfg", {{"includeshp", Value(true)}});
    // Undoes the fixture's setting, so that `ReCalcTotals` works out the shipping itself.
    order().set("noshpcost", Value(false));
    order().set("taxrate", Value(money("10.000")));
    // The test never sets `gl_min_purch`; the chain has to refresh it before it picks the
    // shipping. The cases go from reached to short and back, so a stale flag would give the wrong
    // charge.
    order().set("vn_coupon_min_purch", Value(money("30.00")));
    for (const CouponShippingCase& c : kCouponShippingCases) {
        SCOPED_TRACE(c.name);
        order().set("vn_coupon_ship_cost", Value(money(c.shipCost)));
        order().set("vl_coupon_free_ship", Value(c.freeShip));
        order().set("shipping", Value(money("0")));
        addLines({{"1", c.price}});
        ReCalcTotals(session(), order());
        EXPECT_EQ(order().number("shipping"), money(c.shipping));
        // Shipping must be known before the tax: 40.00 + 4.95 = 44.95, of which 10 % is 4.495,
        // rounded to 4.50, for a total of 49.45.
        EXPECT_EQ(order().number("tax"), money(c.tax));
        EXPECT_EQ(order().number("odr_total"), money(c.total));
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

TEST_P(Chains, SettledOrderKeepsItsTotal) {
    order().set("settled", Value(true));
    order().set("taxrate", Value(money("7.000")));
    order().set("odr_total", Value(money("55.55")));
    order().set("shipping", Value(money("5.00")));
    addLines({{"1", "100.00"}});
    ReCalcTotals(session(), order());
    // Lines, subtotal and tax still follow the lines.
    EXPECT_EQ(order().number("subtotal"), money("100.00"));
    EXPECT_EQ(order().number("tax"), money("7.00"));
    EXPECT_EQ(order().number("odr_total"), money("55.55"));
    EXPECT_EQ(order().number("shipping"), money("5.00"));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Order has been settled - total cannot be changed."});
}

// The procedures walk the line table, yet callers rely on their own position in it. The middle row
// is made current, because a procedure that stopped at the first or last row could pass by chance.
TEST_P(Chains, EveryProcedureLeavesTheLineAndAreaItFound) {
    addLines({{"1", "10.00"}, {"1", "20.00"}, {"1", "30.00"}});
    const std::vector<int64_t> rows = recnos();
    (void)lines().setOrder("sortorder");
    // Needed after `recnos()`, which left the table in another order and past its end.
    ASSERT_TRUE(lines().go(rows[1]));
    session().select("cfg");
    order().set("taxrate", Value(money("7")));
    using Procedure = void (*)(core::Session&, OrderState&);
    // The list holds plain function pointers, so a procedure can join it only with exactly this
    // signature.
    for (Procedure p : {&Calc1ItemTotal, &CalcItemTotals, &CalcSubTotal, &CalcTax, &CalcOdrTotal,
                        &ReCalcTotals, &setgwchargeflag}) {
        p(session(), order());
        EXPECT_EQ(lines().recno(), rows[1]);
        EXPECT_EQ(lines().order(), "sortorder");
        EXPECT_EQ(session().selected(), "cfg");
    }
    // Lines of 60.00 and 7 % tax of 4.20 make 64.20. Running the procedures one after another must
    // not add anything twice.
    EXPECT_EQ(order().number("odr_total"), money("64.20"));
}

// The return to the former line cannot succeed when its row is deleted, so the first line becomes
// current instead. The subtotal covers what is left: 10.00 + 30.00 = 40.00.
TEST_P(Chains, AGoneLineLeavesTheFirstLineCurrent) {
    addLines({{"1", "10.00"}, {"1", "20.00"}, {"1", "30.00"}});
    const std::vector<int64_t> rows = recnos();
    ASSERT_TRUE(lines().go(rows[1]));
    // The row goes as the line commands remove a typing error, behind the table's back.
    platform::Database& work = lines().database();
    platform::Statement& remove = work.connection().cached(
        "DELETE FROM " + work.qualified(lines().physicalName()) + " WHERE _recno = ?");
    remove.bind(1, Value(rows[1]));
    (void)remove.step();
    // The statement was only borrowed by reference and is not destroyed here, so it is reset
    // explicitly before the connection is used again.
    remove.reset();
    CalcSubTotal(session(), order());
    EXPECT_EQ(lines().recno(), rows[0]);
    EXPECT_EQ(order().number("subtotal"), money("40.00"));
}

// --- the coupon's minimum purchase ----------------------------------------------------------

// Stored: standard order 100 (20.00 active, 50.00 removed), its back orders 200 (15.00)
// and 210 (5.00), its refund 300 (-10.00), a back order 400 without a main order.
struct MinimumCase {
    const char* name;
    char type;
    int64_t ordernum;
    int64_t backodrnum;
    std::vector<Line> lines;
    // Compared with quantity × price over the order and its relatives, and reaching it exactly is
    // enough. Order 100 with 10.00 in working lines plus back orders of 15.00 and 5.00 makes
    // 30.00: a minimum of 30.00 is reached, 30.01 is not.
    const char* minimum;
    // Chosen as the opposite of `expected`, so the call must really write the flag. The two cases
    // that end in a message are the exception: there the flag is left as it was.
    bool before;
    bool expected;
    std::vector<std::string> messages;
};

// clang-format off
const MinimumCase kMinimumCases[] = {
    {"StandardWithItsBackOrdersReaches", 'S', 100, 0, {{"2", "5.00"}}, "30.00", false, true, {}},
    {"StandardJustShort", 'S', 100, 0, {{"2", "5.00"}}, "30.01", true, false, {}},
    {"WorkingLinesStandForTheStoredOnes", 'S', 100, 0, {{"1", "1.00"}}, "21.01", true, false,
     {}},
    {"InactiveWorkingLineLeftOut", 'S', 100, 0, {{"1", "1.00"}, {"1", "90.00", "0", false, "D"}},
     "21.01", true, false, {}},
    {"UnsavedOrderTestedOnItsLines", 'S', -1, 0, {{"2", "10.00"}}, "20.00", false, true, {}},
    {"UnsavedOrderShort", 'S', -1, 0, {{"2", "10.00"}}, "20.01", true, false, {}},
    {"BackOrderWithMainAndSiblings", 'B', 200, 0, {{"1", "1.00"}}, "26.00", false, true, {}},
    {"BackOrderShort", 'B', 200, 0, {{"1", "1.00"}}, "26.01", true, false, {}},
    {"MinimumOfNothingAlwaysReached", 'B', 210, 0, {}, "0", false, true, {}},
    {"StandardMinimumOfNothing", 'S', -1, 0, {}, "0", false, true, {}},
    {"RefundTakesNoPart", 'R', 300, 100, {{"-1", "10.00"}}, "0", true, false, {}},
    {"ZeroValueTakesNoPart", 'Z', -1, 0, {{"1", "10.00"}}, "0", true, false, {}},
    {"BackOrderNotStored", 'B', 500, 0, {{"1", "1.00"}}, "0", true, true,
     {"The GET_ITEM_TOTALS_FROM_RELATED_ORDERS procedure could not find a standard order for "
      "back order # 500",
      "BACKODRNUM for back order # 500 was invalid.  [ 0 ]"}},
    {"BackOrderWithoutMainOrder", 'B', 400, 0, {{"1", "1.00"}}, "0", true, true,
     {"BACKODRNUM for back order # 400 was invalid.  [ 0 ]"}},
};
// clang-format on

class CouponMinimum : public OrderTotalsTest {
protected:
    // For order 200 with 1.00 in working lines the sum is 1.00, plus 20.00 from main order 100 and
    // 5.00 from sibling 210, so 26.00. Its own stored 15.00, the removed 50.00 line and refund 300
    // stay out.
    void storeOrders() {
        addStoredOrder(100, "S", 0, {{"2", "10.00"}, {"1", "50.00", "0", false, "D"}});
        addStoredOrder(200, "B", 100, {{"3", "5.00"}});
        addStoredOrder(210, "B", 100, {{"1", "5.00"}});
        addStoredOrder(300, "R", 100, {{"-1", "10.00"}});
        addStoredOrder(400, "B", 0, {{"1", "99.00"}});
    }
};

TEST_P(CouponMinimum, ListValueOfTheOrderAndItsRelatives) {
    storeOrders();
    for (const MinimumCase& c : kMinimumCases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the case before, since each case compares the complete list.
        ui().clear();
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("ordernum", Value(c.ordernum));
        // Stays 0 even for back order 200, so its link to order 100 has to come from the stored
        // row and not from the order in memory.
        order().set("backodrnum", Value(c.backodrnum));
        order().set("vn_coupon_min_purch", Value(money(c.minimum)));
        order().set("gl_min_purch", Value(c.before));
        addLines(c.lines);
        Get_Item_Totals_From_Related_Orders(session(), order(), c.ordernum);
        EXPECT_EQ(order().flag("gl_min_purch"), c.expected);
        EXPECT_EQ(messages(), c.messages);
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// `gl_min_purch` is an engine field, which `readFrom` keeps, so it outlives the order it was
// worked out for. `resetCouponMinimum` has to run after each change of order.
TEST_P(CouponMinimum, TheFlagBelongsToTheShownOrder) {
    storeOrders();
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{600})},
               {"odr_type", Value("S")},
               {"odr_status", Value("A")},
               {"odr_disc", Value(money("0"))}});
    // Set once for the whole test. Order 100 reaches it with 20.00 in lines and 20.00 in back
    // orders; order 600 has 5.00 and no relatives.
    order().set("vn_coupon_min_purch", Value(money("25.00")));
    // Order 100 with its working lines reaches the minimum.
    order().set("ordernum", Value(int64_t{100}));
    addLines({{"2", "10.00"}});
    resetCouponMinimum(session(), order());
    EXPECT_TRUE(order().flag("gl_min_purch"));

    // Order 600 is loaded into the same memory copy: its one small line does not.
    auto orders = core::openDataSetApart(session(), "orders", "_t", "ordernum");
    ASSERT_TRUE(orders->seek(Value(int64_t{600}), platform::SeekMode::Exact));
    order().readFrom(orders->record());
    static_cast<platform::WorkTable&>(lines()).zap();
    addLines({{"1", "5.00"}});
    resetCouponMinimum(session(), order());
    EXPECT_FALSE(order().flag("gl_min_purch"));

    // Back on order 100, then a new order with no line yet.
    order().set("ordernum", Value(int64_t{100}));
    addLines({{"2", "10.00"}});
    resetCouponMinimum(session(), order());
    EXPECT_TRUE(order().flag("gl_min_purch"));
    order().set("ordernum", Value(int64_t{-1}));
    static_cast<platform::WorkTable&>(lines()).zap();
    // With no line the sum is 0 against 25.00, so the true left from order 100 has to go.
    resetCouponMinimum(session(), order());
    EXPECT_FALSE(order().flag("gl_min_purch"));

    // A refund of order 100 takes no part in the coupon.
    order().set("ordernum", Value(int64_t{100}));
    addLines({{"2", "10.00"}});
    resetCouponMinimum(session(), order());
    ASSERT_TRUE(order().flag("gl_min_purch"));
    // The refund keeps its link to order 100, whose amounts would reach the minimum. The type
    // alone must rule it out.
    order().set("odr_type", Value("R"));
    order().set("ordernum", Value(int64_t{-1}));
    order().set("backodrnum", Value(int64_t{100}));
    static_cast<platform::WorkTable&>(lines()).zap();
    addLines({{"-2", "10.00"}});
    resetCouponMinimum(session(), order());
    EXPECT_FALSE(order().flag("gl_min_purch"));
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// --- the coupon's dollar discount ----------------------------------------------------------

struct CouponDiscountCase {
    const char* name;
    char type;
    const char* coupon;  // vn_coupon_item_disc_dllr
    const char* minimum;
    const char* percent;  // odr_prdisc
    const char* keyed;    // odr_disc before
    // The amount the coupon last put into `odr_disc`. When the two are equal, the discount is the
    // coupon's and goes with it; when they differ, the operator has keyed a new one, which stays.
    // With the coupon gone, 5.00 against 5.00 becomes 0, but 3.00 against 5.00 stays 3.00.
    const char* applied;  // vn_coupon_disc_applied before
    const char* lineTotal;
    const char* discount;
    const char* subtotal;
};

// clang-format off
const CouponDiscountCase kCouponDiscountCases[] = {
    {"MinimumReached", 'S', "5.00", "30.00", "0", "0", "0", "40.00", "5.00", "35.00"},
    {"MinimumNotReached", 'S', "5.00", "30.00", "0", "5.00", "5.00", "20.00", "0", "20.00"},
    {"KeyedAmountGivesWayToTheCoupon", 'S', "5.00", "0", "0", "2.00", "0", "20.00", "5.00",
     "15.00"},
    {"NeverMoreThanTheMerchandise", 'S', "10.00", "0", "0", "0", "0", "6.00", "6.00", "0"},
    {"CouponRemovedTakesItsAmount", 'S', "0", "0", "0", "5.00", "5.00", "40.00", "0", "40.00"},
    {"DiscountKeyedAnewStays", 'S', "0", "0", "0", "3.00", "5.00", "40.00", "3.00", "37.00"},
    {"PercentOrderDiscountWins", 'S', "5.00", "0", "10", "0", "0", "40.00", "4.00", "36.00"},
    {"RefundKeepsItsKeyedDiscount", 'R', "5.00", "0", "0", "-2.00", "0", "-40.00", "-2.00",
     "-38.00"},
    {"BackOrderKeepsItsKeyedDiscount", 'B', "5.00", "0", "0", "1.00", "0", "40.00", "1.00",
     "39.00"},
};
// clang-format on

class CouponDiscount : public OrderTotalsTest {};

TEST_P(CouponDiscount, AppliedWhileTheMinimumIsReached) {
    for (const CouponDiscountCase& c : kCouponDiscountCases) {
        SCOPED_TRACE(c.name);
        order().set("odr_type", Value(std::string(1, c.type)));
        order().set("vn_coupon_item_disc_dllr", Value(money(c.coupon)));
        order().set("vn_coupon_min_purch", Value(money(c.minimum)));
        order().set("odr_prdisc", Value(money(c.percent)));
        order().set("odr_disc", Value(money(c.keyed)));
        order().set("vn_coupon_disc_applied", Value(money(c.applied)));
        const bool refund = c.type == 'R';
        // A refund is entered as quantity -1 at the positive price. The text behind `c_str()`
        // lives only until this statement ends, which suffices because `addLines` parses it during
        // the call; a `Line` kept in a variable would be left with a dangling pointer.
        addLines({{refund ? "-1" : "1",
                   refund ? money(c.lineTotal).abs().toString(2).c_str() : c.lineTotal}});
        CalcSubTotal(session(), order());
        EXPECT_EQ(order().number("odr_disc"), money(c.discount));
        EXPECT_EQ(order().number("subtotal"), money(c.subtotal));
        static_cast<platform::WorkTable&>(lines()).zap();
    }
}

// `vn_coupon_disc_applied` is not set here, as with an order just loaded. `resetCouponMinimum`
// must recognise the stored 5.00 as the coupon's; otherwise the later recalculation would take it
// for a keyed discount and keep it.
TEST_P(CouponDiscount, LoadedOrderLosesTheAmountWithTheCoupon) {
    order().set("ordernum", Value(int64_t{-1}));
    order().set("vn_coupon_item_disc_dllr", Value(money("5.00")));
    order().set("odr_disc", Value(money("5.00")));  // as stored
    addLines({{"1", "40.00"}});
    resetCouponMinimum(session(), order());
    order().set("vn_coupon_item_disc_dllr", Value(money("0")));
    CalcSubTotal(session(), order());
    EXPECT_EQ(order().number("odr_disc"), money("0"));
    EXPECT_EQ(order().number("subtotal"), money("40.00"));
}

// --- line discount kind (F7) -------------------------------------------------------------------

struct DiscTypeCase {
    const char* name;
    Line line;
    // A question appears only when the line has a discount, because switching then changes its
    // price: 2 as a percentage makes 10.00 into 9.80, as dollars 8.00. With no discount the kind
    // switches silently.
    const char* question;  // nullptr: none asked
    bool answer;
    bool dollarAfter;
    const char* total;
    const char* caption;
};

// clang-format off
const DiscTypeCase kDiscTypeCases[] = {
    {"DollarToPercent", {"1", "10.00", "2", true}, "Change to percent discount?", true, false,
     "9.80", "% Disc."},
    {"PercentToDollar", {"1", "10.00", "2", false}, "Change to dollar discount?", true, true,
     "8.00", "$ Disc."},
    {"NoKeepsTheKind", {"1", "10.00", "2", true}, "Change to percent discount?", false, true,
     "10.00", "$ Disc."},
    {"NoDiscountSwitchesWithoutAQuestion", {"1", "10.00", "0", false}, nullptr, false, true,
     "10.00", "$ Disc."},
};
// clang-format on

class DiscTypes : public OrderTotalsTest {};

TEST_P(DiscTypes, F7TogglesTheKindAndRecomputes) {
    for (const DiscTypeCase& c : kDiscTypeCases) {
        SCOPED_TRACE(c.name);
        addLines({c.line});
        // The answer is scripted before the call, and only where a question is due.
        if (c.question != nullptr) {
            ui().expectYesNo(c.question, c.answer);
        }
        DiscType(session(), order());
        EXPECT_EQ(platform::logicalOf(lines().get("dllrdisc")), c.dollarAfter);
        EXPECT_EQ(platform::decimalOf(lines().get("itemtotal")), money(c.total));
        EXPECT_EQ(order().number("odr_total"), money(c.total));
        EXPECT_EQ(discountCaption(session()), c.caption);
        // The line's list text follows the line as it now stands.
        EXPECT_EQ(order().text("itemlist"), platform::rtrim(lines().get("descline").text()));
        // After a refusal nothing is recomputed, so the list text must still be empty; in the
        // other cases it must have been filled.
        EXPECT_EQ(order().text("itemlist").empty(), c.question != nullptr && !c.answer);
        static_cast<platform::WorkTable&>(lines()).zap();
        // The refused case expects an order total of 10.00 without any calculation, so the value
        // has to be in place beforehand. Clearing `itemlist` likewise makes an untouched text
        // visible.
        order().set("odr_total", Value(money("10.00")));
        order().set("itemlist", Value(""));
    }
    finish();
}

// Each fixture needs its own line here; a TEST_P class without one contributes no running tests.
QUORVANE_INSTANTIATE_ENGINES(LineTotals);
QUORVANE_INSTANTIATE_ENGINES(WrapCharges);
QUORVANE_INSTANTIATE_ENGINES(Subtotals);
QUORVANE_INSTANTIATE_ENGINES(Taxes);
QUORVANE_INSTANTIATE_ENGINES(Chains);
QUORVANE_INSTANTIATE_ENGINES(DiscTypes);
QUORVANE_INSTANTIATE_ENGINES(CouponMinimum);
QUORVANE_INSTANTIATE_ENGINES(CouponDiscount);

}  // namespace
}  // namespace quorvane::order_entry
