/*
 * Proves that order saves survive a killed process and two processes writing at once. The kill
 * test first runs an order and its refund undisturbed, keeps snapshots of the tables after each
 * save and counts the writes. It then forks one child per write index, kills it there, compares
 * the tables with the snapshots and lets a new process run the stopped save again. The concurrency
 * test starts two child workstations on the same main orders and checks the totals of rows and the
 * uniqueness of their numbers. Both read results back through the parent's own store, never from
 * the child's memory.
 */
#include "order_entry/order_save.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_numbers.h"
#include "order_entry/order_split.h"
#include "order_entry/order_save_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/child_processes.h"

namespace quorvane::order_entry::savetest {
namespace {

using platform::Value;

/// The two saves of the program: a three-line order whose third line splits off into a
/// back order, then a refund of it that restocks its line. Returns 0 when both saved.
int saveBoth(core::Session& s) {
    // The codes tell the caller which save failed: 1 for the order, 2 for the refund.
    OrderState order(s);
    newOrder(s, order, "S", {{.item = "P"}, {.item = "KIT"}, {.item = "Q", .backorderd = true}});
    if (SaveRec(s, order, -1, 0, "S", false, "ADD") != 0) {
        return 1;
    }
    // `newOrder` put -1 in `ordernum`, so the number can be read only after `SaveRec` has assigned
    // one. The refund needs the main order as its parent, hence `mainOrderOf`.
    const int64_t mainOrder = mainOrderOf(order.whole("ordernum"));
    OrderState refund(s);
    // This empties `ItemTemp`, which both orders share, so it must come after the first save.
    newOrder(s, refund, "R", {{.item = "P", .restock = true}}, mainOrder);
    return SaveRec(s, refund, -1, mainOrder, "R", false, "ADD") == 0 ? 0 : 2;
}

/// Counts every write on the session's connections (data set and next numbers) and calls
/// `at` before each with its index.
void countWrites(core::Session& s, std::function<void(int)> at) {
    // One counter serves both connections, so an index names a single point in the whole sequence
    // of writes. It is held by shared pointer because the hooks go on using it after this function
    // has returned.
    auto shared = std::make_shared<int>(0);
    auto hook = [shared, at]() {
        const int k = (*shared)++;
        if (at) {
            at(k);
        }
    };
    s.store().connection().writes().beforeWrite = hook;
    s.store().recnos("maindata").connection().writes().beforeWrite = hook;
}

// Each case starts from one installation with seeded stock. The kill test returns to that state
// with `clearAll()` followed by `seed()`.
class OrderSaveCrashTest : public OrderSaveData {
protected:
    // The seeding opens data-set tables, so it has to follow the creation of the installation.
    void SetUp() override {
        OrderSaveData::SetUp();
        createInstallation({"maindata"});
        addLogin("ABC", "*NONE*");
        seed();
    }

    core::Session& open() {
        quorvane::testing::SessionRig& rig = newDataSetSession();
        readyForSaving(*rig.session);
        return *rig.session;
    }

    /// What the tables hold that a save writes.
    struct Stored {
        // Order and line rows include order numbers, which differ from run to run, so the tests
        // compare these two by size. Only `counts` is free of such numbers and is compared by
        // content.
        std::vector<std::string> orders, items, counts;
        bool operator==(const Stored&) const = default;
    };
    Stored stored() {
        return {rows("orders", {"ordernum", "backodrnum", "odr_type", "odr_status"}),
                rows("items", {"ordernum", "item", "quanto"}), counters()};
    }

    // The next numbers are not among the tables emptied here, so numbering carries on from run to
    // run. The stock rows do go, so `seed()` must follow before another save.
    void clearAll() {
        for (const char* name : {"skumast", "skus", "bom", "items", "orders", "catgskus", "cust",
                                 "inventory_log", "errorlog", "giftcert", "invadj", "payments"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(name)) + "__all"));
        }
    }
};

// The program is killed before each of its writes in turn: the data set then holds none or
// all of each save's rows with the counters that go with them, no number twice, and the saves
// run again go through under new numbers.
TEST_P(OrderSaveCrashTest, AKillBeforeAnyWriteLeavesEachSaveWholeOrAbsent) {
    int writes = 0;
    Stored afterFirst;
    Stored afterBoth;
    const Stored start = stored();
    {
        core::Session& s = open();
        // Indexes start at 0, so the last one plus one is the number of writes.
        countWrites(s, [&](int k) { writes = k + 1; });
        // The steps of `saveBoth` are written out here because a snapshot is needed between the
        // two saves.
        OrderState order(s);
        newOrder(s, order, "S",
                 {{.item = "P"}, {.item = "KIT"}, {.item = "Q", .backorderd = true}});
        ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
        afterFirst = stored();
        const int64_t mainOrder = mainOrderOf(order.whole("ordernum"));
        OrderState refund(s);
        newOrder(s, refund, "R", {{.item = "P", .restock = true}}, mainOrder);
        ASSERT_EQ(SaveRec(s, refund, -1, mainOrder, "R", false, "ADD"), 0);
        afterBoth = stored();
        // The hook refers to the local `writes`, so it is taken off before later writes on these
        // connections could alter the count.
        s.store().connection().writes().beforeWrite = nullptr;
        s.store().recnos("maindata").connection().writes().beforeWrite = nullptr;
    }
    // Two rows are the main order and the back order split from it; the refund makes the third.
    ASSERT_EQ(afterFirst.orders.size(), 2U);
    ASSERT_EQ(afterBoth.orders.size(), 3U);
    // The writes of a run on a data set whose number rows exist, as every run below meets it.
    {
        m_sessions.clear();
        clearAll();
        seed();
        core::Session& s = open();
        // The first write sets `writes` back to 1, so this run's total replaces that of the first
        // run.
        countWrites(s, [&](int k) { writes = k + 1; });
        ASSERT_EQ(saveBoth(s), 0);
        s.store().connection().writes().beforeWrite = nullptr;
        s.store().recnos("maindata").connection().writes().beforeWrite = nullptr;
    }
    // Guards the loop below: if the hooks never fired, `writes` would be 0, the loop would not run
    // and the test would pass without killing anything.
    ASSERT_GT(writes, 20);
    const std::string datadir = m_config.home.string() + "/data/maindata";
    for (int k = 0; k < writes; ++k) {
        SCOPED_TRACE("killed before write " + std::to_string(k));
        m_sessions.clear();
        clearAll();
        seed();
        // The parent lets go of its store before the fork, so that the child opens its own instead
        // of inheriting this one.
        m_store.reset();
        quorvane::testing::KillPoint point;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child must not return into the test framework. It either stops at the kill point or
        // leaves through `_exit`, which runs no destructors or exit handlers of the parent's
        // copied state.
        if (pid == 0) {
            quorvane::testing::ChildWorkstation w(
                m_registry, m_config, platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                datadir);
            w.session.dataSet.originaldir = m_config.home.string();
            w.useTempdir();
            readyForSaving(w.session);
            // The point is reached inside the hook, before write k goes out. With k = 5, writes 0
            // to 4 have been issued and the sixth has not.
            countWrites(w.session, [&](int at) {
                if (at == k) {
                    point.reached();
                }
            });
            (void)saveBoth(w.session);
            ::_exit(3);
        }
        ASSERT_TRUE(point.killAt(pid));
        // A new store reads what the killed process really left in the tables.
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        const Stored now = stored();
        // Whole saves only, by their order rows: the counters and lines follow them.
        const size_t orders = now.orders.size();
        // A single order row would mean that the main order was stored without its split-off back
        // order.
        ASSERT_TRUE(orders == 0 || orders == 2 || orders == 3) << orders;
        const Stored& expected = orders == 0 ? start : orders == 2 ? afterFirst : afterBoth;
        EXPECT_EQ(now.items.size(), expected.items.size());
        EXPECT_EQ(now.counts, expected.counts);
        const std::vector<std::string> numbers = rows("items", {"itemnum"});
        EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
        const std::vector<std::string> odrs = rows("orders", {"ordernum"});
        EXPECT_EQ(std::set<std::string>(odrs.begin(), odrs.end()).size(), odrs.size());
        // The save the kill stopped (the refund once the order is whole; both saves again
        // once both were) is run again by a fresh process: it lands whole, under numbers
        // no stored row had.
        const std::set<std::string> before(odrs.begin(), odrs.end());
        int64_t mainOrder = 0;
        for (const std::string& row : odrs) {
            // Numbers below 10,000,000 are taken as main orders. `mainOrder` stays 0 when nothing
            // was stored, and it is used only in the refund-only case.
            if (std::stoll(row) < 10'000'000) {
                mainOrder = std::stoll(row);
            }
        }
        const bool refundOnly = orders == 2;
        inChildWorkstations(1, [&](quorvane::testing::ChildWorkstation& w, int) {
            w.session.dataSet.originaldir = m_config.home.string();
            w.useTempdir();
            readyForSaving(w.session);
            if (!refundOnly) {
                return saveBoth(w.session);
            }
            OrderState refund(w.session);
            newOrder(w.session, refund, "R", {{.item = "P", .restock = true}}, mainOrder);
            return SaveRec(w.session, refund, -1, mainOrder, "R", false, "ADD") == 0 ? 0 : 4;
        });
        const std::vector<std::string> after = rows("orders", {"ordernum"});
        std::vector<std::string> added;
        for (const std::string& row : after) {
            if (!before.contains(row)) {
                added.push_back(row);
            }
        }
        // Every row that is not new must be an old one, so this fails if the second run removed or
        // renumbered a stored order.
        EXPECT_EQ(after.size(), odrs.size() + added.size());
        EXPECT_EQ(added.size(), refundOnly ? 1U : 3U);
        EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(), after.size());
        std::set<int64_t> addedMains;
        for (const std::string& row : added) {
            addedMains.insert(mainOrderOf(std::stoll(row)));
        }
        // The order, its back order and its refund all lead back to one main order, so even three
        // added rows give one entry.
        EXPECT_EQ(addedMains.size(), 1U);
        if (refundOnly) {
            EXPECT_EQ(addedMains, std::set<int64_t>{mainOrder});
        } else {
            for (int64_t main : addedMains) {
                EXPECT_FALSE(before.contains(std::to_string(main))) << main;
            }
        }
        // Its lines and counters are those of the whole saves.
        const Stored retried = stored();
        // A full run adds as many lines as both saves stored in the undisturbed run; the refund
        // alone adds its single line.
        const size_t addedLines = refundOnly ? 1 : afterBoth.items.size();
        EXPECT_EQ(retried.items.size(), now.items.size() + addedLines);
        // With three orders already stored, the second run counts everything twice, so the
        // counters match the snapshot only in the other two cases.
        if (orders != 3) {
            EXPECT_EQ(retried.counts, afterBoth.counts);
        }
        const std::vector<std::string> lineNumbers = rows("items", {"itemnum"});
        EXPECT_EQ(std::set<std::string>(lineNumbers.begin(), lineNumbers.end()).size(),
                  lineNumbers.size());
    }
}

// Two workstations each saving 30 back orders of one main order, and between them 30 batch
// splits of back orders of another, take different numbers and lose no line.
TEST_P(OrderSaveCrashTest, TwoProcessesSavingAndSplittingBackOrders) {
    int64_t saved = 0;
    int64_t split = 0;
    {
        core::Session& s = open();
        // Saves two main orders: `saved` gets back orders that stay as they are, `split` gets
        // those that are split afterwards.
        for (int64_t* main : {&saved, &split}) {
            OrderState order(s);
            newOrder(s, order, "S", {{.item = "P"}});
            ASSERT_EQ(SaveRec(s, order, -1, 0, "S", false, "ADD"), 0);
            *main = order.whole("ordernum");
        }
    }
    constexpr int kEach = 30;
    constexpr int kSplitsEach = 15;
    auto saveBackOrder = [](core::Session& s, int64_t mainOrder, int64_t* number) {
        OrderState back(s);
        newOrder(s, back, "B", {{.item = "R", .backorderd = true}}, mainOrder);
        int result = -1;
        // A refused save is tried again with the same memory copy, up to 50 times with 2 ms
        // between tries, so that losing a turn to the other process does not fail the test.
        for (int attempt = 0; attempt < 50 && result != 0; ++attempt) {
            result = SaveRec(s, back, -1, mainOrder, "B", false, "ADD");
            if (result != 0) {
                ::usleep(2000);
            }
        }
        *number = back.whole("ordernum");
        return result == 0;
    };
    inChildWorkstations(2, [&](quorvane::testing::ChildWorkstation& w, int index) {
        w.session.dataSet.originaldir = m_config.home.string();
        w.useTempdir();
        readyForSaving(w.session, index == 0 ? "ABC" : "XYZ");
        for (int n = 0; n < kEach; ++n) {
            int64_t number = 0;
            if (!saveBackOrder(w.session, saved, &number)) {
                return 1;
            }
            // The first 15 rounds mix splits with plain saves, and the last 15 only save, so both
            // kinds of work overlap between the processes.
            if (n >= kSplitsEach) {
                continue;
            }
            // Overwrites `number`, so the seek below looks for the back order to be split and not
            // the one just saved under `saved`.
            if (!saveBackOrder(w.session, split, &number)) {
                return 2;
            }
            platform::Table* orders = core::openedTable(
                w.session, "orders", w.session.dataSet.datadir, core::ModeClause::Default,
                "ordernum", {}, core::OpenOrder::OnTag);
            if (orders == nullptr || !orders->seek(Value(number), platform::SeekMode::Exact)) {
                return 3;
            }
            OrderState order(w.session);
            bool done = false;
            // The seek is repeated on each attempt, so `SplitOrder` starts with `orders` on this
            // back order wherever the previous attempt left it.
            for (int attempt = 0; attempt < 50 && !done; ++attempt) {
                (void)orders->seek(Value(number), platform::SeekMode::Exact);
                done = SplitOrder(w.session, order);
                if (!done) {
                    ::usleep(2000);
                }
            }
            if (!done) {
                return 4;
            }
        }
        return 0;
    });
    std::map<int64_t, int> byMain;
    const std::vector<std::string> orders = rows("orders", {"ordernum"});
    for (const std::string& row : orders) {
        ++byMain[mainOrderOf(std::stoll(row))];
    }
    EXPECT_EQ(std::set<std::string>(orders.begin(), orders.end()).size(), orders.size());
    // 2 processes × 30 back orders + the main order = 61.
    EXPECT_EQ(byMain[saved], 2 * kEach + 1);
    // Each of the 30 splits leaves two order rows, the back order and the one split from it: 2 × 2
    // × 15 + 1 = 61.
    EXPECT_EQ(byMain[split], 2 * 2 * kSplitsEach + 1);
    const std::vector<std::string> numbers = rows("items", {"itemnum"});
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
    // 2 main lines + 60 saved back orders + 30 split ones = 92; a split moves a line and adds
    // none.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 + 2 * kEach + 2 * kSplitsEach));
    // Every split moved its line: the back orders it split from hold none.
    const std::vector<std::string> lines = rows("items", {"ordernum"});
    std::map<int64_t, int> linesByMain;
    for (const std::string& row : lines) {
        ++linesByMain[mainOrderOf(std::stoll(row))];
    }
    // 1 main line + 30 moved lines = 31, against 61 order rows.
    EXPECT_EQ(linesByMain[split], 1 + 2 * kSplitsEach);
}

QUORVANE_INSTANTIATE_ENGINES(OrderSaveCrashTest);

}  // namespace
}  // namespace quorvane::order_entry::savetest
