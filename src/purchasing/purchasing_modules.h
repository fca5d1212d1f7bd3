#pragma once

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::purchasing {

/// Registers the launchers of purchasing that the panels and other screens start by name.
void registerPurchasingModules(core::Modules& modules);

}  // namespace quorvane::purchasing
