// A first start of a new installation through the program's own Qt views: the supervisor
// chooses its password on the login window and reaches the main screen of MAIN DATA.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "config/ui/config_views.h"
#include "core/passwords.h"
#include "core/report_layouts.h"
#include "app/schema_catalog.h"
#include "core/session.h"
#include "app/startup.h"
#include "core/ui/core_views.h"
#include "platform/context.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/login_screen.h"
#include "shell/main_screen.h"
#include "shell/password_forms.h"
#include "shell/ui/shell_views.h"
#include "support/qt_support.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

/// Puts the focus in a field the way a click would, once the window is active. The
/// offscreen platform leaves a dialog opened over another dialog inactive, where a desktop
/// activates it, so the test activates it itself.
void focusField(QWidget& view, const char* name) {
    // Waits at most 200 ms for the window system to activate the view, then forces it through
    // QApplication. Without an active window the field would not truly receive the focus.
    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view, 200)) {
        QApplication::setActiveWindow(&view);
    }
    child<QLineEdit>(view, name).setFocus(Qt::MouseFocusReason);
}

TEST(FirstLoginTest, TheSupervisorChoosesItsPasswordAndReachesTheMainScreen) {
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "first_login_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // Declared before the context, so the store inside it is destroyed before its folder is
    // removed.
    TempDir dir;

    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    QMainWindow window;
    platform::QtUi ui(&window);
    platform::QtScreens screens(&window);
    core::registerCoreViews(screens);
    shell::registerShellViews(screens);
    config::registerConfigViews(screens);
    platform::SystemClock clock;
    platform::Context context(
        std::make_unique<platform::Store>(registry, testStoreConfig(Engine::Sqlite, dir.path())),
        ui, clock);
    core::registerCoreLayouts(context.reportLayouts());
    context.setScreens(&screens);
    core::Session session(context);

    // Maps a form name to the input given when that form appears. The mainline call below blocks
    // in its screens, so the test can act only from inside the onShown callback.
    std::map<std::string_view, std::function<void(platform::FormView&)>> steps;
    steps[shell::LoginScreen::kFormName] = [](platform::FormView& view) {
        focusField(view, "txtLoginId");
        QTest::keyClicks(&child<QLineEdit>(view, "txtLoginId"), "sup");
        // Tab leaves the field, which completes the entry of the login id; the test presses no
        // button on this form.
        QTest::keyClick(&child<QLineEdit>(view, "txtLoginId"), Qt::Key_Tab);
    };
    steps[shell::PasswordForm::kNewPasswordForm] = [](platform::FormView& view) {
        focusField(view, "txtPassword1");
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword1"), "Orders 26");
        focusField(view, "txtPassword2");
        QTest::keyClicks(&child<QLineEdit>(view, "txtPassword2"), "Orders 26");
        // QLineEdit::text() returns the real content whatever the echo mode, so these checks show
        // that the widget itself holds nine asterisks for the nine typed characters, not the
        // password.
        EXPECT_EQ(child<QLineEdit>(view, "txtPassword1").text().toStdString(), "*********");
        EXPECT_EQ(child<QLineEdit>(view, "txtPassword2").text().toStdString(), "*********");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    std::string shownDataSet;
    steps[shell::MainScreen::kFormName] = [&](platform::FormView& view) {
        // Copied while the main screen is open, because the check runs only after the session has
        // ended.
        shownDataSet = session.dataSet.g_current_dataset;
        EXPECT_TRUE(child<QPushButton>(view, "cmdSystemMaintenance").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    std::vector<std::string> shown;
    screens.onShown = [&](platform::FormView& view) {
        const std::string form(view.model().formName());
        shown.push_back(form);
        if (auto step = steps.find(form); step != steps.end()) {
            step->second(view);
        } else {
            // A form without a step is recorded as a failure and then closed, so that the run does
            // not wait for input that never comes.
            ADD_FAILURE() << "unexpected form " << form;
            view.reject();
        }
    };

    window.show();
    // A normal end arrives as a SessionEnd exception, so returning from mainline is itself a
    // failure. The orderly flag separates the exit by button from an end caused by an error.
    try {
        app::mainline(session, {});
        FAIL() << "the session did not end";
    } catch (const core::SessionEnd& end) {
        EXPECT_TRUE(end.orderly()) << end.what();
    }
    // Compares the whole sequence, so a form that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(shown, (std::vector<std::string>{"openning_screen_v2", "pswdnew",
                                               "main_screen_steel_background_v2"}));
    EXPECT_EQ(shownDataSet, "MAIN DATA");

    // The password is kept only as its hash; the login is logged out again.
    auto logins = context.store().installation().open(*registry.find("logins"), "logins");
    logins->goTop();
    // Stops here on an empty table, since the checks below read the current row.
    ASSERT_FALSE(logins->eof());
    // The id was typed in lower case, yet the row holds it in capitals.
    EXPECT_EQ(platform::rtrim(logins->get("sales_id").text()), "SUP");
    EXPECT_EQ(platform::rtrim(logins->get("password").text()), "");
    // The password is checked in lower case although it was typed with a capital, so the match
    // must not depend on letter case.
    EXPECT_TRUE(core::passwordMatches("orders 26", logins->get("password_hash").text()));
    EXPECT_FALSE(logins->get("loggedin").logical());
}

}  // namespace
}  // namespace quorvane::testing
