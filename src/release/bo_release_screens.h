#pragma once

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

/// The options screen `relsopts`: 0 cancelled, 1 all SKUs, 2 the SKUs listed in `srchtemp`.
[[nodiscard]] int relsopts(core::Session& session);

/// The SKU list screen `bkorlsku` over `srchtemp`: true when closed with Save.
[[nodiscard]] bool bkorlsku(core::Session& session);

/// The release list `bkorlord` over `BkOdrTmp` and `TempSkuList`: true when the user
/// confirmed the release.
[[nodiscard]] bool bkorlord(core::Session& session);

}  // namespace quorvane::release
