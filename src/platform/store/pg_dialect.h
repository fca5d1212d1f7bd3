/*
 * Declares the PostgreSQL side of the Dialect interface, through which callers get SQL text and
 * column types without naming the engine. The methods take names, field definitions and SQL
 * fragments and hand back strings or small values; none receives a connection, so running the SQL
 * is left to the caller. Fragments that hold a `?` rely on the connection's rewriting to `$n`.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/dialect.h"

namespace quorvane::platform {

/// The SQL of PostgreSQL: typed columns, schemas per database, identity record numbers.
class PgDialect : public Dialect {
public:
    Engine engine() const override;
    std::string columnType(const FieldDef& field) const override;
    std::string keyColumnType(ValueKind kind) const override;
    std::string recnoColumn() const override;
    std::string defaultLiteral(const FieldDef& field) const override;
    std::string workSchema() const override;
    std::string tableExistsSql(const std::string& schema) const override;
    std::string tableNamesSql(const std::string& schema) const override;
    std::string indexNamesSql() const override;
    std::string columnNamesSql() const override;
    std::string columnTypesSql() const override;
    FieldDef liveField(std::string_view sqlType, const FieldDef& declared) const override;
    std::string createIndexSql(std::string_view schema, std::string_view index,
                               std::string_view table, std::string_view columns,
                               bool unique) const override;
    std::string createTableSuffix() const override;
    std::string reindexSql(std::string_view qualifiedTable) const override;
    std::string tableBytesSql(const std::string& schema) const override;
    std::string tableCheckSql() const override;
    std::vector<std::string> tableUpkeepSql(std::string_view qualifiedTable) const override;
    std::string tableCheckAvailableSql() const override;
    std::string positionOf(std::string_view haystack, std::string_view needle) const override;
    std::string isoDateText(std::string_view column) const override;
    std::string datePlusDays(std::string_view date, std::string_view days) const override;
    // Parameters travel as text, so the cast makes the server treat the value as a date. The `?`
    // takes a number like any other: as the third plain placeholder of a statement it becomes
    // `CAST($3 AS date)`, and its value must be bound in that position.
    std::string dateParameter() const override { return "CAST(? AS date)"; }
    std::string lockRowsSuffix() const override;
    std::string lockRowsWaitingSuffix() const override;
    bool truncatesWorkTable(int64_t rowsDeleted) const override;
    std::string lockTableForInsertSql(std::string_view qualifiedTable) const override;
    // Sessions that lock overlapping rows in the same order wait for each other instead of
    // deadlocking, so `orderBy` should agree between callers locking the same table.
    std::string lockRowsInOrderSql(std::string_view qualifiedTable, std::string_view condition,
                                   std::string_view orderBy) const override;
    std::string resetRecnoSql(std::string_view schema, std::string_view table) const override;
    std::string lockKeyInTransactionSql() const override;

    /// Precision and scale of the numeric column a field with decimals gets (N with
    /// decimals, F, B, Y); nullopt for a field stored otherwise.
    struct Numeric {
        // Counts all digits, including those after the decimal point: precision 7 with scale 2
        // leaves five before it, up to 99999.99.
        int precision;
        int scale;
    };
    static std::optional<Numeric> numericColumn(const FieldDef& field);
};

}  // namespace quorvane::platform
