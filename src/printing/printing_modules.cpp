#include "printing/printing_modules.h"

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "printing/batch_print_settings.h"
#include "printing/group_selection_sz.h"
#include "printing/labels.h"
#include "printing/order_documents.h"
#include "printing/order_procedures.h"
#include "printing/order_selection.h"
#include "printing/pack_station.h"
#include "printing/packer_report.h"
#include "printing/print_batches.h"
#include "printing/print_filters.h"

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
                    // The history opens the order selection and the batch details, and a new
                    // batch its filters, settings and the client's group selection.
                    usePrintBatchScreens(session);
                    usePrintFilterSteps(session);
                    batch_print_batches(session);
                });

    // The batch-printing filters screen, its three pickers and the settings screen.
    registerPrintFilterModules(modules);
    registerBatchPrintSettingsModules(modules);
    // Single orders' documents and labels: the label program (the customer screen's label,
    // the lists and the print batches run it by name) and the packing slip of an order.
    modules.add("prtlabs", [](core::Session& session, const std::vector<platform::Value>&) {
        (void)prtlabs(session);
    });
    modules.add("Print_Packing_Slip",
                [](core::Session& session, const std::vector<platform::Value>& arguments) {
                    (void)Print_Packing_Slip(session, arguments);
                });
}

}  // namespace quorvane::printing
