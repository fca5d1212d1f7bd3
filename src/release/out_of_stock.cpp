#include "release/out_of_stock.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_availability.h"
#include "order_entry/item_conversions.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "release/misc_batches.h"
#include "release/out_of_stock_rows.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Decimal;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::TableDef;
using platform::Value;

namespace {

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

/// The catalog items of a SKU, each once, without empty ones.
void addItemsOf(core::Session& session, std::string_view sku, std::vector<std::string>& items) {
    for (const std::string& item : order_entry::Sku2Items(session, sku)) {
        const std::string text = platform::rtrim(item);
        if (!text.empty() && std::find(items.begin(), items.end(), text) == items.end()) {
            items.push_back(text);
        }
    }
}

/// Who may have their lines collected.
struct OrderCondition {
    bool packStation = false;
    bool currentOnly = false;
    int64_t current = 0;
};

/// The candidate lines into `srchtemp`, each at "Yes", in order number. Returns the number
/// of rows.
int64_t collectLines(core::Session& session, const std::vector<std::string>& lineItems,
                     const OrderCondition& condition) {
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    std::vector<Value> params;
    std::string where = core::columnOf(items, "i", "item") + " IN (";
    for (size_t at = 0; at < lineItems.size(); ++at) {
        where += at == 0 ? "?" : ", ?";
        params.emplace_back(lineItems[at]);
    }
    where += ") AND " + o("completed") + " = ? AND " + o("historical") + " = ? AND " +
             o("odr_type") + " <> ? AND " + o("odr_type") + " <> ? AND " + o("odr_status") +
             " <> ? AND " + o("fxshipdate") + " = ? AND " + o("shiptrack") + " = ? AND NOT (" +
             o("odr_type") + " = ? AND " + o("released") + " = ?)";
    for (const Value& value : {Value(false), Value(false), Value("R"), Value("E"), Value("D"),
                               Value(platform::Date()), Value(""), Value("B"), Value(false)}) {
        params.push_back(value);
    }
    if (condition.currentOnly) {
        where += " AND " + o("ordernum") + " = ?";
        params.emplace_back(condition.current);
    } else if (condition.packStation) {
        where += " AND (" + o("ordernum") + " = ? OR " + o("psprtdate") + " = ?)";
        params.emplace_back(condition.current);
        params.emplace_back(platform::Date());
    }
    return selectBatchLines(session, where, params);
}

/// The stock record's out-of-stock flag, set through the SKU cursor so that it also reaches
/// item tables kept on a SQL server.
void flagOutOfStock(core::Session& session, Table& sku) {
    const platform::WaitNotice wait(session.ui(), std::string(kOosMarking));
    sku.replace("outofstk", Value(true));
    (void)inventory::TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)});
    (void)inventory::RequeryRemoteCursor(session, {Value("SKUMAST")});
}

/// The description of a catalog item of `skus`, matched exactly; nullopt when there is none.
std::optional<std::string> itemDescription(core::Session& session, const std::string& item) {
    Table& skus = core::storedTable(session, "skus");
    const platform::KeptPlace kept(skus);
    (void)skus.setOrder("item");
    if (!skus.seek(Value(item), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return trimmed(skus.get("desc"));
}

/// From the pack station the current order counts as released from here on.
void markCurrentReleased(core::Session& session, int64_t ordernum) {
    Table& orders = core::storedTable(session, "orders");
    const platform::KeptPlace kept(orders);
    (void)orders.setOrder("ordernum");
    if (orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        orders.replace("released", Value(true));
    }
}

}  // namespace

OutOfStockState& outOfStockState(core::Session& session) {
    return session.part<OutOfStockState>();
}

OosRun runOutOfStock(core::Session& session, std::string_view calledby, std::string_view skuCode,
                     int64_t ordernum, const OosPickList& pickList) {
    platform::Ui& ui = session.ui();
    OosRun run;
    const auto abort = [&](std::string_view text) {
        if (!text.empty()) {
            ui.message(std::string(text));
        }
        run.crashed = true;
        outOfStockState(session).crashed = true;
        return run;
    };
    const std::string sku = platform::rtrim(skuCode);
    const bool packStation = calledby == kCalledByPackStation;

    if (sku.empty() || !inventory::SetSKUCursorBySKU(session, {Value(sku)}) ||
        session.area("SKU") == nullptr) {
        return abort(kOosNotInSkumast);
    }
    Table& skuCursor = *session.area("SKU");
    skuCursor.goTop();
    if (skuCursor.eof()) {
        return abort(kOosNotInSkumast);
    }
    if (platform::logicalOf(skuCursor.get("setsku"))) {
        return abort(kOosSetSku);
    }
    if (platform::logicalOf(skuCursor.get("nla"))) {
        return abort(kOosNla);
    }
    std::vector<std::string> skuItems;
    addItemsOf(session, sku, skuItems);
    std::string listed;
    for (const std::string& item : skuItems) {
        listed += (listed.empty() ? "" : ", ") + platform::alltrim(item);
    }
    if (!ui.yesno(std::string(kOosAskHead) + listed + std::string(kOosAskTail))) {
        return abort(kOosAborted);
    }
    OrderCondition condition{.packStation = packStation, .current = ordernum};
    if (platform::logicalOf(skuCursor.get("outofstk"))) {
        if (!ui.yesno(std::string(kOosAlreadyFlagged))) {
            return abort(kOosAborted);
        }
        condition.currentOnly = packStation;
    } else {
        flagOutOfStock(session, skuCursor);
    }

    if (packStation) {
        markCurrentReleased(session, ordernum);
    }
    std::vector<std::string> kitItems;
    for (const inventory::ParentSku& parent : inventory::GetParents(session, sku)) {
        if (platform::rtrim(parent.sku) != sku) {
            addItemsOf(session, parent.sku, kitItems);
        }
    }
    std::vector<std::string> lineItems = skuItems;
    lineItems.insert(lineItems.end(), kitItems.begin(), kitItems.end());
    if (lineItems.empty() || collectLines(session, lineItems, condition) == 0) {
        session.closeArea(kSrchtemp);
        return abort(kOosNoOrders);
    }
    struct CloseList {
        core::Session& session;
        ~CloseList() { session.closeArea(kSrchtemp); }
    } closeList{session};
    if (!packStation && (!pickList || !pickList(session))) {
        return abort(kOosAborted);
    }

    Table& srchtemp = *session.area(kSrchtemp);
    (void)srchtemp.setOrder("");
    std::vector<OosRow> rows;
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        if (trimmed(srchtemp.get("selected")) == kYes) {
            const std::string item = trimmed(srchtemp.get("item"));
            rows.push_back({platform::integerOf(srchtemp.get("ordernum")),
                            platform::integerOf(srchtemp.get("itemnum")),
                            platform::integerOf(srchtemp.get("custnum")),
                            std::find(skuItems.begin(), skuItems.end(), item) == skuItems.end()});
        }
    }
    // An order's lines of the SKU itself go before its kit lines.
    std::stable_sort(rows.begin(), rows.end(), [](const OosRow& a, const OosRow& b) {
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : !a.kitLine && b.kitLine;
    });
    if (rows.empty()) {
        return abort(kOosNoneSelected);
    }
    const int64_t batchno = core::GetRecNo(session, "miscbtch", "batchno");
    if (batchno == -1) {
        return abort(kOosNoBatchNumber);
    }
    Table& miscbtch = core::storedTable(session, "miscbtch");
    Record batch(miscbtch.schema());
    batch.set("batchno", Value(batchno));
    batch.set("batchdate", Value(session.clock().today()));
    batch.set("batchtime", Value(session.clock().now().timeText()));
    batch.set("sales_id", Value(session.login.lastid));
    batch.set("numorders", Value(Decimal(static_cast<int64_t>(rows.size()))));
    batch.set("item", Value(sku));
    batch.set("nla", Value(false));
    (void)miscbtch.append(batch);
    run.batchno = batchno;

    {
        const platform::WaitNotice wait(ui, std::string(kOosCreating));
        backOrderRows(session, batchno, rows, run);
    }
    if (!run.crashed) {
        ui.message(std::string(kOosCreatedCount) + std::to_string(run.processed));
    }
    const auto numbers = [](const std::vector<int64_t>& ordernums) {
        std::string text;
        for (int64_t number : ordernums) {
            text += (text.empty() ? "" : ", ") + std::to_string(number);
        }
        return text;
    };
    if (!run.settled.empty()) {
        ui.messbig(std::string(kOosSettled) + "\r\n" + numbers(run.settled));
    }
    if (!run.inUse.empty()) {
        ui.messbig(std::string(kOosInUse) + numbers(run.inUse));
    }
    if (run.crashed) {
        outOfStockState(session).crashed = true;
    }
    return run;
}

void outofstock(core::Session& session, std::string_view calledby, std::string_view sku,
                int64_t ordernum) {
    (void)runOutOfStock(session, calledby, sku, ordernum,
                        [](core::Session& s) { return miscpick(s, kPickNew); });
}

OutOfStk::OutOfStk(core::Session& session, OosPickList pickList)
    : m_session(session), m_pickList(std::move(pickList)) {
    if (!m_pickList) {
        m_pickList = [](core::Session& s) { return miscpick(s, kPickNew); };
    }
}

bool OutOfStk::leaveItem(std::string_view typed) {
    m_item = platform::upper(platform::alltrim(typed));
    const std::optional<std::string> found =
        m_item.empty() ? std::optional<std::string>("") : itemDescription(m_session, m_item);
    m_description = found.value_or("");
    if (!found) {
        m_session.ui().message("SKU:  " + m_item + " was not found.");
        m_itemFocus = true;
    }
    return found.has_value();
}

void OutOfStk::chooseItem(const std::optional<std::string>& chosen) {
    m_item = chosen ? platform::alltrim(*chosen) : std::string();
    m_description = m_item.empty() ? std::string()
                                   : itemDescription(m_session, m_item)
                                         .value_or(std::string(kOutOfStkDescriptionNotFound));
}

void OutOfStk::selectItem() {
    guarded([this] {
        const std::string chosen = inventory::skulkup(m_session, {});
        chooseItem(chosen.empty() ? std::nullopt : std::optional<std::string>(chosen));
    });
}

void OutOfStk::process() {
    guarded([this] {
        const std::string item = platform::upper(platform::alltrim(m_item));
        if (item.empty()) {
            m_session.ui().message(std::string(kOutOfStkNoItem));
            m_itemFocus = true;
            return;
        }
        (void)runOutOfStock(m_session, kCalledByOutOfStockScreen,
                            order_entry::Item2Sku(m_session, item), 0, m_pickList);
        m_item.clear();
        m_description.clear();
        m_itemFocus = true;
    });
}

void OutOfStk::exit() {
    close();
}

void outofstk(core::Session& session) {
    OutOfStk screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::release
