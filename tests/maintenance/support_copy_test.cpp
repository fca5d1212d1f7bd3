/*
 * Exercises copydata, which copies chosen tables of one data set into another. Each test fills
 * data sets through the fixture, scripts the answers to the prompts, runs copydata with a table
 * list and reads the target back through column(). One test follows a copy between differing
 * structures, the other a series of refusals that must leave the target as it was.
 */
#include "maintenance/support_copy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "maintenance/table_list_fixture.h"
#include "platform/store/table.h"

namespace quorvane::maintenance {
namespace {

using platform::Value;

class SupportCopyTest : public testing::TableListFixture {};

TEST_P(SupportCopyTest, CopiesUndeletedRowsByNameIntoTheCurrentStructure) {
    platform::Database& old = fullDataSet("oldset");
    appendRow(old, "cust",
              {{"custnum", Value(1)}, {"lastname", Value("Ames")}, {"title", Value("Dr")}});
    appendRow(old, "cust", {{"custnum", Value(2)}, {"lastname", Value("Bell")}});
    appendRow(old, "cust", {{"custnum", Value(3)}, {"lastname", Value("Cole")}});
    // The row is only marked deleted, so it still lies in cust__all when the copy runs; the
    // expected keys are therefore 1 and 3.
    deleteWhere(old, "cust", "custnum", Value(2));
    // An older structure: the source lacks a field the registry has.
    old.connection().exec("DROP VIEW " + old.qualified("cust"));
    // The view had to go first, because PostgreSQL refuses to drop a column that a view still
    // uses.
    old.connection().exec("ALTER TABLE " + old.qualified("cust__all") + " DROP COLUMN title");
    platform::Database& target = fullDataSet("target");
    appendRow(target, "cust", {{"custnum", Value(99)}, {"lastname", Value("Stale")}});

    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::FileMaintenance, "PACK");
    ASSERT_NE(list, nullptr);
    ui().expectChooseFolder("data/target", "Copy Data To:");
    ui().expectChooseFolder("data/oldset", "Get Data From:");
    ui().expectYesNo("File CUST.DBF already exists. Overwrite it?", true);
    EXPECT_EQ(copydata(session(), *list, {list->find("CUST.DBF")}), 0);
    EXPECT_EQ(ui().lastMessage(), kFileCopyCompleteText);

    platform::Database& copied = *store().dataSet("target");
    // Row 99 is gone as well: the copy replaces the target's rows instead of adding to them.
    EXPECT_EQ(column(copied, "cust", "custnum"), (std::vector<Value>{1, 3}));
    // Ames had a title in the source, but it went with the dropped column, so both copied rows
    // come out blank.
    EXPECT_EQ(column(copied, "cust", "title"), (std::vector<Value>{"", ""}));
    auto cust = copied.open(store().registry().get("cust"), "cust_seek");
    ASSERT_TRUE(cust->setOrder("lastname"));
    EXPECT_TRUE(cust->seek(Value("COLE"), platform::SeekMode::Exact)) << "keys rebuilt";
    EXPECT_EQ(copied.liveIndexes(store().registry().get("cust")).size(),
              store().registry().get("cust").tags().size());
}

// The answers to the two prompts, where nullopt stands for Cancel, and a part of the message that
// must be shown last.
struct RefusalCase {
    const char* name;
    std::optional<std::string> to;
    std::optional<std::string> from;
    const char* message;
};

TEST_P(SupportCopyTest, CancelledSameOrForeignFoldersCopyNothing) {
    platform::Database& target = fullDataSet("target");
    appendRow(target, "cust", {{"custnum", Value(99)}});
    const std::vector<RefusalCase> cases = {
        {"cancelled target", std::nullopt, std::nullopt, "Cancel Pressed"},
        {"cancelled source", "data/target", std::nullopt, "Cancel Pressed"},
        {"same data set", "data/target", "data/target", "must not be the one to copy from"},
        {"outside the data root", "/tmp", "data/maindata", "is not a data set"},
        {"an archived year", "data/target/2003", "data/maindata", "is not a data set"},
    };
    auto list = TableList::build(session(), session().dataSet.datadir,
                                 TableListKind::FileMaintenance, "PACK");
    ASSERT_NE(list, nullptr);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        ui().expectChooseFolder(c.to, "Copy Data To:");
        // After a cancelled target no second prompt follows, so none is scripted.
        if (c.to) {
            ui().expectChooseFolder(c.from, "Get Data From:");
        }
        // The result is 0 here as it is after a completed copy, so only the message and the
        // untouched row 99 tell the outcomes apart.
        EXPECT_EQ(copydata(session(), *list, {list->find("CUST.DBF")}), 0);
        EXPECT_NE(ui().lastMessage().find(c.message), std::string::npos) << ui().lastMessage();
        EXPECT_EQ(column(target, "cust", "custnum"), (std::vector<Value>{99}));
    }
}

QUORVANE_INSTANTIATE_ENGINES(SupportCopyTest);

}  // namespace
}  // namespace quorvane::maintenance
