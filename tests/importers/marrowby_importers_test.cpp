/*
 * Exercises four importers that turn delimited order files into staged orders and items and, in
 * whole runs, into orders, clubs and a moved input file. The rule tests call the text functions
 * directly. The staging tests go through stage(), which writes the file, opens a session, answers
 * the file dialog and runs one importer's data step. MarrowbyEdgeTest adds cases built from
 * one-line helpers and an optional item mapping, and MarrowbyRunTest starts the programs through
 * the registry. The fixtures build on one another, so the catalog filled in the base SetUp decides
 * many prices and descriptions expected further down.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_orders_marrowby_pellow.h"
#include "importers/import_orders_marrowby_tv.h"
#include "importers/import_orders_marrowby_web.h"
#include "importers/import_orders_marrowby_web_cvv2.h"
#include "importers/importer_fixture.h"
#include "importers/marrowby_support.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;

const std::vector<std::string> kTvOrderFields{
    "ordernum", "callreason", "date",      "source",    "firstname", "lastname",  "addr",
    "city",     "country",    "phone",     "first_alt", "last_alt",  "addr_alt",  "cntry_alt",
    "mop",      "card_num",   "exp_date",  "exp",       "shiptotal", "shipping",  "shipvia",
    "subtotal", "total",      "odr_total", "import",    "freq_qty",  "freq_unit", "ord_freq",
    "refno",    "email",      "taxtotal",  "time",      "pending"};
const std::vector<std::string> kItemFields{"ordernum",  "sku",    "item",      "desc",
                                           "qty",       "quanto", "list_cost", "ext_cost",
                                           "add2rclub", "ground", "option_1",  "imptd_item"};
const std::vector<std::string> kWebOrderFields{
    "ordernum",  "refno",    "callreason", "date",     "time",      "firstname", "lastname",
    "addr",      "city",     "state",      "zipcode",  "country",   "phone",     "email",
    "first_alt", "last_alt", "addr_alt",   "city_alt", "zip_alt",   "phone_alt", "credit_crd",
    "card_num",  "exp_date", "taxtotal",   "tax",      "shiptotal", "shipping",  "total",
    "odr_total", "shipvia",  "subtotal",   "import",   "freq_qty",  "freq_unit", "ord_freq"};
const std::vector<std::string> kPellowOrderFields{
    "ordernum",  "callreason", "date",     "firstname", "lastname",  "addr",     "country",
    "cntry_alt", "email",      "phone",    "phone_alt", "first_alt", "last_alt", "addr_alt",
    "city_alt",  "mop",        "card_num", "exp_date",  "subtotal",  "shipping", "shiptotal",
    "shipvia",   "total",      "import",   "freq_qty",  "freq_unit", "source",   "refno"};

// --- the rules of the layouts ------------------------------------------------------------------

TEST(MarrowbyRules, TheLetterTranslationTakesTheFirstLetter) {
    struct Case {
        const char* code;
        const char* item;
    };
    // The first letter decides, in either case: E gives 1, V 3, L 5, S 8 and D 10, and the rest of
    // the code is ignored. The codes beginning with P and X are kept as they are but cut to 18
    // characters, so the X and its 19 digits lose the last two.
    for (const Case& c : std::vector<Case>{{"E100", "1"},
                                           {"e9", "1"},
                                           {"V2-12", "3"},
                                           {"LAMP-1234", "5"},
                                           {"S", "8"},
                                           {"DELUXE", "10"},
                                           {"PLUM KITE 15", "PLUM KITE 15"},
                                           {"X1234567890123456789", "X12345678901234567"},
                                           {"", ""}}) {
        EXPECT_EQ(marrowby::translatedItemCode(c.code), c.item) << c.code;
    }
}

TEST(MarrowbyRules, TheExpiryIsTheMonthAndTheLastTwoPlacesOfTheYearColumn) {
    struct Case {
        const char* month;
        const char* year;
        bool padEmpty;
        const char* expiry;
    };
    // The year column is read as four places and its last two are taken. 2008 gives 08, but 08
    // alone fills the first two places and leaves two blanks, so the result is 12/ followed by
    // blanks; once staged it shows as 12/. The month is trimmed and padded to two digits, so 7
    // becomes 07. In these rows an empty month is where padEmpty makes a difference: it gives 0
    // when true and nothing when false.
    for (const Case& c : std::vector<Case>{{"7", "2008", true, "07/08"},
                                           {"12", "2010", true, "12/10"},
                                           {"12", "08", true, "12/  "},
                                           {"", "2009", true, "0/09"},
                                           {"", "2009", false, "/09"},
                                           {" 3", "2011", false, "03/11"}}) {
        EXPECT_EQ(marrowby::expiryText(c.month, c.year, c.padEmpty), c.expiry)
            << c.month << "/" << c.year;
    }
}

TEST(MarrowbyRules, TheTvShippingComesFromThePriorityColumnThenTheProductCode) {
    struct Case {
        const char* priority;
        const char* code;
        const char* charge;
        int64_t shipvia;
    };
    // The checks run in order. A priority column of exactly YES, in capitals, gives 11.95 by
    // method 11 before the code is looked at; yes in small letters does not count. Then a code
    // equal to PLUM KITE 15, ignoring case and outer blanks, gives 4.95 by method 1. The other
    // codes, PLUM KITE 150 included, give 6.95 by method 8.
    for (const Case& c : std::vector<Case>{{"YES", "PLUM KITE 15", "11.95", 11},
                                           {"yes", "PLUM KITE 15", "4.95", 1},
                                           {"", " plum kite 15 ", "4.95", 1},
                                           {"NO", "PLUM KITE 150", "6.95", 8},
                                           {"", "E100", "6.95", 8}}) {
        const marrowby_tv::TvShipping shipping = marrowby_tv::tvShipping(c.priority, c.code);
        EXPECT_EQ(shipping.charge, Decimal::parseOrThrow(c.charge)) << c.priority << c.code;
        EXPECT_EQ(shipping.shipvia, c.shipvia) << c.priority << c.code;
    }
}

TEST(MarrowbyRules, TheWebOrderNumberIsTheNumberTheLastTenCharactersBeginWith) {
    struct Case {
        const char* id;
        int64_t number;
    };
    // The id is cut to its last ten characters first and the leading digits are read after that.
    // AB12345678901 has thirteen characters, so 2345678901 remains; W10001 is short enough to stay
    // whole, begins with a letter and gives 0. The result can be larger than a signed 32-bit
    // integer holds, hence int64_t.
    for (const Case& c : std::vector<Case>{{"WEB0000000002", 2},
                                           {"W10001", 0},
                                           {"123456", 123456},
                                           {" 55A7 ", 55},
                                           {"AB12345678901", 2345678901},
                                           {"ORD-9", 0},
                                           {"", 0}}) {
        EXPECT_EQ(marrowby_web::webOrderNumber(c.id), c.number) << c.id;
    }
}

TEST(MarrowbyRules, MoneyTextsKeepTheirDigitsAndPeriods) {
    struct Case {
        const char* text;
        const char* kept;
        const char* value;
    };
    // Two steps are checked here: the text kept after dropping all but digits and periods, and the
    // value read from it. In USD 1,234.50 the comma goes and 1234.50 stays. With two periods the
    // text keeps both, but the value ends before the second, so 1.2.3 counts as 1.2. Text with no
    // digits gives zero and not an error.
    for (const Case& c : std::vector<Case>{{"$11.95", "11.95", "11.95"},
                                           {"11.950", "11.950", "11.95"},
                                           {"USD 1,234.50", "1234.50", "1234.50"},
                                           {"1.2.3", "1.2.3", "1.2"},
                                           {"", "", "0"},
                                           {"n/a", "", "0"},
                                           {".5", ".5", "0.5"}}) {
        EXPECT_EQ(marrowby_web_cvv2::NumbersAndPeriodOnly(c.text), c.kept) << c.text;
        EXPECT_EQ(marrowby_web_cvv2::moneyValue(c.text), Decimal::parseOrThrow(c.value)) << c.text;
    }
}

TEST(MarrowbyRules, ThePaymentTextSplitsAtTwoBlanks) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> parts;  // type, number, month, year, cvv2
    };
    // The parts are found by position: type, name, number, expiry, security code. The name is
    // stepped over and not returned, yet it has to be there, or the number would be looked for in
    // the wrong place. Single blanks stay inside a part, which keeps a name like Gus Hill
    // together, and blanks and hyphens are taken out of the card number. An expiry without a slash
    // gives no month or year but still holds its place, so the 12 after it is read as the security
    // code.
    const std::vector<Case> cases{
        {"AllFiveParts",
         " Visa  Gus Hill  4111 1111 1111 1111  7/2008  123 ",
         {"Visa", "4111111111111111", "7", "2008", "123"}},
        {"NoSecurityCode",
         "MasterCard  Ivy Kerr  5500-0000-0000-0004  12/08",
         {"MasterCard", "5500000000000004", "12", "08", ""}},
        {"ThreeBlanksLeaveNoBlankInAPart",
         "Visa   Lee  4111111111111111  1/2010  9",
         {"Visa", "4111111111111111", "1", "2010", "9"}},
        {"NoExpiry", "Visa  Lee Moss  4111111111111111", {"Visa", "4111111111111111", "", "", ""}},
        {"AnExpiryWithoutSlash",
         "Visa  Lee  4111111111111111  0708  12",
         {"Visa", "4111111111111111", "", "", "12"}},
        {"TypeOnly", "Visa", {"Visa", "", "", "", ""}},
        {"Empty", "", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const marrowby_web_cvv2::PaymentParts parts = marrowby_web_cvv2::splitPaymentText(c.text);
        EXPECT_EQ((std::vector<std::string>{parts.cardType, parts.cardNumber, parts.month,
                                            parts.year, parts.cvv2}),
                  c.parts);
    }
}

TEST(MarrowbyRules, ThePellowFirstColumnGivesTheOrderNumberAndTheCodeToMap) {
    struct Case {
        const char* column;
        std::optional<int64_t> number;
        const char* code;
    };
    // The order number joins all digits of the column, so V2-12 gives 212 and not 12. The mapping
    // code fits this rule in every row: take off the digits at the end, then one more character.
    // That turns V2-12 into V2 and KIT_07 into KIT, and also ABC into AB. Zeros in front do not
    // count towards the length: eleven digits after them pass, while twelve give an empty
    // optional.
    for (const Case& c : std::vector<Case>{{"LAMP-1234", 1234, "LAMP"},
                                           {"V2-12", 212, "V2"},
                                           {"ABC", 0, "AB"},
                                           {"1234", 1234, ""},
                                           {" KIT_07 ", 7, "KIT"},
                                           {"X-000000000012345678901", 12345678901, "X"},
                                           {"X-123456789012", std::nullopt, "X"}}) {
        EXPECT_EQ(marrowby_pellow::pellowOrderNumber(c.column), c.number) << c.column;
        EXPECT_EQ(marrowby_pellow::mappingCode(c.column), c.code) << c.column;
    }
}

// --- staging from the files --------------------------------------------------------------------

/// One Marrowby importer as the tests drive its data step.
struct MarrowbyImporter {
    const char* fixture;
    const char* note;
    std::function<int(import::ImporterRun&)> dataStep;
};

const MarrowbyImporter kTv{
    "marrowby_tv.txt", "Importing Marrowby Orders (TV) data ... ",
    [](import::ImporterRun& run) { return marrowby_tv::Get_Import_Orders_Marrowby_TV(run); }};
const MarrowbyImporter kWeb{"marrowby_web.txt", "Importing Marrowby Orders (Web) data ... ",
                            marrowby_web::Get_Import_Orders_Marrowby_Web};
const MarrowbyImporter kCvv2{"marrowby_web_cvv2.txt", "Importing Marrowby Orders (Web) data ... ",
                             marrowby_web_cvv2::Get_Import_Orders_Marrowby_Web};
const MarrowbyImporter kPellow{"marrowby_pellow.txt",
                               "Importing Marrowby Orders (Pellow) data ... ",
                               [](import::ImporterRun& run) {
                                   return marrowby_pellow::Get_Import_Orders_Marrowby_Pellow(run);
                               }};

class MarrowbyImportersTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        // The third value names an additional item. 1, 1A and 3 have one, and the TV lines carry
        // it as their item, as in 1 with 1X; 5 and 7 have none and stand for themselves. 8 and 10,
        // which the letter translation can give, are not among the rows, so a code beginning with
        // S is staged as Item not found.
        for (const auto& [item, desc, additional, list] :
             {std::tuple<const char*, const char*, const char*, const char*>{"1", "Lamp one", "1X",
                                                                             "19.95"},
              {"1X", "Lamp refill", "", "9.95"},
              {"5", "Lamp five", "", "29.95"},
              {"23", "Shade", "", "4.00"},
              {"1A", "Starter lamp", "1AR", "12.00"},
              {"1AR", "Starter refill", "", "6.00"},
              {"3B", "Bulb", "", "5.00"},
              {"7", "Cord", "", "7.00"},
              {"3", "Lamp three", "3R", "15.00"},
              {"3R", "Lamp three refill", "", "8.00"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(item))},
                       {"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc))},
                       {"item_addtl", Value(std::string(additional))}});
            // The stock description ends in the word stock, so it can be told from the catalog
            // description: the expected lines say Lamp one, not Lamp one stock. The list price
            // here is what the TV lines stage as list_cost, for example 19.95 for item 1.
            appendRow(data(), "skumast",
                      {{"sku", Value(std::string(item))},
                       {"active", Value(true)},
                       {"desc", Value(std::string(desc) + " stock")},
                       {"defaultdsc", Value(std::string(desc))},
                       {"unlist", Value(Decimal::parseOrThrow(list))},
                       {"onhand", Value(int64_t{100})}});
        }
        appendRow(data(), "country",
                  {{"countrycd", Value(std::string("US"))},
                   {"countrynm", Value(std::string("United States"))}});
        m_process =
            addProcess("Marrowby", "import_orders_marrowby_tv", "MBY", importFolder().string());
    }

    /// The item-mapping table of the installation, with rows (imported code, item, additional).
    void addMapping(const std::vector<std::tuple<std::string, std::string, std::string>>& rows) {
        store().installation().createTable(*m_registry.find("item_mapping"));
        for (const auto& [imported, item, additional] : rows) {
            appendRow(store().installation(), "item_mapping",
                      {{"imptd_item", Value(imported)},
                       {"item", Value(item)},
                       {"item_addtl", Value(additional)}});
        }
    }

    /// Runs an importer's data step on `text` written as its file (the fixture when empty), in a
    /// session of client `client`. The step's result.
    int stage(const MarrowbyImporter& importer, const std::string& text, int client = 0) {
        // Empty text means the fixture, so an empty input file cannot be tried through this
        // function. An existing file of that name is replaced, which lets a test stage several
        // times.
        const fs::path file = importFolder() / importer.fixture;
        if (text.empty()) {
            fs::copy_file(fixtureFolder() / importer.fixture, file,
                          fs::copy_options::overwrite_existing);
        } else {
            writeFile(file, text);
        }
        core::Session& s = sessionOnProcess(m_process);
        // The client code has to be set before the data step runs, because the handling of item
        // codes depends on it: the edge cases pass 64 to have their mapping rows used.
        s.startup.versioncode = client;
        import::ImporterRun run = runOn(s, importer.note);
        ui().expectOpenFile(file.string(), "Orders (TXT) file");
        const int result = importer.dataStep(run);
        import::CloseImportTables(s);
        if (result == 0) {
            EXPECT_EQ(run.inputs, std::vector<fs::path>{file});
        }
        return result;
    }

    int64_t m_process = 0;
};

// Every card number and security code staged is a mask; the clear values are only in the vault.
void expectNoClearCards(const std::string& dump, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    }
}

TEST_P(MarrowbyImportersTest, TheTvFileIsStagedAsItsLayoutSays) {
    stageEarlierRows();
    ASSERT_EQ(stage(kTv, {}), 0);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("marrowby_tv_staged", stagedFields("import_orders", kTvOrderFields) + "--\n" +
                                           stagedFields("import_items", kItemFields));
    // The bars around 123 make this a search for a field that holds the code and nothing else; 123
    // alone could also be part of a longer number.
    expectNoClearCards(stagingSnapshot(), {"4111111111111111", "5500000000000004", "|123|"});
    // No source key is added for the TV keys.
    EXPECT_EQ(rows("adverts", {"advert"}), std::vector<std::string>{});
}

TEST_P(MarrowbyImportersTest, TheWebFileIsStagedAsItsLayoutSays) {
    ASSERT_EQ(stage(kWeb, {}), 0);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("marrowby_web_staged", stagedFields("import_orders", kWebOrderFields) + "--\n" +
                                            stagedFields("import_items", kItemFields));
}

TEST_P(MarrowbyImportersTest, TheCvv2FileIsStagedAsItsLayoutSays) {
    ASSERT_EQ(stage(kCvv2, {}), 0);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    std::vector<std::string> fields = kWebOrderFields;
    fields.push_back("cvv2");
    expectGolden("marrowby_web_cvv2_staged", stagedFields("import_orders", fields) + "--\n" +
                                                 stagedFields("import_items", kItemFields));
    expectNoClearCards(stagingSnapshot(), {"4111111111111111", "5500000000000004", "|123|"});
    // The security code is kept in the vault beside its mask.
    auto staged = data().open(*m_registry.find("import_orders"), "staged_cvv2");
    // Counts staged rows with an encrypted security code. One of the fixture's three orders brings
    // a code, so a count of 1 shows both that it was kept and that the orders without a code get
    // no entry.
    int withCode = 0;
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        withCode += staged->get("cvv2_enc").display().empty() ? 0 : 1;
    }
    EXPECT_EQ(withCode, 1);
}

TEST_P(MarrowbyImportersTest, ThePellowFileIsStagedAsItsLayoutSays) {
    ASSERT_EQ(stage(kPellow, {}), 0);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    expectGolden("marrowby_pellow_staged", stagedFields("import_orders", kPellowOrderFields) +
                                               "--\n" + stagedFields("import_items", kItemFields));
}

// --- the edge cases, one table per importer ----------------------------------------------------

/// A staging case: a file's text, the mapping rows (none: no item mapping), and rows of
/// staged fields expected.
struct StagingCase {
    const char* name;
    std::string text;
    // No value and an empty list differ: without a value the case runs as client 0 and leaves the
    // mapping table alone, while a list, even an empty one, makes runCases fill that table and run
    // as client 64.
    std::optional<std::vector<std::tuple<std::string, std::string, std::string>>> mapping;
    std::string table;
    std::vector<std::string> fields;
    std::vector<std::string> rows;
};

/// A TV line of 30 values: the quantity, the saved item, the add-on flag, the code, the
/// priority column, the club column and the expiry.
std::string tvLine(const std::string& qty, const std::string& addOn, const std::string& code,
                   const std::string& priority = "", const std::string& club = "N",
                   const std::string& month = "7", const std::string& year = "2008") {
    // The card number, names and addresses are fixed, and just the values that the TV rules look
    // at can be varied. The quantity is text, not a number, so that a case can pass three or
    // 12345678 and see the line refused. The defaults give no priority, no club, and the expiry
    // 07/08.
    return qty + ",SAVED," + addOn + "," + code +
           ",TV1,03/01/2024,Ann,Adams,1 Elm St,Albany,NY,12203,USA,,5185550101,Ann,Adams,"
           "4111111111111111,R," +
           month + "," + year + ",100,1 Elm St,Albany,NY,12203,USA," + priority + ",123," + club +
           "\r\n";
}

// Derives from the importers' fixture to share its catalog and stage(), and adds runCases.
// GoogleTest ties TEST_P cases to the class they name, so the tests of the base class are not
// repeated here.
class MarrowbyEdgeTest : public MarrowbyImportersTest {
protected:
    void runCases(const MarrowbyImporter& importer, const std::vector<StagingCase>& cases) {
        for (const StagingCase& c : cases) {
            SCOPED_TRACE(c.name);
            int client = 0;
            if (c.mapping) {
                if (!store().installation().hasTable(*m_registry.find("item_mapping"))) {
                    addMapping({});
                }
                // The mapping rows of the previous case are deleted, or they would still answer
                // for this one: LAMP is mapped in one Pellow case and must be unknown in the next.
                // The table itself stays, so addMapping creates it once at most.
                store().installation().connection().exec(
                    "DELETE FROM " +
                    store().installation().qualified(
                        store().installation().physicalName(*m_registry.find("item_mapping")) +
                        "__all"));
                for (const auto& [imported, item, additional] : *c.mapping) {
                    appendRow(store().installation(), "item_mapping",
                              {{"imptd_item", Value(imported)},
                               {"item", Value(item)},
                               {"item_addtl", Value(additional)}});
                }
                client = 64;
            }
            ASSERT_EQ(stage(importer, c.text, client), 0) << ui().lastMessage();
            finish();
            EXPECT_EQ(rows(c.table, c.fields), c.rows);
        }
    }
};

// The add-on flag counts when it is a capital Y: it adds item 23, once for the first unit and once
// more as ADDTL when the quantity is 2. A mapped code is found ignoring case, so tvlamp matches
// TVLAMP, while imptd_item keeps the file's spelling. A code without a mapping row is staged as
// itself, and its imptd_item is then the saved item of the line.
TEST_P(MarrowbyEdgeTest, TvEdgeCases) {
    const std::vector<std::string> lineFields{"ordernum",  "sku",      "item",      "qty",
                                              "list_cost", "ext_cost", "add2rclub", "option_1"};
    using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;
    // E100 is item 1, whose additional item is 1X. A quantity of 3 becomes one unit of 1 at 19.95
    // and a second line of two units of 1X at 9.95, marked ADDTL and kept out of the club. The
    // order's subtotal is 19.95 + 2 x 9.95 = 39.85, and with 6.95 shipping the total is 46.80.
    // Without an additional item the further units repeat the product itself, as L500 shows with
    // two lines of 5.
    runCases(kTv, {
                      {"QuantityThreeOfAProductWithAnAdditionalItem",
                       tvLine("3", "N", "E100"),
                       std::nullopt,
                       "import_items",
                       lineFields,
                       {"1|1|1X|1|19.95|19.95|.T.|", "1|1X|1X|2|9.95|9.95|.F.|ADDTL"}},
                      {"TheSubtotalCountsTheAdditionalUnitsTwice",
                       tvLine("3", "N", "E100"),
                       std::nullopt,
                       "import_orders",
                       {"subtotal", "shipping", "total"},
                       {"39.85|6.95|46.8"}},
                      {"AddOnWithQuantityTwoAndNoAdditionalItem",
                       tvLine("2", "Y", "L500"),
                       std::nullopt,
                       "import_items",
                       lineFields,
                       {"1|5|5|1|29.95|29.95|.T.|", "1|5|5|1|29.95|29.95|.F.|ADDTL",
                        "1|23|23|1|4|4|.T.|", "1|23|23|1|4|4|.T.|ADDTL"}},
                      {"AnAddOnFlagInLowerCaseAsksForNothing",
                       tvLine("1", "y", "L500"),
                       std::nullopt,
                       "import_items",
                       {"sku", "ground"},
                       {"5|.F."}},
                      {"ThreeLinesAreOrdersOneToThree",
                       tvLine("1", "N", "E1") + tvLine("1", "N", "V1") + tvLine("1", "N", "S1"),
                       std::nullopt,
                       "import_items",
                       {"ordernum", "sku", "desc"},
                       {"1|1|Lamp one", "2|3|Lamp three", "3|8|Item not found"}},
                      {"PriorityInLowerCaseIsDecidedByTheCode",
                       tvLine("1", "N", "plum kite 15", "yes") + tvLine("1", "N", "E1", "YES") +
                           tvLine("1", "N", "E1", "no"),
                       std::nullopt,
                       "import_orders",
                       {"ordernum", "shipping", "shiptotal", "shipvia"},
                       {"1|4.95|4.95|1", "2|11.95|11.95|11", "3|6.95|6.95|8"}},
                      {"TheClubColumnInEitherCase",
                       tvLine("1", "N", "E1", "", "y") + tvLine("1", "N", "E1", "", "Y") +
                           tvLine("1", "N", "E1", "", "N"),
                       std::nullopt,
                       "import_orders",
                       {"ordernum", "callreason", "freq_qty", "freq_unit"},
                       {"1|CLUB+ORDER|21|D", "2|CLUB+ORDER|21|D", "3|ORDER|21|D"}},
                      {"Expiries",
                       tvLine("1", "N", "E1", "", "N", "7", "2008") +
                           tvLine("1", "N", "E1", "", "N", "12", "08") +
                           tvLine("1", "N", "E1", "", "N", "", "2009"),
                       std::nullopt,
                       "import_orders",
                       {"exp_date", "exp"},
                       {"07/08|07/08", "12/|12/", "0/09|0/09"}},
                      {"AMappedCodeKeepsTheFileCodeAsImportedItem",
                       tvLine("3", "N", "tvlamp"),
                       Rows{{"TVLAMP", "1", "1X"}},
                       "import_items",
                       {"sku", "item", "qty", "list_cost", "option_1", "imptd_item"},
                       {"1|1X|1|19.95||tvlamp", "1X|1X|2|9.95|ADDTL|tvlamp"}},
                      {"AMappingRowWithoutAdditionalItemShipsTheProduct",
                       tvLine("2", "N", "TVLAMP"),
                       Rows{{"TVLAMP", "1", ""}},
                       "import_items",
                       {"sku", "item", "qty", "list_cost", "add2rclub", "option_1"},
                       {"1|1|1|19.95|.T.|", "1|1|1|19.95|.F.|ADDTL"}},
                      {"ACodeWithoutMappingRowShipsItselfNotTheAddOnFlag",
                       tvLine("2", "Y", "5"),
                       Rows{{"TVLAMP", "1", "1X"}},
                       "import_items",
                       {"sku", "item", "qty", "list_cost", "add2rclub", "option_1", "imptd_item"},
                       {"5|5|1|29.95|.T.||SAVED", "5|5|1|29.95|.F.|ADDTL|SAVED",
                        "23|23|1|4|.T.||SAVED", "23|23|1|4|.T.|ADDTL|SAVED"}},
                      {"AMappedCodeMissingFromTheCatalogIsItsOwnClubItem",
                       tvLine("1", "N", "GONE"),
                       Rows{{"GONE", "NOSUCH", "1X"}},
                       "import_items",
                       {"sku", "item", "desc", "list_cost"},
                       {"NOSUCH|NOSUCH|Item not found|0"}},
                  });
}

/// A web line of 42 values.
std::string webLine(const std::string& id, const std::string& code, const std::string& name,
                    const std::string& price, const std::string& qty, const std::string& ship) {
    // The shipping side (Sam Ship) stands before the billing side (Bea Bill), yet the staged
    // firstname is Bea and first_alt is Sam, so the two sides have to be crossed over. Tax is
    // fixed at 0.50 and the total at 20.00; the price, quantity and shipping of a case do not
    // change that total.
    return id +
           ",0,03/01/2024,10:00:00,Sam,Ship,,,5185550000,,1 Ship St,Albany,NY,12203,USA,Bea,Bill,"
           "bea@example.com,,5185551111,,2 Bill St,Troy,NY,12180,USA," +
           code + "," + name + ",0," + price + "," + qty + ",,,0,0.50," + ship +
           ",20.00,Visa,Bea Bill,4111111111111111,7,2008\r\n";
}

TEST_P(MarrowbyEdgeTest, WebEdgeCases) {
    // A line is dropped when its id begins with the heading text or is empty, so ORDER_ID7 goes as
    // well and just 123 is staged, with refno 123-WEB. Codes beginning with 2 become 1A, and item
    // is 1A even on the line for 7. Shipping is compared as a number: 11.95 and 11.950 both give
    // method 11, while 11.00 gives 8. Lines with the same id make one order, whose columns come
    // from the first line, so the later 9.00 does not replace 5.00.
    runCases(
        kWeb,
        {
            {"HeadingAndOrderIdsBeginningWithItAreDropped",
             "ORDER_ID,x\r\n" + webLine("ORDER_ID7", "7", "", "1", "1", "1") +
                 webLine("", "7", "", "1", "1", "1") + webLine("123", "7", "", "1", "1", "1"),
             std::nullopt,
             "import_orders",
             {"ordernum", "refno"},
             {"123|123-WEB"}},
            {"CodesBeginningWith2Become1AAndEveryItemIs1A",
             webLine("123", "2", "", "12.00", "1", "1") +
                 webLine("123", "25", "Special", "12.00", "2", "1") +
                 webLine("123", "7", "", "7.00", "1", "1"),
             std::nullopt,
             "import_items",
             {"sku", "item", "desc", "qty", "ext_cost", "add2rclub"},
             {"1A|1A|Starter lamp|1|12|.F.", "1A|1A|Special|2|12|.F.", "7|1A|Cord|1|7|.F."}},
            {"ShippingOf1195IsMethod11",
             webLine("1", "7", "", "1", "1", "11.95") + webLine("2", "7", "", "1", "1", "11.950") +
                 webLine("3", "7", "", "1", "1", "11.00"),
             std::nullopt,
             "import_orders",
             {"ordernum", "shipping", "shipvia", "subtotal", "total"},
             {"1|11.95|11|0|20", "2|11.95|11|0|20", "3|11|8|0|20"}},
            {"TheOrderColumnsComeFromTheFirstLineOfAnId",
             webLine("9", "7", "", "1", "1", "5.00") + webLine("9", "7", "", "1", "1", "9.00"),
             std::nullopt,
             "import_orders",
             {"ordernum", "shipping", "firstname", "first_alt", "exp_date"},
             {"9|5|Bea|Sam|07/08"}},
        });
}

/// A CVV2 line of 43 values.
std::string cvv2Line(const std::string& id, const std::string& codes, const std::string& pay,
                     const std::string& ship = "$6.95") {
    // Billing and shipping values alternate here: Bea and Sam, then Bill and Ship, then the two
    // phones, addresses, cities and zip codes. Double bars are empty columns, which have to stay
    // for the count of 43 to come out right. The payment is one value that holds several parts
    // separated by two blanks.
    return id +
           "||Y||03/01/2024||10:00:00||||Bea|Sam|Bill|Ship|bea@example.com||5185551111|"
           "5185550000|||2 Bill St|1 Ship St|Troy|Albany|12180|12203|NY|NY|USA|USA|" +
           codes + "||" + pay + "||UPS||" + ship + "||$0.50||$20.00||\r\n";
}

TEST_P(MarrowbyEdgeTest, Cvv2EdgeCases) {
    const std::string pay = "Visa  Bea Bill  4111 1111 1111 1111  7/2008  123";
    // A code list is split at commas, and a number with x in front of a code is its quantity, so
    // 2x3B is two units of 3B. That line is not for the club, and neither is 1X when 1 stands in
    // the same list, because it is that product's additional item. In the heading case ids
    // beginning with O are dropped, Oops1 included. The payment of order 2 gives 12/08, whose
    // two-place year is staged as 12/.
    runCases(
        kCvv2,
        {
            {"CodeList1A2x3B7",
             cvv2Line("1", "1A,2x3B,7", pay),
             std::nullopt,
             "import_items",
             {"sku", "item", "desc", "qty", "list_cost", "ext_cost", "add2rclub"},
             {"1A|1AR|Starter lamp|1|12|12|.T.", "3B|3B|Bulb|2|5|5|.F.", "7|7|Cord|1|7|7|.T."}},
            {"AnAdditionalItemInTheListIsNoClubLine",
             cvv2Line("1", "1,1X, NOSUCH", pay),
             std::nullopt,
             "import_items",
             {"sku", "item", "desc", "qty", "list_cost", "add2rclub"},
             {"1|1X|Lamp one|1|19.95|.T.", "1X|1X|Lamp refill|1|9.95|.F.",
              "NOSUCH|NOSUCH|SKU not found|1|19.95|.T."}},
            {"ACodeListWithoutCommaIsOneLine",
             cvv2Line("1", "7", pay),
             std::nullopt,
             "import_items",
             {"sku", "qty"},
             {"7|1"}},
            {"AnUnknownFirstCodeIsOneUnitWithoutPrice",
             cvv2Line("1", "ZZ9", pay),
             std::nullopt,
             "import_items",
             {"sku", "item", "desc", "qty", "list_cost", "add2rclub"},
             {"ZZ9|ZZ9|SKU not found|1|0|.T."}},
            {"PaymentTexts",
             cvv2Line("1", "7", pay) +
                 cvv2Line("2", "7", "MasterCard  Ivy  5500 0000 0000 0004  12/08") +
                 cvv2Line("3", "7", "Visa  Lee  4111111111111111") + cvv2Line("4", "7", ""),
             std::nullopt,
             "import_orders",
             {"ordernum", "credit_crd", "exp_date", "cvv2"},
             {"1|Visa|07/08|***", "2|MasterCard|12/|", "3|Visa||", "4|||"}},
            {"MoneyTexts",
             cvv2Line("1", "7", pay, "$11.95") + cvv2Line("2", "7", pay, "11.950") +
                 cvv2Line("3", "7", pay, "11.00"),
             std::nullopt,
             "import_orders",
             {"ordernum", "shipping", "shipvia", "tax", "total"},
             {"1|11.95|11|0.5|20", "2|11.95|11|0.5|20", "3|11|8|0.5|20"}},
            {"TheHeadingBeginsWithO",
             "order_id|x\r\n" + cvv2Line("Oops1", "7", pay) + cvv2Line("77", "7", pay),
             std::nullopt,
             "import_orders",
             {"ordernum", "refno"},
             {"77|77-WEB"}},
        });
}

/// A Pellow line of 24 values.
std::string pellowLine(const std::string& first, const std::string& phone,
                       const std::string& priority = "", const std::string& country = "US") {
    // The second column joins date and time with an underscore; one of the refused files replaces
    // exactly those 19 characters. The line names CA as the country of the shipping address, which
    // the staged cntry_alt does not take over. The ship-to address has no name of its own, so the
    // billing name is used for both.
    return first + "|03/04/2024_10:15:30|Ann|Adams|1 Elm St|Albany|NY|12203|" + country +
           "|ann@example.com|" + phone + "|Ann Adams|4111111111111111|R|7|2008|" + priority +
           "|2 Ship St|Troy|NY|12180|CA|123|\r\n";
}

// Phone numbers lose a leading 1, take ten digits for the number and put digits after that behind
// an x, so 18005551234 9 becomes (800) 555-1234 x9. Priority is read in any case here, unlike in
// the TV file: yes gives 11.95 by method 11, and with item 1 at 19.95 the total is 31.90. An empty
// or No priority gives 6.95 by method 8 and a total of 26.90.
TEST_P(MarrowbyEdgeTest, PellowEdgeCases) {
    using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;
    const std::vector<std::string> lineFields{"ordernum", "sku", "item", "desc", "list_cost"};
    // LAMP-1234 gives order 1234. Without mapping its L leads to item 5 at 29.95; as client 64 the
    // part before the hyphen, LAMP, is looked up and gives item 1 with 1X. Digits alone leave an
    // empty code, and an empty code is not looked up, even though a mapping row with an empty code
    // exists: 77 is staged as itself.
    runCases(
        kPellow,
        {
            {"LampAndV2WithoutMapping",
             pellowLine("LAMP-1234", "") + pellowLine("V2-12", ""),
             std::nullopt,
             "import_items",
             lineFields,
             {"1234|5|5|Lamp five|29.95", "212|3|3R|Lamp three|15"}},
            {"LampWithAMappingRow",
             pellowLine("LAMP-1234", "") + pellowLine("V2-12", ""),
             Rows{{"LAMP", "1", "1X"}, {"V2", "5", ""}},
             "import_items",
             lineFields,
             {"1234|1|1X|Lamp one|19.95", "212|5|5|Lamp five|29.95"}},
            {"LampWithoutAMappingRowIsItselfNotTheSecurityCode",
             pellowLine("LAMP-1234", ""),
             Rows{{"OTHER", "1", "1X"}},
             "import_items",
             lineFields,
             {"1234|LAMP-1234|LAMP-1234|Item not found|0"}},
            {"DigitsOnlyLeaveNothingToMapAndStageThemselves",
             pellowLine("5", "") + pellowLine("77", ""),
             Rows{{"5", "1", "1X"}, {"", "1", "1X"}},
             "import_items",
             lineFields,
             {"5|5|5|Lamp five|29.95", "77|77|77|Item not found|0"}},
            {"Phones",
             pellowLine("E-1", "1-800-555-1234") + pellowLine("E-2", "555-123-4567 ext 12") +
                 pellowLine("E-3", "") + pellowLine("E-4", "18005551234 9"),
             std::nullopt,
             "import_orders",
             {"ordernum", "phone", "phone_alt"},
             {"1|(800) 555-1234|(800) 555-1234", "2|(555) 123-4567 x12|(555) 123-4567 x12", "3||",
              "4|(800) 555-1234 x9|(800) 555-1234 x9"}},
            {"PriorityInAnyCase",
             pellowLine("E-1", "", "yes") + pellowLine("E-2", "", "") + pellowLine("E-3", "", "No"),
             std::nullopt,
             "import_orders",
             {"ordernum", "shipping", "shiptotal", "shipvia", "total"},
             {"1|11.95|11.95|11|31.9", "2|6.95|6.95|8|26.9", "3|6.95|6.95|8|26.9"}},
            {"TheShipToNameAndCountryAreTheBillTos",
             pellowLine("E-1", "", "", "US") + pellowLine("E-2", "", "", "ZZ"),
             std::nullopt,
             "import_orders",
             {"first_alt", "last_alt", "addr_alt", "country", "cntry_alt"},
             {"Ann|Adams|2 Ship St|United States|United States", "Ann|Adams|2 Ship St|ZZ|ZZ"}},
        });
}

QUORVANE_INSTANTIATE_ENGINES(MarrowbyEdgeTest);

// --- refused files ---------------------------------------------------------------------------

TEST_P(MarrowbyImportersTest, AFileWithABadLineOrTwoOrdersUnderOneNumberIsRefusedWhole) {
    struct Case {
        const char* name;
        const MarrowbyImporter* importer;
        std::string text;
        std::string message;
    };
    const std::string tv = fileText(fixtureFolder() / "marrowby_tv.txt");
    const std::vector<Case> cases{
        {"WebIdsOfLettersBothGiveNumberZero", &kWeb,
         webLine("ABC", "7", "", "1", "1", "1") + webLine("ABC", "7", "", "1", "1", "1") +
             webLine("XYZ", "7", "", "1", "1", "1"),
         "Line 3 of marrowby_web.txt: ordernum: order 0 is already on line 1; no order is staged "
         "twice."},
        {"WebIdsEndingInTheSameTenCharacters", &kWeb,
         webLine("A0000000042", "7", "", "1", "1", "1") +
             webLine("B0000000042", "7", "", "1", "1", "1"),
         "Line 2 of marrowby_web.txt: ordernum: order 42 is already on line 1"},
        {"Cvv2IdsEndingInTheSameTenCharacters", &kCvv2,
         cvv2Line("X12", "7", "") + cvv2Line("Y12", "7", ""),
         "Line 2 of marrowby_web_cvv2.txt: ordernum: order 0 is already on line 1"},
        {"PellowLinesOfTheSameDigits", &kPellow, pellowLine("LAMP-12", "") + pellowLine("V1-2", ""),
         "Line 2 of marrowby_pellow.txt: ordernum: order 12 is already on line 1"},
        {"PellowDateThatIsNoDate", &kPellow,
         pellowLine("E-1", "") + pellowLine("E-2", "").replace(4, 19, "2024-03-04_10:00"),
         "Line 2 of marrowby_pellow.txt: datetime: \"2024-03-04_10:00\" does not begin with a "
         "date"},
        {"PellowOrderNumberTooLong", &kPellow, pellowLine("E-123456789012", ""),
         "Line 1 of marrowby_pellow.txt: sku_name"},
        {"TvShortLine", &kTv, tv + "1,A,N,E1\r\n", "Line 4 of marrowby_tv.txt"},
        {"TvQuantityThatIsNoNumber", &kTv, tvLine("three", "N", "E1"),
         "Line 1 of marrowby_tv.txt: qty: \"three\" is not a number"},
        {"TvQuantityTooWide", &kTv, tvLine("12345678", "N", "E1"),
         "Line 1 of marrowby_tv.txt: qty: \"12345678\" does not fit in 7 places"},
        {"Cvv2QuantityTooLarge", &kCvv2, cvv2Line("1", "7,99999999999x7", ""),
         "Line 1 of marrowby_web_cvv2.txt: qty"},
        {"WebLongLine", &kWeb, webLine("1", "7", "", "1", "1", "1") + "1," + std::string(42, ','),
         "Line 2 of marrowby_web.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("import_orders");
        emptyTable("import_items");
        // With earlier rows in place an early clearing of the tables would show: the snapshot
        // taken now has to be the same after the refusal, down to rows that have nothing to do
        // with the file.
        stageEarlierRows();
        const std::string before = stagingSnapshot();
        EXPECT_EQ(stage(*c.importer, c.text), -1);
        finish();
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

TEST_P(MarrowbyImportersTest, NoFileChosenAbortsTheImport) {
    stageEarlierRows();
    const std::string before = stagingSnapshot();
    // stage() is not used because it answers the dialog with a file. Here the answer is no file,
    // which has to end in the same -1 as a bad file, with the earlier rows still staged.
    for (const MarrowbyImporter* importer : {&kTv, &kWeb, &kCvv2, &kPellow}) {
        SCOPED_TRACE(importer->fixture);
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s, importer->note);
        ui().expectOpenFile(std::nullopt, "Orders (TXT) file");
        EXPECT_EQ(importer->dataStep(run), -1);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(ui().lastMessage(), "Import aborted.");
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

QUORVANE_INSTANTIATE_ENGINES(MarrowbyImportersTest);

// --- whole runs through the engine ----------------------------------------------------------

const std::vector<std::string> kRunOrderFields{"ordernum",  "custnum",   "shipvia", "shipping",
                                               "odr_total", "rpclubnum", "pending", "holdreason"};

// Adds what a run needs beyond staging: a catalog, the feature switches of client 64 and a process
// row for each run. Its tests check the final tables and the moved file, while the field-by-field
// checks stay with the staging tests.
class MarrowbyRunTest : public MarrowbyImportersTest {
protected:
    void SetUp() override {
        MarrowbyImportersTest::SetUp();
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value(std::string("Main"))},
                   {"catcode", Value(std::string("MAIN"))}});
        // Client 64's row of feature switches, which the engine selects by the client code.
        appendRow(store().installation(), "switches",
                  {{"clinum", Value(int64_t{64})}, {"client", Value(std::string("Marrowby"))}});
        // These are the ten items of the base SetUp, entered in catalog 1, which the process rows
        // name. An item added there and left out here would be in the item tables but not in the
        // catalog that the runs use.
        for (const char* item : {"1", "1X", "5", "23", "1A", "1AR", "3B", "7", "3", "3R"}) {
            appendRow(data(), "catgskus",
                      {{"catnum", Value(int64_t{1})}, {"item", Value(std::string(item))}});
        }
    }

    int64_t processFor(const std::string& program, const std::string& sourcecode) {
        appendRow(data(), "import_orders_programs",
                  {{"process", Value("Marrowby " + sourcecode)},
                   {"program", Value(program)},
                   {"sourcecode", Value(sourcecode)},
                   {"importdir", Value(importFolder().string())},
                   {"sales_id", Value(std::string("IMP"))},
                   {"advert", Value(std::string("MBY"))},
                   {"catnum", Value(std::string("1"))},
                   {"dedup", Value(std::string("No"))},
                   {"caddrcase", Value(std::string("As Is"))}});
        // The number is counted, not read back from the table, so it is right as long as rows are
        // numbered in the order of adding and the base fixture counts its own process too.
        return ++m_processes;
    }

    /// Runs a program by its registered name on a process of client 64 (without the mapping
    /// table, so its warning is answered and the letter translation is used), importing what
    /// the review offers.
    void runProgram(const std::string& program, const std::string& fixture, int64_t orders,
                    bool mapping, bool pending) {
        fs::copy_file(fixtureFolder() / fixture, importFolder() / fixture,
                      fs::copy_options::overwrite_existing);
        const int64_t process = processFor(program, "MBY");
        core::Session& s = sessionOnProcess(process);
        s.startup.versioncode = 64;
        if (mapping) {
            ui().expectSystemBox("Invalid dir specified for the ITEM_MAPPING table: ",
                                 platform::BoxAnswer::Ok);
        }
        // The answers are set before the program starts, since it runs through to the end in one
        // call. The arguments mapping and pending have to match the program and its fixture: they
        // decide whether the warning box and the two questions about held orders are expected.
        ui().expectOpenFile((importFolder() / fixture).string(), "Orders (TXT) file");
        if (pending) {
            ui().expectYesNo("marked as PENDING HOLD", false);
        }
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
        ui().expectYesNo("There are " + std::to_string(orders) +
                             " orders marked to be imported from a total of " +
                             std::to_string(orders) + ".",
                         true);
        if (pending) {
            ui().expectYesNo("Print exception / pending orders report?", false);
        }
        import::ImporterRegistry importers;
        marrowby_tv::registerMarrowbyTvImporter(importers);
        marrowby_web::registerMarrowbyWebImporter(importers);
        marrowby_web_cvv2::registerMarrowbyWebCvv2Importer(importers);
        marrowby_pellow::registerMarrowbyPellowImporter(importers);
        const import::ImporterRegistry::Program* run = importers.find(program);
        ASSERT_NE(run, nullptr);
        (*run)(s);
        finish();
    }

    /// Each club with its lines: "ocnum|custnum|freq|unit|shipvia|charge: item qty price, ...".
    std::vector<std::string> clubsWithLines() {
        std::vector<std::string> clubs;
        for (const std::string& club : rows("clubs", {"ocnum", "custnum", "freq_weeks", "freq_unit",
                                                      "ocshipvia", "ocshipchrg", "ocodr_st"})) {
            std::string text = club + ":";
            const std::string ocnum = club.substr(0, club.find('|'));
            for (const std::string& line : rows("clubitem", {"ocnum", "item", "qty", "price"})) {
                if (line.substr(0, line.find('|')) == ocnum) {
                    text += " " + line.substr(line.find('|') + 1);
                }
            }
            clubs.push_back(text);
        }
        return clubs;
    }
};

TEST_P(MarrowbyRunTest, ATvFileGivesOrdersAndTwentyOneDayClubs) {
    const std::string text = fileText(fixtureFolder() / "marrowby_tv.txt");
    runProgram("import_orders_marrowby_tv", "marrowby_tv.txt", 3, true, true);
    EXPECT_EQ(ordersOfBatch(1), 3);
    // Three units make the item-total check hold the first order; the second ships the
    // Rita Brown ship-to (customer 3); the third's product is unknown and has no club.
    EXPECT_EQ(
        rows("orders", kRunOrderFields),
        (std::vector<std::string>{
            "1|1|11|11.95|51.8|1|.T.|Item total does not match order subtotal",
            "2|2|8|6.95|74.85|2|.F.|", "3|4|1|4.95|4.95|0|.T.|Item not found in SKUS table"}));
    // The amounts tie up with the orders above: the first has 19.95 + 2 x 9.95 = 39.85 in items
    // and 11.95 shipping, together 51.80; the second has two units of 5 and two of 23, 67.90, and
    // with 6.95 shipping 74.85. The unknown product of the third is kept as a line without price,
    // so its total is the shipping of 4.95.
    EXPECT_EQ(rows("items", {"ordernum", "item", "quanto", "it_unlist", "it_total"}),
              (std::vector<std::string>{"1|1|1|19.95|19.95", "1|1X|2|9.95|19.9",
                                        "2|5|1|29.95|29.95", "2|5|1|29.95|29.95", "2|23|1|4|4",
                                        "2|23|1|4|4", "3|PLUM KITE 15|1|0|0"}));
    // The clubs ship the club lines only: the product's additional item, the add-ons.
    EXPECT_EQ(clubsWithLines(),
              (std::vector<std::string>{"1|1|21|D|11|6.95|A: 1X|1|9.95",
                                        "2|2|21|D|8|6.95|A: 5|1|29.95 23|1|4 23|1|4"}));
    EXPECT_FALSE(fs::exists(importFolder() / "marrowby_tv.txt"));
    EXPECT_EQ(fileText(importFolder() / "TV_ORDERS_0305.TXT"), text);
    EXPECT_TRUE(fs::exists(importFolder() / "marrowby_tv.LOG"));
}

TEST_P(MarrowbyRunTest, AWebFileGivesOrdersAndClubsWithoutLines) {
    runProgram("import_orders_marrowby_web", "marrowby_web.txt", 2, false, true);
    EXPECT_EQ(rows("orders", kRunOrderFields),
              (std::vector<std::string>{
                  "1|1|8|11|31|1|.T.|Item total does not match order subtotal",
                  "2|3|11|11.95|35.95|2|.T.|Item total does not match order subtotal"}));
    EXPECT_EQ(rows("items", {"ordernum", "item", "quanto", "it_unlist", "it_total"}),
              (std::vector<std::string>{"1|1A|1|20|20", "2|1A|1|12|12", "2|3B|2|5|10"}));
    // The clubs are made although they have no lines, as the web lines are staged with add2rclub
    // false. The ship method of a club is that of its order, 8 and 11, but the charge is 6.95 even
    // though the orders paid 11 and 11.95.
    EXPECT_EQ(clubsWithLines(),
              (std::vector<std::string>{"1|1|21|D|8|6.95|A:", "2|3|21|D|11|6.95|A:"}));
    EXPECT_TRUE(fs::exists(importFolder() / "Web_ORDERS_0305.TXT"));
}

TEST_P(MarrowbyRunTest, ACvv2WebFileGivesOrdersAndClubsOfItsClubLines) {
    runProgram("import_orders_marrowby_web_cvv2", "marrowby_web_cvv2.txt", 3, true, true);
    // Held orders go into orders with their reason and not into the exceptions table, although all
    // three of this file are held.
    EXPECT_EQ(rows("import_exceptions_orders", {"ordernum"}), std::vector<std::string>{});
    EXPECT_EQ(rows("orders", kRunOrderFields),
              (std::vector<std::string>{
                  "1|1|11|11.95|50|1|.T.|Item total does not match order subtotal",
                  "2|2|11|11.95|19.45|2|.T.|Item total does not match order subtotal",
                  "3|4|8|11|11|3|.T.|Item not found in SKUS table"}));
    // In the club, a product with an additional item is replaced by it: the order has 1A at 12,
    // the club 1AR at 6. Item 7 has none and goes in as itself at 7. The unknown 9Z is kept at
    // price 0 in both places.
    EXPECT_EQ(rows("items", {"ordernum", "item", "quanto", "it_unlist", "it_total"}),
              (std::vector<std::string>{"1|1A|1|12|12", "1|3B|2|5|10", "1|7|1|7|7", "2|7|1|7|7",
                                        "3|9Z|1|0|0"}));
    // 3B came as "2x3B": ordered, not in the club.
    EXPECT_EQ(clubsWithLines(),
              (std::vector<std::string>{"1|1|21|D|11|6.95|A: 1AR|1|6 7|1|7",
                                        "2|2|21|D|11|6.95|A: 7|1|7", "3|4|21|D|8|6.95|A: 9Z|1|0"}));
}

TEST_P(MarrowbyRunTest, APellowFileGivesOrdersAndClubs) {
    runProgram("import_orders_marrowby_pellow", "marrowby_pellow.txt", 2, true, false);
    // The totals are item price plus shipping: 15.00 + 6.95 = 21.95 and 29.95 + 11.95 = 41.90. No
    // order is held, which is why this run is started with pending false; the questions about held
    // orders are then not expected.
    EXPECT_EQ(rows("orders", kRunOrderFields),
              (std::vector<std::string>{"1|1|8|6.95|21.95|1|.F.|", "2|2|11|11.95|41.9|2|.F.|"}));
    EXPECT_EQ(rows("items", {"ordernum", "item", "quanto", "it_unlist", "it_total"}),
              (std::vector<std::string>{"1|3|1|15|15", "2|5|1|29.95|29.95"}));
    EXPECT_EQ(clubsWithLines(), (std::vector<std::string>{"1|1|21|D|8|6.95|A: 3R|1|8",
                                                          "2|2|21|D|11|6.95|A: 5|1|29.95"}));
    EXPECT_TRUE(fs::exists(importFolder() / "Pellow_ORDERS_0305.TXT"));
}

TEST_P(MarrowbyRunTest, EachProgramShowsItsTextsAndACancelledReviewLeavesTheFile) {
    struct Case {
        const char* program;
        const char* fixture;
        bool mapping;        // settles the item mapping (its warning shown first)
        bool pending;        // the review offers to show held orders
        const char* note;    // the progress note
        const char* prompt;  // the note before the file dialog
        const char* cancelled;
    };
    const std::vector<Case> cases{
        {"import_orders_marrowby_tv", "marrowby_tv.txt", true, true,
         "Importing Marrowby Orders (TV) data ... ",
         "Select the Marrowby Orders (TV) ASCII Import file.",
         "Marrowby TV order import process cancelled."},
        {"import_orders_marrowby_web", "marrowby_web.txt", false, true,
         "Importing Marrowby Orders (Web) data ... ",
         "Select the Marrowby Orders (Web) ASCII Import file.",
         "Marrowby Web order import process cancelled."},
        {"import_orders_marrowby_web_cvv2", "marrowby_web_cvv2.txt", true, true,
         "Importing Marrowby Orders (Web) data ... ",
         "Select the Marrowby Orders (Web) ASCII Import file (with CVV2 code).",
         "Marrowby Web order import process cancelled."},
        {"import_orders_marrowby_pellow", "marrowby_pellow.txt", true, false,
         "Importing Marrowby Orders (Pellow) data ... ",
         "Select the Marrowby Orders (Pellow) ASCII Import file.",
         "Marrowby Pellow order import process cancelled."},
    };
    import::ImporterRegistry importers;
    marrowby_tv::registerMarrowbyTvImporter(importers);
    marrowby_web::registerMarrowbyWebImporter(importers);
    marrowby_web_cvv2::registerMarrowbyWebCvv2Importer(importers);
    marrowby_pellow::registerMarrowbyPellowImporter(importers);
    EXPECT_EQ(importers.names(),
              (std::vector<std::string>{"import_orders_marrowby_pellow",
                                        "import_orders_marrowby_tv", "import_orders_marrowby_web",
                                        "import_orders_marrowby_web_cvv2"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        fs::copy_file(fixtureFolder() / c.fixture, importFolder() / c.fixture,
                      fs::copy_options::overwrite_existing);
        core::Session& s = sessionOnProcess(processFor(c.program, "MBY"));
        s.startup.versioncode = 64;
        if (c.mapping) {
            ui().expectSystemBox("Invalid dir specified for the ITEM_MAPPING table: ",
                                 platform::BoxAnswer::Ok);
        }
        ui().expectOpenFile((importFolder() / c.fixture).string(), "Orders (TXT) file");
        if (c.pending) {
            ui().expectYesNo("marked as PENDING HOLD", false);
        }
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.cancel(); });
        (*importers.find(c.program))(s);
        finish();
        // The first two waits are compared by position: the progress note has to be shown before
        // the prompt for the file. More may follow, and at least two must exist before they are
        // indexed.
        const std::vector<std::string> waits = shownOf(platform::ShownKind::Wait);
        ASSERT_GE(waits.size(), 2U);
        EXPECT_EQ(waits[0], c.note);
        EXPECT_EQ(waits[1], c.prompt);
        EXPECT_EQ(ui().lastMessage(), c.cancelled);
        EXPECT_TRUE(fs::exists(importFolder() / c.fixture));
        EXPECT_EQ(rows("orders", {"ordernum"}), std::vector<std::string>{});
    }
}

TEST_P(MarrowbyRunTest, TheCvv2ImporterTellsTheSupportLoginThatMappingIsOff) {
    // Debug mode is on in both rounds, so it is the login that decides: QX sees the notice about
    // mapping, ANN does not. The notice is expected ahead of the abort message, so it has to be
    // shown before the file dialog ends the import.
    for (const bool support : {true, false}) {
        SCOPED_TRACE(support);
        core::Session& s = sessionOnProcess(processFor("import_orders_marrowby_web_cvv2", "MBY"));
        s.login.lastid = support ? "QX" : "ANN";
        s.login.debugmode = true;
        ui().expectOpenFile(std::nullopt, "Orders (TXT) file");
        EXPECT_EQ(marrowby_web_cvv2::import_orders_marrowby_web_cvv2(s), 0);
        finish();
        EXPECT_EQ(messages(), support ? (std::vector<std::string>{
                                            "Item mapping has been turned off (hard-coded).",
                                            "Import aborted."})
                                      : std::vector<std::string>{"Import aborted."});
    }
}

TEST_P(MarrowbyImportersTest, TheWebSeparatorIsASettingOfItsLayout) {
    std::string text = fileText(fixtureFolder() / "marrowby_web.txt");
    // The fixture's quoted address keeps its comma; every separating comma becomes ";".
    std::string semicolons;
    // Follows the quotes with a single flag. A quote turns it over before the character is looked
    // at, and is itself copied, so the commas between quotes stay and the reader still gets the
    // quotes it needs to keep the address in one value.
    bool quoted = false;
    for (const char c : text) {
        quoted = c == '"' ? !quoted : quoted;
        semicolons += c == ',' && !quoted ? ';' : c;
    }
    writeFile(importFolder() / "web_semicolons.txt", semicolons);
    core::Session& s = begin();
    std::string error;
    auto read = marrowby_web::webLayout(';').read(
        s.store().work(), importFolder() / "web_semicolons.txt", "web_semicolons", error);
    ASSERT_NE(read, nullptr) << error;
    std::vector<std::string> ids;
    for (read->goTop(); !read->eof(); read->skip()) {
        ids.push_back(platform::rtrim(read->get("order_id").display()) + "|" +
                      platform::rtrim(read->get("ship_addr").display()));
    }
    // Two lines belong to order 10001, and reading the layout does not merge them; grouping lines
    // into orders comes later, in the data step. The quoted address arrives as one value, with its
    // comma and without its quotes.
    EXPECT_EQ(ids, (std::vector<std::string>{"10001|5 Birch Rd", "10001|5 Birch Rd",
                                             "WEB0000000002|7 Cedar Ln, Unit 3"}));
    // The comma layout refuses the same file: its lines are one value each.
    EXPECT_EQ(marrowby_web::webLayout().read(
                  s.store().work(), importFolder() / "web_semicolons.txt", "web_commas", error),
              nullptr);
}

// The TEST_P cases of this suite run once per engine supplied here; without this line GoogleTest
// would report the suite as not instantiated instead of running it.
QUORVANE_INSTANTIATE_ENGINES(MarrowbyRunTest);

}  // namespace
}  // namespace quorvane::importers::testing
