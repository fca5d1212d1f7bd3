#include "maintenance/table_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/report_services.h"
#include "core/table_open.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::maintenance {

using platform::Database;
using platform::Date;
using platform::Value;

namespace {

/// The later change of a database file and its write-ahead log, as local date and time.
void fileChange(const std::filesystem::path& file, TableFile& into) {
    std::error_code error;
    auto latest = std::filesystem::last_write_time(file, error);
    if (error) {
        return;
    }
    auto wal = std::filesystem::last_write_time(file.string() + "-wal", error);
    if (!error && wal > latest) {
        latest = wal;
    }
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(latest));
    std::tm local{};
    localtime_r(&t, &local);
    into.tabdate = Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    into.tabtime = text;
}

std::string storedName(const Database& folder, const platform::TableSchema& table) {
    const std::string physical = folder.physicalName(table);
    return folder.hasDeletedMarks() ? physical + "__all" : physical;
}

int64_t tableBytes(Database& folder, const platform::TableSchema& table) {
    platform::Connection& connection = folder.connection();
    auto& st = connection.cached(connection.dialect().tableBytesSql(folder.schemaName()));
    st.reset();
    st.bind(1, Value(folder.schemaName()));
    st.bind(2, Value(storedName(folder, table)));
    int64_t bytes = st.step() ? st.columnInt(0) : 0;
    st.reset();
    return bytes;
}

std::string databaseFile(Database& folder) {
    platform::Connection& connection = folder.connection();
    const std::string sql = connection.dialect().databaseFileSql();
    if (sql.empty()) {
        return {};
    }
    auto& st = connection.cached(sql);
    st.reset();
    st.bind(1, Value(folder.schemaName()));
    std::string file = st.step() ? st.columnText(0) : std::string();
    st.reset();
    return file;
}

std::string dateText(Date date) {
    return date.isEmpty() ? std::string(10, ' ') : date.toMdy();
}

std::string sizeText(int64_t bytes, int width) {
    return platform::padLeft(core::withThousands(bytes), static_cast<size_t>(width));
}

}  // namespace

TableListWidths tableListWidths(TableListKind kind) {
    switch (kind) {
        case TableListKind::FileMaintenance:
            return {50, 11, 10, 80};
        case TableListKind::NewDataDirectory:
            return {100, 10, 15, 100};
        case TableListKind::ReportingCopies:
            return {80, 10, 10, 50};
    }
    return {50, 11, 10, 80};
}

std::shared_ptr<const platform::TableSchema> tableListLayout(
    const platform::SchemaRegistry& registry, TableListKind kind) {
    platform::TableDef def = registry.get("tblelist").def();
    const TableListWidths widths = tableListWidths(kind);
    for (platform::FieldDef& field : def.fields) {
        const std::string name = platform::lower(field.name);
        if (name == "tabname") {
            field.width = widths.tabname;
        } else if (name == "tabsize") {
            field.width = widths.tabsize;
        } else if (name == "action") {
            field.width = widths.action;
        } else if (name == "descline") {
            field.width = widths.descline;
        }
    }
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

bool actionIs(std::string_view action, std::string_view value) {
    const std::string stored = platform::alltrim(action);
    const std::string wanted = platform::alltrim(value);
    if (wanted.empty()) {
        return stored.empty();
    }
    return std::string_view(stored).starts_with(wanted);
}

std::vector<TableFile> folderTables(Database& folder) {
    const std::vector<const platform::TableSchema*> present =
        folder.presentTables(folder.registry().tables(folder.kind()));
    const std::string file = databaseFile(folder);
    TableFile stamp;
    if (!file.empty()) {
        fileChange(file, stamp);
    }
    std::vector<TableFile> files;
    for (const platform::TableSchema* table : present) {
        TableFile entry = stamp;
        entry.tabname = core::tableLabel(table->name());
        entry.tabsize = tableBytes(folder, *table);
        entry.table = table;
        files.push_back(std::move(entry));
    }
    std::sort(files.begin(), files.end(),
              [](const TableFile& a, const TableFile& b) { return a.tabname < b.tabname; });
    return files;
}

std::string tableListLine(TableListKind kind, const TableListRow& row) {
    const TableListWidths widths = tableListWidths(kind);
    const std::string size = "  " + sizeText(row.file.tabsize, widths.tabsize) + "   ";
    std::string line;
    switch (kind) {
        case TableListKind::FileMaintenance:
            line = platform::padRight(row.file.tabname, 50) + size + "   " + row.action;
            break;
        case TableListKind::NewDataDirectory:
            line = platform::padRight(row.file.tabname, 35) + size + dateText(row.file.tabdate) +
                   "   " + row.action;
            break;
        case TableListKind::ReportingCopies:
            line = platform::padRight(row.file.tabname, 15) + size + dateText(row.file.tabdate) +
                   "   " + row.action;
            break;
    }
    return platform::cutToWidth(line, static_cast<size_t>(widths.descline));
}

TableList::TableList(Database& folder, TableListKind kind,
                     std::unique_ptr<platform::WorkTable> table)
    : m_folder(folder), m_kind(kind), m_table(std::move(table)) {}

std::unique_ptr<TableList> TableList::build(core::Session& session, std::string_view folderText,
                                            TableListKind kind, std::string_view firstAction) {
    Database* folder = core::folderDatabase(session, folderText);
    std::vector<TableFile> files;
    if (folder != nullptr && folder->kind() == platform::DatabaseKind::DataSet) {
        files = folderTables(*folder);
    }
    if (files.empty()) {
        session.ui().message(std::string(kNoTablesText) + std::string(folderText) + " directory.");
        return nullptr;
    }
    platform::Store& store = session.store();
    auto table = platform::WorkTable::create(store.work(), tableListLayout(store.registry(), kind));
    auto list = std::make_unique<TableList>(*folder, kind, std::move(table));
    if (kind == TableListKind::FileMaintenance) {
        // By size, smallest first; tables of one size stay in name order.
        std::stable_sort(files.begin(), files.end(), [](const TableFile& a, const TableFile& b) {
            return a.tabsize < b.tabsize;
        });
    }
    const TableListWidths widths = tableListWidths(kind);
    for (TableFile& file : files) {
        TableListRow row;
        row.file = std::move(file);
        row.action = platform::cutToWidth(firstAction, static_cast<size_t>(widths.action));
        row.descline = tableListLine(kind, row);
        platform::Record record(list->m_table->schema());
        record.set("tabname", Value(row.file.tabname));
        record.set("tabsize", Value(row.file.tabsize));
        record.set("tabdate", Value(row.file.tabdate));
        record.set("tabtime", Value(row.file.tabtime));
        record.set("tabattr", Value(row.file.tabattr));
        record.set("action", Value(row.action));
        record.set("descline", Value(row.descline));
        row.recno = list->m_table->append(record);
        list->m_rows.push_back(std::move(row));
    }
    (void)list->m_table->setOrder(kind == TableListKind::FileMaintenance ? "tabsize" : "tabname");
    list->m_table->goTop();
    return list;
}

size_t TableList::find(std::string_view tabname) const {
    const std::string wanted = platform::upper(platform::alltrim(tabname));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].file.tabname == wanted) {
            return i;
        }
    }
    return std::string::npos;
}

void TableList::setAction(size_t index, std::string_view action) {
    TableListRow& row = m_rows.at(index);
    row.action = platform::cutToWidth(action, static_cast<size_t>(tableListWidths(m_kind).action));
    row.descline = tableListLine(m_kind, row);
    write(index);
}

void TableList::setAll(std::string_view action) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        setAction(i, action);
    }
}

void TableList::toggle(size_t index, std::string_view emptyAction,
                       std::string_view includeAction) {
    setAction(index, actionIs(m_rows.at(index).action, emptyAction) ? includeAction : emptyAction);
}

std::vector<size_t> TableList::shownRows(bool includedOnly) const {
    std::vector<size_t> rows;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!includedOnly || actionIs(m_rows[i].action, "Include")) {
            rows.push_back(i);
        }
    }
    return rows;
}

void TableList::write(size_t index) {
    const TableListRow& row = m_rows[index];
    if (m_table->go(row.recno)) {
        m_table->replace({{"action", Value(row.action)}, {"descline", Value(row.descline)}});
    }
}

}  // namespace quorvane::maintenance
