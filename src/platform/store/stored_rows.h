#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::platform {

/// Rows as a statement gave them, cell by cell (numbers as the engine held them, text and
/// bytes copied in one block), kept so that a cell becomes a Value only when it is read.
/// The rows a table reads ahead live here; a Record reads its fields from one of them.
class StoredRows {
public:
    /// Drops every row, keeping the memory for the next ones.
    void clear();
    /// Starts a row: the cells added next are its cells.
    void beginRow() { m_rowStart.push_back(m_cells.size()); }
    void addNull() { m_cells.push_back(Cell{Type::Null, 0, {0}}); }
    void addInteger(int64_t value);
    void addReal(double value);
    /// Text as the engine wrote it (a number, a date or a text column's characters).
    void addText(std::string_view text) { addBytes(Type::Text, text); }
    /// The bytes of a blob.
    void addBlob(std::string_view bytes) { addBytes(Type::Blob, bytes); }

    size_t rows() const { return m_rowStart.size(); }

    /// Cell `cell` of row `row` read as a value of `kind`, exactly as the statement's
    /// column() reads it: NULL as the kind's blank, numbers with decimals rounded to
    /// `decimals`, ISO dates. Throws std::invalid_argument for text the kind cannot read.
    Value value(size_t row, size_t cell, ValueKind kind, int decimals) const;
    /// value() of an Integer or a Logical, without making a Value of the common forms.
    int64_t integer(size_t row, size_t cell) const;
    bool logical(size_t row, size_t cell) const;
    /// The text or bytes of a text or blob cell ("" for any other).
    std::string_view text(size_t row, size_t cell) const;

private:
    enum class Type : uint8_t { Null, Integer, Real, Text, Blob };
    struct Cell {
        Type type;
        uint32_t size;  // bytes of a text or blob cell
        union {
            int64_t integer;
            double real;
            size_t offset;  // where a text or blob cell's bytes begin in m_bytes
        };
    };

    void addBytes(Type type, std::string_view bytes);
    const Cell& at(size_t row, size_t cell) const { return m_cells[m_rowStart[row] + cell]; }

    std::vector<Cell> m_cells;
    std::vector<size_t> m_rowStart;  // each row's first cell
    std::string m_bytes;
};

}  // namespace quorvane::platform
