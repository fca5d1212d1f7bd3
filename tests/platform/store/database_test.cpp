/*
 * Runs the table store's promises against the engines of a parameterised fixture: creating,
 * upgrading, opening, locking and reindexing stored tables, mapping folders to databases, and
 * keeping work tables in step with their connection. Tests take a Database from the fixture, make
 * the tables they need from the definitions registered here, then read them back through a cursor
 * that moves by goTop, skip, seek or go. A stored table has to be created before it can be opened,
 * and several tests close a cursor by ending its scope before the next step. Work tables carry
 * their own layouts and share a connection with the stored tables, so plain SQL can join or change
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/work_table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

// The flag after the empty tag list marks a table that is created when missing. BlankRow makes
// ensureTable add one blank row whenever the table holds no undeleted row.
TableDef settingsTable() {
    return TableDef{"settings_demo",
                    DatabaseKind::DataSet,
                    {{"holdccdecl", 'N', 10, 0}, {"an_dir", 'C', 150, 0}},
                    {},
                    true,
                    SettingsRow::BlankRow};
}

TableDef logTable() {
    // Counterpart to the settings table: created when missing as well, but with SettingsRow::None,
    // so ensureTable leaves it with no rows.
    return TableDef{"demo_log",
                    DatabaseKind::DataSet,
                    {{"ordernum", 'N', 10, 0}, {"except_rsn", 'C', 150, 0}},
                    {{"ordernum", "ordernum"}},
                    true,
                    SettingsRow::None};
}

class DatabaseTest : public testing::StoreTest {
protected:
    // Registers the definitions the tests look up by name. The items entry leaves the
    // created-when-missing flag out, so tests have to create it explicitly, and its ordsku tag is
    // a composite key: the order number padded to ten characters, then the upper-cased sku.
    void declare(SchemaRegistry& r) override {
        r.add(settingsTable());
        r.add(logTable());
        r.add(TableDef{"items",
                       DatabaseKind::DataSet,
                       {{"itemnum", 'N', 10, 0}, {"ordernum", 'N', 10, 0}, {"sku", 'C', 18, 0}},
                       {{"itemnum", "itemnum"}, {"ordsku", "str(ordernum,10)+upper(sku)"}}});
        TableDef client{"orders_ruddock",
                        DatabaseKind::DataSet,
                        {{"ordernum", 'N', 10, 0}},
                        {{"ordernum", "ordernum"}},
                        true};
        // Limits the table to one client: creating the missing tables for client 12 passes it
        // over, for client 73 it makes it.
        client.clientCode = 73;
        r.add(client);
        r.add(TableDef{"cfg",
                       DatabaseKind::Installation,
                       {{"forceout", 'L', 1, 0}},
                       {},
                       true,
                       SettingsRow::BlankRow});
    }
    // The name must be one that declare registers, since the found pointer is dereferenced
    // unchecked. The reference is to the registry's own entry, which lets tests compare schemas by
    // address.
    const TableSchema& table(const char* name) { return *m_registry.find(name); }
};

TEST_P(DatabaseTest, SettingsTableCreatedWithOneBlankRow) {
    Database& db = dataSet();
    db.ensureTable(table("settings_demo"));
    db.ensureTable(table("settings_demo"));  // a second opening adds nothing
    auto t = db.open(table("settings_demo"), "");
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->get("holdccdecl").integer(), 0);

    // The same call on a table without a settings row must create it and add nothing.
    db.ensureTable(table("demo_log"));
    EXPECT_EQ(db.open(table("demo_log"), "")->recordCount(), 0);
}

// A deleted row still counts in recordCount but not in count. One deleted row plus the new blank
// one therefore gives 2 and 1.
TEST_P(DatabaseTest, SettingsTableWithOnlyDeletedRowsGetsABlankRow) {
    Database& db = dataSet();
    db.ensureTable(table("settings_demo"));
    {
        auto t = db.open(table("settings_demo"), "");
        // The 5 marks the row about to be deleted, so reading 0 at the end shows the cursor stands
        // on the new blank row and not on the old one.
        t->replace("holdccdecl", Value(int64_t{5}));
        t->deleteRecord();
    }
    db.ensureTable(table("settings_demo"));
    auto t = db.open(table("settings_demo"), "");
    EXPECT_EQ(t->count(), 1);
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->get("holdccdecl").integer(), 0);
}

TEST_P(DatabaseTest, SettingsTableWithRowsIsLeftAlone) {
    Database& db = dataSet();
    db.ensureTable(table("settings_demo"));
    {
        auto t = db.open(table("settings_demo"), "");
        t->replace("holdccdecl", Value(int64_t{7}));
        // A second row, itself blank, shows that existing rows are kept as they are: the count
        // must stay 2, neither trimmed to one nor raised to three.
        t->appendBlank();
    }
    db.ensureTable(table("settings_demo"));
    auto t = db.open(table("settings_demo"), "");
    EXPECT_EQ(t->recordCount(), 2);
    t->goTop();
    EXPECT_EQ(t->get("holdccdecl").integer(), 7);
}

TEST_P(DatabaseTest, TablesCreatedWhenMissingHonourTheClientCode) {
    Database& db = dataSet();
    // Client 12 matches no client code here, so only the tables open to all clients are made.
    db.ensureTablesCreatedWhenMissing(12);
    EXPECT_TRUE(db.hasTable(table("settings_demo")));
    EXPECT_TRUE(db.hasTable(table("demo_log")));
    EXPECT_FALSE(db.hasTable(table("orders_ruddock")));
    EXPECT_FALSE(db.hasTable(table("items")));  // not a created-when-missing table
    db.ensureTablesCreatedWhenMissing(73);
    EXPECT_TRUE(db.hasTable(table("orders_ruddock")));
}

TEST_P(DatabaseTest, PresentTablesAreTheOnesStoredInThatFolder) {
    Database& db = dataSet();
    db.createTable(table("items"));
    db.ensureTable(table("demo_log"));
    // The year folder belongs to the same data set but keeps its own tables, so settings_demo made
    // there must not show up in the data set's list, nor items in the year's.
    Database& year = *store().yearFolder("testdata", 2019);
    year.createTable(table("settings_demo"));
    const std::vector<const TableSchema*> asked = {&table("settings_demo"), &table("items"),
                                                   &table("orders_ruddock"), &table("demo_log")};
    // Vector equality checks order too: the result lists items before demo_log, as the request
    // does.
    EXPECT_EQ(db.presentTables(asked),
              (std::vector<const TableSchema*>{&table("items"), &table("demo_log")}));
    EXPECT_EQ(year.presentTables(asked), std::vector<const TableSchema*>{&table("settings_demo")});
    const std::vector<const TableSchema*> present = db.presentTables(asked);
    for (const TableSchema* t : asked) {
        // Cross-checks the bulk answer against the single one: hasTable must be true exactly when
        // the schema's address occurs once in the list.
        EXPECT_EQ(db.hasTable(*t), std::count(present.begin(), present.end(), t) == 1) << t->name();
    }
}

TEST_P(DatabaseTest, OlderTableGainsFieldAndTagAndKeepsRows) {
    Database& db = dataSet();
    // The table as an older release declared it: no sku field, no ordsku tag.
    SchemaRegistry older;
    const TableSchema& old = older.add(TableDef{"items",
                                                DatabaseKind::DataSet,
                                                {{"itemnum", 'N', 10, 0}, {"ordernum", 'N', 10, 0}},
                                                {{"itemnum", "itemnum"}}});
    // Creates the table in its old shape. Both schemas are named items, so the later calls with
    // the registered schema meet this stored table.
    db.createTable(old);
    {
        auto t = db.open(old, "items");
        for (int i = 1; i <= 3; ++i) {
            Record r(old);
            r.set("itemnum", Value(int64_t{i}));
            // Order numbers run 101 to 103, so item 2 is the one with order 102, which the seek
            // below looks for.
            r.set("ordernum", Value(int64_t{100 + i}));
            t->append(r);
        }
    }
    EXPECT_THROW(db.open(table("items"), ""), StoreError);  // the ordsku index is missing
    // The return value tells whether anything was changed: true while the field and index are
    // being added, false on the second call, when nothing is left to do.
    EXPECT_TRUE(db.upgradeTable(table("items")));
    EXPECT_FALSE(db.upgradeTable(table("items")));

    auto t = db.open(table("items"), "");
    EXPECT_EQ(t->recordCount(), 3);
    ASSERT_TRUE(t->setOrder("ordsku"));
    // str(ordernum,10) right-aligns 102 in ten characters, hence seven leading spaces. This key
    // covers only the order number part of ordsku, so the seek has to match on the start of the
    // stored key.
    EXPECT_TRUE(t->seek(Value("       102")));
    EXPECT_EQ(t->get("itemnum").integer(), 2);
    EXPECT_EQ(t->get("sku").text(), "");
    // Replacing the sku must also move the row's index key. The tag upper-cases it, so ab-1 is
    // found below as AB-1 straight after the padded order number.
    t->replace("sku", Value("ab-1"));
    EXPECT_TRUE(t->seek(Value("       102AB-1")));
}

TEST_P(DatabaseTest, OpenFailuresCarryTheirErrorNumbers) {
    Database& db = dataSet();
    try {
        db.open(table("items"), "");
        // Reached only if open returns normally. The try block is used instead of EXPECT_THROW
        // because the error code is checked as well as the type.
        FAIL();
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), StoreErrorCode::FileNotFound);
    }
    db.createTable(table("items"));
    // Drops the index behind the store's back while the table itself stays, so the next open fails
    // for a different reason than a missing table. Index names are the table name, two underscores
    // and the tag.
    db.connection().exec(db.connection().dialect().dropIndexSql(db.schemaName(), "items__ordsku"));
    try {
        db.open(table("items"), "");
        FAIL();
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), StoreErrorCode::DamagedIndex);
    }
    // Rebuilding from the schema brings the dropped index back, after which the same open
    // succeeds.
    db.reindex(table("items"));
    EXPECT_NO_THROW(db.open(table("items"), ""));
}

TEST_P(DatabaseTest, ExclusiveOpeningExcludesOtherSessions) {
    Database& db = dataSet();
    db.createTable(table("items"));
    // A second store stands for another session on the same data. It has to outlive the reference
    // taken from it on the next line.
    auto other = secondStore();
    Database& theirs = *other->dataSet("testdata");
    {
        // Held open for the whole inner scope, this shared opening is what makes the exclusive one
        // fail. Leaving the scope releases it, so the exclusive opening after it can succeed.
        auto shared = theirs.open(table("items"), "");
        try {
            db.open(table("items"), "", OpenMode::Exclusive);
            FAIL() << "exclusive while another session has it open";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), StoreErrorCode::InUse);
        }
    }
    auto exclusive = db.open(table("items"), "", OpenMode::Exclusive);
    EXPECT_THROW(theirs.open(table("items"), ""), StoreError);
    // Closing the table gives up the exclusive hold. Without this the last open would be refused
    // like the one before it.
    exclusive.reset();
    EXPECT_NO_THROW(theirs.open(table("items"), ""));
}

TEST_P(DatabaseTest, FoldersResolveToTheirDatabases) {
    Store& s = store();
    EXPECT_EQ(s.resolveFolder(s.config().home.string()), &s.installation());
    // Must come before the first dataSet() call, which makes the folder: resolving a path does not
    // create a data set.
    EXPECT_EQ(s.resolveFolder("data/testdata"), nullptr);  // not made yet
    Database& ds = dataSet();
    // Backslashes, different letter case and a trailing separator still lead to the same Database
    // object, as the address comparison shows.
    EXPECT_EQ(s.resolveFolder("data\\TestData\\"), &ds);
    EXPECT_EQ(s.resolveFolder((s.config().home / "data" / "testdata").string()), &ds);
    // The temp2 folder below the workstation resolves to the work database, while the workstation
    // folder itself has its own.
    EXPECT_EQ(s.resolveFolder((s.config().workstation / "temp2").string()), &s.work());
    EXPECT_EQ(s.resolveFolder(s.config().workstation.string()), &s.workstation());
    EXPECT_EQ(s.resolveFolder("/nowhere/at/all"), nullptr);
    Database* year = s.resolveFolder("data/testdata/2019");
    ASSERT_NE(year, nullptr);
    // Tables of a year are set apart by a name prefix. That is why items made through the year is
    // not seen by the data set below.
    EXPECT_EQ(year->tablePrefix(), "y2019__");
    year->createTable(table("items"));
    EXPECT_TRUE(year->hasTable(table("items")));
    EXPECT_FALSE(ds.hasTable(table("items")));
    // A data set name that steps out of its parent folder is refused with an exception, not a null
    // result.
    EXPECT_THROW(s.createDataSet("../evil"), StoreError);
}

TEST_P(DatabaseTest, InstallationTablesAreSharedByEveryDataSet) {
    store().installation().ensureTable(table("cfg"));
    // The table is ensured through the first store and opened through the second, so finding its
    // one blank row shows that both reach the same installation database.
    auto other = secondStore();
    auto cfg = other->installation().open(table("cfg"), "");
    EXPECT_EQ(cfg->recordCount(), 1);
}

TEST_P(DatabaseTest, WorkTablesJoinStoredTables) {
    Database& db = dataSet();
    db.createTable(table("items"));
    {
        auto items = db.open(table("items"), "");
        for (int i = 1; i <= 4; ++i) {
            Record r(table("items"));
            r.set("itemnum", Value(int64_t{i}));
            // Odd items get order 500 and even ones 600, so the query for 600 below picks items 2
            // and 4.
            r.set("ordernum", Value(int64_t{i % 2 ? 500 : 600}));
            r.set("sku", Value("S" + std::to_string(i)));
            items->append(r);
        }
    }
    auto layout =
        std::make_shared<const TableSchema>(TableDef{"ItemTemp",
                                                     DatabaseKind::Work,
                                                     {{"itemnum", 'N', 10, 0}, {"sku", 'C', 18, 0}},
                                                     {{"sku", "upper(sku)"}}});
    // The select list gives the columns of the layout, and the value list fills the placeholder.
    // The resulting rows are stored in the work database, which lets later SQL join them.
    auto work = WorkTable::fromQuery(
        store().work(), layout,
        "SELECT itemnum, sku FROM " + db.qualified("items") + " WHERE ordernum = ?",
        {Value(int64_t{600})});
    EXPECT_EQ(work->recordCount(), 2);
    ASSERT_TRUE(work->setOrder("sku"));
    // Seeks through the tag the layout declares, so a work table filled by a query must be ordered
    // and searchable like a stored one.
    EXPECT_TRUE(work->seek(Value("S4")));
    EXPECT_EQ(work->get("itemnum").integer(), 4);
    // This is a std::logic_error, not a StoreError: deleting a record here counts as misuse by the
    // caller, not as a failure of the store.
    EXPECT_THROW(work->deleteRecord(), std::logic_error);

    // One statement names tables of both databases, so they must be reachable over the same
    // connection. The stored name is the lower-case form of ItemTemp. Items 2 and 4 each match
    // once, giving 2.
    auto n = store().connection().queryInt("SELECT count(*) FROM " +
                                           store().work().qualified("itemtemp") + " w JOIN " +
                                           db.qualified("items") + " i ON i.itemnum = w.itemnum");
    EXPECT_EQ(n, 2);

    // The same layout under another name makes a separate table: adding a row here leaves the
    // first at its two rows.
    auto second = WorkTable::create(store().work(), layout, "ItemTemp2");
    second->appendBlank();
    EXPECT_EQ(second->recordCount(), 1);
    EXPECT_EQ(work->recordCount(), 2);
}

TEST_P(DatabaseTest, ZapEmptiesAWorkTableAgainAndAgain) {
    auto layout = std::make_shared<const TableSchema>(
        TableDef{"ListTemp", DatabaseKind::Work, {{"line", 'C', 20, 0}}, {{"line", "line"}}});
    auto work = WorkTable::create(store().work(), layout);
    // Enough rounds that the emptied rows pass what PostgreSQL lets a DELETE leave behind,
    // so the table is truncated on the way and keeps working after it.
    for (int round = 0; round < 4; ++round) {
        // Starts as 2000 copies of a blank record. Over four rounds 8000 rows are added and
        // emptied.
        std::vector<Record> rows(2000, Record(*layout));
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].set("line", Value("L" + std::to_string(round) + "_" + std::to_string(i)));
        }
        work->appendAll(rows);
        ASSERT_EQ(work->recordCount(), 2000);
        work->zap();
        EXPECT_TRUE(work->eof());
        EXPECT_EQ(work->recordCount(), 0);
    }
    (void)work->appendBlank();
    // Checks that the tag still works after the repeated emptying: the blank row added just before
    // must be reached through the index order.
    ASSERT_TRUE(work->setOrder("line"));
    work->goTop();
    EXPECT_FALSE(work->eof());
    EXPECT_EQ(work->recordCount(), 1);
}

/// A write a work table's reads must see, made between two reads from its top: `before`
/// runs ahead of the first read, `after` between the two.
struct WorkWriteCase {
    // Shown in the failure trace, so a failing expectation can be tied to its case.
    const char* name;
    // Both steps get the work table, its connection and the table's qualified name, so a case can
    // write through the object or with SQL of its own.
    std::function<void(WorkTable&, Connection&, const std::string&)> before;
    // Lines expected from the top once `before` has run; the starting rows are a and b.
    std::vector<std::string> first;
    std::function<void(WorkTable&, Connection&, const std::string&)> after;
    // Lines expected after `after` has run. Its size also gives the expected record count.
    std::vector<std::string> second;
};

TEST_P(DatabaseTest, AWorkTableReadsAgainAfterEveryWriteOfItsConnection) {
    auto layout = std::make_shared<const TableSchema>(
        TableDef{"SeenTemp", DatabaseKind::Work, {{"line", 'C', 20, 0}}, {}});
    const auto line = [&](const char* text) {
        Record r(*layout);
        r.set("line", Value(text));
        return r;
    };
    const auto none = [](WorkTable&, Connection&, const std::string&) {};
    // Writes over the connection and never touches the WorkTable object, so rows the object may
    // have kept from its last read are out of date without it having made the change.
    const auto insertC = [](WorkTable&, Connection& c, const std::string& q) {
        c.exec("INSERT INTO " + q + " (line) VALUES ('c')");
    };
    const std::vector<WorkWriteCase> cases{
        {"append through the table",
         none,
         {"a", "b"},
         [&](WorkTable& w, Connection&, const std::string&) { (void)w.append(line("c")); },
         {"a", "b", "c"}},
        {"insert by SQL", none, {"a", "b"}, insertC, {"a", "b", "c"}},
        {"update by a prepared statement",
         none,
         {"a", "b"},
         [](WorkTable&, Connection& c, const std::string& q) {
             (void)c.prepare("UPDATE " + q + " SET line = 'z' WHERE line = 'a'")->step();
         },
         {"z", "b"}},
        {"replace through another opening",
         none,
         {"a", "b"},
         [&](WorkTable&, Connection&, const std::string&) {
             // Opens the same stored table under a second alias, so the write goes through a
             // different cursor. The first row, a, becomes y, and the first cursor has to see it.
             auto other = store().work().open(*layout, "seen_again");
             other->goTop();
             other->replace("line", Value("y"));
         },
         {"y", "b"}},
        {"rollback of rows the first read saw",
         [&](WorkTable& w, Connection& c, const std::string&) {
             // The transaction starts before the append, so the first read sees c as an
             // uncommitted row. The rollback then takes it away, and a read kept from before would
             // still show three lines.
             c.begin();
             (void)w.append(line("c"));
         },
         {"a", "b", "c"},
         [](WorkTable&, Connection& c, const std::string&) { c.rollback(); },
         {"a", "b"}},
        {"insert after a zap",
         [](WorkTable& w, Connection&, const std::string&) { w.zap(); },
         {},
         insertC,
         {"c"}},
        {"rollback of a zap",
         [](WorkTable& w, Connection& c, const std::string&) {
             // With the zap inside the transaction the first read is empty, and the rollback must
             // bring a and b back, which a remembered empty state would hide.
             c.begin();
             w.zap();
         },
         {},
         [](WorkTable&, Connection& c, const std::string&) { c.rollback(); },
         {"a", "b"}},
    };
    // Reads the whole table from the top through the cursor. The layout has no tags, so rows come
    // in record order and an updated row keeps its place: z, then b.
    const auto lines = [](WorkTable& w) {
        std::vector<std::string> seen;
        for (w.goTop(); !w.eof(); w.skip()) {
            seen.push_back(w.get("line").text());
        }
        return seen;
    };
    for (const WorkWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case from one layout, so nothing from the case before may be left in
        // it.
        auto work = WorkTable::create(store().work(), layout);
        Connection& connection = store().work().connection();
        // SQL needs the stored name, which the database derives from the layout, qualified for the
        // work database.
        const std::string qualified =
            store().work().qualified(store().work().physicalName(*layout));
        work->appendAll({line("a"), line("b")});
        c.before(*work, connection, qualified);
        EXPECT_EQ(lines(*work), c.first);
        // A second read from the top, with nothing written between, reads the same.
        EXPECT_EQ(lines(*work), c.first);
        c.after(*work, connection, qualified);
        EXPECT_EQ(lines(*work), c.second);
        EXPECT_EQ(work->recordCount(), static_cast<int64_t>(c.second.size()));
        // A zap empties what is there, however it came.
        work->zap();
        EXPECT_TRUE(work->eof());
        EXPECT_EQ(work->recordCount(), 0);
        // A row inserted by SQL into a table just zapped must be read at once, and alone: the
        // emptied state may not be remembered past another write.
        connection.exec("INSERT INTO " + qualified + " (line) VALUES ('d')");
        EXPECT_EQ(lines(*work), std::vector<std::string>{"d"});
        work->zap();
        EXPECT_EQ(work->recordCount(), 0);
    }
}

// A go by record number after a read from the top stands on the row as a read by its number
// would, and the scan goes on from it; a write of the connection makes it read again.
TEST_P(DatabaseTest, AWorkTableGoesToARowOfItsReadFromTheTop) {
    auto layout = std::make_shared<const TableSchema>(
        TableDef{"GoTemp", DatabaseKind::Work, {{"line", 'C', 20, 0}}, {}});
    auto work = WorkTable::create(store().work(), layout);
    std::vector<Record> rows;
    for (const char* text : {"a", "b", "c"}) {
        Record r(*layout);
        r.set("line", Value(text));
        rows.push_back(std::move(r));
    }
    work->appendAll(rows);
    // Reads from wherever the cursor stands, with no goTop, and joins each text with its record
    // number: b in record 2 gives b2.
    const auto rest = [&] {
        std::vector<std::string> seen;
        for (; !work->eof(); work->skip()) {
            seen.push_back(work->get("line").text() + std::to_string(work->recno()));
        }
        return seen;
    };
    work->goTop();
    ASSERT_TRUE(work->go(2));
    EXPECT_FALSE(work->bof());
    EXPECT_EQ(rest(), (std::vector<std::string>{"b2", "c3"}));
    ASSERT_TRUE(work->go(1));
    EXPECT_EQ(rest(), (std::vector<std::string>{"a1", "b2", "c3"}));
    // Only three records exist, so the go fails and leaves the cursor at the end instead of on its
    // old row. The next go shows that it can recover from there.
    EXPECT_FALSE(work->go(7));
    EXPECT_TRUE(work->eof());
    ASSERT_TRUE(work->go(3));
    // Stepping back from record 3 has to land on record 2, so the position set by go serves both
    // directions.
    work->skip(-1);
    EXPECT_EQ(work->recno(), 2);

    // Changes record 2 by SQL, picking it by the _recno column. The next go must fetch z, not the
    // b seen earlier.
    store().work().connection().exec(
        "UPDATE " + store().work().qualified(store().work().physicalName(*layout)) +
        " SET line = 'z' WHERE _recno = 2");
    ASSERT_TRUE(work->go(2));
    EXPECT_EQ(rest(), (std::vector<std::string>{"z2", "c3"}));
    // Reads from the top first, so that the zap has a remembered read to do away with. Record 1
    // must then be gone.
    work->goTop();
    work->zap();
    EXPECT_FALSE(work->go(1));
}

TEST_P(DatabaseTest, AWorkTableMadeAgainIsEmptyAndNumbersFromOne) {
    auto layout = std::make_shared<const TableSchema>(
        TableDef{"KeptTemp", DatabaseKind::Work, {{"line", 'C', 20, 0}}, {{"line", "line"}}});
    // Keeps the name KeptTemp but adds a field and drops the tag, so the stored table of the first
    // layout cannot serve it unchanged.
    auto wider = std::make_shared<const TableSchema>(
        TableDef{"KeptTemp", DatabaseKind::Work, {{"line", 'C', 20, 0}, {"qty", 'N', 5, 0}}, {}});
    // Builds records from the table's own schema, so it fits both layouts. In the wider one qty
    // stays blank.
    auto fill = [](WorkTable& work, int rows) {
        for (int i = 0; i < rows; ++i) {
            Record r(work.schema());
            r.set("line", Value("L" + std::to_string(i)));
            (void)work.append(r);
        }
    };
    // The same layout again, a changed one, the first again: every table starts empty at
    // record 1 with the fields of its own layout; one made while the first is open takes
    // its place, as a made table always has.
    for (const auto& shape : {layout, layout, wider, layout}) {
        auto work = WorkTable::create(store().work(), shape);
        EXPECT_EQ(work->recordCount(), 0);
        fill(*work, 3);
        work->goTop();
        ASSERT_FALSE(work->eof());
        EXPECT_EQ(work->recno(), 1);
        EXPECT_EQ(work->schema().fields().size(), shape->fields().size());
        // Compares the shared pointers. Writing and reading qty shows that the added column really
        // exists in storage, not only in the schema.
        if (shape == wider) {
            work->replace("qty", Value(int64_t{7}));
            EXPECT_EQ(work->get("qty").integer(), 7);
        }
    }
    // Unlike in the loop, this table is still open with two rows when the next one of the same
    // name is made. The second must start empty and count only its own row.
    auto first = WorkTable::create(store().work(), layout);
    fill(*first, 2);
    auto second = WorkTable::create(store().work(), layout);
    EXPECT_EQ(second->recordCount(), 0);
    fill(*second, 1);
    EXPECT_EQ(second->recordCount(), 1);
    // Nothing a work table held outlives it, though its stored table is kept.
    second.reset();
    first.reset();
    // Both outcomes are accepted: the stored table may be gone, or kept for reuse. If kept, it
    // must hold no rows.
    if (store().work().hasTable(*layout)) {
        EXPECT_EQ(store().work().open(*layout, "left_over")->recordCount(), 0);
    }
}

TEST_P(DatabaseTest, AWorkTableIndexingFewTagsStillOrdersByEveryTag) {
    auto layout = std::make_shared<const TableSchema>(TableDef{
        "FewTemp",
        DatabaseKind::Work,
        {{"num", 'N', 5, 0}, {"name", 'C', 10, 0}},
        {{"num", "num"}, {"name", "name"}, {"dname", "name", true}, {"up", "upper(name)"}}});
    // Only num is asked to be indexed. The other three tags must still be listed, order the rows
    // and take a seek.
    auto work = WorkTable::createIndexing(store().work(), layout, {"num"});
    const std::vector<std::pair<int64_t, std::string>> rows{{1, "b"}, {2, "C"}, {3, "a"}};
    for (const auto& [num, name] : rows) {
        Record r(*layout);
        r.set("num", Value(num));
        r.set("name", Value(name));
        (void)work->append(r);
    }
    const std::vector<std::string> tags = work->tagNames();
    // Compared as sets, so the order in which the tags are listed does not matter.
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()),
              (std::set<std::string>{"num", "name", "dname", "up"}));
    // Each tag's order of the numbers: byte order for the field, reversed for the
    // descending tag, case folded for the expression.
    const std::vector<std::pair<std::string, std::vector<int64_t>>> orders{
        {"num", {1, 2, 3}}, {"name", {2, 3, 1}}, {"dname", {1, 3, 2}}, {"up", {3, 1, 2}}};
    for (const auto& [tag, expected] : orders) {
        ASSERT_TRUE(work->setOrder(tag)) << tag;
        std::vector<int64_t> seen;
        for (work->goTop(); !work->eof(); work->skip()) {
            seen.push_back(work->get("num").integer());
        }
        EXPECT_EQ(seen, expected) << tag;
    }
    ASSERT_TRUE(work->setOrder("name"));
    // Seeks on a tag that was left out of the index list, so finding the row must not depend on a
    // stored index for it.
    EXPECT_TRUE(work->seek(Value("a"), SeekMode::Exact));
    EXPECT_EQ(work->get("num").integer(), 3);
}

// TEST_P only defines the tests. They run once this gives the suite its engine parameters.
QUORVANE_INSTANTIATE_ENGINES(DatabaseTest);

}  // namespace
}  // namespace quorvane::platform
