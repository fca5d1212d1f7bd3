#include <gtest/gtest.h>

#include <string>

#include "marketing/ticklers.h"
#include "platform/store/date.h"

namespace quorvane::marketing {
namespace {

using platform::Date;

struct TimeCase {
    const char* name;
    const char* typed;
    const char* text;  // the box's text afterwards
    std::string_view error;
};

class NormaliseTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(NormaliseTimeTest, NormalisesAndTests) {
    const TimeCase& c = GetParam();
    const TimeEntry entry = normaliseTime(c.typed);
    EXPECT_EQ(entry.text, c.text);
    EXPECT_EQ(entry.error, std::string(c.error));
    EXPECT_EQ(entry.ok(), c.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseTimeTest,
    ::testing::Values(TimeCase{"Ordinary", "14:08:00", "14:08:00", ""},
                      TimeCase{"MidnightAsTwentyFour", "24:00:00", "24:00:00", ""},
                      TimeCase{"HoursAbove24", "25:00:00", "25:00:00", kHoursTooHigh},
                      TimeCase{"MinutesAbove59", "10:60:00", "10:60:00", kMinutesTooHigh},
                      TimeCase{"SecondsAbove59", "10:00:60", "10:00:60", kSecondsTooHigh},
                      TimeCase{"HoursTestedFirst", "99:99:99", "99:99:99", kHoursTooHigh},
                      TimeCase{"MinutesBeforeSeconds", "10:75:75", "10:75:75", kMinutesTooHigh},
                      TimeCase{"BlankFirstHourDigit", " 9:30:00", "09:30:00", ""},
                      TimeCase{"OneDigitHourGetsItsZero", "9:30:00", "09:30:00", ""},
                      TimeCase{"BlanksBecomeZeros", "1 : 5: 7", "10:05:07", ""},
                      TimeCase{"EmptyMaskIsMidnight", "  :  :  ", "00:00:00", ""},
                      TimeCase{"LetterInTheHour", "2a:00:00", "2a:00:00", kTimeNotDigits},
                      TimeCase{"TooShort", "12:30", "12:30", kTimeNotDigits},
                      TimeCase{"TooLong", "12:30:00:00", "12:30:00:00", kTimeNotDigits},
                      TimeCase{"NoColons", "123000", "123000", kTimeNotDigits}),
    [](const auto& info) { return std::string(info.param.name); });

struct AdvanceCase {
    const char* name;
    Date date;
    const char* time;
    int hours;
    Date newDate;
    const char* newTime;
};

class FindNewTimeTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(FindNewTimeTest, AdvancesByTheHours) {
    const AdvanceCase& c = GetParam();
    const TicklerDue due = find_new_time({c.date, c.time}, c.hours);
    EXPECT_EQ(due, (TicklerDue{c.newDate, c.newTime}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNewTimeTest,
    ::testing::Values(AdvanceCase{"PastMidnightGoesToTheNextDay", Date(2024, 3, 5), "23:30:00", 2,
                                  Date(2024, 3, 6), "01:30:00"},
                      AdvanceCase{"TwentyFourWithMinutesIsZeroNextDay", Date(2024, 3, 5),
                                  "22:30:00", 2, Date(2024, 3, 6), "00:30:00"},
                      AdvanceCase{"TwentyFourOnTheHourStaysTheSameDay", Date(2024, 3, 5),
                                  "20:00:00", 4, Date(2024, 3, 5), "24:00:00"},
                      AdvanceCase{"TwentyFourWithSecondsIsZeroNextDay", Date(2024, 3, 5),
                                  "20:00:01", 4, Date(2024, 3, 6), "00:00:01"},
                      AdvanceCase{"NoHoursKeepsTheTime", Date(2024, 3, 5), "09:15:00", 0,
                                  Date(2024, 3, 5), "09:15:00"},
                      AdvanceCase{"OneDigitHourGetsItsZero", Date(2024, 3, 5), "05:10:20", 3,
                                  Date(2024, 3, 5), "08:10:20"},
                      AdvanceCase{"AWholeDayOfHours", Date(2024, 3, 5), "23:30:00", 24,
                                  Date(2024, 3, 6), "23:30:00"},
                      AdvanceCase{"MidnightPlusADayIsTwentyFour", Date(2024, 3, 5), "00:00:00", 24,
                                  Date(2024, 3, 5), "24:00:00"},
                      AdvanceCase{"EndOfFebruaryInALeapYear", Date(2024, 2, 28), "23:00:00", 3,
                                  Date(2024, 2, 29), "02:00:00"},
                      AdvanceCase{"EndOfTheYear", Date(2024, 12, 31), "23:45:00", 1,
                                  Date(2025, 1, 1), "00:45:00"},
                      AdvanceCase{"TimeWithoutColonsReadAsMidnight", Date(2024, 3, 5), "", 5,
                                  Date(2024, 3, 5), "05:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::marketing
