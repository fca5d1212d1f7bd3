/*
 * Registers the order-entry modules by passing the registry to the order launcher.
 */
#include "order_entry/order_entry_modules.h"

#include "order_entry/order_launcher.h"

namespace quorvane::order_entry {

void registerOrderEntryModules(core::Modules& modules) {
    registerOrderLauncher(modules);
}

}  // namespace quorvane::order_entry
