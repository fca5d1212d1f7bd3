#include "release/bo_release.h"

#include "core/session.h"

namespace quorvane::release {

int bkorels(core::Session& session) {
    session.ui().unavail();
    return 0;
}

}  // namespace quorvane::release
