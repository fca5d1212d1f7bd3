#include "core/next_numbers.h"

#include <algorithm>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/audit_log.h"
#include "core/open_error_log.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::core {

using platform::Database;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr std::chrono::milliseconds kRequestPause{2};

/// A numbered key as the caller named it, checked against the registry.
struct NumberKey {
    std::string table;  // trimmed, in the caller's case
    std::string field;
    const TableSchema* numbered = nullptr;
    std::string seekKey;  // padded upper-case table name and field name
};

/// `textKey`: a text key field is taken too (the draws that are never checked against the
/// numbered table), without a tag of its own.
std::optional<NumberKey> checkKey(Session& session, std::string_view table, std::string_view field,
                                  bool textKey = false) {
    NumberKey key;
    key.table = platform::alltrim(table);
    key.field = platform::alltrim(field);
    key.numbered = session.store().registry().find(key.table);
    const TableSchema& recnos = session.store().registry().get("recnos");
    size_t tableWidth = static_cast<size_t>(recnos.field("tablename")->width);
    size_t fieldWidth = static_cast<size_t>(recnos.field("fieldname")->width);
    std::string problem;
    if (key.numbered == nullptr) {
        problem = "the table " + key.table + " is not one of Quorvane's tables.";
    } else if (key.numbered->field(key.field) == nullptr) {
        problem = "the table " + key.table + " has no field " + key.field + ".";
    } else if (textKey && key.numbered->field(key.field)->kind() == platform::ValueKind::Text) {
        // Numbered, but neither ordered nor checked by the key: no tag needed.
    } else if (platform::ValueKind kind = key.numbered->field(key.field)->kind();
               kind != platform::ValueKind::Integer && kind != platform::ValueKind::Number) {
        problem = "the field " + key.field + " of the table " + key.table + " is not a number.";
    } else if (key.numbered->tag(key.field) == nullptr) {
        problem = "the table " + key.table + " has no index tag " + key.field + ".";
    } else if (key.table.size() > tableWidth || key.field.size() > fieldWidth) {
        problem = "the name " + key.table + " / " + key.field + " is too long for RECNOS.";
    }
    if (!problem.empty()) {
        session.ui().message("Unable to get a unique number: " + problem);
        return std::nullopt;
    }
    key.seekKey = platform::padRight(platform::upper(key.table), tableWidth) +
                  platform::padRight(platform::upper(key.field), fieldWidth);
    return key;
}

int64_t keyNumber(const Value& value) {
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isDecimal()) {
        return value.decimal().wholePart();
    }
    return 0;
}

/// The highest of a text key's values that read as a whole number (digits only, leading and
/// trailing blanks aside: "        42", "0017"); 0 when none does. Typed keys such as
/// "A1000" are passed over.
int64_t highestWholeText(Database& db, const std::string& physical,
                         const platform::FieldDef& field) {
    constexpr size_t kMostDigits = 18;  // fits int64 whatever the digits
    platform::Connection& c = db.connection();
    platform::Statement& st =
        c.cached("SELECT " + field.column() + " FROM " + db.qualified(physical));
    int64_t highest = 0;
    while (st.step()) {
        const std::string text = platform::alltrim(st.column(0, field.kind(), 0).text());
        if (text.empty() || text.size() > kMostDigits ||
            !std::all_of(text.begin(), text.end(),
                         [](char ch) { return ch >= '0' && ch <= '9'; })) {
            continue;
        }
        highest = std::max<int64_t>(highest, std::stoll(text));
    }
    st.reset();
    return highest;
}

/// The highest key of the numbered table: the key field of the last row in the order of
/// the tag named like it, among undeleted rows (for a text key, highestWholeText). Read on the session's own connection from
/// the table the session has open under that name (an archive year, say), else from the
/// data set. The session's table is left where it stood, without a controlling order.
int64_t highestKey(Session& session, const NumberKey& key) {
    const TableSchema& schema = *key.numbered;
    Database* db = nullptr;
    std::string physical;
    if (Table* area = session.area(schema.name())) {
        db = &area->database();
        physical = area->physicalName();
        // A table at its end is left on its last record in its order, one before its
        // beginning on its first, as callers of the number have always found it.
        if (area->eof() && area->recordCount() > 0) {
            area->goBottom();
        } else if (area->bof()) {
            area->goTop();
        }
        (void)area->setOrder("");
    } else {
        db = folderDatabase(session, session.dataSet.datadir);
        if (db == nullptr) {
            throw platform::StoreError(platform::StoreErrorCode::InvalidPath,
                                       "Invalid path or file name: " + session.dataSet.datadir);
        }
        physical = db->physicalName(schema);
    }
    const platform::FieldDef& field = *schema.field(key.field);
    if (field.kind() == platform::ValueKind::Text) {
        return highestWholeText(*db, physical, field);
    }
    const platform::CompiledTag& tag = *schema.tag(key.field);
    std::string last = tag.def.descending ? "" : " DESC";
    platform::Connection& c = db->connection();
    platform::Statement& st =
        c.cached("SELECT " + field.column() + " FROM " + db->qualified(physical) + " ORDER BY " +
                 tag.column + last + ", _recno" + last + " " + c.dialect().limit(1));
    int64_t highest = st.step() ? keyNumber(st.column(0, field.kind(), field.decimals)) : 0;
    st.reset();
    return highest;
}

/// The SQL of the next-number rows, from the registry's declaration of `recnos`.
struct RecnosSql {
    explicit RecnosSql(Session& session, Database& db) {
        const TableSchema& schema = session.store().registry().get("recnos");
        std::string all = db.qualified(db.physicalName(schema) + "__all");
        lockTable = db.connection().dialect().lockTableForInsertSql(all);
        select = "SELECT _recno, " + schema.field("lastnum")->column() + " FROM " + all +
                 " WHERE " + schema.tag("tablefield")->column + " = ? AND NOT _deleted" +
                 db.connection().dialect().lockRowsSuffix();
        update =
            "UPDATE " + all + " SET " + schema.field("lastnum")->column() + " = ? WHERE _recno = ?";
    }
    std::string lockTable, select, update;
};

/// A `recnos` row read under the engine's row lock in a write transaction of the
/// next-number connection; rolled back unless committed.
struct LockedRow {
    std::unique_ptr<platform::Transaction> tx;
    int64_t recno = 0;
    int64_t lastnum = 0;
};

enum class RowState { Granted, Missing, Refused };

/// One lock request on the row of a key.
RowState requestRow(Database& db, const RecnosSql& sql, const NumberKey& key, LockedRow& row) {
    platform::Connection& c = db.connection();
    try {
        auto tx = std::make_unique<platform::Transaction>(c);
        platform::Statement& st = c.cached(sql.select);
        st.bind(1, Value(key.seekKey));
        if (!st.step()) {
            st.reset();
            return RowState::Missing;
        }
        row.recno = st.columnInt(0);
        row.lastnum = st.columnInt(1);
        st.reset();
        row.tx = std::move(tx);
        return RowState::Granted;
    } catch (const platform::StoreError& e) {
        if (e.code() == platform::StoreErrorCode::InUse) {
            return RowState::Refused;
        }
        throw;
    }
}

/// Up to `requests` lock requests with a short pause between them.
RowState requestRow(Database& db, const RecnosSql& sql, const NumberKey& key, LockedRow& row,
                    int requests) {
    for (int request = 1; request <= requests; ++request) {
        RowState state = requestRow(db, sql, key, row);
        if (state != RowState::Refused) {
            return state;
        }
        if (request < requests) {
            std::this_thread::sleep_for(kRequestPause);
        }
    }
    return RowState::Refused;
}

/// Creates the row of a key with `lastnum` = seed unless another session made it first,
/// serialised against other creators. Refused when the table stayed locked for every
/// request; `created` says whether this call made the row.
RowState createRow(Session& session, Database& db, const RecnosSql& sql, const NumberKey& key,
                   int64_t seed, int requests, bool& created) {
    created = false;
    platform::Connection& c = db.connection();
    for (int request = 1; request <= requests; ++request) {
        try {
            platform::Transaction tx(c);
            if (!sql.lockTable.empty()) {
                c.exec(sql.lockTable);
            }
            auto recnos = db.open(session.store().registry().get("recnos"), "recnos");
            if (!recnos->setOrder("tablefield")) {
                throw std::logic_error("recnos has no tag tablefield");
            }
            if (!recnos->seek(Value(key.seekKey), platform::SeekMode::Exact)) {
                platform::Record row(recnos->schema());
                row.set("tablename", Value(key.table));
                row.set("fieldname", Value(key.field));
                row.set("lastnum", Value(seed));
                recnos->append(row);
                created = true;
            }
            recnos.reset();
            tx.commit();
            return RowState::Granted;
        } catch (const platform::StoreError& e) {
            if (e.code() != platform::StoreErrorCode::InUse) {
                throw;
            }
        }
        if (request < requests) {
            std::this_thread::sleep_for(kRequestPause);
        }
    }
    return RowState::Refused;
}

void unableToLock(Session& session, const NumberKey& key) {
    session.ui().message("Unable to lock record in RECNOS table for " + key.table + " / " +
                         key.field + ".");
}

int64_t nextNumber(Session& session, std::string_view table, std::string_view field,
                   bool validate, int64_t count = 1) {
    std::optional<NumberKey> key = checkKey(session, table, field, !validate);
    if (!key) {
        return -1;
    }
    Database& db = session.store().recnos(dataSetCode(session));
    RecnosSql sql(session, db);
    LockedRow row;
    RowState state = requestRow(db, sql, *key, row, kRecnosLockRequests);
    if (state == RowState::Missing) {
        if (session.login.debugmode &&
            !session.ui().yesno("Record not found in RECNOS table for " + key->table + " / " +
                                    key->field + ".  Create one?",
                                true)) {
            return -1;
        }
        bool created = false;
        state = createRow(session, db, sql, *key, highestKey(session, *key), kRecnosLockRequests,
                          created);
        if (created) {
            (void)RecnosLog(session, RecnosLogType::RowCreated, key->table, key->field);
        }
        if (state == RowState::Granted) {
            state = requestRow(db, sql, *key, row, kRecnosLockRequests);
        }
    }
    if (state != RowState::Granted) {
        unableToLock(session, *key);
        return -1;
    }

    int64_t newNumber = row.lastnum + 1;
    std::optional<int64_t> inconsistent;
    std::string upperTable = platform::upper(key->table);
    if (validate && !upperTable.starts_with("ORDERS") && !upperTable.starts_with("GIFTCERT")) {
        int64_t highest = highestKey(session, *key);
        if (highest >= newNumber) {
            inconsistent = highest;
        }
    }
    int64_t given = inconsistent ? *inconsistent + 1 : newNumber;
    platform::Statement& update = db.connection().cached(sql.update);
    update.bind(1, Value(given + count - 1));
    update.bind(2, Value(row.recno));
    update.step();
    update.reset();
    row.tx->commit();

    // Shown and logged once the number is committed, so the row is never held while a
    // message waits for the user.
    if (inconsistent) {
        if (session.login.debugmode) {
            session.ui().message(
                "ERROR: the GetRecNo function has found an data inconsistency.  "
                "NewRecNo = " +
                std::to_string(newNumber) + " Max " + key->table + "/" + key->field + " = " +
                std::to_string(*inconsistent));
        }
        (void)RecnosLog(session, RecnosLogType::NumberRaised, key->table, key->field, *inconsistent,
                        newNumber);
    }
    return given;
}

/// The highest value of the field among the undeleted rows, for `orders` `ordernum` only
/// among main orders (an empty `backodrnum`).
int64_t highestStored(Table& table, const std::string& field) {
    Database& db = table.database();
    const TableSchema& schema = table.schema();
    std::string column = schema.field(field)->column();
    std::string sql = "SELECT max(" + column + ") FROM " + db.qualified(table.physicalName());
    std::vector<Value> params;
    if (platform::upper(schema.name()) == "ORDERS" && platform::upper(field) == "ORDERNUM" &&
        schema.field("backodrnum") != nullptr) {
        const platform::FieldDef* backOrder = schema.field("backodrnum");
        sql += " WHERE " + backOrder->column() + " = ?";
        params.push_back(Value::blank(backOrder->kind()));
    }
    return db.connection().queryInt(sql, params).value_or(0);
}

}  // namespace

int64_t GetRecNo(Session& session, std::string_view table, std::string_view field) {
    return nextNumber(session, table, field, true);
}

int64_t GetRecNoBlock(Session& session, std::string_view table, std::string_view field,
                      int64_t count) {
    return nextNumber(session, table, field, true, std::max<int64_t>(count, 1));
}

int64_t GetRecNoNoValidate(Session& session, std::string_view table, std::string_view field) {
    return nextNumber(session, table, field, false);
}

bool SeedRecNo(Session& session, std::string_view table, std::string_view field, int64_t lastnum) {
    std::optional<NumberKey> key = checkKey(session, table, field);
    if (!key) {
        return false;
    }
    Database& db = session.store().recnos(dataSetCode(session));
    RecnosSql sql(session, db);
    bool created = false;
    if (createRow(session, db, sql, *key, lastnum, kRecnosLockRequests, created) !=
        RowState::Granted) {
        unableToLock(session, *key);
        return false;
    }
    if (created) {
        (void)RecnosLog(session, RecnosLogType::RowCreated, key->table, key->field);
    }
    return true;
}

bool Update_RECNOS_Table_With_Latest_Number(Session& session, std::string_view table,
                                            std::string_view field) {
    platform::WaitNotice notice(session.ui(),
                                "Updating RECNOS table for table:  " + platform::alltrim(table) +
                                    " field:  " + platform::alltrim(field));
    std::optional<NumberKey> key = checkKey(session, table, field);
    if (!key) {
        return false;
    }
    Database& db = session.store().recnos(dataSetCode(session));
    RecnosSql sql(session, db);
    LockedRow row;
    RowState state = requestRow(db, sql, *key, row);
    if (state == RowState::Missing) {
        bool created = false;
        if (createRow(session, db, sql, *key, 0, 1, created) == RowState::Granted) {
            state = requestRow(db, sql, *key, row);
        }
    }
    if (state != RowState::Granted) {
        return false;
    }
    Table* numbered = session.area(key->numbered->name());
    std::unique_ptr<Table> opened;
    if (numbered == nullptr) {
        Database* data = folderDatabase(session, session.dataSet.datadir);
        if (data == nullptr) {
            return false;
        }
        opened = data->open(*key->numbered, key->numbered->name());
        numbered = opened.get();
    }
    platform::Statement& update = db.connection().cached(sql.update);
    update.bind(1, Value(highestStored(*numbered, key->field)));
    update.bind(2, Value(row.recno));
    update.step();
    update.reset();
    row.tx->commit();
    return true;
}

std::string recnosLogName(const Session& session) {
    platform::Date today = session.clock().today();
    return "RECNOLOG" + std::to_string(today.month()) + "-" + std::to_string(today.year()) + ".TXT";
}

bool RecnosLog(Session& session, RecnosLogType type, std::string_view table, std::string_view field,
               int64_t highest, int64_t newNumber) {
    auto quoted = [](const std::string& value) { return "\"" + value + "\""; };
    std::string line = quoted(session.clock().now().toMdy()) + "," +
                       quoted(platform::alltrim(table)) + "," + quoted(platform::alltrim(field));
    if (type == RecnosLogType::RowCreated) {
        line += "," + quoted("Record not found in RECNOS");
    } else {
        line += "," + quoted("Data Inconsistency") + "," + quoted("Max") + "," +
                quoted(std::to_string(highest)) + "," + quoted("New") + "," +
                quoted(std::to_string(newNumber));
    }
    std::string entry = " " + line + "\r\n";

    std::string tempFolder = localFolder(session, session.dataSet.tempdir);
    if (tempFolder.empty()) {
        tempFolder = session.store().config().workstation.string();
    }
    // An empty or missing log folder is replaced by the temp folder in the user's row, as
    // the audit log does, so the entries are found where the setting says.
    const std::string logFolder = loginLogFolder(session, tempFolder);
    std::string name = recnosLogName(session);
    if (logFolder != tempFolder &&
        appendInOneWrite(std::filesystem::path(logFolder) / name, entry)) {
        return true;
    }
    return appendInOneWrite(std::filesystem::path(tempFolder) / name, entry);
}

}  // namespace quorvane::core
