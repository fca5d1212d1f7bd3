#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

/// The SQL that differs between the engines. Everything else is written once in the subset
/// both engines share. Identifiers given here come from the registry, never from input.
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;

    /// Column type for a field: SQLite STRICT types, PostgreSQL typed columns.
    virtual std::string columnType(const FieldDef& field) const = 0;
    /// Column type of a hidden key column of the given kind.
    virtual std::string keyColumnType(ValueKind kind) const = 0;
    /// The `_recno` column definition ("_recno INTEGER PRIMARY KEY" and the like).
    virtual std::string recnoColumn() const = 0;
    /// The stored default literal of a column kind (every column is NOT NULL).
    virtual std::string defaultLiteral(const FieldDef& field) const = 0;

    /// Schema that holds session-private work tables ("temp", "pg_temp").
    virtual std::string workSchema() const = 0;
    /// SQL returning one row when table `?2` exists in schema `?1` (names in lower case);
    /// `schema` is that schema again (a checked identifier) for an engine that names it in
    /// the text.
    virtual std::string tableExistsSql(const std::string& schema) const = 0;
    /// SQL listing the names (column 0) of every table and view of schema `?1`; `schema` as
    /// for tableExistsSql.
    virtual std::string tableNamesSql(const std::string& schema) const = 0;
    /// SQL listing the index names (column 0) of table `?2` in schema `?1`.
    virtual std::string indexNamesSql() const = 0;
    /// SQL listing the column names (column 0) of table `?2` in schema `?1`.
    virtual std::string columnNamesSql() const = 0;
    /// SQL listing the column names (column 0) and their catalog types (column 1) of table
    /// `?2` in schema `?1`, in column order.
    virtual std::string columnTypesSql() const = 0;
    /// The field a stored column of catalog type `sqlType` holds, for a column made for
    /// `declared`: `declared` itself where the type is the one this dialect makes for it;
    /// otherwise the type letter, width and decimals the catalog type shows, keeping the
    /// declared ones the engine does not record (a text column's width, say).
    virtual FieldDef liveField(std::string_view sqlType, const FieldDef& declared) const = 0;
    /// "CREATE INDEX name ON schema.table (cols)" in the engine's form (SQLite puts the
    /// schema on the index name, PostgreSQL on the table).
    virtual std::string createIndexSql(std::string_view schema, std::string_view index,
                                       std::string_view table, std::string_view columns,
                                       bool unique) const = 0;
    virtual std::string dropIndexSql(std::string_view schema, std::string_view index) const;
    /// "ALTER TABLE ... ADD COLUMN ..." for one column.
    virtual std::string addColumnSql(std::string_view qualifiedTable, std::string_view column,
                                     std::string_view typeAndDefault) const;
    /// Suffix of CREATE TABLE ("STRICT" for SQLite).
    virtual std::string createTableSuffix() const = 0;
    /// "LIMIT n" form.
    virtual std::string limit(int n) const;
    /// Rows a table reads with one statement when it starts reading afresh (goTop, goBottom,
    /// or moving on after its read-ahead was dropped; a seek reads its first match alone);
    /// later reads of a scan take more.
    /// A server costs a round trip a statement, so a first batch saves one later; an embedded
    /// engine costs a step a row, so a look-up reads its one row only.
    virtual int firstReadRows() const { return 16; }
    /// True when columns of numbers with decimals hold them exactly. False where they hold
    /// binary approximations: a comparison said in SQL then only narrows the rows down, and
    /// the exact test is made on the rows read.
    virtual bool exactDecimals() const { return true; }
    /// True where a comparison of (key, _recno) with a row value seeks on the key alone, so
    /// a read after a key with many rows would step over all of them: the reads after the
    /// current row are then two ranges, the rest of the key and the keys after it.
    virtual bool splitsKeysetReads() const { return false; }
    /// Rebuilds the indexes of one table.
    virtual std::string reindexSql(std::string_view qualifiedTable) const = 0;
    /// SQL giving, as one row, the bytes that stored table `?2` of schema `?1` takes with its
    /// indexes; `schema` as for tableExistsSql.
    virtual std::string tableBytesSql(const std::string& schema) const = 0;
    /// Statements run on one table after file maintenance packed or reindexed it, outside
    /// any transaction (statistics, index rebuilds the engine does itself); none where the
    /// engine needs nothing.
    virtual std::vector<std::string> tableUpkeepSql(std::string_view qualifiedTable) const {
        (void)qualifiedTable;
        return {};
    }
    /// A statement run once after file maintenance over schema `schema`, outside any
    /// transaction, that gives the space of removed rows back (SQLite's VACUUM of the file);
    /// empty where the per-table upkeep does it.
    virtual std::string compactSchemaSql(std::string_view schema) const {
        (void)schema;
        return {};
    }
    /// SQL giving, as one row, the file that holds schema `?1` (the database file); empty
    /// where the engine keeps no file of its own per schema.
    virtual std::string databaseFileSql() const { return {}; }
    /// SQL giving one row when the engine can check the stored structure of a table.
    virtual std::string tableCheckAvailableSql() const { return "SELECT 1"; }
    /// SQL checking stored table `?2` of schema `?1` and its indexes: rows of text, each a
    /// problem found, or the one text "ok"; a check that fails outright raises an error.
    virtual std::string tableCheckSql() const = 0;
    /// Appended to a SELECT inside a write transaction so the rows read stay locked until it
    /// ends, refusing at once (StoreError InUse) when another session holds them. Empty on
    /// SQLite, whose write transaction already excludes every other writer of the file.
    virtual std::string lockRowsSuffix() const { return {}; }
    /// As lockRowsSuffix(), but waiting while another transaction holds the rows.
    virtual std::string lockRowsWaitingSuffix() const { return {}; }
    /// Run at the start of a write transaction that must not race another session's insert
    /// of the same key; refuses at once (InUse) when it cannot have the lock. Empty on SQLite.
    virtual std::string lockTableForInsertSql(std::string_view qualifiedTable) const {
        (void)qualifiedTable;
        return {};
    }
    /// A statement for the start of a write transaction that rewrites rows from what it reads
    /// next: it locks the rows of `qualifiedTable` that `condition` (SQL with bound
    /// parameters) selects, one by one in the order of `orderBy`, waiting while another
    /// transaction holds one, so that a write of those rows elsewhere waits for this
    /// transaction's end. It returns one row, the count of rows locked. Empty on SQLite, whose
    /// write transaction (BEGIN IMMEDIATE) already shuts every other writer out.
    virtual std::string lockRowsInOrderSql(std::string_view qualifiedTable,
                                           std::string_view condition,
                                           std::string_view orderBy) const {
        (void)qualifiedTable;
        (void)condition;
        (void)orderBy;
        return {};
    }
    /// A statement that takes the lock of the whole number `?1` until the outermost
    /// transaction ends, waiting while another transaction holds it, so that writers that
    /// number rows from what they read under one key take turns. Keys from 2^32 up: the
    /// store's own table locks keep below. Empty on SQLite, whose write transaction (BEGIN
    /// IMMEDIATE) already shuts every other writer out.
    virtual std::string lockKeyInTransactionSql() const { return {}; }
    /// Run after pack renumbered a table, so new rows continue after the highest number
    /// (PostgreSQL's identity sequence); empty where the engine needs nothing.
    virtual std::string resetRecnoSql(std::string_view schema, std::string_view table) const {
        (void)schema;
        (void)table;
        return {};
    }
    /// Whether a work table that has had `rowsDeleted` rows emptied out by DELETE since it
    /// was made or last truncated is truncated instead at its next emptying. PostgreSQL
    /// never vacuums a temporary table, so the dead rows of a table emptied and filled again
    /// and again (the search's list) would slow every later read; a TRUNCATE, though, costs
    /// a fixed while of its own (a new file for the table and each index). Never on SQLite,
    /// where a DELETE leaves nothing behind.
    virtual bool truncatesWorkTable(int64_t rowsDeleted) const {
        (void)rowsDeleted;
        return false;
    }
    /// "<column> LIKE ? ESCAPE '\'": the condition a pattern of likePattern() is bound to.
    /// Both engines use the column's index for a pattern that begins with fixed text (the
    /// columns compare bytewise: COLLATE "C", case_sensitive_like).
    virtual std::string likeCondition(std::string_view column) const;
    /// Where the text `needle` first occurs in `haystack` (both SQL expressions): 1 for the
    /// first character, 0 when absent. An empty needle is found at 1 on both engines, so a
    /// caller testing "occurs in the list" must refuse an empty key itself.
    virtual std::string positionOf(std::string_view haystack, std::string_view needle) const = 0;
    /// A date column as ISO text "YYYY-MM-DD" (the empty date "0001-01-01").
    virtual std::string isoDateText(std::string_view column) const = 0;
    /// The date `days` (a whole-number SQL expression, 0 or more) after the date `date`
    /// (a non-empty date expression), as a value a date column takes.
    virtual std::string datePlusDays(std::string_view date, std::string_view days) const = 0;
    /// A bound date value (one `?`) where nothing around it tells the engine its type, as in
    /// date arithmetic: the placeholder, typed as a date where the engine needs it.
    virtual std::string dateParameter() const { return "?"; }
    /// A stored number with `decimals` decimals (a money column, say) as the exact whole
    /// number of its 10^-decimals units, a 64-bit integer expression: the engine's exact
    /// decimal multiplied out, or a binary approximation rounded to the nearest whole number.
    virtual std::string scaledInteger(std::string_view number, int decimals) const;
    /// A whole-number expression (an integer SUM, say) as a 64-bit integer, so that a
    /// division of two of them truncates toward zero on both engines.
    virtual std::string integerOf(std::string_view wholeNumber) const;
    /// A 64-bit integer count of 10^-decimals units as a number a column with `decimals`
    /// decimals takes.
    virtual std::string fromScaledInteger(std::string_view units, int decimals) const;
};

/// How a LIKE pattern matches its text.
enum class LikeMatch {
    Prefix,    // the value begins with the text
    Contains,  // the text occurs anywhere in the value
};

/// A LIKE pattern for likeCondition() that matches `text` literally: '%', '_' and the
/// escape character '\' in it are escaped, so typed text never becomes a wildcard.
[[nodiscard]] std::string likePattern(std::string_view text, LikeMatch match);

/// The dialect of an engine; lives for the program's lifetime.
const Dialect& dialectFor(Engine engine);

}  // namespace quorvane::platform
