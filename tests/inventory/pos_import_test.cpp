/*
 * Runs the point-of-sale import and the department rebuild on real DBF files, which writeDbf
 * produces through Python. PosImportTest seeds the item and department tables, drives the Skuimp
 * form through runNewSkus or runDepartments, and compares tables as lines of joined text. Refusals
 * are checked by taking everything() before and after, since a failed run must leave no trace. The
 * usual order is seed, store the folder, write the file, begin, run, compare, finish.
 * PosImportModesTest calls the import directly and checks the same result in each storage mode.
 */
#include "inventory/pos_import.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_screen_fixture.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

/// The fields of `plu.dbf` and of `dept.dbf` as the point-of-sale system declares them;
/// the department number is wide enough to hold a number the import refuses.
constexpr const char* kPluFields =
    "plu C(14); plu_dept N(7,0); plu_desc C(30); pluprice N(10,2); unit_cost N(10,2); "
    "onhand N(6,0)";
constexpr const char* kDeptFields = "deptno N(7,0); ddesc C(20)";

// The order of these names is the order of the columns in the expected lines, so a change here
// means changing every expected line built from it.
const Strings kSkumastShow = {"sku",    "possku",  "dept",      "salesdept", "defaultdsc",
                              "unlist", "uncost",  "onhand",    "reserved",  "onorder",
                              "active", "entdate", "addeddate", "sales_id"};
const Strings kSkusShow = {"item",   "sku",     "desc",   "descrip", "desc_",
                           "active", "entdate", "unlist", "sales_id"};

/// Writes a DBF table with python3-dbf: the field list and rows as Python tuples; the
/// records of `deleted` (0-based) carry the deleted mark.
void writeDbf(const std::filesystem::path& file, const char* fields, const std::string& rows,
              const std::string& deleted = {}) {
    // Lets a test write its file without creating the point-of-sale folder first.
    std::filesystem::create_directories(file.parent_path());
    // `rows` and `deleted` are pasted into Python list brackets, so they must be valid Python:
    // deleted "1" marks the second record. The file and the field list travel as arguments
    // instead.
    const std::string script =
        "import dbf, sys\n"
        "t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3')\n"
        "t.open(dbf.READ_WRITE)\n"
        "for r in [" +
        rows +
        "]:\n"
        "    t.append(r)\n"
        "for i in [" +
        deleted +
        "]:\n"
        "    dbf.delete(t[i])\n"
        "t.close()\n";
    int status = 0;
    // The script contains quotes and line breaks, hence the shell quoting. The error stream is
    // joined to the output so that a Python traceback appears in the failure message.
    const std::string out = testing::runCommand(
        std::string(testing::kPython) + " -c " + testing::shellQuoted(script) + " " +
            testing::shellQuoted(file.string()) + " " + testing::shellQuoted(fields) + " 2>&1",
        status);
    EXPECT_EQ(status, 0) << out;
}

class PosImportTest : public testing::InventoryScreenTest {
protected:
    /// The item and department tables open, as the data-set opening leaves them.
    void prepare(core::Session& s) override {
        for (const char* table : {"skus", "skumast", "subdept", "saledept"}) {
            core::OPENTABLE(s, table, s.dataSet.datadir, core::ModeClause::SHARED);
        }
    }

    // Only names the folder; it exists once writeDbf or a test creates it.
    std::filesystem::path posFolder() const { return m_dir.path() / "aims"; }

    // P2 exists with values the import replaces (description, department, price, on hand) and
    // values it must keep (reserved 4, on order 6, vendor). P1 is left out on purpose, so a file
    // with both covers updating and adding.
    void seedItems() {
        appendRow(data(), "skumast",
                  {{"sku", Value("P2")},
                   {"defaultdsc", Value("Old bread")},
                   {"dept", Value("9")},
                   {"salesdept", Value("002")},
                   {"unlist", Value(platform::Decimal::parseOrThrow("1.10"))},
                   {"onhand", Value(1)},
                   {"reserved", Value(4)},
                   {"onorder", Value(6)},
                   {"vendor", Value("Mill")}});
        // Added ahead of the item "P2", so this is the first catalog item of the SKU. The import
        // must pick it although the other one's item number equals the SKU.
        appendRow(data(), "skus",
                  {{"item", Value("CAT-P2")}, {"sku", Value("P2")}, {"descrip", Value("Old")}});
        appendRow(data(), "skus",
                  {{"item", Value("P2")}, {"sku", Value("P2")}, {"descrip", Value("Alias")}});
        // Neither code 99 nor sale department 002 appears in the department files used below, so a
        // rebuild has to remove both.
        appendRow(data(), "subdept",
                  {{"dept", Value("99")},
                   {"dept_desc", Value("OLD")},
                   {"sale_dept", Value("002")},
                   {"dept_fmt", Value("X")}});
        appendRow(data(), "saledept", {{"sale_dept", Value("002")}, {"sale_desc", Value("SIDE")}});
        appendRow(data(), "saledept", {{"sale_dept", Value("001")}, {"sale_desc", Value("OLD")}});
    }

    /// The undeleted rows of a data-set table as the fields of `show` joined by "|".
    Strings rows(const char* table, const Strings& show) {
        // Opened under an alias of its own, separate from the table the session may have open.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        Strings out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (size_t i = 0; i < show.size(); ++i) {
                // Text loses its trailing blanks, and numbers are printed with the decimals of
                // their field, so 0.9 in a two-decimal field reads "0.90". An empty date shows as
                // its blank mask.
                const Value& v = t->get(show[i]);
                line += (i == 0 ? "" : "|");
                if (v.isLogical()) {
                    line += v.logical() ? "T" : "F";
                } else if (v.isText()) {
                    line += platform::rtrim(v.text());
                } else if (v.isNumeric()) {
                    line += v.decimal().toString(t->schema().field(show[i])->decimals);
                } else {
                    line += v.display();
                }
            }
            out.push_back(line);
        }
        return out;
    }

    /// Every item and department table, for "nothing changed".
    Strings everything() {
        // Each line starts with its table's name, so a mismatch shows which table changed.
        Strings all;
        for (auto [table, show] :
             {std::pair{"skumast", kSkumastShow},
              {"skus", kSkusShow},
              {"subdept", Strings{"dept", "dept_desc", "sale_dept", "dept_fmt"}},
              {"saledept", Strings{"sale_dept", "sale_desc"}}}) {
            for (const std::string& row : rows(table, show)) {
                all.push_back(std::string(table) + ": " + row);
            }
        }
        return all;
    }

    std::string posdir() {
        // A value that is not text counts as "no folder stored" and reads as an empty string.
        const Value v = firstRowValue(store().installation(), "cfg", "posdir");
        return v.isText() ? platform::rtrim(v.text()) : std::string();
    }

    /// "New SKU's " on the screen, with the question answered Yes and, when asked, the
    /// folder dialog answered with `folder`.
    void runNewSkus(std::optional<std::optional<std::string>> folder = std::nullopt) {
        ui().expectYesNo(std::string(kPosNewSkusQuestion), true);
        // The two optionals mean different things. Without the outer one no folder dialog is
        // expected, because the folder is already stored; an outer one holding an empty inner one
        // is a dialog the user cancels; a string is the folder chosen.
        if (folder) {
            ui().expectChooseFolder(*folder, std::string(kPosFolderCaption));
        }
        // The handler is registered first because skuimp opens the form itself and works through
        // it before returning.
        screens().expectForm<Skuimp>([](Skuimp& m) {
            m.newSkus();
            m.exit();
        });
        skuimp(*m_rig->session);
    }
    // No folder dialog is announced here, so the folder must already be stored in cfg.
    void runDepartments() {
        ui().expectYesNo(std::string(kPosDepartmentsQuestion), true);
        screens().expectForm<Skuimp>([](Skuimp& m) {
            m.updateDepartments();
            m.exit();
        });
        skuimp(*m_rig->session);
    }
};

TEST_P(PosImportTest, NewSkusSetTheStockRecordsAndFirstCatalogItemsOfEveryPlu) {
    QUORVANE_REQUIRE_PYTHON();
    seedItems();
    // The point-of-sale system writes its names in capitals.
    // A record the point-of-sale system deleted is neither written nor counted.
    writeDbf(posFolder() / "PLU.DBF", kPluFields,
             "('P1', 7, 'Rye loaf', 3.5, 1.25, 12), ('P9', 7, 'Gone', 1, 1, 1), "
             "('P2', 12, 'Bagel', 0.9, 0.3, 40),",
             "1");
    core::Session& s = begin();
    // This id must turn up in the sales_id column of the records the import writes.
    s.login.lastid = "AB";
    // With no folder stored the import has to ask for one; afterwards the chosen folder must have
    // been saved.
    ASSERT_EQ(posdir(), "");
    runNewSkus(posFolder().string());
    // The file holds three records, but P9 is marked deleted, so the count is 2.
    EXPECT_EQ(messages(), Strings{"2" + std::string(kPosImportedText)});
    EXPECT_EQ(posdir(), posFolder().string());
    // An existing stock record keeps its reserved and on-order counts and its other fields;
    // its first catalog item keeps its item number, and the alias behind it is left alone.
    EXPECT_EQ(rows("skumast", kSkumastShow),
              (Strings{"P2|P2|12|001|Bagel|0.90|0.30|40|4|6|T|03/05/2024|03/05/2024|AB",
                       "P1|P1|7|001|Rye loaf|3.50|1.25|12|0|0|T|03/05/2024|03/05/2024|AB"}));
    // The vendor is not among the fields compared above. P2 must keep "Mill", and the new P1 has
    // none.
    EXPECT_EQ(rows("skumast", {"sku", "vendor"}), (Strings{"P2|Mill", "P1|"}));
    // P1 had no catalog item, so it gets one whose item number is the PLU itself.
    EXPECT_EQ(rows("skus", kSkusShow),
              (Strings{"CAT-P2|P2|Bagel|Bagel|Bagel|T|03/05/2024|0.90|AB",
                       "P2|P2||Alias||F|  /  /    |0.00|",
                       "P1|P1|Rye loaf|Rye loaf|Rye loaf|T|03/05/2024|3.50|AB"}));
    finish();
}

TEST_P(PosImportTest, ACancelledFolderOrAMissingPluTableChangesNothing) {
    seedItems();
    const Strings before = everything();
    core::Session& s = begin();
    (void)s;
    // The inner optional is empty: the folder dialog opens and is cancelled.
    runNewSkus(std::optional<std::string>());
    EXPECT_EQ(messages(), Strings{std::string(kPosNoFolderText)});
    EXPECT_EQ(posdir(), "");

    std::filesystem::create_directories(posFolder());
    // The name begins with "plu.dbf" but is not the table, so a search by prefix would wrongly
    // accept it.
    testing::writeFile(posFolder() / "plu.dbf.bak", "x");
    // With the folder stored, the second run goes straight to looking for the table and no folder
    // dialog is expected.
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    ui().clear();
    runNewSkus();
    EXPECT_EQ(messages(), Strings{std::string(kPosPluNotFoundText)});
    EXPECT_EQ(everything(), before);
    finish();
}

/// A `plu.dbf` the import refuses whole: its rows, or bytes cut off its end, and the refusal
/// with the file's path for "<file>".
struct RefusedPlu {
    const char* name;
    std::string rows;
    size_t cut = 0;
    std::string refusal;
};

// In two of the cases a good P1 comes before the bad record. Since nothing may change, P1 must not
// stay behind when record 2 is refused.
TEST_P(PosImportTest, ABadPluTableIsRefusedWithItsRecordAndChangesNothing) {
    QUORVANE_REQUIRE_PYTHON();
    // The file's columns are wider than the limits being tested: 123456 fits the seven-digit
    // department field but has six digits, and 123456.50 fits the ten-wide price field but not the
    // eight-wide stock field.
    const std::vector<RefusedPlu> cases = {
        {"a department number over five digits",
         "('P1', 7, 'A', 1, 1, 1), ('P3', 123456, 'B', 1, 1, 1),", 0,
         "Record 2 of <file>: plu_dept: the department number 123456 has more than five digits"},
        {"a negative department number", "('P1', -4, 'A', 1, 1, 1),", 0,
         "Record 1 of <file>: plu_dept: the department number -4 is not a whole number "
         "of 0 or more"},
        {"an empty PLU on the last record", "('P1', 7, 'A', 1, 1, 1), ('  ', 7, 'B', 1, 1, 1),", 0,
         "Record 2 of <file>: the PLU is empty"},
        {"a price too wide for the stock record", "('P1', 7, 'A', 123456.5, 1, 1),", 0,
         "Record 1 of <file>: unlist: \"123456.50\" does not fit in 8 digits with 2 decimals"},
    };
    seedItems();
    const Strings before = everything();
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    const std::filesystem::path file = posFolder() / "plu.dbf";
    for (const RefusedPlu& c : cases) {
        SCOPED_TRACE(c.name);
        writeDbf(file, kPluFields, c.rows);
        begin();
        runNewSkus();
        std::string expected = c.refusal;
        expected.replace(expected.find("<file>"), 6, file.string());
        EXPECT_EQ(messages(), Strings{expected});
        EXPECT_EQ(everything(), before);
        finish();
    }

    // A table cut inside its records names the record it could not read.
    writeDbf(file, kPluFields, "('P1', 7, 'A', 1, 1, 1), ('P4', 7, 'B', 1, 1, 1),");
    const std::string bytes = testing::readFile(file);
    // A record takes 78 bytes, one for the deletion mark and 77 for the fields. Cutting 20 bytes
    // off the end therefore damages record 2 and leaves record 1 whole.
    testing::writeFile(file, bytes.substr(0, bytes.size() - 20));
    begin();
    runNewSkus();
    // An assertion that stops the test, because the next check reads the first message.
    ASSERT_EQ(messages().size(), 1U);
    // Only the start is compared, with rfind at position 0 used as "begins with"; the reason that
    // follows is left open.
    EXPECT_EQ(messages()[0].rfind("Record 2 of " + file.string() + ": ", 0), 0U) << messages()[0];
    EXPECT_EQ(everything(), before);
    finish();
}

// P1 comes before P2 in the file, so the import has already dealt with P1 when it meets the locked
// record. The refusal must name P2 and undo P1 as well.
TEST_P(PosImportTest, ALockedStockRecordTakesBackEveryPluAndNamesIt) {
    QUORVANE_REQUIRE_PYTHON();
    seedItems();
    const Strings before = everything();
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    writeDbf(posFolder() / "plu.dbf", kPluFields,
             "('P1', 7, 'Rye loaf', 3.5, 1.25, 12), ('P2', 12, 'Bagel', 0.9, 0.3, 40),");
    // Another session holds the stock record of P2 without keeping the table open, as a
    // lock left behind by a screen would be.
    auto other = secondStore();
    // The lock table and record number are copied out because the table object is gone after the
    // block, while the lock must still be taken and later released.
    platform::LockTable held;
    int64_t recno = 0;
    {
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
        ASSERT_TRUE(theirs->setOrder("sku"));
        ASSERT_TRUE(theirs->seek(Value("P2"), platform::SeekMode::Exact));
        held = theirs->lockTable();
        recno = theirs->recno();
    }
    // The lock is taken directly on the data set, not through an open table. If the table were
    // still open, the import would stop earlier with the "in use" message and never reach the
    // record lock.
    ASSERT_TRUE(other->dataSet("maindata")
                    ->locks()
                    .lockRecord(held, recno, platform::LockRetry{.attempts = 1}));
    begin();
    runNewSkus();
    EXPECT_EQ(messages(), Strings{std::string(kPosRecordLockedStart) + "P2" +
                                  std::string(kPosRecordLockedText)});
    EXPECT_EQ(everything(), before);
    finish();
    other->dataSet("maindata")->locks().unlockRecord(held, recno);

    // Then a department rebuild whose dept.dbf is missing: still nothing changed.
    runDepartments();
    // The earlier message about the lock has not been cleared, so only the last one belongs to the
    // rebuild.
    EXPECT_EQ(messages().back(), std::string(kPosDeptNotFoundText));
    EXPECT_EQ(everything(), before);
    finish();
}

// Having the table open is enough to block the run; the other store takes no lock. Each run names
// the table that stopped it, SKUS for the import and SUBDEPT for the rebuild.
TEST_P(PosImportTest, ATableAnotherSessionHasOpenRefusesTheImportAndTheRebuild) {
    QUORVANE_REQUIRE_PYTHON();
    seedItems();
    const Strings before = everything();
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    writeDbf(posFolder() / "plu.dbf", kPluFields, "('P1', 7, 'Rye loaf', 3.5, 1.25, 12),");
    writeDbf(posFolder() / "dept.dbf", kDeptFields, "(1, 'GROCERY'),");
    auto other = secondStore();
    {
        // Never read: the object exists to keep the table open until the end of the block, and its
        // destruction lets the later runs go ahead.
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("skus"), "skus");
        begin();
        runNewSkus();
        EXPECT_EQ(messages(), Strings{"SKUS" + std::string(kPosTableInUseText)});
        EXPECT_EQ(everything(), before);
        finish();
    }
    {
        auto theirs = other->dataSet("maindata")->open(*m_registry.find("subdept"), "subdept");
        ui().clear();
        runDepartments();
        EXPECT_EQ(messages(), Strings{"SUBDEPT" + std::string(kPosTableInUseText)});
        EXPECT_EQ(everything(), before);
        finish();
    }
    // Once they have left, both run.
    ui().clear();
    runNewSkus();
    EXPECT_EQ(messages(), Strings{"1" + std::string(kPosImportedText)});
    finish();
}

TEST_P(PosImportTest, TheDepartmentRebuildLeavesOneSaleDepartmentAndTheCodesOfDeptDbf) {
    QUORVANE_REQUIRE_PYTHON();
    seedItems();
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    // The mixed-case file name shows that the table is found whatever the case of its letters.
    writeDbf(posFolder() / "Dept.Dbf", kDeptFields,
             "(1, 'GROCERY'), (12, 'DELI'), (1, 'FOOD'), (0, 'NONE'),");
    begin();
    runDepartments();
    EXPECT_EQ(messages(), Strings{std::string(kPosDepartmentsUpdatedText)});
    // Both seeded sale departments are replaced, including the 001 that was called OLD.
    EXPECT_EQ(rows("saledept", {"sale_dept", "sale_desc"}), Strings{"001|MAIN"});
    // A code read twice keeps one row, with the description read last.
    EXPECT_EQ(rows("subdept", {"dept", "dept_desc", "sale_dept", "dept_fmt"}),
              (Strings{"1|FOOD|001|", "12|DELI|001|", "0|NONE|001|"}));
    // The rows are gone, not only marked.
    auto all = data().open(*m_registry.find("subdept"), "subdept_all");
    // This count includes records that are merely marked deleted. The file's four records give
    // three codes, as 1 occurs twice, and the seeded code 99 must not linger.
    EXPECT_EQ(all->recordCount(), 3);
    finish();
}

/// A `dept.dbf` the rebuild refuses before anything changes.
struct RefusedDept {
    const char* name;
    std::string rows;  // empty: the file's bytes are `bytes`
    std::string bytes;
    std::string refusal;
    // Replaced only by the case whose table lacks the department number field.
    const char* fields = kDeptFields;
};

TEST_P(PosImportTest, ABadDeptTableIsRefusedBeforeAnythingChanges) {
    QUORVANE_REQUIRE_PYTHON();
    const std::vector<RefusedDept> cases = {
        {"a department number over five digits", "(1, 'A'), (123456, 'B'),", "",
         "Record 2 of <file>: deptno: the department number 123456 has more than five digits"},
        {"a file that is no table", "", "not a table at all", std::string(kPosDeptNotOpenedText)},
        {"a table without the department number", "(1, 'A'),", "",
         "<file>: the table has no field DEPTNO", "dept_no N(7,0); ddesc C(20)"},
    };
    seedItems();
    const Strings before = everything();
    setInstallationRow("cfg", {{"posdir", Value(posFolder().string())}});
    const std::filesystem::path file = posFolder() / "dept.dbf";
    for (const RefusedDept& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty rows select the case that writes raw bytes, which Python could not produce as a
        // table.
        if (c.rows.empty()) {
            std::filesystem::create_directories(posFolder());
            testing::writeFile(file, c.bytes);
        } else {
            writeDbf(file, c.fields, c.rows);
        }
        begin();
        runDepartments();
        std::string expected = c.refusal;
        // The message for a file that cannot be opened as a table carries no path, so the marker
        // may be absent, and replacing at npos would throw.
        if (const size_t at = expected.find("<file>"); at != std::string::npos) {
            expected.replace(at, 6, file.string());
        }
        EXPECT_EQ(messages(), Strings{expected});
        EXPECT_EQ(everything(), before);
        finish();
    }
}

// A department code is a whole number of at most five digits, written without blanks: 99999
// passes, 100000 and 2.5 do not, and " 12 " becomes "12".
TEST_P(PosImportTest, DepartmentNumbersBecomeTheirDigits) {
    struct Case {
        Value number;
        // An empty string can stand for a refusal because no accepted number gives one; even blank
        // text becomes "0".
        std::string code;  // empty: refused
    };
    const std::vector<Case> cases = {
        {Value(7), "7"},
        {Value(0), "0"},
        {Value(99999), "99999"},
        {Value(100000), ""},
        {Value(platform::Decimal::parseOrThrow("2.5")), ""},
        {Value(" 12 "), "12"},
        {Value(""), "0"},
        {Value("x1"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.display());
        // Declared inside the loop so that a code left by the previous case cannot hide a refusal
        // that fails to keep it empty.
        std::string code;
        std::string error;
        EXPECT_EQ(posDepartmentCode(c.number, code, error), !c.code.empty()) << error;
        EXPECT_EQ(code, c.code);
    }
}

QUORVANE_INSTANTIATE_ENGINES(PosImportTest);

/// The import through the item tables of each storage: the data set's tables, or the SQL
/// server's through the work tables and one server transaction.
class PosImportModesTest : public testing::ItemMapTest {
protected:
    /// The server's stock records and items carry the columns the import writes.
    void prepareServer(platform::OdbcConnection& server) override {
        std::string error;
        for (const char* column :
             {"SKUMAST ADD possku VARCHAR(18)", "SKUMAST ADD salesdept VARCHAR(50)",
              "SKUMAST ADD defaultdsc VARCHAR(50)", "SKUMAST ADD uncost NUMERIC(7,2)",
              "SKUMAST ADD entdate DATE", "SKUMAST ADD addeddate DATE",
              "SKUMAST ADD sales_id VARCHAR(3)", "SKUS ADD entdate DATE",
              "SKUS ADD sales_id VARCHAR(3)"}) {
            // Adding one column per statement lets a failure report the error of the column
            // concerned.
            EXPECT_TRUE(server.execute("ALTER TABLE " + std::string(column), {}, error)) << error;
        }
    }
    // P2 starts inactive with counts of its own. The import must activate it and set the stock to
    // 40 while keeping reserved 4 and on order 6.
    void seed() override {
        addRow("skumast", {{"sku", Value("P2")},
                           {"defaultdsc", Value("Old bread")},
                           {"onhand", Value(1)},
                           {"reserved", Value(4)},
                           {"onorder", Value(6)},
                           {"active", Value(false)}});
        addItem("CAT-P2", "P2", "Old");
    }
};

TEST_P(PosImportModesTest, NewSkusReachTheItemTablesOfEveryStorage) {
    QUORVANE_REQUIRE_PYTHON();
    const std::filesystem::path folder = m_dir.path() / "aims";
    // The file and the stored folder are set up once and serve every mode, since the import only
    // reads the file.
    writeDbf(folder / "plu.dbf", kPluFields,
             "('P1', 7, 'Rye loaf', 3.5, 1.25, 12), ('P2', 12, 'Bagel', 0.9, 0.3, 40),");
    setInstallationRow("cfg", {{"posdir", Value(folder.string())}});
    inEveryMode([&] {
        core::Session& s = session();
        ui().expectYesNo(std::string(kPosNewSkusQuestion), true);
        // Called without the form, so the number of imported PLUs can be checked as the return
        // value as well as in the message.
        EXPECT_EQ(importPosSkus(s), 2);
        EXPECT_EQ(ui().messages(platform::MessageKind::Message),
                  Strings{"2" + std::string(kPosImportedText)});
        const std::vector<std::string> master = {"possku",     "dept",    "salesdept",
                                                 "defaultdsc", "unlist",  "onhand",
                                                 "reserved",   "onorder", "active"};
        using Rows = std::vector<std::vector<std::string>>;
        // storedRows gives numbers without trailing zeros, so the price is "3.5" here and not
        // "3.50" as in the lines built by rows().
        EXPECT_EQ(storedRows("skumast", "sku", Value("P1"), master),
                  (Rows{{"P1", "7", "001", "Rye loaf", "3.5", "12", "0", "0", ".T."}}));
        EXPECT_EQ(storedRows("skumast", "sku", Value("P2"), master),
                  (Rows{{"P2", "12", "001", "Bagel", "0.9", "40", "4", "6", ".T."}}));
        const std::vector<std::string> item = {"item", "descrip", "unlist", "active"};
        EXPECT_EQ(storedRows("skus", "sku", Value("P1"), item),
                  (Rows{{"P1", "Rye loaf", "3.5", ".T."}}));
        // The single row shows that the existing item was updated under its old number and that no
        // second item "P2" was added.
        EXPECT_EQ(storedRows("skus", "sku", Value("P2"), item),
                  (Rows{{"CAT-P2", "Bagel", "0.9", ".T."}}));
        EXPECT_EQ(ui().failures(), Strings{});
        // Confirms that the confirmation question was really asked in this mode.
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
    });
}

QUORVANE_INSTANTIATE_ENGINES(PosImportModesTest);

}  // namespace
}  // namespace quorvane::inventory
