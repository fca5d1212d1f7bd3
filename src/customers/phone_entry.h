#pragma once

#include <string_view>

namespace quorvane::customers {

/// The entry mask of the phone fields: '#' a digit (or a blank), 'X' any character; the
/// other characters stand as they are.
inline constexpr std::string_view kPhoneMask = "(###) ###-#### XXXXX";
/// What an empty phone field shows when it gets the focus: the mask's fixed characters.
inline constexpr std::string_view kPhoneEmptyText = "(   )    -          ";

}  // namespace quorvane::customers
