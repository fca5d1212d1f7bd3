/*
 * Keeps the stock side and the money of purchase orders: finds the stock record behind an item,
 * works out totals, fills the lines work table, writes adjustment rows, and maintains the on-order
 * counts and order notes of stock records. The session's `glsql` flag picks the way to the stock
 * data, either work tables that the server fills or the data set's own tables. Changes to one
 * stock record's fields pass through writeStockFields, on-order counts through the shared stock
 * move, and orderStock joins count and note in one update when it gets the record locks at once. A
 * table that cannot be opened gives an empty or failed result.
 */
#include "purchasing/purchase_orders.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record_grants.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProcedure = "MOVEONORDER";

Table* dataTable(Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir);
}

// Gives the storage name of a field, so that the SQL texts built below follow the schema instead
// of spelling out column names.
std::string column(const Table& table, const char* field) {
    return table.schema().field(field)->column();
}

using StockFields = std::vector<std::pair<std::string, Value>>;
/// The fields to write, worked out from the stock record as read under its lock; none to
/// write nothing.
using StockChange = std::function<StockFields(const platform::Record& stock)>;

/// Writes fields of one stock record alone, under its record lock (bounded tries), inside
/// the caller's transaction.
bool writeStockFields(Session& session, std::string_view sku, const StockChange& change) {
    if (session.sql.glsql) {
        const std::vector<Value> key{Value(platform::rtrim(sku))};
        if (!inventory::SetSKUMAST_SKUCursorBySKU(session, key)) {
            return false;
        }
        // The change is worked out from the row just loaded into the `SKU` area, and the replaced
        // row then has to be sent back, because replace alone alters the work table.
        Table* work = session.area("SKU");
        if (work == nullptr || work->eof()) {
            return false;
        }
        const StockFields fields = change(work->record());
        // No fields counts as success: removeOrderNote relies on this when the comments hold no
        // note of the PO.
        if (fields.empty()) {
            return true;
        }
        work->replace(fields);
        return inventory::TableUpdateRemoteCursor(session, {Value("SKU"), Value(true)});
    }
    Table* skumast = dataTable(session, "skumast");
    if (skumast == nullptr) {
        return false;
    }
    // Declared before setOrder and seek, which move an area that other code may be standing on.
    platform::KeptPlace place(*skumast);
    if (!skumast->setOrder("sku") ||
        !skumast->seek(Value(platform::rtrim(sku)), platform::SeekMode::Exact)) {
        return false;
    }
    platform::HeldRecordLock lock;
    // When the tries, two milliseconds apart, run out, the function returns false with nothing
    // written.
    if (!lock.take(
            *skumast, skumast->recno(),
            platform::LockRetry{inventory::kStockMoveLockAttempts, std::chrono::milliseconds(2)})) {
        return false;
    }
    // Under the lock the change starts from the row as stored now.
    skumast->refresh();
    const StockFields fields = change(skumast->record());
    if (!fields.empty()) {
        skumast->replace(fields);
    }
    return true;
}

}  // namespace

bool isOpenPurchaseOrder(std::string_view status, bool closed) {
    // The closed flag wins over any status. The status is right-trimmed, so a space-padded field
    // still equals the received status.
    return !closed && platform::rtrim(status) != kStatusReceived;
}

namespace {

/// lineStockRecord in SQL mode: the item map's rows of the item and the stock record of the
/// first, through the work tables `SKUS_SKU` and `SKU` the server fills.
std::optional<LineStockRecord> serverStockRecord(Session& session, const std::string& item) {
    (void)inventory::SetSKUS_SKUCursorByItem(session, {Value(item)});
    // The result of the cursor call is passed over; the outcome is judged by whether the area
    // exists and has a row.
    Table* items = session.area("SKUS_SKU");
    if (items == nullptr) {
        return std::nullopt;
    }
    items->goTop();
    if (items->eof()) {
        return std::nullopt;
    }
    LineStockRecord r;
    r.item = textOf(items->get("item"));
    const std::string sku = textOf(items->get("sku"));
    // The SKU of the item's first row is the key for loading the stock record into the `SKU` area.
    // An item row without a stock record gives nothing.
    if (!inventory::SetSKUMAST_SKUCursorBySKU(session, {Value(sku)})) {
        return std::nullopt;
    }
    Table* stock = session.area("SKU");
    if (stock == nullptr || stock->eof()) {
        return std::nullopt;
    }
    // `stockRecno` is not set in this mode. addOrderNotes and orderStock use record numbers only
    // outside it and go by SKU here.
    r.sku = textOf(stock->get("sku"));
    r.defaultdsc = textOf(stock->get("defaultdsc"));
    r.upc = textOf(stock->get("upc"));
    r.possku = textOf(stock->get("possku"));
    r.vendornum = platform::integerOf(stock->get("vendornum"));
    r.setsku = logicalOf(stock->get("setsku"));
    return r;
}

}  // namespace

std::optional<LineStockRecord> lineStockRecord(Session& session, std::string_view item) {
    // Only trailing blanks are dropped from the search key. Leading ones stay part of the item,
    // while an item of nothing but blanks is turned away before any lookup.
    const std::string sought = platform::rtrim(item);
    if (platform::alltrim(sought).empty()) {
        return std::nullopt;
    }
    if (session.sql.glsql) {
        return serverStockRecord(session, sought);
    }
    Table* skus = dataTable(session, "skus");
    Table* skumast = dataTable(session, "skumast");
    if (skus == nullptr || skumast == nullptr) {
        return std::nullopt;
    }
    // One kept statement: the first item row in record order, then its stock record.
    platform::Database& db = skus->database();
    // The inner join drops item rows whose SKU has no stock record, so the first row that does
    // have one is the answer. Ordering by both record numbers keeps the choice stable when an item
    // or SKU occurs twice. Only the item is a bound value; the names come from the schema.
    const std::string sql = "SELECT s." + column(*skus, "item") + ", m." + column(*skumast, "sku") +
                            ", m." + column(*skumast, "defaultdsc") + ", m." +
                            column(*skumast, "upc") + ", m." + column(*skumast, "possku") + ", m." +
                            column(*skumast, "vendornum") + ", m." + column(*skumast, "setsku") +
                            ", m._recno FROM " + db.qualified(skus->physicalName()) + " s JOIN " +
                            db.qualified(skumast->physicalName()) + " m ON m." +
                            column(*skumast, "sku") + " = s." + column(*skus, "sku") + " WHERE s." +
                            column(*skus, "item") + " = ? ORDER BY s._recno, m._recno";
    platform::Statement& st = db.connection().cached(sql);
    st.bind(1, Value(sought));
    std::optional<LineStockRecord> found;
    if (st.step()) {
        LineStockRecord r;
        r.item = textOf(st.column(0, platform::ValueKind::Text));
        r.sku = textOf(st.column(1, platform::ValueKind::Text));
        r.defaultdsc = textOf(st.column(2, platform::ValueKind::Text));
        r.upc = textOf(st.column(3, platform::ValueKind::Text));
        r.possku = textOf(st.column(4, platform::ValueKind::Text));
        r.vendornum = st.columnInt(5);
        r.setsku = logicalOf(st.column(6, platform::ValueKind::Logical));
        r.stockRecno = st.columnInt(7);
        found = std::move(r);
    }
    // The statement is kept in the connection's cache and used again, so it must not stay open on
    // its row; the fields have been taken into `found` by now.
    st.reset();
    return found;
}

// Gives the item of the first matching row: the top row of the server's result, or the row an
// exact seek in `sku` order lands on. The result is "" when the SKU has no item.
std::string firstItemOfSku(Session& session, std::string_view sku) {
    const std::string sought = platform::rtrim(sku);
    if (session.sql.glsql) {
        (void)inventory::SetSKUS_SKUCursorBySKU(session, {Value(sought)});
        Table* items = session.area("SKUS_SKU");
        if (items == nullptr) {
            return {};
        }
        items->goTop();
        return items->eof() ? std::string() : textOf(items->get("item"));
    }
    Table* skus = dataTable(session, "skus");
    if (skus == nullptr) {
        return {};
    }
    platform::KeptPlace place(*skus);
    if (!skus->setOrder("sku") || !skus->seek(Value(sought), platform::SeekMode::Exact)) {
        return {};
    }
    return textOf(skus->get("item"));
}

// --- money ---------------------------------------------------------------------------------

Decimal poLineTotal(int64_t qtyord, Decimal cost) {
    // Each line is rounded to cents on its own, so 3 at 1.333 gives 3.999 and is stored as 4.00.
    // poTotals adds up such line totals without multiplying again.
    return (Decimal(qtyord) * cost).round(2);
}

// The rate is a percentage: 40.00 at 8.25 gives 3.30. A zero or negative taxable sum or rate gives
// no tax, so a net credit never yields negative tax.
Decimal poTax(Decimal taxable, Decimal taxrate) {
    if (taxable <= Decimal() || taxrate <= Decimal()) {
        return Decimal();
    }
    return (taxable * taxrate / Decimal(100)).round(2);
}

// Tax is worked out once on the sum of the taxable lines, not line by line, and shipping is not
// taxed. With 40.00 taxable, 10.00 untaxed, rate 8.25 and shipping 5.00, the subtotal is 50.00,
// the tax 3.30 and the total 58.30.
PoTotals poTotals(const std::vector<PoLineMoney>& lines, Decimal taxrate, Decimal shipping) {
    PoTotals totals;
    Decimal taxable;
    for (const PoLineMoney& line : lines) {
        totals.subtotal += line.total;
        if (line.taxable) {
            taxable += line.total;
        }
    }
    totals.tax = poTax(taxable, taxrate);
    totals.total = (totals.subtotal + totals.tax + shipping).round(2);
    return totals;
}

// --- the lines work table ------------------------------------------------------------------

platform::WorkTable& fillPoItemTemp(Session& session, int64_t po_number) {
    // The cast gives null both when the area is closed and when something other than a work table
    // is open under the name; either way the area is closed before a new table is made.
    auto* open = dynamic_cast<platform::WorkTable*>(session.area(kPoItemTemp));
    if (open == nullptr) {
        session.closeArea(kPoItemTemp);
        // Remembered so that making the work table leaves the caller's selected area as it was.
        const std::string selected = session.selected();
        platform::Store& store = session.store();
        open = dynamic_cast<platform::WorkTable*>(&session.addArea(platform::WorkTable::create(
            store.work(), store.registry().layout(std::string(kPoItemTemp)),
            std::string(kPoItemTemp))));
        session.select(selected);
    } else {
        (void)open->setOrder("");
        // An open work table is emptied and used again, so references to it stay valid across
        // fills. Its order is cleared first.
        open->zap();
    }
    platform::WorkTable& temp = *open;
    Table* poitems = dataTable(session, "poitems");
    if (poitems != nullptr) {
        platform::KeptPlace place(*poitems);
        if (poitems->setOrder("po_itemnum")) {
            // Lines are read in `po_itemnum` order and appended in that order. If the table or the
            // order is not available, the work table is returned empty.
            const std::vector<platform::Record> lines =
                poitems->readAll({{"po_number", platform::Comparison::Equal, Value(po_number)}});
            // The fields common to both layouts are matched once here and then copied for each
            // line.
            const platform::SharedFields shared(poitems->schema(), temp.schema());
            for (const platform::Record& line : lines) {
                platform::Record row(temp.schema());
                shared.copy(line, row);
                const auto stock = lineStockRecord(session, textOf(line.get("item")));
                // Set after the copy, so the description is the stock record's present one, or
                // blank when the item has no stock record.
                row.set("descrip", Value(stock ? stock->defaultdsc : std::string()));
                (void)temp.append(row);
            }
        }
    }
    temp.goTop();
    return temp;
}

// --- back-order notes ----------------------------------------------------------------------

std::string poNote(int64_t po_number) {
    // removePoNote finds notes by comparing with exactly this text, so a change of wording would
    // leave notes already stored impossible to remove.
    return "Ordered on PO#" + std::to_string(po_number);
}

std::string addPoNote(std::string_view comments, int64_t po_number) {
    // The old comments are trimmed and the note goes on a line of its own: "Call first" with PO 12
    // becomes "Call first\rOrdered on PO#12". Nothing checks for an existing note, so adding twice
    // gives two. The SQL in writeOrderNotes builds the same form and has to be kept in step.
    const std::string kept = platform::alltrim(comments);
    if (kept.empty()) {
        return poNote(po_number);
    }
    return kept + "\r" + poNote(po_number);
}

// Splits the text into lines, drops or blanks those equal to the note, and joins the rest with
// their own breaks, so mixed break styles survive. Every matching line is treated, not just the
// first.
std::string removePoNote(std::string_view comments, int64_t po_number, NoteBreak mode) {
    const std::string note = poNote(po_number);
    // The lines with the break that ends each ("\r\n", "\r" or "\n"; none after the last).
    struct Line {
        // Both views point into `comments`, which must stay alive until the result is joined at
        // the end.
        std::string_view text;
        std::string_view brk;
    };
    std::vector<Line> lines;
    size_t start = 0;
    for (;;) {
        const size_t at = comments.find_first_of("\r\n", start);
        if (at == std::string_view::npos) {
            lines.push_back({comments.substr(start), {}});
            break;
        }
        // A "\r\n" pair is one break of length 2; counted singly it would produce an extra empty
        // line between the two characters.
        const size_t len =
            comments[at] == '\r' && at + 1 < comments.size() && comments[at + 1] == '\n' ? 2 : 1;
        lines.push_back({comments.substr(start, at - start), comments.substr(at, len)});
        start = at + len;
    }
    std::vector<Line> kept;
    bool removed = false;
    bool lastRemoved = false;
    for (const Line& line : lines) {
        // Reset for each line, so after the loop it tells about the last line alone.
        lastRemoved = false;
        // The whole line must match: removing PO 12 leaves "Ordered on PO#123" alone, and also a
        // note line to which someone added words.
        if (line.text != note) {
            kept.push_back(line);
            continue;
        }
        removed = true;
        // For "A\rOrdered on PO#12\rB", the Kept mode blanks the line and gives "A\r\rB";
        // otherwise the line goes with its break and gives "A\rB".
        if (mode == NoteBreak::Kept) {
            kept.push_back({{}, line.brk});
        } else if (line.brk.empty()) {
            lastRemoved = true;
        }
    }
    if (!removed) {
        return std::string(comments);
    }
    // A note on the last line goes with the break before it.
    if (lastRemoved && !kept.empty()) {
        // Without this, "A\rOrdered on PO#12" would leave "A\r" with a dangling break; now it
        // becomes "A".
        kept.back().brk = {};
    }
    std::string out;
    for (const Line& line : kept) {
        out += line.text;
        out += line.brk;
    }
    return out;
}

// --- stock record changes ------------------------------------------------------------------

int64_t writePoAdjustment(Session& session, const PoAdjustment& row) {
    // Draws the next adjustment number and passes it to the overload below; -1 means no number was
    // given and no row is written.
    const int64_t number = core::GetRecNo(session, "invadj", "invadjnum");
    if (number == -1) {
        return -1;
    }
    return writePoAdjustment(session, row, number);
}

// For callers that already hold a number. Returns that number, or -1 when the adjustment table
// cannot be opened.
int64_t writePoAdjustment(Session& session, const PoAdjustment& row, int64_t invadjnum) {
    Table* invadj = dataTable(session, "invadj");
    if (invadj == nullptr) {
        return -1;
    }
    // An empty date means today by the session's clock. The one date fills the entry, effective
    // and done fields alike.
    const Date date = row.date.isEmpty() ? session.clock().now().date() : row.date;
    platform::Record r(invadj->schema());
    r.set("invadjnum", Value(invadjnum));
    r.set("entdate", Value(date));
    r.set("effectdate", Value(date));
    r.set("datedone", Value(date));
    r.set("item", Value(row.item));
    r.set("sku", Value(row.sku));
    r.set("desc", Value(row.desc));
    r.set("qty", Value(row.qty));
    r.set("transtype", Value(row.transtype));
    r.set("vendornum", Value(row.vendornum));
    r.set("po_number", Value(row.po_number));
    r.set("invoicenum", Value(row.invoicenum));
    r.set("comments", Value(row.comments));
    // Appending moves the table's current row, so the position is saved and put back for whoever
    // else uses the area.
    const platform::Table::Position at = invadj->position();
    (void)invadj->append(r);
    invadj->restore(at);
    return invadjnum;
}

namespace {

/// The move of the primitive for on-order changes of one floor.
inventory::StockMove onOrderMove(OnOrderFloor floor) {
    inventory::StockMove move;
    move.counter = inventory::StockCounter::OnOrder;
    // The primitive floors only a subtraction: a floored change of either sign goes as the
    // subtraction of its negation.
    move.mode = floor == OnOrderFloor::None ? "ADD" : "SUB";
    // With 3 on order and a change of -5, a floored move stores 0 and an unfloored one -2.
    move.floorAtZero = floor != OnOrderFloor::None;
    move.procedure = kProcedure;
    return move;
}

// The sign must fit the mode onOrderMove chose, so both need the same floor. A change of +5 is ADD
// 5 unfloored and SUB -5 floored.
inventory::StockLeg onOrderLeg(std::string sku, int64_t delta, OnOrderFloor floor) {
    return {.sku = std::move(sku), .quantity = floor == OnOrderFloor::None ? delta : -delta};
}

}  // namespace

// Returns the on-order count as stored after the move. No value means a blank SKU, a refused move
// or no stock record; a zero change is still sent, unlike in moveOnOrders.
std::optional<int64_t> moveOnOrder(Session& session, std::string_view sku, int64_t delta,
                                   OnOrderFloor floor) {
    const std::string key = platform::rtrim(sku);
    if (key.empty()) {
        return std::nullopt;
    }
    inventory::StockMove move = onOrderMove(floor);
    move.legs.push_back(onOrderLeg(key, delta, floor));
    std::vector<std::pair<std::string, int64_t>> stored;
    move.stored = &stored;
    // A missing stock record is passed over by the primitive and stores nothing.
    if (!inventory::moveStock(session, move) || stored.empty()) {
        return std::nullopt;
    }
    return stored.front().second;
}

// Sends all changes as legs of a single stock move. Blank SKUs and zero changes are left out, and
// a list with nothing left succeeds without a move.
bool moveOnOrders(Session& session, const std::vector<OnOrderMove>& moves, OnOrderFloor floor,
                  std::string* refusedSku) {
    inventory::StockMove move = onOrderMove(floor);
    move.refusedSku = refusedSku;
    for (const OnOrderMove& m : moves) {
        const std::string key = platform::rtrim(m.sku);
        if (!key.empty() && m.delta != 0) {
            move.legs.push_back(onOrderLeg(key, m.delta, floor));
        }
    }
    return move.legs.empty() || inventory::moveStock(session, move);
}

bool setExpectDate(Session& session, std::string_view sku, Date date) {
    return writeStockFields(session, sku, [&](const platform::Record&) {
        return StockFields{{"expectdate", Value(date)}};
    });
}

// Replaces the whole comment text; use addOrderNote to keep what is stored.
bool setBackOrderComments(Session& session, std::string_view sku, std::string_view comments) {
    return writeStockFields(session, sku, [&](const platform::Record&) {
        return StockFields{{"bkodrcmts", Value(std::string(comments))}};
    });
}

bool addOrderNote(Session& session, std::string_view sku, int64_t po_number,
                  std::optional<Date> expectdate) {
    // The note is joined to the comments of the row handed in, not to a copy the caller read
    // earlier, which could overwrite newer text. Without an expected date the stored one stays.
    return writeStockFields(session, sku, [&](const platform::Record& stock) {
        StockFields fields{
            {"bkodrcmts", Value(addPoNote(textOf(stock.get("bkodrcmts")), po_number))}};
        if (expectdate) {
            fields.emplace_back("expectdate", Value(*expectdate));
        }
        return fields;
    });
}

namespace {

/// One write per stock record under locks the caller holds: the note joined in storage to
/// the comments as stored now (so they need no read first), the expected date when given,
/// and with `moving` the on-order count raised by `qtyord`, after the stock move's fault
/// hook. False when a row is gone; with `moving` that is thrown, as the stock move does.
bool writeOrderNotes(Session& session, Table& skumast, int64_t po_number,
                     const std::vector<OrderNote>& notes, bool moving) {
    platform::Database& db = skumast.database();
    const std::string comments = column(skumast, "bkodrcmts");
    // Takes two bound values, the bare note for blank comments and the note with a leading "\r"
    // for the others.
    std::string set = comments + " = CASE WHEN trim(" + comments + ") = '' THEN ? ELSE trim(" +
                      comments + ") || ? END";
    if (moving) {
        const std::string onorder = column(skumast, "onorder");
        // The count is put in front, so its value is the first to bind; the loop below follows
        // this order.
        set = onorder + " = " + onorder + " + ?, " + set;
    }
    const std::string update =
        "UPDATE " + db.qualified(skumast.physicalName() + "__all") + " SET " + set;
    // Two statements are kept because an order note may come without a date, and then the date
    // column must not be touched.
    platform::Statement& withDate = db.connection().cached(
        update + ", " + column(skumast, "expectdate") + " = ? WHERE _recno = ?");
    platform::Statement& noteOnly = db.connection().cached(update + " WHERE _recno = ?");
    const std::string note = poNote(po_number);
    const auto& beforeLeg = session.part<inventory::StockMoveState>().beforeLeg;
    for (const OrderNote& n : notes) {
        if (moving && n.qtyord != 0 && beforeLeg) {
            beforeLeg(platform::rtrim(n.sku));
        }
        platform::Statement& st = n.expectdate ? withDate : noteOnly;
        // With a count and a date the values are 1 quantity, 2 note, 3 note with break, 4 date, 5
        // record number. With neither, the record number is value 3.
        int index = 1;
        if (moving) {
            st.bind(index++, Value(n.qtyord));
        }
        st.bind(index++, Value(note));
        st.bind(index++, Value("\r" + note));
        if (n.expectdate) {
            st.bind(index++, Value(*n.expectdate));
        }
        st.bind(index, Value(n.stockRecno));
        st.step();
        // Read before the reset. Anything but one changed row means the record number no longer
        // leads to a stock record.
        const bool wrote = st.changes() == 1;
        st.reset();
        if (!wrote && moving) {
            throw platform::StoreError(platform::StoreErrorCode::Engine,
                                       "stock record " + platform::rtrim(n.sku) + " is gone");
        }
        // Rows written earlier in the loop are not undone here, whether this returns false or the
        // branch above throws.
        if (!wrote) {
            return false;
        }
    }
    // The updates went straight to storage, so the table's current row may be out of date and is
    // read again; at the end there is no row to read.
    if (!skumast.eof()) {
        skumast.refresh();
    }
    return true;
}

}  // namespace

// Locks all the stock records first and then writes, so a locked record is found before any note
// is stored. Without the local stock table it goes SKU by SKU and stops at the first failure, with
// the earlier notes already written.
bool addOrderNotes(Session& session, int64_t po_number, const std::vector<OrderNote>& notes) {
    if (notes.empty()) {
        return true;
    }
    Table* skumast = session.sql.glsql ? nullptr : dataTable(session, "skumast");
    if (skumast == nullptr) {
        for (const OrderNote& note : notes) {
            if (!addOrderNote(session, note.sku, po_number, note.expectdate)) {
                return false;
            }
        }
        return true;
    }
    std::vector<int64_t> recnos;
    for (const OrderNote& note : notes) {
        recnos.push_back(note.stockRecno);
    }
    std::optional<platform::HeldRecordLocks> locks;
    try {
        locks.emplace(*skumast, recnos);
    } catch (const platform::StoreError& error) {
        // A record locked elsewhere is an ordinary refusal and gives false; other store errors go
        // on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        return false;
    }
    return writeOrderNotes(session, *skumast, po_number, notes, false);
}

bool orderStock(Session& session, int64_t po_number, const std::vector<OrderNote>& lines,
                std::string& refusedSku) {
    if (lines.empty()) {
        return true;
    }
    if (Table* skumast = session.sql.glsql ? nullptr : dataTable(session, "skumast")) {
        std::vector<int64_t> recnos;
        for (const OrderNote& line : lines) {
            recnos.push_back(line.stockRecno);
        }
        // Two lines may share a stock record, so record numbers 7, 3, 7 are locked as 3, 7. The
        // write still runs once per line, adding both quantities and both notes.
        std::sort(recnos.begin(), recnos.end());
        recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
        platform::Database& db = skumast->database();
        std::optional<platform::RecordGrants> grants;
        // Just one try: if a record is busy, the code falls through to the stock move below, which
        // can report the SKU that was refused.
        if (db.lockBackend() != nullptr &&
            db.locks().lockRecords(skumast->lockTable(), recnos,
                                   platform::LockRetry{1, std::chrono::milliseconds(2)})) {
            grants.emplace(db.locks(), skumast->lockTable(), recnos);
        }
        // A database without a lock backend has no locks to take, so the direct write goes ahead
        // there too.
        if (db.lockBackend() == nullptr || grants) {
            // The stock move passes over a blank SKU; its note is written all the same.
            std::vector<OrderNote> moving = lines;
            for (OrderNote& line : moving) {
                if (platform::rtrim(line.sku).empty()) {
                    // A zero quantity leaves the count unchanged and also keeps the hook in
                    // writeOrderNotes from being called for this line.
                    line.qtyord = 0;
                }
            }
            return writeOrderNotes(session, *skumast, po_number, moving, true);
        }
    }
    // The slower way: counts first through the stock move, then the notes in a second step.
    std::vector<OnOrderMove> moves;
    for (const OrderNote& line : lines) {
        moves.push_back({line.sku, line.qtyord});
    }
    if (!moveOnOrders(session, moves, OnOrderFloor::None, &refusedSku)) {
        return false;
    }
    if (!addOrderNotes(session, po_number, lines)) {
        // addOrderNotes does not tell which record failed, so the first line's SKU is named. The
        // counts have been raised by this point and are not lowered again here.
        refusedSku = lines.front().sku;
        return false;
    }
    return true;
}

bool removeOrderNote(Session& session, std::string_view sku, int64_t po_number, NoteBreak mode) {
    return writeStockFields(session, sku, [&](const platform::Record& stock) {
        // Comments that are not text count as empty. They are taken untrimmed, so the comparison
        // below sees only what removePoNote changed.
        const Value& stored = stock.get("bkodrcmts");
        const std::string comments = stored.isText() ? stored.text() : std::string();
        const std::string kept = removePoNote(comments, po_number, mode);
        return kept == comments ? StockFields{} : StockFields{{"bkodrcmts", Value(kept)}};
    });
}

// Returns 0 alike for vendor number 0, a vendor table that cannot be opened and a vendor that is
// not found, so callers cannot tell these from a stored average of 0.
int64_t vendorDeliveryAverage(Session& session, int64_t vendornum) {
    if (vendornum == 0) {
        return 0;
    }
    Table* vendor = dataTable(session, "vendor");
    if (vendor == nullptr) {
        return 0;
    }
    platform::Database& db = vendor->database();
    // If the vendor number occurs twice, the row with the lowest record number is taken.
    const std::optional<int64_t> average =
        db.connection().queryInt("SELECT " + column(*vendor, "deliveravg") + " FROM " +
                                     db.qualified(vendor->physicalName()) + " WHERE " +
                                     column(*vendor, "vendornum") + " = ? ORDER BY _recno LIMIT 1",
                                 {Value(vendornum)});
    return average.value_or(0);
}

}  // namespace quorvane::purchasing
