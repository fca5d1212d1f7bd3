#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// A stored value as trimmed text.
[[nodiscard]] std::string trimmed(const platform::Value& value);
/// A date field's value; the empty date for any other value.
[[nodiscard]] platform::Date dateOf(const platform::Value& value);
/// A number right-aligned in 10 characters, as the month-club messages show numbers.
[[nodiscard]] std::string numbered10(int64_t number);
/// A whole number in a picture of nines with thousands commas ("99,999"), right-aligned in
/// `width` characters.
[[nodiscard]] std::string picture(int64_t number, size_t width);
/// A table of the data set open on `tag` (natural order for an empty tag); throws
/// std::runtime_error when it cannot be opened.
[[nodiscard]] platform::Table& requiredTable(core::Session& session, std::string_view name,
                                             std::string_view tag);
/// The card columns of `field` set from a clear number through the vault, the masked
/// number marked with a leading "F" when `forced` (the clear number stays in the vault).
void setCardWithMark(core::Session& session, platform::Record& row, std::string_view field,
                     const std::string& clearNumber, bool forced);
/// `field` and the vault's columns beside it (`_enc`, `_hmac`, `_first6`, `_last4`).
[[nodiscard]] std::vector<std::string> cardColumns(std::string_view field);

}  // namespace quorvane::clubs
