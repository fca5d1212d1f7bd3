/*
 * Checks how ColumnLayout turns delimited, fixed-width and DBF files into a work table, or refuses
 * them with an exact message. Most cases sit in one table: caseFile writes a case to disk, read
 * loads it, and rowsOf flattens the result into strings to compare. The same table feeds the
 * damage test, which cuts and overwrites the text cases. Other tests cover the work table's
 * columns, text changed in memory before reading, unusable layouts, and readInto, which places the
 * rows in a session's work area. A refusal is a null table plus a message, never a partly filled
 * table.
 */
#include "import/column_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/files/dbf_file.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/bare_session.h"
#include "support/file_support.h"
#include "support/store_fixture.h"

namespace quorvane::testing {
namespace {

using import::ColumnLayout;
using import::LayoutColumn;
using import::LineFilter;
using platform::Date;
using platform::FieldDef;
using platform::Value;

/// The columns most cases read: a key, a name cut at 8, money, a date and a flag.
std::vector<LayoutColumn> orderColumns() {
    // Several cases lean on these widths: "Alexandrina" is cut to the 8 characters of name, while
    // 123456.78 needs nine places and is refused by the 7 of amount. Text is shortened, but a
    // number never is.
    return {
        {.name = "ordernum", .type = 'N', .width = 6},
        {.name = "name", .type = 'C', .width = 8},
        {.name = "amount", .type = 'N', .width = 7, .decimals = 2},
        {.name = "date", .type = 'D', .width = 8},
        {.name = "paid", .type = 'L', .width = 1},
    };
}

ColumnLayout csv() {
    // With no further settings a line must hold exactly five values; three or six are refused.
    return ColumnLayout::delimited(orderColumns());
}

/// A fixed-width file: the key in columns 1-4, the name from column 6, the date after it.
ColumnLayout fixedOrders() {
    // The date has no position and so starts where the name ends: 6 + 5 = 11, which gives columns
    // 11 to 20. Column 5 belongs to no field.
    return ColumnLayout::fixedWidth({{.name = "ordernum", .type = 'N', .width = 4, .position = 1},
                                     {.name = "name", .type = 'C', .width = 5, .position = 6},
                                     {.name = "date", .type = 'D', .width = 10}});
}

/// A DBF record of the order columns' fields (the amount wider than the layout's).
struct DbfRow {
    int64_t ordernum;
    std::string name;
    // Kept as text and parsed into a Decimal when the file is written, so the cases can state
    // exact amounts.
    std::string amount;
    Date date;
    bool paid;
    bool deleted = false;
};

// A case fills either bytes or dbf, and expects either rows or an error. An empty error means that
// the file must be read, even if rows is empty too.
struct LayoutCase {
    std::string name;
    // A function instead of a finished layout, so a case can name csv directly or pass a lambda
    // that changes a few settings first.
    std::function<ColumnLayout()> layout;
    std::string fileName;
    std::string bytes;        // text files
    std::vector<DbfRow> dbf;  // DBF files (written when fileName ends in .dbf)
    std::string dbfNameField = "NAME";
    std::function<void(std::string&)> damage;  // changes the DBF's bytes once written
    std::vector<std::string> rows;             // every row's values and src_line, joined by "|"
    std::string error;                         // the exact message, when the file is refused
};

const std::vector<LayoutCase>& layoutCases() {
    static const std::vector<LayoutCase> cases{
        {.name = "DelimitedWithLineFeeds",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,\"Ann\",12.50,03/05/2024,T\n2,Bob,7,1/2/2024,f\n",
         .rows = {"1|Ann|12.50|03/05/2024|T|1", "2|Bob|7.00|01/02/2024|F|2"}},
        {.name = "DelimitedWithCrLfAndAnEndOfFileMark",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,12.5,20240305,.T.\r\n\r\n2,Bob,,,\r\n\x1A",
         .rows = {"1|Ann|12.50|03/05/2024|T|1", "2|Bob|0.00|  /  /    |F|3"}},
        {.name = "TextIsCutToTheColumnWidth",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,\"Alexandrina Smith\",1,,N\n",
         .rows = {"1|Alexandr|1.00|  /  /    |F|1"}},
        {.name = "EmbeddedSeparatorAndLineBreakKeepTheLineNumbers",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,\"Ann, Jr\",1,,F\r\n2,\"Bo\r\nb\",2,,F\r\n3,Cy,3,,Y\r\n",
         .rows = {"1|Ann, Jr|1.00|  /  /    |F|1", "2|Bo\r\nb|2.00|  /  /    |F|2",
                  "3|Cy|3.00|  /  /    |T|4"}},
        {.name = "ALineAfterAnEmbeddedBreakIsNamedByItsOwnLine",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,\"A\nB\",1,,F\n2,Bob,2,02/30/2024,F\n",
         .error = "Line 3 of orders.txt: date: \"02/30/2024\" is not a date (month/day/year)"},
        {.name = "HeadingLinesEmptyKeysAndRepeatedHeadingsArePassedOver",
         .layout =
             [] {
                 ColumnLayout layout = ColumnLayout::delimited(orderColumns(), ',', 2);
                 layout.filters = {
                     {.kind = LineFilter::Kind::EmptyKey, .column = "ordernum"},
                     {.kind = LineFilter::Kind::Heading, .column = "name", .text = "Name"}};
                 return layout;
             },
         .fileName = "orders.csv",
         .bytes = "Orders of March\r\nordernum,name,amount,date,paid,x,y\r\n1,Ann,1,,F\r\n"
                  "ordernum, NAME ,amount\r\n,Total,99,,\r\n2,Bob,2,,T\r\n",
         .rows = {"1|Ann|1.00|  /  /    |F|3", "2|Bob|2.00|  /  /    |T|6"}},
        {.name = "NumberTooWideForItsColumn",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,,F\n2,Bob,123456.78,,F\n",
         .error = "Line 2 of orders.txt: amount: \"123456.78\" does not fit in 7 places with 2 "
                  "decimals"},
        {.name = "TextWhereANumberGoes",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1X,Ann,1,,F\n",
         .error = "Line 1 of orders.txt: ordernum: \"1X\" is not a number"},
        {.name = "UnreadableDate",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,2024-03-05,F\n",
         .error = "Line 1 of orders.txt: date: \"2024-03-05\" is not a date (month/day/year)"},
        {.name = "UnreadableLogical",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,,X\n",
         .error = "Line 1 of orders.txt: paid: \"X\" is not a logical value (T/F, Y/N)"},
        {.name = "TooFewValues",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,,F\n2,Bob,2\n",
         .error = "Line 2 of orders.txt: date: the line ends before this column (3 values where "
                  "at least 5 are needed)"},
        {.name = "FewerValuesWhenTheLayoutAllowsThem",
         .layout =
             [] {
                 ColumnLayout layout = csv();
                 // The line may now end after amount; the date and the flag it lacks are read as
                 // empty, giving a blank date and F.
                 layout.leastValues = 3;
                 return layout;
             },
         .fileName = "orders.txt",
         .bytes = "2,Bob,2\n",
         .rows = {"2|Bob|2.00|  /  /    |F|1"}},
        {.name = "TooManyValues",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,,F,extra\n",
         .error = "Line 1 of orders.txt: 6 values where at most 5 are allowed"},
        {.name = "UnbalancedQuote",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Ann,1,,F\n2,\"Bob,2,,F\n3,Cy,3,,F\n",
         .error = "Line 2 of orders.txt: a quoted value is not closed before the end of the file"},
        {.name = "TextAfterAClosingQuote",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,\"Ann\"x,1,,F\n",
         .error = "Line 1 of orders.txt: text follows the closing quote of a value"},
        {.name = "Windows1252WhenTheFileIsNotUtf8",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "1,Zo\xEB,1,,F\n2,Caf\xE9,2,,F\n",
         .rows = {"1|Zo\xC3\xAB|1.00|  /  /    |F|1", "2|Caf\xC3\xA9|2.00|  /  /    |F|2"}},
        {.name = "Utf8WhenTheWholeFileIsUtf8",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "\xEF\xBB\xBF"
                  "1,Zo\xC3\xAB,1,,F\n",
         .rows = {"1|Zo\xC3\xAB|1.00|  /  /    |F|1"}},
        {.name = "ControlCharacters",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = std::string("1,Ann,1,,F\r\n2,B\0b,2,,F\r\n", 24),
         .error = "Line 2 of orders.txt: the line holds a control character; this is not a text "
                  "file"},
        {.name = "EmptyFile",
         .layout = csv,
         .fileName = "orders.txt",
         .bytes = "\r\n  \r\n",
         .error = "orders.txt is empty."},
        {.name = "EmptyFileWhereTheLayoutAllowsIt",
         .layout =
             [] {
                 ColumnLayout layout = csv();
                 // A file of no bytes then gives a table without rows instead of the "is empty"
                 // refusal.
                 layout.emptyAllowed = true;
                 return layout;
             },
         .fileName = "items.txt",
         .bytes = "",
         .rows = {}},
        {.name = "TabSeparatedWithoutQuotingAndPlacedColumns",
         .layout =
             [] {
                 // In a delimited layout the position counts values from 1: the key is the third
                 // value and the name the first, while the second is ignored. The work table keeps
                 // the layout's order, so the key still comes first in the row.
                 ColumnLayout layout = ColumnLayout::delimited(
                     {{.name = "ordernum", .type = 'N', .width = 6, .position = 3},
                      {.name = "name", .type = 'C', .width = 8, .position = 1}},
                     '\t');
                 // A zero quote character turns quoting off, and the quote marks around Ann stay
                 // part of the text.
                 layout.quote = '\0';
                 return layout;
             },
         .fileName = "orders.tab",
         .bytes = "\"Ann\"\tskip\t7\n",
         .rows = {"7|\"Ann\"|1"}},
        {.name = "FixedWidthByStartAndWidth",
         .layout = fixedOrders,
         .fileName = "orders.fix",
         .bytes = "  12 Ann  03/05/2024\r\n\r\n  13 Bob  1/2/2024\n",
         .rows = {"12|Ann|03/05/2024|1", "13|Bob|01/02/2024|3"}},
        {.name = "FixedWidthShortLine",
         .layout = fixedOrders,
         .fileName = "orders.fix",
         .bytes = "  12 Ann  03/05/2024\r\n  13 Bob\r\n",
         .error = "Line 2 of orders.fix: date: the line ends before this column (2 values where "
                  "at least 3 are needed)"},
        {.name = "FixedWidthLineTooLong",
         .layout =
             [] {
                 // Without positions the columns follow one another, 1 to 4 and 5 to 9. The text
                 // "xyz" starts in column 10, beyond the last one, and the line is refused.
                 return ColumnLayout::fixedWidth({{.name = "ordernum", .type = 'N', .width = 4},
                                                  {.name = "name", .type = 'C', .width = 5}});
             },
         .fileName = "orders.fix",
         .bytes = "  12Ann  xyz\r\n",
         .error = "Line 1 of orders.fix: the line holds text after column 9"},
        {.name = "DbfFieldsByNameAMissingFieldReadsEmpty",
         .layout =
             [] {
                 std::vector<LayoutColumn> columns = orderColumns();
                 // The DBF has no field of this name, so the column reads as empty, which shows as
                 // the two adjoining bars before the record number.
                 columns.push_back({.name = "source", .type = 'C', .width = 9});
                 // Column 1 is name, now taken from a field with another name; the match ignores
                 // case, as the file's field is CUSTNAME. The deleted record 2 is left out but
                 // still counted, so Bob keeps number 3.
                 columns[1].field = "custname";
                 return ColumnLayout::dbf(columns);
             },
         .fileName = "orders.dbf",
         .dbf = {{1, "Alexandrina", "12.50", Date(2024, 3, 5), true},
                 {2, "Gone", "1.00", Date(), false, true},
                 {3, "Bob", "7.00", Date(), false}},
         .dbfNameField = "CUSTNAME",
         .rows = {"1|Alexandr|12.50|03/05/2024|T||1", "3|Bob|7.00|  /  /    |F||3"}},
        {.name = "DbfNumberTooWide",
         .layout = [] { return ColumnLayout::dbf(orderColumns()); },
         .fileName = "orders.dbf",
         .dbf = {{1, "Ann", "1.00", Date(), false}, {2, "Bob", "123456.78", Date(), false}},
         .error = "Record 2 of orders.dbf: amount: \"123456.78\" does not fit in 7 places with 2 "
                  "decimals"},
        {.name = "DbfRecordTheCodecCannotRead",
         .layout = [] { return ColumnLayout::dbf(orderColumns()); },
         .fileName = "orders.dbf",
         .dbf = {{1, "Ann", "1.00", Date(), false}, {2, "Bob", "2.00", Date(), false}},
         .damage =
             [](std::string& bytes) {
                 // The key is stored right-aligned in six places directly before the name, so this
                 // text occurs only at the start of record 2's key.
                 const size_t at = bytes.find("     2Bob");
                 // A failed search has to leave the lambda here, as the write below would
                 // otherwise use an invalid index.
                 ASSERT_NE(at, std::string::npos);
                 // The fourth of the six places changes, turning the key into "   X 2", which the
                 // message quotes trimmed as 'X 2'.
                 bytes[at + 3] = 'X';
             },
         .error = "Record 2 of orders.dbf: field ORDERNUM holds 'X 2', which is not a number "
                  "this program can hold"},
        {.name = "DbfWithoutRecords",
         .layout = [] { return ColumnLayout::dbf(orderColumns()); },
         .fileName = "orders.dbf",
         .dbf = {{1, "Gone", "1.00", Date(), false, true}},
         .error = "orders.dbf is empty."},
    };
    return cases;
}

class ColumnLayoutTest : public StoreTest {
protected:
    /// The file of a case in the test's folder.
    std::filesystem::path caseFile(const LayoutCase& c) {
        const std::filesystem::path path = m_dir.path() / c.fileName;
        // The kind of file depends on whether the case has DBF records, not on its file name.
        if (c.dbf.empty()) {
            writeFile(path, c.bytes);
            return path;
        }
        // The name and amount fields are wider than the layout's columns on purpose: "Alexandrina"
        // and 123456.78 must fit in the file so that the cut or the refusal happens while reading.
        platform::DbfWriter writer(path,
                                   {{"ORDERNUM", 'N', 6, 0},
                                    {c.dbfNameField, 'C', 20, 0},
                                    {"AMOUNT", 'N', 10, 2},
                                    {"DATE", 'D', 8, 0},
                                    {"PAID", 'L', 1, 0}},
                                   platform::DbfFormat::FoxPro, Date(2024, 3, 5));
        for (const DbfRow& row : c.dbf) {
            // The values must stand in the order of the writer's fields above.
            const std::vector<Value> values{Value(row.ordernum), Value(row.name),
                                            Value(platform::Decimal::parseOrThrow(row.amount)),
                                            Value(row.date), Value(row.paid)};
            writer.append(values, row.deleted);
        }
        writer.commit();
        // Damage is applied to the finished file, because the writer itself could not produce a
        // malformed number from typed values.
        if (c.damage) {
            std::string bytes = readFile(path);
            c.damage(bytes);
            writeFile(path, bytes);
        }
        return path;
    }
};

/// A work table's rows, each as its values joined by "|".
std::vector<std::string> rowsOf(platform::Table& table) {
    // Walks the table from the top and leaves it at its end, so a caller that needs a current row
    // must move again.
    std::vector<std::string> out;
    for (table.goTop(); !table.eof(); table.skip()) {
        std::string line;
        const platform::TableSchema& schema = table.schema();
        for (size_t i = 0; i < schema.fields().size(); ++i) {
            const Value value = table.get(schema.fields()[i].name);
            // Each type gets one fixed text form. A decimal is printed with the decimals of its
            // column, so 7 in amount becomes "7.00" and the expected rows do not depend on how the
            // file wrote it.
            line += (i == 0 ? "" : "|") +
                    (value.isText()      ? value.text()
                     : value.isLogical() ? std::string(value.logical() ? "T" : "F")
                     : value.isDate()    ? value.date().toMdy()
                     : value.isDecimal() ? value.decimal().toString(schema.fields()[i].decimals)
                                         : value.display());
        }
        out.push_back(line);
    }
    return out;
}

// Runs every case through the same path. The trace adds the case's name to a failure, since one
// loop covers them all.
TEST_P(ColumnLayoutTest, EachFileIsReadWholeOrRefusedWithItsLine) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<platform::WorkTable> table =
            c.layout().read(store().work(), caseFile(c), "layout_rows", error);
        // For a refusal both halves are checked, the null table and the exact message; the
        // remaining checks need a table and are skipped.
        if (!c.error.empty()) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(error, c.error);
            continue;
        }
        // Stops the test before the null table would be dereferenced, and prints the reader's own
        // message as the reason.
        ASSERT_NE(table, nullptr) << error;
        EXPECT_EQ(rowsOf(*table), c.rows);
    }
}

TEST_P(ColumnLayoutTest, TheWorkTableHasTheLayoutsColumnsAndTheLine) {
    std::string error;
    writeFile(m_dir.path() / "orders.txt", "1,Ann,1,,F\n");
    std::unique_ptr<platform::WorkTable> table =
        csv().read(store().work(), m_dir.path() / "orders.txt", "layout_rows", error);
    ASSERT_NE(table, nullptr) << error;
    std::vector<std::string> fields;
    for (const FieldDef& field : table->schema().fields()) {
        // Builds one short text per column, such as "amount N7.2" for type N, width 7 and 2
        // decimals. The comparison also shows that src_line is added after the layout's own
        // columns.
        fields.push_back(field.name + " " + field.type + std::to_string(field.width) + "." +
                         std::to_string(field.decimals));
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"ordernum N6.0", "name C8.0", "amount N7.2",
                                                "date D8.0", "paid L1.0", "src_line N10.0"}));
}

TEST_P(ColumnLayoutTest, TextPreparedInMemoryIsReadAndTheFileStaysAsItWas) {
    const std::filesystem::path path = m_dir.path() / "prepared.txt";
    const std::string delivered = "1,\"A\"\"nn\",1,,F\n2,Bo,x,,F\n";
    writeFile(path, delivered);
    ColumnLayout layout = csv();
    layout.prepareText = [](std::string& text) {
        // Removes each pair of adjoining quotes, which turns "A""nn" into "Ann". The search
        // resumes at the place of the cut, so quotes that have just become neighbours are found as
        // well.
        for (size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at)) {
            text.erase(at, 2);
        }
    };
    std::string error;
    // The prepared text is read with its line numbers; the file is not touched.
    EXPECT_EQ(layout.read(store().work(), path, "prepared", error), nullptr);
    EXPECT_EQ(error, "Line 2 of prepared.txt: amount: \"x\" is not a number");
    EXPECT_EQ(readFile(path), delivered);
    // With the bad line gone the same layout is used again, hook included, and the row holds Ann
    // although the file still has the doubled quotes.
    writeFile(path, "1,\"A\"\"nn\",1,,F\n");
    std::unique_ptr<platform::WorkTable> table =
        layout.read(store().work(), path, "prepared", error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(rowsOf(*table), std::vector<std::string>{"1|Ann|1.00|  /  /    |F|1"});
    EXPECT_EQ(readFile(path), "1,\"A\"\"nn\",1,,F\n");
}

// The file exists and holds a line, so the refusals in the list come from the layout alone. Two
// names that differ only in case count as repeated, and a number 2 wide with 2 decimals is
// unusable.
TEST_P(ColumnLayoutTest, UnusableLayoutsAndFilesAreRefused) {
    std::string error;
    writeFile(m_dir.path() / "orders.txt", "1\n");
    const std::vector<std::pair<ColumnLayout, std::string>> cases{
        {ColumnLayout::delimited({}), "The file layout has no columns."},
        {ColumnLayout::delimited({{.name = "a"}, {.name = "A"}}),
         "The file layout has an empty or repeated column name \"A\"."},
        {ColumnLayout::delimited({{.name = "a", .type = 'N', .width = 2, .decimals = 2}}),
         "The file layout's column a has no usable type and width."},
        {[] {
             // The filters are set after construction, so a lambda called on the spot builds the
             // layout inside the list. Its filter names column b, which the layout does not have.
             ColumnLayout layout = ColumnLayout::delimited({{.name = "a"}});
             layout.filters = {{.kind = LineFilter::Kind::EmptyKey, .column = "b"}};
             return layout;
         }(),
         "The file layout's line filter names no column of the layout (\"b\")."},
        {ColumnLayout::delimited({{.name = "a"}}, '"'),
         "The file layout's separator cannot be a quote or a line break."},
    };
    for (const auto& [layout, message] : cases) {
        // The same error string serves every round, so each refusal must replace the text left by
        // the one before.
        EXPECT_EQ(layout.read(store().work(), m_dir.path() / "orders.txt", "rows", error), nullptr);
        EXPECT_EQ(error, message);
    }
    // A file that cannot be opened is reported with its full path, whereas the messages about a
    // line give only the file name.
    EXPECT_EQ(csv().read(store().work(), m_dir.path() / "none.txt", "rows", error), nullptr);
    EXPECT_EQ(error, "Unable to read " + (m_dir.path() / "none.txt").string() + ".");
}

// Cut and scrambled copies of the cases' text files: each is read whole or refused with a
// message naming a line (or the file as empty), never half read.
TEST_P(ColumnLayoutTest, DamagedTextFilesAreReadWholeOrRefusedByTheirLine) {
    // The fixed seed makes each run use the same damage, and mt19937 with a plain remainder gives
    // the same numbers under every standard library. All cases draw from one sequence, so adding a
    // case changes the damage for those after it.
    std::mt19937 random(20240305);
    int refused = 0;
    for (const LayoutCase& c : layoutCases()) {
        // DBF cases have their own messages, and a file without bytes offers nothing to damage.
        if (!c.dbf.empty() || c.bytes.empty()) {
            continue;
        }
        const ColumnLayout layout = c.layout();
        for (int round = 0; round < 40; ++round) {
            std::string bytes = c.bytes;
            // Even rounds first cut the text to a length from 0 up to its full size; odd rounds
            // keep the full length.
            if (round % 2 == 0) {
                bytes.resize(random() % (bytes.size() + 1));
            }
            // Up to three bytes are then overwritten. The check for emptiness matters after a cut
            // to length 0, where the remainder below would divide by zero.
            for (int n = static_cast<int>(random() % 4); n > 0 && !bytes.empty(); --n) {
                // These are bytes the reader treats specially: separators, quotes, line breaks, a
                // zero byte, and \xE9, which is not valid UTF-8 on its own. A letter, a digit and
                // a slash spoil numbers and dates.
                static const char kBytes[] = {',', '"', '\r', '\n',   '\t',
                                              'x', '9', '/',  '\xE9', '\0'};
                bytes[random() % bytes.size()] = kBytes[random() % sizeof(kBytes)];
            }
            const std::filesystem::path path = m_dir.path() / c.fileName;
            writeFile(path, bytes);
            std::string error;
            std::unique_ptr<platform::WorkTable> table =
                layout.read(store().work(), path, "fuzzed", error);
            if (table == nullptr) {
                ++refused;
                // Searching backwards from position 0 tests whether the message begins with "Line
                // ". No other kind of refusal is accepted, apart from the empty file.
                EXPECT_TRUE(error.rfind("Line ", 0) == 0 || error == c.fileName + " is empty.")
                    << c.name << ": " << error;
                continue;
            }
            EXPECT_EQ(error, "") << c.name;
            for (table->goTop(); !table->eof(); table->skip()) {
                // Every row that was read must still name a real line, and lines are counted from
                // 1.
                EXPECT_GT(table->get(std::string(ColumnLayout::kLineColumn)).integer(), 0);
            }
        }
    }
    // Makes sure the damage had an effect; if nothing were refused, the checks on the messages
    // would never have run.
    EXPECT_GT(refused, 0);
}

QUORVANE_INSTANTIATE_ENGINES(ColumnLayoutTest);

// Covers readInto, which reports through the session's user interface and not through an error
// string. A failed read must leave the rows already under that alias in place.
TEST(ColumnLayoutSessionTest, ABadFileShowsItsLineAndLeavesTheWorkAreaAsItWas) {
    platform::ScriptedUi ui;
    platform::ScriptedScreens screens;
    BareSession bare(ui, screens, false);
    core::Session& session = bare.session();
    writeFile(bare.folder() / "good.txt", "1,Ann,1,,F\n2,Bob,2,,T\n");
    writeFile(bare.folder() / "bad.txt", "3,Cy,3,,F\n4,Di,x,,F\n");
    platform::Table* rows = csv().readInto(session, bare.folder() / "good.txt", "orders_file");
    ASSERT_NE(rows, nullptr) << ui.lastMessage();
    // The returned pointer is the work area's own table, not a copy.
    EXPECT_EQ(session.area("orders_file"), rows);
    EXPECT_EQ(csv().readInto(session, bare.folder() / "bad.txt", "orders_file"), nullptr);
    EXPECT_EQ(ui.lastMessage(), "Line 2 of bad.txt: amount: \"x\" is not a number");
    ASSERT_NE(session.area("orders_file"), nullptr);
    // These are still the two rows of good.txt; Cy, the valid first line of bad.txt, must not
    // appear.
    EXPECT_EQ(rowsOf(*session.area("orders_file")),
              (std::vector<std::string>{"1|Ann|1.00|  /  /    |F|1", "2|Bob|2.00|  /  /    |T|2"}));
    // A good file replaces the rows.
    rows = csv().readInto(session, bare.folder() / "bad.txt", "orders_file");
    EXPECT_EQ(rows, nullptr);
    writeFile(bare.folder() / "next.txt", "5,Ed,5,,F\n");
    rows = csv().readInto(session, bare.folder() / "next.txt", "orders_file");
    ASSERT_NE(rows, nullptr);
    // Only Ed is left, so a successful read replaces the earlier rows and does not add to them.
    EXPECT_EQ(rowsOf(*rows), (std::vector<std::string>{"5|Ed|5.00|  /  /    |F|1"}));
}

}  // namespace
}  // namespace quorvane::testing
