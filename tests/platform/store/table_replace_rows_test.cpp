// Table::replaceRows: the same fields written into many rows by record number, under their
// locks, with the table's current row, read-ahead, deleted marks and filter kept right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class TableReplaceRowsTest : public testing::StoreTest {
protected:
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"cust",
                       DatabaseKind::DataSet,
                       {{"custnum", 'N', 10, 0},
                        {"lastname", 'C', 12, 0},
                        {"firstname", 'C', 8, 0},
                        {"balance", 'N', 10, 2},
                        {"active", 'L', 1, 0}},
                       {{"custnum", "custnum"},
                        {"name", "upper(lastname)+upper(firstname)"},
                        {"standing", "upper(firstname)+str(balance,10,2)"}}});
    }

    Table& cust() {
        if (!m_cust) {
            Database& db = dataSet();
            db.createTable(*m_registry.find("cust"));
            m_cust = db.open(*m_registry.find("cust"), "cust");
        }
        return *m_cust;
    }

    /// Rows 1..count, customer n named "Name<n>", balance 0, active.
    void fill(int64_t count) {
        std::vector<Record> rows;
        for (int64_t n = 1; n <= count; ++n) {
            Record r(cust().schema());
            r.set("custnum", Value(n));
            r.set("lastname", Value("Name" + std::to_string(n)));
            r.set("firstname", Value("F"));
            r.set("balance", Value("0"));
            r.set("active", Value(true));
            rows.push_back(std::move(r));
        }
        cust().appendAll(rows);
    }

    /// Each row's balance in record order, read by another opening of the table.
    std::vector<std::string> balances() {
        auto t = dataSet().open(*m_registry.find("cust"), "cust_check");
        t->setShowDeleted(true);
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->get("balance").decimal().toString(2));
        }
        return out;
    }

    void TearDown() override {
        m_cust.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<Table> m_cust;
};

// More rows than one statement names, and a count that is no power of two, so the last
// statement repeats a record number; every named row takes the values (cut to the field),
// no other row does.
TEST_P(TableReplaceRowsTest, WritesEveryNamedRowAndNoOther) {
    fill(700);
    std::vector<int64_t> odd;
    for (int64_t n = 1; n <= 700; n += 2) {
        odd.push_back(n);
    }
    odd.push_back(9999);  // no such row
    cust().replaceRows(odd, {{"balance", Value("12.345")}, {"firstname", Value("Longer name")}});
    const std::vector<std::string> all = balances();
    ASSERT_EQ(all.size(), 700u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], i % 2 == 0 ? "12.35" : "0.00") << "row " << i + 1;
    }
    ASSERT_TRUE(cust().go(699));
    EXPECT_EQ(cust().get("firstname").text(), "Longer n");
    ASSERT_TRUE(cust().go(700));
    EXPECT_EQ(cust().get("firstname").text(), "F");
}

// The current row shows the new values at once, and rows read ahead before the write come
// back as written when the scan goes on.
TEST_P(TableReplaceRowsTest, CurrentAndReadAheadRowsShowTheNewValues) {
    fill(40);
    cust().goTop();
    cust().skip(3);  // row 4, with rows after it read ahead
    ASSERT_EQ(cust().recno(), 4);
    std::vector<int64_t> rows;
    for (int64_t n = 4; n <= 40; ++n) {
        rows.push_back(n);
    }
    cust().replaceRows(rows, {{"balance", Value("7")}});
    EXPECT_EQ(cust().recno(), 4);
    EXPECT_EQ(cust().get("balance").decimal().toString(2), "7.00");
    for (cust().skip(); !cust().eof(); cust().skip()) {
        EXPECT_EQ(cust().get("balance").decimal().toString(2), "7.00") << cust().recno();
    }
}

// An expression key that reads a written field is worked out for each row, and the table
// stands where it stood.
TEST_P(TableReplaceRowsTest, KeepsExpressionKeysCurrent) {
    fill(5);
    ASSERT_TRUE(cust().setOrder("name"));
    ASSERT_TRUE(cust().seek(Value("NAME5")));
    cust().replaceRows({2, 3}, {{"lastname", Value("Brown")}});
    EXPECT_EQ(cust().recno(), 5);
    EXPECT_FALSE(cust().seek(Value("NAME2")));
    ASSERT_TRUE(cust().seek(Value("BROWN       F")));
    EXPECT_EQ(cust().recno(), 2);
    cust().skip();
    EXPECT_EQ(cust().recno(), 3);
    EXPECT_EQ(cust().get("lastname").text(), "Brown");
}

// A key that reads only written fields takes the same value in every row named, whether
// the current row is among them or not, and the table stands where it stood.
TEST_P(TableReplaceRowsTest, WritesKeysOfWrittenFieldsIntoEveryRow) {
    fill(6);
    ASSERT_TRUE(cust().go(5));
    cust().replaceRows({2, 4, 9}, {{"firstname", Value("Ada")}, {"balance", Value("3.5")}});
    EXPECT_EQ(cust().recno(), 5);
    EXPECT_EQ(cust().get("firstname").text(), "F");
    ASSERT_TRUE(cust().go(1));
    cust().replaceRows({1, 6}, {{"firstname", Value("Bo")}, {"balance", Value("1")}});
    EXPECT_EQ(cust().get("firstname").text(), "Bo");
    ASSERT_TRUE(cust().setOrder("standing"));
    ASSERT_TRUE(cust().seek(Value("ADA")));
    EXPECT_EQ(cust().recno(), 2);
    cust().skip();
    EXPECT_EQ(cust().recno(), 4);
    ASSERT_TRUE(cust().seek(Value("BO")));
    EXPECT_EQ(cust().recno(), 1);
    cust().skip();
    EXPECT_EQ(cust().recno(), 6);
    cust().skip();
    EXPECT_EQ(cust().get("firstname").text(), "F");
    EXPECT_EQ(cust().recno(), 3);
    EXPECT_EQ(balances(), (std::vector<std::string>{"1.00", "3.50", "0.00", "3.50", "0.00", "1.00"}));
}

// One row held by another session: nothing is written, and the locks taken for the write
// are given back while those the session held before are kept.
TEST_P(TableReplaceRowsTest, RefusedLockWritesNothing) {
    fill(4);
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(cust().schema(), "cust");
    ASSERT_TRUE(theirs->go(3));
    ASSERT_TRUE(theirs->lock(LockRetry{1}));
    ASSERT_TRUE(cust().go(1));
    ASSERT_TRUE(cust().lock());
    try {
        cust().replaceRows({1, 2, 3}, {{"balance", Value("5")}});
        FAIL() << "write through another session's lock";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), StoreErrorCode::RecordLocked);
    }
    EXPECT_EQ(balances(), (std::vector<std::string>{"0.00", "0.00", "0.00", "0.00"}));
    ASSERT_TRUE(theirs->go(2));
    EXPECT_TRUE(theirs->lock(LockRetry{1}));  // not kept by the refused write
    theirs->unlock();
    ASSERT_TRUE(theirs->go(3));
    theirs->unlock();

    cust().replaceRows({1, 2, 3}, {{"balance", Value("5")}});
    EXPECT_EQ(balances(), (std::vector<std::string>{"5.00", "5.00", "5.00", "0.00"}));
    ASSERT_TRUE(cust().go(1));
    EXPECT_TRUE(cust().isLocked());  // held before the write, held after it
    ASSERT_TRUE(theirs->go(2));
    EXPECT_TRUE(theirs->lock(LockRetry{1}));
    theirs->unlock();
    cust().unlock();
}

// A deleted row named is written and stays deleted and hidden; the filter goes on choosing
// the rows by their new values.
TEST_P(TableReplaceRowsTest, DeletedMarksAndFilterStay) {
    fill(4);
    ASSERT_TRUE(cust().go(2));
    cust().deleteRecord();
    cust().setFilter([](const Record& r) { return r.get("active").logical(); });
    cust().replaceRows({2, 3}, {{"active", Value(false)}, {"balance", Value("1")}});
    std::vector<int64_t> seen;
    for (cust().goTop(); !cust().eof(); cust().skip()) {
        seen.push_back(cust().recno());
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 4}));
    EXPECT_EQ(balances(), (std::vector<std::string>{"0.00", "1.00", "1.00", "0.00"}));
    cust().setFilter(nullptr);
    cust().setShowDeleted(true);
    ASSERT_TRUE(cust().go(2));
    EXPECT_TRUE(cust().deleted());
    EXPECT_FALSE(cust().get("active").logical());
}

QUORVANE_INSTANTIATE_ENGINES(TableReplaceRowsTest);

}  // namespace
}  // namespace quorvane::platform
