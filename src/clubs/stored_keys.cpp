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

namespace quorvane::clubs {

namespace {

/// The keys one statement of storedRowsByKey names; a shorter chunk repeats its last key.
constexpr size_t kKeysPerStatement = 256;

}  // namespace

std::map<int64_t, std::vector<std::vector<platform::Value>>> storedRowsByKey(
    core::Session& session, std::string_view table, std::string_view key,
    const std::vector<int64_t>& keys, const std::vector<std::string_view>& fields) {
    std::map<int64_t, std::vector<std::vector<platform::Value>>> rows;
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(table);
    if (db == nullptr || schema == nullptr || keys.empty() || !db->hasTable(*schema)) {
        return rows;
    }
    const auto fieldOf = [&](std::string_view name) -> const platform::FieldDef& {
        const platform::FieldDef* field = schema->field(name);
        if (field == nullptr) {
            throw std::logic_error("the table " + std::string(table) + " has no field " +
                                   std::string(name));
        }
        return *field;
    };
    const std::string keyColumn = fieldOf(key).column();
    std::string list = "_recno, " + keyColumn;
    for (std::string_view name : fields) {
        list += ", " + fieldOf(name).column();
    }
    std::string slots;
    for (size_t n = 0; n < kKeysPerStatement; ++n) {
        slots += n == 0 ? "?" : ", ?";
    }
    platform::Statement& st = db->connection().cached(
        "SELECT " + list + " FROM " + db->qualified(db->physicalName(*schema)) + " WHERE " +
        keyColumn + " IN (" + slots + ") ORDER BY _recno");
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        st.reset();
        for (size_t n = 0; n < kKeysPerStatement; ++n) {
            st.bind(static_cast<int>(n) + 1,
                    platform::Value(keys[std::min(first + n, keys.size() - 1)]));
        }
        while (st.step()) {
            std::vector<platform::Value> row{platform::Value(st.columnInt(0))};
            for (size_t f = 0; f < fields.size(); ++f) {
                const platform::FieldDef& field = fieldOf(fields[f]);
                row.push_back(st.column(static_cast<int>(f) + 2, field.kind(), field.decimals));
            }
            rows[st.columnInt(1)].push_back(std::move(row));
        }
        st.reset();
    }
    return rows;
}

}  // namespace quorvane::clubs
