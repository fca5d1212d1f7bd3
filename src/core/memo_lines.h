#pragma once

#include <string>
#include <string_view>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// A history memo with one more line: the memo without trailing blanks, a carriage return
/// when it is not empty, then `line`.
[[nodiscard]] std::string appendedLine(const platform::Value& memo, std::string_view line);

/// `text` cut to the width of a character field of the table, as a replace stores it; other
/// fields (memos) take it whole.
[[nodiscard]] std::string fittedText(const platform::Table& table, std::string_view field,
                                     std::string_view text);

}  // namespace quorvane::core
