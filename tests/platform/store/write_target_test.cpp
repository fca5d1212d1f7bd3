/*
 * Runs SQL texts through writeTargetOf and compares the scope and table it reads out of each with
 * the expected ones. A text that writes no table gives None, and one whose writes all go to a
 * single schema-qualified table gives Table. Any covers the rest, such as DDL, a rollback or
 * writes to two tables. No connection is opened here: the text alone decides.
 */
#include "platform/store/connection.h"

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

// The table is filled in for the Table scope alone; None and Any expect an empty name.
struct TargetCase {
    const char* sql;
    WriteTarget::Scope scope;
    const char* table;
};

// Names are expected in lower case and without the __all suffix, so ds_a.orders__all and
// DS_A.Orders both give ds_a.orders. Two updates of main.a stay Table, but main.a followed by
// main.b gives Any, as does a name without a schema or with a quoted one.
const TargetCase kTargetCases[] = {
    {"SELECT * FROM ds_a.orders WHERE x = ? FOR UPDATE", WriteTarget::Scope::None, ""},
    {"  -- a note\n  select 1", WriteTarget::Scope::None, ""},
    {"WITH t AS (SELECT 1) SELECT * FROM t", WriteTarget::Scope::None, ""},
    {"BEGIN IMMEDIATE", WriteTarget::Scope::None, ""},
    {"SAVEPOINT sp_1", WriteTarget::Scope::None, ""},
    {"COMMIT", WriteTarget::Scope::None, ""},
    {"", WriteTarget::Scope::None, ""},
    {"UPDATE ds_a.orders__all SET x = ? WHERE _recno = ?", WriteTarget::Scope::Table,
     "ds_a.orders"},
    {"update DS_A.Orders set x = 1", WriteTarget::Scope::Table, "ds_a.orders"},
    {"UPDATE ONLY ds_a.orders SET x = 1", WriteTarget::Scope::Table, "ds_a.orders"},
    {"INSERT INTO main.cust__all (a, b) VALUES (?, ?)", WriteTarget::Scope::Table, "main.cust"},
    {"INSERT OR REPLACE INTO temp.itemtemp (a) VALUES (1)", WriteTarget::Scope::Table,
     "temp.itemtemp"},
    {"/* x */ DELETE FROM pg_temp.srchtemp", WriteTarget::Scope::Table, "pg_temp.srchtemp"},
    {"UPDATE main.a SET x = 1; UPDATE main.a SET y = 2;", WriteTarget::Scope::Table, "main.a"},
    {"COPY ds_a.t__all (a, \"b\") FROM STDIN", WriteTarget::Scope::Table, "ds_a.t"},
    {"COPY ds_a.t TO STDOUT", WriteTarget::Scope::None, ""},
    {"COPY (SELECT a FROM ds_a.t) TO STDOUT", WriteTarget::Scope::None, ""},
    {"UPDATE orders SET x = 1", WriteTarget::Scope::Any, ""},
    {"UPDATE \"ds_a\".orders SET x = 1", WriteTarget::Scope::Any, ""},
    {"UPDATE main.a SET x = 1; UPDATE main.b SET y = 2", WriteTarget::Scope::Any, ""},
    {"WITH gone AS (DELETE FROM ds_a.t RETURNING *) SELECT count(*) FROM gone",
     WriteTarget::Scope::Any, ""},
    {"ROLLBACK", WriteTarget::Scope::Any, ""},
    {"ROLLBACK TO SAVEPOINT sp_1; RELEASE SAVEPOINT sp_1", WriteTarget::Scope::Any, ""},
    {"DROP TABLE IF EXISTS temp.itemtemp", WriteTarget::Scope::Any, ""},
    {"CREATE TABLE ds_a.t (a int); SELECT 1", WriteTarget::Scope::Any, ""},
};

TEST(WriteTargetTest, TheTextOfAStatementTellsWhatItMayWrite) {
    for (const TargetCase& c : kTargetCases) {
        SCOPED_TRACE(c.sql);
        WriteTarget t = writeTargetOf(c.sql);
        EXPECT_EQ(t.scope, c.scope);
        EXPECT_EQ(t.table, c.table);
    }
}

}  // namespace
}  // namespace quorvane::platform
