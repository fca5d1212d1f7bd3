/*
 * Tests the copying of the selected table to a spreadsheet or CSV file, the tables that feed
 * charts, and reports run over a table's rows. The copy tests check the returned count or negative
 * code, the messages and the file itself, which an outside Python script reads back. The chart
 * tests create the tables, fill them and pass them to the chart reader, while the report tests
 * look at what a recording report service was handed. start() has to come first in each fixture
 * test, because the session and user interface are reached through the rig it sets.
 */
#include "core/report_services.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/report/chart_data.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::core {
namespace {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Table;
using platform::Value;
using testing::kPython;
using testing::readFile;
using testing::shellQuoted;

/// Prints the sheet's row count, then each row's cells joined by "|", of an .xlsx file.
constexpr const char* kReaderScript = R"(import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
rows = list(sheet.iter_rows(values_only=True))
print(len(book.worksheets), len(rows))
for row in rows[: int(sys.argv[2])]:
    print("|".join("" if v is None else str(v) for v in row))
)";

class ReportServicesTest : public testing::InstallationTest {
protected:
    // The installation must exist before a session can be opened on its data set. session() and
    // ui() dereference `m_rig`, which is null until this has run.
    Session& start() {
        createInstallation({"maindata"});
        m_rig = &newDataSetSession();
        Session& s = *m_rig->session;
        return s;
    }

    Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }

    /// A work table `xlsrows` of `count` numbered rows, selected.
    Table& numberedRows(int64_t count) {
        // `label` is never filled, so copies show it as an empty cell: record 1 reads back as
        // "1|".
        auto layout = std::make_shared<const platform::TableSchema>(platform::TableDef{
            .name = "xlsrows",
            .database = platform::DatabaseKind::Work,
            .fields = {{"n", 'N', 6, 0}, {"label", 'C', 10, 0}},
        });
        // Closing the earlier table lets one test call this repeatedly, as the record limit loop
        // does. A reference returned by an earlier call must not be used afterwards.
        session().closeArea("xlsrows");
        std::unique_ptr<platform::WorkTable> table =
            platform::WorkTable::create(session().store().work(), layout, "xlsrows");
        // The rows are built in memory and appended in one call, since the limit cases need up to
        // 65,536 of them.
        std::vector<platform::Record> rows(static_cast<size_t>(count),
                                           platform::Record(table->schema()));
        for (int64_t i = 0; i < count; ++i) {
            rows[static_cast<size_t>(i)].set("n", Value(i + 1));
        }
        table->appendAll(rows);
        // The session takes ownership of the table here; the caller gets only a reference to it.
        Table& added = session().addArea(std::move(table));
        session().select("xlsrows");
        return added;
    }

    /// The sheet count and row count, then the first `rows` rows, as the reader prints them.
    std::optional<std::string> readBack(const fs::path& file, int rows) {
        const fs::path script = m_dir.path() / "read_xlsx.py";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before the command below runs it.
        std::ofstream(script) << kReaderScript;
        const std::string command = std::string(kPython) + " " + shellQuoted(script.string()) +
                                    " " + shellQuoted(file.string()) + " " + std::to_string(rows);
        return testing::commandOutput(command);
    }

    /// Why the xlsx files cannot be read back here; empty when they can.
    static std::string readerMissing() {
        if (!fs::exists(kPython) ||
            std::system((std::string(kPython) + " -c 'import openpyxl' 2>/dev/null").c_str()) !=
                0) {
            return "reading the copies back needs /usr/bin/python3 with python3-openpyxl";
        }
        return {};
    }

    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }

    testing::SessionRig* m_rig = nullptr;
};

// A separator appears only from four digits on, and the minus sign is not counted as a digit: 999
// stays whole, while -1000 becomes "-1,000".
TEST(ThousandsTest, Separators) {
    EXPECT_EQ(withThousands(0), "0");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(withThousands(65536), "65,536");
    EXPECT_EQ(withThousands(1234567), "1,234,567");
    EXPECT_EQ(withThousands(-1000), "-1,000");
}

// --- Copy2XLS ---------------------------------------------------------------------------------

TEST_P(ReportServicesTest, FileNameThatIsNotText) {
    Session& s = start();
    (void)numberedRows(3);
    // A filled table is selected, so -1 can come only from the number passed as the file name. The
    // list of shown entries has no wait text, so the name is checked before the copy announces
    // itself.
    EXPECT_EQ(Copy2XLS(s, Value(5)), -1);
    EXPECT_EQ(ui().shown(),
              (std::vector<ShownEntry>{
                  {ShownKind::Message,
                   "Program error - parameter missing or wrong type. No data copied!"}}));
}

TEST_P(ReportServicesTest, NoTableInTheSelectedWorkArea) {
    Session& s = start();
    s.select("nothing");
    const fs::path file = m_dir.path() / "none.xlsx";
    // Here the wait text does come up before the missing table is noticed, so the failing path has
    // to take it down again, as the check of currentWait below demands.
    EXPECT_EQ(Copy2XLS(s, Value(file.string())), -2);
    EXPECT_EQ(
        ui().shown(),
        (std::vector<ShownEntry>{
            {ShownKind::Wait, "Creating Excel file ..."},
            {ShownKind::Message, "No table is open in the current workarea. No data copied!"}}));
    EXPECT_FALSE(ui().currentWait().has_value());
    EXPECT_FALSE(fs::exists(file));
}

// `expected` is the return value of the copy: the number of records copied, or -3 when there are
// too many.
struct LimitCase {
    const char* name;
    int64_t records;
    int64_t expected;
};

// 16,383 was the older writer's own limit and 16,384 the first copy through the spreadsheet
// application; both are written directly now, up to the row limit of 65,535.
const LimitCase kLimitCases[] = {
    {"LastDirectOfTheOlderWriter", 16'383, 16'383},
    {"FirstThroughTheApplicationBefore", 16'384, 16'384},
    {"AtTheRowLimit", 65'535, 65'535},
    {"OverTheRowLimit", 65'536, -3},
};

TEST_P(ReportServicesTest, RecordLimits) {
    Session& s = start();
    const std::string missing = readerMissing();
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        (void)numberedRows(c.records);
        // Clearing the shown entries leaves just this case's message to compare; otherwise those
        // of the earlier cases would still be in the list.
        ui().clear();
        const fs::path file = m_dir.path() / (std::string(c.name) + ".xlsx");
        EXPECT_EQ(Copy2XLS(s, Value(file.string())), c.expected);
        EXPECT_EQ(s.selected(), "xlsrows");
        EXPECT_FALSE(ui().currentWait().has_value());
        // 65,536 records are one over the limit of 65,535, and the refusal must come before a file
        // is created.
        if (c.expected < 0) {
            EXPECT_EQ(messages(), std::vector<std::string>{
                                      "Number of records (65,536) exceed max. number of Excel rows "
                                      "(65,535). No data copied!"});
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        EXPECT_EQ(messages(), std::vector<std::string>{std::to_string(c.records) +
                                                       " records copied to " + file.string()});
        // Without the reader the test fails, but the loop goes on, so the return values and
        // messages of the remaining cases are still checked.
        if (!missing.empty()) {
            ADD_FAILURE() << missing;
            continue;
        }
        std::optional<std::string> read = readBack(file, 2);
        ASSERT_TRUE(read.has_value());
        // The sheet has one row more than the table because of the header: 65,535 records give "1
        // 65536". Asking for two rows prints the header and the first record.
        EXPECT_EQ(*read, "1 " + std::to_string(c.records + 1) + "\nn|label\n1|\n");
    }
}

TEST_P(ReportServicesTest, DeletedRecordsCountButAreNotCopied) {
    Session& s = start();
    platform::Database& data = *store().dataSet("maindata");
    appendRow(data, "advrtsku", {{"advert", Value("SPRING")}, {"sku", Value("A1")}});
    appendRow(data, "advrtsku", {{"advert", Value("GONE")}, {"sku", Value("B2")}});
    appendRow(data, "advrtsku", {{"advert", Value("FALL")}, {"sku", Value("C3")}});
    OPENTABLE(s, "advrtsku", s.dataSet.datadir);
    Table& table = *s.area("advrtsku");
    // Record 2 is the "GONE" row, which must be missing from the file while its neighbours keep
    // their order.
    ASSERT_TRUE(table.go(2));
    table.deleteRecord();
    s.select("advrtsku");
    const fs::path file = m_dir.path() / "skus.xlsx";
    // The returned count and the message cover just the two rows written, not the three in the
    // table.
    EXPECT_EQ(Copy2XLS(s, Value(file.string())), 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"2 records copied to " + file.string()});
    const std::string missing = readerMissing();
    if (!missing.empty()) {
        FAIL() << missing;
    }
    std::optional<std::string> read = readBack(file, 3);
    ASSERT_TRUE(read.has_value());
    // Three rows are the header and two records. Fields that were never set come back as an empty
    // cell for text and as 0 for the price.
    EXPECT_EQ(*read, "1 3\nadvert|item|sku|price\nSPRING||A1|0\nFALL||C3|0\n");
}

TEST_P(ReportServicesTest, DeletedRecordsCountTowardsTheLimit) {
    Session& s = start();
    platform::Database& data = *store().dataSet("maindata");
    {
        // The rows go in through a handle of their own, and the inner block closes it before the
        // session opens the table. Blank rows will do, since only their number matters here.
        auto table = data.open(*m_registry.find("advrtsku"), "advrtsku");
        std::vector<platform::Record> rows(65'536, platform::Record(table->schema()));
        table->appendAll(rows);
        ASSERT_TRUE(table->go(1));
        table->deleteRecord();
    }
    OPENTABLE(s, "advrtsku", s.dataSet.datadir);
    s.select("advrtsku");
    // count() leaves the deleted row out and is exactly at the limit, yet the copy still refuses.
    // The limit is thus held against all 65,536 stored records, as the number in the message
    // shows.
    EXPECT_EQ(s.area("advrtsku")->count(), 65'535);
    const fs::path file = m_dir.path() / "many.xlsx";
    EXPECT_EQ(Copy2XLS(s, Value(file.string())), -3);
    EXPECT_EQ(messages(), std::vector<std::string>{"Number of records (65,536) exceed max. number "
                                                   "of Excel rows (65,535). No data copied!"});
    EXPECT_FALSE(fs::exists(file));
}

TEST_P(ReportServicesTest, HiddenCountEmptyTableAndCsv) {
    Session& s = start();
    (void)numberedRows(2);
    const fs::path xlsx = m_dir.path() / "quiet.xlsx";
    // The third argument silences the closing message only; the file is still written and the
    // count still returned.
    EXPECT_EQ(Copy2XLS(s, Value(xlsx.string()), true), 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fs::exists(xlsx));

    // The capital extension checks that CSV output is chosen without regard to case.
    const fs::path csv = m_dir.path() / "rows.CSV";
    EXPECT_EQ(Copy2XLS(s, Value(csv.string()), false), 2);
    // The file starts with the UTF-8 byte order mark and ends its lines with CR LF. In the
    // literal, the escape stops at BF because "n" is not a hex digit; a header starting with a to
    // f would be read as part of the escape.
    EXPECT_EQ(readFile(csv), "\xEF\xBB\xBFn,label\r\n1,\r\n2,\r\n");
    EXPECT_EQ(messages(), std::vector<std::string>{"2 records copied to " + csv.string()});

    ui().clear();
    (void)numberedRows(0);
    const fs::path empty = m_dir.path() / "empty.xlsx";
    // An empty table is no error: the result is 0, the file is made, and no message appears
    // although none was suppressed.
    EXPECT_EQ(Copy2XLS(s, Value(empty.string())), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fs::exists(empty));
}

TEST_P(ReportServicesTest, ExistingFileIsReplacedWhereTheUserNamedIt) {
    Session& s = start();
    (void)numberedRows(4);
    const fs::path file = m_dir.path() / "report.xls";
    std::ofstream(file) << "old";
    EXPECT_EQ(Copy2XLS(s, Value(file.string()), true), 4);
    std::vector<std::string> names;
    // Listing the folder catches what a check of the one name would miss, such as a second file
    // written as report.xlsx or a leftover beside the old one.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.path())) {
        if (entry.path().filename().string().starts_with("report")) {
            names.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(names, std::vector<std::string>{"report.xls"});
    EXPECT_NE(readFile(file), "old");
}

TEST_P(ReportServicesTest, FileThatCannotBeWritten) {
    Session& s = start();
    (void)numberedRows(2);
    const fs::path file = m_dir.path() / "no such folder" / "rows.xlsx";
    // The parent folder does not exist, so the write itself fails. The code is the same -1 as for
    // a bad file name, and only the message tells the two apart.
    EXPECT_EQ(Copy2XLS(s, Value(file.string())), -1);
    ASSERT_EQ(messages().size(), 1U);
    // Just the start and end of the message are compared, leaving room for whatever reason stands
    // between them.
    EXPECT_TRUE(messages()[0].starts_with("Unable to write the file " + file.string()));
    EXPECT_TRUE(messages()[0].ends_with("No data copied!"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(ui().currentWait().has_value());
}

// --- chart tables -----------------------------------------------------------------------------

std::vector<platform::FieldDef> layoutOf(Table& table) {
    return table.schema().fields();
}

// Gives each field as name, type and width, such as "chartno N1;", so a whole layout can be
// compared as one string and a mismatch is easy to read. Decimals are left out.
std::string describe(const std::vector<platform::FieldDef>& fields) {
    std::string text;
    for (const platform::FieldDef& f : fields) {
        text += f.name + " " + std::string(1, f.type) + std::to_string(f.width) + ";";
    }
    return text;
}

TEST_P(ReportServicesTest, GraphTablesHaveTheChartLayouts) {
    Session& s = start();
    s.select("cust");
    // The two names differ in folder separator and letter case on purpose. Both must yield the
    // lower-case base name as alias, so "\\GraphProp.dbf" is found as `graphprop`.
    g_Create_Graph_Tables(s, s.dataSet.tempdir + "\\GraphProp.dbf",
                          s.dataSet.tempdir + "/graphdata.DBF");
    EXPECT_EQ(s.selected(), "cust");
    Table* properties = s.area("graphprop");
    Table* data = s.area("graphdata");
    ASSERT_NE(properties, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(describe(layoutOf(*properties)), "chartno N1;dataset N2;chartprop C30;value C100;");
    std::string expected = "chartno N2;x_value C30;";
    for (int n = 1; n <= 10; ++n) {
        // Field names stop at ten characters. "set1_value" just fits, while "set10_value" has
        // eleven and loses its last letter.
        expected += (n < 10 ? "set" + std::to_string(n) + "_value" : std::string("set10_valu")) +
                    " C20;color" + std::to_string(n) + " C10;";
    }
    EXPECT_EQ(describe(layoutOf(*data)), expected);

    platform::Record row(data->schema());
    row.set("chartno", Value(1));
    row.set("x_value", Value("East"));
    (void)data->append(row);
    // A second creation under the same names must replace the tables, so the row appended above
    // has to be gone. The area is looked up again instead of going through `data`, which was
    // fetched before the replacement.
    g_Create_Graph_Tables(s, s.dataSet.tempdir + "\\GraphProp.dbf",
                          s.dataSet.tempdir + "/graphdata.DBF");
    EXPECT_EQ(s.area("graphdata")->recordCount(), 0);
}

TEST_P(ReportServicesTest, PieColoursCycleAndTheChartReadsThem) {
    Session& s = start();
    g_Create_Graph_Tables(s, "gprop", "gdata");
    Table& properties = *s.area("gprop");
    Table& data = *s.area("gdata");
    // Chart settings are stored as one row per property, name beside value, tied to the chart by
    // `chartno`.
    auto property = [&](const char* name, const char* value) {
        platform::Record row(properties.schema());
        row.set("chartno", Value(1));
        row.set("chartprop", Value(name));
        row.set("value", Value(value));
        (void)properties.append(row);
    };
    property("ChartStyle", "Pie");
    property("DataSetCount", "1");
    property("TopTitle", "Sales by region");
    // Twelve rows are two more than the ten colours, so the list has to start over: row 11 gets
    // "Red" and row 12 "Navy", like rows 1 and 2.
    for (int i = 1; i <= 12; ++i) {
        platform::Record row(data.schema());
        row.set("chartno", Value(1));
        row.set("x_value", Value("Region " + std::to_string(i)));
        row.set("set1_value", Value(std::to_string(i * 10)));
        (void)data.append(row);
    }
    // The colours go to the table in the selected area, since the call is given only the session.
    s.select("gdata");
    g_Assign_Pie_Chart_Colors(s);
    platform::ChartSpec chart;
    std::string error;
    ASSERT_TRUE(platform::readChart(properties, data, chart, error)) << error;
    EXPECT_EQ(chart.kind, platform::ChartKind::Pie);
    ASSERT_EQ(chart.series.size(), 1U);
    EXPECT_EQ(chart.series[0].colors,
              (std::vector<std::string>{"Red", "Navy", "Yellow", "Green", "Purple", "Teal",
                                        "Maroon", "Aqua", "Blue", "Black", "Red", "Navy"}));
    EXPECT_EQ(chart.categories.size(), 12U);
}

TEST_P(ReportServicesTest, PieColoursOfATableWithoutColours) {
    Session& s = start();
    (void)numberedRows(2);
    // `xlsrows` has no colour fields, so the call must pass over it and leave its rows in place.
    g_Assign_Pie_Chart_Colors(s);
    EXPECT_EQ(s.area("xlsrows")->recordCount(), 2);
}

// --- reportOverRows ---------------------------------------------------------------------------

/// The values of `n` of the records a report was handed, in their order.
std::vector<int64_t> numbersOf(const platform::RecordedReport& report) {
    std::vector<int64_t> numbers;
    for (const platform::Record& record : report.records) {
        numbers.push_back(record.get("n").integer());
    }
    return numbers;
}

TEST_P(ReportServicesTest, ReportOverTheRowsAFilterPasses) {
    Session& s = start();
    Table& table = numberedRows(6);
    table.addFieldTag("down", "n", true);
    // Standing on record 2 gives the report a position to restore; on the first record, a lost
    // position could go unnoticed.
    ASSERT_TRUE(table.go(2));
    platform::ReportRequest request;
    request.layout = "numbers";
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    request.values["title"] = Value(std::string("Even"));
    // Of the numbers 1 to 6 the filter passes 2, 4 and 6, and the descending tag "down" hands them
    // over as 6, 4, 2.
    const std::optional<platform::ReportOutcome> outcome = reportOverRows(
        s, request, table,
        [](const platform::Record& row) { return row.get("n").integer() % 2 == 0; }, "down");
    ASSERT_EQ(outcome, platform::ReportOutcome::Done);
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "numbers");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(platform::textOf(report.values.at("title")), "Even");
    EXPECT_EQ(numbersOf(report), (std::vector<int64_t>{6, 4, 2}));
    // The table stands where it stood, in its own order, with every row to be read.
    EXPECT_EQ(table.order(), "");
    EXPECT_EQ(table.recno(), 2);
    int64_t read = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        ++read;
    }
    // Reading all six rows shows that the filter did not stay on the table after the report.
    EXPECT_EQ(read, 6);
}

TEST_P(ReportServicesTest, ReportOverEveryRowInTheTablesOrder) {
    Session& s = start();
    Table& table = numberedRows(3);
    table.addFieldTag("down", "n", true);
    ASSERT_TRUE(table.setOrder("down"));
    platform::ReportRequest request;
    request.layout = "numbers";
    m_rig->reports.setOutcome(platform::ReportOutcome::Failed);
    // The empty filter passes every row, and with no order named the table's current one is used,
    // giving 3, 2, 1. The service's Failed outcome is returned as it is, though the request was
    // still recorded.
    EXPECT_EQ(reportOverRows(s, request, table, {}), platform::ReportOutcome::Failed);
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(numbersOf(m_rig->reports.requests()[0]), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(table.order(), "down");
}

TEST_P(ReportServicesTest, NoReportWithoutAReportService) {
    Session& s = start();
    Table& table = numberedRows(2);
    m_rig->context->setReports(nullptr);
    platform::ReportRequest request;
    request.layout = "numbers";
    // No outcome at all is different from Failed: nullopt means that no service was there to ask.
    EXPECT_EQ(reportOverRows(s, request, table, {}), std::nullopt);
    m_rig->context->setReports(&m_rig->reports);
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

// gtest runs TEST_P bodies only for an instantiated suite, so the fixture's tests depend on this
// line; ThousandsTest does not.
QUORVANE_INSTANTIATE_ENGINES(ReportServicesTest);

}  // namespace
}  // namespace quorvane::core
