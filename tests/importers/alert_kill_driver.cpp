// Runs the ALERT importer over a file as a workstation would, with nobody at the screen, so
// that a test can end the process at a chosen write and then run the same file again:
//
//   alert_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or -> <file>
//                     <line> <write>
//
// With <line> above 0 the process kills itself (SIGKILL) before write <write> (0 = the
// first) of the row read from that line of the file, counting the writes of the data set's
// connection and of its next numbers; with 0 it runs to the end. It prints "writes <line>
// <count>" for every row it wrote. Its questions: the opening one and the one about a file
// imported in part are answered Yes, every other No. Exit status 0 when the run ended
// normally, 1 otherwise.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "importers/import_from_alert.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace alert = quorvane::importers::alert;

/// Yes to the opening question and to finishing a file imported in part; No to every other.
class DriverUi : public quorvane::platform::ConsoleUi {
public:
    explicit DriverUi(std::string file) : ConsoleUi(std::cerr), m_file(std::move(file)) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return text == alert::kOpeningQuestion ||
               text.find("Import the remaining rows?") != std::string::npos;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&,
                                        const std::vector<quorvane::platform::FileFilter>&) override {
        return m_file;
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }

private:
    std::string m_file;
};

/// A run without anyone at the screen shows no form.
class NoScreens : public quorvane::platform::Screens {
protected:
    void showForm(quorvane::platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one this run shows");
    }
};

/// Counts the writes of one row at a time and kills the process at the chosen one.
struct WriteCounter {
    int64_t killLine = 0;
    int64_t killWrite = 0;
    int64_t currentLine = 0;  // 0 before the first row
    int64_t writes = 0;
    std::map<int64_t, int64_t> perLine;

    void startRow(int64_t line) {
        currentLine = line;
        writes = 0;
    }
    void beforeWrite() {
        if (currentLine == 0) {
            return;
        }
        if (killLine != 0 && currentLine == killLine && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
        perLine[currentLine] = writes;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: alert_kill_driver <home> <workstation> <pg-uri|-> <schema-prefix|-> "
                     "<file> <line> <write>\n";
        return 2;
    }
    quorvane::platform::StoreConfig config;
    config.home = argv[1];
    config.workstation = argv[2];
    config.postgresUri = std::string(argv[3]) == "-" ? "" : argv[3];
    config.schemaPrefix = std::string(argv[4]) == "-" ? "" : argv[4];

    quorvane::platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    DriverUi ui(argv[5]);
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

    WriteCounter counter;
    counter.killLine = std::stoll(argv[6]);
    counter.killWrite = std::stoll(argv[7]);
    session.part<alert::AlertHooks>().beforeRowWrite = [&counter](int64_t line) {
        counter.startRow(line);
    };
    const quorvane::testing::BeforeEachWrite hook(session, "maindata",
                                                  [&counter] { counter.beforeWrite(); });
    try {
        const alert::AlertOutcome outcome = alert::runAlertImport(session);
        counter.startRow(0);
        for (const auto& [line, writes] : counter.perLine) {
            std::cout << "writes " << line << ' ' << writes << '\n';
        }
        return outcome.result == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "alert_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
