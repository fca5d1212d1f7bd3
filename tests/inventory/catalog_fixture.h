#pragma once

#include <string>
#include <utility>
#include <vector>

#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_list.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::testing {

/// A catalog of master SKUs with their items, one set and order lines, the same in every
/// storage mode:
/// - AB1 "Blue mug" (12.50) sells as AB1, IT1 and IT2; IT2 is on an order.
/// - IN1 "Old lamp" is inactive, with its alias IN1.
/// - SET1 "Gift box" is no set yet; KIT2 "Kit two" is a set of 2 × C1 and is on an order.
/// - C1 "Cup one" (5 on hand, 1 reserved) sells as C1 and CUP-A; C2 "Cup two" as C2, A_1 and
///   %OFF and B\1. ORPH belongs to NOSKU, which has no stock record.
/// The server of SQL mode keeps the default description and the fields of new items too.
class CatalogTest : public ItemMapTest {
protected:
    void seed() override {
        if (sqlMode()) {
            std::string error;
            for (const char* statement :
                 {"ALTER TABLE SKUMAST ADD COLUMN defaultdsc VARCHAR(50)",
                  "ALTER TABLE SKUS ADD COLUMN item_addtl VARCHAR(18)",
                  "ALTER TABLE SKUS ADD COLUMN sales_id VARCHAR(3)",
                  "ALTER TABLE SKUS ADD COLUMN entdate DATE"}) {
                EXPECT_TRUE(m_server->execute(statement, {}, error)) << error;
            }
        }
        master("AB1", "Blue mug", true, false, 0, 0);
        master("IN1", "Old lamp", false, false, 0, 0);
        master("SET1", "Gift box", true, false, 0, 0);
        master("KIT2", "Kit two", true, true, 0, 0);
        master("C1", "Cup one", true, false, 5, 1);
        master("C2", "Cup two", true, false, 0, 0);
        for (const auto& [item, sku] : std::vector<std::pair<std::string, std::string>>{
                 {"AB1", "AB1"},
                 {"IT1", "AB1"},
                 {"IT2", "AB1"},
                 {"IN1", "IN1"},
                 {"SET1", "SET1"},
                 {"KIT2", "KIT2"},
                 {"C1", "C1"},
                 {"CUP-A", "C1"},
                 {"C2", "C2"},
                 {"A_1", "C2"},
                 {"%OFF", "C2"},
                 {"ORPH", "NOSKU"},
                 {"B\\1", "C2"},
             }) {
            addItem(item, sku, "Item " + item);
        }
        // The components and the order lines stay in the data set in every mode: each mode
        // starts from the same rows.
        for (const char* table : {"bom", "items"}) {
            auto t = data().open(*m_registry.find(table), std::string(table) + "_seed");
            for (t->goTop(); !t->eof(); t->skip()) {
                t->deleteRecord();
            }
        }
        appendRow(data(), "bom",
                  {{"parentsku", platform::Value("KIT2")},
                   {"compsku", platform::Value("C1")},
                   {"qty", platform::Value(2)}});
        for (const char* item : {"IT2", "KIT2"}) {
            appendRow(data(), "items", {{"item", platform::Value(item)}});
        }
    }

    void master(const std::string& sku, const std::string& description, bool active, bool set,
                int onhand, int reserved) {
        addRow("skumast", {{"sku", platform::Value(sku)},
                           {"defaultdsc", platform::Value(description)},
                           {"unlist", platform::Value(platform::Decimal::parseOrThrow("12.50"))},
                           {"active", platform::Value(active)},
                           {"setsku", platform::Value(set)},
                           {"onhand", platform::Value(onhand)},
                           {"reserved", platform::Value(reserved)}});
    }

    /// Opens the SKU list with the rows of the given stock records, as the list builds it.
    void openList(const std::vector<std::string>& skus) {
        core::Session& s = session();
        inventory::registerInventoryModules(s.modules);
        (void)inventory::openSkuTemp(s);
        platform::Table* masters = s.sql.glsql
                                       ? s.area("skumast")
                                       : core::openedTable(s, "skumast", s.dataSet.datadir);
        ASSERT_NE(masters, nullptr);
        for (const std::string& sku : skus) {
            ASSERT_TRUE(masters->setOrder("sku"));
            ASSERT_TRUE(masters->seek(platform::Value(sku), platform::SeekMode::Exact)) << sku;
            (void)inventory::appendSkuTempRow(s, masters->record());
        }
        inventory::skutempTable(s)->goTop();
    }

    /// Highlights a SKU of the list: its row becomes the list's current row.
    void highlight(const std::string& sku) {
        platform::Table* list = inventory::skutempTable(session());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->seek(platform::Value(sku), platform::SeekMode::Exact)) << sku;
    }

    /// The stored `bom` rows of a set: component and quantity.
    std::vector<std::vector<std::string>> components(const std::string& set) {
        std::vector<std::vector<std::string>> rows;
        auto t = data().open(*m_registry.find("bom"), "bom_read");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::rtrim(t->get("parentsku").text()) == set) {
                rows.push_back({platform::rtrim(t->get("compsku").text()),
                                t->get("qty").display()});
            }
        }
        return rows;
    }
    /// The stored set flag of a stock record (".T.", ".F."), from the server in SQL mode.
    std::string setFlag(const std::string& sku) {
        auto rows = storedRows("skumast", "sku", platform::Value(sku), {"setsku"});
        return rows.size() == 1 ? rows[0][0] : "rows: " + std::to_string(rows.size());
    }
    platform::ScriptedScreens& screens() {
        session();
        return m_rig->screens;
    }
    std::vector<std::string> shownMessages() {
        return ui().messages(platform::MessageKind::Message);
    }
};

}  // namespace quorvane::testing
