/*
 * Checks the Yahoo orders import from its text rules up to complete runs. Plain tests cover the
 * pure functions for names, expiry dates, countries and quotes. The data-step suite copies three
 * CSV files into an import folder, answers the file dialog and calls GetYahooData, then compares
 * the staging tables, the source table and the untouched input. The run suite builds on it with a
 * catalog, stock and a second process row, and follows import_yahoo_orders through review, orders,
 * payments and batch-named backups. Scripted answers must be queued before the call that asks for
 * them, and staging tables are closed before they are read.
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
#include "importers/import_yahoo_orders.h"
#include "importers/importer_fixture.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/decimal.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

// These names set the columns of the golden text in this order; the item fields below do the same
// for its second half. A change here needs a new expected text.
const std::vector<std::string> kOrderFields{
    "ordernum",   "refno",     "import",    "pending",    "date",     "time",      "firstname",
    "lastname",   "first_alt", "last_alt",  "addr",       "addr2",    "city",      "state",
    "zipcode",    "country",   "phone",     "addr_alt",   "city_alt", "zip_alt",   "cntry_alt",
    "phone_alt",  "email",     "shipvia",   "credit_crd", "card_num", "exp_date",  "approval",
    "odr_source", "shiptotal", "taxtotal",  "subtotal",   "total",    "comments",  "num_time",
    "ref_page",   "ent_point", "link_from", "warning",    "avs_code", "auto_type", "destinatn",
    "user1"};
const std::vector<std::string> kItemFields{"ordernum", "sku",       "item",    "desc",
                                           "qty",      "list_cost", "ext_cost"};

// --- the rules on Yahoo's values: pure --------------------------------------------------------

struct NameCase {
    const char* name;
    const char* first;
    const char* last;
};

TEST(YahooRulesTest, TheNameIsSplitAtItsFirstBlank) {
    // The first blank decides and the rest is trimmed: "Bo  Diddley  " splits after "Bo", and the
    // blanks around "Diddley" go. A leading blank is a split point as well, so " Lead Blank" has
    // no first name and "Lead Blank" as last name.
    for (const NameCase& c : std::vector<NameCase>{
             {"Mary Ann Smith", "Mary", "Ann Smith"},
             {"Cher", "Cher", ""},
             {" Lead Blank", "", "Lead Blank"},
             {"Bo  Diddley  ", "Bo", "Diddley"},
             {"", "", ""},
         }) {
        const SplitName split = splitYahooName(c.name);
        EXPECT_EQ(split.first, c.first) << c.name;
        EXPECT_EQ(split.last, c.last) << c.name;
    }
}

TEST(YahooRulesTest, ExpiryCountryAndDoubledQuotes) {
    // A four-digit year triggers the rewriting: "1/2007" gets a padded month and a two-digit year,
    // "01/07". With a two-digit year the text is left as it is, so "3/09" keeps its single-digit
    // month. Blanks around the value are dropped first.
    for (const auto& [text, staged] : std::vector<std::pair<const char*, const char*>>{
             {"1/2007", "01/07"},
             {"11/07", "11/07"},
             {" 12/2009 ", "12/09"},
             {"10/2010", "10/10"},
             {"3/09", "3/09"},
             {"", ""},
         }) {
        EXPECT_EQ(yahooExpiry(text), staged) << text;
    }
    // Case does not matter, nor does text before or after the words: "The united states" and
    // "United States of America" both become "United States". Another country passes through
    // unchanged.
    for (const auto& [text, staged] : std::vector<std::pair<const char*, const char*>>{
             {"United States of America", "United States"},
             {"UNITED STATES", "United States"},
             {"The united states", "United States"},
             {"Canada", "Canada"},
             {"", ""},
         }) {
        EXPECT_EQ(yahooCountry(text), staged) << text;
    }
    // A pair of adjacent quotes is removed altogether, not reduced to one quote as usual CSV
    // unescaping would do. Three quotes in a row lose one pair and leave one quote, four leave
    // nothing, and an empty quoted value between commas becomes an empty unquoted one.
    for (const auto& [text, kept] : std::vector<std::pair<const char*, const char*>>{
             {R"("Leave at the ""side"" door")", R"("Leave at the side door")"},
             {R"("a","","b")", R"("a",,"b")"},
             {R"(""")", R"(")"},
             {R"("""")", ""},
             {"no quotes", "no quotes"},
         }) {
        EXPECT_EQ(withoutDoubledQuotes(text), kept) << text;
    }
}

// --- the data step ----------------------------------------------------------------------------

class YahooImporterTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // One method is no card and two are, so that the card lookup can be tested against a key
        // that exists but must not be used for a card.
        for (const auto& [key, name, card] :
             std::vector<std::tuple<std::string, std::string, bool>>{
                 {"C", "Account", false}, {"V", "Visa", true}, {"X", "American Express", true}}) {
            appendRow(data(), "pmtmthds",
                      {{"methodkey", Value(key)},
                       {"pmtmethod", Value(name)},
                       {"creditcard", Value(card)}});
        }
        // Yahoo's method names lead to numbers 5 and 4, neither of which is in the shipmeth table
        // filled below. The mapping is thus seen to be taken as it stands, without a lookup in
        // shipmeth.
        appendRow(
            data(), "yahoo_shipmeth",
            {{"yahooship", Value(std::string("USPS Priority"))}, {"dvpsmnum", Value(int64_t{5})}});
        appendRow(data(), "yahoo_shipmeth",
                  {{"yahooship", Value(std::string("UPS Ground Service"))},
                   {"dvpsmnum", Value(int64_t{4})}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(int64_t{1})}, {"smname", Value(std::string("Ground"))}});
        // The fallback is found by a name beginning with "unknown" in either case; its number 9 is
        // what unmatched methods get in the tests below.
        appendRow(
            data(), "shipmeth",
            {{"smnum", Value(int64_t{9})}, {"smname", Value(std::string("Unknown carrier"))}});
        // Neither source begins with YAHOO and the highest number is 8, so a staging that has to
        // add the source gives it 9.
        appendRow(
            data(), "source",
            {{"src_num", Value(int64_t{3})}, {"src_name", Value(std::string("CALL CENTRE"))}});
        appendRow(data(), "source",
                  {{"src_num", Value(int64_t{8})}, {"src_name", Value(std::string("WEB"))}});
        m_process = addProcess("Yahoo", "import_yahoo_orders", "yahoo", importFolder().string());
    }

    /// The fixture's files copied into the import folder, all or only some.
    void copyFixture(const std::vector<std::string>& names = {"ORDERS.CSV", "Items.CSV",
                                                              "CustomFields.CSV"}) {
        // Overwriting is allowed because tests copy the files again into a folder that may still
        // hold some, for instance before a second run.
        for (const std::string& name : names) {
            fs::copy_file(fixtureFolder() / "yahoo" / name, importFolder() / name,
                          fs::copy_options::overwrite_existing);
        }
    }

    import::ImporterRun runOn(core::Session& s) {
        return ImporterTest::runOn(s, std::string(kYahooProgressText));
    }

// Names the process row that sessionOnProcess places a session on; SetUp fills it, and the run
// suite derives the number of its own row from it.
int64_t m_process = 0;
};  // namespace

TEST_P(YahooImporterTest, TheThreeFilesAreStagedAsTheirLayoutsSayAndTheOrdersFileStaysAsItCame) {
    copyFixture();
    // Rows from an earlier staging are present before the call, so the golden text also shows what
    // happens to leftovers.
    stageEarlierRows();
    const std::string delivered = fileText(importFolder() / "ORDERS.CSV");
    core::Session& s = sessionOnProcess(m_process);
    import::ImporterRun run = runOn(s);
    // A single dialog is answered. The items and custom-fields files are found beside the orders
    // file, and the list of shown dialogs further down would reveal a second question.
    ui().expectOpenFile((importFolder() / "ORDERS.CSV").string(), "Yahoo Orders file");
    ASSERT_EQ(GetYahooData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The items and custom-fields files of the import folder are taken without asking.
    EXPECT_EQ(shownOf(platform::ShownKind::OpenFile),
              std::vector<std::string>{"Yahoo Orders file"});
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Yahoo Orders Import \"ORDERS\" file.",
                                        std::string(kYahooProgressText)}));
    // The order is orders, items, custom fields. The run's inputs are what is later moved to the
    // backups, so all three must be recorded, including the two nobody was asked about.
    EXPECT_EQ(run.inputs,
              (std::vector<fs::path>{importFolder() / "ORDERS.CSV", importFolder() / "Items.CSV",
                                     importFolder() / "CustomFields.CSV"}));
    expectGolden("yahoo_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                     stagedFields("import_items", kItemFields));
    EXPECT_EQ(fileText(importFolder() / "ORDERS.CSV"), delivered);
    // No source began with YAHOO: one is added with the next number.
    EXPECT_EQ(rows("source", {"src_num", "src_name"}),
              (std::vector<std::string>{"3|CALL CENTRE", "8|WEB", "9|YAHOO"}));
    // The card numbers are kept only through the vault.
    std::string error;
    platform::CardVault* vault = s.context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    // The table is opened under an alias of its own, apart from the import tables that were closed
    // above.
    auto staged = data().open(*m_registry.find("import_orders"), "staged_cards");
    std::vector<std::string> clear;
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        // The encrypted field is decrypted under the context for staged cards. A result without a
        // value becomes an empty text here, which is how the third order, one without a card,
        // appears in the list.
        const auto number = vault->decrypt(staged->get("card_num_enc").display(), error,
                                           import::kStagedCardContext);
        clear.push_back(number ? number->reveal() : "");
    }
    EXPECT_EQ(clear, (std::vector<std::string>{"378282246310005", "4111111111111111", ""}));
}

TEST_P(YahooImporterTest, AnExistingYahooSourceIsUsedAndNoneIsAdded) {
    copyFixture();
    // "YAHOO STORE" is found by its beginning, so the name need not be exactly YAHOO. All three
    // orders get its number 4, and the source table keeps its three rows.
    appendRow(data(), "source",
              {{"src_num", Value(int64_t{4})}, {"src_name", Value(std::string("YAHOO STORE"))}});
    core::Session& s = sessionOnProcess(m_process);
    import::ImporterRun run = runOn(s);
    ui().expectOpenFile((importFolder() / "ORDERS.CSV").string());
    ASSERT_EQ(GetYahooData(run), 0);
    import::CloseImportTables(s);
    finish();
    // The text starts with a heading line of field names, followed by one line for each staged
    // order.
    EXPECT_EQ(stagedFields("import_orders", {"odr_source"}), "odr_source\n4\n4\n4\n");
    EXPECT_EQ(rows("source", {"src_num"}), (std::vector<std::string>{"3", "8", "4"}));
}

TEST_P(YahooImporterTest, ShipMethodAndCardLetterTakeTheirFallbacks) {
    core::Session& s = sessionOnProcess(m_process);
    // The text matches when it is the beginning of a mapped name, with case and outer blanks
    // ignored: "UPS Ground" finds "UPS Ground Service" and gets 4. The reverse does not hold: "UPS
    // Ground Service Plus" is longer than the mapped name and falls to 9.
    for (const auto& [text, method] : std::vector<std::pair<const char*, int64_t>>{
             {"UPS Ground", 4},
             {" ups ground service ", 4},
             {"USPS", 5},
             {"UPS Ground Service Plus", 9},
             {"Pony Express", 9},
             {"", 9},
         }) {
        EXPECT_EQ(yahooShipMethod(s, text), method) << text;
    }
    // Two letters, O and A, lead to American Express under its key X. Other letters are looked up
    // as method keys whatever their case, and count only if the method is marked as a card.
    for (const auto& [letter, key] : std::vector<std::pair<const char*, const char*>>{
             {"O", "X"},
             {"A", "X"},
             {"v", "V"},
             {"C", ""},  // a method that is no card
             {"D", ""},
             {"", ""},
         }) {
        EXPECT_EQ(yahooCardMethod(s, letter), key) << letter;
    }
    finish();
    // Without a method named UNKNOWN the engine's default is left to choose.
    emptyTable("shipmeth");
    // A new session is taken after the table was emptied. Without the unknown method the fallback
    // is 0, while "USPS Priority" still gives 5, since the mapping does not depend on shipmeth.
    core::Session& again = sessionOnProcess(m_process);
    EXPECT_EQ(yahooShipMethod(again, "Pony Express"), 0);
    EXPECT_EQ(yahooShipMethod(again, "USPS Priority"), 5);
    finish();
}

/// One refusal of the data step: how the files are spoiled and what is said.
struct YahooRefusal {
    const char* name;
    const char* file;                                 // the file rewritten, "" for none
    std::string text;                                 // its new text
    bool itemsInFolder;                               // Items.CSV lies in the import folder
    // An answer without a value stands for a cancelled dialog; a path stands for a chosen file.
    std::vector<std::optional<std::string>> dialogs;  // answers, in order
    // Compared as the beginning of the last message, so it may leave off the tail of a longer
    // text.
    std::string message;
};

TEST_P(YahooImporterTest, ABadFileOrACancelledDialogStagesNothing) {
    const std::string heading =
        fileText(fixtureFolder() / "yahoo" / "ORDERS.CSV").substr(0, 50);  // any heading
    const std::string orders = (importFolder() / "ORDERS.CSV").string();
    const std::vector<YahooRefusal> cases{
        {"ShortOrdersLine",
         "ORDERS.CSV",
         "heading\r\n5001,\"x\",3\r\n",
         true,
         {orders},
         "Line 2 of ORDERS.CSV: ship_name: the line ends before this column"},
        {"LongItemsLine",
         "Items.CSV",
         "heading\r\n5001,1,\"a\",\"A100\",1,2.00,2.00,7\r\n",
         true,
         {orders},
         "Line 2 of Items.CSV: 8 values where at most 7 are allowed"},
        {"BadCustomNumber",
         "CustomFields.CSV",
         "heading\r\nabc,\"AUTOMOBILE\",\"Van\"\r\n",
         true,
         {orders},
         "Line 2 of CustomFields.CSV: ordernum: \"abc\" is not a number"},
        {"HeadingOnly",
         "ORDERS.CSV",
         heading + "\r\n",
         true,
         {orders},
         "Yahoo Order import file is empty."},
        {"OrdersNotChosen", "", "", true, {std::nullopt}, "Import aborted."},
        {"ItemsNotChosen", "", "", false, {orders, std::nullopt}, "Import aborted."},
    };
    for (const YahooRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, since the previous one may have left a spoiled file
        // or lacked Items.CSV.
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        copyFixture();
        if (!c.itemsInFolder) {
            fs::remove(importFolder() / "Items.CSV");
        }
        // The spoiled text is written after the copy; the other way round the copy would overwrite
        // it with the good file.
        if (std::string(c.file).size() > 0) {
            writeFile(importFolder() / c.file, c.text);
        }
        // Both staging tables are emptied first, so that the earlier rows do not pile up from case
        // to case and each snapshot starts from the same state.
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        // Taken after the spoiling, so the later comparison is with the file as this case
        // delivered it.
        const std::string delivered = fileText(importFolder() / "ORDERS.CSV");
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s);
        for (const std::optional<std::string>& answer : c.dialogs) {
            ui().expectOpenFile(answer);
        }
        EXPECT_EQ(GetYahooData(run), -1);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message);
        EXPECT_EQ(stagingSnapshot(), before);
        EXPECT_EQ(fileText(importFolder() / "ORDERS.CSV"), delivered);
        // A refused import must not add the YAHOO source either, although a successful one does so
        // with these same seeds.
        EXPECT_EQ(rows("source", {"src_name"}), (std::vector<std::string>{"CALL CENTRE", "WEB"}));
    }
}

QUORVANE_INSTANTIATE_ENGINES(YahooImporterTest);

// --- whole runs through the engine ------------------------------------------------------------

class YahooRunTest : public YahooImporterTest {
protected:
    void SetUp() override {
        YahooImporterTest::SetUp();
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value(std::string("Main"))},
                   {"catcode", Value(std::string("MAIN"))}});
        for (const auto& [code, desc] : std::vector<std::pair<std::string, std::string>>{
                 {"A100", "Blue mug"}, {"B200", "Gift box"}, {"C300", "Note card"}}) {
            // The engine run needs more than staging does: each code gets an active item, an
            // active stock row and a place in catalog 1, the catalog the process row below names.
            appendRow(data(), "skus",
                      {{"item", Value(code)},
                       {"sku", Value(code)},
                       {"active", Value(true)},
                       {"desc", Value(desc)}});
            appendRow(data(), "skumast",
                      {{"sku", Value(code)},
                       {"active", Value(true)},
                       {"defaultdsc", Value(desc)},
                       {"unlist", Value(platform::Decimal::parseOrThrow("5.00"))},
                       {"onhand", Value(int64_t{100})}});
            appendRow(data(), "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(code)}});
        }
        appendRow(data(), "import_orders_programs",
                  {{"process", Value(std::string("Yahoo run"))},
                   {"program", Value(std::string(kYahooProgram))},
                   {"sourcecode", Value(std::string("yahoo"))},
                   {"importdir", Value(importFolder().string())},
                   {"sales_id", Value(std::string("IMP"))},
                   {"catnum", Value(std::string("1"))},
                   {"dedup", Value(std::string("No"))},
                   {"caddrcase", Value(std::string("As Is"))}});
        // The process row appended just above follows the base suite's one directly, so its number
        // is one higher. Adding another process row between the two would break this.
        m_run = m_process + 1;
    }

    // Queues the file choice and the review together, because each normal run asks for both, in
    // this order. Pressing the import button is what lets the run go on; a form left alone counts
    // as cancelled.
    void answerReview() {
        ui().expectOpenFile((importFolder() / "ORDERS.CSV").string());
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    }

    int64_t m_run = 0;
};

TEST_P(YahooRunTest, ARunImportsTheOrdersAndBacksUpUnderItsBatchNumberAndSoDoesASecondRun) {
    copyFixture();
    // The three texts are kept before the run, which moves the files away; the backups are
    // compared with them afterwards.
    const std::string orders = fileText(importFolder() / "ORDERS.CSV");
    const std::string items = fileText(importFolder() / "Items.CSV");
    const std::string custom = fileText(importFolder() / "CustomFields.CSV");
    core::Session& s = sessionOnProcess(m_run);
    answerReview();
    ui().expectYesNo(
        "There are 3 orders marked to be imported from a total of 3.\r\rContinue with process?",
        true);
    EXPECT_EQ(import_yahoo_orders(s), 0);
    finish();
    EXPECT_EQ(rows("import_orders_batches", {"batchnum", "source", "imported"}),
              std::vector<std::string>{"1|YAHOO|3"});
    EXPECT_EQ(ordersOfBatch(1), 3);
    // The orders keep the totals Yahoo sent; the lines their list price times quantity, the
    // shipping and tax lines gone into the totals.
    EXPECT_EQ(rows("orders", {"odr_total", "shipping", "tax", "subtotal", "shipvia"}),
              (std::vector<std::string>{"46.2|5|1.2|40|4", "15|0|0|15|9", "8|0|0|8|9"}));
    EXPECT_EQ(rows("items", {"item", "quanto", "it_total"}),
              (std::vector<std::string>{"A100|2|20", "B200|1|20", "A100|3|15", "C300|1|8"}));
    // The card orders are paid by their card, the number kept through the vault; the order
    // without a card gets no payment.
    EXPECT_EQ(rows("payments", {"paymop", "paycctype", "payccnum", "payccexp", "payapprov"}),
              (std::vector<std::string>{"R|X|***********0005|01/07|A1B2",
                                        "R|V|************1111|11/07|"}));
    const fs::path backup = importFolder() / "Backup";
    EXPECT_EQ(fileText(backup / "YAHOO_ORDERS__Batch_No_1_BACKUP.CSV"), orders);
    EXPECT_EQ(fileText(backup / "YAHOO_Items__Batch_No_1_BACKUP.CSV"), items);
    EXPECT_EQ(fileText(backup / "YAHOO_CustomFields__Batch_No_1_BACKUP.CSV"), custom);
    EXPECT_FALSE(fs::exists(importFolder() / "ORDERS.CSV"));

    // The same files again that day, run by its program name as a process names it: the
    // review leaves the imported orders out, and the backups, named by the new batch, are
    // made beside the first ones.
    copyFixture();
    import::ImporterRegistry registry;
    registerYahooImporter(registry);
    // The lookup succeeds with capitals and outer blanks, so a program name typed that way into a
    // process row still finds its importer.
    const import::ImporterRegistry::Program* program = registry.find(" IMPORT_YAHOO_ORDERS ");
    ASSERT_NE(program, nullptr);
    core::Session& again = sessionOnProcess(m_run);
    answerReview();
    // All three orders are staged again but none is marked, as they were imported under batch 1.
    // The run still takes batch number 2 and makes its backups, with no orders in that batch.
    ui().expectYesNo("There are 0 orders marked to be imported from a total of 3.", true);
    (*program)(again);
    finish();
    EXPECT_EQ(ordersOfBatch(2), 0);
    for (const char* name :
         {"YAHOO_ORDERS__Batch_No_2_BACKUP.CSV", "YAHOO_Items__Batch_No_2_BACKUP.CSV",
          "YAHOO_CustomFields__Batch_No_2_BACKUP.CSV"}) {
        EXPECT_TRUE(fs::exists(backup / name)) << name;
    }
    // The first batch's backup is still there, which is why the batch number belongs in the name:
    // both runs use the same input names.
    EXPECT_TRUE(fs::exists(backup / "YAHOO_ORDERS__Batch_No_1_BACKUP.CSV"));
    EXPECT_FALSE(fs::exists(importFolder() / "Items.CSV"));
}

TEST_P(YahooRunTest, ACancelledReviewSaysSoAndLeavesTheFiles) {
    copyFixture();
    core::Session& s = sessionOnProcess(m_run);
    ui().expectOpenFile((importFolder() / "ORDERS.CSV").string());
    // The handler does nothing, so the form ends without the import button having been pressed,
    // and that is taken as a cancel.
    screens().expect("import_orders_grid", [](platform::ScreenModel&) {});
    // A cancelled review returns 1, apart from the 0 of a finished run. The inputs stay where they
    // are and no backup folder is made, so the import can be started again.
    EXPECT_EQ(import_yahoo_orders(s), 1);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Yahoo order import process cancelled.");
    for (const char* name : {"ORDERS.CSV", "Items.CSV", "CustomFields.CSV"}) {
        EXPECT_TRUE(fs::exists(importFolder() / name)) << name;
    }
    EXPECT_FALSE(fs::exists(importFolder() / "Backup"));
}

TEST_P(YahooRunTest, AnInterruptedRunIsFinishedAtTheNextStartAndBackedUpUnderItsBatch) {
    copyFixture();
    // A run killed after its record was made and before its first row: its rows staged, its
    // inputs not yet moved.
    {
        // The data step is run alone and its session finished, which leaves staged rows without
        // any orders made from them. The block keeps this session apart from the one that resumes.
        core::Session& s = sessionOnProcess(m_run);
        import::ImporterRun run = runOn(s);
        ui().expectOpenFile((importFolder() / "ORDERS.CSV").string());
        ASSERT_EQ(GetYahooData(run), 0);
        import::CloseImportTables(s);
        finish();
    }
    std::string inputs;
    for (const char* name : {"ORDERS.CSV", "Items.CSV", "CustomFields.CSV"}) {
        // The paths are joined by line breaks in one field, in the order in which the data step
        // records its inputs. The resumed run has to find its files from this text.
        inputs += (inputs.empty() ? "" : "\n") + (importFolder() / name).string();
    }
    // An unclosed record with 3 orders selected and none done is what the next start looks for. It
    // points to the process row through m_run, and its batch number 9 is the one the finished run
    // must keep.
    appendRow(data(), "import_runs",
              {{"batchnum", Value(int64_t{9})},
               {"source", Value(std::string("YAHOO"))},
               {"process", Value(std::string("Yahoo run"))},
               {"proc_recno", Value(m_run)},
               {"logfile", Value((importFolder() / "ORDERS.LOG").string())},
               {"inputs", Value(inputs)},
               {"selected", Value(int64_t{3})},
               {"closed", Value(false)}});
    core::Session& s = sessionOnProcess(m_run);
    // One question is all that is answered here: no file dialog and no review are queued, since
    // the resumed run works from the rows already staged.
    ui().expectYesNo("An import run (batch 9) was interrupted after 0 of 3 orders. Finish it now?",
                     true);
    EXPECT_EQ(import_yahoo_orders(s), 0);
    finish();
    // All three orders land in batch 9, not in a new batch, and the backups below carry the same
    // number.
    EXPECT_EQ(ordersOfBatch(9), 3);
    for (const char* name : {"ORDERS", "Items", "CustomFields"}) {
        EXPECT_TRUE(fs::exists(importFolder() / "Backup" /
                               (std::string("YAHOO_") + name + "__Batch_No_9_BACKUP.CSV")))
            << name;
    }
}

QUORVANE_INSTANTIATE_ENGINES(YahooRunTest);

}  // namespace quorvane::importers::testing
}  // namespace quorvane::importers::testing
