/*
 * Checks record locking between two handles on the same data: a second handle to `cust` holds a
 * lock while the session under test tries for the same record, and the return value, message,
 * selected area and retry setting are compared. The later tests cover the comparison of a memory
 * copy with the stored row, and the writing of such a copy. SetUp gives each test the same two
 * customers, 7 and then 8, so goTop stands on 7 and a skip leads to 8.
 */
#include "core/record_locks.h"

#include "core/core_fixture.h"
#include "core/table_open.h"
#include "platform/store/store.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class RecordLocksTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        addRow("cust", {{"custnum", Value(7)},
                        {"lastname", Value("Smithson")},
                        {"balance", Value(platform::Decimal::parseOrThrow("12.50"))}});
        addRow("cust", {{"custnum", Value(8)}, {"lastname", Value("Jones")}});
        core::OPENTABLE(session(), "cust", session().dataSet.datadir);
        cust = session().area("cust");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // `cust` without checking it.
        ASSERT_NE(cust, nullptr);
    }
    /// The other session's copy of `cust`, standing on customer `custnum`.
    std::unique_ptr<platform::Table> otherCust(int64_t custnum) {
        // These are EXPECT checks because the fatal ASSERT macros need a function that returns
        // void. The caller owns the handle, and a lock taken through it competes with the
        // session's own.
        auto t = otherDataSet().open(schema("cust"), "cust");
        EXPECT_TRUE(t->setOrder("custnum"));
        EXPECT_TRUE(t->seek(Value(custnum), platform::SeekMode::Exact));
        return t;
    }
    platform::Table* cust = nullptr;
};

TEST_P(RecordLocksTest, LockCustOfACustomerLockedElsewhereFailsQuietly) {
    auto other = otherCust(7);
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    EXPECT_FALSE(core::LockCust(session(), 7));
    EXPECT_TRUE(m_ui.shown().empty());
    EXPECT_EQ(session().lockRetry.attempts, platform::LockRetry::kUntilGranted);
    EXPECT_EQ(session().selected(), "cust");
    // The second LockCust can succeed only once this lock is gone, which shows that the first
    // refusal came from the lock and not from the customer.
    other->unlock();
    EXPECT_TRUE(core::LockCust(session(), 7));
    EXPECT_TRUE(cust->isLocked());
    EXPECT_EQ(cust->order(), "custnum");
}

TEST_P(RecordLocksTest, LockCustOfAMissingCustomerSaysSo) {
    EXPECT_FALSE(core::LockCust(session(), 77));
    EXPECT_EQ(m_ui.lastMessage(), " Error!  Customer record not found for customer #:         77");
    EXPECT_EQ(session().selected(), "cust");
}

TEST_P(RecordLocksTest, LockedSetsTheSessionBackToUntilGranted) {
    session().lockRetry.attempts = 3;
    cust->goTop();
    EXPECT_TRUE(core::Locked(session(), *cust, 1));
    EXPECT_EQ(session().lockRetry.attempts, platform::LockRetry::kUntilGranted);

    auto other = otherCust(8);
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    // The refused lock must reset the count as the granted one above did, so a short retry setting
    // cannot leak into the next lock.
    session().lockRetry.attempts = 10;
    cust->skip();
    EXPECT_FALSE(core::Locked(session(), *cust, 2));
    EXPECT_EQ(session().lockRetry.attempts, platform::LockRetry::kUntilGranted);
}

TEST_P(RecordLocksTest, LockRecOfALockedRecordShowsTheMessage) {
    auto other = otherCust(8);
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    cust->goTop();
    cust->skip();
    // The other handle keeps its lock to the end of the test, so waiting until granted would never
    // finish; the count must be finite.
    session().lockRetry.attempts = 2;
    EXPECT_FALSE(core::LockRec(session(), *cust));
    EXPECT_EQ(m_ui.lastMessage(),
              "Record is locked by another user. \r\rTrying to lock table: cust\r       Record "
              "Number:          2");
}

TEST_P(RecordLocksTest, QxUnlockAllReleasesEveryRecordLock) {
    cust->goTop();
    ASSERT_TRUE(core::LockRec(session(), *cust));
    cust->skip();
    ASSERT_TRUE(core::LockRec(session(), *cust));
    EXPECT_EQ(session().locks().recordLockCount(), 2);
    core::QX_Unlock_All(session());
    EXPECT_EQ(session().locks().recordLockCount(), 0);
    // A lock from the other handle proves that the release reached the store, not just the
    // session's own count.
    auto other = otherCust(7);
    EXPECT_TRUE(other->lock(platform::LockRetry{1}));
}

struct DirtyCase {
    const char* name;
    const char* field;  // changed in the memory copy; "" for none
    Value value;
    const char* skip;
    bool dirty;
};

TEST_P(RecordLocksTest, DirtyDataComparesTheMemoryCopy) {
    // Trailing blanks do not count as a change, and 12.5 equals the stored 12.50. "Smith" must
    // still differ from "Smithson", though it is the start of it. In the skip column, "BAL" and
    // "last" match `balance` and `lastname` by their beginning and in either case.
    const DirtyCase cases[] = {
        {"unchanged copy", "", Value(), "", false},
        {"text with trailing blanks", "lastname", Value("Smithson   "), "", false},
        {"changed text", "lastname", Value("Smithsen"), "", true},
        {"shortened text", "lastname", Value("Smith"), "", true},
        {"cleared text", "lastname", Value(""), "", true},
        {"same number", "balance", Value(platform::Decimal::parseOrThrow("12.5")), "", false},
        {"changed number", "balance", Value(platform::Decimal::parseOrThrow("12.51")), "", true},
        {"changed field skipped", "balance", Value(99), "BAL", false},
        {"skip in small letters", "lastname", Value("X"), "last", false},
    };
    cust->goTop();
    for (const DirtyCase& c : cases) {
        // A fresh copy for each case keeps one case's change from making the next one dirty.
        platform::Record memory = cust->record();
        if (*c.field != '\0') {
            memory.set(c.field, c.value);
        }
        EXPECT_EQ(core::DirtyData(session(), "cust", memory, "", c.skip, "", "", ""), c.dirty)
            << c.name;
    }
}

TEST_P(RecordLocksTest, DoTableUpdateWritesTheBufferedRow) {
    cust->goTop();
    platform::Record buffered = cust->record();
    buffered.set("lastname", Value("Smythe"));
    session().startup.versioncode = 53;
    EXPECT_TRUE(core::DoTableUpdate(session(), "cust", buffered));
    EXPECT_EQ(m_ui.messages(platform::MessageKind::Message).size(), 1u);
    EXPECT_EQ(otherCust(7)->get("lastname"), Value("Smythe"));
}

QUORVANE_INSTANTIATE_ENGINES(RecordLocksTest);

}  // namespace
}  // namespace quorvane::testing
