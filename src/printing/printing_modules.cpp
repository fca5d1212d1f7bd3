#include "printing/printing_modules.h"

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "printing/order_procedures.h"
#include "printing/pack_station.h"
#include "printing/packer_report.h"
#include "printing/print_batches.h"

namespace quorvane::printing {

void registerPrintingModules(core::Modules& modules) {
    // Each screen or procedure of printing adds its registration here, one block each.

    // The shared order procedures the start-up runs by name: the toolkit's opener (metadata
    // folder, database name).
    modules.add("g_Open_DictKit_DBC",
                [](core::Session& session, const std::vector<platform::Value>& arguments) {
                    const auto text = [&](size_t i) {
                        return i < arguments.size() && arguments[i].isText() ? arguments[i].text()
                                                                             : std::string();
                    };
                    g_Open_DictKit_DBC(session, text(0), text(1));
                });

    // The pack station of the shipping panel and the reports panel's packer productivity.
    modules.add("pickstat", [](core::Session& session, const std::vector<platform::Value>&) {
        pickstat(session);
    });
    modules.add("packerprod", [](core::Session& session, const std::vector<platform::Value>&) {
        packerprod(session);
    });

    // The print-batch history, from the shipping panel and the drop-ship vendor files.
    modules.add("Batch_Print_batches",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    batch_print_batches(session);
                });
}

}  // namespace quorvane::printing
