/*
 * Shapes text for storing in a table's memo and character fields.
 */
#include "core/memo_lines.h"

#include "platform/store/schema.h"

namespace quorvane::core {

std::string appendedLine(const platform::Value& memo, std::string_view line) {
    std::string text = platform::rtrim(platform::textOf(memo));
    // A memo "abc  " with line "x" becomes "abc", a carriage return, "x"; a blank memo becomes
    // just "x".
    if (!text.empty()) {
        text += '\r';
    }
    return text + std::string(line);
}

std::string fittedText(const platform::Table& table, std::string_view field,
                       std::string_view text) {
    const platform::FieldDef* def = table.schema().field(field);
    // A field the table lacks also takes the text whole.
    return def == nullptr || def->type != 'C' ? std::string(text)
                                              : platform::cutToWidth(text, def->width);
}

}  // namespace quorvane::core
