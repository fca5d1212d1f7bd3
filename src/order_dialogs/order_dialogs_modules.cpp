#include "order_dialogs/order_dialogs_modules.h"

#include <vector>

#include "order_dialogs/cross_sell_maintenance.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

void registerOrderDialogModules(core::Modules& modules) {
    // The SKU panels' "Cross Sell Items" button.
    modules.add("csitemae", [](core::Session& session, const std::vector<platform::Value>&) {
        csitemae(session);
    });
}

}  // namespace quorvane::order_dialogs
