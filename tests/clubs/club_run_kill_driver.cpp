// Runs a club run over every membership of the data set `maindata` as a workstation would,
// with nobody at the screen, so that a test can end the process at a chosen write and then
// run again over the same range:
//
//   club_run_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or -> <member>
//                        <write>
//
// The selection holds every membership, picked, in membership order, as a pick list left
// open over an interrupted run would. With <member> 0 or above the process kills itself
// (SIGKILL) before write <write> (0 = the first) made while the member at that position
// (0 = the first) is the one being billed, counting the writes of the data set's connection
// and of its next numbers; with <member> -1 before write <write> made once every member is
// done (the closing), -2 before one made before the first member; with <member> -3 it is not
// killed. It prints "writes <member> <count>" for every position that wrote, and for -1 and
// -2. Every question is answered No. Exit status 0 when the run ended normally, 1 otherwise.

#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "clubs/club_run.h"
#include "clubs/club_selection.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace clubs = quorvane::clubs;
namespace platform = quorvane::platform;

constexpr int64_t kClosing = -1;
constexpr int64_t kBeforeMembers = -2;

/// Tells each position the run reports before it bills that member, and its end.
class PositionProgress : public platform::Progress {
public:
    PositionProgress(std::unique_ptr<platform::Progress> inner, long long maximum,
                     std::function<void(long long)> at)
        : m_inner(std::move(inner)), m_maximum(maximum), m_at(std::move(at)) {}
    ~PositionProgress() override { m_at(kClosing); }
    bool update(long long position, const std::string& text) override {
        m_at(position >= m_maximum ? kClosing : position);
        return m_inner == nullptr || m_inner->update(position, text);
    }
    bool cancelled() const override { return m_inner != nullptr && m_inner->cancelled(); }

private:
    std::unique_ptr<platform::Progress> m_inner;
    long long m_maximum;
    std::function<void(long long)> m_at;
};

/// No to every question; the run's progress reports its positions.
class DriverUi : public platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return false;
    }
    std::unique_ptr<platform::Progress> progress(const std::string& title, long long maximum,
                                                 bool cancellable) override {
        return std::make_unique<PositionProgress>(ConsoleUi::progress(title, maximum, cancellable),
                                                  maximum, [this](long long position) {
                                                      if (at) {
                                                          at(position);
                                                      }
                                                  });
    }
    std::function<void(long long)> at;
};

/// A run without anyone at the screen shows no form.
class NoScreens : public platform::Screens {
protected:
    void showForm(platform::ScreenModel& model) override {
        throw std::logic_error("form " + std::string(model.formName()) +
                               " is not one a club run shows");
    }
};

/// Counts the writes made while each member is current and kills the process at the chosen
/// one.
struct WriteCounter {
    int64_t killMember = -3;
    int64_t killWrite = 0;
    int64_t current = kBeforeMembers;
    int64_t writes = 0;
    std::map<int64_t, int64_t> perMember;

    void moveTo(int64_t position) {
        if (position != current) {
            current = position;
            writes = 0;
        }
    }
    void beforeWrite() {
        if (current == killMember && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
        perMember[current] = writes;
    }
};

/// The selection as the options screen leaves it, with every membership picked.
void selectEveryMember(quorvane::core::Session& session) {
    platform::TableDef def{
        .name = std::string(clubs::kClubSelectionArea),
        .database = platform::DatabaseKind::Work,
        .fields = {{"custnum", 'N', 10, 0}, {"ocnum", 'N', 10, 0}, {"selected", 'C', 3, 0}}};
    platform::Table& selection = session.addArea(platform::WorkTable::create(
        session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        std::string(clubs::kClubSelectionArea)));
    platform::Table& memberships = quorvane::core::storedTable(session, "clubs");
    (void)memberships.setOrder("ocnum");
    for (memberships.goTop(); !memberships.eof(); memberships.skip()) {
        platform::Record row(selection.schema());
        row.set("custnum", memberships.get("custnum"));
        row.set("ocnum", memberships.get("ocnum"));
        row.set("selected", platform::Value(std::string(clubs::kSelected)));
        (void)selection.append(row);
    }
    selection.goTop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: club_run_kill_driver <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <member> <write>\n";
        return 2;
    }
    platform::StoreConfig config;
    config.home = argv[1];
    config.workstation = argv[2];
    config.postgresUri = std::string(argv[3]) == "-" ? "" : argv[3];
    config.schemaPrefix = std::string(argv[4]) == "-" ? "" : argv[4];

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
    quorvane::core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    quorvane::core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
    quorvane::core::OPENTABLE(session, "switches", session.dataSet.originaldir);
    quorvane::core::OPENTABLE(session, "logins", session.dataSet.originaldir);
    (void)quorvane::config::selectClientSwitches(session);

    try {
        selectEveryMember(session);
        WriteCounter counter;
        counter.killMember = std::stoll(argv[5]);
        counter.killWrite = std::stoll(argv[6]);
        ui.at = [&counter](long long position) { counter.moveTo(position); };
        const quorvane::testing::BeforeEachWrite hook(session, "maindata",
                                                      [&counter] { counter.beforeWrite(); });

        clubs::ClubRun run{.range = {.begdate = platform::Date(2024, 2, 6),
                                     .enddate = platform::Date(2024, 3, 5)}};
        const int status = clubs::clubaddo(session, run);
        ui.at = nullptr;
        for (const auto& [member, writes] : counter.perMember) {
            std::cout << "writes " << member << ' ' << writes << '\n';
        }
        return status == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "club_run_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
