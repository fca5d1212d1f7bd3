#pragma once

#include <string>
#include <string_view>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::release {

/// The Yes/No flag texts of the release lists, as the lists store and show them.
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No ";

/// A text field of the current row without its trailing blanks.
[[nodiscard]] inline std::string trimmedText(const platform::Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

}  // namespace quorvane::release
