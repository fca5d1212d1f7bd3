#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::platform {

class Record;
class TableSchema;

/// A compiled xBase index key expression over the fields of one table: field names,
/// string and number literals, `+` (concatenation of texts, sum of numbers), `-` on
/// numbers, and the functions upper, lower, dtos, dtoc, ttod, str, padr, padl, left,
/// right, substr, alltrim, trim, rtrim, ltrim, transform-free val, iif. Values follow the
/// xBase rules: text fields padded to their width, str() right-aligned, dtos() eight
/// characters (blanks for an empty date).
class KeyExpression {
public:
    /// Throws std::invalid_argument with the reason for an expression it cannot compile
    /// or a field the table lacks.
    static std::shared_ptr<const KeyExpression> compile(std::string_view expression,
                                                        const TableSchema& table);
    virtual ~KeyExpression() = default;

    virtual Value evaluate(const Record& record) const = 0;
    /// The kind of the result (Text, Integer, Number or Date).
    virtual ValueKind kind() const = 0;
    /// Width in characters of a text result (0 for other kinds).
    virtual int width() const = 0;
    /// The field index when the whole expression is one field; -1 otherwise.
    virtual int singleField() const = 0;
    /// The indexes of the fields the expression reads, in ascending order.
    virtual const std::vector<int>& fields() const = 0;
};

}  // namespace quorvane::platform
