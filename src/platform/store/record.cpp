#include "platform/store/record.h"

#include <stdexcept>

namespace quorvane::platform {

Record::Record(const TableSchema& schema) : m_schema(&schema) {
    m_values.reserve(schema.fields().size());
    for (const FieldDef& f : schema.fields()) {
        m_values.push_back(Value::blank(f.kind()));
    }
}

const Value& Record::get(std::string_view field) const {
    int i = m_schema->fieldIndex(field);
    if (i < 0) {
        throw std::out_of_range("table " + m_schema->name() + " has no field " +
                                std::string(field));
    }
    return m_values[static_cast<size_t>(i)];
}

void Record::set(std::string_view field, const Value& value) {
    int i = m_schema->fieldIndex(field);
    if (i < 0) {
        throw std::out_of_range("table " + m_schema->name() + " has no field " +
                                std::string(field));
    }
    setAt(i, value);
}

void Record::setAt(int index, const Value& value) {
    const FieldDef& f = m_schema->fields().at(static_cast<size_t>(index));
    m_values[static_cast<size_t>(index)] = normalise(f, value);
}

void Record::clear() {
    for (size_t i = 0; i < m_values.size(); ++i) {
        m_values[i] = Value::blank(m_schema->fields()[i].kind());
    }
    m_recno = 0;
    m_deleted = false;
}

Value Record::normalise(const FieldDef& field, const Value& value) {
    ValueKind kind = field.kind();
    switch (kind) {
        case ValueKind::Text:
            if (!value.isText()) {
                return normalise(field, value.as(kind));
            }
            if (field.type == 'C' || field.type == 'V') {
                const std::string& t = value.text();
                // The width counts characters, and no character is shorter than a byte.
                if (t.size() <= static_cast<size_t>(field.width) &&
                    (t.empty() || t.back() != ' ')) {
                    return value;
                }
                return Value(rtrim(cutToWidth(t, static_cast<size_t>(field.width))));
            }
            return value;
        case ValueKind::Number:
            return Value((value.isDecimal() ? value.decimal() : value.as(kind).decimal())
                             .round(field.decimals));
        case ValueKind::Integer:
            return value.isInteger() ? value : value.as(kind);
        case ValueKind::Logical:
            return value.isLogical() ? value : value.as(kind);
        case ValueKind::Date:
            return value.isDate() ? value : value.as(kind);
        case ValueKind::DateTime:
            return value.isDateTime() ? value : value.as(kind);
        default:
            return value.as(kind);
    }
}

}  // namespace quorvane::platform
