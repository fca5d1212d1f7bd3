/*
 * Checks that a table filter passes the same rows whether its conditions are given to SQL or
 * tested record by record in C++. conds() builds one seven-row table per test and hands out the
 * same Table afterwards, so the filter a test sets is the one forwards() and backwards() scan
 * under. The SQL form must give each case's record numbers in both directions, the C++ form going
 * forwards. A second test joins the two forms and adds seeks and refused conditions; a last one
 * checks prefixBound() without a store.
 */
#include "platform/store/table_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s) {
    return DateTime(Date(y, mo, d), h, mi, s);
}

struct FilterCase {
    const char* name;
    // All of them must hold for a row to pass. In the last case the name leaves rows 1, 2, 3 and
    // 7, the logical cuts them to 1 and 3, and a price above 1 leaves row 1.
    std::vector<FieldCondition> conditions;
    std::vector<int64_t> rows;  // record numbers, in record order
};

const Comparison kEq = Comparison::Equal;
const Comparison kNe = Comparison::NotEqual;
const Comparison kLt = Comparison::Less;
const Comparison kLe = Comparison::LessOrEqual;
const Comparison kGt = Comparison::Greater;
const Comparison kGe = Comparison::GreaterOrEqual;
const Comparison kBegins = Comparison::BeginsWith;

// Goes through text so that a value such as 1.005 keeps its exact digits, which a double could not
// hold.
Value dec(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

// The rows are those of TableFilterTest::conds().
const FilterCase kCases[] = {
    {"NameEqual", {{"name", kEq, Value("AB")}}, {1}},
    {"NameEqualIgnoresTrailingBlanks", {{"name", kEq, Value("AB  ")}}, {1}},
    {"NameNotEqual", {{"name", kNe, Value("AB")}}, {2, 3, 4, 5, 6, 7}},
    {"NameBeginsWith", {{"name", kBegins, Value("AB")}}, {1, 2, 3, 7}},
    {"NameBeginsWithABlank", {{"name", kBegins, Value("AB ")}}, {1, 3}},
    {"NameBeginsWithTwoBlanks", {{"name", kBegins, Value("AB  ")}}, {1}},
    {"NameBeginsWithNothing", {{"name", kBegins, Value("")}}, {1, 2, 3, 4, 5, 6, 7}},
    {"NameBeginsWithSmallLetters", {{"name", kBegins, Value("a")}}, {4}},
    {"NameLessInByteOrder", {{"name", kLt, Value("AB")}}, {5}},
    {"NameLessOrEqualIgnoresTrailingBlanks", {{"name", kLe, Value("AB ")}}, {1, 5}},
    {"NameGreaterOrEqualInByteOrder", {{"name", kGe, Value("AB D")}}, {2, 3, 4, 6, 7}},
    {"MemoEqualIgnoresTrailingBlanks", {{"memo", kEq, Value("AB")}}, {1, 5}},
    {"MemoBeginsWith", {{"memo", kBegins, Value("AB")}}, {1, 4, 5}},
    {"MemoGreater", {{"memo", kGt, Value("AB")}}, {2, 4, 6, 7}},
    {"WholeNumberLessThanAFraction", {{"qty", kLt, dec("5.5")}}, {1, 2, 3, 6}},
    {"WholeNumberEqualToAFraction", {{"qty", kEq, dec("5.5")}}, {}},
    {"WholeNumberNotEqualToAFraction", {{"qty", kNe, dec("5.5")}}, {1, 2, 3, 4, 5, 6, 7}},
    {"WholeNumberAtLeastANegativeFraction", {{"qty", kGe, dec("-2.5")}}, {1, 3, 4, 5, 6, 7}},
    {"WholeNumberEqualToText", {{"qty", kEq, Value("5")}}, {1, 6}},
    {"WholeNumberGreater", {{"qty", kGt, dec("5")}}, {4, 5, 7}},
    {"NumberEqualToTheRoundedValue", {{"price", kEq, dec("1.01")}}, {4}},
    {"NumberEqualToMorePlacesThanStored", {{"price", kEq, dec("1.005")}}, {}},
    {"NumberLess", {{"price", kLt, dec("1.25")}}, {3, 4, 5, 6}},
    {"NumberLessOrEqual", {{"price", kLe, dec("1.25")}}, {1, 3, 4, 5, 6}},
    {"NumberGreater", {{"price", kGt, dec("1.245")}}, {1, 2, 7}},
    {"NumberNotEqualToZero", {{"price", kNe, Value(int64_t{0})}}, {1, 2, 4, 5, 6, 7}},
    {"DateEmpty", {{"day", kEq, Value(Date())}}, {2, 6}},
    {"DateLessPutsEmptyFirst", {{"day", kLt, Value(Date(2024, 3, 1))}}, {2, 3, 4, 6}},
    {"DateFromText", {{"day", kGe, Value("03/01/2024")}}, {1, 5, 7}},
    {"DateNotEmpty", {{"day", kNe, Value(Date())}}, {1, 3, 4, 5, 7}},
    {"DateTimeEqualToTheWholeSecond", {{"stamp", kEq, Value(at(2024, 3, 1, 10, 0, 0))}}, {1, 5}},
    {"DateTimeLessOrEqual", {{"stamp", kLe, Value(at(2024, 3, 1, 10, 0, 0))}}, {1, 2, 4, 5, 7}},
    {"DateTimeGreater", {{"stamp", kGt, Value(at(2024, 3, 1, 10, 0, 0))}}, {3, 6}},
    {"DateTimeEmpty", {{"stamp", kEq, Value(DateTime())}}, {2}},
    {"LogicalTrue", {{"ok", kEq, Value(true)}}, {1, 3, 6}},
    {"LogicalFromText", {{"ok", kEq, Value("F")}}, {2, 4, 5, 7}},
    {"LogicalGreaterThanFalse", {{"ok", kGt, Value(false)}}, {1, 3, 6}},
    {"BeginsWithOnALogicalIsEqual", {{"ok", kBegins, Value(true)}}, {1, 3, 6}},
    {"EveryConditionHolds",
     {{"name", kBegins, Value("AB")}, {"ok", kEq, Value(true)}, {"price", kGt, dec("1")}},
     {1}},
};

class TableFilterTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        // Widths and decimals decide several cases. price keeps two places, so 1.005 is stored as
        // 1.01 and matches only the rounded value; qty keeps none, so no row equals 5.5 and every
        // row differs from it.
        r.add(TableDef{"conds",
                       DatabaseKind::DataSet,
                       {{"name", 'C', 8, 0},
                        {"memo", 'M', 10, 0},
                        {"qty", 'N', 6, 0},
                        {"price", 'N', 8, 2},
                        {"day", 'D', 8, 0},
                        {"stamp", 'T', 8, 0},
                        {"ok", 'L', 1, 0}},
                       {{"name", "name"}}});
    }

    /// Seven rows around the edges of each comparison.
    Table& conds() {
        // Must be the same object on each call, since it carries the filter and the position that
        // the scan loops count on from one call to the next.
        if (m_conds) {
            return *m_conds;
        }
        Database& db = dataSet();
        const TableSchema& schema = *m_registry.find("conds");
        db.createTable(schema);
        m_conds = db.open(schema, "conds");
        struct Row {
            const char* name;
            const char* memo;
            int64_t qty;
            const char* price;
            Date day;
            DateTime stamp;
            bool ok;
        };
        // Names compare by byte with the shorter one padded with blanks. Against "AB D", the third
        // character decides for "ABC" and "AB!": both "C" and "!" sort above a blank, so rows 2
        // and 7 are greater, while "AB" in row 1 is less because its fourth character is a blank.
        const Row rows[] = {
            {"AB", "AB  ", 5, "1.25", Date(2024, 3, 1), at(2024, 3, 1, 10, 0, 0), true},
            {"ABC", "ab", -3, "10.10", Date(), DateTime(), false},
            {"AB D", "", 0, "0", Date(2024, 2, 29), at(2024, 3, 1, 10, 0, 1), true},
            {"ab", "ABC", 12, "1.005", Date(2023, 12, 31), at(2024, 3, 1, 9, 59, 59), false},
            {"", "AB", 7, "-2.50", Date(2024, 3, 1), DateTime(), false},
            {"B", "B", 5, "1.24", Date(), at(2024, 3, 2, 0, 0, 0), true},
            {"AB!", "Z", 100, "99.99", Date(2024, 3, 2), at(2023, 1, 1, 0, 0, 0), false},
        };
        // Appending to a new table in array order makes these records 1 to 7, the numbers the
        // cases name.
        for (const Row& row : rows) {
            Record r(schema);
            r.set("name", Value(row.name));
            r.set("memo", Value(row.memo));
            r.set("qty", Value(row.qty));
            r.set("price", dec(row.price));
            r.set("day", Value(row.day));
            r.set("stamp", Value(row.stamp));
            r.set("ok", Value(row.ok));
            (void)m_conds->append(r);
        }
        // A fraction of a second, as SQL may store it: the table reads whole seconds.
        db.connection().exec("UPDATE " + db.qualified("conds__all") +
                             " SET stamp = '2024-03-01 10:00:00.5' WHERE _recno = 5");
        // Row 5 was appended with an empty stamp. After the update it reads as 10:00:00, so the
        // cases expect it beside row 1 for equality and leave row 2 as the one empty stamp.
        return *m_conds;
    }

    std::vector<int64_t> forwards() {
        std::vector<int64_t> rows;
        for (conds().goTop(); !conds().eof(); conds().skip()) {
            rows.push_back(conds().recno());
        }
        return rows;
    }

    std::vector<int64_t> backwards() {
        std::vector<int64_t> rows;
        // Moving back from the first row sets bof and leaves the table on that row, so without the
        // bof test the loop would not end. The eof test covers a filter that passes no row.
        // Inserting at the front puts the numbers in record order, so one expected list serves
        // both directions.
        for (conds().goBottom(); !conds().eof() && !conds().bof(); conds().skip(-1)) {
            rows.insert(rows.begin(), conds().recno());
        }
        return rows;
    }

    void TearDown() override {
        // The table was opened from the store, so it has to go before the base class takes the
        // store down.
        m_conds.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<Table> m_conds;
};

TEST_P(TableFilterTest, ConditionsSaidInSqlPassTheRowsTheSameTestInCppPasses) {
    for (const FilterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The null second member means there is no C++ test, so the conditions alone choose the
        // rows.
        conds().setFilter(TableFilter{c.conditions, nullptr});
        EXPECT_EQ(forwards(), c.rows);
        EXPECT_EQ(backwards(), c.rows);

        std::vector<FieldCondition> conditions = c.conditions;
        // The same conditions as a plain function, evaluated by matches() on each record. The
        // lambda holds its own copy, so the filter does not depend on a local of this loop.
        conds().setFilter([conditions](const Record& r) {
            return std::all_of(conditions.begin(), conditions.end(),
                               [&](const FieldCondition& k) { return matches(r, k); });
        });
        EXPECT_EQ(forwards(), c.rows);
    }
}

TEST_P(TableFilterTest, ARestInCppNarrowsTheConditionsAndBadConditionsAreRefused) {
    // The name passes rows 1, 2, 3 and 7; their quantities are 5, -3, 0 and 100, so the C++ part
    // leaves 1 and 7.
    conds().setFilter(TableFilter{{{"name", kBegins, Value("AB")}},
                                  [](const Record& r) { return r.get("qty").integer() > 0; }});
    EXPECT_EQ(forwards(), (std::vector<int64_t>{1, 7}));
    ASSERT_TRUE(conds().setOrder("name"));
    EXPECT_TRUE(conds().seek(Value("AB")));
    EXPECT_EQ(conds().recno(), 1);
    EXPECT_TRUE(conds().seek(Value("AB!")));
    EXPECT_EQ(conds().recno(), 7);
    // Row 2 is named "ABC", but its quantity of -3 keeps it out of the filter, and a seek must not
    // find a row the filter hides.
    EXPECT_FALSE(conds().seek(Value("ABC")));

    // Both mistakes are reported by setFilter() itself, before any scan. An unknown field and a
    // value that cannot become the field's type give different exceptions; the text "5" is
    // accepted for qty in the cases above, "many" is not.
    EXPECT_THROW(conds().setFilter(TableFilter{{{"nosuch", kEq, Value("x")}}, nullptr}),
                 std::out_of_range);
    EXPECT_THROW(conds().setFilter(TableFilter{{{"qty", kEq, Value("many")}}, nullptr}),
                 std::invalid_argument);
}

QUORVANE_INSTANTIATE_ENGINES(TableFilterTest);

TEST(PrefixBound, IsTheNextTextInCodePointOrderAndStaysValidUtf8) {
    // Each pair is a text and its expected bound: the last code point goes up by one. Raising the
    // last byte instead would turn C2 BF into C2 C0, which is not valid UTF-8. A last code point
    // with no successor is dropped and the one before it raised; an empty text has nothing to
    // raise and stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "abd"},
        {"a\xC2\xBF", "a\xC3\x80"},                  // U+00BF -> U+00C0
        {"\xE2\x82\xAC", "\xE2\x82\xAD"},              // U+20AC -> U+20AD
        {"x\xED\x9F\xBF", "x\xEE\x80\x80"},            // U+D7FF -> U+E000, past the surrogates
        {"a\xF4\x8F\xBF\xBF", "b"},                  // U+10FFFF has no next: raise the one before
        {"\x7F", "\xC2\x80"},
        {"", ""},
    };
    for (const auto& [text, bound] : cases) {
        EXPECT_EQ(prefixBound(text), bound) << text;
    }
}

}  // namespace
}  // namespace quorvane::platform
