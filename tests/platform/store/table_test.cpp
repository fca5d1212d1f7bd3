/*
 * These tests drive a table cursor through its whole life against a real store: rows are appended,
 * walked in record and tag order, sought, rewritten, locked, deleted and packed, and the results
 * are read back. Most checks come down to which customer numbers a walk yields, so order, filter
 * and deleted-mark settings are judged by the same yardstick. Where the stored state matters
 * rather than the cursor's own copy, a second opening or a second session reads it. Transactions
 * roll back when their scope ends without a commit, and several tests rely on that. A last test
 * needs no store and checks how names are matched in schemas and in the registry.
 */
#include <gtest/gtest.h>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class TableTest : public testing::StoreTest {
protected:
    // The tags cover different kinds of key: a bare number, a bare text field, padded and
    // upper-cased expressions, a date turned into text, a negated logical, and "newest", which
    // reads the same field as "custnum" but runs downwards.
    void declare(SchemaRegistry& r) override {
        r.add(TableDef{"cust",
                       DatabaseKind::DataSet,
                       {{"custnum", 'N', 10, 0},
                        {"lastname", 'C', 12, 0},
                        {"firstname", 'C', 8, 0},
                        {"balance", 'N', 10, 2},
                        {"since", 'D', 8, 0},
                        {"active", 'L', 1, 0},
                        {"notes", 'M', 10, 0}},
                       {{"custnum", "custnum"},
                        {"name", "upper(lastname)+upper(firstname)"},
                        {"since", "dtos(since)"},
                        {"lastname", "lastname"},
                        {"newest", "custnum", true},
                        {"inactive", "!active"}}});
    }

    // The first call creates the table and opens it, later calls return the same cursor, so
    // position, order, filter and locks carry over between statements of a test. The reference is
    // good only until m_cust is reset.
    Table& cust() {
        if (!m_cust) {
            Database& db = dataSet();
            db.createTable(*m_registry.find("cust"));
            m_cust = db.open(*m_registry.find("cust"), "cust");
        }
        return *m_cust;
    }

    // Appends through the shared cursor and leaves it on the new row, which tests use by replacing
    // fields straight afterwards. The fields since, active and notes are left unset.
    void add(int64_t num, const char* last, const char* first, const char* balance = "0") {
        Record r(cust().schema());
        r.set("custnum", Value(num));
        r.set("lastname", Value(last));
        r.set("firstname", Value(first));
        r.set("balance", Value(balance));
        cust().append(r);
    }

    // Returns customer numbers, not record numbers, in whatever order and under whatever filter
    // the table has at the time. It moves the table and leaves it at the end, so a caller that
    // needs a current row must go or seek again.
    std::vector<int64_t> walk(Table& t) {
        std::vector<int64_t> nums;
        for (t.goTop(); !t.eof(); t.skip()) {
            nums.push_back(t.get("custnum").integer());
        }
        return nums;
    }

    // The table is closed before the base class takes down its part, so the cursor never outlives
    // what the base class cleans up.
    void TearDown() override {
        m_cust.reset();
        StoreTest::TearDown();
    }

    // Null until cust() is first called, and null again after a test closes the table itself.
    std::unique_ptr<Table> m_cust;
};

// Covers the conversions made when a row is stored: text is cut to the field width, numbers are
// rounded to the field's decimals and trailing blanks of character fields are dropped.
TEST_P(TableTest, StoresEveryKindAsAWriteWould) {
    Record r(cust().schema());
    r.set("custnum", Value(int64_t{42}));
    r.set("lastname", Value("Abernathy-Smithson"));  // wider than 12
    r.set("firstname", Value("Jo   "));
    // A half is rounded up here: 10.005 in a field of two decimals reads back as 10.01, where
    // rounding to the even digit would give 10.00.
    r.set("balance", Value(Decimal::parseOrThrow("10.005")));
    r.set("since", Value(Date(2026, 2, 28)));
    r.set("active", Value(true));
    // Unlike the character field above, the memo must keep its trailing blanks and its line break
    // unchanged.
    r.set("notes", Value("line one\r\nline two  "));
    int64_t recno = cust().append(r);
    EXPECT_EQ(recno, 1);

    // A separate opening has no copy of the row just appended, so the values below come from the
    // store.
    auto again = dataSet().open(cust().schema(), "c2");
    ASSERT_TRUE(again->go(recno));
    EXPECT_EQ(again->get("lastname").text(), "Abernathy-Sm");
    EXPECT_EQ(again->get("firstname").text(), "Jo");
    EXPECT_EQ(again->get("balance").decimal().toString(2), "10.01");
    EXPECT_EQ(again->get("since").date(), Date(2026, 2, 28));
    EXPECT_TRUE(again->get("active").logical());
    EXPECT_EQ(again->get("notes").text(), "line one\r\nline two  ");

    // A blank row still gives usable values: the date reads as empty and the number as zero.
    again->appendBlank();
    EXPECT_TRUE(again->get("since").date().isEmpty());
    EXPECT_EQ(again->get("balance").decimal(), Decimal());
}

TEST_P(TableTest, WalksRecordOrderAndTagOrders) {
    add(30, "Zeller", "Ann");
    add(10, "adams", "Bob");
    add(20, "Baker", "Cy");
    // With no order set, rows come in the order they were appended, whatever their customer
    // numbers.
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{30, 10, 20}));
    ASSERT_TRUE(cust().setOrder("custnum"));
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{10, 20, 30}));
    ASSERT_TRUE(cust().setOrder("NAME"));  // upper-cased key: adams sorts first
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{10, 20, 30}));
    // Capitals sort before small letters, so Baker and Zeller come first and adams last, giving
    // 20, 30, 10. The name tag put adams first because its key is upper-cased.
    ASSERT_TRUE(cust().setOrder("lastname"));  // exact text: capitals before small letters
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{20, 30, 10}));
    ASSERT_TRUE(cust().setOrder("newest"));
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{30, 20, 10}));
    EXPECT_FALSE(cust().setOrder("nosuchtag"));

    ASSERT_TRUE(cust().setOrder("custnum"));
    cust().goBottom();
    EXPECT_EQ(cust().get("custnum").integer(), 30);
    // One step past the last row reaches the end, where the record number is 0. Stepping back from
    // there lands on the last row again, not on the one before it.
    cust().skip();
    EXPECT_TRUE(cust().eof());
    EXPECT_EQ(cust().recno(), 0);
    cust().skip(-1);
    EXPECT_EQ(cust().get("custnum").integer(), 30);
    cust().goTop();
    // The beginning behaves differently from the end: stepping back from the first row sets bof,
    // but the first row stays current and readable.
    cust().skip(-1);
    EXPECT_TRUE(cust().bof());
    EXPECT_EQ(cust().get("custnum").integer(), 10);
}

TEST_P(TableTest, SeeksExactAndByPrefix) {
    add(1, "Smith", "John");
    add(2, "Smithers", "Al");
    add(3, "Smith", "Adam");
    add(4, "Jones", "Mary");
    ASSERT_TRUE(cust().setOrder("name"));

    // The expression key is padded: "SMITH" + 7 blanks + first name.
    EXPECT_TRUE(cust().seek(Value("SMITH       ADAM"), SeekMode::Prefix));
    EXPECT_EQ(cust().get("custnum").integer(), 3);
    // Twelve characters fill the lastname part of the key, so this matches only the name Smith.
    // Two rows share it, and ADAM sorts before JOHN, so customer 3 is found.
    EXPECT_TRUE(cust().seek(Value("SMITH       "), SeekMode::Prefix));
    EXPECT_EQ(cust().get("custnum").integer(), 3);
    // This prefix also fits SMITHERS, but a blank sorts before E, so Adam Smith is still the first
    // match.
    EXPECT_TRUE(cust().seek(Value("SMITH"), SeekMode::Prefix));
    EXPECT_EQ(cust().get("custnum").integer(), 3);
    // Exact matching ignores trailing blanks, as xBase does, but not a missing first name.
    EXPECT_TRUE(cust().seek(Value("SMITH       ADAM"), SeekMode::Exact));
    EXPECT_TRUE(cust().seek(Value("SMITH       ADAM    "), SeekMode::Exact));
    // Only trailing blanks are forgiven. The stored key goes on with a first name after the
    // padding, so the bare last name is not equal to it.
    EXPECT_FALSE(cust().seek(Value("SMITH"), SeekMode::Exact));
    EXPECT_FALSE(cust().seek(Value("SMITHX"), SeekMode::Prefix));
    // A seek that finds nothing does not leave the table on its old row: it stands at the end with
    // found() false.
    EXPECT_TRUE(cust().eof());
    EXPECT_FALSE(cust().found());

    ASSERT_TRUE(cust().setOrder("lastname"));
    EXPECT_TRUE(cust().seek(Value("Smith "), SeekMode::Prefix));  // blank: not Smithers
    EXPECT_EQ(cust().get("lastname").text(), "Smith");
    // Both Smith rows come before Smithers in this order, so two steps from the first match reach
    // the longer name.
    cust().skip();
    EXPECT_EQ(cust().get("lastname").text(), "Smith");
    cust().skip();
    EXPECT_EQ(cust().get("lastname").text(), "Smithers");
    EXPECT_TRUE(cust().seek(Value("Smith"), SeekMode::Exact));
    EXPECT_FALSE(cust().seek(Value("Smit"), SeekMode::Exact));
    EXPECT_TRUE(cust().seek(Value("Smit"), SeekMode::Prefix));

    ASSERT_TRUE(cust().setOrder("custnum"));
    EXPECT_TRUE(cust().seek(Value(int64_t{4})));
    EXPECT_EQ(cust().get("lastname").text(), "Jones");
    EXPECT_FALSE(cust().seek(Value(int64_t{5})));
}

TEST_P(TableTest, ReplaceKeepsExpressionKeysCurrent) {
    add(1, "Smith", "John");
    ASSERT_TRUE(cust().setOrder("name"));
    cust().goTop();
    cust().replace("lastname", Value("Brown"));
    EXPECT_FALSE(cust().seek(Value("SMITH")));
    // This seek also puts the table back on the row. The failed seek before it left the table at
    // the end, and the replace below needs a current row.
    EXPECT_TRUE(cust().seek(Value("BROWN       JOHN")));
    cust().replace({{"since", Value(Date(2025, 5, 1))}, {"balance", Value("3.333")}});
    ASSERT_TRUE(cust().setOrder("since"));
    EXPECT_TRUE(cust().seek(Value("20250501")));
    EXPECT_EQ(cust().get("balance").decimal().toString(2), "3.33");
}

// A write keeps every expression key right with the fewest reads: a key is written again
// only when it reads a written field, and the row is read again first only when that key
// also reads a field not written (here one another handle of the session changed).
TEST_P(TableTest, ExpressionKeysOfAWriteUnderTheCallersLockReadTheRowAsStored) {
    add(1, "Smith", "John");
    Table& a = cust();
    ASSERT_TRUE(a.setOrder("name"));
    a.goTop();
    // The lock belongs to the session, so the second opening made from the same store can still
    // write the row while this cursor holds it.
    ASSERT_TRUE(a.lock());
    auto b = dataSet().open(*m_registry.find("cust"), "cust_b");
    b->goTop();
    b->replace("firstname", Value("Jack"));

    // The cursor read the row when firstname was still John. Had this write rebuilt the name key
    // from that copy, the seek for JACK below would fail.
    a.replace("balance", Value("5"));  // no key reads it
    EXPECT_TRUE(a.seek(Value("SMITH       JACK")));
    a.replace("lastname", Value("Brown"));  // the name key reads firstname too
    EXPECT_TRUE(a.seek(Value("BROWN       JACK")));
    // A key built from the first name this cursor read at the start would be found here.
    EXPECT_FALSE(a.seek(Value("BROWN       JOHN")));
    a.unlock();
    b.reset();
}

TEST_P(TableTest, DeletedRowsAreHiddenCountedRecalledAndPacked) {
    add(1, "A", "a");
    add(2, "B", "b");
    add(3, "C", "c");
    ASSERT_TRUE(cust().go(2));
    cust().deleteRecord();
    EXPECT_TRUE(cust().deleted());
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 3}));
    // count() leaves out deleted rows while recordCount() includes them, hence 2 against 3 for the
    // same table.
    EXPECT_EQ(cust().count(), 2);
    EXPECT_EQ(cust().recordCount(), 3);
    ASSERT_TRUE(cust().setOrder("custnum"));
    EXPECT_FALSE(cust().seek(Value(int64_t{2})));

    // The deleted row must be made visible first: recall() works on the current row, and the seek
    // above could not reach it while it was hidden.
    cust().setShowDeleted(true);
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 2, 3}));
    ASSERT_TRUE(cust().seek(Value(int64_t{2})));
    cust().recall();
    cust().setShowDeleted(false);
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 2, 3}));

    ASSERT_TRUE(cust().seek(Value(int64_t{1})));
    cust().deleteRecord();
    // The cursor is closed before the pack, since packing gives the rows new record numbers and
    // any position it held would no longer mean the same row.
    m_cust.reset();
    Database& db = dataSet();
    db.pack(*m_registry.find("cust"));
    auto t = db.open(*m_registry.find("cust"), "cust");
    EXPECT_EQ(t->recordCount(), 2);
    ASSERT_TRUE(t->go(1));  // renumbered from 1 in their old order
    EXPECT_EQ(t->get("custnum").integer(), 2);
    ASSERT_TRUE(t->go(2));
    EXPECT_EQ(t->get("custnum").integer(), 3);
    // Numbering goes on from the packed rows: two are left, so the next append is record 3 and no
    // gap remains from the deleted one.
    EXPECT_EQ(t->appendBlank(), 3);
}

TEST_P(TableTest, FilterAndPositionRestore) {
    for (int i = 1; i <= 6; ++i) {
        add(i, "N", "n", i % 2 == 0 ? "5" : "0");
    }
    ASSERT_TRUE(cust().go(3));
    Table::Position here = cust().position();
    cust().setFilter([](const Record& r) { return !r.get("balance").decimal().isZero(); });
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{2, 4, 6}));
    // The filter applies backwards too: from row 6 one step passes over row 5, whose balance is
    // zero, and stops at 4.
    cust().goBottom();
    cust().skip(-1);
    EXPECT_EQ(cust().get("custnum").integer(), 4);
    cust().setFilter(nullptr);
    cust().restore(here);
    EXPECT_EQ(cust().recno(), 3);
    cust().goBottom();
    cust().skip();
    // The end is a position like any other: restoring it must give eof again and not the last row.
    Table::Position end = cust().position();
    cust().goTop();
    cust().restore(end);
    EXPECT_TRUE(cust().eof());
}

TEST_P(TableTest, LogicalKeysOrderFalseFirst) {
    for (int i = 1; i <= 4; ++i) {
        Record r(cust().schema());
        r.set("custnum", Value(int64_t{i}));
        r.set("active", Value(i % 2 == 0));
        cust().append(r);
    }
    ASSERT_TRUE(cust().setOrder("inactive"));
    // The key is "!active", so the active rows 2 and 4 have a false key and come first. Rows with
    // equal keys follow record order.
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{2, 4, 1, 3}));
    EXPECT_TRUE(cust().seek(Value(true)));
    EXPECT_EQ(cust().get("custnum").integer(), 1);
    // The seek left the table on customer 1. Making it active turns its key to false, so it joins
    // 2 and 4 and, having the lowest record number, leads them.
    cust().replace("active", Value(true));
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 2, 4, 3}));
}

// With no rows both ends are true at once. A write without a current row is a misuse by the caller
// and raises std::logic_error, not the StoreError used for refused writes.
TEST_P(TableTest, EmptyTableIsAtBothEnds) {
    cust().goTop();
    EXPECT_TRUE(cust().eof());
    EXPECT_TRUE(cust().bof());
    EXPECT_EQ(cust().recordCount(), 0);
    EXPECT_THROW(cust().replace("lastname", Value("x")), std::logic_error);
}

TEST_P(TableTest, WriteRefusedWhileAnotherSessionHoldsTheRow) {
    add(1, "A", "a");
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(cust().schema(), "cust");
    ASSERT_TRUE(theirs->go(1));
    ASSERT_TRUE(theirs->lock(LockRetry{1}));
    ASSERT_TRUE(cust().go(1));
    // lock() reports a held row by returning false, while the write below, which has to take the
    // lock itself, reports the same thing by throwing.
    EXPECT_FALSE(cust().lock(LockRetry{3}));
    try {
        cust().replace("lastname", Value("B"));
        FAIL() << "write through another session's lock";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), StoreErrorCode::RecordLocked);
    }
    // The row is read again so that the check sees the stored value and not what the refused write
    // may have left in the cursor.
    cust().refresh();
    EXPECT_EQ(cust().get("lastname").text(), "A");
    theirs->unlock();
    cust().replace("lastname", Value("B"));
    theirs->refresh();
    EXPECT_EQ(theirs->get("lastname").text(), "B");
}

// A write the session holds no lock for brings the row back as stored: what another
// session changed meanwhile shows in the current record, the written field as written.
TEST_P(TableTest, WriteWithoutTheCallersLockLeavesTheRowAsStored) {
    add(1, "Smith", "John", "1");
    ASSERT_TRUE(cust().go(1));
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(cust().schema(), "cust");
    ASSERT_TRUE(theirs->go(1));
    theirs->replace("firstname", Value("Jack"));

    cust().replace("balance", Value("2.50"));
    EXPECT_EQ(cust().get("firstname").text(), "Jack");
    EXPECT_EQ(cust().get("balance").decimal().toString(2), "2.50");
    theirs->replace("lastname", Value("Brown"));
    // The sum starts from the balance written just before: 2.50 + 1 = 3.50. The row comes back as
    // stored here too, so the other session's Brown shows although this call touched only the
    // balance.
    cust().add("balance", Value("1"));
    EXPECT_EQ(cust().get("lastname").text(), "Brown");
    EXPECT_EQ(cust().get("balance").decimal().toString(2), "3.50");
    // The lock state is checked only where the database has a lock backend.
    if (cust().database().lockBackend() != nullptr) {
        EXPECT_FALSE(cust().isLocked());
    }
    // The lock taken for each write was given back: the other session may take it.
    theirs->refresh();
    ASSERT_TRUE(theirs->lock(LockRetry{1}));
    theirs->unlock();
}

// A row the open transaction appended is written without its lock (no other session can
// see it), keys and all; once the transaction ends the row's lock rules again, and a row
// whose append was rolled back is reported gone.
TEST_P(TableTest, RowAppendedByTheOpenTransactionIsWrittenWithoutItsLock) {
    add(1, "A", "a");
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(cust().schema(), "cust");
    {
        Transaction tx(dataSet().connection());
        add(2, "Smith", "John", "1");
        EXPECT_TRUE(cust().isUncommittedAppend());
        cust().replace("lastname", Value("Brown"));
        cust().add("balance", Value("2"));
        ASSERT_TRUE(cust().setOrder("name"));
        EXPECT_TRUE(cust().seek(Value("BROWN       JOHN")));
        EXPECT_EQ(cust().get("balance").decimal().toString(2), "3.00");
        // The question is about the current row, not the transaction: row 1 was stored before the
        // transaction began, so the answer turns false while the transaction is still open.
        ASSERT_TRUE(cust().go(1));
        EXPECT_FALSE(cust().isUncommittedAppend());
        tx.commit();
    }
    ASSERT_TRUE(cust().go(2));
    EXPECT_FALSE(cust().isUncommittedAppend());
    ASSERT_TRUE(theirs->go(2));
    EXPECT_EQ(theirs->get("lastname").text(), "Brown");
    ASSERT_TRUE(theirs->lock(LockRetry{1}));
    if (cust().database().lockBackend() != nullptr) {
        try {
            cust().replace("lastname", Value("Green"));
            FAIL() << "write through another session's lock";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), StoreErrorCode::RecordLocked);
        }
    }
    theirs->unlock();

    {
        Transaction tx(dataSet().connection());
        {
            // The inner transaction ends without a commit, so its append is undone while the outer
            // one goes on. The cursor still stands on the vanished row, and both ways of writing
            // it must fail instead of silently changing nothing.
            Transaction inner(dataSet().connection());
            add(3, "Gone", "g");
        }
        EXPECT_THROW(cust().replace("lastname", Value("Back")), StoreError);
        EXPECT_THROW(cust().add("balance", Value("1")), StoreError);
        tx.commit();
    }
    cust().goTop();
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 2}));
}

TEST_P(TableTest, RolledBackAppendLeavesNothing) {
    add(1, "A", "a");
    {
        Transaction tx(dataSet().connection());
        add(2, "B", "b");
        add(3, "C", "c");
    }
    // The cursor may still stand on a row that was rolled back, so it is moved to a stored row
    // first.
    cust().goTop();
    EXPECT_EQ(cust().recordCount(), 1);
    {
        Transaction tx(dataSet().connection());
        add(2, "B", "b");
        tx.commit();
    }
    EXPECT_EQ(walk(cust()), (std::vector<int64_t>{1, 2}));
}

TEST_P(TableTest, GoLockingRowReadsTheRowAsStoredAndKeepsItLockedForTheTransaction) {
    add(1, "A", "a");
    add(2, "B", "b");
    auto other = secondStore();
    auto theirs = other->dataSet("testdata")->open(cust().schema(), "cust");
    ASSERT_TRUE(cust().go(1));
    ASSERT_TRUE(theirs->go(1));
    // This cursor read row 1 before the change, so its copy still says A. Only a fresh read inside
    // goLockingRow can show C below.
    theirs->replace("lastname", Value("C"));
    Database& db = theirs->database();
    // A database with deleted marks keeps the rows in "cust__all". The probe must name that table
    // to ask for the very rows that were locked.
    const std::string stored = db.qualified(db.hasDeletedMarks() ? "cust__all" : "cust");
    // An empty suffix means the dialect has no way to ask for a row and be refused at once, so the
    // probe is left out for it.
    const std::string refusing = db.connection().dialect().lockRowsSuffix();
    {
        Transaction tx(dataSet().connection());
        ASSERT_TRUE(cust().goLockingRow(1));
        EXPECT_EQ(cust().recno(), 1);
        EXPECT_EQ(cust().get("lastname").text(), "C");
        if (!refusing.empty()) {
            // Another transaction asking for the row without waiting is refused.
            Transaction theirTx(db.connection());
            try {
                Statement& st = db.connection().cached("SELECT _recno FROM " + stored +
                                                       " WHERE _recno = ?" + refusing);
                st.bind(1, Value(int64_t{1}));
                (void)st.step();
                FAIL() << "the row was not locked";
            } catch (const StoreError& e) {
                // The refusal comes from the database's own row lock, so the code is InUse, not
                // the RecordLocked that the table's record locks give.
                EXPECT_EQ(e.code(), StoreErrorCode::InUse);
            }
        }
        // A missing record is an ordinary false, not an error, and leaves the table at the end
        // like a failed seek.
        EXPECT_FALSE(cust().goLockingRow(99));
        EXPECT_TRUE(cust().eof());
        tx.commit();
    }
    ASSERT_TRUE(cust().goLockingRow(2));
    EXPECT_EQ(cust().get("lastname").text(), "B");
}

// Each order's reads are kept while the table goes between tags: they must follow the filter,
// the deleted-mark setting, the rows written and the tags added since they were first used.
TEST_P(TableTest, OrdersTakenAgainFollowTheFilterDeletedRowsAndWritesSinceFirstUse) {
    add(3, "Cole", "Ann", "5");
    add(1, "Abel", "Bo", "0");
    add(2, "Baker", "Cy", "5");
    // Sets the tag and walks it in one step; an empty name goes back to record order. The
    // expectation inside does not stop the test, so a tag that cannot be set shows up in the walk
    // as well.
    auto walkIn = [&](std::string_view tag) {
        EXPECT_TRUE(cust().setOrder(tag));
        return walk(cust());
    };
    EXPECT_EQ(walkIn("custnum"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(walkIn("name"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(walkIn(""), (std::vector<int64_t>{3, 1, 2}));

    // Only balances above 1 pass, which leaves customers 3 and 2. The tags were all used before
    // the filter was set, so a kept read that ignored it would still return customer 1.
    cust().setFilter(TableFilter{{{"balance", Comparison::Greater, Value("1")}}, {}});
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 2}));
    EXPECT_EQ(walkIn("custnum"), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(walkIn(""), (std::vector<int64_t>{3, 2}));
    cust().setFilter(nullptr);

    ASSERT_TRUE(cust().setOrder("custnum"));
    ASSERT_TRUE(cust().seek(Value(int64_t{2})));
    cust().deleteRecord();
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 1}));
    cust().setShowDeleted(true);
    EXPECT_EQ(walkIn("custnum"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 2, 1}));
    cust().setShowDeleted(false);
    EXPECT_EQ(walkIn("custnum"), (std::vector<int64_t>{1, 3}));

    // The new row must turn up in tags that have already been read: last in "newest", after Cole
    // in "name" and first in "custnum". Customer 2 stays hidden as deleted.
    add(0, "Zed", "Al", "5");
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 1, 0}));
    EXPECT_EQ(walkIn("name"), (std::vector<int64_t>{1, 3, 0}));
    EXPECT_EQ(walkIn("custnum"), (std::vector<int64_t>{0, 1, 3}));

    // The tag is added to a table already open and in use. First names sort Al, Ann, Bo, which
    // gives customers 0, 3, 1.
    cust().addFieldTag("byfirst", "firstname", false);
    EXPECT_EQ(walkIn("byfirst"), (std::vector<int64_t>{0, 3, 1}));
    EXPECT_EQ(walkIn("newest"), (std::vector<int64_t>{3, 1, 0}));
    EXPECT_EQ(walkIn(" BYFIRST "), (std::vector<int64_t>{0, 3, 1}));
    EXPECT_EQ(cust().order(), "byfirst");
    // An unknown tag is refused without dropping the order that was set before.
    EXPECT_FALSE(cust().setOrder("nosuchtag"));
    EXPECT_EQ(cust().order(), "byfirst");

    // Another opening keeps its own reads and sees the same rows.
    auto again = dataSet().open(cust().schema(), "c2");
    ASSERT_TRUE(again->setOrder("newest"));
    EXPECT_EQ(walk(*again), (std::vector<int64_t>{3, 1, 0}));
}

// A change of order keeps the row; a seek and the steps from it use the order now set, with a
// filter standing across the changes.
TEST_P(TableTest, BackAndForthBetweenTagsKeepsTheRowAndSeeksInTheOrderSet) {
    for (int i = 1; i <= 8; ++i) {
        add(i, i % 2 == 0 ? "Even" : "Odd", "x", i > 2 ? "5" : "0");
    }
    cust().setFilter(TableFilter{{{"balance", Comparison::Greater, Value("1")}}, {}});
    // From the second round on, each tag has been used before, so the same steps must also hold
    // when its reads are taken up again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(cust().setOrder("custnum"));
        ASSERT_TRUE(cust().seek(Value(int64_t{5})));
        const int64_t at = cust().recno();
        ASSERT_TRUE(cust().setOrder("newest"));
        EXPECT_EQ(cust().recno(), at);
        // From customer 5 the downward order leads to 4. Under the lastname tag 4 is an Even row,
        // and the visible Even rows run 4, 6, 8, so the next step there gives 6.
        cust().skip();
        EXPECT_EQ(cust().get("custnum").integer(), 4);
        ASSERT_TRUE(cust().setOrder("lastname"));
        EXPECT_EQ(cust().get("custnum").integer(), 4);
        cust().skip();
        EXPECT_EQ(cust().get("custnum").integer(), 6);
        // Customer 1 is the first Odd row stored, but its balance of 0 fails the filter, so the
        // seek lands on 3.
        ASSERT_TRUE(cust().seek(Value("Odd")));
        EXPECT_EQ(cust().get("custnum").integer(), 3);
        ASSERT_TRUE(cust().setOrder("newest"));
        EXPECT_FALSE(cust().seek(Value(int64_t{2})));  // stored, but filtered out
        cust().goTop();
        EXPECT_EQ(cust().get("custnum").integer(), 8);
    }
}

// GoogleTest runs a TEST_P body only for the parameters of an instantiation, so the tests above
// depend on this line. The plain TEST below does not.
QUORVANE_INSTANTIATE_ENGINES(TableTest);

// Field and tag look-ups by name ignore case and the blanks either side, and nothing else.
TEST(TableSchemaNames, FindFieldsAndTagsCaseBlindAndNothingElse) {
    // The names are chosen to be easily confused: "last" is the beginning of "lastname", and "A_b"
    // mixes case with an underscore.
    TableSchema s(TableDef{"Names",
                           DatabaseKind::DataSet,
                           {{"zeta", 'C', 4, 0},
                            {"last", 'C', 4, 0},
                            {"lastname", 'C', 4, 0},
                            {"a1", 'N', 4, 0},
                            {"A_b", 'C', 4, 0}},
                           {{"byLast", "lastname"}}});
    // The number is the field's place in the definition, or -1 when there is none. Shortened and
    // lengthened names must miss, a blank does not stand for an underscore, and a tab in front is
    // not stripped as a blank is.
    const std::vector<std::pair<std::string, int>> cases = {
        {"zeta", 0},     {"ZETA", 0},       {"  Zeta  ", 0}, {"last", 1}, {"LastName", 2},
        {"lastnam", -1}, {"lastnamex", -1}, {"a1", 3},       {"A1", 3},   {"a_B", 4},
        {"a b", -1},     {"", -1},          {"   ", -1},     {"zet", -1}, {"\tzeta", -1},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(s.fieldIndex(name), index) << "'" << name << "'";
    }
    EXPECT_EQ(s.field(" LASTNAME")->name, "lastname");
    EXPECT_EQ(s.field("nope"), nullptr);
    ASSERT_NE(s.tag(" BYLAST "), nullptr);
    // A look-up ignores case, but the definition keeps the spelling it was declared with.
    EXPECT_EQ(s.tag("bylast")->def.name, "byLast");
    EXPECT_EQ(s.tag("bylas"), nullptr);

    // Since look-ups ignore case, two fields that differ only in case could not be told apart, so
    // the schema refuses them when it is built.
    EXPECT_THROW(TableSchema(TableDef{
                     "twice", DatabaseKind::DataSet, {{"one", 'C', 4, 0}, {"ONE", 'C', 4, 0}}, {}}),
                 std::logic_error);

    // The registry follows the same rules for table names: "ord" and "Orders" live side by side,
    // "orde" matches neither, and a second "ORDERS" is refused.
    SchemaRegistry r;
    r.add(TableDef{"Orders", DatabaseKind::DataSet, {{"num", 'N', 6, 0}}, {}});
    r.add(TableDef{"ord", DatabaseKind::DataSet, {{"num", 'N', 6, 0}}, {}});
    ASSERT_NE(r.find(" oRDers "), nullptr);
    EXPECT_EQ(r.find("ORDERS")->name(), "Orders");
    EXPECT_EQ(r.find("ORD")->name(), "ord");
    EXPECT_EQ(r.find("orde"), nullptr);
    EXPECT_THROW(r.add(TableDef{"ORDERS", DatabaseKind::DataSet, {{"num", 'N', 6, 0}}, {}}),
                 std::logic_error);
}

}  // namespace
}  // namespace quorvane::platform
