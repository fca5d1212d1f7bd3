/*
 * Exercises the importer that reads a store's order and item tables from DBF files into the
 * staging tables. The plain tests call the text rules directly; the parameterized ones run against
 * a data store prepared in SetUp, from the data step alone up to a whole run started by its
 * registered name. stage() is the shared path: it opens a session, answers the two file dialogs,
 * runs the data step and closes the import tables before the staged rows are read. Answers to
 * dialogs and forms have to be given before the code that asks for them runs.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_web_orders_lanthorn.h"
#include "importers/importer_fixture.h"
#include "platform/store/record.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kOrderFields{
    "ordernum",  "refno",     "import",    "pending",   "holdreason", "source",    "shipvia",
    "shipviadsc", "card_num", "credit_crd", "exp_date", "firstname",  "lastname",  "addr",
    "addr2",     "city",      "state",     "zipcode",   "phone",      "email",     "first_alt",
    "addr_alt",  "state_alt", "zip_alt",   "phone_alt", "subtotal",   "shiptotal", "total",
    "message1",  "gift_msg",  "odr_disc",  "approval",  "mop2",       "gcertnum2", "total2",
    "date",      "time",      "dvpcustnum"};
const std::vector<std::string> kItemFields{"ordernum", "sku",      "desc",     "qty",
                                           "list_cost", "ext_cost", "question", "giftwrap",
                                           "i_status", "resupdated", "option_1"};

// Text without leading digits gives 0, which is a result and not a failure, so several such ids
// can meet on order 0. An empty optional marks a number too long: the ten digits of 1234567890
// pass, the eleven of 12345678901 do not. Blanks around the digits are ignored, a minus sign
// counts, and reading stops at the first other character, as in -7x giving -7.
TEST(LanthornRules, AnOrderNumberIsTheNumberItsTextBeginsWith) {
    struct Case {
        const char* text;
        std::optional<int64_t> number;
    };
    for (const Case& c : std::vector<Case>{{"1001", 1001},
                                           {"1001-A", 1001},
                                           {"W1001", 0},
                                           {"  42 ", 42},
                                           {"", 0},
                                           {"-7x", -7},
                                           {"0012", 12},
                                           {"12345678901", std::nullopt},
                                           {"1234567890", 1234567890}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadingNumber(c.text), c.number);
    }
}

// The parts run month, day, year, hour, minute, second, padded with zeros: 5 March 2024 at
// 14:07:09 gives 03 05 2024 14 07 09. Passing false leaves out the year and keeps the rest. The
// midnight case shows hour 0 written as 00 and not as 12.
TEST(LanthornRules, TheBackupStampRunsOnTheTwentyFourHourClock) {
    const platform::DateTime afternoon(platform::Date(2024, 3, 5), 14, 7, 9);
    EXPECT_EQ(backupStamp(afternoon), "03052024140709");
    EXPECT_EQ(backupStamp(afternoon, false), "0305140709");
    EXPECT_EQ(backupStamp(platform::DateTime(platform::Date(2024, 11, 25), 0, 0, 1)),
              "11252024000001");
}

// Sets up a small catalog, ship methods and shipping texts that the expected rows depend on. Order
// 1002 gets method 3 because of the USPO name added here, and order 1001 gets 6 because its SECOND
// DAY AIR begins with the SECOND DAY row.
class LanthornImporterTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        for (const auto& [item, desc] : {std::pair<const char*, const char*>{"MUG", "Mug"},
                                         {"LAMP", "Lamp shade"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))}});
        }
        addShipMethod(2, "UPS GROUND");
        addShipMethod(3, "USPO Standard Mail");
        addWebShipVia("SECOND DAY", 6);
        addWebShipVia("OVERNIGHT", 7);
        addAdvert("WEB2", "Web two");
        m_process = addProcess("Lanthorn", "import_web_orders_lanthorn", "LAN",
                               importFolder().string());
    }

    void addShipMethod(int64_t number, const std::string& name) {
        appendRow(data(), "shipmeth", {{"smnum", Value(number)}, {"smname", Value(name)}});
    }
    void addWebShipVia(const std::string& text, int64_t number) {
        appendRow(data(), "webshipv",
                  {{"webshipvia", Value(text)}, {"dvpsmnum", Value(number)}});
    }

    void answerFiles(const fs::path& folder) {
        ui().expectOpenFile((folder / "LANORD.DBF").string(), "Web Page Orders file");
        ui().expectOpenFile((folder / "LANITEMS.DBF").string(), "Web Page Items file");
    }

    // Returns the data step's own result: 0 when the tables are staged, -1 when they are refused.
    // The order of calls matters: the file answers go in before GetWebData asks for them, and the
    // import tables are closed before finish() is called and the callers read the staged rows.
    int stage(const fs::path& folder) {
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s, std::string(lanthorn::kProgressNote));
        answerFiles(folder);
        const int result = lanthorn::GetWebData(run);
        import::CloseImportTables(s);
        finish();
        if (result == 0) {
            EXPECT_EQ(run.inputs,
                      (std::vector<fs::path>{folder / "LANORD.DBF", folder / "LANITEMS.DBF"}));
        }
        return result;
    }

    int64_t m_process = 0;
};

TEST_P(LanthornImporterTest, TheStoresTablesAreStagedByFieldName) {
    ASSERT_TRUE(makeDbfFixture("lanthorn", importFolder()));
    stageEarlierRows();
    ASSERT_EQ(stage(importFolder()), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("lanthorn_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                        stagedFields("import_items", kItemFields));
    // The store's certificate number never reaches the order, nor its own columns the
    // staging tables.
    const std::string dump = stagingSnapshot();
    // These searches cover the whole staging dump and not just the fields listed for the golden
    // text, so a value that strays into an unlisted column is found too. The card number may be
    // staged as a mask, as in ************1111 of the edge case test, but not in clear.
    EXPECT_EQ(dump.find("GC999"), std::string::npos);
    EXPECT_EQ(dump.find("GCX"), std::string::npos);
    EXPECT_EQ(dump.find("BLUE"), std::string::npos);
    EXPECT_EQ(dump.find("4111111111111111"), std::string::npos);
}

TEST_P(LanthornImporterTest, TheEdgeCasesStageAsTheRulesSay) {
    ASSERT_TRUE(makeDbfFixture("lanthorn", importFolder()));
    ASSERT_EQ(stage(importFolder()), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Two rules meet in the shipping rows. Order 1002 has one unit, so NEXT DAY AIR is passed over
    // for method 3; order 1004 has no lines, gets 3 as well, and is held for having no items.
    // Order 0 says GROUND, which begins with no webshipv row, so its ship method is 0 and it is
    // held with the default-shipvia reason.
    const std::vector<Case> cases{
        {"W1001GivesOrderZeroFor1001AndItsLines",
         "import_items",
         {"ordernum", "sku"},
         {"1001|MUG", "1001|VASE", "1002|MUG", "0|LAMP"}},
        {"1001AGives1001AndTheTextStaysOutOfRefno",
         "import_orders",
         {"ordernum", "refno"},
         {"1001|1001", "1002|1002", "0|0", "1004|1004"}},
        {"OneUnitGoesUspoStandardTwoUnitsByTheStoresText",
         "import_orders",
         {"ordernum", "shipviadsc", "shipvia", "pending", "holdreason"},
         {"1001|SECOND DAY AIR|6|.F.|", "1002|NEXT DAY AIR|3|.F.|",
          "0|GROUND|0|.T.|Default shipvia could not be found for this order",
          "1004|SECOND DAY AIR|3|.T.|No items found in import file for this order"}},
        {"AnEmptySourceIsWebAndWeb2MatchesWEB2",
         "import_orders",
         {"ordernum", "source"},
         {"1001|WEB", "1002|web2", "0|TV01", "1004|WEB"}},
        // WEB2 begins with WEB, so neither key of the store adds a row for it.
        {"OnlyAKeyNoAdvertBeginsWithIsAdded",
         "adverts",
         {"advert", "addesc", "active"},
         {"WEB2|Web two|.F.", "TV01|Orders from Web Import program|.T."}},
        {"TheCertificateIsTheSecondPayment",
         "import_orders",
         {"ordernum", "mop2", "gcertnum2", "total2", "card_num"},
         {"1001|G|GC25|25|************1111", "1002|||0|", "0|||0|", "1004|||0|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(LanthornImporterTest, TheShipMethodStepFollowsTheUnitsAndTheTables) {
    struct Case {
        const char* name;
        int64_t units;
        const char* text;
        std::vector<std::pair<std::string, int64_t>> webshipv;
        bool uspo;  // a ship method named USPO STANDARD...
        int64_t shipvia;
        bool pending;
    };
    // With 0 or 1 units the USPO method is taken whatever the text says; with 2 or 3 the text is
    // compared with the webshipv rows. The text has to begin with the row, not the row with the
    // text: SECOND DAY AIR fits SECOND DAY but not SECOND DAY AIR EXPRESS. The first fitting row
    // wins even when a later one is longer, which gives 4 and not 6, and an empty row fits any
    // text, so it works as a default when it comes last.
    const std::vector<Case> cases{
        {"OneUnitFasterTextStillUspo", 1, "OVERNIGHT", {{"OVERNIGHT", 7}}, true, 3, false},
        {"NoLinesUspo", 0, "OVERNIGHT", {{"OVERNIGHT", 7}}, true, 3, false},
        {"NoUspoMethod", 1, "", {}, false, 0, true},
        {"TwoUnitsPrefixRow", 2, "second day air", {{"SECOND DAY", 6}}, true, 6, false},
        {"TwoUnitsOnlyALongerRow", 2, "SECOND DAY AIR", {{"SECOND DAY AIR EXPRESS", 9}}, true, 0,
         true},
        {"TableOrderDecides", 2, "SECOND DAY AIR", {{"SECOND", 4}, {"SECOND DAY", 6}}, true, 4,
         false},
        {"AnEmptyRowMatchesAll", 3, "MULE", {{"AIR", 5}, {"", 8}}, true, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already added SECOND DAY, OVERNIGHT and a USPO method, and the previous case
        // added its own rows. Without emptying both tables NoUspoMethod would find a method and
        // TableOrderDecides could match a row from before.
        emptyTable("webshipv");
        emptyTable("shipmeth");
        for (const auto& [text, number] : c.webshipv) {
            addWebShipVia(text, number);
        }
        addShipMethod(1, "UPS GROUND");
        if (c.uspo) {
            addShipMethod(3, "USPO STANDARD");
        }
        core::Session& s = begin();
        platform::Record order(*m_registry.find("import_orders"));
        order.set("shipviadsc", Value(std::string(c.text)));
        lanthorn::l_shipvia(s, order, c.units);
        EXPECT_EQ(platform::integerOf(order.get("shipvia")), c.shipvia);
        EXPECT_EQ(platform::logicalOf(order.get("pending")), c.pending);
        EXPECT_EQ(platform::textOf(order.get("holdreason")).starts_with("Default shipvia"),
                  c.pending);
    }
}

// The bad tables are built from JSON by the fixture script, so the faults come in through real DBF
// files. Earlier rows are staged beforehand: if the step emptied or filled the staging tables
// before it had checked the records, the snapshot afterwards would differ.
TEST_P(LanthornImporterTest, ABadTableIsRefusedWithItsRecordAndNothingIsStaged) {
    struct Case {
        const char* name;
        std::string json;
        std::string message;
    };
    const std::string orderFields =
        "order_num C(30); first_name C(30); date D; total N(12,2)";
    const std::string itemFields = "order_num C(30); sku C(15); qty N(10,0)";
    const auto tables = [&](const std::string& orders, const std::string& items) {
        return "{\"tables\": [{\"file\": \"LANORD.DBF\", \"fields\": \"" + orderFields +
               "\", \"records\": [" + orders + "]}, {\"file\": \"LANITEMS.DBF\", \"fields\": \"" +
               itemFields + "\", \"records\": [" + items + "]}]}";
    };
    // W1 and X2 are different ids, yet both begin with a letter and give 0, so the second is
    // refused as a duplicate and the message points to both records. In ATotalTooWide the stored
    // 12345678.00 is quoted without its decimals.
    const std::vector<Case> cases{
        {"TwoIdsThatGiveOneNumber",
         tables(R"(["W1", "Ann", "2024-03-04", "1"], ["X2", "Bob", "2024-03-04", "2"])", ""),
         "Record 2 of LANORD.DBF: ordernum: order 0 is already in record 1"},
        {"AQuantityTooWide", tables(R"(["1", "Ann", "2024-03-04", "1"])", R"(["1", "MUG", 12345678])"),
         "Record 1 of LANITEMS.DBF: qty: \"12345678\" does not fit"},
        {"ATotalTooWide", tables(R"(["1", "Ann", "2024-03-04", "12345678.00"])", ""),
         "Record 1 of LANORD.DBF: total: \"12345678\" does not fit"},
        {"AnOrderNumberTooLong", tables(R"(["123456789012", "Ann", "2024-03-04", "1"])", ""),
         "Record 1 of LANORD.DBF: order_num: \"123456789012\" is an order number too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_dir.path() / c.name;
        fs::create_directories(folder);
        writeFile(folder / "bad.json", c.json);
        int status = 0;
        const std::string output = quorvane::testing::runCommand(
            std::string(quorvane::testing::kPython) + " " +
                quorvane::testing::shellQuoted((fixtureFolder() / "make_dbf.py").string()) + " " +
                quorvane::testing::shellQuoted((folder / "bad.json").string()) + " " +
                quorvane::testing::shellQuoted(folder.string()),
            status);
        // A failure of the script has to stop the test here, since the later check for -1 could
        // otherwise pass because a table is missing.
        ASSERT_EQ(status, 0) << output;
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        EXPECT_EQ(stage(folder), -1);
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(LanthornImporterTest, TheChosenTablesMoveWithTheirCompanionsToStampedNames) {
    const fs::path elsewhere = m_dir.path() / "store_export";
    fs::create_directories(elsewhere);
    // The files hold their own names as text, so the checks below can tell which file ended up
    // under which new name. The small-letter lanord.fpt has to be found as a companion of
    // LANORD.DBF and gets its extension in capitals.
    for (const char* name : {"LANORD.DBF", "lanord.fpt", "LANORD.CDX", "LANITEMS.DBF",
                             "LANITEMS.CDX"}) {
        writeFile(elsewhere / name, name);
    }
    // A file of the chosen name in the import folder is not the table chosen.
    writeFile(importFolder() / "LANORD.DBF", "another");
    const platform::DateTime now(platform::Date(2024, 3, 5), 15, 4, 5);
    lanthorn::backupTables({elsewhere / "LANORD.DBF", elsewhere / "LANITEMS.DBF"},
                           importFolder(), now);
    for (const auto& [name, text] :
         {std::pair<const char*, const char*>{"WEB_ORDERS_03052024150405.DBF", "LANORD.DBF"},
          {"WEB_ORDERS_03052024150405.FPT", "lanord.fpt"},
          {"WEB_ORDERS_03052024150405.CDX", "LANORD.CDX"},
          {"WEB_ITEMS_03052024150405.DBF", "LANITEMS.DBF"},
          {"WEB_ITEMS_03052024150405.CDX", "LANITEMS.CDX"}}) {
        EXPECT_EQ(fileText(importFolder() / name), text) << name;
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(fileText(importFolder() / "LANORD.DBF"), "another");
    EXPECT_FALSE(fs::exists(importFolder() / "WEB_ITEMS_03052024150405.FPT"));

    // A name already taken leaves the table where it is.
    writeFile(elsewhere / "LANITEMS.DBF", "second");
    // The orders table has already left this folder, so the call also meets a path that no longer
    // exists. The items table finds WEB_ITEMS_03052024150405.DBF taken because the same time is
    // passed again.
    lanthorn::backupTables({elsewhere / "LANORD.DBF", elsewhere / "LANITEMS.DBF"},
                           importFolder(), now);
    EXPECT_EQ(fileText(elsewhere / "LANITEMS.DBF"), "second");
    EXPECT_EQ(fileText(importFolder() / "WEB_ITEMS_03052024150405.DBF"), "LANITEMS.DBF");
}

TEST_P(LanthornImporterTest, ARunByItsNameImportsTheOrdersAndBacksUpTheTables) {
    const fs::path exportFolder = m_dir.path() / "export";
    fs::create_directories(exportFolder);
    ASSERT_TRUE(makeDbfFixture("lanthorn", exportFolder));
    appendRow(data(), "catalogs",
              {{"catnum", Value(int64_t{1})},
               {"cattitle", Value(std::string("Main"))},
               {"catcode", Value(std::string("MAIN"))}});
    core::Session& s = sessionOnProcess(m_process);
    answerFiles(exportFolder);
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.cancel(); });
    import::ImporterRegistry importers;
    lanthorn::registerLanthornImporter(importers);
    // The lookup is given capitals although SetUp writes the program name in small letters, so it
    // has to ignore case.
    const import::ImporterRegistry::Program* program = importers.find("IMPORT_WEB_ORDERS_LANTHORN");
    ASSERT_NE(program, nullptr);
    (*program)(s);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Web order import process cancelled.");
    // Cancelled: the tables stay where they are, the staged rows stay for the next run.
    EXPECT_TRUE(fs::exists(exportFolder / "LANORD.DBF"));
    EXPECT_EQ(rows("import_orders", {"ordernum"}).size(), 4U);
    EXPECT_TRUE(fs::exists(exportFolder / "LANORD.LOG"));
}

TEST_P(LanthornImporterTest, AnImportedRunMovesTheChosenTablesIntoTheImportFolder) {
    const fs::path exportFolder = m_dir.path() / "export";
    fs::create_directories(exportFolder);
    ASSERT_TRUE(makeDbfFixture("lanthorn", exportFolder));
    writeFile(exportFolder / "LANORD.FPT", "memo");
    const std::string orders = fileText(exportFolder / "LANORD.DBF");
    appendRow(data(), "catalogs",
              {{"catnum", Value(int64_t{1})},
               {"cattitle", Value(std::string("Main"))},
               {"catcode", Value(std::string("MAIN"))}});
    // This becomes process 2, since SetUp has added one before it. Its source code is lan in small
    // letters, while the batch is expected under LAN.
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("Lanthorn run"))},
               {"program", Value(std::string(lanthorn::kProgram))},
               {"sourcecode", Value(std::string("lan"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("IMP"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    core::Session& s = sessionOnProcess(2);
    answerFiles(exportFolder);
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo(
        "There are 4 orders marked to be imported from a total of 4.\r\rContinue with process?",
        true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    EXPECT_EQ(lanthorn::import_web_orders_lanthorn(s), 0);
    finish();
    EXPECT_EQ(rows("import_orders_batches", {"batchnum", "source"}),
              std::vector<std::string>{"1|LAN"});
    // The stamp is worked out again from the session's clock after the run, so it names the right
    // files only while that clock still gives the second at which the run made its backup.
    const platform::DateTime now = s.clock().now();
    const std::string stamp = backupStamp(now);
    EXPECT_EQ(fileText(importFolder() / ("WEB_ORDERS_" + stamp + ".DBF")), orders);
    EXPECT_EQ(fileText(importFolder() / ("WEB_ORDERS_" + stamp + ".FPT")), "memo");
    EXPECT_TRUE(fs::exists(importFolder() / ("WEB_ITEMS_" + stamp + ".DBF")));
    EXPECT_FALSE(fs::exists(exportFolder / "LANORD.DBF"));
    EXPECT_FALSE(fs::exists(exportFolder / "LANITEMS.DBF"));
}

// The TEST_P cases above run once for each engine that this macro supplies; the two LanthornRules
// tests need no store and stay outside it.
QUORVANE_INSTANTIATE_ENGINES(LanthornImporterTest);

}  // namespace
}  // namespace quorvane::importers::testing
