/*
 * Checks how a staged order and its lines become a stored order with reservations, catalog demand
 * and, where stock is short, a back order. A typical test stages rows, calls start to set up the
 * run, imports one row with importRow and reads the result back through order, linesOf, reserved
 * and counters. The numbers that the run saves, savedOrder and savedBackOrder, tie the two halves
 * together, and a later import replaces them. A few tests go below importRow: one calls
 * addorderanditems in a transaction that is rolled back, others call the total and lookup
 * procedures directly. LineTotalTest works on a record in memory and needs no stored data.
 */
#include "import/imported_orders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_exceptions.h"
#include "import/import_steps_support.h"
#include "imported_steps_fixture.h"
#include "app/schema_catalog.h"
#include "core/table_open.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"

namespace quorvane::import::testing {
namespace {

// Gives the suite its own name over the shared fixture. The expected numbers rest on the fixture's
// stock: ten mugs, no cap free, and a SET made of one MUG and two CAP. Changing that stock changes
// which lines go short throughout the tests below.
class ImportedOrdersTest : public ImportedStepsTest {};

TEST_P(ImportedOrdersTest, DiscountedOrderKeepsTheStagedTotalsAndCountsItsLine) {
    // Two mugs at 50.00 make 100.00. The order discount of 10.00 leaves a subtotal of 90.00, and
    // 5.00 tax plus 7.00 shipping bring the total to 102.00.
    stage(1, {{"MUG", 2, "50.00"}},
          {{"subtotal", Value(money("100.00"))},
           {"odr_disc", Value(money("10.00"))},
           {"taxtotal", Value(money("5.00"))},
           {"shiptotal", Value(money("7.00"))},
           {"total", Value(money("102.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    const auto made = order(run().savedOrder);
    ASSERT_TRUE(made);
    EXPECT_EQ(run().savedBackOrder, 0);
    EXPECT_EQ(numberAt(*made, "subtotal"), money("90.00"));
    EXPECT_EQ(numberAt(*made, "odr_total"), money("102.00"));
    EXPECT_EQ(numberAt(*made, "tax"), money("5.00"));
    EXPECT_EQ(numberAt(*made, "shipping"), money("7.00"));
    // The rate is worked back from the staged tax: 5.00 / 90.00 is 5.5556 percent, kept to three
    // decimals as 5.556. The base is the discounted subtotal; 100.00 would have given 5.000.
    EXPECT_EQ(numberAt(*made, "taxrate"), money("5.556"));
    EXPECT_TRUE(flagAt(*made, "notaxcalc"));
    EXPECT_TRUE(flagAt(*made, "noshpcost"));
    EXPECT_EQ(textAt(*made, "odr_type"), "S");
    EXPECT_EQ(textAt(*made, "odr_status"), "A");
    EXPECT_EQ(textAt(*made, "oth_odrnum"), "REF1");
    EXPECT_EQ(textAt(*made, "advert"), "WEB");
    // This test stages neither the catalog nor the sales id, batch or customer checked here; they
    // come from what the fixture sets up for the run.
    EXPECT_EQ(wholeAt(*made, "catnum"), 3);
    EXPECT_EQ(textAt(*made, "sales_id"), "JOA");
    EXPECT_EQ(textAt(*made, "taxstate"), "NY");
    EXPECT_EQ(wholeAt(*made, "impbatch"), 7);
    EXPECT_EQ(wholeAt(*made, "custnum"), 500);
    EXPECT_TRUE(flagAt(*made, "prtdollars"));

    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(textAt(lines[0], "item"), "MUG");
    EXPECT_EQ(wholeAt(lines[0], "quanto"), 2);
    // The line keeps its full 100.00, as the order discount is taken from the order's subtotal and
    // not from the line.
    EXPECT_EQ(numberAt(lines[0], "it_total"), money("100.00"));
    EXPECT_EQ(numberAt(lines[0], "it_uncost"), money("4.00"));
    EXPECT_FALSE(flagAt(lines[0], "backorderd"));
    EXPECT_EQ(textAt(lines[0], "it_salesid"), "JOA");
    EXPECT_EQ(reserved("MUG"), 2);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 2);
    // Demand is valued at the line total of 100.00, before the order discount.
    EXPECT_EQ(numberAt(counters("MUG"), "s_demand"), money("100.00"));
    EXPECT_EQ(wholeAt(counters("MUG"), "q_backordr"), 0);
    EXPECT_EQ(run().counts.newOrders, 1);
    EXPECT_EQ(run().counts.newItems, 1);
    // With a single order in the run, the first number and the last saved number are the same.
    EXPECT_EQ(run().counts.firstNumber, run().savedOrder);
}

// The lines' reservations and catalog demand are written in the order's transaction, and
// the record locks they took (stock records and catalog rows) are all given back before it
// ends; a rollback takes their counts back with the order.
TEST_P(ImportedOrdersTest, TheLinesMovesGiveTheirLocksBackInTheOrdersTransaction) {
    stage(1, {{"MUG", 2, "5.00"}, {"CAP", 1, "5.00"}},
          {{"subtotal", Value(money("15.00"))}, {"total", Value(money("15.00"))}});
    start();
    core::Session& s = run().session;
    // The lock manager belongs to the database of the session's data folder, the one the import
    // itself locks in, so its count shows the import's own locks.
    platform::LockManager& locks = core::folderDatabase(s, s.dataSet.datadir)->locks();
    // Starts at -1 so that a lambda that never ran cannot pass for one that found no locks held.
    int64_t heldAfter = -1;
    ASSERT_EQ(inTransaction(1,
                            [&](ImportRun& r) {
                                // The count is read straight after the call and still inside the
                                // transaction, so locks freed by the transaction's end cannot hide
                                // one that was left behind.
                                const int rc = addorderanditems(r);
                                heldAfter = locks.recordLockCount();
                                // A non-zero result makes the transaction roll back. Success is
                                // turned into -1 for that purpose, while another failure code
                                // passes through and breaks the assertion.
                                return rc == 0 ? -1 : rc;  // rolled back
                            }),
              -1);
    EXPECT_EQ(heldAfter, 0);
    EXPECT_EQ(reserved("MUG"), 0);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 0);

    // The same staged row is imported again after the rollback, which must therefore have left it
    // fit for use. The counts now match one import, not two.
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    EXPECT_EQ(locks.recordLockCount(), 0);
    EXPECT_EQ(reserved("MUG"), 2);
    EXPECT_EQ(reserved("CAP"), 1);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 2);
    EXPECT_EQ(wholeAt(counters("CAP"), "q_demand"), 1);
}

// One SET needs one mug and two caps. The mug is there but the caps are not, so the whole set goes
// short, and its components are reserved all the same. The set's own record takes no reservation.
TEST_P(ImportedOrdersTest, SetWithAShortComponentIsBackOrderedWholeAndReservesEveryComponent) {
    stage(1, {{"SET", 1, "30.00"}},
          {{"subtotal", Value(money("30.00"))}, {"total", Value(money("30.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    EXPECT_EQ(reserved("MUG"), 1);
    EXPECT_EQ(reserved("CAP"), 2);
    EXPECT_EQ(reserved("SET"), 0);
    // Every line went to the back order: the order is an empty parent.
    const auto parent = order(run().savedOrder);
    ASSERT_TRUE(parent);
    EXPECT_EQ(textAt(*parent, "odr_type"), "E");
    EXPECT_EQ(textAt(*parent, "odr_status"), "E");
    EXPECT_TRUE(linesOf(run().savedOrder).empty());
    const auto back = order(run().savedBackOrder);
    ASSERT_TRUE(back);
    EXPECT_EQ(textAt(*back, "odr_type"), "B");
    // The back order points at its parent through backodrnum, even though no line stayed on the
    // parent.
    EXPECT_EQ(wholeAt(*back, "backodrnum"), run().savedOrder);
    const auto moved = linesOf(run().savedBackOrder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(flagAt(moved[0], "backorderd"));
    EXPECT_EQ(numberAt(moved[0], "it_total"), money("30.00"));
    EXPECT_EQ(numberAt(*back, "odr_total"), money("30.00"));
    // The shortage is counted on the set as it was sold, one at 30.00, and not on the component
    // that ran out.
    EXPECT_EQ(wholeAt(counters("SET"), "q_backordr"), 1);
    EXPECT_EQ(numberAt(counters("SET"), "s_backordr"), money("30.00"));
    EXPECT_EQ(run().counts.newBackOrders, 1);
}

TEST_P(ImportedOrdersTest, WithNoBackOrdersOnImportNothingIsBackOrderedWhateverTheStock) {
    // The switch is written before start, so it is in place when the run is set up.
    setInstallationRow("switches", {{"noboimport", Value(true)}});
    stage(1, {{"SET", 1, "30.00"}, {"CAP", 3, "5.00"}},
          {{"subtotal", Value(money("45.00"))}, {"total", Value(money("45.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    EXPECT_EQ(run().savedBackOrder, 0);
    EXPECT_EQ(textAt(*order(run().savedOrder), "odr_type"), "S");
    for (const auto& line : linesOf(run().savedOrder)) {
        EXPECT_FALSE(flagAt(line, "backorderd")) << textAt(line, "item");
    }
    // The set takes two caps and the second line three, so five are reserved although none is
    // free. The switch stops the back order, not the reservation.
    EXPECT_EQ(reserved("CAP"), 5);
    // One row in the table confirms that no back order was stored under some other number.
    EXPECT_EQ(rows("orders").size(), 1u);
}

// A line reads the stock as the lines before it left it: the second line of the same item
// finds the first's reservation and goes short.
TEST_P(ImportedOrdersTest, ALaterLineOfTheSameItemSeesTheEarlierReservation) {
    // The first six of ten mugs leave four, which is too few for the second six.
    stage(1, {{"MUG", 6, "5.00"}, {"MUG", 6, "5.00"}},
          {{"subtotal", Value(money("60.00"))}, {"total", Value(money("60.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    // A short line reserves its full quantity as well, so the reservation of 12 runs past the ten
    // in stock.
    EXPECT_EQ(reserved("MUG"), 12);
    ASSERT_NE(run().savedBackOrder, 0);
    const auto kept = linesOf(run().savedOrder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(flagAt(kept[0], "backorderd"));
    const auto moved = linesOf(run().savedBackOrder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(flagAt(moved[0], "backorderd"));
}

// A line after a set reads its component's stock as the set's move left it: five sets take
// five of the ten mugs, so six more mugs go short.
TEST_P(ImportedOrdersTest, ALineAfterASetSeesTheSetsComponentReservation) {
    // Five sets at 30.00 and six mugs at 5.00 make the staged 180.00. The sets are short
    // themselves, as they need ten caps, yet they still take their mugs.
    stage(1, {{"SET", 5, "30.00"}, {"MUG", 6, "5.00"}},
          {{"subtotal", Value(money("180.00"))}, {"total", Value(money("180.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    // Five mugs inside the sets and six on the line of their own make 11; five sets of two caps
    // make 10.
    EXPECT_EQ(reserved("MUG"), 11);
    EXPECT_EQ(reserved("CAP"), 10);
    ASSERT_NE(run().savedBackOrder, 0);
    const auto moved = linesOf(run().savedBackOrder);
    ASSERT_EQ(moved.size(), 2u);
    for (const auto& line : moved) {
        EXPECT_TRUE(flagAt(line, "backorderd")) << textAt(line, "item");
    }
    EXPECT_EQ(wholeAt(counters("MUG"), "q_backordr"), 6);
    // Catalog demand follows the item that was ordered: the five mugs inside the sets count for
    // SET and leave MUG at 6.
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 6);
    EXPECT_EQ(wholeAt(counters("SET"), "q_demand"), 5);
}

// A stock record locked elsewhere keeps its count; the order's other lines reserve theirs.
TEST_P(ImportedOrdersTest, AStockRecordLockedElsewhereLeavesTheOtherLinesReserved) {
    // A second handle on the table, under another alias, plays the other user. It keeps the CAP
    // row locked until importRow has returned, so the import cannot get that lock at any point.
    auto other = data().open(*m_registry.find("skumast"), "skumast_elsewhere");
    ASSERT_TRUE(other->setOrder("sku"));
    ASSERT_TRUE(other->seek(Value("CAP"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    stage(1, {{"MUG", 2, "5.00"}, {"CAP", 1, "5.00"}},
          {{"subtotal", Value(money("15.00"))}, {"total", Value(money("15.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    other->unlock();

    EXPECT_EQ(reserved("MUG"), 2);
    EXPECT_EQ(reserved("CAP"), 0);
    // The two orders' lines are added up because the test asks only that no line is lost, not
    // which order the CAP line ended up on.
    EXPECT_EQ(linesOf(run().savedOrder).size() + linesOf(run().savedBackOrder).size(), 2u);
}

// An order whose lines all go short becomes type "E" in the set test above. A staged pending order
// keeps "S" instead, while its back order is still made.
TEST_P(ImportedOrdersTest, APendingOrderWithEveryLineShortStaysStandard) {
    stage(1, {{"CAP", 1, "10.00"}},
          {{"pending", Value(true)}, {"holdreason", Value("Check address")}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    const auto made = order(run().savedOrder);
    EXPECT_EQ(textAt(*made, "odr_type"), "S");
    // `orders.holdcode` is C(9): "IMPORT PEND" as far as the field holds it.
    EXPECT_EQ(textAt(*made, "holdcode"), std::string("IMPORT PEND").substr(0, 9));
    EXPECT_TRUE(flagAt(*made, "pending"));
    EXPECT_GT(run().savedBackOrder, 0);
    EXPECT_EQ(run().counts.pendingOrders, 1);
}

TEST_P(ImportedOrdersTest, DiscountAndTaxSharesLoseNoCent) {
    // One in-stock and one short line of 10.00: half of 0.05 each way.
    stage(1, {{"MUG", 1, "10.00"}, {"CAP", 1, "10.00"}},
          {{"subtotal", Value(money("20.00"))},
           {"odr_disc", Value(money("0.05"))},
           {"taxtotal", Value(money("0.05"))},
           {"total", Value(money("20.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    // Both halves are read before the checks, since the point is their sums: a cent rounded away
    // or charged twice would show there.
    const auto main = order(run().savedOrder);
    const auto back = order(run().savedBackOrder);
    ASSERT_TRUE(main);
    ASSERT_TRUE(back);
    EXPECT_EQ(numberAt(*main, "odr_disc") + numberAt(*back, "odr_disc"), money("0.05"));
    EXPECT_EQ(numberAt(*main, "tax") + numberAt(*back, "tax"), money("0.05"));
    // Half of 0.05 is 0.025, which rounds up to 0.03 on the order. The back order takes the
    // remaining 0.02 and is not rounded separately, which would give 0.06 in all.
    EXPECT_EQ(numberAt(*main, "odr_disc"), money("0.03"));
    EXPECT_EQ(numberAt(*main, "tax"), money("0.03"));
    // Each half carries its own share of the discount: 10.00 - 0.03 = 9.97 and 10.00 - 0.02 =
    // 9.98. Adding the tax shares of 0.03 and 0.02 gives 10.00 each.
    EXPECT_EQ(numberAt(*main, "subtotal"), money("9.97"));
    EXPECT_EQ(numberAt(*back, "subtotal"), money("9.98"));
    EXPECT_EQ(numberAt(*main, "odr_total") + numberAt(*back, "odr_total"), money("20.00"));
}

// Without a taxable line on either side the order keeps the tax and its back order gets
// none: the tax is charged once.
TEST_P(ImportedOrdersTest, UntaxedLinesLeaveTheTaxWithTheOrder) {
    // Both stock records are changed before the import, so neither the mug that stays nor the cap
    // that goes short gives a taxable amount to share the tax by.
    replaceStock("MUG", {{"taxable", Value(false)}});
    replaceStock("CAP", {{"taxable", Value(false)}});
    stage(1, {{"MUG", 1, "10.00"}, {"CAP", 1, "10.00"}},
          {{"subtotal", Value(money("20.00"))},
           {"taxtotal", Value(money("2.00"))},
           {"total", Value(money("22.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    const auto main = order(run().savedOrder);
    const auto back = order(run().savedBackOrder);
    ASSERT_TRUE(main);
    ASSERT_TRUE(back);
    EXPECT_EQ(numberAt(*main, "tax"), money("2.00"));
    EXPECT_EQ(numberAt(*back, "tax"), money("0.00"));
    // The order holds 10.00 plus the 2.00 tax and the back order 10.00, which adds up to the
    // staged total.
    EXPECT_EQ(numberAt(*main, "odr_total") + numberAt(*back, "odr_total"), money("22.00"));
}

TEST_P(ImportedOrdersTest, ElectronicCertificateLinesTakeTheStagedNumberOrDrawOne) {
    // The two lines differ only in gc_num. The first has none and gets a drawn number; the second
    // brings 4455667 and is stored under the item EGIFTCERT01.
    stage(1, {{"77777", 1, "25.00"}, {"77777", 1, "25.00", {{"gc_num", Value("4455667")}}}},
          {{"subtotal", Value(money("50.00"))}, {"total", Value(money("50.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;

    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textAt(lines[0], "item"), "77777");
    EXPECT_EQ(textAt(lines[1], "item"), "EGIFTCERT01");
    // Sorted by gc_itemnum so that the certificates come in the same order as the lines and can be
    // compared by index.
    const auto certificates = rows("giftcert", "gc_itemnum");
    ASSERT_EQ(certificates.size(), 2u);
    EXPECT_EQ(wholeAt(certificates[0], "gc_itemnum"), wholeAt(lines[0], "itemnum"));
    // The first certificate of the data set, right-aligned in seven characters.
    EXPECT_EQ(platform::rtrim(platform::textOf(certificates[0].get("gc_gcnum"))), "      1");
    EXPECT_EQ(wholeAt(certificates[1], "gc_itemnum"), wholeAt(lines[1], "itemnum"));
    EXPECT_EQ(textAt(certificates[1], "gc_gcnum"), "4455667");
}

// The three vectors run in step with the order's lines, entry n for line n. Each needs three
// entries, as the test stages three lines per case and indexes the vectors without a check.
struct WrapCase {
    const char* name;
    const char* source;
    std::vector<std::string> wraps;
    std::vector<bool> charged;
    std::vector<const char*> totals;
};

// For WEB each wrapped line gets its own letter and its charge: 10.00 + 2.00 = 12.00. For PROXY
// the lines share letter A and only the first is flagged as charged, while the totals stay at
// 10.00, that first line included.
const WrapCase kWrapCases[] = {
    {"WebLetters", "WEB", {"A", "B", "C"}, {true, true, true}, {"12.00", "12.00", "12.00"}},
    {"ProxyGroup", "PROXY", {"A", "A", "A"}, {true, false, false}, {"10.00", "10.00", "10.00"}},
};

TEST_P(ImportedOrdersTest, WrappedLinesTakeTheirLettersAndCharges) {
    const Fields wrapped = {{"question", Value(true)}, {"gftwrapchg", Value(money("2.00"))}};
    int64_t staged = 0;
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.name);
        // The cases share one data set, so each needs its own staged order number.
        ++staged;
        stage(staged, {{"MUG", 1, "10.00", wrapped},
                       {"MUG", 1, "10.00", wrapped},
                       {"MUG", 1, "10.00", wrapped}});
        // A new run per case, because the source that decides the wrapping rule is given to start.
        start(c.source);
        ASSERT_EQ(importRow(staged), 0) << run().refusal;
        const auto lines = linesOf(run().savedOrder);
        ASSERT_EQ(lines.size(), 3u);
        for (size_t n = 0; n < lines.size(); ++n) {
            EXPECT_EQ(textAt(lines[n], "giftwrap"), c.wraps[n]) << n;
            EXPECT_EQ(flagAt(lines[n], "gwcharge"), c.charged[n]) << n;
            EXPECT_EQ(numberAt(lines[n], "it_total"), money(c.totals[n])) << n;
        }
    }
}

// One line and its expected total. The discount is an amount per unit when dollars is true and a
// percentage otherwise, and an empty wrap means that the line has no gift wrap.
struct LineTotalCase {
    const char* name;
    int64_t qty;
    const char* price;
    const char* discount;
    bool dollars;
    bool backOrdered;
    char orderType;
    const char* wrap;
    const char* expected;
};

class LineTotalTest : public ::testing::TestWithParam<LineTotalCase> {};

TEST_P(LineTotalTest, FollowsTheLineTotalRule) {
    const LineTotalCase& c = GetParam();
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    // The record is built from the registered items layout alone, so lineTotal is tested without a
    // database or a run.
    platform::Record line(*registry.find("items"));
    line.set("quanto", Value(c.qty));
    line.set("it_unlist", Value(money(c.price)));
    line.set("discount", Value(money(c.discount)));
    line.set("dllrdisc", Value(c.dollars));
    line.set("backorderd", Value(c.backOrdered));
    // An empty string begins with its terminating zero, so the three wrap fields are then left at
    // their defaults.
    if (*c.wrap != 0) {
        line.set("giftwrap", Value("A"));
        line.set("gwcharge", Value(true));
        line.set("gftwrapchg", Value(money(c.wrap)));
    }
    EXPECT_EQ(lineTotal(line, c.orderType), money(c.expected));
}

// The dollar case is 2 x (10.00 - 1.50) = 17.00. The rounding case is 9.99 less 10 percent, 8.991,
// giving 8.99; rounding the unit price first would have given 9.00. A back-ordered line is worth
// nothing on an "S" order, even with a wrap charge, but its full 20.00 on a "B" order.
const LineTotalCase kLineTotalCases[] = {
    {"DollarDiscount", 2, "10.00", "1.50", true, false, 'S', "", "17.00"},
    {"PercentDiscount", 2, "10.00", "15", false, false, 'S', "", "17.00"},
    {"PercentRoundsToCents", 3, "3.33", "10", false, false, 'S', "", "8.99"},
    {"BackOrderedOnAStandardOrder", 2, "10.00", "0", false, true, 'S', "1.00", "0.00"},
    {"BackOrderedOnABackOrder", 2, "10.00", "0", false, true, 'B', "", "20.00"},
    {"WrapChargeAdded", 1, "10.00", "0", false, false, 'S', "2.50", "12.50"},
};

// The case name becomes part of the test name, where GoogleTest accepts no spaces, so the names
// are written as one word.
INSTANTIATE_TEST_SUITE_P(Cases, LineTotalTest, ::testing::ValuesIn(kLineTotalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ImportedOrdersTest, ALineQuantityOfZeroOrBelowRefusesTheRowAndStoresNothing) {
    // A good MUG line stands before the bad CAP line, so the checks below also show that work
    // begun on a valid line does not survive the refusal.
    stage(1, {{"MUG", 1, "10.00"}, {"CAP", 0, "10.00"}});
    stage(2, {{"MUG", -1, "10.00"}});
    start();
    EXPECT_EQ(importRow(1), -1);
    EXPECT_EQ(run().refusal, "Line quantity must be greater than 0 for item CAP.");
    EXPECT_EQ(importRow(2), -1);
    // The refusal belongs to the latest row and names its item; the text from the first row has
    // been replaced.
    EXPECT_EQ(run().refusal, "Line quantity must be greater than 0 for item MUG.");
    EXPECT_TRUE(rows("orders").empty());
    EXPECT_TRUE(rows("items").empty());
    // Stock and demand must be untouched along with the tables, or a refused row would still take
    // mugs from later orders.
    EXPECT_EQ(reserved("MUG"), 0);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 0);
}

TEST_P(ImportedOrdersTest, OnOrderKeepsTheCurrentRowOnlyWhenItIsThatOrder) {
    stage(1, {{"MUG", 1, "50.00"}});
    stage(2, {{"MUG", 2, "50.00"}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const int64_t first = run().savedOrder;
    ASSERT_EQ(importRow(2), 0) << run().refusal;
    const int64_t second = run().savedOrder;
    platform::Table* orders = core::dataSetTable(run().session, "orders", "ordernum");
    ASSERT_NE(orders, nullptr);
    // The starting position is part of each case, because onOrder may keep the current row only if
    // it already holds the wanted number.
    struct Case {
        const char* name;
        int64_t standing;  // the order the table stands on first; 0 for end of file
        int64_t wanted;
        bool found;
    };
    // The cases cover standing on the order, on another one and past the end. In the last two
    // onOrder must answer false although the table stands on a real row when it is called, and the
    // number 0 counts as no order.
    for (const Case& c : {Case{"OnIt", first, first, true}, Case{"OnAnother", second, first, true},
                          Case{"AtTheEnd", 0, second, true}, Case{"Missing", first, 99999, false},
                          Case{"NoNumber", first, 0, false}}) {
        SCOPED_TRACE(c.name);
        if (c.standing == 0) {
            // Skipping once from the last row is what takes the table to its end.
            orders->goBottom();
            orders->skip();
            ASSERT_TRUE(orders->eof());
        } else {
            // The position is set afresh for each case, so no case depends on where the one before
            // it left the table.
            ASSERT_TRUE(seekOrder(*orders, c.standing));
        }
        EXPECT_EQ(onOrder(*orders, c.wanted), c.found);
        if (c.found) {
            ASSERT_FALSE(orders->eof());
            EXPECT_EQ(platform::integerOf(orders->get("ordernum")), c.wanted);
            // Compares the table's current record with the order read separately, so the loaded
            // data is checked as well as the number.
            EXPECT_EQ(numberAt(orders->record(), "odr_total"),
                      numberAt(*order(c.wanted), "odr_total"));
        }
    }
}

TEST_P(ImportedOrdersTest, ExistingNumbersWithoutAStagedNumberRefuseTheRow) {
    // The programs table is emptied first so that the row with use_ex_nos is the only one the run
    // can find.
    emptyTable("import_orders_programs");
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Client")}, {"use_ex_nos", Value(true)}});
    stage(0, {});
    // The line is added by hand under order number 0 to match the staged row, so the refusal comes
    // from the missing number and not from an order without lines.
    appendRow(
        data(), "import_items",
        {{"ordernum", Value(int64_t{0})}, {"item", Value("MUG")}, {"quanto", Value(int64_t{1})}});
    start();
    EXPECT_EQ(importRow(0), -1);
    EXPECT_EQ(run().refusal, "Order number is missing.");
    EXPECT_TRUE(rows("orders").empty());
    EXPECT_TRUE(rows("items").empty());
}

TEST_P(ImportedOrdersTest, ExistingNumbersCopyTheStagedRowAndRefuseANumberTaken) {
    emptyTable("import_orders_programs");
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Client")}, {"use_ex_nos", Value(true)}});
    // Occupies 4001 before the import, which makes the first staged row a duplicate.
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{4001})}});
    stage(4001, {{"MUG", 1, "10.00"}});
    stage(4002, {}, {{"termsdesc", Value("NET 30")}, {"paynum", Value(int64_t{0})}});
    // The line brings its own itemnum and total. Both must arrive unchanged, as this mode copies
    // staged rows instead of building new ones.
    appendRow(data(), "import_items",
              {{"ordernum", Value(int64_t{4002})},
               {"itemnum", Value(int64_t{88})},
               {"item", Value("MUG")},
               {"quanto", Value(int64_t{2})},
               {"it_total", Value(money("18.00"))}});
    start();
    // A number already taken does not count as a failure: the result is 0, but the row loses its
    // import mark and gets the reason in holdreason. A missing number, in the test above, gives
    // -1.
    ASSERT_EQ(importRow(4001), 0) << run().refusal;
    EXPECT_FALSE(flagAt(*run().row, "import"));
    EXPECT_EQ(textAt(*run().row, "holdreason"), "Order already exists.");

    ASSERT_EQ(importRow(4002), 0) << run().refusal;
    const auto made = order(4002);
    ASSERT_TRUE(made);
    EXPECT_EQ(textAt(*made, "termsdesc"), "NET 30");
    EXPECT_EQ(textAt(*made, "refno"), "REF4002");
    // Not everything is copied: the batch number still comes from the run.
    EXPECT_EQ(wholeAt(*made, "impbatch"), 7);
    const auto lines = linesOf(4002);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(wholeAt(lines[0], "itemnum"), 88);
    EXPECT_EQ(numberAt(lines[0], "it_total"), money("18.00"));
    // Copied lines reserve stock just as built ones do.
    EXPECT_EQ(reserved("MUG"), 2);
}

TEST_P(ImportedOrdersTest, UnknownAndInactiveItemsPendTheOrderButKeepTheirLine) {
    stage(1, {{"NOPE", 1, "10.00"}, {"OLD", 1, "10.00"}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto made = order(run().savedOrder);
    EXPECT_TRUE(flagAt(*made, "pending"));
    EXPECT_EQ(textAt(*made, "holdcode"), "PENDING");
    // Both lines put the order on hold, and the reason that stays is the inactive one, from the
    // second line. The code "PENDING" also differs from the one used for an order that was staged
    // as pending.
    EXPECT_EQ(textAt(*made, "holdreason"), "item marked inactive in skus table.");
    EXPECT_EQ(linesOf(run().savedOrder).size(), 2u);
    EXPECT_EQ(run().counts.pendingOrders, 1);
}

TEST_P(ImportedOrdersTest, ASizeColourLineReservesItsOwnRecordAndCountsDemandOnItsRoot) {
    // MUGRED gets ten of its own in stock, and sc_rootsku then ties it to MUG. That lets the test
    // tell the record that is reserved from the one that counts demand.
    item("MUGRED", 10);
    replaceStock("MUGRED", {{"sc_rootsku", Value("MUG")}});
    stage(1, {{"MUGRED", 3, "10.00"}, {"CAP", 1, "10.00"}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    EXPECT_EQ(reserved("MUGRED"), 3);
    EXPECT_EQ(reserved("MUG"), 0);
    EXPECT_EQ(reserved("CAP"), 1);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 3);
    EXPECT_EQ(numberAt(counters("MUG"), "s_demand"), money("30.00"));
    // The short CAP line counts in both columns: demand includes what could not be supplied at
    // once.
    EXPECT_EQ(wholeAt(counters("CAP"), "q_demand"), 1);
    EXPECT_EQ(wholeAt(counters("CAP"), "q_backordr"), 1);
}

TEST_P(ImportedOrdersTest, AnItemOfTwoMapRowsReservesNothingAndCountsDemandOnItself) {
    // Two identical rows map TWIN to MUG, so the item no longer leads to one single stock record.
    for (int copy = 0; copy < 2; ++copy) {
        appendRow(data(), "skus",
                  {{"item", Value("TWIN")}, {"sku", Value("MUG")}, {"active", Value(true)}});
    }
    appendRow(data(), "catgskus", {{"catnum", Value(int64_t{3})}, {"item", Value("TWIN")}});
    stage(1, {{"TWIN", 2, "10.00"}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 1u);
    // The cost is still found, the same 4.00 that a MUG line gets, although nothing is reserved on
    // MUG.
    EXPECT_EQ(numberAt(lines[0], "it_uncost"), money("4.00"));
    EXPECT_EQ(reserved("MUG"), 0);
    EXPECT_EQ(wholeAt(counters("TWIN"), "q_demand"), 2);
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 0);
}

TEST_P(ImportedOrdersTest, CardAndSecurityCodeReachTheOrderThroughTheVault) {
    stage(1, {{"MUG", 1, "10.00"}},
          {{"card_num", Value("4111111111111111")}, {"exp_date", Value("12/27")}});
    start();
    platform::Table* staged = core::dataSetTable(run().session, "import_orders", "ordernum");
    ASSERT_TRUE(staged->seek(Value(int64_t{1}), platform::SeekMode::Exact));
    // The security code is staged already encrypted, so it is written through the vault after
    // stage. replace works on the current row, which is why the seek before it is asserted.
    staged->replace("cvv2_enc", Value(vault().encrypt("321")));
    // Customer 501 is the ship-to and differs from the buyer; it decides the tax state and the
    // price flag checked at the end.
    run().shipToCustomer = 501;
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto made = order(run().savedOrder);
    // The plain field keeps only the last four digits, and the full number can be read back only
    // from cardnum_enc. Card and security code are each decrypted under a context of their own, so
    // the two constants cannot be exchanged.
    EXPECT_EQ(textAt(*made, "cardnum"), "************1111");
    EXPECT_EQ(decrypt(*made, "cardnum_enc", payments::kPaymentCardContext), "4111111111111111");
    EXPECT_EQ(decrypt(*made, "cvv2_enc", payments::kPaymentCvvContext), "321");
    EXPECT_EQ(textAt(*made, "cardtype"), "V");
    EXPECT_EQ(textAt(*made, "exp"), "12/27");
    // Shipped elsewhere: the ship-to's state, no prices on the slip.
    EXPECT_EQ(textAt(*made, "taxstate"), "MA");
    EXPECT_FALSE(flagAt(*made, "prtdollars"));
}

TEST_P(ImportedOrdersTest, RecalcTotalsAndTheOrderRecordProcedures) {
    // Two mugs at 10.00 less 1.00 give the subtotal of 19.00; 2.00 tax and 3.00 shipping bring the
    // total to 24.00.
    stage(1, {{"MUG", 2, "10.00"}},
          {{"odr_disc", Value(money("1.00"))},
           {"taxtotal", Value(money("2.00"))},
           {"shiptotal", Value(money("3.00"))}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    core::Session& s = run().session;
    // An order number that does not exist is reported as -1.
    EXPECT_EQ(recalctotals(s, 999999), -1);
    ASSERT_EQ(recalctotals(s, run().savedOrder), 0);
    auto made = order(run().savedOrder);
    EXPECT_EQ(numberAt(*made, "subtotal"), money("19.00"));
    EXPECT_EQ(numberAt(*made, "odr_total"), money("24.00"));

    // The procedures below work on the record they are handed, so a copy is used and the results
    // are read from that copy.
    platform::Record record = *made;
    record.set("shiptocust", Value(int64_t{501}));
    EXPECT_EQ(calcsubtotal(s, record), 0);
    EXPECT_EQ(numberAt(record, "subtotal"), money("19.00"));
    platform::Record customer(*m_registry.find("cust"));
    customer.set("state", Value("NY"));
    // The customer is in NY, but the order ships to customer 501 in MA, and the ship-to's state
    // wins along with its rate.
    EXPECT_EQ(gettaxrate(s, record, customer), 0);
    EXPECT_EQ(textAt(record, "taxstate"), "MA");
    EXPECT_EQ(numberAt(record, "taxrate"), money("6.25"));
    // 19.00 at 6.25 percent is 1.1875, rounded to 1.19. The test sets it by hand because
    // gettaxrate is checked for the state and rate only. With 3.00 shipping the total is 23.19.
    record.set("tax", Value(money("1.19")));
    EXPECT_EQ(calcodrtotal(record), 0);
    EXPECT_EQ(numberAt(record, "odr_total"), money("23.19"));
}

TEST_P(ImportedOrdersTest, ADropShipPartKeepsItsOriginalNumber) {
    // The original number 77 takes the place of the staged reference in oth_odrnum, which would
    // otherwise be REF1, and is also added to the end of the status note.
    stage(1, {{"MUG", 1, "10.00"}}, {{"ds_orderno", Value(int64_t{77})}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto made = order(run().savedOrder);
    EXPECT_TRUE(flagAt(*made, "dropship"));
    EXPECT_EQ(textAt(*made, "oth_odrnum"), "77");
    EXPECT_EQ(textAt(*made, "odrstatus"), std::string(kDropShipNoteText) + "77");
}

TEST_P(ImportedOrdersTest, ClientCodeRulesForTheOtherNumberAndTheLabels) {
    stage(1, {{"MUG", 1, "10.00"}}, {{"user1", Value("U-1")}});
    stage(2, {{"MUG", 1, "10.00"}}, {{"refno", Value("")}});
    // The second argument is the client code, which selects the special rules. This client puts a
    // W before the staged reference and carries user1 over.
    start("WEB", kImportCodeInOrderNumberClient);
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    EXPECT_EQ(textAt(*order(run().savedOrder), "oth_odrnum"), "WREF1");
    EXPECT_EQ(textAt(*order(run().savedOrder), "user1"), "U-1");
    // A second run over the same data with another client code. The staged reference is empty
    // here, so the staged order number 2 is used in its place, and the slip shows no prices.
    start("WEB", 72);
    ASSERT_EQ(importRow(2), 0) << run().refusal;
    EXPECT_EQ(textAt(*order(run().savedOrder), "oth_odrnum"), "2");
    EXPECT_EQ(textAt(*order(run().savedOrder), "user1"), "");
    EXPECT_FALSE(flagAt(*order(run().savedOrder), "prtdollars"));
}

TEST_P(ImportedOrdersTest, ClientFieldsOfTheDeliveryAndWizardClients) {
    stage(1, {{"MUG", 1, "10.00"}},
          {{"odr_status", Value("D")},
           {"delvy_date", Value(Date(2024, 3, 9))},
           {"delvy_time", Value("AM")},
           {"wiz_name", Value("Ground")},
           {"invno", Value("INV-1")}});
    stage(2, {{"MUG", 1, "10.00"}},
          {{"odr_status", Value("D")}, {"wiz_name", Value("Ground")}, {"invno", Value("4402")}});
    stage(3, {{"MUG", 1, "10.00"}}, {{"invno", Value("INV-3")}});
    // Client 85 takes the staged status "D" together with the delivery date and time.
    start("WEB", 85);
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    auto made = order(run().savedOrder);
    EXPECT_EQ(textAt(*made, "odr_status"), "D");
    EXPECT_EQ(made->get("delvy_date").date(), Date(2024, 3, 9));
    EXPECT_EQ(textAt(*made, "delvy_time"), "AM");
    EXPECT_EQ(wholeAt(*made, "ps_invnum"), 0);
    // Client 54 ignores the staged "D" and keeps the usual "A", but takes the shipping method name
    // and an invoice text that reads as a number.
    start("WEB", 54);
    ASSERT_EQ(importRow(2), 0) << run().refusal;
    made = order(run().savedOrder);
    EXPECT_EQ(textAt(*made, "odr_status"), "A");
    EXPECT_EQ(textAt(*made, "ps_shpmeth"), "Ground");
    EXPECT_EQ(wholeAt(*made, "ps_invnum"), 4402);
    // An invoice text that is no number is left out, not a reason to lose the order.
    ASSERT_EQ(importRow(3), 0) << run().refusal;
    EXPECT_EQ(wholeAt(*order(run().savedOrder), "ps_invnum"), 0);
}

TEST_P(ImportedOrdersTest, ProxyLinesTakeTheSourceKeysDiscount) {
    // The advert's 10 percent competes with the 50 percent staged on the line. For PROXY the
    // advert wins: 20.00 less 10 percent is 18.00, where the staged discount would have left
    // 10.00.
    appendRow(data(), "adverts", {{"advert", Value("WEB")}, {"discpct", Value(money("10"))}});
    stage(1, {{"MUG", 2, "10.00", {{"line_dsc", Value(money("50"))}}}});
    start("PROXY");
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(numberAt(lines[0], "discount"), money("10"));
    EXPECT_EQ(numberAt(lines[0], "it_total"), money("18.00"));
}

TEST_P(ImportedOrdersTest, StoreOrdersCopyTheirLinesAndKeepNoWrapChargeOrTaxState) {
    stage(1, {});
    // The staged total of 15.00 deliberately does not fit the other fields: 2 x 9.00 plus 3.00
    // would be 21.00. Finding 15.00 on the stored line proves that it was copied and not worked
    // out again.
    appendRow(data(), "import_items",
              {{"ordernum", Value(int64_t{1})},
               {"itemnum", Value(int64_t{5})},
               {"item", Value("MUG")},
               {"quanto", Value(int64_t{2})},
               {"it_unlist", Value(money("9.00"))},
               {"giftwrap", Value("A")},
               {"gwcharge", Value(true)},
               {"gftwrapchg", Value(money("3.00"))},
               {"it_total", Value(money("15.00"))}});
    start("STORE");
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto made = order(run().savedOrder);
    // The wrap charge is dropped from the order only; the copied line still has its wrap letter.
    EXPECT_EQ(numberAt(*made, "gftwrapchg"), money("0.00"));
    EXPECT_EQ(textAt(*made, "taxstate"), "");
    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(wholeAt(lines[0], "itemnum"), 5);  // a number of its own
    EXPECT_EQ(numberAt(lines[0], "it_total"), money("15.00"));
    EXPECT_EQ(textAt(lines[0], "giftwrap"), "A");
    EXPECT_EQ(reserved("MUG"), 2);
    // Demand is valued at the copied total as well.
    EXPECT_EQ(numberAt(counters("MUG"), "s_demand"), money("15.00"));
}

TEST_P(ImportedOrdersTest, YahooOrdersTakeTheStagedLineTotalAndComments) {
    // Two at 10.00 would make 20.00, so 18.50 on the stored line can come only from ext_cost.
    stage(1, {{"MUG", 2, "10.00", {{"ext_cost", Value(money("18.50"))}}}},
          {{"comments", Value("Leave at door")}, {"ip_addr", Value("10.0.0.9")}});
    start("YAHOO");
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto made = order(run().savedOrder);
    EXPECT_EQ(textAt(*made, "odr_comm"), "Leave at door");
    EXPECT_EQ(textAt(*made, "ip_addr"), "10.0.0.9");
    EXPECT_EQ(numberAt(linesOf(run().savedOrder)[0], "it_total"), money("18.50"));
}

TEST_P(ImportedOrdersTest, ItemMappingClientAddsTheSetsComponentsAsLinesWithoutStock) {
    // Caps are short, so without this switch the set would move to a back order and the lines
    // would not be found on the saved order.
    setInstallationRow("switches", {{"noboimport", Value(true)}});
    stage(1, {{"SET", 1, "30.00"}});
    core::Session& s = start("WEB", 64);
    std::vector<std::string> shippedFor;
    // Set after start, which returns the session that holds the client programs. The hook notes
    // its mode and the item the items table stands on, showing that it is called once, for the set
    // and not for the added component lines.
    s.part<ImportClientPrograms>().shippingFromItemMapping = [&](core::Session& session,
                                                                 std::string_view mode) {
        shippedFor.push_back(
            std::string(mode) + " " +
            platform::alltrim(platform::textOf(session.area("items")->get("item"))));
    };
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto lines = linesOf(run().savedOrder);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(textAt(lines[1], "item"), "MUG");
    EXPECT_EQ(wholeAt(lines[1], "quanto"), 1);
    EXPECT_EQ(numberAt(lines[1], "it_unlist"), money("9.00"));
    EXPECT_EQ(textAt(lines[2], "item"), "CAP");
    EXPECT_EQ(wholeAt(lines[2], "quanto"), 2);
    // Only the set reserved its components; the component lines move no count.
    EXPECT_EQ(reserved("MUG"), 1);
    EXPECT_EQ(reserved("CAP"), 2);
    // No demand is counted for a component line, and the item count below stays at 1 for the set
    // although three lines are stored.
    EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 0);
    EXPECT_EQ(run().counts.newItems, 1);
    EXPECT_EQ(shippedFor, std::vector<std::string>{"ORDER SET"});
}

TEST_P(ImportedOrdersTest, TheAuditLineWaitsForTheCommit) {
    stage(1, {{"MUG", 1, "10.00"}});
    start();
    // With holdLog set, the audit line is queued in pendingAfterCommit. dropLog then empties the
    // queue, so an order that is not committed need not leave an audit line.
    run().holdLog = true;
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    EXPECT_EQ(run().pendingAfterCommit.size(), 1u);
    run().dropLog();
    EXPECT_TRUE(run().pendingAfterCommit.empty());
}

// For staged, 0 means that the order names no shipping method; for zoned, it means that the zone
// lookup found none.
struct ShipZoneCase {
    const char* name;
    const char* mop;
    int64_t staged;
    int64_t zoned;
    int64_t expected;
};

// The order of choice is the zone's method, then the staged one, then the configured default of 4.
// The last case has a zone method of 11 on offer but keeps its 2, because its payment method rules
// out the lookup.
const ShipZoneCase kShipZoneCases[] = {
    {"ZoneMethodTaken", "C", 2, 11, 11},
    {"NoZoneKeepsTheStagedMethod", "C", 2, 0, 2},
    {"NoMethodTakesTheDefault", "C", 0, 0, 4},
    {"CardOrdersAreNotZoned", "R", 2, 11, 2},
};

TEST_P(ImportedOrdersTest, ShipZoneClientsTakeTheZonesMethodThenTheDefault) {
    setInstallationRow("cfg", {{"dftshipvia", Value(int64_t{4})}});
    int64_t staged = 0;
    for (const ShipZoneCase& c : kShipZoneCases) {
        SCOPED_TRACE(c.name);
        ++staged;
        // The two postal codes differ so that the test can tell which one is used: the lookup is
        // expected to get the first five characters of zip_alt, not zipcode.
        stage(staged, {{"MUG", 1, "10.00"}},
              {{"mop", Value(c.mop)},
               {"shipvia", Value(c.staged)},
               {"zipcode", Value("99999")},
               {"zip_alt", Value("12345-6789")}});
        core::Session& s = start("WEB", 85);
        std::vector<std::string> asked;
        // Installed again in each pass, because it refers to the loop's own asked and c, which do
        // not outlive the pass.
        s.part<ImportClientPrograms>().setShipZone = [&](core::Session&, const std::string& zip) {
            asked.push_back(zip);
            return c.zoned;
        };
        ASSERT_EQ(importRow(staged), 0) << run().refusal;
        EXPECT_EQ(wholeAt(*order(run().savedOrder), "shipvia"), c.expected);
        // For "R" the list must be empty: the lookup is not called at all, which is more than its
        // answer being ignored.
        EXPECT_EQ(asked, std::string(c.mop) == "R" ? std::vector<std::string>{}
                                                   : std::vector<std::string>{"12345"});
    }
}

// Names one counter by table and field, with the refusal expected when it yields no number.
struct NumberCase {
    const char* table;
    const char* field;
    const char* refusal;
};

const NumberCase kNumberCases[] = {
    {"orders", "ordernum", "ERROR: Unable to get a unique ordernum"},
    {"items", "itemnum", "ERROR: Unable to get a unique itemnum"},
    {"giftcert", "gc_gcnum", "Unable to get a unique gift certificate number"},
    {"payments", "paynum", "Unable to get a unique paynum for payments"},
};

TEST_P(ImportedOrdersTest, ANumberThatCannotBeDrawnRefusesTheWholeRow) {
    // The row is made to need all four counters: an order number, line numbers, a certificate
    // number for item 77777 and a payment number for the card.
    stage(1, {{"MUG", 1, "10.00"}, {"77777", 1, "5.00"}, {"CAP", 1, "10.00"}},
          {{"credit_crd", Value("Visa")}, {"card_num", Value("4111111111111111")}});
    platform::Database& numbers = store().recnos("maindata");
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.table);
        // Clears the counters left by the pass before, so that exactly one is missing in each
        // pass.
        numbers.connection().exec("DELETE FROM " + numbers.qualified("recnos__all"));
        for (const NumberCase& other : kNumberCases) {
            // Compares addresses, as both loops run over the same array; this leaves out the
            // counter under test and creates the other three.
            if (&other != &c) {
                appendRow(numbers, "recnos",
                          {{"tablename", Value(other.table)},
                           {"fieldname", Value(other.field)},
                           {"lastnum", Value(int64_t{100})}});
            }
        }
        start();
        // Set after start, since it changes the session of the run that start has just made.
        run().session.login.debugmode = true;
        // Debug mode asks before a counter row is made: No leaves the counter without a number.
        ui().expectYesNo(std::string("Record not found in RECNOS table for ") + c.table + " / " +
                             c.field + ".  Create one?",
                         false);
        EXPECT_EQ(importRow(1), -1);
        EXPECT_EQ(run().refusal, c.refusal);
        // Counters run out at different stages of the import, the payment's possibly after rows
        // were written, so all four tables must be empty whichever one fails.
        EXPECT_TRUE(rows("orders").empty());
        EXPECT_TRUE(rows("items").empty());
        EXPECT_TRUE(rows("payments").empty());
        EXPECT_TRUE(rows("giftcert").empty());
        EXPECT_EQ(reserved("MUG"), 0);
        EXPECT_EQ(wholeAt(counters("MUG"), "q_demand"), 0);
        // Nothing left over means that the question really was asked, so the refusal came from the
        // missing counter under test.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

// Runs the ImportedOrdersTest cases for the engines; LineTotalTest has its own instantiation
// above, as its parameter is a case and not an engine.
QUORVANE_INSTANTIATE_ENGINES(ImportedOrdersTest);

}  // namespace
}  // namespace quorvane::import::testing
