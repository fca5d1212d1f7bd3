/*
 * Tests the standard order importer in four layers: staging a pair of files, the whole program
 * from file dialogs to created orders, the normalising of card expiries, and the stamped backups
 * of the inputs. The first two share a fixture that seeds a small catalog, payment methods and one
 * source key, and the expected rows follow from those seeds. The staging functions leave the
 * staging tables open in the session, so the tests close them before reading rows back. Many tests
 * stage a good pair first and then demand that a refused one leaves those rows alone.
 */
#include "importers/import_orders_qx_standard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/work_selections.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/import_exceptions.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using import::ImportFileKind;
using importers::StandardImportFiles;
using platform::Date;
using platform::DateTime;
using platform::Value;

fs::path fixture(const std::string& name) {
    return fs::path(QUORVANE_IMPORTERS_TEST_DATA) / name;
}

import::ImportFileType fileType(ImportFileKind kind){
    // The matching entry is returned as a copy. A kind that the list lacks gives the first entry
    // instead of an error, so a test for a new kind would then run with the wrong file type.
    for (const import::ImportFileType& type:import::importFileTypes()){
        if (type.kind == kind){return type;
}  // namespace
}  // namespace quorvane::testing
return import::importFileTypes()[0];
}

/// The text of a file with value `column` (counted from 0) of line `line` (from 1) replaced;
/// an empty `value` with `drop` removes the value instead.
std::string withValue(const std::string& text, int line, int column, const std::string& value,
                      bool drop = false) {
    // The text is cut at line feeds and put together again with one after each line, so the result
    // ends in a line feed even if the input did not.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    // The line number has to exist: at() throws for one past the end, which fails the test at
    // once.
    std::string& target = lines.at(static_cast<size_t>(line - 1));
    size_t start = 0;
    // Each step moves to just behind the next comma. Commas inside quotes count too, so the
    // columns before the wanted one must hold none, and the line must have at least that many
    // columns.
    for (int i = 0; i < column; ++i) {
        start = target.find(',', start) + 1;
    }
    size_t stop = target.find(',', start);
    if (stop == std::string::npos) {
        stop = target.size();
    }
    if (drop) {
        // The comma before the value goes with it, which makes the line one value shorter. In
        // "a,b,c" column 2 starts at 4 and stops at 5, so two characters from position 3 are
        // erased and "a,b" is left. Replacing the value with an empty text would keep the number
        // of columns. Column 0 has no comma before it, so there the erasing begins at 0.
        target.erase(start == 0 ? 0 : start - 1, stop - (start == 0 ? 0 : start - 1));
    } else {
        target.replace(start, stop - start, value);
    }
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

// Seeds the data that both the staging tests and the full runs are judged by, and offers the steps
// they share: picking the fixture pair of a kind, staging it, and reading back rows or decrypted
// card numbers. The session belongs to the base fixture; this class only keeps a pointer to it.
class QxStandardTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(
            data(), "skus",
            {{"item", Value("A100")}, {"sku", Value("A100S")}, {"desc", Value("Red Widget")}});
        appendRow(
            data(), "skus",
            {{"item", Value("B200")}, {"sku", Value("B200")}, {"desc", Value("Blue Widget")}});
        appendRow(
            data(), "skus",
            {{"item", Value("C300")}, {"sku", Value("C300S")}, {"desc", Value("Green Widget")}});
        // C300S is in skus but gets no skumast row, and that gap is what puts order 1003 on hold
        // with "SKU not found in SKU table". Adding the row would change the expected orders.
        appendRow(data(), "skumast", {{"sku", Value("A100S")}});
        appendRow(data(), "skumast", {{"sku", Value("B200")}});
        // The three card methods have the keys V, M and A that the staged orders show in
        // credit_crd.
        for (const auto& [key, name, card] :
             std::vector<std::tuple<std::string, std::string, bool>>{
                 {"K", "Check", false},
                 {"V", "Visa", true},
                 {"M", "MasterCard", true},
                 {"A", "American Express", true}}) {
            appendRow(data(), "pmtmthds",
                      {{"methodkey", Value(key)},
                       {"pmtmethod", Value(name)},
                       {"creditcard", Value(card)}});
        }
        // WEB24 is not seeded, so staging has to add it. CATALOG is there for order 1003, whose
        // key CAT is only its beginning.
        appendRow(data(), "adverts",
                  {{"advert", Value("CATALOG")}, {"addesc", Value("Spring catalog")}});
        m_session = &begin();
    }

    core::Session& session() { return *m_session; }

    StandardImportFiles files(ImportFileKind kind, const fs::path& orders, const fs::path& items) {
        return StandardImportFiles{fileType(kind), orders, items};
    }
    /// The fixture pair of a kind.
    StandardImportFiles fixtureFiles(ImportFileKind kind) {
        switch (kind) {
            case ImportFileKind::Dbf:
                return files(kind, fixture("qx_standard_orders.dbf"),
                             fixture("qx_standard_items.dbf"));
            case ImportFileKind::CommaQuoted:
                return files(kind, fixture("qx_standard_orders.txt"),
                             fixture("qx_standard_items.txt"));
            case ImportFileKind::Csv:
                return files(kind, fixture("qx_standard_orders.csv"),
                             fixture("qx_standard_items.csv"));
            case ImportFileKind::TabDelimited:
                return files(kind, fixture("qx_standard_orders_tab.txt"),
                             fixture("qx_standard_items_tab.txt"));
        }
        return {};
    }
    /// Stages and gives the staging tables back, so they can be read from outside.
    int stage(const StandardImportFiles& chosen) {
        const int result = importers::stageStandardImportFiles(session(), chosen);
        import::CloseImportTables(session());
        return result;
    }

    /// The clear text of every row's encrypted card column, under its context.
    std::vector<std::string> clearCards(const std::string& table, const std::string& field,
                                        std::string_view context) {
        std::string error;
        platform::CardVault* vault = session().context().cardVault(error);
        EXPECT_NE(vault, nullptr) << error;
        std::vector<std::string> out;
        // The table is opened under an alias of its own, apart from the session's use of it. That
        // works only once the session has given the staging tables back, as stage() does.
        auto t = data().open(*m_registry.find(table), table + "_cards");
        // The check for a null vault is needed in the loop because EXPECT_NE reports the failure
        // but lets the function go on. Without a vault the result is an empty list.
        for (t->goTop(); !t->eof() && vault != nullptr; t->skip()) {
            const std::string stored = platform::textOf(t->get(field + "_enc"));
            std::optional<platform::Secret> clear = vault->decrypt(stored, error, context);
            // A number that cannot be decrypted puts the error in brackets in its place, so the
            // list keeps one entry per row and a failed comparison shows the cause.
            out.push_back(clear ? clear->reveal() : "(" + error + ")");
        }
        return out;
    }

    std::vector<std::string> stagedOrders() {
        return boxRows("import_orders", {"ordernum", "refno", "import", "pending", "holdreason",
                                         "source", "credit_crd", "exp", "exp_date", "taxtotal",
                                         "shiptotal", "total", "createpymt", "firstname"});
    }
    std::vector<std::string> stagedLines() {
        return boxRows("import_items",
                       {"ordernum", "sku", "item", "desc", "qty", "list_cost", "ext_cost"});
    }

    core::Session* m_session = nullptr;
    TempDir m_files;
};

const std::vector<std::string> kStagedOrders{
    "1001|1001|T|F||WEB24|V|01/27|01/27|2.00|5.95|37.95|T|Ann",
    "1002|1002|T|T|Item not found in SKUS table. Item: ZZ2||M|12/05|12/05|0.00|0.00|35.00|T|Bob",
    "1003|1003|T|T|SKU not found in SKU table. SKU: C300S|CAT|A|12/26|12/26|2.40|7.50|39.90|T|Cy",
    "1004|1004|T|T|No items found in import file for this order|WEB24||||1.10|0.00|1.10|T|Di",
};
// The names and codes are those of the catalog where a line matches it: the file's "b200" without
// an item is staged as B200 with the description Blue Widget. Order 1002's lines match nothing
// seeded here and keep their own descriptions.
const std::vector<std::string> kStagedLines{
    "1001|A100S|A100|Red Widget|2|10.00|20.00",   "1001|B200|B200|Blue Widget|2|5.00|10.00",
    "1002|ZZ1|ZZ1|Gadget one|1|20.00|20.00",      "1002|ZZ2|ZZ2|Gadget two|1|15.00|15.00",
    "1003|C300S|C300|Green Widget|1|30.00|30.00",
};

struct KindCase {
    const char* name;
    ImportFileKind kind;
};

// Adds no members. A suite of its own lets these tests be instantiated for the engines apart from
// the full runs, which share the same base.
class QxStandardKindTest : public QxStandardTest {};

TEST_P(QxStandardKindTest, EachFileKindStagesTheOrdersAndLinesByTheStandardRules) {
    const std::vector<KindCase> cases{
        {"DBF", ImportFileKind::Dbf},
        {"ASCII", ImportFileKind::CommaQuoted},
        {"CSV", ImportFileKind::Csv},
        {"Tab", ImportFileKind::TabDelimited},
    };
    // The four kinds are staged one after the other into the same tables. Each pass therefore also
    // has to replace the rows of the pass before; rows that were only added would double the lists
    // from the second kind on.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(stage(fixtureFiles(c.kind)), 0) << ui().lastMessage();
        EXPECT_EQ(stagedOrders(), kStagedOrders);
        EXPECT_EQ(stagedLines(), kStagedLines);
        // The DBF names its title field otherwise: the column reads empty there.
        EXPECT_EQ(boxRows("import_orders", {"title", "altcustnum", "shipvia", "tax", "odr_comm"}),
                  (std::vector<std::string>{std::string(c.kind == ImportFileKind::Dbf ? "" : "Dr") +
                                                "|C-77|3|2.00|Leave at the side door",
                                            "||0|0.00|", "||0|2.40|", "||0|1.10|"}));
        // A key new to `adverts` is added once; one that a key begins with is not.
        EXPECT_EQ(boxRows("adverts", {"advert", "addesc", "active", "addate"}),
                  (std::vector<std::string>{
                      "CATALOG|Spring catalog|F|",
                      "WEB24|Orders from the Standard Import program|T|03/05/2024"}));
        // The layout tables keep the file's rows: the lines as the file wrote them.
        EXPECT_EQ(boxRows("import_items_basic_format", {"ordernum", "sku", "item", "quanto"}),
                  (std::vector<std::string>{"1001|A100S|A100|0", "1001|b200||2", "1002|ZZ1|ZZ1|0",
                                            "1002|ZZ2|zz2|0", "1003|C300S|C300|0"}));
        EXPECT_EQ(boxRows("import_orders_basic_format", {"ordernum", "exp"}),
                  (std::vector<std::string>{"1001|01/27", "1002|12/05", "1003|12/26", "1004|"}));
    }
}

// A number is stored three ways: masked, as its first six and last four digits, and encrypted. The
// mask keeps the length without separators, so 16 digits show twelve stars and 15 digits show
// eleven. A number of just four digits is masked whole, although both digit columns then hold all
// of it.
TEST_P(QxStandardKindTest, CardNumbersAreKeptOnlyThroughTheVault) {
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0) << ui().lastMessage();
    EXPECT_EQ(
        boxRows("import_orders", {"cardnum", "card_num", "card_num_first6", "card_num_last4"}),
        (std::vector<std::string>{"************1111|************1111|411111|1111",
                                  "************0004|************0004|550000|0004",
                                  "***********8431|***********8431|371449|8431",
                                  "****|****|9999|9999"}));
    const std::vector<std::string> digits{"4111111111111111", "5500000000000004", "371449635398431",
                                          "9999"};
    // Each of the three encrypted columns is opened with its own context. The clear text is digits
    // only, even where the file wrote dashes or blanks between them.
    EXPECT_EQ(clearCards("import_orders", "card_num", import::kStagedCardContext), digits);
    EXPECT_EQ(clearCards("import_orders", "cardnum", import::kStagedCardnumContext), digits);
    EXPECT_EQ(boxRows("import_orders_basic_format", {"cardnum"}),
              (std::vector<std::string>{"************1111", "************0004", "***********8431",
                                        "****"}));
    EXPECT_EQ(clearCards("import_orders_basic_format", "cardnum", importers::kQxLayoutCardContext),
              digits);
}

TEST_P(QxStandardKindTest, ACsvFilesFirstLineIsAHeadingTheOtherTextKindsStageIt) {
    // The comma-delimited orders, without a heading, read as CSV: the first order is gone.
    const fs::path orders = m_files.path() / "no_heading.csv";
    writeFile(orders, readFile(fixture("qx_standard_orders.txt")));
    // The items file still has the lines of order 1001, which is missing from the orders here.
    // Staging succeeds all the same, so a line whose order is absent does not refuse the files.
    ASSERT_EQ(stage(files(ImportFileKind::Csv, orders, fixture("qx_standard_items.csv"))), 0)
        << ui().lastMessage();
    EXPECT_EQ(boxRows("import_orders", {"ordernum"}),
              (std::vector<std::string>{"1002", "1003", "1004"}));
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0);
    EXPECT_EQ(boxRows("import_orders", {"ordernum"}),
              (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
}

// One damaged value in an otherwise good pair. Line and column are counted as withValue() counts
// them, lines from 1 and columns from 0, and message is the complete text expected.
struct BadFileCase {
    const char* name;
    bool ordersFile;  // the fault is in the orders file, else in the items file
    int line;
    int column;
    const char* value;
    bool drop;
    const char* message;
};

TEST_P(QxStandardKindTest, ABadLineStagesNothingAndNamesTheLine) {
    const std::vector<BadFileCase> cases{
        {"ShortOrderLine", true, 2, 58, "", true,
         "Line 2 of orders.txt: giftcertno: the line ends before this column (58 values where at "
         "least 59 are needed)"},
        {"LongOrderLine", true, 3, 58, "\"\",\"extra\"", false,
         "Line 3 of orders.txt: 60 values where at most 59 are allowed"},
        {"BadDate", true, 1, 4, "13/45/2024", false,
         "Line 1 of orders.txt: date: \"13/45/2024\" is not a date (month/day/year)"},
        {"BadLogical", true, 4, 29, "maybe", false,
         "Line 4 of orders.txt: overnight: \"maybe\" is not a logical value (T/F, Y/N)"},
        {"NumberTooWide", true, 2, 53, "123456789012.00", false,
         "Line 2 of orders.txt: shipping: \"123456789012.00\" does not fit in 12 places with 2 "
         "decimals"},
        {"OrderNumberTwice", true, 3, 3, "1001", false,
         "Line 3 of orders.txt: ordernum: order 1001 is given twice, also on line 1"},
        {"OrderNumberMissing", true, 2, 3, "", false,
         "Line 2 of orders.txt: ordernum: the order number is missing"},
        {"OrderNumberBelowOne", true, 4, 3, "-4", false,
         "Line 4 of orders.txt: ordernum: the order number -4 is below 1"},
        {"ShortItemLine", false, 5, 6, "", true,
         "Line 5 of items.txt: ext_cost: the line ends before this column (6 values where at "
         "least 7 are needed)"},
        {"QuantityNotANumber", false, 3, 4, "two", false,
         "Line 3 of items.txt: qty: \"two\" is not a number"},
        {"ItemWithoutOrder", false, 4, 0, "", false,
         "Line 4 of items.txt: ordernum: the order number is missing"},
    };
    // An earlier run's rows, which a bad file leaves as they are.
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0);
    const std::string goodOrders = readFile(fixture("qx_standard_orders.txt"));
    const std::string goodItems = readFile(fixture("qx_standard_items.txt"));
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path orders = m_files.path() / "orders.txt";
        const fs::path items = m_files.path() / "items.txt";
        // Only one of the two files is damaged; the other is written from the good text each time,
        // so nothing is carried over from the case before.
        writeFile(orders, c.ordersFile ? withValue(goodOrders, c.line, c.column, c.value, c.drop)
                                       : goodOrders);
        writeFile(items, c.ordersFile ? goodItems
                                      : withValue(goodItems, c.line, c.column, c.value, c.drop));
        ui().clear();
        EXPECT_EQ(stage(files(ImportFileKind::CommaQuoted, orders, items)), -1);
        // The whole list of messages is compared, so a bad file gives exactly one message and no
        // second one about a later line.
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(stagedOrders(), kStagedOrders);
        EXPECT_EQ(stagedLines(), kStagedLines);
        // The layout table is filled before the staging tables get their rows, so it is checked as
        // well: a refusal must leave its four earlier rows.
        EXPECT_EQ(boxRows("import_orders_basic_format", {"ordernum"}).size(), 4U);
    }
}

// The two files are treated differently. Without orders there is nothing to stage, so the run is
// refused and the earlier rows stay. Without items the run succeeds, the earlier lines are gone,
// and all four orders are held with the reason that no items were found, including 1001, which is
// not pending in the good pair.
TEST_P(QxStandardKindTest, AnEmptyOrdersFileIsRefusedAnEmptyItemsFileStagesLinelessOrders) {
    const fs::path empty = m_files.path() / "empty.txt";
    writeFile(empty, "");
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0);
    EXPECT_EQ(stage(files(ImportFileKind::CommaQuoted, empty, fixture("qx_standard_items.txt"))),
              -1);
    EXPECT_EQ(ui().lastMessage(), "empty.txt is empty.");
    EXPECT_EQ(stagedOrders(), kStagedOrders);

    ASSERT_EQ(stage(files(ImportFileKind::CommaQuoted, fixture("qx_standard_orders.txt"), empty)),
              0);
    EXPECT_EQ(stagedLines(), std::vector<std::string>{});
    EXPECT_EQ(boxRows("import_orders", {"ordernum", "pending", "holdreason"}),
              (std::vector<std::string>{"1001|T|No items found in import file for this order",
                                        "1002|T|No items found in import file for this order",
                                        "1003|T|No items found in import file for this order",
                                        "1004|T|No items found in import file for this order"}));
}

TEST_P(QxStandardKindTest, HookThirteenRunsOnEveryLayoutRowAndMayChangeIt) {
    // The hook is set up in two places: an active row that maps its number to qx_rows.prg, and the
    // function registered under the name qx_rows for the same client number 0.
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(int64_t{0})},
               {"custom_id", Value(int64_t{importers::kQxStandardRowHook})},
               {"active", Value(true)},
               {"progcall", Value("custom\\qx_rows.prg")}});
    std::vector<std::string> seen;
    session().customPrograms.add(
        0, importers::kQxStandardRowHook, "qx_rows",
        [&seen](core::Session& s, const std::vector<Value>& arguments) {
            // The program gets no arguments. It finds its row through the selected table, so the
            // importer has to select the orders layout table and stand on the right row before
            // each call.
            EXPECT_TRUE(arguments.empty());
            ASSERT_EQ(s.selected(), importers::kQxOrdersLayoutTable);
            platform::Table* row = s.area(importers::kQxOrdersLayoutTable);
            ASSERT_NE(row, nullptr);
            seen.push_back(platform::rtrim(row->get("ordernum").display()) + "|" +
                           platform::rtrim(row->get("exp").display()) + "|" +
                           platform::rtrim(row->get("cardnum").display()));
            // Both changes are made in the layout table. The upper-case name and the key HOOKED
            // are then expected in import_orders too, which shows that staging reads the row again
            // after the program has run.
            row->replace("lastname",
                         Value(platform::upper(platform::textOf(row->get("lastname")))));
            if (row->get("ordernum").integer() == 1004) {
                row->replace("sourcekey", Value("HOOKED"));
            }
            // The importer has to return to its own row after this. If it went on from the top
            // instead, the list of rows seen would not run from 1001 to 1004 once each.
            row->goTop();  // a program may leave the table anywhere
        });
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0) << ui().lastMessage();
    // The program sees the normalised expiry and the number as the file gave it.
    EXPECT_EQ(seen, (std::vector<std::string>{"1001|01/27|4111-1111-1111-1111",
                                              "1002|12/05|5500 0000 0000 0004",
                                              "1003|12/26|371449635398431", "1004||9999"}));
    EXPECT_EQ(boxRows("import_orders", {"ordernum", "lastname", "source"}),
              (std::vector<std::string>{"1001|ADAMS|WEB24", "1002|BROWN|", "1003|COLE|CAT",
                                        "1004|DEAN|HOOKED"}));
    EXPECT_EQ(boxRows("import_orders_basic_format", {"lastname", "cardnum"}),
              (std::vector<std::string>{"ADAMS|************1111", "BROWN|************0004",
                                        "COLE|***********8431", "DEAN|****"}));
    EXPECT_EQ(clearCards("import_orders", "card_num", import::kStagedCardContext),
              (std::vector<std::string>{"4111111111111111", "5500000000000004", "371449635398431",
                                        "9999"}));
}

TEST_P(QxStandardKindTest, TheFilesAreChosenWithTheirKindsPromptsAndDialogs) {
    // Here the importer picks the files itself instead of being handed them. With importDbf left
    // alone it asks for TXT files, orders first, and both the dialog titles and the notices shown
    // before them have to name the kind.
    session().setCurrentFolder(m_files.path().string());
    ui().expectOpenFile(fixture("qx_standard_orders.txt").string(), "Orders (TXT) file");
    ui().expectOpenFile(fixture("qx_standard_items.txt").string(), "Items (TXT) file");
    import::ImporterRun run(session());
    EXPECT_EQ(importers::Get_Import_orders_ascii_Data(run), 0) << ui().lastMessage();
    EXPECT_EQ(run.inputs, (std::vector<fs::path>{fixture("qx_standard_orders.txt"),
                                                 fixture("qx_standard_items.txt")}));
    std::vector<std::string> notices;
    // Other entries may be shown as well, so only the waiting notices that begin with "Select" are
    // kept for the comparison.
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Wait && entry.text.starts_with("Select")) {
            notices.push_back(entry.text);
        }
    }
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Select the ASCII(Comma Delimited) Orders Import \"ORDERS\" file.",
                           "Select Items \"ITEMS\" ASCII(Comma Delimited) file."}));
    // The staging tables stay held for the review; the layout tables are given back.
    for (std::string_view held : {import::kImportOrders, import::kImportItems}) {
        ASSERT_NE(session().area(held), nullptr) << held;
        EXPECT_EQ(session().area(held)->mode(), platform::OpenMode::Exclusive) << held;
    }
    EXPECT_EQ(session().area(importers::kQxOrdersLayoutTable), nullptr);
    EXPECT_EQ(session().area(importers::kQxItemsLayoutTable), nullptr);
    import::CloseImportTables(session());
    EXPECT_EQ(stagedOrders(), kStagedOrders);

    // Either dialog cancelled: "Import aborted." and the staging tables as they were.
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        ui().clear();
        if (cancelled == 1) {
            ui().expectOpenFile(fixture("qx_standard_orders.dbf").string(), "Orders (DBF) file");
        }
        ui().expectOpenFile(std::nullopt, cancelled == 0 ? "Orders (DBF)" : "Items (DBF)");
        import::ImporterRun dbfRun(session());
        dbfRun.importDbf = true;
        EXPECT_EQ(importers::Get_Import_orders_ascii_Data(dbfRun), -1);
        EXPECT_EQ(dbfRun.inputs, std::vector<fs::path>{});
        EXPECT_EQ(messages(), std::vector<std::string>{"Import aborted."});
        EXPECT_EQ(stagedOrders(), kStagedOrders);
    }
    finish();
}

// Forty damaged files are staged, and each must give either 0 or -1. After -1 the message has to
// name the damaged file, and every column of both staging tables has to be the same as before.
TEST_P(QxStandardKindTest, DamagedTextFilesNeverCrashAndARefusalLeavesTheStagingAsItWas) {
    ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0);
    const auto snapshot = [this] {
        std::vector<std::string> all;
        for (const char* table : {"import_orders", "import_items"}) {
            auto t = data().open(*m_registry.find(table), std::string(table) + "_dump");
            for (t->goTop(); !t->eof(); t->skip()) {
                std::string row;
                // The fields are taken from the table's schema, so the dump includes the encrypted
                // columns and takes in new columns without a change here.
                for (const platform::FieldDef& field : t->schema().fields()) {
                    row += t->get(field.name).display() + "|";
                }
                all.push_back(row);
            }
        }
        return all;
    };
    std::vector<std::string> before = snapshot();
    const std::string goodOrders = readFile(fixture("qx_standard_orders.txt"));
    const std::string goodItems = readFile(fixture("qx_standard_items.txt"));
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failing round can be found again by its number.
    std::mt19937 random(20241229);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Even rounds damage the orders and odd ones the items. Together with the remainder by 4
        // below, cuts fall on both files, changed bytes only on the orders and repeated pieces
        // only on the items. A different order of the cases would change which file gets which
        // damage.
        const bool damageOrders = round % 2 == 0;
        std::string text = damageOrders ? goodOrders : goodItems;
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        switch (round % 4) {
            case 0:
            case 1:  // cut short
                // Position 0 gives an empty file. For the orders that is a refusal; for the items
                // it is a valid file without lines.
                text.resize(at);
                break;
            case 2:  // a byte changed
                // The range starts at 1, so no zero byte is written. The byte may come out as it
                // was, and then the file simply stages.
                text[at] = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
                break;
            default:  // a piece repeated
                // The second half of the text before the position is written twice. At position
                // 100, the characters 50 to 99 are inserted again at 100, which often joins two
                // lines or repeats whole ones.
                text.insert(at, text.substr(at / 2, at - at / 2));
                break;
        }
        const fs::path orders = m_files.path() / "orders.txt";
        const fs::path items = m_files.path() / "items.txt";
        writeFile(orders, damageOrders ? text : goodOrders);
        writeFile(items, damageOrders ? goodItems : text);
        ui().clear();
        const int result = stage(files(ImportFileKind::CommaQuoted, orders, items));
        if (result == 0) {
            // Staged: the next round starts from the fixture's rows again (with ciphertexts
            // of their own).
            ASSERT_EQ(stage(fixtureFiles(ImportFileKind::CommaQuoted)), 0);
            // Staging encrypts the card numbers anew, so the old snapshot would differ in those
            // columns even though the clear rows are the same. It has to be taken again before the
            // next refusal is judged.
            before = snapshot();
            continue;
        }
        ASSERT_EQ(result, -1);
        const std::string message = ui().lastMessage();
        const std::string file = damageOrders ? "orders.txt" : "items.txt";
        EXPECT_TRUE(message.find(file) != std::string::npos) << message;
        EXPECT_TRUE(snapshot() == before) << "the staging tables changed: " << message;
    }
}

QUORVANE_INSTANTIATE_ENGINES(QxStandardKindTest);

// --- the program through the common importer path -----------------------------------------

class QxStandardRunTest : public QxStandardTest {
protected:
    /// The import folder with the fixture pair of `kind` in it (the DBF tables made by the
    /// fixture script, with an index file beside each), and the process row of the importer
    /// current in a session, as the batch window leaves it. Gives the orders and items files.
    std::vector<fs::path> readyRun(ImportFileKind kind = ImportFileKind::CommaQuoted) {
        const fs::path folder = m_files.path() / "import";
        fs::create_directories(folder);
        const bool dbf = kind == ImportFileKind::Dbf;
        std::vector<fs::path> inputs;
        if (dbf) {
            // The text files get upper-case names and the two index files differ in the case of
            // their extension, so the run has to find companions whatever the case. The DBF branch
            // needs Python, which a test has to require before it calls this.
            inputs = {folder / "qx_standard_orders.dbf", folder / "qx_standard_items.dbf"};
            int status = 0;
            const std::string output =
                runCommand(std::string(kPython) + " " +
                               shellQuoted(fixture("make_qx_standard_dbf.py").string()) + " " +
                               shellQuoted(folder.string()),
                           status);
            EXPECT_EQ(status, 0) << output;
            writeFile(folder / "qx_standard_orders.CDX", "orders index");
            writeFile(folder / "qx_standard_items.cdx", "items index");
        } else {
            inputs = {folder / "ORDERS.TXT", folder / "ITEMS.TXT"};
            writeFile(inputs[0], readFile(fixture("qx_standard_orders.txt")));
            writeFile(inputs[1], readFile(fixture("qx_standard_items.txt")));
        }
        appendRow(data(), "import_orders_programs",
                  {{"process", Value("QX Standard")},
                   {"program", Value(std::string(importers::kQxStandardProgram))},
                   {"sourcecode", Value("qx")},
                   {"importdir", Value(folder.string())},
                   {"import_dbf", Value(dbf)}});
        platform::Table& programs = core::storedTable(session(), "import_orders_programs");
        // The importer reads its settings from the current row of the session's process table. Row
        // 1 is the row just added, so the table has to be empty before. Calling readyRun() twice
        // in a test would add a second process; a repeated run queues only the dialogs again.
        EXPECT_TRUE(programs.go(1));
        importers::registerQxStandardImporter(m_importers);
        expectFileDialogs(inputs);
        return inputs;
    }
    /// The two file dialogs of a run pick `inputs`.
    void expectFileDialogs(const std::vector<fs::path>& inputs) {
        // The title uses the extension without its point, in capitals, so ".dbf" gives "DBF". It
        // is taken from the orders file for both dialogs, and that file must have an extension,
        // since substr(1) throws on an empty text.
        const std::string filter = platform::upper(inputs[0].extension().string().substr(1));
        ui().expectOpenFile(inputs[0].string(), "Orders (" + filter + ") file");
        ui().expectOpenFile(inputs[1].string(), "Items (" + filter + ") file");
    }
    void runProgram() {
        const import::ImporterRegistry::Program* program =
            m_importers.find(importers::kQxStandardProgram);
        // A fatal assertion in a void function returns from it, so a missing registration fails
        // the test without a call through the null pointer.
        ASSERT_NE(program, nullptr);
        (*program)(session());
    }
    /// The process imports to the sales ID "IMP" without deduplication; the fixture's items
    /// are active.
    void readyProcessAndItems() {
        // This writes to the current process row, so it has to follow readyRun(), which positions
        // the table. The fixed sales ID and the choice without deduplication keep the customer
        // numbers predictable.
        platform::Table& programs = core::storedTable(session(), "import_orders_programs");
        programs.replace("sales_id", Value("IMP"));
        programs.replace("dedup", Value("No"));
        programs.replace("caddrcase", Value("As Is"));
        for (const char* table : {"skus", "skumast"}) {
            // Rows seeded in SetUp() have no active mark, and the loop gives it to the rows of
            // both catalog tables. A test that only stages does not need it.
            auto t = data().open(*m_registry.find(table), std::string(table) + "_active");
            for (t->goTop(); !t->eof(); t->skip()) {
                t->replace("active", Value(true));
            }
        }
    }
    /// A run with "Import" pressed in the review and the engine's questions answered.
    void importEverything() {
        // The answers stand in the order of the run: the pending filter is declined, the review is
        // accepted, the counts are confirmed and the printing is declined. The confirmation counts
        // four of four, so the three pending orders are imported as well.
        ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
        screens().expectForm<import::ImportOrdersGrid>(
            [](import::ImportOrdersGrid& grid) { grid.importButton(); });
        ui().expectYesNo(
            "There are 4 orders marked to be imported from a total of 4.\r\r"
            "Continue with process?",
            true);
        ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), false);
        runProgram();
        finish();
    }
    /// What one run of the fixture's four orders makes, whatever kind of file they came in.
    void expectTheFixtureOrdersImported() {
        // Each staged row keeps the number of the order it became, so 1001 points to 1. The back
        // order's own number does not appear here.
        EXPECT_EQ(
            boxRows("import_orders", {"ordernum", "import", "imp_done", "imp_order"}),
            (std::vector<std::string>{"1001|T|T|1", "1002|T|T|2", "1003|T|T|3", "1004|T|T|4"}));
        // Every staged order became an order of the batch under its reference, the first with
        // a back order for the line out of stock that carries its share of the tax (none of
        // its lines is taxable: the order keeps the tax) and is paid first.
        EXPECT_EQ(
            boxRows("orders", {"ordernum", "custnum", "shiptocust", "backodrnum", "oth_odrnum",
                               "subtotal", "tax", "shipping", "odr_total", "pending", "impbatch",
                               "mop", "cardtype", "exp", "paynum", "cardnum"}),
            (std::vector<std::string>{
                "1|1|0|0|1001|20.00|2.00|5.95|27.95|T|1|R|V|01/27|2|************1111",
                "1010000001|1|0|1|1001|10.00|0.00|0.00|10.00|T|1|R|V|01/27|1|************1111",
                "2|2|3|0|1002|35.00|0.00|0.00|35.00|T|1|R|M|12/05|3|************0004",
                "3|4|0|0|1003|30.00|2.40|7.50|39.90|T|1|R|A|12/26|4|***********8431",
                "4|5|0|0|1004|0.00|1.10|0.00|1.10|T|1|R|||5|****",
            }));
        EXPECT_EQ(
            boxRows("items", {"ordernum", "item", "quanto", "backorderd", "it_unlist", "it_total"}),
            (std::vector<std::string>{"1|A100S|2|F|10.00|20.00", "1010000001|B200|2|T|5.00|10.00",
                                      "2|ZZ1|1|F|20.00|20.00", "2|ZZ2|1|F|15.00|15.00",
                                      "3|C300S|1|F|30.00|30.00"}));
        EXPECT_EQ(
            boxRows("cust", {"custnum", "custtype", "firstname", "lastname", "city", "email"}),
            (std::vector<std::string>{
                "1|O|Ann|Adams|Albany|ann@example.com", "2|O|Bob|Brown|Boston|bob@example.com",
                "3|S|Bea|Brown|Salem|", "4|O|Cy|Cole|Troy|cy@example.com", "5|O|Di|Dean|Utica|"}));
        // Each of the five orders has one payment for its full total. Payments 1 and 2 share the
        // first order's card and add up to 37.95. Order 1004 named no card type, and its payment
        // shows N there with an empty expiry.
        EXPECT_EQ(boxRows("payments",
                          {"paynum", "paymop", "paycctype", "payccexp", "payccnum", "prime_amt"}),
                  (std::vector<std::string>{
                      "1|R|V|01/27|************1111|10.00", "2|R|V|01/27|************1111|27.95",
                      "3|R|M|12/05|************0004|35.00", "4|R|A|12/26|***********8431|39.90",
                      "5|R|N||****|1.10"}));
        // The batch counts four staged orders and leaves the back order out. Its source is QX
        // although the process row says "qx", so the code is put in capitals on the way.
        EXPECT_EQ(boxRows("import_orders_batches",
                          {"source", "batchnum", "imported", "pending", "notimport"}),
                  (std::vector<std::string>{"QX|1|4|4|0"}));
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBig).size(), 1U);
    }
    import::ImporterRegistry m_importers;
};

TEST_P(QxStandardRunTest, ACancelledReviewKeepsTheStagedRowsAndTheInputs) {
    // Cancelling comes after staging, so the staged rows stay and can be read again, but nothing
    // is backed up. The log lies beside the orders file, takes its name, and holds a single blank.
    const std::vector<fs::path> inputs = readyRun();
    ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.cancel(); });
    runProgram();
    EXPECT_EQ(ui().lastMessage(), "QX Standard order import process cancelled.");
    EXPECT_EQ(readFile(inputs[0].parent_path() / "ORDERS.LOG"), " ");
    EXPECT_TRUE(fs::exists(inputs[0]));
    EXPECT_TRUE(fs::exists(inputs[1]));
    EXPECT_FALSE(fs::exists(inputs[0].parent_path() / "backup_import_files"));
    EXPECT_EQ(boxRows("import_orders", {"ordernum", "refno"}),
              (std::vector<std::string>{"1001|1001", "1002|1002", "1003|1003", "1004|1004"}));
    finish();
}

// The whole run with "Import" pressed: the review, the confirmation, the engine and the
// stamped backups; the orders, customers and payments it made.
TEST_P(QxStandardRunTest, ARunImportsTheStagedOrdersAndBacksUpItsInputsStamped) {
    const std::vector<fs::path> inputs = readyRun();
    // Both texts are read before the run because a successful import moves the files away. The
    // backups are compared with them, and they are written again for the second run.
    const std::string ordersText = readFile(inputs[0]);
    const std::string itemsText = readFile(inputs[1]);
    readyProcessAndItems();
    importEverything();
    expectTheFixtureOrdersImported();
    // The inputs moved to backups stamped with the run's date and time.
    const fs::path backups = inputs[0].parent_path() / "backup_import_files";
    EXPECT_FALSE(fs::exists(inputs[0]));
    EXPECT_FALSE(fs::exists(inputs[1]));
    EXPECT_EQ(readFile(backups / "ORDERS03052024020709_BACKUP.TXT"), ordersText);
    EXPECT_EQ(readFile(backups / "ITEMS03052024020709_BACKUP.TXT"), itemsText);

    // The same files again in the same second: the review finds the orders imported and
    // leaves them out, and the backup names are taken, so the new files stay where they are.
    writeFile(inputs[0], ordersText);
    writeFile(inputs[1], itemsText);
    // The first run has used up its queued dialogs, so they are queued again. Only these are
    // needed: the process row and the registration from readyRun() are still there.
    expectFileDialogs(inputs);
    ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    // No order is left to import, so the count is 0 of 4 and the question about printing
    // exceptions is not expected. Five orders and five customers afterwards show that nothing was
    // created twice.
    ui().expectYesNo("There are 0 orders marked to be imported from a total of 4.", true);
    runProgram();
    finish();
    EXPECT_EQ(boxRows("orders", {"ordernum"}).size(), 5U);
    EXPECT_EQ(boxRows("cust", {"custnum"}).size(), 5U);
    EXPECT_TRUE(fs::exists(inputs[0]));
    EXPECT_TRUE(fs::exists(inputs[1]));
    EXPECT_EQ(readFile(backups / "ORDERS03052024020709_BACKUP.TXT"), ordersText);
}

// The same run from the DBF tables: the orders' memo field reaches the orders, and each table
// is backed up stamped with its memo and index files, which are gone from the import folder.
TEST_P(QxStandardRunTest, ADbfRunImportsTheOrdersAndBacksUpEachTableWithItsCompanions) {
    QUORVANE_REQUIRE_PYTHON();
    const std::vector<fs::path> inputs = readyRun(ImportFileKind::Dbf);
    const fs::path folder = inputs[0].parent_path();
    // Each source stands beside the name of its backup. The backup's extension is in capitals
    // whatever the source has, so .dbf becomes .DBF and .cdx becomes .CDX, while the base name
    // keeps its case. The items table has no memo file in the list.
    const std::vector<std::pair<fs::path, std::string>> moved{
        {folder / "qx_standard_orders.dbf", "qx_standard_orders03052024020709_BACKUP.DBF"},
        {folder / "qx_standard_orders.fpt", "qx_standard_orders03052024020709_BACKUP.FPT"},
        {folder / "qx_standard_orders.CDX", "qx_standard_orders03052024020709_BACKUP.CDX"},
        {folder / "qx_standard_items.dbf", "qx_standard_items03052024020709_BACKUP.DBF"},
        {folder / "qx_standard_items.cdx", "qx_standard_items03052024020709_BACKUP.CDX"},
    };
    std::vector<std::string> before;
    for (const auto& [from, to] : moved) {
        before.push_back(readFile(from));
    }
    readyProcessAndItems();
    importEverything();
    expectTheFixtureOrdersImported();
    // The memo text is in a file of its own beside the orders table. It has to reach both the
    // first order and the back order split from it.
    EXPECT_EQ(boxRows("orders", {"ordernum", "odr_comm"}),
              (std::vector<std::string>{"1|Leave at the side door",
                                        "1010000001|Leave at the side door", "2|", "3|", "4|"}));
    const fs::path backups = folder / "backup_import_files";
    for (size_t i = 0; i < moved.size(); ++i) {
        SCOPED_TRACE(moved[i].second);
        EXPECT_FALSE(fs::exists(moved[i].first));
        EXPECT_EQ(readFile(backups / moved[i].second), before[i]);
    }
    // Listing the whole folder also catches files that the pairs above do not name: only the
    // backup folder and the log may remain. The names are sorted because a directory gives its
    // entries in no fixed order.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"backup_import_files", "qx_standard_orders.LOG"}));
}

QUORVANE_INSTANTIATE_ENGINES(QxStandardRunTest);

// --- the expiry, alone --------------------------------------------------------------------

struct ExpiryCase {
    // The name becomes part of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    const char* exp;
    const char* expected;
};

class ExpiryTest : public ::testing::TestWithParam<ExpiryCase> {};

// The cases with a long year come out as a two-digit month and the last two characters: "1/2005"
// gives 01/05, and "11/5/2005" is split at the first slash and gives 11/05. A short expiry is
// returned exactly as given, so "1/05" gets no zero and " 1/05 " keeps its blanks. Without a slash
// nothing is changed.
TEST_P(ExpiryTest, NormalisesLongExpiries) {
    EXPECT_EQ(importers::normalizeStandardExpiry(GetParam().exp), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpiryTest,
    ::testing::Values(ExpiryCase{"OneDigitMonthFourDigitYear", "1/2005", "01/05"},
                      ExpiryCase{"TwoDigitMonthFourDigitYear", "12/2005", "12/05"},
                      ExpiryCase{"ShortFormStays", "12/05", "12/05"},
                      ExpiryCase{"ShortOneDigitMonthStays", "1/05", "1/05"},
                      ExpiryCase{"BlanksAroundAreDropped", "  1/2005 ", "01/05"},
                      ExpiryCase{"ShortWithBlanksStaysAsGiven", " 1/05 ", " 1/05 "},
                      ExpiryCase{"ThreeDigitYear", "10/205", "10/05"},
                      ExpiryCase{"SecondSlashIsPartOfTheYear", "11/5/2005", "11/05"},
                      ExpiryCase{"NoSlashStays", "122005", "122005"}, ExpiryCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<ExpiryCase>& info) { return info.param.name; });

// --- stamped backups ----------------------------------------------------------------------

class QxStandardBackupTest : public ::testing::Test {
protected:
    // A file that copies no fixture holds its own name as its text. Calling this again for a file
    // that was moved away puts it back.
    fs::path put(const std::string& name, const std::string& from = {}) {
        const fs::path path = m_dir.path() / name;
        writeFile(path, from.empty() ? name : readFile(fixture(from)));
        return path;
    }
    std::vector<std::string> names(const std::vector<std::pair<fs::path, fs::path>>& moved) const {
        std::vector<std::string> out;
        for (const auto& [from, to] : moved) {
            // The target is written relative to the test's folder and with forward slashes, so the
            // expected texts hold on each platform and for each temporary folder.
            out.push_back(from.filename().string() + " > " +
                          fs::relative(to, m_dir.path()).generic_string());
        }
        return out;
    }
    TempDir m_dir;
};

TEST_F(QxStandardBackupTest, DbfInputsMoveWithTheirMemoAndIndexFiles) {
    // Called again for the repeated runs, because a successful backup has moved both tables away.
    // The companions are not written here; each step puts the ones it wants.
    const auto inputs = [this] {
        return std::vector<fs::path>{put("QX_ORDERS.DBF", "qx_standard_orders.dbf"),
                                     put("qx_items.dbf", "qx_standard_items.dbf")};
    };
    std::vector<fs::path> chosen = inputs();
    put("QX_ORDERS.FPT", "qx_standard_orders.fpt");
    put("QX_ORDERS.CDX");
    put("qx_items.cdx");
    // The stamp is month, day and year, then a time on the twelve-hour clock: 14:07:09 becomes
    // 020709, which gives 03052024020709. Each table is followed directly by its memo and then its
    // index file in the returned list.
    const DateTime afternoon(Date(2024, 3, 5), 14, 7, 9);
    EXPECT_EQ(names(importers::backupStandardImportFiles(chosen, m_dir.path(), afternoon)),
              (std::vector<std::string>{
                  "QX_ORDERS.DBF > backup_import_files/QX_ORDERS03052024020709_BACKUP.DBF",
                  "QX_ORDERS.FPT > backup_import_files/QX_ORDERS03052024020709_BACKUP.FPT",
                  "QX_ORDERS.CDX > backup_import_files/QX_ORDERS03052024020709_BACKUP.CDX",
                  "qx_items.dbf > backup_import_files/qx_items03052024020709_BACKUP.DBF",
                  "qx_items.cdx > backup_import_files/qx_items03052024020709_BACKUP.CDX"}));
    EXPECT_EQ(readFile(m_dir.path() / "backup_import_files/QX_ORDERS03052024020709_BACKUP.FPT"),
              readFile(fixture("qx_standard_orders.fpt")));
    EXPECT_FALSE(fs::exists(chosen[0]));

    // A second run whose stamp agrees (the same second, or the same clock time twelve hours
    // earlier) finds the names taken: its inputs stay where they are.
    for (const DateTime& again : {afternoon, DateTime(Date(2024, 3, 5), 2, 7, 9)}) {
        chosen = inputs();
        put("QX_ORDERS.FPT", "qx_standard_orders.fpt");
        // An empty list means that nothing was moved. The memo file stays together with its table,
        // so a table is not parted from the text it refers to.
        EXPECT_EQ(names(importers::backupStandardImportFiles(chosen, m_dir.path(), again)),
                  std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(chosen[0]));
        EXPECT_TRUE(fs::exists(chosen[1]));
        EXPECT_TRUE(fs::exists(m_dir.path() / "QX_ORDERS.FPT"));
    }
    // A second later the names are free again.
    EXPECT_EQ(names(importers::backupStandardImportFiles(chosen, m_dir.path(),
                                                         DateTime(Date(2024, 3, 5), 14, 7, 10))),
              (std::vector<std::string>{
                  "QX_ORDERS.DBF > backup_import_files/QX_ORDERS03052024020710_BACKUP.DBF",
                  "QX_ORDERS.FPT > backup_import_files/QX_ORDERS03052024020710_BACKUP.FPT",
                  "qx_items.dbf > backup_import_files/qx_items03052024020710_BACKUP.DBF"}));
}

TEST_F(QxStandardBackupTest, TextInputsKeepTheirOwnExtension) {
    // Text inputs keep their extension as it is written, .csv and .Txt, unlike the DBF files,
    // whose extension is put in capitals. The time is just after midnight, and hour 0 appears as
    // 12 on the twelve-hour clock: 00:05:59 gives 120559.
    const std::vector<fs::path> chosen{put("orders.csv"), put("Items.Txt")};
    put("orders.FPT");  // a text file has no companions: left alone
    EXPECT_EQ(names(importers::backupStandardImportFiles(chosen, m_dir.path(),
                                                         DateTime(Date(2024, 12, 31), 0, 5, 59))),
              (std::vector<std::string>{
                  "orders.csv > backup_import_files/orders12312024120559_BACKUP.csv",
                  "Items.Txt > backup_import_files/Items12312024120559_BACKUP.Txt"}));
    EXPECT_TRUE(fs::exists(m_dir.path() / "orders.FPT"));
}

}  // namespace
}  // namespace quorvane::testing
