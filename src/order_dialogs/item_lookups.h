#pragma once

#include <optional>
#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The size and colour list `size_color_lookup` of a parent item: the chosen item, or ""
/// when none was chosen.
[[nodiscard]] std::string size_color_lookup(core::Session& session, const std::string& item);
/// The item list `item_lookup` for a typed text: the chosen item, "" on Cancel, nullopt when
/// it was closed from its title bar (the typed text then stays).
[[nodiscard]] std::optional<std::string> item_lookup(core::Session& session,
                                                     const std::string& typed);
/// The no-longer-available notice `nla_message`.
void nla_message(core::Session& session, const std::string& item);
/// The SKU notice `sku_message` with the stock record's warning text.
void sku_message(core::Session& session, const std::string& sku, const std::string& warning);

}  // namespace quorvane::order_dialogs
