/*
 * Reads the stored rows for many keys with a few IN statements instead of one look-up per key, and
 * returns them grouped by key. Both functions check field names against the table's schema, bind
 * the keys in chunks to a cached statement, and sort by _recno so that each key's rows come in
 * record order. They differ in how the last chunk is filled: whole-number keys always use one
 * statement size, codes use the nearest power of two.
 */
#include "clubs/stored_keys.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::clubs {

namespace {

/// The keys one statement of storedRowsByKey names; a shorter chunk repeats its last key.
constexpr size_t kKeysPerStatement = 256;
/// The codes one statement of storedRowsByCode names: fewer go in the smallest power of two
/// that holds them, the last repeated, so that few forms of it are kept.
constexpr size_t kCodesPerStatement = 64;

/// The name among storedRowsByCode's fields that reads a row's record number.
constexpr std::string_view kRecordNumber = "_recno";

// Each schema field named in a statement goes through here, so a misspelled name stops with a
// logic_error that tells table and field before any SQL is built from it.
const platform::FieldDef& fieldOf(const platform::TableSchema& schema, std::string_view name) {
    const platform::FieldDef* field = schema.field(name);
    if (field == nullptr) {
        throw std::logic_error("the table " + schema.name() + " has no field " +
                               std::string(name));
    }
    return *field;
}

}  // namespace

std::map<int64_t, std::vector<std::vector<platform::Value>>> storedRowsByKey(
    core::Session& session, std::string_view table, std::string_view key,
    const std::vector<int64_t>& keys, const std::vector<std::string_view>& fields) {
    std::map<int64_t, std::vector<std::vector<platform::Value>>> rows;
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(table);
    // An unknown table, one not stored yet or an empty key list gives an empty map. The later code
    // relies on the empty test: keys.size() - 1 would wrap around for no keys.
    if (db == nullptr || schema == nullptr || keys.empty() || !db->hasTable(*schema)) {
        return rows;
    }
    const std::string keyColumn = fieldOf(*schema, key).column();
    // Fixes the column places used below: 0 is the record number, 1 the key, and the asked fields
    // start at 2.
    std::string list = "_recno, " + keyColumn;
    for (std::string_view name : fields) {
        list += ", " + fieldOf(*schema, name).column();
    }
    std::string slots;
    for (size_t n = 0; n < kKeysPerStatement; ++n) {
        slots += n == 0 ? "?" : ", ?";
    }
    platform::Statement& st = db->connection().cached(
        "SELECT " + list + " FROM " + db->qualified(db->physicalName(*schema)) + " WHERE " +
        keyColumn + " IN (" + slots + ") ORDER BY _recno");
    // With 300 keys the first pass binds keys 0 to 255 and the second binds 256 to 299, then key
    // 299 for the 212 slots left. Repeats inside one IN list match no row twice, but a key that
    // falls in two chunks has its rows added by both, so each key is to be given once.
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        st.reset();
        for (size_t n = 0; n < kKeysPerStatement; ++n) {
            st.bind(static_cast<int>(n) + 1,
                    platform::Value(keys[std::min(first + n, keys.size() - 1)]));
        }
        while (st.step()) {
            std::vector<platform::Value> row{platform::Value(st.columnInt(0))};
            for (size_t f = 0; f < fields.size(); ++f) {
                const platform::FieldDef& field = fieldOf(*schema, fields[f]);
                row.push_back(st.column(static_cast<int>(f) + 2, field.kind(), field.decimals));
            }
            rows[st.columnInt(1)].push_back(std::move(row));
        }
        st.reset();
    }
    return rows;
}

std::map<std::string, std::vector<std::vector<platform::Value>>> storedRowsByCode(
    platform::Table& table, std::string_view key, const std::vector<std::string>& codes,
    const std::vector<std::string_view>& fields) {
    std::map<std::string, std::vector<std::vector<platform::Value>>> rows;
    if (codes.empty()) {
        return rows;
    }
    const platform::TableSchema& schema = table.schema();
    const std::string keyColumn = fieldOf(schema, key).column();
    std::string list = keyColumn;
    for (std::string_view name : fields) {
        list += ", " + (name == kRecordNumber ? std::string(kRecordNumber)
                                              : fieldOf(schema, name).column());
    }
    // The codes are trimmed like the keys of the result, so a caller finds its rows under the code
    // without trailing blanks.
    std::vector<std::string> trimmed;
    for (const std::string& code : codes) {
        trimmed.push_back(platform::rtrim(code));
    }
    platform::Database& db = table.database();
    for (size_t first = 0; first < trimmed.size(); first += kCodesPerStatement) {
        const size_t count = std::min(kCodesPerStatement, trimmed.size() - first);
        // Five codes give 8 slots, the fifth code bound four times; 70 codes give a pass of 64 and
        // one of 8. So at most seven list lengths occur, from 1 to 64.
        size_t slots = 1;
        while (slots < count) {
            slots *= 2;
        }
        std::string marks;
        for (size_t n = 0; n < slots; ++n) {
            marks += n == 0 ? "?" : ", ?";
        }
        // The table's view holds the live rows only; a work table has no deleted rows.
        platform::Statement& st = db.connection().cached(
            "SELECT " + list + " FROM " + db.qualified(table.physicalName()) + " WHERE " +
            keyColumn + " IN (" + marks + ") ORDER BY _recno");
        for (size_t n = 0; n < slots; ++n) {
            st.bind(static_cast<int>(n) + 1,
                    platform::Value(trimmed[first + std::min(n, count - 1)]));
        }
        while (st.step()) {
            std::vector<platform::Value> row;
            for (size_t f = 0; f < fields.size(); ++f) {
                // The record number is no schema field and has no FieldDef to give its kind, so it
                // is read as an integer directly. Column 0 is the key here, hence the shift by
                // one.
                if (fields[f] == kRecordNumber) {
                    row.emplace_back(st.columnInt(static_cast<int>(f) + 1));
                    continue;
                }
                const platform::FieldDef& field = fieldOf(schema, fields[f]);
                row.push_back(st.column(static_cast<int>(f) + 1, field.kind(), field.decimals));
            }
            rows[platform::rtrim(platform::textOf(st.column(0, platform::ValueKind::Text)))]
                .push_back(std::move(row));
        }
        st.reset();
    }
    return rows;
}

}  // namespace quorvane::clubs
