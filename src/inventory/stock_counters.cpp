/*
 * Turns changes to an item's on-hand or reserved quantity into legs, one per stock record, and
 * writes them whole or not at all. An item becomes one leg for a plain SKU or a leg per component
 * for a kit, read from `bom`. moveStock then sends the legs down one of two paths: local tables
 * under record locks, with the log rows written inside the transaction, or the server through the
 * work table `SKU`, with the log written after its commit. The session's StockMoveState links
 * moves to an enclosing MovesInCallersTransaction, which takes over their locks and must outlive
 * the caller's transaction.
 */
#include "inventory/stock_counters.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "inventory/inventory_log.h"
#include "inventory/sku_work_tables.h"
#include "config/settings.h"
#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record_grants.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

using core::Session;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "qx-proc";
constexpr std::chrono::seconds kNoticeTime{10};

using platform::textOf;

const char* counterField(StockCounter counter) {
    switch (counter) {
        case StockCounter::OnHand:
            return "onhand";
        case StockCounter::OnOrder:
            return "onorder";
        case StockCounter::Reserved:
            break;
    }
    return "reserved";
}

/// The inventory log keeps on-hand and reserved figures only.
bool logged(StockCounter counter) {
    // For a counter not logged, moveInTables opens no log, and so reads the stored count back only
    // when the caller set `stored`.
    return counter != StockCounter::OnOrder;
}

void warn(Session& session, const std::string& text, const std::string& procedure) {
    core::AddRecordToErrorLogDBF(session, 0, text, "", procedure, 0, kProgram, false);
}

void showFailure(Session& session, const StockLeg& leg) {
    if (leg.failureText.empty()) {
        return;
    }
    if (leg.failureAsNotice) {
        session.ui().timedNotice(leg.failureText, kNoticeTime);
    } else {
        session.ui().message(leg.failureText);
    }
}

// Both paths report a refused leg here, and the caller of this then returns false. `refusedSku` is
// filled even when the leg has no failure text to show.
void refuseLock(Session& session, const StockMove& move, const StockLeg& leg) {
    if (move.refusedSku != nullptr) {
        *move.refusedSku = leg.sku;
    }
    warn(session, "Unable to lock SKU to update ONHAND:" + leg.sku, move.procedure);
    showFailure(session, leg);
}

/// The counter after the move and whether it was floored at 0.
std::pair<int64_t, bool> moved(const StockMove& move, const StockLeg& leg, int64_t before) {
    // With a count of 3, "SUB" 5 gives (0, true) when the floor is on and (-2, false) when it is
    // off. "ADD" and "UPD" are never floored, so a negative quantity given with either can leave a
    // negative count.
    if (move.mode == "ADD") {
        return {before + leg.quantity, false};
    }
    if (move.mode == "UPD") {
        return {leg.quantity, false};
    }
    const int64_t after = before - leg.quantity;
    if (after < 0 && move.floorAtZero) {
        return {0, true};
    }
    return {after, false};
}

std::string floorWarning(StockCounter counter) {
    switch (counter) {
        case StockCounter::OnHand:
            return "Tried to make on hand count negative";
        case StockCounter::OnOrder:
            return "Tried to make on order count negative";
        case StockCounter::Reserved:
            break;
    }
    return "Tried to make reserved count negative";
}

InventoryLogEntry logEntry(const StockMove& move, const StockLeg& leg, int64_t before,
                           int64_t after, bool floored) {
    InventoryLogEntry entry;
    entry.sku = leg.sku;
    entry.before = before;
    // This is the quantity asked for, not the difference between the two counts: taking 5 from 3
    // with the floor on logs before 3, change 5, after 0. For "UPD" it is the new value.
    entry.change = leg.quantity;
    entry.after = after;
    entry.mode = move.mode;
    entry.onHand = move.counter == StockCounter::OnHand;
    entry.comments = floored && !leg.flooredComment.empty() ? leg.flooredComment : leg.comment;
    entry.invAdj = move.invAdj;
    entry.compSku = leg.component;
    entry.ordernum = move.ordernum;
    return entry;
}

bool moveInTables(Session& session, const StockMove& move) {
    Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir);
    if (skumast == nullptr) {
        return false;
    }
    // Taken before setOrder and the seeks below move the table, so that the place given back is
    // the caller's.
    platform::KeptPlace place(*skumast);
    if (!skumast->setOrder("sku")) {
        return false;
    }
    struct Leg {
        const StockLeg* leg;
        int64_t recno;
    };
    // A leg whose record the caller read already is not sought again; the missing legs'
    // messages keep the legs' order.
    std::vector<Leg> legs;
    std::vector<const std::string*> missing;
    for (const StockLeg& leg : move.legs) {
        if (leg.recno > 0) {
            legs.push_back({&leg, leg.recno});
        } else if (skumast->seek(Value(leg.sku), platform::SeekMode::Exact)) {
            legs.push_back({&leg, skumast->recno()});
        } else if (!leg.missingText.empty()) {
            missing.push_back(&leg.missingText);
        }
    }
    for (const std::string* text : missing) {
        session.ui().message(*text);
    }
    // A move whose legs all lack a stock record counts as done: the messages were shown and there
    // is nothing to lock or write.
    if (legs.empty()) {
        return true;
    }

    // Every record of the move is locked before any is read, in SKU order, so two moves of
    // kits that share components never wait on each other crosswise.
    std::vector<Leg> bySku = legs;
    // Only this copy is sorted. `legs` keeps the caller's order for the writes, so legs B, A are
    // locked as A, B and written as B, A. A record shared by two legs stands twice in `recnos`,
    // and the same list is used for taking the locks and for giving them back.
    std::stable_sort(bySku.begin(), bySku.end(),
                     [](const Leg& a, const Leg& b) { return a.leg->sku < b.leg->sku; });
    std::vector<int64_t> recnos;
    for (const Leg& leg : bySku) {
        recnos.push_back(leg.recno);
    }
    platform::Database& db = skumast->database();
    StockMoveState& state = session.part<StockMoveState>();
    // Both conditions are needed: inside a scope but with no transaction open, the move still has
    // to take a transaction and give back its locks itself.
    const bool inCallers = state.inCallersTransaction > 0 && db.connection().inTransaction();
    // Declared outside the block that holds the transaction, so the locks outlast the commit, or
    // the rollback when a leg throws. Given back earlier, they would let another session in on
    // counts not yet settled.
    std::unique_ptr<platform::RecordGrants> grants;
    if (db.lockBackend() != nullptr) {
        int64_t refused = 0;
        // An attempt count of 0 or less still asks for the locks once.
        const platform::LockRetry retry{std::max(1, move.lockAttempts),
                                        std::chrono::milliseconds(2)};
        if (!db.locks().lockRecords(skumast->lockTable(), recnos, retry, &refused)) {
            auto leg = std::find_if(legs.begin(), legs.end(),
                                    [&](const Leg& l) { return l.recno == refused; });
            // The refused record number is turned back into its leg for the report. If no leg
            // matches, the first one stands in, which exists because an empty `legs` has returned
            // already.
            refuseLock(session, move, *(leg != legs.end() ? leg : legs.begin())->leg);
            return false;
        }
        // The scope takes the locks over, because the caller may still roll these rows back after
        // this move returns.
        if (inCallers && state.keptLocks != nullptr) {
            state.keptLocks->emplace_back(skumast->lockTable(), recnos);
        } else {
            grants =
                std::make_unique<platform::RecordGrants>(db.locks(), skumast->lockTable(), recnos);
        }
    }

    // The log is null for an on-order move and when logging is off. The move then goes ahead
    // without log rows.
    Table* log = logged(move.counter) && inventoryLogEnabled(session) ? inventoryLogTable(session)
                                                                      : nullptr;
    const std::string field = counterField(move.counter);
    // The counts as stored after each leg are read back only for those who read them.
    const bool readsStored = log != nullptr || move.stored != nullptr;
    bool anyFloored = false;
    {
        // The log keeps its place over the whole move, not row by row.
        std::optional<platform::KeptPlace> logPlace;
        if (log != nullptr) {
            logPlace.emplace(*log);
        }
        std::optional<platform::Transaction> transaction;
        // When a leg throws, this transaction is destroyed without a commit and the earlier legs
        // are undone with it. Inside a caller's scope there is none, so the exception has to lead
        // the caller to roll back.
        if (!inCallers) {
            transaction.emplace(db.connection());
        }
        const auto gone = [](const StockLeg& leg) {
            return platform::StoreError(platform::StoreErrorCode::Engine,
                                        "stock record " + leg.sku + " is gone");
        };
        for (const Leg& leg : legs) {
            if (state.beforeLeg) {
                state.beforeLeg(leg.leg->sku);
            }
            // An addition moves by its quantity whatever the count was: its row is not read
            // first. The others read the count as it stands under the lock.
            int64_t delta = leg.leg->quantity;
            bool floored = false;
            if (move.mode != "ADD") {
                if (!skumast->go(leg.recno)) {
                    throw gone(*leg.leg);
                }
                const int64_t before = platform::integerOf(skumast->get(field));
                const auto [after, floor] = moved(move, *leg.leg, before);
                // The row is changed by a difference, not overwritten. From 3, a floored "SUB" 5
                // gives after 0 and delta -3; from 4, "UPD" 10 gives delta 6. An "ADD" skips this
                // and keeps the leg's quantity as its delta.
                delta = after - before;
                floored = floor;
            }
            std::vector<Value> after;
            if (!skumast->addToRow(leg.recno, {{field, Value(delta)}},
                                   readsStored ? &after : nullptr)) {
                throw gone(*leg.leg);
            }
            if (readsStored) {
                // The figures logged are those of the row as stored, so after = before +
                // delta holds in every row even beside a writer that took no lock.
                const int64_t stored = platform::integerOf(after.at(0));
                if (move.stored != nullptr) {
                    move.stored->emplace_back(leg.leg->sku, stored);
                }
                if (log != nullptr) {
                    (void)log->append(inventoryLogRow(
                        session, *log, logEntry(move, *leg.leg, stored - delta, stored, floored)));
                }
            }
            anyFloored = anyFloored || floored;
        }
        if (transaction) {
            transaction->commit();
        }
    }
    // One warning covers the whole move, however many legs were floored. It comes after the block
    // above, so a move that throws leaves no floor warning.
    if (anyFloored) {
        warn(session, floorWarning(move.counter), move.procedure);
    }
    return true;
}

// Here the work table `SKU` is loaded with one stock record at a time, changed and sent, so each
// leg replaces the row of the one before. The legs' `recno` and the move's `lockAttempts` play no
// part on this path.
bool moveOnServer(Session& session, const StockMove& move) {
    const std::string field = counterField(move.counter);
    const bool logging = logged(move.counter) && inventoryLogEnabled(session);
    // Every leg goes to the server in one transaction: a kit moves whole or not at all.
    HeldServerWrites held(session);
    if (!held.begin()) {
        return false;
    }
    // Keeps what the log needs until the commit, since the work table will have moved on by then.
    // The pointers lead into `move.legs`, which outlives this call.
    struct Sent {
        const StockLeg* leg;
        int64_t before;
        int64_t after;
        bool floored;
    };
    std::vector<Sent> sent;
    StockMoveState& state = session.part<StockMoveState>();
    for (const StockLeg& leg : move.legs) {
        if (!SetSKUMAST_SKUCursorBySKU(session, {Value(leg.sku)})) {
            if (!leg.missingText.empty()) {
                session.ui().message(leg.missingText);
            }
            continue;
        }
        Table* work = session.area("SKU");
        if (work == nullptr || work->eof()) {
            continue;
        }
        if (state.beforeLeg) {
            state.beforeLeg(leg.sku);
        }
        const int64_t before = platform::integerOf(work->get(field));
        // Unlike the table path, an "ADD" is worked out from the count just loaded, and the full
        // new value is stored. The figures logged later are these, not ones read back.
        const auto [after, floored] = moved(move, leg, before);
        work->replace(field, Value(after));
        if (!TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)})) {
            // Rolled back before the refusal is reported, so no transaction stays open while a
            // message box waits for the user.
            held.rollback();
            refuseLock(session, move, leg);
            return false;
        }
        sent.push_back({&leg, before, after, floored});
    }
    if (!held.commit()) {
        return false;
    }
    // The server has the changes: only now does the log say so.
    for (const Sent& s : sent) {
        if (move.stored != nullptr) {
            move.stored->emplace_back(s.leg->sku, s.after);
        }
        if (logging) {
            (void)Add_Inventory_Log_Record(session,
                                           logEntry(move, *s.leg, s.before, s.after, s.floored));
        }
        if (s.floored) {
            warn(session, floorWarning(move.counter), move.procedure);
        }
    }
    return true;
}

/// The kit's undeleted `bom` rows in table order: component SKU and units per kit.
std::vector<std::pair<std::string, int64_t>> kitRows(Session& session, const std::string& kit) {
    // An empty result means either that `bom` could not be opened or that the kit has no rows. The
    // callers treat both alike: no component legs.
    std::vector<std::pair<std::string, int64_t>> rows;
    Table* bom = core::openedTable(session, "bom", session.dataSet.datadir);
    if (bom == nullptr) {
        return rows;
    }
    // Read on every move of a kit: one kept statement over the undeleted rows.
    const platform::TableSchema& schema = bom->schema();
    // The column names come from the schema and the kit's SKU is bound, so one statement text
    // serves every kit. The rows are all copied out before returning, so no read is under way when
    // the caller starts to lock and write.
    platform::Statement& statement = bom->database().connection().cached(
        "SELECT " + schema.field("compsku")->column() + ", " + schema.field("qty")->column() +
        " FROM " + bom->database().qualified(bom->physicalName()) + " WHERE " +
        schema.field("parentsku")->column() + " = ? ORDER BY _recno");
    statement.bind(1, Value(kit));
    const platform::FieldDef& qty = *schema.field("qty");
    while (statement.step()) {
        rows.emplace_back(textOf(statement.column(0, platform::ValueKind::Text)),
                          platform::integerOf(statement.column(1, qty.kind(), qty.decimals)));
    }
    // The statement is kept for the next call, so it is reset here to end this read.
    statement.reset();
    return rows;
}

/// The SKU and kit flag of the stock record the work table `SKU` holds.
std::pair<std::string, bool> workStock(Session& session) {
    // Callers must take this before the move starts, because moveOnServer loads the same work
    // table with each leg's record. Without a row it gives an empty SKU and false, and a `setsku`
    // that is not a logical value counts as no kit.
    Table* work = session.area("SKU");
    if (work == nullptr || work->eof()) {
        return {};
    }
    const Value& setsku = work->get("setsku");
    return {textOf(work->get("sku")), setsku.isLogical() && setsku.logical()};
}

/// Stamps or clears the order line before an on-hand move.
void stampLine(Session& session, int64_t itemnum, std::string_view mode) {
    // The two stamping functions ignore the line number they are given and work on the current
    // `items` row, so the seek must come first. A line that is not found is logged and the on-hand
    // move goes on without a stamp.
    Table* items = core::openedTable(session, "items", session.dataSet.datadir);
    if (items == nullptr) {
        return;
    }
    platform::KeptPlace place(*items);
    if (!items->setOrder("itemnum") || !items->seek(Value(itemnum), platform::SeekMode::Exact)) {
        warn(session,
             "tried to find an item.  Not found in items table.  ITEMNUM: " + str10(itemnum),
             "UPDATEONHANDCOUNTS");
        return;
    }
    // "SUB" stamps the line and every other mode clears it, "UPD" included.
    if (mode == "SUB") {
        (void)Add_Inv_adj_Dates_from_items(session, itemnum);
    } else {
        (void)Remove_Inv_adj_Dates_from_items(session, itemnum);
    }
}

}  // namespace

// A minus sign takes one of the ten places: -123456789 just fits, while -1234567890 gives ten
// asterisks.
std::string str10(int64_t n) {
    std::string text = std::to_string(n);
    if (text.size() > 10) {
        return std::string(10, '*');
    }
    return std::string(10 - text.size(), ' ') + text;
}

bool moveStock(Session& session, const StockMove& move) {
    return session.sql.glsql ? moveOnServer(session, move) : moveInTables(session, move);
}

bool UpdateReservedCounts(Session& session, std::string_view item, int64_t quantity,
                          std::string_view mode, int64_t ordernum) {
    constexpr const char* kName = "UPDATERESERVEDCOUNTS";
    const std::string itemText(item);
    if (!SetSKUMAST_SKUCursorByItem(session, {Value(itemText)})) {
        Table* work = session.area("SKU");
        const int64_t rows = work != nullptr ? work->recordCount() : 0;
        session.ui().message(
            "Unable to save reserved counts because the item is not found in SKU cursor.  ITEM: " +
            str10(static_cast<int64_t>(item.size())) + "  '" + itemText + "'   " + str10(rows) +
            "  " + kName);
        return false;
    }
    // The item is looked up before the mode is checked, so an unknown mode gives true only for an
    // item that was found.
    if (mode != "ADD" && mode != "SUB" && mode != "UPD") {
        return true;
    }
    const auto [sku, kit] = workStock(session);
    return moveReservedCount(session, sku, kit, quantity, mode, ordernum);
}

namespace {

constexpr const char* kReservedName = "UPDATERESERVEDCOUNTS";

/// The legs of one item's reserved-count move: its own stock record, or its kit's
/// components (and for "UPD" the kit's own record first).
void addReservedLegs(Session& session, const std::string& sku, bool kit, int64_t quantity,
                     int64_t recno, std::string_view mode, std::vector<StockLeg>& legs) {
    const std::string failure =
        std::string("Unable to update reserved counts for this SKU record. ") + kReservedName +
        " Line: ";
    const std::string floored =
        "Update Reserve Proc. Adjustment would have made reserved count negative.";
    if (!kit) {
        legs.push_back({.sku = sku,
                        .quantity = quantity,
                        .comment = mode == "UPD" ? "Update Reserve Proc." : "Update Reserve Proc. ",
                        .flooredComment = floored,
                        .failureText = failure + str10(179),
                        .recno = recno});
        return;
    }
    // A kit's reserve is held by its components, so setting it clears the kit's own record. "ADD"
    // and "SUB" leave that record alone. The leg has no floored comment because "UPD" is never
    // floored.
    if (mode == "UPD") {
        legs.push_back({.sku = sku,
                        .quantity = 0,
                        .comment = "Update Reserve proc - Parent set sku set to 0.",
                        .failureText = failure + str10(52),
                        .failureAsNotice = true,
                        .recno = recno});
    }
    const std::string comment = mode == "ADD"   ? " Update Reserve proc"
                                : mode == "SUB" ? " Update Reserve proc "
                                                : "Update Reserve Proc ";
    for (const auto& [component, units] : kitRows(session, sku)) {
        // Reserving 3 kits that hold 2 of a component gives a leg of 6. No record number is known
        // here, so the component is sought by its SKU, and a missing one shows its message while
        // the other components still move.
        legs.push_back(
            {.sku = component,
             .quantity = quantity * units,
             .component = true,
             .comment = comment,
             .flooredComment = floored,
             .failureText = failure + str10(120),
             .missingText = " Error 3434!  Could not update SKU reserve numbers. SKU not found: " +
                            component});
    }
}

}  // namespace

bool moveReservedCount(Session& session, const std::string& sku, bool kit, int64_t quantity,
                       std::string_view mode, int64_t ordernum) {
    return moveReservedCounts(session, {ReservedItem{sku, kit, quantity}}, mode, ordernum);
}

// The session points at this object's own list, so scopes must end in the reverse order of their
// start; each remembers the list of the one around it.
MovesInCallersTransaction::MovesInCallersTransaction(Session& session) : m_session(session) {
    StockMoveState& state = m_session.part<StockMoveState>();
    ++state.inCallersTransaction;
    m_outer = state.keptLocks;
    state.keptLocks = &m_kept;
}

// The caller's transaction should be over before this runs, or the records are unlocked while
// their changes can still be rolled back. Two moves over one record leave two entries in the list,
// and both are given back.
MovesInCallersTransaction::~MovesInCallersTransaction() {
    StockMoveState& state = m_session.part<StockMoveState>();
    --state.inCallersTransaction;
    state.keptLocks = m_outer;
    // One request for each lock backend among the locks kept.
    using Sets = std::vector<std::pair<platform::LockTable, std::vector<int64_t>>>;
    std::map<platform::LockBackend*, Sets> byBackend;
    for (auto& kept : m_kept) {
        byBackend[kept.first.backend].push_back(std::move(kept));
    }
    for (const auto& [backend, sets] : byBackend) {
        m_session.locks().unlockRecordSets(sets);
    }
}

// From here on the scope owns this grant, so the caller must not give it back itself.
void MovesInCallersTransaction::releaseWith(const platform::LockTable& table, int64_t recno) {
    m_kept.push_back({table, {recno}});
}

void MovesInCallersTransaction::releaseWith(const platform::LockTable& table,
                                            std::vector<int64_t> recnos) {
    if (!recnos.empty()) {
        m_kept.emplace_back(table, std::move(recnos));
    }
}

void leaveStockRecordsPastEnd(Session& session) {
    if (session.sql.glsql) {
        return;
    }
    if (Table* skumast = core::openedTable(session, "skumast", session.dataSet.datadir)) {
        // Skipping one row on from the last reaches the end. An empty table is there already after
        // goBottom, hence the test before the skip.
        skumast->goBottom();
        if (!skumast->eof()) {
            skumast->skip();
        }
    }
}

bool moveReservedCounts(Session& session, const std::vector<ReservedItem>& items,
                        std::string_view mode, int64_t ordernum, std::string* refusedSku) {
    // The mode has to be checked here because moved() treats any mode it does not know as a
    // subtraction.
    if ((mode != "ADD" && mode != "SUB" && mode != "UPD") || items.empty()) {
        return true;
    }
    StockMove move;
    move.counter = StockCounter::Reserved;
    move.mode = std::string(mode);
    move.floorAtZero = true;
    move.ordernum = ordernum;
    move.procedure = kReservedName;
    move.refusedSku = refusedSku;
    // Items that share a component give separate legs for the same record, written one after the
    // other. Subtracting 3 and then 4 from 10 stores 7 and then 3; with "UPD" the last quantity
    // stands.
    for (const ReservedItem& item : items) {
        addReservedLegs(session, item.sku, item.kit, item.quantity, item.recno, mode, move.legs);
    }
    return moveStock(session, move);
}

bool UpdateOnHandCounts(Session& session, std::string_view item, int64_t quantity,
                        std::string_view mode, int64_t ordernum, int64_t itemnum) {
    constexpr const char* kName = "UPDATEONHANDCOUNTS";
    const std::string itemText(item);
    if (!SetSKUCursorByItem(session, {Value(itemText)})) {
        session.ui().timedNotice(
            "Unable to save onhand counts because the item is not found in SKU cursor.  ITEM:  " +
                platform::alltrim(itemText) + "   " + kName,
            kNoticeTime);
        return false;
    }
    const auto [sku, kit] = workStock(session);
    // The line is stamped before the move begins, so the stamp is not part of the transaction
    // moveStock opens.
    if (itemnum > 0) {
        stampLine(session, itemnum, mode);
    }
    StockMove move;
    move.counter = StockCounter::OnHand;
    // The mode is passed on unchecked, unlike for reserved counts: "ADD" adds, "UPD" stores the
    // quantity and anything else subtracts.
    move.mode = std::string(mode);
    move.floorAtZero = config::rowLogical(session, "switches", "no_neginv");
    move.ordernum = ordernum;
    move.procedure = kName;
    const std::string comment = "Called from UpdateOnHandCount. Order #: " + str10(ordernum);
    const std::string failure =
        std::string("Unable to update on hand counts for this SKU record. ") + kName + " Line: ";
    if (!kit) {
        move.legs.push_back(
            {.sku = sku,
             .quantity = quantity,
             .comment = comment,
             .flooredComment =
                 "Called from Update ONHAND. Adjustment would have made on hand count negative.",
             .failureText = failure + str10(151),
             .failureAsNotice = true});
        return moveStock(session, move);
    }
    // Only the components move, in every mode; the kit's own on-hand count is left as it is.
    // Shipping 2 kits with 4 units each takes 8 from the component. These legs carry no missing
    // text, so a component without a stock record is passed over silently.
    for (const auto& [component, units] : kitRows(session, sku)) {
        move.legs.push_back(
            {.sku = component,
             .quantity = quantity * units,
             .component = true,
             .comment = comment,
             .flooredComment =
                 "Called from UpdateOnahnd. Adjustment would have made on hand count negative.",
             .failureText = failure + str10(106),
             .failureAsNotice = true});
    }
    return moveStock(session, move);
}

std::string GetSKU(Session& session, std::string_view item) {
    const std::string sought = platform::rtrim(std::string(item));
    if (sought.empty()) {
        session.ui().message("Invalid or empty parameter.  GETSKU");
        return {};
    }
    // A separate opening of `skus` in item order, so the seek and skip below do not move the
    // session's own place in that table.
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_getsku", "item");
    if (skus == nullptr || !skus->seek(Value(sought), platform::SeekMode::Exact)) {
        return {};
    }
    const std::string sku = textOf(skus->get("sku"));
    // In item order a second row of the same item would come next, so one step is enough to find a
    // duplicate. Rows A1, A1 give an empty result; A1, A2 give the first row's SKU. The SKU is
    // copied before the step because the step leaves its row.
    skus->skip();
    if (!skus->eof() && textOf(skus->get("item")) == sought) {
        return {};
    }
    return sku;
}

bool Add_Inv_adj_Dates_from_items(Session& session, int64_t itemnum) {
    (void)itemnum;
    Table* items = session.area("items");
    if (items == nullptr || items->eof()) {
        return false;
    }
    const Value& stamp = items->get("inv_adj_dt");
    // Worked out before the replace below overwrites the old stamp. The function gives false both
    // for a line stamped before and when there is no current row.
    const bool stamped = stamp.isDateTime() && !stamp.dateTime().isEmpty();
    const Value now(session.clock().now());
    const Value quants = items->get("quanto");
    // The row and the memory variables receive the same two values, read once, so their times
    // cannot differ.
    items->replace({{"inv_adj_dt", now}, {"quants", quants}});
    session.setMemvar("inv_adj_dt", now);
    session.setMemvar("quants", quants);
    return !stamped;
}

bool Remove_Inv_adj_Dates_from_items(Session& session, int64_t itemnum) {
    (void)itemnum;
    Table* items = session.area("items");
    // Having no current row counts as success, and the memory variables then keep their values.
    if (items == nullptr || items->eof()) {
        return true;
    }
    const Value empty = Value::blank(platform::ValueKind::DateTime);
    items->replace({{"inv_adj_dt", empty}, {"quants", Value(0)}});
    session.setMemvar("inv_adj_dt", empty);
    session.setMemvar("quants", Value(0));
    return true;
}

}  // namespace quorvane::inventory
