// The start of the program against a bare Qt program that opens one window: each is run
// as its own process under the offscreen platform, timed from its start until it leaves
// (the program leaves once its login window is shown). Then, inside this process, the way
// from an accepted login to the main screen of a data set holding every declared table.
// The median of several runs of each is printed with its ratio to the bare start.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/new_installation.h"
#include "app/schema_catalog.h"
#include "core/session.h"
#include "app/startup.h"
#include "core/passwords.h"
#include "platform/context.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "shell/login_screen.h"
#include "shell/main_screen.h"

extern char** environ;

using namespace quorvane;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The environment of a run: ours with the offscreen platform and the folders given, and
/// without a PostgreSQL server (the start is measured on SQLite).
std::vector<std::string> runEnvironment(const fs::path& home, const fs::path& workstation) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string item(*e);
        if (item.starts_with("QT_QPA_PLATFORM=") || item.starts_with("QUORVANE_")) {
            continue;
        }
        env.push_back(item);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QUORVANE_HOME=" + home.string());
    env.push_back("QUORVANE_WORKSTATION=" + workstation.string());
    return env;
}

/// Runs a program to its end; the seconds it took. Throws when it fails.
double timedRun(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& env) {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " failed");
    }
    return std::chrono::duration<double>(end - start).count();
}

/// One session from the login to the main screen on an installation in `folder`: the
/// seconds between the login screen's GO and the main screen on the screen.
double loginToMainScreen(const fs::path& folder) {
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    platform::StoreConfig config;
    config.home = folder / "home";
    config.workstation = folder / "ws";
    platform::ScriptedUi ui;
    platform::ScriptedScreens screens;
    platform::SystemClock clock;
    platform::Context context(std::make_unique<platform::Store>(registry, config), ui, clock);
    context.setScreens(&screens);
    {
        // A login without a password, so the way in needs no new-password form.
        core::Session setup(context);
        setup.dataSet.originaldir = config.home.string();
        config::prepareInstallation(setup);
        const platform::TableSchema& logins = *registry.find("logins");
        auto table = context.store().installation().open(logins, "logins");
        table->goTop();
        while (!table->eof() && platform::rtrim(table->get("sales_id").text()) != "BEN") {
            table->skip();
        }
        if (table->eof()) {
            platform::Record row(table->schema());
            row.set("sales_id", platform::Value("BEN"));
            row.set("password", platform::Value(core::Scramble(core::kNoPasswordMarker)));
            row.set("privilege", platform::Value(9));
            row.set("active", platform::Value(true));
            (void)table->append(row);
        }
    }
    Clock::time_point accepted;
    Clock::time_point shown;
    screens.expectForm<shell::LoginScreen>([&](shell::LoginScreen& screen) {
        screen.setLastid("BEN");
        accepted = Clock::now();
        screen.go();
    });
    screens.expectForm<shell::MainScreen>([&](shell::MainScreen& screen) {
        shown = Clock::now();
        screen.choose(shell::kMainEntries.size() - 1);
    });
    core::Session session(context);
    try {
        app::mainline(session, {});
    } catch (const core::SessionEnd&) {
        // The orderly close after Exit.
    }
    if (!screens.done()) {
        throw std::runtime_error("the session did not reach the main screen");
    }
    return std::chrono::duration<double>(shown - accepted).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("quorvane-startup-" + std::to_string(getpid()));
    fs::create_directories(root);
    constexpr int kRuns = 5;
    try {
        std::vector<double> bare;
        std::vector<double> fresh;
        std::vector<double> warm;
        const auto env = runEnvironment(root / "home", root / "ws");
        for (int i = 0; i < kRuns; ++i) {
            bare.push_back(timedRun(BARE_WINDOW_PROGRAM, {}, env));
        }
        // A first start makes the installation and its two data sets; later starts open them.
        for (int i = 0; i < 3; ++i) {
            const fs::path run = root / ("fresh" + std::to_string(i));
            fresh.push_back(timedRun(QUORVANE_PROGRAM, {"--until-login"},
                                     runEnvironment(run / "home", run / "ws")));
        }
        for (int i = 0; i < kRuns; ++i) {
            warm.push_back(
                timedRun(QUORVANE_PROGRAM, {"--until-login"},
                         runEnvironment(root / "fresh0" / "home", root / "fresh0" / "ws")));
        }
        std::vector<double> loginToMain;
        for (int i = 0; i < kRuns; ++i) {
            loginToMain.push_back(loginToMainScreen(root / "inprocess"));
        }
        const double bareStart = median(bare);
        const double warmStart = median(warm);
        const double freshStart = median(fresh);
        std::printf("startup_bench: bare Qt window %.3f s\n", bareStart);
        std::printf("startup_bench: start to login window %.3f s (ratio %.2f, goal 3.00)\n",
                    warmStart, warmStart / bareStart);
        std::printf("startup_bench: first start of a new installation %.3f s (ratio %.2f)\n",
                    freshStart, freshStart / bareStart);
        const double toMain = median(loginToMain);
        std::printf(
            "startup_bench: login to main screen, every declared table %.3f s (ratio %.2f, goal "
            "3.00)\n",
            toMain, toMain / bareStart);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        fs::remove_all(root);
        return 1;
    }
    fs::remove_all(root);
    return 0;
}
