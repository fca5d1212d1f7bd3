/*
 * Makes the order dialogs startable by name, so callers go through the session's module table
 * instead of including the dialogs' headers. The lambdas here drop or unpack the argument list and
 * forward to the dialog's function.
 */
#include "order_dialogs/order_dialogs_modules.h"

#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "order_dialogs/cross_sell_maintenance.h"
#include "order_dialogs/order_history.h"
#include "order_dialogs/order_status_report.h"
#include "order_dialogs/quick_review.h"
#include "order_dialogs/status_buckets.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using platform::Value;

void registerOrderDialogModules(core::Modules& modules) {
    modules.add("odrstat",
                [](core::Session& session, const std::vector<Value>&) { odrstat(session); });
    modules.add("Order_Quick_Review_Setup", [](core::Session& session, const std::vector<Value>&) {
        order_quick_review_setup(session);
    });
    // The first argument, when given, is passed on as the mode text; the empty check keeps
    // `args[0]` from being read on a call without arguments, which gets an empty mode.
    modules.add("order_quick_review", [](core::Session& session, const std::vector<Value>& args) {
        const std::string mode = args.empty() ? std::string() : platform::textOf(args[0]);
        order_quick_review(session, mode);
    });
    modules.add("review_orders_for_current_customer",
                [](core::Session& session, const std::vector<Value>&) {
                    review_orders_for_current_customer(session);
                });
    // Adds its own entry, because that module has to work out a customer number first.
    registerOrderHistory(modules);
    // The SKU panels' "Cross Sell Items" button.
    modules.add("csitemae", [](core::Session& session, const std::vector<Value>&) {
        csitemae(session);
    });
}

}  // namespace quorvane::order_dialogs
