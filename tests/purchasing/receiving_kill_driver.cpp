// Receives purchase order 12 of the data set `maindata` in full as a workstation would, with
// nobody at the screen, so that a test can end the process at a chosen write of the save:
//
//   receiving_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or -> <write>
//
// With <write> 0 or above the process kills itself (SIGKILL) before that write (0 = the
// first) of the save, counting the writes of the data set's connection and of its next
// numbers; with -1 it is not killed and prints "writes <count>". Every question is answered
// Yes. Exit status 0 when the receipt was saved, 1 otherwise.

#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "purchasing/po_receiving.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace platform = quorvane::platform;
namespace purchasing = quorvane::purchasing;

/// Yes to every question.
class DriverUi : public platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return true;
    }
};

class NoScreens : public platform::Screens {
protected:
    void showForm(platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one a receipt shows");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: receiving_kill_driver <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <write>\n";
        return 2;
    }
    platform::StoreConfig config;
    config.home = argv[1];
    config.workstation = argv[2];
    config.postgresUri = std::string(argv[3]) == "-" ? "" : argv[3];
    config.schemaPrefix = std::string(argv[4]) == "-" ? "" : argv[4];
    const long long killAt = std::stoll(argv[5]);

    platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    DriverUi ui;
    NoScreens screens;
    platform::RecordingReportService reports;
    platform::FixedClock clock(platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
    platform::Context context(std::make_unique<platform::Store>(registry, config), ui, clock);
    context.setReports(&reports);
    context.setScreens(&screens);
    quorvane::core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    for (const char* name : {"skus", "skumast", "porders", "poitems", "vendor", "datacfg", "invadj",
                             "orders", "items", "cust"}) {
        quorvane::core::OPENTABLE(session, name, session.dataSet.datadir);
    }
    try {
        purchasing::Receipt receipt(session, 12);
        for (size_t i = 0; i < receipt.rows().size(); ++i) {
            const purchasing::ReceiptRow& row = receipt.rows()[i];
            if (!row.blank()) {
                receipt.setCurrcv(i, row.qtyord - row.qtyrec);
            }
        }
        receipt.computeReceivedTotal();
        long long writes = 0;
        purchasing::ReceiptSaveResult result;
        {
            const quorvane::testing::BeforeEachWrite hook(session, "maindata", [&] {
                if (writes == killAt) {
                    ::kill(::getpid(), SIGKILL);
                }
                ++writes;
            });
            result = purchasing::saveReceipt(session, receipt);
        }
        std::cout << "writes " << writes << '\n';
        return result.outcome == purchasing::ReceiptSave::Saved ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "receiving_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
