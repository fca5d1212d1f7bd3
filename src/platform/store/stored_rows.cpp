/*
 * Packs statement results into one flat cell vector, with text and blob bytes joined in a shared
 * string, and converts a cell only when it is read. Begin a row before adding its cells, because a
 * cell belongs to the row begun last. Lookups add the cell index to the row's start without a
 * range check, so both indexes must be valid.
 */
#include "platform/store/stored_rows.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/store/stored_form.h"

namespace quorvane::platform {

void StoredRows::clear() {
    m_cells.clear();
    m_rowStart.clear();
    m_bytes.clear();
}

void StoredRows::addInteger(int64_t value) {
    Cell c{Type::Integer, 0, {0}};
    c.integer = value;
    m_cells.push_back(c);
}

void StoredRows::addReal(double value) {
    Cell c{Type::Real, 0, {0}};
    c.real = value;
    m_cells.push_back(c);
}

void StoredRows::addBytes(Type type, std::string_view bytes) {
    // The cell keeps its size in 32 bits, so a longer value would be cut short by the cast below.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("a stored cell of more than 4 GB");
    }
    Cell c{type, static_cast<uint32_t>(bytes.size()), {0}};
    // An offset stays right when m_bytes reallocates, where a pointer would dangle. After "ab",
    // the cell "cde" gets offset 2 and size 3.
    c.offset = m_bytes.size();
    m_bytes.append(bytes);
    m_cells.push_back(c);
}

int64_t StoredRows::integer(size_t row, size_t cell) const {
    const Cell& c = at(row, cell);
    if (c.type == Type::Integer) {
        return c.integer;
    }
    // Other cell types take the general conversion: text "2.5" gives 3, and NULL gives the kind's
    // blank.
    return value(row, cell, ValueKind::Integer, 0).integer();
}

bool StoredRows::logical(size_t row, size_t cell) const {
    const Cell& c = at(row, cell);
    if (c.type == Type::Integer) {
        return c.integer != 0;
    }
    return value(row, cell, ValueKind::Logical, 0).logical();
}

// The view points into m_bytes, so adding text or blob cells or calling clear() can invalidate it.
std::string_view StoredRows::text(size_t row, size_t cell) const {
    const Cell& c = at(row, cell);
    if (c.type != Type::Text && c.type != Type::Blob) {
        return {};
    }
    return std::string_view(m_bytes).substr(c.offset, c.size);
}

Value StoredRows::value(size_t row, size_t cell, ValueKind kind, int decimals) const {
    const Cell& c = at(row, cell);
    switch (c.type) {
        case Type::Null:
            return Value::blank(kind);
        case Type::Integer:
            switch (kind) {
                case ValueKind::Integer:
                    return Value(c.integer);
                case ValueKind::Number:
                    return Value(Decimal(c.integer));
                case ValueKind::Logical:
                    return Value(c.integer != 0);
                default:
                    return stored_form::valueFromText(std::to_string(c.integer), kind, decimals);
            }
        case Type::Real:
            switch (kind) {
                case ValueKind::Integer:
                    return Value(stored_form::integerFromReal(c.real));
                case ValueKind::Number:
                    return Value(Decimal::fromDouble(c.real).round(decimals));
                case ValueKind::Logical:
                    return Value(c.real != 0.0);
                default: {
                    // SQLite's own text form of a real, as it would have given the column.
                    char text[32];
                    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3. The longest
                    // result, with sign, point and exponent, is 22 characters and fits the buffer.
                    const int n = std::snprintf(text, sizeof text, "%.15g", c.real);
                    return stored_form::valueFromText(
                        std::string_view(text, static_cast<size_t>(n)), kind, decimals);
                }
            }
        case Type::Text:
        case Type::Blob:
            break;
    }
    const std::string_view bytes = std::string_view(m_bytes).substr(c.offset, c.size);
    if (kind == ValueKind::Blob) {
        return Value(std::string(bytes));
    }
    return stored_form::valueFromText(bytes, kind, decimals);
}

}  // namespace quorvane::platform
