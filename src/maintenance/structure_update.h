#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class SchemaRegistry;
class Table;
}  // namespace quorvane::platform

namespace quorvane::maintenance {

// The update program written when the structure check found differences, and the warning
// form of the data-set opening.

/// The folder of the update programs inside the data folder.
inline constexpr std::string_view kUpdateProgramFolder = "Table_update_program";
inline constexpr std::string_view kDataChangesLayout = "Data_changes";
inline constexpr std::string_view kDataChangesIndexesLayout = "Data_changes_indexes";

/// One row of `Table_Changes_fields`, with its place in the table.
struct FieldChange {
    int64_t number = 0;  // the row's number in the change table, from 1
    std::string tableName;
    std::string fieldName;
    std::string fieldType;
    int64_t width = 0;
    int64_t decimals = 0;
    bool newField = false;
    std::string location;
};

/// One row of `Table_Changes_Indexes`, with its place in the table.
struct IndexChange {
    int64_t number = 0;
    std::string tableName;
    std::string indexName;
    std::string indexStmt;
    bool newIndex = false;
    std::string location;
};

/// What a stored table of a change row is in SQL: its stored table, its view and, for a
/// tag, the column its index is built on. Empty `table` for a table the program does not
/// know.
struct ScriptTable {
    std::string table;  // the stored table (with the deleted marks), unqualified
    std::string view;   // the view of its undeleted rows ("" for none)
};

/// What the program is written for.
struct UpdateProgramTarget {
    platform::Engine engine = platform::Engine::Sqlite;
    std::string version;     // the program's version text
    platform::Date today;
    std::string dataFolder;  // the folder the header names
    /// The statement target: the data set's database file (SQLite) or its schema
    /// (PostgreSQL).
    std::string database;
};

/// How the program can build a tag of a change row.
struct TagKey {
    /// The stored column the tag's index is built on; "" when SQL cannot build it.
    std::string column;
    /// True when the key is one the program computes itself on every write, into a column
    /// the stored table lacks yet: the program builds the tag when it opens the data set.
    bool builtByProgram = false;
};

/// The text of an update program over the change rows: every statement on a line of its
/// own, each line after a line break (so the text begins with an empty line). For one
/// table (`tableName`, its dictionary name) the new fields are that table's only; the
/// commented changes and the index changes are those of every table. `resolve` names the
/// stored table of a row; `tagKey` how a row's tag is built.
[[nodiscard]] std::string updateProgramText(
    const UpdateProgramTarget& target, const std::vector<FieldChange>& fields,
    const std::vector<IndexChange>& indexes, std::string_view tableName,
    const std::function<ScriptTable(const std::string& tableName, const std::string& location)>&
        resolve,
    const std::function<TagKey(const IndexChange& change)>& tagKey);

/// The rows of the session's change tables in stored order (none when a table is not open).
[[nodiscard]] std::vector<FieldChange> fieldChanges(core::Session& session);
[[nodiscard]] std::vector<IndexChange> indexChanges(core::Session& session);

/// The file an update program is written to: `modify_tables.sql`, or for one table
/// `modify_tables_<NAME>.DBF_.sql`, in kUpdateProgramFolder of the data folder.
[[nodiscard]] std::string updateProgramPath(core::Session& session, std::string_view tableName);

/// Writes the update program of the session's change tables (all tables when
/// `pc_tablename` is empty, else that table's), replacing an older one. A file that cannot
/// be written shows its message and leaves the older one as it was.
void table_structures_create_program(core::Session& session, std::string_view pc_tablename);

/// The warning form of the data-set opening after differences were found.
class StructureWarning : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "table_structures_warning";
    static constexpr std::string_view kHeading = "Incorrect table structures found!";
    static constexpr std::string_view kWarningText =
        "Warning!  At least one table in your database does not have the correct structure to "
        "run this version of Dravik.  ";
    static constexpr std::string_view kAdviceText =
        "You should update the database structures before running this version of Dravik.";
    static constexpr std::string_view kProgramText =
        "A program has been created that will make the changes for you:";

    explicit StructureWarning(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// The path of the all-tables program, shown read-only.
    const std::string& programPath() const { return m_programPath; }
    /// The printer button: the field changes by table, changed before new, through the
    /// preview; then the index changes likewise.
    void print();
    /// "Exit Dravik": the user is logged out and the program ends at once (once the form
    /// has gone: see table_structures_warning).
    void exitProgram();
    /// "Continue into Dravik": the opening goes on.
    void continueOn() { close(); }
    bool exitChosen() const { return m_exit; }

private:
    core::Session& m_session;
    std::string m_programPath;
    bool m_exit = false;
};

/// Shows the warning form; "Exit Dravik" ends the session (core::SessionEnd) after it.
void table_structures_warning(core::Session& session);

void registerStructureUpdateModules(core::Modules& modules);
/// The layouts `Data_changes` and `Data_changes_indexes`.
void registerStructureUpdateLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::maintenance
