// Client 55's club-records importer: its orders and items files staged by their layouts and
// rules (the 12-hour clock, the month/year expiry, the frequency unit, the ground and
// only-once letters, the web order source), bad lines refused whole, and a run through the
// engine in which a club sign-up makes a club and no order.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_club_records_pvl.h"
#include "importers/importer_fixture.h"
#include "platform/store/decimal.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;

// These columns make up the orders half of the golden text pvl_staged; adding or removing one
// means that the expected text has to change with it.
const std::vector<std::string> kOrderFields{
    "ordernum", "callreason", "webcustnum", "altcustnum", "refno",     "import",
    "pending",  "holdreason", "date",       "time",       "firstname", "zipcode",
    "phone",    "email",      "first_alt",  "zip_alt",    "phone_alt", "credit_crd",
    "card_num", "exp_date",   "subtotal",   "shiptotal",  "taxtotal",  "total",
    "freq_qty", "freq_unit",  "source",     "odr_source", "shipvia"};
// Both the unit price pair list_cost and it_unlist and the quantity pair qty and quanto are
// listed, so a rule that fills only one of a pair shows up in the golden text.
const std::vector<std::string> kItemFields{
    "ordernum", "sku",    "item",      "desc",     "qty",        "list_cost", "ext_cost",
    "itemnum",  "quanto", "it_unlist", "it_total", "it_batchno", "ground",    "onlyonce"};

// --- pure rules ------------------------------------------------------------------------------

TEST(PvlRules, TheMonthAndFourDigitYearExpiryBecomesMmYy) {
    struct Case {
        const char* text;
        const char* expiry;
    };
    // The rows fit one rule: the text before the slash gets a zero in front when it is shorter
    // than two digits, and the text after it loses its first two characters. So 7/2005 gives 07
    // and 05, while 7/05 has no year left. Without a slash the month part is empty, which turns
    // 0705 into 0/05 and an empty text into 0/.
    for (const Case& c : std::vector<Case>{{"7/2005", "07/05"},
                                           {"11/2005", "11/05"},
                                           {"07/2005", "07/05"},
                                           {"0705", "0/05"},
                                           {"", "0/"},
                                           {"7/05", "07/"},
                                           {"12/2030", "12/30"}}) {
        // The quotes in the failure text make an empty input visible.
        EXPECT_EQ(pvl::expiry(c.text), c.expiry) << '"' << c.text << '"';
    }
}

TEST(PvlRules, TheFrequencyUnitIsItsFirstLetterInCapitals) {
    struct Case {
        const char* text;
        const char* unit;
    };
    // The case " months" shows that leading blanks are skipped before the first letter is taken;
    // an empty text stays empty and gives no default unit.
    for (const Case& c : std::vector<Case>{
             {"WEEKS", "W"}, {"weeks", "W"}, {" months", "M"}, {"d", "D"}, {"", ""}}) {
        EXPECT_EQ(pvl::frequencyUnit(c.text), c.unit) << '"' << c.text << '"';
    }
}

// --- the data step and the run -----------------------------------------------------------------

class PvlImporterTest : public ImporterTest {
protected:
    void SetUp() override {
        ImporterTest::SetUp();
        addMugCatalog({});
        // VASE needs a row in three tables: the item itself, its master record with price 5.00 and
        // stock, and its link to catalog 1. NOSUCH, which the fixture files also use, gets none of
        // them and so stands for an item outside the catalog.
        appendRow(data(), "skus",
                  {{"item", Value(std::string("VASE"))},
                   {"sku", Value(std::string("VASE"))},
                   {"active", Value(true)},
                   {"desc", Value(std::string("Vase"))}});
        appendRow(data(), "skumast",
                  {{"sku", Value(std::string("VASE"))},
                   {"active", Value(true)},
                   {"defaultdsc", Value(std::string("Vase"))},
                   {"unlist", Value(Decimal::parseOrThrow("5.00"))},
                   {"onhand", Value(int64_t{100})}});
        appendRow(data(), "catgskus",
                  {{"catnum", Value(int64_t{1})}, {"item", Value(std::string("VASE"))}});
        // In name order WEB SALES comes before WEBSITE, which is first in the table.
        for (const auto& [number, name] :
             {std::pair<int64_t, const char*>{9, "WEBSITE"}, {3, "PHONE"}, {7, "WEB SALES"}}) {
            // The edge-case test expects odr_source 7, the number of WEB SALES. Taking the first
            // matching row in table order would give 9 instead.
            appendRow(data(), "source",
                      {{"src_num", Value(number)}, {"src_name", Value(std::string(name))}});
        }
        m_process =
            addProcess("PVL clubs", std::string(pvl::kProgram), "WEB", importFolder().string());
    }

    // Writes the default ship method into cfg, which the staged orders take over as shipvia. It
    // needs an open session and has to be called before the import reads the setting.
    void setDefaultShipVia(core::Session& s, int64_t shipvia) {
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        platform::Table* cfg = s.area("cfg");
        // A failed ASSERT in a helper leaves only the helper, not the calling test, which then
        // goes on without the setting.
        ASSERT_NE(cfg, nullptr);
        // An empty cfg has no current row for replace to write to, so a blank record is appended
        // first. An existing row is changed in place.
        if (cfg->eof()) {
            (void)cfg->append(platform::Record(cfg->schema()));
        }
        cfg->replace("dftshipvia", Value(shipvia));
    }

    void copyFixture() {
        for (const char* name : {"pvl_orders.txt", "pvl_items.txt"}) {
            fs::copy_file(fixtureFolder() / name, importFolder() / name,
                          fs::copy_options::overwrite_existing);
        }
    }

    // The answers must be ready before GetWebData runs, in the order in which it asks: orders,
    // then items.
    void answerFiles() {
        ui().expectOpenFile((importFolder() / "pvl_orders.txt").string(), "Web Page Orders file");
        ui().expectOpenFile((importFolder() / "pvl_items.txt").string(), "Web Page Items file");
    }

    int64_t m_process = 0;
};

// Covers the clean import from end to end, with earlier rows already staged. The individual rules
// have their own readable cases in the next test, while the golden text here catches changes in
// the remaining columns.
TEST_P(PvlImporterTest, TheClubFilesAreStagedByTheirLayoutsAndRules) {
    copyFixture();
    stageEarlierRows();
    core::Session& s = sessionOnProcess(m_process);
    setDefaultShipVia(s, 3);
    import::ImporterRun run = runOn(s, " Importing web page orders data ... ");
    answerFiles();
    ASSERT_EQ(pvl::GetWebData(run), 0);
    import::CloseImportTables(s);
    finish();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // The importing text given to runOn is expected back after each file prompt, so the list has
    // four entries for two files.
    EXPECT_EQ(shownOf(platform::ShownKind::Wait),
              (std::vector<std::string>{"Select the Web Page Orders Import \"ORDERS\" TXT file.",
                                        " Importing web page orders data ... ",
                                        "Select the Web Page Items \"ITEMS\" TXT file.",
                                        " Importing web page orders data ... "}));
    expectGolden("pvl_staged", stagedFields("import_orders", kOrderFields) + "--\n" +
                                   stagedFields("import_items", kItemFields));
    // All three orders carry the source WEB, and the table must still hold only one advert for it.
    EXPECT_EQ(rows("adverts", {"advert", "addesc"}),
              std::vector<std::string>{"WEB|Repl Club from the WEB"});
}

TEST_P(PvlImporterTest, TheEdgeCasesStageAsTheirRulesSay) {
    copyFixture();
    core::Session& s = sessionOnProcess(m_process);
    setDefaultShipVia(s, 3);
    import::ImporterRun run = runOn(s, {});
    answerFiles();
    ASSERT_EQ(pvl::GetWebData(run), 0);
    import::CloseImportTables(s);
    finish();
    // The import runs once and the cases only read from its result, a few columns at a time, so
    // they do not affect each other and their order is free.
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> fields;
        std::vector<std::string> rows;
    };
    // The times cover both ends of the 12-hour clock: 10:15:30 PM becomes 22:15:30, 9:05 AM gets
    // zero seconds, and 12:30 AM becomes 00:30:00. Order 9003 is the sparse one: its empty expiry
    // gives 0/, its empty frequency 0 and no unit, and having no item lines puts it on hold with a
    // reason.
    const std::vector<Case> cases{
        {"TenFifteenThirtyPmIsTwentyTwoFifteenThirty",
         "import_orders",
         {"ordernum", "date", "time"},
         {"9001|04/14/2005|22:15:30", "9002|04/15/2005|09:05:00", "9003|04/16/2005|00:30:00"}},
        {"SevenSlashTwoThousandFiveIsZeroSevenSlashZeroFive",
         "import_orders",
         {"ordernum", "exp_date"},
         {"9001|07/05", "9002|11/05", "9003|0/"}},
        {"SixWeeksIsSixAndW",
         "import_orders",
         {"ordernum", "freq_qty", "freq_unit"},
         {"9001|6|W", "9002|2|M", "9003|0|"}},
        {"ThePhonesAreFormattedAndAnEmptyOneStaysEmpty",
         "import_orders",
         {"ordernum", "phone", "phone_alt"},
         {"9001|(805) 555-1212|", "9002||(603) 555-0000", "9003||"}},
        {"WebSalesIsTheWebOrderSourceAndTheDefaultShipMethodIsTaken",
         "import_orders",
         {"ordernum", "odr_source", "shipvia", "source"},
         {"9001|7|3|WEB", "9002|7|3|WEB", "9003|7|3|WEB"}},
        {"AnOrderWithoutLinesIsPended",
         "import_orders",
         {"ordernum", "pending", "holdreason"},
         {"9001|.F.|", "9002|.F.|", "9003|.T.|No items found in import file for this order"}},
        {"GroundAndOnlyOnceAreTForTOrT",
         "import_items",
         {"ordernum", "item", "ground", "onlyonce"},
         {"9001|MUG|.T.|.F.", "9001|VASE|.T.|.T.", "9002|NOSUCH|.F.|.F."}},
        {"TheUnitPriceIsTheListCostAndANonCatalogItemKeepsAnEmptyText",
         "import_items",
         {"ordernum", "item", "desc", "list_cost", "it_unlist"},
         {"9001|MUG|Mug|10|10", "9001|VASE|Blue vase|5|5", "9002|NOSUCH||3.5|3.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full list is compared, so a missing row or one too many fails the case just as a
        // wrong value does.
        EXPECT_EQ(rows(c.table, c.fields), c.rows);
    }
}

// The bad lines are made from the good fixture by small replacements, so that each case has one
// fault and the message can be tied to one column.
TEST_P(PvlImporterTest, ABadLineIsRefusedWithItsNumberAndNothingIsStaged) {
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string message;
    };
    const std::string orders = fileText(fixtureFolder() / "pvl_orders.txt");
    const std::string items = fileText(fixtureFolder() / "pvl_items.txt");
    const std::string firstItem = items.substr(0, items.find('\n') + 1);
    std::string wideTotal = firstItem;
    // The total alone would match several values in the line, so the search text includes the
    // empty columns and the price before it.
    const std::string total = ",10.00,\"\",\"\",10.00,";
    // The layout gives it_total six places with two decimals, so 999.99 is the largest value that
    // fits and 1000.00 is one character too wide.
    wideTotal.replace(wideTotal.find(total), total.size(), ",10.00,\"\",\"\",1000.00,");
    std::string badStamp = orders;
    // The 18 is the length of the text being replaced. If the fixture no longer contains it, find
    // gives npos and replace throws, so the case cannot pass with an unchanged file.
    badStamp.replace(badStamp.find("04/15/2005 9:05 AM"), 18, "04/15/2005 13:05 PM");
    std::string badDate = orders;
    // Only the ten characters of the date are replaced. The time after it stays valid, so the
    // refusal comes from the date alone.
    badDate.replace(badDate.find("04/16/2005"), 10, "16.04.2005");
    const std::vector<Case> cases{
        {"ALineTotalTooWideForItsColumn", "pvl_items.txt", items + wideTotal,
         "Line 4 of pvl_items.txt: it_total: \"1000.00\" does not fit in 6 places with 2 "
         "decimals"},
        {"AnItemsLineOfThreeExtraValues", "pvl_items.txt",
         firstItem.substr(0, firstItem.size() - 2) + ",\"a\",\"b\",\"c\"\r\n",
         "Line 1 of pvl_items.txt: 62 values where at most 61 are allowed"},
        {"AShortItemsLine", "pvl_items.txt", "9001,\"MUG\"\r\n", "Line 1 of pvl_items.txt"},
        {"AnHourThatIsNoTwelveHourTime", "pvl_orders.txt", badStamp,
         "Line 2 of pvl_orders.txt: c_dt_tm: \"04/15/2005 13:05 PM\" is not a date and time"},
        {"AnUnreadableDate", "pvl_orders.txt", badDate,
         "Line 3 of pvl_orders.txt: c_dt_tm: \"16.04.2005 12:30:00 AM\" is not a date and time"},
        {"AShortOrdersLine", "pvl_orders.txt", "\"ORDER\",1,2\r\n", "Line 1 of pvl_orders.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyFixture();
        // Only one file is replaced; the other is the fresh copy made just before, so a fault from
        // the previous case cannot carry over.
        writeFile(importFolder() / c.file, c.text);
        emptyTable("import_orders");
        emptyTable("import_items");
        stageEarlierRows();
        // The snapshot has to be taken after the earlier rows are staged and before the import, as
        // it is the state that a refusal must leave behind.
        const std::string before = stagingSnapshot();
        core::Session& s = sessionOnProcess(m_process);
        import::ImporterRun run = runOn(s, {});
        answerFiles();
        EXPECT_EQ(pvl::GetWebData(run), -1);
        import::CloseImportTables(s);
        finish();
        EXPECT_EQ(ui().lastMessage().substr(0, c.message.size()), c.message) << ui().lastMessage();
        EXPECT_EQ(stagingSnapshot(), before);
    }
}

QUORVANE_INSTANTIATE_ENGINES(PvlImporterTest);

// Shares the set-up and helpers of the staging tests; its own tests need the separate
// instantiation below.
class PvlRunTest : public PvlImporterTest {};

// Follows three orders through the engine. The staged rows look alike, and what the engine makes
// of them, a club, an order or both, is checked in the tables orders, clubs and clubitem.
TEST_P(PvlRunTest, AClubSignUpMakesAClubAndNoOrderAndTheFilesGoToDayBackups) {
    copyFixture();
    // The items file comes from another folder: its backup goes beside the orders file.
    const fs::path elsewhere = m_dir.path() / "elsewhere";
    // The folder must exist first, since rename does not create missing folders.
    fs::create_directories(elsewhere);
    fs::rename(importFolder() / "pvl_items.txt", elsewhere / "pvl_items.txt");
    appendRow(data(), "import_orders_programs",
              {{"process", Value(std::string("PVL run"))},
               {"program", Value(std::string(pvl::kProgram))},
               {"sourcecode", Value(std::string("WEB"))},
               {"importdir", Value(importFolder().string())},
               {"sales_id", Value(std::string("WEB"))},
               {"catnum", Value(std::string("1"))},
               {"dedup", Value(std::string("No"))},
               {"caddrcase", Value(std::string("As Is"))}});
    // The process was appended directly to the table, so the counter is raised by hand to point
    // the session at the new row.
    core::Session& s = sessionOnProcess(++m_processes);
    // The answers are written out here because answerFiles would name the items file in the import
    // folder, where it no longer is.
    ui().expectOpenFile((importFolder() / "pvl_orders.txt").string(), "Web Page Orders file");
    ui().expectOpenFile((elsewhere / "pvl_items.txt").string(), "Web Page Items file");
    ui().expectYesNo("marked as PENDING HOLD", false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // The sign-up counts as an order in this question, so it says 3 of 3 although only two orders
    // come out of the run.
    ui().expectYesNo("There are 3 orders marked to be imported from a total of 3.", true);
    ui().expectYesNo("Print exception / pending orders report?", false);
    import::ImporterRegistry importers;
    pvl::registerPvlImporter(importers);
    const import::ImporterRegistry::Program* program =
        importers.find("import_club_records_from_web_pvl");
    ASSERT_NE(program, nullptr);
    (*program)(s);
    finish();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // The sign-up (9001) makes a club of its two ground lines and no order; the order with a
    // club (9002) makes both; the plain order (9003) an order only.
    EXPECT_EQ(rows("orders", {"oth_odrnum"}), (std::vector<std::string>{"9002", "9003"}));
    EXPECT_EQ(rows("clubs", {"custnum"}).size(), 2U);
    // The two clubs keep the frequency of their own order: 6 and W from 9001, 2 and M from 9002.
    EXPECT_EQ(rows("clubs", {"freq_weeks", "freq_unit"}), (std::vector<std::string>{"6|W", "2|M"}));
    EXPECT_EQ(
        rows("clubitem", {"item", "qty", "price", "ground", "onlyonce"}),
        (std::vector<std::string>{"MUG|1|10|.T.|.F.", "VASE|2|5|.T.|.T.", "NOSUCH|1|3.5|.F.|.F."}));
    // The names carry the day as 0305 and no time, so they are the same for every run of that day.
    // The names of the input files do not appear in them.
    EXPECT_TRUE(fs::exists(importFolder() / "WEB_ORDERS_0305.TXT"));
    EXPECT_TRUE(fs::exists(importFolder() / "WEB_ITEMS_0305.TXT"));
    // The items file must be gone from its own folder, so its backup is a move and not a copy.
    EXPECT_FALSE(fs::exists(elsewhere / "pvl_items.txt"));
}

QUORVANE_INSTANTIATE_ENGINES(PvlRunTest);

}  // namespace
}  // namespace quorvane::importers::testing
