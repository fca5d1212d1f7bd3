#include "release/bo_release_screens.h"

#include "core/session.h"

namespace quorvane::release {

int relsopts(core::Session& session) {
    session.ui().unavail();
    return 0;
}

bool bkorlsku(core::Session& session) {
    session.ui().unavail();
    return false;
}

bool bkorlord(core::Session& session) {
    session.ui().unavail();
    return false;
}

}  // namespace quorvane::release
