#include "inventory/stock_counters.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/item_map_fixture.h"
#include "platform/odbc/odbc_servers.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;

/// Stock records A (reserved 4), B (0) and C (5) and the kit KIT3 of the three on a SQL
/// server, the session in SQL mode over it, with the inventory log on. The kit's rows are
/// the data set's own.
class StockMovesOnServerTest : public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        for (const char* component : {"C", "A", "B"}) {
            appendRow(data(), "bom",
                      {{"parentsku", Value("KIT3")}, {"compsku", Value(component)},
                       {"qty", Value(1)}});
        }
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }
    void seed() override {
        for (const auto& [sku, reserved] :
             std::vector<std::pair<const char*, int>>{{"A", 4}, {"B", 0}, {"C", 5}, {"KIT3", 0}}) {
            addRow("skumast", {{"sku", Value(sku)},
                               {"onhand", Value(0)},
                               {"reserved", Value(reserved)},
                               {"setsku", Value(std::string(sku) == "KIT3")}});
            addItem(sku, sku, sku);
        }
    }

    /// Runs `body` in SQL mode on each server, with the data set's log emptied first.
    void onEachServer(const std::function<void()>& body) {
        for (ItemStorage storage : storages()) {
            if (storage == ItemStorage::Tables) {
                continue;
            }
            SCOPED_TRACE(itemStorageName(storage));
            enterMode(storage);
            if (HasFatalFailure()) {
                return;
            }
            data().connection().exec("DELETE FROM " +
                                     data().qualified(data().physicalName(
                                                          *m_registry.find("inventory_log")) +
                                                      "__all"));
            body();
            if (HasFatalFailure()) {
                return;
            }
        }
    }

    /// The server's reserved counts of A, B and C.
    std::vector<std::string> reserved() {
        std::vector<std::string> out;
        for (const char* sku : {"A", "B", "C"}) {
            const auto rows = storedRows("skumast", "sku", Value(sku), {"reserved"});
            out.push_back(rows.size() == 1 ? sku + std::string("=") + rows[0][0] : "?");
        }
        return out;
    }
    /// The log rows as "sku before,change,after", in the order written.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            rows.push_back(platform::rtrim(log->get("sku").text()) + " " +
                           std::to_string(log->get("res_before").integer()) + "," +
                           std::to_string(log->get("res_change").integer()) + "," +
                           std::to_string(log->get("res_after").integer()));
        }
        return rows;
    }
};

TEST_P(StockMovesOnServerTest, AKitMovesEveryComponentOnTheServerAndLogsThem) {
    onEachServer([&] {
        EXPECT_TRUE(inventory::UpdateReservedCounts(session(), "KIT3", 2, "ADD", 7));
        EXPECT_EQ(reserved(), (std::vector<std::string>{"A=6", "B=2", "C=7"}));
        EXPECT_EQ(logRows(), (std::vector<std::string>{"C 5,2,7", "A 4,2,6", "B 0,2,2"}));
        EXPECT_EQ(ui().shown().size(), 0U) << ui().lastMessage();
    });
}

// A fault after the first components went to the server takes them back: the kit moves
// whole or not at all, and nothing is logged.
TEST_P(StockMovesOnServerTest, AFaultBeforeTheLastComponentLeavesTheServerUnchanged) {
    onEachServer([&] {
        core::Session& s = session();
        s.part<inventory::StockMoveState>().beforeLeg = [](const std::string& sku) {
            if (sku == "B") {
                throw std::runtime_error("power cut");
            }
        };
        EXPECT_THROW((void)inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD"),
                     std::runtime_error);
        EXPECT_EQ(reserved(), (std::vector<std::string>{"A=4", "B=0", "C=5"}));
        EXPECT_EQ(logRows(), std::vector<std::string>{});

        // The next move starts a transaction of its own and goes through whole.
        s.part<inventory::StockMoveState>().beforeLeg = nullptr;
        EXPECT_TRUE(inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD"));
        EXPECT_EQ(reserved(), (std::vector<std::string>{"A=5", "B=1", "C=6"}));
        EXPECT_EQ(logRows().size(), 3U);
    });
}

// The server refuses a component (its row went meanwhile): the components already sent
// are taken back, the refusal is shown, and no log row says otherwise.
TEST_P(StockMovesOnServerTest, AComponentTheServerRefusesTakesBackTheOthers) {
    onEachServer([&] {
        if (!sqlMode() || m_storage != ItemStorage::PostgresServer) {
            // A SQLite server admits no second writer while the move holds its
            // transaction, so the row cannot go from elsewhere there.
            return;
        }
        core::Session& s = session();
        s.part<inventory::StockMoveState>().beforeLeg = [&](const std::string& sku) {
            if (sku == "B") {
                std::string error;
                ASSERT_TRUE(m_server->execute("DELETE FROM SKUMAST WHERE sku = ?", {Value("B")},
                                              error))
                    << error;
            }
        };
        EXPECT_FALSE(inventory::UpdateReservedCounts(s, "KIT3", 1, "ADD"));
        const auto a = storedRows("skumast", "sku", Value("A"), {"reserved"});
        const auto c = storedRows("skumast", "sku", Value("C"), {"reserved"});
        ASSERT_EQ(a.size(), 1U);
        ASSERT_EQ(c.size(), 1U);
        EXPECT_EQ(a[0][0], "4");
        EXPECT_EQ(c[0][0], "5");
        EXPECT_EQ(logRows(), std::vector<std::string>{});
        EXPECT_EQ(ui().lastMessage(),
                  "Unable to update reserved counts for this SKU record. UPDATERESERVEDCOUNTS "
                  "Line:        120");
    });
}

QUORVANE_INSTANTIATE_ENGINES(StockMovesOnServerTest);

}  // namespace
}  // namespace quorvane::testing
