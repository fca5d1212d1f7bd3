/*
 * Turns the differences recorded in the session's two change tables into an SQL script for the
 * command-line tool of SQLite or PostgreSQL, and warns the user that the structures are out of
 * date. The change rows are read into plain structs, then updateProgramText builds the text from
 * them with two callbacks that look up stored tables and index keys, and the result is written
 * under the data folder. The script is written here but not run. The warning form shows the path
 * of the script, prints the same change tables, and records whether the user chose to leave.
 * Module and layout registration at the end make the two entry points and the two printed reports
 * available by name.
 */
#include "maintenance/structure_update.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "maintenance/table_structure_check.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_layout.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::maintenance {

using core::Session;
using platform::Engine;
using platform::Table;
using platform::Value;

namespace {

// Both names are areas of the session. changeRows and StructureWarning::print look them up and
// treat an area that is not open as having nothing to show.
constexpr std::string_view kFieldChanges = "Table_Changes_fields";
constexpr std::string_view kIndexChanges = "Table_Changes_Indexes";

/// The field's type as the dictionary writes it: C(30), N(10,2), or the letter alone.
std::string typeText(const std::string& type, int64_t width, int64_t decimals) {
    // Only C, N and F carry a size, so F with width 8 and 3 decimals gives F(8,3), while for other
    // letters width and decimals are ignored.
    if (type == "C") {
        return "C(" + std::to_string(width) + ")";
    }
    if (type == "N" || type == "F") {
        return type + "(" + std::to_string(width) + "," + std::to_string(decimals) + ")";
    }
    return type;
}

// Padding to ten places keeps the two numbers of a "Change number" line in the same columns
// throughout the program.
std::string number10(int64_t n) {
    return platform::padLeft(std::to_string(n), 10);
}

/// A text the command-line tool prints, quoted for it.
std::string printStatement(Engine engine, const std::string& text) {
    // The SQLite shell reads backslash escapes inside double quotes, so a quote or backslash in
    // the text gets a backslash before it: a"b becomes .print "a\"b".
    if (engine == Engine::Sqlite) {
        std::string quoted;
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        return ".print \"" + quoted + "\"";
    }
    // psql ends a single-quoted argument at the next quote unless it is doubled, so it's becomes
    // \echo 'it''s'.
    std::string quoted;
    for (char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return "\\echo '" + quoted + "'";
}

/// The program's lines, each written after a line break.
class ProgramText {
public:
    // The break goes before the text, so the last line of the finished program has no line break
    // after it.
    void line(const std::string& text) { m_text += "\n" + text; }
    void comment(const std::string& text) { line("-- " + text); }
    // The line holds one space, so it is not an empty line in the file.
    void blank() { line(" "); }
    // Moves the text out, so this has to be the last call on the object.
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Builds the field definition that the dialect turns into a column. An empty type counts as C,
// which also guarantees that type[0] exists, and the name is lowered to the form used for stored
// columns.
platform::FieldDef fieldOf(const FieldChange& change) {
    std::string type = change.fieldType.empty() ? std::string("C") : change.fieldType;
    return platform::FieldDef{platform::lower(change.fieldName), type[0],
                              static_cast<int>(change.width), static_cast<int>(change.decimals)};
}

// Rows already in the table need a value for a new NOT NULL column. Without the DEFAULT both
// engines would refuse to add it to a table that holds rows.
std::string columnDefinition(const platform::Dialect& dialect, const platform::FieldDef& field) {
    return dialect.columnType(field) + " NOT NULL DEFAULT " + dialect.defaultLiteral(field);
}

// Takes off the trailing padding, so that table names from the rows can be compared exactly and
// joined into statements. Leading blanks stay.
std::string rowText(const Table& table, std::string_view field) {
    return platform::rtrim(table.get(field).text());
}

}  // namespace

// Does no file or database work itself; what it knows of the stored tables comes from resolve and
// tagKey. The order of the sections matters: columns are added first, then the views are made
// again, and the index changes come last, so an index can use a column added further up.
std::string updateProgramText(
    const UpdateProgramTarget& target, const std::vector<FieldChange>& fields,
    const std::vector<IndexChange>& indexes, std::string_view tableName,
    const std::function<ScriptTable(const std::string&, const std::string&)>& resolve,
    const std::function<TagKey(const IndexChange&)>& tagKey) {
    const platform::Dialect& dialect = platform::dialectFor(target.engine);
    const bool sqlite = target.engine == Engine::Sqlite;
    // The schema given to the index statements: SQLite calls the opened database file main, while
    // PostgreSQL needs the schema of the data set.
    const std::string schema = sqlite ? std::string("main") : target.database;
    ProgramText out;

    out.comment("*** Table updates, new fields - For Version: " + target.version);
    out.comment("*** differences found on: " + target.today.toMdy());
    out.comment("*** Directory needing changes: " + target.dataFolder);
    out.comment("***");
    out.comment("***");
    out.comment("***\tBACKUP YOUR DATA BEFORE RUNNING THIS PROGRAM!");
    out.blank();

    // The tool's settings: the data set as the current database, statements shown as they
    // run, the first failure stopping the run, output on the console.
    if (sqlite) {
        out.line(".open \"" + target.database + "\"");
        out.line(".echo on");
        out.line(".bail on");
        out.line(".output stdout");
    } else {
        // With the search path set, the statements below can name tables and views without a
        // schema.
        out.line("SET search_path TO " + target.database + ";");
        out.line("\\set ECHO queries");
        out.line("\\set ON_ERROR_STOP on");
        out.line("\\o");
    }
    out.comment("every table closed: the program runs on a connection of its own");
    if (sqlite) {
        // In this mode SQLite keeps the file locks it has taken until the connection closes,
        // instead of giving them up after each transaction.
        out.line("PRAGMA locking_mode = EXCLUSIVE;");
    } else {
        out.comment("ALTER TABLE and CREATE INDEX hold each table exclusively while they run");
    }
    out.blank();

    // An empty name selects the new fields of all tables. Otherwise the match is exact, including
    // case, so the caller must pass the name as the change rows hold it.
    const std::string wanted(tableName);
    // Counts all field rows, also those this program skips. In a program for one table the numbers
    // can therefore have gaps, such as 2 of 7 followed by 5 of 7.
    const int64_t fieldRows = static_cast<int64_t>(fields.size());
    // Collects the tables that really get a column, once each, for the remaking of the views
    // below.
    std::vector<ScriptTable> altered;
    for (const FieldChange& change : fields) {
        if (!change.newField || (!wanted.empty() && change.tableName != wanted)) {
            continue;
        }
        ScriptTable table = resolve(change.tableName, change.location);
        platform::FieldDef field = fieldOf(change);
        std::string type = typeText(change.fieldType, change.width, change.decimals);
        if (table.table.empty()) {
            // A table the program does not know gets a comment in place of a statement, so the
            // script still runs. The progress lines below are written in both cases.
            out.comment(change.tableName + ": not a table of this program; " + field.column() +
                        "  " + type);
        } else {
            // The semicolon stands before the "--", so the dictionary type that follows is a
            // remark and not part of the statement.
            out.line(dialect.addColumnSql(table.table, field.column(),
                                          columnDefinition(dialect, field)) +
                     ";  -- " + type);
            bool seen = false;
            // Two new fields in one table give two ALTER statements but a single entry here, so
            // its view is made again once.
            for (const ScriptTable& done : altered) {
                seen = seen || done.table == table.table;
            }
            if (!seen) {
                altered.push_back(table);
            }
        }
        out.line(printStatement(target.engine, "Working on table/field: " + change.tableName +
                                                   " - " + change.fieldName));
        out.comment("Change number: " + number10(change.number) + " of " + number10(fieldRows));
    }
    // The views of the undeleted rows show the new columns once made again.
    for (const ScriptTable& table : altered) {
        // An empty view name means the table is stored without deleted marks, so there is nothing
        // to make again. PostgreSQL fixes the columns of SELECT * when a view is created, so an
        // old view would go on hiding the new columns.
        if (!table.view.empty()) {
            out.line("DROP VIEW IF EXISTS " + table.view + ";");
            out.line("CREATE VIEW " + table.view + " AS SELECT * FROM " + table.table +
                     " WHERE NOT _deleted;");
        }
    }
    out.comment("every table closed");

    // Rows that are not new are changes to existing fields. Without such a row the whole warning
    // section is left out.
    bool anyChanged = false;
    for (const FieldChange& change : fields) {
        anyChanged = anyChanged || !change.newField;
    }
    if (anyChanged) {
        out.comment("*** WARNING!  Changing the data type of a field may not keep the data it");
        out.comment("*** holds.  The statements that change fields below have been put out of");
        out.comment("*** action as comments.  Do not activate them before you have a valid,");
        out.comment("*** current backup of the database.");
        out.blank();
        out.blank();
        // Starts without a value, which differs from any table name, so the first table also gets
        // its blank line. After that a blank line marks each switch to another table.
        std::optional<std::string> previous;
        for (const FieldChange& change : fields) {
            if (change.newField) {
                continue;
            }
            if (previous != change.tableName) {
                out.blank();
                previous = change.tableName;
            }
            ScriptTable table = resolve(change.tableName, change.location);
            platform::FieldDef field = fieldOf(change);
            // The statement is written as a comment, so for an unknown table the dictionary name
            // is good enough to show what was meant.
            std::string stored = table.table.empty() ? change.tableName : table.table;
            out.comment("ALTER TABLE " + stored + " ALTER COLUMN " + field.column() + " TYPE " +
                        dialect.columnType(field) + ";  -- " +
                        typeText(change.fieldType, change.width, change.decimals));
        }
    }

    out.blank();
    out.comment("every table closed");
    out.blank();
    out.blank();
    out.line("-- ** Index changes ");
    out.blank();

    // The total for the index progress lines; index rows are not filtered by table.
    const int64_t indexRows = static_cast<int64_t>(indexes.size());
    for (const IndexChange& change : indexes) {
        std::string working = "Working on index: " + change.tableName + " - " + change.indexName;
        out.comment(working);
        out.line(printStatement(target.engine, working));
        ScriptTable table = resolve(change.tableName, change.location);
        // An unknown table skips tagKey and keeps the empty key, which leads to the "no key of
        // this program" comment below.
        TagKey key = table.table.empty() ? TagKey{} : tagKey(change);
        // Index names start with the plain table name, which is the view's name when there is one.
        // Table cust__all with view cust and tag CUSTNUM gives cust__custnum.
        std::string physical = table.view.empty() ? table.table : table.view;
        std::string index = physical + "__" + platform::lower(platform::alltrim(change.indexName));
        // This test must come before the one for an empty column, because a key built by the
        // program has an empty column too and would get the wrong comment.
        if (key.builtByProgram) {
            // A key computed on every write into a column the table lacks yet: SQL cannot
            // fill it, the program adds it when it opens the data set.
            out.comment(change.tableName + " " + platform::alltrim(change.indexName) + " (" +
                        platform::alltrim(change.indexStmt) +
                        "): built by the program when it opens the data set");
        } else if (key.column.empty()) {
            out.comment(change.tableName + " " + platform::alltrim(change.indexName) + " (" +
                        platform::alltrim(change.indexStmt) +
                        "): no key of this program builds this tag");
        } else {
            // Dropping and creating share one transaction. If the creation fails, the run stops
            // before COMMIT and the old index is still there.
            out.line(sqlite ? "BEGIN EXCLUSIVE;" : "BEGIN;");
            if (!sqlite) {
                // PostgreSQL accepts LOCK TABLE only inside a transaction, so it follows BEGIN.
                // The lock keeps other sessions from the table until COMMIT.
                out.line("LOCK TABLE " + table.table + " IN ACCESS EXCLUSIVE MODE;");
            }
            out.line(dialect.dropIndexSql(schema, index) + ";");
            // The index is built on the stored table, since a plain view cannot carry one. Adding
            // _recno as second column puts rows with equal keys in record order.
            out.line(dialect.createIndexSql(schema, index, table.table, key.column + ", _recno",
                                            false) +
                     ";  -- " + platform::alltrim(change.indexStmt));
            out.line("COMMIT;");
        }
        out.comment("Change number: " + number10(change.number) + " of " + number10(indexRows));
        out.blank();
    }

    out.comment("every table closed");
    // The first failure stops the run, so this message appears only when the statements before it
    // went through.
    out.line(printStatement(target.engine, " Done! "));
    return out.take();
}

namespace {

/// The rows of a change table in stored order, numbered from 1; the table keeps its order
/// and position.
template <typename Row>
std::vector<Row> changeRows(Session& session, std::string_view name,
                            const std::function<Row(const Table&, int64_t)>& row) {
    // Stays empty when the change table is not open, so callers cannot tell that case from a table
    // without rows.
    std::vector<Row> rows;
    Table* table = session.area(name);
    if (table == nullptr) {
        return rows;
    }
    // Order and position are saved because the walk below changes both on a table that the rest of
    // the session shares.
    std::string order = table->order();
    Table::Position here = table->position();
    (void)table->setOrder("");
    for (table->goTop(); !table->eof(); table->skip()) {
        // The size is taken before the row is added, so the first row gets 0 + 1 = 1. Numbers are
        // given before any filtering and match the row's place in the table.
        rows.push_back(row(*table, static_cast<int64_t>(rows.size()) + 1));
    }
    (void)table->setOrder(order);
    // The position comes back last, once the saved order is in force again, because the walk has
    // left the table at its end.
    table->restore(here);
    return rows;
}

}  // namespace

// The type is trimmed on both sides because fieldOf uses its first character and typeText compares
// the whole text.
std::vector<FieldChange> fieldChanges(Session& session) {
    return changeRows<FieldChange>(session, kFieldChanges, [](const Table& t, int64_t number) {
        return FieldChange{number,
                           rowText(t, "table_name"),
                           rowText(t, "field_name"),
                           platform::alltrim(t.get("field_type").text()),
                           t.get("field_len").integer(),
                           t.get("field_dec").integer(),
                           t.get("newfield").logical(),
                           rowText(t, "location")};
    });
}

// Names and expressions lose only their trailing blanks here; the code that uses them trims the
// left side where it needs to.
std::vector<IndexChange> indexChanges(Session& session) {
    return changeRows<IndexChange>(session, kIndexChanges, [](const Table& t, int64_t number) {
        return IndexChange{number,
                           rowText(t, "table_name"),
                           rowText(t, "index_name"),
                           rowText(t, "index_stmt"),
                           t.get("newindex").logical(),
                           rowText(t, "location")};
    });
}

namespace {

/// The data set's own database; throws when the session has none open.
platform::Database& dataSetOf(Session& session) {
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    // The callers need a folder and a connection, so a missing data set ends the work here instead
    // of giving a path or script without a target.
    if (db == nullptr) {
        throw std::runtime_error("the data set " + session.dataSet.datadir + " is not open");
    }
    return *db;
}

}  // namespace

// Works out the path without creating the folder or the file. It throws when the data set is not
// open, and the table name goes into the file name exactly as given.
std::string updateProgramPath(Session& session, std::string_view tableName) {
    std::string name = tableName.empty() ? std::string("modify_tables")
                                         : "modify_tables_" + std::string(tableName) + "_";
    std::filesystem::path folder =
        std::filesystem::path(dataSetOf(session).folder()) / std::string(kUpdateProgramFolder);
    return (folder / (name + ".sql")).string();
}

// Looks up the open data set, prepares the two callbacks for updateProgramText and writes its
// text. Only errors from writing the file become a message; a data set that is not open still
// throws to the caller.
void table_structures_create_program(Session& session, std::string_view pc_tablename) {
    platform::Database& db = dataSetOf(session);
    platform::Store& store = session.store();
    const Engine engine = db.connection().dialect().engine();
    UpdateProgramTarget target{
        .engine = engine,
        .version = session.startup.gcversion,
        .today = session.clock().today(),
        .dataFolder = db.folder(),
        .database = engine == Engine::Sqlite
                        ? (std::filesystem::path(db.folder()) / "data.db").string()
                        : db.schemaName(),
    };
    // Change rows hold dictionary names, so the name is lowered and reduced to its stem before the
    // lookup. A null result means the program does not know the table.
    auto schemaOf = [&store](const std::string& tableName) {
        return store.registry().find(dictionaryStem(platform::lower(tableName)));
    };
    // An empty ScriptTable tells updateProgramText that the table is unknown.
    auto resolve = [&](const std::string& tableName, const std::string& location) {
        const platform::TableSchema* schema = schemaOf(tableName);
        if (schema == nullptr) {
            return ScriptTable{};
        }
        // A row without a location belongs to the data set itself. A location that leads to no
        // database falls back to the data set as well.
        platform::Database* home = location.empty() ? &db : store.resolveFolder(location);
        if (home == nullptr) {
            home = &db;
        }
        std::string physical = home->physicalName(*schema);
        // With deleted marks the plain name belongs to the view and the rows are stored under a
        // longer one: cust becomes table cust__all with view cust. Without marks the table keeps
        // the plain name and has no view.
        if (!home->hasDeletedMarks()) {
            return ScriptTable{physical, ""};
        }
        return ScriptTable{physical + "__all", physical};
    };
    // A tag SQL can build: on a field of the table, or on the key column of the program's
    // own tag of that expression when the stored table has the column.
    auto tagKey = [&](const IndexChange& change) {
        const platform::TableSchema* schema = schemaOf(change.tableName);
        if (schema == nullptr) {
            return TagKey{};
        }
        // Lowered and trimmed, so that CUSTNUM in a change row finds the field custnum and a
        // difference in case does not make two expressions differ.
        std::string expression = platform::lower(platform::alltrim(change.indexStmt));
        if (const platform::FieldDef* field = schema->field(expression)) {
            return TagKey{field->column(), false};
        }
        // For an expression that is not a plain field, both the tag's name and its expression must
        // agree with the program's own tag. A tag of the same name with another expression gets no
        // key, since its column would hold different values.
        const platform::CompiledTag* tag = schema->tag(platform::alltrim(change.indexName));
        if (tag == nullptr || platform::lower(platform::alltrim(tag->def.expression)) != expression) {
            return TagKey{};
        }
        platform::Database* home =
            change.location.empty() ? &db : store.resolveFolder(change.location);
        // Reads the columns the stored table has at this moment. If the key column is not among
        // them, an index statement on it would fail and stop the script, so the tag is left to the
        // program.
        std::vector<std::string> columns = (home == nullptr ? &db : home)->liveColumns(*schema);
        if (std::find(columns.begin(), columns.end(), tag->column) == columns.end()) {
            return TagKey{"", true};
        }
        return TagKey{tag->column, false};
    };
    // Upper case and no outer blanks, because both the row filter and the file name use this text
    // as it stands.
    std::string tableName = platform::upper(platform::alltrim(pc_tablename));
    std::string text = updateProgramText(target, fieldChanges(session), indexChanges(session),
                                         tableName, resolve, tagKey);
    std::filesystem::path path = updateProgramPath(session, tableName);
    try {
        // Does nothing when the folder is already there, so a repeated run gets past this step.
        std::filesystem::create_directories(path.parent_path());
        platform::AtomicFile file(path);
        file.write(text);
        file.commit();
    } catch (const std::exception& error) {
        // The error ends here: the function returns normally, and the caller gets no sign that no
        // new program was written.
        session.ui().message(error.what());
    }
}

// The path is worked out once, for the program of all tables, so building the form throws when the
// data set is not open. The session is held by reference and must outlive the form.
StructureWarning::StructureWarning(Session& session)
    : m_session(session), m_programPath(updateProgramPath(session, "")) {}

// Runs one report for each change table, fields first and then indexes. A table that is not open
// is passed over and does not keep the other from printing.
void StructureWarning::print() {
    struct Changes {
        std::string_view table;
        std::string_view layout;
    };
    for (Changes changes : {Changes{kFieldChanges, kDataChangesLayout},
                            Changes{kIndexChanges, kDataChangesIndexesLayout}}) {
        Table* rows = m_session.area(changes.table);
        if (rows == nullptr) {
            continue;
        }
        // A fresh request for each report, because it is moved into the call below.
        platform::ReportRequest request;
        request.layout = std::string(changes.layout);
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)core::reportOverRows(m_session, std::move(request), *rows, {}, "newf_tab");
    }
}

// Only notes the choice and closes the form. The flag is set before close so that
// table_structures_warning finds it once the form has gone.
void StructureWarning::exitProgram() {
    m_exit = true;
    close();
}

// The choice is read after show returns. Without the exit flag the function simply returns, and
// the opening of the data set goes on.
void table_structures_warning(Session& session) {
    StructureWarning warning(session);
    session.screens().show(warning);
    if (warning.exitChosen()) {
        // Thrown once the form has gone, so the end never crosses its event loop; the
        // usual close-down steps do not run.
        core::logOutUser(session);
        throw core::SessionEnd("Exit Dravik: the table structures are not current", false);
    }
}

void registerStructureUpdateModules(core::Modules& modules) {
    // A call without arguments passes an empty name, which means the program for all tables;
    // arguments after the first are ignored.
    modules.add("table_structures_create_program",
                [](Session& session, const std::vector<Value>& arguments) {
                    table_structures_create_program(
                        session, arguments.empty() ? std::string() : arguments[0].text());
                });
    modules.add("table_structures_warning", [](Session& session, const std::vector<Value>&) {
        table_structures_warning(session);
    });
}

// The layout names must be the ones print() asks for, and the second argument of each column names
// a field of the change table, so a renamed field has to be changed here as well.
void registerStructureUpdateLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout fields;
    fields.name = std::string(kDataChangesLayout);
    fields.title = {platform::TextLine{.text = "Table structure changes: fields"}};
    fields.columns = {
        platform::fieldColumn("Table", "table_name", 110),
        platform::fieldColumn("Field", "field_name", 110),
        platform::fieldColumn("Type", "field_type", 30),
        platform::fieldColumn("Width", "field_len", 40),
        platform::fieldColumn("Decimals", "field_dec", 46),
        platform::fieldColumn("New", "newfield", 30),
        platform::fieldColumn("Folder", "location", 170),
    };
    // The layout is moved into the catalog, so it must be complete before this call and not be
    // used after it.
    catalog.add(std::move(fields));

    platform::ReportLayout indexes;
    indexes.name = std::string(kDataChangesIndexesLayout);
    indexes.title = {platform::TextLine{.text = "Table structure changes: indexes"}};
    indexes.columns = {
        platform::fieldColumn("Table", "table_name", 110),
        platform::fieldColumn("Index", "index_name", 80),
        platform::fieldColumn("Key", "index_stmt", 190),
        platform::fieldColumn("New", "newindex", 30),
        platform::fieldColumn("Folder", "location", 130),
    };
    catalog.add(std::move(indexes));
}

}  // namespace quorvane::maintenance
