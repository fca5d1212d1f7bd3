/*
 * Drives the delimited-text reader and writer against each other, against Python's csv module,
 * against golden files, and against input and values they must refuse. One table of awkward values
 * feeds both the round trips and the Python comparisons, and the parameterized suites run one test
 * body over a table of named cases. Normal use is open, then heading, rows or records, then for a
 * writer commit, without which the target file keeps its old content. Reader and writer report
 * failure through a return value plus an error() text, so many tests check the result and the
 * wording together. Files live in a TempDir created inside the test.
 */
#include "platform/files/delimited_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/file_test_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using quorvane::testing::expectMatchesGolden;
using quorvane::testing::readFile;
using quorvane::testing::runCommand;
using quorvane::testing::TempDir;
using quorvane::testing::writeFile;
using Rows = std::vector<std::vector<std::string>>;

// Values that break naive writers and readers: every separator in use, quotes, each kind of
// line break, blanks at the edges, empty text and text beyond ASCII.
const std::vector<std::string> kAwkward = {"plain",
                                           "with,comma",
                                           "with\ttab",
                                           "with|pipe",
                                           "say \"hi\"",
                                           "\"",
                                           "\"\"",
                                           "\"a,b\"",
                                           "line1\r\nline2",
                                           "line1\nline2",
                                           "cr\ronly",
                                           "trailing\n",
                                           " padded ",
                                           "",
                                           ",",
                                           "Zo\xC3\xAB caf\xC3\xA9 \xE2\x82\xAC"};

// Puts each value in a row of its own and at both ends of a three-field row, so it meets the start
// of a line, the end of a line and a separator. The 16 values give 33 rows with the all-empty one
// added last. The one-field row holding empty text is the hardest, because its line could be taken
// for a blank one.
Rows awkwardRows() {
    Rows rows;
    for (const auto& v : kAwkward) {
        rows.push_back({v});
        rows.push_back({v, "x", v});
    }
    rows.push_back({"", "", ""});
    return rows;
}

// Reads until the reader stops giving records. A stop through an error fails the test without
// ending it, and the rows read so far are still returned, so the caller's comparison shows how far
// reading got.
Rows readRows(DelimitedReader& reader) {
    Rows rows;
    DelimitedRecord record;
    for (;;) {
        auto r = reader.next(record);
        if (r != DelimitedReader::Result::Record) {
            EXPECT_EQ(r, DelimitedReader::Result::End) << reader.error();
            return rows;
        }
        rows.push_back(record.fields());
    }
}

// ASSERT_TRUE needs a void function and returns only from this one, so after a failure the calling
// test goes on and its own checks fail as well. The commit is what makes the rows visible under
// the file's name.
void writeRows(const std::filesystem::path& file, const DelimitedFormat& format, const Rows& rows) {
    DelimitedWriter writer(file, format);
    ASSERT_TRUE(writer.open()) << writer.error();
    for (const auto& row : rows) {
        ASSERT_TRUE(writer.writeRow(row)) << writer.error();
    }
    ASSERT_TRUE(writer.commit()) << writer.error();
}

// ---------------------------------------------------------------------------------------
// Round trips

struct RoundTripCase {
    std::string name;
    DelimitedFormat format;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of a dump of the object's bytes. The other case types below have one for the
// same reason.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the format by value, so a preset can be altered for one case inside an expression. Passing
// {} starts from the default format.
DelimitedFormat with(DelimitedFormat f, const std::function<void(DelimitedFormat&)>& change) {
    change(f);
    return f;
}

class DelimitedRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Writer and reader get the same format, so whatever the writer adds, such as quotes or a trailing
// separator, must vanish on reading. With a trailing separator, for example, {"plain"} must come
// back as one field and not as two.
TEST_P(DelimitedRoundTrip, AwkwardValuesReadBackUnchanged) {
    TempDir dir;
    auto file = dir.path() / "round.txt";
    Rows rows = awkwardRows();
    writeRows(file, GetParam().format, rows);
    DelimitedReader reader(file, GetParam().format);
    ASSERT_TRUE(reader.open()) << reader.error();
    EXPECT_EQ(readRows(reader), rows);
}

// Covers writeValues, which turns typed values into text before quoting. What comes back is text
// only: -12 reads as "-12", 3.25 as "3.25" and true as "T".
TEST_P(DelimitedRoundTrip, ValuesWithTextQuotingReadBack) {
    TempDir dir;
    auto file = dir.path() / "values.txt";
    DelimitedWriter writer(file, GetParam().format);
    ASSERT_TRUE(writer.open());
    for (const auto& v : kAwkward) {
        ASSERT_TRUE(writer.writeValues(
            {Value(v), Value(int64_t{-12}), Value(Decimal::parseOrThrow("3.25")), Value(true)}))
            << writer.error();
    }
    ASSERT_TRUE(writer.commit());
    DelimitedReader reader(file, GetParam().format);
    ASSERT_TRUE(reader.open());
    Rows expected;
    for (const auto& v : kAwkward) {
        expected.push_back({v, "-12", "3.25", "T"});
    }
    EXPECT_EQ(readRows(reader), expected);
}

// Two cases depend on blanks. The text-quoted preset has text trimming switched off, since "
// padded " must keep its edges, and the trimming reader returns " padded " unchanged only if the
// writer put quotes around it. The Windows-1252 case works because each character in the table
// exists in that code page. The last argument builds the test name from the case name, which must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, DelimitedRoundTrip,
    ::testing::Values(
        RoundTripCase{"CommaWhenNeeded", DelimitedFormat{}},
        RoundTripCase{"CommaAlways",
                      with({}, [](DelimitedFormat& f) { f.quoting = Quoting::Always; })},
        RoundTripCase{"CommaTextQuoted",
                      with(DelimitedFormat::asciiCommaDelimited(),
                           [](DelimitedFormat& f) { f.values.textTrim = TextTrim::None; })},
        RoundTripCase{"CommaTrimmingReader",
                      with({}, [](DelimitedFormat& f) { f.trimUnquoted = true; })},
        RoundTripCase{"CommaTrailingSeparator",
                      with({}, [](DelimitedFormat& f) { f.trailingSeparator = true; })},
        RoundTripCase{"CommaWindows1252",
                      with({}, [](DelimitedFormat& f) { f.encoding = TextEncoding::Windows1252; })},
        RoundTripCase{"TabWhenNeeded", DelimitedFormat::tabDelimited()},
        RoundTripCase{"TabAlwaysLf", with(DelimitedFormat::tabDelimited(),
                                          [](DelimitedFormat& f) {
                                              f.quoting = Quoting::Always;
                                              f.lineEnd = "\n";
                                          })},
        RoundTripCase{"PipeWhenNeeded", DelimitedFormat::pipeDelimited()},
        RoundTripCase{"PipeCr", with(DelimitedFormat::pipeDelimited(),
                                     [](DelimitedFormat& f) { f.lineEnd = "\r"; })}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Python's csv module as an independent reader and writer

std::string hexOf(std::string_view bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: byte 0xC3 gives indexes 12 and 3, so "c3", whereas a signed char
    // would be negative here and index outside the digits. Lower-case digits match those of
    // Python's bytes.hex().
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// One line per row: the field count, then each field's UTF-8 bytes in hex.
std::string describe(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        out += std::to_string(row.size());
        for (const auto& field : row) {
            // The blank is written even when the field is empty, as Python's print does between
            // its arguments. The row {"a", ""} gives "2 61 " with a blank at the end on both
            // sides.
            out += " " + hexOf(field);
        }
        out += "\n";
    }
    return out;
}

// Arguments are the file, the separator's character code and the encoding. newline="" hands line
// breaks to the csv module untouched, so "\r\n" inside a quoted value is not turned into "\n". The
// script must use double quotes only, because pythonCommand wraps it in single quotes.
constexpr const char* kPythonReader = R"(
import csv, sys
with open(sys.argv[1], newline="", encoding=sys.argv[3]) as f:
    for row in csv.reader(f, delimiter=chr(int(sys.argv[2]))):
        print(len(row), *[x.encode("utf-8").hex() for x in row])
)";

// Arguments are the hex input, the output file, the separator's character code and the quoting
// constant. Each input line loses its leading R and is split at commas, so "R61,,62" becomes a,
// empty, b, and a bare "R" becomes one empty value. The C++ raw string leaves the backslashes in
// lineterminator for Python to interpret.
constexpr const char* kPythonWriter = R"(
import csv, sys
with open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
    w = csv.writer(out, delimiter=chr(int(sys.argv[3])), quoting=int(sys.argv[4]),
                   lineterminator="\r\n")
    for line in open(sys.argv[1]).read().splitlines():
        w.writerow([bytes.fromhex(x).decode("utf-8") for x in line[1:].split(",")])
)";

// Script and arguments are put between single quotes as they are, so none of them may contain one.
// Python counts "-c" as sys.argv[0], which makes args[0] arrive as sys.argv[1].
std::string pythonCommand(const char* script, const std::vector<std::string>& args) {
    std::string command = std::string(quorvane::testing::kPython) + " -c '" + script + "'";
    for (const auto& a : args) {
        command += " '" + a + "'";
    }
    return command;
}

struct PythonCase {
    std::string name;
    DelimitedFormat format;
    // Used only where Python writes the file; our own writer takes its quoting from the format.
    int pythonQuoting;  // csv.QUOTE_MINIMAL = 0, csv.QUOTE_ALL = 1
};

void PrintTo(const PythonCase& c, std::ostream* os) {
    *os << c.name;
}

class DelimitedPython : public ::testing::TestWithParam<PythonCase> {};

// Shows that the writer's output is understood by a parser that shares no code with the reader,
// which a round trip cannot show.
TEST_P(DelimitedPython, PythonReadsWhatWeWrite) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    auto file = dir.path() / "ours.csv";
    Rows rows = awkwardRows();
    writeRows(file, GetParam().format, rows);
    int status = 0;
    // The separator travels as a number, for example 9 for a tab, so it needs no care in the shell
    // or in the script. The encoding follows the format, since the script must decode the same
    // bytes that the writer encoded.
    std::string seen = runCommand(
        pythonCommand(kPythonReader,
                      {file.string(), std::to_string(int(GetParam().format.separator)),
                       GetParam().format.encoding == TextEncoding::Utf8 ? "utf-8" : "cp1252"}),
        status);
    // Checked before the output, so a script that failed is reported as such and not as a
    // difference in rows.
    ASSERT_EQ(status, 0);
    EXPECT_EQ(seen, describe(rows));
}

// The opposite direction: rows go to Python as hex, Python writes the delimited file, and the
// reader must recover them.
TEST_P(DelimitedPython, WeReadWhatPythonWrites) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    auto input = dir.path() / "rows.hex";
    auto file = dir.path() / "python.csv";
    Rows rows = awkwardRows();
    std::string hexRows;
    // Hex keeps the values' own commas, quotes and line breaks out of the transfer file, where a
    // comma parts fields and a line break parts rows.
    for (const auto& row : rows) {
        hexRows += "R";
        for (size_t i = 0; i < row.size(); ++i) {
            hexRows += (i > 0 ? "," : "") + hexOf(row[i]);
        }
        hexRows += "\n";
    }
    writeFile(input, hexRows);
    int status = 0;
    runCommand(pythonCommand(kPythonWriter, {input.string(), file.string(),
                                             std::to_string(int(GetParam().format.separator)),
                                             std::to_string(GetParam().pythonQuoting)}),
               status);
    ASSERT_EQ(status, 0);
    DelimitedFormat format = GetParam().format;
    // The script writes UTF-8 whatever the case says, so the case's encoding is overridden here.
    // The Windows-1252 case therefore exercises that code page only in the other test.
    format.encoding = TextEncoding::Utf8;
    DelimitedReader reader(file, format);
    ASSERT_TRUE(reader.open()) << reader.error();
    // Comparing the descriptions rather than the rows makes a mismatch show as field counts and
    // hex, where differing line breaks are visible.
    EXPECT_EQ(describe(readRows(reader)), describe(rows));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DelimitedPython,
    ::testing::Values(
        PythonCase{"Comma", DelimitedFormat{}, 0},
        PythonCase{"CommaAlways", with({}, [](DelimitedFormat& f) { f.quoting = Quoting::Always; }),
                   1},
        PythonCase{"Tab", DelimitedFormat::tabDelimited(), 0},
        PythonCase{"Pipe", DelimitedFormat::pipeDelimited(), 1},
        PythonCase{"CommaWindows1252",
                   with({}, [](DelimitedFormat& f) { f.encoding = TextEncoding::Windows1252; }),
                   0}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Golden files

struct GoldenCase {
    // Also handed to expectMatchesGolden to select the expected content, so it is more than a
    // label for the test.
    std::string name;
    DelimitedFormat format;
    // Writes the case's rows only. The test opens the writer before the call and commits after it.
    std::function<void(DelimitedWriter&)> write;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class DelimitedGolden : public ::testing::TestWithParam<GoldenCase> {};

// A round trip would not notice a change made to writer and reader alike; comparing exact bytes
// does.
TEST_P(DelimitedGolden, WritesExactBytes) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    DelimitedWriter writer(file, GetParam().format);
    ASSERT_TRUE(writer.open()) << writer.error();
    GetParam().write(writer);
    ASSERT_TRUE(writer.commit()) << writer.error();
    expectMatchesGolden(file, GetParam().name);
}

// Expects a writer named w in scope. Commas inside a braced list do not split the macro argument,
// because the parentheses of the call enclose them. EXPECT is used so that later rows are still
// written and compared after one fails.
#define EXPECT_WRITTEN(call) EXPECT_TRUE(call) << w.error()

INSTANTIATE_TEST_SUITE_P(
    Files, DelimitedGolden,
    ::testing::Values(
        GoldenCase{"ascii_comma_delimited",
                   with(DelimitedFormat::asciiCommaDelimited(),
                        [](DelimitedFormat& f) {
                            f.decimals = {-1, -1, 2};
                        }),
                   [](DelimitedWriter& w) {
                       EXPECT_WRITTEN(
                           w.writeValues({"Smith   ", int64_t{42}, Decimal::parseOrThrow("12.5"),
                                          Date(2024, 3, 7), true, ""}));
                       EXPECT_WRITTEN(
                           w.writeValues({"O'Brien, Ann", int64_t{-7},
                                          Decimal::parseOrThrow("0.005"), Date(), false, " lead"}));
                   }},
        GoldenCase{"csv_with_heading", DelimitedFormat::csv(),
                   [](DelimitedWriter& w) {
                       EXPECT_WRITTEN(w.writeHeader({"Name", "Note", "Amount"}));
                       EXPECT_WRITTEN(w.writeRow({"Plain", "say \"hi\"", "1.00"}));
                       EXPECT_WRITTEN(w.writeRow({"Line\r\nbreak", "a,b", ""}));
                       EXPECT_WRITTEN(w.writeRow({"", "", ""}));
                   }},
        GoldenCase{"tab_trailing_lf",
                   with(DelimitedFormat::tabDelimited(),
                        [](DelimitedFormat& f) {
                            f.lineEnd = "\n";
                            f.trailingSeparator = true;
                        }),
                   [](DelimitedWriter& w) {
                       // Rows of three, one and one fields: the writer accepts rows of differing
                       // length in one file.
                       EXPECT_WRITTEN(w.writeRow({"a", "b c", "x\ty"}));
                       EXPECT_WRITTEN(w.writeRow({"1"}));
                       EXPECT_WRITTEN(w.writeRow({""}));
                   }},
        GoldenCase{"pipe_always_cr",
                   with(DelimitedFormat::pipeDelimited(),
                        [](DelimitedFormat& f) {
                            f.quoting = Quoting::Always;
                            f.lineEnd = "\r";
                        }),
                   [](DelimitedWriter& w) {
                       EXPECT_WRITTEN(w.writeRow({"a|b", "", "q\""}));
                   }},
        GoldenCase{"verbatim_quotes",
                   with({},
                        [](DelimitedFormat& f) {
                            f.quoting = Quoting::Always;
                            f.embeddedQuotes = EmbeddedQuotes::Verbatim;
                        }),
                   [](DelimitedWriter& w) {
                       EXPECT_WRITTEN(w.writeValues({"A\"B,C", Date(2023, 12, 31), 5, true}));
                   }},
        GoldenCase{"windows1252",
                   with({}, [](DelimitedFormat& f) { f.encoding = TextEncoding::Windows1252; }),
                   [](DelimitedWriter& w) {
                       // The literal is split before the 5 because a hex escape takes every hex
                       // digit that follows; "\xAC5" would be read as a single, oversized escape.
                       EXPECT_WRITTEN(w.writeRow({"Caf\xC3\xA9",
                                                  "\xE2\x82\xAC"
                                                  "5"}));
                   }}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Malformed input

struct MalformedCase {
    std::string name;
    std::string bytes;
    // Copied into the format's line limit; the cases that are not about length use 1024, well
    // above their own size.
    size_t maxLineBytes;
    int goodRecords;  // records read before the bad line
    int badLine;
    // Only part of the message; the test looks for it anywhere in the error text.
    std::string reason;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class DelimitedMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(DelimitedMalformed, ErrorNamesFileAndLineAndReturnsNothingOfTheLine) {
    TempDir dir;
    auto file = dir.path() / "bad.csv";
    writeFile(file, GetParam().bytes);
    DelimitedFormat format;
    format.maxLineBytes = GetParam().maxLineBytes;
    DelimitedReader reader(file, format);
    ASSERT_TRUE(reader.open()) << reader.error();
    DelimitedRecord record;
    for (int i = 0; i < GetParam().goodRecords; ++i) {
        ASSERT_EQ(reader.next(record), DelimitedReader::Result::Record) << reader.error();
    }
    // A fresh record, so its size of 0 after the call shows that no field of the bad line was
    // handed out, not even one that parsed before the fault.
    DelimitedRecord untouched;
    EXPECT_EQ(reader.next(untouched), DelimitedReader::Result::Error);
    EXPECT_EQ(untouched.size(), 0u);
    std::string prefix = file.string() + ", line " + std::to_string(GetParam().badLine) + ": ";
    EXPECT_EQ(reader.error().substr(0, prefix.size()), prefix);
    EXPECT_NE(reader.error().find(GetParam().reason), std::string::npos) << reader.error();
    // The error is final: the reader does not pick up again at the next line. In "LineOverLimit" a
    // good line follows the long one, and it must not be returned.
    EXPECT_EQ(reader.next(untouched), DelimitedReader::Result::Error);

    // readAll gives all or nothing. The good records before the bad line are not left in the list,
    // and the message is the same one that the record-by-record reader still holds.
    std::vector<DelimitedRecord> all;
    std::string error;
    EXPECT_FALSE(DelimitedReader::readAll(file, format, all, error));
    EXPECT_EQ(all.size(), 0u);
    EXPECT_EQ(error, reader.error());
    EXPECT_THROW((void)DelimitedReader::readAllOrThrow(file, format), std::runtime_error);
}

// "QuotedLineOverLimit" breaks two rules at once, with 41 bytes on a line limited to 32 and a
// quote that is never closed; the length must be the one reported. In "InvalidUtf8" open() and the
// first record still succeed, so bad bytes are reported with the record that holds them.
INSTANTIATE_TEST_SUITE_P(
    Files, DelimitedMalformed,
    ::testing::Values(MalformedCase{"UnterminatedQuoteAtEnd", "a,b\r\nc,\"open\r\nmore\r\n", 1024,
                                    1, 2, "not closed before the end of the file"},
                      MalformedCase{"UnterminatedQuoteAfterQuotedBreaks",
                                    "1\r\n\"two\r\nlines\"\r\n\"x\r\ny", 1024, 2, 4, "not closed"},
                      MalformedCase{"LineOverLimit",
                                    "short\r\n" + std::string(40, 'x') + "\r\nok\r\n", 32, 1, 2,
                                    "longer than 32 bytes"},
                      MalformedCase{"QuotedLineOverLimit", "short\r\n\"" + std::string(40, 'x'), 32,
                                    1, 2, "longer than 32 bytes"},
                      MalformedCase{"TextAfterClosingQuote", "ok\r\n\"a\"b,c\r\n", 1024, 1, 2,
                                    "follows the closing quote"},
                      MalformedCase{"InvalidUtf8", "ok\r\nab\xff,c\r\n", 1024, 1, 2,
                                    "field 1 is not valid UTF-8"}),
    [](const auto& info) { return info.param.name; });

TEST(DelimitedReader, MissingFileIsAnError) {
    TempDir dir;
    auto file = dir.path() / "none.csv";
    DelimitedReader reader(file, DelimitedFormat{});
    EXPECT_FALSE(reader.open());
    EXPECT_NE(reader.error().find(file.string()), std::string::npos);
    DelimitedRecord record;
    // After a failed open the answer is Error and not End, so a read loop cannot mistake a missing
    // file for an empty one.
    EXPECT_EQ(reader.next(record), DelimitedReader::Result::Error);
}

// ---------------------------------------------------------------------------------------
// Reading

TEST(DelimitedReader, ColumnsByHeadingNameIgnoreCaseAndMissingOnesReadEmpty) {
    auto reader = DelimitedReader::fromBytes("Name,AMOUNT, Zip \r\nAnn,12\r\nBob,3,99501\r\n",
                                             "orders.csv", DelimitedFormat::csv());
    ASSERT_TRUE(reader.open());
    // open() has already consumed the heading line, so the names are there before the first
    // next(). They keep their case and blanks, yet the lookup below finds " Zip " as "zip".
    EXPECT_EQ(reader.header(), (std::vector<std::string>{"Name", "AMOUNT", " Zip "}));
    EXPECT_EQ(reader.columnIndex("zip"), 2);
    EXPECT_EQ(reader.columnIndex("city"), -1);
    DelimitedRecord r;
    ASSERT_EQ(reader.next(r), DelimitedReader::Result::Record);
    EXPECT_EQ(r.field("name"), "Ann");
    EXPECT_EQ(r.field("Amount"), "12");
    // Ann's row has only two fields, so the third reads as empty text. hasColumn still says true
    // because it answers for the heading, not for the row; it is the way to tell a short row from
    // an unknown column such as "city".
    EXPECT_EQ(r.field("ZIP"), "");
    EXPECT_TRUE(r.hasColumn("zip"));
    EXPECT_EQ(r.field("city"), "");
    EXPECT_FALSE(r.hasColumn("city"));
    EXPECT_EQ(r.lineNumber(), 2);
    ASSERT_EQ(reader.next(r), DelimitedReader::Result::Record);
    EXPECT_EQ(r.field("zip"), "99501");
    EXPECT_EQ(reader.next(r), DelimitedReader::Result::End);
}

TEST(DelimitedReader, LineNumbersCountBreaksInsideQuotedValues) {
    auto reader = DelimitedReader::fromBytes("a\r\n\"b\r\nc\nd\"\r\ne\r\n", "x.csv", {});
    ASSERT_TRUE(reader.open());
    DelimitedRecord r;
    std::vector<int64_t> lines;
    while (reader.next(r) == DelimitedReader::Result::Record) {
        lines.push_back(r.lineNumber());
    }
    EXPECT_EQ(lines, (std::vector<int64_t>{1, 2, 5}));
}

TEST(DelimitedReader, ByteOrderMarkBlankLinesAndEndOfFileMarkAreNotData) {
    // The byte order mark is a literal of its own because the "a" after it is a hex digit and
    // would be drawn into the last escape. If the closing \x1A counted as data, it would show up
    // as a third row.
    auto reader = DelimitedReader::fromBytes(
        "\xEF\xBB\xBF"
        "a,b\r\n\r\nc,d\n\x1A",
        "x.csv", {});
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"a", "b"}, {"c", "d"}}));
}

TEST(DelimitedReader, BlankLinesReadAsOneEmptyValueWhenAsked) {
    DelimitedFormat format;
    format.skipBlankLines = false;
    // Only the blank line in the middle becomes a row. The break after "b" ends that line and does
    // not begin another, empty one.
    auto reader = DelimitedReader::fromBytes("a\r\n\r\nb\r\n", "x.csv", format);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"a"}, {""}, {"b"}}));
}

TEST(DelimitedReader, TrimmingDropsBlanksAroundValuesNotInsideQuotes) {
    DelimitedFormat format;
    format.trimUnquoted = true;
    // The blanks before the opening quote and after the closing one are dropped, while those
    // inside the quotes are part of the value. Without the option, the second reader keeps each
    // blank.
    auto reader = DelimitedReader::fromBytes("  a , \" b \" ,c\r\n", "x.csv", format);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"a", " b ", "c"}}));

    auto untrimmed = DelimitedReader::fromBytes("  a , b\r\n", "x.csv", {});
    ASSERT_TRUE(untrimmed.open());
    EXPECT_EQ(readRows(untrimmed), (Rows{{"  a ", " b"}}));
}

TEST(DelimitedReader, LenientQuotesKeepStrayQuotesAsText) {
    DelimitedFormat format;
    format.strictQuotes = false;
    // The quote after A is followed by B, neither a separator nor a line end, so it is text and
    // the value goes on past the comma. The quote after C is followed by a comma and closes it,
    // giving A"B,C. In x"y the value did not begin with a quote, so its quote is text as well.
    auto reader = DelimitedReader::fromBytes("\"A\"B,C\",d\r\nx\"y,\"\"\r\n", "x.csv", format);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"A\"B,C", "d"}, {"x\"y", ""}}));
}

TEST(DelimitedReader, WithoutQuotingQuotesAreText) {
    DelimitedFormat format = DelimitedFormat::tabDelimited();
    format.quoting = Quoting::None;
    auto reader = DelimitedReader::fromBytes("\"a\"\tb\"\r\n", "x.txt", format);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"\"a\"", "b\""}}));
}

TEST(DelimitedReader, Windows1252IsReadAsUtf8) {
    DelimitedFormat format;
    format.encoding = TextEncoding::Windows1252;
    // Byte 0xE9 becomes the two bytes of é and 0x80 the three bytes of the euro sign, a place
    // where Windows-1252 differs from Latin-1.
    auto reader = DelimitedReader::fromBytes("Caf\xe9,\x80\r\n", "x.csv", format);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readRows(reader), (Rows{{"Caf\xC3\xA9", "\xE2\x82\xAC"}}));
}

// A format that expects a heading does not make an empty file an error: there are no names and no
// records.
TEST(DelimitedReader, EmptyFileWithHeadingHasNoRows) {
    auto reader = DelimitedReader::fromBytes("", "x.csv", DelimitedFormat::csv());
    ASSERT_TRUE(reader.open());
    EXPECT_TRUE(reader.header().empty());
    DelimitedRecord r;
    EXPECT_EQ(reader.next(r), DelimitedReader::Result::End);
}

// ---------------------------------------------------------------------------------------
// Writing

struct RefusedCase {
    std::string name;
    DelimitedFormat format;
    std::vector<std::string> row;
    std::string where;  // line and field named in the error
    std::string reason;
    // Cases that leave this out get the default comma output: the row before and the row after,
    // with nothing of the refused one between them.
    std::string written = "ok,x\r\nfine,y\r\n";  // the whole file afterwards
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class DelimitedRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DelimitedRefused, ValueIsAnErrorAndTheLineIsNotWritten) {
    TempDir dir;
    auto file = dir.path() / "out.txt";
    DelimitedWriter w(file, GetParam().format);
    ASSERT_TRUE(w.open());
    if (GetParam().format.header) {
        ASSERT_TRUE(w.writeHeader({"Name", "City"}));
    } else {
        ASSERT_TRUE(w.writeRow({"ok", "x"}));
    }
    EXPECT_FALSE(w.writeRow(GetParam().row));
    std::string prefix = file.string() + ", " + GetParam().where + ": ";
    EXPECT_EQ(w.error().substr(0, prefix.size()), prefix) << w.error();
    EXPECT_NE(w.error().find(GetParam().reason), std::string::npos) << w.error();
    ASSERT_TRUE(w.writeRow({"fine", "y"})) << w.error();
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(file), GetParam().written);
}

DelimitedFormat unquoted() {
    DelimitedFormat f;
    f.quoting = Quoting::None;
    return f;
}

// A sole empty value is refused without quoting because nothing would mark it off from a blank
// line, whereas quotes could. Where a heading was written, the error adds the column's name, as in
// "field 2 (City)". The three bytes in "NotInWindows1252" are valid UTF-8 for a character that
// code page does not have.
INSTANTIATE_TEST_SUITE_P(
    Values, DelimitedRefused,
    ::testing::Values(
        RefusedCase{"SeparatorWithoutQuoting",
                    unquoted(),
                    {"a,b", "c"},
                    "line 2, field 1",
                    "holds the separator (comma)"},
        RefusedCase{"LineBreakWithoutQuoting",
                    unquoted(),
                    {"a", "b\nc"},
                    "line 2, field 2",
                    "holds a line break"},
        RefusedCase{"SoleEmptyValueWithoutQuoting",
                    unquoted(),
                    {""},
                    "line 2, field 1",
                    "cannot be told from an empty line"},
        RefusedCase{"FieldNamedByHeading",
                    with(unquoted(), [](DelimitedFormat& f) { f.header = true; }),
                    {"x", "a,b"},
                    "line 2, field 2 (City)",
                    "holds the separator",
                    "Name,City\r\nfine,y\r\n"},
        RefusedCase{"VerbatimLineBreak",
                    with({},
                         [](DelimitedFormat& f) {
                             f.quoting = Quoting::Always;
                             f.embeddedQuotes = EmbeddedQuotes::Verbatim;
                         }),
                    {"a\r\nb", "c"},
                    "line 2, field 1",
                    "cannot carry",
                    "\"ok\",\"x\"\r\n\"fine\",\"y\"\r\n"},
        RefusedCase{"NotInWindows1252",
                    with({}, [](DelimitedFormat& f) { f.encoding = TextEncoding::Windows1252; }),
                    {"ok", "\xE4\xB8\xAD"},
                    "line 2, field 2",
                    "cannot be written in Windows-1252"},
        RefusedCase{"InvalidUtf8",
                    DelimitedFormat{},
                    {"ab\xff", "c"},
                    "line 2, field 1",
                    "not valid UTF-8"}),
    [](const auto& info) { return info.param.name; });

TEST(DelimitedWriter, WithoutCommitTheOldFileStaysAndNoTemporaryRemains) {
    TempDir dir;
    auto file = dir.path() / "out.csv";
    writeFile(file, "old");
    {
        // The inner block destroys the writer before the checks, since they are about what is left
        // once it is gone without a commit.
        DelimitedWriter w(file, DelimitedFormat{});
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.writeRow({"new"}));
    }
    EXPECT_EQ(readFile(file), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // One entry means that only the old file is there; a temporary left behind would make it two.
    EXPECT_EQ(entries, 1);
}

TEST(DelimitedWriter, UnwritableFolderIsAnErrorNotAnException) {
    TempDir dir;
    DelimitedWriter w(dir.path() / "missing" / "out.csv", DelimitedFormat{});
    EXPECT_FALSE(w.open());
    EXPECT_NE(w.error().find("out.csv"), std::string::npos);
    // Calls after a failed open are refused with false as well, so a caller that misses the first
    // failure gets no exception here.
    EXPECT_FALSE(w.writeRow({"a"}));
    EXPECT_FALSE(w.commit());
}

TEST(DelimitedWriter, HeadingLineComesFirstWhenTheFormatHasOne) {
    TempDir dir;
    DelimitedWriter w(dir.path() / "out.csv", DelimitedFormat::csv());
    ASSERT_TRUE(w.open());
    EXPECT_FALSE(w.writeRow({"a"}));
    EXPECT_NE(w.error().find("heading line"), std::string::npos);
    // A commit without the heading is refused but does not finish the writer, which still takes
    // the heading and the row afterwards.
    EXPECT_FALSE(w.commit());
    ASSERT_TRUE(w.writeHeader({"A"}));
    EXPECT_FALSE(w.writeHeader({"A"}));
    ASSERT_TRUE(w.writeRow({"a"}));
    EXPECT_TRUE(w.commit());
    // The heading counts as a line but not as a row.
    EXPECT_EQ(w.rowsWritten(), 1);
    EXPECT_EQ(w.linesWritten(), 2);
}

TEST(DelimitedWriter, FormatterReplacesTheTextFormsAndCanFallBack) {
    TempDir dir;
    auto file = dir.path() / "out.csv";
    DelimitedWriter w(file, DelimitedFormat{});
    ASSERT_TRUE(w.open());
    // The field index starts at 0, unlike the field numbers in error messages, so field == 1 is
    // the decimal and gives "$9.5". The returned text still goes through quoting, which is why
    // "a,b" ends up in quotes. The lambda holds w by reference to reach defaultText.
    w.setFormatter([&w](const Value& v, size_t field) {
        if (v.isDate()) {
            return v.date().toIso();
        }
        return field == 1 ? "$" + w.defaultText(v, field) : w.defaultText(v, field);
    });
    ASSERT_TRUE(w.writeValues({Date(2024, 2, 29), Decimal::parseOrThrow("9.5"), "a,b"}));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(file), "2024-02-29,$9.5,\"a,b\"\r\n");
}

TEST(DelimitedWriter, DatesFollowTheFormatsStyle) {
    struct Row {
        DateStyle style;
        std::string expected;
    };
    // The empty Date at the end writes no text in any of the styles, so each line ends in a
    // separator with nothing after it.
    for (const Row& row : {Row{DateStyle::Mdy, "03/07/2024,03/07/2024 14:05:09,\r\n"},
                           Row{DateStyle::Dtos, "20240307,20240307140509,\r\n"},
                           Row{DateStyle::Iso, "2024-03-07,2024-03-07 14:05:09,\r\n"}}) {
        TempDir dir;
        auto file = dir.path() / "out.csv";
        DelimitedFormat format;
        format.values.dateStyle = row.style;
        DelimitedWriter w(file, format);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(
            w.writeValues({Date(2024, 3, 7), DateTime(Date(2024, 3, 7), 14, 5, 9), Date()}));
        ASSERT_TRUE(w.commit());
        EXPECT_EQ(readFile(file), row.expected);
    }
}

}  // namespace
}  // namespace quorvane::platform
