/*
 * Translates between item codes and SKUs through the shared item map, with rowsByKey doing the
 * look-up in both directions.
 */
#include "order_entry/item_conversions.h"

#include <cstdint>

#include "inventory/item_tables.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

namespace {

using platform::textOf;

}  // namespace

std::string Item2Sku(core::Session& session, std::string_view item) {
    platform::Table* skus = inventory::itemMap(session);
    // A missing item map gives the same empty text as an unknown item.
    if (skus == nullptr) {
        return {};
    }
    const auto rows = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    return rows.empty() ? std::string() : textOf(rows.front().front());
}

std::vector<std::string> Sku2Items(core::Session& session, std::string_view sku) {
    std::vector<std::string> items;
    if (platform::Table* skus = inventory::itemMap(session)) {
        for (const auto& row : inventory::rowsByKey(*skus, "sku", sku, {"item"}, SIZE_MAX)) {
            items.push_back(textOf(row.front()));
        }
    }
    // Keeps the result non-empty, so a caller may read the first element without a test.
    if (items.empty()) {
        items.emplace_back();
    }
    return items;
}

}  // namespace quorvane::order_entry
