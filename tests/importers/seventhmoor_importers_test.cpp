/*
 * Checks the Larkin and Peachtree CSV importers, which share one path: a file dialog answered in
 * advance names the input, the importer stages it in import_orders and import_items, and the rows
 * are compared with literal values or a golden text. The stage helper covers that path, while the
 * tests of whole runs also script the review grid and the questions before they call the importer.
 * For refused files a snapshot taken before the import must equal the one after it. Small rules
 * such as name splitting and backup moves are called directly.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_orders_7thmoor_importers.h"
#include "importers/import_web_orders_lanthorn.h"
#include "importers/importer_fixture.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

// Columns for the golden text seventhmoor_larkin_staged. A column missing here is not compared
// there, but the search for private values in the same test still covers it, as that reads the
// full snapshot.
const std::vector<std::string> kLarkinOrderFields{
    "ordernum",  "refno",     "oth_odrnum", "import",    "pending",   "holdreason",
    "source",    "paymop",    "mop",        "date",      "firstname", "lastname",
    "addr",      "city",      "zipcode",    "email",     "phone",     "phone2",
    "fax",       "first_alt", "last_alt",   "addr_alt",  "addr2_alt", "credit_crd",
    "card_num",  "exp_date",  "shipvia",    "subtotal",  "taxtotal",  "shiptotal",
    "total",     "company"};
const std::vector<std::string> kLarkinItemFields{"ordernum",  "sku",      "item",
                                                 "desc",      "qty",      "list_cost",
                                                 "it_unlist", "ext_cost", "resupdated"};
// The Peachtree list differs from Larkin's because the file fills other columns, such as
// termsdesc, holiday and weight; each list belongs to its own golden text.
const std::vector<std::string> kPeachtreeOrderFields{
    "ordernum", "refno",    "callreason", "import",    "pending",   "holdreason", "date",
    "company",  "comp_alt", "addr",       "addr_alt",  "addr2",     "city_alt",   "state",
    "zipcode",  "zip_alt",  "country",    "termsdesc", "shipvia",   "wiz_name",   "source",
    "holiday",  "weight",   "approval",   "user1",     "credit_crd", "subtotal",  "total",
    "mop",      "paymop"};
const std::vector<std::string> kPeachtreeItemFields{"ordernum", "sku",      "item",
                                                    "desc",     "qty",      "list_cost",
                                                    "ext_cost", "gftwrapchg"};

TEST(SeventhmoorRules, AShipToNameSplitsAtItsLastBlank) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
    };
    // A single word becomes the last name and leaves the first name empty. Outer blanks are
    // ignored, and the double blank inside "  Ann  Lee  " leaves none at the end of "Ann".
    for (const Case& c : std::vector<Case>{{"Mary Ann Smith", "Mary Ann", "Smith"},
                                           {"Cher", "", "Cher"},
                                           {"  Ann  Lee  ", "Ann", "Lee"},
                                           {"", "", ""}}) {
        SCOPED_TRACE(c.name);
        const seventhmoor::SplitName split = seventhmoor::splitAtLastBlank(c.name);
        EXPECT_EQ(split.first, c.first);
        EXPECT_EQ(split.last, c.last);
    }
}

TEST(SeventhmoorRules, TheLarkinConfirmationIsOneLine) {
    // The arguments are the marked records first and the total second; swapping them would still
    // compile. The two blanks before "Continue" are part of the expected text.
    EXPECT_EQ(seventhmoor::larkinConfirmText(2, 3),
              "There are 2 records marked to be imported from a total of 3.  Continue with "
              "process?");
}

// Sets up both importers side by side, each with its own process row, so one fixture serves the
// tests of either.
class SeventhmoorImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // ABC and ABCP are a pair for the Peachtree rule that switches to the item with a P at the
        // end. MUG has no such partner and therefore shows the case in which the item stays as it
        // is.
        for (const auto& [item, desc] : {std::pair<const char*, const char*>{"MUG", "Mug"},
                                         {"ABC", "Abc"},
                                         {"ABCP", "Abc promotion"},
                                         {"DEF", "Def"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))}});
        }
        // VASE gets a master record but no row in skus. Its text "Tall vase" is what the Larkin
        // import is expected to take when the line has no description.
        appendRow(data(), "skumast",
                  {{"sku", Value(std::string("VASE"))},
                   {"defaultdsc", Value(std::string("Tall vase"))}});
        // The first 20 characters of this name are "UPS GROUND SERVICE L". The shorter "UPS
        // GROUND" added next begins the same way, so a looser comparison could pick method 2 where
        // 4 is expected.
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(int64_t{4})},
                   {"smname", Value(std::string("UPS GROUND SERVICE LEVEL"))}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(int64_t{2})}, {"smname", Value(std::string("UPS GROUND"))}});
        m_larkin = addProcess("Larkin", std::string(seventhmoor::kLarkinProgram), "LRK",
                              importFolder().string());
        m_peachtree = addProcess("Peachtree", std::string(seventhmoor::kPeachtreeProgram), "PCH",
                                 importFolder().string());
    }

    // Runs one import up to the staged rows and returns its result, 0 for success and -1 for a
    // refusal, leaving the judgement to the caller. It opens and finishes its own session, so
    // tests can call it once per case.
    int stage(bool larkin, const std::string& name) {
        const std::string fixture = larkin ? "seventhmoor_larkin.csv" : "seventhmoor_peachtree.csv";
        // The fixture is copied only when the file is missing. Tests that write their own bad file
        // under the same name rely on this, as a copy would replace it.
        if (!fs::exists(importFolder() / name)) {
            fs::copy_file(fixtureFolder() / fixture, importFolder() / name);
        }
        core::Session& s = sessionOnProcess(larkin ? m_larkin : m_peachtree);
        import::ImporterRun run = runOn(s, {});
        // The dialog titles differ between the two importers, so the expected one has to match the
        // choice made below.
        ui().expectOpenFile((importFolder() / name).string(),
                            larkin ? "Import (CSV) file" : "Orders (CSV) file");
        const int result = larkin ? seventhmoor::GetImportData(run)
                                  : seventhmoor::peachtreeOrderData(run);
        import::CloseImportTables(s);
        finish();
        // After a success the run must list exactly this file as its input. A refused run is not
        // checked for it.
        if (result == 0) {
            EXPECT_EQ(run.inputs, std::vector<fs::path>{importFolder() / name});
        }
        return result;
    }

    int64_t m_larkin = 0;
    int64_t m_peachtree = 0;
};

// The golden text covers the chosen columns, and the snapshot search afterwards covers everything
// staged.
TEST_P(SeventhmoorImportersTest, TheLarkinFileIsStagedFromTheLastLineOfEachId) {
    stageEarlierRows();
    ASSERT_EQ(stage(true, "larkin.csv"), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("seventhmoor_larkin_staged",
                 stagedFields("import_orders", kLarkinOrderFields) + "--\n" +
                     stagedFields("import_items", kLarkinItemFields));
    // The birth dates, social security numbers and bank columns are staged nowhere.
    const std::string staged = stagingSnapshot();
    // The last value is the card number, which must not appear in the staging tables in readable
    // form either.
    for (const char* secret : {"123-45-6789", "987-65-4321", "01/02/1970", "99887766",
                               "021000021", "First Bank", "CHECKING", "4111111111111111"}) {
        EXPECT_EQ(staged.find(secret), std::string::npos) << secret;
    }
    // The Larkin import adds no advert, unlike the Peachtree import, which creates its PEACHTREE
    // key when that is missing.
    EXPECT_EQ(rows("adverts", {"advert"}), std::vector<std::string>{});
}

TEST_P(SeventhmoorImportersTest, TheLarkinEdgeCasesStageAsTheRulesSay) {
    ASSERT_EQ(stage(true, "larkin.csv"), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Eleven digits are not read as a country code: 15185550101 is cut after ten digits into (151)
    // 855-5010, and the last 1 becomes the extension. The subtotal is worked back from the total,
    // 100 - 7.5 - 2.5 = 90 and 27 - 5 - 2 = 20. The vase line costs 3.33 for each of 3, which
    // gives 9.99.
    const std::vector<Case> cases{
        {"IdsInTextOrderAndTheLastLinesShipTo",
         "import_orders",
         {"ordernum", "first_alt", "last_alt", "addr2_alt"},
         {"999||Cher|", "1001|Mary Ann|Smith|Back door"}},
        {"ElevenDigitsGiveTheExtensionAndAnEmptyPhoneStaysEmpty",
         "import_orders",
         {"ordernum", "phone", "phone2", "fax"},
         {"999|||", "1001|(518) 555-0100|(151) 855-5010 x1|"}},
        {"TheSubtotalIsTheTotalLessShippingAndTax",
         "import_orders",
         {"ordernum", "subtotal", "total", "shiptotal", "taxtotal"},
         {"999|20|27|5|2", "1001|90|100|7.5|2.5"}},
        {"TheShipMethodByTheFirstTwentyCharacters",
         "import_orders",
         {"ordernum", "shipvia"},
         {"999|0", "1001|4"}},
        {"TheLineTotalIsPriceTimesQuantityAndTheStockTextFillsAGap",
         "import_items",
         {"ordernum", "sku", "desc", "ext_cost"},
         {"1001|MUG|Blue mug|20", "1001|VASE|Tall vase|9.99", "999|LAMP|Lamp|20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

// Only the leading digits of an id make the order number, so different ids can meet in one number.
// Such a file is refused, and the message names the later line first and then the one that had the
// number already.
TEST_P(SeventhmoorImportersTest, LarkinIdsThatGiveOneOrderNumberAreRefusedNamingBothLines) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::string message;
    };
    const std::string good = fileText(fixtureFolder() / "seventhmoor_larkin.csv");
    const std::string heading = good.substr(0, good.find('\n') + 1);
    // The first data line serves as the pattern for every line that the cases build.
    std::string line = good.substr(heading.size());
    line = line.substr(0, line.find('\n') + 1);
    const std::vector<Case> cases{
        {"TwoIdsBeginningWithLetters", {"WEB-A", "1001-W", "WEB-B"},
         "Line 4 of larkin.csv: ordernum: order 0 is already on line 2; no order is staged "
         "twice."},
        {"TwoIdsOfOneNumber", {"1001-W", "1001-X"},
         "Line 3 of larkin.csv: ordernum: order 1001 is already on line 2"},
        {"ANumberTooLong", {"123456789012-W"},
         "Line 2 of larkin.csv: orderid: \"123456789012-W\" begins with a number too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = heading;
        for (const std::string& id : c.ids) {
            // Everything from the first comma on is kept, so the lines differ only in their id
            // column.
            text += id + line.substr(line.find(','));
        }
        writeFile(importFolder() / "larkin.csv", text);
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        EXPECT_EQ(stage(true, "larkin.csv"), -1);
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        // The lines before the clash are good, yet nothing of them may be left in the staging
        // tables.
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

// Larkin takes the order data from the last line of an id, but Peachtree takes it from the first
// line of a number. The golden text would show a mix-up of the two.
TEST_P(SeventhmoorImportersTest, ThePeachtreeFileIsStagedFromTheFirstLineOfEachNumber) {
    stageEarlierRows();
    ASSERT_EQ(stage(false, "peachtree.csv"), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("seventhmoor_peachtree_staged",
                 stagedFields("import_orders", kPeachtreeOrderFields) + "--\n" +
                     stagedFields("import_items", kPeachtreeItemFields));
}

TEST_P(SeventhmoorImportersTest, ThePeachtreeEdgeCasesStageAsTheRulesSay) {
    // Added before the import, so that a search by the beginning of a key could wrongly take
    // "Peach" for PEACHTREE and skip the new row.
    addAdvert("Peach", "Another key");
    ASSERT_EQ(stage(false, "peachtree.csv"), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Line totals follow the signed quantity: -1 at 2.5 gives -2.5, 2 at 4 gives 8, and 8 at 1.25
    // gives 10. An unknown item gets the text "SKU not found" but does not put its order on hold
    // by itself in these rows; the two held orders are the closed one and the drop shipment, and
    // both are also unmarked for import.
    const std::vector<Case> cases{
        {"12Times1000IsMinusOneAndMinusItsPrice",
         "import_items",
         {"ordernum", "sku", "qty", "list_cost", "ext_cost"},
         {"5001|MUG|-1|2.5|-2.5", "5001|ABCP|2|4|8", "5002|MUG|1|8|8", "5003|NOSUCH|1|1|1",
          "5000|DEF|8|1.25|10"}},
        {"Demo2TakesTheP-ItemAndItsTextAndDEMOWithoutOneStays",
         "import_items",
         {"sku", "item", "desc"},
         {"MUG|MUG|Mug", "ABCP|ABCP|Abc promotion", "MUG|MUG|Mug", "NOSUCH|NOSUCH|SKU not found",
          "DEF|DEF|Def"}},
        {"ClosedBeforeDropShip",
         "import_orders",
         {"ordernum", "import", "pending", "holdreason"},
         {"5000|.T.|.F.|", "5001|.T.|.F.|", "5002|.F.|.T.|Order is CLOSED",
          "5003|.F.|.T.|Order marked as DROP SHIP"}},
        {"TheFirstLinesShipTo",
         "import_orders",
         {"ordernum", "company", "city", "zipcode"},
         {"5000|Di Shop|Delhi|13753", "5001|Acme Shop|Albany|12203-AB", "5002|Bea Shop|Utica|13501",
          "5003|Cy Shop|Rome|13440"}},
        // A shorter key that PEACHTREE begins with is not it.
        {"PeachtreeIsAddedOnceAndOnlyAWholeKeyCounts",
         "adverts",
         {"advert", "addesc"},
         {"Peach|Another key", "PEACHTREE|Orders from Peachtree Import program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(SeventhmoorImportersTest, ABadCsvLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        bool larkin;
        std::string from;
        std::string to;
        std::string message;
    };
    // The quantity of eleven digits is a valid number but too wide for its column, which is a
    // different refusal from 3.3x, where the text is no number at all. The long line has one value
    // more than the 60 allowed.
    const std::vector<Case> cases{
        {"AnUnreadableDate", false, "03/02/2024,,TRUE", "03/32/2024,,TRUE",
         "Line 4 of bad.csv: order_date: \"03/32/2024\" is not a date"},
        {"AQuantityTooWide", false, ",12,mug,", ",12345678901,mug,",
         "Line 2 of bad.csv: qty: \"12345678901\" does not fit"},
        {"AShortLine", false, "C4,5000,03/03/2024", "C4,5000",
         "Line 7 of bad.csv: "},
        {"ALongLine", true, "021000021,1001\r", "021000021,1001,extra\r",
         "Line 2 of bad.csv: 61 values where at most 60 are allowed"},
        {"APriceThatIsNoNumber", true, "VASE,3.33", "VASE,3.3x",
         "Line 3 of bad.csv: list_cost: \"3.3x\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = fileText(fixtureFolder() / (c.larkin ? "seventhmoor_larkin.csv"
                                                                : "seventhmoor_peachtree.csv"));
        const size_t at = text.find(c.from);
        // If the fixture changes and the text is no longer found, the test stops here instead of
        // running the case on an unchanged file.
        ASSERT_NE(at, std::string::npos);
        // Only the first match is replaced, so the search text must be long enough to hit the
        // intended line first.
        text.replace(at, c.from.size(), c.to);
        // The file exists before stage is called, which therefore leaves it alone and imports the
        // changed text.
        writeFile(importFolder() / "bad.csv", text);
        emptyTable("import_orders");
        emptyTable("import_items");
        // The staging tables start each case with the same earlier rows, so an import that clears
        // them before reading the file would also fail the snapshot check.
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        EXPECT_EQ(stage(c.larkin, "bad.csv"), -1);
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

// The key differs from PEACHTREE only in its capitals. The import must neither add a second row
// nor replace the description already there.
TEST_P(SeventhmoorImportersTest, AKeyInOtherLettersIsTheSameKey) {
    addAdvert("Peachtree", "Own text");
    ASSERT_EQ(stage(false, "peachtree.csv"), 0);
    EXPECT_EQ(rows("adverts", {"advert", "addesc"}),
              std::vector<std::string>{"Peachtree|Own text"});
}

TEST_P(SeventhmoorImportersTest, TheBackupsGoWhereEachImporterKeepsThem) {
    // A fixed time makes the expected names exact: the day gives 0305 and the full stamp
    // 0305150405, which is month, day, hour, minute and second.
    const platform::DateTime now(platform::Date(2024, 3, 5), 15, 4, 5);
    writeFile(importFolder() / "larkin.csv", "larkin");
    // The backup folder is not created by the test, so the function has to make it.
    seventhmoor::backupLarkinFile(importFolder() / "larkin.csv", importFolder(), now.date());
    EXPECT_EQ(fileText(importFolder() / "backup_import_files" / "larkin_0305_BACKUP.csv"), "larkin");
    writeFile(importFolder() / "larkin.csv", "again");
    seventhmoor::backupLarkinFile(importFolder() / "larkin.csv", importFolder(), now.date());
    // The second backup of the day would get the same name, because it holds only the date. The
    // file then stays where it is.
    EXPECT_EQ(fileText(importFolder() / "larkin.csv"), "again");

    const fs::path elsewhere = m_dir.path() / "velloran";
    fs::create_directories(elsewhere);
    writeFile(elsewhere / "orders.csv", "peachtree");
    // The backup goes to a folder named backup beside the file itself, here outside the import
    // folder, and that folder is made when needed.
    seventhmoor::moveToCsvBackup(elsewhere / "orders.csv",
                                 "ORDERS_Backup_" + backupStamp(now, false) + ".CSV");
    EXPECT_EQ(fileText(elsewhere / "backup" / "ORDERS_Backup_0305150405.CSV"), "peachtree");
    EXPECT_FALSE(fs::exists(elsewhere / "orders.csv"));
}

TEST_P(SeventhmoorImportersTest, AnImportedPeachtreeRunMovesTheFileToItsStampedBackup) {
    // The set-up of this fixture adds no catalog, so the catalog 1 named in the process row is
    // added here.
    appendRow(data(), "catalogs",
              {{"catnum", Value(int64_t{1})},
               {"cattitle", Value(std::string("Main"))},
               {"catcode", Value(std::string("MAIN"))}});
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("Peachtree run"))},
               {"program", Value(std::string(seventhmoor::kPeachtreeProgram))},
               {"sourcecode", Value(std::string("pch"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("IMP"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    fs::copy_file(fixtureFolder() / "seventhmoor_peachtree.csv", importFolder() / "orders.csv");
    const std::string text = fileText(importFolder() / "orders.csv");
    // The set-up adds two processes, so the row appended above is the third.
    core::Session& s = sessionOnProcess(3);
    ui().expectOpenFile((importFolder() / "orders.csv").string(), "Orders (CSV) file");
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // A part of the question is enough for the match, here its end.
    ui().expectYesNo("Continue with process?", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    EXPECT_EQ(seventhmoor::import_orders_7thmoor_peachtree_velloran(s), 0);
    finish();
    // The stamp counts seconds and is computed after the run, so it equals the one in the file
    // name only because the session's clock gives the same time at both moments.
    const std::string stamp = backupStamp(s.clock().now(), false);
    EXPECT_EQ(fileText(importFolder() / "backup" / ("ORDERS_Backup_" + stamp + ".CSV")), text);
    EXPECT_FALSE(fs::exists(importFolder() / "orders.csv"));
    // The process row has the source code in small letters, and the batch must hold it in
    // capitals.
    EXPECT_EQ(rows("import_orders_batches", {"source"}), std::vector<std::string>{"PCH"});
}

TEST_P(SeventhmoorImportersTest, ACancelledLarkinReviewSaysSoAndLeavesTheFile) {
    fs::copy_file(fixtureFolder() / "seventhmoor_larkin.csv", importFolder() / "larkin.csv");
    core::Session& s = sessionOnProcess(m_larkin);
    ui().expectOpenFile((importFolder() / "larkin.csv").string(), "Import (CSV) file");
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.cancel(); });
    // The value 1 means that the review was cancelled, while 0 is returned after an import.
    EXPECT_EQ(seventhmoor::import_orders_7thmoor_larkin(s), 1);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Order import process cancelled.");
    EXPECT_TRUE(fs::exists(importFolder() / "larkin.csv"));
    // The log is written beside the input under the same base name, even when nothing is imported.
    EXPECT_TRUE(fs::exists(importFolder() / "larkin.LOG"));
}

TEST_P(SeventhmoorImportersTest, BothProgramsAreRegisteredAndACancelledDialogAborts) {
    import::ImporterRegistry importers;
    seventhmoor::registerSeventhmoorImporters(importers);
    // Both names are compared as a whole list, so an additional registration would fail here as
    // well.
    EXPECT_EQ(importers.names(),
              (std::vector<std::string>{"import_orders_7thmoor_larkin",
                                        "import_orders_7thmoor_peachtree_velloran"}));
    stageEarlierRows();
    const std::string before = stagingSnapshot();
    core::Session& s = sessionOnProcess(m_peachtree);
    // An empty optional stands for a dialog closed without a choice. The run must then end with
    // its message and leave the staged rows as they were.
    ui().expectOpenFile(std::nullopt, "Orders (CSV) file");
    (*importers.find("import_orders_7thmoor_peachtree_velloran"))(s);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Import aborted.");
    EXPECT_EQ(stagingSnapshot(), before);
}

// Covers only the TEST_P cases of this fixture; the SeventhmoorRules tests need no engine and run
// once.
QUORVANE_INSTANTIATE_ENGINES(SeventhmoorImportersTest);

}  // namespace
}  // namespace quorvane::importers::testing
