/*
 * Writes reviewed import rows into the stock records (`skumast`) and the catalog (`skus`). The
 * review screen keeps a copy of the work table's rows, and its import() hands them with the
 * options and the stored field selection to one write, on the local tables or, in SQL mode,
 * through server work tables. Both ways share SkuImportWrite: prepare() must come first because it
 * maps the fields by name, then run() or runOnServer() takes the selected rows in file order. The
 * row in hand is collected in m_master, from which new stock records, updates and catalog items
 * are made.
 */
#include "inventory/sku_add_update.h"

#include "inventory/item_import.h"
#include "inventory/item_tables.h"
#include "inventory/sku_master.h"
#include "inventory/sku_work_tables.h"
#include "inventory/tables.h"

#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record_grants.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quorvane::inventory {

using platform::Record;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

// The work area the review reads. The launcher does nothing when it is not open, and the screen's
// constructor throws.
constexpr const char* kWorkTable = "sku_import_temp";
/// New rows go to the store in batches of this many.
constexpr size_t kAppendBatch = 2000;
/// A stock record another session holds is asked for again this often, this far apart.
constexpr platform::LockRetry kRecordRetry{50, std::chrono::milliseconds(20)};
/// The fields of client 68's selection that start chosen.
constexpr std::array<std::string_view, 3> kClient68Fields = {"DEFAULTDSC", "UNCOST", "DEPT"};

/// Fields a file never writes into an existing stock record: the key, the update stamp,
/// and the reserved count, which only the stock counters move.
bool neverFromFile(std::string_view field) {
    // Compared in lower case because buildFieldSelection asks with upper-case names. `lastupdate`
    // is barred here as a choice, yet prepare() adds it to every update with the import's own
    // date.
    const std::string name = platform::lower(field);
    return name == "sku" || name == "lastupdate" || name == "reserved";
}

/// The stored table behind a table's rows, deleted ones included, as SQL names it.
std::string storedName(const Table& table) {
    // Where the database keeps deletion marks, the table with all rows carries the suffix `__all`.
    // The direct UPDATE in update() goes to this name and picks its row by record number.
    platform::Database& db = table.database();
    return db.qualified(db.hasDeletedMarks() ? table.physicalName() + "__all"
                                             : table.physicalName());
}

/// The undeleted rows of a table, as SQL names them.
std::string liveName(const Table& table) {
    // Key lookups read this name, so a SKU or item whose only row is deleted counts as missing and
    // is added anew.
    return table.database().qualified(table.physicalName());
}

/// Ends the transaction early, with nothing written and `error` set.
struct ImportRefused {};

/// The import of one batch of rows inside the serial write of `skumast` and `skus`.
class SkuImportWrite {
public:
    // Keeps references to both tables and to the options, so all three must outlive this object.
    // m_master is a single record of `skumast` layout, filled again for each row that needs it.
    SkuImportWrite(Table& skumast, Table& skus, const SkuImportOptions& options)
        : m_skumast(skumast),
          m_skus(skus),
          m_options(options),
          m_master(skumast.schema()),
          m_connection(skumast.database().connection()) {}

    /// Maps the work table's fields onto the two tables' by name.
    void prepare(const TableSchema& work) {
        // Pairs each `skumast` field with the work table's field of the same name. `reserved` is
        // left out, so a new stock record does not take a reserved count from the file either.
        const TableSchema& master = m_skumast.schema();
        for (int i = 0; i < static_cast<int>(master.fields().size()); ++i) {
            const std::string& name = master.fields()[static_cast<size_t>(i)].name;
            const int from = work.fieldIndex(name);
            if (from >= 0 && platform::lower(name) != "reserved") {
                m_fromWork.emplace_back(i, from);
            }
        }
        // Catalog fields are paired with `skumast` fields, not with the work table's: an item is
        // filled from the prepared values, fixed ones and defaults included.
        const TableSchema& items = m_skus.schema();
        for (int i = 0; i < static_cast<int>(items.fields().size()); ++i) {
            const int from = master.fieldIndex(items.fields()[static_cast<size_t>(i)].name);
            if (from >= 0) {
                m_itemFromMaster.emplace_back(i, from);
            }
        }
        m_workSku = work.fieldIndex("sku");
        m_workItem = work.fieldIndex("item");
        m_workDesc = work.fieldIndex("defaultdsc");
        m_workDept = work.fieldIndex("dept");
        m_workSelected = work.fieldIndex("selected");
        // Unknown names, barred fields and repeats are dropped; a repeat would put one column
        // twice into the UPDATE. The stamp goes in last, so the list is not empty when updating.
        // For example, "uncost", "uncost", "sku" gives `uncost` and `lastupdate`.
        if (m_options.updateExisting) {
            for (const std::string& field : m_options.updateFields) {
                const int index = master.fieldIndex(field);
                if (index >= 0 && !neverFromFile(field) &&
                    std::find(m_chosen.begin(), m_chosen.end(), index) == m_chosen.end()) {
                    m_chosen.push_back(index);
                }
            }
            m_chosen.push_back(master.fieldIndex("lastupdate"));
        }
        // Values that replace whatever the file holds in these fields. The same date serves every
        // row of the import.
        const platform::Date today = m_options.today;
        m_fixed = {{master.fieldIndex("entdate"), Value(today)},
                   {master.fieldIndex("addeddate"), Value(today)},
                   {master.fieldIndex("defaultqty"), Value(int64_t{1})},
                   {master.fieldIndex("editprice"), Value(true)},
                   {master.fieldIndex("chgship"), Value(true)}};
        m_deptIndex = master.fieldIndex("dept");
        m_lastUpdateIndex = master.fieldIndex("lastupdate");
        // Decides once, before any row, where each updated field gets its value, so prepareChosen
        // has nothing to search for. A `from` of -1 means the file does not carry the field.
        for (int index : m_chosen) {
            Chosen c{index, -1, std::nullopt,
                     Value::blank(master.fields()[static_cast<size_t>(index)].kind())};
            for (const auto& [to, from] : m_fromWork) {
                if (to == index) {
                    c.from = from;
                }
            }
            for (const auto& [fixedIndex, value] : m_fixed) {
                if (fixedIndex == index) {
                    c.fixed = value;
                }
            }
            // The stamp is not in m_fixed, so it is made fixed here; otherwise a `lastupdate`
            // column of the file would be taken instead.
            if (index == m_lastUpdateIndex) {
                c.fixed = Value(today);
            }
            // Remembered so that the "ALL" default for an empty department is applied in an update
            // just when the department is one of the fields written.
            m_deptChosen = m_deptChosen || index == m_deptIndex;
            m_chosenPrepared.push_back(std::move(c));
        }
        // A chosen field that a tag's computed key reads must go through the table, which
        // keeps that key; plain field tags are the columns themselves.
        for (const platform::CompiledTag& tag : master.tags()) {
            // Tags without a hidden column are passed over. One chosen field read by any computed
            // key is enough to send all updates of the import through the table.
            if (!tag.hiddenColumn) {
                continue;
            }
            for (int f : tag.key->fields()) {
                if (std::find(m_chosen.begin(), m_chosen.end(), f) != m_chosen.end()) {
                    m_updateThroughTable = true;
                }
            }
        }
    }

    void run(const std::vector<Record>& rows, SkuImportCounts& counts, std::string& error,
             std::optional<platform::RecordGrants>& grants) {
        // The order matters: lockUpdated looks up the SKUs that readKeys loaded, and it must hold
        // every record before the first row is taken, since a refusal has to come before any
        // change. The row count lets readKeys reserve room.
        m_rowCount = rows.size();
        readKeys();
        lockUpdated(rows, error, grants);
        eachSelected(rows, [&](const Record& row) {
            take(row, counts);
            // A row adds at most one stock record and one item, so a batch does not pass its
            // limit. With 4500 new SKUs the appends are 2000 and 2000 here and the last 500 after
            // the loop.
            if (m_newMasters.size() >= kAppendBatch) {
                flushMasters();
            }
            if (m_newItems.size() >= kAppendBatch) {
                flushItems();
            }
        });
        // Sends what is left of both batches. Without this, an import with fewer new rows than a
        // batch would append nothing.
        flushMasters();
        flushItems();
    }

    /// The same steps on the SQL server, through the work tables `SKU` and `SKUS_SKU`
    /// inside held server writes that hold both item tables: each SKU and item is looked up
    /// on the server as its row is reached, so rows this import sent are met again. Throws
    /// ImportRefused with `error` set when a fetch or a write-back was refused.
    void runOnServer(core::Session& session, const std::vector<Record>& rows,
                     SkuImportCounts& counts, std::string& error) {
        // Unlike run(), this keeps no keys and no batches: each row is fetched, changed and sent
        // before the next one is looked at.
        eachSelected(rows, [&](const Record& row) {
            const std::string sku = skuOf(row.at(m_workSku));
            std::string item = platform::textOf(row.at(m_workItem));
            // A row without an item number gets one item under its own SKU: SKU "A1" with an empty
            // item gives item "A1".
            if (item.empty()) {
                item = sku;
            }
            // A fetch the server refused leaves no work table behind, never the last one.
            session.closeArea("SKU");
            session.closeArea("SKUS_SKU");
            (void)SetSKUMAST_SKUCursorBySKU(session, {Value(sku)});
            Table* stock = session.area("SKU");
            // The result of the fetch is read from the work area. No area means the server
            // refused; more than one record means the SKU does not name a single record to update.
            // Both end the import with the SKU in the message.
            if (stock == nullptr || stock->count() > 1) {
                error = std::string(kSkuServerRefusedText) + sku;
                throw ImportRefused();
            }
            (void)SetSKUS_SKUCursorByItem(session, {Value(item)});
            Table* catalog = session.area("SKUS_SKU");
            if (catalog == nullptr) {
                error = std::string(kSkuServerRefusedText) + sku;
                throw ImportRefused();
            }
            // Moving to the first row makes eof() tell whether the fetch found anything. Both
            // answers are taken before the appends below change the work tables.
            stock->goTop();
            catalog->goTop();
            const bool added = stock->eof();
            const bool newItem = catalog->eof();
            // A missing item needs every field prepared even when the stock record exists, because
            // catalogItem reads the whole of m_master. A row with nothing new and no update asked
            // for is just counted.
            if (added || newItem) {
                prepareAll(row);
            } else if (m_options.updateExisting) {
                prepareChosen(row);
            }
            const TableSchema& master = m_skumast.schema();
            if (added) {
                m_master.set("active", Value(true));
                // The blank update stamp goes into a copy, so m_master keeps its prepared date.
                Record fresh = m_master;
                fresh.set("lastupdate", Value(platform::Date()));
                (void)stock->append(copied(stock->schema(), fresh));
                send(session, "SKU", sku, error);
                ++counts.added;
            } else {
                // Changes just the chosen fields of the fetched record, then sends it. Without an
                // update the stock record is left as it is.
                if (m_options.updateExisting) {
                    std::vector<std::pair<std::string, Value>> fields;
                    for (int index : m_chosen) {
                        fields.emplace_back(master.fields()[static_cast<size_t>(index)].name,
                                            m_master.at(index));
                    }
                    stock->replace(fields);
                    send(session, "SKU", sku, error);
                }
                // Counted whether or not it was updated; skuImportCompletedText words the number
                // to suit.
                ++counts.existing;
            }
            // Does not depend on the stock record being new. If SKU "A1" is stored and the row
            // names an unknown item "B2", the row counts once as existing and once as an alias.
            if (newItem) {
                (void)catalog->append(copied(catalog->schema(), catalogItem(row, item)));
                send(session, "SKUS_SKU", sku, error);
                ++counts.aliases;
            }
        });
    }

private:
    /// Runs `step` on each selected row in file order, the test's fault hook before each.
    template <typename Step>
    void eachSelected(const std::vector<Record>& rows, Step&& step) {
        // Counts selected rows only. With the first and third of three rows selected, the hook
        // gets 0 and then 1.
        size_t position = 0;
        for (const Record& row : rows) {
            if (!platform::logicalOf(row.at(m_workSelected))) {
                continue;
            }
            if (m_options.beforeRow) {
                m_options.beforeRow(position);
            }
            ++position;
            step(row);
        }
    }

    /// A row of `to` holding the fields of `from` that it has.
    static Record copied(const TableSchema& to, const Record& from) {
        // Matches by name because the two layouts need not have the same order or the same fields.
        // A field `from` lacks stays as the new record has it.
        Record row(to);
        for (size_t i = 0; i < to.fields().size(); ++i) {
            const int at = from.schema().fieldIndex(to.fields()[i].name);
            if (at >= 0) {
                row.setAt(static_cast<int>(i), from.at(at));
            }
        }
        return row;
    }

    /// Sends a work table's current row to the server as it now stands.
    static void send(core::Session& session, const char* work, const std::string& sku,
                     std::string& error) {
        // A refusal is thrown and not returned, so it leaves the row loop at once and
        // writeImportedSkusOnServer returns without committing.
        if (!TableUpdateRemoteCursor(session, {Value(work), Value(true)})) {
            error = std::string(kSkuServerRefusedText) + sku;
            throw ImportRefused();
        }
    }

    /// Where a SKU of the import stands: a stored record, or one of this import's new ones
    /// (still in the batch, or already appended and found again by its key).
    struct MasterPlace {
        // A stored record has its number and pending -1. A new one has 0 and its place in the
        // batch. Once appended it has 0 and -1, until storedRecno supplies the number for a later
        // update.
        int64_t recno = 0;     // a stored record, 0 for none known
        int64_t pending = -1;  // index in m_newMasters while not yet appended
        bool added = false;    // added by this import
    };

    static std::string skuOf(const Value& value) { return platform::textOf(value); }

    void readKeys() {
        // Loads all keys once, so a row costs a map lookup and not a query. Room is reserved for
        // the stored keys plus one per row, the most the import can add.
        const std::string skuColumn = m_skumast.schema().field("sku")->column();
        m_masters.reserve(static_cast<size_t>(m_skumast.recordCount()) + m_rowCount);
        m_items.reserve(static_cast<size_t>(m_skus.recordCount()) + m_rowCount);
        std::unique_ptr<platform::Statement> masters = m_connection.prepare(
            "SELECT _recno, " + skuColumn + " FROM " + liveName(m_skumast) + " ORDER BY _recno");
        while (masters->step()) {
            // With the rows in record order and try_emplace keeping the first entry, the lowest
            // record number stands for a SKU that is stored twice. Trailing blanks are cut so the
            // keys compare as plain text.
            m_masters.try_emplace(platform::rtrim(masters->columnText(1)),
                                  MasterPlace{masters->columnInt(0), -1, false});
        }
        const std::string itemColumn = m_skus.schema().field("item")->column();
        std::unique_ptr<platform::Statement> items =
            m_connection.prepare("SELECT " + itemColumn + " FROM " + liveName(m_skus));
        // Items need just their presence noted, as the import adds catalog items but does not
        // change stored ones.
        while (items->step()) {
            m_items.insert(platform::rtrim(items->columnText(0)));
        }
    }

    /// Locks every stored record the import will change before it changes any, all or none.
    void lockUpdated(const std::vector<Record>& rows, std::string& error,
                     std::optional<platform::RecordGrants>& grants) {
        platform::Database& db = m_skumast.database();
        // An import that does not update changes no stored record, so there is nothing to lock.
        if (!m_options.updateExisting || db.lockBackend() == nullptr) {
            return;
        }
        std::vector<int64_t> recnos;
        std::unordered_set<int64_t> seen;
        for (const Record& row : rows) {
            if (!platform::logicalOf(row.at(m_workSelected))) {
                continue;
            }
            auto found = m_masters.find(skuOf(row.at(m_workSku)));
            // The map holds only stored records at this point, so a match has a real record
            // number. A SKU listed on several rows is asked for once.
            if (found != m_masters.end() && seen.insert(found->second.recno).second) {
                recnos.push_back(found->second.recno);
            }
        }
        // Asking in ascending order means two imports with overlapping records want them in the
        // same order and do not each wait for what the other holds.
        std::sort(recnos.begin(), recnos.end());
        int64_t refused = 0;
        // 50 tries 20 ms apart make about one second of waiting before the import is refused.
        if (!db.locks().lockRecords(m_skumast.lockTable(), recnos, kRecordRetry, &refused)) {
            error = std::string(kSkuRecordInUseText);
            // The lock manager reports a record number and the map is keyed by SKU, so the SKU for
            // the message is searched for. This happens just once, on the way out.
            for (const auto& [sku, place] : m_masters) {
                if (place.recno == refused) {
                    error += sku;
                    break;
                }
            }
            throw ImportRefused();
        }
        // The grants go into the caller's optional, which outlives the serial write, so the
        // records are still held when the write commits.
        grants.emplace(db.locks(), m_skumast.lockTable(), std::move(recnos));
    }

    /// Step 3.1: the prepared values of a row, every field.
    void prepareAll(const Record& row) {
        // The order settles who wins: the file's fields, over them the fixed values, then the
        // department default and the stamp. A file with 5 in `defaultqty` still gives 1. Clearing
        // first keeps the previous row's values out.
        m_master.clear();
        for (const auto& [to, from] : m_fromWork) {
            m_master.setAt(to, row.at(from));
        }
        for (const auto& [index, value] : m_fixed) {
            m_master.setAt(index, value);
        }
        if (platform::textOf(row.at(m_workDept)).empty()) {
            m_master.setAt(m_deptIndex, Value("ALL"));
        }
        m_master.setAt(m_lastUpdateIndex, Value(m_options.today));
    }

    /// The prepared values of the fields an update writes, and those alone.
    void prepareChosen(const Record& row) {
        // The rest of m_master still holds values of an earlier row, so after this call only the
        // chosen fields may be read. A chosen field the file does not carry is written as a blank
        // over the stored value.
        for (const Chosen& c : m_chosenPrepared) {
            if (c.fixed) {
                m_master.setAt(c.index, *c.fixed);
            } else if (c.from >= 0) {
                m_master.setAt(c.index, row.at(c.from));
            } else {
                m_master.setAt(c.index, c.blank);
            }
        }
        // The same default as in prepareAll: an update with an empty department writes "ALL", not
        // a blank.
        if (m_deptChosen && platform::textOf(row.at(m_workDept)).empty()) {
            m_master.setAt(m_deptIndex, Value("ALL"));
        }
    }

    /// Step 3 for one selected row.
    void take(const Record& row, SkuImportCounts& counts) {
        const std::string sku = skuOf(row.at(m_workSku));
        std::string item = platform::textOf(row.at(m_workItem));
        if (item.empty()) {
            item = sku;
        }
        // One call both asks whether the SKU is known and enters it, so a later row with the same
        // SKU is met as existing. A new "A1" on two rows counts one added and one existing.
        auto [place, added] = m_masters.try_emplace(sku);
        // Works the same way for items: several rows with the same new item number make one
        // catalog item, from the first of them.
        const bool newItem = m_items.insert(item).second;
        // A record met again with no new item needs only the values an update writes.
        if (added || newItem) {
            prepareAll(row);
        } else if (m_options.updateExisting) {
            prepareChosen(row);
        }
        if (added) {
            m_master.set("active", Value(true));
            Record fresh = m_master;
            fresh.set("lastupdate", Value(platform::Date()));
            // Taken before the push, so the size is the index the record is about to get. update()
            // uses it to change the record inside the batch.
            place->second.pending = static_cast<int64_t>(m_newMasters.size());
            place->second.added = true;
            m_newMasters.push_back(std::move(fresh));
            // Runs in step with m_newMasters, so flushMasters knows which SKUs were appended.
            m_pendingSkus.push_back(sku);
            ++counts.added;
        } else {
            if (m_options.updateExisting) {
                update(place->second, sku);
            }
            ++counts.existing;
        }
        if (!newItem) {
            return;
        }
        // Must come after prepareAll, which has run for this row because its item is new.
        m_newItems.push_back(catalogItem(row, item));
        ++counts.aliases;
    }

    /// Step 4: the catalog item of a missing item, from the prepared values of its row.
    Record catalogItem(const Record& row, const std::string& item) const {
        // Needs m_master fully prepared for this row. The assignments after the loop overrule what
        // was copied.
        Record catalog(m_skus.schema());
        for (const auto& [to, from] : m_itemFromMaster) {
            catalog.setAt(to, m_master.at(from));
        }
        // A new master's alias takes the values it was stored with.
        catalog.set("item", Value(item));
        // The three description fields all take the file's `defaultdsc`, whatever the mapping put
        // into them.
        const Value desc = row.at(m_workDesc);
        catalog.set("desc", desc);
        catalog.set("descrip", desc);
        catalog.set("desc_", desc);
        // A new item starts active even if the file's value for the row is otherwise.
        catalog.set("active", Value(true));
        return catalog;
    }

    /// Step 3.3: the chosen fields and the update stamp of a record met again.
    void update(MasterPlace& place, const std::string& sku) {
        // The record is still in memory, so it is changed there and appended later with the newer
        // values. The stamp is among the chosen fields, so a new SKU listed again gets today's
        // date in place of the blank one.
        if (place.pending >= 0) {
            Record& fresh = m_newMasters[static_cast<size_t>(place.pending)];
            for (int index : m_chosen) {
                fresh.setAt(index, m_master.at(index));
            }
            return;
        }
        // Number 0 without a batch index means this import appended the record. Its number is
        // looked up once and kept for further rows with the SKU.
        if (place.recno == 0) {
            place.recno = storedRecno(sku);
        }
        // The slower way, by moving to the record and replacing its fields. A record that cannot
        // be reached throws, which ends the import.
        if (m_updateThroughTable) {
            if (!m_skumast.go(place.recno)) {
                throw platform::StoreError(platform::StoreErrorCode::Engine,
                                           "stock record " + sku + " is gone");
            }
            std::vector<std::pair<std::string, Value>> fields;
            for (int index : m_chosen) {
                fields.emplace_back(m_skumast.schema().fields()[static_cast<size_t>(index)].name,
                                    m_master.at(index));
            }
            m_skumast.replace(fields);
            return;
        }
        // Built at the first direct update and used for the rest, since the chosen fields no
        // longer change. With `uncost` and `lastupdate` chosen it has three parameters: 1 and 2
        // for the values, 3 for the record number.
        if (m_update == nullptr) {
            std::string sql = "UPDATE " + storedName(m_skumast) + " SET ";
            for (size_t i = 0; i < m_chosen.size(); ++i) {
                sql += (i == 0 ? "" : ", ") +
                       m_skumast.schema().fields()[static_cast<size_t>(m_chosen[i])].column() +
                       " = ?";
            }
            sql += " WHERE _recno = ?";
            m_update = &m_connection.cached(sql);
        }
        // The statement is used again for each record, so it is reset before new values are bound
        // and again after it has run. Binding follows the order of m_chosen, as the SQL text does.
        m_update->reset();
        int parameter = 1;
        for (int index : m_chosen) {
            m_update->bind(parameter++, m_master.at(index));
        }
        m_update->bind(parameter, Value(place.recno));
        m_update->step();
        m_update->reset();
    }

    /// The record number of a stock record this import appended, found by its SKU.
    int64_t storedRecno(const std::string& sku) {
        // Takes the lowest record number, as readKeys does. The cached statement is reset on both
        // ways out so that the next lookup can use it.
        Statement& find =
            m_connection.cached("SELECT _recno FROM " + liveName(m_skumast) + " WHERE " +
                                m_skumast.schema().field("sku")->column() + " = ? ORDER BY _recno");
        find.reset();
        find.bind(1, Value(sku));
        if (!find.step()) {
            find.reset();
            throw platform::StoreError(platform::StoreErrorCode::Engine,
                                       "stock record " + sku + " is gone");
        }
        const int64_t recno = find.columnInt(0);
        find.reset();
        return recno;
    }

    void flushMasters() {
        // Nothing is appended for an empty batch, so run() can call this at the end without
        // asking.
        if (m_newMasters.empty()) {
            return;
        }
        m_skumast.appendAll(m_newMasters);
        // The batch indexes stop being valid once the batch is cleared. With pending back at -1
        // and the number still 0, a later update looks the record up in the table and does not
        // touch a new batch.
        for (const std::string& sku : m_pendingSkus) {
            m_masters[sku].pending = -1;
        }
        m_newMasters.clear();
        m_pendingSkus.clear();
    }

    void flushItems() {
        // No places need correcting here, unlike for stock records, because an item is not changed
        // again once it is made.
        if (!m_newItems.empty()) {
            m_skus.appendAll(m_newItems);
            m_newItems.clear();
        }
    }

    using Statement = platform::Statement;

    Table& m_skumast;
    Table& m_skus;
    const SkuImportOptions& m_options;
    Record m_master;  // the prepared values of the current row
    platform::Connection& m_connection;
    std::vector<std::pair<int, int>> m_fromWork;        // skumast field, work field
    std::vector<std::pair<int, int>> m_itemFromMaster;  // skus field, skumast field
    std::vector<int> m_chosen;                          // skumast fields an update writes
    /// How an update's field is prepared: a fixed value of step 3.1, the row's field, or
    /// the blank of a field the file does not carry.
    struct Chosen {
        int index;
        int from;
        std::optional<Value> fixed;
        Value blank;
    };
    // Holds the same fields in the same order as m_chosen, with the source of each value.
    std::vector<Chosen> m_chosenPrepared;
    std::vector<std::pair<int, Value>> m_fixed;  // the fixed values of step 3.1
    int m_deptIndex = -1;
    int m_lastUpdateIndex = -1;
    bool m_deptChosen = false;
    size_t m_rowCount = 0;
    // Set by prepare() when a computed key depends on a chosen field; update() then does without
    // the direct UPDATE.
    bool m_updateThroughTable = false;
    int m_workSku = -1;
    int m_workItem = -1;
    int m_workDesc = -1;
    int m_workDept = -1;
    int m_workSelected = -1;
    // Starts with the stored SKUs and grows with each new one, so it covers the table and the
    // import so far.
    std::unordered_map<std::string, MasterPlace> m_masters;
    std::unordered_set<std::string> m_items;
    std::vector<Record> m_newMasters;
    std::vector<std::string> m_pendingSkus;
    std::vector<Record> m_newItems;
    // Null until the first direct update. It points at a statement the connection caches.
    Statement* m_update = nullptr;
};

}  // namespace

// --- the write ------------------------------------------------------------------------------

namespace {

/// False with "Line N: the SKU is empty" for the first selected row without a SKU.
bool everySkuGiven(const std::vector<Record>& rows, std::string& error) {
    // Needs at least one row; both callers return early for an empty list. Rows not selected may
    // lack a SKU. A work table without a `lineno` field gives "Line ?".
    const int lineField = rows.front().schema().fieldIndex("lineno");
    for (const Record& row : rows) {
        if (platform::logicalOf(row.get("selected")) && platform::textOf(row.get("sku")).empty()) {
            error = "Line " +
                    (lineField >= 0 ? std::to_string(platform::integerOf(row.at(lineField)))
                                    : std::string("?")) +
                    ": the SKU is empty";
            return false;
        }
    }
    return true;
}

}  // namespace

bool writeImportedSkus(Table& skumast, Table& skus, const std::vector<Record>& rows,
                       const SkuImportOptions& options, SkuImportCounts& counts,
                       std::string& error) {
    // Zeroed first and filled only after the write went through, so a refused import reports no
    // counts.
    counts = {};
    error.clear();
    if (rows.empty()) {
        return true;
    }
    // Checked over the whole list before any table is touched, so an empty SKU near the end of the
    // file costs no half-done work.
    if (!everySkuGiven(rows, error)) {
        return false;
    }
    SkuImportWrite write(skumast, skus, options);
    write.prepare(rows.front().schema());
    // The write moves the current row of `skumast`, with go() in update(), so the places of both
    // tables are kept around it.
    platform::KeptPlace keptMasters(skumast);
    platform::KeptPlace keptItems(skus);
    std::optional<platform::RecordGrants> grants;
    // The write counts into its own variable, so numbers from a write that was taken back do not
    // reach the caller.
    SkuImportCounts done;
    try {
        // `skumast` is taken first and `skus` inside it. When run() throws, items.commit() is
        // skipped and the exception passes on to the handlers below.
        const bool ran = platform::runSerialWrite(skumast, [&] {
            platform::SerialWrite items(skus);
            write.run(rows, done, error, grants);
            items.commit();
        });
        if (!ran) {
            error = std::string(kSkuTablesInUseText);
            return false;
        }
    } catch (const ImportRefused&) {
        // The text was set where the refusal was thrown and names the SKU in use.
        return false;
    } catch (const platform::StoreError& e) {
        // A table found in use during the write gives the same message as one that could not be
        // taken at the start; other store errors show their own text.
        error = e.code() == platform::StoreErrorCode::InUse ? std::string(kSkuTablesInUseText)
                                                            : std::string(e.what());
        return false;
    }
    counts = done;
    return true;
}

bool writeImportedSkusOnServer(core::Session& session, const std::vector<Record>& rows,
                               const SkuImportOptions& options, SkuImportCounts& counts,
                               std::string& error) {
    counts = {};
    error.clear();
    if (rows.empty()) {
        return true;
    }
    if (!everySkuGiven(rows, error)) {
        return false;
    }
    // The server write takes just the field layouts from these two; its rows go through the work
    // areas `SKU` and `SKUS_SKU`.
    Table* skumast = stockRecords(session);
    Table* skus = itemMap(session);
    if (skumast == nullptr || skus == nullptr) {
        error = std::string(kSkuTablesInUseText);
        return false;
    }
    SkuImportWrite write(*skumast, *skus, options);
    write.prepare(rows.front().schema());
    // Work rows filled inside a transaction taken back must never be written back later.
    struct Forget {
        // Declared before the held writes, so on any early return or exception it runs after they
        // have ended, and then closes both work areas.
        core::Session& session;
        bool sent = false;
        ~Forget() {
            if (!sent) {
                session.closeArea("SKU");
                session.closeArea("SKUS_SKU");
            }
        }
    } forget{session};
    SkuImportCounts done;
    {
        // The order is begin, hold the item tables, write, commit. Each return before the commit
        // leaves the block with the server writes uncommitted. The block ends before the local
        // copies are fetched again.
        HeldServerWrites server(session);
        if (!server.begin()) {
            error = std::string(kSkuServerNotTakenText);
            return false;
        }
        if (!server.holdItemTables()) {
            error = std::string(kSkuTablesInUseText);
            return false;
        }
        // Only refusals are handled, with `error` already set. Any other exception goes to the
        // caller, and `forget` still closes the work areas.
        try {
            write.runOnServer(session, rows, done, error);
        } catch (const ImportRefused&) {
            return false;
        }
        if (!server.commit()) {
            error = std::string(kSkuServerNotTakenText);
            return false;
        }
    }
    // Reached only after the commit, so the work areas stay open just when the server has taken
    // their rows.
    forget.sent = true;
    // The local copies are the server's as the import left it.
    (void)RequeryRemoteCursor(session, {Value("SKUMAST")});
    (void)RequeryRemoteCursor(session, {Value("SKUS")});
    // The results of the two refreshes above are ignored: the server has the import by now, so a
    // failed refresh does not make it a failed import.
    counts = done;
    return true;
}

// One count serves two wordings. With 3 added, 5 aliases, 2 existing and `updated` false, the last
// line reads "2 were skipped as duplicates."
std::string skuImportCompletedText(const SkuImportCounts& counts, bool updated) {
    return " Import completed. \n\n" + std::to_string(counts.added) +
           " Master SKUs were added. \n" + std::to_string(counts.aliases) +
           " Child (Alias) SKUs were added. \n" + std::to_string(counts.existing) +
           (updated ? " were updated." : " were skipped as duplicates.");
}

// --- the field selection --------------------------------------------------------------------

namespace {

// The layout comes back through `schema`. A database is returned only when both were found, so a
// caller that gets one may use `*schema` without a further check.
platform::Database* selectionDatabase(core::Session& session, const TableSchema*& schema) {
    schema = session.store().registry().find(kFieldSelectionTable);
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    return schema != nullptr && db != nullptr ? db : nullptr;
}

}  // namespace

bool fieldSelectionBuilt(core::Session& session) {
    const TableSchema* schema = nullptr;
    platform::Database* db = selectionDatabase(session, schema);
    // A selection table that was not created yet counts as not built.
    if (db == nullptr || !db->hasTable(*schema)) {
        return false;
    }
    // Read past any opening of the table: the screen's lock must not keep an import out.
    const std::optional<int64_t> rows = db->connection().queryInt(
        "SELECT count(*) FROM " + db->qualified(db->physicalName(*schema)));
    // An empty table counts as not built too. Rows with no field ticked do count, and the import
    // then updates just the stamp.
    return rows.value_or(0) > 0;
}

std::vector<std::string> chosenUpdateFields(core::Session& session) {
    // Returns an empty list when there is no table or nothing is ticked. Names are stored in upper
    // case and are handed on trimmed and in lower case, in stored order.
    std::vector<std::string> fields;
    const TableSchema* schema = nullptr;
    platform::Database* db = selectionDatabase(session, schema);
    if (db == nullptr || !db->hasTable(*schema)) {
        return fields;
    }
    std::unique_ptr<platform::Statement> chosen = db->connection().prepare(
        "SELECT field_name FROM " + db->qualified(db->physicalName(*schema)) +
        " WHERE updt_field = ? ORDER BY _recno");
    chosen->bind(1, Value(true));
    while (chosen->step()) {
        fields.push_back(platform::lower(platform::alltrim(chosen->columnText(0))));
    }
    return fields;
}

void buildFieldSelection(Table& selection, int clientCode) {
    // Expects an empty table, as it appends without looking for rows already there. Every stock
    // field an import may write gets a row. For client code 68 the fields DEFAULTDSC, UNCOST and
    // DEPT start ticked; for any other code none does.
    std::vector<Record> rows;
    for (const platform::FieldDef& field : skumastFields()) {
        const std::string name = platform::upper(field.name);
        if (neverFromFile(name)) {
            continue;
        }
        const bool chosen =
            clientCode == 68 && std::find(kClient68Fields.begin(), kClient68Fields.end(), name) !=
                                    kClient68Fields.end();
        Record row(selection.schema());
        row.set("field_name", Value(name));
        row.set("updt_field", Value(chosen));
        row.set("c_update", Value(SkuAddUpdateFieldSelection::updateText(chosen)));
        rows.push_back(std::move(row));
    }
    selection.appendAll(rows);
}

// Keeps a reference to the table, which must stay open while the screen is in use. Each row
// remembers its record number, because after the sort its place in the list no longer tells where
// it is stored.
SkuAddUpdateFieldSelection::SkuAddUpdateFieldSelection(Table& selection) : m_table(selection) {
    for (m_table.goTop(); !m_table.eof(); m_table.skip()) {
        Row row{platform::alltrim(platform::textOf(m_table.get("field_name"))),
                platform::logicalOf(m_table.get("updt_field")), m_table.recno()};
        // Every opening shows the flags as they are stored.
        if (platform::textOf(m_table.get("c_update")) != updateText(row.update)) {
            m_table.replace("c_update", Value(updateText(row.update)));
        }
        m_rows.push_back(std::move(row));
    }
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return a.fieldName < b.fieldName; });
}

// A row past the end leaves the highlight where it was.
void SkuAddUpdateFieldSelection::setCurrent(size_t row) {
    if (row < m_rows.size()) {
        m_current = row;
    }
}

// The table is written first and the row on screen follows, so a record that is gone leaves the
// shown flag unchanged. The flag and its text are replaced together to keep them in agreement.
void SkuAddUpdateFieldSelection::write(Row& row, bool update) {
    if (!m_table.go(row.recno)) {
        return;
    }
    m_table.replace({{"updt_field", Value(update)}, {"c_update", Value(updateText(update))}});
    row.update = update;
}

// The highlight moves to the row even if its record turns out to be gone.
void SkuAddUpdateFieldSelection::toggle(size_t row) {
    guarded([&] {
        if (row < m_rows.size()) {
            m_current = row;
            write(m_rows[row], !m_rows[row].update);
        }
    });
}

// One transaction around the whole list, so the store takes all the flags with a single commit, or
// none of them if a write throws.
void SkuAddUpdateFieldSelection::setAll(bool update) {
    guarded([&] {
        platform::Transaction tx(m_table.database().connection());
        for (Row& row : m_rows) {
            write(row, update);
        }
        tx.commit();
    });
}

// --- the review -----------------------------------------------------------------------------

SkuAddUpdate::SkuAddUpdate(core::Session& session)
    : m_session(session), m_updateExisting(session.startup.versioncode == 68) {
    Table* work = session.area(kWorkTable);
    // The launcher tests this beforehand, so the exception speaks to code that builds the screen
    // directly.
    if (work == nullptr) {
        throw std::logic_error("sku_add_update: sku_import_temp is not open");
    }
    (void)work->setOrder("");
    // Read without an index order, so the rows stand as they are stored. They are copies with
    // their record numbers, which store() needs to find each row again.
    for (work->goTop(); !work->eof(); work->skip()) {
        m_rows.push_back(work->record());
    }
    work->goTop();
}

bool SkuAddUpdate::isFlagColumn(size_t column) {
    static const std::unordered_set<std::string_view> flags = {"selected", "taxable", "dropship",
                                                               "shipalone"};
    // The range test comes first, so a column past the end gives false and is not looked up.
    return column < kSkuReviewColumns.size() && flags.count(kSkuReviewColumns[column].field) > 0;
}

std::string SkuAddUpdate::cellText(size_t row, size_t column) const {
    const Record& r = m_rows.at(row);
    const std::string_view field = kSkuReviewColumns.at(column).field;
    const Value& value = r.get(field);
    // Prices show a dollar sign and two decimals, such as $12.50 for 12.5. setCell takes the sign
    // off again, so a shown price can be typed back as it is.
    if (field == "unlist" || field == "uncost") {
        return "$" + platform::decimalOf(value).toString(2);
    }
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    // Uses the same codec that setCell reads with, so the displayed form is one it deals in. Row
    // and column are range-checked by at(), which throws.
    return ItemTextCodec::writeValue(value, *r.schema().field(field));
}

bool SkuAddUpdate::flag(size_t row, size_t column) const {
    return platform::logicalOf(m_rows.at(row).get(kSkuReviewColumns.at(column).field));
}

// Changes both the copy on screen and the work table. The import reads the copies, so an edit
// counts even if the work area is closed or the row is gone. The table gets the value as the
// record holds it after set().
void SkuAddUpdate::store(size_t row, std::string_view field, const Value& value) {
    Record& r = m_rows.at(row);
    r.set(field, value);
    Table* work = m_session.area(kWorkTable);
    if (work != nullptr && work->go(r.recno())) {
        work->replace(field, r.get(field));
    }
}

bool SkuAddUpdate::setCell(size_t row, size_t column, std::string_view text) {
    // Lives outside the guarded block, which has no result of its own. It stays false for a
    // refused value and for an exception before store() has finished.
    bool stored = false;
    guarded([&] {
        const std::string_view field = kSkuReviewColumns.at(column).field;
        const platform::FieldDef& def = *m_rows.at(row).schema().field(field);
        std::string typed = platform::alltrim(text);
        // Takes off one leading dollar sign, in the price columns only: "$12.50" is read as
        // "12.50". The other columns keep a typed sign as part of the text.
        if ((field == "unlist" || field == "uncost") && !typed.empty() && typed.front() == '$') {
            typed.erase(0, 1);
        }
        // An emptied SKU cell keeps its SKU, as the master screen refuses an empty one.
        if (field == "sku" && typed.empty()) {
            m_session.ui().message(std::string(kEmptySkuText));
            return;
        }
        Value value;
        std::string error;
        // Text that does not suit the field is reported with the codec's message, and the cell
        // keeps its old value.
        if (!ItemTextCodec::readValue(typed, def, value, error)) {
            m_session.ui().message(error);
            return;
        }
        store(row, field, value);
        stored = true;
    });
    return stored;
}

// Ignores columns that are not flags, so a true or false value cannot land in a text or number
// field.
void SkuAddUpdate::setFlag(size_t row, size_t column, bool on) {
    guarded([&] {
        if (isFlagColumn(column)) {
            store(row, kSkuReviewColumns[column].field, Value(on));
        }
    });
}

// Goes through store() row by row, so the work table follows the screen. Rows left unselected are
// skipped by the import and by the check for empty SKUs.
void SkuAddUpdate::setAllSelected(bool on) {
    guarded([&] {
        for (size_t row = 0; row < m_rows.size(); ++row) {
            store(row, "selected", Value(on));
        }
    });
}

void SkuAddUpdate::fieldsToUpdate() {
    guarded([&] {
        const TableSchema* schema = nullptr;
        platform::Database* db = selectionDatabase(m_session, schema);
        if (db == nullptr) {
            return;
        }
        // Created on first use, so an installation without the table gets it when this screen is
        // opened.
        if (!db->hasTable(*schema)) {
            db->createTable(*schema);
        }
        // Adds a separator only where one is missing: "data" becomes "data/" and "data\" stays. An
        // empty folder stays empty, so the table name is used alone.
        std::string folder = m_session.dataSet.datadir;
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
            folder += '/';
        }
        // The lock is taken before an empty table is filled too, so two workstations never
        // both build it.
        m_session.closeArea(kFieldSelectionTable);
        if (!core::Open_Exclusive(m_session, folder + kFieldSelectionTable, kFieldSelectionTable)) {
            m_session.ui().message(std::string(kFieldSelectionInUseText));
            return;
        }
        // The table is held exclusively from here on, so it is closed on both ways out, after the
        // screen and after an exception, which is then passed on.
        try {
            Table& selection = *m_session.area(kFieldSelectionTable);
            // Only an empty table is filled, so choices made earlier are kept.
            if (selection.count() == 0) {
                buildFieldSelection(selection, m_session.startup.versioncode);
            }
            SkuAddUpdateFieldSelection screen(selection);
            m_session.screens().show(screen);
        } catch (...) {
            core::closedbf(m_session, kFieldSelectionTable);
            throw;
        }
        core::closedbf(m_session, kFieldSelectionTable);
    });
}

void SkuAddUpdate::import() {
    guarded([&] {
        // An update needs to know which fields to write. Answering No goes back to the review with
        // nothing written. Answering Yes imports new SKUs only, and the option stays off for this
        // screen, so a second try does not ask again.
        if (m_updateExisting && !fieldSelectionBuilt(m_session)) {
            if (!m_session.ui().yesno(std::string(kNoFieldSelectionQuestion))) {
                return;
            }
            m_updateExisting = false;
        }
        SkuImportOptions options;
        options.updateExisting = m_updateExisting;
        if (m_updateExisting) {
            options.updateFields = chosenUpdateFields(m_session);
        }
        // Read once, so all rows carry the same date even if the import runs past midnight.
        options.today = m_session.clock().today();
        SkuImportCounts counts;
        std::string error;
        // In SQL mode the item tables live on the server; the work areas of those names
        // are read-only copies, fetched again once the server took the import.
        bool written = false;
        if (m_session.sql.glsql) {
            written = writeImportedSkusOnServer(m_session, m_rows, options, counts, error);
        } else {
            Table* skumast = core::openedTable(m_session, "skumast", m_session.dataSet.datadir);
            Table* skus = core::openedTable(m_session, "skus", m_session.dataSet.datadir);
            // Leaves the review open with nothing written.
            if (skumast == nullptr || skus == nullptr) {
                return;
            }
            written = writeImportedSkus(*skumast, *skus, m_rows, options, counts, error);
        }
        // After a failure the review stays open with its rows and edits, so the import can be
        // tried again. It closes only after success.
        if (!written) {
            m_session.ui().message(error);
            return;
        }
        m_session.ui().messblue(skuImportCompletedText(counts, m_updateExisting));
        close();
    });
}

void sku_add_update(core::Session& session) {
    // Without the work table there is nothing to review, and the screen's constructor would throw.
    if (session.area(kWorkTable) == nullptr) {
        return;
    }
    SkuAddUpdate screen(session);
    session.screens().show(screen);
}

void registerSkuAddUpdateModules(core::Modules& modules) {
    // The launcher takes no arguments; any that are passed are ignored.
    modules.add("sku_add_update",
                [](core::Session& session, const std::vector<Value>&) { sku_add_update(session); });
}

}  // namespace quorvane::inventory
