#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::marketing {

/// A condition in the engine's SQL: text whose every `?` is bound to the values in order.
struct SqlCondition {
    std::string sql;
    std::vector<platform::Value> params;
};

/// What a condition may name: the fields of `cust` as `C.` (written `c.<column>` in the
/// statement) and, when `orders` is given, those of `orders` as `O.` (`o.<column>`).
struct ConditionTables {
    const platform::TableSchema* cust = nullptr;
    const platform::TableSchema* orders = nullptr;  // nullptr: `O.` is refused
    const platform::Dialect* dialect = nullptr;
};

/// Translates an xBase condition of the subset the event rules are written in into SQL over
/// the tables named `c` and `o`. The subset: comparisons (`=` prefix as with SET EXACT OFF,
/// `==`, `!=`, `<>`, `#`, `<`, `<=`, `>`, `>=`, `$`), `AND`/`OR`/`NOT` (also `.AND.`,
/// `.OR.`, `.NOT.`, `!`), parentheses, `BETWEEN`, `INLIST`, `EMPTY`, `UPPER`, `ALLTRIM`,
/// `DTOS`, `.T.`/`.F.`, quoted texts ('', "", []), numbers and date literals (`{^2024-03-05}`,
/// `{03/05/2024}`, `{}`). Names only as `C.field` / `O.field` (or `C->field`) of the registry's
/// tables; every literal is bound, never written into the SQL. nullopt with `error` set when
/// the text is not such a condition (unknown name, type mismatch, stray text).
[[nodiscard]] std::optional<SqlCondition> translateCondition(std::string_view text,
                                                             const ConditionTables& tables,
                                                             std::string& error);

/// As translateCondition, but throws std::invalid_argument with the error text.
[[nodiscard]] SqlCondition translateConditionOrThrow(std::string_view text,
                                                     const ConditionTables& tables);

}  // namespace quorvane::marketing
