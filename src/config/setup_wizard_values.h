#pragma once

// Value helpers the setup wizard's pages share; not part of the wizard's interface.

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::config::wizard_detail {

using platform::Decimal;
using platform::decimalOf;
using platform::logicalOf;
using platform::Record;
using platform::Value;

/// The grids of the pages speak as the table grid does.
inline const core::TableGridTexts kGridTexts;
inline const std::string& kBadValueText = kGridTexts.badValue;
inline const std::string& kRowMissingText = kGridTexts.rowMissing;
inline const std::string& kRowLockedText = kGridTexts.rowLocked;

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

}  // namespace quorvane::config::wizard_detail
