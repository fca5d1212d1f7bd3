/*
 * Checks `SKUsact`, which sets the active flag of item rows from the catalogs that are active.
 * Catalog tables are in the data set, while item and stock tables are there or on a SQL server,
 * depending on the mode. A test enters a mode, plants rows, queues answers to the expected
 * warnings, runs the update and compares the stored rows as sorted text. Besides the end states,
 * the tests cover a locked row, a process killed during the write and a row refused by the server;
 * in those three the rows must remain as they were.
 */
#include "marketing/skus_active.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/child_processes.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

struct CatalogRow {
    int64_t catnum;
    bool active;
};
// One line of a catalog. A blank `root` makes it a plain item, matched by its code; otherwise it
// stands for the stock records that share the root.
struct CatalogItemRow {
    int64_t catnum;
    std::string item;
    std::string root;  // the group's root for a group row
};
// Several rows may share an `item` and differ in `sku`; the update warns about such an item and
// activates none of its rows.
struct ItemRow {
    std::string item;
    std::string sku;
    bool active;
};
// Ties an item row to its group: the `sku` here matches the item row's `sku`, and `root` matches
// the root on the catalog's group row.
struct StockRow {
    std::string sku;
    std::string root;
};
// A question the update is expected to ask and the reply to it: true goes on with the next catalog
// row, false stops there.
struct Warning {
    std::string item;
    bool answer;
};

// Built from the module's own constants, so the queued question has the wording the update uses:
// the warning, the item, a blank line and the request to go on.
std::string warningText(const std::string& item) {
    return std::string(kSkuNotInSkusWarning) + item + "\n\n" + std::string(kContinueSkusActiveText);
}

/// SKUsact over catalogs of the data set and item tables in every storage.
class SkusActiveTest : public testing::ItemMapTest {
protected:
    // `plant` writes `sc_rootsku` to the stock table in SQL mode too, so the server's table needs
    // the column. The statement fails if the column already exists, so it can run just once on a
    // given table.
    void prepareServer(platform::OdbcConnection& server) override {
        std::string error;
        EXPECT_TRUE(server.execute("ALTER TABLE SKUMAST ADD sc_rootsku VARCHAR(18)", {}, error))
            << error;
    }

    /// Every catalog, catalog row, item and stock record replaced by the ones given.
    void plant(const std::vector<CatalogRow>& catalogs, const std::vector<CatalogItemRow>& rows,
               const std::vector<ItemRow>& items, const std::vector<StockRow>& stock) {
        platform::Database& db = data();
        // Old rows go first, so that cases run one after another in the same mode do not see each
        // other's data. The catalog tables are cleared in the data set whatever the mode.
        for (const char* table : {"catalogs", "catgskus"}) {
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        // Item and stock rows are cleared where the current mode keeps them: on the server in SQL
        // mode, otherwise in the data set.
        if (sqlMode()) {
            std::string error;
            for (const char* table : {"SKUS", "SKUMAST"}) {
                EXPECT_TRUE(m_server->execute(std::string("DELETE FROM ") + table, {}, error))
                    << error;
            }
        } else {
            for (const char* table : {"skus", "skumast"}) {
                db.connection().exec(
                    "DELETE FROM " +
                    db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
            }
        }
        for (const CatalogRow& c : catalogs) {
            appendRow(db, "catalogs", {{"catnum", Value(c.catnum)}, {"active", Value(c.active)}});
        }
        for (const CatalogItemRow& r : rows) {
            appendRow(db, "catgskus",
                      {{"catnum", Value(r.catnum)},
                       {"item", Value(r.item)},
                       {"sc_rootsku", Value(r.root)}});
        }
        // Items and stock go through `addRow` and not `appendRow`, because their place depends on
        // the mode, unlike the catalog rows above.
        for (const ItemRow& i : items) {
            addRow("skus",
                   {{"item", Value(i.item)}, {"sku", Value(i.sku)}, {"active", Value(i.active)}});
        }
        for (const StockRow& s : stock) {
            addRow("skumast", {{"sku", Value(s.sku)}, {"sc_rootsku", Value(s.root)}});
        }
    }

    /// Every stored item row as "item|sku|active", sorted.
    Strings itemStates() {
        Strings out;
        // In SQL mode the server is asked directly and not the session's local copy, so the result
        // shows what was really saved.
        if (sqlMode()) {
            platform::OdbcResult result;
            std::string error;
            EXPECT_TRUE(m_server->query("SELECT item, sku, active FROM SKUS", {}, result, error))
                << error;
            const platform::TableSchema& schema = *m_registry.find("skus");
            // Cells come in the order of the SELECT list. Converting them by the `skus` schema
            // gives the flag the same .T. or .F. text as in table storage, so one expected list
            // serves all modes.
            for (const auto& cells : result.rows) {
                out.push_back(
                    platform::odbcFieldValue(*schema.field("item"), cells[0]).display() + "|" +
                    platform::odbcFieldValue(*schema.field("sku"), cells[1]).display() + "|" +
                    platform::odbcFieldValue(*schema.field("active"), cells[2]).display());
            }
        } else {
            auto t = data().open(*m_registry.find("skus"), "skus_read");
            for (t->goTop(); !t->eof(); t->skip()) {
                out.push_back(t->get("item").display() + "|" + t->get("sku").display() + "|" +
                              t->get("active").display());
            }
        }
        // Neither source is read in a set order, so sorting is what makes the lists comparable.
        // Expected lists must be sorted as well.
        std::sort(out.begin(), out.end());
        return out;
    }

    /// The local copy's item rows in SQL mode, as itemStates has them.
    Strings localStates() {
        Strings out;
        // Uses the session's own open `skus` area, so that area must exist, and the loop leaves it
        // at the end of the table.
        platform::Table* t = session().area("skus");
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->get("item").display() + "|" + t->get("sku").display() + "|" +
                          t->get("active").display());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Requires that no scripted step failed, no queued answer is left over and no plain message
    // was shown. A test that expects a message must check it and clear the UI before calling this.
    // The final clear gives the next case a fresh start.
    void finish() {
        EXPECT_EQ(ui().failures(), Strings{});
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), Strings{});
        ui().clear();
    }
};

TEST_P(SkusActiveTest, TheEndStateFollowsTheActiveCatalogsInEveryStorage) {
    // `warnings` are listed in the order in which the catalog rows raise them, and `expected` is
    // sorted text as `itemStates` returns it.
    struct Case {
        std::string name;
        std::vector<CatalogRow> catalogs;
        std::vector<CatalogItemRow> rows;
        std::vector<ItemRow> items;
        std::vector<StockRow> stock;
        std::vector<Warning> warnings;
        Strings expected;
    };
    // In the case with No at the second warning, A becomes active, M1 warns and gets Yes, B
    // becomes active, then M2 warns and gets No. N comes after M2 and is not reached. It started
    // active but must end inactive, so stopping early does not preserve old flags. In the group
    // case, C1 and C2 have stock root R and become active through row R, while no stock record has
    // root G, so that row warns.
    const std::vector<Case> cases = {
        {"an item of exactly one row is active, an item no catalog carries is not",
         {{1, true}},
         {{1, "A", ""}},
         {{"A", "SA", false}, {"B", "SB", true}},
         {},
         {},
         {"A|SA|.T.", "B|SB|.F."}},
        {"an item of no row warns, and Yes goes on",
         {{1, true}},
         {{1, "M", ""}, {1, "P", ""}},
         {{"P", "SP", false}},
         {},
         {{"M", true}},
         {"P|SP|.T."}},
        {"an item of two rows warns and both stay inactive",
         {{1, true}},
         {{1, "D", ""}, {1, "E", ""}},
         {{"D", "S1", true}, {"D", "S2", false}, {"E", "SE", false}},
         {},
         {{"D", true}},
         {"D|S1|.F.", "D|S2|.F.", "E|SE|.T."}},
        {"No at the second warning leaves that item and the rest inactive",
         {{1, true}, {2, true}},
         {{1, "A", ""}, {1, "M1", ""}, {2, "B", ""}, {2, "M2", ""}, {2, "N", ""}},
         {{"A", "SA", false}, {"B", "SB", false}, {"N", "SN", true}},
         {},
         {{"M1", true}, {"M2", false}},
         {"A|SA|.T.", "B|SB|.T.", "N|SN|.F."}},
        {"the children of a group row become active; a group with none warns",
         {{1, true}},
         {{1, "G", "G"}, {1, "R", "R"}},
         {{"C1", "C1", false}, {"C2", "C2", false}, {"X", "X", true}},
         {{"C1", "R"}, {"C2", "R"}, {"X", ""}},
         {{"G", true}},
         {"C1|C1|.T.", "C2|C2|.T.", "X|X|.F."}},
        {"an item only in inactive catalogs ends inactive",
         {{1, true}, {2, false}},
         {{1, "A", ""}, {2, "Z", ""}, {2, "C1", ""}},
         {{"A", "SA", true}, {"Z", "SZ", true}, {"C1", "C1", true}},
         {{"C1", "R"}},
         {},
         {"A|SA|.T.", "C1|C1|.F.", "Z|SZ|.F."}},
        {"no active catalog leaves every row inactive",
         {{1, false}},
         {{1, "A", ""}},
         {{"A", "SA", true}},
         {},
         {},
         {"A|SA|.F."}},
    };
    inEveryMode([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            plant(c.catalogs, c.rows, c.items, c.stock);
            core::Session& s = session();
            for (const Warning& w : c.warnings) {
                // Queued before the call, since the questions are asked while the update runs.
                ui().expectYesNo(warningText(w.item), w.answer);
            }
            // The result is 0 even when a warning was answered No, so the rows and not the return
            // value tell the cases apart.
            EXPECT_EQ(SKUsact(s), 0);
            EXPECT_EQ(itemStates(), c.expected);
            if (sqlMode()) {
                EXPECT_EQ(localStates(), c.expected) << "the local copy is fetched again";
            }
            // The update must close its work areas again, also when it was stopped by a No.
            EXPECT_EQ(s.area("tempcats"), nullptr);
            EXPECT_EQ(s.area("SKUS_SKU"), nullptr);
            finish();
        }
    });
}

// The module of that name runs the same update.
TEST_P(SkusActiveTest, TheModuleRunsTheUpdate) {
    // One storage is enough here: the test is about reaching the update by module name, and the
    // case above covers the modes.
    enterMode(testing::ItemStorage::Tables);
    plant({{1, true}}, {{1, "A", ""}}, {{"A", "SA", false}, {"B", "SB", true}}, {});
    core::Session& s = session();
    // The module is registered by hand on this session; `run` finds it by that name.
    registerSkusActiveModules(s.modules);
    EXPECT_TRUE(s.modules.run(s, "SKUsact"));
    EXPECT_EQ(itemStates(), (Strings{"A|SA|.T.", "B|SB|.F."}));
    finish();
}

// A row another workstation holds keeps every row as it was, after the message.
TEST_P(SkusActiveTest, ARowHeldElsewhereLeavesEveryRowAsItWas) {
    enterMode(testing::ItemStorage::Tables);
    plant({{1, true}}, {{1, "A", ""}, {1, "B", ""}}, {{"A", "SA", false}, {"B", "SB", false}}, {});
    // A second session on the same data plays the other workstation. It locks row B and leaves A
    // free.
    testing::SessionRig& other = openSession();
    platform::Table* skus = other.session->area("skus");
    ASSERT_NE(skus, nullptr);
    // `seek` looks the value up in the current order, so the item order is chosen first.
    ASSERT_TRUE(skus->setOrder("item"));
    ASSERT_TRUE(skus->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(skus->lock());
    core::Session& s = session();
    // A blocked update also returns 0; the busy message and the unchanged rows are what show that
    // it did not go through.
    EXPECT_EQ(SKUsact(s), 0);
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              Strings{std::string(kSkusActiveBusyText)});
    // A was not locked and would have become active, yet it stays inactive: one held row stops the
    // change for all of them.
    EXPECT_EQ(itemStates(), (Strings{"A|SA|.F.", "B|SB|.F."}));
    skus->unlock();
    // Drops the busy message, because `finish` accepts none. With the lock released, the same call
    // now activates both rows.
    ui().clear();
    EXPECT_EQ(SKUsact(s), 0);
    EXPECT_EQ(itemStates(), (Strings{"A|SA|.T.", "B|SB|.T."}));
    finish();
}

// A workstation killed while the update writes leaves every item as it was, in every item
// storage; the update run again then writes the same end state as a run never stopped.
TEST_P(SkusActiveTest, AKillWhileWritingLeavesEveryItemAsItWas) {
    std::vector<CatalogItemRow> rows;
    std::vector<ItemRow> items;
    Strings expected;
    // Items run from I10 to I21. For example, I10 is in catalog 1, starts inactive and must end as
    // "I10|I10|.T."; I11 is in catalog 2, starts active and must end as "I11|I11|.F.". Since each
    // row has to change, a partial write would show in the comparison.
    for (int i = 0; i < 12; ++i) {
        const std::string item = "I" + std::to_string(10 + i);
        // Even items are carried by the active catalog, odd ones by the inactive one; every
        // row starts on the wrong side.
        const bool carried = i % 2 == 0;
        rows.push_back({carried ? 1 : 2, item, ""});
        items.push_back({item, item, !carried});
        expected.push_back(item + "|" + item + "|" + (carried ? ".T." : ".F."));
    }
    std::sort(expected.begin(), expected.end());
    for (testing::ItemStorage storage : storages()) {
        SCOPED_TRACE(testing::itemStorageName(storage));
        enterMode(storage);
        // A fatal assertion inside `enterMode` returns from that helper only, so the test has to
        // stop itself here.
        ASSERT_FALSE(HasFatalFailure());
        plant({{1, true}, {2, false}}, rows, items, {});
        const Strings before = itemStates();
        // Only the child holds the data while it writes.
        m_rig = nullptr;
        // Sessions and rigs are dropped before the store is reset. The parent makes a new store
        // after the kill.
        m_rigs.clear();
        m_sessions.clear();
        m_store.reset();
        const std::string datadir = m_config.home.string() + "/data/maindata";
        // Created before the fork so that both processes have it: the child reports through
        // `reached`, and the parent waits in `killAt`.
        testing::KillPoint point;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            testing::ChildWorkstation child(
                m_registry, m_config, platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                datadir);
            child.useTempdir();
            core::Session& s = child.session;
            // The child's session is built here and not by `enterMode`, so in SQL mode it has to
            // turn the mode on and open its own cursors for both tables before the update can use
            // them.
            if (sqlMode()) {
                s.sql.glsql = true;
                s.part<inventory::SkuWorkTableState>().gocursors =
                    inventory::Cursors::create(s, Value(m_connectionString), Value(""), Value(""));
                if (!inventory::CreateRemoteCursor(s, {Value("SKUS")}) ||
                    !inventory::CreateRemoteCursor(s, {Value("SKUMAST")})) {
                    // `_exit` ends the child at once, without running the destructors and exit
                    // handlers copied from the parent. Code 4 marks a failed cursor setup, as
                    // opposed to 3 for an update that ran to its end.
                    _exit(4);
                }
            }
            (void)SKUsact(s, {.beforeWrite = [&](size_t position) {
                              // Twelve items have to change, so position 6 falls partway through
                              // the writing, neither before the first write nor after the last.
                              if (position == 6) {
                                  point.reached();
                              }
                          }});
            _exit(3);  // never reached: the parent kills the update first
        }
        // If the child did not reach the point, nothing was interrupted and the checks below would
        // prove nothing, so this is fatal.
        ASSERT_TRUE(point.killAt(pid));
        // A new store on the same configuration reads what the killed process left behind;
        // `session()` below then works on this store.
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        EXPECT_EQ(itemStates(), before);
        EXPECT_EQ(SKUsact(session()), 0);
        EXPECT_EQ(itemStates(), expected);
        // The flags already match the catalogs now, so a repeated run has to give the same rows.
        EXPECT_EQ(SKUsact(session()), 0);
        EXPECT_EQ(itemStates(), expected) << "a second run changes nothing";
        finish();
    }
}

// A row the SQL server refuses, after other rows were sent, takes back the whole update
// there: every row stays as it was, and the local copy is the server's.
TEST_P(SkusActiveTest, ARowTheServerRefusesTakesBackTheWholeUpdate) {
    for (testing::ItemStorage storage : storages()) {
        // The refusal comes from a trigger on the SQL server, which table storage does not have.
        if (storage == testing::ItemStorage::Tables) {
            continue;
        }
        SCOPED_TRACE(testing::itemStorageName(storage));
        enterMode(storage);
        ASSERT_FALSE(HasFatalFailure());
        // All three items are due to become active. B is the one to be refused, with A and C on
        // either side of it.
        plant({{1, true}}, {{1, "A", ""}, {1, "B", ""}, {1, "C", ""}},
              {{"A", "SA", false}, {"B", "SB", false}, {"C", "SC", false}}, {});
        std::string error;
        // PostgreSQL needs a function and a trigger that calls it, hence two statements; the other
        // server takes the SQLite form with the body inside the trigger. Both react to updates of
        // item B only and let other rows pass.
        const std::vector<std::string> trigger =
            storage == testing::ItemStorage::PostgresServer
                ? std::vector<std::string>{"CREATE FUNCTION refuse_b() RETURNS trigger AS $$ "
                                           "BEGIN IF NEW.item = 'B' THEN RAISE EXCEPTION "
                                           "'refused'; END IF; RETURN NEW; END $$ LANGUAGE "
                                           "plpgsql",
                                           "CREATE TRIGGER refuse_b BEFORE UPDATE ON SKUS FOR "
                                           "EACH ROW EXECUTE FUNCTION refuse_b()"}
                : std::vector<std::string>{"CREATE TRIGGER refuse_b BEFORE UPDATE ON SKUS WHEN "
                                           "NEW.item = 'B' BEGIN SELECT RAISE(ABORT, "
                                           "'refused'); END"};
        // Installed after planting and run one statement at a time, because the PostgreSQL trigger
        // refers to the function created just before it.
        for (const std::string& sql : trigger) {
            ASSERT_TRUE(m_server->execute(sql, {}, error)) << error;
        }
        core::Session& s = session();
        EXPECT_EQ(SKUsact(s), 0);
        const Strings shown = ui().messages(platform::MessageKind::Message);
        // Fatal because `back()` on an empty list is undefined. Other messages may come first; the
        // last one has to be the server text.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), std::string(kSkusActiveServerText));
        const Strings unchanged = {"A|SA|.F.", "B|SB|.F.", "C|SC|.F."};
        EXPECT_EQ(itemStates(), unchanged);
        // The session's local copy must agree with the server again: A must not stay active
        // locally after the server has taken it back.
        EXPECT_EQ(localStates(), unchanged);
        EXPECT_EQ(s.area("SKUS_SKU"), nullptr);
        // Clears the expected messages by hand; `finish` would count them as failures.
        ui().clear();
    }
}

// Runs the parameterized tests above for the engines that the macro supplies.
QUORVANE_INSTANTIATE_ENGINES(SkusActiveTest);

}  // namespace
}  // namespace quorvane::marketing
