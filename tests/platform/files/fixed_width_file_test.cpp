/*
 * Exercises the writing and reading of fixed-width text files, from one field up to whole files on
 * disk. Small builder functions make fields, which are gathered into a layout; the layout then
 * goes to a writer or a reader, whose open() must succeed before records pass through.
 * Parameterised cases cover field formatting, layouts that must be refused and malformed input,
 * while single tests follow whole files. The writer and reader tests share one layout and one
 * golden file, so the bytes that the first must produce are the bytes that the second must
 * understand. Refusals are checked by a fragment of the error text.
 */
#include "platform/files/fixed_width_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/files/file_test_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using quorvane::testing::expectMatchesGolden;
using quorvane::testing::goldenFolder;
using quorvane::testing::readFile;
using quorvane::testing::TempDir;
using quorvane::testing::writeFile;

// Leaves start, pad and decimals at their defaults. With no start given, resolve() places the
// field directly after the one before it.
FixedWidthField field(std::string name, int width, FieldAlign align = FieldAlign::Left) {
    FixedWidthField f;
    f.name = std::move(name);
    f.width = width;
    f.align = align;
    return f;
}

// Numbers are right-aligned unless a case changes that. A decimals value of -1 keeps the number's
// own decimals without trailing zeros, so 1.250 in width 8 is written as four blanks and 1.25.
FixedWidthField number(std::string name, int width, int decimals) {
    FixedWidthField f = field(std::move(name), width, FieldAlign::Right);
    f.decimals = decimals;
    return f;
}

// Works on its own copy and returns it, so a field with one unusual setting can be built inside an
// initializer list without a named variable.
template <typename Change>
FixedWidthField with(FixedWidthField f, Change change) {
    change(f);
    return f;
}

// ---------------------------------------------------------------------------------------
// One field: cutting, alignment, padding and number forms

struct FieldCase {
    std::string name;
    FixedWidthField field;
    Value value;
    std::string expected;  // the field's text, or the reason when refused
    // When true, expected is searched for within the error message instead of being compared with
    // the output.
    bool refused = false;
    WidthUnit unit = WidthUnit::Characters;
};

// GoogleTest finds this overload through the namespace of FieldCase, so it has to stay in the same
// one; a failing case is then reported by its name.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedWidthFieldFormat : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FixedWidthFieldFormat, WritesTheFieldAtItsWidth) {
    FixedWidthLayout layout;
    layout.unit = GetParam().unit;
    // Dates come out as eight digits, such as 20240102, which is why width 8 holds a date exactly
    // and width 6 refuses it.
    layout.values.dateStyle = DateStyle::Dtos;
    std::string out;
    std::string error;
    bool ok = FixedWidthWriter::formatField(GetParam().field, GetParam().value, layout, out, error);
    if (GetParam().refused) {
        EXPECT_FALSE(ok) << out;
        EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    } else {
        // Stops here on a refusal, so that the reason is shown rather than a misleading difference
        // in the output.
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(out, GetParam().expected);
    }
}

// Turns a number that is too wide from a refusal into a field full of asterisks: 12345 in width 4
// gives ****.
auto asterisks = [](FixedWidthField& f) { f.overflow = NumberOverflow::Asterisks; };
// The sign stays in front of the zeros and takes one of the columns, so -42 in width 5 becomes
// -0042.
auto zeroPad = [](FixedWidthField& f) { f.zeroPad = true; };
// The point is left out and the digits are scaled by the decimals: 12.3 with two decimals in width
// 6 becomes 001230. The reader must use the same decimals to get the value back.
auto implied = [](FixedWidthField& f) {
    f.zeroPad = true;
    f.impliedDecimal = true;
};

// Whether a number fits is decided after rounding: 9.999 with two decimals becomes 10.00, five
// characters for a width of 4. Halves round away from zero on both sides, 12.345 to 12.35 and
// -12.345 to -12.35. Text is cut rather than refused, and never inside a character: counted in
// bytes, the two-byte é would end at byte 5 of a 4-byte field, so it is dropped whole and a blank
// fills the column. Each case name becomes part of a test name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedWidthFieldFormat,
    ::testing::Values(
        FieldCase{"TextLeftPadded", field("t", 6), "ab", "ab    "},
        FieldCase{"TextRightPadded", field("t", 6, FieldAlign::Right), "ab", "    ab"},
        FieldCase{"TextExactWidth", field("t", 2), "ab", "ab"},
        FieldCase{"TextCutToWidth", field("t", 4), "abcdefg", "abcd"},
        FieldCase{"RightTextCutKeepsItsStart", field("t", 4, FieldAlign::Right), "abcdefg", "abcd"},
        FieldCase{"TextOwnPadCharacter", with(field("t", 5), [](auto& f) { f.pad = '.'; }), "ab",
                  "ab..."},
        FieldCase{"Utf8CountsCharacters", field("t", 4), "caf\xC3\xA9 au", "caf\xC3\xA9"},
        FieldCase{"Utf8CountsBytesWhenAsked", field("t", 4), "caf\xC3\xA9", "caf ", false,
                  WidthUnit::Bytes},
        FieldCase{"TextLineBreakRefused", field("t", 6), "a\r\nb", "line break", true},
        FieldCase{"BlankValueIsAllPadding", number("n", 3, 0), "", "   "},
        FieldCase{"NumberTwoDecimalsRounded", number("n", 8, 2), Decimal::parseOrThrow("12.345"),
                  "   12.35"},
        FieldCase{"NegativeRoundsAwayFromZero", number("n", 8, 2), Decimal::parseOrThrow("-12.345"),
                  "  -12.35"},
        FieldCase{"NumberOwnDecimals", number("n", 8, -1), Decimal::parseOrThrow("1.250"),
                  "    1.25"},
        FieldCase{"WholeNumberGetsDecimals", number("n", 6, 2), int64_t{7}, "  7.00"},
        FieldCase{"NumberLeftAligned",
                  with(number("n", 5, 0), [](auto& f) { f.align = FieldAlign::Left; }), int64_t{42},
                  "42   "},
        FieldCase{"ZeroPadded", with(number("n", 5, 0), zeroPad), int64_t{42}, "00042"},
        FieldCase{"ZeroPaddedNegative", with(number("n", 5, 0), zeroPad), int64_t{-42}, "-0042"},
        FieldCase{"ImpliedDecimalPoint", with(number("n", 6, 2), implied),
                  Decimal::parseOrThrow("12.3"), "001230"},
        FieldCase{"ImpliedDecimalNegative", with(number("n", 6, 2), implied),
                  Decimal::parseOrThrow("-1.5"), "-00150"},
        FieldCase{"NumberExactFit", number("n", 4, 0), int64_t{9999}, "9999"},
        FieldCase{"NumberTooWideRefused", number("n", 4, 0), int64_t{12345}, "does not fit in 4",
                  true},
        FieldCase{"NumberTooWideAsterisks", with(number("n", 4, 0), asterisks), int64_t{12345},
                  "****"},
        FieldCase{"RoundingUpNoLongerFits", number("n", 4, 2), Decimal::parseOrThrow("9.999"),
                  "does not fit", true},
        FieldCase{"ZeroPadTooWideRefused", with(number("n", 3, 0), zeroPad), int64_t{-100},
                  "does not fit", true},
        FieldCase{"DateAsDtos", field("d", 8), Date(2024, 1, 2), "20240102"},
        FieldCase{"EmptyDateIsBlank", field("d", 8), Date(), "        "},
        FieldCase{"DateTooNarrowRefused", field("d", 6), Date(2024, 1, 2), "does not fit", true},
        FieldCase{"LogicalTrue", field("l", 1), true, "T"},
        FieldCase{"LogicalFalseRightAligned", field("l", 3, FieldAlign::Right), false, "  F"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Layouts

struct LayoutCase {
    std::string name;
    std::vector<FixedWidthField> fields;
    std::string reason;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedWidthLayoutCheck : public ::testing::TestWithParam<LayoutCase> {};

// Checks the same layout by two routes: resolve() called directly, and open() on a writer, which
// must fail before it creates the output file.
TEST_P(FixedWidthLayoutCheck, UnusableLayoutIsRefused) {
    FixedWidthLayout layout;
    layout.fields = GetParam().fields;
    std::string error;
    EXPECT_FALSE(layout.resolve(error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

    TempDir dir;
    FixedWidthWriter writer(dir.path() / "out.txt", layout);
    EXPECT_FALSE(writer.open());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
}

// In Overlap, the first field covers columns 1 to 5, so a start of 4 falls inside it.
// TooManyDecimals is 12 wide to leave ample room for seven decimals, so that the decimals alone
// are at fault. SameNameTwice shows that names differing only in case count as equal, which lookup
// by name depends on.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedWidthLayoutCheck,
    ::testing::Values(LayoutCase{"Overlap",
                                 {field("a", 5), with(field("b", 3), [](auto& f) { f.start = 4; })},
                                 "starts at column 4, inside the field before it"},
                      LayoutCase{"NoWidth", {field("a", 0)}, "has no width"},
                      LayoutCase{"ImpliedWithoutDecimals",
                                 {with(field("a", 4), [](auto& f) { f.impliedDecimal = true; })},
                                 "implied decimal point but no decimals"},
                      LayoutCase{"TooManyDecimals", {number("a", 12, 7)}, "more than 6 decimals"},
                      LayoutCase{"SameNameTwice", {field("a", 2), field("A", 2)}, "two fields A"}),
    [](const auto& info) { return info.param.name; });

TEST(FixedWidthLayout, StartColumnsFollowOnOrAreGiven) {
    FixedWidthLayout layout;
    // Columns count from 1: a takes 1 to 3, b follows at 4 and 5, and c is put at 10, leaving a
    // gap from 6 to 9.
    layout.fields = {field("a", 3), field("b", 2),
                     with(field("c", 4), [](auto& f) { f.start = 10; })};
    std::string error;
    ASSERT_TRUE(layout.resolve(error)) << error;
    EXPECT_EQ(layout.fields[1].start, 4);
    EXPECT_EQ(layout.fields[2].start, 10);
    // The width is the last column in use: c starts at 10 and is 4 wide, so it ends at 13. A
    // larger recordWidth takes precedence, as the next check shows.
    EXPECT_EQ(layout.width(), 13);
    layout.recordWidth = 20;
    EXPECT_EQ(layout.width(), 20);
    // Field indexes count from 0, unlike columns, and the lookup ignores case; -1 means that no
    // field has the name.
    EXPECT_EQ(layout.fieldIndex("B"), 1);
    EXPECT_EQ(layout.fieldIndex("z"), -1);
}

// ---------------------------------------------------------------------------------------
// Whole files

FixedWidthLayout recordLayout() {
    FixedWidthLayout layout;
    // The first four fields fill columns 1 to 32. The flag is set at 35, leaving 33 and 34 free,
    // and the date follows at 36 to 43, so a record width of 45 adds two columns after the last
    // field. Any change here also changes what the golden file must hold.
    layout.fields = {field("custno", 8),
                     field("name", 10),
                     number("amount", 9, 2),
                     with(number("qty", 5, 0), zeroPad),
                     with(field("flag", 1), [](auto& f) { f.start = 35; }),
                     field("date", 8)};
    layout.recordWidth = 45;
    layout.values.dateStyle = DateStyle::Dtos;
    return layout;
}

TEST(FixedWidthWriter, WritesTheGoldenRecords) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    FixedWidthWriter w(file, recordLayout());
    ASSERT_TRUE(w.open()) << w.error();
    // The name has 16 characters for 10 columns and is cut to Johnson-Sm, which the reading test
    // expects back.
    ASSERT_TRUE(w.writeRecord({"C1001", "Johnson-Smithers", Decimal::parseOrThrow("1234.5"),
                               int64_t{7}, true, Date(2024, 1, 2)}))
        << w.error();
    // Covers negative numbers in a plain and a zero-padded field, and an empty date, which is
    // written as blanks.
    ASSERT_TRUE(w.writeRecord({"C2", "Ann", Decimal(-5), int64_t{-3}, false, Date()})) << w.error();
    // The output file appears under its own name only after commit(), so the comparison has to
    // come later.
    ASSERT_TRUE(w.commit()) << w.error();
    EXPECT_EQ(w.recordsWritten(), 2);
    expectMatchesGolden(file, "fixed_width_records");
}

TEST(FixedWidthWriter, RefusedRecordIsNotWrittenAndNamesLineAndField) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    FixedWidthLayout layout;
    layout.fields = {field("code", 3), number("amount", 6, 2)};
    layout.lineEnd = "\n";
    FixedWidthWriter w(file, layout);
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.writeRecord({"A", Decimal(1)}));
    // With two decimals the value becomes 123456.00, nine characters for a width of 6. The message
    // counts lines and fields from 1, and the line is the one the record would have taken.
    EXPECT_FALSE(w.writeRecord({"B", Decimal(123456)}));
    EXPECT_EQ(w.error(), file.string() +
                             ", line 2, field 2 (amount): the value 123456.00 does not fit in 6 "
                             "characters");
    // Too many values refuse the record, whereas too few are accepted and the remaining fields are
    // filled with blanks, as the record D shows.
    EXPECT_FALSE(w.writeRecord({"C", Decimal(1), "extra"}));
    EXPECT_NE(w.error().find("3 values for a layout of 2 fields"), std::string::npos);
    ASSERT_TRUE(w.writeRecord({"D"}));
    ASSERT_TRUE(w.commit());
    // The refused records leave no bytes behind, and D follows A directly. Each line has 3 + 6 = 9
    // columns before its line end.
    EXPECT_EQ(readFile(file), "A    1.00\nD        \n");
}

TEST(FixedWidthWriter, Windows1252CountsOneByteACharacterAndRefusesOthers) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    FixedWidthLayout layout;
    layout.fields = {field("name", 5), field("sign", 2)};
    layout.encoding = TextEncoding::Windows1252;
    FixedWidthWriter w(file, layout);
    ASSERT_TRUE(w.open());
    // The name has six characters, so the exclamation mark is cut at width 5. In the output é
    // becomes the single byte E9 and the euro sign 80, with one blank filling the second column of
    // sign.
    ASSERT_TRUE(w.writeRecord({"Caf\xC3\xA9s!", "\xE2\x82\xAC"}));
    EXPECT_FALSE(w.writeRecord({"\xE4\xB8\xAD", ""}));
    EXPECT_NE(w.error().find("line 2, field 1 (name): the value holds a character that cannot "
                             "be written in Windows-1252"),
              std::string::npos)
        << w.error();
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(file), "Caf\xe9s\x80 \r\n");
}

TEST(FixedWidthWriter, WithoutCommitNothingIsPutInPlace) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    {
        // The inner block makes the writer's destructor run before the checks, with a record
        // written but no commit().
        FixedWidthWriter w(file, recordLayout());
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.writeRecord({"C1"}));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // An empty folder shows that no temporary output is left behind either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(FixedWidthReader, ReadsTheGoldenRecordsByName) {
    std::vector<FixedWidthRecord> records;
    std::string error;
    ASSERT_TRUE(FixedWidthReader::readAll(goldenFolder() / "fixed_width_records.expected",
                                          recordLayout(), records, error))
        << error;
    ASSERT_EQ(records.size(), 2u);
    const FixedWidthRecord& a = records[0];
    // Names are matched without regard to case. text() strips the padding, while raw() returns the
    // field at its full width.
    EXPECT_EQ(a.text("CUSTNO"), "C1001");
    EXPECT_EQ(a.raw(0), "C1001   ");
    EXPECT_EQ(a.text("name"), "Johnson-Sm");
    EXPECT_EQ(a.number("amount"), Decimal::parseOrThrow("1234.5"));
    EXPECT_EQ(a.number("qty"), Decimal(7));
    EXPECT_EQ(a.text("flag"), "T");
    EXPECT_EQ(a.text("date"), "20240102");
    // An unknown name reads as empty text, just like a blank field, so hasField() is needed to
    // tell the two apart.
    EXPECT_EQ(a.text("nosuch"), "");
    EXPECT_FALSE(a.hasField("nosuch"));
    EXPECT_EQ(a.lineNumber(), 1);
    const FixedWidthRecord& b = records[1];
    EXPECT_EQ(b.number("amount"), Decimal(-5));
    EXPECT_EQ(b.number("qty"), Decimal(-3));
    EXPECT_EQ(b.text("date"), "");
    EXPECT_EQ(b.lineNumber(), 2);
}

TEST(FixedWidthReader, NumbersWithImpliedDecimalsPadsAndAsterisks) {
    FixedWidthLayout layout;
    layout.fields = {with(number("price", 6, 2), implied), number("qty", 4, 0),
                     with(field("code", 4), [](auto& f) { f.pad = '*'; })};
    // The line splits into -00150, **** and AB**. The first is -150 with two implied decimals, so
    // -1.5; asterisks in a number field yield no value; in the last field they are its pad
    // character and are stripped.
    auto reader = FixedWidthReader::fromBytes("-00150****AB**\n", "in.txt", layout);
    ASSERT_TRUE(reader.open()) << reader.error();
    FixedWidthRecord r;
    ASSERT_EQ(reader.next(r), FixedWidthReader::Result::Record) << reader.error();
    EXPECT_EQ(r.number("price"), Decimal::parseOrThrow("-1.5"));
    EXPECT_EQ(r.number("qty"), std::nullopt);
    EXPECT_EQ(r.text("code"), "AB");
}

TEST(FixedWidthReader, ColumnsCountCharactersBytesOrWindows1252) {
    struct Row {
        TextEncoding encoding;
        WidthUnit unit;
        int firstWidth;
        std::string bytes;
    };
    // The first field holds the same text in each row, but é takes two bytes in UTF-8 and one in
    // Windows-1252, so the width is 5 when UTF-8 bytes are counted and 4 otherwise. A wrong count
    // would shift the x out of the second field.
    for (const Row& row :
         {Row{TextEncoding::Utf8, WidthUnit::Characters, 4, "caf\xC3\xA9x\n"},
          Row{TextEncoding::Utf8, WidthUnit::Bytes, 5, "caf\xC3\xA9x\n"},
          Row{TextEncoding::Windows1252, WidthUnit::Characters, 4, "caf\xE9x\n"}}) {
        FixedWidthLayout layout;
        layout.fields = {field("a", row.firstWidth), field("b", 1)};
        layout.encoding = row.encoding;
        layout.unit = row.unit;
        auto reader = FixedWidthReader::fromBytes(row.bytes, "in.txt", layout);
        ASSERT_TRUE(reader.open());
        FixedWidthRecord r;
        ASSERT_EQ(reader.next(r), FixedWidthReader::Result::Record) << reader.error();
        // Text is handed out as UTF-8 whatever the encoding of the file.
        EXPECT_EQ(r.text("a"), "caf\xC3\xA9");
        EXPECT_EQ(r.text("b"), "x");
    }
}

TEST(FixedWidthReader, ShortLastFieldsReadEmptyWhenTheLayoutAllowsThem) {
    FixedWidthLayout layout;
    layout.fields = {field("a", 3), field("b", 4), field("c", 2)};
    layout.allowShortLastFields = true;
    // The first line ends inside b, which keeps the part that is there, and the second ends before
    // b. Without allowShortLastFields a short line is an error.
    auto reader = FixedWidthReader::fromBytes("abcde\r\nxyz\r\n", "in.txt", layout);
    ASSERT_TRUE(reader.open());
    FixedWidthRecord r;
    ASSERT_EQ(reader.next(r), FixedWidthReader::Result::Record) << reader.error();
    EXPECT_EQ(r.text("a"), "abc");
    EXPECT_EQ(r.text("b"), "de");
    EXPECT_EQ(r.text("c"), "");
    ASSERT_EQ(reader.next(r), FixedWidthReader::Result::Record) << reader.error();
    // The record object is reused, so this also shows that the text de from the line before does
    // not linger.
    EXPECT_EQ(r.text("b"), "");
    EXPECT_EQ(reader.next(r), FixedWidthReader::Result::End);
}

TEST(FixedWidthReader, BlankLinesTrailingBlanksAndTheEndOfFileMarkAreNotRecords) {
    FixedWidthLayout layout;
    layout.fields = {field("a", 2)};
    // Blanks after the last column are tolerated, the empty line is skipped, and the byte 1A at
    // the end is taken as an end-of-file mark rather than as a short record.
    auto reader = FixedWidthReader::fromBytes("ab   \r\n\r\ncd\r\n\x1A", "in.txt", layout);
    ASSERT_TRUE(reader.open());
    FixedWidthRecord r;
    std::vector<int64_t> lines;
    while (reader.next(r) == FixedWidthReader::Result::Record) {
        lines.push_back(r.lineNumber());
    }
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(lines, (std::vector<int64_t>{1, 3}));
}

struct MalformedCase {
    std::string name;
    std::string bytes;
    // Counts the records that must read well before the bad line. It can differ from badLine - 1,
    // because blank lines are counted as lines but not as records.
    int goodRecords;
    int badLine;
    std::string reason;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedWidthMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(FixedWidthMalformed, ErrorNamesFileAndLine) {
    TempDir dir;
    auto file = dir.path() / "in.txt";
    writeFile(file, GetParam().bytes);
    FixedWidthLayout layout;
    layout.fields = {field("a", 3), field("b", 4)};
    layout.maxLineBytes = 32;
    FixedWidthReader reader(file, layout);
    ASSERT_TRUE(reader.open()) << reader.error();
    FixedWidthRecord record;
    for (int i = 0; i < GetParam().goodRecords; ++i) {
        ASSERT_EQ(reader.next(record), FixedWidthReader::Result::Record) << reader.error();
    }
    // A fresh record shows that a failed next() does not fill in part of the bad line.
    FixedWidthRecord untouched;
    EXPECT_EQ(reader.next(untouched), FixedWidthReader::Result::Error);
    EXPECT_EQ(untouched.size(), 0u);
    std::string prefix = file.string() + ", line " + std::to_string(GetParam().badLine) + ": ";
    EXPECT_EQ(reader.error().substr(0, prefix.size()), prefix) << reader.error();
    EXPECT_NE(reader.error().find(GetParam().reason), std::string::npos) << reader.error();
    // The error is lasting: a further call reports it again and does not go on to the next line.
    EXPECT_EQ(reader.next(untouched), FixedWidthReader::Result::Error);

    std::vector<FixedWidthRecord> all;
    std::string error;
    EXPECT_FALSE(FixedWidthReader::readAll(file, layout, all, error));
    // The good record before the bad line is not handed out either; readAll() yields the whole
    // file or nothing.
    EXPECT_TRUE(all.empty());
    EXPECT_THROW((void)FixedWidthReader::readAllOrThrow(file, layout), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FixedWidthMalformed,
    ::testing::Values(MalformedCase{"ShortLine", "abcdefg\r\nabcde\r\n", 1, 2,
                                    "the line is 5 characters long; a record needs 7"},
                      MalformedCase{"TextPastTheRecord", "abcdefg\nabcdefgh\n", 1, 2,
                                    "holds text after column 7"},
                      MalformedCase{"LineOverLimit",
                                    "abcdefg\r\n\r\n" + std::string(40, 'x') + "\r\n", 1, 3,
                                    "longer than 32 bytes"},
                      MalformedCase{"InvalidUtf8",
                                    "abcdefg\nab\xff"
                                    "defg\n",
                                    1, 2, "not valid UTF-8"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::platform
