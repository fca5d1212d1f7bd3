#pragma once

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

/// The back-order release run ("Bkorels"; also started as "BkORels" after an adjustment
/// flagged for release): chooses the SKUs, allocates their free stock to the waiting back
/// orders, lets the user change the allocation and releases the chosen lines, one order per
/// transaction, under a run lock of the data set. Returns 0.
int bkorels(core::Session& session);

}  // namespace quorvane::release
