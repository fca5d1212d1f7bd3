#include "maintenance/reporting_copy.h"

#include "maintenance/new_data_directory.h"
#include "maintenance/support_copy.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

#include "core/work_selections.h"
#include "platform/store/dialect.h"
#include "platform/store/key_field.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::maintenance {

namespace fs = std::filesystem;
using platform::CompiledTag;
using platform::Connection;
using platform::Database;
using platform::FieldDef;
using platform::TableSchema;
using platform::Value;

namespace {

/// Where one run writes: the connection and the schema of the copies.
struct CopyTarget {
    Connection& connection;
    std::string schema;     // "main" of the reporting file, or the PostgreSQL schema
    bool sameConnection;    // the copies live beside the data set: rows go by INSERT ... SELECT
};

std::string storedTable(const Database& db, const TableSchema& table) {
    const std::string physical = db.physicalName(table);
    return db.qualified(db.hasDeletedMarks() ? physical + "__all" : physical);
}

/// The tags a table's copy is given, in the order they are built.
std::vector<const CompiledTag*> copyTags(const TableSchema& table, bool reduced) {
    std::vector<const CompiledTag*> tags;
    const std::string name = table.sqlName();
    if (reduced && (name == "cust" || name == "orders")) {
        auto add = [&](const auto& names) {
            for (std::string_view tag : names) {
                if (const CompiledTag* found = table.tag(tag)) {
                    tags.push_back(found);
                }
            }
        };
        if (name == "cust") {
            add(kReducedCustTags);
        } else {
            add(kReducedOrderTags);
        }
        return tags;
    }
    for (const CompiledTag& tag : table.tags()) {
        tags.push_back(&tag);
    }
    return tags;
}

/// True when a view of the data set names its own schema in its text: such a view would not
/// read in a file copy of the data set, so that copy is not made whole.
bool viewsNameTheirSchema(Database& source) {
    auto& views = source.connection().cached(
        "SELECT count(*) FROM " + source.schemaName() +
        ".sqlite_master WHERE type = 'view' AND instr(sql, ?) > 0");
    views.reset();
    views.bind(1, Value(source.schemaName() + "."));
    const bool named = views.step() && views.columnInt(0) > 0;
    views.reset();
    return named;
}

/// Drops what the target holds under a table's name: a table, or the view (and its full
/// table) a whole-file copy made.
void dropCopy(CopyTarget& target, const std::string& name) {
    Connection& to = target.connection;
    const std::string copy = target.schema + "." + name;
    if (to.engine() == platform::Engine::Sqlite) {
        auto kind = to.prepare("SELECT type FROM " + target.schema +
                               ".sqlite_master WHERE name = ? AND type IN ('table', 'view')");
        kind->bind(1, Value(name));
        if (kind->step() && kind->columnText(0) == "view") {
            kind.reset();
            to.exec("DROP VIEW " + copy);
            to.exec("DROP TABLE IF EXISTS " + target.schema + "." + name + "__all");
            return;
        }
    }
    to.exec("DROP TABLE IF EXISTS " + copy);
}

/// Drops and makes one table's copy, fills it with the undeleted rows and builds its
/// indexes, all in one transaction: a failure leaves the earlier copy as it was.
void copyTable(Database& source, CopyTarget& target, const TableSchema& table, bool reduced) {
    const std::vector<std::string> live = source.liveColumns(table);
    auto isLive = [&](const std::string& column) {
        return std::find(live.begin(), live.end(), column) != live.end();
    };
    const std::vector<const CompiledTag*> tags = copyTags(table, reduced);
    const platform::Dialect& dialect = target.connection.dialect();

    // The fields as plain columns, then the key columns of the expression tags built.
    std::string columns;
    std::string definitions;
    std::string selected;
    std::vector<std::pair<platform::ValueKind, int>> kinds;
    auto addColumn = [&](const std::string& column, const std::string& definition,
                         const std::string& read, platform::ValueKind kind, int decimals) {
        const char* separator = columns.empty() ? "" : ", ";
        columns += separator + column;
        definitions += separator + column + " " + definition;
        selected += separator + read;
        kinds.emplace_back(kind, decimals);
    };
    for (const FieldDef& field : table.fields()) {
        const std::string definition =
            dialect.columnType(field) + " NOT NULL DEFAULT " + dialect.defaultLiteral(field);
        if (isLive(field.columnName())) {
            addColumn(field.column(), definition, field.column(), field.kind(), field.decimals);
        } else {
            // A field the data set's older structure lacks: made blank.
            addColumn(field.column(), definition, dialect.defaultLiteral(field), field.kind(),
                      field.decimals);
        }
    }
    if (kinds.empty()) {
        // A table of no fields keeps its record numbers, so its rows can still be counted.
        addColumn("_recno", "INTEGER NOT NULL DEFAULT 0", "_recno", platform::ValueKind::Integer,
                  0);
    }
    std::vector<std::string> indexes;
    const std::string name = table.sqlName();
    for (const CompiledTag* tag : tags) {
        if (tag->hiddenColumn) {
            if (!isLive(tag->column)) {
                continue;  // no key to index in this data set
            }
            const FieldDef key = platform::tagKeyField(*tag);
            addColumn(tag->column,
                      dialect.keyColumnType(tag->keyKind) + " NOT NULL DEFAULT " +
                          dialect.defaultLiteral(key),
                      tag->column, tag->keyKind, key.decimals);
        }
        indexes.push_back(dialect.createIndexSql(
            target.schema, name + "__" + platform::lower(tag->def.name), name,
            tag->column + (tag->def.descending ? " DESC" : ""), false));
    }

    const std::string copy = target.schema + "." + name;
    Connection& to = target.connection;
    platform::Transaction tx(to);
    dropCopy(target, name);
    to.exec("CREATE TABLE " + copy + " (" + definitions + ")");
    const std::string from =
        " FROM " + storedTable(source, table) + " WHERE NOT _deleted ORDER BY _recno";
    if (target.sameConnection) {
        auto insert = to.prepare("INSERT INTO " + copy + " (" + columns + ") SELECT " +
                                 selected + from);
        (void)insert->step();
    } else {
        std::string marks;
        for (size_t i = 0; i < kinds.size(); ++i) {
            marks += i == 0 ? "?" : ", ?";
        }
        auto insert = to.prepare("INSERT INTO " + copy + " (" + columns + ") VALUES (" +
                                 marks + ")");
        auto rows = source.connection().prepare("SELECT " + selected + from);
        while (rows->step()) {
            insert->reset();
            for (size_t i = 0; i < kinds.size(); ++i) {
                insert->bind(static_cast<int>(i) + 1,
                             rows->column(static_cast<int>(i), kinds[i].first, kinds[i].second));
            }
            (void)insert->step();
        }
        insert->reset();
    }
    for (const std::string& index : indexes) {
        to.exec(index);
    }
    tx.commit();
}

std::unique_ptr<Connection> openReportingFile(const fs::path& file) {
    platform::SqliteOptions options;
    options.create = true;
    options.wal = false;  // one file for the readers, nothing beside it
    options.synchronous = 1;
    auto connection = std::make_unique<platform::SqliteConnection>(file, options);
    connection->exec("PRAGMA journal_mode=DELETE");
    return connection;
}

bool everyRowIncluded(const TableList& list) {
    return std::all_of(list.rows().begin(), list.rows().end(),
                       [](const TableListRow& row) { return actionIs(row.action, "Include"); });
}

/// The refusal text for a folder that is one of the store's own (a data set, an archived
/// year, the installation); empty for a folder that may take the reporting file.
std::string refusal(core::Session& session, const std::string& folder) {
    platform::Store& store = session.store();
    const std::string normal = store.normaliseFolder(folder);
    if (store.resolveFolder(normal) != nullptr ||
        normal == store.normaliseFolder(session.dataSet.datadir) ||
        normal == store.normaliseFolder(store.config().home.string())) {
        return std::string(kReportingFolderIsDataText) + folder;
    }
    return {};
}

/// The schema a "pg:<name>" target names, with the store's prefix; empty when the name is
/// not a plain lower-case identifier or is one of the store's schemas.
std::string targetSchema(core::Session& session, std::string_view name) {
    const std::string plain = platform::lower(platform::alltrim(name));
    const bool ok = !plain.empty() && !(plain[0] >= '0' && plain[0] <= '9') &&
                    std::all_of(plain.begin(), plain.end(), [](char c) {
                        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                    });
    if (!ok || plain.starts_with("ds_") || plain == "install" || plain.starts_with("pg_") ||
        plain == "public" || plain == "information_schema") {
        return {};
    }
    return session.store().config().schemaPrefix + plain;
}

int copyIntoSchema(core::Session& session, const TableList& list, bool reduced,
                   const std::string& schema, platform::WaitNotice& wait) {
    Database& source = list.folder();
    CopyTarget target{source.connection(), schema, true};
    source.connection().exec("CREATE SCHEMA IF NOT EXISTS " + schema);
    for (const TableListRow& row : list.rows()) {
        if (!actionIs(row.action, "Include")) {
            continue;
        }
        wait.show(std::string(kReportWorkingText) + row.file.tabname);
        copyTable(source, target, *row.file.table, reduced);
    }
    (void)session;
    return 0;
}

int copyIntoFile(const TableList& list, bool reduced, const fs::path& folder,
                 platform::WaitNotice& wait) {
    Database& source = list.folder();
    const fs::path file = folder / kReportingFile;
    const fs::path temporary =
        folder / (std::string(kReportingFile) + "." + std::to_string(::getpid()) + ".tmp");
    fs::remove(temporary);
    try {
        if (source.connection().engine() == platform::Engine::Sqlite && !reduced &&
            everyRowIncluded(list) && !viewsNameTheirSchema(source)) {
            // Every table full with all its tags: the engine's own copy of the file.
            wait.show(std::string(kReportWorkingText) + source.folder());
            auto vacuum = source.connection().prepare("VACUUM " + source.schemaName() + " INTO ?");
            vacuum->bind(1, Value(temporary.string()));
            (void)vacuum->step();
            vacuum.reset();
            (void)openReportingFile(temporary);  // one file, without a write-ahead log
        } else {
            // The tables left "Empty" keep their earlier copies: the run starts from them.
            std::error_code missing;
            if (fs::exists(file, missing)) {
                fs::copy_file(file, temporary, fs::copy_options::overwrite_existing);
            }
            // A connection of its own: a write transaction on the store's connection would
            // hold the write lock of every data set attached to it while a table is copied.
            auto copy = openReportingFile(temporary);
            CopyTarget target{*copy, "main", false};
            for (const TableListRow& row : list.rows()) {
                if (!actionIs(row.action, "Include")) {
                    continue;
                }
                wait.show(std::string(kReportWorkingText) + row.file.tabname);
                copyTable(source, target, *row.file.table, reduced);
            }
        }
        fs::rename(temporary, file);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    return 0;
}

}  // namespace

// --- the program ------------------------------------------------------------------------

int copy_to_backup_for_odbc(core::Session& session, const TableList& list, bool reduced,
                            std::string_view target) {
    platform::Ui& ui = session.ui();
    const std::string folder = platform::alltrim(target);
    const bool onPostgres = list.folder().connection().engine() == platform::Engine::Postgres;
    std::string schema;
    if (onPostgres && std::string_view(folder).starts_with(kSchemaTargetPrefix)) {
        schema = targetSchema(session, std::string_view(folder).substr(kSchemaTargetPrefix.size()));
        if (schema.empty() || schema == list.folder().schemaName()) {
            ui.message(std::string(kReportingFolderIsDataText) + folder);
            return -1;
        }
    } else {
        std::error_code error;
        if (folder.empty() || !fs::is_directory(fs::path(folder), error)) {
            ui.message(folder + std::string(kTargetNotFoundText));
            return -1;
        }
        if (const std::string refused = refusal(session, folder); !refused.empty()) {
            ui.message(refused);
            return -1;
        }
    }
    platform::WaitNotice wait(ui);
    try {
        if (!schema.empty()) {
            (void)copyIntoSchema(session, list, reduced, schema, wait);
        } else {
            (void)copyIntoFile(list, reduced, fs::path(folder).lexically_normal(), wait);
        }
    } catch (const std::exception& error) {
        wait.clear();
        ui.message(std::string("The copy for reporting failed: ") + error.what());
        return -1;
    }
    wait.clear();
    ui.message(std::string(kFileCopyCompleteText));
    return 0;
}

// --- the screen -------------------------------------------------------------------------

CopyToBackup::CopyToBackup(core::Session& session) : m_session(session) {
    if (!session.dataSet.datadir.empty()) {
        session.setCurrentFolder(session.store().normaliseFolder(session.dataSet.datadir));
    }
    platform::Table& datacfg = core::storedTable(session, "datacfg");
    datacfg.goTop();
    if (!datacfg.eof()) {
        m_backupDir = platform::alltrim(datacfg.get("backupdir").text());
    }
    m_list = TableList::build(session, session.dataSet.datadir, TableListKind::ReportingCopies,
                              "Include");
}

std::string CopyToBackup::defaultFolder() const {
    return (m_session.store().config().home / "data_backup").string();
}

void CopyToBackup::storeBackupDir(std::string folder) {
    m_backupDir = std::move(folder);
    platform::Table& datacfg = core::storedTable(m_session, "datacfg");
    datacfg.goTop();
    if (!datacfg.eof()) {
        datacfg.replace("backupdir", Value(m_backupDir));
    }
}

void CopyToBackup::chooseDirectory() {
    guarded([&] {
        const std::string fallback = defaultFolder();
        std::error_code error;
        fs::create_directories(fallback, error);
        const bool stored = !m_backupDir.empty() && fs::is_directory(m_backupDir, error);
        std::optional<std::string> chosen =
            m_session.ui().chooseFolder("Directory:", stored ? m_backupDir : fallback);
        if (!m_session.ui().yesno(std::string(kOverwriteDirectoryQuestion))) {
            m_session.ui().message(std::string(kDirectorySetToDefaultText));
            storeBackupDir(fallback);
            return;
        }
        storeBackupDir(chosen ? platform::alltrim(*chosen) : std::string());
    });
}

void CopyToBackup::copy() {
    guarded([&] {
        if (!m_list) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        std::string target = m_backupDir;
        std::error_code error;
        const bool schemaTarget = std::string_view(target).starts_with(kSchemaTargetPrefix) &&
                                  m_list->folder().connection().engine() ==
                                      platform::Engine::Postgres;
        if (!schemaTarget && (target.empty() || !fs::is_directory(target, error))) {
            ui.message(std::string(kDirectoryMissingText));
            const std::string fallback = defaultFolder();
            fs::create_directories(fallback, error);
            std::optional<std::string> chosen = ui.chooseFolder("Directory:", fallback);
            if (!ui.yesno(std::string(kOverwriteDirectoryQuestion))) {
                ui.message(std::string(kProcessCanceledText));
                return;
            }
            target = chosen ? platform::alltrim(*chosen) : std::string();
            storeBackupDir(target);
        }
        if (!ui.yesno(std::string(" This will overwrite any files in: ") +
                      platform::alltrim(target) + "." + "\n" + " Are you sure?")) {
            return;
        }
        (void)copy_to_backup_for_odbc(m_session, *m_list, m_reduce, target);
        closeScreen();
    });
}

void CopyToBackup::exit() {
    guarded([&] {
        if (!m_session.dataSet.tempdir.empty()) {
            m_session.setCurrentFolder(
                m_session.store().normaliseFolder(m_session.dataSet.tempdir));
        }
        close();
    });
}

void CopyToBackup::closeScreen() {
    if (!m_session.dataSet.tempdir.empty()) {
        m_session.setCurrentFolder(m_session.store().normaliseFolder(m_session.dataSet.tempdir));
    }
    if (m_session.hooks.openData) {
        m_session.hooks.openData(m_session);
    }
    close();
}

void registerReportingCopy(core::Modules& modules) {
    modules.add("copy_to_backup", [](core::Session& session, const std::vector<Value>&) {
        CopyToBackup screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::maintenance
