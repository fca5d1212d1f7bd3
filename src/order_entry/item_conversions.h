#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace quorvane::order_entry {

/// The `sku` of the first live `skus` row, in natural order, whose `item` is `item`
/// (trailing blanks aside); empty text when there is none.
[[nodiscard]] std::string Item2Sku(core::Session& session, std::string_view item);

/// The `item` of every live `skus` row of `sku`, in natural order, one element each (the
/// SKU's alias item among them); one empty element when there is none.
[[nodiscard]] std::vector<std::string> Sku2Items(core::Session& session, std::string_view sku);

}  // namespace quorvane::order_entry
