#include "purchasing/purchasing_modules.h"

#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "purchasing/po_print_batches.h"
#include "purchasing/po_addresses.h"
#include "purchasing/receive_screens.h"
#include "purchasing/vendor_search.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

void registerPurchasingModules(core::Modules& modules) {
    // "Vendors / Purchase Orders" of the SKU and inventory panels.
    modules.add("vendor", [](core::Session& session, const std::vector<platform::Value>&) {
        vendor(session);
    });
    // The Batch Processing panel's purchase-order batches and the Reports panel's
    // "Purchase Orders".
    registerPoBatchModules(modules);
    // "Receive POs" of the SKU and inventory panels and the adjustment screen's receipt question.
    registerReceivingModules(modules);
    // "PO History" of the vendor screen: the vendor's purchase orders.
    modules.add("purchase_order_history",
                [](core::Session& session, const std::vector<platform::Value>& arguments) {
                    purchase_order_history(
                        session, arguments.empty() ? 0 : platform::integerOf(arguments[0]));
                });
}

}  // namespace quorvane::purchasing
