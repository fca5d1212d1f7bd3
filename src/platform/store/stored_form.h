#pragma once

#include "platform/store/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvane::platform::stored_form {

// How both engines' statements turn stored text back into values. Header-only, shared by the
// SQLite and PostgreSQL statements; not part of the store's interface.

/// A number written as text ("12.50", "-3", "1e+20"), as a Decimal; throws
/// std::invalid_argument for anything else.
inline Decimal decimalFromText(std::string_view text) {
    if (auto d = Decimal::parse(text)) {
        return *d;
    }
    std::string copy(text);
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        throw std::invalid_argument("not a number: '" + copy + "'");
    }
    return Decimal::fromDouble(v);
}

/// An integer written as text; a fraction is rounded half away from zero.
inline int64_t integerFromText(std::string_view text) {
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && ptr == text.data() + text.size()) {
        return v;
    }
    return decimalFromText(text).round(0).wholePart();
}

/// A number the engine holds in binary floating point, as an integer: rounded half away from
/// zero after the six-place rounding that removes binary noise (2.4999999 written as 2.5
/// still rounds up).
inline int64_t integerFromReal(double d) {
    if (std::fabs(d) < 9e12) {
        return Decimal::fromDouble(d).round(0).wholePart();
    }
    return std::llround(d);
}

inline bool logicalFromText(std::string_view text) {
    // PostgreSQL's own forms first: they need no folding.
    if (text == "t") {
        return true;
    }
    if (text == "f") {
        return false;
    }
    std::string t = lower(alltrim(text));
    if (t == "t" || t == "true" || t == "1" || t == "y" || t == "yes" || t == "on") {
        return true;
    }
    if (t.empty() || t == "f" || t == "false" || t == "0" || t == "n" || t == "no" || t == "off") {
        return false;
    }
    throw std::invalid_argument("not a logical: '" + std::string(text) + "'");
}

/// Stored text read as a value of `kind`: ISO dates (the year-1 form is the empty date),
/// timestamps with any fraction of a second dropped, numbers rounded to `decimals`.
inline Value valueFromText(std::string_view text, ValueKind kind, int decimals) {
    switch (kind) {
        case ValueKind::Text:
        case ValueKind::Blob:
            return Value(std::string(text));
        case ValueKind::Integer:
            return Value(integerFromText(text));
        case ValueKind::Number:
            return Value(decimalFromText(text).round(decimals));
        case ValueKind::Logical:
            return Value(logicalFromText(text));
        case ValueKind::Date:
            if (auto d = Date::parseIso(text)) {
                return Value(*d);
            }
            break;
        case ValueKind::DateTime:
            // PostgreSQL prints fractions of a second and, for other column types, a zone;
            // the store keeps whole seconds.
            if (auto dt = DateTime::parseIso(text.substr(0, std::min<size_t>(text.size(), 19)))) {
                return Value(*dt);
            }
            break;
    }
    throw std::invalid_argument("not a date: '" + std::string(text) + "'");
}

}  // namespace quorvane::platform::stored_form
