/*
 * Pins down the date rules of club memberships: when one ends, whether it is in force or on hold
 * on a given day, and which end a secondary membership takes from the customer's primary ones.
 * Most cases are tables of plain values that need no data set. The last test reads the same rules
 * from stored rows through a session, to check that the right customer's rows are picked and put
 * in order. An empty `Date()` stands throughout for "no date", which for an end means open ended.
 */
#include "clubs/month_club_membership_rules.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;

// --- months and end dates ---------------------------------------------------------------

struct EndCase {
    const char* name;
    Date start;
    // Counts the start month itself, so 1 ends in the month of the start; 0 means open ended.
    int64_t nummonths;
    Date end;
};

class ProposedEndTest : public ::testing::TestWithParam<EndCase> {};

// Reaches the end in two ways, directly and through the month functions, which must agree. For an
// empty start the second way passes through month {0, 0}, from which `lastDayOf` gives an empty
// date again.
TEST_P(ProposedEndTest, EndsOnTheLastDayOfStartPlusNMinusOne) {
    const EndCase& c = GetParam();
    EXPECT_EQ(proposedEnd(c.start, c.nummonths), c.end);
    EXPECT_EQ(lastDayOf(endMonthFor(monthOf(c.start), c.nummonths)), c.end);
}

// The start month counts as the first: 12 months from March 2004 reach February 2005, and 14 from
// December 2004 reach January 2006. The day of the start plays no part, as the start on 15 January
// shows. The last case would end in May 10000, so it yields an empty date.
INSTANTIATE_TEST_SUITE_P(
    Ends, ProposedEndTest,
    ::testing::Values(
        EndCase{"12 months from March 2004", Date(2004, 3, 1), 12, Date(2005, 2, 28)},
        EndCase{"2 months from January 2004, a leap year", Date(2004, 1, 1), 2, Date(2004, 2, 29)},
        EndCase{"2 months from January 2005", Date(2005, 1, 15), 2, Date(2005, 2, 28)},
        EndCase{"ending in December", Date(2004, 7, 1), 6, Date(2004, 12, 31)},
        EndCase{"one month is the start month", Date(2004, 4, 1), 1, Date(2004, 4, 30)},
        EndCase{"across two years", Date(2004, 12, 1), 14, Date(2006, 1, 31)},
        EndCase{"open ended", Date(2004, 3, 1), 0, Date()},
        EndCase{"an empty start", Date(), 12, Date()},
        EndCase{"past year 9999 gives no date", Date(9999, 6, 1), 12, Date()}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "ending in December"
        // becomes "ending_in_December". The cast is needed because `std::isalnum` is undefined for
        // negative `char` values.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Months carry over the year in both directions: November 2004 plus 3 is February 2005, and March
// 2004 less 15 is December 2002. {0, 0} is the "no month" value, given for an open end or an empty
// date, and months outside 1 to 12 turn into an empty date instead of rolling over.
TEST(MonthArithmetic, MonthsAndDays) {
    EXPECT_EQ(monthsAfter({11, 2004}, 3), (MonthYear{2, 2005}));
    EXPECT_EQ(monthsAfter({1, 2004}, -1), (MonthYear{12, 2003}));
    EXPECT_EQ(monthsAfter({3, 2004}, -15), (MonthYear{12, 2002}));
    EXPECT_EQ(endMonthFor({3, 2004}, 12), (MonthYear{2, 2005}));
    EXPECT_EQ(endMonthFor({3, 2004}, 0), (MonthYear{0, 0}));
    EXPECT_EQ(firstDayOf({2, 2004}), Date(2004, 2, 1));
    EXPECT_EQ(lastDayOf({12, 2004}), Date(2004, 12, 31));
    EXPECT_EQ(firstDayOf({13, 2004}), Date());
    EXPECT_EQ(lastDayOf({0, 2004}), Date());
    EXPECT_EQ(monthOf(Date()), (MonthYear{0, 0}));
}

// --- in force, held, the end rule ----------------------------------------------------------

MembershipDates membership(char status, Date start, Date end, bool secondary = false) {
    // The hold fields keep their defaults here; `held()` sets them on top.
    MembershipDates m;
    m.status = status;
    m.start = start;
    m.end = end;
    m.secondary = secondary;
    return m;
}

struct DayCase {
    const char* name;
    MembershipDates membership;
    Date day;
    bool inForce;
    bool held;
    bool endRule;  // with `day` as today
};

class MembershipDayTest : public ::testing::TestWithParam<DayCase> {};

// The three answers are independent. A membership can be in force and on hold on the same day, and
// on its last day it is in force while the end rule already applies.
TEST_P(MembershipDayTest, InForceHeldAndEnded) {
    const DayCase& c = GetParam();
    EXPECT_EQ(inForceOn(c.membership, c.day), c.inForce);
    EXPECT_EQ(heldOn(c.membership, c.day), c.held);
    EXPECT_EQ(endRuleApplies(c.membership, c.day), c.endRule);
}

// The membership is active from 1 January 2004 without an end, so in the hold cases the hold
// fields alone decide `heldOn`, and the other two answers stay the same.
MembershipDates held(bool onhold, Date from, Date to) {
    MembershipDates m = membership('A', Date(2004, 1, 1), Date());
    m.onhold = onhold;
    m.holdStart = from;
    m.holdEnd = to;
    return m;
}

// Start, end and both hold dates are inclusive: a hold from 1 to 31 March covers both of those
// days, but not 29 February or 1 April. Any status here other than 'A' keeps a membership out of
// force whatever its dates, as with the transferred one five days before its end. An empty start
// is no bar, while an empty hold end means that no day is held.
INSTANTIATE_TEST_SUITE_P(
    Days, MembershipDayTest,
    ::testing::Values(
        DayCase{"open ended, long after its start", membership('A', Date(2004, 3, 1), Date()),
                Date(2030, 6, 1), true, false, false},
        DayCase{"open ended, on its first day", membership('A', Date(2004, 3, 1), Date()),
                Date(2004, 3, 1), true, false, false},
        DayCase{"before its start", membership('A', Date(2004, 3, 1), Date()), Date(2004, 2, 29),
                false, false, false},
        DayCase{"on its last day: in force, yet the screen ends it",
                membership('A', Date(2004, 3, 1), Date(2005, 2, 28)), Date(2005, 2, 28), true,
                false, true},
        DayCase{"the day after its end", membership('A', Date(2004, 3, 1), Date(2005, 2, 28)),
                Date(2005, 3, 1), false, false, true},
        DayCase{"the day before its end", membership('A', Date(2004, 3, 1), Date(2005, 2, 28)),
                Date(2005, 2, 27), true, false, false},
        DayCase{"on hold status is not in force", membership('H', Date(2004, 3, 1), Date()),
                Date(2004, 6, 1), false, false, false},
        DayCase{"cancelled", membership('D', Date(2004, 3, 1), Date()), Date(2004, 6, 1), false,
                false, false},
        DayCase{"transferred", membership('T', Date(2004, 3, 1), Date(2004, 5, 15)),
                Date(2004, 5, 10), false, false, false},
        DayCase{"an empty start counts as before every day", membership('A', Date(), Date()),
                Date(1901, 1, 1), true, false, false},
        DayCase{"held on 31 March", held(true, Date(2004, 3, 1), Date(2004, 3, 31)),
                Date(2004, 3, 31), true, true, false},
        DayCase{"not held on 1 April", held(true, Date(2004, 3, 1), Date(2004, 3, 31)),
                Date(2004, 4, 1), true, false, false},
        DayCase{"held on its first day", held(true, Date(2004, 3, 1), Date(2004, 3, 31)),
                Date(2004, 3, 1), true, true, false},
        DayCase{"not held the day before", held(true, Date(2004, 3, 1), Date(2004, 3, 31)),
                Date(2004, 2, 29), true, false, false},
        DayCase{"hold dates count for nothing while onhold is clear",
                held(false, Date(2004, 3, 1), Date(2004, 3, 31)), Date(2004, 3, 15), true, false,
                false},
        DayCase{"an empty hold end holds no day", held(true, Date(2004, 3, 1), Date()),
                Date(2004, 3, 15), true, false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- current primaries and the end of a secondary membership --------------------------------

const Date kToday(2005, 1, 20);

// An empty `end` has two meanings, which `primaries` tells apart: with a count above 0 a primary
// is open ended, with 0 there is no current primary to take an end from.
struct SecondaryCase {
    const char* name;
    std::vector<MembershipDates> memberships;
    int64_t primaries;
    Date end;
};

class SecondaryEndTest : public ::testing::TestWithParam<SecondaryCase> {};

TEST_P(SecondaryEndTest, TakesTheLatestEndOfTheCurrentPrimaries) {
    const SecondaryCase& c = GetParam();
    const SecondaryEnd got = secondaryEndFrom(c.memberships, kToday);
    EXPECT_EQ(got.primaries, c.primaries);
    EXPECT_EQ(got.end, c.end);
}

// Of 30 June and 30 September 2005 the later wins, and an open end outranks any date. A primary
// ending on `kToday` is not counted, although `inForceOn` still holds on a last day. In the mixed
// case only the primary ending 31 March 2005 counts; the later ends of the secondary and the
// transferred one are ignored.
INSTANTIATE_TEST_SUITE_P(
    Secondaries, SecondaryEndTest,
    ::testing::Values(SecondaryCase{"two primaries ending June and September 2005",
                                    {membership('A', Date(2004, 7, 1), Date(2005, 6, 30)),
                                     membership('A', Date(2004, 10, 1), Date(2005, 9, 30))},
                                    2,
                                    Date(2005, 9, 30)},
                      SecondaryCase{"one of them open ended: no end",
                                    {membership('A', Date(2004, 7, 1), Date(2005, 6, 30)),
                                     membership('A', Date(2004, 10, 1), Date())},
                                    2,
                                    Date()},
                      SecondaryCase{"the only primary starts next month",
                                    {membership('A', Date(2005, 2, 1), Date(2006, 1, 31))},
                                    0,
                                    Date()},
                      SecondaryCase{"a primary ending today is not current",
                                    {membership('A', Date(2004, 2, 1), kToday)},
                                    0,
                                    Date()},
                      SecondaryCase{"secondary, cancelled and held ones do not count",
                                    {membership('A', Date(2004, 7, 1), Date(2005, 12, 31), true),
                                     membership('D', Date(2004, 7, 1), Date()),
                                     membership('H', Date(2004, 7, 1), Date()),
                                     membership('T', Date(2004, 7, 1), Date(2006, 3, 31)),
                                     membership('A', Date(2004, 7, 1), Date(2005, 3, 31))},
                                    1,
                                    Date(2005, 3, 31)},
                      SecondaryCase{"none at all", {}, 0, Date()}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- the same read from the data set, both engines ------------------------------------------

class MonthClubRulesStoreTest : public testing::DataSetScreenTest {};

TEST_P(MonthClubRulesStoreTest, ReadsOneCustomersMembershipsInNumberOrder) {
    const auto add = [&](int64_t ocnum, int64_t custnum, const char* status, Date start, Date end,
                         bool secondary) {
        appendRow(data(), "orvlcust",
                  {{"ocnum", Value(ocnum)},
                   {"custnum", Value(custnum)},
                   {"ocodr_st", Value(status)},
                   {"oc_start", Value(start)},
                   {"oc_end", Value(end)},
                   {"secondary", Value(secondary)}});
    };
    // Stored as 9, 3, 4, 5, so the expected 3, 5, 9 can't come from the order of insertion. If
    // customer 200's open-ended row were read for customer 100, the expected end would turn empty.
    add(9, 100, "A", Date(2004, 10, 1), Date(2005, 9, 30), false);
    add(3, 100, "A", Date(2004, 7, 1), Date(2005, 6, 30), false);
    add(4, 200, "A", Date(2004, 7, 1), Date(), false);  // another customer, open ended
    add(5, 100, "A", Date(2004, 7, 1), Date(2006, 6, 30), true);
    core::Session& s = begin();
    std::vector<int64_t> numbers;
    for (const platform::Record& row : membershipsOf(s, 100)) {
        numbers.push_back(platform::integerOf(row.get("ocnum")));
    }
    EXPECT_EQ(numbers, (std::vector<int64_t>{3, 5, 9}));
    // Row 5 is listed among the customer's memberships but is secondary, so its end of 30 June
    // 2006 must not replace 30 September 2005, and the count is 2 rather than 3.
    const SecondaryEnd end = secondaryEndOf(s, 100, kToday);
    EXPECT_EQ(end.primaries, 2);
    EXPECT_EQ(end.end, Date(2005, 9, 30));
    // Customer 200 has one open-ended primary, hence a count of 1 with an empty end. Customer 300
    // has no rows at all, which gives 0 rather than an error.
    EXPECT_EQ(secondaryEndOf(s, 200, kToday).primaries, 1);
    EXPECT_EQ(secondaryEndOf(s, 200, kToday).end, Date());
    EXPECT_EQ(secondaryEndOf(s, 300, kToday).primaries, 0);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubRulesStoreTest);

}  // namespace
}  // namespace quorvane::clubs
