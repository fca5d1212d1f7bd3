#include "shipping/order_shipped.h"

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "config/settings.h"
#include "core/error_handler.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_log.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "marketing/catalogs.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "printing/order_procedures.h"

namespace quorvane::shipping {

using core::Session;
using platform::Table;
using platform::Value;
using inventory::str10;

namespace {

constexpr const char* kProgram = "fedeximp";
constexpr int kStockLockAttempts = 1000;
constexpr int kOrderLockAttempts = 5;
// As a write that takes a record's lock for itself retries it.
constexpr platform::LockRetry kWriteLockRetry{50, std::chrono::milliseconds(2)};

/// The order and line the routine is working on.
struct CurrentLine {
    int64_t ordernum = 0;
    int64_t catnum = 0;
    bool backOrder = false;  // the order is a back order
    std::string item;
    int64_t quanto = 0;
    Value total;
    bool backorderd = false;
    int64_t itemnum = 0;
    std::string root;  // the item under which the catalog carries the line
    platform::Table* log = nullptr;  // the inventory log when the data set keeps it
    // The stock record the line's own SKU was just sought on (skumast stands on it).
    std::string soughtSku;
    int64_t soughtRecno = 0;
};

OrderShippedState& state(Session& session) { return session.part<OrderShippedState>(); }

/// The look-ups a StockLookupRun keeps; empty and unused while no run lives.
struct StockLookups {
    struct Item {
        std::string sku;
        std::string root;
    };
    struct Sku {
        bool set = false;
        std::vector<std::pair<std::string, int64_t>> components;
    };
    int runs = 0;
    std::unordered_map<std::string, Item> items;
    std::unordered_map<std::string, Sku> skus;
    std::unordered_map<std::string, int64_t> stockRecords;           // SKU -> its one stock record
    std::map<std::pair<int64_t, std::string>, int64_t> catalogRows;  // catnum, root -> recno
    std::optional<bool> inventoryLog;  // the data set's inventory-log setting

    bool active() const { return runs > 0; }
};

StockLookups& lookups(Session& session) {
    return session.part<StockLookups>();
}

/// Whether the data set keeps the inventory log: read afresh for every order, but once a
/// run while a StockLookupRun lives.
bool inventoryLogKept(Session& session) {
    StockLookups& known = lookups(session);
    if (!known.active()) {
        return inventory::inventoryLogEnabled(session);
    }
    if (!known.inventoryLog.has_value()) {
        known.inventoryLog = inventory::inventoryLogEnabled(session);
    }
    return *known.inventoryLog;
}

void beforeWrite(Session& session) {
    OrderShippedState& s = state(session);
    const int k = s.writes++;
    if (s.beforeWrite) {
        s.beforeWrite(k);
    }
}

void logError(Session& session, const std::string& text, const char* procedure, int line) {
    beforeWrite(session);
    core::AddRecordToErrorLogDBF(session, 0, text, "", procedure, line, kProgram, false);
}

void say(Session& session, std::string text) { state(session).messages.push_back(std::move(text)); }

CurrentLine& line(Session& session) { return session.part<CurrentLine>(); }

void catalogCounters(Session& session, const CurrentLine& l, int64_t quantity) {
    Table* catgskus =
        core::openedTable(session, "catgskus", session.dataSet.datadir, core::ModeClause::Default,
                          "catnumitem", {}, core::OpenOrder::OnTag);
    if (catgskus == nullptr) {
        return;
    }
    StockLookups& known = lookups(session);
    const std::pair<int64_t, std::string> key(l.catnum, l.root);
    int64_t recno = 0;
    if (const auto it = known.catalogRows.find(key);
        known.active() && it != known.catalogRows.end()) {
        recno = it->second;
    } else {
        if (!catgskus->seek(Value(marketing::catalogItemKey(l.catnum, l.root)),
                            platform::SeekMode::Exact)) {
            return;
        }
        recno = catgskus->recno();
        if (known.active()) {
            known.catalogRows.emplace(key, recno);
        }
    }
    std::vector<std::pair<std::string, platform::Decimal>> changes = {
        {"q_shipped", platform::Decimal(quantity)}, {"s_shipped", platform::decimalOf(l.total)}};
    if (l.backorderd || l.backOrder) {
        changes.emplace_back("q_backordr", platform::Decimal(-quantity));
        changes.emplace_back("s_backordr", -platform::decimalOf(l.total));
    }
    beforeWrite(session);
    marketing::addToCatalogCounters(*catgskus, recno, changes);
}

inventory::InventoryLogEntry logEntry(const std::string& sku, int64_t before, int64_t quantity,
                                      int64_t after, bool onHand, const std::string& comment,
                                      bool component, int64_t ordernum) {
    inventory::InventoryLogEntry entry;
    entry.sku = sku;
    entry.before = before;
    entry.change = quantity;
    entry.after = after;
    entry.mode = "SUB";
    entry.onHand = onHand;
    entry.comments = comment;
    entry.invAdj = false;
    entry.compSku = component;
    entry.ordernum = ordernum;
    return entry;
}

std::string reservedComment(int64_t ordernum) {
    return "Called from FEDEXIMP - order #: " + str10(ordernum);
}
constexpr const char* kReservedFloorComment =
    "Called from FEDEXIMP.  Tried to make reserved count negative";
std::string onHandComment(int64_t ordernum) {
    return "Called from FEDEXIMP. Order # " + str10(ordernum);
}

void notFoundOnce(Session& session, const std::string& sku, int64_t itemnum) {
    say(session, "Warning #2167 - Could not find the record in the SKU table to update counts.  "
                 "Please notify Wendmere Technologies.  SKU:" +
                     sku);
    logError(session,
             "UNABLE to find SKU in table with ONHAND/RESERVE counts! SetSKUCursorBySku failded. "
             "ONHAND not updated  Itemnum:" +
                 str10(itemnum),
             "UPDATECOUNTSBYSKU", 2);
}

/// The record locks the recorder takes for its writes to rows it read in the order's
/// transaction (under the engine's row lock, or with the order's own lock held): taken
/// without reading the row once more, as Table::lock would, and released together, one
/// request a lock backend, once the transaction ended, instead of a lock, a read and a
/// release around each write.
class RecorderLocks {
public:
    RecorderLocks() = default;
    ~RecorderLocks() {
        // Leaving by an exception the locks still go; one that cannot be released must
        // not end the program here (the session's locks end with its connection).
        try {
            release();
        } catch (...) {
        }
    }
    RecorderLocks(const RecorderLocks&) = delete;
    RecorderLocks& operator=(const RecorderLocks&) = delete;

    /// False when another holds the lock after `retry`.
    bool take(Table& table, int64_t recno, platform::LockRetry retry) {
        platform::Database& db = table.database();
        const platform::LockTable key = table.lockTable();
        if (db.lockBackend() == nullptr || db.locks().holdsRecord(key, recno)) {
            return true;
        }
        if (!db.locks().lockRecord(key, recno, retry)) {
            return false;
        }
        for (Held& held : m_held) {
            if (held.db == &db && held.backend == key.backend) {
                for (auto& [table, recnos] : held.sets) {
                    if (table.key == key.key) {
                        recnos.push_back(recno);
                        return true;
                    }
                }
                held.sets.emplace_back(key, std::vector<int64_t>{recno});
                return true;
            }
        }
        m_held.push_back({&db, key.backend, {{key, {recno}}}});
        return true;
    }
    void release() {
        std::vector<Held> held = std::move(m_held);
        m_held.clear();
        for (const Held& h : held) {
            h.db->locks().unlockRecordSets(h.sets);
        }
    }

private:
    struct Held {
        platform::Database* db = nullptr;
        platform::LockBackend* backend = nullptr;
        std::vector<std::pair<platform::LockTable, std::vector<int64_t>>> sets;
    };
    std::vector<Held> m_held;
};

/// The locks of the recorder's transaction while it runs; nullptr outside it.
struct RecorderLockPlace {
    RecorderLocks* locks = nullptr;
};

RecorderLocks* recorderLocks(Session& session) {
    return session.part<RecorderLockPlace>().locks;
}

/// The stock record of `sku` in `skumast` when there is exactly one: locked in the engine
/// until the transaction ends and read under that lock (Table::goLockingRow).
bool oneStockRecord(Session& session, Table& skumast, const std::string& sku,
                    const CurrentLine& l) {
    StockLookups& known = lookups(session);
    if (const auto it = known.stockRecords.find(sku);
        known.active() && it != known.stockRecords.end()) {
        if (skumast.goLockingRow(it->second) && !skumast.deleted() &&
            platform::rtrim(skumast.get("sku").text()) == platform::rtrim(sku)) {
            return true;
        }
        // The record is gone or no longer carries the SKU: it is looked up again.
        known.stockRecords.erase(it);
    }
    // The line's own SKU was sought a moment ago and the table still stands on its first
    // record: that seek is not made again.
    const bool standing = !l.soughtSku.empty() && l.soughtSku == sku && !skumast.eof() &&
                          skumast.recno() == l.soughtRecno;
    if (!standing && !skumast.seek(Value(sku), platform::SeekMode::Exact)) {
        return false;
    }
    const int64_t recno = skumast.recno();
    skumast.skip();
    if (!skumast.eof() && platform::rtrim(skumast.get("sku").text()) == platform::rtrim(sku)) {
        return false;
    }
    if (known.active()) {
        known.stockRecords.emplace(sku, recno);
    }
    return skumast.goLockingRow(recno);
}

/// The record lock of the stock record `skumast` stands on, as core::Locked takes it with
/// kStockLockAttempts tries, without reading the row once more: it was read after the
/// engine's row lock, under which it cannot change.
bool lockStockRecord(Session& session, Table& skumast) {
    platform::LockRetry retry = session.lockRetry;
    retry.attempts = kStockLockAttempts;
    session.lockRetry.attempts = platform::LockRetry::kUntilGranted;
    if (skumast.eof()) {
        return false;
    }
    if (RecorderLocks* locks = recorderLocks(session); locks != nullptr) {
        return locks->take(skumast, skumast.recno(), retry);
    }
    platform::Database& db = skumast.database();
    return db.lockBackend() == nullptr ||
           db.locks().lockRecord(skumast.lockTable(), skumast.recno(), retry);
}

void stockInTables(Session& session, const CurrentLine& l, const std::string& sku,
                   int64_t quantity, bool set, bool& onHandWritten) {
    Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir,
                                       core::ModeClause::Default, "sku", {}, core::OpenOrder::OnTag);
    if (skumast == nullptr || !oneStockRecord(session, *skumast, sku, l)) {
        notFoundOnce(session, sku, l.itemnum);
        return;
    }
    const bool recordLocked = lockStockRecord(session, *skumast);
    if (!recordLocked) {
        logError(session, "Unable to lock SKU to update ONHAND / RES:" + sku, "UPDATECOUNTSBYSKU",
                 3);
    }
    // Read (by the lock or the positioning, both after the engine's lock) and changed under
    // the engine's lock: the counters are moved by their change, never by storing a figure
    // read earlier.
    Table* log = l.log;
    const int64_t reserved = platform::integerOf(skumast->get("reserved"));
    const int64_t onhand = platform::integerOf(skumast->get("onhand"));
    // Both counters go in one increment at the on-hand write: nobody else can change the
    // row before this transaction ends, so the on-hand count read above is the one the
    // reserved write would have left.
    int64_t reservedChange = 0;
    if (reserved - quantity >= 0) {
        beforeWrite(session);
        reservedChange = -quantity;
        if (log != nullptr) {
            beforeWrite(session);
            (void)log->append(inventory::inventoryLogRow(
                session, *log,
                logEntry(sku, reserved, quantity, reserved - quantity, false,
                         reservedComment(l.ordernum), set, l.ordernum)));
        }
    } else {
        logError(session, "Tried to make reserved count negative", "UPDATECOUNTSBYSKU", 4);
        beforeWrite(session);
        reservedChange = -reserved;
        if (log != nullptr) {
            beforeWrite(session);
            (void)log->append(inventory::inventoryLogRow(
                session, *log,
                logEntry(sku, reserved, quantity, 0, false, kReservedFloorComment, set,
                         l.ordernum)));
        }
    }
    const int64_t after = onhand - quantity;
    if (config::rowLogical(session, "switches", "no_neginv") && after < 0) {
        beforeWrite(session);
        skumast->add({{"reserved", Value(reservedChange)}, {"onhand", Value(-onhand)}});
        logError(session,
                 "Tried to make ONHAND count negative and switch was set to not allow this.  "
                 "ITEMNUM: " +
                     str10(l.itemnum),
                 "UPDATECOUNTSBYSKU", 5);
    } else {
        beforeWrite(session);
        skumast->add({{"reserved", Value(reservedChange)}, {"onhand", Value(-quantity)}});
        if (log != nullptr) {
            beforeWrite(session);
            (void)log->append(inventory::inventoryLogRow(
                session, *log,
                logEntry(sku, onhand, quantity, after, true, onHandComment(l.ordernum), set,
                         l.ordernum)));
        }
    }
    onHandWritten = true;
    // Inside the recorder the lock goes with the others once its transaction ended.
    if (recordLocked && recorderLocks(session) == nullptr) {
        skumast->unlock();
    }
}

}  // namespace

int UpdateCountsBySKU(Session& session, std::string_view sku, int64_t componentQty, bool set,
                      bool& onHandWritten) {
    const CurrentLine& l = line(session);
    const int64_t quantity = l.quanto * componentQty;
    const std::string code = platform::rtrim(sku);
    catalogCounters(session, l, quantity);
    if (session.sql.glsql) {
        // The server's counters go once the data set's transaction committed.
        state(session).serverLegs.push_back(
            {code, quantity, l.itemnum, l.ordernum, set,
             config::rowLogical(session, "switches", "no_neginv")});
        onHandWritten = true;
        return 0;
    }
    stockInTables(session, l, code, quantity, set, onHandWritten);
    return 0;
}

namespace {

void showMessages(Session& session) {
    std::vector<std::string> shown = std::move(state(session).messages);
    state(session).messages.clear();
    for (const std::string& text : shown) {
        session.ui().message(text);
    }
}

/// A caller outside recordShipment gets the routine's messages, and on a SQL-server data set
/// its server counts, as the routine returns; inside, the recorder sends them after its commit.
class DirectCall {
public:
    explicit DirectCall(Session& session)
        : m_session(session), m_direct(!state(session).recording) {}
    ~DirectCall() {
        if (m_direct) {
            sendServerCounts(m_session);
            showMessages(m_session);
        }
    }
    DirectCall(const DirectCall&) = delete;
    DirectCall& operator=(const DirectCall&) = delete;

private:
    Session& m_session;
    bool m_direct;
};

/// Puts the inventory log back where it stood once the routine's rows are appended, as each
/// append on its own would (inventory::appendInventoryLogRow), reading the row there once
/// instead of after every append.
class LogPlace {
public:
    explicit LogPlace(Table* log)
        : m_log(log),
          m_place(log != nullptr ? log->position() : Table::Position{}),
          m_exceptions(std::uncaught_exceptions()) {}
    ~LogPlace() {
        if (m_log == nullptr || !moved()) {
            return;
        }
        if (std::uncaught_exceptions() == m_exceptions) {
            m_log->restore(m_place);
            return;
        }
        // Leaving by an exception the transaction is undone anyway; one that cannot read
        // any more must not end the program here.
        try {
            m_log->restore(m_place);
        } catch (...) {
        }
    }
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;

private:
    bool moved() const {
        const Table::Position now = m_log->position();
        return now.recno != m_place.recno || now.eof != m_place.eof || now.bof != m_place.bof;
    }

    Table* m_log;
    Table::Position m_place;
    int m_exceptions;
};

}  // namespace

StockLookupRun::StockLookupRun(Session& session) : m_session(session) {
    ++lookups(session).runs;
}

StockLookupRun::~StockLookupRun() {
    StockLookups& known = lookups(m_session);
    if (--known.runs == 0) {
        known = StockLookups{};
    }
}

int UpdateShipmentInCatgSKUS(Session& session) {
    const DirectCall call(session);
    Table* orders = session.area("orders");
    if (orders == nullptr || orders->eof()) {
        return 0;
    }
    if (platform::rtrim(orders->get("odr_type").text()) == "R") {
        return 0;
    }
    const int64_t ordernum = platform::integerOf(orders->get("ordernum"));
    const int64_t catnum = platform::integerOf(orders->get("catnum"));
    session.setMemvar("catnum", Value(catnum));
    const bool backOrder = platform::rtrim(orders->get("odr_type").text()) == "B";

    Table* items = core::openedTable(session, "items", session.dataSet.datadir,
                                     core::ModeClause::Default, "ordernum", {},
                                     core::OpenOrder::OnTag);
    // The item tables as the session reads them: the data set's, or in SQL mode the copies.
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    if (skus == nullptr || skumast == nullptr || !skus->setOrder("item") ||
        !skumast->setOrder("sku")) {
        return 0;
    }
    Table* bom = core::openedTable(session, "bom", session.dataSet.datadir,
                                   core::ModeClause::Default, "parentsku", {},
                                   core::OpenOrder::OnTag);
    if (items == nullptr || bom == nullptr) {
        return 0;
    }
    Table* log = inventoryLogKept(session) ? inventory::inventoryLogTable(session) : nullptr;
    const LogPlace logPlace(log);
    bool onHandWritten = false;
    session.select("items");
    for (bool more = items->seek(Value(ordernum), platform::SeekMode::Exact);
         more && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
         items->skip()) {
        const std::string status = platform::rtrim(items->get("it_status").text());
        if (status == "N" || status == "D") {
            continue;
        }
        CurrentLine& l = line(session);
        l = CurrentLine{.ordernum = ordernum,
                        .catnum = catnum,
                        .backOrder = backOrder,
                        .item = platform::rtrim(items->get("item").text()),
                        .quanto = platform::integerOf(items->get("quanto")),
                        .total = items->get("it_total"),
                        .backorderd = items->get("backorderd").logical(),
                        .itemnum = platform::integerOf(items->get("itemnum")),
                        .root = {},
                        .log = log};
        StockLookups& known = lookups(session);
        const auto knownItem = known.active() ? known.items.find(l.item) : known.items.end();
        std::string sku;
        if (knownItem != known.items.end()) {
            sku = knownItem->second.sku;
            l.root = knownItem->second.root;
        } else {
            if (!skus->seek(Value(l.item), platform::SeekMode::Exact)) {
                say(session, "Warning! item not found in SKUS. Item: " + l.item);
                say(session, "Update of item aborted.");
                return 0;
            }
            sku = platform::rtrim(skus->get("sku").text());
            l.root = printing::Find_SC_Item_to_Update(session, l.item);
            if (known.active()) {
                known.items.emplace(l.item, StockLookups::Item{sku, l.root});
            }
        }
        const auto knownSku = known.active() ? known.skus.find(sku) : known.skus.end();
        StockLookups::Sku found;
        if (knownSku != known.skus.end()) {
            found = knownSku->second;
        } else {
            if (!skumast->seek(Value(sku), platform::SeekMode::Exact)) {
                say(session, "Warning! SKU not found in the SKUMAST table. SKU: " + sku);
                say(session, "Update of item aborted.");
                return 0;
            }
            l.soughtSku = sku;
            l.soughtRecno = skumast->recno();
            found.set = skumast->get("setsku").logical();
            if (found.set) {
                for (bool more = bom->seek(Value(sku), platform::SeekMode::Exact);
                     more && !bom->eof() && platform::rtrim(bom->get("parentsku").text()) == sku;
                     bom->skip()) {
                    found.components.emplace_back(platform::rtrim(bom->get("compsku").text()),
                                                  platform::integerOf(bom->get("qty")));
                }
            }
            if (known.active()) {
                known.skus.emplace(sku, found);
            }
        }
        if (found.set) {
            for (const auto& [component, qty] : found.components) {
                (void)UpdateCountsBySKU(session, component, qty, true, onHandWritten);
            }
        } else {
            (void)UpdateCountsBySKU(session, sku, 1, false, onHandWritten);
        }
        l.soughtSku.clear();
        if (onHandWritten) {
            beforeWrite(session);
            session.select("items");
            // Inside the recorder the line was read in the order's transaction with the
            // order's lock held: its lock is taken without reading it once more.
            RecorderLocks* locks = recorderLocks(session);
            if (locks != nullptr && !locks->take(*items, items->recno(), kWriteLockRetry)) {
                throw platform::StoreError(platform::StoreErrorCode::RecordLocked,
                                           "Record is in use by another.");
            }
            (void)inventory::Add_Inv_adj_Dates_from_items(session, l.itemnum);
        }
    }
    return 0;
}

void sendServerCounts(Session& session) {
    std::vector<OrderShippedState::ServerLeg> legs = std::move(state(session).serverLegs);
    state(session).serverLegs.clear();
    if (legs.empty()) {
        return;
    }
    const bool logging = inventory::inventoryLogEnabled(session);
    for (const OrderShippedState::ServerLeg& leg : legs) {
        if (!inventory::SetSKUCursorBySKU(session, {Value(leg.sku)})) {
            notFoundOnce(session, leg.sku, leg.itemnum);
            continue;
        }
        Table* work = session.area("SKU");
        if (work == nullptr || work->eof()) {
            continue;
        }
        inventory::HeldServerWrites held(session);
        if (!held.begin()) {
            continue;
        }
        const int64_t reserved = platform::integerOf(work->get("reserved"));
        const int64_t onhand = platform::integerOf(work->get("onhand"));
        const bool reservedFloored = reserved - leg.quantity < 0;
        const int64_t newReserved = reservedFloored ? 0 : reserved - leg.quantity;
        const bool onHandFloored = leg.noNeginv && onhand - leg.quantity < 0;
        const int64_t newOnhand = onHandFloored ? 0 : onhand - leg.quantity;
        work->replace({{"reserved", Value(newReserved)}, {"onhand", Value(newOnhand)}});
        if (!inventory::TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)}) ||
            !held.commit()) {
            held.rollback();
            session.ui().message("Error 12231 - could not update SQL server. ");
            core::AddRecordToErrorLogDBF(
                session, 0,
                "TableUpdateRemoteCursor failed to update SKU with ONHAND/RESERVE counts! "
                "Itemnum:" +
                    str10(leg.itemnum),
                "", "UPDATECOUNTSBYSKU", 6, kProgram, false);
            continue;
        }
        if (reservedFloored) {
            core::AddRecordToErrorLogDBF(session, 0, "Tried to make reserved count negative", "",
                                         "UPDATECOUNTSBYSKU", 4, kProgram, false);
        }
        if (logging) {
            (void)inventory::Add_Inventory_Log_Record(
                session, logEntry(leg.sku, reserved, leg.quantity, newReserved, false,
                                  reservedFloored ? std::string(kReservedFloorComment)
                                                  : reservedComment(leg.ordernum),
                                  leg.component, leg.ordernum));
        }
        if (onHandFloored) {
            core::AddRecordToErrorLogDBF(
                session, 0,
                "Tried to make ONHAND count negative and switch was set to not allow this.  "
                "ITEMNUM: " +
                    str10(leg.itemnum),
                "", "UPDATECOUNTSBYSKU", 5, kProgram, false);
        } else if (logging) {
            (void)inventory::Add_Inventory_Log_Record(
                session, logEntry(leg.sku, onhand, leg.quantity, newOnhand, true,
                                  onHandComment(leg.ordernum), leg.component, leg.ordernum));
        }
    }
}

namespace {

bool pending(const Table& orders) {
    const std::string track = platform::alltrim(orders.get("shiptrack").text());
    const Value& shipped = orders.get("fxshipdate");
    const bool noDate = shipped.isEmpty();
    if (track.empty() && noDate) {
        return true;
    }
    return orders.get("shphold").logical() && track == kFutureHold;
}

/// Releases the recorder's own record lock.
class OrderLockGrant {
public:
    OrderLockGrant() = default;
    ~OrderLockGrant() {
        if (m_table != nullptr) {
            m_table->unlock();
        }
    }
    OrderLockGrant(const OrderLockGrant&) = delete;
    OrderLockGrant& operator=(const OrderLockGrant&) = delete;
    void hold(Table& table) { m_table = &table; }

private:
    Table* m_table = nullptr;
};

/// True when `orders` stands on the order `ordernum` in the order of its number.
bool standingOn(const Table& orders, int64_t ordernum) {
    return !orders.eof() && platform::upper(orders.order()) == "ORDERNUM" &&
           platform::integerOf(orders.get("ordernum")) == ordernum;
}

}  // namespace

ShipmentAnswer recordShipment(Session& session, int64_t ordernum, ShipmentLock lockBy,
                              const ShipFieldsWriter& writeFields, int64_t orderRecno) {
    Table* orders = core::openedTable(session, "orders", session.dataSet.datadir,
                                      core::ModeClause::Default, "ordernum", {},
                                      core::OpenOrder::OnTag);
    // An order the caller just found (by its record number, or with the table left on it)
    // is not sought again: its row is read anew under its lock below.
    if (orders == nullptr || (orderRecno == 0 && !standingOn(*orders, ordernum) &&
                              !orders->seek(Value(ordernum), platform::SeekMode::Exact))) {
        return ShipmentAnswer::NotFound;
    }
    if (orderRecno > 0 && lockBy != ShipmentLock::None && !orders->go(orderRecno)) {
        return ShipmentAnswer::NotFound;
    }
    const int64_t recno = orderRecno > 0 ? orderRecno : orders->recno();
    OrderLockGrant grant;
    if (lockBy == ShipmentLock::Order) {
        if (!orders->isLocked()) {
            if (!core::Locked(session, *orders, kOrderLockAttempts)) {
                return ShipmentAnswer::Locked;
            }
            grant.hold(*orders);
        }
    } else if (lockBy == ShipmentLock::Customer) {
        const int64_t custnum = platform::integerOf(orders->get("custnum"));
        Table* cust = core::openedTable(session, "cust", session.dataSet.datadir);
        if (cust == nullptr) {
            return ShipmentAnswer::Locked;
        }
        const bool standing = !cust->eof() && platform::upper(cust->order()) == "CUSTNUM" &&
                              platform::integerOf(cust->get("custnum")) == custnum;
        const bool held = (standing || (cust->setOrder("custnum") &&
                                        cust->seek(Value(custnum), platform::SeekMode::Exact))) &&
                          cust->isLocked();
        if (!held) {
            if (!core::LockCust(session, custnum)) {
                return ShipmentAnswer::Locked;
            }
            grant.hold(*cust);
        }
    }

    OrderShippedState& s = state(session);
    s.messages.clear();
    s.serverLegs.clear();
    s.writes = 0;
    ShipmentAnswer answer = ShipmentAnswer::AlreadyShipped;
    struct Recording {
        OrderShippedState& s;
        explicit Recording(OrderShippedState& state) : s(state) { s.recording = true; }
        ~Recording() { s.recording = false; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
    };
    RecorderLocks writeLocks;
    struct LocksInPlace {
        RecorderLockPlace& place;
        LocksInPlace(RecorderLockPlace& p, RecorderLocks& locks) : place(p) {
            place.locks = &locks;
        }
        ~LocksInPlace() { place.locks = nullptr; }
        LocksInPlace(const LocksInPlace&) = delete;
        LocksInPlace& operator=(const LocksInPlace&) = delete;
    };
    try {
        const Recording recording(s);
        const LocksInPlace locksInPlace(session.part<RecorderLockPlace>(), writeLocks);
        platform::Transaction transaction(orders->database().connection());
        // The ship fields as they stand now, under the order's row lock.
        if (!orders->goLockingRow(recno) ||
            platform::integerOf(orders->get("ordernum")) != ordernum) {
            return ShipmentAnswer::NotFound;
        }
        if (platform::rtrim(orders->get("odr_status").text()) == "D") {
            return ShipmentAnswer::Cancelled;
        }
        if (!writeLocks.take(*orders, recno, kWriteLockRetry)) {
            return ShipmentAnswer::Locked;
        }
        if (pending(*orders)) {
            if (platform::alltrim(orders->get("shiptrack").text()) == kFutureHold) {
                beforeWrite(session);
                orders->replace("shiptrack", Value(std::string()));
            }
            session.select("orders");
            (void)UpdateShipmentInCatgSKUS(session);
            answer = ShipmentAnswer::ShippedNow;
            // Under the row lock the order cannot have changed: a table still standing on
            // it is not read again.
            const bool standing = platform::upper(orders->order()) == "ORDERNUM" && !orders->eof() &&
                                  orders->recno() == recno;
            if (!standing && (!orders->setOrder("ordernum") || !orders->go(recno))) {
                throw platform::StoreError(platform::StoreErrorCode::Engine,
                                           "order " + std::to_string(ordernum) + " is gone");
            }
        }
        session.select("orders");
        if (writeFields) {
            beforeWrite(session);
            writeFields(*orders, answer == ShipmentAnswer::ShippedNow);
        }
        beforeWrite(session);
        transaction.commit();
    } catch (const platform::StoreError& error) {
        if (error.code() != platform::StoreErrorCode::RecordLocked &&
            error.code() != platform::StoreErrorCode::InUse) {
            s.messages.clear();
            s.serverLegs.clear();
            throw;
        }
        s.messages.clear();
        s.serverLegs.clear();
        return ShipmentAnswer::Locked;
    }
    writeLocks.release();
    session.select("orders");
    // recording ended with the try block: the order's transaction is over.
    sendServerCounts(session);
    showMessages(session);
    return answer;
}

}  // namespace quorvane::shipping
