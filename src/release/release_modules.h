#pragma once

#include "core/modules.h"

namespace quorvane::release {

/// Registers the release modules: the back-order release run "Bkorels", the out-of-stock and
/// NLA batch program "miscbtch", the pending-order release screen "Release_Pending_Orders"
/// and its hold-code picker "Select_HoldCode_Filter", and the pack station's item screen
/// "oositems" (the order number as its argument).
void registerReleaseModules(core::Modules& modules);

}  // namespace quorvane::release
