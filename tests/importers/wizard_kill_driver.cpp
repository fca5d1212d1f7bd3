// Runs the Wizard conversion over the files of a folder as a workstation would, with nobody at
// the screen, so that a test can end the process at a chosen write of the order step and then
// have the run resumed:
//
//   wizard_kill_driver <run|resume> <home> <workstation> <pg-uri or -> <schema prefix or ->
//                      <input folder> <write>
//
// run: a new run (no products, this batch only) of CUST_ALL.DBF, wizard_billto.asc,
// wizard_orders.asc and wizard_items.asc. With <write> 0 or more the process kills itself
// (SIGKILL) before that write (0 = the first) of the order step, counting the writes of the
// data set's connection and of its next numbers from the step's first progress note. It prints
// "writes <count>" for the order step. resume: the run resumed, matched to the whole customer
// list. Every question but the file dialogs is answered No. Exit status 0, 1 when a step failed.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "importers/import_wizard_data.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace fs = std::filesystem;

/// The file dialogs answer the folder's files by their labels; every question is No.
class DriverUi : public quorvane::platform::ConsoleUi {
public:
    explicit DriverUi(fs::path folder) : ConsoleUi(std::cerr), m_folder(std::move(folder)) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return false;
    }
    std::optional<std::string> openFile(
        const std::string& title, const std::string&,
        const std::vector<quorvane::platform::FileFilter>&) override {
        const char* name = title.find("(All)") != std::string::npos     ? "CUST_ALL.DBF"
                           : title.find("Bill-To") != std::string::npos ? "wizard_billto.asc"
                           : title.find("Orders") != std::string::npos  ? "wizard_orders.asc"
                           : title.find("Items") != std::string::npos   ? "wizard_items.asc"
                                                                        : "";
        return (m_folder / name).string();
    }
    void showWait(const std::string& text) override {
        if (text.rfind(" Finding ORDERS", 0) == 0) {
            orderStep = true;
        }
        ConsoleUi::showWait(text);
    }
    bool orderStep = false;

private:
    fs::path m_folder;
};

/// A run without anyone at the screen shows no form.
class NoScreens : public quorvane::platform::Screens {
protected:
    void showForm(quorvane::platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one a conversion run shows");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: wizard_kill_driver <run|resume> <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <input folder> <write>\n";
        return 2;
    }
    const std::string phase = argv[1];
    quorvane::platform::StoreConfig config;
    config.home = argv[2];
    config.workstation = argv[3];
    config.postgresUri = std::string(argv[4]) == "-" ? "" : argv[4];
    config.schemaPrefix = std::string(argv[5]) == "-" ? "" : argv[5];
    const long long killWrite = std::stoll(argv[7]);

    quorvane::platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    DriverUi ui(argv[6]);
    NoScreens screens;
    quorvane::platform::RecordingReportService reports;
    quorvane::platform::FixedClock clock(
        quorvane::platform::DateTime(quorvane::platform::Date(2024, 3, 5), 14, 7, 9));
    quorvane::platform::Context context(
        std::make_unique<quorvane::platform::Store>(registry, config), ui, clock);
    context.setReports(&reports);
    context.setScreens(&screens);
    quorvane::core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    quorvane::core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    quorvane::core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
    quorvane::core::OPENTABLE(session, "switches", session.dataSet.originaldir);
    (void)quorvane::config::selectClientSwitches(session);

    long long writes = 0;
    const quorvane::testing::BeforeEachWrite hook(session, "maindata", [&] {
        if (!ui.orderStep) {
            return;
        }
        if (phase == "run" && killWrite >= 0 && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
    });
    try {
        quorvane::importers::import_wizard_data(session, false, phase == "resume",
                                                phase == "resume", false);
        std::cout << "writes " << writes << '\n';
        return ui.orderStep ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "wizard_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
