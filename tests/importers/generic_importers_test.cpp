/*
 * Runs the proxy and web order importers against scripted dialogs and screens, and checks what
 * they leave in the staging tables, the import folder and the batch records. The first tests stay
 * small: a pure word lookup, the two data steps and the shared row steps. Later ones call the
 * whole programs through their refusals, a normal run, a declined run and a resumed one. Answers
 * are queued before the call that will ask for them, because the importer runs to its end inside
 * that call. Each importer test goes through a session opened on a process row, whose number the
 * fixtures keep or hand out.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "import/import_exceptions.h"
#include "import/import_grid.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_proxy_orders.h"
#include "importers/import_web_orders.h"
#include "importers/importer_fixture.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/ui/screens.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;

// The columns are printed in this order into both golden texts, so moving, adding or dropping a
// name here changes what "proxy_staged" and "web_staged" must contain.
const std::vector<std::string> kOrderFields{
    "ordernum",   "refno",      "import",    "pending",  "holdreason", "mop",
    "cardtype",   "credit_crd", "card_num",  "exp_date", "odr_source", "source",
    "dvpcustnum", "webcustnum", "firstname", "city",     "date",       "total"};
const std::vector<std::string> kItemFields{"ordernum", "sku",       "item",    "desc",
                                           "qty",      "list_cost", "ext_cost"};

// --- payment words: pure --------------------------------------------------------------------

struct WordCase {
    // Becomes the last part of the GoogleTest test name, so it must be unique in the list and hold
    // only letters, digits or underscores.
    const char* name;
    const char* word;
    const char* mop;
    // Empty when no card type is expected, which covers both the non-card words and the words that
    // are not recognised.
    const char* cardtype;
};

// Derives straight from GoogleTest and not from the importer fixture, since the lookup needs no
// session, database or folder.
class ProxyPaymentTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ProxyPaymentTest, TheWordsBeginningGivesTheCodes) {
    const WordCase& c = GetParam();
    const ProxyPayment payment = proxyPayment(c.word);
    EXPECT_EQ(payment.mop, c.mop);
    EXPECT_EQ(payment.cardtype, c.cardtype);
}

// The match is on the beginning of the word and is case-sensitive. "CHECK #1043" gives C because
// it starts with CHECK, while "CHEC", " CHECK" and "Visa" match nothing. A word that matches
// nothing, the empty one included, falls back to R with no card type, whereas "VISA" gives R with
// V.
INSTANTIATE_TEST_SUITE_P(
    Words, ProxyPaymentTest,
    ::testing::Values(
        WordCase{"Check", "CHECK", "C", ""}, WordCase{"CheckWithNumber", "CHECK #1043", "C", ""},
        WordCase{"MoneyOrder", "MONEY ORDER", "M", ""},
        WordCase{"PurchaseOrder", "PURCHASE ORDER 77", "P", ""},
        WordCase{"GiftCertificate", "GIFT CERTIFICATE", "G", ""},
        WordCase{"Visa", "VISA", "R", "V"}, WordCase{"VisaCard", "VISA CARD", "R", "V"},
        WordCase{"MasterCard", "MASTERCARD", "R", "M"},
        WordCase{"Amex", "AMERICAN EXPRESS", "R", "A"}, WordCase{"Discover", "DISCOVER", "R", "D"},
        WordCase{"Diners", "DINERS CLUB", "R", "N"}, WordCase{"NotInCapitals", "Visa", "R", ""},
        WordCase{"ShorterThanTheWord", "CHEC", "R", ""},
        WordCase{"LeadingBlank", " CHECK", "R", ""}, WordCase{"Empty", "", "R", ""},
        WordCase{"Unknown", "BARTER", "R", ""}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return info.param.name; });

// --- the data steps and the common path -----------------------------------------------------

class GenericImportersTest : public ImporterTest {
protected:
    // The base set-up runs first because the rows below go into the store it provides. Those rows
    // are shared by every test of this fixture and of the one derived from it.
    void SetUp() override {
        ImporterTest::SetUp();
        appendRow(data(), "skus",
                  {{"item", Value(std::string("A100"))},
                   {"sku", Value(std::string("A100"))},
                   {"desc", Value(std::string("Blue mug"))}});
        // A100 is the beginning of A1000, so a lookup that matched on beginnings could be told
        // from an exact one. The row-step test relies on this when it looks up A10 and expects to
        // find nothing.
        appendRow(data(), "skus",
                  {{"item", Value(std::string("A1000"))},
                   {"sku", Value(std::string("A1000"))},
                   {"desc", Value(std::string("Longer code"))}});
        appendRow(data(), "skus",
                  {{"item", Value(std::string("B200"))},
                   {"sku", Value(std::string("B200"))},
                   {"desc", Value(std::string("Gift box of the catalog"))}});
        appendRow(
            data(), "source",
            {{"src_num", Value(int64_t{3})}, {"src_name", Value(std::string("CALL CENTRE"))}});
        appendRow(
            data(), "source",
            {{"src_num", Value(int64_t{7})}, {"src_name", Value(std::string("PROXY ORDERS"))}});
        // Two source names begin with PROXY, and the one appended first has the higher number, 7
        // against 5. Choosing by row order and choosing by number would therefore give different
        // rows.
        appendRow(
            data(), "source",
            {{"src_num", Value(int64_t{5})}, {"src_name", Value(std::string("PROXY LATER"))}});
        // Both processes read from the same import folder, so a test has to write only the fixture
        // files that its own importer should meet.
        m_proxy = addProcess("Proxy Orders", "import_proxy_orders", "pxy", importFolder().string());
        m_web = addProcess("Web Orders", "import_web_orders", "web", importFolder().string());
    }

// Number of the process row, filled in by SetUp and passed to sessionOnProcess to decide which
// importer's settings the session runs with.
int64_t m_proxy = 0;
int64_t m_web = 0;
};  // namespace

// Only the orders dialog is scripted here. The items table has to be found from the orders name,
// ORDERS.O12 leading to ORDERS.I12 in the same folder.
TEST_P(GenericImportersTest, TheProxyDataStepStagesThePairByFieldName) {
    ASSERT_TRUE(makeDbfFixture("proxy", importFolder()));
    // Rows are put into staging beforehand so that the golden text also shows what the data step
    // does with leftovers from an earlier import.
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_proxy);
    import::ImporterRun run = runOn(s, " Importing proxy orders data ... ");
    ui().expectOpenFile((importFolder() / "ORDERS.O12").string(), "Proxy Orders table");
    ASSERT_EQ(GetProxyData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The items table beside the orders table is taken without asking.
    EXPECT_EQ(shownOf(platform::ShownKind::OpenFile),
              std::vector<std::string>{"Proxy Orders table"});
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Proxy Import \"ORDERS\" table.",
                                        " Importing proxy orders data ... "}));
    // Orders come first and items second. The day backups pair the inputs with their name prefixes
    // by position, so this order has to hold.
    EXPECT_EQ(run.inputs, (std::vector<fs::path>{importFolder() / "ORDERS.O12",
                                                 importFolder() / "ORDERS.I12"}));
    // Both tables go into one golden text, with a line of two dashes between them, so a single
    // comparison covers the headers and lines together.
    expectGolden("proxy_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                     stagedFields("import_items", kItemFields));
}

TEST_P(GenericImportersTest, TheProxyItemsTableIsAskedForWhenNoneIsBeside) {
    ASSERT_TRUE(makeDbfFixture("proxy", importFolder()));
    // The new name differs in its stem as well as in its extension, so nothing beside ORDERS.O12
    // can pass for its items table and the second dialog has to appear.
    fs::rename(importFolder() / "ORDERS.I12", importFolder() / "LINES.I34");
    struct Case {
        const char* name;
        // No value stands for the operator closing the dialog without choosing a file.
        std::optional<std::string> items;
        int result;
        std::vector<std::string> messages;
    };
    // The cancelled case runs first and must leave staging untouched. The chosen case then starts
    // from the same files and the same tables.
    const std::vector<Case> cases{
        {"Cancelled", std::nullopt, -1, {"Import aborted."}},
        {"Chosen", (importFolder() / "LINES.I34").string(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, before the session opens, so that the comparison below covers
        // the whole data step.
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_proxy);
        import::ImporterRun run = runOn(s, " Importing proxy orders data ... ");
        ui().expectOpenFile((importFolder() / "ORDERS.O12").string(), "Proxy Orders table");
        ui().expectOpenFile(c.items, "Proxy Items table");
        EXPECT_EQ(GetProxyData(run), c.result);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(messages(), c.messages);
        // Index 2 is the third wait text. The request to select the orders table and the importing
        // text come before it, so the items table is asked for only once the orders table is
        // chosen.
        EXPECT_EQ(shownOf(platform::ShownKind::Wait)[2],
                  "Please select the Proxy Import \"ITEMS\" table.");
        if (c.result != 0) {
            // By the time the items dialog is cancelled the orders table has already been chosen,
            // yet none of its rows may have reached staging.
            EXPECT_EQ(stagingSnapshot(), before);
        } else {
            // Four lines for three orders: 1001 has two lines, while 1002 and 1003 have one each.
            EXPECT_EQ(stagedFields("import_items", {"ordernum"}),
                      "ordernum\n1001\n1001\n1002\n1003\n");
        }
    }
}

// Unlike the proxy step, the web step asks for both files by dialog, so two answers are queued in
// the order in which they will be used.
TEST_P(GenericImportersTest, TheWebDataStepStagesThePairAndAddsTheWebSourceKey) {
    ASSERT_TRUE(makeDbfFixture("web", importFolder()));
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    ui().expectOpenFile((importFolder() / "WEB0412.DBF").string(), "Web Page Orders (DBF) file");
    ui().expectOpenFile((importFolder() / "WEBITEMS.DBF").string(), "Web Page Items (DBF) file");
    ASSERT_EQ(GetWebData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The importing text appears twice because each select text replaces it and it is put back
    // once that file has been chosen.
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Web Page Orders Import \"ORDERS\" DBF file.",
                                        " Importing web page orders data ... ",
                                        "Select the Web Page Items \"ITEMS\" DBF file.",
                                        " Importing web page orders data ... "}));
    expectGolden("web_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                   stagedFields("import_items", kItemFields));
    // No advert beginning with WEB exists beforehand, so the step adds this row itself. Its month
    // and day are the ones that appear as 0305 in the backup names of the later tests.
    EXPECT_EQ(stagedFields("adverts", {"advert", "addesc", "addate", "active"}),
              "advert\taddesc\taddate\tactive\nWEB\tWeb Orders from the WEB\t03/05/2024\t.T.\n");
    // The card numbers and security codes are kept only through the vault.
    EXPECT_EQ(
        stagedFields("import_orders", {"cvv2", "card_num_first6", "card_num_last4"}),
        "cvv2\tcard_num_first6\tcard_num_last4\n***\t411111\t1111\n\t\t\n***\t550000\t0004\n");
    std::string error;
    platform::CardVault* vault = s.context().cardVault(error);
    // The loop below uses the pointer, so the test has to stop here when there is no vault, and it
    // prints the reason the vault gave.
    ASSERT_NE(vault, nullptr) << error;
    auto staged = data().open(*m_registry.find("import_orders"), "staged_cards");
    std::vector<std::string> clear;
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        // The number is decrypted under the staging context and the code under the payments one.
        // Both constants have to agree with those the data step encrypts with, or the texts
        // compared below come out empty.
        const auto number = vault->decrypt(staged->get("card_num_enc").display(), error,
                                           import::kStagedCardContext);
        const auto code =
            vault->decrypt(staged->get("cvv2_enc").display(), error, payments::kPaymentCvvContext);
        clear.push_back((number ? number->reveal() : "") + "/" + (code ? code->reveal() : ""));
    }
    // The second order carries neither a number nor a code, so its entry is the bare slash. It
    // matches the blank line in the masked columns checked above.
    EXPECT_EQ(clear,
              (std::vector<std::string>{"4111111111111111/123", "/", "5500000000000004/9876"}));
}

// An existing key such as WEB05 is enough to stop the step from adding its own WEB row, because
// only the beginning of the key counts.
TEST_P(GenericImportersTest, AWebKeyAlreadyBeginningWithWebAddsNoRow) {
    ASSERT_TRUE(makeDbfFixture("web", importFolder()));
    addAdvert("WEB05", "Spring web orders");
    core::Session& s = sessionOnProcess(m_web);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    ui().expectOpenFile((importFolder() / "WEB0412.DBF").string());
    ui().expectOpenFile((importFolder() / "WEBITEMS.DBF").string());
    ASSERT_EQ(GetWebData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(stagedFields("adverts", {"advert"}), "advert\nWEB05\n");
    // The orders still carry the plain WEB and do not take over the existing WEB05.
    EXPECT_EQ(stagedFields("import_orders", {"source"}), "source\nWEB\nWEB\nWEB\n");
}

TEST_P(GenericImportersTest, DayBackupsKeepDbfAndASecondRunTheSameDayKeepsItsInputs) {
    ASSERT_TRUE(makeDbfFixture("proxy", importFolder()));
    core::Session& s = sessionOnProcess(m_proxy);
    import::ImporterRun run = runOn(s, {});
    // The inputs are set by hand because the data step is not run here. The backup step works from
    // this list alone, the first file taking the first prefix.
    run.inputs = {importFolder() / "ORDERS.O12", importFolder() / "ORDERS.I12"};
    // The contents are read before the backup, since the files are gone from these paths
    // afterwards.
    const std::string orders = fileText(run.inputs[0]);
    const std::string items = fileText(run.inputs[1]);
    import::makeDayBackups(run, {"PROXY_ORDERS_", "PROXY_ITEMS_"});
    EXPECT_FALSE(fs::exists(run.inputs[0]));
    EXPECT_FALSE(fs::exists(run.inputs[1]));
    // The name is the prefix, then month and day, then DBF. The O12 and I12 extensions of the
    // inputs are not carried over.
    EXPECT_EQ(fileText(importFolder() / "PROXY_ORDERS_0305.DBF"), orders);
    EXPECT_EQ(fileText(importFolder() / "PROXY_ITEMS_0305.DBF"), items);

    // The second run of the day: its files stay where they are, ready to be imported again.
    writeFile(run.inputs[0], "second orders");
    writeFile(run.inputs[1], "second items");
    import::makeDayBackups(run, {"PROXY_ORDERS_", "PROXY_ITEMS_"});
    // The second files hold other text than the first, so a backup that had been overwritten would
    // show in the two comparisons that follow.
    EXPECT_EQ(fileText(run.inputs[0]), "second orders");
    EXPECT_EQ(fileText(run.inputs[1]), "second items");
    EXPECT_EQ(fileText(importFolder() / "PROXY_ORDERS_0305.DBF"), orders);
    EXPECT_EQ(fileText(importFolder() / "PROXY_ITEMS_0305.DBF"), items);
}

TEST_P(GenericImportersTest, TheStandardRowStepsSetWhatTheirTableSays) {
    core::Session& s = sessionOnProcess(m_proxy);
    // A record built from the table's definition alone, so the row steps can be tried without
    // storing anything.
    platform::Record order(*m_registry.find("import_orders"));
    order.set("ordernum", Value(int64_t{4501}));
    order.set("refno", Value(std::string("KEEP-1")));
    order.set("ccnum_alt", Value(std::string("4111-1111 1111.1111")));
    import::setReferenceNumber(order, true);
    // With true, a reference that is already there is kept. With false it is replaced by the order
    // number, here 4501.
    EXPECT_EQ(order.get("refno").display(), "KEEP-1");
    import::setReferenceNumber(order, false);
    EXPECT_EQ(order.get("refno").display(), "4501");
    import::keepCardDigits(order, "ccnum_alt");
    // The hyphen, the blank and the dot are all dropped from the alternate field, and the sixteen
    // digits that remain go into card_num.
    EXPECT_EQ(order.get("card_num").display(), "4111111111111111");
    import::markLinelessOrder(order, {4500, 4502});
    // The list holds the order numbers that have lines. 4501 lies between 4500 and 4502 but is not
    // in the list, so it is held: membership counts, not the range.
    EXPECT_TRUE(platform::logicalOf(order.get("pending")));
    EXPECT_EQ(order.get("holdreason").display(), "No items found in import file for this order");
    // The opposite case: 4502 is in the list, so the order keeps its pending flag unset.
    platform::Record kept(*m_registry.find("import_orders"));
    kept.set("ordernum", Value(int64_t{4502}));
    import::markLinelessOrder(kept, {4500, 4502});
    EXPECT_FALSE(platform::logicalOf(kept.get("pending")));

    struct LineCase {
        const char* sku;
        const char* item;
        const char* desc;
        const char* staged;  // sku|item|desc after both line steps
    };
    // A sku is put in capitals and copied to an empty item, so a100 becomes A100 in both. In the
    // second row the item is already given, so it stays B200 and the text follows the item and not
    // the sku. Text already present is kept. A10 only begins other codes and finds no text, and an
    // empty sku leaves all three fields empty.
    for (const LineCase& c : std::vector<LineCase>{
             {"a100", "", "", "A100|A100|Blue mug"},
             {"a1000", "b200", "", "A1000|B200|Gift box of the catalog"},
             {"b200", "", "Own words", "B200|B200|Own words"},
             {"A10", "", "", "A10|A10|"},
             {"", "", "", "||"},
         }) {
        platform::Record line(*m_registry.find("import_items"));
        line.set("sku", Value(std::string(c.sku)));
        line.set("item", Value(std::string(c.item)));
        line.set("desc", Value(std::string(c.desc)));
        import::itemCodeFromSku(line);
        import::lineTextFromSkuList(s, line, "item");
        EXPECT_EQ(line.get("sku").display() + "|" + line.get("item").display() + "|" +
                      line.get("desc").display(),
                  c.staged)
            << c.sku;
    }
    finish();
}

// --- the refusals of the common path ----------------------------------------------------------

TEST_P(GenericImportersTest, MissingStagingTablesStopTheRunBeforeAnything) {
    platform::Database& db = data();
    const std::string physical = db.physicalName(*m_registry.find("import_items"));
    // The staging table is a view over a base table with the suffix __all. The view goes first
    // because it depends on the table, and some engines refuse to drop a table that is still in
    // use by a view.
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
    core::Session& s = sessionOnProcess(m_proxy);
    EXPECT_EQ(import_proxy_orders(s), 1);
    finish();
    // The whole record of what was shown is compared, not just the messages, so a wait text or a
    // file dialog before the refusal would fail the test.
    EXPECT_EQ(ui().shown(),
              (std::vector<platform::ShownEntry>{
                  {platform::ShownKind::Message,
                   "Files required for this procedure are not available.\r\rContact system "
                   "administrator."}}));
}

/// One refusal of the common path: what the folder holds, how the operator answers, and
/// what the run leaves.
struct RefusalCase {
    const char* name;
    const char* fixture;  // the DBF fixture written into the import folder
    // Queues the operator's answers before the program starts; it receives the import folder so
    // that it can build the full path of the file to choose.
    std::function<void(platform::ScriptedUi&, platform::ScriptedScreens&, const fs::path&)> script;
    // A stop in the data step ends the program with 0, whereas a cancelled review ends it with 1.
    int result;
    std::string message;  // the last message shown
    bool staged;          // the staging tables hold the file's rows afterwards
};

TEST_P(GenericImportersTest, EachRefusalOfTheCommonPathKeepsWhatItShould) {
    // The case scripts below capture this by reference, so it has to be declared before the list
    // and outlive it.
    const auto chooseOrders = [](platform::ScriptedUi& ui, const fs::path& folder) {
        ui.expectOpenFile((folder / "ORDERS.O12").string(), "Proxy Orders table");
    };
    const std::vector<RefusalCase> cases{
        {"OrdersTableNotChosen", "proxy",
         [](platform::ScriptedUi& ui, platform::ScriptedScreens&, const fs::path&) {
             ui.expectOpenFile(std::nullopt, "Proxy Orders table");
         },
         0, "Import aborted.", false},
        {"BadRecord", "proxy_bad",
         [&](platform::ScriptedUi& ui, platform::ScriptedScreens&, const fs::path& folder) {
             chooseOrders(ui, folder);
         },
         0, "Record 2 of ORDERS.O12: total: \"12,50\" is not a number", false},
        {"BadItemsRecord", "proxy_bad_items",
         [&](platform::ScriptedUi& ui, platform::ScriptedScreens&, const fs::path& folder) {
             chooseOrders(ui, folder);
         },
         0, "Record 3 of ORDERS.I12: qty: \"two\" is not a number", false},
        {"TwoOrdersUnderOneNumber", "proxy_twice",
         [&](platform::ScriptedUi& ui, platform::ScriptedScreens&, const fs::path& folder) {
             chooseOrders(ui, folder);
         },
         0,
         "Record 3 of ORDERS.O12: ordernum: order 1001 is already in record 1; no order is "
         "staged twice.",
         false},
        {"ReviewCancelled", "proxy",
         [&](platform::ScriptedUi& ui, platform::ScriptedScreens& screens, const fs::path& folder) {
             chooseOrders(ui, folder);
             // The review finds orders it holds and offers to show only those.
             ui.expectYesNo("marked as PENDING HOLD", false);
             // The grid closed by its close box.
             screens.expect("import_orders_grid", [](platform::ScreenModel&) {});
         },
         1, "Proxy order import process cancelled.", true},
    };
    addLogin("ANN", "*NONE*");
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one set of tables, so both are cleared each time. A log
        // or input left by one case would otherwise count against the next.
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        emptyTable("import_orders");
        emptyTable("import_items");
        // The leftovers go in after the tables are emptied, so the snapshot is not of empty tables
        // and a refusal that wiped staging would be noticed.
        stageEarlierRows();
        ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
        std::vector<fs::path> inputs;
        // The list is taken from the folder because the fixtures differ. The order in which the
        // folder gives its entries does not matter, as each file is only checked for existence.
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            inputs.push_back(entry.path());
        }
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_proxy);
        // The user's row, with no log folder yet.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        platform::Table& logins = *s.area("logins");
        // The replacement below acts on the row the table stands on, so the test must not go on
        // unless ANN's row was found.
        ASSERT_TRUE(logins.seek(Value(std::string("ANN")), platform::SeekMode::Exact));
        logins.replace("logdir", Value(std::string()));
        c.script(ui(), screens(), importFolder());
        EXPECT_EQ(import_proxy_orders(s), c.result);
        finish();
        EXPECT_EQ(ui().lastMessage(), c.message);
        // Step 13 however the run stopped: the tables given back, the note gone, the temp
        // folder current.
        EXPECT_EQ(s.area(import::kImportOrders), nullptr);
        EXPECT_EQ(s.area(import::kImportItems), nullptr);
        EXPECT_FALSE(ui().currentWait().has_value());
        EXPECT_EQ(s.currentFolder(), s.dataSet.tempdir);
        // A run stopped before the engine never moves its inputs.
        for (const fs::path& input : inputs) {
            EXPECT_TRUE(fs::exists(input)) << input;
        }
        // A run that got past its data step gave the user the temp folder as log folder.
        EXPECT_EQ(loginField("ANN", "logdir").display(), c.staged ? s.dataSet.tempdir : "");
        if (c.staged) {
            // The file's six orders, 1001 to 1006, are all that staging holds; cancelling the
            // review does not take them out again.
            EXPECT_EQ(stagedFields("import_orders", {"ordernum"}),
                      "ordernum\n1001\n1002\n1003\n1004\n1005\n1006\n");
            // A run that reaches the review but not the engine leaves a log holding a single
            // blank. The log takes its name from the orders file.
            EXPECT_EQ(fileText(importFolder() / "ORDERS.LOG"), " ");
        } else {
            EXPECT_EQ(stagingSnapshot(), before);
            EXPECT_FALSE(fs::exists(importFolder() / "ORDERS.LOG"));
        }
    }
}

// Parameterised tests run only once their suite is instantiated; this gives the tests above their
// database engines.
QUORVANE_INSTANTIATE_ENGINES(GenericImportersTest);

// --- whole runs: the review, the batch number, the confirmation, the engine, the backups -----

/// A generic importer run whole.
struct WholeRunCase {
    // Also gives the process its name: "Proxy" becomes "Proxy run" in the process row and in the
    // run record made by hand further down.
    const char* name;
    const char* fixture;
    int (*program)(core::Session&);
    const char* sourcecode;
    // The proxy run has one entry because its items file is found beside the orders file; the web
    // run asks for both.
    std::vector<const char*> dialogs;  // the files its dialogs are answered with
    std::vector<const char*> inputs;   // its inputs, orders first
    // Matched with the inputs by index, so both lists must have the same length and order: the
    // tests loop over the inputs and use the same index here.
    std::vector<const char*> backups;  // their day backups
    const char* log;                   // its run log
};

// Built on first use and returned by reference, so callers may keep references to its entries.
// Three tests below take entry 0 and depend on it being the proxy case.
const std::vector<WholeRunCase>& wholeRunCases() {
    static const std::vector<WholeRunCase> cases{
        {"Proxy",
         "proxy_run",
         import_proxy_orders,
         "PRX",
         {"PRUN.O12"},
         {"PRUN.O12", "PRUN.I12"},
         {"PROXY_ORDERS_0305.DBF", "PROXY_ITEMS_0305.DBF"},
         "PRUN.LOG"},
        {"Web",
         "web_run",
         import_web_orders,
         "WEBX",
         {"WEBRUN.DBF", "WEBRUNI.DBF"},
         {"WEBRUN.DBF", "WEBRUNI.DBF"},
         {"WEB_ORDERS_0305.DBF", "WEB_ITEMS_0305.DBF"},
         "WEBRUN.LOG"},
    };
    return cases;
}

class WholeRunTest : public GenericImportersTest {
protected:
    void SetUp() override {
        GenericImportersTest::SetUp();
        addMugCatalog({});
    }

    /// A process of the case's importer with the defaults a run needs.
    int64_t processOf(const WholeRunCase& c) {
        // Appended directly and not through addProcess, because a whole run needs more settings
        // than that helper is given here, such as the source code and the catalogue number.
        appendRow(data(), "import_orders_programs",
                  {{"process", Value(std::string(c.name) + " run")},
                   {"program", Value(std::string("run"))},
                   {"sourcecode", Value(std::string(c.sourcecode))},
                   {"importdir", Value(importFolder().string())},
                   {"sales_id", Value(std::string("IMP"))},
                   {"catnum", Value(std::string("1"))},
                   {"dedup", Value(std::string("No"))},
                   {"caddrcase", Value(std::string("As Is"))}});
        // The row's number is counted, not read back, so each row appended here must go with
        // exactly one increase. An append without it would point later sessions at the wrong
        // process.
        return ++m_processes;
    }

    /// The answers of a run up to its confirmation: the files and the review's "Import".
    void answerReview(const WholeRunCase& c) {
        // The confirmation question is left to the caller, because its counts and its answer
        // differ from test to test.
        for (const char* file : c.dialogs) {
            ui().expectOpenFile((importFolder() / file).string());
        }
        // The function runs when the review grid opens and presses its import button, which lets
        // the program go on to the confirmation.
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    }

    /// The last batch number taken; 0 before the first.
    int64_t lastBatchNumber() {
        // The counters are read from the main data store through a table of their own, separate
        // from any the run has open.
        auto recnos = store().recnos("maindata").open(*m_registry.find("recnos"), "recnos_read");
        for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
            // Both names are trimmed on the right and put in capitals before comparing, so padding
            // and letter case in the stored row make no difference.
            if (platform::upper(platform::rtrim(recnos->get("tablename").text())) == "ORDERS" &&
                platform::upper(platform::rtrim(recnos->get("fieldname").text())) == "IMPBATCH") {
                return platform::integerOf(recnos->get("lastnum"));
            }
        }
        // With no counter row the answer is 0, so the first run of a test is expected to take
        // batch number 1.
        return 0;
    }
};

TEST_P(WholeRunTest, ARunImportsAndMovesItsInputsToDayBackupsAndASecondRunThatDayKeepsThem) {
    for (const WholeRunCase& c : wholeRunCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        const int64_t process = processOf(c);
        ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
        // Read before the run, because the inputs are moved away by it and their contents must
        // turn up unchanged in the backups.
        std::vector<std::string> firstInputs;
        for (const char* input : c.inputs) {
            firstInputs.push_back(fileText(importFolder() / input));
        }
        // Worked out before the run from the counter as it stands. The proxy case uses up numbers
        // 1 and 2 with its two runs, so the web case starts at 3.
        const int64_t batch = lastBatchNumber() + 1;

        core::Session& s = sessionOnProcess(process);
        answerReview(c);
        ui().expectYesNo(
            "There are 2 orders marked to be imported from a total of 2.\r\r"
            "Continue with process?",
            true);
        EXPECT_EQ(c.program(s), 0);
        finish();
        EXPECT_EQ(lastBatchNumber(), batch);
        const std::vector<std::string> batches =
            rows("import_orders_batches", {"batchnum", "source", "imported"});
        // The last element is read next, which is undefined on an empty list, so the test stops
        // here if no batch was recorded.
        ASSERT_FALSE(batches.empty());
        // The three fields are joined by bars, so the first proxy run gives "1|PRX|2": batch,
        // source code and orders imported.
        EXPECT_EQ(batches.back(), std::to_string(batch) + "|" + c.sourcecode + "|2");
        EXPECT_EQ(ordersOfBatch(batch), 2);
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            EXPECT_FALSE(fs::exists(importFolder() / c.inputs[i]));
            EXPECT_EQ(fileText(importFolder() / c.backups[i]), firstInputs[i]);
        }
        const std::string log = fileText(importFolder() / c.log);
        // The log opens with the same single blank that a cancelled review leaves; a run that
        // reached the engine must have written something after it.
        EXPECT_EQ(log.substr(0, 1), " ");
        EXPECT_GT(log.size(), 1U);

        // The same day again with the same orders: the review finds them imported and
        // leaves them out, the engine imports nothing, and the day's backup names are taken,
        // so the new files stay where they are.
        ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
        core::Session& again = sessionOnProcess(process);
        answerReview(c);
        ui().expectYesNo("There are 0 orders marked to be imported from a total of 2.", true);
        EXPECT_EQ(c.program(again), 0);
        // A batch number is used up even though no order was imported, so the counter must not be
        // read as a count of batches with orders.
        EXPECT_EQ(lastBatchNumber(), batch + 1);
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            EXPECT_TRUE(fs::exists(importFolder() / c.inputs[i]));
            EXPECT_EQ(fileText(importFolder() / c.backups[i]), firstInputs[i]);
        }
        // The run log grows over the runs of files of that name.
        EXPECT_GT(fileText(importFolder() / c.log).size(), log.size());
    }
}

TEST_P(WholeRunTest, ADeclinedConfirmationUsesUpABatchNumberAndMovesNothing) {
    const WholeRunCase& c = wholeRunCases()[0];
    const int64_t process = processOf(c);
    ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
    // The second pass works on the inputs the first one left behind, which shows that declining
    // keeps the import repeatable. The counter reads 1 after the first pass and 2 after the
    // second.
    for (int64_t run = 1; run <= 2; ++run) {
        core::Session& s = sessionOnProcess(process);
        answerReview(c);
        ui().expectYesNo("There are 2 orders marked to be imported from a total of 2.", false);
        EXPECT_EQ(c.program(s), 0);
        finish();
        EXPECT_EQ(lastBatchNumber(), run);
        // The number is taken before the question is asked, but the batch row is not written
        // unless the answer is yes.
        EXPECT_EQ(rows("import_orders_batches", {"batchnum"}), std::vector<std::string>{});
        EXPECT_EQ(ordersOfBatch(run), 0);
        for (const char* input : c.inputs) {
            EXPECT_TRUE(fs::exists(importFolder() / input));
        }
        // Staging keeps the two orders after the refusal, and the second pass replaces them and
        // does not add them again.
        EXPECT_EQ(stagedFields("import_orders", {"ordernum"}), "ordernum\n7001\n7002\n");
    }
}

TEST_P(WholeRunTest, NoBatchNumberStopsTheRunWithItsMessage) {
    const WholeRunCase& c = wholeRunCases()[0];
    const int64_t process = processOf(c);
    ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
    core::Session& s = sessionOnProcess(process);
    // Set on the session before the program starts, since it decides whether the user is asked
    // about the missing counter row.
    s.login.debugmode = true;
    answerReview(c);
    // In debug mode a missing counter row is made only when the user agrees.
    ui().expectYesNo("Record not found in RECNOS table for ", false);
    EXPECT_EQ(c.program(s), 0);
    finish();
    EXPECT_EQ(ui().lastMessage(), "ERROR: Unable to get a unique batch number for import");
    // Refusing the new counter row leaves none behind, so the helper finds nothing and returns 0.
    EXPECT_EQ(lastBatchNumber(), 0);
    for (const char* input : c.inputs) {
        EXPECT_TRUE(fs::exists(importFolder() / input));
    }
}

TEST_P(WholeRunTest, AnInterruptedRunIsFinishedAtTheNextStartAndItsInputsBackedUp) {
    const WholeRunCase& c = wholeRunCases()[0];
    const int64_t process = processOf(c);
    ASSERT_TRUE(makeDbfFixture(c.fixture, importFolder()));
    // A run killed after its record was made and before its first row: its rows staged, its
    // inputs not yet moved.
    {
        core::Session& s = sessionOnProcess(process);
        import::ImporterRun run = runOn(s, {});
        ui().expectOpenFile((importFolder() / c.inputs[0]).string());
        // Only the data step is called, which fills staging without a review, a batch number or a
        // backup. That is the state the run record below is made to fit.
        ASSERT_EQ(GetProxyData(run), 0);
        import::CloseImportTables(s);
        finish();
    }
    // This row is what the next start finds. It is not closed, and it names batch 9, two selected
    // orders and the inputs, one path to a line with the orders first. None of the orders has been
    // imported yet, hence "0 of 2" in the question.
    appendRow(data(), "import_runs",
              {{"batchnum", Value(int64_t{9})},
               {"source", Value(std::string(c.sourcecode))},
               {"process", Value(std::string(c.name) + " run")},
               {"proc_recno", Value(process)},
               {"logfile", Value((importFolder() / c.log).string())},
               {"inputs", Value((importFolder() / c.inputs[0]).string() + "\n" +
                                (importFolder() / c.inputs[1]).string())},
               {"selected", Value(int64_t{2})},
               {"closed", Value(false)}});
    core::Session& s = sessionOnProcess(process);
    // This is the only answer queued: no file dialog and no review, because the resumed run works
    // from the rows already staged.
    ui().expectYesNo("An import run (batch 9) was interrupted after 0 of 2 orders. Finish it now?",
                     true);
    EXPECT_EQ(c.program(s), 0);
    finish();
    // The orders go under the interrupted run's own number 9 and not under a newly taken one.
    EXPECT_EQ(ordersOfBatch(9), 2);
    // Nothing was staged again, and the finished run's inputs went to their backups.
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        EXPECT_FALSE(fs::exists(importFolder() / c.inputs[i]));
        EXPECT_TRUE(fs::exists(importFolder() / c.backups[i]));
    }
}

// GoogleTest does not pass parameterised tests or their instantiation on to a derived fixture, so
// this suite needs its own line, and the tests of the base fixture are not run again under it.
QUORVANE_INSTANTIATE_ENGINES(WholeRunTest);

}  // namespace quorvane::importers::testing
}  // namespace quorvane::importers::testing
