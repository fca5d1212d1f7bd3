/*
 * Exercises the email export from the entry screen down to the bytes on disk. Most tests seed the
 * tables, fill a selection, run the export and compare the result with a golden file, with bytes
 * built by hand or with rows collected through `forEachExportRow`. The later tests leave the files
 * aside and look at the rows themselves: repeats, parents, values carried from row to row, and
 * selections too long for one query or one pass. A shared thread is that the result may depend on
 * the selection but not on how the work is split.
 */
#include "marketing/export_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "email_export_fixture.h"
#include "platform/crash_point.h"
#include "platform/store/store.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using marketing::BatchInHand;
using marketing::Bhemoput;
using marketing::EmailExportFormat;
using Texts = std::vector<std::string>;

// The folder comes from the build as a macro, so the tests do not depend on the directory they are
// started from.
const std::filesystem::path kGolden =
    std::filesystem::path(QUORVANE_MARKETING_TEST_DATA) / "email_export";

/// Reads an exported table back with python3-dbf and python3-dbfread: the field names, then
/// every value of each record as a JSON text (numbers with the field's decimals, dates as
/// YYYYMMDD, memos whole).
constexpr const char* kReadDbf = R"PY(
import datetime, decimal, json, sys
import dbf, dbfread
def text(value, decimals):
    if value is None:
        return ""
    if isinstance(value, bytes):
        value = value.decode("cp1252")
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.strftime("%Y%m%d")
    if type(value).__name__ in ("Date", "NullDate", "DateTime"):
        return value.strftime("%Y%m%d") if value else ""
    if isinstance(value, (int, float, decimal.Decimal)):
        return ("%." + str(decimals) + "f") % decimal.Decimal(str(value))
    return str(value).rstrip(" ")
path = sys.argv[1]
table = dbf.Table(path)
table.open(dbf.READ_ONLY)
names = [name.upper() for name in table.field_names]
places = [table.field_info(name).decimal for name in table.field_names]
print("dbf " + ",".join(names))
for record in table:
    print("dbf " + " ".join(json.dumps(text(record[n.lower()], places[i])) for i, n in enumerate(names)))
table.close()
read = dbfread.DBF(path, encoding="cp1252")
places = {field.name: field.decimal_count for field in read.fields}
print("dbfread " + ",".join(read.field_names))
for record in read:
    print("dbfread " + " ".join(json.dumps(text(record[n], places[n])) for n in read.field_names))
)PY";

class EmailExportFileTest : public EmailExportTest {
protected:
    /// Keys the output screen and presses Export; the screen closes.
    void exportWith(core::Session& s, BatchInHand& batch, const std::string& directory,
                    const std::string& name, EmailExportFormat format) {
        // The screen works on the caller's batch, so a number given during the export can be read
        // from `batch` afterwards and reused by a second call. If the screen stays open, its last
        // message is shown with the failure, as that tells why the export was refused.
        Bhemoput screen(s, batch);
        screen.setDirectory(directory);
        screen.setFileName(name);
        screen.setFormat(format);
        screen.exportBatch();
        EXPECT_TRUE(screen.closed()) << ui().lastMessage();
    }

    // A batch number of -1 marks a batch that has not been stored yet; the export replaces it with
    // a real number. Event 7 is the one the fixture seeds.
    static BatchInHand newBatch() {
        BatchInHand batch;
        batch.eventnum = 7;
        batch.batchnum = -1;
        batch.begin = platform::Date(2024, 3, 2);
        batch.end = platform::Date(2024, 3, 5);
        return batch;
    }

    /// The python readers' view of a table file, against its golden file.
    void expectDbfReadBack(const std::filesystem::path& file, const std::string& golden) {
        // The script and the path are both quoted for the shell, since the script holds quotes and
        // newlines of its own. No output at all means the command failed, and the assertion ends
        // this helper there.
        const std::optional<std::string> read =
            commandOutput(std::string(kPython) + " -c " + shellQuoted(kReadDbf) + " " +
                          shellQuoted(file.string()));
        ASSERT_TRUE(read.has_value());
        const std::string expected = fileBytes(kGolden / golden);
        if (*read != expected) {
            // On a mismatch the text read is kept beside the golden file as ".actual", so the two
            // can be compared with ordinary tools.
            std::ofstream(kGolden / (golden + ".actual"), std::ios::binary) << *read;
        }
        EXPECT_EQ(*read, expected);
    }

    // Compares raw bytes, so line ends and trailing blanks count. Use this for text exports;
    // tables go through the readers above, which compare values and not layout.
    void expectGolden(const std::filesystem::path& file, const std::string& golden) {
        const std::string bytes = fileBytes(file);
        const std::string expected = fileBytes(kGolden / golden);
        if (bytes != expected) {
            std::ofstream(kGolden / (golden + ".actual"), std::ios::binary) << bytes;
        }
        EXPECT_EQ(bytes, expected);
    }

    static Texts entries(const std::filesystem::path& folder) {
        Texts names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Quantity, price and total are each right-aligned in ten columns, and amounts show two decimals,
// so 5.5 becomes 5.50. The due date is added only when it is both asked for and not empty; the
// third and fifth cases each lack one of these. 9999999.99 is exactly ten characters and still
// fits, while 123456789.50 is cut to "123456789.".
TEST(EmailExportLines, AnItemLineLaysOutItsColumns) {
    using platform::Date;
    struct Case {
        const char* name;
        int64_t quantity;
        const char* price;
        const char* total;
        Date due;
        bool withDue;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"plain", 2, "10.00", "20.00", Date(), false,
         "A1 Red mug          2 x      10.00 =      20.00"},
        {"refund", -2, "10.00", "-20.00", Date(), false,
         "A1 Red mug         -2 x      10.00 =     -20.00"},
        {"due date kept off iteminfo", 1, "9999999.99", "9999999.99", Date(2024, 4, 1), false,
         "A1 Red mug          1 x 9999999.99 = 9999999.99"},
        {"due date", 1, "5.5", "5.5", Date(2024, 4, 1), true,
         "A1 Red mug          1 x       5.50 =       5.50   DUE: 04/01/2024"},
        {"no due date to show", 1, "5.5", "5.5", Date(), true,
         "A1 Red mug          1 x       5.50 =       5.50"},
        {"figures wider than their columns keep their first ten characters", 12345678901,
         "123456789.50", "-123456789.50", Date(), false,
         "A1 Red mug 1234567890 x 123456789. = -123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marketing::exportItemLine("A1", "Red mug", c.quantity, dec(c.price), dec(c.total),
                                            c.due, c.withDue),
                  c.line);
    }
}

// Separators of both kinds and the drive colon are refused on any platform, and so is ".."
// anywhere, even inside a name such as "a..b". Control characters include 0x7f. A single dot or a
// blank is fine.
TEST(EmailExportLines, TypedFileNamesThatLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"batch", true},      {"batch.dbf", true},  {"my batch.txt", true}, {"../batch", false},
        {"a..b", false},      {"sub/batch", false}, {"sub\\b", false},      {"c:batch", false},
        {"bad\nname", false}, {"tab\tname", false}, {"del\x7fname", false}, {"..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(marketing::exportFileNameAllowed(c.name), c.allowed);
    }
    // The extension follows the format only when the typed name has none: "b" becomes "b.txt", but
    // "b.csv" stays as typed.
    EXPECT_EQ(marketing::emailExportPath("/x/", "b", EmailExportFormat::Dbf),
              std::filesystem::path("/x/b.dbf"));
    EXPECT_EQ(marketing::emailExportPath("/x/", "b", EmailExportFormat::Txt),
              std::filesystem::path("/x/b.txt"));
    EXPECT_EQ(marketing::emailExportPath("/x/", "b.csv", EmailExportFormat::Txt),
              std::filesystem::path("/x/b.csv"));
}

// Seven rows are offered and three written: 507 is not chosen, and 504, 505 and 506 each give one
// message instead of a row. The messages come in order-number sequence with the completion message
// last.
TEST_P(EmailExportFileTest, AnOrderSelectionAsTextMatchesItsGoldenFile) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    BatchInHand batch = newBatch();
    // The blanks around the name are trimmed, as the file "orders.txt" and the stored name
    // "orders" show.
    exportWith(s, batch, dir.path().string(), " orders ", EmailExportFormat::Txt);
    EXPECT_EQ(messages(), (Texts{"ERROR 813: Unable to locate SHIP-TO CUSTOMER record number 99",
                                 "ERROR 811: Unable to locate ORDERS record number 505",
                                 "ERROR 812: Unable to locate BILL-TO CUSTOMER record number 98",
                                 "Batch export complete.  3 records exported."}));
    expectGolden(dir.path() / "orders.txt", "orders.txt.expected");
    // Nothing else may be in the folder, so a leftover temporary file would fail here.
    EXPECT_EQ(entries(dir.path()), (Texts{"orders.txt"}));
    // The first batch number, the batch's event and dates, the count of rows written.
    EXPECT_GT(batch.batchnum, 0);
    // The number is taken from the batch and not written as a constant; the check before it only
    // needs it to be positive.
    const std::string number = std::to_string(batch.batchnum);
    EXPECT_EQ(batchRows(),
              (Texts{number + "|7|03/02/2024|03/05/2024|03/05/2024|14:07:09|T|3|501|503"}));
    platform::Table& cfg = *s.area("cfg");
    // The configuration row is read again, because this area was open before the export stored the
    // folder and file name.
    cfg.refresh();
    // The folder was typed without its final slash and is stored with one; the next test types the
    // slash and gets the same kind of path.
    EXPECT_EQ(platform::textOf(cfg.get("emaildir")), dir.path().string() + "/");
    EXPECT_EQ(platform::textOf(cfg.get("emailfile")), "orders");
    finish();
}

TEST_P(EmailExportFileTest, AnOrderSelectionAsATableReadsBackWithItsMemos) {
    // Reading the table back needs Python and its table readers, so this check stands before any
    // other work.
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    BatchInHand batch = newBatch();
    exportWith(s, batch, dir.path().string() + "/", "orders", EmailExportFormat::Dbf);
    EXPECT_EQ(messages().back(), "Batch export complete.  3 records exported.");
    // The full layout has memo fields, so the table brings a ".fpt" file with the same stem.
    EXPECT_EQ(entries(dir.path()), (Texts{"orders.dbf", "orders.fpt"}));
    expectDbfReadBack(dir.path() / "orders.dbf", "orders.dbf.expected");
    // The header: Visual FoxPro with a memo file, last updated on the test clock's day.
    const std::string bytes = fileBytes(dir.path() / "orders.dbf");
    // Asserted and not just expected, because the lines below index into the header and would read
    // past the end of a shorter file.
    ASSERT_GT(bytes.size(), 32U);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x30);
    EXPECT_EQ(static_cast<int>(bytes[1]), 24);  // (20)24, as the writer stores the year
    EXPECT_EQ(static_cast<int>(bytes[2]), 3);
    EXPECT_EQ(static_cast<int>(bytes[3]), 5);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 3);  // three records
    finish();
}

// Customers 1 and 2 are written and 3 is not chosen. Both exports share one batch and one file
// stem, with the extension keeping the two files apart.
TEST_P(EmailExportFileTest, ACustomerSelectionInBothForms) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kCustomerSelection);
    BatchInHand batch = newBatch();
    exportWith(s, batch, dir.path().string(), "cust", EmailExportFormat::Txt);
    expectGolden(dir.path() / "cust.txt", "customers.txt.expected");
    exportWith(s, batch, dir.path().string(), "cust", EmailExportFormat::Dbf);
    expectDbfReadBack(dir.path() / "cust.dbf", "customers.dbf.expected");
    EXPECT_EQ(messages(), (Texts{"Batch export complete.  2 records exported.",
                                 "Batch export complete.  2 records exported."}));
    // A second export of the batch keeps its number and updates its row in place.
    const std::string number = std::to_string(batch.batchnum);
    // First and last order number are 0, because customer rows carry no order. One row for two
    // exports shows that the second updated the first.
    EXPECT_EQ(batchRows(),
              (Texts{number + "|7|03/02/2024|03/05/2024|03/05/2024|14:07:09|T|2|0|0"}));
    finish();
}

// Client code 61 selects a short layout of import date, order number and order total. The rows are
// still chosen in the same way, so 501 to 503 are the ones written.
TEST_P(EmailExportFileTest, ClientSixtyOneCarriesThreeFieldsInBothForms) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    core::Session& s = open(61);
    fillSelection(s, kOrderSelection);
    BatchInHand batch = newBatch();
    exportWith(s, batch, dir.path().string(), "c61", EmailExportFormat::Txt);
    expectGolden(dir.path() / "c61.txt", "client61.txt.expected");
    exportWith(s, batch, dir.path().string(), "c61", EmailExportFormat::Dbf);
    expectDbfReadBack(dir.path() / "c61.dbf", "client61.dbf.expected");
    // No memo fields, so no memo file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "c61.fpt"));
    finish();
}

/// The table file of the client 61 export, laid out by hand from the Visual FoxPro format: the
/// header (version 0x30, the clock's day as year - 2000, month, day, three records, the
/// header and record lengths, code page mark 0x03), three field descriptors with their
/// offsets in the record, the header's end mark and the 263-byte back link, then the records
/// (a blank deleted flag, the date as YYYYMMDD or blanks, numbers right-aligned) and the end
/// of file mark.
std::string clientSixtyOneTable() {
    // Writes the low byte first: 392 is 0x0188, so `le(392, 2)` gives 0x88 then 0x01. Working on
    // an unsigned value keeps the shifts well defined.
    const auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return out;
    };
    // Each descriptor is 32 bytes: 11 for the name, 1 for the type, 4 for the offset, 1 each for
    // width and decimals, and 14 zero bytes.
    const auto descriptor = [&](const char* name, char type, uint32_t offset, int width,
                                int decimals) {
        std::string d(name);
        // Pads the name with zero bytes to its fixed 11.
        d.resize(11, '\0');
        d += type;
        d += le(offset, 4);
        d += static_cast<char>(width);
        d += static_cast<char>(decimals);
        d += std::string(14, '\0');
        return d;
    };
    std::string bytes;
    bytes += '\x30';
    // 24, 3 and 5: the clock's 5 March 2024.
    bytes += std::string{'\x18', '\x03', '\x05'};
    bytes += le(3, 4);
    // The header length is 32 + 96 + 1 + 263 = 392, which is also where the first record starts.
    bytes += le(32 + 3 * 32 + 1 + 263, 2);
    // The record length is 28: the deleted flag, then the three field widths. Adding or resizing a
    // field means changing this, the header length, the offsets and the record texts together.
    bytes += le(1 + 8 + 10 + 9, 2);
    bytes += std::string(16, '\0');
    bytes += '\0';    // no memo file
    bytes += '\x03';  // Windows-1252
    bytes += std::string(2, '\0');
    // Offsets count from the start of the record, so the first field is at 1, after the deleted
    // flag. The next ones follow from the widths: 1 + 8 = 9 and 9 + 10 = 19.
    bytes += descriptor("IMPORT_DT", 'D', 1, 8, 0);
    bytes += descriptor("ORDERNUM", 'N', 9, 10, 0);
    bytes += descriptor("ODR_TOTAL", 'N', 19, 9, 2);
    bytes += '\x0d';
    bytes += std::string(263, '\0');
    bytes += " 20240218       501    45.50";
    // 502 has no import date, so the flag and the eight date columns are all blank, followed by
    // the number right-aligned in ten. Each of these texts must be exactly 28 characters long.
    bytes += "                502    25.50";
    bytes += " 20240301       503   -20.00";
    bytes += '\x1a';
    return bytes;
}

// The hand-built bytes share no code with the writer, so a mistake in its layout cannot cancel
// itself out. Sizes are compared first because a wrong length is easier to read than two differing
// binary strings.
TEST_P(EmailExportFileTest, ClientSixtyOneTableMatchesItsBytesLaidOutByHand) {
    TempDir dir;
    core::Session& s = open(61);
    fillSelection(s, kOrderSelection);
    BatchInHand batch = newBatch();
    exportWith(s, batch, dir.path().string(), "c61", EmailExportFormat::Dbf);
    const std::string bytes = fileBytes(dir.path() / "c61.dbf");
    const std::string expected = clientSixtyOneTable();
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes, expected);
    finish();
}

// Each case takes a fresh batch but shares the session and the selection. Blanks alone count as
// nothing entered. A refusal leaves the screen open with the focus on the field to correct.
TEST_P(EmailExportFileTest, ARefusedEntryWritesNothing) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    struct Case {
        const char* name;
        std::string directory;
        std::string file;
        const char* message;
        Bhemoput::Focus focus;
    };
    const std::vector<Case> cases = {
        {"no folder", "  ", "x", "You must enter an export directory.", Bhemoput::Focus::Directory},
        {"no name", dir.path().string(), " ", "You must enter a filename.",
         Bhemoput::Focus::FileName},
        {"a path", dir.path().string(), "../x",
         "The file name may not name a folder, hold \"..\" or hold control characters.",
         Bhemoput::Focus::FileName},
        {"a control character", dir.path().string(), "x\ry",
         "The file name may not name a folder, hold \"..\" or hold control characters.",
         Bhemoput::Focus::FileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchInHand batch = newBatch();
        Bhemoput screen(s, batch);
        screen.setDirectory(c.directory);
        screen.setFileName(c.file);
        screen.exportBatch();
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(ui().lastMessage(), c.message);
        EXPECT_EQ(screen.focus(), c.focus);
        // The batch is still without a number, so refused entries use none up.
        EXPECT_EQ(batch.batchnum, -1);
    }
    EXPECT_EQ(entries(dir.path()), Texts{});
    EXPECT_EQ(batchRows(), Texts{});
    finish();
}

// Each format gets a folder of its own, so the listing at the end of the loop shows just what that
// format left.
TEST_P(EmailExportFileTest, AFailureBeforeTheRenameLeavesTheOldFile) {
    TempDir dir;
    core::Session& s = open();
    fillSelection(s, kOrderSelection);
    for (EmailExportFormat format : {EmailExportFormat::Txt, EmailExportFormat::Dbf}) {
        SCOPED_TRACE(format == EmailExportFormat::Txt ? "txt" : "dbf");
        const std::filesystem::path folder =
            dir.path() / (format == EmailExportFormat::Txt ? "t" : "d");
        std::filesystem::create_directory(folder);
        // Something in the way of the first rename: a folder under the text file's name, or
        // under the memo file's name beside an old table.
        if (format == EmailExportFormat::Txt) {
            // The folder is given a file because a rename cannot replace a folder that has
            // something in it.
            std::filesystem::create_directory(folder / "old.txt");
            std::ofstream(folder / "old.txt" / "inside") << "old";
        } else {
            // The old table is an ordinary file that a rename could replace. It keeps its bytes
            // only if the memo file is moved first and its failure stops the export before the
            // table is touched.
            std::ofstream(folder / "old.dbf") << "old";
            std::filesystem::create_directory(folder / "old.fpt");
            std::ofstream(folder / "old.fpt" / "inside") << "old";
        }
        BatchInHand batch = newBatch();
        Bhemoput screen(s, batch);
        screen.setDirectory(folder.string());
        screen.setFileName("old");
        screen.setFormat(format);
        screen.exportBatch();
        EXPECT_FALSE(screen.closed());
        // -1 tells that no export was completed, as distinct from one that wrote 0 rows.
        EXPECT_EQ(screen.exported(), -1);
        // Only the start of the message is compared, since the rest names the path.
        EXPECT_EQ(ui().lastMessage().rfind("The export to ", 0), 0U) << ui().lastMessage();
        if (format == EmailExportFormat::Dbf) {
            EXPECT_EQ(fileBytes(folder / "old.dbf"), "old");
            // The same two names as before the export, so the temporary files were removed after
            // the failure.
            EXPECT_EQ(entries(folder), (Texts{"old.dbf", "old.fpt"}));
        } else {
            EXPECT_EQ(entries(folder), (Texts{"old.txt"}));
            EXPECT_EQ(fileBytes(folder / "old.txt" / "inside"), "old");
        }
    }
    // No batch row for a file that was not written.
    EXPECT_EQ(batchRows(), Texts{});
    finish();
}

/// The rows forEachExportRow hands over, as "ordernum|custnum|shcustnum|odr_total|email|
/// iteminfo|bkodrinfo".
Texts exportRows(core::Session& s, size_t rowsPerPass = marketing::kExportRowsPerPass) {
    // The values are turned into text inside the callback, because a span does not own what it
    // points to. Fields are found by name through the layout, so their position in the row does
    // not matter here. Amounts are shown with two decimals to match the expected texts.
    Texts rows;
    const auto layout = s.store().registry().layout("ExpTemp");
    const auto take = [&](std::span<const platform::Value> row) {
        std::string text;
        for (const char* field : {"ordernum", "custnum", "shcustnum", "odr_total", "email",
                                  "iteminfo", "bkodrinfo"}) {
            const platform::Value& value = row[static_cast<size_t>(layout->fieldIndex(field))];
            text += (text.empty() ? "" : "|") + (value.isDecimal() ? value.decimal().toString(2)
                                                 : value.isInteger()
                                                     ? std::to_string(value.integer())
                                                     : platform::textOf(value));
        }
        rows.push_back(text);
    };
    (void)marketing::forEachExportRow(s, take, rowsPerPass);
    return rows;
}

// Two selection rows for 503 give one row out. It takes its total and customer from the first 503
// order, so the 99.00 of the second does not appear, but lines are matched by order number alone
// and the added B2 line is included.
TEST_P(EmailExportFileTest, ARepeatedRowIsWrittenOnceWithItsFirstOrderAndParentsLines) {
    core::Session& s = open();
    // A second order under 503 (the first in record order is the one written), and 503's
    // parent 501 left out of the selection.
    orderRow(503, 2, 0, "S", "99.00", Date(), "", 2, Date(), 0);
    line(503, "B2", 9, "1.00", "9.00", false);
    fillSelection(s, {{503, 1, true}, {503, 1, true}});
    // The refund's own line: a quantity of -2 at 10.00 makes -20.00.
    const std::string own = marketing::exportItemLine("A1", "Red mug", -2, dec("10.00"),
                                                      dec("-20.00"), Date(), false);
    // Parent lines come from 501 and are joined by a carriage return. Its B2 line shows the
    // expected date, while the B2 line in 503's own text does not.
    const std::string parent =
        marketing::exportItemLine("A1", "Red mug", 2, dec("10.00"), dec("20.00"), Date(),
                                  false) +
        "\r" +
        marketing::exportItemLine("B2", "Blue bowl", 1, dec("25.50"), dec("25.50"),
                                  Date(2024, 4, 1), true);
    // The third figure is the ship-to customer, which is customer 1 again because 503 names no
    // other.
    EXPECT_EQ(exportRows(s),
              (Texts{"503|1|1|-20.00|ann@example.com|" + own + "\r" +
                     marketing::exportItemLine("B2", "Blue bowl", 9, dec("1.00"), dec("9.00"),
                                               Date(), false) +
                     "|" + parent}));
    EXPECT_EQ(messages(), Texts{});
    finish();
}

/// Every value of each row of the export, as "field=value" texts with the value's kind.
std::vector<Texts> exportedValues(core::Session& s) {
    std::vector<Texts> rows;
    const auto layout = s.store().registry().layout("ExpTemp");
    (void)marketing::forEachExportRow(s, [&](std::span<const platform::Value> row) {
        Texts& values = rows.emplace_back();
        for (size_t i = 0; i < row.size(); ++i) {
            // The storage index is part of the text, so two values that display alike but are of
            // different kinds, such as an empty text and an empty date, do not compare equal.
            values.push_back(layout->fields()[i].name + "=" +
                             std::to_string(row[i].storage().index()) + ":" + row[i].display());
        }
    });
    return rows;
}

// Every row is exported alone first and then all together. Equal results show that nothing from
// one row stays behind in the next, which matters if the rows share a buffer.
TEST_P(EmailExportFileTest, EachRowHoldsWhatItWouldHoldExportedAlone) {
    core::Session& s = open();
    // A customer without an order, then orders that each fill fewer fields than the one
    // before: 502 has no shipping method after 501's, 507 has no lines and no parent after
    // 503's parent lines.
    const std::vector<SelectedRow> selection = {
        {0, 3, true}, {501, 1, true}, {502, 2, true}, {503, 1, true}, {507, 1, true}};
    std::vector<Texts> alone;
    for (const SelectedRow& row : selection) {
        fillSelection(s, {row});
        const std::vector<Texts> one = exportedValues(s);
        // `front` needs a row to be there, so this one is asserted.
        ASSERT_EQ(one.size(), 1U) << row.ordernum;
        alone.push_back(one.front());
    }
    fillSelection(s, selection);
    // The selection is listed in order-number sequence, the sequence rows are exported in, so the
    // two lists line up.
    EXPECT_EQ(exportedValues(s), alone);
    EXPECT_EQ(messages(), Texts{});
    finish();
}

// Orders, parents and quantities are derived from the position in the list, so a row that picked
// up another order's customer or lines would show a wrong number. The customer number keeps
// counting through both cases, so the second case does not reuse customers of the first.
TEST_P(EmailExportFileTest, ASelectionLongerThanABoundListFindsEveryCustomerAndLine) {
    core::Session& s = open();
    // More orders, customers and parents than one list of bound numbers holds: runs of
    // consecutive numbers longer and shorter than a list, single numbers, and parents outside
    // the selection and inside it.
    struct Case {
        std::vector<int64_t> orders;
        /// The parent of the i-th order: its own "S" order outside the selection, or (odd i
        /// with inside set) the order before it in the selection.
        int64_t outsideParentBase;
        bool inside;
    };
    std::vector<Case> cases(2);
    // One unbroken run of 1,001 orders, 10,000 to 11,000. Their parents all lie outside the
    // selection, two apart, so they form no run at all.
    for (int64_t n = 0; n < 1'001; ++n) {
        cases[0].orders.push_back(10'000 + n);
    }
    cases[0].outsideParentBase = 20'000;
    cases[0].inside = false;
    // A mixture: a run of 520, a gap, a run of 300, then three single numbers.
    for (int64_t n = 0; n < 520; ++n) {
        cases[1].orders.push_back(30'000 + n);
    }
    for (int64_t n = 0; n < 300; ++n) {
        cases[1].orders.push_back(30'600 + n);
    }
    for (int64_t n : {31'001, 31'003, 31'500}) {
        cases[1].orders.push_back(n);
    }
    cases[1].outsideParentBase = 40'000;
    cases[1].inside = true;
    int64_t custnum = 1'000;
    for (const Case& c : cases) {
        std::vector<SelectedRow> selection;
        Texts expected;
        for (size_t i = 0; i < c.orders.size(); ++i, ++custnum) {
            const int64_t n = static_cast<int64_t>(i);
            const int64_t order = c.orders[i];
            const bool inside = c.inside && i % 2 == 1;
            // Outside parents are spaced by two: for the first case position 0 has 20,000,
            // position 1 has 20,002. With `inside` set, odd positions take the order before them,
            // so position 1 of the second case has 30,000.
            const int64_t parent = inside ? c.orders[i - 1] : c.outsideParentBase + 2 * n;
            const std::string email = "c" + std::to_string(custnum) + "@example.com";
            customer(custnum, "Last", "First", "1 Road", "", "Town", "IL", "62701",
                     email.c_str());
            // Even positions ship to customer 1 and odd ones to their own customer, which is what
            // the third column of the expected text repeats.
            orderRow(order, custnum, i % 2 == 0 ? 1 : 0, "R", "1.00", Date(), "", 2, Date(),
                     parent);
            line(order, "A1", n + 1, "1.00", "1.00", false);
            // An inside parent has already been added as the order of the previous turn, so only
            // outside parents need rows here.
            if (!inside) {
                orderRow(parent, custnum, 0, "S", "2.00", Date(), "", 2, Date(), 0);
                line(parent, "B2", n + 2, "2.00", "2.00", false);
            }
            selection.push_back({order, custnum, true});
            // The previous order's line has the quantity (n - 1) + 1 = n, hence n and not n + 1
            // for an inside parent.
            const std::string parentLines =
                inside ? marketing::exportItemLine("A1", "Red mug", n, dec("1.00"), dec("1.00"),
                                                   Date(), false)
                       : marketing::exportItemLine("B2", "Blue bowl", n + 2, dec("2.00"),
                                                   dec("2.00"), Date(2024, 4, 1), true);
            expected.push_back(std::to_string(order) + "|" + std::to_string(custnum) + "|" +
                               (i % 2 == 0 ? "1" : std::to_string(custnum)) + "|1.00|" + email +
                               "|" +
                               marketing::exportItemLine("A1", "Red mug", n + 1, dec("1.00"),
                                                         dec("1.00"), Date(), false) +
                               "|" + parentLines);
        }
        // Added after the loop so that they come later in record order. Position 500 already made
        // order 10,500 for customer 1,500, so both numbers now occur twice, and the expected rows
        // stay as they were.
        if (&c == &cases.front()) {
            // A second order and a second customer under numbers inside the first run: the
            // first of each in record order is the one shown.
            orderRow(10'500, 1'500, 0, "S", "9.00", Date(), "", 2, Date(), 0);
            customer(1'500, "Other", "Other", "2 Road", "", "Town", "IL", "62701",
                     "other@example.com");
        }
        fillSelection(s, selection);
        EXPECT_EQ(exportRows(s), expected) << "from order " << c.orders.front();
    }
    finish();
}

// The default pass length sets the standard, and passes of one, two and three rows must reproduce
// it. Rows, messages and file bytes are compared separately, as each could go wrong at a pass
// boundary without the others.
TEST_P(EmailExportFileTest, PassesOfAnyLengthGiveTheSameRowsMessagesAndFiles) {
    TempDir dir;
    core::Session& s = open();
    // With short passes, customer 3 is read by a pass before 501 ships to it, 503's parent
    // 501 falls in an earlier pass than 503 (whose repeat is written once), and 504, 505 and
    // 506 are told in order; 507 is not chosen.
    std::vector<SelectedRow> selection = {{0, 3, true}, {0, 2, true}, {503, 1, true}};
    selection.insert(selection.end(), kOrderSelection.begin(), kOrderSelection.end());
    fillSelection(s, selection);
    // Nine rows are chosen. Customers 2 and 3 and orders 501, 502 and 503 are written, the second
    // 503 is dropped, and 504 to 506 give the three messages.
    const Texts whole = exportRows(s);
    const Texts wholeMessages = messages();
    ASSERT_EQ(whole.size(), 5U);
    ASSERT_EQ(wholeMessages.size(), 3U);
    // Exports once with the given pass length and returns the bytes. The pass length is part of
    // the file name, so no run overwrites another's file.
    const auto written = [&](size_t rowsPerPass, EmailExportFormat format) {
        const std::filesystem::path file =
            dir.path() / ("p" + std::to_string(rowsPerPass) +
                          (format == EmailExportFormat::Dbf ? ".dbf" : ".txt"));
        std::string error;
        marketing::EmailExportTotals totals;
        EXPECT_EQ(marketing::writeEmailExport(s, file, format, totals, error, rowsPerPass), 5)
            << error;
        // The lowest order number is 0, from the customer rows; 503 is the highest one written,
        // not the highest one selected.
        EXPECT_EQ(totals.firstonum, 0);
        EXPECT_EQ(totals.lastonum, 503);
        std::string bytes = fileBytes(file);
        if (format == EmailExportFormat::Dbf) {
            // `replace_extension` changes the path it is called on, so it is given a copy. The
            // memo bytes are appended so that one comparison covers both files.
            bytes += fileBytes(std::filesystem::path(file).replace_extension(".fpt"));
        }
        return bytes;
    };
    // The messages told since the first `from`.
    const auto since = [&](size_t from) {
        // The start is held to the size of the list, so a `from` past the end gives an empty
        // result and not an invalid iterator.
        const Texts all = messages();
        return Texts(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                     all.end());
    };
    // Messages pile up for the whole session, so the count is taken before each run whose messages
    // are compared.
    size_t told = messages().size();
    const std::string wholeTable = written(marketing::kExportRowsPerPass, EmailExportFormat::Dbf);
    EXPECT_EQ(since(told), wholeMessages);
    const std::string wholeText = written(marketing::kExportRowsPerPass, EmailExportFormat::Txt);
    for (size_t rowsPerPass : {size_t{1}, size_t{2}, size_t{3}}) {
        SCOPED_TRACE(rowsPerPass);
        // Counted again here, because the text exports also add messages that are not compared.
        told = messages().size();
        EXPECT_EQ(exportRows(s, rowsPerPass), whole);
        EXPECT_EQ(since(told), wholeMessages);
        told = messages().size();
        EXPECT_EQ(written(rowsPerPass, EmailExportFormat::Dbf), wholeTable);
        EXPECT_EQ(since(told), wholeMessages);
        EXPECT_EQ(written(rowsPerPass, EmailExportFormat::Txt), wholeText);
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(EmailExportFileTest);

}  // namespace
}  // namespace quorvane::testing
