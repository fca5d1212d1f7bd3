/*
 * Checks that a table reading rows ahead in batches behaves like one that reads a row at a time.
 * Scenarios are lists of steps which run() plays on a freshly filled table, writing the position
 * after each move into a trace; the same steps run with a read-ahead of 1 and of 1000, and the two
 * traces must be equal. Other tests compare scans with the engine's own ORDER BY, readAll() with a
 * filtered walk, and fields read ahead with what a statement returns. The lock test shows when a
 * row read ahead may be old and when it must be read again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

// Shared by rows_one and rows_ahead, so both runs of a scenario have the same fields and tags. The
// tags cover a key with no repeats in the filled rows (num), one with many repeats (name), an
// expression over two fields (grpday) and a descending key (numdesc).
const TableLayout kRows{"rows",
                        {{"num", 'N', 6, 0},
                         {"name", 'C', 10, 0},
                         {"grp", 'C', 2, 0},
                         {"amt", 'N', 10, 2},
                         {"day", 'D', 8, 0}},
                        {{"num", "num"},
                         {"name", "name"},
                         {"grpday", "upper(grp)+dtos(day)"},
                         {"numdesc", "num", true}}};

// filled() deletes every tenth row, so a scan that hides deleted rows shows 135 of these. A walk
// of this many steps from the top therefore runs past the end, and the trace also covers skips
// made at eof.
constexpr int kRowCount = 150;

// A field of each kind, for rows written past the store in forms a write would not leave.
const TableLayout kForms{"forms",
                         {{"c", 'C', 5, 0},
                          {"n", 'N', 8, 2},
                          {"i", 'N', 6, 0},
                          {"d", 'D', 8, 0},
                          {"l", 'L', 1, 0},
                          {"m", 'M', 10, 0},
                          {"t", 'T', 8, 0}},
                         {}};

/// One stored row of `forms`, bound as these values.
struct FormsCase {
    const char* name;
    // One value per field of kForms, in the same order, because they are bound to the insert by
    // position.
    std::vector<Value> values;
};

// The order matters: the rows are inserted as listed, so entry 0 becomes record 1. The expected
// results are not written here but taken from the engine by the test.
const std::vector<FormsCase> kFormsCases{
    {"longer than the field", {Value("abcdefgh"), Value(Decimal::parseOrThrow("1.005")),
                               Value(int64_t{7}), Value(Date(2024, 2, 29)), Value(true),
                               Value("memo text"), Value(DateTime(Date(2024, 2, 29), 13, 5, 9))}},
    {"trailing blanks", {Value("ab   "), Value(Decimal::parseOrThrow("-2.5")), Value(int64_t{-3}),
                         Value(Date()), Value(false), Value("m  "), Value(DateTime())}},
    {"empty", {Value(""), Value(Decimal()), Value(int64_t{0}), Value(Date(1900, 1, 1)),
               Value(false), Value(""), Value(DateTime(Date(1999, 12, 31), 23, 59, 59))}},
    {"wide characters", {Value("\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2"),
                         Value(Decimal::parseOrThrow("123456.789")), Value(int64_t{999999}),
                         Value(Date(2000, 1, 1)), Value(true), Value("\u00e9"),
                         Value(DateTime(Date(2000, 1, 1), 0, 0, 1))}},
};

/// One step of a scenario, run on the table under test; `other` is a second opening of the
/// same stored table in the same session, `theirs` the table in another session.
struct Env {
    Table& table;
    Table& other;
    // A function, not a reference, so that the second session is opened only by a scenario that
    // asks for it.
    std::function<Table&()> theirs;
    Connection& connection;
    std::string stored;  // the full table as SQL names it
};
using Step = std::function<void(Env&, std::vector<std::string>&)>;

// Gives the text the traces are compared by. At eof no field is read, just the flags; elsewhere it
// holds the record number, bof and found if set, the name and the amount. Record 5 reached by a
// seek starts "5 found N5", so a wrong row, flag or old value each shows up as a difference.
std::string where(const Table& t) {
    if (t.eof()) {
        return t.bof() ? "eof+bof" : "eof";
    }
    return std::to_string(t.recno()) + (t.bof() ? " bof " : " ") + (t.found() ? "found " : "") +
           t.get("name").text() + " " + t.get("amt").display();
}

Step skip(int64_t n) {
    return [n](Env& e, std::vector<std::string>& trace) {
        e.table.skip(n);
        trace.push_back("skip " + std::to_string(n) + ": " + where(e.table));
    };
}

// Every row one at a time, `n` times.
Step walk(int n, int direction = 1) {
    // Each move has its own trace entry, so a row lost or repeated in the middle is caught even
    // when the scan ends in the right place.
    return [n, direction](Env& e, std::vector<std::string>& trace) {
        for (int i = 0; i < n; ++i) {
            e.table.skip(direction);
            trace.push_back(where(e.table));
        }
    };
}

// Runs f first and then records where it left the table under test, even when f worked on another
// one. If f throws, no entry is written here and run() records the exception instead. An ASSERT
// inside f returns from f alone, so the entry is still written and the scenario goes on.
Step act(std::string name, std::function<void(Env&)> f) {
    return [name, f](Env& e, std::vector<std::string>& trace) {
        f(e);
        trace.push_back(name + ": " + where(e.table));
    };
}

Step top() {
    return act("top", [](Env& e) { e.table.goTop(); });
}
Step bottom() {
    return act("bottom", [](Env& e) { e.table.goBottom(); });
}
// An empty tag name is used in the scenarios to go back to the order without a tag.
Step order(std::string tag) {
    return act("order " + tag, [tag](Env& e) { ASSERT_TRUE(e.table.setOrder(tag)); });
}
// The result can be dropped, since where() puts the found flag in the trace.
Step seek(Value key, SeekMode mode = SeekMode::Prefix) {
    return act("seek " + key.display(), [key, mode](Env& e) { (void)e.table.seek(key, mode); });
}
// Takes a maker because the same step runs once per table, and each run then sets a filter built
// for it.
Step filter(std::function<TableFilter()> make) {
    return act("filter", [make](Env& e) { e.table.setFilter(make()); });
}

// The same test as inCpp(), said as conditions. The two functions must change together, or the
// filter scenarios no longer cover one selection done in two ways.
TableFilter inSql() {
    return TableFilter{{{"grp", Comparison::Equal, Value("B")},
                        {"amt", Comparison::Greater, Value(Decimal::parseOrThrow("20.00"))}},
                       nullptr};
}
// With no conditions, every row has to reach the function, so rows read ahead are also rejected on
// the C++ side.
TableFilter inCpp() {
    return TableFilter{{}, [](const Record& r) {
                           return r.get("grp").text() == "B" &&
                                  r.get("amt").decimal() > Decimal::parseOrThrow("20.00");
                       }};
}
// Splits the work: the prefix "N1" takes N1 and N10 to N19, with or without " X", and the function
// then drops rows whose num is a multiple of 3.
TableFilter inBoth() {
    return TableFilter{{{"name", Comparison::BeginsWith, Value("N1")}},
                       [](const Record& r) { return r.get("num").integer() % 3 != 0; }};
}

// A row renamed through another opening of the same stored table.
Step otherChanges(int64_t recno, std::string name) {
    // name is also the key of a tag, so in that order the change may move a row from behind the
    // scan to in front of it, or the other way.
    return act("other changes " + std::to_string(recno), [recno, name](Env& e) {
        ASSERT_TRUE(e.other.go(recno));
        e.other.replace("name", Value(name));
    });
}

struct MoveCase {
    // Also the folder name of the case's store, so it must be unique and usable in a path.
    const char* name;
    // Played twice, on two tables, so a step must not keep state from one run to the next.
    std::vector<Step> steps;
};

// The step sizes and keys fit the rows of filled(). The num 75 belongs to row 73, since 73 * 37 =
// 2701 and 2701 % 101 = 75, while 9999 and "NX" belong to no row and test what follows a failed
// seek. Deleted rows are passed over unless shown: from the top, skip(20) lands on row 23, because
// rows 10 and 20 are not counted.
const MoveCase kMoveCases[] = {
    {"ForwardsThroughEveryBatch", {top(), walk(kRowCount + 2)}},
    {"BackwardsFromTheBottom", {bottom(), walk(kRowCount + 2, -1), walk(3)}},
    {"BackAndForthAcrossBatchEdges",
     {top(), skip(20), skip(-5), skip(40), skip(-30), walk(3), walk(3, -1), skip(100), skip(-100),
      skip(-100), walk(2), bottom(), skip(1), skip(-1), skip(-70), walk(40)}},
    {"SeekThenScan",
     {order("name"), seek(Value("N1")), walk(20), seek(Value("N2 ")), walk(12),
      seek(Value("N5"), SeekMode::Exact), walk(5), seek(Value("N5 "), SeekMode::Exact), walk(3, -1),
      seek(Value("NX")), walk(2), order("grpday"), seek(Value("B 2024")), walk(40),
      seek(Value("C")), walk(3, -1), order("num"), seek(Value(int64_t{75})), walk(30)}},
    {"DescendingTag",
     {order("numdesc"), top(), walk(40), bottom(), walk(40, -1), seek(Value(int64_t{75})), walk(5),
      skip(-3), seek(Value(int64_t{9999})), skip(-1), walk(5, -1)}},
    {"FilterInSql",
     {filter(inSql), top(), walk(60), bottom(), walk(60, -1), order("name"), top(), walk(30),
      seek(Value("N2")), walk(10)}},
    {"FilterInCpp",
     {filter(inCpp), top(), walk(60), bottom(), walk(60, -1), order("name"), top(), walk(30),
      seek(Value("N2")), walk(10)}},
    {"FilterInSqlAndCpp",
     {filter(inBoth), order("numdesc"), top(), walk(40), skip(-7), walk(20, -1),
      filter([] { return TableFilter{}; }), walk(10)}},
    {"OrderChangesMidScan",
     {top(), skip(30), order("name"), walk(20), order(""), walk(20), order("numdesc"), walk(20, -1),
      order("grpday"), walk(30)}},
    {"DeletedRowsShownAndHidden",
     {top(), walk(25), act("show deleted", [](Env& e) { e.table.setShowDeleted(true); }), walk(25),
      walk(10, -1), act("hide deleted", [](Env& e) { e.table.setShowDeleted(false); }), walk(20),
      order("name"), act("show deleted", [](Env& e) { e.table.setShowDeleted(true); }), top(),
      walk(40)}},
    {"JumpsStartAfresh",
     {top(), skip(10), act("go 80", [](Env& e) { (void)e.table.go(80); }), walk(20),
      act("restore",
          [](Env& e) {
              e.table.restore({33, false, false});
          }),
      walk(20, -1), act("go 0", [](Env& e) { (void)e.table.go(0); }), skip(-1), walk(3, -1)}},
    {"AnotherTableOfTheSessionWritesMidScan",
     {top(), skip(2), otherChanges(6, "CHANGED"), walk(10),
      act("other deletes 20",
          [](Env& e) {
              ASSERT_TRUE(e.other.go(20));
              e.other.deleteRecord();
          }),
      walk(15),
      act("other appends",
          [](Env& e) {
              // The num of 500 is above the highest one that filled() gives, 300, so this row
              // cannot be mistaken for a filled one. The group and the date are not set.
              Record r(e.other.schema());
              r.set("num", Value(int64_t{500}));
              r.set("name", Value("N00"));
              r.set("amt", Value("77"));
              (void)e.other.append(r);
          }),
      walk(kRowCount), order("name"), seek(Value("N0")), otherChanges(12, "N0A"), walk(20),
      otherChanges(41, "A"), walk(30)}},
    {"AnotherTableOfTheSessionAppendsAllAfterTheLastBatch",
     {top(), walk(kRowCount - 20),
      act("other appends all",
          [](Env& e) {
              // The walk of 130 steps before this leaves the scan on row 145, with 146 to 149
              // still to show and 150 deleted. The new rows come after them, so a scan that
              // already holds the end of the table must still find them.
              std::vector<Record> rows(3, Record(e.other.schema()));
              for (size_t i = 0; i < rows.size(); ++i) {
                  rows[i].set("num", Value(static_cast<int64_t>(600 + i)));
                  rows[i].set("name", Value("BULK"));
              }
              e.other.appendAll(rows);
          }),
      walk(30)}},
    {"SqlOnTheConnectionWritesMidScan",
     {top(), skip(3),
      act("update",
          [](Env& e) {
              // Here the scan stands on row 4, so rows 6 and 7 are just ahead and may have been
              // read already. The statement bypasses every Table object, yet the scan has to show
              // the new name.
              e.connection.exec("UPDATE " + e.stored +
                                " SET name = 'SQL' WHERE _recno >= 6 AND _recno <= 7");
          }),
      walk(10),
      act("delete",
          [](Env& e) {
              // The same kind of write through a prepared statement, where the row changes at
              // step() and not when the statement is prepared.
              auto st =
                  e.connection.prepare("UPDATE " + e.stored + " SET _deleted = ? WHERE _recno = ?");
              st->bind(1, Value(true));
              st->bind(2, Value(int64_t{12}));
              st->step();
          }),
      walk(3),
      act("script",
          [](Env& e) {
              // A script that writes more than one table: every table's rows may be stale.
              std::string scratch = e.stored.substr(0, e.stored.find('.')) + ".scratch";
              // The scan stands on row 18, so row 25 is still ahead. IF EXISTS keeps the first
              // statement from failing when there is no such table, so that the update is reached.
              e.connection.exec("DROP TABLE IF EXISTS " + scratch + "; UPDATE " + e.stored +
                                " SET amt = 5 WHERE _recno = 25");
          }),
      walk(40)}},
    {"WritesThroughTheScanningTable",
     {order("name"), top(), skip(5),
      act("replace", [](Env& e) { e.table.replace("amt", Value("1.50")); }), walk(5),
      act("replace key", [](Env& e) { e.table.replace("name", Value("N15")); }), walk(5),
      walk(5, -1), act("delete", [](Env& e) { e.table.deleteRecord(); }), walk(5),
      act("lock",
          [](Env& e) {
              // Taking the lock reads the current row again, as the lock test below shows; the
              // walk after it must still go on from this row.
              ASSERT_TRUE(e.table.lock());
              e.table.unlock();
          }),
      walk(5), act("append", [](Env& e) { (void)e.table.appendBlank(); }), walk(5), walk(8, -1)}},
    {"AnotherSessionAppendsBeyondTheBatch",
     {top(), skip(3),
      act("they append",
          [](Env& e) {
              // The row comes from a different Store with its own connection, so nothing in this
              // session announces it. The walk that follows goes past the end, and both ways of
              // reading must agree on whether and where the row appears.
              Record r(e.theirs().schema());
              r.set("num", Value(int64_t{900}));
              r.set("name", Value("THEIRS"));
              (void)e.theirs().append(r);
          }),
      walk(kRowCount)}},
};

// Where two traces part: the first step that differs, with both versions; "" when none.
std::string firstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    // Runs to the end of the longer trace, so a run that stopped early differs at its first absent
    // step instead of passing as an equal beginning.
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::string e = i < expected.size() ? expected[i] : "(nothing)";
        std::string a = i < actual.size() ? actual[i] : "(nothing)";
        if (e != a) {
            return "step " + std::to_string(i) + ": one row at a time [" + e +
                   "], reading ahead [" + a + "]";
        }
    }
    return {};
}

class TableReadAheadTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        if (r.find("rows_one") == nullptr) {  // once, though every case makes a new store
            // Two tables of one layout let both runs live in the same store without the writes of
            // one reaching the other.
            r.add(fromLayout(kRows, TableDef{"rows_one"}));
            r.add(fromLayout(kRows, TableDef{"rows_ahead"}));
            r.add(fromLayout(kForms, TableDef{"forms"}));
        }
    }

    /// The stored table `name` of `db`, filled with the same rows as every other one: names
    /// with shared prefixes, three groups, repeated and empty dates, every tenth row deleted.
    std::unique_ptr<Table> filled(Database& db, const char* name) {
        const TableSchema& schema = *m_registry.find(name);
        db.createTable(schema);
        auto t = db.open(schema, name);
        std::vector<Record> rows;
        for (int i = 1; i <= kRowCount; ++i) {
            Record r(schema);
            // Gives each row its own num in an order unlike the record order: 37 and 101 have no
            // common factor, so rows 1 to 101 take each of 0 to 100 once. Later rows would repeat
            // them and get 200 more: row 3 has 111 % 101 = 10, row 104 has 210.
            r.set("num", Value(int64_t{(i * 37) % 101 + (i > 101 ? 200 : 0)}));
            // Row 4 is "N4 X" and row 27 is "N4", so seeks meet equal names, names that begin
            // alike and names that differ only after a blank.
            r.set("name", Value("N" + std::to_string(i % 23) + (i % 4 == 0 ? " X" : "")));
            r.set("grp", Value(std::string(1, static_cast<char>('A' + i % 3))));
            r.set("amt", Value(Decimal::fromRaw(int64_t{i} * 412'500)));
            // Every seventh row keeps an empty date. The others repeat after 40 rows: rows 1 and
            // 41 both have January 2.
            if (i % 7 != 0) {
                r.set("day", Value(Date(2024, 1, 1).addDays(i % 40)));
            }
            rows.push_back(r);
        }
        t->appendAll(rows);
        // The rows were appended to a new table, so record i is the row made from i. Deleting
        // marks the row but leaves it stored, which is why the scenarios can show it again.
        for (int i = 10; i <= kRowCount; i += 10) {
            EXPECT_TRUE(t->go(i));
            t->deleteRecord();
        }
        // The deletes moved the table, and callers count their first skip from row 1.
        t->goTop();
        return t;
    }

    /// Starts again on a store of its own, so every case has fresh tables.
    void freshStore(const std::string& folder) {
        // The old store is released before its schemas are dropped, and the new settings come
        // last, for the next dataSet() call to open. Tables of earlier cases are locals that have
        // already gone by then.
        m_store.reset();
        testing::dropTestSchemas(m_config);
        m_config = testing::testStoreConfig(engine(), m_dir.path() / folder);
    }

    std::vector<std::string> run(const char* name, int readAhead, const std::vector<Step>& steps) {
        Database& db = dataSet();
        auto table = filled(db, name);
        // Set after filling, and only on the table under test; the second opening keeps the
        // default.
        table->setReadAhead(readAhead);
        auto other = db.open(table->schema(), "other");
        std::unique_ptr<Store> theirStore;
        // Declared after theirStore so that it is destroyed first, before the store it was opened
        // from.
        std::unique_ptr<Table> theirTable;
        Env env{*table, *other,
                [&]() -> Table& {
                    if (!theirTable) {
                        theirStore = secondStore();
                        theirTable = theirStore->dataSet("testdata")->open(table->schema(), name);
                    }
                    return *theirTable;
                },
                db.connection(), db.qualified(std::string(name) + "__all")};
        std::vector<std::string> trace;
        for (const Step& step : steps) {
            try {
                step(env, trace);
            } catch (const std::exception& e) {
                // An exception becomes part of the trace and the steps go on, so both runs must
                // fail at the same step with the same message.
                trace.push_back(std::string("throws: ") + e.what());
            }
        }
        return trace;
    }
};

TEST_P(TableReadAheadTest, EveryMoveCaseSeesWhatOneRowAtATimeSees) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        freshStore(c.name);
        // This run is the reference: with a read-ahead of 1 it shows what a scan without batches
        // sees.
        std::vector<std::string> one = run("rows_one", 1, c.steps);
        std::vector<std::string> ahead = run("rows_ahead", 1000, c.steps);
        EXPECT_EQ(firstDifference(one, ahead), "");
        // Two empty traces would also be equal. Each step leaves at least one entry and a walk
        // leaves several, so a trace that is no longer than the step list means the steps did not
        // run as written.
        EXPECT_GT(one.size(), c.steps.size());
    }
}

TEST_P(TableReadAheadTest, ScansGiveTheEnginesOwnOrderInEveryTagBothWays) {
    // Tags with many rows to a key (three groups, shared names) are where a read after the
    // current key must not lose or repeat the key's remaining rows.
    Database& db = dataSet();
    auto table = filled(db, "rows_ahead");
    table->setFilter(TableFilter{{{"amt", Comparison::Greater, Value(int64_t{3})}}, nullptr});
    for (const char* tag : {"num", "name", "grpday", "numdesc"}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(table->setOrder(tag));
        const CompiledTag& t = *table->schema().tag(tag);
        // The direction applies to the record number as well as the key: among rows with equal
        // keys, a descending tag goes from the highest record number to the lowest.
        const std::string dir = t.def.descending ? " DESC" : "";
        auto sql = db.connection().prepare(
            "SELECT _recno FROM " + db.qualified("rows_ahead") + " WHERE amt > 3 ORDER BY " +
            t.column + dir + ", _recno" + dir);
        std::vector<int64_t> expected;
        while (sql->step()) {
            expected.push_back(sql->columnInt(0));
        }
        // Makes sure the comparison covers a long scan, not a handful of rows that one read could
        // hold.
        ASSERT_GT(expected.size(), 100U);
        std::vector<int64_t> forwards;
        for (table->goTop(); !table->eof(); table->skip()) {
            forwards.push_back(table->recno());
        }
        EXPECT_EQ(forwards, expected);
        std::vector<int64_t> backwards;
        // Tests bof because a skip back from the first row stays on that row and sets the flag;
        // eof would not end this loop.
        for (table->goBottom(); !table->bof(); table->skip(-1)) {
            backwards.push_back(table->recno());
        }
        EXPECT_EQ(backwards, std::vector<int64_t>(expected.rbegin(), expected.rend()));
    }
}

// readAll() with conditions of its own: each case's filter, then the conditions.
struct ReadAllCase {
    const char* name;
    std::function<TableFilter()> filter;
    // Passed to readAll() on top of the filter set on the table; a row must meet both. Trailing
    // blanks do not count, so "A " selects group A.
    std::vector<FieldCondition> also;
};

const ReadAllCase kReadAllCases[] = {
    {"NoFilterNoConditions", [] { return TableFilter{}; }, {}},
    {"ConditionsOnly", [] { return TableFilter{}; },
     {{"grp", Comparison::NotEqual, Value("B")}, {"name", Comparison::BeginsWith, Value("N1")}}},
    {"SqlFilterAndConditions", inSql, {{"day", Comparison::Greater, Value(Date(2024, 1, 9))}}},
    {"CppFilterAndConditions", inCpp, {{"num", Comparison::LessOrEqual, Value(int64_t{90})}}},
    {"BothFiltersAndConditions", inBoth, {{"grp", Comparison::Equal, Value("A ")}}},
    {"FilterNoConditions", inBoth, {}},
};

TEST_P(TableReadAheadTest, ReadAllGivesTheScansRowsThatMeetItsConditionsInEveryOrder) {
    Database& db = dataSet();
    auto table = filled(db, "rows_ahead");
    // A tag added to the open table, not part of kRows. Its key has just three values, so nearly
    // all rows share a key with others.
    table->addFieldTag("grpfield", "grp", true);
    for (const ReadAllCase& c : kReadAllCases) {
        SCOPED_TRACE(c.name);
        table->setFilter(c.filter());
        for (const char* tag : {"", "num", "name", "grpday", "numdesc", "grpfield"}) {
            SCOPED_TRACE(tag);
            ASSERT_TRUE(table->setOrder(tag));
            std::vector<std::string> walked;
            std::vector<std::string> expected;
            for (table->goTop(); !table->eof(); table->skip()) {
                walked.push_back(where(*table));
                // Computes the expected rows the slow way, testing each row of the walk with
                // matches(), so the order of the current tag is carried over too.
                if (std::all_of(c.also.begin(), c.also.end(), [&](const FieldCondition& f) {
                        return matches(table->record(), f);
                    })) {
                    expected.push_back(where(*table));
                }
            }
            // The top read and a second read of the whole (kept) top alike.
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<std::string> read;
                for (const Record& row : table->readAll(c.also)) {
                    // Must be spelled as where() spells a row with neither bof nor found set,
                    // since the two lists are compared as text.
                    read.push_back(std::to_string(row.recno()) + " " + row.get("name").text() +
                                   " " + row.get("amt").display());
                }
                EXPECT_EQ(read, expected);
                // readAll() leaves the table at eof, so a caller that needs a current row
                // afterwards has to move to one.
                EXPECT_TRUE(table->eof());
            }
            // An empty result would agree with an empty read and prove nothing, so each case must
            // select some row in each order.
            EXPECT_FALSE(expected.empty());
            // A scan after the reads of the whole sees what it saw before them.
            std::vector<std::string> again;
            for (table->goTop(); !table->eof(); table->skip()) {
                again.push_back(where(*table));
            }
            EXPECT_EQ(again, walked);
        }
    }
}

struct LockCase {
    const char* name;
    // When false, the write has to bring in the other session's change under the lock it takes for
    // itself.
    bool lockFirst;
    std::function<void(Table&)> writeBack;  // writes amt = 99 into the current row
};

const LockCase kLockCases[] = {
    {"LockThenGatherTheRecord", true,
     [](Table& t) {
         // The copy has to be taken after the lock, when the row has been read again. One taken
         // earlier would still hold the name "N5" and would carry it into gather().
         Record copy = t.record();
         copy.set("amt", Value(int64_t{99}));
         t.gather(copy);
     }},
    {"LockThenReplaceAnotherField", true, [](Table& t) { t.replace("amt", Value(int64_t{99})); }},
    {"ReplaceUnderTheWritesOwnLock", false, [](Table& t) { t.replace("amt", Value(int64_t{99})); }},
};

TEST_P(TableReadAheadTest, LockReadsTheRowAnotherSessionChangedSinceItWasReadAhead) {
    for (const LockCase& c : kLockCases) {
        SCOPED_TRACE(c.name);
        freshStore(c.name);
        auto mine = filled(dataSet(), "rows_ahead");
        mine->skip(1);  // the rows after the second are read ahead now
        auto theirStore = secondStore();
        auto theirs = theirStore->dataSet("testdata")->open(mine->schema(), "rows_ahead");
        ASSERT_TRUE(theirs->go(5));
        // Changes a plain field and also grp, which is part of the grpday key, so the later write
        // can be checked for both the fields and the key.
        theirs->replace({{"name", Value("THEIRS")}, {"grp", Value("Z")}});

        // From row 2 to row 5, all within the rows already read, so the old name below is
        // expected: moving does not read a row again, locking does.
        mine->skip(3);
        ASSERT_EQ(mine->recno(), 5);
        EXPECT_EQ(mine->get("name").text(), "N5");  // read before their change
        if (c.lockFirst) {
            ASSERT_TRUE(mine->lock());
            EXPECT_EQ(mine->get("name").text(), "THEIRS");
        }
        c.writeBack(*mine);
        if (c.lockFirst) {
            mine->unlock();
        }
        // Holds in the case without a lock of its own too: writing amt alone must not bring back
        // the old name.
        EXPECT_EQ(mine->get("name").text(), "THEIRS");
        EXPECT_EQ(mine->get("amt").decimal(), Decimal(99));

        theirs->refresh();
        EXPECT_EQ(theirs->get("name").text(), "THEIRS");
        EXPECT_EQ(theirs->get("amt").decimal(), Decimal(99));
        // The expression key follows their group too.
        ASSERT_TRUE(theirs->setOrder("grpday"));
        // grp is two characters wide, so "Z" gives a key that starts "Z "; with the date of row 5
        // it is "Z 20240106". A key built from the group read ahead would start with "C" and this
        // seek would fail.
        EXPECT_TRUE(theirs->seek(Value("Z ")));
        EXPECT_EQ(theirs->recno(), 5);
    }
}

TEST_P(TableReadAheadTest, AnOrderSetAtBofMovesOnFromTheFirstRowsKeyInTheNewOrder) {
    Database& db = dataSet();
    for (int readAhead : {1, 1000}) {
        SCOPED_TRACE(readAhead);
        auto table = filled(db, readAhead == 1 ? "rows_one" : "rows_ahead");
        table->setReadAhead(readAhead);
        ASSERT_TRUE(table->setOrder("num"));
        table->goTop();
        table->skip(-1);
        ASSERT_TRUE(table->bof());
        // This is row 101, the one with num 0, as 101 * 37 is a multiple of 101. The skip back set
        // bof but did not leave the row.
        const int64_t first = table->recno();
        for (const char* tag : {"name", "grpday"}) {
            SCOPED_TRACE(tag);
            const CompiledTag& t = *table->schema().tag(tag);
            auto sql = db.connection().prepare("SELECT _recno FROM " +
                                               db.qualified(table->physicalName()) + " ORDER BY " +
                                               t.column + ", _recno");
            std::vector<int64_t> order;
            while (sql->step()) {
                order.push_back(sql->columnInt(0));
            }
            const auto at = std::find(order.begin(), order.end(), first);
            // The row needs a successor in the new order, or there would be nothing to compare the
            // skip with.
            ASSERT_TRUE(at != order.end() && at + 1 != order.end());
            // Standing at bof on the first row of "num", the next row in the tag's order is
            // the one after that row.
            ASSERT_TRUE(table->setOrder("num"));
            // The previous tag's check moved the table, so bof in the num order is set up again
            // for each tag.
            table->goTop();
            table->skip(-1);
            ASSERT_TRUE(table->bof());
            ASSERT_TRUE(table->setOrder(tag));
            // From row 101 the name order goes on to row 147, the next "N9", and the grpday order
            // to row 62, from "C 20240122" to "C 20240123".
            table->skip(1);
            EXPECT_EQ(table->recno(), *(at + 1));
        }
    }
}

TEST_P(TableReadAheadTest, FieldsReadFromTheRowsReadAheadAreWhatTheStatementReadsAndAWriteStores) {
    // Rows written past the store (text too long or with blanks, numbers with more places),
    // read three ways: the engine's column() as a write would store it, the table's fields
    // as a scan and a go() give them, and a copy taken before the table moved on.
    Database& db = dataSet();
    const TableSchema& schema = *db.registry().find("forms");
    db.createTable(schema);
    std::string columns, marks;
    // Both lists follow the schema's field order, so the values of a case bind to the right
    // columns and the select below returns them by the same index.
    for (const FieldDef& f : schema.fields()) {
        columns += (columns.empty() ? "" : ", ") + f.column();
        marks += marks.empty() ? "?" : ", ?";
    }
    auto insert = db.connection().prepare("INSERT INTO " + db.qualified("forms__all") + " (" +
                                          columns + ") VALUES (" + marks + ")");
    for (const FormsCase& c : kFormsCases) {
        insert->bindAll(c.values);
        insert->step();
        insert->reset();
    }
    auto select = db.connection().prepare("SELECT " + columns + " FROM " +
                                          db.qualified("forms") + " ORDER BY _recno");
    std::vector<std::vector<Value>> expected;
    while (select->step()) {
        std::vector<Value>& row = expected.emplace_back();
        for (size_t i = 0; i < schema.fields().size(); ++i) {
            const FieldDef& f = schema.fields()[i];
            // The engine returns the value as it was written, for example text longer than the
            // field. normalise() gives it the form a write would store, which is what the table
            // must show.
            row.push_back(Record::normalise(
                f, select->column(static_cast<int>(i), f.kind(), f.decimals)));
        }
    }
    ASSERT_EQ(expected.size(), kFormsCases.size());

    auto table = db.open(schema, "forms");
    std::vector<Record> copies;
    int64_t recno = 0;
    for (table->goTop(); !table->eof(); table->skip()) {
        // Copied while the table stands on the row and checked after the scan has finished: a
        // record taken out must keep its values when the table moves on.
        copies.push_back(table->record());
        const auto at = static_cast<size_t>(recno++);
        for (size_t i = 0; i < schema.fields().size(); ++i) {
            SCOPED_TRACE(std::string(kFormsCases[at].name) + ", " + schema.fields()[i].name);
            EXPECT_EQ(table->record().at(static_cast<int>(i)), expected[at][i]);
        }
    }
    ASSERT_EQ(copies.size(), kFormsCases.size());
    for (size_t r = 0; r < copies.size(); ++r) {
        // Record numbers start at 1 and follow the insert order, hence r + 1. This reads the row
        // by a direct jump, not as part of a scan, and both must give the same values.
        ASSERT_TRUE(table->go(static_cast<int64_t>(r) + 1));
        for (size_t i = 0; i < schema.fields().size(); ++i) {
            SCOPED_TRACE(std::string(kFormsCases[r].name) + ", " + schema.fields()[i].name);
            EXPECT_EQ(copies[r].at(static_cast<int>(i)), expected[r][i]);
            EXPECT_EQ(table->get(schema.fields()[i].name), expected[r][i]);
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(TableReadAheadTest);

}  // namespace
}  // namespace quorvane::platform
