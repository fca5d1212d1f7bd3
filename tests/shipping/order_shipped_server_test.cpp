#include "shipping/order_shipped.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/item_map_fixture.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Table;
using platform::Value;

/// The plain SKU P and the set SET of 2 × A and 1 × B, their stock records on a SQL server
/// (or the data set's tables), the order 5 of one P and one SET in catalog 1, inventory log on.
class OrderShippedServerTest : public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("A")}, {"qty", Value(int64_t{2})}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("B")}, {"qty", Value(int64_t{1})}});
        for (const char* item : {"P", "SET"}) {
            appendRow(data(), "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(item)}});
        }
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }
    void seed() override {
        for (const char* sku : {"P", "A", "B", "SET"}) {
            const bool set = std::string(sku) == "SET";
            addRow("skumast", {{"sku", Value(sku)},
                               {"onhand", Value(set ? 0 : 10)},
                               {"reserved", Value(set ? 0 : 10)},
                               {"setsku", Value(set)}});
            addItem(sku, sku, sku);
        }
    }
    /// Order `ordernum` of one P (10.00) and one SET (30.00), not yet shipped.
    void addOrder(int64_t ordernum) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"odr_type", Value("S")},
                   {"catnum", Value(int64_t{1})}});
        int64_t n = 0;
        for (const auto& [item, total] :
             std::vector<std::pair<const char*, int64_t>>{{"P", 10}, {"SET", 30}}) {
            appendRow(data(), "items",
                      {{"itemnum", Value(ordernum * 10 + ++n)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value(item)},
                       {"quanto", Value(int64_t{1})},
                       {"it_total", Value(platform::Decimal(total))}});
        }
    }
    /// On hand and reserved of P, A and B where the stock records are kept.
    std::vector<std::string> stock() {
        std::vector<std::string> out;
        for (const char* sku : {"P", "A", "B"}) {
            const auto rows = storedRows("skumast", "sku", Value(sku), {"onhand", "reserved"});
            out.push_back(rows.size() == 1 ? sku + std::string("=") + rows[0][0] + "/" + rows[0][1]
                                           : "?");
        }
        return out;
    }
    int64_t logCount() {
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        return log->count();
    }
};

// In each mode a shipment moves the stock records where they are kept, once, and logs each
// move; on a server the counts go once the data set's transaction committed.
TEST_P(OrderShippedServerTest, AShipmentMovesTheStockWhereItIsKept) {
    int64_t ordernum = 5;
    inEveryMode([&] {
        const int64_t logsBefore = logCount();
        addOrder(ordernum);
        core::Session& s = session();
        auto ship = [&] {
            return shipping::recordShipment(
                s, ordernum, shipping::ShipmentLock::Order,
                [](Table& orders, bool) { orders.replace("shiptrack", Value("TRK1")); });
        };
        EXPECT_EQ(ship(), shipping::ShipmentAnswer::ShippedNow);
        EXPECT_EQ(ship(), shipping::ShipmentAnswer::AlreadyShipped);
        EXPECT_EQ(stock(), (std::vector<std::string>{"P=9/9", "A=8/8", "B=9/9"}));
        EXPECT_EQ(logCount() - logsBefore, 6);
        EXPECT_TRUE(ui().shown().empty()) << ui().lastMessage();
        ++ordernum;
    });
}

QUORVANE_INSTANTIATE_ENGINES(OrderShippedServerTest);

}  // namespace
}  // namespace quorvane::testing
