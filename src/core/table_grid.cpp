/*
 * Shows a table as rows and columns held in memory and writes single cells back to the table. The
 * constructors and setRules call readRows, which copies the shown columns of the rows, with masked
 * fields reduced to a mask or an empty text. cell reads that copy, while edit goes to the table
 * itself: it converts the typed text and hands the store to writeRow, which finds the row by
 * record number, locks it, writes and reads the rows again. Row numbers therefore hold only until
 * the next reading. Reading and writing ask m_source for the table anew, so it may be absent at
 * one call and present at the next.
 */
#include "core/table_grid.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/session.h"
#include "platform/crypto/secret.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

/// True when the number, written with the field's decimals, takes no more characters than
/// the field's width (sign and point included), as an xBase numeric field holds it.
bool fitsWidth(const platform::FieldDef& field, const Value& value) {
    // Only xBase numerics count digits; an integer's width is its size in bytes.
    if (field.width <= 0 || (field.type != 'N' && field.type != 'F')) {
        return true;
    }
    std::string text;
    if (value.isInteger()) {
        text = std::to_string(value.integer());
    } else if (value.isDecimal()) {
        // With width 6 and 2 decimals, 123.45 gives "123.45", six characters, and fits; 1234.5
        // gives "1234.50", seven, and is refused, as is -123.45 because of its sign.
        text = value.decimal().round(field.decimals).toString(field.decimals);
    } else {
        return true;
    }
    return text.size() <= static_cast<size_t>(field.width);
}

}  // namespace

bool isSafeFormColumn(std::string_view field) {
    const std::string name = platform::lower(field);
    return endsWith(name, "_enc") || endsWith(name, "_hmac") || endsWith(name, "_first6") ||
           endsWith(name, "_last4");
}

// The alias is copied into both arguments, not moved, since the order in which arguments are
// evaluated is not fixed and the lambda needs its own copy. The lambda refers to the session,
// which must outlive the grid.
TableGrid::TableGrid(Session& session, std::string formName, std::string alias,
                     TableGridTexts texts)
    : TableGrid(
          session, std::move(formName), alias, [&session, alias] { return session.area(alias); },
          std::move(texts)) {}

TableGrid::TableGrid(Session& session, std::string formName, std::string alias, Source source,
                     TableGridTexts texts)
    : m_session(session),
      m_formName(std::move(formName)),
      m_alias(std::move(alias)),
      m_source(std::move(source)),
      m_texts(std::move(texts)) {
    // Runs under the member's initial rules, which hide no safe forms; a TableGridRules passed to
    // setRules hides them unless told otherwise.
    readRows();
}

void TableGrid::setRules(TableGridRules rules) {
    for (std::string& field : rules.masked) {
        // isMasked lowers the name it is asked about and compares exactly, so the list has to be
        // in lower case too.
        field = platform::lower(field);
    }
    m_rules = std::move(rules);
    readRows();
}

bool TableGrid::isMasked(const std::string& field) const {
    return std::find(m_rules.masked.begin(), m_rules.masked.end(), platform::lower(field)) !=
           m_rules.masked.end();
}

bool TableGrid::maskedColumn(size_t column) const {
    return column < m_fields.size() && isMasked(m_fields[column]);
}

// Fills two sets of parallel lists: m_fields, m_captions and m_fieldIndex by column, m_recnos and
// m_rows by row. Without a table all stay empty, so cell and edit treat any position as out of
// range.
void TableGrid::readRows() {
    m_fields.clear();
    m_captions.clear();
    m_fieldIndex.clear();
    m_recnos.clear();
    m_rows.clear();
    Table* table = m_source();
    if (table == nullptr) {
        return;
    }
    const auto& fields = table->schema().fields();
    const auto show = [&](size_t i, const std::string& caption) {
        if (m_rules.hideSafeForms && isSafeFormColumn(fields[i].name)) {
            return;
        }
        m_fields.push_back(fields[i].name);
        m_captions.push_back(caption);
        // Keeps the field's place in the table, which differs from the shown column once one is
        // left out: with A, A_ENC and B and safe forms hidden, B is column 1 but field 2.
        m_fieldIndex.push_back(i);
    };
    if (m_rules.columns.empty()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            show(i, fields[i].name);
        }
    } else {
        for (const TableGridColumn& column : m_rules.columns) {
            if (const int i = table->schema().fieldIndex(column.field); i >= 0) {
                show(static_cast<size_t>(i), column.caption);
            }
        }
    }
    // Reading moves the table's own cursor, so its position is kept here and put back after the
    // loop for other users of the same table.
    const Table::Position start = table->position();
    for (table->goTop(); !table->eof(); table->skip()) {
        m_recnos.push_back(table->recno());
        std::vector<Value> row;
        for (const std::string& field : m_fields) {
            Value value = table->get(field);
            if (isMasked(field)) {
                // The grid keeps only whether a secret is there, never its text.
                const bool set =
                    value.isText() ? !platform::alltrim(value.text()).empty() : !value.isEmpty();
                value = Value(std::string(set ? platform::Secret::kMasked : ""));
            }
            row.push_back(std::move(value));
        }
        m_rows.push_back(std::move(row));
    }
    table->restore(start);
}

std::string gridCellText(const Value& value) {
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    return value.display();
}

const std::string& TableGrid::caption(size_t column) const {
    // The result is a reference, so the empty answer for a column out of range needs an object
    // that outlives the call.
    static const std::string kNone;
    return column < m_captions.size() ? m_captions[column] : kNone;
}

std::string TableGrid::cell(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= m_fields.size()) {
        return {};
    }
    return gridCellText(m_rows[row][column]);
}

bool TableGrid::edit(size_t row, size_t column, const std::string& text) {
    if (m_rules.readOnly || row >= m_rows.size() || column >= m_fields.size()) {
        return false;
    }
    Table* table = m_source();
    if (table == nullptr) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.rowMissing);
        return false;
    }
    const platform::FieldDef& field = table->schema().fields()[m_fieldIndex[column]];
    if (isMasked(field.name)) {
        // The mask typed back means that the user left the secret alone; it counts as success and
        // nothing is written.
        if (text == platform::Secret::kMasked) {
            return true;
        }
        if (!m_rules.write) {
            m_session.ui().message(platform::MessageKind::Message,
                                   m_texts.badValue + field.name + ".");
            return false;
        }
        // writeRow tells whether the write ran and the hook whether it stored the text; the edit
        // succeeds only when both did.
        bool stored = false;
        const bool written =
            writeRow(*table, row, [&] { stored = m_rules.write(*table, field.name, text); });
        return written && stored;
    }
    Value value;
    // Conversion errors and the refusals thrown here end in the same message. Memo text is kept
    // whole, while other text is cut to the field's width.
    try {
        if (field.kind() == platform::ValueKind::Logical) {
            const std::optional<bool> on = platform::logicalFromText(text);
            if (!on) {
                throw std::invalid_argument(text);
            }
            value = Value(*on);
        } else if (field.kind() == platform::ValueKind::Text) {
            value = Value(field.type == 'M'
                              ? text
                              : platform::cutToWidth(text, static_cast<size_t>(field.width)));
        } else {
            value = Value(text).as(field.kind());
            if (m_rules.numbersWithinWidth && !fitsWidth(field, value)) {
                throw std::out_of_range(text);
            }
        }
    } catch (const std::exception&) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.badValue + field.name + ".");
        return false;
    }
    // Stands outside the try block so that a failure of the store is not reported as an unsuitable
    // value.
    return writeRow(*table, row, [&] { table->replace(field.name, value); });
}

bool TableGrid::writeRow(Table& table, size_t row, const std::function<void()>& write) {
    const Table::Position start = table.position();
    bool written = false;
    if (!table.go(m_recnos[row])) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.rowMissing);
    } else {
        // A lock the caller already had stays in place afterwards; only a lock taken here is
        // released, also when an error is passed on.
        const bool held = table.isLocked();
        if (!held && !table.lock()) {
            m_session.ui().message(platform::MessageKind::Message, m_texts.rowLocked);
        } else {
            try {
                write();
                written = true;
            } catch (const platform::StoreError& error) {
                if (error.code() != platform::StoreErrorCode::RecordLocked) {
                    if (!held) {
                        table.unlock();
                    }
                    throw;
                }
                m_session.ui().message(platform::MessageKind::Message, m_texts.rowLocked);
            }
            if (!held) {
                table.unlock();
            }
        }
    }
    table.restore(start);
    // Reads again after a refusal too, so a row that has gone or was changed elsewhere shows as it
    // now is.
    readRows();
    return written;
}

}  // namespace quorvane::core
