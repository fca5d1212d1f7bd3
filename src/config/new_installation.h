#pragma once

#include "core/session.h"

namespace quorvane::config {

/// The wait text while a new installation is made; a bar under it counts the tables.
inline constexpr const char* kCreatingInstallationText = "Creating the installation...";

/// Readies the installation before anything is opened. A fresh installation (no `cfg` table
/// yet) gets the installation and workstation tables, the `cfg` row, the `switches` row of
/// the session's client code, the data sets "maindata" and "demodata" with every data-set
/// table and their `datasets` rows "MAIN DATA" and "SAMPLE DATA", and one supervisor login
/// "SUP" whose password must be chosen at the first login (no built-in password). The
/// installation's own tables are made in one transaction, so a run cut short leaves the
/// installation fresh and the next start makes it again. An existing installation has its
/// tables brought up to the registry (a table missing a field gains it) and this
/// workstation's tables made where missing.
void prepareInstallation(core::Session& session);

}  // namespace quorvane::config
