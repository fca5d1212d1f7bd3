#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A data set whose catalogs, catalog items and item tables a test fills as an outside
/// party, and sessions on it with the marketing modules, for the copy and add-SKUs screens.
class CatalogCopyTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void readySession(core::Session& s) override { marketing::registerMarketingModules(s.modules); }

    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }

    void addCatalog(int64_t catnum, const std::string& title, Fields more = {}) {
        more.emplace_back("catnum", platform::Value(catnum));
        more.emplace_back("cattitle", platform::Value(title));
        more.emplace_back("active", platform::Value(true));
        appendRow(data(), "catalogs", more);
    }
    /// A catalog item: catalog, item and the other fields given.
    void addCatalogItem(int64_t catnum, const std::string& item, Fields more = {}) {
        more.emplace_back("catnum", platform::Value(catnum));
        more.emplace_back("item", platform::Value(item));
        appendRow(data(), "catgskus", more);
    }
    /// A catalog item marked deleted, as a removal from the catalog leaves it.
    void addDeletedCatalogItem(int64_t catnum, const std::string& item, Fields more = {}) {
        addCatalogItem(catnum, item, std::move(more));
        auto table = data().open(m_registry.get("catgskus"), "catgskus_delete");
        table->goBottom();
        table->deleteRecord();
    }
    /// An item and its stock record; `root` is the stock record's size/colour root.
    void addItem(const std::string& item, const std::string& desc, const std::string& root = "") {
        appendRow(data(), "skus",
                  {{"item", platform::Value(item)},
                   {"sku", platform::Value(item)},
                   {"desc", platform::Value(desc)}});
        appendRow(data(), "skumast",
                  {{"sku", platform::Value(item)}, {"sc_rootsku", platform::Value(root)}});
    }
    void addGroup(const std::string& root, const std::string& desc) {
        appendRow(data(), "size_color_groups",
                  {{"sc_rootsku", platform::Value(root)}, {"sc_rootdsc", platform::Value(desc)}});
    }

    /// Makes a stored catalog the session's working copy, as the catalog list hands it down.
    static void useCatalog(core::Session& s, int64_t catnum) {
        auto catalogs = core::openDataSetApart(s, "catalogs", "_test", "catnum");
        ASSERT_NE(catalogs, nullptr);
        ASSERT_TRUE(catalogs->seek(platform::Value(catnum), platform::SeekMode::Exact));
        marketing::catalogScreens(s).catalog = catalogs->record();
    }

    /// A field as the tests compare it: text trimmed, numbers plain or with two decimals,
    /// logicals T or F.
    static std::string shown(const platform::Value& value) {
        if (value.isText()) {
            return platform::rtrim(value.text());
        }
        if (value.isLogical()) {
            return value.logical() ? "T" : "F";
        }
        if (value.isDecimal()) {
            return value.decimal().toString(2);
        }
        return value.display();
    }

    /// The fields compared of a catalog item: every column but the catalog number.
    static const std::vector<std::string>& itemColumns() {
        static const std::vector<std::string> columns = {
            "item",       "sc_rootsku", "cat_price",  "depict_cde", "ad_width",  "ad_height",
            "ad_area",    "page",       "secondpage", "thirdpage",  "position",  "side",
            "spaceexpns", "q_demand",   "s_demand",   "q_returns",  "s_returns", "q_backordr",
            "s_backordr", "q_canceled", "s_canceled", "q_shipped",  "s_shipped"};
        return columns;
    }
    /// The live rows of a catalog in stored order, each as its fields joined by "|".
    std::vector<std::string> catalogItems(int64_t catnum,
                                          const std::vector<std::string>& fields = itemColumns()) {
        auto table = data().open(m_registry.get("catgskus"), "catgskus_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            if (table->get("catnum").integer() != catnum) {
                continue;
            }
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + shown(table->get(fields[i]));
            }
            out.push_back(line);
        }
        return out;
    }
    /// The record numbers of a catalog's live rows, in stored order.
    std::vector<int64_t> catalogItemRecnos(int64_t catnum) {
        auto table = data().open(m_registry.get("catgskus"), "catgskus_recnos");
        std::vector<int64_t> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            if (table->get("catnum").integer() == catnum) {
                out.push_back(table->recno());
            }
        }
        return out;
    }
    /// Every catalog as "number|title|active|importfile", in stored order.
    std::vector<std::string> catalogs() {
        auto table = data().open(m_registry.get("catalogs"), "catalogs_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(shown(table->get("catnum")) + "|" + shown(table->get("cattitle")) + "|" +
                          shown(table->get("active")) + "|" + shown(table->get("importfile")));
        }
        return out;
    }
};

}  // namespace quorvane::testing
