/*
 * Writes small tables as xlsx and CSV files and checks the outcome. Where Python is needed,
 * sample() or numbered() fills a work table, writeXlsx or writeCsv writes it, a script prints the
 * file as JSON, and readXlsx or readCsv turns that into rows of strings to compare. The remaining
 * tests look at raw bytes, the result fields, the table's position and the folder's content. The
 * fixture owns one work table at a time, so a reference from sample() or numbered() is dead after
 * the next such call. sampleLayout, kHeader, SampleRow and the expected rows share one column
 * order, and a change to one has to be made in the others.
 */
#include "platform/report/spreadsheet.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using testing::kPython;
using testing::readFile;

/// Runs a reader script of the data folder on a file; its standard output, or nullopt
/// (with a test failure naming the exit status) when it did not succeed.
std::optional<std::string> runReader(const char* script, const fs::path& file) {
    // The parts are joined into one command string, so both paths are quoted; a space in the
    // folder name would otherwise split the argument.
    return testing::commandOutput(
        std::string(kPython) + " " +
        testing::shellQuoted((fs::path(QUORVANE_REPORT_TEST_DATA) / script).string()) + " " +
        testing::shellQuoted(file.string()));
}

/// Why the Python readers cannot run here; empty when they can.
std::string readerMissing(bool openpyxl) {
    // The interpreter is looked for first, because the openpyxl check has to start it.
    if (!fs::exists(kPython)) {
        return "the spreadsheet round trips need /usr/bin/python3 (python3-openpyxl)";
    }
    // A failed import makes Python exit with a nonzero status, which is all this looks at; the
    // traceback is thrown away.
    if (openpyxl &&
        std::system((std::string(kPython) + " -c 'import openpyxl' 2>/dev/null").c_str()) != 0) {
        return "the xlsx round trips need python3-openpyxl";
    }
    return {};
}

// Text that does not parse records a failure without throwing and gives an empty object, so the
// callers loop over empty arrays and return no rows.
QJsonObject parseJson(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// Without a precision, to_chars gives the fewest digits that read back as the same double, so
// -42.10 becomes "-42.1". The fixed format keeps exponents out of large values such as
// 999999999999999.
std::string shortest(double value) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    // to_chars writes no terminating zero, so the string is built from the two ends.
    return {buffer, end};
}

/// One cell as the tests compare it: "number:-42.1 [0.00]", "date:2024-02-29 00:00:00
/// [mm/dd/yyyy]", "bool:TRUE", "text:...", "empty".
std::string cellText(const QJsonObject& cell) {
    // The kind leads the string, so a number that was stored as text fails the comparison even
    // when its digits agree. The cell format is added for numbers and dates only.
    const std::string kind = cell["t"].toString().toStdString();
    const std::string format = " [" + cell["f"].toString().toStdString() + "]";
    if (kind == "number") {
        return "number:" + shortest(cell["v"].toDouble()) + format;
    }
    if (kind == "date") {
        return "date:" + cell["v"].toString().toStdString() + format;
    }
    if (kind == "bool") {
        return std::string("bool:") + (cell["v"].toBool() ? "TRUE" : "FALSE");
    }
    if (kind == "text") {
        return "text:" + cell["v"].toString().toStdString();
    }
    // Reached by "empty", and also by a kind not handled above, whose name then shows up in the
    // failed comparison.
    return kind;
}

using Rows = std::vector<std::vector<std::string>>;

// One worksheet; its header is rows[0], so the data rows begin at index 1.
struct Sheet {
    std::string title;
    Rows rows;
};

/// The sheets of an xlsx file as openpyxl reads them.
std::vector<Sheet> readXlsx(const fs::path& file) {
    std::vector<Sheet> sheets;
    const auto output = runReader("xlsx_cells.py", file);
    // The failed command has already been recorded as a test failure; the empty result then stops
    // the caller at its check of the number of sheets.
    if (!output) {
        return sheets;
    }
    // toArray returns the array by value and the loop keeps that copy alive, so it does not matter
    // that the parsed object is gone once the loop starts.
    for (const auto& s : parseJson(*output)["sheets"].toArray()) {
        Sheet sheet{s.toObject()["title"].toString().toStdString(), {}};
        for (const auto& r : s.toObject()["rows"].toArray()) {
            std::vector<std::string> row;
            for (const auto& c : r.toArray()) {
                row.push_back(cellText(c.toObject()));
            }
            sheet.rows.push_back(row);
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

/// The rows of a CSV file as Python's csv module reads them; bom tells whether the file
/// began with the byte-order mark.
Rows readCsv(const fs::path& file, bool* bom = nullptr) {
    Rows rows;
    const auto output = runReader("csv_rows.py", file);
    if (!output) {
        return rows;
    }
    const QJsonObject json = parseJson(*output);
    // Written only after the reader succeeded; on failure the caller's variable keeps its value,
    // so it should start out false.
    if (bom != nullptr) {
        *bom = json["bom"].toBool();
    }
    for (const auto& r : json["rows"].toArray()) {
        std::vector<std::string> row;
        for (const auto& v : r.toArray()) {
            row.push_back(v.toString().toStdString());
        }
        rows.push_back(row);
    }
    return rows;
}

// Names of the direct entries only, without descending into subfolders. A set makes two listings
// comparable, since directory_iterator promises no order; equal sets before and after a write show
// that no temporary file stayed.
std::set<std::string> folderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// --- the sample table ---------------------------------------------------------------------

/// A work-table layout with a field of every kind a report table has.
std::shared_ptr<const TableSchema> sampleLayout() {
    return std::make_shared<const TableSchema>(TableDef{"xlscopy",
                                                        DatabaseKind::Work,
                                                        {{"CUSTNO", 'C', 10, 0},
                                                         {"Name", 'C', 40, 0},
                                                         {"balance", 'N', 12, 2},
                                                         {"qty", 'N', 6, 0},
                                                         {"count", 'I', 4, 0},
                                                         {"rate", 'Y', 8, 4},
                                                         {"weight", 'F', 10, 3},
                                                         {"since", 'D', 8, 0},
                                                         {"stamp", 'T', 8, 0},
                                                         {"active", 'L', 1, 0},
                                                         {"notes", 'M', 10, 0},
                                                         {"cardno", 'N', 16, 0}}});
}

// The names are in the mixed case of the layout, because the header row must repeat them
// unchanged.
const std::vector<std::string> kHeader = {"CUSTNO", "Name",   "balance", "qty",
                                          "count",  "rate",   "weight",  "since",
                                          "stamp",  "active", "notes",   "cardno"};

// One row of input, a member per field of sampleLayout and in the same order. The decimals are
// kept as text and handed to Decimal, so no double comes in between.
struct SampleRow {
    const char* custno;
    // The value "=SUM(A1:A3)" must stay text: xlsx gives it back unchanged, while CSV puts an
    // apostrophe before it so that a spreadsheet program does not take it for a formula. Negative
    // numbers such as -42.10 start with a sign too, but get no apostrophe.
    std::string name;
    // The field has two decimals. CSV writes them out, so "0.5" becomes "0.50"; xlsx holds the
    // number 0.5 and leaves the second decimal to the cell format 0.00.
    const char* balance;
    int64_t qty;
    int64_t count;
    const char* rate;
    const char* weight;
    // Date() is the empty date: an empty cell in xlsx, an empty field in CSV. The other values sit
    // at the edges of the xlsx calendar, which starts on 1 January 1900, so 12/31/1899 comes back
    // as text. February 28 and March 1 of 1900 lie on either side of a February 29 that this
    // calendar counts although the day never existed.
    Date since;
    // The time is a fraction of a day in xlsx. 1900-02-28 23:59:59 shows whether that fraction
    // survives without rounding up into the next day, and 1900-01-01 00:00:01 is one second into
    // the calendar.
    DateTime stamp;
    bool active;
    // Line breaks and trailing spaces must survive. "_x0041_" looks like the escape xlsx uses for
    // a character, so it must not come back as "A"; \x01 is a character that XML 1.0 does not
    // allow as it is.
    std::string notes;
    // Spreadsheet programs keep 15 significant digits. 999999999999999 has 15 and comes back as a
    // number; 4111111111111111 has 16 and must be text in xlsx, or its last digit could be lost.
    // The minus sign does not count as a digit.
    int64_t cardno;
};

// 32,766 letters and an emoji that needs two UTF-16 units: the emoji does not fit.
const std::string kLongNotes = std::string(32766, 'a') + "\xF0\x9F\x98\x80" + std::string(100, 'b');
// 32,770 two-byte letters, one UTF-16 unit each.
std::string repeated(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}
// 32,770 UTF-16 units but 65,540 bytes. The xlsx cell keeps 32,767 letters, which shows that the
// limit is counted in units and not in bytes; CSV has no such limit and keeps the whole text.
const std::string kAccents = repeated("\xC3\xA9", 32770);

// Row i here belongs to row i of kXlsxRows and kCsvRows. The rows copy kLongNotes and kAccents
// while the program starts, so those two have to be defined above, since objects in one source
// file are initialized from top to bottom.
const std::vector<SampleRow> kSampleRows = {
    {"A001", "Smith, John", "1234.56", 12, 7, "0.0825", "1.5", Date(2024, 2, 29),
     DateTime(Date(2024, 2, 29), 13, 45, 7), true, "line one\r\nline two  ", 5},
    {"A002", "O'Brien \"Bud\"", "-42.10", -3, -100, "-1.2345", "-0.001", Date(), DateTime(), false,
     "", -4111111111111111},
    {"A003", "Zo\xC3\xAB M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", "0",
     0, 0, "0", "0", Date(1900, 3, 1), DateTime(Date(1900, 2, 28), 23, 59, 59), false,
     "Gr\xC3\xBC\xC3\x9F"
     "e, \"quoted\"\nnext line",
     4111111111111111},
    {"A004", "=SUM(A1:A3)", "-0.01", 999999, 2147483647, "9999.9999", "123456.789",
     Date(1899, 12, 31), DateTime(Date(1900, 1, 1), 0, 0, 1), true, "_x0041_ and \x01 and\ttab",
     999999999999999},
    {"A005", "  lead", "0.5", 1, 1, "1", "2", Date(9999, 12, 31), DateTime(), true, kLongNotes, 0},
    {"A006", "", "7", 2, 2, "0.0001", "0.001", Date(1900, 2, 28), DateTime(), false, kAccents, 1},
};

/// What openpyxl must read back for each sample row.
const Rows kXlsxRows = {
    {"text:A001", "text:Smith, John", "number:1234.56 [0.00]", "number:12 [General]",
     "number:7 [General]", "number:0.0825 [0.0000]", "number:1.5 [0.000]",
     "date:2024-02-29 00:00:00 [mm/dd/yyyy]", "date:2024-02-29 13:45:07 [mm/dd/yyyy hh:mm:ss]",
     "bool:TRUE", "text:line one\r\nline two  ", "number:5 [General]"},
    {"text:A002", "text:O'Brien \"Bud\"", "number:-42.1 [0.00]", "number:-3 [General]",
     "number:-100 [General]", "number:-1.2345 [0.0000]", "number:-0.001 [0.000]", "empty", "empty",
     "bool:FALSE", "empty", "text:-4111111111111111"},
    {"text:A003",
     "text:Zo\xC3\xAB M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
     "number:0 [0.00]", "number:0 [General]", "number:0 [General]", "number:0 [0.0000]",
     "number:0 [0.000]", "date:1900-03-01 00:00:00 [mm/dd/yyyy]",
     "date:1900-02-28 23:59:59 [mm/dd/yyyy hh:mm:ss]", "bool:FALSE",
     "text:Gr\xC3\xBC\xC3\x9F"
     "e, \"quoted\"\nnext line",
     "text:4111111111111111"},
    {"text:A004", "text:=SUM(A1:A3)", "number:-0.01 [0.00]", "number:999999 [General]",
     "number:2147483647 [General]", "number:9999.9999 [0.0000]", "number:123456.789 [0.000]",
     "text:12/31/1899", "date:1900-01-01 00:00:01 [mm/dd/yyyy hh:mm:ss]", "bool:TRUE",
     "text:_x0041_ and \x01 and\ttab", "number:999999999999999 [General]"},
    {"text:A005", "text:  lead", "number:0.5 [0.00]", "number:1 [General]", "number:1 [General]",
     "number:1 [0.0000]", "number:2 [0.000]", "date:9999-12-31 00:00:00 [mm/dd/yyyy]", "empty",
     "bool:TRUE", "text:" + std::string(32766, 'a'), "number:0 [General]"},
    {"text:A006", "empty", "number:7 [0.00]", "number:2 [General]", "number:2 [General]",
     "number:0.0001 [0.0000]", "number:0.001 [0.000]", "date:1900-02-28 00:00:00 [mm/dd/yyyy]",
     "empty", "bool:FALSE", "text:" + repeated("\xC3\xA9", 32767), "number:1 [General]"},
};

/// What Python's csv module must read back for each sample row.
const Rows kCsvRows = {
    {"A001", "Smith, John", "1234.56", "12", "7", "0.0825", "1.500", "02/29/2024",
     "02/29/2024 13:45:07", "TRUE", "line one\r\nline two  ", "5"},
    {"A002", "O'Brien \"Bud\"", "-42.10", "-3", "-100", "-1.2345", "-0.001", "", "", "FALSE", "",
     "-4111111111111111"},
    {"A003", "Zo\xC3\xAB M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
     "0.00", "0", "0", "0.0000", "0.000", "03/01/1900", "02/28/1900 23:59:59", "FALSE",
     "Gr\xC3\xBC\xC3\x9F"
     "e, \"quoted\"\nnext line",
     "4111111111111111"},
    {"A004", "'=SUM(A1:A3)", "-0.01", "999999", "2147483647", "9999.9999", "123456.789",
     "12/31/1899", "01/01/1900 00:00:01", "TRUE", "_x0041_ and \x01 and\ttab", "999999999999999"},
    {"A005", "  lead", "0.50", "1", "1", "1.0000", "2.000", "12/31/9999", "", "TRUE", kLongNotes,
     "0"},
    {"A006", "", "7.00", "2", "2", "0.0001", "0.001", "02/28/1900", "", "FALSE", kAccents, "1"},
};

class SpreadsheetTest : public testing::StoreTest {
protected:
    void TearDown() override {
        // Resetting drops the work table, and that has to come before the base fixture's own
        // teardown.
        m_table.reset();
        StoreTest::TearDown();
    }

    /// The sample work table, filled with kSampleRows.
    WorkTable& sample() {
        // The old table first: dropping it after would drop the new one of the same name.
        m_table.reset();
        m_table = WorkTable::create(store().work(), sampleLayout());
        // One record serves all the rows and no pass clears it, so each pass sets all twelve
        // fields; one left out could carry over the value of the row before.
        Record r(m_table->schema());
        for (const auto& row : kSampleRows) {
            r.set("CUSTNO", Value(row.custno));
            r.set("Name", Value(row.name));
            r.set("balance", Value(Decimal::parseOrThrow(row.balance)));
            r.set("qty", Value(row.qty));
            r.set("count", Value(row.count));
            r.set("rate", Value(Decimal::parseOrThrow(row.rate)));
            r.set("weight", Value(Decimal::parseOrThrow(row.weight)));
            r.set("since", Value(row.since));
            r.set("stamp", Value(row.stamp));
            r.set("active", Value(row.active));
            r.set("notes", Value(row.notes));
            r.set("cardno", Value(row.cardno));
            (void)m_table->append(r);
        }
        return *m_table;
    }

    /// A work table of one text field with `rows` rows "row1", "row2" ...
    WorkTable& numbered(int rows) {
        // Dropped before the new one is created, for the same reason as in sample(): the name is
        // the same on each call, and some tests call this in a loop. With 0 rows the table has its
        // field and no records.
        m_table.reset();
        m_table = WorkTable::create(
            store().work(), std::make_shared<const TableSchema>(
                                TableDef{"xlsrows", DatabaseKind::Work, {{"line", 'C', 10, 0}}}));
        Record r(m_table->schema());
        for (int i = 1; i <= rows; ++i) {
            r.set("line", Value("row" + std::to_string(i)));
            (void)m_table->append(r);
        }
        return *m_table;
    }

    fs::path out(const std::string& name) const { return m_dir.path() / name; }

    // Owns the table behind the references that sample() and numbered() return.
    std::unique_ptr<WorkTable> m_table;
};

/// The round trips need the Python readers: missing, they fail the run in CI and skip
/// elsewhere.
class SpreadsheetReadBackTest : public SpreadsheetTest {
protected:
    void SetUp() override {
        // Comes before the check because GoogleTest runs TearDown even after a skip or a failure
        // here, and the teardown then finds the base fixture set up.
        SpreadsheetTest::SetUp();
        const std::string missing = readerMissing(true);
        if (missing.empty()) {
            return;
        }
        const char* ci = std::getenv("CI");
        // Only the exact value "true" counts as CI. FAIL returns at once, so the skip below is not
        // reached; either outcome keeps the test body from running.
        if (ci != nullptr && std::string(ci) == "true") {
            FAIL() << missing;
        }
        GTEST_SKIP() << missing;
    }
};

TEST_P(SpreadsheetReadBackTest, XlsxKeepsEveryValueInItsKind) {
    WorkTable& table = sample();
    const auto result = writeXlsx(table, out("copy.xlsx"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, static_cast<int64_t>(kSampleRows.size()));

    const auto sheets = readXlsx(out("copy.xlsx"));
    ASSERT_EQ(sheets.size(), 1U);
    const Rows& rows = sheets[0].rows;
    // One more than the sample rows, for the header; hence the i + 1 below.
    ASSERT_EQ(rows.size(), kXlsxRows.size() + 1);
    std::vector<std::string> header;
    for (const auto& name : kHeader) {
        header.push_back("text:" + name);
    }
    EXPECT_EQ(rows[0], header);
    for (size_t i = 0; i < kXlsxRows.size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), kXlsxRows[i].size()) << "row " << i + 1;
        for (size_t c = 0; c < kXlsxRows[i].size(); ++c) {
            // The long texts are compared by length first, so a failure stays readable.
            EXPECT_EQ(rows[i + 1][c].size(), kXlsxRows[i][c].size())
                << "row " << i + 1 << " " << kHeader[c];
            // EXPECT_EQ prints both values when it fails. The notes of A005 and A006 are over
            // 32,000 letters long, so they go to the branch that reports only true or false.
            if (kXlsxRows[i][c].size() < 200) {
                EXPECT_EQ(rows[i + 1][c], kXlsxRows[i][c]) << "row " << i + 1 << " " << kHeader[c];
            } else {
                EXPECT_TRUE(rows[i + 1][c] == kXlsxRows[i][c])
                    << "row " << i + 1 << " " << kHeader[c];
            }
        }
    }
}

TEST_P(SpreadsheetReadBackTest, CsvRoundTripsThroughPythonsReader) {
    WorkTable& table = sample();
    const auto result = writeCsv(table, out("copy.csv"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, static_cast<int64_t>(kSampleRows.size()));

    bool bom = false;
    const Rows rows = readCsv(out("copy.csv"), &bom);
    EXPECT_TRUE(bom);
    ASSERT_EQ(rows.size(), kCsvRows.size() + 1);
    EXPECT_EQ(rows[0], kHeader);
    for (size_t i = 0; i < kCsvRows.size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), kCsvRows[i].size()) << "row " << i + 1;
        for (size_t c = 0; c < kCsvRows[i].size(); ++c) {
            // The message quotes at most 80 bytes of what was read, so a wrong long text does not
            // flood the log.
            EXPECT_TRUE(rows[i + 1][c] == kCsvRows[i][c])
                << "row " << i + 1 << " " << kHeader[c] << ": " << rows[i + 1][c].substr(0, 80);
        }
    }

    // Python's reader takes any line end; the bytes show CR LF.
    const std::string bytes = readFile(out("copy.csv"));
    const std::string start =
        "\xEF\xBB\xBF"
        "CUSTNO,Name,balance,qty,count,rate,weight,since,stamp,active,notes,cardno\r\nA001,";
    EXPECT_EQ(bytes.substr(0, start.size()), start);
    // The last record ends in a line break too. The row count checked above shows that the file is
    // not empty, so the subtraction cannot wrap around.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_P(SpreadsheetReadBackTest, RowsPastASheetGoOnInTheNextUnderTheirOwnHeader) {
    WorkTable& table = numbered(5);
    SpreadsheetOptions options;
    // The limit counts data rows and not the header: 5 rows at 2 a sheet give sheets of 2, 2 and
    // 1, each with the header on top. The result still reports 5 rows, not the 8 lines written.
    options.sheetRows = 2;
    const auto result = writeXlsx(table, out("sheets.xlsx"), options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, 5);

    const auto sheets = readXlsx(out("sheets.xlsx"));
    ASSERT_EQ(sheets.size(), 3U);
    EXPECT_EQ(sheets[0].title, "Sheet1");
    EXPECT_EQ(sheets[2].title, "Sheet3");
    EXPECT_EQ(sheets[0].rows, (Rows{{"text:line"}, {"text:row1"}, {"text:row2"}}));
    EXPECT_EQ(sheets[1].rows, (Rows{{"text:line"}, {"text:row3"}, {"text:row4"}}));
    EXPECT_EQ(sheets[2].rows, (Rows{{"text:line"}, {"text:row5"}}));
}

TEST_P(SpreadsheetReadBackTest, AnEmptyTableGivesTheHeaderRowOnly) {
    WorkTable& table = numbered(0);
    const auto result = writeXlsx(table, out("empty.xlsx"));
    ASSERT_TRUE(result.ok) << result.error;
    // The header is not counted, and a table without rows is a success rather than an error.
    EXPECT_EQ(result.rows, 0);
    const auto sheets = readXlsx(out("empty.xlsx"));
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets[0].rows, (Rows{{"text:line"}}));
}

TEST_P(SpreadsheetReadBackTest, InvalidUtf8BecomesTheReplacementCharacter) {
    if (engine() != Engine::Sqlite) {
        GTEST_SKIP() << "PostgreSQL refuses invalid UTF-8, so no such text comes from it";
    }
    WorkTable& table = numbered(0);
    Record r(table.schema());
    // The literal is split because "e" is a hexadecimal digit and would otherwise be read as part
    // of the \xFE escape. Each of the two bad bytes becomes a replacement character of its own, EF
    // BF BD in UTF-8.
    r.set("line", Value("bad\xFF\xFE"
                        "end"));
    (void)table.append(r);
    const auto result = writeXlsx(table, out("bytes.xlsx"));
    ASSERT_TRUE(result.ok) << result.error;
    const auto sheets = readXlsx(out("bytes.xlsx"));
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets[0].rows, (Rows{{"text:line"},
                                    {"text:bad\xEF\xBF\xBD\xEF\xBF\xBD"
                                     "end"}}));

    SpreadsheetOptions options;
    // Without the mark the expected bytes can start at the header.
    options.csvByteOrderMark = false;
    const auto csv = writeCsv(table, out("bytes.csv"), options);
    ASSERT_TRUE(csv.ok) << csv.error;
    EXPECT_EQ(readFile(out("bytes.csv")),
              "line\r\nbad\xEF\xBF\xBD\xEF\xBF\xBD"
              "end\r\n");
}

// GoogleTest treats the derived fixture as a suite of its own, so it needs its own list of
// engines, and the tests of SpreadsheetTest are not repeated under it.
QUORVANE_INSTANTIATE_ENGINES(SpreadsheetReadBackTest);

// --- without a reader ---------------------------------------------------------------------

TEST_P(SpreadsheetTest, CopiesTheVisibleRowsOfAStoredTableInItsOrder) {
    // The last part of the definition is an index called "name" on upper(name), which setOrder
    // selects below.
    const auto& schema = m_registry.add(TableDef{"xlsstored",
                                                 DatabaseKind::DataSet,
                                                 {{"custnum", 'N', 6, 0}, {"name", 'C', 10, 0}},
                                                 {{"name", "upper(name)"}}});
    Database& db = dataSet();
    db.createTable(schema);
    auto stored = db.open(schema, "xlsstored");
    Record r(schema);
    for (const auto& [num, name] : std::vector<std::pair<int, const char*>>{
             {1, "Cy"}, {2, "Bo"}, {3, "Al"}, {4, "Di, Jr."}}) {
        r.set("custnum", Value(num));
        r.set("name", Value(name));
        (void)stored->append(r);
    }
    // Records are numbered in the order they were appended, so 2 is "Bo". Once it is deleted, the
    // order by name gives Al, Cy and "Di, Jr.", that is 3, 1 and 4, and the count of 3 leaves the
    // deleted record out. The comma in the last name forces quotes around it.
    ASSERT_TRUE(stored->go(2));
    stored->deleteRecord();
    ASSERT_TRUE(stored->setOrder("name"));

    SpreadsheetOptions options;
    options.csvByteOrderMark = false;
    const auto result = writeCsv(*stored, out("stored.csv"), options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(readFile(out("stored.csv")), "custnum,name\r\n3,Al\r\n1,Cy\r\n4,\"Di, Jr.\"\r\n");
}

TEST_P(SpreadsheetTest, LeavesTheTableWhereItWas) {
    WorkTable& table = numbered(4);
    ASSERT_TRUE(table.go(3));
    const auto result = writeXlsx(table, out("kept.xlsx"));
    ASSERT_TRUE(result.ok) << result.error;
    // Writing has to visit all the rows, so the position must be put back afterwards: the record
    // number, the values of that record and the end-of-table state.
    EXPECT_EQ(table.recno(), 3);
    EXPECT_EQ(table.get("line").text(), "row3");
    EXPECT_FALSE(table.eof());
}

TEST_P(SpreadsheetTest, TheTablesFilterChoosesTheRows) {
    WorkTable& table = numbered(4);
    // The writer goes through the table's own filter, and the count covers only the rows that
    // passed: 3 of 4.
    table.setFilter([](const Record& r) { return r.get("line").text() != "row2"; });
    const auto result = writeCsv(table, out("filtered.csv"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(readFile(out("filtered.csv")), "\xEF\xBB\xBFline\r\nrow1\r\nrow3\r\nrow4\r\n");
}

// The name serves the failure messages, as one test loops over both formats.
struct FormatCase {
    const char* name;
    SpreadsheetFormat format;
    const char* file;
};

const FormatCase kFormats[] = {
    {"Xlsx", SpreadsheetFormat::Xlsx, "copy.xlsx"},
    {"Csv", SpreadsheetFormat::Csv, "copy.csv"},
};

TEST_P(SpreadsheetTest, ProgressCountsTheRowsAndEndsWithTheTotal) {
    for (const auto& format : kFormats) {
        WorkTable& table = numbered(7);
        std::vector<int64_t> calls;
        SpreadsheetOptions options;
        options.progressEvery = 3;
        // Returning true lets the writing go on. With 7 rows and a call every 3, the calls are 3,
        // 6 and a closing one with the total of 7.
        options.progress = [&](int64_t rows) {
            calls.push_back(rows);
            return true;
        };
        const auto result = writeSpreadsheet(table, out(format.file), format.format, options);
        ASSERT_TRUE(result.ok) << format.name << ": " << result.error;
        EXPECT_EQ(calls, (std::vector<int64_t>{3, 6, 7})) << format.name;
    }
}

TEST_P(SpreadsheetTest, CancellingLeavesTheOldFileAndNoTemporaryOne) {
    for (const auto& format : kFormats) {
        WorkTable& table = numbered(10);
        {
            // The inner block closes the stream, so "old" is on disk before the folder is listed
            // and the writer starts.
            std::ofstream old(out(format.file), std::ios::binary);
            old << "old";
        }
        // Taken after the old file exists, so the set contains it and any extra name at the end is
        // something the writer left.
        const auto before = folderEntries(m_dir.path());
        SpreadsheetOptions options;
        options.progressEvery = 2;
        // Called every 2 rows: 2 goes on, 4 cancels with rows still to come. The result must then
        // report 0 rows and a message, even though four rows had been handled.
        options.progress = [](int64_t rows) { return rows < 4; };
        const auto result = writeSpreadsheet(table, out(format.file), format.format, options);
        EXPECT_FALSE(result.ok) << format.name;
        EXPECT_TRUE(result.cancelled) << format.name;
        EXPECT_EQ(result.rows, 0) << format.name;
        EXPECT_FALSE(result.error.empty()) << format.name;
        EXPECT_EQ(readFile(out(format.file)), "old") << format.name;
        EXPECT_EQ(folderEntries(m_dir.path()), before) << format.name;
    }
}

TEST_P(SpreadsheetTest, CancellingAtTheLastCallWritesNothing) {
    WorkTable& table = numbered(3);
    SpreadsheetOptions options;
    // Refuses whichever call comes first. The closing call with the total happens even for 3 rows,
    // so the target file may not be put in place before that call has been answered.
    options.progress = [](int64_t) { return false; };
    const auto result = writeXlsx(table, out("never.xlsx"), options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(fs::exists(out("never.xlsx")));
}

QUORVANE_INSTANTIATE_ENGINES(SpreadsheetTest);

// --- files that cannot be written ---------------------------------------------------------

struct UnwritableCase {
    const char* name;
    SpreadsheetFormat format;
    /// Prepares the folder and returns the file to write, relative to it.
    fs::path (*prepare)(const fs::path& folder);
};

fs::path missingFolder(const fs::path&) {
    return "no such folder/copy";
}
// The path leads through a regular file as if it were a folder, so it cannot be opened. The
// unnamed stream is closed at the end of its statement, which puts the file on disk before the
// function returns.
fs::path folderIsAFile(const fs::path& folder) {
    std::ofstream(folder / "plain.txt") << "x";
    return "plain.txt/copy";
}
// The target exists as a folder. The inner folder keeps it from being empty, because fs::remove
// deletes an empty folder, and a writer that cleared its target first would then succeed.
fs::path targetIsAFolder(const fs::path& folder) {
    fs::create_directory(folder / "taken");
    fs::create_directory(folder / "taken" / "inside");
    return "taken";
}

// The file names have no extension, since these tests pass the format explicitly.
const UnwritableCase kUnwritable[] = {
    {"XlsxMissingFolder", SpreadsheetFormat::Xlsx, missingFolder},
    {"CsvMissingFolder", SpreadsheetFormat::Csv, missingFolder},
    {"XlsxFolderIsAFile", SpreadsheetFormat::Xlsx, folderIsAFile},
    {"CsvFolderIsAFile", SpreadsheetFormat::Csv, folderIsAFile},
    {"XlsxTargetIsAFolder", SpreadsheetFormat::Xlsx, targetIsAFolder},
    {"CsvTargetIsAFolder", SpreadsheetFormat::Csv, targetIsAFolder},
};

// Adds nothing to the fixture; it gives the tests a suite name of their own together with
// numbered() and the engines.
class UnwritableTest : public SpreadsheetTest {};

TEST_P(UnwritableTest, GivesTheReasonAsAResultAndLeavesNothingBehind) {
    for (const auto& c : kUnwritable) {
        // A fresh folder for each case, so that what one prepares cannot get in the way of the
        // next.
        testing::TempDir folder;
        const fs::path file = folder.path() / c.prepare(folder.path());
        // Listed after prepare has run, so its files count as already there.
        const auto before = folderEntries(folder.path());
        WorkTable& table = numbered(3);
        const auto result = writeSpreadsheet(table, file, c.format);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.cancelled) << c.name;
        EXPECT_EQ(result.rows, 0) << c.name;
        // The message must name the requested file in full, so the path of a temporary file would
        // not do.
        EXPECT_NE(result.error.find(file.string()), std::string::npos)
            << c.name << ": " << result.error;
        EXPECT_EQ(folderEntries(folder.path()), before) << c.name;
    }
}

QUORVANE_INSTANTIATE_ENGINES(UnwritableTest);

// --- format by name -----------------------------------------------------------------------

struct NameCase {
    const char* file;
    SpreadsheetFormat format;
};

// Choosing a format reads nothing but the name, so this suite has no store and does not run per
// engine.
class FormatForTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FormatForTest, ChoosesByTheExtension) {
    // Case is ignored and only the last extension counts, so "report.csv.xlsx" is Xlsx. A name
    // without an extension, such as "csv", gives Xlsx, and so does ".XLS".
    EXPECT_EQ(spreadsheetFormatFor(GetParam().file), GetParam().format) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Names, FormatForTest,
                         ::testing::Values(NameCase{"Sales MOP.xlsx", SpreadsheetFormat::Xlsx},
                                           NameCase{"Sales MOP.XLS", SpreadsheetFormat::Xlsx},
                                           NameCase{"report.csv", SpreadsheetFormat::Csv},
                                           NameCase{"/tmp/REPORT.CSV", SpreadsheetFormat::Csv},
                                           NameCase{"csv", SpreadsheetFormat::Xlsx},
                                           NameCase{"report.csv.xlsx", SpreadsheetFormat::Xlsx}));

}  // namespace
}  // namespace quorvane::platform
