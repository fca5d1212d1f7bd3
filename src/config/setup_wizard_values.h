#pragma once

// Value helpers the setup wizard's pages share; not part of the wizard's interface.

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::config::wizard_detail {

using platform::Decimal;
using platform::decimalOf;
using platform::logicalOf;
using platform::Record;
using platform::Value;

inline constexpr std::string_view kBadValueText = "This value does not suit the field ";
inline constexpr std::string_view kRowMissingText = "This record is no longer in the table.";
inline constexpr std::string_view kRowLockedText = "This record is in use by another user.";

/// A money or amount text as typed into a grid cell: blanks, "$" and thousands commas
/// allowed; nullopt for anything else.
inline std::optional<Decimal> amountOf(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '$' && c != ',' && c != ' ') {
            plain += c;
        }
    }
    if (plain.empty()) {
        return Decimal(0);
    }
    return Decimal::parse(plain);
}

inline std::optional<bool> logicalText(std::string_view text) {
    const std::string t = platform::upper(platform::alltrim(text));
    if (t == "T" || t == "Y" || t == ".T." || t == "TRUE" || t == "YES") {
        return true;
    }
    if (t.empty() || t == "F" || t == "N" || t == ".F." || t == "FALSE" || t == "NO") {
        return false;
    }
    return std::nullopt;
}

}  // namespace quorvane::config::wizard_detail
