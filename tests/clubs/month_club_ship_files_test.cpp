/*
 * Runs the month club screen's shipping step on prepared tables and checks what it leaves behind:
 * the text and DBF ship files, the upsship and abship logs, the date stamps and the work orders.
 * The screen tests begin with start(), which fills the tables, adds and processes batch 1 and
 * leaves the screen in m_screen. They then queue the answers to the coming questions, call
 * shipFile() or printWo(), and read the tables and the folder back. An answer has to be queued
 * before the call that asks for it. The last test needs no data set and compares the text layouts
 * with the log tables' field widths.
 */
#include "clubs/month_club_ship_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/schema_catalog.h"
#include "clubs/club_analysis_report.h"
#include "clubs/club_fixture.h"
#include "clubs/club_month_processing.h"
#include "clubs/month_club_fixture.h"
#include "clubs/month_club_work_orders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

#ifndef QUORVANE_MONTH_CLUB_DATA
#error "QUORVANE_MONTH_CLUB_DATA must name the folder of the month clubs' golden files"
#endif

namespace quorvane::clubs {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using Strings = std::vector<std::string>;

// Two carriers by four groups. The groupfile code in the logs joins the same two parts: an order
// marked UN is in the UPS_new files, one marked AS in the ABS_std files.
const Strings kTextFiles = {"UPS_offs.txt", "UPS_gift.txt", "UPS_new.txt", "UPS_std.txt",
                            "ABS_offs.txt", "ABS_gift.txt", "ABS_new.txt", "ABS_std.txt"};

// Binary mode keeps the line ends as written, so the golden comparison is byte for byte. A file
// that cannot be opened gives an empty string, just as an empty file does; fs::exists tells the
// two apart.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The records of a .dbf as python3-dbf reads them: "|"-joined fields named.
constexpr const char* kDbfReader = R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open()
names = sys.argv[2].split(",")
for r in t:
    print("|".join(str(r[n]).strip() for n in names))
t.close()
)";

class MonthClubShipFilesTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // The id has to be the one readySession() puts into the session as lastid.
        addLogin("ABC", "x");
        setInstallationRow("cfg", {{"upsstates", Value("CA NV")}});
    }

    void readySession(core::Session& s) override { s.login.lastid = "ABC"; }

    // Changes every row whose key field equals the number, not just the first, since the loop runs
    // on to the end of the table. A number that matches no row changes nothing and reports
    // nothing, so the rows must be there before this is called.
    void set(const char* table, const char* key, int64_t number,
             const std::vector<std::pair<std::string, Value>>& fields) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_set");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::integerOf(t->get(key)) == number) {
                t->replace(fields);
            }
        }
    }

    /// The month's batch 1 added and auto-processed, with the members' ship-to, gift and
    /// carrier choices, an earlier processed order of member 1 and member 5's order held.
    core::Session& start() {
        // The club's own rows go in first because the set() calls below alter rows that already
        // exist.
        for (const auto& [table, fields] : testing::monthClubRows()) {
            appendRow(data(), table, fields);
        }
        // A customer who serves as another member's ship-to address: ocnum 18 is pointed at number
        // 9 below. Order 5007 therefore ships to 9 Palm Rd in Hawaii, falls in the off shore group
        // AO and carries the name Ito on its work order.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{9})},
                   {"firstname", Value("Ivy")},
                   {"lastname", Value("Ito")},
                   {"addr", Value("9 Palm Rd")},
                   {"city", Value("Hilo")},
                   {"state", Value("HI")},
                   {"zipcode", Value("96720")},
                   {"phone", Value("555-0109")}});
        set("cust", "custnum", 1, {{"addr2", Value("Apt 4")}});
        set("cust", "custnum", 3, {{"lastname", Value("Cołe")}});
        set("orvlcust", "ocnum", 16, {{"giftmember", Value(true)}});
        set("orvlcust", "ocnum", 17, {{"forceups", Value(true)}});
        set("orvlcust", "ocnum", 18, {{"ocshiptoct", Value(int64_t{9})}});
        // Gives member 1 an earlier processed order. In the results member 1's order, 5002, is in
        // the standard group AS, while 5001, 5003 and 5006 are in the new member groups.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{4001})},
                   {"custnum", Value(int64_t{1})},
                   {"conclubnum", Value(int64_t{11})},
                   {"ocordernum", Value(int64_t{6})},
                   {"odr_status", Value("A")},
                   {"odr_type", Value("S")},
                   {"processed", Value(true)}});
        m_folder = fs::path(m_config.home) / "ships";
        {
            // replace() needs a current row, so a blank one is appended when the settings table is
            // empty. The folder stored here is the one the tests later read the ship files from.
            auto settings = data().open(*m_registry.find("settings_month_clubs"), "settings_set");
            settings->goTop();
            if (settings->eof()) {
                (void)settings->appendBlank();
            }
            settings->replace("shipfldr", Value(m_folder.string()));
        }
        core::Session& s = begin();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        s.area("cfg")->goTop();
        m_screen = std::make_unique<ClubMonthProcessing>(s, testing::teaClubMonth(), 1);
        // The answers are queued in the order the screen asks for them, and the form handler
        // presses the button that really adds the orders.
        ui().expectYesNo(std::string(kFirstBatchQuestion), true);
        ui().expectYesNo("6 new members found to process\nContinue?", true);
        screens().expectForm<OcValid>([](OcValid& form) { form.addOrders(); });
        // The orders exist once this call returns, so the hold on customer 5 can be set only after
        // it. The hold runs to 6 March 2024, one day past the 03/05/2024 that the runs stamp, so
        // the order is still held at shipping time. That is why 5004 is in neither log.
        m_screen->addOrders();
        set("orders", "custnum", 5, {{"holduntil", Value(platform::Date(2024, 3, 6))}});
        ui().expectYesNo(std::string(kAutoProcessQuestion), true);
        ui().expectYesNo(std::string(kNoMoneyQuestion), true);
        m_screen->autoProcess();
        return s;
    }

    // Both members are empty until start() has run, and m_folder is the path start() stores in the
    // settings.
    fs::path m_folder;
    std::unique_ptr<ClubMonthProcessing> m_screen;
};

TEST_P(MonthClubShipFilesTest, TheBatchsShipFilesMatchTheirGoldenCopiesAndTheLogsKeepTheGroups) {
    start();
    // Both questions are expected on this first run too, although start() has put no ship file in
    // the folder.
    ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
    ui().expectYesNo(std::string(kOverwriteShipFileQuestion), true);
    m_screen->shipFile();
    for (const std::string& name : kTextFiles) {
        const fs::path expected = fs::path(QUORVANE_MONTH_CLUB_DATA) / (name + ".expected");
        const std::string actual = readFile(m_folder / name);
        // On a mismatch the produced text is saved beside the golden copy as .actual, so the two
        // can be compared with a diff tool. The files that match leave nothing there.
        if (actual != readFile(expected)) {
            std::ofstream(fs::path(QUORVANE_MONTH_CLUB_DATA) / (name + ".actual"), std::ios::binary)
                << actual;
        }
        EXPECT_EQ(actual, readFile(expected)) << name;
    }
    // Six orders shipped out of the batch's seven: two by UPS and four by Airborne, the same
    // counts the screen shows further down.
    EXPECT_EQ(messages().back(), "6" + std::string(kShipFilesAddedTail));
    EXPECT_EQ(boxRows("upsship", {"ordernum", "groupfile", "newmember", "attention"}),
              (Strings{"5003|UN|T|Cal Cołe", "5006|UN|T|Fay Ford"}));
    // The second address line is joined to the first, as in "1 Main St  Apt 4" for 5002. The
    // endstuff value closes with the order number filled up with zeros to ten digits, so 5001
    // gives 0000005001.
    EXPECT_EQ(boxRows("abship", {"ordernum", "groupfile", "shaddr", "endstuff"}),
              (Strings{"5001|AN|8 Main St|E00000NYNN0000005001",
                       "5002|AS|1 Main St  Apt 4|E00000NYNN0000005002",
                       "5005|AG|6 Main St|E00000NYNN0000005005",
                       "5007|AO|9 Palm Rd|E00000NYNN0000005007"}));
    EXPECT_EQ(boxRows("ocords", {"ctshipfile"}), Strings{"03/05/2024"});
    EXPECT_EQ(m_screen->upsCount(), 2);
    EXPECT_EQ(m_screen->airborneCount(), 4);
    EXPECT_TRUE(m_screen->printWoEnabled());
    // No temporary file is left beside them.
    size_t files = 0;
    // Eight text files and a .dbf twin for each make 16; a larger count would mean a leftover.
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 16U);

    // The checks that need no outside tool stand above this line, so they have already run when
    // Python is asked for.
    QUORVANE_REQUIRE_PYTHON();
    int status = 0;
    // The script receives the table's path and the field names as its two arguments. Both, like
    // the script itself, are quoted for the shell because they may hold spaces or line breaks.
    const std::string ups = testing::runCommand(
        std::string(testing::kPython) + " -c " + testing::shellQuoted(kDbfReader) + " " +
            testing::shellQuoted((m_folder / "UPS_new.dbf").string()) +
            " ordernum,ordernumch,attention,shcity,groupfile",
        status);
    ASSERT_EQ(status, 0) << ups;
    // Written before the group's code was set.
    EXPECT_EQ(ups, "5003|5003|Cal Co?e|Springfield|\n5006|5006|Fay Ford|Springfield|\n");
    const std::string ab = testing::runCommand(
        std::string(testing::kPython) + " -c " + testing::shellQuoted(kDbfReader) + " " +
            testing::shellQuoted((m_folder / "ABS_std.dbf").string()) +
            " keyfield,corbello,shaddr,shfirstnam,groupfile",
        status);
    ASSERT_EQ(status, 0) << ab;
    EXPECT_EQ(ab, "5002|CORBELLO|1 Main St  Apt 4|Ann|\n");
    // A group without orders still gets a table that opens. The zero status proves that, since a
    // failed read could also leave no records to print.
    const std::string empty = testing::runCommand(
        std::string(testing::kPython) + " -c " + testing::shellQuoted(kDbfReader) + " " +
            testing::shellQuoted((m_folder / "UPS_std.dbf").string()) + " ordernum",
        status);
    ASSERT_EQ(status, 0) << empty;
    EXPECT_EQ(empty, "");
    finish();
}

// Shows how far the run gets before the overwrite question: the UPS log is already filled, but its
// group codes are blank, the Airborne log is empty and the batch has no ship date.
TEST_P(MonthClubShipFilesTest, NoToOverwriteLeavesTheUpsLogRebuiltAndWritesNothing) {
    start();
    ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
    ui().expectYesNo(std::string(kOverwriteShipFileQuestion), false);
    m_screen->shipFile();
    EXPECT_EQ(boxRows("upsship", {"ordernum", "groupfile"}), (Strings{"5003|", "5006|"}));
    EXPECT_EQ(boxRows("abship", {"ordernum"}).size(), 0U);
    EXPECT_FALSE(fs::exists(m_folder / "UPS_new.txt"));
    EXPECT_EQ(boxRows("ocords", {"ctshipfile"}), Strings{""});
    finish();
}

// A second session holds the run lock while the first one tries to ship. The lock lives in the
// inner block, so leaving the block frees it and the same screen can then ship normally.
TEST_P(MonthClubShipFilesTest, AnotherWorkstationWritingTheFilesRefusesTheRun) {
    start();
    {
        testing::SessionRig& other = newDataSetSession();
        const ShipFilesRunLock held(*other.session);
        ASSERT_TRUE(held.held());
        // Just one question is queued, because the busy message comes before the overwrite
        // question and before the UPS log is touched.
        ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
        m_screen->shipFile();
        EXPECT_EQ(messages().back(), std::string(kShipFilesBusyText));
        EXPECT_EQ(boxRows("upsship", {"ordernum"}).size(), 0U);
        EXPECT_FALSE(fs::exists(m_folder / "UPS_new.txt"));
    }
    ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
    ui().expectYesNo(std::string(kOverwriteShipFileQuestion), true);
    m_screen->shipFile();
    EXPECT_EQ(boxRows("upsship", {"ordernum"}).size(), 2U);
    finish();
}

// The club's setting wins over the member's own forceups choice, so the UPS log stays empty. The
// group part of the code does not change: 5003 was UN and becomes AN. The held order 5004 is still
// left out.
TEST_P(MonthClubShipFilesTest, AClubForcingAirborneSendsEveryOrderThere) {
    start();
    set("orvello", "orvlnum", testing::kClub, {{"forceship", Value("A")}});
    ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
    ui().expectYesNo(std::string(kOverwriteShipFileQuestion), true);
    m_screen->shipFile();
    EXPECT_EQ(boxRows("upsship", {"ordernum"}).size(), 0U);
    EXPECT_EQ(boxRows("abship", {"ordernum", "groupfile"}),
              (Strings{"5001|AN", "5002|AS", "5003|AN", "5005|AG", "5006|AN", "5007|AO"}));
    EXPECT_EQ(readFile(m_folder / "UPS_new.txt"), "");
    finish();
}

TEST_P(MonthClubShipFilesTest, WorkOrdersCarryTheShipGroupsAndAreStampedOncePrinted) {
    core::Session& s = start();
    ui().expectYesNo(std::string(kShipFirstBatchQuestion), true);
    ui().expectYesNo(std::string(kOverwriteShipFileQuestion), true);
    m_screen->shipFile();

    // UPS only: the two UPS orders' three lines each; No after the preview changes nothing.
    m_screen->setShipType(WorkOrderShipType::UpsOnly);
    m_rig->reports.clear();
    ui().expectYesNo("Print Work Orders for each member of this club who are using UPS ?", true);
    ui().expectYesNo(std::string(kPrintWorkOrdersQuestion), false);
    m_screen->printWo();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    // This refers to an entry in the recorder's list, so it must not be used after the clear()
    // further down.
    const platform::RecordedReport& preview = m_rig->reports.requests()[0];
    EXPECT_EQ(preview.layout, std::string(kWorkOrdersLayout));
    EXPECT_EQ(platform::textOf(preview.values.at("orvllist")), "Tea Club - March-2024");
    ASSERT_EQ(preview.records.size(), 6U);
    EXPECT_EQ(platform::textOf(preview.records[0].get("shipfile")), "UPS - New Member");
    EXPECT_EQ(boxRows("orders", {"printed"})[3], "F");
    EXPECT_EQ(boxRows("ocords", {"prtwo"}), Strings{""});

    // All: every line of every order of the batch, held or not.
    m_screen->setShipType(WorkOrderShipType::All);
    m_rig->reports.clear();
    ui().expectYesNo("Print Work Orders for each member of this club ?", true);
    ui().expectYesNo(std::string(kPrintWorkOrdersQuestion), true);
    m_screen->printWo();
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    Strings rows;
    // Each record is flattened to order, item, ship group, ship-to last name, revised mark and
    // item total, so a whole row can be compared as one string.
    for (const platform::Record& row : m_rig->reports.requests()[0].records) {
        rows.push_back(std::to_string(platform::integerOf(row.get("ordernum"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("item"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("shipfile"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("shlastname"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("revised"))) + "|" +
                       platform::decimalOf(row.get("itemtotal")).toString(2));
    }
    // Order 5001 has one line and the six others have three each: 1 + 6 * 3 = 19. The indexes
    // below follow from that, as 5004 starts at 1 + 3 + 3 = 7 and the last line of 5007 is row 18.
    ASSERT_EQ(rows.size(), 19U);
    EXPECT_EQ(rows[0], "5001|TEA|Airborne - New Member|||9.00");
    EXPECT_EQ(rows[1], "5002|TEA|Airborne - Standard|||4.50");
    EXPECT_EQ(rows[2], "5002|MUG|Airborne - Standard|||4.50");
    EXPECT_EQ(rows[7], "5004|TEA|Unknown -|||4.50");
    EXPECT_EQ(rows[18], "5007|CAP|Airborne - Off Shore|Ito||7.00");
    for (const std::string& order : boxRows("orders", {"printed", "print_dt", "print_tm"})) {
        // Orders outside the batch, such as 4001, keep F in printed and are passed over.
        if (order.rfind("F", 0) != 0) {
            EXPECT_EQ(order, "T|03/05/2024|14:07:09");
        }
    }
    EXPECT_EQ(boxRows("ocords", {"prtwo"}), Strings{"03/05/2024"});
    // Answering Yes sends a second request after the preview, this time to the print dialog.
    EXPECT_EQ(m_rig->reports.requests()[1].output, platform::ReportRequest::Output::PrintDialog);

    // Printed once, revised ever after; the work orders through the layout into a PDF.
    testing::ensureGuiApplication();
    registerClubReportLayouts(m_rig->context->reportLayouts());
    testing::TempDir dir;
    const fs::path pdf = dir.path() / "workorders.pdf";
    ui().expectYesNo("Print Work Orders for each member of this club ?", true);
    ui().expectYesNo(std::string(kPrintWorkOrdersQuestion), false);
    // The orders were stamped by the print above, so this run marks them REVISED. Answering No is
    // enough here, since the PDF is made from the preview.
    testing::printToPdf(*m_rig, pdf, [&] { (void)ocprtwo(s, testing::teaClubMonth(), 1, 1); });
    ASSERT_TRUE(fs::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Club Work Orders", "Tea Club - March-2024", "Order # 5007", "Airborne - Off Shore",
          "REVISED", "Ship To: Ivy Ito", "CAP of the month", "Unknown -"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    finish();
}

TEST(MonthClubShipLayoutTest, TheTextLayoutsAgreeWithTheLogTables) {
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    EXPECT_EQ(checkShipTextLayouts(registry), Strings{});
    // A width changed in the log table alone is found.
    platform::SchemaRegistry changed;
    // The definition is copied, so the width is changed for this check alone and the full registry
    // keeps its own.
    platform::TableDef ups = registry.get("upsship").def();
    for (platform::FieldDef& field : ups.fields) {
        if (field.name == "shcity") {
            field.width = 25;
        }
    }
    changed.add(ups);
    // The unchanged Airborne table goes in as well, so that the one difference reported is the
    // city's width.
    changed.add(registry.get("abship").def());
    EXPECT_EQ(checkShipTextLayouts(changed),
              Strings{"upsship.shcity is 25 wide, the ship files take 20"});
}

// TEST_P bodies run only when instantiated. The layout test above is a plain TEST and runs once,
// whatever the engines.
QUORVANE_INSTANTIATE_ENGINES(MonthClubShipFilesTest);

}  // namespace
}  // namespace quorvane::clubs
