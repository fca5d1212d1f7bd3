/*
 * Drives the SKU report from seeded tables to its three outputs: a recorded report request, an
 * .xlsx file and a PDF. In the screen cases a session starts with begin(), a SkuReport is set up
 * and run on it, and the result is read from the recording report service, the scripted Ui or the
 * disk. Questions are scripted ahead of the call that raises them, in the order the export asks
 * them. The file name and question text are checked as plain functions, and a second fixture calls
 * the data step by itself to compare table mode with SQL mode.
 */
#include "inventory/sku_report.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/inventory_screen_fixture.h"
#include "inventory/item_map_fixture.h"
#include "inventory/report_layouts.h"
#include "inventory/sku_list.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/gui_application.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using inventory::SkuReport;
using inventory::SkuReportSort;
using inventory::SkuReportSource;
using platform::Date;
using platform::DateTime;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;

constexpr const char* kPython = "/usr/bin/python3";

/// Prints each row of the first sheet of an .xlsx file, cells joined by "|", each number
/// marked by a leading "#".
constexpr const char* kReaderScript = R"(import sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
for row in sheet.iter_rows(values_only=True):
    cells = []
    for v in row:
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            cells.append("#" + ("%g" % v))
        else:
            cells.append("" if v is None else str(v))
    print("|".join(cells))
)";

/// Four stock records (one inactive, one without a location) with catalog items and
/// locations, and the SKU report screen over them.
class SkuReportTest : public InventoryScreenTest {
protected:
    // The rows are chosen so that the possible sort orders differ. By SKU they run AB100, CD200,
    // EF300, GH400; by POS SKU GH400, CD200, EF300, AB100; by location CD200, GH400, AB100, then
    // EF300, which has none. A sort on the wrong column therefore shows up in the expected rows.
    void SetUp() override {
        InventoryScreenTest::SetUp();
        stock("AB100", "P30", 4, "2.50", true, std::string(100, 'n'));
        stock("CD200", "P10", -2, "2.50", false, "short note");
        stock("EF300", "P20", 0, "9.99", true, "");
        stock("GH400", "P05", 3, "1.25", true, "");
        // AB100 gets two catalog items and, below, two locations, so the report must settle on one
        // of each and still list the SKU once. CD200 and GH400 get no item, which must blank their
        // item column without dropping the row.
        item("AB100-FIRST", "AB100");
        item("AB100-LATER", "AB100");
        item("EF300-C", "EF300");
        lot("AB100", "B-07");
        lot("AB100", "Z-99");
        lot("CD200", "A-01");
        lot("GH400", "B-07");
    }

    // The unit cost arrives as text and is parsed to a decimal, so it does not pass through a
    // binary floating-point value. The description and back order comment are built from the SKU,
    // which is why the PDF case can look for "Back AB100".
    void stock(const char* sku, const char* possku, int onhand, const char* uncost, bool active,
               const std::string& notes) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"possku", Value(possku)},
                   {"defaultdsc", Value(std::string("Desc ") + sku)},
                   {"onhand", Value(onhand)},
                   {"uncost", Value(platform::Decimal::parseOrThrow(uncost))},
                   {"active", Value(active)},
                   {"itemnotes", Value(notes)},
                   {"bkodrcmts", Value(std::string("Back ") + sku)}});
    }
    void item(const char* item, const char* sku) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
    }
    void lot(const char* sku, const char* location) {
        // The counter is static, so record numbers keep rising across the tests of one process.
        // They stay distinct, but no case may expect a particular number.
        static int recno = 0;
        appendRow(
            data(), "itemlots",
            {{"il_recno", Value(++recno)}, {"il_item", Value(sku)}, {"il_lot", Value(location)}});
    }

    platform::RecordingReportService& reports() { return m_rig->reports; }
    // Turns the chosen fields of each recorded row into text, so a whole report can be compared
    // with a literal table.
    Rows rowsOf(const platform::RecordedReport& report, const Strings& fields) {
        Rows rows;
        for (const platform::Record& r : report.records) {
            std::vector<std::string> row;
            for (const std::string& field : fields) {
                const Value& v = r.get(field);
                // Text is trimmed on the right so padding does not matter, decimals get two places
                // (4 times 2.50 reads "10.00"), and the rest uses its display form, such as "-2"
                // or ".F.".
                row.push_back(v.isText()      ? platform::rtrim(v.text())
                              : v.isDecimal() ? v.decimal().toString(2)
                                              : v.display());
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Reads the export folder back from the installation's `cfg` table. A value that is not text
    // comes back as "", so a caller cannot tell it from a blank setting.
    std::string folderSetting() {
        const Value v = firstRowValue(store().installation(), "cfg", "skurep_dir");
        return v.isText() ? platform::rtrim(v.text()) : std::string();
    }
    static bool readerReady() {
        // The file check comes first, so no shell is started when the interpreter is absent. The
        // command ends with 0 when the import works; its error text is discarded to keep the test
        // output readable.
        return fs::exists(kPython) &&
               std::system((std::string(kPython) + " -c 'import openpyxl' 2>/dev/null").c_str()) ==
                   0;
    }
};

const Strings kFields = {"sku", "possku", "item", "itemlot", "onhand", "cost_goods", "active"};

// No setter is called, so this case also fixes the defaults: all records, location order, back
// order comments. GH400 and AB100 share location B-07 and come out as P05 before P30, although
// AB100 is the lower SKU and was stored first.
TEST_P(SkuReportTest, AllRecordsTakeEveryStockRecordInLocationOrder) {
    core::Session& s = begin();
    SkuReport screen(s);
    screen.preview();
    // This must stop the test, since the next line takes element 0. The last message shown usually
    // tells why no report was requested.
    ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
    const platform::RecordedReport& report = reports().requests()[0];
    EXPECT_EQ(report.layout, "skus_bin_inventory_reserved");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::Preview);
    // The first catalog row and the first location row; no location sorts under
    // "Unknown"; cost of goods is on hand times unit cost, to the cent.
    EXPECT_EQ(rowsOf(report, kFields),
              (Rows{{"CD200", "P10", "", "A-01", "-2", "-5.00", ".F."},
                    {"GH400", "P05", "", "B-07", "3", "3.75", ".T."},
                    {"AB100", "P30", "AB100-FIRST", "B-07", "4", "10.00", ".T."},
                    {"EF300", "P20", "EF300-C", "Unknown", "0", "0.00", ".T."}}));
    // rowsOf has already turned the cost into text, so the type of the field needs its own check.
    EXPECT_TRUE(report.records[0].get("cost_goods").isDecimal());
    // AB100 was stored with 100 characters of notes, and the report row carries the first 80.
    EXPECT_EQ(report.records[2].get("item_notes").text(), std::string(80, 'n'));
    EXPECT_EQ(platform::rtrim(report.records[0].get("item_notes").text()), "short note");
    EXPECT_EQ(report.values.at("c_notestitle").text(), "Back order Comments");
    EXPECT_EQ(report.values.at("c_skucomments").text(), "bkodrcmts");
    // The report's work table must be closed again once the preview has run.
    EXPECT_EQ(s.area(inventory::kSkuFoo), nullptr);
    finish();
}

TEST_P(SkuReportTest, TheFilteredSourceIsTheSkuListWithItsLinesInPosSkuOrder) {
    core::Session& s = begin();
    // The list state lives in the session, so it is reset before this case sets its own two
    // filters.
    inventory::resetSkuListState(s);
    // The list shows the two without stock, the inactive one among them.
    s.part<inventory::SkuListState>().showinactive = true;
    // Of the seeded stock, CD200 has -2 on hand and EF300 has 0, so these two pass the filter;
    // AB100 with 4 and GH400 with 3 do not.
    s.part<inventory::SkuListState>().noinventoryonly = true;
    // The list has to be filled before the report runs, because the filtered source reads the
    // list's work table and not the stock table. The return value 0 means success.
    ASSERT_EQ(inventory::GetSKUData(s), 0);
    ASSERT_NE(inventory::skutempTable(s), nullptr);
    SkuReport screen(s);
    screen.setSource(SkuReportSource::Filtered);
    screen.setSort(SkuReportSort::PosSku);
    screen.setItemNotes(true);
    screen.print();
    ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
    const platform::RecordedReport& report = reports().requests()[0];
    EXPECT_EQ(report.layout, "skus_details");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(rowsOf(report, {"sku", "possku", "itemlot", "cost_goods"}),
              (Rows{{"CD200", "P10", "A-01", "-5.00"}, {"EF300", "P20", "Unknown", "0.00"}}));
    EXPECT_EQ(platform::rtrim(report.records[0].get("descline").text()),
              platform::rtrim(inventory::skuDescLine(report.records[0])));
    // The comparison above would also hold for two blank lines, so the line must be shown to
    // contain the SKU.
    EXPECT_NE(report.records[0].get("descline").text().find("CD200"), std::string::npos);
    EXPECT_EQ(report.values.at("c_notestitle").text(), "Item Notes");
    EXPECT_EQ(report.values.at("c_skucomments").text(), "itemnotes");
    // The report opens and closes a work table of its own, yet the SKU list must still be the
    // selected area afterwards.
    EXPECT_EQ(s.selected(), std::string(inventory::kSkuTemp));
    finish();
}

// The list's work table is opened but left without rows. Preview and export each report this once,
// and the export does so without reaching its folder question.
TEST_P(SkuReportTest, AnEmptySourceSaysNoDataFoundAndPrintsNothing) {
    core::Session& s = begin();
    (void)inventory::openSkuTemp(s);
    SkuReport screen(s);
    screen.setSource(SkuReportSource::Filtered);
    screen.preview();
    screen.exportToExcel();
    EXPECT_EQ(messages(), (Strings{"No data found.", "No data found."}));
    EXPECT_TRUE(reports().requests().empty());
    EXPECT_EQ(s.area(inventory::kSkuFoo), nullptr);
    finish();
}

TEST(SkuReportFileTest, TheNameCarriesTheDateAndTimeWithOneSeparator) {
    // The stamp is month, day, year, then hour, minute and second, each padded with zeros: 7 March
    // 2026 at 14:05:09 becomes 03072026_140509.
    const DateTime at(Date(2026, 3, 7), 14, 5, 9);
    struct Case {
        const char* folder;
        const char* file;
    };
    // A slash is added when the folder has none at its end. A folder that already ends in a slash
    // or a backslash is used as it is, so the separator is not doubled.
    for (const Case& c :
         {Case{"/exports", "/exports/SkuRep_Export_To_Excel_[03072026_140509].xlsx"},
          Case{"/exports/", "/exports/SkuRep_Export_To_Excel_[03072026_140509].xlsx"},
          Case{"C:\\out\\", "C:\\out\\SkuRep_Export_To_Excel_[03072026_140509].xlsx"}}) {
        EXPECT_EQ(inventory::skuReportExportFile(c.folder, at), c.file) << c.folder;
    }
    EXPECT_EQ(inventory::skuReportExportFile("/x", DateTime(Date(2025, 12, 31), 0, 0, 0)),
              "/x/SkuRep_Export_To_Excel_[12312025_000000].xlsx");
    // The folder is trimmed and put in parentheses; with an empty folder the parentheses are left
    // out as well.
    EXPECT_EQ(inventory::skuReportCopyQuestion("  /data/out  "),
              "Copy imported data to directory ( /data/out ) selected in CFG table?");
    EXPECT_EQ(inventory::skuReportCopyQuestion(""),
              "Copy imported data to directory selected in CFG table?");
}

TEST_P(SkuReportTest, TheFirstExportStoresTheChosenFolderAndTheNextNamesIt) {
    TempDir out;
    core::Session& s = begin();
    // The clock is fixed because the exported file is looked up by a name built from the time.
    m_rig->clock.set(DateTime(Date(2026, 3, 7), 14, 5, 9));
    setInstallationRow("cfg", {{"skurep_dir", Value("")}});
    SkuReport screen(s);
    // The script follows one path through the export: yes to copying, a notice that the setting is
    // empty, a folder dialog that is cancelled, yes to trying again, and a second dialog that
    // returns the folder.
    ui().expectYesNo("Copy imported data to directory selected in CFG table?", true);
    ui().expectSystemBox("SKUREP_DIR field in CFG table is empty.", platform::BoxAnswer::Ok);
    ui().expectChooseFolder(std::nullopt, "Export to:");
    ui().expectYesNo("You must select a directory before exporting.", true);
    ui().expectChooseFolder(out.path().string(), "Export to:");
    ui().expectSystemBox("Export completed.", platform::BoxAnswer::Ok);
    screen.exportToExcel();
    EXPECT_EQ(folderSetting(), out.path().string());
    const fs::path file = out.path() / "SkuRep_Export_To_Excel_[03072026_140509].xlsx";
    ASSERT_TRUE(fs::exists(file));
    // A single entry means no temporary file was left beside the workbook. The count has to be
    // taken here, before the second export and the reader script add files to the same folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);

    // One second later the name ends in 140510, so the second export gets a file of its own.
    m_rig->clock.advance(1);
    // The scripted text is just the start of the question, which goes on with "selected in CFG
    // table?". Now that the folder is stored, no dialog is expected.
    ui().expectYesNo("Copy imported data to directory ( " + out.path().string() + " ) ", true);
    ui().expectSystemBox("Export completed.", platform::BoxAnswer::Ok);
    screen.exportToExcel();
    EXPECT_TRUE(fs::exists(out.path() / "SkuRep_Export_To_Excel_[03072026_140510].xlsx"));
    finish();

    // The skip comes after finish(), so the export itself is fully checked even where the workbook
    // cannot be read back.
    if (!readerReady()) {
        GTEST_SKIP() << "reading the copy back needs /usr/bin/python3 with python3-openpyxl";
    }
    const fs::path script = out.path() / "read.py";
    writeFile(script, kReaderScript);
    // The exported name contains square brackets, which a shell would treat as a pattern if the
    // path were not quoted.
    const std::optional<std::string> text =
        commandOutput(std::string(kPython) + " " + shellQuoted(script.string()) + " " +
                      shellQuoted(file.string()));
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> lines;
    size_t from = 0;
    // Splits the output into lines. With "a\nb" the second search finds no line end, the length is
    // cut to the rest of the text, and the loop stops; a line end at the very end adds no empty
    // line.
    while (from < text->size()) {
        const size_t end = text->find('\n', from);
        lines.push_back(text->substr(from, end - from));
        from = end == std::string::npos ? text->size() : end + 1;
    }
    ASSERT_EQ(lines.size(), 5U) << *text;
    // The header is the work table's field names; the rows come in the report's order.
    const std::string header = lines[0];
    EXPECT_EQ(header.rfind("sku|", 0), 0U) << header;
    EXPECT_NE(header.find("|item|itemlot|cost_goods|item_notes"), std::string::npos) << header;
    // Splits a line at each bar and keeps empty cells, so "a||b" gives three. Dropping the empty
    // ones would shift the later columns away from their header names.
    const auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        size_t at = 0;
        while (true) {
            const size_t bar = row.find('|', at);
            out.push_back(row.substr(at, bar - at));
            if (bar == std::string::npos) {
                return out;
            }
            at = bar + 1;
        }
    };
    const std::vector<std::string> names = cells(header);
    // Finds a column by its header name. The name must exist in the header, since an unknown one
    // gives names.size(), which is past the last cell.
    const auto column = [&](const std::string& name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    Rows got;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = cells(lines[i]);
        ASSERT_EQ(row.size(), names.size()) << lines[i];
        got.push_back({row[column("sku")], row[column("itemlot")], row[column("onhand")],
                       row[column("cost_goods")]});
    }
    // The "#" shows that the cells hold numbers and not text, and "%g" drops trailing zeros, so
    // -5.00 reads "#-5" and 3.75 stays "#3.75".
    EXPECT_EQ(got, (Rows{{"CD200", "A-01", "#-2", "#-5"},
                         {"GH400", "B-07", "#3", "#3.75"},
                         {"AB100", "B-07", "#4", "#10"},
                         {"EF300", "Unknown", "#0", "#0"}}));
}

TEST_P(SkuReportTest, NoUsableFolderCancelsTheExportAndLeavesNoFile) {
    TempDir out;
    core::Session& s = begin();
    SkuReport screen(s);

    // Giving up on an empty setting keeps it empty.
    setInstallationRow("cfg", {{"skurep_dir", Value("")}});
    ui().expectYesNo("Copy imported data to directory selected", true);
    ui().expectSystemBox("SKUREP_DIR field in CFG table is empty.", platform::BoxAnswer::Ok);
    ui().expectChooseFolder(std::nullopt, "Export to:");
    ui().expectYesNo("You must select a directory before exporting.", false);
    ui().expectSystemBox("Export cancelled.", platform::BoxAnswer::Ok);
    screen.exportToExcel();
    EXPECT_EQ(folderSetting(), "");

    // A missing folder, and No to choosing another: the setting stays as it was.
    const std::string missing = (out.path() / "gone").string();
    setInstallationRow("cfg", {{"skurep_dir", Value(missing)}});
    ui().expectYesNo("Copy imported data to directory ( " + missing + " )", true);
    ui().expectYesNo("Invalid directory in the CFG table.", false);
    ui().expectSystemBox("Export cancelled.", platform::BoxAnswer::Ok);
    screen.exportToExcel();
    EXPECT_EQ(folderSetting(), missing);

    // No to the first question: nothing more is asked.
    ui().expectYesNo("Copy imported data to directory", false);
    screen.exportToExcel();

    // A file that cannot be put in place (a folder holds its name): its message, and
    // nothing else is left in the folder, not even a part-written copy.
    const fs::path blocked = out.path() / "SkuRep_Export_To_Excel_[03052024_140709].xlsx";
    // The clock is not set in this case, so the blocked name relies on the time the rig starts
    // with, 5 March 2024 at 14:07:09. If that start time changes, the name must change with it.
    fs::create_directory(blocked);
    setInstallationRow("cfg", {{"skurep_dir", Value(out.path().string())}});
    ui().expectYesNo("Copy imported data to directory", true);
    ui().expectSystemBox("could not be written", platform::BoxAnswer::Ok);
    screen.exportToExcel();
    // The one entry left is the blocking folder itself, and the next two checks show it is still
    // an empty folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_TRUE(fs::is_empty(blocked));
    EXPECT_EQ(s.area(inventory::kSkuFoo), nullptr);
    finish();
}

TEST_P(SkuReportTest, TheLocationReportPrintsItsRowsToPdf) {
    ensureGuiApplication();
    core::Session& s = begin();
    // The layouts are registered before the PDF service is built on them.
    inventory::registerInventoryLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const fs::path pdf = dir.path() / "skus.pdf";
    PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    m_rig->context->setReports(&service);
    SkuReport screen(s);
    screen.preview();
    // The recording service is put back before the first assertion that can leave the test,
    // because `service` is a local and the context would otherwise keep a pointer to it.
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(fs::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The amounts come from the seeded rows: -2 times 2.50 is -5.00 and 4 times 2.50 is 10.00.
    for (const char* expected : {"SKU Report", "Location, then SKU", "Back order Comments",
                                 "AB100-FIRST", "Unknown", "Back AB100", "-5.00", "10.00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Compares first occurrences in the text, which shows that the row without a location is
    // printed after A-01.
    EXPECT_LT(text.find("A-01"), text.find("Unknown"));
}

/// The item tables in table mode and as SQL mode's local copies of a server's.
class SkuReportModesTest : public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        // The location row is added straight to the data set and not through seed().
        appendRow(data(), "itemlots",
                  {{"il_recno", Value(1)}, {"il_item", Value("AB1")}, {"il_lot", Value("R-2")}});
    }
    void seed() override {
        addRow("skumast", {{"sku", Value("AB1")}, {"onhand", Value(4)}, {"active", Value(true)}});
        addRow("skumast", {{"sku", Value("CD2")}, {"onhand", Value(1)}, {"active", Value(false)}});
        addItem("AB1-A", "AB1", "First");
        addItem("AB1-B", "AB1", "Second");
    }
};

TEST_P(SkuReportModesTest, EveryModeReadsTheSameRows) {
    inEveryMode([&] {
        core::Session& s = session();
        // Calls the data step without a screen, so the work table stays open for reading and has
        // to be closed by skuReportCleanup below.
        ASSERT_EQ(inventory::skuReportGetData(s, SkuReportSource::All, SkuReportSort::Location),
                  0)
            << ui().lastMessage();
        platform::Table* work = s.area(inventory::kSkuFoo);
        ASSERT_NE(work, nullptr);
        Rows rows;
        for (work->goTop(); !work->eof(); work->skip()) {
            rows.push_back({platform::rtrim(work->get("sku").text()),
                            platform::rtrim(work->get("item").text()),
                            platform::rtrim(work->get("itemlot").text()),
                            work->get("onhand").display()});
        }
        // AB1 has two items and shows the first; CD2 is inactive and has neither item nor
        // location, yet it is listed.
        EXPECT_EQ(rows, (Rows{{"AB1", "AB1-A", "R-2", "4"}, {"CD2", "", "Unknown", "1"}}));
        inventory::skuReportCleanup(s);
        EXPECT_EQ(s.area(inventory::kSkuFoo), nullptr);
    });
}

QUORVANE_INSTANTIATE_ENGINES(SkuReportTest);
QUORVANE_INSTANTIATE_ENGINES(SkuReportModesTest);

}  // namespace
}  // namespace quorvane::testing
