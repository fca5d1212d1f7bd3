// Runs the import engine over the orders staged in the data set `maindata` as a workstation
// would, with nobody at the screen, so that a test can end the process at a chosen write
// and then have the run finished:
//
//   import_kill_driver <run|finish> <home> <workstation> <pg-uri or -> <schema prefix or ->
//                      <ordernum> <write>
//
// run: holds the staging tables, puts the first process row current, draws the batch number
// and runs the engine. With <ordernum> above 0 the process kills itself (SIGKILL) before
// write <write> (0 = the first) made while the staged row of that number is the row being
// imported, counting the writes of the data set's connection and of its next numbers; with
// <ordernum> -1 before write <write> made once no row is left to import (the closing), -2
// before one made before the first row. It prints "writes <ordernum> <count>" for every row
// it imported, and for -1 and -2. finish: what the next importer start does: the interrupted run's
// question is answered Yes. Every other question (the reports' "Print ...?") is answered No. Exit
// status 0, 1 when a step failed or there was nothing to finish.

#include <csignal>
#include <functional>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_engine.h"
#include "import/import_run.h"
#include "import/staging.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace fs = std::filesystem;
namespace import = quorvane::import;

/// A progress that says when it ends: the passes are over once it does.
class EndingProgress : public quorvane::platform::Progress {
public:
    EndingProgress(std::unique_ptr<quorvane::platform::Progress> inner, std::function<void()> ended)
        : m_inner(std::move(inner)), m_ended(std::move(ended)) {}
    ~EndingProgress() override {
        if (m_ended)
            m_ended();
    }
    bool update(long long position, const std::string& text) override {
        return m_inner->update(position, text);
    }
    bool cancelled() const override { return m_inner->cancelled(); }

private:
    std::unique_ptr<quorvane::platform::Progress> m_inner;
    std::function<void()> m_ended;
};

/// Yes to the question about the interrupted run; No to every other.
class DriverUi : public quorvane::platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return text.find("Finish it now?") != std::string::npos;
    }
    std::unique_ptr<quorvane::platform::Progress> progress(const std::string& title,
                                                           long long maximum,
                                                           bool cancellable) override {
        return std::make_unique<EndingProgress>(ConsoleUi::progress(title, maximum, cancellable),
                                                progressEnded);
    }
    std::function<void()> progressEnded;
};

/// A run without anyone at the screen shows no form.
class NoScreens : public quorvane::platform::Screens {
protected:
    void showForm(quorvane::platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one an import run shows");
    }
};

/// Counts the writes of one staged row at a time and kills the process at the chosen one.
struct WriteCounter {
    const import::ImportRun* run = nullptr;
    int64_t killRow = 0;
    int64_t killWrite = 0;
    int64_t currentRow = 0;
    int64_t writes = 0;
    bool closing = false;
    std::map<int64_t, int64_t> perRow;

    void beforeWrite() {
        // -2 before the first row (the batch number, the run's record), -1 the closing.
        const int64_t row = closing ? -1
                            : run == nullptr || !run->row
                                ? -2
                                : quorvane::platform::integerOf(run->row->get("ordernum"));
        if (row != currentRow) {
            currentRow = row;
            writes = 0;
        }
        if (killRow != 0 && row == killRow && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
        perRow[row] = writes;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: import_kill_driver <run|finish> <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <ordernum> <write>\n";
        return 2;
    }
    const std::string phase = argv[1];
    quorvane::platform::StoreConfig config;
    config.home = argv[2];
    config.workstation = argv[3];
    config.postgresUri = std::string(argv[4]) == "-" ? "" : argv[4];
    config.schemaPrefix = std::string(argv[5]) == "-" ? "" : argv[5];

    quorvane::platform::SchemaRegistry registry;
    quorvane::app::registerAllTables(registry);
    DriverUi ui;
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
    counter.killRow = std::stoll(argv[6]);
    counter.killWrite = std::stoll(argv[7]);
    const quorvane::testing::BeforeEachWrite hook(session, "maindata",
                                                  [&counter] { counter.beforeWrite(); });

    try {
        if (phase == "finish") {
            return import::offerInterruptedRun(session) == import::InterruptedRun::Finished ? 0 : 1;
        }
        if (!import::openStagingTables(session)) {
            return 1;
        }
        quorvane::platform::Table& programs =
            quorvane::core::storedTable(session, "import_orders_programs");
        programs.goTop();
        const int64_t batch = quorvane::core::GetRecNo(session, "orders", "impbatch");
        if (batch <= 0) {
            return 1;
        }
        import::ImportRun run(session,
                              quorvane::platform::upper(quorvane::platform::alltrim(
                                  quorvane::platform::textOf(programs.get("sourcecode")))),
                              batch, config.home / "import_kill.log");
        counter.run = &run;
        // The closing's writes are those made once the last row's outcome is written.
        ui.progressEnded = [&counter] { counter.closing = true; };
        const int status = import::import_orders(run);
        counter.run = nullptr;
        import::CloseImportTables(session);
        for (const auto& [row, writes] : counter.perRow) {
            std::cout << "writes " << row << ' ' << writes << '\n';
        }
        return status == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "import_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
