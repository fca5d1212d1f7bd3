/*
 * Turns field conditions into two matching tests: SQL text with bound values for the reading
 * statements, and a C++ test on the record read. Each condition first goes through prepare(),
 * which finds the field and converts the value to the field's kind; sayInSql() and holds() both
 * work from that result, so they must agree on its meaning. The SQL may let through more rows than
 * the condition allows but must not drop one that holds() accepts, because passes() judges every
 * condition again and can only remove rows. prefixBound() supplies the exclusive upper end of a
 * text prefix range.
 */
#include "platform/store/table_filter.h"

#include <algorithm>
#include <compare>
#include <stdexcept>

#include "platform/store/dialect.h"

namespace quorvane::platform {
namespace {

using Condition = CompiledFilter::Condition;

// Resolves the field name to an index and brings the value to the field's kind, so later steps
// compare like with like. Throws std::out_of_range for a field the schema lacks. Where the outcome
// is the same for every row it sets `constant` and leaves `value` unset, so users of the result
// must test `constant` first.
Condition prepare(const TableSchema& schema, const FieldCondition& c) {
    int index = schema.fieldIndex(c.field);
    if (index < 0) {
        throw std::out_of_range("table " + schema.name() + " has no field " + c.field);
    }
    const FieldDef& f = schema.fields()[static_cast<size_t>(index)];
    Condition k;
    k.field = index;
    k.kind = f.kind();
    // Text of these two types is compared as it stands; other text has its trailing blanks cut in
    // holds() and is not said in SQL at all.
    k.trimmed = f.type == 'C' || f.type == 'V';
    // A prefix has a meaning for text only; for every other kind it becomes equality here, so the
    // later switches can treat BeginsWith and Equal alike.
    k.op = k.kind != ValueKind::Text && c.op == Comparison::BeginsWith ? Comparison::Equal : c.op;
    switch (k.kind) {
        case ValueKind::Text:
            k.value = c.value.isText() ? c.value : c.value.as(ValueKind::Text);
            // Both forms are kept: BeginsWith needs the trailing blanks of the value, the other
            // comparisons ignore them.
            k.trimmedText = rtrim(k.value.text());
            break;
        case ValueKind::Blob:
            k.value = c.value.as(ValueKind::Blob);
            break;
        case ValueKind::Integer: {
            if (c.value.isInteger()) {
                k.value = c.value;
                break;
            }
            Decimal d = c.value.as(ValueKind::Number).decimal();
            // No fraction left over, as in 3.00: the value becomes the integer 3 and the operator
            // stays as it is.
            if (d.raw() % Decimal::kScale == 0) {
                k.value = Value(d.wholePart());
                break;
            }
            // A whole number against a fraction: the same test against the whole number
            // next to it, so the engine can still say it.
            int64_t below = d.wholePart() - (d.raw() < 0 ? 1 : 0);
            // With 2.5, `below` is 2: "< 2.5" becomes "<= 2" and "> 2.5" becomes ">= 3". With -2.5
            // the whole part -2 is lowered to -3, giving "<= -3" and ">= -2". No whole number
            // equals a fraction, so equality fails and inequality passes for every row.
            switch (k.op) {
                case Comparison::Less:
                case Comparison::LessOrEqual:
                    k.op = Comparison::LessOrEqual;
                    k.value = Value(below);
                    break;
                case Comparison::Greater:
                case Comparison::GreaterOrEqual:
                    k.op = Comparison::GreaterOrEqual;
                    k.value = Value(below + 1);
                    break;
                case Comparison::NotEqual:
                    k.constant = Condition::Constant::Always;
                    break;
                case Comparison::Equal:
                case Comparison::BeginsWith:
                    k.constant = Condition::Constant::Never;
                    break;
            }
            break;
        }
        case ValueKind::Number:
            k.value = Value(c.value.as(ValueKind::Number).decimal());
            break;
        case ValueKind::Logical:
            k.value = c.value.as(ValueKind::Logical);
            break;
        case ValueKind::Date:
            k.value = c.value.as(ValueKind::Date);
            break;
        case ValueKind::DateTime:
            k.value = c.value.as(ValueKind::DateTime);
            break;
    }
    return k;
}

// Reduces a three-way comparison to -1, 0 or 1, the form decide() takes for every kind.
template <typename T>
int order(const T& a, const T& b) {
    auto c = a <=> b;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Applies the operator to the sign of field compared with value, in that order; swapping the
// operands would reverse the four range operators. A text prefix is settled in holds() before it
// gets here.
bool decide(Comparison op, int cmp) {
    switch (op) {
        case Comparison::Equal:
        case Comparison::BeginsWith:
            return cmp == 0;
        case Comparison::NotEqual:
            return cmp != 0;
        case Comparison::Less:
            return cmp < 0;
        case Comparison::LessOrEqual:
            return cmp <= 0;
        case Comparison::Greater:
            return cmp > 0;
        case Comparison::GreaterOrEqual:
            return cmp >= 0;
    }
    return false;
}

// Judges one prepared condition on a field's value. The value must be of the kind prepare()
// recorded, since the accessor is chosen by `kind`.
bool holds(const Condition& k, const Value& v) {
    if (k.constant != Condition::Constant::No) {
        return k.constant == Condition::Constant::Always;
    }
    switch (k.kind) {
        case ValueKind::Text: {
            // Declared outside the `if` because `f` goes on viewing this string after the block
            // ends.
            std::string memo;
            std::string_view f = v.text();
            if (!k.trimmed) {
                memo = rtrim(f);
                f = memo;
            }
            // Uses the value with its blanks: sought "AB " accepts the field "AB" but not "ABC",
            // whose third character is not a blank. An empty value accepts every field.
            if (k.op == Comparison::BeginsWith) {
                std::string_view s = k.value.text();
                if (f.size() >= s.size()) {
                    return f.substr(0, s.size()) == s;
                }
                // A shorter field compares as if padded with blanks.
                return s.substr(0, f.size()) == f &&
                       s.find_first_not_of(' ', f.size()) == std::string_view::npos;
            }
            // Both sides are without trailing blanks here, so "AB" equals "AB  ". The order is by
            // bytes.
            int cmp = f.compare(k.trimmedText);
            return decide(k.op, cmp < 0 ? -1 : (cmp > 0 ? 1 : 0));
        }
        // Blobs are compared byte for byte with nothing trimmed, so trailing blanks count.
        case ValueKind::Blob: {
            int cmp = v.text().compare(k.value.text());
            return decide(k.op, cmp < 0 ? -1 : (cmp > 0 ? 1 : 0));
        }
        case ValueKind::Integer:
            return decide(k.op, order(v.integer(), k.value.integer()));
        case ValueKind::Number:
            return decide(k.op, order(v.decimal(), k.value.decimal()));
        case ValueKind::Logical:
            return decide(
                k.op, order(static_cast<int>(v.logical()), static_cast<int>(k.value.logical())));
        case ValueKind::Date:
            return decide(k.op, order(v.date(), k.value.date()));
        case ValueKind::DateTime:
            return decide(k.op, order(v.dateTime(), k.value.dateTime()));
    }
    return false;
}

const char* symbol(Comparison op) {
    switch (op) {
        case Comparison::Equal:
        case Comparison::BeginsWith:
            return "=";
        case Comparison::NotEqual:
            return "<>";
        case Comparison::Less:
            return "<";
        case Comparison::LessOrEqual:
            return "<=";
        case Comparison::Greater:
            return ">";
        case Comparison::GreaterOrEqual:
            return ">=";
    }
    return "=";
}

/// Adds the SQL of a condition to `parts` and its values to `params`, where the engine can
/// judge it; a condition it cannot say adds nothing and is judged on the rows read.
void sayInSql(const Condition& k, const FieldDef& f, const Dialect& dialect,
              std::vector<std::string>& parts, std::vector<Value>& params) {
    // Placeholders are positional: each "?" added to `parts` needs its value added to `params` in
    // the same order, or later conditions would bind the wrong values.
    const std::string col = f.column();
    auto compare = [&](Comparison op, Value v) {
        parts.push_back(col + " " + symbol(op) + " ?");
        params.push_back(std::move(v));
    };
    // The parentheses keep an OR pair whole when the constructor joins the parts with AND.
    auto between = [&](Comparison low, const char* join, Comparison high, Value from, Value to) {
        parts.push_back("(" + col + " " + symbol(low) + " ? " + join + " " + col + " " +
                        symbol(high) + " ?)");
        params.push_back(std::move(from));
        params.push_back(std::move(to));
    };
    // One condition that can't hold makes the whole AND false, so the engine returns no row; one
    // that is true for every row needs no text.
    if (k.constant == Condition::Constant::Never) {
        parts.emplace_back("1 = 0");
        return;
    }
    if (k.constant == Condition::Constant::Always) {
        return;
    }
    switch (k.kind) {
        case ValueKind::Text: {
            if (!k.trimmed) {
                return;  // a memo keeps its trailing blanks in storage
            }
            if (k.op != Comparison::BeginsWith) {
                compare(k.op, Value(k.trimmedText));
                return;
            }
            // The bounds of a seek: the texts that begin with the value, and with trailing
            // blanks in the value also the field that is the value without them.
            const std::string& s = k.value.text();
            // Every text begins with the empty text, so there is nothing to restrict.
            if (s.empty()) {
                return;
            }
            std::string bound = prefixBound(s);
            // An empty bound means no text sorts after all those with this prefix, so the range
            // stays open above.
            std::string range = bound.empty() ? col + " >= ?" : col + " >= ? AND " + col + " < ?";
            // For "AB " the part reads: column = "AB", or column >= "AB " and < "AB!", the blank
            // raised by one code point. The equality catches the field "AB", which sorts before
            // the range. Its value is therefore bound first.
            if (k.trimmedText.size() != s.size()) {
                parts.push_back("(" + col + " = ? OR (" + range + "))");
                params.emplace_back(k.trimmedText);
            } else {
                parts.push_back("(" + range + ")");
            }
            params.emplace_back(s);
            if (!bound.empty()) {
                params.emplace_back(bound);
            }
            return;
        }
        case ValueKind::Blob:
            return;
        case ValueKind::Integer:
        case ValueKind::Logical:
        case ValueKind::Date:
            compare(k.op, k.value);
            return;
        case ValueKind::Number: {
            if (dialect.exactDecimals()) {
                compare(k.op, k.value);
                return;
            }
            // A stored approximation reads back rounded to the field's decimals: widen each
            // bound by one unit of the last decimal and let the rows read decide.
            int64_t unitRaw = 1;
            // Gives ten to the number of places the field does not use, which is one unit of its
            // last decimal in raw form. The clamp keeps the loop within the places Decimal has.
            for (int i = std::clamp(f.decimals, 0, Decimal::kPlaces); i < Decimal::kPlaces; ++i) {
                unitRaw *= 10;
            }
            Decimal unit = Decimal::fromRaw(unitRaw);
            Decimal d = k.value.decimal();
            // For a field of two decimals and the value 5.25, equality becomes "> 5.24 AND < 5.26"
            // and both "<" and "<=" become "< 5.26". Inequality is left to holds(), since
            // excluding the widened range would lose neighbours such as 5.251 read back from a
            // stored approximation.
            switch (k.op) {
                case Comparison::Equal:
                case Comparison::BeginsWith:
                    between(Comparison::Greater, "AND", Comparison::Less, Value(d - unit),
                            Value(d + unit));
                    return;
                case Comparison::NotEqual:
                    return;
                case Comparison::Less:
                case Comparison::LessOrEqual:
                    compare(Comparison::Less, Value(d + unit));
                    return;
                case Comparison::Greater:
                case Comparison::GreaterOrEqual:
                    compare(Comparison::Greater, Value(d - unit));
                    return;
            }
            return;
        }
        case ValueKind::DateTime: {
            // The store reads whole seconds; a stored fraction of a second must not decide.
            // The empty value has no second after it of its own kind: its stored form has.
            DateTime t = k.value.dateTime();
            Value next = t.isEmpty() ? Value("0001-01-01 00:00:01") : Value(t.addSeconds(1));
            // For 12:00:00, `next` is 12:00:01, so a stored 12:00:00.4 counts as equal, passes
            // "<=" and fails ">". Hence "<=" is said as "< next" and ">" as ">= next".
            switch (k.op) {
                case Comparison::Equal:
                case Comparison::BeginsWith:
                    between(Comparison::GreaterOrEqual, "AND", Comparison::Less, Value(t), next);
                    return;
                case Comparison::NotEqual:
                    between(Comparison::Less, "OR", Comparison::GreaterOrEqual, Value(t), next);
                    return;
                case Comparison::Less:
                    compare(Comparison::Less, Value(t));
                    return;
                case Comparison::LessOrEqual:
                    compare(Comparison::Less, next);
                    return;
                case Comparison::Greater:
                    compare(Comparison::GreaterOrEqual, next);
                    return;
                case Comparison::GreaterOrEqual:
                    compare(Comparison::GreaterOrEqual, Value(t));
                    return;
            }
            return;
        }
    }
}

}  // namespace

// Returns the exclusive upper end of the texts beginning with `s`: "AB" gives "AC". When the last
// character can't be raised it is dropped and the one before is raised instead. Returns an empty
// string when nothing can be raised, which callers must read as "no upper bound".
std::string prefixBound(std::string s) {
    // UTF-8 orders by code point, byte for byte: the bound is `s` with its last character
    // raised by one code point, which stays valid text (a raised last byte may not be).
    while (!s.empty()) {
        size_t start = s.size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the last
        // character.
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto lead = static_cast<unsigned char>(s[start]);
        const size_t length = s.size() - start;
        const size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || length != expected)) {
            // Not a whole character: raise the last byte as raw bytes order.
            auto& last = reinterpret_cast<unsigned char&>(s.back());
            if (last < 0xFF) {
                ++last;
                return s;
            }
            // 0xFF has no successor, so the raise carries over to what precedes it: "A" followed
            // by 0xFF gives "B".
            s.pop_back();
            continue;
        }
        // The mask keeps the payload bits of the lead byte: five for a length of 2, four for 3,
        // three for 4. Each following byte then adds six.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = start + 1; i < s.size(); ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        s.resize(start);
        // The highest code point there is; it has already been cut off, so the loop goes on with
        // the character before it.
        if (cp >= 0x10FFFF) {
            continue;
        }
        // U+D800 to U+DFFF are surrogates, which valid UTF-8 can't hold, so U+D7FF is followed by
        // U+E000.
        cp = cp + 1 == 0xD800 ? 0xE000 : cp + 1;
        // Encodes afresh because the raised character can need more bytes: 0x7F becomes U+0080,
        // stored as C2 80.
        if (cp < 0x80) {
            s.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        return s;
    }
    return s;
}

// Judges a single condition without any SQL. The condition is prepared again on each call, so it
// throws as prepare() does; a CompiledFilter prepares its conditions once for many records.
bool matches(const Record& record, const FieldCondition& condition) {
    Condition k = prepare(record.schema(), condition);
    return holds(k, record.at(k.field));
}

CompiledFilter::CompiledFilter(const TableSchema& schema, const Dialect& dialect,
                               TableFilter filter)
    : m_rest(std::move(filter.rest)) {
    std::vector<std::string> parts;
    for (const FieldCondition& c : filter.conditions) {
        Condition k = prepare(schema, c);
        sayInSql(k, schema.fields()[static_cast<size_t>(k.field)], dialect, parts, m_params);
        // Kept whether or not SQL was added for it, since passes() needs them all. The move must
        // come after sayInSql() has read `k`.
        m_conditions.push_back(std::move(k));
    }
    for (const std::string& part : parts) {
        // Each part is a single comparison or stands in parentheses, so a plain AND joins them.
        // The text stays empty when no condition could be said in SQL.
        m_sql += (m_sql.empty() ? "" : " AND ") + part;
    }
}

// The record must have the field layout of the schema given to the constructor, because conditions
// address fields by index. The caller's own test runs last, on records that met every condition,
// and is skipped when none was given.
bool CompiledFilter::passes(const Record& record) const {
    // Conditions said in SQL are judged again: rows also come from statements that do not
    // carry them (a seek's).
    for (const Condition& k : m_conditions) {
        if (!holds(k, record.at(k.field))) {
            return false;
        }
    }
    return !m_rest || m_rest(record);
}

}  // namespace quorvane::platform
