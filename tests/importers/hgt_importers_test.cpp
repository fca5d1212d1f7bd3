/*
 * Checks two order importers, Lindwell with one CSV file and Brackwood with an orders file and an
 * items file, first through their small helper functions and then by staging whole fixture files.
 * A staging test copies a fixture into the import folder, queues the expected file dialogs, calls
 * the importer on a session that stands on its process row, and closes the staging tables before
 * their rows are compared. A refused file has to leave the staging tables as they were.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/folders.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_orders_hgt_importers.h"
#include "importers/importer_fixture.h"
#include "platform/store/decimal.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;

// These names decide which columns reach the golden text and in what order, so a change here has
// to go together with the golden text hgt_lindwell_staged. The second address and the card columns
// are in this list; the Brackwood list has only first_alt of them.
const std::vector<std::string> kLindwellOrderFields{
    "ordernum",  "refno",     "invno",     "callreason", "import",    "pending",  "date",
    "time",      "company",   "firstname", "lastname",   "addr",      "city",     "state",
    "zipcode",   "country",   "phone",     "email",      "comp_alt",  "first_alt", "addr_alt",
    "addr2_alt", "city_alt",  "state_alt", "zip_alt",    "phone_alt", "email_alt", "odr_total",
    "total",     "tax",       "taxtotal",  "shipping",   "shiptotal", "subtotal", "cardtype",
    "credit_crd", "mop",      "paymop",    "processed",  "settled",   "wiz_name", "odr_comm",
    "shipvia",   "source",    "card_num"};
const std::vector<std::string> kLineFields{"ordernum", "sku",      "item",      "desc",
                                           "qty",      "list_cost", "ext_cost", "gftwrapchg"};
const std::vector<std::string> kBrackwoodOrderFields{
    "ordernum", "refno",    "callreason", "import",    "date",     "time",     "company",
    "firstname", "lastname", "addr",      "addr2",     "city",     "state",    "zipcode",
    "country",  "phone",    "email",      "odr_total", "total",    "subtotal", "tax",
    "taxtotal", "shipping", "shiptotal",  "mop",       "paymop",   "processed", "settled",
    "first_alt", "shipvia", "source"};

TEST(HgtRules, TheSmallProceduresDoWhatTheirNamesSay) {
    struct ZipCase {
        const char* zip;
        const char* corrected;
    };
    // Blanks are dropped before the length counts: " 501 " becomes 501 and is filled with zeros to
    // 00501. Five digits and the nine-digit form pass unchanged, while an empty code is filled
    // like a short one and gives 00000, not an empty text.
    for (const ZipCase& c : std::vector<ZipCase>{{"2203", "02203"},
                                                 {" 501 ", "00501"},
                                                 {"12203", "12203"},
                                                 {"12203-4567", "12203-4567"},
                                                 {"", "00000"}}) {
        EXPECT_EQ(hgt::Correct_Zip(c.zip), c.corrected) << c.zip;
    }
    EXPECT_EQ(hgt::NumbersAndPeriodOnly("$1,234.50 USD"), "1234.50");
    struct CardCase {
        const char* type;
        const char* letter;
    };
    // Case, a leading blank and further words after the brand make no difference, but "Amex" is
    // not taken for American Express. A brand without a letter gives an empty text, the same as no
    // brand at all.
    for (const CardCase& c : std::vector<CardCase>{{"Visa Gold", "V"},
                                                   {"VISA", "V"},
                                                   {"MasterCard", "M"},
                                                   {" american express blue", "A"},
                                                   {"Discover", ""},
                                                   {"Amex", ""},
                                                   {"", ""}}) {
        EXPECT_EQ(hgt::lindwellCardType(c.type), c.letter) << c.type;
    }
    struct AmountCase {
        const char* text;
        std::optional<const char*> amount;
    };
    // An empty optional means the text is refused, which differs from zero: "" and "USD" hold no
    // digits and count as 0, while a second point or fourteen digits give no amount.
    for (const AmountCase& c : std::vector<AmountCase>{{"$7.50", "7.50"},
                                                       {"2.45", "2.45"},
                                                       {"", "0"},
                                                       {"USD", "0"},
                                                       {"1.2.3", std::nullopt},
                                                       {"12345678901234", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> amount = hgt::brackwoodAmount(c.text);
        // Equal has_value() on both sides is asserted first, because the dereference of c.amount
        // below is valid only when an amount is expected too.
        ASSERT_EQ(amount.has_value(), c.amount.has_value());
        if (amount) {
            EXPECT_EQ(*amount, Decimal::parseOrThrow(*c.amount));
        }
    }
    // Only the last extension gives way to .LOG, so the inner ".2024" stays, and the folder comes
    // from the second argument, not from the input's path.
    EXPECT_EQ(hgt::brackwoodLogPath("/in/orders.2024.csv", "/tmp/q"), fs::path("/tmp/q/orders.2024.LOG"));
}

// Gives both importers a process row on the same import folder. The stage helpers take a session
// on one of the two ids, run the importer and return its result: 0 when staged, -1 when refused.
class HgtImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // The spelling of the codes matters to the tests: abc12 is stored in small letters and
        // found that way, while the file's "mug" does not match MUG and ends up as "SKU not
        // found".
        for (const auto& [item, desc] : {std::pair<const char*, const char*>{"MUG", "Mug"},
                                         {"LAMP", "Lamp"},
                                         {"abc12", "Small abc"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))}});
        }
        // The expected states come from these three rows, which live in the installation store and
        // not in the company's data. A code that is absent here, such as 99999, leaves the state
        // empty.
        for (const auto& [zip, state] : {std::pair<const char*, const char*>{"12203", "NY"},
                                         {"13501", "NY"},
                                         {"02203", "MA"}}) {
            appendRow(store().installation(), "zipcodes",
                      {{"zipcode", Value(std::string(zip))}, {"state", Value(std::string(state))}});
        }
        m_lindwell = addProcess("Lindwell", std::string(hgt::kLindwellProgram), "LND",
                                importFolder().string());
        m_brackwood = addProcess("Brackwood", std::string(hgt::kBrackwoodProgram), "BRK",
                                 importFolder().string());
    }

    void copyFixture(const char* name, const std::string& as) {
        fs::copy_file(fixtureFolder() / name, importFolder() / as,
                      fs::copy_options::overwrite_existing);
    }

    int stageLindwell() {
        copyFixture("hgt_lindwell.csv", "lindwell.csv");
        core::Session& s = sessionOnProcess(m_lindwell);
        import::ImporterRun run = runOn(s, {});
        // The dialog's answer has to be queued before the importer is called, since the importer
        // asks for its file while it runs.
        ui().expectOpenFile((importFolder() / "lindwell.csv").string(), "Orders (CSV) file");
        const int result = hgt::lindwellOrderData(run);
        import::CloseImportTables(s);
        finish();
        return result;
    }

    int stageBrackwood(bool copy = true) {
        // A caller that has written its own orders.csv and items.csv passes false; copying the
        // fixtures here would replace its edited text and the bad line would never be read.
        if (copy) {
            copyFixture("hgt_brackwood_orders.csv", "orders.csv");
            copyFixture("hgt_brackwood_items.csv", "items.csv");
        }
        core::Session& s = sessionOnProcess(m_brackwood);
        import::ImporterRun run = runOn(s, {});
        ui().expectOpenFile((importFolder() / "orders.csv").string(), "Orders (CSV) file");
        ui().expectOpenFile((importFolder() / "items.csv").string(), "Items (CSV) file");
        const int result = hgt::brackwoodOrderData(run);
        import::CloseImportTables(s);
        finish();
        // The inputs are checked only after a success. Their order, orders before items, is part
        // of the check.
        if (result == 0) {
            EXPECT_EQ(run.inputs, (std::vector<fs::path>{importFolder() / "orders.csv",
                                                         importFolder() / "items.csv"}));
        }
        return result;
    }

    int64_t m_lindwell = 0;
    int64_t m_brackwood = 0;
};

TEST_P(HgtImportersTest, TheLindwellFileIsStagedFromTheFirstLineOfEachNumber) {
    // Rows are put into staging beforehand, so the golden text also shows what becomes of an
    // earlier run's rows. The empty adverts table at the end shows that this importer adds no
    // source key there.
    stageEarlierRows();
    ASSERT_EQ(stageLindwell(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("hgt_lindwell_staged", stagedFields("import_orders", kLindwellOrderFields) +
                                            "--\n" + stagedFields("import_items", kLineFields));
    EXPECT_EQ(rows("adverts", {"advert"}), std::vector<std::string>{});
}

TEST_P(HgtImportersTest, TheLindwellEdgeCasesStageAsTheRulesSay) {
    ASSERT_EQ(stageLindwell(), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // Rows are compared in the order they are read, so the order of each list counts. The first
    // case has quantity 3 at 10 with an extended cost of 10: the amount is not multiplied to 30.
    // In the second, 13501-1234 finds its state through 13501, and an empty zip code stays empty
    // instead of becoming 00000.
    const std::vector<Case> cases{
        {"10.00Times3IsStagedAt10.00",
         "import_items",
         {"ordernum", "sku", "qty", "list_cost", "ext_cost"},
         {"3002|MUG|3|10|10", "3002|LAMP|1|20|20", "3001|NOSUCH|2|5|5", "3003|MUG|1|8|8"}},
        {"TheStatesComeFromTheZipCodesOnly",
         "import_orders",
         {"ordernum", "state", "zipcode", "state_alt", "zip_alt"},
         {"3001|NY|13501-1234|NY|13501", "3002|NY|12203||99999", "3003||||"}},
        {"TheCardTypeWords",
         "import_orders",
         {"ordernum", "cardtype", "credit_crd"},
         {"3001||", "3002|V|V", "3003|A|A"}},
        {"NoSubtotalAndTheInvoiceNumber",
         "import_orders",
         {"ordernum", "subtotal", "invno", "wiz_name"},
         {"3001|0|7002|FedEx", "3002|0|7001|UPS Ground", "3003|0|7003|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(HgtImportersTest, TheBrackwoodFilesAreStagedInProperCaseWithTheirZipCodesCompleted) {
    stageEarlierRows();
    ASSERT_EQ(stageBrackwood(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("hgt_brackwood_staged", stagedFields("import_orders", kBrackwoodOrderFields) +
                                             "--\n" + stagedFields("import_items", kLineFields));
}

TEST_P(HgtImportersTest, TheBrackwoodEdgeCasesStageAsTheRulesSay) {
    ASSERT_EQ(stageBrackwood(), 0);
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // A name of one word goes to the last name, so "Cher" leaves the first name empty. Proper case
    // turns the flat into "Apt 4b". Zip code 02203 was four digits in the file, and its state MA
    // can be found only after the zero is added. Item codes escape the change of case, which keeps
    // abc12 matching its catalog row.
    const std::vector<Case> cases{
        {"MaryAnnSmithAnd12MainSt",
         "import_orders",
         {"ordernum", "firstname", "lastname", "addr", "addr2", "city"},
         {"501|Mary Ann|Smith|12 Main St|Apt 4b|Albany", "502||Cher|5 Oak St||Utica"}},
        {"AFourDigitZipGetsItsZeroAndItsState",
         "import_orders",
         {"ordernum", "zipcode", "state"},
         {"501|02203|MA", "502|13501|NY"}},
        {"TheTextAmounts",
         "import_orders",
         {"ordernum", "subtotal", "total", "shipping", "shiptotal", "tax", "taxtotal"},
         {"501|52.45|52.45|7.5|7.5|2.45|2.45", "502|10|10|0|0|0|0"}},
        {"ItemCodesStayInSmallLetters",
         "import_items",
         {"ordernum", "sku", "item", "desc"},
         {"501|abc12|abc12|Small abc", "501|MUG|MUG|Mug", "502|mug|mug|SKU not found"}},
        {"ThePhoneDigitsAndTheTrimmedEmail",
         "import_orders",
         {"ordernum", "phone", "email"},
         {"501|5185550100|mary@example.com", "502||bob@example.com"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

TEST_P(HgtImportersTest, ABadHgtLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* fixture;
        std::string file;
        std::string from;
        std::string to;
        std::string message;
    };
    const std::vector<Case> cases{
        {"ATaxTextOfTwoPoints", "hgt_brackwood_orders.csv", "orders.csv", ",2.45,", ",2.4.5,",
         "Line 1 of orders.csv: tax_ttl: \"2.4.5\" is not an amount"},
        {"AnOrderTwice", "hgt_brackwood_orders.csv", "orders.csv", "502,10.00", "501,10.00",
         "Line 2 of orders.csv: ordernum: order 501 is already on line 1"},
        {"AShortItemsLine", "hgt_brackwood_items.csv", "items.csv", "502,1,mug,10.00,10.00",
         "502,1,mug,10.00", "Line 4 of items.csv: ext_price: the line ends before this column"},
        {"AnAmountTooWide", "hgt_brackwood_items.csv", "items.csv", "501,1,MUG,32.45",
         "501,1,MUG,123456789.45", "Line 2 of items.csv: unitprice: \"123456789.45\" does not fit"},
        {"AnOrderNumberThatIsNoNumber", "hgt_brackwood_orders.csv", "orders.csv", "502,10.00",
         "5O2,10.00", "Line 2 of orders.csv: ordernum: \"5O2\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are copied afresh in each round, so a fault written by the previous case
        // cannot reach this one. The tables are emptied and refilled for the same reason, and the
        // snapshot is taken just before the refused run.
        copyFixture("hgt_brackwood_orders.csv", "orders.csv");
        copyFixture("hgt_brackwood_items.csv", "items.csv");
        std::string text = fileText(fixtureFolder() / c.fixture);
        // If the fixture no longer holds the text to replace, the case stops here instead of
        // staging an unchanged, good file.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        writeFile(importFolder() / c.file, text);
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        EXPECT_EQ(stageBrackwood(false), -1);
        // Only the beginning of the message is compared, so a case may leave out the end of a
        // longer wording.
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
    // Lindwell: an unreadable date.
    std::string text = fileText(fixtureFolder() / "hgt_lindwell.csv");
    // The new date has the right shape but names a day that February lacks, so a check of the
    // pattern alone would let it pass. Both dates have ten characters.
    text.replace(text.find("03/02/2024"), 10, "02/30/2024");
    writeFile(importFolder() / "lindwell.csv", text);
    core::Session& s = sessionOnProcess(m_lindwell);
    import::ImporterRun run = runOn(s, {});
    ui().expectOpenFile((importFolder() / "lindwell.csv").string());
    EXPECT_EQ(hgt::lindwellOrderData(run), -1);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(ui().lastMessage(),
              "Line 4 of lindwell.csv: order_date: \"02/30/2024\" is not a date (month/day/year)");
}

TEST_P(HgtImportersTest, TheBrackwoodDialogsWordTheirOwnRefusals) {
    // Neither file is written in this test, so each refusal has to come from the dialogs. In the
    // second round the orders dialog is answered and the items dialog cancelled, which must give
    // the items wording.
    for (const bool ordersChosen : {false, true}) {
        SCOPED_TRACE(ordersChosen);
        core::Session& s = sessionOnProcess(m_brackwood);
        import::ImporterRun run = runOn(s, {});
        if (ordersChosen) {
            ui().expectOpenFile((importFolder() / "orders.csv").string(), "Orders (CSV) file");
            ui().expectOpenFile(std::nullopt, "Items (CSV) file");
        } else {
            ui().expectOpenFile(std::nullopt, "Orders (CSV) file");
        }
        EXPECT_EQ(hgt::brackwoodOrderData(run), -1);
        finish();
        EXPECT_EQ(ui().lastMessage(), ordersChosen ? hgt::kItemsNotSelected
                                                   : hgt::kOrdersNotSelected);
    }
}

TEST_P(HgtImportersTest, TheBrackwoodBackupsAreStampedAndNeverOverwrite) {
    // The items file lies in another folder to show that each backup goes into a "backup" folder
    // beside its own input. The stamp is month, day, year and a 24-hour time: 5 March 2024 at
    // 15:04:05 gives 03052024150405.
    const fs::path itemsFolder = m_dir.path() / "lines";
    fs::create_directories(itemsFolder);
    writeFile(importFolder() / "orders.csv", "orders");
    writeFile(itemsFolder / "items.csv", "items");
    const platform::DateTime now(platform::Date(2024, 3, 5), 15, 4, 5);
    hgt::backupBrackwoodFiles({importFolder() / "orders.csv", itemsFolder / "items.csv"}, now);
    EXPECT_EQ(fileText(importFolder() / "backup" / "Brackwood_ORDERS_Backup_03052024150405.CSV"),
              "orders");
    EXPECT_EQ(fileText(itemsFolder / "backup" / "Brackwood_ITEMS_Backup_03052024150405.CSV"),
              "items");
    // Two runs in the same second: the second run's files stay.
    writeFile(importFolder() / "orders.csv", "second");
    // The target name is taken already. A move that went ahead would take "second" away from the
    // import folder, so finding it there shows the file was left alone.
    hgt::backupBrackwoodFiles({importFolder() / "orders.csv"}, now);
    EXPECT_EQ(fileText(importFolder() / "orders.csv"), "second");
}

TEST_P(HgtImportersTest, ABrackwoodRunKeepsItsLogInTheTemporaryFolder) {
    // This goes through the whole program instead of the staging function. Its answers are queued
    // in the order the run asks for them: two files, the question, then the review screen, which
    // is cancelled. The program still returns 1, and the input stays in place.
    copyFixture("hgt_brackwood_orders.csv", "orders.csv");
    copyFixture("hgt_brackwood_items.csv", "items.csv");
    core::Session& s = sessionOnProcess(m_brackwood);
    ui().expectOpenFile((importFolder() / "orders.csv").string(), "Orders (CSV) file");
    ui().expectOpenFile((importFolder() / "items.csv").string(), "Items (CSV) file");
    // The review pends an order whose lines its catalog lacks.
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.cancel(); });
    EXPECT_EQ(hgt::import_orders_hgt_brackwood(s), 1);
    finish();
    EXPECT_EQ(ui().lastMessage(), "Order import process cancelled.");
    EXPECT_TRUE(fs::exists(fs::path(core::localFolder(s, s.dataSet.tempdir)) / "orders.LOG"));
    EXPECT_FALSE(fs::exists(importFolder() / "orders.LOG"));
    EXPECT_TRUE(fs::exists(importFolder() / "orders.csv"));
}

TEST_P(HgtImportersTest, BothProgramsAreRegisteredByName) {
    import::ImporterRegistry importers;
    hgt::registerHgtImporters(importers);
    EXPECT_EQ(importers.names(), (std::vector<std::string>{"import_orders_hgt_brackwood",
                                                           "import_orders_hgt_lindwell"}));
}

// Parameterized tests run only for the values given to their suite, so without this line the
// TEST_P bodies above would not run. The plain HgtRules test does not depend on it.
QUORVANE_INSTANTIATE_ENGINES(HgtImportersTest);

}  // namespace
}  // namespace quorvane::importers::testing
