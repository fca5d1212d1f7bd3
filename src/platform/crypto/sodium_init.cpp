#include "platform/crypto/sodium_init.h"

#include <sodium.h>

#include <stdexcept>

namespace quorvane::platform {

void ensureSodium() {
    // A function-local static is initialised once even when several threads get here
    // together; sodium_init must have finished before any other call into libsodium.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

}  // namespace quorvane::platform
