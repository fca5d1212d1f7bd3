/*
 * Converts field values between the kinds a column can hold and trims, cuts and pads UTF-8 text. A
 * value carries its kind as the active alternative of one variant, so conversions first test or
 * visit that alternative and then read it. There are two grades of conversion: the members of
 * Value throw on a kind they cannot read, while the free readers such as decimalOf() fall back to
 * zero, false or empty text. The width functions all rest on one test for UTF-8 continuation
 * bytes. Nothing here changes a value in place; each function returns a new one.
 */
#include "platform/store/value.h"

#include <stdexcept>

namespace quorvane::platform {

Value Value::blank(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text:
        case ValueKind::Blob:
            return Value(std::string());
        case ValueKind::Integer:
            return Value(int64_t{0});
        case ValueKind::Number:
            return Value(Decimal());
        case ValueKind::Logical:
            return Value(false);
        case ValueKind::Date:
            return Value(Date());
        case ValueKind::DateTime:
            return Value(DateTime());
    }
    // Reached only by a kind outside the enumerators; the result is then empty text.
    return Value();
}

// A Decimal is rounded before its whole part is taken, so 2.7 gives 3, where integerOf() gives 2.
// Kinds that are not numeric throw from std::get.
int64_t Value::integer() const {
    if (auto* d = std::get_if<Decimal>(&m_v)) {
        return d->round(0).wholePart();
    }
    return std::get<int64_t>(m_v);
}

Decimal Value::decimal() const {
    if (auto* i = std::get_if<int64_t>(&m_v)) {
        return Decimal(*i);
    }
    return std::get<Decimal>(m_v);
}

Date Value::date() const {
    if (auto* dt = std::get_if<DateTime>(&m_v)) {
        return dt->date();
    }
    return std::get<Date>(m_v);
}

DateTime Value::dateTime() const {
    if (auto* d = std::get_if<Date>(&m_v)) {
        // An empty date becomes the empty DateTime, so isEmpty() gives the same answer before and
        // after the conversion; other dates start at midnight.
        return d->isEmpty() ? DateTime() : DateTime(*d, 0, 0, 0);
    }
    return std::get<DateTime>(m_v);
}

bool Value::isEmpty() const {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Tabs and line breaks count as blank here, but as() and the trimming functions
                // strip or skip spaces only: a lone tab is empty here, yet as() hands it to the
                // number parser.
                return v.find_first_not_of(" \t\r\n") == std::string::npos;
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return v == 0;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return v.isZero();
            } else if constexpr (std::is_same_v<T, bool>) {
                return !v;
            } else {
                return v.isEmpty();
            }
        },
        m_v);
}

// Each case returns as soon as a source kind fits; a break means none did and leads to the throw
// at the end. Some pairs are deliberately one-sided in effect: a logical converts to Integer but
// not to Number, and an integer converts to Logical but a Decimal does not.
Value Value::as(ValueKind kind) const {
    switch (kind) {
        case ValueKind::Text:
        case ValueKind::Blob:
            if (isText()) {
                return *this;
            }
            return Value(display());
        case ValueKind::Integer:
            if (isNumeric()) {
                return Value(integer());
            }
            if (isLogical()) {
                return Value(int64_t{logical() ? 1 : 0});
            }
            if (isText()) {
                // Blank text stands for zero, so it must be caught before the parser sees it.
                if (text().find_first_not_of(' ') == std::string::npos) {
                    return Value(int64_t{0});
                }
                return Value(Decimal::parseOrThrow(text()).round(0).wholePart());
            }
            break;
        case ValueKind::Number:
            if (isNumeric()) {
                return Value(decimal());
            }
            if (isText()) {
                if (text().find_first_not_of(' ') == std::string::npos) {
                    return Value(Decimal());
                }
                return Value(Decimal::parseOrThrow(text()));
            }
            break;
        case ValueKind::Logical:
            if (isLogical()) {
                return *this;
            }
            if (isInteger()) {
                return Value(integer() != 0);
            }
            if (isText()) {
                std::string t = upper(alltrim(text()));
                // Text outside this list becomes false without an error; logicalFromText() is the
                // reader that tells unknown words apart.
                return Value(t == "T" || t == "Y" || t == ".T." || t == "1" || t == "TRUE");
            }
            break;
        case ValueKind::Date:
            if (isDate() || isDateTime()) {
                return Value(date());
            }
            if (isText()) {
                auto d = Date::parseIso(text());
                // The month-first form is tried only when the ISO form fails, so ISO wins if both
                // could match.
                if (!d) {
                    d = Date::parseMdy(text());
                }
                if (d) {
                    return Value(*d);
                }
            }
            break;
        case ValueKind::DateTime:
            if (isDate() || isDateTime()) {
                return Value(dateTime());
            }
            if (isText()) {
                if (auto dt = DateTime::parseIso(text())) {
                    return Value(*dt);
                }
            }
            break;
    }
    throw std::invalid_argument("value '" + display() + "' does not fit the column");
}

std::string Value::display() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return v.toString();
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? ".T." : ".F.";
            } else {
                return v.toMdy();
            }
        },
        m_v);
}

std::string rtrim(std::string_view s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string alltrim(std::string_view s) {
    // Once a non-blank is found, the search from the end must succeed too, so e needs no check.
    // For " ab ", b is 1 and e is 2, giving a length of 2.
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        // Only ASCII letters change, so the bytes of multi-byte characters pass through and the
        // length stays the same.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return r;
}

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, which the mask isolates.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset where the character after the first `chars` characters begins.
size_t charOffset(std::string_view s, size_t chars) {
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        // Steps over the rest of the current character. In "aéb" with chars 2, i goes to 1, then
        // through 2 to 3, the start of "b". Text with fewer characters ends at s.size().
        while (i < s.size() && isContinuation(s[i])) {
            ++i;
        }
        --chars;
    }
    return i;
}

}  // namespace

Decimal decimalOf(const Value& value) {
    if (value.isDecimal()) {
        return value.decimal();
    }
    return value.isInteger() ? Decimal(value.integer()) : Decimal(0);
}

int64_t integerOf(const Value& value) {
    if (value.isInteger()) {
        return value.integer();
    }
    // The fraction is dropped without rounding.
    return value.isDecimal() ? value.decimal().wholePart() : 0;
}

bool logicalOf(const Value& value) {
    return value.isLogical() && value.logical();
}

std::string textOf(const Value& value) {
    return value.isText() ? rtrim(value.text()) : std::string();
}

std::optional<bool> logicalFromText(std::string_view text) {
    const std::string word = upper(alltrim(text));
    if (word == "T" || word == ".T." || word == "Y" || word == "YES" || word == "TRUE" ||
        word == "1") {
        return true;
    }
    if (word.empty() || word == "F" || word == ".F." || word == "N" || word == "NO" ||
        word == "FALSE" || word == "0") {
        return false;
    }
    return std::nullopt;
}

size_t charCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) {
        n += isContinuation(c) ? 0 : 1;
    }
    return n;
}

std::string cutToWidth(std::string_view s, size_t width) {
    // A character takes at least one byte: text no longer in bytes fits as it is.
    if (s.size() <= width) {
        return std::string(s);
    }
    return std::string(s.substr(0, charOffset(s, width)));
}

std::string cutToBytes(std::string_view s, size_t bytes) {
    if (s.size() <= bytes) {
        return std::string(s);
    }
    size_t n = bytes;
    // s[n] is the first byte left out; while it continues a character, the cut moves back to that
    // character's start. "aéb" cut to 2 bytes gives "a". A first character wider than the limit
    // leaves empty text.
    while (n > 0 && isContinuation(s[n])) {
        --n;
    }
    return std::string(s.substr(0, n));
}

std::string padRight(std::string_view s, size_t width) {
    std::string r = cutToWidth(s, width);
    // The cut above keeps the count at or below width, so this unsigned subtraction cannot wrap.
    // "é" padded to 3 gains two blanks and takes 4 bytes.
    r.append(width - charCount(r), ' ');
    return r;
}

std::string padLeft(std::string_view s, size_t width) {
    // Overlong text loses its end, not its start: "12345" at width 3 becomes "123".
    std::string r = cutToWidth(s, width);
    return std::string(width - charCount(r), ' ') + r;
}

}  // namespace quorvane::platform
