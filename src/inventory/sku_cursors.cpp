/*
 * Copies the SKUS and SKUMAST rows of an ODBC server into local work tables and sends edits back.
 * SPTCursors opens the connection, runs the selects and works out which server column each result
 * column is written to. CursorsImpl loads those results into session areas and, for the SKU and
 * SKUS_SKU work tables, keeps the rows as read, so that TableUpdate can choose between delete,
 * insert and update by comparing. A fill therefore has to come before TableUpdate, and beginWrites
 * before holdItemTables. Between beginWrites and its commit or rollback, several write-backs share
 * one transaction. The closing part builds the version text and shuts a session's cursors down.
 */
#include "inventory/sku_cursors.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>

#include "inventory/sku_work_tables.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::inventory {

using core::Session;

namespace {

using platform::OdbcParam;
using platform::Record;
using platform::Table;
using platform::TableSchema;
using platform::Value;

/// How long holdItemTables waits for another session's hold of the item tables.
constexpr int kHoldWaitSeconds = 30;

constexpr const char* kNullConnection = "This.oSPTCursors is null (It has not been initialized).  ";

// Text made up only of blanks counts as empty, and a value of another type fails the test without
// its text being read.
bool isNonEmptyText(const Value& v) {
    return v.isText() && !platform::alltrim(v.text()).empty();
}

// Compares names without regard to case or surrounding blanks, so " sku " equals "SKU". Column
// names need this because servers differ in the case they report.
bool sameName(std::string_view a, std::string_view b) {
    return platform::upper(platform::alltrim(a)) == platform::upper(platform::alltrim(b));
}

bool containsNoCase(std::string_view text, std::string_view word) {
    return platform::upper(text).find(platform::upper(word)) != std::string::npos;
}

// The field is lowered before the search, so an entry in kStockCounters matches only if it is
// itself in lower case. A match changes how updateRow writes the field: as a difference, not as a
// value.
bool isStockCounter(std::string_view field) {
    return std::find(kStockCounters.begin(), kStockCounters.end(), platform::lower(field)) !=
           kStockCounters.end();
}

/// What an updatable work table was read with: the result's description and, by the work
/// table's record number, the row as it came from the server.
struct Buffer {
    // updateNames and the column order in this result drive the later write-back, so the result
    // has to come from the same read as the two maps below.
    SPTCursors::Result result;
    std::vector<std::string> keyFields;  // local field names of the key
    std::map<int64_t, Record> originals;
    // One entry per column, in the order of result.rows.columns, with no value where the server
    // held NULL. updateRow needs this to choose between "IS NULL" and "= ?" in its check.
    std::map<int64_t, std::vector<std::optional<std::string>>> rawOriginals;
};

// Owns the server connection, the as-read buffers and the state of the open transaction. Without a
// connection the object still exists: its server methods then return false, most of them after a
// message.
class CursorsImpl final : public Cursors {
public:
    explicit CursorsImpl(Session& session) : m_session(session) {}

    void setConnection(std::unique_ptr<SPTCursors> spt) { m_spt = std::move(spt); }

    bool connected() const override { return m_spt != nullptr; }

    // Both copies are read whole, without a key and not updatable, so they get no Buffer and
    // TableUpdate refuses their names. Only SKUS asks for its DESCRIP column under extra names as
    // well.
    bool RequerySKUS() override { return downloadCopy("skus", "SKUS", true); }
    bool RequerySKUMast() override { return downloadCopy("skumast", "SKUMAST", false); }
    bool SetSKUS() override { return RequerySKUS(); }
    bool SetSKUMast() override { return RequerySKUMast(); }

    bool SetSKU(const std::vector<Value>& arguments) override {
        return fetchByKey("SETSKU", "SKU", "SKUMAST", "sku", arguments);
    }

    // This fill and SetSKUS_SKU share the work table SKUS_SKU, so whichever runs later replaces
    // the other's rows together with the as-read buffer. Edits not yet sent by TableUpdate are
    // lost at that point.
    bool SetSKUS_SKU_ByItem(const std::vector<Value>& arguments) override {
        return fetchByKey("SETSKUS_SKU_BYITEM", "SKUS_SKU", "SKUS", "item", arguments);
    }

    bool SetSKUS_SKU(const std::vector<Value>& arguments) override {
        return fetchByKey("SETSKUS_SKU", "SKUS_SKU", "SKUS", "sku", arguments);
    }

    // Looks the item up in the local SKUS copy, not on the server, so the answer is as old as the
    // last requery. The result is empty for a bad argument, a closed copy, an unknown item and
    // also an item that several rows share.
    std::string GetSKUFromItem(const std::vector<Value>& arguments) override {
        if (arguments.size() != 1 || !isNonEmptyText(arguments[0])) {
            m_session.ui().message("Invalid or empty parameter.  GETSKUFROMITEM");
            return {};
        }
        Table* skus = m_session.area("skus");
        if (skus == nullptr) {
            m_session.ui().message(
                "Cannot find cursor SKUS.  The cursor must be open to use: GETSKUFROMITEM");
            return {};
        }
        platform::Database& db = skus->database();
        auto st = db.connection().prepare("SELECT sku FROM " + db.qualified(skus->physicalName()) +
                                          " WHERE item = ?");
        st->bind(1, arguments[0]);
        std::vector<std::string> found;
        while (st->step()) {
            found.push_back(st->columnText(0));
        }
        // Two rows for one item give no answer instead of an arbitrary first one, even if both
        // rows name the same SKU.
        return found.size() == 1 ? found.front() : std::string();
    }

    // Builds the SKUList work table from a join on the server. The inner join leaves out a SKUS
    // row without a SKUMAST row and the reverse. An argument that is missing, blank or yields no
    // order falls back to item, ascending.
    bool CreateSKUListCursor(const std::vector<Value>& arguments) override {
        if (!m_spt) {
            m_session.ui().message(std::string(kNullConnection) + "CREATESKULISTCURSOR");
            return false;
        }
        auto list = m_session.store().registry().layout("SKUList");
        std::vector<SkuListOrder> order;
        if (arguments.size() == 1 && isNonEmptyText(arguments[0])) {
            order = skuListOrder(*list, arguments[0].text());
        }
        if (order.empty()) {
            order = {{"item", false}};
        }
        platform::OdbcConnection& c = m_spt->connection();
        // The aliases are quoted because one of them, DESC, is a reserved word in SQL. The ORDER
        // BY below refers to these same aliases in capitals, so the two spellings must stay alike.
        auto as = [&](std::string_view expression, std::string_view column) {
            return std::string(expression) + " AS " + c.quoted(platform::upper(column));
        };
        // The available figure is computed by the server: 10 on hand, 2 safety stock and 3
        // reserved give 5. If one of the three is NULL, the result is NULL too.
        std::string sql = "SELECT " + as("S.ITEM", "item") + ", " + as("S.DESCRIP", "desc") + ", " +
                          as("S.CAT_UNLIST", "cat_unlist") + ", " + as("M.ONHAND", "onhand") +
                          ", " + as("M.RESERVED", "reserved") + ", " +
                          as("M.ONHAND - M.SAFESTK - M.RESERVED", "available") + ", " +
                          as("M.UNLIST", "unlist") + ", " + as("M.TAXABLE", "taxable") + ", " +
                          as("M.DEPT", "dept") + ", " + as("M.SETSKU", "setsku") + ", " +
                          as("M.SAFESTK", "safestk") + ", " + as("M.ONORDER", "onorder") + ", " +
                          as("S.ACTIVE", "sactive") + ", " + as("M.ACTIVE", "mactive") + ", " +
                          as("S.SKU", "sku") +
                          " FROM SKUS S INNER JOIN SKUMAST M ON S.SKU = M.SKU ORDER BY ";
        for (size_t i = 0; i < order.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + c.quoted(platform::upper(order[i].column)) +
                   (order[i].descending ? " DESC" : " ASC");
        }
        platform::OdbcResult rows;
        std::string error;
        // The query runs before the old SKUList is closed, so a failure leaves the previous list
        // in place. No message is shown here; the caller sees only false.
        if (!c.query(sql, {}, rows, error)) {
            return false;
        }
        const int sactive = rows.column("sactive");
        const int mactive = rows.column("mactive");
        const platform::FieldDef logical{"active", 'L', 1, 0};
        // The column goes at the end, so the two positions looked up above stay valid. Each row
        // then gets exactly one extra cell to match it; a row without it would be one short of the
        // column list.
        rows.columns.push_back({"active", 0});
        for (auto& row : rows.rows) {
            // A row is active only if both its SKUS and its SKUMAST side are: active on one and
            // inactive on the other gives "0". The cell is text because the result rows hold
            // server texts.
            const bool both =
                platform::odbcFieldValue(logical, row[static_cast<size_t>(sactive)]).logical() &&
                platform::odbcFieldValue(logical, row[static_cast<size_t>(mactive)]).logical();
            row.emplace_back(both ? "1" : "0");
        }
        // The selected area is noted before areas are closed and added and is put back at the end,
        // so building the list does not change where the caller is working.
        const std::string selected = m_session.selected();
        (void)m_session.closeArea("SKUList");
        Table& table =
            m_session.addArea(platform::WorkTable::create(m_session.store().work(), list));
        platform::appendOdbcRows(rows, table);
        m_session.select(selected);
        return true;
    }

    // Sends the pending changes of one work table: first rows that have vanished from it, then the
    // current row only. Edits in other rows stay unsent until the table stands on them and this is
    // called again. With force, an update skips the comparison with the values as read.
    bool TableUpdate(std::string_view workTable, bool force) override {
        const std::string name = platform::upper(platform::alltrim(workTable));
        if (name != "SKU" && name != "SKUS_SKU") {
            return false;
        }
        Table* table = m_session.area(name);
        if (table == nullptr) {
            return false;
        }
        if (!m_spt) {
            m_session.ui().message(std::string(kNullConnection) + "TABLEUPDATE");
            return false;
        }
        // The buffer exists only after a fill by fetchWork. Without it there is nothing to compare
        // with, so the call fails instead of guessing what changed.
        auto buffer = m_buffers.find(name);
        if (buffer == m_buffers.end() || !buffer->second.result.updatable) {
            return false;
        }
        Buffer& b = buffer->second;
        if (!sendDeletions(b, *table)) {
            return false;
        }
        if (table->eof()) {
            return true;  // no current row: nothing more to send
        }
        // The record number decides the kind of write: one that was in the fill, or was sent
        // since, is updated, while an unknown one is a row added locally and is inserted.
        const Record current = table->record();
        auto original = b.originals.find(current.recno());
        const bool sent =
            original == b.originals.end()
                ? insertRow(b, current)
                : updateRow(b, current, original->second, b.rawOriginals[current.recno()], force);
        // The row just sent becomes the new baseline. A second call without edits then finds no
        // difference, and a counter moved from 10 to 7 is not sent as -3 twice.
        if (sent) {
            b.originals.insert_or_assign(current.recno(), current);
            b.rawOriginals[current.recno()] = rawOf(b, current);
        }
        return sent;
    }

    // Opens the transaction that later write-backs join. Calling it again while one is open
    // returns true and does not nest, so a single commit or rollback ends it for everyone.
    bool beginWrites() override {
        if (!m_spt || m_holding) {
            return m_holding;
        }
        std::string error;
        if (!m_spt->connection().begin(error)) {
            return reportServerError(error);
        }
        m_holding = true;
        return true;
    }
    // Without an open transaction this returns false, so a stray commit is not taken for success.
    bool commitWrites() override {
        if (!m_holding) {
            return false;
        }
        // The flag is cleared before the result is known: whatever the commit returns, later
        // updates open their own transaction again.
        m_holding = false;
        std::string error;
        return m_spt->connection().commit(error) || reportServerError(error);
    }
    void rollbackWrites() override {
        if (m_holding) {
            m_holding = false;
            m_spt->connection().rollback();
        }
    }

    // Keeps other sessions from writing the item tables until the transaction ends, which is why
    // it refuses to run outside beginWrites. A failure returns false without a message and leaves
    // the transaction open for the caller to roll back.
    bool holdItemTables() override {
        if (!m_holding) {
            return false;
        }
        platform::OdbcConnection& c = m_spt->connection();
        std::string error;
        if (containsNoCase(c.dbmsName(), "PostgreSQL")) {
            // The timeout must be set first, because it bounds the wait of the LOCK TABLE that
            // follows. SET LOCAL ends with the transaction, so later work on the connection keeps
            // its usual timeout. The lock mode blocks writers and other holders but lets plain
            // reads go on.
            return c.execute("SET LOCAL lock_timeout = '" + std::to_string(kHoldWaitSeconds) + "s'",
                             {}, error) &&
                   c.execute("LOCK TABLE SKUMAST, SKUS IN SHARE ROW EXCLUSIVE MODE", {}, error);
        }
        // A write of no row takes the database's write lock for the rest of the
        // transaction; the driver's busy timeout bounds the wait.
        return c.execute("UPDATE SKUMAST SET SKU = SKU WHERE 1 = 0", {}, error);
    }

    // Deletes the given SKUs from both server tables as one unit, so one failing statement undoes
    // the deletes before it. The local copies are touched only after the commit has succeeded. An
    // empty list commits nothing and returns true.
    bool DeleteSKUs(const std::vector<std::string>& skus) override {
        if (!m_spt) {
            m_session.ui().message(std::string(kNullConnection) + "TABLEUPDATE");
            return false;
        }
        platform::OdbcConnection& c = m_spt->connection();
        // If a transaction is already open, the deletes join it, and the commit or rollback below
        // then ends it along with the writes made in it earlier.
        if (!beginWrites()) {
            return false;
        }
        for (const std::string& sku : skus) {
            for (const char* table : {"SKUS", "SKUMAST"}) {
                // Unquoted, as the server's own statements name its tables and columns:
                // each server folds the names its own way.
                std::string error;
                if (!c.execute(std::string("DELETE FROM ") + table + " WHERE SKU = ?",
                               {OdbcParam(Value(sku))}, error)) {
                    // The rollback comes before the message, so the transaction's locks are not
                    // held while the user reads it.
                    rollbackWrites();
                    return reportServerError(error);
                }
            }
        }
        if (!commitWrites()) {
            return false;
        }
        // The local copies follow the server at once, so the session does not list what
        // is gone until its next re-read.
        for (const char* alias : {"skus", "skumast"}) {
            Table* copy = m_session.area(alias);
            if (copy == nullptr) {
                continue;
            }
            auto statement = copy->database().connection().prepare(
                "DELETE FROM " + copy->database().qualified(copy->physicalName()) +
                " WHERE sku = ?");
            for (const std::string& sku : skus) {
                statement->reset();
                statement->bind(1, Value(sku));
                // A delete yields no rows; the loop only steps the statement to its end so that it
                // takes effect. The reset above makes it ready for the next SKU.
                while (statement->step()) {
                }
            }
        }
        return true;
    }

    void Destroy() override {
        // An open transaction is rolled back while the connection still exists. Once m_spt is
        // gone, rollbackWrites would have nothing to call.
        if (m_holding) {
            rollbackWrites();
        }
        m_spt.reset();
        m_buffers.clear();
    }

private:
    /// Server texts of a row as it now stands on the server, for the optimistic check of
    /// the next write-back (never NULL after we wrote it).
    static std::vector<std::optional<std::string>> rawOf(const Buffer& b, const Record& row) {
        // Cells are added in the order of the result's columns, and a field the work table lacks
        // still takes its place. updateRow indexes this vector by column position, so leaving one
        // out would shift the rest.
        std::vector<std::optional<std::string>> raw;
        for (const platform::OdbcColumn& col : b.result.rows.columns) {
            raw.emplace_back(row.has(col.name)
                                 ? std::optional<std::string>(row.get(col.name).display())
                                 : std::nullopt);
        }
        return raw;
    }

    /// Deletes on the server each row read into the work table that is no longer in it (the
    /// one-row copy emptied), found by its key as read; an item-map row also by its SKU, so
    /// an item number another SKU shares keeps that SKU's row.
    bool sendDeletions(Buffer& b, Table& table) {
        std::vector<int64_t> gone;
        {
            // The search moves through the table, while TableUpdate goes on to read the current
            // row, so the moves stay inside this scope. Record numbers are only collected here and
            // the server is called afterwards.
            platform::KeptPlace kept(table);
            for (const auto& entry : b.originals) {
                if (!table.go(entry.first)) {
                    gone.push_back(entry.first);
                }
            }
        }
        platform::OdbcConnection& c = m_spt->connection();
        for (int64_t recno : gone) {
            const Record& original = b.originals.at(recno);
            std::vector<std::string> keys = b.keyFields;
            // For a fill by item, the keys grow from item to item and sku. Filled by SKU, the key
            // list already holds both and nothing is added.
            if (original.has("sku") && original.has("item") &&
                std::find(keys.begin(), keys.end(), "sku") == keys.end()) {
                keys.emplace_back("sku");
            }
            std::string where;
            std::vector<OdbcParam> params;
            for (const std::string& key : keys) {
                where += (where.empty() ? "" : " AND ") + c.quoted(serverColumn(b, key)) + " = ?";
                params.emplace_back(original.get(key));
            }
            std::string error;
            // Without key columns there would be no condition and the delete would reach the whole
            // table, so that case returns false before a statement is sent.
            if (where.empty() ||
                !c.execute("DELETE FROM " + b.result.serverTable + " WHERE " + where, params,
                           error)) {
                return !where.empty() && reportServerError(error);
            }
            // Forgotten only after the server accepted the delete. If a later row fails, the ones
            // already done are not sent again, and the failed one is tried at the next call.
            b.originals.erase(recno);
            b.rawOriginals.erase(recno);
        }
        return true;
    }

    /// The local field a result column fills.
    static std::string fieldOf(std::string_view column) { return platform::lower(column); }

    // Only columns that came with the result and exist in the work table are sent. Two such
    // columns, SKU and ITEM, give two names, two marks and two parameters in the same order. Other
    // server columns are left to their defaults.
    bool insertRow(Buffer& b, const Record& row) {
        std::string columns;
        std::string marks;
        std::vector<OdbcParam> params;
        platform::OdbcConnection& c = m_spt->connection();
        for (const auto& [column, server] : b.result.updateNames) {
            if (!row.has(fieldOf(column))) {
                continue;
            }
            columns += (columns.empty() ? "" : ", ") + c.quoted(server);
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(row.get(fieldOf(column)));
        }
        if (params.empty()) {
            return false;
        }
        std::string error;
        return c.execute("INSERT INTO " + b.result.serverTable + " (" + columns + ") VALUES (" +
                             marks + ")",
                         params, error) ||
               reportServerError(error);
    }

    // Writes the changed fields of one row. Stock counters go as differences and are not checked,
    // so two sessions can both move them; other fields are set outright and, unless forced, only
    // if the server still holds the value as read.
    bool updateRow(Buffer& b, const Record& row, const Record& original,
                   const std::vector<std::optional<std::string>>& raw, bool force) {
        platform::OdbcConnection& c = m_spt->connection();
        std::string sets;
        std::vector<OdbcParam> setParams;
        std::string checks;
        std::vector<OdbcParam> checkParams;
        for (const auto& [column, server] : b.result.updateNames) {
            const std::string field = fieldOf(column);
            // Unchanged fields are left out of both the SET and the check, so another user's
            // change to a different column of the same row neither blocks this update nor is
            // overwritten by it.
            if (!row.has(field) || row.get(field) == original.get(field)) {
                continue;
            }
            const std::string target = c.quoted(server);
            if (isStockCounter(field) && row.get(field).isNumeric()) {
                // The change this work row made, added to whatever the server holds now.
                sets += (sets.empty() ? "" : ", ") + target + " = COALESCE(" + target + ", 0) + ?";
                // Read as 10 and now 7, the counter sends -3; if the server has meanwhile gone to
                // 8, it ends at 5 and not at 7. A NULL on the server counts as 0. The subtraction
                // stays in integers when both values are integers.
                const Value& now = row.get(field);
                const Value& was = original.get(field);
                setParams.emplace_back(now.isInteger() && was.isInteger()
                                           ? Value(now.integer() - was.integer())
                                           : Value(now.decimal() - was.decimal()));
                continue;
            }
            sets += (sets.empty() ? "" : ", ") + target + " = ?";
            setParams.emplace_back(row.get(field));
            if (!force) {
                const int at = b.result.rows.column(column);
                // In SQL a comparison "= NULL" is not true for any row, so a column read as NULL
                // has to be checked with IS NULL and adds no parameter. Otherwise the update would
                // fail as if someone else had changed the row.
                if (at >= 0 && !raw.empty() && !raw[static_cast<size_t>(at)]) {
                    checks += " AND " + target + " IS NULL";
                } else {
                    checks += " AND " + target + " = ?";
                    checkParams.emplace_back(original.get(field));
                }
            }
        }
        // Nothing differs from the row as read, so the call succeeds without contacting the
        // server.
        if (sets.empty()) {
            return true;
        }
        // The row is always found by its key as read, so a write-back never reaches more
        // than the row it came from.
        std::string where;
        std::vector<OdbcParam> keyParams;
        for (const std::string& key : b.keyFields) {
            where += (where.empty() ? "" : " AND ") + c.quoted(serverColumn(b, key)) + " = ?";
            keyParams.emplace_back(original.get(key));
        }
        if (where.empty()) {
            return false;
        }
        // Parameters are bound by position, so they must follow the statement: SET values, then
        // keys, then checks. Changing a text from A to B in a row with one key sends B, the key,
        // A.
        std::vector<OdbcParam> params = setParams;
        params.insert(params.end(), keyParams.begin(), keyParams.end());
        params.insert(params.end(), checkParams.begin(), checkParams.end());
        std::string error;
        // Inside held writes the holder commits or rolls back the whole; otherwise the
        // update is a transaction of its own.
        const bool own = !m_holding;
        if (own && !c.begin(error)) {
            return reportServerError(error);
        }
        int64_t changed = 0;
        if (!c.execute(
                "UPDATE " + b.result.serverTable + " SET " + sets + " WHERE " + where + checks,
                params, error, &changed)) {
            if (own) {
                c.rollback();
            }
            return reportServerError(error);
        }
        // Exactly one row has to match. In a transaction of its own the update is undone here;
        // inside held writes only false is returned, and the holder must roll back to undo it.
        if (changed != 1) {
            // Changed by another user since it was read (0), or a key that is not one row.
            if (own) {
                c.rollback();
            }
            return false;
        }
        return !own || c.commit(error) || reportServerError(error);
    }

    // Translates a local field into the server's spelling, which matters because the name is
    // quoted afterwards: for desc it returns the DESCRIP column. A field without an entry is
    // passed through unchanged.
    static std::string serverColumn(const Buffer& b, std::string_view field) {
        for (const auto& [column, server] : b.result.updateNames) {
            if (sameName(column, field)) {
                return server;
            }
        }
        return std::string(field);
    }

    // Returns false in each case, so callers can end with "return sent ||
    // reportServerError(error)" and both report and fail in one step.
    bool reportServerError(const std::string& error) {
        m_session.ui().message("The changes could not be sent to the server.  " + error +
                               "  TABLEUPDATE");
        return false;
    }

    // Reads a whole server table into a local area. The old copy is replaced only after the read
    // has succeeded, so a failed requery leaves the previous data usable.
    bool downloadCopy(const std::string& alias, const std::string& serverTable, bool withDesc) {
        if (!m_spt) {
            m_session.ui().message(std::string(kNullConnection) + "REQUERY");
            return false;
        }
        platform::OdbcConnection& c = m_spt->connection();
        std::string select = "SELECT *";
        if (withDesc) {
            select += ", DESCRIP AS " + c.quoted("DESC") + ", DESCRIP AS DESC_";
        }
        SPTCursors::Result result;
        if (!m_spt->GetSPTCursor({Value(alias), Value(serverTable), Value("SKU"), Value(select),
                                  Value(""), Value(false)},
                                 {}, result)) {
            return false;
        }
        replaceArea(alias, alias, result);
        return true;
    }

    /// A fill of a work table by one key (one text argument, else the method's message).
    bool fetchByKey(const char* method, const char* work, const char* table, const char* key,
                    const std::vector<Value>& arguments) {
        // A blank text passes this test on purpose of the lookup chain: fetchWork turns it into an
        // empty work table, not an error.
        if (arguments.size() != 1 || !arguments[0].isText()) {
            m_session.ui().message(std::string("Invalid parameter.  ") + method);
            return false;
        }
        return fetchWork(work, table, key, arguments);
    }

    // Fills a work table by key and records each row as read, which is what makes a later
    // TableUpdate possible. A key without a match still succeeds and leaves an empty table that
    // new rows can be added to.
    bool fetchWork(const std::string& name, const std::string& serverTable, const std::string& key,
                   const std::vector<Value>& arguments) {
        if (!m_spt) {
            m_session.ui().message(std::string(kNullConnection) + "SET");
            return false;
        }
        if (arguments.size() != 1 || !arguments[0].isText()) {
            m_session.ui().message("Invalid parameter. SET");
            return false;
        }
        platform::OdbcConnection& c = m_spt->connection();
        std::string select = "SELECT *";
        if (name == "SKUS_SKU") {
            select += ", DESCRIP AS " + c.quoted("DESC");
        }
        SPTCursors::Result result;
        if (!m_spt->GetSPTCursor({Value(name), Value(serverTable), Value(platform::upper(key)),
                                  Value(select), Value("where " + key + " = ?"), Value(true)},
                                 {OdbcParam(arguments[0])}, result)) {
            return false;
        }
        // An empty key names no stock record and no item (an unknown item's SKU comes here
        // empty), even where a server row with an empty key has crept in.
        if (platform::alltrim(arguments[0].text()).empty()) {
            // Only the rows go; the column list stays, because insertRow needs it to write a row
            // that is added to the empty table.
            result.rows.rows.clear();
        }
        Table& table = replaceArea(name, name, result);
        Buffer b;
        b.keyFields = {key};
        // An item-map row is one item: filled by SKU, several rows may share the key, and
        // each is written back to its own row only.
        if (name == "SKUS_SKU" && key == "sku" && result.rows.column("item") >= 0) {
            b.keyFields.push_back("item");
        }
        // Walks the result rows in step with the table, so record and server texts are paired by
        // position. This relies on the table holding the rows in the order of the result; a table
        // with more records than the result would make at() throw.
        size_t i = 0;
        for (table.goTop(); !table.eof(); table.skip(1), ++i) {
            b.originals.emplace(table.recno(), table.record());
            b.rawOriginals.emplace(table.recno(), result.rows.rows.at(i));
        }
        table.goTop();
        // Moved only after the loop, which still reads the rows. The buffer is stored last because
        // replaceArea has just erased the entry of the same name.
        b.result = std::move(result);
        m_buffers.insert_or_assign(name, std::move(b));
        return true;
    }

    // Closes the area, recreates it from its layout and fills it, then restores the selection. The
    // returned reference is to the new table; references to the old one must not be used after
    // this call.
    Table& replaceArea(const std::string& alias, const std::string& layoutName,
                       const SPTCursors::Result& result) {
        const std::string selected = m_session.selected();
        (void)m_session.closeArea(alias);
        // The as-read rows are keyed by record number. Kept for the new table, they would make
        // unrelated rows look edited or deleted at the next TableUpdate.
        m_buffers.erase(platform::upper(alias));
        Table& table = m_session.addArea(platform::WorkTable::create(
            m_session.store().work(), m_session.store().registry().layout(layoutName), alias));
        platform::appendOdbcRows(result.rows, table);
        m_session.select(selected);
        return table;
    }

    Session& m_session;
    std::unique_ptr<SPTCursors> m_spt;
    // Lookups use the capital form of the name, so an entry stored under another spelling would
    // not be found by TableUpdate.
    std::map<std::string, Buffer> m_buffers;  // by work-table name in capitals
    // While true, updateRow neither begins nor commits a transaction and leaves both to the
    // holder.
    bool m_holding = false;                    // inside beginWrites()
};

}  // namespace

// --- SPTCursors ----------------------------------------------------------------------

SPTCursors::SPTCursors(Session& session, std::unique_ptr<platform::OdbcConnection> connection)
    : m_session(session), m_connection(std::move(connection)) {}

SPTCursors::~SPTCursors() = default;

// Connects and prepares the connection, returning nothing after a message if a step fails. User
// and password may be empty texts, but the data source name may not. The unique pointer closes a
// half-prepared connection on each early return.
std::unique_ptr<SPTCursors> SPTCursors::Init(Session& session, const Value& dsn,
                                             const Value& userId, const Value& password) {
    if (!dsn.isText() || !userId.isText() || !password.isText() ||
        platform::alltrim(dsn.text()).empty()) {
        session.ui().message("Invalid parameters. INIT");
        return nullptr;
    }
    std::string error;
    auto connection = platform::OdbcConnection::connect(platform::alltrim(dsn.text()),
                                                        userId.text(), password.text(), error);
    if (!connection) {
        session.ui().message("Error getting a Connection Handle to the remote server.  INIT");
        return nullptr;
    }
    if (!connection->setSynchronous(error)) {
        platform::SystemBox box;
        box.text = "Error setting synchronous connection property";
        box.title = "Connection Results.  INIT";
        (void)session.ui().systemBox(box);
        return nullptr;
    }
    // Only SQL Server needs to be told to read double quotes as identifiers; the other
    // servers do so by the standard and would reject the statement.
    if (containsNoCase(connection->dbmsName(), "SQL Server") &&
        !connection->execute("SET QUOTED_IDENTIFIER ON", {}, error)) {
        session.ui().message("Error sending 'SET QUOTED_IDENTIFIER ON' to the server.   INIT");
        return nullptr;
    }
    return std::unique_ptr<SPTCursors>(new SPTCursors(session, std::move(connection)));
}

// Builds and runs a select from loose arguments: name, table, key, then optionally a select
// clause, a where clause and an updatable flag. The result is filled only if the query succeeds;
// an updatable one then also gets its column mapping.
bool SPTCursors::GetSPTCursor(const std::vector<Value>& arguments,
                              const std::vector<OdbcParam>& keys, Result& result) {
    const size_t n = arguments.size();
    // Updatable is the default: only a sixth argument that is a logical false turns it off. With
    // five arguments the first half is already true, so the sixth is not read.
    const bool updatable = !(n >= 6 && arguments[5].isLogical()) || arguments[5].logical();
    if (n < 3 || !isNonEmptyText(arguments[0]) || !isNonEmptyText(arguments[1]) ||
        !isNonEmptyText(arguments[2])) {
        m_session.ui().message("Invalid parameter.  GETSPTCURSOR");
        return false;
    }
    const std::string name = platform::upper(platform::alltrim(arguments[0].text()));
    const std::string table = platform::alltrim(arguments[1].text());
    std::string select = "select *";
    if (n >= 4 && isNonEmptyText(arguments[3])) {
        // The whole clause is put in capitals, including any quoted name or literal in it, so
        // aliases passed here reach the server in capitals.
        select = platform::upper(platform::alltrim(arguments[3].text()));
        if (select.find("SELECT") == std::string::npos) {
            m_session.ui().message("Select clause must contain the word 'select' GETSPTCURSOR");
            return false;
        }
    }
    std::string where;
    std::vector<OdbcParam> params;
    if (n >= 5 && isNonEmptyText(arguments[4])) {
        where = platform::alltrim(arguments[4].text());
        if (!containsNoCase(where, "WHERE")) {
            m_session.ui().message("Where clause must contain the word 'where' GETSPTCURSOR");
            where.clear();
        } else {
            // The keys belong to the marks in the where clause, so they are passed on only with
            // it. If the clause is dropped, the parameter list stays empty and still matches the
            // statement.
            params = keys;
        }
    }
    std::string sql = select + " from " + table;
    if (!where.empty()) {
        sql += " " + where;
    }
    Result fetched;
    fetched.name = name;
    std::string error;
    if (!m_connection->query(sql, params, fetched.rows, error)) {
        m_session.ui().message("SQLExec could not create the cursor.  GETSPTCURSOR");
        return false;
    }
    result = std::move(fetched);
    if (updatable) {
        return MakeCursorUpdatable({Value(name), arguments[1], arguments[2]}, result);
    }
    return true;
}

// Checks the arguments and then works out, column by column, where the result is written back to.
// On failure the result is not marked updatable, which TableUpdate checks.
bool SPTCursors::MakeCursorUpdatable(const std::vector<Value>& arguments, Result& result) {
    std::string problems;
    if (arguments.size() != 3) {
        problems += "You must pass 3 parameters. ";
    }
    // A missing argument is replaced by a number, so it fails the text test below and gets its own
    // line. Two arguments give both "You must pass 3 parameters." and "pcKeyFieldList must be a
    // string." in one message.
    auto arg = [&](size_t i) { return i < arguments.size() ? arguments[i] : Value(int64_t{0}); };
    const Value cursor = arg(0);
    if (!cursor.isText()) {
        problems += "pcCursor must be a string. ";
    } else {
        if (!sameName(cursor.text(), result.name) || result.name.empty()) {
            problems += "Cannot find cursor: " + cursor.text() + ". ";
        }
        if (platform::alltrim(cursor.text()).empty()) {
            problems += "pcCursor cannot be empty. ";
        }
    }
    const Value table = arg(1);
    if (!table.isText()) {
        problems += "pcTable must be a string. ";
    } else if (platform::alltrim(table.text()).empty()) {
        problems += "pcTable cannot be empty. ";
    }
    const Value keys = arg(2);
    if (!keys.isText()) {
        problems += "pcKeyFieldList must be a string. ";
    } else if (platform::alltrim(keys.text()).empty()) {
        problems += "pcKeyFieldList cannot be empty. ";
    }
    if (!problems.empty()) {
        m_session.ui().message(problems + "MAKECURSORUPDATABLE");
        return false;
    }
    result.serverTable = platform::alltrim(table.text());
    result.keyFieldList = platform::alltrim(keys.text());
    result.updatableFieldList.clear();
    result.updateNameList.clear();
    result.updateNames.clear();
    // The server's own spelling of DESCRIP, which DESC is written back to.
    std::string descrip = "DESCRIP";
    for (const platform::OdbcColumn& col : result.rows.columns) {
        if (sameName(col.name, "DESCRIP")) {
            descrip = col.name;
        }
    }
    for (const platform::OdbcColumn& col : result.rows.columns) {
        // DESCRIP may appear in the result up to three times, under its own name, as DESC and as
        // DESC_. Only DESC is written back; letting the others through would name the same server
        // column more than once in one statement.
        if (sameName(col.name, "DESC_") || sameName(col.name, "DESCRIP")) {
            continue;
        }
        // The spelling comes from the result because insertRow and updateRow quote it. PostgreSQL,
        // for one, reports an unquoted column as descrip, and a quoted "DESCRIP" would not match
        // it.
        const std::string server = sameName(col.name, "DESC") ? descrip : col.name;
        result.updatableFieldList += (result.updatableFieldList.empty() ? "" : ",") + col.name;
        result.updateNameList += (result.updateNameList.empty() ? "" : ", ") + col.name + " " +
                                 result.serverTable + "." + server;
        result.updateNames.emplace_back(col.name, server);
    }
    result.updatable = true;
    return true;
}

// --- Cursors -------------------------------------------------------------------------

std::unique_ptr<Cursors> Cursors::create(Session& session, const Value& dsn, const Value& userId,
                                         const Value& password) {
    auto cursors = std::make_unique<CursorsImpl>(session);
    // The object is returned even when the arguments are wrong or the connection fails, so callers
    // have to ask connected() and not test the pointer.
    if (!dsn.isText() || !userId.isText() || !password.isText()) {
        session.ui().message("Invalid parameter(s).  Pass 'cDSN, cUserID, cPassword'  INIT");
        return cursors;
    }
    // Init has already told the user the cause of a failure, so the message below is a second one
    // that names the object affected.
    auto spt = SPTCursors::Init(session, dsn, userId, password);
    if (!spt) {
        session.ui().message("Object CURSORS could not create the SPT object.");
    }
    cursors->setConnection(std::move(spt));
    return cursors;
}

Cursors::~Cursors() = default;

// --- system_utilities ----------------------------------------------------------------

std::string system_utilities::GetProgramVersion(const std::vector<Value>& flags) const {
    // Without flags the bare version is returned. A first flag that is true adds the program type.
    std::string text = cprogramversion;
    if (!flags.empty() && flags[0].isLogical() && flags[0].logical()) {
        text = cprogramversion + " " + cprogramtype;
    }
    // The second flag counts by being a logical at all; its value is not read. It replaces what
    // the first flag chose, so two logical flags give version and date without the type.
    if (flags.size() >= 2 && flags[1].isLogical()) {
        text = cprogramversion + " " + cprogramdate;
    }
    return text;
}

// Takes the date from the program file's modification time, in local time. If no file is set or it
// cannot be read, the date stays empty and the call still returns true.
bool system_utilities::SetProgramVersion() {
    cprogramversion = platform::alltrim(m_buildText);
    cprogramtype = "(EXE)";
    cprogramdate.clear();
    struct stat info {};
    if (!m_programFile.empty() && ::stat(m_programFile.c_str(), &info) == 0) {
        std::tm local{};
        const std::time_t when = info.st_mtime;
        if (localtime_r(&when, &local) != nullptr) {
            char text[64];
            // The month in tm counts from 0 and the year from 1900, hence the additions: month 2
            // and year 125 print as 03 and 2025.
            std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1,
                          local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min,
                          local.tm_sec);
            cprogramdate = text;
        }
    }
    return true;
}

// Destroy runs before the pointer is dropped, so an open transaction is rolled back first. A
// second call finds the pointer empty and does nothing.
void closeSqlCursors(core::Session& session) {
    if (session.part<inventory::SkuWorkTableState>().gocursors) {
        session.part<inventory::SkuWorkTableState>().gocursors->Destroy();
        session.part<inventory::SkuWorkTableState>().gocursors.reset();
    }
}

}  // namespace quorvane::inventory
