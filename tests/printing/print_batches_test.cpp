/*
 * Checks how a new print batch is chosen, listed, locked and marked, and how the history of past
 * batches is shown. Most cases store customers and orders, set the choices of the session, run
 * `selectNewBatchOrders` and compare the rows of `srchtemp`. The selection also locks customers,
 * so cases that select again or from a second session depend on who holds which lock at that
 * moment. The history cases drive `BatchPrintBatches`, with the screens that follow it replaced by
 * callbacks. The line format is tested apart, on a bare record without a session.
 */
#include "printing/print_batches.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "printing/print_batches_fixture.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/group_selection.h"
#include "printing/print_marks.h"
#include "printing/tables.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Record;
using platform::Value;
using testing::Fields;
using testing::Order;
using testing::PrintBatchesTest;
using Strings = std::vector<std::string>;

// The fixture's clock stands at 03/05/2024.
using testing::kToday;

/// A psinfo row as the history shows it.
struct DesclineCase {
    // Also becomes the name of the generated test, once its blanks are replaced.
    const char* name;
    int64_t batch;
    Date prtdate;
    const char* prttime;
    int64_t attempted;
    int64_t printed;
    int64_t first;
    int64_t last;
    const char* expected;
};

class PstempDesclineTest : public ::testing::TestWithParam<DesclineCase> {};

// The width follows from the columns: batch number 6, two blanks, date 10, " - " 3, time 8, then
// 10 and 8 for the two totals, 11 and 12 for the order numbers, two blanks and a status of 10,
// which makes 82.
TEST_P(PstempDesclineTest, LineIsEightyTwoCharactersInItsColumns) {
    const DesclineCase& c = GetParam();
    // The schema is built from the field list alone, so the line can be tested without storing a
    // row.
    const platform::TableSchema schema(platform::TableDef{
        .name = "psinfo_row",
        .database = platform::DatabaseKind::Work,
        .fields = psinfoFields(),
    });
    Record row(schema);
    row.set("psbatchnum", Value(c.batch));
    row.set("prtdate", Value(c.prtdate));
    row.set("prttime", Value(c.prttime));
    row.set("totalatt", Value(c.attempted));
    row.set("totalprted", Value(c.printed));
    row.set("sordernum", Value(c.first));
    row.set("eordernum", Value(c.last));
    const std::string line = pstempDescline(row);
    EXPECT_EQ(line.size(), 82U);
    EXPECT_EQ(line, c.expected);
}

// The status compares the two totals: 199 printed of 250 is INCOMPLETE, while 3 of 3 and even 2 of
// 1 are OK. Both words fill ten characters, so the line length does not depend on the outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, PstempDesclineTest,
    ::testing::Values(
        DesclineCase{"complete", 12, Date(2024, 3, 4), "09:05:33", 3, 3, 1000001, 1000003,
                     "    12  03/04/2024 - 09:05:33         3       3    1000001     1000003  "
                     "       OK "},
        DesclineCase{"incomplete", 123456, Date(2023, 12, 31), "23:59:59", 250, 199, 1234567,
                     101234567,
                     "123456  12/31/2023 - 23:59:59       250     199    1234567   101234567  "
                     "INCOMPLETE"},
        DesclineCase{"more printed than tried", 7, Date(2024, 1, 2), "10:00:00", 1, 2, 5, 6,
                     "     7  01/02/2024 - 10:00:00         1       2          5           6  "
                     "       OK "}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "more
        // printed than tried" becomes "more_printed_than_tried".
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

// Each order gets a customer of its own, numbered 100 plus the order's offset, so that a lock on a
// customer tells about exactly one row.
TEST_P(PrintBatchesTest, CapZeroTakesTwoHundredInGroupOrderAndStoresTheCap) {
    core::Session& s = open();
    std::vector<Order> list;
    for (int64_t i = 0; i < 250; ++i) {
        customer(100 + i);
        // Every fifth order is a rush order, so group order differs from number order.
        Fields more;
        // Offsets 4, 9, 14 and so on up to 249 are rush orders, 50 in all, which leaves 200
        // singles.
        if (i % 5 == 4) {
            more.emplace_back("overnight", Value(true));
        }
        list.push_back({1000000 + i, 100 + i, more});
    }
    orders(list);
    // The return value counts the listed orders, not the chosen ones: all 250 are listed although
    // only 200 are set to Yes.
    EXPECT_EQ(selectNewBatchOrders(s), 250);
    const auto rows = selection();
    ASSERT_EQ(rows.size(), 250U);
    // The 50 rush orders come first, then the singles, each in number order.
    EXPECT_EQ(rows[0].ordernum, 1000004);
    // Row 49 is the last rush order, offset 249; row 50 starts the singles at offset 0. The cap
    // therefore cuts through the singles, after the 150th of them.
    EXPECT_EQ(rows[49].ordernum, 1000249);
    EXPECT_EQ(rows[50].ordernum, 1000000);
    int yes = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].selected, i < 200 ? "Yes" : "No") << i;
        yes += rows[i].selected == "Yes" ? 1 : 0;
    }
    EXPECT_EQ(yes, 200);
    EXPECT_EQ(platform::integerOf(s.area("cfg")->get("psbatchsiz")), 200);
    // The cap is read twice, from the session's open row and from the installation's store,
    // because a value changed only in the session would pass the first check.
    EXPECT_EQ(platform::integerOf(firstRowValue(store().installation(), "cfg", "psbatchsiz")), 200);
    // Chosen rows' customers are held; the rest are free.
    EXPECT_FALSE(lockableElsewhere(100 + (rows[0].ordernum - 1000000)));
    // The cap falls between rows 199 and 200. These are offsets 186 and 187, so customer 286 is
    // held and customer 287 is free.
    EXPECT_FALSE(lockableElsewhere(100 + (rows[199].ordernum - 1000000)));
    EXPECT_TRUE(lockableElsewhere(100 + (rows[200].ordernum - 1000000)));
    EXPECT_TRUE(lockableElsewhere(100 + (rows[249].ordernum - 1000000)));
    EXPECT_EQ(messages(), Strings{});
}

// Each order from 2 on differs from order 1 in a single point, so an extra number in the result
// names the test that let it through. Order 10 fails through its inactive customer, not through a
// field of its own.
TEST_P(PrintBatchesTest, OnlyUnprintedProcessedLiveOrdersQualify) {
    core::Session& s = open();
    customer(1);
    appendRow(data(), "cust", {{"custnum", Value(2)}, {"active", Value(false)}});
    orders({
        {1, 1},
        {2, 1, {{"psprtdate", Value(Date(2024, 3, 1))}}},
        {3, 1, {{"psbatchnum", Value(9)}}},
        {4, 1, {{"packslpid", Value("ABC")}}},
        {5, 1, {{"fxshipdate", Value(Date(2024, 3, 1))}}},
        {6, 1, {{"shiptrack", Value("1Z")}}},
        {7, 1, {{"odr_type", Value("E")}}},
        {8, 1, {{"odr_type", Value("R")}}},
        {9, 1, {{"odr_status", Value("D")}}},
        {10, 2},
        {11, 1, {{"completed", Value(true)}}},
        {12, 1, {{"processed", Value(false)}}},
        {13, 1, {{"shphold", Value(true)}}},
        {14, 1, {{"historical", Value(true)}}},
        {15, 1, {{"pending", Value(true)}}},
        {16, 1, {{"holduntil", Value(kToday.addDays(1))}}},
        {17, 1, {{"packslpdt", Value(platform::DateTime(Date(2024, 3, 1), 1, 2, 3))}}},
    });
    EXPECT_EQ(selectNewBatchOrders(s), 1);
    EXPECT_EQ(numbers(), std::vector<int64_t>{1});
}

// The hold date is compared with the fixture's clock. Order 2, held until three days ago,
// qualifies in both passes; order 1, held until today, needs `act_hld_dt`.
TEST_P(PrintBatchesTest, AHoldDateOfTodayQualifiesOnlyWithTheSwitch) {
    for (const bool todayPasses : {false, true}) {
        SCOPED_TRACE(todayPasses);
        core::Session& s = open();
        setRow("switches", {{"act_hld_dt", Value(todayPasses)}});
        customer(1);
        orders({{1, 1, {{"holduntil", Value(kToday)}}},
                {2, 1, {{"holduntil", Value(kToday.addDays(-3))}}}});
        (void)selectNewBatchOrders(s);
        const std::vector<int64_t> expected =
            todayPasses ? std::vector<int64_t>{1, 2} : std::vector<int64_t>{2};
        EXPECT_EQ(numbers(), expected);
        // The last row is order 2 in both passes. It has no order type B, yet a hold date that has
        // passed puts it in group 3 with the letter B.
        EXPECT_EQ(selection().back().listbox.substr(0, 2), "BU");
        EXPECT_EQ(selection().back().group, 3);
        // Customer 1 is still locked by this pass. The next pass opens another session, which
        // would leave the customer's orders out if the lock stayed.
        core::QX_Unlock_All(s);
    }
}

// Each order is built to fit one group, or several at once to show which wins. The second letter
// tells whether the destination is local (U) or foreign (I).
TEST_P(PrintBatchesTest, TheFirstGroupThatFitsDecidesAndItsLineStartsWithItsLetters) {
    core::Session& s = open();
    customer(1);
    customer(2, "CA");
    customer(3, "");
    customer(4, "ZZ");
    appendRow(data(), "skus", {{"item", Value("A1")}, {"sku", Value("A1")}});
    const Fields gift = {{"item", Value("A1")}, {"gwcharge", Value(true)}};
    const Fields plain = {{"item", Value("A1")}};
    // Drop shipments and foreign orders are left out by default, so both must be switched on for
    // all 15 orders to be listed.
    newBatchChoices(s).incldropshipments = true;
    newBatchChoices(s).pndomesticinternational = kDomesticAndInternational;
    orders({
        // Rush, web, gift and drop ship at once: rush.
        {1,
         1,
         {{"overnight", Value(true)}, {"sales_id", Value("WEB")}, {"dropship", Value(true)}},
         {gift}},
        {2, 1, {{"shipvia", Value(6)}}},
        {3, 1, {{"sales_id", Value("WEB")}, {"odr_type", Value("B")}}},
        {4, 1, {{"odr_type", Value("B")}}},
        {5, 1, {{"giftmsg", Value("Happy day")}}, {plain, plain}},
        {6, 1, {}, {plain, gift}},
        {7, 1, {{"dropship", Value(true)}}, {plain, plain}},
        {8, 1, {}, {plain, plain}},
        {9, 1, {}, {plain}},
        {10, 1},
        {11, 2},
        {12, 3},
        {13, 4},
        {14, 1, {{"shiptocust", Value(2)}}},
        {15, 2, {{"shiptocust", Value(99)}}},
    });
    EXPECT_EQ(selectNewBatchOrders(s), 15);
    const auto rows = selection();
    std::vector<std::pair<int64_t, std::string>> got;
    for (const Row& r : rows) {
        got.emplace_back(r.ordernum, r.listbox.substr(0, 2) + std::to_string(r.group) + ":" +
                                         std::to_string(r.itemcount));
    }
    // Order 2 is rush through ship method 6 alone, and order 3 is web although its type is B. An
    // empty country (12) and an unknown ship-to customer (15) count as local, while a country code
    // without a row (13) counts as foreign. The item count is filled only for orders that get as
    // far as the multi or single test: order 5 has two lines but shows 0, order 8 shows 2. Order 7
    // comes last because drop ships sort as group 7.
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {1, "OU1:0"},  {2, "OU1:0"},  {3, "WU2:0"},  {4, "BU3:0"},  {5, "GU4:0"},
        {6, "GU4:0"},  {8, "MU5:2"},  {9, "SU6:1"},  {10, "SU6:0"}, {11, "SI6:0"},
        {12, "SU6:0"}, {13, "SI6:0"}, {14, "SI6:0"}, {15, "SU6:0"}, {7, "DU7:0"},
    };
    EXPECT_EQ(got, expected);
    // The line keeps 85 characters with the letters in front.
    EXPECT_EQ(rows[0].listbox,
              "OU        1   Lee, Ann                   1  03/01/2024  Yes   $1,235  "
              "(555) 123-4567");
}

// Order 1 is both rush and web. With rush unticked it would still fit the web group, but the first
// group that fits has already decided, so it drops out. Order 3 falls to the domestic choice and
// order 4 to the drop-ship choice.
TEST_P(PrintBatchesTest, AnUntickedGroupRemovesItsOrdersRatherThanMovingThem) {
    core::Session& s = open();
    customer(1);
    customer(2, "CA");
    newBatchChoices(s).inclovernight = false;
    orders({{1, 1, {{"overnight", Value(true)}, {"sales_id", Value("WEB")}}},
            {2, 1},
            {3, 2},
            {4, 1, {{"dropship", Value(true)}}}});
    EXPECT_EQ(selectNewBatchOrders(s), 1);
    // Domestic only by default; drop ships are off.
    EXPECT_EQ(numbers(), std::vector<int64_t>{2});
}

// The destination counts, not the buyer: order 3 belongs to the local customer 1 but ships to
// customer 2 in CA, so it stays and gets the letter I.
TEST_P(PrintBatchesTest, InternationalOnlyKeepsOrdersShippedAbroad) {
    core::Session& s = open();
    customer(1);
    customer(2, "CA");
    newBatchChoices(s).pndomesticinternational = kInternationalOnly;
    orders({{1, 1}, {2, 2}, {3, 1, {{"shiptocust", Value(2)}}}});
    (void)selectNewBatchOrders(s);
    EXPECT_EQ(numbers(), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(letters(), (Strings{"SI", "SI"}));
}

// With the ship-method filter as the only one, order 2 gets no B for its type; both letter
// positions stay blank. Order 3 keeps the default method 1 and is filtered out.
TEST_P(PrintBatchesTest, ShipMethodFilterAloneTakesEveryGroupWithoutLetters) {
    core::Session& s = open();
    customer(1);
    newBatchChoices(s).usefilters = true;
    newBatchChoices(s).inclovernight = false;
    filterTable("temp_select_shipmeths_for_filter", "smnum", {Value(5)});
    orders({{1, 1, {{"shipvia", Value(5)}}},
            {2, 1, {{"shipvia", Value(5)}, {"odr_type", Value("B")}}},
            {3, 1}});
    (void)selectNewBatchOrders(s);
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(letters(), (Strings{"  ", "  "}));
    // The selection closes the filter tables when it is done, so a later selection does not pick
    // up old filter values. The two tables never created here are simply absent.
    for (std::string_view table : {kSkuFilterTable, kStateFilterTable, kShipMethodFilterTable}) {
        EXPECT_EQ(s.area(table), nullptr) << table;
    }
}

// The filter names SKU S1, while order lines carry items, so the match goes through `skus`: CAT-1
// leads to S1 and CAT-2 to S2. Both filters must pass.
TEST_P(PrintBatchesTest, SkuAndStateFiltersReadActiveLinesAndTheShipToState) {
    core::Session& s = open();
    customer(1, "US", "NY");
    customer(2, "US", "CA");
    appendRow(data(), "skus", {{"item", Value("CAT-1")}, {"sku", Value("S1")}});
    appendRow(data(), "skus", {{"item", Value("CAT-2")}, {"sku", Value("S2")}});
    newBatchChoices(s).usefilters = true;
    filterTable("temp_select_skus_for_filter", "sku", {Value("S1")});
    filterTable("temp_select_states_for_filter", "state", {Value("CA")});
    orders({
        // The matching line is cancelled.
        {1, 2, {}, {{{"item", Value("CAT-1")}, {"it_status", Value("X")}}}},
        // Bill-to in NY, ship-to in CA.
        {2, 1, {{"shiptocust", Value(2)}}, {{{"item", Value("CAT-1")}, {"it_status", Value("A")}}}},
        // Bill-to in CA, ship-to in NY.
        {3, 2, {{"shiptocust", Value(1)}}, {{{"item", Value("CAT-1")}}}},
        {4, 2, {}, {{{"item", Value("CAT-2")}}}},
        {5, 2, {}, {{{"item", Value("CAT-1")}}}},
    });
    (void)selectNewBatchOrders(s);
    // Order 2 passes with line status A and order 5 with no status set, whereas status X removes
    // order 1. Order 3 fails on the ship-to state and order 4 on the SKU.
    EXPECT_EQ(numbers(), (std::vector<int64_t>{2, 5}));
    EXPECT_EQ(letters(), (Strings{"H ", "H "}));
}

// Completed, historical and type E orders, which the open-order selection refuses, are taken here
// once `shphold` is set. Order 4 is not held, and order 5 shows that `pending` still keeps an
// order out.
TEST_P(PrintBatchesTest, PackAndHoldTakesHeldOrdersWhateverTheirFlags) {
    core::Session& s = open();
    customer(1);
    newBatchChoices(s).nordertype = kPackAndHold;
    orders({{1, 1, {{"shphold", Value(true)}, {"completed", Value(true)}}},
            {2, 1, {{"shphold", Value(true)}, {"historical", Value(true)}}},
            {3, 1, {{"shphold", Value(true)}, {"odr_type", Value("E")}}},
            {4, 1},
            {5, 1, {{"shphold", Value(true)}, {"pending", Value(true)}}}});
    (void)selectNewBatchOrders(s);
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(selection()[0].listbox.substr(0, 4), "H   ");
    // Held orders are not sorted into the seven groups; they carry group 0 and the letter H.
    EXPECT_EQ(selection()[0].group, 0);
}

// Two sessions compete for customers 1 and 2. The lock is taken on the customer, so one held
// customer removes that customer's orders from the list without any error.
TEST_P(PrintBatchesTest, CustomersLockedElsewhereLeaveTheirOrdersOutSilently) {
    core::Session& s = open();
    customer(1);
    customer(2);
    orders({{1, 1}, {2, 2}});
    testing::SessionRig& other = newDataSetSession();
    core::Session& o = *other.session;
    platform::Table* cust = core::openedTable(o, "cust", o.dataSet.datadir);
    ASSERT_NE(cust, nullptr);
    ASSERT_TRUE(cust->setOrder("custnum"));
    ASSERT_TRUE(cust->seek(Value(1), platform::SeekMode::Exact));
    ASSERT_TRUE(core::Locked(o, *cust, 0));
    EXPECT_EQ(selectNewBatchOrders(s), 1);
    EXPECT_EQ(numbers(), std::vector<int64_t>{2});
    ASSERT_TRUE(cust->seek(Value(2), platform::SeekMode::Exact));
    // The selection now holds customer 2 for its listed order, so the other session must fail
    // here. After `QX_Unlock_All` the same attempt succeeds.
    EXPECT_FALSE(core::Locked(o, *cust, 0));
    core::QX_Unlock_All(s);
    ASSERT_TRUE(cust->seek(Value(2), platform::SeekMode::Exact));
    ASSERT_TRUE(core::Locked(o, *cust, 0));
    // Now every chosen customer is held elsewhere: an empty list, and no message.
    EXPECT_EQ(selectNewBatchOrders(s), 0);
    EXPECT_EQ(numbers(), std::vector<int64_t>{});
    EXPECT_EQ(messages(), Strings{});
}

// The result -1 means that no order qualified, and it comes with a message. A result of 0 means
// that orders qualified but their customers were all locked elsewhere, and that case stays silent.
// Callers must keep the two apart.
TEST_P(PrintBatchesTest, NoQualifyingOrderSaysSoAndLocksNothing) {
    core::Session& s = open();
    customer(1);
    orders({{1, 1, {{"psbatchnum", Value(3)}}}});
    EXPECT_EQ(selectNewBatchOrders(s), -1);
    EXPECT_EQ(messages(), Strings{std::string(kNoOrdersToPrint)});
    EXPECT_TRUE(lockableElsewhere(1));
}

// Order 2 is a rush order, so group order would give 2, 1, 3; the setting makes the number alone
// decide.
TEST_P(PrintBatchesTest, SortByOrderNumberListsInNumberOrder) {
    core::Session& s = open();
    customer(1);
    setRow("datacfg", {{"ps_sortodr", Value(true)}});
    orders({{1, 1}, {2, 1, {{"overnight", Value(true)}}}, {3, 1}});
    (void)selectNewBatchOrders(s);
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2, 3}));
}

// Compares the list row with the stored order field by field, so a field that gets lost or altered
// on the way is reported by name.
TEST_P(PrintBatchesTest, EachRowHoldsTheOrderAndItsFirstCustomerRowAsStored) {
    core::Session& s = open();
    customer(1);
    // A second row of the same customer number: the first one is the customer.
    appendRow(data(), "cust",
              {{"custnum", Value(1)},
               {"lastname", Value("Later")},
               {"city", Value("Elsewhere")},
               {"active", Value(true)}});
    platform::Table& cust = core::storedTable(s, "cust");
    (void)cust.setOrder("");
    // With no index order set, the top row is the first one stored, which is the Lee row and not
    // the later row with the same number.
    cust.goTop();
    cust.replace("city", Value("Springfield"));
    orders({
        {1,
         1,
         {{"user1", Value("first note")},
          {"odr_source", Value(42)},
          {"taxrate", Value(platform::Decimal::parse("8.875").value())},
          {"psgroup", Value("B")},
          {"psbatchseq", Value(7)},
          {"odr_comm", Value("a longer comment\nover two lines")}}},
        {2, 1, {{"user1", Value("second")}, {"psgroup", Value("A")}, {"psbatchseq", Value(9)}}},
        {3, 1, {{"psgroup", Value("A")}, {"psbatchseq", Value(3)}}},
    });
    ASSERT_EQ(selectNewBatchOrders(s), 3);
    platform::Table* srchtemp = s.area(kSrchtemp);
    ASSERT_NE(srchtemp, nullptr);
    platform::Table& stored = core::storedTable(s, "orders");
    // These fields are left out of the comparison because the list sets them itself. The name,
    // address, phone and active fields are left out below because they describe the customer.
    const std::set<std::string> set = {"selected", "listbox",  "sortgrpnum", "itemcount",
                                       "odrtag",   "descline", "delvy_date", "delvy_time"};
    (void)srchtemp->setOrder("ordernum");
    int rows = 0;
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        // The count is checked after the loop, since a walk over an empty list would pass without
        // comparing anything.
        ++rows;
        const int64_t ordernum = srchtemp->get("ordernum").integer();
        ASSERT_TRUE(stored.setOrder("ordernum"));
        ASSERT_TRUE(stored.seek(Value(ordernum), platform::SeekMode::Exact));
        for (const platform::FieldDef& field : stored.schema().fields()) {
            if (srchtemp->record().has(field.name) && set.count(field.name) == 0 &&
                field.name != "lastname" && field.name != "firstname" && field.name != "city" &&
                field.name != "state" && field.name != "phone" && field.name != "active") {
                EXPECT_EQ(srchtemp->get(field.name).display(), stored.get(field.name).display())
                    << ordernum << " " << field.name;
            }
        }
        EXPECT_EQ(platform::rtrim(srchtemp->get("lastname").text()), "Lee");
        EXPECT_EQ(platform::rtrim(srchtemp->get("city").text()), "Springfield");
        EXPECT_EQ(platform::rtrim(srchtemp->get("state").text()), "NY");
    }
    EXPECT_EQ(rows, 3);
    (void)srchtemp->setOrder("ordernum");
    ASSERT_TRUE(srchtemp->seek(Value(1), platform::SeekMode::Exact));
    EXPECT_EQ(platform::rtrim(srchtemp->get("user1").text()), "first note");
    EXPECT_EQ(srchtemp->get("odr_source").integer(), 42);
    EXPECT_EQ(srchtemp->get("taxrate").display(), "8.875");
    EXPECT_EQ(platform::textOf(srchtemp->get("odr_comm")), "a longer comment\nover two lines");
    // The batch-group order reads the group and the sequence the rows were written with.
    ASSERT_TRUE(srchtemp->setOrder("psbatch"));
    std::vector<int64_t> inGroups;
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        inGroups.push_back(srchtemp->get("ordernum").integer());
    }
    // The order sorts by group and then by sequence: A with 3 is order 3, A with 9 is order 2, and
    // B with 7 is order 1.
    EXPECT_EQ(inGroups, (std::vector<int64_t>{3, 2, 1}));
    // The key starts with a number right-aligned in ten characters, here nine blanks and a 0,
    // followed by the group letter. The prefix seek leaves the sequence open.
    ASSERT_TRUE(srchtemp->seek(Value(std::string(10, ' ').replace(9, 1, "0") + "B"),
                               platform::SeekMode::Prefix));
    EXPECT_EQ(srchtemp->get("ordernum").integer(), 1);
}

// Follows one run from the group form through the selection to the order screen and back. The
// form's handler must be registered before `newPrintBatch`, because the form opens inside that
// call.
TEST_P(PrintBatchesTest, NewPrintBatchRunsTheChainAndEndsOnTheRebuiltHistory) {
    core::Session& s = open();
    customer(1);
    orders({{1, 1}, {2, 1}});
    filterTable("temp_select_skus_for_filter", "sku", {Value("S1")});
    // Starts at -1, so a callback that never ran cannot be mistaken for an empty list.
    int64_t listed = -1;
    // Stands in for the order screen. It runs while the selection list is still open, which is why
    // the rows are counted here; after the run the area is gone.
    printBatchesSteps(s).orderSelection = [&](core::Session& session) {
        listed = session.area(kSrchtemp)->count();
        // The run writes its header.
        appendRow(data(), "psinfo",
                  {{"psbatchnum", Value(41)},
                   {"prtdate", Value(kToday)},
                   {"totalatt", Value(2)},
                   {"totalprted", Value(2)}});
    };
    screens().expectForm<BatchPrintGroupSelection>([](BatchPrintGroupSelection& g) { g.ok(); });
    BatchPrintBatches history(s);
    EXPECT_EQ(history.lines().size(), 0U);
    history.newPrintBatch();
    EXPECT_EQ(listed, 2);
    // The history was empty when it was built, so this line shows that it was read again after the
    // run. The new batch is dated today and falls inside the default range.
    ASSERT_EQ(history.lines().size(), 1U);
    EXPECT_EQ(history.lines()[0].substr(0, 6), "    41");
    EXPECT_EQ(s.area(kSrchtemp), nullptr);
    EXPECT_EQ(s.area("temp_select_skus_for_filter"), nullptr);
    // The customer was locked for the selection and must be free once the run is over.
    EXPECT_TRUE(lockableElsewhere(1));
    finish();
}

// Leaving the form ends the run before anything is selected: the order screen does not open, the
// filter table stays for the next try, and no customer is locked.
TEST_P(PrintBatchesTest, ACancelledGroupSelectionChangesNothing) {
    core::Session& s = open();
    customer(1);
    orders({{1, 1}});
    filterTable("temp_select_skus_for_filter", "sku", {Value("S1")});
    bool opened = false;
    printBatchesSteps(s).orderSelection = [&](core::Session&) { opened = true; };
    screens().expectForm<BatchPrintGroupSelection>([](BatchPrintGroupSelection& g) { g.exit(); });
    BatchPrintBatches history(s);
    history.newPrintBatch();
    EXPECT_FALSE(opened);
    EXPECT_NE(s.area("temp_select_skus_for_filter"), nullptr);
    EXPECT_TRUE(lockableElsewhere(1));
    finish();
}

// The batches are stored out of date order, and one has no date, so both the sorting and the range
// test have something to decide.
TEST_P(PrintBatchesTest, HistoryShowsNewestFirstAndFiltersByDate) {
    core::Session& s = open();
    const auto header = [&](int64_t batch, Date date) {
        appendRow(data(), "psinfo", {{"psbatchnum", Value(batch)}, {"prtdate", Value(date)}});
    };
    header(1, Date(2024, 2, 1));
    header(2, Date(2024, 3, 4));
    header(3, Date(2024, 2, 28));
    header(4, Date());
    header(5, Date(2024, 2, 24));
    BatchPrintBatches history(s);
    EXPECT_EQ(history.heading(), "Picking Ticket Batch Printing");
    const auto batches = [&history] {
        std::vector<int64_t> out;
        for (const std::string& line : history.lines()) {
            // The batch number fills the first six characters, right-aligned; `stoll` skips the
            // leading blanks.
            out.push_back(std::stoll(line.substr(0, 6)));
        }
        return out;
    };
    // The last ten days: 02/24 to 03/05.
    EXPECT_EQ(history.start(), Date(2024, 2, 24));
    // Batch 5 lies exactly on the first day, which shows that the start date is included. Batch 1
    // is older, and batch 4 without a date is in no dated range.
    EXPECT_EQ(batches(), (std::vector<int64_t>{2, 3, 5}));
    history.setRange(core::ReportRange::All);
    // The full range also shows the batch without a date, sorted after the oldest dated one.
    EXPECT_EQ(batches(), (std::vector<int64_t>{2, 3, 5, 1, 4}));
    history.setStart(Date(2024, 2, 28));
    // Setting a date by hand turns the range into a custom one, so the undated batch 4 disappears
    // again.
    EXPECT_EQ(history.range(), core::ReportRange::Custom);
    EXPECT_EQ(batches(), (std::vector<int64_t>{2, 3}));
    // An inverted range shows nothing; typing a date that is none changes nothing.
    EXPECT_TRUE(history.typeBegdate("03/06/2024"));
    EXPECT_EQ(batches(), std::vector<int64_t>{});
    EXPECT_FALSE(history.typeBegdate("13/45/2024"));
    EXPECT_EQ(history.start(), Date(2024, 3, 6));
    history.setStart(Date(2024, 2, 28));

    // Choosing a row opens its details on that pstemp row with the reprint's choices.
    int64_t shown = 0;
    newBatchChoices(s).nordertype = kPackAndHold;
    printBatchesSteps(s).batchDetails = [&](core::Session& session) {
        shown = session.area(kPstemp)->get("psbatchnum").integer();
    };
    // Rows count from 0, so row 1 of the list 2, 3 is batch 3. The callback reads the number from
    // the current row of `pstemp`, which must be positioned before the details open.
    history.openRow(1);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(newBatchChoices(s).nordertype, kOpenOrders);
}

// Runs two special selections on the same orders. The locks and choices of the first are cleared
// in between, so that neither carries over into the second.
TEST_P(PrintBatchesTest, DropShipOnlyAndDepartmentSelectionsSkipTheGroupTests) {
    // Client 64 applies the domestic choice to them too.
    core::Session& s = open(kDeptClient);
    customer(1);
    customer(2, "CA");
    orders({{1, 1, {{"dropship", Value(true)}, {"overnight", Value(true)}}},
            {2, 1},
            {3, 2, {{"dropship", Value(true)}}},
            {4, 1, {{"shipvia", Value(5)}, {"shphold", Value(true)}}},
            {5, 1, {{"shipvia", Value(5)}}}});
    newBatchChoices(s).vl_drop_ships_only = true;
    EXPECT_EQ(selectNewBatchOrders(s), 1);
    // Orders 1 and 3 are drop ships, but order 3 goes to CA and the default choice is domestic.
    // Order 1 is also a rush order and still gets the letter D and group 7.
    EXPECT_EQ(numbers(), std::vector<int64_t>{1});
    EXPECT_EQ(letters(), Strings{"D "});
    EXPECT_EQ(selection()[0].group, 7);
    core::QX_Unlock_All(s);

    // By department after "Pack & Hold" and "Use Filters": open orders, the ship-method
    // filter acting, the SKU filter not, no letters.
    resetNewBatchChoices(s);
    newBatchChoices(s).l_group_by_dept = true;
    newBatchChoices(s).nordertype = kPackAndHold;
    newBatchChoices(s).usefilters = true;
    newBatchChoices(s).pndomesticinternational = kDomesticAndInternational;
    filterTable("temp_select_shipmeths_for_filter", "smnum", {Value(5), Value(1)});
    filterTable("temp_select_skus_for_filter", "sku", {Value("NONE")});
    EXPECT_EQ(selectNewBatchOrders(s), 4);
    // Order 4 is held and drops out, so open orders are selected although pack and hold was
    // chosen. The SKU value NONE matches no item and would empty the list if that filter acted.
    // Drop ships 1 and 3 stay although their group is off by default.
    EXPECT_EQ(numbers(), (std::vector<int64_t>{1, 2, 3, 5}));
    EXPECT_EQ(letters(), (Strings{"  ", "  ", "  ", "  "}));
}

// Source 99 has no row in `source`. Order 3 is therefore missing from both the "Only" and the
// "Exclude" list and appears only when the choice sets no limit.
TEST_P(PrintBatchesTest, TheStoreChoiceReadsTheOrderSource) {
    const struct {
        const char* choice;
        std::vector<int64_t> expected;
    } cases[] = {
        {"Store 20 Orders Only", {1}}, {"Exclude Store 20 Orders", {2}}, {"No Choice", {1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        core::Session& s = open(33);
        appendRow(data(), "source", {{"src_num", Value(20)}, {"src_name", Value("STORE 20")}});
        appendRow(data(), "source", {{"src_num", Value(7)}, {"src_name", Value("WEB")}});
        customer(1);
        orders({{1, 1, {{"odr_source", Value(20)}}},
                {2, 1, {{"odr_source", Value(7)}}},
                {3, 1, {{"odr_source", Value(99)}}}});
        newBatchChoices(s).usefilters = true;
        newBatchChoices(s).vc_store20_radio_btn = c.choice;
        (void)selectNewBatchOrders(s);
        EXPECT_EQ(numbers(), c.expected);
        // Frees customer 1 before the next pass selects the same customer in a new session.
        core::QX_Unlock_All(s);
    }
}

// Locks cover only the customers of chosen rows, so two users can both have order 2 on their
// lists. The marking step has to settle which batch gets it.
TEST_P(PrintBatchesTest, AnOrderSetYesBeyondTheCapOnTwoWorkstationsLandsInOneBatch) {
    core::Session& a = open();
    setRow("cfg", {{"psbatchsiz", Value(1)}});
    customer(1);
    customer(2);
    orders({{1, 1}, {2, 2}});
    testing::SessionRig& other = newDataSetSession();
    core::Session& b = *other.session;
    // `open` prepares only the first session. The second needs its own `cfg` and `datacfg` rows in
    // position, and its own choices reset, before it can select.
    for (const char* table : {"cfg", "datacfg"}) {
        platform::Table* row = core::openedTable(
            b, table, std::string(table) == "cfg" ? b.dataSet.originaldir : b.dataSet.datadir);
        ASSERT_NE(row, nullptr);
        row->goTop();
    }
    resetNewBatchChoices(b);

    // The first takes order 1 and locks its customer; the second finds it held and lists
    // only order 2, beyond the cap; both users then take order 2 in by hand.
    EXPECT_EQ(selectNewBatchOrders(a), 2);
    EXPECT_EQ(selectNewBatchOrders(b), 1);
    const auto markYes = [](core::Session& s, int64_t batch) {
        platform::Table& list = *s.area(kSrchtemp);
        auto work = platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp");
        for (list.goTop(); !list.eof(); list.skip()) {
            // The row is set to Yes before it is copied, so the copy in `bchpstmp` carries the
            // user's choice into the marking.
            list.replace("selected", Value("Yes"));
            (void)work->append(list.record());
        }
        (void)s.addArea(std::move(work));
        return markNewBatch(s, NewBatchMarks{.psbatchnum = batch, .batch_type = "PICK"});
    };
    const MarkingResult first = markYes(a, 1);
    EXPECT_EQ(first.marked, 2);
    const MarkingResult second = markYes(b, 2);
    // Order 2 already belongs to batch 1, so the second run marks nothing and reports the number
    // in `taken` instead of moving the order to batch 2.
    EXPECT_EQ(second.marked, 0);
    EXPECT_EQ(second.taken, std::vector<int64_t>{2});
    platform::Table* stored = core::openedTable(a, "orders", a.dataSet.datadir);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->setOrder("ordernum"));
    for (const int64_t ordernum : {1, 2}) {
        ASSERT_TRUE(stored->seek(Value(ordernum), platform::SeekMode::Exact));
        // Reads the row afresh, so that the check sees what is stored after both sessions have
        // written.
        stored->refresh();
        EXPECT_EQ(stored->get("psbatchnum").integer(), 1) << ordernum;
    }
}

// Supplies the parameters for the `TEST_P` cases of this fixture; without an instantiation their
// bodies would not run.
QUORVANE_INSTANTIATE_ENGINES(PrintBatchesTest);

}  // namespace
}  // namespace quorvane::printing
