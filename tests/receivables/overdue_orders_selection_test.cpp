/*
 * Checks which orders the two receivables selections list, in what sequence, and what the listed
 * rows hold. The tests open a session with begin() over the fixture's orders, run a build
 * function, read the work table it fills in a session area, and close with finish(). One fixture
 * class covers the overdue orders; the other changes the client code and covers the Tallipay
 * orders, which treat terms and dates differently. The expected numbers are worked out from the
 * fixture's orders and today(), so a change there means reworking them here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "receivables/overdue_orders_report.h"
#include "receivables_report_fixture.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

class OverdueOrdersSelectionTest : public testing::ReceivablesReportTest {
protected:
    // Call this after buildOverdueOrders, which fills the area; the pointer is dereferenced
    // without a check.
    platform::Table& rows(core::Session& s) { return *s.area(kOverdueOrders); }
};

// The expected list gives both the set and the sequence, and its size is also the count the build
// must return.
struct SelectionCase {
    const char* name;
    OverdueOrdersChoices choices;
    std::vector<int64_t> ordernums;
};

TEST_P(OverdueOrdersSelectionTest, EachChoiceSelectsItsOrdersInItsOrder) {
    // A begin date, however early, drops 1005: its blank ship date does not reach a lower bound.
    const Date since1980(1980, 1, 1);
    // Choices a case leaves out keep their defaults. By terms the sequence follows the real due
    // dates, not their text: 1005 without one, 1014 due 01/26/2023, 1004 12/03/2023, 1008
    // 02/11/2024, 1006 02/12, 1009 02/13, 1001 03/05, 1002 03/06. On the order-date basis 1005
    // passes the begin date, being ordered on 02/20/2024, while 1014 and 1004 fall out as orders
    // of 2023.
    const std::vector<SelectionCase> cases = {
        // The screen's opening: no begin date, so the order not yet shipped is there, first:
        // the dates sort as month/day/year text, so 2023's orders fall among 2024's.
        {"opening", {.end = today()}, {1005, 1014, 1006, 1001, 1002, 1008, 1009, 1004}},
        {"all from 1980",
         {.begin = since1980, .end = today()},
         {1014, 1006, 1001, 1002, 1008, 1009, 1004}},
        {"shipped only",
         {.end = today(), .shippedOnly = true},
         {1014, 1006, 1001, 1002, 1008, 1009, 1004}},
        // Due today stays, due tomorrow goes; no due date at all (not shipped) stays.
        {"overdue only",
         {.end = today(), .overdueOnly = true},
         {1005, 1014, 1006, 1001, 1008, 1009, 1004}},
        {"order by terms",
         {.end = today(), .orderByDate = false},
         {1005, 1014, 1004, 1008, 1006, 1009, 1001, 1002}},
        {"order date basis",
         {.begin = Date(2024, 1, 1), .end = today(), .shipDateBasis = false},
         {1001, 1002, 1006, 1008, 1009, 1005}},
        {"both bounds included",
         {.begin = Date(2024, 2, 4), .end = Date(2024, 2, 11)},
         {1001, 1002, 1008}},
        {"source key prefix", {.end = today(), .advert = "F1"}, {1005, 1001, 1002}},
        {"sales id prefix", {.end = today(), .salesId = "ABD"}, {1002}},
        {"sales id of two letters", {.end = today(), .salesId = "AB"}, {1005, 1001, 1002}},
        {"a key typed with a wildcard matches it literally", {.end = today(), .advert = "F%"}, {}},
        {"nothing in the range", {.begin = Date(2025, 1, 1), .end = Date(2025, 12, 31)}, {}},
    };
    // One session serves all the cases, so each build must also replace the rows left by the case
    // before it.
    core::Session& s = begin();
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildOverdueOrders(s, c.choices, today()),
                  static_cast<int64_t>(c.ordernums.size()));
        // The whole table is read in its own order, so a wrong sort fails as well as a wrong set.
        EXPECT_EQ(integers(rows(s), "ordernum"), c.ordernums);
    }
    finish();
}

struct RowCase {
    int64_t ordernum;
    const char* termsdesc;
    int64_t days;
    const char* collected;
    // The basis date plus the days: for 1001, 02/04/2024 plus 30 is 03/05/2024, because February
    // has 29 days that year.
    Date datedue;
    // The basis date itself: the ship date in the first build below, the order date in the second.
    Date dateVar;
};

TEST_P(OverdueOrdersSelectionTest, EachRowCarriesItsTermsDaysCollectedAndDueDate) {
    core::Session& s = begin();
    // For 1006 the trimmed "Net" begins both "Net 10" and "Net 30". "Net 10" sorts first although
    // the fixture appends it last, hence 10 days and 02/12/2024.
    const std::vector<RowCase> shipBasis = {
        {1001, "Net 30", 30, "40.00", Date(2024, 3, 5), Date(2024, 2, 4)},
        // Without terms: "No Terms", 0 days, due on the basis date.
        {1005, "No Terms", 0, "0.00", Date(), Date()},
        // Terms found by prefix, the blanks around them removed: the first in description order.
        {1006, " Net", 10, "0.00", Date(2024, 2, 12), Date(2024, 2, 2)},
        {1008, "COD", 0, "0.00", Date(2024, 2, 11), Date(2024, 2, 11)},
        // No payment row: 0 days, nothing collected, due on the ship date.
        {1004, "Net 30", 0, "0.00", Date(2023, 12, 3), Date(2023, 12, 3)},
    };
    // Stops here when nothing was selected, as the row lookups below would then all fail.
    ASSERT_GT(buildOverdueOrders(s, {.end = today()}, today()), 0);
    for (const RowCase& c : shipBasis) {
        SCOPED_TRACE(c.ordernum);
        const platform::Record row = rowWith(rows(s), "ordernum", c.ordernum);
        EXPECT_EQ(platform::textOf(row.get("termsdesc")), c.termsdesc);
        EXPECT_EQ(platform::integerOf(row.get("days")), c.days);
        EXPECT_EQ(platform::decimalOf(row.get("collected")), Decimal::parseOrThrow(c.collected));
        EXPECT_EQ(row.get("datedue"), Value(c.datedue));
        EXPECT_EQ(row.get("date_var"), Value(c.dateVar));
        // 1004 and 1006 belong to customer 2, the other orders in the list to customer 1.
        EXPECT_EQ(platform::textOf(row.get("lastname")),
                  c.ordernum == 1004 || c.ordernum == 1006 ? "Jones" : "Smith");
    }
    // On the order-date basis the due date follows the order date; without a payment it is
    // still the ship date.
    ASSERT_GT(buildOverdueOrders(s, {.end = today(), .shipDateBasis = false}, today()), 0);
    // Ordered on 01/20/2024, plus 30 days.
    EXPECT_EQ(rowWith(rows(s), "ordernum", 1001).get("datedue"), Value(Date(2024, 2, 19)));
    EXPECT_EQ(rowWith(rows(s), "ordernum", 1004).get("datedue"), Value(Date(2023, 12, 3)));
    EXPECT_EQ(rowWith(rows(s), "ordernum", 1004).get("date_var"), Value(Date(2023, 12, 1)));
    finish();
}

TEST_P(OverdueOrdersSelectionTest, TheExportRowsCarryTheDueDateAndBalanceOfTheirBasis) {
    core::Session& s = begin();
    // The narrow range leaves just 1001 and 1002, so the export can be compared as a whole.
    ASSERT_EQ(buildOverdueOrders(s, {.begin = Date(2024, 2, 4), .end = Date(2024, 2, 5)}, today()),
              2);
    platform::Table& ship = overdueOrdersExportRows(s, true);
    EXPECT_NE(ship.schema().field("fxshipdate"), nullptr);
    EXPECT_EQ(integers(ship, "ordernum"), (std::vector<int64_t>{1001, 1002}));
    const platform::Record first = rowWith(ship, "ordernum", 1001);
    EXPECT_EQ(first.get("due_date"), Value(Date(2024, 3, 5)));
    // The total of 100.00 less the 40.00 collected.
    EXPECT_EQ(platform::decimalOf(first.get("balance")), Decimal::parseOrThrow("60.00"));
    // The same build exported on the other basis: the due date now counts from the order date,
    // though the build used the ship date. The checks on the first table are done by now, so none
    // depends on it outliving this call.
    platform::Table& ordered = overdueOrdersExportRows(s, false);
    EXPECT_EQ(ordered.schema().field("fxshipdate"), nullptr);
    EXPECT_EQ(rowWith(ordered, "ordernum", 1001).get("due_date"), Value(Date(2024, 2, 19)));
    finish();
}

// --- the Tallipay orders ---------------------------------------------------------------------

class TallipaySelectionTest : public testing::ReceivablesReportTest {
protected:
    // Takes effect twice: when the installation is created and when begin() sets the session's
    // version code.
    int clientCode() const override { return kTallipayClient; }
    platform::Table& rows(core::Session& s) { return *s.area(kTallipayOrders); }
};

struct TallipayCase {
    const char* name;
    TallipayChoices choices;
    std::vector<int64_t> ordernums;
};

TEST_P(TallipaySelectionTest, StandardOrdersNeitherSettledNorCollectedInFull) {
    // The range applies to the order date, so 1005 and 1016 are listed without having shipped. The
    // sort is again by month/day/year text: 1014 of 01/15/2023 precedes 1001 of 01/20/2024, and
    // 1004 of 12/01/2023 comes last. 1004 has no payment row but still owes its 30.00.
    const std::vector<TallipayCase> cases = {
        // Partly collected and over-collected orders are listed, fully collected ones and the
        // order of total 0 without a payment are not; the settled payment drops its order,
        // the order's own completed and settled flags do not.
        {"this year",
         {.begin = Date(2024, 1, 1), .end = today()},
         {1001, 1002, 1012, 1013, 1005, 1016}},
        {"years interleave",
         {.begin = Date(2023, 1, 1), .end = today()},
         {1014, 1001, 1002, 1012, 1013, 1005, 1016, 1004}},
        {"both bounds included",
         {.begin = Date(2024, 1, 20), .end = Date(2024, 1, 25)},
         {1001, 1002}},
        {"source key prefix",
         {.begin = Date(2023, 1, 1), .end = today(), .advert = "F1"},
         {1001, 1002, 1005}},
        {"sales id", {.begin = Date(2023, 1, 1), .end = today(), .salesId = "ABD"}, {1002}},
    };
    core::Session& s = begin();
    for (const TallipayCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildTallipayOrders(s, c.choices), static_cast<int64_t>(c.ordernums.size()));
        EXPECT_EQ(integers(rows(s), "ordernum"), c.ordernums);
    }
    finish();
}

TEST_P(TallipaySelectionTest, DaysComeFromTheTermsOfTheOrderAndTheDueDateFromTheOrderDate) {
    core::Session& s = begin();
    ASSERT_EQ(buildTallipayOrders(s, {.begin = Date(2024, 1, 1), .end = today()}), 6);
    struct Case {
        int64_t ordernum;
        int64_t days;
        const char* collected;
    };
    // "Net" names no terms row exactly: 0 days, as for an order without terms.
    for (const Case& c : std::vector<Case>{
             {1001, 30, "40.00"}, {1005, 0, "0.00"}, {1013, 0, "0.00"}, {1016, 0, "55.00"}}) {
        SCOPED_TRACE(c.ordernum);
        const platform::Record row = rowWith(rows(s), "ordernum", c.ordernum);
        EXPECT_EQ(platform::integerOf(row.get("days")), c.days);
        EXPECT_EQ(platform::decimalOf(row.get("collected")), Decimal::parseOrThrow(c.collected));
    }
    platform::Table& exported = tallipayOrdersExportRows(s);
    const platform::Record first = rowWith(exported, "ordernum", 1001);
    EXPECT_EQ(first.get("due_date"), Value(Date(2024, 2, 19)));
    EXPECT_EQ(platform::decimalOf(first.get("balance")), Decimal::parseOrThrow("60.00"));
    // Over-collection gives a negative balance: 40.00 less 55.00.
    EXPECT_EQ(platform::decimalOf(rowWith(exported, "ordernum", 1016).get("balance")),
              Decimal::parseOrThrow("-15.00"));
    finish();
}

TEST_P(TallipaySelectionTest, TheSecondPaymentTestReadsTheFirstLineOfTheOrder) {
    // Lines count in the order they are appended, so the sequence of the calls below is part of
    // the test.
    const auto line = [&](int64_t ordernum, const char* item) {
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)}, {"item", Value(std::string(item))}});
    };
    // 1001 has the item first and in lower case, so the comparison must ignore case. 1002 has it
    // second, which a search through all the lines would wrongly accept.
    line(1001, "2ndpay");
    line(1001, "WIDGET");
    line(1002, "WIDGET");
    line(1002, "2NDPAY");
    core::Session& s = begin();
    EXPECT_TRUE(tallipay_order(s, 1001));
    EXPECT_FALSE(tallipay_order(s, 1002));
    // An order without any lines gives false.
    EXPECT_FALSE(tallipay_order(s, 1003));
    finish();
}

// The TEST_P bodies run only for suites instantiated here, so a new fixture class needs its own
// line.
QUORVANE_INSTANTIATE_ENGINES(OverdueOrdersSelectionTest);
QUORVANE_INSTANTIATE_ENGINES(TallipaySelectionTest);

}  // namespace
}  // namespace quorvane::receivables
