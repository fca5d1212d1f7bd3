#include "release/misc_batches.h"

#include "core/session.h"

namespace quorvane::release {

void miscbtch(core::Session& session) {
    session.ui().unavail();
}

bool miscpick(core::Session& session, std::string_view mode) {
    (void)mode;
    session.ui().unavail();
    return false;
}

void miscexpt(core::Session& session) {
    session.ui().unavail();
}

}  // namespace quorvane::release
