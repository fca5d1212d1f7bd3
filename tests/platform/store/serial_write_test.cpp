/*
 * Runs check-then-append work through runSerialWrite while two stores, or an enclosing
 * transaction, compete over one table. One group of tests holds a SerialWrite open on the first
 * store and checks how the second is refused; another nests the work in a transaction and makes it
 * fail. The last lets two threads append the same codes at once. The helpers seek by key, so a
 * table needs its order set before they are used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

using namespace std::chrono_literals;

class SerialWriteTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"codes",
                       DatabaseKind::DataSet,
                       {{"code", 'C', 18, 0}, {"n", 'N', 6, 0}},
                       {{"code", "upper(code)"}}});
    }
    const TableSchema& codes() { return *m_registry.find("codes"); }

    /// Appends `code` unless a row has it, inside one serial write; false when refused.
    static bool appendIfMissing(Table& table, const std::string& code, SerialRetry retry) {
        return runSerialWrite(
            table,
            [&] {
                // The seek needs the "code" order, which callers set first. The codes passed are
                // upper case and so equal their upper(code) keys. Returning early still counts as
                // work done, so the result is true whether the row was found or appended.
                if (table.seek(Value(code), SeekMode::Exact)) {
                    return;
                }
                Record row(table.schema());
                row.set("code", Value(code));
                table.append(row);
            },
            retry);
    }

    static int64_t rows(Database& db) {
        // A query that yields no value gives -1, which matches no expected count.
        return db.connection()
            .queryInt("SELECT count(*) FROM " + db.qualified("codes"))
            .value_or(-1);
    }
};

TEST_P(SerialWriteTest, AWriteHeldElsewhereRefusesWithoutRunningTheWork) {
    Database& db = dataSet();
    db.createTable(codes());
    m_config.busyTimeout = 50ms;
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(codes(), "");
    ASSERT_TRUE(theirs->setOrder("code"));
    auto ours = db.open(codes(), "");
    ASSERT_TRUE(ours->setOrder("code"));

    SerialWrite held(*ours);
    bool ran = false;
    EXPECT_FALSE(runSerialWrite(*theirs, [&] { ran = true; }, {2, 1ms}));
    EXPECT_FALSE(ran);
    // A refusal must leave no transaction open on their connection, or the next serial write there
    // would run inside it as a savepoint.
    EXPECT_FALSE(theirs->database().connection().inTransaction());
    held.commit();
    // The same two attempts succeed once the holder has committed, so the refusal came from the
    // held write alone.
    EXPECT_TRUE(appendIfMissing(*theirs, "A1", {2, 1ms}));
    EXPECT_EQ(rows(db), 1);
}

TEST_P(SerialWriteTest, RetriesStopOnceTheirTimeIsSpentWhateverTheEngineWaits) {
    Database& db = dataSet();
    db.createTable(codes());
    // SQLite waits its busy timeout before each refusal; a hundred attempts of it would keep
    // the caller waiting 20 s.
    m_config.busyTimeout = 200ms;
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(codes(), "");
    auto ours = db.open(codes(), "");
    SerialWrite held(*ours);
    const auto start = std::chrono::steady_clock::now();
    // The work is empty because only the refusal is timed. A hundred waits of 200 ms make 20 s, so
    // ending under 10 s shows that elapsed time, not the attempt count, stopped the retries.
    EXPECT_FALSE(runSerialWrite(*theirs, [] {}, {100, 1ms}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    held.commit();
}

TEST_P(SerialWriteTest, InsideATransactionItIsASavepointUndoneAlone) {
    Database& db = dataSet();
    db.createTable(codes());
    auto table = db.open(codes(), "");
    ASSERT_TRUE(table->setOrder("code"));
    Transaction outer(db.connection());
    ASSERT_TRUE(appendIfMissing(*table, "KEEP", {}));
    // The error reaches the caller after the append of UNDONE is rolled back; KEEP, written
    // earlier in the same outer transaction, stays.
    EXPECT_THROW((void)runSerialWrite(*table,
                                      [&] {
                                          Record row(table->schema());
                                          row.set("code", Value(std::string("UNDONE")));
                                          table->append(row);
                                          throw StoreError(StoreErrorCode::Engine,
                                                           "fails after its append");
                                      },
                                      {}),
                 StoreError);
    // The outer transaction must still be usable after the inner failure, so its commit stores the
    // one remaining row.
    outer.commit();
    EXPECT_EQ(rows(db), 1);
    EXPECT_TRUE(table->seek(Value(std::string("KEEP")), SeekMode::Exact));
}

TEST_P(SerialWriteTest, TwoSessionsCheckingThenAppendingTheSameCodesStoreEachOnce) {
    Database& db = dataSet();
    db.createTable(codes());
    auto other = secondStore();
    constexpr int kCodes = 60;
    // Each session opens its own table from its own store, so the two threads share no table
    // object.
    auto run = [&](Database& database) {
        auto table = database.open(codes(), "");
        ASSERT_TRUE(table->setOrder("code"));
        for (int i = 0; i < kCodes; ++i) {
            // Finding the other session's row also gives true; false would mean that the retries
            // ran out.
            EXPECT_TRUE(appendIfMissing(*table, "C" + std::to_string(i), {2000, 1ms}));
        }
    };
    Database& theirs = *other->dataSet("testdata");
    std::thread second([&] { run(theirs); });
    run(db);
    // Joining first makes sure both sessions have finished before the rows are counted.
    second.join();

    EXPECT_EQ(rows(db), kCodes);
    // The total alone could hide a duplicate beside a missing code: 60 rows with 59 distinct codes
    // would pass the first check and fail this one.
    auto st = db.connection().prepare("SELECT count(DISTINCT code) FROM " + db.qualified("codes"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnInt(0), kCodes);
}

QUORVANE_INSTANTIATE_ENGINES(SerialWriteTest);

}  // namespace
}  // namespace quorvane::platform
