#include "order_dialogs/order_dialogs_modules.h"

namespace quorvane::order_dialogs {

void registerOrderDialogModules(core::Modules& modules) {
    (void)modules;
}

}  // namespace quorvane::order_dialogs
