/*
 * Runs the WDX variant of the QX standard orders import against real fixture files, on each engine
 * the suites are instantiated for. The base fixture seeds items and a payment method, stages an
 * orders file with an items file through the sixty-column format, and compares the staging tables
 * with a golden text or with literal rows. Both suites share that session and a temporary folder
 * for files a test rewrites. The staging tests stop once the rows are staged; the run suite goes
 * on through dialogs, review grid and engine to customers, orders and backups. Staging comes first
 * in every test, since the checks read stored tables.
 */
#include "importers/import_orders_qx_standard_wdx.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/work_selections.h"
#include "import/import_exceptions.h"
#include "import/import_grid.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_orders_qx_standard.h"
#include "platform/crypto/card_vault.h"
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
using platform::Value;

// Names are resolved against the test data folder compiled in as a macro, so the tests do not
// depend on the working directory.
fs::path fixture(const std::string& name) {
    return fs::path(QUORVANE_IMPORTERS_TEST_DATA) / name;
}

import::ImportFileType fileType(ImportFileKind kind){
    // The kind is looked up in the importer's own table of file types. A kind that is not listed
    // falls back to the first entry instead of failing, so a misspelt setup shows up as a wrong
    // staging result, not as an error here.
    for (const import::ImportFileType& type:import::importFileTypes()){
        if (type.kind == kind){return type;
}  // namespace
}  // namespace quorvane::testing
return import::importFileTypes()[0];
}

/// The lines of a text with line `line` (from 1) given `extra` values more (negative: the
/// last ones dropped).
std::string withValuesOnLine(const std::string& text, int line, int extra) {
    // Every line is written back with its own "\n", so the result ends in a line break even when
    // the input did not. Other lines pass through unchanged, which keeps a refusal tied to the one
    // altered line.
    std::string out;
    size_t at = 0;
    for (int n = 1; at < text.size(); ++n) {
        const size_t end = text.find('\n', at);
        std::string current = text.substr(at, end - at);
        if (n == line) {
            for (int i = 0; i < extra; ++i) {
                current += ",\"more\"";
            }
            for (int i = 0; i > extra; --i) {
                // Cuts from the last comma on, once per value to drop: "a,b,c" with extra -1
                // becomes "a,b". The line needs at least as many commas as values dropped, because
                // erasing at npos throws, and a comma inside a quoted last value would count as a
                // separator.
                current.erase(current.rfind(','));
            }
        }
        out += current + "\n";
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// The order of these names is the column order of the golden file's order rows, so moving or
// adding one means renewing the expected text as well.
const std::vector<std::string> kStagedFields{
    "ordernum",   "firstname", "first_alt", "last_alt", "comp_alt", "addr_alt", "city_alt",
    "zip_alt",    "phone_alt", "shipvia",   "exp",      "exp_date", "source",   "pending",
    "holdreason", "taxtotal",  "shiptotal", "total",    "gift_msg"};

class QxWdxTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // A100 and C300 have a SKU that differs from the item code, B200 has the same text for
        // both. This lets a staged line show whether it was filled from the item or from the SKU.
        for (const auto& [item, sku, desc] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"A100", "A100S", "Red Widget"},
                 {"B200", "B200", "Blue Widget"},
                 {"C300", "C300S", "Green Widget"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(item)}, {"sku", Value(sku)}, {"desc", Value(desc)}});
        }
        // C300S is left out of skumast on purpose of the data: two of the three SKUs have a master
        // row, so both situations exist while staging.
        appendRow(data(), "skumast", {{"sku", Value("A100S")}});
        appendRow(data(), "skumast", {{"sku", Value("B200")}});
        appendRow(
            data(), "pmtmthds",
            {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        m_session = &begin();
    }
    core::Session& session() { return *m_session; }

    // Passing the WDX format as the third argument is what separates this from the standard
    // importer, which is called without it further down. The import tables are closed on success
    // and on refusal alike, before the caller reads them, and the result is handed back unchanged.
    int stage(ImportFileKind kind, const fs::path& orders, const fs::path& items) {
        const int result = importers::stageStandardImportFiles(
            session(), StandardImportFiles{fileType(kind), orders, items},
            importers::clientSixtyFiveOrdersFormat());
        import::CloseImportTables(session());
        return result;
    }
    /// The staged orders and lines in the golden files' form: one row a line, "|" between.
    std::string stagedDump() {
        std::string dump;
        for (const std::string& row : boxRows("import_orders", kStagedFields)) {
            dump += row + "\n";
        }
        // The "--" line keeps orders and lines apart, so a row that moved from one table to the
        // other cannot leave the dump looking the same.
        dump += "--\n";
        for (const std::string& row : boxRows("import_items", {"ordernum", "sku", "item", "desc",
                                                               "qty", "list_cost", "ext_cost"})) {
            dump += row + "\n";
        }
        return dump;
    }
    void expectGolden(const std::string& name, const std::string& actual) {
        const fs::path expected = fixture(name + ".expected");
        EXPECT_EQ(actual, readFile(expected)) << "golden file " << expected;
        // On a mismatch the actual text is written beside the expected one, ready to be compared
        // or taken over. The EXPECT above does not stop the test, so this is reached after a
        // failure.
        if (actual != readFile(expected)) {
            writeFile(fixture(name + ".actual"), actual);
        }
    }

    core::Session* m_session = nullptr;
    TempDir m_files;
};

TEST_P(QxWdxTest, TheSixtyColumnFileStagesTheShipToCompanyAndTheStandardRules) {
    ASSERT_EQ(stage(ImportFileKind::CommaQuoted, fixture("qx_wdx_orders.txt"),
                    fixture("qx_standard_items.txt")),
              0)
        << ui().lastMessage();
    expectGolden("qx_wdx_staged", stagedDump());
    // The ship-to company is cut to its 50 characters.
    EXPECT_EQ(boxRows("import_orders", {"comp_alt"})[1],
              "Brown Florists of Salem and the North Shore Incorp");
    // The card number is kept only through the vault.
    EXPECT_EQ(boxRows("import_orders", {"card_num"})[0], "************1111");
    // The standard orders layout table is neither emptied nor filled, and the scratch table
    // is gone with the staging.
    EXPECT_EQ(boxRows(std::string(importers::kQxOrdersLayoutTable), {"ordernum"}),
              std::vector<std::string>{});
    EXPECT_EQ(session().area(importers::kQxWdxOrdersTable), nullptr);
    // The items side still goes through the basic items layout table, which keeps its five rows
    // after staging, unlike the orders scratch table checked above.
    EXPECT_EQ(boxRows("import_items_basic_format", {"ordernum"}).size(), 5U);
}

TEST_P(QxWdxTest, ALineOfAnotherCountIsRefusedByItsNumberAndNothingIsStaged) {
    ASSERT_EQ(stage(ImportFileKind::CommaQuoted, fixture("qx_wdx_orders.txt"),
                    fixture("qx_standard_items.txt")),
              0);
    // A good staging goes first so that there is something to lose: each refused file must leave
    // exactly these rows, which shows that the refusal comes before the earlier staging is emptied
    // or is undone completely.
    const std::string before = stagedDump();
    const std::string good = readFile(fixture("qx_wdx_orders.txt"));
    struct Case {
        const char* name;
        std::string orders;
        std::string message;
    };
    const std::vector<Case> cases{
        // The standard file's line, without the ship-to company.
        {"StandardFiftyNine", readFile(fixture("qx_standard_orders.txt")),
         "Line 1 of orders.txt: giftcertno: the line ends before this column (59 values where "
         "at least 60 are needed)"},
        {"OneShortOnLineThree", withValuesOnLine(good, 3, -1),
         "Line 3 of orders.txt: giftcertno: the line ends before this column (59 values where "
         "at least 60 are needed)"},
        {"OneMoreOnLineTwo", withValuesOnLine(good, 2, 1),
         "Line 2 of orders.txt: 61 values where at most 60 are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path orders = m_files.path() / "orders.txt";
        writeFile(orders, c.orders);
        // Messages of the previous case are cleared, because the check below wants this case's
        // message to be the single one.
        ui().clear();
        EXPECT_EQ(stage(ImportFileKind::CommaQuoted, orders, fixture("qx_standard_items.txt")), -1);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(stagedDump(), before);
    }
}

TEST_P(QxWdxTest, HookThirteenDoesNotRun) {
    // The hook is set up completely: an active row in the map for client 0, and a function
    // registered under the same number. A count of zero after the WDX staging is therefore the
    // importer's doing and not a missing registration.
    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(int64_t{0})},
               {"custom_id", Value(int64_t{importers::kQxStandardRowHook})},
               {"active", Value(true)},
               {"progcall", Value("custom\\qx_rows.prg")}});
    int calls = 0;
    session().customPrograms.add(0, importers::kQxStandardRowHook, "qx_rows",
                                 [&calls](core::Session&, const std::vector<Value>&) { ++calls; });
    ASSERT_EQ(stage(ImportFileKind::CommaQuoted, fixture("qx_wdx_orders.txt"),
                    fixture("qx_standard_items.txt")),
              0);
    EXPECT_EQ(calls, 0);
    // The standard importer on the same installation still runs it.
    ASSERT_EQ(importers::stageStandardImportFiles(
                  session(), StandardImportFiles{fileType(ImportFileKind::CommaQuoted),
                                                 fixture("qx_standard_orders.txt"),
                                                 fixture("qx_standard_items.txt")}),
              0);
    import::CloseImportTables(session());
    // The count goes from 0 to 4 with the same session and the same hook row, which proves that
    // the hook was callable all along.
    EXPECT_EQ(calls, 4);
}

TEST_P(QxWdxTest, ACsvFileHasAHeadingLineAndADbfIsReadByFieldName) {
    QUORVANE_REQUIRE_PYTHON();
    const fs::path csv = m_files.path() / "orders.csv";
    // The added first line has a single value where the data lines have sixty, so the heading must
    // be skipped before the values are counted.
    writeFile(csv, "heading\n" + readFile(fixture("qx_wdx_orders.txt")));
    ASSERT_EQ(stage(ImportFileKind::Csv, csv, fixture("qx_standard_items.csv")), 0)
        << ui().lastMessage();
    EXPECT_EQ(boxRows("import_orders", {"ordernum", "comp_alt"}),
              (std::vector<std::string>{"1001|Acme Gifts",
                                        "1002|Brown Florists of Salem and the North Shore Incorp",
                                        "1003|", "1004|"}));

    int status = 0;
    // The DBF inputs are built by a script from a JSON description, into the temporary folder. The
    // paths are shell-quoted because they may contain blanks, and the status is asserted first so
    // that a failed script is reported with its output and not as a missing file.
    const std::string output =
        runCommand(std::string(kPython) + " " + shellQuoted(fixture("make_dbf.py").string()) + " " +
                       shellQuoted(fixture("qx_wdx.json").string()) + " " +
                       shellQuoted(m_files.path().string()),
                   status);
    ASSERT_EQ(status, 0) << output;
    ASSERT_EQ(stage(ImportFileKind::Dbf, m_files.path() / "WDX_ORDERS.DBF",
                    m_files.path() / "WDX_ITEMS.DBF"),
              0)
        << ui().lastMessage();
    // Order 2001 shows the 50-character cut on this path too: its company ends in "Comp". Order
    // 2002 has no ship-to values, and they stay blank instead of repeating those of 2001.
    EXPECT_EQ(
        boxRows("import_orders", {"ordernum", "first_alt", "comp_alt", "addr_alt", "exp", "source",
                                  "total", "pending"}),
        (std::vector<std::string>{
            "2001|Fay|Egan Garden Supply of the Upper Hudson Valley Comp|8 Oak St|03/27|WEB24|"
            "20.00|F",
            "2002||||||15.00|F"}));
}

QUORVANE_INSTANTIATE_ENGINES(QxWdxTest);

// --- the program through the common importer path -----------------------------------------

class QxWdxRunTest : public QxWdxTest {};

// The whole run: the ship-to company reaches the ship-to customer the engine makes, and the
// inputs go to the standard importer's stamped backups.
TEST_P(QxWdxRunTest, TheShipToCompanyBecomesTheShipToCustomersCompany) {
    const fs::path folder = m_files.path() / "import";
    fs::create_directories(folder);
    const std::vector<fs::path> inputs{folder / "ORDERS.TXT", folder / "ITEMS.TXT"};
    writeFile(inputs[0], readFile(fixture("qx_wdx_orders.txt")));
    writeFile(inputs[1], readFile(fixture("qx_standard_items.txt")));
    // Read before the run, because the run moves the inputs away and the backup is compared with
    // this text.
    const std::string ordersText = readFile(inputs[0]);
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Client orders")},
               {"program", Value(std::string(importers::kQxStandardWdxProgram))},
               {"sourcecode", Value("wdx")},
               {"importdir", Value(folder.string())},
               {"import_dbf", Value(false)},
               {"sales_id", Value("IMP")},
               {"dedup", Value("No")},
               {"caddrcase", Value("As Is")}});
    platform::Table& programs = core::storedTable(session(), "import_orders_programs");
    // The programs table is placed on its first record, the process row for this run, before the
    // program is called with nothing but the session.
    ASSERT_TRUE(programs.go(1));
    // SetUp adds the item rows without an active value, which is enough for staging. The whole run
    // gets them marked active, in both tables.
    for (const char* table : {"skus", "skumast"}) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_active");
        for (t->goTop(); !t->eof(); t->skip()) {
            t->replace("active", Value(true));
        }
    }
    import::ImporterRegistry registry;
    importers::registerQxStandardWdxImporter(registry);
    const import::ImporterRegistry::Program* program =
        registry.find(importers::kQxStandardWdxProgram);
    ASSERT_NE(program, nullptr);

    // The answers are laid out before the program starts and follow its course: two file dialogs,
    // the pending filter, the review grid, the confirmation and the question about printing
    // exceptions.
    ui().expectOpenFile(inputs[0].string(), "Orders (TXT) file");
    ui().expectOpenFile(inputs[1].string(), "Items (TXT) file");
    ui().expectYesNo(std::string(import::kPendingFilterQuestion), false);
    screens().expectForm<import::ImportOrdersGrid>(
        [](import::ImportOrdersGrid& grid) { grid.importButton(); });
    ui().expectYesNo(
        "There are 4 orders marked to be imported from a total of 4.\r\rContinue with process?",
        true);
    ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), false);
    (*program)(session());
    finish();
    EXPECT_EQ(boxRows("import_orders", {"ordernum", "imp_done"}),
              (std::vector<std::string>{"1001|T", "1002|T", "1003|T", "1004|T"}));
    // The staged company has 50 characters, the customer's 40, so "Brown Florists of Salem and the
    // North Shore Incorp" ends at "North Sh". The ship-to customer is numbered right after its
    // buyer, 2 then 3, which makes the next buyers 4 and 5. Order 1001 carries a ship-to company
    // too, but gets no customer of type S.
    EXPECT_EQ(boxRows("cust", {"custnum", "custtype", "firstname", "lastname", "company"}),
              (std::vector<std::string>{"1|O|Ann|Adams|Acme", "2|O|Bob|Brown|",
                                        "3|S|Bea|Brown|Brown Florists of Salem and the North Sh",
                                        "4|O|Cy|Cole|", "5|O|Di|Dean|"}));
    EXPECT_EQ(boxRows("orders", {"ordernum", "custnum", "shiptocust"})[2], "2|2|3");
    EXPECT_FALSE(fs::exists(inputs[0]));
    // The stamp is part of the literal name, so this check relies on the test session running at a
    // fixed time.
    EXPECT_EQ(readFile(folder / "backup_import_files" / "ORDERS03052024020709_BACKUP.TXT"),
              ordersText);
}

QUORVANE_INSTANTIATE_ENGINES(QxWdxRunTest);

}  // namespace
}  // namespace quorvane::testing
