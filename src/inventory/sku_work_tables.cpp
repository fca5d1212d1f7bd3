/*
 * Fills the work tables `SKU` and `SKUS_SKU` from `skumast` and `skus`, writes their current rows
 * back, and builds the joined list `SKUList`. The public calls check their arguments and then
 * branch on `session.sql.glsql`: table mode does the work here with local statements, SQL mode
 * hands it to the session's `gocursors` object. A fill notes in the shared `SkuWorkTableState`
 * what the work rows were read from, and a later write-back relies on those notes. The order is
 * therefore fill, change the work row, then `TableUpdateRemoteCursor`.
 */
#include "inventory/sku_work_tables.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "inventory/sku_cursors.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

namespace quorvane::inventory {

using core::Session;

using platform::Decimal;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::TableSchema;
using platform::Value;
using Arguments = std::vector<Value>;

namespace {

// Work-table names are in capitals because they are compared with the result of `nameArgument`,
// which is in capitals too.
constexpr const char* kSku = "SKU";
constexpr const char* kSkusSku = "SKUS_SKU";
constexpr const char* kSkuList = "SKUList";
// These two are marks for `skusSkuFilledBy`, telling the write-back of `SKUS_SKU` which key the
// last fill used. The second has the same text as the table name `SKU` but does not name a table.
constexpr const char* kFilledByItem = "ITEM";
constexpr const char* kFilledBySku = "SKU";
/// The lock attempts of a stock-record write-back.
constexpr int kStockLockAttempts = 1000;

constexpr const char* kNullCursors = "This.oSPTCursors is null (It has not been initialized).  ";

bool oneText(const Arguments& arguments) {
    return arguments.size() == 1 && arguments[0].isText();
}

/// The work-table name of a call: trimmed and in capitals; nullopt when missing, empty or
/// not a text.
std::optional<std::string> nameArgument(const Arguments& arguments) {
    if (arguments.empty() || !arguments[0].isText()) {
        return std::nullopt;
    }
    // Trimming and capitals let a call with " sku " match the literal "SKU" in the callers.
    std::string name = platform::upper(platform::alltrim(arguments[0].text()));
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

// Fills and write-backs both reach the state through the session, so the notes of one call are
// there for the next.
SkuWorkTableState& workState(Session& session) {
    return session.part<SkuWorkTableState>();
}

/// True (after the message) when SQL mode has no cursor object to pass the call to.
bool cursorsMissing(Session& session, const char* procedure) {
    // The callers dereference `gocursors` right after a false result, so this check has to come
    // first.
    if (workState(session).gocursors != nullptr) {
        return false;
    }
    session.ui().message(std::string(kNullCursors) + procedure);
    return true;
}

// A work area that is not open counts as 0 rows, so the callers' test for exactly one row fails
// without touching a null table.
int64_t rowCount(Session& session, std::string_view alias) {
    Table* table = session.area(alias);
    return table == nullptr ? 0 : table->count();
}

// The field name is lowered before the search, so schema names in capitals match as long as
// `kStockCounters` is in lower case.
bool isCounter(std::string_view field) {
    return std::find(kStockCounters.begin(), kStockCounters.end(), platform::lower(field)) !=
           kStockCounters.end();
}

// The values stand in the order of `kStockCounters`, and a missing field still takes a place with
// 0. `writeBackSku` picks a baseline by that position, so skipping a field would shift the ones
// after it.
std::vector<Value> countersOf(const Record& row) {
    std::vector<Value> counters;
    for (std::string_view field : kStockCounters) {
        counters.push_back(row.has(field) ? row.get(field) : Value(0));
    }
    return counters;
}

/// Replaces the work table `workName` with the rows of the source table whose `keyField`
/// equals `key` exactly (the whole stored text: a trimmed, padded or other-case key finds
/// nothing). An empty key leaves it empty. Remembers what each work row was read from;
/// returns the row count.
int64_t fillWorkTable(Session& session, const char* workName, std::string_view sourceAlias,
                      std::string_view keyField, const std::string& key) {
    const bool stock = std::string_view(workName) == kSku;
    // The notes are cleared before the early return below. Otherwise an empty fill would leave
    // baselines or source rows of the previous fill, which new work rows with the same record
    // numbers would pick up.
    if (stock) {
        workState(session).skuFilledCounters.clear();
    } else {
        workState(session).skusSkuSourceRows.clear();
    }
    // The one-row tables are filled on every stock move: an open one of the declared layout
    // is emptied and kept, as a new one would be, rather than dropped and made again.
    std::shared_ptr<const TableSchema> declared = session.store().registry().layout(workName);
    // The cast gives null both for a closed area and for a table of another kind. The layout is
    // compared by address, so a table made from another schema object is rebuilt even if its
    // fields are the same.
    auto* open = dynamic_cast<platform::WorkTable*>(session.area(workName));
    if (open == nullptr || &open->schema() != declared.get()) {
        const std::string selected = session.selected();
        session.closeArea(workName);
        session.addArea(platform::WorkTable::create(session.store().work(), declared));
        session.select(selected);
        open = dynamic_cast<platform::WorkTable*>(session.area(workName));
    } else {
        // The kept table may still carry a filter, order or deleted setting from its last use;
        // these are reset so that the new rows are all visible and `goTop` finds the first one
        // read.
        open->zap();
        open->setFilter(std::function<bool(const Record&)>());
        open->setShowDeleted(false);
        (void)open->setOrder("");
    }
    Table& work = *open;

    // An empty key names no stock record and no item, even where a row with an empty key
    // has crept in.
    Table* source = platform::alltrim(key).empty()
                        ? nullptr
                        : openedTable(session, sourceAlias, session.dataSet.datadir);
    // A blank key and a source that cannot be opened end alike: the work table is open and empty,
    // and the count is 0.
    if (source == nullptr) {
        return 0;
    }
    const TableSchema& layout = work.schema();
    const std::string from = source->database().qualified(source->physicalName());
    // The statement text is kept per work table, source table and key field, because it is made
    // from all three. `SKUS_SKU`, for example, is filled by `sku` in one call and by `item` in
    // another, and the qualified source name follows the data folder.
    std::string& sql =
        workState(session).fillStatements[std::string(workName) + " " + from + " " +
                                          std::string(keyField)];
    if (sql.empty()) {
        sql = "SELECT _recno";
        for (const FieldDef& field : layout.fields()) {
            sql += ", " + field.column();
        }
        // The view of the source holds only its undeleted rows.
        sql += " FROM " + from + " WHERE " + platform::sqlIdentifier(platform::lower(keyField)) +
               " = ? ORDER BY _recno";
    }
    // The rows are collected and the statement is reset before the first append, so the read is
    // finished when writing to the work table begins.
    std::vector<std::pair<int64_t, Record>> rows;
    {
        platform::Statement& statement = source->database().connection().cached(sql);
        statement.bind(1, Value(key));
        while (statement.step()) {
            Record row(layout);
            // Column 0 of the result is `_recno`, so field `i` of the layout is read from column
            // `i + 1`.
            for (int i = 0; i < static_cast<int>(layout.fields().size()); ++i) {
                const FieldDef& field = layout.fields()[static_cast<size_t>(i)];
                row.setAt(i, statement.column(i + 1, field.kind(), field.decimals));
            }
            rows.emplace_back(statement.columnInt(0), std::move(row));
        }
        statement.reset();
    }
    for (const auto& [sourceRecno, row] : rows) {
        // The notes are keyed by the work table's own record number. For `SKU` they hold the
        // counters as read, for `SKUS_SKU` the record number in `skus`.
        int64_t recno = work.append(row);
        if (stock) {
            workState(session).skuFilledCounters[recno] = countersOf(row);
        } else {
            workState(session).skusSkuSourceRows[recno] = sourceRecno;
        }
    }
    // The write-backs take the current row, so the fill leaves the first one current.
    work.goTop();
    return static_cast<int64_t>(rows.size());
}

/// The SKU of the single `skus` row of an item; empty for none or several.
std::string GetSKU(Session& session, const Value& item) {
    // A blank item gives the message and an empty SKU; the caller's fill then leaves `SKU` without
    // rows.
    if (!item.isText() || platform::alltrim(item.text()).empty()) {
        session.ui().message("Invalid or empty parameter.  GETSKU");
        return {};
    }
    Table* skus = openedTable(session, "skus", session.dataSet.datadir);
    if (skus == nullptr) {
        return {};
    }
    // Two rows are enough to tell a single match from several, so the query stops there. An item
    // with two or more rows gives an empty text, not the first SKU.
    platform::Statement& statement = skus->database().connection().cached(
        "SELECT sku FROM " + skus->database().qualified(skus->physicalName()) +
        " WHERE item = ? ORDER BY _recno LIMIT 2");
    statement.bind(1, item);
    std::vector<std::string> found;
    while (statement.step()) {
        found.push_back(statement.columnText(0));
    }
    statement.reset();
    return found.size() == 1 ? found.front() : std::string();
}

/// A table's order and position, put back when the procedure leaves; a position past the
/// last row comes back as the first row.
class KeepPlace {
public:
    // The place is taken on construction, so the object must exist before the procedure changes
    // the order or seeks.
    explicit KeepPlace(Session& session, Table& table)
        : m_session(session),
          m_table(table),
          m_selected(session.selected()),
          m_order(table.order()),
          m_position(table.position()) {}
    // The order goes back first, because the position was taken under it, and the selected area
    // last.
    ~KeepPlace() {
        (void)m_table.setOrder(m_order);
        if (m_position.eof) {
            m_table.goTop();
        } else {
            m_table.restore(m_position);
        }
        m_session.select(m_selected);
    }
    // A copy would put the place back a second time when it is destroyed.
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    Session& m_session;
    Table& m_table;
    std::string m_selected;
    std::string m_order;
    Table::Position m_position;
};

/// Gives back the one record-lock grant a write-back took; a lock the session held before
/// stays held.
class LockGrant {
public:
    // Taking the lock is the caller's part: this object must be made only after `Locked` has
    // succeeded, since its destructor unlocks in any case.
    explicit LockGrant(Table& table) : m_table(table) {}
    ~LockGrant() { m_table.unlock(); }
    LockGrant(const LockGrant&) = delete;
    LockGrant& operator=(const LockGrant&) = delete;

private:
    Table& m_table;
};

/// Writes the current row of `SKU` into its stock record.
bool writeBackSku(Session& session, Table& work) {
    // Past the last row there is no work row to write, as after a fill that found nothing.
    if (work.eof()) {
        return false;
    }
    Table* skumast = openedTable(session, "skumast", session.dataSet.datadir);
    if (skumast == nullptr) {
        return false;
    }
    const Record row = work.record();
    KeepPlace place(session, *skumast);
    if (!skumast->setOrder("sku")) {
        return false;
    }
    // An SKU without a stock record gets a new one from the whole work row. Its counters become
    // the baseline, so the next write-back of this row counts changes from what was just stored.
    if (!skumast->seek(row.get("sku"), platform::SeekMode::Exact)) {
        (void)skumast->append(row);
        workState(session).skuFilledCounters[row.recno()] = countersOf(row);
        return true;
    }

    // No field has been written yet, so giving up on the lock leaves the stock record as it was.
    if (!Locked(session, *skumast, kStockLockAttempts)) {
        return false;
    }
    LockGrant grant(*skumast);
    // The transaction is declared after the lock grant and is therefore destroyed before it: the
    // lock is still held when the transaction ends, on the early exits as well.
    platform::Transaction transaction(skumast->database().connection());
    // Under the lock the stored row is the truth: the counters move by what the work row
    // changed since its fill, so another session's change to them is kept.
    skumast->refresh();
    const Record stored = skumast->record();
    // A work row that was not read by a fill, for example one the caller appended, has no
    // baseline.
    auto baseline = workState(session).skuFilledCounters.find(row.recno());
    std::vector<std::pair<std::string, Value>> fields;
    std::vector<std::pair<std::string, Value>> deltas;
    for (const FieldDef& field : skumast->schema().fields()) {
        // Type `M` fields and fields the work row lacks are left out and keep their stored value.
        if (field.type == 'M' || !row.has(field.name)) {
            continue;
        }
        // Fields other than counters are written as the work row holds them, changed or not, so
        // for these the last write wins.
        if (!isCounter(field.name)) {
            fields.emplace_back(field.name, row.get(field.name));
            continue;
        }
        size_t counter = static_cast<size_t>(
            std::find(kStockCounters.begin(), kStockCounters.end(), platform::lower(field.name)) -
            kStockCounters.begin());
        // Without a baseline the stored value takes its place, which sets the counter to the work
        // row's value: work 7 and stored 12 give a change of -5, and 12 - 5 is 7.
        const Value& from = baseline != workState(session).skuFilledCounters.end()
                                ? baseline->second[counter]
                                : stored.get(field.name);
        // Filled with 10, changed to 7 in the work row and meanwhile raised to 12 by another
        // session, a counter moves by 7 - 10 = -3 and ends at 9. Writing the 7 itself would lose
        // the other session's 2.
        Decimal delta = row.get(field.name).decimal() - from.decimal();
        if (!delta.isZero()) {
            deltas.emplace_back(field.name, Value(delta));
        }
    }
    // Plain fields and counter changes are two writes on the same record; the one transaction
    // around them keeps them together.
    skumast->replace(fields);
    skumast->add(deltas);
    transaction.commit();
    skumast->refresh();

    // The work row now shows the stock as stored, and further changes count from there.
    std::vector<std::pair<std::string, Value>> counters;
    for (std::string_view field : kStockCounters) {
        // A counter is carried over only if both tables have it.
        if (work.schema().field(field) != nullptr && skumast->schema().field(field) != nullptr) {
            counters.emplace_back(std::string(field), skumast->get(field));
        }
    }
    work.replace(counters);
    // In the example above the new baseline is 9. With the old baseline of 10 left in place, a
    // second write-back without any change would take off 1 more.
    workState(session).skuFilledCounters[row.recno()] = countersOf(work.record());
    return true;
}

/// Writes the current row of `SKUS_SKU` into its item-map row, or appends one.
bool writeBackSkusSku(Session& session, Table& work) {
    // As with `SKU`, an empty work table has no row to write and the call is false.
    if (work.eof()) {
        return false;
    }
    Table* skus = openedTable(session, "skus", session.dataSet.datadir);
    if (skus == nullptr) {
        return false;
    }
    const Record row = work.record();
    KeepPlace place(session, *skus);
    bool found = false;
    // A fill by item skips the noted source row, since the item alone leads to the row below.
    if (workState(session).skusSkuFilledBy != kFilledByItem) {
        // Filled by SKU the rows of several items may share the key: each work row goes
        // back to the row it was read from, never into another item's row.
        auto source = workState(session).skusSkuSourceRows.find(row.recno());
        // `go` also fails when the noted row can no longer be reached; the search by item then
        // takes over.
        found = source != workState(session).skusSkuSourceRows.end() && skus->go(source->second);
    }
    if (!found) {
        // `item` identifies one item-map row; a row the caller appended finds its item's
        // row, or none.
        found = skus->setOrder("item") && skus->seek(row.get("item"), platform::SeekMode::Exact);
    }
    if (!found) {
        // The new row's number is noted, so after a fill by SKU a repeated write-back goes to this
        // row instead of appending another.
        workState(session).skusSkuSourceRows[row.recno()] = skus->append(row);
        return true;
    }
    // No lock is taken ahead of the write here. If another user holds the record, the write is
    // given up and the message names the table and record number.
    if (!platform::unlessRecordLocked([&] { skus->gather(row); })) {
        session.ui().message(
            "Record is locked by another user. \r\rTrying to lock table: " + skus->alias() +
            "\r       Record Number: " + platform::padLeft(std::to_string(skus->recno()), 10));
        return false;
    }
    // The row may have been found through its item, so the note is renewed for the next
    // write-back.
    workState(session).skusSkuSourceRows[row.recno()] = skus->recno();
    return true;
}

/// Builds `SKUList` from `skus` and `skumast` in the order of the clause; with `lookup`,
/// only the active rows and each kit's description behind the lookup's prefix.
bool buildSkuList(Session& session, const Value& orderClause,
                  const SkuLookupListShape* lookup = nullptr) {
    Table* skus = openedTable(session, "skus", session.dataSet.datadir);
    Table* skumast = openedTable(session, "skumast", session.dataSet.datadir);
    if (skus == nullptr || skumast == nullptr) {
        return false;
    }
    std::shared_ptr<const TableSchema> layout = session.store().registry().layout(kSkuList);
    std::vector<SkuListOrder> terms;
    // A missing or non-text clause leaves `terms` empty, and the list falls back to the order by
    // `item`.
    if (orderClause.isText()) {
        terms = skuListOrder(*layout, orderClause.text());
    }
    std::string order;
    // The field pointer is used unchecked because `skuListOrder` lets through only columns of this
    // same layout. "ORDER BY sku DESC, item" becomes the two matching columns, the first with
    // DESC.
    for (const SkuListOrder& term : terms) {
        order += (order.empty() ? "" : ", ") + layout->field(term.column)->column() +
                 (term.descending ? " DESC" : "");
    }
    // The list's own column names are those of the subquery, so an order clause can name
    // them; the item map's order breaks ties.
    std::string columns;
    for (const FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    // Values are bound in the order of the question marks in the finished text: the prefix in the
    // inner select comes first, the active flag of the outer condition second.
    std::vector<Value> params;
    std::string description = "s.descrip";
    if (lookup != nullptr && !lookup->kitPrefix.empty()) {
        // The joined text is cut to the column width. With a width of 10, the prefix "Kit: " and
        // "Garden set" give "Kit: Garde".
        description = "CASE WHEN m.setsku THEN substr(CAST(? AS TEXT) || s.descrip, 1, " +
                      std::to_string(layout->field("desc")->width) + ") ELSE s.descrip END";
        params.emplace_back(lookup->kitPrefix);
    }
    // The inner join drops items whose SKU has no stock record. `available` is computed here: 20
    // on hand, 5 safety stock and 3 reserved leave 12. `active` is true only if both the item row
    // and the stock record are active.
    std::string inner =
        "SELECT s.item AS item, " + description + " AS " + platform::sqlIdentifier("desc") +
        ", s.cat_unlist AS cat_unlist, m.onhand AS onhand, m.reserved AS reserved, "
        "m.onhand - m.safestk - m.reserved AS available, m.unlist AS unlist, "
        "m.taxable AS taxable, m.dept AS dept, m.setsku AS setsku, m.safestk AS safestk, "
        "m.onorder AS onorder, s.active AS sactive, m.active AS mactive, "
        "(s.active AND m.active) AS active, s.sku AS sku, s._recno AS s_recno FROM " +
        skus->database().qualified(skus->physicalName()) + " s JOIN " +
        skumast->database().qualified(skumast->physicalName()) + " m ON m.sku = s.sku";
    std::string where;
    if (lookup != nullptr) {
        where = " WHERE active = ?";
        params.emplace_back(true);
    }
    std::string sql = "SELECT " + columns + " FROM (" + inner + ") list" + where;
    // The lookup reads its list through the order of its tag, never in natural order, so its
    // build leaves the rows as the join gives them instead of sorting them all.
    if (lookup == nullptr) {
        // The clause's columns sort first and `s_recno` settles equal rows, so repeated builds
        // give the same sequence.
        sql += " ORDER BY " + (order.empty() ? std::string("item") : order) + ", s_recno";
    }
    const std::string selected = session.selected();
    session.closeArea(kSkuList);
    // The list is rebuilt at every F2 and its rows are read in pages by an ORDER BY: its sort
    // orders are tags of this opening that order by the column, so the build writes no index.
    platform::TableDef untagged = layout->def();
    // The tags are removed from a copy of the definition; `layout` keeps them for the loop below.
    untagged.tags.clear();
    Table& list = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), std::make_shared<const TableSchema>(std::move(untagged)), sql,
        params));
    for (const platform::CompiledTag& tag : layout->tags()) {
        list.addFieldTag(tag.def.name, tag.def.expression, tag.def.descending);
    }
    // Closing and adding the list area must not change which table is current for the caller.
    session.select(selected);
    return true;
}

/// The verdict on the stock records a fill put into `SKU`: true for exactly one; more
/// than one shows the "Multiple" message with their count.
bool oneStockRecord(Session& session, int64_t rows, const std::string& multipleText) {
    // No row at all is false without a message; three rows give the message with "3 time(s)" and
    // are false as well.
    if (rows > 1) {
        session.ui().message(multipleText + " is in the SKUMAST table " + std::to_string(rows) +
                             " time(s).");
    }
    return rows == 1;
}

/// Fills `SKU` by SKU in table mode and judges the count.
bool skuBySku(Session& session, const std::string& sku, const std::string& multipleText) {
    return oneStockRecord(session, fillWorkTable(session, kSku, "skumast", "sku", sku),
                          multipleText);
}

/// Judges the count of a fill over the server; a fill that failed is false at once.
bool judgeSqlSku(Session& session, bool fetched, const std::string& multipleText) {
    // The count is read only after a successful fetch, so rows left in `SKU` by an earlier fill
    // are not taken for the answer.
    return fetched && oneStockRecord(session, rowCount(session, kSku), multipleText);
}

}  // namespace

// Constructor and destructor are defined in this source, where the class behind `gocursors` is
// fully known.
SkuWorkTableState::SkuWorkTableState() = default;
SkuWorkTableState::~SkuWorkTableState() = default;

// Table mode and a missing cursor object both leave `m_cursors` null. The pointer is not owned, so
// the session's cursor object must outlive this one.
HeldServerWrites::HeldServerWrites(Session& session)
    : m_cursors(session.sql.glsql ? workState(session).gocursors.get() : nullptr) {}

// Leaving the scope without `commit`, by a return or an exception, takes the held writes back.
HeldServerWrites::~HeldServerWrites() {
    rollback();
}

// The flag is cleared before the call, so an explicit rollback followed by the destructor reaches
// the server once.
void HeldServerWrites::rollback() {
    if (m_open) {
        m_open = false;
        m_cursors->rollbackWrites();
    }
}

// With no cursor object there is nothing to hold and the answer is true, so callers can use the
// same steps in table mode.
bool HeldServerWrites::begin() {
    if (m_cursors == nullptr) {
        return true;
    }
    m_open = m_cursors->beginWrites();
    return m_open;
}

// Without open writes this is true and sends nothing; it has an effect only after a successful
// `begin`.
bool HeldServerWrites::holdItemTables() {
    return !m_open || m_cursors->holdItemTables();
}

// The flag drops before the commit is sent, so the destructor does not follow it with a rollback,
// whatever the commit returns.
bool HeldServerWrites::commit() {
    if (!m_open) {
        return true;
    }
    m_open = false;
    return m_cursors->commitWrites();
}

// One bad term discards the whole clause: "ORDER BY sku, nosuch" gives an empty list, not an order
// by `sku` alone. Text in front of "ORDER BY " is ignored.
std::vector<SkuListOrder> skuListOrder(const TableSchema& list, std::string_view clause) {
    const size_t at = platform::upper(clause).find("ORDER BY ");
    if (at == std::string::npos) {
        return {};
    }
    // "ORDER BY " is 9 characters long, and the position found in the capitalized copy also holds
    // for the original text.
    std::stringstream terms(std::string(clause.substr(at + 9)));
    std::string term;
    std::vector<SkuListOrder> order;
    while (std::getline(terms, term, ',')) {
        std::stringstream words(term);
        std::string name;
        std::string direction;
        std::string extra;
        // A term is a column name and an optional direction; a third word lands in `extra` and
        // makes the term invalid.
        words >> name >> direction >> extra;
        direction = platform::upper(direction);
        // `buildSkuList` puts the column into its SQL text and uses the layout's field without a
        // check, so unknown names have to be refused here.
        if (list.field(name) == nullptr || !extra.empty() ||
            (!direction.empty() && direction != "ASC" && direction != "DESC")) {
            return {};
        }
        order.push_back(SkuListOrder{platform::lower(name), direction == "DESC"});
    }
    return order;
}

// Table mode filters and prefixes inside the list query. SQL mode fetches the full list first and
// then applies the same two rules to the local copy with a delete and an update.
bool CreateSkuLookupList(Session& session, const SkuLookupListShape& shape) {
    if (!session.sql.glsql) {
        return buildSkuList(session, Value(), &shape);
    }
    if (cursorsMissing(session, "CREATEREMOTECURSOR") ||
        !workState(session).gocursors->CreateSKUListCursor({})) {
        return false;
    }
    // The cursor object puts its result into the area `SKUList`, so the table is looked up there
    // after the call.
    Table* list = session.area(kSkuList);
    if (list == nullptr) {
        return false;
    }
    const TableSchema& schema = list->schema();
    platform::Connection& connection = list->database().connection();
    const std::string table = list->database().qualified(list->physicalName());
    // Inactive rows go first, which leaves the update below fewer rows to change.
    auto inactive = connection.prepare("DELETE FROM " + table + " WHERE " +
                                       schema.field("active")->column() + " = ?");
    inactive->bind(1, Value(false));
    (void)inactive->step();
    if (!shape.kitPrefix.empty()) {
        // The prefix pushes the description's end out of the column, as a fixed-width field
        // loses it.
        const std::string desc = schema.field("desc")->column();
        // The first bound value is the prefix and the second the `setsku` flag, so descriptions of
        // rows that are not kits stay as fetched.
        auto kits = connection.prepare("UPDATE " + table + " SET " + desc +
                                       " = substr(CAST(? AS TEXT) || " + desc + ", 1, " +
                                       std::to_string(schema.field("desc")->width) + ") WHERE " +
                                       schema.field("setsku")->column() + " = ?");
        kits->bind(1, Value(shape.kitPrefix));
        kits->bind(2, Value(true));
        (void)kits->step();
    }
    return true;
}

bool CreateRemoteCursor(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "CREATEREMOTECURSOR";
    std::optional<std::string> name = nameArgument(arguments);
    if (!name) {
        session.ui().message(std::string("Invalid parameter(s). ") + kName);
        return false;
    }
    // The order clause is the third argument; the second is not looked at for this name.
    if (*name == "SKULIST") {
        const Value order = arguments.size() >= 3 ? arguments[2] : Value();
        if (!session.sql.glsql) {
            return buildSkuList(session, order);
        }
        if (cursorsMissing(session, kName)) {
            return false;
        }
        return workState(session).gocursors->CreateSKUListCursor(
            arguments.size() >= 3 ? Arguments{arguments[2]} : Arguments{});
    }
    if (*name == "SKU") {
        // Anything but exactly two arguments with a text key means an empty key, which in table
        // mode opens `SKU` without rows.
        const std::string key =
            arguments.size() == 2 && arguments[1].isText() ? arguments[1].text() : std::string();
        // The result says that the cursor exists, not that the key was found, so the row count is
        // dropped.
        if (!session.sql.glsql) {
            (void)fillWorkTable(session, kSku, "skumast", "sku", key);
            return true;
        }
        return !cursorsMissing(session, kName) &&
               workState(session).gocursors->SetSKU({Value(key)});
    }
    if (*name == "SKUS" || *name == "SKUMAST") {
        // In table mode `skus` and `skumast` are tables opened directly, so there is no cursor to
        // create.
        if (!session.sql.glsql) {
            return true;
        }
        if (cursorsMissing(session, kName)) {
            return false;
        }
        return *name == "SKUS" ? workState(session).gocursors->SetSKUS()
                               : workState(session).gocursors->SetSKUMast();
    }
    session.ui().message(std::string("Invalid call to ") + kName);
    return false;
}

bool RequeryRemoteCursor(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "REQUERYREMOTECURSOR";
    platform::WaitNotice clearNotice(session.ui());

    std::optional<std::string> name = nameArgument(arguments);
    if (!name) {
        session.ui().message(std::string("Invalid parameter(s). ") + kName);
        return false;
    }
    const bool textKey = arguments.size() >= 2 && arguments[1].isText();
    // In table mode only `SKU` is filled again; other names succeed with nothing done.
    if (!session.sql.glsql) {
        if (*name == "SKU") {
            (void)fillWorkTable(session, kSku, "skumast", "sku",
                                textKey ? arguments[1].text() : std::string());
        }
        return true;
    }
    if (*name == "SKU") {
        // SQL mode insists on a text key, while table mode above takes a missing one as empty and
        // clears `SKU`.
        if (!textKey) {
            session.ui().message(
                std::string(
                    "A key (of type: character) must be passed to create the SKUSQL cursor.  ") +
                kName);
            return false;
        }
        return !cursorsMissing(session, kName) &&
               workState(session).gocursors->SetSKU({arguments[1]});
    }
    if (*name == "SKUS") {
        return !cursorsMissing(session, kName) && workState(session).gocursors->RequerySKUS();
    }
    if (*name == "SKUMAST") {
        return !cursorsMissing(session, kName) && workState(session).gocursors->RequerySKUMast();
    }
    session.ui().message(std::string("Invalid call to ") + kName);
    return false;
}

bool TableUpdateRemoteCursor(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "TABLEUPDATEREMOTECURSOR";
    std::optional<std::string> name = nameArgument(arguments);
    // A missing name and a work table that is not open share the same message.
    Table* work = name ? session.area(*name) : nullptr;
    if (work == nullptr) {
        session.ui().message(std::string("Invalid parameter.  ") + kName);
        return false;
    }
    const bool stock = *name == kSku;
    // Other open tables are turned down without a message, since there is no write-back for them.
    if (!stock && *name != kSkusSku) {
        return false;
    }
    if (!session.sql.glsql) {
        return stock ? writeBackSku(session, *work) : writeBackSkusSku(session, *work);
    }
    // The force flag is checked and used in SQL mode only; table mode has already returned.
    if (arguments.size() >= 2 && !arguments[1].isLogical()) {
        session.ui().message(std::string("Invalid parameter (plForce) is wrong type. ") + kName);
        return false;
    }
    const bool force = arguments.size() >= 2 && arguments[1].logical();
    if (cursorsMissing(session, kName)) {
        return false;
    }
    // This message does not stop the call: the update below still runs.
    if (session.startup.versioncode == 53) {
        session.ui().message("TableUpdateRemoteCursor was reached for " + *name +
                             ".  A SQL update is not expected here; please report this to "
                             "Technical Support.");
    }
    return workState(session).gocursors->TableUpdate(*name, force);
}

// The argument is checked here as well as in the called function, so that the message carries the
// name the caller used.
bool SetSKUCursorByItem(Session& session, const Arguments& arguments) {
    if (!oneText(arguments)) {
        session.ui().message("Invalid parameter.  SETSKUCURSORBYITEM");
        return false;
    }
    return SetSKUMAST_SKUCursorByItem(session, arguments);
}

bool SetSKUCursorBySKU(Session& session, const Arguments& arguments) {
    if (!oneText(arguments)) {
        session.ui().message("Invalid parameter.  SETSKUCURSORBYSKU");
        return false;
    }
    return SetSKUMAST_SKUCursorBySKU(session, arguments);
}

bool SetSKUMAST_SKUCursorByItem(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "SETSKUMAST_SKUCURSORBYITEM";
    if (!oneText(arguments)) {
        session.ui().message(std::string("Invalid parameter.  ") + kName);
        return false;
    }
    const std::string multiple = "Multiple ITEMS found:  " + platform::alltrim(arguments[0].text());
    if (!session.sql.glsql) {
        // An item with no SKU or several gives an empty key here, so the fill has no rows and the
        // result is false. The "Multiple" message is for one SKU with several stock records.
        return skuBySku(session, GetSKU(session, arguments[0]), multiple);
    }
    if (cursorsMissing(session, kName)) {
        return false;
    }
    std::string sku = workState(session).gocursors->GetSKUFromItem(arguments);
    return judgeSqlSku(session, workState(session).gocursors->SetSKU({Value(sku)}), multiple);
}

bool SetSKUMAST_SKUCursorBySKU(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "SETSKUMAST_SKUCURSORBYSKU";
    if (!oneText(arguments)) {
        session.ui().message(std::string("Invalid parameter.  ") + kName);
        return false;
    }
    // The text is trimmed for the message only; the search uses the SKU exactly as passed.
    const std::string multiple =
        "Multiple entries for a SKU found:  " + platform::alltrim(arguments[0].text());
    if (!session.sql.glsql) {
        return skuBySku(session, arguments[0].text(), multiple);
    }
    if (cursorsMissing(session, kName)) {
        return false;
    }
    return judgeSqlSku(session, workState(session).gocursors->SetSKU(arguments), multiple);
}

bool SetSKUS_SKUCursorBySKU(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "SETSKUS_SKUCURSORBYSKU";
    if (!oneText(arguments)) {
        session.ui().message(std::string("Invalid parameter.  ") + kName);
        return false;
    }
    // The mark is set before the fill and stays even if the fill finds nothing, so it describes
    // the last attempt.
    workState(session).skusSkuFilledBy = kFilledBySku;
    if (!session.sql.glsql) {
        // With several matches the rows remain in `SKUS_SKU` although the result is false, and no
        // message is shown.
        return fillWorkTable(session, kSkusSku, "skus", "sku", arguments[0].text()) == 1;
    }
    if (cursorsMissing(session, kName)) {
        return false;
    }
    return workState(session).gocursors->SetSKUS_SKU(arguments) && rowCount(session, kSkusSku) == 1;
}

bool SetSKUS_SKUCursorByItem(Session& session, const Arguments& arguments) {
    constexpr const char* kName = "SETSKUS_SKUCURSORBYITEM";
    if (!oneText(arguments)) {
        session.ui().message(std::string("Invalid parameter.  ") + kName);
        return false;
    }
    workState(session).skusSkuFilledBy = kFilledByItem;
    if (!session.sql.glsql) {
        return fillWorkTable(session, kSkusSku, "skus", "item", arguments[0].text()) == 1;
    }
    if (cursorsMissing(session, kName)) {
        return false;
    }
    // The cursor call reports only success or failure, so the rows are counted in the work table
    // afterwards.
    return workState(session).gocursors->SetSKUS_SKU_ByItem(arguments) &&
           rowCount(session, kSkusSku) == 1;
}

// Works on the tables already open in the session and answers with a text: "OK", or which of the
// two records was not found. The orders are put back, but no saved position is restored.
std::string SetSKUSTables(Session& session, std::string_view item) {
    Table* skus = session.area("skus");
    if (skus == nullptr) {
        return "SKUS rec not found";
    }
    const std::string skusOrder = skus->order();
    bool found = skus->setOrder("item") && skus->seek(Value(item), platform::SeekMode::Exact);
    std::string result = "SKUS rec not found";
    if (found) {
        result = "SKUMAST rec not found";
        // The text is set to the `skumast` failure first, so a closed `skumast` and an SKU without
        // a stock record give the same answer.
        if (Table* skumast = session.area("skumast")) {
            const std::string skumastOrder = skumast->order();
            if (skumast->setOrder("sku") &&
                skumast->seek(skus->get("sku"), platform::SeekMode::Exact)) {
                result = "OK";
            }
            (void)skumast->setOrder(skumastOrder);
        }
    }
    (void)skus->setOrder(skusOrder);
    return result;
}

}  // namespace quorvane::inventory
