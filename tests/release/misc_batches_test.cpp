/*
 * Tests the batch history, the pick list of a batch's lines, and the export and printing of that
 * list, against three seeded batches. Control passes through scripted screens: a test queues a
 * handler per expected form, then calls the routine that opens them, and each handler acts as the
 * user. The screens share the session's work areas, tmpbatch for the history and srchtemp for the
 * lines, so these must be filled before a screen that reads them is built. Exported files are read
 * back with Python readers and also searched as raw bytes.
 */
#include "release/misc_batches.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/misc_batches_fixture.h"
#include "release/release_checks.h"
#include "release/nla_items.h"
#include "release/out_of_stock.h"
#include "release/release_modules.h"
#include "release/report_layouts.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using release::ExportFormat;
using release::MiscBatchHistory;
using release::MiscExport;
using release::MiscPick;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

/// Reads an exported table back with python3-dbf and python3-dbfread: a line of field names
/// per reader, then one line per record with some of its values as JSON texts.
constexpr const char* kReadDbf = R"PY(
import datetime, decimal, json, sys
import dbf, dbfread
SHOWN = ["ORDERNUM", "ITEMNUM", "CARDNUM", "FIRSTNAME", "HOLDREASON", "ODRSTATUS",
         "ODR_DATE", "ODR_TOTAL", "TAXABLE", "SELECTED", "PSPRINTED"]
def text(value):
    if value is None:
        return ""
    if isinstance(value, bytes):
        value = value.decode("cp1252")
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, (int, float, decimal.Decimal)):
        number = decimal.Decimal(str(value))
        return str(number.quantize(decimal.Decimal("0.01"))) if number != int(number) or isinstance(value, float) else str(int(number))
    return str(value).rstrip(" ")
path = sys.argv[1]
table = dbf.Table(path)
table.open(dbf.READ_ONLY)
print("dbf " + ",".join(name.upper() for name in table.field_names))
for record in table:
    print("dbf " + " ".join(json.dumps(text(record[name.lower()])) for name in SHOWN))
table.close()
read = dbfread.DBF(path, encoding="cp1252")
print("dbfread " + ",".join(read.field_names))
for record in read:
    print("dbfread " + " ".join(json.dumps(text(record[name])) for name in SHOWN))
)PY";

/// Reads an exported text file back with Python's csv: the number of values of each line,
/// then some of its values as JSON texts by position.
constexpr const char* kReadTxt = R"PY(
import csv, json, sys
positions = [int(at) for at in sys.argv[2].split(",")]
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        print(str(len(row)) + " " + " ".join(json.dumps(row[at]) for at in positions))
)PY";

// Binary mode keeps the "\r\n" pairs that the tests look for. A file that cannot be opened gives
// an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A last line break adds no empty line: "a\nb\n" gives "a" and "b", and empty text gives no lines.
Texts lines(const std::string& text) {
    Texts out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class MiscBatchesProgramTest : public MiscBatchesTest {
protected:
    // Puts the release modules in the session, which lets a test start the batch loop by its name
    // "miscbtch".
    void readySession(core::Session& session) override {
        release::registerReleaseModules(session.modules);
    }

    /// `srchtemp` with the lines of batch 5, as the batch screen opens it.
    core::Session& openBatchFive() {
        // The steps depend on each other: buildTmpbatch() creates the area, setOrder() picks the
        // index that seek() searches, and EditBatch() works on the record the seek found.
        core::Session& s = open();
        EXPECT_EQ(release::buildTmpbatch(s), 3);
        platform::Table& tmpbatch = *s.area("tmpbatch");
        (void)tmpbatch.setOrder("batchno");
        EXPECT_TRUE(tmpbatch.seek(Value(5), platform::SeekMode::Exact));
        // This first visit to the pick list leaves at once. EditBatch() closes srchtemp when it
        // returns, so the lines are listed again below for the test to use.
        screens().expectForm<MiscPick>([](MiscPick& pick) { pick.exit(); });
        release::EditBatch(s);
        EXPECT_EQ(s.area("srchtemp"), nullptr);
        EXPECT_EQ(listBatch(s, 5), 4);
        return s;
    }

    std::string cfgText(core::Session& s, const char* field) {
        platform::Table& cfg = *s.area("cfg");
        // Trailing blanks are cut, so that the padding of a character field does not count in the
        // comparison.
        return platform::rtrim(platform::textOf(cfg.get(field)));
    }

    /// The export names of the columns, upper case, and the position of a few among those
    /// that are no memos.
    static Texts exportNames(core::Session& s, bool withMemos) {
        Texts names;
        // The columns are worked out from srchtemp, so that area must be open. The names follow
        // the export's own order, which lets the tests use them as positions.
        for (const platform::FieldDef& field : release::exportColumns(*s.area("srchtemp"))) {
            if (withMemos || field.type != 'M') {
                names.push_back(platform::upper(field.name));
            }
        }
        return names;
    }
    static size_t positionOf(const Texts& names, const char* name) {
        // A name that is not there gives names.size(), one past the last position. The text export
        // test uses this to show that memos are left out.
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    /// Keys the export screen and presses Export.
    void exportWith(core::Session& s, const std::string& directory, const std::string& name,
                    ExportFormat format) {
        MiscExport screen(s);
        screen.setDirectory(directory);
        screen.setFileName(name);
        screen.setFormat(format);
        screen.exportRows();
        // On failure the last message is printed, since it says why the export was refused.
        EXPECT_TRUE(screen.closed()) << ui().lastMessage();
        EXPECT_EQ(screen.exported(), 4);
    }
};

TEST_P(MiscBatchesProgramTest, TheHistoryInBatchNumberOrderWithItsTypes) {
    core::Session& s = open();
    ASSERT_EQ(release::buildTmpbatch(s), 3);
    // The kind given here is what the history starts with; it does not filter the rows, as the
    // "OUT" batch is listed too.
    MiscBatchHistory history(s, release::BatchKind::Nla);
    std::vector<Texts> shown;
    for (const release::MiscBatchRow& row : history.rows()) {
        shown.push_back({std::to_string(row.batchno), row.batchdate, row.batchtime, row.salesId,
                         row.numorders, row.item, row.batchtype});
    }
    // The batches were stored as 5, 4, 6 and come back as 4, 5, 6. The date and time are made from
    // the number, so batch 4 has 03/04/2024 and 09:14:00, and the type comes from the nla flag.
    EXPECT_EQ(shown, (std::vector<Texts>{
                         {"4", "03/04/2024", "09:14:00", "ABC", "2", "OLDITEM", "NLA"},
                         {"5", "03/05/2024", "09:15:00", "ABC", "4", "AB", "OUT"},
                         {"6", "03/06/2024", "09:16:00", "ABC", "1", "Z", "NLA"},
                     }));
    EXPECT_EQ(history.kind(), release::BatchKind::Nla);
    // Exit is the choice before anything is pressed, so closing the screen without choosing reads
    // as leaving.
    EXPECT_EQ(history.choice(), MiscBatchHistory::Choice::Exit);
    history.chooseBatch(1);
    EXPECT_TRUE(history.closed());
    EXPECT_EQ(history.choice(), MiscBatchHistory::Choice::EditBatch);
    // Rows count from 0, so row 1 is batch 5. Choosing it also moves tmpbatch to that record,
    // which is where EditBatch() takes its batch from.
    EXPECT_EQ(s.area("tmpbatch")->get("batchno").integer(), 5);
    finish();
}

TEST_P(MiscBatchesProgramTest, EditBatchListsTheBatchLinesInItsColumnOrder) {
    core::Session& s = open();
    ASSERT_EQ(release::buildTmpbatch(s), 3);
    platform::Table& tmpbatch = *s.area("tmpbatch");
    (void)tmpbatch.setOrder("batchno");
    ASSERT_TRUE(tmpbatch.seek(Value(5), platform::SeekMode::Exact));
    Texts expectedColumns;
    // The expected columns are the order's fields as they stand in the store, followed by those of
    // the item, the customer and the list itself. A new field in orders is therefore picked up
    // here without a change.
    for (const platform::FieldDef& field : core::storedTable(s, "orders").schema().fields()) {
        expectedColumns.push_back(field.name);
    }
    for (const char* name : {"itemnum",    "item",      "quanto",     "it_unlist",  "discount",
                             "taxable",    "it_total",  "it_sdate",   "it_salesid", "giftwrap",
                             "oldgiftwrp", "gwcharge",  "backorderd", "dllrdisc",   "it_status",
                             "lastname",   "firstname", "phone",      "selected",   "psprinted"}) {
        expectedColumns.push_back(name);  // gftwrapchg is among the order's fields
    }
    screens().expectForm<MiscPick>([&](MiscPick& pick) {
        Texts columns;
        // The columns are checked inside the handler because srchtemp exists just while
        // EditBatch() is running.
        for (const platform::FieldDef& field : s.area("srchtemp")->schema().fields()) {
            columns.push_back(field.name);
        }
        EXPECT_EQ(columns, expectedColumns);
        EXPECT_FALSE(pick.isNew());
        // The list has a row per line, not per order, so order 201 is shown twice. Printed order
        // 202 is kept, and so is 203, whose customer record does not exist.
        EXPECT_EQ(shownOrders(pick), (Numbers{201, 201, 202, 203}));
        // The count is of rows too: four lines from three orders.
        EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 4 of 4");
        Texts printed;
        platform::Table& list = *s.area("srchtemp");
        for (list.goTop(); !list.eof(); list.skip()) {
            printed.push_back(std::to_string(list.get("itemnum").integer()) + " " +
                              platform::rtrim(platform::textOf(list.get("psprinted"))));
        }
        EXPECT_EQ(printed, (Texts{"11 No", "12 No", "21 Yes", "31 No"}));
        pick.exit();
    });
    release::EditBatch(s);

    // A batch whose lines were all removed opens an empty list.
    ASSERT_TRUE(tmpbatch.seek(Value(4), platform::SeekMode::Exact));
    screens().expectForm<MiscPick>(
        [](MiscPick& pick) { EXPECT_EQ(pick.countLine(), "Number of Orders Selected: 0 of 0"); });
    // Here the handler returns without calling exit(), and srchtemp is closed afterwards all the
    // same.
    release::EditBatch(s);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(MiscBatchesProgramTest, TheLoopKeepsTheKindAndReReadsTheHistory) {
    core::Session& s = open();
    // The handlers are queued in the order the loop is to open its screens, so this script is also
    // the check on the sequence.
    screens().expectForm<MiscBatchHistory>([](MiscBatchHistory& history) {
        EXPECT_EQ(history.kind(), release::BatchKind::OutOfStock);
        EXPECT_EQ(history.rows().size(), 3U);
        // The kind decides which screen a new batch opens, here NlaItems, and the history that
        // follows must come up with the same kind.
        history.setKind(release::BatchKind::Nla);
        history.processNewBatch();
    });
    screens().expectForm<release::NlaItems>([](release::NlaItems& nla) { nla.exit(); });
    screens().expectForm<MiscBatchHistory>([this](MiscBatchHistory& history) {
        EXPECT_EQ(history.kind(), release::BatchKind::Nla);
        batch(7, false, "NEWSKU", 0);  // made meanwhile by another workstation
        // This history was read before batch 7 was added, so row 2 is still batch 6, whose one
        // line is in order 204.
        history.chooseBatch(2);
    });
    screens().expectForm<MiscPick>([](MiscPick& pick) {
        EXPECT_EQ(shownOrders(pick), (Numbers{204}));
        pick.exit();
    });
    screens().expectForm<MiscBatchHistory>([](MiscBatchHistory& history) {
        EXPECT_EQ(history.kind(), release::BatchKind::Nla);
        // The next history has four rows, which shows that the loop builds tmpbatch again on each
        // pass. Batch 7 comes last and is "OUT", as it was added with nla false.
        ASSERT_EQ(history.rows().size(), 4U);
        EXPECT_EQ(history.rows().back().batchtype, "OUT");
        history.setKind(release::BatchKind::OutOfStock);
        history.processNewBatch();
    });
    screens().expectForm<release::OutOfStk>([](release::OutOfStk& oos) { oos.exit(); });
    screens().expectForm<MiscBatchHistory>([](MiscBatchHistory& history) {
        EXPECT_EQ(history.kind(), release::BatchKind::OutOfStock);
        history.exit();
    });
    // Run by module name here and called directly below; neither way leaves the loop's work areas
    // for the next run.
    EXPECT_TRUE(s.modules.run(s, "miscbtch", {}));
    EXPECT_EQ(s.area("tmpbatch"), nullptr);
    EXPECT_EQ(s.area("srchtemp"), nullptr);

    // The close box ends the loop as Exit does.
    screens().expectForm<MiscBatchHistory>([](MiscBatchHistory&) {});
    release::miscbtch(s);
    finish();
}

// A case of the refusal test. Two of the messages contain the temporary folder's path, known when
// the test runs, so the test builds them and finds those cases by name: a case renamed here must
// be renamed there too.
struct RefusalCase {
    const char* name;
    const char* directory;  // "@" stands for the test's folder
    const char* fileName;
    const char* message;  // "": the refused file name
    MiscExport::Focus focus;
};

TEST_P(MiscBatchesProgramTest, ExportRefusalsWriteNothing) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const std::vector<RefusalCase> cases = {
        {"no directory", "   ", "lines", "You must enter an export directory.",
         MiscExport::Focus::Directory},
        {"no file name", "@", "  ", "You must enter a filename.", MiscExport::Focus::FileName},
        {"a folder in the name", "@", "sub/lines", "", MiscExport::Focus::FileName},
        {"a backslash folder", "@", "..\\lines", "", MiscExport::Focus::FileName},
        {"dot dot", "@", "..", "", MiscExport::Focus::FileName},
        {"a control character", "@", "li\nes", "", MiscExport::Focus::FileName},
        {"a folder that is not there", "@/missing", "lines", "", MiscExport::Focus::Directory},
        {"a file for the folder", "@/plain", "lines", "", MiscExport::Focus::Directory},
    };
    core::Session& s = openBatchFive();
    std::ofstream(dir.path() / "plain") << "a file";
    // Gives the remembered folder and name known values, so that a refused export that stored its
    // input would be noticed.
    s.area("cfg")->replace({{"miscpkdir", Value("/old/")}, {"miscpkfile", Value("old")}});
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before are dropped, so exactly one is expected per case.
        ui().clear();
        MiscExport screen(s);
        EXPECT_EQ(screen.directory(), "/old/");
        EXPECT_EQ(screen.fileName(), "old");
        // The "@" is skipped by moving the pointer one on: "@/missing" becomes the folder followed
        // by "/missing", and "@" alone becomes the folder. Text without it, such as the three
        // blanks, is used as it is.
        const std::string directory =
            std::string(c.directory).starts_with("@") ? folder + (c.directory + 1) : c.directory;
        screen.setDirectory(directory);
        screen.setFileName(c.fileName);
        screen.exportRows();
        std::string message = c.message;
        if (message.empty()) {
            const std::string name = c.name;
            // The folder is named with a closing separator that was not keyed, so the messages say
            // "/missing/" and "/plain/".
            message = name == "a folder that is not there"
                          ? "The export directory " + folder + "/missing/ does not exist."
                      : name == "a file for the folder"
                          ? "The export directory " + folder + "/plain/ is not a folder."
                          : std::string(MiscExport::kBadFileName);
        }
        EXPECT_EQ(messages(), (Texts{message}));
        EXPECT_EQ(screen.focus(), c.focus);
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(cfgText(s, "miscpkdir"), "/old/");
        EXPECT_EQ(cfgText(s, "miscpkfile"), "old");
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The one entry is "plain", so the refused exports left neither a file nor a folder.
    EXPECT_EQ(entries, 1);  // the file in the folder's place only
    finish();
}

TEST_P(MiscBatchesProgramTest, BrowseAndExit) {
    core::Session& s = openBatchFive();
    MiscExport screen(s);
    ui().expectChooseFolder(std::string("/chosen/folder"), "Email Export Directory:");
    screen.browse();
    EXPECT_EQ(screen.directory(), "/chosen/folder");
    ui().expectChooseFolder(std::nullopt, "Email Export Directory:");
    screen.browse();
    // Cancelling the folder dialog empties the directory; it does not go back to the folder chosen
    // before.
    EXPECT_EQ(screen.directory(), "");
    EXPECT_EQ(screen.format(), ExportFormat::Dbf);
    screen.exit();
    EXPECT_TRUE(screen.closed());
    // The value -1 means that no export took place, which keeps it apart from an export of 0 rows.
    EXPECT_EQ(screen.exported(), -1);
    finish();
}

TEST_P(MiscBatchesProgramTest, DbfWithMemosReadBackByBothReaders) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    core::Session& s = openBatchFive();
    // The blanks around the folder and the name are there on purpose: both must be trimmed before
    // they are used and remembered.
    exportWith(s, "  " + dir.path().string() + "  ", " lines ", ExportFormat::Dbf);
    EXPECT_EQ(messages(), (Texts{"Export completed.           4 records exported."}));
    // The folder is remembered with its separator, the name as keyed.
    EXPECT_EQ(cfgText(s, "miscpkdir"), dir.path().string() + "/");
    EXPECT_EQ(cfgText(s, "miscpkfile"), "lines");
    // A name without an extension gets ".DBF", and the memo texts go to a file of the same name
    // ending in ".FPT".
    const std::filesystem::path file = dir.path() / "lines.DBF";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lines.FPT"));

    const Texts names = exportNames(s, true);
    std::string joined;
    for (const std::string& name : names) {
        // Joined with commas, the names form the heading line that the Python script prints for
        // each reader.
        joined += (joined.empty() ? "" : ",") + name;
        EXPECT_EQ(name.find("_ENC"), std::string::npos);
        EXPECT_EQ(name.find("_HMAC"), std::string::npos);
        EXPECT_EQ(name.find("CVV"), std::string::npos);
    }
    EXPECT_EQ(names.front(), "ORDERNUM");
    EXPECT_EQ(names.back(), "PSPRINTED");
    // The script holds quotes and line breaks, so it is quoted to reach Python as a single
    // argument.
    const std::optional<std::string> read = commandOutput(
        std::string(kPython) + " -c " + shellQuoted(kReadDbf) + " " + shellQuoted(file.string()));
    ASSERT_TRUE(read.has_value());
    // Values are printed as JSON texts, so a line break inside a value shows as \r\n and a record
    // stays on one line of output. Of the card number just the last four digits remain.
    const std::string first =
        R"("201" "11" "************1111" "Ann" "wait\r\nfor \"stock\", later" )"
        R"("First line\r\nSecond, \"quoted\" line" "2024-03-01" "30.50" "F" "Yes" "No")";
    const std::string second =
        R"("201" "12" "************1111" "Ann" "wait\r\nfor \"stock\", later" )"
        R"("First line\r\nSecond, \"quoted\" line" "2024-03-01" "30.50" "F" "Yes" "No")";
    const std::string third =
        R"("202" "21" "************4242" "Bea \"B\", Jr" "" "" "2024-03-01" "1234.05" "F" )"
        R"("Yes" "Yes")";
    // Order 203 has no customer record, so the first name is empty, but the row is exported.
    const std::string fourth =
        R"("203" "31" "************0004" "" "" "" "2024-03-01" "7.00" "F" "Yes" "No")";
    Texts expected;
    // Both readers must give the same heading and the same four records; the prefix tells which of
    // them differs.
    for (const char* reader : {"dbf ", "dbfread "}) {
        expected.push_back(reader + joined);
        for (const std::string* row : {&first, &second, &third, &fourth}) {
            expected.push_back(reader + *row);
        }
    }
    EXPECT_EQ(lines(*read), expected);
    // The raw bytes of both files are searched as well, because the script prints just some of the
    // columns and would not show a value held in another one.
    const std::string bytes = fileText(file) + fileText(dir.path() / "lines.FPT");
    for (const char* secret :
         {"4111111111111111", "5500 0000", "CIPHERTEXT", "KEYEDHASH", "CVVCIPHER"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    finish();
}

TEST_P(MiscBatchesProgramTest, TxtReadBackByPythonCsv) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir dir;
    core::Session& s = openBatchFive();
    // An earlier file of the name is replaced without a question.
    { std::ofstream(dir.path() / "lines.TXT") << "old"; }
    // The folder is keyed with its separator this time, and is remembered with one, not two.
    exportWith(s, dir.path().string() + "/", "lines", ExportFormat::Txt);
    EXPECT_EQ(messages(), (Texts{"Export completed.           4 records exported."}));
    EXPECT_EQ(cfgText(s, "miscpkdir"), dir.path().string() + "/");
    const std::filesystem::path file = dir.path() / "lines.TXT";
    const std::string bytes = fileText(file);

    const Texts names = exportNames(s, false);
    for (const char* memo : {"ODRSTATUS", "ODR_COMM", "RORZVREASN"}) {
        EXPECT_EQ(positionOf(names, memo), names.size()) << memo;
    }
    std::string positions;
    for (const char* name : {"ORDERNUM", "ITEMNUM", "CARDNUM", "FIRSTNAME", "HOLDREASON",
                             "ODR_DATE", "ODR_TOTAL", "TAXABLE", "SELECTED", "PSPRINTED"}) {
        // The values are found by place, because the text file has no heading line to name them.
        positions += (positions.empty() ? "" : ",") + std::to_string(positionOf(names, name));
    }
    const std::optional<std::string> read =
        commandOutput(std::string(kPython) + " -c " + shellQuoted(kReadTxt) + " " +
                      shellQuoted(file.string()) + " " + positions);
    ASSERT_TRUE(read.has_value());
    // Each printed line starts with its number of values, so a separator or quote handled wrongly
    // shows up as another count.
    const std::string count = std::to_string(names.size()) + " ";
    EXPECT_EQ(
        lines(*read),
        (Texts{count + R"("201" "11" "************1111" "Ann" "wait\r\nfor \"stock\", later" )"
                       R"("20240301" "30.50" "F" "Yes" "No")",
               count + R"("201" "12" "************1111" "Ann" "wait\r\nfor \"stock\", later" )"
                       R"("20240301" "30.50" "F" "Yes" "No")",
               count + R"("202" "21" "************4242" "Bea \"B\", Jr" "" "20240301" )"
                       R"("1234.05" "F" "Yes" "Yes")",
               count + R"("203" "31" "************0004" "" "" "20240301" "7.00" "F" "Yes" "No")"}));
    // The file's own forms: quoted text with the quote doubled, bare numbers, YYYYMMDD, T/F.
    for (const char* form : {"\"Bea \"\"B\"\", Jr\"", ",30.50,", ",1234.05,", ",20240301,",
                             "\"wait\r\nfor \"\"stock\"\", later\"", ",F,", "\"Yes\"\r\n"}) {
        EXPECT_NE(bytes.find(form), std::string::npos) << form;
    }
    // The file begins with the first order number, bare and with no heading line above it.
    EXPECT_EQ(bytes.substr(0, 4), "201,");
    // "First line" is memo text, which this format leaves out, and "old" is what the replaced file
    // contained.
    for (const char* secret : {"4111111111111111", "5500 0000", "CIPHERTEXT", "KEYEDHASH",
                               "CVVCIPHER", "First line", "old"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    finish();
}

TEST_P(MiscBatchesProgramTest, AFailedWriteIsToldAndTheScreenStays) {
    TempDir dir;
    core::Session& s = openBatchFive();
    // A folder in the way of the file: the rename onto it fails.
    std::filesystem::create_directory(dir.path() / "taken.TXT");
    // The file inside lets the test show that the failed export left the folder's contents alone.
    std::ofstream(dir.path() / "taken.TXT" / "keep") << "kept";
    MiscExport screen(s);
    screen.setDirectory(dir.path().string());
    screen.setFileName("taken");
    screen.setFormat(ExportFormat::Txt);
    screen.exportRows();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.exported(), -1);
    ASSERT_EQ(messages().size(), 1U);
    const std::string prefix =
        "The export to " + (dir.path() / "taken.TXT").string() + " could not be written: ";
    // Just the start of the message is compared; what follows the colon is the reason for the
    // failure.
    EXPECT_EQ(messages().front().substr(0, prefix.size()), prefix);
    EXPECT_EQ(messages().front().find("Export completed."), std::string::npos);
    EXPECT_EQ(fileText(dir.path() / "taken.TXT" / "keep"), "kept");
    // Nothing is left behind under a temporary name.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // The one entry is the folder taken.TXT itself; the iterator does not go down into it, so
    // "keep" is not counted.
    EXPECT_EQ(entries, 1);
    finish();
}

TEST_P(MiscBatchesProgramTest, ExportFromThePickListKeepsTheCurrentRow) {
    TempDir dir;
    core::Session& s = openBatchFive();
    // Set before the pick list opens the export screen, which starts with these values. The
    // handler then exports without keying anything.
    s.area("cfg")->replace(
        {{"miscpkdir", Value(dir.path().string())}, {"miscpkfile", Value("b.dbf")}});
    MiscPick pick(s, release::kPickOld);
    pick.setCurrent(2);
    ui().expectYesNo("Export selected orders?", true);
    screens().expectForm<MiscExport>([&](MiscExport& screen) {
        EXPECT_EQ(screen.directory(), dir.path().string());
        EXPECT_EQ(screen.fileName(), "b.dbf");
        screen.exportRows();
    });
    pick.exportRows();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "b.dbf"));
    // A name that already has an extension is used as it stands, with no second one added.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.dbf.DBF"));
    // The export reads through the rows of srchtemp, so the current row must be put back
    // afterwards.
    EXPECT_EQ(pick.current(), 2);
    EXPECT_EQ(messages(), (Texts{"Export completed.           4 records exported."}));
    finish();
}

TEST_P(MiscBatchesProgramTest, TheReportToPdf) {
    ensureGuiApplication();
    core::Session& s = openBatchFive();
    release::registerReleaseLayouts(m_rig->context->reportLayouts());
    s.area("srchtemp")->goTop();
    s.area("srchtemp")->replace("selected", Value("No "));
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "miscpick.pdf";
    MiscPick pick(s, release::kPickOld);
    ui().expectYesNo("Print report of the selected orders?", true);
    ASSERT_TRUE(printToPdf(*m_rig, pdf, [&] { pick.printReport(); })) << ui().lastMessage();
    // The text tool is asked for after the printing, so the making of the PDF is checked before it
    // is needed.
    QUORVANE_REQUIRE_PDFTOTEXT();
    const std::string text = printedText(pdf);
    // The report groups thousands, "1,234.05", where the exports write the same total as 1234.05.
    expectInText(text, {"Out of Stock & NLA Items - Selected Orders", "Order #", "Cust#", "Cole",
                        "1,234.05", "555-0102", "03/01/2024", "AB", "Yes"});
    // Order 201 has one of its two lines left at "Yes".
    const size_t baker = text.find("Baker");
    ASSERT_NE(baker, std::string::npos);
    EXPECT_EQ(text.find("Baker", baker + 1), std::string::npos) << text;
    finish();
}

TEST_P(MiscBatchesProgramTest, TheNlaScreenTakesItsLinesThroughTheBatchPickList) {
    core::Session& s = open();
    // The item AB is stored before the screen opens; seed() writes its order lines but no SKU
    // records.
    appendRow(data(), "skus",
              {{"item", Value("AB")}, {"sku", Value("AB")}, {"desc", Value("Item AB")}});
    appendRow(data(), "skumast", {{"sku", Value("AB")}});
    screens().expectForm<release::NlaItems>([this](release::NlaItems& nla) {
        // The item is keyed in lower case here and in upper case for the second run, and both are
        // accepted.
        EXPECT_TRUE(nla.leaveItem("ab"));
        // Lines 11, 12 and 31 (202 is printed): line 11 left out.
        screens().expectForm<MiscPick>([](MiscPick& pick) {
            EXPECT_TRUE(pick.isNew());
            EXPECT_EQ(shownOrders(pick), (Numbers{201, 201, 203}));
            pick.toggle(0);
            pick.process();
        });
        ui().expectYesNo("Process selected orders?", true);
        nla.process();
        // Leaving the list by its close box abandons the next batch.
        EXPECT_TRUE(nla.leaveItem("AB"));
        screens().expectForm<MiscPick>([](MiscPick&) {});
        // The first run has marked AB, so the second is questioned first; Yes lets it go on to the
        // pick list.
        ui().expectYesNo("already was already marked as NLA", true);
        nla.process();
        nla.exit();
    });
    release::nlaitems(s);
    EXPECT_EQ(messages(), (Texts{"No. of Items Flagged:  2", "Process aborted."}));
    platform::Table& items = core::storedTable(s, "items");
    (void)items.setOrder("itemnum");
    Texts statuses;
    for (items.goTop(); !items.eof(); items.skip()) {
        statuses.push_back(std::to_string(items.get("itemnum").integer()) +
                           platform::rtrim(platform::textOf(items.get("it_status"))));
    }
    EXPECT_EQ(statuses, (Texts{"11B", "12N", "13B", "21B", "31N", "41B"}));
    platform::Table& miscbtch = core::storedTable(s, "miscbtch");
    EXPECT_EQ(miscbtch.count(), 4);  // one batch more, none for the abandoned run
    finish();
}

// Runs the tests of this fixture, which as TEST_P tests need an instantiation.
QUORVANE_INSTANTIATE_ENGINES(MiscBatchesProgramTest);

}  // namespace
}  // namespace quorvane::testing
