#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/work_table.h"

namespace quorvane::maintenance {

/// The message of a folder without tables: this text, the folder and " directory.".
inline constexpr std::string_view kNoTablesText = "Error 700: No tables found in: ";

/// The screens that build `tblelist`, each with its widths, order and actions.
enum class TableListKind {
    FileMaintenance,   // by size, smallest first; "PACK", "RE-INDEX", blank
    NewDataDirectory,  // by name; "Empty", "Include Data"
    ReportingCopies,   // by name; "Include", "Include Data", "Empty"
};

/// The widths of `tblelist` for one kind of list.
struct TableListWidths {
    int tabname = 0;
    int tabsize = 0;  // digits
    int action = 0;
    int descline = 0;
};

[[nodiscard]] TableListWidths tableListWidths(TableListKind kind);

/// The layout of `tblelist` for one kind of list: the declared table with that kind's widths.
[[nodiscard]] std::shared_ptr<const platform::TableSchema> tableListLayout(
    const platform::SchemaRegistry& registry, TableListKind kind);

/// The list's test of an action: true when the stored `action` begins with `value`
/// ("Include" is true for "Include Data"); a blank `value` is true for an empty action only.
[[nodiscard]] bool actionIs(std::string_view action, std::string_view value);

/// One stored table of a folder as the list shows it.
struct TableFile {
    std::string tabname;     // the dictionary name ("CUST.DBF")
    int64_t tabsize = 0;     // bytes of the table and its indexes
    platform::Date tabdate;  // the database file's last change; empty where there is none
    std::string tabtime;     // hh:mm:ss of that change; empty where there is none
    std::string tabattr;
    const platform::TableSchema* table = nullptr;  // the registry's table
};

/// The registry's tables of the folder's kind that are stored in `folder` (the data set or
/// one archived year), by name.
[[nodiscard]] std::vector<TableFile> folderTables(platform::Database& folder);

/// One row of the list: the table, its action and its display line.
struct TableListRow {
    TableFile file;
    std::string action;
    std::string descline;
    int64_t recno = 0;  // the row of `tblelist`
};

/// `tblelist`: the tables of one folder with an action each, in the session's work tables
/// (replacing any earlier list) and in the order of its kind.
class TableList {
public:
    /// Lists the tables of `folderText` with `firstAction` on every row. nullptr, after the
    /// "Error 700" message, when the folder holds no table of the store (or is none of its
    /// folders).
    [[nodiscard]] static std::unique_ptr<TableList> build(core::Session& session,
                                                          std::string_view folderText,
                                                          TableListKind kind,
                                                          std::string_view firstAction);

    TableListKind kind() const { return m_kind; }
    platform::Database& folder() const { return m_folder; }
    size_t size() const { return m_rows.size(); }
    const TableListRow& row(size_t index) const { return m_rows.at(index); }
    const std::vector<TableListRow>& rows() const { return m_rows; }
    /// The row of a file name ("ADVERTS.DBF", any case); npos when the list has none.
    [[nodiscard]] size_t find(std::string_view tabname) const;

    /// Sets a row's action (cut to the list's width) and rebuilds its line (UpdateDesc).
    void setAction(size_t index, std::string_view action);
    /// Sets every row's action and rebuilds every line.
    void setAll(std::string_view action);
    /// Choosing a row of a copy list: `emptyAction` becomes `includeAction`, any other
    /// action `emptyAction`.
    void toggle(size_t index, std::string_view emptyAction, std::string_view includeAction);
    /// The rows shown: every row, or with `includedOnly` those whose action begins with
    /// "Include".
    [[nodiscard]] std::vector<size_t> shownRows(bool includedOnly) const;

    platform::WorkTable& table() { return *m_table; }

    TableList(platform::Database& folder, TableListKind kind,
              std::unique_ptr<platform::WorkTable> table);

private:
    void write(size_t index);

    platform::Database& m_folder;
    TableListKind m_kind;
    std::unique_ptr<platform::WorkTable> m_table;
    std::vector<TableListRow> m_rows;
};

/// The display line of a row as its kind of list shows it.
[[nodiscard]] std::string tableListLine(TableListKind kind, const TableListRow& row);

}  // namespace quorvane::maintenance
