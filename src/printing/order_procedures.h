#pragma once

#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

/// The item under which a line's item is carried in a catalog (its `catgskus` row): the
/// size/colour root (`sc_rootsku` of `skumast`) of the first stock record of the item's
/// `skus` rows, matched on the item without its surrounding blanks, that names one; else
/// the item without its surrounding blanks. Reads the item tables as the session does (the
/// local copies in SQL mode); never fails on data.
[[nodiscard]] std::string Find_SC_Item_to_Update(core::Session& session, std::string_view item);

}  // namespace quorvane::printing
