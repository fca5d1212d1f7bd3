/*
 * Runs two order importers from file dialog to staged rows and checks what they leave in
 * import_orders, import_items and adverts. One importer reads a pair of DBF tables, the other a
 * pair of comma-delimited files with a .txt or .csv name. The fixture seeds stock items, one
 * earlier order and a process for each importer. A stage helper then opens a session on that
 * process, queues the dialog answers, runs the importer and closes the import tables. Answers must
 * be queued before the importer is called, and the input files must be in importFolder() by then.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_orders_kbt_importers.h"
#include "importers/importer_fixture.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

// The order of these names is the order of the columns in the golden text, so adding, dropping or
// moving one here changes what kbt_access_staged must hold.
const std::vector<std::string> kAccessOrderFields{
    "ordernum", "refno",    "import",   "pending", "holdreason", "callreason", "processed",
    "mop",      "paymop",   "source",   "date",    "firstname",  "addr",       "addr2",
    "zipcode",  "taxtotal", "shiptotal", "total",  "card_num"};
const std::vector<std::string> kAccessItemFields{"ordernum",  "sku",      "desc",
                                                 "qty",       "quanto",   "list_cost",
                                                 "ext_cost",  "it_unlist", "it_total"};
const std::vector<std::string> kBrannockOrderFields{
    "ordernum", "refno",     "source",   "date",      "import",   "pending",  "holdreason",
    "firstname", "company",  "first_alt", "addr_alt", "shipvia",  "shipviadsc", "mop",
    "cardtype", "cardnum",   "exp",      "card_num",  "credit_crd", "exp_date", "subtotal",
    "taxtotal", "shiptotal", "total",    "gift_msg",  "odr_comm"};
const std::vector<std::string> kBrannockItemFields{
    "ordernum", "sku",      "item",     "desc",       "qty",      "quanto",    "list_cost",
    "ext_cost", "it_unlist", "it_total", "taxable",   "resupdated", "line_notes"};

class KbtImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // The two items are seeded unequally on purpose. MUG goes into both skus and skumast,
        // NOSTOCK into skus alone, so a NOSTOCK line passes the item check and fails the SKU
        // check. ABC12, used by the Brannock lines, is in neither and fails at the item check.
        for (const auto& [item, desc] : {std::pair<const char*, const char*>{"MUG", "Mug"},
                                         {"NOSTOCK", "No stock"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))}});
        }
        appendRow(data(), "skumast",
                  {{"sku", Value(std::string("MUG"))}, {"active", Value(true)}});
        // An order imported before carries the reference number 1045.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{501})}, {"oth_odrnum", Value(std::string("1045"))}});
        m_access = addProcess("KBT Access", std::string(kbt::kAccessProgram), "KBT",
                              importFolder().string());
        m_brannock = addProcess("KBT Brannock", std::string(kbt::kBrannockProgram), "BRN",
                                importFolder().string());
    }

    // Expects ACCORD.DBF and the named items table to be in importFolder() already. Returns the
    // importer's result: 0 when the orders were staged, -1 when the input was refused.
    int stageAccess(const std::string& items = "ACCITEMS.DBF") {
        core::Session& s = sessionOnProcess(m_access);
        import::ImporterRun run = runOn(s, std::string(kbt::kAccessProgressNote));
        // Orders are asked for before items, and each expectation also pins the dialog title.
        ui().expectOpenFile((importFolder() / "ACCORD.DBF").string(), "Orders (DBF) file");
        ui().expectOpenFile((importFolder() / items).string(), "Items (DBF) file");
        const int result = kbt::Get_Import_orders_dbf_FROM_ACCESS_Data(run);
        import::CloseImportTables(s);
        // The result is held until the tables are closed and finish() has run, so a refused run is
        // wound up the same way as a good one.
        finish();
        return result;
    }

    // Both extensions get the same bytes, so any difference between a text run and a CSV run comes
    // from the chosen file type alone. Overwriting is needed because tests stage several times
    // into one folder, and one of them leaves a broken file behind.
    void copyBrannock(const std::string& extension) {
        for (const char* name : {"kbt_brannock_orders", "kbt_brannock_items"}) {
            fs::copy_file(fixtureFolder() / (std::string(name) + ".txt"),
                          importFolder() / (std::string(name) + extension),
                          fs::copy_options::overwrite_existing);
        }
    }

    // Written for both values, not only for true, so that a text run following a CSV run does not
    // meet a file type window it has no answer for.
    void setUseTypeWindow(bool on) {
        auto settings = data().open(*m_registry.find("settings_import_orders"), "settings");
        settings->goTop();
        // The settings table may have no row yet; replace() needs a current record, so a blank one
        // is added first.
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace({{"usetypesel", Value(on)}});
    }

    /// Stages the Brannock pair as comma-delimited text, or with `csv` chosen as CSV.
    int stageBrannock(bool csv) {
        const std::string extension = csv ? ".csv" : ".txt";
        copyBrannock(extension);
        setUseTypeWindow(csv);
        core::Session& s = sessionOnProcess(m_brannock);
        import::ImporterRun run = runOn(s, std::string(kbt::kBrannockProgressNote));
        if (csv) {
            // The handler is registered before the run and answers the window when the importer
            // opens it. It is expected only for CSV, because the setting above keeps the window
            // away otherwise.
            screens().expectForm<import::SelectFileType>([](import::SelectFileType& window) {
                window.choose("CSV");
                window.continueButton();
            });
        }
        // The chosen type shows up in the dialog titles, for example "Orders (CSV) file" against
        // "Orders (TXT) file".
        const std::string filter = csv ? "CSV" : "TXT";
        ui().expectOpenFile((importFolder() / ("kbt_brannock_orders" + extension)).string(),
                            "Orders (" + filter + ") file");
        ui().expectOpenFile((importFolder() / ("kbt_brannock_items" + extension)).string(),
                            "Items (" + filter + ") file");
        const int result = kbt::Get_Import_orders_Data(run);
        import::CloseImportTables(s);
        finish();
        return result;
    }

    int64_t m_access = 0;
    int64_t m_brannock = 0;
};

TEST_P(KbtImportersTest, TheAccessTablesAreStagedAsProcessedNoChargeOrders) {
    ASSERT_TRUE(makeDbfFixture("kbt_access", importFolder()));
    stageEarlierRows();
    ASSERT_EQ(stageAccess(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // Orders and items share one golden text, with a "--" line between them.
    expectGolden("kbt_access_staged", stagedFields("import_orders", kAccessOrderFields) + "--\n" +
                                          stagedFields("import_items", kAccessItemFields));
    // The search covers the whole staging snapshot, not just the columns listed above, so the full
    // card number may not turn up in any field of it.
    EXPECT_EQ(stagingSnapshot().find("4111111111111111"), std::string::npos);
}

TEST_P(KbtImportersTest, TheAccessEdgeCasesStageAsTheRulesSay) {
    ASSERT_TRUE(makeDbfFixture("kbt_access", importFolder()));
    ASSERT_EQ(stageAccess(), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // One staging run serves all the cases, since they only read. Order 1043 keeps the reference
    // OWN-7 that its table brings, while the others take their own number. Order 1045 matches the
    // oth_odrnum seeded in SetUp and so gets import .F. and pending .T.; the leading space in its
    // hold reason is part of the expected text. Four orders still give a single IMPORT row in
    // adverts.
    const std::vector<Case> cases{
        {"A1042GivesOrderAndReference1042UnlessTheTableBringsOne",
         "import_orders",
         {"ordernum", "refno"},
         {"1042|1042", "1043|OWN-7", "1044|1044", "1045|1045"}},
        {"ALinelessOrderAndAnOrderImportedBefore",
         "import_orders",
         {"ordernum", "import", "pending", "holdreason"},
         {"1042|.T.|.F.|", "1043|.T.|.F.|",
          "1044|.T.|.T.|No items found in import file for this order",
          "1045|.F.|.T.| Order has already been imported"}},
        {"TheTotalsFromTheirColumnsOnlyWhenEmpty",
         "import_orders",
         {"ordernum", "taxtotal", "shiptotal", "total"},
         {"1042|1.5|5|26.5", "1043|0|0|12", "1044|0|0|0", "1045|0|2|9"}},
        {"TheSourceKeyIsAddedOnce",
         "adverts",
         {"advert", "addesc"},
         {"IMPORT|Orders from the Standard Import program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(KbtImportersTest, AccessLinesWithoutPriceColumnsStageWithoutPrices) {
    ASSERT_TRUE(makeDbfFixture("kbt_access", importFolder()));
    // This items table lacks the price columns. The line must still be staged, with 0 in list_cost
    // and ext_cost, and the run must not be refused.
    ASSERT_EQ(stageAccess("ACCNOPRICE.DBF"), 0);
    EXPECT_EQ(rows("import_items", {"ordernum", "sku", "desc", "qty", "list_cost", "ext_cost"}),
              std::vector<std::string>{"1042|MUG|Mug|2|0|0"});
}

// A-7 and B7 differ as text but both give order number 7, so the clash has to be found on the
// derived number. The unrelated 1043 sits between them, which makes the message prove that it
// names records 1 and 3 and not just neighbours.
TEST_P(KbtImportersTest, AccessIdsThatGiveOneNumberAreRefusedNamingBothRecords) {
    const fs::path json = m_dir.path() / "twice.json";
    writeFile(json, R"js({"tables": [
      {"file": "ACCORD.DBF", "fields": "orderid C(20); firstname C(40)",
       "records": [["A-7", "Ann"], ["1043", "Bob"], ["B7", "Cy"]]},
      {"file": "ACCITEMS.DBF", "fields": "orderid C(20); itemid C(18); quantity N(10,0)",
       "records": [["A-7", "MUG", 1]]}]})js");
    int status = 0;
    const std::string output = quorvane::testing::runCommand(
        std::string(quorvane::testing::kPython) + " " +
            quorvane::testing::shellQuoted((fixtureFolder() / "make_dbf.py").string()) + " " +
            quorvane::testing::shellQuoted(json.string()) + " " +
            quorvane::testing::shellQuoted(importFolder().string()),
        status);
    // Stops here if the script failed, showing its output, because staging without the tables
    // would only fail less clearly.
    ASSERT_EQ(status, 0) << output;
    stageEarlierRows();
    // Taken after the earlier rows are in place, so a run that cleared or changed staging before
    // refusing the input would be caught.
    const std::string before = stagingSnapshot();
    EXPECT_EQ(stageAccess(), -1);
    EXPECT_EQ(ui().lastMessage(),
              "Record 3 of ACCORD.DBF: ordernum: order 7 is already in record 1; no order is "
              "staged twice.");
    EXPECT_EQ(stagingSnapshot(), before);
}

// The two tables lie in different folders, which shows that each backup goes into a Backup folder
// beside its own table. The file name carries month and day only: 5 March 2024 gives 0305.
TEST_P(KbtImportersTest, AccessBackupsGoIntoTheOneBackupFolder) {
    const fs::path orders = importFolder() / "ACCORD.DBF";
    const fs::path itemsFolder = m_dir.path() / "items";
    fs::create_directories(itemsFolder);
    const fs::path items = itemsFolder / "ACCITEMS.DBF";
    writeFile(orders, "orders");
    writeFile(importFolder() / "ACCORD.FPT", "memo");
    writeFile(items, "items");
    kbt::backupAccessTables({orders, items}, platform::Date(2024, 3, 5));
    EXPECT_EQ(fileText(importFolder() / "Backup" / "ACCESS_ORDERS_0305.DBF"), "orders");
    EXPECT_EQ(fileText(itemsFolder / "Backup" / "ACCESS_ITEMS_0305.DBF"), "items");
    EXPECT_FALSE(fs::exists(importFolder() / "backup"));
    // The memo file next to the orders table is not moved along with it.
    EXPECT_TRUE(fs::exists(importFolder() / "ACCORD.FPT"));
    // A second run the same day leaves its tables where they are.
    writeFile(orders, "again");
    // The name for this date is already taken, so neither the new table nor the first backup may
    // be touched: "again" stays in place and the backup still reads "orders".
    kbt::backupAccessTables({orders, items}, platform::Date(2024, 3, 5));
    EXPECT_EQ(fileText(orders), "again");
    EXPECT_EQ(fileText(importFolder() / "Backup" / "ACCESS_ORDERS_0305.DBF"), "orders");
}

TEST_P(KbtImportersTest, TheBrannockFilesAreNumberedByPlaceAndTiedByTheirNumber) {
    stageEarlierRows();
    ASSERT_EQ(stageBrannock(false), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("kbt_brannock_staged", stagedFields("import_orders", kBrannockOrderFields) +
                                            "--\n" +
                                            stagedFields("import_items", kBrannockItemFields));
    EXPECT_EQ(stagingSnapshot().find("4111111111111111"), std::string::npos);
}

// Order numbers are places in the file. As text the four lines become 1 to 4; as CSV the first
// line is dropped as a heading and counting starts after it, so BRN-101 moves from 2 to 1.
TEST_P(KbtImportersTest, TheBrannockEdgeCasesStageAsTheRulesSay) {
    struct Case {
        const char* name;
        bool csv;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"TheTextKeepsItsFirstLineAsAnOrder",
         false,
         "import_orders",
         {"ordernum", "refno"},
         {"1|BRN-100", "2|BRN-101", "3|BRN-102", "4|BRN-100"}},
        {"ACsvFileLosesItsFirstLineAsAHeading",
         true,
         "import_orders",
         {"ordernum", "refno"},
         {"1|BRN-101", "2|BRN-102", "3|BRN-100"}},
        {"07042005IsTheFourthOfJulyWhateverTheDateColumnSays",
         false,
         "import_orders",
         {"ordernum", "date"},
         {"1|07/04/2005", "2|07/05/2005", "3|  /  /", "4|07/06/2005"}},
        {"TheLaterOrderOfOneNumberTakesItsLines",
         false,
         "import_items",
         {"ordernum", "sku", "item"},
         {"4|MUG|MUG", "2|ABC12|ABC12", "0|MUG|MUG", "4|NOSTOCK|NOSTOCK"}},
        {"TheLineCheckPendsByTheLastFailingLine",
         false,
         "import_orders",
         {"ordernum", "pending", "holdreason"},
         {"1|.T.|No items found in import file for this order",
          "2|.T.|Item not found in SKUS table. Item: ABC12",
          "3|.T.|No items found in import file for this order",
          "4|.T.|SKU not found in SKU table. SKU: NOSTOCK"}},
        {"TheSourceKeysGoToAdverts",
         false,
         "adverts",
         {"advert", "addesc"},
         // The key is compared as written: brn1 does not begin BRN1.
         {"BRN1|Orders from the Brannock Import program",
          "brn1|Orders from the Brannock Import program",
          "TV02|Orders from the Brannock Import program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Source keys from the previous case would otherwise remain and spoil the exact adverts
        // list. The staging tables are not emptied here, so the exact rows expected also show that
        // a run leaves nothing behind from the one before.
        emptyTable("adverts");
        ASSERT_EQ(stageBrannock(c.csv), 0);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(KbtImportersTest, ABadBrannockLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string message;
    };
    const std::string orders = fileText(fixtureFolder() / "kbt_brannock_orders.txt");
    const std::string first = orders.substr(0, orders.find('\n') + 1);
    const std::string items = fileText(fixtureFolder() / "kbt_brannock_items.txt");
    const std::string line = items.substr(0, items.find('\n') + 1);
    std::string badDate = first;
    // Month 13 and day 45 keep the width of eight characters, so only the date's meaning is wrong.
    // The fixture's first line must contain 07042005, or replace() throws.
    badDate.replace(badDate.find("07042005"), 8, "13452005");
    std::string shortLine = first;
    // Cutting at the last comma removes the final value together with the line ending, which is
    // why the case below adds "\r\n" again.
    shortLine.erase(shortLine.rfind(','));
    // The long items line is made by cutting two characters, the "\r\n", and adding one value: the
    // fixture's 15 values become 16. This relies on the fixture keeping "\r\n" endings.
    const std::vector<Case> cases{
        {"AnUnreadableOrderDate", "kbt_brannock_orders.txt", first + badDate,
         "Line 2 of kbt_brannock_orders.txt: c_date: \"13452005\" is not a date"},
        {"AShortOrdersLine", "kbt_brannock_orders.txt", first + shortLine + "\r\n",
         "Line 2 of kbt_brannock_orders.txt: date: the line ends before this column"},
        {"ALongItemsLine", "kbt_brannock_items.txt", line.substr(0, line.size() - 2) + ",9\r\n",
         "Line 1 of kbt_brannock_items.txt: 16 values where at most 15 are allowed"},
        {"AQuantityTooWide", "kbt_brannock_items.txt",
         std::string("\"BRN-100\",\"mug\",\"\",12345678901,10.00,0,T,\"\",0,\"N\",F,20.00,F,\"\",0\r\n"),
         "Line 1 of kbt_brannock_items.txt: quanto: \"12345678901\" does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a good pair, undoing the previous case's broken file, before the one file under
        // test is replaced.
        copyBrannock(".txt");
        // Both tables are emptied so that the earlier rows are not added on top of those from the
        // last case.
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_brannock);
        import::ImporterRun run = runOn(s, {});
        // Has to come after copyBrannock(), which would overwrite it. For the same reason this
        // test does not use stageBrannock(), as that copies the fixtures itself.
        writeFile(importFolder() / c.file, c.text);
        ui().expectOpenFile((importFolder() / "kbt_brannock_orders.txt").string());
        ui().expectOpenFile((importFolder() / "kbt_brannock_items.txt").string());
        EXPECT_EQ(kbt::Get_Import_orders_Data(run), -1);
        import::CloseImportTables(s);
        finish();
        // Only the start of the message is compared, so text after the expected part does not
        // matter; the full message is printed on failure.
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(KbtImportersTest, BothProgramsAreRegisteredByName) {
    import::ImporterRegistry importers;
    kbt::registerKbtImporters(importers);
    EXPECT_EQ(importers.names(), (std::vector<std::string>{"import_orders_access_data_kbt",
                                                           "import_orders_kbt_brannock"}));
    // A run whose orders file dialog is cancelled stops with "Import aborted.".
    core::Session& s = sessionOnProcess(m_brannock);
    // No items dialog is expected, because the run has to stop at the first cancelled one. The
    // lookup that follows uses capitals although the name is listed in lower case, so finding an
    // importer must not depend on case.
    ui().expectOpenFile(std::nullopt, "Orders (TXT) file");
    (*importers.find("IMPORT_ORDERS_KBT_BRANNOCK"))(s);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Import aborted.");
}

// The TEST_P bodies above run only for a suite that has been instantiated with parameters, which
// is left to this macro.
QUORVANE_INSTANTIATE_ENGINES(KbtImportersTest);

}  // namespace
}  // namespace quorvane::importers::testing
