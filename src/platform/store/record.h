#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/schema.h"
#include "platform/store/stored_rows.h"
#include "platform/store/value.h"

namespace quorvane::platform {

/// The memory copy of one row (the `m.` copies): every field of its table, each held in
/// its column's kind. Setting a field converts the value, cuts text to the field's width
/// and rounds numbers to its decimals, exactly as a write to the table would.
///
/// A table's current record reads its fields from the row as the engine gave it, each field
/// becoming a value the first time it is read (readFrom); a copy of a record holds every
/// field as a value. Reading a field may so change the record's memory: a record is not to be
/// read from two threads at once.
class Record {
public:
    explicit Record(const TableSchema& schema);
    Record(const Record& other);
    Record& operator=(const Record& other);
    Record(Record&& other) noexcept = default;
    Record& operator=(Record&& other) noexcept = default;
    ~Record() = default;

    const TableSchema& schema() const { return *m_schema; }
    /// Case-insensitive field name; throws std::out_of_range for a field the table lacks.
    const Value& get(std::string_view field) const;
    const Value& at(int index) const {
        const Value& v = m_values.at(static_cast<size_t>(index));
        if (m_rows != nullptr && m_readAt[static_cast<size_t>(index)] != m_generation) {
            readField(static_cast<size_t>(index));
        }
        return v;
    }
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

    /// The fields become those of row `row` of `rows` (its cells from `firstCell` on, one a
    /// field), each read as a write stores it (normalise) when first asked for. The rows must
    /// not change while the record reads from them; the record shares them until it is set,
    /// cleared or given another row.
    void readFrom(const std::shared_ptr<const StoredRows>& rows, size_t row, size_t firstCell);

    /// A value converted for a field as a write stores it.
    static Value normalise(const FieldDef& field, const Value& value);

private:
    /// Reads field `index` from the stored row (throws StoreError when it cannot be read).
    void readField(size_t index) const;
    /// Reads every field not read yet and lets go of the stored row.
    void readAll() const;

    const TableSchema* m_schema;
    mutable std::vector<Value> m_values;
    // While m_rows is set, a field whose m_readAt is not m_generation is still to be read
    // from row m_row; each new row takes a new generation, so no mark needs clearing. The
    // marks mean nothing while m_rows is not set.
    mutable std::shared_ptr<const StoredRows> m_rows;
    size_t m_row = 0;
    size_t m_firstCell = 0;
    mutable std::vector<uint64_t> m_readAt;
    uint64_t m_generation = 0;
    int64_t m_recno = 0;
    bool m_deleted = false;
};

/// The fields two tables' layouts share by name, found once for copying many rows from
/// records of the one into records of the other.
class SharedFields {
public:
    SharedFields(const TableSchema& from, const TableSchema& to);

    /// Sets every shared field of `to` to its value in `from`.
    void copy(const Record& from, Record& to) const;
    /// The shared fields' names, in the order of `from`'s layout.
    const std::vector<std::string_view>& names() const { return m_names; }
    /// The index in `to`'s layout of the nth shared field.
    int target(size_t n) const { return m_pairs[n].second; }

private:
    std::vector<std::pair<int, int>> m_pairs;
    std::vector<std::string_view> m_names;
};

/// Sets every field of `to` that `from` has by name to its value in `from`.
void copyShared(const Record& from, Record& to);

/// A field of a record as an entry box shows it: text without trailing blanks, numbers with
/// the field's decimals, dates as MM/DD/YYYY (blank when empty); "" for anything else.
[[nodiscard]] std::string boxText(const Record& row, std::string_view field);
/// The width of a field of the record's table, in characters; 0 for a field it lacks.
[[nodiscard]] int recordWidth(const Record& row, std::string_view field);
/// True when the number, written with the field's decimals, takes no more characters than
/// the field's width (sign and point included), as an xBase numeric field holds it.
[[nodiscard]] bool numberFitsField(const FieldDef& field, Decimal value);
/// An entry typed into a box or cell as a value of a field: for a numeric field the number
/// (an empty entry is 0) rounded to the field's decimals, refused when it is no number or
/// does not fit the width; otherwise the text, refused when wider than the field. nullopt
/// when refused.
[[nodiscard]] std::optional<Value> typedFieldValue(const FieldDef& field, std::string_view typed);

}  // namespace quorvane::platform
