#include "order_entry/order_entry_modules.h"

namespace quorvane::order_entry {

void registerOrderEntryModules(core::Modules& modules) {
    (void)modules;
}

}  // namespace quorvane::order_entry
