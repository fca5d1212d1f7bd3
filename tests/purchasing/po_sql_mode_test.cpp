/*
 * Drives stock lookups, on-order moves, order notes and a full purchase order save and delete
 * through one scenario, repeated by `inEveryMode`. `prepareServer` and `seed` supply the columns
 * and rows, the test body opens a session and acts on it, and `stock()` reads the record back as
 * text. The steps share one stock record, so each expectation depends on what the steps before it
 * left there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/item_map_fixture.h"
#include "platform/store/decimal.h"
#include "platform/store/transaction.h"
#include "purchasing/po_save.h"
#include "purchasing/purchase_orders.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using namespace quorvane::purchasing;
using Rows = std::vector<std::vector<std::string>>;

/// The stock record A (3 on order, a free-text note) with its own item and the alias item
/// ALIAS, in the data set's tables and on a SQL server with the session in SQL mode.
class PoSqlModeTest : public ItemMapTest {
protected:
    // Adds the columns that `seed` fills and `stock()` reads. A failed ALTER ends this function at
    // once and prints the server's error text.
    void prepareServer(platform::OdbcConnection& server) override {
        for (const char* column :
             {"defaultdsc VARCHAR(50)", "possku VARCHAR(18)", "upc VARCHAR(18)",
              "vendornum INTEGER", "bkodrcmts VARCHAR(254)"}) {
            std::string error;
            ASSERT_TRUE(
                server.execute(std::string("ALTER TABLE SKUMAST ADD COLUMN ") + column, {}, error))
                << error;
        }
    }
    void seed() override {
        addRow("skumast", {{"sku", Value("A")},
                           {"defaultdsc", Value("Desc A")},
                           {"possku", Value("VA")},
                           {"upc", Value("UA")},
                           {"onorder", Value(int64_t{3})},
                           {"vendornum", Value(int64_t{0})},
                           {"bkodrcmts", Value("Free text")},
                           {"active", Value(true)}});
        // Two items point to the one stock record, so a lookup by ALIAS has to go through the
        // item's sku to reach A.
        addItem("A", "A", "Desc A");
        addItem("ALIAS", "A", "Alias of A");
    }
    Rows stock() {
        return storedRows("skumast", "sku", Value("A"), {"onorder", "bkodrcmts", "expectdate"});
    }
};

TEST_P(PoSqlModeTest, StockRecordsOfLinesInEveryMode) {
    inEveryMode([&] {
        SessionRig& rig = openSession();
        core::Session& s = *rig.session;
        const auto found = lineStockRecord(s, "ALIAS");
        // Must be fatal: `found` is dereferenced below, and its record number is used for the
        // order note.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->item, "ALIAS");
        EXPECT_EQ(found->sku, "A");
        EXPECT_EQ(found->defaultdsc, "Desc A");
        EXPECT_EQ(found->possku, "VA");
        EXPECT_FALSE(lineStockRecord(s, "NONE").has_value());
        EXPECT_EQ(firstItemOfSku(s, "A"), "A");

        // The seeded 3 plus 5 gives 8; then 8 - 20 = -12, which the floor turns into 0.
        EXPECT_EQ(moveOnOrder(s, "A", 5, OnOrderFloor::None), 8);
        EXPECT_EQ(moveOnOrder(s, "A", -20, OnOrderFloor::ZeroAtOrBelow0), 0);
        EXPECT_TRUE(addOrderNotes(s, 7, {{"A", found->stockRecno, Date(2024, 4, 1)}}));
        EXPECT_EQ(stock(), (Rows{{"0", "Free text\rOrdered on PO#7", "04/01/2024"}}));
        // Removal takes away the carriage return along with the note, so the free text comes back
        // exactly, while the expected date stays.
        EXPECT_TRUE(removeOrderNote(s, "A", 7, NoteBreak::Removed));
        EXPECT_EQ(stock(), (Rows{{"0", "Free text", "04/01/2024"}}));

        // A new PO's save reaches the stock record wherever it is kept.
        PoSaveInput in;
        in.mode = PoSaveMode::Add;
        in.dirty = true;
        in.header.required = Date(2024, 3, 30);
        PoSaveLine line;
        line.item = "ALIAS";
        line.qtyord = 4;
        line.cost = platform::Decimal::parseOrThrow("1.00");
        line.total = line.cost * platform::Decimal(4);
        in.lines.push_back(line);
        // Ordering 4 of ALIAS raises A from 0 to 4, and the header's required date replaces
        // 04/01/2024.
        const PoSaveResult result = save_purchase_order(s, in);
        ASSERT_TRUE(result.saved) << rig.ui.lastMessage();
        EXPECT_EQ(stock(),
                  (Rows{{"4", "Free text\rOrdered on PO#" + std::to_string(result.po_number),
                         "03/30/2024"}}));
        // Deleting takes the 4 and the note back off; the expected date keeps the value the save
        // gave it.
        ASSERT_TRUE(delete_purchase_order(s, result.po_number));
        EXPECT_EQ(stock(), (Rows{{"0", "Free text", "03/30/2024"}}));
    });
}

QUORVANE_INSTANTIATE_ENGINES(PoSqlModeTest);

}  // namespace
}  // namespace quorvane::testing
