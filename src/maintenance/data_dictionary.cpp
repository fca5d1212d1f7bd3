/*
 * Keeps a catalogue of tables in two dictionary tables, one row per field and one per index tag.
 * Definitions come either from the schema registry or from the live columns and indexes of given
 * databases; both ways end in addFields and addTags, which append missing rows and correct
 * differing ones. These rely on the orders TAB_FIELD and TAB_INDEX, which the fill functions set
 * first and put back afterwards. The interactive builders share runBuilder, which opens the
 * dictionary exclusively and can empty it, while refreshDataDictionary works without questions or
 * messages. Rows of fields or tags that no longer exist stay until the dictionary is emptied.
 */
#include "maintenance/data_dictionary.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::maintenance {

using platform::DatabaseKind;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

// Widths the dictionary's keys are built from (the tags TAB_FIELD and TAB_INDEX).
constexpr size_t kTableNameWidth = 128;
// Both widths have to agree with the expressions of the two tags. With other padding the exact
// seek would miss rows that are there, and they would be appended a second time.
constexpr size_t kKeyNameWidth = 12;

/// The stored tables, in the order the builder reads them: the data set's, then the
/// installation's, then the workstation's.
constexpr DatabaseKind kStoredKinds[] = {DatabaseKind::DataSet, DatabaseKind::Recnos,
                                         DatabaseKind::Installation, DatabaseKind::Workstation};

// Drops trailing blanks, so that a stored value padded to its field width compares equal to the
// plain string.
std::string trimmed(const Table& table, std::string_view field) {
    return platform::rtrim(table.get(field).text());
}

/// Positions `table` (ordered by its TAB_ tag) on the row of one field or tag of a table.
/// The tag holds only the first 12 characters of the name, so rows sharing them are told
/// apart by the whole name.
bool seekRow(Table& table, const std::string& tableName, std::string_view nameField,
             const std::string& name) {
    // For field CUSTOMER_NAME1 of ORDERS.DBF the key is ORDERS.DBF padded to 128 characters, then
    // CUSTOMER_NAM, 140 characters in all. CUSTOMER_NAME2 has the same key, which is why the loop
    // below goes on through the rows after the first hit.
    std::string prefix = name.substr(0, kKeyNameWidth);
    std::string key =
        platform::padRight(tableName, kTableNameWidth) + platform::padRight(prefix, kKeyNameWidth);
    for (bool found = table.seek(Value(key), platform::SeekMode::Exact); found && !table.eof();
         table.skip()) {
        std::string listed = platform::upper(trimmed(table, nameField));
        // The tag keeps rows with equal keys together, so the first row of another table or prefix
        // proves that the name is not listed.
        if (trimmed(table, "table_name") != tableName ||
            listed.substr(0, kKeyNameWidth) != platform::upper(prefix)) {
            return false;
        }
        // The table stays on this row; the callers read and replace its fields without seeking
        // again.
        if (listed == platform::upper(name)) {
            return true;
        }
    }
    return false;
}

std::string changeNote(std::string_view what, const std::string& was, platform::DateTime now) {
    return " Changed field " + std::string(what) + ". Was " + was + "   Change on: " + now.toMdy() +
           "\r";
}

// Pads to ten characters, so an old width of 8 appears in the note as nine blanks and the digit.
std::string number10(int64_t n) {
    return platform::padLeft(std::to_string(n), 10);
}

// Brings the field rows of one table in line with its schema. With a batch, each field becomes a
// new record in it and nothing is written here; without one, each field is looked up and then
// appended or corrected in place. The structures table must already be ordered by TAB_FIELD.
void addFields(Table& structures, const TableSchema& schema, const std::string& tableName,
               const std::string& location, platform::DateTime now,
               std::vector<platform::Record>* batch, DictionaryCounts& counts) {
    for (const platform::FieldDef& field : schema.fields()) {
        std::string fieldName = platform::upper(field.name);
        std::string type(1, field.type);
        // The test of the batch comes first, so that no seek is made while collecting.
        if (batch != nullptr || !seekRow(structures, tableName, "field_name", fieldName)) {
            platform::Record row(structures.schema());
            row.set("table_name", Value(tableName));
            row.set("field_name", Value(fieldName));
            row.set("field_type", Value(type));
            row.set("field_len", Value(field.width));
            row.set("field_dec", Value(field.decimals));
            row.set("location", Value(location));
            // Set only when the row is created; later corrections leave this date alone and put
            // theirs in the comments.
            row.set("dateadded", Value(now));
            if (batch != nullptr) {
                batch->push_back(std::move(row));
            } else {
                structures.append(row);
            }
            ++counts.fieldsAdded;
            continue;
        }
        std::vector<std::pair<std::string, Value>> changes;
        std::optional<std::string> note;
        std::string oldType = trimmed(structures, "field_type");
        int64_t oldWidth = structures.get("field_len").integer();
        int64_t oldDecimals = structures.get("field_dec").integer();
        // Each note replaces the one before: the row keeps the note of its last change.
        if (oldType != type) {
            note = changeNote("type", oldType, now);
            changes.emplace_back("field_type", Value(type));
        }
        if (oldWidth != field.width) {
            note = changeNote("length", number10(oldWidth), now);
            changes.emplace_back("field_len", Value(field.width));
        }
        if (oldDecimals != field.decimals) {
            note = changeNote("dec", number10(oldDecimals), now);
            changes.emplace_back("field_dec", Value(field.decimals));
        }
        // A field counts once however many of its attributes differ. If the type goes from C to N
        // and the width from 10 to 8, fieldsChanged rises by 1 and the comments keep just the
        // length note.
        if (note) {
            changes.emplace_back("comments", Value(*note));
            ++counts.fieldsChanged;
        }
        // A new location is written without a note and without raising the count of changed
        // fields.
        if (trimmed(structures, "location") != location) {
            changes.emplace_back("location", Value(location));
        }
        // All differences of a row go out in one replace, and a row that already agrees is not
        // written.
        if (!changes.empty()) {
            structures.replace(changes);
        }
    }
}

// The counterpart of addFields for index tags, with the same use of the batch; it needs the order
// TAB_INDEX. Only the expression and the location are compared, and a changed expression leaves no
// note in the row.
void addTags(Table& indexes, const TableSchema& schema, const std::string& tableName,
             const std::string& location, platform::DateTime now,
             std::vector<platform::Record>* batch, DictionaryCounts& counts) {
    for (const platform::CompiledTag& tag : schema.tags()) {
        std::string tagName = platform::upper(tag.def.name);
        if (batch != nullptr || !seekRow(indexes, tableName, "index_name", tagName)) {
            platform::Record row(indexes.schema());
            row.set("table_name", Value(tableName));
            row.set("index_name", Value(tagName));
            row.set("index_stmt", Value(tag.def.expression));
            row.set("location", Value(location));
            row.set("dateadded", Value(now));
            if (batch != nullptr) {
                batch->push_back(std::move(row));
            } else {
                indexes.append(row);
            }
            ++counts.tagsAdded;
            continue;
        }
        std::vector<std::pair<std::string, Value>> changes;
        // The stored side has lost its trailing blanks, so the declared side must lose them too;
        // otherwise an expression ending in a blank would count as changed on every run.
        if (trimmed(indexes, "index_stmt") != platform::rtrim(tag.def.expression)) {
            changes.emplace_back("index_stmt", Value(tag.def.expression));
            ++counts.tagsChanged;
        }
        if (trimmed(indexes, "location") != location) {
            changes.emplace_back("location", Value(location));
        }
        if (!changes.empty()) {
            indexes.replace(changes);
        }
    }
}

/// Removes every row of a dictionary table (the builder's emptying question).
void zap(Table& table) {
    // Each round starts again at the top, so the loop ends once no undeleted row is left. It
    // depends on goTop passing over deleted rows; the pack afterwards removes them for good.
    for (table.goTop(); !table.eof(); table.goTop()) {
        table.deleteRecord();
    }
    table.database().pack(table.schema());
}

/// Opens a dictionary table exclusively, creating it (or adding what it lacks) first.
std::unique_ptr<Table> openDictionary(platform::Database& db, const TableSchema& schema) {
    // The table is created or upgraded before it is opened, so the handle returned already has the
    // current fields and tags.
    if (db.hasTable(schema)) {
        (void)db.upgradeTable(schema);
    } else {
        db.createTable(schema);
    }
    return db.open(schema, schema.name(), platform::OpenMode::Exclusive);
}

}  // namespace

// Gives the form used as table_name in both dictionary tables: orders becomes ORDERS.DBF. Changing
// it would orphan the rows already stored under the old form.
std::string dictionaryTableName(const TableSchema& table) {
    return platform::upper(table.name()) + ".DBF";
}

std::string dictionaryLocation(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Installation:
            return "installation";
        case DatabaseKind::DataSet:
            return "dataset";
        case DatabaseKind::Recnos:
            return "recnos";
        case DatabaseKind::Workstation:
            return "workstation";
        case DatabaseKind::Work:
            break;
    }
    // Reached by Work and by a kind that has no case above.
    return "work";
}

// Fills the dictionary from the registry's declarations, whether or not the tables exist in a
// database. It opens no transaction of its own; both callers in this file wrap it in one.
DictionaryCounts fillDataDictionary(Table& structures, Table& indexes,
                                    const platform::SchemaRegistry& registry,
                                    platform::DateTime now,
                                    const std::function<void(const std::string&)>& working) {
    DictionaryCounts counts;
    std::string structuresOrder = structures.order();
    std::string indexesOrder = indexes.order();
    if (!structures.setOrder("TAB_FIELD") || !indexes.setOrder("TAB_INDEX")) {
        throw std::logic_error("the data dictionary lacks its tags TAB_FIELD and TAB_INDEX");
    }
    // A dictionary that starts empty (a new installation, or one just zapped) has no row to
    // look for: every field and tag is collected without a seek and written in batches,
    // which on a server saves two round trips for each. Registered names are unique per
    // table, so nothing is added twice.
    std::vector<platform::Record> newFields;
    std::vector<platform::Record> newTags;
    // Each table decides for itself: with structures empty and indexes filled, fields are batched
    // while tags are still sought one by one. A null batch is what makes addFields and addTags
    // seek.
    std::vector<platform::Record>* fieldBatch = structures.count() == 0 ? &newFields : nullptr;
    std::vector<platform::Record>* tagBatch = indexes.count() == 0 ? &newTags : nullptr;
    for (DatabaseKind kind : kStoredKinds) {
        std::string location = dictionaryLocation(kind);
        for (const TableSchema* schema : registry.tables(kind)) {
            std::string tableName = dictionaryTableName(*schema);
            // The callback is optional, and calling an empty std::function would throw.
            if (working) {
                working(tableName);
            }
            addFields(structures, *schema, tableName, location, now, fieldBatch, counts);
            addTags(indexes, *schema, tableName, location, now, tagBatch, counts);
        }
    }
    // Writes what was collected; in seek mode the lists are empty, since the rows were already
    // appended in the loop.
    structures.appendAll(newFields);
    indexes.appendAll(newTags);
    (void)structures.setOrder(structuresOrder);
    (void)indexes.setOrder(indexesOrder);
    return counts;
}

namespace {

/// A stored table as its database holds it: the registry's fields that are there with the
/// types the catalog gives them, and the registry's tags whose indexes are there.
TableSchema liveSchema(const platform::Database& db, const TableSchema& schema) {
    platform::TableDef def;
    def.name = schema.name();
    def.database = schema.database();
    const platform::Dialect& dialect = db.connection().dialect();
    for (const platform::LiveColumn& column : db.liveColumnTypes(schema)) {
        const platform::FieldDef* declared = schema.field(column.name);
        if (declared == nullptr) {
            continue;  // the store's own columns: record number, deleted mark, tag keys
        }
        // The declared field helps to interpret the column's SQL type, and its name replaces the
        // catalog's so that rows match those made from the registry.
        platform::FieldDef live = dialect.liveField(column.sqlType, *declared);
        live.name = declared->name;
        def.fields.push_back(std::move(live));
    }
    std::vector<std::string> indexes = db.liveIndexes(schema);
    std::string physical = db.physicalName(schema);
    for (const platform::CompiledTag& tag : schema.tags()) {
        // For a physical table orders, a tag BYDATE is looked for as orders__bydate. This has to
        // follow the naming the store uses for its indexes, or the tag would be left out.
        std::string index = physical + "__" + platform::lower(tag.def.name);
        if (std::find(indexes.begin(), indexes.end(), index) != indexes.end()) {
            // Only the presence of the index is checked; the expression is the registry's.
            def.tags.push_back(tag.def);
        }
    }
    return TableSchema(std::move(def));
}

}  // namespace

// Describes the tables present in the given databases instead of the declared ones. The location
// stored is the database's folder, not a word such as dataset, so filling by the other way
// afterwards rewrites it. The order of the sources matters, because a later one overrides an
// earlier one.
DictionaryCounts fillDataDictionaryFromTables(
    Table& structures, Table& indexes, const std::vector<platform::Database*>& sources,
    platform::DateTime now, const std::function<void(const std::string&)>& working) {
    DictionaryCounts counts;
    std::string structuresOrder = structures.order();
    std::string indexesOrder = indexes.order();
    if (!structures.setOrder("TAB_FIELD") || !indexes.setOrder("TAB_INDEX")) {
        throw std::logic_error("the data dictionary lacks its tags TAB_FIELD and TAB_INDEX");
    }
    for (platform::Database* db : sources) {
        for (const TableSchema* schema : db->presentTables(db->registry().tables(db->kind()))) {
            std::string tableName = dictionaryTableName(*schema);
            if (working) {
                working(tableName);
            }
            // Rows are looked for one by one: a table met again in a later database is
            // brought up to that one's definition, never listed twice.
            TableSchema live = liveSchema(*db, *schema);
            // If a field is 10 wide in one source and 12 in a later one, its row ends at 12 with a
            // note that it was 10. A batch would not see the first row.
            addFields(structures, live, tableName, db->folder(), now, nullptr, counts);
            addTags(indexes, live, tableName, db->folder(), now, nullptr, counts);
        }
    }
    (void)structures.setOrder(structuresOrder);
    (void)indexes.setOrder(indexesOrder);
    return counts;
}

// Updates an existing dictionary from the registry and tells whether anything was counted as added
// or changed. It returns false, creating nothing, when either dictionary table is undeclared or
// absent.
bool refreshDataDictionary(platform::Database& installation, platform::DateTime now,
                           bool onlyWhenIncomplete) {
    const platform::SchemaRegistry& registry = installation.registry();
    const TableSchema* structuresSchema = registry.find("table_structures");
    const TableSchema* indexesSchema = registry.find("table_indexes");
    if (structuresSchema == nullptr || indexesSchema == nullptr ||
        !installation.hasTable(*structuresSchema) || !installation.hasTable(*indexesSchema)) {
        return false;
    }
    auto structures = installation.open(*structuresSchema, structuresSchema->name());
    auto indexes = installation.open(*indexesSchema, indexesSchema->name());
    if (onlyWhenIncomplete) {
        int64_t fields = 0;
        int64_t tags = 0;
        for (DatabaseKind kind : kStoredKinds) {
            for (const TableSchema* schema : registry.tables(kind)) {
                fields += static_cast<int64_t>(schema->fields().size());
                tags += static_cast<int64_t>(schema->tags().size());
            }
        }
        // Compares row counts only, so a changed width or expression does not start a refresh
        // here. More rows than declared are accepted because rows of dropped fields remain: 503
        // rows for 500 declared fields count as complete.
        if (structures->count() >= fields && indexes->count() >= tags) {
            return false;
        }
    }
    platform::Transaction tx(installation.connection());
    DictionaryCounts counts = fillDataDictionary(*structures, *indexes, registry, now);
    tx.commit();
    return counts != DictionaryCounts{};
}

namespace {

/// The builder's run over the open dictionary: the emptying question, then `fill` in one
/// transaction with the transient message of each table, then the closing message.
int runBuilder(core::Session& session,
               const std::function<void(Table&, Table&,
                                        const std::function<void(const std::string&)>&)>& fill) {
    platform::Store& store = session.store();
    const TableSchema* structuresSchema = store.registry().find("table_structures");
    const TableSchema* indexesSchema = store.registry().find("table_indexes");
    if (structuresSchema == nullptr || indexesSchema == nullptr) {
        throw std::logic_error("the data dictionary's tables are not declared");
    }
    platform::Database& db = store.installation();
    // The builder needs the dictionary to itself; the session's own copies go first.
    session.closeArea(structuresSchema->name());
    // A copy still open in the session would stand in the way of the exclusive open below.
    session.closeArea(indexesSchema->name());
    std::unique_ptr<Table> structures;
    std::unique_ptr<Table> indexes;
    try {
        structures = openDictionary(db, *structuresSchema);
        indexes = openDictionary(db, *indexesSchema);
    } catch (const platform::StoreError& error) {
        // A table in use elsewhere is an ordinary outcome, shown to the user and returned as -1;
        // other store errors go on to the caller.
        if (error.code() != platform::StoreErrorCode::InUse) {
            throw;
        }
        session.ui().message(error.what());
        return -1;
    }

    platform::Ui& ui = session.ui();
    // Asked only once both tables are held exclusively. After emptying, fillDataDictionary finds
    // no rows and takes its batch path.
    if (ui.yesno("Zap the data dictionary data first?", false)) {
        zap(*structures);
        zap(*indexes);
    }
    {
        // The block ends the transaction and the wait notice before the closing message is shown.
        // The callback holds the notice by reference, so it must not outlive this block.
        platform::WaitNotice wait(ui);
        platform::Transaction tx(db.connection());
        fill(*structures, *indexes,
             [&wait](const std::string& table) { wait.show(" Working on table: " + table); });
        tx.commit();
    }
    ui.message("Data Dictionary Update has been completed.");
    return 0;
}

}  // namespace

// Builds the dictionary from real tables, with the data set in referenceFolder as the model. An
// empty name, an unresolved folder or a database of another kind ends with two messages and -1,
// before the dictionary is touched.
int update_data_dictionary(core::Session& session, std::string_view referenceFolder) {
    platform::Store& store = session.store();
    platform::Database* reference =
        referenceFolder.empty() ? nullptr : store.resolveFolder(referenceFolder);
    if (reference == nullptr || reference->kind() != DatabaseKind::DataSet) {
        session.ui().message("Master Data directory is empty or invalid.  Please select a new one.");
        session.ui().message("Program Aborted.");
        return -1;
    }
    // The last part of the data set's folder is the code that selects its recnos database: a
    // folder ending in /main gives main.
    std::string code = std::filesystem::path(reference->folder()).filename().string();
    std::vector<platform::Database*> sources{reference, &store.recnos(code), &store.installation(),
                                             &store.workstation()};
    return runBuilder(session, [&](Table& structures, Table& indexes, const auto& working) {
        (void)fillDataDictionaryFromTables(structures, indexes, sources, session.clock().now(),
                                           working);
    });
}

// Builds the dictionary from the registry alone, so no reference folder is needed. The clock is
// read once per run, giving all rows added in it the same date.
int update_data_dictionary(core::Session& session) {
    return runBuilder(session, [&](Table& structures, Table& indexes, const auto& working) {
        (void)fillDataDictionary(structures, indexes, session.store().registry(),
                                 session.clock().now(), working);
    });
}

}  // namespace quorvane::maintenance
