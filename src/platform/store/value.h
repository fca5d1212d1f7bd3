#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::platform {

/// How a stored column holds its values; derived from a field's xBase type letter.
enum class ValueKind { Text, Integer, Number, Logical, Date, DateTime, Blob };

/// One field value. Text and memo are UTF-8 `std::string`; numbers without decimals and
/// integers are int64; numbers with decimals and currency are Decimal; blobs are bytes in a
/// std::string. Every column is NOT NULL, so there is no null value: blank() gives each
/// kind's empty value.
class Value {
public:
    using Storage = std::variant<std::string, int64_t, Decimal, bool, Date, DateTime>;

    Value() : m_v(std::string()) {}
    Value(std::string s) : m_v(std::move(s)) {}  // NOLINT: implicit conversions on purpose
    Value(std::string_view s) : m_v(std::string(s)) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(int v) : m_v(static_cast<int64_t>(v)) {}
    Value(int64_t v) : m_v(v) {}
    Value(Decimal v) : m_v(v) {}
    Value(bool v) : m_v(v) {}
    Value(Date v) : m_v(v) {}
    Value(DateTime v) : m_v(v) {}

    static Value blank(ValueKind kind);

    bool isText() const { return std::holds_alternative<std::string>(m_v); }
    bool isInteger() const { return std::holds_alternative<int64_t>(m_v); }
    bool isDecimal() const { return std::holds_alternative<Decimal>(m_v); }
    bool isNumeric() const { return isInteger() || isDecimal(); }
    bool isLogical() const { return std::holds_alternative<bool>(m_v); }
    bool isDate() const { return std::holds_alternative<Date>(m_v); }
    bool isDateTime() const { return std::holds_alternative<DateTime>(m_v); }

    /// Accessors convert where the conversion is lossless and obvious (an integer read as a
    /// Decimal, a DateTime's date); anything else throws std::bad_variant_access.
    const std::string& text() const { return std::get<std::string>(m_v); }
    int64_t integer() const;
    Decimal decimal() const;
    bool logical() const { return std::get<bool>(m_v); }
    Date date() const;
    DateTime dateTime() const;

    /// True for '', 0, false and the empty date, as xBase empty().
    bool isEmpty() const;

    /// The value converted to the kind of a column; throws std::invalid_argument when it
    /// cannot be (text that is not a number for a numeric column, say).
    Value as(ValueKind kind) const;

    /// Human-readable text for messages and logs (numbers without blanks, dates as
    /// MM/DD/YYYY, logicals as .T./.F.).
    std::string display() const;

    const Storage& storage() const { return m_v; }

    friend bool operator==(const Value& a, const Value& b) { return a.m_v == b.m_v; }

private:
    Storage m_v;
};

/// Trailing blanks removed, as xBase rtrim().
std::string rtrim(std::string_view s);
/// Lenient readers of a field's value, for fields that may be blank or missing (a blank
/// record, a column an older table lacks): a number as a Decimal and its whole part, 0 for
/// anything that is not a number; a logical, false for anything that is not one.
[[nodiscard]] Decimal decimalOf(const Value& value);
[[nodiscard]] int64_t integerOf(const Value& value);
[[nodiscard]] bool logicalOf(const Value& value);
/// A text without its trailing blanks; empty for anything that is not a text.
[[nodiscard]] std::string textOf(const Value& value);
/// A logical typed as text, in the usual spellings (T, .T., Y, YES, TRUE, 1 and their false
/// twins, blank for false, any case); nullopt for anything else, which is refused rather
/// than read as false.
[[nodiscard]] std::optional<bool> logicalFromText(std::string_view text);

/// Leading and trailing blanks removed, as xBase alltrim().
std::string alltrim(std::string_view s);
/// ASCII upper case, as xBase upper() on the stored texts.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
/// Text widths count characters: Unicode code points of the UTF-8 text, as the engines'
/// length() counts them. (Grapheme clusters would keep an accent with its letter, but their
/// boundaries change with the Unicode version and no engine counts them.)
size_t charCount(std::string_view s);
/// Padded with blanks or cut to exactly `width` characters.
std::string padRight(std::string_view s, size_t width);
std::string padLeft(std::string_view s, size_t width);
/// Cut to at most `width` characters; a character is never split.
std::string cutToWidth(std::string_view s, size_t width);
/// Cut to at most `bytes` bytes without splitting a UTF-8 sequence, for layouts that count
/// the bytes of UTF-8 text.
std::string cutToBytes(std::string_view s, size_t bytes);

}  // namespace quorvane::platform
