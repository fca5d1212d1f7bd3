/*
 * Runs the copy of a data set's tables into a reporting target, first through
 * copy_to_backup_for_odbc and, in the last two tests, through the CopyToBackup screen. A test
 * builds a TableList, sets the action of its rows, starts the copy and then looks at the return
 * value, the last message shown and the target. SQLite targets are read by a separate python3
 * process, so what counts is what an outside reader sees. Answers to questions have to be laid
 * ready in the scripted ui() before the call that asks them.
 */
#include "maintenance/reporting_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "maintenance/new_data_directory.h"
#include "maintenance/support_copy.h"
#include "maintenance/table_list_fixture.h"
#include "platform/store/connection.h"

namespace quorvane::maintenance {
namespace {

namespace fs = std::filesystem;
using platform::Value;

/// Reads a reporting file back with python3's sqlite3: per named table one line
/// "<table>[@view]|<index names without the table's prefix, in the order made>|<first column's
/// values in row order>", or "<table>|missing".
constexpr const char* kReadBack = R"(import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for table, column in (a.split(':') for a in sys.argv[2:]):
    kind = db.execute("SELECT type FROM sqlite_master WHERE name = ?", (table,)).fetchone()
    if kind is None:
        print(table + '|missing'); continue
    source = table + '__all' if kind[0] == 'view' else table
    tags = [r[0][len(table) + 2:] for r in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
        "ORDER BY rowid", (source,)) if r[0].startswith(table + '__')]
    values = [str(r[0]).strip() for r in db.execute(
        'SELECT ' + column + ' FROM ' + table + ' ORDER BY rowid')]
    print(table + ('@view' if kind[0] == 'view' else '') + '|' + ','.join(tags) + '|' + ','.join(values))
)";

// The tests keep their target in a folder below the store's home. They judge a copy by its
// content, through readBack(), and by what else is left beside it, through leftovers().
class ReportingCopyTest : public testing::TableListFixture {
protected:
    // Makes the folder on the first call and is harmless afterwards, so merely naming it as an
    // argument is enough to make it exist.
    fs::path reports() {
        const fs::path folder = store().config().home / "reports";
        fs::create_directories(folder);
        return folder;
    }

    // An entry of `tables` has the form "table:column", which the script splits at the colon. The
    // command goes to the shell without quoting, so the paths, table names and column names must
    // hold no blanks or shell characters.
    std::vector<std::string> readBack(const fs::path& file, const std::vector<std::string>& tables) {
        const fs::path script = store().config().home / "read_back.py";
        // The temporary stream is closed at the end of this statement, so the script is on disk
        // before python3 starts.
        std::ofstream(script) << kReadBack;
        std::string command = "/usr/bin/python3 " + script.string() + " " + file.string();
        for (const std::string& table : tables) {
            command += " " + table;
        }
        std::vector<std::string> lines;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "python3 did not start";
            return lines;
        }
        std::array<char, 65536> buffer{};
        std::string text;
        // fread returns 0 at the end of the output, which ends the loop. The pipe is emptied
        // before pclose waits for the child, which could otherwise block on a full pipe.
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            text.append(buffer.data(), n);
        }
        // A Python exception, such as one for an unknown column, gives a nonzero status. The check
        // does not stop the function, so the lines printed up to then are still returned.
        EXPECT_EQ(::pclose(pipe), 0) << text;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Gives the registry's tags in the form and order that readBack() prints indexes, so comparing
    // the two also checks that the copy made its indexes in tag order.
    std::string tagList(std::string_view table) {
        std::string names;
        for (const platform::CompiledTag& tag : store().registry().get(table).tags()) {
            names += (names.empty() ? "" : ",") + platform::lower(tag.def.name);
        }
        return names;
    }

    // Turns one of the fixed reduced tag sets into the same comma list that readBack() prints. The
    // comma is put in front of each name but the first.
    template <size_t N>
    static std::string joined(const std::array<std::string_view, N>& names) {
        std::string text;
        for (std::string_view name : names) {
            text += (text.empty() ? "" : ",") + std::string(name);
        }
        return text;
    }

    // Leaves customers 1 and 3, orders 10 and 11, both of customer 1, and one sku, A100. The
    // expected lists in the tests are built on exactly these rows.
    void fill() {
        for (int custnum : {1, 2, 3}) {
            appendRow(maindata(), "cust",
                      {{"custnum", Value(custnum)}, {"lastname", Value("Name" + std::to_string(custnum))}});
        }
        // Customer 2 is added and then deleted, so a copy that took deleted rows too would read
        // 1,2,3 instead of 1,3.
        deleteWhere(maindata(), "cust", "custnum", Value(2));
        for (int ordernum : {10, 11}) {
            appendRow(maindata(), "orders", {{"ordernum", Value(ordernum)}, {"custnum", Value(1)}});
        }
        appendRow(maindata(), "skus", {{"sku", Value("A100")}, {"item", Value("A100")}});
    }

    // Names whatever lies beside the reporting file; an empty result means that no temporary file
    // stayed behind. The folder must exist, since directory_iterator throws when it does not.
    std::vector<std::string> leftovers(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != kReportingFile) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
};

// Just CUST.DBF is set to "Include Data"; the other rows keep the "Include" the list was built
// with. Since orders and skus arrive in the file as well, both texts lead to a copy.
TEST_P(ReportingCopyTest, ReducedIndexesGiveCustAndOrdersTheirSmallTagSetsAndUndeletedRows) {
    fill();
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::ReportingCopies, "Include");
    ASSERT_NE(list, nullptr);
    list->setAction(list->find("CUST.DBF"), "Include Data");  // held as "Include Da"
    // The action keeps 10 characters, so the 12 of "Include Data" lose their last two. Code that
    // compares a row's action has to expect the shortened text.
    EXPECT_EQ(list->row(list->find("CUST.DBF")).action, "Include Da");
    // The third argument asks for the reduced indexes. It changes cust and orders, while skus
    // below still has its whole tag list.
    EXPECT_EQ(copy_to_backup_for_odbc(session(), *list, true, reports().string()), 0);
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
    EXPECT_TRUE(leftovers(reports()).empty()) << "the temporary file was renamed";
    const std::vector<std::string> lines =
        readBack(reports() / kReportingFile, {"cust:custnum", "orders:ordernum", "skus:sku"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "cust|" + joined(kReducedCustTags) + "|1,3");
    EXPECT_EQ(lines[1], "orders|" + joined(kReducedOrderTags) + "|10,11");
    EXPECT_EQ(lines[2], "skus|" + tagList("skus") + "|A100") << "other tables keep every tag";
}

// Three runs go to the same file. The first copies cust and skus, the second cust alone and the
// third nothing, so the lines read back show which run last wrote a table.
TEST_P(ReportingCopyTest, EmptyTablesKeepTheirEarlierCopiesAndAllEmptyStillCompletes) {
    fill();
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::ReportingCopies, "Include");
    ASSERT_NE(list, nullptr);
    list->setAll("Empty");
    list->setAction(list->find("CUST.DBF"), "Include Data");
    list->setAction(list->find("SKUS.DBF"), "Include Data");
    ASSERT_EQ(copy_to_backup_for_odbc(session(), *list, false, reports().string()), 0) << ui().lastMessage();

    // These rows come between the runs to tell old copies from new ones: customer 4 must appear in
    // the file, while sku B200 must not, as skus is set to "Empty" before the second run.
    appendRow(maindata(), "skus", {{"sku", Value("B200")}, {"item", Value("B200")}});
    appendRow(maindata(), "cust", {{"custnum", Value(4)}, {"lastname", Value("Four")}});
    list->setAction(list->find("SKUS.DBF"), "Empty");
    ASSERT_EQ(copy_to_backup_for_odbc(session(), *list, false, reports().string()), 0) << ui().lastMessage();
    std::vector<std::string> lines =
        readBack(reports() / kReportingFile, {"cust:custnum", "skus:sku", "orders:ordernum"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "cust|" + tagList("cust") + "|1,3,4");
    EXPECT_EQ(lines[1], "skus|" + tagList("skus") + "|A100") << "left as the first run made it";
    EXPECT_EQ(lines[2], "orders|missing") << "\"Empty\" tables are not copied";

    list->setAll("Empty");
    // The earlier runs left the same completion text, so it is cleared to make sure that the
    // message checked below comes from this run.
    ui().clear();
    // Reduced indexes are asked for here, but nothing is copied. Cust must therefore keep the full
    // tag list from the second run, which shows that tables already in the file are not indexed
    // anew.
    EXPECT_EQ(copy_to_backup_for_odbc(session(), *list, true, reports().string()), 0);
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
    lines = readBack(reports() / kReportingFile, {"cust:custnum", "skus:sku"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "cust|" + tagList("cust") + "|1,3,4");
    EXPECT_EQ(lines[1], "skus|" + tagList("skus") + "|A100");
}

// No row is set to "Empty" at first. On Postgres the copy goes to a schema; on SQLite the file
// keeps the data set's views, which sets it apart from a table-by-table copy.
TEST_P(ReportingCopyTest, EveryTableFullCopiesTheWholeSetAndItsViewsRead) {
    fill();
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::ReportingCopies, "Include");
    ASSERT_NE(list, nullptr);
    if (engine() == platform::Engine::Postgres) {
        // The "pg:" prefix makes the target a schema instead of a folder. The copy is found under
        // the configured schemaPrefix followed by "reporting".
        ASSERT_EQ(copy_to_backup_for_odbc(session(), *list, false, "pg:reporting"), 0)
            << ui().lastMessage();
        platform::Connection& pg = maindata().connection();
        const std::string schema = store().config().schemaPrefix + "reporting";
        // Of customers 1, 2 and 3 the second is deleted, so the count is 2 while the highest
        // number is still 3.
        EXPECT_EQ(pg.queryInt("SELECT count(*) FROM " + schema + ".cust").value_or(-1), 2);
        EXPECT_EQ(pg.queryInt("SELECT max(custnum) FROM " + schema + ".cust").value_or(-1), 3);
        // Compares the number of indexes with the number of tags, so both a missing index and an
        // extra one show up.
        EXPECT_EQ(pg.queryInt("SELECT count(*) FROM pg_indexes WHERE schemaname = ? AND "
                              "tablename = 'cust'",
                              {Value(schema)})
                      .value_or(-1),
                  static_cast<int64_t>(store().registry().get("cust").tags().size()));
        // Takes away the copy together with its tables, so that it does not outlast the test.
        pg.exec("DROP SCHEMA " + schema + " CASCADE");
    } else {
        // Views that name no schema, as data sets made now hold them: the engine copies the
        // whole file.
        std::vector<std::string> views;
        {
            // The names are collected and the statement goes out of scope before a view is
            // dropped, so sqlite_master is not changed while it is being read.
            auto names = maindata().connection().prepare(
                "SELECT name FROM ds_maindata.sqlite_master WHERE type = 'view'");
            while (names->step()) {
                views.push_back(names->columnText(0));
            }
        }
        for (const std::string& view : views) {
            // For cust this gives a view that selects from cust__all without naming ds_maindata.
            // SQLite looks up such a name in the file that holds the view, so the view still works
            // once the file is copied and opened on its own.
            maindata().connection().exec("DROP VIEW ds_maindata." + view + "; CREATE VIEW ds_maindata." +
                                         view + " AS SELECT * FROM " + view +
                                         "__all WHERE NOT _deleted");
        }
        ASSERT_EQ(copy_to_backup_for_odbc(session(), *list, false, reports().string()), 0) << ui().lastMessage();
        EXPECT_TRUE(leftovers(reports()).empty());
        const std::vector<std::string> lines =
            readBack(reports() / kReportingFile, {"cust:custnum", "orders:ordernum"});
        ASSERT_EQ(lines.size(), 2u);
        // "@view" means that cust is a view here. readBack() then takes the indexes from cust__all
        // and the values through the view, which hides the deleted customer 2.
        EXPECT_EQ(lines[0], "cust@view|" + tagList("cust") + "|1,3")
            << "the views of the engine's copy read the file's own tables";
        EXPECT_EQ(lines[1], "orders@view|" + tagList("orders") + "|10,11");

        // A later copy with a table left "Empty" replaces the view by a plain table.
        list->setAction(list->find("SKUS.DBF"), "Empty");
        ASSERT_EQ(copy_to_backup_for_odbc(session(), *list, false, reports().string()), 0)
            << ui().lastMessage();
        EXPECT_EQ(readBack(reports() / kReportingFile, {"cust:custnum"}),
                  (std::vector<std::string>{"cust|" + tagList("cust") + "|1,3"}));
    }
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
}

// One refused target. `name` labels the failure output, `target` is passed on as it stands, and
// `message` need only be a part of the message shown.
struct TargetCase {
    const char* name;
    std::string target;
    std::string message;
};

TEST_P(ReportingCopyTest, TargetsThatAreMissingOrTheStoresOwnFoldersAreRefusedUntouched) {
    fill();
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::ReportingCopies, "Include");
    ASSERT_NE(list, nullptr);
    const std::string data = store().dataSetFolder("maindata").string();
    // The missing folder puts its path before the text, while the data set's own folder puts it
    // after. The relative form and the installation folder are checked for the text alone.
    std::vector<TargetCase> cases = {
        {"empty path", "  ", std::string(kTargetNotFoundText)},
        {"missing folder", (store().config().home / "nowhere").string(),
         (store().config().home / "nowhere").string() + std::string(kTargetNotFoundText)},
        {"the data set's own folder", data, std::string(kReportingFolderIsDataText) + data},
        {"the data set's folder, relative", session().dataSet.datadir,
         std::string(kReportingFolderIsDataText)},
        {"the installation folder", store().config().home.string(),
         std::string(kReportingFolderIsDataText)},
    };
    // Schema targets are tried on Postgres only. The semicolon in "a;drop" keeps it from being a
    // plain schema name, and it is refused with the same text as the data set's own schema.
    if (engine() == platform::Engine::Postgres) {
        cases.push_back({"the data set's schema", "pg:ds_maindata",
                         std::string(kReportingFolderIsDataText)});
        cases.push_back({"not a plain schema name", "pg:a;drop", std::string(kReportingFolderIsDataText)});
    }
    // directory_iterator throws on a missing folder, so the folder is made here in case the engine
    // keeps no files in it.
    fs::create_directories(data);
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(data)) {
        before.push_back(entry.path().filename().string());
    }
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        EXPECT_EQ(copy_to_backup_for_odbc(session(), *list, false, c.target), -1);
        EXPECT_NE(ui().lastMessage().find(c.message), std::string::npos) << ui().lastMessage();
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(data)) {
            after.push_back(entry.path().filename().string());
        }
        // Compares the names in the data folder, so a file added or removed by a refused copy
        // would show.
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(column(maindata(), "cust", "custnum"), (std::vector<Value>{1, 3}));
}

// The earlier file holds plain text, which SQLite cannot read as a database. The copy must fail
// with the engine's own message and leave those bytes as they were.
TEST_P(ReportingCopyTest, AFailedCopyLeavesTheEarlierFileWholeAndShowsTheEnginesMessage) {
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::ReportingCopies, "Include");
    ASSERT_NE(list, nullptr);
    // With one table "Empty" the copy has to keep what the earlier file holds for it, so it cannot
    // simply put a new file in its place and meets the unreadable content.
    list->setAction(list->find("SKUS.DBF"), "Empty");
    const std::string earlier = "not a database file";
    std::ofstream(reports() / kReportingFile) << earlier;
    EXPECT_EQ(copy_to_backup_for_odbc(session(), *list, false, reports().string()), -1);
    EXPECT_NE(ui().lastMessage().find("not a database"), std::string::npos) << ui().lastMessage();
    std::ifstream in(reports() / kReportingFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
    EXPECT_TRUE(leftovers(reports()).empty()) << "no temporary file is left behind";
}

TEST_P(ReportingCopyTest, TheScreenTogglesFiltersAndAsksForItsFolder) {
    CopyToBackup screen(session());
    ASSERT_NE(screen.list(), nullptr);
    // A reference to the screen's own list, so the rows read below show the state after each
    // choose().
    const TableList& list = *screen.list();
    for (const TableListRow& row : list.rows()) {
        EXPECT_EQ(row.action, "Include") << row.file.tabname;
    }
    EXPECT_FALSE(screen.copyToAccessEnabled());
    EXPECT_FALSE(screen.reduceIndexes());
    const size_t cust = list.find("CUST.DBF");
    // Choosing a row switches it between "Empty" and included: "Include" becomes "Empty", and
    // "Empty" becomes the shortened "Include Da".
    screen.choose(cust);
    EXPECT_EQ(list.row(cust).action, "Empty");
    screen.choose(cust);
    EXPECT_EQ(list.row(cust).action, "Include Da");
    screen.allEmpty();
    // The filter stays on from here. It hides the whole list after allEmpty() and shows the whole
    // list again after allFull().
    screen.setViewIncludedOnly(true);
    EXPECT_TRUE(screen.shownRows().empty());
    screen.allFull();
    EXPECT_EQ(screen.shownRows().size(), list.size());

    // No at the overwrite question: the default folder, made and stored.
    ui().expectChooseFolder(reports().string());
    // chooseDirectory() asks for the folder first and for the overwrite second. No drops the
    // chosen folder and falls back to the default one.
    ui().expectYesNo(std::string(kOverwriteDirectoryQuestion), false);
    screen.chooseDirectory();
    EXPECT_EQ(ui().lastMessage(), kDirectorySetToDefaultText);
    EXPECT_EQ(screen.backupDir(), screen.defaultFolder());
    EXPECT_TRUE(fs::is_directory(screen.defaultFolder()));

    ui().expectChooseFolder(reports().string());
    ui().expectYesNo(std::string(kOverwriteDirectoryQuestion), true);
    screen.chooseDirectory();
    EXPECT_EQ(screen.backupDir(), reports().string());
    // A second screen on the same session must come up with the chosen folder, which shows that it
    // was stored and not just held by the first screen.
    CopyToBackup again(session());
    EXPECT_EQ(again.backupDir(), reports().string()) << "kept in datacfg.backupdir";
}

// Calls copy() three times on one screen: refused at the folder, refused at the last question, and
// carried out. Only the third may close the screen, write the file and reopen the data set.
TEST_P(ReportingCopyTest, CopyAsksForAMissingFolderAndEndsByReopeningTheDataSet) {
    int reopened = 0;
    // The hook counts into a local variable by reference, so it must not run after this test has
    // ended.
    session().hooks.openData = [&](core::Session&) { ++reopened; };
    CopyToBackup screen(session());
    ASSERT_NE(screen.list(), nullptr);
    // The stored folder is missing: the warning, the picker, No.
    ui().expectChooseFolder(reports().string());
    ui().expectYesNo(std::string(kOverwriteDirectoryQuestion), false);
    screen.copy();
    EXPECT_EQ(ui().lastMessage(), kProcessCanceledText);
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(reopened, 0);

    ui().expectChooseFolder(reports().string());
    ui().expectYesNo(std::string(kOverwriteDirectoryQuestion), true);
    // After Yes to the folder a last question names the place that will be overwritten; No here
    // must stop the copy before a file is made.
    ui().expectYesNo(" This will overwrite any files in: " + reports().string() + ".\n Are you sure?",
                     false);
    screen.copy();
    EXPECT_FALSE(screen.closed()) << "No leaves the screen open with nothing done";
    EXPECT_FALSE(fs::exists(reports() / kReportingFile));

    // allEmpty() followed by one choose() leaves SKUS.DBF as the single table to copy.
    screen.allEmpty();
    screen.choose(screen.list()->find("SKUS.DBF"));
    // No folder picker is laid ready this time, because the second call already stored a folder
    // that exists.
    ui().expectYesNo(" Are you sure?", true);
    screen.copy();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
    EXPECT_TRUE(fs::exists(reports() / kReportingFile));
}

// Runs the TEST_P bodies above once for each engine the macro supplies; without an instantiation
// they would not run.
QUORVANE_INSTANTIATE_ENGINES(ReportingCopyTest);

}  // namespace
}  // namespace quorvane::maintenance
