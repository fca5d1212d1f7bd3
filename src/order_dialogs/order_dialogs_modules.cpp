#include "order_dialogs/order_dialogs_modules.h"

#include "order_dialogs/order_history.h"

namespace quorvane::order_dialogs {

void registerOrderDialogModules(core::Modules& modules) {
    registerOrderHistory(modules);
}

}  // namespace quorvane::order_dialogs
