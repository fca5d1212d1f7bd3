// Runs New Print Batch of invoices on the data set `maindata` as a workstation would, every
// payment offered printed to one PDF file, so that a test can end the process at a chosen
// write of the run:
//
//   invoice_batch_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or -> <write>
//                             <pdf>
//
// With <write> 0 or above the process kills itself (SIGKILL) before that write (0 = the
// first), counting the writes of the data set's connection and of its next numbers; with -1
// it is not killed and prints "writes <count>". Every question is answered Yes. Exit status
// 0 when the run ended, 1 otherwise.

#include <csignal>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <QGuiApplication>

#include "app/schema_catalog.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_printing.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "receivables/document_batches.h"
#include "receivables/invoice_batches.h"
#include "support/pdf_instead.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace platform = quorvane::platform;
namespace receivables = quorvane::receivables;

/// Yes to every question.
class DriverUi : public platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return true;
    }
};

/// The print selection prints every row offered; no other form is shown.
class PrintingScreens : public platform::Screens {
protected:
    void showForm(platform::ScreenModel& model) override {
        auto* selection = dynamic_cast<receivables::DocumentPrintSelection*>(&model);
        if (selection == nullptr) {
            throw std::logic_error("form " + std::string(model.formName()) +
                                   " is not one the batch shows");
        }
        selection->allYes();
        selection->printDocuments();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: invoice_batch_kill_driver <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <write> <pdf>\n";
        return 2;
    }
    platform::StoreConfig config;
    config.home = argv[1];
    config.workstation = argv[2];
    config.postgresUri = std::string(argv[3]) == "-" ? "" : argv[3];
    config.schemaPrefix = std::string(argv[4]) == "-" ? "" : argv[4];
    const long long killAt = std::stoll(argv[5]);
    // The PDF writer draws through Qt: no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    DriverUi ui;
    PrintingScreens screens;
    platform::FixedClock clock(platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
    platform::Context context(std::make_unique<platform::Store>(registry, config), ui, clock);
    quorvane::order_entry::registerOrderPrintingLayouts(context.reportLayouts());
    quorvane::testing::PdfInstead reports(context.reportLayouts(), ui, argv[6]);
    context.setReports(&reports);
    context.setScreens(&screens);
    quorvane::core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    quorvane::core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    session.area("datacfg")->goTop();
    quorvane::core::OPENTABLE(session, "switches", session.dataSet.originaldir);
    session.area("switches")->goTop();
    try {
        long long writes = 0;
        {
            const quorvane::testing::BeforeEachWrite hook(session, "maindata", [&] {
                if (writes == killAt) {
                    ::kill(::getpid(), SIGKILL);
                }
                ++writes;
            });
            receivables::DocumentBatches list(session, receivables::invoiceMember());
            list.setGiftOrdersOnly(false);
            list.newPrintBatch();
            list.rethrowPending();
        }
        std::cout << "writes " << writes << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "invoice_batch_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
