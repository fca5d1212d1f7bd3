/*
 * Checks which rows the count sheet and the receiving report select, how they are ordered, and
 * what reaches the printed page and the .xlsx copy. A test seeds tables through the fixture, calls
 * begin() for a logged-in session, sets choices on a screen object and calls runreport(). The
 * request is then read from the recording service, or the finished file is read back with an
 * outside tool. begin() replaces `m_rig`, so scripted answers must be added after it and results
 * read before the next call. finish() closes a run by checking that the scripted UI met no
 * surprise and has no answer left over.
 */
#include "inventory/count_sheets.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/report_layouts.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/gui_application.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Lines = std::vector<std::string>;

/// Reads the first sheet of an .xlsx file back with openpyxl: the number of sheets, the
/// header row, then the asked columns of every row, each cell as its kind and value.
constexpr const char* kSheetReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
print(len(book.worksheets))
rows = book.worksheets[0].iter_rows(values_only=True)
header = [str(c) for c in next(rows)]
print("|".join(header))
wanted = [header.index(n) for n in sys.argv[2].split(",")]
def show(v):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "b:" + str(v)
    if isinstance(v, (int, float)):
        return "n:%g" % v
    return "s:" + str(v)
for r in rows:
    print("|".join(show(r[i]) for i in wanted))
)";

// The reader's output taken apart. `sheets` stays text, so it is compared with "1" and not with a
// number.
struct SheetRead {
    std::string sheets;
    std::string header;
    Lines rows;
};

// Runs the Python reader on `file` and returns nothing when the command gives no output to parse.
// `columns` is a comma-separated list of header names, and a name missing from the header makes
// the script fail, because it looks up each one by index.
std::optional<SheetRead> readSheet(const std::filesystem::path& file, const std::string& columns) {
    const std::optional<std::string> output =
        commandOutput(std::string(kPython) + " -c " + shellQuoted(kSheetReader) + " " +
                      shellQuoted(file.string()) + " " + shellQuoted(columns));
    if (!output) {
        return std::nullopt;
    }
    SheetRead read;
    std::istringstream lines(*output);
    // The order of these reads follows the script's print order: sheet count, header, then one
    // line per row.
    std::getline(lines, read.sheets);
    std::getline(lines, read.header);
    for (std::string line; std::getline(lines, line);) {
        read.rows.push_back(line);
    }
    return read;
}

/// Stock records with their locations, purchase orders of two vendors and their lines.
class CountSheetTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // begin() later seeks this login by its name, so it has to exist before a session starts.
        addLogin("ABC", "pw");
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void add(const std::string& table, const Fields& fields) { appendRow(data(), table, fields); }

    // Adds one stock record and one `itemlots` row per location. An empty list leaves the SKU
    // without a location, which the count sheet shows as Unknown and the receiving report as
    // <UNKNOWN>. Each record has 7 on hand, the number the PDF and spreadsheet checks look for.
    void stock(const std::string& sku, bool active, int64_t vendornum,
               const std::vector<std::string>& locations) {
        add("skumast", {{"sku", Value(sku)},
                        {"defaultdsc", Value("Desc " + sku)},
                        {"active", Value(active)},
                        {"onhand", Value(int64_t{7})},
                        {"vendornum", Value(vendornum)},
                        {"possku", Value("P" + sku)},
                        {"upc", Value("U" + sku)}});
        for (const std::string& location : locations) {
            add("itemlots", {{"il_item", Value(sku)}, {"il_lot", Value(location)}});
        }
    }

    // The SKUs are added out of order so that a sorted result cannot come from insertion order.
    // Apart from the three special records, the location equals the SKU, which makes the expected
    // rows easy to read. A1 has a second location, AB 12/X has none, and INACT is the one inactive
    // record.
    void seedCountSheet() {
        stock("B12", true, 5, {"B12"});
        stock("A1", true, 5, {"A1", "Z9"});
        stock("A10", true, 5, {"A10"});
        stock("A1-3", true, 5, {"A1-3"});
        stock("AZ9", true, 5, {"AZ9"});
        stock("B", true, 5, {"B"});
        stock("C1", true, 5, {"C1"});
        stock("AB 12/X", true, 5, {});
        stock("INACT", false, 5, {"A5"});
    }

    void seedReceiving() {
        add("vendor", {{"vendornum", Value(int64_t{5})}, {"company", Value("Acme")}});
        add("vendor", {{"vendornum", Value(int64_t{6})}, {"company", Value("Bolt")}});
        // The location is longer than the report column: R1-LONGER-LOC has 13 characters, and the
        // rows show its first nine, R1-LONGER.
        stock("S1", true, 5, {"R1-LONGER-LOC"});
        stock("S2", true, 6, {"R2"});
        stock("S3", true, 5, {});
        for (const char* sku : {"S1", "S2", "S3"}) {
            // `sku + 1` steps past the first letter of the literal, so S1 is reached through item
            // I1, S2 through I2 and S3 through I3. Item and SKU differ, so a report that mixed
            // them up would show it.
            add("skus", {{"item", Value(std::string("I") + (sku + 1))}, {"sku", Value(sku)}});
        }
        struct Po {
            int64_t number;
            int64_t vendor;
            const char* status;
            bool closed;
        };
        // Orders 1 and 2 are the ones to be listed, with a blank and a part-received status. Order
        // 3 is left out because it is received, order 4 because it is closed even though its
        // status is blank.
        for (const Po& po : {Po{1, 5, "", false}, Po{2, 6, "PART RCVD", false},
                             Po{3, 5, "RECEIVED", false}, Po{4, 5, "", true}}) {
            add("porders", {{"po_number", Value(po.number)},
                            {"vendornum", Value(po.vendor)},
                            {"status", Value(po.status)},
                            {"closed", Value(po.closed)}});
        }
        struct Line {
            int64_t po;
            const char* item;
            int64_t ordered;
            int64_t received;
        };
        // Lines are added out of order again. Line I3 of order 2 is already complete, 4 of 4, yet
        // belongs to a part-received order and is still listed.
        for (const Line& l : {Line{2, "I3", 4, 4}, Line{1, "I2", 5, 0}, Line{1, "I1", 10, 0},
                              Line{2, "I1", 3, 1}, Line{3, "I1", 2, 2}, Line{4, "I2", 1, 0}}) {
            add("poitems", {{"po_number", Value(l.po)},
                            {"item", Value(l.item)},
                            {"qtyord", Value(l.ordered)},
                            {"qtyrec", Value(l.received)}});
        }
    }

    /// A session on maindata as the panel leaves it, logged in as ABC with the spreadsheet
    /// preference as given, and a vendor chooser that leaves `m_chosen` in `useditem`.
    core::Session& begin(bool toSpreadsheet = false) {
        {
            // Writes the preference into every login record before the session opens the table.
            // The inner scope ends the life of this table handle first.
            auto logins = store().installation().open(*m_registry.find("logins"), "logins_set");
            for (logins->goTop(); !logins->eof(); logins->skip()) {
                logins->replace("rpttoxls", Value(toSpreadsheet));
            }
        }
        // From here on reports() and ui() refer to this new rig, with an empty list of requests
        // and no scripted answers.
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        // Opens the logins by `sales_id`, the order the exact seek for ABC relies on. The seek
        // leaves the area positioned on ABC's record, where the spreadsheet preference was just
        // written.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        s.login.lastid = "ABC";
        (void)s.area("logins")->seek(Value("ABC"), platform::SeekMode::Exact);
        inventory::registerInventoryModules(s.modules);
        // `m_chosen` is read when the chooser runs, not when it is registered, so a test may fill
        // it after begin(). An empty list still creates `useditem`, only without rows.
        s.modules.add("Select_Vendors", [this](core::Session& session, const std::vector<Value>&) {
            ++m_chooserRuns;
            session.closeArea("useditem");
            platform::Table& used = session.addArea(platform::WorkTable::create(
                session.store().work(), session.store().registry().layout("useditem"), "useditem"));
            for (int64_t vendor : m_chosen) {
                platform::Record row(used.schema());
                row.set("vendornum", Value(vendor));
                (void)used.append(row);
            }
        });
        return s;
    }

    platform::RecordingReportService& reports() { return m_rig->reports; }
    platform::ScriptedUi& ui() { return m_rig->ui; }

    // Turns each record into one text line, with the fields joined by a bar and trailing blanks
    // removed, so that a whole report can be compared with a list of strings.
    static Lines lines(const platform::RecordedReport& report,
                       const std::vector<std::string>& fields) {
        Lines out;
        for (const platform::Record& r : report.records) {
            std::string line;
            for (const std::string& field : fields) {
                line += (line.empty() ? "" : "|") + platform::rtrim(r.get(field).display());
            }
            out.push_back(line);
        }
        return out;
    }

    void copyAndRead(bool receiving, const std::filesystem::path& file, const Lines& expected);

    // Two checks are needed because they catch opposite mistakes: a failure recorded by the
    // scripted UI during the run, and an expected question that was never asked.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }

    SessionRig* m_rig = nullptr;
    std::vector<int64_t> m_chosen;
    int m_chooserRuns = 0;
};

// --- the count sheet --------------------------------------------------------------------------

struct CountCase {
    const char* name;
    bool activeOnly;
    inventory::CountSheetSort sort;
    // A location is kept when it begins within the range. Blanks around the start are ignored, as
    // the case with " A1 " shows.
    const char* from;
    // Compared by beginning as well, so an end of B keeps B12. An end without a start has no
    // effect.
    const char* to;
    Lines rows;  // sku|itemlot|sku_bc
};

using inventory::CountSheetSort;

// A1 also lies at Z9 but appears once, with A1 as its location. A1-3 comes before A10 because a
// dash sorts before a digit. The word Unknown is matched like a location: it begins with U, so T
// to V keeps it and A to B does not. The end-alone case lists everything active, C1 included,
// although its end is A. INACT shows up only where `activeOnly` is false.
const CountCase kCountCases[] = {
    {"RangeAToBKeepsWhatBeginsWithinIt",
     true,
     CountSheetSort::Location,
     "A",
     "B",
     {"A1|A1|A1", "A1-3|A1-3|A1-3", "A10|A10|A10", "AZ9|AZ9|AZ9", "B|B|B", "B12|B12|B12"}},
    {"StartAloneKeepsWhatBeginsWithIt",
     true,
     CountSheetSort::Location,
     " A1 ",
     "",
     {"A1|A1|A1", "A1-3|A1-3|A1-3", "A10|A10|A10"}},
    {"UnknownStaysWhenTheRangeCoversTheWord",
     true,
     CountSheetSort::Location,
     "T",
     "V",
     {"AB 12/X|Unknown|AB-12-X"}},
    {"AnEndAloneIsIgnored",
     true,
     CountSheetSort::Sku,
     "",
     "A",
     {"A1|A1|A1", "A1-3|A1-3|A1-3", "A10|A10|A10", "AB 12/X|Unknown|AB-12-X", "AZ9|AZ9|AZ9",
      "B|B|B", "B12|B12|B12", "C1|C1|C1"}},
    {"EveryRecordBySkuTakesTheInactiveToo",
     false,
     CountSheetSort::Sku,
     "A5",
     "A5",
     {"INACT|A5|INACT"}},
};

TEST_P(CountSheetTest, TheWorkTableHoldsTheRowsOfTheChoices) {
    seedCountSheet();
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE(c.name);
        // A new session per case keeps the request count at one; requests of an earlier case stay
        // with the earlier rig.
        core::Session& s = begin();
        inventory::InventoryCountSheet screen(s);
        screen.setActiveOnly(c.activeOnly);
        screen.setSort(c.sort);
        screen.setLocationFrom(c.from);
        screen.setLocationTo(c.to);
        screen.setShowInventory(false);
        screen.runreport(inventory::WorksheetOutput::Print);
        ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
        const platform::RecordedReport& report = reports().requests()[0];
        // The sort choice picks the layout too, not just the order of the rows.
        EXPECT_EQ(report.layout, c.sort == CountSheetSort::Sku ? "Inventory_Count_Sheet_By_Sku"
                                                               : "Inventory_Count_Sheet_By_Loc");
        EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
        EXPECT_EQ(lines(report, {"sku", "itemlot", "sku_bc"}), c.rows);
        EXPECT_EQ(report.values.at("show_inventory"), Value(false));
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), Lines{});
        finish();
    }
}

TEST_P(CountSheetTest, ARangeThatKeepsNoRowShowsTheMessageAndPrintsNothing) {
    seedCountSheet();
    core::Session& s = begin(true);
    inventory::InventoryCountSheet screen(s);
    // Nothing begins between X and Y: Unknown falls before X and A1's second location Z9 falls
    // after Y. The preference is on but no question is scripted, so finish() also confirms that an
    // empty result leads to no export question.
    screen.setLocationFrom("X");
    screen.setLocationTo("Y");
    screen.runreport(inventory::WorksheetOutput::Preview);
    EXPECT_TRUE(reports().requests().empty());
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), Lines{"No matching data found."});
    finish();
}

TEST_P(CountSheetTest, TheCountSheetPrintsItsRowsWithTheCountsWhenAsked) {
    ensureGuiApplication();
    seedCountSheet();
    core::Session& s = begin();
    inventory::registerInventoryLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    for (const bool show : {true, false}) {
        const std::filesystem::path pdf = dir.path() / (show ? "with.pdf" : "without.pdf");
        // `service` lives for one pass of the loop while the context keeps only a pointer to it,
        // hence the switch back to the recording service below.
        PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
        m_rig->context->setReports(&service);
        inventory::InventoryCountSheet screen(s);
        screen.setLocationFrom("A");
        // The end is matched by beginning, so A to A1 keeps A1, A1-3 and A10 and drops AZ9.
        screen.setLocationTo("A1");
        screen.setShowInventory(show);
        screen.runreport(inventory::WorksheetOutput::Preview);
        // Done ahead of the assertion, which returns from the test on failure and would otherwise
        // leave the context pointing at a destroyed local.
        m_rig->context->setReports(&m_rig->reports);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

        QUORVANE_REQUIRE_PDFTOTEXT();
        int status = 0;
        const std::string text = pdfText(pdf, status);
        ASSERT_EQ(status, 0);
        for (const char* expected : {"Inventory Count Sheet", "By location, locations A to A1",
                                     "A1-3", "Desc A10", "Bar Code", "Counted"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
        EXPECT_EQ(text.find("AZ9"), std::string::npos) << text;
        // Each of the three rows has 7 on hand, printed only when asked.
        EXPECT_EQ(text.find(" 7 __________") != std::string::npos, show) << text;
    }
    finish();
}

// --- the receiving report ---------------------------------------------------------------------

struct ReceivingCase {
    const char* name;
    bool allVendors;
    std::vector<int64_t> chosen;
    // Zero means every order, as the cases with 0 list orders 1 and 2 together.
    int64_t poNumber;
    std::string banner;
    Lines rows;  // company|vendornum|po_number|sku|itemloc|qtyord|qtyrec|possku|upc
};

// Vendors are matched on the SKU's own record, while company and number come from the order.
// Choosing vendor 6 therefore yields S2 on order 1 under Acme, since S2 belongs to 6 and the order
// to 5. Choosing 5 likewise brings in S1 and S3 under Bolt. Rows run by company, order and SKU,
// although the lines were added in another order.
const ReceivingCase kReceivingCases[] = {
    {"AllVendorsListsOpenAndPartReceivedOrders",
     true,
     {},
     0,
     "All Vendors",
     {"Acme|5|1|S1|R1-LONGER|10|0|PS1|US1", "Acme|5|1|S2|R2|5|0|PS2|US2",
      "Bolt|6|2|S1|R1-LONGER|3|1|PS1|US1", "Bolt|6|2|S3|<UNKNOWN>|4|4|PS3|US3"}},
    {"OnePurchaseOrder",
     true,
     {},
     2,
     "All Vendors",
     {"Bolt|6|2|S1|R1-LONGER|3|1|PS1|US1", "Bolt|6|2|S3|<UNKNOWN>|4|4|PS3|US3"}},
    {"TheSkusOwnVendorDecidesUnderTheOrdersCompany",
     false,
     {6},
     0,
     "Various Vendors",
     {"Acme|5|1|S2|R2|5|0|PS2|US2"}},
    {"AnotherChosenVendor",
     false,
     {5},
     0,
     "Various Vendors",
     {"Acme|5|1|S1|R1-LONGER|10|0|PS1|US1", "Bolt|6|2|S1|R1-LONGER|3|1|PS1|US1",
      "Bolt|6|2|S3|<UNKNOWN>|4|4|PS3|US3"}},
};

TEST_P(CountSheetTest, TheReceivingWorkTableHoldsTheLinesOfTheChoices) {
    seedReceiving();
    for (const ReceivingCase& c : kReceivingCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        // The fixture object is shared by all passes of this loop, so the counter has to start
        // again for each case.
        m_chooserRuns = 0;
        m_chosen = c.chosen;
        inventory::WarehouseReceiving screen(s);
        EXPECT_FALSE(screen.selectVendorsEnabled());
        // Switching to chosen vendors runs the chooser at once, which is why one run is expected
        // without any call to selectVendors(). Setting it to true runs nothing.
        screen.setAllVendors(c.allVendors);
        EXPECT_EQ(screen.selectVendorsEnabled(), !c.allVendors);
        EXPECT_EQ(m_chooserRuns, c.allVendors ? 0 : 1);
        ASSERT_TRUE(screen.setPoNumber(c.poNumber));
        screen.runreport(inventory::WorksheetOutput::Preview);
        ASSERT_EQ(reports().requests().size(), 1U) << ui().lastMessage();
        const platform::RecordedReport& report = reports().requests()[0];
        EXPECT_EQ(report.layout, "Warehouse_Receiving");
        EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(report.values.at("vc_vendor_banner"), Value(c.banner));
        EXPECT_EQ(lines(report, {"company", "vendornum", "po_number", "sku", "itemloc", "qtyord",
                                 "qtyrec", "possku", "upc"}),
                  c.rows);
        finish();
    }
}

TEST_P(CountSheetTest, NoChosenVendorListsNothingAndCheckingTheBoxAgainDisablesTheButton) {
    seedReceiving();
    core::Session& s = begin(true);
    inventory::WarehouseReceiving screen(s);
    // `m_chosen` is empty here, so the chooser leaves a `useditem` without rows and no line can
    // match. This call is the first run and the explicit one below it the second.
    screen.setAllVendors(false);
    screen.selectVendors();
    EXPECT_EQ(m_chooserRuns, 2);
    // A negative number is refused and the earlier value, 0, stays in the criteria.
    EXPECT_FALSE(screen.setPoNumber(-1));
    EXPECT_EQ(screen.criteria().poNumber, 0);
    screen.runreport(inventory::WorksheetOutput::Print);
    EXPECT_TRUE(reports().requests().empty());
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), Lines{"No matching data found."});
    screen.setAllVendors(true);
    EXPECT_FALSE(screen.selectVendorsEnabled());
    // With all vendors set, the call does nothing, so the count stays at 2.
    screen.selectVendors();
    EXPECT_EQ(m_chooserRuns, 2);
    finish();
}

// --- the spreadsheet copies -------------------------------------------------------------------

TEST_P(CountSheetTest, WithThePreferenceOffNoQuestionIsAskedAndALeftDialogWritesNothing) {
    seedCountSheet();
    {
        core::Session& s = begin(false);
        inventory::InventoryCountSheet screen(s);
        // No answer is scripted in this session, so finish() would report an export question as a
        // failure.
        screen.runreport(inventory::WorksheetOutput::Preview);
        EXPECT_EQ(reports().requests().size(), 1U);
        finish();
    }
    core::Session& s = begin(true);
    ui().expectYesNo("Export report contents to Excel?", true);
    // Yes to the question followed by no file name stands for leaving the save dialog. The report
    // is still requested, and no message appears.
    ui().expectSaveFile(std::nullopt, "Export to:");
    inventory::InventoryCountSheet screen(s);
    screen.runreport(inventory::WorksheetOutput::Preview);
    EXPECT_EQ(reports().requests().size(), 1U);
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), Lines{});
    finish();
}

TEST_P(CountSheetTest, AFolderThatCannotBeWrittenGivesAMessageAndNoFile) {
    seedReceiving();
    TempDir dir;
    // The folder `missing` is never created, so the write has to fail.
    const std::filesystem::path file = dir.path() / "missing" / "Warehouse Receiving.xlsx";
    core::Session& s = begin(true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    inventory::WarehouseReceiving screen(s);
    screen.runreport(inventory::WorksheetOutput::Preview);
    finish();
    // The failed copy does not stop the report: one request and one message are both expected, and
    // the folder must not have been made along the way.
    EXPECT_EQ(reports().requests().size(), 1U);
    EXPECT_EQ(ui().messages(platform::MessageKind::Message).size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

/// Runs the report of `receiving` with the preference set, answers Yes and names `file`,
/// and reads the copy back; the rows as `columns` give them.
void CountSheetTest::copyAndRead(bool receiving, const std::filesystem::path& file,
                                 const Lines& expected) {
    // Each call starts its own session, so a test can call this twice with more rows the second
    // time. The assertions in here return from this helper only, not from the calling test.
    core::Session& s = begin(true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    if (receiving) {
        inventory::WarehouseReceiving screen(s);
        screen.runreport(inventory::WorksheetOutput::Preview);
    } else {
        inventory::InventoryCountSheet screen(s);
        // `expected` is kept in SKU order, so the sort is set to match. No range is set, and
        // inactive records stay out by default.
        screen.setSort(CountSheetSort::Sku);
        screen.runreport(inventory::WorksheetOutput::Preview);
    }
    finish();
    ASSERT_EQ(reports().requests().size(), 1U);
    EXPECT_EQ(reports().requests()[0].records.size(), expected.size());
    // Nothing about a row limit is said: every row is in the file.
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), Lines{});
    const std::optional<SheetRead> read = readSheet(
        file, receiving ? "company,po_number,sku,qtyord,qtyrec" : "sku,sku_bc,itemlot,onhand");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->sheets, "1");
    if (receiving) {
        EXPECT_EQ(read->header,
                  "company|vendornum|itemloc|qtyord|qtyrec|sku|possku|upc|defaultdsc|po_number");
    } else {
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // header without naming all its columns.
        EXPECT_EQ(read->header.rfind("sku|defaultdsc|altdesc|", 0), 0U) << read->header;
        EXPECT_NE(read->header.find("|desc_|sku_bc|itemlot"), std::string::npos) << read->header;
    }
    // Stops at a wrong row count, before two lists that may hold thousands of lines are compared.
    ASSERT_EQ(read->rows.size(), expected.size());
    EXPECT_EQ(read->rows, expected);
}

TEST_P(CountSheetTest, TheCountSheetCopyHoldsEveryRowAlsoPastTheOldSheetLimit) {
    QUORVANE_REQUIRE_PYTHON();
    seedCountSheet();
    // Eight active records, in SKU order. The letter before each colon is the cell's kind, so
    // quantities must arrive as numbers and not as text.
    Lines expected = {"s:A1|s:A1|s:A1|n:7",    "s:A1-3|s:A1-3|s:A1-3|n:7",
                      "s:A10|s:A10|s:A10|n:7", "s:AB 12/X|s:AB-12-X|s:Unknown|n:7",
                      "s:AZ9|s:AZ9|s:AZ9|n:7", "s:B|s:B|s:B|n:7",
                      "s:B12|s:B12|s:B12|n:7", "s:C1|s:C1|s:C1|n:7"};
    TempDir dir;
    copyAndRead(false, dir.path() / "Inventory Count Sheet.xlsx", expected);

    auto skumast = data().open(*m_registry.find("skumast"), "skumast_bulk");
    std::vector<platform::Record> rows;
    for (int64_t i = 0; i < 16'500; ++i) {
        char sku[16];
        // For i = 27 this gives X00027/b, since 27 % 26 is 1. The zero padding makes text order
        // equal to number order, and X sorts after C1, so new rows can simply be appended to
        // `expected`. Eight characters and the closing null fit the buffer.
        std::snprintf(sku, sizeof sku, "X%05lld/%c", static_cast<long long>(i),
                      'a' + static_cast<int>(i % 26));
        platform::Record row(skumast->schema());
        row.set("sku", Value(sku));
        row.set("active", Value(true));
        row.set("onhand", Value(i));
        rows.push_back(row);
        std::string barCode = sku;
        // Index 6 is the slash after X and five digits, the one character the bar code replaces:
        // X00027/b becomes X00027-b.
        barCode[6] = '-';
        // The reader prints numbers with %g, which keeps six significant digits. Values up to
        // 999999 match to_string(), so the largest here, 16499, compares exactly.
        expected.push_back("s:" + std::string(sku) + "|s:" + barCode +
                           "|s:Unknown|n:" + std::to_string(i));
    }
    skumast->appendAll(rows);
    // The second copy holds the first eight rows as well as the 16,500 new ones.
    copyAndRead(false, dir.path() / "big.xlsx", expected);
}

TEST_P(CountSheetTest, TheReceivingCopyHoldsEveryRowAlsoPastTheOldSheetLimit) {
    QUORVANE_REQUIRE_PYTHON();
    seedReceiving();
    Lines expected = {"s:Acme|n:1|s:S1|n:10|n:0", "s:Acme|n:1|s:S2|n:5|n:0",
                      "s:Bolt|n:2|s:S1|n:3|n:1", "s:Bolt|n:2|s:S3|n:4|n:4"};
    TempDir dir;
    copyAndRead(true, dir.path() / "Warehouse Receiving.xlsx", expected);

    auto poitems = data().open(*m_registry.find("poitems"), "poitems_bulk");
    std::vector<platform::Record> rows;
    for (int64_t i = 0; i < 16'400; ++i) {
        platform::Record row(poitems->schema());
        // All the new lines go to order 2 and item I3, so they share company, order and SKU with
        // the seeded 4 of 4 line. The expected list therefore relies on equal keys keeping the
        // order in which the lines were added.
        row.set("po_number", Value(int64_t{2}));
        row.set("item", Value("I3"));
        // The two quantities differ by 100 in every row and change with i, so a lost, repeated or
        // swapped row is noticed. The first new row reads 100 and 0.
        row.set("qtyord", Value(i + 100));
        row.set("qtyrec", Value(i));
        rows.push_back(row);
        expected.push_back("s:Bolt|n:2|s:S3|n:" + std::to_string(i + 100) +
                           "|n:" + std::to_string(i));
    }
    poitems->appendAll(rows);
    copyAndRead(true, dir.path() / "big.xlsx", expected);
}

QUORVANE_INSTANTIATE_ENGINES(CountSheetTest);

}  // namespace
}  // namespace quorvane::testing
