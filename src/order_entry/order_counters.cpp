#include "order_entry/order_counters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "order_entry/order_state.h"
#include "order_entry/refund_restock.h"
#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/stock_counters.h"
#include "marketing/catalogs.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "printing/order_procedures.h"

namespace quorvane::order_entry {

using core::Session;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "order1";

/// The counter pairs of a `catgskus` row this program moves.
enum class Pair { Demand, BackOrder, Cancelled, Shipped, Returns };
constexpr size_t kPairs = 5;
constexpr std::array<std::pair<const char*, const char*>, kPairs> kPairFields = {{
    {"q_demand", "s_demand"},
    {"q_backordr", "s_backordr"},
    {"q_canceled", "s_canceled"},
    {"q_shipped", "s_shipped"},
    {"q_returns", "s_returns"},
}};

/// One counter pair moved up (+1) or down (-1).
struct Change {
    Pair pair;
    int sign;
};

/// One order line as the counters see it: the edited line of `ItemTemp` or the stored row
/// of `items`.
struct Figures {
    std::string item;
    int64_t quanto = 0;
    Decimal total;
    std::string status;
    bool backorderd = false;
    bool refrestock = false;
    int64_t itemnum = 0;
    int64_t ordernum = 0;
    bool active() const { return isActiveLine(status); }
};

Figures figuresOf(const Record& row, bool workRow) {
    Figures f;
    f.item = platform::rtrim(platform::textOf(row.get("item")));
    f.quanto = platform::integerOf(row.get("quanto"));
    f.total = platform::decimalOf(row.get(workRow ? "itemtotal" : "it_total"));
    f.status = platform::rtrim(platform::textOf(row.get("it_status")));
    f.backorderd = platform::logicalOf(row.get("backorderd"));
    f.refrestock = platform::logicalOf(row.get("refrestock"));
    f.itemnum = platform::integerOf(row.get("itemnum"));
    f.ordernum = platform::integerOf(row.get("ordernum"));
    return f;
}

/// The order as edited or as stored: what decides which counters a line moves.
struct OrderSide {
    char type = '\0';
    std::string status;
    bool zerovalue = false;
    bool tracked = false;
    int64_t catnum = 0;
    int64_t ordernum = 0;
    bool zeroValue() const { return type == kZeroValueOrder || zerovalue; }
};

OrderSide editedSide(const OrderState& order) {
    OrderSide side;
    side.type = order.code("odr_type");
    side.status = order.text("odr_status");
    side.zerovalue = order.flag("zerovalue");
    side.tracked = !platform::alltrim(order.text("shiptrack")).empty();
    side.catnum = order.whole("catnum");
    side.ordernum = order.whole("ordernum");
    return side;
}

OrderSide storedSide(const Record& row) {
    OrderSide side;
    const std::string type = platform::rtrim(platform::textOf(row.get("odr_type")));
    side.type = type.empty() ? '\0' : type.front();
    side.status = platform::rtrim(platform::textOf(row.get("odr_status")));
    side.zerovalue = platform::logicalOf(row.get("zerovalue"));
    side.tracked = !platform::alltrim(platform::textOf(row.get("shiptrack"))).empty();
    side.catnum = platform::integerOf(row.get("catnum"));
    side.ordernum = platform::integerOf(row.get("ordernum"));
    return side;
}

/// The stored order: the row of `COrdsTmp` for the order being saved. Throws
/// OrderWriteError when the list does not hold it.
OrderSide storedOrder(Session& session, const OrderState& order) {
    Table& cords = orderWorkTable(session, kOrdersWorkTable);
    const int64_t ordernum = order.whole("ordernum");
    if (!cords.eof() && platform::integerOf(cords.get("ordernum")) == ordernum) {
        return storedSide(cords.record());
    }
    platform::KeptPlace place(cords);
    if (cords.setOrder("ordernum") && cords.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return storedSide(cords.record());
    }
    throw OrderWriteError("Could not find order: " + std::to_string(ordernum));
}

std::string today(Session& session) {
    return session.clock().today().toMdy();
}

void appendNote(OrderState& order, const std::string& note) {
    // The history as held, trailing blanks of its last note included.
    const std::string history = platform::textOf(order.get("odrstatus"));
    order.set("odrstatus", Value(history.empty() ? note : history + "\r" + note));
}

/// One component of a kit: its SKU, units per kit and list price.
struct Component {
    std::string sku;
    int64_t qty = 0;
    Decimal unlist;
};

/// What the item tables say of an item: its SKU and, for a kit, its components.
struct ItemStock {
    bool inSkus = false;     // the item has a `skus` row
    bool hasRecord = false;  // ... and its SKU a stock record
    std::string sku;
    bool kit = false;
    std::vector<Component> components;
};

/// A move of a stock count of one line, applied in the stock phase.
struct StockStep {
    bool onHand = false;  // false: reserved
    std::string item;
    int64_t quantity = 0;
    std::string mode;
    int64_t ordernum = 0;
    int64_t itemnum = 0;
    std::string firstSku;  // the lowest SKU it moves, for the key order
};

/// The restock of one refund line, applied in a savepoint of its own.
struct RestockStep {
    std::string direction;
    int64_t ordernum = 0;
    std::string item;
    int64_t quantity = 0;
    int64_t workRecno = 0;  // the `ItemTemp` row; 0 for none
    bool storedFlag = false;
};

/// The moves of one save, worked out first and applied in key order.
class CounterPlan {
public:
    CounterPlan(Session& session, OrderState& order) : m_session(session), m_order(order) {}

    /// Counting a line under the edited order (the re-count).
    void count(const OrderSide& edited, const Figures& line) {
        if (edited.type == kRefundOrder) {
            moveCounters(edited.catnum, line, std::abs(line.quanto), line.total.abs(),
                         {{Pair::Returns, 1}}, true);
        } else if (line.active()) {
            std::vector<Change> changes;
            if (!edited.zeroValue()) {
                changes.push_back({Pair::Demand, 1});
            }
            if (edited.tracked) {
                changes.push_back({Pair::Shipped, 1});
            } else if (line.backorderd || edited.type == kBackOrder) {
                changes.push_back({Pair::BackOrder, 1});
            }
            moveCounters(edited.catnum, line, line.quanto, line.total, changes, true);
        }
        if (edited.type == kRefundOrder || !line.active()) {
            return;
        }
        const ItemStock& stock = itemStock(line.item);
        if (!stock.inSkus) {
            return;
        }
        if (!stock.hasRecord) {
            (void)m_session.ui().systemBox(platform::SystemBox{
                .text = "Could not save reserve/onhand counts because the item is not found in "
                        "SKUS table.  " +
                        line.item + "   " + std::string(kUpdateCatgSKUCountsName)});
            return;
        }
        if (edited.tracked) {
            addStock(true, line.item, line.quanto, "SUB", line.itemnum);
        } else {
            addStock(false, line.item, line.quanto, "ADD", 0);
        }
    }

    /// Taking a stored line back out of the stored order's counts (DeductCountsForItem).
    void deduct(const OrderSide& stored, char savedType, const Figures& line,
                bool trackingRemoved) {
        if (savedType == kRefundOrder) {
            moveCounters(stored.catnum, line, std::abs(line.quanto), line.total.abs(),
                         {{Pair::Returns, -1}}, false);
        } else {
            std::vector<Change> changes;
            if (!stored.zeroValue()) {
                changes.push_back({Pair::Demand, -1});
            }
            if (!stored.tracked) {
                if (line.backorderd || stored.type == kBackOrder) {
                    changes.push_back({Pair::BackOrder, -1});
                }
            } else {
                changes.push_back({Pair::Shipped, -1});
            }
            moveCounters(stored.catnum, line, line.quanto, line.total, changes, false);
        }
        if (stored.type == kRefundOrder) {
            return;
        }
        const ItemStock& stock = itemStock(line.item);
        if (!stock.hasRecord) {
            return;
        }
        if (!stored.tracked) {
            addStock(false, line.item, line.quanto, "SUB", 0);
            return;
        }
        addStock(true, line.item, line.quanto, "ADD", line.itemnum);
        if (trackingRemoved) {
            appendNote(m_order, "Tracking no. was removed from this order on " + today(m_session) +
                                    " by " + m_session.login.lastid + ".  " +
                                    "The on hand counts for item:  " + line.item +
                                    " were increased.  The item quantity on the order was " +
                                    std::to_string(line.quanto));
        }
    }

    /// One stored line's part of a cancellation (`cancel`) or reactivation of the order.
    void statusChange(const OrderSide& stored, const Figures& line, bool cancel,
                      int64_t workRecno) {
        const int sign = cancel ? -1 : 1;
        const int64_t quantity = std::abs(line.quanto);
        const Decimal total = line.total.abs();
        std::vector<Change> changes;
        if (stored.type == kRefundOrder) {
            changes.push_back({Pair::Returns, sign});
        } else {
            if (stored.type == kStandardOrder || stored.type == kBackOrder) {
                changes.push_back({Pair::Cancelled, -sign});
            }
            if (!stored.tracked && (line.backorderd || stored.type == kBackOrder)) {
                changes.push_back({Pair::BackOrder, sign});
            }
            if (stored.tracked) {
                changes.push_back({Pair::Shipped, sign});
            }
        }
        moveCounters(stored.catnum, line, quantity, total, changes, true);
        if (stored.type == kRefundOrder) {
            if (line.refrestock) {
                addRestock(cancel ? "SUB" : "ADD", line, workRecno, line.refrestock);
            }
            return;
        }
        const ItemStock& stock = itemStock(line.item);
        if (!stock.hasRecord) {
            return;
        }
        const std::string reactivated = "This orrder was reactivated on " + today(m_session) +
                                        " by " + m_session.login.lastid + ".  ";
        if (cancel && !stored.tracked) {
            addStock(false, line.item, quantity, "SUB", 0);
        } else if (cancel) {
            addStock(true, line.item, quantity, "ADD", line.itemnum);
            appendNote(m_order, "Order was cancelled on " + today(m_session) + " by " +
                                    m_session.login.lastid + ".  " +
                                    "The on hand counts for item:  " + line.item +
                                    " were increased.  The item quantity on the order was " +
                                    std::to_string(quantity));
        } else if (!stored.tracked) {
            addStock(false, line.item, quantity, "ADD", 0);
            appendNote(m_order, reactivated);
        } else {
            addStock(true, line.item, quantity, "SUB", line.itemnum);
            appendNote(m_order, reactivated);
        }
    }

    /// The restock of a refund line (Adjust_Inventory_For_Refund).
    void addRestock(const std::string& direction, const Figures& line, int64_t workRecno,
                    bool storedFlag) {
        // The order's own number once it is drawn (the save draws it before the counters
        // move); a new refund's lines may still carry the number of the refunded order.
        const int64_t ordernum =
            m_order.whole("ordernum") > 0 ? m_order.whole("ordernum") : line.ordernum;
        m_restocks.push_back({direction, ordernum, line.item, line.quanto, workRecno, storedFlag});
        for (const std::string& sku : legSkus(line.item)) {
            m_lockedSkus.push_back(sku);
        }
    }

    /// Writes every move: the counter rows in key order, then the stock records in SKU
    /// order (locked first, in that order, where the engine locks rows), then the restocks.
    void apply() {
        applyCatalog();
        lockStockRows();
        std::stable_sort(
            m_stock.begin(), m_stock.end(),
            [](const StockStep& a, const StockStep& b) { return a.firstSku < b.firstSku; });
        // A run of reserved additions goes in one stock move; the other moves keep their
        // places, so the log rows come in the order the moves were planned.
        std::vector<const StockStep*> additions;
        for (const StockStep& step : m_stock) {
            if (!step.onHand && step.mode == "ADD") {
                additions.push_back(&step);
                continue;
            }
            applyReservedAdditions(additions);
            const bool moved =
                step.onHand ? inventory::UpdateOnHandCounts(m_session, step.item, step.quantity,
                                                            step.mode, step.ordernum, step.itemnum)
                            : inventory::UpdateReservedCounts(m_session, step.item, step.quantity,
                                                              step.mode, step.ordernum);
            if (!moved) {
                throw OrderWriteError(
                    "The stock counts of item " + step.item +
                    " could not be changed: its stock record is in use at another workstation.  "
                    "The order was not saved.");
            }
        }
        applyReservedAdditions(additions);
        for (const RestockStep& restock : m_restocks) {
            applyRestock(restock);
        }
        m_session.closeArea("tmpcomps");
    }

private:
    Table* catgskus() {
        if (m_catgskus == nullptr) {
            m_catgskus = core::openedTable(m_session, "catgskus", m_session.dataSet.datadir,
                                           core::ModeClause::Default, "catnumitem", {},
                                           core::OpenOrder::OnTag);
            if (m_catgskus != nullptr && !m_catgskus->setOrder("catnumitem")) {
                m_catgskus = nullptr;
            }
        }
        return m_catgskus;
    }

    /// The record number of the counter row of (catalog, item); nullopt when there is none.
    std::optional<int64_t> counterRow(int64_t catnum, const std::string& item) {
        const std::string key = marketing::catalogItemKey(catnum, item);
        if (auto known = m_rows.find(key); known != m_rows.end()) {
            return known->second;
        }
        std::optional<int64_t> recno;
        Table* table = catgskus();
        if (table != nullptr && table->seek(Value(key), platform::SeekMode::Exact)) {
            recno = table->recno();
        }
        m_rows.emplace(key, recno);
        return recno;
    }

    const std::string& countedItem(const std::string& item) {
        auto known = m_roots.find(item);
        if (known == m_roots.end() && readItem(item)) {
            known = m_roots.find(item);
        }
        if (known == m_roots.end()) {
            known = m_roots.emplace(item, printing::Find_SC_Item_to_Update(m_session, item)).first;
        }
        return known->second;
    }

    /// Where the item map and the stock records are tables of one database, reads in one
    /// statement what countedItem and itemStock would find of an item in several: its
    /// `skus` rows in record order, each with its stock records in record order, and how
    /// many of each there are. Keeps both (the kit's components aside); false where the
    /// look-ups go their separate ways.
    bool readItem(const std::string& item) {
        Table* skus = inventory::itemMap(m_session);
        Table* skumast = inventory::stockRecords(m_session);
        if (skus == nullptr || skumast == nullptr || &skus->database() != &skumast->database() ||
            item.empty() || platform::alltrim(item) != item || !inventory::itemCode(item) ||
            m_roots.contains(item) || m_stockOf.contains(item)) {
            return false;
        }
        platform::Database& db = skus->database();
        auto column = [](const Table& table, const char* field) {
            return table.schema().field(field)->column();
        };
        const std::string mapTable = db.qualified(skus->physicalName());
        const std::string stockTable = db.qualified(skumast->physicalName());
        const std::string code = "COALESCE(s." + column(*skus, "sku") + ", '')";
        platform::Statement& statement = db.connection().cached(
            "SELECT s." + column(*skus, "sku") + ", m." + column(*skumast, "setsku") + ", m." +
            column(*skumast, "sc_rootsku") + ", (SELECT count(*) FROM " + mapTable +
            " x WHERE x." + column(*skus, "item") + " = s." + column(*skus, "item") +
            "), (SELECT count(*) FROM " + stockTable + " y WHERE y." + column(*skumast, "sku") +
            " = " + code + ") FROM " + mapTable + " s LEFT JOIN " + stockTable + " m ON m." +
            column(*skumast, "sku") + " = " + code + " WHERE s." + column(*skus, "item") +
            " = ? ORDER BY s._recno, m._recno");
        statement.bind(1, Value(item));
        const platform::FieldDef& skuField = *skus->schema().field("sku");
        const platform::FieldDef& setField = *skumast->schema().field("setsku");
        const platform::FieldDef& rootField = *skumast->schema().field("sc_rootsku");
        ItemStock stock;
        std::optional<std::string> root;
        for (bool first = true; statement.step(); first = false) {
            if (first) {
                stock.inSkus = true;
                stock.sku = platform::rtrim(
                    platform::textOf(statement.column(0, skuField.kind(), skuField.decimals)));
                stock.hasRecord = statement.columnInt(3) == 1 && statement.columnInt(4) == 1;
                stock.kit = stock.hasRecord &&
                            platform::logicalOf(
                                statement.column(1, setField.kind(), setField.decimals));
            }
            if (!root) {
                std::string found = platform::rtrim(
                    platform::textOf(statement.column(2, rootField.kind(), rootField.decimals)));
                if (!platform::alltrim(found).empty()) {
                    root = std::move(found);
                }
            }
        }
        statement.reset();
        m_roots.emplace(item, root ? *root : item);
        m_readStock.emplace(item, std::move(stock));
        return true;
    }

    const ItemStock& itemStock(const std::string& item) {
        auto known = m_stockOf.find(item);
        if (known != m_stockOf.end()) {
            return known->second;
        }
        ItemStock stock;
        Table* skus = inventory::itemMap(m_session);
        Table* skumast = inventory::stockRecords(m_session);
        if (!m_readStock.contains(item)) {
            (void)readItem(item);
        }
        if (auto read = m_readStock.find(item); read != m_readStock.end()) {
            stock = read->second;
        } else if (skus != nullptr && skumast != nullptr) {
            // The stock moves find an item's record through its one `skus` row and that
            // row's one stock record; an item with two of either has no record to move.
            const auto maps = inventory::rowsByKey(*skus, "item", item, {"sku"}, 2);
            if (!maps.empty()) {
                stock.inSkus = true;
                stock.sku = platform::rtrim(platform::textOf(maps.front()[0]));
                const auto records =
                    inventory::rowsByKey(*skumast, "sku", stock.sku, {"setsku"}, 2);
                stock.hasRecord = maps.size() == 1 && records.size() == 1;
                stock.kit = stock.hasRecord && platform::logicalOf(records.front()[0]);
            }
        }
        if (stock.kit) {
            Table* bom = core::openedTable(m_session, "bom", m_session.dataSet.datadir);
            if (bom != nullptr) {
                for (const auto& row : inventory::rowsByKey(*bom, "parentsku", stock.sku,
                                                            {"compsku", "qty"}, 10000)) {
                    Component c;
                    c.sku = platform::rtrim(platform::textOf(row[0]));
                    c.qty = platform::integerOf(row[1]);
                    const auto price = inventory::rowsByKey(*skumast, "sku", c.sku, {"unlist"}, 1);
                    if (!price.empty()) {
                        c.unlist = platform::decimalOf(price.front()[0]);
                    }
                    stock.components.push_back(std::move(c));
                }
            }
        }
        return m_stockOf.emplace(item, std::move(stock)).first->second;
    }

    /// The stock records a move of the item reaches: its own, or its kit's components.
    std::vector<std::string> legSkus(const std::string& item) {
        const ItemStock& stock = itemStock(item);
        std::vector<std::string> skus;
        if (!stock.hasRecord) {
            return skus;
        }
        if (!stock.kit) {
            skus.push_back(stock.sku);
        }
        for (const Component& c : stock.components) {
            skus.push_back(c.sku);
        }
        return skus;
    }

    void addStock(bool onHand, const std::string& item, int64_t quantity, const std::string& mode,
                  int64_t itemnum) {
        std::vector<std::string> skus = legSkus(item);
        std::sort(skus.begin(), skus.end());
        m_lockedSkus.insert(m_lockedSkus.end(), skus.begin(), skus.end());
        m_stock.push_back({onHand, item, quantity, mode, m_order.whole("ordernum"), itemnum,
                           skus.empty() ? std::string() : skus.front()});
    }

    /// Each component's share of a kit line's total: by its list price times its units, or
    /// by its units when the kit has no list prices; rounded to cents, the last component
    /// taking what is left, so the shares add up to the line total exactly.
    static std::vector<Decimal> moneyShares(Decimal total, const std::vector<Component>& parts) {
        std::vector<Decimal> bases;
        Decimal sum;
        for (const Component& c : parts) {
            bases.push_back(c.unlist * Decimal(c.qty));
            sum += bases.back();
        }
        if (sum <= Decimal(0)) {
            sum = Decimal(0);
            for (size_t i = 0; i < parts.size(); ++i) {
                bases[i] = Decimal(std::max<int64_t>(parts[i].qty, 0));
                sum += bases[i];
            }
        }
        std::vector<Decimal> shares(parts.size());
        Decimal given;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            shares[i] = sum.isZero() ? Decimal(0) : (total * bases[i] / sum).round(2);
            given += shares[i];
        }
        if (!parts.empty()) {
            shares.back() = total - given;
        }
        return shares;
    }

    /// Moves counter pairs of the line's row under `catnum` by the quantity and total, or
    /// for a kit those of each component's row, by units and its share of the total.
    void moveCounters(int64_t catnum, const Figures& line, int64_t quantity, Decimal total,
                      const std::vector<Change>& changes, bool logMissingComponent) {
        if (changes.empty()) {
            return;
        }
        const std::string& root = countedItem(line.item);
        const std::optional<int64_t> own = counterRow(catnum, root);
        if (!own) {
            return;
        }
        const ItemStock& stock = itemStock(root);
        if (!stock.kit) {
            addCounters(catnum, root, *own, quantity, total, changes);
            return;
        }
        const std::vector<Decimal> shares = moneyShares(total, stock.components);
        for (size_t i = 0; i < stock.components.size(); ++i) {
            const Component& c = stock.components[i];
            const std::optional<int64_t> row = counterRow(catnum, c.sku);
            if (!row) {
                if (logMissingComponent) {
                    core::AddRecordToErrorLogDBF(m_session, 0,
                                                 "Unable to locate cat # " +
                                                     std::to_string(catnum) + " and item # " +
                                                     c.sku + " in the CATGSKUS table.",
                                                 "", kUpdateCatgSKUCountsName, 0, kProgram, false);
                }
                continue;
            }
            addCounters(catnum, c.sku, *row, quantity * c.qty, shares[i], changes);
        }
    }

    void addCounters(int64_t catnum, const std::string& item, int64_t recno, int64_t quantity,
                     Decimal total, const std::vector<Change>& changes) {
        RowChanges& row = m_catalog[marketing::catalogItemKey(catnum, item)];
        row.recno = recno;
        for (const Change& c : changes) {
            const size_t at = static_cast<size_t>(c.pair);
            row.quantity[at] += Decimal(quantity * c.sign);
            row.money[at] += c.sign > 0 ? total : -total;
        }
    }

    void applyCatalog() {
        Table* table = catgskus();
        if (table == nullptr) {
            return;
        }
        // In key order (catalog number right-aligned, then item): every save meets the rows
        // in the same order.
        for (const auto& [key, row] : m_catalog) {
            std::vector<std::pair<std::string, Decimal>> changes;
            for (size_t i = 0; i < kPairs; ++i) {
                if (!row.quantity[i].isZero()) {
                    changes.emplace_back(kPairFields[i].first, row.quantity[i]);
                }
                if (!row.money[i].isZero()) {
                    changes.emplace_back(kPairFields[i].second, row.money[i]);
                }
            }
            marketing::addToCatalogCounters(*table, row.recno, changes);
        }
    }

    /// Where the engine locks rows, takes the row locks of every stock record the save moves
    /// at once, in SKU order, before the first is written.
    void lockStockRows() {
        if (m_lockedSkus.empty() || m_session.sql.glsql) {
            return;
        }
        Table* skumast = inventory::stockRecords(m_session);
        if (skumast == nullptr) {
            return;
        }
        std::vector<std::string> skus = m_lockedSkus;
        std::sort(skus.begin(), skus.end());
        skus.erase(std::unique(skus.begin(), skus.end()), skus.end());
        platform::Database& db = skumast->database();
        const std::string column = skumast->schema().field("sku")->column();
        std::string in;
        std::vector<Value> params;
        for (const std::string& sku : skus) {
            in += (in.empty() ? "?" : ", ?");
            params.emplace_back(sku);
        }
        const std::string sql = db.connection().dialect().lockRowsInOrderSql(
            db.qualified(db.hasDeletedMarks() ? skumast->physicalName() + "__all"
                                              : skumast->physicalName()),
            column + " IN (" + in + ")", column + ", _recno");
        if (sql.empty()) {
            return;
        }
        auto statement = db.connection().prepare(sql);
        statement->bindAll(params);
        (void)statement->step();
    }

    /// Adds the reserved counts of `steps` (emptied) in one stock move: the legs
    /// UpdateReservedCounts would move line by line, in the same order (an addition is never
    /// floored, so one move says the same as one per line).
    void applyReservedAdditions(std::vector<const StockStep*>& steps) {
        if (steps.empty()) {
            return;
        }
        inventory::StockMove move;
        move.counter = inventory::StockCounter::Reserved;
        move.mode = "ADD";
        move.floorAtZero = true;
        move.ordernum = m_order.whole("ordernum");
        move.procedure = "UPDATERESERVEDCOUNTS";
        const std::string failure =
            "Unable to update reserved counts for this SKU record. UPDATERESERVEDCOUNTS Line: ";
        const std::string floored =
            "Update Reserve Proc. Adjustment would have made reserved count negative.";
        std::string firstItem;
        for (const StockStep* added : steps) {
            const StockStep& step = *added;
            const ItemStock& stock = itemStock(step.item);
            if (!stock.hasRecord) {
                continue;
            }
            if (firstItem.empty()) {
                firstItem = step.item;
            }
            if (!stock.kit) {
                move.legs.push_back({.sku = stock.sku,
                                     .quantity = step.quantity,
                                     .comment = "Update Reserve Proc. ",
                                     .flooredComment = floored,
                                     .failureText = failure + inventory::str10(179)});
                continue;
            }
            for (const Component& c : stock.components) {
                move.legs.push_back(
                    {.sku = c.sku,
                     .quantity = step.quantity * c.qty,
                     .component = true,
                     .comment = " Update Reserve proc",
                     .flooredComment = floored,
                     .failureText = failure + inventory::str10(120),
                     .missingText =
                         " Error 3434!  Could not update SKU reserve numbers. SKU not found: " +
                         c.sku});
            }
        }
        steps.clear();
        if (move.legs.empty()) {
            return;
        }
        if (!inventory::moveStock(m_session, move)) {
            throw OrderWriteError(
                "The stock counts of item " + firstItem +
                " could not be changed: its stock record is in use at another workstation.  "
                "The order was not saved.");
        }
    }

    void applyRestock(const RestockStep& restock) {
        if (Adjust_Inventory_For_Refund(m_session, m_order, Value(restock.direction),
                                        restock.ordernum, restock.item, restock.quantity) == 0) {
            return;
        }
        // Nothing of the line was restocked: it keeps the flag it was stored with.
        if (restock.workRecno > 0) {
            Table& lines = lineTable(m_session);
            platform::KeptPlace place(lines);
            if (lines.go(restock.workRecno)) {
                lines.replace("refrestock", Value(restock.storedFlag));
            }
        }
    }

    struct RowChanges {
        int64_t recno = 0;
        std::array<Decimal, kPairs> quantity{};
        std::array<Decimal, kPairs> money{};
    };

    Session& m_session;
    OrderState& m_order;
    Table* m_catgskus = nullptr;
    std::map<std::string, std::optional<int64_t>> m_rows;
    std::map<std::string, std::string> m_roots;
    std::map<std::string, ItemStock> m_stockOf;
    std::map<std::string, ItemStock> m_readStock;  // by readItem, without the kit's components
    std::map<std::string, RowChanges> m_catalog;  // by key of tag `catnumitem`
    std::vector<StockStep> m_stock;
    std::vector<RestockStep> m_restocks;
    std::vector<std::string> m_lockedSkus;
};

/// A row of `ItemTemp`, or a stored line removed from it.
struct WalkLine {
    Figures edited;
    int64_t workRecno = 0;  // 0 for a removed line
    bool removed = false;
    std::optional<Figures> stored;
};

Table* itemsTable(Session& session) {
    return core::openedTable(session, "items", session.dataSet.datadir);
}

std::optional<Figures> storedLine(Session& session, int64_t itemnum) {
    Table* items = itemsTable(session);
    if (items == nullptr || itemnum <= 0) {
        return std::nullopt;
    }
    platform::KeptPlace place(*items);
    if (!items->setOrder("itemnum") || !items->seek(Value(itemnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return figuresOf(items->record(), false);
}

/// The undeleted `items` rows of a stored order, in line-number order.
std::vector<Figures> storedLines(Session& session, int64_t ordernum) {
    std::vector<Figures> lines;
    Table* items = itemsTable(session);
    if (items == nullptr || ordernum <= 0) {
        return lines;
    }
    platform::KeptPlace place(*items);
    if (!items->setOrder("ordernum")) {
        return lines;
    }
    for (bool more = items->seek(Value(ordernum), platform::SeekMode::Exact);
         more && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
         items->skip()) {
        lines.push_back(figuresOf(items->record(), false));
    }
    std::sort(lines.begin(), lines.end(),
              [](const Figures& a, const Figures& b) { return a.itemnum < b.itemnum; });
    return lines;
}

/// The lines of the save in display order, then the stored lines removed from `ItemTemp`.
/// In add mode no line is a stored one.
std::vector<WalkLine> walkLines(Session& session, bool edit, int64_t storedOrdernum) {
    std::vector<WalkLine> walk;
    Table& lines = lineTable(session);
    {
        platform::KeptPlace place(lines);
        (void)lines.setOrder("disporder");
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            WalkLine w;
            w.edited = figuresOf(lines.record(), true);
            w.workRecno = lines.recno();
            if (edit && w.edited.itemnum > 0) {
                w.stored = storedLine(session, w.edited.itemnum);
            }
            walk.push_back(std::move(w));
        }
    }
    if (!edit) {
        return walk;
    }
    for (const Figures& stored : storedLines(session, storedOrdernum)) {
        const bool kept = std::any_of(walk.begin(), walk.end(), [&](const WalkLine& w) {
            return !w.removed && w.edited.itemnum == stored.itemnum;
        });
        if (!kept) {
            WalkLine w;
            w.edited = stored;
            w.removed = true;
            w.stored = stored;
            walk.push_back(std::move(w));
        }
    }
    return walk;
}

/// The cancellation or reactivation pass over the stored lines of the order.
void statusPass(Session& session, CounterPlan& plan, const OrderSide& stored, bool cancel) {
    for (const WalkLine& w : walkLines(session, true, stored.ordernum)) {
        // The counts the line holds are those it was stored with; a line stored as not
        // active holds none.
        if (w.edited.itemnum <= 0 || !w.stored || !w.stored->active()) {
            continue;
        }
        plan.statusChange(stored, *w.stored, cancel, w.workRecno);
    }
}

}  // namespace

int UpdateCatgSKUCounts(Session& session, OrderState& order, std::string_view aemode) {
    const std::string mode = platform::upper(platform::alltrim(aemode));
    if (mode != "ADD" && mode != "EDIT") {
        session.ui().message("Invalid parameter(s).  " + std::string(kUpdateCatgSKUCountsName));
        return -1;
    }
    const bool edit = mode == "EDIT";
    CounterPlan plan(session, order);
    const OrderSide edited = editedSide(order);
    OrderSide stored;
    bool catalogChanged = false;
    bool trackingChanged = false;
    if (edit) {
        stored = storedOrder(session, order);
        if (stored.status == "A" && edited.status == "D") {
            statusPass(session, plan, stored, true);
            plan.apply();
            return 0;
        }
        if (stored.status == "D" && edited.status == "A") {
            statusPass(session, plan, stored, false);
            plan.apply();
            return 0;
        }
        catalogChanged = edited.catnum != stored.catnum;
        trackingChanged = edited.tracked != stored.tracked;
        if (catalogChanged || trackingChanged) {
            const bool trackingRemoved = trackingChanged && !edited.tracked;
            for (const Figures& line : storedLines(session, stored.ordernum)) {
                // A line stored as not active lost its counts when it stopped being active.
                if (line.active()) {
                    plan.deduct(stored, edited.type, line, trackingRemoved);
                }
            }
        }
    }
    const bool trackingRemoved = trackingChanged && !edited.tracked;
    for (const WalkLine& w : walkLines(session, edit, stored.ordernum)) {
        const Figures& line = w.edited;
        const bool isStored = edit && line.itemnum > 0;
        const bool found = isStored && w.stored.has_value();
        const bool storedActive = found && w.stored->active();
        // A stored, kept, active line whose stored row is found and counted.
        const bool comparable = found && !w.removed && line.active() && storedActive;

        const bool quantityChanged =
            comparable && (w.stored->quanto != line.quanto || w.stored->total != line.total);
        if (quantityChanged && !catalogChanged && !trackingChanged) {
            plan.deduct(stored, edited.type, *w.stored, trackingRemoved);
        }

        bool restockChanged = false;
        bool restockTicked = false;
        if (!edit) {
            restockChanged = line.refrestock;
            restockTicked = line.refrestock;
        } else if (found && !w.removed && line.active() &&
                   w.stored->refrestock != line.refrestock) {
            restockChanged = true;
            restockTicked = !w.stored->refrestock;
        }

        const bool newlyBackOrdered =
            edited.type == kStandardOrder && comparable && !w.stored->backorderd && line.backorderd;
        if (newlyBackOrdered && !catalogChanged && !trackingChanged && !quantityChanged) {
            plan.deduct(stored, edited.type, *w.stored, trackingRemoved);
        }

        const bool dropped = storedActive && (w.removed || !line.active());
        if (dropped && !catalogChanged && !trackingChanged && !quantityChanged &&
            !newlyBackOrdered) {
            plan.deduct(stored, edited.type, *w.stored, trackingRemoved);
        }

        // A line holding no counts (new, or stored as not active) that is active now counts
        // as new.
        const bool uncounted = !isStored || !storedActive;
        const bool recount = !w.removed && line.active() &&
                             (catalogChanged || trackingChanged || quantityChanged || uncounted) &&
                             !(line.backorderd && edited.type != kBackOrder);
        if (recount) {
            plan.count(edited, line);
        }

        if (!w.removed && edited.type == kRefundOrder && restockChanged) {
            const bool storedFlag = found ? w.stored->refrestock : false;
            plan.addRestock(restockTicked ? "ADD" : "SUB", line, w.workRecno, storedFlag);
        }
    }
    plan.apply();
    return 0;
}

int DeductCountsForItem(Session& session, OrderState& order, int64_t itemnum) {
    const std::optional<Figures> line = storedLine(session, itemnum);
    if (!line || !line->active()) {
        return 0;
    }
    const OrderSide stored = storedOrder(session, order);
    const OrderSide edited = editedSide(order);
    CounterPlan plan(session, order);
    plan.deduct(stored, edited.type, *line, stored.tracked && !edited.tracked);
    plan.apply();
    return 0;
}

int OrderStatusChanged(Session& session, OrderState& order, std::string_view newStatus) {
    const std::string status = platform::upper(platform::alltrim(newStatus));
    if (status != "D" && status != "A") {
        session.ui().message("Invalid parameter(s).  ORDERSTATUSCHANGED");
        return -1;
    }
    const OrderSide stored = storedOrder(session, order);
    CounterPlan plan(session, order);
    statusPass(session, plan, stored, status == "D");
    plan.apply();
    return 0;
}

}  // namespace quorvane::order_entry
