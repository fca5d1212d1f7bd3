// Runs the Donnelley importer over a customer file of the data set `maindata` as the customer
// import screen runs it, with nobody at the screen, so that a test can end the process at a
// chosen write and then run the same file again:
//
//   donnelley_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or -> <file> <write>
//
// The import folder is the file's folder, as the screen leaves it. With <write> 0 or above the
// process kills itself (SIGKILL) before that write (0 = the first) of the data set's
// connection and of its next numbers; -1 runs to the end and prints "writes <count>". Every
// question is answered Yes (the opening one and the offer to import a partly imported file's
// remaining rows). Exit status 0 when the run ended with 0, 1 otherwise.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "core/session.h"
#include "core/table_open.h"
#include "importers/import_from_donnelley.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

/// Yes to every question, each written to the error output.
class DriverUi : public quorvane::platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return true;
    }
};

/// A run without anyone at the screen shows no form.
class NoScreens : public quorvane::platform::Screens {
protected:
    void showForm(quorvane::platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one the Donnelley import shows");
    }
};

}  // namespace

int main(int argc, char** argv) {
    namespace platform = quorvane::platform;
    if (argc != 7) {
        std::cerr << "usage: donnelley_kill_driver <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <file> <write>\n";
        return 2;
    }
    platform::StoreConfig config;
    config.home = argv[1];
    config.workstation = argv[2];
    config.postgresUri = std::string(argv[3]) == "-" ? "" : argv[3];
    config.schemaPrefix = std::string(argv[4]) == "-" ? "" : argv[4];
    const std::filesystem::path file = argv[5];
    const long long killWrite = std::stoll(argv[6]);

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
    quorvane::core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
    platform::Table* cfg = session.area("cfg");
    if (cfg == nullptr || cfg->eof()) {
        std::cerr << "donnelley_kill_driver: no cfg row\n";
        return 1;
    }
    cfg->replace("importdir", platform::Value(file.parent_path().string()));

    long long writes = 0;
    const quorvane::testing::BeforeEachWrite hook(session, "maindata", [&] {
        if (killWrite >= 0 && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
    });
    try {
        const std::optional<int> result =
            quorvane::importers::donnelley::import_from_donnelley(session, file.string());
        std::cout << "writes " << writes << '\n';
        return result == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "donnelley_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
