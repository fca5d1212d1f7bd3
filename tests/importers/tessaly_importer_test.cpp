// Client 42's overflow importer: its .ORD and .ITM files staged by their layouts and rules
// (catalog requests, ship-method words, the MMYY expiry, the "X" ZIP codes, the rush charge,
// the source keys), bad lines refused whole, and a run through the engine with its day
// backups.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_tessaly_orders.h"
#include "importers/importer_fixture.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

// The golden text shows these columns for each staged order, in this sequence. Adding, dropping or
// moving a name changes that text, so the stored golden has to change along with it.
const std::vector<std::string> kOrderFields{
    "ordernum",  "callreason", "refno",      "import",    "pending",   "holdreason",
    "date",      "time",       "company",    "firstname", "phone",     "fax",
    "phone_alt", "zipcode",    "zip_alt",    "country",   "cntry_alt", "credit_crd",
    "card_num",  "exp_date",   "shipviadsc", "shipvia",   "subtotal",  "shiptotal",
    "taxtotal",  "total",      "gift_msg",   "comments",  "source"};
// Dumped below the orders in the same golden text, so a change here also needs a new golden.
const std::vector<std::string> kItemFields{"ordernum", "sku",       "item",    "desc",
                                           "qty",      "list_cost", "ext_cost"};

// --- pure rules ------------------------------------------------------------------------------

TEST(TessalyRules, ACallReasonContainingCatalogRequestIsOneEverythingElseAnOrder) {
    struct Case {
        const char* column;
        const char* reason;
    };
    // The words may stand anywhere in the text and in either case, but with a single blank between
    // them: two blanks make the line an ordinary order. A match gives the fixed upper-case text
    // rather than the column's own, so "Catalog Request - Spring" loses its ending.
    for (const Case& c : std::vector<Case>{{"Catalog Request - Spring", "CATALOG REQUEST"},
                                           {"CATALOG REQUEST", "CATALOG REQUEST"},
                                           {"Free catalog request", "CATALOG REQUEST"},
                                           {"ORDER", ""},
                                           {"Catalog  Request", ""},
                                           {"", ""}}) {
        EXPECT_EQ(tessaly::callReason(c.column), c.reason) << c.column;
    }
}

TEST(TessalyRules, TheShipMethodWordsGiveUpsGroundOrSecondDay) {
    struct Case {
        const char* words;
        int64_t shipvia;
    };
    // Method 6 needs "UPS 2DAY" in upper case, with or without more words after it; unlike the
    // call reason, case counts here. The other texts fall to 1, so an unknown carrier or an empty
    // column is not an error.
    for (const Case& c : std::vector<Case>{{"UPS GROUND RESIDENTIAL", 1},
                                           {"UPS GROUND", 1},
                                           {"UPS 2DAY AIR", 6},
                                           {"UPS 2DAY", 6},
                                           {"FEDEX", 1},
                                           {"ups 2day", 1},
                                           {"", 1}}) {
        EXPECT_EQ(tessaly::shipMethod(c.words), c.shipvia) << c.words;
    }
}

TEST(TessalyRules, TheMmyyExpiryGetsItsSlash) {
    struct Case {
        const char* mmyy;
        const char* expiry;
    };
    // The text is trimmed first, and blank text stays empty instead of becoming a lone slash. "7"
    // giving "7/7" fits joining the first two characters to the last two: with one character, both
    // ends are the same one.
    for (const Case& c : std::vector<Case>{
             {"0708", "07/08"}, {" 1209 ", "12/09"}, {"", ""}, {"   ", ""}, {"7", "7/7"}}) {
        EXPECT_EQ(tessaly::expiry(c.mmyy), c.expiry) << '"' << c.mmyy << '"';
    }
}

// --- the data step and the run -----------------------------------------------------------------

class TessalyImporterTest : public ImporterTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the lines below add their rows through it.
        ImporterTest::SetUp();
        addMugCatalog({});
        // This key is on file before the import, so the staging test can see that an order
        // carrying it neither adds a second row nor changes the description.
        addAdvert("CAT05", "Catalog requests");
        m_process =
            addProcess("Tessaly", std::string(tessaly::kProgram), "TES", importFolder().string());
    }

    void copyFixture() {
        // The new names matter: error messages quote them, and the run's log takes its name from
        // the orders file. Overwriting is allowed because the bad-line test copies the pair again
        // for each of its cases.
        fs::copy_file(fixtureFolder() / "tessaly_orders.ord", importFolder() / "OVF0412.ORD",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fixtureFolder() / "tessaly_items.itm", importFolder() / "OVF0412.ITM",
                      fs::copy_options::overwrite_existing);
    }

    void answerFiles() {
        // The answers must be queued before the data step runs, in the sequence it asks: the
        // orders file, then the items file.
        ui().expectOpenFile((importFolder() / "OVF0412.ORD").string(),
                            "Overflow Orders (ORD) file");
        ui().expectOpenFile((importFolder() / "OVF0412.ITM").string(), "Overflow Items (ITM) file");
    }

    // The process row made in SetUp. The data-step tests open their session on it; the whole-run
    // test adds a row of its own with more settings.
    int64_t m_process = 0;
};

TEST_P(TessalyImporterTest, TheOverflowFilesAreStagedByTheirLayoutsAndRules) {
    copyFixture();
    // Rows already sit in the staging tables when the step starts, so the golden also covers what
    // becomes of them.
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_process);
    import::ImporterRun run = runOn(s, " Importing Tessaly overflow orders data ... ");
    answerFiles();
    // Zero means staged and -1 means refused. A refusal stops the test here, since the comparisons
    // below would then say nothing useful.
    ASSERT_EQ(tessaly::GetOverflowData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The note handed to runOn comes up again after each file prompt, hence twice. The list is
    // compared whole, so an extra or missing wait message fails too.
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Overflow Orders Import \"ORDERS\" .ORD file.",
                                        " Importing Tessaly overflow orders data ... ",
                                        "Select the Overflow Items \"ITEMS\" .ITM file.",
                                        " Importing Tessaly overflow orders data ... "}));
    expectGolden("tessaly_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                       stagedFields("import_items", kItemFields));
    // A key already on file is not added again; a new one once, however many orders carry it.
    EXPECT_EQ(rows("adverts", {"advert", "addesc"}),
              (std::vector<std::string>{"CAT05|Catalog requests",
                                        "SPRING05|Overflow Orders from SPRING05"}));
}

TEST_P(TessalyImporterTest, TheEdgeCasesStageAsTheirRulesSay) {
    copyFixture();
    core::Session& s = sessionOnProcess(m_process);
    import::ImporterRun run = runOn(s, {});
    answerFiles();
    ASSERT_EQ(tessaly::GetOverflowData(run), 0);
    import::CloseImportTables(s);
    finish();
    // Each case picks some columns and gives the expected rows, with values joined by "|" and
    // logicals written as .T. or .F.
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Orders 7002 and 7004 show the two sides of the no-lines rule: the catalog request stays off
    // hold, while the order without lines is pended with a reason. Order 7004's "FEDEX" is kept as
    // the description although its method falls to 1. The card number is read back masked to its
    // last four digits, and digits beyond a ten-digit phone become an extension, as in "x22".
    const std::vector<Case> cases{
        {"CatalogRequestSpringIsACatalogRequestThatNeedsNoLines",
         {"ordernum", "callreason", "pending", "holdreason"},
         {"7001||.F.|", "7002|CATALOG REQUEST|.F.|", "7003||.F.|",
          "7004||.T.|No items found in import file for this order"}},
        {"TheShipMethodWords",
         {"ordernum", "shipviadsc", "shipvia"},
         {"7001|UPS GROUND RESIDENTIAL|1", "7002||1", "7003|UPS 2DAY AIR|6", "7004|FEDEX|1"}},
        {"TheRushChargeIsAddedToTheShipping",
         {"ordernum", "shiptotal"},
         {"7001|15", "7002|0", "7003|7", "7004|1"}},
        {"AShipToZipBeginningWithXIsCleared",
         {"ordernum", "zip_alt"},
         {"7001|", "7002|", "7003|", "7004|89502"}},
        {"TheExpiryAndTheCardDigits",
         {"ordernum", "exp_date", "card_num"},
         {"7001|07/08|************1111", "7002||", "7003||", "7004||"}},
        {"ThePhonesAreFormatted",
         {"ordernum", "phone", "fax", "phone_alt"},
         {"7001|(617) 555-1212|(617) 555-9999|", "7002|||",
          "7003|(814) 555-1234 x22||(814) 555-9876", "7004|||"}},
        {"TheCountriesAreUsaAndTheReferenceTheOrderNumber",
         {"ordernum", "country", "cntry_alt", "refno", "import"},
         {"7001|USA|USA|7001|.T.", "7002|USA|USA|7002|.T.", "7003|USA|USA|7003|.T.",
          "7004|USA|USA|7004|.T."}},
    };
    // The cases read one staged result, so none depends on another, and the trace names the one
    // that fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows("import_orders", c.fields), c.rows);
    }
}

TEST_P(TessalyImporterTest, ABadLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string message;
    };
    const std::string orders = fileText(fixtureFolder() / "tessaly_orders.ord");
    // The +1 keeps the line end, so this text is a complete one-line file by itself.
    const std::string firstOrder = orders.substr(0, orders.find('\n') + 1);
    std::string badDate = firstOrder;
    // The fixture's first order must hold this date. If it did not, find would give npos and
    // replace would throw before any case ran.
    badDate.replace(badDate.find("04/12/2005"), 10, "2005-04-12");
    std::string wideTotal = firstOrder;
    // The commas on both sides tie the match to a whole column, so 41.25 inside a longer number is
    // not hit.
    wideTotal.replace(wideTotal.find(",41.25,"), 7, ",12345678.00,");
    const std::vector<Case> cases{
        {"AShortItemsLine", "OVF0412.ITM", "7001,\"MUG\",\"\",2,10.00,20.00\r\n",
         "Line 1 of OVF0412.ITM: ext_cost: the line ends before this column (6 values where at "
         "least 12 are needed)"},
        {"ALongOrdersLine", "OVF0412.ORD",
         firstOrder.substr(0, firstOrder.size() - 2) + ",\"\"\r\n",
         "Line 1 of OVF0412.ORD: 53 values where at most 52 are allowed"},
        {"AnUnreadableDate", "OVF0412.ORD", orders + badDate,
         "Line 5 of OVF0412.ORD: date: \"2005-04-12\" is not a date"},
        {"ATotalTooWideForItsColumn", "OVF0412.ORD", wideTotal,
         "Line 1 of OVF0412.ORD: total: \"12345678.00\" does not fit in 9 places"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyFixture();
        // Just one file of the pair is replaced; the other stays good, so the refusal can come
        // from the changed text alone.
        writeFile(importFolder() / c.file, c.text);
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        // Taken after the earlier rows are put in, so the comparison at the end shows that a
        // refused file leaves them as they were.
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s, {});
        answerFiles();
        EXPECT_EQ(tessaly::GetOverflowData(run), -1);
        import::CloseImportTables(s);
        finish();
        // Only the start of the message is compared, as more text may follow; a failure prints it
        // in full.
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

// GoogleTest runs TEST_P tests only for suites that are instantiated, so the derived suite below
// needs a line of its own.
QUORVANE_INSTANTIATE_ENGINES(TessalyImporterTest);

// A suite of its own that reuses the file helpers without running the data-step tests a second
// time.
class TessalyRunTest : public TessalyImporterTest {};

TEST_P(TessalyRunTest, ARunMakesTheOrdersAndTheCatalogRequestsProspectAndKeepsDayBackups) {
    copyFixture();
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("Tessaly run"))},
               {"program", Value(std::string(tessaly::kProgram))},
               {"sourcecode", Value(std::string("TES"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("IMP"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    // The new row's number is taken from the fixture's running count, so exactly one process row
    // may be added before this.
    core::Session& s = sessionOnProcess(++m_processes);
    answerFiles();
    // These replies follow the course of the run: the offer to show the held order, the review
    // grid, the count, then the report.
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo("There are 4 orders marked to be imported from a total of 4.", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    import::ImporterRegistry importers;
    tessaly::registerTessalyImporter(importers);
    const import::ImporterRegistry::Program* program = importers.find("import_tessaly_orders");
    ASSERT_NE(program, nullptr);
    (*program)(s);
    finish();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // The catalog request is a prospect without an order.
    EXPECT_EQ(rows("orders", {"oth_odrnum", "shipvia"}).size(), 3U);
    // Brown appears once, as type P, and is the catalog request. Smith and Park each have a second
    // row of type S beside their O row, while Ray has one row.
    EXPECT_EQ(
        rows("cust", {"lastname", "custtype"}),
        (std::vector<std::string>{"Smith|O", "Smith|S", "Brown|P", "Park|O", "Park|S", "Ray|O"}));
    // The input is moved, not copied: the backup has to exist and the .ORD file has to be gone.
    // The log stays under the input's own name.
    EXPECT_TRUE(fs::exists(importFolder() / "OVERFLOW_ORDERS_0305.TXT"));
    EXPECT_TRUE(fs::exists(importFolder() / "OVERFLOW_ITEMS_0305.TXT"));
    EXPECT_FALSE(fs::exists(importFolder() / "OVF0412.ORD"));
    EXPECT_TRUE(fs::exists(importFolder() / "OVF0412.LOG"));
}

QUORVANE_INSTANTIATE_ENGINES(TessalyRunTest);

}  // namespace
}  // namespace quorvane::importers::testing
