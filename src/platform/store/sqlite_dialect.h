#pragma once

#include <string>
#include <string_view>

#include "platform/store/dialect.h"

namespace quorvane::platform {

/// The SQL of SQLite: STRICT tables, attached files as schemas, ISO text dates.
class SqliteDialect : public Dialect {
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
    std::string compactSchemaSql(std::string_view schema) const override;
    std::string databaseFileSql() const override;
    std::string positionOf(std::string_view haystack, std::string_view needle) const override;
    /// REAL holds a binary approximation: multiplied out and rounded to the nearest whole
    /// number (within a unit of the exact figure, so the rounding is exact).
    std::string scaledInteger(std::string_view number, int decimals) const override;
    std::string isoDateText(std::string_view column) const override;
    std::string datePlusDays(std::string_view date, std::string_view days) const override;
    int firstReadRows() const override { return 1; }
    bool exactDecimals() const override { return false; }
    bool splitsKeysetReads() const override { return true; }
};

}  // namespace quorvane::platform
