#include "purchasing/purchasing_modules.h"

#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "purchasing/receive_screens.h"
#include "purchasing/vendor_search.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

void registerPurchasingModules(core::Modules& modules) {
    // "Vendors / Purchase Orders" of the SKU and inventory panels.
    modules.add("vendor", [](core::Session& session, const std::vector<platform::Value>&) {
        vendor(session);
    });
    // "Receive POs" of the SKU and inventory panels and the adjustment screen's receipt question.
    registerReceivingModules(modules);
}

}  // namespace quorvane::purchasing
