#pragma once

#include "core/session.h"

namespace quorvane::config {

/// The session's print defaults from the current `datacfg` row: `dftpackingslip` =
/// `packslipfm`, or "PackSlp2" when empty; `dftsliptype` = `pckslptype` in upper case, or
/// "PICK" when empty; `dispsliptype` = "picking ticket" for "PICK", else "packing slip".
void Set_Pick_or_Pack_Variables(core::Session& session);

}  // namespace quorvane::config
