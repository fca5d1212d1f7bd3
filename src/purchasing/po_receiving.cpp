/*
 * Turns a purchase order into an editable receipt and saves what was received in one transaction.
 * A Receipt groups the stored lines into rows by item and UPC, mirrors them in a work table and
 * takes quantities and close flags through its setters; computeReceivedTotal then refreshes the
 * total and the change flag. saveReceipt reads the lines again, locks the order, its stock records
 * and its lines, and asks its questions while it plans a list of steps. Only after that does it
 * write order, vendor, stock and lines together. Planning also flags the rows with back orders,
 * which print_backorder_report uses to choose its items.
 */
#include "purchasing/po_receiving.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "inventory/stock_availability.h"
#include "inventory/stock_counters.h"
#include "payments/payment_helpers.h"
#include "purchasing/purchase_orders.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/record_grants.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr std::chrono::seconds kSavedNoticeTime{3};
// The pause between tries for the order, stock and line locks alike; the vendor's lock has its
// own, longer one below.
constexpr std::chrono::milliseconds kStockLockPause{2};
constexpr std::chrono::milliseconds kVendorLockPause{20};

// Cuts blanks at the end only, so leading blanks still count when items and UPCs are compared.
std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

// A value that is not a date becomes the empty Date, so callers need no null check of their own.
Date dateValue(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// The settings of the data set that receiving reads, read fresh.
struct ReceivingSettings {
    bool de_reqdte = false;
    // The default stands when `datacfg` has no row; a stored limit of zero or less is also read as
    // 10.
    int64_t po_limit = 10;
};

ReceivingSettings readSettings(Session& session) {
    ReceivingSettings settings;
    Table& datacfg = core::storedTable(session, "datacfg");
    platform::KeptPlace place(datacfg);
    // Only the first row of `datacfg` is read; an empty table leaves both defaults in place.
    datacfg.goTop();
    if (!datacfg.eof()) {
        settings.de_reqdte = platform::logicalOf(datacfg.get("de_reqdte"));
        const int64_t limit = platform::integerOf(datacfg.get("po_limit"));
        settings.po_limit = limit > 0 ? limit : 10;
    }
    return settings;
}

/// One stored line of the purchase order as read for the save, and what the save makes of it.
struct StoredLine {
    int64_t recno = 0;
    int64_t po_itemnum = 0;
    std::string item;
    std::string possku;
    std::string upc;
    int64_t qtyord = 0;
    int64_t qtyrec = 0;
    Decimal cost;
    Decimal total;
    bool taxable = false;
    bool closed = false;
    // after the receipt
    int64_t newQtyrec = 0;
    bool newClosed = false;
    Decimal newTotal;
};

// Walks the `po_number` index from the first match until the number changes or the table ends; an
// order without lines gives an empty list. Receipt::build and saveReceipt both read through here,
// so items and UPCs are trimmed alike and the save can match rows to lines by plain equality.
std::vector<StoredLine> readLines(Session& session, int64_t po_number) {
    std::vector<StoredLine> lines;
    Table& poitems = core::storedTable(session, "poitems");
    platform::KeptPlace place(poitems);
    (void)poitems.setOrder("po_number");
    for (bool found = poitems.seek(Value(po_number), platform::SeekMode::Exact);
         found && !poitems.eof() && platform::integerOf(poitems.get("po_number")) == po_number;
         poitems.skip()) {
        StoredLine line;
        line.recno = poitems.recno();
        line.po_itemnum = platform::integerOf(poitems.get("po_itemnum"));
        line.item = trimmed(poitems.get("item"));
        line.possku = trimmed(poitems.get("possku"));
        line.upc = trimmed(poitems.get("upc"));
        line.qtyord = platform::integerOf(poitems.get("qtyord"));
        line.qtyrec = platform::integerOf(poitems.get("qtyrec"));
        line.cost = platform::decimalOf(poitems.get("cost"));
        line.total = platform::decimalOf(poitems.get("total"));
        line.taxable = platform::logicalOf(poitems.get("taxable"));
        line.closed = platform::logicalOf(poitems.get("closed"));
        line.newQtyrec = line.qtyrec;
        line.newClosed = line.closed;
        line.newTotal = line.total;
        lines.push_back(std::move(line));
    }
    // Lines come in the order they were stored.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const StoredLine& a, const StoredLine& b) { return a.recno < b.recno; });
    return lines;
}

/// The stock records of items, each looked up once.
class StockRecords {
public:
    explicit StockRecords(Session& session) : m_session(session) {}
    // Returns null for an item without a stock record, and remembers that answer too, so a missing
    // item is not looked up again. The pointer stays good as long as this object lives, because
    // adding entries to a std::map does not move the others.
    const LineStockRecord* of(const std::string& item) {
        auto it = m_items.find(item);
        if (it == m_items.end()) {
            it = m_items.emplace(item, lineStockRecord(m_session, item)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

private:
    Session& m_session;
    std::map<std::string, std::optional<LineStockRecord>> m_items;
};

/// A stock record as the save found it under its lock, and what the receipt does to it.
struct StockState {
    int64_t recno = 0;
    // Used to decide whether a question is needed, and may go below zero when the user allows it.
    // The stored count is changed by `onorderMove`, not overwritten with this figure.
    int64_t onorder = 0;  // as it will stand after the moves planned so far
    std::string defaultdsc;
    std::string comments;  // bkodrcmts as it will stand
    bool commentsChanged = false;
    int64_t onorderMove = 0;                   // the on-order change of the whole receipt
    std::optional<platform::Date> expectdate;  // the expected date the receipt leaves
};

/// The receipt's last write to a stock record, under the lock the save holds: its on-order
/// change (after the stock move's fault hook), its comments when changed and its expected
/// date, in one statement; in SQL mode through the calls that write each. False when the
/// record is gone.
bool writeStockState(Session& session, Table& skumast, const std::string& sku,
                     const StockState& state) {
    // In SQL mode each change goes through its own call and the first failure ends the function.
    // Earlier calls may have written by then, so the caller must undo the transaction on false.
    if (session.sql.glsql) {
        if (state.onorderMove != 0 &&
            !moveOnOrder(session, sku, state.onorderMove, OnOrderFloor::None)) {
            return false;
        }
        if (state.commentsChanged && !setBackOrderComments(session, sku, state.comments)) {
            return false;
        }
        return !state.expectdate || setExpectDate(session, sku, *state.expectdate);
    }
    const auto column = [&](const char* field) { return skumast.schema().field(field)->column(); };
    std::string set;
    std::vector<Value> params;
    // Adds the assignment and its value together, which keeps the placeholders and the parameters
    // in the same order.
    const auto add = [&](const std::string& assignment, Value value) {
        set += (set.empty() ? "" : ", ") + assignment;
        params.push_back(std::move(value));
    };
    if (state.onorderMove != 0) {
        if (const auto& beforeLeg = session.part<inventory::StockMoveState>().beforeLeg) {
            beforeLeg(sku);
        }
        // Adds to the column instead of setting a figure worked out earlier: a stored 20 with a
        // move of -8 becomes 12.
        add(column("onorder") + " = " + column("onorder") + " + ?", Value(state.onorderMove));
    }
    if (state.commentsChanged) {
        add(column("bkodrcmts") + " = ?", Value(state.comments));
    }
    if (state.expectdate) {
        add(column("expectdate") + " = ?", Value(*state.expectdate));
    }
    // Nothing to change counts as success; an UPDATE with an empty SET list would not be valid
    // SQL.
    if (set.empty()) {
        return true;
    }
    // The record number belongs to the WHERE clause, the last placeholder, so it must be added
    // after all the assignments.
    params.emplace_back(state.recno);
    platform::Database& db = skumast.database();
    platform::Statement& st =
        db.connection().cached("UPDATE " + db.qualified(skumast.physicalName() + "__all") +
                               " SET " + set + " WHERE _recno = ?");
    st.bindAll(params);
    st.step();
    // Exactly one changed row proves that the record is still there. The count is taken before the
    // reset, and the reset leaves the cached statement ready for its next use.
    const bool wrote = st.changes() == 1;
    st.reset();
    return wrote;
}

/// One write of the receipt, in the order the save makes them.
struct Step {
    // The kind decides which fields count: OnOrder and OnHand use `sku` and `quantity`, Adjustment
    // uses only `adjustment`.
    enum class Kind { OnOrder, OnHand, Adjustment } kind = Kind::Adjustment;
    std::string sku;
    int64_t quantity = 0;
    PoAdjustment adjustment;
};

/// Thrown inside the save's transaction to undo it.
struct ReceiptAbort {
    ReceiptSave outcome;
    // Shown to the user after the undo; when empty, no message appears, as when the order itself
    // has gone.
    std::string text;
};

// No tax for a line that is not taxable or a rate of zero or less; poTax is not called then.
Decimal lineTax(Decimal total, bool taxable, Decimal rate) {
    return taxable && rate > Decimal(0) ? poTax(total, rate) : Decimal(0);
}

}  // namespace

std::string openQtyOverOnOrderQuestion(std::string_view sku) {
    return "The open quantity on: " + std::string(sku) +
           " is greater than the on-order quantity.  The updated on-order quantity will become "
           "negative. \r\rAllow the on-order to go negative?";
}

// The same text goes into the adjustment rows and the on-hand move, for example "Item received on
// PO#1045".
std::string receiptComment(int64_t po_number) {
    return "Item received on PO#" + std::to_string(po_number);
}

// --- the work table -------------------------------------------------------------------------

Receipt::Receipt(Session& session, int64_t po_number) : m_session(session) {
    m_order.po_number = po_number;
    receiptDate = session.clock().today();
    // The work table must exist before build(), which appends each row to it as well as to
    // `m_rows`.
    m_table = platform::WorkTable::create(session.store().work(),
                                          session.store().registry().layout(kPoItemTemp),
                                          std::string(kPoItemTemp));
    build();
    computeReceivedTotal();
    // computeReceivedTotal can raise this flag but does not lower it, so a new receipt starts from
    // an explicit false.
    changed = false;
}

Receipt::~Receipt() = default;

// Reads the header, then folds the lines into one row for each item and UPC. A missing order
// leaves `found` false and gives just the blank row; saveReceipt later answers OrderMissing for
// it.
void Receipt::build() {
    Table& porders = core::storedTable(m_session, "porders");
    {
        platform::KeptPlace place(porders);
        (void)porders.setOrder("po_number");
        if (porders.seek(Value(m_order.po_number), platform::SeekMode::Exact)) {
            m_order.found = true;
            m_order.vendornum = platform::integerOf(porders.get("vendornum"));
            m_order.po_date = dateValue(porders.get("po_date"));
            m_order.required = dateValue(porders.get("required"));
            m_order.status = trimmed(porders.get("status"));
            m_order.closed = platform::logicalOf(porders.get("closed"));
            m_order.total = platform::decimalOf(porders.get("total"));
            m_order.taxrate = platform::decimalOf(porders.get("taxrate"));
            m_order.totalrcvd = platform::decimalOf(porders.get("totalrcvd"));
        }
    }
    if (m_order.found) {
        StockRecords stock(m_session);
        std::map<std::pair<std::string, std::string>, ReceiptRow> pairs;
        for (const StoredLine& line : readLines(m_session, m_order.po_number)) {
            const LineStockRecord* record = stock.of(line.item);
            // Lines whose item has no stock record get no row, so nothing can be received on them
            // here.
            if (record == nullptr) {
                continue;
            }
            // Quantities and totals add up over the pair while the other fields are overwritten by
            // each line. Lines of 5 and 7 ordered with 5 and 1 received give one row of 12 ordered
            // and 6 received. The lines arrive by record number, which makes the overwriting line
            // the last one stored.
            ReceiptRow& row = pairs[{line.item, line.upc}];
            row.item = line.item;
            row.upc = line.upc;
            row.qtyord += line.qtyord;
            row.qtyrec += line.qtyrec;
            row.total += line.total;
            // The last line stored stands for the pair.
            row.po_itemnum = line.po_itemnum;
            row.possku = line.possku;
            row.cost = line.cost;
            row.taxable = line.taxable;
            // "C" marks a row closed before this receipt. It comes only from here, as setClose
            // accepts nothing but "Y" and "N".
            row.close = line.closed ? "C" : "N";
            row.descrip = record->defaultdsc.substr(0, 50);
            row.sku = record->sku;
        }
        // The map hands the pairs over sorted by item and then UPC, which becomes the order of the
        // rows on the screen.
        for (auto& [key, row] : pairs) {
            row.openqty = row.qtyord - row.qtyrec;
            // A closed row shows what it has received in the entry column; an open one starts at
            // zero. With 12 ordered and 6 received, an open row shows 6 open and 0 to receive.
            row.currcv = row.alreadyClosed() ? row.qtyrec : 0;
            appendRow(row);
        }
    }
    // One blank row always ends the list, so the table has a row to stand on even when the order
    // was not found or had no usable lines.
    appendRow(ReceiptRow{});
    m_table->goTop();
}

// Keeps `m_rows` and the work table in step: the row at index i is the table's record i + 1. The
// push comes first because rowFields reads the row back from `m_rows` by its index.
void Receipt::appendRow(const ReceiptRow& row) {
    m_rows.push_back(row);
    platform::Record record(m_table->schema());
    for (const auto& [field, value] : rowFields(m_rows.size() - 1)) {
        record.set(field, value);
    }
    (void)m_table->append(record);
}

void Receipt::writeRow(size_t index) {
    // Records count from 1 and rows from 0, so index 0 is record 1. The relation holds only while
    // rows are appended to both in the same order and none is removed.
    if (!m_table->go(static_cast<int64_t>(index) + 1)) {
        return;
    }
    m_table->replace(rowFields(index));
}

// The one mapping from a row to the work table's columns, shared by append and update; a new field
// of ReceiptRow reaches the table only when it is listed here. A blank row gets order number 0.
std::vector<std::pair<std::string, Value>> Receipt::rowFields(size_t index) const {
    const ReceiptRow& row = m_rows[index];
    return {
        {"po_itemnum", Value(row.po_itemnum)},
        {"po_number", Value(row.blank() ? int64_t{0} : m_order.po_number)},
        {"item", Value(row.item)},
        {"possku", Value(row.possku)},
        {"upc", Value(row.upc)},
        {"qtyord", Value(row.qtyord)},
        {"qtyrec", Value(row.qtyrec)},
        {"cost", Value(row.cost)},
        {"total", Value(row.total)},
        {"taxable", Value(row.taxable)},
        {"closed", Value(row.alreadyClosed())},
        {"selected", Value(row.selected)},
        {"descrip", Value(row.descrip)},
        {"openqty", Value(row.openqty)},
        {"currcv", Value(row.currcv)},
        {"close", Value(row.close)},
        {"backorders", Value(row.backorders)},
    };
}

// Sums what was received before and what is entered now, at cost. A row not taxable with 4
// received, 6 entered and a cost of 2.50 adds 10.00 and then 15.00. It is to be called after
// edits, as the setters change neither the total nor `changed`.
void Receipt::computeReceivedTotal() {
    Decimal total;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        ReceiptRow& row = m_rows[i];
        if (row.blank()) {
            continue;
        }
        total += Decimal(row.qtyrec) * row.cost;
        // For a closed row `currcv` repeats `qtyrec`, so adding it here as well would count the
        // same goods twice.
        if (!row.alreadyClosed() && row.currcv > 0) {
            total += Decimal(row.currcv) * row.cost;
            if (row.taxable) {
                total += poTax(Decimal(row.qtyrec + row.currcv) * row.cost, m_order.taxrate);
            }
        }
        // A row to be closed has nothing left open; the work table is written only when the figure
        // really changes.
        if (row.close == "Y" && row.openqty != 0) {
            row.openqty = 0;
            writeRow(i);
        }
        // A closed row shows what it received; only open rows make a change.
        if (!row.alreadyClosed() && (row.currcv > 0 || row.close == "Y")) {
            changed = true;
        }
    }
    // Rounded once at the end, so that the rows do not each bring a rounding of their own.
    m_receivedTotal = total.round(2);
}

// Ignores an index out of range, the blank row and rows already closed. The quantity is stored as
// given, also above the open quantity; the save receives goods only for one above zero.
void Receipt::setCurrcv(size_t index, int64_t quantity) {
    if (index >= m_rows.size() || m_rows[index].blank() || m_rows[index].alreadyClosed()) {
        return;
    }
    m_rows[index].currcv = quantity;
    writeRow(index);
}

void Receipt::setClose(size_t index, std::string_view flag) {
    if (index >= m_rows.size() || m_rows[index].blank() || m_rows[index].alreadyClosed() ||
        (flag != "Y" && flag != "N")) {
        return;
    }
    ReceiptRow& row = m_rows[index];
    row.close = std::string(flag);
    // Going back to "N" works the open quantity out again: with 10 ordered and 4 received, "Y"
    // shows 0 and "N" shows 6.
    row.openqty = flag == "Y" ? 0 : row.qtyord - row.qtyrec;
    writeRow(index);
}

void Receipt::setSelected(size_t index, bool on) {
    // An unchanged mark returns early and spares the write to the work table.
    if (index >= m_rows.size() || m_rows[index].selected == on) {
        return;
    }
    m_rows[index].selected = on;
    writeRow(index);
}

// Called by saveReceipt while it plans; print_backorder_report picks its items by this flag.
void Receipt::setBackorders(size_t index, bool on) {
    if (index >= m_rows.size()) {
        return;
    }
    m_rows[index].backorders = on;
    writeRow(index);
}

// Returns the index of the blank last row and adds one only when the last row is filled, so
// repeated calls do not pile up blanks.
size_t Receipt::ensureBlankRow() {
    if (m_rows.empty() || !m_rows.back().blank()) {
        appendRow(ReceiptRow{});
    }
    return m_rows.size() - 1;
}

// --- back orders ----------------------------------------------------------------------------

bool check_for_backorders(Session& session, std::string_view item) {
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    const auto i = [&](std::string_view field) { return core::columnOf(items, "i", field); };
    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    const std::string sql = "SELECT 1 FROM " + core::sqlSource(items) + " i JOIN " +
                            core::sqlSource(orders) + " o ON " + o("ordernum") + " = " +
                            i("ordernum") + " WHERE " + i("item") + " = ? AND " + i("backorderd") +
                            " = ? AND " + i("it_status") + " NOT IN (?, ?) AND " + o("odr_status") +
                            " NOT IN (?, ?) AND " + o("released") + " = ?";
    platform::Statement& st = items.database().connection().cached(sql);
    // The values must stay in the order of the placeholders: item, back-order flag, two item
    // statuses, two order statuses, released.
    st.bindAll({Value(platform::rtrim(item)), Value(true), Value("D"), Value("N"), Value("D"),
                Value("E"), Value(false)});
    // One row is enough for the answer, so the query is not read to its end; the reset then frees
    // the cached statement.
    const bool found = st.step();
    st.reset();
    return found;
}

// Returns the number of item rows reported, or 0 when the user declines or nothing matches. The
// rows must carry their back-order flags already, which happens during saveReceipt.
int64_t print_backorder_report(Session& session, const Receipt& receipt) {
    if (!session.ui().yesno(std::string(kBackorderReportQuestion), true)) {
        return 0;
    }
    // A set, because one item can stand in several rows with different UPCs and should be asked
    // for once.
    std::set<std::string> flagged;
    for (const ReceiptRow& row : receipt.rows()) {
        if (!row.blank() && row.backorders) {
            flagged.insert(row.item);
        }
    }
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    (void)session.closeArea(kBackorderRows);
    platform::TableDef def{.name = std::string(kBackorderRows),
                           .database = platform::DatabaseKind::Work};
    std::string list;
    // Adds a column to the work table's definition and to the SELECT list in one go, so both keep
    // the same order. The optional last name renames the column in the work table, as `it_total`
    // becomes `itemtotal`.
    const auto take = [&](const Table& from, std::string_view shortName, std::string_view name,
                          std::string_view as = {}) {
        platform::FieldDef field = core::fieldOf(from, name);
        if (!as.empty()) {
            field.name = std::string(as);
        }
        def.fields.push_back(field);
        list += (list.empty() ? "" : ", ") + core::columnOf(from, shortName, name);
    };
    take(orders, "o", "odr_date");
    take(orders, "o", "ordernum");
    take(orders, "o", "odr_total");
    take(items, "i", "item");
    take(items, "i", "quanto");
    take(items, "i", "it_unlist");
    take(items, "i", "it_total", "itemtotal");
    take(items, "i", "giftwrap");
    take(items, "i", "discount");
    take(items, "i", "backorderd");
    take(cust, "c", "lastname");
    take(cust, "c", "firstname");
    take(cust, "c", "phone");
    take(skus, "s", "desc");
    take(skumast, "m", "expectdate");
    take(orders, "o", "releasdate");
    take(orders, "o", "fxshipdate");
    std::vector<Value> params;
    const platform::FieldDef salesId{"sales_id", 'C', 3, 0};
    const platform::FieldDef summdet{"summdet", 'C', 7, 0};
    const platform::FieldDef sku{"sku", 'C', 18, 0};
    const platform::FieldDef setsku{"setsku", 'L', 1, 0};
    // These four fields are defined apart from the `take` calls, so their order here must match
    // the order in which the columns are added to the list below.
    def.fields.push_back(salesId);
    def.fields.push_back(summdet);
    def.fields.push_back(sku);
    def.fields.push_back(setsku);
    // The blank columns get `params` before the WHERE values are added, because their placeholders
    // stand earlier in the statement.
    list += ", " + core::blankColumnSql(salesId, params) + ", " +
            core::blankColumnSql(summdet, params) + ", " + core::columnOf(skumast, "m", "sku") +
            ", " + core::columnOf(skumast, "m", "setsku");
    def.tags = {{"item", "item"}};
    const auto i = [&](std::string_view field) { return core::columnOf(items, "i", field); };
    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    std::string in;
    for (size_t n = 0; n < flagged.size(); ++n) {
        in += n == 0 ? "?" : ", ?";
    }
    // Customer, SKU and stock record are left joins, so an order line is still reported when one
    // of them is missing; items and orders must both exist.
    std::string select = "SELECT " + list + " FROM " + core::sqlSource(items) + " i JOIN " +
                         core::sqlSource(orders) + " o ON " + o("ordernum") + " = " +
                         i("ordernum") + " LEFT JOIN " + core::sqlSource(cust) + " c ON " +
                         core::columnOf(cust, "c", "custnum") + " = " + o("custnum") +
                         " LEFT JOIN " + core::sqlSource(skus) + " s ON " +
                         core::columnOf(skus, "s", "item") + " = " + i("item") + " LEFT JOIN " +
                         core::sqlSource(skumast) + " m ON " + core::columnOf(skumast, "m", "sku") +
                         " = " + core::columnOf(skus, "s", "sku") + " WHERE " + i("backorderd") +
                         " = ? AND " + i("it_status") + " NOT IN (?, ?) AND " + o("odr_type") +
                         " = ? AND " + o("odr_status") + " NOT IN (?, ?)";
    for (const Value& value :
         {Value(true), Value("D"), Value("N"), Value("B"), Value("D"), Value("E")}) {
        params.push_back(value);
    }
    // SQL has no valid empty IN list, so without flagged items a condition that is never true
    // takes its place. The work table then comes out empty and the user gets the message about no
    // matching data.
    if (flagged.empty()) {
        select += " AND 1 = 0";
    } else {
        select += " AND " + i("item") + " IN (" + in + ")";
        for (const std::string& item : flagged) {
            params.emplace_back(item);
        }
    }
    select += " ORDER BY " + i("item") + ", " + o("ordernum");
    Table& rows = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params,
        "item");
    const int64_t count = rows.count();
    if (count == 0) {
        (void)session.closeArea(kBackorderRows);
        session.ui().message(std::string(kNoMatchingDataText));
        return 0;
    }
    // Collects order numbers for the report's `numorders`: an order with three reported items adds
    // three rows but counts once.
    std::set<int64_t> distinct;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        distinct.insert(platform::integerOf(rows.get("ordernum")));
        // Rows with `setsku` on get a date from GetExpectDate in place of the one joined from the
        // stock record.
        if (platform::logicalOf(rows.get("setsku"))) {
            rows.replace("expectdate",
                         Value(inventory::GetExpectDate(session, trimmed(rows.get("sku")))));
        }
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kBackorderLayout);
    request.rows = &rows;
    // The query has no date condition; the two dates here are only values handed to the layout.
    request.values = {{"numorders", Value(static_cast<int64_t>(distinct.size()))},
                      {"salesperson", Value("")},
                      {"sourcekey", Value("")},
                      {"begdate", Value(Date(1980, 1, 1))},
                      {"enddate", Value(session.clock().today())}};
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    // The request points at the work table, so the area is closed only after the run. Without a
    // report service nothing is printed and the count is still returned.
    if (platform::ReportService* reports = session.context().reports(); reports != nullptr) {
        (void)reports->run(request);
    }
    (void)session.closeArea(kBackorderRows);
    return count;
}

// --- the delivery average ---------------------------------------------------------------------

std::optional<int64_t> vendor_delivery_average(Session& session, int64_t vendornum) {
    Table& porders = core::storedTable(session, "porders");
    const auto p = [&](std::string_view field) { return core::columnOf(porders, "p", field); };
    const std::string sql = "SELECT " + p("po_date") + ", " + p("received") + " FROM " +
                            core::sqlSource(porders) + " p WHERE " + p("vendornum") + " = ? AND " +
                            p("received") + " <> ? ORDER BY " + p("received") + " DESC, " +
                            p("po_number") + " DESC";
    // One more than the setting: with `po_limit` at 10, up to eleven orders count. The loop
    // applies the limit, so the SQL text stays the same whatever the setting.
    const int64_t limit = readSettings(session).po_limit + 1;
    platform::Statement& st = porders.database().connection().cached(sql);
    // The empty date is bound to leave out orders without a received date. The save stamps that
    // date on part receipts too, so partly received orders count as well.
    st.bindAll({Value(vendornum), Value(Date())});
    int64_t sum = 0;
    int64_t counted = 0;
    while (counted < limit && st.step()) {
        const Date ordered = st.column(0, platform::ValueKind::Date).date();
        const Date received = st.column(1, platform::ValueKind::Date).date();
        sum += received.dayNumber() - ordered.dayNumber();
        ++counted;
    }
    st.reset();
    if (sum <= 0 || counted == 0) {
        return std::nullopt;
    }
    // Stored in a whole-number field, rounded as the field rounds.
    return (2 * sum + counted) / (2 * counted);
}

// --- the save -------------------------------------------------------------------------------

ReceiptSaveResult saveReceipt(Session& session, Receipt& receipt) {
    ReceiptSaveResult result;
    const int64_t po_number = receipt.order().po_number;
    Table& porders = core::storedTable(session, "porders");
    Table& skumast = core::storedTable(session, "skumast");
    Table& vendor = core::storedTable(session, "vendor");
    Table& poitems = core::storedTable(session, "poitems");
    platform::KeptPlace porderPlace(porders);
    platform::KeptPlace skuPlace(skumast);
    platform::KeptPlace vendorPlace(vendor);
    platform::KeptPlace linePlace(poitems);
    if (!receipt.order().found || !porders.setOrder("po_number") ||
        !porders.seek(Value(po_number), platform::SeekMode::Exact)) {
        result.outcome = ReceiptSave::OrderMissing;
        return result;
    }
    const ReceivingSettings settings = readSettings(session);
    const Date today = session.clock().today();
    platform::Database& db = porders.database();
    // Without a lock backend every lock step is skipped and the vendor counts as held.
    const bool locking = db.lockBackend() != nullptr;
    const platform::LockRetry stockRetry{kReceiptStockLockAttempts, kStockLockPause};

    // The order's own record first: the receive screen holds it already (a second grant).
    const int64_t headerRecno = porders.recno();
    platform::HeldRecordLock headerLock;
    if (locking && !headerLock.take(porders, headerRecno, stockRetry)) {
        session.ui().message(std::string(kPurchaseOrderInUseText));
        result.outcome = ReceiptSave::Refused;
        return result;
    }
    // Read again under the lock, since the totals may have changed before it was granted; the save
    // later adds its differences to these figures.
    porders.refresh();
    const int64_t vendornum = platform::integerOf(porders.get("vendornum"));
    const Decimal taxrate = platform::decimalOf(porders.get("taxrate"));
    const Date required = dateValue(porders.get("required"));
    Decimal subtotal = platform::decimalOf(porders.get("subtotal"));
    Decimal tax = platform::decimalOf(porders.get("tax"));
    Decimal total = platform::decimalOf(porders.get("total"));

    std::vector<StoredLine> lines = readLines(session, po_number);
    StockRecords stock(session);

    // Every stock record the receipt touches, locked before anything is read from it.
    std::map<std::string, StockState> states;
    (void)skumast.setOrder("sku");
    for (const StoredLine& line : lines) {
        const LineStockRecord* record = stock.of(line.item);
        // Several items can share one stock record, so the map is keyed by SKU and each record is
        // entered once.
        if (record == nullptr || states.count(record->sku) != 0) {
            continue;
        }
        // A SKU not found here gets no state. Planning passes over its rows, and the expected-date
        // step later aborts the save for its lines.
        if (skumast.seek(Value(record->sku), platform::SeekMode::Exact)) {
            states[record->sku].recno = skumast.recno();
        }
    }
    std::vector<int64_t> stockRecnos;
    for (const auto& [sku, state] : states) {
        stockRecnos.push_back(state.recno);
    }
    platform::RecordGrants stockLocks(db.locks(), skumast.lockTable());
    if (locking && !stockLocks.take(stockRecnos, stockRetry)) {
        session.ui().message(std::string(kReceiptStockBusyText));
        result.outcome = ReceiptSave::Refused;
        return result;
    }
    // The order's lines too, so that no other writer changes one between the questions and
    // the transaction (and the line writes need no lock request each).
    std::vector<int64_t> lineRecnos;
    for (const StoredLine& line : lines) {
        lineRecnos.push_back(line.recno);
    }
    platform::RecordGrants lineLocks(db.locks(), poitems.lockTable());
    if (locking && !lineLocks.take(lineRecnos, stockRetry)) {
        session.ui().message(std::string(kPurchaseOrderInUseText));
        result.outcome = ReceiptSave::Refused;
        return result;
    }
    // Counts and comments are read only now that the locks are held; a figure read earlier could
    // lead to the wrong question.
    for (auto& [sku, state] : states) {
        if (skumast.go(state.recno)) {
            state.onorder = platform::integerOf(skumast.get("onorder"));
            state.defaultdsc = trimmed(skumast.get("defaultdsc"));
            state.comments = trimmed(skumast.get("bkodrcmts"));
        }
    }

    // The plan: every question asked now, on the counts as they stand under the locks.
    std::vector<Step> steps;
    // Adds a log step even for a quantity of zero, unlike `counter` below, which drops zero moves.
    // The row's number is given only at the write, so the steps must keep their order.
    const auto adjustment = [&](const ReceiptRow& row, const std::string& sku,
                                const StockState& state, int64_t qty, int64_t transtype) {
        Step step;
        step.kind = Step::Kind::Adjustment;
        step.adjustment.date = receipt.receiptDate;
        step.adjustment.item = row.item;
        step.adjustment.sku = sku;
        step.adjustment.desc = state.defaultdsc;
        step.adjustment.qty = qty;
        step.adjustment.transtype = transtype;
        step.adjustment.vendornum = vendornum;
        step.adjustment.po_number = po_number;
        step.adjustment.invoicenum = receipt.invoicenum;
        step.adjustment.comments = receiptComment(po_number);
        steps.push_back(std::move(step));
    };
    const auto counter = [&](Step::Kind kind, const std::string& sku, int64_t quantity) {
        if (quantity != 0) {
            Step step;
            step.kind = kind;
            step.sku = sku;
            step.quantity = quantity;
            steps.push_back(std::move(step));
        }
    };
    // Finds the line that stands for a row. A null answer means that it has gone from the order
    // since the receipt was built.
    const auto byIndex = [&](int64_t po_itemnum) -> StoredLine* {
        for (StoredLine& line : lines) {
            if (line.po_itemnum == po_itemnum) {
                return &line;
            }
        }
        return nullptr;
    };
    for (size_t index = 0; index < receipt.rows().size(); ++index) {
        const ReceiptRow& row = receipt.rows()[index];
        if (row.blank() || row.alreadyClosed()) {
            continue;
        }
        StoredLine* representative = byIndex(row.po_itemnum);
        // A line gone since the screen was built, or closed by a receipt saved meanwhile,
        // takes nothing more.
        if (representative == nullptr || representative->closed) {
            continue;
        }
        const LineStockRecord* record = stock.of(row.item);
        auto found = record != nullptr ? states.find(record->sku) : states.end();
        if (found == states.end()) {
            continue;
        }
        const std::string& sku = found->first;
        StockState& state = found->second;
        // All stored lines behind the row, in the order they were stored, with their sums taken
        // from the fresh read and not from the screen.
        std::vector<StoredLine*> pair;
        int64_t ordered = 0;
        int64_t received = 0;
        for (StoredLine& line : lines) {
            if (line.item == row.item && line.upc == row.upc) {
                pair.push_back(&line);
                ordered += line.qtyord;
                received += line.qtyrec;
            }
        }
        const int64_t q = row.currcv;
        if (q > 0) {
            if (check_for_backorders(session, row.item)) {
                receipt.setBackorders(index, true);
                receipt.backorders = true;
            }
            // Goods beyond the ordered quantity do not lower the on-order count: 14 received
            // against 12 ordered move on-order by -12 and on-hand by +14.
            int64_t r = std::min(q, ordered);
            // With 5 on order and 8 to take off, the user is asked. "Yes" takes the count to -3;
            // "no" takes off only the 5 and leaves 0. The on-hand count rises by the full quantity
            // either way.
            if (state.onorder >= r ||
                session.ui().yesno(std::string(kReceivedOverOnOrderQuestion), true)) {
                state.onorder -= r;
            } else {
                r = state.onorder;
                state.onorder = 0;
            }
            counter(Step::Kind::OnOrder, sku, -r);
            counter(Step::Kind::OnHand, sku, q);
            // Type 6 goes with the on-order change and type 1 with the on-hand change, so one
            // receipt leaves two log rows here.
            adjustment(row, sku, state, -r, 6);
            adjustment(row, sku, state, q, 1);
            int64_t left = q;
            // Fills the lines in turn up to their ordered quantity. Lines of 5 and 7 with 14
            // received take 5 and 7; the 2 left over go to the row's representative line, which
            // ends at 9, so no received unit is lost.
            for (StoredLine* line : pair) {
                const int64_t fits = std::max<int64_t>(0, line->qtyord - line->newQtyrec);
                const int64_t take = std::min(fits, left);
                line->newQtyrec += take;
                left -= take;
            }
            representative->newQtyrec += left;
            received += q;
        }
        // `received` now includes this receipt. A row closes when the user says so or when its
        // lines are filled, even if its flag is still "N".
        if (row.close == "Y" || received >= ordered) {
            // What will no longer arrive leaves the on-order count: 12 ordered, 8 received and
            // closed takes off 4. After an over-receipt the difference would be negative, so it is
            // held at zero.
            const int64_t open = std::max<int64_t>(0, ordered - received);
            int64_t taken = open;
            if (open > state.onorder &&
                !session.ui().yesno(openQtyOverOnOrderQuestion(sku), true)) {
                taken = state.onorder;
                state.onorder = 0;
            } else {
                state.onorder -= open;
            }
            counter(Step::Kind::OnOrder, sku, -taken);
            adjustment(row, sku, state, -taken, 6);
            // The row stands for every open line of its item and UPC: all of them close.
            for (StoredLine* line : pair) {
                if (line->newClosed) {
                    continue;
                }
                line->newClosed = true;
                const Decimal before = line->newTotal;
                // Closing sets the line's total to that of the ordered quantity. Only the
                // difference, with its tax, goes to the order's totals, so a line whose total
                // already agrees changes nothing there.
                line->newTotal = poLineTotal(line->qtyord, line->cost);
                const Decimal lineDiff = line->newTotal - before;
                const Decimal taxDiff = lineTax(line->newTotal, line->taxable, taxrate) -
                                        lineTax(before, line->taxable, taxrate);
                subtotal += lineDiff;
                tax += taxDiff;
                total += lineDiff + taxDiff;
            }
        }
        // The order's note leaves the comments only when the full quantity has arrived, not when a
        // short row is closed by hand. The column is written only if the text really changed.
        if (received >= ordered) {
            const std::string without = removePoNote(state.comments, po_number, NoteBreak::Kept);
            if (without != state.comments) {
                state.comments = without;
                state.commentsChanged = true;
            }
        }
    }
    // A line is done when it is closed or filled. One open short line keeps the whole order partly
    // received; this covers lines that had no row on the screen too.
    bool allReceived = true;
    for (const StoredLine& line : lines) {
        if (!line.newClosed && line.newQtyrec < line.qtyord) {
            allReceived = false;
        }
    }

    // The vendor's record, for its delivery average, once the questions are answered: a few
    // tries, as the vendor screen may hold it while a buyer edits the vendor.
    int64_t vendorRecno = 0;
    int64_t storedAverage = 0;
    (void)vendor.setOrder("vendornum");
    if (vendornum != 0 && vendor.seek(Value(vendornum), platform::SeekMode::Exact)) {
        vendorRecno = vendor.recno();
        storedAverage = platform::integerOf(vendor.get("deliveravg"));
    }
    // Declared outside the branch so that the lock object lives until the function ends, past the
    // commit.
    platform::HeldRecordLock vendorLock;
    bool vendorHeld = false;
    bool vendorRefused = false;
    if (vendorRecno != 0) {
        vendorHeld =
            !locking || vendorLock.take(vendor, vendorRecno,
                                        platform::LockRetry{kVendorLockAttempts, kVendorLockPause});
        // A refused lock does not stop the receipt: the stored average is used and a message
        // follows the save. Vendor number 0 or a missing vendor is neither held nor refused, so it
        // passes in silence.
        vendorRefused = !vendorHeld;
    }

    // The adjustment numbers in one draw, committed at once as every next number is.
    int64_t adjustmentCount = 0;
    for (const Step& step : steps) {
        adjustmentCount += step.kind == Step::Kind::Adjustment ? 1 : 0;
    }
    int64_t nextAdjustment = 0;
    if (adjustmentCount > 0) {
        // Four adjustment steps with a first number of 700 use 700 to 703. The draw is not part of
        // the transaction below, so an aborted save leaves these numbers unused.
        nextAdjustment = core::GetRecNoBlock(session, "invadj", "invadjnum", adjustmentCount);
        if (nextAdjustment < 0) {
            session.ui().message(std::string(kReceiptNotSavedText));
            result.outcome = ReceiptSave::Failed;
            return result;
        }
    }

    // The writes, whole or not at all.
    try {
        platform::Transaction transaction(db.connection());
        // The lines as stored now: a receipt saved since they were read would count twice.
        for (const StoredLine& line : lines) {
            // go() reads the row as stored now.
            if (!poitems.go(line.recno)) {
                throw ReceiptAbort{ReceiptSave::Refused, std::string(kReceiptLinesChangedText)};
            }
            // Compared with the values as read, not with the planned ones. The plan was built on
            // them, so a difference in either field makes its quantities and closings invalid.
            if (platform::integerOf(poitems.get("qtyrec")) != line.qtyrec ||
                platform::logicalOf(poitems.get("closed")) != line.closed) {
                throw ReceiptAbort{ReceiptSave::Refused, std::string(kReceiptLinesChangedText)};
            }
        }
        if (!porders.go(headerRecno)) {
            throw ReceiptAbort{ReceiptSave::OrderMissing, {}};
        }
        std::vector<std::pair<std::string, Value>> header = {
            {"status", Value(std::string(allReceived ? kStatusReceived : kStatusPartReceived))},
            {"received", Value(receipt.receiptDate)},
            {"totalrcvd", Value(receipt.receivedTotal())},
            {"subtotal", Value(subtotal.round(2))},
            {"tax", Value(tax.round(2))},
            {"total", Value(total.round(2))},
        };
        // `closed` is only ever set here; a partly received order keeps the value it had.
        if (allReceived) {
            header.emplace_back("closed", Value(true));
        }
        porders.replace(header);

        int64_t average = storedAverage;
        if (vendorHeld) {
            // Must follow the header write: the average is queried from `porders`, and this
            // order's new received date has to be there to count.
            if (const std::optional<int64_t> made = vendor_delivery_average(session, vendornum)) {
                if (!vendor.go(vendorRecno)) {
                    throw ReceiptAbort{ReceiptSave::Failed, std::string(kReceiptNotSavedText)};
                }
                vendor.replace("deliveravg", Value(*made));
                average = *made;
                result.averageUpdated = true;
            }
        }

        // The on-hand counts as one move of the primitive (its log rows in the order of the
        // steps); the on-order changes are summed per stock record and written with its
        // comments and expected date at the end.
        inventory::StockMove onHand;
        onHand.counter = inventory::StockCounter::OnHand;
        onHand.mode = "ADD";
        onHand.floorAtZero = false;
        onHand.invAdj = true;
        onHand.procedure = "RECEIVE_PURCHASE_ORDER";
        onHand.lockAttempts = kReceiptStockLockAttempts;
        // Runs the plan in its order. Each adjustment takes the next number of the block, which
        // fits exactly because the block was sized by counting these same steps.
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Kind::OnOrder:
                    // Cannot miss its entry, since planning makes steps only for SKUs found in
                    // `states`.
                    states.at(step.sku).onorderMove += step.quantity;
                    break;
                case Step::Kind::OnHand:
                    // One leg for each row received, so a SKU behind two rows gets two legs,
                    // whereas its on-order changes are added into one figure.
                    onHand.legs.push_back({.sku = step.sku,
                                           .quantity = step.quantity,
                                           .comment = receiptComment(po_number)});
                    break;
                case Step::Kind::Adjustment:
                    if (writePoAdjustment(session, step.adjustment, nextAdjustment++) < 0) {
                        throw ReceiptAbort{ReceiptSave::Failed, std::string(kReceiptNotSavedText)};
                    }
                    break;
            }
        }
        if (!onHand.legs.empty() && !inventory::moveStock(session, onHand)) {
            throw ReceiptAbort{ReceiptSave::Failed, std::string(kReceiptNotSavedText)};
        }
        for (const StoredLine& line : lines) {
            std::vector<std::pair<std::string, Value>> fields;
            if (line.newQtyrec != line.qtyrec) {
                fields.emplace_back("qtyrec", Value(line.newQtyrec));
            }
            if (line.newClosed != line.closed) {
                fields.emplace_back("closed", Value(line.newClosed));
            }
            if (line.newTotal != line.total) {
                fields.emplace_back("total", Value(line.newTotal));
            }
            // Lines the receipt left as they were are not written at all.
            if (!fields.empty()) {
                if (!poitems.go(line.recno)) {
                    throw ReceiptAbort{ReceiptSave::Refused, std::string(kReceiptLinesChangedText)};
                }
                poitems.replace(fields);
            }
        }
        // Expected dates once the lines are closed as the receipt leaves them.
        for (const StoredLine& line : lines) {
            const LineStockRecord* record = stock.of(line.item);
            if (record == nullptr) {
                continue;
            }
            const auto found = states.find(record->sku);
            if (found == states.end()) {
                throw ReceiptAbort{ReceiptSave::Failed, std::string(kReceiptNotSavedText)};
            }
            // Three sources in order of preference: the calculated date when `de_reqdte` is on,
            // else today plus the delivery average, else the order's required date. An average of
            // 9 on March 3 gives March 12. When lines share a stock record, the last line's date
            // stands.
            found->second.expectdate = settings.de_reqdte ? payments::Calculate_Next_Expect_date(
                                                                session, Date(), line.item)
                                       : average != 0 ? today.addDays(average)
                                                      : required;
        }
        for (const auto& [sku, state] : states) {
            if (!writeStockState(session, skumast, sku, state)) {
                throw ReceiptAbort{ReceiptSave::Failed, std::string(kReceiptNotSavedText)};
            }
        }
        // writeStockState can update the row by direct SQL, past the table object, so the current
        // row is read again.
        if (!skumast.eof()) {
            skumast.refresh();
        }
        transaction.commit();
    } catch (const ReceiptAbort& abort) {
        // The transaction object is already gone when this handler runs. The refresh replaces the
        // header values set in the attempt with the stored ones.
        porders.refresh();
        if (!abort.text.empty()) {
            session.ui().message(abort.text);
        }
        result.outcome = abort.outcome;
        // May have been set before the failure, although the new average was undone with
        // everything else.
        result.averageUpdated = false;
        return result;
    } catch (const platform::StoreError& error) {
        // Only a locked record is an everyday refusal that the user can try again; any other store
        // error goes on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kReceiptStockBusyText));
        result.outcome = ReceiptSave::Refused;
        result.averageUpdated = false;
        return result;
    }
    // Told only after the commit, because the receipt itself is saved and just the vendor's
    // average stays as it was.
    if (vendorRefused) {
        session.ui().message(std::string(kVendorAverageNotUpdatedText));
    }
    session.ui().timedNotice(std::string(kReceiptSavedText), kSavedNoticeTime);
    return result;
}

}  // namespace quorvane::purchasing
