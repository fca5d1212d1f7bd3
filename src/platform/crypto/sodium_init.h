#pragma once

namespace quorvane::platform {

/// Initialises libsodium once for the process (also when several threads call it at once);
/// every use of libsodium calls it first. Throws std::runtime_error when it cannot be.
void ensureSodium();

}  // namespace quorvane::platform
