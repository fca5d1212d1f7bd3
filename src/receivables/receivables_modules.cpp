#include "receivables/receivables_modules.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    (void)modules;
}

}  // namespace quorvane::receivables
