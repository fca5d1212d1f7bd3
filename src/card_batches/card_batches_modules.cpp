/*
 * Ties four module names to the card-batch entry points, so that code knowing just a name can
 * start one through the module table. Each lambda passes on the session and drops the argument
 * list, so arguments given to a run never reach the entry point.
 */
#include "card_batches/card_batches_modules.h"

#include <vector>

#include "card_batches/batch_loop.h"
#include "card_batches/batch_review.h"
#include "card_batches/batch_screen.h"
#include "card_batches/selected_orders.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

void registerCardBatchModules(core::Modules& modules) {
    modules.add("ccbatch_mainline",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    ccbatch_mainline(session);
                });
    modules.add("ccbchrps", [](core::Session& session, const std::vector<platform::Value>&) {
        ccbchrps(session);
    });
    modules.add("ccbatch", [](core::Session& session, const std::vector<platform::Value>&) {
        ccbatch(session);
    });
    modules.add("custpros", [](core::Session& session, const std::vector<platform::Value>&) {
        custpros(session);
    });
}

}  // namespace quorvane::card_batches
