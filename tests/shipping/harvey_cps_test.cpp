/*
 * Checks the exchange with the CPS shipping system in both directions: the export of open orders
 * to a text file and the import of the result file that comes back. The fixture seeds orders that
 * each probe one rule, and compares exported bytes with stored golden files. For the import, an
 * outside peer script reads the export and writes the answer, so an export has to come before it.
 * Other tests write small result files by hand to reach unreadable lines, locked orders and cut
 * values. An order's shipment must be recorded once, however often the same result is applied.
 */
#include "shipping/harvey_cps.h"

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "quick_mark_fixture.h"
#include "shipping/order_shipped.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Value;
using shipping::HarveyCps;

// Read in binary so that carriage returns survive and the comparison is byte for byte. A missing
// file gives an empty string, which expectGolden reports as a failure.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Like golden, a file that cannot be opened yields an empty string and no error.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces whatever the file held. Binary mode keeps the \r\n in the test texts exactly as
// written.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Compares with a golden file; on a mismatch leaves `<name>.actual` in the build's artefacts.
void expectGolden(const std::string& name, const std::string& actual) {
    // An empty golden file fails by itself; otherwise a missing one could match an export that
    // wrote nothing.
    const std::string expected = golden(name);
    EXPECT_FALSE(expected.empty()) << name;
    if (actual != expected) {
        writeBytes(artefactFolder() / (name + ".actual"), actual);
    }
    EXPECT_EQ(actual, expected) << name;
}

/// The customers, ship methods and orders of the export and of the peer's answer.
class HarveyCpsTest : public ShippingFilesTest {
protected:
    void SetUp() override {
        ShippingFilesTest::SetUp();
        m_folder = m_config.home / "cps";
        fs::create_directories(m_folder);
        // The export name has no extension, so the export has to add one and the tests look for
        // tocps.TXT. The import name is complete and is used as it stands.
        setInstallationRow("cfg", {{"tocps", Value((m_folder / "tocps").string())},
                                   {"fromcps", Value((m_folder / "result.dat").string())}});
        appendRow(store().installation(), "cpstypes",
                  {{"type", Value("UPSGND")}, {"descr", Value("UPS Ground Service")}});
        appendRow(store().installation(), "cpstypes",
                  {{"type", Value("FDX2DA")}, {"descr", Value("FedEx 2Day Air")}});
        seed();
    }

    // Called from SetUp and again from clearAll, so it holds just the rows that clearAll empties,
    // plus a datacfg switch that can be set twice without harm.
    void seed() {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_s");
        datacfg->goTop();
        datacfg->replace({{"useerrdbf", Value(true)}});
        const Fields ann = {{"addr", Value("1 Main St")},
                            {"city", Value("Albany")},
                            {"zipcode", Value("12207")},
                            {"country", Value("US")},
                            {"phone", Value("(518) 555-0101")}};
        addCustomer(1, "Ann", "Able", "NY", ann);
        addCustomer(2, "Bob", "Baker", "CA",
                    {{"company", Value("Baker Co")},
                     {"addr", Value("2 Oak Ave")},
                     {"addr2", Value("Suite 5")},
                     {"city", Value("Fresno")},
                     {"zipcode", Value("93650")},
                     {"country", Value("US")},
                     {"phone", Value("(559) 555-0202")}});
        // Serves as the ship-to customer of order 202, whose buyer is customer 2, so the export
        // has to tell the two addresses apart.
        addCustomer(9, "Sue", "Shipto", "WA",
                    {{"addr", Value("9 Pine Rd")},
                     {"city", Value("Seattle")},
                     {"zipcode", Value("98101")},
                     {"country", Value("US")},
                     {"phone", Value("(206) 555-0909")}});
        // The import finds a method by the pair hcarrier and hcode. UPS has two methods here, so
        // the carrier alone does not decide; method 5 has no codes and takes shipments whose pair
        // is unknown.
        addMethod(1, "UPS Ground", {{"hcarrier", Value("UPS")}, {"hcode", Value("GND")}});
        addMethod(2, "FedEx 2Day", {{"hcarrier", Value("FDX")}, {"hcode", Value("2DA")}});
        addMethod(3, "UPS 2nd Day", {{"hcarrier", Value("UPS")}, {"hcode", Value("2DA")}});
        addMethod(5, "Unknown CPS");
        const Fields dated = {{"odr_date", Value(Date(2024, 3, 1))}};
        // The common order date goes in front of the caller's fields. Order 214 therefore carries
        // odr_date twice, first 1 March and then its own 6 March.
        const auto order = [&](int64_t n, int64_t cust, int64_t via, Fields more = {}) {
            more.insert(more.begin(), dated.begin(), dated.end());
            addOrder(n, cust, via, more);
        };
        // Five of these orders are exported: 201, 202, 203, 205 and 212. The day of the run is 5
        // March, so 204, held until that day, stays back while 205, held until the day before,
        // goes out. The others are kept back by their type, status, tracking number, processed
        // flag, unknown method, unknown customer, hold or later date. The unknown ship-to customer
        // of 212 does not stop it.
        order(201, 1, 1);
        order(202, 2, 2, {{"shiptocust", Value(int64_t{9})}});
        order(203, 2, 1);
        order(204, 1, 1, {{"holduntil", Value(Date(2024, 3, 5))}});
        order(205, 1, 1, {{"holduntil", Value(Date(2024, 3, 4))}});
        order(206, 1, 1, {{"odr_type", Value("R")}});
        order(207, 1, 1, {{"odr_status", Value("D")}});
        order(208, 1, 1, {{"shiptrack", Value("X")}});
        order(209, 1, 1, {{"processed", Value(false)}});
        order(210, 1, 44);
        order(211, 77, 1);
        order(212, 1, 1, {{"shiptocust", Value(int64_t{88})}});
        order(213, 1, 1, {{"shphold", Value(true)}, {"shiptrack", Value("FUTURE HOLD")}});
        order(214, 1, 1, {{"odr_date", Value(Date(2024, 3, 6))}});
    }
    void clearAll() {
        // The installation's cpstypes and cfg rows are not emptied, so they must not be added
        // again here.
        for (const char* table :
             {"orders", "items", "cust", "shipmeth", "fdxtknos", "skumast", "skus", "errorlog"}) {
            emptyTable(table);
        }
        // seed does not write the stock rows, so P is put back by hand. Ten units on hand and
        // reserved are the starting point for the stock checks.
        appendRow(data(), "skumast",
                  {{"sku", Value("P")},
                   {"onhand", Value(int64_t{10})},
                   {"reserved", Value(int64_t{10})}});
        appendRow(data(), "skus", {{"item", Value("P")}, {"sku", Value("P")}});
        seed();
    }

    /// The peer's answer to the export file, written as the import file.
    void peerAnswers(const fs::path& exported) {
        int status = 0;
        // Orders 207 and 213 are named on the command line because the export leaves them out: the
        // cancelled 207 has to be refused and the held 213 has to ship.
        runCommand(std::string(kPython) + " " +
                       shellQuoted(std::string(QUORVANE_PEER_DIR) + "/harvey_peer.py") + " " +
                       shellQuoted(exported.string()) + " " + shellQuoted(resultFile().string()) +
                       " 207 213",
                   status);
        // A failed ASSERT leaves only this helper, so the calling test goes on; the helper has to
        // return void for the macro to compile.
        ASSERT_EQ(status, 0);
    }
    fs::path resultFile() const { return m_folder / "result.dat"; }
    /// The export of the open orders, then the peer's answer to it as the import file.
    void exportAndAnswer(core::Session& session) {
        HarveyCps screen(session);
        // Expected texts may be just a part of the question. Answering no to the second one avoids
        // a report request, which the import test would otherwise count along with its own.
        ui().expectYesNo("Export Orders", true);
        ui().expectYesNo("DVP Orders exported", false);
        screen.exportOrders();
        peerAnswers(m_folder / "tocps.TXT");
    }

    /// What the import leaves on the orders: "order|shiptrack|ship date|cost|weight|via".
    std::vector<std::string> shipped() {
        std::vector<std::string> rows;
        auto orders = data().open(*m_registry.find("orders"), "orders_h");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            // The ship date decides whether an order is listed at all; its value is not part of
            // the row.
            if (orders->get("fxshipdate").isEmpty()) {
                continue;
            }
            // The parts are order, tracking number, cost, weight and ship method, as in
            // `201|1Z201A|7.25|2.50|1`. Fixed decimals keep the text the same on every engine.
            rows.push_back(std::to_string(platform::integerOf(orders->get("ordernum"))) + "|" +
                           platform::rtrim(platform::textOf(orders->get("shiptrack"))) + "|" +
                           platform::decimalOf(orders->get("shipcost")).toString(2) + "|" +
                           platform::decimalOf(orders->get("weight")).toString(2) + "|" +
                           std::to_string(platform::integerOf(orders->get("shipvia"))));
        }
        return rows;
    }
    std::vector<std::string> errorLog() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("errorlog"), "errorlog_h");
        for (log->goTop(); !log->eof(); log->skip()) {
            rows.push_back(platform::rtrim(platform::textOf(log->get("er_message"))));
        }
        return rows;
    }
    /// What one import of the peer's answer leaves, whatever came before it.
    void expectImported() {
        // The last part shows the method after the import. Order 212 was entered with method 1 and
        // ends with 3, because its result names the carrier's other service; 205 falls back to
        // method 5.
        EXPECT_EQ(shipped(),
                  (std::vector<std::string>{"201|1Z201A|7.25|2.50|1", "202|1Z202A|7.25|2.50|2",
                                            "203|1Z203A|7.25|2.50|1", "205|1Z205A|7.25|2.50|5",
                                            "212|1Z212A|7.25|2.50|3", "213|1Z213A|7.25|2.50|1"}));
        // The second package of 203 gets its own row, while its first stays on the order.
        EXPECT_EQ(packages(), std::vector<std::string>{"203|1Z203B|150.00|1.00"});
        // Six orders shipped one unit each, so both figures fall from 10 to 4; the second package
        // of 203 takes nothing more.
        EXPECT_EQ(stockP(), (std::pair<int64_t, int64_t>{4, 4}));
        // As method 5 does not say who carried the parcel, the carrier's name is kept in the
        // order's status text. Orders with a known method get no such text.
        EXPECT_EQ(orderText(205, "odrstatus"), "Shipped via DHL in CPS.");
        EXPECT_EQ(orderText(212, "odrstatus"), "");
        EXPECT_EQ(orderText(201, "odrstatus"), "");
        // The cancelled order must stay without a ship date even though the result file names it.
        EXPECT_TRUE(orderField(207, "fxshipdate").isEmpty());
    }

    fs::path m_folder;
};

TEST_P(HarveyCpsTest, TheExportWritesTheOpenOrdersWithTheirAddressees) {
    core::Session& s = begin();
    HarveyCps screen(s);
    EXPECT_TRUE(screen.exportAll());
    EXPECT_FALSE(screen.rangeEnabled());
    // The defaults are month to date, from 1 March for a run on 5 March, but they do not apply
    // while all orders are exported.
    EXPECT_EQ(screen.range(), core::ReportRange::MonthToDate);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
    // The longer texts here and below pin the wording; the other tests match only a part of it.
    ui().expectYesNo("Export Orders to Harvey CPS?", true);
    ui().expectYesNo(
        "5 DVP Orders exported for Harvey CPS.\r\rDo you wand to see a list of the "
        "exported orders?",
        true);
    screen.exportOrders();
    // The setting's name had no extension.
    expectGolden("harvey_export.expected", fileBytes(m_folder / "tocps.TXT"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "CpsExport");
    // The list shows the same five orders that the question counted.
    EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 5u);
    // The export writes nothing on the orders.
    EXPECT_EQ(shipped(), std::vector<std::string>{});
    finish();
}

TEST_P(HarveyCpsTest, ARangeOfOrderDatesAndTheNamesRefused) {
    core::Session& s = begin();
    HarveyCps screen(s);
    screen.setExportAll(false);
    // Setting a date by hand turns the range into a custom one. The orders otherwise fit for
    // export are dated 1 March, one day too early, so nothing matches and no file is created.
    screen.setBegdate(Date(2024, 3, 2));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    ui().expectYesNo("Export Orders", true);
    screen.exportOrders();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching orders found to export."});
    EXPECT_FALSE(fs::exists(m_folder / "tocps.TXT"));

    // A setting that names only a folder is refused until a file is chosen.
    setInstallationRow("cfg", {{"tocps", Value(m_folder.string() + "/")},
                               {"fromcps", Value(m_folder.string() + "/")}});
    core::Session& t = begin();
    HarveyCps other(t);
    other.exportOrders();
    // The refusal comes before any question, so none is queued, and the focus moves to the button
    // that lets the user choose a file.
    EXPECT_TRUE(other.focusOnSaveAs());
    EXPECT_EQ(
        ui().messages(platform::MessageKind::MessBlue),
        std::vector<std::string>{"You must select a valid export directory and file name first."});
    other.importResult();
    EXPECT_EQ(messages(), std::vector<std::string>{"Harvey CPS import file not found."});
    ui().expectSaveFile((m_folder / "orders.csv").string(), "Harvey CPS File:");
    other.saveExportAs();
    ui().expectYesNo("Export Orders", true);
    ui().expectYesNo("DVP Orders exported", false);
    other.exportOrders();
    // The chosen name keeps its .csv extension, and the content equals that of the default export:
    // the name does not affect the format.
    EXPECT_EQ(fileBytes(m_folder / "orders.csv"), golden("harvey_export.expected"));
    finish();
}

TEST_P(HarveyCpsTest, TheImportRecordsEachShipmentOnceAndKeepsABackup) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = begin();
    exportAndAnswer(s);
    HarveyCps screen(s);
    // Counts the file's records, not orders: the twelve include the second package of 203 and the
    // cancelled 207.
    ui().expectYesNo("12 records found in the Harvey CPS file.\r\rImport Data?", true);
    ui().expectYesNo("CPS Import completed.\r\rDo you want to see a list of imported orders?",
                     true);
    screen.importResult();
    expectImported();
    EXPECT_EQ(errorLog(), std::vector<std::string>{"Cancelled order 207 not marked shipped (CPS)"});
    const fs::path backup = m_folder / "CPS_03052024.TXT";
    // The result file is gone after the import, and its bytes live on in a backup named after the
    // day, CPS_03052024.TXT for 5 March 2024.
    expectGolden("harvey_backup.expected", fileBytes(backup));
    EXPECT_FALSE(fs::exists(resultFile()));
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "cpsimport");
    EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 12u);

    // The backup applied again moves no stock and lists no package twice.
    fs::copy_file(backup, resultFile());
    ui().expectYesNo("12 records found", true);
    ui().expectYesNo("CPS Import completed.", false);
    screen.importResult();
    expectImported();
    finish();
}

TEST_P(HarveyCpsTest, AResultFileThatCannotBeReadChangesNothing) {
    core::Session& s = begin();
    HarveyCps screen(s);
    writeBytes(resultFile(), "201,\"1Z201A\",2.50,7.25,\"UPS\",\"GND\"\r\n202,\"1Z202A,2.50\r\n");
    screen.importResult();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("result.dat"), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find("line 2"), std::string::npos) << messages()[0];
    EXPECT_EQ(shipped(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(resultFile()));

    // An empty line is not a record, so this file counts as empty and no question follows.
    writeBytes(resultFile(), "\r\n");
    screen.importResult();
    EXPECT_EQ(messages().back(), "No records found in Harvey CPS file.");
    writeBytes(resultFile(), "201,\"1Z201A\",2.50,7.25,\"UPS\",\"GND\"\r\n");
    // Declining must leave the file in place, so that the import can still be run later.
    ui().expectYesNo("1 records found", false);
    screen.importResult();
    EXPECT_TRUE(fs::exists(resultFile()));
    EXPECT_EQ(shipped(), std::vector<std::string>{});
    finish();
}

TEST_P(HarveyCpsTest, AnOrderHeldElsewhereKeepsTheFileForTheNextImport) {
    core::Session& other = begin();
    platform::Table* orders = core::dataSetTable(other, "orders", "ordernum");
    ASSERT_TRUE(orders->seek(Value(int64_t{202}), platform::SeekMode::Exact));
    // Order 202 is held by the other session during the first import, so its record cannot be
    // applied.
    ASSERT_TRUE(orders->lock());
    core::Session& s = begin();
    writeBytes(resultFile(),
               "201,\"1Z201A\",2.50,7.25,\"UPS\",\"GND\"\r\n"
               "202,\"1Z202A\",2.50,7.25,\"FDX\",\"2DA\"\r\n");
    HarveyCps screen(s);
    ui().expectYesNo("2 records found", true);
    ui().expectYesNo("CPS Import completed.", false);
    screen.importResult();
    EXPECT_EQ(shipped(), std::vector<std::string>{"201|1Z201A|7.25|2.50|1"});
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(shipping::kHarveyOrdersInUseText)});
    // The file may be moved to a backup only when no record is left over; otherwise the shipment
    // of 202 would be lost to the next import.
    EXPECT_TRUE(fs::exists(resultFile()));
    orders->unlock();
    ui().expectYesNo("2 records found", true);
    ui().expectYesNo("CPS Import completed.", false);
    screen.importResult();
    // The second import meets 201 again and must pass over it. Two orders shipped in all, so the
    // stock goes from 10 to 8 and not to 7.
    EXPECT_EQ(shipped(),
              (std::vector<std::string>{"201|1Z201A|7.25|2.50|1", "202|1Z202A|7.25|2.50|2"}));
    EXPECT_EQ(stockP(), (std::pair<int64_t, int64_t>{8, 8}));
    EXPECT_FALSE(fs::exists(resultFile()));
}

TEST_P(HarveyCpsTest, AnImportKilledAtAnyWriteAndRunAgainRecordsEachShipmentOnce) {
    QUORVANE_REQUIRE_PYTHON();
    exportAndAnswer(begin());
    std::vector<shipping::HarveyResultRow> rows;
    std::string error;
    // The records are read once and kept in memory, so the later rounds need neither the peer nor
    // the result file.
    ASSERT_TRUE(shipping::readHarveyResult(begin(), resultFile(), rows, error)) << error;
    const Work apply = [&rows](core::Session& session, platform::ScriptedUi&) {
        // applyHarveyResult takes a list it may change, so each run works on a copy and every
        // round starts from the same records.
        std::vector<shipping::HarveyResultRow> copy = rows;
        (void)shipping::applyHarveyResult(session, copy);
    };
    const int writes = writesOf(apply);
    // Guards against a loop that proves nothing because the import made hardly any writes.
    ASSERT_GT(writes, 20);
    // Every third write is tried to limit the running time; with 24 writes, for instance, the
    // kills would fall at 0, 3 and so on up to 21.
    for (int k = 0; k < writes; k += 3) {
        SCOPED_TRACE("killed at write " + std::to_string(k));
        // Sessions and rig are dropped before the tables are emptied, so nothing from the last
        // round still has them open.
        m_sessions.clear();
        m_rig = nullptr;
        clearAll();
        ASSERT_TRUE(killedAtWrite(k, apply));
        // The rerun applies the whole list in a new session, including records already applied
        // before the kill. The outcome has to equal that of one undisturbed import.
        core::Session& again = begin();
        apply(again, ui());
        expectImported();
    }
}

TEST_P(HarveyCpsTest, ExtensionsBackupNamesAndCutValues) {
    core::Session& s = begin();
    EXPECT_EQ(shipping::harveyExportPath("/x/orders"), "/x/orders.TXT");
    // The dot in the folder's name must not be taken for an extension, so .TXT is still added.
    EXPECT_EQ(shipping::harveyExportPath("/x.dir/orders"), "/x.dir/orders.TXT");
    EXPECT_EQ(shipping::harveyExportPath("/x/orders.csv"), "/x/orders.csv");
    EXPECT_EQ(shipping::harveyBackupPath("/data/cps/result.dat", Date(2005, 4, 14)),
              "/data/cps/CPS_04142005.TXT");
    // The process id in the name keeps test programs running at the same time from sharing this
    // file.
    const fs::path file = fs::temp_directory_path() / ("cps_cut_" + std::to_string(::getpid()));
    // The first record has values that are too long and a ninth field, the second line is blank,
    // and the last record has nothing but an order number.
    writeBytes(file,
               "12,\"1Z1234567890123456789\",1234.5,150,\"FEDEXX\",\"GROUND\",\"d\",\"m\","
               "\"ninth\"\r\n\r\n13\r\n");
    std::vector<shipping::HarveyResultRow> rows;
    std::string error;
    ASSERT_TRUE(shipping::readHarveyResult(s, file, rows, error)) << error;
    fs::remove(file);
    // The blank line yields no row and the ninth field is ignored without an error.
    ASSERT_EQ(rows.size(), 2u);
    // Long texts are cut, not refused: the tracking number from 21 characters to 18, and carrier
    // and service to 5 each.
    EXPECT_EQ(rows[0].trackingno, "1Z1234567890123456");
    EXPECT_EQ(rows[0].weight.toString(2), "1234.50");
    EXPECT_EQ(rows[0].shipcost.toString(2), "150.00");
    EXPECT_EQ(rows[0].carrier, "FEDEX");
    EXPECT_EQ(rows[0].service, "GROUN");
    EXPECT_EQ(rows[0].dvpmethod, "m");
    EXPECT_EQ(rows[1].ordernum, 13);
    // Fields absent at the end of a short line are read as empty.
    EXPECT_EQ(rows[1].trackingno, "");
}

// Registers the fixture's TEST_P cases; without it none of the tests above would run.
QUORVANE_INSTANTIATE_ENGINES(HarveyCpsTest);

}  // namespace
}  // namespace quorvane::testing
