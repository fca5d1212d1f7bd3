// The archive run over the fixture's orders: which orders move and which stay, the rows that
// go with them, the customers' archived totals, the run log, the history row, the ends of
// the run and the forced-out flag, Escape between orders, and a second run.
#include "maintenance/archive.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/archive_fixture.h"

namespace quorvane::testing {
namespace {

// Checks one complete run by reading the live tables and the year folders back, so an order counts
// as moved only when its rows are gone from one side and present on the other.
TEST_P(ArchiveTest, MovesTheCompletedOrdersWholeAndHoldsBackTheRest) {
    SessionRig& rig = session();
    std::vector<bool> flagAtMessages;
    // Samples the flag whenever a message shows, because the run has already lowered it again by
    // the time archiveOnce returns.
    rig.ui.onMessage = [&](const std::string&) { flagAtMessages.push_back(forceout()); };
    EXPECT_EQ(archiveOnce(rig, kCutoff, maintenance::kArchiveOrdersPerCommit), 10);
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::MessBlue),
              std::vector<std::string>{"10 orders were successfully archived."});
    // front() on an empty vector is undefined, so the test must stop here if no message came.
    ASSERT_FALSE(flagAtMessages.empty());
    EXPECT_TRUE(flagAtMessages.front()) << "raised while the users are asked out";
    EXPECT_FALSE(forceout());

    expectFinalPlaces();
    expectCustomerTotals();
    // Rows that go with the orders.
    EXPECT_EQ(numbers(year(2021), "payments", "paynum"), (std::vector<int64_t>{501}));
    EXPECT_EQ(numbers(year(2023), "payments", "paynum"), (std::vector<int64_t>{504, 505}));
    EXPECT_EQ(numbers(data(), "payments", "paynum"), (std::vector<int64_t>{502, 503, 506}));
    EXPECT_EQ(numbers(year(2023), "giftcert", "gc_itemnum"), (std::vector<int64_t>{10201}));
    EXPECT_EQ(numbers(data(), "giftcert", "gc_itemnum"), (std::vector<int64_t>{10180}));
    // For each table other than items, the single row of order 1020 must have left the live data
    // and be the only one in the 2023 folder.
    for (const auto& [table, field] : kOrderRows) {
        if (table != "items") {
            EXPECT_EQ(numbers(year(2023), table, field), (std::vector<int64_t>{1020})) << table;
            EXPECT_TRUE(numbers(data(), table, field).empty()) << table;
        }
    }
    // The 2022 orders table exists but stays empty, and ordrhist below still lists 2022: a year in
    // that list does not prove that any order was moved into it.
    EXPECT_TRUE(numbers(year(2022), "orders", "ordernum").empty()) << "an all-held year";
    EXPECT_EQ(numbers(data(), "ordrhist", "year"), (std::vector<int64_t>{2021, 2022, 2023}));

    // The moved order keeps every field and carries the run's date; the live tables are
    // packed.
    auto moved = year(2023).open(store().registry().get("orders"), "moved");
    // The odrstatus text checked below also pins down which order this first row is: 1011.
    moved->goTop();
    EXPECT_EQ(moved->get("archdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(moved->get("odrstatus").text(), "history of 1011");
    // Reads orders__all directly so that rows merely marked in _deleted are counted too. Zero
    // means they were really removed; the same query gives 2 in the Escape test, where packing is
    // declined.
    EXPECT_EQ(data().connection().queryInt("SELECT COUNT(*) FROM " +
                                           data().qualified("orders__all") + " WHERE _deleted"),
              0);

    auto archhist = data().open(store().registry().get("archhist"), "hist");
    archhist->goTop();
    ASSERT_FALSE(archhist->eof());
    EXPECT_EQ(archhist->get("archdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(archhist->get("cutoffdt").date(), kCutoff);
    EXPECT_EQ(archhist->get("archodrcnt").integer(), 10);

    expectMatchesGolden(logText(rig), kData / "full_run.log");
}

/// One end of the run before anything moves.
struct EndCase {
    const char* name;
    Date cutoff;
    bool confirm;
    bool count;         // asked only when confirmed
    bool othersOpen;    // another session holds the orders open
    // An empty text means the case checks no message, and then raised is not checked either.
    const char* message;
    bool raised;        // the flag was up while the message showed
};

// The cases follow the order in which ArchData can stop: before any question, at the first answer,
// after the count, and when the tables are opened exclusively. Only the last two get far enough to
// raise the flag.
const std::vector<EndCase> kEnds = {
    {"EmptyCutoff", Date(), false, false, false, "You must enter a cutoff date.", false},
    {"ConfirmationNo", kCutoff, false, false, false, "", false},
    {"NothingToCount", Date(2020, 1, 1), true, true, false, "No matching data found to archive.",
     true},
    {"ExclusiveRefused", kCutoff, true, false, true,
     "Unable to open tables exclusively.  Make sure all other users have exited the program.",
     true},
};

// The cases run one after another over the same live tables, so a case that changed anything would
// also upset the ones after it.
TEST_P(ArchiveTest, EveryEarlyEndLowersTheFlagAndChangesNothing) {
    for (const EndCase& e : kEnds) {
        SCOPED_TRACE(e.name);
        SessionRig& rig = session();
        // Keyed by text, so the flag can be looked up for the one message under test even if
        // others showed. A text that never showed would read as false, which is why lastMessage is
        // compared first.
        std::map<std::string, bool> flagAt;
        rig.ui.onMessage = [&](const std::string& text) { flagAt[text] = forceout(); };
        // The table is declared after the store it was opened from, so it is also destroyed first
        // if an assertion or exception leaves the loop early.
        std::unique_ptr<platform::Store> other;
        std::unique_ptr<platform::Table> held;
        if (e.othersOpen) {
            other = secondStore();
            // Keeping the table open from a second store is enough to make the run's exclusive
            // open fail; nothing is read or written through it.
            held = other->dataSet("maindata")->open(store().registry().get("orders"), "orders");
        }
        ArchiveScreen screen(*rig.session);
        screen.enddate = e.cutoff;
        // With an empty cut-off the run ends before its first question, so a scripted answer would
        // be left over and fail the remainingExpectations check.
        if (!e.cutoff.isEmpty()) {
            rig.ui.expectYesNo("Archive all completed orders entered through", e.confirm);
            if (e.confirm) {
                rig.ui.expectYesNo("Count Total orders", e.count);
            }
        }
        screen.ArchData();
        screen.rethrowPending();
        EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
        if (*e.message != 0) {
            EXPECT_EQ(rig.ui.lastMessage(), e.message);
            EXPECT_EQ(flagAt[e.message], e.raised);
        }
        // Only the missing date sends the user back to the cut-off field; the other ends leave
        // focusCutoff false.
        EXPECT_EQ(screen.focusCutoff, e.cutoff.isEmpty());
        EXPECT_FALSE(forceout());
        EXPECT_EQ(numbers(data(), "orders", "ordernum").size(), kOrders.size());
        EXPECT_TRUE(numbers(data(), "archhist", "archodrcnt").empty());
        EXPECT_TRUE(numbers(data(), "ordrhist", "year").empty());
        EXPECT_FALSE(screen.running());
        // Releases the orders before the next case, the table first and then its store.
        held.reset();
        other.reset();
    }
}

TEST_P(ArchiveTest, EscapeBetweenOrdersFinishesTheOrderAndAsksToPack) {
    SessionRig& rig = session();
    ArchiveScreen screen(*rig.session);
    screen.enddate = kCutoff;
    // Presses Escape once two orders are counted. The run must stop at that point, so the count,
    // the history row and the log all have to say 2 rather than 10.
    screen.betweenOrders = [&] {
        if (screen.archcnt == 2) {
            screen.EscPressed();
        }
    };
    scriptRun(rig.ui, kCutoff);
    // Answering no leaves the moved orders' rows in the live table, only marked as deleted, which
    // the query further down counts.
    rig.ui.expectYesNo("Pack the tables before exiting?", false);
    screen.ArchData();
    screen.rethrowPending();
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(screen.archcnt, 2);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::MessBlue),
              std::vector<std::string>{"Archive was cancelled.\n\n2 orders were successfully archived."});
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message).back(),
              "You will need to pack all tables later to speed up processing");
    // The two orders finished before the stop are both from 2021, and they stay archived:
    // cancelling does not roll them back.
    EXPECT_EQ(numbers(year(2021), "orders", "ordernum"), (std::vector<int64_t>{1001, 1004}));
    EXPECT_EQ(numbers(data(), "archhist", "archodrcnt"), (std::vector<int64_t>{2}));
    EXPECT_EQ(data().connection().queryInt("SELECT COUNT(*) FROM " +
                                           data().qualified("orders__all") + " WHERE _deleted"),
              2)
        << "not packed";
    const std::string log = logText(rig);
    // The leading newline ties the text to the start of a log line.
    EXPECT_NE(log.find("\nARCHIVE CANCELLED - 2 Orders archived 03/05/2024 14:07:09"),
              std::string::npos);
    EXPECT_EQ(log.find("Packing"), std::string::npos);
    EXPECT_FALSE(forceout());
}

TEST_P(ArchiveTest, ALaterRunReusesTheYearAndFindsThePaymentMoved) {
    SessionRig& rig = session();
    EXPECT_EQ(archiveOnce(rig, kCutoff), 10);
    // The same screen's session runs again: its tables are back in shared use.
    SessionRig& again = rig;
    // The later cut-off finds only two orders because the ten from the first run are no longer in
    // the live table.
    EXPECT_EQ(archiveOnce(again, Date(2023, 12, 31)), 2) << "1012 and 1015";
    // The same two payments as after the first run: none is added a second time.
    EXPECT_EQ(numbers(year(2023), "payments", "paynum"), (std::vector<int64_t>{504, 505}));
    // Each year is still listed once, although 2023 received orders in both runs.
    EXPECT_EQ(numbers(data(), "ordrhist", "year"), (std::vector<int64_t>{2021, 2022, 2023}));
    EXPECT_EQ(logText(again).find("First time"), std::string::npos);
    // Every run appends its own history row, so the first count of 10 stays beside the new 2.
    EXPECT_EQ(numbers(data(), "archhist", "archodrcnt"), (std::vector<int64_t>{10, 2}));
}

// TEST_P only defines a pattern; the tests run for the parameters instantiated here.
QUORVANE_INSTANTIATE_ENGINES(ArchiveTest);

}  // namespace
}  // namespace quorvane::testing
