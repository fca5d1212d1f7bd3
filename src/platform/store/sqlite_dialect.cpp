/*
 * Builds the SQL text that SQLite needs where engines differ; nothing here runs a statement or
 * keeps state. Catalog queries take the schema as ?1 and, where they concern one table, the table
 * as ?2, and some also need the schema name spliced into the text. The type names produced for new
 * columns are the same ones liveField compares with what the catalog reports, so the two have to
 * change together.
 */
#include "platform/store/sqlite_dialect.h"

namespace quorvane::platform {

namespace {

// Joins the pieces as they stand, without quoting, so identifiers must arrive ready for use in
// SQL.
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) {
        s += p;
    }
    return s;
}

}  // namespace

Engine SqliteDialect::engine() const {
    return Engine::Sqlite;
}

// Only the kind decides the type; a field's declared width and decimals leave no trace in the
// table.
std::string SqliteDialect::columnType(const FieldDef& field) const {
    return keyColumnType(field.kind());
}

std::string SqliteDialect::keyColumnType(ValueKind kind) const {
    switch (kind) {
        case ValueKind::Integer:
        case ValueKind::Logical:
            return "INTEGER";
        case ValueKind::Number:
            return "REAL";
        case ValueKind::Blob:
            // Values reach the engine as text (Value keeps bytes in a string), and a STRICT
            // BLOB column refuses text; ANY keeps the bytes either way.
            return "ANY";
        // Dates share TEXT with plain strings because they are kept as ISO text, which sorts in
        // date order.
        case ValueKind::Text:
        case ValueKind::Date:
        case ValueKind::DateTime:
            break;
    }
    return "TEXT";
}

std::string SqliteDialect::recnoColumn() const {
    // INTEGER PRIMARY KEY makes the column an alias of SQLite's rowid, so an insert that omits it
    // gets a number from the engine.
    return "_recno INTEGER PRIMARY KEY";
}

std::string SqliteDialect::defaultLiteral(const FieldDef& field) const {
    switch (field.kind()) {
        case ValueKind::Integer:
        case ValueKind::Number:
        case ValueKind::Logical:
            return "0";
        case ValueKind::Date:
            return "'0001-01-01'";
        case ValueKind::DateTime:
            return "'0001-01-01 00:00:00'";
        case ValueKind::Blob:
            return "X''";
        case ValueKind::Text:
            break;
    }
    return "''";
}

std::string SqliteDialect::workSchema() const {
    // SQLite's temp schema belongs to one connection and vanishes when that connection closes.
    return "temp";
}

std::string SqliteDialect::tableExistsSql(const std::string& schema) const {
    // The schema's own catalog: pragma_table_list would list every table of every attached
    // database first, which grows with each data set. ?1 stays bound to the schema, as on
    // the other engine.
    return "SELECT 1 FROM \"" + schema +
           "\".sqlite_schema WHERE type IN ('table', 'view') AND name = ?2 AND ?1 = ?1";
}

std::string SqliteDialect::tableNamesSql(const std::string& schema) const {
    // A parameter cannot stand for a schema name in FROM, hence the quoted splice; ?1 = ?1 merely
    // gives the bound schema a place.
    return "SELECT name FROM \"" + schema +
           "\".sqlite_schema WHERE type IN ('table', 'view') AND ?1 = ?1";
}

std::string SqliteDialect::indexNamesSql() const {
    return "SELECT name FROM pragma_index_list(?2, ?1) WHERE origin = 'c' ORDER BY name";
}

std::string SqliteDialect::columnNamesSql() const {
    return "SELECT name FROM pragma_table_info(?2, ?1) ORDER BY cid";
}

std::string SqliteDialect::columnTypesSql() const {
    return "SELECT name, type FROM pragma_table_info(?2, ?1) ORDER BY cid";
}

FieldDef SqliteDialect::liveField(std::string_view sqlType, const FieldDef& declared) const {
    std::string live = upper(alltrim(sqlType));
    // A match returns the declaration untouched, since the catalog cannot tell more: a Logical
    // field over an INTEGER column stays Logical.
    if (live == columnType(declared)) {
        return declared;
    }
    // A STRICT column records only its storage class: text widths, number widths and the
    // count of decimals are the store's own.
    FieldDef field = declared;
    if (live == "TEXT") {
        field.type = 'C';
        field.decimals = 0;
    } else if (live == "INTEGER") {
        field.type = 'N';
        field.decimals = 0;
    } else if (live == "REAL") {
        // Decimals stay as declared here, because a REAL column does not record them.
        field.type = 'F';
    } else if (live == "ANY" || live == "BLOB") {
        field.type = 'W';
        field.decimals = 0;
    } else {
        // Marks a type that no branch recognises, so the result cannot pass for one of the known
        // field types.
        field.type = '?';
    }
    return field;
}

std::string SqliteDialect::createIndexSql(std::string_view schema, std::string_view index,
                                          std::string_view table, std::string_view columns,
                                          bool unique) const {
    // SQLite wants the schema on the index name, not on the table: main, i, t and "a, b" with
    // unique give CREATE UNIQUE INDEX main.i ON t (a, b).
    return cat({"CREATE ", unique ? "UNIQUE " : "", "INDEX ", schema, ".", index, " ON ", table,
                " (", columns, ")"});
}

std::string SqliteDialect::createTableSuffix() const {
    return " STRICT";
}

std::string SqliteDialect::reindexSql(std::string_view qualifiedTable) const {
    return cat({"REINDEX ", qualifiedTable});
}

// Matching on tbl_name takes in the table's indexes as well as the table itself; coalesce turns
// the sum over no rows into 0.
std::string SqliteDialect::tableBytesSql(const std::string& schema) const {
    // dbstat's aggregate form reads one row per b-tree, not one per page.
    return "SELECT coalesce(sum(s.pgsize), 0) FROM dbstat(?1, 1) AS s WHERE s.name IN "
           "(SELECT m.name FROM \"" +
           schema + "\".sqlite_schema AS m WHERE m.tbl_name = ?2)";
}

std::string SqliteDialect::tableCheckSql() const {
    return "SELECT * FROM pragma_integrity_check(?2, ?1)";
}

std::string SqliteDialect::databaseFileSql() const {
    return "SELECT file FROM pragma_database_list WHERE name = ?1";
}

std::string SqliteDialect::compactSchemaSql(std::string_view schema) const {
    // SQLite refuses VACUUM inside an open transaction.
    return cat({"VACUUM ", schema});
}

std::string SqliteDialect::positionOf(std::string_view haystack, std::string_view needle) const {
    // instr counts from 1 and gives 0 when the needle is absent.
    return "instr(" + std::string(haystack) + ", " + std::string(needle) + ")";
}

std::string SqliteDialect::isoDateText(std::string_view column) const {
    return std::string(column);
}

std::string SqliteDialect::datePlusDays(std::string_view date, std::string_view days) const {
    return "date(" + std::string(date) + ", '+' || CAST(" + std::string(days) +
           " AS TEXT) || ' days')";
}

std::string SqliteDialect::scaledInteger(std::string_view number, int decimals) const {
    std::string scale = "1";
    scale.append(static_cast<size_t>(decimals < 0 ? 0 : decimals), '0');
    // CAST alone would cut towards zero: 0.29 * 100 is 28.999... in binary, so it would give 28,
    // while ROUND first gives 29. Two decimals make the scale 100, and zero or fewer leave it at
    // 1. The inner parentheses keep an expression such as a + b whole.
    return "CAST(ROUND((" + std::string(number) + ") * " + scale + ") AS INTEGER)";
}

}  // namespace quorvane::platform
