#include "platform/store/bulk_writer.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <exception>
#include <optional>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/pg_connection.h"
#include "platform/store/pg_dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::platform {
namespace {

// COPY data goes to the server in pieces of about this size.
constexpr size_t kCopyPiece = size_t{1} << 18;

/// The batch as it is written: each row in the table's own layout, with its hidden keys.
struct Batch {
    std::vector<const Record*> rows;
    std::deque<Record> converted;  // rows given in another layout
    std::vector<Value> keys;       // keysPerRow for each row, in tag order
    size_t keysPerRow = 0;
};

/// One column written: a field, a hidden key or the deleted mark.
struct Column {
    std::string name;
    ValueKind kind;
};

[[noreturn]] void refuse(size_t row, const std::string& alias, const std::string& why,
                         StoreErrorCode code = StoreErrorCode::Engine) {
    throw StoreError(code,
                     "row " + std::to_string(row + 1) + " of the batch for " + alias + ": " + why);
}

bool isUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == 0) {
                return false;
            }
            ++i;
            continue;
        }
        size_t more = 0;
        uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= n) {
            return false;
        }
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

/// What a field's values are held to, worked out once a batch: numbers to the column
/// PostgreSQL makes for the field on either engine, so a batch one engine takes the other
/// takes too; texts to UTF-8 where the engine asks for it.
struct FieldCheck {
    bool numeric = false;
    int scale = 0;
    int64_t limit = 0;  // the least magnitude too wide; 0 when every one fits
    bool utf8 = false;
};

FieldCheck fieldCheck(const FieldDef& field, bool utf8Only) {
    FieldCheck check;
    if (std::optional<PgDialect::Numeric> numeric = PgDialect::numericColumn(field)) {
        const int whole = numeric->precision - numeric->scale;
        // A Decimal has at most 13 whole digits: wider columns take every one.
        if (whole < 13) {
            check.numeric = true;
            check.scale = std::min(numeric->scale, Decimal::kPlaces);
            check.limit = 1;
            for (int i = 0; i < whole; ++i) {
                check.limit *= 10;
            }
        }
    }
    check.utf8 = utf8Only && field.kind() == ValueKind::Text;
    return check;
}

/// Why a value cannot be stored in `field`; empty when it can.
std::string unstorable(const FieldDef& field, const FieldCheck& check, const Value& value) {
    if (check.numeric) {
        const Decimal d = value.decimal().round(check.scale);
        if (d.abs() >= Decimal(check.limit)) {
            return value.display() + " is too wide for " + std::string(1, field.type) + "(" +
                   std::to_string(field.width) + "," + std::to_string(field.decimals) + ")";
        }
    }
    if (check.utf8 && !isUtf8(value.text())) {
        return "the text is not UTF-8 or holds a NUL character";
    }
    return {};
}

/// The rows in the table's layout, their hidden keys computed, every value checked.
Batch prepare(const TableSchema& schema, const std::string& alias, const std::vector<Record>& rows,
              bool utf8Only) {
    Batch batch;
    std::vector<const CompiledTag*> hidden;
    for (const CompiledTag& t : schema.tags()) {
        if (t.hiddenColumn) {
            hidden.push_back(&t);
        }
    }
    batch.keysPerRow = hidden.size();
    batch.rows.reserve(rows.size());
    batch.keys.reserve(rows.size() * hidden.size());
    const auto& fields = schema.fields();
    std::vector<FieldCheck> checks;
    checks.reserve(fields.size());
    for (const FieldDef& field : fields) {
        checks.push_back(fieldCheck(field, utf8Only));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record* row = &rows[i];
        if (&row->schema() != &schema) {
            // As an append takes a memory copy of another table: the fields shared by name.
            Record& r = batch.converted.emplace_back(schema);
            r.setDeleted(row->deleted());
            for (size_t f = 0; f < fields.size(); ++f) {
                const int j = row->schema().fieldIndex(fields[f].name);
                if (j < 0) {
                    continue;
                }
                try {
                    r.setAt(static_cast<int>(f), row->at(j));
                } catch (const std::exception& e) {
                    refuse(i, alias, "field " + fields[f].name + ": " + e.what());
                }
            }
            row = &r;
        }
        for (size_t f = 0; f < fields.size(); ++f) {
            const FieldCheck& check = checks[f];
            if (!check.numeric && !check.utf8) {
                continue;
            }
            std::string why = unstorable(fields[f], check, row->at(static_cast<int>(f)));
            if (!why.empty()) {
                refuse(i, alias, "field " + fields[f].name + ": " + why);
            }
        }
        for (const CompiledTag* t : hidden) {
            try {
                batch.keys.push_back(t->key->evaluate(*row));
            } catch (const std::exception& e) {
                refuse(i, alias, "the key of tag " + t->def.name + ": " + e.what());
            }
            const Value& key = batch.keys.back();
            if (utf8Only && key.isText() && !isUtf8(key.text())) {
                refuse(i, alias,
                       "the key of tag " + t->def.name + " is not UTF-8 or holds a NUL character");
            }
        }
        batch.rows.push_back(row);
    }
    return batch;
}

std::vector<Column> columnsOf(const TableSchema& schema, bool deletedMarks) {
    std::vector<Column> columns;
    for (const FieldDef& f : schema.fields()) {
        columns.push_back({f.column(), f.kind()});
    }
    for (const CompiledTag& t : schema.tags()) {
        if (t.hiddenColumn) {
            columns.push_back({t.column, t.keyKind});
        }
    }
    if (deletedMarks) {
        columns.push_back({"_deleted", ValueKind::Logical});
    }
    return columns;
}

std::string columnList(const std::vector<Column>& columns) {
    std::string list;
    for (const Column& c : columns) {
        list += (list.empty() ? "" : ", ") + c.name;
    }
    return list;
}

// ---- COPY text form ---------------------------------------------------------------------

void appendInteger(std::string& out, int64_t v) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end);
}

void appendDecimal(std::string& out, Decimal d) {
    const int64_t raw = d.raw();
    const uint64_t mag =
        raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    if (raw < 0) {
        out += '-';
    }
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, mag / Decimal::kScale);
    out.append(buffer, end);
    uint64_t frac = mag % Decimal::kScale;
    if (frac != 0) {
        char digits[Decimal::kPlaces];
        int n = Decimal::kPlaces;
        for (int i = Decimal::kPlaces - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        while (digits[n - 1] == '0') {
            --n;
        }
        out += '.';
        out.append(digits, static_cast<size_t>(n));
    }
}

// Text as COPY's text format reads it: a backslash, a tab, a line feed and a carriage
// return would otherwise end or change the field.
void appendText(std::string& out, std::string_view text) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* escape = c == '\\'   ? "\\\\"
                             : c == '\t' ? "\\t"
                             : c == '\n' ? "\\n"
                             : c == '\r' ? "\\r"
                                         : nullptr;
        if (escape != nullptr) {
            out.append(text.substr(from, i - from));
            out.append(escape, 2);
            from = i + 1;
        }
    }
    out.append(text.substr(from));
}

void appendBytes(std::string& out, std::string_view bytes) {
    // bytea in hex form; the backslash itself is escaped for COPY.
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\\\x";
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += kHex[u >> 4];
        out += kHex[u & 0x0F];
    }
}

void appendCopyValue(std::string& out, const Value& value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Text:
            appendText(out, value.text());
            return;
        case ValueKind::Blob:
            appendBytes(out, value.text());
            return;
        case ValueKind::Integer:
            appendInteger(out, value.integer());
            return;
        case ValueKind::Number:
            appendDecimal(out, value.decimal());
            return;
        case ValueKind::Logical:
            out += value.logical() ? 't' : 'f';
            return;
        case ValueKind::Date:
            out += value.date().toIso();
            return;
        case ValueKind::DateTime:
            out += value.dateTime().toIso();
            return;
    }
}

void copyRows(PgConnection& connection, const std::string& stored, const std::string& alias,
              const TableSchema& schema, const std::vector<Column>& columns, const Batch& batch,
              bool deletedMarks) {
    const size_t fieldCount = schema.fields().size();
    size_t next = 0;
    int64_t refused = 0;
    auto write = [&](std::string& piece) {
        for (; next < batch.rows.size() && piece.size() < kCopyPiece; ++next) {
            const Record& row = *batch.rows[next];
            size_t c = 0;
            for (; c < fieldCount; ++c) {
                if (c > 0) {
                    piece += '\t';
                }
                appendCopyValue(piece, row.at(static_cast<int>(c)), columns[c].kind);
            }
            for (size_t k = 0; k < batch.keysPerRow; ++k, ++c) {
                if (c > 0) {
                    piece += '\t';
                }
                appendCopyValue(piece, batch.keys[next * batch.keysPerRow + k], columns[c].kind);
            }
            if (deletedMarks) {
                if (c > 0) {
                    piece += '\t';
                }
                piece += row.deleted() ? 't' : 'f';
            }
            piece += '\n';
        }
        return next < batch.rows.size();
    };
    try {
        connection.copyIn("COPY " + stored + " (" + columnList(columns) + ") FROM STDIN", write,
                          &refused);
    } catch (const StoreError& e) {
        // Each row is one line of the copy.
        if (refused > 0) {
            refuse(static_cast<size_t>(refused - 1), alias, e.what(), e.code());
        }
        throw StoreError(e.code(), "append to " + alias + ": " + e.what());
    }
}

void insertRows(Connection& connection, const std::string& stored, const std::string& alias,
                const std::vector<Column>& columns, const Batch& batch, bool deletedMarks) {
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    Statement& insert =
        connection.cached(columns.empty() ? "INSERT INTO " + stored + " DEFAULT VALUES"
                                          : "INSERT INTO " + stored + " (" + columnList(columns) +
                                                ") VALUES (" + marks + ")");
    for (size_t i = 0; i < batch.rows.size(); ++i) {
        const Record& row = *batch.rows[i];
        int n = 1;
        for (int f = 0; f < row.size(); ++f) {
            insert.bind(n++, row.at(f));
        }
        for (size_t k = 0; k < batch.keysPerRow; ++k) {
            insert.bind(n++, batch.keys[i * batch.keysPerRow + k]);
        }
        if (deletedMarks) {
            insert.bind(n++, Value(row.deleted()));
        }
        try {
            insert.step();
        } catch (const StoreError& e) {
            insert.reset();
            refuse(i, alias, e.what(), e.code());
        }
    }
}

/// Makes the write land whole or not at all. On SQLite a work table's rows go into a
/// savepoint of their own outside a transaction: it writes the private schema only, where
/// a write transaction would lock every attached database for other sessions.
class AllOrNothing {
public:
    AllOrNothing(Connection& connection, bool workTable) : m_connection(connection) {
        if (workTable && !connection.inTransaction()) {
            connection.exec("SAVEPOINT bulk_append");
            m_ownSavepoint = true;
        } else {
            m_transaction.emplace(connection);
        }
    }
    ~AllOrNothing() {
        if (m_ownSavepoint && !m_done) {
            try {
                m_connection.exec("ROLLBACK TO bulk_append; RELEASE bulk_append");
            } catch (...) {
                // The error that brought us here is the one to report.
            }
        }
    }
    AllOrNothing(const AllOrNothing&) = delete;
    AllOrNothing& operator=(const AllOrNothing&) = delete;

    void commit() {
        if (m_ownSavepoint) {
            m_connection.exec("RELEASE bulk_append");
            m_done = true;
        } else {
            m_transaction->commit();
        }
    }

private:
    Connection& m_connection;
    std::optional<Transaction> m_transaction;
    bool m_ownSavepoint = false;
    bool m_done = false;
};

}  // namespace

void bulkAppend(Database& database, const TableSchema& schema, const std::string& stored,
                const std::string& alias, const std::vector<Record>& rows) {
    if (rows.empty()) {
        return;
    }
    Connection& connection = database.connection();
    const bool postgres = connection.engine() == Engine::Postgres;
    const bool deletedMarks = database.hasDeletedMarks();
    const Batch batch = prepare(schema, alias, rows, postgres);
    const std::vector<Column> columns = columnsOf(schema, deletedMarks);

    if (postgres && !columns.empty()) {
        // COPY is one statement and lands whole by itself; inside the caller's transaction
        // a savepoint keeps a failure from aborting the rest of it.
        std::optional<Transaction> savepoint;
        if (connection.inTransaction()) {
            savepoint.emplace(connection);
        }
        copyRows(static_cast<PgConnection&>(connection), stored, alias, schema, columns, batch,
                 deletedMarks);
        if (savepoint) {
            savepoint->commit();
        }
        return;
    }
    AllOrNothing scope(connection, database.kind() == DatabaseKind::Work);
    insertRows(connection, stored, alias, columns, batch, deletedMarks);
    scope.commit();
}

int64_t appendSelected(Connection& connection, const std::string& stored,
                       const std::string& columns, const std::string& select,
                       const std::vector<Value>& params) {
    if (connection.engine() != Engine::Postgres) {
        auto st = connection.prepare("INSERT INTO " + stored + " (" + columns + ") " + select);
        st->bindAll(params);
        (void)st->step();
        return st->changes();
    }
    // The whole result is read before the copy starts: the connection runs one at a time.
    auto& pg = static_cast<PgConnection&>(connection);
    std::string data;
    for (const std::vector<std::optional<std::string>>& row : pg.queryRows(select, params)) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                data += '\t';
            }
            if (row[c]) {
                appendText(data, *row[c]);
            } else {
                data += "\\N";
            }
        }
        data += '\n';
    }
    if (data.empty()) {
        return 0;
    }
    size_t sent = 0;
    return pg.copyIn("COPY " + stored + " (" + columns + ") FROM STDIN", [&](std::string& piece) {
        const size_t size = std::min(kCopyPiece, data.size() - sent);
        piece.assign(data, sent, size);
        sent += size;
        return sent < data.size();
    });
}

}  // namespace quorvane::platform
