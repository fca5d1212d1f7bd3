#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {

/// The memory copy of one row (the `m.` copies): every field of its table, each held in
/// its column's kind. Setting a field converts the value, cuts text to the field's width
/// and rounds numbers to its decimals, exactly as a write to the table would.
class Record {
public:
    explicit Record(const TableSchema& schema);

    const TableSchema& schema() const { return *m_schema; }
    /// Case-insensitive field name; throws std::out_of_range for a field the table lacks.
    const Value& get(std::string_view field) const;
    const Value& at(int index) const { return m_values.at(static_cast<size_t>(index)); }
    void set(std::string_view field, const Value& value);
    void setAt(int index, const Value& value);
    bool has(std::string_view field) const { return m_schema->fieldIndex(field) >= 0; }
    int size() const { return static_cast<int>(m_values.size()); }
    /// Every field back to its empty value.
    void clear();

    /// Record number of the row it was read from; 0 for a new memory copy.
    int64_t recno() const { return m_recno; }
    void setRecno(int64_t recno) { m_recno = recno; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }

    /// A value converted for a field as a write stores it.
    static Value normalise(const FieldDef& field, const Value& value);

private:
    const TableSchema* m_schema;
    std::vector<Value> m_values;
    int64_t m_recno = 0;
    bool m_deleted = false;
};

}  // namespace quorvane::platform
