#include "order_dialogs/offer_lines.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "inventory/item_tables.h"
#include "inventory/stock_availability.h"
#include "order_entry/line_pricing.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

/// The stock figures of a SKU that the availability test reads.
struct StockFigures {
    int64_t available = 0;
    bool outOfStock = false;
    bool kit = false;
};

std::optional<StockFigures> stockFigures(core::Session& session, const std::string& sku) {
    Table* skumast = inventory::stockRecords(session);
    if (skumast == nullptr || sku.empty()) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skumast, "sku", sku,
                                     {"onhand", "reserved", "safetystk", "outofstk", "setsku"}, 2);
    if (rows.size() != 1) {
        return std::nullopt;
    }
    const auto& row = rows[0];
    return StockFigures{.available = platform::integerOf(row[0]) - platform::integerOf(row[1]) -
                                     platform::integerOf(row[2]),
                        .outOfStock = platform::logicalOf(row[3]),
                        .kit = platform::logicalOf(row[4])};
}

std::optional<std::string> skuOfItem(core::Session& session, const std::string& item) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr || item.empty()) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::rtrim(platform::textOf(rows[0][0]));
}

bool isShort(const StockFigures& figures, int64_t quantity) {
    return figures.available - quantity < 0 || figures.outOfStock;
}

}  // namespace

bool lineIsShort(core::Session& session, const order_entry::OrderState& order) {
    Table& lines = order_entry::lineTable(session);
    if (lines.eof() || platform::integerOf(lines.get("itemnum")) != 0 ||
        !config::rowLogical(session, "cfg", "usebkodrs") ||
        order.code("odr_type") == order_entry::kRefundOrder ||
        platform::logicalOf(lines.get("backorderd"))) {
        return false;
    }
    const std::string item = platform::rtrim(platform::textOf(lines.get("item")));
    const int64_t quantity = platform::integerOf(lines.get("quanto"));
    const std::optional<std::string> sku = skuOfItem(session, item);
    if (!sku) {
        return false;
    }
    const std::optional<StockFigures> own = stockFigures(session, *sku);
    if (!own) {
        return false;
    }
    if (!own->kit) {
        return isShort(*own, quantity);
    }
    for (const inventory::KitChild& component : inventory::GetChildren(session, *sku)) {
        // A component without a stock record counts as not short.
        if (std::optional<StockFigures> figures = stockFigures(session, component.compsku);
            figures && isShort(*figures, quantity * component.qty)) {
            return true;
        }
    }
    return false;
}

bool addOfferLine(core::Session& session, order_entry::OrderState& order, std::string_view item,
                  const OfferTerms& terms) {
    if (!order_entry::addFilledLine(session, order, item)) {
        return false;
    }
    Table& lines = order_entry::lineTable(session);
    std::vector<std::pair<std::string, Value>> fields;
    // A no-longer-available line keeps the fill's quantity and zero price.
    const bool noLongerAvailable = platform::rtrim(platform::textOf(lines.get("it_status"))) ==
                                   std::string(1, order_entry::kLineNoLongerAvailable);
    if (!noLongerAvailable) {
        const bool refund = order.code("odr_type") == order_entry::kRefundOrder;
        const int64_t quantity = terms.quantity == 0 ? 1 : terms.quantity;
        fields.emplace_back("quanto", Value(refund && quantity > 0 ? -quantity : quantity));
        if (terms.price) {
            fields.emplace_back("it_unlist", Value(*terms.price));
        }
        if (terms.discountPercent) {
            fields.emplace_back("discount", Value(*terms.discountPercent));
            fields.emplace_back("dllrdisc", Value(false));
        }
    }
    if (!terms.description.empty()) {
        fields.emplace_back("desc", Value(terms.description));
    }
    if (!fields.empty()) {
        lines.replace(fields);
    }
    if (!noLongerAvailable && lineIsShort(session, order) &&
        order_entry::MarkBackOrdered(session, order)) {
        lines.replace("backorderd", Value(true));
    }
    order_entry::Calc1ItemTotal(session, order);
    (void)order_entry::SelItemList(session, order);
    return true;
}

}  // namespace quorvane::order_dialogs
