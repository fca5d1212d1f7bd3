/*
 * Builds the SQL text that a dialect uses unless it overrides it, escapes text for LIKE, and hands
 * out the dialect object of each engine. The builders just join strings, so identifiers and
 * expressions must arrive ready for use in SQL.
 */
#include "platform/store/dialect.h"

#include "platform/store/pg_dialect.h"
#include "platform/store/sqlite_dialect.h"

namespace quorvane::platform {

std::string Dialect::dropIndexSql(std::string_view schema, std::string_view index) const {
    return "DROP INDEX IF EXISTS " + std::string(schema) + "." + std::string(index);
}

std::string Dialect::addColumnSql(std::string_view qualifiedTable, std::string_view column,
                                  std::string_view typeAndDefault) const {
    return "ALTER TABLE " + std::string(qualifiedTable) + " ADD COLUMN " + std::string(column) +
           " " + std::string(typeAndDefault);
}

std::string Dialect::limit(int n) const {
    return "LIMIT " + std::to_string(n);
}

std::string Dialect::likeCondition(std::string_view column) const {
    return std::string(column) + " LIKE ? ESCAPE '\\'";
}

namespace {

// Built as text, so no integer type limits the power; a negative count gives 1.
std::string powerOfTen(int decimals) {
    std::string out = "1";
    out.append(static_cast<size_t>(decimals < 0 ? 0 : decimals), '0');
    return out;
}

}  // namespace

std::string Dialect::scaledInteger(std::string_view number, int decimals) const {
    // The inner parentheses let a sum be scaled as a whole. There is no rounding step here, so the
    // default suits exact decimals.
    return "CAST((" + std::string(number) + ") * " + powerOfTen(decimals) + " AS BIGINT)";
}

std::string Dialect::integerOf(std::string_view wholeNumber) const {
    return "CAST(" + std::string(wholeNumber) + " AS BIGINT)";
}

std::string Dialect::fromScaledInteger(std::string_view units, int decimals) const {
    // The ".0" keeps the division from being a whole-number one: 1250 units at two decimals give
    // 12.5, not 12.
    return "((" + std::string(units) + ") / " + powerOfTen(decimals) + ".0)";
}

// With Prefix, "50%" becomes "50\%%": the typed sign is escaped and the last one is the wildcard.
// Empty text matches every value.
std::string likePattern(std::string_view text, LikeMatch match) {
    std::string pattern;
    pattern.reserve(text.size() + 2);
    if (match == LikeMatch::Contains) {
        pattern.push_back('%');
    }
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern.push_back('\\');
        }
        pattern.push_back(c);
    }
    pattern.push_back('%');
    return pattern;
}

const Dialect& dialectFor(Engine engine) {
    // Stateless and immutable, so one instance per engine serves every connection.
    static const SqliteDialect kSqlite;
    static const PgDialect kPostgres;
    // The cast gives both branches the common base type; any engine other than Postgres gets the
    // SQLite dialect.
    return engine == Engine::Postgres ? static_cast<const Dialect&>(kPostgres) : kSqlite;
}

}  // namespace quorvane::platform
