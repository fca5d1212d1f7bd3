/*
 * Checks the compiler for xBase index key expressions against one sample table. A first set of
 * cases compiles an expression, fills a record and compares the key's kind, width and value; a
 * second holds expressions that must be refused at compile time with a telling message; a third
 * asks which expressions are nothing but one field. The last test goes through TableSchema, which
 * hands out the tags of its definition already compiled. Compiling needs only the schema, and a
 * record comes in at evaluation, so kind and width are known before a row is read.
 */
#include "platform/store/key_expression.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::platform {
namespace {

// Builds the sample table the cases refer to. The order of the fields matters: the single-field
// cases expect positions counted from zero, code at 2, stamp at 5 and flag at 10, so a new field
// belongs at the end. The widths matter as well, since text fields enter a key padded to them.
TableSchema ordersTable() {
    TableDef def;
    def.name = "orders";
    def.fields = {
        {"tablename", 'C', 10, 0}, {"fieldname", 'C', 10, 0}, {"code", 'C', 6, 0},
        {"name", 'C', 20, 0},      {"orderdate", 'D', 8, 0},  {"stamp", 'T', 8, 0},
        {"qty", 'N', 5, 0},        {"price", 'N', 8, 2},      {"amount", 'Y', 8, 4},
        {"recid", 'I', 4, 0},      {"flag", 'L', 1, 0},       {"notes", 'M', 4, 0},
    };
    return TableSchema(std::move(def));
}

// One expression with the fields to set and the key it must give. Fields left out of values keep
// what a fresh Record holds: blanks for text, false for a logical, an empty date.
struct KeyCase {
    const char* name;
    const char* expression;
    std::vector<std::pair<const char*, Value>> values;
    // Compared with its blanks, so padding is part of the expectation: code set to ab must give ab
    // and four blanks.
    Value expected;
    // N fields without decimals count as Integer, those with decimals or of type Y as Number:
    // qty+recid is Integer, price-1 is Number. An iif over both kinds gives Number, so a qty of 4
    // comes out as Decimal(4).
    ValueKind kind;
    // The widest text the key can have, taken from the declared widths and not from the row:
    // alltrim(name)+code is 20 + 6 = 26, although the value tested has 9 characters. It is 0 for
    // kinds other than text.
    int width;
};

// Found by GoogleTest through the namespace of KeyCase, so that a failing case prints its
// expression instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.expression;
}

// Text functions count characters, not bytes: left(name,4) keeps Café whole though its last letter
// takes two bytes in UTF-8, and substr(name,4,3) of Café au lait starts with that letter. An iif
// pads its shorter branch to the longer one, so BIG becomes five characters beside SMALL and the
// key keeps one width.
class KeyExpressionCase : public ::testing::TestWithParam<KeyCase> {};

// Names are matched without regard to case, and an alias before a field is dropped whatever it
// says: x->code reads code of orders. Functions may be shortened, as subs and allt are. Trimming
// lets later parts move: alltrim(name)+code puts Z right after Lee, while
// padr(alltrim(name),8)+code starts code at the ninth character whatever the length of the name.
TEST_P(KeyExpressionCase, EvaluatesAsXbase) {
    const KeyCase& c = GetParam();
    TableSchema table = ordersTable();
    auto key = KeyExpression::compile(c.expression, table);
    // The key was compiled for this schema, so the record is made on it too.
    Record record(table);
    for (const auto& [field, value] : c.values) {
        record.set(field, value);
    }
    // Kind and width are read before evaluation, as they depend on the expression and the schema
    // alone.
    EXPECT_EQ(key->kind(), c.kind);
    EXPECT_EQ(key->width(), c.width);
    EXPECT_EQ(key->evaluate(record), c.expected);
}

const Date kDate(2024, 3, 7);
// The time of day is there to be dropped: dtos(stamp) and ttod(stamp) must give the same day as
// kDate.
const DateTime kStamp(Date(2024, 3, 7), 13, 5, 0);

// str rounds half away from zero and gives up decimals before digits: 123.45 in str(price,5,2)
// would need six characters, so one decimal goes and 123.5 is left. When the whole part does not
// fit, as 12345 in width 3, the result is all asterisks. Fields enter padded, so right(code,3) of
// ABCD is D and two blanks, and padl(code,8) adds two blanks before the padded 12. The = operator
// compares as far as its right side, so ABCD = 'AB' holds; == counts the padding, so a code of AB
// is not equal to 'AB'.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyExpressionCase,
    ::testing::Values(
        KeyCase{
            "NegatedLogicalKey", "!flag", {{"flag", true}}, Value(false), ValueKind::Logical, 0},
        KeyCase{"ComparisonKey", "qty > 1", {{"qty", 2}}, Value(true), ValueKind::Logical, 0},
        KeyCase{"MonthAndYearOfADate",
                "str(month(orderdate),2)+str(year(orderdate),4)",
                {{"orderdate", kDate}},
                Value(" 32024"),
                ValueKind::Text,
                6},
        KeyCase{"SoundexOfAName",
                "soundex(name)",
                {{"name", "Smyth"}},
                Value("S530"),
                ValueKind::Text,
                4},
        KeyCase{"SoundexOfNoLetters",
                "soundex(name)",
                {{"name", "12"}},
                Value("    "),
                ValueKind::Text,
                4},
        KeyCase{"UpperConcatPadsEachField",
                "upper(tablename)+upper(fieldname)",
                {{"tablename", "Orders"}, {"fieldname", "CustNo"}},
                Value("ORDERS    CUSTNO    "),
                ValueKind::Text,
                20},
        KeyCase{"EmptyFieldsAreAllBlanks",
                "upper(tablename)+upper(fieldname)",
                {},
                Value(std::string(20, ' ')),
                ValueKind::Text,
                20},
        KeyCase{"FieldNamesAndFunctionsIgnoreCase",
                "UPPER(TableName)+Lower(FIELDNAME)",
                {{"tablename", "ab"}, {"fieldname", "CD"}},
                Value("AB        cd        "),
                ValueKind::Text,
                20},
        KeyCase{"AliasDotIsDropped",
                "orders.code",
                {{"code", "ab"}},
                Value("ab    "),
                ValueKind::Text,
                6},
        KeyCase{"AliasArrowIsDropped",
                "upper(x->code)",
                {{"code", "ab"}},
                Value("AB    "),
                ValueKind::Text,
                6},
        KeyCase{"DtosOfEmptyDateIsBlanks",
                "dtos(orderdate)",
                {},
                Value("        "),
                ValueKind::Text,
                8},
        KeyCase{"DtosOfDate",
                "dtos(orderdate)",
                {{"orderdate", kDate}},
                Value("20240307"),
                ValueKind::Text,
                8},
        KeyCase{"DtosOfDateTime",
                "dtos(stamp)",
                {{"stamp", kStamp}},
                Value("20240307"),
                ValueKind::Text,
                8},
        KeyCase{"DtocOfDate",
                "dtoc(orderdate)",
                {{"orderdate", kDate}},
                Value("03/07/2024"),
                ValueKind::Text,
                10},
        KeyCase{"TtodThenConcat",
                "dtos(ttod(stamp))+code",
                {{"stamp", kStamp}, {"code", "A"}},
                Value("20240307A     "),
                ValueKind::Text,
                14},
        KeyCase{
            "TtodIsADate", "ttod(stamp)", {{"stamp", kStamp}}, Value(kDate), ValueKind::Date, 0},
        KeyCase{
            "DateFieldKey", "orderdate", {{"orderdate", kDate}}, Value(kDate), ValueKind::Date, 0},
        KeyCase{"StrDefaultsToWidthTen",
                "str(qty)",
                {{"qty", 42}},
                Value("        42"),
                ValueKind::Text,
                10},
        KeyCase{"StrWithWidth",
                "code+str(qty,5)",
                {{"code", "X"}, {"qty", 42}},
                Value("X     "
                      "   42"),
                ValueKind::Text,
                11},
        KeyCase{"StrRoundsHalfAwayFromZero",
                "str(price,8,1)",
                {{"price", Decimal::parseOrThrow("12.25")}},
                Value("    12.3"),
                ValueKind::Text,
                8},
        KeyCase{"StrRoundsNegativeAwayFromZero",
                "str(price,8,1)",
                {{"price", Decimal::parseOrThrow("-12.25")}},
                Value("   -12.3"),
                ValueKind::Text,
                8},
        KeyCase{"StrWithoutDecimalsRounds",
                "str(price)",
                {{"price", Decimal::parseOrThrow("2.5")}},
                Value("         3"),
                ValueKind::Text,
                10},
        KeyCase{"StrAddsDecimalsToIntegers",
                "str(qty,7,2)",
                {{"qty", -5}},
                Value("  -5.00"),
                ValueKind::Text,
                7},
        KeyCase{"StrDropsDecimalsThatDoNotFit",
                "str(price,5,2)",
                {{"price", Decimal::parseOrThrow("123.45")}},
                Value("123.5"),
                ValueKind::Text,
                5},
        KeyCase{"StrOverflowIsAsterisks",
                "str(qty,3)",
                {{"qty", 12345}},
                Value("***"),
                ValueKind::Text,
                3},
        KeyCase{
            "StrNegativeOverflow", "str(qty,2)", {{"qty", -10}}, Value("**"), ValueKind::Text, 2},
        KeyCase{"SubstrWithLength",
                "substr(code,2,3)",
                {{"code", "ABCDEF"}},
                Value("BCD"),
                ValueKind::Text,
                3},
        KeyCase{"SubstrToTheEnd",
                "substr(code,3)",
                {{"code", "ABCDEF"}},
                Value("CDEF"),
                ValueKind::Text,
                4},
        KeyCase{"SubstrOfShortTextIsPadded",
                "substr(code,2,3)",
                {{"code", "AB"}},
                Value("B  "),
                ValueKind::Text,
                3},
        KeyCase{"SubstrAbbreviated",
                "subs(code,1,2)",
                {{"code", "ABCDEF"}},
                Value("AB"),
                ValueKind::Text,
                2},
        KeyCase{"SubstrNeverSplitsACharacter",
                "substr(name,4,3)",
                {{"name", "Café au lait"}},
                Value("é a"),
                ValueKind::Text,
                3},
        KeyCase{
            "LeftCuts", "left(name,4)", {{"name", "Smithson"}}, Value("Smit"), ValueKind::Text, 4},
        KeyCase{"LeftWiderThanFieldKeepsField",
                "left(code,10)",
                {{"code", "AB"}},
                Value("AB    "),
                ValueKind::Text,
                6},
        KeyCase{"LeftNeverSplitsACharacter",
                "left(name,4)",
                {{"name", "Café"}},
                Value("Café"),
                ValueKind::Text,
                4},
        KeyCase{"RightOfPaddedField",
                "right(code,3)",
                {{"code", "ABCD"}},
                Value("D  "),
                ValueKind::Text,
                3},
        KeyCase{"RightNeverSplitsACharacter",
                "right(alltrim(name),2)",
                {{"name", "Café"}},
                Value("fé"),
                ValueKind::Text,
                2},
        KeyCase{"RightOfTrimmed",
                "right(alltrim(code),3)",
                {{"code", "ABCD"}},
                Value("BCD"),
                ValueKind::Text,
                3},
        KeyCase{"PadlPadsTheField",
                "padl(code,8)",
                {{"code", "12"}},
                Value("  12    "),
                ValueKind::Text,
                8},
        KeyCase{"PadlWithZeros",
                "padl(alltrim(code),8,'0')",
                {{"code", "12"}},
                Value("00000012"),
                ValueKind::Text,
                8},
        KeyCase{"PadlCutsLongText",
                "padl(name,3)",
                {{"name", "abcdef"}},
                Value("abc"),
                ValueKind::Text,
                3},
        KeyCase{"PadrFixesATrimmedWidth",
                "padr(alltrim(name),8)+code",
                {{"name", "  Lee"}, {"code", "Z"}},
                Value("Lee     Z     "),
                ValueKind::Text,
                14},
        KeyCase{"TrimmedKeyIsVariableLength",
                "alltrim(name)+code",
                {{"name", "  Lee"}, {"code", "Z"}},
                Value("LeeZ     "),
                ValueKind::Text,
                26},
        KeyCase{"LtrimKeepsTrailingBlanks",
                "ltrim(code)",
                {{"code", "  AB"}},
                Value("AB  "),
                ValueKind::Text,
                6},
        KeyCase{"TrimAbbreviated",
                "allt(code)+'|'",
                {{"code", "AB"}},
                Value("AB|"),
                ValueKind::Text,
                7},
        KeyCase{"IifOnLogicalField",
                "iif(flag,'Y','N')+code",
                {{"flag", true}, {"code", "Q"}},
                Value("YQ     "),
                ValueKind::Text,
                7},
        KeyCase{"IifPadsTheShorterBranch",
                "iif(qty > 10 .and. !flag, 'BIG', 'SMALL')",
                {{"qty", 11}},
                Value("BIG  "),
                ValueKind::Text,
                5},
        KeyCase{"IifOrNot",
                "iif(.not. flag .or. qty <= 0, 'A', 'B')",
                {{"flag", true}, {"qty", 3}},
                Value("B"),
                ValueKind::Text,
                1},
        KeyCase{"IifTextEqualsComparesAsFarAsTheRightSide",
                "iif(code = 'AB', '1', '2')",
                {{"code", "ABCD"}},
                Value("1"),
                ValueKind::Text,
                1},
        KeyCase{"IifDoubleEqualsIsExact",
                "iif(code == 'AB', '1', '2')",
                {{"code", "AB"}},
                Value("2"),
                ValueKind::Text,
                1},
        KeyCase{"IifNotEqual",
                "iif(code <> 'AB', '1', '2')",
                {{"code", "AX"}},
                Value("1"),
                ValueKind::Text,
                1},
        KeyCase{"IifHashNotEqual",
                "iif(qty # 3, '1', '2')",
                {{"qty", 3}},
                Value("2"),
                ValueKind::Text,
                1},
        KeyCase{"IifOnDates",
                "iif(orderdate >= ttod(stamp), 'N', 'O')",
                {{"orderdate", kDate}, {"stamp", kStamp}},
                Value("N"),
                ValueKind::Text,
                1},
        KeyCase{"IifNumbers",
                "iif(flag, qty, price)",
                {{"flag", true}, {"qty", 4}},
                Value(Decimal(4)),
                ValueKind::Number,
                0},
        KeyCase{"ValReadsTheLeadingNumber",
                "val(code)",
                {{"code", " 12.5x"}},
                Value(Decimal::parseOrThrow("12.5")),
                ValueKind::Number,
                0},
        KeyCase{"ValOfTextWithoutANumber",
                "val(code)",
                {{"code", "abc"}},
                Value(Decimal()),
                ValueKind::Number,
                0},
        KeyCase{"IntegersAdd",
                "qty+recid",
                {{"qty", 3}, {"recid", 4}},
                Value(int64_t{7}),
                ValueKind::Integer,
                0},
        KeyCase{"NumbersSubtract",
                "price-1",
                {{"price", Decimal::parseOrThrow("2.5")}},
                Value(Decimal::parseOrThrow("1.5")),
                ValueKind::Number,
                0},
        KeyCase{"CurrencyIsANumber",
                "-amount",
                {{"amount", Decimal::parseOrThrow("2.5")}},
                Value(Decimal::parseOrThrow("-2.5")),
                ValueKind::Number,
                0},
        KeyCase{"LiteralsInEveryQuote",
                "[<]+code+\"|\"+'>'",
                {{"code", "ab"}},
                Value("<ab    |>"),
                ValueKind::Text,
                9}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// One expression that must not compile, with a fragment of the message that tells why. Only the
// fragment is looked for, so the wording around it stays free.
struct RefusedCase {
    const char* name;
    const char* expression;
    const char* reason;  // part of the message
};

class KeyExpressionRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(KeyExpressionRefused, ThrowsNamingTheExpression) {
    const RefusedCase& c = GetParam();
    TableSchema table = ordersTable();
    // Only std::invalid_argument counts as a refusal; another type of exception escapes the
    // handler and GoogleTest reports it as a failure.
    try {
        (void)KeyExpression::compile(c.expression, table);
        // Reached only when compile accepted the text; FAIL records the failure and leaves the
        // test.
        FAIL() << "compiled: " << c.expression;
    } catch (const std::invalid_argument& e) {
        std::string message = e.what();
        // The whole expression must appear unchanged between single quotes, even where it is
        // blank: the Empty case looks for two spaces in quotes.
        EXPECT_NE(message.find(std::string("'") + c.expression + "'"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// Kinds are judged from the schema, so upper(qty) is refused without a row. The width given to str
// must be a whole number written in the expression, from 1 to 255: a width read from a field, as
// in str(qty,qty), would leave the key's width unknown at compile time. Positions in substr start
// at 1. A date-time must go through ttod() or dtos() inside a longer expression, although the bare
// field stamp compiles, as the single-field cases show.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyExpressionRefused,
    ::testing::Values(
        RefusedCase{"UnknownField", "upper(tablename)+upper(nosuch)", "no field 'nosuch'"},
        RefusedCase{"UnknownFieldBehindAlias", "orders.nosuch", "no field 'nosuch'"},
        RefusedCase{"UnclosedCall", "upper(tablename", "expected"},
        RefusedCase{"DanglingOperator", "tablename +", "ends too soon"},
        RefusedCase{"TwoFieldsWithoutOperator", "tablename fieldname", "unexpected 'fieldname'"},
        RefusedCase{"UnclosedText", "code+'abc", "not closed"},
        RefusedCase{"BadCharacter", "code @ 1", "unexpected character '@'"},
        RefusedCase{"Empty", "  ", "empty"}, RefusedCase{"MemoField", "upper(notes)", "memo"},
        RefusedCase{"TextMinus", "tablename - fieldname", "'-' on text"},
        RefusedCase{"TextPlusNumber", "tablename + qty", "cannot add"},
        RefusedCase{"DtosOfText", "dtos(code)", "needs a date"},
        RefusedCase{"UpperOfNumber", "upper(qty)", "needs text"},
        RefusedCase{"StrWidthFromAField", "str(qty,qty)", "whole number"},
        RefusedCase{"StrWidthZero", "str(qty,0)", "from 1 to 255"},
        RefusedCase{"SubstrFromZero", "substr(code,0,2)", "from 1"},
        RefusedCase{"TooManyArguments", "upper(code,1)", "takes 1 argument"},
        RefusedCase{"UnknownFunction", "frobnicate(code)", "unknown function"},
        RefusedCase{"Deleted", "iif(deleted(),'D',code)", "deleted()"},
        RefusedCase{"DateTimeInConcat", "code+stamp", "cannot add"},
        RefusedCase{"BareDateTimeExpression", "iif(flag,stamp,stamp)", "ttod() or dtos()"},
        RefusedCase{"IifOnText", "iif(code,'a','b')", "logical operand"},
        RefusedCase{"IifMixedBranches", "iif(flag,'a',qty)", "branches of one kind"},
        RefusedCase{"CompareTextWithNumber", "iif(code = 1,'a','b')", "cannot compare"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// field is the position in ordersTable counted from zero, or -1 when the key is computed.
struct SingleFieldCase {
    const char* expression;
    int field;
};

class KeyExpressionSingleField : public ::testing::TestWithParam<SingleFieldCase> {};

TEST_P(KeyExpressionSingleField, FindsTheField) {
    TableSchema table = ordersTable();
    EXPECT_EQ(KeyExpression::compile(GetParam().expression, table)->singleField(),
              GetParam().field);
}

// Letter case, surrounding blanks and an alias do not turn a bare field into a computed key, so
// CODE between blanks and orders->Code both give 2. A function or an operator does: upper(code)
// reads a single field yet gives -1, because its value can differ from the stored one.
INSTANTIATE_TEST_SUITE_P(Keys, KeyExpressionSingleField,
                         ::testing::Values(SingleFieldCase{"code", 2}, SingleFieldCase{" CODE ", 2},
                                           SingleFieldCase{"orders.code", 2},
                                           SingleFieldCase{"orders->Code", 2},
                                           SingleFieldCase{"stamp", 5}, SingleFieldCase{"flag", 10},
                                           SingleFieldCase{"upper(code)", -1},
                                           SingleFieldCase{"code+fieldname", -1},
                                           SingleFieldCase{"dtos(orderdate)", -1}));

// The tags come out of the schema compiled, and they are found without regard to case: tabfld is
// asked for as TABFLD.
TEST(KeyExpressionTag, SchemaCompilesItsTags) {
    TableDef def;
    def.name = "dict";
    def.fields = {{"tablename", 'C', 10, 0}, {"fieldname", 'C', 12, 0}};
    def.tags = {{"tabfld", "upper(tablename)+upper(fieldname)"}, {"tablename", "tablename"}};
    TableSchema table(std::move(def));
    const CompiledTag* tag = table.tag("TABFLD");
    // Fatal, as the lines below read through the pointer.
    ASSERT_NE(tag, nullptr);
    // The declared widths added up: 10 for tablename and 12 for fieldname.
    EXPECT_EQ(tag->keyWidth, 22);
    // Set for a key that is computed; the tag on the bare field tablename, checked next, has it
    // unset.
    EXPECT_TRUE(tag->hiddenColumn);
    EXPECT_FALSE(table.tag("tablename")->hiddenColumn);
}

}  // namespace
}  // namespace quorvane::platform
