#include "release/release_modules.h"

#include <vector>

#include "release/bo_release.h"
#include "release/holdcode_filter.h"
#include "release/misc_batches.h"
#include "release/oos_items.h"
#include "release/release_pending_orders.h"

namespace quorvane::release {

void registerReleaseModules(core::Modules& modules) {
    // The panel passes "NEW": the list it has just built.
    modules.add("Release_Pending_Orders",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    release_pending_orders(session);
                });
    // Names are case-blind: the panel's "Bkorels" and the adjustments' "BkORels" are one.
    modules.add("Bkorels", [](core::Session& session, const std::vector<platform::Value>&) {
        (void)bkorels(session);
    });
    modules.add("miscbtch", [](core::Session& session, const std::vector<platform::Value>&) {
        miscbtch(session);
    });
    modules.add("Select_HoldCode_Filter",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    Select_HoldCode_Filter(session);
                });
    // The pack station passes the order it is packing; its own caller keeps the result.
    modules.add("oositems", [](core::Session& session, const std::vector<platform::Value>& args) {
        (void)oositems(session, args.empty() ? 0 : platform::integerOf(args.front()));
    });
}

}  // namespace quorvane::release
