/*
 * Checks how club memberships get their last order, ship and print dates, their next due date,
 * their holds and pends, and the comments that go with them. The tests write rows as an outside
 * party, call the functions under test on a session, and read the stored fields back, so they
 * judge what reached the tables and not what a call returned alone. Larger rule sets are tables of
 * cases run in one session, where rows of earlier cases stay in place and fresh numbers keep the
 * cases apart. A session has to be opened through the fixture before settings are changed or rows
 * read. Expected texts and hold dates rest on a clock standing at 5 March 2024, 14:07:09.
 */
#include "clubs/club_dates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clubs/order_holds.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::platform {

// Readable failures for the dates and values the tables compare.
void PrintTo(const Date& date, std::ostream* os) {
    *os << date.toIso();
}
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of the types they print. In the anonymous test namespace they would not be found.
void PrintTo(const Value& value, std::ostream* os) {
    *os << value.display();
}

}  // namespace quorvane::platform

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;

using Fields = std::vector<std::pair<std::string, Value>>;

// Wraps the date as a Value so that it fits straight into Fields. Expectations that compare plain
// dates take it out again with date().
Value day(int y, int m, int d) {
    return Value(Date(y, m, d));
}

/// A session on maindata with `datacfg` and `settings_ccbatch` rows open, and memberships,
/// orders and packages written as an outside party.
class ClubDatesTest : public DataSetScreenTest {
protected:
    // Call this first in a test: setRow and rowValue work on the current row of areas that are
    // opened here.
    core::Session& open() {
        core::Session& s = begin();
        s.login.lastid = "ABC";
        // Both tables need one current row, because setRow replaces fields in place and does not
        // append. A table that already has a row keeps it, and only an empty one, at eof right
        // after goTop, gets a blank.
        for (const char* name : {"datacfg", "settings_ccbatch"}) {
            platform::Table* table = core::openedTable(s, name, s.dataSet.datadir);
            EXPECT_NE(table, nullptr) << name;
            table->goTop();
            if (table->eof()) {
                (void)table->appendBlank();
            }
        }
        return s;
    }
    core::Session& session() { return *m_rig->session; }

    // Changes just the named fields of the current row and leaves the others, so two calls in a
    // row layer their settings. The ASSERT leaves only this helper: a test that calls it with an
    // unopened alias records the failure and carries on.
    void setRow(const char* alias, const Fields& fields) {
        platform::Table* table = session().area(alias);
        ASSERT_NE(table, nullptr) << alias;
        table->replace(fields);
    }
    // Refreshes before reading, so that a value written to the row by another route than this
    // table object is what gets compared.
    Value rowValue(const char* alias, const char* field) {
        platform::Table* table = session().area(alias);
        table->refresh();
        return table->get(field);
    }

    /// One stored field of a row of `table` whose `key` is `number`.
    Value stored(const char* table, const char* key, int64_t number, const char* field) {
        const auto rows =
            order_entry::storedRows(session(), table, {{key, Value(number)}}, {field}, 1);
        // A missing row is recorded as a failure, and the empty Value returned next keeps the
        // caller from indexing an empty result.
        EXPECT_EQ(rows.size(), 1U) << table << " " << number;
        return rows.empty() ? Value() : rows[0][0];
    }
    Value club(int64_t ocnum, const char* field) { return stored("clubs", "ocnum", ocnum, field); }
    std::string clubText(int64_t ocnum, const char* field) {
        return platform::textOf(club(ocnum, field));
    }
    // Use this for date fields whose expectation is a plain Date; club() keeps the stored type for
    // comparisons with a Value.
    Date clubDate(int64_t ocnum, const char* field) { return club(ocnum, field).date(); }
};

// --- the due-date table ---------------------------------------------------------------------

/// One order of a case's membership.
struct CaseOrder {
    int64_t ordernum;
    // "D" marks a cancelled order, which must count neither for the last dates nor for the number
    // of live orders.
    const char* status = "";
    Value odrDate = Value(Date());
    Value shipDate = Value(Date());
    Value printDate = Value(Date());  // psprtdate
    // A date with a time, unlike the print date. Only its date part shows in the result: 4 March
    // 9:30 is expected as a last print date of 4 March.
    Value packSlip = Value(platform::DateTime());
    const char* tracking = "";
    std::vector<Value> packages = {};  // fd_shipdt of its fdxtknos rows
};

// The defaults describe a plain call in set mode, so a case names only what differs. Designated
// initializers must follow declaration order, so moving a member here means reordering the cases
// that name it.
struct DueCase {
    const char* name;
    int client = 0;
    Fields datacfg = {};  // pckslptype, rclub_unit, rclub_freq
    Fields club = {};     // beyond ocnum and custnum
    std::vector<CaseOrder> orders = {};
    int64_t called = 0;  // the order passed; 0 for the first one
    // The two flags make four modes. Set alone works out a new due date, neither one updates the
    // last dates only, clear alone also empties the due date, and both together change nothing at
    // all, not even the last dates.
    bool clear = false;
    bool set = true;
    // Expected
    Value next = Value(Date());
    // Left empty, this is not compared for a case that moves the due date. Where the due date is
    // not moved, the test expects the seeded previous date instead.
    Value previous = Value(Date());
    Fields expect = {};  // further fields of the membership after the call
    // Compared in each case, so the empty default asserts that no history was written.
    const char* history = "";
    Fields datacfgAfter = {};
};

// Base memberships come first and are copied before fields are added, so a change to a base
// reaches the variants built from it.
std::vector<DueCase> dueCases() {
    // Adding a month keeps to the last day of a shorter month: 31 January gives 28 February in
    // 2023 and 29 February in 2024. A later package date wins over the order's own: 12 January
    // beats 10 January, so the due date is 12 February.
    const Fields shipMonthly = {
        {"use_shipdt", Value(true)}, {"freq_unit", Value("M")}, {"freq_weeks", Value(int64_t{1})}};
    // Counts from the print date. With the data set on packing slips the slip's time replaces it:
    // the order printed on 1 January with a slip of 4 March is due on 11 March.
    const Fields printWeekly = {
        {"use_prtdt", Value(true)}, {"freq_unit", Value("W")}, {"freq_weeks", Value(int64_t{1})}};
    // Four weeks for the first order, two for later ones: 1 March gives 29 March with one order
    // and 15 March with two. An order split in two on the same order date therefore already counts
    // as two.
    Fields secondary = {{"use_shipdt", Value(true)},
                        {"freq_unit", Value("W")},
                        {"freq_weeks", Value(int64_t{4})},
                        {"freq_secnd", Value(int64_t{2})},
                        {"use_sec_fr", Value(true)}};
    // Both rules run, ship first. Shipping on 1 March stores 8 March, then printing on 28 February
    // stores 6 March over it, which is why 8 March ends up as the previous date.
    Fields bothFlags = printWeekly;
    bothFlags.emplace_back("use_shipdt", Value(true));
    // The stored dates are later than the live order's, and the cancelled order's are later still.
    // Neither may win: the stored 10 March stays and four weeks from it give 7 April.
    Fields storedLater = secondary;
    storedLater.emplace_back("lastshipdt", day(2024, 3, 10));
    storedLater.emplace_back("lastodrdt", day(2024, 3, 9));
    // The end date itself is still allowed. Printing on 3 March gives 10 March, which is stored,
    // while 5 March gives 12 March, past the end, so the due date stays empty.
    Fields printEndsSoon = printWeekly;
    printEndsSoon.emplace_back("oc_end", day(2024, 3, 10));
    // Starts with a due date, so the cases can tell a date left alone (1 February) from one
    // emptied and from one worked out anew.
    Fields due = shipMonthly;
    due.emplace_back("nextduedat", day(2024, 2, 1));
    // With no usable unit, client 64 gets 21 days on the print basis, written to the membership
    // and to datacfg: 5 March becomes 26 March. Printing also takes the membership off pending.
    Fields client64Empty = {{"pending", Value(true)}, {"freq_unit", Value("")}};
    // Has a full frequency, so no default is needed and datacfg must keep its 5 weeks. A tracking
    // number alone counts as shipped and unpends, even in the mode that leaves the due date at 1
    // February.
    Fields client64Pending = {{"pending", Value(true)},
                              {"freq_unit", Value("D")},
                              {"freq_weeks", Value(int64_t{10})},
                              {"nextduedat", day(2024, 2, 1)}};
    // For other clients a unit that is not usable is filled from datacfg: "X" with a default of 3
    // months turns 31 January into 30 April. If the default unit is unusable too ("Q"), one week
    // applies and gives 7 February. The completed frequency is written back to the membership.
    return {
        {.name = "JanuaryThirtyFirstPlusAMonthIsFebruaryTwentyEighth",
         .club = shipMonthly,
         .orders = {{.ordernum = 101, .shipDate = day(2023, 1, 31)}},
         .next = day(2023, 2, 28),
         .expect = {{"lastshipdt", day(2023, 1, 31)}}},
        {.name = "LeapYearGivesTheTwentyNinth",
         .club = shipMonthly,
         .orders = {{.ordernum = 102, .shipDate = day(2024, 1, 31)}},
         .next = day(2024, 2, 29)},
        {.name = "FirstOrderMovesByThePrimaryCount",
         .club = secondary,
         .orders = {{.ordernum = 103, .shipDate = day(2024, 3, 1)}},
         .next = day(2024, 3, 29)},
        {.name = "SplitFirstOrderCountsTwiceForTheSecondaryCount",
         .club = secondary,
         .orders = {{.ordernum = 104, .odrDate = day(2024, 2, 20), .shipDate = day(2024, 3, 1)},
                    {.ordernum = 105, .odrDate = day(2024, 2, 20)}},
         .next = day(2024, 3, 15)},
        {.name = "CancelledOrderIgnoredAndLastDatesNeverMoveBack",
         .club = storedLater,
         .orders = {{.ordernum = 106, .odrDate = day(2024, 2, 1), .shipDate = day(2024, 3, 1)},
                    {.ordernum = 107,
                     .status = "D",
                     .odrDate = day(2024, 3, 20),
                     .shipDate = day(2024, 3, 21)}},
         .next = day(2024, 4, 7),  // four weeks from the stored 10 March: one live order
         .expect = {{"lastshipdt", day(2024, 3, 10)}, {"lastodrdt", day(2024, 3, 9)}}},
        {.name = "PackageShipDateCountsAsShipped",
         .club = shipMonthly,
         .orders = {{.ordernum = 108,
                     .shipDate = day(2024, 1, 10),
                     .tracking = "1Z999",
                     .packages = {day(2024, 1, 12), Value(Date())}}},
         .next = day(2024, 2, 12),
         .expect = {{"lastshipdt", day(2024, 1, 12)}}},
        {.name = "PrintBasisPastEndDateKeepsAnEmptyDueDate",
         .club = printEndsSoon,
         .orders = {{.ordernum = 109, .printDate = day(2024, 3, 5)}},
         .next = Value(Date()),
         .expect = {{"lastprtdt", day(2024, 3, 5)}}},
        {.name = "PrintBasisOnTheEndDateIsStored",
         .club = printEndsSoon,
         .orders = {{.ordernum = 110, .printDate = day(2024, 3, 3)}},
         .next = day(2024, 3, 10)},
        {.name = "ShipBasisPrintedButNotShippedStaysEmpty",
         .club = shipMonthly,
         .orders = {{.ordernum = 111, .printDate = day(2024, 3, 3)}},
         .next = Value(Date()),
         .expect = {{"lastprtdt", day(2024, 3, 3)}}},
        {.name = "BothFlagsPrintRuleWinsAfterTheShipRule",
         .club = bothFlags,
         .orders = {{.ordernum = 112, .shipDate = day(2024, 3, 1), .printDate = day(2024, 2, 28)}},
         .next = day(2024, 3, 6),
         .previous = day(2024, 3, 8)},
        {.name = "PackingSlipDataSetReadsThePackingSlipTime",
         .datacfg = {{"pckslptype", Value("pack")}},
         .club = printWeekly,
         .orders = {{.ordernum = 113,
                     .printDate = day(2024, 1, 1),
                     .packSlip = Value(DateTime(Date(2024, 3, 4), 9, 30, 0))}},
         .next = day(2024, 3, 11),
         .expect = {{"lastprtdt", day(2024, 3, 4)}}},
        {.name = "UpdateModeMovesNoDueDate",
         .club = due,
         .orders = {{.ordernum = 114, .odrDate = day(2024, 1, 2), .shipDate = day(2024, 1, 31)}},
         .set = false,
         .next = day(2024, 2, 1),
         .expect = {{"lastshipdt", day(2024, 1, 31)}, {"lastodrdt", day(2024, 1, 2)}}},
        {.name = "ClearModeEmptiesTheDueDate",
         .club = due,
         .orders = {{.ordernum = 115, .shipDate = day(2024, 1, 31)}},
         .clear = true,
         .set = false,
         .next = Value(Date()),
         .expect = {{"lastshipdt", day(2024, 1, 31)}}},
        {.name = "ModeNothingChangesNothing",
         .club = due,
         .orders = {{.ordernum = 116, .shipDate = day(2024, 1, 31)}},
         .clear = true,
         .set = true,
         .next = day(2024, 2, 1),
         .expect = {{"lastshipdt", Value(Date())}}},
        {.name = "OtherClientsCompleteTheFrequencyFromTheDataSet",
         .datacfg = {{"rclub_unit", Value("M")}, {"rclub_freq", Value(int64_t{3})}},
         .club = {{"use_shipdt", Value(true)}, {"freq_unit", Value("X")}},
         .orders = {{.ordernum = 117, .shipDate = day(2024, 1, 31)}},
         .next = day(2024, 4, 30),
         .expect = {{"freq_unit", Value("M")}, {"freq_weeks", Value(int64_t{3})}}},
        {.name = "OtherClientsWithoutDefaultsTakeOneWeek",
         .datacfg = {{"rclub_unit", Value("Q")}},
         .club = {{"use_shipdt", Value(true)}, {"freq_unit", Value("")}},
         .orders = {{.ordernum = 118, .shipDate = day(2024, 1, 31)}},
         .next = day(2024, 2, 7),
         .expect = {{"freq_unit", Value("W")}, {"freq_weeks", Value(int64_t{1})}}},
        {.name = "Client64DefaultsWrittenBackAndUnpendedAfterPrinting",
         .client = 64,
         .club = client64Empty,
         .orders = {{.ordernum = 119, .printDate = day(2024, 3, 5)}},
         .next = day(2024, 3, 26),
         .expect = {{"use_prtdt", Value(true)},
                    {"freq_unit", Value("D")},
                    {"freq_weeks", Value(int64_t{21})},
                    {"pending", Value(false)}},
         .history = "Club was unpended after printing:  03/05/2024 02:07:09 PM",
         .datacfgAfter = {{"rclub_unit", Value("D")}, {"rclub_freq", Value(int64_t{21})}}},
        {.name = "Client64ShippedOrderUnpendsInUpdateMode",
         .client = 64,
         .datacfg = {{"rclub_unit", Value("W")}, {"rclub_freq", Value(int64_t{5})}},
         .club = client64Pending,
         .orders = {{.ordernum = 120, .tracking = "1Z42"}},
         .set = false,
         .next = day(2024, 2, 1),
         .expect = {{"pending", Value(false)}, {"use_prtdt", Value(true)}},
         .history = "Club was unpended [03/05/2024 02:07:09 PM] because order # 120 has shipped.",
         .datacfgAfter = {{"rclub_unit", Value("W")}, {"rclub_freq", Value(int64_t{5})}}},
    };
}

// Runs the cases in one session, one membership per case. Order numbers must differ across cases
// too, since orders and packages of earlier cases remain in the tables.
TEST_P(ClubDatesTest, DueDateTable) {
    core::Session& s = open();
    int64_t ocnum = 0;
    for (const DueCase& c : dueCases()) {
        SCOPED_TRACE(c.name);
        // Raised before any row is written, so a failing expectation in one case does not make the
        // next reuse its membership.
        ++ocnum;
        s.startup.versioncode = c.client;
        // Put back before each case, because the client 64 cases can write their defaults into
        // datacfg and a later case would then pick them up as its own.
        setRow("datacfg", {{"pckslptype", Value("")},
                           {"rclub_unit", Value("")},
                           {"rclub_freq", Value(int64_t{0})}});
        setRow("datacfg", c.datacfg);
        // The previous date of 1999 is a marker that no case could work out, so finding it again
        // proves that the field was not written.
        Fields row = {{"ocnum", Value(ocnum)},
                      {"custnum", Value(int64_t{500})},
                      {"ocodr_st", Value("A")},
                      {"prevnxtdat", day(1999, 1, 1)}};
        row.insert(row.end(), c.club.begin(), c.club.end());
        appendRow(data(), "clubs", row);
        // The orders carry the membership number in rpclubnum, which is the link the function
        // follows from the order it is given.
        for (const CaseOrder& o : c.orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.ordernum)},
                       {"rpclubnum", Value(ocnum)},
                       {"odr_status", Value(o.status)},
                       {"odr_date", o.odrDate},
                       {"fxshipdate", o.shipDate},
                       {"psprtdate", o.printDate},
                       {"packslpdt", o.packSlip},
                       {"shiptrack", Value(o.tracking)}});
            for (const Value& shipped : o.packages) {
                appendRow(data(), "fdxtknos",
                          {{"fd_orderno", Value(o.ordernum)}, {"fd_shipdt", shipped}});
            }
        }
        const int64_t ordernum = c.called != 0 ? c.called : c.orders.front().ordernum;
        EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, ordernum, c.clear, c.set), 0);

        EXPECT_EQ(clubDate(ocnum, "nextduedat"), c.next.date());
        // Only set without clear works out a due date; set together with clear is the mode that
        // does nothing.
        const bool moved = c.set && !c.clear;
        if (!c.previous.date().isEmpty()) {
            EXPECT_EQ(clubDate(ocnum, "prevnxtdat"), c.previous.date());
        } else if (!moved) {
            // When the due date is not moved, the marker must survive, which includes the mode
            // that empties the due date.
            EXPECT_EQ(clubDate(ocnum, "prevnxtdat"), Date(1999, 1, 1));
        }
        for (const auto& [field, value] : c.expect) {
            EXPECT_EQ(club(ocnum, field.c_str()), value) << field;
        }
        EXPECT_EQ(clubText(ocnum, "club_cmts"), c.history);
        // Read from the open settings row and not through a lookup, since datacfg is used here as
        // a single current row.
        for (const auto& [field, value] : c.datacfgAfter) {
            EXPECT_EQ(rowValue("datacfg", field.c_str()), value) << field;
        }
    }
}

// The due date is counted from the ship date and not from the date already stored, so a second
// call gives 15 March again instead of 29 March. The first call's result is still moved into the
// previous date.
TEST_P(ClubDatesTest, SetModeAgainStoresTheSameDateAndKeepsItAsPrevious) {
    core::Session& s = open();
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{7})},
               {"use_shipdt", Value(true)},
               {"freq_unit", Value("W")},
               {"freq_weeks", Value(int64_t{2})}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{70})},
               {"rpclubnum", Value(int64_t{7})},
               {"fxshipdate", day(2024, 3, 1)}});
    (void)clubs::Update_Last_Dates_And_Next_Due_Date(s, 70, false, true);
    (void)clubs::Update_Last_Dates_And_Next_Due_Date(s, 70, false, true);
    EXPECT_EQ(clubDate(7, "nextduedat"), Date(2024, 3, 15));
    EXPECT_EQ(clubDate(7, "prevnxtdat"), Date(2024, 3, 15));
}

// Covers an order without a membership number, one naming a membership that does not exist, and a
// number without an order. All return 0 and write nothing. The test then checks that selection,
// index order and record positions are given back.
TEST_P(ClubDatesTest, OrdersWithoutMembershipChangeNothingAndPlacesStay) {
    core::Session& s = open();
    appendRow(
        data(), "clubs",
        {{"ocnum", Value(int64_t{1})}, {"use_shipdt", Value(true)}, {"freq_unit", Value("W")}});
    appendRow(data(), "clubs", {{"ocnum", Value(int64_t{2})}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{10})}, {"fxshipdate", day(2024, 3, 1)}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{11})},
               {"rpclubnum", Value(int64_t{99})},
               {"fxshipdate", day(2024, 3, 1)}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{12})},
               {"rpclubnum", Value(int64_t{1})},
               {"fxshipdate", day(2024, 3, 1)}});
    platform::Table* clubs = core::openedTable(s, "clubs", s.dataSet.datadir);
    // An order other than the membership number's and a place at the bottom, so that a lookup
    // which did not restore them would show.
    ASSERT_TRUE(clubs->setOrder("custnum"));
    clubs->goBottom();
    const int64_t clubPlace = clubs->recno();
    platform::Table* orders = core::openedTable(s, "orders", s.dataSet.datadir);
    orders->goTop();
    s.select("orders");
    for (int64_t ordernum : {10, 11, 999}) {
        EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, ordernum, false, true), 0);
    }
    // Membership 1 has an order shipped on 1 March, so an empty last ship date proves that none of
    // the three calls touched it by mistake.
    EXPECT_TRUE(clubDate(1, "lastshipdt").isEmpty());
    EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, 12, false, true), 0);
    // The membership has no count of its own, so one week applies: 1 March becomes 8 March.
    EXPECT_EQ(clubDate(1, "nextduedat"), Date(2024, 3, 8));
    EXPECT_EQ(s.selected(), "orders");
    EXPECT_EQ(clubs->order(), "custnum");
    EXPECT_EQ(clubs->recno(), clubPlace);
    EXPECT_EQ(platform::integerOf(orders->get("ordernum")), 10);
    // A place past the end comes back as the first record.
    clubs->goBottom();
    // One step beyond the last record leaves the table at eof, a position that has no record to
    // return to.
    clubs->skip();
    ASSERT_TRUE(clubs->eof());
    (void)clubs::Update_Last_Dates_And_Next_Due_Date(s, 12, false, true);
    EXPECT_FALSE(clubs->eof());
}

// Uses the overload that takes its arguments as a list. Two arguments give -1 and an error log
// row, and three do the same work as the plain call.
TEST_P(ClubDatesTest, FewerThanThreeArgumentsLogTheMessageAndChangeNothing) {
    core::Session& s = open();
    // Switches on the writing of errors to the errorlog table, which the test reads back.
    setRow("datacfg", {{"useerrdbf", Value(true)}});
    appendRow(
        data(), "clubs",
        {{"ocnum", Value(int64_t{1})}, {"use_shipdt", Value(true)}, {"freq_unit", Value("W")}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{12})},
               {"rpclubnum", Value(int64_t{1})},
               {"fxshipdate", day(2024, 3, 1)}});
    EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, {Value(int64_t{12}), Value(false)}),
              -1);
    const auto rows = order_entry::storedRows(s, "errorlog", {}, {"er_message"});
    ASSERT_EQ(rows.size(), 1U);
    // The row is expected to hold the first 50 characters of the message, so the constant is cut
    // before comparing.
    EXPECT_EQ(platform::textOf(rows[0][0]),
              std::string(clubs::kTooFewArgumentsMessage).substr(0, 50));
    // The membership is checked before the valid call, because that call fills the same field.
    EXPECT_TRUE(clubDate(1, "lastshipdt").isEmpty());
    EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(
                  s, {Value(int64_t{12}), Value(false), Value(true)}),
              0);
    EXPECT_EQ(clubDate(1, "nextduedat"), Date(2024, 3, 8));
}

// --- the run's move of the due date --------------------------------------------------------

struct RunCase {
    const char* name;
    Fields club;
    // Counts the orders besides the cancelled one that the test adds to each membership.
    int liveOrders = 1;
    Value next;
    Value previous;
};

// Here the orders carry no dates at all, so a new due date can only come from the stored one.
TEST_P(ClubDatesTest, RunMovesTheDueDateByItsBasis) {
    core::Session& s = open();
    // The default count for the case that has neither unit nor count: two weeks from 1 March give
    // 15 March.
    setRow("datacfg", {{"rclub_freq", Value(int64_t{2})}});
    // Order basis, because neither the print nor the ship flag is set. One month from 31 January
    // 2024 is 29 February, the last day of the shorter month.
    const Fields monthly = {{"freq_unit", Value("M")},
                            {"freq_weeks", Value(int64_t{1})},
                            {"nextduedat", day(2024, 1, 31)}};
    // 29 February lies past an end of 20 February, so the due date is emptied. With the end on 29
    // February itself it is stored.
    Fields endsBefore = monthly;
    endsBefore.emplace_back("oc_end", day(2024, 2, 20));
    Fields endsOn = monthly;
    endsOn.emplace_back("oc_end", day(2024, 2, 29));
    // On the print and ship bases the run cannot know the next date yet, so it empties the due
    // date and keeps the old one as previous.
    Fields printBasis = monthly;
    printBasis.emplace_back("use_prtdt", Value(true));
    Fields shipBasis = monthly;
    shipBasis.emplace_back("use_shipdt", Value(true));
    // One live order takes the primary four weeks, 1 March to 29 March. With two live orders the
    // secondary count of one week applies and gives 8 March.
    Fields secondary = {{"freq_unit", Value("W")},
                        {"freq_weeks", Value(int64_t{4})},
                        {"freq_secnd", Value(int64_t{1})},
                        {"use_sec_fr", Value(true)},
                        {"nextduedat", day(2024, 3, 1)}};
    const std::vector<RunCase> cases = {
        {"OrderBasisMovesFromTheDueDateToTheMonthsLastDay", monthly, 1, day(2024, 2, 29),
         day(2024, 1, 31)},
        {"OrderBasisPastTheEndDateIsEmptied", endsBefore, 1, Value(Date()), day(2024, 1, 31)},
        {"OrderBasisOnTheEndDateIsStored", endsOn, 1, day(2024, 2, 29), day(2024, 1, 31)},
        {"PrintBasisWaitsEmpty", printBasis, 1, Value(Date()), day(2024, 1, 31)},
        {"ShipBasisWaitsEmpty", shipBasis, 1, Value(Date()), day(2024, 1, 31)},
        {"FirstRunOrderTakesThePrimaryCount", secondary, 1, day(2024, 3, 29), day(2024, 3, 1)},
        {"LaterRunOrderTakesTheSecondaryCount", secondary, 2, day(2024, 3, 8), day(2024, 3, 1)},
        {"MissingCountTakesTheDataSetDefault",
         {{"nextduedat", day(2024, 3, 1)}},
         1,
         day(2024, 3, 15),
         day(2024, 3, 1)},
    };
    int64_t ocnum = 100;
    int64_t ordernum = 1000;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++ocnum;
        Fields row = {{"ocnum", Value(ocnum)}};
        row.insert(row.end(), c.club.begin(), c.club.end());
        appendRow(data(), "clubs", row);
        for (int k = 0; k < c.liveOrders; ++k) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(++ordernum)}, {"rpclubnum", Value(ocnum)}});
        }
        // A cancelled order that must not be counted: if it were, the case with one live order
        // would take the secondary count and end on 8 March.
        appendRow(data(), "orders",
                  {{"ordernum", Value(++ordernum)},
                   {"rpclubnum", Value(ocnum)},
                   {"odr_status", Value("D")}});
        EXPECT_TRUE(clubs::UpdateNextDueDate(s, ocnum));
        EXPECT_EQ(clubDate(ocnum, "nextduedat"), c.next.date());
        EXPECT_EQ(clubDate(ocnum, "prevnxtdat"), c.previous.date());
    }
    // An unknown membership is reported as false.
    EXPECT_FALSE(clubs::UpdateNextDueDate(s, 9999));
}

// Holds the combined updates to the two separate steps: memberships that start alike go through
// one route each, and their stored fields must end equal. A change to one route alone therefore
// fails here.
TEST_P(ClubDatesTest, RunMemberDatesWriteWhatBothStepsWrite) {
    core::Session& s = open();
    setRow("datacfg", {{"rclub_freq", Value(int64_t{2})}});
    struct Case {
        const char* name;
        int client;
        Fields club;
        // Earlier orders of the membership; the run's own order is added on top, so 1 here means
        // two live orders.
        int liveOrders;
        Fields order;  // the run's order beyond its numbers
        std::vector<Value> packages = {};  // fd_shipdt of each order's fdxtknos rows
        bool packingSlips = false;         // datacfg's pckslptype "PACK"
    };
    const Fields monthly = {{"freq_unit", Value("M")},
                            {"freq_weeks", Value(int64_t{1})},
                            {"nextduedat", day(2024, 1, 31)},
                            {"lastodrdt", day(2023, 12, 31)}};
    Fields ends = monthly;
    ends.emplace_back("oc_end", day(2024, 2, 20));
    Fields printBasis = monthly;
    printBasis.emplace_back("use_prtdt", Value(true));
    // With one earlier order and the run's own there are two live orders, which brings in the
    // secondary count.
    const Fields secondary = {{"freq_unit", Value("W")},
                              {"freq_weeks", Value(int64_t{4})},
                              {"freq_secnd", Value(int64_t{1})},
                              {"use_sec_fr", Value(true)},
                              {"nextduedat", day(2024, 3, 1)}};
    // Its packages are given out of order, with an empty date among them, so the latest one has to
    // be found and not just the first or last.
    const Fields shipBasis = {{"use_shipdt", Value(true)},
                              {"freq_unit", Value("W")},
                              {"freq_weeks", Value(int64_t{2})},
                              {"nextduedat", day(2024, 3, 1)}};
    // Starts with a history, which shows that the unpending text is added to what is there in the
    // same way on each route.
    const Fields pendingShipBasis = {{"pending", Value(true)},
                                     {"use_shipdt", Value(true)},
                                     {"freq_unit", Value("")},
                                     {"nextduedat", day(2024, 3, 1)},
                                     {"club_cmts", Value("Joined")}};
    const std::vector<Case> cases = {
        {"OrderBasis", 0, monthly, 0, {{"odr_date", day(2024, 3, 5)}}},
        {"PastTheEndDate", 0, ends, 0, {{"odr_date", day(2024, 3, 5)}}},
        {"PrintBasisPrinted", 0, printBasis, 0,
         {{"odr_date", day(2024, 3, 5)}, {"psprtdate", day(2024, 3, 6)}}},
        {"SecondaryCount", 0, secondary, 1, {{"odr_date", day(2024, 3, 5)}}},
        {"MissingCount", 0, {{"nextduedat", day(2024, 3, 1)}}, 0, {}},
        {"Client64ShippedUnpends", 64, pendingShipBasis, 0,
         {{"odr_date", day(2024, 3, 5)}, {"shiptrack", Value("1Z99")}}},
        {"ShipBasisPackages", 0, shipBasis, 2,
         {{"odr_date", day(2024, 3, 5)}, {"fxshipdate", day(2024, 3, 6)}},
         {day(2024, 3, 9), Value(Date()), day(2024, 3, 7)}},
        {"PackingSlipsPrinted", 0, printBasis, 1,
         {{"odr_date", day(2024, 3, 5)},
          {"psprtdate", day(2024, 3, 4)},
          {"packslpdt", Value(platform::DateTime(Date(2024, 3, 8), 10, 0, 0))}},
         {},
         true},
    };
    // The membership fields that any of the routes may write. A field newly written by them has to
    // be added here, or a difference in it goes unnoticed.
    const std::vector<const char*> written = {
        "nextduedat", "prevnxtdat", "lastodrdt", "lastshipdt", "lastprtdt",
        "freq_unit",  "freq_weeks", "use_prtdt", "pending",    "club_cmts"};
    int64_t ocnum = 200;
    int64_t ordernum = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.startup.versioncode = c.client;
        // Set for each case, so the packing slip case cannot affect the others.
        setRow("datacfg", {{"pckslptype", Value(c.packingSlips ? "PACK" : "")}});
        // Gives the same package dates to an order, for the earlier orders and the run's own
        // alike.
        const auto packages = [&](int64_t number) {
            for (const Value& shipped : c.packages) {
                appendRow(data(), "fdxtknos",
                          {{"fd_orderno", Value(number)}, {"fd_shipdt", shipped}});
            }
        };
        // Three alike memberships: one taken through both steps, one through the run's one,
        // and one through the run's one on the row its caller holds locked. Each has a
        // cancelled order, later than the others and shipped, that no step counts.
        std::vector<std::pair<int64_t, int64_t>> twins;
        for (int twin = 0; twin < 3; ++twin) {
            Fields row = {{"ocnum", Value(++ocnum)}};
            row.insert(row.end(), c.club.begin(), c.club.end());
            appendRow(data(), "clubs", row);
            for (int k = 0; k < c.liveOrders; ++k) {
                appendRow(data(), "orders",
                          {{"ordernum", Value(++ordernum)},
                           {"rpclubnum", Value(ocnum)},
                           {"odr_date", day(2024, 2, 1 + k)},
                           {"fxshipdate", day(2024, 2, 3 + k)}});
                packages(ordernum);
            }
            // Dated 1 April, with a package of 2 April, later than any live order. If a route
            // counted it, the last dates would show April.
            appendRow(data(), "orders",
                      {{"ordernum", Value(++ordernum)},
                       {"rpclubnum", Value(ocnum)},
                       {"odr_status", Value("D")},
                       {"odr_date", day(2024, 4, 1)},
                       {"psprtdate", day(2024, 4, 1)}});
            // Must come before the next order is numbered, since ordernum still names the
            // cancelled order here.
            appendRow(data(), "fdxtknos",
                      {{"fd_orderno", Value(ordernum)}, {"fd_shipdt", day(2024, 4, 2)}});
            Fields order = {{"ordernum", Value(++ordernum)}, {"rpclubnum", Value(ocnum)}};
            order.insert(order.end(), c.order.begin(), c.order.end());
            appendRow(data(), "orders", order);
            packages(ordernum);
            // Remembers the number of the run's own order, the last one added, because that is the
            // order passed to the updates.
            twins.emplace_back(ocnum, ordernum);
        }
        // The reference route. The due date is moved first, then the last dates are updated with
        // both flags off, a mode that leaves the due date just set as it is.
        EXPECT_TRUE(clubs::UpdateNextDueDate(s, twins[0].first));
        EXPECT_EQ(clubs::Update_Last_Dates_And_Next_Due_Date(s, twins[0].second, twins[0].first,
                                                             false, false),
                  0);
        EXPECT_TRUE(clubs::UpdateRunMemberDates(s, twins[1].second, twins[1].first));
        {
            // The caller's side of the held route: find the row by membership number, open the
            // transaction, lock the row in it, update, then commit. The block ends the transaction
            // before the rows are read back for comparison.
            platform::Table& held = *core::openedTable(s, "clubs", s.dataSet.datadir);
            ASSERT_TRUE(held.setOrder("ocnum"));
            ASSERT_TRUE(held.seek(Value(twins[2].first), platform::SeekMode::Exact));
            platform::Transaction tx(held.database().connection());
            ASSERT_TRUE(held.goLockingRow(held.recno()));
            EXPECT_TRUE(clubs::UpdateHeldMemberDates(s, held, twins[2].second));
            tx.commit();
        }
        for (size_t n = 1; n < twins.size(); ++n) {
            for (const char* field : written) {
                // Left out here because the history names the order, and the twins have different
                // order numbers.
                if (std::string_view(field) != "club_cmts") {
                    EXPECT_EQ(club(twins[n].first, field), club(twins[0].first, field))
                        << field << " of " << n;
                }
            }
            // The history names each twin's own order.
            std::string history = clubText(twins[0].first, "club_cmts");
            const std::string first = "# " + std::to_string(twins[0].second);
            // Puts the twin's own order number into the first twin's history before comparing. A
            // history without a number, such as an empty one, is compared as it stands.
            if (const size_t at = history.find(first); at != std::string::npos) {
                history.replace(at, first.size(), "# " + std::to_string(twins[n].second));
            }
            EXPECT_EQ(clubText(twins[n].first, "club_cmts"), history);
            // The due date run is kept as the previous one.
            for (const auto& [field, value] : c.club) {
                // A check against a fixed value: equality between twins alone would also pass if
                // all routes kept the same wrong date.
                if (field == "nextduedat") {
                    EXPECT_EQ(clubDate(twins[n].first, "prevnxtdat"), value.date());
                }
            }
        }
    }
    s.startup.versioncode = 0;
    setRow("datacfg", {{"pckslptype", Value("")}});
    // Neither a membership number that does not exist nor, below, a table standing past its last
    // record has a row to update, so both calls return false.
    EXPECT_FALSE(clubs::UpdateRunMemberDates(s, 1, 9999));
    platform::Table& clubsTable = *core::openedTable(s, "clubs", s.dataSet.datadir);
    clubsTable.goBottom();
    clubsTable.skip();
    EXPECT_FALSE(clubs::UpdateHeldMemberDates(s, clubsTable, 1));
}

// --- holds and pends -----------------------------------------------------------------------

TEST_P(ClubDatesTest, OrderHoldForTheDeclineDaysWithHistoryAppended) {
    core::Session& s = open();
    // Five days from the clock's 5 March give a hold until 10 March.
    setRow("settings_ccbatch", {{"holdccdecl", Value(int64_t{5})}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{40})}, {"odrstatus", Value("Entered")}});
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{41})}});
    // Order number 0 and a number without an order must do nothing; the count of held orders at
    // the end shows that no row was added for them.
    clubs::Place_Order_On_Hold(s, 0, "DEC CC", "no", "never");
    clubs::Place_Order_On_Hold(s, 999, "DEC CC", "no", "never");
    clubs::Place_Order_On_Hold(s, 40, "DEC CC", "Failed attempt", "Card failed");
    clubs::Place_Order_On_Hold(s, 41, "DEC CC", "Failed attempt", "Card failed");
    EXPECT_EQ(stored("orders", "ordernum", 40, "holduntil").date(), Date(2024, 3, 10));
    EXPECT_EQ(platform::textOf(stored("orders", "ordernum", 40, "holdcode")), "DEC CC");
    // New text is joined to the existing status by a carriage return. The order with an empty
    // status gets the text alone, without a leading separator.
    EXPECT_EQ(platform::textOf(stored("orders", "ordernum", 40, "odrstatus")),
              "Entered\rCard failed");
    EXPECT_EQ(platform::textOf(stored("orders", "ordernum", 41, "odrstatus")), "Card failed");
    EXPECT_EQ(
        order_entry::storedRows(s, "orders", {{"holdcode", Value("DEC CC")}}, {"ordernum"}).size(),
        2U);
}

// Pending after a decline takes both the setting and the third argument. The first call passes
// false there and must leave the membership alone although the setting is on.
TEST_P(ClubDatesTest, DeclinePendsWithTheBatchAndACustomerComment) {
    core::Session& s = open();
    setRow("settings_ccbatch", {{"dcc_pendrc", Value(true)}});
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{3})},
               {"custnum", Value(int64_t{77})},
               {"club_cmts", Value("Joined")}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{30})}, {"rpclubnum", Value(int64_t{3})}});
    // Supplies the batch number that the hold reason quotes for order 30.
    appendRow(data(), "ccbatch",
              {{"ordernum", Value(int64_t{30})}, {"ccbatchnum", Value(int64_t{812})}});

    clubs::Pend_Replenishment_Club(s, 3, false, "DECLINED", 30);
    EXPECT_FALSE(platform::logicalOf(club(3, "pending")));

    clubs::Pend_Replenishment_Club(s, 3, true, "  DECLINED 05 ", 30);
    // Repeating the call is not filtered out: the history gets the comment a second time and the
    // customer gets a second comment row.
    clubs::Pend_Replenishment_Club(s, 3, true, "  DECLINED 05 ", 30);
    // The reason is passed with blanks around it and must appear trimmed inside the brackets.
    const std::string comment =
        "The credit card for order # 30 was declined on 03/05/2024 because [DECLINED 05].  "
        "Replenishment Club # 3 was put on pending.";
    EXPECT_TRUE(platform::logicalOf(club(3, "pending")));
    EXPECT_EQ(clubText(3, "hold_code"), "CC DECLINED");
    EXPECT_EQ(clubText(3, "hold_reasn"),
              "Credit card was declined for order # 30 in CC batch # 812");
    EXPECT_EQ(clubText(3, "club_cmts"), "Joined\r" + comment + "\r" + comment);
    const auto comments =
        order_entry::storedRows(s, "custcmts", {{"custnum", Value(int64_t{77})}},
                                {"title", "comments", "cstdisplay", "editable", "entdate", "time"});
    ASSERT_EQ(comments.size(), 2U);
    for (const auto& row : comments) {
        EXPECT_EQ(platform::textOf(row[0]), "Credit Card Declined");
        EXPECT_EQ(platform::textOf(row[1]), comment);
        // The comment is shown with the customer but cannot be edited. Its time is stored on the
        // 24-hour clock, unlike the AM/PM times in the unpending histories.
        EXPECT_TRUE(platform::logicalOf(row[2]));
        EXPECT_FALSE(platform::logicalOf(row[3]));
        EXPECT_EQ(row[4].date(), Date(2024, 3, 5));
        EXPECT_EQ(platform::textOf(row[5]), "14:07:09");
    }
}

// Passing false as the sixth argument, with a code and a reason of its own, pends the membership
// even though the decline setting is off. A decline under the same setting leaves membership 5
// untouched.
TEST_P(ClubDatesTest, RunPendWorksWithoutTheDeclineSettingAndKeepsLongReasons) {
    core::Session& s = open();
    setRow("settings_ccbatch", {{"dcc_pendrc", Value(false)}});
    appendRow(data(), "clubs", {{"ocnum", Value(int64_t{4})}, {"custnum", Value(int64_t{78})}});
    appendRow(data(), "clubs", {{"ocnum", Value(int64_t{5})}, {"custnum", Value(int64_t{79})}});
    clubs::Pend_Replenishment_Club(s, 5, true, "DECLINED", 50);
    EXPECT_FALSE(platform::logicalOf(club(5, "pending")));

    // Long enough, at 130 characters, to show any cut in the hold reason or the history.
    const std::string reason(130, 'r');
    clubs::Pend_Replenishment_Club(s, 4, false, "", 40, false, "OPEN ORDER FOUND", reason);
    // Number 0 and an unknown membership must write no customer comment either, so just the row
    // for customer 78 is expected below.
    clubs::Pend_Replenishment_Club(s, 0, false, "", 40, false, "OPEN ORDER FOUND", reason);
    clubs::Pend_Replenishment_Club(s, 404, false, "", 40, false, "OPEN ORDER FOUND", reason);
    EXPECT_TRUE(platform::logicalOf(club(4, "pending")));
    EXPECT_EQ(clubText(4, "hold_code"), "OPEN ORDER FOUND");
    EXPECT_EQ(clubText(4, "hold_reasn"), reason);
    EXPECT_EQ(clubText(4, "club_cmts"), reason);
    const auto comments = order_entry::storedRows(s, "custcmts", {}, {"custnum", "title"});
    ASSERT_EQ(comments.size(), 1U);
    EXPECT_EQ(platform::integerOf(comments[0][0]), 78);
    EXPECT_EQ(platform::textOf(comments[0][1]), "OPEN ORDER FOUND");
}

// When no number can be had for the new comment, nothing may be written to custcmts, and the
// failure goes to the error log under the function's name.
TEST_P(ClubDatesTest, CommentWithoutANumberWritesAnErrorLogRowInstead) {
    core::Session& s = open();
    setRow("datacfg", {{"useerrdbf", Value(true)}});
    s.login.debugmode = true;
    // The question and its answer, No, have to be set up before the call that asks it.
    m_rig->ui.expectYesNo("Record not found in RECNOS table for custcmts", false);
    clubs::Add_Comment_To_CUSTCMTS(s, 77, true, "Title", "Text");
    EXPECT_EQ(order_entry::storedRows(s, "custcmts", {}, {"custcmtnum"}).size(), 0U);
    const auto rows = order_entry::storedRows(s, "errorlog", {}, {"er_message"});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(platform::textOf(rows[0][0]).starts_with("ADD_COMMENT_TO_CUSTCMTS"));
    finish();
}

// TEST_P bodies are only patterns and run through an instantiation, so without this line none of
// the tests above would be executed.
QUORVANE_INSTANTIATE_ENGINES(ClubDatesTest);

}  // namespace
}  // namespace quorvane::testing
