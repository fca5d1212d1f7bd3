#include "printing/printing_modules.h"

namespace quorvane::printing {

void registerPrintingModules(core::Modules& modules) {
    // Each screen or procedure of printing adds its registration here, one block each.
    (void)modules;
}

}  // namespace quorvane::printing
