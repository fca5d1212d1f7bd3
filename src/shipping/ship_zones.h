#pragma once

#include <cstdint>
#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::shipping {

/// The ship-zone program of clients 85 and 86: the carrier that `Ship_zones_by_zip` names
/// for a ZIP code (its first five characters), read from the data set's table; 0 when the
/// table lists no carrier for it or the data set has no such table.
[[nodiscard]] int64_t SetShipZone_SZ(core::Session& session, const std::string& zip);

}  // namespace quorvane::shipping
