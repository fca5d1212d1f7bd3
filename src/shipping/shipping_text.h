#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shipping {

/// A field of a table's current row as text without trailing blanks.
inline std::string fieldText(const platform::Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

/// The text cut to at most `width` characters.
inline std::string cutText(std::string text, size_t width) {
    if (text.size() > width) {
        text.resize(width);
    }
    return text;
}

}  // namespace quorvane::shipping
