#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

class Connection;
class Database;

/// Appends a batch of rows to a table of `database` in the engine's bulk form: one COPY on
/// PostgreSQL; on SQLite one prepared insert for every row, inside one transaction (a
/// savepoint inside the caller's). `stored` is the qualified name of the full table (deleted
/// rows included) and `alias` names the table in messages.
///
/// Each row gets every field (a record of another layout gives the fields the two share by
/// name), the hidden key columns of its tags computed as a single append computes them, and,
/// where the database keeps deleted marks, its own mark; record numbers increase in the
/// rows' order. Every row is checked before anything is written, and the write lands whole
/// or not at all: a row that cannot be stored (a value that does not convert to its field's
/// kind, a number too wide for its field, text the engine refuses) throws StoreError naming
/// it ("row N of the batch: ..."), and the table is left as it was. An empty batch writes
/// nothing.
void bulkAppend(Database& database, const TableSchema& schema, const std::string& stored,
                const std::string& alias, const std::vector<Record>& rows);

/// Appends the rows of a SELECT (its `?` bound to `params`) to the table `stored` (its
/// qualified name), `columns` naming the table's columns in the select list's order. On
/// SQLite it is one INSERT ... SELECT. PostgreSQL plans a statement that writes without
/// parallel workers, so a grouped selection over large tables would be read by one process:
/// there the SELECT runs as a query of its own and its rows go in by one COPY, each value as
/// the server printed it, read back by its column's type. For selections of few rows (their
/// result is held in memory) whose values are of their columns' types. Returns the rows
/// appended.
int64_t appendSelected(Connection& connection, const std::string& stored,
                       const std::string& columns, const std::string& select,
                       const std::vector<Value>& params);

}  // namespace quorvane::platform
