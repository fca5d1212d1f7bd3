#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {

/// Shown when a folder typed or chosen holds a control character.
inline constexpr const char* kFolderControlCharacters =
    "A folder name cannot hold control characters (tabs, line breaks).";

/// True when the text holds a control character (below a blank, or DEL), which the name,
/// code and folder fields of the screens refuse.
[[nodiscard]] bool hasControlCharacter(std::string_view text);

/// The digits 0 to 9 of a text, in order; every other character is dropped.
[[nodiscard]] std::string digitsOf(std::string_view text);

/// A number typed into a field whose input mask has `whole` digits before the point and
/// `decimals` after it ("999.999" is 3 and 3; blanks around the number allowed, an empty
/// text is 0). nullopt for text the mask does not take: a sign, a letter, a further whole
/// digit or decimal. A value beyond the mask is refused, never cut.
[[nodiscard]] std::optional<platform::Decimal> maskedNumber(std::string_view typed, int whole,
                                                            int decimals);

}  // namespace quorvane::core
