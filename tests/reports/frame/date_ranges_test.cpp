/*
 * Checks how a named report range turns into a begin and an end date, and which range names a
 * screen lists. The first test feeds fixed days through the range function and compares both ends
 * with dates worked out by hand, mostly around month ends, leap years and the turn of a year. The
 * second compares the lists of captions with and without an extra row. Nothing reads the clock, as
 * the day is passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"

namespace quorvane::testing {
namespace {

using core::ReportRange;
using platform::Date;

// One expected result: the day it is worked out on, the range asked for, the rule for the ends of
// "All", and the two dates that must come back.
struct RangeCase {
    Date today;
    ReportRange range;
    core::AllRangeRule all;
    Date begin;
    Date end;
};

// Gives an empty date a visible form, so that a failure shows which end was empty.
std::string shown(Date date) {
    return date.isEmpty() ? std::string("(empty)") : date.toMdy();
}

// Each row on its own day, worked out from the month arithmetic: a month back is the same
// day, or the last day of a shorter month.
TEST(ReportRangeRows, EachRowGivesItsDatesOnTheFixedDays) {
    const Date jan1(2024, 1, 1);
    const Date mar31(2024, 3, 31);  // a leap year
    const Date mar31Plain(2023, 3, 31);
    const Date may31(2024, 5, 31);
    const Date may31Plain(2023, 5, 31);
    const Date dec21(2023, 12, 21);
    // The rule matters to the rows for "All"; the other rows pass this one throughout.
    const core::AllRangeRule none = core::kAllBeginEmpty;
    // Months4To6 on 31 May 2024 begins six months back, on 30 November, and ends the day before
    // three months back: 29 February less a day is the 28th. In 2023 that is 28 February less a
    // day, the 27th. Last10Days goes back ten days and includes today, so it spans eleven dates.
    const std::vector<RangeCase> cases = {
        {jan1, ReportRange::LastMonth, none, Date(2023, 12, 1), Date(2023, 12, 31)},
        {jan1, ReportRange::Yesterday, none, Date(2023, 12, 31), Date(2023, 12, 31)},
        {jan1, ReportRange::MonthToDate, none, jan1, jan1},
        {jan1, ReportRange::YearToDate, none, jan1, jan1},
        {jan1, ReportRange::LastYear, none, Date(2023, 1, 1), Date(2023, 12, 31)},
        {jan1, ReportRange::Last10Days, none, Date(2023, 12, 22), jan1},
        {jan1, ReportRange::Tomorrow, none, Date(2024, 1, 2), Date(2024, 1, 2)},
        {mar31, ReportRange::LastMonth, none, Date(2024, 2, 1), Date(2024, 2, 29)},
        {mar31Plain, ReportRange::LastMonth, none, Date(2023, 2, 1), Date(2023, 2, 28)},
        {mar31, ReportRange::Last3Months, none, Date(2023, 12, 31), mar31},
        {mar31, ReportRange::Last6Months, none, Date(2023, 9, 30), mar31},
        {may31, ReportRange::Last3Months, none, Date(2024, 2, 29), may31},
        {may31Plain, ReportRange::Last3Months, none, Date(2023, 2, 28), may31Plain},
        {may31, ReportRange::Months4To6, none, Date(2023, 11, 30), Date(2024, 2, 28)},
        {may31Plain, ReportRange::Months4To6, none, Date(2022, 11, 30), Date(2023, 2, 27)},
        {may31, ReportRange::Months7To9, none, Date(2023, 8, 31), Date(2023, 11, 29)},
        {may31, ReportRange::Months7To12, none, Date(2023, 5, 31), Date(2023, 11, 29)},
        {dec21, ReportRange::Months13To18, none, Date(2022, 6, 21), Date(2022, 12, 20)},
        {dec21, ReportRange::Months18Plus, none, Date(1980, 1, 1), Date(2022, 7, 20)},
        {dec21, ReportRange::Today, none, dec21, dec21},
        {dec21, ReportRange::Tomorrow, none, Date(2023, 12, 22), Date(2023, 12, 22)},
        {dec21, ReportRange::Last10Days, none, Date(2023, 12, 11), dec21},
        {Date(2024, 3, 1), ReportRange::Last10Days, none, Date(2024, 2, 20), Date(2024, 3, 1)},
        // The "All" variants.
        {dec21, ReportRange::All, core::kAllBeginEmpty, Date(), dec21},
        {dec21, ReportRange::All, core::kAllBegin1980, Date(1980, 1, 1), dec21},
        {dec21, ReportRange::All, core::kAllBegin1901, Date(1901, 1, 1), dec21},
        {dec21, ReportRange::All, core::kAllEnd24MonthsAhead, Date(), Date(2025, 12, 21)},
        {Date(2024, 2, 29), ReportRange::All, core::kAllEnd24MonthsAhead, Date(),
         Date(2026, 2, 28)},
    };
    for (const RangeCase& c : cases) {
        // The dates in braces stand for what the screen holds now. They lie in 2020, outside the
        // expected answers, so a range that wrongly kept them would show.
        const core::DateRange got =
            core::reportRange(c.range, c.today, {Date(2020, 5, 5), Date(2020, 6, 6)}, c.all);
        EXPECT_EQ(shown(got.begin) + " - " + shown(got.end), shown(c.begin) + " - " + shown(c.end))
            << core::reportRangeCaption(c.range) << " on " << c.today.toMdy();
    }
    // "Custom" keeps what the screen holds, whatever the day.
    const core::DateRange kept = core::reportRange(ReportRange::Custom, dec21,
                                                   {Date(2020, 5, 5), Date()}, core::kAllBegin1980);
    EXPECT_EQ(kept, (core::DateRange{Date(2020, 5, 5), Date()}));
}

TEST(ReportRangeRows, TheExtraRowStandsRightAfterAll) {
    // Turns the rows for one extra into their captions, keeping the order in which a screen lists
    // them.
    const auto captions = [](core::ReportRangeExtra extra) {
        std::vector<std::string> out;
        for (ReportRange range : core::reportRangeRows(extra)) {
            out.emplace_back(core::reportRangeCaption(range));
        }
        return out;
    };
    const std::vector<std::string> standard = captions(core::ReportRangeExtra::None);
    ASSERT_EQ(standard.size(), 15u);
    EXPECT_EQ(standard.front(), "All");
    EXPECT_EQ(standard.back(), "Custom");
    // std::pair deduces both captions as const char*, so the two elements have one type although
    // the literals differ in length.
    for (auto [extra, name] : {std::pair{core::ReportRangeExtra::Last10Days, "Last 10 days"},
                               std::pair{core::ReportRangeExtra::Tomorrow, "Tomorrow"}}) {
        std::vector<std::string> expected = standard;
        // Index 0 is "All", so the extra goes in at index 1 and the other fifteen rows keep their
        // order.
        expected.insert(expected.begin() + 1, name);
        EXPECT_EQ(captions(extra), expected);
        // The caption must also lead back to the same range, or choosing the extra row would pick
        // another one.
        EXPECT_EQ(core::reportRangeFromCaption(name), core::reportRangeRows(extra)[1]);
    }
}

}  // namespace
}  // namespace quorvane::testing
