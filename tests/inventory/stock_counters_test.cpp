/*
 * Checks the functions that move the on-hand and reserved counts of stock records, for plain SKUs
 * and for kits, whose components are moved, along with the log rows, error messages and notices
 * they leave. A table of edge cases runs through one test, each case on newly seeded rows and a
 * new session. Further tests cover record locks held by others, by the session or by a caller's
 * scope, transactions cut short by a fault, and processes moving the same stock at once. The hook
 * `beforeLeg` injects the faults, and the fixture reads the stored tables back through its own
 * store.
 */
#include "inventory/stock_counters.h"

#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_log.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
/// On hand and reserved of a stock record.
using Counts = std::pair<int64_t, int64_t>;

/// A data set with plain SKUs A (4 on hand, 4 reserved), B (10, 0) and C (5, 5), the kit
/// KIT of A ×2 and B ×3 (its own counts 0 and 7), KIT3 of A, B and C, and the kit HALF of A
/// and a component without a stock record. Every SKU has its alias item; the item TWO
/// belongs to two item rows.
class StockCountersTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        seed();
    }

    // Gives the starting counts that the expected figures below are worked out from, so a change
    // here shifts many of them. It also leaves the inventory log switched on; a test that wants it
    // off must call setDatacfg afterwards.
    void seed() {
        addStock("A", 4, 4, false);
        addStock("B", 10, 0, false);
        addStock("C", 5, 5, false);
        // The kit's own reserved count is not zero, so a test can see whether a move left the
        // kit's record alone (still 7) or set it to 0.
        addStock("KIT", 0, 7, true);
        addStock("KIT3", 0, 0, true);
        addStock("HALF", 0, 0, true);
        for (const char* sku : {"A", "B", "C", "KIT", "KIT3", "HALF"}) {
            addItem(sku, sku);
        }
        // Two item rows with one name and different SKUs make the item ambiguous, and a move on it
        // is expected to be refused.
        addItem("TWO", "A");
        addItem("TWO", "B");
        addBom("KIT", "A", 2);
        addBom("KIT", "B", 3);
        addBom("KIT3", "C", 1);
        addBom("KIT3", "A", 1);
        addBom("KIT3", "B", 1);
        addBom("HALF", "A", 1);
        // NOPE has no stock record, so a move of HALF meets one component it can update and one it
        // cannot.
        addBom("HALF", "NOPE", 1);
        appendRow(data(), "items", {{"itemnum", Value(int64_t{77})}, {"quanto", Value(3)}});
        setDatacfg(true);
    }
    /// Marks every row of the tables the cases write as deleted, then seeds again.
    void reseed() {
        // `datacfg` is not in this list because setDatacfg rewrites its one row in place. The log
        // tables are, since the cases compare their whole content and rows of an earlier case
        // would break them.
        for (const char* name : {"skumast", "skus", "bom", "items", "inventory_log", "errorlog"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        seed();
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void addStock(const std::string& sku, int64_t onhand, int64_t reserved, bool kit) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onhand", Value(onhand)},
                   {"reserved", Value(reserved)},
                   {"setsku", Value(kit)}});
    }
    void addItem(const std::string& item, const std::string& sku) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(sku)}, {"active", Value(true)}});
    }
    void addBom(const std::string& kit, const std::string& component, int64_t qty) {
        appendRow(data(), "bom",
                  {{"parentsku", Value(kit)}, {"compsku", Value(component)}, {"qty", Value(qty)}});
    }
    // Creates the configuration row on the first call and overwrites it on later ones, so the
    // table keeps a single row however often the switch is changed.
    void setDatacfg(bool invLog) {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(invLog)}, {"useerrdbf", Value(true)}});
    }

    /// A session on the data set with the item tables and the client's switches open.
    core::Session& openSession(bool noNeginv = false) {
        // The switch row is written before the session exists, so it is in place when
        // selectClientSwitches runs below.
        setInstallationRow("switches", {{"no_neginv", Value(noNeginv)}});
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        // This name ends up in the last column of the log rows, which is why the expected ones end
        // in JOE.
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "skus", s.dataSet.datadir);
        core::OPENTABLE(s, "skumast", s.dataSet.datadir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    // Opens the table anew through the fixture's store rather than the session's, so it shows what
    // a move has committed and not what is still pending in the session's transaction. The map is
    // keyed by the trimmed SKU.
    std::map<std::string, Counts> counts() {
        std::map<std::string, Counts> all;
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            all[platform::rtrim(skumast->get("sku").text())] = {skumast->get("onhand").integer(),
                                                               skumast->get("reserved").integer()};
        }
        return all;
    }
    /// The log rows: sku|ordernum|on-hand before,change,after|reserved ...|comments|mode|
    /// adjustment|component|login.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            auto n = [&](const char* f) { return std::to_string(log->get(f).integer()); };
            // The two flags are written together with no bar between them, so `FT` reads as not an
            // adjustment, but a component. The comments are not trimmed, and the expected strings
            // must match their leading and trailing spaces.
            rows.push_back(platform::rtrim(log->get("sku").text()) + "|" + n("ordernum") + "|" +
                           n("oh_before") + "," + n("oh_change") + "," + n("oh_after") + "|" +
                           n("res_before") + "," + n("res_change") + "," + n("res_after") + "|" +
                           log->get("comments").text() + "|" +
                           platform::rtrim(log->get("add_or_sub").text()) + "|" +
                           (log->get("inv_adj").logical() ? "T" : "F") +
                           (log->get("comp_sku").logical() ? "T" : "F") + "|" +
                           platform::rtrim(log->get("sales_id").text()));
        }
        return rows;
    }
    std::vector<std::string> errorLog() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("errorlog"), "errorlog");
        for (log->goTop(); !log->eof(); log->skip()) {
            rows.push_back(platform::rtrim(log->get("er_message").text()));
        }
        return rows;
    }

    SessionRig* m_rig = nullptr;
};

/// One edge case: the call, the counts it leaves (only the SKUs named), the log rows, the
/// error-log messages and the texts shown.
struct MoveCase {
    std::string name;
    std::function<bool(core::Session&)> call;
    // What the call must return. It stays true for a floored count, for an unknown mode and for a
    // component without a stock record; only the refused items expect false.
    bool result = true;
    std::map<std::string, Counts> counts;
    // The log, the errors and the shown texts are compared whole, so leaving one out of a case
    // states that nothing of that kind may appear.
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> shown;
    // Settings put in place before the call: the client's switch against negative on-hand counts,
    // and the inventory log.
    bool noNeginv = false;
    bool invLog = true;
};

// Start of the comment logged for an ordinary on-hand move. The order number follows,
// right-aligned in ten characters, so order 123 has seven spaces before it and 0 has nine.
const std::string kOnHand = "Called from UpdateOnHandCount. Order #: ";

// Each case starts from the seeded counts. Adding 4 of KIT reserves 4 × 2 = 8 more of A, from 4 to
// 12, and 4 × 3 = 12 of B, from 0 to 12. UPD with 5 replaces the counts instead, giving 10 and 15,
// and clears the kit's own 7, which is logged as a row of its own.
std::vector<MoveCase> moveCases() {
    using inventory::UpdateOnHandCounts;
    using inventory::UpdateReservedCounts;
    // A floored move stores 0 but logs the change asked for: taking 7 from A's 4 reserved is
    // logged as `4,-7,0`, so before plus change does not equal after in such a row. On hand is
    // floored this way only with no_neginv on; otherwise 4 - 7 is stored as -3. In a kit each
    // component is floored by itself: 3 of KIT takes 6 from A's 4, giving 0, and 9 from B's 10,
    // giving 1.
    return {
        {.name = "kit ADD moves each component by its units, not the kit",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "KIT", 4, "ADD", 55); },
         .counts = {{"A", {4, 12}}, {"B", {10, 12}}, {"KIT", {0, 7}}},
         .log = {"A|55|0,0,0|4,8,12| Update Reserve proc|ADD|FT|JOE",
                 "B|55|0,0,0|0,12,12| Update Reserve proc|ADD|FT|JOE"}},
        {.name = "kit UPD sets the kit to 0 and the components to the units asked",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "KIT", 5, "UPD"); },
         .counts = {{"A", {4, 10}}, {"B", {10, 15}}, {"KIT", {0, 0}}},
         .log = {"KIT|0|0,0,0|7,0,0|Update Reserve proc - Parent set sku set to 0.|UPD|FF|JOE",
                 "A|0|0,0,0|4,10,10|Update Reserve Proc |UPD|FT|JOE",
                 "B|0|0,0,0|0,15,15|Update Reserve Proc |UPD|FT|JOE"}},
        {.name = "SUB below zero floors reserved and warns",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "A", 7, "SUB", 9); },
         .counts = {{"A", {4, 0}}},
         .log = {"A|9|0,0,0|4,-7,0|Update Reserve Proc. Adjustment would have made reserved "
                 "count negative.|SUB|FF|JOE"},
         .errors = {"Tried to make reserved count negative"}},
        {.name = "plain ADD and UPD carry their own comments",
         .call =
             [](core::Session& s) {
                 // Two moves in one case, joined so that both must succeed. ADD takes A from 4 to
                 // 6 and UPD sets B to 6, and the two comments differ only in a trailing space.
                 return UpdateReservedCounts(s, "A", 2, "ADD", 3) &&
                        UpdateReservedCounts(s, "B", 6, "UPD", 3);
             },
         .counts = {{"A", {4, 6}}, {"B", {10, 6}}},
         .log = {"A|3|0,0,0|4,2,6|Update Reserve Proc. |ADD|FF|JOE",
                 "B|3|0,0,0|0,6,6|Update Reserve Proc.|UPD|FF|JOE"}},
        {.name = "another mode moves nothing",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "A", 2, "XYZ"); },
         .counts = {{"A", {4, 4}}}},
        {.name = "on hand may go negative with no_neginv off",
         .call = [](core::Session& s) { return UpdateOnHandCounts(s, "A", 7, "SUB", 123); },
         .counts = {{"A", {-3, 4}}},
         .log = {"A|123|4,-7,-3|0,0,0|" + kOnHand + "       123|SUB|FF|JOE"}},
        {.name = "on hand floors with no_neginv on",
         .call = [](core::Session& s) { return UpdateOnHandCounts(s, "A", 7, "SUB", 123); },
         .counts = {{"A", {0, 4}}},
         .log = {"A|123|4,-7,0|0,0,0|Called from Update ONHAND. Adjustment would have made on "
                 "hand count negative.|SUB|FF|JOE"},
         .errors = {"Tried to make on hand count negative"},
         .noNeginv = true},
        {.name = "kit on hand moves the components only",
         .call = [](core::Session& s) { return UpdateOnHandCounts(s, "KIT", 2, "ADD"); },
         .counts = {{"A", {8, 4}}, {"B", {16, 0}}, {"KIT", {0, 7}}},
         .log = {"A|0|4,4,8|0,0,0|" + kOnHand + "         0|ADD|FT|JOE",
                 "B|0|10,6,16|0,0,0|" + kOnHand + "         0|ADD|FT|JOE"}},
        {.name = "a component floored on hand has its own comment",
         .call = [](core::Session& s) { return UpdateOnHandCounts(s, "KIT", 3, "SUB"); },
         .counts = {{"A", {0, 4}}, {"B", {1, 0}}},
         .log = {"A|0|4,-6,0|0,0,0|Called from UpdateOnahnd. Adjustment would have made on hand "
                 "count negative.|SUB|FT|JOE",
                 "B|0|10,-9,1|0,0,0|" + kOnHand + "         0|SUB|FT|JOE"},
         .errors = {"Tried to make on hand count negative"},
         .noNeginv = true},
        {.name = "an item of two catalog rows moves nothing",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "TWO", 1, "ADD"); },
         .result = false,
         .counts = {{"A", {4, 4}}, {"B", {10, 0}}},
         .shown = {"Unable to save reserved counts because the item is not found in SKU "
                   "cursor.  ITEM:          3  'TWO'            0  UPDATERESERVEDCOUNTS"}},
        {.name = "an unknown item on hand shows the notice",
         .call = [](core::Session& s) { return UpdateOnHandCounts(s, " ZZ ", 1, "ADD"); },
         .result = false,
         .shown = {"Unable to save onhand counts because the item is not found in SKU cursor.  "
                   "ITEM:  ZZ   UPDATEONHANDCOUNTS"}},
        {.name = "a component without a stock record is reported and the others move",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "HALF", 1, "ADD"); },
         .counts = {{"A", {4, 5}}},
         .log = {"A|0|0,0,0|4,1,5| Update Reserve proc|ADD|FT|JOE"},
         .shown = {" Error 3434!  Could not update SKU reserve numbers. SKU not found: NOPE"}},
        {.name = "with the log off the counters still move",
         .call = [](core::Session& s) { return UpdateReservedCounts(s, "A", 1, "ADD"); },
         .counts = {{"A", {4, 5}}},
         .invLog = false},
        {.name = "a log row without an order number stores -8888",
         .call =
             [](core::Session& s) {
                 // `onHand` picks the on-hand columns and its absence the reserved ones. The
                 // change is passed as a positive 2 and logged as -2 for SUB; an unknown mode
                 // keeps the sign and has a note added to its comment. Writing a log row leaves
                 // the stock record alone, so C stays at 5 and 5.
                 return inventory::Add_Inventory_Log_Record(
                            s, {.sku = "C", .before = 5, .change = 2, .after = 3, .mode = "SUB",
                                .onHand = true, .comments = "journal", .invAdj = true}) == 0 &&
                        inventory::Add_Inventory_Log_Record(
                            s, {.sku = "C", .before = 1, .change = 2, .after = 3, .mode = "XY",
                                .comments = "odd", .ordernum = 4}) == 0;
             },
         .counts = {{"C", {5, 5}}},
         .log = {"C|-8888|5,-2,3|0,0,0|journal|SUB|TF|JOE",
                 "C|4|0,0,0|1,2,3|odd\rParameter PC_ADD_OR_SUB was passed:  XY|XY|FF|JOE"}},
        {.name = "a log row with the log off is not written",
         .call =
             [](core::Session& s) {
                 // The return value tells the outcomes apart: -1 when the log is off and nothing
                 // is written, against 0 for the rows written in the case above.
                 return inventory::Add_Inventory_Log_Record(s, {.sku = "C", .mode = "ADD"}) == -1;
             },
         .invLog = false},
    };
}

// A suite of its own for the case table. It inherits the fixture but not the tests registered on
// StockCountersTest, and so needs its own instantiation at the end.
class StockMoveCases : public StockCountersTest {};

TEST_P(StockMoveCases, EdgeCasesMoveCountersAndLogAsTheyShould) {
    for (const MoveCase& c : moveCases()) {
        SCOPED_TRACE(c.name);
        // The order matters: seeding switches the log on, so the case's own setting has to follow
        // it, and the session is opened last, when the rows and both switches are in place.
        reseed();
        setDatacfg(c.invLog);
        core::Session& s = openSession(c.noNeginv);
        // An exception is turned into a failure of this case, so the remaining checks and the
        // later cases still run.
        try {
            EXPECT_EQ(c.call(s), c.result);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        const std::map<std::string, Counts> now = counts();
        for (const auto& [sku, expected] : c.counts) {
            // `at` throws for a SKU without a stock record, so a misspelt name in a case cannot
            // pass unnoticed.
            EXPECT_EQ(now.at(sku), expected) << sku;
        }
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(errorLog(), c.errors);
        std::vector<std::string> shown;
        for (const platform::ShownEntry& e : m_rig->ui.shown()) {
            shown.push_back(e.text);
        }
        EXPECT_EQ(shown, c.shown);
        // Holds after refused and failed moves as well as good ones: whatever the outcome, the
        // session's store may not keep a record lock.
        EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);
    }
}

// A record locked elsewhere: the kit moves no component and logs nothing.
TEST_P(StockCountersTest, ALockHeldElsewhereMovesNothing) {
    core::Session& s = openSession();
    // This table comes from the fixture's store, not the session's, so its lock on B stands in the
    // session's way as another user's would.
    auto other = data().open(*m_registry.find("skumast"), "skumast");
    ASSERT_TRUE(other->setOrder("sku"));
    ASSERT_TRUE(other->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    // B is the second component of KIT. A could be locked and moved by itself, so finding it still
    // at 4 shows that the kit moves as a whole or not at all.
    EXPECT_FALSE(inventory::UpdateReservedCounts(s, "KIT", 1, "ADD"));
    EXPECT_EQ(counts().at("A"), Counts(4, 4));
    EXPECT_EQ(counts().at("B"), Counts(10, 0));
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    EXPECT_EQ(errorLog(), std::vector<std::string>{"Unable to lock SKU to update ONHAND:B"});
    EXPECT_EQ(m_rig->ui.lastMessage(),
              "Unable to update reserved counts for this SKU record. UPDATERESERVEDCOUNTS Line: "
              "       120");
    // With the lock gone the same call succeeds, which shows that the refused attempt left nothing
    // behind to block it. B goes from 0 to 3, one kit at 3 units.
    other->unlock();
    EXPECT_TRUE(inventory::UpdateReservedCounts(s, "KIT", 1, "ADD"));
    EXPECT_EQ(counts().at("B"), Counts(10, 3));
}

// The session's own lock on the kit's record outlives the move.
TEST_P(StockCountersTest, OnlyTheMovesOwnLocksAreReleased) {
    core::Session& s = openSession();
    Table* skumast = s.area("skumast");
    ASSERT_TRUE(skumast->setOrder("sku"));
    ASSERT_TRUE(skumast->seek(Value("A"), platform::SeekMode::Exact));
    // The lock is taken on A, a component of KIT, through the session's own area, so the move
    // comes upon a record that its session already holds.
    ASSERT_TRUE(skumast->lock(platform::LockRetry{1}));
    EXPECT_TRUE(inventory::UpdateReservedCounts(s, "KIT", 1, "ADD"));
    // The one lock left is the session's on A; the lock the move needed for B is gone. Releasing
    // A's as well would take from the caller a lock it still counts on.
    EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 1);
    EXPECT_EQ(counts().at("A"), Counts(4, 6));
    // The area still stands on A, so the move did not leave the caller on another record.
    EXPECT_EQ(skumast->get("sku").text().substr(0, 1), "A");
}

// A kept switch holds its reading for the moves inside it, even as `datacfg` changes; an
// inner one reads afresh, and each gives the outer reading back as it ends.
TEST_P(StockCountersTest, AKeptLogSwitchHoldsItsReadingForItsScope) {
    core::Session& s = openSession();
    {
        const inventory::KeptInventoryLogSwitch kept(s);
        // The table now says off while `kept` has already read on. The first move is therefore
        // logged, and the inner scope, which reads the table again, logs nothing.
        setDatacfg(false);
        EXPECT_TRUE(inventory::inventoryLogEnabled(s));
        EXPECT_TRUE(inventory::UpdateReservedCounts(s, "A", 1, "ADD"));
        EXPECT_EQ(logRows().size(), 1U);
        {
            const inventory::KeptInventoryLogSwitch inner(s);
            EXPECT_FALSE(inventory::inventoryLogEnabled(s));
            EXPECT_TRUE(inventory::UpdateReservedCounts(s, "A", 1, "ADD"));
            EXPECT_EQ(logRows().size(), 1U);
        }
        // The inner scope has ended and the outer reading counts again, though the table still
        // says off.
        EXPECT_TRUE(inventory::inventoryLogEnabled(s));
    }
    EXPECT_FALSE(inventory::inventoryLogEnabled(s));
    EXPECT_TRUE(inventory::UpdateReservedCounts(s, "A", 1, "ADD"));
    EXPECT_EQ(logRows().size(), 1U);
    // The three moves took A from 4 to 7 although only the first was logged: the switch governs
    // the log, not the counters.
    EXPECT_EQ(counts().at("A"), Counts(4, 7));
}

// Inside a caller's transaction a fault before the last component is undone by the move's
// own savepoint, the caller's transaction going on; in a MovesInCallersTransaction scope
// the move takes none, and the caller's rollback undoes it. Either way no lock is left.
TEST_P(StockCountersTest, AFaultInsideTheCallersTransactionIsUndoneByTheMoveOrByTheCaller) {
    core::Session& s = openSession();
    // The hook is called with a component's SKU before that component is moved. Throwing at B
    // stops KIT3 when A has already been moved, so there is something to undo.
    s.part<inventory::StockMoveState>().beforeLeg = [](const std::string& sku) {
        if (sku == "B") {
            throw std::runtime_error("power cut");
        }
    };
    // The session's work tables are made before any caller's transaction, as a club run
    // makes them: one made inside it would go with its rollback.
    (void)inventory::SetSKUMAST_SKUCursorBySKU(s, {platform::Value(std::string())});
    platform::Database& own = *s.store().dataSet("maindata");
    // A's reserved count as the session's own connection sees it.
    const auto reservedA = [&] {
        // Read on the connection that made the change, because a change not yet committed cannot
        // be looked for through the fixture's store. The separate alias keeps this apart from the
        // session's own `skumast` area.
        auto skumast = own.open(*m_registry.find("skumast"), "skumast_seen");
        (void)skumast->setOrder("sku");
        EXPECT_TRUE(skumast->seek(platform::Value("A"), platform::SeekMode::Exact));
        return skumast->get("reserved").integer();
    };
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "caller's transaction whole" : "own savepoint");
        {
            platform::Transaction caller(own.connection());
            // Optional because only the second pass wants the scope, and it must live until the
            // end of the block, beyond the `if` that creates it.
            std::optional<inventory::MovesInCallersTransaction> scope;
            if (whole) {
                scope.emplace(s);
            }
            // The exception has to be caught inside the caller's transaction, so that the checks
            // below can look at it while it is still open.
            try {
                (void)inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD");
                ADD_FAILURE() << "the fault did not stop the move";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "power cut");
            }
            // The first component, A, as the caller's transaction sees it.
            EXPECT_EQ(reservedA(), whole ? 5 : 4);
            EXPECT_TRUE(own.connection().inTransaction());
        }
        // The block ended without a commit, so the caller's transaction was rolled back; in both
        // passes the stored counts are the seeded ones.
        EXPECT_EQ(counts().at("A"), Counts(4, 4));
        EXPECT_EQ(counts().at("C"), Counts(5, 5));
        EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);
    }
    // Done whole, the move commits with the caller.
    s.part<inventory::StockMoveState>().beforeLeg = nullptr;
    {
        platform::Transaction caller(own.connection());
        const inventory::MovesInCallersTransaction scope(s);
        EXPECT_TRUE(inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD"));
        // Nothing is stored for good before this commit. After it, one KIT3 shows as one more
        // reserved of A and of C.
        caller.commit();
    }
    EXPECT_EQ(counts().at("A"), Counts(4, 5));
    EXPECT_EQ(counts().at("C"), Counts(5, 6));
}

// Inside a MovesInCallersTransaction scope the moves' record locks stay held until the
// scope ends, and go back then with the locks the caller handed over (one grant, and those
// a HeldRecordLocks gave up); a leg whose record number
// the caller read moves that record, logged as a sought one is. Outside a scope a move gives
// its locks back at once.
TEST_P(StockCountersTest, MovesInTheCallersTransactionKeepTheirLocksUntilTheScopeEnds) {
    core::Session& s = openSession();
    (void)inventory::SetSKUMAST_SKUCursorBySKU(s, {platform::Value(std::string())});
    platform::Database& own = *s.store().dataSet("maindata");
    auto skumast = own.open(*m_registry.find("skumast"), "skumast_seen");
    ASSERT_TRUE(skumast->setOrder("sku"));
    const auto recnoOf = [&](const char* sku) {
        EXPECT_TRUE(skumast->seek(platform::Value(sku), platform::SeekMode::Exact)) << sku;
        return skumast->recno();
    };
    // The record numbers are read first because each seek moves the cursor. They are then used
    // directly, to lock records and to tell a move which one to change.
    const int64_t a = recnoOf("A");
    const int64_t b = recnoOf("B");
    const int64_t c = recnoOf("C");
    platform::LockManager& locks = own.locks();
    const platform::LockTable table = skumast->lockTable();
    // A second store over the same data acts as another workstation: its attempts to lock show
    // whether the session's locks really keep others out.
    auto other = std::make_unique<platform::Store>(m_registry, m_config);
    auto theirs = other->dataSet("maindata")->open(*m_registry.find("skumast"), "skumast");
    {
        platform::Transaction caller(own.connection());
        inventory::MovesInCallersTransaction scope(s);
        // The caller locks C itself and passes the duty of releasing it to the scope. No move in
        // this scope touches C, so the lock can only go through that handover.
        ASSERT_TRUE(locks.lockRecord(table, c, platform::LockRetry{1}));
        scope.releaseWith(table, c);
        {
            // The lock on A is taken by `held` and then handed over. The check after this block
            // shows that it outlives `held`, which would otherwise be expected to release it.
            platform::HeldRecordLocks held(*skumast, {a});
            for (auto& [lockTable, recnos] : held.handOver()) {
                scope.releaseWith(lockTable, std::move(recnos));
            }
        }
        EXPECT_TRUE(locks.holdsRecord(table, a));
        ASSERT_TRUE(theirs->go(a));
        EXPECT_FALSE(theirs->lock(platform::LockRetry{1}));
        // The record number spares the move a search for B. The rows checked further down show
        // that the log gets the SKU, the order number and the counts all the same.
        EXPECT_TRUE(inventory::moveReservedCounts(
            s, {{.sku = "B", .quantity = 2, .recno = b}}, "ADD", 12));
        EXPECT_TRUE(locks.holdsRecord(table, b));
        EXPECT_TRUE(locks.holdsRecord(table, c));
        ASSERT_TRUE(theirs->go(b));
        EXPECT_FALSE(theirs->lock(platform::LockRetry{1}));
        // Committed while the scope is still alive, so the locks go only after the changes are
        // stored and nobody can lock a record whose new count is still pending.
        caller.commit();
    }
    EXPECT_EQ(locks.recordLockCount(), 0);
    // The other store, refused on both records before, can now lock them. Each lock is given back
    // at once so that it does not stand in the way of the move on A below.
    for (const int64_t recno : {a, b}) {
        ASSERT_TRUE(theirs->go(recno));
        EXPECT_TRUE(theirs->lock(platform::LockRetry{1}));
        theirs->unlock();
    }
    EXPECT_EQ(counts().at("B"), Counts(10, 2));
    const std::vector<std::string> logged = logRows();
    // A fatal check, because `back()` on an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    // Searching backwards from position 0 matches only at the start, so this tests for the prefix:
    // SKU B, order 12. The next check finds the reserved columns, 0 before, 2 added and 2 after.
    EXPECT_EQ(logged.back().rfind("B|12|", 0), 0U) << logged.back();
    EXPECT_NE(logged.back().find("|0,2,2|"), std::string::npos) << logged.back();

    // No scope and no record number here: the move finds A by its SKU and has released its lock by
    // the time it returns.
    EXPECT_TRUE(inventory::moveReservedCounts(s, {{.sku = "A", .quantity = 1}}, "ADD"));
    EXPECT_EQ(locks.recordLockCount(), 0);
    EXPECT_EQ(counts().at("A"), Counts(4, 5));
}

// A fault before the last component undoes the whole move and leaves no lock.
TEST_P(StockCountersTest, AFaultBeforeTheLastComponentLeavesAllUnchanged) {
    core::Session& s = openSession();
    s.part<inventory::StockMoveState>().beforeLeg = [](const std::string& sku) {
        if (sku == "B") {
            throw std::runtime_error("power cut");
        }
    };
    // There is no caller's transaction this time, so the move itself must undo its work before the
    // exception leaves it, log rows included.
    EXPECT_THROW((void)inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD"), std::runtime_error);
    EXPECT_EQ(counts().at("A"), Counts(4, 4));
    EXPECT_EQ(counts().at("C"), Counts(5, 5));
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), 0);

    // A workstation that dies there leaves the same.
    m_sessions.clear();
    m_rig = nullptr;
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/maindata";
    runInChildProcesses(1, [&](int) {
        ChildWorkstation workstation(m_registry, m_config,
                                     platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                     datadir);
        core::Session& child = workstation.session;
        core::OPENTABLE(child, "skus", child.dataSet.datadir);
        core::OPENTABLE(child, "skumast", child.dataSet.datadir);
        // `_exit` ends the process at once, running no destructors, so no code of the child gets
        // to roll back or unlock. The move is left exactly where it stood, before B.
        child.part<inventory::StockMoveState>().beforeLeg = [](const std::string& sku) {
            if (sku == "B") {
                ::_exit(0);
            }
        };
        (void)inventory::UpdateReservedCounts(child, "KIT3", 1, "ADD");
        // Reached only if the hook did not end the process, so a status of 1 means that the move
        // ran past B.
        return 1;
    });
    // The fixture's reads go through this store, so it has to be opened again before counts() can
    // be used.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    EXPECT_EQ(counts().at("A"), Counts(4, 4));
    EXPECT_EQ(counts().at("B"), Counts(10, 0));
    EXPECT_EQ(counts().at("C"), Counts(5, 5));
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    core::Session& after = openSession();
    // A move from a new session must succeed, which it could not if the dead child's locks were
    // still in force. B goes from 0 to 1.
    EXPECT_TRUE(inventory::UpdateReservedCounts(after, "KIT3", 1, "ADD"));
    EXPECT_EQ(counts().at("B"), Counts(10, 1));
}

// Two workstations, one adding to A, one to the kit that holds A and B, each 1,000 times.
TEST_P(StockCountersTest, TwoProcessesMovingSharedStockLoseNothing) {
    constexpr int kEach = 1000;
    m_sessions.clear();
    m_rig = nullptr;
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/maindata";
    runInChildProcesses(2, [&](int c) {
        ChildWorkstation workstation(m_registry, m_config,
                                     platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                     datadir);
        core::Session& child = workstation.session;
        // The two processes meet on A, which the first moves directly and the second as a
        // component of KIT. Only the second moves B.
        child.login.lastid = c == 0 ? "ONE" : "TWO";
        core::OPENTABLE(child, "skus", child.dataSet.datadir);
        core::OPENTABLE(child, "skumast", child.dataSet.datadir);
        for (int i = 0; i < kEach; ++i) {
            // A refused move ends the child with status 4, so a process that finds A locked by the
            // other has to get through in the end and may not give up. Status 5 means that all
            // moves succeeded but a notice was shown.
            if (!inventory::UpdateReservedCounts(child, c == 0 ? "A" : "KIT", 1, "ADD")) {
                return 4;
            }
        }
        return workstation.ui.shown().empty() ? 0 : 5;
    });
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    // A starts at 4 and gains 1,000 from the first process and 1,000 × 2 from the second, making
    // 7,004; B gains 1,000 × 3 = 3,000. An update lost between the processes would leave a smaller
    // figure.
    EXPECT_EQ(counts().at("A"), Counts(4, 4 + kEach + 2 * kEach));
    EXPECT_EQ(counts().at("B"), Counts(10, 3 * kEach));
    auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
    std::map<std::string, int64_t> rows;
    for (log->goTop(); !log->eof(); log->skip()) {
        const std::string sku = platform::rtrim(log->get("sku").text());
        ++rows[sku];
        // No count is floored here, so in each row before plus change must equal after.
        EXPECT_EQ(log->get("res_after").integer(),
                  log->get("res_before").integer() + log->get("res_change").integer())
            << sku;
    }
    // A has a row for each move of either process, 2,000 in all, and B only those of the kit
    // moves. A kit adds one row per component, whatever its units.
    EXPECT_EQ(rows["A"], 2 * kEach);
    EXPECT_EQ(rows["B"], kEach);
}

// The suites are instantiated separately because parameterized tests belong to the fixture class
// they name.
QUORVANE_INSTANTIATE_ENGINES(StockCountersTest);
QUORVANE_INSTANTIATE_ENGINES(StockMoveCases);

}  // namespace
}  // namespace quorvane::testing
