/*
 * Exercises two imports that read the file named in sku_import_cfg: one overwrites stock counts
 * directly, the other (_kbt) turns each line into an adjustment with a journal row. A test writes
 * a file, sets up the session and any expected questions, calls the import, and then compares
 * stored tables, session work areas and the last message with literal text. Every test starts from
 * the stock the fixture seeds, so the expected numbers follow from 5 on hand, 1 on order and an
 * expected date of 01/02/2024. The session, its clock and its scripted answers must be in place
 * before the import is called. Clearing m_rig makes the helpers go on with another session.
 */
#include "inventory/inventory_update.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_import_screen.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Strings = std::vector<std::string>;

const Date kToday(2024, 3, 5);

/// The stock records A1, B2, C3 and ABC with their alias items, the journal empty; the
/// staging table holds one row of an earlier update.
class InventoryUpdateTest : public ItemMapTest {
protected:
    // Each SKU gets an item named "I" plus the SKU, so A1 has the item IA1. Untouched stock reads
    // "5|1|01/02/2024" through stock(), and the tests use that text to show that a record or field
    // was left alone.
    void seed() override {
        for (const char* sku : {"A1", "B2", "C3", "ABC"}) {
            Fields fields = {{"sku", Value(sku)},
                             {"onhand", Value(5)},
                             {"onorder", Value(1)},
                             {"expectdate", Value(Date(2024, 1, 2))}};
            if (!sqlMode()) {
                // The test servers' stock records have no description or cost.
                fields.emplace_back("defaultdsc", Value(std::string("Item ") + sku));
                fields.emplace_back("uncost", Value(platform::Decimal::parse("2.5").value()));
            }
            addRow("skumast", fields);
            addItem(std::string("I") + sku, sku, std::string("Item ") + sku);
        }
        for (const char* name : {"STSSKUS", "sku_import_cfg", "invadj_import_exceptions"}) {
            if (!data().hasTable(*m_registry.find(name))) {
                data().createTable(*m_registry.find(name));
            }
        }
        // This row has two uses: a successful count update must remove it, while a refused or
        // canceled one must leave it staged.
        appendRow(data(), "STSSKUS", {{"item", Value("OLD")}, {"sku", Value("OLD")}});
        auto cfg = data().open(*m_registry.find("sku_import_cfg"), "sku_import_cfg");
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        // Only the path is stored here, and the file itself does not exist until a test calls
        // writeFile(). Tests that read another file change the path with setInvFile().
        cfg->replace("invfile", Value(file().string()));
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // The setting is on for every test, yet the direct update is still expected to leave
        // inventory_log empty.
        datacfg->replace({{"inv_log", Value(true)}});
    }

    std::filesystem::path file() const { return m_dir.path() / "onhand.csv"; }
    void writeFile(const std::string& text) {
        // Binary mode keeps the "\r\n" and "\n" line ends exactly as a test spells them on every
        // platform. Opening truncates the earlier content, and the stream's destructor flushes the
        // text before the import reads it.
        std::ofstream out(file(), std::ios::binary);
        out << text;
    }

    /// onhand|onorder|expectdate of a stock record.
    std::string stock(const std::string& sku) {
        // Only the first matching row is reported. A SKU without a stock record gives "none",
        // which keeps a missing record apart from one holding zeros.
        const auto rows =
            storedRows("skumast", "sku", Value(sku), {"onhand", "onorder", "expectdate"});
        return rows.empty() ? "none" : rows[0][0] + "|" + rows[0][1] + "|" + rows[0][2];
    }
    /// Every live row of a data-set table, the given fields joined by "|".
    Strings table(const std::string& name, const Strings& fields) {
        Strings rows;
        auto t = data().open(*m_registry.find(name), name);
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string row;
            for (const std::string& field : fields) {
                row += (row.empty() ? "" : "|") + t->get(field).display();
            }
            rows.push_back(row);
        }
        return rows;
    }
    Strings workRows(const std::string& name, const std::string& field) {
        Strings rows;
        // Work tables belong to the session, not to the data set, so this must be called on the
        // same session that ran the import. A work area that is not open gives an empty list.
        // Reading moves that area's record pointer to the end.
        platform::Table* t = session().area(name);
        if (t == nullptr) {
            return rows;
        }
        for (t->goTop(); !t->eof(); t->skip()) {
            rows.push_back(t->get(field).display());
        }
        return rows;
    }
    /// Every table the updates may write, as one text.
    std::string everything() {
        // The session is obtained before anything is read, so the text describes the data with a
        // session already open. Tests compare two of these texts, one from before the import and
        // one from after it.
        session();
        std::string all;
        for (const char* sku : {"A1", "B2", "C3", "ABC"}) {
            all += stock(sku) + ";";
        }
        for (const std::string& row : table("STSSKUS", {"item", "sku", "onhand"})) {
            all += row + ";";
        }
        // The journal, the exceptions and the log enter as row counts only. An added or removed
        // row shows up, but a changed field in an existing row does not; stock and staging rows
        // are compared by content.
        all += std::to_string(table("invadj", {"invadjnum"}).size()) + ";";
        all += std::to_string(table("invadj_import_exceptions", {"sku"}).size()) + ";";
        all += std::to_string(table("inventory_log", {"sku"}).size());
        return all;
    }
    std::string lastMessage() { return ui().lastMessage(); }
    /// The file the updates read (`invfile`).
    void setInvFile(const std::filesystem::path& path) {
        session();
        // goTop() finds a record to replace because seed() has made sure that the configuration
        // table has at least one.
        auto cfg = data().open(*m_registry.find("sku_import_cfg"), "sku_import_cfg");
        cfg->goTop();
        cfg->replace("invfile", Value(path.string()));
    }
    /// A table file written by python3-dbf: its field list and Python row tuples.
    void writeDbf(const std::filesystem::path& path, const std::string& fields,
                  const Strings& rows) {
        // The field list lands between single quotes in the Python source and each row is pasted
        // in as an expression, so callers must pass valid Python tuples and no single quote in the
        // field list.
        std::string script = "import dbf, datetime, sys\nt = dbf.Table(sys.argv[1], '" + fields +
                             "', dbf_type='db3')\nt.open(dbf.READ_WRITE)\n";
        for (const std::string& row : rows) {
            script += "t.append(" + row + ")\n";
        }
        script += "t.close()\n";
        int status = 0;
        // Error output is merged into the captured text, so a Python traceback appears in the
        // failure message.
        const std::string out = runCommand(std::string(kPython) + " -c " + shellQuoted(script) +
                                               " " + shellQuoted(path.string()) + " 2>&1",
                                           status);
        // ASSERT returns from this helper only. The calling test goes on after a failure here, and
        // the helper has to return void for the macro to compile.
        ASSERT_EQ(status, 0) << out;
    }
};

// --- the direct update ---------------------------------------------------------------------

/// One stock record's row of the file and what its expected date becomes.
struct ExpectCase {
    std::string name;
    std::string sku;
    std::string fileDate;  // as the file writes it
    // Also decides which of the two runs the case belongs to, since the box applies to a whole
    // import and not to a single line.
    bool ticked;
    std::string expected;  // the stored expected date after the update
};

// Today is 03/05/2024. With the box ticked, 03/06 is later than today and is stored, while 03/05
// itself and an empty date both become 01/01/1900. With the box clear, the stored 01/02/2024 stays
// even though the file brings a date. The counts are replaced in both runs, and a negative
// on-order count of -3 is accepted.
TEST_P(InventoryUpdateTest, ExpectedDateFollowsTheBoxTodayAndThePlaceholder) {
    const std::vector<ExpectCase> cases = {
        {"tomorrow, ticked: the file's date", "A1", "03/06/2024", true, "03/06/2024"},
        {"today, ticked: the fixed date", "B2", "03/05/2024", true, "01/01/1900"},
        {"empty, ticked: the fixed date", "C3", "", true, "01/01/1900"},
        {"tomorrow, box clear: unchanged", "ABC", "03/06/2024", false, "01/02/2024"},
    };
    for (const bool ticked : {true, false}) {
        enterMode(ItemStorage::Tables);
        std::string text;
        for (const ExpectCase& c : cases) {
            if (c.ticked == ticked) {
                // The columns are item, SKU, on hand, on order and expected date, for example
                // "IA1","A1",12,-3,"03/06/2024".
                text += "\"I" + c.sku + "\",\"" + c.sku + "\",12,-3,\"" + c.fileDate + "\"\r\n";
            }
        }
        writeFile(text);
        session().part<inventory::ItemImportState>().updateexpectdate = ticked;
        EXPECT_EQ(
            inventory::inventory_update_from_external_file(session(), "Import from ASCII file"), 0);
        for (const ExpectCase& c : cases) {
            if (c.ticked == ticked) {
                EXPECT_EQ(stock(c.sku), "12|-3|" + c.expected) << c.name;
            }
        }
        // Lets go of this pass's session, so the next pass sets its own box on a new one.
        m_rig = nullptr;
    }
}

// On 1 June 2000 both file dates lie in the future, so the today rule alone would accept both.
// 12/31/2000 still becomes 01/01/1900, while the day after it is stored as written.
TEST_P(InventoryUpdateTest, ThePlaceholderDateIsRefusedBeforeItComes) {
    writeFile("\"I\",\"A1\",1,2,\"12/31/2000\"\r\n\"I\",\"B2\",1,2,\"01/01/2001\"\r\n");
    session();
    // session() must come first, because it provides the rig whose clock is moved here. The clock
    // has to be moved before the import, which compares the file's dates with it.
    m_rig->clock.set(platform::DateTime(Date(2000, 6, 1), 9, 0, 0));
    session().part<inventory::ItemImportState>().updateexpectdate = true;
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              0);
    EXPECT_EQ(stock("A1"), "1|2|01/01/1900");
    EXPECT_EQ(stock("B2"), "1|2|01/01/2001");
}

// No seeded item is called "X", so the stock records can only be found through the SKU column. AB
// is staged and counted as read but lands in STSNFND, which gives 2 updated out of 3. The box is
// not ticked here, so the empty file dates leave 01/02/2024 in place.
TEST_P(InventoryUpdateTest, StagesTheFileKeysOnTheWholeSkuAndCounts) {
    // "AB" is the beginning of ABC only: not found.
    writeFile("\"X\",\"A1\",7,0,\"\"\r\n\"X\",\"AB\",9,9,\"\"\r\n\"X\",\"ABC\",8,2,\"\"\r\n");
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              0);
    EXPECT_EQ(stock("A1"), "7|0|01/02/2024");
    EXPECT_EQ(stock("ABC"), "8|2|01/02/2024");
    EXPECT_EQ(table("STSSKUS", {"sku", "onhand"}), (Strings{"A1|7", "AB|9", "ABC|8"}));
    // The earlier file's row is gone for good, not only marked.
    EXPECT_EQ(data().open(*m_registry.find("STSSKUS"), "STSSKUS")->recordCount(), 3);
    EXPECT_EQ(workRows("STSNFND", "sku"), Strings{"AB"});
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n2 SKU's were updated.\n3 records were in the import file.");
    // No log row, no journal row.
    EXPECT_EQ(table("inventory_log", {"sku"}), Strings{});
    EXPECT_EQ(table("invadj", {"sku"}), Strings{});
}

// The SKUs run from N0 to N1000 and none of them is seeded, so 1001 lines are read and 0 updated,
// and the larger number needs a comma. The lines end in "\n" alone, which the reader must accept
// as well as "\r\n".
TEST_P(InventoryUpdateTest, CountsCarryThousandsSeparators) {
    std::string text;
    for (int i = 0; i < 1001; ++i) {
        text += "\"X\",\"N" + std::to_string(i) + "\",1,1,\"\"\n";
    }
    writeFile(text);
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              0);
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n0 SKU's were updated.\n1,001 records were in the import file.");
}

// Removing a file that is not there is no error, so the test does not have to write one first.
// Both imports return -1 and each gives its own message. The comparison at the end includes the
// staged OLD row, so a missing file must be noticed before the staging table is emptied.
TEST_P(InventoryUpdateTest, MissingFileGivesMinusOneAndKeepsTheStagedRows) {
    std::filesystem::remove(file());
    const std::string before = everything();
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              -1);
    EXPECT_EQ(
        inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"),
        -1);
    EXPECT_EQ(
        ui().messages(platform::MessageKind::Message),
        (Strings{" Error!  Import file not found. Import not done.  File: " + file().string(),
                 " Error!  Import file not found. Import not done.  File: " + file().string()}));
    EXPECT_EQ(everything(), before);
}

/// A bad line of either file: its line named, nothing written anywhere.
struct BadLineCase {
    std::string name;
    // Selects the import that reads the text: true for the adjustment import, false for the direct
    // update.
    bool adjustments;
    std::string text;
    std::string refusal;  // "<file>" stands for the path
};

// The bad line stands first, in the middle or last, and several files have a good A1 line ahead of
// it. An import that wrote while it was still reading would already have changed A1 by then, and
// the comparison of the tables would show it.
TEST_P(InventoryUpdateTest, BadLineNamesItselfAndLeavesEveryTableUntouched) {
    const std::vector<BadLineCase> cases = {
        {"a count that is no number on a middle line", false,
         "\"X\",\"A1\",7,0,\"\"\r\n\"X\",\"B2\",7x,0,\"\"\r\n\"X\",\"C3\",7,0,\"\"\r\n",
         "Line 2 of <file>: field 3 (onhand): \"7x\" is not a number"},
        {"an empty SKU on the last line", false, "\"X\",\"A1\",7,0,\"\"\r\n\"X\",\"\",7,0,\"\"\r\n",
         "Line 2 of <file>: the SKU is empty"},
        {"a date the codec does not know on the first line", false,
         "\"X\",\"A1\",7,0,\"2024-03-06\"\r\n",
         "Line 1 of <file>: field 5 (expectdate): "
         "\"2024-03-06\" is not a date (MM/DD/YYYY)"},
        {"an adjustment whose quote stays open", true,
         "\"A1\",F,\"Count\",7,12,\"03/05/2024\",\"ok\"\r\n\"B2\",F,\"Count,7,12\r\n",
         "Line 2 of <file>: the quotes on the line are not balanced"},
        {"an adjustment whose open-PO flag is unknown", true,
         "\"A1\",F,\"Count\",7,12,\"03/05/2024\",\"ok\"\r\n\"B2\",X,\"Count\",7,12,,\r\n",
         "Line 2 of <file>: field 2 (open_po): \"X\" is not a logical value (T or F)"},
    };
    for (const BadLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.text);
        // Taken anew for each case, after its file is written, so every import is compared with
        // its own starting point.
        const std::string before = everything();
        const int result = c.adjustments ? inventory::inventory_update_from_external_file_kbt(
                                               session(), "Import from ASCII file")
                                         : inventory::inventory_update_from_external_file(
                                               session(), "Import from ASCII file");
        EXPECT_EQ(result, -1);
        std::string refusal = c.refusal;
        refusal.replace(refusal.find("<file>"), 6, file().string());
        EXPECT_EQ(lastMessage(), refusal);
        EXPECT_EQ(everything(), before);
    }
}

// The file lists A1, B2 and C3, and B2 is locked, so the question comes up when A1 has already had
// its turn. Yes must undo A1 and bring the staged OLD row back as well. No leaves B2 at 5 and
// carries on with C3, which gives 2 updated out of 3. Both answers return 0, since -1 is kept for
// files that cannot be read.
TEST_P(InventoryUpdateTest, CancelUpdateYesRollsBackAllAndNoSkipsTheRow) {
    writeFile("\"X\",\"A1\",7,0,\"\"\r\n\"X\",\"B2\",8,0,\"\"\r\n\"X\",\"C3\",9,0,\"\"\r\n");
    // Another workstation holds B2's stock record.
    SessionRig& other = openSession();
    platform::Table* held = core::openedTable(*other.session, "skumast", "data/maindata");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->setOrder("sku"));
    ASSERT_TRUE(held->seek(Value("B2"), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{1}));
    // The other session keeps its lock through its own reference. With m_rig cleared, the import
    // runs in a different session and meets that lock as a second workstation would.
    m_rig = nullptr;

    const std::string before = everything();
    // The answer has to be queued before the import, which asks the question while it runs.
    ui().expectYesNo(inventory::cancelUpdateQuestion("B2"), true);
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              0);
    EXPECT_EQ(lastMessage(), " Update Canceled.");
    EXPECT_EQ(everything(), before);

    ui().expectYesNo(inventory::cancelUpdateQuestion("B2"), false);
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from ASCII file"),
              0);
    EXPECT_EQ(stock("A1"), "7|0|01/02/2024");
    EXPECT_EQ(stock("B2"), "5|1|01/02/2024");
    EXPECT_EQ(stock("C3"), "9|0|01/02/2024");
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n2 SKU's were updated.\n3 records were in the import file.");
    EXPECT_EQ(ui().failures(), Strings{});
    // Together with the empty failure list, this shows that the question came up once in each run
    // and that nothing else was asked.
    EXPECT_EQ(ui().remainingExpectations(), Strings{});
}

// --- the adjustment import of client 68 ----------------------------------------------------

TEST_P(InventoryUpdateTest, PhysicalCountBecomesOneJournalRowDoneToday) {
    writeFile("\"A1\",F,\"Count\",7,12,\"03/05/2024\",\"shelf count\"\r\n");
    EXPECT_EQ(
        inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"), 0);
    EXPECT_EQ(stock("A1"), "12|1|01/02/2024");
    EXPECT_EQ(table("invadj", {"item", "sku", "desc", "transtype", "qty", "onhand", "entdate",
                               "datedone", "comments", "onhand_b4", "variance"}),
              Strings{"IA1|A1|Item A1|7|12|5|03/05/2024|03/05/2024|shelf count|5|7"});
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n1 adjustments were successfully imported.\n"
              "1 adjustments were available to import.\n"
              "0 adjustments were not imported.");
}

// Type 1 adds and type 4 takes away, so A1 goes from 5 to 5 + 4 = 9 and B2 to 5 - 2 = 3. ZZ has no
// stock record; it becomes an exception without stopping the lines after it, and the message
// splits 3 available into 2 imported and 1 not.
TEST_P(InventoryUpdateTest, UnknownSkuGoesToTheExceptionsAndTheBrowseShowsIt) {
    writeFile(
        "\"A1\",F,\"In\",1,4,\"03/05/2024\",\"\"\r\n"
        "\"ZZ\",T,\"Lost\",1,4,\"03/05/2024\",\"why\"\r\n"
        "\"B2\",F,\"Out\",4,2,\"03/05/2024\",\"\"\r\n");
    // An exception of an earlier day is not shown again.
    appendRow(data(), "invadj_import_exceptions",
              {{"sku", Value("OLD")}, {"entdate", Value(Date(2024, 3, 1))}});
    ui().expectYesNo(std::string(inventory::kBrowseExceptionsQuestion), true);
    // The form handler must be registered before the import, because the browse opens during that
    // call as soon as the question is answered with yes.
    m_rig->screens.expectForm<inventory::InvadjExceptionsBrowse>(
        [](inventory::InvadjExceptionsBrowse& grid) {
            ASSERT_EQ(grid.rowCount(), 1u);
            const auto& fields = grid.fields();
            // Looks the column up by field name, so the checks do not depend on the order of the
            // grid's columns.
            auto cell = [&](const std::string& name) {
                const auto at = std::find(fields.begin(), fields.end(), name);
                return grid.cell(0, static_cast<size_t>(at - fields.begin()));
            };
            EXPECT_EQ(cell("sku"), "ZZ");
            EXPECT_EQ(cell("reason"), "Sku not found in SKUMAST table");
            EXPECT_EQ(cell("adj_desc"), "Lost");
            EXPECT_EQ(cell("open_po"), ".T.");
            EXPECT_EQ(cell("c_cmts"), "why");
            grid.exit();
        });
    EXPECT_EQ(
        inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"), 0);
    EXPECT_EQ(stock("A1"), "9|1|01/02/2024");
    EXPECT_EQ(stock("B2"), "3|1|01/02/2024");
    EXPECT_EQ(table("invadj", {"sku", "datedone"}), (Strings{"A1|03/05/2024", "B2|03/05/2024"}));
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n2 adjustments were successfully imported.\n"
              "3 adjustments were available to import.\n"
              "1 adjustments were not imported.");
    EXPECT_EQ(ui().failures(), Strings{});
    // Shows that the browse really opened. Without this check, a handler that never ran would let
    // all of its expectations go unnoticed.
    EXPECT_TRUE(m_rig->screens.done());
}

// The date in the file is a month ahead, yet the receipt counts at once: 5 + 10 = 15. The journal
// keeps the file's date in effectdate and puts today in datedone.
TEST_P(InventoryUpdateTest, NextMonthsAdjustmentIsAppliedToday) {
    writeFile("\"C3\",F,\"Receipt\",1,10,\"04/05/2024\",\"\"\r\n");
    EXPECT_EQ(
        inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"), 0);
    EXPECT_EQ(stock("C3"), "15|1|01/02/2024");
    EXPECT_EQ(table("invadj", {"sku", "effectdate", "datedone"}),
              Strings{"C3|04/05/2024|03/05/2024"});
}

// The columns stand in a different order from the text files, and the first table has an extra
// one, so reading by position would put values in the wrong fields. The second table has no
// open_po column and is still imported, with B2 going from 5 to 5 + 4 = 9.
TEST_P(InventoryUpdateTest, TableFilesAreReadByColumnName) {
    QUORVANE_REQUIRE_PYTHON();
    const std::filesystem::path counts = m_dir.path() / "onhand.dbf";
    writeDbf(counts, "extra C(5); expectdate D; onorder N(8,0); sku C(18); onhand N(8,0)",
             {"('zz', datetime.date(2024, 4, 1), 3, 'A1', 40)", "('zz', None, 0, 'NOPE', 1)"});
    setInvFile(counts);
    // The box is ticked so that the date column is checked too: 04/01/2024 is later than today and
    // is therefore stored.
    session().part<inventory::ItemImportState>().updateexpectdate = true;
    EXPECT_EQ(inventory::inventory_update_from_external_file(session(), "Import from DBF file"), 0);
    EXPECT_EQ(stock("A1"), "40|3|04/01/2024");
    EXPECT_EQ(workRows("STSNFND", "sku"), Strings{"NOPE"});

    const std::filesystem::path adjustments = m_dir.path() / "adjust.dbf";
    writeDbf(adjustments,
             "sku C(18); transtype N(2,0); qty N(6,0); effectdate D; comments C(60); adj_desc "
             "C(40)",
             {"('B2', 1, 4, datetime.date(2024, 3, 5), 'from the table', 'Receipt')",
              "('ZZ', 1, 4, datetime.date(2024, 3, 5), 'lost', 'Receipt')"});
    setInvFile(adjustments);
    // With the browse declined, no form handler is needed; the exception row is read from its
    // table instead.
    ui().expectYesNo(std::string(inventory::kBrowseExceptionsQuestion), false);
    EXPECT_EQ(inventory::inventory_update_from_external_file_kbt(session(), "Import from DBF file"),
              0);
    EXPECT_EQ(stock("B2"), "9|1|01/02/2024");
    EXPECT_EQ(table("invadj", {"sku", "comments"}), Strings{"B2|from the table"});
    EXPECT_EQ(table("invadj_import_exceptions", {"sku", "adj_desc", "comments", "reason"}),
              Strings{"ZZ|Receipt|lost|Sku not found in SKUMAST table"});
    EXPECT_EQ(ui().remainingExpectations(), Strings{});
}

// Unlike the direct update, this import does not ask whether to cancel when a stock record is
// locked. A1 is applied, 5 + 4 = 9, and B2 is recorded as an exception with the reason. B2 must
// have neither changed stock nor a journal row, since a row there would claim an adjustment that
// never reached the stock.
TEST_P(InventoryUpdateTest, AnAdjustmentThatCannotBeAppliedLeavesNoJournalRow) {
    writeFile(
        "\"A1\",F,\"In\",1,4,\"03/05/2024\",\"\"\r\n\"B2\",F,\"In\",1,4,\"03/05/2024\",\"\"\r\n");
    // Another workstation holds B2's stock record for every try.
    SessionRig& other = openSession();
    platform::Table* held = core::openedTable(*other.session, "skumast", "data/maindata");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->setOrder("sku"));
    ASSERT_TRUE(held->seek(Value("B2"), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{1}));
    m_rig = nullptr;
    // The only question expected is the one about browsing the exceptions. It must be queued on
    // the new session, after m_rig has been cleared.
    ui().expectYesNo(std::string(inventory::kBrowseExceptionsQuestion), false);
    EXPECT_EQ(
        inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"), 0);
    EXPECT_EQ(stock("A1"), "9|1|01/02/2024");
    EXPECT_EQ(stock("B2"), "5|1|01/02/2024");
    EXPECT_EQ(table("invadj", {"sku", "datedone"}), Strings{"A1|03/05/2024"});
    EXPECT_EQ(table("invadj_import_exceptions", {"sku", "reason"}),
              Strings{"B2|Stock record is in use at another workstation"});
    EXPECT_EQ(lastMessage(),
              "Update Complete. \n\n1 adjustments were successfully imported.\n"
              "2 adjustments were available to import.\n"
              "1 adjustments were not imported.");
}

// Runs both imports in one session for each item storage. The direct update changes A1 and the
// adjustment B2, so neither result depends on the other. The unknown SKU NONE keeps the two counts
// in the message apart, 1 updated out of 2. B2's on-order count stays 1, because an adjustment
// changes only what is on hand.
TEST_P(InventoryUpdateTest, EveryItemStorageTakesTheCountsAndTheAdjustments) {
    inEveryMode([&] {
        writeFile("\"X\",\"A1\",7,0,\"\"\r\n\"X\",\"NONE\",7,0,\"\"\r\n");
        EXPECT_EQ(
            inventory::inventory_update_from_external_file(session(), "Import from ASCII file"), 0);
        EXPECT_EQ(stock("A1"), "7|0|01/02/2024");
        EXPECT_EQ(lastMessage(),
                  "Update Complete. \n\n1 SKU's were updated.\n2 records were in the import file.");
        writeFile("\"B2\",F,\"Count\",7,12,\"03/05/2024\",\"\"\r\n");
        EXPECT_EQ(
            inventory::inventory_update_from_external_file_kbt(session(), "Import from ASCII file"),
            0);
        EXPECT_EQ(stock("B2"), "12|1|01/02/2024");
        // Checked inside the body, so that each storage mode's own session is examined before the
        // next one starts.
        EXPECT_EQ(ui().failures(), Strings{});
    });
}

// The tests above are only patterns until a parameter set is attached to the fixture, so a new
// TEST_P on this fixture needs no further registration.
QUORVANE_INSTANTIATE_ENGINES(InventoryUpdateTest);

}  // namespace
}  // namespace quorvane::testing
