#pragma once

#include <string>

#include "core/session.h"

namespace quorvane::testing {

/// How a test's session stands once it is started, beyond what every start gives it.
struct SessionStart {
    /// The data set folder below the data root that becomes `datadir`; empty: the data root.
    std::string dataSet;
    /// The user ID logged in (`login.lastid`); empty: nobody.
    std::string login;
    /// As a workstation's program starts: the temporary folder made and the workstation's
    /// `local_cfg` open at its row.
    bool workstation = false;
};

/// Readies a new session as the program's start-up leaves it before a data set is opened:
/// connected, the store's program folder as `originaldir` (and the current folder), its
/// `data` folder as `dataroot`, the workstation's `temp` folder as `tempdir`; then as `start`
/// says. Nothing of a data set is opened.
void startSession(core::Session& session, const SessionStart& start = {});

}  // namespace quorvane::testing
