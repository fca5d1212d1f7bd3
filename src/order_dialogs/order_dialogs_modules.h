#pragma once

#include "core/modules.h"

namespace quorvane::order_dialogs {

/// Registers every module of order dialogs: the order screen's side dialogs, the status views and
/// the reports.
void registerOrderDialogModules(core::Modules& modules);

}  // namespace quorvane::order_dialogs
