/*
 * Pins down the value types that store columns are made of: exact decimals held to six places,
 * dates with an empty value, date-times to the second, and conversions to a column's kind. Decimal
 * parsing runs from a table of cases, the rest from literals. The tests use no database and share
 * no state. Much of what they fix is text, compared character by character with its blanks.
 */
#include <gtest/gtest.h>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::platform {
namespace {

// One text for Decimal::parse. When ok is false, shown is not looked at and stays empty.
struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* shown;  // toString() of the result
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    auto d = Decimal::parse(c.text);
    // A fatal check, since the dereference below needs a value: a text refused by mistake must end
    // the test here.
    ASSERT_EQ(d.has_value(), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(d->toString(), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalParse,
    ::testing::Values(
        ParseCase{"Plain", "12.5", true, "12.5"}, ParseCase{"Negative", "-0.25", true, "-0.25"},
        ParseCase{"Blanks", "  7 ", true, "7"}, ParseCase{"LeadingPoint", ".5", true, "0.5"},
        ParseCase{"SeventhPlaceRoundsUp", "0.0000005", true, "0.000001"},
        ParseCase{"SeventhPlaceRoundsDown", "1.0000004", true, "1"},
        ParseCase{"Letters", "12a", false, ""}, ParseCase{"TwoPoints", "1.2.3", false, ""},
        ParseCase{"Empty", "", false, ""}, ParseCase{"SignOnly", "-", false, ""},
        ParseCase{"Overflow", "99999999999999999999", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecimalTest, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Decimal::parseOrThrow("2.345").round(2).toString(2), "2.35");
    EXPECT_EQ(Decimal::parseOrThrow("-2.345").round(2).toString(2), "-2.35");
    EXPECT_EQ(Decimal::parseOrThrow("2.344999").round(2).toString(2), "2.34");
    EXPECT_EQ(Decimal::parseOrThrow("0.5").round(0).toString(0), "1");
    EXPECT_EQ(Decimal::parseOrThrow("-0.5").round(0).toString(0), "-1");
}

TEST(DecimalTest, ProductsAndQuotientsKeepCents) {
    // 3 x 19.99 with 7.25% tax: each step exact, no binary noise.
    Decimal line = Decimal(3) * Decimal::parseOrThrow("19.99");
    EXPECT_EQ(line.toString(2), "59.97");
    // 59.97 x 0.0725 is 4.347825, which fits the six places whole, so the single rounding to cents
    // gives 4.35.
    Decimal tax = (line * Decimal::parseOrThrow("0.0725")).round(2);
    EXPECT_EQ(tax.toString(2), "4.35");
    EXPECT_EQ((Decimal(10) / Decimal(3)).toString(), "3.333333");
    EXPECT_EQ((Decimal(-2) / Decimal(3)).toString(), "-0.666667");
    EXPECT_THROW(Decimal(1) / Decimal(), std::domain_error);
    // The double sum is slightly more than 0.3; holding it to six places drops that tail.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3");
}

TEST(DecimalTest, FormatsWithFixedPlaces) {
    // A negative amount that rounds to zero loses its sign, so no -0.00 is shown.
    EXPECT_EQ(Decimal::parseOrThrow("-0.004").toString(2), "0.00");
    EXPECT_EQ(Decimal(1234).toString(2), "1234.00");
    EXPECT_EQ(Decimal::parseOrThrow("-1.5").toString(0), "-2");
}

TEST(DateTest, EmptyDateSortsFirstAndFormats) {
    Date empty;
    Date d(2026, 1, 31);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_LT(empty, d);
    EXPECT_EQ(empty.toDtos(), "        ");
    EXPECT_EQ(empty.toMdy(), "  /  /    ");
    // The empty date is written in ISO form as the first day of year 1, and reading that back
    // gives empty again, while the two formats above show blanks.
    EXPECT_EQ(empty.toIso(), "0001-01-01");
    EXPECT_EQ(Date::parseIso("0001-01-01"), empty);
    EXPECT_EQ(d.toDtos(), "20260131");
    EXPECT_EQ(d.toMdy(), "01/31/2026");
}

TEST(DateTest, ArithmeticFollowsTheCalendar) {
    // The day is held to the last one of the target month: January 31 plus one month is February
    // 29 in 2024 and February 28 in 2023.
    EXPECT_EQ(Date(2024, 1, 31).addMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2023, 1, 31).addMonths(1), Date(2023, 2, 28));
    EXPECT_EQ(Date(2026, 3, 31).addMonths(-3), Date(2025, 12, 31));
    EXPECT_EQ(Date(2026, 12, 31).addDays(1), Date(2027, 1, 1));
    EXPECT_EQ(Date(2000, 2, 28).addDays(1), Date(2000, 2, 29));
    EXPECT_EQ(Date(2026, 12, 26).dayOfWeek(), 7);  // a Saturday
    EXPECT_EQ(Date(2026, 12, 27).dayOfWeek(), 1);
    EXPECT_THROW(Date(2026, 2, 29), std::invalid_argument);
    EXPECT_EQ(Date::parseMdy("13/01/2026"), std::nullopt);
    EXPECT_EQ(Date::parseMdy("12/26/26"), Date(2026, 12, 26));
}

TEST(DateTest, DateTimeText) {
    DateTime t(Date(2026, 7, 4), 13, 5, 9);
    EXPECT_EQ(t.toIso(), "2026-07-04 13:05:09");
    EXPECT_EQ(t.toMdy(), "07/04/2026 13:05:09");
    EXPECT_EQ(DateTime::parseIso("2026-07-04T13:05:09"), t);
    // 13:05:09 plus 11 hours passes midnight, so the date must move on as well.
    EXPECT_EQ(t.addSeconds(11 * 3600).toIso(), "2026-07-05 00:05:09");
    EXPECT_TRUE(DateTime::parseIso("0001-01-01 00:00:00")->isEmpty());
}

TEST(ValueTest, ConversionsForColumns) {
    EXPECT_EQ(Value("12.50").as(ValueKind::Number).decimal(), Decimal::parseOrThrow("12.5"));
    EXPECT_EQ(Value("  ").as(ValueKind::Integer).integer(), 0);
    EXPECT_THROW(Value("abc").as(ValueKind::Number), std::invalid_argument);
    EXPECT_EQ(Value(int64_t{3}).as(ValueKind::Number).decimal(), Decimal(3));
    EXPECT_TRUE(Value("   ").isEmpty());
    EXPECT_TRUE(Value(Date()).isEmpty());
    // The text is five bytes but four characters, so width 4 keeps it whole and width 3 drops both
    // bytes of the last one.
    EXPECT_EQ(cutToWidth("caf\xc3\xa9", 4), "caf\xc3\xa9");  // widths count characters
    EXPECT_EQ(cutToWidth("caf\xc3\xa9", 3), "caf");
    EXPECT_EQ(padLeft("42", 5), "   42");
}

}  // namespace
}  // namespace quorvane::platform
