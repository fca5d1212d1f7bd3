/*
 * Checks two importers that fill the same staging tables: one reads a pair of web text files, the
 * other a call centre's pair of tables. The first fixture sets up item prices, the web importer's
 * work tables and a process for each importer; its tests call a data step directly, close the
 * staging tables, finish the session and then read what was staged. The derived fixture adds a
 * catalog and takes whole runs through the review grid to finished orders and day backups. File
 * choices and replies to questions are queued beforehand, in the sequence the program asks for
 * them.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_exceptions.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_velmont_orders.h"
#include "importers/importer_fixture.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/decimal.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;

// Several amounts appear under two names, such as shipping beside shiptotal and odr_total beside
// total. Both are dumped because they can differ: order 5002 stages 5 and 7 for the first pair, 25
// and 30 for the second.
const std::vector<std::string> kWebOrderFields{
    "ordernum",  "import",     "pending",   "holdreason", "source",    "card_num",  "cardnum",
    "exp_date",  "credit_crd", "taxtotal",  "tax",        "shipping",  "shiptotal", "total",
    "odr_total", "firstname",  "phone",     "first_alt",  "last_alt",  "addr_alt",  "city_alt",
    "state_alt", "zip_alt",    "cntry_alt", "addr2",      "addr2_alt", "phone_alt", "email"};
// Quantity, unit price and line total are each listed under both of their names, so the golden
// shows whether repricing reached the two sets alike.
const std::vector<std::string> kWebItemFields{"ordernum",  "sku",       "item",     "desc",
                                              "qty",       "list_cost", "ext_cost", "quanto",
                                              "it_unlist", "it_total"};
// The call-centre columns differ from the web ones, with mop, cardtype and odr_source among them,
// so this importer has its own list and its own golden.
const std::vector<std::string> kProxyOrderFields{
    "ordernum", "refno",     "import",   "mop",       "cardtype", "odr_source",
    "shipvia",  "firstname", "lastname", "addr",      "addr2",    "zipcode",
    "phone",    "first_alt", "addr_alt", "phone_alt", "total"};
const std::vector<std::string> kProxyItemFields{"ordernum", "sku", "desc", "qty", "ext_cost"};

// --- pure rules ------------------------------------------------------------------------------

TEST(VelmontRules, TheOrderTotalTextLosesItsCommas) {
    struct Case {
        const char* text;
        // No value here means that the text must be refused, which is different from an empty text
        // giving zero.
        std::optional<const char*> number;
    };
    // Commas are dropped wherever they stand, without a check that they mark thousands, so "1,2,3"
    // becomes 123. Blanks around the number are accepted. A currency sign or a second decimal
    // point is not removed and makes the text unreadable.
    for (const Case& c : std::vector<Case>{{"1,234.50", "1234.50"},
                                           {"25.00", "25.00"},
                                           {" 12,345.67 ", "12345.67"},
                                           {"", "0"},
                                           {"1,2,3", "123"},
                                           {"abc", std::nullopt},
                                           {"12.5.0", std::nullopt},
                                           {"$10.00", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> total = velmont::webOrderTotal(c.text);
        // This has to stop the test on a mismatch, because the comparison below reads the expected
        // number and may do so only when there is one.
        ASSERT_EQ(total.has_value(), c.number.has_value());
        if (total) {
            // Compared as decimals, not as text, so the way a number is written does not matter.
            EXPECT_EQ(*total, Decimal::parseOrThrow(*c.number));
        }
    }
}

TEST(VelmontRules, TheCallCentresShipViaCodeGivesTheShipMethod) {
    struct Case {
        const char* text;
        int64_t shipvia;
    };
    // The results fit a match on the first two characters exactly as they stand. "03 OVERNIGHT"
    // therefore gives 7, while " 03" and "3" give 1, as nothing is trimmed or padded with a zero.
    // Unknown and empty codes also give 1 instead of an error.
    for (const Case& c : std::vector<Case>{{"01", 1},
                                           {"02", 6},
                                           {"03", 7},
                                           {"03 OVERNIGHT", 7},
                                           {"05", 1},
                                           {"", 1},
                                           {"3", 1},
                                           {" 03", 1},
                                           {"0", 1}}) {
        EXPECT_EQ(velmont::proxyShipVia(c.text), c.shipvia) << '"' << c.text << '"';
    }
}

// --- the data steps and the runs ---------------------------------------------------------

class VelmontImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        // The base fixture must be ready before rows are added and tables are created through it.
        ImporterTest::SetUp();
        // The prices matter to the tests below: MUG at 10.00 differs from what the web file
        // charges, and VASE at 1234.50 equals it. The item NOSUCH from the web file is left out on
        // purpose, to show what happens to an unknown item.
        for (const auto& [item, desc, list] :
             {std::tuple<const char*, const char*, const char*>{"MUG", "Mug", "10.00"},
              {"VASE", "Vase", "1234.50"},
              {"A100", "Blue mug", "12.75"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))}});
            // The list price and the stock are held in this second table, under the same key as
            // the row above.
            appendRow(data(), "skumast",
                      {{"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"defaultdsc", Value(std::string(desc))},
                       {"unlist", Value(Decimal::parseOrThrow(list))},
                       {"onhand", Value(int64_t{100})}});
        }
        // The number 4 comes back as odr_source on the orders that the call-centre run makes.
        appendRow(
            data(), "source",
            {{"src_num", Value(int64_t{4})}, {"src_name", Value(std::string("PROXY CALLS"))}});
        // The client's work tables, as an installation of client 60 has them.
        for (const char* table : {"velmont_web_orders", "velmont_web_items"}) {
            // The tables are built from the registry's own definitions, so their columns cannot
            // drift from those the importer opens.
            data().createTable(*m_registry.find(table));
        }
        // One process for each importer, as a session is opened on a process number.
        m_web = addProcess("Velmont Web", "import_orders_velmont_from_web", "vweb",
                           importFolder().string());
        m_proxy = addProcess("Velmont Proxy", "import_proxy_orders_velmont", "vpxy",
                             importFolder().string());
    }

    void copyWebFixture() {
        // The names are kept, since error messages and the log use them. Overwriting lets a test
        // copy the pair again after changing one file or after an earlier case.
        for (const char* name : {"velmont_orders.txt", "velmont_items.txt"}) {
            fs::copy_file(fixtureFolder() / name, importFolder() / name,
                          fs::copy_options::overwrite_existing);
        }
    }

    import::ImporterRun runOn(core::Session& s, const std::string& note) {
        import::ImporterRun run(s);
    // The note is the text shown while the step works; the tests that do not look at it pass an
    // empty one.
    run.progressNote = note;
    // The run and the session are given the same folder by hand, because these tests call the data
    // step directly instead of starting the whole importer.
    run.importdir = importFolder().string();
    s.setCurrentFolder(importFolder().string());
    return run;
}

    void answerWebFiles() {
    // The orders file is asked for first, so its answer has to be queued first.
    ui().expectOpenFile((importFolder() / "velmont_orders.txt").string(), "Orders (TXT) file");
    ui().expectOpenFile((importFolder() / "velmont_items.txt").string(), "Items (TXT) file");
}

// Both numbers are set in SetUp; each test opens its session on the one for the importer it
// checks.
int64_t m_web = 0;
int64_t m_proxy = 0;
};  // namespace

TEST_P(VelmontImportersTest, TheWebFilesAreStagedRepricedAndTheirCardsKeptInTheVault) {
    copyWebFixture();
    // With rows already staged, the golden below also covers what the step does with them.
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    answerWebFiles();
    ASSERT_EQ(velmont::Get_Import_orders_ascii_Data(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The step records the chosen files on the run, orders first.
    EXPECT_EQ(run.inputs, (std::vector<fs::path>{importFolder() / "velmont_orders.txt",
                                                 importFolder() / "velmont_items.txt"}));
    // The "--" line parts the two dumps, so a single golden holds orders and items together.
    expectGolden("velmont_web_staged", stagedFields("import_orders", kWebOrderFields) + "--\n" +
                                           stagedFields("import_items", kWebItemFields));
    // One source key is on file after staging, with its description.
    EXPECT_EQ(stagedFields("adverts", {"advert", "addesc"}),
              "advert\taddesc\nIMPORT\tOrders from the Standard Import program\n");
    // The client work tables are left empty; the numbers are only in the vault.
    EXPECT_EQ(rows("velmont_web_orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("velmont_web_items", {"ordernum"}), std::vector<std::string>{});
    std::string error;
    // The vault is asked of the session's context and may be missing; without it nothing below
    // could be decrypted, so the test stops and prints the error.
    platform::CardVault* vault = s.context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    // Opened under a separate alias, for reading the encrypted columns directly.
    auto staged = data().open(*m_registry.find("import_orders"), "staged_cards");
    std::vector<std::string> clear;
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        // Each encrypted column has its own context, and the number is decrypted with the one that
        // belongs to its column. Exchanging the two constants would ask for a value under the
        // wrong context.
        const auto number = vault->decrypt(staged->get("card_num_enc").display(), error,
                                           import::kStagedCardContext);
        const auto cardnum = vault->decrypt(staged->get("cardnum_enc").display(), error,
                                            import::kStagedCardnumContext);
        // A column that gives no number adds an empty text, so an order without a card shows as a
        // bare "/".
        clear.push_back((number ? number->reveal() : "") + "/" +
                        (cardnum ? cardnum->reveal() : ""));
    }
    // Both columns of an order hold the same number; the second order has none.
    EXPECT_EQ(clear, (std::vector<std::string>{"4111111111111111/4111111111111111", "/",
                                               "5500000000000004/5500000000000004"}));
    // The readable dump must not hold a full card number anywhere, whichever column it might have
    // slipped into.
    for (const std::string& table : {std::string("import_orders")}) {
        const std::string dump = stagedTable(table);
        EXPECT_EQ(dump.find("4111111111111111"), std::string::npos);
        EXPECT_EQ(dump.find("5500000000000004"), std::string::npos);
    }
}

TEST_P(VelmontImportersTest, TheWebEdgeCasesStageAsTheirRulesSay) {
    copyWebFixture();
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, {});
    answerWebFiles();
    ASSERT_EQ(velmont::Get_Import_orders_ascii_Data(run), 0);
    import::CloseImportTables(s);
    finish();
    struct Case {
        // The cases look at two different tables, so each one names its own.
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Order 5002 is the one to follow. Its two mugs were charged at 12.50, which is 25, but are
    // listed at 10, which is 20; the items take the list price and the difference of 5 goes to
    // shipping. Its shiptotal was already filled with 7 and stays so. NOSUCH has no list price and
    // keeps its 3. Order 5001 has the same ship-to as bill-to, so the ship-to is cleared except
    // for the second address line and the phone.
    const std::vector<Case> cases{
        {"TwoUnitsAt1250ForAnItemListedAt10",
         "import_items",
         {"ordernum", "item", "it_unlist", "it_total", "list_cost", "ext_cost", "qty"},
         {"5001|VASE|1234.5|1234.5|1234.5|1234.5|1", "5002|MUG|10|20|10|20|2",
          "5002|NOSUCH|3|3|3|3|1"}},
        {"ThePriceDifferenceIsTheShippingAndAFilledShipTotalStays",
         "import_orders",
         {"ordernum", "shipping", "shiptotal"},
         {"5001|0|0", "5002|5|7", "5003|0|0"}},
        {"TheTotalTextWithACommaGivesItsNumber",
         "import_orders",
         {"ordernum", "odr_total", "total"},
         {"5001|1234.5|1234.5", "5002|25|30", "5003|10|10"}},
        {"TheSameShipToIsClearedButItsSecondLineAndPhone",
         "import_orders",
         {"ordernum", "first_alt", "addr_alt", "cntry_alt", "addr2_alt", "phone_alt"},
         {"5001||||Back door|(617) 555-9999", "5002|Jane|9 Oak St|USA|Gate 2, left|", "5003|||||"}},
        {"ALinelessOrderIsPended",
         "import_orders",
         {"ordernum", "pending", "holdreason"},
         {"5001|.F.|", "5002|.F.|", "5003|.T.|No items found in import file for this order"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(VelmontImportersTest, TheShipToIsTheBillToWhenItsNameAndAddressAreTheSame) {
    struct Case {
        const char* name;
        const char* field;  // the ship-to field given another value; none: all the same
        const char* value;
        // The expected answer of the comparison for this one change.
        bool same;
    };
    // Six pairs decide the answer: first name, last name, street, city, state and ZIP code.
    // Trailing blanks are ignored but letter case is not, so "Boston  " matches and "BOSTON" does
    // not. The second address line and the country may differ and the ship-to still counts as the
    // same.
    for (const Case& c :
         std::vector<Case>{{"AllTheSame", nullptr, "", true},
                           {"TrailingBlanksDoNotCount", "city_alt", "Boston  ", true},
                           {"OtherFirstName", "first_alt", "Marie", false},
                           {"OtherLastName", "last_alt", "Smyth", false},
                           {"OtherStreet", "addr_alt", "14 Elm St", false},
                           {"OtherCity", "city_alt", "Salem", false},
                           {"OtherState", "state_alt", "NH", false},
                           {"OtherZip", "zip_alt", "02111", false},
                           {"CaseCounts", "city_alt", "BOSTON", false},
                           {"OtherSecondLineStillSame", "addr2_alt", "Apt 9", true},
                           {"OtherCountryStillSame", "cntry_alt", "CAN", true}}) {
        SCOPED_TRACE(c.name);
        // A record in memory is enough, since the rule reads fields and needs no stored row; a new
        // one for each case keeps changes from carrying over.
        platform::Record order(*m_registry.find("import_orders"));
        // Both sides start out equal in the compared fields, so the one change made below is what
        // decides the result.
        for (const auto& [billTo, shipTo, value] :
             {std::tuple<const char*, const char*, const char*>{"firstname", "first_alt", "Mary"},
              {"lastname", "last_alt", "Smith"},
              {"addr", "addr_alt", "12 Elm St"},
              {"city", "city_alt", "Boston"},
              {"state", "state_alt", "MA"},
              {"zipcode", "zip_alt", "02110"}}) {
            order.set(billTo, Value(std::string(value)));
            order.set(shipTo, Value(std::string(value)));
        }
        // The first case has no field to change and checks the equal pair as it stands.
        if (c.field != nullptr) {
            order.set(c.field, Value(std::string(c.value)));
        }
        EXPECT_EQ(velmont::ShipTo_BillTo_are_the_Same(order), c.same);
    }
}

TEST_P(VelmontImportersTest, RowsAnEarlierRunLeftInTheClientTablesAreEmptied) {
    copyWebFixture();
    // These rows stand for what a broken-off run would leave behind, including a card number in
    // clear text, which must not remain in the work table.
    appendRow(
        data(), "velmont_web_orders",
        {{"ordernum", Value(int64_t{1})}, {"cardnum", Value(std::string("4111111111111111"))}});
    appendRow(data(), "velmont_web_items",
              {{"ordernum", Value(int64_t{1})}, {"item", Value(std::string("MUG"))}});
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, {});
    answerWebFiles();
    ASSERT_EQ(velmont::Get_Import_orders_ascii_Data(run), 0);
    import::CloseImportTables(s);
    // Both client tables are given back before the review.
    EXPECT_EQ(s.area(velmont::kWebOrdersTable), nullptr);
    // Asked while the session is still in use, because it is the data step that has to release the
    // tables, not the end of the session.
    EXPECT_EQ(s.area(velmont::kWebItemsTable), nullptr);
    finish();
    // An empty dump means that neither the old rows nor those of this run are left.
    EXPECT_EQ(stagedTable("velmont_web_orders"), "");
    EXPECT_EQ(stagedTable("velmont_web_items"), "");
}

TEST_P(VelmontImportersTest, ABadWebLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string message;
    };
    // The cases borrow the first line of this text as a valid order, so the fault lies only in
    // what is added after it.
    const std::string good = fileText(fixtureFolder() / "velmont_orders.txt");
    // "12,3x" loses its comma and is still no number, yet the message quotes the text as it was
    // sent. The long items line has eleven values, while the quantity case has ten and gets as far
    // as its bad column. The last case sends one good line twice: the second is refused, and the
    // message names the line that first used the order number.
    const std::vector<Case> cases{
        {"ATotalThatIsNoNumber", "velmont_orders.txt",
         "7001,\"12,3x\",,,,,,,,,A,B,C,D,E,F,,,,,,,,,,,,\r\n",
         "Line 1 of velmont_orders.txt: codr_total: \"12,3x\" is not an order total"},
        {"AShortOrdersLine", "velmont_orders.txt",
         good.substr(0, good.find('\n') + 1) + "7002,10.00,,,,\r\n",
         "Line 2 of velmont_orders.txt"},
        {"ALongItemsLine", "velmont_items.txt", "5001,VASE,1,1234.50,1234.50,,,,,,extra\r\n",
         "Line 1 of velmont_items.txt"},
        {"AQuantityThatIsNoNumber", "velmont_items.txt", "5001,VASE,one,1234.50,1234.50,,,,,\r\n",
         "Line 1 of velmont_items.txt: quanto"},
        {"AnOrderTwice", "velmont_orders.txt",
         good.substr(0, good.find('\n') + 1) + good.substr(0, good.find('\n') + 1),
         "Line 2 of velmont_orders.txt: ordernum: order 5001 is already on line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyWebFixture();
        // Replaces one of the two files just copied, so the other one is still good.
        writeFile(importFolder() / c.file, c.text);
        // Clears what the case before left, so that each one starts from the same staged rows.
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        // Has to come after the earlier rows are staged, as these are what a refused file must
        // leave alone.
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_web);
        import::ImporterRun run = runOn(s, {});
        answerWebFiles();
        EXPECT_EQ(velmont::Get_Import_orders_ascii_Data(run), -1);
        import::CloseImportTables(s);
        finish();
        // Some expected messages stop at the line number or the column name, so the comparison
        // covers just that much of the text.
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(VelmontImportersTest, ACancelledWebFileDialogAbortsTheImport) {
    copyWebFixture();
    stageEarlierRows();
    const std::string before = stagingSnapshot();
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, {});
    ui().expectOpenFile((importFolder() / "velmont_orders.txt").string(), "Orders (TXT) file");
    // No file name means that the dialog was cancelled. It happens on the second question, when
    // the orders file is already chosen, to show that the first choice alone stages nothing.
    ui().expectOpenFile(std::nullopt, "Items (TXT) file");
    // Cancelling gives the same -1 as a refused line; the message is what tells them apart.
    EXPECT_EQ(velmont::Get_Import_orders_ascii_Data(run), -1);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Import aborted.");
    EXPECT_EQ(stagingSnapshot(), before);
}

TEST_P(VelmontImportersTest, TheCallCentrePairIsStagedUnderItsOwnColumnNames) {
    ASSERT_TRUE(makeDbfFixture("velmont_proxy", importFolder()));
    core::Session& s = sessionOnProcess(m_proxy);
    import::ImporterRun run = runOn(s, " Importing proxy orders data ... ");
    // One question is enough here: the orders table is chosen, and the step goes on to stage the
    // items without asking for a second file.
    ui().expectOpenFile((importFolder() / "VEL.O01").string(), "Proxy Orders table");
    ASSERT_EQ(velmont::GetProxyData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("velmont_proxy_staged", stagedFields("import_orders", kProxyOrderFields) + "--\n" +
                                             stagedFields("import_items", kProxyItemFields));
}

// Covers the data-step suite; the whole-run suite is instantiated separately at the end.
QUORVANE_INSTANTIATE_ENGINES(VelmontImportersTest);

// --- whole runs through the engine --------------------------------------------------------

class VelmontRunTest : public VelmontImportersTest {
protected:
    // The whole run makes real orders, so besides the base rows it gets catalog 1 with the three
    // known items. The catalog number matches the one that processFor writes in the process row.
    void SetUp() override {
        VelmontImportersTest::SetUp();
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value(std::string("Main"))},
                   {"catcode", Value(std::string("MAIN"))}});
        for (const char* item : {"MUG", "VASE", "A100"}) {
            appendRow(data(), "catgskus",
                      {{"catnum", Value(int64_t{1})}, {"item", Value(std::string(item))}});
        }
    }

    int64_t processFor(const std::string& name, const std::string& sourcecode) {
        // The tests choose the importer themselves, so this row matters for its settings: source
        // code, folder, catalog and the ways of handling duplicates and address case.
        appendRow(data(), "import_orders_programs",
                  {{"process", Value(name)},
                   {"program", Value(std::string("run"))},
                   {"sourcecode", Value(sourcecode)},
                   {"importdir", Value(importFolder().string())},
                   {"sales_id", Value(std::string("IMP"))},
                   {"catnum", Value(std::string("1"))},
                   {"dedup", Value(std::string("No"))},
                   {"caddrcase", Value(std::string("As Is"))}});
        // The number is counted, not read back, which holds as long as each added process row
        // raises the count by one.
        return ++m_processes;
    }
};

TEST_P(VelmontRunTest, AWebRunImportsItsOrdersAndMovesItsFilesToDayBackups) {
    copyWebFixture();
    // Both texts are read before the run, because afterwards the files are gone from these names
    // and the backups need something to be compared with.
    const std::string orders = fileText(importFolder() / "velmont_orders.txt");
    const std::string items = fileText(importFolder() / "velmont_items.txt");
    const int64_t process = processFor("Velmont web run", "VWEB");
    core::Session& s = sessionOnProcess(process);
    answerWebFiles();
    // The review offers to show the lineless order it holds.
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // The full question is given, blank line included, and its counts take in the lineless order:
    // held orders are imported too.
    ui().expectYesNo(
        "There are 3 orders marked to be imported from a total of 3.\r\r"
        "Continue with process?",
        true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    // Run by its name, as the batch window runs a process's program.
    import::ImporterRegistry importers;
    velmont::registerVelmontImporters(importers);
    // The registry lists both names in lower case, while the lookup below uses upper case, so
    // finding a program does not depend on case.
    EXPECT_EQ(importers.names(), (std::vector<std::string>{"import_orders_velmont_from_web",
                                                           "import_proxy_orders_velmont"}));
    const import::ImporterRegistry::Program* program =
        importers.find("IMPORT_ORDERS_VELMONT_FROM_WEB");
    ASSERT_NE(program, nullptr);
    (*program)(s);
    finish();
    // The lineless order is made on hold; the repriced order carries the difference as its
    // shipping charge and the source's totals.
    EXPECT_EQ(ordersOfBatch(1), 3);
    // The batch carries the process's source code and counts the held orders among its three.
    EXPECT_EQ(rows("import_orders_batches", {"batchnum", "source", "imported"}),
              std::vector<std::string>{"1|VWEB|3"});
    // The file sends no subtotal, and an item the catalog lacks is held by the review.
    EXPECT_EQ(
        rows("orders", {"pending", "shipping", "tax", "odr_total", "holdreason"}),
        (std::vector<std::string>{".T.|0|3.5|1234.5|Item total does not match order subtotal",
                                  ".T.|7|1.25|30|Item not found in SKUS table",
                                  ".T.|0|0|10|No items found in import file for this order"}));
    // The repriced mugs reach the order at the list price, 2 at 10 making 20. NOSUCH is kept as a
    // line at its own price although it is in no catalog, and its order is held.
    EXPECT_EQ(
        rows("items", {"ordernum", "item", "quanto", "it_unlist", "it_total"}),
        (std::vector<std::string>{"1|VASE|1|1234.5|1234.5", "2|MUG|2|10|20", "2|NOSUCH|1|3|3"}));
    EXPECT_FALSE(fs::exists(importFolder() / "velmont_orders.txt"));
    EXPECT_FALSE(fs::exists(importFolder() / "velmont_items.txt"));
    // Compared by content, so the backup is known to be the original file and not just something
    // under its name.
    EXPECT_EQ(fileText(importFolder() / "WEB_ORDERS_0305.TXT"), orders);
    EXPECT_EQ(fileText(importFolder() / "WEB_ITEMS_0305.TXT"), items);
    EXPECT_TRUE(fs::exists(importFolder() / "velmont_orders.LOG"));

    // A second run the same day keeps its files where they are.
    copyWebFixture();
    // A new session on the same process, with fresh copies of the files, because the first run
    // moved its own away.
    core::Session& again = sessionOnProcess(process);
    answerWebFiles();
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo("Continue with process?", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    // Called directly this time instead of through the registry. The result is still 0, so a
    // backup name already in use does not make the import fail.
    EXPECT_EQ(velmont::import_orders_velmont_from_web(again), 0);
    finish();
    // The file still being in its place shows that it was not moved over the first run's backup.
    EXPECT_TRUE(fs::exists(importFolder() / "velmont_orders.txt"));
    EXPECT_EQ(fileText(importFolder() / "WEB_ORDERS_0305.TXT"), orders);
}

TEST_P(VelmontRunTest, ACallCentreRunImportsItsOrdersAndMovesItsTablesToDayBackups) {
    ASSERT_TRUE(makeDbfFixture("velmont_proxy", importFolder()));
    // The process row differs from the web run's in its name and source code.
    const int64_t process = processFor("Velmont proxy run", "VPXY");
    core::Session& s = sessionOnProcess(process);
    ui().expectOpenFile((importFolder() / "VEL.O01").string(), "Proxy Orders table");
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // The call-centre fixture has five orders, and the held ones among them are imported as well.
    ui().expectYesNo("There are 5 orders marked to be imported from a total of 5.", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    EXPECT_EQ(velmont::import_proxy_orders_velmont(s), 0);
    finish();
    EXPECT_EQ(ordersOfBatch(1), 5);
    // The methods 7 and 6 are those the ship-via rule gives for codes 03 and 02, and 1 is its
    // fallback. The 4 is the source row added in SetUp.
    EXPECT_EQ(rows("orders", {"shipvia", "odr_source", "mop"}),
              (std::vector<std::string>{"7|4|R", "6|4|C", "1|4|M", "1|4|R", "1|4|R"}));
    // Both tables are moved under backup names ending in .DBF, although the orders table was
    // picked as VEL.O01, which must be gone afterwards.
    EXPECT_TRUE(fs::exists(importFolder() / "PROXY_ORDERS_0305.DBF"));
    EXPECT_TRUE(fs::exists(importFolder() / "PROXY_ITEMS_0305.DBF"));
    EXPECT_FALSE(fs::exists(importFolder() / "VEL.O01"));
}

// Without this line the whole-run tests would not run, since instantiating the base suite does not
// reach a derived one.
QUORVANE_INSTANTIATE_ENGINES(VelmontRunTest);

}  // namespace quorvane::importers::testing
}  // namespace quorvane::importers::testing
