/*
 * Checks the DBF writer and reader against each other, against a Python tool that reads and writes
 * the same tables, and against golden bytes typed in by hand. Samples are written with DbfWriter,
 * committed, then read back through readHere or readWithPython; both reduce cells to one text
 * form, so whole tables compare as rows of strings. Later tests break the golden strings at
 * computed offsets and expect an error that starts with the file and, where one is at fault, the
 * record. Tests that need Python begin with REQUIRE_INDEPENDENT_READER.
 */
#include "platform/files/dbf_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_test_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using quorvane::testing::goldenFolder;
using quorvane::testing::kPython;
using quorvane::testing::pythonMissingInCi;
using quorvane::testing::readFile;
using quorvane::testing::runCommand;
using quorvane::testing::TempDir;
using quorvane::testing::writeFile;

using Row = std::vector<std::string>;

// Width and decimals default to 0, which suits types whose size the format fixes: a 'D' field
// given 0 ends up 8 wide in the writer. Text and numeric fields need a real width from the caller.
FieldDef field(std::string name, char type, int width = 0, int decimals = 0) {
    FieldDef f;
    f.name = std::move(name);
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

// Takes text rather than a double, so that a value such as 19.99, which has no exact binary form,
// keeps just the digits written here.
Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

// ---- the independent reader and writer (python3-dbf, python3-dbfread) ----------------

std::string quoted(const std::string& s) {
    // Quotes text for the shell. Inside single quotes only the quote itself is special, so each
    // one closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The arguments are passed on unquoted because callers put redirections such as 2>&1 in them. A
// path among them must go through quoted first.
std::string toolCommand(const std::string& arguments) {
    return std::string(kPython) + " " + quoted((goldenFolder() / "dbf_tool.py").string()) + " " +
           arguments;
}

// True when python3 with the dbf and dbfread modules can run; otherwise the test is skipped,
// or failed in CI, where a missing cross-check must not pass unnoticed.
bool independentReaderMissing(std::string& why) {
    // Tested before any command runs, so that a missing interpreter and missing modules give
    // different reasons.
    if (!std::filesystem::exists(kPython)) {
        why = std::string(kPython) + " is not installed";
        return true;
    }
    int status = 0;
    // Any nonzero status counts as missing modules. The output is dropped, and 2>&1 folds error
    // text into it.
    runCommand(toolCommand("check 2>&1"), status);
    if (status != 0) {
        why = "python3-dbf or python3-dbfread is not installed (scripts/setup installs them)";
        return true;
    }
    return false;
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in;
// inside a helper they would end the helper while the test ran on. The do-while makes it a single
// statement that takes a semicolon.
#define REQUIRE_INDEPENDENT_READER()         \
    do {                                     \
        std::string why;                     \
        if (independentReaderMissing(why)) { \
            if (pythonMissingInCi()) {       \
                FAIL() << why << " in CI";   \
            }                                \
            GTEST_SKIP() << why;             \
        }                                    \
    } while (false)

// A table as the Python tool reports it. Its cells are already in canonical text, so the rows
// compare directly with the expected ones, and deleted records are kept apart from live ones.
struct PythonTable {
    int version = 0;
    std::vector<FieldDef> fields;
    std::vector<Row> records;
    std::vector<Row> deleted;
};

// Expects an array of arrays of strings. Qt turns a JSON value of another type into an empty
// string here, so a number the tool failed to format would show up as an empty cell and not as an
// error.
std::vector<Row> rowsOf(const QJsonArray& array) {
    std::vector<Row> rows;
    for (const auto& r : array) {
        Row row;
        for (const auto& v : r.toArray()) {
            row.push_back(v.toString().toStdString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs the tool with the given read command and parses the JSON it prints. Error output is not
// merged in, unlike in the check and write commands, since stray text would spoil the JSON.
PythonTable readWithPython(const std::string& reader, const std::filesystem::path& file) {
    int status = 0;
    std::string out = runCommand(toolCommand(reader + " " + quoted(file.string())), status);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed run
    // the JSON parses to an empty object, so the caller gets version 0 and no fields, and its own
    // checks fail as well.
    EXPECT_EQ(status, 0) << reader << " could not read " << file;
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    PythonTable t;
    t.version = o["version"].toInt();
    for (const auto& f : o["fields"].toArray()) {
        QJsonArray a = f.toArray();
        // Each field arrives as name, type, width and decimals, in this order. An empty type
        // string would make at(0) throw.
        t.fields.push_back(field(a[0].toString().toStdString(), a[1].toString().toStdString().at(0),
                                 a[2].toInt(), a[3].toInt()));
    }
    t.records = rowsOf(o["records"].toArray());
    t.deleted = rowsOf(o["deleted"].toArray());
    return t;
}

void writeWithPython(const std::filesystem::path& file, const char* format,
                     const std::string& contentJson) {
    // The content goes through a file beside the table and is redirected to the tool's input,
    // which spares quoting a whole JSON text for the shell. Tests that list the folder would find
    // this extra file.
    std::filesystem::path content = file.parent_path() / "content.json";
    writeFile(content, contentJson);
    int status = 0;
    std::string out = runCommand(toolCommand("write " + quoted(file.string()) + " " + format +
                                             " < " + quoted(content.string()) + " 2>&1"),
                                 status);
    // Ends only this helper. The calling test goes on and then fails when it opens the missing or
    // incomplete table.
    ASSERT_EQ(status, 0) << out;
}

// ---- our values in the tool's canonical text form --------------------------------------

std::string hexOf(const std::string& bytes) {
    std::string out;
    // Two hex digits and the terminating zero need three bytes.
    char buf[4];
    for (char c : bytes) {
        // Without the cast a byte such as 0xE9 could be a negative char and print as ffffffe9.
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

// Renders a value by the type of its field, since the same number reads differently in different
// fields: 19.99 is "19.9900" as currency 'Y' but "19.99" in an N(10,2) field. The result must
// match the tool's output character for character.
std::string canonical(const FieldDef& f, const Value& v) {
    switch (f.type) {
        case 'N':
        case 'F':
            // A numeric field without decimals reads as an integer and one with decimals as a
            // Decimal, so the value itself decides. Printing with f.decimals keeps trailing zeros:
            // 1234.5 in N(10,2) gives "1234.50".
            return v.isInteger() ? std::to_string(v.integer()) : v.decimal().toString(f.decimals);
        case 'Y':
            // Currency has four places whatever the field says.
            return v.decimal().toString(4);
        case 'B':
            return v.decimal().toString(f.decimals);
        case 'I':
            return std::to_string(v.integer());
        case 'L':
            return v.logical() ? "T" : "F";
        case 'D':
            // An unset date becomes an empty cell, the same as the tool reports for it.
            return v.date().isEmpty() ? "" : v.date().toIso();
        case 'T':
            return v.dateTime().isEmpty() ? "" : v.dateTime().toIso();
        case 'G':
        case 'W':
            // These types hold raw bytes that need not be text, hence hex.
            return hexOf(v.text());
        default:
            return v.text();
    }
}

struct OurTable {
    std::vector<Row> records;
    std::vector<Row> deleted;
};

// Reads the whole table with DbfReader into canonical rows. next() also delivers deleted records,
// and the flag decides which list a row joins. A damaged file makes next() throw, which ends the
// test with that error.
OurTable readHere(const std::filesystem::path& file) {
    DbfReader reader(file);
    OurTable t;
    while (reader.next()) {
        Row row;
        // value(i) and fields()[i] share one index, so each cell is rendered with its own field's
        // type and decimals.
        for (size_t i = 0; i < reader.fields().size(); ++i) {
            row.push_back(canonical(reader.fields()[i], reader.value(i)));
        }
        (reader.deleted() ? t.deleted : t.records).push_back(std::move(row));
    }
    return t;
}

// ---- files written here, read by the independent readers -------------------------------

const std::string kLongMemo = std::string(700, 'x') + " \u00FC end";

// One field for each type that canonical handles except 'G' and 'W'; 'N' appears twice, with and
// without decimals, because the two read back as different kinds. The order is fixed by the sample
// rows and by tests that use indexes such as fields[6] for the memo.
std::vector<FieldDef> foxProFields() {
    return {field("name", 'C', 12),   field("amount", 'N', 10, 2), field("qty", 'N', 5),
            field("rate", 'F', 8, 3), field("due", 'D'),           field("paid", 'L'),
            field("notes", 'M'),      field("count", 'I'),         field("price", 'Y'),
            field("stamp", 'T'),      field("ratio", 'B', 8, 3)};
}

void writeFoxProSample(const std::filesystem::path& file) {
    // The date is passed in rather than taken from the clock, so the header's update date can be
    // checked.
    DbfWriter w(file, foxProFields(), DbfFormat::FoxPro, Date(2024, 3, 5));
    // The name has 14 characters for a width of 12 and is cut to "Müller & Söh". Width counts
    // bytes of the code page, in which the umlauts take one byte each.
    w.append(std::vector<Value>{"M\u00FCller & S\u00F6hne", dec("1234.5"), 42, dec("0.125"),
                                Date(2024, 2, 29), true, "Line one\r\nLine two \u00FC \u20AC",
                                123456, dec("19.99"), DateTime(Date(2024, 3, 5), 13, 45, 30),
                                dec("2.718")});
    // The capital omega has no place in Windows-1252 and comes back as "?mega". The amount
    // -12.34565 rounds away from zero to -12.3457, and the empty Date and DateTime must read as
    // empty.
    w.append(std::vector<Value>{"\u03A9mega", dec("-0.5"), -7, dec("-3.25"), Date(), false, "", -1,
                                dec("-12.34565"), DateTime(), dec("0")});
    // The last argument marks this record as deleted; it is still stored and counted in the
    // header. Its memo is far longer than one 64-byte memo block, and the count is the largest
    // 32-bit integer.
    w.append(std::vector<Value>{"gone", 5, 0, 1, Date(1999, 12, 31), true, kLongMemo,
                                int64_t{2147483647}, dec("0.0001"),
                                DateTime(Date(1999, 12, 31), 23, 59, 59), dec("-1.5")},
             true);
    // Values at the edge of their fields: 99999 fills N(5), 9999.999 fills F(8,3), and the count
    // is the smallest 32-bit integer. The leading blanks of the name must survive, although
    // trailing padding is dropped on reading.
    w.append(std::vector<Value>{"  lead", dec("-99999.99"), 99999, dec("9999.999"),
                                Date(2000, 1, 1), false, "short", int64_t{-2147483647} - 1,
                                922337203, DateTime(Date(2000, 1, 1), 0, 0, 0), dec("123456.789")});
    // Without this call the destructor would throw the table away and no file would appear.
    w.commit();
}

// The live rows, in file order: records 1, 2 and 4 of the sample. Text is cut, unknown characters
// are replaced and decimals are padded here as the fields dictate.
const std::vector<Row> kFoxProRecords = {
    {"M\u00FCller & S\u00F6h", "1234.50", "42", "0.125", "2024-02-29", "T",
     "Line one\r\nLine two \u00FC \u20AC", "123456", "19.9900", "2024-03-05 13:45:30", "2.718"},
    {"?mega", "-0.50", "-7", "-3.250", "", "F", "", "-1", "-12.3457", "", "0.000"},
    {"  lead", "-99999.99", "99999", "9999.999", "2000-01-01", "F", "short", "-2147483648",
     "922337203.0000", "2000-01-01 00:00:00", "123456.789"},
};

// Record 3 of the sample, listed apart because both readers sort rows by the deletion flag.
const std::vector<Row> kFoxProDeleted = {
    {"gone", "5.00", "0", "1.000", "1999-12-31", "T", kLongMemo, "2147483647", "0.0001",
     "1999-12-31 23:59:59", "-1.500"},
};

// Just the types that need no memo file, since DbfWriter refuses memo fields in a dBase III table.
std::vector<FieldDef> dBase3Fields() {
    return {field("custnum", 'N', 10), field("lastname", 'C', 15), field("total", 'N', 9, 2),
            field("entdate", 'D'), field("active", 'L')};
}

void writeDBase3Sample(const std::filesystem::path& file) {
    DbfWriter w(file, dBase3Fields(), DbfFormat::DBase3, Date(2024, 3, 5));
    w.append(std::vector<Value>{1001, "O'Brien", dec("12.5"), Date(2023, 11, 30), true});
    // 9999999999 fills the ten digits of custnum and lies beyond 32 bits, so a reader going
    // through int would lose it. The name is cut after 15 characters to "Gräfin von Neue".
    w.append(std::vector<Value>{int64_t{9999999999}, "Gr\u00E4fin von Neuenahr", dec("-0.01"),
                                Date(), false});
    w.append(std::vector<Value>{3, "x", 0, Date(1980, 1, 1), false}, true);
    w.commit();
}

// The empty cell is the date left unset; a logical false is written as "F" and is not empty.
const std::vector<Row> kDBase3Records = {
    {"1001", "O'Brien", "12.50", "2023-11-30", "T"},
    {"9999999999", "Gr\u00E4fin von Neue", "-0.01", "", "F"},
};

const std::vector<Row> kDBase3Deleted = {{"3", "x", "0.00", "1980-01-01", "F"}};

// The command is the tool's subcommand, one for each Python library, so each table is judged by
// two separate implementations.
struct ReaderCase {
    const char* name;
    const char* command;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Every test here runs once for each ReaderCase, and GoogleTest builds a new fixture, hence a new
// folder, for every run.
class WrittenHereReadThere : public ::testing::TestWithParam<ReaderCase> {
protected:
    TempDir m_dir;
};

TEST_P(WrittenHereReadThere, FoxProTableWithMemos) {
    REQUIRE_INDEPENDENT_READER();
    std::filesystem::path file = m_dir.path() / "Export_Orders_BN_7.DBF";
    writeFoxProSample(file);
    // The memo extension takes the letter case of the table's: .DBF gives .FPT, while orders.dbf
    // in a later test gives orders.fpt.
    ASSERT_TRUE(std::filesystem::exists(m_dir.path() / "Export_Orders_BN_7.FPT"));
    PythonTable t = readWithPython(GetParam().command, file);
    EXPECT_EQ(t.version, 0x30);
    // ASSERT stops the test here if fields are missing; the indexing below would otherwise run
    // past the vector.
    ASSERT_EQ(t.fields.size(), 11u);
    // The writer stores field names in upper case, though foxProFields gives them in lower case.
    EXPECT_EQ(t.fields[0].name, "NAME");
    EXPECT_EQ(t.fields[1].type, 'N');
    EXPECT_EQ(t.fields[1].width, 10);
    EXPECT_EQ(t.fields[1].decimals, 2);
    EXPECT_EQ(t.fields[6].type, 'M');
    EXPECT_EQ(t.records, kFoxProRecords);
    EXPECT_EQ(t.deleted, kFoxProDeleted);
}

TEST_P(WrittenHereReadThere, DBase3Table) {
    REQUIRE_INDEPENDENT_READER();
    std::filesystem::path file = m_dir.path() / "ups.dbf";
    writeDBase3Sample(file);
    // A table without memo fields must not leave a memo file beside it.
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "ups.fpt"));
    PythonTable t = readWithPython(GetParam().command, file);
    EXPECT_EQ(t.version, 0x03);
    ASSERT_EQ(t.fields.size(), 5u);
    EXPECT_EQ(t.fields[1].name, "LASTNAME");
    EXPECT_EQ(t.fields[1].width, 15);
    EXPECT_EQ(t.records, kDBase3Records);
    EXPECT_EQ(t.deleted, kDBase3Deleted);
}

TEST_P(WrittenHereReadThere, TableWithoutRecords) {
    REQUIRE_INDEPENDENT_READER();
    std::filesystem::path file = m_dir.path() / "empty.dbf";
    DbfWriter w(file, dBase3Fields(), DbfFormat::DBase3, Date(2024, 3, 5));
    // A commit without any append still has to produce a complete file: header, field list and a
    // record count of 0.
    w.commit();
    PythonTable t = readWithPython(GetParam().command, file);
    EXPECT_EQ(t.fields.size(), 5u);
    EXPECT_TRUE(t.records.empty());
    EXPECT_TRUE(t.deleted.empty());
    // Our reader gets the same empty table, and its first next() must report the end instead of an
    // error.
    DbfReader reader(file);
    EXPECT_EQ(reader.header().recordCount, 0u);
    EXPECT_FALSE(reader.next());
}

INSTANTIATE_TEST_SUITE_P(Readers, WrittenHereReadThere,
                         ::testing::Values(ReaderCase{"PythonDbf", "read-dbf"},
                                           ReaderCase{"PythonDbfread", "read-dbfread"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbfRoundTrip, FoxProTableReadsBackHereAsWritten) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "orders.dbf";
    writeFoxProSample(file);
    // Needs no Python, so the sample is checked through our own reader even where the cross-check
    // is skipped.
    OurTable t = readHere(file);
    EXPECT_EQ(t.records, kFoxProRecords);
    EXPECT_EQ(t.deleted, kFoxProDeleted);
    // The reader inside readHere is gone, so a second one is opened for the header, memo and code
    // page checks.
    DbfReader reader(file);
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::FoxPro);
    EXPECT_EQ(reader.memoFile(), dir.path() / "orders.fpt");
    EXPECT_EQ(reader.header().lastUpdate, Date(2024, 3, 5));
    // Counts all four stored records, the deleted one included.
    EXPECT_EQ(reader.header().recordCount, 4u);
    EXPECT_EQ(reader.codePage(), CodePage::Windows1252);
}

TEST(DbfRoundTrip, DBase3TableReadsBackHereAsWritten) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "ups.dbf";
    writeDBase3Sample(file);
    OurTable t = readHere(file);
    EXPECT_EQ(t.records, kDBase3Records);
    EXPECT_EQ(t.deleted, kDBase3Deleted);
    DbfReader reader(file);
    EXPECT_EQ(reader.header().version, 0x03);
    EXPECT_EQ(reader.header().lastUpdate, Date(2024, 3, 5));
    // The plain 0x03 version has no memo file, and the reader must not look for one.
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::None);
}

// ---- files written by the independent writer, read here --------------------------------

TEST(DbfWrittenThere, FoxProTableWithMemosReadsFieldForField) {
    REQUIRE_INDEPENDENT_READER();
    TempDir dir;
    std::filesystem::path file = dir.path() / "web_orders.dbf";
    // The raw string is interrupted to splice in 300 'y' characters, a memo longer than a small
    // block. The tool receives typed JSON here: null stands for an unset value, and the picture is
    // given as hex.
    writeWithPython(file, "vfp",
                    R"js({
        "fields": "name C(12); amount N(10,2); qty N(5,0); due D; paid L; notes M; count I; price Y; stamp T; ratio B; pic G",
        "records": [
          {"values": ["Zo\u00eb Bront\u00eb", "1234.56", 42, "2024-02-29", true,
                      "Memo one\r\nsecond line \u20ac", 7, "19.99", "2024-03-05 13:45:30", 2.25, "00ff10"]},
          {"values": ["Gone", "-0.5", -3, null, false, ")js" +
                        std::string(300, 'y') + R"js(", -1,
                      "-12.3456", null, 0, ""], "deleted": true},
          {"values": ["", null, null, null, null, "", 0, "0", null, 0, ""]}
        ]})js");
    DbfReader reader(file);
    EXPECT_EQ(reader.header().version, 0x30);
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::FoxPro);
    // Guards the index 10 used for the picture field on the next line.
    ASSERT_EQ(reader.fields().size(), 11u);
    EXPECT_EQ(reader.fields()[10].type, 'G');

    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.recordNumber(), 1u);
    EXPECT_FALSE(reader.deleted());
    // The lookups mix upper, lower and mixed case on purpose; field names match in any case.
    EXPECT_EQ(reader.value("NAME"), Value("Zo\u00EB Bront\u00EB"));
    EXPECT_EQ(reader.value("amount"), Value(dec("1234.56")));
    EXPECT_EQ(reader.value("Qty"), Value(int64_t{42}));
    EXPECT_EQ(reader.value("due"), Value(Date(2024, 2, 29)));
    EXPECT_EQ(reader.value("paid"), Value(true));
    EXPECT_EQ(reader.value("notes"), Value("Memo one\r\nsecond line \u20AC"));
    EXPECT_EQ(reader.value("count"), Value(int64_t{7}));
    EXPECT_EQ(reader.value("price"), Value(dec("19.99")));
    EXPECT_EQ(reader.value("stamp"), Value(DateTime(Date(2024, 3, 5), 13, 45, 30)));
    EXPECT_EQ(reader.value("ratio"), Value(dec("2")));  // declared without decimals
    // The length is given because the bytes begin with zero: built from a plain literal, the
    // string would end at once and be empty.
    EXPECT_EQ(reader.value("pic"), Value(std::string("\x00\xff\x10", 3)));

    // next() does not skip deleted records; the caller has to ask deleted().
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.deleted());
    EXPECT_EQ(reader.value("amount"), Value(dec("-0.5")));
    EXPECT_EQ(reader.value("qty"), Value(int64_t{-3}));
    EXPECT_EQ(reader.value("due"), Value(Date()));
    EXPECT_EQ(reader.value("notes"), Value(std::string(300, 'y')));
    EXPECT_EQ(reader.value("price"), Value(dec("-12.3456")));
    EXPECT_EQ(reader.value("stamp"), Value(DateTime()));

    // Unset values (blanks, '?') read as each kind's empty value.
    ASSERT_TRUE(reader.next());
    // The kind follows the field even when nothing is stored: an empty N(10,2) gives a Decimal, an
    // empty N(5,0) an integer 0 and an empty logical false, so callers need no special case for
    // blanks.
    EXPECT_EQ(reader.value("name"), Value(""));
    EXPECT_EQ(reader.value("amount"), Value(Decimal()));
    EXPECT_EQ(reader.value("qty"), Value(int64_t{0}));
    EXPECT_EQ(reader.value("paid"), Value(false));
    EXPECT_EQ(reader.value("due"), Value(Date()));
    EXPECT_EQ(reader.value("pic"), Value(""));
    EXPECT_FALSE(reader.next());
}

TEST(DbfWrittenThere, DBase3TableWithDbtMemosInDos437) {
    REQUIRE_INDEPENDENT_READER();
    TempDir dir;
    std::filesystem::path file = dir.path() / "carrier.dbf";
    // In the code page this is 706 bytes, more than one 512-byte dBase III memo block, so the
    // reader has to follow the text across a block boundary.
    const std::string longMemo = std::string(700, 'z') + " Gr\u00FC\u00DFe";
    // The table is written in DOS code page 437, so the umlauts have other byte values than in
    // Windows-1252, both in the records and in the memos.
    writeWithPython(file, "db3",
                    R"js({
        "fields": "name C(10); amt N(8,2); due D; ok L; notes M",
        "codepage": "cp437",
        "records": [
          {"values": ["M\u00fcller", "-1.50", "2024-02-29", false, "Gr\u00fc\u00dfe\r\nline 2"]},
          {"values": ["Stra\u00dfe", "7", "1999-01-02", true, ")js" +
                        longMemo + R"js("]},
          {"values": ["none", "0", null, true, ""]}
        ]})js");
    DbfReader reader(file);
    // 0x83 is dBase III's 0x03 with the memo bit 0x80 set.
    EXPECT_EQ(reader.header().version, 0x83);
    // The mark in the header is what leads the reader to DOS 437; nothing is passed to its
    // constructor.
    EXPECT_EQ(reader.header().languageByte, 0x01);
    EXPECT_EQ(reader.codePage(), CodePage::Dos437);
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::DBase3);
    OurTable t = readHere(file);
    // Numbers gain the decimals of the field, so the 7 written to N(8,2) reads as "7.00", and the
    // carriage return and line feed inside a memo are kept.
    EXPECT_EQ(t.records,
              (std::vector<Row>{
                  {"M\u00FCller", "-1.50", "2024-02-29", "F", "Gr\u00FC\u00DFe\r\nline 2"},
                  {"Stra\u00DFe", "7.00", "1999-01-02", "T", longMemo},
                  {"none", "0.00", "", "T", ""},
              }));
    EXPECT_TRUE(t.deleted.empty());
}

TEST(DbfWrittenThere, DBase3TableInDos850) {
    REQUIRE_INDEPENDENT_READER();
    TempDir dir;
    std::filesystem::path file = dir.path() / "list.dbf";
    writeWithPython(file, "db3", R"js({
        "fields": "name C(10); qty N(4,0)",
        "codepage": "cp850",
        "records": [{"values": ["\u00d8ster \u00c8", "12"]}, {"values": ["Ann", "-5"]}]})js");
    DbfReader reader(file);
    // The page has to come from the header again. The sample letter Ø exists in code page 850 but
    // not in 437, so a mix-up would change the first row.
    EXPECT_EQ(reader.codePage(), CodePage::Dos850);
    EXPECT_EQ(readHere(file).records,
              (std::vector<Row>{{"\u00D8ster \u00C8", "12"}, {"Ann", "-5"}}));
}

// ---- byte-for-byte layouts, written by hand from the format -----------------------------

std::string hex(std::string_view digits) {
    std::string out;
    // Holds the first digit of a pair, or -1 when none is waiting. It survives blanks between
    // digits, and an odd digit at the end is dropped.
    int high = -1;
    for (char c : digits) {
        // Maps one digit to 0 to 15 and anything else to -1, which the loop skips. That lets the
        // golden tables group bytes with blanks: "7C 03" gives 7 * 16 + 12 = 124, then 3.
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (v < 0) {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

// Fills reserved areas of the golden files. The count form is needed because a literal of zero
// bytes would end at its first one.
std::string zeros(size_t n) {
    return std::string(n, '\0');
}

// Header length 161 (A1 00) is 32 + 4 * 32 + 1 for the end mark 0x0D, and record length 23 is 1 +
// 8 + 5 + 8 + 1 with the deletion flag first. Flag 20 is a live record and 2A a deleted one.
// Numbers are right-aligned text, an unset date is eight blanks, and 1A ends the file. The damage
// cases compute their offsets from this layout.
const std::string kDBase3Golden =
    // version 3, updated 2024-03-05 (years since 1900), 2 records, header 161, record 23
    hex("03 7C 03 05  02 00 00 00  A1 00  17 00") + zeros(16) +
    hex("00 03 00 00") +  // no table flags, code page mark 0x03 (Windows-1252)
    hex("4E 41 4D 45 00 00 00 00 00 00 00  43  00 00 00 00  08 00") + zeros(14) +  // NAME C 8
    hex("51 54 59 00 00 00 00 00 00 00 00  4E  00 00 00 00  05 01") + zeros(14) +  // QTY N 5,1
    hex("44 55 45 00 00 00 00 00 00 00 00  44  00 00 00 00  08 00") + zeros(14) +  // DUE D
    hex("4F 4B 00 00 00 00 00 00 00 00 00  4C  00 00 00 00  01 00") + zeros(14) +  // OK L
    hex("0D") + hex("20  41 6E 6E 61 20 20 20 20  20 31 32 2E 35  32 30 32 34 30 31 33 31  54") +
    hex("2A  42 6F 20 20 20 20 20 20  20 2D 33 2E 30  20 20 20 20 20 20 20 20  46") + hex("1A");

// The header is 32 + 4 * 32 + 1 + 263 = 424 bytes, and a record is 1 + 3 + 4 + 4 + 8 = 20. The
// byte after each type letter is the field's offset in the record: 1, 4, 8, 12. Binary values are
// little-endian; currency counts ten-thousandths, so 1.5 is 15000, stored as 98 3A. An empty memo
// is block 0 and takes no space in the memo file.
const std::string kFoxProGolden =
    // version 0x30, updated 2024-03-05 (two-digit year), 2 records, header 424, record 20
    hex("30 18 03 05  02 00 00 00  A8 01  14 00") + zeros(16) +
    hex("02 03 00 00") +  // table has memos, code page mark 0x03
    hex("43 4F 44 45 00 00 00 00 00 00 00  43  01 00 00 00  03 00") + zeros(14) +  // CODE C 3
    hex("4E 4F 54 45 00 00 00 00 00 00 00  4D  04 00 00 00  04 00") + zeros(14) +  // NOTE M
    hex("43 4E 54 00 00 00 00 00 00 00 00  49  08 00 00 00  04 00") + zeros(14) +  // CNT I
    hex("41 4D 54 00 00 00 00 00 00 00 00  59  0C 00 00 00  08 04") + zeros(14) +  // AMT Y
    hex("0D") + zeros(263) +  // end of fields, empty database back link
    hex("20  41 42 20  08 00 00 00  07 00 00 00  98 3A 00 00 00 00 00 00") +
    hex("20  43 20 20  00 00 00 00  FF FF FF FF  00 00 00 00 00 00 00 00") + hex("1A");

// Block numbers count from the start of the file in units of 64, so block 8 begins at 8 * 64 =
// 512, just behind the header. Unlike the table, this file is big-endian. The block holds type 1,
// length 2 and the two letters, and 54 zeros fill it up to 64 bytes, which makes block 9 the next
// free one.
const std::string kFoxProMemoGolden =
    // next free block 9, block size 64; block 8 holds the text memo "Hi"
    hex("00 00 00 09  00 00  00 40") + zeros(504) + hex("00 00 00 01  00 00 00 02  48 69") +
    zeros(54);

TEST(DbfGolden, DBase3FileIsByteForByteTheFormat) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "small.dbf";
    // The 'D' and 'L' fields are given without a width; the golden bytes expect 8 and 1.
    DbfWriter w(
        file, {field("name", 'C', 8), field("qty", 'N', 5, 1), field("due", 'D'), field("ok", 'L')},
        DbfFormat::DBase3, Date(2024, 3, 5));
    w.append(std::vector<Value>{"Anna", dec("12.5"), Date(2024, 1, 31), true});
    // A plain integer in a field with one decimal must come out as " -3.0", and the empty date as
    // blanks.
    w.append(std::vector<Value>{"Bo", -3, Date(), false}, true);
    w.commit();
    // Both sides go through hexOf so that a mismatch prints readable digits instead of control
    // bytes.
    EXPECT_EQ(hexOf(readFile(file)), hexOf(kDBase3Golden));
}

TEST(DbfGolden, FoxProFileAndMemoFileAreByteForByteTheFormat) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "small.dbf";
    DbfWriter w(
        file, {field("code", 'C', 3), field("note", 'M', 10), field("cnt", 'I'), field("amt", 'Y')},
        DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{"AB", "Hi", 7, dec("1.5")});
    w.append(std::vector<Value>{"C", "", -1, 0});
    w.commit();
    EXPECT_EQ(hexOf(readFile(file)), hexOf(kFoxProGolden));
    EXPECT_EQ(hexOf(readFile(dir.path() / "small.fpt")), hexOf(kFoxProMemoGolden));
}

TEST(DbfGolden, HandWrittenFilesReadAsTheyAreLaidOut) {
    TempDir dir;
    writeFile(dir.path() / "small.dbf", kFoxProGolden);
    // The memo file's name differs from the table's in letter case, and the reader must still find
    // it and report the name as it is on disk.
    writeFile(dir.path() / "SMALL.FPT", kFoxProMemoGolden);
    DbfReader reader(dir.path() / "small.dbf");
    EXPECT_EQ(reader.memoFile(), dir.path() / "SMALL.FPT");
    ASSERT_TRUE(reader.next());
    // The text lost its trailing padding blank, "Hi" was fetched from the memo file, and cnt comes
    // as an integer while amt is a Decimal.
    EXPECT_EQ(reader.values(), (std::vector<Value>{"AB", "Hi", int64_t{7}, dec("1.5")}));
    ASSERT_TRUE(reader.next());
    // Memo block 0 reads as an empty text and not as a fault.
    EXPECT_EQ(reader.values(), (std::vector<Value>{"C", "", int64_t{-1}, Decimal()}));
    EXPECT_FALSE(reader.next());

    writeFile(dir.path() / "db3.dbf", kDBase3Golden);
    DbfReader db3(dir.path() / "db3.dbf");
    ASSERT_TRUE(db3.next());
    EXPECT_EQ(db3.values(), (std::vector<Value>{"Anna", dec("12.5"), Date(2024, 1, 31), true}));
    ASSERT_TRUE(db3.next());
    EXPECT_TRUE(db3.deleted());
    // The stored text is "-3.0" and still equals dec("-3"), as decimals compare by value and not
    // by the number of places.
    EXPECT_EQ(db3.values(), (std::vector<Value>{"Bo", dec("-3"), Date(), false}));
}

// ---- what does not fit -------------------------------------------------------------------

TEST(DbfWriter, NumbersThatDoNotFitBecomeAsterisksAndStayInTheirField) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "wide.dbf";
    DbfWriter w(file, {field("a", 'N', 5, 2), field("b", 'N', 3), field("c", 'C', 2)},
                DbfFormat::DBase3, Date(2024, 3, 5));
    // 123.45 needs six characters for a width of 5 and 1234 needs four for 3, so both become
    // asterisks, while text is cut to its width.
    w.append(std::vector<Value>{dec("123.45"), 1234, "xyz"});
    w.append(std::vector<Value>{dec("0.125"), -99, "\u00E9\u00E9\u00E9"});
    w.append(std::vector<Value>{dec("-0.5"), -100, ""});
    w.commit();
    std::string bytes = readFile(file);
    // First record: 32 bytes of header, three field entries of 32 and the end mark make 129. A
    // dBase III table has no back link area, so data follows at once. Each record takes 1 + 5 + 3
    // + 2 = 11 bytes.
    size_t data = 32 + 3 * 32 + 1;
    EXPECT_EQ(bytes.substr(data, 11), " ********xy");
    // 0.125 is rounded half away from zero to 0.13, and -99 just fills its three characters. The
    // accented letters take one byte each, so two of the three fit.
    EXPECT_EQ(bytes.substr(data + 11, 11), "  0.13-99\xE9\xE9");
    // The sign counts towards the width: -0.50 fits in five, but -100 does not fit in three.
    EXPECT_EQ(bytes.substr(data + 22, 11), " -0.50***  ");

    DbfReader reader(file);
    ASSERT_TRUE(reader.next());
    // Asterisks read back as the empty value of the field's kind, so the number is lost but the
    // record stays readable.
    EXPECT_EQ(reader.values(), (std::vector<Value>{Decimal(), int64_t{0}, "xy"}));
}

TEST(DbfWriter, FractionsDropTheirLeadingZeroRatherThanOverflow) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "rate.dbf";
    DbfWriter w(file, {field("rate", 'N', 3, 2)}, DbfFormat::FoxPro, Date(2024, 3, 5));
    // "0.99" takes four characters and the field has three. Dropping the zero gives ".99", which
    // keeps the value where asterisks would lose it.
    w.append(std::vector<Value>{dec("0.99")});
    w.commit();
    std::string bytes = readFile(file);
    // The FoxPro header is 32 + 32 + 1 + 263 = 328 bytes for one field. The first of the four
    // characters compared is the deletion flag.
    EXPECT_EQ(bytes.substr(32 + 32 + 1 + 263, 4), " .99");
    DbfReader reader(file);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("rate"), Value(dec("0.99")));
}

TEST(DbfWriter, AValueThatCannotBeStoredRefusesItsRecordOnly) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "count.dbf";
    DbfWriter w(file, {field("n", 'I'), field("qty", 'N', 5), field("note", 'M')},
                DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{1, 1, "first"});
    try {
        // 3000000000 exceeds the 32-bit limit of 2147483647. An 'I' field is binary and has no
        // room for asterisks, so the record is refused.
        w.append(std::vector<Value>{int64_t{3000000000}, 2, "lost"});
        FAIL() << "an integer beyond 32 bits was written";
    } catch (const DbfError& e) {
        // The refused record is numbered as the one it would have become, one past the record
        // already written.
        EXPECT_EQ(e.recordNumber(), 2u);
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("record 2: field N:"), std::string::npos) << e.what();
    }
    std::string error;
    // With an error string append returns false instead of throwing; without one it throws
    // DbfError, as above.
    EXPECT_FALSE(w.append(std::vector<Value>{3, "three", ""}, error));
    EXPECT_NE(error.find("field QTY"), std::string::npos) << error;
    // The number of values is compared with the number of fields, so a short row is refused and
    // not padded.
    EXPECT_FALSE(w.append(std::vector<Value>{3}, error));
    EXPECT_NE(error.find("1 values for 3 fields"), std::string::npos) << error;
    // The writer stays usable after three refusals, and this record becomes number 2, with no gap
    // left behind.
    w.append(std::vector<Value>{4, 4, "second"});
    EXPECT_EQ(w.recordCount(), 2u);
    w.commit();

    DbfReader reader(file);
    EXPECT_EQ(reader.header().recordCount, 2u);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("note"), Value("first"));
    ASSERT_TRUE(reader.next());
    // The row must be whole: nothing of the refused records, neither their numbers nor the "lost"
    // memo, may shift its bytes or its memo block.
    EXPECT_EQ(reader.values(), (std::vector<Value>{int64_t{4}, int64_t{4}, "second"}));
}

TEST(DbfWriter, NothingReplacesTheOldFileUntilCommit) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "out.dbf";
    writeFile(file, "old table");
    writeFile(dir.path() / "out.fpt", "old memos");
    {
        // This writer goes out of scope without a commit and must take its unfinished files with
        // it.
        DbfWriter w(file, {field("note", 'M')}, DbfFormat::FoxPro, Date(2024, 3, 5));
        w.append(std::vector<Value>{"new"});
    }
    EXPECT_EQ(readFile(file), "old table");
    EXPECT_EQ(readFile(dir.path() / "out.fpt"), "old memos");
    // Counts the entries: the old table and the old memo file, with no temporary file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
    DbfWriter w(file, {field("note", 'M')}, DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{"new"});
    // Commit has to replace table and memo file together. A new table beside the old memo file
    // would point at blocks of the wrong file.
    w.commit();
    DbfReader reader(file);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("note"), Value("new"));
}

TEST(DbfWriter, ATableWithoutMemosRemovesTheMemoFileOfTheOneItReplaces) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "out.dbf";
    {
        // The first table is committed in its own scope so that it is finished before the second
        // writer starts on the same name.
        DbfWriter w(file, {field("note", 'M')}, DbfFormat::FoxPro, Date(2024, 3, 5));
        w.append(std::vector<Value>{"a memo"});
        w.commit();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "out.fpt"));
    DbfWriter w(file, {field("name", 'C', 10)}, DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{"plain"});
    w.commit();
    // A leftover memo file would belong to a table that no longer exists.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.fpt"));
    DbfReader reader(file);
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::None);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("name"), Value("plain"));
}

// A field list that DbfWriter must reject. The message is a fragment that has to occur in the
// error, so the texts around it can change freely.
struct RefusedLayoutCase {
    const char* name;
    DbfFormat format;
    std::vector<FieldDef> fields;
    const char* message;
};

void PrintTo(const RefusedLayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class DbfRefusedLayout : public ::testing::TestWithParam<RefusedLayoutCase> {};

TEST_P(DbfRefusedLayout, IsRefusedWithAClearMessageAndLeavesNoFile) {
    const RefusedLayoutCase& c = GetParam();
    TempDir dir;
    std::filesystem::path file = dir.path() / "t.dbf";
    std::string error;
    // create reports a refusal as a null pointer and a filled error, and the constructor below
    // reports the same refusal as a DbfError; both ways in are tested on each layout.
    EXPECT_EQ(DbfWriter::create(file, c.fields, c.format, Date(2024, 3, 5), error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_THROW(DbfWriter(file, c.fields, c.format, Date(2024, 3, 5)), DbfError);
    // The folder must be quite empty, so the layout has to be checked before a file is created, or
    // the file has to be removed again.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Several cases sit at a limit. "customernum" has 11 characters, but the name slot in the header
// has 11 bytes including the closing zero. "qty" and "QTY" clash because names are stored in upper
// case. Four decimals in a width of 4 leave no room for the point. Messages quote the upper-case
// name even when the case gives it in lower case.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DbfRefusedLayout,
    ::testing::Values(
        RefusedLayoutCase{"MemoInDBase3",
                          DbfFormat::DBase3,
                          {field("name", 'C', 10), field("notes", 'M')},
                          "memo field NOTES cannot be written: dBase III files are written "
                          "without a memo file"},
        RefusedLayoutCase{"DateTimeInDBase3",
                          DbfFormat::DBase3,
                          {field("stamp", 'T')},
                          "field STAMP has type 'T', which a dBase III file cannot hold"},
        RefusedLayoutCase{
            "UnknownType", DbfFormat::FoxPro, {field("x", 'Z', 3)}, "field X has type 'Z'"},
        RefusedLayoutCase{"NameTooLong",
                          DbfFormat::FoxPro,
                          {field("customernum", 'N', 5)},
                          "'CUSTOMERNUM' is not a DBF field name"},
        RefusedLayoutCase{"NameWithBlank",
                          DbfFormat::FoxPro,
                          {field("cust num", 'N', 5)},
                          "'CUST NUM' is not a DBF field name"},
        RefusedLayoutCase{"RepeatedName",
                          DbfFormat::FoxPro,
                          {field("qty", 'N', 5), field("QTY", 'N', 5)},
                          "field QTY appears twice"},
        RefusedLayoutCase{"TextTooWide",
                          DbfFormat::FoxPro,
                          {field("desc", 'C', 255)},
                          "text field DESC has width 255"},
        RefusedLayoutCase{"NumberTooWideForDBase3",
                          DbfFormat::DBase3,
                          {field("n", 'N', 20)},
                          "numeric field N has width 20 (1 to 19)"},
        RefusedLayoutCase{"DecimalsFillTheWidth",
                          DbfFormat::FoxPro,
                          {field("n", 'N', 4, 4)},
                          "numeric field N has 4 decimals for width 4"},
        RefusedLayoutCase{"NoFields", DbfFormat::FoxPro, {}, "at least one field"}),
    [](const auto& info) { return std::string(info.param.name); });

// One value in a table of one field, with the bytes expected for it. The expected text must span
// the whole field, padding included, because only as many bytes as it has are compared.
struct StoredValueCase {
    const char* name;
    FieldDef field;
    Value value;
    std::string stored;  // the field's bytes in the record
};

void PrintTo(const StoredValueCase& c, std::ostream* os) {
    *os << c.name;
}

class DbfStoredValue : public ::testing::TestWithParam<StoredValueCase> {};

TEST_P(DbfStoredValue, IsWrittenAsTheFormatStoresIt) {
    const StoredValueCase& c = GetParam();
    TempDir dir;
    std::filesystem::path file = dir.path() / "one.dbf";
    DbfWriter w(file, {c.field}, DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{c.value});
    w.commit();
    std::string bytes = readFile(file);
    // The last 1 skips the deletion flag: the field starts at 328 + 1 = 329.
    EXPECT_EQ(hexOf(bytes.substr(32 + 32 + 1 + 263 + 1, c.stored.size())), hexOf(c.stored));
}

// Worked examples: currency -0.00005 rounds to -0.0001, which is -1 ten-thousandth and so eight FF
// bytes; 3 is 30000, or 30 75. The date-time holds Julian day 2451545 (59 68 25 00) and 1000
// milliseconds (E8 03). The double is rounded in decimal first, so 0.25 with one place is stored
// as 0.3. Text is padded on the right, numbers on the left.
INSTANTIATE_TEST_SUITE_P(
    Values, DbfStoredValue,
    ::testing::Values(
        StoredValueCase{"TextPadded", field("c", 'C', 5), "ab", "ab   "},
        StoredValueCase{"NumberAsText", field("c", 'C', 5), 42, "42   "},
        StoredValueCase{"LeadingBlanksKept", field("c", 'C', 4), " a", " a  "},
        StoredValueCase{"WholeNumberWithDecimals", field("n", 'N', 6, 2), 5, "  5.00"},
        StoredValueCase{"RoundedHalfAwayFromZero", field("n", 'N', 5, 2), dec("-0.125"), "-0.13"},
        StoredValueCase{"DecimalToWholeField", field("n", 'N', 4), dec("2.5"), "   3"},
        StoredValueCase{"TextThatIsANumber", field("n", 'N', 6, 1), "12.25", "  12.3"},
        StoredValueCase{"MoreDecimalsThanSix", field("n", 'N', 12, 8), dec("1.5"), "  1.50000000"},
        StoredValueCase{"FloatField", field("f", 'F', 7, 3), dec("-1.0005"), " -1.001"},
        StoredValueCase{"DateFromDtosText", field("d", 'D'), "20240131", "20240131"},
        StoredValueCase{"DateFromIsoText", field("d", 'D'), "2024-01-31", "20240131"},
        StoredValueCase{"DateOfADateTime", field("d", 'D'), DateTime(Date(2024, 1, 31), 10, 0, 0),
                        "20240131"},
        StoredValueCase{"EmptyDate", field("d", 'D'), Date(), "        "},
        StoredValueCase{"LogicalFromNumber", field("l", 'L'), 1, "T"},
        StoredValueCase{"LogicalFromText", field("l", 'L'), "F", "F"},
        StoredValueCase{"NegativeInteger", field("i", 'I'), -2, hex("FE FF FF FF")},
        StoredValueCase{"CurrencyRoundedToFourPlaces", field("y", 'Y'), dec("-0.00005"),
                        hex("FF FF FF FF FF FF FF FF")},
        StoredValueCase{"CurrencyOfAWholeNumber", field("y", 'Y'), 3,
                        hex("30 75 00 00 00 00 00 00")},
        StoredValueCase{"DateTimeAsJulianDayAndMilliseconds", field("t", 'T'),
                        DateTime(Date(2000, 1, 1), 0, 0, 1), hex("59 68 25 00  E8 03 00 00")},
        StoredValueCase{"DoubleRoundedToItsDecimals", field("b", 'B', 8, 1), dec("0.25"),
                        hex("33 33 33 33 33 33 D3 3F")}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that its field cannot hold at all. Text that is too long and 'N' numbers that are too
// wide do not belong here: those are cut or turned into asterisks, and the record is kept.
struct UnstorableValueCase {
    const char* name;
    FieldDef field;
    Value value;
    const char* message;
};

void PrintTo(const UnstorableValueCase& c, std::ostream* os) {
    *os << c.name;
}

class DbfUnstorableValue : public ::testing::TestWithParam<UnstorableValueCase> {};

TEST_P(DbfUnstorableValue, IsRefusedNamingTheRecordAndField) {
    const UnstorableValueCase& c = GetParam();
    TempDir dir;
    std::filesystem::path file = dir.path() / "one.dbf";
    // The constructor is outside the check because the layout itself is valid; the refusal has to
    // come from append.
    DbfWriter w(file, {c.field}, DbfFormat::FoxPro, Date(2024, 3, 5));
    std::string error;
    EXPECT_FALSE(w.append(std::vector<Value>{c.value}, error));
    // rfind with position 0 can match at the start only, so this tests a prefix. The message has
    // to run: file, "record 1", then the field in upper case.
    EXPECT_EQ(error.rfind(file.string() + ": record 1: field " + upper(c.field.name) + ": ", 0), 0u)
        << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The refused record must not be counted.
    EXPECT_EQ(w.recordCount(), 0u);
}

// -2147483649 is one below the 32-bit minimum. Currency is a 64-bit count of ten-thousandths, and
// 10^15 * 10^4 = 10^19 exceeds its limit of about 9.22 * 10^18.
INSTANTIATE_TEST_SUITE_P(
    Values, DbfUnstorableValue,
    ::testing::Values(
        UnstorableValueCase{"DateInANumber", field("n", 'N', 8), Date(2024, 1, 1),
                            "is not a number"},
        UnstorableValueCase{"WordInANumber", field("n", 'N', 8), "twelve", "not a number"},
        UnstorableValueCase{"WordInADate", field("d", 'D'), "someday", "does not fit"},
        UnstorableValueCase{"NumberInALogical", field("l", 'L'), dec("1.5"), "does not fit"},
        UnstorableValueCase{"IntegerBeyond32Bits", field("i", 'I'), int64_t{-2147483649},
                            "-2147483649 does not fit an integer field"},
        UnstorableValueCase{"CurrencyBeyondItsRange", field("y", 'Y'),
                            int64_t{1'000'000'000'000'000}, "does not fit a currency field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DbfWriter, FixedWidthTypesTakeTheFormatsWidths) {
    TempDir dir;
    DbfWriter w(dir.path() / "t.dbf",
                {field("d", 'D', 10), field("l", 'L', 3), field("m", 'M', 10), field("i", 'I', 11),
                 field("y", 'Y', 12), field("t", 'T'), field("b", 'B', 20, 2)},
                DbfFormat::FoxPro, Date(2024, 3, 5));
    std::vector<int> widths;
    for (const FieldDef& f : w.fields()) {
        widths.push_back(f.width);
    }
    // The widths asked for are replaced: the date's 10 becomes 8, the memo's 10 becomes 4 and the
    // date-time's 0 becomes 8. fields() reports what is stored and not what was passed in.
    EXPECT_EQ(widths, (std::vector<int>{8, 1, 4, 4, 8, 8, 8}));
    // Currency gets four decimals although none were given; the double below keeps its own two,
    // since they decide how its values are rounded.
    EXPECT_EQ(w.fields()[4].decimals, 4);
    EXPECT_EQ(w.fields()[6].decimals, 2);
}

// ---- reading by field name ---------------------------------------------------------------

TEST(DbfReader, FieldsAreFoundByNameAndMissingOnesReadEmpty) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "orders.dbf";
    DbfWriter w(file,
                {field("ordernum", 'N', 10), field("odr_total", 'N', 10, 2), field("odr_date", 'D'),
                 field("ref", 'C', 8)},
                DbfFormat::FoxPro, Date(2024, 3, 5));
    w.append(std::vector<Value>{1234567, dec("99.95"), Date(2024, 3, 1), "12.5"});
    w.commit();

    DbfReader reader(file);
    ASSERT_TRUE(reader.next());
    // Letter case and the trailing blank are ignored. The index counts from 0, so -1 can stand for
    // a field that is not there.
    EXPECT_EQ(reader.fieldIndex("Odr_Total "), 1);
    EXPECT_EQ(reader.fieldIndex("createpymt"), -1);
    EXPECT_EQ(reader.value("ORDERNUM"), Value(int64_t{1234567}));
    // A missing field is no error. It reads as empty text, or as the empty value of the kind asked
    // for, so callers can read tables that lack optional columns.
    EXPECT_EQ(reader.value("createpymt"), Value(""));
    EXPECT_EQ(reader.value("createpymt", ValueKind::Logical), Value(false));
    EXPECT_EQ(reader.value("shipping", ValueKind::Number), Value(Decimal()));
    EXPECT_EQ(reader.value("ship_date", ValueKind::Date), Value(Date()));
    // For a field that exists, the kind asks for a conversion: the integer becomes text here, and
    // the text "12.5" a number on the next line.
    EXPECT_EQ(reader.value("ordernum", ValueKind::Text), Value("1234567"));
    EXPECT_EQ(reader.value("ref", ValueKind::Number), Value(dec("12.5")));
    // A date has no numeric form, so the result is the empty number instead of an error.
    EXPECT_EQ(reader.value("odr_date", ValueKind::Number), Value(Decimal()));
    // 99.95 is rounded to 100 and not cut to 99.
    EXPECT_EQ(reader.value("odr_total", ValueKind::Integer), Value(int64_t{100}));
}

// ---- malformed files ---------------------------------------------------------------------

// A small valid FoxPro table with a memo file, to be broken in one place per case.
std::string validTable() {
    // Returns a copy, so each case can damage its own table and leave the golden string as it is.
    return kFoxProGolden;
}

void setLe32(std::string& s, size_t at, uint32_t v) {
    // Lowest byte first, as the table stores its counts and block numbers: 9999 is 0x270F and
    // becomes 0F 27 00 00.
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// 32 + 4 * 32 + 1 + 263, the header length stated in the golden bytes.
constexpr size_t kGoldenData = 424;  // first record of kFoxProGolden
// The deletion flag and fields of 3, 4, 4 and 8 bytes.
constexpr size_t kGoldenRecord = 20;

// One way to break a table and the error it must give. The damage function may change either
// string or replace the table outright, and an emptied memo string means that no memo file is
// written.
struct MalformedCase {
    const char* name;
    std::function<void(std::string& dbf, std::string& fpt)> damage;
    const char* message;
    uint32_t recordNumber;  // 0: refused when opened
    uint32_t goodRecords;   // records read before the fault (opened cases only)
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class DbfMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(DbfMalformed, IsRefusedNamingTheFileAndTheRecord) {
    const MalformedCase& c = GetParam();
    TempDir dir;
    std::filesystem::path file = dir.path() / "bad.dbf";
    std::string dbf = validTable();
    std::string fpt = kFoxProMemoGolden;
    // Works on the strings before they reach the disk, so the reader meets a file that was broken
    // from the start.
    c.damage(dbf, fpt);
    writeFile(file, dbf);
    if (!fpt.empty()) {
        writeFile(dir.path() / "bad.fpt", fpt);
    }
    // Errors about the file as a whole carry no record part; those about a record add "record 2:
    // ", for instance.
    std::string expectedPrefix =
        file.string() + ": " +
        (c.recordNumber > 0 ? "record " + std::to_string(c.recordNumber) + ": " : std::string());

    std::string error;
    std::unique_ptr<DbfReader> reader = DbfReader::open(file, error);
    // With no good records expected, the fault may show either when the file is opened or at the
    // first next(). This branch takes the first way; otherwise the code below takes the second,
    // with a loop that runs zero times.
    if (c.goodRecords == 0 && reader == nullptr) {
        EXPECT_EQ(error.rfind(expectedPrefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The constructor must refuse the same file by throwing, and the exception has to carry
        // the record number and path as data, not just in its text.
        try {
            DbfReader again(file);
            FAIL() << "opened";
        } catch (const DbfError& e) {
            EXPECT_EQ(e.recordNumber(), c.recordNumber);
            EXPECT_EQ(e.file(), file);
        }
        return;
    }
    // A case with good records has to open; a null reader here means the file was refused too
    // early.
    ASSERT_NE(reader, nullptr) << error;
    for (uint32_t i = 0; i < c.goodRecords; ++i) {
        ASSERT_TRUE(reader->next(error)) << error;
    }
    // Taken just before the faulty record so that the current values can be compared after the
    // failure.
    std::vector<Value> before = reader->values();
    EXPECT_FALSE(reader->next(error));
    EXPECT_EQ(error.rfind(expectedPrefix, 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Never half a record: the faulty one is not made current.
    EXPECT_EQ(reader->values(), before);
    // The record number also stays at the last good record, or at 0 if there was none.
    EXPECT_EQ(reader->recordNumber(), c.goodRecords);

    // A second reader walks the same way through the throwing form of next(), since the first one
    // has already met the fault.
    DbfReader again(file);
    for (uint32_t i = 0; i < c.goodRecords; ++i) {
        again.next();
    }
    EXPECT_THROW(again.next(), DbfError);
}

INSTANTIATE_TEST_SUITE_P(Files, DbfMalformed,
                         ::testing::Values(MalformedCase{"ShorterThanAHeader",
                                                         [](std::string& d, std::string&) {
                                                             // Ends the file inside the fixed 32-byte part,
                                                             // before any field entry.
                                                             d.resize(20);
                                                         },
                                                         "shorter than the 32-byte header", 0, 0},
                                           MalformedCase{
                                               "HeaderShorterThanDeclared",
                                               [](std::string& d, std::string&) { d.resize(300); },
                                               "the header declares 424 bytes, but the "
                                               "file has only 300",
                                               0, 0},
                                           MalformedCase{"RecordCountLargerThanTheData",
                                                         [](std::string& d, std::string&) {
                                                             // Bytes 4 to 7 hold the record count. The file has
                                                             // two records and the closing 1A byte, so record 3
                                                             // is the first that cannot be complete.
                                                             setLe32(d, 4, 5);
                                                         },
                                                         "the file ends inside this record; the "
                                                         "header counts 5 records",
                                                         3, 0},
                                           MalformedCase{"CutInsideTheLastRecord",
                                                         [](std::string& d, std::string&) {
                                                             // Leaves 7 of the 20 bytes of record 2. The case
                                                             // lists no good records, although record 1 is whole,
                                                             // so the refusal has to come on opening.
                                                             d.resize(kGoldenData + kGoldenRecord +
                                                                      7);
                                                         },
                                                         "the file ends inside this record", 2, 0},
                                           MalformedCase{"FieldListWithoutEndMark",
                                                         [](std::string& d, std::string&) {
                                                             d = kDBase3Golden;
                                                             // Byte 160, the last of the 161-byte header, is
                                                             // where the end mark 0x0D stood.
                                                             d[32 + 4 * 32] = 'A';
                                                         },
                                                         "the field list has no end mark (0x0D) "
                                                         "within the 161-byte header",
                                                         0, 0},
                                           MalformedCase{
                                               "NotADbfFile",
                                               [](std::string& d, std::string&) { d[0] = '\x7F'; },
                                               "is not a DBF file (version byte 0x7F)", 0, 0},
                                           MalformedCase{"UnknownFieldType",
                                                         [](std::string& d, std::string&) {
                                                             // Byte 11 of the third field entry is the type
                                                             // letter of CNT.
                                                             d[32 + 2 * 32 + 11] = 'Z';
                                                         },
                                                         "field CNT has type 'Z', which is not a "
                                                         "DBF field type",
                                                         0, 0},
                                           MalformedCase{
                                               "FieldsLongerThanTheRecord",
                                               [](std::string& d, std::string&) { d[10] = 19; },
                                               "the fields need 20 bytes a record, but the "
                                               "header gives 19",
                                               0, 0},
                                           MalformedCase{
                                               "MemoFileMissing",
                                               [](std::string&, std::string& f) { f.clear(); },
                                               "its memo file bad.FPT is missing", 0, 0},
                                           MalformedCase{
                                               "MemoBlockOutsideTheMemoFile",
                                               [](std::string& d, std::string&) {
                                                   // Offset 4 in a record, behind the flag and the
                                                   // three bytes of CODE, is the memo block number.
                                                   // Record 1 is left intact, so one good record is
                                                   // read first.
                                                   setLe32(d, kGoldenData + kGoldenRecord + 4,
                                                           9999);
                                               },
                                               "memo block 9999 of field NOTE lies outside the "
                                               "memo file",
                                               2, 1},
                                           MalformedCase{"MemoBlockInsideTheMemoHeader",
                                                         [](std::string& d, std::string&) {
                                                             // Block 3 starts at 3 * 64 = 192, inside the
                                                             // 512-byte header of the memo file. It exists in the
                                                             // file but cannot hold a memo.
                                                             setLe32(d, kGoldenData + 4, 3);
                                                         },
                                                         "memo block 3 of field NOTE lies "
                                                         "outside the memo file",
                                                         1, 0},
                                           MalformedCase{"MemoRunsPastTheMemoFile",
                                                         [](std::string&, std::string& f) {
                                                             // The lowest byte of the big-endian length. A length
                                                             // of 127 starting at offset 520 would end at 647,
                                                             // but the file has 576 bytes.
                                                             f[512 + 7] = '\x7F';
                                                         },
                                                         "memo block 8 of field NOTE runs past "
                                                         "the end of the memo file",
                                                         1, 0},
                                           MalformedCase{
                                               "BadTextInANumber",
                                               [](std::string& d, std::string&) {
                                                   // A dBase III table whose second record holds
                                                   // "1x.5" as QTY.
                                                   d = kDBase3Golden;
                                                   // Skips the header, the first record, and the flag
                                                   // and eight bytes of NAME in the second. The
                                                   // replacement has the width of QTY, so nothing
                                                   // behind it moves.
                                                   d.replace(161 + 23 + 9, 5, " 1x.5");
                                               },
                                               "field QTY holds '1x.5', which is not a number", 2,
                                               1},
                                           MalformedCase{"DayThatDoesNotExist",
                                                         [](std::string& d, std::string&) {
                                                             d = kDBase3Golden;
                                                             // DUE starts behind the flag, NAME and QTY: 1 + 8 +
                                                             // 5 = 14. The text has eight digits, but February
                                                             // 2024 ended on the 29th.
                                                             d.replace(161 + 14, 8, "20240230");
                                                         },
                                                         "field DUE holds '20240230', which is "
                                                         "not a date",
                                                         1, 0},
                                           MalformedCase{"BadLogical",
                                                         [](std::string& d, std::string&) {
                                                             d = kDBase3Golden;
                                                             // The last byte of the 23-byte record is the logical
                                                             // field.
                                                             d[161 + 22] = 'X';
                                                         },
                                                         "logical field OK holds 'X'", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbfReader, ReadsDBase4MemoBlocks) {
    // Header 65 is 32 + 32 + 1, and record 11 is the flag plus a block number of ten characters.
    // The memo text lies in the second 512-byte block, and its length of 13 covers the 8 bytes in
    // front of "hello"; a reader that took 13 as the text length would run on into the zeros.
    TempDir dir;
    // Version 0x8B, one record, header 65, record 11; NOTE M 10 points at block 1.
    std::string table = hex("8B 7C 03 05  01 00 00 00  41 00  0B 00") + zeros(16) +
                        hex("00 03 00 00") +
                        hex("4E 4F 54 45 00 00 00 00 00 00 00  4D  00 00 00 00  0A 00") +
                        zeros(14) + hex("0D") + hex("20") + "         1" + hex("1A");
    // Next free block 2, block size 512 at offset 20; the block's length counts its 8 bytes.
    std::string memo = hex("02 00 00 00") + zeros(16) + hex("00 02") + zeros(490) +
                       hex("FF FF 08 00  0D 00 00 00") + "hello" + zeros(499);
    writeFile(dir.path() / "d4.dbf", table);
    writeFile(dir.path() / "d4.dbt", memo);
    DbfReader reader(dir.path() / "d4.dbf");
    EXPECT_EQ(reader.memoKind(), DbfMemoKind::DBase4);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("note"), Value("hello"));
}

TEST(DbfReader, OpensWithTheMemoFileInAnyLetterCase) {
    TempDir dir;
    writeFile(dir.path() / "Mixed.DBF", kFoxProGolden);
    // The two names differ in the stem and the extension, so trying .fpt and .FPT beside the
    // table's own stem would not find this one.
    writeFile(dir.path() / "mixed.Fpt", kFoxProMemoGolden);
    DbfReader reader(dir.path() / "Mixed.DBF");
    EXPECT_EQ(reader.memoFile(), dir.path() / "mixed.Fpt");
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.value("note"), Value("Hi"));
}

TEST(DbfReader, AMissingFileIsAnErrorNamingIt) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(DbfReader::open(dir.path() / "none.dbf", error), nullptr);
    // The full path has to open the message, so that a failure can be traced to its file from the
    // text alone.
    EXPECT_EQ(error.rfind((dir.path() / "none.dbf").string() + ": cannot be opened", 0), 0u)
        << error;
}

TEST(DbfReader, ACodePageCanBeForced) {
    TempDir dir;
    std::string bytes = kDBase3Golden;
    // The first letter of NAME in record 1, right behind the deletion flag, replaces the 'A' of
    // "Anna".
    bytes[161 + 1] = '\x81';  // u-umlaut in DOS 437, undefined in Windows-1252
    writeFile(dir.path() / "t.dbf", bytes);
    DbfReader asMarked(dir.path() / "t.dbf");
    ASSERT_TRUE(asMarked.next());
    // The header's mark leads to Windows-1252, where the byte is undefined and passes through as
    // U+0081.
    EXPECT_EQ(asMarked.value("name"), Value("\u0081nna"));
    // The code page given here takes the place of the one marked in the header, for files whose
    // mark does not match their text.
    DbfReader forced(dir.path() / "t.dbf", CodePage::Dos437);
    ASSERT_TRUE(forced.next());
    EXPECT_EQ(forced.value("name"), Value("\u00FCnna"));
}

}  // namespace
}  // namespace quorvane::platform
