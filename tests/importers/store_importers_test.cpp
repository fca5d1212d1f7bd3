/*
 * Tests the DVP and Store order imports in three layers: the pure name and text rules, the
 * GetSToreData steps that fill import_orders and import_items, and whole runs started through the
 * importer registry. Tests that run an import queue the answers to dialogs and forms first, then
 * run the code, call finish(), and only then check tables and files. The DVP import looks for the
 * line table beside the orders table, while the Store import asks for it in a second dialog. The
 * fixtures number their processes with one shared counter, m_processes.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_dvp_orders.h"
#include "importers/import_store_orders.h"
#include "importers/importer_fixture.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/ui/screens.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;

// The order of the names is the column order of the text that staged() compares with the goldens,
// so a change here or in kItemFields changes both dvp_staged and store_staged.
const std::vector<std::string> kOrderFields{
    "ordernum",   "refno",    "oth_odrnum", "import",     "pending",    "holdreason", "processed",
    "createpymt", "store_no", "custnum",    "dvpcustnum", "altcustnum", "date",       "shiptotal",
    "taxtotal",   "total",    "credit_crd", "card_num",   "exp_date",   "source"};
const std::vector<std::string> kItemFields{
    "ordernum", "itemnum",  "sku",        "item",   "desc",      "qty",      "list_cost",
    "ext_cost", "line_dsc", "resupdated", "quanto", "it_unlist", "it_total", "discount"};

// --- pure rules ---------------------------------------------------------------------------

TEST(StoreNumberTest, TheNameAfterItsLastUnderscoreIsTheStoreNumber) {
    struct Case {
        const char* file;
        const char* store;
    };
    // Only the file name without its extension counts. With no underscore the whole name is the
    // result, an underscore in a folder such as x_y is ignored, and a name that ends in an
    // underscore gives an empty store number.
    for (const Case& c : std::vector<Case>{
             {"Export_Orders_From_Store_12.dbf", "12"},
             {"/in/Export_Orders_BN_57.DBF", "57"},
             {"orders.dbf", "orders"},
             {"/in/x_y/orders", "orders"},
             {"Export_Orders_.dbf", ""},
         }) {
        EXPECT_EQ(storeNumberOf(c.file), c.store) << c.file;
    }
}

// The first two arguments count records and the struct counts base orders. The text is pinned
// exactly, with "1 records" even for one, the double spaces and the bare carriage returns.
TEST(DvpConfirmTextTest, TheQuestionNamesRecordsAndBaseOrders) {
    EXPECT_EQ(dvpConfirmText(1, 2, {.selected = 1, .orders = 2}),
              "There are 1 records marked to be imported from a total of 2.  This represents 1 "
              "orders out of 2.  \r\rContinue with process?");
}

TEST(DvpItemsTableTest, TheLineTableBesideIsFoundInAnyCase) {
    quorvane::testing::TempDir dir;
    writeFile(dir.path() / "Export_Orders_From_Store_12.dbf", "orders");
    // With no line table in the folder yet, the result is an empty path and not a guessed name.
    EXPECT_EQ(dvpItemsTableBeside(dir.path() / "Export_Orders_From_Store_12.dbf"), fs::path());
    writeFile(dir.path() / "export_items_from_store_12.dbf", "items");
    EXPECT_EQ(dvpItemsTableBeside(dir.path() / "Export_Orders_From_Store_12.dbf"),
              dir.path() / "export_items_from_store_12.dbf");
    // Every "ORDERS" of the name is replaced, whatever its case in the file name.
    writeFile(dir.path() / "ORDERS_ITEMS.DBF", "x");
    // ORDERS_ITEMS.DBF is the decoy: replacing only the last "orders" of orders_orders.dbf would
    // find it. The orders table itself is not written here, so the search rests on its name alone.
    writeFile(dir.path() / "ITEMS_ITEMS.DBF", "y");
    EXPECT_EQ(dvpItemsTableBeside(dir.path() / "orders_orders.dbf"),
              dir.path() / "ITEMS_ITEMS.DBF");
}

// --- the data steps -----------------------------------------------------------------------

class StoreImportersTest : public ImporterTest {
protected:
    // StoreRunTest builds on these two stock rows as well. MUG has an unlist price of 8.50, while
    // CAP is given none.
    void SetUp() override {
        ImporterTest::SetUp();
        appendRow(data(), "skumast",
                  {{"sku", Value(std::string("MUG"))},
                   {"active", Value(true)},
                   {"defaultdsc", Value(std::string("Mug"))},
                   {"unlist", Value(platform::Decimal::parseOrThrow("8.50"))},
                   {"onhand", Value(int64_t{100})}});
        appendRow(data(), "skumast",
                  {{"sku", Value(std::string("CAP"))},
                   {"active", Value(true)},
                   {"defaultdsc", Value(std::string("Cap of the main site"))},
                   {"onhand", Value(int64_t{100})}});
    }

    // Adds a process row and returns its number. The number comes from the counter and is not read
    // back from the table, so a row added without advancing m_processes would shift each later
    // result. The " ex" suffix keeps the names apart when one program is set up both with and
    // without existing numbers.
    int64_t process(const std::string& program, const std::string& sourcecode, bool exNos) {
        appendRow(data(), "import_orders_programs",
                  {{"process", Value(program + (exNos ? " ex" : ""))},
                   {"program", Value(program)},
                   {"sourcecode", Value(sourcecode)},
                   {"importdir", Value(importFolder().string())},
                   {"use_ex_nos", Value(exNos)},
                   {"sales_id", Value(std::string("IMP"))},
                   {"catnum", Value(std::string("1"))},
                   {"dedup", Value(std::string("No"))},
                   {"caddrcase", Value(std::string("As Is"))}});
        return ++m_processes;
    }

// Both staging tables as one text, orders first, with a "--" line between them so that the end of
// one and the header of the other cannot be confused.
std::string staged() {
    return stagedFields("import_orders", kOrderFields) + "--\n" +
           stagedFields("import_items", kItemFields);
}

fs::path ordersTable() {
    return importFolder() / "Export_Orders_From_Store_12.dbf";
}
// The upper-case spelling is deliberate test data: it differs from ordersTable() in more than the
// word ORDERS, so the DVP step finds this table only by ignoring case.
fs::path itemsTable() {
    return importFolder() / "EXPORT_ITEMS_FROM_STORE_12.DBF";
}
};  // namespace

TEST_P(StoreImportersTest, TheDvpStepTakesTheLineTableBesideAndStagesByItsRules) {
    ASSERT_TRUE(makeDbfFixture("store", importFolder()));
    // Staging already holds rows when the step starts, so the golden text also fixes what the step
    // does with them.
    stageEarlierRows();
    core::Session& s = sessionOnProcess(process("import_dvp_orders", "DVP", false));
    import::ImporterRun run = runOn(s, std::string(kDvpOrdersProgressText));
    // One answer is enough: the line table lies beside this file, so the DVP step opens no second
    // dialog.
    ui().expectOpenFile(ordersTable().string(), "DVP Orders (DBF) file");
    ASSERT_EQ(dvp_orders::GetSToreData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(shownOf(platform::ShownKind::OpenFile),
              std::vector<std::string>{"DVP Orders (DBF) file"});
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the DVP Orders Import \"ORDERS\" file.",
                                        std::string(kDvpOrdersProgressText)}));
    // The orders table comes first and the line table second, the same order in which the backup
    // test hands its tables to backupStoreTables. The line table is recorded under its real
    // upper-case name.
    EXPECT_EQ(run.inputs, (std::vector<fs::path>{ordersTable(), itemsTable()}));
    expectGolden("dvp_staged", staged());
}

TEST_P(StoreImportersTest, TheDvpStepWithExistingNumbersKeepsTheExportsOwnFlagAndCustomer) {
    ASSERT_TRUE(makeDbfFixture("store", importFolder()));
    core::Session& s = sessionOnProcess(process("import_dvp_orders", "DVP", true));
    import::ImporterRun run = runOn(s, std::string(kDvpOrdersProgressText));
    ui().expectOpenFile(ordersTable().string());
    ASSERT_EQ(dvp_orders::GetSToreData(run), 0);
    import::CloseImportTables(s);
    finish();
    // The first row is the only one with createpymt set, and it is also the only one with a card
    // number in the next check. The second row shows the export's own processed flag coming
    // through as .T.
    EXPECT_EQ(stagedFields("import_orders",
                           {"ordernum", "processed", "createpymt", "altcustnum", "pending"}),
              "ordernum\tprocessed\tcreatepymt\taltcustnum\tpending\n"
              "1234567\t.F.\t.T.\tS12-4711\t.F.\n"
              "1234568\t.T.\t.F.\t\t.F.\n"
              "1234569\t.F.\t.F.\t\t.F.\n"
              "1234570\t.F.\t.F.\t\t.T.\n");
    // The export's payment card number is staged only through the vault, in the payments'
    // own form, so the payment copied from the row can read it.
    EXPECT_EQ(stagedFields("import_orders", {"payccnum", "payccnum_first6", "payccnum_last4"}),
              "payccnum\tpayccnum_first6\tpayccnum_last4\n************1111\t411111\t1111\n"
              "\t\t\n\t\t\n\t\t\n");
    std::string error;
    platform::CardVault* vault = s.context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    auto staged = data().open(*m_registry.find("import_orders"), "staged_cards");
    // The card belongs to the first staged row, 1234567; the other three rows have no number to
    // decrypt.
    staged->goTop();
    const auto number =
        vault->decrypt(staged->get("payccnum_enc").display(), error, payments::kPaymentCardContext);
    ASSERT_TRUE(number.has_value()) << error;
    // The plain payccnum column holds just the masked text, so the full number can be compared
    // only after the vault has decrypted payccnum_enc.
    EXPECT_EQ(number->reveal(), "4111111111111111");
}

TEST_P(StoreImportersTest, TheStoreStepAlwaysAsksForTheLineTableAndHoldsEmptyOrders) {
    ASSERT_TRUE(makeDbfFixture("store", importFolder()));
    core::Session& s = sessionOnProcess(process("import_store_orders", "STORE", true));
    import::ImporterRun run = runOn(s, std::string(kStoreOrdersProgressText));
    ui().expectOpenFile(ordersTable().string(), "Store Orders (DBF) file");
    // The line table lies in the same folder under a name the DVP step would find, yet this step
    // still has to ask for it.
    ui().expectOpenFile(itemsTable().string(), "Store Items (DBF) file");
    ASSERT_EQ(store_orders::GetSToreData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The progress text appears twice because each file prompt replaces it, and it is put back
    // once the file is chosen.
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Store Orders Import \"ORDERS\" file.",
                                        std::string(kStoreOrdersProgressText),
                                        "Select the Store Items \"ITEMS\" file.",
                                        std::string(kStoreOrdersProgressText)}));
    // The existing-numbers setting is not looked at: processed and the alternate customer
    // number are always staged.
    expectGolden("store_staged", staged());
}

TEST_P(StoreImportersTest, ACancelledDialogOrABadRecordStagesNothing) {
    ASSERT_TRUE(makeDbfFixture("store", importFolder()));
    // Under its usual name the line table would be found beside the orders table, and the DVP step
    // would not open the items dialog that DvpItemsCancelled cancels.
    fs::rename(itemsTable(), importFolder() / "LINES.DBF");
    struct Case {
        const char* name;
        bool dvp;
        // An empty optional stands for a cancelled dialog. When orders is empty, items is not
        // used.
        std::optional<std::string> orders;
        std::optional<std::string> items;
        std::string message;
    };
    // The file exists but is not a table, so the UnreadableItems case gets past the dialog and
    // fails on opening it.
    writeFile(importFolder() / "BROKEN.DBF", "not a table");
    const std::vector<Case> cases{
        {"DvpOrdersCancelled", true, std::nullopt, std::nullopt, "Import aborted."},
        {"DvpItemsCancelled", true, ordersTable().string(), std::nullopt, "Import aborted."},
        {"StoreOrdersCancelled", false, std::nullopt, std::nullopt, "Import aborted."},
        {"StoreItemsCancelled", false, ordersTable().string(), std::nullopt, "Import aborted."},
        {"UnreadableItems", false, ordersTable().string(), (importFolder() / "BROKEN.DBF").string(),
         "BROKEN.DBF"},
    };
    // With rows already staged, an unchanged snapshot proves that a failed step keeps earlier
    // work; on empty tables it could not show that.
    stageEarlierRows();
    const int64_t dvp = process("import_dvp_orders", "DVP", false);
    const int64_t store = process("import_store_orders", "STORE", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a case that did change staging would not also make the
        // following ones fail.
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(c.dvp ? dvp : store);
        import::ImporterRun run = runOn(s, "note");
        ui().expectOpenFile(c.orders);
        // A cancelled orders dialog ends the step, so a second answer must not be queued for it.
        if (c.orders) {
            ui().expectOpenFile(c.items, c.dvp ? "DVP Items (DBF) file" : "Store Items (DBF) file");
        }
        EXPECT_EQ(c.dvp ? dvp_orders::GetSToreData(run) : store_orders::GetSToreData(run), -1);
        import::CloseImportTables(s);
        finish();
        ASSERT_FALSE(messages().empty());
        // Only a part of the last message is compared: for the unreadable table it is enough that
        // the file is named.
        EXPECT_NE(messages().back().find(c.message), std::string::npos) << messages().back();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

// A back order carries a prefix before the seven digits of its main order: 1001234567 and 1234567
// both reduce to 1234567. The flag is part of what is counted, so the same base order with one
// flagged and one unflagged row counts as two orders, one of them selected.
TEST_P(StoreImportersTest, BaseOrdersAreCountedByTheirLastSevenDigitsAndFlag) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, bool>> staged;
        int64_t selected;
        int64_t orders;
    };
    const std::vector<Case> cases{
        {"OrderAndBackOrderBothFlagged", {{1234567, true}, {1001234567, true}}, 1, 1},
        {"OnlyTheMainOrderFlagged", {{1234567, true}, {1001234567, false}}, 1, 2},
        {"TwoOrders", {{1234567, true}, {1234568, true}}, 2, 2},
        {"NoneFlagged", {{1234567, false}, {2001234567, false}}, 0, 1},
        {"NoRows", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so rows left by the previous case would be counted again.
        emptyTable("import_orders");
        for (const auto& [number, flagged] : c.staged) {
            addStaged({.ordernum = number, .date = Date(2024, 3, 1), .import = flagged});
        }
        core::Session& s = begin();
        // countBaseOrders gets only the session, so the staging tables have to be open in it
        // before the call.
        ASSERT_TRUE(import::openStagingTables(s));
        const BaseOrderCounts counts = countBaseOrders(s);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(counts.selected, c.selected);
        EXPECT_EQ(counts.orders, c.orders);
    }
}

TEST_P(StoreImportersTest, BackupsTakeTheMemoAndIndexFilesAndNeverOverwrite) {
    struct Case {
        const char* name;
        bool subFolder;
    };
    for (const Case& c : std::vector<Case>{{"Dvp", true}, {"Store", false}}) {
        SCOPED_TRACE(c.name);
        // The first pass leaves the second orders table, the items index and the backup folder
        // behind. Each pass needs an empty folder, or old files could be taken for its own.
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        const fs::path in = importFolder();
        writeFile(in / "Export_Orders_BN_57.dbf", "orders");
        // The memo and index files are spelled in other cases than their table, so they are
        // matched without regard to case. Their backups take the table's spelling, as in
        // Export_Orders_BN_57_0305_BACKUP.FPT.
        writeFile(in / "export_orders_bn_57.fpt", "orders memo");
        writeFile(in / "EXPORT_ORDERS_BN_57.CDX", "orders index");
        writeFile(in / "Export_Items_BN_57.dbf", "items");
        writeFile(in / "Export_Items_BN_57.FPT", "items memo");
        writeFile(in / "Export_Items_BN_57.CDX", "items index");
        // For the Dvp case the subfolder does not exist yet, so backupStoreTables has to create
        // it. For Store the backups stay next to the originals.
        const fs::path folder = c.subFolder ? in / "backup_import_files" : in;
        const std::vector<fs::path> inputs{in / "Export_Orders_BN_57.dbf",
                                           in / "Export_Items_BN_57.dbf"};
        const auto moved = backupStoreTables(inputs, in, folder, Date(2024, 3, 5));
        // Three files for the orders table (table, memo, index) and two for the line table (table,
        // memo).
        EXPECT_EQ(moved.size(), 5U);
        for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
                 {"Export_Orders_BN_57_0305_BACKUP.DBF", "orders"},
                 {"Export_Orders_BN_57_0305_BACKUP.FPT", "orders memo"},
                 {"Export_Orders_BN_57_0305_BACKUP.CDX", "orders index"},
                 {"Export_Items_BN_57_0305_BACKUP.DBF", "items"},
                 {"Export_Items_BN_57_0305_BACKUP.FPT", "items memo"},
             }) {
            // Each file was written with its own text, so a backup that landed under the wrong
            // name shows up here.
            EXPECT_EQ(fileText(folder / name), text) << name;
        }
        // The line table's index file is not one of its backups.
        EXPECT_EQ(fileText(in / "Export_Items_BN_57.CDX"), "items index");
        // A second run the same day: the names are taken, the new files stay.
        writeFile(in / "Export_Orders_BN_57.dbf", "second orders");
        writeFile(in / "Export_Items_BN_57.dbf", "second items");
        // The empty result means nothing was moved. The two checks after it show that neither the
        // waiting table nor the earlier backup was touched.
        EXPECT_TRUE(backupStoreTables(inputs, in, folder, Date(2024, 3, 5)).empty());
        EXPECT_EQ(fileText(in / "Export_Orders_BN_57.dbf"), "second orders");
        EXPECT_EQ(fileText(folder / "Export_Orders_BN_57_0305_BACKUP.DBF"), "orders");
    }
    // A table chosen from another folder stays where it is.
    quorvane::testing::TempDir other;
    writeFile(other.path() / "Export_Orders_BN_58.dbf", "elsewhere");
    // A table of the same name in the import folder shows that the whole path decides: matching by
    // file name alone would move this one instead.
    writeFile(importFolder() / "Export_Orders_BN_58.dbf", "here");
    EXPECT_TRUE(backupStoreTables({other.path() / "Export_Orders_BN_58.dbf"}, importFolder(),
                                  importFolder(), Date(2024, 3, 5))
                    .empty());
    EXPECT_EQ(fileText(other.path() / "Export_Orders_BN_58.dbf"), "elsewhere");
    EXPECT_EQ(fileText(importFolder() / "Export_Orders_BN_58.dbf"), "here");
}

// A TEST_P body runs only for parameters instantiated for its own fixture, so StoreRunTest needs
// its own line further down although it derives from this class.
QUORVANE_INSTANTIATE_ENGINES(StoreImportersTest);

// --- whole runs through the engine ----------------------------------------------------------

struct StoreRunCase {
    const char* name;
    const char* programName;  // run through the importer registry, as a process runs it
    const char* sourcecode;
    bool exNos;
    std::vector<const char*> dialogs;    // the files its dialogs are answered with
    const char* confirm;                 // the beginning of its confirmation
    const char* backupFolder;            // "" = the import folder itself
    // Empty when the case does not fix the new order numbers; oth_odrnum is checked for each order
    // either way.
    std::vector<const char*> orders;     // the created orders: ordernum|oth_odrnum|custnum
    std::vector<const char*> itemnums;   // the created lines' numbers
    std::vector<const char*> customers;  // custnum|lastname|altcustnum
    // One value for the whole run: two orders are imported but a single payment is expected.
    const char* payment;                 // paynum|paymop|paycctype|payccnum|payccexp|prime_amt
};

class StoreRunTest : public StoreImportersTest {
protected:
    void SetUp() override {
        StoreImportersTest::SetUp();
        // The base SetUp has already put MUG into skumast, so the catalog is asked for with stock
        // off.
        addMugCatalog({.stock = false});
    }

    /// Runs a program by the name a process row gives, as the batch window does.
    static void runProgram(const char* name, core::Session& s) {
        import::ImporterRegistry registry;
        registerDvpOrdersImporter(registry);
        registerStoreOrdersImporter(registry);
        const import::ImporterRegistry::Program* program = registry.find(name);
        // The assertion returns from this helper only. The calling test goes on after an unknown
        // name, with its queued dialogs unanswered.
        ASSERT_NE(program, nullptr) << name;
        (*program)(s);
    }

    int64_t ordersCreated() { return static_cast<int64_t>(rows("orders", {"ordernum"}).size()); }
};

TEST_P(StoreRunTest, ARunImportsTheStoreOrdersAndBacksUpItsTablesOnceADay) {
    const std::vector<StoreRunCase> cases{
        {"DvpNewNumbers",
         "import_dvp_orders",
         "DVP",
         false,
         {"Export_Orders_BN_57.dbf"},
         "There are 2 records marked to be imported from a total of 2.  This represents 2 "
         "orders out of 2.  \r\rContinue with process?",
         "backup_import_files",
         {},
         {"1", "2"},
         {"1|East|57/501", "2|Ford|57/502"},
         "1|R|V|************1111|11/26|17"},
        {"DvpExistingNumbers",
         "import_dvp_orders",
         "DVP",
         true,
         {"Export_Orders_BN_57.dbf"},
         "There are 2 records marked to be imported from a total of 2.  This represents 2 "
         "orders out of 2.",
         "backup_import_files",
         {"2300101|2300101|501", "2300102|2300102|502"},
         // The store's numbers are kept, and the counters brought up to them.
         {"7001", "7002"},
         {"501|East|", "502|Ford|"},
         // The store's payment, under its own number.
         "9001|R|V|************1111|11/26|0"},
        {"Store",
         "import_store_orders",
         "STORE",
         false,
         {"Export_Orders_BN_57.dbf", "Export_Items_BN_57.dbf"},
         "There are 2 orders marked to be imported from a total of 2.\r\rContinue with process?",
         "",
         {},
         {"7003", "7004"},
         {"503|East|57/501", "504|Ford|57/502"},
         "9002|R|V|************1111|11/26|17"},
    };
    for (const StoreRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        // All cases import the same store_run export. The rerun at the end of this loop shows that
        // it marks nothing once its orders are in, so the orders of the previous case have to go
        // first.
        emptyTable("orders");
        emptyTable("items");
        emptyTable("cust");
        emptyTable("payments");
        const int64_t proc = process(c.programName, c.sourcecode, c.exNos);
        ASSERT_TRUE(makeDbfFixture("store_run", importFolder()));
        // Read before the run, because the run moves the file away. The backup is compared with it
        // now and again after the second run.
        const std::string ordersFile = fileText(importFolder() / "Export_Orders_BN_57.dbf");
        const fs::path folder =
            *c.backupFolder == '\0' ? importFolder() : importFolder() / c.backupFolder;
        const std::string day = "_0305_BACKUP.DBF";

        core::Session& s = sessionOnProcess(proc);
        for (const char* file : c.dialogs) {
            ui().expectOpenFile((importFolder() / file).string());
        }
        // The form step presses Import in the review grid, and the confirmation queued after it is
        // the question that follows.
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
        ui().expectYesNo(c.confirm, true);
        runProgram(c.programName, s);
        finish();
        EXPECT_EQ(ordersCreated(), 2);
        const std::vector<std::string> orders =
            rows("orders", {"ordernum", "oth_odrnum", "custnum"});
        if (!c.orders.empty()) {
            EXPECT_EQ(orders, std::vector<std::string>(c.orders.begin(), c.orders.end()));
        }
        // The leading separator ties the match to a column after ordernum. The text fits both
        // 2300101 and 2300102, so this also covers the cases that leave the order numbers open.
        for (const std::string& order : orders) {
            EXPECT_NE(order.find("|230010"), std::string::npos) << order;
        }
        // Two mugs at 8.50 come to 17 and one comes to 8.5; the values are written without
        // trailing zeros.
        EXPECT_EQ(rows("items", {"item", "quanto", "it_total"}),
                  (std::vector<std::string>{"MUG|2|17", "MUG|1|8.5"}));
        EXPECT_EQ(rows("items", {"itemnum"}),
                  std::vector<std::string>(c.itemnums.begin(), c.itemnums.end()));
        EXPECT_EQ(rows("cust", {"custnum", "lastname", "altcustnum"}),
                  std::vector<std::string>(c.customers.begin(), c.customers.end()));
        EXPECT_EQ(rows("payments",
                       {"paynum", "paymop", "paycctype", "payccnum", "payccexp", "prime_amt"}),
                  std::vector<std::string>{c.payment});
        EXPECT_FALSE(fs::exists(importFolder() / "Export_Orders_BN_57.dbf"));
        EXPECT_FALSE(fs::exists(importFolder() / "Export_Items_BN_57.dbf"));
        EXPECT_EQ(fileText(folder / ("Export_Orders_BN_57" + day)), ordersFile);
        EXPECT_TRUE(fs::exists(folder / ("Export_Items_BN_57" + day)));

        // The same day again: nothing new is imported and the new tables stay.
        ASSERT_TRUE(makeDbfFixture("store_run", importFolder()));
        // A new session on the same process number, so the second run differs from the first only
        // in what the database and the folder now hold.
        core::Session& again = sessionOnProcess(proc);
        for (const char* file : c.dialogs) {
            ui().expectOpenFile((importFolder() / file).string());
        }
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
        // Both programs begin their question this way, so one text serves all cases. It is
        // answered with yes to show that even a confirmed run creates no orders.
        ui().expectYesNo("There are 0 ", true);
        runProgram(c.programName, again);
        finish();
        EXPECT_EQ(ordersCreated(), 2);
        EXPECT_TRUE(fs::exists(importFolder() / "Export_Orders_BN_57.dbf"));
        EXPECT_TRUE(fs::exists(importFolder() / "Export_Items_BN_57.dbf"));
        // The backup still has the first run's content, so the second run did not write over it.
        EXPECT_EQ(fileText(folder / ("Export_Orders_BN_57" + day)), ordersFile);
    }
}

TEST_P(StoreRunTest, TheConfirmationCountsAnOrderAndItsBackOrderAsOneBaseOrder) {
    ASSERT_TRUE(makeDbfFixture("dvp_backorder", importFolder()));
    const int64_t proc = process("import_dvp_orders", "DVP", true);
    core::Session& s = sessionOnProcess(proc);
    ui().expectOpenFile((importFolder() / "Export_Orders_BN_57.dbf").string());
    // The review holds the rows without an address and offers to show only those.
    ui().expectYesNo("PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // Two records but one base order: the order and its back order share their last seven digits
    // and both are flagged, which gives 1 out of 1.
    ui().expectYesNo(
        "There are 2 records marked to be imported from a total of 2.  This represents 1 "
        "orders out of 1.  \r\rContinue with process?",
        false);
    runProgram("import_dvp_orders", s);
    finish();
    // Declined: nothing imported, nothing moved.
    EXPECT_EQ(ordersCreated(), 0);
    EXPECT_TRUE(fs::exists(importFolder() / "Export_Orders_BN_57.dbf"));
    EXPECT_TRUE(fs::exists(importFolder() / "EXPORT_ITEMS_BN_57.DBF"));
    // A declined run does not even create the backup folder.
    EXPECT_FALSE(fs::exists(importFolder() / "backup_import_files"));
}

QUORVANE_INSTANTIATE_ENGINES(StoreRunTest);

}  // namespace quorvane::importers::testing
}  // namespace quorvane::importers::testing
