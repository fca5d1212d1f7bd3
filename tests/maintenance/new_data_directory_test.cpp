/*
 * Tests how a new data set is made from the current one, first through the screen object
 * `NewDataDirectory` and then through `newdata` directly. The screen holds a list in which a table
 * is marked "Include Data" or "Empty"; creating the directory asks for confirmation, makes the set
 * and copies rows according to those marks. The tests then open the new set through the store and
 * compare rows, indexes and folder names. Refused names and a copy that breaks off halfway must
 * leave the data folder as it was.
 */
#include "maintenance/new_data_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/support_copy.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "maintenance/table_list_fixture.h"

namespace quorvane::maintenance {
namespace {

using platform::ShownKind;
using platform::Value;

class NewDataDirectoryTest : public testing::TableListFixture {
protected:
    bool isReference(const std::string& tabname) {
        return std::find(kReferenceTables.begin(), kReferenceTables.end(), tabname) !=
               kReferenceTables.end();
    }

    // Lists what stands in the data folder, so that a test can compare before and after. Directory
    // iteration has no fixed order, hence the sort.
    std::vector<std::string> dataRootEntries() {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(store().config().home / "data")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(NewDataDirectoryTest, ReferenceTablesStartWithTheirDataAndTheRestEmpty) {
    // Opens `cust` in the session beforehand, so that the check below can show that making the
    // screen closes it.
    session().addArea(maindata().open(store().registry().get("cust"), "cust"));
    NewDataDirectory screen(session(), session().dataSet.dataroot);
    ASSERT_NE(screen.list(), nullptr);
    EXPECT_EQ(session().area("cust"), nullptr) << "closedat closed the session's copy";
    const TableList& list = *screen.list();
    int included = 0;
    for (const TableListRow& row : list.rows()) {
        EXPECT_EQ(row.action, isReference(row.file.tabname) ? "Include Data" : "Empty")
            << row.file.tabname;
        // Counted here to be compared with the filtered view further down. The lower bound after
        // the loop keeps the test from passing with hardly any reference tables in the list.
        included += isReference(row.file.tabname) ? 1 : 0;
    }
    EXPECT_GT(included, 10);
    EXPECT_TRUE(std::is_sorted(list.rows().begin(), list.rows().end(),
                               [](const TableListRow& a, const TableListRow& b) {
                                   return a.file.tabname < b.file.tabname;
                               }));
    const size_t cust = list.find("CUST.DBF");
    // `choose` toggles the mark. `cust` goes from "Empty" to "Include Data" and back, which leaves
    // `included` valid for the filter check.
    screen.choose(cust);
    EXPECT_EQ(list.row(cust).action, "Include Data");
    screen.choose(cust);
    EXPECT_EQ(list.row(cust).action, "Empty");

    screen.setViewIncludedOnly(true);
    std::vector<size_t> shown = screen.shownRows();
    EXPECT_EQ(static_cast<int>(shown.size()), included);
    // Called while the filter still hides the empty tables; the loop below shows that the hidden
    // rows were switched too.
    screen.allFull();
    screen.setViewIncludedOnly(false);
    EXPECT_EQ(screen.shownRows().size(), list.size());
    for (const TableListRow& row : list.rows()) {
        EXPECT_EQ(row.action, "Include Data");
    }
}

TEST_P(NewDataDirectoryTest, CreateDirectoryCopiesTheIncludedTablesUndeletedRowsOnly) {
    // Three rows go in and B200 is then marked deleted, so a correct copy holds A100 and C300.
    // `cust` gets a row as well but stays marked "Empty", so its new table must have none.
    for (const char* sku : {"A100", "B200", "C300"}) {
        appendRow(maindata(), "skus", {{"sku", Value(sku)}, {"item", Value(sku)}});
    }
    deleteWhere(maindata(), "skus", "sku", Value("B200"));
    appendRow(maindata(), "cust", {{"custnum", Value(7)}, {"lastname", Value("Ames")}});
    NewDataDirectory screen(session(), session().dataSet.dataroot);
    screen.setViewIncludedOnly(true);
    // The blanks and capitals are deliberate: the set is expected as `data/newset`, trimmed and in
    // lower case.
    screen.setNewDirName("  NewSet ");
    // The answer has to be queued before `createDirectory`, which asks the question while it runs.
    ui().expectYesNo(std::string(kCreateDirectoryQuestion), true);
    screen.createDirectory();

    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(screen.madeDirectory(), "data/newset");
    ASSERT_NE(session().memvar("itemvalue"), nullptr);
    EXPECT_EQ(session().memvar("itemvalue")->text(), "data/newset");
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
    const std::vector<std::string> waits = shown(ShownKind::Wait);
    EXPECT_NE(std::find(waits.begin(), waits.end(), "Working on Table:CUST.DBF"), waits.end())
        << "every table takes part, the filter notwithstanding";

    platform::Database* made = store().dataSet("newset");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(column(*made, "skus", "sku"), (std::vector<Value>{"A100", "C300"}));
    EXPECT_TRUE(column(*made, "cust", "custnum").empty());
    for (const char* table : {"skus", "cust"}) {
        // One index per tag is expected in both tables, the one that was copied and the one left
        // empty.
        EXPECT_EQ(made->liveIndexes(store().registry().get(table)).size(),
                  store().registry().get(table).tags().size())
            << table;
    }
    const platform::TableSchema& datacfg = store().registry().get("datacfg");
    EXPECT_EQ(made->open(datacfg, "datacfg_new")->recordCount(),
              maindata().open(datacfg, "datacfg_old")->count())
        << "a settings table copied holds the source's rows, not a blank one besides";
}

// One refused name: the label for the failure trace, the text as typed, and a part of the message
// that must appear.
struct NameCase {
    const char* name;
    const char* typed;
    const char* message;
};

// Runs the cases on one screen object, which has to stay open after a refusal. A name of blanks
// gets the same message as an existing folder, and "MAINDATA" counts as existing although the
// folder's name is in lower case.
TEST_P(NewDataDirectoryTest, NamesThatAreThereOrNotPlainAreRefusedAndNothingIsMade) {
    const std::vector<NameCase> cases = {
        {"empty", "   ", "This directory already exsists."},
        {"existing", "maindata", "This directory already exsists."},
        {"existing in capitals", "MAINDATA", "This directory already exsists."},
        {"parent folder", "../evil", "only letters, digits and the underscore"},
        {"separator", "a/b", "only letters, digits and the underscore"},
        {"blank inside", "new set", "only letters, digits and the underscore"},
        {"full stop", "new.set", "only letters, digits and the underscore"},
    };
    const std::vector<std::string> before = dataRootEntries();
    NewDataDirectory screen(session(), session().dataSet.dataroot);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier messages, so that `lastMessage` can come from this case alone.
        ui().clear();
        screen.setNewDirName(c.typed);
        ui().expectYesNo(std::string(kCreateDirectoryQuestion), true);
        screen.createDirectory();
        EXPECT_NE(ui().lastMessage().find(c.message), std::string::npos) << ui().lastMessage();
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(dataRootEntries(), before);
    }
    ui().clear();
    screen.setNewDirName("maindata");
    // Leaving the name field gives the warning by itself, before any attempt to create the
    // directory.
    screen.leaveName();
    EXPECT_EQ(ui().lastMessage(), kDirectoryExistsText);
}

TEST_P(NewDataDirectoryTest, NewdataRefusesNoFolderAndASetThatHoldsData) {
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::NewDataDirectory, "Empty");
    ASSERT_NE(list, nullptr);
    // `newdata` reports a refusal by returning -1 with a message; a completed copy returns 0.
    EXPECT_EQ(newdata(session(), "", *list), -1);
    EXPECT_EQ(ui().lastMessage(), kNoNewDataDirText);
    EXPECT_EQ(newdata(session(), "data/maindata", *list), -1);
    EXPECT_EQ(ui().lastMessage(), kNewDirectoryHoldsDataText);
}

// Makes the copy fail partway by planting a row the new set rejects, then repeats it under the
// same name without that row.
TEST_P(NewDataDirectoryTest, AFailedCopyRemovesTheHalfMadeSetSoItsNameCanBeUsedAgain) {
    // The source's customer rows are given one that no data set can hold: its stored table
    // is remade without the store's NOT NULL columns, holding a row of no customer number.
    const platform::TableSchema& cust = store().registry().get("cust");
    platform::Connection& connection = maindata().connection();
    const std::string stored = maindata().qualified(maindata().physicalName(cust) + "__all");
    const std::string loose = maindata().physicalName(cust) + "_loose";
    // CREATE TABLE AS takes over columns and rows but not the constraints, which is what lets the
    // NULL below be stored.
    connection.exec("CREATE TABLE " + maindata().qualified(loose) + " AS SELECT * FROM " + stored);
    // The view goes before the table it reads, since an engine may refuse to drop a table that a
    // view depends on.
    connection.exec("DROP VIEW " + maindata().qualified(maindata().physicalName(cust)));
    connection.exec("DROP TABLE " + stored);
    // The new name after RENAME TO is given without a schema; the table stays in the one it is in.
    connection.exec("ALTER TABLE " + maindata().qualified(loose) + " RENAME TO " +
                    maindata().physicalName(cust) + "__all");
    connection.exec("INSERT INTO " + stored + " (_recno, _deleted, " +
                    cust.field("custnum")->column() + ") VALUES (99, FALSE, NULL)");
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::NewDataDirectory, "Empty");
    ASSERT_NE(list, nullptr);
    const size_t custRow = list->find("CUST.DBF");
    // With `cust` included, the copy reaches row 99 and its missing customer number, and the new
    // set's NOT NULL column turns it away.
    list->setAction(custRow, "Include Data");
    const std::vector<std::string> before = dataRootEntries();

    EXPECT_THROW((void)newdata(session(), "data/fresh", *list), platform::StoreError);
    EXPECT_EQ(store().dataSet("fresh"), nullptr);
    EXPECT_EQ(dataRootEntries(), before) << "the half-made folder is gone";

    // Marked "Empty", the bad source row is no longer copied, so the second attempt can succeed.
    // It would be refused if the first had left its folder behind.
    list->setAction(custRow, "Empty");
    ASSERT_EQ(newdata(session(), "data/fresh", *list), 0);
    platform::Database* made = store().dataSet("fresh");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->hasTable(cust));
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);
}

QUORVANE_INSTANTIATE_ENGINES(NewDataDirectoryTest);

}  // namespace
}  // namespace quorvane::maintenance
