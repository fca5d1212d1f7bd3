#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {

/// The American Soundex code of a name: its first letter in upper case and three digits
/// ("Smith" and "Smyth" give "S530", "Tymczak" "T522", "Pfister" "P236"). Letters of the
/// same code side by side, or apart only by H or W, count once; vowels and Y separate them.
/// Characters other than the letters A to Z are skipped; a text without any gives "".
[[nodiscard]] std::string soundex(std::string_view name);

}  // namespace quorvane::platform
