#include "core/table_grid.h"

#include <exception>
#include <stdexcept>

#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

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
    readRows();
}

void TableGrid::readRows() {
    m_fields.clear();
    m_recnos.clear();
    m_rows.clear();
    Table* table = m_source();
    if (table == nullptr) {
        return;
    }
    for (const platform::FieldDef& field : table->schema().fields()) {
        m_fields.push_back(field.name);
    }
    const Table::Position start = table->position();
    for (table->goTop(); !table->eof(); table->skip()) {
        m_recnos.push_back(table->recno());
        std::vector<Value> row;
        for (const std::string& field : m_fields) {
            row.push_back(table->get(field));
        }
        m_rows.push_back(std::move(row));
    }
    table->restore(start);
}

std::string TableGrid::cell(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= m_fields.size()) {
        return {};
    }
    const Value& value = m_rows[row][column];
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    return value.display();
}

bool TableGrid::edit(size_t row, size_t column, const std::string& text) {
    if (row >= m_rows.size() || column >= m_fields.size()) {
        return false;
    }
    Table* table = m_source();
    if (table == nullptr) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.rowMissing);
        return false;
    }
    const platform::FieldDef& field = table->schema().fields()[column];
    Value value;
    try {
        if (field.kind() == platform::ValueKind::Logical) {
            // Only the usual spellings: anything else is refused rather than read as false.
            const std::string word = platform::upper(platform::alltrim(text));
            if (word == "T" || word == ".T." || word == "Y" || word == "TRUE" || word == "1") {
                value = Value(true);
            } else if (word == "F" || word == ".F." || word == "N" || word == "FALSE" ||
                       word == "0" || word.empty()) {
                value = Value(false);
            } else {
                throw std::invalid_argument(text);
            }
        } else if (field.kind() == platform::ValueKind::Text) {
            value = Value(field.type == 'M'
                              ? text
                              : platform::cutToWidth(text, static_cast<size_t>(field.width)));
        } else {
            value = Value(text).as(field.kind());
        }
    } catch (const std::exception&) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.badValue + field.name + ".");
        return false;
    }
    const Table::Position start = table->position();
    bool written = false;
    if (!table->go(m_recnos[row])) {
        m_session.ui().message(platform::MessageKind::Message, m_texts.rowMissing);
    } else {
        const bool held = table->isLocked();
        if (!held && !table->lock()) {
            m_session.ui().message(platform::MessageKind::Message, m_texts.rowLocked);
        } else {
            try {
                table->replace(field.name, value);
                written = true;
            } catch (const platform::StoreError& error) {
                if (error.code() != platform::StoreErrorCode::RecordLocked) {
                    if (!held) {
                        table->unlock();
                    }
                    throw;
                }
                m_session.ui().message(platform::MessageKind::Message, m_texts.rowLocked);
            }
            if (!held) {
                table->unlock();
            }
        }
    }
    table->restore(start);
    readRows();
    return written;
}

}  // namespace quorvane::core
