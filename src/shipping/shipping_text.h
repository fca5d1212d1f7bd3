#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/report/report_layout.h"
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

/// A column of a shipping layout showing a field.
inline platform::ReportColumn layoutColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

}  // namespace quorvane::shipping
