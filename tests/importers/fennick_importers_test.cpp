/*
 * Tests the Fennick proxy and web order importers at three depths: the pure ship-method and note
 * rules, the data steps that fill the staging tables, and whole runs that end in stored orders.
 * FennickImportersTest seeds the lookup rows and two import processes, then calls a data step
 * directly on a session opened for one of them. FennickRunTest builds on that fixture and starts
 * the same importers by program name through a registry, with the review grid in between. Answers
 * to file dialogs, questions and forms are queued before the call that asks for them. Staged rows
 * are read back after the import tables are closed and the session is finished.
 */
#include "importers/import_fennick_orders.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_exceptions.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/importer_fixture.h"
#include "platform/ui/screens.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;

// --- the ship-method rules: pure ------------------------------------------------------------

struct ProxyShipCase {
    const char* name;
    const char* shipviadsc;
    bool overnight;
    int64_t shipvia;
};

// The parameter here is a text case rather than a store engine: the rule is a pure function and
// needs no session or table.
class FennickProxyShipTest : public ::testing::TestWithParam<ProxyShipCase> {};

TEST_P(FennickProxyShipTest, TheShipViaTextGivesTheMethod) {
    const ProxyShipCase& c = GetParam();
    // The 4 passed in is the default ship method, which comes back when the text matches no rule.
    // "02 SECOND DAY" gives 6 and is not overnight, while "01 GROUND" falls through to 4.
    const fennick::ProxyShipMethod ship = fennick::proxyShipMethod(c.shipviadsc, 4);
    EXPECT_EQ(ship.overnight, c.overnight);
    EXPECT_EQ(ship.shipvia, c.shipvia);
}

// The match is made on the start of the text as it stands: neither case nor leading blanks are
// evened out. "TRUCK" gives 7 but "truck" gives 4, and " 03" gives 4 because of its blank.
INSTANTIATE_TEST_SUITE_P(Texts, FennickProxyShipTest,
                         ::testing::Values(ProxyShipCase{"T", "T", true, 7},
                                           ProxyShipCase{"TBeginsTheText", "TRUCK", true, 7},
                                           ProxyShipCase{"ZeroThree", "03 NEXT DAY", true, 7},
                                           ProxyShipCase{"ZeroTwo", "02 SECOND DAY", false, 6},
                                           ProxyShipCase{"ZeroOne", "01 GROUND", false, 4},
                                           ProxyShipCase{"Empty", "", false, 4},
                                           ProxyShipCase{"SmallT", "truck", false, 4},
                                           ProxyShipCase{"BlankBefore", " 03", false, 4},
                                           ProxyShipCase{"ThreeAlone", "3", false, 4}),
                         [](const ::testing::TestParamInfo<ProxyShipCase>& info) {
                             // GoogleTest builds the test name from this value and does not accept
                             // blanks in it, so the cases carry a name of their own next to the
                             // ship text.
                             return info.param.name;
                         });

struct WebShipCase {
    const char* name;
    const char* shipviadsc;
    const char* code;
};

class FennickWebShipTest : public ::testing::TestWithParam<WebShipCase> {};

// Unlike the proxy rule, this one ignores case and leading blanks. Ten characters are enough to
// part "Standard_E", code 14, from "Standard_S", code 1.
TEST_P(FennickWebShipTest, TheFirstTenCharactersGiveTheCode) {
    EXPECT_EQ(fennick::webShipCode(GetParam().shipviadsc), GetParam().code);
}

// "NEXT_DAY" has eight characters, fewer than the ten compared, so it does not count as next day
// and gets 1, the code of every text without a match. "Air_Europe" is exactly ten long and does
// match.
INSTANTIATE_TEST_SUITE_P(
    Words, FennickWebShipTest,
    ::testing::Values(WebShipCase{"NextDay", "Next_Day_Shipping", "2"},
                      WebShipCase{"AirEurope", "Air_Europe", "14"},
                      WebShipCase{"StandardEurope", "Standard_Europe", "14"},
                      WebShipCase{"Express", "  express_delivery ", "3"},
                      WebShipCase{"StandardShipping", "Standard_Shipping", "1"},
                      WebShipCase{"StandardNoUnderscore", "StandardShip", "1"},
                      WebShipCase{"Priority", "Priority", "1"},
                      WebShipCase{"ShorterThanTheWord", "NEXT_DAY", "1"},
                      WebShipCase{"Empty", "", "1"}),
    [](const ::testing::TestParamInfo<WebShipCase>& info) { return info.param.name; });

// An empty comment takes the note alone, so an order without earlier text does not begin with
// blank lines.
TEST(FennickNotesTest, ANoteFollowsTheCommentAfterTwoLineBreaks) {
    EXPECT_EQ(fennick::withNote("", "Gift."), "Gift.");
    EXPECT_EQ(fennick::withNote("First.", "Gift."), "First.\r\n\r\nGift.");
}

// --- the data steps -------------------------------------------------------------------------

const std::vector<std::string> kProxyFields{"ordernum",   "refno",      "import",    "mop",
                                            "cardtype",   "shipviadsc", "overnight", "shipvia",
                                            "odr_source", "total"};
// The order of these columns is the order of the golden text for staged web orders. The result
// columns, such as pending, holduntil and shipvia, stand among the columns read from the file, so
// a rule that changes a neighbour shows up too.
const std::vector<std::string> kWebFields{
    "ordernum",  "refno",      "import",    "pending",    "holdreason", "dvpcustnum", "state",
    "zipcode",   "province",   "country",   "phone",      "state_alt",  "zip_alt",    "prov_alt",
    "cntry_alt", "phone_alt",  "holduntil", "shipviadsc", "overnight",  "shipvia",    "holiday",
    "exp_date",  "odr_source", "source",    "mop",        "message1",   "message2",   "message3",
    "message4",  "user1",      "company"};
const std::vector<std::string> kItemFields{"ordernum", "sku",       "item",    "desc",
                                           "qty",      "list_cost", "ext_cost"};

class FennickImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // MUG is the item the fixture orders can find. An order line for another item is unknown
        // and holds its order for review.
        appendRow(data(), "skus",
                  {{"item", Value(std::string("MUG"))},
                   {"sku", Value(std::string("MUG"))},
                   {"active", Value(true)},
                   {"desc", Value(std::string("Mug"))}});
        // The proxy step looks for its order source among these names and stages the number as
        // odr_source. Without such rows it stages 0, which a test below checks by emptying the
        // table.
        for (const auto& [number, name] : std::vector<std::pair<int64_t, std::string>>{
                 {4, "IMPORTED"}, {9, "Import orders"}, {7, "PROXY ORDERS"}, {12, "WEB STORE"}}) {
            appendRow(data(), "source", {{"src_num", Value(number)}, {"src_name", Value(name)}});
        }
        // The table turns the web shop's two-letter code into the stored country code. France is
        // left out on purpose of the run test: an order to a country not listed here gets no code
        // and no hold date.
        for (const auto& [web, code] :
             std::vector<std::pair<std::string, std::string>>{{"US", "USA"}, {"CA", "CAN"}}) {
            appendRow(data(), "country", {{"web_code", Value(web)}, {"countrycd", Value(code)}});
        }
        // This is the default ship method for proxy texts that match no rule; orders 3004 to 3006
        // end with it in the run test.
        setInstallationRow("cfg", {{"dftshipvia", Value(int64_t{4})}});
        // The returned number identifies the process row. Each test passes it to sessionOnProcess
        // so that the session works with that process's settings.
        m_proxy = addProcess("Fennick proxy", std::string(fennick::kProxyProgram), "fpx",
                             importFolder().string());
        m_web = addProcess("Fennick web", std::string(fennick::kWebProgram), "fweb",
                           importFolder().string());
    }

    /// The web fixture pair copied into the import folder.
    void putWebFiles() {
    // The copies take the names the file dialogs answer with, and the error messages quote those
    // names. A run may move the copies away, while the fixture files stay as they are.
    writeFile(importFolder() / "FWEB.CSV", fileText(fixtureFolder() / "fennick_web_orders.csv"));
    writeFile(importFolder() / "FWEBI.CSV", fileText(fixtureFolder() / "fennick_web_items.csv"));
}
int stageWeb() {
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    // The orders file is asked for first and the items file second, so the answers are queued in
    // that order.
    ui().expectOpenFile((importFolder() / "FWEB.CSV").string(), "Web Page Orders (CSV) file");
    ui().expectOpenFile((importFolder() / "FWEBI.CSV").string(), "Web Page Items (CSV) file");
    const int result = fennick::GetWebData(run);
    import::CloseImportTables(s);
    finish();
    // The result is handed back after the tables are closed and the session finished, so a caller
    // can read the staged rows at once. It is 0 when the files were staged and -1 when a line was
    // refused.
    return result;
}
std::vector<std::string> comments() {
    std::vector<std::string> out;
    for (const std::string& row : rows("import_orders", {"odr_comm"})) {
        out.push_back(row);
    }
    return out;
}

// Both numbers are set in SetUp, before a test body runs; the zeros are placeholders until then.
int64_t m_proxy = 0;
int64_t m_web = 0;
};  // namespace

TEST_P(FennickImportersTest, TheProxyDataStepAddsTheShipMethodsAndTheImportSource) {
    ASSERT_TRUE(makeDbfFixture("fennick_proxy", importFolder()));
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_proxy);
    import::ImporterRun run = runOn(s, " Importing proxy orders data ... ");
    // Only the orders table is asked for. The step finds the items table itself beside it, FEN.I15
    // for FEN.O15, and run.inputs below lists both, orders first.
    ui().expectOpenFile((importFolder() / "FEN.O15").string(), "Proxy Orders table");
    ASSERT_EQ(fennick::GetProxyData(run), 0) << ui().lastMessage();
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(run.inputs,
              (std::vector<fs::path>{importFolder() / "FEN.O15", importFolder() / "FEN.I15"}));
    expectGolden("fennick_proxy_staged", stagedFields("import_orders", kProxyFields) + "--\n" +
                                             stagedFields("import_items", kItemFields));
}

TEST_P(FennickImportersTest, WithoutAnImportSourceTheProxyOrdersGetNone) {
    // SetUp has filled the table, so it is emptied here to take the import source away. The step
    // must still succeed.
    emptyTable("source");
    ASSERT_TRUE(makeDbfFixture("fennick_proxy", importFolder()));
    core::Session& s = sessionOnProcess(m_proxy);
    import::ImporterRun run = runOn(s, {});
    ui().expectOpenFile((importFolder() / "FEN.O15").string());
    ASSERT_EQ(fennick::GetProxyData(run), 0);
    import::CloseImportTables(s);
    finish();
    // The first line is the column heading; the six zeros are the six staged orders, none of which
    // is refused for want of a source.
    EXPECT_EQ(stagedFields("import_orders", {"odr_source"}), "odr_source\n0\n0\n0\n0\n0\n0\n");
}

TEST_P(FennickImportersTest, TheWebDataStepAppliesTheWebRulesInTheirOrder) {
    putWebFiles();
    // Rows of an earlier import are put in place first. The web step has to replace them:
    // comments() below finds just the four orders of the new file.
    stageEarlierRows();
    ASSERT_EQ(stageWeb(), 0) << ui().lastMessage();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("fennick_web_staged", stagedFields("import_orders", kWebFields) + "--\n" +
                                           stagedFields("import_items", kItemFields));
    // The special-delivery note comes first, the holiday after two line breaks; without
    // `usewebcode` there is no free gift.
    EXPECT_EQ(comments(),
              (std::vector<std::string>{std::string(fennick::kSpecialDeliveryNote) + "\r\n\r\n" +
                                            std::string(fennick::kHolidayNote) + "Mother's Day",
                                        std::string(fennick::kSpecialDeliveryNote), "", ""}));
    EXPECT_EQ(rows("adverts", {"advert", "addesc"}),
              std::vector<std::string>{"WEB2024|Web Orders from the WEB 2024"});
    // The card numbers are kept only through the vault, by their digits.
    EXPECT_EQ(rows("import_orders", {"card_num_first6", "card_num_last4"}),
              (std::vector<std::string>{"411111|1111", "550000|0004", "|", "411111|1111"}));
}

TEST_P(FennickImportersTest, WithUseWebCodeEveryOrderWithLinesIsPendedAndNoneWaits) {
    // The switch has to be set before stageWeb, since the data step reads it while it applies the
    // rules. It pends the orders, adds the gift note and leaves holduntil empty, even for 5002,
    // which otherwise waits until 03/12/2024. Order 5004 has no lines and keeps that as its reason
    // instead of the general one.
    setInstallationRow("switches", {{"usewebcode", Value(true)}});
    putWebFiles();
    ASSERT_EQ(stageWeb(), 0) << ui().lastMessage();
    EXPECT_EQ(
        rows("import_orders", {"ordernum", "pending", "holdreason", "holduntil"}),
        (std::vector<std::string>{"5001|.T.|Web orders are always pended.|  /  /",
                                  "5002|.T.|Web orders are always pended.|  /  /",
                                  "5003|.T.|Web orders are always pended.|  /  /",
                                  "5004|.T.|No items found in import file for this order|  /  /"}));
    // The free gift of "T" (in either case) follows the other notes.
    EXPECT_EQ(comments(), (std::vector<std::string>{
                              std::string(fennick::kSpecialDeliveryNote) + "\r\n\r\n" +
                                  std::string(fennick::kHolidayNote) + "Mother's Day\r\n\r\n" +
                                  std::string(fennick::kFreeGiftNote),
                              std::string(fennick::kSpecialDeliveryNote),
                              std::string(fennick::kFreeGiftNote), ""}));
}

TEST_P(FennickImportersTest, ABadWebLineStagesNothingAndNamesTheLine) {
    const std::string orders = fileText(fixtureFolder() / "fennick_web_orders.csv");
    const std::string items = fileText(fixtureFolder() / "fennick_web_items.csv");
    const size_t secondLine = orders.find('\n') + 1;
    // The text is taken by value, so the good original stays intact for the other cases. The
    // searched text has to be present: if find came back empty-handed, replace would throw.
    const auto withFirst = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string thirdLine = orders.substr(orders.find('\n', secondLine) + 1);
    struct Case {
        const char* name;
        std::string orders;
        std::string items;
        std::string message;
    };
    const std::vector<Case> cases{
        {"OrderLineShort", orders.substr(0, orders.find('\n', secondLine) - 3) + "\n" + thirdLine,
         items,
         "Line 2 of FWEB.CSV: user1: the line ends before this column (43 values where at least 44 "
         "are needed)"},
        {"OrderDateBad", withFirst(orders, "03/02/2024", "31/02/2024"), items,
         "Line 2 of FWEB.CSV: date: \"31/02/2024\" is not a date (month/day/year)"},
        {"ItemLineShort", orders, items + "5004,\"MUG\",\"\",\"\",1,5.00\n",
         "Line 4 of FWEBI.CSV: ext_cost: the line ends before this column (6 values where at least "
         "7 are needed)"},
    };
    putWebFiles();
    ASSERT_EQ(stageWeb(), 0);
    // A good import runs first so that the snapshot is not empty. A refused file then has to leave
    // those rows standing, not merely add none.
    const std::string before = stagingSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(importFolder() / "FWEB.CSV", c.orders);
        writeFile(importFolder() / "FWEBI.CSV", c.items);
        // The messages of the case before are dropped, so the comparison below sees one message.
        // This comes before stageWeb, which queues its file answers itself.
        ui().clear();
        EXPECT_EQ(stageWeb(), -1);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(FennickImportersTest, TheProxyTablesGoToTheImportFolderAsBoAndBi) {
    const fs::path inbox = importFolder() / "inbox";
    const fs::path store = importFolder() / "store";
    fs::create_directories(inbox);
    fs::create_directories(store);
    // The order matters: the first path is backed up as the orders table and the second as the
    // items table.
    const std::vector<fs::path> inputs{inbox / "FEN.O15", inbox / "FEN.I15"};
    writeFile(inputs[0], "orders");
    writeFile(inputs[1], "items");
    // The names carry month and day without the year, so March 5 gives 0305. The tables are moved
    // rather than copied, as the next check shows.
    fennick::backupProxyTables(inputs, store, Date(2024, 3, 5));
    EXPECT_FALSE(fs::exists(inputs[0]));
    EXPECT_EQ(fileText(store / "PROXY_ORDERS_0305.bo"), "orders");
    EXPECT_EQ(fileText(store / "PROXY_ITEMS_0305.bi"), "items");
    // The same day again: the names are taken, the tables stay in their own folder.
    writeFile(inputs[0], "second orders");
    writeFile(inputs[1], "second items");
    fennick::backupProxyTables(inputs, store, Date(2024, 3, 5));
    // A taken name is not an error and does not overwrite anything: the call returns, the new
    // tables keep their place and the first backup keeps its contents.
    EXPECT_EQ(fileText(inputs[0]), "second orders");
    EXPECT_EQ(fileText(inputs[1]), "second items");
    EXPECT_EQ(fileText(store / "PROXY_ORDERS_0305.bo"), "orders");
    // Without an import folder the backups lie beside the tables.
    fennick::backupProxyTables(inputs, {}, Date(2024, 3, 6));
    // The tables refused on the 5th go through under the date of the 6th, because the names ending
    // in 0306 are still free.
    EXPECT_EQ(fileText(inbox / "PROXY_ORDERS_0306.bo"), "second orders");
    EXPECT_EQ(fileText(inbox / "PROXY_ITEMS_0306.bi"), "second items");
}

QUORVANE_INSTANTIATE_ENGINES(FennickImportersTest);

// --- whole runs through the engine ------------------------------------------------------------

class FennickRunTest : public FennickImportersTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, as it creates the two processes whose numbers the loop
        // below uses.
        FennickImportersTest::SetUp();
        // The base fixture has already added the MUG sku row, so the catalog is asked for without
        // one.
        addMugCatalog({.sku = false});
        // A whole run reads more of its process row than a data step does, so both rows get these
        // settings. Each session is finished before the next one is opened.
        for (int64_t recno : {m_proxy, m_web}) {
            core::Session& s = sessionOnProcess(recno);
            platform::Table& programs = core::storedTable(s, "import_orders_programs");
            programs.replace("sales_id", Value(std::string("IMP")));
            programs.replace("catnum", Value(std::string("1")));
            programs.replace("dedup", Value(std::string("No")));
            programs.replace("caddrcase", Value(std::string("As Is")));
            finish();
        }
        // The importers are entered in this fixture's own registry, where runProgram looks them up
        // by name.
        fennick::registerFennickImporters(m_importers);
    }
    void runProgram(std::string_view name, core::Session& s) {
        const import::ImporterRegistry::Program* program = m_importers.find(name);
        // ASSERT_NE leaves only this helper on failure, not the calling test; it does keep a null
        // program from being called.
        ASSERT_NE(program, nullptr);
        (*program)(s);
    }
    import::ImporterRegistry m_importers;
};

TEST_P(FennickRunTest, AProxyRunImportsAndMovesItsTablesToTheInstallationsImportFolder) {
    const fs::path store = importFolder() / "store";
    fs::create_directories(store);
    // The installation's import folder is set to a folder other than the process's own, so the
    // test can tell which of the two receives the backups.
    setInstallationRow("cfg",
                       {{"dftshipvia", Value(int64_t{4})}, {"importdir", Value(store.string())}});
    ASSERT_TRUE(makeDbfFixture("fennick_proxy", importFolder()));
    // The table is read before the run moves it, so the backup can be compared with it byte for
    // byte.
    const std::string ordersTable = fileText(importFolder() / "FEN.O15");
    core::Session& s = sessionOnProcess(m_proxy);
    ui().expectOpenFile((importFolder() / "FEN.O15").string());
    // The review holds the order of an unknown item.
    ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
    // The grid's import button is pressed on the model as soon as the form is shown, with the
    // marks left as the importer set them.
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo("There are 6 orders marked to be imported from a total of 6.", true);
    ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), false);
    runProgram(fennick::kProxyProgram, s);
    finish();
    // The methods follow the proxy rules into the stored orders: 7 for the overnight texts, 6 for
    // a text that begins with 02, and the default 4 for the rest.
    EXPECT_EQ(
        rows("orders", {"oth_odrnum", "shipvia"}),
        (std::vector<std::string>{"3001|7", "3002|7", "3003|6", "3004|4", "3005|4", "3006|4"}));
    EXPECT_FALSE(fs::exists(importFolder() / "FEN.O15"));
    EXPECT_EQ(fileText(store / "PROXY_ORDERS_0305.bo"), ordersTable);
    EXPECT_TRUE(fs::exists(store / "PROXY_ITEMS_0305.bi"));
}

TEST_P(FennickRunTest, AWebRunImportsAndBacksUpItsFilesAsCsvAndASecondRunKeepsThem) {
    putWebFiles();
    const std::string ordersText = fileText(importFolder() / "FWEB.CSV");
    // Both rounds import the same orders. The first stores them and moves its files; the second
    // finds the orders already stored and the backup names taken.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        core::Session& s = sessionOnProcess(m_web);
        ui().expectOpenFile((importFolder() / "FWEB.CSV").string());
        ui().expectOpenFile((importFolder() / "FWEBI.CSV").string());
        ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
        // In the second round the four orders are staged again but none is marked, since they were
        // imported before. Answering Yes then adds nothing.
        ui().expectYesNo(run == 1 ? "There are 4 orders marked to be imported from a total of 4."
                                  : "There are 0 orders marked to be imported from a total of 4.",
                         true);
        // The question about printing exceptions belongs to the first round only. With no order to
        // import it is not asked, so no answer is queued for it.
        if (run == 1) {
            ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), false);
        }
        runProgram(fennick::kWebProgram, s);
        finish();
        if (run == 1) {
            EXPECT_FALSE(fs::exists(importFolder() / "FWEB.CSV"));
            EXPECT_EQ(fileText(importFolder() / "WEB_ORDERS_0305.csv"), ordersText);
            EXPECT_TRUE(fs::exists(importFolder() / "WEB_ITEMS_0305.csv"));
            // The first round has moved the files away, so fresh copies are needed for the second.
            putWebFiles();
        } else {
            // The date is the same in both rounds, so the names ending in 0305 are taken and the
            // new files stay where they are.
            EXPECT_TRUE(fs::exists(importFolder() / "FWEB.CSV"));
            EXPECT_TRUE(fs::exists(importFolder() / "FWEBI.CSV"));
        }
    }
    // The order keeps its notes whole.
    EXPECT_EQ(rows("orders", {"odr_comm"})[0], std::string(fennick::kSpecialDeliveryNote) +
                                                   "\r\n\r\n" + std::string(fennick::kHolidayNote) +
                                                   "Mother's Day");
    // Each order once, with the ship methods of its words and the hold date of the order to
    // Canada (France is not in the country table: no code, no hold).
    EXPECT_EQ(rows("orders", {"oth_odrnum", "shipvia", "holduntil"}),
              (std::vector<std::string>{"5001|3|  /  /", "5002|2|03/12/2024", "5003|14|  /  /",
                                        "5004|1|  /  /"}));
}

// The derived fixture needs an instantiation of its own. The tests written for
// FennickImportersTest belong to that suite and are not run again here.
QUORVANE_INSTANTIATE_ENGINES(FennickRunTest);

}  // namespace quorvane::importers::testing
}  // namespace quorvane::importers::testing
