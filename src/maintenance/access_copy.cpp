/*
 * Copies the rows of one table into a new SQLite database file that holds a single typed table.
 * create_access_file checks the arguments, finds the source, renames an older copy and has
 * writeCopy fill a temporary file, which takes the final name once the write has finished.
 * writeCopy asks accessColumnSql for the columns and copiedValue for the values, so those two must
 * agree on how a field type is stored. A standard exception on the way ends in a message and a
 * false result.
 */
#include "maintenance/access_copy.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/schema.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::maintenance {

namespace fs = std::filesystem;
using platform::FieldDef;
using platform::Value;

namespace {

// Doubles a quote mark inside the name, as SQL needs within a quoted identifier: a"b becomes
// "a""b".
std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Keeps the last two digits and pads with a zero: 7 gives 07, 123 gives 23. The number must not be
// negative.
std::string twoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

/// Fields whose content the copy never carries: they receive a single blank.
bool blankedField(std::string_view name) {
    return platform::sameName(name, "BKODRINFO") || platform::sameName(name, "ITEMINFO");
}

/// A column of the copy: the field it comes from and the value placeholder of the INSERT.
struct CopiedColumn {
    // Points into the source table's schema, so the column list must not outlive that table.
    const FieldDef* field;
    std::string placeholder;
};

/// The value the copy stores for one field of the current row.
Value copiedValue(const FieldDef& field, const Value& value) {
    // Tested before the type, so a blanked field gets its blank whatever type it has.
    if (blankedField(field.name)) {
        return Value(std::string(" "));
    }
    switch (field.type) {
        // An empty date, or a value of another kind, becomes empty text here; the placeholder
        // chosen in writeCopy then stores it as NULL.
        case 'D':
            return value.isDate() && !value.date().isEmpty() ? Value(value.date().toIso())
                                                             : Value(std::string());
        case 'T':
            return value.isDateTime() && !value.dateTime().isEmpty()
                       ? Value(value.dateTime().toIso())
                       : Value(std::string());
        case 'L':
            return Value(int64_t{platform::logicalOf(value) ? 1 : 0});
        case 'I':
            return Value(platform::integerOf(value));
        case 'N':
        case 'Y':
            return Value(platform::decimalOf(value));
        default:
            return Value(platform::textOf(value));
    }
}

/// The source: the table open under the name, else the data set's table.
platform::Table& sourceTable(core::Session& session, const std::string& name) {
    if (platform::Table* open = session.area(name)) {
        return *open;
    }
    return core::storedTable(session, name);
}

/// Writes "Test0" with the rows of `source` into a new database file at `file`.
void writeCopy(core::Session& session, platform::Table& source, const fs::path& file) {
    platform::SqliteOptions options;
    // In WAL mode SQLite keeps side files next to the database; without it the finished copy is
    // one file that can simply be renamed.
    options.wal = false;
    platform::SqliteConnection copy(file, options);
    std::vector<CopiedColumn> columns;
    std::string definition;
    for (const FieldDef& field : source.schema().fields()) {
        const std::optional<std::string> column = accessColumnSql(field);
        if (!column) {
            // These two types are reported by field name; other types without a column are left
            // out with no message.
            if (field.type == 'F' || field.type == 'B') {
                session.ui().message(std::string(kAccessCopyNoType) + field.name);
            }
            continue;
        }
        definition += (definition.empty() ? "" : ", ") + *column;
        const bool dated = !blankedField(field.name) && (field.type == 'D' || field.type == 'T');
        // NULLIF turns the empty text of a missing date into NULL. The cast makes SQLite store the
        // text that copiedValue returns for type G as a blob.
        columns.push_back({&field, dated               ? "NULLIF(?, '')"
                                   : field.type == 'G' ? "CAST(? AS BLOB)"
                                                       : "?"});
    }
    const std::string table = quotedName(kAccessCopyTable);
    copy.exec("CREATE TABLE " + table + " (" + definition + ")");
    if (columns.empty()) {
        return;
    }
    std::string names;
    std::string values;
    for (const CopiedColumn& column : columns) {
        names += (names.empty() ? "" : ", ") + quotedName(column.field->name);
        values += (values.empty() ? "" : ", ") + column.placeholder;
    }
    auto insert = copy.prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
    const bool named = source.schema().field("sku") != nullptr;
    platform::WaitNotice wait(session.ui(), std::string(kAccessCopyCreating));
    // One transaction spans the whole copy; otherwise SQLite would commit each INSERT on its own,
    // which is far slower for a large table.
    platform::Transaction tx(copy);
    // Taken before the order and the row pointer change, because the source may be a table the
    // session already has open and is positioned in.
    platform::KeptPlace kept(source);
    (void)source.setOrder("");
    for (source.goTop(); !source.eof(); source.skip()) {
        wait.show(std::string(kAccessCopyAdding) +
                  (named ? platform::alltrim(platform::textOf(source.get("sku"))) : std::string()));
        // The same prepared statement serves for each row, so it is reset before new values are
        // bound.
        insert->reset();
        // The column list also built the INSERT, in the same order, so entry i belongs to
        // parameter i + 1: SQL parameters count from 1, the list from 0.
        for (size_t i = 0; i < columns.size(); ++i) {
            insert->bind(static_cast<int>(i) + 1,
                         copiedValue(*columns[i].field, source.get(columns[i].field->name)));
        }
        (void)insert->step();
    }
    tx.commit();
    wait.clear();
}

}  // namespace

std::optional<std::string> accessColumnSql(const FieldDef& field) {
    const std::string name = quotedName(field.name);
    switch (field.type) {
        // The CHECK keeps the field's width, which SQLite does not enforce for TEXT: a field sku
        // of width 20 gives "sku" TEXT CHECK (length("sku") <= 20).
        case 'C':
            return name + " TEXT CHECK (length(" + name + ") <= " + std::to_string(field.width) +
                   ")";
        case 'D':
        case 'M':
        case 'T':
            return name + " TEXT";
        case 'L':
        case 'I':
            return name + " INTEGER";
        case 'N':
            return name + " REAL";
        case 'Y':
            return name + " NUMERIC";
        case 'G':
            return name + " BLOB";
        default:
            return std::nullopt;
    }
}

// The padded parts keep the name at a steady length: month 3 and day 7 give 0307, and 9:05:02
// gives 09_05_02.
std::string accessRenamedName(std::string_view stem, const platform::DateTime& when) {
    const platform::Date day = when.date();
    return "Renamed_" + std::string(stem) + "_" + std::to_string(day.year()) +
           twoDigits(day.month()) + twoDigits(day.day()) + "_" + twoDigits(when.hour()) + "_" +
           twoDigits(when.minute()) + "_" + twoDigits(when.second()) +
           std::string(kAccessCopyExtension);
}

bool create_access_file(core::Session& session, const std::vector<Value>& args) {
    platform::Ui& ui = session.ui();
    if (args.size() < 3) {
        ui.message(std::string(kAccessCopyWrongParameters));
        return false;
    }
    const std::string tableName = platform::alltrim(platform::textOf(args[0]));
    const std::string stem = platform::alltrim(platform::textOf(args[1]));
    const fs::path folder(platform::alltrim(platform::textOf(args[2])));
    const fs::path file = folder / (stem + std::string(kAccessCopyExtension));
    // For the stem "stock" this is ~stock.db.tmp. It lies in the same folder as the final file, so
    // the last step is a plain rename.
    const fs::path temporary = folder / ("~" + stem + std::string(kAccessCopyExtension) + ".tmp");
    platform::WaitNotice wait(ui, std::string(kAccessCopyCreating));
    try {
        // Looked up before any file is touched, so a table that can't be found leaves an older
        // copy under its own name.
        platform::Table& source = sourceTable(session, tableName);
        if (fs::exists(file)) {
            fs::rename(file, folder / accessRenamedName(stem, session.clock().now()));
        }
        // A temporary file left by an interrupted run would already hold the table and make CREATE
        // TABLE fail. Removing a file that isn't there is no error.
        fs::remove(temporary);
        writeCopy(session, source, temporary);
        fs::rename(temporary, file);
    } catch (const std::exception& error) {
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up can't replace the error being reported.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        wait.clear();
        ui.message(std::string(kAccessCopyFailed) + error.what());
        return false;
    }
    wait.clear();
    ui.message(std::string(kAccessCopyDone));
    return true;
}

void registerAccessCopyModules(core::Modules& modules) {
    // The result is dropped because create_access_file has already told the user how it ended.
    modules.add("create_access_file", [](core::Session& session, const std::vector<Value>& args) {
        (void)create_access_file(session, args);
    });
}

}  // namespace quorvane::maintenance
