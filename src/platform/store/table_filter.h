#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Dialect;

/// How a filter condition compares a field with its value. Text compares as stored fields
/// compare in xBase: trailing blanks do not count, and the order is the byte order the tags
/// use on both engines. BeginsWith is a seek's prefix match (the field, padded with blanks,
/// begins with the value); for fields that are not text it is the same as Equal.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, BeginsWith };

/// One condition of a filter: `field` compared with `value`, which is taken as the field's
/// kind (a number for a numeric field, a date for a date field).
struct FieldCondition {
    std::string field;
    Comparison op = Comparison::Equal;
    Value value;
};

/// A table filter: field conditions, which the store says in SQL where it can, and an
/// optional C++ test for what they cannot say. A row passes when every condition holds and
/// `rest` (when set) accepts it.
struct TableFilter {
    std::vector<FieldCondition> conditions;
    std::function<bool(const Record&)> rest;
};

/// The smallest text above every text that begins with `s`, or "" when there is none.
std::string prefixBound(std::string s);

/// True when the record meets the condition, judged as a table filter judges it. Throws
/// std::out_of_range for a field the record lacks and std::invalid_argument for a value the
/// field cannot hold.
bool matches(const Record& record, const FieldCondition& condition);

/// A filter compiled for one table on one engine: the SQL of the conditions the engine can
/// judge, and the test of every row read.
class CompiledFilter {
public:
    CompiledFilter() = default;
    /// Throws as matches() does, for the first condition that cannot be compiled.
    CompiledFilter(const TableSchema& schema, const Dialect& dialect, TableFilter filter);

    /// True when every condition holds and the rest accepts the record.
    bool passes(const Record& record) const;
    /// The conditions said in SQL, joined by AND; "" when there are none. The values of
    /// its `?` marks are params(), in order.
    const std::string& sql() const { return m_sql; }
    const std::vector<Value>& params() const { return m_params; }

    /// A condition ready to judge: the field's index and kind, the value in that kind.
    struct Condition {
        int field = 0;
        ValueKind kind = ValueKind::Text;
        bool trimmed = true;  // stored text without trailing blanks (not a memo)
        Comparison op = Comparison::Equal;
        Value value;
        std::string trimmedText;  // text values: the value without trailing blanks
        /// An integer field compared with a fraction: always or never true.
        enum class Constant { No, Always, Never } constant = Constant::No;
    };

private:
    std::vector<Condition> m_conditions;
    std::function<bool(const Record&)> m_rest;
    std::string m_sql;
    std::vector<Value> m_params;
};

}  // namespace quorvane::platform
