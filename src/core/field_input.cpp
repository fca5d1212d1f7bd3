/*
 * Checks or reduces text typed into fields, one character at a time, keeping no state between
 * calls.
 */
#include "core/field_input.h"

#include <string>

#include "platform/store/value.h"

namespace quorvane::core {

using platform::Decimal;

std::optional<Decimal> maskedNumber(std::string_view typed, int whole, int decimals) {
    const std::string text = platform::alltrim(typed);
    if (text.empty()) {
        return Decimal(0);
    }
    int before = 0;
    int after = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point) {
                return std::nullopt;
            }
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? after : before) += 1;
        } else {
            return std::nullopt;
        }
    }
    // Digits count as typed, leading zeros included: for 3 and 3, "12.5" passes with 2 and 1,
    // "0012" is refused with 4.
    if (before > whole || after > decimals) {
        return std::nullopt;
    }
    // A lone "." gets here without digits and counts as 0.
    if (before == 0 && after == 0) {
        return Decimal(0);
    }
    return Decimal::parse(text);
}

bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative and be
        // taken for controls.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

std::string digitsOf(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

}  // namespace quorvane::core
