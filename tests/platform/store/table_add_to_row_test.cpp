// Table::addToRow: numeric fields of a row named by record number moved in storage by one
// statement, under the row's lock, with the table's current row, read-ahead, deleted marks
// and hidden keys kept right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class TableAddToRowTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"stock",
                       DatabaseKind::DataSet,
                       {{"sku", 'C', 10, 0},
                        {"onhand", 'N', 10, 0},
                        {"reserved", 'N', 10, 0},
                        {"cost", 'N', 10, 2},
                        {"name", 'C', 10, 0}},
                       {{"sku", "sku"}, {"standing", "upper(sku)+str(onhand,10,0)"}}});
    }

    Table& stock() {
        if (!m_stock) {
            Database& db = dataSet();
            db.createTable(*m_registry.find("stock"));
            m_stock = db.open(*m_registry.find("stock"), "stock");
        }
        return *m_stock;
    }

    /// Rows 1..count: SKU "S<n>", on hand 10 n, nothing reserved, cost 1.50.
    void fill(int64_t count) {
        std::vector<Record> rows;
        for (int64_t n = 1; n <= count; ++n) {
            Record r(stock().schema());
            r.set("sku", Value("S" + std::to_string(n)));
            r.set("onhand", Value(10 * n));
            r.set("reserved", Value(int64_t{0}));
            r.set("cost", Value("1.50"));
            r.set("name", Value("Item"));
            rows.push_back(std::move(r));
        }
        stock().appendAll(rows);
    }

    /// A field of a row as stored, read by another opening of the table.
    std::string storedText(int64_t recno, const char* field) {
        auto t = dataSet().open(*m_registry.find("stock"), "stock_check");
        t->setShowDeleted(true);
        if (!t->go(recno)) {
            return "gone";
        }
        const Value& v = t->get(field);
        return v.isNumeric() ? decimalOf(v).toString(field == std::string("cost") ? 2 : 0)
                             : v.text();
    }

    void TearDown() override {
        m_stock.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<Table> m_stock;
};

// Each case moves fields of row 3 of five; only those fields of that row change, by the
// amounts given (cut to the field's decimals), and `stored` receives them as stored.
TEST_P(TableAddToRowTest, MovesTheNamedFieldsOfTheNamedRowOnly) {
    struct Case {
        std::vector<std::pair<std::string, Value>> deltas;
        std::vector<std::string> reserved, cost;  // rows 1..5 afterwards
        std::vector<std::string> returned;
    };
    const std::vector<Case> cases = {
        {{{"reserved", Value(int64_t{4})}},
         {"0", "0", "4", "0", "0"},
         {"1.50", "1.50", "1.50", "1.50", "1.50"},
         {"4"}},
        {{{"reserved", Value(int64_t{-7})}, {"cost", Value("0.255")}},
         {"0", "0", "-7", "0", "0"},
         {"1.50", "1.50", "1.76", "1.50", "1.50"},
         {"-7", "1.76"}},
    };
    fill(static_cast<int64_t>(5 * cases.size()));
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const int64_t first = static_cast<int64_t>(5 * k) + 1;
        std::vector<Value> returned;
        EXPECT_TRUE(stock().addToRow(first + 2, c.deltas, &returned));
        for (int64_t n = 0; n < 5; ++n) {
            const auto at = static_cast<size_t>(n);
            EXPECT_EQ(storedText(first + n, "reserved"), c.reserved[at]) << k << " " << n;
            EXPECT_EQ(storedText(first + n, "cost"), c.cost[at]) << k << " " << n;
            EXPECT_EQ(storedText(first + n, "onhand"), std::to_string(10 * (first + n)));
        }
        ASSERT_EQ(returned.size(), c.returned.size());
        for (size_t r = 0; r < returned.size(); ++r) {
            EXPECT_EQ(decimalOf(returned[r]).toString(r == 0 ? 0 : 2), c.returned[r]);
        }
    }
}

// The move is made on the row as stored: what another session wrote meanwhile is kept, and
// the amounts come back added to it.
TEST_P(TableAddToRowTest, KeepsAChangeAnotherSessionMade) {
    fill(2);
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(stock().schema(), "stock");
    ASSERT_TRUE(theirs->go(2));
    theirs->replace("reserved", Value(int64_t{5}));
    std::vector<Value> returned;
    ASSERT_TRUE(stock().addToRow(2, {{"reserved", Value(int64_t{3})}}, &returned));
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].integer(), 8);
    theirs->refresh();
    EXPECT_EQ(theirs->get("reserved").integer(), 8);
    // The lock taken for the move was given back.
    ASSERT_TRUE(theirs->lock(LockRetry{1}));
    if (stock().database().lockBackend() != nullptr) {
        try {
            (void)stock().addToRow(2, {{"reserved", Value(int64_t{1})}});
            FAIL() << "a move through another session's lock";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), StoreErrorCode::RecordLocked);
        }
        EXPECT_EQ(storedText(2, "reserved"), "8");
    }
    theirs->unlock();
}

// The current row, when it is the row moved, shows the moved fields as stored; another
// current row is left as it was; rows read ahead come back as stored when a scan goes on.
TEST_P(TableAddToRowTest, CurrentAndReadAheadRowsAreNotLeftStale) {
    fill(40);
    stock().goTop();
    stock().skip(3);  // row 4, with rows after it read ahead
    ASSERT_EQ(stock().recno(), 4);
    ASSERT_TRUE(stock().addToRow(4, {{"reserved", Value(int64_t{2})}}));
    EXPECT_EQ(stock().recno(), 4);
    EXPECT_EQ(stock().get("reserved").integer(), 2);
    EXPECT_EQ(stock().get("name").text(), "Item");
    ASSERT_TRUE(stock().addToRow(9, {{"reserved", Value(int64_t{6})}}));
    EXPECT_EQ(stock().recno(), 4);
    EXPECT_EQ(stock().get("reserved").integer(), 2);
    stock().skip(5);
    ASSERT_EQ(stock().recno(), 9);
    EXPECT_EQ(stock().get("reserved").integer(), 6);
    // The current row moved again by another session first: the current record shows both.
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(stock().schema(), "stock");
    ASSERT_TRUE(theirs->go(9));
    theirs->replace("reserved", Value(int64_t{100}));
    ASSERT_TRUE(stock().addToRow(9, {{"reserved", Value(int64_t{1})}}));
    EXPECT_EQ(stock().get("reserved").integer(), 101);
}

// A deleted row is moved only while deleted rows are shown; a number that names no row
// moves nothing. Either way false, and the table stands where it stood.
TEST_P(TableAddToRowTest, PassesOverDeletedAndMissingRows) {
    fill(3);
    ASSERT_TRUE(stock().go(2));
    stock().deleteRecord();
    ASSERT_TRUE(stock().go(1));
    EXPECT_FALSE(stock().addToRow(2, {{"reserved", Value(int64_t{1})}}));
    EXPECT_FALSE(stock().addToRow(99, {{"reserved", Value(int64_t{1})}}));
    std::vector<Value> returned;
    EXPECT_FALSE(stock().addToRow(2, {{"reserved", Value(int64_t{1})}}, &returned));
    EXPECT_TRUE(returned.empty());
    EXPECT_EQ(storedText(2, "reserved"), "0");
    EXPECT_EQ(stock().recno(), 1);
    stock().setShowDeleted(true);
    EXPECT_TRUE(stock().addToRow(2, {{"reserved", Value(int64_t{1})}}));
    EXPECT_EQ(storedText(2, "reserved"), "1");
}

// A hidden key that reads a moved field follows the move, so a seek on the new key finds
// the row; the table goes back to the row it stood on.
TEST_P(TableAddToRowTest, KeepsHiddenKeysThatReadAMovedField) {
    fill(3);
    ASSERT_TRUE(stock().go(1));
    std::vector<Value> returned;
    ASSERT_TRUE(stock().addToRow(3, {{"onhand", Value(int64_t{5})}}, &returned));
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].integer(), 35);
    EXPECT_EQ(stock().recno(), 1);
    ASSERT_TRUE(stock().setOrder("standing"));
    EXPECT_TRUE(stock().seek(Value("S3                35"), SeekMode::Exact));
    EXPECT_EQ(stock().recno(), 3);
    EXPECT_FALSE(stock().seek(Value("S3                30"), SeekMode::Exact));
}

// A row the open transaction inserted is moved without its lock (no other session can see
// it), even while another session holds a lock of that number; a rollback undoes the move.
TEST_P(TableAddToRowTest, RowOfTheOpenTransactionNeedsNoLock) {
    fill(1);
    {
        Transaction tx(dataSet().connection());
        Record r(stock().schema());
        r.set("sku", Value("NEW"));
        const int64_t recno = stock().append(r);
        auto other = secondStore();
        auto theirs = other->dataSet("testdata")->open(stock().schema(), "stock");
        const bool locking = stock().database().lockBackend() != nullptr;
        if (locking) {
            // They hold the new row's number and row 1: the new row moves, row 1 does not.
            ASSERT_TRUE(theirs->database().locks().lockRecord(theirs->lockTable(), recno,
                                                              LockRetry{1}));
            ASSERT_TRUE(theirs->go(1));
            ASSERT_TRUE(theirs->lock(LockRetry{1}));
            EXPECT_THROW((void)stock().addToRow(1, {{"reserved", Value(int64_t{1})}}),
                         StoreError);
        }
        EXPECT_TRUE(stock().addToRow(recno, {{"reserved", Value(int64_t{2})}}));
        EXPECT_EQ(stock().get("reserved").integer(), 2);
        theirs->unlockAll();
    }
    EXPECT_EQ(storedText(1, "reserved"), "0");
    EXPECT_EQ(storedText(2, "reserved"), "gone");
}

// The fields are checked as add() checks them.
TEST_P(TableAddToRowTest, RefusesFieldsThatAreNotNumbers) {
    fill(1);
    EXPECT_THROW((void)stock().addToRow(1, {{"name", Value(int64_t{1})}}), std::invalid_argument);
    EXPECT_THROW((void)stock().addToRow(1, {{"nothing", Value(int64_t{1})}}), std::out_of_range);
    EXPECT_EQ(storedText(1, "reserved"), "0");
}

QUORVANE_INSTANTIATE_ENGINES(TableAddToRowTest);

}  // namespace
}  // namespace quorvane::platform
