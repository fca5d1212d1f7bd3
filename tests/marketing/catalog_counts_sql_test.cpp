/*
 * Checks that a rebuild of catalog counters finds an item's size/colour root in freshly fetched
 * item tables and not in the copies a session already holds. The session is opened while the item
 * has no root, the root is then set at the source, and only after that is UpCatCnt run. The
 * order's quantity must land on the root's row and not on the child's. The body runs once per
 * mode, on data it clears and plants itself.
 */
#include "marketing/catalog_counts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "inventory/item_map_fixture.h"
#include "marketing/marketing_modules.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::marketing {
namespace {

using platform::Value;

/// The item CHILD (stock record CH1) sells with no size/colour root when the session fetches
/// its copies of the item tables; its root is set on the server afterwards.
class CatalogCountsSqlTest : public testing::ItemMapTest {
protected:
    // The server's table gets the root column here, because giveTheChildItsRoot() updates it
    // there.
    void prepareServer(platform::OdbcConnection& server) override {
        std::string error;
        ASSERT_TRUE(server.execute("ALTER TABLE SKUMAST ADD sc_rootsku VARCHAR(18)", {}, error))
            << error;
    }
    void seed() override {
        addItem("CHILD", "CH1", "Child");
        addRow("skumast", {{"sku", Value("CH1")}, {"sc_rootsku", Value("")}});
    }

    // Outside SQL mode the local table is the source, so it is changed directly, and the loop sets
    // the root on every record it meets. In SQL mode only the server's row changes, and the
    // session's copy keeps its empty root until it is fetched again.
    void giveTheChildItsRoot() {
        if (!sqlMode()) {
            auto t = data().open(*m_registry.find("skumast"), "skumast_root");
            for (t->goTop(); !t->eof(); t->skip()) {
                t->replace("sc_rootsku", Value("ROOT1"));
            }
            return;
        }
        std::string error;
        EXPECT_TRUE(m_server->execute("UPDATE SKUMAST SET sc_rootsku = ? WHERE sku = ?",
                                      {Value("ROOT1"), Value("CH1")}, error))
            << error;
    }

    /// `q_demand` of the catalog's row of an item.
    int64_t demand(const std::string& item) {
        // A missing row gives -1, which keeps it apart from a row whose demand is 0, the figure
        // expected for CHILD.
        platform::Database& db = data();
        return db.connection()
            .queryInt("SELECT CAST(q_demand AS INTEGER) FROM " +
                          db.qualified(db.physicalName(*m_registry.find("catgskus"))) +
                          " WHERE catnum = 1 AND item = ?",
                      {Value(item)})
            .value_or(-1);
    }
};

TEST_P(CatalogCountsSqlTest, TheRootsComeFromItemTablesFetchedAfreshFirst) {
    inEveryMode([&] {
        platform::Database& db = data();
        // Rows of the previous mode would be counted again, so these four tables are emptied
        // first. The delete goes to the table with the "__all" suffix, not to the plain name.
        for (const char* table : {"catalogs", "catgskus", "orders", "items"}) {
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        appendRow(db, "catalogs", {{"catnum", Value(1)}, {"cattitle", Value("ONE")}});
        appendRow(db, "catgskus", {{"catnum", Value(1)}, {"item", Value("CHILD")}});
        appendRow(db, "catgskus",
                  {{"catnum", Value(1)}, {"item", Value("ROOT1")}, {"sc_rootsku", Value("ROOT1")}});
        appendRow(db, "orders",
                  {{"ordernum", Value(1)},
                   {"catnum", Value(1)},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")}});
        appendRow(db, "items",
                  {{"ordernum", Value(1)},
                   {"item", Value("CHILD")},
                   {"quanto", Value(2)},
                   {"it_total", Value(platform::Decimal::parseOrThrow("4.00"))}});
        // The order of these steps is the test: with the root set before the session exists, an
        // old copy could not be told from a fresh one.
        core::Session& s = session();
        registerMarketingModules(s.modules);
        giveTheChildItsRoot();
        ASSERT_TRUE(s.modules.run(s, "UpCatCnt", {Value(1)}));
        // The one line sells 2 of CHILD. Through the fresh root it counts 2 on ROOT1 and 0 on
        // CHILD; with the old copy the two figures would be the other way round.
        EXPECT_EQ(demand("ROOT1"), 2);
        EXPECT_EQ(demand("CHILD"), 0);
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), std::vector<std::string>{});
    });
}

QUORVANE_INSTANTIATE_ENGINES(CatalogCountsSqlTest);

}  // namespace
}  // namespace quorvane::marketing
