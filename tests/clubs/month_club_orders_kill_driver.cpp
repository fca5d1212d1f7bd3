// Runs Add Orders for batch 1 of the tea club's month 7 in the data set `maindata` as a
// workstation would, every question answered Yes and the confirmation accepted, so that a
// test can end the process at a chosen write and then run Add Orders again:
//
//   month_club_orders_kill_driver <home> <workstation> <pg-uri or -> <schema prefix or ->
//                                 <customer> <write> [add|auto|ship|del]
//
// The last argument chooses the step run: Add Orders (the default), the processing screen's
// Auto Process, Ship File, or Del Orders; the last two report no customers, so their writes all
// count at position -2. With <customer> 0 or above the process kills itself (SIGKILL) before write
// <write> (0 = the first) made while the customer at that position of the run (0 = the first) is
// being given its orders, counting the writes of the data set's connection and of its next numbers;
// with -1 before a write of the closing (once every customer is done), -2 before one made
// before the first customer; with -3 it is not killed. It prints "writes <position> <count>"
// for every position that wrote. Exit status 0 when the run ended, 1 otherwise.

#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/schema_catalog.h"
#include "clubs/club_month_processing.h"
#include "clubs/month_club_fixture.h"
#include "clubs/month_club_orders.h"
#include "clubs/month_club_ship_files.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"
#include "platform/ui/screens.h"
#include "support/session_start.h"
#include "support/write_hook.h"

namespace {

namespace clubs = quorvane::clubs;
namespace platform = quorvane::platform;

constexpr int64_t kClosing = -1;
constexpr int64_t kBeforeCustomers = -2;

/// Tells each position Add Orders reports before it writes that customer's orders.
class PositionProgress : public platform::Progress {
public:
    PositionProgress(long long maximum, std::function<void(long long)> at)
        : m_maximum(maximum), m_at(std::move(at)) {}
    ~PositionProgress() override { m_at(kClosing); }
    bool update(long long position, const std::string&) override {
        m_at(position >= m_maximum ? kClosing : position);
        return true;
    }
    bool cancelled() const override { return false; }

private:
    long long m_maximum;
    std::function<void(long long)> m_at;
};

/// Yes to every question; the run's progress reports its positions.
class DriverUi : public platform::ConsoleUi {
public:
    DriverUi() : ConsoleUi(std::cerr) {}
    bool yesno(const std::string& text, bool) override {
        std::cerr << "question: " << text << '\n';
        return true;
    }
    std::unique_ptr<platform::Progress> progress(const std::string&, long long maximum,
                                                 bool) override {
        return std::make_unique<PositionProgress>(maximum, [this](long long position) {
            if (at) {
                at(position);
            }
        });
    }
    std::function<void(long long)> at;
};

/// The confirmation is accepted; no other form is shown.
class DriverScreens : public platform::Screens {
protected:
    void showForm(platform::ScreenModel& model) override {
        auto* confirm = dynamic_cast<clubs::OcValid*>(&model);
        if (confirm == nullptr) {
            throw std::logic_error("form " + std::string(model.formName()) +
                                   " is not one Add Orders shows");
        }
        confirm->addOrders();
    }
};

struct WriteCounter {
    int64_t killAt = -3;
    int64_t killWrite = 0;
    int64_t current = kBeforeCustomers;
    int64_t writes = 0;
    std::map<int64_t, int64_t> perPosition;

    void moveTo(int64_t position) {
        if (position != current) {
            current = position;
            writes = 0;
        }
    }
    void beforeWrite() {
        if (current == killAt && writes == killWrite) {
            ::kill(::getpid(), SIGKILL);
        }
        ++writes;
        perPosition[current] = writes;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::cerr << "usage: month_club_orders_kill_driver <home> <workstation> <pg-uri|-> "
                     "<schema-prefix|-> <customer> <write>\n";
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
    DriverScreens screens;
    platform::RecordingReportService reports;
    platform::FixedClock clock(platform::DateTime(quorvane::testing::kProcessDay, 14, 7, 9));
    platform::Context context(std::make_unique<platform::Store>(registry, config), ui, clock);
    context.setReports(&reports);
    context.setScreens(&screens);
    quorvane::core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    session.login.lastid = "ABC";
    try {
        WriteCounter counter;
        counter.killAt = std::stoll(argv[5]);
        counter.killWrite = std::stoll(argv[6]);
        ui.at = [&counter](long long position) { counter.moveTo(position); };
        const quorvane::testing::BeforeEachWrite hook(session, "maindata",
                                                      [&counter] { counter.beforeWrite(); });
        const std::string step = argc == 8 ? argv[7] : "add";
        int status = 0;
        if (step == "auto") {
            clubs::ClubMonthProcessing screen(session, quorvane::testing::teaClubMonth(), 1);
            screen.autoProcess();
        } else if (step == "del") {
            clubs::ClubMonthProcessing screen(session, quorvane::testing::teaClubMonth(), 1);
            screen.delOrders();
        } else if (step == "ship") {
            status = clubs::ocshfile(session, quorvane::testing::teaClubMonth(), 1);
        } else {
            status = clubs::addorder(session, quorvane::testing::teaClubMonth(), 1,
                                     clubs::BatchOptions{});
        }
        ui.at = nullptr;
        for (const auto& [position, writes] : counter.perPosition) {
            std::cout << "writes " << position << ' ' << writes << '\n';
        }
        return status == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "month_club_orders_kill_driver: " << error.what() << '\n';
        return 1;
    }
}
