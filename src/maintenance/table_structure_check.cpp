#include "maintenance/table_structure_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "maintenance/structure_update.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/work_table.h"

namespace quorvane::maintenance {

using core::Session;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr const char* kFieldChanges = "Table_Changes_fields";
constexpr const char* kIndexChanges = "Table_Changes_Indexes";
constexpr const char* kNotListed = "tables_not_found_in_structure_table";
constexpr size_t kTableNameWidth = 128;

/// The session's work table of a layout, created empty when it is not open.
Table& workArea(Session& session, std::string_view name) {
    if (Table* open = session.area(name)) {
        return *open;
    }
    return session.addArea(platform::WorkTable::create(session.store().work(),
                                                       session.store().registry().layout(name)));
}

/// The database a dictionary table is declared in; nullptr where it cannot be reached.
platform::Database* dictionaryDatabase(Session& session, const TableSchema& schema) {
    switch (schema.database()) {
        case platform::DatabaseKind::Installation:
            return &session.store().installation();
        case platform::DatabaseKind::Workstation:
            return &session.store().workstation();
        case platform::DatabaseKind::DataSet:
            return core::folderDatabase(session, session.dataSet.datadir);
        case platform::DatabaseKind::Recnos:
        case platform::DatabaseKind::Work:
            break;
    }
    return nullptr;
}

/// Opens a dictionary table; nullptr when it is not declared or not there (no check then).
std::unique_ptr<Table> openDictionary(Session& session, std::string_view name) {
    const TableSchema* schema = session.store().registry().find(name);
    if (schema == nullptr) {
        return nullptr;
    }
    platform::Database* db = dictionaryDatabase(session, *schema);
    if (db == nullptr || !db->hasTable(*schema)) {
        return nullptr;
    }
    try {
        return db->open(*schema, schema->name());
    } catch (const platform::StoreError&) {
        // A dictionary that cannot be read (held exclusively by its builder, say) means
        // there is nothing to compare with this time.
        return nullptr;
    }
}

struct DictionaryField {
    int64_t recno = 0;
    std::string name;
    std::string type;
    int64_t width = 0;
    int64_t decimals = 0;
};

struct DictionaryTag {
    int64_t recno = 0;
    std::string name;
    std::string stmt;
};

/// The rows of one table in a dictionary table, found through its TAB_ tag and handed back
/// in stored order; the dictionary table keeps its order and position.
template <typename Row>
std::vector<Row> rowsOf(Table& table, std::string_view tag, const std::string& tableName,
                        const std::function<Row(const Table&)>& row) {
    std::string order = table.order();
    Table::Position here = table.position();
    std::vector<Row> rows;
    if (table.setOrder(tag)) {
        for (table.seek(Value(platform::padRight(tableName, kTableNameWidth)));
             !table.eof() && platform::rtrim(table.get("table_name").text()) == tableName;
             table.skip()) {
            rows.push_back(row(table));
        }
    }
    (void)table.setOrder(order);
    table.restore(here);
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.recno < b.recno; });
    return rows;
}

std::vector<DictionaryField> dictionaryFields(Table& structures, const std::string& tableName) {
    return rowsOf<DictionaryField>(structures, "TAB_FIELD", tableName, [](const Table& t) {
        return DictionaryField{t.recno(), platform::rtrim(t.get("field_name").text()),
                               platform::upper(platform::alltrim(t.get("field_type").text())),
                               t.get("field_len").integer(), t.get("field_dec").integer()};
    });
}

std::vector<DictionaryTag> dictionaryTags(Table& indexes, const std::string& tableName) {
    return rowsOf<DictionaryTag>(indexes, "TAB_INDEX", tableName, [](const Table& t) {
        return DictionaryTag{t.recno(), t.get("index_name").text(), t.get("index_stmt").text()};
    });
}

void addFieldChange(Table& changes, const std::string& tableName, const DictionaryField& field,
                    bool newField, const std::string& location) {
    platform::Record row(changes.schema());
    row.set("table_name", Value(tableName));
    row.set("field_name", Value(field.name));
    row.set("field_type", Value(field.type));
    row.set("field_len", Value(field.width));
    row.set("field_dec", Value(field.decimals));
    row.set("newfield", Value(newField));
    row.set("location", Value(location));
    changes.append(row);
}

void addTagChange(Table& changes, const std::string& tableName, const std::string& name,
                  const std::string& stmt, bool newIndex, const std::string& location) {
    platform::Record row(changes.schema());
    row.set("table_name", Value(tableName));
    row.set("index_name", Value(name));
    row.set("index_stmt", Value(stmt));
    row.set("newindex", Value(newIndex));
    row.set("location", Value(location));
    changes.append(row);
}

/// The dictionary's field as the stored table holds it: presence and SQL type from the
/// engine's catalog, and from the registry what the catalog does not record.
void compareFields(const Table& table, const std::vector<DictionaryField>& fields,
                   const std::string& tableName, const std::string& location, Table& changes) {
    const platform::Database& db = table.database();
    std::map<std::string, std::string> live;  // upper-case column -> catalog type
    for (const platform::LiveColumn& column : db.liveColumnTypes(table.schema())) {
        live.emplace(platform::upper(column.name), column.sqlType);
    }
    const platform::Dialect& dialect = db.connection().dialect();
    for (const DictionaryField& field : fields) {
        std::string name = platform::upper(platform::alltrim(field.name));
        auto column = live.find(name);
        if (column == live.end()) {
            addFieldChange(changes, tableName, field, true, location);
            continue;
        }
        char type = field.type.empty() ? ' ' : field.type[0];
        platform::FieldDef declared{name, type, static_cast<int>(field.width),
                                    static_cast<int>(field.decimals)};
        if (const platform::FieldDef* registered = table.schema().field(name)) {
            declared = *registered;
        }
        platform::FieldDef stored = dialect.liveField(column->second, declared);
        if (stored.type != type) {
            addFieldChange(changes, tableName, field, false, location);
        }
        if (type != 'M') {
            if (stored.width != field.width) {
                addFieldChange(changes, tableName, field, false, location);
            }
            if (stored.decimals != field.decimals) {
                addFieldChange(changes, tableName, field, false, location);
            }
        }
    }
}

/// A tag counts as there when its index is; its key is the one the registry built it from.
void compareTags(const Table& table, const std::vector<DictionaryTag>& tags,
                 const std::string& tableName, const std::string& location, Table& changes) {
    std::vector<std::string> live = table.database().liveIndexes(table.schema());
    std::string physical = table.database().physicalName(table.schema());
    for (const DictionaryTag& tag : tags) {
        std::string name = platform::alltrim(tag.name);
        std::string index = physical + "__" + platform::lower(name);
        if (std::find(live.begin(), live.end(), index) == live.end()) {
            addTagChange(changes, tableName, tag.name, tag.stmt, true, location);
            continue;
        }
        const platform::CompiledTag* built = table.schema().tag(name);
        if (built == nullptr) {
            continue;  // an index the registry does not declare: its key is not known
        }
        std::string listed = platform::upper(platform::alltrim(tag.stmt));
        if (!listed.starts_with(platform::upper(built->def.expression))) {
            addTagChange(changes, tableName, platform::upper(tag.name), platform::upper(tag.stmt),
                         false, location);
        }
    }
}

/// The support login's look at one table's change rows: copied into `copyName`, offered
/// with the question and shown through the viewer on Yes.
/// True when the table has change rows.
bool offerChanges(Session& session, Table& changes, const std::string& copyName,
                  const std::string& tableName, const std::string& question,
                  const StructureChangesViewer& viewer) {
    // Both are work tables of the session's connection: the rows are copied in the database,
    // in their order. Stored text has no trailing blanks, so the name compares as it is.
    std::string columns;
    for (const platform::FieldDef& field : changes.schema().fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    auto copy = platform::WorkTable::fromQuery(
        session.store().work(),
        std::shared_ptr<const TableSchema>(std::shared_ptr<const TableSchema>(), &changes.schema()),
        "SELECT " + columns + " FROM " + changes.database().qualified(changes.physicalName()) +
            " WHERE table_name = ? ORDER BY _recno",
        {Value(tableName)}, copyName);
    if (copy->count() == 0) {
        return false;
    }
    if (session.ui().yesno("Table: " + tableName + "\r" + question)) {
        copy->goTop();
        viewer(session, *copy);
    }
    return true;
}

}  // namespace

std::string dictionaryStem(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

void createStructureChangeTables(Session& session) {
    for (const char* name : {kFieldChanges, kIndexChanges}) {
        session.closeArea(name);
        (void)workArea(session, name);
    }
}

bool Evaluate_table_structure(Session& session, std::string_view pc_tablename,
                              const StructureChangesViewer& viewer) {
    std::string tableName = platform::alltrim(pc_tablename);
    Table& fieldChanges = workArea(session, kFieldChanges);
    Table& indexChanges = workArea(session, kIndexChanges);

    std::unique_ptr<Table> structures = openDictionary(session, "table_structures");
    if (structures == nullptr) {
        return true;
    }
    Table* indexes = session.area("table_indexes");
    if (indexes == nullptr) {
        if (std::unique_ptr<Table> opened = openDictionary(session, "table_indexes")) {
            indexes = &session.addArea(std::move(opened));
        }
    }
    Table* table = session.area(dictionaryStem(tableName));
    if (table == nullptr) {
        return true;
    }
    std::string location = table->database().folder();

    std::vector<DictionaryField> fields = dictionaryFields(*structures, tableName);
    structures.reset();
    if (fields.empty()) {
        Table& notListed = workArea(session, kNotListed);
        platform::Record row(notListed.schema());
        row.set("table_name", Value(tableName));
        row.set("entdate", Value(session.clock().today()));
        notListed.append(row);
        return true;
    }
    compareFields(*table, fields, tableName, location, fieldChanges);
    if (indexes != nullptr) {
        compareTags(*table, dictionaryTags(*indexes, tableName), tableName, location, indexChanges);
    }

    if (viewer && session.isSupportLogin() && session.login.debugmode &&
        !session.dataSet.gl_from_opendata) {
        bool fields = offerChanges(session, fieldChanges, "table_changes_temp", tableName,
                                   " structure is not current. View the changes? ", viewer);
        bool tags = offerChanges(session, indexChanges, "table_indexes_temp", tableName,
                                 " indexes is not current. View the changes? ", viewer);
        if (fields || tags) {
            table_structures_create_program(session, tableName);
        }
    }
    return true;
}

void installStructureCheck(Session& session, StructureChangesViewer viewer) {
    session.hooks.evaluateTableStructure = [viewer = std::move(viewer)](Session& s,
                                                                        const std::string& file) {
        (void)Evaluate_table_structure(s, file, viewer);
    };
}

}  // namespace quorvane::maintenance
