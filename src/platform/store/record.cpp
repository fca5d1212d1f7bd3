/*
 * Keeps one table row in memory and fills it lazily: readFrom notes where the stored row lies, and
 * at() has readField turn a cell into a value when it is first asked for. Values set go through
 * setAt and normalise, so they end up in the same form as values read from the engine. Copying a
 * record first reads what is still pending, so that the copy needs no stored rows. The code after
 * that copies values between two layouts by field name, and turns values into entry text and typed
 * text into values.
 */
#include "platform/store/record.h"

#include <stdexcept>

#include "platform/store/store_error.h"

namespace quorvane::platform {

// The schema is kept by address, so it must outlive the record. One blank value a field lines
// m_values up with the schema's fields from the start.
Record::Record(const TableSchema& schema) : m_schema(&schema) {
    m_values.reserve(schema.fields().size());
    for (const FieldDef& f : schema.fields()) {
        m_values.push_back(Value::blank(f.kind()));
    }
}

Record::Record(const Record& other)
    : m_schema(other.m_schema), m_recno(other.m_recno), m_deleted(other.m_deleted) {
    // A copy holds values only, so it never keeps a table's stored rows alive.
    other.readAll();
    // Taken after readAll, because until then a pending field still holds a blank or the value of
    // an earlier row.
    m_values = other.m_values;
}

Record& Record::operator=(const Record& other) {
    if (this != &other) {
        // Comes before any member changes: a stored cell that cannot be read throws here and
        // leaves this record as it was.
        other.readAll();
        m_schema = other.m_schema;
        m_values = other.m_values;
        m_rows.reset();
        m_recno = other.m_recno;
        m_deleted = other.m_deleted;
    }
    return *this;
}

// The reference points into m_values, so it shows another value once the field is set, or read
// again from a later row.
const Value& Record::get(std::string_view field) const {
    int i = m_schema->fieldIndex(field);
    if (i < 0) {
        throw std::out_of_range("table " + m_schema->name() + " has no field " +
                                std::string(field));
    }
    return at(i);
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
    if (m_rows != nullptr) {
        // Without this mark the next at() would read the stored cell over the value just set.
        m_readAt[static_cast<size_t>(index)] = m_generation;
    }
}

void Record::clear() {
    // With the stored row let go, at() returns the blanks set below instead of reading the old
    // cells.
    m_rows.reset();
    for (size_t i = 0; i < m_values.size(); ++i) {
        m_values[i] = Value::blank(m_schema->fields()[i].kind());
    }
    m_recno = 0;
    m_deleted = false;
}

void Record::readFrom(const std::shared_ptr<const StoredRows>& rows, size_t row,
                      size_t firstCell) {
    if (m_rows != rows) {
        m_rows = rows;
    }
    m_row = row;
    m_firstCell = firstCell;
    // The marks are made for the first stored row only: a record that never reads one
    // (a memory copy being filled for a write) does without them.
    if (m_readAt.size() != m_values.size()) {
        m_readAt.assign(m_values.size(), 0);
    }
    // Marks made under generation 4 no longer match once it is 5, so every field counts as unread,
    // even when the same row is given again.
    ++m_generation;
}

void Record::readField(size_t index) const {
    const FieldDef& f = m_schema->fields()[index];
    const ValueKind kind = f.kind();
    Value& v = m_values[index];
    try {
        if (kind == ValueKind::Text && (f.type == 'C' || f.type == 'V')) {
            // Stored text already in the field's form (the common case) is taken as it is;
            // the width counts characters, and no character is shorter than a byte.
            std::string_view t = m_rows->text(m_row, m_firstCell + index);
            // With a width of 5, "Ann" is taken as it is, "Ann  " is trimmed to "Ann" and
            // "Anneliese" is cut to "Annel".
            if (t.size() <= static_cast<size_t>(f.width) && (t.empty() || t.back() != ' ')) {
                v = Value(t);
            } else {
                v = Value(rtrim(cutToWidth(t, static_cast<size_t>(f.width))));
            }
        } else {
            // The other kinds come back in the field's kind, numbers already rounded to its
            // decimals: as a write would store them.
            v = m_rows->value(m_row, m_firstCell + index, kind, f.decimals);
        }
    } catch (const std::exception& e) {
        // The field stays unmarked after a failure, so asking for it again tries the cell again.
        throw StoreError(StoreErrorCode::Engine, "column " + f.column() + " of " +
                                                     m_schema->name() + ": " + e.what());
    }
    m_readAt[index] = m_generation;
}

void Record::readAll() const {
    if (m_rows == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_readAt[i] != m_generation) {
            readField(i);
        }
    }
    // Done last, because readField reads through m_rows.
    m_rows.reset();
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

// The names kept are views of the field names in `from`, so that schema must outlive this object.
// Going from A, B, C to A, C gives the pairs (0, 0) and (2, 1); B has no target and is left out.
SharedFields::SharedFields(const TableSchema& from, const TableSchema& to) {
    const std::vector<FieldDef>& fields = from.fields();
    const std::vector<FieldDef>& targets = to.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // Layouts built on another's fields hold them at the same places: a name found
        // there is the one field of that name, with no look-up.
        const int j = i < targets.size() && targets[i].name == fields[i].name
                          ? static_cast<int>(i)
                          : to.fieldIndex(fields[i].name);
        if (j >= 0) {
            m_pairs.emplace_back(static_cast<int>(i), j);
            m_names.emplace_back(fields[i].name);
        }
    }
}

void SharedFields::copy(const Record& from, Record& to) const {
    for (const auto& [i, j] : m_pairs) {
        // setAt converts for the target field, so text from a wider field is cut to the target's
        // width.
        to.setAt(j, from.at(i));
    }
}

void copyShared(const Record& from, Record& to) {
    SharedFields(from.schema(), to.schema()).copy(from, to);
}

std::string boxText(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    if (value.isText()) {
        return rtrim(value.text());
    }
    if (value.isDecimal()) {
        const FieldDef* def = row.schema().field(field);
        return value.decimal().toString(def == nullptr ? 2 : def->decimals);
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    return std::string();
}

int recordWidth(const Record& row, std::string_view field) {
    const FieldDef* def = row.schema().field(field);
    return def == nullptr ? 0 : def->width;
}

bool numberFitsField(const FieldDef& field, Decimal value) {
    // Rounding comes first because it can add a digit: 999.996 with 2 decimals becomes "1000.00",
    // 7 characters, and does not fit a width of 6.
    const std::string text = value.round(field.decimals).toString(field.decimals);
    return text.size() <= static_cast<size_t>(field.width);
}

std::optional<Value> typedFieldValue(const FieldDef& field, std::string_view typed) {
    if (field.type == 'N') {
        const std::string text = alltrim(typed);
        const std::optional<Decimal> number =
            text.empty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(text);
        if (!number || !numberFitsField(field, *number)) {
            return std::nullopt;
        }
        return Value(number->round(field.decimals));
    }
    if (charCount(typed) > static_cast<size_t>(field.width)) {
        return std::nullopt;
    }
    // The text is returned as typed, trailing blanks included; setAt trims them when it goes into
    // a 'C' or 'V' field.
    return Value(std::string(typed));
}

}  // namespace quorvane::platform
