// The 800 Service importer: its ORDERS and ITEMS files staged by their layouts and rules,
// the tax state, the card payment of every order, its backup names beside each file, bad
// lines refused whole, and a run by its program name through the engine.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_overflow_orders.h"
#include "importers/importer_fixture.h"
#include "platform/store/decimal.h"
#include "platform/store/work_table.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;

// The golden text overflow_staged is built from these columns, so a change to this list changes
// the expected text as well, and a column left out of it is not compared there.
const std::vector<std::string> kOrderFields{
    "ordernum",  "import",    "pending",  "holdreason", "firstname", "state",    "state_alt",
    "tax",       "taxtotal",  "taxstate", "mop",        "cardtype",  "card_num", "exp_date",
    "source",    "refno",     "date",     "time",       "shipvia",   "subtotal", "shipping",
    "shiptotal", "odr_total", "total",    "credit_crd", "cntry_alt", "phone"};
// An items line of the service holds at most six values, while eleven columns are compared here.
// The others, such as item and qty, are not read from the line itself, so this list also covers
// what the staging rules do with them.
const std::vector<std::string> kItemFields{"ordernum", "sku",      "item",      "desc",
                                           "quanto",   "qty",      "it_unlist", "list_cost",
                                           "it_total", "ext_cost", "taxable"};

// Tests on this fixture are TEST_P cases, run for the engines that QUORVANE_INSTANTIATE_ENGINES
// names. The class holds only set-up and helpers, so that the tests of whole runs can derive from
// it and start from the same catalog and process.
class OverflowImporterTest : public ImporterTest {
protected:
    // The base set-up comes first because the calls after it already add rows and ask for the
    // import folder.
    void SetUp() override {
        ImporterTest::SetUp();
        addMugCatalog({});
        // The number of the process row is kept because a session is opened on it; through it the
        // importer gets its source code 800 and its folder.
        m_process = addProcess("800 Service", std::string(overflow::kProgram), "800",
                               importFolder().string());
    }

    /// The fixture under the names the service gives its files.
    void copyFixture() {
        // Tests that loop over cases call this again for each case. Without overwrite_existing the
        // second copy would throw, and with it a file spoiled or moved by the case before is
        // restored.
        fs::copy_file(fixtureFolder() / "overflow_orders.txt", importFolder() / "ORD0412.TXT",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fixtureFolder() / "overflow_items.txt", importFolder() / "ITM0412.TXT",
                      fs::copy_options::overwrite_existing);
    }

    // Sets the answers to the two file dialogs, orders first and items second. It has to be called
    // before the import starts, since the import asks while it runs.
    void answerFiles() {
        ui().expectOpenFile((importFolder() / "ORD0412.TXT").string(), "Page Orders file");
        ui().expectOpenFile((importFolder() / "ITM0412.TXT").string(), "Items file");
    }

    int64_t m_process = 0;
};

// Compares a whole clean import: return value, messages, wait texts, staged rows and the advert.
// Rows staged earlier are already present when the import begins.
TEST_P(OverflowImporterTest, TheServiceFilesAreStagedByTheirLayoutsAndRules) {
    copyFixture();
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_process);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    answerFiles();
    // A failed import ends the test here, because the comparisons after it would only repeat the
    // same failure in a less readable form.
    ASSERT_EQ(overflow::GetWebData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The vector is compared as a whole, so the order counts: the text given to runOn must show
    // again after each of the two file prompts.
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the  Orders Import \"ORDERS\" text file.",
                                        " Importing web page orders data ... ",
                                        "Select the Items \"ITEMS\" text file.",
                                        " Importing web page orders data ... "}));
    // Both tables go into one golden text, and the line of two dashes marks where the orders end
    // and the items begin.
    expectGolden("overflow_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                        stagedFields("import_items", kItemFields));
    // The fixture has three orders, yet the table must hold exactly one row: the advert is added
    // once for the import and not once for each order.
    EXPECT_EQ(rows("adverts", {"advert", "addesc", "active"}),
              std::vector<std::string>{"800Serv|Imported Orders from 800 Service|.T."});
    // The card number is kept only in the vault.
    EXPECT_EQ(stagedTable("import_orders").find("4111111111111111"), std::string::npos);
}

// Calls the order rules directly on a record, with no file read. With tax 1.50 and states MA and
// NH the result is NH; with an empty ship-to state it falls back to MA. Zero and -1.00 both count
// as no tax and leave taxstate empty.
TEST_P(OverflowImporterTest, TheTaxStateIsTheShipToOrBillToStateOnlyWithTax) {
    struct Case {
        const char* name;
        const char* tax;
        const char* state;
        const char* stateAlt;
        const char* taxstate;
    };
    core::Session& s = begin();
    for (const Case& c : std::vector<Case>{{"NoTax", "0", "MA", "NH", ""},
                                           {"TaxAndNoShipToState", "1.50", "MA", "", "MA"},
                                           {"TaxAndAShipToState", "1.50", "MA", "NH", "NH"},
                                           {"ANegativeTax", "-1.00", "MA", "NH", ""}}) {
        SCOPED_TRACE(c.name);
        // The record takes its columns from the registered import_orders table, so the rule works
        // on the same column types as in an import.
        platform::Record order(*m_registry.find("import_orders"));
        order.set("ordernum", Value(int64_t{1}));
        order.set("tax", Value(Decimal::parseOrThrow(c.tax)));
        order.set("state", Value(std::string(c.state)));
        order.set("state_alt", Value(std::string(c.stateAlt)));
        // The payment starts as C with card type V so that the rule has something to replace:
        // afterwards mop must be R and cardtype empty, whatever the tax was.
        order.set("mop", Value(std::string("C")));
        order.set("cardtype", Value(std::string("V")));
        // The third argument contains this order's own number, 1, and pending is expected to stay
        // false.
        overflow::applyOrderRules(s, order, {1}, s.clock().now());
        // Trailing blanks are cut before the comparison, so a value padded to its column width
        // still equals the plain state code.
        EXPECT_EQ(platform::rtrim(platform::textOf(order.get("taxstate"))), c.taxstate);
        EXPECT_EQ(platform::textOf(order.get("mop")), "R");
        EXPECT_EQ(platform::textOf(order.get("cardtype")), "");
        EXPECT_FALSE(platform::logicalOf(order.get("pending")));
    }
    finish();
}

// A backup must not overwrite an existing file. Where the name is taken, the input stays in place
// and the older backup keeps its content.
TEST_P(OverflowImporterTest, TheBackupsTakeTheFilesNamesAndATakenNameKeepsTheFile) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;  // backup names that exist before
        std::vector<std::string> left;   // inputs still under their own names
    };
    // In OrdersTaken only the orders file stays behind: the items file is still moved, which shows
    // that the two backups are decided separately.
    const std::vector<Case> cases{
        {"BothFree", {}, {}},
        {"OrdersTaken", {"BACKUP_ORDERS_ORD0412.TXT"}, {"ORD0412.TXT"}},
        {"BothTaken",
         {"BACKUP_ORDERS_ORD0412.TXT", "BACKUP_ITEMS_ITM0412.TXT"},
         {"ORD0412.TXT", "ITM0412.TXT"}},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder. The first case leaves BACKUP_ITEMS_ITM0412.TXT behind,
        // and in OrdersTaken that would block the items backup, which is expected to succeed.
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove(entry.path());
        }
        copyFixture();
        for (const std::string& name : c.taken) {
            writeFile(importFolder() / name, "taken");
        }
        import::ImporterRun run(s);
        // No import has run here, so the list of inputs is filled by hand, orders file first as in
        // the dialogs.
        run.inputs = {importFolder() / "ORD0412.TXT", importFolder() / "ITM0412.TXT"};
        overflow::backupServiceFiles(run);
        for (const char* input : {"ORD0412.TXT", "ITM0412.TXT"}) {
            const bool left = std::find(c.left.begin(), c.left.end(), input) != c.left.end();
            EXPECT_EQ(fs::exists(importFolder() / input), left) << input;
            const std::string backup = std::string(input).starts_with("ORD")
                                           ? "BACKUP_ORDERS_" + std::string(input)
                                           : "BACKUP_ITEMS_" + std::string(input);
            // The marker text tells the two outcomes apart: a blocked backup still reads "taken",
            // while a successful one holds the text of the fixture file.
            EXPECT_EQ(fileText(importFolder() / backup) == "taken", left) << backup;
        }
    }
    finish();
}

// One bad line must refuse the whole import. Each case spoils one of the two files and leaves the
// other as the fixture has it.
TEST_P(OverflowImporterTest, ABadLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string message;
    };
    const std::string orders = fileText(fixtureFolder() / "overflow_orders.txt");
    const std::string firstOrder = orders.substr(0, orders.find('\n') + 1);
    // A line of five values is refused at the first column without a value, it_total, and one of
    // seven because six is the limit. For the short orders line only the start of the message is
    // given, as the check below compares prefixes.
    const std::vector<Case> cases{
        {"AShortItemsLine", "ITM0412.TXT", "4101,\"MUG\",2,10.00,T\r\n",
         "Line 1 of ITM0412.TXT: it_total: the line ends before this column"},
        {"ALongItemsLine", "ITM0412.TXT", "4101,\"MUG\",2,10.00,T,20.00,9\r\n",
         "Line 1 of ITM0412.TXT: 7 values where at most 6 are allowed"},
        {"AQuantityThatIsNoNumber", "ITM0412.TXT", "4101,\"MUG\",two,10.00,T,20.00\r\n",
         "Line 1 of ITM0412.TXT: quanto: \"two\" is not a number"},
        {"AShortOrdersLine", "ORD0412.TXT", firstOrder + "4102,\"John\"\r\n",
         "Line 2 of ORD0412.TXT"},
        {"AnOrderTwice", "ORD0412.TXT", firstOrder + firstOrder,
         "Line 2 of ORD0412.TXT: ordernum: order 4101 is already on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyFixture();
        // This must follow copyFixture, which would otherwise put the good file back over the bad
        // one.
        writeFile(importFolder() / c.file, c.text);
        // Both tables are emptied before the earlier rows are staged again, so rows do not pile up
        // from case to case; the snapshot is taken only after that.
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s, {});
        answerFiles();
        EXPECT_EQ(overflow::GetWebData(run), -1);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        // In AnOrderTwice the first line is good on its own. The equal snapshot proves that it was
        // not staged either, and that the earlier rows are still there.
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(OverflowImporterTest, TheSeparatorIsASettingOfTheLayouts) {
    core::Session& s = begin();
    struct Case {
        const char* name;
        char separator;
        std::string line;
    };
    // All three lines must give the same sku, "MUG, large". The comma is protected by quotes in
    // the first line, is plain text between tabs in the second, and the quotes are dropped in the
    // third although the bar needs none.
    for (const Case& c :
         std::vector<Case>{{"Comma", ',', "4101,\"MUG, large\",2,10.00,T,20.00\r\n"},
                           {"Tab", '\t', "4101\tMUG, large\t2\t10.00\tT\t20.00\r\n"},
                           {"Bar", '|', "4101|\"MUG, large\"|2|10.00|T|20.00\r\n"}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = importFolder() / "items.txt";
        writeFile(file, c.line);
        std::string error;
        // The layout reads straight into a work table, without dialogs or staging rules. A null
        // result means the line was refused and error holds the reason.
        auto read =
            overflow::itemsLayout(s, c.separator).read(s.store().work(), file, "sep_items", error);
        ASSERT_NE(read, nullptr) << error;
        EXPECT_EQ(platform::textOf(read->get("sku")), "MUG, large");
        EXPECT_EQ(platform::integerOf(read->get("quanto")), 2);
        EXPECT_EQ(platform::decimalOf(read->get("it_total")), Decimal::parseOrThrow("20.00"));
    }
    finish();
}

// GoogleTest runs TEST_P cases only for suites that are instantiated, so a derived fixture with
// its own tests needs a line of its own.
QUORVANE_INSTANTIATE_ENGINES(OverflowImporterTest);

// Tests belong to the fixture they are named with, so deriving shares the set-up and helpers
// without running the staging tests a second time.
class OverflowRunTest : public OverflowImporterTest {};

TEST_P(OverflowRunTest, ARunByItsProgramNameImportsTheOrdersAndKeepsTheFilesAsBackups) {
    copyFixture();
    // The text is read before the run because the file is moved by it; it is compared with the
    // backup at the end.
    const std::string orders = fileText(importFolder() / "ORD0412.TXT");
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("800 Service run"))},
               {"program", Value(std::string(overflow::kProgram))},
               {"sourcecode", Value(std::string("800"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("IMP"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    // The process row above was appended by hand and not through addProcess, so the counter is
    // advanced here to get its number.
    core::Session& s = sessionOnProcess(++m_processes);
    answerFiles();
    ui().expectYesNo("marked as PENDING HOLD", false);
    // The handler plays the user: when the review grid opens, it presses the import button.
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo("There are 3 orders marked to be imported from a total of 3.", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    import::ImporterRegistry importers;
    overflow::registerOverflowImporter(importers);
    const import::ImporterRegistry::Program* program =
        importers.find("import_overflow(800_service)_orders");
    // The lookup gives a pointer, so an unknown name must stop the test before the call.
    ASSERT_NE(program, nullptr);
    (*program)(s);
    finish();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ordersOfBatch(1), 3);
    // Every order is a card payment; the engine keeps the source's totals.
    EXPECT_EQ(rows("orders", {"advert", "mop", "odr_total"}),
              (std::vector<std::string>{"800SERV|R|25", "800SERV|R|37.5", "800SERV|R|12.8"}));
    EXPECT_FALSE(fs::exists(importFolder() / "ORD0412.TXT"));
    // The backup must equal the text read before the run, which together with the missing input
    // shows a move with the content unchanged.
    EXPECT_EQ(fileText(importFolder() / "BACKUP_ORDERS_ORD0412.TXT"), orders);
    EXPECT_TRUE(fs::exists(importFolder() / "BACKUP_ITEMS_ITM0412.TXT"));
}

TEST_P(OverflowRunTest, AReviewLeftWithoutImportingShowsTheServicesCancelMessage) {
    copyFixture();
    core::Session& s = sessionOnProcess(m_process);
    answerFiles();
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.close(); });
    // The value 1 marks a review that ended without an import, unlike the -1 that GetWebData gives
    // for a refused file. The orders file must then keep its own name.
    EXPECT_EQ(overflow::import_overflow_800_service_orders(s), 1);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Order import process cancelled.");
    EXPECT_TRUE(fs::exists(importFolder() / "ORD0412.TXT"));
}

QUORVANE_INSTANTIATE_ENGINES(OverflowRunTest);

}  // namespace
}  // namespace quorvane::importers::testing
