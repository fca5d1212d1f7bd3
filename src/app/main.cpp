#include <exception>
#include <iostream>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/main_window.h"
#include "core/schema_catalog.h"
#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"

using namespace quorvane;

namespace {

/// Shows why the program cannot go on. Without a screen to answer a box (a smoke run, the
/// offscreen platform) the text goes to the error output only, so nothing waits forever.
int fail(bool interactive, const std::string& text) {
    std::cerr << "quorvane: " << text << '\n';
    if (interactive) {
        QMessageBox::critical(nullptr, "Quorvane", QString::fromStdString(text));
    }
    return 1;
}

int runProgram(bool smoke) {
    platform::SchemaRegistry registry;
    core::registerAllTables(registry);
    platform::Store store(registry, platform::StoreConfig::fromEnvironment());

    app::MainWindow window(store);
    window.show();
    if (smoke) {
        QCoreApplication::processEvents();
        std::cout << app::storeSummary(store) << '\n';
        return 0;
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quorvane");

    QCommandLineParser parser;
    parser.setApplicationDescription("Order management for direct marketers");
    parser.addHelpOption();
    const QCommandLineOption smokeOption(
        "smoke", "Open the store and the main window, then exit (a start-up check).");
    parser.addOption(smokeOption);
    parser.process(application);

    const bool smoke = parser.isSet(smokeOption);
    const bool interactive = !smoke && QGuiApplication::platformName() != "offscreen";
    try {
        return runProgram(smoke);
    } catch (const core::SessionEnd& end) {
        // The orderly close is the normal way out; an immediate end is shown with its reason.
        if (end.orderly()) {
            return 0;
        }
        return fail(interactive, end.what());
    } catch (const platform::StoreError& error) {
        return fail(interactive, "Error " + std::to_string(error.number()) + ": " + error.what());
    } catch (const std::exception& error) {
        return fail(interactive, error.what());
    }
}
